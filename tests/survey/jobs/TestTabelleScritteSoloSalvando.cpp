// A job's tables keep on disk what their last explicit save wrote: a change whose work stops
// before its end (an exception, an early return that drops the table, the same table opened
// again over it) leaves each file byte-identical and is reported with the file's path;
// Chiudi writes the change.
#include "platform/Tabella.h"
#include "support/SalvataggiDimenticati.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/FunzioniDBase.h"

#include <stdexcept>

#include <gtest/gtest-spi.h>

namespace {

enum class Fine { Eccezione, UscitaAnticipata, Riapertura, Chiudi };

struct CasoTabella {
    const char* Nome;
    const char* Estensione;
    const char* Struttura; // the STRUCT.INF section that creates it
};

const CasoTabella Tabelle[] = {
    {"punti", ".vew", "PUNTI"},
    {"triangoli", ".vet", "TRIANGOLI"},
    {"linee", ".vec", "CONTORNI"},
    {"sezione", "_001.vez", "SINGOLA_SEZ"},
};

const struct {
    const char* Nome;
    Fine Come;
} Fini[] = {
    {"eccezione", Fine::Eccezione},
    {"uscita anticipata", Fine::UscitaAnticipata},
    {"riapertura", Fine::Riapertura},
    {"Chiudi", Fine::Chiudi},
};

// The first character field of the table: every one of these tables has one.
QString CampoTesto(const Tabella& t) {
    for (const DefinizioneCampo& c : t.Struttura())
        if (c.Tipo == 'C')
            return c.Nome;
    return QString();
}

// A change of the first record and an appended one, then the end of the work as asked. True
// when the work reached its end.
bool Modifica(const QString& file, Fine come) {
    Tabella t;
    if (!t.Apri(file))
        return false;
    const QString campo = CampoTesto(t);
    if (!t.ScriviTesto(0, campo, "CAMBIATO") || !t.ScriviTesto(t.Aggiungi(), campo, "NUOVO"))
        return false;
    switch (come) {
    case Fine::Eccezione:
        throw std::runtime_error("interrotto");
    case Fine::UscitaAnticipata:
        return false;
    case Fine::Riapertura:
        // Opened again, the table holds the file's records, not the dropped change.
        EXPECT_TRUE(t.Apri(file));
        EXPECT_EQ(t.ContaRecord(), 1);
        EXPECT_EQ(t.LeggiTesto(0, campo).trimmed(), QStringLiteral("PRIMO"));
        return false;
    case Fine::Chiudi:
        break;
    }
    return t.Chiudi();
}

class TabelleScritteSoloSalvando : public TestConTabelleLavoro {};

} // namespace

TEST_F(TabelleScritteSoloSalvando, UnaModificaInterrottaLasciaIlFileComEraChiudiLaScrive) {
    for (const CasoTabella& tabella : Tabelle)
        for (const auto& fine : Fini) {
            SCOPED_TRACE(std::string(tabella.Nome) + ", " + fine.Nome);
            const QString file = File(tabella.Estensione);
            ASSERT_EQ(CreaTabellaDaStruct(tabella.Struttura, file), 0);
            {
                Tabella t;
                ASSERT_TRUE(t.Apri(file));
                ASSERT_TRUE(t.ScriviTesto(t.Aggiungi(), CampoTesto(t), "PRIMO"));
                ASSERT_TRUE(t.Chiudi());
            }
            const QByteArray prima = ContenutoFile(file);
            SalvataggiDimenticatiAttesi dimenticati;
            bool finita = false;
            try {
                finita = Modifica(file, fine.Come);
            } catch (const std::runtime_error&) {
                EXPECT_EQ(fine.Come, Fine::Eccezione);
            }
            if (fine.Come != Fine::Chiudi) {
                EXPECT_EQ(ContenutoFile(file), prima);
                EXPECT_EQ(dimenticati.Percorsi, QStringList{RisolviPercorso(file)});
                continue;
            }
            EXPECT_TRUE(finita);
            EXPECT_TRUE(dimenticati.Percorsi.isEmpty());
            const QString campo = [&] {
                Tabella t;
                EXPECT_TRUE(t.Apri(file));
                return CampoTesto(t);
            }();
            QStringList valori;
            for (const auto& record : RecordDaFuori(file))
                valori.append(record.value(campo));
            EXPECT_EQ(valori, (QStringList{"CAMBIATO", "NUOVO"}));
        }
}

TEST_F(TabelleScritteSoloSalvando, UnSalvataggioDimenticatoFallisceIlTestNominandoLaTabella) {
    static QString file;
    file = File(".vew");
    const QByteArray prima = ContenutoFile(file);
    EXPECT_NONFATAL_FAILURE(
        {
            Tabella t;
            if (t.Apri(file))
                t.ScriviTesto(t.Aggiungi(), "NUM", "DIMENTICATO");
        },
        "CAVA.vew");
    EXPECT_EQ(ContenutoFile(file), prima);
}
