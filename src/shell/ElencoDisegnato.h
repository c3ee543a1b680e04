#pragma once
// A combo of the main toolbar whose items, in the list and in the closed box, are drawn by
// the window (an icon, a colour square, a line-type sample beside the name).
#include <QComboBox>
#include <functional>

class ElencoDisegnato : public QComboBox {
    Q_OBJECT
  public:
    // Draws item `riga` inside `voce` with the painter's pen for its text.
    using Disegnatore = std::function<void(QPainter& tela, const QRect& voce, int riga)>;
    ElencoDisegnato(Disegnatore disegna, QWidget* padre = nullptr);

    void showPopup() override;

  Q_SIGNALS:
    // The list is about to open.
    void Apertura();

  protected:
    void paintEvent(QPaintEvent* evento) override;

  private:
    Disegnatore Disegna;
};
