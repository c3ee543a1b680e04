#pragma once
// What the two contour dialogs share: the "Scala testi:" choice, the label controls of the
// "Quote:" group (height, decimals, distance from the polyline, the four placements) and the
// check of a number when its field loses the focus.
#include "forms/ControlliQt.h"
#include "survey/contours/VELDisegnaCurve.h"

#include <QString>

class QEvent;

// An edit named `nome`.
QLineEdit* CreaCampo(QWidget* genitore, const char* nome);

// The 13 scales "1 : 50" ... "1 : 10000" in four columns inside the box; button id = item.
QButtonGroup* CreaScaleTesti(QGroupBox* gruppo);

struct ControlliQuote {
    QLineEdit* HTesto = nullptr;
    QSpinBox* PrecisQuote = nullptr; // 0..6
    QLineEdit* DistPoly = nullptr;
    QRadioButton* PosizioneEstSopra = nullptr;
    QRadioButton* PosizioneEstSopraSotto = nullptr;
    QRadioButton* PosizioneNordSinistra = nullptr;
    QRadioButton* PosizioneNordSinistraDestra = nullptr;

    // A placement other than 1..3 shows "Est medio, Sopra".
    void Mostra(const TestiCurve& testi);
    // The texts as typed; the placement of the button checked, 0 when none is.
    TestiCurve Letti() const;
    // The message of a height or distance that is no number, empty when both are.
    QString ErroreAltezza() const;
    QString ErroreDistanza() const;
};
// The controls inside the "Quote:" box.
ControlliQuote CreaControlliQuote(QGroupBox* gruppo);

// Whether the event is the user leaving a field: a focus loss not to a message box, a menu
// or the cancel button (which leaves without any check).
bool UscitaDalCampo(const QEvent* evento, const QWidget* annulla);
// True when `errore` is empty; else shows it and gives the focus back to the field.
bool AccettaCampo(QLineEdit* campo, const QString& errore);
// A text that converts to a number with "." as separator.
bool NumeroValido(const QString& testo);
