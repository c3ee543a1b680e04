#pragma once
// "Impostazioni": the settings of the ASCII layout whose format code is the dialog's Tag (15
// and 16 fixed widths, 17 programmable by columns, 18 by separators, 19 Geodimeter). Only the
// controls of that layout are shown. Ok writes every key of ZOV.ini [INPUTASCII] (for 15 and
// 16 also the widths of their STRUCT.INF section) and closes; it stays open on a factor that
// is not a number above zero and, for code 19, when no item is in position 1. Annulla writes
// nothing.
#include "forms/FinestraModuloQt.h"

#include <array>

class QGridLayout;

class TFinInputAsciiImpostazioni : public FinestraModulo {
  public:
    TFinInputAsciiImpostazioni(int tag, QWidget* genitore = nullptr);

    int Tag() const { return Codice; }
    void FormShow() override;
    void OkButtonClick();
    // The message when the factor's text is not a number above zero; the text stays.
    void FattEstExit();
    void FattNordExit();
    void FattQuotaExit();
    void RigheImportClick();
    void ImportaCDClick();
    void FormPaint();

    // Punto, Est, Nord, Quota, Nota.
    std::array<QSpinBox*, 5> Dim, Pos, Cod;
    QLineEdit* FattEst;
    QLineEdit* FattNord;
    QLineEdit* FattQuota;
    QLineEdit* RipetiNota;
    std::array<QLineEdit*, 3> Separ, Elimina, SiInizio, NoInizio;
    QSpinBox* NRighe;
    QGroupBox* RigheImport;
    QButtonGroup* GruppoRigheImport;
    QCheckBox* EsplodiTab;
    QCheckBox* ImportaCD;
    QLabel* EtichettaContorno;
    QLabel* EtichettaDiscontinuita;
    QLineEdit* CarattereC;
    QLineEdit* CarattereD;

  private:
    void Disponi();
    void AggiungiCampi(QGridLayout* griglia);
    void FattoreExit(QLineEdit* fattore);

    int Codice;
};
