#pragma once
// The class editor: the rows of a class table in a grid (the colour cell opens the colour
// chooser), a preview strip of the classes over the work range, the automatic generation by
// range, by step or by number of divisions (kind 4: by step or by divisions with cut,
// transition and fill colours), sorting, saving and loading under other names, and the
// legend options. The table is open while the editor is shown and every change is written at
// once; "Ok" stores the options in ZOV.ini [Legenda] + index and closes.
#include "forms/FinestraModuloQt.h"
#include "survey/dtm/VELClassi.h"

#include <memory>
#include <vector>

class AnteprimaClassi;
class ModelloTabella;
class Tabella;

class TFinClassi : public FinestraModulo {
    Q_OBJECT
  public:
    // The range as the caller measured it: slopes in radians, shown in the chosen unit.
    TFinClassi(int tipo, int indice, const QString& file, double minimo, double massimo,
               QWidget* genitore = nullptr);
    ~TFinClassi() override;

    void FormShow() override;
    void OkClick();
    void SuddividiClick();
    void GruppoSuddividiClick();
    void GruppoSuddividiSpessClick();
    void GrigliaClassiCellClick(int riga, int colonna);
    void OrdinaClick();
    void SalvaClick();
    void ApriClick();
    void InserisciClick();
    void EliminaClick();
    void UnitaPendenzeChange();
    void FormPaint();
    void AggiornaAnteprimaClassi();
    void MostraPosizioneClassi();

    // The range shown, in the unit of the kind.
    double Minimo() const { return MinimoMostrato; }
    double Massimo() const { return MassimoMostrato; }
    // The preview: the strip's classes as left edge and width in pixels, in row order.
    struct RiquadroAnteprima {
        int Sinistra, Larghezza, Colore;
    };
    std::vector<RiquadroAnteprima> Riquadri() const;

    const int Tipo, Indice;
    const QString File;
    QLabel* DatiLav;
    AnteprimaClassi* Anteprima;
    QGroupBox* GBDati;
    QTableView* GrigliaClassi;
    QPushButton* Ordina;
    QPushButton* Salva;
    QPushButton* Apri;
    QPushButton* Vista;
    QPushButton* Inserisci;
    QPushButton* Elimina;
    QButtonGroup* GruppoSuddividi;
    QButtonGroup* GruppoSuddividiSpess;
    QGroupBox* RiquadroSuddividi;
    QGroupBox* RiquadroSuddividiSpess;
    QLabel *EtichettaPrimoParametro, *EtichettaSecondoParametro, *EtichettaColoreIniziale,
        *EtichettaColoreFinale, *EtichettaColorePassaggio;
    QLineEdit *PrimoParametro, *SecondoParametro, *MinimoPassaggio, *MassimoPassaggio;
    QPushButton *ColoreIniziale, *ColorePassaggio, *ColoreFinale;
    QPushButton* Suddividi;
    QGroupBox* GBZonaPass;
    QCheckBox* UsaLegenda;
    QLineEdit* Titolo;
    QCheckBox* DisPendenze;
    QLineEdit* TitPend;
    QSpinBox* Decimali;
    QLineEdit* Htesti;
    QLabel* LabUnita;
    QComboBox* UnitaPendenze;
    QCheckBox* Scomponi;
    QPushButton* Ok;

  private:
    void RicaricaGriglia(int riga);
    int RigaCorrente() const;
    void ScegliColoreForma(QPushButton* forma);
    int Suddivisione() const;

    std::unique_ptr<Tabella> Classi;
    ModelloTabella* Modello = nullptr;
    double MinimoGrezzo, MassimoGrezzo;
    double MinimoMostrato = 0, MassimoMostrato = 0;
    int Divisioni = 10;
};

// Runs the editor modally (the hook ApriClassi calls).
void MostraEditorClassi(int tipo, int indice, const QString& file, double minimo, double massimo);
