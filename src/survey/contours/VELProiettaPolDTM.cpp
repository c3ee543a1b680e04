/*
 * Drapes the selected polylines over the triangle surface of a survey model. Each plan segment is
 * cut where it crosses triangle edges, and its vertices take the height of the triangle plane they
 * fall in. A grid index narrows the triangles tried for a segment; the points found are then
 * sorted by distance along the polyline, drawn, and stored in the job tables as the options ask.
 * The start command parks the options in file state, the end of the selection triggers the run,
 * and the run's result decides whether the selection is dropped.
 */
#include "survey/contours/VELProiettaPolDTM.h"

#include "cad/edit/CADCancella.h"
#include "cad/input/CADComandiSelezione.h"
#include "cad/input/CADSelezione.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/ArchiviLavoro.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <algorithm>
#include <cmath>

namespace {

// Tested on the head and again on each vertex, so a polyline can take part with some of its
// vertices.
constexpr int MarcaSelezionata = 1;
// The selected polylines that a run replaces wait for their erase under this mark.
constexpr int MarcaDaCancellare = 7;
constexpr int PerLayer = -1;
constexpr int LineaContinua = 2;
constexpr int BiancoLayer = 0xFFFFFF;
using Proietta = ImpostazioniProiettaPol;
// Each row ties an ini section and key to a field and its default. Reading and writing both go
// through this table, so a renamed key loses the value users have already saved.
constexpr CampoImpostazioni<Proietta> CampiProietta[] = {
    {"PROIETTA_POL_SU_DTM", "CancPolIniz", &Proietta::CancPolIniz, false},
    {"PROIETTA_POL_SU_DTM", "RidPol3D", &Proietta::RidPol3D, false},
    {"PROIETTA_POL_SU_DTM", "RidPunti3D", &Proietta::RidPunti3D, false},
    {"PROIETTA_POL_SU_DTM", "TrasformaCD", &Proietta::TrasformaCD, false},
    {"PROIETTA_POL_SU_DTM", "Cont_Disc", &Proietta::Cont_Disc, 0},
    {"PROIETTA_POL_SU_DTM", "AggPunti", &Proietta::AggPunti, false},
    {"PROIETTA_POL_SU_DTM", "AggCD", &Proietta::AggCD, false},
    {"PROIETTA_POL_SU_DTM", "Arch_Cont_Disc", &Proietta::Arch_Cont_Disc, 0},
};
constexpr GruppoImpostazioni<Proietta> ImpostazioniProietta{FileImpostazioniRilievo, CampiProietta};

// Whether segment 1-2 meets the rectangle (Liang-Barsky clipping).
bool SegmentoInRettangolo(double x1, double y1, double x2, double y2, double minX, double minY,
                          double maxX, double maxY) {
    // t0 to t1 is the stretch of the segment still inside, as fractions of its length; each side
    // of the rectangle trims it. From (0,0) to (10,0) against x 2 to 4 and y -1 to 1, the left
    // side raises t0 to 0.2, the right side lowers t1 to 0.4, and the segment meets the rectangle.
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - minX, maxX - x1, y1 - minY, maxY - y1};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, so dividing by p would fail. A negative q puts
        // it wholly beyond the side; otherwise the side trims nothing. A segment of zero length
        // takes this path four times and becomes a plain point test.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        // The comparison is strict, so a segment that just touches a side or a corner still counts
        // as meeting the rectangle.
        if (t0 > t1)
            return false;
    }
    return true;
}

} // namespace

// Builds a uniform grid over the extent of the triangles and files each triangle by its position
// in Elenco. Cells hold positions, not copies, so Elenco must keep its order afterwards.
IndiceTriangoli::IndiceTriangoli(std::vector<TriangoloProiezione> triangoli)
    : Elenco(std::move(triangoli)) {
    // With no triangles the grid stays unbuilt, which is why Candidati makes the same test before
    // it computes a column or row.
    if (Elenco.empty())
        return;
    double maxX = Elenco[0].X[0], maxY = Elenco[0].Y[0];
    MinX = maxX, MinY = maxY;
    for (const TriangoloProiezione& t : Elenco)
        for (int k = 0; k < 3; ++k) {
            MinX = std::min(MinX, t.X[k]), maxX = std::max(maxX, t.X[k]);
            MinY = std::min(MinY, t.Y[k]), maxY = std::max(maxY, t.Y[k]);
        }
    // About one triangle per cell.
    const double larghezza = std::max(maxX - MinX, 1e-3), altezza = std::max(maxY - MinY, 1e-3);
    // The side comes from the area per triangle: an extent of 100 by 50 with 200 triangles gives
    // the root of 25, so 5, then 21 columns and 11 rows. The lower limits of 1e-3 keep a flat or
    // pointlike extent from giving a side of zero.
    Lato = std::max(std::sqrt(larghezza * altezza / double(Elenco.size())), 1e-3);
    // The cap bounds the memory of the grid when the extent is very long and thin.
    Colonne = std::min(int(larghezza / Lato) + 1, 4096);
    Righe = std::min(int(altezza / Lato) + 1, 4096);
    // The side is worked out again from the final counts, or a capped grid would not reach the far
    // edge. In the example it becomes the larger of 100/21 and 50/11, about 4.76. The tiny
    // enlargement keeps the greatest coordinate from landing exactly on the outer border.
    Lato = std::max(larghezza / Colonne, altezza / Righe) * (1 + 1e-9);
    Celle.assign(size_t(Colonne) * size_t(Righe), {});
    for (int i = 0; i < int(Elenco.size()); ++i) {
        const TriangoloProiezione& t = Elenco[size_t(i)];
        const auto [x0, x1] = std::minmax({t.X[0], t.X[1], t.X[2]});
        const auto [y0, y1] = std::minmax({t.Y[0], t.Y[1], t.Y[2]});
        // A triangle goes into each cell its bounding box touches, widened by the tolerance, so
        // one lying on a cell border is found from both sides. The same position therefore sits in
        // several cells.
        for (int r = Riga(y0 - TolleranzaGeometrica); r <= Riga(y1 + TolleranzaGeometrica); ++r)
            for (int c = Colonna(x0 - TolleranzaGeometrica);
                 c <= Colonna(x1 + TolleranzaGeometrica); ++c)
                Celle[size_t(r) * size_t(Colonne) + size_t(c)].push_back(i);
    }
}

// Positions outside the grid fall into the border column. Candidati relies on this when it treats
// the border cells as endless.
int IndiceTriangoli::Colonna(double x) const {
    return std::clamp(int(std::floor((x - MinX) / Lato)), 0, Colonne - 1);
}

int IndiceTriangoli::Riga(double y) const {
    return std::clamp(int(std::floor((y - MinY) / Lato)), 0, Righe - 1);
}

// Gives a superset of the triangles the segment can touch; the caller still has to do the exact
// tests. The vector is emptied first, so one buffer can serve many calls.
void IndiceTriangoli::Candidati(double x1, double y1, double x2, double y2,
                                std::vector<int>& esito) const {
    esito.clear();
    if (Elenco.empty())
        return;
    const double t = TolleranzaGeometrica;
    const int c0 = Colonna(std::min(x1, x2) - t), c1 = Colonna(std::max(x1, x2) + t);
    const int r0 = Riga(std::min(y1, y2) - t), r1 = Riga(std::max(y1, y2) + t);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            // The border cells take everything beyond the grid too.
            const double minX = c == 0 ? -1e300 : MinX + c * Lato - t;
            const double maxX = c == Colonne - 1 ? 1e300 : MinX + (c + 1) * Lato + t;
            const double minY = r == 0 ? -1e300 : MinY + r * Lato - t;
            const double maxY = r == Righe - 1 ? 1e300 : MinY + (r + 1) * Lato + t;
            // The loops cover the whole block of cells around the segment. A long diagonal passes
            // through few of them, and this test avoids collecting the triangles of the rest.
            if (!SegmentoInRettangolo(x1, y1, x2, y2, minX, minY, maxX, maxY))
                continue;
            const auto& cella = Celle[size_t(r) * size_t(Colonne) + size_t(c)];
            esito.insert(esito.end(), cella.begin(), cella.end());
        }
    // Neighbouring cells repeat the same triangle. Without removing the repeats, its crossings
    // would be produced once per cell; sorting also makes the order of the results independent of
    // the grid.
    std::sort(esito.begin(), esito.end());
    esito.erase(std::unique(esito.begin(), esito.end()), esito.end());
}

// Returns 1, -1 or 0 in the manner of a three-way comparison, so a sort has to test for a result
// below zero.
int ConfrontaDistanzaProgressiva(const PuntoProiezione& a, const PuntoProiezione& b) {
    return a.Distanza > b.Distanza ? 1 : a.Distanza < b.Distanza ? -1 : 0;
}

// Compares the plan position alone: two points one above the other count as coincident whatever
// their heights.
bool PuntoCoincidente(const PuntoProiezione& a, const PuntoProiezione& b) {
    return std::abs(a.X - b.X) <= TolleranzaGeometrica &&
           std::abs(a.Y - b.Y) <= TolleranzaGeometrica;
}

// Returns the points in the order the triangles are tried, not along the line, so the caller must
// sort them before joining them. Repeats are normal: a crossing on an edge shared by two triangles
// is found once from each. Fewer than two vertices give an empty result.
std::vector<PuntoProiezione> ProiettaPolilinea(const std::vector<std::array<double, 3>>& vertici,
                                               int ordinale, const IndiceTriangoli& indice) {
    std::vector<PuntoProiezione> esito;
    std::vector<int> candidati;
    double percorsa = 0;
    for (size_t s = 0; s + 1 < vertici.size(); ++s) {
        const double x1 = vertici[s][0], y1 = vertici[s][1];
        const double x2 = vertici[s + 1][0], y2 = vertici[s + 1][1];
        // Distanza is the plan length from the start of the polyline. If the earlier segments
        // measure 10 and the point lies 3 along this one, it gets 13, so points of different
        // segments sort together.
        auto aggiungi = [&](double x, double y, double z) {
            esito.push_back({x, y, z, percorsa + std::hypot(x - x1, y - y1), ordinale});
        };
        indice.Candidati(x1, y1, x2, y2, candidati);
        for (int i : candidati) {
            const TriangoloProiezione& t = indice.Triangoli()[size_t(i)];
            for (int lato = 0; lato < 3; ++lato) {
                const int a = lato, b = (lato + 1) % 3;
                double xp = 0, yp = 0, xq = 0, yq = 0;
                // Mind the argument order: yq comes last, apart from xq. A result of 0 means no
                // crossing, and only xp and yp are used afterwards.
                if (CalcolaIncrocioSegmentiDTM(xp, yp, xq, x1, y1, x2, y2, t.X[a], t.Y[a], t.X[b],
                                               t.Y[b], yq) == 0)
                    continue;
                const double z =
                    CalcolaQuotaSuSegmento(t.X[a], t.Y[a], t.Z[a], t.X[b], t.Y[b], t.Z[b], xp, yp);
                // A crossing whose height is unknown is dropped, so the draped line runs straight
                // between its neighbours.
                if (std::abs(z - QuotaSconosciuta) >= TolleranzaGeometrica)
                    aggiungi(xp, yp, z);
            }
            // Both ends are tested on each segment, so an inner vertex is found again as the start
            // of the next one. Both copies get the same distance and end up side by side after the
            // sort.
            for (const auto& v : {vertici[s], vertici[s + 1]})
                if (ControllaPuntoInTriangolo(v[0], v[1], 0, t.X[0], t.Y[0], t.Z[0], t.X[1], t.Y[1],
                                              t.Z[1], t.X[2], t.Y[2], t.Z[2]))
                    aggiungi(v[0], v[1],
                             CalcolaQuotaPianoTrePunti(v[0], v[1], t.X[0], t.Y[0], t.Z[0], t.X[1],
                                                       t.Y[1], t.Z[1], t.X[2], t.Y[2], t.Z[2]));
        }
        // Moves on only after all candidates are done, because aggiungi reads percorsa by
        // reference and needs the length up to the start of the current segment.
        percorsa += std::hypot(x2 - x1, y2 - y1);
    }
    return esito;
}

ImpostazioniProiettaPol LeggiImpostazioniProiettaPol() {
    return ImpostazioniProietta.Leggi();
}

void ScriviImpostazioniProiettaPol(const ImpostazioniProiettaPol& i) {
    ImpostazioniProietta.Scrivi(i);
}

namespace {

struct PolilineaSelezionata {
    // Row of the head in StatoCAD.ListaEntita. It is used again after the results are drawn, so it
    // relies on new entities leaving the existing rows where they are.
    int Testa = 0;
    std::vector<std::array<double, 3>> Vertici;
};

// The selected, visible polylines with their selected, visible vertices.
std::vector<PolilineaSelezionata> PolilineeSelezionate() {
    std::vector<PolilineaSelezionata> esito;
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    for (int riga = 0; riga < int(lista.size()); ++riga) {
        const InfoEntita& testa = *lista[size_t(riga)];
        if (testa.Ruolo != 'E' || testa.Tipo != 'O' || testa.MarcaSelezione != MarcaSelezionata ||
            testa.Nascosto != 0)
            continue;
        PolilineaSelezionata p{riga, {}};
        // The vertices are the rows with role 'C' that directly follow the head; the first row
        // with another role ends the polyline.
        for (int v = riga + 1; v < int(lista.size()) && lista[size_t(v)]->Ruolo == 'C'; ++v) {
            const InfoEntita& vertice = *lista[size_t(v)];
            if (vertice.MarcaSelezione == MarcaSelezionata && vertice.Nascosto == 0)
                p.Vertici.push_back({vertice.X1, vertice.Y1, vertice.Z1});
        }
        esito.push_back(std::move(p));
    }
    return esito;
}

QString FileDelLavoro(const char* estensione) {
    return GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + QLatin1String(estensione);
}

void Avvisa(const char* testo) {
    MostraMessaggio(Traduci(testo), MB_OK | MB_ICONWARNING);
}

// Expects points sorted along the line. The head is created first and each vertex is then added at
// the current end of the entity list, so nothing else may be created in between.
void DisegnaPolilinea3D(const std::vector<PuntoProiezione>& punti, int layer) {
    CreaTestaPolilinea({.Stato = CodiceDisegniRilievo});
    for (size_t i = 0; i < punti.size(); ++i)
        if (i == 0 || !PuntoCoincidente(punti[i], punti[i - 1]))
            AggiungiVerticePolilinea(punti[i].X, punti[i].Y, punti[i].Z, 0,
                                     int(StatoCAD.ListaEntita.size()),
                                     {.Layer = layer,
                                      .TipoLinea = PerLayer,
                                      .Colore = PerLayer,
                                      .Stato = CodiceDisegniRilievo});
}

// Draws a separate line per pair of neighbouring points, passing over pairs that coincide in plan,
// which would give lines of no length.
void DisegnaLinee(const std::vector<PuntoProiezione>& punti, int layer) {
    for (size_t i = 1; i < punti.size(); ++i)
        if (!PuntoCoincidente(punti[i], punti[i - 1]))
            CreaEntitaLinea(punti[i - 1].X, punti[i - 1].Y, punti[i - 1].Z, punti[i].X, punti[i].Y,
                            punti[i].Z,
                            {.Layer = layer,
                             .TipoLinea = PerLayer,
                             .Colore = PerLayer,
                             .Stato = CodiceDisegniRilievo});
}

// Consecutive draped points joined as rows of the line table: a point missing from the
// points table is passed over, the one before it stays the start of the next row.
void ScriviLinee(const std::vector<PuntoProiezione>& punti, const ArchivioPunti& archivio,
                 ArchivioLinee& linee, const QString& colonna, const QString& tipo) {
    size_t precedente = 0;
    for (size_t i = 1; i < punti.size(); ++i) {
        const int a = archivio.Cerca(punti[precedente].X, punti[precedente].Y);
        if (a < 0)
            continue;
        // Repeated points would otherwise give a row that joins a point to itself.
        if (!PuntoCoincidente(punti[i], punti[precedente])) {
            const int b = archivio.Cerca(punti[i].X, punti[i].Y);
            if (b >= 0)
                linee.Scrivi(archivio.Nome(a), archivio.Nome(b), colonna, tipo);
        }
        precedente = i;
    }
}

void DisegnaRisultati(const std::vector<PuntoProiezione>& punti, const OpzioniProiettaPol& o) {
    if (o.Punti3D || o.Polilinea3D) {
        // The layer is added to the drawing by this call, so it is made only when points or a
        // polyline will go on it.
        const int layer = LayerProiezione(o.Layer);
        if (o.Punti3D)
            DisegnaPuntiProiettati(punti, layer);
        if (o.Polilinea3D)
            DisegnaPolilinea3D(punti, layer);
    }
    if (o.Contorni)
        DisegnaLinee(punti, AggiungiLayer(Traduci("CONT"), GlobaliLavoro.ColoreContorni,
                                          LineaContinua, StatoCAD.ListaLayer, 0));
    if (o.Discontinuita)
        DisegnaLinee(punti, AggiungiLayer(Traduci("DISC"), GlobaliLavoro.ColoreDiscontinuita,
                                          LineaContinua, StatoCAD.ListaLayer, 0));
}

// Carries the options from the start of the command to the end of the selection, since the
// callback between them takes no arguments.
OpzioniProiettaPol OpzioniCorrenti;

} // namespace

// The model column is compared in upper case, so `colonna` must arrive in upper case too or no
// triangle matches.
std::vector<TriangoloProiezione> TriangoliModello(const Tabella& tri, const QString& colonna) {
    std::vector<TriangoloProiezione> esito;
    const int quota = tri.PosizioneCampo("QUOTA");
    int campi[3][3];
    for (int k = 0; k < 3; ++k) {
        // k of 0, 1 and 2 gives the letters A, B and C, so the fields read are XA, YA, ZA up to
        // ZC. In `campi` the first index is the coordinate and the second the corner.
        const QString lettera(QChar(u'A' + k));
        campi[0][k] = tri.PosizioneCampo("X" + lettera);
        campi[1][k] = tri.PosizioneCampo("Y" + lettera);
        campi[2][k] = tri.PosizioneCampo("Z" + lettera);
    }
    for (int r = 0; r < tri.ContaRecord(); ++r) {
        // Deleted records still have a row number in the table and must be passed over.
        if (tri.Cancellato(r) || tri.LeggiTesto(r, quota).trimmed().toUpper() != colonna)
            continue;
        TriangoloProiezione t;
        for (int k = 0; k < 3; ++k) {
            t.X[size_t(k)] = tri.LeggiReale(r, campi[0][k]);
            t.Y[size_t(k)] = tri.LeggiReale(r, campi[1][k]);
            t.Z[size_t(k)] = tri.LeggiReale(r, campi[2][k]);
        }
        esito.push_back(t);
    }
    return esito;
}

// `linee` may be null for a caller that needs no line table. Only the triangles have to contain
// records; empty points or lines are accepted. The user has already been warned when this returns
// false.
bool ApriTabelleProiezione(Tabella& triangoli, Tabella& punti, Tabella* linee) {
    for (auto [tabella, estensione] :
         {std::pair{&triangoli, ".vet"}, std::pair{&punti, ".vew"}, std::pair{linee, ".vec"}}) {
        if (!tabella)
            continue;
        if (!tabella->Apri(FileDelLavoro(estensione))) {
            Avvisa("Attenzione: impossibile aprire il lavoro");
            return false;
        }
        if (tabella == &triangoli && tabella->ContaRecord() == 0) {
            Avvisa("Attenzione: non sono stati elaborati i triangoli");
            return false;
        }
    }
    return true;
}

// The rows must still be valid here: nothing may have been removed from the entity list since they
// were collected.
void CancellaEntitaProiettate(const std::vector<int>& teste) {
    for (int testa : teste)
        StatoCAD.ListaEntita[size_t(testa)]->MarcaSelezione = MarcaDaCancellare;
    // Raised before the erase, so that the erase runs under a new undo operation.
    ++StatoCAD.IdOperazioneAnnulla;
    const int cancellate =
        EliminaEntitaMarcate(MarcaDaCancellare, ComandoCancella, ComandoCancella);
    StatoCAD.ContatoreEntita -= cancellate;
    if (cancellate > 0)
        StatoCAD.DisegnoModificato = true;
}

int LayerProiezione(const QString& nome) {
    const int layer = AggiungiLayer(nome, BiancoLayer, LineaContinua, StatoCAD.ListaLayer, 0);
    AggiornaElencoLayer();
    return layer;
}

void DisegnaPuntiProiettati(const std::vector<PuntoProiezione>& punti, int layer) {
    for (const PuntoProiezione& p : punti)
        AggiungiPunto(p.X, p.Y, p.Z, {.Layer = layer, .Colore = PerLayer});
}

// Shared end of a command that works on a selection: `esegui` does the work and says whether it
// could. `comando` becomes part of the texts looked up for translation, so changing it changes
// those keys as well.
void ConcludiSuSelezione(const char* comando, bool (*esegui)()) {
    ScriviMessaggio(TraduciFormato(QString(comando) + ": %s entità selezionate",
                                   {QString::number(StatoCAD.ContatoreSelezionati)}));
    const bool eseguita = esegui();
    ScriviMessaggio(Traduci(QString(comando) + ": elaborazione terminata"));
    // A run that could not work keeps the selection for the next try.
    if (eseguita) {
        DeselezionaTutto(false);
        StatoCAD.ContatoreSelezionati = 0;
    }
    // The command ends after a failed run too; what differs is that the selection remains.
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    RigeneraDisegno(false);
}

bool ProiettaPolilineeSuDTM(const OpzioniProiettaPol& o) {
    Clessidra clessidra;
    const std::vector<PolilineaSelezionata> polilinee = PolilineeSelezionate();
    if (polilinee.empty()) {
        Avvisa("Attenzione: impossibile trovare le polilinee");
        return false;
    }
    struct {
        Tabella Triangoli, Punti, Linee;
    } tabelle;
    if (!ApriTabelleProiezione(tabelle.Triangoli, tabelle.Punti, &tabelle.Linee))
        return false;
    // Turned to upper case because TriangoliModello compares the column that way.
    const QString sorgente =
        CercaCampoModello(&tabelle.Punti, GlobaliLavoro.NomeLavoro, o.ModelloSorgente).toUpper();
    // A destination model is looked for only when something is to be stored. A run that just draws
    // leaves the models alone.
    const bool archivi = o.AggiornaPunti || o.ArchivioContorni || o.ArchivioDiscontinuita;
    QString destinazione;
    // A model added for "< Nuovo >" goes again when the run stores nothing in it.
    const bool nuovo = archivi && o.ModelloDestinazione == VoceNuovoModello();
    // The names are read before ColonnaDestinazione can add the new model, so that
    // TogliModelloNuovo has the earlier state to return to.
    const QMap<QString, QString> nomiPrima =
        nuovo ? LeggiNomiModelliArchivio(GlobaliLavoro.NomeLavoro) : QMap<QString, QString>();
    bool scrittoNelModello = false;
    if (archivi) {
        destinazione = ColonnaDestinazione(tabelle.Punti, o.ModelloDestinazione);
        // Leaves before anything is drawn or written.
        if (destinazione.isEmpty())
            return false;
    }
    // Built once and shared by all the polylines of the run.
    const IndiceTriangoli indice(TriangoliModello(tabelle.Triangoli, sorgente));
    ArchivioPunti archivio(tabelle.Punti,
                           LeggiModelliPunti(&tabelle.Punti, GlobaliLavoro.NomeLavoro));
    ArchivioLinee linee(tabelle.Linee);
    {
        const FaseAttesa attesa(Traduci("Elaborazione in corso..."), int(polilinee.size()));
        for (size_t n = 0; n < polilinee.size(); ++n) {
            std::vector<PuntoProiezione> punti =
                ProiettaPolilinea(polilinee[n].Vertici, int(n) + 1, indice);
            // This has to come before ScriviLinee, which finds the ends of its rows by looking up
            // these positions in the points table. It also precedes the test for two points, so a
            // single draped point is still stored.
            if (o.AggiornaPunti)
                for (const PuntoProiezione& p : punti)
                    archivio.ScriviQuota(p.X, p.Y, p.Z, destinazione);
            scrittoNelModello = scrittoNelModello || (o.AggiornaPunti && !punti.empty());
            attesa.Avanza(int(n) + 1);
            // One point alone cannot form a line, and in that case nothing is drawn for this
            // polyline either.
            if (punti.size() < 2)
                continue;
            scrittoNelModello = scrittoNelModello || o.ArchivioContorni || o.ArchivioDiscontinuita;
            // Drawing and line rows join neighbours, so the points must run along the polyline
            // first. The stable sort keeps points at equal distance in the order they were found,
            // which makes repeated runs give the same result.
            std::stable_sort(punti.begin(), punti.end(),
                             [](const PuntoProiezione& a, const PuntoProiezione& b) {
                                 return ConfrontaDistanzaProgressiva(a, b) < 0;
                             });
            DisegnaRisultati(punti, o);
            if (o.ArchivioContorni)
                ScriviLinee(punti, archivio, linee, destinazione, QStringLiteral("C"));
            if (o.ArchivioDiscontinuita)
                ScriviLinee(punti, archivio, linee, destinazione, QStringLiteral("D"));
        }
    }
    bool scritte = true;
    // Chiudi stands before the && so that the second table is closed even when the first one
    // fails. The result tells whether the changes reached the job.
    for (Tabella* t : {&tabelle.Punti, &tabelle.Linee})
        scritte = t->Chiudi() && scritte;
    tabelle.Triangoli.Chiudi();
    if (!scritte)
        Avvisa("Attenzione: impossibile aggiornare il lavoro");
    // The new model is also withdrawn when the tables could not be closed properly, not just when
    // no point or line was meant for it.
    if (nuovo && (!scritte || !scrittoNelModello))
        TogliModelloNuovo(destinazione, nomiPrima);
    // Comes last because erasing can shift the rows held in Testa.
    if (o.CancellaIniziali) {
        std::vector<int> teste;
        for (const PolilineaSelezionata& p : polilinee)
            teste.push_back(p.Testa);
        CancellaEntitaProiettate(teste);
    }
    StatoCAD.DisegnoModificato = true;
    return true;
}

namespace {

// Gives the run the plain signature without arguments that ConcludiSuSelezione expects.
bool EseguiProiettaPol() {
    return ProiettaPolilineeSuDTM(OpzioniCorrenti);
}

void EseguiSuSelezione() {
    ConcludiSuSelezione("PROIETTA POLILINEA SU ZOV", EseguiProiettaPol);
}

} // namespace

void AvviaProiettaPolDTM(const OpzioniProiettaPol& opzioni) {
    // Stored before the selection starts, since the callback handed over below reads them.
    OpzioniCorrenti = opzioni;
    AvviaSuSelezione(ComandoProiettaPolDTM, "PROIETTA POLILINEA SU ZOV: Selezionare le polilinee",
                     EseguiSuSelezione);
}

// The argument is not used; the command ends the same way as through the callback given to
// AvviaSuSelezione.
void ConcludiProiettaPolDTM(int) {
    EseguiSuSelezione();
}
