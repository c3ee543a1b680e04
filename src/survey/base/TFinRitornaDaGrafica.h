#pragma once
// The floating return button: a frameless window on top of the others, just below the
// drawing's lower right corner, with one button that hides it and enters again the command
// whose code it holds (VELRitornaDaGrafica). The main window stays usable while it shows.
#include <QIcon>
#include <QWidget>

class QPushButton;

class TFinRitornaDaGrafica : public QWidget {
    Q_OBJECT
  public:
    explicit TFinRitornaDaGrafica(QWidget* genitore = nullptr);

    // The layout for the code held: a caption 25 pixels high as wide as it plus 20, or for
    // codes above 5 the glyph alone on a 44 x 44 button; then the window under the drawing.
    void FormShow();
    void RitornaButtonClick();

    QPushButton* RitornaButton;
    int Codice = 0; // the command to enter

  protected:
    void showEvent(QShowEvent* evento) override;
};

// Shows the button for command `codice` with its face: `didascalia` for codes 1 to 5 (the
// caller's text), `glifo` above. The window is made at the first request and reused after.
void MostraRitornoDaGrafica(int codice, const QString& didascalia, const QIcon& glifo = {});
// The window, null before the first request.
// A hook for the tests, which reach the open window through it.
TFinRitornaDaGrafica* FinestraRitornoDaGrafica();
