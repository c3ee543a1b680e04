/*
 * Lays a regular grid of section lines over the extent of the job's triangles and has them cut
 * like lines read from a file. EseguiSezioniGriglia validates the choices, opens and measures the
 * triangle table, limits the number of lines, builds them and passes them to
 * CreaSezioniDaTriangoliConLinee, whose outcome goes to ConcludiTaglioSezioni. These checks come
 * before the cut, so a refused grid leaves the sections as they were.
 */
#include "survey/sections/creators/VELSezioniCreaGriglia.h"

#include "foundation/CADFunzioni.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELLineeSezioni.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/sections/creators/VELSezioniCreaDaTriangoli.h"
#include "survey/sections/creators/VELSezioniCreaDaTriangoliConLinee.h"

#include <cmath>
#include <limits>

namespace {

// The choices as stored, the spacings and the distance as numbers written in full.
struct GrigliaIni {
    // ScriviScelteSezioniGriglia fills this struct by position: swapping the two spacings would
    // still compile and store each under the other's key.
    QString EqDistVert, EqDistOriz;
    bool CreaArchivio = true, Aggiungi = true;
    QString MaxDistPunti;
};
constexpr CampoImpostazioni<GrigliaIni> CampiGriglia[] = {
    {"SEZIONI_GRIGLIA", "EqDistVert", &GrigliaIni::EqDistVert, "1"},
    {"SEZIONI_GRIGLIA", "EqDistOriz", &GrigliaIni::EqDistOriz, "1"},
    {"SEZIONI_GRIGLIA", "CreaArchivioNum", &GrigliaIni::CreaArchivio, true},
    {"SEZIONI_GRIGLIA", "AggiungiSez", &GrigliaIni::Aggiungi, true},
    {"SEZIONI_GRIGLIA", "MaxDistPunti", &GrigliaIni::MaxDistPunti, "0.001"},
};
constexpr GruppoImpostazioni<GrigliaIni> ImpostazioniGriglia{FileImpostazioniRilievo, CampiGriglia};

QString TestoNumero(double valore) {
    return QString::number(valore, 'g', 15);
}
constexpr double Tolleranza = 1e-7;
// The grid reaches this far beyond the TIN on every side.
constexpr double Sporgenza = 100;

bool Attiva(double passo) {
    return std::abs(passo) > Tolleranza;
}

// How many lines of spacing `passo` fit from `minimo` + passo up to `massimo`.
double QuanteLinee(double minimo, double massimo, double passo) {
    // The small addition saves a last line that rounding would lose: 0.3 / 0.1 gives
    // 2.9999999999999996, which floor alone would cut to 2 instead of 3. The count stays a double
    // because it may exceed an int.
    return Attiva(passo) ? std::floor((massimo - minimo) / passo + Tolleranza) : 0;
}

} // namespace

ScelteSezioniGriglia LeggiScelteSezioniGriglia() {
    const GrigliaIni g = ImpostazioniGriglia.Leggi();
    ScelteSezioniGriglia s;
    s.EqDistOriz = g.EqDistOriz.toDouble();
    s.EqDistVert = g.EqDistVert.toDouble();
    s.CreaArchivio = g.CreaArchivio;
    s.Aggiungi = g.Aggiungi;
    s.MaxDistPunti = g.MaxDistPunti.toDouble();
    return s;
}

void ScriviScelteSezioniGriglia(const ScelteSezioniGriglia& s) {
    ImpostazioniGriglia.Scrivi({TestoNumero(s.EqDistVert), TestoNumero(s.EqDistOriz),
                                s.CreaArchivio, s.Aggiungi, TestoNumero(s.MaxDistPunti)});
}

// NaN is not less than 0, so the sign test alone would let it through; isfinite stops it and the
// infinities. A spacing of zero is accepted as long as the other direction has one.
QString ControllaScelteGriglia(const ScelteSezioniGriglia& s) {
    // A negative spacing would step away from the end for ever.
    if (!std::isfinite(s.EqDistOriz) || s.EqDistOriz < 0)
        return Traduci("Attenzione: l'equidistanza orizzontale non è corretta");
    if (!std::isfinite(s.EqDistVert) || s.EqDistVert < 0)
        return Traduci("Attenzione: l'equidistanza verticale non è corretta");
    if (!Attiva(s.EqDistOriz) && !Attiva(s.EqDistVert))
        return Traduci(
            "ATTENZIONE: E' necessario specificare almeno un'equidistanza diversa da zero");
    return QString();
}

int CreaSezioniGriglia(bool silenzioso) {
    ScelteSezioniGriglia scelte = LeggiScelteSezioniGriglia();
    // A silent run uses the stored choices as they are. This dialog answers true to go on, unlike
    // those of the other creators, where 0 does.
    if (!silenzioso && !ServiziRilievo.DialogoSezioniGriglia(scelte))
        return CreazioneAnnullata;
    return EseguiSezioniGriglia(scelte);
}

int EseguiSezioniGriglia(const ScelteSezioniGriglia& scelte) {
    QString errore = ControllaScelteGriglia(scelte);
    if (errore.isEmpty())
        errore = ControllaMaxDistPunti(scelte.MaxDistPunti);
    if (!errore.isEmpty()) {
        MostraMessaggio(errore, MB_OK | MB_ICONWARNING);
        return CreazioneAnnullata;
    }
    const QString& lavoro = GlobaliLavoro.NomeLavoro;
    Tabella triangoli;
    if (const int esito = ApriTriangoliTaglio(lavoro, triangoli))
        return esito;
    // The infinities give way to the first vertex read, and ApriTriangoliTaglio has ensured at
    // least one live triangle. Triangles of every model count towards the extent.
    constexpr double Infinito = std::numeric_limits<double>::infinity();
    double minE = Infinito, minN = Infinito, maxE = -Infinito, maxN = -Infinito;
    for (int r = 0; r < triangoli.ContaRecord(); ++r) {
        if (triangoli.Cancellato(r))
            continue;
        for (const char* v : {"A", "B", "C"}) {
            const double e = triangoli.LeggiReale(r, QStringLiteral("X") + v);
            const double n = triangoli.LeggiReale(r, QStringLiteral("Y") + v);
            minE = std::min(minE, e);
            maxE = std::max(maxE, e);
            minN = std::min(minN, n);
            maxN = std::max(maxN, n);
        }
    }
    const double orizzontali = QuanteLinee(minN, maxN, scelte.EqDistOriz);
    const double verticali = QuanteLinee(minE, maxE, scelte.EqDistVert);
    // Compared as doubles before the casts to int below: an extent of 5000 at spacing 0.000001
    // gives 5000000000 lines, which an int cannot hold.
    if (orizzontali + verticali > MassimoLineeGriglia) {
        MostraMessaggio(
            TraduciFormato("Attenzione: con queste equidistanze la griglia avrebbe più di %s "
                           "linee di sezione",
                           {QString::number(MassimoLineeGriglia)}),
            MB_OK | MB_ICONWARNING);
        return 4;
    }
    std::vector<LineaSezione> linee;
    // Counting from 1 puts the first line one spacing inside the edge: from 100 to 125 at spacing
    // 10 there are two lines, at 110 and 120.
    for (int i = 1; i <= int(orizzontali); ++i) {
        const double n = minN + i * scelte.EqDistOriz;
        linee.push_back({"GE", scelte.EqDistOriz, {{minE - Sporgenza, n}, {maxE + Sporgenza, n}}});
    }
    for (int i = 1; i <= int(verticali); ++i) {
        const double e = minE + i * scelte.EqDistVert;
        linee.push_back({"GN", scelte.EqDistVert, {{e, minN - Sporgenza}, {e, maxN + Sporgenza}}});
    }
    // Reached when the extent is smaller than the spacings, such as a TIN of 30 by 30 with both at
    // 50.
    if (linee.empty()) {
        MostraMessaggio(
            Traduci("Attenzione: impossibile trovare le linee di sezione per la griglia"),
            MB_OK | MB_ICONWARNING);
        return 4;
    }
    UI().CursoreAttesa(true);
    // The last argument drops the lines' ends, which lie outside the TIN. Without CreaArchivio the
    // sections are temporary, and ConcludiTaglioSezioni must get the same flag to remove them.
    const EsitoTaglio esito = CreaSezioniDaTriangoliConLinee(
        lavoro, linee, triangoli, scelte.MaxDistPunti, scelte.CreaArchivio, scelte.Aggiungi, false);
    UI().CursoreAttesa(false);
    return ConcludiTaglioSezioni(esito, lavoro, scelte.CreaArchivio);
}
