/*
 * Bulk operations on a survey job's points, with its lines and triangles where they must follow:
 * elevation changes, shift and stretch in plan, selection and deletion by criteria, splitting into
 * new files, calibration, and the sum of another job's points and lines. Selections travel as a
 * vector of flags with one entry per table row, which one function fills and another lists or
 * writes out. The shift and the sum check that the values fit their fields before the first write,
 * so a refused value leaves the tables as they were. The sum of lines finds its end points through
 * the position index that the sum of points keeps up to date, so the points must be summed first.
 */
#include "survey/points/VELOpzioniAvanzatePunti.h"

#include "foundation/DivisioneProtetta.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/VELControlloDati.h"
#include "survey/jobs/VELControlloPunti.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELEditaInputPunti.h"
#include "survey/points/VELEditaInputPuntiAscii.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// The texts a coordinate takes in its field, checked before anything is written: one that
// does not fit stops the whole move with the point and the field named.
struct ScritturaCoordinate {
    // Row and field are positions from 0 in the table the value was computed for. The entry does
    // not name that table, so each table needs a list of its own.
    int Riga, Campo;
    double Valore;
};

// Queues the write instead of making it: the table is const here and only the list grows. The
// field must be present, since its position goes straight into the structure, and on a refusal the
// caller must drop the whole list.
bool CoordinataScrivibile(const Tabella& t, int riga, int campo, double valore, const QString& nome,
                          std::vector<ScritturaCoordinate>& scritture) {
    const DefinizioneCampo& def = t.Struttura()[campo];
    if (!FormattaNumeroXBase(valore, def.Larghezza, def.Decimali)) {
        MostraErrore(TraduciFormato("Attenzione: la coordinata %s di %s non entra nel campo %s! "
                                    "Nessun punto è stato spostato",
                                    {QString::number(valore, 'f', 3), nome, def.Nome}),
                     MB_OK | MB_ICONWARNING);
        return false;
    }
    scritture.push_back({riga, campo, valore});
    return true;
}

// The (East, North) field pairs of a table that move with the points, present ones only.
std::vector<std::array<int, 2>> CoppieCoordinate(const Tabella& t,
                                                 std::initializer_list<const char*> campi) {
    std::vector<std::array<int, 2>> coppie;
    // The names are read two at a time, East then North, so the list must hold an even number of
    // them; an odd one would make the last step read past its end. A pair with one field missing
    // is left out whole, so a coordinate is not moved without its partner.
    for (auto c = campi.begin(); c != campi.end(); c += 2) {
        const int x = t.PosizioneCampo(*c), y = t.PosizioneCampo(*(c + 1));
        if (x >= 0 && y >= 0)
            coppie.push_back({x, y});
    }
    return coppie;
}

// Every (East, North) pair of every row moved; false (nothing written) when one does not fit.
bool MuoviCoppie(Tabella& t, const std::vector<std::array<int, 2>>& coppie, const QString& tipo,
                 const EstensionePiano& attuale, const SpostaStiraPiano& mossa,
                 std::vector<ScritturaCoordinate>& scritture) {
    for (int r = 0; r < t.ContaRecord(); ++r)
        for (const auto& [x, y] : coppie) {
            // Both coordinates are read before the move because it takes them as a pair and
            // changes them in place. The results go only to the list, so the table still holds the
            // old values when a later row is refused.
            double est = t.LeggiReale(r, x), nord = t.LeggiReale(r, y);
            mossa.Applica(attuale, est, nord);
            // Lines and triangles are named in the warning by their row counted from 1: row 0 is
            // told as number 1.
            const QString nome = TraduciFormato("%s %s", {tipo, QString::number(r + 1)});
            if (!CoordinataScrivibile(t, r, x, est, nome, scritture) ||
                !CoordinataScrivibile(t, r, y, nord, nome, scritture))
                return false;
        }
    return true;
}

// To be called only once the lists of all the tables are complete, as this is the step that
// changes the data.
void ScriviCoordinateMosse(Tabella& t, const std::vector<ScritturaCoordinate>& scritture) {
    for (const ScritturaCoordinate& s : scritture)
        t.ScriviReale(s.Riga, s.Campo, s.Valore);
}

// The plan and inclined areas of every triangle from its vertices as they now are.
void RicalcolaAreeTriangoli(Tabella& t) {
    const int area = t.PosizioneCampo("AREA"), inclinata = t.PosizioneCampo("AREA_INCL");
    // The order here is the order of the values below: first index the vertex (A, B, C), second
    // the coordinate (East, North, elevation).
    constexpr const char* Campi[3][3] = {
        {"XA", "YA", "ZA"}, {"XB", "YB", "ZB"}, {"XC", "YC", "ZC"}};
    int pos[3][3];
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c) {
            // Without all nine coordinates no area can be computed, so the function leaves before
            // it touches either area column.
            pos[k][c] = t.PosizioneCampo(Campi[k][c]);
            if (pos[k][c] < 0)
                return;
        }
    for (int r = 0; r < t.ContaRecord(); ++r) {
        double v[3][3];
        for (int k = 0; k < 3; ++k)
            for (int c = 0; c < 3; ++c)
                v[k][c] = t.LeggiReale(r, pos[k][c]);
        // The plan area is the 3D area with the three elevations set to 0; the inclined one uses
        // the real elevations. Each is written only if its column exists.
        if (area >= 0)
            t.ScriviReale(r, area,
                          CalcolaAreaTriangolo3D(v[0][0], v[0][1], 0, v[1][0], v[1][1], 0, v[2][0],
                                                 v[2][1], 0));
        if (inclinata >= 0)
            t.ScriviReale(r, inclinata,
                          CalcolaAreaTriangolo3D(v[0][0], v[0][1], v[0][2], v[1][0], v[1][1],
                                                 v[1][2], v[2][0], v[2][1], v[2][2]));
    }
}

// Brings a description to the form in which descriptions are compared, so that "base " and "BASE"
// count as the same key.
QString DescrizioneChiave(const Tabella& punti, int riga, int campo) {
    return punti.LeggiTesto(riga, campo).trimmed().toUpper();
}

// Whether the description of the row, trimmed and upper case, is the key: a description of
// another length is told without building its text, as most rows of a survey are.
bool DescrizioneUguale(const Tabella& punti, int riga, int campo, const QString& chiave) {
    // The key must come from DescrizioneChiave: only the row's side is put in upper case here, so
    // a key with lower-case letters would match nothing. The view looks at the table's own bytes,
    // and a QString is built only for descriptions that pass the length test.
    std::string_view grezzo = punti.Grezzo(riga, campo);
    while (!grezzo.empty() && grezzo.front() == ' ')
        grezzo.remove_prefix(1);
    while (!grezzo.empty() && grezzo.back() == ' ')
        grezzo.remove_suffix(1);
    return grezzo.size() == size_t(chiave.size()) &&
           DescrizioneChiave(punti, riga, campo) == chiave;
}

} // namespace

// ---- Elevation transforms ---------------------------------------------------------------

double AmplificaModificaQuote::Applica(double v) const {
    // Both ranges are tested on the original value, not on the multiplied one. With factor 2,
    // addend 1 and an addend range from 0 to 10, the value 8 becomes 16 and still gets the addend,
    // because 8 is in the range: the result is 17.
    double w = v;
    if (Fattore && (!FattoreNelIntervallo || IntervalloFattore.Contiene(v)))
        w = v * F;
    if (Addendo && (!AddendoNelIntervallo || IntervalloAddendo.Contiene(v)))
        w += Q;
    return w;
}

// The same rule serves every row, so the row number handed over by the transform is ignored.
bool ApplicaAmplificaModifica(Tabella& punti, const QStringList& colonne,
                              const AmplificaModificaQuote& a) {
    return TrasformaQuoteModelli(punti, colonne, [&](int, double z) { return a.Applica(z); });
}

// Copies one elevation column onto another, can set the source to unknown, and turns the zeros of
// the columns in `zeri` into unknown values. An empty source or destination name turns the copy
// off, and the zeros are still treated. The result is false if one write or more failed.
bool CopiaAzzeraQuote(Tabella& punti, const QString& sorgente, const QString& destinazione,
                      bool azzeraSorgente, const QStringList& zeri) {
    const bool copia = !sorgente.isEmpty() && !destinazione.isEmpty();
    bool scritto = true;
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        if (copia) {
            // The write stands before `&& scritto` so that it is made even after an earlier
            // failure; the other way round, the first failure would skip all later writes. The
            // copy must also come before the source is overwritten with the unknown value.
            scritto = punti.ScriviReale(r, destinazione, punti.LeggiReale(r, sorgente)) && scritto;
            if (azzeraSorgente)
                scritto = punti.ScriviReale(r, sorgente, QuotaSconosciuta) && scritto;
        }
        // This runs after the copy, so a zero just copied into a listed column becomes unknown
        // too.
        for (const QString& colonna : zeri)
            if (punti.LeggiReale(r, colonna) == 0)
                scritto = punti.ScriviReale(r, colonna, QuotaSconosciuta) && scritto;
    }
    return scritto;
}

// ---- Shift and stretch ------------------------------------------------------------------

QString SpostaStiraPiano::ControllaStiramento(const EstensionePiano& attuale) const {
    if (!Stira)
        return QString();
    // Extents below this length count as nil, so that rounding in the coordinates does not pass
    // for a real width.
    constexpr double Nulla = 1e-10;
    // A nil new range is refused only where the points have some extent on that axis: if they all
    // share one East there is nothing to flatten. The absolute value lets through a range with its
    // limits swapped, which mirrors the points: from 0..100 to 100..0 the factor is -1 and a point
    // at 10 goes to 90.
    if (attuale.MaxEst - attuale.MinEst >= Nulla && std::abs(Nuova.MaxEst - Nuova.MinEst) < Nulla)
        return Traduci("ATTENZIONE: L'Est minore e l'Est maggiore dello stiramento coincidono: "
                       "tutti i punti finirebbero sullo stesso Est");
    if (attuale.MaxNord - attuale.MinNord >= Nulla &&
        std::abs(Nuova.MaxNord - Nuova.MinNord) < Nulla)
        return Traduci("ATTENZIONE: Il Nord minore e il Nord maggiore dello stiramento "
                       "coincidono: tutti i punti finirebbero sullo stesso Nord");
    return QString();
}

// The extent must be the one from before the move and the same for each call, or points, lines and
// triangles would no longer fit together.
void SpostaStiraPiano::Applica(const EstensionePiano& attuale, double& est, double& nord) const {
    // The shift comes first and is then stretched with the rest, as the centre below is that of
    // the unshifted extent. With 0..100 stretched to 0..200 and a shift of 10, a point at 50 goes
    // to 60 and then to (60 - 50) * 2 + 100 = 120.
    if (Sposta) {
        est += SpostaEst;
        nord += SpostaNord;
    }
    if (Stira) {
        const double cE = (attuale.MaxEst + attuale.MinEst) / 2;
        const double cN = (attuale.MaxNord + attuale.MinNord) / 2;
        const double sE =
            DividiValori(Nuova.MaxEst - Nuova.MinEst, attuale.MaxEst - attuale.MinEst, 1.0);
        const double sN =
            DividiValori(Nuova.MaxNord - Nuova.MinNord, attuale.MaxNord - attuale.MinNord, 1.0);
        // Distances from the old centre are scaled and set down around the new one, so the old
        // limits land on the new limits. From 0..100 to 200..400 the factor is 2, and a point at
        // 100 goes to (100 - 50) * 2 + 300 = 400.
        est = (est - cE) * sE + (Nuova.MaxEst + Nuova.MinEst) / 2;
        nord = (nord - cN) * sN + (Nuova.MaxNord + Nuova.MinNord) / 2;
    }
}

// Works in two passes: the new coordinates of all the tables are computed and checked first, then
// written. Lines and triangles are optional and may be null. False means that nothing was written,
// either for a coordinate that does not fit or for a missing EST or NORD field.
bool ApplicaSpostaStira(Tabella& punti, Tabella* linee, Tabella* triangoli,
                        const EstensionePiano& attuale, const SpostaStiraPiano& mossa) {
    std::vector<ScritturaCoordinate> diPunti, diLinee, diTriangoli;
    const int est = punti.PosizioneCampo("EST"), nord = punti.PosizioneCampo("NORD");
    if (est < 0 || nord < 0)
        return false;
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        double e = punti.LeggiReale(r, est), n = punti.LeggiReale(r, nord);
        mossa.Applica(attuale, e, n);
        const QString nome = TraduciFormato("del punto %s", {punti.LeggiTesto(r, "NUM").trimmed()});
        if (!CoordinataScrivibile(punti, r, est, e, nome, diPunti) ||
            !CoordinataScrivibile(punti, r, nord, n, nome, diPunti))
            return false;
    }
    if (linee && !MuoviCoppie(*linee, CoppieCoordinate(*linee, {"XA", "YA", "XB", "YB"}),
                              Traduci("della linea"), attuale, mossa, diLinee))
        return false;
    if (triangoli && !MuoviCoppie(*triangoli,
                                  CoppieCoordinate(*triangoli, {"XA", "YA", "XB", "YB", "XC", "YC",
                                                                "XBA", "YBA"}),
                                  Traduci("del triangolo"), attuale, mossa, diTriangoli))
        return false;
    // From here on nothing can be refused: the three lists are complete and each value in them has
    // passed its check.
    ScriviCoordinateMosse(punti, diPunti);
    if (linee)
        ScriviCoordinateMosse(*linee, diLinee);
    if (triangoli) {
        ScriviCoordinateMosse(*triangoli, diTriangoli);
        // The areas are computed from the vertices in the table, so this must follow the writing
        // of the moved coordinates.
        RicalcolaAreeTriangoli(*triangoli);
    }
    return true;
}

// ---- Points chosen by ranges ------------------------------------------------------------

namespace {

// Whether at least one / every column of `confronto` holds a value in the range.
bool QualcheModelloNelIntervallo(const Tabella& punti, int riga, const QStringList& confronto,
                                 const IntervalloPunti& intervallo) {
    // With no columns to compare the answer is false, so such a point counts as outside.
    for (const QString& colonna : confronto)
        if (intervallo.Contiene(punti.LeggiReale(riga, colonna)))
            return true;
    return false;
}

// With no columns to compare the answer is true, the opposite of the function above: an elevation
// criterion without columns then excludes no point.
bool OgniModelloNelIntervallo(const Tabella& punti, int riga, const QStringList& confronto,
                              const IntervalloPunti& intervallo) {
    for (const QString& colonna : confronto)
        if (!intervallo.Contiene(punti.LeggiReale(riga, colonna)))
            return false;
    return true;
}

} // namespace

// A criterion that is switched off lets each point through, so with all three off every point is
// contained. Callers for whom "no criterion" must mean "no point" have to test that themselves, as
// the deletion does.
bool IntervalliPunti::Contiene(const Tabella& punti, int riga, double est, double nord) const {
    return (!Est || IntervalloEst.Contiene(est)) && (!Nord || IntervalloNord.Contiene(nord)) &&
           (!Quota || OgniModelloNelIntervallo(punti, riga, Confronto, IntervalloQuota));
}

// One flag per row, deleted rows included, so that the positions match those of the table;
// ScriviPuntiScelti leaves the deleted rows out when it writes.
std::vector<bool> PuntiNegliIntervalli(const Tabella& punti, const IntervalliPunti& intervalli) {
    std::vector<bool> dentro(size_t(punti.ContaRecord()));
    for (int r = 0; r < punti.ContaRecord(); ++r)
        dentro[size_t(r)] =
            intervalli.Contiene(punti, r, punti.LeggiReale(r, "EST"), punti.LeggiReale(r, "NORD"));
    return dentro;
}

// One model in the range is enough to select a point, unlike IntervalliPunti::Contiene, which
// wants them all. The two lists are complements, so each row belongs to exactly one of them; with
// no columns to compare, all rows go to the remaining ones.
DivisionePunti DividiPuntiPerQuota(const Tabella& punti, const QStringList& confronto,
                                   const IntervalloPunti& intervallo) {
    DivisionePunti divisione;
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        const bool selezionato = QualcheModelloNelIntervallo(punti, r, confronto, intervallo);
        divisione.Selezionati.push_back(selezionato);
        divisione.Rimanenti.push_back(!selezionato);
    }
    return divisione;
}

// ---- Deletion by criteria ---------------------------------------------------------------

bool SelezionaPuntiDaCancellare(const Tabella& punti, const CriteriCancellazionePunti& c,
                                std::vector<bool>& elimina) {
    elimina.assign(size_t(punti.ContaRecord()), false);
    const bool intervalli = c.Est || c.Nord || c.Quota;
    // This exit is needed: with no criterion on, Contiene is true for every point and the loop
    // below would mark them all.
    if (!c.Vicini && !intervalli && !c.Alternati)
        return true;
    // The coordinates are read once, for the near points and for the ranges.
    std::vector<double> est, nord;
    if (!LeggiCoordinatePunti(punti, est, nord))
        return false;
    if (c.Vicini)
        SegnaPuntiEntroTolleranza(punti, est, nord, c.Distanza, elimina);
    // The same holds when only the near points were asked for: going on would mark all the others
    // as well.
    if (!intervalli && !c.Alternati)
        return true;
    int candidati = 0;
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        // Points already marked as near others are not counted as candidates, so they do not
        // disturb the alternation. With six rows and row 1 marked as near, the candidates are rows
        // 0, 2, 3, 4 and 5; the second and fourth, rows 2 and 4, are marked in addition.
        if (elimina[size_t(r)] || punti.Cancellato(r) ||
            !c.Contiene(punti, r, est[size_t(r)], nord[size_t(r)]))
            continue;
        // Alternate points are every second one of those the ranges keep.
        ++candidati;
        if (!c.Alternati || candidati % 2 == 0)
            elimina[size_t(r)] = true;
    }
    return true;
}

// Builds the text that names the marked points, one per line, up to a limit. Dots appear only if
// there are more: 30 marked points give 30 lines, and a 31st gives the dots and ends the walk.
QString ElencoPuntiDaCancellare(const Tabella& punti, const std::vector<bool>& elimina) {
    constexpr int Elencati = 30;
    QString elenco;
    int contati = 0;
    for (int r = 0; r < int(elimina.size()); ++r) {
        if (!elimina[size_t(r)])
            continue;
        if (++contati > Elencati)
            return elenco + "......";
        elenco += Traduci("Punto: ") + punti.LeggiTesto(r, "NUM").trimmed() + "\n";
    }
    return elenco;
}

// ---- Split and copy to new jobs ---------------------------------------------------------

bool ScriviPuntiScelti(const Tabella& punti, const std::vector<bool>& tieni,
                       const QString& percorso, QString& errore) {
    // The rows go to a temporary file first, and the destination is replaced only once that file
    // is complete, so a failed write does not leave half a table under the final name.
    const QString temporaneo = CreaFileTemporaneo(percorso, errore);
    if (temporaneo.isEmpty())
        return false;
    bool scritto;
    {
        // The block ends the writer's life before the file is put in place or removed. Its error
        // text must therefore be fetched inside the block.
        ScritturaTabella nuova;
        scritto = nuova.Crea(temporaneo, punti.Struttura());
        const int campi = int(punti.Struttura().size());
        for (int r = 0; scritto && r < punti.ContaRecord(); ++r) {
            // `tieni` needs an entry for each row of the table. Deleted rows are dropped even when
            // flagged, so the new file holds only live points.
            if (!tieni[size_t(r)] || punti.Cancellato(r))
                continue;
            char* record = nuova.AggiungiRecord();
            scritto = record != nullptr;
            for (int c = 0; scritto && c < campi; ++c) {
                // The new table has the structure of the source, so the bytes of each field fit
                // the same field of the record and are copied without reading and formatting the
                // numbers again.
                const std::string_view valore = punti.Grezzo(r, c);
                std::memcpy(record + nuova.InizioCampo(c), valore.data(), valore.size());
            }
        }
        // The file is concluded only if all records went in; the first failure ends both loops and
        // goes straight to the error.
        scritto = scritto && nuova.Concludi();
        if (!scritto)
            errore = nuova.Errore();
    }
    if (scritto && SostituisciFile(temporaneo, percorso, errore))
        return true;
    QFile::remove(temporaneo);
    return false;
}

// ---- Calibration ------------------------------------------------------------------------

namespace {

// The corrections of CorrezioniCalibrazione from the column's values, read once by the caller.
std::vector<double> CorrezioniDaValori(const Tabella& punti, int descrizione,
                                       const std::vector<double>& valori) {
    // The first description that is not blank names the control point: the rows that carry it
    // again are taken as repeated measures of the same place.
    QString chiave;
    for (int r = 0; r < punti.ContaRecord() && chiave.isEmpty(); ++r)
        chiave = DescrizioneChiave(punti, r, descrizione);
    if (chiave.isEmpty())
        return {};
    std::vector<int> righe;
    std::vector<double> misure;
    double somma = 0;
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        const double v = valori[size_t(r)];
        // Rows with an unknown value in this column are not control points, so each column can
        // have its own set of them.
        if (QuotaNota(v) && DescrizioneUguale(punti, r, descrizione, chiave)) {
            righe.push_back(r);
            misure.push_back(v);
            somma += v;
        }
    }
    const size_t j = righe.size();
    // One measure alone gives no difference to spread, so fewer than two yield no corrections.
    if (j < 2)
        return {};
    // Each control point is corrected to the mean of them all, and the rows between take a share
    // by row number, not by distance on the ground. With 100.0 at row 0 and 100.2 at row 10 the
    // mean is 100.1, the corrections are +0.1 and -0.1, and row 5 gets 0.
    const double media = somma / double(j);
    std::vector<double> correzioni(size_t(punti.ContaRecord()));
    size_t segmento = 0; // between control points segmento and segmento + 1
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        // The segment only moves forward, as the rows do, and stops at the last pair. Rows before
        // the first control point or after the last one therefore extend the line of the nearest
        // segment: in the example above, row 15 gets -0.2.
        while (segmento + 2 < j && r >= righe[segmento + 1])
            ++segmento;
        const double a = righe[segmento], b = righe[segmento + 1];
        const double ca = media - misure[segmento], cb = media - misure[segmento + 1];
        // The divisor cannot be zero, as the control rows were collected in increasing order
        // without repeats.
        correzioni[size_t(r)] = ca + (r - a) * (cb - ca) / (b - a);
    }
    return correzioni;
}

// The values of a numeric column by row; empty when the column or the descriptions are
// missing.
std::vector<double> ValoriCalibrazione(const Tabella& punti, const QString& colonna) {
    const int campo = punti.PosizioneCampo(colonna);
    if (punti.PosizioneCampo("DESCRIZION") < 0 || campo < 0)
        return {};
    std::vector<double> valori(size_t(punti.ContaRecord()));
    for (int r = 0; r < punti.ContaRecord(); ++r)
        valori[size_t(r)] = punti.LeggiReale(r, campo);
    return valori;
}

} // namespace

// One correction per row, to be added to the column's value. It is empty when the column or the
// descriptions are missing, the table has no rows, or there are fewer than two control points.
std::vector<double> CorrezioniCalibrazione(const Tabella& punti, const QString& colonna) {
    const std::vector<double> valori = ValoriCalibrazione(punti, colonna);
    if (valori.empty())
        return {};
    return CorrezioniDaValori(punti, punti.PosizioneCampo("DESCRIZION"), valori);
}

// Calibrates each column on its own. A column that cannot be calibrated is passed over and is not
// a failure; false comes only from a transform that failed, and the columns done before it are not
// undone here.
bool CalibraPunti(Tabella& punti, const QStringList& colonne) {
    for (const QString& colonna : colonne) {
        // The values are read once, for the corrections and for their sums.
        const std::vector<double> valori = ValoriCalibrazione(punti, colonna);
        if (valori.empty())
            continue;
        const std::vector<double> correzioni =
            CorrezioniDaValori(punti, punti.PosizioneCampo("DESCRIZION"), valori);
        if (correzioni.empty())
            continue;
        if (!TrasformaQuoteColonna(punti, colonna, valori, [&](int riga, double z) {
                return z + correzioni[size_t(riga)];
            }))
            return false;
    }
    return true;
}

// ---- Sum of models ----------------------------------------------------------------------

namespace {

// Fields by position: the walk reads and writes every point.
struct PosizioniSomma {
    // A position of -1 marks a missing note field; source and destination are always present once
    // SommaPunti has checked them.
    int Sorgente, NotaSorgente, Destinazione, NotaDestinazione;
};
struct CampiPuntoSomma {
    int Num, Est, Nord, AltroNum, AltraEst, AltraNord;
};

// The rows' values and notes of the other job's point `s` written into the current point `r`.
void ScriviRigheSomma(Tabella& punti, int r, const Tabella& altra, int s,
                      const std::vector<PosizioniSomma>& posizioni) {
    // Only the listed models and their notes change: the point keeps its own number and
    // coordinates. A row with a note field in the destination but none in the source writes an
    // empty note, so the old one does not stay beside the new value.
    for (const PosizioniSomma& p : posizioni) {
        punti.CopiaReale(r, p.Destinazione, altra, s, p.Sorgente);
        if (p.NotaDestinazione >= 0)
            punti.ScriviGrezzo(r, p.NotaDestinazione,
                               p.NotaSorgente < 0 ? std::string_view()
                                                  : altra.Grezzo(s, p.NotaSorgente));
    }
}

// The other job's point `s` appended as a new point: its record built in `record` from
// `vuoto` (blank, unknown in the models the sum does not write) and appended whole. Its row.
// `scritte`: its coordinates' bytes are known to be in the written form, for fields of the
// same definition, and are copied as they are.
int AggiungiPuntoSomma(Tabella& punti, QByteArray& record, const QByteArray& vuoto,
                       const Tabella& altra, int s, bool scritte, const CampiPuntoSomma& campi,
                       const std::vector<PosizioniSomma>& posizioni) {
    // The buffer is reused from point to point, so it is reset first or values of the previous
    // point would remain. It must be as long as `vuoto`, which holds as SommaPunti makes it as a
    // copy.
    std::memcpy(record.data(), vuoto.constData(), size_t(vuoto.size()));
    punti.ScriviGrezzoNelRecord(record, campi.Num, altra.Grezzo(s, campi.AltroNum));
    if (scritte) {
        punti.CopiaCampoNelRecord(record, campi.Est, altra, s, campi.AltraEst);
        punti.CopiaCampoNelRecord(record, campi.Nord, altra, s, campi.AltraNord);
    } else {
        // The numbers as they are: most need no reading and writing again.
        punti.CopiaRealeNelRecord(record, campi.Est, altra, s, campi.AltraEst);
        punti.CopiaRealeNelRecord(record, campi.Nord, altra, s, campi.AltraNord);
    }
    for (const PosizioniSomma& p : posizioni) {
        // An elevation that cannot be copied becomes unknown, so the new point does not keep the
        // blank field of the template.
        if (!punti.CopiaRealeNelRecord(record, p.Destinazione, altra, s, p.Sorgente))
            punti.ScriviRealeNelRecord(record, p.Destinazione, QuotaSconosciuta);
        if (p.NotaDestinazione >= 0)
            punti.ScriviGrezzoNelRecord(record, p.NotaDestinazione,
                                        p.NotaSorgente < 0 ? std::string_view()
                                                           : altra.Grezzo(s, p.NotaSorgente));
    }
    return punti.AggiungiRecord(record);
}

} // namespace

// Merges the other job's points by position: where the index finds a point, the listed models are
// written into it, otherwise a new point is appended. The index must describe `punti` on entry, as
// its answers are used as rows of that table. False from the checks leaves the points untouched;
// false from an interruption comes after some have been written.
bool SommaPunti(Tabella& punti, const Tabella& altra, const std::vector<RigaSomma>& righe,
                IndicePosizioniPunti& indice) {
    const CampiPuntoSomma campi = {punti.PosizioneCampo("NUM"),  punti.PosizioneCampo("EST"),
                                   punti.PosizioneCampo("NORD"), altra.PosizioneCampo("NUM"),
                                   altra.PosizioneCampo("EST"),  altra.PosizioneCampo("NORD")};
    const int altraEst = campi.AltraEst, altraNord = campi.AltraNord, altroNum = campi.AltroNum;
    if (campi.Est < 0 || campi.Nord < 0 || altraEst < 0 || altraNord < 0 || campi.Num < 0 ||
        altroNum < 0)
        return false;
    std::vector<PosizioniSomma> posizioni;
    for (const RigaSomma& riga : righe) {
        // An empty name and a name not in the table both give -1. For a note that is allowed; for
        // the source or destination column it ends the sum.
        const auto posizione = [](const Tabella& t, const QString& campo) {
            return campo.isEmpty() ? -1 : t.PosizioneCampo(campo);
        };
        posizioni.push_back({posizione(altra, riga.Sorgente), posizione(altra, riga.NotaSorgente),
                             posizione(punti, riga.Destinazione),
                             posizione(punti, riga.NotaDestinazione)});
        if (posizioni.back().Sorgente < 0 || posizioni.back().Destinazione < 0)
            return false;
    }
    // Every value must fit its target column before the first point is written; a column
    // defined as its source holds every value the source does.
    for (const PosizioniSomma& p : posizioni) {
        const DefinizioneCampo& campo = punti.Struttura()[p.Destinazione];
        if (campo == altra.Struttura()[p.Sorgente])
            continue;
        for (int s = 0; s < altra.ContaRecord(); ++s)
            if (!altra.Cancellato(s) && !FormattaNumeroXBase(altra.LeggiReale(s, p.Sorgente),
                                                             campo.Larghezza, campo.Decimali)) {
                MostraErrore(TraduciFormato("Attenzione: la quota del punto %s non entra nella "
                                            "colonna %s! Nessun punto è stato sommato",
                                            {altra.LeggiTesto(s, altroNum).trimmed(), campo.Nome}),
                             MB_OK | MB_ICONWARNING);
                return false;
            }
    }
    // A new point is unknown in the models the sum does not write; those it writes get the
    // unknown value only where the source's does not fit. Its record starts as a copy of
    // one made blank and unknown in those models once.
    QByteArray vuoto = punti.RecordVuoto();
    for (const QString& modello : LeggiModelliPunti(&punti, QString())) {
        const int colonna = punti.PosizioneCampo(modello);
        if (std::none_of(posizioni.begin(), posizioni.end(),
                         [&](const PosizioniSomma& p) { return p.Destinazione == colonna; }))
            punti.ScriviRealeNelRecord(vuoto, colonna, QuotaSconosciuta);
    }
    QByteArray record = vuoto;
    // Room for the case in which no point coincides and all are appended.
    punti.Riserva(punti.ContaRecord() + altra.ContaRecord());
    // The other job's keys first, then each position's place in the index fetched from
    // memory a few points before its lookup. A key taken from the digits of coordinates
    // defined as the current job's is also the key of the new point they are copied into.
    constexpr int Anticipo = 16;
    const int righeAltra = altra.ContaRecord();
    const auto definiteCome = [&](int campo, int altro) {
        const DefinizioneCampo &a = punti.Struttura()[campo], &b = altra.Struttura()[altro];
        return a.Tipo == b.Tipo && a.Larghezza == b.Larghezza && a.Decimali == b.Decimali;
    };
    // Both coordinates must be defined alike, since their bytes are copied together and the key is
    // made from the pair.
    const bool coordinateCome =
        definiteCome(campi.Est, altraEst) && definiteCome(campi.Nord, altraNord);
    std::vector<char> dalleCifre;
    const std::vector<IndicePosizioniPunti::Chiave> chiavi =
        IndicePosizioniPunti::ChiaviCercate(altra, altraEst, altraNord, dalleCifre);
    // The loop below fetches the place of point s + 16, so the first 16 have to be fetched here
    // before it starts.
    for (int s = 0; s < std::min(righeAltra, Anticipo); ++s)
        indice.Precarica(chiavi[size_t(s)]);
    const FaseAttesa attesa(Traduci("Copia dei punti"), righeAltra, 1000);
    for (int s = 0; s < righeAltra; ++s) {
        if (s + Anticipo < righeAltra)
            indice.Precarica(chiavi[size_t(s + Anticipo)]);
        const IndicePosizioniPunti::Chiave& chiave = chiavi[size_t(s)];
        const bool scritte = coordinateCome && dalleCifre[size_t(s)];
        attesa.Avanza(s + 1);
        // Esc confirmed: the caller reads the points back as they were.
        if (s % 1000 == 999 && InterruzioneConfermata())
            return false;
        if (altra.Cancellato(s))
            continue;
        if (const int r = indice.Cerca(chiave); r >= 0) {
            ScriviRigheSomma(punti, r, altra, s, posizioni);
            continue;
        }
        const int nuova =
            AggiungiPuntoSomma(punti, record, vuoto, altra, s, scritte, campi, posizioni);
        // The new point enters the index at once, so a later point of the other job with the same
        // key finds it and writes into it instead of adding a second point. The key is handed over
        // only when the coordinates were copied byte for byte; otherwise the index works it out
        // from the row as written.
        if (scritte)
            indice.Aggiorna(nuova, chiave);
        else
            indice.Aggiorna(nuova);
    }
    return true;
}

// Copies the other job's lines of each listed layer or model and ties their ends to the current
// job's points. The index must already include the points added by SommaPunti, or lines that end
// on them would be skipped. If a needed field is missing, the result comes back as it was created
// and no line is added.
EsitoSommaLinee SommaLinee(Tabella& linee, const Tabella& punti, const Tabella& altreLinee,
                           const std::vector<RigaSomma>& righe,
                           const IndicePosizioniPunti& indice) {
    EsitoSommaLinee esito;
    const int num = punti.PosizioneCampo("NUM");
    const int quota = altreLinee.PosizioneCampo("QUOTA");
    constexpr const char* Coordinate[] = {"XA", "YA", "ZA", "XB", "YB", "ZB"};
    int da[6], a[6];
    for (int c = 0; c < 6; ++c) {
        da[c] = altreLinee.PosizioneCampo(Coordinate[c]);
        a[c] = linee.PosizioneCampo(Coordinate[c]);
        if (da[c] < 0 || a[c] < 0)
            return esito;
    }
    const int pa = linee.PosizioneCampo("PA"), pb = linee.PosizioneCampo("PB");
    const int tpl = linee.PosizioneCampo("TPL"), altroTpl = altreLinee.PosizioneCampo("TPL");
    const int destinazione = linee.PosizioneCampo("QUOTA");
    if (num < 0 || quota < 0 || pa < 0 || pb < 0 || tpl < 0 || altroTpl < 0 || destinazione < 0)
        return esito;
    for (const RigaSomma& riga : righe) {
        for (int l = 0; l < altreLinee.ContaRecord(); ++l) {
            // Only the line's own text is trimmed and put in upper case, so `Sorgente` must arrive
            // in that form. If two rows name the same source, its lines are copied once for each
            // destination.
            if (altreLinee.Cancellato(l) ||
                altreLinee.LeggiTesto(l, quota).trimmed().toUpper() != riga.Sorgente)
                continue;
            // The ends are looked up by East and North alone: positions 0 and 1 are XA and YA, 3
            // and 4 are XB and YB. The point numbers of the other job are not used, since the same
            // place can have another number here.
            const int inizio =
                indice.Cerca(IndicePosizioniPunti::ChiaveCercata(altreLinee, l, da[0], da[1]));
            const int fine =
                indice.Cerca(IndicePosizioniPunti::ChiaveCercata(altreLinee, l, da[3], da[4]));
            // A line needs both its points; one that lacks either is reported and not copied, so
            // no line is added with an end tied to nothing.
            if (inizio < 0 || fine < 0) {
                esito.Saltate.append(
                    TraduciFormato("Linea %s - %s dello strato/modello %s: estremo senza punto",
                                   {altreLinee.LeggiTesto(l, "PA").trimmed(),
                                    altreLinee.LeggiTesto(l, "PB").trimmed(), riga.Sorgente}));
                continue;
            }
            const int nuova = linee.Aggiungi();
            // The end names come from the current job's points, while the six coordinates,
            // elevations included, come from the other job's line.
            linee.ScriviGrezzo(nuova, pa, punti.Grezzo(inizio, num));
            linee.ScriviGrezzo(nuova, pb, punti.Grezzo(fine, num));
            for (int c = 0; c < 6; ++c)
                linee.CopiaReale(nuova, a[c], altreLinee, l, da[c]);
            linee.ScriviGrezzo(nuova, tpl, altreLinee.Grezzo(l, altroTpl));
            linee.ScriviTesto(nuova, destinazione, riga.Destinazione);
            ++esito.Copiate;
        }
    }
    return esito;
}
