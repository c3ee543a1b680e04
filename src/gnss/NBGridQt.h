#pragma once
// TNBGrid: a table of texts whose column 0 numbers the rows, with per-column titles, widths
// and value types from one column layout (NBGrid.h), right-aligned numeric columns checked
// when the cursor leaves a cell, the owning window's caption "title - Linea n/m", rows
// inserted (Insert, Shift+Down on the last row) and deleted (Ctrl+Delete) from the keyboard,
// and, with MulSel, a selection of whole rows dragged with the right button that a context
// menu deletes, copies, cuts and pastes through the clipboard (F3 opens the menu on the
// current row).
#include "gnss/NBGrid.h"

#include <QTableWidget>

#include <utility>
#include <vector>

class QMenu;

class TNBGrid : public QTableWidget {
    Q_OBJECT

  public:
    // The commands of the context menu, by the number its items set.
    enum ComandoMenu {
        NessunComando = -1,
        CancellaRighe = 1,
        CopiaRighe = 2,
        TagliaRighe = 3,
        IncollaInFondo = 4,
        IncollaAllaRiga = 5,
    };

    explicit TNBGrid(QWidget* proprietario = nullptr);

    bool ConfCanc = false; // ask before rows are deleted
    bool MulSel = true;    // rows selected by dragging with the right button
    // The caption's prefix; empty: the owning window's caption, up to its first "-", when the
    // grid is first shown.
    QString Titolo;
    // Header rows: 1, or 2 when the titles read "top;bottom".
    int RigheFisse = 1;

    // Stores the column layout; it takes effect when the grid is shown, at once when
    // it already is.
    void SetColonne(const QString& colonne);

    // The rows from the anchor of the selection to its end, as a context menu command acts on
    // them; the current row when no rows are selected.
    void EseguiComando(int comando);

  protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    void currentChanged(const QModelIndex& corrente, const QModelIndex& precedente) override;
    void rowsAboutToBeRemoved(const QModelIndex& padre, int prima, int ultima) override;

  private:
    const ColonnaNBGrid* Colonna(int colonna) const;
    void ApplicaColonne();
    void AggiornaTitolo();
    void Numera(int da);
    void InserisciRighe(int riga, int quante);
    void AggiungiRiga();
    void SvuotaRiga(int riga);
    void EliminaRighe(int prima, int ultima);
    void ConCancellazione(bool intervallo);
    void ValidaCella(int riga, int colonna);
    std::vector<QStringList> TestiRighe(int prima, int ultima) const;
    void Incolla(int comando);
    void ApriMenu(const QPoint& posizione, bool incollaAllaRiga);
    void ModoCellaSingola();
    void ModoRighe();
    std::pair<int, int> RigheSelezionate() const;

    QString Colonne;
    std::vector<ColonnaNBGrid> Specifica;
    bool PrimoDisegno = true;
    // The context menu, ours: its items set the commands 1 to 5 in order.
    QMenu* Menu = nullptr;
    QPoint Ancora, FineTrascinamento; // the selection's anchor and end: x column, y row
    bool TrascinamentoRighe = false;  // the right button is down over the grid
    bool RigheMostrate = false;       // whole rows are selected
    bool Mosso = false;               // the mouse moved since the right button went down
    std::pair<int, int> RigheInRimozione{-1, -1}; // rows going: their cells are not checked
};
