#pragma once
// "Gestore colore": the one dialog in which the user chooses a colour, by palette number or
// name ("Indice colore") or by its red, green and blue ("Selettore colore"). It keeps nothing
// between openings but what ImpostaGestoreColore gives it; the colour comes back through the
// readers below, from the page left active.
#include "forms/FinestraModuloQt.h"
#include <QImage>

class QFrame;
class QTabWidget;

// A panel of palette cells: each cell painted with its number's colour, a frame following
// the pointer and one around the cell chosen.
class PannelloPalette : public QWidget {
    Q_OBJECT
  public:
    // `numero` gives the palette number of (column, row).
    PannelloPalette(int colonne, int righe, int (*numero)(int, int), int rigaDopoSpazio,
                    QWidget* padre);

    // The cell's rectangle in the panel.
    QRect Cella(int colonna, int riga) const;
    // The chosen cell's frame goes; -1 none.
    void TogliScelta();

  Q_SIGNALS:
    // Over a cell (its number) or over the background (-1).
    void Sopra(int numero);
    // A cell chosen by the release of the mouse on it.
    void Scelto(int numero);

  protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

  private:
    QPoint CellaIn(const QPoint& punto) const;

    int Colonne, Righe, RigaDopoSpazio;
    int (*Numero)(int, int);
    QPoint Puntata{-1, -1};
    QPoint Scelta{-1, -1};
};

// A picture that reports the mouse pressed, dragged and released on it, and shows a marker:
// a ring at a point (the spectrum) or an arrow at a row (the hue strip).
class ImmagineColori : public QWidget {
    Q_OBJECT
  public:
    ImmagineColori(const QSize& misura, bool anello, QWidget* padre);

    QImage Immagine;
    // The marker's point (-1, -1: none shown).
    void MostraIndicatore(const QPoint& punto);

  Q_SIGNALS:
    void Premuto(const QPoint& punto);
    void Trascinato(const QPoint& punto);
    void Rilasciato(const QPoint& punto);

  protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

  private:
    bool Anello;
    bool Trascinamento = false;
    QPoint Indicatore{-1, -1};
};

class TFinColore : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinColore(QWidget* padre = nullptr);

    // Prepares the dialog for a colour: the palette page with its code, or the RGB page
    // for a colour the palette lacks; by layer and by block offered or not.
    void ImpostaGestoreColore(bool daLayer, bool daBlocco, int colore);
    // After the dialog closed: true with the colour when the active page's code gives one
    // (Annulla empties both codes).
    bool LeggiColoreScelto(int& colore) const;
    // The answer made the current colour through the toolbar's colour list, its item added
    // when the list lacks it.
    void ApplicaColoreCorrente();
    // The answer given to the 3D background button of the preferences: its "colore"
    // property and its face.
    void ImpostaColoreSfondo3D(QWidget* btColSfondo3D);

    QTabWidget* TN_Tab;
    PannelloPalette* PaletteGrande;
    PannelloPalette* PalettePiccola;
    QLineEdit* E_CodColore;
    QLineEdit* E_CodColore2;
    QFrame* ColoreSelezionato;
    QFrame* ColoreSelezionato2;
    QFrame* ExColore;
    QFrame* ExColore2;
    QPushButton* Bt_DaLayer;
    QPushButton* Bt_DaBlocco;
    QLabel* Lb_D_InciceColore;
    QLabel* Lb_IndiceColore;
    QLabel* Lb_D_RGB;
    QLabel* Lb_RGB;
    ImmagineColori* Img_Gradazioni;
    ImmagineColori* Img_SpettroColori;
    // The base colour of the spectrum: red at every preparation.
    int ColoreBaseSpettro = 255;

    void DisegnaSpettro();
    void OkButtonClick();
    void Bt_DaLayerClick();
    void Bt_DaBloccoClick();
    void E_CodColore2Change();

  protected:
    void reject() override;

  private:
    void MostraLetture(int numero);
    void CellaScelta(PannelloPalette* pannello, int numero);
    void GradazioneTrascinata(const QPoint& punto);
    void SpettroTrascinato(const QPoint& punto);
    bool PaginaRGB() const;
};

// The colour manager's one form, created on demand by whoever needs it and freed after.
extern TFinColore* FinColore;

// "&Colore..." (501) and the colour list's "Seleziona colore...": the dialog on the current
// colour (the current layer's while it is by layer) and its answer made current.
void ScegliColoreCorrente();
// The dialog on `iniziale` for the interface's colour chooser: the colour chosen, nothing
// when cancelled.
std::optional<int> MostraGestoreColore(int iniziale, bool daLayer, bool daBlocco);
