/*
 * Cuts the triangles of a job with section lines and turns the points found into sections, one per
 * line. CreaSezioniDaTriangoliConLinee leads: LeggiTriangoliTaglio loads the triangles into
 * memory, TagliaTriangoliConLinee collects the points, and these go line by line to
 * ScritturaSezioniNuove. The register is opened before the cut but changed only after it, which is
 * what lets a stop leave the job alone. Model indexes and line numbers tie the steps together, so
 * they must all use the same model list and line order.
 */
#include "survey/sections/creators/VELSezioniCreaDaTriangoliConLinee.h"

#include "foundation/CADFunzioni.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELLineeSezioni.h"
#include "survey/jobs/VELControlloSezioni.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/sections/store/VELSezioni.h"
#include "survey/sections/store/VELSezioniNuove.h"

#include <QFile>
#include <QFileInfo>

namespace {

// How often the cut looks at the wait window: every so many pairs.
constexpr int PassoAttesa = 4096;

// The work of one pair: the crossings of the triangle's sides with segment P-Q, then P and Q.
void TagliaCoppia(const TriangoloTaglio& t, int linea, const VerticeLinea& p, const VerticeLinea& q,
                  PuntiSezione& punti) {
    // The sides run 0-1, 1-2 and 2-0, the modulus closing the ring. The crossing function takes
    // its results out of order, xp, yp and xq first and yq last; only xp and yp are used. The
    // height is taken along the triangle's side, because the section line brings none.
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        double xp = 0, yp = 0, xq = 0, yq = 0;
        if (CalcolaIncrocioSegmentiDTM(xp, yp, xq, t.X[i], t.Y[i], t.X[j], t.Y[j], p.X, p.Y, q.X,
                                       q.Y, yq) >= 1)
            punti.Aggiungi(
                linea, t.Modello, PuntoIncrocio, xp, yp,
                CalcolaQuotaSuSegmento(t.X[i], t.Y[i], t.Z[i], t.X[j], t.Y[j], t.Z[j], xp, yp), &t);
    }
    for (const VerticeLinea* v : {&p, &q}) {
        const bool dentro = ControllaPuntoInTriangolo(v->X, v->Y, 0, t.X[0], t.Y[0], t.Z[0], t.X[1],
                                                      t.Y[1], t.Z[1], t.X[2], t.Y[2], t.Z[2]);
        // A vertex outside this triangle is still added, with an unknown height, so it remains a
        // point of the line even where no triangle covers it. An inner vertex belongs to two
        // segments, as Q of one and P of the next, and can therefore be added more than once.
        const double z = dentro
                             ? CalcolaQuotaPianoTrePunti(v->X, v->Y, t.X[0], t.Y[0], t.Z[0], t.X[1],
                                                         t.Y[1], t.Z[1], t.X[2], t.Y[2], t.Z[2])
                             : QuotaSconosciuta;
        punti.Aggiungi(linea, t.Modello, PuntoVertice, v->X, v->Y, z, &t);
    }
}

} // namespace

std::vector<TriangoloTaglio> LeggiTriangoliTaglio(const Tabella& triangoli,
                                                  const QStringList& modelli) {
    // One bucket per model gives the order of `modelli` whatever the order of the table: with
    // models Q1 and Q2 and rows 0 to 2 holding Q2, Q1, Q2, the result lists rows 1, 0, 2.
    std::vector<std::vector<TriangoloTaglio>> perModello(size_t(modelli.size()));
    const int quota = triangoli.PosizioneCampo("QUOTA");
    const char* const campi[3][3] = {{"XA", "YA", "ZA"}, {"XB", "YB", "ZB"}, {"XC", "YC", "ZC"}};
    int posizioni[3][3];
    for (int v = 0; v < 3; ++v)
        for (int c = 0; c < 3; ++c)
            posizioni[v][c] = triangoli.PosizioneCampo(campi[v][c]);
    // Without a QUOTA column no row can be matched to a model, so the result is empty; a missing
    // coordinate column merely reads as 0 below.
    if (quota < 0)
        return {};
    for (int r = 0; r < triangoli.ContaRecord(); ++r) {
        if (triangoli.Cancellato(r))
            continue;
        const QString modello = triangoli.LeggiTesto(r, quota).trimmed();
        const qsizetype m = modelli.indexOf(modello, Qt::CaseInsensitive);
        if (m < 0)
            continue;
        TriangoloTaglio t;
        t.Modello = int(m);
        for (int v = 0; v < 3; ++v) {
            t.X[v] = posizioni[v][0] < 0 ? 0 : triangoli.LeggiReale(r, posizioni[v][0]);
            t.Y[v] = posizioni[v][1] < 0 ? 0 : triangoli.LeggiReale(r, posizioni[v][1]);
            t.Z[v] = posizioni[v][2] < 0 ? 0 : triangoli.LeggiReale(r, posizioni[v][2]);
        }
        perModello[size_t(m)].push_back(t);
    }
    std::vector<TriangoloTaglio> tutti;
    for (std::vector<TriangoloTaglio>& modello : perModello)
        tutti.insert(tutti.end(), modello.begin(), modello.end());
    return tutti;
}

bool TagliaTriangoliConLinee(const std::vector<LineaSezione>& linee,
                             const std::vector<TriangoloTaglio>& triangoli, int modelli,
                             double tolleranza, std::vector<ISez>& punti,
                             const std::function<void(int)>& avanza,
                             const std::function<bool()>& fermati) {
    // One box per triangle at the same index, so the position `e` reported by the walk is valid
    // for both vectors.
    std::vector<RiquadroTaglio> riquadri;
    riquadri.reserve(triangoli.size());
    for (const TriangoloTaglio& t : triangoli)
        riquadri.push_back(RiquadroDi({{t.X[0], t.Y[0]}, {t.X[1], t.Y[1]}, {t.X[2], t.Y[2]}}));
    PuntiSezione trovati(modelli, tolleranza);
    bool fermato = false;
    int conta = 0;
    // Without a merge tolerance every visit of a line's ends appends a point: all pairs count.
    PercorriCoppieTaglio(riquadri, linee, !(tolleranza > 0), [&](int e, int k, int s) {
        // This callback returns nothing and so cannot end the walk; after a stop the remaining
        // pairs just fall through here.
        if (fermato)
            return;
        // The first look comes at pair 4096: a cut of 10000 pairs polls twice, one of 4000 never
        // asks `fermati`. Both functions may be null, and calling an empty std::function would
        // throw.
        if (++conta % PassoAttesa == 0) {
            if (avanza)
                avanza(e);
            if (fermati && fermati()) {
                fermato = true;
                return;
            }
        }
        const std::vector<VerticeLinea>& v = linee[size_t(k)].Vertici;
        TagliaCoppia(triangoli[size_t(e)], k + 1, v[size_t(s)], v[size_t(s) + 1], trovati);
    });
    // The caller's `punti` is assigned only after a full cut; on false it keeps its earlier
    // content.
    if (fermato)
        return false;
    punti = trovati.Prendi();
    return true;
}

bool EliminaSezioniTemporanee(const QString& nomeLavoro) {
    Tabella registro;
    if (!registro.Apri(GlobaliLavoro.CartellaLavori + nomeLavoro + ".veg"))
        return false;
    // The files and their rows go together: a stop never leaves a row naming a missing file.
    TransazioneLavoro transazione(nomeLavoro, Traduci("Eliminazione delle sezioni temporanee"));
    QStringList file;
    for (int r = 0; r < registro.ContaRecord(); ++r) {
        // Both marks are required, and DISTANZA is compared with a margin: -1.00000001 still
        // counts as -1, while a section at 0 gives a difference of 1 and is passed over.
        if (registro.Cancellato(r) || registro.LeggiTesto(r, "ORIGINE").trimmed() != "**" ||
            std::abs(registro.LeggiReale(r, "DISTANZA") + 1) > 1e-7)
            continue;
        const QString sezione = RisolviPercorso(
            FileSezione(QFileInfo(registro.LeggiTesto(r, "SEZIONE").trimmed()).completeBaseName()));
        // A file that is absent, or already queued for another row, is not queued again, yet its
        // row is still erased below.
        if (QFileInfo(sezione).isFile() && !file.contains(sezione)) {
            file.append(sezione);
            transazione.Elimina(sezione);
        }
        registro.Cancella(r);
    }
    // The filter leaves the erased rows out of the copy; this copy, committed together with the
    // file deletions, is what packs the register.
    transazione.AggiungiCopia(registro, registro.Percorso(), QStringLiteral("!DELETED()"));
    const bool scritto = transazione.Conferma();
    registro.Abbandona();
    return scritto;
}

EsitoTaglio CreaSezioniDaTriangoliConLinee(const QString& nomeLavoro,
                                           const std::vector<LineaSezione>& linee,
                                           const Tabella& triangoli, double tolleranza,
                                           bool mantieni, bool aggiungi, bool vertici) {
    const QStringList modelli = LeggiModelliPunti(nullptr, nomeLavoro);
    ScritturaSezioniNuove scrittura;
    // Opened first, so that a register that cannot be used is known before the long cut.
    if (!scrittura.Apri(nomeLavoro, modelli)) {
        UI().CursoreAttesa(false);
        return EsitoTaglio::RegistroNonAperto;
    }
    const std::vector<TriangoloTaglio> tin = LeggiTriangoliTaglio(triangoli, modelli);
    std::vector<ISez> punti;
    {
        FaseAttesa attesa(Traduci("Elaborazione in corso..."), int(tin.size()), 1);
        if (!TagliaTriangoliConLinee(
                linee, tin, int(modelli.size()), tolleranza, punti,
                [&](int e) { attesa.Avanza(e); }, InterruzioneConfermata))
            return EsitoTaglio::Interrotto;
        // Temporary sections do not replace the existing ones, whatever `aggiungi` says. The
        // removal waits for the end of the cut, so a stop cannot reach it.
        if (mantieni && !aggiungi && !scrittura.TogliSezioniEsistenti())
            return EsitoTaglio::NonScritte;
        attesa.Fase(Traduci("Creazione sezioni..."), int(linee.size()));
        for (size_t k = 0; k < linee.size() && !scrittura.NomiFiniti(); ++k) {
            attesa.Avanza(int(k));
            std::vector<RigaSezioneNuova> righe;
            // Points carry line numbers from 1, hence k + 1. With `vertici` false the line's own
            // vertices are left out, as the grid needs for ends that lie beyond the TIN.
            for (const ISez* p : PuntiDellaLinea(punti, int(k) + 1, vertici))
                righe.push_back({QString(), p->Est, p->Nord, p->Quote});
            const LineaSezione& linea = linee[k];
            // EliminaSezioniTemporanee finds its rows by this same pair, "**" and -1, so the two
            // places must change together.
            scrittura.Aggiungi(righe, mantieni ? linea.Origine : QStringLiteral("**"),
                               mantieni ? linea.Distanza : -1, 2, [&linea](Tabella& sezione) {
                                   return ProgressiveSuLinea(sezione, linea);
                               });
        }
        if (!scrittura.Concludi())
            return EsitoTaglio::NonScritte;
    }
    return EsitoTaglio::Scritte;
}

int ApriTriangoliTaglio(const QString& nomeLavoro, Tabella& triangoli) {
    if (!triangoli.Apri(GlobaliLavoro.CartellaLavori + nomeLavoro + ".vet")) {
        MostraMessaggio(Traduci("Attenzione: impossibile aprire il lavoro"),
                        MB_OK | MB_ICONWARNING);
        return 5;
    }
    // ContaRecord includes erased rows, so a count above zero is not enough; the first live row
    // ends the search.
    for (int r = 0; r < triangoli.ContaRecord(); ++r)
        if (!triangoli.Cancellato(r))
            return 0;
    MostraMessaggio(Traduci("Attenzione: non sono stati elaborati i triangoli"),
                    MB_OK | MB_ICONWARNING);
    return 6;
}

std::vector<LineaSezione> LineeDaPolilinee(const std::vector<PolilineaLetta>& polilinee,
                                           const QString& origine, double distanza) {
    std::vector<LineaSezione> linee;
    for (const PolilineaLetta& p : polilinee) {
        // Z is dropped because the heights come from the triangles: a vertex (10, 20, 5) becomes
        // (10, 20). A polyline without vertices still yields a line, so the result keeps the size
        // and order of the input.
        LineaSezione l{origine, distanza, {}};
        for (const PuntoXYZ& v : p.Vertici)
            l.Vertici.push_back({v.X, v.Y});
        linee.push_back(std::move(l));
    }
    return linee;
}
