// The CAD controls of the main window: the menus as the tables give them, the toolbar's
// buttons, the mode buttons, the combos of layers, line types and colours, the export.
#include "cad/edit/TFinColore.h"
#include "cad/edit/TFinTipoLinea.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/CADUndo.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "shell/CADCommandi.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/ProgrammiEsterni.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

constexpr int Rosso = 255; // Windows RGB: red in the low byte

// The table of tests/data/menu_cad.txt, comments left out.
QStringList MenuCadAttesi() {
    QFile file(FileDatiTest("menu_cad.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList righe;
    for (const QString& riga : QString::fromUtf8(file.readAll()).split('\n'))
        if (!riga.isEmpty() && !riga.startsWith('#'))
            righe.append(riga);
    return righe;
}

// The survey items that stand in the CAD menus (tests/data/menu_rilievo.txt, "@" sections).
QStringList VociRilievoNeiMenuCad() {
    QFile file(FileDatiTest("menu_rilievo.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList nomi;
    bool inCad = false;
    for (const QString& riga : QString::fromUtf8(file.readAll()).split('\n')) {
        if (riga.startsWith('@'))
            inCad = true;
        else if (inCad && !riga.isEmpty())
            nomi.append(riga.section('|', 1, 1));
    }
    return nomi;
}

QString Descrizione(const QAction* azione) {
    return azione->text() + '|' + (azione->data().isValid() ? azione->data().toString() : "") +
           '|' + azione->shortcut().toString(QKeySequence::PortableText) + '|' +
           (azione->isVisible() ? "" : "nascosta");
}

// One line per item as the table writes it; separators, survey items and the recent
// drawings left out.
void DescriviSenzaRilievo(const QMenu* menu, int livello, const QStringList& rilievo,
                          QStringList& righe) {
    for (const QAction* azione : menu->actions()) {
        const QString nome = azione->objectName();
        if (azione->isSeparator() || nome.startsWith("FileRiapriD") ||
            nome == "MI_Disegniprecedenti" || (rilievo.contains(nome) && !azione->data().isValid()))
            continue;
        righe.append(QString(livello, '\t') + Descrizione(azione));
        if (azione->menu())
            DescriviSenzaRilievo(azione->menu(), livello + 1, rilievo, righe);
    }
}

// Types the file name in the dialog's name field and confirms.
void ScegliFile(QFileDialog* dialogo, const QString& file) {
    const QFileInfo percorso(file);
    dialogo->setDirectory(percorso.absolutePath());
    dialogo->findChild<QLineEdit*>("fileNameEdit")->setText(percorso.fileName());
    QMetaObject::invokeMethod(dialogo, "accept");
}

class ControlliTest : public TestComandiSulDisegno {
  protected:
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        RigeneraDisegno(true);
    }

    QToolButton* Pulsante(const char* nome) const {
        return Finestra->findChild<QToolButton*>(nome);
    }
    QAction* Azione(const char* nome) const { return Finestra->findChild<QAction*>(nome); }

    static int ComandiCad() {
        int cad = 0;
        for (const auto& voce : StatoCAD.ElencoComandi)
            cad += voce->Codice < 2000;
        return cad;
    }

    // Two lines on layer 0 and a text, all by-layer: rows 0, 1, 2.
    static void DueLineeEUnTesto() {
        CreaEntitaLinea(10, 10, 0, 30, 10, 0, {.CodiceComando = 1});
        CreaEntitaLinea(10, 20, 0, 30, 20, 0, {.CodiceComando = 1});
        AggiungiTesto("NOTA", 0, {10, 40, 0}, {10, 42, 0}, 0, 1, {});
        StatoCAD.ContatoreEntita = 3;
    }

    static void Seleziona(std::initializer_list<int> righe) {
        for (int riga : righe)
            StatoCAD.ListaEntita[riga]->MarcaSelezione = 1;
        StatoCAD.ContatoreSelezionati = static_cast<int>(righe.size());
    }

    // The user picks item `riga` of a combo.
    static void Scegli(QComboBox* elenco, int riga) {
        elenco->setCurrentIndex(riga);
        Q_EMIT elenco->activated(riga);
        QApplication::processEvents();
    }

    // A click on the open layer list, `x` pixels from the left edge of item `riga`.
    void ClicElencoLayer(int riga, int x) const {
        QComboBox* elenco = Finestra->ElencoLayer;
        elenco->showPopup();
        QApplication::processEvents();
        QAbstractItemView* vista = elenco->view();
        const QRect voce = vista->visualRect(vista->model()->index(riga, 0));
        const QPoint punto(voce.left() + x, voce.center().y());
        QTest::mouseMove(vista->viewport(), punto);
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, punto);
        QApplication::processEvents();
    }
};

} // namespace

// Every item of the CAD menus with its caption, command code, shortcut and visibility, in
// the order of the tables; the survey menus stand between "&Edita" and "&UTILITY".
TEST_F(ControlliTest, MenuCadComeNelleTabelle) {
    const QStringList attese = MenuCadAttesi();
    ASSERT_FALSE(attese.isEmpty());
    const QStringList rilievo = VociRilievoNeiMenuCad();
    QStringList trovate, titoli;
    for (const QAction* menu : Finestra->menuBar()->actions()) {
        titoli.append(menu->text());
        if (!attese.contains(menu->text() + "|||"))
            continue;
        trovate.append(Descrizione(menu));
        DescriviSenzaRilievo(menu->menu(), 1, rilievo, trovate);
    }
    // As text, so that a failure shows the lines that differ.
    EXPECT_EQ(trovate.join('\n').toStdString(), attese.join('\n').toStdString());
    EXPECT_EQ(titoli.mid(0, 6),
              (QStringList{"&File", "&Modifica", "&Vista", "&Disegna", "Impo&sta", "&Edita"}));
    EXPECT_EQ(titoli.mid(titoli.size() - 2), (QStringList{"&UTILITY", "&Info"}));
    // Ctrl+P belongs to printing alone.
    int conCtrlP = 0;
    for (const QAction* azione : Finestra->findChildren<QAction*>())
        conCtrlP += azione->shortcut() == QKeySequence("Ctrl+P");
    EXPECT_EQ(conCtrlP, 1);
}

namespace {

// Closes the drawing print as it opens: its dialog cancelled or, with no system printer,
// the message acknowledged and the offer of a PDF declined. `visti` gets what was shown.
void ChiudiStampaDisegno(QStringList* visti) {
    QuandoAppareDialogo([](QWidget*) { return true; },
                        [visti](QWidget* dialogo) {
                            if (auto* box = qobject_cast<QMessageBox*>(dialogo)) {
                                visti->append(box->text());
                                if (auto* no = box->findChild<QAbstractButton*>("Risposta7")) {
                                    no->click();
                                    return;
                                }
                                ChiudiStampaDisegno(visti);
                                box->findChild<QAbstractButton*>("Risposta1")->click();
                                return;
                            }
                            visti->append(dialogo->windowTitle());
                            qobject_cast<QDialog*>(dialogo)->reject();
                        });
}

// What a user sees of the print: the dialog, or the lack of a printer.
bool StampaAperta(const QStringList& visti) {
    return visti == QStringList{"Stampa"} ||
           (visti.size() == 1 && visti[0].endsWith("Creare un file PDF del disegno?"));
}

} // namespace

// The toolbar's "Stampa" opens the drawing print, as Ctrl+P does.
TEST_F(ControlliTest, StampaDallaBarra) {
    QStringList visti;
    ChiudiStampaDisegno(&visti);
    Azione("SpeedStampa")->trigger();
    EXPECT_TRUE(StampaAperta(visti)) << visti.join('|').toStdString();
    EXPECT_EQ(StatoComando.Comando, 0);
}

TEST_F(ControlliTest, CollegaApreIlSuoDialogoSenzaDiventareIlComandoDaRipetere) {
    EseguiComando(104);
    const QString ripeti = TestoRipetiComando();
    const qsizetype prima = Righe().size();
    QString titolo;
    QuandoAppareDialogo([](QWidget* w) { return w->objectName() == "TFinAggancioCAD"; },
                        [&titolo](QWidget* w) {
                            titolo = w->windowTitle();
                            static_cast<QDialog*>(w)->reject();
                        });
    Azione("FileCollega")->trigger();
    EXPECT_EQ(titolo, "Collega");
    EXPECT_EQ(Righe().mid(prima), QStringList());
    EXPECT_EQ(TestoRipetiComando(), ripeti);
    EXPECT_EQ(StatoComando.Comando, 0);
    // "Lista" with nothing selected asks for the entities.
    Azione("SpeedLista")->trigger();
    EXPECT_EQ(Righe().last(), "LISTA: Selezionare le entita'");
}

// The toolbar's zooms call the zoom at once; the same zooms of "&Vista" go through the
// registry and become the command to repeat.
TEST_F(ControlliTest, ZoomDallaBarraNonDiventanoIlComandoDaRipetere) {
    Azione("Vista102")->trigger();
    EXPECT_EQ(TestoRipetiComando(), "Ripeti Zoom in");
    EXPECT_DOUBLE_EQ(StatoCAD.ScalaVista, 0.25);
    Azione("SpeedZoomOut")->trigger();
    EXPECT_DOUBLE_EQ(StatoCAD.ScalaVista, 0.5);
    Azione("SpeedZoomIn")->trigger();
    Azione("SpeedZoomPrecedente")->trigger();
    EXPECT_EQ(TestoRipetiComando(), "Ripeti Zoom in");
    EXPECT_EQ(StatoCAD.UltimoComando, 102);
    Azione("Vista103")->trigger();
    EXPECT_EQ(TestoRipetiComando(), "Ripeti Zoom out");
    // "Proprieta' immagine" shows the image manager, closed here.
    bool gestore = false;
    QuandoAperto<QDialog>([&](QDialog& d) {
        gestore = d.objectName() == "TFPropImm";
        d.reject();
    });
    Azione("ProprietaImmagineButton")->trigger();
    EXPECT_TRUE(gestore);
    EXPECT_EQ(StatoCAD.UltimoComando, 99);
}

// The menus' Ctrl shortcuts work while the user types in the command line: Ctrl+P prints,
// it does not go back to the previous view; Ctrl+Z undoes the drawing.
TEST_F(ControlliTest, ScorciatoieDeiMenuDallaRigaDiComando) {
    Azione("Vista102")->trigger();
    const double scala = StatoCAD.ScalaVista;
    Finestra->Comando->setFocus();
    QStringList visti;
    ChiudiStampaDisegno(&visti);
    QTest::keyClick(Finestra->Comando, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(StampaAperta(visti)) << visti.join('|').toStdString();
    EXPECT_DOUBLE_EQ(StatoCAD.ScalaVista, scala);
    // Back in the command line after the print's windows, as the user is.
    Finestra->activateWindow();
    QApplication::setActiveWindow(Finestra.get());
    Finestra->Comando->setFocus();
    QTest::keyClick(Finestra->Comando, Qt::Key_I, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(StatoCAD.ScalaVista, scala / 2);
    Menu("DisegnaLinea");
    Digita("0,0");
    Digita("10,0");
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 1u);
    QTest::keyClicks(Finestra->Comando, "abc");
    QTest::keyClick(Finestra->Comando, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
}

TEST_F(ControlliTest, ModalitaBozzaEOrtoDaPulsanteEVoce) {
    const FileIni ini(Cartella + "CAD.INI");
    ASSERT_FALSE(StatoCAD.ModalitaBozza);
    Pulsante("SpeedBozza")->click();
    EXPECT_TRUE(StatoCAD.ModalitaBozza);
    EXPECT_EQ(Righe().last(), "Modalità bozza attivata");
    EXPECT_TRUE(ini.LeggiBooleano("BOZZA", "Attivata", false));
    EXPECT_TRUE(Pulsante("SpeedBozza")->isChecked());
    EXPECT_TRUE(Azione("VistaModalitaBozza")->isChecked());
    Menu("VistaModalitaBozza");
    EXPECT_EQ(Righe().last(), "Modalità bozza disattivata");
    EXPECT_FALSE(Pulsante("SpeedBozza")->isChecked());

    // Ortho twice, once from each control: the file as it was, button and item alike.
    const bool primo = ini.LeggiBooleano("ORTO", "Attivata", true);
    Pulsante("SpeedOrto")->click();
    EXPECT_EQ(Righe().last(), primo ? "Modalità orto disattivata" : "Modalità orto attivata");
    EXPECT_EQ(Azione("VistaModalitaOrto")->isChecked(), !primo);
    Menu("VistaModalitaOrto");
    EXPECT_EQ(FileIni(Cartella + "CAD.INI").LeggiBooleano("ORTO", "Attivata", !primo), primo);
    EXPECT_EQ(StatoCAD.ModalitaOrto, primo);
    EXPECT_EQ(Pulsante("SpeedOrto")->isChecked(), primo);
    EXPECT_EQ(Azione("VistaModalitaOrto")->isChecked(), primo);

    Pulsante("SpeedGriglia")->click();
    EXPECT_EQ(Azione("VistaModalitaGriglia")->isChecked(), StatoCAD.GrigliaAttiva);
    Pulsante("SpeedSnap")->click();
    EXPECT_EQ(Azione("VistaModalitaSnap")->isChecked(), StatoCAD.SnapGriglia);
}

// The mode state of the settings shows on the buttons and items from the start.
TEST_F(ControlliTest, ModalitaDelFileMostrateAllAvvio) {
    Finestra.reset();
    FileIni ini(Cartella + "CAD.INI");
    ini.ScriviBooleano("ORTO", "Attivata", true);
    ini.ScriviBooleano("SNAP", "Attivata", true);
    Avvia();
    EXPECT_TRUE(Pulsante("SpeedOrto")->isChecked());
    EXPECT_TRUE(Azione("VistaModalitaOrto")->isChecked());
    EXPECT_TRUE(Pulsante("SpeedSnap")->isChecked());
    EXPECT_FALSE(Pulsante("SpeedBozza")->isChecked());
    EXPECT_FALSE(Azione("VistaModalitaGriglia")->isChecked());
    // Every caption whole.
    for (const char* nome : {"SpeedBozza", "SpeedOrto", "SpeedGriglia", "SpeedSnap", "SpeedUcs"})
        EXPECT_GE(Pulsante(nome)->width(), Pulsante(nome)->sizeHint().width()) << nome;
}

// The user system on: no circles, arcs or ellipses (79 CAD commands), the icon at its
// origin in the inverse of the background; off again: 86 commands, the items back, the
// image as it was.
TEST_F(ControlliTest, UcsAccesoESpento) {
    const QImage prima = StatoCAD.ImmagineDisegno.copy();
    const char* const voci[] = {"DisegnaCerchio",   "DisegnaCerchio3P", "DisegnaCerchioCR",
                                "DisegnaCerchioCP", "DisegnaArco",      "DisegnaArco3P",
                                "DisegnaArcoCR",    "DisegnaArcoCP",    "DisegnaEllisse"};
    EXPECT_EQ(ComandiCad(), 86);
    Pulsante("SpeedUcs")->click();
    EXPECT_TRUE(StatoCAD.UcsAttivo);
    EXPECT_EQ(Righe().last(), "Modalità UCS attivata");
    EXPECT_TRUE(FileIni(Cartella + "CAD.INI").LeggiBooleano("UCS", "Attivata", false));
    EXPECT_EQ(ComandiCad(), 79);
    EXPECT_EQ(StatoCAD.ElencoComandi.back()->Codice, 2614);
    for (const char* voce : voci)
        EXPECT_FALSE(Azione(voce)->isEnabled()) << voce;
    EXPECT_TRUE(Azione("VistaModalitaUcs")->isChecked());
    // The X axis runs along the bottom row from the origin, 10 units of 2 pixels each.
    const QImage& immagine = StatoCAD.ImmagineDisegno;
    const int fondo = immagine.height() - 1;
    const QRgb inverso = ColoreQt(StatoCAD.ColoreSfondo ^ 0xFFFFFF).rgb();
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(immagine.pixel(x, fondo), inverso) << x;
    for (int y = fondo; y > fondo - 20; --y)
        EXPECT_EQ(immagine.pixel(0, y), inverso) << y;
    // The circle command is not there to start.
    const qsizetype righe = Righe().size();
    EseguiComando(4);
    EXPECT_EQ(StatoComando.Comando, 0);
    EXPECT_EQ(Righe().size(), righe);

    Menu("VistaModalitaUcs");
    EXPECT_FALSE(StatoCAD.UcsAttivo);
    EXPECT_EQ(Righe().last(), "Modalità UCS disattivata");
    EXPECT_EQ(ComandiCad(), 86);
    for (const char* voce : voci)
        EXPECT_TRUE(Azione(voce)->isEnabled()) << voce;
    EXPECT_FALSE(Pulsante("SpeedUcs")->isChecked());
    EXPECT_EQ(StatoCAD.ImmagineDisegno, prima);
}

TEST_F(ControlliTest, DaBloccoSenzaSelezioneRegistraSoloLOperazione) {
    DueLineeEUnTesto();
    StatoCAD.ColoreCorrente = Rosso;
    const size_t operazioni = StatoCAD.ListaOperazioniAnnulla.size();
    Scegli(Finestra->ElencoColori, 1);
    EXPECT_EQ(StatoCAD.ColoreCorrente, Rosso);
    for (const auto& e : StatoCAD.ListaEntita)
        EXPECT_EQ(e->Colore, -1);
    ASSERT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), operazioni + 1);
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla.back()->Codice, -4);
    EXPECT_TRUE(StatoCAD.ListaCopieAnnulla.empty());
}

TEST_F(ControlliTest, RossoADueLineeSelezionateEUnAnnullaLeRestituisce) {
    DueLineeEUnTesto();
    Seleziona({0, 1});
    Scegli(Finestra->ElencoColori, 2);
    EXPECT_EQ(StatoCAD.ColoreCorrente, Rosso);
    EXPECT_EQ(StatoCAD.ListaEntita[0]->Colore, Rosso);
    EXPECT_EQ(StatoCAD.ListaEntita[1]->Colore, Rosso);
    EXPECT_EQ(StatoCAD.ListaEntita[2]->Colore, -1);
    EXPECT_TRUE(StatoCAD.DisegnoModificato);
    Menu("ModificaAnnulla");
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 3u);
    for (const auto& e : StatoCAD.ListaEntita)
        EXPECT_EQ(e->Colore, -1);
    EXPECT_EQ(StatoCAD.ColoreCorrente, -1);
    EXPECT_TRUE(StatoCAD.ListaOperazioniAnnulla.empty());
    // "DaBlocco" with a selection: the selection takes its colour from the block.
    Seleziona({1});
    Scegli(Finestra->ElencoColori, 1);
    EXPECT_EQ(StatoCAD.ListaEntita[1]->Colore, -2);
    EXPECT_EQ(StatoCAD.ColoreCorrente, -1);
}

TEST_F(ControlliTest, TipoLineaNonToccaIlTestoSelezionato) {
    DueLineeEUnTesto();
    Seleziona({0, 2});
    const qint64 stile = StatoCAD.ListaEntita[2]->TipoLinea;
    Scegli(Finestra->ElencoTipoLinea, 3);
    EXPECT_EQ(StatoCAD.TipoLineaCorrente, 1);
    EXPECT_EQ(StatoCAD.ListaEntita[0]->TipoLinea, 1);
    EXPECT_EQ(StatoCAD.ListaEntita[2]->TipoLinea, stile);
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla.back()->Codice, -4);
    // The last item opens the line-type dialog; cancelled, the list stays where it was.
    bool aperto = false;
    QuandoAppareDialogo([](QWidget* d) { return qobject_cast<TFinTipoLinea*>(d) != nullptr; },
                        [&aperto](QWidget* d) {
                            aperto = true;
                            static_cast<TFinTipoLinea*>(d)->AnnullaButton->click();
                        });
    Scegli(Finestra->ElencoTipoLinea, Finestra->ElencoTipoLinea->count() - 1);
    EXPECT_TRUE(aperto);
    EXPECT_EQ(Finestra->ElencoTipoLinea->currentIndex(), 3);
}

TEST_F(ControlliTest, LayerSceltoSpostaLaSelezioneEUnAnnullaLaRiporta) {
    AggiungiLayer("MURI", Rosso, 2, StatoCAD.ListaLayer, 0);
    AggiornaElencoLayer();
    DueLineeEUnTesto();
    Seleziona({1, 2});
    Scegli(Finestra->ElencoLayer, 1);
    EXPECT_EQ(StatoCAD.LayerCorrente, 1);
    EXPECT_EQ(StatoCAD.ListaEntita[0]->Layer, 0);
    EXPECT_EQ(StatoCAD.ListaEntita[1]->Layer, 1);
    EXPECT_EQ(StatoCAD.ListaEntita[2]->Layer, 1);
    Menu("ModificaAnnulla");
    for (const auto& e : StatoCAD.ListaEntita)
        EXPECT_EQ(e->Layer, 0);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 3u);
}

TEST_F(ControlliTest, LayerCongelatoNonDiventaMaiCorrente) {
    AggiungiLayer("MURI", Rosso, 2, StatoCAD.ListaLayer, 1);
    AggiornaElencoLayer();
    Scegli(Finestra->ElencoLayer, 1);
    EXPECT_EQ(StatoCAD.LayerCorrente, 0);
    QApplication::processEvents();
    EXPECT_EQ(Finestra->ElencoLayer->currentIndex(), 0);
    Finestra->ElencoLayer->hidePopup();
    ClicElencoLayer(1, 100);
    EXPECT_EQ(StatoCAD.LayerCorrente, 0);
    Finestra->ElencoLayer->hidePopup();
}

// The freeze icon: a layer that is not current freezes, its entities leave the image at
// once; the current layer's icon does nothing. The list stays open.
TEST_F(ControlliTest, IconaDiCongelamentoDellElencoLayer) {
    AggiungiLayer("MURI", Rosso, 2, StatoCAD.ListaLayer, 0);
    AggiornaElencoLayer();
    DueLineeEUnTesto();
    StatoCAD.ListaEntita[0]->Layer = 1;
    RigeneraDisegno(true);
    ASSERT_NE(StatoCAD.ImmagineDisegno.pixelColor(Pixel(20, 10)), QColor(Qt::black));

    ClicElencoLayer(0, 8);
    EXPECT_EQ(StatoCAD.ListaLayer[0]->Congelato, 0);
    EXPECT_TRUE(Finestra->ElencoLayer->view()->isVisible());
    Finestra->ElencoLayer->hidePopup();

    ClicElencoLayer(1, 8);
    EXPECT_EQ(StatoCAD.ListaLayer[1]->Congelato, 1);
    EXPECT_EQ(StatoCAD.ListaEntita[0]->Nascosto, 1);
    EXPECT_EQ(StatoCAD.LayerCorrente, 0);
    EXPECT_EQ(Finestra->ElencoLayer->currentIndex(), 0);
    EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(Pixel(20, 10)), QColor(Qt::black));
    EXPECT_NE(StatoCAD.ImmagineDisegno.pixelColor(Pixel(20, 20)), QColor(Qt::black));
    Finestra->ElencoLayer->hidePopup();

    // The colour square opens the colour chooser on the layer's colour, with no by-layer or
    // by-block choice; the colour confirmed becomes the layer's, a cancel leaves it.
    StatoCAD.ListaLayer[1]->Congelato = 0;
    AggiornaStatoEntitaDaLayer();
    for (const bool conferma : {false, true}) {
        QString iniziale;
        bool conScelteSpeciali = true;
        QuandoAppareDialogo([](QWidget* d) { return qobject_cast<TFinColore*>(d) != nullptr; },
                            [&](QWidget* d) {
                                auto* dialogo = static_cast<TFinColore*>(d);
                                iniziale = dialogo->E_CodColore->text();
                                conScelteSpeciali = dialogo->Bt_DaLayer->isEnabled() ||
                                                    dialogo->Bt_DaBlocco->isEnabled();
                                dialogo->E_CodColore->setText("Blu");
                                (conferma ? dialogo->OkButton : dialogo->AnnullaButton)->click();
                            });
        ClicElencoLayer(1, 35);
        EXPECT_EQ(iniziale, "Rosso") << conferma;
        EXPECT_FALSE(conScelteSpeciali) << conferma;
        EXPECT_EQ(StatoCAD.ListaLayer[1]->Colore, conferma ? 0xFF0000 : Rosso) << conferma;
        Finestra->ElencoLayer->hidePopup();
    }
    EXPECT_EQ(StatoCAD.LayerCorrente, 0);
    // The line of that layer, drawn by layer, shows the new colour.
    EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(Pixel(20, 10)), QColor(0, 0, 255));
}

// Showing the selection's values in the combos never applies them: nothing is logged,
// nothing changes, and the combos come back when the selection ends.
TEST_F(ControlliTest, LaSelezioneMostrataNeiMenuNonApplicaNulla) {
    DueLineeEUnTesto();
    StatoCAD.ListaEntita[0]->Colore = Rosso;
    StatoCAD.ListaEntita[0]->TipoLinea = 2;
    RigeneraDisegno(true);
    const size_t operazioni = StatoCAD.ListaOperazioniAnnulla.size();
    Clic(20, 10);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 1);
    EXPECT_EQ(Finestra->ElencoColori->currentIndex(), 2);
    EXPECT_EQ(Finestra->ElencoTipoLinea->currentIndex(), 4);
    EXPECT_EQ(StatoCAD.ColoreCorrente, -1);
    EXPECT_EQ(StatoCAD.TipoLineaCorrente, -1);
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), operazioni);
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EXPECT_EQ(Finestra->ElencoColori->currentIndex(), 0);
    EXPECT_EQ(Finestra->ElencoTipoLinea->currentIndex(), 0);
    EXPECT_EQ(StatoCAD.ListaEntita[1]->Colore, -1);
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), operazioni);

    // A colour chosen while the selection shows becomes the one shown when it ends.
    Clic(20, 20);
    Scegli(Finestra->ElencoColori, 4);
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EXPECT_EQ(Finestra->ElencoColori->currentIndex(), 4);
    EXPECT_EQ(StatoCAD.ColoreCorrente, 0x00FF00);
}

// "Esporta" with "Bitmap": the drawing image as a BMP file that GDAL reads at its size; a
// name without extension takes the filter's. "Dwg" without a converter set says so and
// writes nothing.
TEST_F(ControlliTest, EsportaLImmagineDelDisegnoInBitmap) {
    DueLineeEUnTesto();
    RigeneraDisegno(true);
    const QString base = Casa.path() + "/uscita";
    QString suffisso;
    QuandoAppareDialogo([](QWidget* d) { return d->objectName() == "FinEsporta"; },
                        [&](QWidget* d) {
                            auto* dialogo = static_cast<QFileDialog*>(d);
                            suffisso = dialogo->defaultSuffix();
                            dialogo->selectNameFilter("Bitmap (*.bmp)");
                            Q_EMIT dialogo->filterSelected("Bitmap (*.bmp)");
                            ScegliFile(dialogo, base);
                        });
    Azione("FileEsporta")->trigger();
    EXPECT_EQ(suffisso, "dwg");
    ASSERT_TRUE(QFile::exists(base + ".bmp"));
    bool ok = false;
    const QString info = EseguiEsterno("gdalinfo", {base + ".bmp"}, &ok);
    ASSERT_TRUE(ok) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Size is %1, %2")
                                  .arg(StatoCAD.ImmagineDisegno.width())
                                  .arg(StatoCAD.ImmagineDisegno.height())))
        << info.toStdString();
    EXPECT_TRUE(info.contains("Driver: BMP")) << info.toStdString();
    QImage letta(base + ".bmp");
    EXPECT_EQ(letta.pixelColor(Pixel(20, 10)), StatoCAD.ImmagineDisegno.pixelColor(Pixel(20, 10)));

    QuandoAppareDialogo([](QWidget* d) { return d->objectName() == "FinEsporta"; },
                        [&](QWidget* d) {
                            auto* dialogo = static_cast<QFileDialog*>(d);
                            ScegliFile(dialogo, Casa.path() + "/disegno.dwg");
                        });
    QString testo;
    RispondiAlMessaggio(IDOK, &testo);
    Azione("FileEsporta")->trigger();
    EXPECT_EQ(testo, "Conversione DWG non disponibile: nessun convertitore impostato "
                     "(CAD.INI [DWG] Convertitore)");
    EXPECT_FALSE(QFile::exists(Casa.path() + "/disegno.dwg"));
}
