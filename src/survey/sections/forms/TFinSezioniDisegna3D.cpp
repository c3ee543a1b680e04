/*
 * Opens the 2D dialog with its three-dimensional flag set and reports whether it closed with
 * Accepted.
 */
#include "survey/sections/forms/TFinSezioniDisegna3D.h"

#include <QApplication>

TFinSezioniDisegna3D::TFinSezioniDisegna3D(int modo, QWidget* genitore)
    : TFinSezioniDisegna2D(modo, true, genitore) {}

bool MostraSezioniDisegna3D(int modo) {
    TFinSezioniDisegna3D finestra(modo, QApplication::activeWindow());
    return finestra.exec() == QDialog::Accepted;
}
