/*
 * Keeps the list of titles in a text file, works out the height and wording of a title, and places
 * it in the drawing as a text entity. Preparation starts the command and stores title and height
 * in one shared record. A click or a typed point then supplies the position, and both routes end
 * in the same placing function, so a title must be prepared before either handler places a point.
 */
#include "cad/create/CADTestoPredefinito.h"

#include "cad/input/CADInputPunti.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADTela.h"
#include "foundation/CADUcs.h"
#include "foundation/FileTesto.h"
#include "platform/Codifica.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"

#include <QFile>

#include <cmath>

namespace {

struct TestoPronto {
    QString Titolo;
    double Altezza = 0;
} Preparato;

// Draws the title on the screen, adds the matching entity and ends the command. The prepared
// record is not cleared and stays readable until the next preparation.
void PosaTitolo(const PuntoComando3D& p1) {
    // Upright in the user system: its X axis gives the base line, its Y axis the height.
    const double rotazione = TrasformaAngoloRadiantiUcs(UcsAMondo, 0);
    const double h = Preparato.Altezza;
    // The second point lies at the text height, a quarter turn counterclockwise from the base
    // line: with height 2, rotation 0 gives (X, Y+2) and a quarter turn gives (X-2, Y).
    const PuntoComando3D p2{p1.X - h * std::sin(rotazione), p1.Y + h * std::cos(rotazione), p1.Z};
    ImpostaColoreDisegno(StatoCAD.ColoreCorrente, StatoCAD.LayerCorrente);
    DisegnaDefinitivo([&] {
        DisegnaTesto(Preparato.Titolo, StatoCAD.StileTestoCorrente, false, p1.X, p1.Y, p2.X, p2.Y,
                     rotazione, &TelaSchermo(), 0, 0, 1, 1);
    });
    AggiungiTesto(Preparato.Titolo, StatoCAD.StileTestoCorrente, {p1.X, p1.Y, p1.Z},
                  {p2.X, p2.Y, p2.Z}, rotazione, 1,
                  {.Layer = StatoCAD.LayerCorrente,
                   .Colore = StatoCAD.ColoreCorrente,
                   .CodiceComando = ComandoTestoPredefinito,
                   .IdOperazione = StatoCAD.IdOperazioneAnnulla});
    StatoCAD.DisegnoModificato = true;
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    UI().SvuotaRigaComando();
    UI().ImpostaCursoreDisegno(1);
}

} // namespace

std::optional<QStringList> LeggiTitoli(const QString& nomeFile) {
    QFile file(RisolviPercorso(StatoCAD.CartellaProgramma + nomeFile));
    // A file that cannot be opened also gives no value, while an empty file gives an empty list.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString testo = DaWindows1252(file.readAll());
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only one final line end is dropped, so "A\nB\n" gives two titles, while blank lines
    // elsewhere stay as empty titles.
    if (testo.endsWith(u'\n'))
        testo.chop(1);
    // Splitting an empty text would give one empty title, hence the separate case.
    return testo.isEmpty() ? QStringList() : testo.split(u'\n');
}

bool SalvaTitoli(const QString& nomeFile, const QStringList& titoli) {
    return SalvaRighe(StatoCAD.CartellaProgramma + nomeFile, titoli);
}

double AltezzaTestoPredefinito(double millimetri, int indiceScala) {
    // The division turns millimetres into metres: 3 mm at index 1 (scale 100) is 0.3 before the
    // user-axis conversion. An index outside the list counts as scale 0.
    const double scala = ScaleTestoPredefinito.value(indiceScala).toDouble();
    return ScalaLunghezzaXUcs(UcsAMondo, millimetri * scala / 1000);
}

QString TitoloTestoPredefinito(const QString& titolo, int indiceScala, bool fattoreScala) {
    if (!fattoreScala)
        return titolo;
    // With index 1, "Pianta" becomes "Pianta - Sc. 1/100".
    return titolo + QStringLiteral(" - Sc. 1/") +
           ScaleTestoPredefinito.value(indiceScala).section(u'/', 0, 0);
}

void PreparaTestoPredefinito(const QString& titolo, double altezza) {
    AvviaComandoDisegno(ComandoTestoPredefinito,
                        Traduci("TESTO") + ": " + RichiestaPunto("Inserire il punto iniziale"));
    Preparato = {titolo, altezza};
}

QString TitoloPreparato() {
    return Preparato.Titolo;
}

double AltezzaPreparata() {
    return Preparato.Altezza;
}

void ComandoTestoPredefinitoMouseDown(int x, int y, int pulsante) {
    if (pulsante == 1) {
        ChiudiComandoDisegno();
        return;
    }
    if (pulsante != 0)
        return;
    UI().SvuotaRigaComando();
    const PuntoComando3D punto = PuntoCliccato(x, y, -1);
    ScriviPuntoUtente(punto);
    PosaTitolo(punto);
}

void ComandoTestoPredefinitoKeyDown(int tasto, const QString& rigaComando) {
    if (tasto == TastoEsc) {
        ChiudiComandoDisegno();
        return;
    }
    if (tasto != TastoInvio)
        return;
    // The world point places the text; the typed one is only echoed.
    PuntoComando3D mondo, digitato;
    if (!LeggiPuntoDigitatoORiprova(rigaComando, mondo, digitato))
        return;
    ScriviPuntoDigitato(digitato);
    PosaTitolo(mondo);
}
