#include "cad/create/CADInterroga.h"

#include "cad/input/CADSelezione.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/CADUcs.h"
#include "foundation/Costanti.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int LineaPunteggiata = -3;
constexpr int MassimoDecimali = 20;
constexpr double GonPerRadiante = 200 / std::numbers::pi;

// A point of the inquiry: where it is drawn, and what is measured and printed.
struct PuntoInterrogato {
    PuntoComando3D Mondo;
    PuntoComando3D Utente;
};

// The points given so far to the inquiry in progress, in input order. They outlive a view
// change, which suspends the inquiry and resumes it at the same step.
std::vector<PuntoInterrogato> Punti;

// Fixed decimals, "." as separator; a value that rounds to zero loses its sign, so that a
// coordinate a hair below zero reads 0.000 and not -0.000.
QString Numero(double valore, int decimali) {
    QString testo = QString::number(valore, 'f', std::clamp(decimali, 0, MassimoDecimali));
    if (testo.startsWith(u'-') && std::all_of(testo.cbegin() + 1, testo.cend(),
                                              [](QChar c) { return c == u'0' || c == u'.'; }))
        testo.remove(0, 1);
    return testo;
}

QString Lunghezza(double valore) {
    return Numero(valore, StatoCAD.PrecisioneCoordinate);
}

// Angles are reported in gon whatever the angle unit of the drawing.
QString Gon(double radianti) {
    return Numero(radianti * GonPerRadiante, StatoCAD.PrecisioneAngoli);
}

bool NordPrima() {
    return StatoCAD.OrdineCoordinate == 1;
}

// The three coordinates in the order the user reads them.
QStringList Coordinate(const PuntoComando3D& p) {
    return NordPrima() ? QStringList{Lunghezza(p.Y), Lunghezza(p.X), Lunghezza(p.Z)}
                       : QStringList{Lunghezza(p.X), Lunghezza(p.Y), Lunghezza(p.Z)};
}

QString Terna(const PuntoComando3D& p) {
    return u'(' + Coordinate(p).join(u',') + u')';
}

PuntoComando3D InUtente(const PuntoComando3D& mondo) {
    return {TrasformaXUcs(UcsDaMondo, mondo.X, mondo.Y),
            TrasformaYUcs(UcsDaMondo, mondo.X, mondo.Y), TrasformaQuotaUcs(UcsDaMondo, mondo.Z)};
}

// A click: the world point of the pixel at the default elevation, snapped with the points
// already given as point count.
PuntoInterrogato PuntoCliccatoInterrogazione(int x, int y) {
    const PuntoComando3D mondo = PuntoCliccato(x, y, StatoComando.Passo);
    return {mondo, InUtente(mondo)};
}

// A typed point is in the user system already. False, with the message and the command line
// emptied, when it does not read.
bool PuntoDigitatoInterrogazione(const QString& rigaComando, PuntoInterrogato& punto) {
    if (LeggiPuntoDigitatoOAvvisa(rigaComando, punto.Mondo, punto.Utente))
        return true;
    UI().SvuotaRigaComando();
    return false;
}

void SegmentoPunteggiato(const PuntoComando3D& a, const PuntoComando3D& b) {
    ImpostaColoreDisegno(Bianco, 0);
    DisegnaLineaTipo(PennaCopia, LineaPunteggiata, 0, a.X, a.Y, b.X, b.Y, 0, TelaSchermo());
    MostraDisegno();
}

void PuntoAggiunto(const PuntoInterrogato& punto) {
    Punti.push_back(punto);
    StatoComando.Passo = static_cast<int>(Punti.size());
}

// The inquiry is over: idle drawing, nothing selected.
void TerminaInterrogazione(bool deseleziona) {
    UI().SvuotaRigaComando();
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
    UI().ImpostaCursoreDisegno(CursorePiano);
    if (deseleziona)
        DeselezionaTutto(false);
    Punti.clear();
}

void AnnullaInterrogazione(bool deseleziona) {
    ScriviMessaggio(Traduci("- Annullato -"));
    TerminaInterrogazione(deseleziona);
}

// What an inquiry does with a point given, and at its end by the right button or Esc.
struct Interrogazione {
    void (*Punto)(const PuntoInterrogato& punto);
    void (*Fine)(bool destro);
};

void MouseInterrogazione(const Interrogazione& interrogazione, int x, int y, int pulsante) {
    if (pulsante == PulsanteDestro) {
        interrogazione.Fine(true);
    } else if (pulsante == PulsanteSinistro) {
        UI().SvuotaRigaComando();
        interrogazione.Punto(PuntoCliccatoInterrogazione(x, y));
    }
}

void TastoInterrogazione(const Interrogazione& interrogazione, int tasto,
                         const QString& rigaComando) {
    if (tasto == TastoEsc) {
        interrogazione.Fine(false);
        return;
    }
    PuntoInterrogato punto;
    if (tasto == TastoInvio && PuntoDigitatoInterrogazione(rigaComando, punto)) {
        interrogazione.Punto(punto);
        UI().SvuotaRigaComando();
    }
}

// ---- COORDINATE ---------------------------------------------------------------------------

void PuntoCoordinate(const PuntoInterrogato& punto) {
    ScriviMessaggio(TraduciFormato(NordPrima() ? "Coordinate (n,e,q)= (%s,%s,%s)"
                                               : "Coordinate (e,n,q)= (%s,%s,%s)",
                                   Coordinate(punto.Utente)));
}

// Only the right button deselects: Esc leaves the selection to the command line's own Esc.
const Interrogazione InterrogaCoordinate{PuntoCoordinate, AnnullaInterrogazione};

// ---- DISTANZA TRA PUNTI -------------------------------------------------------------------

void FineConAnnullamento(bool) {
    AnnullaInterrogazione(true);
}

void StampaDistanza(const PuntoComando3D& p1, const PuntoComando3D& p2) {
    const double de = p2.X - p1.X, dn = p2.Y - p1.Y, dq = p2.Z - p1.Z;
    const double piana = std::hypot(de, dn);
    ScriviMessaggio(QString());
    ScriviMessaggio(Traduci(NordPrima() ? "Coordinate (n,e,q)" : "Coordinate (e,n,q)") + "   " +
                    Terna(p1) + " - " + Terna(p2));
    ScriviMessaggio(TraduciFormato("Delta Est= %s   Delta Nord= %s   Delta Quota= %s",
                                   {Lunghezza(de), Lunghezza(dn), Lunghezza(dq)}));
    // The zenith angle is the bearing of the rise seen along the plane distance: 0 straight
    // up, 100 level, 200 straight down.
    ScriviMessaggio(
        TraduciFormato("Direzione E/N (azimut)= %s", {Gon(CalcolaAzimut(p1.X, p1.Y, p2.X, p2.Y))}) +
        "  " + TraduciFormato("Inclinazione (zenith)= %s", {Gon(CalcolaAzimut(0, 0, piana, dq))}));
    ScriviMessaggio(TraduciFormato("Distanza piana= %s  Distanza inclinata= %s",
                                   {Lunghezza(piana), Lunghezza(std::hypot(piana, dq))}));
}

void PuntoDistanza(const PuntoInterrogato& punto) {
    if (Punti.empty()) {
        PuntoAggiunto(punto);
        ScriviMessaggio(Traduci("DISTANZA TRA PUNTI - Immettere il punto finale:"));
        return;
    }
    const PuntoInterrogato primo = Punti.front();
    SegmentoPunteggiato(primo.Mondo, punto.Mondo);
    StampaDistanza(primo.Utente, punto.Utente);
    TerminaInterrogazione(true);
}

const Interrogazione InterrogaDistanza{PuntoDistanza, FineConAnnullamento};

// ---- AREA TRA PUNTI -----------------------------------------------------------------------

void PuntoArea(const PuntoInterrogato& punto) {
    if (!Punti.empty())
        SegmentoPunteggiato(Punti.back().Mondo, punto.Mondo);
    PuntoAggiunto(punto);
    ScriviMessaggio(TraduciFormato("AREA TRA PUNTI - Immettere il punto %s:",
                                   {QString::number(StatoComando.Passo + 1)}));
}

void FineArea(bool) {
    if (Punti.size() < 2) {
        AnnullaInterrogazione(true);
        return;
    }
    std::vector<PuntoComando3D> vertici;
    for (const PuntoInterrogato& punto : Punti)
        vertici.push_back(punto.Utente);
    const MisuraPoligono misura = MisuraPoligonale(vertici);
    const QString quota = Traduci(
        misura.PerimetroPiano == misura.PerimetroQuota ? "quota costante" : "quota variabile");
    const int n = static_cast<int>(vertici.size());
    if (misura.Chiuso)
        ScriviMessaggio(
            TraduciFormato("Poligono a %s con %s vertici.", {quota, QString::number(n - 1)}));
    else
        ScriviMessaggio(
            TraduciFormato("Spezzata aperta a %s con %s vertici.", {quota, QString::number(n)}));
    ScriviMessaggio(
        TraduciFormato("Perimetro piano= m. %s  Perimetro in quota= m. %s",
                       {Lunghezza(misura.PerimetroPiano), Lunghezza(misura.PerimetroQuota)}));
    ScriviMessaggio(TraduciFormato("Area= mq. %s", {Lunghezza(misura.Area)}));
    TerminaInterrogazione(true);
}

const Interrogazione InterrogaArea{PuntoArea, FineArea};

// ---- ANGOLO AL VERTICE --------------------------------------------------------------------

// A side of no length has no direction: its point is asked for again.
bool SulVertice(const PuntoComando3D& a, const PuntoComando3D& b) {
    if (a.X != b.X || a.Y != b.Y)
        return false;
    ScriviMessaggio(Traduci("Il punto coincide con il vertice - Reinserirlo"));
    return true;
}

void PuntoAngolo(const PuntoInterrogato& punto) {
    switch (Punti.size()) {
    case 0:
        PuntoAggiunto(punto);
        ScriviMessaggio(Traduci("ANGOLO AL VERTICE - Immettere il vertice:"));
        return;
    case 1:
        if (SulVertice(Punti.front().Utente, punto.Utente))
            return;
        SegmentoPunteggiato(Punti.front().Mondo, punto.Mondo);
        PuntoAggiunto(punto);
        ScriviMessaggio(Traduci("ANGOLO AL VERTICE - Immettere il punto del secondo lato:"));
        return;
    default:
        if (SulVertice(Punti[1].Utente, punto.Utente))
            return;
        SegmentoPunteggiato(Punti[1].Mondo, punto.Mondo);
        ScriviMessaggio(QString());
        ScriviMessaggio(
            TraduciFormato("Angolo al vertice= %s",
                           {Gon(AngoloAlVertice(Punti[0].Utente, Punti[1].Utente, punto.Utente))}));
        TerminaInterrogazione(true);
    }
}

const Interrogazione InterrogaAngolo{PuntoAngolo, FineConAnnullamento};

} // namespace

MisuraPoligono MisuraPoligonale(const std::vector<PuntoComando3D>& punti) {
    MisuraPoligono misura;
    if (punti.empty())
        return misura;
    const PuntoComando3D& primo = punti.front();
    const PuntoComando3D& ultimo = punti.back();
    misura.Chiuso = primo.X == ultimo.X && primo.Y == ultimo.Y && primo.Z == ultimo.Z;
    // Taken from the first vertex: survey coordinates run to millions of metres, and their
    // sums would swallow the digits of a small area.
    double doppia = 0;
    for (size_t i = 0; i < punti.size(); ++i) {
        const PuntoComando3D& a = punti[i];
        const PuntoComando3D& b = punti[(i + 1) % punti.size()];
        doppia += (a.X - b.X) * ((a.Y - primo.Y) + (b.Y - primo.Y));
        if (i + 1 == punti.size())
            break;
        const double piana = std::hypot(b.X - a.X, b.Y - a.Y);
        misura.PerimetroPiano += piana;
        misura.PerimetroQuota += std::hypot(piana, b.Z - a.Z);
    }
    misura.Area = std::abs(doppia / 2);
    return misura;
}

double AngoloAlVertice(const PuntoComando3D& primo, const PuntoComando3D& vertice,
                       const PuntoComando3D& secondo) {
    constexpr double Giro = 2 * std::numbers::pi;
    double angolo = CalcolaAzimut(vertice.X, vertice.Y, secondo.X, secondo.Y) -
                    CalcolaAzimut(vertice.X, vertice.Y, primo.X, primo.Y);
    if (angolo < 0)
        angolo += Giro;
    return angolo < Giro ? angolo : 0;
}

void AvviaComandoInterrogazione(int tipo, const QString& richiesta) {
    AnnullaComando();
    // Entities highlighted on the image would still look selected.
    const bool selezionate =
        std::any_of(StatoCAD.ListaEntita.cbegin(), StatoCAD.ListaEntita.cend(),
                    [](const auto& entita) { return entita->MarcaSelezione > 0; });
    DeselezionaTutto(false);
    if (selezionate)
        RigeneraDisegno(false);
    if (StatoCAD.ModiOsnap != 0)
        UI().ImpostaCursoreDisegno(std::clamp(StatoCAD.AperturaOsnap, 0, 2) + 1);
    else
        UI().ImpostaCursoreDisegno(CursoreSelezione);
    ScriviMessaggio(richiesta + " " + SuffissoCoordinate() + " " +
                    Traduci("\"ESC\" o mouse dx per terminare"));
    UI().SvuotaRigaComando();
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
    Punti.clear();
    StatoComando.Comando = static_cast<qint16>(tipo + 999);
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
}

void AvviaInterrogaCoordinate() {
    AvviaComandoInterrogazione(1, Traduci("COORDINATE - Immettere il punto:"));
}

void AvviaInterrogaDistanza() {
    AvviaComandoInterrogazione(2, Traduci("DISTANZA TRA PUNTI - Immettere il punto iniziale:"));
}

void AvviaInterrogaArea() {
    AvviaComandoInterrogazione(3, Traduci("AREA TRA PUNTI - Immettere il punto iniziale:"));
}

void AvviaInterrogaAngolo() {
    AvviaComandoInterrogazione(4,
                               Traduci("ANGOLO AL VERTICE - Immettere il punto del primo lato:"));
}

void GestisciMouseInterrogaCoordinate(int x, int y, int pulsante) {
    MouseInterrogazione(InterrogaCoordinate, x, y, pulsante);
}

void GestisciTastoInterrogaCoordinate(int tasto, const QString& rigaComando) {
    TastoInterrogazione(InterrogaCoordinate, tasto, rigaComando);
}

void GestisciMouseInterrogaDistanza(int x, int y, int pulsante) {
    MouseInterrogazione(InterrogaDistanza, x, y, pulsante);
}

void GestisciTastoInterrogaDistanza(int tasto, const QString& rigaComando) {
    TastoInterrogazione(InterrogaDistanza, tasto, rigaComando);
}

void GestisciMouseInterrogaArea(int x, int y, int pulsante) {
    MouseInterrogazione(InterrogaArea, x, y, pulsante);
}

void GestisciTastoInterrogaArea(int tasto, const QString& rigaComando) {
    TastoInterrogazione(InterrogaArea, tasto, rigaComando);
}

void GestisciMouseInterrogaAngolo(int x, int y, int pulsante) {
    MouseInterrogazione(InterrogaAngolo, x, y, pulsante);
}

void GestisciTastoInterrogaAngolo(int tasto, const QString& rigaComando) {
    TastoInterrogazione(InterrogaAngolo, tasto, rigaComando);
}
