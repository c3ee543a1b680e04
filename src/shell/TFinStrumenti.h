#pragma once
// The personal toolbars of TOOLSBAR.INI (program folder): each a list of command codes of the
// registry shown as buttons, floating in a small window that stays on top or docked at an edge
// of the main window. The file is the only state: a toolbar is built again from it whenever it
// is docked, floated, shown, hidden or refitted. No icons ship: a button shows its command's
// caption whole, as wide as it needs, and tells it as its tooltip. A floating toolbar stays
// over the main window, never over the dialogs opened after it, and never opens over the main
// window's menu bar and main toolbar; after one of its buttons the keyboard is the command
// line's again.
#include <QWidget>

class QAction;
class QBoxLayout;
class QMainWindow;
class QMenu;
class QToolButton;

// TOOLSBAR.INI of the program folder.
QString FileBarreStrumenti();

// A row or a column of command buttons: a toolbar in its window or in a dock. A right click on
// it, or on one of its buttons, opens the toolbars' popup aimed at it.
class BarraPulsanti : public QWidget {
    Q_OBJECT
  public:
    BarraPulsanti(int numero, Qt::Orientation verso, const QSize& pulsante, QWidget* padre);

    // Button "Bt" + slot for the command, before the buttons already there.
    void AggiungiPulsante(int slot, int codice, const QString& descrizione);
    // One button per row.
    bool Verticale() const;

    // The toolbar's number (0 the template's), kept here rather than read back from its name.
    const int Numero;
    const QSize Pulsante;

  protected:
    void mousePressEvent(QMouseEvent* evento) override;

  private:
    QBoxLayout* Righe;
};

class TFinStrumenti : public QWidget {
    Q_OBJECT
  public:
    // Number 0 is the template, created with the main window: it holds the popup that every
    // toolbar and dock opens; a floating toolbar is a window of its own, named "TOOLSBAR" + n.
    explicit TFinStrumenti(QMainWindow* principale, int numero = 0, bool verticale = false);

    // The window's buttons, the example button (hidden) and, for the template, the popup with
    // "Posizione", "Adatta dimensione" and one item per titled toolbar.
    BarraPulsanti* BoxBt;
    QToolButton* SbExample;
    QMenu* PMFunzioniFS = nullptr;
    QAction* Posizione = nullptr;
    QAction* Adattadimensione1 = nullptr;
    QAction* SeparatoreFS = nullptr;
    QAction* EsempioLink1 = nullptr;
    const int Numero;
    // The toolbar the popup was opened on; 0 for none.
    int BarraBersaglio = 0;

    // A floating toolbar that loses the activation writes its place.
    void FormDeactivate();
    // Sizes the window to its buttons.
    void AdattaDimensioneFinestra();
    // The popup at a point of the screen, aimed at toolbar `barra` (0 none).
    void MostraMenuFS(const QPoint& schermo, int barra);
    void PMFunzioniFSPopup();
    void AggiornaVoceBarra(int n);
    void EsempioLink1Click(QAction* voce);
    void Adattadimensione1Click();
    // "Ancora A Sinistra" 1, "A Destra" 2, "Sopra" 3, "Sotto" 4, "Finestra Orizzontale" 0,
    // "Finestra Verticale" -1.
    void AncoraggioClick(int ancoraggio);

  protected:
    bool event(QEvent* evento) override;
    // The template watches the main window's first activation: placed by then, its menu bar
    // shows where the floating toolbars built before must not stand.
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    void CreaMenuFS();
    bool PrincipaleAttivata = false;
};

// The template, owned by the main window.
extern TFinStrumenti* FinStrumenti;

// Shows or hides the main toolbar by CAD.INI [STRUMENTI] Barra and builds every toolbar.
void CaricaBarreStrumenti();
// Removes toolbar n wherever it is and builds it again from the file.
void CostruisciBarraStrumenti(int n);
// The place of every docked toolbar inside its dock, as "ILeft" and "ITop", and of every
// floating toolbar shown, as "Left" and "Top".
void SalvaPosizioneBarreStrumenti();
