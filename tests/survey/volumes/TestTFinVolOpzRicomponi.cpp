// "Ricomponi Modelli" on the main window, offscreen: a decomposed job of six models, two of
// them ticked, makes a new job whose QUOTA1 "Q_RICOMPO" holds their triangles (vertex names
// as text) and their points (the later model's value where both know one); the question on
// a job not decomposed, the refused names with the dialog kept open, and a failure that
// takes the half-made job away.
#include "survey/volumes/TFinVolOpzRicomponi.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreDbf.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/VELVolOpzAvaRicomponi.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

class RicomposizioneTest : public TestComandiSulDisegno {
  protected:
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        ImpostaInterfaccia(&Ui);
        GlobaliLavoro.CartellaLavori = Cartella + "Dati/";
        ASSERT_TRUE(QDir().mkpath(GlobaliLavoro.CartellaLavori));
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTemporanea));
        QString percorso = GlobaliLavoro.CartellaLavori + "SCOMP.VEW";
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        GlobaliLavoro.NomeLavoro = "SCOMP";
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File("SCOMP", ".vew")));
        for (int k = 2; k <= 6; ++k)
            ASSERT_LT(AggiungiModelloPunti(punti, "SCOMP", true, 0, QuotaSconosciuta), 0);
        // P12 known in models 1 and 4, P2 in 4 only, P3 in 2 only, P4 in 1 only.
        const std::tuple<const char*, double, double, std::array<double, 6>> righe[] = {
            {"P12", 0, 0, {100, QuotaSconosciuta, QuotaSconosciuta, 104, 105, 106}},
            {"P2", 10, 0, {QuotaSconosciuta, 102, QuotaSconosciuta, 114, QuotaSconosciuta, 116}},
            {"P3",
             0,
             10,
             {QuotaSconosciuta, 103, QuotaSconosciuta, QuotaSconosciuta, QuotaSconosciuta,
              QuotaSconosciuta}},
            {"P4",
             10,
             10,
             {101, QuotaSconosciuta, QuotaSconosciuta, QuotaSconosciuta, QuotaSconosciuta,
              QuotaSconosciuta}}};
        for (const auto& [nome, est, nord, quote] : righe) {
            const int r = punti.Aggiungi();
            punti.ScriviTesto(r, "NUM", nome);
            punti.ScriviReale(r, "EST", est);
            punti.ScriviReale(r, "NORD", nord);
            for (int k = 0; k < 6; ++k)
                punti.ScriviReale(r, QStringLiteral("QUOTA%1").arg(k + 1), quote[size_t(k)]);
        }
        ASSERT_TRUE(punti.Chiudi());
        // One triangle on each model, its first vertex P12, its area the model's number.
        Tabella t;
        ASSERT_TRUE(t.Apri(File("SCOMP", ".vet")));
        for (int k = 1; k <= 6; ++k) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "QUOTA", QStringLiteral("QUOTA%1").arg(k));
            t.ScriviTesto(r, "VERTICE_A", "P12");
            t.ScriviTesto(r, "VERTICE_B", "P2");
            t.ScriviTesto(r, "VERTICE_C", "P3");
            t.ScriviReale(r, "XB", 10);
            t.ScriviReale(r, "YC", 10);
            t.ScriviReale(r, "ZA", 100 + k);
            t.ScriviReale(r, "AREA", k);
            t.ScriviReale(r, "STERRO", 10 * k);
        }
        ASSERT_TRUE(t.Chiudi());
        Scomposto(1);
        Ui.Messaggi.clear();
    }
    void TearDown() override {
        GlobaliLavoro = TGlobaliLavoro{};
        TestComandiSulDisegno::TearDown();
    }
    static QString File(const QString& lavoro, const char* estensione) {
        return GlobaliLavoro.CartellaLavori + lavoro + QString::fromLatin1(estensione);
    }
    static void Scomposto(int eseguita) {
        FileIni(GlobaliLavoro.CartellaLavori + "SCOMP.VEN")
            .ScriviIntero("SCOMPOSIZIONE", "Eseguita", eseguita);
    }
    static bool Esiste(const QString& lavoro) {
        return !QDir(GlobaliLavoro.CartellaLavori)
                    .entryList({lavoro + ".*"}, QDir::Files | QDir::CaseSensitive)
                    .isEmpty() ||
               !QDir(GlobaliLavoro.CartellaLavori)
                    .entryList({lavoro.toUpper() + ".*"}, QDir::Files)
                    .isEmpty();
    }
    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }
    // Ticks models 1 and 4, types the name and presses OK; whether the dialog was still
    // open afterwards.
    bool Esegui(const QString& nome, const QString& scelta = "100100") {
        bool aperto = false;
        QuandoAperto<TFinVolOpzRicomponi>([&](TFinVolOpzRicomponi& d) {
            for (int i = 0; i < d.ElencoQuote->count(); ++i)
                d.ElencoQuote->item(i)->setCheckState(
                    i < scelta.size() && scelta[i] == '1' ? Qt::Checked : Qt::Unchecked);
            d.NomeLavoro->setText(nome);
            d.Ok->click();
            aperto = d.isVisible();
            if (aperto)
                d.Annulla->click();
        });
        Menu("Ricomposizione");
        return aperto;
    }

    InterfacciaScriptata Ui;
};

QString Nuovo(const char* estensione) {
    const QDir lavori(GlobaliLavoro.CartellaLavori);
    for (const QString& nome : lavori.entryList({"RIC.*"}, QDir::Files))
        if (nome.endsWith(QLatin1String(estensione), Qt::CaseInsensitive))
            return lavori.filePath(nome);
    return {};
}

} // namespace

TEST_F(RicomposizioneTest, DueModelliScelti) {
    EXPECT_FALSE(Esegui("RIC"));
    EXPECT_EQ(Testi(), QStringList{"Lavoro creato correttamente"});
    EXPECT_EQ(FileIni(FileImpostazioniRilievo()).LeggiTesto("RICOMPOSIZIONE", "ElencoQuote"),
              "100100");
    // The triangles of models 1 and 4 only, all under QUOTA1, names and values as they were.
    const auto triangoli = RecordDaFuori(Nuovo(".vet"));
    ASSERT_EQ(triangoli.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(triangoli[i].value("QUOTA"), "QUOTA1");
        EXPECT_EQ(triangoli[i].value("VERTICE_A"), "P12");
        EXPECT_EQ(triangoli[i].value("VERTICE_C"), "P3");
    }
    EXPECT_EQ(triangoli[0].value("AREA").toDouble(), 1);
    EXPECT_EQ(triangoli[1].value("AREA").toDouble(), 4);
    EXPECT_EQ(triangoli[1].value("STERRO").toDouble(), 40);
    EXPECT_EQ(triangoli[1].value("ZA").toDouble(), 104);
    // P12 keeps model 4's value; P3 (model 2 only) is not there.
    QMap<QString, double> quote;
    for (const auto& r : RecordDaFuori(Nuovo(".vew")))
        quote[r.value("NUM")] = r.value("QUOTA1").toDouble();
    EXPECT_EQ(quote, (QMap<QString, double>{{"P12", 104}, {"P2", 114}, {"P4", 101}}));
    EXPECT_EQ(LeggiNomiModelliPunti(nullptr, QFileInfo(Nuovo(".vew")).completeBaseName()),
              QStringList{"Q_RICOMPO"});
}

TEST_F(RicomposizioneTest, NomeVuotoOEsistenteTengonoApertoIlDialogo) {
    const struct {
        QString nome;
        QString messaggio;
    } casi[] = {{"  ", "ATTENZIONE: è necessario specificare il nome del lavoro"},
                {"SCOMP", ""},
                {"A.B", ""}};
    for (const auto& caso : casi) {
        Ui.Messaggi.clear();
        EXPECT_TRUE(Esegui(caso.nome)) << caso.nome.toStdString();
        ASSERT_FALSE(Testi().isEmpty()) << caso.nome.toStdString();
        if (!caso.messaggio.isEmpty()) {
            EXPECT_EQ(Testi(), QStringList{caso.messaggio});
        }
    }
    // The choice was kept all the same.
    EXPECT_EQ(FileIni(FileImpostazioniRilievo()).LeggiTesto("RICOMPOSIZIONE", "ElencoQuote"),
              "100100");
}

TEST_F(RicomposizioneTest, LavoroNonScompostoChiedePrima) {
    Scomposto(0);
    FileIni(FileImpostazioniRilievo()).ScriviTesto("RICOMPOSIZIONE", "ElencoQuote", "01");
    // One dialog only: No shows none, Yes shows it with the choice saved before.
    bool aperto = false;
    QList<Qt::CheckState> spunte;
    QuandoAperto<TFinVolOpzRicomponi>([&](TFinVolOpzRicomponi& d) {
        aperto = true;
        for (int i = 0; i < d.ElencoQuote->count(); ++i)
            spunte << d.ElencoQuote->item(i)->checkState();
        d.Annulla->click();
    });
    Ui.Risposte.enqueue(IDNO);
    Menu("Ricomposizione");
    EXPECT_FALSE(aperto);
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_TRUE(Testi().first().startsWith("ATTENZIONE: Si sta cercando di eseguire la "
                                           "ricomposizine su un lavoro\n non scomposto."));
    Ui.Risposte.enqueue(IDYES);
    Menu("Ricomposizione");
    EXPECT_TRUE(aperto);
    EXPECT_EQ(spunte, (QList<Qt::CheckState>{Qt::Unchecked, Qt::Checked, Qt::Unchecked,
                                             Qt::Unchecked, Qt::Unchecked, Qt::Unchecked}));
    EXPECT_FALSE(Esiste("RIC"));
}

TEST_F(RicomposizioneTest, UnGuastoDopoLaCreazioneTogliIlLavoro) {
    // The source triangles cannot be opened: the new job goes again.
    ASSERT_TRUE(QFile::remove(File("SCOMP", ".vet")) || QFile::remove(File("SCOMP", ".VET")));
    EXPECT_EQ(RicomponiModelli("RIC", "100100"), RicomposizioneFallita);
    EXPECT_FALSE(Esiste("RIC"));
    EXPECT_FALSE(Testi().contains("Lavoro creato correttamente"));
}

TEST_F(RicomposizioneTest, UnModelloOltreIlSestoSiCopiaPerLaSuaColonna) {
    {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File("SCOMP", ".vew")));
        ASSERT_LT(AggiungiModelloPunti(punti, "SCOMP", true, 0, QuotaSconosciuta), 0);
        ASSERT_TRUE(punti.ScriviReale(2, "QUOTA7", 107));
        ASSERT_TRUE(punti.Chiudi());
        Tabella t;
        ASSERT_TRUE(t.Apri(File("SCOMP", ".vet")));
        const int r = t.Aggiungi();
        t.ScriviTesto(r, "QUOTA", "QUOTA7");
        t.ScriviTesto(r, "VERTICE_A", "P3");
        t.ScriviReale(r, "AREA", 7);
        ASSERT_TRUE(t.Chiudi());
    }
    EXPECT_EQ(RicomponiModelli("RIC", "0000001"), RicomposizioneFatta);
    const auto triangoli = RecordDaFuori(Nuovo(".vet"));
    ASSERT_EQ(triangoli.size(), 1);
    EXPECT_EQ(triangoli[0].value("VERTICE_A"), "P3");
    EXPECT_EQ(triangoli[0].value("AREA").toDouble(), 7);
    const auto punti = RecordDaFuori(Nuovo(".vew"));
    ASSERT_EQ(punti.size(), 1);
    EXPECT_EQ(punti[0].value("NUM"), "P3");
    EXPECT_EQ(punti[0].value("QUOTA1").toDouble(), 107);
}

// The recomposition failing at each of its file steps in the jobs folder in turn, SCOMP opened
// again after each: the new job's tables and its record in the jobs archive are all there or
// none, never a listed job left empty; SCOMP stays byte for byte.
TEST_F(RicomposizioneTest, UnGuastoAOgniPassoLasciaIlNuovoLavoroAssenteOIntero) {
    const QMap<QString, QByteArray> prima = ContenutoCartella(GlobaliLavoro.CartellaLavori);
    const QMap<QString, QByteArray> dopo = GuastoAOgniPasso(
        "SCOMP", [] { return RicomponiModelli("RIC", "100100") == RicomposizioneFatta; });
    EXPECT_EQ(DifferenzeCartella(prima, dopo),
              (QStringList{"DTMWORK.DBW", "RIC.VEW", "RIC.vec", "RIC.vef", "RIC.veg", "RIC.vep",
                           "RIC.vet"}));
    EXPECT_EQ(TriangoliDaFuori(Nuovo(".vet")), (QStringList{"P12,P2,P3", "P12,P2,P3"}));
    EXPECT_EQ(RecordUnitiDaFuori(Nuovo(".vew"), {"QUOTA1"}, ""),
              (QStringList{"104.0", "114.0", "101.0"}));
    EXPECT_EQ(LeggiNomiModelliPunti(nullptr, "RIC"), QStringList{"Q_RICOMPO"});
}
