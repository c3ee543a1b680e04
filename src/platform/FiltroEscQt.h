#pragma once
// While long work runs on the GUI thread, the user's mouse and keyboard input is held
// back from every window, except that Esc is remembered until the work polls for it.
// A modal box opened after activation (the question "stop?") still gets its input.
#include <QObject>
#include <QPointer>

class QWidget;

class FiltroEsc : public QObject {
  public:
    static FiltroEsc& Istanza();

    // Idempotent: activating twice keeps the first activation's state.
    void Attiva();
    // Input pending when the work ends is dropped first: nothing typed during the work
    // reaches a window after it.
    void Disattiva();
    // Delivers pending events (so a typed Esc is seen and the windows repaint), then
    // tells whether Esc was pressed since the last call. Inactive, it delivers nothing and
    // answers no.
    bool LeggiEAzzera();

  protected:
    bool eventFilter(QObject* destinatario, QEvent* evento) override;

  private:
    bool Consentito(QObject* destinatario) const;

    bool Attivo = false;
    bool EscPremuto = false;
    QPointer<QWidget> ModaleGiaAperta; // modal when activated: held back like the others
};
