// The language table, the list of the offered languages and the switch of a language through
// the preferences, which the open main window follows at once.
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "shell/CADCommandi.h"
#include "shell/CADTraduzioni.h"
#include "shell/TFinPreferenze.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/Ezdxf.h"
#include "support/FinestraDiProva.h"

#include <QAction>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(TabellaLingue, CodiciNomiEIndici) {
    const std::pair<int, const char*> codici[] = {
        {0, "ITA"}, {1, "ENG"}, {19, "CHN"}, {20, "ENG"}, {-1, "ENG"}};
    for (const auto& [indice, codice] : codici)
        EXPECT_EQ(CodiceLingua(indice), codice) << indice;
    const std::pair<const char*, int> indici[] = {
        {" ita ", 0}, {"eng", 1}, {"Chn", 19}, {"XYZ", 1}, {"", 1}};
    for (const auto& [codice, indice] : indici)
        EXPECT_EQ(IndiceDaCodiceLingua(codice), indice) << codice;
    EXPECT_EQ(NomeLingua("xyz"), "English");
    EXPECT_EQ(NomeLingua(" ger"), "German");
    EXPECT_EQ(CodiceDaNomeLingua(" italian "), "ITA");
    EXPECT_EQ(CodiceDaNomeLingua("Klingon"), "ENG");
    // Every row goes to its code and back.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(IndiceDaCodiceLingua(CodiceDaNomeLingua(NomeLingua(CodiceLingua(i)))), i);
}

namespace {

using ElencoLingueTest = TestConCartella;

} // namespace

// The offered languages, reduced by [LANGUAGE] LangFilter; the current one selected, and
// nothing selected keeps the language.
TEST_F(ElencoLingueTest, FiltroECorrente) {
    const struct {
        const char* Filtro;
        QStringList Nomi;
    } casi[] = {{"", {"Italian", "English"}},
                {" eng ", {"English"}},
                {"GER", {}},
                {"ITA-ENG-GER", {"Italian", "English"}}};
    QListWidget elenco;
    for (const auto& caso : casi) {
        FileIni(CartellaProgramma + "CAD.INI").ScriviTesto("LANGUAGE", "LangFilter", caso.Filtro);
        CaricaElencoLingue(&elenco, 1);
        QStringList nomi;
        for (int i = 0; i < elenco.count(); ++i)
            nomi << elenco.item(i)->text();
        EXPECT_EQ(nomi, caso.Nomi) << caso.Filtro;
        const bool inglese = caso.Nomi.contains("English");
        EXPECT_EQ(elenco.currentItem() ? elenco.currentItem()->text() : QString(),
                  inglese ? "English" : "")
            << caso.Filtro;
        EXPECT_EQ(LeggiLinguaScelta(&elenco, 7), inglese ? 1 : 7) << caso.Filtro;
    }
}

namespace {

class CambioLinguaTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        QFile dizionario(Cartella + "ZOV.mld");
        ASSERT_TRUE(dizionario.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dizionario.write("&Preferenze...\t&Preferences...\nDisegna linea\tDraw line\n");
    }
    void TearDown() override {
        TestConFinestra::TearDown();
        Dizionario().Svuota();
        Dizionario().ImpostaLingua(1);
    }

    void ScegliLingua(const QString& nome) {
        QuandoAperto<TFinPreferenze>([nome](TFinPreferenze& d) {
            const auto trovate = d.ElencoLingue->findItems(nome, Qt::MatchExactly);
            ASSERT_EQ(trovate.size(), 1);
            d.ElencoLingue->setCurrentItem(trovate[0]);
            d.OkButton->click();
        });
        VocePreferenze()->trigger();
    }
    QAction* VocePreferenze() const { return Finestra->findChild<QAction*>("ImpostaPreferenze"); }
    QString Lingua() const {
        return QJsonDocument::fromJson(EseguiScriptDati("leggi_ini.py", {Cartella + "CAD.INI"}))
            .object()
            .value("INTERNAZIONALE")
            .toObject()
            .value("Lingua")
            .toString();
    }
};

} // namespace

// Ok on "English" writes the index and turns the open window's captions and the registry
// English at once; a text the dictionary lacks stays Italian; back to "Italian" likewise.
TEST_F(CambioLinguaTest, OkCambiaSubitoLaFinestra) {
    Avvia();
    EXPECT_EQ(VocePreferenze()->text(), "&Preferenze...");
    ScegliLingua("English");
    EXPECT_EQ(Lingua(), "1");
    EXPECT_EQ(StatoCAD.IndiceLingua, 1);
    EXPECT_EQ(VocePreferenze()->text(), "&Preferences...");
    EXPECT_EQ(Finestra->findChild<QAction*>("ImpostaLayer")->text(), "&Layer...");
    EXPECT_EQ(StatoCAD.ElencoComandi[static_cast<size_t>(CercaIndiceComando(1))]->Descrizione,
              "Draw line");
    ScegliLingua("Italian");
    EXPECT_EQ(Lingua(), "0");
    EXPECT_EQ(VocePreferenze()->text(), "&Preferenze...");
    EXPECT_EQ(StatoCAD.ElencoComandi[static_cast<size_t>(CercaIndiceComando(1))]->Descrizione,
              "Disegna linea");
}

// A language stored in CAD.INI is the menus' from the start.
TEST_F(CambioLinguaTest, LinguaDiAvvio) {
    FileIni(Cartella + "CAD.INI").ScriviIntero("INTERNAZIONALE", "Lingua", 1);
    Avvia();
    EXPECT_EQ(VocePreferenze()->text(), "&Preferences...");
}
