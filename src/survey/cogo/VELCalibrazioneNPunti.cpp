/*
 * Collects control points by clicking on the drawing and serves the calibration dialog around the
 * fit: the kept result, the question text, the report, the move of the drawing and the lists of
 * known coordinates. AvviaPresaPuntiCalibrazione sets the command code and empties Punti; each
 * accepted left click appends one point, and the right button or Esc closes the command and opens
 * the dialog. Punti and Ultima outlive the command, so they can still be read once picking has
 * ended. No fit is computed here: results arrive from the caller.
 */
#include "survey/cogo/VELCalibrazioneNPunti.h"

#include "cad/edit/CADSpostaDuplicaRuota.h"
#include "cad/input/CADInputPunti.h"
#include "cad/input/CADSelezione.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADZoom.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <optional>

namespace {

// Emptied only when a new picking starts, so the points stay readable after FinePresa.
// PuntiOrigineCalibrazione hands out a reference to this same vector, which therefore shows later
// changes.
std::vector<PuntoOrigineCalibrazione> Punti;
std::optional<RisultatoCalibrazione> Ultima;

// "(e,n,q)", or "(n,e,q)" when the coordinate order is north first.
QString Suffisso() {
    return StatoCAD.OrdineCoordinate == 1 ? QStringLiteral("(n,e,q)") : QStringLiteral("(e,n,q)");
}

// The number comes from the points already stored, so this must run after the new point is
// appended: with 3 stored it asks for P4.
void ChiediPunto() {
    ScriviMessaggio(
        TraduciFormato("Premere il tasto destro per finire. Inserire il punto P%s " + Suffisso(),
                       {QString::number(Punti.size() + 1)}));
    UI().SvuotaRigaComando();
}

void FinePresa() {
    ScriviMessaggio(
        TraduciFormato("Totale dei punti inseriti: %s .", {QString::number(Punti.size())}));
    UI().SvuotaRigaComando();
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    UI().ImpostaCursoreDisegno(1);
    // The dialog opens last, when command code and step are already 0, so it does not start with a
    // picking still in progress.
    ServiziRilievo.DialogoCalibrazione();
}

void CreaLayerCalibrazione() {
    // The mouse handler calls this at each press; the early return avoids refreshing the layer
    // list once CAL_N exists.
    if (CercaLayer(QStringLiteral("CAL_N"), StatoCAD.ListaLayer) >= 0)
        return;
    CercaOCreaLayer(QStringLiteral("CAL_N"));
    AggiornaElencoLayer();
}

// The member pointer lets one helper format whichever field is asked for. A null result gives an
// empty text, so the report keeps its five result places.
QString Valore(const RisultatoCalibrazione* r, double RisultatoCalibrazione::*campo, int decimali) {
    return r ? QString::number(r->*campo, 'f', decimali) : QString();
}

} // namespace

const std::vector<PuntoOrigineCalibrazione>& PuntiOrigineCalibrazione() {
    return Punti;
}

void AvviaPresaPuntiCalibrazione() {
    // The old command is cancelled before the new code is written to StatoComando below, so the
    // cancelling does not hit this one.
    AnnullaComando();
    DeselezionaTutto(false);
    // Without the object snap the pick cursor, else the crosshair of the snap aperture.
    UI().ImpostaCursoreDisegno(StatoCAD.ModiOsnap == 0 ? CursoreSelezione
                                                       : 1 + StatoCAD.AperturaOsnap);
    ScriviMessaggio(Traduci("CALIBRAZIONE CON N PUNTI: Inserire il punto P1 " + Suffisso()));
    UI().SvuotaRigaComando();
    StatoComando.Comando = ComandoCalibrazioneNPunti;
    StatoComando.Passo = 0;
    Punti.clear();
}

void CalibrazioneNPuntiMouseDown(int x, int y, int pulsante) {
    // Done before the button is examined, so the layer exists even when the first press is the
    // right button.
    CreaLayerCalibrazione();
    if (pulsante == PulsanteDestro) {
        FinePresa();
        return;
    }
    if (pulsante != PulsanteSinistro)
        return;
    // With 100 points stored the click is refused, but the command stays active until the right
    // button or Esc ends it.
    if (static_cast<int>(Punti.size()) >= MassimoPuntiCalibrazione) {
        MostraMessaggio(TraduciFormato("Attenzione: non si possono inserire più di %s punti",
                                       {QString::number(MassimoPuntiCalibrazione)}),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    // The index passed here counts from 0 while the label counts from 1: with 2 points stored,
    // index 2 goes with the mark P3.
    const PuntoComando3D p = PuntoCliccato(x, y, static_cast<int>(Punti.size()));
    SegnaPuntoPreso(p, QStringLiteral("P%1").arg(Punti.size() + 1), StatoCAD.TipoPunto,
                    StatoCAD.ScalaPunto);
    ScriviCoordinate(p.X, p.Y, p.Z);
    Punti.push_back({p.X, p.Y, p.Z});
    ChiediPunto();
    StatoComando.Passo = static_cast<qint16>(Punti.size());
}

void CalibrazioneNPuntiKeyDown(int tasto, const QString&) {
    if (tasto == TastoEsc)
        FinePresa();
}

const RisultatoCalibrazione* UltimaCalibrazione() {
    // This points into the stored object itself. A later registration changes what it shows and
    // DimenticaUltimaCalibrazione ends its life, so read it at once rather than keep it.
    return Ultima ? &*Ultima : nullptr;
}

void RegistraUltimaCalibrazione(const RisultatoCalibrazione& risultato) {
    Ultima = risultato;
}

void DimenticaUltimaCalibrazione() {
    Ultima.reset();
}

QString DomandaCalibrazione(const RisultatoCalibrazione& r) {
    return QStringList{
        TraduciFormato("Variazione di scala esistente:  1: %s",
                       {QString::number(r.ScalaPotenziale, 'f', 6)}),
        TraduciFormato("Variazione di scala da applicare:  1:%s",
                       {QString::number(r.ScalaApplicata, 'f', 6)}),
        TraduciFormato("Rotazione degli assi: %s g.", {QString::number(r.RotazioneGon, 'f', 4)}),
        TraduciFormato("Coordinata Nord di origine: %s", {QString::number(r.TN, 'f', 3)}),
        TraduciFormato("Coordinata Est di origine: %s", {QString::number(r.TE, 'f', 3)}),
        QString(),
        Traduci("Applicare la deformazione al disegno corrente?"),
    }
        .join('\n');
}

QStringList RapportoCalibrazione(const std::vector<QStringList>& righe, const QString& disegno,
                                 const RisultatoCalibrazione* r) {
    static constexpr ColonnaRapportoCalibrazione colonne[] = {
        {"§C§1§", "PUNTO", "§8§S§000§"},           {"§C§2§", "NORD;ORIGINE", "§13§D§000§"},
        {"§C§3§", "EST;ORIGINE", "§13§D§000§"},    {"§C§4§", "NORD;DESTIN", "§13§D§000§"},
        {"§C§5§", "EST;DESTIN", "§13§D§000§"},     {"§C§6§", "PESO", "§6§D§000§"},
        {"§C§7§", "NORD;CALCOLATO", "§13§D§000§"}, {"§C§8§", "EST;CALCOLATO", "§13§D§000§"},
        {"§C§9§", "SCARTO", "§8§D§000§"},
    };
    using R = RisultatoCalibrazione;
    const QStringList risultati = {Valore(r, &R::ScalaPotenziale, 6),
                                   Valore(r, &R::ScalaApplicata, 6), Valore(r, &R::RotazioneGon, 4),
                                   Valore(r, &R::TN, 3), Valore(r, &R::TE, 3)};
    std::vector<QStringList> celle;
    for (const QStringList& riga : righe) {
        // Rows are brought to exactly ten cells: one of 7 gets 3 empty cells, one of 12 loses its
        // last 2.
        QStringList c = riga.mid(0, 10);
        while (c.size() < 10)
            c << QString();
        celle.push_back(c);
    }
    return RapportoRototraslazione(
        colonne, TraduciFormato("ROTOTRASLAZIONE BARICENTRICA DI %s", {disegno.toUpper()}),
        risultati, QStringLiteral(" g."), celle);
}

void ApplicaCalibrazione(const RisultatoCalibrazione& r) {
    // A fresh operation number is taken first and passed to the whole move, which lets a single
    // undo reverse all of it.
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    // The east shift goes before the north one, the reverse of their order in the question and the
    // report.
    RototraslaTutteLeEntita(ComandoCalibrazioneNPunti, id, {r.Alfa, r.Beta, r.TE, r.TN});
    DeselezionaTutto(true);
    // The view follows unlogged, so that one undo takes the whole calibration back.
    EseguiZoomEstensioneTutto(false, false);
}

std::vector<PuntoNotoCalibrazione> PuntiNotiCalibrazione(int modo) {
    std::vector<PuntoNotoCalibrazione> punti;
    if (modo == 0) {
        Tabella tabella;
        if (ApriTabella(tabella, GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro +
                                     QStringLiteral(".vew")) != 0)
            return punti;
        // Deleted records still have an index in the table, hence the test on each one.
        for (int r = 0; r < tabella.ContaRecord(); ++r)
            if (!tabella.Cancellato(r))
                punti.push_back({tabella.LeggiTesto(r, "NUM").trimmed(),
                                 tabella.LeggiTesto(r, "EST").trimmed(),
                                 tabella.LeggiTesto(r, "NORD").trimmed()});
        ChiudiTabella(tabella);
        return punti;
    }
    QFile file(GlobaliLavoro.CartellaProgramma + QStringLiteral("POINTS.TXT"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return punti;
    QTextStream testo(&file);
    while (!testo.atEnd()) {
        const QString riga = testo.readLine();
        if (riga.trimmed().isEmpty())
            continue;
        const QStringList campi = riga.split(',');
        // Reading past the end with value gives an empty string instead of an invalid access:
        // "A,100" yields name A, E 100 and an empty N. Coordinates are handed over as text,
        // without a numeric check.
        punti.push_back(
            {campi.value(0).trimmed(), campi.value(1).trimmed(), campi.value(2).trimmed()});
    }
    return punti;
}
