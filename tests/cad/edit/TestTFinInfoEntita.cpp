// LISTA through the main window and its real dialogs: the walk's captions and buttons, a bad
// number refused by the closing buttons, the attribute grid of a block insert, the
// attribute-definition command ending in the dialog of its new definition; the vertex
// buttons, closing and layer question of a polyline, the fill check boxes of an area and an
// ellipse edited as its field is left.
#include "cad/edit/TFinInfoEntita.h"
#include "cad/files/CADDXF.h"
#include "cad/kinds/CADBlocchi.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniEllisse.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "shell/CADCommandi.h"
#include "support/Dialoghi.h"
#include "support/Ezdxf.h"
#include "support/FinestraDiProva.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>
#include <numbers>

namespace {

// Walks the information dialogs of selected entities, edits their fields and compares the records
// in StatoCAD.ListaEntita afterwards. A test first builds the entities, marks them with
// SelezionaTutto, queues an action with AlDialogo and then opens the list from the menu. Moving to
// the next or previous entity brings up another dialog, so each action queues its successor before
// it clicks. The attribute definition test differs, as the drawing command itself opens the
// dialog. Expected indexes follow the order of insertion, where an area or polyline is a head
// record followed by its vertices.
class FinestraInfoTest : public TestComandiSulDisegno {
  protected:
    // Runs `azione` on the next information dialog.
    static void AlDialogo(std::function<void(TFinInfoEntita*)> azione) {
        QuandoAppareDialogo([](QWidget* d) { return qobject_cast<TFinInfoEntita*>(d) != nullptr; },
                            [azione](QWidget* d) { azione(static_cast<TFinInfoEntita*>(d)); });
    }

    // Marks only records with role 'E'; the vertices, role 'C', are left unmarked. The counter is
    // recomputed after the marks and stored, since the two have to agree.
    static void SelezionaTutto() {
        for (auto& e : StatoCAD.ListaEntita)
            if (e->Ruolo == 'E')
                e->MarcaSelezione = 1;
        int selezionati = 0;
        AggiornaContatoreOggetti(selezionati);
        StatoCAD.ContatoreSelezionati = selezionati;
    }
};

} // namespace

TEST_F(FinestraInfoTest, CamminoSuccPrecChiudiEAnnulla) {
    AggiungiPunto(1.5, 2.5, 3.5, {});
    CreaEntitaLinea(0.123456789, 1, 2, 10, 20, 30, {});
    // The '*' state reappears at the end of this circle's caption, "Cerchio (3/3) *".
    AggiungiCerchio(50, 60, 0, 7.25, {.Stato = '*'});
    SelezionaTutto();
    QStringList titoli;
    QList<bool> precedenti;
    AlDialogo([&](TFinInfoEntita* d) {
        titoli << d->windowTitle();
        precedenti << d->PrecedenteButton->isEnabled();
        // Edited before moving on, so the value has to be stored by the Succ button and not just
        // by the closing one.
        d->Campo("Est")->setText("100");
        AlDialogo([&](TFinInfoEntita* d) {
            titoli << d->windowTitle();
            precedenti << d->PrecedenteButton->isEnabled();
            AlDialogo([&](TFinInfoEntita* d) {
                titoli << d->windowTitle();
                // The fourth dialog is the line again and records no caption, which is why five
                // dialogs leave four titles. The path is point, line, point, line, circle.
                AlDialogo([&](TFinInfoEntita* d) {
                    AlDialogo([&](TFinInfoEntita* d) {
                        titoli << d->windowTitle();
                        EXPECT_FALSE(d->SuccessivoButton->isEnabled());
                        d->Campo("Est")->setText("100");
                        d->ChiudiButton->click();
                    });
                    d->SuccessivoButton->click();
                });
                d->SuccessivoButton->click();
            });
            d->PrecedenteButton->click();
        });
        d->SuccessivoButton->click();
    });
    Menu("EditaLista");
    EXPECT_EQ(titoli,
              QStringList({"Punto (1/3)  ", "Linea (2/3)  ", "Punto (1/3)  ", "Cerchio (3/3) *"}));
    EXPECT_EQ(precedenti, QList<bool>({false, true}));
    EXPECT_TRUE(Righe().contains("LISTA: 3 entita' selezionate"));
    EXPECT_EQ(StatoCAD.ListaEntita[0]->X1, 100);
    // The line was shown twice and never edited. A value read back from a field rounded for
    // display would lose some of these digits.
    EXPECT_EQ(StatoCAD.ListaEntita[1]->X1, 0.123456789);
    EXPECT_EQ(StatoCAD.ListaEntita[2]->X1, 100);
    // One undo reverts the whole walk, both the point and the circle.
    EseguiComando(120);
    EXPECT_EQ(StatoCAD.ListaEntita[0]->X1, 1.5);
    EXPECT_EQ(StatoCAD.ListaEntita[2]->X1, 50);
}

TEST_F(FinestraInfoTest, NumeroNonValidoTrattieneIlDialogo) {
    AggiungiCerchio(10, 20, 0, 1, {});
    SelezionaTutto();
    QStringList messaggi;
    bool aperto = false, fuoco = false;
    AlDialogo([&](TFinInfoEntita* d) {
        // The three texts go into the same dialog, so each refusal must leave it open for the next
        // one.
        for (const char* testo : {"0", "-1", "x"}) {
            d->Campo("Raggio")->setText(testo);
            QString messaggio;
            RispondiAlMessaggio(IDOK, &messaggio);
            d->ChiudiButton->click();
            messaggi << messaggio;
        }
        aperto = d->isVisible();
        fuoco = d->focusWidget() == d->Campo("Raggio");
        d->Campo("Raggio")->setText("5");
        d->ChiudiButton->click();
    });
    Menu("EditaLista");
    // This QStringList constructor makes three copies of the text, one for each refused value.
    EXPECT_EQ(messaggi, QStringList(3, "Valore non valido"));
    EXPECT_TRUE(aperto);
    EXPECT_TRUE(fuoco);
    EXPECT_EQ(StatoCAD.ListaEntita[0]->Misura, 5);
    // X2 follows the radius: centre 10 plus radius 5 gives 15, so changing Misura alone would not
    // be enough.
    EXPECT_EQ(StatoCAD.ListaEntita[0]->X2, 15);
}

TEST_F(FinestraInfoTest, GrigliaAttributiCostantiEColonnaFlag) {
    CreaDefinizioneBlocco("B1", "", 0, 0, 0, 0, -1);
    // Appends an attribute definition to the block just created. Flag 2 marks it as constant, 0 as
    // an ordinary one.
    auto definizione = [](qint32 flag, const char* etichetta, const char* valore) {
        auto r = std::make_unique<InfoEntita>();
        r->Ruolo = 'E';
        r->Tipo = 'T';
        r->Sottotipo = 6;
        r->Flag = flag;
        r->Etichetta = QString::fromLatin1(etichetta);
        r->Testo = QString::fromLatin1(valore);
        StatoCAD.ListaBlocchi.push_back(std::move(r));
    };
    definizione(0, "A", "");
    definizione(2, "K", "COST");
    PiazzamentoBlocco piazzamento;
    AggiungiInserimentoBlocco(StatoCAD.ListaEntita, "B1", "0", piazzamento, 1, 0, {});
    // The two attributes come right after their insert, at indexes 1 and 2 of ListaEntita. The
    // insert added after them gets none.
    for (const char* valore : {"uno", "due"})
        AggiungiTestoAttributo({.Sottotipo = -5, .Testo = valore, .Etichetta = "T", .Y2 = 1}, {});
    AggiungiInserimentoBlocco(StatoCAD.ListaEntita, "B1", "0", piazzamento, 0, 0, {});
    SelezionaTutto();
    // Turns on the column of flags; it has to be written before the dialog opens.
    FileIni(Cartella + "CAD.INI").ScriviTesto("BLOCKS", "ShowAttType", "1");
    int larghezzaFlag = -1, righe = 0;
    QString messaggio;
    bool grigliaSenzaAttributi = true;
    AlDialogo([&](TFinInfoEntita* d) {
        // Two attributes and the constant K make three rows. The ordinary definition A adds none,
        // because its values belong to the insert.
        righe = d->SGAttributi->rowCount();
        EXPECT_EQ(d->SGAttributi->item(2, 1)->text(), "[C]");
        // A hidden column is reported as 0, so the check on 40 also proves that it is visible.
        larghezzaFlag = d->SGAttributi->isColumnHidden(1) ? 0 : d->SGAttributi->columnWidth(1);
        RispondiAlMessaggio(IDOK, &messaggio);
        d->SGAttributi->setCurrentCell(2, 3);
        // setCurrentCell does not emit cellClicked, so it is sent by hand. The answer is already
        // queued, as the click on the constant brings up the message.
        Q_EMIT d->SGAttributi->cellClicked(2, 3);
        EXPECT_TRUE(d->SGAttributi->selectedItems().isEmpty());
        // Row 1 is the second attribute, "due", which is record 2 of the entity list.
        d->SGAttributi->item(1, 3)->setText("DUE");
        AlDialogo([&](TFinInfoEntita* d) {
            // isVisibleTo tells whether the grid itself was hidden, whatever the state of the
            // dialog on screen.
            grigliaSenzaAttributi = d->SGAttributi->isVisibleTo(d);
            d->ChiudiButton->click();
        });
        d->SuccessivoButton->click();
    });
    Menu("EditaLista");
    EXPECT_EQ(righe, 3);
    EXPECT_EQ(larghezzaFlag, 40);
    // The message is the box's text, under the program's title.
    EXPECT_EQ(messaggio, "Questo attributo e' costante e non puo' essere modificato.");
    EXPECT_EQ(StatoCAD.ListaEntita[2]->Testo, "DUE");
    EXPECT_FALSE(grigliaSenzaAttributi);
}

TEST_F(FinestraInfoTest, DefinizioneAttributoNelSuoDialogo) {
    Menu("DisegnaDefinizioneAttributo");
    EXPECT_EQ(Righe().last(), "DEFINIZIONE ATTRIBUTO: Inserire il punto iniziale (e,n,q)");
    Digita("10,20");
    Digita("2");
    Digita("0");
    EXPECT_TRUE(Righe().last().endsWith("Inserire il valore di default dell'attributo:"))
        << Righe().last().toStdString();
    QString titolo;
    // Queued only now, because it is the last answer, the default value, that creates the
    // definition and opens its dialog.
    AlDialogo([&](TFinInfoEntita* d) {
        titolo = d->windowTitle();
        d->Campo("EdEtichetta")->setText("NUM");
        d->Campo("EDRichiesta")->setText("Numero");
        d->CBInvisibile->setChecked(true);
        d->ChiudiButton->click();
    });
    Digita("X");
    EXPECT_EQ(titolo, "Definizione di attributo (1/1)  ");
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 1u);
    const InfoEntita& d = *StatoCAD.ListaEntita[0];
    EXPECT_EQ(d.Sottotipo, 6);
    // Flag 1 comes from the invisible check box ticked in the dialog.
    EXPECT_EQ(d.Flag, 1);
    EXPECT_EQ(QString(d.Etichetta), "NUM");
    EXPECT_EQ(d.Testo, "X");
    // The answer "2" is the text height, stored as the distance between Y1 and Y2.
    EXPECT_DOUBLE_EQ(d.Y2 - d.Y1, 2);
    // The new definition must not remain selected once its dialog is closed, and the command must
    // have ended.
    EXPECT_EQ(d.MarcaSelezione, 0);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 0);
    EXPECT_EQ(StatoComando.Comando, 0);
    // Written to DXF and read by a separate library, to show that label, prompt, default and flag
    // all reach the file. Skipped when ezdxf is not installed.
    if (EzdxfPresente()) {
        const QString dxf = Cartella + "attdef.dxf";
        QString errore;
        ASSERT_TRUE(ScriviFileDXF(dxf, 0, 4, OpzioniSalvataggioDXF, errore))
            << errore.toStdString();
        EXPECT_EQ(QString::fromUtf8(EseguiScriptDati("attdef_ezdxf.py", {dxf})).trimmed(),
                  "NUM Numero X 1");
    }
    // One undo removes the definition altogether, including what was typed in its dialog.
    EseguiComando(120);
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
}

namespace {

// Appends a bare record. The list holds pointers, so the returned reference stays valid while more
// records are added.
InfoEntita& NuovoRecord(char ruolo, char tipo, double x = 0, double y = 0) {
    auto r = std::make_unique<InfoEntita>();
    r->Ruolo = ruolo;
    r->Tipo = tipo;
    r->Colore = -1;
    r->X1 = x;
    r->Y1 = y;
    StatoCAD.ListaEntita.push_back(std::move(r));
    return *StatoCAD.ListaEntita.back();
}

// Gives null when no child has both this name and this type, and the callers use the result
// directly.
template <class T> T* Figlio(TFinInfoEntita* d, const char* nome) {
    return d->findChild<T*>(QString::fromLatin1(nome));
}

// The caption of the vertex group ("Vertice 2/4").
QString TitoloVertici(TFinInfoEntita* d) {
    // Takes the first group whose title contains a slash, and gives an empty text when there is
    // none.
    for (QGroupBox* g : d->findChildren<QGroupBox*>())
        if (g->title().contains('/'))
            return g->title();
    return {};
}

} // namespace

TEST_F(FinestraInfoTest, VerticiChiusuraELayerNelDialogo) {
    // Misura 1 on the head marks the polyline as closed. Its fifth vertex repeats the first and is
    // not counted by the dialog, hence "1/4" and "4/4".
    NuovoRecord('E', 'O').Misura = 1.0;
    for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})
        NuovoRecord('C', 'O', x, y);
    StatoCAD.ListaLayer.push_back(std::make_unique<InfoLayer>(*StatoCAD.ListaLayer[0]));
    StatoCAD.ListaLayer.back()->Nome = "SECONDO";
    // The layer added by hand has to reach the layer lists before a dialog offers it at index 1.
    AggiornaElencoLayer();
    SelezionaTutto();
    QStringList titoli;
    bool primoSpento = false, ultimoSpento = false;
    QString domanda;
    AlDialogo([&](TFinInfoEntita* d) {
        titoli << TitoloVertici(d);
        primoSpento = !Figlio<QPushButton>(d, "PrimoButton")->isEnabled();
        Figlio<QPushButton>(d, "UltimoButton")->click();
        titoli << TitoloVertici(d);
        ultimoSpento = !Figlio<QPushButton>(d, "UltimoButton")->isEnabled();
        // Back to the first vertex, so that the new Est goes to record 1 of the list.
        Figlio<QPushButton>(d, "PrimoButton")->click();
        d->Campo("Est")->setText("-3");
        // Queued before the layer is changed, because that change is what raises the question.
        RispondiAlMessaggio(IDYES, &domanda);
        d->Layer->setCurrentIndex(1);
        Figlio<QCheckBox>(d, "Chiusa")->setChecked(false);
        d->ChiudiButton->click();
    });
    Menu("EditaLista");
    EXPECT_EQ(titoli, QStringList({"Vertice 1/4", "Vertice 4/4"}));
    EXPECT_TRUE(primoSpento);
    EXPECT_TRUE(ultimoSpento);
    EXPECT_EQ(domanda, "Cambiare il layer a tutti i vertici?");
    // Opening the polyline drops the repeated vertex: one head and five vertices made 6 records,
    // and 5 are left.
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 5u);
    EXPECT_EQ(StatoCAD.ListaEntita[0]->Misura, 0.0);
    EXPECT_EQ(StatoCAD.ListaEntita[1]->X1, -3);
    // Answering yes moves the head as well as every vertex to the new layer.
    for (const auto& r : StatoCAD.ListaEntita)
        EXPECT_EQ(r->Layer, 1);
}

TEST_F(FinestraInfoTest, RiempimentoDellAreaEEllisseModificataAllUscita) {
    // This reference is kept while the vertices are added below, and the area settings are written
    // through it.
    InfoEntita& area = NuovoRecord('E', 'R');
    area.TipoLinea = -1;
    area.Angolo2 = -1;
    area.Misura = -1;
    for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 10}, {0, 10}})
        NuovoRecord('C', 'R', x, y);
    AggiungiEllisse(50, 50, 0, 10, 0, 0, 0.5, 0, 2 * std::numbers::pi, {});
    SelezionaTutto();
    bool nessunoTolto = false, elencoSpento = false, elencoAcceso = false, scalaSpenta = false;
    QString fine, rapporto;
    AlDialogo([&](TFinInfoEntita* d) {
        scalaSpenta = !d->Campo("Scala")->isEnabled();
        Figlio<QCheckBox>(d, "TrattPieno")->setChecked(true);
        nessunoTolto = !Figlio<QCheckBox>(d, "TrattNessuno")->isChecked();
        elencoSpento = !Figlio<QComboBox>(d, "Tratteggio")->isEnabled();
        // Clearing "Pieno" does not bring "Nessuno" back: the list is enabled and its pattern
        // becomes the fill.
        Figlio<QCheckBox>(d, "TrattPieno")->setChecked(false);
        elencoAcceso = Figlio<QComboBox>(d, "Tratteggio")->isEnabled();
        AlDialogo([&](TFinInfoEntita* d) {
            fine = d->Campo("EAngFin")->text();
            d->Campo("ERaggioMag")->setText("20");
            // setText does not emit editingFinished, so leaving the field is imitated by sending
            // the signal.
            Q_EMIT d->Campo("ERaggioMag")->editingFinished();
            rapporto = d->Campo("ERapRaggi")->text();
            d->ChiudiButton->click();
        });
        d->SuccessivoButton->click();
    });
    Menu("EditaLista");
    EXPECT_TRUE(scalaSpenta);
    EXPECT_TRUE(nessunoTolto);
    EXPECT_TRUE(elencoSpento);
    EXPECT_TRUE(elencoAcceso);
    EXPECT_EQ(fine, "6.282");
    // The minor radius is kept: 10 * 0.5 = 5, and 5 / 20 gives the new ratio 0.25.
    EXPECT_EQ(rapporto, "0.2500");
    // Neither "Nessuno" nor "Pieno": the pattern of the list.
    EXPECT_EQ(StatoCAD.ListaEntita[0]->TipoLinea, StatoCAD.ListaTratteggi.empty() ? -1 : 0);
    // The area takes records 0 to 4, its head and four vertices, so the ellipse is record 5.
    const InfoEntita& e = *StatoCAD.ListaEntita[5];
    // X2 is the major axis measured from the centre, so it is 20 and not 50 + 20.
    EXPECT_EQ(e.X2, 20);
    EXPECT_EQ(e.Misura, 0.25);
    EXPECT_EQ(e.Angolo1, 0);
    // The end angle was shown as "6.282" but never edited, so it must keep its full value and not
    // the displayed one.
    EXPECT_EQ(e.Angolo2, 2 * std::numbers::pi);
}
