// The triangulation run on small jobs whose answer is known: what it writes, what every stop
// leaves, what it tells the user.
#include "survey/dtm/VELElaboraTriangoli.h"

#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "support/TabelleLavoro.h"
#include "survey/dtm/VELTriangoli.h"
#include "survey/jobs/VELControlloContDisc.h"
#include "survey/jobs/VELControlloPunti.h"

#include <QFile>

#include <cmath>

namespace {

class ElaboraTriangoliTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        FileIni(FileImpostazioniRilievo()).ScriviTesto("ELABORA_TRIANGOLI", "Optimizer", "0");
    }

    // A square of 10 m with its four corners and four boundary sides in each model given.
    static void Quadrato(std::initializer_list<QString> modelli) {
        Punti({{"P1", 0, 0, {100, 200}},
               {"P2", 10, 0, {101, 201}},
               {"P3", 10, 10, {102, 202}},
               {"P4", 0, 10, {103, 203}}});
        for (const QString& m : modelli)
            Linee({{"P1", "P2", "C", m},
                   {"P2", "P3", "C", m},
                   {"P3", "P4", "C", m},
                   {"P4", "P1", "C", m}});
    }

    static QByteArray Byte(const char* estensione) {
        QFile f(File(estensione));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString Eseguita() {
        return FileIni(File(".VEN")).LeggiTesto("ELABORAZIONE_TRIANGOLI", "Eseguita", "");
    }
    // The live rows of the triangle table: model and the three vertex names.
    static QStringList RigheTriangoli() {
        Tabella t;
        EXPECT_TRUE(t.Apri(File(".vet")));
        QStringList righe;
        for (int r = 0; r < t.ContaRecord(); ++r)
            if (!t.Cancellato(r))
                righe << QStringList{t.LeggiTesto(r, "QUOTA"), t.LeggiTesto(r, "VERTICE_A"),
                                     t.LeggiTesto(r, "VERTICE_B"), t.LeggiTesto(r, "VERTICE_C")}
                             .join(' ');
        return righe;
    }
    QString UltimoMessaggio() const {
        return Ui.Messaggi.isEmpty() ? "" : Ui.Messaggi.last().Testo;
    }
};

} // namespace

TEST_F(ElaboraTriangoliTest, QuadratoDueTriangoliERapporto) {
    Modelli(2);
    Quadrato({"QUOTA1"});
    EXPECT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);
    const TabellaLetta letti = LeggiDaFuori(File(".vet"));
    ASSERT_EQ(letti.Record.size(), 4 - 2); // QUOTA2 has no lines: no triangle
    EXPECT_EQ(letti.Colonna("QUOTA"), QStringList({"QUOTA1", "QUOTA1"}));
    EXPECT_EQ(letti.Colonna("AREA"), QStringList({"None", "None"})); // empty
    for (const char* campo : {"VERTICE_A", "VERTICE_B", "VERTICE_C", "XA", "ZC"})
        for (const QString& v : letti.Colonna(campo))
            EXPECT_FALSE(v.isEmpty()) << campo;
    EXPECT_EQ(Eseguita(), "1");
    // QUOTA2 has no boundary: not processed, and the user learns how to give it one.
    const QStringList rapporto = UltimoMessaggio().split('\n');
    ASSERT_EQ(rapporto.size(), 5);
    EXPECT_EQ(
        rapporto.mid(0, 4),
        QStringList({"Elaborazione terminata!", "", "Strato/Modello QUOTA1: trovati 2 triangoli",
                     "Strato/Modello QUOTA2: manca il contorno, non elaborato"}));
    EXPECT_TRUE(rapporto[4].startsWith("Per dare un contorno a uno strato/modello: importare i "
                                       "punti con le linee di contorno"));
}

// A model with break lines only, or with no line at all, has no boundary: with no other
// model to process the run stops before the write, says why and how to give one, and
// counts nothing as processed; the old triangles of such a model stay.
TEST_F(ElaboraTriangoliTest, SenzaContornoNonElaboratoENonContato) {
    Modelli(2);
    Quadrato({});
    Linee({{"P1", "P3", "D", "QUOTA1"}});
    Triangoli({{"V1", "V2", "V3", "QUOTA1"}});
    const QByteArray prima = Byte(".vet");
    EXPECT_EQ(EseguiTriangolazione(-2), SenzaContorni);
    EXPECT_EQ(Byte(".vet"), prima);
    EXPECT_EQ(Eseguita(), "");
    ASSERT_EQ(Ui.Messaggi.size(), 1); // no "Eliminarli?": nothing would be replaced
    const QString testo = Ui.Messaggi[0].Testo;
    EXPECT_TRUE(testo.startsWith("Strato/Modello QUOTA1: manca il contorno, non elaborato\n"
                                 "Strato/Modello QUOTA2: manca il contorno, non elaborato\n"
                                 "Per dare un contorno"))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains("\"Importa contorni e discontinuità\""));
    EXPECT_TRUE(testo.contains("EDIT CONTORNI-DISCONTINUITA'"));
    EXPECT_EQ(Ui.Righe.last(), "Elaborazione interrotta: triangoli non modificati");
}

TEST_F(ElaboraTriangoliTest, LineaDaEstAOvestGirata) {
    Modelli(1);
    Quadrato({});
    Linee({{"P2", "P1", "C"}, {"P2", "P3", "C"}, {"P3", "P4", "C"}, {"P4", "P1", "C"}});
    EXPECT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);
    const TabellaLetta linee = LeggiDaFuori(File(".vec"));
    EXPECT_EQ(linee.Colonna("PA").first(), "P1");
    EXPECT_EQ(linee.Colonna("PB").first(), "P2");
    EXPECT_EQ(linee.Colonna("XA").first().toDouble(), 0);
    EXPECT_EQ(linee.Colonna("XB").first().toDouble(), 10);
}

// A run over old triangles whose boundary lines run East to West and whose points carry stale
// marks of an earlier check. No and Annulla leave every file of the jobs folder as it was, byte
// for byte, and nothing beside them. Sì changes the lines, the points' marks, the triangles and
// the record of the run in one commit: stopped at each of its file steps as a kill stops the
// program, the job opened again holds all of it or none of it, and the opening says which.
TEST_F(ElaboraTriangoliTest, LeLineeGirateArrivanoSoloConITriangoli) {
    Modelli(1);
    Quadrato({});
    Linee({{"P2", "P1", "C"}, {"P2", "P3", "C"}, {"P3", "P4", "C"}, {"P4", "P1", "C"}});
    Triangoli({{"V1", "V2", "V3"}});
    {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        ASSERT_TRUE(punti.ScriviTesto(0, "TMP", "2"));
        ASSERT_TRUE(punti.Chiudi());
    }
    const QString cartella = GlobaliLavoro.CartellaLavori;
    const QMap<QString, QByteArray> prima = ContenutoCartella(cartella);
    for (const int risposta : {IDNO, IDCANCEL}) {
        Ui.Risposte.enqueue(risposta);
        EXPECT_EQ(EseguiTriangolazione(-2), TabellaInaccessibile);
        EXPECT_EQ(Ui.Messaggi.last().Testo, "Attenzione: sono presenti 1 triangoli! Eliminarli?");
        EXPECT_EQ(DifferenzeCartella(ContenutoCartella(cartella), prima), QStringList());
        EXPECT_EQ(Ui.Righe.last(), "Elaborazione interrotta: triangoli non modificati");
    }
    Ui.Risposte.enqueue(IDYES);
    ASSERT_EQ(EseguiInFiglio([] { EseguiTriangolazione(-2); }), 0);
    const QMap<QString, QByteArray> dopo = ContenutoCartella(cartella);
    EXPECT_EQ(DifferenzeCartella(dopo, prima),
              QStringList({"CAVA.VEN", "CAVA.vec", "CAVA.vet", "CAVA.vew"}));
    EXPECT_EQ(LineeDaFuori(File(".vec")), QStringList({"P1-P2", "P2-P3", "P4-P3", "P4-P1"}));
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "TMP").first(), "");
    int passi = 0;
    bool comePrima = false;
    for (int esito = CodiceUscitaGuasto; esito == CodiceUscitaGuasto; ++passi) {
        SCOPED_TRACE(passi + 1);
        RipristinaCartella(cartella, prima);
        Ui.Risposte.enqueue(IDYES);
        esito = EseguiInFiglio([&] {
            ProgrammaGuasto(passi + 1, ModoGuasto::Uscita, cartella);
            EseguiTriangolazione(-2);
        });
        Ui.Risposte.clear();
        ASSERT_TRUE(esito == 0 || esito == CodiceUscitaGuasto) << esito;
        Ui.Messaggi.clear();
        ASSERT_TRUE(RecuperaLavoro("CAVA"));
        const QMap<QString, QByteArray> ora = ContenutoCartella(cartella);
        const QString detto = Ui.Messaggi.isEmpty() ? QString() : Ui.Messaggi.last().Testo;
        if (ora == prima) {
            comePrima = true;
            EXPECT_FALSE(detto.contains("completata")) << detto.toStdString();
        } else {
            EXPECT_EQ(DifferenzeCartella(ora, dopo), QStringList());
            EXPECT_TRUE(detto.isEmpty() || detto.contains("(Elaborazione triangoli): è stata "
                                                          "completata"))
                << detto.toStdString();
        }
        EXPECT_TRUE(detto.isEmpty() || detto.contains("(Elaborazione triangoli)"))
            << detto.toStdString();
    }
    EXPECT_TRUE(comePrima);
    // The announcement, the triangles, the lines, the points and the settings written, the
    // record, the announcement removed, four renames, the record removed.
    EXPECT_GE(passi, 11);
}

TEST_F(ElaboraTriangoliTest, RielaborazioneDiUnModelloSostituisceSoloIlSuo) {
    Modelli(2);
    Quadrato({"QUOTA1", "QUOTA2"});
    ASSERT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);
    const QStringList prima = RigheTriangoli();
    ASSERT_EQ(prima.size(), 4);
    const QStringList secondo = prima.filter("QUOTA2");

    Ui.Messaggi.clear();
    Ui.Risposte.enqueue(IDYES);
    EXPECT_EQ(EseguiTriangolazione(1), ElaborazioneFinita);
    EXPECT_EQ(Ui.Messaggi.first().Testo, "Attenzione: sono presenti 2 triangoli! Eliminarli?");
    const QStringList dopo = RigheTriangoli();
    EXPECT_EQ(dopo.filter("QUOTA2"), secondo);
    EXPECT_EQ(dopo.filter("QUOTA1").size(), 2);
    EXPECT_EQ(dopo.size(), 4);
}

TEST_F(ElaboraTriangoliTest, NoAnnullaEdEscLascianoITriangoliComeErano) {
    Modelli(2);
    Quadrato({"QUOTA1", "QUOTA2"});
    ASSERT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);
    const QByteArray prima = Byte(".vet");
    for (int risposta : {IDNO, IDCANCEL}) {
        Ui.Risposte.enqueue(risposta);
        EXPECT_EQ(EseguiTriangolazione(1), TabellaInaccessibile);
        EXPECT_EQ(Byte(".vet"), prima);
    }
    // Esc while triangulating, after the polls of the checks and the loads.
    Ui.Risposte.enqueue(IDCANCEL);
    for (int k = 0; k < 1000; ++k)
        Ui.TastiEsc.enqueue(false);
    ASSERT_EQ(EseguiTriangolazione(1), TabellaInaccessibile);
    const int primaDelFronte = 1000 - int(Ui.TastiEsc.size());
    Ui.TastiEsc.clear();
    for (int k = 0; k < primaDelFronte; ++k)
        Ui.TastiEsc.enqueue(false);
    Ui.TastiEsc.enqueue(true);
    Ui.Messaggi.clear();
    Ui.Risposte = {};
    Ui.Risposte.enqueue(IDYES); // delete the old triangles
    Ui.Risposte.enqueue(IDYES); // stop
    EXPECT_EQ(EseguiTriangolazione(1), InterrottaTriangoli);
    ASSERT_EQ(Ui.Messaggi.size(), 2);
    EXPECT_EQ(Ui.Messaggi[1].Testo, "Terminare l'operazione?");
    EXPECT_EQ(Byte(".vet"), prima);
}

// Esc answered "Sì" in each phase of a run over two models whose table holds old triangles
// of both: before the write the table stays byte for byte and the message list says so; the
// optimisation comes after the write and the report, which the run has shown.
TEST_F(ElaboraTriangoliTest, EscInOgniFaseFermaPrimaDellaScritturaOFinisce) {
    const struct {
        const char* Fase;
        bool DopoDomanda; // after "Eliminarli?", answered Sì
        int Codice;
    } casi[] = {
        {"Controllo nome punti", false, ErroriPunti},
        {"Caricamento punti...", false, InterrottaPunti},
        {"Controllo linee contorno", false, ErroriLinee},
        {"Ordinamento contorni...", false, InterrottaNormalizzazione},
        {"Caricamento contorni...", false, InterrottaLinee},
        {"Elaborazione triangoli strato/modello QUOTA1", true, InterrottaTriangoli},
        {"Elaborazione triangoli strato/modello QUOTA2", true, InterrottaTriangoli},
        {"Scrittura triangoli...", true, InterrottaTriangoli},
        {"Ottimizzazione triangoli in corso", true, ElaborazioneFinita},
    };
    FileIni(FileImpostazioniRilievo()).ScriviTesto("ELABORA_TRIANGOLI", "Optimizer", "1");
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Fase);
        Ricomincia();
        Modelli(2);
        Quadrato({"QUOTA1", "QUOTA2"});
        Punti({{"P5", 5, 4, {105, 205}}});
        Triangoli({{"V1", "V2", "V3", "QUOTA1"}, {"V1", "V2", "V3", "QUOTA2"}});
        const QByteArray prima = Byte(".vet");
        Ui.Righe.clear();
        Ui.EscInFase = caso.Fase;
        if (caso.DopoDomanda)
            Ui.Risposte.enqueue(IDYES);
        Ui.Risposte.enqueue(IDYES); // stop
        EXPECT_EQ(EseguiTriangolazione(-2), caso.Codice);
        EXPECT_TRUE(Ui.EscInFase.isEmpty()) << "no poll in the phase";
        EXPECT_TRUE(Ui.Risposte.isEmpty());
        EXPECT_FALSE(Ui.FinestraAttesa || Ui.BarraProgresso);
        const bool terminata =
            std::ranges::any_of(Ui.Messaggi, [](const InterfacciaScriptata::Messaggio& m) {
                return m.Testo.startsWith("Elaborazione terminata!");
            });
        if (caso.Codice == ElaborazioneFinita) {
            EXPECT_TRUE(terminata);
            EXPECT_NE(Byte(".vet"), prima);
            EXPECT_EQ(RigheTriangoli().size(), 8);
            EXPECT_FALSE(Ui.Righe.contains("Elaborazione interrotta: triangoli non modificati"));
        } else {
            EXPECT_FALSE(terminata);
            EXPECT_EQ(Byte(".vet"), prima);
            EXPECT_EQ(Ui.Righe.value(Ui.Righe.size() - 1),
                      "Elaborazione interrotta: triangoli non modificati");
            EXPECT_TRUE(Ui.FinestreTesto.isEmpty());
        }
    }
}

TEST_F(ElaboraTriangoliTest, ControlloInterrottoFerma) {
    Modelli(1);
    Quadrato({"QUOTA1"});
    Esc({false, true}); // the check reads Esc once at its start, then at its first step
    Ui.Risposte.enqueue(IDYES);
    EXPECT_EQ(EseguiTriangolazione(-2), ErroriPunti);
    EXPECT_TRUE(RigheTriangoli().isEmpty());
    EXPECT_EQ(Eseguita(), "");
    EXPECT_TRUE(Ui.FinestreTesto.isEmpty());
}

TEST_F(ElaboraTriangoliTest, NomeDoppioMostraGliErroriENonScrive) {
    Modelli(1);
    Quadrato({"QUOTA1"});
    Punti({{"P1", 5, 5, {50}}});
    EXPECT_EQ(EseguiTriangolazione(-2), ErroriPunti);
    ASSERT_EQ(Ui.FinestreTesto.size(), 1);
    EXPECT_EQ(Ui.FinestreTesto[0].Titolo, "Attenzione: sono stati rilevati i seguenti errori");
    EXPECT_EQ(Ui.FinestreTesto[0].Chiave, "PTERRORS_CAVA");
    // After the list, the run says that the errors stopped it.
    EXPECT_EQ(Ui.Righe.mid(Ui.Righe.size() - 2),
              QStringList({"Elaborazione interrotta per gli errori elencati",
                           "Elaborazione interrotta: triangoli non modificati"}));
    EXPECT_TRUE(RigheTriangoli().isEmpty());
    EXPECT_EQ(Eseguita(), "");
}

TEST_F(ElaboraTriangoliTest, ContornoApertoNominaILato) {
    Modelli(2);
    Quadrato({"QUOTA2"});
    Linee({{"P1", "P2", "C"}, {"P2", "P3", "C"}, {"P3", "P4", "C"}});
    EXPECT_EQ(EseguiTriangolazione(-2), ErroriLinee);
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    const QString testo = Ui.Messaggi.last().Testo;
    EXPECT_TRUE(testo.startsWith("Attenzione: Non è possibile continuare la triangolazione!!"))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains("Soluzione non trovata tra i punti P")) << testo.toStdString();
    // No model is written when one fails.
    EXPECT_TRUE(RigheTriangoli().isEmpty());
}

TEST_F(ElaboraTriangoliTest, PuntoSulContornoNominato) {
    Modelli(1);
    Quadrato({"QUOTA1"});
    Punti({{"P5", 5, 0, {100.5}}, {"P6", 5, 5, {101}}});
    EXPECT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);
    EXPECT_TRUE(UltimoMessaggio().contains(
        "Attenzione: punti sul contorno esclusi dallo strato/modello QUOTA1: P5"))
        << UltimoMessaggio().toStdString();
}

TEST_F(ElaboraTriangoliTest, QuotaSconosciutaEsclusaSoloDalSuoModello) {
    Modelli(2);
    Quadrato({"QUOTA1", "QUOTA2"});
    Punti({{"P5", 5, 5, {QuotaSconosciuta, 210}}});
    EXPECT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);
    const QStringList righe = RigheTriangoli();
    EXPECT_EQ(righe.filter("QUOTA1").size(), 2);
    EXPECT_EQ(righe.filter("QUOTA2").size(), 4);
    EXPECT_TRUE(righe.filter("QUOTA1").filter("P5").isEmpty());
}

TEST_F(ElaboraTriangoliTest, ModelloSconosciutoOTabellaMancante) {
    Modelli(1);
    Quadrato({"QUOTA1"});
    const QByteArray linee = Byte(".vec");
    EXPECT_EQ(EseguiTriangolazione(7), ModelloNonTrovato);
    EXPECT_EQ(UltimoMessaggio(), "ATTENZIONE: Impossibile trovare lo strato/modello QUOTA7!");
    ASSERT_TRUE(QFile::remove(File(".vew")));
    EXPECT_EQ(EseguiTriangolazione(-2), PuntiInaccessibili);
    EXPECT_EQ(UltimoMessaggio(), "Attenzione: impossibile accedere all'archivio dei punti!");
    EXPECT_EQ(Byte(".vec"), linee);
    EXPECT_TRUE(RigheTriangoli().isEmpty());
}

// A 21 x 21 grid 1 m apart on the plane z = 0.5x + 0.25y + 100, its boundary through the 80
// points of its perimeter: 2n - b - 2 = 800 triangles, counter-clockwise, on the plane,
// covering the 400 square metres.
TEST_F(ElaboraTriangoliTest, GrigliaSulPiano) {
    Modelli(1);
    {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 20; ++j) {
                const int r = punti.Aggiungi();
                punti.ScriviTesto(r, "NUM", QStringLiteral("G%1_%2").arg(i).arg(j));
                punti.ScriviReale(r, "EST", i);
                punti.ScriviReale(r, "NORD", j);
                punti.ScriviReale(r, "QUOTA1", 0.5 * i + 0.25 * j + 100);
            }
        ASSERT_TRUE(punti.Chiudi());
    }
    const std::vector<std::pair<int, int>> giro = PerimetroGriglia(20, 20);
    ASSERT_EQ(giro.size(), 80u);
    {
        Tabella linee;
        ASSERT_TRUE(linee.Apri(File(".vec")));
        for (size_t k = 0; k < giro.size(); ++k) {
            const auto [i, j] = giro[k];
            const auto [i2, j2] = giro[(k + 1) % giro.size()];
            const int r = linee.Aggiungi();
            linee.ScriviTesto(r, "PA", QStringLiteral("G%1_%2").arg(i).arg(j));
            linee.ScriviTesto(r, "PB", QStringLiteral("G%1_%2").arg(i2).arg(j2));
            linee.ScriviTesto(r, "TPL", "C");
            linee.ScriviTesto(r, "QUOTA", "QUOTA1");
        }
        ASSERT_TRUE(linee.Chiudi());
    }
    ASSERT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);
    Tabella t;
    ASSERT_TRUE(t.Apri(File(".vet")));
    ASSERT_EQ(t.ContaRecord(), 2 * 441 - 80 - 2);
    double area = 0;
    for (int r = 0; r < t.ContaRecord(); ++r) {
        double x[3], y[3];
        for (int v = 0; v < 3; ++v) {
            const QString s = QString(QChar('A' + v));
            x[v] = t.LeggiReale(r, "X" + s);
            y[v] = t.LeggiReale(r, "Y" + s);
            EXPECT_NEAR(t.LeggiReale(r, "Z" + s), 0.5 * x[v] + 0.25 * y[v] + 100, 1e-9);
        }
        const double doppia = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
        EXPECT_GT(doppia, 0) << "row " << r;
        area += doppia / 2;
    }
    EXPECT_NEAR(area, 400, 1e-9);
}

// The run reads the points once for their check, their load and the check of the lines. The
// tables it leaves are, byte for byte, those that the steps give run one by one on a copy of
// the job, each check reading the points table for itself and the points loaded field by
// field, each model's points and lines loaded apart (a model's triangles are not to depend on
// which other models a run processes): two models, names in either case and with blanks, an
// elevation unknown in one model,
// a deleted point, line ends stored out of step with the points and a line run East to West.
TEST_F(ElaboraTriangoliTest, UnaLetturaDeiPuntiComeLeLettureSeparate) {
    Modelli(2);
    const auto nome = [](int i, int j) {
        const QString n = QStringLiteral("P%1").arg(i * 5 + j);
        return (i + j) % 3 == 0 ? n.toLower() : (i + j) % 3 == 1 ? ' ' + n : n;
    };
    {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 5; ++j)
                ScriviPunti(punti, {{nome(i, j),
                                     i * 10 + (j % 2) * 0.5,
                                     j * 8 + i * 0.25,
                                     {i == 2 && j == 2 ? QuotaSconosciuta : 100 + i * 0.1 + j,
                                      200.5 + i - j}}});
        ASSERT_TRUE(punti.Cancella(4 * 5 + 3));
        ASSERT_TRUE(punti.Chiudi());
    }
    const std::vector<std::pair<int, int>> giro = PerimetroGriglia(5, 4);
    for (const QString modello : {"QUOTA1", "QUOTA2"})
        for (size_t k = 0; k < giro.size(); ++k) {
            const auto [i, j] = giro[k];
            const auto [i2, j2] = giro[(k + 1) % giro.size()];
            Linee({{nome(i, j), nome(i2, j2), "C", modello}});
        }
    Linee({{nome(2, 3), nome(1, 1), "D", "QUOTA1"}});
    const QString copia = GlobaliLavoro.CartellaLavori + "RIF";
    for (const char* e : {".vew", ".vec", ".vet"})
        ASSERT_TRUE(QFile::copy(File(e), copia + e));

    ASSERT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);

    const QStringList colonne{"QUOTA1", "QUOTA2"};
    QStringList errori;
    Tabella punti;
    ASSERT_TRUE(punti.Apri(copia + ".vew"));
    ASSERT_EQ(ControllaPunti(punti, errori), 0);
    // Each model's points and lines apart, as a run of that model alone loads them.
    std::vector<IPunti> liste[2];
    for (int r = 0; r < punti.ContaRecord(); ++r)
        for (int m = 0; m < 2; ++m)
            if (const double z = punti.LeggiReale(r, colonne[m]);
                !punti.Cancellato(r) && std::abs(z - QuotaSconosciuta) > TolleranzaGeometrica)
                liste[m].push_back({punti.LeggiTesto(r, "NUM").trimmed().toUpper(),
                                    punti.LeggiReale(r, "EST"), punti.LeggiReale(r, "NORD"), z,
                                    colonne[m]});
    for (std::vector<IPunti>& lista : liste)
        OrdinaPuntiTriangolazione(lista);
    ASSERT_TRUE(punti.Chiudi());
    Tabella linee;
    ASSERT_TRUE(linee.Apri(copia + ".vec"));
    ASSERT_EQ(ControllaContDisc("RIF", linee, true, errori), 0);
    NormalizzaLineeModelli(linee, colonne);
    std::vector<ICont> lati[2], aperto[2];
    for (int m = 0; m < 2; ++m)
        CaricaLineeModelli(linee, {colonne[m]}, lati[m], aperto[m]);
    ASSERT_TRUE(linee.Chiudi());
    Tabella triangoli;
    ASSERT_TRUE(triangoli.Apri(copia + ".vet"));
    for (int m = 0; m < 2; ++m) {
        ModelloTriangolato modello;
        QStringList fermi;
        ASSERT_EQ(TriangolaModello(liste[m], aperto[m], lati[m], colonne[m], modello, {}, fermi),
                  TriangolazioneRiuscita);
        ASSERT_TRUE(ScriviTriangoli(triangoli, modello));
    }
    ASSERT_TRUE(triangoli.Chiudi());

    for (const char* e : {".vew", ".vec", ".vet"}) {
        QFile rif(copia + e);
        ASSERT_TRUE(rif.open(QIODevice::ReadOnly));
        EXPECT_TRUE(Byte(e) == rif.readAll()) << e;
    }
    EXPECT_EQ(RigheTriangoli().filter("QUOTA1").size(), 2 * 29 - 18 - 2);
    EXPECT_EQ(RigheTriangoli().filter("QUOTA2").size(), 2 * 30 - 18 - 2);
}

TEST(ImpostazioniElaboraTriangoli, NumeriDelleVoci) {
    EXPECT_EQ(FattoreOttimizzazione("2 - Triangoli perfetti"), 2);
    EXPECT_EQ(FattoreOttimizzazione("1.01 "), 1.01);
    EXPECT_EQ(FattoreOttimizzazione("abc"), 0);
    EXPECT_EQ(IterazioniOttimizzazione("0 - Nessun limite"), 0);
    EXPECT_EQ(IterazioniOttimizzazione("7"), 7);
    EXPECT_EQ(IterazioniOttimizzazione("1.5"), 0);
}
