// The check of boundary and break lines and the repairs that delete lines, on small tables
// read back by python3-dbfread.
#include "survey/jobs/VELControlloContDisc.h"

#include "support/TabelleLavoro.h"
#include "survey/base/VELFunzioniGeometria.h"

#include <QDir>
#include <QRandomGenerator>

#include <cmath>
#include <numeric>

namespace {

// SetUp prepares two models and six points. A test adds lines, runs Controlla and looks at three
// results: the return value, the texts in Errori and the columns of the .vec table, which are read
// from outside the program and therefore show what really reached the disk.
class ControlloContDiscTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        Modelli(2);
        PuntiBase();
    }

    // The braces hold the heights in QUOTA1 and QUOTA2. M lies on the middle of P1-P2, the segment
    // M-N meets the diagonal P1-P3 at (2,2), and S has a height in the second model alone.
    static void PuntiBase() {
        Punti({{"P1", 0, 0, {1, 2}},
               {"P2", 4, 0, {1, 2}},
               {"P3", 4, 4, {1, 2}},
               {"M", 2, 0, {1, 2}},
               {"N", 2, 3, {1, 2}},
               {"S", 9, 9, {QuotaSconosciuta, 2}}});
    }

    // The table is closed before returning so that Colonna can read the finished file. With tutte
    // false, pairs of lines are not reported.
    int Controlla(bool tutte) {
        Tabella linee;
        EXPECT_TRUE(linee.Apri(File(".vec")));
        const int risultato = ControllaContDisc("CAVA", linee, tutte, Errori);
        EXPECT_TRUE(linee.Chiudi());
        return risultato;
    }

    QStringList Colonna(const char* campo) const { return ColonnaDaFuori(File(".vec"), campo); }
};

} // namespace

// Names are matched without regard to case and outer blanks, and a lower case type is accepted.
// The two texts in Errori are the heading of the report, not errors, so the result is still 0. TMP
// stays blank on a line without errors.
TEST_F(ControlloContDiscTest, LeEstremitaSiRileggonoDaiPunti) {
    Linee({{"p1 ", " P2", "c"}});
    EXPECT_EQ(Controlla(true), 0);
    EXPECT_EQ(Errori, (QStringList{"Contorni/Discontinuità controllati: 1", QString(8, ' ')}));
    const TabellaLetta letti = LeggiDaFuori(File(".vec"));
    for (const auto& [campo, valore] :
         {std::pair{"XA", "0.0"}, {"XB", "4.0"}, {"YB", "0.0"}, {"ZB", "1.0"}, {"TMP", ""}})
        EXPECT_EQ(letti.Colonna(campo), QStringList{valore}) << campo;
}

// Code 3 in TMP marks equal ends, code 7 an unknown point, height or model. An unknown point
// leaves XB at 0.0, and 999999.999 in ZB is the unknown height. A wrong type is reported and the
// line then treated as a break line. P1-S fails in QUOTA1, where S has no height, and passes in
// QUOTA2, where it reads 2.0.
TEST_F(ControlloContDiscTest, ErroriDiUnaLinea) {
    const struct {
        LineaProva Linea;
        QStringList Righe;
        const char* Codice;
        const char *Xb, *Zb;
    } casi[] = {
        {{"P1", "p1", "D"}, {"Discontinuità con punti uguali alla linea 1"}, "3", "0.0", "1.0"},
        {{"P1", "P1", "C"}, {"Contorno con punti uguali alla linea 1"}, "3", "0.0", "1.0"},
        {{"P1", "P1", "X"},
         {"Contorno/Discontinuità non corretto alla linea 1",
          "Discontinuità con punti uguali alla linea 1"},
         "3",
         "0.0",
         "1.0"},
        {{"P1", "PX", "C"},
         {"Contorno/Discontinuità con Punto B (PX) sconosciuto alla linea 1",
          "Contorno/Discontinuità con punti a quota sconosciuta alla linea 1"},
         "7",
         "0.0",
         "999999.999"},
        {{"P1", "S", "D"},
         {"Contorno/Discontinuità con punti a quota sconosciuta alla linea 1"},
         "7",
         "9.0",
         "999999.999"},
        {{"P1", "S", "D", "QUOTA2"}, {}, "", "9.0", "2.0"},
        {{"P1", "P2", "C", "QUOTA5"},
         {"Contorno riferito ad uno Strato/Modello (QUOTA5) inesistente alla linea 1",
          "Contorno/Discontinuità con punti a quota sconosciuta alla linea 1"},
         "7",
         "4.0",
         "999999.999"},
        {{"P1", "P2", "D", ""},
         {"Discontinuità riferita ad uno Strato/Modello () inesistente alla linea 1",
          "Contorno/Discontinuità con punti a quota sconosciuta alla linea 1"},
         "7",
         "4.0",
         "999999.999"},
    };
    for (const auto& caso : casi) {
        // SetUp runs once for the whole table of cases, so models and points are rebuilt here to
        // make the tested line number 1 again.
        Ricomincia();
        Modelli(2);
        PuntiBase();
        Linee({caso.Linea});
        AttendiControllo([&] { return Controlla(true); }, caso.Righe, File(".vec"),
                         {{"TMP", {caso.Codice}}, {"XB", {caso.Xb}}, {"ZB", {caso.Zb}}});
    }
}

// Code 5 marks coinciding lines, code 6 crossing ones, on both lines of the pair. The report names
// a line from its western end, so P2-P1 appears as P1,P2; N and M share x = 2 and keep their
// stored order. The pair starts with the line that begins further west: P1-P3 starts at x = 0 and
// M-N at x = 2, hence "linee 2 e 1". Lines of different models are not compared.
TEST_F(ControlloContDiscTest, CoppieDiLineeDiUnoStessoModello) {
    const struct {
        std::vector<LineaProva> Linee;
        QStringList Righe;
        QStringList Codici;
    } casi[] = {
        {{{"P1", "P2"}, {"P2", "P1"}},
         {"Contorni/Discontinuità coincidenti alle linee 1 e 2 (P1,P2 - P1,P2)"},
         {"5", "5"}},
        {{{"P1", "P2"}, {"P2", "P1", "D", "QUOTA2"}}, {}, {"", ""}},
        // Sharing an end and otherwise apart.
        {{{"P1", "P2"}, {"P2", "P3"}}, {}, {"", ""}},
        // The end of the later line on the middle of the first.
        {{{"P1", "P2"}, {"N", "M"}},
         {"Contorni/Discontinuità intersecanti alle linee 1 e 2 (P1,P2 - N,M)"},
         {"6", "6"}},
        // Crossing.
        {{{"M", "N", "C"}, {"P1", "P3"}},
         {"Contorni/Discontinuità intersecanti alle linee 2 e 1 (P1,P3 - M,N)"},
         {"6", "6"}},
    };
    for (const auto& caso : casi) {
        Ricomincia();
        Modelli(2);
        PuntiBase();
        // Linee appends, so separate calls number the lines from 1 in this order.
        for (const LineaProva& linea : caso.Linee)
            Linee({linea});
        AttendiControllo([&] { return Controlla(true); }, caso.Righe, File(".vec"),
                         {{"TMP", caso.Codici}});
        Errori = {};
        // The same table gives 0 when the pairs are left out, since the single lines have no
        // fault.
        EXPECT_EQ(Controlla(false), 0);
    }
}

// The first two lines coincide and would get code 5 on their own. The unknown PX on the third ends
// the check before the comparison, so their codes stay blank.
TEST_F(ControlloContDiscTest, DopoUnErroreDeiPuntiNonSiConfrontanoLeLinee) {
    Linee({{"P1", "P2"}, {"P2", "P1"}, {"P1", "PX"}});
    EXPECT_EQ(Controlla(true), 1);
    EXPECT_TRUE(Segnalazioni().filter("coincidenti").isEmpty());
    EXPECT_EQ(Colonna("TMP"), (QStringList{"", "", "7"}));
}

TEST_F(ControlloContDiscTest, ArchivioDeiPuntiBloccatoETabellaSenzaEstremi) {
    Linee({{"P1", "P2"}});
    {
        // The test holds the points table open, which makes the check's own opening fail; the end
        // of the block releases it.
        Tabella bloccata;
        ASSERT_TRUE(bloccata.Apri(File(".vew")));
        EXPECT_EQ(Controlla(true), -1);
    }
    EXPECT_EQ(Errori, (QStringList{"Attenzione: impossibile aprire l'archivio dei punti!",
                                   "Impossibile controllare i contorni/discontinuità!"}));
    Tabella strana;
    // This table lacks PB and the other columns the check needs. The result is the same -1, for a
    // check that could not begin, and the wait window must not be left open.
    ASSERT_TRUE(strana.Crea(Lavori("STRANA.vec"), {{"PA", 'C', 10, 0}, {"TMP", 'C', 1, 0}}));
    strana.Aggiungi();
    QStringList errori;
    EXPECT_EQ(ControllaContDisc("CAVA", strana, true, errori), -1);
    EXPECT_EQ(errori.size(), 2);
    EXPECT_FALSE(Ui.FinestraAttesa);
    strana.Abbandona();
}

TEST_F(ControlloContDiscTest, UnValoreRifiutatoFermaIlControllo) {
    Linee({{"P1", "P2"}});
    Tabella linee;
    // The columns for reading a line and storing its ends are there but TMP is not, so the check
    // begins and then has a value refused. That gives -2, apart from the -1 of a check that never
    // began.
    ASSERT_TRUE(linee.Crea(Lavori("SENZATMP.vec"), {{"PA", 'C', 10, 0},
                                                    {"PB", 'C', 10, 0},
                                                    {"TPL", 'C', 1, 0},
                                                    {"QUOTA", 'C', 10, 0},
                                                    {"XA", 'N', 17, 3},
                                                    {"YA", 'N', 17, 3},
                                                    {"ZA", 'N', 12, 3},
                                                    {"XB", 'N', 17, 3},
                                                    {"YB", 'N', 17, 3},
                                                    {"ZB", 'N', 12, 3}}));
    ASSERT_TRUE(linee.AggiungiDa(File(".vec")));
    EXPECT_EQ(ControllaContDisc("CAVA", linee, true, Errori), -2);
    ASSERT_EQ(Errori.size(), 5);
    EXPECT_EQ(Errori[2], "Attenzione: errore non previsto durante il controllo dei "
                         "contorni/discontinuità");
    EXPECT_EQ(Errori[4], "Non è possibile completare il controllo dei punti");
    EXPECT_FALSE(Ui.FinestraAttesa);
    linee.Abbandona(); // changed for the test's reading alone
}

TEST_F(ControlloContDiscTest, EscConfermatoFermaIlControllo) {
    Linee({{"P1", "P2"}, {"P2", "P3"}});
    // The press before the start, six points, then Esc on the first line.
    Esc({true, false, false, false, false, false, false, true});
    // The answer has to be queued beforehand, because the confirmation is asked while Controlla is
    // running.
    Ui.Risposte.enqueue(IDYES);
    EXPECT_EQ(Controlla(true), 255);
    EXPECT_EQ(Errori.last(), "Operazione interrotta dall'utente");
    EXPECT_EQ(Colonna("PA").size(), 2);
    // An interrupted check still removes its temporary index and closes the wait window, and the
    // lines are all still there.
    EXPECT_FALSE(QFile::exists(StatoCAD.CartellaTemporanea + "IND_CHK.TMP"));
    EXPECT_FALSE(Ui.FinestraAttesa);
}

TEST_F(ControlloContDiscTest, EliminaLeLineeConPuntiUguali) {
    // The second and fourth lines join a point to itself, the second only after trimming and
    // ignoring case. P2 and P3 remain as the ends of the other two.
    Linee({{"P1", "P2"}, {" p1", "P1 "}, {"P2", "P3"}, {"P3", "P3"}});
    EXPECT_EQ(EliminaContDiscPuntiUguali(File(".vec")), 0);
    EXPECT_EQ(Colonna("PB"), (QStringList{"P2", "P3"}));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    EXPECT_FALSE(Ui.FinestraAttesa);
    // A table that is not there: one message, naming it.
    EXPECT_EQ(EliminaContDiscPuntiUguali(Lavori("MANCA.vec")), 1);
    EXPECT_EQ(Testi(), QStringList{"Errore durante l'apertura del lavoro\n(File " +
                                   Lavori("MANCA.vec") + " non trovato)"});
}

TEST_F(ControlloContDiscTest, ComandoDelMenu) {
    // No points are written after Ricomincia: the command compares the two names alone.
    for (const int risposta : {IDNO, IDYES}) {
        Ricomincia();
        Linee({{"P1", "P2"}, {"p2 ", " P2"}});
        Ui.Risposte.enqueue(risposta);
        CancellaContDiscPuntiUguali();
        EXPECT_EQ(Testi(), QStringList{"Eliminare i contorni/discontinuità con punti uguali?"});
        // The flag also carries other bits, such as the icon, so the mask isolates the buttons.
        EXPECT_EQ(Ui.Messaggi[0].Flag & MB_MASCHERA_PULSANTI, MB_YESNO);
        EXPECT_EQ(Colonna("PA").size(), risposta == IDYES ? 1 : 2);
    }
    // Without a current job nothing is asked.
    Ricomincia();
    // The question mark stands for no current job. The single message expected below is the
    // warning, which shows that the question was not asked.
    GlobaliLavoro.NomeLavoro = "?";
    CancellaContDiscPuntiUguali();
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_TRUE(Ui.Messaggi[0].Testo.startsWith("Attenzione: nessun lavoro corrente."));
}

TEST_F(ControlloContDiscTest, EliminaLeLineeOrfaneComeLeVedeIlControllo) {
    // "p1" is P1 for the check: the line stays. PX is no point: that line goes.
    Linee({{"p1", "P2"}, {"P1", "PX"}, {" P2 ", "P3"}});
    EliminaContDiscOrfani();
    EXPECT_EQ(Colonna("PB"), (QStringList{"P2", "P3"}));
    // Confirms that the deletion and the check agree on which names are known points.
    EXPECT_EQ(Controlla(false), 0);
    // Without the points table nothing happens, silently.
    ASSERT_TRUE(QFile::remove(File(".vew")));
    Linee({{"P1", "PX"}});
    EliminaContDiscOrfani();
    // The two lines kept before and the new one: the orphan P1-PX stays, since without points
    // nothing can be judged an orphan.
    EXPECT_EQ(Colonna("PB").size(), 3);
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

// Compares the report with a plain double loop over the same lines, built below from the geometry
// functions. Errori must match text by text, so the order of the pairs counts as well as their
// number.
TEST_F(ControlloContDiscTest, LeCoppieSonoQuelleDelConfrontoDiOgniLineaSuccessiva) {
    // Sixty short lines over a square, some sharing an end, some crossing, some coinciding.
    Ricomincia();
    // A fixed seed, so the lines are the same from run to run.
    QRandomGenerator casuale(17);
    struct Estremo {
        QString Nome;
        double X, Y;
    };
    std::vector<std::pair<Estremo, Estremo>> linee;
    {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        // Millimetres, as the table keeps them.
        const auto punto = [&](double x, double y) {
            const Estremo e{"R" + QString::number(punti.ContaRecord() + 1),
                            std::round(x * 1000) / 1000, std::round(y * 1000) / 1000};
            ScriviPunti(punti, {{e.Nome, e.X, e.Y, {1}}});
            return e;
        };
        for (int k = 0; k < 60; ++k) {
            const double x = casuale.bounded(100.0), y = casuale.bounded(100.0);
            const Estremo a = k % 5 == 4 ? linee[size_t(k - 3)].second : punto(x, y);
            // The second end lies within 20 of the first in x and y, so the lines are short beside
            // the square of 100 and many pairs are apart.
            const Estremo b =
                punto(a.X + casuale.bounded(40.0) - 20, a.Y + casuale.bounded(40.0) - 20);
            linee.push_back({a, b});
        }
        linee.push_back({linee[7].second, linee[7].first});
        // Closed here because the check has to open the points table itself.
        ASSERT_TRUE(punti.Chiudi());
    }
    Tabella tabella;
    ASSERT_TRUE(tabella.Apri(File(".vec")));
    for (const auto& [a, b] : linee) {
        const int r = tabella.Aggiungi();
        tabella.ScriviTesto(r, "PA", a.Nome);
        tabella.ScriviTesto(r, "PB", b.Nome);
        tabella.ScriviTesto(r, "TPL", "D");
        // One model for the whole table, so no pair is skipped for belonging to different models.
        tabella.ScriviTesto(r, "QUOTA", "QUOTA1");
    }
    ASSERT_TRUE(tabella.Chiudi());

    // Every later line in the order of the western ends (ties in the order of the names)
    // while its western end is not beyond the eastern end of the first.
    const int n = int(linee.size());
    std::vector<int> perNome(static_cast<size_t>(n));
    std::iota(perNome.begin(), perNome.end(), 0);
    const auto chiave = [&](int r) {
        return linee[size_t(r)].first.Nome + " " + linee[size_t(r)].second.Nome;
    };
    // Sorting by name first and then, stably, by western end leaves the lines with equal x in the
    // order of their names.
    std::stable_sort(perNome.begin(), perNome.end(),
                     [&](int a, int b) { return chiave(a) < chiave(b); });
    // Ends with equal x keep their stored order, as with N,M in the test of the pairs.
    const auto ovest = [&](int r) {
        const auto& [a, b] = linee[size_t(r)];
        return b.X < a.X ? std::pair{b, a} : std::pair{a, b};
    };
    std::vector<int> ordine = perNome;
    std::stable_sort(ordine.begin(), ordine.end(),
                     [&](int a, int b) { return ovest(a).first.X < ovest(b).first.X; });
    QStringList attese{"Contorni/Discontinuità controllati: " + QString::number(n),
                       QString(8, ' ')};
    // The lines are sorted by western end, so once one begins beyond the eastern end of the first,
    // the following ones do too and the inner loop can stop.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1;
             j < n && ovest(ordine[size_t(j)]).first.X <= ovest(ordine[size_t(i)]).second.X; ++j) {
            const auto [a1, b1] = ovest(ordine[size_t(i)]);
            const auto [a2, b2] = ovest(ordine[size_t(j)]);
            QString testo;
            double x = 0, y = 0, xq = 0, yq = 0;
            // Coincidence is tried first, so a pair is reported once. The heights are all 1, as
            // the points were written. A crossing within 1e-7 of an end of the first line does not
            // count, which lets lines share an end; one on an end of the second line does count.
            if (ConfrontaLineeNomi(a1.Nome, b1.Nome, a2.Nome, b2.Nome) ||
                ConfrontaLineeCoordinate(a1.X, a1.Y, 1, b1.X, b1.Y, 1, a2.X, a2.Y, 1, b2.X, b2.Y,
                                         1))
                testo = "coincidenti";
            else if (CalcolaIncrocioSegmentiDTM(x, y, xq, a1.X, a1.Y, b1.X, b1.Y, a2.X, a2.Y, b2.X,
                                                b2.Y, yq) > 0 &&
                     (std::abs(x - a1.X) > 1e-7 || std::abs(y - a1.Y) > 1e-7) &&
                     (std::abs(x - b1.X) > 1e-7 || std::abs(y - b1.Y) > 1e-7))
                testo = "intersecanti";
            if (!testo.isEmpty())
                attese.append(
                    QString("Contorni/Discontinuità %1 alle linee %2 e %3 (%4,%5 - %6,%7)")
                        .arg(testo)
                        .arg(ordine[size_t(i)] + 1)
                        .arg(ordine[size_t(j)] + 1)
                        .arg(a1.Nome, b1.Nome, a2.Nome, b2.Nome));
        }
    // Two entries are the heading, so more than 12 means at least eleven reported pairs. The
    // bounds keep the comparison from passing on a nearly empty report or on one where almost
    // everything crosses.
    ASSERT_GT(attese.size(), 12);
    ASSERT_LT(attese.size(), 400);
    EXPECT_EQ(Controlla(true), 1);
    EXPECT_EQ(Errori, attese);
}
