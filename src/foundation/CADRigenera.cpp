#include "foundation/CADRigenera.h"

#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGriglia.h"
#include "foundation/CADImmaginiRaster.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/CADUcs.h"
#include "platform/CantiereBlocchi.h"
#include "platform/Interfaccia.h"
#include "platform/RiservaMemoria.h"

#include <QHash>
#include <QSize>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct RoutineTipo {
    DisegnatoreTipo Disegna = nullptr;
    EstensioneTipo Estensione = nullptr;
};

constexpr int PassoBarra = 500;
constexpr qsizetype MarginePosti = 500;
constexpr qsizetype CrescitaLista = 100000;

struct Riproduttore {
    RiproduttoreElemento Riproduci = nullptr;
    bool InFasce = false;
};

QHash<int, Riproduttore>& Riproduttori() {
    static QHash<int, Riproduttore> riproduttori;
    return riproduttori;
}

QHash<char, RoutineTipo>& TipiRegistrati() {
    static QHash<char, RoutineTipo> tipi;
    return tipi;
}

void MostraAvanzamento(int massimo) {
    UI().CursoreAttesa(true);
    UI().MostraBarraStato(massimo);
}

void NascondiAvanzamento() {
    UI().NascondiBarraStato();
    UI().CursoreAttesa(false);
}

// Where this thread records primitives: the display list, or a list of its own while the
// recording of the whole list is shared among threads.
thread_local std::vector<RFRigen>* ListaPropria = nullptr;

std::vector<RFRigen>& ListaDestinazione() {
    return ListaPropria ? *ListaPropria : StatoCAD.ListaRigenera;
}

// While it lives, this thread records into `lista`.
class RegistraIn {
  public:
    explicit RegistraIn(std::vector<RFRigen>& lista) : Precedente(ListaPropria) {
        ListaPropria = &lista;
    }
    ~RegistraIn() { ListaPropria = Precedente; }
    RegistraIn(const RegistraIn&) = delete;
    RegistraIn& operator=(const RegistraIn&) = delete;

  private:
    std::vector<RFRigen>* Precedente;
};

// The rows of the drawing list set aside past its end for the thread painting one band, where
// the records its drawers lend the list go (RecordInPrestito): the free row holds an empty
// record, which stops every walk over continuation records, and the rows after it up to Fine
// hold nothing.
struct RigheFascia {
    int Libera = 0;
    int Fine = 0;
};
thread_local RigheFascia* RigheDellaFascia = nullptr;

// While recording, room is kept ahead so that large drawings do not reallocate per entity:
// at least 100,000 records more, and as many again as the list holds, since every growth
// moves the records already there.
void RiservaPostiRigenera() {
    std::vector<RFRigen>& lista = StatoCAD.ListaRigenera;
    if (static_cast<qsizetype>(lista.capacity()) <
        static_cast<qsizetype>(lista.size()) + MarginePosti)
        lista.reserve(lista.capacity() + std::max<size_t>(CrescitaLista, lista.capacity()));
}

// Draws the head at `riga` with its colour, and its highlight when it is selected; returns
// the row of its last record, or -1 for a kind without a drawer.
int DisegnaTesta(Tela& tela, int riga) {
    const InfoEntita& entita = *StatoCAD.ListaEntita[riga];
    const RoutineTipo routine = TipiRegistrati().value(entita.Tipo);
    if (!routine.Disegna)
        return -1;
    tela.ModoPenna = PennaCopia;
    ImpostaColoreDisegno(static_cast<int>(entita.Colore), static_cast<int>(entita.Layer));
    const int ultima = routine.Disegna(tela, riga);
    if (entita.MarcaSelezione > 0)
        if (const auto evidenzia = RisposteDelTipo(entita.Tipo).Evidenzia)
            evidenzia(tela, riga);
    return ultima;
}

// The record of kind 5 that stands for the entity at `riga`, drawn again by the replay when
// its world box meets the view.
void RegistraEntitaIntera(int riga, double minX, double minY, double maxX, double maxY) {
    const InfoEntita& entita = *StatoCAD.ListaEntita[riga];
    AggiungiElementoRigenera(5, Qt::SolidLine, static_cast<qint32>(entita.Handle & 0xFFFFFFFF), 0,
                             riga, QString(), minX, minY, 0, maxX, maxY, 0);
}

// An entity that records more primitives than this (a circle's chords, a block's parts, a
// contour's segments, a patterned hatch) is kept in the display list as one record that the
// replay draws again: the entity already holds what its primitives would repeat, and millions
// of chords cost more to keep than to recompute. Lines, points and small figures stay
// primitives.
constexpr size_t MassimoElementiPerEntita = 4;

// Up to this many selected entities keep their primitives, grips included: such a selection
// is short-lived and cheap to keep. A larger one (a whole drawing selected to be moved or
// copied) would leave some eight records per line, which a drawing of a million lines cannot
// afford at each rebuild; its entities are then kept as one record each, like large ones.
constexpr int MassimoSelezionatiConPrimitive = 1000;

// The primitives recorded for the head at `riga` from `primo` on become one record of kind 5
// with their world box, when they are many and all segments or marker squares.
void CompattaRegistrazione(size_t primo, int riga) {
    std::vector<RFRigen>& lista = ListaDestinazione();
    if (lista.size() - primo <= MassimoElementiPerEntita ||
        (StatoCAD.ListaEntita[riga]->MarcaSelezione > 0 &&
         StatoCAD.ContatoreSelezionati <= MassimoSelezionatiConPrimitive))
        return;
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (size_t i = primo; i < lista.size(); ++i) {
        const RFRigen& e = lista[i];
        if (e.Tipo != 1 && e.Tipo != 10)
            return;
        const bool segmento = e.Tipo == 1;
        minX = std::min({minX, e.X1, segmento ? e.X2 : e.X1});
        maxX = std::max({maxX, e.X1, segmento ? e.X2 : e.X1});
        minY = std::min({minY, e.Y1, segmento ? e.Y2 : e.Y1});
        maxY = std::max({maxY, e.Y1, segmento ? e.Y2 : e.Y1});
    }
    lista.resize(primo);
    RegistraEntitaIntera(riga, minX, minY, maxX, maxY);
}

// An unselected entity of one record that the list would keep whole after recording its
// primitives, kept whole at once from the box its kind gives: a drawing of thousands of
// circles records none of their chords only to throw them away.
bool RegistraSenzaDisegnare(int riga) {
    const InfoEntita& entita = *StatoCAD.ListaEntita[riga];
    const auto riquadro = RisposteDelTipo(entita.Tipo).RiquadroRegistrato;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (entita.MarcaSelezione > 0 || !riquadro || !riquadro(riga, minX, minY, maxX, maxY))
        return false;
    RegistraEntitaIntera(riga, minX, minY, maxX, maxY);
    return true;
}

// One step of the walk over the drawing list from `riga`: a visible head drawn (while
// recording, its primitives compacted when many) with the records its drawer consumes, or a
// record passed over. What a step leaves depends only on its records and the drawing's
// settings, never on the step before. Returns the last row of the step.
int PassoEntita(Tela& tela, int riga) {
    const InfoEntita& entita = *StatoCAD.ListaEntita[riga];
    if (entita.Ruolo != 'E' || entita.Nascosto != 0)
        return riga;
    if (StatoCAD.ModoVisualizzazione == 2 && RegistraSenzaDisegnare(riga))
        return riga;
    const size_t primo = ListaDestinazione().size();
    const int ultima = DisegnaTesta(tela, riga);
    if (StatoCAD.ModoVisualizzazione == 2 && ultima >= 0)
        CompattaRegistrazione(primo, riga);
    return std::max(riga, ultima);
}

// Where the last whole recording of the display list left each step's primitives, and what
// that recording depended on besides the records, so that a command can tell whether the list
// is still what recording now would leave.
struct MappaRegistrazione {
    // One entry per row of the drawing list: where a step began, the position of its first
    // primitive with InizioPasso set; 0 for a row that a step before consumed.
    std::vector<quint32> Passi;
    bool Valida = false;
    quint64 Identita = 0;
    size_t Elementi = 0;
    // The buffers and end records of both lists: another drawing, or records added or
    // replaced, never pass for the ones recorded.
    const void* Righe = nullptr;
    const void* Primitive = nullptr;
    const InfoEntita* Primo = nullptr;
    const InfoEntita* Ultimo = nullptr;
    StatoVisualizzazione Vista;
    QSize Superficie;
    int Selezionati = 0;
};

constexpr quint32 InizioPasso = 0x80000000u;

MappaRegistrazione Mappa;
// The key of the drawing image as its last whole replay of the display list left it, and the
// display list that replay drew: while both hold, the image is that replay and nothing else.
qint64 ChiaveImmagine = 0;
quint64 ListaDipinta = 0;
// Counts the display lists recorded or brought up to date.
quint64 GenerazioneLista = 0;

// Set while the whole display list is recorded: the walk then fills the map.
bool RegistrazioneIntera = false;

const InfoEntita* PrimoRecord() {
    return StatoCAD.ListaEntita.empty() ? nullptr : StatoCAD.ListaEntita.front().get();
}

const InfoEntita* UltimoRecord() {
    return StatoCAD.ListaEntita.empty() ? nullptr : StatoCAD.ListaEntita.back().get();
}

QSize SuperficieSchermo() {
    const Tela& tela = TelaSchermo();
    return {tela.Larghezza(), tela.Altezza()};
}

// A hook may record primitives of its own around the entities': those no map can place.
bool GanciVuoti() {
    return StatoCAD.GancioRigenera == ProceduraVuota &&
           StatoCAD.GancioFineRigenera == ProceduraVuota;
}

// The map describes the display list just recorded or brought up to date.
void TimbraMappa() {
    ++GenerazioneLista;
    MappaRegistrazione& m = Mappa;
    m.Valida = m.Passi.size() == StatoCAD.ListaEntita.size() &&
               StatoCAD.ListaRigenera.size() < InizioPasso;
    m.Identita = StatoCAD.IdentitaDisegno;
    m.Elementi = StatoCAD.ListaRigenera.size();
    m.Righe = StatoCAD.ListaEntita.data();
    m.Primitive = StatoCAD.ListaRigenera.data();
    m.Primo = PrimoRecord();
    m.Ultimo = UltimoRecord();
    m.Vista = StatoCAD;
    m.Superficie = SuperficieSchermo();
    m.Selezionati = StatoCAD.ContatoreSelezionati;
}

// ---- The whole display list recorded by several threads ----
//
// The walk is cut into blocks of rows that threads record side by side, each into a list of
// its own, as steps: a step records what the one-thread walk records from its row, since a
// step depends on nothing before it. The calling thread then takes the blocks in their order
// and follows the one-thread walk over them: from the row where it stands it takes the step a
// block made there, or, where no block began one (the step before ran on past the block's first
// rows), makes the steps here until it meets one again. The list left is the one-thread walk's,
// primitive for primitive.
//
// Heads whose kind cannot record beside others (RisposteTipo::Parallelo other than Insieme), and
// selected ones, are recorded by the calling thread before the threads start, in their order, since
// their drawers may add rows to the drawing list for a while; a block only notes them.

// Rows of a block (BlocchiRegistrazione): about a millisecond of recording, so that handing
// blocks over costs little, while the blocks' lists held at once stay a few megabytes. A
// drawing of one block is recorded by the calling thread alone.
int RighePerBlocco = 4096;
constexpr int BlocchiMinimi = 2;

// The kinds whose heads threads may record side by side, by kind letter, looked up once per
// recording.
class TipiAParte {
  public:
    TipiAParte() {
        for (int c = 0; c < 256; ++c)
            AParte[static_cast<size_t>(c)] =
                RisposteDelTipo(static_cast<char>(c)).Parallelo == DisegnoInParallelo::Insieme;
    }

    // Whether the walk leaves the step at `riga` to the calling thread.
    bool Riservato(int riga) const {
        const InfoEntita& entita = *StatoCAD.ListaEntita[static_cast<size_t>(riga)];
        return entita.Ruolo == 'E' && entita.Nascosto == 0 &&
               (entita.MarcaSelezione > 0 || !AParte[static_cast<unsigned char>(entita.Tipo)]);
    }

  private:
    std::array<bool, 256> AParte{};
};

// A step of a block: its first and last rows, and where its primitives begin in the block's
// list (they end where the next step's begin). A step left to the calling thread has none.
struct PassoBlocco {
    int Riga = 0;
    int Ultima = 0;
    size_t Inizio = 0;
    bool Riservato = false;
};

struct BloccoRegistrato {
    std::vector<RFRigen> Primitive;
    std::vector<PassoBlocco> Passi;
    bool Dipinto = false; // a drawer asked to paint: the calling thread records the block again
};

// The pen and font of a target.
struct PennaTela {
    explicit PennaTela(const Tela& tela)
        : Colore(tela.ColorePenna), Fonte(tela.ColoreFonte), Stile(tela.StilePenna),
          Modo(tela.ModoPenna), PennelloVuoto(tela.PennelloVuoto) {}
    void Applica(Tela& tela) const {
        tela.ColorePenna = Colore;
        tela.ColoreFonte = Fonte;
        tela.StilePenna = Stile;
        tela.ModoPenna = Modo;
        tela.PennelloVuoto = PennelloVuoto;
    }
    int Colore, Fonte;
    Qt::PenStyle Stile;
    int Modo;
    bool PennelloVuoto;
};

class OperaioRegistrazione : public CantiereBlocchi<BloccoRegistrato>::Operaio {
  public:
    // The pen starts as the screen's did, as the one-thread walk finds it; the target has the
    // screen's size, taken by the calling thread.
    OperaioRegistrazione(const PennaTela& penna, QSize superficie, const TipiAParte& tipi)
        : T(Tela::SoloRegistrazione{}, superficie), Tipi(tipi) {
        penna.Applica(T);
    }

    // The steps from row `primo` while they begin before `fine`; the last may run on past it.
    void Lavora(int primo, int fine, BloccoRegistrato& blocco) override {
        blocco.Primitive.clear();
        blocco.Passi.clear();
        T.Dipinto = false;
        const RegistraIn registra(blocco.Primitive);
        const DisegnoSuPagina colori(T);
        for (int riga = primo; riga < fine; ++riga) {
            PassoBlocco passo{riga, riga, blocco.Primitive.size(), Tipi.Riservato(riga)};
            if (!passo.Riservato)
                passo.Ultima = riga = PassoEntita(T, riga);
            blocco.Passi.push_back(passo);
        }
        blocco.Dipinto = T.Dipinto;
    }

  private:
    Tela T;
    const TipiAParte& Tipi;
};

// The steps left to the calling thread, recorded before the threads start.
struct PassiRiservati {
    struct Passo {
        int Riga, Ultima;
        size_t Inizio, Fine;
    };
    std::vector<Passo> Passi; // by row
    std::vector<RFRigen> Primitive;
    size_t Prossimo = 0;

    void Registra(Tela& tela, const TipiAParte& tipi) {
        const int righe = static_cast<int>(StatoCAD.ListaEntita.size());
        std::vector<char> riservato(static_cast<size_t>(righe), 0);
        LavoraABlocchi(righe, [&](int primo, int fine) {
            for (int riga = primo; riga < fine; ++riga)
                riservato[static_cast<size_t>(riga)] = tipi.Riservato(riga) ? 1 : 0;
        });
        const RegistraIn registra(Primitive);
        for (int riga = 0; riga < righe; ++riga)
            if (riservato[static_cast<size_t>(riga)] != 0) {
                const size_t inizio = Primitive.size();
                const int ultima = PassoEntita(tela, riga);
                Passi.push_back({riga, ultima, inizio, Primitive.size()});
            }
    }

    // The step recorded at `riga`, if any; asked with rows that only grow.
    const Passo* Cerca(int riga) {
        while (Prossimo < Passi.size() && Passi[Prossimo].Riga < riga)
            ++Prossimo;
        return Prossimo < Passi.size() && Passi[Prossimo].Riga == riga ? &Passi[Prossimo] : nullptr;
    }
};

// The primitives [inizio, fine) of a step recorded in `da` moved to the end of the display
// list, with the room kept ahead as the one-thread walk keeps it.
void AccodaPasso(std::vector<RFRigen>& da, size_t inizio, size_t fine) {
    std::vector<RFRigen>& lista = StatoCAD.ListaRigenera;
    for (size_t i = inizio; i < fine; ++i)
        lista.push_back(std::move(da[i]));
    RiservaPostiRigenera();
}

// The whole walk of DisegnaEntita made by several threads; `passi` as there.
void RegistraInParallelo(Tela& tela, std::vector<quint32>* passi) {
    const int righe = static_cast<int>(StatoCAD.ListaEntita.size());
    const PennaTela penna(tela);
    const QSize superficie(tela.Larghezza(), tela.Altezza());
    const TipiAParte tipi;
    PassiRiservati riservati;
    riservati.Registra(tela, tipi);
    auto inizioPasso = [&](int riga) {
        if (passi)
            (*passi)[static_cast<size_t>(riga)] =
                InizioPasso | static_cast<quint32>(StatoCAD.ListaRigenera.size());
    };
    // A step of the one-thread walk made by the calling thread: its drawer only reads.
    auto passoQui = [&](int riga) {
        inizioPasso(riga);
        if (const PassiRiservati::Passo* p = riservati.Cerca(riga)) {
            AccodaPasso(riservati.Primitive, p->Inizio, p->Fine);
            return p->Ultima;
        }
        const int ultima = PassoEntita(tela, riga);
        RiservaPostiRigenera();
        return ultima;
    };
    CantiereBlocchi<BloccoRegistrato> cantiere(
        0, righe, [&] { return std::make_unique<OperaioRegistrazione>(penna, superficie, tipi); },
        {}, RighePerBlocco);
    int riga = 0;
    for (int b = 0; b < cantiere.Blocchi(); ++b) {
        BloccoRegistrato& blocco = cantiere.Attendi(b);
        const size_t passiBlocco = blocco.Dipinto ? 0 : blocco.Passi.size();
        for (size_t k = 0; k < passiBlocco; ++k) {
            const PassoBlocco& passo = blocco.Passi[k];
            while (riga < passo.Riga)
                riga = passoQui(riga) + 1;
            if (riga != passo.Riga)
                continue;
            if (passo.Riservato) {
                riga = passoQui(riga) + 1;
                continue;
            }
            inizioPasso(riga);
            AccodaPasso(blocco.Primitive, passo.Inizio,
                        k + 1 < blocco.Passi.size() ? blocco.Passi[k + 1].Inizio
                                                    : blocco.Primitive.size());
            riga = passo.Ultima + 1;
        }
        cantiere.Registrato(b);
        UI().PosizioneBarraStato(std::min(riga, righe) - 1);
    }
    while (riga < righe)
        riga = passoQui(riga) + 1;
}

void DisegnaEntita(Tela& tela) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const bool registra = StatoCAD.ModoVisualizzazione == 2;
    std::vector<quint32>* passi = RegistrazioneIntera ? &Mappa.Passi : nullptr;
    if (passi)
        passi->assign(lista.size(), 0);
    // Threads of their own record only for the screen, their colours sent to their own targets.
    if (registra && RighePerBlocco > 0 && &tela == &TelaSchermo() &&
        &TelaColori() == &TelaSchermo() && !ListaPropria &&
        lista.size() >= static_cast<size_t>(RighePerBlocco) * BlocchiMinimi) {
        RegistraInParallelo(tela, passi);
        return;
    }
    int esaminati = 0;
    for (int riga = 0; riga < static_cast<int>(lista.size()); ++riga) {
        if (passi && riga < static_cast<int>(passi->size()))
            (*passi)[static_cast<size_t>(riga)] =
                InizioPasso | static_cast<quint32>(StatoCAD.ListaRigenera.size());
        riga = PassoEntita(tela, riga);
        if (++esaminati % PassoBarra == 0)
            UI().PosizioneBarraStato(riga);
        if (registra)
            RiservaPostiRigenera();
    }
}

// World rectangle shown by the target, for culling.
struct Finestra {
    double Sinistra, Destra, Basso, Alto;
};

Finestra FinestraVisibile(const Tela& tela) {
    const double x0 = ConvertiXMondo(0), x1 = ConvertiXMondo(tela.Larghezza());
    const double y0 = ConvertiYMondo(0), y1 = ConvertiYMondo(tela.Altezza());
    return {std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1)};
}

// The tiles of a segment or marker square of the display list: columns C0..C1 and rows R0..R1
// of the drawing image's tiles that its box reaches (none when C1 < C0), with what replaying
// it does to the pen, so that a repaint in part can pass it over without reading it.
struct TessereElemento {
    qint16 C0 = 0, C1 = -1, R0 = 0, R1 = -1;
    quint16 Segni = 0;
};

// TessereElemento::Segni.
constexpr quint16 SempreRiprodotto = 1; // any other primitive, or a box that cannot be told
constexpr quint16 FuoriFinestra = 2;    // outside the view: its replay does nothing
constexpr quint16 PuntoPixel = 4;       // a segment drawn as one pixel
constexpr quint16 PennaRilasciata = 8;  // its replay closes the painter
constexpr quint16 Marcatore = 16;

constexpr int LatoTessera = 8;

// How world points fall in the tiles of the drawing image under the current view.
struct GeometriaTessere {
    GeometriaTessere() = default;
    explicit GeometriaTessere(QSize immagine)
        : Scala(1 / StatoCAD.ScalaVista), OrigineX(StatoCAD.OrigineVistaX),
          OrigineY(StatoCAD.OrigineVistaY), Fondo(StatoCAD.AltezzaVista - 1),
          Colonne((immagine.width() + LatoTessera - 1) / LatoTessera),
          Righe((immagine.height() + LatoTessera - 1) / LatoTessera) {}

    bool operator==(const GeometriaTessere&) const = default;

    // The tiles the box of a segment or marker square reaches, widened past any rounding (the
    // box of ZoneToccate::Riquadro); false when the box cannot be told (too far out, not a
    // number). Truncation is the floor of what is not negative; one more past the far sides
    // covers their ceiling.
    bool Tessere(const RFRigen& e, TessereElemento& t) const {
        const double margine = e.Tipo == 1 ? 2 : 6;
        const double sinistra = (std::min(e.X1, e.X2) - OrigineX) * Scala - margine;
        const double destra = (std::max(e.X1, e.X2) - OrigineX) * Scala + margine;
        const double alto = Fondo - (std::max(e.Y1, e.Y2) - OrigineY) * Scala - margine;
        const double basso = Fondo - (std::min(e.Y1, e.Y2) - OrigineY) * Scala + margine;
        t.C0 = t.R0 = 0;
        t.C1 = t.R1 = -1;
        if (destra < 0 || sinistra >= Colonne * LatoTessera || basso < 0 ||
            alto >= Righe * LatoTessera)
            return true;
        constexpr double limite = 1e9;
        if (!(sinistra > -limite && destra < limite && alto > -limite && basso < limite))
            return false;
        t.C0 = static_cast<qint16>(sinistra <= 0 ? 0 : static_cast<int>(sinistra) / LatoTessera);
        t.C1 = static_cast<qint16>(
            std::min((static_cast<int>(destra) + 1) / LatoTessera, Colonne - 1));
        t.R0 = static_cast<qint16>(alto <= 0 ? 0 : static_cast<int>(alto) / LatoTessera);
        t.R1 =
            static_cast<qint16>(std::min((static_cast<int>(basso) + 1) / LatoTessera, Righe - 1));
        return true;
    }

    double Scala = 1; // pixels a world unit
    double OrigineX = 0, OrigineY = 0, Fondo = 0;
    int Colonne = 0, Righe = 0;
};

// The tiles of the drawing image that the primitives dropped or recorded by an update in place
// of the display list reach, so that only those are painted again.
class ZoneToccate {
  public:
    static constexpr int Lato = LatoTessera;

    void Inizia(QSize immagine) {
        Geometria = GeometriaTessere(immagine);
        Scala = Geometria.Scala;
        Attive = true;
        Tutto = false;
        Colonne = Geometria.Colonne;
        Righe = Geometria.Righe;
        Sporche.assign(static_cast<size_t>(Colonne) * static_cast<size_t>(Righe), 0);
    }

    // The primitive's pixels lie within `r`, clipped to the image; false when its reach cannot
    // be told from the primitive alone (texts, symbols, fills, entities drawn again). Segments
    // and marker squares stand on their points: the box is widened past any rounding.
    bool Riquadro(const RFRigen& e, QRect& r) const {
        int margine = 0;
        if (e.Tipo == 1)
            margine = 2;
        else if (e.Tipo == 10)
            margine = 6;
        else
            return false;
        // Multiplied by the inverse scale: what that may differ from the pixel conversion is far
        // within the margin.
        const double x1 = (std::min(e.X1, e.X2) - StatoCAD.OrigineVistaX) * Scala;
        const double x2 = (std::max(e.X1, e.X2) - StatoCAD.OrigineVistaX) * Scala;
        const double alto =
            StatoCAD.AltezzaVista - 1 - (std::max(e.Y1, e.Y2) - StatoCAD.OrigineVistaY) * Scala;
        const double basso =
            StatoCAD.AltezzaVista - 1 - (std::min(e.Y1, e.Y2) - StatoCAD.OrigineVistaY) * Scala;
        if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(alto) ||
            !std::isfinite(basso))
            return false;
        const double w = Colonne * Lato, h = Righe * Lato;
        auto taglia = [](double v, double massimo) { return std::clamp(v, -1.0, massimo); };
        r = QRect(QPoint(static_cast<int>(taglia(std::floor(x1) - margine, w)),
                         static_cast<int>(taglia(std::floor(alto) - margine, h))),
                  QPoint(static_cast<int>(taglia(std::ceil(x2) + margine, w)),
                         static_cast<int>(taglia(std::ceil(basso) + margine, h))));
        return true;
    }

    // A primitive dropped or recorded by the update, or the kept segment shorter than a pixel
    // that the replay draws or not by what went before it (AggiornamentoLista).
    void Segna(const RFRigen& e) {
        QRect r;
        if (Tutto || !Riquadro(e, r)) {
            Tutto = true;
            return;
        }
        MarcaTessere(r);
    }

    // A segment shorter than a pixel: drawn as one only when the one before it was another
    // pixel.
    bool Pixel(const RFRigen& e) const {
        const double dx = (e.X2 - e.X1) * Scala, dy = (e.Y2 - e.Y1) * Scala;
        return e.Tipo == 1 && !(dx * dx + dy * dy >= 1);
    }

    // Whether a segment or marker square reaches no touched tile, once they are counted (Conta):
    // the box of Riquadro, told in tiles without building it. A box it cannot tell (too far
    // out, not a number) is taken as reaching one.
    bool Lontano(const RFRigen& e) const {
        TessereElemento t;
        return Geometria.Tessere(e, t) && Lontane(t);
    }

    // The touched tiles counted once the marking is over, over the rectangle from the first
    // tile to each: Lontane then asks four counts of any box, whatever its size.
    void Conta() {
        const size_t larga = static_cast<size_t>(Colonne) + 1;
        Somme.assign(larga * (static_cast<size_t>(Righe) + 1), 0);
        for (size_t riga = 0; riga < static_cast<size_t>(Righe); ++riga)
            for (size_t colonna = 0; colonna < static_cast<size_t>(Colonne); ++colonna)
                Somme[(riga + 1) * larga + colonna + 1] =
                    (Sporche[riga * static_cast<size_t>(Colonne) + colonna] != 0 ? 1 : 0) +
                    Somme[riga * larga + colonna + 1] + Somme[(riga + 1) * larga + colonna] -
                    Somme[riga * larga + colonna];
    }

    // Whether the tiles `t` holds are all untouched, by the counts of Conta. A box of no tiles
    // (C1 < C0 or R1 < R0) counts none.
    bool Lontane(const TessereElemento& t) const {
        const qsizetype larga = Colonne + 1;
        const int* s = Somme.data();
        const qsizetype sopra = t.R0 * larga, sotto = (t.R1 + 1) * larga;
        return s[sotto + t.C1 + 1] - s[sopra + t.C1 + 1] - s[sotto + t.C0] + s[sopra + t.C0] == 0;
    }

    // Each run of touched tiles along a row of tiles, as the pixels it covers in an image of
    // `dimensione`: runs are filled or copied row by row at once.
    template <class Fai> void PerCorse(QSize dimensione, Fai&& fai) const {
        for (int riga = 0; riga < Righe; ++riga) {
            const int y0 = riga * Lato, y1 = std::min(y0 + Lato, dimensione.height());
            for (int colonna = 0; colonna < Colonne;) {
                if (!Sporca(colonna, riga)) {
                    ++colonna;
                    continue;
                }
                int fine = colonna;
                while (fine < Colonne && Sporca(fine, riga))
                    ++fine;
                const int x0 = colonna * Lato, x1 = std::min(fine * Lato, dimensione.width());
                fai(QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)));
                colonna = fine;
            }
        }
    }

    bool Sporca(int colonna, int riga) const {
        return Sporche[static_cast<size_t>(riga) * static_cast<size_t>(Colonne) +
                       static_cast<size_t>(colonna)] != 0;
    }

    bool Attive = false;
    bool Tutto = false;
    int Colonne = 0, Righe = 0;
    quint64 Generazione = 0; // the display list the tiles were marked for

  private:
    // Marks every tile that `r` meets.
    void MarcaTessere(const QRect& r) {
        const int c0 = std::max(r.left(), 0) / Lato, c1 = std::min(r.right() / Lato, Colonne - 1);
        const int r0 = std::max(r.top(), 0) / Lato, r1 = std::min(r.bottom() / Lato, Righe - 1);
        for (int riga = r0; riga <= r1; ++riga)
            for (int colonna = c0; colonna <= c1; ++colonna)
                Sporche[static_cast<size_t>(riga) * static_cast<size_t>(Colonne) +
                        static_cast<size_t>(colonna)] = 1;
    }

    std::vector<char> Sporche;
    std::vector<int> Somme; // see Conta
    GeometriaTessere Geometria;
    double Scala = 1; // pixels a world unit
};

// The tiles touched by the last update in place of the display list.
ZoneToccate Zone;

// What the replay of a segment or marker square depends on besides the primitive: the view's
// world window and half a pixel, and the tiles.
struct VistaRiproduzione {
    explicit VistaRiproduzione(const Tela& tela)
        : F(FinestraVisibile(tela)),
          MezzoPixel(std::abs(ConvertiXMondo(1) - ConvertiXMondo(0)) / 2),
          MezzoPixelQuadro(MezzoPixel * MezzoPixel),
          Geometria(QSize(tela.Larghezza(), tela.Altezza())) {}

    bool operator==(const VistaRiproduzione& altra) const {
        return F.Sinistra == altra.F.Sinistra && F.Destra == altra.F.Destra &&
               F.Basso == altra.F.Basso && F.Alto == altra.F.Alto &&
               MezzoPixelQuadro == altra.MezzoPixelQuadro && Geometria == altra.Geometria;
    }

    bool SegmentoFuori(const RFRigen& e) const {
        return F.Sinistra > e.X2 || F.Destra < e.X1 || F.Alto < std::min(e.Y1, e.Y2) ||
               F.Basso > std::max(e.Y1, e.Y2);
    }
    bool MarcatoreFuori(const RFRigen& e) const {
        return e.X1 < F.Sinistra || e.X1 > F.Destra || e.Y1 < F.Basso || e.Y1 > F.Alto;
    }
    // A segment shorter than half a pixel is drawn as one pixel.
    bool Punto(const RFRigen& e) const {
        const double dx = e.X2 - e.X1, dy = e.Y2 - e.Y1;
        return dx * dx + dy * dy < MezzoPixelQuadro;
    }

    // The primitive's tiles and what its replay does when it reaches none that was touched.
    TessereElemento Tessere(const RFRigen& e) const {
        TessereElemento t;
        const bool segmento = e.Tipo == 1;
        if (!segmento && e.Tipo != 10) {
            t.Segni = SempreRiprodotto;
        } else if (segmento ? SegmentoFuori(e) : MarcatoreFuori(e)) {
            t.Segni = FuoriFinestra;
        } else if (!Geometria.Tessere(e, t)) {
            t.Segni = SempreRiprodotto;
        } else if (!segmento) {
            t.Segni = Marcatore;
        } else if (Punto(e)) {
            t.Segni = PuntoPixel | PennaRilasciata;
        } else if (e.StilePenna == Qt::SolidLine) {
            t.Segni = PennaRilasciata;
        }
        return t;
    }

    Finestra F;
    double MezzoPixel;
    double MezzoPixelQuadro;
    GeometriaTessere Geometria;
};

// The tiles of every primitive of the display list, one entry per primitive, worked out when
// the list is recorded whole and kept with it through its updates in place: a repaint in part
// then reads only these for the primitives far from every touched tile.
struct TessereLista {
    std::vector<TessereElemento> Elementi;
    std::optional<VistaRiproduzione> Vista; // what they were worked out for
    quint64 Generazione = 0;                // the display list they describe
};

TessereLista Tessere;

// The primitives that name a row of the drawing list in Valore: an entity drawn again, a solid
// fill of the drawing (a block part's fill holds -1).
bool ElementoConRiga(const RFRigen& e) {
    return e.Tipo == 5 || (e.Tipo == 4 && e.Valore >= 0);
}

class Riproduzione {
  public:
    // With `zone`, only the primitives that may reach a touched tile are drawn; the others
    // leave the pen as drawing them would, so that every drawn primitive finds it the same.
    explicit Riproduzione(Tela& tela, const ZoneToccate* zone = nullptr)
        : T(tela), V(tela), F(V.F), MezzoPixel(V.MezzoPixel), Z(zone) {}

    const VistaRiproduzione& Vista() const { return V; }

    // Whether a segment or marker square can be passed over: it reaches no touched tile, or no
    // row of the band; the box is that of ZoneToccate::Riquadro.
    bool Lontano(const RFRigen& e) const {
        return (Z && !Vicino && Z->Lontano(e)) ||
               T.FuoriFascia(std::min(e.Y1, e.Y2), std::max(e.Y1, e.Y2), e.Tipo == 1 ? 2 : 6);
    }

    // The primitive at `indice`, far from every touched tile, passed over: what its replay
    // would do to the pen is kept, for the next primitive drawn (Riprendi).
    void Salta(size_t indice, const TessereElemento& t) {
        Saltate = static_cast<quint16>(Saltate | t.Segni);
        if ((t.Segni & PuntoPixel) == 0) {
            UltimaPenna = indice;
            if ((t.Segni & Marcatore) == 0)
                UltimoSegmento = indice;
        }
    }

    // The pen as the primitives passed over since the last drawn one would have left it: the
    // last segment's colour and style, a marker square's solid style after it, the painter
    // closed by any that writes straight into the image, no last pixel after one drawn as a
    // pixel.
    void Riprendi(const std::vector<RFRigen>& lista) {
        if (Saltate == 0 && UltimaPenna == Nessuno)
            return;
        if ((Saltate & PuntoPixel) != 0)
            UltimoPixel = QPoint(-1000, -1000);
        if (UltimoSegmento != Nessuno) {
            const RFRigen& e = lista[UltimoSegmento];
            T.ColorePenna = e.Colore;
            T.StilePenna = static_cast<Qt::PenStyle>(e.StilePenna);
        }
        if (UltimaPenna != UltimoSegmento)
            T.StilePenna = Qt::SolidLine;
        if ((Saltate & PennaRilasciata) != 0)
            T.Rilascia();
        Saltate = 0;
        UltimaPenna = UltimoSegmento = Nessuno;
    }

    void Segmento(const RFRigen& e) {
        if (V.SegmentoFuori(e))
            return;
        const bool punto = V.Punto(e);
        if (Lontano(e)) {
            // Its pixel lies outside every touched tile: no drawn one is equal to it.
            if (punto)
                UltimoPixel = QPoint(-1000, -1000);
            else {
                T.ColorePenna = e.Colore;
                T.StilePenna = static_cast<Qt::PenStyle>(e.StilePenna);
            }
            // A solid segment or a pixel is written straight into the image, the painter closed.
            if (punto || T.StilePenna == Qt::SolidLine)
                T.Rilascia();
            return;
        }
        if (punto) {
            const QPoint pixel(ConvertiXSchermo(e.X1), ConvertiYSchermo(e.Y1));
            if (pixel != UltimoPixel)
                T.ImpostaPixel(pixel.x(), pixel.y(), e.Colore);
            UltimoPixel = pixel;
            return;
        }
        T.ColorePenna = e.Colore;
        T.StilePenna = static_cast<Qt::PenStyle>(e.StilePenna);
        DisegnaSegmentoSchermo(1, T, e.Handle, e.X1, e.Y1, e.X2, e.Y2);
    }

    // An entity drawn again, when its box meets the window widened by a marker's size; the
    // row must still hold a head that can be drawn.
    void Entita(const RFRigen& e) {
        const double margine = 2 * MezzoPixel * 8;
        if (F.Sinistra - margine > e.X2 || F.Destra + margine < e.X1 || F.Alto + margine < e.Y1 ||
            F.Basso - margine > e.Y2)
            return;
        // A band the box misses draws nothing of it. The pen is left as after any entity: no
        // primitive reads a colour it has not set itself.
        if (!T.FuoriFascia(e.Y1 - margine, e.Y2 + margine, 2)) {
            const auto& lista = StatoCAD.ListaEntita;
            if (e.Valore < 0 || e.Valore >= static_cast<qint32>(lista.size()) ||
                lista[e.Valore]->Ruolo != 'E')
                return;
            DisegnaTesta(T, e.Valore);
        }
        T.ModoPenna = PennaCopia;
        T.PennelloVuoto = true;
        T.StilePenna = Qt::SolidLine;
        UltimoPixel = QPoint(-1000, -1000);
    }

    // Four concentric squares, lighter towards the centre.
    void Quadrati(const RFRigen& e) {
        if (V.MarcatoreFuori(e))
            return;
        if (Lontano(e)) {
            T.StilePenna = Qt::SolidLine;
            return;
        }
        const int c = StatoCAD.ColoreEvidenziazione;
        const int x = ConvertiXSchermo(e.X1), y = ConvertiYSchermo(e.Y1);
        const std::pair<int, int> quadrati[] = {
            {4, c & 0xE0E0E0}, {3, c}, {2, c | 0x3F3F3F}, {1, c | 0x7F7F7F}};
        const int colore = T.ColorePenna;
        T.StilePenna = Qt::SolidLine;
        for (const auto& [lato, tinta] : quadrati) {
            T.ColorePenna = tinta;
            T.MuoviA(x - lato, y - lato);
            T.LineaA(x + lato, y - lato);
            T.LineaA(x + lato, y + lato);
            T.LineaA(x - lato, y + lato);
            T.LineaA(x - lato, y - lato);
        }
        T.ColorePenna = colore;
    }

    // A primitive whose tiles, read from its entry, reach a touched tile: its replay need not
    // work them out again.
    void ElementoVicino(const RFRigen& elemento) {
        Vicino = true;
        Elemento(elemento);
        Vicino = false;
    }

    void Elemento(const RFRigen& elemento) {
        switch (elemento.Tipo) {
        case 1:
            Segmento(elemento);
            break;
        case 5:
            Entita(elemento);
            break;
        case 10:
            Quadrati(elemento);
            break;
        default:
            if (const RiproduttoreElemento riproduci =
                    Riproduttori().value(elemento.Tipo).Riproduci)
                riproduci(T, elemento);
            break;
        }
    }

  private:
    static constexpr size_t Nessuno = SIZE_MAX;

    Tela& T;
    const VistaRiproduzione V;
    const Finestra& F;
    const double MezzoPixel;
    const ZoneToccate* Z;
    bool Vicino = false; // the primitive replayed reaches a touched tile (ElementoVicino)
    QPoint UltimoPixel{-1000, -1000};
    // What the primitives passed over since the last drawn one did to the pen: their signs
    // together, the last that set the pen's style and the last segment.
    quint16 Saltate = 0;
    size_t UltimaPenna = Nessuno, UltimoSegmento = Nessuno;
};

// The tiles of the whole display list just recorded, for the screen's view: each primitive's
// alone, worked out by several threads on a large list.
void RegistraTessere() {
    const std::vector<RFRigen>& lista = StatoCAD.ListaRigenera;
    const VistaRiproduzione& vista = Tessere.Vista.emplace(TelaSchermo());
    Tessere.Elementi.resize(lista.size());
    TessereElemento* tessere = Tessere.Elementi.data();
    LavoraABlocchi(static_cast<int>(lista.size()), [&](int primo, int fine) {
        for (int i = primo; i < fine; ++i)
            tessere[i] = vista.Tessere(lista[static_cast<size_t>(i)]);
    });
    Tessere.Generazione = GenerazioneLista;
}

bool TessereValide() {
    return Tessere.Vista && Tessere.Generazione == GenerazioneLista &&
           Tessere.Elementi.size() == StatoCAD.ListaRigenera.size();
}

// The bands the whole replay paints side by side: as many as asked (ImpostaFasceRiproduzione),
// or one per core up to MassimoFasce, each at least RigheMinimeFascia high; never more than
// the image has rows.
constexpr int MassimoFasce = 8;
constexpr int RigheMinimeFascia = 32;
int FasceRichieste = 0;
int FasceDipinte = 1;

int NumeroFasce(int altezza) {
    if (FasceRichieste > 0)
        return std::clamp(FasceRichieste, 1, std::max(1, altezza));
    return std::clamp(std::min(QThread::idealThreadCount(), altezza / RigheMinimeFascia), 1,
                      MassimoFasce);
}

// The threads that paint bands besides the main one. The pool's wait at the end of each replay
// ends them, so that none outlives a repaint (a process forked later, as the kill tests make,
// finds one thread) and each band's fonts are made afresh. Never destroyed: no thread is left
// to end after the application object.
QThreadPool& FiliFasce() {
    static QThreadPool* fili = [] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(MassimoFasce - 1);
        return pool;
    }();
    return *fili;
}

// Whether every primitive of the list may be replayed on bands side by side: segments and
// marker squares, the registered replayers that say so, and entities whose kind says so (an
// insert's parts as well, which it draws as entities of their own kinds). The rows of the
// drawing list each band needs set aside (DisegnoInParallelo::RigheProprie): the most records
// its entities lend the list at once and the empty record after them, 0 when no entity lends
// any; none when the list is replayed in one band.
std::optional<int> RigheInFasce(const std::vector<RFRigen>& lista) {
    const auto& righe = StatoCAD.ListaEntita;
    std::array<bool, 256> prestiti{};
    bool inserimenti = false;
    // A primitive whose tiles were told is a segment or a marker square: only the tiles, far
    // smaller, are read of those.
    const TessereElemento* tessere = TessereValide() ? Tessere.Elementi.data() : nullptr;
    for (size_t i = 0; i < lista.size(); ++i) {
        if (tessere && (tessere[i].Segni & SempreRiprodotto) == 0)
            continue;
        const RFRigen& e = lista[i];
        if (e.Tipo == 1 || e.Tipo == 10)
            continue;
        if (e.Tipo != 5) {
            if (!Riproduttori().value(e.Tipo).InFasce)
                return std::nullopt;
            continue;
        }
        // A record left behind by an edit not yet recorded again is passed over where it is
        // drawn and counted as an entity where a band culls it: one band then, until the list
        // is recorded again.
        if (e.Valore < 0 || e.Valore >= static_cast<qint32>(righe.size()) ||
            righe[e.Valore]->Ruolo != 'E')
            return std::nullopt;
        const char tipo = righe[e.Valore]->Tipo;
        const DisegnoInParallelo fasce = RisposteDelTipo(tipo).Parallelo;
        if (fasce == DisegnoInParallelo::No)
            return std::nullopt;
        if (fasce == DisegnoInParallelo::RigheProprie) {
            prestiti[static_cast<unsigned char>(tipo)] = true;
            inserimenti = true;
        }
    }
    if (!inserimenti)
        return 0;
    for (const auto& parte : StatoCAD.ListaBlocchi)
        if (parte->Ruolo == 'E' && TipiRegistrati().value(parte->Tipo).Disegna &&
            RisposteDelTipo(parte->Tipo).Parallelo == DisegnoInParallelo::No)
            return std::nullopt;
    int prestate = 0;
    for (int c = 0; c < 256; ++c)
        if (prestiti[static_cast<size_t>(c)])
            prestate = std::max(prestate, RisposteDelTipo(static_cast<char>(c)).RigheInPrestito());
    return prestate + 1;
}

// For as long as this lives, the drawing list holds past its own rows `perFascia` rows set
// aside for each of `fasce` bands, the first holding an empty record, behind an empty record
// that ends every walk over the list's last entity. Nothing when `perFascia` is 0.
class RigheMesseDaParte {
  public:
    RigheMesseDaParte(int fasce, int perFascia)
        : Righe(StatoCAD.ListaEntita.size()), PrimaRigaCopie(StatoCAD.PrimaRigaCopieBlocco) {
        if (perFascia == 0)
            return;
        ListaInfoEntita& lista = StatoCAD.ListaEntita;
        const void* const prima = lista.data();
        lista.resize(Righe + 1 + static_cast<size_t>(fasce) * static_cast<size_t>(perFascia));
        // The map of the last recording still describes the same records, moved to a larger
        // buffer, when the list grew beyond its room.
        if (Mappa.Righe == prima)
            Mappa.Righe = lista.data();
        lista[Righe] = std::make_unique<InfoEntita>();
        StatoCAD.PrimaRigaCopieBlocco = static_cast<int>(Righe) + 1;
        for (int k = 0; k < fasce; ++k) {
            const int libera = static_cast<int>(Righe) + 1 + k * perFascia;
            lista[static_cast<size_t>(libera)] = std::make_unique<InfoEntita>();
            Fasce.push_back({libera, libera + perFascia});
        }
    }
    ~RigheMesseDaParte() {
        if (Fasce.empty())
            return;
        StatoCAD.ListaEntita.resize(Righe);
        StatoCAD.PrimaRigaCopieBlocco = PrimaRigaCopie;
    }
    RigheMesseDaParte(const RigheMesseDaParte&) = delete;
    RigheMesseDaParte& operator=(const RigheMesseDaParte&) = delete;

    // The rows of band `k`, none when nothing was set aside.
    RigheFascia* Fascia(int k) { return Fasce.empty() ? nullptr : &Fasce[static_cast<size_t>(k)]; }

  private:
    const size_t Righe;
    const int PrimaRigaCopie;
    std::vector<RigheFascia> Fasce;
};

// The list replayed through `riproduzione`, which writes the image's rows `righe`. With `zone`,
// by the primitives' tiles when they were worked out for this view: only the tiles are read of
// a primitive far from every touched tile of those rows.
void RiproduciLista(Riproduzione& riproduzione, const ZoneToccate* zone,
                    std::pair<int, int> righe) {
    const std::vector<RFRigen>& lista = StatoCAD.ListaRigenera;
    if (!zone || !TessereValide() || !(*Tessere.Vista == riproduzione.Vista())) {
        for (const RFRigen& elemento : lista)
            riproduzione.Elemento(elemento);
        return;
    }
    const TessereElemento* tessere = Tessere.Elementi.data();
    const auto primaTessera = static_cast<qint16>(righe.first / LatoTessera);
    const auto ultimaTessera = static_cast<qint16>(righe.second / LatoTessera);
    for (size_t i = 0; i < lista.size(); ++i) {
        TessereElemento t = tessere[i];
        if ((t.Segni & FuoriFinestra) != 0)
            continue;
        t.R0 = std::max(t.R0, primaTessera);
        t.R1 = std::min(t.R1, ultimaTessera);
        if ((t.Segni & SempreRiprodotto) == 0 && (t.R0 > t.R1 || zone->Lontane(t))) {
            riproduzione.Salta(i, t);
            continue;
        }
        riproduzione.Riprendi(lista);
        riproduzione.ElementoVicino(lista[i]);
    }
    riproduzione.Riprendi(lista);
}

// The list replayed onto `fasce` bands of the drawing image at once, one thread each: every
// band replays the whole list in its order with its own pen, writing only its rows, so that
// each pixel meets the same drawing in the same order as in one replay; with `zone`, only what
// reaches a touched tile, as one replay in part. The drawing list never changes size meanwhile:
// the records an entity lends it go into the `perFascia` rows set aside for its band
// (RigheInFasce). The pen ends as the first band's.
void RiproduciInFasce(Tela& tela, int fasce, int perFascia, const ZoneToccate* zone) {
    tela.Rilascia();
    const int altezza = tela.Altezza();
    auto righeFascia = [&](int k) {
        return std::pair(altezza * k / fasce, altezza * (k + 1) / fasce - 1);
    };
    std::vector<std::unique_ptr<Tela>> bande;
    for (int k = 0; k < fasce; ++k) {
        auto banda = std::make_unique<Tela>(righeFascia(k).first, righeFascia(k).second);
        banda->ColorePenna = tela.ColorePenna;
        banda->ColoreFonte = tela.ColoreFonte;
        banda->StilePenna = tela.StilePenna;
        banda->ModoPenna = tela.ModoPenna;
        banda->PennelloVuoto = tela.PennelloVuoto;
        banda->MuoviA(tela.Posizione().x(), tela.Posizione().y());
        bande.push_back(std::move(banda));
    }
    RigheMesseDaParte messeDaParte(fasce, perFascia);
    std::atomic<int> prossima{0};
    auto dipingi = [&] {
        for (int k = prossima++; k < fasce; k = prossima++) {
            Tela& banda = *bande[static_cast<size_t>(k)];
            const DisegnoSuPagina colori(banda);
            RigheDellaFascia = messeDaParte.Fascia(k);
            Riproduzione riproduzione(banda, zone);
            RiproduciLista(riproduzione, zone, righeFascia(k));
            RigheDellaFascia = nullptr;
            banda.Rilascia();
        }
    };
    QThreadPool& fili = FiliFasce();
    for (int k = 1; k < fasce; ++k)
        fili.start(dipingi);
    dipingi();
    // The threads that found no band left end at once.
    fili.waitForDone();
    const Tela& prima = *bande.front();
    tela.ColorePenna = prima.ColorePenna;
    tela.ColoreFonte = prima.ColoreFonte;
    tela.StilePenna = prima.StilePenna;
    tela.ModoPenna = prima.ModoPenna;
    tela.PennelloVuoto = prima.PennelloVuoto;
    tela.MuoviA(prima.Posizione().x(), prima.Posizione().y());
}

void Riproduci(Tela& tela, const ZoneToccate* zone) {
    tela.ModoPenna = PennaCopia;
    tela.StilePenna = Qt::SolidLine;
    tela.PennelloVuoto = true;
    if (!tela.Stampa() && StatoCAD.ImmagineDisegno.depth() == 32) {
        const int fasce = NumeroFasce(tela.Altezza());
        const std::optional<int> perFascia =
            fasce > 1 ? RigheInFasce(StatoCAD.ListaRigenera) : std::optional<int>();
        FasceDipinte = perFascia ? fasce : 1;
        if (perFascia) {
            RiproduciInFasce(tela, fasce, *perFascia, zone);
            return;
        }
    }
    Riproduzione riproduzione(tela, zone);
    RiproduciLista(riproduzione, zone, {0, tela.Altezza() - 1});
}

// The touched tiles of `da` copied into `a`, an image of the same size and format.
void CopiaZoneToccate(const QImage& da, QImage& a) {
    uchar* bits = a.bits();
    const qsizetype passo = a.bytesPerLine();
    constexpr size_t byte = 4;
    Zone.PerCorse(a.size(), [&](const QRect& corsa) {
        const size_t x0 = static_cast<size_t>(corsa.left()) * byte;
        for (int y = corsa.top(); y <= corsa.bottom(); ++y)
            std::memcpy(bits + y * passo + x0, da.constScanLine(y) + x0,
                        static_cast<size_t>(corsa.width()) * byte);
    });
}

} // namespace

RFRigen& AggiungiElementoRigenera(int tipo, int stilePenna, qint32 handle, qint32 colore,
                                  qint32 valore, const QString& testo, double x1, double y1, double,
                                  double x2, double y2, double) {
    RFRigen& elemento = ListaDestinazione().emplace_back();
    elemento.Tipo = static_cast<qint16>(tipo);
    elemento.StilePenna = static_cast<qint16>(stilePenna);
    elemento.Handle = handle;
    elemento.Colore = colore;
    elemento.Valore = valore;
    if (!testo.isEmpty())
        elemento.Testo = testo;
    if ((tipo == 0 || tipo == 1) && x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    elemento.X1 = x1;
    elemento.Y1 = y1;
    elemento.X2 = x2;
    elemento.Y2 = y2;
    return elemento;
}

int BlocchiRegistrazione(int righePerBlocco) {
    return std::exchange(RighePerBlocco, std::max(righePerBlocco, 0));
}

void RegistraTipoEntita(char tipo, DisegnatoreTipo disegna, EstensioneTipo estensione) {
    TipiRegistrati().insert(tipo, {disegna, estensione});
}

RecordInPrestito::RecordInPrestito(ListaInfoEntita record)
    : Riga(RigheDellaFascia ? RigheDellaFascia->Libera
                            : static_cast<int>(StatoCAD.ListaEntita.size())),
      Quanti(static_cast<int>(record.size())), PrimaRigaCopie(StatoCAD.PrimaRigaCopieBlocco) {
    ListaInfoEntita& lista = StatoCAD.ListaEntita;
    RigheFascia* const fascia = RigheDellaFascia;
    if (!fascia) {
        if (PrimaRigaCopie < 0)
            StatoCAD.PrimaRigaCopieBlocco = Riga;
        std::move(record.begin(), record.end(), std::back_inserter(lista));
        return;
    }
    // Past the band's rows lie the next band's, read and written by its thread meanwhile.
    if (Riga + Quanti >= fascia->Fine)
        qFatal("Righe messe da parte per la fascia insufficienti: %d oltre %d", Riga + Quanti,
               fascia->Fine - 1);
    if (Quanti == 0)
        return;
    lista[static_cast<size_t>(Riga + Quanti)] = std::move(lista[static_cast<size_t>(Riga)]);
    std::move(record.begin(), record.end(), lista.begin() + Riga);
    fascia->Libera = Riga + Quanti;
}

RecordInPrestito::~RecordInPrestito() {
    ListaInfoEntita& lista = StatoCAD.ListaEntita;
    RigheFascia* const fascia = RigheDellaFascia;
    if (!fascia) {
        lista.resize(static_cast<size_t>(Riga));
        StatoCAD.PrimaRigaCopieBlocco = PrimaRigaCopie;
        return;
    }
    if (Quanti == 0)
        return;
    for (int r = Riga; r < Riga + Quanti; ++r)
        lista[static_cast<size_t>(r)].reset();
    lista[static_cast<size_t>(Riga)] = std::move(lista[static_cast<size_t>(Riga + Quanti)]);
    fascia->Libera = Riga;
}

int DisegnaTipoRegistrato(Tela& tela, int riga) {
    const DisegnatoreTipo disegna =
        TipiRegistrati().value(StatoCAD.ListaEntita[riga]->Tipo).Disegna;
    return disegna ? disegna(tela, riga) : -1;
}

int EvidenziaTipoRegistrato(Tela& tela, int riga) {
    const auto evidenzia = RisposteDelTipo(StatoCAD.ListaEntita[riga]->Tipo).Evidenzia;
    if (!evidenzia)
        return -1;
    evidenzia(tela, riga);
    return riga;
}

int EstensioneTipoRegistrato(int riga, int contatore) {
    const EstensioneTipo estensione =
        TipiRegistrati().value(StatoCAD.ListaEntita[riga]->Tipo).Estensione;
    return estensione ? estensione(riga, contatore) : -1;
}

void RegistraRiproduttore(int tipoElemento, RiproduttoreElemento riproduci, bool inFasce) {
    Riproduttori().insert(tipoElemento, {riproduci, inFasce});
}

int UltimaContinuazione(int riga) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const char tipo = lista[riga]->Tipo;
    int ultima = riga;
    while (ultima + 1 < static_cast<int>(lista.size()) && lista[ultima + 1]->Ruolo == 'C' &&
           lista[ultima + 1]->Tipo == tipo)
        ++ultima;
    return ultima;
}

namespace {

int RigenerazioniTrattenute = 0;
bool RigenerazioneRichiesta = false;
bool RicostruzioneRichiesta = false;

} // namespace

RigenerazioneUnica::RigenerazioneUnica() {
    ++RigenerazioniTrattenute;
}

RigenerazioneUnica::~RigenerazioneUnica() {
    if (--RigenerazioniTrattenute > 0 || !RigenerazioneRichiesta)
        return;
    RigenerazioneRichiesta = false;
    const bool ricostruisci = std::exchange(RicostruzioneRichiesta, false);
    RigeneraDisegno(ricostruisci);
}

namespace {

// The spare image a repaint in part paints, the drawing image's pixels kept aside meanwhile:
// kept from one to the next, so that its pages are not requested afresh each time.
QImage& ImmagineScambio() {
    static QImage scambio;
    return scambio;
}

// A spare image like `immagine` in size, format and resolution. Its pixels are left as they
// come: the repaint clears the touched tiles first, and only those are copied back. They are
// asked in huge pages, since the first repaint in part would otherwise take a trap for every
// 4 KB of a screen-sized image.
QImage ScambioPer(const QImage& immagine) {
    QImage scambio(immagine.size(), immagine.format());
    scambio.setDevicePixelRatio(immagine.devicePixelRatio());
    scambio.setDotsPerMeterX(immagine.dotsPerMeterX());
    scambio.setDotsPerMeterY(immagine.dotsPerMeterY());
    PagineGrandi(scambio.bits(), static_cast<size_t>(scambio.sizeInBytes()));
    return scambio;
}

// The touched tiles of `immagine`, of 32 bits a pixel, filled with `colore`: straight into its
// pixels, as a painter's fill of each of thousands of small runs costs more than the pixels.
void RiempiZoneToccate(QImage& immagine, const QColor& colore) {
    QImage campione(1, 1, immagine.format());
    campione.fill(colore);
    quint32 pixel = 0;
    std::memcpy(&pixel, campione.constBits(), sizeof pixel);
    uchar* bits = immagine.bits();
    const qsizetype passo = immagine.bytesPerLine();
    Zone.PerCorse(immagine.size(), [&](const QRect& corsa) {
        for (int y = corsa.top(); y <= corsa.bottom(); ++y)
            std::fill_n(reinterpret_cast<quint32*>(bits + y * passo) + corsa.left(), corsa.width(),
                        pixel);
    });
}

// The image cleared to the background before a repaint; in part, only its touched tiles, as
// the rest never reaches the drawing's pixels.
void PulisciImmagine(Tela& tela, bool inParte) {
    if (inParte) {
        tela.Rilascia();
        RiempiZoneToccate(StatoCAD.ImmagineDisegno, ColoreQt(StatoCAD.ColoreSfondo));
    } else {
        tela.Riempi(StatoCAD.ColoreSfondo);
    }
    StatoCAD.Mirino.fill(-1);
    StatoCAD.ContrassegnoOsnap.fill(-1);
    StatoCAD.MirinoGriglia.fill(-1);
}

// Before a repaint in part: the drawing image and the spare one, alike in size, format and
// resolution, change places, so that the repaint paints the spare one and the drawing's
// pixels wait untouched.
void ScambiaImmagine() {
    QImage& immagine = StatoCAD.ImmagineDisegno;
    QImage& scambio = ImmagineScambio();
    if (scambio.size() != immagine.size() || scambio.format() != immagine.format() ||
        scambio.devicePixelRatio() != immagine.devicePixelRatio() ||
        scambio.dotsPerMeterX() != immagine.dotsPerMeterX() ||
        scambio.dotsPerMeterY() != immagine.dotsPerMeterY())
        scambio = ScambioPer(immagine);
    // No painter may stay open on either while they change places.
    TelaSchermo().Rilascia();
    immagine.swap(scambio);
}

// After a repaint in part: only its touched tiles go into the drawing's pixels, which take
// their place again.
void RiportaZoneToccate() {
    QImage& immagine = StatoCAD.ImmagineDisegno;
    QImage& scambio = ImmagineScambio();
    CopiaZoneToccate(immagine, scambio);
    immagine.swap(scambio);
}

// The regeneration; with `zone`, after an update in place of the display list over an image
// that is its last replay, only the primitives reaching a touched tile are drawn again and
// every other tile keeps what the image held.
void Rigenera(bool ricostruisci, const ZoneToccate* zone) {
    // A whole repaint leaves no touched tile to paint again.
    if (!zone)
        Zone.Attive = false;
    else
        ScambiaImmagine();
    StatoCAD.GancioRigenera();
    Tela& tela = TelaSchermo();
    const bool immagine = !StatoCAD.ImmagineDisegno.isNull();
    MostraAvanzamento(static_cast<int>(StatoCAD.ListaEntita.size()));
    if (StatoCAD.ModoVisualizzazione != 2 && immagine) {
        PulisciImmagine(tela, zone != nullptr);
        // The raster images lie under every entity.
        DisegnaImmaginiRegistrate(tela);
        DisegnaIconaUcs();
    }
    if (StatoCAD.ModoVisualizzazione == 1) {
        if (ricostruisci)
            RigeneraListaVisualizzazione();
        if (immagine)
            Riproduci(tela, zone);
    } else if (immagine || StatoCAD.ModoVisualizzazione == 2) {
        DisegnaEntita(tela);
    }
    NascondiAvanzamento();
    StatoCAD.GancioFineRigenera();
    if (StatoCAD.ModoVisualizzazione != 2) {
        DisegnaGriglia();
        tela.Rilascia();
        if (zone)
            RiportaZoneToccate();
        const bool replay = StatoCAD.ModoVisualizzazione == 1 && immagine;
        ChiaveImmagine = replay ? StatoCAD.ImmagineDisegno.cacheKey() : 0;
        ListaDipinta = replay ? GenerazioneLista : 0;
        UI().AggiornaAreaDisegno();
    }
}

} // namespace

void RigeneraDisegno(bool ricostruisci) {
    if (RigenerazioniTrattenute > 0) {
        RigenerazioneRichiesta = true;
        RicostruzioneRichiesta = RicostruzioneRichiesta || ricostruisci;
        return;
    }
    Rigenera(ricostruisci, nullptr);
}

bool RidisegnaAggiornamento() {
    const QImage& immagine = StatoCAD.ImmagineDisegno;
    const bool inParte = std::exchange(Zone.Attive, false) && !Zone.Tutto &&
                         Zone.Generazione == GenerazioneLista && RigenerazioniTrattenute == 0 &&
                         StatoCAD.ModoVisualizzazione == 1 && immagine.depth() == 32 &&
                         ChiaveImmagine == immagine.cacheKey() && GanciVuoti();
    if (!inParte) {
        RigeneraDisegno(false);
        return false;
    }
    Zone.Conta();
    Rigenera(false, &Zone);
    return true;
}

void RigeneraListaVisualizzazione() {
    if (StatoCAD.ModoVisualizzazione == 0)
        return;
    if (RigenerazioniTrattenute > 0) {
        RigenerazioneRichiesta = RicostruzioneRichiesta = true;
        return;
    }
    StatoCAD.ModoVisualizzazione = 2;
    StatoCAD.ListaRigenera.clear();
    // Room for about one primitive per record of the drawing, what lines and polylines leave,
    // so that a large drawing is recorded without moving what is already there.
    StatoCAD.ListaRigenera.reserve(std::max<size_t>(
        CrescitaLista, StatoCAD.ListaEntita.size() + static_cast<size_t>(MarginePosti)));
    Mappa.Valida = false;
    Tessere.Vista.reset();
    RegistrazioneIntera = GanciVuoti();
    RigeneraDisegno(false);
    StatoCAD.ModoVisualizzazione = 1;
    if (std::exchange(RegistrazioneIntera, false)) {
        TimbraMappa();
        RegistraTessere();
    }
}

bool ListaVisualizzazioneAggiornabile() {
    const MappaRegistrazione& m = Mappa;
    return m.Valida && StatoCAD.ModoVisualizzazione == 1 && !RicostruzioneRichiesta &&
           GanciVuoti() && m.Identita == StatoCAD.IdentitaDisegno &&
           m.Passi.size() == StatoCAD.ListaEntita.size() &&
           m.Elementi == StatoCAD.ListaRigenera.size() && m.Righe == StatoCAD.ListaEntita.data() &&
           m.Primitive == StatoCAD.ListaRigenera.data() && m.Primo == PrimoRecord() &&
           m.Ultimo == UltimoRecord() && m.Vista == static_cast<StatoVisualizzazione&>(StatoCAD) &&
           m.Superficie == SuperficieSchermo() && m.Selezionati == StatoCAD.ContatoreSelezionati;
}

namespace {

// The display list brought up to date: the steps of the old walk that hold no changed row keep
// their primitives, moved down over those of the steps that changed; from where a changed step
// began the walk records again until it meets, at the same row, an untouched step. The walk
// only plans where each run of the new list comes from, led by the changed rows alone; the
// primitives are then moved once, run after run.
class AggiornamentoLista {
  public:
    explicit AggiornamentoLista(const std::vector<Cambiamento>& cambiamenti)
        : Cambiamenti(cambiamenti), Vecchi(std::move(Mappa.Passi)), ElementiVecchi(Mappa.Elementi),
          Lista(StatoCAD.ListaRigenera), T(TelaSchermo()), Passi(std::move(PassiLiberi())) {
        // The first update of a large drawing would take a trap for every 4 KB of the steps.
        if (Passi.capacity() < StatoCAD.ListaEntita.size()) {
            Passi = {};
            RiservaInGrande(Passi, StatoCAD.ListaEntita.size());
        }
        Passi.assign(StatoCAD.ListaEntita.size(), 0);
        // The primitives' tiles follow them when they were worked out for this view.
        if (TessereValide() && *Tessere.Vista == VistaRiproduzione(T))
            ConTessere = true;
        else
            Tessere.Vista.reset();
    }

    // Whether the primitives' tiles were kept up to date with them.
    bool ConTessere = false;

    void Esegui() {
        const size_t righe = Vecchi.size();
        int rimosse = 0;
        // The untouched steps between two changed ones are kept as one run, from its first row.
        size_t intatte = 0;
        for (size_t cambiata = ProssimaCambiata(0); cambiata < righe;) {
            // The changed row's step, which begins at the row of the step's first primitive.
            size_t inizio = cambiata;
            while (inizio > intatte && (Vecchi[inizio] & InizioPasso) == 0)
                --inizio;
            size_t fine = cambiata + 1;
            while (fine < righe && (Vecchi[fine] & InizioPasso) == 0)
                ++fine;
            if (inizio > intatte)
                Conserva(intatte, inizio, static_cast<int>(intatte) - rimosse);
            Tolti(Elemento(inizio), Elemento(fine));
            for (size_t r = inizio; r < fine; ++r)
                rimosse += Cambiamenti[r] == Cambiamento::Rimosso ? 1 : 0;
            intatte = fine;
            cambiata = ProssimaCambiata(fine);
        }
        if (intatte < righe)
            Conserva(intatte, righe, static_cast<int>(intatte) - rimosse);
        RegistraFinoA(static_cast<int>(StatoCAD.ListaEntita.size()));
        Sposta();
        Mappa.Passi = std::move(Passi);
        PassiLiberi() = std::move(Vecchi);
    }

  private:
    // A run of the new list from Destinazione on: primitives of the old list from Origine on,
    // their rows moved by Scarto, or primitives recorded again, from Origine of Registrati.
    struct Tratto {
        size_t Destinazione = 0, Origine = 0, Conta = 0;
        qint32 Scarto = 0;
        bool Registrato = false;
    };

    // The map the last update replaced, kept for the next: on a drawing of a million rows a new
    // one would have its pages requested afresh each time.
    static std::vector<quint32>& PassiLiberi() {
        static std::vector<quint32> liberi;
        return liberi;
    }

    // Where the primitives of the old step that began at row `riga` stood.
    size_t Elemento(size_t riga) const {
        return riga < Vecchi.size() ? Vecchi[riga] & ~InizioPasso : ElementiVecchi;
    }

    // The first changed row from `riga` on, or the number of rows: eight rows read at a time,
    // as nearly all are unchanged.
    size_t ProssimaCambiata(size_t riga) const {
        static_assert(static_cast<char>(Cambiamento::Nessuno) == 0);
        const size_t righe = Cambiamenti.size();
        const char* c = reinterpret_cast<const char*>(Cambiamenti.data());
        for (quint64 otto = 0; riga + sizeof otto <= righe; riga += sizeof otto) {
            std::memcpy(&otto, c + riga, sizeof otto);
            if (otto != 0)
                break;
        }
        while (riga < righe && Cambiamenti[riga] == Cambiamento::Nessuno)
            ++riga;
        return riga;
    }

    // The untouched old steps of rows inizio..fine - 1, now beginning at row `nuova`.
    void Conserva(size_t inizio, size_t fine, int nuova) {
        for (;;) {
            RegistraFinoA(nuova);
            if (Riga == nuova)
                break;
            // A step recorded again took in part of this one: its primitives go, and the walk
            // goes on from the next.
            size_t passo = inizio + 1;
            while (passo < fine && (Vecchi[passo] & InizioPasso) == 0)
                ++passo;
            Tolti(Elemento(inizio), Elemento(passo));
            if (passo == fine)
                return;
            nuova += static_cast<int>(passo - inizio);
            inizio = passo;
        }
        const size_t da = Elemento(inizio), a = Elemento(fine);
        // Every step's primitives move by the same number of places: the map's entries, the
        // first primitive with InizioPasso set or 0, move by that number too.
        const quint32 spostamento = static_cast<quint32>(Scritti - da);
        const quint32* vecchi = Vecchi.data() + inizio;
        quint32* passi = Passi.data() + nuova;
        for (size_t r = 0; r < fine - inizio; ++r)
            passi[r] = vecchi[r] != 0 ? vecchi[r] + spostamento : 0;
        Aggiungi({Scritti, da, a - da, nuova - static_cast<qint32>(inizio), false});
        Riga = nuova + static_cast<int>(fine - inizio);
    }

    // Records again, step by step, the rows from Riga up to `riga`.
    void RegistraFinoA(int riga) {
        const int modo = std::exchange(StatoCAD.ModoVisualizzazione, 2);
        while (Riga < riga) {
            Passi[static_cast<size_t>(Riga)] = InizioPasso | static_cast<quint32>(Scritti);
            const size_t primo = Registrati.size();
            std::swap(StatoCAD.ListaRigenera, Registrati);
            const int ultima = PassoEntita(T, Riga);
            std::swap(StatoCAD.ListaRigenera, Registrati);
            Aggiungi({Scritti, primo, Registrati.size() - primo, 0, true});
            for (size_t i = primo; i < Registrati.size(); ++i)
                Segna(Registrati[i]);
            Riga = ultima + 1;
        }
        StatoCAD.ModoVisualizzazione = modo;
    }

    void Aggiungi(const Tratto& tratto) {
        if (tratto.Conta == 0)
            return;
        Tratti.push_back(tratto);
        Scritti += tratto.Conta;
        Cresce = Cresce || (!tratto.Registrato && tratto.Origine < tratto.Destinazione);
    }

    // Old primitives da..a - 1, dropped.
    void Tolti(size_t da, size_t a) {
        for (size_t i = da; i < a; ++i)
            Segna(Lista[i]);
    }

    // A primitive dropped or recorded: its tiles are painted again. A segment shorter than a
    // pixel is drawn as one only when the one before it was another pixel: dropping or adding
    // it decides whether the next such segment kept is drawn, wherever that lies, and its tile
    // is painted again too (Sposta). From that one on the replay finds the same pixel before
    // each.
    void Segna(const RFRigen& e) {
        if (!Zone.Attive || Zone.Tutto)
            return;
        Zone.Segna(e);
        if (Zone.Pixel(e) && (DopoUnPixel.empty() || DopoUnPixel.back() != Scritti))
            DopoUnPixel.push_back(Scritti);
    }

    // The planned runs moved into place, in the new list's order. Every kept run moves towards
    // the list's start unless the repairs recorded more primitives than were dropped before
    // it: then the new list is written apart.
    void Sposta() {
        const size_t n = Scritti;
        std::vector<RFRigen> altrove;
        std::vector<TessereElemento> altreTessere;
        if (Cresce) {
            altrove.resize(n);
            altreTessere.resize(ConTessere ? n : 0);
        } else if (n > Lista.size()) {
            Lista.resize(n);
            if (ConTessere)
                Tessere.Elementi.resize(n);
        }
        RFRigen* verso = Cresce ? altrove.data() : Lista.data();
        TessereElemento* tessere = Cresce ? altreTessere.data() : Tessere.Elementi.data();
        auto pixel = DopoUnPixel.cbegin();
        bool dopoUnPixel = false;
        for (const Tratto& t : Tratti) {
            for (; pixel != DopoUnPixel.cend() && *pixel <= t.Destinazione; ++pixel)
                dopoUnPixel = true;
            RFRigen* a = verso + t.Destinazione;
            if (t.Registrato) {
                for (size_t k = 0; k < t.Conta; ++k) {
                    a[k] = std::move(Registrati[t.Origine + k]);
                    if (ConTessere)
                        tessere[t.Destinazione + k] = Tessere.Vista->Tessere(a[k]);
                }
                continue;
            }
            if (ConTessere)
                std::copy(Tessere.Elementi.begin() + static_cast<std::ptrdiff_t>(t.Origine),
                          Tessere.Elementi.begin() +
                              static_cast<std::ptrdiff_t>(t.Origine + t.Conta),
                          tessere + t.Destinazione);
            RFRigen* da = Lista.data() + t.Origine;
            for (size_t k = 0; k < t.Conta; ++k) {
                // The first segment shorter than a pixel kept after one dropped or recorded.
                if (dopoUnPixel && Zone.Pixel(da[k])) {
                    Zone.Segna(da[k]);
                    dopoUnPixel = false;
                }
                if (a + k != da + k)
                    a[k] = std::move(da[k]);
                if (ElementoConRiga(a[k]))
                    a[k].Valore += t.Scarto;
            }
        }
        Registrati.clear();
        if (Cresce) {
            Lista.swap(altrove);
            if (ConTessere)
                Tessere.Elementi.swap(altreTessere);
        } else {
            Lista.erase(Lista.begin() + static_cast<std::ptrdiff_t>(n), Lista.end());
            if (ConTessere)
                Tessere.Elementi.resize(n);
        }
    }

    const std::vector<Cambiamento>& Cambiamenti;
    std::vector<quint32> Vecchi;
    const size_t ElementiVecchi;
    std::vector<RFRigen>& Lista;
    Tela& T;
    std::vector<quint32> Passi;
    std::vector<RFRigen> Registrati; // the primitives recorded again, in their order
    std::vector<Tratto> Tratti;      // the new list, run by run
    // The places of the new list after which a segment shorter than a pixel was dropped or
    // recorded, in order.
    std::vector<size_t> DopoUnPixel;
    int Riga = 0;        // the next row of the drawing list to walk
    size_t Scritti = 0;  // primitives of the new list planned
    bool Cresce = false; // a kept run moves towards the end
};

} // namespace

void AggiornaListaVisualizzazione(const std::vector<Cambiamento>& cambiamenti) {
    Zone.Attive = false;
    if (!Mappa.Valida || cambiamenti.size() != Mappa.Passi.size() ||
        Mappa.Elementi != StatoCAD.ListaRigenera.size()) {
        RigeneraListaVisualizzazione();
        return;
    }
    Mappa.Valida = false;
    // The image can be painted again in part only while it is the replay of the list as it was.
    if (!StatoCAD.ImmagineDisegno.isNull() && ListaDipinta == GenerazioneLista &&
        ChiaveImmagine == StatoCAD.ImmagineDisegno.cacheKey())
        Zone.Inizia(StatoCAD.ImmagineDisegno.size());
    AggiornamentoLista aggiornamento(cambiamenti);
    aggiornamento.Esegui();
    TimbraMappa();
    Zone.Generazione = GenerazioneLista;
    if (aggiornamento.ConTessere)
        Tessere.Generazione = GenerazioneLista;
}

void RidisegnaListaVisualizzazione() {
    Riproduci(TelaSchermo(), nullptr);
}

void ImpostaFasceRiproduzione(int fasce) {
    FasceRichieste = std::max(0, fasce);
}

int FasceUltimaRiproduzione() {
    return FasceDipinte;
}

void ComandoRidisegna() {
    RigeneraDisegno(true);
}

void ComandoRigenera() {
    CalcolaEstensioneVisibile();
    RigeneraDisegno(true);
}

void CalcolaEstensioneDisegno(bool tutto) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    MostraAvanzamento(static_cast<int>(lista.size()));
    int contatore = 0;
    for (int riga = 0; riga < static_cast<int>(lista.size()); ++riga) {
        const InfoEntita& entita = *lista[riga];
        const auto senzaIngombro = RisposteDelTipo(entita.Tipo).SenzaIngombro;
        if (entita.Ruolo == 'E' && (tutto || entita.Nascosto == 0) &&
            !(senzaIngombro && senzaIngombro(riga))) {
            if (const EstensioneTipo estensione = TipiRegistrati().value(entita.Tipo).Estensione)
                riga = estensione(riga, ++contatore);
        }
        if (riga % PassoBarra == 0)
            UI().PosizioneBarraStato(riga);
    }
    EstendiConImmagini(tutto, contatore);
    NascondiAvanzamento();
}

void CalcolaEstensioneVisibile() {
    CalcolaEstensioneDisegno(false);
}

void CalcolaEstensioneTotale() {
    CalcolaEstensioneDisegno(true);
}

void DisegnaRettangoloSelezione(int x1, int y1, int x2, int y2, int tipo) {
    if (tipo != 1 && tipo != 2)
        return;
    if (tipo == 2 && StatoCAD.SelezioneTrasparente)
        return;
    // A window of no size has no outline: drawing it would leave a dot that the same call
    // made again is not sure to take back before the window grows.
    if (x1 == x2 && y1 == y2)
        return;
    Tela& tela = TelaSchermo();
    ImpostaColoreDisegno(0xFFFFFF, -1);
    tela.ModoPenna = PennaInverti;
    tela.PennelloVuoto = true;
    tela.StilePenna = tipo == 2 && x2 <= x1 ? Qt::DotLine : Qt::SolidLine;
    // Every outline pixel is inverted exactly once: sides drawn towards growing columns and
    // rows, each leaving out its last pixel, the bottom side taking the last corner.
    const int sinistra = std::min(x1, x2), destra = std::max(x1, x2);
    const int alto = std::min(y1, y2), basso = std::max(y1, y2);
    tela.MuoviA(sinistra, alto);
    tela.LineaA(destra, alto);
    tela.LineaA(destra, basso);
    tela.MuoviA(sinistra, alto + 1);
    tela.LineaA(sinistra, basso);
    tela.LineaA(destra + 1, basso);
    tela.StilePenna = Qt::SolidLine;
    tela.ModoPenna = PennaCopia;
    tela.Rilascia();
    UI().AggiornaAreaDisegno();
}
