#pragma once
// What the two plane dialogs share: the model list at the top, the row of "Salva dati", "Ok"
// and "Annulla" at the bottom, and the model list filled with the last model chosen. And the
// frame of the design-surface dialogs (FinestraProgetto).
#include "forms/FinestraModuloQt.h"

#include <QString>

#include <functional>

class QLayout;

// The group "GruppoElencoStrati" with the pick-only list "ElencoStrati".
QGroupBox* CreaGruppoStrati(QDialog* dialogo, const QString& titolo, QComboBox*& elenco);
// "CBSalvaDati", then "OkButton" (default) and "AnnullaButton", which rejects the dialog.
QHBoxLayout* CreaPulsantiPiano(QDialog* dialogo, QCheckBox*& salvaDati, QPushButton*& ok,
                               QPushButton*& annulla);
// The job's models by display name, the first selected, then the model of ZOV.ini [VOLUMI]
// "Quota" when it is among them; "SalvaDati" ticks the box.
void MostraStratiPiano(QComboBox* elenco, QCheckBox* salvaDati);
// The column of the model selected, upper case, written to "Quota".
void ScriviStratoPiano(const QComboBox* elenco);

// The models of the design surfaces: the job's first model, with its description, in `base`,
// the others in `riferimento` (the first chosen); each shown with its label only when it has
// content, `conferma` enabled only with both.
void MostraModelliProgetto(QLabel* etichettaBase, QLabel* base, QLabel* etichettaRiferimento,
                           QComboBox* riferimento, QPushButton* conferma);

// No automatic save of the drawing while a design dialog is open: the setting ZOV.ini
// [Varie] "SalvataggiAutomatici" goes off, its earlier value returned; Ripristina writes it
// back when the dialog closes.
bool SospendiSalvataggi();
void RipristinaSalvataggi(bool valore);

// The frame of the design-surface dialogs. FormShow runs at the first show only: the dialog
// is hidden while the user draws in the drawing and shown again as it was. From its FormShow
// (ApriProgetto) until it closes (FormClose, whichever way) the drawing's automatic saving is
// off. The choices stand on the left, the sketch on the right, below them the removal button
// on the left and "Conferma" and "Indietro" on the right; the dialog as large as its content.
class FinestraProgetto : public FinestraModulo {
  public:
    void FormClose();
    void done(int risultato) override;
    // The three buttons below, connected by DisponiProgetto; "Indietro" closes the dialog.
    virtual void BtConfermaClick() = 0;
    virtual void EliminaButtonClick() = 0;
    virtual void BtCancellaClick() { reject(); }

    QLabel* ImgFigura = nullptr;
    QPushButton* EliminaButton = nullptr;
    QPushButton* BtConferma = nullptr;
    QPushButton* BtCancella = nullptr;

  protected:
    explicit FinestraProgetto(QWidget* genitore);

    // The sketch, 256 pixels square.
    void CreaFigura();
    // The removal "EliminaButton" with its text, "BtConferma" and "BtCancella" ("Indietro",
    // with the glyph the floating return button takes), the first two disabled until there is
    // something to do. Enter confirms: it never sends the user to the drawing (`definisci`) by
    // surprise.
    void CreaPulsantiProgetto(const QString& testoElimina, QPushButton* definisci);
    // The dialog laid out and its three buttons connected.
    void DisponiProgetto(QLayout* scelte);
    // The first thing FormShow does: the dialog open, the automatic saving off.
    void ApriProgetto();
    // The removal button: what the dialog made before goes (`cercaElimina(true)`), the dialog
    // shows what is left (`aggiorna`), the button stays enabled while `cercaElimina(false)`
    // still finds some, and the plan is drawn again.
    void EliminaPrecedenti(const std::function<bool(bool)>& cercaElimina,
                           const std::function<void()>& aggiorna);

  private:
    bool SalvataggiAutomatici = true;
};
