// "Col&lega..." and "Collega a": the drawing handed to an external CAD program through a
// stand-in program that records its working folder and arguments; the script AGGANCIO.SCR as
// written, the DXF read back by ezdxf's strict reader, the files beside it and the drawing
// left as they were on every refusal.
#include "cad/files/CADSalva.h"
#include "cad/links/CADAggancio.h"
#include "cad/links/TFinAggancioCAD.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "support/Ambiente.h"
#include "support/ApritoreFinto.h"
#include "support/Dialoghi.h"
#include "support/Ezdxf.h"
#include "support/FinestraDiProva.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Decoding as Latin-1 maps each byte to one character, so the read cannot fail on encoding. Empty
// parts are dropped: the line end after the last command adds no extra element, and a blank line
// in the script would go unnoticed here.
QStringList RigheScript() {
    return QString::fromLatin1(ContenutoFile(StatoCAD.CartellaTemporanea + "AGGANCIO.SCR"))
        .split("\r\n", Qt::SkipEmptyParts);
}

class AggancioTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        // Two lines, read from a file, then kept under the name "mio.dxf" in its own folder.
        const QString origine = Casa.filePath("origine.dxf");
        // The bars stand for line ends: "0|LINE|8|0" becomes four lines, that is two pairs of
        // group code and value. The two lines cross, from (0,0) to (100,100) and from (0,100) to
        // (100,0).
        ScriviContenuto(origine,
                        QString("0|SECTION|2|ENTITIES|0|LINE|8|0|10|0|20|0|30|0|11|100|21|100|"
                                "31|0|0|LINE|8|0|10|0|20|100|30|0|11|100|21|0|31|0|0|ENDSEC|0|"
                                "EOF|")
                            .replace('|', "\r\n")
                            .toLatin1());
        CaricaFileDisegno(origine, true);
        QDir().mkpath(Casa.filePath("disegni"));
        StatoCAD.CartellaDisegni = Casa.filePath("disegni/");
        Dxf = Casa.filePath("disegni/mio.dxf");
        Base = Casa.filePath("disegni/mio");
        // Only the name in the global state changes. The file loaded above stays where it was, so
        // whatever later appears at this path was put there by the test or by the link.
        StatoCAD.FileDisegno = Dxf;
        // Cleared so that the tests can tell whether a link, done or refused, marks the drawing as
        // modified.
        StatoCAD.DisegnoModificato = false;
        Programmi.ImpostaUscita(0);
    }
    // The quotes belong to the command text and keep a path with spaces in one piece. The settings
    // store them too, as the dialog tests check.
    QString Programma() const { return '"' + Programmi.FoglioCalcolo() + '"'; }
    QString Script() const { return StatoCAD.CartellaTemporanea + "AGGANCIO.SCR"; }

    // Its record lists the working folder first and then the arguments, so value(0) is the folder
    // and value(1) the first argument.
    ApritoreFinto Programmi;
    QString Dxf;
    // The drawing's path without extension, which the scripts use for the new drawing and for the
    // save.
    QString Base;
};

TEST_F(AggancioTest, LeVariantiScrivonoLoScriptEAvvianoIlProgramma) {
    const QString prototipo = Casa.filePath("proto.dwg");
    ScriviContenuto(prototipo, "prototipo");
    struct Caso {
        int Variante;
        bool Prototipo;
        // Holds the prototype's path for variants 31 and 2, and the argument template for 100 and
        // 9, because the request carries both in the single field PrototipoModello.
        QString Modello;
        // Left empty where no script file may be written at all.
        QStringList Script;
        QStringList Argomenti;
        QString Versione; // $ACADVER of the DXF handed over
    };
    const QString q = "\"";
    // Variants 1 and 5 pass the base name and the script as bare arguments, while 3, 31 and 2 put
    // "/b" before the script. Variant 9 has a template without placeholders, so the program gets
    // "--apri" alone and is not told the DXF.
    const Caso casi[] = {
        {3,
         false,
         {},
         {"_new " + q + Base + q, "_dxfin " + q + Dxf + q, "_zoom e",
          "_saveas 2000 " + q + Base + q},
         {"/b", Script(), "/nologo"},
         {}},
        {31,
         true,
         prototipo,
         {"_open " + q + prototipo + q, "_dxfin " + q + Dxf + q, "_zoom e",
          "_saveas 2000 " + q + Base + q},
         {"/b", Script(), "/nologo"},
         {}},
        // AutoCAD 14 with a prototype: no new drawing, the prototype after the program, an R10
        // DXF.
        {2,
         true,
         prototipo,
         {"_DXFIN " + q + Dxf + q, "_ZOOM _E", "_SAVEAS R14 " + q + Base + q},
         {prototipo, "/b", Script(), "/nologo"},
         "AC1006"},
        {1,
         false,
         {},
         {"_new " + q + Base + q, "_dxfin " + q + Dxf + q, "_zoom e", "_saveas " + q + Base + q},
         {Base, Script()},
         {}},
        {5,
         false,
         {},
         {q + Base + q, "_new " + q + Base + q, "_dxfin " + q + Dxf + q, "_zoom e",
          "_saveas " + q + Base + q},
         {Base, Script()},
         {}},
        // Other programs: each "§N" is the DXF, each "§n" the name without extension.
        {100, false, " -i §N -o §n --copia §N", {}, {"-i", Dxf, "-o", Base, "--copia", Dxf}, {}},
        {9, false, " --apri", {}, {"--apri"}, {}},
    };
    for (const Caso& caso : casi) {
        // A script left by the case before would spoil the existence check below: variant 100 runs
        // right after 5, which writes one, and must end with none.
        QFile::remove(Script());
        RichiestaAggancio richiesta;
        richiesta.Variante = caso.Variante;
        richiesta.Programma = Programma();
        // The profile is 1 in every case, including the one that expects AC1006, so that version
        // has to come from the variant and its prototype.
        richiesta.Profilo = 1;
        richiesta.PrototipoModello = caso.Modello;
        richiesta.UsaPrototipo = caso.Prototipo;
        // From the second case on, the DXF of the previous one is already there. With the check
        // on, a question would open that nothing here answers.
        richiesta.Verifica = false;
        Programmi.ImpostaUscita(0);
        ASSERT_TRUE(EseguiCollegamentoCAD(richiesta)) << caso.Variante;
        // For variant 3 the whole record is the disegni folder, "/b", the script's path and
        // "/nologo". Comparing complete lists also catches an extra argument or a changed order.
        EXPECT_EQ(Programmi.AttendiRegistro(),
                  QStringList{Casa.filePath("disegni")} + caso.Argomenti)
            << caso.Variante;
        EXPECT_EQ(QFile::exists(Script()), !caso.Script.isEmpty()) << caso.Variante;
        if (!caso.Script.isEmpty()) {
            EXPECT_EQ(RigheScript(), caso.Script) << caso.Variante;
        }
        // The header's version as written (ezdxf reads an R10 file as R12).
        const QStringList righeDxf = QString::fromLatin1(ContenutoFile(Dxf)).split("\r\n");
        // In a DXF header the variable's name is followed by a group code line and then by its
        // value, hence the + 2 below: with the name at index 10, the version is at 12.
        const qsizetype versione = righeDxf.indexOf("$ACADVER");
        ASSERT_GE(versione, 0);
        if (!caso.Versione.isEmpty()) {
            EXPECT_EQ(righeDxf.value(versione + 2).trimmed(), caso.Versione);
        }
        // Without ezdxf just the read-back is left out. Continuing, rather than skipping the test,
        // lets the remaining variants still check their script and arguments.
        if (!EzdxfPresente())
            continue;
        // The reader script prints two fields separated by a tab; the second must be 2, matching
        // the two lines of the drawing.
        const QStringList letto =
            QString::fromUtf8(EseguiScriptDati("versione_ezdxf.py", {Dxf})).trimmed().split('\t');
        ASSERT_EQ(letto.size(), 2) << caso.Variante;
        EXPECT_EQ(letto[1], "2") << caso.Variante;
    }
    // Handing the drawing over is neither a rename nor an edit, even after seven links in a row.
    EXPECT_EQ(StatoCAD.FileDisegno, Dxf);
    EXPECT_FALSE(StatoCAD.DisegnoModificato);
}

TEST_F(AggancioTest, IFileEsistentiSiSostituisconoSoloConIlConsenso) {
    RichiestaAggancio richiesta;
    richiesta.Variante = 3;
    richiesta.Programma = Programma();
    const QString dwg = Base + ".DWG";
    struct Caso {
        bool Verifica;
        // Has a meaning only when Verifica is true, since otherwise no question is asked.
        int Risposta;
        bool Avviato;
        bool DxfRiscritto;
        bool DwgRimasto;
    };
    // One answer covers both files. Cancel stops everything, No still starts the program but on
    // the files as they are, Yes replaces them, and with the check off the result is that of Yes.
    const Caso casi[] = {
        {true, IDCANCEL, false, false, true},
        {true, IDNO, true, false, true},
        {true, IDYES, true, true, false},
        {false, 0, true, true, false},
    };
    for (const Caso& caso : casi) {
        // Both files are put back at every turn, because the Yes case leaves neither with its old
        // content and the next case must start from existing files.
        ScriviContenuto(Dxf, "DXF di prima");
        ScriviContenuto(dwg, "DWG di prima");
        QFile::remove(Script());
        richiesta.Verifica = caso.Verifica;
        Programmi.ImpostaUscita(0);
        QString domanda;
        // The answer is prepared before the call because the message box holds the call until it
        // is closed.
        if (caso.Verifica)
            RispondiAlMessaggio(caso.Risposta, &domanda);
        EXPECT_EQ(EseguiCollegamentoCAD(richiesta), caso.Avviato) << caso.Risposta;
        if (caso.Verifica) {
            EXPECT_EQ(domanda,
                      "Il DXF esiste gia'! Sovrascriverlo?\nIl DWG esiste gia'! Sovrascriverlo?");
        }
        EXPECT_EQ(ContenutoFile(Dxf) != "DXF di prima", caso.DxfRiscritto) << caso.Risposta;
        EXPECT_EQ(ContenutoFile(dwg) == "DWG di prima", caso.DwgRimasto) << caso.Risposta;
        // The script goes with the start of the program and not with the rewriting of the DXF: it
        // is there after No as well, and missing after Cancel.
        EXPECT_EQ(QFile::exists(Script()), caso.Avviato) << caso.Risposta;
        if (caso.Avviato) {
            EXPECT_EQ(Programmi.AttendiRegistro().value(1), "/b");
        } else {
            EXPECT_FALSE(Programmi.Registrato());
        }
    }
    // A drawing without a name goes to ANONIMO.DXF unasked; a DWG beside it is still asked.
    StatoCAD.FileDisegno.clear();
    const QString anonimo = StatoCAD.CartellaDisegni + "ANONIMO.DXF";
    ScriviContenuto(anonimo, "vecchio");
    ScriviContenuto(StatoCAD.CartellaDisegni + "ANONIMO.DWG", "DWG");
    richiesta.Verifica = true;
    QString domanda;
    RispondiAlMessaggio(IDNO, &domanda);
    Programmi.ImpostaUscita(0);
    EXPECT_TRUE(EseguiCollegamentoCAD(richiesta));
    EXPECT_EQ(domanda, "Il DWG esiste gia'! Sovrascriverlo?");
    // The DXF is rewritten although the answer was No, because that answer concerned only the DWG.
    EXPECT_TRUE(ContenutoFile(anonimo).contains("LINE"));
    EXPECT_EQ(ContenutoFile(StatoCAD.CartellaDisegni + "ANONIMO.DWG"), "DWG");
    EXPECT_EQ(RigheScript().value(1), "_dxfin \"" + anonimo + '"');
}

TEST_F(AggancioTest, IRifiutiLoDiconoENonTocanoNulla) {
    const QString cartella = Casa.filePath("programmi/");
    QDir().mkpath(cartella);
    ScriviContenuto(cartella + "nonEseguibile", "testo");
    // A regular file, so a path such as "file/a.dxf" below it can never be created; the last case
    // relies on this.
    ScriviContenuto(Casa.filePath("file"), "x");
    struct Caso {
        QString Programma;
        bool Prototipo;
        // When empty, the drawing keeps its usual path.
        QString CartellaDisegni;
        QString Messaggio;
    };
    // A missing file in an existing folder and a missing folder give different messages. The last
    // text ends with an open parenthesis because a detail that may vary follows it, so the texts
    // are compared as prefixes.
    const Caso casi[] = {
        {'"' + cartella + "assente\"", false, {}, "File non trovato"},
        {"programma-che-non-esiste-da-nessuna-parte", false, {}, "File non trovato"},
        {'"' + Casa.filePath("manca/") + "acad\"", false, {}, "Percorso non trovato"},
        {'"' + cartella + "nonEseguibile\"", false, {}, "Formato dell'eseguibile non corretto"},
        {Programma(), true, {}, "Attenzione: il prototipo specificato non esiste"},
        // The DXF cannot be written where the drawing's folder should be.
        {Programma(), false, Casa.filePath("file/"),
         "Errore durante il salvataggio del file. Impossibile collegarsi con l'applicazione "
         "desiderata\n("},
    };
    for (const Caso& caso : casi) {
        const QString dxf = caso.CartellaDisegni.isEmpty() ? Dxf : caso.CartellaDisegni + "a.dxf";
        StatoCAD.FileDisegno = dxf;
        ScriviContenuto(Dxf, "DXF di prima");
        RichiestaAggancio richiesta;
        richiesta.Variante = 3;
        richiesta.Programma = caso.Programma;
        richiesta.UsaPrototipo = caso.Prototipo;
        // This file does not exist, but it causes a refusal only where UsaPrototipo is true; the
        // other cases must fail for their own reason.
        richiesta.PrototipoModello = "nessuno.dwg";
        richiesta.Verifica = false;
        Programmi.ImpostaUscita(0);
        const size_t entita = StatoCAD.ListaEntita.size();
        QString testo;
        RispondiAlMessaggio(IDOK, &testo);
        EXPECT_FALSE(EseguiCollegamentoCAD(richiesta)) << caso.Messaggio.toStdString();
        EXPECT_TRUE(testo.startsWith(caso.Messaggio)) << testo.toStdString();
        EXPECT_FALSE(Programmi.Registrato());
        EXPECT_EQ(StatoCAD.FileDisegno, dxf);
        EXPECT_FALSE(StatoCAD.DisegnoModificato);
        EXPECT_EQ(StatoCAD.ListaEntita.size(), entita);
        if (caso.Prototipo) {
            // The missing prototype has to be noticed before the DXF is written, otherwise the old
            // content would be lost on a refusal.
            EXPECT_EQ(ContenutoFile(Dxf), "DXF di prima");
        }
    }
}

TEST(CodiceApplicazioneCAD, LeVariantiDeiCodici) {
    // The pairs sit on the edges of the ranges: ACAD2010 gives 3, 2011 and 2019 give 31, 2020
    // falls back to 100. The match is exact, so lower case ("acad2000") and a leading zero
    // ("ACAD02000") also end at 100.
    const std::pair<const char*, int> casi[] = {
        {"ACAD12", 0},     {"ACAD13", 1},      {"ACAD14", 2},     {"ACAD2000", 3},
        {"ACAD2001", 100}, {"ACAD2003", 100},  {"ACAD2010", 3},   {"ACAD2011", 31},
        {"ACAD2019", 31},  {"ACAD2020", 100},  {"ACLT2", 4},      {"ACLT95", 5},
        {"ACLT97", 6},     {"ACLT98", 7},      {"ACLT2000", 8},   {"ACLT2006", 8},
        {"ACLT2011", 81},  {"ACLT2019", 81},   {"acad2000", 100}, {"LIBRECAD", 100},
        {"", 100},         {"ACAD02000", 100},
    };
    for (const auto& [codice, variante] : casi)
        EXPECT_EQ(CodiceApplicazioneCAD(codice), variante) << codice;
}

TEST_F(AggancioTest, LeVociPredefiniteSiAggiungonoSoloSeMancano) {
    // The shipped settings hold every predefined entry.
    QString aggiunte;
    // The result tells whether any entry was added, and the last argument receives the names of
    // those added.
    EXPECT_FALSE(AggiornaApplicazioniCAD(0, false, aggiunte));
    EXPECT_EQ(aggiunte, "");
    EXPECT_EQ(CodiciAggancio().size(), 43);
    // An empty list gets the 26 of 2007 and later, in their order; a second call adds none.
    for (const QString& codice : CodiciAggancio())
        ASSERT_TRUE(EliminaVoceAggancio(codice));
    EXPECT_TRUE(AggiornaApplicazioniCAD(2007, false, aggiunte));
    QStringList attese;
    // Two families by thirteen years make 26. The first name ends with a space and the second does
    // not, giving "AutoDesk AutoCAD 2007;" but "AutoDesk AutoCAD LT2007;".
    for (const char* famiglia : {"AutoDesk AutoCAD ", "AutoDesk AutoCAD LT"})
        for (int anno = 2007; anno <= 2019; ++anno)
            attese << famiglia + QString::number(anno) + ';';
    EXPECT_EQ(aggiunte.split('\n', Qt::SkipEmptyParts), attese);
    // The opening quote sits in the folder field and the closing one after the program's name, so
    // joining the two fields gives a complete quoted path.
    EXPECT_EQ(Aggancio::Voce.Valore("ACLT2011"),
              "AutoDesk AutoCAD LT2011§\"C:\\Programmi\\Autodesk\\AutoCAD LT "
              "2011\\§AcadLt.Exe\"§8§0§");
    EXPECT_FALSE(AggiornaApplicazioniCAD(2007, false, aggiunte));
    // With the reset every entry is written anew, the user's change gone.
    Aggancio::Voce.Scrivi("Mio§\"/opt/\\§acad\"§1§0§", "ACAD2007");
    EXPECT_TRUE(AggiornaApplicazioniCAD(0, true, aggiunte));
    EXPECT_EQ(aggiunte.count('\n'), 43);
    EXPECT_TRUE(Aggancio::Voce.Valore("ACAD2007").startsWith("AutoDesk AutoCAD 2007§"));
}

TEST_F(AggancioTest, IlDialogoInModoRadioCollegaERicordaLUltimo) {
    // With no code stored here the dialog opens with its radio buttons; the next test stores one
    // and gets the list.
    Aggancio::TipoApp2.Scrivi(QString());
    QFile::remove(Script());
    // Registered before the menu item is triggered, because the dialog keeps that call busy until
    // its OK is clicked.
    QuandoAperto<TFinAggancioCAD>([this](TFinAggancioCAD& dialogo) {
        EXPECT_FALSE(dialogo.ModoElenco());
        dialogo.Applicazioni[3]->click();
        dialogo.StringaAggancio->setText(Programma());
        dialogo.Verifica->setChecked(false);
        dialogo.OkButton->click();
    });
    Finestra->findChild<QAction*>("FileCollega")->trigger();
    const QStringList attesi{Casa.filePath("disegni"), "/b", Script(), "/nologo"};
    EXPECT_EQ(Programmi.AttendiRegistro(), attesi);
    EXPECT_EQ(RigheScript().value(0), "_new \"" + Base + '"');
    EXPECT_EQ(Aggancio::UltimoCAD.Valore(), 3);
    EXPECT_EQ(Aggancio::TipoApp.Valore(), 3);
    // Only the part after the last slash is kept under the button's number, together with the
    // closing quote of the typed command.
    EXPECT_EQ(Aggancio::ExeApp.Valore("3"), Programmi.FoglioCalcolo().section('/', -1) + '"');
    QAction* ultimo = Finestra->findChild<QAction*>("FileAggancioUltimoCAD");
    EXPECT_EQ(ultimo->text(), "AutoCAD 2000");
    // "Collega a" repeats it without the dialog (the files now there are asked about).
    Programmi.ImpostaUscita(0);
    RispondiAlMessaggio(IDYES);
    ultimo->trigger();
    EXPECT_EQ(Programmi.AttendiRegistro(), attesi);
}

TEST_F(AggancioTest, IlDialogoInModoElencoControllaICodiciECollega) {
    Aggancio::TipoApp2.Scrivi("ACAD2000");
    QString avviso;
    QuandoAperto<TFinAggancioCAD>([this, &avviso](TFinAggancioCAD& dialogo) {
        EXPECT_TRUE(dialogo.ModoElenco());
        EXPECT_EQ(dialogo.ListaApp->count(), 43);
        EXPECT_EQ(dialogo.ListaApp->currentItem()->text(), "ACAD2000 - AutoDesk AutoCAD 2000");
        // A code with "=" is refused and the one before comes back.
        dialogo.Nuovo->click();
        dialogo.CodeApp->setText("A=B");
        RispondiAlMessaggio(IDOK, &avviso);
        // Setting the text from code does not emit this signal, so the test emits it to run the
        // check that a user's leaving the field would run.
        dialogo.CodeApp->editingFinished();
        EXPECT_EQ(dialogo.CodeApp->text(), "ACAD2000");
        // A program of another family, its template typed with "%".
        dialogo.Nuovo->click();
        dialogo.CodeApp->setText("LIBRECAD");
        dialogo.CodeApp->editingFinished();
        EXPECT_EQ(dialogo.ListaApp->count(), 44);
        EXPECT_FALSE(dialogo.NomeApplicazione->isHidden());
        dialogo.NomeApplicazione->setText("LibreCAD");
        dialogo.StringaAggancio->setText(Programma());
        // The stored entry uses "§" to separate its fields, so the template is typed and kept with
        // "%". At the start "%N" becomes the DXF and "%n" the name without extension.
        dialogo.Parametri->setText("-i %N -o %n");
        dialogo.ElencoFormati->setCurrentIndex(0);
        dialogo.Verifica->setChecked(false);
        dialogo.OkButton->click();
    });
    Finestra->findChild<QAction*>("FileCollega")->trigger();
    EXPECT_EQ(avviso, "Attenzione! Codice con carattere \"=\" non ammesso");
    EXPECT_EQ(Programmi.AttendiRegistro(),
              QStringList({Casa.filePath("disegni"), "-i", Dxf, "-o", Base}));
    EXPECT_EQ(Aggancio::TipoApp2.Valore(), "LIBRECAD");
    EXPECT_EQ(Aggancio::UltimoCAD2.Valore(), "");
    // The typed command is split at its last slash: a program "/a/b/prog" in quotes would be
    // stored with "/a/b/ and prog" as two fields, each holding one of the quotes.
    EXPECT_EQ(Aggancio::Voce.Valore("LIBRECAD"),
              "LibreCAD§\"" + Programmi.FoglioCalcolo().section('/', 0, -2) + "/§" +
                  Programmi.FoglioCalcolo().section('/', -1) + "\"§0§0§-i %N -o %n§0§");
}

} // namespace
