#pragma once
// The table browser: any DBF table in a grid with a navigator, a status line (record
// position, deleted mark, active order), a column menu (hide and show columns, sort
// ascending or descending on a column, natural order, fit the columns to the window) and
// the buttons "Stampa" and "PDF" that report the visible columns. Editable or read-only as
// the caller asks; in the editable mode a record inserted in the middle of the table is
// put in place, and a deleted one is removed from the file at once after a confirmation.
//
// Callers: PreparaBrowseTabella; when FinBrowse->Tag is 0, MostraBrowseTabella; in every
// case ChiudiBrowseTabella.
#include "forms/ControlliQt.h"
#include "platform/Tabella.h"
#include "survey/jobs/BrowseDB.h"

#include <QDialog>
#include <memory>
#include <vector>

class ModelloTabella;
class QMenu;
class QStatusBar;

class TFinBrowse : public QDialog {
    Q_OBJECT
  public:
    explicit TFinBrowse(QWidget* genitore = nullptr);
    ~TFinBrowse() override;

    // 0 when the table opened, 1 when it did not.
    int Tag = 0;

    void ChiudiButtonClick();
    void StampaButtonClick(bool pdf);
    void GrigliaDBFDblClick();
    void GrigliaDBFTitleClick(int colonna);
    void Nascondicolonna1Click();
    void Visualizzatuttelecolonne1Click();
    void Annullaordinamento1Click();
    void Ordinecreascentecolonnaselezionata1Click();
    void Ordinedecrescentecolonnaselezionata1Click();
    void Dimensionamentoautomaticocolonne1Click();
    // The navigator's "Aggiunge riga" and "Cancella riga" on the current record.
    void InserisciRiga();
    void CancellaRiga();
    // Moves to a record (row of the table), as the navigator does.
    void VaiAlRecord(int record);
    int RecordCorrente() const;
    void AggiornaBarraStato();

    QTableView* GrigliaDBF;
    QWidget* BarraStato;
    QPushButton* ChiudiButton;
    QPushButton* StampaButton;
    QPushButton* BtPDF;
    QList<QToolButton*> Navigatore;
    QLabel* StatusBar1;
    QMenu* PMOpzioniAv;
    Tabella Apollodbf;
    std::unique_ptr<ModelloTabella> Modello;
    TStatoBrowse Stato;

  private:
    friend void PreparaBrowseTabella(const QString&, const QString&, int, bool);
    void Ordina(int colonna, int stato);
    QList<ColonnaBrowse> ColonneVisibili() const;

    std::vector<int> Ordine;
};

// The one browser window; null when there is none.
extern TFinBrowse* FinBrowse;

// Creates the window when needed and opens the table in it (read-only unless `modificabile`
// is 1), with the caption, the print buttons only with `stampa`. A table that does not open
// (missing, held, not a table) is told "File %s occupato o non corretto" with the reason,
// and Tag becomes 1.
void PreparaBrowseTabella(const QString& percorso, const QString& titolo, int modificabile,
                          bool stampa);
// Shows the window modally.
void MostraBrowseTabella();
// The three steps at once: prepared as above, shown when the table opened, closed.
void MostraTabellaBrowse(const QString& percorso, const QString& titolo, int modificabile,
                         bool stampa);
// The work table of a computation, read-only and without the print buttons, maximised and
// with each column as wide as its longest value, so that no number shows cut.
void MostraTabellaRisultati(const QString& percorso, const QString& titolo);
// Deletes the temporary index, closes the table and releases the window.
void ChiudiBrowseTabella();
// "Apri database...": asks for a DBF file from the program folder and browses it, editable
// and with the print buttons.
void ApriDatabase();
