#pragma once
// What the two plane dialogs share: the model list at the top, the row of "Salva dati", "Ok"
// and "Annulla" at the bottom, and the model list filled with the last model chosen.
#include <QString>

class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QWidget;
class QPushButton;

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

// The frame of the design-surface dialogs: the choices on the left, the sketch on the right,
// below them the removal button on the left and "Conferma" and "Indietro" on the right; the
// dialog as large as its content.
void DisponiDialogoProgetto(QDialog* dialogo, QLayout* scelte, QWidget* immagine,
                            QPushButton* elimina, QPushButton* conferma, QPushButton* indietro);
// Its buttons: the removal "EliminaButton" with its text, "BtConferma" and "BtCancella"
// ("Indietro", with the glyph the floating return button takes), the first two disabled
// until there is something to do. Enter confirms: it never sends the user to the drawing
// (`definisci`) by surprise.
void CreaPulsantiProgetto(QDialog* dialogo, const QString& testoElimina, QPushButton* definisci,
                          QPushButton*& elimina, QPushButton*& conferma, QPushButton*& indietro);
