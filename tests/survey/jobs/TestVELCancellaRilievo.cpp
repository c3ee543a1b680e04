#include "survey/jobs/VELCancellaRilievo.h"

#include "cad/edit/CADCancella.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADUndo.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "support/LavoroVuoto.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <array>
#include <functional>

namespace {

struct Punto {
    const char* Num;
    double Est, Nord, Quota;
};

// A square of four points, a far point, a point making a concave pair with the square's
// lower triangle and one whose pair with it would leave a flat triangle.
const Punto PuntiLavoro[] = {
    {"1", 0, 0, 10},   {"2", 10, 0, 11},  {"3", 10, 10, 12}, {"4", 0, 10, 13},
    {"5", 30, 30, 14}, {"6", -5, -1, 15}, {"7", -10, 0, 16},
};

struct Triangolo {
    const char *A, *B, *C, *Modello = nullptr;
};

struct Linea {
    const char *Pa, *Pb, *Tipo;
};

class CancellaRilievoTest : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        ASSERT_TRUE(QFile::copy(CartellaDefaultProgramma() + "STRUCT.INF",
                                CartellaProgramma + "STRUCT.INF"));
        QString percorso = Lavori("CAVA.VEW");
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        GlobaliLavoro.NomeLavoro = "CAVA";
        ASSERT_TRUE(ScriviNomeModello("CAVA", "Terreno", "QUOTA1"));
        StatoCAD.ScalaVista = 0.01;
        Tabella punti;
        ASSERT_TRUE(punti.Apri(percorso));
        for (const Punto& p : PuntiLavoro)
            AggiungiPuntoTabella(punti, p);
        ASSERT_TRUE(punti.Chiudi());
    }

    static void AggiungiPuntoTabella(Tabella& punti, const Punto& p) {
        const int r = punti.Aggiungi();
        punti.ScriviTesto(r, "NUM", p.Num);
        punti.ScriviReale(r, "EST", p.Est);
        punti.ScriviReale(r, "NORD", p.Nord);
        punti.ScriviReale(r, "QUOTA1", p.Quota);
    }

    static const Punto& Di(const QString& nome) {
        for (const Punto& p : PuntiLavoro)
            if (nome == p.Num)
                return p;
        throw std::runtime_error("punto sconosciuto");
    }

    void AggiungiPunti(std::initializer_list<Punto> nuovi) {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(Lavori("CAVA.VEW")));
        for (const Punto& p : nuovi)
            AggiungiPuntoTabella(punti, p);
        ASSERT_TRUE(punti.Chiudi());
    }

    // The name and coordinates of a point in the fields of one vertex (suffix A, B, C).
    static void ScriviVertice(Tabella& t, int r, const QString& campoNome, const QString& lettera,
                              const Punto& p) {
        t.ScriviTesto(r, campoNome, p.Num);
        t.ScriviReale(r, "X" + lettera, p.Est);
        t.ScriviReale(r, "Y" + lettera, p.Nord);
        t.ScriviReale(r, "Z" + lettera, p.Quota);
    }

    // Triangles given by their vertices, for points the job's list does not name alone.
    void ScriviTriangoliDaPunti(std::initializer_list<std::array<Punto, 3>> lista,
                                const char* modello = "QUOTA1") {
        Tabella t;
        ASSERT_TRUE(t.Apri(Lavori("CAVA.vet")));
        for (const auto& vertici : lista) {
            const int r = t.Aggiungi();
            for (int v = 0; v < 3; ++v) {
                const QString l(QChar('A' + v));
                ScriviVertice(t, r, "VERTICE_" + l, l, vertici[v]);
            }
            t.ScriviTesto(r, "QUOTA", modello);
        }
        ASSERT_TRUE(t.Chiudi());
    }

    void ScriviTriangoli(std::initializer_list<Triangolo> lista) {
        for (const Triangolo& tr : lista)
            ScriviTriangoliDaPunti({{Di(tr.A), Di(tr.B), Di(tr.C)}}, tr.Modello);
    }

    void ScriviLineeDaPunti(std::initializer_list<std::pair<Punto, Punto>> lista, const char* tipo,
                            const char* modello = "QUOTA1") {
        Tabella t;
        ASSERT_TRUE(t.Apri(Lavori("CAVA.vec")));
        for (const auto& [a, b] : lista) {
            const int r = t.Aggiungi();
            ScriviVertice(t, r, "PA", "A", a);
            ScriviVertice(t, r, "PB", "B", b);
            t.ScriviTesto(r, "TPL", tipo);
            t.ScriviTesto(r, "QUOTA", modello);
        }
        ASSERT_TRUE(t.Chiudi());
    }

    void ScriviLinee(std::initializer_list<Linea> lista) {
        for (const Linea& l : lista)
            ScriviLineeDaPunti({{Di(l.Pa), Di(l.Pb)}}, l.Tipo);
    }

    static InfoEntita& Accoda(char ruolo, char tipo, qint16 marca, int layer = 0) {
        auto e = std::make_unique<InfoEntita>();
        e->Ruolo = ruolo;
        e->Tipo = tipo;
        e->MarcaSelezione = marca;
        e->Layer = layer;
        e->Stato = '*';
        StatoCAD.ListaEntita.push_back(std::move(e));
        return *StatoCAD.ListaEntita.back();
    }

    static void DisegnaPunto(double x, double y, qint16 marca = 1) {
        InfoEntita& e = Accoda('E', 'P', marca);
        e.X1 = x, e.Y1 = y;
    }

    static void DisegnaPuntoNome(const char* nome, qint16 marca = 1) {
        DisegnaPunto(Di(nome).Est, Di(nome).Nord, marca);
    }

    // A triangle as the terrain drawing leaves it: a closed polyline A, B, C, A on the layer
    // of its model, every record carrying the mark.
    static void DisegnaTriangolo(const char* a, const char* b, const char* c, qint16 marca = 1,
                                 const QString& layer = "F_Terreno") {
        const int l = CercaOCreaLayer(layer);
        Accoda('E', 'O', marca, l).Misura = 1.0;
        for (const char* nome : {a, b, c, a}) {
            InfoEntita& v = Accoda('C', 'O', marca, l);
            v.X1 = Di(nome).Est, v.Y1 = Di(nome).Nord, v.Z1 = Di(nome).Quota;
        }
    }

    static void DisegnaLinea(double x1, double y1, double x2, double y2, qint16 marca = 0,
                             const QString& layer = "CONT") {
        InfoEntita& e = Accoda('E', 'L', marca, CercaOCreaLayer(layer));
        e.X1 = x1, e.Y1 = y1, e.X2 = x2, e.Y2 = y2;
    }

    void Svuota(const char* estensione) {
        Tabella t;
        ASSERT_TRUE(t.Apri(Lavori(QString("CAVA") + estensione)));
        ASSERT_TRUE(t.Azzera());
    }

    // The line entities of the drawing: ends, layer and status.
    static QStringList LineeDisegnate() {
        QStringList linee;
        for (const auto& e : StatoCAD.ListaEntita)
            if (e->Tipo == 'L')
                linee.append(QString("%1,%2-%3,%4 %5 %6")
                                 .arg(e->X1)
                                 .arg(e->Y1)
                                 .arg(e->X2)
                                 .arg(e->Y2)
                                 .arg(StatoCAD.ListaLayer[e->Layer]->Nome)
                                 .arg(e->Stato));
        return linee;
    }

    // The rows of a job table, one text per live row: the named fields joined by blanks.
    QStringList Righe(const char* estensione, std::initializer_list<const char*> campi) const {
        Tabella t;
        EXPECT_TRUE(t.Apri(Lavori(QString("CAVA") + estensione)));
        QStringList righe;
        for (int r = 0; r < t.ContaRecord(); ++r) {
            if (t.Cancellato(r))
                continue;
            QStringList valori;
            for (const char* campo : campi)
                valori.append(t.LeggiTesto(r, campo));
            righe.append(valori.join(' '));
        }
        return righe;
    }

    QStringList NomiPunti() const { return Righe(".VEW", {"NUM"}); }
    QStringList Triangoli() const {
        return Righe(".vet", {"VERTICE_A", "VERTICE_B", "VERTICE_C", "QUOTA"});
    }
    QStringList Linee() const { return Righe(".vec", {"PA", "PB", "TPL", "QUOTA"}); }

    // Everything the hook may change in the job, to tell that it changed nothing.
    QStringList StatoLavoro() const { return NomiPunti() + Triangoli() + Linee(); }

    static int Selezionati() {
        int n = 0;
        for (const auto& e : StatoCAD.ListaEntita)
            n += e->MarcaSelezione == 1 ? 1 : 0;
        return n;
    }

    void Rispondi(std::initializer_list<int> risposte) {
        for (int r : risposte)
            Ui.Risposte.enqueue(r);
    }

    // The messages of the wait windows shown so far, each once.
    QStringList Attese() const {
        QStringList messaggi;
        for (const DatiFinestraAttesa& a : Ui.StoriaAttesa)
            if (!messaggi.contains(a.Messaggio))
                messaggi.append(a.Messaggio);
        return messaggi;
    }

    void ScriviImpostazioneTriangoli(const char* valore) {
        FileIni(Lavori("CAVA.VEN")).ScriviTesto("DISEGNA_TRIANGOLI", "Linea/Polilinea", valore);
    }
};

} // namespace

TEST_F(CancellaRilievoTest, SoloICodiciDelRilievoToccanoIlLavoro) {
    ScriviTriangoli({{"1", "2", "3", "QUOTA1"}});
    ScriviLinee({{"1", "2", "C"}});
    const QStringList prima = StatoLavoro();
    // A plain erase after a survey erase, and the other way round: what counts is the code
    // the erase was started with, never the command that ran last.
    const struct {
        int Codice;
        int Ultimo;
        bool Agisce;
    } casi[] = {{122, 2010, false},  {122, 122, false},   {0, 2011, false},
                {2015, 2014, false}, {2009, 2010, false}, {2010, 122, true}};
    for (const auto& caso : casi) {
        StatoCAD.ListaEntita.clear();
        DisegnaPuntoNome("4");
        StatoCAD.UltimoComando = caso.Ultimo;
        Ui.Messaggi.clear();
        Rispondi({IDYES, IDYES});
        CancellaElementiRilievo(caso.Codice);
        Ui.Risposte.clear();
        EXPECT_EQ(Selezionati(), 1) << caso.Codice;
        if (caso.Agisce) {
            EXPECT_EQ(NomiPunti(), QStringList({"1", "2", "3", "5", "6", "7"})) << caso.Codice;
        } else {
            EXPECT_TRUE(Ui.Messaggi.isEmpty()) << caso.Codice;
            EXPECT_EQ(StatoLavoro(), prima) << caso.Codice;
        }
    }
}

TEST_F(CancellaRilievoTest, CancellaPuntiTogliLeRigheAlleCoordinateEsatte) {
    // A second row at the same place goes with the first; one a millimetre off
    // stays. Triangles without lines ask no warning, and their rows stay.
    AggiungiPunti({{"1D", 0, 0, 9}, {"1B", 0.001, 0, 9}});
    ScriviTriangoli({{"1", "2", "3", "QUOTA1"}});
    DisegnaPuntoNome("1");
    DisegnaPuntoNome("2");
    DisegnaPunto(7, 7);       // drawn, but with no row
    DisegnaPuntoNome("3", 0); // not selected
    CancellaElementiRilievo(2010);
    ASSERT_EQ(Testi(), QStringList{"Si stanno eliminando 3 punti dall' archivio\nContinuare?"});
    EXPECT_EQ(Ui.Messaggi[0].Flag & 0xF, MB_YESNO);
    EXPECT_EQ(NomiPunti(), QStringList({"3", "4", "5", "6", "7", "1B"}));
    EXPECT_EQ(Triangoli(), QStringList{"1 2 3 QUOTA1"});
    // The erase that follows removes all three drawn points, the one without a row too.
    EXPECT_EQ(Selezionati(), 3);
    EXPECT_EQ(Attese(), QStringList{"Ricerca delle entità in corso...."});
    EXPECT_FALSE(Ui.FinestraAttesa.has_value());
}

TEST_F(CancellaRilievoTest, UnaTabellaOccupataFermaTuttoSenzaPerdereNulla) {
    ScriviTriangoli({{"1", "2", "3", "QUOTA1"}, {"1", "3", "4", "QUOTA1"}});
    ScriviLinee({{"1", "2", "C"}, {"2", "3", "C"}});
    ScriviImpostazioneTriangoli("1");
    const QStringList prima = StatoLavoro();
    // Each code with each table it works on, held open by someone else.
    const struct {
        int Codice;
        const char* Occupata;
    } casi[] = {{2010, ".VEW"}, {2010, ".vet"}, {2010, ".vec"}, {2011, ".VEW"},
                {2011, ".vet"}, {2011, ".vec"}, {2012, ".vet"}, {2013, ".VEW"},
                {2013, ".vec"}, {2014, ".VEW"}, {2014, ".vet"}};
    for (const auto& caso : casi) {
        Tabella occupata;
        ASSERT_TRUE(occupata.Apri(Lavori(QString("CAVA") + caso.Occupata)));
        StatoCAD.ListaEntita.clear();
        DisegnaPuntoNome("2");
        DisegnaTriangolo("1", "2", "3");
        DisegnaTriangolo("1", "3", "4");
        Ui.Messaggi.clear();
        Rispondi({IDYES, IDYES});
        CancellaElementiRilievo(caso.Codice);
        Ui.Risposte.clear();
        occupata.Chiudi();
        EXPECT_EQ(Selezionati(), 0) << caso.Codice << caso.Occupata;
        EXPECT_EQ(Testi().size(), 1) << caso.Codice << caso.Occupata;
        EXPECT_TRUE(Testi().value(0).contains("già aperto")) << caso.Codice << caso.Occupata;
        EXPECT_EQ(StatoLavoro(), prima) << caso.Codice << caso.Occupata;
    }
}

TEST_F(CancellaRilievoTest, CancellaPuntiConTriangoliELineeAvvisaPrima) {
    ScriviTriangoli({{"1", "2", "3", "QUOTA1"}});
    ScriviLinee({{"1", "2", "C"}});
    const QStringList prima = StatoLavoro();
    const struct {
        std::initializer_list<int> Risposte;
        int Domande;
        bool Cancellato;
    } casi[] = {{{IDNO}, 1, false}, {{IDYES, IDNO}, 2, false}, {{IDYES, IDYES}, 2, true}};
    for (const auto& caso : casi) {
        StatoCAD.ListaEntita.clear();
        DisegnaPuntoNome("2");
        Ui.Messaggi.clear();
        Rispondi(caso.Risposte);
        CancellaElementiRilievo(2010);
        ASSERT_EQ(Ui.Messaggi.size(), caso.Domande);
        EXPECT_TRUE(Testi()[0].startsWith(QString(52, ' ') + "ATTENZIONE\n\nSi sta cercando"));
        EXPECT_TRUE(Testi()[0].endsWith("associato il punto.\n\nContinuare lo stesso?"));
        EXPECT_EQ(Selezionati(), caso.Cancellato ? 1 : 0);
        if (!caso.Cancellato) {
            EXPECT_EQ(StatoLavoro(), prima);
        }
    }
    EXPECT_EQ(NomiPunti(), QStringList({"1", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(Triangoli(), QStringList{"1 2 3 QUOTA1"});
}

TEST_F(CancellaRilievoTest, CancellaPuntiCollegatiTogliTriangoliELinee) {
    ScriviTriangoli({{"1", "2", "3", "QUOTA1"}, {"1", "3", "4", "QUOTA1"}});
    ScriviLinee({{"1", "2", "C"}, {"2", "3", "C"}, {"3", "4", "D"}, {"4", "1", "D"}});
    // Points 2 and 3 share a triangle and a line: the question counts each row once.
    DisegnaPuntoNome("2");
    DisegnaPuntoNome("3");
    DisegnaPunto(7, 7);
    CancellaElementiRilievo(2011);
    EXPECT_EQ(Testi(), QStringList{"Si stanno eliminando 3 punti dall' archivio\n"
                                   "Si stanno eliminando 2 Triangoli dall'archivio\n"
                                   "Si stanno eliminando 3 contorni/discontinuità dall'archivio\n"
                                   "\nContinuare?"});
    EXPECT_EQ(NomiPunti(), QStringList({"1", "4", "5", "6", "7"}));
    EXPECT_TRUE(Triangoli().isEmpty());
    EXPECT_EQ(Linee(), QStringList{"4 1 D QUOTA1"});
    EXPECT_EQ(Selezionati(), 3);
}

TEST_F(CancellaRilievoTest, CancellaPuntiCollegatiRifiutaSenzaTriangoliNeLineeEConNo) {
    DisegnaPuntoNome("2");
    CancellaElementiRilievo(2011);
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_TRUE(Testi()[0].startsWith(QString(28, ' ') + "ATTENZIONE\n\nNon è possibile"));
    EXPECT_TRUE(Testi()[0].endsWith("usare la funzione CANCELLA PUNTI."));
    EXPECT_EQ(Ui.Messaggi[0].Flag & 0xF, MB_OK);
    EXPECT_EQ(Selezionati(), 0);
    EXPECT_EQ(NomiPunti().size(), 7);

    ScriviLinee({{"1", "2", "C"}});
    DisegnaPuntoNome("2");
    Rispondi({IDNO});
    CancellaElementiRilievo(2011);
    EXPECT_EQ(Selezionati(), 0);
    EXPECT_EQ(NomiPunti().size(), 7);
    EXPECT_EQ(Linee().size(), 1);
}

TEST_F(CancellaRilievoTest, CancellaTriangoliSoloSeDisegnatiComePolilinee) {
    ScriviTriangoli(
        {{"1", "2", "3", "QUOTA1"}, {"1", "2", "3", "QUOTA2"}, {"1", "3", "4", "QUOTA1"}});
    const QString lineeDisegnate = "Questo comando non cancella i triangoli disegnati come "
                                   "linee.\nRidisegnare i triangoli come polilinee.";
    // No settings file, or triangles last drawn as separate lines.
    const char* impostazioni[] = {nullptr, "0"};
    for (const char* impostazione : impostazioni) {
        QFile::remove(Lavori("CAVA.VEN"));
        if (impostazione)
            ScriviImpostazioneTriangoli(impostazione);
        StatoCAD.ListaEntita.clear();
        DisegnaTriangolo("1", "2", "3");
        Ui.Messaggi.clear();
        CancellaElementiRilievo(2012);
        EXPECT_EQ(Testi(), QStringList{lineeDisegnate});
        EXPECT_EQ(Selezionati(), 0);
        EXPECT_EQ(Triangoli().size(), 3);
    }

    // The model comes from the layer: the QUOTA2 row at the same place stays. A polyline
    // drawn with B and C swapped is still its row's triangle.
    ScriviImpostazioneTriangoli("1");
    StatoCAD.ListaEntita.clear();
    Ui.Messaggi.clear();
    DisegnaTriangolo("1", "2", "3");
    DisegnaTriangolo("1", "4", "3");
    CancellaElementiRilievo(2012);
    EXPECT_EQ(Testi(),
              QStringList{"Si stanno eliminando 2 triangoli dall' archivio\n\nContinuare?"});
    EXPECT_EQ(Triangoli(), QStringList({"1 2 3 QUOTA2"}));
    EXPECT_EQ(Selezionati(), 10);
}

TEST_F(CancellaRilievoTest, CancellaTriangoliInQualunqueOrdineDeiVertici) {
    ScriviImpostazioneTriangoli("1");
    const char* ordini[][3] = {{"1", "2", "3"}, {"2", "3", "1"}, {"3", "1", "2"},
                               {"1", "3", "2"}, {"3", "2", "1"}, {"2", "1", "3"}};
    for (const auto& ordine : ordini) {
        Svuota(".vet");
        ScriviTriangoli(
            {{"1", "2", "3", "QUOTA2"}, {"1", "2", "3", "QUOTA1"}, {"1", "3", "4", "QUOTA1"}});
        StatoCAD.ListaEntita.clear();
        DisegnaTriangolo(ordine[0], ordine[1], ordine[2]);
        CancellaElementiRilievo(2012);
        EXPECT_EQ(Triangoli(), QStringList({"1 2 3 QUOTA2", "1 3 4 QUOTA1"}))
            << ordine[0] << ordine[1] << ordine[2];
    }

    // Two drawn copies of one triangle take its two rows;
    // a third copy finds none left. A polyline off the rows' vertices takes nothing.
    Svuota(".vet");
    ScriviTriangoli(
        {{"1", "2", "3", "QUOTA1"}, {"3", "1", "2", "QUOTA1"}, {"2", "3", "4", "QUOTA1"}});
    StatoCAD.ListaEntita.clear();
    DisegnaTriangolo("2", "3", "1");
    DisegnaTriangolo("1", "3", "2");
    DisegnaTriangolo("3", "2", "1");
    DisegnaTriangolo("1", "2", "4");
    CancellaElementiRilievo(2012);
    EXPECT_EQ(Triangoli(), QStringList({"2 3 4 QUOTA1"}));
}

TEST_F(CancellaRilievoTest, CancellaTriangoliRifiutaUnArchivioVuotoEConNo) {
    ScriviImpostazioneTriangoli("1");
    DisegnaTriangolo("1", "2", "3");
    CancellaElementiRilievo(2012);
    EXPECT_EQ(Testi(), QStringList{"Non è possibile usare questa funzione perchè non sono stati "
                                   "trovati triangoli nell' archivio."});
    EXPECT_EQ(Selezionati(), 0);

    ScriviTriangoli({{"1", "2", "3", "QUOTA1"}});
    StatoCAD.ListaEntita.clear();
    DisegnaTriangolo("1", "2", "3");
    Rispondi({IDNO});
    CancellaElementiRilievo(2012);
    EXPECT_EQ(Selezionati(), 0);
    EXPECT_EQ(Triangoli().size(), 1);
}

TEST_F(CancellaRilievoTest, RaccordaUnisceLeDueLineeDelPunto) {
    // Boundary 1 -> 2 -> 3; another line ends at 2 but is not part of it.
    ScriviLinee({{"1", "2", "C"}, {"2", "3", "C"}, {"3", "4", "D"}});
    DisegnaLinea(0, 0, 10, 0);
    DisegnaLinea(10, 0, 0, 10);
    DisegnaLinea(10, 10, 10, 0);
    DisegnaLinea(10, 10, 0, 10);
    DisegnaPuntoNome("2");
    CancellaElementiRilievo(2013);
    EXPECT_EQ(Testi(), QStringList{"Si sta eliminando il punto 2 dall' archivio con i relativi "
                                   "contorni e/o discontinuità.\nInoltre si unirà il contorno o "
                                   "la discontinuità dal punto precedente selezionato a quello "
                                   "successivo\n\nContinuare?"});
    EXPECT_EQ(NomiPunti(), QStringList({"1", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(Linee(), QStringList({"3 4 D QUOTA1", "3 1 C QUOTA1"}));
    EXPECT_EQ(Righe(".vec", {"XA", "YA", "ZA", "XB", "YB", "ZB"}).last(),
              "10.000 10.000 12.000 0.000 0.000 10.000");

    // The drawing: the two segments of the point gave way to the joining line.
    EXPECT_EQ(LineeDisegnate(),
              QStringList({"10,0-0,10 CONT *", "10,10-0,10 CONT *", "10,10-0,0 CONT *"}));
    EXPECT_EQ(StatoCAD.ListaEntita.back()->Z1, 12);
    EXPECT_EQ(StatoCAD.ListaEntita.back()->Colore, ColoreDaLayer);
    EXPECT_EQ(Selezionati(), 1);
}

TEST_F(CancellaRilievoTest, RaccordaRifiutaQuandoNonCiSonoDueLineeDaUnire) {
    const QString unSolo = "Selezionare un solo punto interno ad un contorno o ad una "
                           "discontinuità";
    const struct {
        std::initializer_list<const char*> Punti;
        bool ConLinee;
        QString Messaggio;
    } casi[] = {
        {{"2"},
         false,
         "Non è possibile usare questa funzione perchè non esistono dei contorni o delle "
         "discontinuità salvate"},
        {{"2", "3"}, true, "Il comando non è applicabile a più punti"},
        {{"1"}, true, unSolo}, // the end of the boundary: one line only
        {{"5"}, true, unSolo}, // no line at all
        {{}, true, unSolo},
    };
    for (const auto& caso : casi) {
        if (caso.ConLinee && Linee().isEmpty())
            ScriviLinee({{"1", "2", "C"}, {"2", "3", "C"}});
        const QStringList prima = StatoLavoro();
        StatoCAD.ListaEntita.clear();
        DisegnaLinea(0, 0, 10, 0);
        for (const char* p : caso.Punti)
            DisegnaPuntoNome(p);
        Ui.Messaggi.clear();
        CancellaElementiRilievo(2013);
        EXPECT_EQ(Testi(), QStringList{caso.Messaggio});
        EXPECT_EQ(Selezionati(), 0);
        EXPECT_EQ(StatoCAD.ListaEntita.size(), 1 + caso.Punti.size());
        EXPECT_EQ(StatoLavoro(), prima);
    }
    // No to the question: nothing anywhere.
    const QStringList prima = StatoLavoro();
    StatoCAD.ListaEntita.clear();
    DisegnaLinea(0, 0, 10, 0);
    DisegnaLinea(10, 0, 10, 10);
    DisegnaPuntoNome("2");
    Rispondi({IDNO});
    CancellaElementiRilievo(2013);
    EXPECT_EQ(Selezionati(), 0);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 3u);
    EXPECT_EQ(StatoLavoro(), prima);
}

TEST_F(CancellaRilievoTest, InvertiTriangoliScambiaLaDiagonale) {
    ScriviTriangoli({{"1", "2", "3", "QUOTA1"}, {"1", "3", "4", "QUOTA1"}});
    DisegnaTriangolo("1", "2", "3");
    DisegnaTriangolo("1", "3", "4");
    const size_t disegnate = StatoCAD.ListaEntita.size();
    CancellaElementiRilievo(2014);
    EXPECT_TRUE(Testi().isEmpty());
    EXPECT_EQ(Triangoli(), QStringList({"2 4 1 QUOTA1", "2 4 3 QUOTA1"}));
    EXPECT_EQ(Righe(".vet", {"XA", "YA", "ZA", "XB", "YB", "ZB", "XC", "YC", "ZC"}),
              QStringList({"10.000 0.000 11.000 0.000 10.000 13.000 0.000 0.000 10.000",
                           "10.000 0.000 11.000 0.000 10.000 13.000 10.000 10.000 12.000"}));
    // Two new closed polylines on the model's layer; the selected ones go with the erase.
    ASSERT_EQ(StatoCAD.ListaEntita.size(), disegnate + 10);
    EXPECT_EQ(Selezionati(), 10);
    QStringList nuove;
    for (size_t r = disegnate; r < StatoCAD.ListaEntita.size(); ++r) {
        const InfoEntita& e = *StatoCAD.ListaEntita[r];
        nuove.append(e.Ruolo == 'E'
                         ? QString("E%1 %2").arg(e.Misura).arg(StatoCAD.ListaLayer[e.Layer]->Nome)
                         : QString("%1,%2,%3").arg(e.X1).arg(e.Y1).arg(e.Z1));
        EXPECT_EQ(e.Stato, '*');
        EXPECT_EQ(e.MarcaSelezione, 0);
    }
    EXPECT_EQ(Attese(), QStringList({"Ricerca delle entità in corso....",
                                     "Ricerca della coppia di triangoli nel libretto ...",
                                     "Ricerca dei punti del triangolo ...",
                                     "Salvataggio nel libretto della copia di triangoli "
                                     "invertiti ..."}));
    EXPECT_EQ(nuove, QStringList({"E1 F_Terreno", "10,0,11", "0,10,13", "0,0,10", "10,0,11",
                                  "E1 F_Terreno", "10,0,11", "0,10,13", "10,10,12", "10,0,11"}));
}

TEST_F(CancellaRilievoTest, InvertiTriangoliRifiutaOgniCoppiaNonInvertibile) {
    const QString concava = "ATTENZIONE: Non è possibile invertire questa coppia di triangoli";
    const struct {
        std::initializer_list<Triangolo> Archivio;
        std::initializer_list<Triangolo> Disegnati;
        QString Messaggio;
    } casi[] = {
        {{},
         {{"1", "2", "3"}, {"1", "3", "4"}},
         "ATTENZIONE: Non sono stati trovati dei triangoli negli archivi"},
        {{{"1", "2", "3", "QUOTA1"}},
         {{"1", "2", "3"}, {"1", "3", "4"}, {"2", "5", "3"}},
         "ATTENZIONE: Questa funzione prevede l' invertimento di soli due triangoli"},
        {{{"1", "2", "3", "QUOTA1"}},
         {{"1", "2", "3"}},
         "ATTENZIONE: Non è stata selezionata una coppia di triangoli"},
        {{{"1", "2", "3", "QUOTA1"}, {"3", "4", "5", "QUOTA1"}},
         {{"1", "2", "3"}, {"3", "4", "5"}},
         "ATTENZIONE: La coppia di triangoli selezionata non ha un lato in comune"},
        {{{"1", "2", "3", "QUOTA1"}, {"1", "3", "6", "QUOTA1"}},
         {{"1", "2", "3"}, {"1", "3", "6"}},
         concava},
        // Point 1 lies on the other diagonal, 2-7: swapping would leave a flat triangle.
        {{{"1", "2", "3", "QUOTA1"}, {"1", "3", "7", "QUOTA1"}},
         {{"1", "2", "3"}, {"1", "3", "7"}},
         concava},
        // One triangle of each model: the swap would turn the QUOTA2 triangle into one of
        // QUOTA1.
        {{{"1", "2", "3", "QUOTA1"}, {"1", "3", "4", "QUOTA2"}},
         {{"1", "2", "3"}, {"1", "3", "4"}},
         concava},
        // Two models triangulated on the same points: four rows take part.
        {{{"1", "2", "3", "QUOTA1"},
          {"1", "3", "4", "QUOTA1"},
          {"1", "2", "3", "QUOTA2"},
          {"1", "3", "4", "QUOTA2"}},
         {{"1", "2", "3"}, {"1", "3", "4"}},
         concava},
    };
    for (const auto& caso : casi) {
        Svuota(".vet");
        ScriviTriangoli(caso.Archivio);
        const QStringList prima = StatoLavoro();
        StatoCAD.ListaEntita.clear();
        for (const Triangolo& t : caso.Disegnati)
            DisegnaTriangolo(t.A, t.B, t.C);
        const size_t disegnate = StatoCAD.ListaEntita.size();
        Ui.Messaggi.clear();
        CancellaElementiRilievo(2014);
        EXPECT_EQ(Testi(), QStringList{caso.Messaggio});
        EXPECT_EQ(Selezionati(), 0) << caso.Messaggio.toStdString();
        EXPECT_EQ(StatoCAD.ListaEntita.size(), disegnate);
        EXPECT_EQ(StatoLavoro(), prima);
        EXPECT_FALSE(Ui.FinestraAttesa.has_value());
    }
}

TEST_F(CancellaRilievoTest, CancellaPuntiCollegatiLasciaIlPuntoOmonimoAltrove) {
    // A second point 3 far from the first: its triangle and its line name it at its own
    // place and stay with it; those of the erased 3 go.
    const Punto altro3{"3", 30, 0, 20};
    AggiungiPunti({altro3});
    ScriviTriangoli({{"1", "2", "3", "QUOTA1"}});
    ScriviTriangoliDaPunti({{Di("2"), altro3, Di("5")}});
    ScriviLinee({{"3", "4", "C"}, {"1", "3", "D"}});
    ScriviLineeDaPunti({{altro3, Di("5")}}, "D");
    DisegnaPuntoNome("3");
    CancellaElementiRilievo(2011);
    EXPECT_EQ(Testi(), QStringList{"Si stanno eliminando 1 punti dall' archivio\n"
                                   "Si stanno eliminando 1 Triangoli dall'archivio\n"
                                   "Si stanno eliminando 2 contorni/discontinuità dall'archivio\n"
                                   "\nContinuare?"});
    EXPECT_EQ(Righe(".VEW", {"NUM", "EST"}),
              QStringList({"1 0.000", "2 10.000", "4 0.000", "5 30.000", "6 -5.000", "7 -10.000",
                           "3 30.000"}));
    EXPECT_EQ(Triangoli(), QStringList{"2 3 5 QUOTA1"});
    EXPECT_EQ(Linee(), QStringList{"3 5 D QUOTA1"});
    EXPECT_EQ(Selezionati(), 1);
}

TEST_F(CancellaRilievoTest, RaccordaTogliLeLineeDelContornoNonQuelleSovrapposte) {
    // The triangles drawn as lines, before the boundary, lie on its two segments; the
    // segments that go are the boundary's, on its layers (CONT, DISC, C_ and D_ + model),
    // whatever comes first in the drawing.
    ScriviLinee({{"1", "2", "C"}, {"2", "3", "C"}});
    DisegnaLinea(0, 0, 10, 0, 0, "TRIANGOLI");
    DisegnaLinea(10, 10, 10, 0, 0, "TRIANGOLI");
    DisegnaLinea(0, 0, 10, 0, 0, "C_Terreno");
    DisegnaLinea(10, 0, 10, 10, 0, "C_Terreno");
    DisegnaPuntoNome("2");
    CancellaElementiRilievo(2013);
    EXPECT_EQ(LineeDisegnate(),
              QStringList({"0,0-10,0 TRIANGOLI *", "10,10-10,0 TRIANGOLI *", "10,10-0,0 CONT *"}));
}

TEST_F(CancellaRilievoTest, InvertiTriangoliRifiutaUnVerticeSenzaQuotaNelModello) {
    // The new triangles take their elevations from the points: a vertex that has no
    // elevation in the pair's model, or a model the points table does not have, would give
    // them a made-up one.
    const struct {
        const char* Modello;
        const char* Punto;
        double Quota;
    } casi[] = {{"QUOTA1", "4", QuotaSconosciuta}, {"QUOTA3", "4", 13}};
    for (const auto& caso : casi) {
        Svuota(".vet");
        {
            Tabella punti;
            ASSERT_TRUE(punti.Apri(Lavori("CAVA.VEW")));
            for (int r = 0; r < punti.ContaRecord(); ++r)
                if (punti.LeggiTesto(r, "NUM") == caso.Punto)
                    punti.ScriviReale(r, "QUOTA1", caso.Quota);
            ASSERT_TRUE(punti.Chiudi());
        }
        ScriviTriangoli({{"1", "2", "3", caso.Modello}, {"1", "3", "4", caso.Modello}});
        const QStringList prima = StatoLavoro();
        StatoCAD.ListaEntita.clear();
        DisegnaTriangolo("1", "2", "3");
        DisegnaTriangolo("1", "3", "4");
        Ui.Messaggi.clear();
        CancellaElementiRilievo(2014);
        EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: Non è possibile invertire questa coppia di "
                                       "triangoli"})
            << caso.Modello;
        EXPECT_EQ(StatoLavoro(), prima) << caso.Modello;
        EXPECT_EQ(Selezionati(), 0) << caso.Modello;
    }
}

TEST_F(CancellaRilievoTest, CancellaTriangoliNonTrovaModelliInUnLayerSenzaNome) {
    // A layer too short to carry a model name ("0", or "F_" alone) names no model, not the
    // first model that has no display name (QUOTA2 here).
    ScriviImpostazioneTriangoli("1");
    ScriviTriangoli({{"1", "2", "3", "QUOTA2"}});
    for (const char* layer : {"0", "F_"}) {
        StatoCAD.ListaEntita.clear();
        DisegnaTriangolo("1", "2", "3", 1, layer);
        Ui.Messaggi.clear();
        CancellaElementiRilievo(2012);
        EXPECT_EQ(Triangoli(), QStringList{"1 2 3 QUOTA2"}) << layer;
    }
}

TEST_F(CancellaRilievoTest, RaccordaRifiutaUnaLineaCheNonSarebbeSana) {
    const Punto doppio{"2D", 10, 0, 11};
    AggiungiPunti({doppio});
    const struct {
        const char* Caso;
        std::initializer_list<std::pair<Punto, Punto>> Linee;
        const char* Modello;
    } casi[] = {
        // Point 2D lies where 2 lies and starts a break line of its own: the rows at that
        // place would go, and the break line would name a point that is no more.
        {"punto doppio", {{Di("1"), Di("2")}, {Di("2"), Di("3")}, {doppio, Di("5")}}, "QUOTA1"},
        // Lines of a model whose column the points table has lost: the joining line would
        // get elevations read from nowhere.
        {"modello perso", {{Di("1"), Di("2")}, {Di("2"), Di("3")}}, "QUOTA3"},
    };
    for (const auto& caso : casi) {
        Svuota(".vec");
        ScriviLineeDaPunti(caso.Linee, "C", caso.Modello);
        const QStringList prima = StatoLavoro();
        StatoCAD.ListaEntita.clear();
        DisegnaLinea(0, 0, 10, 0);
        DisegnaLinea(10, 0, 10, 10);
        DisegnaPuntoNome("2");
        Ui.Messaggi.clear();
        CancellaElementiRilievo(2013);
        EXPECT_EQ(Testi(), QStringList{"Selezionare un solo punto interno ad un contorno o ad "
                                       "una discontinuità"})
            << caso.Caso;
        EXPECT_EQ(StatoLavoro(), prima) << caso.Caso;
        EXPECT_EQ(Selezionati(), 0) << caso.Caso;
        EXPECT_EQ(StatoCAD.ListaEntita.size(), 3u) << caso.Caso;
    }
}

namespace {

// The job's three tables as bytes, and the drawing's records as texts in any order (undo puts
// what it gives back at the end of the list).
struct Istantanea {
    QList<QByteArray> Tabelle;
    QStringList Disegno;
    bool operator==(const Istantanea&) const = default;
};

QByteArray Contenuto(const QString& percorso) {
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each survey erase, run as the erase command runs it and then undone: the job's tables come
// back byte for byte through the job's commit, and the drawing with them (the points and lines
// that joining and swapping draw themselves go again). A table changed after the erase (a new
// triangulation) stops the undo: nothing is undone, the user is told, and the undo list no
// longer offers the erase.
TEST_F(CancellaRilievoTest, OgniCancellazioneSiAnnullaConLeTabelleDelLavoro) {
    // As the survey workbench installs it.
    StatoCAD.GancioCancella = CancellaElementiRilievo;
    ScriviImpostazioneTriangoli("1");
    ScriviTriangoli({{"1", "2", "3", "QUOTA1"}, {"1", "3", "4", "QUOTA1"}});
    ScriviLinee({{"1", "2", "C"}, {"2", "3", "C"}});
    const auto istantanea = [&] {
        Istantanea i;
        for (const char* estensione : {"CAVA.VEW", "CAVA.vet", "CAVA.vec"})
            i.Tabelle.append(Contenuto(Lavori(estensione)));
        for (const auto& e : StatoCAD.ListaEntita)
            i.Disegno.append(QString("%1%2 %3,%4 %5,%6 %7")
                                 .arg(e->Ruolo)
                                 .arg(e->Tipo)
                                 .arg(e->X1)
                                 .arg(e->Y1)
                                 .arg(e->X2)
                                 .arg(e->Y2)
                                 .arg(e->Layer));
        i.Disegno.sort();
        return i;
    };
    const struct Caso {
        int Codice;
        std::function<void()> Disegna;
        int Risposte;
    } casi[] = {
        {2010, [] { DisegnaPuntoNome("4"); }, 2},
        {2011, [] { DisegnaPuntoNome("2"); }, 1},
        {2012, [] { DisegnaTriangolo("1", "2", "3"); }, 1},
        {2013,
         [] {
             DisegnaLinea(0, 0, 10, 0);
             DisegnaLinea(10, 0, 10, 10);
             DisegnaPuntoNome("2");
         },
         1},
        {2014,
         [] {
             DisegnaTriangolo("1", "2", "3");
             DisegnaTriangolo("1", "3", "4");
         },
         0},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.Codice);
        StatoCAD.ListaEntita.clear();
        DisegnaPuntoNome("5", 0);
        caso.Disegna();
        const Istantanea prima = istantanea();
        for (int r = 0; r < caso.Risposte; ++r)
            Rispondi({IDYES});
        StatoCAD.CodiceCancellazione = caso.Codice;
        CancellaEntitaSelezionate();
        ASSERT_NE(istantanea().Tabelle, prima.Tabelle);
        ASSERT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), 1u);
        AnnullaUltimaOperazione();
        EXPECT_EQ(istantanea(), prima);
        EXPECT_TRUE(StatoCAD.ListaOperazioniAnnulla.empty());
        EXPECT_EQ(Ui.Righe.last(), "Operazione annullata correttamente");
    }
    // Nothing of the copies is left behind.
    EXPECT_TRUE(QDir(CartellaTemporaneaTabelle())
                    .entryList({"annulla-*"}, QDir::Dirs | QDir::NoDotAndDotDot)
                    .isEmpty());

    // The triangles made again after the erase: the undo would bring back a table that no
    // longer belongs to the job.
    StatoCAD.ListaEntita.clear();
    DisegnaTriangolo("1", "2", "3");
    Rispondi({IDYES});
    StatoCAD.CodiceCancellazione = 2012;
    CancellaEntitaSelezionate();
    ScriviTriangoli({{"2", "3", "4", "QUOTA1"}});
    const Istantanea dopo = istantanea();
    Ui.Messaggi.clear();
    AnnullaUltimaOperazione();
    EXPECT_EQ(Testi(),
              QStringList{"Impossibile annullare la cancellazione: le tabelle CAVA.vet del "
                          "lavoro CAVA sono cambiate dopo di essa. Il disegno e le tabelle "
                          "restano come sono."});
    EXPECT_EQ(istantanea(), dopo);
    EXPECT_TRUE(StatoCAD.ListaOperazioniAnnulla.empty());
    EXPECT_TRUE(StatoCAD.ListaCopieAnnulla.empty());
    EXPECT_EQ(Ui.Righe.last(), "Operazione non annullata");
}
