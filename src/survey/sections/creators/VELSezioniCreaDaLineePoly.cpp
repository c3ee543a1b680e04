/*
 * Cuts section lines across contour entities and stores a new section for each line. Polylines
 * from the drawing or a DXF file are split by layer into section lines and entities, and the
 * cutter collects the crossings together with the ends and bends of the lines. The points of each
 * line then become the rows of a section, where the elevations still unknown in the first model
 * are filled from their known neighbours. Reading and checking come before the register is opened,
 * and all cutting is done before the first section is written.
 */
#include "survey/sections/creators/VELSezioniCreaDaLineePoly.h"

#include "foundation/CADFunzioni.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELLineeSezioni.h"
#include "survey/base/VELRitornaDaGrafica.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/sections/creators/VELSezioniCreaDaTriangoliConLinee.h"
#include "survey/sections/store/VELSezioniNuove.h"

#include <cmath>

namespace {

constexpr CampoImpostazioni<OrigineSezioni> CampiSezioniDaLineePoly[] = {
    {"SEZIONI_LINEEPOLY", "TipoPoly", &OrigineSezioni::Origine, 0},
    {"SEZIONI_LINEEPOLY", "AggiungiSez", &OrigineSezioni::Aggiungi, 0},
};
constexpr double Tolleranza = 1e-7;

// The unknown elevation is an ordinary number used as a mark, so a value within the tolerance of
// it counts as unknown.
bool Nota(double z) {
    return std::abs(z - QuotaSconosciuta) >= Tolleranza;
}

// The column of the first model of the open section filled in row order.
bool CompletaPrimoModello(Tabella& sezione, const QString& campo) {
    const int quota = sezione.PosizioneCampo(campo);
    // Without the column there is nothing to fill, which counts as success and not as a failed
    // write.
    if (quota < 0)
        return true;
    std::vector<double> est, nord, quote;
    for (int r = 0; r < sezione.ContaRecord(); ++r) {
        est.push_back(sezione.LeggiReale(r, "EST"));
        nord.push_back(sezione.LeggiReale(r, "NORD"));
        quote.push_back(sezione.LeggiReale(r, quota));
    }
    // The copy lets only changed rows be written. Exact comparison is enough because the filling
    // never touches a known elevation.
    const std::vector<double> prima = quote;
    CompletaQuoteSezione(est, nord, quote);
    for (int r = 0; r < sezione.ContaRecord(); ++r)
        if (quote[size_t(r)] != prima[size_t(r)] &&
            !sezione.ScriviReale(r, quota, quote[size_t(r)]))
            return false;
    return true;
}

} // namespace

const GruppoImpostazioni<OrigineSezioni> ImpostazioniSezioniDaLineePoly{FileImpostazioniRilievo,
                                                                        CampiSezioniDaLineePoly};

ScelteSezioniDaLineePoly LeggiScelteSezioniDaLineePoly() {
    const OrigineSezioni origine = ImpostazioniSezioniDaLineePoly.Leggi();
    ScelteSezioniDaLineePoly s;
    // Only the value 1 selects the drawing; any other stored value means the DXF file.
    s.DaDisegno = origine.Origine == 1;
    s.Aggiungi = origine.Aggiungi == 1;
    // Text that is not a number becomes 0 here; the value is checked later, before any reading
    // starts.
    s.MaxDistPunti = ZovIni::MaxDistPunti.Valore().toDouble();
    return s;
}

int CreaSezioniDaLineeSuEntita() {
    ScelteSezioniDaLineePoly scelte = LeggiScelteSezioniDaLineePoly();
    const int esito = ServiziRilievo.DialogoSezioniDaLineePoly(scelte);
    // Only 0 goes on to the work; cancelled and waiting are passed back unchanged.
    return esito == 0 ? EseguiSezioniDaLineeSuEntita(scelte) : esito;
}

std::vector<ISez> TagliaEntitaConLinee(const std::vector<LineaSezione>& linee,
                                       const std::vector<EntitaDaTagliare>& entita, int modelli,
                                       double tolleranza) {
    struct Tratto {
        size_t Entita, Vertice;
    };
    // `tratti` and `riquadri` grow together, so one index names both a segment's box and its place
    // in the entity. An entity of n vertices gives n - 1 segments, and one with fewer than two
    // gives none.
    std::vector<Tratto> tratti;
    std::vector<RiquadroTaglio> riquadri;
    for (size_t e = 0; e < entita.size(); ++e)
        for (size_t v = 0; v + 1 < entita[e].X.size(); ++v) {
            tratti.push_back({e, v});
            riquadri.push_back(RiquadroDi(
                {{entita[e].X[v], entita[e].Y[v]}, {entita[e].X[v + 1], entita[e].Y[v + 1]}}));
        }
    PuntiSezione punti(modelli, tolleranza);
    // The negated comparison is true for a tolerance of zero or below, and for one that is not a
    // number. In the callback t is the entity segment, k the section line and s the segment of
    // that line.
    PercorriCoppieTaglio(riquadri, linee, !(tolleranza > 0), [&](int t, int k, int s) {
        const EntitaDaTagliare& en = entita[tratti[size_t(t)].Entita];
        const size_t v = tratti[size_t(t)].Vertice;
        const VerticeLinea& p = linee[size_t(k)].Vertici[size_t(s)];
        const VerticeLinea& q = linee[size_t(k)].Vertici[size_t(s) + 1];
        double xp = 0, yp = 0, xq = 0, yq = 0;
        // Only the first point, xp and yp, is used. Its elevation comes from the entity segment: a
        // quarter of the way from 10 to 20 it is 12.5. Lines are numbered from 1, hence k + 1, and
        // the caller asks for them by the same number.
        if (CalcolaIncrocioSegmentiDTM(xp, yp, xq, en.X[v], en.Y[v], en.X[v + 1], en.Y[v + 1], p.X,
                                       p.Y, q.X, q.Y, yq) >= 1)
            punti.Aggiungi(k + 1, 0, PuntoIncrocio, xp, yp,
                           CalcolaQuotaSuSegmento(en.X[v], en.Y[v], en.Z[v], en.X[v + 1],
                                                  en.Y[v + 1], en.Z[v + 1], xp, yp));
        // Both ends are added for each pair visited, whether it crosses or not, so the same bend
        // arrives repeatedly and relies on the merging of points. Their unknown elevation is
        // filled later, in the finished section.
        punti.Aggiungi(k + 1, 0, PuntoVertice, p.X, p.Y, QuotaSconosciuta);
        punti.Aggiungi(k + 1, 0, PuntoVertice, q.X, q.Y, QuotaSconosciuta);
    });
    return punti.Prendi();
}

void CompletaQuoteSezione(const std::vector<double>& est, const std::vector<double>& nord,
                          std::vector<double>& quote) {
    const int righe = int(quote.size());
    // Reads `quote` at the moment of the call, so elevations filled earlier in the loop are used
    // as end points too.
    const auto quota = [&](int a, int b, int x) {
        return CalcolaQuotaSuSegmento(est[size_t(a)], nord[size_t(a)], quote[size_t(a)],
                                      est[size_t(b)], nord[size_t(b)], quote[size_t(b)],
                                      est[size_t(x)], nord[size_t(x)]);
    };
    // The nearest known rows from `da` going by `passo`, the first two.
    const auto note = [&](int da, int passo, int& uno, int& due) {
        // -1 stands for not found. A start outside the rows, as before the first or after the
        // last, ends the search at once.
        uno = due = -1;
        for (int r = da; r >= 0 && r < righe; r += passo)
            if (Nota(quote[size_t(r)])) {
                if (uno < 0) {
                    uno = r;
                } else {
                    due = r;
                    return;
                }
            }
    };
    // Works in place from the first row on. With points 10 apart and elevations unknown, 10, 20,
    // unknown, row 0 continues the slope of rows 2 and 1 to 0, and row 3 that of rows 1 and 2 to
    // 30.
    for (int x = 0; x < righe; ++x) {
        if (Nota(quote[size_t(x)]))
            continue;
        int p1 = 0, p2 = 0, n1 = 0, n2 = 0;
        note(x - 1, -1, p1, p2);
        note(x + 1, 1, n1, n2);
        // Known rows on both sides come first, then two before, then two after. With a single
        // known row in the whole section none of the cases applies and the others stay unknown.
        if (p1 >= 0 && n1 >= 0)
            quote[size_t(x)] = quota(p1, n1, x);
        else if (p2 >= 0)
            quote[size_t(x)] = quota(p2, p1, x);
        else if (n2 >= 0)
            quote[size_t(x)] = quota(n2, n1, x);
    }
}

int EseguiSezioniDaLineeSuEntita(const ScelteSezioniDaLineePoly& scelte) {
    // A rejected distance shows its own message and returns 1, the same code as a cancelled
    // dialog.
    if (const QString errore = ControllaMaxDistPunti(scelte.MaxDistPunti); !errore.isEmpty()) {
        MostraMessaggio(errore, MB_OK | MB_ICONWARNING);
        return 1;
    }
    const auto layer = [](const QString& nome) {
        const QString l = nome.trimmed().toUpper();
        return l == "SEZIONI0" || l == "CURVEZ";
    };
    const LayerArrotondati curve = LayerDiNome("CURVEZ");
    std::vector<PolilineaLetta> lette;
    if (scelte.DaDisegno) {
        SceltaDisegno scelta;
        // Both flags are off so that the whole drawing is read, whatever the user has selected.
        scelta.SoloSelezionate = false;
        scelta.VerticiSelezionati = false;
        lette = PolilineeDisegno(scelta, layer, curve);
    } else {
        QString errore;
        if (!LeggiPolilineeDxf(scelte.NomeDxf, "LO", layer, lette, errore, curve)) {
            MostraMessaggio(MessaggioErroreDxf(errore), MB_OK | MB_ICONWARNING);
            return 3;
        }
    }
    std::vector<PolilineaLetta> sezioni;
    std::vector<EntitaDaTagliare> entita;
    // Not const, because section polylines are moved out of `lette`. Whatever is not on SEZIONI0
    // becomes an entity to cut, since the layer filter lets through only the two names.
    for (PolilineaLetta& p : lette) {
        if (p.Layer == "SEZIONI0") {
            sezioni.push_back(std::move(p));
            continue;
        }
        EntitaDaTagliare e;
        for (const PuntoXYZ& v : p.Vertici) {
            e.X.push_back(v.X);
            e.Y.push_back(v.Y);
            e.Z.push_back(v.Z);
        }
        entita.push_back(std::move(e));
    }
    const std::vector<LineaSezione> linee = LineeDaPolilinee(sezioni, "A1", 0);
    if (linee.empty()) {
        MostraMessaggio(Traduci("Attenzione: impossibile trovare le linee di sezione"),
                        MB_OK | MB_ICONWARNING);
        return 4;
    }
    if (entita.empty()) {
        MostraMessaggio(Traduci("Attenzione: impossibile trovare le entità da sezionare"),
                        MB_OK | MB_ICONWARNING);
        return 5;
    }
    const QString& lavoro = GlobaliLavoro.NomeLavoro;
    const QStringList modelli = LeggiModelliPunti(nullptr, lavoro);
    ScritturaSezioniNuove scrittura;
    if (!scrittura.Apri(lavoro, modelli))
        return 6;
    // Existing sections are removed only now, when both section lines and entities have been
    // found, so the earlier error returns leave them in place.
    if (!scelte.Aggiungi && !scrittura.TogliSezioniEsistenti())
        return 6;
    FaseAttesa attesa(Traduci("Elaborazione in corso..."), int(entita.size()), 1);
    const std::vector<ISez> punti =
        TagliaEntitaConLinee(linee, entita, int(modelli.size()), scelte.MaxDistPunti);
    attesa.Fase(Traduci("Creazione sezioni..."), int(linee.size()));
    const QString primo = modelli.value(0);
    // Once the names are used up the remaining lines give no section, but the loop ends normally
    // and `Concludi` still runs for those already added.
    for (size_t k = 0; k < linee.size() && !scrittura.NomiFiniti(); ++k) {
        attesa.Avanza(int(k));
        std::vector<RigaSezioneNuova> righe;
        for (const ISez* p : PuntiDellaLinea(punti, int(k) + 1, true))
            righe.push_back({QString(), p->Est, p->Nord, p->Quote});
        const LineaSezione& linea = linee[k];
        // The second function fills the elevations the cutter left unknown at ends and bends; it
        // works on `primo` alone, so other models are not completed.
        scrittura.Aggiungi(
            righe, "A1", 0, 2, [&linea](Tabella& s) { return ProgressiveSuLinea(s, linea); },
            [&primo](Tabella& s) { return CompletaPrimoModello(s, primo); });
    }
    return scrittura.Concludi() ? 0 : 6;
}

void RegistraRitornoSezioniDaLineePoly() {
    // Coming back runs the command from its start, with the stored choices read again and the
    // dialog shown again; the result code is dropped.
    RegistraComandoRitorno(RitornoSezioniDaLineePoly, [] { CreaSezioniDaLineeSuEntita(); });
}
