#pragma once
// The splash window: a borderless picture cut to its shape (its magenta pixels are holes),
// fading in, holding and fading out by a timer of 25 ms. At start-up it closes by itself
// ("Caricamento...."); as the information window it shows "System info" and "Visita sito web"
// and stays until clicked. The titles use the font "Sansation" when it is installed or when
// the types folder has Sansation.ttf, which the window then adds for its life only.
#include <QDialog>
#include <QTimer>

#include <functional>

class QLabel;
class QPushButton;
class QRegion;

// The picture of the splash window in the program folder.
QString FilePresentazione();

class TFinPresent2 : public QDialog {
    Q_OBJECT
  public:
    explicit TFinPresent2(QWidget* padre = nullptr);
    ~TFinPresent2() override;

    // Kind 1: the action text, no buttons; kind 2: the buttons, no action text.
    void ImpostaTestiPresentazione(int tipo, const QString& nome, const QString& versione,
                                   const QString& azione);

    QLabel* SplashImage;
    QLabel* LbNomeProg;
    QLabel* LBVersProg;
    QLabel* LbAction;
    QPushButton* BbSysInfo;
    QPushButton* BbWeb;
    QTimer Tmr_Grafico;

    // 0 created, 1 fading in, 2 showing, 3 fading out.
    int StatoDissolvenza = 0;
    // 2 stays until clicked; 3 closes by itself after the hold time and also on a click; 1
    // closes by itself and ignores clicks.
    int Modo = 2;
    int ContatoreAttesa = 0;
    int TempoAttesa = 5; // seconds
    int ContatoreTick = 0;
    // The opacity, 0 to 255.
    int Alfa = 0;
    // The font this window added, -1 when it added none.
    int IdFonteAggiunta = -1;

    void FormShow();
    void Tmr_GraficoTimer();
    void SplashImageClick();
    void BbSysInfoClick();
    void BbWebClick();

  protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
};

// The opacity of a window, 0 transparent to 255 opaque; a platform without it stays opaque.
void ImpostaTrasparenzaFinestra(QWidget* finestra, int alfa);
// What is left of the picture's rectangle once each run of magenta pixels (red 255, green 0,
// blue 255 exactly) is taken away.
QRegion CreaRegioneDaBitmap(const QImage& immagine);

// The window shown modally in a mode, with a kind and an action text, the program's name and
// version as titles.
void MostraPresentazione(int modo, int tipo, const QString& azione);
// What the start-up shows while it loads; nothing until the program installs the window
// above (tests install their own, so that none waits its seconds).
using PresentazioneAvvio = std::function<void(int modo, int tipo, const QString& azione)>;
void ImpostaPresentazioneAvvio(PresentazioneAvvio presentazione);
void MostraPresentazioneAvvio();
