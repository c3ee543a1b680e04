/*
 * Drives the point creation commands as a user would, starting them with a set of choices and
 * sending key codes with typed text, then checks the points and lines tables, the drawing's
 * entities and the messages. The choices travel from Scelte into the command, which keeps its
 * state in the global StatoCAD between one key and the next, so a command has to be started before
 * keys are sent. The polyline command instead takes its vertices from the selected entities and
 * finishes in a single call. Tables are read back from disk to check what was really stored.
 */
#include "survey/points/VELPunto.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "support/TabelleLavoro.h"

#include <QFile>
#include <QSet>

#include <functional>

namespace {

// Fixture with a registered job, two elevation models and a drawing view, which the commands work
// on.
class CreaPuntoTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        // The base class sets up first, because the calls after it work on the job it prepares.
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        Modelli(2);
        PreparaVista(800, 600, 0.1);
    }

    // Choices shared by the tests: the second model, an elevation of 7, a note and a description.
    // Tests change just what they are about, so a 7 in QUOTA2 means the elevation came from here
    // and not from the typed text.
    static SceltePunto Scelte(const QString& nome) {
        SceltePunto s;
        s.Nome = nome;
        s.Colonna = "QUOTA2";
        s.Nota = "NUOVA";
        s.Descrizione = "PICCHETTO";
        s.Quota = 7;
        return s;
    }

    // Counts the drawing's entities of one type, leaving out those whose role is not 'E'.
    static int Entita(char tipo) {
        int n = 0;
        for (const auto& e : StatoCAD.ListaEntita)
            n += e->Ruolo == 'E' && e->Tipo == tipo;
        return n;
    }

    // Builds a polyline as a head followed by its vertices, all marked as selected. The selection
    // counter goes up by one for the whole polyline, not once per vertex.
    static void Polilinea(std::initializer_list<std::array<double, 2>> vertici) {
        CreaTestaPolilinea({.Marca = 1});
        for (const auto& v : vertici)
            AggiungiVerticePolilinea(v[0], v[1], 0, 0, int(StatoCAD.ListaEntita.size()),
                                     {.Marca = 1});
        ++StatoCAD.ContatoreSelezionati;
    }
};

} // namespace

// The next name is the lowest free number between the exact prefix and suffix. P1A is taken but
// P2AB does not count as P2A, and with no prefix the point 10 does not take the place of 1.
// Coordinates that fall on an existing point give that point's name instead, here 10.
TEST_F(CreaPuntoTest, IlNomeLiberoConPrefissoESuffissoEsatto) {
    Punti({{"P1A", 1, 1, {}}, {"10", 2, 2, {}}, {"P2AB", 3, 3, {}}});
    EXPECT_EQ(CalcolaNomePunto("P", "A", QuotaSconosciuta, QuotaSconosciuta), "P2A");
    EXPECT_EQ(CalcolaNomePunto("", "", QuotaSconosciuta, QuotaSconosciuta), "1");
    EXPECT_EQ(CalcolaNomePunto("P", "A", 2, 2), "10");
    AvviaCreaPunto(Scelte("P2A"));
    // Key 13 is Enter. Storing P2A must move the next proposal on to P3A.
    CreaPuntoKeyDown(13, "50,50");
    EXPECT_EQ(CalcolaNomePunto("P", "A", QuotaSconosciuta, QuotaSconosciuta), "P3A");
    EXPECT_EQ(NomeDaTesto("  12 PALO "), "12");
}

// With QuotaOsnap the third typed coordinate becomes the elevation, 5 in the first point. Without
// it the value in Quota wins, so the second point gets 7 although 5 was typed again.
TEST_F(CreaPuntoTest, DigitatoConQuotaDaOsnapOColValoreQuota) {
    SceltePunto s = Scelte("12 PALO");
    s.QuotaOsnap = true;
    s.Ripeti = true;
    s.Prefisso = "Q";
    AvviaCreaPunto(s);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, ComandoCreaPunto);
    CreaPuntoKeyDown(13, "100,200,5");
    // "Ripeti": the command goes on with the next free name.
    EXPECT_EQ(StatoCAD.StatoComando.Comando, ComandoCreaPunto);
    // Text that is not a point is reported and the command stays open, so it takes key 27, Esc, to
    // end it.
    CreaPuntoKeyDown(13, "abc");
    EXPECT_TRUE(Ui.Righe.contains("Punto non valido - Reinserirlo"));
    CreaPuntoKeyDown(27, "");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    s.QuotaOsnap = false;
    s.Ripeti = false;
    s.Nome = "13";
    AvviaCreaPunto(s);
    CreaPuntoKeyDown(13, "110,200,5");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    const auto letti = RecordDaFuori(File(".vew"));
    ASSERT_EQ(letti.size(), 2);
    EXPECT_EQ(letti[0]["NUM"], "12");
    EXPECT_DOUBLE_EQ(letti[0]["EST"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(letti[0]["NORD"].toDouble(), 200);
    EXPECT_DOUBLE_EQ(letti[0]["QUOTA2"].toDouble(), 5);
    // The model that was not chosen gets the unknown elevation and not zero, which would pass for
    // a real height.
    EXPECT_DOUBLE_EQ(letti[0]["QUOTA1"].toDouble(), QuotaSconosciuta);
    EXPECT_EQ(letti[0]["NOTA2"], "NUOVA");
    EXPECT_EQ(letti[0]["DESCRIZION"], "PICCHETTO");
    EXPECT_DOUBLE_EQ(letti[1]["QUOTA2"].toDouble(), 7);
    // Two stored points leave two entities of type P and two of type T; the rejected text has
    // drawn nothing.
    EXPECT_EQ(Entita('P'), 2);
    EXPECT_EQ(Entita('T'), 2);
}

// Picking the position of an existing point updates that point. The name 99 and the description in
// the choices are ignored, QUOTA2 goes from 12 to 7, and QUOTA1 keeps its 11.
TEST_F(CreaPuntoTest, UnPuntoGiaNelLavoroCambiaSoloColonnaENota) {
    Punti({{"40", 30, 30, {11, 12}}});
    Tabella t;
    ASSERT_TRUE(t.Apri(File(".vew")));
    ASSERT_TRUE(t.ScriviTesto(0, "DESCRIZION", "SPIGOLO"));
    ASSERT_TRUE(t.Chiudi());
    AvviaCreaPunto(Scelte("99"));
    CreaPuntoKeyDown(13, "30,30");
    const auto letti = RecordDaFuori(File(".vew"));
    ASSERT_EQ(letti.size(), 1);
    EXPECT_EQ(letti[0]["NUM"], "40");
    EXPECT_EQ(letti[0]["DESCRIZION"], "SPIGOLO");
    EXPECT_DOUBLE_EQ(letti[0]["QUOTA1"].toDouble(), 11);
    EXPECT_DOUBLE_EQ(letti[0]["QUOTA2"].toDouble(), 7);
    EXPECT_EQ(letti[0]["NOTA2"], "NUOVA");
    // The text drawn must be the name in the table, 40, and not the one asked for.
    bool nome = false;
    for (const auto& e : StatoCAD.ListaEntita)
        nome = nome || (e->Tipo == 'T' && e->Testo == "40");
    EXPECT_TRUE(nome);
}

// The table has to be opened before anything is drawn, or the drawing would show a point the job
// does not have.
TEST_F(CreaPuntoTest, SenzaTabellaUnAvvisoENessunSegno) {
    ASSERT_TRUE(QFile::remove(File(".vew")));
    AvviaCreaPunto(Scelte("1"));
    CreaPuntoKeyDown(13, "30,30");
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile aprire il lavoro"});
    EXPECT_EQ(Entita('P'), 0);
    EXPECT_EQ(Entita('T'), 0);
}

TEST_F(CreaPuntoTest, PuntiSuUnaPolilineaChiusaEIlSuoContorno) {
    // The fifth vertex repeats the first to close the outline. It must not become a fifth point;
    // the closing line goes back to V1 instead.
    Polilinea({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    SceltePunto s = Scelte("");
    s.Prefisso = "V";
    s.Linee = true;
    AvviaCreaPuntiSuPolilinee(s);
    EXPECT_TRUE(Ui.Righe.contains("CREA PUNTI SU POLILINEE: 4 punti aggiunti"));
    QStringList nomi;
    for (const auto& p : RecordDaFuori(File(".vew")))
        nomi << p["NUM"];
    EXPECT_EQ(nomi, (QStringList{"V1", "V2", "V3", "V4"}));
    EXPECT_EQ(LineeDaFuori(File(".vec")), (QStringList{"V1-V2", "V2-V3", "V3-V4", "V4-V1"}));
    const auto linee = RecordDaFuori(File(".vec"));
    // The closing line is marked C and starts at V4, at 0, 10. Its QUOTA field holds the name of
    // the model's column, not a height.
    EXPECT_EQ(linee[3]["TPL"], "C");
    EXPECT_EQ(linee[3]["QUOTA"], "QUOTA2");
    EXPECT_DOUBLE_EQ(linee[3]["XA"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(linee[3]["YA"].toDouble(), 10);
    EXPECT_EQ(Entita('P'), 4);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
}

// A name is a key: a new point under a name the job already has is refused, the message giving
// where that point is, the table untouched; the command goes on under the next free name.
TEST_F(CreaPuntoTest, UnNomeGiaNelLavoroRifiutatoColPuntoCheLoPorta) {
    Punti({{"40", 30, 30, {11, 12}}, {"1", 5, 5, {}}});
    const QByteArray prima = ContenutoFile(File(".vew"));
    AvviaCreaPunto(Scelte("40"));
    CreaPuntoKeyDown(13, "50,60");
    EXPECT_EQ(Testi(), QStringList{"Il punto 40 esiste già (Est 30.000, Nord 30.000): il nuovo "
                                   "punto non è stato registrato"});
    EXPECT_EQ(ContenutoFile(File(".vew")), prima);
    EXPECT_EQ(Entita('P'), 0);
    // The command stays open after the refusal even though the choices do not ask for Ripeti,
    // because no point has been stored yet.
    EXPECT_EQ(StatoCAD.StatoComando.Comando, ComandoCreaPunto);
    CreaPuntoKeyDown(13, "50,60");
    const auto letti = RecordDaFuori(File(".vew"));
    ASSERT_EQ(letti.size(), 3);
    // With 1 and 40 taken and no prefix, the lowest free number is 2.
    EXPECT_EQ(letti[2]["NUM"], "2");
    EXPECT_DOUBLE_EQ(letti[2]["EST"].toDouble(), 50);
    EXPECT_DOUBLE_EQ(letti[2]["NORD"].toDouble(), 60);
    QSet<QString> nomi;
    for (const auto& r : letti)
        nomi.insert(r["NUM"]);
    EXPECT_EQ(nomi.size(), letti.size());
}

// "< Nuovo >": the model is made with the first point stored in it; a run that stores none
// (cancelled at once, its only point refused, no polyline among the selection) leaves the
// points table's fields and records and the models' display names as they were.
TEST_F(CreaPuntoTest, IlNuovoModelloRestaSoloConUnPuntoDentro) {
    // Lists the field names of the points table; Abbandona releases it with nothing to save.
    const auto campi = [] {
        Tabella t;
        EXPECT_TRUE(t.Apri(File(".vew")));
        QStringList nomi;
        for (const DefinizioneCampo& c : t.Struttura())
            nomi << c.Nome;
        t.Abbandona();
        return nomi;
    };
    struct Caso {
        const char* Nome;
        std::function<void(const SceltePunto&)> Corsa;
        bool Resta;
    } casi[] = {
        {"annullato subito",
         [](const SceltePunto& s) {
             AvviaCreaPunto(s);
             CreaPuntoKeyDown(27, "");
         },
         false},
        {"unico punto rifiutato",
         [](const SceltePunto& s) {
             // The choices arrive as const, so a copy takes the name 40, which the job already
             // has.
             SceltePunto t = s;
             t.Nome = "40";
             AvviaCreaPunto(t);
             CreaPuntoKeyDown(13, "50,60");
             CreaPuntoKeyDown(27, "");
         },
         false},
        {"nessuna polilinea",
         [](const SceltePunto& s) {
             // A plain line is selected, so the command has a selection but finds no polyline in
             // it.
             CreaEntitaLinea(0, 0, 0, 10, 10, 0, {.Stato = 0});
             StatoCAD.ListaEntita.back()->MarcaSelezione = 1;
             StatoCAD.ContatoreSelezionati = 1;
             AvviaCreaPuntiSuPolilinee(s);
         },
         false},
        {"un punto registrato",
         [](const SceltePunto& s) {
             AvviaCreaPunto(s);
             CreaPuntoKeyDown(13, "70,80");
         },
         true},
    };
    Punti({{"40", 30, 30, {11, 12}}});
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.Nome);
        // Entities and selection live in the global state and would otherwise carry over from the
        // previous case.
        StatoCAD.ListaEntita.clear();
        StatoCAD.ContatoreSelezionati = 0;
        const QStringList campiPrima = campi();
        const auto recordPrima = RecordDaFuori(File(".vew"));
        const QMap<QString, QString> nomiPrima = LeggiNomiModelliArchivio("CAVA");
        // The job has two models, so a new one would be QUOTA3. It must be missing beforehand for
        // the later checks to mean anything.
        ASSERT_FALSE(campiPrima.contains("QUOTA3"));
        SceltePunto s = Scelte("41");
        // The column is left empty because the new model has none until its first point is stored.
        s.Colonna.clear();
        s.NuovoModello = true;
        c.Corsa(s);
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
        if (!c.Resta) {
            EXPECT_EQ(campi(), campiPrima);
            EXPECT_EQ(RecordDaFuori(File(".vew")), recordPrima);
            EXPECT_EQ(LeggiNomiModelliArchivio("CAVA"), nomiPrima);
            continue;
        }
        EXPECT_TRUE(campi().contains("QUOTA3"));
        const auto letti = RecordDaFuori(File(".vew"));
        ASSERT_EQ(letti.size(), 2);
        EXPECT_EQ(letti[1]["NUM"], "41");
        EXPECT_DOUBLE_EQ(letti[1]["QUOTA3"].toDouble(), 7);
        // The point that was there before gets the unknown elevation in the new model.
        EXPECT_DOUBLE_EQ(letti[0]["QUOTA3"].toDouble(), QuotaSconosciuta);
        // The new model must also have received a display name in the archive that is not blank.
        EXPECT_FALSE(LeggiNomiModelliArchivio("CAVA").value("QUOTA3").trimmed().isEmpty());
    }
}
