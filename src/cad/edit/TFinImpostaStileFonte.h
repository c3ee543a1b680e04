#pragma once
// "Stile Del Testo" (command 505, and the style buttons of the text dialogs): the text
// styles listed, added and modified through "Nuovo/Modifica Stile", the current one chosen.
// Styles are never removed; a style added stays even when the manager is left with
// "Annulla" (Undo takes the table back).
#include "forms/FinestraModuloQt.h"

class TFinNuovoModificaStile : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinNuovoModificaStile(QWidget* padre = nullptr);

    // -1 for a new style, else the row of the style being modified.
    int Tag = -1;

    QLineEdit* Nome;
    QGroupBox* GruppoFont;
    QListWidget* ElencoFontiVetto;
    QListWidget* ElencoFontiWin;
    QLineEdit* Altezza;
    QLineEdit* Larghezza;
    QComboBox* CBFontPredefinito;
    QPushButton* CaricaButton;

    // The lists filled afresh: the loaded shape fonts and the installed fonts.
    void RiempiFonti();
    // The default-font combo on CAD.INI [TESTO] Default.
    void MostraFontePredefinita();
    // The font of the style value (k > 0 shape font k, -(n + 1) installed font n) selected.
    void SelezionaFonte(int fonte);
    // The style value of the selected font; 0 when neither list has a selection.
    int FonteScelta() const;

    void FormShow() override;
    void CaricaButtonClick();
    void OkButtonClick();
    // Leaving the boxes: the message of the first fault, the focus back; true when valid.
    bool AltezzaExit();
    bool LarghezzaExit();

  private:
    void FonteCliccata(QListWidget* elenco, QListWidget* altro);
    bool Avvisa(const QString& messaggio, QWidget* campo);
};

class TFinImpostaStileFonte : public FinestraModulo {
    Q_OBJECT
  public:
    TFinImpostaStileFonte(TFinNuovoModificaStile* nuovoModifica, QWidget* padre = nullptr);

    // The selected style row.
    int Tag = 0;

    QLabel* Intestazione;
    QListWidget* ElencoStili;
    QLabel* StileCorrente;
    QPushButton* AggiungiButton;
    QPushButton* ModificaButton;

    void FormShow() override;
    void AggiungiButtonClick();
    void ModificaButtonClick();

  private:
    void MostraCorrente();
    TFinNuovoModificaStile* NuovoModifica;
};

// One style line of the manager: name in 10, font in 20, height and width factor each
// right-aligned in 9, blanks between.
QString RigaStileTesto(int riga);

// Command 505: undo keeps the table as it was; OK makes the selected style current and
// regenerates.
void MostraStileTesto();
// The manager opened on `stile`, for the style button of a dialog: true, with the row in
// `stile`, when it was closed with OK.
bool ScegliStileTesto(int& stile);
