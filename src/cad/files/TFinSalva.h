#pragma once
// The save-as dialog: file name, scope, decimals and the fourteen format lists, which can
// be stored as named export profiles.
#include "cad/files/CADSalva.h"
#include "forms/ControlliQt.h"

#include <QDialog>
#include <array>

class QFrame;

class TFinSalva : public QDialog {
    Q_OBJECT
  public:
    explicit TFinSalva(QWidget* padre = nullptr);

    // True once "Salva" has written the file.
    bool Salvato() const { return Scritto; }

    void FormShow();
    void EspandiClick();
    void ElencoCompatibiliChange(int indice);
    void RegistraButtonClick();
    void NomeFChange();
    void SfogliaButtonClick();
    void SalvaButtonClick();
    void AggiornaNotaTratteggi();

    QGroupBox* GrNome;
    QLineEdit* NomeF;
    QPushButton* SfogliaButton;
    QGroupBox* GrEntita;
    QRadioButton* SalvareTutto;
    QRadioButton* SalvareScongelate;
    QRadioButton* SalvareSelezionate;
    QGroupBox* GrOpzioni;
    QSpinBox* NumDecimali;
    QCheckBox* SoloEntita;
    QGroupBox* GrComp;
    QComboBox* ElencoCompatibili;
    QPushButton* RegistraButton;
    QToolButton* Espandi;
    QFrame* Tratto;
    QWidget* Parametri;
    // In the order of the profile record: Layer, Fonti, Tipolinea, Punti, Tratteggi, Area,
    // Colori, PolilineaTipo, PolilineaChiusa, AcadVer, Faccia3D, Blocchi, Gestori, Attributi.
    std::array<QComboBox*, 14> Formati{};
    // Which hatch format other programs read, for the version and hatch format chosen.
    QLabel* NotaTratteggi;
    QPushButton* SalvaButton;
    QPushButton* AnnullaButton;

  protected:
    void showEvent(QShowEvent* evento) override;

  private:
    void ImpostaFormati(const ValoriProfilo& valori);
    ValoriProfilo LeggiFormati() const;
    int Ambito() const;

    bool Scritto = false;
    bool Aperto = false;
};

// Opens the dialog on the current drawing's name; true when the drawing was written.
bool MostraSalvaConNome();
