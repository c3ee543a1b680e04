#pragma once
// The frame of the section dialogs that take their entities from a DXF file or from the
// drawing: two radio buttons, the chosen file, "Sfoglia..." and the button that leaves the
// dialog for the drawing.
#include "forms/ControlliQt.h"

#include <QString>

struct RiquadroOrigineLinee {
    QGroupBox* Riquadro;
    QButtonGroup* Gruppo; // 0 DXF, 1 drawing
    QRadioButton* DaDxf;
    QRadioButton* DaGrafica;
    QLabel* NomeDxf;
    QPushButton* SfogliaButton;
    QPushButton* DefinisciButton;
};

// The frame titled `titolo`; the radio buttons' captions and object names, the caption of the
// drawing button. "Sfoglia..." is connected: the chosen file goes into NomeDxf and selects the
// DXF button.
RiquadroOrigineLinee CreaRiquadroOrigineLinee(QWidget* genitore, const QString& titolo,
                                              const QString& daDxf, const char* nomeDxf,
                                              const QString& daGrafica, const char* nomeGrafica,
                                              const QString& definisci);

// The frame "Impostazioni:" of those dialogs with the tolerance of the points met on the
// entities, "Massima distanza tra punti:" (object "MaxDistPunti").
QGroupBox* RiquadroDistanzaPunti(QWidget* genitore, QLineEdit*& distanza);
