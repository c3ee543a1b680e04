#include "cad/kinds/CADBlocchi.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "cad/kinds/CADFunzioniTratteggio.h"
#include "cad/kinds/CADTratteggio.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "support/DisegnoVuoto.h"

#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

namespace {

using std::numbers::pi;
constexpr int Rosso = 0x0000FF, Verde = 0x00FF00, Blu = 0xFF0000, Giallo = 0x00FFFF;

class BlocchiTest : public TestConDisegno {
  protected:
    // A test may stand in for a kind's drawer: the kinds' own registrations come back, as the
    // program makes them, for the tests after it.
    void TearDown() override {
        RegistraTipiLinea();
        RegistraTipoTesto();
        RegistraTipoTratteggio();
        TestConDisegno::TearDown();
    }

    // Appends a record to the block list and returns it for the caller to fill.
    static InfoEntita& Parte(char ruolo, char tipo, int layer = 0, int colore = ColoreDaLayer) {
        auto record = std::make_unique<InfoEntita>();
        record->Ruolo = ruolo;
        record->Tipo = tipo;
        record->Layer = layer;
        record->Colore = colore;
        record->TipoLinea = TipoLineaDaLayer;
        StatoCAD.ListaBlocchi.push_back(std::move(record));
        return *StatoCAD.ListaBlocchi.back();
    }

    static InfoEntita& Linea(double x1, double y1, double x2, double y2, int layer = 0,
                             int colore = ColoreDaLayer) {
        InfoEntita& linea = Parte('E', 'L', layer, colore);
        linea.X1 = x1, linea.Y1 = y1, linea.X2 = x2, linea.Y2 = y2;
        return linea;
    }

    static int Inserisci(const QString& nome, const PiazzamentoBlocco& p, int layer = 0,
                         int colore = ColoreDaBlocco) {
        AggiungiInserimentoBlocco(StatoCAD.ListaEntita, nome, QString(), p, 0, 1,
                                  {.Layer = layer, .Colore = colore});
        ++StatoCAD.ContatoreEntita;
        return static_cast<int>(StatoCAD.ListaEntita.size()) - 1;
    }

    static QColor Pixel(int x, int y) {
        return QColor(StatoCAD.ImmagineDisegno.pixel(x, 80 - y - 1));
    }
};

} // namespace

TEST_F(BlocchiTest, TrasformazioneScalaRuotaSposta) {
    const struct {
        const char* Nome;
        PiazzamentoBlocco P;
        double X, Y, Z, Ex, Ey, Ez;
    } casi[] = {
        {"scala due e quarto di giro", {10, 20, 0, 2, 2, 1, pi / 2}, 1, 0, 0, 10, 22, 0},
        {"origine sul punto di inserimento", {10, 20, 3, 5, 5, 5, 1.2}, 0, 0, 0, 10, 20, 3},
        {"scala negativa specchia", {0, 0, 0, -1, 1, 1, 0}, 1, 2, 0, -1, 2, 0},
        {"quota scalata e non ruotata", {0, 0, 1, 1, 1, 2, pi}, 1, 0, 4, -1, 0, 9},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Nome);
        double x = caso.X, y = caso.Y, z = caso.Z;
        TrasformaPuntoBlocco(x, y, z, caso.P);
        EXPECT_NEAR(x, caso.Ex, 1e-12);
        EXPECT_NEAR(y, caso.Ey, 1e-12);
        EXPECT_NEAR(z, caso.Ez, 1e-12);
    }
}

TEST_F(BlocchiTest, DefinizioniCercateUsateEliminate) {
    EXPECT_FALSE(CreaDefinizioneBlocco(" albero ", "pianta", 0, 5, 5, 0, 0));
    Linea(0, 0, 1, 1);
    EXPECT_FALSE(CreaDefinizioneBlocco("CASA", "", 0, 0, 0, 0, 0));
    Linea(0, 0, 2, 2);
    Parte('C', 'K').Testo = "ALBERO"; // ALBERO nested in CASA
    EXPECT_TRUE(CreaDefinizioneBlocco("Albero", "", 0, 0, 0, 0, 0));
    EXPECT_EQ(Ui.Righe.last(), "Il blocco Albero non e' stato caricato perche' gia' presente!");
    EXPECT_EQ(CercaBlocco("albero"), 0);
    EXPECT_EQ(CercaBlocco("CASA"), 2);
    EXPECT_EQ(CercaBlocco("NESSUNO"), -1);
    // The name as given, trimmed: a save writes it so, its inserts with the same spelling.
    EXPECT_EQ(StatoCAD.ListaBlocchi[0]->Testo, "albero");

    Inserisci("casa", {});
    EXPECT_TRUE(BloccoUsato("CASA"));
    EXPECT_FALSE(BloccoUsato("ALBERO"));
    EliminaDefinizioneBlocco("ALBERO");
    ASSERT_EQ(StatoCAD.ListaBlocchi.size(), 3u);
    EXPECT_EQ(CercaBlocco("CASA"), 0);
    EliminaDefinizioneBlocco("NESSUNO");
    EXPECT_EQ(StatoCAD.ListaBlocchi.size(), 3u);
}

// Each lookup answers as a walk of the block list from the top would, whatever changed in the
// list since the last one: lookups that build the index, then renames in place, removals that
// move the heads, a removal and an addition that leave the list as long as before, a head no
// longer a head, a new list of the same names in another order, and another thread.
TEST_F(BlocchiTest, RicercheDopoOgniCambiamentoDellaListaComePercorrendola) {
    const auto percorrendo = [](const QString& nome) {
        const ListaInfoEntita& blocchi = StatoCAD.ListaBlocchi;
        for (int r = 0; r < static_cast<int>(blocchi.size()); ++r)
            if (blocchi[r]->Ruolo == 'E' && blocchi[r]->Tipo == 'K' &&
                blocchi[r]->Testo.trimmed().toUpper() == nome.trimmed().toUpper())
                return r;
        return -1;
    };
    const QStringList nomi = {"A", " b", "c ", "D", "e", "F", "NESSUNO", ""};
    const auto confronta = [&](const char* passo) {
        SCOPED_TRACE(passo);
        for (const QString& nome : nomi)
            EXPECT_EQ(CercaBlocco(nome), percorrendo(nome)) << qPrintable(nome);
    };
    const auto definisci = [](const QString& nome, int linee) {
        ASSERT_FALSE(CreaDefinizioneBlocco(nome, "", 0, 0, 0, 0, 0));
        for (int n = 0; n < linee; ++n)
            Linea(0, 0, n + 1, 1);
    };
    const auto testa = [&](const QString& nome) -> InfoEntita& {
        return *StatoCAD.ListaBlocchi[static_cast<size_t>(percorrendo(nome))];
    };
    definisci("A", 2);
    definisci("B", 3);
    definisci("C", 1);
    confronta("tre blocchi");
    confronta("di nuovo, dall'indice");
    testa("B").Testo = "D";
    confronta("B rinominato D sul posto");
    testa("D").Testo = "b";
    confronta("D rinominato b sul posto");
    EliminaDefinizioneBlocco("A");
    confronta("A eliminato, le teste salgono");
    EliminaDefinizioneBlocco("C");
    definisci("E", 1);
    confronta("C tolto ed E aggiunto, la lista lunga come prima");
    testa("E").Ruolo = 'C';
    confronta("la testa di E non e' piu' una testa");
    StatoCAD.ListaBlocchi.clear();
    definisci("E", 3);
    definisci("B", 1);
    definisci("A", 2);
    confronta("una lista nuova degli stessi nomi in altro ordine");
    std::vector<int> dalFilo;
    std::thread filo([&] {
        for (const QString& nome : nomi)
            dalFilo.push_back(CercaBlocco(nome));
    });
    filo.join();
    for (qsizetype n = 0; n < nomi.size(); ++n)
        EXPECT_EQ(dalFilo[static_cast<size_t>(n)], percorrendo(nomi[n])) << qPrintable(nomi[n]);
}

// The base point (5, 5) lands on the insertion point: the line from (1, 1) to (3, 2), 4 and 3
// units from it, scaled 2 along X. The extents are those of what the insert draws, its
// insertion point outside them.
TEST_F(BlocchiTest, IngombroDellInserimento) {
    CreaDefinizioneBlocco("B", "", 0, 5, 5, 0, 0);
    Linea(1, 1, 3, 2);
    const int riga = Inserisci("B", {100, 100, 0, 2, 1, 1, 0});
    for (const int modo : {0, 1}) {
        ImpostaEstensione(-50, 500, 0);
        CalcolaIngombroBlocco(riga, modo);
        EXPECT_EQ(StatoCAD.EstensioneMinX, 92);
        EXPECT_EQ(StatoCAD.EstensioneMinY, 96);
        EXPECT_EQ(StatoCAD.EstensioneMaxX, 96);
        EXPECT_EQ(StatoCAD.EstensioneMaxY, 97);
    }

    ImpostaEstensione(-50, 500, 0);
    CalcolaIngombroBlocco(riga, 2);
    EXPECT_EQ(StatoCAD.EstensioneMinX, -50);
    EXPECT_EQ(StatoCAD.EstensioneMaxY, 500);
    EXPECT_EQ(StatoCAD.EstensioneMaxX, 96);

    // The whole drawing's extents go through the insert kind.
    CalcolaEstensioneTotale();
    EXPECT_EQ(StatoCAD.EstensioneMinX, 92);
    EXPECT_EQ(StatoCAD.EstensioneMaxY, 97);

    const int assente = Inserisci("NESSUNO", {7, 7, 0});
    ImpostaEstensione(1, 1, 1);
    CalcolaIngombroBlocco(assente, 0);
    EXPECT_EQ(StatoCAD.EstensioneMaxX, 1);

    // An insert of an empty block widens nothing, nor does one of a block holding only it.
    CreaDefinizioneBlocco("VUOTO", "", 0, 0, 0, 0, 0);
    CreaDefinizioneBlocco("SOLO_VUOTO", "", 0, 0, 0, 0, 0);
    AggiungiInserimentoBlocco(StatoCAD.ListaBlocchi, "VUOTO", QString(), {}, 0, 2, {});
    StatoCAD.ListaBlocchi.back()->Ruolo = 'C';
    for (const char* nome : {"VUOTO", "SOLO_VUOTO"}) {
        SCOPED_TRACE(nome);
        const int vuoto = Inserisci(nome, {1000, 1000, 0});
        ImpostaEstensione(1, 1, 1);
        CalcolaIngombroBlocco(vuoto, 2);
        EXPECT_EQ(StatoCAD.EstensioneMaxX, 1);
        CalcolaEstensioneTotale();
        EXPECT_EQ(StatoCAD.EstensioneMinX, 92);
        EXPECT_EQ(StatoCAD.EstensioneMaxX, 96);
        EXPECT_EQ(StatoCAD.EstensioneMaxY, 97);
    }
}

TEST_F(BlocchiTest, ColoriDiDisegnoDaBloccoEDaLayer) {
    const int rosso = AggiungiLayer("ROSSO", Rosso, 2, StatoCAD.ListaLayer, 0);
    const int blu = AggiungiLayer("BLU", Blu, 2, StatoCAD.ListaLayer, 0);
    CreaDefinizioneBlocco("B", "", 0, 0, 0, 0, 0);
    Linea(0, 0, 30, 0, 0, Verde); // own colour
    Linea(0, 10, 30, 10, blu);    // by layer: its own layer's colour
    Linea(0, 40, 30, 40, 0);      // by layer on layer 0: the insert's layer
    const struct {
        const char* Nome;
        int Colore;
        QColor Prima, Seconda, Terza;
    } casi[] = {
        {"da blocco: i colori propri", ColoreDaBlocco, QColor(0, 255, 0), QColor(0, 0, 255),
         QColor(255, 0, 0)},
        {"da layer: il layer dell'inserimento", ColoreDaLayer, QColor(255, 0, 0), QColor(255, 0, 0),
         QColor(255, 0, 0)},
        {"colore dell'inserimento", Giallo, QColor(255, 255, 0), QColor(255, 255, 0),
         QColor(255, 255, 0)},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Nome);
        StatoCAD.ListaEntita.clear();
        PreparaVista(100, 80, 1);
        Inserisci("B", {10, 20, 0}, rosso, caso.Colore);
        for (int modo : {0, 1}) {
            StatoCAD.ModoVisualizzazione = modo;
            RigeneraDisegno(true);
            EXPECT_EQ(Pixel(25, 20), caso.Prima);
            EXPECT_EQ(Pixel(25, 30), caso.Seconda);
            EXPECT_EQ(Pixel(25, 60), caso.Terza);
        }
        EXPECT_EQ(StatoCAD.ListaRigenera.size(), 3u);
        EXPECT_EQ(StatoCAD.ListaEntita.size(), 1u); // the placed copies are gone
    }
}

// A kind whose drawer is registered later draws inside blocks too: here a stand-in hatch
// drawer records where it was asked to draw.
TEST_F(BlocchiTest, TipiRegistratiDopoDisegnatiNeiBlocchi) {
    static std::vector<std::pair<double, double>> disegnati;
    disegnati.clear();
    RegistraTipoEntita(
        'H',
        [](Tela&, int riga) {
            const InfoEntita& lato = *StatoCAD.ListaEntita[riga + 1];
            disegnati.emplace_back(lato.X1, lato.Y1);
            return riga + 1;
        },
        nullptr);
    CreaDefinizioneBlocco("B", "", 0, 0, 0, 0, 0);
    Parte('E', 'H');
    InfoEntita& lato = Parte('C', 'H');
    lato.X1 = 1;
    Inserisci("B", {10, 20, 0, 2, 2, 1, pi / 2});
    PreparaVista(100, 80, 1);
    StatoCAD.ModoVisualizzazione = 0;
    RigeneraDisegno(false);
    ASSERT_EQ(disegnati.size(), 1u);
    EXPECT_NEAR(disegnati[0].first, 10, 1e-12);
    EXPECT_NEAR(disegnati[0].second, 22, 1e-12);
}

// A solid hatch inside a block is filled, also when the display list draws it again: its
// placed copy has no row of the drawing by then.
TEST_F(BlocchiTest, TratteggioPienoNelBloccoAncheDallaListaVisualizzazione) {
    CreaDefinizioneBlocco("B", "", 0, 0, 0, 0, 0);
    Parte('E', 'H', 0, Verde).TipoLinea = -2;
    const double quadrato[5][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        InfoEntita& lato = Parte('C', 'H', 0, Verde);
        lato.X1 = quadrato[i][0], lato.Y1 = quadrato[i][1];
        lato.X2 = quadrato[i + 1][0], lato.Y2 = quadrato[i + 1][1];
    }
    Inserisci("B", {10, 20, 0, 2, 2, 1, 0});
    PreparaVista(100, 80, 1);
    for (int modo : {0, 1}) {
        SCOPED_TRACE(modo);
        StatoCAD.ModoVisualizzazione = modo;
        RigeneraDisegno(true);
        EXPECT_EQ(Pixel(20, 30), QColor(0, 255, 0));
        EXPECT_EQ(Pixel(35, 30), QColor(Qt::black));
        RigeneraDisegno(false);
        EXPECT_EQ(Pixel(20, 30), QColor(0, 255, 0));
        EXPECT_EQ(StatoCAD.ListaEntita.size(), 1u);
    }
}

TEST_F(BlocchiTest, EsplosioneTieneTratteggiEInserimentiAnnidati) {
    const int verde = AggiungiLayer("VERDE", Verde, 2, StatoCAD.ListaLayer, 0);
    CreaDefinizioneBlocco("PICCOLO", "", 0, 0, 0, 0, 0);
    Linea(0, 0, 1, 0);
    CreaDefinizioneBlocco("B", "", 0, 0, 0, 0, 0);
    Linea(1, 0, 2, 0, verde, Rosso);
    Parte('E', 'H', verde).Misura = 1;
    InfoEntita& lato = Parte('C', 'H', verde);
    lato.X1 = 1, lato.X2 = 2;
    InfoEntita& annidato = Parte('C', 'K');
    annidato.Testo = "PICCOLO";
    annidato.X1 = 1;
    annidato.X2 = annidato.Y2 = annidato.Z2 = 3;
    InfoEntita& attributo = Parte('E', 'T');
    attributo.Sottotipo = 6;
    attributo.Etichetta = "NUM";
    InfoEntita& arco = Parte('E', 'A');
    arco.Misura = 1, arco.Angolo1 = 0, arco.Angolo2 = pi / 2;
    Parte('E', 'P').Nascosto = 1; // on a frozen layer: left out

    StatoCAD.ContatoreEntita = 0;
    DisegnaBlocco("B", 0, ColoreDaBlocco, {10, 20, 0, 2, 1, 1, pi / 2}, 0, ' ', 44, 5, nullptr);
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    ASSERT_EQ(lista.size(), 6u);
    EXPECT_EQ(StatoCAD.ContatoreEntita, 5);
    for (const auto& record : lista) {
        EXPECT_EQ(record->Operazione, 5);
        EXPECT_GT(record->Handle, 0);
    }
    const InfoEntita& linea = *lista[0];
    EXPECT_EQ(linea.Colore, Rosso);
    EXPECT_EQ(linea.Layer, verde);
    EXPECT_NEAR(linea.X1, 10, 1e-12);
    EXPECT_NEAR(linea.Y1, 22, 1e-12);
    EXPECT_NEAR(linea.Y2, 24, 1e-12);
    EXPECT_EQ(lista[1]->Tipo, 'H');
    EXPECT_EQ(lista[2]->Ruolo, 'C');
    EXPECT_NEAR(lista[2]->Y2, 24, 1e-12);
    const InfoEntita& piccolo = *lista[3];
    EXPECT_EQ(piccolo.Ruolo, 'E');
    EXPECT_EQ(piccolo.Tipo, 'K');
    EXPECT_NEAR(piccolo.Y1, 22, 1e-12);
    EXPECT_EQ(piccolo.X2, 6);
    EXPECT_EQ(piccolo.Y2, 3);
    EXPECT_NEAR(piccolo.Angolo1, pi / 2, 1e-12);
    EXPECT_EQ(lista[4]->Sottotipo, 5);
    EXPECT_EQ(lista[4]->Etichetta, "NUM");
    // An arc under unequal scales is an ellipse: axis along the turned X, ratio of scales.
    const InfoEntita& ellisse = *lista[5];
    EXPECT_EQ(ellisse.Tipo, 'E');
    EXPECT_NEAR(ellisse.X2, 0, 1e-12);
    EXPECT_NEAR(ellisse.Y2, 2, 1e-12);
    EXPECT_EQ(ellisse.Misura, 0.5);
    EXPECT_EQ(ellisse.Angolo2, pi / 2);
    ASSERT_FALSE(StatoCAD.ListaOperazioniAnnulla.empty());
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla.back()->IdOperazione, 5);
}

// A block that holds an insert of itself is drawn and measured once, without end.
TEST_F(BlocchiTest, BloccoCheContieneSeStessoNonSiRipeteSenzaFine) {
    CreaDefinizioneBlocco("ANELLO", "", 0, 0, 0, 0, 0);
    Linea(0, 0, 1, 0);
    InfoEntita& se = Parte('C', 'K');
    se.Testo = "ANELLO";
    se.X2 = se.Y2 = se.Z2 = 1;
    Inserisci("ANELLO", {});
    PreparaVista(100, 80, 1);
    StatoCAD.ModoVisualizzazione = 0;
    RigeneraDisegno(false);
    CalcolaEstensioneTotale();
    EXPECT_EQ(StatoCAD.EstensioneMaxX, 1);
    DisegnaBlocco("ANELLO", 0, ColoreDaBlocco, {}, 0, ' ', 0, 0, nullptr);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 3u);
}

// Four levels of a hundred inserts each would place a hundred million lines: the placing
// stops at its budget instead of holding the program. Stand-ins for the line's routines count
// the lines measured and drawn.
TEST_F(BlocchiTest, AnnidamentiCheSiMoltiplicanoHannoUnLimite) {
    static long long misurate, disegnate;
    misurate = disegnate = 0;
    RegistraTipoEntita(
        'L',
        [](Tela&, int riga) {
            ++disegnate;
            return riga;
        },
        [](int riga, int contatore) {
            ++misurate;
            AggiornaEstensioneLinea(riga, contatore, StatoCAD.ListaEntita);
            return riga;
        });
    CreaDefinizioneBlocco("L0", "", 0, 0, 0, 0, 0);
    Linea(0, 0, 1, 1);
    for (int livello = 1; livello <= 4; ++livello) {
        CreaDefinizioneBlocco(QString("L%1").arg(livello), "", 0, 0, 0, 0, 0);
        for (int i = 0; i < 100; ++i) {
            InfoEntita& dentro = Parte('C', 'K');
            dentro.Testo = QString("L%1").arg(livello - 1);
            dentro.X1 = i;
            dentro.X2 = dentro.Y2 = dentro.Z2 = 1;
        }
    }
    const int riga = Inserisci("L4", {});
    CalcolaIngombroBlocco(riga, 0);
    PreparaVista(100, 80, 1);
    StatoCAD.ModoVisualizzazione = 0;
    RigeneraDisegno(false);
    EXPECT_GE(StatoCAD.EstensioneMaxX, 1);
    // Some lines, and a million at most of the hundred million.
    EXPECT_GT(misurate, 0);
    EXPECT_LE(misurate, 1000000);
    EXPECT_GT(disegnate, 0);
    EXPECT_LE(disegnate, 1000000);
}

// Inside a definition an invisible text (odd flags) is never drawn, and an attribute
// definition only when it is constant; every other text is.
TEST_F(BlocchiTest, TestiInvisibiliEAttributiVariabiliNonDisegnati) {
    static QStringList disegnati;
    disegnati.clear();
    RegistraTipoEntita(
        'T',
        [](Tela&, int riga) {
            disegnati << StatoCAD.ListaEntita[riga]->Testo;
            return riga;
        },
        nullptr);
    CreaDefinizioneBlocco("B", "", 0, 0, 0, 0, 0);
    const struct {
        const char* Testo;
        int Sottotipo, Flag;
    } testi[] = {
        {"testo", 0, 0},
        {"attributo", 5, 0},
        {"attributo invisibile", 5, 1},
        {"definizione variabile", 6, 0},
        {"definizione costante", 6, 2},
        {"definizione costante invisibile", 6, 3},
    };
    for (const auto& t : testi) {
        InfoEntita& testo = Parte('E', 'T');
        testo.Testo = t.Testo;
        testo.Sottotipo = t.Sottotipo;
        testo.Flag = t.Flag;
    }
    Inserisci("B", {});
    PreparaVista(100, 80, 1);
    StatoCAD.ModoVisualizzazione = 0;
    RigeneraDisegno(false);
    EXPECT_EQ(disegnati, (QStringList{"testo", "attributo", "definizione costante"}));
}
