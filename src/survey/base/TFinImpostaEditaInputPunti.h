#pragma once
// The points editor's settings ("Imposta"): the grid font and three options (delete
// confirmation, hidden description, hidden notes). The job information dialog opens it too,
// with the two column options hidden. The caller fills it before showing it and reads it
// back only when it was closed with Ok: Annulla discards every change.
#include "forms/FinestraModuloQt.h"
#include <QFont>

class TFinImpostaEditaInputPunti : public FinestraModulo {
  public:
    // `colonne` false hides the two column options.
    explicit TFinImpostaEditaInputPunti(bool colonne, QWidget* genitore = nullptr);

    // The font line: "<name>, <size>" drawn in the font's style.
    void ImpostaFont(const QFont& font);
    // The font the line describes: the name before the first ",", the size after it (10 when
    // it is not an integer), the style of the line.
    QFont FontScelto() const;
    void ImpostaFontButtonClick();

    QLabel* NomeFont;
    QPushButton* ImpostaFontButton;
    QCheckBox* ConfermaCancel;
    QCheckBox* NascondiDescr;
    QCheckBox* NascondiNote;
};
