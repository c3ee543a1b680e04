#include "cad/kinds/CADCodiciTesto.h"

#include <gtest/gtest.h>

namespace {

const QString S{QChar(CambioSottolineato)}, O{QChar(CambioSopralineato)};

} // namespace

// The edges of the codes, beside the files of other programs the reading tests show: a code
// cut short or unknown stands as written, a character code of up to three digits, underline
// and overline ending with each line of a text and running on over the lines of a multiline
// text, a group's underline ending with its brace.
TEST(CodiciTesto, CasiAlMargine) {
    const struct {
        const char* Testo;
        bool Multiriga;
        QString Mostrato;
    } casi[] = {
        {"50%%", false, "50%%"},
        {"%%x e %%", false, "%%x e %%"},
        {"%%kbarrato%%k", false, "barrato"},
        {"%%065%%0661", false, "AB1"},
        {"%%999", false, "%%999"},
        {"%%uuno\ndue", false, S + "uno" + S + "\ndue"},
        {"100%%%%%%c", false, QString::fromUtf8("100%%c")},
        {"\\Luno\\Pdue\\l", true, S + "uno" + S + "\n" + S + "due" + S},
        {"{\\Ldentro} fuori", true, S + "dentro" + S + " fuori"},
        {"{\\Odentro} fuori", true, O + "dentro" + O + " fuori"},
        {"a\\Xb", true, "ab"},
        {"fine\\", true, "fine\\"},
        {"\\Zignoto", true, "\\Zignoto"},
        {"%%uNon MTEXT", true, "%%uNon MTEXT"},
        {"tab^Ifine", true, "tab    fine"},
        {"riga^Jaltra", true, "riga\naltra"},
        {"Prima\nSeconda", true, "Prima\nSeconda"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(TestoMostrato(QString::fromUtf8(caso.Testo), caso.Multiriga), caso.Mostrato)
            << caso.Testo;
}

// A line as shown, written back as a text's codes, shows as it was: the switches as "%%u" and
// "%%o", a percent sign before another as "%%%".
TEST(CodiciTesto, RigaMostrataRiscrittaInCodici) {
    const QString righe[] = {S + "MASTER" + S, "100%", "50%%c",
                             O + "sopra" + O + " e " + S + "sotto",
                             QString::fromUtf8("Ø12 ±0,5 °C")};
    for (const QString& riga : righe) {
        const QString codici = CodiciDiTesto(riga);
        EXPECT_EQ(TestoMostrato(codici, false), riga) << codici.toStdString();
    }
    EXPECT_EQ(CodiciDiTesto(S + "MASTER" + S), "%%uMASTER%%u");
}
