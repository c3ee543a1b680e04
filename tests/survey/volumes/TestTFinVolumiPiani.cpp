// The plane dialogs over the real main window, offscreen, with scripted answers: the menu
// items and codes that open them, what they propose, their refusals, and what Ok and
// Annulla leave in the job and in the report.
#include "survey/volumes/TFinCalcFiguraGeom.h"
#include "survey/volumes/TFinVolumiCrea.h"
#include "survey/volumes/TFinVolumiRicerca.h"

#include "foundation/CADGlobali.h"
#include "foundation/TFinAttesa.h"
#include "foundation/stringhe.h"
#include "platform/Codifica.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "print/TFinEditor.h"
#include "shell/CADCommandi.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreDbf.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <algorithm>

namespace {

// Opens the plane dialogs from menu items and command codes, and compares what they propose,
// refuse and leave behind. SetUp builds a small sloping square as model QUOTA1, whose heights give
// the ranges and centres expected later. The dialogs run inside the call that opens them, so each
// test first registers a callback with QuandoAperto, or a button with PremiNelProssimoDialogo, and
// then triggers the command. Results are read from the job's tables, the ini file and Volumi.txt,
// which Relazione splits into lines. Reale keeps the main window's interface for the test that
// needs real windows.
class DialoghiPiani : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        // Taken after Avvia and before the scripted interface replaces it; later there would be no
        // way to get it back.
        Reale = &UI();
        ImpostaInterfaccia(&Ui);
        ImpostaLavoroCorrente("ESEMPIO");
        StatoCAD.CartellaTesti = Cartella + "/OutTxt/";
        QDir().mkpath(StatoCAD.CartellaTesti);
        Lavoro();
        Ui.Messaggi.clear();
    }
    QString File(const char* estensione) const {
        return RisolviPercorso(GlobaliLavoro.CartellaLavori + "ESEMPIO" + estensione);
    }

    // The square [0, 20]^2 at z = 100 + 0.05 x: its four corners and two triangles.
    void Lavoro() {
        ASSERT_EQ(CreaTabellaDaStruct("PUNTI", File(".vew")), 0);
        ASSERT_EQ(CreaTabellaDaStruct("TRIANGOLI", File(".vet")), 0);
        ASSERT_EQ(CreaTabellaDaStruct("CONTORNI", File(".vec")), 0);
        const double angoli[4][2] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        for (int k = 0; k < 4; ++k) {
            const int r = punti.Aggiungi();
            punti.ScriviTesto(r, "NUM", QString::number(k + 1));
            punti.ScriviReale(r, "EST", angoli[k][0]);
            punti.ScriviReale(r, "NORD", angoli[k][1]);
            // Heights follow x alone: 100 at x = 0 and 101 at x = 20. These are the two ends that
            // the variable plane dialog proposes.
            punti.ScriviReale(r, "QUOTA1", 100 + 0.05 * angoli[k][0]);
        }
        ASSERT_TRUE(punti.Chiudi());
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vet")));
        // Corner indexes start from 0 while point numbers start from 1, so {0, 2, 3} is stored as
        // vertices 1, 3 and 4. The two triangles share the diagonal from point 1 to point 3.
        for (const auto& v : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
            const int r = t.Aggiungi();
            for (int k = 0; k < 3; ++k) {
                const QString c(QChar(u'A' + k));
                t.ScriviTesto(r, "VERTICE_" + c, QString::number(v[size_t(k)] + 1));
                t.ScriviReale(r, "X" + c, angoli[v[size_t(k)]][0]);
                t.ScriviReale(r, "Y" + c, angoli[v[size_t(k)]][1]);
                t.ScriviReale(r, "Z" + c, 100 + 0.05 * angoli[v[size_t(k)]][0]);
            }
            t.ScriviTesto(r, "QUOTA", "QUOTA1");
        }
        ASSERT_TRUE(t.Chiudi());
    }
    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }
    QStringList Relazione() const {
        QFile f(StatoCAD.CartellaTesti + "Volumi.txt");
        // A report ending in a line break yields one empty string more, which the tests include in
        // their counts. A file that does not exist gives an empty list.
        return f.open(QIODevice::ReadOnly) ? DaWindows1252(f.readAll()).split("\r\n")
                                           : QStringList();
    }
    void Menu(const char* nome) { Finestra->findChild<QAction*>(nome)->trigger(); }

    InterfacciaScriptata Ui;
    Interfaccia* Reale = nullptr; // the main window's
};

bool FinestraAttesaAperta() {
    const QWidgetList finestre = QApplication::topLevelWidgets();
    return std::any_of(finestre.begin(), finestre.end(), [](QWidget* finestra) {
        // Being a top-level widget is not enough: a hidden wait window may still exist, so it has
        // to be visible as well.
        return dynamic_cast<TFinAttesa*>(finestra) && finestra->isVisible();
    });
}

} // namespace

TEST_F(DialoghiPiani, PianoVariabileDalMenuProponeLeQuoteERifiutaIlPassoNullo) {
    bool visto = false;
    QuandoAperto<TFinVolumiRicerca>([&](TFinVolumiRicerca& d) {
        visto = true;
        EXPECT_EQ(d.windowTitle(), "Piano di progetto - Calcolo volumi");
        EXPECT_EQ(d.GruppoPianoOrizVar->title(), "Ricerca piano orizzontale variabile:");
        EXPECT_TRUE(d.CBSalvaDati->isChecked());
        EXPECT_EQ(d.ElencoStrati->currentText(), LeggiNomeModello("ESEMPIO", "QUOTA1"));
        EXPECT_EQ(d.QuotaDa->text(), "100.000");
        EXPECT_EQ(d.QuotaA->text(), "101.000");
        // Each refusal must leave the dialog open, so one opening serves for two wrong inputs and
        // then a good one.
        d.Passo->setText("0");
        d.OkButton->click();
        EXPECT_EQ(Testi(), QStringList{"Attenzione: il passo deve essere maggiore di zero"});
        EXPECT_TRUE(d.isVisible());
        // Now the step is valid and the range is not, 99 being below the 100 proposed as the
        // start, so the message can only be about the range.
        d.QuotaA->setText("99");
        d.Passo->setText("0.5");
        d.OkButton->click();
        EXPECT_EQ(Testi().last(), "Attenzione: la seconda quota deve essere maggiore della prima");
        d.QuotaA->setText("101.000");
        d.OkButton->click();
    });
    Menu("VolumiRicercaPianoOrizzVar");
    ASSERT_TRUE(visto);
    const QStringList righe = Relazione();
    // From 100 to 101 by 0.5 there are three planes: 100, 100.5 and 101. With six heading lines
    // the second of them is at index 7, checked below.
    ASSERT_EQ(righe.size(), 10); // six heading lines, three rows, the last line's end
    EXPECT_TRUE(righe[7].startsWith("          100.5000"));
    EXPECT_EQ(FileIni(FileImpostazioniRilievo()).LeggiTesto("VOLUMI", "Passo"), "0.5");
    // The scripted interface records the viewer instead of showing it, so its read-only state can
    // be checked here.
    ASSERT_EQ(Ui.Editor.size(), 1);
    EXPECT_FALSE(Ui.Editor[0].Editabile);
}

// The result viewer of the variable plane, with the program's own windows: it comes once the
// wait window "Calcolo volume in corso..." is gone, and its File menu answers: Esci closes it.
TEST_F(DialoghiPiani, IlVisoreDelPianoVariabileSiChiudeDalSuoMenuFile) {
    // The scripted interface would only record the viewer; this test needs the real window and its
    // menu.
    ImpostaInterfaccia(Reale);
    PremiNelProssimoDialogo("OkButton");
    // Both start from the failing value, so a viewer that never appears does not pass.
    bool attesaConIlVisore = true, chiusoDaEsci = false;
    QuandoAperto<TFinEditor>([&](TFinEditor& visore) {
        attesaConIlVisore = FinestraAttesaAperta();
        QMenu* file = visore.Menu->actions().value(0)->menu();
        ASSERT_NE(file, nullptr);
        // Clicked with the mouse and not triggered in code, so that the test fails if another
        // window keeps the menu bar from answering.
        QTest::mouseClick(visore.Menu, Qt::LeftButton, {},
                          visore.Menu->actionGeometry(file->menuAction()).center());
        if (file->isVisible())
            QTest::mouseClick(file, Qt::LeftButton, {},
                              file->actionGeometry(visore.FileEsci).center());
        chiusoDaEsci = !visore.isVisible();
        // Never left open for the test to hang on.
        visore.close();
    });
    Menu("VolumiRicercaPianoOrizzVar");
    EXPECT_FALSE(attesaConIlVisore);
    EXPECT_TRUE(chiusoDaEsci);
    EXPECT_FALSE(FinestraAttesaAperta());
    // The step is left as proposed, and gives two rows here instead of the three obtained with
    // 0.5.
    EXPECT_EQ(Relazione().size(), 9); // six heading lines, two rows, the last line's end
}

TEST_F(DialoghiPiani, AnnullaNonScriveNulla) {
    // Each call serves one dialog, so it is repeated before the second menu item.
    PremiNelProssimoDialogo("AnnullaButton");
    Menu("VolumiRicercaPianoOrizzVar");
    PremiNelProssimoDialogo("AnnullaButton");
    Menu("VolumiCreaPianoOriz");
    EXPECT_FALSE(QFile::exists(StatoCAD.CartellaTesti + "Volumi.txt"));
    EXPECT_EQ(LeggiModelliPunti(nullptr, "ESEMPIO"), QStringList{"QUOTA1"});
}

TEST_F(DialoghiPiani, IlPianoOrizzontaleDalMenuControllaLaQuota) {
    bool visto = false;
    QuandoAperto<TFinVolumiCrea>([&](TFinVolumiCrea& d) {
        visto = true;
        // Tag tells which kind of plane the dialog was opened for, and with it which one of the
        // groups is visible.
        EXPECT_EQ(d.Tag, 1);
        EXPECT_EQ(d.GruppoPianoOriz->title(), "Crea piano di progetto orizzontale:");
        EXPECT_TRUE(d.GruppoPianoOriz->isVisible());
        EXPECT_FALSE(d.GruppoPianoInclBaric->isVisible());
        EXPECT_FALSE(d.GruppoPiano3Punti->isVisible());
        d.Quota->setText("abc");
        d.OkButton->click();
        EXPECT_EQ(Testi(), QStringList{"Attenzione: la quota non è corretta"});
        EXPECT_TRUE(d.isVisible());
        d.Quota->setText("100.5");
        d.OkButton->click();
    });
    Menu("VolumiCreaPianoOriz");
    ASSERT_TRUE(visto);
    // The new plane is a new model of the job, and takes the next free column after QUOTA1.
    EXPECT_EQ(LeggiModelliPunti(nullptr, "ESEMPIO"), QStringList({"QUOTA1", "QUOTA2"}));
    const QStringList quote = [&] {
        QStringList valori;
        for (const auto& r : RecordDaFuori(File(".vew")))
            valori << r.value("QUOTA2");
        return valori;
    }();
    // The plane is level, so each of the four corner points gets the same height, whatever its own
    // was.
    EXPECT_EQ(quote, QStringList(4, "100.5"));
    // The user is told what was made, as by the other design surfaces.
    EXPECT_EQ(Ui.Righe.last(), "Creato lo strato/modello QUOTA2: Piano di progetto orizzontale su "
                               "Strato/Modello TERRENO a quota 100.5");
}

TEST_F(DialoghiPiani, OgniCodiceApreIlSuoGruppo) {
    const struct {
        int Codice;
        // Codes 2203 and 2609 lead to the same group; the other codes have one each.
        int Tag;
    } casi[] = {{2202, 1}, {2203, 2}, {2609, 2}, {2204, 3}, {2205, 4}};
    for (const auto& c : casi) {
        // No case expects 0, so a code that opens nothing is caught after the call.
        int tag = 0;
        QuandoAperto<TFinVolumiCrea>([&](TFinVolumiCrea& d) {
            tag = d.Tag;
            const QGroupBox* gruppi[] = {d.GruppoPianoOriz, d.GruppoPianoInclBaric,
                                         d.GruppoPianoInclPunto, d.GruppoPiano3Punti};
            // The array follows the order of the tags, starting from 0. For code 2204 the tag is
            // 3, so only index 2, the plane through a point, may be visible.
            for (int g = 0; g < 4; ++g)
                EXPECT_EQ(gruppi[g]->isVisible(), g + 1 == c.Tag) << c.Codice;
            d.AnnullaButton->click();
        });
        EseguiComando(c.Codice);
        EXPECT_EQ(tag, c.Tag) << c.Codice;
    }
    EXPECT_EQ(LeggiModelliPunti(nullptr, "ESEMPIO"), QStringList{"QUOTA1"});
}

TEST_F(DialoghiPiani, IlBaricentroRifiutaUnaPendenzaNonNumerica) {
    FileIni(FileImpostazioniRilievo()).ScriviTesto("VOLUMI", "Quota", "QUOTA1");
    QuandoAperto<TFinVolumiCrea>([&](TFinVolumiCrea& d) {
        d.QuotaPuntoB->setText("100.5");
        d.PendEstB->setText("0.05");
        // The east slope is valid and the north one is not, so the message must name the north
        // axis.
        d.PendNordB->setText("x");
        d.OkButton->click();
        EXPECT_EQ(Testi(), QStringList{"Attenzione: la pendenza asse Nord non è corretta"});
        d.PendNordB->setText("0");
        d.OkButton->click();
    });
    Menu("VolumiCreaPianoInclBaricentro");
    const auto info = RecordDaFuori(File(".vef"));
    // The checks below run only if a record for QUOTA2 turns up; the flag makes its absence a
    // failure.
    bool trovato = false;
    for (const auto& r : info)
        if (r.value("CAMPO") == "QUOTA2") {
            trovato = true;
            EXPECT_EQ(r.value("ORIGINE"), "I1");
            // The square runs from 0 to 20, so its centre has x = 10. The slope is the one typed
            // in the dialog.
            EXPECT_EQ(r.value("BAR_X").toDouble(), 10);
            EXPECT_EQ(r.value("INCL_X").toDouble(), 0.05);
        }
    EXPECT_TRUE(trovato);
}

TEST_F(DialoghiPiani, LaRicercaDellInclinazioneSenzaElencoScriveTreRighe) {
    // This code opens no dialog and goes straight to the report, whose heading is checked up to
    // the job's name, centred in 80 columns.
    EseguiComando(2201);
    EXPECT_EQ(Relazione().mid(0, 3),
              QStringList({"   ", "   ", CentraTesto("Lavoro: ESEMPIO", 80, ' ')}));
}

TEST_F(DialoghiPiani, LaSferaPreparaIModelliEMostraIlDialogo) {
    bool visto = false;
    QuandoAperto<TFinCalcFiguraGeom>([&](TFinCalcFiguraGeom& d) {
        visto = true;
        EXPECT_EQ(d.windowTitle(), "Volumi - Progetto a Sfera");
        EXPECT_EQ(d.LbQuota->text(), "QUOTA1");
        // The job had QUOTA1 alone, so both models were added before the dialog appeared. They are
        // the ones it offers as the design.
        ASSERT_EQ(d.CbQuote->count(), 2);
        EXPECT_EQ(d.CbQuote->itemText(0), "QUOTA2 (Compenso orizzontale)");
        EXPECT_EQ(d.CbQuote->itemText(1), "QUOTA3 (Minor lavoro)");
        EXPECT_TRUE(d.BtConferma->isEnabled());
        EXPECT_FALSE(d.EliminaButton->isEnabled());
        EXPECT_EQ(d.SeSaetta->value(), 5);
        EXPECT_FALSE(d.ImgFigura->pixmap().isNull());
        // Automatic saving is switched off while the dialog is open and on again afterwards. Each
        // read uses the opposite default, so the key must really have been written both times.
        EXPECT_FALSE(FileIni(FileImpostazioniRilievo())
                         .LeggiBooleano("Varie", "SalvataggiAutomatici", true));
        d.SeSaetta->setValue(20);
        d.BtConferma->click();
    });
    Menu("VolumiCreaPianoSferico");
    ASSERT_TRUE(visto);
    EXPECT_TRUE(
        FileIni(FileImpostazioniRilievo()).LeggiBooleano("Varie", "SalvataggiAutomatici", false));
    const FileIni ini(FileImpostazioniRilievo());
    EXPECT_EQ(ini.LeggiTesto("VOLUMI", "Figura_SaettaSfera"), "20");
    EXPECT_EQ(ini.LeggiTesto("VOLUMI", "Figura_Quota_InizialeSfera"), "QUOTA1");
    // The first entry of the list was left selected, and only the field name is stored, without
    // the description in brackets.
    EXPECT_EQ(ini.LeggiTesto("VOLUMI", "Figura_Quota_ProgettoSfera"), "QUOTA2");
    // The square has no boundary lines to repeat: refused, nothing added.
    EXPECT_EQ(Testi().last(), "Contorni in QUOTA2 non presenti");
    // QUOTA1 and the two models prepared for the dialog: a refused sphere does not take them away.
    EXPECT_EQ(LeggiModelliPunti(nullptr, "ESEMPIO").size(), 3);
}

TEST_F(DialoghiPiani, UnSoloModelloSenzaTriangoliTieneSpentoConferma) {
    // Creating the table again leaves the job without its two triangles.
    ASSERT_EQ(CreaTabellaDaStruct("TRIANGOLI", File(".vet")), 0);
    bool visto = false;
    QuandoAperto<TFinCalcFiguraGeom>([&](TFinCalcFiguraGeom& d) {
        visto = true;
        EXPECT_EQ(d.windowTitle(), "Volumi - Progetto a Cono");
        EXPECT_FALSE(d.BtConferma->isEnabled());
        // With QUOTA1 alone there is no design model to choose, so the list is hidden, and unlike
        // the sphere above no models are prepared.
        EXPECT_FALSE(d.CbQuote->isVisible());
        d.BtCancella->click();
    });
    Menu("VolumiCreaPianoConico");
    ASSERT_TRUE(visto);
    EXPECT_EQ(LeggiModelliPunti(nullptr, "ESEMPIO"), QStringList{"QUOTA1"});
}

// Another model chosen proposes its own range; the range typed stays while the model does.
TEST_F(DialoghiPiani, IlPianoVariabileProponeLeQuoteDelModelloScelto) {
    {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        // The negative answer is the number of the new column, here QUOTA2.
        ASSERT_EQ(AggiungiModelloPunti(punti, "ESEMPIO", false, 0, QuotaSconosciuta), -2);
        // The unknown height of the last point has to be left out of the range, which then runs
        // from 49.75 to 61.25. QUOTA2 has no triangles, so the range can only come from the
        // points.
        const double quote[4] = {52.5, 61.25, 49.75, QuotaSconosciuta};
        for (int r = 0; r < 4; ++r)
            punti.ScriviReale(r, "QUOTA2", quote[r]);
        // Closed before the menu opens the dialog, which reads the same table.
        ASSERT_TRUE(punti.Chiudi());
    }
    bool visto = false;
    QuandoAperto<TFinVolumiRicerca>([&](TFinVolumiRicerca& d) {
        visto = true;
        ASSERT_EQ(d.ElencoStrati->count(), 2);
        EXPECT_EQ(d.QuotaDa->text(), "100.000");
        EXPECT_EQ(d.QuotaA->text(), "101.000");
        d.ElencoStrati->setCurrentIndex(1);
        EXPECT_EQ(d.QuotaDa->text(), "49.750");
        EXPECT_EQ(d.QuotaA->text(), "61.250");
        d.QuotaDa->setText("55");
        // Choosing the model already chosen is no change, so the 55 just typed must survive.
        d.ElencoStrati->setCurrentIndex(1);
        EXPECT_EQ(d.QuotaDa->text(), "55");
        // Going back to the first model is a real change: its own range replaces the typed value.
        d.ElencoStrati->setCurrentIndex(0);
        EXPECT_EQ(d.QuotaDa->text(), "100.000");
        EXPECT_EQ(d.QuotaA->text(), "101.000");
        d.AnnullaButton->click();
    });
    Menu("VolumiRicercaPianoOrizzVar");
    EXPECT_TRUE(visto);
}
