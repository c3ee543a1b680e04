#include "foundation/CADFunzioni.h"

#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"

#include <cmath>
#include <numbers>

void ScriviMessaggio(const QString& testo) {
    UI().AggiungiRigaMessaggio(testo);
}

void AccodaMessaggio(const QString& testo) {
    UI().SostituisciUltimaRigaMessaggio(UI().UltimaRigaMessaggio().trimmed() + ' ' +
                                        testo.trimmed());
}

double ConvertiXMondo(int colonna) {
    return colonna * StatoCAD.ScalaVista + StatoCAD.OrigineVistaX;
}

double ConvertiYMondo(int riga) {
    return (StatoCAD.AltezzaVista - riga - 1) * StatoCAD.ScalaVista + StatoCAD.OrigineVistaY;
}

QColor ColoreQt(int rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

double CalcolaAngoloDirezione(double x1, double y1, double x2, double y2) {
    constexpr double DuePi = 2 * std::numbers::pi;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // Only dx has a tolerance: a near-vertical direction is exactly vertical.
    if (std::abs(dx) < 1e-7) {
        if (dy > 0)
            return std::numbers::pi / 2;
        return dy < 0 ? 3 * std::numbers::pi / 2 : 0;
    }
    double angolo = std::atan(dy / dx);
    if (dx < 0)
        angolo += std::numbers::pi;
    else if (dy < 0)
        angolo += DuePi;
    if (angolo > DuePi)
        angolo -= DuePi;
    if (angolo < 0)
        angolo += DuePi;
    return angolo;
}
