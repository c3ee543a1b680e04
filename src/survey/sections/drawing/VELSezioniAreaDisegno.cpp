/*
 * Places the area report in the drawing as lines of text, and provides the steps by which a report
 * waits for its top-left point. A click or a typed point reaches a PassoRelazione function, which
 * calls the writer it was given and then ends the operation. For the area report the writer leads
 * to DisegnaRelazioneAreaSezione, which opens the work table, builds all the lines and passes them
 * to DisegnaLineeRelazione.
 */
#include "survey/sections/drawing/VELSezioniAreaDisegno.h"

#include "cad/input/CADInputPunti.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/sections/computations/VELSezioniArea.h"

#include <algorithm>

namespace {

QString Destra(const QString& testo, int larghezza) {
    return RiempiASinistra(testo, larghezza, u' ');
}

// The column widths come from the layout that RigaTestoArea also gets for the rows. With a
// reference elevation the first title spans two fields, Exp and SN, and each model has a column of
// its own, as wide as Area, in place of the single area column.
QString IntestazioneRelazione(const TracciatoArea& t, const QString& nome1, const QString& nome2) {
    if (!t.QuotaRiferimento)
        return CentraTesto(Traduci("Calcolo"), t.Exp, u' ') + Destra(Traduci("Scavo"), t.Scavo) +
               Destra(Traduci("Riporto"), t.Riporto) + Destra(Traduci("Area"), t.Area);
    return CentraTesto(Traduci("Calcolo"), t.Exp + t.SN, u' ') +
           Destra(nome1 + QStringLiteral("  "), t.Area) +
           Destra(nome2 + QStringLiteral("  "), t.Area) + Destra(Traduci("Scavo"), t.Scavo) +
           Destra(Traduci("Riporto"), t.Riporto);
}

// The end of a report operation once the report is placed.
void TerminaRelazione() {
    UI().SvuotaRigaComando();
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    UI().ImpostaCursoreDisegno(1);
}

// Gives the report the signature of ScrittoreRelazione, a plain function pointer, and drops the
// end position, which the interactive steps do not need.
void PosizionaRelazione(double x, double y) {
    double xFine = 0, yFine = 0;
    DisegnaRelazioneAreaSezione(x, y, xFine, yFine);
}

} // namespace

void AvviaRelazioneAreaSezione() {
    AvviaComandoDisegno(
        ComandoAreaSezione,
        RichiestaPunto("SEZIONI - CALCOLO AREA: Inserire il punto iniziale del dxf"));
}

// The table is opened before the sizes are checked, so it is still open when these are refused;
// `h` and `d` are written only on success.
bool ApriRelazioneDisegno(const QString& tabella, const UsciteRelazione& uscite, int scala,
                          Tabella& t, double& h, double& d) {
    if (!t.Apri(tabella)) {
        MostraMessaggio(Traduci("Attenzione: errore durante la generazione del dxf"),
                        MB_OK | MB_ICONWARNING);
        return false;
    }
    if (const QString rifiuto = ControllaTestiArea(uscite.HTesto, uscite.Dist, scala);
        !rifiuto.isEmpty()) {
        MostraMessaggio(rifiuto, MB_OK | MB_ICONWARNING);
        return false;
    }
    // The conversions have no check of their own and rely on ControllaTestiArea having accepted
    // both texts. At scale 200 a height of 2.5 gives 0.5 drawing units.
    h = scala * uscite.HTesto.trimmed().toDouble() / 1000;
    d = scala * uscite.Dist.trimmed().toDouble() / 1000;
    return true;
}

void DisegnaRelazioneAreaSezione(double x, double y, double& xFine, double& yFine) {
    const ImpostazioniCalcoloArea imp = LeggiImpostazioniCalcoloArea();
    Tabella area;
    double h = 0, d = 0;
    if (!ApriRelazioneDisegno(FileAreaSezione(), imp, imp.Scala, area, h, d))
        return;
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    const QString nome1 = LeggiNomeModello(lavoro, imp.Q1),
                  nome2 = LeggiNomeModello(lavoro, imp.Q2);
    const TracciatoArea t = LeggiTracciatoArea(area);

    // With the first base one step below y, the steps put the titles at y - d and y - 2d, the
    // header at y - 5d and the first row at y - 7d.
    QList<LineaRelazione> linee{
        {CentraTitolo(TraduciFormato("Sezione %s del lavoro %s", {imp.NomeSez, lavoro}), 80)},
        {CentraTitolo(TraduciFormato("Calcolo area tra %s e %s", {nome1, nome2}), 80), 3},
        {IntestazioneRelazione(t, nome1, nome2), 2}};
    for (int r = 0; r < area.ContaRecord(); ++r)
        linee.append({RigaTestoArea(area, r, t)});
    // The rows are already copied as text, so the table need not stay open while drawing.
    area.Chiudi();

    double lunghezza = DisegnaLineeRelazione(linee, x, y, h, d);
    // `y` is this function's own copy, moved down by the call above to the next free line. The
    // outputs are set only here, after the early return.
    xFine = x + lunghezza;
    yFine = y;
}

double DisegnaLineeRelazione(const QList<LineaRelazione>& linee, double x, double& y, double h,
                             double d) {
    const int stile = StatoCAD.StileTestoCorrente;
    double lunghezza = 0;
    y -= d;
    {
        // The count assumes exactly three lines, two titles and the header, before the rows; a
        // report with another heading would need this number and the test in the loop changed.
        FaseAttesa attesa(Traduci("Generazione dxf in corso..."), int(linee.size()) - 3);
        for (qsizetype i = 0; i < linee.size(); ++i) {
            const LineaRelazione& linea = linee[i];
            AggiungiTesto(linea.Testo, stile, {x, y, 0}, {x, y + h, 0}, 0, 1,
                          {.Layer = StatoCAD.LayerCorrente,
                           .Colore = StatoCAD.ColoreCorrente,
                           .Stato = CodiceDisegniRilievo});
            // Measured with the style and height the text is drawn with, so the caller gets the
            // real width of the report.
            lunghezza = std::max(lunghezza, CalcolaLunghezzaTesto(linea.Testo, stile, h));
            y -= linea.PassiDopo * d;
            if (i >= 3)
                attesa.Avanza(int(i) - 3);
        }
    }
    StatoCAD.DisegnoModificato = true;
    int selezionati = 0;
    StatoCAD.ContatoreEntita = AggiornaContatoreOggetti(selezionati);
    RigeneraDisegno(true);
    return lunghezza;
}

// Button 1 cancels and button 0 places; others do nothing beyond the call on the command line. The
// writer returns no result, so the operation ends even when it could draw nothing.
void PassoRelazioneMouseDown(int x, int y, int pulsante, ScrittoreRelazione scrivi) {
    ClicSvuotaRigaComando(pulsante);
    if (pulsante == 1) {
        ChiudiComandoDisegno();
        return;
    }
    if (pulsante != 0)
        return;
    const PuntoComando3D punto = PuntoCliccato(x, y, -1);
    scrivi(punto.X, punto.Y);
    TerminaRelazione();
}

void PassoRelazioneKeyDown(int tasto, const QString& rigaComando, ScrittoreRelazione scrivi) {
    if (!InvioOTermina(tasto, ChiudiComandoDisegno))
        return;
    PuntoComando3D mondo, digitato;
    // After a text that is not a point only the command line is emptied; the operation's state is
    // not touched, so the next click or Enter is still taken as the report's point.
    if (!LeggiPuntoDigitatoOAvvisa(rigaComando, mondo, digitato)) {
        UI().SvuotaRigaComando();
        return;
    }
    scrivi(mondo.X, mondo.Y);
    TerminaRelazione();
}

void AreaSezioneMouseDown(int x, int y, int pulsante) {
    PassoRelazioneMouseDown(x, y, pulsante, PosizionaRelazione);
}

void AreaSezioneKeyDown(int tasto, const QString& rigaComando) {
    PassoRelazioneKeyDown(tasto, rigaComando, PosizionaRelazione);
}
