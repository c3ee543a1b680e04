// Points, lines, polylines (2-D, 3-D, fitted, meshes, polyface meshes), lightweight polylines
// and 3-D faces.
#include "cad/files/CADDXFLettura.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADPolilineaArrotondata.h"
#include "foundation/CADGlobali.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace LetturaDXF {

void LettoreDXF::LeggiPuntoDXF(int) {
    RaccogliGruppi();
    auto r = NuovoRecord('E', 'P');
    r->Z1 = QuotaMancante();
    bool x = false, y = false;
    for (const Gruppo& g : Gruppi)
        if (!GruppoComune(*r, g, false) && Coordinata(g, 0, r->X1, r->Y1, r->Z1)) {
            x = x || g.Codice == 10;
            y = y || g.Codice == 20;
        }
    // A point an extraction names as left out does not stand at 0 for a missing value.
    if (Scartate && ModoRecord() == 10 && (!x || !y))
        throw ErroreDXF{
            TraduciFormato("manca la coordinata %s (gruppo %s)", {x ? "Y" : "X", x ? "20" : "10"}),
            true};
    AccodaUno(std::move(r));
}

void LettoreDXF::LeggiLineaDXF(int) {
    RaccogliGruppi();
    auto r = NuovoRecord('E', 'L');
    r->Z1 = r->Z2 = QuotaMancante();
    for (const Gruppo& g : Gruppi)
        if (!GruppoComune(*r, g, false) && !Coordinata(g, 0, r->X1, r->Y1, r->Z1))
            Coordinata(g, 1, r->X2, r->Y2, r->Z2);
    AccodaUno(std::move(r));
}

int LettoreDXF::DecimaliScritti(QByteArrayView valore) {
    const QByteArrayView v = Rifilato(valore);
    if (v.contains('e') || v.contains('E'))
        return 15;
    const qsizetype punto = v.indexOf('.');
    return punto < 0 ? 0 : static_cast<int>(v.size() - punto - 1);
}

void LettoreDXF::LeggiPolilineaDXF(int) {
    RaccogliGruppi();
    auto testa = NuovoRecord('E', 'O');
    qint64 flag = 0;
    int contaM = 0, contaN = 0;
    double quota = std::numeric_limits<double>::quiet_NaN();
    // The widths of the segments whose vertices give none.
    double larghezze[2] = {0, 0};
    for (const Gruppo& g : Gruppi) {
        if (GruppoComune(*testa, g, true))
            continue;
        if (g.Codice == 70)
            flag = Intero(g);
        else if (g.Codice == 40 || g.Codice == 41)
            larghezze[g.Codice - 40] = Reale(g);
        else if (g.Codice == 71)
            contaM = static_cast<int>(std::clamp<qint64>(Intero(g), 0, 1 << 20));
        else if (g.Codice == 72)
            contaN = static_cast<int>(std::clamp<qint64>(Intero(g), 0, 1 << 20));
        else if (g.Codice == 30)
            quota = Reale(g);
    }
    const SistemaOggettoDXF sistema = SistemaOggetto();
    // One list serves every polyline in turn, as `Parti` does.
    std::vector<VerticeLetto>& vertici = Vertici;
    vertici.clear();
    while (ProssimaParte("VERTEX")) {
        VerticeLetto v;
        v.Record = NuovoRecord('C', 'O');
        CopiaAspetto(*testa, *v.Record);
        InfoEntita& r = *v.Record;
        r.Z1 = std::numeric_limits<double>::quiet_NaN();
        r.X2 = larghezze[0];
        r.Y2 = larghezze[1];
        for (const Gruppo& g : Gruppi) {
            if (GruppoComune(r, g, true) || Coordinata(g, 0, r.X1, r.Y1, r.Z1)) {
                if (g.Codice == 10)
                    v.TestoX = g.Valore;
                continue;
            }
            if (g.Codice == 42)
                r.Misura = Reale(g);
            else if (g.Codice == 40)
                r.X2 = Reale(g);
            else if (g.Codice == 41)
                r.Y2 = Reale(g);
            else if (g.Codice == 70)
                v.Flag = Intero(g);
            else if (g.Codice >= 71 && g.Codice <= 74)
                v.Indici[g.Codice - 71] = static_cast<int>(
                    std::clamp<qint64>(std::abs(Intero(g)), 0, std::numeric_limits<int>::max()));
        }
        vertici.push_back(std::move(v));
    }
    // A polyface mesh (64) and a polygon mesh (16) are surfaces: their faces are 3-D faces.
    if (flag & 64) {
        if (Ammesso('F'))
            AccodaFaccePoliFaccia(vertici);
        return;
    }
    if (flag & 16) {
        if (Ammesso('F'))
            AccodaFacceMaglia(*testa, vertici, contaM, contaN, flag);
        return;
    }
    if (!Ammesso('O'))
        return;
    const bool chiusa = flag & 1;
    testa->Misura = chiusa ? 1 : 0;
    // A 2-D polyline lies in its object system at the elevation of its head, where other
    // programs leave the Z of its vertices 0 or out; a Z of their own stays.
    const bool piana = !(flag & 8);
    for (VerticeLetto& v : vertici) {
        InfoEntita& r = *v.Record;
        if (piana && !std::isnan(quota) && (std::isnan(r.Z1) || r.Z1 == 0))
            r.Z1 = quota;
        if (!piana || sistema.Mondo()) {
            if (std::isnan(r.Z1))
                r.Z1 = QuotaMancante();
            continue;
        }
        PuntoInMondo(sistema, r.X1, r.Y1, r.Z1);
        if (sistema.Rovesciato())
            r.Misura = -r.Misura;
    }
    ListaInfoEntita& records = NuoveParti();
    testa->Fattore = (flag & 4) ? 1 : 0;
    ScegliVerticiCurva(*testa, vertici);
    const InfoEntita& modello = *testa;
    records.push_back(std::move(testa));
    for (VerticeLetto& v : vertici)
        if (v.Record)
            records.push_back(std::move(v.Record));
    if (chiusa && records.size() > 1)
        records.push_back(VerticeChiusura(modello, *records[1]));
    AccodaPolilinea(records);
}

// A polyline without a vertex draws nothing and no writer keeps it: it is not taken.
void LettoreDXF::AccodaPolilinea(ListaInfoEntita& records) {
    if (records.size() > 1)
        Accoda(records);
    else
        records.clear();
}

// A spline-fitted polyline carries the points of its curve (vertex flag 8) and its
// control frame (flag 16): the curve is what it means, as other readers take it. When
// the program's own rounding of the frame gives those very points (within the
// precision they were written with: so this program writes its rounded polylines) the
// frame stays, rounded, and editable as it was. The vertices left out are freed.
void LettoreDXF::ScegliVerticiCurva(InfoEntita& testa, std::vector<VerticeLetto>& vertici) {
    if (std::none_of(vertici.begin(), vertici.end(),
                     [](const VerticeLetto& v) { return v.Flag & 8; }))
        return;
    std::vector<VerticeLetto*> curva, cornice;
    for (VerticeLetto& v : vertici)
        (v.Flag & 8 ? curva : cornice).push_back(&v);
    if (testa.Fattore == 1 && !cornice.empty() && CorniceRiproduceCurva(testa, cornice, curva)) {
        for (VerticeLetto* v : curva)
            v->Record.reset();
        return;
    }
    testa.Fattore = 0;
    for (VerticeLetto* v : cornice)
        if (v->Flag & 16)
            v->Record.reset();
}

bool LettoreDXF::CorniceRiproduceCurva(const InfoEntita& testa,
                                       const std::vector<VerticeLetto*>& cornice,
                                       const std::vector<VerticeLetto*>& curva) {
    ListaInfoEntita prova;
    prova.push_back(std::make_unique<InfoEntita>(testa));
    prova.front()->Fattore = 1;
    for (const VerticeLetto* v : cornice)
        prova.push_back(std::make_unique<InfoEntita>(*v->Record));
    if (std::lround(testa.Misura) == 1)
        prova.push_back(std::make_unique<InfoEntita>(*prova[1]));
    std::vector<PuntoXYZ> punti;
    CalcolaPolilineaArrotondata(0, prova, punti);
    if (punti.size() != curva.size())
        return false;
    for (size_t i = 0; i < punti.size(); ++i) {
        const InfoEntita& r = *curva[i]->Record;
        const double tolleranza = 0.5 * std::pow(10.0, -DecimaliScritti(curva[i]->TestoX)) + 1e-9;
        if (std::abs(punti[i].X - r.X1) > tolleranza || std::abs(punti[i].Y - r.Y1) > tolleranza ||
            std::abs(punti[i].Z - r.Z1) > tolleranza)
            return false;
    }
    return true;
}

// The corners of a mesh vertex, a missing Z at the elevation of the world.
void LettoreDXF::AngoloDi(const InfoEntita& vertice, double angolo[3]) const {
    angolo[0] = vertice.X1;
    angolo[1] = vertice.Y1;
    angolo[2] = std::isnan(vertice.Z1) ? QuotaMancante() : vertice.Z1;
}

// A polyface mesh: its vertices (flags 64 + 128) hold the corners, its face records
// (flag 128 alone) name three or four of them, from 1, negative for a hidden edge.
// Each face becomes a 3-D face with the face record's own look.
void LettoreDXF::AccodaFaccePoliFaccia(std::vector<VerticeLetto>& vertici) {
    std::vector<const InfoEntita*> angoli;
    for (const VerticeLetto& v : vertici)
        if (v.Flag & 64)
            angoli.push_back(v.Record.get());
    for (VerticeLetto& v : vertici) {
        if (v.Flag & 64)
            continue;
        double punti[4][3];
        int spigoli = 0;
        for (const int indice : v.Indici)
            if (indice >= 1 && indice <= static_cast<int>(angoli.size()))
                AngoloDi(*angoli[indice - 1], punti[spigoli++]);
        if (spigoli < 3)
            continue;
        // Each face keeps the handle of its face record.
        auto faccia = TestaFaccia(*v.Record);
        faccia->Handle = v.Record->Handle;
        AccodaFaccia3D(std::move(faccia), punti, spigoli);
    }
}

// A polygon mesh of M x N vertices, row by row, closed in M (flag 1) or N (flag 32):
// one four-sided face per cell.
void LettoreDXF::AccodaFacceMaglia(const InfoEntita& testa, std::vector<VerticeLetto>& vertici,
                                   int m, int n, qint64 flag) {
    std::vector<const InfoEntita*> nodi;
    for (const VerticeLetto& v : vertici)
        if (!(v.Flag & 8))
            nodi.push_back(v.Record.get());
    if (n < 2 || m < 2)
        return;
    m = std::min(m, static_cast<int>(nodi.size()) / n);
    const int righe = (flag & 1) ? m : m - 1;
    const int colonne = (flag & 32) ? n : n - 1;
    bool prima = true;
    for (int i = 0; i < righe; ++i)
        for (int j = 0; j < colonne; ++j) {
            const int i1 = (i + 1) % m, j1 = (j + 1) % n;
            double punti[4][3];
            AngoloDi(*nodi[i * n + j], punti[0]);
            AngoloDi(*nodi[i * n + j1], punti[1]);
            AngoloDi(*nodi[i1 * n + j1], punti[2]);
            AngoloDi(*nodi[i1 * n + j], punti[3]);
            // The first face keeps the polyline's handle.
            auto faccia = TestaFaccia(testa);
            if (prima)
                faccia->Handle = testa.Handle;
            prima = false;
            AccodaFaccia3D(std::move(faccia), punti, 4);
        }
}

std::unique_ptr<InfoEntita> LettoreDXF::VerticeChiusura(const InfoEntita& testa,
                                                        const InfoEntita& primo) {
    auto v = NuovoRecord('C', 'O');
    CopiaAspetto(testa, *v);
    v->X1 = primo.X1;
    v->Y1 = primo.Y1;
    v->Z1 = primo.Z1;
    return v;
}

void LettoreDXF::LeggiPolilineaLeggeraDXF(int) {
    RaccogliGruppi();
    ListaInfoEntita& records = NuoveParti();
    records.push_back(NuovoRecord('E', 'O'));
    InfoEntita& testa = *records.front();
    double quota = 0;
    bool chiusa = false;
    // A constant width stands for the widths of the vertices that give none.
    double costante = 0;
    std::vector<bool> conLarghezza{false};
    for (const Gruppo& g : Gruppi) {
        if (g.Codice == 10) {
            records.push_back(NuovoRecord('C', 'O'));
            records.back()->X1 = Reale(g);
            conLarghezza.push_back(false);
        } else if (records.size() > 1 && (g.Codice == 20 || g.Codice == 42)) {
            (g.Codice == 20 ? records.back()->Y1 : records.back()->Misura) = Reale(g);
        } else if (records.size() > 1 && (g.Codice == 40 || g.Codice == 41)) {
            (g.Codice == 40 ? records.back()->X2 : records.back()->Y2) = Reale(g);
            conLarghezza.back() = true;
        } else if (g.Codice == 43) {
            costante = Reale(g);
        } else if (g.Codice == 38) {
            quota = Reale(g);
        } else if (g.Codice == 70) {
            chiusa = Intero(g) % 2 != 0;
        } else if (g.Codice != 5 || records.size() == 1) {
            GruppoComune(testa, g, true);
        }
    }
    const SistemaOggettoDXF sistema = SistemaOggetto();
    testa.Sottotipo = PolilineaLeggeraDXF;
    for (size_t i = 1; i < records.size(); ++i) {
        InfoEntita& vertice = *records[i];
        CopiaAspetto(testa, vertice);
        if (!conLarghezza[i])
            vertice.X2 = vertice.Y2 = costante;
        vertice.Z1 = quota;
        sistema.InMondo(vertice.X1, vertice.Y1, vertice.Z1);
        if (sistema.Rovesciato())
            vertice.Misura = -vertice.Misura;
    }
    if (chiusa) {
        testa.Misura = 1;
        if (records.size() > 1)
            records.push_back(VerticeChiusura(testa, *records[1]));
    }
    AccodaPolilinea(records);
}

void LettoreDXF::LeggiFaccia3DDXF(int) {
    RaccogliGruppi();
    auto testa = NuovoRecord('E', 'F');
    testa->Misura = 1;
    testa->Fattore = -1;
    testa->Angolo2 = -1;
    testa->TipoLinea = TipoLineaDaBlocco;
    const double z = ModoRecord() == 10
                         ? QuotaIgnota
                         : StatoCAD.QuotaDefault + (StatoCAD.UcsAttivo ? StatoCAD.UcsOrigineZ : 0);
    double angoli[4][3] = {{0, 0, z}, {0, 0, z}, {0, 0, z}, {0, 0, z}};
    bool presente[4] = {false, false, false, false};
    for (const Gruppo& g : Gruppi) {
        if (g.Codice >= 10 && g.Codice <= 33 && g.Codice % 10 <= 3) {
            const int n = g.Codice % 10;
            angoli[n][g.Codice / 10 - 1] = Reale(g);
            if (g.Codice / 10 == 1)
                presente[n] = true;
        }
    }
    bool riempimento = false;
    TestaArea(*testa, riempimento);
    const int spigoli = presente[0] + presente[1] + presente[2] + presente[3];
    AccodaFaccia3D(std::move(testa), angoli, spigoli);
}

// The head of a 3-D face of a mesh, with the look of the record that stands for it:
// the fill pattern of a 3DFACE without group 7, the edges in the record's line type,
// the record's colour filling it when it has one of its own.
std::unique_ptr<InfoEntita> LettoreDXF::TestaFaccia(const InfoEntita& aspetto) {
    auto testa = NuovoRecord('E', 'F');
    CopiaAspetto(aspetto, *testa);
    testa->Misura = 1;
    testa->TipoLinea = TipoLineaDaBlocco;
    testa->Fattore = static_cast<double>(aspetto.TipoLinea);
    testa->Angolo2 = aspetto.Colore == ColoreDaLayer ? -1.0 : static_cast<double>(aspetto.Colore);
    return testa;
}

// A 3-D face from its head and three or four corners (a fourth equal to the third
// makes a triangle): the head and one side per edge. Fewer corners make no face.
void LettoreDXF::AccodaFaccia3D(std::unique_ptr<InfoEntita> testa, const double angoli[4][3],
                                int spigoli) {
    if (spigoli < 3)
        return;
    std::vector<int> ordine = {0, 1, 2};
    if (spigoli == 4 && QuartoAngolo(angoli))
        ordine.push_back(3);
    ListaInfoEntita& records = LatiAgliAngoli(std::move(testa), 'F', angoli, ordine);
    for (size_t i = 1; i < records.size(); ++i) {
        records[i]->TipoLinea = TipoLineaDaBlocco;
        records[i]->Colore = ColoreDaLayer;
    }
    Accoda(records);
}

// Whether a fourth corner differs from the third: one equal to it makes a triangle.
bool LettoreDXF::QuartoAngolo(const double angoli[4][3]) {
    return angoli[3][0] != angoli[2][0] || angoli[3][1] != angoli[2][1] ||
           angoli[3][2] != angoli[2][2];
}

// The head and the sides of kind `tipo` joining the corners in `ordine`, the last back to
// the first, each with the head's look and fill colour.
ListaInfoEntita& LettoreDXF::LatiAgliAngoli(std::unique_ptr<InfoEntita> testa, char tipo,
                                            const double angoli[4][3],
                                            const std::vector<int>& ordine) {
    ListaInfoEntita& records = NuoveParti();
    const InfoEntita& modello = *testa;
    records.push_back(std::move(testa));
    for (size_t i = 0; i < ordine.size(); ++i) {
        const double* a = angoli[ordine[i]];
        const double* b = angoli[ordine[(i + 1) % ordine.size()]];
        auto lato = NuovoRecord('C', tipo);
        CopiaAspetto(modello, *lato);
        lato->Angolo2 = modello.Angolo2;
        lato->X1 = a[0], lato->Y1 = a[1], lato->Z1 = a[2];
        lato->X2 = b[0], lato->Y2 = b[1], lato->Z2 = b[2];
        records.push_back(std::move(lato));
    }
    return records;
}

} // namespace LetturaDXF
