#include "cad/kinds/CADModificaLinea.h"

#include "cad/kinds/CADEliminaEntita.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADInfoPolilinea.h"
#include "cad/kinds/CADInfoTipi.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADIncroci.h"
#include "foundation/CADUndo.h"

#include <algorithm>
#include <cmath>

namespace {

void DuplicaLinea(int testa, int, const Copia& c) {
    const InfoEntita& e = RecordEntita(testa);
    const Spostamento& d = c.D;
    CreaEntitaLinea(e.X1 + d.X, e.Y1 + d.Y, e.Z1 + d.Z, e.X2 + d.X, e.Y2 + d.Y, e.Z2 + d.Z,
                    AttributiDi(e, c.Codice, c.Id, e.Gruppo));
}

void CurveLinea(int testa, int, std::vector<Curva>& curve) {
    const InfoEntita& l = RecordEntita(testa);
    curve.push_back(Curva::DaSegmento(l.X1, l.Y1, l.X2, l.Y2));
}

bool EstremiLinea(int testa, int, double& xi, double& yi, double& xf, double& yf) {
    const InfoEntita& l = RecordEntita(testa);
    xi = l.X1, yi = l.Y1, xf = l.X2, yf = l.Y2;
    return true;
}

// The key is the plan length from P1 along the line; the elevation lies on the straight line
// through both ends.
InfoIntersezione PosizioneLinea(int testa, int, int, double x, double y) {
    const InfoEntita& l = RecordEntita(testa);
    const Curva segmento = Curva::DaSegmento(l.X1, l.Y1, l.X2, l.Y2);
    return {x, y, QuotaLungoRetta(l.X1, l.Y1, l.Z1, l.X2, l.Y2, l.Z2, x, y),
            LunghezzaSuSegmentoPolilinea(segmento, 0, x, y), 0};
}

// A point off the line goes to the foot of its perpendicular, or to the nearer end (P1 on a
// tie) when the foot falls outside.
bool ProiettaLinea(int testa, int fine, double x, double y, double, InfoIntersezione& punto) {
    const InfoEntita& l = RecordEntita(testa);
    if (CalcolaDistanzaPuntoSegmento(x, y, l.X1, l.Y1, l.X2, l.Y2) > TolleranzaGeometrica) {
        double px = 0, py = 0;
        if (!CalcolaProiezionePuntoSegmento(x, y, l.X1, l.Y1, l.X2, l.Y2, px, py)) {
            const bool primo =
                CalcolaDistanza2D(x, y, l.X1, l.Y1) <= CalcolaDistanza2D(x, y, l.X2, l.Y2);
            px = primo ? l.X1 : l.X2;
            py = primo ? l.Y1 : l.Y2;
        }
        x = px, y = py;
    }
    punto = PosizioneLinea(testa, fine, 0, x, y);
    return true;
}

// The line keeps the first piece; a second piece becomes a new line drawn from the line's own
// end back to the crossing that bounds it.
void TieniPezziLinea(const ModificaEntita& m, const std::vector<Tratto>& pezzi) {
    InfoEntita& l = RecordEntita(m.Testa);
    const InfoEntita vecchia = l;
    const Tratto& primo = pezzi.front();
    if (primo.Da)
        l.X1 = primo.Da->X, l.Y1 = primo.Da->Y, l.Z1 = primo.Da->Quota;
    if (primo.A)
        l.X2 = primo.A->X, l.Y2 = primo.A->Y, l.Z2 = primo.A->Quota;
    for (size_t i = 1; i < pezzi.size(); ++i) {
        const InfoIntersezione da =
            pezzi[i].Da ? *pezzi[i].Da : InfoIntersezione{vecchia.X1, vecchia.Y1, vecchia.Z1};
        const InfoIntersezione a =
            pezzi[i].A ? *pezzi[i].A : InfoIntersezione{vecchia.X2, vecchia.Y2, vecchia.Z2};
        CreaEntitaLinea(a.X, a.Y, a.Quota, da.X, da.Y, da.Quota,
                        AttributiDi(vecchia, m.Codice, m.Id));
    }
}

// P2 comes to the point; a new line runs from the point to the old P2.
void SpezzaLinea(const ModificaEntita& m, const InfoIntersezione& punto) {
    InfoEntita& l = RecordEntita(m.Testa);
    const InfoEntita vecchia = l;
    l.X2 = punto.X, l.Y2 = punto.Y, l.Z2 = punto.Quota;
    CreaEntitaLinea(punto.X, punto.Y, punto.Quota, vecchia.X2, vecchia.Y2, vecchia.Z2,
                    AttributiDi(vecchia, m.Codice, m.Id));
}

// The end nearer the pick (P1 on a tie) goes on straight, away from the other end.
bool ProlungaLinea(int testa, int, double x, double y, double, Prolungamento& p) {
    const InfoEntita& l = RecordEntita(testa);
    if (StessoPunto(l.X1, l.Y1, l.X2, l.Y2))
        return false;
    p.AllaFine = CalcolaDistanza2D(x, y, l.X2, l.Y2) < CalcolaDistanza2D(x, y, l.X1, l.Y1);
    const double qx = p.AllaFine ? l.X2 : l.X1, qy = p.AllaFine ? l.Y2 : l.Y1;
    const double fx = p.AllaFine ? l.X1 : l.X2, fy = p.AllaFine ? l.Y1 : l.Y2;
    p.X = qx, p.Y = qy;
    p.Oltre = Curva::DaSemiretta(qx, qy, 2 * qx - fx, 2 * qy - fy);
    return true;
}

// The new end keeps to the straight line through both old ends, in elevation too.
void SpostaEstremoLinea(const ModificaEntita& m, const Prolungamento& p,
                        const InfoIntersezione& punto) {
    InfoEntita& l = RecordEntita(m.Testa);
    if (p.AllaFine) {
        l.Z2 = QuotaLungoRetta(l.X1, l.Y1, l.Z1, l.X2, l.Y2, l.Z2, punto.X, punto.Y);
        l.X2 = punto.X, l.Y2 = punto.Y;
    } else {
        l.Z1 = QuotaLungoRetta(l.X2, l.Y2, l.Z2, l.X1, l.Y1, l.Z1, punto.X, punto.Y);
        l.X1 = punto.X, l.Y1 = punto.Y;
    }
}

void PezziUnioneLinea(int testa, int, std::vector<PezzoUnione>& pezzi) {
    const InfoEntita& l = RecordEntita(testa);
    pezzi.push_back({l.X1, l.Y1, l.Z1, l.X2, l.Y2, l.Z2, 0, ValoreIntero(l.Layer),
                     ValoreIntero(l.Colore), ValoreIntero(l.TipoLinea)});
}

// The points k / parti of the way from P1, in elevation too.
bool DividiLinea(int testa, int, int parti, std::vector<InfoIntersezione>& punti) {
    const InfoEntita& l = RecordEntita(testa);
    if (!(CalcolaDistanza3D(l.X1, l.Y1, l.Z1, l.X2, l.Y2, l.Z2) > TolleranzaGeometrica))
        return false;
    for (int k = 1; k < parti; ++k) {
        const double f = static_cast<double>(k) / parti;
        punti.push_back(
            {l.X1 + f * (l.X2 - l.X1), l.Y1 + f * (l.Y2 - l.Y1), l.Z1 + f * (l.Z2 - l.Z1)});
    }
    return true;
}

// Both ends moved square to the line, each keeping its elevation.
bool OffsetLinea(const ModificaEntita& m, const LatoOffset& lato, double distanza) {
    const InfoEntita l = RecordEntita(m.Testa);
    const double lunghezza = CalcolaDistanza2D(l.X1, l.Y1, l.X2, l.Y2);
    if (!(lunghezza > TolleranzaGeometrica))
        return false;
    const double d = lato.ASinistra(l.X1, l.Y1, l.X2, l.Y2) ? distanza : -distanza;
    const double nx = -(l.Y2 - l.Y1) / lunghezza * d, ny = (l.X2 - l.X1) / lunghezza * d;
    CreaEntitaLinea(l.X1 + nx, l.Y1 + ny, l.Z1, l.X2 + nx, l.Y2 + ny, l.Z2,
                    AttributiDi(l, m.Codice, m.Id));
    return true;
}

// The ends a stretch window holds, by the inside flags the window left in the line.
void StiraLinea(int testa, int, int, const Spostamento& d) {
    InfoEntita& l = RecordEntita(testa);
    if (l.Misura == 1.0)
        l.X1 += d.X, l.Y1 += d.Y;
    if (l.Fattore == 1.0)
        l.X2 += d.X, l.Y2 += d.Y;
}

} // namespace

RisposteTipo RisposteLinea() {
    RisposteTipo r;
    r.RiempiInfo = RiempiInfoLinea;
    r.LeggiInfo = LeggiInfoLinea;
    r.Sposta = [](int testa, int, const Spostamento& d) { d.Trasla12(RecordEntita(testa)); };
    r.Ruota = [](int testa, int, const Rotazione& rot) { rot.Ruota12(RecordEntita(testa)); };
    r.Rototrasla = [](int testa, int, const Rototraslazione& rt) {
        rt.Trasforma12(RecordEntita(testa));
    };
    r.Duplica = DuplicaLinea;
    r.Curve = CurveLinea;
    r.Estremi = EstremiLinea;
    r.Posizione = PosizioneLinea;
    r.Proietta = ProiettaLinea;
    r.TieniPezzi = TieniPezziLinea;
    r.Spezza = SpezzaLinea;
    r.Prolunga = ProlungaLinea;
    r.SpostaEstremo = SpostaEstremoLinea;
    r.AssegnaLayer = AssegnaLayerTesta;
    r.ColoraLayer = ColoraLayerTesta;
    r.NascondiPerTipo = NascondiTutti<SelettoreLinee>;
    r.PezziUnione = PezziUnioneLinea;
    r.Dividi = DividiLinea;
    r.Offset = OffsetLinea;
    r.Stira = StiraLinea;
    return r;
}

namespace {

void DuplicaContorno(int testa, int fine, const Copia& c) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const InfoEntita& a = *lista[testa];
    const Spostamento& d = c.D;
    CreaTestaEntita(a.Tipo, static_cast<int>(std::lround(a.Angolo2)),
                    static_cast<int>(std::lround(a.Fattore)), a.Misura, a.Angolo1, a.X1, a.Y1,
                    {.Layer = ValoreIntero(a.Layer),
                     .TipoLinea = ValoreIntero(a.TipoLinea),
                     .Colore = ValoreIntero(a.Colore),
                     .Gruppo = a.Gruppo,
                     .IdOperazione = c.Id});
    const int nuova = static_cast<int>(lista.size()) - 1;
    for (int r = testa + 1; r <= fine; ++r) {
        const InfoEntita& l = *lista[r];
        if (l.Tipo == a.Tipo)
            AggiungiLatoEntita(a.Tipo, l.X1 + d.X, l.Y1 + d.Y, l.Z1 + d.Z, l.X2 + d.X, l.Y2 + d.Y,
                               l.Z2 + d.Z,
                               {.Colore = ValoreIntero(l.Colore),
                                .Gruppo = l.Gruppo,
                                .CodiceComando = c.Codice,
                                .IdOperazione = c.Id});
    }
    if (AreaConFori(a)) {
        // The source's borders are read through its row: the list may have grown.
        const ListaInfoEntita& bordi = *lista[testa]->BordiInterni;
        for (const auto& b : bordi) {
            if (b->Ruolo == 'E')
                CreaBordoInterno(static_cast<int>(std::lround(b->Fattore)), nuova,
                                 {.Layer = ValoreIntero(b->Layer),
                                  .TipoLinea = ValoreIntero(b->TipoLinea),
                                  .Colore = ValoreIntero(b->Colore),
                                  .Gruppo = b->Gruppo,
                                  .IdOperazione = c.Id});
            else
                AggiungiLatoBordoInterno(
                    b->X1 + d.X, b->Y1 + d.Y, b->Z1 + d.Z, b->X2 + d.X, b->Y2 + d.Y, b->Z2 + d.Z,
                    nuova,
                    {.Colore = ValoreIntero(b->Colore), .Gruppo = b->Gruppo, .IdOperazione = c.Id});
        }
    }
    AggiornaEstensionePolilinea(nuova, StatoCAD.ContatoreEntita, a.Tipo, lista);
}

// Each side of an area or 3D face is one segment; the holes of an area are no edges.
void CurveContorno(int testa, int fine, std::vector<Curva>& curve) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    for (int r = testa + 1; r <= fine; ++r)
        if (lista[r]->Tipo == lista[testa]->Tipo)
            curve.push_back(
                Curva::DaSegmento(lista[r]->X1, lista[r]->Y1, lista[r]->X2, lista[r]->Y2));
}

// The areas that became holes carry this mark until they are removed; no command leaves it.
constexpr qint16 MarcaDivenutaForo = 4;

// Every selected, visible area (mark 1) becomes an inner border of the area at m.Testa, with
// that area's layer, colour and line types; the area itself goes, logged for undo. Other
// selected entities stay as they are.
int ForaArea(const ModificaEntita& m) {
    ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const InfoEntita& area = *lista[m.Testa];
    const int layer = ValoreIntero(area.Layer), colore = ValoreIntero(area.Colore),
              tipoLinea = ValoreIntero(area.TipoLinea);
    const int bordo = static_cast<int>(std::lround(area.Fattore));
    int fori = 0;
    for (int riga = 0; riga < static_cast<int>(lista.size()); ++riga) {
        InfoEntita& foro = *lista[riga];
        if (riga == m.Testa || foro.Ruolo != 'E' || foro.Tipo != 'R' || foro.Nascosto != 0 ||
            foro.MarcaSelezione != 1)
            continue;
        const int fine = FineEntita(riga);
        // The area is copied before its first hole, with its sub-list as it was.
        if (fori++ == 0)
            RegistraEntitaModificata(m.Codice, m.Id, m.Testa, m.Fine);
        for (int r = riga; r <= fine; ++r)
            RegistraEntitaAnnulla(m.Id, m.Codice, r);
        CreaBordoInterno(
            bordo, m.Testa,
            {.Layer = layer, .TipoLinea = tipoLinea, .Colore = colore, .IdOperazione = m.Id});
        for (int r = riga + 1; r <= fine; ++r)
            if (lista[r]->Tipo == 'R')
                AggiungiLatoBordoInterno(lista[r]->X1, lista[r]->Y1, lista[r]->Z1, lista[r]->X2,
                                         lista[r]->Y2, lista[r]->Z2, m.Testa,
                                         {.Colore = colore, .IdOperazione = m.Id});
        foro.MarcaSelezione = MarcaDivenutaForo;
        riga = fine;
    }
    if (fori > 0) {
        EliminaEntitaMarcate(MarcaDivenutaForo, 0, m.Codice);
        StatoCAD.ContatoreEntita -= fori;
        StatoCAD.ContatoreSelezionati = std::max(0, StatoCAD.ContatoreSelezionati - fori);
    }
    return fori;
}

// The sides whose first point a stretch window holds: that point moves and the side before
// ends on it, the last side on the first when the first moved, so that the outline stays
// closed. The holes of an area stay.
void StiraContorno(int testa, int fine, int marca, const Spostamento& d) {
    const char tipo = RecordEntita(testa).Tipo;
    InfoEntita* primo = nullptr;
    InfoEntita* precedente = nullptr;
    bool primoMosso = false;
    for (int r = testa + 1; r <= fine; ++r) {
        InfoEntita& lato = RecordEntita(r);
        if (lato.Tipo != tipo)
            continue;
        const bool mosso = lato.MarcaSelezione == marca;
        if (mosso) {
            lato.X1 += d.X, lato.Y1 += d.Y;
            if (precedente)
                precedente->X2 = lato.X1, precedente->Y2 = lato.Y1;
        }
        if (!primo)
            primo = &lato, primoMosso = mosso;
        precedente = &lato;
    }
    if (primoMosso)
        precedente->X2 = primo->X1, precedente->Y2 = primo->Y1;
}

} // namespace

RisposteTipo RisposteContorno(bool area) {
    RisposteTipo r;
    r.Sposta = TraslaLati;
    r.Ruota = RuotaLati;
    r.Rototrasla = RototraslaLati;
    r.Duplica = DuplicaContorno;
    r.Curve = CurveContorno;
    r.Stira = StiraContorno;
    if (area)
        r.ForaConSelezionate = ForaArea;
    // The sides carry no layer of their own: the head's alone moves and takes the colour.
    r.AssegnaLayer = AssegnaLayerTesta;
    r.ColoraLayer = ColoraLayerTesta;
    r.NascondiPerTipo = area ? NascondiTutti<SelettoreAree> : NascondiTutti<SelettoreFacce3D>;
    r.RiempiInfo = RiempiInfoArea;
    r.LeggiInfo = LeggiInfoArea;
    return r;
}
