// "Tipo Linea" through the main window (command 502): removal of the unused line types only,
// the scale checked, names that would merge refused, a .lin of our own loaded and written to
// the drawing file, and "Annulla" leaving the table alone.
#include "cad/edit/TFinTipoLinea.h"
#include "cad/files/CADDXF.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "shell/CADCommandi.h"
#include "support/Dialoghi.h"
#include "support/Ezdxf.h"
#include "support/FinestraDiProva.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Tests the line type dialog against a table of known rows: three fixed types, two unused ones,
// one used by a layer and one used by an entity. Apri registers the work to do on the dialog and
// then runs the command; Seleziona and Premi act on the dialog inside that work. The dialog edits
// a working list, which reaches StatoCAD when OK is accepted, so the tests compare the dialog's
// rows while it is open and the table after it closes.
class FinestraTipoLineaTest : public TestComandiSulDisegno {
  protected:
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        auto& tabella = StatoCAD.ListaTipiLinea;
        // Keeps DaLayer, DaBlocco and CONTINUA, so the types added below take rows 3 to 6.
        tabella.resize(3);
        for (const char* nome : {"AAA", "BBB", "LAYERUSA", "ENTITAUSA"}) {
            auto tipo = std::make_unique<InfoTipoLinea>();
            tipo->Nome = nome;
            tipo->Elementi = {{2, 1, {}}, {1, 0.5, {}}};
            tabella.push_back(std::move(tipo));
        }
        // A layer holds the table row itself, while an entity holds the row less 2, the first two
        // rows being DaLayer and DaBlocco. So 5 is row 5 here, and the 4 below is row 6.
        StatoCAD.ListaLayer[0]->TipoLinea = 5;                            // LAYERUSA
        CreaEntitaLinea(0, 0, 0, 10, 0, 0, {.TipoLinea = 4});             // ENTITAUSA
        StatoCAD.TipoLineaCorrente = TipoLineaDaLayer;
        AggiornaElencoTipiLinea();
    }

    // Runs `azione` on the dialog as soon as command 502 shows it.
    static void Apri(std::function<void(TFinTipoLinea*)> azione) {
        // Registered before the command runs, since the tests read their captured variables as
        // soon as Apri returns.
        QuandoAppareDialogo([](QWidget* d) { return qobject_cast<TFinTipoLinea*>(d) != nullptr; },
                            [azione](QWidget* d) { azione(static_cast<TFinTipoLinea*>(d)); });
        EseguiComando(502);
    }

    static void Seleziona(TFinTipoLinea* d, std::initializer_list<int> righe) {
        d->LV_TipoLinea->clearSelection();
        for (int r : righe)
            d->LV_TipoLinea->topLevelItem(r)->setSelected(true);
    }

    static QString Premi(QPushButton* pulsante) {
        QString testo;
        // Prepared before the click, which does not return until the box is answered.
        RispondiAlMessaggio(IDOK, &testo);
        pulsante->click();
        return testo;
    }

    static QStringList Nomi() {
        QStringList nomi;
        for (const auto& tipo : StatoCAD.ListaTipiLinea)
            nomi.append(tipo->Nome);
        return nomi;
    }
};

} // namespace

TEST_F(FinestraTipoLineaTest, EliminaSoloINonUsatiEOkRiposizionaLayerEdEntita) {
    QString primo, secondo;
    Apri([&](TFinTipoLinea* d) {
        ASSERT_EQ(d->LV_TipoLinea->topLevelItemCount(), 7);
        // Rows 0 to 2 are fixed and stay, AAA and BBB go: 3 of 5 refused, 7 - 2 = 5 rows left.
        Seleziona(d, {0, 1, 2, 3, 4});
        primo = Premi(d->EliminaButton);
        EXPECT_EQ(d->LV_TipoLinea->topLevelItemCount(), 5);
        // After that removal, the types in use are still refused.
        Seleziona(d, {3, 4});
        secondo = Premi(d->EliminaButton);
        d->E_Scala->setText("2.5");
        d->OkButton->click();
    });
    EXPECT_TRUE(primo.startsWith("3 dei 5 tipi di linea selezionati non sono stati eliminati."))
        << primo.toStdString();
    EXPECT_TRUE(secondo.startsWith("2 dei 2")) << secondo.toStdString();
    EXPECT_EQ(Nomi(), QStringList({"DaLayer", "DaBlocco", "CONTINUA", "LAYERUSA", "ENTITAUSA"}));
    // Two rows above were removed, so the layer's 5 becomes 3 and the entity's 4 becomes 2; both
    // still name the same types.
    EXPECT_EQ(StatoCAD.ListaLayer[0]->TipoLinea, 3);
    EXPECT_EQ(StatoCAD.ListaEntita[0]->TipoLinea, 2);
    EXPECT_DOUBLE_EQ(StatoCAD.ScalaTipoLinea, 2.5);
    const FileIni ini(Cartella + "CAD.INI");
    EXPECT_EQ(ini.LeggiTesto("TIPOLINEA", "Scala", ""), "2.5");
    // The default "?" makes a missing key fail even when the file name is empty.
    EXPECT_EQ(ini.LeggiTesto("TIPOLINEA", "Nome", "?"), StatoCAD.FileTipiLinea);
}

TEST_F(FinestraTipoLineaTest, ScalaNonValidaTieneApertoEAnnullaNonToccaLaTabella) {
    const QStringList prima = Nomi();
    QString zero, lettere;
    bool aperto = false, fuoco = false;
    Apri([&](TFinTipoLinea* d) {
        Seleziona(d, {3});
        d->EliminaButton->click(); // AAA, unused, leaves the working list only: no message
        d->E_Scala->setText("0");
        zero = Premi(d->OkButton);
        d->E_Scala->setText("x");
        lettere = Premi(d->OkButton);
        aperto = d->isVisible();
        // Read before "Annulla" closes the dialog: a refused scale must put the user back in its
        // field.
        fuoco = d->focusWidget() == d->E_Scala;
        d->AnnullaButton->click();
    });
    EXPECT_EQ(zero, "Il fattore di ingrandimento non puo' essere negativo");
    EXPECT_EQ(lettere, "Il fattore di ingrandimento non e' corretto");
    EXPECT_TRUE(aperto);
    EXPECT_TRUE(fuoco);
    EXPECT_EQ(Nomi(), prima);
}

TEST_F(FinestraTipoLineaTest, UnNomeCheUnirebbeDueTipiERifiutato) {
    QString doppio, vuoto;
    Apri([&](TFinTipoLinea* d) {
        Seleziona(d, {3});
        // Differs from BBB in row 4 by case alone, so the uniqueness check has to ignore case.
        d->E_Nome->setText("bbb");
        d->E_NomeChange("bbb");
        doppio = Premi(d->OkButton);
        // The handler takes the name from its argument, so the field itself need not be changed
        // again.
        d->E_NomeChange("");
        vuoto = Premi(d->OkButton);
        d->E_NomeChange("NUOVO");
        d->OkButton->click();
    });
    EXPECT_TRUE(doppio.contains("Il nome del tipo di linea deve essere univoco"));
    EXPECT_TRUE(vuoto.contains("Il nome del tipo di linea deve avere almeno un carattere"));
    EXPECT_EQ(StatoCAD.ListaTipiLinea[3]->Nome, "NUOVO");
}

TEST_F(FinestraTipoLineaTest, CaricaUnFileNostroEUnFileGuasto) {
    const QString buono = Cartella + "NOSTRI.LIN";
    const QString guasto = Cartella + "GUASTO.LIN";
    // The second file starts with a valid type and breaks on the next, where "uno" stands for a
    // number. Each QFile is closed at the end of its turn, so the contents are on disk before the
    // dialog reads them.
    for (const auto& [file, testo] :
         {std::pair{buono, QByteArray("*NOSTRA,__ . __\nA,2,-1,0,-1\n")},
          std::pair{guasto, QByteArray("*ALTRA,x\nA,1,-1\n*ROTTA,y\nA,uno,-1\n")}}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
    }
    const auto scegli = ScegliFileNelProssimoDialogo;
    int dopoGuasto = 0, dopoBuono = 0;
    Apri([&](TFinTipoLinea* d) {
        scegli(guasto);
        d->CaricaButton->click();
        dopoGuasto = d->LV_TipoLinea->topLevelItemCount();
        scegli(buono);
        d->CaricaButton->click();
        dopoBuono = d->LV_TipoLinea->topLevelItemCount();
        d->OkButton->click();
    });
    // Still the 7 rows of the start: ALTRA, though valid, is not kept from a file that fails later
    // on.
    EXPECT_EQ(dopoGuasto, 7);
    EXPECT_EQ(dopoBuono, 8);
    const QStringList righe = Righe();
    EXPECT_TRUE(std::any_of(righe.begin(), righe.end(),
                            [](const QString& r) { return r.contains("Errore ("); }));
    EXPECT_EQ(Nomi().last(), "NOSTRA");
    // The stored name is that of the file that loaded, not of the one refused before it.
    EXPECT_EQ(FileIni(Cartella + "CAD.INI").LeggiTesto("TIPOLINEA", "Nome", ""), buono);
    // Ends the test here without ezdxf; the checks above have already run.
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato: ./zov lo installa";
    const QString dxf = Cartella + "tipi.dxf";
    QString errore;
    ASSERT_TRUE(ScriviFileDXF(dxf, 0, 4, OpzioniSalvataggioDXF, errore)) << errore.toStdString();
    const QString tipi = QString::fromUtf8(EseguiScriptDati("tipi_linea_ezdxf.py", {dxf}));
    // The pattern comes back from the DXF with the lengths, signs and order of the .lin: dash 2,
    // gap 1, dot, gap 1.
    EXPECT_TRUE(tipi.contains("NOSTRA 2 -1 0 -1")) << tipi.toStdString();
}
