#pragma once
// "Imposta UCS" (command 509): the rotation of the user system typed or taken from a line or
// polyline of the drawing; the origin and the scales travel through it unchanged.
#include "forms/FinestraModuloQt.h"

class TFinUcs : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinUcs(QWidget* padre = nullptr);

    QGroupBox* GruppoOrigine;
    QGroupBox* GruppoRot;
    QGroupBox* GruppoScala;
    QLineEdit* edOrigX;
    QLineEdit* edOrigY;
    QLineEdit* edOrigZ;
    QLineEdit* edRot;
    QLineEdit* edScalaX;
    QLineEdit* edScalaY;
    QLineEdit* edScalaZ;
    QPushButton* SelOrig;
    QPushButton* SelRot;
    // Set by "Annulla": the form is then released and the next showing starts afresh.
    bool Annullato = false;

    void OkButtonClick();
    void SelRotClick();
    void SelOrigClick();
    // Esc closes it as "Annulla" does.
    void reject() override;

  private:
    void FormShow() override;
};

// Command 509: the dialog, modal, on the stored values (or on the texts it kept when it was
// last left through a pick).
void MostraDialogoUcs();

// The pick steps of the dialog: 240 the reference line or polyline of the rotation, 241 the
// origin. A left click takes the value and shows the dialog again; the right button (or Esc)
// cancels the pick and shows it again too.
constexpr int ComandoRotazioneUcs = 240;
constexpr int ComandoOrigineUcs = 241;
void GestisciMouseRotazioneUcs(int x, int y, int pulsante);
void GestisciMouseOrigineUcs(int x, int y, int pulsante);
void GestisciTastiSceltaUcs(int tasto, const QString& rigaComando);
