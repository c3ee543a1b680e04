// The survey menus of the main window: where they stand, what they hold, what each item does.
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "shell/CADCommandi.h"
#include "support/Ambiente.h"
#include "support/ApritoreFinto.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreDbf.h"
#include "support/StatoIntatto.h"
#include "survey/jobs/VELFunzioni.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The items of "&CURVE LIVELLO" that start the contour tools.
bool ContornoCostruito(const QString& nome) {
    // Names are matched exactly, case included, against the object names of the actions. The sweep
    // of unbuilt items further down skips a name found in either list; a name found in neither,
    // and in none of the sweep's own lists, is triggered there and must print the "Comando non
    // ancora disponibile" line. An item that gains a working command therefore has to be added to
    // one of these lists. Being static, both lists are built once, on the first call.
    static const QStringList costruiti = {
        "CurLivDisegnaCurveLivello", "DISEGNATAVOLACURVELIVELLO1",  "CurLivArrotondaTutte",
        "CurLivArrotondaSelez",      "CurLivAnnullaArrotondamento", "CurLivEleva",
        "CurLivAssegnaQuote"};
    // The slope hatching and its selection open their dialog or start their command.
    static const QStringList scarpate = {"CurLivDisegnaScarpate", "CurLivSelezionaScarpate"};
    return costruiti.contains(nome) || scarpate.contains(nome);
}

// The menus as the user must find them (tests/data/menu_rilievo.txt): the survey menus
// whole, and for each CAD menu the survey items it holds among its own.
struct MenuAttesi {
    // The lines keep their leading tabs and their '|' fields as read, because NomiVoci works out
    // the nesting from the tabs and the first test compares the lines whole.
    QStringList Rilievo;
    // A list of pairs and not a map, so that the sections stay in the order of the table.
    QList<std::pair<QString, QStringList>> MenuCAD;
};

// One pass splits the table in two: lines before the first '@' line go to Rilievo, and from there
// on each line goes to the section opened last. The '@' lines must therefore follow all the survey
// menus.
MenuAttesi LeggiMenuAttesi() {
    // The open is checked with EXPECT because a gtest ASSERT can stand only in a function that
    // returns void. If it fails, the result is empty, and the first test stops on its check that
    // Rilievo holds something.
    QFile file(FileDatiTest("menu_rilievo.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    MenuAttesi attesi;
    // The file is opened without the Text flag and cut at '\n' alone, so the table needs plain
    // line feeds: a carriage return would stay at the end of the line and match no menu line.
    for (const QString& riga : QString::fromUtf8(file.readAll()).split('\n')) {
        // The newline that ends the file gives one empty piece, dropped here with the blank lines.
        // A '#' marks a remark only in the first column.
        if (riga.isEmpty() || riga.startsWith('#'))
            continue;
        // The rest of the line after '@' is the menu title, '&' included, since MenuBarra compares
        // it with the action's text as it stands.
        if (riga.startsWith('@'))
            attesi.MenuCAD.append({riga.mid(1), {}});
        else if (attesi.MenuCAD.isEmpty())
            attesi.Rilievo.append(riga);
        else
            attesi.MenuCAD.last().second.append(riga);
    }
    return attesi;
}

// One line per item as the table writes it, separators left out, submenus walked.
void Descrivi(const QMenu* menu, int livello, QStringList& righe) {
    // The walk is depth first: a submenu gives its own line, then its items one tab deeper, before
    // the next item of the same level. NomiVoci relies on this order to tell a submenu from an
    // item.
    for (const QAction* azione : menu->actions()) {
        if (azione->isSeparator())
            continue;
        // A line is tabs, text, '|', object name, and a third field for a hidden item. At level 1
        // the grid item gives "\tINPUT A &GRIGLIA...|INPUTAGRIGLIARize"; an import of the previous
        // version, before its keyword is typed, ends in "|nascosta".
        righe.append(QString(livello, '\t') + azione->text() + '|' + azione->objectName() +
                     (azione->isVisible() ? "" : "|nascosta"));
        if (azione->menu())
            Descrivi(azione->menu(), livello + 1, righe);
    }
}

// The object names of the items (not the submenus) of table lines.
QStringList NomiVoci(const QStringList& righe) {
    QStringList nomi;
    for (int i = 0; i < righe.size(); ++i) {
        // Depth is the count of tabs in the whole line, not just at its start, so an item's text
        // must hold no tab of its own.
        const int livello = righe[i].count('\t');
        // A line followed by a deeper one is the heading of a submenu and is left out. With "A|a",
        // "\tB|b", "\tC|c" the depths are 0, 1, 1: the first line is skipped and the result is b,
        // c. The last line has nothing after it and counts as an item, which is why each section
        // must be passed on its own.
        if (i + 1 < righe.size() && righe[i + 1].count('\t') > livello)
            continue;
        // Field 1 is the object name; the "nascosta" mark, when present, is field 2 and is
        // ignored.
        nomi.append(righe[i].section('|', 1, 1));
    }
    return nomi;
}

class MenuRilievoTest : public TestComandiSulDisegno {
  protected:
    QMenu* MenuBarra(const QString& titolo) const {
        // The title is compared with its '&', so "&Edita" is found and "Edita" is not. A title
        // that is missing, or an action with no menu under it, gives nullptr, and the caller has
        // to check.
        for (const QAction* azione : Finestra->menuBar()->actions())
            if (azione->text() == titolo)
                return azione->menu();
        return nullptr;
    }

    // The text goes in as key presses followed by Return, the way a user gives it. QTest delivers
    // the keys before these calls return, so a test can look at the effect on the next line.
    void Digita(const QString& testo) {
        QTest::keyClicks(Finestra->Comando, testo);
        QTest::keyClick(Finestra->Comando, Qt::Key_Return);
    }
};

// Object names of items that start hidden and disabled, and that typing ENABLEOLDIMPORT brings
// out.
const char* const ImportazioniPrecedenti[] = {"LavoriInputNorbaKimora", "LavoriInputVelmar",
                                              "SezioniOpzAvImportaVelmar8",
                                              "GruppoSezOpzAvImpVelmar8"};

} // namespace

TEST_F(MenuRilievoTest, IMenuDelRilievoStannoTraEditaEUtilityComeNellaTabella) {
    const MenuAttesi attesi = LeggiMenuAttesi();
    ASSERT_FALSE(attesi.Rilievo.isEmpty());
    QStringList barra;
    for (const QAction* azione : Finestra->menuBar()->actions())
        barra.append(azione->text());
    // indexOf gives -1 for a missing title. The two assertions below rule that out for both menus,
    // since utility must be greater than an edita that is at least 0, and so the loop's bounds are
    // valid.
    const qsizetype edita = barra.indexOf("&Edita"), utility = barra.indexOf("&UTILITY");
    ASSERT_GE(edita, 0);
    ASSERT_GT(utility, edita);
    QStringList trovati;
    for (qsizetype i = edita + 1; i < utility; ++i) {
        // The same index serves both lists because barra was filled with one text for each action
        // of the menu bar, in order and with nothing skipped.
        const QAction* menu = Finestra->menuBar()->actions()[i];
        trovati.append(menu->text() + '|' + menu->objectName());
        // The title just added stands at depth 0, so its contents start at level 1, the
        // indentation the table uses.
        Descrivi(menu->menu(), 1, trovati);
    }
    // As text, so that a failure shows the lines that differ.
    EXPECT_EQ(trovati.join('\n').toStdString(), attesi.Rilievo.join('\n').toStdString());
    // One "INPUT A GRIGLIA...", the one that turns the grid into the job's points; the other
    // variant of the grid window answers the typed command.
    EXPECT_EQ(trovati.filter(QRegularExpression("^\\tINPUT A &GRIGLIA\\.\\.\\.\\|")),
              QStringList{"\tINPUT A &GRIGLIA...|INPUTAGRIGLIARize"});

    // The survey items of the CAD menus, in their order among the menu's own items.
    for (const auto& [titolo, voci] : attesi.MenuCAD) {
        const QMenu* menu = MenuBarra(titolo);
        ASSERT_NE(menu, nullptr) << titolo.toStdString();
        // The walk starts at level 1 here too, because the items under an '@' title are written
        // with one tab although the title is kept apart.
        QStringList presenti;
        Descrivi(menu, 1, presenti);
        // Starting from -1 makes the first search begin at index 0.
        qsizetype dopo = -1;
        for (const QString& voce : voci) {
            // Each search begins just after the previous find, so the survey items must appear in
            // the table's order, with any number of the menu's own items between them. If the last
            // find was at 5 and the next item stands only at 3, the search from 6 returns -1 and
            // the check fails.
            const qsizetype dove = presenti.indexOf(voce, dopo + 1);
            EXPECT_GT(dove, dopo) << titolo.toStdString() << ": " << voce.toStdString();
            // A missing item gives -1; taking the greater value keeps the last good position, so
            // one missing line gives one failure and the search does not start over from the top.
            dopo = std::max(dopo, dove);
        }
    }
}

TEST_F(MenuRilievoTest, LeImportazioniPrecedentiCompaionoConLaParolaChiave) {
    for (const char* nome : ImportazioniPrecedenti) {
        const QAction* voce = Finestra->findChild<QAction*>(nome);
        // Stops the test on a missing item, which lets the second loop use the pointers without
        // checking them again.
        ASSERT_NE(voce, nullptr) << nome;
        EXPECT_FALSE(voce->isVisible()) << nome;
        EXPECT_FALSE(voce->isEnabled()) << nome;
    }
    Digita("ENABLEOLDIMPORT");
    for (const char* nome : ImportazioniPrecedenti) {
        const QAction* voce = Finestra->findChild<QAction*>(nome);
        EXPECT_TRUE(voce->isVisible()) << nome;
        EXPECT_TRUE(voce->isEnabled()) << nome;
    }
    // The item, once shown, opens the points editor on the page of the previous version.
    QString titolo;
    // The handler has to be in place before Menu is called, because the title is checked as soon
    // as Menu returns. If the window does not appear, titolo stays empty and that check fails.
    QuandoAppareDialogo([](QWidget* w) { return w->objectName() == "FinEditaInputPunti"; },
                        [&titolo](QWidget* w) {
                            titolo = w->windowTitle();
                            static_cast<QDialog*>(w)->reject();
                        });
    // A job must be current: without one this item only shows the "Nessun lavoro corrente"
    // message, as the last test of the file checks.
    GlobaliLavoro.NomeLavoro = "ESEMPIO";
    Menu("LavoriInputVelmar");
    EXPECT_EQ(titolo, "Input da velMAR 8.x");
}

TEST_F(MenuRilievoTest, OgniVoceNonAncoraCostruitaLoDiceENonToccaNulla) {
    GlobaliLavoro.NomeLavoro = "ESEMPIO";
    // Makes sure there are job files to compare; with an empty set, the later comparisons would
    // prove nothing about them.
    ASSERT_FALSE(StatoIntatto::Leggi().FileLavori.isEmpty());
    AggiungiPunto(20, 30, 4, {});
    AggiungiCerchio(40, 40, 0, 10, {});
    // The mark on the entity and the counter are set by hand, and must agree: one entity marked, a
    // count of 1. With a selection in place, an item that wrongly cleared it would have something
    // to disturb.
    StatoCAD.ListaEntita.front()->MarcaSelezione = 1;
    StatoCAD.ContatoreSelezionati = 1;
    Digita("ENABLEOLDIMPORT");
    // Leaves 104 as the last command and gives a text for its repetition; after each unbuilt item
    // both must still be the same.
    EseguiComando(104);
    // The point and the circle were added for the test, so the flag is cleared before the
    // snapshot; an item that sets it then stands out.
    StatoCAD.DisegnoModificato = false;
    const QString ripeti = TestoRipetiComando();
    ASSERT_FALSE(ripeti.isEmpty());
    // Taken after all the preparation, since a change made later by the test itself would be
    // blamed on the first item. The same snapshot serves the whole loop, so damage done by one
    // item can show up again under the names after it: the first failure is the one to read.
    const StatoIntatto prima = StatoIntatto::Leggi();

    // The plan of points opens its dialog: its own tests drive it.
    const QStringList PianoPunti{"PianoQuotatoDisegnaPlanimetria", "DISEGNATAVOLAPLANIMETRIE1",
                                 "DISEGNATAVOLAPLANIMETRIE2", "TriangoliElabAutoDisegnaContDisc"};
    const MenuAttesi attesi = LeggiMenuAttesi();
    QStringList voci = NomiVoci(attesi.Rilievo);
    // Each section goes through NomiVoci separately, so that its last line is not taken for a
    // submenu because of the depth of the next section's first line.
    for (const auto& [titolo, righe] : attesi.MenuCAD)
        voci += NomiVoci(righe);
    for (const QString& nome : voci) {
        QAction* voce = Finestra->findChild<QAction*>(nome);
        ASSERT_NE(voce, nullptr) << nome.toStdString();
        // The exports, the re-indexing of points, the deletion of lines with equal ends, the job
        // dialog, the points editor, the colour scheme's dialog, the contour tools, the
        // triangulation, the TIN drawing, the deletion of lines or triangles, the volume
        // register, the section editor with its advanced operations, the section creators and
        // the plan of sections, the new points and the areas of a section and the section
        // printouts work; the erases of "&Edita" run through the registry with their code.
        static const QStringList costruite = {"PianoQuotOpzAvEsportaExcel",
                                              "InviaDXF1",
                                              "FileAggancioUltimoCAD",
                                              "GoogleMap",
                                              "RUOTAORIZZONTALE1",
                                              "RUOTAVERTICALE1",
                                              "CALIBRAZIONEMAPPACONNPUNTI1",
                                              "ZOOMPUNTO1",
                                              "ZOOMCONTDISC1",
                                              "ZOOMTRIANGOLO1",
                                              "LavoriListaCaposaldi",
                                              "LavoriListaStazioni",
                                              "CANCELLACONTDISCCONPUNTIUGUALI1",
                                              "ESPORTAFILEVCEPERVELMARCE1",
                                              "LavoriImpostaLavoro",
                                              "INPUTDAM630POSTPROCESSING1",
                                              "LavoriEditaInputManuale",
                                              "Gestionecolori1",
                                              "TriangoliElabAutoElaboraTriangoli",
                                              "TriangoliDisegnaTriangoli",
                                              "TriangoliEditaInputManuale",
                                              "TriangoliEditGrafico",
                                              "TriangoliElabAutoContDiscEditaInputManuale",
                                              "TriangoliElabAutoContDiscEditGrafico",
                                              "DISEGNATAVOLATRIANGOLI1",
                                              "CancellaContDisc",
                                              "CancellaTriangoli",
                                              "PianoQuotatoGeneraFileAscii",
                                              "PianoQuotatoIndicizzaRinumeraPunti",
                                              "PianoQuotOpzAvSommaPianiQ",
                                              "PianoQuotOpzAvDivisionePianiQ",
                                              "PianoQuotOpzAvAmplModifAzzQuote",
                                              "PianoQuotOpzAvSpostaStiraEstNord",
                                              "PianoQuotOpzAvCopiaPunti",
                                              "PianoQuotOpzAvCancellaPunti",
                                              "PianoQuotOpzAvCopiaAzzeraQuote",
                                              "PianoQuotOpzAvCompensaCL",
                                              "PianoQuotOpzAvCompensa",
                                              "VolumiCalcola",
                                              "VolumiRicercaPianoOrizzVar",
                                              "VolumiRicercaQuotaCompensoIncl",
                                              "VolumiCreaPianoOrizIncl",
                                              "VolumiCreaPianoOriz",
                                              "VolumiCreaPianoInclBaricentro",
                                              "VolumiCreaPianoInclPunto",
                                              "VolumiCreaPiano3Punti",
                                              "VolumiCreaPianoSferico",
                                              "VolumiCreaPianoConico",
                                              "VolumiOpzAvScomponiTri",
                                              "Fusionedeimodelli1",
                                              "VolumiOpzAvCancTriangSterro",
                                              "VolumiOpzAvCancTriangRiporto",
                                              "VolumiOpzAvRigenModelli",
                                              "VolumiCreaPiano2Falde",
                                              "VolumiCreaPiano4Falde",
                                              "VolumiCreaPianoRisagomatura",
                                              "DividiAreaMultiplo",
                                              "VolumiCrea2PianiIncl",
                                              "VolumiPianoPerimetro",
                                              "Ricomposizione",
                                              "SezioniEditaSingola",
                                              "SezioniOpzAvCancellaPun",
                                              "SezioniOpzAvAmplModQuote",
                                              "SezioniOpzAvSommaSez",
                                              "SezioniOpzAvImportaVelmar8",
                                              "Sezioni1NuoviPunti",
                                              "CALCOLANUOVIPUNTI1",
                                              "Sezioni1Area",
                                              "Sezioni2Area",
                                              "GruppoSezCalcolaArea",
                                              "GruppoSezCalcolaVolume",
                                              "COMPENSASEZIONE1",
                                              "ELIMINAPUNTICONUGUALEPENDENZA1",
                                              "GruppoSezStampeProgrammabile",
                                              "GruppoSezStampeFormato1",
                                              "GruppoSezStampeFormato2",
                                              "GruppoSezStampeLista",
                                              "IMPORTAPROFILOMULTIPLO1",
                                              "SezioniStampaDatiProgrammabile",
                                              "SezioniStampaDatiFormato1",
                                              "SezioniStampaDatiFormato2",
                                              "SezioniStampaListaOrdNome",
                                              "SezioniStampaListaOrdDimens",
                                              "SezioniStampaListaOrdData",
                                              "COPIASTRATO",
                                              "SezioniCreaDaPunti",
                                              "SezioniCreaDaGriglia",
                                              "SezioniCreaDaPoly3D",
                                              "SezioniCreaDaLineeSuEntita",
                                              "SezioniCreaDaTriangoli",
                                              "SezioniImportaDxf2D",
                                              "SezioniImportaDxf3D",
                                              "GruppoSezDisegnaPlanimetria",
                                              "GruppoSezEditManuale",
                                              "GruppoSezEsportaNuovoLavoro",
                                              "GruppoSezOpzAvDuplicaGruppo",
                                              "GruppoSezOpzAvCancellaGruppo",
                                              "GruppoSezOpzAvRovescia",
                                              "GruppoSezOpzAvCancellaPunti",
                                              "GruppoSezOpzAvAmplModQuote",
                                              "GruppoSezOpzAvSommaSezioni",
                                              "GruppoSezOpzAvImpVelmar8",
                                              "GruppoSezOpzAvRicercaQ",
                                              "GruppoSezOpzAvTagliaPunti",
                                              "GruppoSezOpzAvImpostaDist",
                                              "GRUPPOCOPIASTRATO",
                                              "SezioniOpzAvDuplicaSez",
                                              "SezioniOpzAvCancellaSez",
                                              "SezioniOpzAvRovesciaSez",
                                              "CreaSezioneProfiloDallArchivioDeiPunti1",
                                              "TriangoliDisegnaFacce",
                                              "DISEGNATAVOLAFACCE1",
                                              "TriangoliDisegnaModDigit",
                                              "DISEGNATAVOLAMODELLIDIGITALI1",
                                              "DISEGNATAVOLAGENERALE11",
                                              "DISEGNATAVOLAGENERALE21",
                                              "CAMBIALAYERCONTDISC1",
                                              "PROGETTASCARPATA1",
                                              "ImportaDTMCurveLiv",
                                              "IMPORTADTMDACURVE2",
                                              "COPIACONTORNITRASTRATI1",
                                              "Copiacontorno",
                                              "CreaContorno",
                                              "CopiaNuovoStrato",
                                              "INPUTAGRIGLIARize",
                                              "PROIETTAPOLILINEASUDTM1",
                                              "PROIETTAPUNTISUDTM1",
                                              "PROIETTAPUNTITRAMODELLI1",
                                              "DividiAreaNormale",
                                              "PUNTO1",
                                              "PUNTISUPOLILINEA2",
                                              "ScomponiModelli1",
                                              "PianoQuotatoStampaTutteQuote",
                                              "PianoQuotatoStampaSingolaQuota",
                                              "PianoQuotatoStampaArchivioPuntiCL",
                                              "TriangoliElabAutoStampaContDisc",
                                              "TriangoliStampaArchivio",
                                              "STAMPACOMPLETAARCHIVIOTRIANGOLI1",
                                              "VolumiPlanimSterriRiporti",
                                              "PLANIMETRIASTERRIERIPORTIPERCLASSI1",
                                              "PLANIMETRIAQUOTATADISTERRIERIPORTI1",
                                              "PLANIMETRIASTERRIERIPORTIPERSPESSORI1",
                                              "MOMENTODITRASPORTO1",
                                              "ZUZIVIRUDIVEDODIREDazu"};
        // The section drawings in 2D and 3D and the graphic editor open their windows: their
        // own tests drive them.
        static const QStringList disegniSezioni = {
            "Sezioni1DisegnaCont", "Sezioni1Disegna2D",  "Sezioni1Disegna3D",
            "Sezioni2DisegnaCont", "Sezioni2Disegna2D",  "Sezioni2Disegna3D",
            "SezioniEditGrafico",  "GruppoSezDisegna2D", "GruppoSezDisegna3D"};
        // Also checked after the pointer, so even the items skipped here must exist in the window.
        if (disegniSezioni.contains(nome))
            continue;
        // The point imports open the points editor, the coordinate-geometry problems start
        // their commands: their own tests drive them.
        if (costruite.contains(nome) || voce->data().isValid() || ContornoCostruito(nome) ||
            nome.startsWith("PianoQuotNP") || PianoPunti.contains(nome) ||
            nome.startsWith("LavoriInputAscii") || nome == "LEICACodici818283711" ||
            nome == "NUMXYZNOTALOCALI1" || nome == "LavoriInputNorbaKimora" ||
            nome.startsWith("LavoriInputDxf") || nome.startsWith("LavoriInputDXF") ||
            nome.startsWith("LavoriInputGrafica") || nome == "LavoriInputNorbaCatasto" ||
            nome == "LavoriInputVelmar" || nome == "LavoriInputExcel" || nome == "LavoriInputNbGps")
            continue;
        // The number of lines already on the command line; mid(righe) below then gives just what
        // this item printed. Exactly one line is accepted, so an item that stays silent or speaks
        // twice fails.
        const qsizetype righe = Righe().size();
        voce->trigger();
        EXPECT_EQ(Righe().mid(righe),
                  QStringList{"Comando non ancora disponibile: " + voce->text().remove('&')})
            << nome.toStdString();
        EXPECT_EQ(StatoCAD.UltimoComando, 104) << nome.toStdString();
        EXPECT_EQ(TestoRipetiComando(), ripeti) << nome.toStdString();
        // Zero means that no command was left waiting for input.
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 0) << nome.toStdString();
        ConfrontaStatoIntatto(prima, StatoIntatto::Leggi(), nome);
    }
}

TEST_F(MenuRilievoTest, LEsportazioneDalMenuCopiaLArchivioEDiceDellApertura) {
    ApritoreFinto apritore;
    // Set before the menu item runs, because the answer IDYES to its question leads on to the
    // opener; the test then expects the failed opening to be told as an error.
    apritore.ImpostaUscita(4);
    GlobaliLavoro.NomeLavoro = "ESEMPIO";
    const QString copia = StatoCAD.CartellaTesti + "ESEMPIO.dbf";
    QString domanda;
    // Registered before Menu, as the question is checked right after that call.
    RispondiAlMessaggio(IDYES, &domanda);
    Menu("PianoQuotOpzAvEsportaExcel");
    EXPECT_EQ(domanda, "Editare il file " + StatoCAD.CartellaTesti + "ESEMPIO.dbf?");
    QString testo, titolo;
    RispondiAlMessaggio(IDOK, &testo, &titolo);
    // The error comes some time after Menu has returned, so the event loop is kept running until
    // its text has arrived, for at most 60 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !testo.isEmpty(); }, 60000));
    EXPECT_EQ(titolo, "Errore");
    EXPECT_EQ(testo, "Operazione fallita!");
    // The log must hold two entries in this order: the folder of the copy, then the copy itself.
    EXPECT_EQ(apritore.AttendiRegistro(), (QStringList{QFileInfo(copia).absolutePath(), copia}));

    const QString punti = RisolviPercorso(GlobaliLavoro.CartellaLavori + "ESEMPIO.vew");
    const auto letto = LettoDaFuori({punti, copia});
    // Needed before the comparison below: value() gives an empty list for a file that is not in
    // the result, and two empty lists would be equal.
    ASSERT_GT(letto.value(punti).size(), 1);
    EXPECT_EQ(letto.value(copia), letto.value(punti));
    EXPECT_EQ(StatoCAD.UltimoComando, 0);
    EXPECT_FALSE(StatoCAD.DisegnoModificato);
}

TEST_F(MenuRilievoTest, LeLineeConPuntiUgualiSiTolgonoDopoLaDomanda) {
    GlobaliLavoro.NomeLavoro = "ESEMPIO";
    const QString linee = RisolviPercorso(GlobaliLavoro.CartellaLavori + "ESEMPIO.vec");
    const qsizetype prima = LettoDaFuori({linee}).value(linee).size();
    ASSERT_GT(prima, 1);
    {
        // The block ends the table's life, after an explicit Chiudi whose result is checked,
        // before the command and the outside reader go to the same file.
        Tabella t;
        ASSERT_TRUE(t.Apri(linee));
        // The two pairs are equal only when blanks at the ends and letter case are ignored, and
        // the command must remove both. Only the first needs std::pair spelled out: it fixes the
        // element type, and the second braces follow it.
        for (const auto& [pa, pb] : {std::pair{"B1", " b1"}, {"p4 ", "P4"}}) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "PA", pa);
            t.ScriviTesto(r, "PB", pb);
            t.ScriviTesto(r, "TPL", "D");
            t.ScriviTesto(r, "QUOTA", "QUOTA1");
        }
        ASSERT_TRUE(t.Chiudi());
    }
    // No comes first on purpose: the two added rows must survive it, so that Yes still has them to
    // remove. The size goes from prima + 2 back to prima.
    for (const int risposta : {IDNO, IDYES}) {
        QString domanda;
        RispondiAlMessaggio(risposta, &domanda);
        Menu("CANCELLACONTDISCCONPUNTIUGUALI1");
        // The question may come after Menu has returned, hence the wait.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !domanda.isEmpty(); }, 60000));
        EXPECT_EQ(domanda, "Eliminare i contorni/discontinuità con punti uguali?");
        const QStringList lette = LettoDaFuori({linee}).value(linee);
        EXPECT_EQ(lette.size(), risposta == IDYES ? prima : prima + 2);
        // The outside reader gives the fields without the blanks but with their case, so the row
        // written as "B1", " b1" is looked for as "B1|b1|". The anchor ties the match to the first
        // two fields.
        EXPECT_EQ(lette.filter(QRegularExpression("^(B1\\|b1|p4\\|P4)\\|")).size(),
                  risposta == IDYES ? 0 : 2);
    }
    EXPECT_EQ(StatoCAD.UltimoComando, 0);
}

namespace {

// Every modal window that comes up while it lives: a message box has its text kept and is
// answered with OK, any other window is named and closed.
class GuardiaFinestre {
  public:
    GuardiaFinestre() {
        Timer.setInterval(5);
        // A modal window runs its own event loop, in which this timer still fires; that is how a
        // window can be answered while the call that opened it is blocked. One window is handled
        // at each tick.
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w)
                return;
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                // The text is kept before the click, while the box is surely still there.
                Messaggi.append(box->text());
                if (auto* ok = box->findChild<QAbstractButton*>("Risposta1"))
                    ok->click();
                else
                    box->reject();
                return;
            }
            Altre.append(w->objectName());
            if (auto* dialogo = qobject_cast<QDialog*>(w))
                dialogo->reject();
            else
                w->close();
        });
        Timer.start();
    }
    // Declared before Timer, so destroyed after it: the timer's function cannot reach lists that
    // are already gone.
    QStringList Messaggi, Altre;

  private:
    QTimer Timer;
};

// The visible top-level windows by name.
QStringList FinestreVisibili() {
    QStringList nomi;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            nomi.append(w->objectName() + "@" + QString::number(quintptr(w)));
    // Qt promises no order for the top-level widgets; sorting makes two readings comparable as
    // text.
    nomi.sort();
    return nomi;
}

} // namespace

// With no current job, every survey item and survey registry entry that works on the job
// says so once and opens nothing; those that set up a job or work on the drawing alone are
// the ones left to run.
TEST_F(MenuRilievoTest, SenzaLavoroCorrenteOgniComandoDelLavoroLoDiceUnaVoltaENonApreNulla) {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    // "?" is the value that stands for no current job; each check below also wants it unchanged.
    GlobaliLavoro.NomeLavoro = "?";
    // Enables the imports of the previous version, which would otherwise fail the isEnabled
    // assertion in the loop.
    Digita("ENABLEOLDIMPORT");
    const QStringList senzaLavoro = {"LavoriImpostaLavoro",         "GoogleMap",
                                     "FileAggancioUltimoCAD",       "InviaDXF1",
                                     "CAMBIALAYERCONTDISC1",        "DividiAreaNormale",
                                     "RUOTAORIZZONTALE1",           "RUOTAVERTICALE1",
                                     "CALIBRAZIONEMAPPACONNPUNTI1", "Gestionecolori1",
                                     "CurLivArrotondaTutte",        "CurLivArrotondaSelez",
                                     "CurLivAnnullaArrotondamento", "CurLivEleva",
                                     "CurLivAssegnaQuote",          "CurLivDisegnaScarpate",
                                     "CurLivSelezionaScarpate",     "PROGETTASCARPATA1"};
    // Registry codes between 2000 and 2999 that are left out of the sweep, as the names above are
    // for the menu items.
    const QList<int> codiciSenzaLavoro = {2000, 2600, 2010, 2011, 2012, 2013, 2014,
                                          2301, 2302, 2303, 2304, 2305, 2306};
    const QString attesa = "Nessun lavoro corrente: aprire o creare un lavoro";
    const StatoIntatto prima = StatoIntatto::Leggi();
    const QStringList finestre = FinestreVisibili();
    const auto controlla = [&](const QString& nome, const std::function<void()>& avvia) {
        const qsizetype righe = Righe().size();
        // Must exist before avvia runs, because a modal window would hold the call until someone
        // answered it. It lives to the end of the lambda and so also covers the events processed
        // after the call.
        GuardiaFinestre guardia;
        avvia();
        // Lets windows and messages that were only queued come up before the checks.
        QApplication::processEvents();
        // Messages are joined with '|', so the same message shown twice gives a longer text and
        // fails, and none at all gives an empty one.
        EXPECT_EQ(guardia.Messaggi.join('|').toStdString(), attesa.toStdString())
            << nome.toStdString();
        EXPECT_EQ(guardia.Altre.join('|').toStdString(), "") << nome.toStdString();
        EXPECT_EQ(Righe().mid(righe).join('|').toStdString(), "") << nome.toStdString();
        EXPECT_EQ(FinestreVisibili().join('|').toStdString(), finestre.join('|').toStdString())
            << nome.toStdString();
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 0) << nome.toStdString();
        EXPECT_EQ(GlobaliLavoro.NomeLavoro, "?") << nome.toStdString();
        ConfrontaStatoIntatto(prima, StatoIntatto::Leggi(), nome);
    };

    const MenuAttesi attesi = LeggiMenuAttesi();
    QStringList voci = NomiVoci(attesi.Rilievo);
    for (const auto& [titolo, righe] : attesi.MenuCAD)
        voci += NomiVoci(righe);
    for (const QString& nome : voci) {
        if (senzaLavoro.contains(nome) || nome.startsWith("PianoQuotNP"))
            continue;
        QAction* voce = Finestra->findChild<QAction*>(nome);
        ASSERT_NE(voce, nullptr) << nome.toStdString();
        ASSERT_TRUE(voce->isEnabled()) << nome.toStdString();
        // The erases of "&Edita" run through the registry with their code: below.
        if (voce->data().isValid())
            continue;
        controlla(nome, [voce] { voce->trigger(); });
    }
    // The codes are gathered first and run afterwards, so no command runs while the registry is
    // being walked.
    QList<int> codici;
    for (const auto& voce : StatoCAD.ElencoComandi)
        if (voce->Codice >= 2000 && voce->Codice < 3000 &&
            !codiciSenzaLavoro.contains(voce->Codice))
            codici.append(voce->Codice);
    // Guards against an empty sweep: if the filter found nothing, the loop below would pass
    // without checking a command.
    ASSERT_TRUE(codici.contains(2614));
    for (const int codice : codici)
        controlla(QString::number(codice), [codice] { EseguiComando(codice); });
    // Puts back the job name saved at the start, since GlobaliLavoro outlives the test body.
    GlobaliLavoro.NomeLavoro = lavoro;
}
