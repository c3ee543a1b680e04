/*
 * Runs two commands that share one sequence of steps: text, and attribute definition. Step 0 takes
 * the start point, 1 the height, 2 the rotation and 3 the content. The mouse and key handlers turn
 * a click or a typed value into the same world data and pass it to common functions, which store
 * it, print the next prompt and advance StatoComando.Passo. The height is kept as a second point
 * above or away from the first, the rotation and lines in StatoTesto. A finished text returns to
 * step 0 for another, while a definition ends its command.
 */
#include "cad/create/CADComandiTesto.h"

#include "cad/input/CADInputPunti.h"
#include "cad/input/CADSelezione.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "cad/kinds/CADInfoEntita.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/CADUcs.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QStringList>
#include <cmath>

namespace {

constexpr int ComandoTestoCodice = 10;
constexpr int ComandoDefinizioneCodice = 25;
constexpr int SottotipoDefinizioneAttributo = 6;

// What TESTO keeps between its steps; points 1 and 2 live in the command's point slots.
struct StatoComandoTesto {
    double Rotazione = 0; // world radians
    // The lines accepted so far in step 3; a definition takes its single value straight from the
    // command line instead.
    QStringList Righe;
};
StatoComandoTesto StatoTesto;

// The result also serves as the proposed answer, so accepting a proposal gives the rounded value:
// with two decimals, 1.23456 is offered as 1.23.
QString TestoAltezza(double valore) {
    return QString::number(valore, 'f', StatoCAD.PrecisioneCoordinate);
}

QString TestoAngolo(double valore) {
    return QString::number(valore, 'f', StatoCAD.PrecisioneAngoli);
}

// The point `altezza` user units above `p` along the user Y axis.
PuntoComando3D PuntoSopra(const PuntoComando3D& p, double altezza) {
    // The shift is made in user coordinates and the result brought back to world ones, so "above"
    // follows a turned user system. With that system turned 90 degrees anticlockwise at the same
    // scale, height 2 over world (10, 5) gives (8, 5). Z is passed through unchanged.
    const double ux = TrasformaXUcs(UcsDaMondo, p.X, p.Y);
    const double uy = TrasformaYUcs(UcsDaMondo, p.X, p.Y) + altezza;
    return {TrasformaXUcs(UcsAMondo, ux, uy), TrasformaYUcs(UcsAMondo, ux, uy), p.Z};
}

bool LeggiValore(const QString& riga, double& valore) {
    const QString testo = riga.trimmed();
    if (!ControllaReale(testo))
        return false;
    // A value that converts but is not finite has already overwritten valore when false is
    // returned, so callers must go by the result.
    valore = ConvertiTestoReale(testo);
    return std::isfinite(valore);
}

void ChiediRotazione() {
    AccodaMessaggio("- " + Traduci("Inserire l'angolo di rotazione") + ":");
    UI().ProponiRigaComando(TestoAngolo(StatoCAD.UltimaRotazioneTesto));
    StatoComando.Passo = 2;
}

void PuntoInizialeDato(const PuntoComando3D& p1) {
    ScriviSlot(1, p1);
    const InfoStile* stile = StileDiTesto(StatoCAD.StileTestoCorrente);
    // A style with its own height skips step 1: at height 2.5 the second point is set 2.5 above
    // the first and the rotation is asked for directly. A missing style, or one with height 0,
    // leaves the height to the user.
    if (stile && stile->Altezza != 0) {
        ScriviSlot(2, PuntoSopra(p1, stile->Altezza));
        ChiediRotazione();
        return;
    }
    AccodaMessaggio("- " + Traduci("Inserire l'altezza del testo (in metri)"));
    UI().ProponiRigaComando(TestoAltezza(StatoCAD.UltimaAltezzaTesto));
    StatoComando.Passo = 1;
}

void AltezzaData(const PuntoComando3D& p2, double altezza) {
    // Only the second point is stored; altezza serves just for the message, so the two must
    // describe the same height.
    ScriviSlot(2, p2);
    SegnaPunto(p2);
    ScriviMessaggio(TestoAltezza(altezza));
    ChiediRotazione();
}

void RotazioneData(double rotazione, double mostrata) {
    // The same angle arrives in two forms: world radians for the geometry, and the user's units
    // and system for what is shown.
    StatoTesto.Rotazione = rotazione;
    RotazioneTestoMostrata = mostrata;
    ScriviMessaggio(TestoAngolo(mostrata));
    AccodaMessaggio("- " +
                    Traduci(StatoComando.Comando == ComandoDefinizioneCodice
                                ? "Inserire il valore di default dell'attributo"
                                : "Inserire il testo") +
                    ":");
    StatoTesto.Righe.clear();
    UI().SvuotaRigaComando();
    StatoComando.Passo = 3;
}

// The empty line: the text is drawn, recorded and added, and the next one is asked for.
void TestoFinito() {
    // All lines make one text entity: "A" and "B" are joined as "A\nB".
    const QString testo = StatoTesto.Righe.join(u'\n');
    const PuntoComando3D p1 = LeggiSlot(1), p2 = LeggiSlot(2);
    const double rotazione = StatoTesto.Rotazione;
    ImpostaColoreDisegno(StatoCAD.ColoreCorrente, StatoCAD.LayerCorrente);
    DisegnaDefinitivo([&] {
        DisegnaTesto(testo, StatoCAD.StileTestoCorrente, false, p1.X, p1.Y, p2.X, p2.Y, rotazione,
                     &TelaSchermo(), 0, 0, 1, 1);
    });
    AggiungiTesto(testo, StatoCAD.StileTestoCorrente, {p1.X, p1.Y, p1.Z}, {p2.X, p2.Y, p2.Z},
                  rotazione, 1,
                  {.Layer = StatoCAD.LayerCorrente,
                   .Colore = StatoCAD.ColoreCorrente,
                   .CodiceComando = ComandoTestoCodice,
                   .IdOperazione = StatoCAD.IdOperazioneAnnulla});
    StatoTesto.Righe.clear();
    // Comando is left as it is, so the next point starts another text in the same command.
    StatoComando.Passo = 0;
    ScriviMessaggio(RichiestaPunto("Inserire il punto iniziale"));
    UI().SvuotaRigaComando();
}

// The default value: the definition is added selected and shown in its information dialog,
// where the user gives its tag, prompt and flags; the command ends after one definition.
void DefinizioneFinita(const QString& valore) {
    const PuntoComando3D p1 = LeggiSlot(1), p2 = LeggiSlot(2);
    // The old selection is cleared before the definition is added with mark 1, so that with the
    // counter set to 1 the information dialog gets this entity alone.
    DeselezionaTutto(false);
    // Leaving step 3 before the dialog opens makes RigheTestoInCorso false while it is shown.
    StatoComando.Passo = 0;
    UI().SvuotaRigaComando();
    DatiTesto definizione;
    definizione.Sottotipo = SottotipoDefinizioneAttributo;
    definizione.Testo = valore;
    definizione.X1 = p1.X, definizione.Y1 = p1.Y, definizione.Z1 = p1.Z;
    definizione.X2 = p2.X, definizione.Y2 = p2.Y, definizione.Z2 = p2.Z;
    definizione.Rotazione = StatoTesto.Rotazione;
    definizione.Stile = StatoCAD.StileTestoCorrente;
    AggiungiTestoAttributo(definizione, {.Layer = StatoCAD.LayerCorrente,
                                         .Colore = StatoCAD.ColoreCorrente,
                                         .Marca = 1,
                                         .CodiceComando = ComandoDefinizioneCodice,
                                         .IdOperazione = StatoCAD.IdOperazioneAnnulla});
    StatoCAD.ContatoreSelezionati = 1;
    MostraInfoEntitaSelezionate(0, 0);
    DeselezionaTutto(false);
    StatoCAD.ContatoreSelezionati = 0;
    // Unlike TestoFinito, nothing here draws the entity directly; the regeneration brings it to
    // the screen.
    RigeneraDisegno(true);
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
}

} // namespace

void ComandoTesto() {
    StatoTesto.Righe.clear();
    AvviaComandoDisegno(ComandoTestoCodice,
                        Traduci("TESTO") + ": " + RichiestaPunto("Inserire il punto iniziale"));
}

void ComandoDefinizioneAttributo() {
    StatoTesto.Righe.clear();
    AvviaComandoDisegno(ComandoDefinizioneCodice, Traduci("DEFINIZIONE ATTRIBUTO") + ": " +
                                                      RichiestaPunto("Inserire il punto iniziale"));
}

bool RigheTestoInCorso() {
    // Step numbers are reused by other commands, so step 3 counts only together with one of these
    // two codes.
    return (StatoComando.Comando == ComandoTestoCodice ||
            StatoComando.Comando == ComandoDefinizioneCodice) &&
           StatoComando.Passo == 3;
}

void ComandoTestoMouseDown(int x, int y, int pulsante) {
    // The right button closes the command in any step, even step 3, where lines already typed are
    // not made into a text.
    if (pulsante == 1) {
        ChiudiComandoDisegno();
        return;
    }
    // A click while the lines are typed would take what the user is writing.
    if (pulsante != 0 || StatoComando.Passo == 3)
        return;
    UI().SvuotaRigaComando();
    PuntoComando3D punto = PuntoDaPixel(x, y);
    AgganciaPuntoComando(-1, punto);
    const PuntoComando3D p1 = LeggiSlot(1);
    switch (StatoComando.Passo) {
    case 0:
        SegnaPunto(punto);
        ScriviPuntoUtente(punto);
        PuntoInizialeDato(punto);
        break;
    case 1:
        // The clicked point takes the start point's Z, and the height is the plane distance
        // between them in user coordinates, whatever the direction: from (0, 0) a click at (3, 4)
        // gives 5.
        punto.Z = p1.Z;
        AltezzaData(punto, DistanzaPianaUcs(p1.X, p1.Y, punto.X, punto.Y));
        break;
    case 2: {
        punto.Z = p1.Z;
        SegnaPunto(punto);
        const double rotazione = CalcolaAngoloDirezione(p1.X, p1.Y, punto.X, punto.Y);
        // Shown as typed: in the user's units, relative to the user coordinate system.
        RotazioneData(rotazione, ConvertiAngolo(AngoloInternoAUtente,
                                                TrasformaAngoloRadiantiUcs(UcsDaMondo, rotazione)));
        break;
    }
    default:
        break;
    }
}

void ComandoTestoKeyDown(int tasto, const QString& rigaComando) {
    if (tasto == TastoEsc) {
        ChiudiComandoDisegno();
        return;
    }
    if (tasto != TastoInvio)
        return;
    // A refusal leaves Passo unchanged, so the same question can be answered again.
    auto rifiuta = [](const char* messaggio) {
        ScriviMessaggio(Traduci(messaggio));
        UI().SvuotaRigaComando();
    };
    double valore = 0;
    switch (StatoComando.Passo) {
    case 0: {
        PuntoComando3D mondo, digitato;
        if (!LeggiPuntoDigitato(rigaComando, mondo, digitato)) {
            rifiuta("Punto non valido - Reinserirlo");
            return;
        }
        SegnaPunto(mondo);
        ScriviPuntoDigitato(digitato);
        PuntoInizialeDato(mondo);
        break;
    }
    case 1:
        if (!LeggiValore(rigaComando, valore)) {
            rifiuta("Altezza non valida - Reinserirla");
            return;
        }
        // The typed height becomes a point, so slot 2 is filled just as it is after a click.
        AltezzaData(PuntoSopra(LeggiSlot(1), valore), valore);
        break;
    case 2:
        if (!LeggiValore(rigaComando, valore)) {
            rifiuta("Angolo non valido - Reinserirlo");
            return;
        }
        // This is the mouse path's conversion in reverse: units to internal first, then user
        // system to world, because the rotation between systems works on radians.
        RotazioneData(
            TrasformaAngoloRadiantiUcs(UcsAMondo, ConvertiAngolo(AngoloUtenteAInterno, valore)),
            valore);
        break;
    case 3: {
        // Trimming makes a line of blanks count as empty, which finishes a text; for a definition
        // even an empty line is taken as the default value.
        const QString riga = rigaComando.trimmed();
        if (StatoComando.Comando == ComandoDefinizioneCodice) {
            DefinizioneFinita(riga);
            return;
        }
        if (riga.isEmpty()) {
            TestoFinito();
            return;
        }
        StatoTesto.Righe.append(riga);
        ScriviMessaggio(riga);
        UI().SvuotaRigaComando();
        break;
    }
    default:
        break;
    }
}
