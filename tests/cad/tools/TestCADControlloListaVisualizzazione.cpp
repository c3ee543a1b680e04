// The drawing check on a drawing on screen brings the display list up to date by recording
// again only the entities it repaired or removed: the list is the one a rebuild records, and
// paints the same image. The same for the update alone, on tables of changed and removed rows.
#include "cad/tools/CADControllaEntita.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "support/DisegnoCompleto.h"
#include "support/DisegnoVuoto.h"

#include <QPainterPath>

#include <numbers>

namespace {

// One primitive as text: every field the replay reads.
QString Descrizione(const RFRigen& e) {
    QString testo = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 [%10]")
                        .arg(e.Tipo)
                        .arg(e.StilePenna)
                        .arg(e.Handle)
                        .arg(e.Colore)
                        .arg(e.Valore)
                        .arg(e.X1, 0, 'f', 6)
                        .arg(e.Y1, 0, 'f', 6)
                        .arg(e.X2, 0, 'f', 6)
                        .arg(e.Y2, 0, 'f', 6)
                        .arg(QString(e.Testo));
    if (e.Regione)
        for (const QPolygonF& anello : e.Regione->toSubpathPolygons())
            for (const QPointF& p : anello)
                testo += QStringLiteral(" %1,%2").arg(p.x(), 0, 'f', 6).arg(p.y(), 0, 'f', 6);
    return testo;
}

QStringList ListaVisualizzazione() {
    QStringList righe;
    for (const RFRigen& e : StatoCAD.ListaRigenera)
        righe.append(Descrizione(e));
    return righe;
}

InfoEntita& AggiungiInLista(char ruolo, char tipo, qint64 handle, double x = 0, double y = 0) {
    InfoEntita& r = AggiungiRecord(StatoCAD.ListaEntita, ruolo, tipo, 0, -1, handle);
    r.X1 = x;
    r.Y1 = y;
    r.TipoLinea = TipoLineaDaLayer;
    if (ruolo == 'E')
        ++StatoCAD.ContatoreEntita;
    return r;
}

void Lato(char tipo, qint64 handle, double x1, double y1, double x2, double y2) {
    InfoEntita& l = AggiungiInLista('C', tipo, handle, x1, y1);
    l.X2 = x2;
    l.Y2 = y2;
}

InfoEntita& InserimentoInLista(qint64 handle, double x, double y) {
    InfoEntita& k = AggiungiInLista('E', 'K', handle, x, y);
    k.Testo = "BLOCCO1";
    k.X2 = k.Y2 = k.Z2 = 1;
    k.Colore = 0x00FFFF;
    return k;
}

InfoEntita& Attributo(qint64 handle, double x, double y, double altezza) {
    InfoEntita& a = AggiungiInLista('C', 'T', handle, x, y);
    a.Sottotipo = -5;
    a.Etichetta = "NUM";
    a.Testo = "7";
    a.Misura = altezza;
    a.Fattore = 1;
    a.TipoLinea = 0;
    return a;
}

InfoEntita& Cerchio(qint64 handle, double x, double y, double raggio) {
    InfoEntita& c = AggiungiInLista('E', 'C', handle, x, y);
    c.Misura = raggio;
    return c;
}

InfoEntita& Riempimento(char tipo, qint64 handle, double x, double y,
                        std::initializer_list<std::pair<double, double>> lati) {
    InfoEntita& t = AggiungiInLista('E', tipo, handle);
    t.TipoLinea = -2; // solid: one fill record naming its row
    t.Colore = 0x3060A0;
    t.Angolo2 = 0x3060A0;
    t.Misura = 1;
    t.Fattore = -1;
    const std::vector<std::pair<double, double>> p(lati);
    for (size_t i = 0; i < p.size(); ++i)
        Lato(tipo, handle + 1 + static_cast<qint64>(i), x + p[i].first, y + p[i].second,
             x + p[(i + 1) % p.size()].first, y + p[(i + 1) % p.size()].second);
    return t;
}

constexpr qint64 LineaIntatta = 0x4F;

// The fixture's drawing with faults of every kind the check repairs or removes, between
// entities it leaves alone: an insert of zero scale first, so that the records it gains must
// find room before any removal leaves some.
void DisegnoConDifetti() {
    PreparaDisegnoCompleto();
    // The styles' installed font is known: the check finds no fault in the drawing's tables,
    // which would have every entity recorded again.
    if (StatoCAD.FontiSistema.isEmpty())
        StatoCAD.FontiSistema.append(QStringLiteral("DejaVu Sans"));
    for (const auto& stile : StatoCAD.ListaStili)
        stile->Fonte = -1;
    auto& e = StatoCAD.ListaEntita;
    StatoCAD.ContatoreEntita = 0;
    for (const auto& r : e)
        StatoCAD.ContatoreEntita += r->Ruolo == 'E' ? 1 : 0;
    ListaInfoEntita davanti;
    davanti.swap(e);
    InfoEntita& piatto = InserimentoInLista(0x50, 20, 30);
    piatto.Y2 = 0;
    piatto.Sottotipo = 0; // its attribute follows: the flag is repaired too
    Attributo(0x51, 20, 30, 1);
    for (auto& r : davanti)
        e.push_back(std::move(r));

    AggiungiInLista('E', 'L', 0x52, 0, 20).Layer = 99;
    InfoEntita& punto = AggiungiInLista('E', 'L', 0x53, 5, 20);
    punto.X2 = 5;
    punto.Y2 = 20;
    Cerchio(0x54, 10, 20, 0);
    Cerchio(0x55, 15, 20, 2).TipoLinea = 99;
    Cerchio(0x56, 25, 20, 3);
    InfoEntita& arco = AggiungiInLista('E', 'A', 0x57, 30, 20);
    arco.Misura = 2;
    arco.Angolo1 = arco.Angolo2 = 1;
    InfoEntita& ellisse = AggiungiInLista('E', 'E', 0x58, 40, 20);
    ellisse.X2 = 2;
    ellisse.Misura = 2;
    ellisse.Angolo2 = 2 * std::numbers::pi;
    InfoEntita& piatta = AggiungiInLista('E', 'E', 0x59, 45, 20);
    piatta.X2 = 3;
    piatta.Angolo2 = 2 * std::numbers::pi;
    for (double altezza : {0.0, 2.0, 2.0}) {
        InfoEntita& t = AggiungiInLista('E', 'T', 0x5A + static_cast<qint64>(altezza), 50, 20);
        t.Misura = altezza;
        t.Fattore = 1;
        t.Testo = altezza == 0 ? "zero" : "ok";
    }
    StatoCAD.ListaEntita.back()->TipoLinea = 99;        // a style outside the table
    AggiungiInLista('E', 'T', 0x5D, 55, 20).Misura = 1; // blank
    AggiungiInLista('E', 'O', 0x60, 0, 25);
    AggiungiInLista('C', 'O', 0x61, 0, 25);
    AggiungiInLista('E', 'O', 0x62, 0, 28);
    AggiungiInLista('C', 'O', 0x63, 0, 28);
    AggiungiInLista('C', 'O', 0x64, 6, 28).Layer = 99;
    AggiungiInLista('C', 'O', 0x65, 6, 32);
    Riempimento('H', 0x66, 10, 25, {{0, 0}, {4, 0}, {4, 4}}).TipoLinea = 99;
    Riempimento('H', 0x6A, 16, 25, {{0, 0}});
    Riempimento('H', 0x6C, 20, 25, {{0, 0}, {3, 0}, {3, 3}, {0, 3}});
    Riempimento('R', 0x71, 26, 25, {{0, 0}, {4, 0}, {4, 4}}).Fattore = 2.6;
    Riempimento('R', 0x75, 32, 25, {{0, 0}});
    Riempimento('F', 0x77, 36, 25, {{0, 0}, {4, 0}, {2, 3}});
    InserimentoInLista(0x7B, 45, 30).Testo = " ";
    InserimentoInLista(0x7C, 55, 30).Sottotipo = 1;
    Attributo(0x7D, 55, 30, 0);
    Attributo(0x7E, 55, 31, 1);
    AggiungiInLista('E', 'P', 0, 60, 25);
    AggiungiInLista('E', 'X', 0x7F, 62, 25);
    Cerchio(0x80, 70, 25, 2);
    InfoEntita& intatta = AggiungiInLista('E', 'L', LineaIntatta, 80, 20);
    intatta.X2 = 85;
    intatta.Y2 = 22;
    Riempimento('H', 0x81, 75, 25, {{0, 0}, {3, 0}, {3, 3}});
    StatoCAD.ContatoreHandle = 0x90;
}

InfoEntita& LineaInLista(qint64 handle, double x1, double y1, double x2, double y2, qint64 colore) {
    InfoEntita& l = AggiungiInLista('E', 'L', handle, x1, y1);
    l.X2 = x2;
    l.Y2 = y2;
    l.Colore = colore;
    return l;
}

// Lines only: a long one across many tiles, two on top of each other in other colours, a
// crossing one, lines shorter than a pixel (two on one pixel, one on another, then the first
// pixel again), a selected one with its grips, a row of short ones, one more, two beyond the
// image's left edge.
void SoloLinee() {
    LineaInLista(1, -5, 0, 80, 40, 0x0000FF);
    LineaInLista(2, 10, 10, 30, 10, 0x00FF00);
    LineaInLista(3, 10, 10, 30, 10, 0xFF0000);
    LineaInLista(4, 20, 5, 20, 30, 0xFFFF00);
    LineaInLista(5, 50, 20, 50.1, 20, 0x00FFFF);
    LineaInLista(6, 50.05, 20, 50.06, 20, 0xFF00FF);
    LineaInLista(7, 70, 30, 70.1, 30, 0x8080FF);
    LineaInLista(8, 50.02, 20, 50.03, 20, 0x80FF80);
    LineaInLista(9, 60, 5, 75, 15, 0xFFFFFF).MarcaSelezione = 1;
    StatoCAD.ContatoreSelezionati = 1;
    for (int i = 0; i < 40; ++i)
        LineaInLista(10 + i, i * 2.0 - 8, 42, i * 2.0 - 7, 43, 0x404040 + i);
    LineaInLista(60, 85, 40, 88, 42, 0x00FF80);
    // Beyond the image's left edge: one across it, one wholly outside.
    LineaInLista(61, -40, 30, 20, 35, 0x8000FF);
    LineaInLista(62, -40, 10, -30, 12, 0x80FF00);
}

OpzioniControllo OgniCorrezione() {
    OpzioniControllo o;
    o.Poly2Vert = o.Linea2Vert = o.CerchioRaggio0 = o.ArcoAmpiezza0 = true;
    o.TestoAltezza0 = o.TestoVuoto = o.BloccoScala = true;
    return o;
}

class ControlloListaTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        Prepara();
    }
    void TearDown() override {
        ImpostaFasceRiproduzione(0);
        TestConDisegno::TearDown();
    }

    // A repaint in part paints in one band and in bands side by side, whose edges cross tiles.
    static constexpr int FascePerCaso[] = {1, 3};

    // The drawing on screen, its display list recorded; again for each case of a table.
    static void Prepara(void (*disegno)() = DisegnoConDifetti) {
        TelaSchermo().Rilascia();
        const QString cartella = StatoCAD.CartellaProgramma;
        StatoCAD = TStatoCAD{};
        StatoCAD.CartellaProgramma = cartella;
        InizializzaNuovoDisegno();
        PreparaVista(200, 100, 0.5, -10, -5);
        disegno();
        AggiornaStatoEntitaDaLayer();
        StatoCAD.ModoVisualizzazione = 1;
        RigeneraDisegno(true);
    }

    // What a rebuild records and paints for the drawing as it is now.
    static std::pair<QStringList, QImage> Ricostruita() {
        RigeneraDisegno(true);
        return {ListaVisualizzazione(), StatoCAD.ImmagineDisegno.copy()};
    }

    // After a repaint asked in `fasce` bands: painted in those, the display list and the image
    // are those a rebuild records and paints.
    static void ComeRicostruzione(const char* nome, int fasce) {
        EXPECT_EQ(FasceUltimaRiproduzione(), fasce) << nome;
        const QStringList aggiornata = ListaVisualizzazione();
        const QImage dipinta = StatoCAD.ImmagineDisegno.copy();
        const auto [ricostruita, immagine] = Ricostruita();
        EXPECT_EQ(aggiornata, ricostruita) << nome << ", " << fasce;
        EXPECT_EQ(dipinta, immagine) << nome << ", " << fasce;
    }

    // Moves a little and recolours the rows `modificate` (every primitive of their entities
    // changes), removes the rows `rimosse`, and brings the display list up to date.
    static void Cambia(const std::vector<int>& modificate, const std::vector<int>& rimosse) {
        auto& lista = StatoCAD.ListaEntita;
        std::vector<Cambiamento> cambiamenti(lista.size(), Cambiamento::Nessuno);
        for (int r : modificate) {
            lista[static_cast<size_t>(r)]->X1 += 0.5;
            lista[static_cast<size_t>(r)]->Colore = 0xFF8000;
            cambiamenti[static_cast<size_t>(r)] = Cambiamento::Modificato;
        }
        Rimuovi(rimosse, cambiamenti);
        SegnalaEntitaModificate();
        AggiornaListaVisualizzazione(cambiamenti);
    }

    // Removes the rows `rimosse` from the drawing list, marking them in `cambiamenti`.
    static void Rimuovi(const std::vector<int>& rimosse, std::vector<Cambiamento>& cambiamenti) {
        auto& lista = StatoCAD.ListaEntita;
        for (int r : rimosse)
            cambiamenti[static_cast<size_t>(r)] = Cambiamento::Rimosso;
        size_t restano = 0;
        for (size_t r = 0; r < lista.size(); ++r)
            if (cambiamenti[r] != Cambiamento::Rimosso)
                lista[restano++] = std::move(lista[r]);
        lista.resize(restano);
    }
};

} // namespace

TEST_F(ControlloListaTest, ControlloAggiornaLaListaComeUnaRicostruzione) {
    ASSERT_TRUE(ListaVisualizzazioneAggiornabile());
    // A primitive of a line the check leaves alone is marked: kept, it keeps the mark, which a
    // rebuild would not.
    auto primitivaIntatta = []() -> RFRigen* {
        for (RFRigen& e : StatoCAD.ListaRigenera)
            if (e.Tipo == 1 && e.X1 == 80 && e.Y1 == 20 && e.X2 == 85)
                return &e;
        return nullptr;
    };
    ASSERT_NE(primitivaIntatta(), nullptr);
    const qint32 colore = primitivaIntatta()->Colore;
    primitivaIntatta()->Colore = 0x123456;
    const size_t righe = StatoCAD.ListaEntita.size();

    const QString rapporto =
        EseguiControlloDisegno(OgniCorrezione(), ++StatoCAD.IdOperazioneAnnulla);
    EXPECT_TRUE(rapporto.contains("Totale entita' eliminate: 10")) << rapporto.toStdString();
    EXPECT_EQ(StatoCAD.ListaEntita.size(), righe - 14);
    ASSERT_NE(primitivaIntatta(), nullptr);
    EXPECT_EQ(primitivaIntatta()->Colore, 0x123456);
    primitivaIntatta()->Colore = colore;
    RigeneraDisegno(false);
    const QStringList aggiornata = ListaVisualizzazione();
    const QImage dipinta = StatoCAD.ImmagineDisegno.copy();
    EXPECT_TRUE(ListaVisualizzazioneAggiornabile());

    const auto [lista, immagine] = Ricostruita();
    EXPECT_EQ(aggiornata, lista);
    EXPECT_EQ(dipinta, immagine);
}

struct CasoAggiornamento {
    const char* Nome;
    std::vector<int> Modificate; // rows changed in place, as the test changes them
    std::vector<int> Rimosse;    // rows removed
};

// The update alone, for rows changed or removed anywhere: the first and the last, a whole
// group, a part of an insert's group, a row inside a group left as it is.
TEST_F(ControlloListaTest, AggiornamentoUgualeARicostruzione) {
    const int ultima = static_cast<int>(StatoCAD.ListaEntita.size()) - 1;
    const std::vector<CasoAggiornamento> casi = {
        {"nulla", {}, {}},
        {"prima riga cambiata", {0}, {}},
        {"prima entita' tolta", {}, {0, 1}},
        {"ultime entita' tolte", {}, {ultima - 4, ultima - 3, ultima - 2, ultima - 1, ultima}},
        {"ogni riga cambiata", {}, {}},
        {"attributo tolto dal suo inserimento", {}, {1}},
        {"vertice cambiato, punto prima tolto", {10}, {2}},
    };
    for (const CasoAggiornamento& caso : casi) {
        Prepara();
        ASSERT_TRUE(ListaVisualizzazioneAggiornabile()) << caso.Nome;
        auto& lista = StatoCAD.ListaEntita;
        std::vector<Cambiamento> cambiamenti(lista.size(), Cambiamento::Nessuno);
        std::vector<int> modificate = caso.Modificate;
        if (std::string(caso.Nome) == "ogni riga cambiata")
            for (int r = 0; r < static_cast<int>(lista.size()); ++r)
                modificate.push_back(r);
        Cambia(modificate, caso.Rimosse);
        RigeneraDisegno(false);
        const QStringList aggiornata = ListaVisualizzazione();
        const QImage dipinta = StatoCAD.ImmagineDisegno.copy();
        const auto [ricostruita, immagine] = Ricostruita();
        EXPECT_EQ(aggiornata, ricostruita) << caso.Nome;
        EXPECT_EQ(dipinta, immagine) << caso.Nome;
    }
}

struct CasoRidisegno {
    const char* Nome;
    std::vector<int> Modificate, Rimosse;
    bool DisegnataDopo; // a pixel drawn on the image after its replay
    bool InParte;       // painted again in part
};

// After an update that drops or records only segments and marker squares, only the tiles they
// reach are painted again, with the tile of the next line shorter than a pixel when they hold
// one (whether that line is drawn depends on the pixel before it); an image drawn on since its
// replay is painted whole. Either way the image is the rebuild's, in one band or several.
TEST_F(ControlloListaTest, RidisegnoInParteUgualeARicostruzione) {
    const std::vector<CasoRidisegno> casi = {
        {"nulla", {}, {}, false, true},
        {"linea sotto un'altra tolta", {}, {1}, false, true},
        {"linea sopra cambiata", {2}, {}, false, true},
        {"linea lunga tolta", {}, {0}, false, true},
        // Its grips hold a dot each: a segment of no length.
        {"linea selezionata cambiata", {8}, {}, false, true},
        {"prima, seconda e ultima tolte", {}, {0, 1, 51}, false, true},
        {"linea oltre il bordo cambiata", {50}, {}, false, true},
        {"linea fuori dall'immagine tolta", {}, {51}, false, true},
        // The long line, kept, crosses the tiles of the removed one: it is drawn there again.
        {"linea che attraversa la lunga tolta", {}, {3}, false, true},
        {"corte cambiate, una tolta", {10, 12, 30}, {11}, false, true},
        // The next line of a pixel lies on the pixel of the one before the removed line, tiles
        // away: no longer drawn, it leaves that pixel to the earlier line.
        {"linea di un pixel tolta", {}, {6}, false, true},
        {"due linee di un pixel tolte", {}, {5, 6}, false, true},
        {"linea di un pixel cambiata", {4}, {}, false, true},
        {"immagine disegnata dopo", {3}, {}, true, false},
    };
    for (const int fasce : FascePerCaso)
        for (const CasoRidisegno& caso : casi) {
            Prepara(SoloLinee);
            ImpostaFasceRiproduzione(fasce);
            // The touched tiles are cleared to the background straight in the pixels: one that
            // is not black shows its colour's order there.
            if (fasce > 1) {
                StatoCAD.ColoreSfondo = 0x3060C0;
                RigeneraDisegno(true);
            }
            ASSERT_EQ(StatoCAD.ListaEntita.size(), 52u);
            ASSERT_TRUE(ListaVisualizzazioneAggiornabile()) << caso.Nome;
            if (caso.DisegnataDopo) {
                TelaSchermo().ImpostaPixel(150, 10, 0x00FF00);
                TelaSchermo().Rilascia();
            }
            Cambia(caso.Modificate, caso.Rimosse);
            EXPECT_EQ(RidisegnaAggiornamento(), caso.InParte) << caso.Nome << ", " << fasce;
            ComeRicostruzione(caso.Nome, fasce);
        }
}

struct PassoAggiornamento {
    std::vector<int> Modificate, Rimosse; // rows of the list as the step finds it
};

struct CasoAggiornamentiDiSeguito {
    const char* Nome;
    void (*Disegno)();
    std::vector<PassoAggiornamento> Passi;
};

// Updates in a row, each painted again: each one starts from the steps and the primitives'
// tiles the one before left, not from a rebuild. Rows of many records (polylines, hatches, an
// insert with its attribute) and lines of a pixel among them; a polyline recorded again after
// a removal before it, then removed, so that its rows must all read as one step.
TEST_F(ControlloListaTest, AggiornamentiDiSeguitoUgualiARicostruzione) {
    const std::vector<CasoAggiornamentiDiSeguito> casi = {
        {"linee di un pixel tolte, poi linee cambiate", SoloLinee, {{{}, {5, 6}}, {{8, 10}, {}}}},
        {"linee cambiate, poi tolte", SoloLinee, {{{0, 3}, {}}, {{}, {0, 20}}}},
        {"prima linea tolta, poi l'ultima", SoloLinee, {{{}, {0}}, {{}, {50}}}},
        {"vertice cambiato e punto tolto, poi le prime righe",
         DisegnoConDifetti,
         {{{10}, {2}}, {{5}, {0, 1}}}},
        {"attributo tolto, poi ogni quarta riga cambiata",
         DisegnoConDifetti,
         {{{}, {1}}, {{0, 4, 8, 12, 16, 20, 24, 28, 32}, {}}}},
        {"testo tolto e polilinea cambiata, poi la stessa polilinea tolta",
         DisegnoConDifetti,
         {{{3}, {}}, {{12}, {7}}, {{}, {11, 12, 13, 14, 15, 16}}}},
    };
    for (const int fasce : FascePerCaso)
        for (const CasoAggiornamentiDiSeguito& caso : casi) {
            Prepara(caso.Disegno);
            ImpostaFasceRiproduzione(fasce);
            for (const PassoAggiornamento& passo : caso.Passi) {
                ASSERT_TRUE(ListaVisualizzazioneAggiornabile()) << caso.Nome;
                Cambia(passo.Modificate, passo.Rimosse);
                RidisegnaAggiornamento();
            }
            ComeRicostruzione(caso.Nome, fasce);
        }
}

// A list that no longer matches the drawing is never updated in part: a record added after the
// recording, another view, the display list out of use, records changed by another command.
TEST_F(ControlloListaTest, ListaNonAggiornabileDopoAltriCambiamenti) {
    const std::vector<std::pair<const char*, std::function<void()>>> casi = {
        {"record aggiunto", [] { AggiungiInLista('E', 'L', 0x99, 1, 1); }},
        {"vista spostata", [] { StatoCAD.OrigineVistaX += 1; }},
        {"lista non in uso", [] { StatoCAD.ModoVisualizzazione = 0; }},
        {"entita' modificate", [] { SegnalaEntitaModificate(); }},
    };
    for (const auto& [nome, cambia] : casi) {
        Prepara();
        ASSERT_TRUE(ListaVisualizzazioneAggiornabile()) << nome;
        cambia();
        EXPECT_FALSE(ListaVisualizzazioneAggiornabile()) << nome;
    }
}

// The report of the drawing with faults of every kind, written line by line as the check has
// always written it: settings' findings without a position, a layer named in its finding,
// errors and imperfections repaired, an insert's name that cannot be repaired, the totals.
TEST_F(ControlloListaTest, RapportoRigaPerRiga) {
    StatoCAD.TipoPunto = 7;
    StatoCAD.LayerCorrente = -1;
    StatoCAD.ListaLayer.back()->TipoLinea = 99;
    const QString atteso = QStringLiteral(
        "Controllo disegno corrente:\n"
        "Entita' controllate: 41\n"
        "\n"
        "   Errore: Stile punto corrente non valido  ->  CORRETTO!\n"
        "   Errore: Layer \"Strade 2\" con tipolinea non valido  ->  CORRETTO!\n"
        "   Errore: Layer corrente non valido  ->  CORRETTO!\n"
        "   Imperfezione: Blocco con fattore di scala nullo alla posizione 0  ->  CORRETTO!\n"
        "   Errore: Flag di blocco con attributi errato alla posizione 0  ->  CORRETTO!\n"
        "   Errore: Linea con layer non valido alla posizione 38  ->  CORRETTO!\n"
        "   Imperfezione: Linea con vertici coincidenti alla posizione 39  ->  CORRETTO!\n"
        "   Imperfezione: Cerchio con raggio uguale a zero alla posizione 40  ->  CORRETTO!\n"
        "   Errore: Cerchio con tipolinea non valido alla posizione 41  ->  CORRETTO!\n"
        "   Imperfezione: Arco con ampiezza uguale a zero o angolo giro alla posizione 43  ->  "
        "CORRETTO!\n"
        "   Errore: Ellisse con asse maggiore inferiore a quello minore alla posizione 44  ->  "
        "CORRETTO!\n"
        "   Imperfezione: Ellisse con rapporto assi minore o uguale a zero alla posizione 45  ->  "
        "CORRETTO!\n"
        "   Imperfezione: Testo con altezza uguale a zero alla posizione 46  ->  CORRETTO!\n"
        "   Errore: Testo con stile non valido alla posizione 46  ->  CORRETTO!\n"
        "   Errore: Testo con stile non valido alla posizione 47  ->  CORRETTO!\n"
        "   Errore: Testo con stile non valido alla posizione 48  ->  CORRETTO!\n"
        "   Imperfezione: Testo vuoto alla posizione 49  ->  CORRETTO!\n"
        "   Errore: Testo con stile non valido alla posizione 49  ->  CORRETTO!\n"
        "   Errore: Polilinea con meno di 2 vertici alla posizione 50  ->  CORRETTO!\n"
        "   Errore: Vertice di polilinea con layer non valido alla posizione 54  ->  CORRETTO!\n"
        "   Errore: Tratteggio con tratteggio non valido alla posizione 56  ->  CORRETTO!\n"
        "   Errore: Tratteggio con meno di 2 lati alla posizione 60  ->  CORRETTO!\n"
        "   Errore: Area o faccia 3d con meno di 2 vertici alla posizione 71  ->  CORRETTO!\n"
        "   Errore: Blocco senza nome alla posizione 77  ->  CORRETTO!\n"
        "   Imperfezione: Attributo con altezza uguale a zero alla posizione 79  ->  CORRETTO!\n"
        "   Errore: Punto senza gestore alla posizione 81  ->  CORRETTO!\n"
        "   Errore: Entita' sconosciuta alla posizione 82  ->  CORRETTO!\n"
        "\n"
        "Totale errori: 19 (corretti: 19)\n"
        "Totale imperfezioni: 8 (corrette: 8)\n"
        "Totale entita' eliminate: 10");
    const QString rapporto =
        EseguiControlloDisegno(OgniCorrezione(), ++StatoCAD.IdOperazioneAnnulla);
    EXPECT_EQ(rapporto, atteso) << rapporto.toStdString();
}

struct CasoSpostamento {
    const char* Nome;
    std::vector<int> Selezionate, Rimosse; // rows of the drawing as the case finds it
    bool Mostrata = false;                 // the hidden polyline shown
};

// Lines, then a hidden polyline of four vertices, then one more line: the polyline's rows are
// each a step of their own while it is hidden.
void LineeEPolilineaNascosta() {
    SoloLinee();
    AggiungiInLista('E', 'O', 0x90, 0, 0);
    for (int i = 0; i < 4; ++i)
        AggiungiInLista('C', 'O', 0x91 + i, 5 + i * 10.0, 5 + (i % 2) * 20.0);
    LineaInLista(0x95, 30, 45, 60, 2, 0x00FFFF);
}

// The update moves the kept primitives run by run into their new places: none moved, the first
// and the last removed, runs between removals all along the list, primitives added before any
// removal (the new list written apart), a shown polyline whose rows become one step that takes
// in the steps after its head. Segments and marker squares only: painted again in part, the
// list and the image are the rebuild's.
TEST_F(ControlloListaTest, PrimitiveSpostateComeInUnaRicostruzione) {
    Prepara(LineeEPolilineaNascosta);
    const int righe = static_cast<int>(StatoCAD.ListaEntita.size());
    const int polilinea = righe - 6;
    std::vector<int> ogniTre;
    for (int r = 1; r < righe; r += 3)
        ogniTre.push_back(r);
    const std::vector<CasoSpostamento> casi = {
        {"nulla", {}, {}},
        {"prima riga tolta", {}, {0}},
        {"ultima riga tolta", {}, {righe - 1}},
        {"una riga ogni tre tolta", {}, ogniTre},
        {"prima linea selezionata", {0}, {}},
        {"linea selezionata, poi righe tolte dopo", {2}, {20, 21, 40}},
        {"polilinea nascosta mostrata", {}, {}, true},
    };
    for (const int fasce : FascePerCaso)
        for (const CasoSpostamento& caso : casi) {
            Prepara(LineeEPolilineaNascosta);
            ImpostaFasceRiproduzione(fasce);
            auto& lista = StatoCAD.ListaEntita;
            ASSERT_EQ(lista[static_cast<size_t>(polilinea)]->Tipo, 'O');
            lista[static_cast<size_t>(polilinea)]->Nascosto = 1;
            RigeneraDisegno(true);
            std::vector<Cambiamento> cambiamenti(lista.size(), Cambiamento::Nessuno);
            for (int r : caso.Selezionate) {
                lista[static_cast<size_t>(r)]->MarcaSelezione = 1;
                ++StatoCAD.ContatoreSelezionati;
                cambiamenti[static_cast<size_t>(r)] = Cambiamento::Modificato;
            }
            if (caso.Mostrata) {
                lista[static_cast<size_t>(polilinea)]->Nascosto = 0;
                cambiamenti[static_cast<size_t>(polilinea)] = Cambiamento::Modificato;
            }
            Rimuovi(caso.Rimosse, cambiamenti);
            SegnalaEntitaModificate();
            AggiornaListaVisualizzazione(cambiamenti);
            EXPECT_TRUE(RidisegnaAggiornamento()) << caso.Nome;
            ComeRicostruzione(caso.Nome, fasce);
        }
}
