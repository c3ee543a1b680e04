#include "foundation/CADRigenera.h"

#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGriglia.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "platform/Interfaccia.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

struct RoutineTipo {
    DisegnatoreTipo Disegna = nullptr;
    EvidenziatoreTipo Evidenzia = nullptr;
    EstensioneTipo Estensione = nullptr;
};

constexpr int PassoBarra = 500;
constexpr qsizetype MarginePosti = 500;
constexpr qsizetype CrescitaLista = 100000;

QHash<int, RiproduttoreElemento>& Riproduttori() {
    static QHash<int, RiproduttoreElemento> riproduttori;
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

// While recording, room is kept ahead so that large drawings do not reallocate per entity.
// The room at least doubles: grown by a fixed step, a list of millions of records (every
// entity highlighted after "Seleziona tutto") would be moved whole at every step.
void RiservaPostiRigenera() {
    ListaRecord<RFRigen>& lista = StatoCAD.ListaRigenera;
    if (static_cast<qsizetype>(lista.capacity()) <
        static_cast<qsizetype>(lista.size()) + MarginePosti)
        lista.reserve(lista.capacity() + std::max<size_t>(CrescitaLista, lista.capacity()));
}

void PulisciImmagine(Tela& tela) {
    tela.Riempi(StatoCAD.ColoreSfondo);
    StatoCAD.Mirino.fill(-1);
    StatoCAD.ContrassegnoOsnap.fill(-1);
    StatoCAD.MirinoGriglia.fill(-1);
}

void DisegnaEntita(Tela& tela) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    int esaminati = 0;
    for (int riga = 0; riga < static_cast<int>(lista.size()); ++riga) {
        const InfoEntita& entita = *lista[riga];
        if (entita.Ruolo == 'E' && entita.Nascosto == 0) {
            const RoutineTipo routine = TipiRegistrati().value(entita.Tipo);
            if (routine.Disegna) {
                tela.ModoPenna = PennaCopia;
                ImpostaColoreDisegno(static_cast<int>(entita.Colore),
                                     static_cast<int>(entita.Layer));
                const int ultima = routine.Disegna(tela, riga);
                if (entita.MarcaSelezione > 0 && routine.Evidenzia)
                    routine.Evidenzia(tela, riga);
                riga = ultima;
            }
        }
        if (++esaminati % PassoBarra == 0)
            UI().PosizioneBarraStato(riga);
        if (StatoCAD.ModoVisualizzazione == 2)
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

class Riproduzione {
  public:
    explicit Riproduzione(Tela& tela)
        : T(tela), F(FinestraVisibile(tela)),
          MezzoPixel(std::abs(ConvertiXMondo(1) - ConvertiXMondo(0)) / 2),
          MezzoPixelQuadro(MezzoPixel * MezzoPixel) {}

    void Segmento(const RFRigen& e) {
        if (F.Sinistra > e.X2 || F.Destra < e.X1 || F.Alto < std::min(e.Y1, e.Y2) ||
            F.Basso > std::max(e.Y1, e.Y2))
            return;
        const double dx = e.X2 - e.X1, dy = e.Y2 - e.Y1;
        if (dx * dx + dy * dy < MezzoPixelQuadro) {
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

    // Four concentric squares, lighter towards the centre.
    void Marcatore(const RFRigen& e) {
        if (e.X1 < F.Sinistra || e.X1 > F.Destra || e.Y1 < F.Basso || e.Y1 > F.Alto)
            return;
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

  private:
    Tela& T;
    Finestra F;
    double MezzoPixel;
    double MezzoPixelQuadro;
    QPoint UltimoPixel{-1000, -1000};
};

} // namespace

void AggiungiElementoRigenera(int tipo, int stilePenna, qint32 handle, qint32 colore, qint32 valore,
                              const QString& testo, double x1, double y1, double z1, double x2,
                              double y2, double z2) {
    auto elemento = std::make_unique<RFRigen>();
    elemento->Tipo = tipo;
    elemento->StilePenna = stilePenna;
    elemento->Handle = handle;
    elemento->Colore = colore;
    elemento->Valore = valore;
    elemento->Testo = testo;
    if ((tipo == 0 || tipo == 1) && x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        std::swap(z1, z2);
    }
    elemento->X1 = x1;
    elemento->Y1 = y1;
    elemento->Z1 = z1;
    elemento->X2 = x2;
    elemento->Y2 = y2;
    elemento->Z2 = z2;
    StatoCAD.ListaRigenera.push_back(std::move(elemento));
}

void RegistraTipoEntita(char tipo, DisegnatoreTipo disegna, EvidenziatoreTipo evidenzia,
                        EstensioneTipo estensione) {
    TipiRegistrati().insert(tipo, {disegna, evidenzia, estensione});
}

int DisegnaTipoRegistrato(Tela& tela, int riga) {
    const DisegnatoreTipo disegna =
        TipiRegistrati().value(StatoCAD.ListaEntita[riga]->Tipo).Disegna;
    return disegna ? disegna(tela, riga) : -1;
}

int EvidenziaTipoRegistrato(Tela& tela, int riga) {
    const EvidenziatoreTipo evidenzia =
        TipiRegistrati().value(StatoCAD.ListaEntita[riga]->Tipo).Evidenzia;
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

void RegistraRiproduttore(int tipoElemento, RiproduttoreElemento riproduci) {
    Riproduttori().insert(tipoElemento, riproduci);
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

void RigeneraDisegno(bool ricostruisci) {
    StatoCAD.GancioRigenera();
    Tela& tela = TelaSchermo();
    const bool immagine = !StatoCAD.ImmagineDisegno.isNull();
    MostraAvanzamento(static_cast<int>(StatoCAD.ListaEntita.size()));
    if (StatoCAD.ModoVisualizzazione != 2 && immagine)
        PulisciImmagine(tela);
    if (StatoCAD.ModoVisualizzazione == 1) {
        if (ricostruisci)
            RigeneraListaVisualizzazione();
        if (immagine)
            RidisegnaListaVisualizzazione();
    } else if (immagine || StatoCAD.ModoVisualizzazione == 2) {
        DisegnaEntita(tela);
    }
    NascondiAvanzamento();
    StatoCAD.GancioFineRigenera();
    if (StatoCAD.ModoVisualizzazione != 2) {
        DisegnaGriglia();
        tela.Rilascia();
        UI().AggiornaAreaDisegno();
    }
}

void RigeneraListaVisualizzazione() {
    if (StatoCAD.ModoVisualizzazione == 0)
        return;
    StatoCAD.ModoVisualizzazione = 2;
    StatoCAD.ListaRigenera.clear();
    if (StatoCAD.ListaRigenera.capacity() < static_cast<size_t>(CrescitaLista))
        StatoCAD.ListaRigenera.reserve(CrescitaLista);
    RigeneraDisegno(false);
    StatoCAD.ModoVisualizzazione = 1;
}

void RidisegnaListaVisualizzazione() {
    Tela& tela = TelaSchermo();
    tela.ModoPenna = PennaCopia;
    tela.StilePenna = Qt::SolidLine;
    tela.PennelloVuoto = true;
    Riproduzione riproduzione(tela);
    for (const auto& elemento : StatoCAD.ListaRigenera) {
        switch (elemento->Tipo) {
        case 1:
            riproduzione.Segmento(*elemento);
            break;
        case 10:
            riproduzione.Marcatore(*elemento);
            break;
        default:
            if (const RiproduttoreElemento riproduci = Riproduttori().value(elemento->Tipo))
                riproduci(tela, *elemento);
            break;
        }
    }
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
        if (entita.Ruolo == 'E' && (tutto || entita.Nascosto == 0)) {
            if (const EstensioneTipo estensione = TipiRegistrati().value(entita.Tipo).Estensione)
                riga = estensione(riga, ++contatore);
        }
        if (riga % PassoBarra == 0)
            UI().PosizioneBarraStato(riga);
    }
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
