#pragma once
// "Gestione blocchi": the drawing's block definitions listed, loaded from DXF files, renamed,
// described, deleted and previewed, and a block inserted at typed coordinates or at points
// given on the drawing. The window does not block the drawing while it is open.
#include "forms/FinestraModuloQt.h"

class QSlider;
class QTabWidget;
struct RichiestaInserimento;

class TFBlocchi : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFBlocchi(QWidget* genitore = nullptr);

    QListWidget* BoxBlocchi;
    QTabWidget* Pagine;
    QPushButton* OK;
    QPushButton* FileEnt;  // "Edit blocchi"
    QPushButton* EditaEnt; // "Edit entita'"

    // "Gestione"
    QLineEdit* FileBlk;
    QToolButton* SBSfogliaCarica;
    QLineEdit* NomeBlk;
    QPushButton* Carica;
    QLineEdit* RinominaBlk;
    QLineEdit* BlDesc;
    QPushButton* Rinomina;
    QPushButton* Elimina;
    QPushButton* Eliminatutto;

    // "Inserisci"
    QComboBox* PIE;
    QComboBox* PIN;
    QComboBox* PIQ;
    QComboBox* FSX;
    QComboBox* FSY;
    QComboBox* FSZ;
    QComboBox* AROT;
    QGroupBox* GBAttributi;
    QTableWidget* SGAttributi;
    QPushButton* InsGraf;
    QPushButton* Inserisci;

    // "Visualizza"
    QLabel* IMGAnteprima;
    QSlider* TBzoom;
    QLabel* PanDatiBl;
    QLabel* PanelloAnteprima;

    // Prepares the window on page 0 ("Gestione") or 1 ("Inserisci").
    void Prepara(int pagina);
    // Refills the list with the names of the definitions.
    void AggiornaElencoBlocchi();
    // Fills the fields, the attribute grid and the preview from the selected block.
    void BoxBlocchiClick();

    void CaricaClick();
    void SBSfogliaCaricaClick();
    void RinominaClick();
    void EliminaClick();
    void EliminatuttoClick();
    void InserisciClick();
    void InsGrafClick();
    void ElencoClick(bool blocchi);

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    // The selected name; with none selected and exactly one block, that one (selected). Empty,
    // with `messaggio` shown, otherwise.
    QString BloccoScelto(const char* messaggio);
    void Seleziona(const QString& nome);
    void DisegnaAnteprima(const QString& nome);
    // The prompts' column as wide as its widest prompt, leaving the values a third of the grid.
    void AdattaColonnaRichieste();
    RichiestaInserimento Richiesta(const QString& nome) const;

    QWidget* PaginaGestione();
    QWidget* PaginaInserisci();
    QWidget* PaginaVisualizza();

    QString CartellaSfoglia;
};

// Commands 20 ("&Disegna" > "&Blocco", page "Inserisci") and 21 ("Impo&sta" > "&Blocchi...",
// page "Gestione"): the window, made once with the main window, shown on that page.
void MostraGestioneBlocchi(int pagina);
// The window while it exists, else none.
// A hook for the tests, which reach the open window through it.
TFBlocchi* FinestraGestioneBlocchi();
