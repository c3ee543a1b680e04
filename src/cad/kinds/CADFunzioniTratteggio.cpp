#include "cad/kinds/CADFunzioniTratteggio.h"

#include "cad/kinds/CADControlloTipi.h"
#include "cad/kinds/CADEvidenzia.h"
#include "cad/kinds/CADInfoPolilinea.h"
#include "cad/kinds/CADTratteggio.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADIncroci.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADTela.h"
#include "foundation/CADUndo.h"
#include "foundation/Costanti.h"
#include "platform/Traduzione.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace {

struct Estremi {
    double X1, Y1, Z1, X2, Y2, Z2;
};

// The chords of a bulged polyline segment from `da` to `a`, with the chord step of every
// curve: 1.01 pi/2 - (pi/2) p / 100 radians for [CERCHIO] Precisione p.
void CordeArco(const InfoEntita& da, const InfoEntita& a, std::vector<Estremi>& lati) {
    double cx = 0, cy = 0, raggio = 0, inizio = 0, fine = 0;
    CalcolaArcoDaBulge(da.X1, da.Y1, a.X1, a.Y1, da.Misura, cx, cy, raggio, inizio, fine);
    double ampiezza = std::fmod(fine - inizio, DuePi);
    if (ampiezza <= 0)
        ampiezza += DuePi;
    const double precisione = std::clamp(StatoCAD.PrecisioneCerchio, 1.0, 100.0);
    const double passo = 1.01 * std::numbers::pi / 2 - std::numbers::pi / 2 * precisione / 100;
    const int corde = std::max(1, static_cast<int>(std::ceil(ampiezza / passo)));
    // A positive bulge runs counter-clockwise from the first vertex, a negative one clockwise.
    const double partenza = da.Misura > 0 ? inizio : fine;
    const double verso = da.Misura > 0 ? 1 : -1;
    double x = da.X1, y = da.Y1, z = da.Z1;
    for (int k = 1; k <= corde; ++k) {
        const double angolo = partenza + verso * ampiezza * k / corde;
        const bool ultima = k == corde;
        const double nx = ultima ? a.X1 : cx + raggio * std::cos(angolo);
        const double ny = ultima ? a.Y1 : cy + raggio * std::sin(angolo);
        const double nz = ultima ? a.Z1 : da.Z1 + (a.Z1 - da.Z1) * k / corde;
        lati.push_back({x, y, z, nx, ny, nz});
        x = nx, y = ny, z = nz;
    }
}

// The sides a polyline gives: one per straight segment, the chords of each bulged one, and
// for a closed polyline the side back to the first vertex when the last one lies elsewhere.
// An open one is never closed behind the user's back.
void LatiPolilinea(const ListaInfoEntita& lista, int testa, int fine, std::vector<Estremi>& lati) {
    int primo = -1, precedente = -1;
    for (int r = testa + 1; r < fine && lista[r]->Ruolo == 'C' && lista[r]->Tipo == 'O'; ++r) {
        if (primo < 0)
            primo = r;
        if (precedente >= 0) {
            const InfoEntita &da = *lista[precedente], &a = *lista[r];
            if (std::abs(da.Misura) < TolleranzaGeometrica)
                lati.push_back({da.X1, da.Y1, da.Z1, a.X1, a.Y1, a.Z1});
            else
                CordeArco(da, a, lati);
        }
        precedente = r;
    }
    if (primo < 0 || precedente == primo || std::lround(lista[testa]->Misura) != 1)
        return;
    const InfoEntita &ultimo = *lista[precedente], &inizio = *lista[primo];
    if (ultimo.X1 != inizio.X1 || ultimo.Y1 != inizio.Y1 || ultimo.Z1 != inizio.Z1)
        lati.push_back({ultimo.X1, ultimo.Y1, ultimo.Z1, inizio.X1, inizio.Y1, inizio.Z1});
}

// What keeps the sides from bounding a region: an end that meets no other side (the largest
// distance from such an end to the nearest other free end, the gap the user must close), or
// every side on one straight line (no area). Nothing when they bound one.
std::optional<QString> DifettoContorno(const std::vector<Estremi>& lati) {
    struct Estremo {
        double X, Y;
    };
    std::vector<Estremo> estremi;
    estremi.reserve(lati.size() * 2);
    for (const Estremi& l : lati) {
        estremi.push_back({l.X1, l.Y1});
        estremi.push_back({l.X2, l.Y2});
    }
    std::sort(estremi.begin(), estremi.end(),
              [](const Estremo& a, const Estremo& b) { return a.X < b.X; });
    // An end is free when an odd number of ends stand on its place: no side goes on from it.
    std::vector<Estremo> liberi;
    for (size_t i = 0; i < estremi.size(); ++i) {
        int qui = 0;
        for (size_t j = i; j-- > 0 && estremi[i].X - estremi[j].X <= TolleranzaGeometrica;)
            qui += std::abs(estremi[j].Y - estremi[i].Y) <= TolleranzaGeometrica;
        for (size_t j = i;
             j < estremi.size() && estremi[j].X - estremi[i].X <= TolleranzaGeometrica; ++j)
            qui += std::abs(estremi[j].Y - estremi[i].Y) <= TolleranzaGeometrica;
        if (qui % 2 != 0)
            liberi.push_back(estremi[i]);
    }
    double varco = 0;
    for (size_t i = 0; i < liberi.size(); ++i) {
        double vicino = std::numeric_limits<double>::infinity();
        for (size_t j = 0; j < liberi.size(); ++j)
            if (j != i)
                vicino = std::min(vicino,
                                  std::hypot(liberi[j].X - liberi[i].X, liberi[j].Y - liberi[i].Y));
        varco = std::max(varco, std::isfinite(vicino) ? vicino : 0.0);
    }
    if (!liberi.empty())
        return TraduciFormato("Contorno non chiuso: distanza %s", {QString::number(varco, 'f', 3)});
    // Closed: it bounds an area unless every end lies on the line through the two ends
    // farthest apart along X.
    const Estremo a = estremi.front(), b = estremi.back();
    const double lunghezza = std::hypot(b.X - a.X, b.Y - a.Y);
    const bool allineati = std::all_of(estremi.begin(), estremi.end(), [&](const Estremo& p) {
        const double distanza =
            lunghezza < TolleranzaGeometrica
                ? std::hypot(p.X - a.X, p.Y - a.Y)
                : std::abs((b.X - a.X) * (p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X)) / lunghezza;
        return distanza <= TolleranzaGeometrica;
    });
    if (allineati)
        return Traduci("Contorno di area nulla");
    return std::nullopt;
}

std::unique_ptr<InfoEntita> NuovaTesta(const DatiTratteggio& dati, const AttributiEntita& a) {
    auto testa = NuovoRecordConAttributi('E', 'H', a);
    CompilaTestaTratteggio(*testa, dati);
    return testa;
}

// A side appended after the head, with its 1-based position in the list as its sequence.
void AccodaLato(std::unique_ptr<InfoEntita> lato, const Estremi& e) {
    lato->TipoLinea = TipoLineaDaLayer;
    lato->X1 = e.X1, lato->Y1 = e.Y1, lato->Z1 = e.Z1;
    lato->X2 = e.X2, lato->Y2 = e.Y2, lato->Z2 = e.Z2;
    lato->Sequenza = static_cast<qint32>(StatoCAD.ListaEntita.size()) + 1;
    StatoCAD.ListaEntita.push_back(std::move(lato));
}

int AccodaTesta(std::unique_ptr<InfoEntita> testa) {
    const bool contata = testa->MarcaSelezione >= 0;
    StatoCAD.ListaEntita.push_back(std::move(testa));
    StatoCAD.UltimaTestaCreata = static_cast<int>(StatoCAD.ListaEntita.size()) - 1;
    if (contata)
        ++StatoCAD.ContatoreEntita;
    return StatoCAD.UltimaTestaCreata;
}

} // namespace

void CompilaTestaTratteggio(InfoEntita& testa, const DatiTratteggio& dati) {
    testa.Ruolo = 'E';
    testa.Tipo = 'H';
    testa.TipoLinea = dati.Codice;
    testa.Misura = dati.Scala;
    testa.Angolo1 = dati.Angolo;
    testa.X1 = dati.ScostamentoX;
    testa.Y1 = dati.ScostamentoY;
}

void CreaTratteggioDaSelezione(const DatiTratteggio& dati, const AttributiEntita& attributi) {
    const AttributiEntita& a = attributi;
    ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const int testa = AccodaTesta(NuovaTesta(dati, a));
    int valide = 0, nonValide = 0;
    std::vector<Estremi> lati;
    for (int r = 0; r < testa; ++r) {
        const InfoEntita& e = *lista[r];
        if (e.Ruolo != 'E' || e.Nascosto != 0 || e.MarcaSelezione <= 0)
            continue;
        if (e.Tipo == 'L') {
            lati.push_back({e.X1, e.Y1, e.Z1, e.X2, e.Y2, e.Z2});
            ++valide;
        } else if (e.Tipo == 'O') {
            LatiPolilinea(lista, r, testa, lati);
            ++valide;
        } else {
            ++nonValide;
        }
    }
    const auto rinuncia = [&] {
        ScriviMessaggio(Traduci("Impossibile disegnare il tratteggio - Operazione non valida"));
        lista.resize(static_cast<size_t>(testa));
        if (a.Marca >= 0)
            --StatoCAD.ContatoreEntita;
        StatoCAD.UltimaTestaCreata = -1;
    };
    if (nonValide > 0) {
        ScriviMessaggio(TraduciFormato("%s entita' valide - %s entita' non valide",
                                       {QString::number(valide), QString::number(nonValide)}));
        if (valide == 0)
            return rinuncia();
    } else {
        ScriviMessaggio(TraduciFormato("%s entita' valide", {QString::number(valide)}));
    }
    // An open boundary is never closed behind the user's back, and a hatch with no area is
    // no hatch.
    if (const std::optional<QString> difetto = DifettoContorno(lati)) {
        ScriviMessaggio(*difetto);
        return rinuncia();
    }
    for (const Estremi& l : lati)
        AccodaLato(NuovoRecordConAttributi('C', 'H', a), l);
    if (a.Marca >= 0)
        AggiornaIngombroTratteggio(testa, StatoCAD.ContatoreEntita, lista);
    if (a.IdOperazione != 0)
        RegistraOperazioneAnnulla(a.IdOperazione, a.CodiceComando, 0, false, false);
}

void AggiungiTratteggio(const DatiTratteggio& dati, const AttributiEntita& attributi) {
    AccodaTesta(NuovaTesta(dati, attributi));
}

void AggiungiLatoTratteggio(double x1, double y1, double z1, double x2, double y2, double z2,
                            const AttributiEntita& attributi) {
    const AttributiEntita& a = attributi;
    AccodaLato(NuovoRecordConAttributi('C', 'H',
                                       {.Colore = ColoreDaLayer,
                                        .Stato = a.Stato,
                                        .Gruppo = a.Gruppo,
                                        .IdOperazione = a.IdOperazione}),
               {x1, y1, z1, x2, y2, z2});
    if (a.IdOperazione != 0)
        RegistraOperazioneAnnulla(a.IdOperazione, a.CodiceComando, 0, false, false);
}

int AggiornaIngombroTratteggio(int indice, int contatore, const ListaInfoEntita& lista) {
    int riga = indice;
    for (int r = indice + 1;
         r < static_cast<int>(lista.size()) && lista[r]->Ruolo == 'C' && lista[r]->Tipo == 'H';
         ++r) {
        const InfoEntita& lato = *lista[r];
        if (r == indice + 1 && contatore == 1)
            ImpostaEstensione(lato.X1, lato.Y1, lato.Z1);
        else
            EstendiEstensione(lato.X1, lato.Y1, lato.Z1);
        EstendiEstensione(lato.X2, lato.Y2, lato.Z2);
        riga = r;
    }
    return riga;
}

namespace {

void DuplicaTratteggio(int testa, int fine, const Copia& c) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const InfoEntita& h = *lista[testa];
    const Spostamento& d = c.D;
    DatiTratteggio dati;
    dati.Codice = h.TipoLinea;
    dati.Scala = h.Misura;
    dati.Angolo = h.Angolo1;
    dati.ScostamentoX = h.X1;
    dati.ScostamentoY = h.Y1;
    AggiungiTratteggio(dati, {.Layer = static_cast<int>(h.Layer),
                              .Colore = static_cast<int>(h.Colore),
                              .Gruppo = h.Gruppo,
                              .IdOperazione = c.Id});
    const int nuova = static_cast<int>(lista.size()) - 1;
    for (int r = testa + 1; r <= fine; ++r) {
        const InfoEntita& l = *lista[r];
        if (l.Tipo == 'H')
            AggiungiLatoTratteggio(
                l.X1 + d.X, l.Y1 + d.Y, l.Z1 + d.Z, l.X2 + d.X, l.Y2 + d.Y, l.Z2 + d.Z,
                {.Gruppo = l.Gruppo, .CodiceComando = c.Codice, .IdOperazione = c.Id});
    }
    AggiornaIngombroTratteggio(nuova, StatoCAD.ContatoreEntita, lista);
}

// The boundary ends a stretch window holds, by the inside flags the window left in each
// boundary record.
void StiraTratteggio(int testa, int fine, int, const Spostamento& d) {
    for (int r = testa + 1; r <= fine; ++r) {
        InfoEntita& lato = *StatoCAD.ListaEntita[r];
        if (lato.Tipo != 'H')
            continue;
        if (lato.Misura != 0)
            lato.X1 += d.X, lato.Y1 += d.Y;
        if (lato.Fattore != 0)
            lato.X2 += d.X, lato.Y2 += d.Y;
    }
}

} // namespace

void RegistraTipoTratteggio() {
    RegistraTipoEntita('H', DisegnaEntitaTratteggio, [](int riga, int contatore) {
        return AggiornaIngombroTratteggio(riga, contatore, StatoCAD.ListaEntita);
    });
    RisposteTipo risposte;
    risposte.Sposta = TraslaLati;
    risposte.Ruota = RuotaLati;
    risposte.Rototrasla = RototraslaLati;
    risposte.Duplica = DuplicaTratteggio;
    // The boundary records carry no layer of their own.
    risposte.AssegnaLayer = AssegnaLayerTesta;
    risposte.ColoraLayer = ColoraLayerTesta;
    risposte.NascondiPerTipo = NascondiTutti<SelettoreTratteggi>;
    risposte.Stira = StiraTratteggio;
    risposte.RiempiInfo = RiempiInfoTratteggio;
    risposte.LeggiInfo = LeggiInfoTratteggio;
    risposte.Evidenzia = [](Tela& tela, int riga) {
        EvidenziaEntitaTratteggio(tela, riga, StatoCAD.ListaEntita[riga]->MarcaSelezione);
    };
    risposte.Controlla = ControllaTratteggio;
    RegistraRisposteTipo('H', risposte);
    // Only solid fills are recorded: they read the drawing list and write their target only.
    RegistraRiproduttore(4, RiproduciRiempimento, true);
}
