// The codes of texts from other programs as they show, on screen (the text the display list
// records and draws) and on a printed page (read back by pdftotext): "%%" codes of texts, and
// the formatting of multiline texts as ezdxf's plain text gives it.
#include "print/CADFunzioniStampa.h"

#include "support/DisegnoVuoto.h"
#include "support/Ezdxf.h"
#include "support/ProgrammiEsterni.h"

#include "cad/files/CADDXF.h"
#include "cad/kinds/CADCodiciTesto.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageLayout>
#include <QRegularExpression>

namespace {

class CodiciTestoTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        if (QProcess::execute("/usr/bin/pdftotext", {"-v"}) != 0)
            GTEST_SKIP() << "pdftotext (poppler-utils) non installato: ./zov lo installa";
    }

    // Opens the file and records the display list at zoom all: the texts it records, as shown
    // (switches of underline and overline included), in file order.
    QStringList TestiSulloSchermo(const QString& nome) {
        QString errore;
        EXPECT_TRUE(LeggiFileDXF(0, FileDatiTest(nome), errore)) << errore.toStdString();
        const double larghezza = StatoCAD.EstensioneMaxX - StatoCAD.EstensioneMinX;
        PreparaVista(1000, 800, larghezza / 800, StatoCAD.EstensioneMinX - larghezza / 10,
                     StatoCAD.EstensioneMinY - larghezza / 10);
        StatoCAD.ModoVisualizzazione = 1;
        RigeneraDisegno(true);
        QStringList testi;
        for (const RFRigen& r : StatoCAD.ListaRigenera)
            if (r.Tipo == 2)
                testi << QString(r.Testo);
        return testi;
    }

    // The drawing printed to fit an A4 landscape page, as pdftotext reads the page: its words
    // with single blanks, line by line.
    QString TestoStampato() {
        ImpostazioniStampaDisegno impostazioni;
        impostazioni.Range = ImpostazioniStampaDisegno::Estensione;
        impostazioni.Adatta = true;
        const QString file = CartellaProgramma + "codici.pdf";
        QString errore;
        EXPECT_TRUE(CreaPdfDisegno(
            file, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()),
            impostazioni, errore))
            << errore.toStdString();
        // Its ligatures ("ff" drawn as one glyph) as their letters.
        return TestoPdf(file)
            .normalized(QString::NormalizationForm_KC)
            .replace(QRegularExpression("[ \\t]+"), " ");
    }
};

} // namespace

// Every "%%" code of a text: the diameter, degree and plus-minus signs (in either letter
// case), the percent sign, a character by its code; underline and overline turn on and off
// where they stand. On screen the text drawn holds the signs and the switches; printed, the
// signs, and never a code.
TEST_F(CodiciTestoTest, CodiciDeiTestiSulloSchermoEInStampa) {
    const QString u{QChar(CambioSottolineato)}, o{QChar(CambioSopralineato)};
    const struct {
        const char* Codici;
        QString Mostrato;
    } casi[] = {
        {"%%c12", QString::fromUtf8("Ø12")},
        {"45%%d", QString::fromUtf8("45°")},
        {"%%p0.02", QString::fromUtf8("±0.02")},
        {"%%uMASTER%%u", u + "MASTER" + u},
        {"%%oSOPRA%%o", o + "SOPRA" + o},
        {"100%%%", "100%"},
        {"%%177 5", QString::fromUtf8("± 5")},
        {"Tubo %%C200 a %%D30", QString::fromUtf8("Tubo Ø200 a °30")},
    };
    const QStringList schermo = TestiSulloSchermo("esterno_codici_testo.dxf");
    ASSERT_EQ(schermo.size(), static_cast<qsizetype>(std::size(casi)));
    const QString stampa = TestoStampato();
    EXPECT_FALSE(stampa.contains("%%")) << stampa.toStdString();
    // pdftotext joins a sign to the number after a blank.
    const QString senzaSpazi = QString(stampa).remove(' ');
    for (size_t i = 0; i < std::size(casi); ++i) {
        SCOPED_TRACE(casi[i].Codici);
        // The drawing keeps the text as it came, for the save.
        EXPECT_EQ(StatoCAD.ListaEntita[i]->Testo, casi[i].Codici);
        EXPECT_EQ(schermo[static_cast<qsizetype>(i)], casi[i].Mostrato);
        EXPECT_TRUE(senzaSpazi.contains(TestoSenzaCambi(casi[i].Mostrato).remove(' ')))
            << stampa.toStdString();
    }
}

// Multiline texts show as ezdxf's plain text of them: line breaks, hard spaces, the backslash
// and braces themselves, fractions on their line, font, height, colour and alignment codes
// gone; underline switched where the text underlines. On screen each as one text of its lines;
// printed, each line.
TEST_F(CodiciTestoTest, TestiMultirigaComeIlTestoSempliceDiEzdxf) {
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato: ./zov lo installa";
    const QString file = FileDatiTest("esterno_mtext_codici.dxf");
    const QJsonArray vista = QJsonDocument::fromJson(EseguiScriptDati("vista_ezdxf.py", {file}))
                                 .object()["entita"]
                                 .toArray();
    const QStringList schermo = TestiSulloSchermo("esterno_mtext_codici.dxf");
    ASSERT_EQ(schermo.size(), vista.size());
    const QString stampa = TestoStampato();
    for (qsizetype i = 0; i < vista.size(); ++i) {
        const QString semplice = vista[i].toObject()["testo_mostrato"].toString();
        SCOPED_TRACE(vista[i].toObject()["testo"].toString().toStdString());
        EXPECT_EQ(TestoSenzaCambi(schermo[i]), semplice);
        for (const QString& riga : semplice.split('\n'))
            EXPECT_TRUE(stampa.contains(riga.simplified())) << stampa.toStdString();
    }
    // Hand values of a few.
    EXPECT_EQ(schermo[0], "Nota su\ndue righe");
    EXPECT_EQ(schermo[2], "Barra \\ e {graffe}");
    EXPECT_EQ(schermo[5], "Rosso e " + QString(QChar(CambioSottolineato)) + "sottolineato" +
                              QString(QChar(CambioSottolineato)));
    EXPECT_EQ(schermo[6], "Frazione 1/2 e 3^4"); // a caret and a blank: the caret itself
}
