/*
 * Computes cut and fill between two models along the sections of a job's group register, in one of
 * two modes. Mode 1 completes each section in a working copy, pairs it with the one before,
 * matches their points by share of length and turns strip areas into volumes. Mode 2 completes
 * each section in place and copies its table of trapezoids. Both fill a temporary work table,
 * which is thrown away when the computation fails. In mode 1 the register rows change after the
 * last pair has succeeded and are saved once the work table is closed.
 */
#include "survey/sections/computations/VELGruppoSezCalcAreaVolume.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/sections/computations/VELSezioniArea.h"
#include "survey/sections/computations/VELSezioniCalcola.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString SezioneImpostazioni = QStringLiteral("GRUPPOSEZ_CALCOLA");
// ScaleTestiGruppoSez and DenominatoreScalaGruppoSez share the index into this list: index 4 is
// both the text 1 : 500 and the value 500. Inserting a value shifts the meaning of the indices
// after it.
constexpr int DenominatoriScala[] = {50,   100,  200,  250,  500,  1000, 1440,
                                     1500, 2000, 2500, 2880, 4000, 5000, 10000};

bool Nota(double quota) {
    return QuotaConosciuta(quota);
}
bool EntrambeNote(const PuntoProfiloGruppo& p) {
    return Nota(p.Quota1) && Nota(p.Quota2);
}
double DistanzaPiana(const PuntoProfiloGruppo& p, const PuntoProfiloGruppo& q) {
    return std::hypot(q.Est - p.Est, q.Nord - p.Nord);
}

// The ends where either model is unknown belong to neither area nor volume.
void TagliaEstremi(ProfiloGruppo& p) {
    // If no row has both models known, this erase empties the profile and the second one finds
    // nothing to do.
    const auto primo = std::find_if(p.begin(), p.end(), EntrambeNote);
    p.erase(p.begin(), primo);
    // base() of the reverse iterator points just past the last row with both models known, so that
    // row is kept. Unknown rows in the middle stay and are dealt with by TogliSpaiati.
    const auto ultimo = std::find_if(p.rbegin(), p.rend(), EntrambeNote);
    p.erase(ultimo.base(), p.end());
}

// DPROG from 0 as the running plan distance, in row order.
void Rimisura(ProfiloGruppo& p) {
    // Trimming may have removed the old start, so the distance is counted again from the row that
    // is now first. Plan steps of 3 and 4 give 0, 3 and 7, and the last value is the usable length
    // of the section.
    double progressiva = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        if (i > 0)
            progressiva += DistanzaPiana(p[i - 1], p[i]);
        p[i].Dprog = progressiva;
    }
}

// Some row of the profile, sorted by DPROG, within the tolerance of `t`.
bool HaProgressiva(const ProfiloGruppo& p, size_t righe, double t) {
    // Only the first `righe` rows are searched, because rows appended behind them are not yet
    // sorted in and a binary search needs order.
    const auto fine = p.begin() + qsizetype(righe);
    // Comparing with <= finds the first row strictly beyond t minus the tolerance. If that row is
    // not near t, no later one can be, so a single test is enough.
    const auto it =
        std::lower_bound(p.begin(), fine, t - TolleranzaGeometrica,
                         [](const PuntoProfiloGruppo& r, double v) { return r.Dprog <= v; });
    return it != fine && std::abs(it->Dprog - t) < TolleranzaGeometrica;
}

// A counterpart row at `t` appended to `p` unless one of its first `righe` rows or one
// appended before lies there. The targets come in growing order, so of the rows appended
// before only the last can lie that near.
void AggiungiCorrispondente(ProfiloGruppo& p, size_t righe, double t) {
    if (HaProgressiva(p, righe, t))
        return;
    if (p.size() > righe && std::abs(p.back().Dprog - t) < TolleranzaGeometrica)
        return;
    // Everything but Dprog is left unknown and Inserito is set, which is how Posiziona recognises
    // the rows it has to fill.
    p.push_back({QuotaSconosciuta, QuotaSconosciuta, t, QuotaSconosciuta, QuotaSconosciuta, true});
}

// Gives both profiles a row at the same shares of their lengths. With la 10 and lb 20, a row at 4
// in a asks for one at 8 in b, and a row at 15 in b asks for one at 7.5 in a. Both lengths must be
// above zero, since each is used as a divisor.
void Accoppia(ProfiloGruppo& a, ProfiloGruppo& b, double la, double lb) {
    // The counts are taken before anything is appended, so inserted rows do not ask for
    // counterparts of their own.
    const size_t righeA = a.size(), righeB = b.size();
    for (size_t i = 0; i < righeA; ++i)
        AggiungiCorrispondente(b, righeB, a[i].Dprog * lb / la);
    for (size_t i = 0; i < righeB; ++i)
        AggiungiCorrispondente(a, righeA, b[i].Dprog * la / lb);
    const auto perProgressiva = [](const PuntoProfiloGruppo& x, const PuntoProfiloGruppo& y) {
        return x.Dprog < y.Dprog;
    };
    // The appended rows stand at the end until this point; Posiziona needs the rows in growing
    // Dprog to find the neighbours on either side.
    std::stable_sort(a.begin(), a.end(), perProgressiva);
    std::stable_sort(b.begin(), b.end(), perProgressiva);
}

// Every counterpart placed on the line between the nearest rows before and after it where
// model 1 is known, when both models are known at both of them.
void Posiziona(ProfiloGruppo& p) {
    if (p.empty())
        return;
    const int n = int(p.size());
    // Holds, for each row, the next row where model 1 is known, found in one backward pass; where
    // there is none it stays the last row. With four rows and Quota1 known at 0 and 3, rows 0 to 2
    // point to 3.
    std::vector<int> successiva(size_t(n), n - 1);
    for (int i = n - 2; i >= 0; --i)
        successiva[size_t(i)] = Nota(p[size_t(i) + 1].Quota1) ? i + 1 : successiva[size_t(i) + 1];
    // Row 0 can serve as the first neighbour because trimming left a row with both models known at
    // the start.
    int precedente = 0;
    for (int i = 0; i < n; ++i) {
        PuntoProfiloGruppo& r = p[size_t(i)];
        if (r.Inserito) {
            const PuntoProfiloGruppo& pp = p[size_t(precedente)];
            const PuntoProfiloGruppo& pn = p[size_t(successiva[size_t(i)])];
            // When a neighbour lacks either model the row stays unknown, and TogliSpaiati later
            // drops that place from both profiles.
            if (EntrambeNote(pp) && EntrambeNote(pn)) {
                const double theta = CalcolaAngoloDirezione(pp.Est, pp.Nord, pn.Est, pn.Nord);
                // Distance from the previous neighbour along the line: with pp at 4 and the row at
                // 6.5 the point is placed 2.5 from pp towards pn.
                const double s = r.Dprog - pp.Dprog;
                const double est = pp.Est + std::cos(theta) * s;
                const double nord = pp.Nord + std::sin(theta) * s;
                const auto quota = [&](double za, double zb) {
                    return CalcolaQuotaSuSegmento(pp.Est, pp.Nord, za, pn.Est, pn.Nord, zb, est,
                                                  nord);
                };
                const double q1 = quota(pp.Quota1, pn.Quota1), q2 = quota(pp.Quota2, pn.Quota2);
                if (!Nota(r.Est))
                    r.Est = est;
                if (!Nota(r.Nord))
                    r.Nord = nord;
                if (!Nota(r.Quota1))
                    r.Quota1 = q1;
                if (!Nota(r.Quota2))
                    r.Quota2 = q2;
            }
        }
        // A row just filled becomes the previous neighbour of the one after it, so several
        // inserted rows in succession are placed along the same line. The next neighbour was fixed
        // before any filling and does not move.
        if (Nota(r.Quota1))
            precedente = i;
    }
}

// Rows either section left unknown dropped from both, row for row.
void TogliSpaiati(ProfiloGruppo& a, ProfiloGruppo& b) {
    // Compacts both profiles in place: k cannot pass i, so a row is copied downwards or onto
    // itself. b is read with the indices of a, so the two must have equal size, which
    // CalcolaCoppiaSezioni checks beforehand.
    size_t k = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (EntrambeNote(a[i]) && EntrambeNote(b[i])) {
            a[k] = a[i];
            b[k] = b[i];
            ++k;
        }
    a.resize(k);
    b.resize(k);
}

// Trapezoid between two points: plan distance times the mean height of model 2 above model 1,
// positive for fill and negative for cut. Over a distance of 4, heights 1 and 2 give 6. Heights 1
// and -2 give -2: when the models cross inside a strip, its net area alone is kept.
double AreaStriscia(const PuntoProfiloGruppo& p, const PuntoProfiloGruppo& q) {
    return DistanzaPiana(p, q) * ((p.Quota2 - p.Quota1) + (q.Quota2 - q.Quota1)) / 2;
}

// scavo and riporto gather magnitudes while netta keeps the sign, so netta is riporto minus scavo.
void SommaArea(double area, double& scavo, double& riporto, double& netta) {
    (area >= 0 ? riporto : scavo) += std::abs(area);
    netta += area;
}

// Fixed-point, 3 decimals, of the absolute value, right-aligned in the field.
QString Formato(double valore, int larghezza) {
    return RiempiASinistra(QString::number(std::abs(valore), 'f', 3), larghezza, u' ');
}

// The work table being written, small enough to be kept whole.
class TabellaGruppo {
  public:
    bool Crea(const char* definizione) {
        QList<DefinizioneCampo> campi;
        // The folder has to exist before the table file can be created in it.
        QDir().mkpath(CartellaTemporaneaTabelle());
        return LeggiDefinizioneStruct(definizione, FileVolumeGruppoSez(), campi) == 0 &&
               T.Crea(FileVolumeGruppoSez(), campi);
    }
    int Larghezza(const char* campo) const {
        const int posizione = T.PosizioneCampo(campo);
        // A field that the current layout lacks counts as width 0.
        return posizione < 0 ? 0 : T.Struttura()[posizione].Larghezza;
    }
    // Adds one row and fills the named cells. A field name that the table lacks is passed over
    // without an error, so a mistyped name shows up as an empty column and not as a failure.
    void Riga(std::initializer_list<std::pair<const char*, QString>> celle) {
        const int r = T.Aggiungi();
        for (const auto& [campo, valore] : celle)
            if (T.PosizioneCampo(campo) >= 0)
                T.ScriviTesto(r, campo, valore);
    }
    QString Numero(double valore, const char* campo) const {
        return Formato(valore, Larghezza(campo));
    }
    // False, the unfinished file removed, when it could not be written.
    bool Chiudi() {
        // On failure the file is removed, so no half-written table is left to be taken for a
        // result.
        if (T.Chiudi())
            return true;
        QFile::remove(FileVolumeGruppoSez());
        return false;
    }
    void Scarta() {
        T.Abbandona();
        QFile::remove(FileVolumeGruppoSez());
    }

    Tabella T;
};

// The coordinate decimals the completion compares points with, 3 for the run.
class PrecisioneTemporanea {
  public:
    // The old value is read before the global is changed, and the destructor puts it back on each
    // way out of CalcolaVolumi. Copying is forbidden because the end of a copy would restore the
    // value too early.
    PrecisioneTemporanea() : Vecchia(StatoCAD.PrecisioneCoordinate) {
        StatoCAD.PrecisioneCoordinate = 3;
    }
    ~PrecisioneTemporanea() { StatoCAD.PrecisioneCoordinate = Vecchia; }
    PrecisioneTemporanea(const PrecisioneTemporanea&) = delete;
    PrecisioneTemporanea& operator=(const PrecisioneTemporanea&) = delete;

  private:
    int Vecchia;
};

// A working copy in the temporary folder, removed whatever way the work ends.
class CopiaLavoro {
  public:
    explicit CopiaLavoro(const QString& sezione)
        : Percorso(
              FileAppoggio(QFileInfo(sezione).completeBaseName() + SuffissoCopiaSezioneCalcolo)) {}
    // A table opened on this file has to be gone before the removal. In ProfiloSezione the table
    // is declared after the copy, and so is destroyed before it.
    ~CopiaLavoro() { QFile::remove(Percorso); }
    CopiaLavoro(const CopiaLavoro&) = delete;
    CopiaLavoro& operator=(const CopiaLavoro&) = delete;
    bool Copia(const QString& origine) {
        QDir().mkpath(CartellaTemporaneaTabelle());
        // QFile::copy does not overwrite an existing file, so a copy left by an earlier run would
        // make it fail.
        QFile::remove(Percorso);
        return QFile::copy(origine, Percorso);
    }

    const QString Percorso;
};

// The completed profile of one register section, from its working copy; what failed
// otherwise (the completion tells its own).
RisultatoGruppoSez ProfiloSezione(const QString& sezione, const QString& campo1,
                                  const QString& campo2, bool prima, ProfiloGruppo& profilo) {
    // `prima` has no effect on the computation; it selects the result code, which tells the first
    // section of the run from the later ones.
    const RisultatoGruppoSez nonAperta{
        prima ? GruppoSezCopiaPrimaNonAperta : GruppoSezCopiaSecondaNonAperta, sezione};
    CopiaLavoro copia(sezione);
    if (!copia.Copia(GlobaliLavoro.CartellaLavori + sezione))
        return nonAperta;
    // The completion is handed the copy and not the section file in the job folder, unlike in
    // CalcolaAree.
    if (CalcolaNuoviPuntiSezione(copia.Percorso, campo1, campo2, true, true) != NuoviPuntiEseguito)
        return {prima ? GruppoSezNuoviPuntiPrima : GruppoSezNuoviPuntiSeconda, sezione};
    Tabella t;
    if (!t.Apri(copia.Percorso))
        return nonAperta;
    // Field positions are looked up once here instead of by name at each row.
    const int est = t.PosizioneCampo("EST"), nord = t.PosizioneCampo("NORD"),
              dprog = t.PosizioneCampo("DPROG"), q1 = t.PosizioneCampo(campo1),
              q2 = t.PosizioneCampo(campo2);
    profilo.clear();
    profilo.reserve(size_t(t.ContaRecord()));
    for (int r = 0; r < t.ContaRecord(); ++r)
        if (!t.Cancellato(r))
            profilo.push_back({t.LeggiReale(r, est), t.LeggiReale(r, nord), t.LeggiReale(r, dprog),
                               t.LeggiReale(r, q1), t.LeggiReale(r, q2), false});
    return {};
}

// One live register row.
struct RigaRegistro {
    int Riga = 0;
    QString Sezione;
    // Distance from this section to that of the next live row; the last row's value enters no
    // volume.
    double Distanza = 0;
};

// Mode 1 over the register's rows into the work table; the register rows' values are
// written into `registro` (not saved) only when every pair succeeded.
RisultatoGruppoSez CalcolaVolumi(Tabella& registro, const QList<RigaRegistro>& righe,
                                 const QString& campo1, const QString& campo2,
                                 TabellaGruppo& tabella) {
    PrecisioneTemporanea precisione;
    struct Valori {
        double ArScavo = 0, ArRiporto = 0, Area = 0, Scavo = 0, Riporto = 0, Volume = 0;
    };
    // Results wait here until the last pair is done, so an early return leaves the register rows
    // as they were.
    std::vector<Valori> valori(size_t(righe.size()));
    ProfiloGruppo precedente;
    RisultatoCoppia ultimo;
    QString nomeUltimo;
    double totaleScavo = 0, totaleRiporto = 0;
    for (int k = 0; k < righe.size(); ++k) {
        ProfiloGruppo profilo;
        if (RisultatoGruppoSez esito =
                ProfiloSezione(righe[k].Sezione, campo1, campo2, k == 0, profilo);
            esito.Esito != GruppoSezEseguito)
            return esito;
        // The first pass just stores its profile: n sections make n - 1 pairs.
        if (k > 0) {
            const RigaRegistro& prima = righe[k - 1];
            RisultatoCoppia c;
            // The profiles are passed by value, so trimming and inserted rows stay inside the
            // pair. profilo must remain whole because it becomes the first section of the next
            // pair.
            const EsitoCoppia esito = CalcolaCoppiaSezioni(precedente, profilo, prima.Distanza, c);
            if (esito == EsitoCoppia::RigheDiverse)
                return {GruppoSezErroreNonPrevisto};
            if (esito != EsitoCoppia::Eseguita)
                return {GruppoSezLunghezzaNulla,
                        esito == EsitoCoppia::LunghezzaNullaA ? prima.Sezione : righe[k].Sezione};
            // The volumes between two sections are credited to the row of the first one, which
            // also holds their distance.
            valori[size_t(k - 1)] = {c.ScavoA,   c.RiportoA,   c.AreaA,
                                     c.VolScavo, c.VolRiporto, c.Volume};
            // Provisional values for section k as second of the pair. The next pass overwrites
            // them with its values as first of the following pair, so they last only for the final
            // section, whose volumes are 0.
            valori[size_t(k)] = {c.ScavoB, c.RiportoB, c.AreaB, 0, 0, 0};
            // Section rows and distance rows alternate in the work table: a section, the distance
            // and volumes to the next, then that next section. The last section is added after the
            // loop.
            tabella.Riga({{"NOMESEZ", prima.Sezione},
                          {"AR_SCAVO", tabella.Numero(c.ScavoA, "AR_SCAVO")},
                          {"AR_RIP", tabella.Numero(c.RiportoA, "AR_RIP")}});
            tabella.Riga({{"DISTANZA", tabella.Numero(prima.Distanza, "DISTANZA")},
                          {"VOL_SCAVO", tabella.Numero(c.VolScavo, "VOL_SCAVO")},
                          {"VOL_RIP", tabella.Numero(c.VolRiporto, "VOL_RIP")}});
            totaleScavo += c.VolScavo;
            totaleRiporto += c.VolRiporto;
            ultimo = c;
            nomeUltimo = righe[k].Sezione;
        }
        precedente = std::move(profilo);
        AggiornaFinestraAttesa2(3, Tabella::Recno(righe[k].Riga), QString());
        // An interruption is honoured between sections; the caller then discards the work table
        // and leaves the register unsaved.
        if (InterruzioneConfermata())
            return {GruppoSezInterrotto};
    }
    // The last section was second in its pair and has no row yet. When fewer than two sections
    // exist no pair was computed, so the name is empty and the figures are 0.
    tabella.Riga({{"NOMESEZ", nomeUltimo},
                  {"AR_SCAVO", tabella.Numero(ultimo.ScavoB, "AR_SCAVO")},
                  {"AR_RIP", tabella.Numero(ultimo.RiportoB, "AR_RIP")}});
    tabella.Riga({{"VOL_SCAVO", QString(tabella.Larghezza("VOL_SCAVO"), u'-')},
                  {"VOL_RIP", QString(tabella.Larghezza("VOL_RIP"), u'-')}});
    tabella.Riga(
        {{"NOMESEZ", RiempiASinistra(Traduci("Totale:"), tabella.Larghezza("NOMESEZ"), u' ')},
         {"VOL_SCAVO", tabella.Numero(totaleScavo, "VOL_SCAVO")},
         {"VOL_RIP", tabella.Numero(totaleRiporto, "VOL_RIP")}});
    // CompilaTabellaGruppoSez skips the saving of the register under the same condition; the two
    // tests must agree.
    if (righe.size() < 2)
        return {};
    for (int k = 0; k < righe.size(); ++k) {
        const Valori& v = valori[size_t(k)];
        const int r = righe[k].Riga;
        // The register calls the fill area AR_RIPORTO, while the work table calls it AR_RIP.
        for (const auto& [campo, valore] :
             {std::pair{"AR_SCAVO", v.ArScavo}, std::pair{"AR_RIPORTO", v.ArRiporto},
              std::pair{"AREA", v.Area}, std::pair{"SCAVO", v.Scavo},
              std::pair{"RIPORTO", v.Riporto}, std::pair{"VOLUME", v.Volume}})
            registro.ScriviReale(r, campo, valore);
    }
    return {};
}

// Mode 2: every section completed in place and its trapezoids copied under its header. A
// section whose completion or area fails gets its header only.
RisultatoGruppoSez CalcolaAree(const QList<RigaRegistro>& righe, const QString& campo1,
                               const QString& campo2, TabellaGruppo& tabella) {
    for (const RigaRegistro& riga : righe) {
        const QString nome = NomeSezioneRegistro(riga.Sezione);
        tabella.Riga(
            {{"EXP", QStringLiteral("- ") + TraduciFormato("Sezione %s", {riga.Sezione})}});
        // The area service keeps the previous table when it fails: never copy that one.
        QFile::remove(FileAreaSezione());
        // The area is computed only after a successful completion. A failure of either is not
        // returned, and the run goes on with the next section.
        if (CalcolaNuoviPuntiSezione(nome, campo1, campo2, true, true) == NuoviPuntiEseguito &&
            CalcolaAreaSezioneTrapezi(nome, campo1, campo2, 0) == AreaEseguita) {
            Tabella area;
            // Unlike a failed computation, an area table that cannot be opened after a reported
            // success ends the whole run.
            if (!area.Apri(FileAreaSezione()))
                return {GruppoSezAreaNonAperta, riga.Sezione};
            for (int r = 0; r < area.ContaRecord(); ++r)
                tabella.Riga({{"EXP", area.LeggiTesto(r, "EXP")},
                              {"SCAVO", area.LeggiTesto(r, "SCAVO")},
                              {"RIPORTO", area.LeggiTesto(r, "RIPORTO")},
                              {"AREA", area.LeggiTesto(r, "AREA")}});
        }
        // A row of blanks separates one section from the next, including those that got just a
        // header.
        tabella.Riga({{"EXP", QString(17, u' ')}});
        AggiornaFinestraAttesa2(3, Tabella::Recno(riga.Riga), QString());
        if (InterruzioneConfermata())
            return {GruppoSezInterrotto};
    }
    return {};
}

// The second wait window closed whatever way the run ends.
class AttesaGruppo {
  public:
    explicit AttesaGruppo(int righe) {
        AggiornaFinestraAttesa2(0, righe, Traduci("Elaborazione in corso..."), ' ');
    }
    // Running this in the destructor covers the early returns of CompilaTabellaGruppoSez as well.
    ~AttesaGruppo() { AggiornaFinestraAttesa2(99, 0, QString()); }
    AttesaGruppo(const AttesaGruppo&) = delete;
    AttesaGruppo& operator=(const AttesaGruppo&) = delete;
};

} // namespace

ImpostazioniGruppoSezCalcola LeggiImpostazioniGruppoSezCalcola() {
    ImpostazioniGruppoSezCalcola i;
    LeggiUsciteRelazione(SezioneImpostazioni, i);
    return i;
}

void ScriviImpostazioniGruppoSezCalcola(const ImpostazioniGruppoSezCalcola& i) {
    ScriviUsciteRelazione(SezioneImpostazioni, i);
}

QStringList ScaleTestiGruppoSez() {
    QStringList scale;
    for (int denominatore : DenominatoriScala)
        scale.append(QStringLiteral("1 : %1").arg(denominatore));
    return scale;
}

int DenominatoreScalaGruppoSez(int indice) {
    // An index outside the list, such as -1, falls back to 1000.
    return indice >= 0 && indice < int(std::size(DenominatoriScala)) ? DenominatoriScala[indice]
                                                                     : 1000;
}

// The name is fixed, so one run's table replaces that of the run before.
QString FileVolumeGruppoSez() {
    return CartellaTemporaneaTabelle() + QStringLiteral("VOLUME_SEZ.TMP");
}

QString FileRelazioneGruppoSez(int modo) {
    // Any mode other than 1 gets the name of the areas report.
    return StatoCAD.CartellaTesti + GlobaliLavoro.NomeLavoro +
           (modo == 1 ? QStringLiteral("_GrupSez_CalcoloVolume.txt")
                      : QStringLiteral("_GrupSez_CalcoloAree.txt"));
}

// a and b are the signed areas of matching strips in two sections, positive for fill. Areas 6 and
// 2 at distance 10 take the mean: 10 * 8 / 2 = 40 of fill. One area of 0 also belongs here, so
// both are non-zero in the part below and somma cannot be 0.
VolumeStriscia CalcolaVolumeStriscia(double a, double b, double distanza) {
    VolumeStriscia v;
    if ((a >= 0 && b >= 0) || (a <= 0 && b <= 0)) {
        const double volume = distanza * (a + b) / 2;
        (a + b >= 0 ? v.Riporto : v.Scavo) += std::abs(volume);
        v.Netto = volume;
        return v;
    }
    // Opposite signs: the distance is split in proportion to the two areas, each part a
    // wedge that runs out to zero at the split.
    const double somma = std::abs(a) + std::abs(b);
    // With a 6, b -2 and distance 10 the split falls at 7.5. va is 3 * 10 * 6 / 8 = 22.5 of fill,
    // vb is -1 * 10 * 2 / 8 = -2.5 of cut, and the net is 20. The mean formula gives the same net
    // but would hide the 2.5 of cut.
    const double va = (a / 2) * distanza * std::abs(a) / somma;
    const double vb = (b / 2) * distanza * std::abs(b) / somma;
    (a > 0 ? v.Riporto : v.Scavo) += std::abs(va);
    (b > 0 ? v.Riporto : v.Scavo) += std::abs(vb);
    v.Netto = va + vb;
    return v;
}

// The order of the steps matters: trimming fixes the usable ends, remeasuring makes both profiles
// start at 0, matching needs those lengths, and filling needs the matched rows in order. After the
// unknown places are dropped, row i of a and row i of b stand at the same share of their lengths.
EsitoCoppia CalcolaCoppiaSezioni(ProfiloGruppo a, ProfiloGruppo b, double distanza,
                                 RisultatoCoppia& c) {
    TagliaEstremi(a);
    TagliaEstremi(b);
    Rimisura(a);
    Rimisura(b);
    // An empty profile counts as length 0. Both lengths are tested before Accoppia, which divides
    // by them.
    const double la = a.empty() ? 0 : a.back().Dprog, lb = b.empty() ? 0 : b.back().Dprog;
    if (la <= TolleranzaGeometrica)
        return EsitoCoppia::LunghezzaNullaA;
    if (lb <= TolleranzaGeometrica)
        return EsitoCoppia::LunghezzaNullaB;
    Accoppia(a, b, la, lb);
    Posiziona(a);
    Posiziona(b);
    // The counts can differ when rows of one section lie closer together than the tolerance,
    // because one counterpart then serves two rows. Reading the profiles row for row would pair
    // the wrong points.
    if (a.size() != b.size())
        return EsitoCoppia::RigheDiverse;
    TogliSpaiati(a, b);
    // Cleared only here, so the earlier returns leave the caller's result as it was.
    c = {};
    // Written as i + 1 < size because the size is unsigned: with an empty profile, size minus 1
    // would wrap round to a huge number.
    for (size_t i = 0; i + 1 < a.size(); ++i) {
        const double sa = AreaStriscia(a[i], a[i + 1]), sb = AreaStriscia(b[i], b[i + 1]);
        SommaArea(sa, c.ScavoA, c.RiportoA, c.AreaA);
        SommaArea(sb, c.ScavoB, c.RiportoB, c.AreaB);
        // Volumes are worked out strip by strip, so cut in one strip and fill in another both show
        // in VolScavo and VolRiporto and offset each other in Volume alone.
        const VolumeStriscia v = CalcolaVolumeStriscia(sa, sb, distanza);
        c.VolRiporto += v.Riporto;
        c.VolScavo += v.Scavo;
        c.Volume += v.Netto;
    }
    return EsitoCoppia::Eseguita;
}

QString MessaggioGruppoSez(const RisultatoGruppoSez& risultato) {
    switch (risultato.Esito) {
    case GruppoSezModello1Inesistente:
        return Traduci("Attenzione: il primo strato/modello non esiste");
    case GruppoSezModello2Inesistente:
        return Traduci("Attenzione: il secondo strato/modello non esiste");
    case GruppoSezRegistroNonAperto:
        return Traduci("Attenzione: impossibile aprire il lavoro");
    case GruppoSezCopiaPrimaNonAperta:
    case GruppoSezCopiaSecondaNonAperta:
        return TraduciFormato("Attenzione: impossibile aprire la sezione %s", {risultato.Sezione});
    case GruppoSezTabellaNonCreata:
        return Traduci("Attenzione: impossibile continuare");
    case GruppoSezAreaNonAperta:
        return Traduci("Attenzione: errore durante il calcolo dell'area di una sezione");
    case GruppoSezErroreNonPrevisto:
        return Traduci("Attenzione: errore non previsto (<>)");
    case GruppoSezLunghezzaNulla:
        return TraduciFormato("Attenzione: la sezione %s non ha una lunghezza utile",
                              {risultato.Sezione});
    case GruppoSezRegistroNonScritto:
        return Traduci("Attenzione: impossibile aggiornare il gruppo di sezioni");
    // Success, an interruption and the two completion failures end here with an empty text, so an
    // empty message does not prove that the run succeeded.
    default:
        return {};
    }
}

// Goes with a successful result: CompilaTabellaGruppoSez fills DistanzeNulle there and nowhere
// else, so this text and that of MessaggioGruppoSez do not appear for the same run.
QString AvvisoGruppoSez(const RisultatoGruppoSez& risultato) {
    if (risultato.DistanzeNulle.isEmpty())
        return {};
    return TraduciFormato("Attenzione: nelle righe seguenti del gruppo di sezioni la distanza "
                          "(colonna DISTANZA) è 0, e i volumi tra la loro sezione e la "
                          "successiva sono 0: %s",
                          {risultato.DistanzeNulle.join(QStringLiteral(", "))});
}

// Mode 1 computes volumes, any other value areas. The register stays open through the computation
// because CalcolaVolumi writes into its rows, and each failure after that point abandons it
// unsaved.
RisultatoGruppoSez CompilaTabellaGruppoSez(int modo, const QString& campo1, const QString& campo2) {
    Tabella registro;
    if (!registro.Apri(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".veg"))
        return {GruppoSezRegistroNonAperto};
    QList<RigaRegistro> righe;
    for (int r = 0; r < registro.ContaRecord(); ++r)
        if (!registro.Cancellato(r))
            righe.append({r, registro.LeggiTesto(r, "SEZIONE").trimmed(),
                          registro.LeggiReale(r, "DISTANZA")});
    // A pair at distance 0 (the section creators' distance) is computed: its areas count and
    // its volumes are 0, which the user is told once, by row.
    QStringList distanzeNulle;
    if (modo == 1)
        for (int k = 0; k + 1 < righe.size(); ++k)
            if (righe[k].Distanza == 0)
                distanzeNulle.append(
                    TraduciFormato("riga %s %s", {QString::number(k + 1), righe[k].Sezione}));
    Clessidra clessidra;
    TabellaGruppo tabella;
    // The two layouts have different fields, so this choice must match the function called below.
    if (!tabella.Crea(modo == 1 ? "GRUPPOSEZ_RELAZIONE" : "SEZIONI_RELAZIONE1"))
        return {GruppoSezTabellaNonCreata};
    // The total includes deleted rows, since progress is reported by record number and not by
    // count of sections done.
    AttesaGruppo attesa(registro.ContaRecord());
    const RisultatoGruppoSez esito = modo == 1
                                         ? CalcolaVolumi(registro, righe, campo1, campo2, tabella)
                                         : CalcolaAree(righe, campo1, campo2, tabella);
    if (esito.Esito != GruppoSezEseguito) {
        tabella.Scarta();
        registro.Abbandona();
        return esito;
    }
    // The work table is closed before the register is saved, so a failure here leaves the register
    // file unchanged.
    if (!tabella.Chiudi()) {
        registro.Abbandona();
        return {GruppoSezTabellaNonCreata};
    }
    // The register is rewritten whole, so that it holds all of the new values or none.
    const bool scritto = modo != 1 || righe.size() < 2 || registro.SalvaIntera();
    registro.Abbandona();
    // At this point the work table is already complete and stays on disk; the result reports the
    // register alone.
    if (!scritto)
        return {GruppoSezRegistroNonScritto};
    RisultatoGruppoSez eseguito;
    eseguito.DistanzeNulle = distanzeNulle;
    return eseguito;
}
