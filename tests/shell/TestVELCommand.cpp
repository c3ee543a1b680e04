/*
 * Checks that the survey's commands join the CAD registry and do their work when run by code. Each
 * test builds the lists with CreaListeDisegno and then calls RegistraComandiRilievo, in that
 * order, because the survey entries are expected after the CAD ones. The first two tests look only
 * at the registry: codes, texts, images and the stored procedures. The last two run codes through
 * EseguiComando and compare the drawing in StatoCAD, the lines recorded by Ui and the job files on
 * disk.
 */
#include "shell/VELCommand.h"

#include "foundation/CADGlobali.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "shell/CADCommandi.h"
#include "support/LavoroVuoto.h"
#include "support/StatoIntatto.h"
#include "survey/jobs/VELCancellaRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QFile>

#include <vector>

namespace {

// Both helpers split the registry at code 2000: lower codes count as CAD entries, the rest as
// survey entries.
class ComandiRilievoTest : public TestConLavori {
  protected:
    // The codes from the first survey entry on, in registry order.
    static std::vector<int> CodiciRilievo() {
        std::vector<int> codici;
        for (const auto& voce : StatoCAD.ElencoComandi)
            if (voce->Codice >= 2000)
                codici.push_back(voce->Codice);
        return codici;
    }

    // The position of the first survey entry, or the size of the list when there is none, so an
    // empty survey part looks like one that would start at the end.
    static size_t PrimaVoceRilievo() {
        const auto& elenco = StatoCAD.ElencoComandi;
        for (size_t i = 0; i < elenco.size(); ++i)
            if (elenco[i]->Codice >= 2000)
                return i;
        return elenco.size();
    }
};

// The codes are not contiguous (2007 is followed by 2010, 2014 by 2100), so they are written out
// instead of built from ranges. Order matters too: the list is compared element by element with
// the registry.
const std::vector<int> CodiciAttesi = {
    2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007, 2010, 2011, 2012, 2013, 2014, 2100, 2101,
    2102, 2103, 2104, 2200, 2201, 2202, 2203, 2204, 2205, 2206, 2300, 2301, 2302, 2303, 2304,
    2305, 2306, 2400, 2401, 2402, 2403, 2404, 2405, 2406, 2500, 2501, 2502, 2503, 2504, 2600,
    2601, 2602, 2603, 2604, 2605, 2606, 2607, 2608, 2609, 2610, 2611, 2612, 2613, 2614};

// The entry starts a feature of the survey: its procedure holds the forwarder, not only the
// message of a feature not built yet.
bool FunzioneCostruita(int codice) {
    // The code must be registered already, since the index found is used directly to reach the
    // entry.
    const InfoOper& voce = *StatoCAD.ElencoComandi[size_t(CercaIndiceComando(codice))];
    // target gives a pointer only when the stored callable is exactly an AvvioRilievo; another
    // kind of callable gives null. Both this and the inner Esegui must be there for the entry to
    // count as built.
    const AvvioRilievo* avvio = voce.Esegui.target<AvvioRilievo>();
    return avvio != nullptr && avvio->Esegui != nullptr;
}

} // namespace

TEST_F(ComandiRilievoTest, LeVociDelRilievoSeguonoQuelleCADUnaVoltaSola) {
    CreaListeDisegno();
    // Taken before the registration, so it is also the index where the first survey entry must
    // land.
    const size_t vociCAD = StatoCAD.ElencoComandi.size();
    RegistraComandiRilievo();
    EXPECT_EQ(StatoCAD.GancioCancella, &CancellaElementiRilievo);
    // Comparing the whole list catches a missing code, a wrong order and an entry registered
    // twice, which would show its code again.
    EXPECT_EQ(CodiciRilievo(), CodiciAttesi);
    EXPECT_EQ(PrimaVoceRilievo(), vociCAD);

    const struct {
        int Codice;
        const char* Descrizione;
        int Lista, Indice;
    } voci[] = {
        {2000, "Imposta lavoro", 8, 0},
        {2013, "Cancella topografico ContDisc Raccorda", 8, 0},
        {2100, "Edit grafico Contorni-Discontinuità", 9, 0},
        {2402, "Crea sezioni da linee polilinee su entità", 12, 2},
        {2614, "Momento di trasporto", 14, 14},
    };
    for (const auto& v : voci) {
        const InfoOper& voce = *StatoCAD.ElencoComandi[CercaIndiceComando(v.Codice)];
        // The expected texts are UTF-8 literals, some with accented letters such as
        // "Discontinuità", so they are decoded before the comparison.
        EXPECT_EQ(voce.Descrizione, QString::fromUtf8(v.Descrizione)) << v.Codice;
        EXPECT_EQ(voce.NumeroListaImmagini, v.Lista) << v.Codice;
        EXPECT_EQ(voce.IndiceImmagine, v.Indice) << v.Codice;
    }
}

TEST_F(ComandiRilievoTest, OgniCodiceDelRilievoAvviaLaSuaFunzione) {
    CreaListeDisegno();
    RegistraComandiRilievo();
    // An entry without its feature holds the message "Comando non ancora disponibile"
    // instead of a function of the survey.
    for (const int codice : CodiciAttesi)
        EXPECT_TRUE(FunzioneCostruita(codice)) << codice;
}

TEST_F(ComandiRilievoTest, LaCancellazioneTopograficaPassaDalRegistroAlLavoro) {
    // QFile::copy does not overwrite, so this stops the test both when the source is missing and
    // when the target is already there.
    ASSERT_TRUE(
        QFile::copy(CartellaDefaultProgramma() + "STRUCT.INF", CartellaProgramma + "STRUCT.INF"));
    QString percorso = Lavori("CAVA.VEW");
    ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
    GlobaliLavoro.NomeLavoro = "CAVA";
    // Opens the table again at each call, so the names come from what the command left on disk and
    // not from a table still held in memory.
    const auto punti = [&] {
        Tabella t;
        EXPECT_TRUE(t.Apri(percorso));
        QStringList nomi;
        for (int r = 0; r < t.ContaRecord(); ++r)
            nomi.append(t.LeggiTesto(r, "NUM"));
        return nomi;
    };
    CreaListeDisegno();
    RegistraComandiRilievo();
    // The point erased with each code, answering the question as told.
    const struct {
        int Codice;
        int Risposta;
        bool Cancellato;
        QStringList Punti;
    } casi[] = {{122, IDYES, true, {"P1"}}, {2010, IDNO, false, {"P1"}}, {2010, IDYES, true, {}}};
    // Code 122 answered yes empties the drawing but leaves P1 in the job's table. Code 2010
    // answered no keeps both, and answered yes removes both, so only the survey's code reaches the
    // archive.
    for (const auto& caso : casi) {
        {
            // Each round starts again from a table with P1 as its only record, whatever the round
            // before did. The table is closed before the command runs on the same job.
            Tabella t;
            ASSERT_TRUE(t.Apri(percorso));
            t.Azzera();
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "NUM", "P1");
            t.ScriviReale(r, "EST", 100.5);
            t.ScriviReale(r, "NORD", 200.25);
            ASSERT_TRUE(t.Chiudi());
        }
        StatoCAD.ListaEntita.clear();
        auto punto = std::make_unique<InfoEntita>();
        punto->Ruolo = 'E', punto->Tipo = 'P', punto->MarcaSelezione = 1;
        // The same coordinates as EST and NORD of P1, the only link the test sets between the
        // drawn point and the record.
        punto->X1 = 100.5, punto->Y1 = 200.25;
        StatoCAD.ListaEntita.push_back(std::move(punto));
        // The point goes straight into the list, so the counters that go with it are set by hand.
        StatoCAD.ContatoreEntita = StatoCAD.ContatoreSelezionati = 1;
        // Queued first, because the command asks its question while EseguiComando is running.
        Ui.Risposte.enqueue(caso.Risposta);
        Ui.Righe.clear();
        EseguiComando(caso.Codice);
        // An answer that was not used must not reach the question of the next case.
        Ui.Risposte.clear();
        EXPECT_EQ(StatoCAD.ListaEntita.empty(), caso.Cancellato) << caso.Codice;
        EXPECT_EQ(Ui.Righe.last(),
                  QString("CANCELLA: %1 entita' cancellate").arg(caso.Cancellato ? 1 : 0))
            << caso.Codice;
        EXPECT_EQ(punti(), caso.Punti) << caso.Codice;
        if (!caso.Cancellato) {
            // A refused erasure still drops the selection: the mark goes from 1 back to 0.
            EXPECT_EQ(StatoCAD.ListaEntita.front()->MarcaSelezione, 0);
        }
    }
}

TEST_F(ComandiRilievoTest, OgniCodiceNonAncoraCostruitoLoDiceENonToccaDisegnoNeLavoro) {
    CopiaLavoroEsempio();
    CreaListeDisegno();
    RegistraComandiRilievo();
    auto punto = std::make_unique<InfoEntita>();
    punto->Ruolo = 'E', punto->Tipo = 'P', punto->MarcaSelezione = 1;
    punto->X1 = 100.5, punto->Y1 = 200.25;
    StatoCAD.ListaEntita.push_back(std::move(punto));
    StatoCAD.ContatoreEntita = StatoCAD.ContatoreSelezionati = 1;
    // Read once, after the point is in place, and used for each code run below, so a change made
    // by one command also shows in the comparisons after it.
    const StatoIntatto prima = StatoIntatto::Leggi();
    // Without job files in the snapshot, the comparison would say nothing about the archive.
    ASSERT_FALSE(prima.FileLavori.isEmpty());
    for (const int codice : CodiciAttesi) {
        if (FunzioneCostruita(codice))
            continue;
        Ui.Righe.clear();
        EseguiComando(codice);
        const InfoOper& voce = *StatoCAD.ElencoComandi[CercaIndiceComando(codice)];
        // The whole list is compared, so one line and no other may be written.
        EXPECT_EQ(Ui.Righe, QStringList{"Comando non ancora disponibile: " + voce.Descrizione})
            << codice;
        EXPECT_EQ(StatoCAD.UltimoComando, codice);
        EXPECT_TRUE(Ui.Messaggi.isEmpty()) << codice;
        ConfrontaStatoIntatto(prima, StatoIntatto::Leggi(), QString::number(codice));
    }
}
