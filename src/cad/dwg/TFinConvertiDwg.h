#pragma once
// "Converti dwg": the converter's choices before a DWG is read (tag 1) or written (tag 2).
#include "cad/dwg/CADConvertiDwg.h"
#include "forms/FinestraModuloQt.h"

#include <array>

class TFinConvertiDwg : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinConvertiDwg(ModoConvertiDwg modo, QWidget* padre = nullptr);

    QGroupBox* gbOpzioni;
    QCheckBox* cbConvPol;
    QComboBox* cbVerAcad;
    QSpinBox* seAttConv;
    QGroupBox* rgTipoDxf;
    std::array<QRadioButton*, 2> TipoDxf{}; // "binario", "ASCII"
    QGroupBox* gbOpzAscii;
    QCheckBox* cbAzzQuote;
    QCheckBox* cbAzzQuoteNeg;
    QCheckBox* cbHeader;
    QSpinBox* sePrecisione;

    // The choices shown; an export shows only the general ones.
    void Mostra(const OpzioniConvertiDwg& opzioni);
    OpzioniConvertiDwg Opzioni() const;
    // The ASCII options can be changed only while "ASCII" is chosen.
    void rgTipoDxfClick();

  private:
    ModoConvertiDwg Modo;
};

// Installed as the conversion's dialog by the main window.
bool MostraConvertiDwg(ModoConvertiDwg modo, OpzioniConvertiDwg& opzioni);
