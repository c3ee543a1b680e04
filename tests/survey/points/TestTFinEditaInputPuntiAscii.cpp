// The ASCII page of the points editor over the real main window, offscreen, with scripted
// answers: the seventeen menu items and command 2003, the file chosen with "Sfoglia...", the
// import into a new model and again into the same one, Ok and Annulla with their files, a
// failing import after a good one, the settings dialogs and the example file. Tables are read
// back with python3-dbfread.
#include "survey/points/TFinEditaInputPunti.h"

#include "foundation/CADGlobali.h"
#include "foundation/stringhe.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "shell/CADCommandi.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreDbf.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/ModelloPunti.h"
#include "survey/points/TFinImpostaLeica.h"
#include "survey/points/TFinInputAsciiImpostazioni.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

// Tests of the ASCII page, each on a newly made empty job, VUOTO. The usual path is FileAscii to
// write a source file, Apri to open the page for one format, and Importa to go through its
// controls as a user would. Results are then read in three places: the grid's model, the texts
// recorded by Ui, and the job file, whose records Punti turns into short strings. Answers to
// questions and Esc keys are queued in Ui beforehand, because a click uses them before it returns.
class PaginaAscii : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        ImpostaInterfaccia(&Ui);
        QString percorso = GlobaliLavoro.CartellaLavori + "VUOTO.VEW";
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        ImpostaLavoroCorrente("VUOTO");
        ASSERT_TRUE(QDir().mkpath(Rilievi()));
        // Emptied last, since some tests compare the whole list of messages and not just the final
        // one.
        Ui.Messaggi.clear();
    }
    void TearDown() override {
        // Must come before the base class's TearDown: the editor is a child of Finestra, and both
        // Qt and this pointer would delete it if the window went first.
        Editor.reset();
        TestConFinestra::TearDown();
    }

    QString Rilievi() const { return Cartella + "Rilievi/"; }
    QString Vew() const { return RisolviPercorso(GlobaliLavoro.CartellaLavori + "VUOTO.vew"); }

    // Takes raw bytes, so the line endings and the encoding are exactly those the test wrote.
    // Writing the same name again replaces the file; a test that needs a second source gives
    // another name.
    QString FileAscii(const QByteArray& contenuto, const QString& nome = "punti.txt") const {
        QFile file(Rilievi() + nome);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contenuto);
        return Rilievi() + nome;
    }

    // The editor's tag is 30 plus the code of the format: Apri(0) gives 30, the layout
    // Est,Nord,Quota,Nota, and Apri(2) gives 32, whose lines begin with the point's name.
    void Apri(int codice) {
        Editor = std::make_unique<TFinEditaInputPunti>(30 + codice, Finestra.get());
        ASSERT_TRUE(Editor->FormShow());
        Editor->show();
        QApplication::processEvents();
    }

    // "Sfoglia..." answered with the file, then the model and the page's choices, "Importa".
    void Importa(const QString& file, int strato, bool cancella = false) {
        // The order matters: the choice is queued before the click that asks for it, and the file
        // is chosen before "Importa", which is disabled when the page opens and would ignore a
        // click.
        Ui.FileScelti.enqueue(file);
        Editor->AsciiSfogliaButton->click();
        // Entry 0 is "< Nuovo >", which makes a model; 1 is the model the empty job already has,
        // QUOTA1, and 2 the first one added by an import.
        Editor->AsciiNomeStrato->setCurrentIndex(strato);
        // Button 0 keeps the data already in the model and button 1 clears it.
        Editor->GruppoAsciiMantieniDati->button(cancella ? 1 : 0)->setChecked(true);
        Editor->AsciiImportaButton->click();
    }

    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }

    // One string per record, in table order: name, Est, Nord, then the height and note columns of
    // the model asked for, such as QUOTA2 and NOTA2. The numbers appear as the reader returns
    // them, so a 1 in the source file comes back as "1.0".
    QStringList Punti(const QString& modello, const QString& nota) const {
        QStringList righe;
        for (const auto& r : RecordDaFuori(Vew()))
            righe.append(QStringList{r["NUM"], r["EST"], r["NORD"], r[modello], r[nota]}.join('|'));
        return righe;
    }

    InterfacciaScriptata Ui;
    std::unique_ptr<TFinEditaInputPunti> Editor;
};

} // namespace

TEST_F(PaginaAscii, OgniVoceDelMenuApreLaSuaPagina) {
    // Formato is the caption after its fixed prefix; the three flags say whether the settings
    // button is enabled and whether the box for points without a number and the example button are
    // visible. In this table a format has either settings or that box, never both.
    const struct {
        const char* Voce;
        const char* Formato;
        bool Impostazioni, SenzaNumero, Esempio;
    } casi[] = {
        {"LavoriInputAsciiEstNordQuotaNota", "Est,Nord,Quota,Nota", false, true, false},
        {"LavoriInputNorbaKimora", "Est,Nord,Quota,Nota", false, true, false},
        {"LavoriInputAsciiNordEstQuotaNota", "Nord,Est,Quota,Nota", false, true, false},
        {"LavoriInputAsciiNumEstNordQuotaNota", "Num,Est,Nord,Quota,Nota", false, true, false},
        {"LavoriInputAsciiNumNordEstQuotaNota", "Num,Nord,Est,Quota,Nota", false, true, false},
        {"LavoriInputAsciiEstNordQuotaXNumNota", "Est,Nord,Quota,X,Num,Nota", false, true, false},
        {"LavoriInputAsciiNordEstQuotaXNumNota", "Nord,Est,Quota,X,Num,Nota", false, true, false},
        {"LavoriInputAsciiXNumEstNordQuotaXNota", "X,Num,Est,Nord,Quota,X,Nota", false, true,
         false},
        {"LavoriInputAsciiXNumNordEstQuotaXNota", "X,Num,Nord,Est,Quota,X,Nota", false, true,
         false},
        {"LavoriInputAsciiGenericoNumEstNordQuotaNota", "Num Est Nord Quota Nota", true, false,
         false},
        {"LavoriInputAsciiGenericoNumNordEstQuotaNota", "Num Nord Est Quota Nota", true, false,
         false},
        {"LavoriInputAsciiWild", "Leica (Codici 81, 82, 83)", true, false, false},
        {"LEICACodici818283711", "Leica (Codici 81, 82, 83, 71)", true, false, false},
        {"LavoriInputAsciiGenericoGeotronics", "Geotronics-Geodimeter", true, false, false},
        {"LavoriInputAsciiGenericoProgColonne", "Programmabile (a colonne)", true, false, false},
        {"LavoriInputAsciiGenericoProgSeparatori", "Programmabile (a separatori)", true, false,
         false},
        {"LavoriInputAsciiNumXYZNota", "Num,X,Y,Z,Nota", false, true, true},
        {"NUMXYZNOTALOCALI1", "Num,X,Y,Z,Nota", false, true, true},
    };
    // One set of checks for both ways in, a menu item or a command. The parameter caso is auto
    // because the struct of the table has no name.
    const auto controlla = [&](const std::function<void()>& avvia, const auto& caso) {
        bool visto = false;
        // Set before avvia runs, since the editor is expected to open and be closed by this
        // handler within that call.
        QuandoAppareDialogo(
            [](QWidget* w) { return w->objectName() == "FinEditaInputPunti"; },
            [&](QWidget* w) {
                auto* e = static_cast<TFinEditaInputPunti*>(w);
                EXPECT_EQ(e->windowTitle(),
                          QString("Input da file ASCII - ") + QString::fromLatin1(caso.Formato));
                EXPECT_TRUE(e->PannelloInputAscii->isVisible());
                EXPECT_FALSE(e->PannelloInputManuale->isVisible());
                // No file has been chosen yet, so there is nothing to import.
                EXPECT_FALSE(e->AsciiImportaButton->isEnabled());
                EXPECT_FALSE(e->AsciiMantieniDati->isEnabled());
                EXPECT_EQ(e->AsciiImpostazioniButton->isEnabled(), caso.Impostazioni);
                EXPECT_EQ(e->AsciiPuntoSenzaNum->isVisible(), caso.SenzaNumero);
                EXPECT_EQ(e->EsempioBtn->isVisible(), caso.Esempio);
                EXPECT_EQ(e->GrigliaPunti->palette().color(QPalette::Base), QColor(255, 192, 192));
                // An empty job with a model: the model is proposed.
                EXPECT_EQ(e->AsciiNomeStrato->currentIndex(), 1);
                EXPECT_EQ(e->AsciiNomeStrato->itemText(0), "< Nuovo >");
                visto = true;
                e->AnnullaButton->click();
            });
        avvia();
        EXPECT_TRUE(visto) << caso.Voce;
    };
    for (const auto& caso : casi) {
        QAction* voce = Finestra->findChild<QAction*>(caso.Voce);
        ASSERT_NE(voce, nullptr) << caso.Voce;
        // The legacy item stands hidden and disabled until its keyword.
        voce->setEnabled(true);
        controlla([voce] { voce->trigger(); }, caso);
    }
    controlla([] { EseguiComando(2003); }, casi[0]);
}

TEST_F(PaginaAscii, UnPuntoInUnNuovoModelloPoiDiNuovoNelloStessoEOk) {
    // The line carries no name. With the box for points without a number ticked the point gets one
    // made for it, X1, as the record read back below shows.
    const QString file = FileAscii("100.5,200.25,10.1,A\r\n");
    const QByteArray sorgente = ContenutoFile(file);
    Apri(0);
    Editor->AsciiPuntoSenzaNum->setChecked(true);
    Importa(file, 0);
    EXPECT_EQ(Editor->GrigliaPunti->model()->rowCount(), 1);
    EXPECT_TRUE(Editor->AsciiMantieniDati->isEnabled());
    // "< Nuovo >" again first, the table has records now.
    EXPECT_EQ(Editor->AsciiNomeStrato->currentIndex(), 0);
    // "< Nuovo >", the job's own QUOTA1 and the QUOTA2 just made.
    EXPECT_EQ(Editor->AsciiNomeStrato->count(), 3);
    EXPECT_EQ(Editor->Pagine->count(), 3);
    // The same file into the model just made: No writes nothing, Yes finds the point.
    const QByteArray prima = ContenutoFile(Vew());
    // The target model now holds data, so the page warns before writing. The bytes of the job
    // prove that No leaves it untouched, not merely with the same number of points.
    Ui.Risposte.enqueue(IDNO);
    Importa(file, 2);
    EXPECT_EQ(Testi().last(), "ATTENZIONE: Lo strato indicato contiene dei dati che potrebbero "
                              "essere sovrascritti! Continuare?");
    EXPECT_EQ(ContenutoFile(Vew()), prima);
    Ui.Risposte.enqueue(IDYES);
    Importa(file, 2);
    // Still one row: the second import recognised the point instead of adding it again.
    EXPECT_EQ(Editor->GrigliaPunti->model()->rowCount(), 1);
    Editor->OkButton->click();
    EXPECT_EQ(Punti("QUOTA2", "NOTA2"), QStringList{"X1|100.5|200.25|10.1|A"});
    bool trovata = false;
    // Making a model also leaves a record in the job's information table, with the source file,
    // the layout and the day. The flag is needed because a missing record would otherwise skip the
    // checks unnoticed.
    for (const auto& info : RecordDaFuori(FileInfoLavoro()))
        if (info["CAMPO"] == "QUOTA2") {
            trovata = true;
            EXPECT_EQ(info["ORIGINE"], "A0");
            EXPECT_EQ(info["DESCR"], "Input dal file ascii " + file + " con EST,NORD,QUOTA,NOTA");
            EXPECT_EQ(info["DATA"], TestoData(QDate::currentDate()));
        }
    EXPECT_TRUE(trovata);
    EXPECT_EQ(ContenutoFile(file), sorgente);
    // No working copy of the job may remain in the temporary folder once the window has closed.
    EXPECT_TRUE(QDir(StatoCAD.CartellaTemporanea).entryList({"VUOTO*.ol*"}).isEmpty());
    // The folder and the tick are kept for the next time; both are read from the settings file,
    // not from the page.
    const FileIni ini(FileImpostazioniRilievo());
    EXPECT_EQ(ini.LeggiTesto("INPUTASCII", "DirAscii"), Rilievi());
    EXPECT_TRUE(ini.LeggiBooleano("INPUTASCII", "SalvaPunti", false));
}

TEST_F(PaginaAscii, UnImportCheFallisceLasciaQuelloRiuscitoPrimaEAnnullaTogliTutto) {
    const QByteArray vuota = ContenutoFile(Vew());
    Apri(2);
    Importa(FileAscii("P1,1,1,1,A\nP2,2,2,2,B\n"), 1);
    ASSERT_EQ(Editor->GrigliaPunti->model()->rowCount(), 2);
    const QByteArray dopoPrimo = ContenutoFile(Vew());
    // The new model cannot be made: the first import stays.
    FileIni(Cartella + "STRUCT.INF").ScriviTesto("PUNTI", "C5", "QUOTA1,N,999,3");
    // The definition just written asks for a height field 999 wide, while a dBASE field keeps its
    // width in one byte, 255 at most. The import also asks to clear the old data, so the checks
    // below show that a failure comes before anything is lost.
    Importa(FileAscii("P3,3,3,3,C\n", "altri.txt"), 0, true);
    EXPECT_EQ(ContenutoFile(Vew()), dopoPrimo);
    EXPECT_EQ(Editor->GrigliaPunti->model()->rowCount(), 2);
    Ui.Risposte.enqueue(IDYES); // discard the import
    Editor->AnnullaButton->click();
    EXPECT_EQ(ContenutoFile(Vew()), vuota);
    // The count covers only the import that succeeded: P3 never reached the job, so two points are
    // removed and not three.
    EXPECT_EQ(Ui.Righe.last(),
              "Importazione annullata: eliminati i 2 punti importati, il lavoro è com'era");
}

// Esc or Annulla once an import reached the job never throw it away unasked: the question
// names the points; Annulla (its default, and Esc) stays in the window, No keeps the import
// and closes as Ok does, Sì puts the job back. The message list says which, as the table is.
TEST_F(PaginaAscii, EscOAnnullaDopoUnImportazioneChiedono) {
    const QByteArray vuota = ContenutoFile(Vew());
    const QString domanda =
        "Attenzione: le importazioni hanno portato nel lavoro 3 punti. Annullarle e rimettere il "
        "lavoro com'era all'apertura della finestra?\n(Sì: i 3 punti importati sono eliminati; "
        "No: sono mantenuti e la finestra si chiude)";
    const auto esc = [&] {
        QKeyEvent tasto(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(Editor.get(), &tasto);
        QApplication::processEvents();
    };
    // Nothing imported: Esc closes at once.
    Apri(2);
    // With no import there is nothing to lose, so no question may appear; no answer is queued for
    // one.
    esc();
    EXPECT_FALSE(Editor->isVisible());
    EXPECT_TRUE(Ui.Messaggi.isEmpty());

    for (const int risposta : {IDCANCEL, IDNO, IDYES}) {
        SCOPED_TRACE(risposta);
        {
            // Puts the job back to its empty bytes for each answer. The inner block closes the
            // file before the editor reads it.
            QFile f(Vew());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(vuota);
        }
        Apri(2);
        Importa(FileAscii("P1,1,1,1,A\nP2,2,2,2,B\nP3,3,3,3,C\n"), 1);
        ASSERT_EQ(Ui.Righe.last(), "Righe lette: 3; punti importati: 3 (nuovi 3, aggiornati 0); "
                                   "righe rifiutate: 0");
        const QByteArray importata = ContenutoFile(Vew());
        // Leaves the question as the only message, so the comparison below also proves that it is
        // asked just once.
        Ui.Messaggi.clear();
        Ui.Risposte.enqueue(risposta);
        // The reverse of the test on the other pages: there Sì comes through Esc and No through
        // Annulla. Between the two tests both answers are tried from both ways out.
        if (risposta == IDYES)
            Editor->AnnullaButton->click();
        else
            esc();
        ASSERT_EQ(Testi(), QStringList{domanda});
        // Of the three buttons Sì, No and Annulla the third is the default, so pressing Enter by
        // mistake neither discards the points nor closes the window.
        EXPECT_EQ(Ui.Messaggi[0].Flag & MB_MASCHERA_PREDEFINITO, MB_DEFBUTTON3);
        // After staying, the table on disk and the grid must be as the import left them. A second
        // Esc answered No then closes the window, so this run ends in the same checks as IDNO.
        if (risposta == IDCANCEL) {
            EXPECT_TRUE(Editor->isVisible());
            EXPECT_EQ(ContenutoFile(Vew()), importata);
            EXPECT_EQ(Editor->GrigliaPunti->model()->rowCount(), 3);
            Ui.Risposte.enqueue(IDNO);
            esc();
        }
        EXPECT_FALSE(Editor->isVisible());
        if (risposta == IDYES) {
            EXPECT_EQ(Editor->result(), QDialog::Rejected);
            EXPECT_EQ(ContenutoFile(Vew()), vuota);
            EXPECT_EQ(Ui.Righe.last(), "Importazione annullata: eliminati i 3 punti importati, "
                                       "il lavoro è com'era");
        } else {
            EXPECT_EQ(Editor->result(), QDialog::Accepted);
            EXPECT_EQ(Punti("QUOTA1", "NOTA1"),
                      QStringList({"P1|1.0|1.0|1.0|A", "P2|2.0|2.0|2.0|B", "P3|3.0|3.0|3.0|C"}));
            EXPECT_EQ(Ui.Righe.last(), "Importazione mantenuta: 3 punti importati nel lavoro");
        }
        // Whether the import is kept or undone, the working copies must be gone.
        EXPECT_TRUE(QDir(StatoCAD.CartellaTemporanea).entryList({"VUOTO*.ol*"}).isEmpty());
        Editor.reset();
    }
}

// An Esc typed while the import's commit writes the job, too late to stop it, gets the
// editor's question about the import, as an Esc after it does: No keeps it and closes.
TEST_F(PaginaAscii, UnEscDuranteLaScritturaDellImportazioneChiede) {
    const QByteArray vuota = ContenutoFile(Vew());
    const QString file = FileAscii("P1,1,1,1,A\nP2,2,2,2,B\nP3,3,3,3,C\n");
    Apri(2);
    // A first run counts how often the import looks at the Esc key: each look takes one entry, all
    // "not pressed". If 990 entries were left, polls would be 10. The 1000 only has to be more
    // than the import uses.
    for (int k = 0; k < 1000; ++k)
        Ui.TastiEsc.enqueue(false);
    Importa(file, 1);
    const int polls = 1000 - int(Ui.TastiEsc.size());
    // Unused entries would come first in the second run and delay its Esc.
    Ui.TastiEsc.clear();
    Ui.Risposte.enqueue(IDYES); // discard it, for the run below
    Editor->AnnullaButton->click();
    // The second run must start from the same bytes, or its number of looks might differ from the
    // one measured.
    ASSERT_EQ(ContenutoFile(Vew()), vuota);
    Editor.reset();

    Apri(2);
    Ui.Messaggi.clear();
    // The loop starts at 1 and so queues one entry fewer than polls. With 10 looks, nine find no
    // key and the tenth, the last of the import, finds Esc. Measuring the number keeps the key on
    // the last look even if the reading changes how often it checks.
    for (int k = 1; k < polls; ++k)
        Ui.TastiEsc.enqueue(false);
    Ui.TastiEsc.enqueue(true);
    // Queued before Importa because the question comes up inside that call; when it returns, the
    // window is already closed.
    Ui.Risposte.enqueue(IDNO); // keep it
    Importa(file, 1);
    ASSERT_EQ(Testi(), QStringList{"Attenzione: le importazioni hanno portato nel lavoro 3 punti. "
                                   "Annullarle e rimettere il lavoro com'era all'apertura della "
                                   "finestra?\n(Sì: i 3 punti importati sono eliminati; No: sono "
                                   "mantenuti e la finestra si chiude)"});
    EXPECT_FALSE(Editor->isVisible());
    EXPECT_EQ(Editor->result(), QDialog::Accepted);
    EXPECT_EQ(Punti("QUOTA1", "NOTA1"),
              QStringList({"P1|1.0|1.0|1.0|A", "P2|2.0|2.0|2.0|B", "P3|3.0|3.0|3.0|C"}));
}

TEST_F(PaginaAscii, IRifiutiSonoElencatiNellaFinestraDiTesto) {
    Apri(2);
    // The first line has no note and is still accepted; the second has a letter for its Est
    // coordinate and is refused, so one row is left in the grid.
    Importa(FileAscii("P1,1,1,1\nP2,x,2,2\n"), 1);
    ASSERT_EQ(Ui.FinestreTesto.size(), 1);
    EXPECT_TRUE(Ui.FinestreTesto[0].Righe.contains("Riga 2: coordinata Est non valida: P2,x,2,2"));
    EXPECT_EQ(Editor->GrigliaPunti->model()->rowCount(), 1);
}

// "Importa" ends with the count in the message list and the grid on the new rows; the check
// names the file's lines; Esc during the reading, confirmed, leaves the job and the grid as
// they were.
TEST_F(PaginaAscii, ImportaDiceQuantiPuntiEdEscLasciaTuttoComEra) {
    Apri(2);
    Importa(FileAscii("P1,1,1,1\nP2,x,2,2\nP1,3,3,3\nP4,4,4,4\n"), 1);
    EXPECT_EQ(Ui.Righe.last(), "Righe lette: 4; punti importati: 3 (nuovi 3, aggiornati 0); "
                               "righe rifiutate: 1; nomi doppi: 1 (punti importati con il nome "
                               "ripetuto)");
    EXPECT_EQ(Editor->GrigliaPunti->model()->rowCount(), 3);
    ASSERT_EQ(Ui.FinestreTesto.size(), 1);
    const QStringList righe = Ui.FinestreTesto[0].Righe;
    EXPECT_TRUE(righe.contains("Riga 2: coordinata Est non valida: P2,x,2,2"));
    const qsizetype doppio = righe.indexOf("Punto con nome doppio alla linea 1 del file");
    ASSERT_GE(doppio, 0);
    EXPECT_EQ(righe.value(doppio + 1), "Punto con nome doppio alla linea 3 del file");

    const QByteArray prima = ContenutoFile(Vew());
    Ui.TastiEsc.append({false, true});
    Ui.Risposte.enqueue(IDYES); // stop
    Importa(FileAscii("Q1,11,11,1\nQ2,12,12,2\nQ3,13,13,3\n", "altri.txt"), 0);
    EXPECT_EQ(Ui.Righe.last(), "Importazione interrotta (tasto Esc) alla riga 2: 2 righe non "
                               "lette; punti non modificati");
    EXPECT_EQ(ContenutoFile(Vew()), prima);
    ASSERT_TRUE(Editor->GrigliaPunti->model());
    EXPECT_EQ(Editor->GrigliaPunti->model()->rowCount(), 3);
    EXPECT_EQ(Editor->AsciiNomeStrato->count(), 2); // "< Nuovo >" and QUOTA1: no model added
    // Ok after an interrupted import must not write any part of it: the file still has the bytes
    // of the first import.
    Editor->OkButton->click();
    EXPECT_EQ(ContenutoFile(Vew()), prima);
}

TEST_F(PaginaAscii, ImpostazioniEdEsempio) {
    Apri(17);
    bool visto = false;
    QuandoAppareDialogo([](QWidget* w) { return w->objectName() == "FinInputAsciiImpostazioni"; },
                        [&](QWidget* w) {
                            // The settings dialog receives the code of the format, 17, and not the
                            // editor's tag, 47.
                            EXPECT_EQ(static_cast<TFinInputAsciiImpostazioni*>(w)->Tag(), 17);
                            visto = true;
                            static_cast<TFinInputAsciiImpostazioni*>(w)->AnnullaButton->click();
                        });
    Editor->AsciiImpostazioniButton->click();
    EXPECT_TRUE(visto);
    Editor.reset();
    // The same button opens a different dialog for the Leica format: the choice depends on the
    // code.
    Apri(11);
    visto = false;
    QuandoAppareDialogo([](QWidget* w) { return w->objectName() == "FinImpostaLeica"; },
                        [&](QWidget* w) {
                            visto = true;
                            static_cast<TFinImpostaLeica*>(w)->AnnullaButton->click();
                        });
    Editor->AsciiImpostazioniButton->click();
    EXPECT_TRUE(visto);
    Editor.reset();
    // The example of the geocentric layouts: our own file, which imports as it stands.
    Apri(20);
    Editor->EsempioBtn->click();
    ASSERT_EQ(Ui.Editor.size(), 1);
    EXPECT_EQ(Ui.Editor[0].File, Cartella + "Drv/GPSXYZ.DAT");
    // The example is shown for reading only; the import below takes the same file from the same
    // place.
    EXPECT_FALSE(Ui.Editor[0].Editabile);
    Importa(Cartella + "Drv/GPSXYZ.DAT", 1);
    Editor->OkButton->click();
    const QStringList nomi = [&] {
        QStringList n;
        for (const auto& r : RecordDaFuori(Vew()))
            n.append(r["NUM"] + " " + r["NOTA1"]);
        return n;
    }();
    EXPECT_EQ(nomi, (QStringList{"1 BASE", "2 SPIGOLO", "3 CANCELLO", "4 POZZETTO", "5 ALBERO"}));
    // Refused lines and double names are listed in a text window, so the absence of one means that
    // all five lines went in without remarks.
    EXPECT_TRUE(Ui.FinestreTesto.isEmpty());
}
