/*
 * Builds a pitched project surface from one ridge line drawn in the CAD and writes it as a new
 * model. CalcolaFalde runs the dialog, reads the settings and the drawn line, then passes them to
 * CreaFalde. That reads the reference model, fixes the ridge and its helper lines, lowers each
 * point by its distance from the ridge, adds points where ridge and hips cross the triangles, and
 * writes the result. Throughout, tipo 1 means four pitches with a single slope and tipo 0 two
 * pitches with a right and a left slope. Outcomes travel as Falde codes, FaldeCreate being
 * success.
 */
#include "survey/volumes/VELCalcoloFalde.h"

#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELRitornaDaGrafica.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

using Progetto::AggiungiPuntoElenco;
using Progetto::CercaEliminaModelliProgetto;
using Progetto::ContornoVicino;
using Progetto::IndicePiano;
using Progetto::LeggiLineeModello;
using Progetto::LeggiPuntiModello;
using Progetto::LeggiTriangoliModello;
using Progetto::PuntoADestraLinea;
using Progetto::PuntoInTriangoli;
using Progetto::ScriviContornoDiviso;
using Progetto::ScriviLineaProgetto;
using Progetto::ScriviModelloProgetto;
using Progetto::TArrayLinea;
using Progetto::TArrayPunto;
using Progetto::TArrayTriangolo;
using Progetto::TLinea;
using Progetto::TPunto;
using Progetto::TTriangolo;
using Progetto::UsaPuntiDelLavoro;

namespace {

// The part is "Falde" and the pitches' label.
constexpr CampoImpostazioni<ImpostazioniFalde> Incl{"VOLUMI", "%1_Incl", &ImpostazioniFalde::Incl,
                                                    ""};
constexpr CampoImpostazioni<ImpostazioniFalde> CampiInclinazioni[] = {
    {"VOLUMI", "%1_InclDx", &ImpostazioniFalde::InclDx, ""},
    {"VOLUMI", "%1_InclSx", &ImpostazioniFalde::InclSx, ""},
};
constexpr CampoImpostazioni<ImpostazioniFalde> CampiModelli[] = {
    {"VOLUMI", "%1_Quota_Iniziale", &ImpostazioniFalde::QuotaIniziale, ""},
    {"VOLUMI", "%1_Quota_Progetto", &ImpostazioniFalde::QuotaProgetto, ""},
};
// Used for tipo 1, the four-pitch case: its part is Falde4, so the slope is kept under
// Falde4_Incl.
constexpr CampoImpostazioni<ImpostazioniFalde> CampiFalda[] = {Incl, CampiModelli[0],
                                                               CampiModelli[1]};
// Used for tipo 0, the two-pitch case, with keys such as Falde2_InclDx and Falde2_InclSx.
constexpr CampoImpostazioni<ImpostazioniFalde> CampiFalde[] = {
    CampiInclinazioni[0], CampiInclinazioni[1], CampiModelli[0], CampiModelli[1]};
// One pitch keeps one slope, the others two.
constexpr GruppoImpostazioni<ImpostazioniFalde> ImpostazioniFalda{FileImpostazioniRilievo,
                                                                  CampiFalda};
constexpr GruppoImpostazioni<ImpostazioniFalde> ImpostazioniPiuFalde{FileImpostazioniRilievo,
                                                                     CampiFalde};

// Points closer than this are the same point: the tables keep millimetres.
constexpr double StessoPunto = 1e-3;

// The label ends up both in the settings keys and in the description of the written model.
// CercaEliminaFalde looks for the literal texts "2 Falde" and "4 Falde", so a change here has to
// be made there too.
QString Etichetta(int tipo) {
    return tipo == 1 ? QStringLiteral("4") : QStringLiteral("2");
}

// Drops the wait cursor before the message and returns the code it was given, so that a caller can
// refuse in a single return statement.
int RifiutaFalde(const QString& testo, int esito) {
    UI().CursoreAttesa(false);
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
    return esito;
}

double DistanzaPiana(const TPunto& a, const TPunto& b) {
    return std::hypot(b.Est - a.Est, b.Nord - a.Nord);
}

double QuotaSuLinea(const TLinea& l, double est, double nord) {
    return CalcolaQuotaSuSegmento(l.A.Est, l.A.Nord, l.A.Quota, l.B.Est, l.B.Nord, l.B.Quota, est,
                                  nord);
}

TPunto Punto(double est, double nord, double quota) {
    TPunto p;
    p.Est = est;
    p.Nord = nord;
    p.Quota = quota;
    return p;
}

// Elevations start at 0 because only the plan position of a drawn line counts;
// CostruisciLineeFalde takes the real ones from the boundary.
TLinea L(double e1, double n1, double e2, double n2) {
    TLinea l;
    l.A = Punto(e1, n1, 0);
    l.B = Punto(e2, n2, 0);
    return l;
}

// The group is the number before the first underscore of Tag: 0 for the ridge, 1 and 2 for the
// hips at its start, 3 and 4 for those at its end. What MarcaEstremiSulContorno appends does not
// disturb it: "3_C_12_13" is still group 3.
int Gruppo(const TPunto& p) {
    return p.Tag.section('_', 0, 0).toInt();
}

// Beyond the ridge start: on the side of the start's perpendicular away from the ridge.
bool OltreInizio(const TPunto& p, const LineeFalde& l) {
    // Both perpendiculars run in the same direction, so their sides can be compared: the ridge
    // start, seen from the end's perpendicular, shows which side is backwards. This holds
    // whichever way the ridge was drawn.
    return PuntoADestraLinea(p, l.PerpInizio) == PuntoADestraLinea(l.Colmo.A, l.PerpFine);
}

bool OltreFine(const TPunto& p, const LineeFalde& l) {
    return PuntoADestraLinea(p, l.PerpFine) == PuntoADestraLinea(l.Colmo.B, l.PerpInizio);
}

// The slope of the new-point step: per metre, from the settings' cm per 100 m.
double Pendenza(const QString& testo) {
    // A setting of 200 gives 0.02, a fall of 2 cm for each metre.
    return ConvertiTestoReale(testo.trimmed()) / 10000;
}

// Stable, as the adjacent exchanges it stands for: the points of each group by their plan
// distance from the ridge start.
void OrdinaGruppi(TArrayPunto& punti, const TPunto& inizio) {
    // The ridge start also serves for the hips of the far end, since those move away from it as
    // they go outwards. With a 10 m ridge, end hip points 1 and 2 m beyond it lie about 11.05 and
    // 12.17 m from the start.
    std::stable_sort(punti.begin(), punti.end(), [&](const TPunto& a, const TPunto& b) {
        const int ga = Gruppo(a), gb = Gruppo(b);
        if (ga != gb)
            return ga < gb;
        return DistanzaPiana(a, inizio) < DistanzaPiana(b, inizio);
    });
}

// Every point of a group moved onto the line from the group's first point to its last.
void RaddrizzaGruppi(TArrayPunto& punti) {
    // Needs the points of a group next to each other, as OrdinaGruppi leaves them. Only the plan
    // position changes; the elevation stays.
    for (size_t i = 0; i < punti.size();) {
        size_t fine = i;
        while (fine + 1 < punti.size() && Gruppo(punti[fine + 1]) == Gruppo(punti[i]))
            ++fine;
        // Copies, because the loop below rewrites the points of the group, its first and last
        // included.
        const TPunto a = punti[i], b = punti[fine];
        // When first and last coincide there is no direction to project on, and the group is left
        // alone.
        if (DistanzaPiana(a, b) > TolleranzaGeometrica)
            for (size_t k = i; k <= fine; ++k) {
                double x, y;
                if (CalcolaProiezionePuntoRetta(punti[k].Est, punti[k].Nord, a.Est, a.Nord, b.Est,
                                                b.Nord, x, y))
                    punti[k].Est = x, punti[k].Nord = y;
            }
        i = fine + 1;
    }
}

// A point closer than 0.1 to the one before it goes; the first point of a hip group goes
// when it lies on the ridge end it starts from.
void TogliDoppi(TArrayPunto& punti) {
    // Each point is measured against the last one kept, because an erase leaves the index where it
    // is. On a ridge with points at 0, 0.05 and 0.12 the second goes, and the third is then
    // measured from 0 and stays.
    for (size_t i = 1; i < punti.size();) {
        const int g = Gruppo(punti[i]);
        const bool primoDelGruppo = g != Gruppo(punti[i - 1]);
        double distanza = DistanzaPiana(punti[i], punti[i - 1]);
        if (primoDelGruppo && g > 0) {
            size_t fineColmo = 0;
            while (fineColmo + 1 < punti.size() && Gruppo(punti[fineColmo + 1]) == 0)
                ++fineColmo;
            // The preceding entry belongs to another hip or to the ridge, so the first point of a
            // hip is measured from where the hip starts: the first ridge point for groups 1 and 2,
            // the last for 3 and 4.
            distanza = DistanzaPiana(punti[i], punti[g <= 2 ? 0 : fineColmo]);
        }
        if (distanza < 0.1)
            punti.erase(punti.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

// Picks the points where the new lines reach the boundary: both ends of the ridge with two
// pitches, the outermost point of each hip with four. The list must be sorted and final, since the
// outermost point is simply the last of its group.
void MarcaEstremiSulContorno(int tipo, TArrayPunto& punti, const TArrayLinea& linee) {
    std::vector<bool> sulContorno(punti.size(), false);
    if (!punti.empty()) {
        if (tipo == 0)
            sulContorno.front() = true;
        sulContorno.back() = true;
    }
    if (tipo == 1)
        for (size_t i = 0; i + 1 < punti.size(); ++i)
            if (Gruppo(punti[i]) > 0 && punti[i + 1].Tag != punti[i].Tag)
                sulContorno[i] = true;
    // The names of the nearest boundary line's two ends go into the tag. When no line is found the
    // tag stays as it was.
    for (size_t i = 0; i < punti.size(); ++i)
        if (sulContorno[i])
            if (const TLinea* l = ContornoVicino(punti[i], linee))
                punti[i].Tag += "_C_" + l->A.Nome + "_" + l->B.Nome;
}

QString DescrizioneFalde(int tipo) {
    return QString("%1 Falde").arg(Etichetta(tipo));
}

// The reference boundary split at the ridge ends, then the ridge and hips chained as break
// lines. `quote` gives the pitched elevation of a job point by name.
void ScriviLineeFalde(Tabella& t, const TArrayLinea& linee, const TArrayPunto& nuovi,
                      const QHash<QString, double>& quote, const QString& campo) {
    ScriviContornoDiviso(t, linee, nuovi, quote, campo);
    size_t fineColmo = 0;
    while (fineColmo + 1 < nuovi.size() && Gruppo(nuovi[fineColmo + 1]) == 0)
        ++fineColmo;
    // A chain follows the list within a group, but each hip starts again from its ridge end. With
    // groups 0, 0, 1, 1, 3 the lines join entries 0-1, 0-2, 2-3 and 1-4.
    for (size_t i = 1; i < nuovi.size(); ++i) {
        const int g = Gruppo(nuovi[i]);
        const TPunto& da = g != Gruppo(nuovi[i - 1]) ? nuovi[g <= 2 ? 0 : fineColmo] : nuovi[i - 1];
        ScriviLineaProgetto(t, da, nuovi[i], "D", campo);
    }
}

// The new model written whole: its column with the pitched elevations, the new points, its
// lines and its description. The model number, 0 when nothing was written.
int ScriviModelloFalde(int tipo, const TArrayPunto& punti, const TArrayPunto& nuovi,
                       const TArrayLinea& linee, Progetto::TriangoliNuovoModello& triangoli) {
    // The lines are written from the callback, which receives the table, the column and the
    // elevations by name. triangoli is passed on by pointer so that CreaFalde can read its outcome
    // afterwards.
    return ScriviModelloProgetto(
        punti, nuovi, DescrizioneFalde(tipo), Traduci("Progetto a falde"),
        [&](Tabella& t, const QString& campo, const QHash<QString, double>& quote) {
            ScriviLineeFalde(t, linee, nuovi, quote, campo);
        },
        &triangoli);
}

// The ridge: the one visible line of the drawing.
bool LineaColmo(TLinea& colmo) {
    // A second visible line already settles the answer, so the search stops there. colmo then
    // still holds the first line and is meaningful only when the result is true.
    int trovate = 0;
    for (const auto& e : StatoCAD.ListaEntita)
        if (e->Ruolo == 'E' && e->Tipo == 'L' && e->Nascosto == 0) {
            if (++trovate > 1)
                break;
            colmo = L(e->X1, e->Y1, e->X2, e->Y2);
        }
    return trovate == 1;
}

} // namespace

// Both groups are read under the same key whatever the type, while ScriviImpostazioniFalde writes
// only the group that belongs to the type.
ImpostazioniFalde LeggiImpostazioniFalde(int tipo) {
    const QString chiave = "Falde" + Etichetta(tipo);
    ImpostazioniFalde i;
    ImpostazioniFalda.Leggi(i, chiave);
    ImpostazioniPiuFalde.Leggi(i, chiave);
    return i;
}

void ScriviImpostazioniFalde(int tipo, const ImpostazioniFalde& i) {
    (tipo == 1 ? ImpostazioniFalda : ImpostazioniPiuFalde).Scrivi(i, "Falde" + Etichetta(tipo));
}

// Prolongs the drawn line both ways, takes two distinct crossings with the boundary as the chord
// and interpolates their elevations on the boundary lines. With two pitches the chord itself
// becomes the ridge; with four the ridge is the drawn segment, its elevations read off the chord.
// esito is filled only when FaldeCreate is returned, and the perpendiculars only for tipo 1.
int CostruisciLineeFalde(int tipo, const TLinea& disegnata, const TArrayLinea& linee,
                         LineeFalde& esito) {
    TPunto a = disegnata.A, b = disegnata.B;
    const double angolo = CalcolaAngoloDirezione(a.Est, a.Nord, b.Est, b.Nord);
    // A line through a vertex of the boundary meets both lines that share it: one point.
    std::vector<TPunto> incroci;
    int trovati = 0;
    TPunto primo;
    TLinea corda;
    for (const TLinea& s : linee) {
        double x, y;
        if (!CalcolaIntersezioneRettaSegmento(a.Est, a.Nord, angolo, s.A.Est, s.A.Nord, s.B.Est,
                                              s.B.Nord, x, y))
            continue;
        const TPunto p = Punto(x, y, QuotaSuLinea(s, x, y));
        const auto nuovo = [&](const TPunto& q) { return DistanzaPiana(p, q) > StessoPunto; };
        // Every crossing of the drawn segment counts, not only those met before the chord:
        // a four-pitch ridge must not touch the boundary anywhere.
        if (ControllaIntersezioneSegmenti(a.Est, a.Nord, b.Est, b.Nord, s.A.Est, s.A.Nord, s.B.Est,
                                          s.B.Nord) &&
            std::all_of(incroci.begin(), incroci.end(), nuovo))
            incroci.push_back(p);
        if (trovati == 0) {
            primo = p;
            trovati = 1;
        } else if (trovati == 1 && nuovo(primo)) {
            // The chord starts at the crossing nearest the drawn start. With two pitches this
            // gives the ridge its direction, and so decides which pitch is the right one.
            const bool correnteInizio = !(DistanzaPiana(p, a) > DistanzaPiana(primo, a));
            corda.A = correnteInizio ? p : primo;
            corda.B = correnteInizio ? primo : p;
            trovati = 2;
        }
    }
    if (tipo == 0 && incroci.size() < 2)
        return RifiutaFalde(
            Traduci("La linea selezionata non interseca il contorno in almeno 2 punti"),
            FaldeContornoNonTagliato);
    if (tipo == 1 && !incroci.empty())
        return RifiutaFalde(Traduci("La linea selezionata interseca il contorno"),
                            FaldeColmoSulContorno);
    // Reached by a four-pitch ridge whose prolongation does not meet the boundary in two distinct
    // points, which leaves no chord to take elevations from.
    if (trovati < 2)
        return RifiutaFalde(Traduci("La linea di colmo non incontra il contorno del modello da "
                                    "entrambe le parti: il contorno non è chiuso"),
                            FaldeSenzaCorda);
    if (tipo == 0) {
        esito.Colmo = corda;
    } else {
        a.Est -= 0.001;
        b.Est += 0.001;
        a.Quota = QuotaSuLinea(corda, a.Est, a.Nord);
        b.Quota = QuotaSuLinea(corda, b.Est, b.Nord);
        esito.Colmo.A = a;
        esito.Colmo.B = b;
        // The ridge direction turned by 90 degrees, the same for both ends, which OltreInizio and
        // OltreFine rely on. A ridge going 3 east and 4 north gives perpendiculars going 4 west
        // and 3 north.
        const double de = a.Nord - b.Nord, dn = b.Est - a.Est;
        esito.PerpInizio.A = a;
        esito.PerpInizio.B = Punto(a.Est + de, a.Nord + dn, a.Quota);
        esito.PerpFine.A = b;
        esito.PerpFine.B = Punto(b.Est + de, b.Nord + dn, b.Quota);
    }
    // Extended so that every foot of a perpendicular lies within it: the elevations follow
    // the same linear law.
    TPunto& s = corda.A;
    const TPunto& e = corda.B;
    // Runs after the two-pitch ridge has been copied, which must not be lengthened. s refers to
    // corda.A, so the next statement already uses the moved start: a chord from 0 to 10 becomes
    // -10 to 30, and elevations of 2 and 1 at its ends become 3 and -1, still falling 0.1 per
    // metre.
    s = Punto(2 * s.Est - e.Est, 2 * s.Nord - e.Nord, 2 * s.Quota - e.Quota);
    corda.B = Punto(2 * e.Est - s.Est, 2 * e.Nord - s.Nord, 2 * e.Quota - s.Quota);
    esito.Corda = corda;
    return FaldeCreate;
}

double QuotaFalda(int tipo, const TPunto& p, const LineeFalde& l, double pendenzaDx,
                  double pendenzaSx) {
    const TLinea& r = l.Colmo;
    // The left slope counts only with two pitches; the four-pitch case uses pendenzaDx on all
    // sides.
    const double s = tipo == 0 && !PuntoADestraLinea(p, r) ? pendenzaSx : pendenzaDx;
    double quota = QuotaSconosciuta;
    double fx, fy;
    if (CalcolaProiezionePuntoRetta(p.Est, p.Nord, r.A.Est, r.A.Nord, r.B.Est, r.B.Nord, fx, fy))
        quota = QuotaSuLinea(l.Corda, fx, fy) -
                CalcolaDistanzaPuntoRetta(p.Est, p.Nord, r.A.Est, r.A.Nord, r.B.Est, r.B.Nord) * s;
    if (tipo != 1)
        return quota;
    int k = 0;
    if (OltreInizio(p, l))
        k = 1;
    if (OltreFine(p, l))
        k = -1;
    if (k == 0)
        return quota;
    const TPunto& estremo = k == 1 ? r.A : r.B;
    const TLinea& x = k == 1 ? l.PerpInizio : l.PerpFine;
    if (!CalcolaProiezionePuntoRetta(p.Est, p.Nord, x.A.Est, x.A.Nord, x.B.Est, x.B.Nord, fx, fy))
        return quota;
    // How much the ridge climbs per metre towards this end, so that its gradient carries on into
    // the end pitch. For a 10 m ridge from 100.00 to 99.90 and slope 0.02, five metres beyond the
    // start g is 0.01 and the end pitch gives 99.95; five metres beyond the end g is -0.01 and it
    // gives 99.75.
    const double g = (r.A.Quota - r.B.Quota) * k / DistanzaPiana(r.A, r.B);
    const double dx =
        CalcolaDistanzaPuntoRetta(p.Est, p.Nord, x.A.Est, x.A.Nord, x.B.Est, x.B.Nord);
    // With g included, side and end pitch are equal where the distances from ridge and
    // perpendicular are equal. The hips therefore leave the ridge ends at 45 degrees, the
    // direction PuntiNuoviFalde uses.
    return std::min(quota, estremo.Quota - dx * (s - g));
}

// Collects the points the surface needs beyond those of the model: the ridge ends and the
// crossings of ridge and hips with the triangle sides. The result is ordered by group and, within
// a group, outwards from the ridge start. pendenza affects only the hips, as ridge points take the
// ridge's own elevation.
TArrayPunto PuntiNuoviFalde(int tipo, const LineeFalde& l, const IndicePiano& indice,
                            const TArrayLinea& linee, double pendenza, int ultimoNumero) {
    const TLinea& r = l.Colmo;
    const double lunghezza = DistanzaPiana(r.A, r.B);
    const double angolo = CalcolaAngoloDirezione(r.A.Est, r.A.Nord, r.B.Est, r.B.Nord);
    const double salita = (r.A.Quota - r.B.Quota) / lunghezza;
    int numero = ultimoNumero;
    TArrayPunto punti;
    AggiungiPuntoElenco(0, numero, punti, r.A.Est, r.A.Nord, r.A.Quota);
    AggiungiPuntoElenco(0, numero, punti, r.B.Est, r.B.Nord, r.B.Quota);
    for (const TTriangolo& t : indice.Triangoli()) {
        const TPunto* lati[3][2] = {{&t.A, &t.B}, {&t.A, &t.C}, {&t.C, &t.B}};
        // Three sides for each line: i 0 to 2 is the ridge, 3 to 5 and 6 to 8 the hips at its
        // start, 9 to 11 and 12 to 14 those at its end. So i = 10 tries side A-C against the end's
        // +45 degree hip, group 3. Two triangles sharing a side find the same crossing twice,
        // which is why TogliDoppi follows.
        for (int i = 0; i < (tipo == 1 ? 15 : 3); ++i) {
            const TPunto &p1 = *lati[i % 3][0], &p2 = *lati[i % 3][1];
            double x, y;
            if (i < 3) {
                if (CalcolaIntersezioneSegmenti(r.A.Est, r.A.Nord, r.B.Est, r.B.Nord, p1.Est,
                                                p1.Nord, p2.Est, p2.Nord, x, y))
                    AggiungiPuntoElenco(0, numero, punti, x, y, QuotaSuLinea(r, x, y));
                continue;
            }
            const bool inizio = i <= 8;
            const bool piu = (i >= 3 && i <= 5) || (i >= 9 && i <= 11);
            const TPunto& e = inizio ? r.A : r.B;
            const double direzione = angolo + (piu ? 1 : -1) * std::numbers::pi / 4;
            if (!CalcolaIntersezioneRettaSegmento(e.Est, e.Nord, direzione, p1.Est, p1.Nord, p2.Est,
                                                  p2.Nord, x, y))
                continue;
            const TPunto p = Punto(x, y, 0);
            // The line through the ridge end runs both ways; only the half beyond that end is the
            // hip.
            if (inizio ? !OltreInizio(p, l) : !OltreFine(p, l))
                continue;
            const TLinea& perp = inizio ? l.PerpInizio : l.PerpFine;
            const double d =
                CalcolaDistanzaPuntoRetta(x, y, perp.A.Est, perp.A.Nord, perp.B.Est, perp.B.Nord);
            // The end pitch of QuotaFalda with g written out: salita is the climb towards the
            // start, so it counts with the opposite sign at the end.
            const double z =
                inizio ? r.A.Quota - d * (pendenza - salita) : r.B.Quota - d * (pendenza + salita);
            AggiungiPuntoElenco(inizio ? (piu ? 1 : 2) : (piu ? 3 : 4), numero, punti, x, y, z);
        }
    }
    // The order matters: sorting brings each group together for the steps below, points outside
    // the triangles go next, and the boundary marks come last because they depend on which point
    // finally closes each group.
    OrdinaGruppi(punti, punti.front());
    RaddrizzaGruppi(punti);
    std::erase_if(punti, [&](const TPunto& p) { return !PuntoInTriangoli(p, indice); });
    TogliDoppi(punti);
    MarcaEstremiSulContorno(tipo, punti, linee);
    // Numbers stay by position.
    for (size_t i = 0; i < punti.size(); ++i) {
        // Numbered after the removals, so the names run without gaps: with ultimoNumero 120 the
        // first is 121.
        punti[i].Numero = ultimoNumero + 1 + int(i);
        punti[i].Nome = QString::number(punti[i].Numero);
    }
    return punti;
}

// Reads the model named by QuotaProgetto, which gives points, boundary and triangles, while
// QuotaIniziale only goes to the triangulation of the new model. A missing name ends quietly with
// FaldeAnnullate; the other refusals show a message and come before the new model is written.
int CreaFalde(int tipo, const TLinea& colmo, const ImpostazioniFalde& impostazioni) {
    const QString base = impostazioni.QuotaIniziale, rif = impostazioni.QuotaProgetto;
    if (base.isEmpty() || rif.isEmpty())
        return FaldeAnnullate;
    TArrayPunto punti;
    TArrayLinea linee;
    TArrayTriangolo triangoli;
    int ultimoNumero = 0;
    if (!LeggiPuntiModello(punti, ultimoNumero, rif))
        return RifiutaFalde(Traduci("Errore durante l'apertura del lavoro"), FaldeLavoroNonAperto);
    if (!LeggiLineeModello(linee, rif))
        return RifiutaFalde(TraduciFormato("Contorni in %s non presenti", {rif}),
                            FaldeSenzaContorni);
    if (!LeggiTriangoliModello(triangoli, rif))
        return RifiutaFalde(TraduciFormato("Triangoli in %s non presenti", {rif}),
                            FaldeSenzaTriangoli);
    LineeFalde l;
    if (const int esito = CostruisciLineeFalde(tipo, colmo, linee, l); esito != FaldeCreate)
        return esito;
    // With four pitches dx carries the single slope and sx is read but has no effect.
    const double dx = Pendenza(tipo == 1 ? impostazioni.Incl : impostazioni.InclDx);
    const double sx = Pendenza(impostazioni.InclSx);
    Clessidra clessidra;
    {
        FaseAttesa attesa(Traduci("Calcolo nuova quota"), int(punti.size()), 1000);
        for (size_t i = 0; i < punti.size(); ++i) {
            attesa.Avanza(int(i));
            punti[i].Quota = QuotaFalda(tipo, punti[i], l, dx, sx);
        }
    }
    const IndicePiano indice(triangoli);
    TArrayPunto nuovi = PuntiNuoviFalde(tipo, l, indice, linee, dx, ultimoNumero);
    UsaPuntiDelLavoro(punti, nuovi, ultimoNumero);
    Progetto::TriangoliNuovoModello triangolazione{base};
    if (ScriviModelloFalde(tipo, punti, nuovi, linee, triangolazione) <= 0)
        return FaldeNonScritte;
    // Both codes mean the model has been written; FaldeNonCompensate only adds that Compensato was
    // not set while writing it.
    return triangolazione.Compensato ? FaldeCreate : FaldeNonCompensate;
}

bool CercaEliminaFalde(bool elimina) {
    return CercaEliminaModelliProgetto("Falde", 2, {"2 Falde", "4 Falde"}, elimina);
}

// Labels the drawing so that the user can tell the ends and sides of the ridge apart. It draws
// nothing unless there is exactly one visible line with visible points on both sides of it, a
// condition that holds for four pitches too, although only A and B are written then.
void DisegnaTestiFalde(int tipo) {
    TLinea linea;
    int visibili = 0;
    for (const auto& e : StatoCAD.ListaEntita)
        if (e->Ruolo == 'E' && e->Tipo == 'L' && e->Nascosto == 0 && ++visibili == 1)
            linea = L(e->X1, e->Y1, e->X2, e->Y2);
    if (visibili != 1)
        return;
    TPunto destra, sinistra;
    int aDestra = 0, aSinistra = 0;
    for (const auto& e : StatoCAD.ListaEntita) {
        if (e->Ruolo != 'E' || e->Tipo != 'P' || e->Nascosto != 0)
            continue;
        const TPunto p = Punto(e->X1, e->Y1, 0);
        // destra and sinistra hold sums of coordinates until they are divided by their counts
        // below. Right-hand points at (10, 20) and (20, 40) have their centre at (15, 30), and DX
        // is written 5 lower, at (15, 25).
        TPunto& somma = PuntoADestraLinea(p, linea) ? (++aDestra, destra) : (++aSinistra, sinistra);
        somma.Est += p.Est;
        somma.Nord += p.Nord;
    }
    // Also keeps the divisions below from running on a count of zero.
    if (aDestra == 0 || aSinistra == 0)
        return;
    const auto testo = [](const char* t, double est, double nord) {
        AggiungiTesto(t, 0, {est, nord, 0}, {est, nord + 10, 0}, 0, 0,
                      {.Colore = 0, .Stato = CodiceFaldePendenza});
    };
    testo("A", linea.A.Est, linea.A.Nord);
    testo("B", linea.B.Est, linea.B.Nord);
    if (tipo == 0) {
        testo("DX", destra.Est / aDestra, destra.Nord / aDestra - 5);
        testo("SX", sinistra.Est / aSinistra, sinistra.Nord / aSinistra - 5);
    }
    RigeneraDisegno(true);
}

// Finds the labels by the code DisegnaTestiFalde gave them, so both functions must keep using the
// same one.
void EliminaTestiFalde() {
    EliminaEntitaCodice(CodiceFaldePendenza);
    RigeneraDisegno(true);
}

// The dialog only answers yes or no, so the choices are read back from the settings once it has
// been accepted. A cancelled dialog and a missing model name both return FaldeAnnullate without a
// message.
int CalcolaFalde(int tipo) {
    if (!ServiziRilievo.DialogoFalde(tipo))
        return FaldeAnnullate;
    const ImpostazioniFalde impostazioni = LeggiImpostazioniFalde(tipo);
    if (impostazioni.QuotaIniziale.isEmpty() || impostazioni.QuotaProgetto.isEmpty())
        return FaldeAnnullate;
    TLinea colmo;
    if (!LineaColmo(colmo))
        return RifiutaFalde(Traduci("E' necessario disegnare una sola linea per poter proseguire"),
                            FaldeLineaNonUnica);
    return CreaFalde(tipo, colmo, impostazioni);
}

// Ties each return command to its type, 0 for two pitches and 1 for four; the outcome code is
// dropped here.
void RegistraRitornoFalde() {
    RegistraComandoRitorno(RitornoFalde2, [] { CalcolaFalde(0); });
    RegistraComandoRitorno(RitornoFalde4, [] { CalcolaFalde(1); });
}
