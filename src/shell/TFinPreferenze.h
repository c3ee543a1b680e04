#pragma once
// "Preferenze" (command 508): the interface and drawing settings of CAD.INI, on seven pages.
// Ok checks every field first, then puts the values into the engine, writes CAD.INI once and
// lays the main window out again; Annulla changes nothing.
#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
struct Preferenze;
enum class CampoNumerico;

class TFinPreferenze : public QDialog {
    Q_OBJECT
  public:
    explicit TFinPreferenze(QWidget* padre = nullptr);

    QTabWidget* Pagine;
    // "Desktop".
    QCheckBox* VisBarraStrumenti;
    QCheckBox* VisBarreScorrimento;
    QCheckBox* CurACAD;
    QComboBox* ColoriSfondo;
    QComboBox* ColoriPControllo;
    QLabel* LabelSfondo3D;
    QPushButton* btColSfondo3D;
    // "Formati".
    std::array<QLineEdit*, 3> Str;
    QSpinBox* Precisione;
    QLabel* Esempio;
    QButtonGroup* Ordinamento;
    QSpinBox* PrecisAngoli;
    // "Prototipi": the three slots, then the CAD prototype.
    std::array<QLabel*, 3> LabelVoce;
    std::array<QLineEdit*, 3> Prototipo;
    std::array<QPushButton*, 3> VoceButton;
    QLineEdit* ProtCad;
    QPushButton* CadButton;
    QCheckBox* ChiedereProtCad;
    // "Lingua".
    QListWidget* ElencoLingue;
    // "Varie".
    QCheckBox* AbilitaAutoSave;
    QLabel* LabelSalvare;
    QSpinBox* Minuti;
    QLabel* LabelMinuti;
    QCheckBox* Progressivo;
    QLineEdit* Fattore;
    QLineEdit* Limite;
    QLineEdit* CBLimiteTLinea;
    // "Varie2".
    QLineEdit* Quota;
    QLineEdit* PrecisCerchi;
    QSpinBox* PrecisPolilinee;
    QComboBox* ArrotondPolilinee;
    QCheckBox* PuntoTesti;
    QCheckBox* CbFastRigen;
    // "Editor".
    QButtonGroup* TipoEdit;
    QComboBox* CBEdit;
    QPushButton* Sfoglia;
    QPushButton* OkButton;
    QPushButton* AnnullaButton;

    void FormShow();
    void OkButtonClick();
    // The preview of the coordinate format as the fields stand.
    void AggiornaEsempio();
    void AbilitaAutoSaveClick();
    void ChiedereProtCadClick();
    void TipoEditClick();
    void VoceButtonClick(int slot);
    void CadButtonClick();
    void SfogliaClick();
    void btColSfondo3DClick();
    // The check of a field the user leaves: a message, then the focus back on the field.
    bool CampoExit(QLineEdit* campo);

  protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    QWidget* PaginaDesktop();
    QWidget* PaginaFormati();
    QWidget* PaginaPrototipi();
    QWidget* PaginaLingua();
    QWidget* PaginaVarie();
    QWidget* PaginaVarie2();
    QWidget* PaginaEditor();
    // The refusal of a field's text, empty when it is taken.
    QString Rifiuto(QLineEdit* campo) const;
    // The values of the fields, once they are all taken.
    Preferenze Raccogli() const;
    // The message, the field's page shown and the focus on it.
    void Rifiuta(QLineEdit* campo, const QString& messaggio);

    std::array<QLineEdit*, 9> CampiControllati{};
    bool Mostrata = false;
};

// The dialog, then the job label of the main window refreshed.
void MostraPreferenze();
