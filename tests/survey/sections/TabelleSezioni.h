#pragma once
// Sections of the job "CAVA" that the tests write row by row (from the shipped STRUCT.INF),
// its section register, and what python3-dbfread reads back.
#include "foundation/CADGlobali.h"
#include "support/TabelleLavoro.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/sections/store/VELSezioni.h"

struct RigaSezioneProva {
    QString Punto;
    double Est = 0, Nord = 0, Dprog = 0;
    std::vector<double> Quote{}; // the section's models in field order; missing ones unknown
};

// Section `nome` made afresh with `modelli` model columns QUOTA1.. and these rows.
inline void ScriviRigheSezione(const QString& nome, const std::vector<RigaSezioneProva>& righe,
                               int modelli) {
    ASSERT_EQ(CreaTabellaDaStruct("SINGOLA_SEZ", FileSezione(nome)), 0);
    Tabella t;
    ASSERT_TRUE(t.Apri(FileSezione(nome)));
    for (int n = 2; n <= modelli; ++n)
        ASSERT_EQ(AggiungiModelloSezione(t, "CAVA", n, nome, QuotaSconosciuta), -n);
    const QStringList colonne = LeggiModelliSezione(&t, nome);
    for (const RigaSezioneProva& r : righe) {
        const int i = t.Aggiungi();
        ASSERT_TRUE(t.ScriviTesto(i, "PUNTOBC", r.Punto));
        ASSERT_TRUE(t.ScriviReale(i, "EST", r.Est));
        ASSERT_TRUE(t.ScriviReale(i, "NORD", r.Nord));
        ASSERT_TRUE(t.ScriviReale(i, "DPROG", r.Dprog));
        for (int m = 0; m < colonne.size(); ++m)
            ASSERT_TRUE(t.ScriviReale(i, colonne[m],
                                      m < int(r.Quote.size()) ? r.Quote[m] : QuotaSconosciuta));
    }
    ASSERT_TRUE(t.Chiudi());
}

// A previous version's group register `cartella` + "rgTEST.dbf" naming these section files,
// at distances 10, 20 ... and of origin "V8".
inline void ScriviGruppoVelmar8(const QString& cartella, const QStringList& sezioni) {
    Tabella t;
    ASSERT_TRUE(t.Crea(cartella + "rgTEST.dbf", {{"SEZIONE", 'C', 60, 0},
                                                 {"DISTANZA", 'N', 14, 3},
                                                 {"AREA", 'N', 16, 3},
                                                 {"ORIG", 'C', 10, 0}}));
    for (int i = 0; i < sezioni.size(); ++i) {
        const int r = t.Aggiungi();
        t.ScriviTesto(r, "SEZIONE", sezioni[i]);
        t.ScriviReale(r, "DISTANZA", 10 * (i + 1));
        t.ScriviTesto(r, "ORIG", "V8");
    }
    ASSERT_TRUE(t.Chiudi());
}

// A previous version's section file of two points V1 (at 0) and V2 (at 5) with current
// elevations `quota`, `quota` + 1 and the design elevation `quota` - 10 at both.
inline void ScriviSezioneVelmar8(const QString& cartella, const QString& nome, double quota) {
    Tabella t;
    ASSERT_TRUE(t.Crea(cartella + nome, {{"PUNTO", 'N', 6, 0},
                                         {"PUNTOBC", 'C', 10, 0},
                                         {"EST", 'N', 14, 3},
                                         {"NORD", 'N', 14, 3},
                                         {"DPROG", 'N', 12, 3},
                                         {"QUOTA", 'N', 10, 3},
                                         {"QUOTA_PR", 'N', 10, 3}}));
    for (int i = 0; i < 2; ++i) {
        const int r = t.Aggiungi();
        t.ScriviTesto(r, "PUNTOBC", "V" + QString::number(i + 1));
        t.ScriviReale(r, "EST", 5 * i);
        t.ScriviReale(r, "DPROG", 5 * i);
        t.ScriviReale(r, "QUOTA", quota + i);
        t.ScriviReale(r, "QUOTA_PR", quota - 10);
    }
    ASSERT_TRUE(t.Chiudi());
}

// A line of the provisional trace of a section (owner code 88), from its first end.
struct SegmentoTraccia {
    double X1, Y1, X2, Y2;
    qint64 Colore = 0xFFFFFF;
    bool operator==(const SegmentoTraccia&) const = default;
};

// The provisional lines of the drawing, in drawing order.
inline std::vector<SegmentoTraccia> TracciaProvvisoria() {
    std::vector<SegmentoTraccia> linee;
    for (const auto& e : StatoCAD.ListaEntita)
        if (e->Stato == CodiceProvvisorio && e->Tipo == 'L' && e->Ruolo == 'E')
            linee.push_back({e->X1, e->Y1, e->X2, e->Y2, e->Colore});
    return linee;
}

class TestConSezioni : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        ASSERT_EQ(CreaTabellaDaStruct("GRUPPO_SEZ", File(".veg")), 0);
    }

    static QString Sezione(const QString& nome) { return FileSezione(nome); }

    static void ScriviSezione(const QString& nome, const std::vector<RigaSezioneProva>& righe,
                              int modelli = 1) {
        ScriviRigheSezione(nome, righe, modelli);
    }

    // Register rows: SEZIONE and ORIGINE.
    static void Registro(std::initializer_list<std::pair<QString, QString>> righe) {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".veg")));
        for (const auto& [sezione, origine] : righe) {
            const int r = t.Aggiungi();
            ASSERT_TRUE(t.ScriviTesto(r, "SEZIONE", sezione));
            ASSERT_TRUE(t.ScriviTesto(r, "ORIGINE", origine));
        }
        ASSERT_TRUE(t.Chiudi());
    }

    static QStringList ColonnaSezione(const QString& nome, const QString& campo) {
        return ColonnaDaFuori(Sezione(nome), campo);
    }
};
