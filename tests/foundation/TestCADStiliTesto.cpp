// The font a text style draws with, for the names drawings and users give fonts: the
// installed family, the one the system itself draws in its place (fontconfig's fc-match is
// the judge), or the program's shape font for shape-font names; never a font without letters.
#include "foundation/CADStiliTesto.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "platform/Percorsi.h"
#include "support/DisegnoVuoto.h"
#include "support/ProgrammiEsterni.h"

#include <QFileInfo>
#include <QFont>
#include <QRawFont>

namespace {

// The installed fonts of the machine and the program's shape font TXT.FNT.
class StiliTestoTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        StatoCAD.CartellaTipi = CartellaDefaultProgramma() + "Tipi/";
        CaricaFontiSistema();
        InizializzaNuovoDisegno();
    }

    // What a font reference draws with: an installed family, or the shape font's file name.
    static QString Famiglia(int fonte) {
        if (fonte > 0)
            return fonte <= static_cast<int>(StatoCAD.ListaFonti.size())
                       ? QFileInfo(StatoCAD.ListaFonti[fonte - 1]->Nome).fileName().toUpper()
                       : QString();
        return StatoCAD.FontiSistema.value(-fonte - 1);
    }

    // The family fontconfig's own tool chooses for a request ("Arial", "DejaVu Sans:bold").
    static QString FcMatch(const QString& richiesta) {
        return EseguiEsterno("fc-match", {"-f", "%{family[0]}", richiesta}).trimmed();
    }

    static bool Installata(const QString& famiglia) {
        return StatoCAD.FontiSistema.contains(famiglia, Qt::CaseInsensitive);
    }
};

// A family that draws Italian words and angles: it has their letters and signs.
bool HaLeLettere(const QString& famiglia) {
    const QRawFont fonte = QRawFont::fromFont(QFont(famiglia));
    for (const QChar c : QStringLiteral("AZaz09àèéìòùÀÈ°#@"))
        if (!fonte.supportsCharacter(c))
            return false;
    return true;
}

} // namespace

TEST_F(StiliTestoTest, NomiDiFontiEFamigliaCheLiDisegna) {
    if (!Installata("Liberation Sans") || !Installata("DejaVu Sans") ||
        FcMatch("Arial") != "Liberation Sans")
        GTEST_SKIP() << "servono fonts-liberation e fonts-dejavu-core (./zov li installa)";
    const QString predefinita = FcMatch("sans-serif");
    const struct {
        const char* Nome;
        QString Famiglia;
        bool Sostituita;
    } casi[] = {
        // Windows fonts: the system's metric-compatible stand-ins.
        {"arial.ttf", "Liberation Sans", false},
        {"ARIAL", "Liberation Sans", false},
        {"Arial Bold", "Liberation Sans", false},
        {"C:\\WINDOWS\\FONTS\\ARIALBD.TTF", "Liberation Sans", false},
        {"Times New Roman", "Liberation Serif", false},
        {"times.ttf", "Liberation Serif", false},
        {"timesbi.ttf", "Liberation Serif", false},
        {"cour.ttf", "Liberation Mono", false},
        // Installed fonts by file or by family.
        {"DejaVuSans-Bold.ttf", "DejaVu Sans", false},
        {"LiberationSerif-Italic.ttf", "Liberation Serif", false},
        {"liberation sans", "Liberation Sans", false},
        // Unknown names: the system's default sans.
        {"FonteCheNonEsiste.ttf", predefinita, true},
        {"Fonte Che Non Esiste", predefinita, true},
        {"font.pfb", predefinita, true},
        // Shape fonts: their file in the types folder, else the program's own.
        {"txt", "TXT.FNT", false},
        {"TXT.SHX", "TXT.FNT", false},
        {"simplex", "TXT.FNT", true},
        {"simplex.shx", "TXT.FNT", true},
        {"romans.SHX", "TXT.FNT", true},
        // No name: the standard style's font, CAD.INI's ARIAL.
        {"", "Liberation Sans", false},
    };
    for (const auto& caso : casi) {
        const FonteRisolta risolta = RisolviFonteStile(caso.Nome);
        EXPECT_EQ(Famiglia(risolta.Fonte), caso.Famiglia) << caso.Nome;
        EXPECT_EQ(risolta.Sostituita, caso.Sostituita) << caso.Nome;
        if (risolta.Fonte < 0) {
            EXPECT_TRUE(HaLeLettere(Famiglia(risolta.Fonte))) << caso.Nome;
        }
    }
    // A family installed or not: Open Sans itself where it is, else the default sans.
    const FonteRisolta openSans = RisolviFonteStile("OpenSans-Regular.ttf");
    const bool installata = Installata("Open Sans");
    EXPECT_EQ(Famiglia(openSans.Fonte), installata ? "Open Sans" : predefinita);
    EXPECT_EQ(openSans.Sostituita, !installata);
}

// A new drawing's standard style takes CAD.INI's font as the system draws it: ARIAL is
// Liberation Sans, never the first family in alphabetical order; its file still names Arial.
TEST_F(StiliTestoTest, StileStandardDelNuovoDisegno) {
    if (!Installata("Liberation Sans") || FcMatch("Arial") != "Liberation Sans")
        GTEST_SKIP() << "serve fonts-liberation (./zov lo installa)";
    const struct {
        QString Predefinita; // empty: no key
        QString Famiglia;
        QString NomeScritto; // the font its drawing file names; empty: the installed file's
    } casi[] = {
        {"", "Liberation Sans", "arial.ttf"},
        {"Times New Roman", "Liberation Serif", "times.ttf"},
        {"C:\\Windows\\Fonts\\verdana.TTF", FcMatch("Verdana"), "verdana.TTF"},
        {"DejaVu Sans", "DejaVu Sans", ""},
        {"Nessuna Fonte Cosi", FcMatch("sans-serif"), ""},
    };
    for (const auto& caso : casi) {
        ScriviFile("CAD.INI", caso.Predefinita.isEmpty()
                                  ? QString()
                                  : "[TESTO]\nDefault=" + caso.Predefinita + "\n");
        InizializzaNuovoDisegno();
        const int fonte = StatoCAD.ListaStili[0]->Fonte;
        EXPECT_EQ(Famiglia(fonte), caso.Famiglia) << caso.Predefinita.toStdString();
        EXPECT_EQ(StatoCAD.ListaStili[0]->NomeFonte, caso.NomeScritto);
        EXPECT_EQ(FontePredefinitaStile(), fonte);
    }
}
