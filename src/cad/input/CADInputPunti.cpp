/*
 * Supplies drawing commands with their points and with the frame they run in. A point comes from a
 * pixel, and may then be snapped, or from typed text in the user coordinate system converted to
 * world; it is kept in numbered slots of `StatoCAD.PuntiComando`, from which the rubber line is
 * drawn. `AvviaComandoDisegno` opens a command and `ConcludiComandoDisegno` resets it, both
 * through the shared `StatoComando`. Its flag `AnteprimaDisegnata` must match what is on the
 * image, because a rubber line is removed by drawing it again.
 */
#include "cad/input/CADInputPunti.h"

#include "cad/input/CADOsnap.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/CADUcs.h"
#include "foundation/Costanti.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int TipoLineaPieno = -2;
constexpr int SimboloPiu = 2;
constexpr double DimensioneSegno = 3;

} // namespace

QString SuffissoCoordinate() {
    return Traduci(StatoCAD.OrdineCoordinate == 0 ? "(e,n,q)" : "(n,e,q)");
}

// Text and suffix are translated separately, so `testo` must be the bare prompt, without the
// coordinate order.
QString RichiestaPunto(const char* testo) {
    return Traduci(testo) + " " + SuffissoCoordinate();
}

// The mouse gives no elevation, so Z takes the default one.
PuntoComando3D PuntoDaPixel(int x, int y) {
    return {ConvertiXMondo(x), ConvertiYMondo(y), QuotaPredefinitaPunto()};
}

void AgganciaPuntoComando(int numeroPunti, PuntoComando3D& punto) {
    CercaPuntoOsnap(numeroPunti, punto.X, punto.Y, punto.Z, punto.X, punto.Y);
}

// On failure neither output is touched. On success `digitato` keeps the user coordinates as typed
// and `mondo` the converted ones; each world coordinate needs both typed ones, because the user
// system may be rotated.
bool LeggiPuntoDigitato(const QString& testo, PuntoComando3D& mondo, PuntoComando3D& digitato) {
    PuntoComando3D letto;
    if (!LeggiPuntoDaTesto(testo.trimmed(), letto.X, letto.Y, letto.Z))
        return false;
    digitato = letto;
    mondo = {TrasformaXUcs(UcsAMondo, letto.X, letto.Y), TrasformaYUcs(UcsAMondo, letto.X, letto.Y),
             TrasformaQuotaUcs(UcsAMondo, letto.Z)};
    return true;
}

// Adds the message to the silent reading above and leaves the typed text in the command line.
bool LeggiPuntoDigitatoOAvvisa(const QString& testo, PuntoComando3D& mondo,
                               PuntoComando3D& digitato) {
    if (LeggiPuntoDigitato(testo, mondo, digitato))
        return true;
    ScriviMessaggio(Traduci("Punto non valido - Reinserirlo"));
    return false;
}

// Also empties the command line on failure, so the user starts again from a blank one.
bool LeggiPuntoDigitatoORiprova(const QString& testo, PuntoComando3D& mondo,
                                PuntoComando3D& digitato) {
    if (LeggiPuntoDigitatoOAvvisa(testo, mondo, digitato))
        return true;
    UI().SvuotaRigaComando();
    return false;
}

void ScriviPuntoUtente(const PuntoComando3D& p) {
    ScriviCoordinate(TrasformaXUcs(UcsDaMondo, p.X, p.Y), TrasformaYUcs(UcsDaMondo, p.X, p.Y),
                     TrasformaQuotaUcs(UcsDaMondo, p.Z));
}

// The values are already in the user system: converting them as `ScriviPuntoUtente` does would
// transform them twice.
void ScriviPuntoDigitato(const PuntoComando3D& digitato) {
    ScriviCoordinate(digitato.X, digitato.Y, digitato.Z);
}

bool LeggiRealeDigitato(const QString& testo, double& valore) {
    bool ok = false;
    const double letto = testo.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(letto))
        return false;
    valore = letto;
    return true;
}

void ScriviDistanza(double distanza) {
    ScriviMessaggio(QString::number(distanza, 'f', StatoCAD.PrecisioneCoordinate).trimmed());
}

void ScriviAngolo(double angolo) {
    // Keeps the number of decimals within 0 and 20: a setting of -1 prints none, one of 35 prints
    // 20.
    constexpr int MassimoDecimali = 20;
    ScriviMessaggio(
        QString::number(angolo, 'f', std::clamp(StatoCAD.PrecisioneAngoli, 0, MassimoDecimali))
            .trimmed());
}

void SegnaPunto(const PuntoComando3D& punto) {
    DisegnaSimboloPunto(PennaCopia, SimboloPiu, TelaSchermo(), punto.X, punto.Y, DimensioneSegno);
    MostraDisegno();
}

void SegnaPuntoPreso(const PuntoComando3D& punto, const QString& etichetta, int codice,
                     double dimensione) {
    constexpr int Rosso = 255;
    ImpostaColoreDisegno(Rosso, -1);
    Tela& tela = TelaSchermo();
    DisegnaSimboloPunto(PennaCopia, codice, tela, punto.X, punto.Y, dimensione);
    // Turns pixel counts into world units, so the label keeps its distance from the point at every
    // zoom. At scale 0.5 it starts 2 units right of and above the point, and the second text point
    // lies 10 units above it.
    const double pixel = StatoCAD.ScalaVista;
    DisegnaTesto(etichetta, StatoCAD.StileTestoCorrente, false, punto.X + 4 * pixel,
                 punto.Y + 4 * pixel, punto.X + 4 * pixel, punto.Y + 20 * pixel, 0, &tela, 0, 0, 1,
                 1);
    MostraDisegno();
    // Puts back the drawing colour changed above, so what is drawn next does not come out red.
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
}

int TipoLineaComando() {
    return CalcolaTipoLineaEffettivo(StatoCAD.TipoLineaCorrente, StatoCAD.LayerCorrente);
}

// Other buttons leave the typed text alone.
void ClicSvuotaRigaComando(int pulsante) {
    if (pulsante == 0 || pulsante == 1)
        UI().SvuotaRigaComando();
}

// True only for the left button. After a right click `termina` has already run, so the caller must
// stop on false and not touch the command's state.
bool ClicSinistroOTermina(int pulsante, void (*termina)()) {
    ClicSvuotaRigaComando(pulsante);
    if (pulsante == 1)
        termina();
    return pulsante == 0;
}

PuntoComando3D PuntoCliccato(int x, int y, int numeroPunti) {
    PuntoComando3D punto = PuntoDaPixel(x, y);
    AgganciaPuntoComando(numeroPunti, punto);
    return punto;
}

// `elastico` must read its points from the slots and draw so that a second call erases the first.
// It runs once with the old slot to remove, then with the new one to show. The slot's Z is kept,
// and no snap is applied while moving.
void ElasticoSuPuntatore(int slot, int x, int y, void (*elastico)()) {
    if (StatoComando.AnteprimaDisegnata)
        elastico();
    else
        StatoComando.AnteprimaDisegnata = true;
    PuntoComando3D punto = LeggiSlot(slot);
    punto.X = ConvertiXMondo(x);
    punto.Y = ConvertiYMondo(y);
    ScriviSlot(slot, punto);
    elastico();
}

void MostraDisegno() {
    TelaSchermo().Rilascia();
    UI().AggiornaAreaDisegno();
}

void DisegnaDefinitivo(const std::function<void()>& disegna) {
    // In mode 1 the drawing is done twice, first under mode 2 and then under mode 1, so `disegna`
    // must only draw: creating an entity or advancing a step in it would happen twice.
    if (StatoCAD.ModoVisualizzazione == 1) {
        StatoCAD.ModoVisualizzazione = 2;
        disegna();
        StatoCAD.ModoVisualizzazione = 1;
    }
    disegna();
    MostraDisegno();
}

void AvviaComandoDisegno(int comando, const QString& richiesta) {
    // Comes first, while `StatoComando` still describes the previous command; the lines below
    // overwrite it.
    AnnullaComando();
    ScriviMessaggio(richiesta);
    UI().SvuotaRigaComando();
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
    StatoComando.Comando = static_cast<qint16>(comando);
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
    ImpostaCursoreDisegno();
    // Each command gets a new undo number, raised before the operation is marked.
    ++StatoCAD.IdOperazioneAnnulla;
    SegnaOperazioneDisegno();
}

void ChiudiComandoDisegno() {
    // Between two entities (step 0) a command that made some loses nothing: its entities
    // stay, and no cancellation is said.
    if (!(StatoComando.Passo == 0 && ComandoHaCreato()))
        ScriviMessaggio(Traduci("- Annullato -"));
    // Must follow the test above, since it resets `Passo`. A command stopped at step 1 prints the
    // cancellation even if it has already made entities.
    ConcludiComandoDisegno();
}

void ConcludiComandoDisegno() {
    UI().SvuotaRigaComando();
    StatoComando.ComandoDisegno = 0;
    StatoComando.OperazioneDisegno = 0;
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
    StatoComando.AnteprimaPolilinea = false;
    UI().ImpostaCursoreDisegno(1);
}

// Both slots receive the point, so the rubber line starts with zero length and slot 2 already has
// a valid Z for the mouse moves, which only change X and Y.
void PrimoPuntoComando(const PuntoComando3D& primo) {
    ScriviSlot(1, primo);
    ScriviSlot(2, primo);
    SegnaPunto(primo);
}

void ChiediSecondoPunto(const char* richiesta) {
    AccodaMessaggio("- " + Traduci(richiesta));
    UI().SvuotaRigaComando();
    StatoComando.Passo = 1;
    // No line is on the image yet, so the first mouse move draws without erasing.
    StatoComando.AnteprimaDisegnata = false;
}

// Called twice with the same slots it leaves the image unchanged, because the pen is XOR. The
// colour is set at each call for the same reason: another colour would not cancel the line.
void ElasticoPrimoSecondo() {
    const PuntoComando3D p1 = LeggiSlot(1), p2 = LeggiSlot(2);
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
    DisegnaLineaTipo(PennaXor, TipoLineaPieno, StatoCAD.LayerCorrente, p1.X, p1.Y, p2.X, p2.Y, 0,
                     TelaSchermo());
    MostraDisegno();
}

// Call it before changing slot 1 or 2, or the line drawn would not cover the old one. It returns
// true only if a line was there to remove, so a second call gives false.
bool TogliElasticoPrimoSecondo(int) {
    if (!StatoComando.AnteprimaDisegnata)
        return false;
    ElasticoPrimoSecondo();
    StatoComando.AnteprimaDisegnata = false;
    return true;
}

PuntoComando3D LeggiSlot(int n) {
    const auto& p = StatoCAD.PuntiComando;
    // Slots count from 1 and take three places each: slot 2 starts at index 3 and uses 3, 4 and 5
    // for X, Y and Z. `n` is not checked, so it must be at least 1 and within the array.
    const int i = (n - 1) * 3;
    return {p[i], p[i + 1], p[i + 2]};
}

void ScriviSlot(int n, const PuntoComando3D& punto) {
    auto& p = StatoCAD.PuntiComando;
    const int i = (n - 1) * 3;
    p[i] = punto.X, p[i + 1] = punto.Y, p[i + 2] = punto.Z;
}
