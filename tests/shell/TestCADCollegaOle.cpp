// The toolbar's "AutoCAD OLE": the drawing written as a DXF with the export profile C2 and
// handed to the CAD program of CAD.INI [AGGANCIO] ProgrammaOLE (a stand-in that records its
// arguments) or to the desktop's opener; the file read back by ezdxf's strict reader.
#include "cad/files/CADSalva.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "support/ApritoreFinto.h"
#include "support/Dialoghi.h"
#include "support/Ezdxf.h"
#include "support/FinestraDiProva.h"

#include <QAction>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray Contenuto(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<assente>");
}

void Scrivi(const QString& file, const QByteArray& contenuto) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

class CollegaOleTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        // Two lines, read as a user's drawing, then without a name.
        const QString origine = Casa.filePath("origine.dxf");
        Scrivi(origine, QString("0|SECTION|2|ENTITIES|0|LINE|8|0|10|0|20|0|30|0|11|100|21|100|"
                                "31|0|0|LINE|8|0|10|0|20|100|30|0|11|100|21|0|31|0|0|ENDSEC|0|"
                                "EOF|")
                            .replace('|', "\r\n")
                            .toLatin1());
        CaricaFileDisegno(origine, true);
        StatoCAD.FileDisegno.clear();
        QDir().mkpath(Casa.filePath("disegni"));
        StatoCAD.CartellaDisegni = Casa.filePath("disegni/");
    }
    void ImpostaProgramma(const QString& comando) {
        FileIni cad(FileImpostazioniCAD());
        cad.ScriviTesto("AGGANCIO", "ProgrammaOLE", comando);
        ASSERT_TRUE(cad.Conferma());
    }
    void Collega() { Finestra->findChild<QAction*>("SpeedAttiva")->trigger(); }

    ApritoreFinto Programmi;
};

TEST_F(CollegaOleTest, UnDisegnoSenzaNomeVaInAnonimoDxf) {
    const QString anonimo = StatoCAD.CartellaDisegni + "ANONIMO.DXF";
    Scrivi(StatoCAD.CartellaDisegni + "ANONIMO.DWG", "DWG di prima");
    // The program's own arguments first, then the DXF; it starts in the DXF's folder.
    ImpostaProgramma('"' + Programmi.FoglioCalcolo() + "\" --importa");
    Programmi.ImpostaUscita(0);
    Collega();
    const QStringList registro = Programmi.AttendiRegistro();
    EXPECT_EQ(registro, QStringList({Casa.filePath("disegni"), "--importa", anonimo}));
    EXPECT_EQ(StatoCAD.FileDisegno, "");
    EXPECT_EQ(Contenuto(StatoCAD.CartellaDisegni + "ANONIMO.DWG"), "DWG di prima");
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf assente";
    EXPECT_EQ(QString::fromUtf8(EseguiScriptDati("valida_dxf.py", {anonimo})).trimmed(),
              anonimo + "\t0\t2");
}

TEST_F(CollegaOleTest, IlFileDelDisegnoSiRiscriveSoloSeLUtenteVuole) {
    const QString file = Casa.filePath("mio.dxf");
    Scrivi(file, "mio");
    StatoCAD.FileDisegno = file;
    ImpostaProgramma('"' + Programmi.FoglioCalcolo() + '"');
    // "Annulla": nothing written, nothing started.
    Programmi.ImpostaUscita(0);
    QString domanda;
    RispondiAlMessaggio(IDCANCEL, &domanda);
    Collega();
    EXPECT_EQ(domanda, "Il DXF esiste gia'! Sovrascriverlo?");
    EXPECT_EQ(Contenuto(file), "mio");
    EXPECT_FALSE(Programmi.Registrato());
    // "No": the file as it is goes to the program.
    RispondiAlMessaggio(IDNO);
    Collega();
    EXPECT_EQ(Programmi.AttendiRegistro().mid(1), QStringList{file});
    EXPECT_EQ(Contenuto(file), "mio");
    // "Si": rewritten with the drawing.
    Programmi.ImpostaUscita(0);
    RispondiAlMessaggio(IDYES);
    Collega();
    EXPECT_EQ(Programmi.AttendiRegistro().mid(1), QStringList{file});
    EXPECT_TRUE(Contenuto(file).contains("LINE"));
    EXPECT_EQ(StatoCAD.FileDisegno, file);
}

TEST_F(CollegaOleTest, GliErroriLoDiconoENonAvvianoNulla) {
    // A drawings folder that cannot be made (a file stands where it should be).
    Scrivi(Casa.filePath("file"), "x");
    struct Caso {
        QString Cartella;
        QString Programma;
        QString Messaggio;
    };
    const Caso casi[] = {
        {Casa.filePath("file/"), '"' + Programmi.FoglioCalcolo() + '"',
         "Errore durante il salvataggio del file. Impossibile collegarsi con l'aplicazione "
         "desiderata\n("},
        {Casa.filePath("disegni/"), '"' + Casa.filePath("assente") + '"',
         "Impossibile utilizzare tecnologia OLE"},
    };
    for (const Caso& caso : casi) {
        StatoCAD.CartellaDisegni = caso.Cartella;
        ImpostaProgramma(caso.Programma);
        Programmi.ImpostaUscita(0);
        QString testo;
        RispondiAlMessaggio(IDOK, &testo);
        Collega();
        EXPECT_TRUE(testo.startsWith(caso.Messaggio)) << testo.toStdString();
        EXPECT_FALSE(Programmi.Registrato());
    }
}

// With no program set, the desktop's opener gets the DXF; when it finds no program for it,
// the user is told so once it has ended.
TEST_F(CollegaOleTest, SenzaProgrammaLApritoreODiceCheNessunoApreIDxf) {
    const QString anonimo = StatoCAD.CartellaDisegni + "ANONIMO.DXF";
    ImpostaProgramma("");
    Programmi.ImpostaUscita(0);
    Collega();
    EXPECT_EQ(Programmi.AttendiRegistro(), QStringList({Casa.filePath("disegni"), anonimo}));
    Programmi.ImpostaUscita(3);
    EXPECT_EQ(TitoloETestoDelMessaggio([this] { Collega(); }),
              (std::pair<QString, QString>("Errore", "Nessun programma associato ai file DXF")));
}

} // namespace
