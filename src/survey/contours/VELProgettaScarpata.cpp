/*
 * Designs a slope face: the selected polyline is offset by H towards the clicked side and lowered
 * by V, then both edges are drawn with their points and joining lines and, if a model is chosen,
 * stored in the job. Two mouse handlers drive it through StatoComando, one picking the polyline,
 * the next giving the side and running ProgettaScarpata. UnisciSegmentiParalleli offsets the edge
 * and TagliaCappi removes its loops; each vertex keeps the range primo to ultimo of the source
 * vertices it stands for, on which elevations and pairing depend. Points are saved before lines,
 * because saving may change their numbers.
 */
#include "survey/contours/VELProgettaScarpata.h"

#include "cad/input/CADSelezione.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/Clessidra.h"
#include "foundation/Costanti.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/IndiciVolumi.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <cmath>
#include <optional>
#include <unordered_map>

namespace {

// The offsets of the last confirmed dialog.
double SpostamentoH = 0, SpostamentoV = 0;

// The model of the new points: written on its own when the command makes a new model.
constexpr Impostazione<QString> ComboQuota{FileImpostazioniRilievo, "PROGETTA_SCARPATA",
                                           "ComboQuota", ""};
using Scarpata = ImpostazioniProgettaScarpata;
constexpr CampoImpostazioni<Scarpata> CampiScarpata[] = {
    {"PROGETTA_SCARPATA", "Orizz", &Scarpata::Orizz, 0.0},
    {"PROGETTA_SCARPATA", "Vert", &Scarpata::Vert, 0.0},
    {"PROGETTA_SCARPATA", "Pend", &Scarpata::Pend, 0.0},
    {"PROGETTA_SCARPATA", "Pend2", &Scarpata::Pend2, 0.0},
    {"PROGETTA_SCARPATA", "Tipo", &Scarpata::Tipo, 0},
    {"PROGETTA_SCARPATA", "TipoPend", &Scarpata::TipoPend, 0},
    {ComboQuota, &Scarpata::ComboQuota},
    {"PROGETTA_SCARPATA", "SalvaLinee", &Scarpata::SalvaLinee, 0},
};
constexpr GruppoImpostazioni<Scarpata> GruppoScarpata{FileImpostazioniRilievo, CampiScarpata};
constexpr double LontanoScarpata = 9999999999.999;
// A new point or line end within this distance of a stored one, on each axis, is taken as the
// same.
constexpr double TolleranzaTabella = 0.001;
// How far beyond its own cells the grid of the offset edge looks for crossings.
constexpr double MargineCappi = 1e-6;
constexpr int Giallo = 65535;

struct Segmento {
    double x1, y1, x2, y2;
};

// The polyline to offset: its head's drawing attributes and its vertices.
struct PolilineaSorgente {
    qint64 layer = 0, tipoLinea = 0, colore = 0;
    // Parallel arrays of equal length; primo and ultimo of an offset vertex are indices into them.
    std::vector<double> x, y, z;
};

// One point of a pair: its number in the job and its position.
struct PuntoCoppia {
    // Provisional until SalvaPunto, which replaces it when the job already has a point there.
    QString numero;
    double x = 0, y = 0, z = 0;
};

bool Uguali(double a, double b) {
    return std::abs(a - b) < TolleranzaGeometrica;
}

bool FuoriDagliEstremi(double x, double y, const VerticeParallelo& a, const VerticeParallelo& b) {
    return std::abs(x - a.x) > TolleranzaGeometrica && std::abs(y - a.y) > TolleranzaGeometrica &&
           std::abs(x - b.x) > TolleranzaGeometrica && std::abs(y - b.y) > TolleranzaGeometrica;
}

// The side of the offset: +pi/2 (left) when the point lies left of the segment nearest to it.
double LatoSpostamento(const std::vector<PuntoBordo>& s, double xl, double yl) {
    // Needs at least two points, which UnisciSegmentiParalleli makes sure of. Of equally near
    // segments the first wins.
    size_t scelto = 1;
    double minima = LontanoScarpata;
    for (size_t k = 1; k < s.size(); ++k) {
        const double d =
            CalcolaDistanzaPuntoSegmento(xl, yl, s[k - 1].x, s[k - 1].y, s[k].x, s[k].y);
        if (d < minima) {
            minima = d;
            scelto = k;
        }
    }
    const double beta =
        CalcolaAngoloDirezione(s[scelto - 1].x, s[scelto - 1].y, s[scelto].x, s[scelto].y);
    const double gamma = CalcolaAngoloDirezione(s[scelto - 1].x, s[scelto - 1].y, xl, yl);
    // Angles wrap, so the half turn to the left of beta is also tried a full turn lower and
    // higher. With beta at 270 degrees and gamma at 10, the range 270 to 450 misses, but -90 to 90
    // contains it: the point is on the left.
    for (double giro : {0.0, -2 * Pi, 2 * Pi})
        if (gamma >= beta + giro && gamma <= beta + Pi + giro)
            return Pi / 2;
    return -Pi / 2;
}

// The segments of the offset edge by the cells they cross, cells about as wide as the
// segments are long (only the cells in use are kept): a thin edge winding across a wide
// extent keeps a few segments a cell, as many as a straight one.
class GrigliaCappi {
  public:
    // The number of cells is the area over the square of the side: an extent of 100 by 20 with
    // side 5 gives 80. The lower limit on the side avoids a division by zero when all segments
    // have no length, a flat extent counts as one side wide, and the cap keeps the conversion to
    // int in range.
    GrigliaCappi(double x0, double y0, double x1, double y1, double lato) {
        lato = std::max(lato, 1e-6);
        const double area = std::max(x1 - x0, lato) * std::max(y1 - y0, lato);
        Reticolo.Dimensiona(int(std::min(area / (lato * lato), 1e9)), x0, y0, x1, y1);
    }
    // An id may be filed again after its segment has moved. The old entries stay, so whoever
    // visits must test the segment's present position.
    void Aggiungi(int id, const double x[3], const double y[3]) {
        if (Visto.size() <= size_t(id))
            Visto.resize(size_t(id) + 1, 0);
        Reticolo.Percorri(x, y, MargineCappi, [&](int r, int c0, int c1) {
            for (int c = c0; c <= c1; ++c)
                Celle[Reticolo.Cella(r, c)].push_back(id);
        });
    }
    // visita(id) once for each item filed in a cell that the shape, grown by the margin, meets.
    template <class Visita> void Percorri(const double x[3], const double y[3], Visita visita) {
        // Each query has its own stamp, so Visto needs no clearing between queries. When the
        // counter wraps to 0, the mark of an item never visited, the marks are cleared and
        // counting restarts at 1.
        if (++Timbro == 0) {
            std::fill(Visto.begin(), Visto.end(), 0);
            Timbro = 1;
        }
        Reticolo.Percorri(x, y, MargineCappi, [&](int r, int c0, int c1) {
            for (int c = c0; c <= c1; ++c) {
                // find, not the index operator, so that a query does not create empty cells.
                const auto cella = Celle.find(Reticolo.Cella(r, c));
                if (cella == Celle.end())
                    continue;
                for (const int id : cella->second)
                    if (Visto[size_t(id)] != Timbro) {
                        Visto[size_t(id)] = Timbro;
                        // visita must not call Aggiungi: the loops hold iterators into the cells,
                        // which a new entry could invalidate.
                        visita(id);
                    }
            }
        });
    }

  private:
    ReticoloCelle Reticolo;
    std::unordered_map<size_t, std::vector<int>> Celle;
    std::vector<quint32> Visto;
    quint32 Timbro = 0;
};

// Takes the first selected, visible polyline and copies its values, so the result stays valid
// while ProgettaScarpata adds entities to the list it was read from.
std::optional<PolilineaSorgente> PolilineaSelezionata() {
    const auto& lista = StatoCAD.ListaEntita;
    for (size_t riga = 0; riga < lista.size(); ++riga) {
        const InfoEntita& testa = *lista[riga];
        if (testa.Ruolo != 'E' || testa.Tipo != 'O' || testa.MarcaSelezione != MarcaUtente ||
            testa.Nascosto != 0)
            continue;
        PolilineaSorgente s{testa.Layer, testa.TipoLinea, testa.Colore, {}, {}, {}};
        for (size_t v = riga + 1; v < lista.size(); ++v) {
            const InfoEntita& vertice = *lista[v];
            // Vertices follow their head directly, so the first entry that does not fit ends the
            // polyline.
            if (vertice.Ruolo != 'C' || vertice.Tipo != 'O' ||
                vertice.MarcaSelezione != MarcaUtente || vertice.Nascosto != 0)
                break;
            s.x.push_back(vertice.X1);
            s.y.push_back(vertice.Y1);
            s.z.push_back(vertice.Z1);
        }
        return s;
    }
    return std::nullopt;
}

// Adds the offset polyline to the drawing: each vertex at its source vertex's elevation
// less V, with the source's layer, line type and colour.
void AggiungiPolilineaParallela(const PolilineaSorgente& s, const std::vector<VerticeParallelo>& q,
                                double v, int codice, int id) {
    // A vertex left by a cut stands for several source vertices and takes the elevation of the
    // first. With V = 2 a source at 10 gives 8; a negative V raises the edge.
    CreaTestaPolilinea({.IdOperazione = id});
    for (const VerticeParallelo& p : q)
        AggiungiVerticePolilinea(p.x, p.y, s.z[size_t(p.primo)] - v, 0,
                                 int(StatoCAD.ListaEntita.size()),
                                 {.Layer = int(s.layer),
                                  .TipoLinea = int(s.tipoLinea),
                                  .Colore = int(s.colore),
                                  .CodiceComando = codice,
                                  .IdOperazione = id});
}

// Names that are not whole numbers, such as 3_1, are ignored. Deleted records are counted too, so
// new numbers lie above theirs as well.
int NumeroMassimo(const Tabella& punti) {
    int massimo = 0;
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        bool ok = false;
        const int numero = punti.LeggiTesto(r, "NUM").trimmed().toInt(&ok);
        if (ok)
            massimo = std::max(massimo, numero);
    }
    return massimo;
}

// The first live record within the table's tolerance of the plan point, -1 when none.
int CercaPuntoVicino(const Tabella& punti, double x, double y) {
    for (int r = 0; r < punti.ContaRecord(); ++r)
        if (!punti.Cancellato(r) && std::abs(punti.LeggiReale(r, "EST") - x) <= TolleranzaTabella &&
            std::abs(punti.LeggiReale(r, "NORD") - y) <= TolleranzaTabella)
            return r;
    return -1;
}

bool Vicini(double a, double b) {
    return std::abs(a - b) <= TolleranzaTabella;
}

// The first live line joining the two plan points in either direction, -1 when none.
int CercaLineaVicina(const Tabella& linee, const PuntoCoppia& a, const PuntoCoppia& b) {
    // Ends are compared by coordinates, not by point numbers, so the lines table must hold the
    // coordinates SalvaLinea writes.
    for (int r = 0; r < linee.ContaRecord(); ++r) {
        if (linee.Cancellato(r))
            continue;
        const double xa = linee.LeggiReale(r, "XA"), ya = linee.LeggiReale(r, "YA");
        const double xb = linee.LeggiReale(r, "XB"), yb = linee.LeggiReale(r, "YB");
        if ((Vicini(xa, a.x) && Vicini(ya, a.y) && Vicini(xb, b.x) && Vicini(yb, b.y)) ||
            (Vicini(xa, b.x) && Vicini(ya, b.y) && Vicini(xb, a.x) && Vicini(yb, a.y)))
            return r;
    }
    return -1;
}

// Draws the point and, with a model column, stores it: a point already in the job at that
// place keeps its number and takes the elevation only where the model has none.
void SalvaPunto(PuntoCoppia& p, int layer, Tabella* punti, const QString& colonna) {
    AggiungiPunto(p.x, p.y, p.z, {.Layer = layer, .Stato = '*'});
    if (!punti)
        return;
    const int trovato = CercaPuntoVicino(*punti, p.x, p.y);
    if (trovato >= 0) {
        // The caller's pair receives the stored number, so that the lines written later name a
        // point that exists in the table.
        p.numero = punti->LeggiTesto(trovato, "NUM").trimmed();
        if (std::abs(punti->LeggiReale(trovato, colonna) - QuotaSconosciuta) < TolleranzaGeometrica)
            punti->ScriviReale(trovato, colonna, p.z);
        return;
    }
    const int r = punti->Aggiungi();
    punti->ScriviTesto(r, "NUM", p.numero);
    punti->ScriviReale(r, "EST", p.x);
    punti->ScriviReale(r, "NORD", p.y);
    punti->ScriviReale(r, colonna, p.z);
}

void SalvaLinea(const PuntoCoppia& a, const PuntoCoppia& b, bool discontinuita, int layerCont,
                int layerDisc, Tabella* linee, const QString& colonna, bool tuttoDisc) {
    // The drawing layer follows discontinuita alone, while tuttoDisc affects only the stored type:
    // an edge line saved with tuttoDisc is drawn on the contour layer but stored as "D".
    CreaEntitaLinea(a.x, a.y, a.z, b.x, b.y, b.z,
                    {.Layer = discontinuita ? layerDisc : layerCont, .Stato = '*'});
    if (!linee || CercaLineaVicina(*linee, a, b) >= 0)
        return;
    const int r = linee->Aggiungi();
    linee->ScriviTesto(r, "PA", a.numero);
    linee->ScriviReale(r, "XA", a.x);
    linee->ScriviReale(r, "YA", a.y);
    linee->ScriviReale(r, "ZA", a.z);
    linee->ScriviTesto(r, "PB", b.numero);
    linee->ScriviReale(r, "XB", b.x);
    linee->ScriviReale(r, "YB", b.y);
    linee->ScriviReale(r, "ZB", b.z);
    linee->ScriviTesto(r, "TPL", discontinuita || tuttoDisc ? "D" : "C");
    linee->ScriviTesto(r, "QUOTA", colonna);
}

QString PercorsoLavoro(const QString& estensione) {
    return GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + estensione;
}

// The model column that receives the points, with the points table open on it; empty when
// nothing is to be stored or the table does not open (its layer has told the user why).
QString ApriModello(Tabella& punti, QString colonna) {
    // On an early return the table may already be open; ProgettaScarpata closes it by asking
    // Aperta, not by looking at the column.
    if (colonna.isEmpty())
        return QString();
    if (!ApriTabellaSpiegando(punti, PercorsoLavoro(".vew"),
                              Traduci("Attenzione: impossibile aprire l'archivio dei punti")))
        return QString();
    if (colonna == VoceNuovoModello()) {
        // The new model's number comes back negated: -4 gives column QUOTA4.
        const int esito =
            AggiungiModelloPunti(punti, GlobaliLavoro.NomeLavoro, true, 0, QuotaSconosciuta);
        if (esito >= 0)
            return QString();
        colonna = QStringLiteral("QUOTA%1").arg(-esito);
        // Remembering the real column makes the next run add to this model instead of creating
        // another.
        ComboQuota.Scrivi(colonna);
    }
    // The name can come from the saved settings, so the job now open need not have such a column.
    if (punti.PosizioneCampo(colonna) < 0) {
        MostraMessaggio(TraduciFormato("Attenzione: lo strato/modello %s non esiste", {colonna}),
                        MB_OK | MB_ICONWARNING);
        return QString();
    }
    return colonna;
}

// Leaves StatoComando alone, so the handler the caller left active takes the next click, either to
// retry a pick or to go on with another polyline.
void FineStepScarpata(const char* messaggio) {
    ScriviMessaggio(Traduci(messaggio));
    ImpostaColoreDisegno(Bianco, -1);
    UI().SvuotaRigaComando();
    UI().ImpostaCursoreDisegno(CursoreSelezione);
}

void Annulla() {
    ScriviMessaggio(Traduci("- Annullato -"));
    UI().SvuotaRigaComando();
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    UI().ImpostaCursoreDisegno(CursorePiano);
}

} // namespace

ImpostazioniProgettaScarpata LeggiImpostazioniProgettaScarpata() {
    return GruppoScarpata.Leggi();
}

void ScriviImpostazioniProgettaScarpata(const ImpostazioniProgettaScarpata& i) {
    GruppoScarpata.Scrivi(i);
}

// The angle is measured from the vertical, so its tangent is H over V: with V = 2 and 60 degrees,
// H = 3.464. Tipo 0 takes both offsets as typed, 1 derives V from H, any other value derives H
// from V. h and v are overwritten even when the result is false, so they may be used only after
// true.
bool CalcolaSpostamentiScarpata(const ImpostazioniProgettaScarpata& i, double& h, double& v) {
    h = i.Orizz;
    v = i.Vert;
    if (i.Tipo == 0)
        return true;
    const double p = i.Pend;
    if (std::abs(p - QuotaSconosciuta) < TolleranzaGeometrica)
        return false;
    double alfa = 0;
    // Every form of slope becomes an angle: 50 in case 0 and 45 in case 1 both give pi/4, and so
    // do 3 over 3 in case 2, 100 in case 3 and 1 in the default.
    switch (i.TipoPend) {
    case 0:
        alfa = p * Pi / 200;
        break;
    case 1:
        alfa = p * Pi / 180;
        break;
    case 2:
        if (std::abs(i.Pend2) < TolleranzaGeometrica)
            return false;
        alfa = std::atan(p / i.Pend2);
        break;
    case 3:
        alfa = std::atan(p / 100);
        break;
    default:
        alfa = std::atan(p);
        break;
    }
    // A face at the vertical or at the horizontal has no finite offset.
    const double t = std::tan(alfa);
    // The cosine is tested as well because tan of the double nearest to pi/2 is huge but finite,
    // so isfinite alone would let a vertical face through.
    if (!std::isfinite(t) || std::abs(t) < TolleranzaGeometrica || std::abs(std::cos(alfa)) < 1e-9)
        return false;
    if (i.Tipo == 1)
        v = h / t;
    else
        h = t * v;
    return std::isfinite(h) && std::isfinite(v);
}

void ProgettaScarpataMenu() {
    if (!ServiziRilievo.DialogoProgettaScarpata())
        return;
    double h = 0, v = 0;
    // The offsets come from the stored settings, so the dialog has to have written them before it
    // returns true.
    if (CalcolaSpostamentiScarpata(LeggiImpostazioniProgettaScarpata(), h, v))
        AvviaProgettaScarpata(h, v);
}

void AvviaProgettaScarpata(double h, double v) {
    // Kept outside the function because the side is clicked in a later mouse event, when h and v
    // are gone.
    SpostamentoH = h;
    SpostamentoV = v;
    AnnullaComando();
    StatoComando.Passo = 0;
    UI().SvuotaRigaComando();
    // With something already selected, the picking step is skipped and the next click gives the
    // side.
    if (StatoCAD.ContatoreSelezionati <= 0) {
        ScriviMessaggio(Traduci("PROGETTA SCARPATA: Selezionare la polilinea"));
        UI().ImpostaCursoreDisegno(CursoreSelezione);
        StatoComando.Comando = ComandoProgettaScarpata;
    } else {
        ++StatoCAD.IdOperazioneAnnulla;
        ScriviMessaggio(Traduci("Selezionare il lato"));
        StatoComando.Comando = ComandoLatoScarpata;
        UI().ImpostaCursoreDisegno(CursorePiano);
    }
}

void ProgettaScarpataEntitaMouseDown(int x, int y, int pulsante) {
    if (pulsante == PulsanteDestro) {
        Annulla();
        return;
    }
    if (pulsante != PulsanteSinistro)
        return;
    if (CercaEntitaInPunto(SelezionePunto, MarcaUtente, MarcaUtente, ConvertiXMondo(x),
                           ConvertiYMondo(y), 0, 0, "*", "", 0) == 0) {
        ScriviMessaggio(Traduci("Entità non trovata o non valida"));
        FineStepScarpata("Selezionare l'entità");
        return;
    }
    const auto& lista = StatoCAD.ListaEntita;
    // The pick may have marked an entity of another kind, so the selection is searched for a
    // polyline head or vertex before the side is asked for.
    for (size_t riga = 0; riga < lista.size(); ++riga) {
        if (lista[riga]->MarcaSelezione != MarcaUtente || lista[riga]->Tipo != 'O')
            continue;
        // The first two vertices show the direction the side is judged from.
        ImpostaColoreDisegno(Giallo, -1);
        for (size_t v = riga + 1; v < lista.size() && v <= riga + 2 && lista[v]->Ruolo == 'C'; ++v)
            DisegnaSimboloPunto(4, 96, TelaSchermo(), lista[v]->X1, lista[v]->Y1, 3);
        UI().AggiornaAreaDisegno();
        UI().SvuotaRigaComando();
        ScriviMessaggio(Traduci("Selezionare il lato"));
        StatoComando.Comando = ComandoLatoScarpata;
        StatoComando.Passo = 0;
        UI().ImpostaCursoreDisegno(CursorePiano);
        return;
    }
    // The command has not changed, so the next click picks again.
    ScriviMessaggio(Traduci("Impossibile effettuare l'operazione sull'entità selezionata"));
    FineStepScarpata("Selezionare l'entità");
}

void ProgettaScarpataLatoMouseDown(int x, int y, int pulsante) {
    if (pulsante == PulsanteDestro) {
        Annulla();
        return;
    }
    if (pulsante != PulsanteSinistro)
        return;
    // The new id is the one ProgettaScarpata gives to the offset polyline it adds.
    ++StatoCAD.IdOperazioneAnnulla;
    ProgettaScarpata(ConvertiXMondo(x), ConvertiYMondo(y));
    // Back to the picking step, so that another polyline can follow with the same offsets until
    // the right button ends the command.
    StatoComando.Comando = ComandoProgettaScarpata;
    StatoComando.Passo = 0;
    FineStepScarpata("Selezionare l'entità");
}

// The segments before the cut crossed nothing and the new ones lie on old ones,
// so the scan resumes at the cut segment with the result of a scan from the start; the later
// segments a segment may cross come from a grid, and the first of them in edge order is the
// one the scan would meet first.
void TagliaCappi(std::vector<VerticeParallelo>& q) {
    const int n = int(q.size());
    // Two segments that are not neighbours need at least three segments, hence four vertices. The
    // return also keeps the mean length below from dividing by zero.
    if (n < 4)
        return;
    // The edge as a chain: vertex ids grow along it, so the order of ids is the edge order.
    std::vector<int> prossimo(static_cast<size_t>(n));
    // Vertices of a removed loop are only marked, not erased, so ids and grid entries remain valid
    // during the scan. A segment goes by the id of its first vertex.
    std::vector<char> vivo(size_t(n), 1);
    double x0 = q[0].x, y0 = q[0].y, x1 = x0, y1 = y0;
    for (int i = 0; i < n; ++i) {
        prossimo[size_t(i)] = i + 1 < n ? i + 1 : -1;
        x0 = std::min(x0, q[size_t(i)].x), x1 = std::max(x1, q[size_t(i)].x);
        y0 = std::min(y0, q[size_t(i)].y), y1 = std::max(y1, q[size_t(i)].y);
    }
    // The grid walks shapes of three points; repeating the end makes a segment into a flat
    // triangle.
    const auto forma = [&](int id, double x[3], double y[3]) {
        const VerticeParallelo &p = q[size_t(id)], &r = q[size_t(prossimo[size_t(id)])];
        x[0] = p.x, y[0] = p.y, x[1] = x[2] = r.x, y[1] = y[2] = r.y;
    };
    double lunghezza = 0;
    for (int i = 0; i + 1 < n; ++i)
        lunghezza +=
            std::hypot(q[size_t(i) + 1].x - q[size_t(i)].x, q[size_t(i) + 1].y - q[size_t(i)].y);
    GrigliaCappi griglia(x0, y0, x1, y1, lunghezza / (n - 1));
    for (int id = 0; id + 1 < n; ++id) {
        double x[3], y[3];
        forma(id, x, y);
        griglia.Aggiungi(id, x, y);
    }
    const auto segmento = [&](int id) { return vivo[size_t(id)] && prossimo[size_t(id)] >= 0; };
    int a = 0;
    while (prossimo[size_t(a)] >= 0) {
        // a2 is negative for the last segment, which has nothing after it to cross.
        const int a1 = prossimo[size_t(a)], a2 = prossimo[size_t(a1)];
        int primo = -1;
        double xTaglio = 0, yTaglio = 0;
        double x[3], y[3];
        forma(a, x, y);
        if (a2 >= 0)
            griglia.Percorri(x, y, [&](int b) {
                // Drops entries of removed vertices, the neighbour and everything before it. The
                // grid visits in cell order, not edge order, so a candidate beyond the best found
                // so far is dropped and the lowest id remains.
                if (!segmento(b) || b < a2 || (primo >= 0 && b > primo))
                    return;
                const VerticeParallelo &pa = q[size_t(a)], &pb = q[size_t(b)];
                const VerticeParallelo &fa = q[size_t(a1)], &fb = q[size_t(prossimo[size_t(b)])];
                double xi = 0, yi = 0;
                if (CalcolaIntersezioneSegmenti(pa.x, pa.y, fa.x, fa.y, pb.x, pb.y, fb.x, fb.y, xi,
                                                yi) &&
                    FuoriDagliEstremi(xi, yi, pa, fa)) {
                    primo = b;
                    xTaglio = xi;
                    yTaglio = yi;
                }
            });
        if (primo < 0) {
            a = a1;
            continue;
        }
        // The end of segment a moves to the crossing and the loop behind it is unlinked. With a =
        // 2, a1 = 3 and a crossed segment 6, vertex 3 moves, 4 to 6 are removed, 3 is followed by
        // 7 and stands for source vertices 3 to 6. a does not advance, because the shortened
        // segment may still be crossed by a later one; each cut removes at least one vertex, so
        // the loop ends.
        q[size_t(a1)].x = xTaglio;
        q[size_t(a1)].y = yTaglio;
        q[size_t(a1)].ultimo = q[size_t(primo)].ultimo;
        for (int v = a2; v != prossimo[size_t(primo)]; v = prossimo[size_t(v)])
            vivo[size_t(v)] = 0;
        prossimo[size_t(a1)] = prossimo[size_t(primo)];
        // The segment after the cut now lies on the crossed one: file it where it runs.
        forma(a1, x, y);
        griglia.Aggiungi(a1, x, y);
    }
    std::vector<VerticeParallelo> restanti;
    // The first and last vertex are never removed, so the walk can start at 0 and reaches the end
    // of the edge.
    for (int v = 0; v >= 0; v = prossimo[size_t(v)])
        restanti.push_back(q[size_t(v)]);
    q = std::move(restanti);
}

std::vector<VerticeParallelo> UnisciSegmentiParalleli(const std::vector<PuntoBordo>& s, double h,
                                                      double xl, double yl) {
    if (s.size() < 2)
        return {};
    // The side is judged once from the click and holds for the whole polyline.
    const double omega = LatoSpostamento(s, xl, yl);
    std::vector<Segmento> seg;
    for (size_t k = 1; k < s.size(); ++k) {
        const double phi = CalcolaAngoloDirezione(s[k - 1].x, s[k - 1].y, s[k].x, s[k].y) + omega;
        const double dx = h * std::cos(phi), dy = h * std::sin(phi);
        // With h = 2 to the left, (0,0)-(10,0) becomes (0,2)-(10,2) and the next segment
        // (10,0)-(10,10) becomes (8,0)-(8,10). The loop below joins them at (8,2).
        seg.push_back({s[k - 1].x + dx, s[k - 1].y + dy, s[k].x + dx, s[k].y + dy});
    }
    for (size_t k = 0; k + 1 < seg.size(); ++k) {
        double x = 0, y = 0;
        // When the lines do not meet, the ends stay as they are; for two segments in a straight
        // run they already coincide.
        if (CalcolaIntersezioneRettaPunti(seg[k].x1, seg[k].y1, seg[k].x2, seg[k].y2, seg[k + 1].x1,
                                          seg[k + 1].y1, seg[k + 1].x2, seg[k + 1].y2, x, y)) {
            seg[k].x2 = seg[k + 1].x1 = x;
            seg[k].y2 = seg[k + 1].y1 = y;
        }
    }
    // On a closed polyline the last segment is also joined to the first, so that the offset ring
    // closes in one common corner.
    if (Uguali(s.front().x, s.back().x) && Uguali(s.front().y, s.back().y)) {
        double x = 0, y = 0;
        Segmento &primo = seg.front(), &ultimo = seg.back();
        if (CalcolaIntersezioneRettaPunti(ultimo.x1, ultimo.y1, ultimo.x2, ultimo.y2, primo.x1,
                                          primo.y1, primo.x2, primo.y2, x, y)) {
            primo.x1 = ultimo.x2 = x;
            primo.y1 = ultimo.y2 = y;
        }
    }
    // One vertex for each source vertex, in the same order, so primo and ultimo both start as the
    // vertex's own index. Only TagliaCappi widens the range.
    std::vector<VerticeParallelo> q{{seg.front().x1, seg.front().y1, 0, 0}};
    for (size_t k = 0; k < seg.size(); ++k)
        q.push_back({seg[k].x2, seg[k].y2, int(k) + 1, int(k) + 1});
    return q;
}

std::vector<VerticeParallelo> CalcolaVerticiParalleli(const std::vector<PuntoBordo>& s, double h,
                                                      double xl, double yl) {
    std::vector<VerticeParallelo> q = UnisciSegmentiParalleli(s, h, xl, yl);
    TagliaCappi(q);
    return q;
}

void ProgettaScarpata(double x, double y) {
    Clessidra clessidra;
    const std::optional<PolilineaSorgente> s = PolilineaSelezionata();
    if (!s || s->x.size() < 2) {
        DeselezionaTutto(false);
        ScriviMessaggio(Traduci("Impossibile effettuare l'operazione sull'entità selezionata"));
        return;
    }
    std::vector<PuntoBordo> piano;
    for (size_t k = 0; k < s->x.size(); ++k)
        piano.push_back({s->x[k], s->y[k]});
    const std::vector<VerticeParallelo> q = CalcolaVerticiParalleli(piano, SpostamentoH, x, y);
    AggiungiPolilineaParallela(*s, q, SpostamentoV, ComandoProgettaScarpata,
                               StatoCAD.IdOperazioneAnnulla);
    DeselezionaTutto(false);

    const bool chiusa = s->x.front() == s->x.back() && s->y.front() == s->y.back();
    // The repeated closing vertex is left out, or it would get a second pair of points; the lines
    // close the ring by index instead.
    const size_t n = s->x.size() - (chiusa ? 1 : 0);
    const ImpostazioniProgettaScarpata imp = LeggiImpostazioniProgettaScarpata();
    Tabella punti;
    QString colonna = ApriModello(punti, imp.ComboQuota);
    const int base = colonna.isEmpty() ? 0 : NumeroMassimo(punti);

    // Each source vertex pairs with the offset vertex that stands for it.
    std::vector<std::pair<PuntoCoppia, PuntoCoppia>> coppie;
    size_t corrente = 0;
    for (size_t k = 0; k < n; ++k) {
        // ultimo grows along the edge, so one forward pass is enough. If the vertices of q end at
        // 0, 1, 2, 6 and 7, sources 3 to 6 all pair with the fourth and source 7 with the fifth.
        while (corrente + 1 < q.size() && q[corrente].ultimo < int(k))
            ++corrente;
        const VerticeParallelo& p = q[corrente];
        // Sources take the odd steps above the highest number and offset points the even ones:
        // with base 40 the first pair is 41 and 42, the second 43 and 44. A number is left unused
        // when its point is already in the job.
        coppie.push_back({{QString::number(base + 2 * int(k) + 1), s->x[k], s->y[k], s->z[k]},
                          {QString::number(base + 2 * int(k) + 2), p.x, p.y,
                           s->z[size_t(p.primo)] - SpostamentoV}});
    }
    const int layerPunti = AggiungiLayer(Traduci("PUNTI"), Bianco, 0, StatoCAD.ListaLayer, 0);
    AggiornaElencoLayer();
    Tabella* tabellaPunti = colonna.isEmpty() ? nullptr : &punti;
    // By reference, so that the numbers SalvaPunto corrects are the ones the lines use below.
    for (auto& [sorgente, parallelo] : coppie) {
        SalvaPunto(sorgente, layerPunti, tabellaPunti, colonna);
        SalvaPunto(parallelo, layerPunti, tabellaPunti, colonna);
    }
    if (punti.Aperta())
        ChiudiTabella(punti);

    // With SalvaLinee at 0 the empty column stops the storing only; the lines are still drawn.
    if (imp.SalvaLinee == 0)
        colonna.clear();
    Tabella linee;
    if (!colonna.isEmpty() &&
        !ApriTabellaSpiegando(linee, PercorsoLavoro(".vec"),
                              Traduci("Attenzione: impossibile aprire l'archivio delle linee")))
        colonna.clear();
    Tabella* tabellaLinee = colonna.isEmpty() ? nullptr : &linee;
    const int layerCont =
        AggiungiLayer(Traduci("CONT"), GlobaliLavoro.ColoreContorni, 0, StatoCAD.ListaLayer, 0);
    const int layerDisc = AggiungiLayer(Traduci("DISC"), GlobaliLavoro.ColoreDiscontinuita, 0,
                                        StatoCAD.ListaLayer, 0);
    const bool tuttoDisc = imp.SalvaLinee == 2;
    for (size_t k = 0; k < n; ++k) {
        if (chiusa || k + 1 < n) {
            // The last vertex of a closed polyline joins the first: with n = 4 the lines are 0-1,
            // 1-2, 2-3 and 3-0. An open one stops at 2-3.
            const size_t j = k + 1 < n ? k + 1 : 0;
            SalvaLinea(coppie[k].first, coppie[j].first, false, layerCont, layerDisc, tabellaLinee,
                       colonna, tuttoDisc);
            SalvaLinea(coppie[k].second, coppie[j].second, false, layerCont, layerDisc,
                       tabellaLinee, colonna, tuttoDisc);
        }
        // The cross lines at the two ends of an open polyline bound the face and are contours;
        // those between are break lines. With four open vertices, 0 and 3 give "C", 1 and 2 give
        // "D". A closed ring has no end lines, so all are break lines.
        const bool interna = chiusa || tuttoDisc || (k > 0 && k + 1 < n);
        SalvaLinea(coppie[k].first, coppie[k].second, interna, layerCont, layerDisc, tabellaLinee,
                   colonna, tuttoDisc);
    }
    if (linee.Aperta())
        ChiudiTabella(linee);
    AggiornaElencoLayer();
    StatoCAD.DisegnoModificato = true;
    RigeneraDisegno(true);
}
