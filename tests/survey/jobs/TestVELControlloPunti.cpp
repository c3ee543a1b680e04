// The points check and the repairs that delete points, on small tables read back by
// python3-dbfread.
#include "survey/jobs/VELControlloPunti.h"

#include "foundation/CADGeometria.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/VELControlloDati.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cmath>

namespace {

const QString Separatore(8, ' ');

class ControlloPuntiTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        Errori = {"riga del chiamante"};
    }

    // Runs the check on the job's points table, closes it and keeps what it wrote.
    int Controlla() {
        Tabella punti;
        EXPECT_TRUE(punti.Apri(File(".vew")));
        const int risultato = ControllaPunti(punti, Errori);
        EXPECT_TRUE(punti.Chiudi());
        return risultato;
    }

    QStringList Codici() const { return ColonnaDaFuori(File(".vew"), "TMP"); }
    QStringList Nomi() const { return ColonnaDaFuori(File(".vew"), "NUM"); }

    // Points named P<n> one metre apart along East, n from `da`.
    static void PuntiDistinti(int da, int quanti) {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        for (int n = da; n < da + quanti; ++n)
            ScriviPunti(punti, {{"P" + QString::number(n), double(n), 0, {100}}});
        ASSERT_TRUE(punti.Chiudi());
    }
};

} // namespace

// The rows of one name are listed in ascending order, the first one first.
TEST_F(ControlloPuntiTest, UnNomeTreVolteSegnalaLeRigheInOrdine) {
    // P1 in records 5, 9 and 12, every other name and place its own.
    PuntiDistinti(101, 4);
    Punti({{"P1", 5, 5, {100}}});
    PuntiDistinti(105, 3);
    Punti({{" p1", 9, 9, {100}}});
    PuntiDistinti(108, 2);
    Punti({{"P1 ", 12, 12, {100}}});

    EXPECT_EQ(Controlla(), 2);
    EXPECT_EQ(Errori, (QStringList{"riga del chiamante", "Punti controllati: 12", Separatore,
                                   "Punto con nome doppio alla linea 5",
                                   "Punto con nome doppio alla linea 9",
                                   "Punto con nome doppio alla linea 12", Separatore}));
    EXPECT_EQ(Codici(), (QStringList{"", "", "", "", "2", "", "", "", "2", "", "", "2"}));
    EXPECT_FALSE(Ui.FinestraAttesa);
    ASSERT_FALSE(Ui.StoriaAttesa.isEmpty());
    EXPECT_EQ(Ui.StoriaAttesa.first().Messaggio, "Controllo punti...");
    EXPECT_TRUE(std::any_of(Ui.StoriaAttesa.begin(), Ui.StoriaAttesa.end(), [](const auto& a) {
        return a.Messaggio == "Controllo coordinate punti...\n(Premere ESC per terminare)";
    }));
}

TEST_F(ControlloPuntiTest, INomiVuotiVengonoPrimaUnoPerUno) {
    Punti({{"B", 1, 0}, {"", 2, 0}, {"A", 3, 0}, {"  ", 4, 0}});
    EXPECT_EQ(Controlla(), 1);
    EXPECT_EQ(Errori.mid(1),
              (QStringList{"Punti controllati: 4", Separatore, "Punto con nome vuoto alla linea 2",
                           Separatore, "Punto con nome vuoto alla linea 4", Separatore}));
    EXPECT_EQ(Codici(), (QStringList{"", "1", "", "1"}));
}

TEST_F(ControlloPuntiTest, PuntiNelloStessoPostoSecondoLeQuoteDeiModelli) {
    const struct {
        std::vector<double> Testa, Altro;
        const char* Codice;
        int Risultato;
        const char* Riga;
    } casi[] = {
        {{100}, {100}, "4", 4, "Punto con coordinate uguali alla linea %1"},
        {{100}, {101}, "3", 8, "Punto con coordinate doppie alla linea %1"},
        {{}, {}, "3", 8, "Punto con coordinate doppie alla linea %1"},
        {{100}, {}, "3", 8, "Punto con coordinate doppie alla linea %1"},
        // A known elevation in common in any model makes them equal.
        {{100, 5}, {101, 5}, "4", 4, "Punto con coordinate uguali alla linea %1"},
    };
    for (const auto& caso : casi) {
        Ricomincia();
        Modelli(2);
        Punti({{"A", 7, 7, caso.Testa}, {"Z", 1, 1}, {"B", 7, 7, caso.Altro}});
        Errori = {};
        EXPECT_EQ(Controlla(), caso.Risultato);
        const QString riga = QString::fromLatin1(caso.Riga);
        EXPECT_EQ(Errori, (QStringList{"Punti controllati: 3", Separatore, riga.arg(1), riga.arg(3),
                                       Separatore}));
        EXPECT_EQ(Codici(), (QStringList{caso.Codice, "", caso.Codice}));
    }
}

TEST_F(ControlloPuntiTest, LaTestaEUgualeSeAlmenoUnaRigaLoE) {
    Punti({{"A", 7, 7, {100}}, {"B", 7, 7, {100}}, {"C", 7, 7, {101}}});
    EXPECT_EQ(Controlla(), 12);
    EXPECT_EQ(Errori.mid(3), (QStringList{"Punto con coordinate uguali alla linea 1",
                                          "Punto con coordinate uguali alla linea 2",
                                          "Punto con coordinate doppie alla linea 3", Separatore}));
    EXPECT_EQ(Codici(), (QStringList{"4", "4", "3"}));
}

// A caller names the rows its own way (an import by the lines of its file).
TEST_F(ControlloPuntiTest, IlChiamanteNominaLeRighe) {
    Punti({{"2", 1, 1}, {"A", 2, 2}, {"2", 3, 3}});
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    EXPECT_EQ(ControllaPunti(punti, Errori, [](int riga) { return "R" + QString::number(riga); }),
              2);
    EXPECT_EQ(Errori.mid(3), (QStringList{"Punto con nome doppio alla linea R0",
                                          "Punto con nome doppio alla linea R2", Separatore}));
    punti.Abbandona(); // changed for the test's reading alone
}

TEST_F(ControlloPuntiTest, UnNomeDoppioNelloStessoPostoTieneIlCodiceDelleCoordinate) {
    Punti({{"P1", 7, 7, {100}}, {"P1", 7, 7, {100}}, {"P2", 8, 8, {100}}});
    EXPECT_EQ(Controlla(), 2 | 4);
    EXPECT_EQ(Codici(), (QStringList{"4", "4", ""}));
}

TEST_F(ControlloPuntiTest, LaTabellaVuotaNonToccaLElenco) {
    EXPECT_EQ(Controlla(), 0);
    EXPECT_EQ(Errori, QStringList{"riga del chiamante"});
    EXPECT_TRUE(Ui.StoriaAttesa.isEmpty());
}

TEST_F(ControlloPuntiTest, IlControlloRiportaInVitaLeRigheCheScrive) {
    Punti({{"A", 1, 1}, {"B", 2, 2}});
    {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        punti.Cancella(1);
        ASSERT_TRUE(punti.Chiudi());
    }
    EXPECT_EQ(Controlla(), 0);
    EXPECT_EQ(Nomi(), (QStringList{"A", "B"}));
}

// Names and places all different: the check told so by an import gives what the whole check
// gives, the same list and result and the table byte for byte, over codes left by an earlier
// check and a deleted row, with one name in lower case and one after a blank.
TEST_F(ControlloPuntiTest, NomiEPostiDistintiComeIlControlloIntero) {
    PuntiDistinti(1, 3);
    Punti({{"q1", 7, 7, {100}}, {" Q2", 8, 8}});
    {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        ASSERT_TRUE(punti.ScriviTesto(0, "TMP", "2"));
        ASSERT_TRUE(punti.ScriviTesto(3, "TMP", "4"));
        ASSERT_TRUE(punti.Cancella(4));
        ASSERT_TRUE(punti.Chiudi());
    }
    const auto contenuto = [] {
        QFile file(File(".vew"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray prima = contenuto();
    EXPECT_EQ(Controlla(), 0);
    const QStringList elenco = Errori;
    const QByteArray dopo = contenuto();
    ASSERT_NE(dopo, prima);
    {
        QFile file(File(".vew"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(prima);
    }
    Errori = QStringList{"riga del chiamante"};
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    EXPECT_EQ(ControllaPuntiDistinti(punti, Errori), 0);
    ASSERT_TRUE(punti.Chiudi());
    EXPECT_EQ(Errori, elenco);
    EXPECT_EQ(contenuto(), dopo);
}

TEST_F(ControlloPuntiTest, OltreCinquecentoProblemiSiFermaPrimaDelleCoordinate) {
    {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        for (int n = 0; n < 505; ++n)
            ScriviPunti(punti, {{"", 3, 3, {100}}});
        ASSERT_TRUE(punti.Chiudi());
    }
    EXPECT_EQ(Controlla(), 1);
    EXPECT_EQ(Errori.filter("Punto con nome vuoto").size(), 501);
    EXPECT_EQ(Errori.last(),
              "Sono stati rilevati più di 500 errori! Il controllo non è stato completato!");
    EXPECT_TRUE(Errori.filter("coordinate").isEmpty());
    EXPECT_FALSE(std::any_of(Ui.StoriaAttesa.begin(), Ui.StoriaAttesa.end(), [](const auto& a) {
        return a.Messaggio.startsWith("Controllo coordinate punti...");
    }));
}

TEST_F(ControlloPuntiTest, EscConfermatoFermaIlControlloSenzaPerdereRighe) {
    // Two polls pass (the press before the start is read away), the third finds Esc.
    for (const int passo : {1, 4}) {
        Ricomincia();
        Punti({{"A", 1, 1, {10}}, {"B", 1, 1, {10}}, {"C", 2, 2}, {"D", 3, 3}});
        Esc({true});
        for (int i = 0; i < passo; ++i)
            Ui.TastiEsc.enqueue(false);
        Ui.TastiEsc.enqueue(true);
        Ui.Risposte.enqueue(IDYES);
        Errori = {};
        EXPECT_EQ(Controlla(), 255);
        EXPECT_EQ(Errori.last(), "Operazione interrotta dall'utente");
        ASSERT_EQ(Ui.Messaggi.size(), 1);
        EXPECT_EQ(Ui.Messaggi[0].Testo, "Terminare l'operazione?");
        EXPECT_EQ(Ui.Messaggi[0].Flag & MB_MASCHERA_PULSANTI, MB_YESNO);
        EXPECT_EQ(Nomi(), (QStringList{"A", "B", "C", "D"}));
        EXPECT_FALSE(QFile::exists(StatoCAD.CartellaTemporanea + "IND_CHK.TMP"));
        EXPECT_FALSE(Ui.FinestraAttesa);
    }
}

TEST_F(ControlloPuntiTest, EscNonConfermatoCompletaIlControllo) {
    Punti({{"A", 1, 1, {10}}, {"B", 1, 1, {10}}});
    Esc({false, true});
    Ui.Risposte.enqueue(IDNO);
    EXPECT_EQ(Controlla(), 4);
    EXPECT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Errori.last(), Separatore);
    EXPECT_EQ(Codici(), (QStringList{"4", "4"}));
}

TEST_F(ControlloPuntiTest, TabelleSenzaLeColonneNecessarie) {
    const QString percorso = Lavori("STRANA.vew");
    const struct {
        QList<DefinizioneCampo> Campi;
        int Risultato;
        int Righe; // lines appended
    } casi[] = {
        // No names to sort: the first walk cannot start.
        {{{"EST", 'N', 17, 3}, {"NORD", 'N', 17, 3}, {"TMP", 'C', 1, 0}}, -1, 2},
        // No coordinates: the names are checked (two empty ones), the second walk cannot
        // start.
        {{{"NUM", 'C', 10, 0}, {"TMP", 'C', 1, 0}}, -1, 6},
        // Nowhere to write the codes.
        {{{"NUM", 'C', 10, 0}, {"EST", 'N', 17, 3}, {"NORD", 'N', 17, 3}}, -2, 2},
    };
    for (const auto& caso : casi) {
        Tabella t;
        ASSERT_TRUE(t.Crea(percorso, caso.Campi));
        t.Aggiungi();
        t.Aggiungi();
        QStringList errori;
        EXPECT_EQ(ControllaPunti(t, errori), caso.Risultato);
        EXPECT_EQ(errori.size(), caso.Righe) << errori.join('\n').toStdString();
        EXPECT_FALSE(Ui.FinestraAttesa);
        t.Abbandona(); // changed for the check alone
    }
}

TEST_F(ControlloPuntiTest, LeCoordinateSiOrdinanoComeLaChiaveDellIndice) {
    // Negative, zero and large values, equal East with other North: the order in which the
    // check meets points is the table engine's for STRZERO(EST,25,5)+STRZERO(NORD,25,5).
    const double valori[] = {-1000.5, -2.25,    -2.2, -0.000004, 0,           0.000004,
                             3,       3.000006, 12.5, 1e6,       99999999.123};
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    QRandomGenerator casuale(7);
    for (int n = 0; n < 300; ++n)
        ScriviPunti(punti, {{QString::number(n), valori[casuale.bounded(11)],
                             valori[casuale.bounded(11)]}});
    const std::vector<int> ordine = OrdinaPerCoordinate(punti);
    QStringList attesi, trovati;
    for (int r : ordine)
        trovati.append(punti.LeggiTesto(r, "NUM"));
    ASSERT_TRUE(punti.Ordina("STRZERO(EST,25,5)+STRZERO(NORD,25,5)"))
        << punti.Errore().toStdString();
    for (int r = 0; r < punti.ContaRecord(); ++r)
        attesi.append(punti.LeggiTesto(r, "NUM"));
    EXPECT_EQ(trovati, attesi);
}

// ---- Repairs ---------------------------------------------------------------------------------

TEST_F(ControlloPuntiTest, EliminaPuntiDoppiSecondoIlModo) {
    const struct {
        int Modo;
        QStringList Restano;
    } casi[] = {
        // Mode 3: A and B differ in QUOTA1 and stay; C has B's elevations and goes.
        {3, {"A", "B", "Z", "Y"}},
        // Any other mode: everything after the first point of a place goes.
        {2, {"A", "Z", "Y"}},
    };
    for (const auto& caso : casi) {
        Ricomincia();
        Punti(
            {{"A", 5, 5, {100}}, {"B", 5, 5, {101}}, {"Z", 1, 1}, {"C", 5, 5, {101}}, {"Y", 2, 2}});
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        // A point marked deleted before comes back; a stale "*" deletes nothing.
        punti.Cancella(4);
        punti.ScriviTesto(2, "TMP", "*");
        EXPECT_EQ(EliminaPuntiDoppi(punti, caso.Modo), 0);
        ASSERT_TRUE(punti.Chiudi());
        EXPECT_EQ(Nomi(), caso.Restano) << caso.Modo;
        EXPECT_FALSE(Ui.FinestraAttesa);
    }
}

TEST_F(ControlloPuntiTest, EliminaPuntiEntroTolleranza) {
    Punti({{"A", 0, 0}, {"B", 0.6, 0}, {"C", 1.2, 0}, {"D", 10, 0}, {"E", 11, 0}});
    const struct {
        double Tolleranza;
        QStringList Restano;
    } casi[] = {
        {0, {"A", "B", "C", "D", "E"}},
        {-1, {"A", "B", "C", "D", "E"}},
        // B goes for A; C is closer to B than the tolerance but B no longer counts; E lies
        // exactly at the tolerance from D.
        {1, {"A", "C", "D", "E"}},
        {1.0000001, {"A", "C", "D"}},
    };
    for (const auto& caso : casi) {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        Tabella copia;
        ASSERT_TRUE(punti.CopiaIn(Lavori("COPIA.vew")));
        ASSERT_TRUE(copia.Apri(Lavori("COPIA.vew")));
        punti.Chiudi();
        EXPECT_EQ(EliminaPuntiEntroTolleranza(copia, caso.Tolleranza), 0);
        ASSERT_TRUE(copia.Chiudi());
        EXPECT_EQ(ColonnaDaFuori(Lavori("COPIA.vew"), "NUM"), caso.Restano) << caso.Tolleranza;
    }
}

TEST_F(ControlloPuntiTest, EliminaPuntiEntroTolleranzaTogliePuntiComeIlConfrontoDiOgniCoppia) {
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    QRandomGenerator casuale(11);
    for (int n = 0; n < 600; ++n)
        ScriviPunti(punti, {{QString::number(n), casuale.bounded(20.0), casuale.bounded(20.0)}});
    // Every pair, in the order of the position key.
    const std::vector<int> ordine = OrdinaPerCoordinate(punti);
    std::vector<bool> marcati(ordine.size(), false);
    const double tolleranza = 0.7;
    for (size_t i = 0; i < ordine.size(); ++i)
        for (size_t j = i + 1; j < ordine.size() && !marcati[i]; ++j)
            if (CalcolaDistanza2D(punti.LeggiReale(ordine[i], "EST"),
                                  punti.LeggiReale(ordine[i], "NORD"),
                                  punti.LeggiReale(ordine[j], "EST"),
                                  punti.LeggiReale(ordine[j], "NORD")) < tolleranza)
                marcati[j] = true;
    QStringList restano;
    for (int r = 0; r < punti.ContaRecord(); ++r)
        if (!marcati[std::find(ordine.begin(), ordine.end(), r) - ordine.begin()])
            restano.append(punti.LeggiTesto(r, "NUM"));
    ASSERT_GT(restano.size(), 100);
    ASSERT_LT(restano.size(), 500);
    EXPECT_EQ(EliminaPuntiEntroTolleranza(punti, tolleranza), 0);
    ASSERT_TRUE(punti.Chiudi());
    EXPECT_EQ(Nomi(), restano);
}

TEST_F(ControlloPuntiTest, QuoteSconosciuteEdEstensione) {
    Modelli(2);
    Punti({{"A", 3, -2, {10, QuotaSconosciuta}}, {"B", -1, 8, {11, 12}}});
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    EXPECT_FALSE(ControllaQuoteSconosciute(&punti, QString(), "QUOTA1"));
    EXPECT_TRUE(ControllaQuoteSconosciute(&punti, QString(), "QUOTA2"));
    EXPECT_TRUE(ControllaQuoteSconosciute(&punti, QString(), "QUOTA9"));
    double maxE = 0, maxN = 0, minE = 0, minN = 0;
    EXPECT_FALSE(CalcolaEstensionePunti(&punti, QString(), maxE, maxN, minE, minN));
    EXPECT_EQ((std::vector<double>{maxE, maxN, minE, minN}), (std::vector<double>{3, 8, -1, -2}));
    ASSERT_TRUE(punti.Chiudi());
    // Without a table, the file.
    EXPECT_FALSE(ControllaQuoteSconosciute(nullptr, File(".vew"), "QUOTA1"));
    EXPECT_TRUE(ControllaQuoteSconosciute(nullptr, Lavori("MANCA.vew"), "QUOTA1"));
    EXPECT_FALSE(CalcolaEstensionePunti(nullptr, "CAVA.vew", maxE, maxN, minE, minN));
    EXPECT_EQ(minN, -2);
    // An empty table has no extent and counts as holding unknown elevations.
    ASSERT_EQ(CreaTabellaDaStruct("PUNTI", Lavori("VUOTO.vew")), 0);
    EXPECT_TRUE(ControllaQuoteSconosciute(nullptr, Lavori("VUOTO.vew"), "QUOTA1"));
    EXPECT_TRUE(CalcolaEstensionePunti(nullptr, "VUOTO.vew", maxE, maxN, minE, minN));
    EXPECT_EQ((std::vector<double>{maxE, maxN, minE, minN}), (std::vector<double>{0, 0, 0, 0}));
}
