// DWG drawings read and written through a stand-in converter: a script the test writes, named
// in CAD.INI [DWG] Convertitore, that records its working folder and arguments and writes (or
// fails to write) the output exchange file.
#include "cad/dwg/CADConvertiDwg.h"
#include "cad/dwg/TFinConvertiDwg.h"
#include "cad/files/CADSalva.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// One line from (0,0) to (100,100): what the stand-in converter "converts" a DWG into.
const QByteArray DxfConvertito = QString("0|SECTION|2|ENTITIES|0|LINE|8|0|10|0|20|0|30|0|11|"
                                         "100|21|100|31|0|0|ENDSEC|0|EOF|")
                                     .replace('|', "\r\n")
                                     .toLatin1();

// What the stand-in does after recording: copy a file to its second argument, write nothing,
// or write it and fail.
enum class Convertitore { Copia, Niente, Fallisce };

QByteArray Leggi(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<assente>");
}

void Scrivi(const QString& file, const QByteArray& contenuto) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

class ConvertiDwgTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        StatoCAD.CartellaTemporanea = Sotto("tmp/");
        StatoCAD.CartellaSupporto = Sotto("supporto/");
        StatoCAD.CartellaDisegni = Sotto("disegni/");
        Registro = Casa.filePath("registro");
    }

    QString Sotto(const QString& nome) const {
        QDir().mkpath(Casa.filePath(nome));
        return Casa.filePath(nome);
    }

    // Writes the stand-in and names it in CAD.INI; `sorgente` is what Copia copies.
    void PreparaConvertitore(Convertitore modo, const QString& sorgente = {}) {
        const QString copione = Casa.filePath("conv finto.sh");
        QByteArray testo =
            "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
            QFile::encodeName(Registro) + "'\n";
        if (modo != Convertitore::Niente)
            testo += "cp '" + QFile::encodeName(sorgente) + "' \"$2\"\n";
        testo += modo == Convertitore::Fallisce ? "exit 3\n" : "exit 0\n";
        Scrivi(copione, testo);
        QFile(copione).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        FileIni cad(FileImpostazioniCAD());
        cad.ScriviTesto("DWG", "Convertitore", '"' + copione + '"');
        ASSERT_TRUE(cad.Conferma());
    }

    QStringList LettoRegistro() const {
        return QString::fromUtf8(Leggi(Registro)).split('\n', Qt::SkipEmptyParts);
    }

    QString Tmp(const char* nome) const { return StatoCAD.CartellaTemporanea + nome; }

    // Answers the conversion dialog: the format (0 binario, 1 ASCII, -1 as shown), then Ok.
    void RispondiAlDialogo(int tipoDxf, bool* esportazione = nullptr) {
        QuandoAperto<TFinConvertiDwg>([tipoDxf, esportazione](TFinConvertiDwg& d) {
            if (esportazione)
                *esportazione = d.rgTipoDxf->isHidden() && d.gbOpzAscii->isHidden();
            if (tipoDxf >= 0)
                d.TipoDxf[static_cast<size_t>(tipoDxf)]->click();
            // With "binario" the ASCII options cannot be changed.
            EXPECT_EQ(d.sePrecisione->isEnabled(), d.TipoDxf[1]->isChecked());
            d.OkButton->click();
        });
    }

    QString Registro;
};

TEST_F(ConvertiDwgTest, ApreUnDwgConvertitoConIParametriDelFormato) {
    const QString sorgente = Casa.filePath("convertito.dxf");
    Scrivi(sorgente, DxfConvertito);
    PreparaConvertitore(Convertitore::Copia, sorgente);
    struct Caso {
        int TipoDxf;
        QStringList Opzioni;
    };
    const Caso casi[] = {
        {1, {"-dxf", "-dxf0-", "-dxfneg0-", "-dxfr12-", "-dxfprec3", "-clwp-", "-acad10"}},
        {0, {"-bdxf", "-clwp-", "-acad10"}},
    };
    for (const Caso& caso : casi) {
        const QString dwg = Casa.filePath("pianta.DWG");
        Scrivi(dwg, "DWG finto");
        QFile::remove(Casa.filePath("pianta.dxf"));
        StatoCAD.DisegnoModificato = false;
        RispondiAlDialogo(caso.TipoDxf);
        CaricaFileDisegno(dwg, true);
        EXPECT_EQ(LettoRegistro(), QStringList({StatoCAD.CartellaSupporto.chopped(1),
                                                Tmp("Tmp.dwg"), Tmp("Tmp.dxf")}) +
                                       caso.Opzioni);
        EXPECT_EQ(Leggi(Tmp("Tmp.dwg")), "DWG finto");
        EXPECT_EQ(StatoCAD.FileDisegno, Casa.filePath("pianta.dxf"));
        EXPECT_EQ(Leggi(Casa.filePath("pianta.dxf")), DxfConvertito);
        EXPECT_EQ(StatoCAD.ContatoreEntita, 1);
        // The import stores all eight choices, the ASCII ones also when "binario" hid them.
        const FileIni cad(FileImpostazioniCAD());
        EXPECT_EQ(cad.LeggiChiavi("DWG"),
                  QStringList({"Convertitore", "TipoDxf", "AzzQuote", "AzzQuoteNeg", "Header",
                               "Precisione", "ConvPol", "VerAcad", "Attesa"}));
        EXPECT_EQ(cad.LeggiTesto("DWG", "TipoDxf"), QString::number(caso.TipoDxf));
        EXPECT_EQ(cad.LeggiTesto("DWG", "Precisione"), "3");
    }

    // A DXF of the user's beside the DWG is replaced only when the user agrees.
    const QString dwg = Casa.filePath("pianta.DWG");
    Scrivi(Casa.filePath("pianta.dxf"), "mio");
    StatoCAD.FileDisegno.clear();
    RispondiAlDialogo(-1);
    QString domanda;
    RispondiAlMessaggio(IDNO, &domanda);
    CaricaFileDisegno(dwg, true);
    EXPECT_EQ(domanda, "Il file " + Casa.filePath("pianta.dxf") + " esiste gia'. Sovrascrivere?");
    EXPECT_EQ(Leggi(Casa.filePath("pianta.dxf")), "mio");
    EXPECT_EQ(StatoCAD.FileDisegno, "");
}

TEST_F(ConvertiDwgTest, UnaConversioneFallitaNonToccaIlDisegno) {
    const QString dwg = Casa.filePath("pianta.dwg");
    const QString dxf = Casa.filePath("pianta.dxf");
    const QString sorgente = Casa.filePath("convertito.dxf");
    Scrivi(sorgente, DxfConvertito);
    const QString errore =
        "Si e' verificato un errore durante il caricamento del file " + dxf +
        ".\nControllare che il file " + dwg +
        " sia stato salvato in una versione di AutoCAD non superiore alla 2002.\n(";
    struct Caso {
        const char* Nome;
        std::function<void()> Prepara;
        QString Motivo;
    };
    const Caso casi[] = {
        {"nessuna uscita", [&] { PreparaConvertitore(Convertitore::Niente); },
         "Il convertitore DWG non ha scritto il file " + Tmp("Tmp.dxf")},
        {"codice 3", [&] { PreparaConvertitore(Convertitore::Fallisce, sorgente); },
         "Il convertitore DWG e' terminato con il codice 3"},
        {"programma assente",
         [&] {
             FileIni cad(FileImpostazioniCAD());
             cad.ScriviTesto("DWG", "Convertitore", '"' + Casa.filePath("assente") + '"');
             cad.Conferma();
         },
         "Impossibile avviare il convertitore DWG " + Casa.filePath("assente")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.Nome);
        caso.Prepara();
        Scrivi(dwg, "DWG finto");
        // A DXF left by an earlier conversion must not pass as this one's.
        Scrivi(dxf, DxfConvertito);
        Scrivi(Tmp("Tmp.dxf"), DxfConvertito);
        StatoCAD.FileDisegno = "prima.dxf";
        const int entita = StatoCAD.ContatoreEntita;
        RispondiAlDialogo(1);
        QString testo;
        RispondiAlMessaggio(IDOK, &testo);
        CaricaFileDisegno(dwg, true);
        EXPECT_TRUE(testo.startsWith(errore + caso.Motivo)) << testo.toStdString();
        EXPECT_EQ(Righe().last(), "Errore durante il caricamento del file " + dxf);
        EXPECT_EQ(StatoCAD.FileDisegno, "prima.dxf");
        EXPECT_EQ(StatoCAD.ContatoreEntita, entita);
        EXPECT_EQ(Leggi(dxf), DxfConvertito);
    }

    // Without a converter (nothing, or empty quotes) nothing is asked: the box says what to set.
    for (const char* vuoto : {"", "\"\""}) {
        FileIni cad(FileImpostazioniCAD());
        cad.ScriviTesto("DWG", "Convertitore", vuoto);
        ASSERT_TRUE(cad.Conferma());
        QString testo;
        RispondiAlMessaggio(IDOK, &testo);
        CaricaFileDisegno(dwg, true);
        EXPECT_EQ(testo, "Conversione DWG non disponibile: nessun convertitore impostato (CAD.INI "
                         "[DWG] Convertitore)");
        EXPECT_EQ(StatoCAD.FileDisegno, "prima.dxf");
    }
}

TEST_F(ConvertiDwgTest, EsportaIlFileSalvatoInDwg) {
    const QString disegno = Casa.filePath("disegno.dxf");
    Scrivi(disegno, DxfConvertito);
    CaricaFileDisegno(disegno, true);
    ASSERT_EQ(StatoCAD.FileDisegno, disegno);
    // The stand-in "converts" by copying the exchange DXF: the target then holds the saved file.
    PreparaConvertitore(Convertitore::Copia, Tmp("Tmp.dxf"));
    const QString destinazione = Casa.filePath("uscita.dwg");
    Scrivi(destinazione, "vecchio");
    bool esportazione = false;
    RispondiAlDialogo(-1, &esportazione);
    EXPECT_TRUE(EsportaDisegnoDWG(Casa.filePath("uscita")));
    EXPECT_TRUE(esportazione);
    EXPECT_EQ(LettoRegistro(), QStringList({StatoCAD.CartellaSupporto.chopped(1), Tmp("Tmp.dxf"),
                                            Tmp("Tmp.dwg"), "-dwg", "-clwp-", "-acad10"}));
    EXPECT_EQ(Leggi(destinazione), DxfConvertito);
    EXPECT_EQ(Righe().last(), "Esportazione del file uscita.dwg OK");
    EXPECT_EQ(FileIni(FileImpostazioniCAD()).LeggiChiavi("DWG"),
              QStringList({"Convertitore", "ConvPol", "VerAcad", "Attesa"}));

    // A converter that writes nothing leaves the old target as it was.
    PreparaConvertitore(Convertitore::Niente);
    Scrivi(destinazione, "vecchio");
    RispondiAlDialogo(-1);
    QString testo;
    RispondiAlMessaggio(IDOK, &testo);
    EXPECT_FALSE(EsportaDisegnoDWG(destinazione));
    EXPECT_TRUE(testo.startsWith("Si e' verificato un errore durante l'esportazione del file " +
                                 destinazione))
        << testo.toStdString();
    EXPECT_EQ(Righe().last(), "Errore durante l'esportazione del file " + destinazione);
    EXPECT_EQ(Leggi(destinazione), "vecchio");
}

} // namespace
