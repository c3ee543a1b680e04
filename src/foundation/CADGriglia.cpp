#include "foundation/CADGriglia.h"

#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADServizi.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "foundation/CADUcs.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QPoint>
#include <QRectF>

#include <cmath>

namespace {

// Grid corners in user coordinates, and the step.
struct Griglia {
    double Ax, Ay, Bx, By, Passo;
};

// Nodes two pixels apart or closer make no grid: nothing drawn, nothing snapped.
bool GrigliaUsabile(Griglia& g) {
    const double x1 = StatoCAD.GrigliaXMin, y1 = StatoCAD.GrigliaYMin;
    const double x2 = StatoCAD.GrigliaXMax, y2 = StatoCAD.GrigliaYMax;
    g = {TrasformaXUcs(UcsDaMondo, x1, y1), TrasformaYUcs(UcsDaMondo, x1, y1),
         TrasformaXUcs(UcsDaMondo, x2, y2), TrasformaYUcs(UcsDaMondo, x2, y2),
         StatoCAD.GrigliaPasso};
    return g.Passo > 0 && g.Passo / 2 > StatoCAD.ScalaVista;
}

QPoint PixelNodo(double u, double v) {
    const double x = TrasformaXUcs(UcsAMondo, u, v), y = TrasformaYUcs(UcsAMondo, u, v);
    return {ConvertiXSchermo(x), ConvertiYSchermo(y)};
}

// The index of the node nearest to `u` on one axis; on a tie the lower node.
int NodoVicino(double u, double origine, double passo) {
    int i = static_cast<int>((u - origine) / passo);
    if (std::abs(u - (origine + (i + 1) * passo)) < std::abs(u - (origine + i * passo)))
        ++i;
    return i;
}

// The user-coordinate box of the drawing image: with a turned system it is the box of the
// image's four corners.
QRectF RiquadroImmagineUcs(const Tela& tela) {
    double uMin = HUGE_VAL, vMin = HUGE_VAL, uMax = -HUGE_VAL, vMax = -HUGE_VAL;
    for (const QPoint angolo :
         {QPoint(0, 0), QPoint(tela.Larghezza(), 0), QPoint(0, tela.Altezza()),
          QPoint(tela.Larghezza(), tela.Altezza())}) {
        const double x = ConvertiXMondo(angolo.x()), y = ConvertiYMondo(angolo.y());
        const double u = TrasformaXUcs(UcsDaMondo, x, y), v = TrasformaYUcs(UcsDaMondo, x, y);
        uMin = std::min(uMin, u), uMax = std::max(uMax, u);
        vMin = std::min(vMin, v), vMax = std::max(vMax, v);
    }
    return QRectF(QPointF(uMin, vMin), QPointF(uMax, vMax));
}

// First node index at or after `limite` on one axis.
double PrimoNodo(double origine, double limite, double passo) {
    return origine + std::max(0.0, std::ceil((limite - origine) / passo)) * passo;
}

QString RichiestaGriglia(const char* testo) {
    return Traduci("IMPOSTA GRIGLIA") + ": " + Traduci(testo);
}

// The corners taken so far: they become the grid's only when the step completes the
// command, so that a cancelled command leaves the grid as it was.
struct AngoliInCorso {
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
} Angoli;

void TerminaGriglia() {
    ScriviMessaggio(Traduci("- Annullato -"));
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    UI().SvuotaRigaComando();
    TelaSchermo().StilePenna = Qt::SolidLine;
}

void AngoloPreso(double x, double y) {
    if (StatoComando.Comando == ComandoGrigliaPrimoAngolo) {
        Angoli.XMin = x, Angoli.YMin = y;
        ScriviMessaggio(RichiestaGriglia("Specificare angolo superiore destro"));
        StatoComando.Comando = ComandoGrigliaSecondoAngolo;
    } else {
        Angoli.XMax = x, Angoli.YMax = y;
        ScriviMessaggio(RichiestaGriglia("Specificare passo"));
        StatoComando.Comando = ComandoGrigliaPasso;
    }
}

void PassoPreso(double passo) {
    StatoCAD.GrigliaXMin = Angoli.XMin, StatoCAD.GrigliaYMin = Angoli.YMin;
    StatoCAD.GrigliaXMax = Angoli.XMax, StatoCAD.GrigliaYMax = Angoli.YMax;
    StatoCAD.GrigliaPasso = passo;
    ScriviMessaggio(Traduci("Griglia impostata correttamente"));
    RigeneraDisegno(true);
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    CadIni::Griglia.Scrivi(StatoCAD);
}

// Typed corners are world East and North; the step any number.
bool LeggiValoreGriglia(const QString& testo) {
    try {
        if (StatoComando.Comando == ComandoGrigliaPasso) {
            bool ok = false;
            const double passo = testo.trimmed().toDouble(&ok);
            if (!ok)
                return false;
            PassoPreso(passo);
        } else {
            AngoloPreso(LeggiEstDaTesto(testo.trimmed()), LeggiNordDaTesto(testo.trimmed()));
        }
        return true;
    } catch (const ErroreConversione&) {
        return false;
    }
}

} // namespace

void DisegnaGriglia() {
    Griglia g{};
    if (!GrigliaUsabile(g) || StatoCAD.ImmagineDisegno.isNull() || g.Ax > g.Bx || g.Ay > g.By)
        return;
    const int colore =
        StatoCAD.GrigliaAttiva ? StatoCAD.ColoreSfondo ^ 0xFFFFFF : StatoCAD.ColoreSfondo;
    Tela& tela = TelaSchermo();
    // Only the nodes over the image: a fine grid over a large site has millions of them.
    const QRectF vista = RiquadroImmagineUcs(tela);
    const double u0 = PrimoNodo(g.Ax, vista.left(), g.Passo);
    const double v0 = PrimoNodo(g.Ay, vista.top(), g.Passo);
    for (double u = u0; u <= std::min(g.Bx, vista.right()); u += g.Passo)
        for (double v = v0; v <= std::min(g.By, vista.bottom()); v += g.Passo) {
            const QPoint pixel = PixelNodo(u, v);
            tela.ImpostaPixel(pixel.x(), pixel.y(), colore);
        }
    tela.Rilascia();
}

bool AgganciaPuntoGriglia(int& x, int& y) {
    Griglia g{};
    if (!GrigliaUsabile(g))
        return false;
    const double mx = ConvertiXMondo(x), my = ConvertiYMondo(y);
    const double u = TrasformaXUcs(UcsDaMondo, mx, my), v = TrasformaYUcs(UcsDaMondo, mx, my);
    if (u < g.Ax || u > g.Bx || v < g.Ay || v > g.By)
        return false;
    const QPoint nodo = PixelNodo(g.Ax + NodoVicino(u, g.Ax, g.Passo) * g.Passo,
                                  g.Ay + NodoVicino(v, g.Ay, g.Passo) * g.Passo);
    x = nodo.x(), y = nodo.y();
    return true;
}

void AvviaGriglia() {
    ScriviMessaggio(RichiestaGriglia("Specificare angolo inferiore sinistro"));
    ImpostaCursoreDisegno();
    StatoComando.Comando = ComandoGrigliaPrimoAngolo;
    StatoComando.Passo = 0;
    UI().SvuotaRigaComando();
}

void GestisciMouseGriglia(int x, int y, int pulsante) {
    if (pulsante == 1) {
        TerminaGriglia();
        UI().ImpostaCursoreDisegno(1);
        return;
    }
    if (pulsante != 0 || StatoComando.Comando == ComandoGrigliaPasso)
        return;
    UI().SvuotaRigaComando();
    double ex = ConvertiXMondo(x), ny = ConvertiYMondo(y), quota = 0;
    ServiziDisegno.AgganciaPunto(ex, ny, quota);
    AngoloPreso(ex, ny);
}

void GestisciTastiGriglia(int tasto, const QString& rigaComando) {
    const bool invio = InvioOTermina(tasto, [] {
        TerminaGriglia();
        RigeneraDisegno(true);
    });
    if (invio && !LeggiValoreGriglia(rigaComando))
        ScriviMessaggio(Traduci("Valore non valido - Reinserirlo"));
}
