#pragma once
// "Disegna scarpate": the slope format (its name and the grid of rows: length, spacing,
// angle), the kind of slope with its factors, the destination layer, the clean-up option and
// a preview of the pattern. "Registra" stores the format by name in Scarpate.ini; OK stores
// the last values only, so an edited grid not registered serves this run alone. The grid's
// keys: Shift+Down appends a row, Insert inserts one, Ctrl+Delete deletes the current one.
#include "forms/FinestraModuloQt.h"
#include "survey/contours/VELFormatiScarpate.h"

struct ImpostazioniScarpata;

class TFinDisegnaScarpate : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinDisegnaScarpate(QWidget* genitore = nullptr);

    void FormShow() override;
    void ElencoFormatiClick();
    void RegistraButtonClick();
    void OkButtonClick();
    void AnteprimaButtonClick();
    void ScarpataLunghCostClick();
    bool MoltLunghExit();
    bool MoltDistExit();
    void RiempiElencoFormati();
    int CaricaFormatoScarpata(const QString& nome);
    // The first fault of the format, shown in a message box; true when there is none.
    bool ControllaDatiFormato();
    // The grid's data rows as typed.
    std::vector<RigaFormatoScarpata> Righe() const;
    // What the command takes from the dialog once it is confirmed.
    void LeggiImpostazioni(ImpostazioniScarpata& impostazioni) const;

    QGroupBox* GruppoFormato;
    QComboBox* ElencoFormati;
    QPushButton* RegistraButton;
    QTableWidget* DatiFormato;
    QPushButton* AnteprimaButton;
    QCheckBox* Ottimizza;
    QGroupBox* GruppoTipo;
    QRadioButton* ScarpataLunghCost;
    QRadioButton* Scarpata2Curve;
    QLabel* TitMoltLungh;
    QLineEdit* MoltLungh;
    QLabel* TitMoltDist;
    QLineEdit* MoltDist;
    QGroupBox* GruppoLayer;
    QComboBox* ElencoLayer;
    QWidget* Anteprima;

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    void AnteprimaPaint();
    // Shift+Down, Insert and Ctrl+Delete of the grid; true when the key was taken.
    bool DatiFormatoKeyDown(int tasto, Qt::KeyboardModifiers modificatori);
    void ImpostaRiga(int riga, const RigaFormatoScarpata& celle);
    void Rinumera();
};

// The hook of the slope-hatching command: the dialog shown modally; true, with the settings
// filled, when confirmed.
bool MostraDisegnaScarpate(ImpostazioniScarpata& impostazioni);
