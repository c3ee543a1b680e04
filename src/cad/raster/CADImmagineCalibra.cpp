/*
 * Turns the typed rows of a calibration grid into numbers, fits a plane similarity to them by
 * weighted least squares, and formats the result as a rotation and as report lines. The fit passes
 * over the rows twice, for the barycentres and then for the sums about them. Nothing is kept
 * between calls; a refusal comes back as the result's Esito or as the index of the bad row.
 */
#include "cad/raster/CADImmagineCalibra.h"

#include "foundation/CADRisposteTipo.h"
#include "foundation/stringhe.h"
#include "platform/Traduzione.h"

#include <cmath>
#include <numbers>

namespace {

// Below this the origins have no spread to fit a turn and a scale on.
constexpr double DispersioneMinima = 1e-10;

// Unweighted, the stored weight is ignored even when it is 0, as LeggiRigheCalibrazioneRaster
// leaves it then. Reading and fitting must therefore use the same weighting choice.
double PesoRiga(const RigaCalibrazione& r, const OpzioniCalibrazione& o) {
    return o.Ponderata ? r.Peso : 1.0;
}

// The count and both sums share this test, so they work on the same rows.
bool RigaUtile(const RigaCalibrazione& r, const OpzioniCalibrazione& o) {
    return r.ConDestinazione && PesoRiga(r, o) != 0;
}

} // namespace

int RigheUtiliCalibrazione(const std::vector<RigaCalibrazione>& righe,
                           const OpzioniCalibrazione& opzioni) {
    int utili = 0;
    for (const RigaCalibrazione& r : righe)
        utili += RigaUtile(r, opzioni) ? 1 : 0;
    return utili;
}

RisultatoCalibrazione CalcolaRototraslazione(const std::vector<RigaCalibrazione>& righe,
                                             const OpzioniCalibrazione& opzioni) {
    RisultatoCalibrazione ris;
    // Two points give four equations for the four unknowns, the least that fixes a similarity.
    if (RigheUtiliCalibrazione(righe, opzioni) < 2)
        return ris;
    // Set ahead so that each early return below reports it; only the end replaces it.
    ris.Esito = EsitoCalibrazione::Indeterminata;
    double w = 0, no = 0, eo = 0, nd = 0, ed = 0;
    for (const RigaCalibrazione& r : righe) {
        if (!RigaUtile(r, opzioni))
            continue;
        const double p = PesoRiga(r, opzioni);
        w += p;
        no += p * r.NordOrigine;
        eo += p * r.EstOrigine;
        nd += p * r.NordDestinazione;
        ed += p * r.EstDestinazione;
    }
    // Guards the division below: weights of opposite sign, such as 1 and -1, would sum to 0.
    if (std::abs(w) < DispersioneMinima)
        return ris;
    no /= w, eo /= w, nd /= w, ed /= w;
    double d = 0, sa = 0, sb = 0;
    for (const RigaCalibrazione& r : righe) {
        if (!RigaUtile(r, opzioni))
            continue;
        const double p = PesoRiga(r, opzioni);
        const double dno = r.NordOrigine - no, deo = r.EstOrigine - eo;
        const double dnd = r.NordDestinazione - nd, ded = r.EstDestinazione - ed;
        d += p * (dno * dno + deo * deo);
        // With origins (N, E) (0, 0) and (0, 10) going to (0, 0) and (20, 0), the differences from
        // the barycentres give d = 50, sa = 0 and sb = 100, so a = 0 and b = 2: scale 2 and a
        // quarter turn.
        sa += p * (dnd * dno + ded * deo);
        sb += p * (dnd * deo - ded * dno);
    }
    if (d < DispersioneMinima)
        return ris;
    const double a = sa / d, b = sb / d;
    // Happens when all destinations fall on one point; the scale would be 0 and the rigid case
    // would divide by it.
    if (a == 0 && b == 0)
        return ris;
    ris.ScalaPotenziale = std::hypot(a, b);
    // Dividing by the scale found keeps the turn and brings the applied scale to 1; in the example
    // above beta goes from 2 to 1.
    const double divisore = opzioni.Conforme ? 1.0 : ris.ScalaPotenziale;
    ris.Alfa = a / divisore;
    ris.Beta = b / divisore;
    ris.ScalaApplicata = std::hypot(ris.Alfa, ris.Beta);
    // Computed from the applied coefficients, after any rescaling, so that the origins' barycentre
    // lands on the destinations': in the example TN is 10 - 2 * 5 = 0 with free scale and 10 - 1 *
    // 5 = 5 when rigid.
    ris.TN = nd - ris.Alfa * no - ris.Beta * eo;
    ris.TE = ed - ris.Alfa * eo + ris.Beta * no;
    const Rototraslazione rt{ris.Alfa, ris.Beta, ris.TE, ris.TN};
    ris.RotazioneGon = rt.Angolo() * 200 / std::numbers::pi;
    if (ris.RotazioneGon >= 400)
        ris.RotazioneGon -= 400;
    ris.Esito = EsitoCalibrazione::Calcolata;
    return ris;
}

void RototraslaPunto(double& e, double& n, double alfa, double beta, double tE, double tN) {
    Rototraslazione{alfa, beta, tE, tN}.Trasforma(e, n);
}

int LeggiRigheCalibrazioneRaster(const std::vector<TestiRigaRaster>& testi, bool ponderata,
                                 std::vector<RigaCalibrazione>& righe) {
    righe.clear();
    for (size_t i = 0; i < testi.size(); ++i) {
        const TestiRigaRaster& t = testi[i];
        RigaCalibrazione r;
        // A row lacking a real coordinate is still added, with its other texts unchecked, so that
        // fit rows and grid rows keep the same index.
        r.ConDestinazione = !t.NordReale.trimmed().isEmpty() && !t.EstReale.trimmed().isEmpty();
        if (r.ConDestinazione) {
            const QString coordinate[] = {t.NordImmagine, t.EstImmagine, t.NordReale, t.EstReale};
            double* valori[] = {&r.NordOrigine, &r.EstOrigine, &r.NordDestinazione,
                                &r.EstDestinazione};
            for (int k = 0; k < 4; ++k) {
                // On a failure `righe` holds just the rows before the bad one, so the caller must
                // look at the returned index first.
                if (!ControllaReale(coordinate[k].trimmed()))
                    return static_cast<int>(i);
                *valori[k] = ConvertiTestoReale(coordinate[k].trimmed());
            }
            const QString peso = t.Peso.trimmed();
            // In a weighted fit an empty weight stays 0 and leaves the row out.
            r.Peso = 0;
            if (ponderata && !peso.isEmpty()) {
                if (!ControllaIntero(peso) || ConvertiTestoIntero(peso) < 0)
                    return static_cast<int>(i);
                r.Peso = ConvertiTestoIntero(peso);
            }
        }
        righe.push_back(r);
    }
    return -1;
}

double RotazioneImmagineCalibrata(const RisultatoCalibrazione& r) {
    // The picture's North axis (0, 1) goes to (-beta, alfa): a quarter turn past (alfa, beta).
    double fi = std::atan2(r.Beta, r.Alfa);
    if (fi < 0)
        fi += 2 * std::numbers::pi;
    // Three quarters back equals one quarter forward. With alfa 1 and beta 0 the result is -3π/2,
    // the same direction as π/2, straight up; results lie in [-3π/2, π/2).
    return fi - 3 * std::numbers::pi / 2;
}

QStringList IntestazioneRapportoCalibrazione(std::span<const ColonnaRapportoCalibrazione> colonne,
                                             const QString& titolo) {
    // Five columns give "§S§5".
    QStringList rapporto{QStringLiteral("§S§") + QString::number(colonne.size())};
    for (const auto& c : colonne)
        rapporto << QString::fromUtf8(c.Prefisso) + Traduci(c.Titolo) +
                        QString::fromUtf8(c.Suffisso);
    rapporto << QStringLiteral(" ") << titolo << QStringLiteral(" ");
    return rapporto;
}

QStringList RapportoRototraslazione(std::span<const ColonnaRapportoCalibrazione> colonne,
                                    const QString& titolo, const QStringList& risultati,
                                    const QString& siglaRotazione,
                                    const std::vector<QStringList>& righe) {
    QStringList rapporto = IntestazioneRapportoCalibrazione(colonne, titolo);
    rapporto << QStringLiteral(" ");
    // value() gives an empty text past the end of the list, so an empty `risultati` prints the
    // captions alone.
    const auto valore = [&](int i) { return risultati.value(i); };
    rapporto << TraduciFormato("Variazione potenziale di scala 1: %s", {valore(0)})
             << TraduciFormato("Variazione di scala applicata 1: %s:", {valore(1)})
             << TraduciFormato("Rotazione degli assi: %s",
                               {valore(2).isEmpty() ? QString() : valore(2) + siglaRotazione})
             << TraduciFormato("Coordinata Nord di origine: %s", {valore(3)})
             << TraduciFormato("Coordinata Est di origine: %s", {valore(4)}) << QStringLiteral(" ");
    for (const QStringList& riga : righe)
        rapporto << QStringLiteral("§") + riga.join(QStringLiteral("§"));
    return rapporto;
}
