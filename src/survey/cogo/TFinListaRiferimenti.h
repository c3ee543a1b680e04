#pragma once
// "Crea lista caposaldi" / "Crea lista stazioni": the window over the job's list of benchmarks
// or stations. While it shows, every left click on the drawing adds the job point under the
// cursor (command 830); the navigator at its foot moves, inserts and deletes rows.
#include "forms/ControlliQt.h"

#include <QDialog>

class ModelloTabella;

class TFinListaRiferimenti : public QDialog {
  public:
    explicit TFinListaRiferimenti(QWidget* genitore = nullptr);

    // The list: 0 benchmarks, 1 stations.
    int Tag = 0;

    // The caption, command 830 and the list opened (made when missing); false when the list
    // could not be opened (told), and the window is not to show.
    bool FormShow();
    void FormClose();
    void Inserisci();
    void Elimina();
    // The grid reads the list again.
    void Aggiorna();

    QTableView* DBGRef;
    QWidget* DBNRef;

  protected:
    // Closing the window (its close box, Esc) closes the list.
    void done(int risultato) override;

  private:
    ModelloTabella* Modello = nullptr;
};

// Opens the window on the list (0 benchmarks, 1 stations) without waiting; the other list
// while the window shows reopens it on that one.
void MostraListaRiferimenti(int tipo);
// The window while it exists, else nullptr.
// A hook for the tests, which reach the open window through it.
TFinListaRiferimenti* FinestraListaRiferimenti();
