// "Importa da NBgps e M630" offscreen on a job of its own: the grid and row editor against
// the job's settings file (read back by tests/data/leggi_ini.py), damaged row counts, station
// files, the models offered, and "Carica" with stand-in programs writing a canned solution
// (the points read back by python3-dbfread).
#include "survey/points/TFinImpElabGrafNav.h"

#include "gnss/NBBasiServer.h"
#include "gnss/NBGrafNavProgetto.h"
#include "gnss/NBPosizioniBase.h"
#include "gnss/TFElabGNData.h"
#include "gnss/TFinScelte.h"
#include "platform/FileIni.h"
#include "platform/SostituzioneFile.h"
#include "support/Dialoghi.h"
#include "support/Ezdxf.h"
#include "support/GpbSintetico.h"
#include "support/InterfacciaRapporto.h"
#include "support/RegistrazioniOEM.h"
#include "support/ServerFtp.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELConnServer.h"
#include "survey/points/PuntiGNSSLavoro.h"
#include "survey/points/TFinEditaInputPunti.h"
#include "survey/points/VELEditaInputPunti.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Fixture for the import form. A test prepares the job's .VEN file, recordings or small shell
// scripts, opens the form with Apri, drives its widgets and then reads the results from disk. The
// grid is kept in section IMPNBGPSLOG of the .VEN file, one MasterN and one RoverN key per data
// row, while the paths of the processing programs are in the program's own settings file. A cell
// is one string whose fields end with "§": code, file, position, station, antenna height, import
// choice.
class ImportaGpsTest : public TestConTabelleLavoro {
  protected:
    void TearDown() override {
        PulisciFileElaborazione(false);
        TestConTabelleLavoro::TearDown();
    }

    static QString Ven() { return File(".VEN"); }

    // The script turns the ini file into JSON, with one object per section. A missing section or
    // key gives an empty object or an empty string, not an error, so a test that needs to prove
    // absence asks with contains().
    static QJsonObject SezioneDaFuori(const QString& file, const char* sezione) {
        return QJsonDocument::fromJson(EseguiScriptDati("leggi_ini.py", {file}))
            .object()
            .value(sezione)
            .toObject();
    }

    // Returns void because ASSERT_TRUE can be used only in functions that do. The file is closed
    // when the local QFile goes out of scope, so the text is on disk as soon as the helper
    // returns.
    static void ScriviFile(const QString& percorso, const QByteArray& testo) {
        QFile file(percorso);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(testo);
    }

    // The form opened on the job; `azione` drives it before "Chiudi" unless it closed it.
    static void Apri(const std::function<void(TFinImpElabGrafNav&)>& azione) {
        // Registered before the form opens, because the call below returns after the form has
        // closed. The action is captured by copy. Leaving through "Chiudi" matters: it is the way
        // the grid and the current traverse get stored, and the tests read them back right after
        // Apri. A load that has finished may already have closed the form, hence the visibility
        // test.
        QuandoAperto<TFinImpElabGrafNav>([azione](TFinImpElabGrafNav& f) {
            azione(f);
            if (f.isVisible())
                f.Chiudi->click();
        });
        ApriImportaPostElaborazione();
    }

    // The points editor the load ends with, closed as it shows.
    static void ChiudiEditorPunti(bool* aperto) {
        // Must be called before the click on "Carica", since the points editor opens while that
        // click is still being handled. The type test lets other dialogs pass. A null `aperto` is
        // allowed for tests that do not care whether the editor appeared.
        QuandoAppareDialogo(
            [](QWidget* w) { return dynamic_cast<TFinEditaInputPunti*>(w) != nullptr; },
            [aperto](QWidget* w) {
                if (aperto)
                    *aperto = true;
                static_cast<QDialog*>(w)->reject();
            });
    }

    // The form copies a box into its grid cell when the box loses the focus. Sending the event
    // directly does this without a real focus change, and sendEvent delivers it before returning,
    // so the cell can be checked on the next line. The event may live on the stack because
    // sendEvent does not take ownership.
    static void Esci(QWidget* campo) {
        QFocusEvent uscita(QEvent::FocusOut);
        QApplication::sendEvent(campo, &uscita);
    }

    // Row 0 of the table holds the titles as ordinary items, and data rows start at 1. A grid with
    // one recording pair therefore has rowCount() 2, and the same count, titles included, is what
    // NRow stores.
    static QString Cella(const TFinImpElabGrafNav& f, int riga, int colonna) {
        return riga == 0 ? f.Registrazioni->item(0, colonna)->text() : f.TestoCella(riga, colonna);
    }

    QString ElaboratoreCanned();
    static void RigheNelLavoro(int rover);

    // A program of the processing replaced by a script.
    QString Script(const char* nome, const char* chiave, const QByteArray& corpo) {
        // Three steps are needed before the form can run the script: write it with its interpreter
        // line, add the owner's execute permission to those the file already has, and record its
        // path under the given key of "Programmi" in the settings file.
        const QString percorso = GlobaliLavoro.CartellaLavori + nome;
        ScriviFile(percorso, "#!/bin/sh\n" + corpo + "\n");
        QFile(percorso).setPermissions(QFile(percorso).permissions() | QFileDevice::ExeOwner);
        EXPECT_TRUE(FileIni(FileImpostazioniRilievo()).ScriviTesto("Programmi", chiave, percorso));
        return percorso;
    }
};

TEST_F(ImportaGpsTest, GrigliaVuotaEditorERigheSalvateNelLavoro) {
    Apri([](TFinImpElabGrafNav& f) {
        EXPECT_EQ(f.Pagine->currentWidget(), f.PaginaMultipla);
        // An empty job still offers one blank data row under the titles.
        ASSERT_EQ(f.Registrazioni->rowCount(), 2);
        EXPECT_EQ(Cella(f, 0, 0), "MASTER");
        EXPECT_EQ(Cella(f, 0, 1), "ROVER");
        EXPECT_FALSE(f.RiquadroRegistrazione->isVisible());
        f.Registrazioni->setCurrentCell(1, 0);
        ASSERT_TRUE(f.RiquadroRegistrazione->isVisible());
        const QStringList mostrati = {
            f.CodiceRegistrazione->currentText(), f.FileRegistrazione->currentText(),
            f.PosizioneRegistrazione->currentText(), f.NomeStazione->currentText(),
            f.AltezzaAntenna->currentText()};
        EXPECT_EQ(mostrati, (QStringList{"", "", "AUTO", "AUTO", "0.00"}));
        EXPECT_TRUE(f.NomeStazione->isVisible());
        Esci(f.NomeStazione);
        // Leaving any box writes the whole cell, so the defaults on show go into it: no code, no
        // file, AUTO twice, height 0.00 and choice 0. Such a cell is no longer an empty string,
        // yet Compilata() still has to report it as not filled in.
        EXPECT_EQ(Cella(f, 1, 0), "§§AUTO§AUTO§0.00§0§");
        EXPECT_FALSE(InfoRegistrazione::Leggi(Cella(f, 1, 0)).Compilata());
        // A rover cell: no station, no position; a listed position loses its name.
        f.Registrazioni->setCurrentCell(1, 1);
        EXPECT_FALSE(f.NomeStazione->isVisible());
        f.Registrazioni->setCurrentCell(1, 0);
        // The text has the form in which stored positions are listed, with the name in brackets.
        // Only the part before the brackets may reach the cell.
        f.PosizioneRegistrazione->setEditText("45 30 10.000,9 10 20.000,120.5 (Base Nord)");
        Esci(f.PosizioneRegistrazione);
        EXPECT_EQ(InfoRegistrazione::Leggi(Cella(f, 1, 0)).Posizione,
                  "45 30 10.000,9 10 20.000,120.5");
        // Rows: append two, delete the middle one; the header row deletes nothing.
        f.AppendiRiga->click();
        f.AppendiRiga->click();
        ASSERT_EQ(f.Registrazioni->rowCount(), 4);
        // Row 3 is marked so that the checks can tell which row went away: with row 2 deleted the
        // mark has to move up to row 2, and the insertion that follows must push it down to row 3
        // again.
        f.ImpostaCella(3, 1, "R3§/r3.LOG§AUTO§AUTO§1.5§0§");
        f.Registrazioni->setCurrentCell(2, 1);
        f.CancellaRiga->click();
        ASSERT_EQ(f.Registrazioni->rowCount(), 3);
        EXPECT_EQ(Cella(f, 2, 1), "R3§/r3.LOG§AUTO§AUTO§1.5§0§");
        f.InserisciRiga->click();
        ASSERT_EQ(f.Registrazioni->rowCount(), 4);
        EXPECT_EQ(Cella(f, 2, 1), "");
        EXPECT_EQ(Cella(f, 3, 1), "R3§/r3.LOG§AUTO§AUTO§1.5§0§");
    });
    const QJsonObject ven = SezioneDaFuori(Ven(), "IMPNBGPSLOG");
    // Four rows counting the titles, so the data keys run from 1 to 3 and the marked rover is
    // found under Rover3.
    EXPECT_EQ(ven.value("NRow").toString(), "4");
    EXPECT_EQ(ven.value("Master1").toString(), "§§45 30 10.000,9 10 20.000,120.5§AUTO§0.00§0§");
    EXPECT_EQ(ven.value("Rover3").toString(), "R3§/r3.LOG§AUTO§AUTO§1.5§0§");

    // Back at the next opening; deleting down to the only row empties it.
    Apri([](TFinImpElabGrafNav& f) {
        ASSERT_EQ(f.Registrazioni->rowCount(), 4);
        EXPECT_EQ(Cella(f, 3, 1), "R3§/r3.LOG§AUTO§AUTO§1.5§0§");
        // The row count goes 4, 3, 2 and stays at 2: the third click finds a single data row,
        // which is blanked and not removed, so the grid keeps a row to type in.
        for (int i = 0; i < 3; ++i) {
            f.Registrazioni->setCurrentCell(1, 0);
            f.CancellaRiga->click();
        }
        ASSERT_EQ(f.Registrazioni->rowCount(), 2);
        EXPECT_EQ(Cella(f, 1, 0), "");
        EXPECT_EQ(Cella(f, 1, 1), "");
    });
    EXPECT_EQ(SezioneDaFuori(Ven(), "IMPNBGPSLOG").value("NRow").toString(), "2");
}

// A path typed into "File registrazione GPS" fills the cell as "Sfoglia" does: the code from
// its name, the antenna height from its station file, on leaving the box or on Enter; a code
// the user typed stays while the path is left as it is.
TEST_F(ImportaGpsTest, PercorsoScrittoPresoComeDaSfoglia) {
    // Neither recording is created on disk. The code comes from the file name alone, and the
    // height from the .STA file with the same base name, which exists just for BASE7.
    const QString base = GlobaliLavoro.CartellaLavori + "BASE7.LOG";
    const QString rover = GlobaliLavoro.CartellaLavori + "ROV2.LOG";
    ScriviFile(GlobaliLavoro.CartellaLavori + "BASE7.STA", "Hi: 1.565 m\n");
    Apri([&](TFinImpElabGrafNav& f) {
        QLineEdit* campo = f.FileRegistrazione->lineEdit();
        f.Registrazioni->setCurrentCell(1, 0);
        // The box is cleared first because keyClicks adds to the text already there.
        campo->clear();
        QTest::keyClicks(campo, base);
        Esci(campo);
        InfoRegistrazione cella = InfoRegistrazione::Leggi(Cella(f, 1, 0));
        EXPECT_EQ(cella.File, base);
        EXPECT_EQ(cella.Codice, "BASE7");
        EXPECT_EQ(cella.AltezzaAntenna, "1.565");
        // The second exit from the file box finds the same path as before. If the code were
        // derived again at that point, MIO would turn back into BASE7.
        f.CodiceRegistrazione->setEditText("MIO");
        Esci(f.CodiceRegistrazione);
        Esci(campo);
        EXPECT_EQ(InfoRegistrazione::Leggi(Cella(f, 1, 0)).Codice, "MIO");

        f.Registrazioni->setCurrentCell(1, 1);
        campo->clear();
        QTest::keyClicks(campo, rover);
        // Enter must take the path in the same way as leaving the box does, and the form has to
        // stay open: in a dialog the key could also press a default button.
        QTest::keyClick(campo, Qt::Key_Return);
        cella = InfoRegistrazione::Leggi(Cella(f, 1, 1));
        EXPECT_EQ(cella.File, rover);
        EXPECT_EQ(cella.Codice, "ROV2");
        EXPECT_TRUE(f.isVisible());
    });
}

TEST_F(ImportaGpsTest, RigheDelLavoroEntroLeCelleSalvate) {
    // The rows read are NRow minus one for the titles, limited by the rover cells actually saved,
    // and at least one. So "3" with five cells gives 2 rows, "1000000000" with three cells gives
    // 3, and "0", "-7", plain text or a missing key give 1. A damaged count can then neither ask
    // for a huge grid nor leave it without rows.
    const struct {
        const char* NRow;
        int Celle;
        std::size_t Righe;
    } casi[] = {{"abc", 0, 1}, {"0", 2, 1}, {"1000000000", 3, 3},
                {"-7", 1, 1},  {"3", 5, 2}, {nullptr, 0, 1}};
    for (const auto& caso : casi) {
        // The file is removed for each case, or the rover keys of an earlier case with more cells
        // would still be counted.
        QFile::remove(Ven());
        FileIni ven(Ven());
        if (caso.NRow) {
            ASSERT_TRUE(ven.ScriviTesto("IMPNBGPSLOG", "NRow", caso.NRow));
        }
        for (int n = 1; n <= caso.Celle; ++n)
            ASSERT_TRUE(ven.ScriviTesto("IMPNBGPSLOG", QStringLiteral("Rover%1").arg(n),
                                        QStringLiteral("R%1§").arg(n)));
        const GrigliaRegistrazioni griglia = LeggiGrigliaLavoro();
        ASSERT_EQ(griglia.size(), caso.Righe) << caso.NRow;
        // Even with an unusable count, the first row is read when it was saved: "0" with two cells
        // still yields R1.
        EXPECT_EQ(griglia.front().Rover, caso.Celle ? "R1§" : "") << caso.NRow;
    }
}

TEST_F(ImportaGpsTest, AltezzaAntennaDalFileStazioneECelleCorte) {
    const QString registrazione = GlobaliLavoro.CartellaLavori + "ROV.LOG";
    // The first "Hi:" line with a value decides. A blank one is passed over, so the third case
    // reaches 1.7. A zero ends the search with no height, and the 2.0 after it is not used. Text
    // that is no number and a missing station file also give an empty result.
    const struct {
        const char* Stazione;
        const char* Altezza;
    } casi[] = {{"ID: P1\nHi: 1.565 m\n", "1.565"},
                {"Hi: 0\nHi: 2.0\n", ""},
                {"Hi:   \nHi: 1.7\n", "1.7"},
                {"Hi: x\n", ""},
                {nullptr, ""}};
    for (const auto& caso : casi) {
        QFile::remove(GlobaliLavoro.CartellaLavori + "ROV.STA");
        if (caso.Stazione)
            ScriviFile(GlobaliLavoro.CartellaLavori + "ROV.STA", caso.Stazione);
        EXPECT_EQ(AltezzaAntennaStazione(registrazione), caso.Altezza) << caso.Stazione;
    }
    // A cell that stops early leaves its missing fields empty, whereas an entirely empty cell is
    // read with the defaults, such as the position AUTO. Code that reads cells has to expect both.
    const InfoRegistrazione corta = InfoRegistrazione::Leggi("B1§/b.LOG§");
    EXPECT_EQ(corta.File, "/b.LOG");
    EXPECT_TRUE(corta.Posizione.isEmpty() && corta.Scelta.isEmpty());
    EXPECT_EQ(InfoRegistrazione::Leggi("").Posizione, "AUTO");
}

TEST_F(ImportaGpsTest, ModelliOffertiSecondoIPunti) {
    IscriviLavoroInArchivio();
    Modelli(2);
    // The order of the two passes matters, because the point added in the second one stays in the
    // job.
    for (const bool conPunti : {false, true}) {
        if (conPunti)
            Punti({{"A", 1, 1, {5}}});
        Apri([conPunti](TFinImpElabGrafNav& f) {
            ASSERT_GE(f.NomeModello->count(), 3);
            EXPECT_EQ(f.NomeModello->itemText(0), VoceNuovoModello());
            // Entry 0 creates a new model and the job's own models follow it. Without points the
            // first existing model is proposed, since it has nothing to lose; with points the
            // proposal is a new model, and the choice between keeping and deleting the data
            // becomes available.
            EXPECT_EQ(f.NomeModello->currentIndex(), conPunti ? 0 : 1);
            EXPECT_EQ(f.RiquadroDatiEsistenti->isEnabled(), conPunti);
            EXPECT_EQ(f.MantieniDati->checkedId(), 0);
        });
    }
}

TEST_F(ImportaGpsTest, RigheDaElaborareTengonoIValoriDellaRigaSopra) {
    // One byte is enough, as this step looks for the files and does not read them as recordings.
    for (const char* nome : {"BS.OBS", "R1.OBS", "R2.OBS"})
        ScriviFile(GlobaliLavoro.CartellaLavori + nome, "x");
    const QString cartella = GlobaliLavoro.CartellaLavori;
    // Four rows for four rules: a complete pair, a rover that relies on the base above, a blank
    // row, and a rover whose file does not exist.
    const GrigliaRegistrazioni griglia = {
        {"BS§" + cartella + "BS.OBS§#0.5#-0.2#0.1§BASE1§1.565§0§",
         "R1§" + cartella + "R1.OBS§§P§1.2§2§"},
        {"", "R2§" + cartella + "R2.OBS§§§1.3§x§"},
        {"", ""},
        {"", "R9§" + cartella + "manca.OBS§§§§§"},
    };
    const std::vector<RigaDaElaborare> righe = RigheDaElaborare(griglia);
    // Rows that cannot be processed stay in the result with their error text, so the index in the
    // vector still matches the row of the grid.
    ASSERT_EQ(righe.size(), 4u);
    // A position written as three numbers after "#" is a shift of the base and not a place: 0.5,
    // -0.2 and 0.1 go to Dx, Dy and Dz, and the position itself is reported as AUTO.
    EXPECT_TRUE(righe[0].SpostaMaster);
    EXPECT_EQ(righe[0].PosizioneBase, "AUTO");
    EXPECT_DOUBLE_EQ(righe[0].Dx, 0.5);
    EXPECT_DOUBLE_EQ(righe[0].Dy, -0.2);
    EXPECT_DOUBLE_EQ(righe[0].Dz, 0.1);
    EXPECT_EQ(righe[0].Scelta, 2);
    // An empty base cell takes the file, station name and antenna height from the row above. The
    // shift is not carried over with them.
    EXPECT_EQ(righe[1].Base, cartella + "BS.OBS");
    EXPECT_EQ(righe[1].NomeBase, "BASE1");
    EXPECT_EQ(righe[1].AltezzaBase, "1.565");
    EXPECT_EQ(righe[1].PosizioneBase, "AUTO");
    EXPECT_FALSE(righe[1].SpostaMaster);
    EXPECT_EQ(righe[1].Rover, cartella + "R2.OBS");
    // The import choice "x" is not a number and counts as 0. The rover's station belongs to its
    // own row, so the P of row 1 must not show up here.
    EXPECT_EQ(righe[1].Scelta, 0);
    EXPECT_TRUE(righe[1].NomeRover.isEmpty());
    EXPECT_TRUE(righe[1].Errore.isEmpty());
    // Messages number the rows from 1, so index 2 is row 3. Having a base above does not save a
    // row that lacks a rover.
    EXPECT_EQ(righe[2].Errore,
              "Impossibile elaborare la riga numero 3\nDati non inseriti corretamente");
    EXPECT_EQ(righe[3].Errore,
              "Impossibile elaborare la riga numero 4\nFile della rover non trovato");
}

} // namespace

namespace {

// Three epochs as the post-processor writes them (geocentric, -e) near Milan.
constexpr const char* SoluzioneCanned =
    "% program   : rnx2rtkp\n"
    "2449 129600.000   4420154.4565    714251.1920   4527263.9777   1   7   0.0184   0.0062   "
    "0.0167   0.0016  -0.0010   0.0161   0.00  999.9\n"
    "2449 129601.000   4420154.4563    714251.1920   4527263.9775   1   7   0.0184   0.0062   "
    "0.0167   0.0016  -0.0010   0.0161   0.00  999.9\n"
    "2449 129602.000   4420155.4561    714252.1918   4527263.9770   1   7   0.0084   0.0052   "
    "0.0107   0.0006  -0.0003   0.0041   0.00  999.9\n";

} // namespace

// The processor replaced by a script that writes SoluzioneCanned and logs its arguments (the
// log's path returned); the base BS and the rovers R1 (station Q1) and R2 (Q2) in the job's
// folder.
QString ImportaGpsTest::ElaboratoreCanned() {
    // The form starts the processor as a separate program, so the replacement is a shell script.
    // It adds its arguments as one line to argomenti.txt, then walks through them, remembers the
    // one after "-o" and copies the canned solution there. One line per run lets a test count the
    // runs and see which files went into them.
    const QString cartella = GlobaliLavoro.CartellaLavori;
    ScriviFile(cartella + "canned.pos", SoluzioneCanned);
    const QString argomenti = cartella + "argomenti.txt";
    Script("elabora.sh", "ElaboratoreGNSS",
           "echo \"$@\" >> '" + argomenti.toUtf8() +
               "'\nwhile [ $# -gt 0 ]; do [ \"$1\" = -o ] && out=\"$2\"; shift; "
               "done\ncp '" +
               (cartella + "canned.pos").toUtf8() + "' \"$out\"");
    // A converter that fails makes it plain that these tests do not depend on any conversion.
    Script("converti.sh", "ConvertitoreGNSS", "exit 1");
    for (const char* nome : {"BS.OBS", "R1.OBS", "R2.OBS"})
        ScriviFile(cartella + nome, "x");
    // The station files give the points their names, Q1 and Q2. Their times, 129601 and 129602,
    // match the second and third epochs of SoluzioneCanned, and the third lies about one metre
    // from the second in X and in Y.
    ScriviFile(cartella + "R1.STA", "STA {\nID: Q1\nGTIM: 129601\nHI: 1.5\n}\n");
    ScriviFile(cartella + "R2.STA", "STA {\nID: Q2\nGTIM: 129602\nHI: 1.5\n}\n");
    return argomenti;
}

// The job's grid: base BS on row 1, the rovers R1 ... R`rover` one a row.
void ImportaGpsTest::RigheNelLavoro(int rover) {
    const QString cartella = GlobaliLavoro.CartellaLavori;
    FileIni ven(Ven());
    // One more than the rovers, because NRow counts the title row too.
    ASSERT_TRUE(ven.ScriviIntero("IMPNBGPSLOG", "NRow", rover + 1));
    for (int r = 1; r <= rover; ++r) {
        const QString numero = QString::number(r);
        // The base is written on row 1 alone. Later rows get an empty Master key and so must take
        // their base from the row above when they are processed. The position is given here as
        // three numbers separated by semicolons.
        ASSERT_TRUE(ven.ScriviTesto(
            "IMPNBGPSLOG", "Master" + numero,
            r > 1 ? QString()
                  : "BS§" + cartella +
                        "BS.OBS§4420979.3984;713667.0750;4526555.1525§BASE1§1.565§0§"));
        ASSERT_TRUE(ven.ScriviTesto("IMPNBGPSLOG", "Rover" + numero,
                                    "R" + numero + "§" + cartella + "R" + numero + ".OBS§§§0§0§"));
    }
}

TEST_F(ImportaGpsTest, CaricaOgniRigaNelNuovoModelloERapporto) {
    IscriviLavoroInArchivio(); // one model, QUOTA1: the new one is QUOTA2
    Punti({{"A", 1, 1, {5}}});
    const QString cartella = GlobaliLavoro.CartellaLavori;
    const QString argomenti = ElaboratoreCanned();
    RigheNelLavoro(2);

    bool editor = false;
    Apri([&](TFinImpElabGrafNav& f) {
        // Entry 0 asks for a new model. The editor's handler is installed next, before "Carica",
        // because the load ends by opening that editor.
        f.NomeModello->setCurrentIndex(0);
        ChiudiEditorPunti(&editor);
        f.Carica->click();
    });
    EXPECT_TRUE(editor);

    // Both rows ran against row 1's base.
    QFile letti(argomenti);
    ASSERT_TRUE(letti.open(QIODevice::ReadOnly));
    const QStringList righe = QString::fromUtf8(letti.readAll()).trimmed().split('\n');
    ASSERT_EQ(righe.size(), 6) << righe.join("\n").toStdString(); // three masks per row
    for (const QString& riga : righe)
        EXPECT_TRUE(riga.contains(cartella + "BS.OBS")) << riga.toStdString();
    EXPECT_TRUE(righe[0].contains("R1.OBS"));
    EXPECT_TRUE(righe[3].contains("R2.OBS"));

    const auto punti = RecordDaFuori(File(".vew"));
    QStringList nomi;
    for (const auto& p : punti) {
        nomi << p["NUM"];
        // Point A was in the job before the load, so the check for a height in the new model is
        // made on the loaded points alone.
        if (p["NUM"] != "A") {
            EXPECT_NE(p["QUOTA2"].toDouble(), QuotaSconosciuta) << p["NUM"].toStdString();
        }
    }
    EXPECT_TRUE(nomi.contains("Q1") && nomi.contains("Q2")) << nomi.join(",").toStdString();

    QFile dpp(File(".DPP"));
    ASSERT_TRUE(dpp.open(QIODevice::ReadOnly));
    // The report is in the local 8-bit encoding with CR LF line ends. Splitting on both characters
    // keeps stray carriage returns out of the comparisons.
    const QStringList rapporto = QString::fromLocal8Bit(dpp.readAll()).split("\r\n");
    EXPECT_EQ(rapporto.value(0), "RISULTATI ELABORAZIONE POST-PROCESSING LAVORO CAVA");
    EXPECT_TRUE(rapporto.contains("  Rilievi da elaborare: 2"));
    EXPECT_TRUE(rapporto.contains("  ELABORAZIONE 2"));
    EXPECT_TRUE(rapporto.contains("    File della master: " + cartella + "BS.OBS"));
    ASSERT_FALSE(Ui.Editor.isEmpty());
    EXPECT_EQ(Ui.Editor.back().File, File(".DPP"));
    // The user gets the report as the last document opened, for reading and not for editing.
    EXPECT_FALSE(Ui.Editor.back().Editabile);
}

// "Cancella i dati esistenti" into a model of the job: the base and the rovers' stations
// replace the job's points and triangles, their heights in that model, and no model is added.
TEST_F(ImportaGpsTest, CancellaIDatiEsistentiNelModelloScelto) {
    IscriviLavoroInArchivio();
    Modelli(2);
    Punti({{"A", 1, 1, {5, 6}}, {"B", 2, 1, {5, 6}}, {"C", 1, 2, {5, 6}}});
    Triangoli({{"A", "B", "C"}});
    ElaboratoreCanned();
    RigheNelLavoro(2);

    Apri([](TFinImpElabGrafNav& f) {
        ASSERT_TRUE(f.RiquadroDatiEsistenti->isEnabled());
        // Entry 0 is the new model, so index 2 means the second model of the job, whose heights
        // are in QUOTA2.
        f.NomeModello->setCurrentIndex(2);
        // Button 0 is the choice the form starts with; button 1 deletes the existing points before
        // the load.
        f.MantieniDati->button(1)->click();
        ChiudiEditorPunti(nullptr);
        f.Carica->click();
    });

    const auto punti = RecordDaFuori(File(".vew"));
    QStringList nomi;
    for (const auto& p : punti) {
        nomi << p["NUM"];
        // A loaded point has a height in the chosen model and the unknown value in the other. Had
        // the old points survived, their 5 and 6 would show up here.
        EXPECT_EQ(p["QUOTA1"].toDouble(), QuotaSconosciuta) << p["NUM"].toStdString();
        EXPECT_NE(p["QUOTA2"].toDouble(), QuotaSconosciuta) << p["NUM"].toStdString();
    }
    nomi.sort();
    // BASE1 is the station name in the base cell of the grid, so the base becomes a point next to
    // the two rover stations, and A, B and C are gone.
    EXPECT_EQ(nomi, QStringList({"BASE1", "Q1", "Q2"}));
    // The triangle joined three deleted points, so it has to go together with them.
    EXPECT_TRUE(RecordDaFuori(File(".vet")).empty());
    Tabella tabella;
    ASSERT_TRUE(tabella.Apri(File(".vew")));
    EXPECT_EQ(ContaModelliTabella(tabella), 2);
    ASSERT_TRUE(tabella.Chiudi());
}

TEST_F(ImportaGpsTest, RigaVuotaRapportoSoloTestataENuovoModelloTolto) {
    IscriviLavoroInArchivio();
    Modelli(2);
    // Both programs exist and succeed without writing anything. That gets the load past its check
    // for missing modules, so it reaches the blank row of the grid.
    Script("elabora.sh", "ElaboratoreGNSS", "exit 0");
    Script("converti.sh", "ConvertitoreGNSS", "exit 0");
    {
        // The two column options are switched on beforehand; otherwise the zeros expected at the
        // end of the test could have been there from the start and would prove nothing.
        OpzioniEditaInputPunti colonne = LeggiOpzioniEditaInputPunti();
        colonne.NascDesc = colonne.NascNote = true;
        ScriviOpzioniEditaInputPunti(colonne);
    }
    const auto prima = RecordDaFuori(File(".vew"));
    Apri([](TFinImpElabGrafNav& f) {
        f.NomeModello->setCurrentIndex(0);
        ChiudiEditorPunti(nullptr);
        f.Carica->click();
    });
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    // The order of the messages is part of the check: the refused row comes first, and the last
    // one names the model that was withdrawn.
    EXPECT_EQ(Ui.Messaggi[0].Testo,
              "Impossibile elaborare la riga numero 1\nDati non inseriti corretamente");
    // The new model got no point: it is gone again, and the user is told.
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    // The load adds its model, QUOTA3, before it knows whether any point will come. With no point
    // loaded the model is removed again, and the count returns to two.
    EXPECT_EQ(ContaModelliTabella(punti), 2);
    ASSERT_TRUE(punti.Chiudi());
    EXPECT_TRUE(Ui.Messaggi.back().Testo.contains("QUOTA3"))
        << Ui.Messaggi.back().Testo.toStdString();

    QFile dpp(File(".DPP"));
    ASSERT_TRUE(dpp.open(QIODevice::ReadOnly));
    const QStringList rapporto = QString::fromLocal8Bit(dpp.readAll()).split("\r\n");
    ASSERT_EQ(rapporto.size(), 10); // seven header lines, "", the row, the last CR LF
    EXPECT_EQ(rapporto[1], QString(80, '-'));
    EXPECT_EQ(rapporto[4], "  Rilievi da elaborare: 1");
    EXPECT_EQ(rapporto[7], "");
    EXPECT_EQ(rapporto[8], "  ELABORAZIONE 1");
    EXPECT_EQ(SezioneDaFuori(Ven(), "TMP").value("TmpAfterEdit").toString(), "1");
    const QJsonObject zov = SezioneDaFuori(FileImpostazioniRilievo(), "EDITAINPUTMANUALE");
    EXPECT_EQ(zov.value("NascDesc").toString(), "0");
    EXPECT_EQ(zov.value("NascNote").toString(), "0");
}

TEST_F(ImportaGpsTest, ModuliMancantiNonToccanoIlLavoro) {
    // Modules missing: nothing changes in the job, not even a new model.
    FileIni(FileImpostazioniRilievo())
        .ScriviTesto("Programmi", "ElaboratoreGNSS", GlobaliLavoro.CartellaLavori + "manca.sh");
    // Taken with the path already pointing to a program that does not exist. The load must stop
    // before its first write, so the tables have to be equal afterwards and no report may be left
    // behind.
    const auto prima = ContenutoTabelleModelli(File(""));
    Apri([](TFinImpElabGrafNav& f) {
        f.NomeModello->setCurrentIndex(0);
        f.Carica->click();
        // A load that cannot start leaves the form open for the user to change something; Apri
        // then closes it with "Chiudi".
        EXPECT_TRUE(f.isVisible());
    });
    EXPECT_EQ(ContenutoTabelleModelli(File("")), prima);
    EXPECT_FALSE(QFile::exists(File(".DPP")));
}

TEST_F(ImportaGpsTest, ArchivioDeiRilieviSalvaEAppende) {
    const QString cartella = GlobaliLavoro.CartellaLavori;
    ScriviFile(cartella + "BS1.LOG", "base");
    ScriviFile(cartella + "BS1.STA", "Hi: 1.5\n");
    ScriviFile(cartella + "ROV0012.LOG", "rover");
    ScriviFile(cartella + "ROV0012.IN", "cfg");
    ScriviFile(cartella + "ROV0012.STA", "Hi: 1.2\n");
    // The two cells differ on purpose in the last field: the base has no import choice and ends in
    // "§§", while the rover has 0. Reading the survey back has to keep that difference.
    const RigaRegistrazioni riga = {"BS1§" + cartella + "BS1.LOG§AUTO§BASE§1.5§§",
                                    "R§" + cartella + "ROV0012.LOG§AUTO§AUTO§1.2§0§"};
    const QString archivio = StatoCAD.CartellaProgramma + "RILIEVI/";
    ElencoRilievi elenco;

    // Refusals change nothing on disk.
    const struct {
        // Refused are a row without a base, a row without a rover file, and a base whose file name
        // equals the rover's apart from the extension. In the last case the message has to contain
        // that shared name.
        RigaRegistrazioni Riga;
        const char* Messaggio;
    } rifiuti[] = {
        {{"", riga.Rover}, "E' necessario selezionare il file della master"},
        {{riga.Base, "R§§§§§§"}, "E' necessario selezionare il file della rover"},
        {{"B§" + cartella + "ROV0012.OEM§§§§§", riga.Rover}, "ROV0012"},
    };
    for (const auto& rifiuto : rifiuti) {
        const RilievoDaSalvare rilievo = PreparaRilievo(rifiuto.Riga, "x");
        EXPECT_TRUE(rilievo.Rifiuto.Testo.contains(rifiuto.Messaggio))
            << rilievo.Rifiuto.Testo.toStdString();
        EXPECT_EQ(rilievo.Rifiuto.Flag, MB_OK | MB_ICONQUESTION);
        // PreparaRilievo only examines the row and works out names. The archive folder comes into
        // being with SalvaRilievo, so after a refusal it must not exist.
        EXPECT_FALSE(QFileInfo::exists(archivio));
    }

    // The name typed and the folder used are kept apart. Slashes and dots become underscores in
    // the folder, while the question and INFO.INI show the name as typed: "Scavo 3/2024.bis" is
    // saved in "Scavo 3_2024_bis". A blank name falls back to the rover's file name, ROV0012.
    const struct {
        const char* Nome;
        const char* Cartella;
        const char* Mostrato;
    } casi[] = {{"Scavo 3/2024.bis", "Scavo 3_2024_bis", "Scavo 3/2024.bis"},
                {"a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q", "a_b_c_d_e_f_g_h_i_j_k_l_m_n_o_p_q",
                 "a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q"},
                {"  ", "ROV0012", "ROV0012"}};
    for (const auto& caso : casi) {
        const RilievoDaSalvare rilievo = PreparaRilievo(riga, caso.Nome);
        ASSERT_FALSE(rilievo.Rifiuto) << caso.Nome;
        EXPECT_FALSE(rilievo.Esistente) << caso.Nome;
        EXPECT_EQ(DomandaSalvaRilievo(rilievo),
                  QStringLiteral("Salvare il rilevo/PF nell'archivio con il nome %1?")
                      .arg(caso.Mostrato));
        ASSERT_FALSE(SalvaRilievo(riga, rilievo, elenco)) << caso.Nome;
        // Preparing the same name again after saving must report it as existing; before saving it
        // did not.
        EXPECT_TRUE(PreparaRilievo(riga, caso.Nome).Esistente) << caso.Nome;
        const QString info = archivio + caso.Cartella + "/INFO.INI";
        ASSERT_TRUE(QFileInfo::exists(info)) << caso.Cartella;
        EXPECT_EQ(SezioneDaFuori(info, "INFO").value("OriginalName").toString(), caso.Mostrato);
    }
    // Only the files that exist are copied, under the recordings' own names.
    QStringList copiati = QDir(archivio + "ROV0012").entryList(QDir::Files, QDir::Name);
    // The base has no .IN file in the job's folder, so none appears here, whereas the rover's is
    // copied.
    EXPECT_EQ(copiati, (QStringList{"BS1.LOG", "BS1.STA", "INFO.INI", "ROV0012.IN", "ROV0012.LOG",
                                    "ROV0012.STA"}));
    // INFO.INI points to the copy in the archive and not to the recording in the job's folder, so
    // the survey can be read without the job.
    EXPECT_EQ(SezioneDaFuori(archivio + "ROV0012/INFO.INI", "ROVER").value("File").toString(),
              archivio + "ROV0012/ROV0012.LOG");

    // Listed again as typed; appended twice, two equal rows; no import choice keeps "§§".
    const ElencoRilievi letti = CaricaElencoRilievi();
    EXPECT_TRUE(letti.Nomi.contains("Scavo 3/2024.bis"));
    RigaRegistrazioni prima, seconda;
    // The lookup ignores upper and lower case. The function returns a refusal that counts as false
    // when there is none, which is why success is tested with ASSERT_FALSE.
    ASSERT_FALSE(LeggiRigaRilievo("scavo 3/2024.BIS", letti, prima));
    ASSERT_FALSE(LeggiRigaRilievo("Scavo 3/2024.bis", letti, seconda));
    EXPECT_EQ(prima, seconda);
    EXPECT_TRUE(prima.Base.endsWith("§1.5§§")) << prima.Base.toStdString();
    EXPECT_EQ(prima.Rover, "R§" + archivio + "Scavo 3_2024_bis/ROV0012.LOG§AUTO§AUTO§1.2§0§");
    EXPECT_EQ(LeggiRigaRilievo("nessuno", letti, prima).Testo,
              "Impossibile trovare il rilievo \"nessuno\"");
}

TEST_F(ImportaGpsTest, RegistrazioneDalPalmareCopiataTuttaONiente) {
    const QString palmare = CartellaProgramma + "palmare/";
    const QString scarico = StatoCAD.CartellaProgramma + "Drv/";
    ASSERT_TRUE(QDir().mkpath(palmare));
    // One station file is named in lower case on purpose: companions have to be found whatever the
    // case of their names, and the local copy is expected as B.STA.
    const std::pair<const char*, QByteArray> file[] = {
        {"A.LOG", "a"}, {"B.OEM", "oem"}, {"b.sta", "Hi: 1.8\n"}, {"B.IN", "in"}, {"B.PGP", "pgp"}};
    for (const auto& [nome, testo] : file)
        ScriviFile(palmare + nome, testo);
    // Chooses `voce` in the list, or cancels with -1; the list shown.
    QStringList lista;
    // Prepares the answer to the next choice list and must be called before the step that opens
    // it. The index is captured by copy because the handler runs after scegli has returned; the
    // list of entries is captured by reference so the test can inspect it.
    const auto scegli = [&lista](int voce) {
        QuandoAperto<TFinScelte>([&lista, voce](TFinScelte& s) {
            lista.clear();
            for (int i = 0; i < s.Lista->count(); ++i)
                lista << s.Lista->item(i)->text();
            if (voce < 0) {
                s.Annulla->click();
                return;
            }
            s.Lista->setCurrentRow(voce);
            s.Ok->click();
        });
    };

    // No folder set: no connection.
    Ui.Messaggi.clear();
    EXPECT_TRUE(ImportaFileDaPalmare(0).isEmpty());
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Titolo, "CONNESSIONE NON RILEVATA");
    EXPECT_EQ(Ui.Messaggi[0].Testo, "La connessione non è attiva.\nAttivare e collegare il "
                                    "palmare al computer prima di procedere.");
    ASSERT_TRUE(
        FileIni(FileImpostazioniRilievo()).ScriviTesto("SCARICODATI", "CartellaPalmare", palmare));

    // B.OEM with its three companions, byte for byte; the row editor takes it.
    Apri([&](TFinImpElabGrafNav& f) {
        f.Registrazioni->setCurrentCell(1, 0);
        // The list offers recordings and leaves their companions out, so it holds A.LOG and B.OEM,
        // and index 1 is B.OEM.
        scegli(1);
        Ui.Messaggi.clear();
        f.PalmareRegistrazione->click();
        EXPECT_EQ(lista, (QStringList{"A.LOG", "B.OEM"}));
        EXPECT_EQ(f.FileRegistrazione->currentText(), scarico + "B.OEM");
        EXPECT_EQ(f.CodiceRegistrazione->currentText(), "B");
        // The height comes from the station file copied together with the recording, so the copy
        // has to be complete before the row is filled in.
        EXPECT_EQ(f.AltezzaAntenna->currentText(), "1.8");
        EXPECT_EQ(InfoRegistrazione::Leggi(f.TestoCella(1, 0)).File, scarico + "B.OEM");
    });
    for (const auto& [locale, originale] :
         {std::pair{"B.OEM", "B.OEM"}, {"B.STA", "b.sta"}, {"B.IN", "B.IN"}, {"B.PGP", "B.PGP"}})
        EXPECT_EQ(ContenutoFile(scarico + locale), ContenutoFile(palmare + originale)) << locale;

    // Local copies there and No: nothing copied.
    ScriviFile(palmare + "B.OEM", "nuovo");
    scegli(1);
    Ui.Risposte.enqueue(IDNO);
    EXPECT_TRUE(ImportaFileDaPalmare(0).isEmpty());
    EXPECT_EQ(ContenutoFile(scarico + "B.OEM"), "oem");

    // A copy failing half-way leaves the old files, and no temporary.
    const QStringList prima = QDir(scarico).entryList(QDir::Files | QDir::Hidden);
    scegli(1);
    Ui.Risposte.enqueue(IDYES);
    ProgrammaGuasto(3, ModoGuasto::Errore, scarico);
    EXPECT_TRUE(ImportaFileDaPalmare(0).isEmpty());
    // The planned failure is switched off before anything else, or the successful copy further
    // down would run into it as well.
    ProgrammaGuasto(0);
    EXPECT_EQ(ContenutoFile(scarico + "B.OEM"), "oem");
    EXPECT_EQ(QDir(scarico).entryList(QDir::Files | QDir::Hidden), prima);

    // Mode 1 does without the .PGP; a missing .IN is named with its device path.
    ASSERT_TRUE(QFile::remove(palmare + "B.PGP"));
    scegli(1);
    Ui.Risposte.enqueue(IDYES);
    EXPECT_EQ(ImportaFileDaPalmare(1), scarico + "B.OEM");
    EXPECT_EQ(ContenutoFile(scarico + "B.OEM"), "nuovo");
    ASSERT_TRUE(QFile::remove(palmare + "B.IN"));
    scegli(1);
    Ui.Messaggi.clear();
    EXPECT_TRUE(ImportaFileDaPalmare(1).isEmpty());
    // Questions are recorded among the messages too, so a single message shows that the missing
    // companion is found before the user is asked about overwriting.
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "File " + palmare + "B.IN non trovato sul palmare");
    scegli(-1);
    EXPECT_TRUE(ImportaFileDaPalmare(0).isEmpty());
}

namespace {

// The other maker's post-processor chosen on the hidden settings page, as no user can.
void ScegliGrafNav(TFinImpElabGrafNav& f) {
    // Choosing the entry is not enough for a test that relies on it, so the options the form would
    // really use are checked as well.
    f.PostProcessore->setCurrentIndex(1);
    ASSERT_TRUE(f.OpzioniElaborazione().GrafNav);
}

QStringList Voci(const QComboBox* elenco) {
    QStringList voci;
    for (int i = 0; i < elenco->count(); ++i)
        voci << elenco->itemText(i);
    return voci;
}

} // namespace

TEST_F(ImportaGpsTest, VerificaDelleCoppieDalleDuePagine) {
    const QString cartella = GlobaliLavoro.CartellaLavori;
    // The numbers in braces are the first and last epoch in seconds. Base and R1 share 30600 to
    // 32400, which is 1800 seconds, the 30 minutes expected in the report. R2 ends at 25000,
    // before the base starts at 28800, and has to bring up the warning about times.
    ScriviFile(cartella + "BASE.GPB", GpbFisso(45.5, 9.25, 100, {28800, 32400}));
    ScriviFile(cartella + "R1.GPB", GpbFisso(45.5, 9.25, 101, {30600, 36000}));
    ScriviFile(cartella + "R2.GPB", GpbFisso(45.6, 9.25, 102, {20000, 25000}));
    const QString s = QStringLiteral("§");
    FileIni ven(Ven());
    const struct {
        QString Base, Rover;
    } righe[] = {{"B" + s + cartella + "BASE.GPB" + s + "AUTO" + s + "AUTO" + s + "0" + s + "0" + s,
                  "R1" + s + cartella + "R1.GPB" + s + s + s + "0" + s + "0" + s},
                 {"", "R2" + s + cartella + "R2.GPB" + s + s + s + "0" + s + "0" + s},
                 {"", ""},
                 {"M" + s + cartella + "MANCA.GPB" + s, "R1" + s + cartella + "R1.GPB" + s}};
    // Four data rows and the titles.
    ASSERT_TRUE(ven.ScriviIntero("IMPNBGPSLOG", "NRow", 5));
    for (int n = 0; n < 4; ++n) {
        ASSERT_TRUE(
            ven.ScriviTesto("IMPNBGPSLOG", QStringLiteral("Master%1").arg(n + 1), righe[n].Base));
        ASSERT_TRUE(
            ven.ScriviTesto("IMPNBGPSLOG", QStringLiteral("Rover%1").arg(n + 1), righe[n].Rover));
    }

    InterfacciaRapporto multipla, singola;
    Apri([&](TFinImpElabGrafNav& f) {
        ScegliGrafNav(f);
        // Each page gets a recorder of its own, so the messages and reports of the two checks
        // cannot mix. The usual interface is put back inside the handler, before the form is
        // closed.
        ImpostaInterfaccia(&multipla);
        f.Verifica->click();
        f.FileBase->setText(cartella + "BASE.GPB");
        f.FileRover->setText(cartella + "R1.GPB");
        ImpostaInterfaccia(&singola);
        f.VerificaCoppia->click();
        ImpostaInterfaccia(&Ui);
    });

    QStringList testi;
    for (const auto& m : multipla.Messaggi)
        testi << m.Testo;
    // The blank row and the row with a missing base are reported in message boxes, and the check
    // carries on with the other rows instead of stopping at the first bad one.
    EXPECT_EQ(testi, QStringList({"Impossibile elaborare la riga numero 3\nDati non inseriti "
                                  "corretamente",
                                  "Impossibile elaborare la riga numero 4\nFile della base non "
                                  "trovato"}));
    for (const InterfacciaRapporto* ui : {&multipla, &singola}) {
        ASSERT_EQ(ui->Editor.size(), 1);
        EXPECT_TRUE(ui->Editor[0].File.endsWith("/REPORT DI DAVODOVOZ.TMP"));
        // The report file is deleted once the viewer returns, so its text has to be read from what
        // the recorder kept in Rapporti and not from disk.
        EXPECT_FALSE(QFile::exists(ui->Editor[0].File)) << "il rapporto resta dopo il visore";
        ASSERT_EQ(ui->Rapporti.size(), 1);
    }
    // Row 2 has only a rover: it is checked against row 1's base.
    const QStringList rapporto = multipla.Rapporti[0].split('\n');
    EXPECT_EQ(rapporto.value(0), "STATISTICHE Elaborazione riga 1: BASE.GPB - R1.GPB");
    EXPECT_TRUE(rapporto.contains("STATISTICHE Elaborazione riga 2: BASE.GPB - R2.GPB"));
    EXPECT_TRUE(rapporto.contains("  Durata comune: .. 0 ore, 30 min,  0 sec"));
    EXPECT_TRUE(rapporto.contains("- ATTENZIONE! I TEMPI NON COINCIDONO"));
    EXPECT_FALSE(multipla.Rapporti[0].contains("riga 4"));
    EXPECT_TRUE(singola.Messaggi.isEmpty());
    EXPECT_TRUE(
        singola.Rapporti[0].startsWith("STATISTICHE Elaborazione master - rover\n\nDATI BASE\n"))
        << singola.Rapporti[0].toStdString();
}

// "Verifica" on a pair whose base recording cannot be used, with either post-processor: the
// error box that says why, and nothing after it (no empty report viewer).
TEST_F(ImportaGpsTest, VerificaDiUnaCoppiaNonValidaMostraSoloLErrore) {
    const QString cartella = GlobaliLavoro.CartellaLavori;
    ScriviFile(cartella + "VUOTA.OBS", "");
    ScriviFile(cartella + "ROVER.OBS", "x");
    // The epochs are there, but latitude, longitude and height are zero, so none of them counts as
    // valid. The file is well formed and can be refused only on its content.
    ScriviFile(cartella + "ZERI.GPB", GpbFisso(0, 0, 0, {28800, 32400}));
    ScriviFile(cartella + "R1.GPB", GpbFisso(45.5, 9.25, 101, {30600, 36000}));
    const QString s = QStringLiteral("§");
    const struct {
        const char* Caso;
        bool GrafNav;
        QString Base, Rover, Messaggio;
    } casi[] = {
        {"RINEX vuoto", false, "VUOTA.OBS", "ROVER.OBS",
         "File della base " + cartella + "VUOTA.OBS non valido: il file è vuoto"},
        {"GPB senza epoche valide", true, "ZERI.GPB", "R1.GPB",
         "Nessuna epoca valida nel file " + cartella + "ZERI.GPB"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.Caso);
        // Both cases write the same three keys, so the second simply replaces the first and no
        // clean-up is needed between them.
        FileIni ven(Ven());
        ASSERT_TRUE(ven.ScriviIntero("IMPNBGPSLOG", "NRow", 2));
        ASSERT_TRUE(ven.ScriviTesto("IMPNBGPSLOG", "Master1",
                                    "B" + s + cartella + c.Base + s + "AUTO" + s + "AUTO" + s));
        ASSERT_TRUE(ven.ScriviTesto("IMPNBGPSLOG", "Rover1", "R" + s + cartella + c.Rover + s));
        InterfacciaRapporto ui;
        Apri([&](TFinImpElabGrafNav& f) {
            // The processor has to be chosen before "Verifica", because it decides how the files
            // are read: RINEX in the first case, GPB in the second.
            if (c.GrafNav)
                ScegliGrafNav(f);
            ImpostaInterfaccia(&ui);
            f.Verifica->click();
            ImpostaInterfaccia(&Ui);
        });
        ASSERT_FALSE(ui.Messaggi.isEmpty());
        // Only the start of the text is compared, as the message may go on after it.
        EXPECT_TRUE(ui.Messaggi.back().Testo.startsWith(c.Messaggio))
            << ui.Messaggi.back().Testo.toStdString();
        EXPECT_TRUE(ui.Editor.isEmpty());
        EXPECT_TRUE(ui.Rapporti.isEmpty());
        EXPECT_FALSE(QFile::exists(CartellaTemporaneaTabelle() + "/REPORT DI DAVODOVOZ.TMP"));
    }
}

TEST_F(ImportaGpsTest, PosizioniDellaBaseMemorizzateEMedie) {
    const QString posizione = "45 30 10.000,9 10 20.000,120.5";
    const QString voce = posizione + " (Base Nord)";
    const QString gpb = GlobaliLavoro.CartellaLavori + "BASE.GPB";
    ScriviFile(gpb, GpbFisso(45.504166, 9.172222, 120.5, {1, 2, 3}));
    // The mean in degrees, minutes and seconds: 0.504166 of a degree is 30.24996 minutes, and
    // 0.24996 of a minute is 14.9976 seconds. The longitude gives 19.9992 seconds in the same way.
    // The blanks before the commas belong to the expected text.
    const QString media = "45 30 14.99760 ,9 10 19.99920 ,120.50000";
    const QString archivio = FileArchivioPosizioni();

    Apri([&](TFinImpElabGrafNav& f) {
        // No archive yet: the lists offer "AUTO" alone.
        EXPECT_EQ(Voci(f.PosizioneRegistrazione), QStringList{"AUTO"});
        EXPECT_EQ(Voci(f.PosizioneBase), QStringList{"AUTO"});
        f.Registrazioni->setCurrentCell(1, 0);
        f.PosizioneRegistrazione->setEditText(posizione);
        // The reply to the window that asks for values: first the name, then the position. It must
        // be queued before the click.
        Ui.RisposteValori.enqueue(QStringList{"Base Nord", posizione});
        f.SalvaPosizione->click();
        ASSERT_EQ(Ui.FinestreValori.size(), 1);
        EXPECT_EQ(Ui.FinestreValori[0].Titolo, "Salva posizione master");
        // Saving from one page has to refresh the list on the other as well, since both show the
        // same archive.
        for (const QComboBox* elenco : {f.PosizioneRegistrazione, f.PosizioneBase})
            EXPECT_EQ(Voci(elenco), (QStringList{"AUTO", voce}))
                << elenco->objectName().toStdString();
        // Chosen and left: the box and the cell keep the bare position.
        f.PosizioneRegistrazione->setCurrentIndex(1);
        Esci(f.PosizioneRegistrazione);
        EXPECT_EQ(f.PosizioneRegistrazione->currentText(), posizione);
        EXPECT_EQ(InfoRegistrazione::Leggi(f.TestoCella(1, 0)).Posizione, posizione);

        // The mean of a recording: asked, Yes into box and cell, No leaves both.
        ScegliGrafNav(f);
        f.FileRegistrazione->setEditText(gpb);
        const struct {
            int Risposta;
            QString Attesa;
        } medie[] = {{IDNO, posizione}, {IDYES, media}};
        // No comes first, while the box still holds the typed position, so an unwanted change
        // would be visible. The box and the grid cell are checked separately because the mean must
        // reach both without the box being left.
        for (const auto& caso : medie) {
            Ui.Messaggi.clear();
            Ui.Risposte.enqueue(caso.Risposta);
            f.CalcolaPosizioneMedia->click();
            ASSERT_EQ(Ui.Messaggi.size(), 1);
            EXPECT_TRUE(Ui.Messaggi[0].Testo.contains("\nLatitudine: 45 30 14.99760 \n"))
                << Ui.Messaggi[0].Testo.toStdString();
            EXPECT_EQ(f.PosizioneRegistrazione->currentText(), caso.Attesa);
            EXPECT_EQ(InfoRegistrazione::Leggi(f.TestoCella(1, 0)).Posizione, caso.Attesa);
        }

        // The single page's buttons: the mean into the base's box, then stored under a name.
        f.FileBase->setText(gpb);
        Ui.Risposte.enqueue(IDYES);
        f.PosizioneMediaBase->click();
        EXPECT_EQ(f.PosizioneBase->currentText(), media);
        Ui.RisposteValori.enqueue(QStringList{"Media", media});
        f.MemorizzaBase->click();
        EXPECT_EQ(Voci(f.PosizioneBase), (QStringList{"AUTO", voce, media + " (Media)"}));
        EXPECT_EQ(f.PosizioneBase->currentText(), media);
        EXPECT_EQ(f.PosizioneRegistrazione->currentText(), media);

        // Edited by hand in the viewer: the lists follow.
        ScriviFile(archivio, ContenutoFile(archivio) + "1,2,3$Sud\r\n");
        f.EditaPosizioni->click();
        ASSERT_FALSE(Ui.Editor.isEmpty());
        EXPECT_EQ(Ui.Editor.back().File, archivio);
        EXPECT_TRUE(Ui.Editor.back().Editabile);
        // Entry 0 is AUTO, followed by the archive's positions in file order, so the line added
        // last is number 3.
        EXPECT_EQ(Voci(f.PosizioneRegistrazione).value(3), "1,2,3 (Sud)");
    });
    // One line per position: the position, "$", the name, CR LF. Entries are added at the end, and
    // the line written by hand is kept as it is.
    EXPECT_EQ(ContenutoFile(archivio),
              (posizione + "$Base Nord\r\n" + media + "$Media\r\n1,2,3$Sud\r\n").toLatin1());
    // Listed again at the next opening.
    Apri([&](TFinImpElabGrafNav& f) {
        EXPECT_EQ(Voci(f.PosizioneBase), Voci(f.PosizioneRegistrazione));
        EXPECT_EQ(Voci(f.PosizioneBase).value(1), voce);
    });
}

TEST_F(ImportaGpsTest, CaricaConLAltroProcessorePreparaIlProgettoELasciaIlLavoro) {
    IscriviLavoroInArchivio();
    const QString cartella = GlobaliLavoro.CartellaLavori;
    const QString programma = CartellaProgramma + "GrafNav 8/";
    ASSERT_TRUE(QDir().mkpath(programma));
    // The two option files are written in reverse alphabetical order and with differently spelled
    // extensions. The form has to list them sorted and without extension, after a blank entry, and
    // leave the other files out.
    for (const char* nome : {"WGRAFNAV.EXE", "NB_PREGEO.PRF", "Beta.DefOpt", "Alfa.DEFOPT"})
        ScriviFile(programma + nome, "x");
    // The profiles are listed from this folder, so it has to be recorded before the form opens.
    ASSERT_TRUE(CartellaGrafNavIni.Scrivi(programma));
    ScriviFile(cartella + "BASE.GPB", GpbFisso(45.5, 9.25, 100, {1, 2}));
    ScriviFile(cartella + "R1.GPB", GpbFisso(45.51, 9.25, 100, {1, 2}));
    FileIni ven(Ven());
    ASSERT_TRUE(ven.ScriviIntero("IMPNBGPSLOG", "NRow", 2));
    ASSERT_TRUE(
        ven.ScriviTesto("IMPNBGPSLOG", "Master1",
                        "B§" + cartella + "BASE.GPB§45 30 10.000,9 10 20.000,120.5§M1§1.5§0§"));
    ASSERT_TRUE(ven.ScriviTesto("IMPNBGPSLOG", "Rover1", "R1§" + cartella + "R1.GPB§§§2§0§"));
    const auto prima = ContenutoTabelleModelli(File(""));

    Apri([&](TFinImpElabGrafNav& f) {
        EXPECT_EQ(Voci(f.ProfiloCalcolo), (QStringList{"", "Alfa", "Beta"}));
        ScegliGrafNav(f);
        f.ProfiloCalcolo->setCurrentIndex(1);
        // A new model is asked for on purpose, so that the comparison of the tables at the end can
        // show that none was created.
        f.NomeModello->setCurrentIndex(0);
        ChiudiEditorPunti(nullptr);
        f.Carica->click();
    });
    const QString progetto = CartellaProgramma + "Tmp/CAVA.CFG";
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_EQ(Ui.Messaggi.back().Testo, "Elaborazione interrotta!\n\nIl programma di "
                                        "post-processing non è disponibile su questo sistema.\n"
                                        "Progetto preparato: " +
                                            progetto);
    const QStringList righe = QString::fromLatin1(ContenutoFile(progetto)).split("\r\n");
    // Each value can be traced to the job's row: the station M1, the heights 1.5 and 2 written
    // with three decimals, and the position with its commas turned into blanks and five decimals
    // added.
    EXPECT_TRUE(righe.contains("MB_MASTER_NAME  = M1"));
    EXPECT_TRUE(righe.contains("MB_MASTER_POS   = 45 30 10.00000  9 10 20.00000  120.50000"));
    EXPECT_TRUE(righe.contains("MB_MASTER_ANT   = 1.500"));
    EXPECT_TRUE(righe.contains("REMOTE_ANT   = 2.000"));
    EXPECT_TRUE(righe.contains("ELEV_MASK   = 10.0          ; Elevation mask (deg)"));
    // No point is written on this path: no new model, the job as it was.
    EXPECT_EQ(ContenutoTabelleModelli(File("")), prima);

    // The report: its header (the date as the program's reports write it) and the row.
    const QStringList rapporto = QString::fromLocal8Bit(ContenutoFile(File(".DPP"))).split("\r\n");
    // The time of the run is not known in advance, so only the form of the date line is checked.
    EXPECT_TRUE(QRegularExpression(R"(^  Elaborazione eseguita il \d\d-\d\d-\d{4} \d\d:\d\d:\d\d$)")
                    .match(rapporto.value(3))
                    .hasMatch())
        << rapporto.value(3).toStdString();
    EXPECT_EQ(rapporto.value(8), "  ELABORAZIONE 1");
    ASSERT_FALSE(Ui.Editor.isEmpty());
    EXPECT_EQ(Ui.Editor.back().File, File(".DPP"));
}

// The traverses' page driven through its widgets: the store GPSPOL.STA read back from
// outside, the row buttons, the choice of a stored traverse, leaving the page, the report,
// the computation's checks, the deletion after its question and "Chiudi".
TEST_F(ImportaGpsTest, PaginaPoligonaliSalvaCaricaECalcola) {
    const QString registrazione = GlobaliLavoro.CartellaLavori + "PRINC.OEM";
    ScriviFile(registrazione, "oem");
    // A missing item yields "?", so that a cell never created cannot pass for an empty one.
    const auto cella = [](const TFinImpElabGrafNav& f, int riga, int colonna) {
        const QTableWidgetItem* item = f.StazioniPoligonale->item(riga, colonna);
        return item ? item->text() : QString("?");
    };
    const auto scrivi = [](TFinImpElabGrafNav& f, int riga, int colonna, const QString& testo) {
        f.StazioniPoligonale->item(riga, colonna)->setText(testo);
    };
    // Builds the expected stored line from the program's own blank row, replacing just the name
    // and the file. The test therefore does not repeat the defaults of the other columns.
    const auto riga = [](const QString& nome, const QString& file) {
        QStringList celle = RigaPoligonaleVuota();
        celle[PolNome] = nome;
        celle[PolFile] = file;
        return celle.join("§");
    };
    const auto voci = [](const QComboBox* elenco) {
        QStringList testi;
        for (int i = 0; i < elenco->count(); ++i)
            testi << elenco->itemText(i);
        return testi;
    };
    Apri([&](TFinImpElabGrafNav& f) {
        f.Pagine->setCurrentWidget(f.PaginaPoligonali);
        ASSERT_EQ(f.StazioniPoligonale->columnCount(), 13);
        ASSERT_EQ(f.StazioniPoligonale->rowCount(), 2);
        EXPECT_EQ(cella(f, 0, 0), "BASE");
        EXPECT_EQ(cella(f, 0, 5), "FILE MASTER");
        EXPECT_EQ(cella(f, 0, 12), "EPOCHE");
        f.Poligonale->setEditText("P1");
        scrivi(f, 1, PolNome, "PRINC");
        scrivi(f, 1, PolFile, registrazione);
        // Rows: two appended, one inserted above the second, then deleted again.
        f.AppendiStazione->click();
        f.AppendiStazione->click();
        ASSERT_EQ(f.StazioniPoligonale->rowCount(), 4);
        scrivi(f, 2, PolNome, "S2");
        scrivi(f, 3, PolNome, "S3");
        // Inserting puts a blank row at the current position and pushes S2 from row 2 to row 3.
        // The current cell stays on the new row, so the deletion that follows removes that one and
        // S2 comes back.
        f.StazioniPoligonale->setCurrentCell(2, 0);
        f.InserisciStazione->click();
        ASSERT_EQ(f.StazioniPoligonale->rowCount(), 5);
        EXPECT_EQ(cella(f, 2, PolNome), "");
        EXPECT_EQ(cella(f, 3, PolNome), "S2");
        f.EliminaStazione->click();
        ASSERT_EQ(f.StazioniPoligonale->rowCount(), 4);
        EXPECT_EQ(cella(f, 2, PolNome), "S2");
        f.AggiungiPoligonale->click();
        EXPECT_EQ(voci(f.Poligonale), QStringList{"P1"});
        const QJsonObject p1 = SezioneDaFuori(FileStorePoligonali(), "P1");
        EXPECT_EQ(p1.value("R1").toString(), riga("PRINC", registrazione));
        EXPECT_EQ(p1.value("R3").toString(), riga("S3", ""));
        // Three data rows are stored as R1 to R3; the title row is not saved.
        EXPECT_FALSE(p1.contains("R4"));

        // A second traverse; choosing the first loads it again.
        f.Poligonale->setEditText("P2");
        // The rows of P1 are still on the page under the new name. Three deletions from row 1 take
        // the count from 4 to 3 to 2, and the last one blanks the remaining row.
        f.StazioniPoligonale->setCurrentCell(1, 0);
        f.EliminaStazione->click();
        f.EliminaStazione->click();
        f.EliminaStazione->click();
        ASSERT_EQ(f.StazioniPoligonale->rowCount(), 2);
        EXPECT_EQ(cella(f, 1, PolNome), "");
        scrivi(f, 1, PolNome, "ALTRO");
        f.AggiungiPoligonale->click();
        EXPECT_EQ(voci(f.Poligonale), (QStringList{"P1", "P2"}));
        f.Poligonale->setCurrentIndex(0);
        // Qt emits activated() when a user picks an entry, not when the index is set by code, so
        // the signal is sent by hand to make the page load the traverse.
        Q_EMIT f.Poligonale->activated(0);
        ASSERT_EQ(f.StazioniPoligonale->rowCount(), 4);
        EXPECT_EQ(cella(f, 1, PolFile), registrazione);

        // Leaving the page stores the hand edits.
        scrivi(f, 3, PolNome, "S3X");
        // No save button is pressed here: changing the page is enough to store the edited name
        // under P1.
        f.Pagine->setCurrentWidget(f.PaginaImpostazioni);
        EXPECT_EQ(SezioneDaFuori(FileStorePoligonali(), "P1").value("R3").toString(),
                  riga("S3X", ""));
        f.Pagine->setCurrentWidget(f.PaginaPoligonali);

        // The computation checks every row before anything, on both processors.
        struct Caso {
            int Processore;
            int Righe; // data rows kept
            QString Messaggio;
        };
        // PRINC has a recording on disk, while S2 has no file, so with three rows both processors
        // stop at row 2. With PRINC alone the checks pass, and the second processor gets as far as
        // reporting that its program is not available.
        const Caso casi[] = {
            {0, 3,
             "File di registrazione della base S2 non trovato: 2.\n\nImpossibile continuare!"},
            {1, 3,
             "File di registrazione della base S2 non trovato: 2.\n\nImpossibile continuare!"},
            {1, 1,
             "Elaborazione interrotta!\n\nIl programma di post-processing non è disponibile su "
             "questo sistema."},
        };
        for (const Caso& caso : casi) {
            f.PostProcessore->setCurrentIndex(caso.Processore);
            // Deletes from the bottom until the wanted data rows and the titles are left. The
            // first two cases need no deletion; the third goes from 4 rows to 2.
            while (f.StazioniPoligonale->rowCount() > caso.Righe + 1) {
                f.StazioniPoligonale->setCurrentCell(f.StazioniPoligonale->rowCount() - 1, 0);
                f.EliminaStazione->click();
            }
            const RighePoligonale prima = f.RighePoligonaleGriglia();
            Ui.Messaggi.clear();
            f.CalcolaPoligonale->click();
            ASSERT_EQ(Ui.Messaggi.size(), 1) << caso.Processore;
            EXPECT_EQ(Ui.Messaggi[0].Testo, caso.Messaggio);
            // A computation that stops must leave the grid as it found it, with no partial results
            // in the cells.
            EXPECT_EQ(f.RighePoligonaleGriglia(), prima);
        }

        // The report in the text output folder, shown in the editor.
        Ui.Editor.clear();
        f.StampaDatiPoligonale->click();
        ASSERT_EQ(Ui.Editor.size(), 1);
        EXPECT_TRUE(Ui.Editor[0].File.endsWith("GPSBasePolyg.TXT"));
        EXPECT_EQ(ContenutoFile(Ui.Editor[0].File).split('\n').value(1).trimmed(),
                  "POLIGONALE DI BASI GPS P1");

        // Deleting asks first; then the store's first traverse takes the page.
        Ui.Risposte.enqueue(IDNO);
        f.EliminaPoligonale->click();
        EXPECT_EQ(voci(f.Poligonale), (QStringList{"P1", "P2"}));
        Ui.Risposte.enqueue(IDYES);
        f.EliminaPoligonale->click();
        EXPECT_EQ(voci(f.Poligonale), QStringList{"P2"});
        EXPECT_EQ(f.Poligonale->currentText(), "P2");
        EXPECT_EQ(cella(f, 1, PolNome), "ALTRO");

        // A new name typed and edited is stored by "Chiudi".
        f.Poligonale->setEditText("P3");
        // Nothing is clicked after this edit. Storing P3 is left to the "Chiudi" that Apri
        // presses, which also has to remember it as the last traverse used.
        scrivi(f, 1, PolNome, "NUOVA");
    });
    EXPECT_FALSE(SezioneDaFuori(FileStorePoligonali(), "P1").contains("R1"));
    EXPECT_EQ(SezioneDaFuori(FileStorePoligonali(), "P3").value("R1").toString(),
              riga("NUOVA", ""));
    EXPECT_EQ(LeggiUltimaPoligonale(), "P3");
}

// "Aggiungi poligonale riferita alla rover selezionata": the traverse on the page becomes
// the bases of the selected rover; a base cell is refused and the grid kept.
TEST_F(ImportaGpsTest, PoligonaleAggiuntaAllaRoverSelezionata) {
    const QString rover = GlobaliLavoro.CartellaLavori + "ROV.OEM";
    ScriviFile(rover, "rover");
    const QString cellaRover = "R§" + rover + "§AUTO§AUTO§1.5§0§";
    Apri([&](TFinImpElabGrafNav& f) {
        // The second row has a rover of its own and no base. It is there to show that rows below
        // the selected one are moved down and not changed.
        f.ImpostaGriglia({{"B§/b.OEM§AUTO§AUTO§0.0§0§", cellaRover}, {"", "ALTRA§/a.OEM§§§§§"}});
        RighePoligonale stazioni(2, RigaPoligonaleVuota());
        stazioni[0][PolNome] = "PRINC";
        stazioni[1][PolNome] = "S2";
        // The three shifts occupy consecutive columns starting at PolDeltaX.
        stazioni[1][PolDeltaX] = "10.5";
        stazioni[1][PolDeltaX + 1] = "-2";
        stazioni[1][PolDeltaX + 2] = "0.25";
        f.ImpostaRighePoligonale(stazioni);
        const GrigliaRegistrazioni prima = f.Griglia();
        f.Registrazioni->setCurrentCell(1, 0);
        Ui.Messaggi.clear();
        f.PoligonaleDellaRover->click();
        ASSERT_EQ(Ui.Messaggi.size(), 1);
        EXPECT_EQ(Ui.Messaggi[0].Testo, "Operazione fallita!\nE' necessario selezionare una rover");
        // A base cell is selected here, and the refusal must come before any row is replaced.
        EXPECT_EQ(f.Griglia(), prima);

        f.Registrazioni->setCurrentCell(1, 1);
        f.PoligonaleDellaRover->click();
        // The selected row gives way to one row per station, and the same rover cell is repeated
        // in each. PRINC has no shift and gets AUTO as its position; the shifts of S2 become
        // "#10.5#-2#0.25", the form that row processing reads as a displacement of the base.
        const GrigliaRegistrazioni attesa = {{"PRINC§§AUTO§AUTO§0.0§0§", cellaRover},
                                             {"S2§§#10.5#-2#0.25§AUTO§0.0§0§", cellaRover},
                                             {"", "ALTRA§/a.OEM§§§§§"}};
        EXPECT_EQ(f.Griglia(), attesa);
        EXPECT_EQ(f.Registrazioni->currentRow(), 1);
        EXPECT_EQ(f.Registrazioni->currentColumn(), 1);
    });
}

// "Carica file dal server registrazione di una base" on a real FTP server on loopback: the
// hours asked in the date dialog fetched, joined beside the base's folder and stored.
TEST_F(ImportaGpsTest, StazioneDellaPoligonaleDalServer) {
    const QString radice = CartellaProgramma + "Server/";
    const QString remota = radice + "KtoWeb/DataLogger/";
    ASSERT_TRUE(QDir().mkpath(remota + "ROMA"));
    ScriviFile(remota + "BASI_Kto15.DAT", "1#ROMA#41.9#12.5#100#x#x#x#OEMV\r\n");
    // The content of each hour is its own file name repeated, so hours joined in the wrong order,
    // or one fetched twice, would not match.
    QByteArray unito;
    for (const char* ora : {"08", "09"}) {
        const QString nome = QString("ROMA_20090305_%1_1.OEM").arg(ora);
        ScriviFile(remota + "ROMA/" + nome, nome.toLatin1().repeated(40));
        unito += nome.toLatin1().repeated(40);
    }
    const ServerFtp server(radice);
    ASSERT_GT(server.Porta(), 0);
    // The form finds the server through the program's settings, so host, port, account and folder
    // are written before it opens. The port is the one the test server reports once it is running.
    ASSERT_TRUE(ZovIni::HostBasi.Scrivi("127.0.0.1"));
    ASSERT_TRUE(ZovIni::PortaFtp.Scrivi(server.Porta()));
    ASSERT_TRUE(ZovIni::UtenteFtp.Scrivi(ServerFtp::Utente));
    ASSERT_TRUE(ZovIni::PasswordFtp.Scrivi(ServerFtp::Password));
    ASSERT_TRUE(ZovIni::CartellaBasi.Scrivi("/KtoWeb/DataLogger/"));
    const auto scegli = [](QComboBox* elenco, const char* voce) {
        elenco->setCurrentIndex(elenco->findText(voce));
    };
    // The joined file is named after the station, the day, the first hour and the duration: two
    // hours from 08 on 5 March 2009 give 20090305_08_2H.
    const QString atteso = CartellaScaricoBasi() + "ROMA/ROMA_20090305_08_2H.OEM";
    Apri([&](TFinImpElabGrafNav& f) {
        f.Pagine->setCurrentWidget(f.PaginaPoligonali);
        f.Poligonale->setEditText("SRV");
        f.StazioniPoligonale->item(1, PolNome)->setText("BS1@ROMA");
        // Cancelling comes first, while the cell is still empty, which shows that a dismissed date
        // dialog neither fetches nor fills in anything.
        for (const bool conferma : {false, true}) {
            QuandoAperto<TFElabGNData>([&](TFElabGNData& d) {
                scegli(d.CBGiorno, "05");
                scegli(d.CBMese, "03");
                scegli(d.CBAnno, "2009");
                scegli(d.CBOra, "08");
                scegli(d.CBDurata, "2");
                (conferma ? d.OkData : d.AnnullaData)->click();
            });
            f.StazioneDaServer->click();
            EXPECT_EQ(f.StazioniPoligonale->item(1, PolFile)->text(), conferma ? atteso : QString())
                << conferma;
        }
    });
    EXPECT_EQ(ContenutoFile(atteso), unito);
    // Field 5, counting from zero, is the recording of the station. The traverse was not saved by
    // a button, so this also shows that "Chiudi" stored the path under SRV.
    EXPECT_EQ(
        SezioneDaFuori(FileStorePoligonali(), "SRV").value("R1").toString().section("§", 5, 5),
        atteso);
}

// "Carica automaticamente da NBDatalogger la base riferita alla rover" from the row editor:
// the recording of the customer's datalogger folder covering the row's rover is joined beside
// it and becomes the row's base, current and shown; a rover without time records is refused
// and the grid kept.
TEST_F(ImportaGpsTest, BaseDellaRoverDalDataloggerNellaGriglia) {
    const QString cartella = CartellaProgramma + "Datalogger/";
    ASSERT_TRUE(QDir().mkpath(cartella));
    // The rover records from 10:05 to 10:50 and the base from 10:05:30 to 11:00. The base starts
    // half a minute late and still has to be accepted as covering the rover.
    const QDateTime inizio = MomentoUtc(2009, 3, 5, 10, 5);
    const QByteArray base =
        RegistrazioneOEMProva({inizio.addSecs(30), MomentoUtc(2009, 3, 5, 11, 0)});
    ScriviFile(cartella + "DL02.OEM", base);
    ScriviFile(cartella + "DL02.INI", "[SEZIONE]\r\nModelloGPS=1\r\n");
    const QString rover = GlobaliLavoro.CartellaLavori + "ROVER1.OEM";
    ScriviFile(rover, RegistrazioneOEMProva({inizio, MomentoUtc(2009, 3, 5, 10, 50)}));
    const QString vuota = GlobaliLavoro.CartellaLavori + "VUOTA.OEM";
    ScriviFile(vuota, "niente");
    const QString unito = GlobaliLavoro.CartellaLavori + "DL02_BASE.OEM";
    Apri([&](TFinImpElabGrafNav& f) {
        // Both rows start with the same fully filled base, so the checks can tell which fields are
        // replaced and whether the other row is touched.
        f.ImpostaGriglia({{"B§f§P§STAZ§1.2§0§", "R§" + vuota + "§AUTO§AUTO§0.0§0§"},
                          {"B§f§P§STAZ§1.2§0§", "R§" + rover + "§AUTO§AUTO§0.0§0§"}});
        const GrigliaRegistrazioni prima = f.Griglia();
        f.Registrazioni->setCurrentCell(1, 0);
        Ui.Messaggi.clear();
        f.BaseDaDatalogger->click();
        ASSERT_EQ(Ui.Messaggi.size(), 1);
        EXPECT_EQ(Ui.Messaggi[0].Testo,
                  "Non è possibile ricavare informazioni dal file della rover " + vuota);
        // Row 1's rover file contains no recording, so there is no time span to look for; the
        // refusal comes before a folder is asked for, and the old base stays.
        EXPECT_EQ(f.Griglia(), prima);

        f.Registrazioni->setCurrentCell(2, 1);
        f.Registrazioni->setCurrentCell(2, 0);
        // The next file or folder choice is answered with the datalogger's folder.
        Ui.FileScelti.enqueue(cartella);
        f.BaseDaDatalogger->click();
        // Only the code and the file of the base change. Position, station, antenna height and
        // choice keep the values the row already had.
        EXPECT_EQ(f.TestoCella(2, 0), "DL02_BASE§" + unito + "§P§STAZ§1.2§0§");
        EXPECT_EQ(f.TestoCella(1, 0), prima[0].Base);
        EXPECT_EQ(f.Registrazioni->currentRow(), 2);
        EXPECT_EQ(f.Registrazioni->currentColumn(), 0);
        EXPECT_EQ(f.FileRegistrazione->currentText(), unito);
    });
    // A single recording covers the rover, so the joined file has to be equal to it byte for byte.
    EXPECT_EQ(ContenutoFile(unito), base);
}
