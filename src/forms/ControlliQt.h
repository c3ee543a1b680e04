#pragma once
// The controls of the forms, made one way: the translated caption (UTF-8), the object name
// that tests and the dictionary look up, and, for push buttons, how Enter reaches them.
#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QObject;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QSpinBox;
class QTableView;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;
class QWidget;

// How Enter reaches a push button of a dialog.
enum class InvioPulsante {
    // Only as the dialog's default button: Enter on the button itself or in a field presses
    // the default button, and the button never becomes the default on its own.
    SoloPredefinito,
    // Qt's own for dialogs: also while it has the focus; when the dialog shows without a
    // default button, the first such button in the tab order becomes it.
    AncheAttivo,
};

// A push button with the translated caption and, when given, the translated hint.
QPushButton* Pulsante(QWidget* genitore, const char* nome, const char* testo,
                      const char* suggerimento = nullptr,
                      InvioPulsante invio = InvioPulsante::SoloPredefinito);
// A button whose caption is long for a button ("Elimina precedenti superfici"): at least as
// wide as its caption in its font with the room of a letter on each side, where the style's
// margin of three pixels left the caption touching the frame, or cut where it is painted a
// pixel wider than measured.
void LargoPerIlTesto(QPushButton* pulsante);
QCheckBox* CasellaNominata(QWidget* genitore, const char* nome, const char* testo);
QRadioButton* SceltaNominata(QWidget* genitore, const char* nome, const char* testo);
QComboBox* ElencoNominato(QWidget* genitore, const char* nome);
// A line edit holding `testo`.
QLineEdit* CampoNominato(QWidget* genitore, const char* nome, const QString& testo = {});
// A label with the translated `testo`.
QLabel* EtichettaNominata(QWidget* genitore, const char* nome, const char* testo = "");
// A list of rows in `colonne` columns, no tree lines, several rows selected at once.
QTreeWidget* ElencoRighe(QWidget* genitore, const char* nome, int colonne);
// A group box with the translated title.
QGroupBox* RiquadroNominato(QWidget* genitore, const char* nome, const char* titolo);
// Any control given its object name.
template <class T> T* Nominato(T* controllo, const char* nome) {
    controllo->setObjectName(QString::fromLatin1(nome));
    return controllo;
}

// The box "Scegliere gli strati/modelli:" (object "GruppoStrati") of the dialogs that work on
// two models of the job: the lists "Strato1" and "Strato2" under "Strato/Modello 1:" and
// "Strato/Modello 2:".
QGroupBox* RiquadroDueModelli(QWidget* genitore, QComboBox*& primo, QComboBox*& secondo);

// The controls laid on `riquadro` one above the other (Impila) or side by side (Affianca).
QVBoxLayout* Impila(QWidget* riquadro, std::initializer_list<QWidget*> controlli);
QHBoxLayout* Affianca(QWidget* riquadro, std::initializer_list<QWidget*> controlli);
// A row of a grid: the translated label in column 0, the control in column 1.
void RigaEtichettata(QGridLayout* griglia, int riga, const char* etichetta, QWidget* controllo);
// The form layout of `riquadro`, one row per translated label and control.
QFormLayout* ModuloRighe(QWidget* riquadro,
                         std::initializer_list<std::pair<const char*, QWidget*>> righe);

// The row of push buttons at the foot of a dialog: `sinistra` on the left, `destra` aligned on
// the right, each in the order given.
QHBoxLayout* RigaPulsantiPiede(std::initializer_list<QWidget*> sinistra,
                               std::initializer_list<QWidget*> destra);

// The width a window needs to show its whole title: the title in bold, as window managers draw
// it, beside the window's icon and its three buttons.
int LarghezzaPerTitolo(const QWidget& finestra, const QString& titolo);

// Widens each column of the grid that is narrower than its title, or than a value of one word
// (a name, a date, a number), so that none shows cut at the program's font; columns made
// zero wide stay hidden, and prose keeps the width it was given and shows elided. The values
// are those of the grid's model, its first thousand rows for a table's.
void AllargaColonneAiTesti(QTableView* griglia);
void AllargaColonnaAiTesti(QTableView* griglia, int colonna);
// AllargaColonneAiTesti now, and again for the columns whose titles or values change and for
// the rows the model gains or takes anew, until the grid shows another model: for a grid over
// a job's table, whose values come and change while it is shown.
void AllargaColonneAlModello(QTableView* griglia);
// The columns of the grid sharing its visible width by `quote` (relative widths, one per
// column): each at least as wide as its title and its one-word values, as AllargaColonneAiTesti
// makes it, the others giving up room for it in proportion to their shares, so that every
// column is in sight when those widths fit; only when they do not does the grid scroll. A
// column hidden, or of share 0, is left as it is.
void DividiLarghezzaGriglia(QTableView* griglia, const std::vector<double>& quote);
// The columns whose values show elided (prose: a description, a name of several words) widened
// into the room the grid leaves on the right of its columns, each up to its widest value,
// sharing that room in proportion to what they lack; the columns `fisse` says (by column) keep
// their widths. Nothing when the columns fill the grid.
void AllargaTestiNelloSpazio(QTableView* griglia, const std::vector<bool>& fisse = {});
