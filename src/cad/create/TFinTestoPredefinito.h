#pragma once
// The predefined-text window ("Inserisci testo"): a list of titles kept in a file of the
// program folder, the paper height and the drawing scale of the text to place.
#include "forms/ControlliQt.h"

#include <QWidget>

class TFinTestoPredefinito : public QWidget {
    Q_OBJECT
  public:
    explicit TFinTestoPredefinito(QWidget* padre = nullptr);
    ~TFinTestoPredefinito() override;

    // The title list file, a name in the program folder.
    QString FileLista;

    QListWidget* ListaTesti;
    QToolButton* InserisciInLista; // "Inserisci in lista"
    QToolButton* EliminaDaLista;   // "Elimina da lista"
    QToolButton* SBInserisci;      // "Inserisce il testo"
    QLineEdit* EAltezza;
    QLabel* LStile;
    QPushButton* BStile;
    QGroupBox* RGScala;
    QButtonGroup* Scale;
    QCheckBox* CBFattoreScala;

    // Fills the list from the file (left as it is when the file is missing) and selects the
    // first title.
    void Carica();
    void ListaTestiDblClick();
    void SBInserisciClick();
    void InserisciInListaClick();
    void EliminaDaListaClick();
    void BStileClick();

  protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

  private:
    void FormShow();
    // Rewrites the list file from the list; says so when it cannot.
    void SalvaLista();
    void MostraStile();
};

// Command 13 "Disegna testo predefinito": the window, created when missing, on the title
// list "Nb_Tito.txt", shown without blocking.
void AvviaTestoPredefinito();
// The window while it is open, else none.
// A hook for the tests, which reach the open window through it.
TFinTestoPredefinito* FinestraTestoPredefinito();
