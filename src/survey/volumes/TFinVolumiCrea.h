#pragma once
// "Piano di progetto - Calcolo volumi" for the design planes: the base model and, by Tag,
// the elevation of the horizontal plane (1), the elevation and slopes of the plane through
// the barycentre (2), the point, height difference and slopes of the plane through a point
// (3) or the three points (4). The values are kept in ZOV.ini [VOLUMI] as typed.
#include "forms/FinestraModuloQt.h"
#include "survey/volumes/VELVolumiCrea.h"

class TFinVolumiCrea : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinVolumiCrea(int tag, QWidget* genitore = nullptr);

    void FormShow() override;
    void OkButtonClick();
    bool QuotaExit();
    bool QuotaPuntoBExit();
    bool PendEstBExit();
    bool PendNordBExit();
    bool DislivelloPExit();
    bool PendEstPExit();
    bool PendNordPExit();

    const int Tag;
    QGroupBox* GruppoElencoStrati;
    QComboBox* ElencoStrati;
    QGroupBox* GruppoPianoOriz;
    QLineEdit* Quota;
    QGroupBox* GruppoPianoInclBaric;
    QLineEdit* QuotaPuntoB;
    QLineEdit* PendEstB;
    QLineEdit* PendNordB;
    QGroupBox* GruppoPianoInclPunto;
    QLineEdit* NomePuntoP;
    QLineEdit* DislivelloP;
    QLineEdit* PendEstP;
    QLineEdit* PendNordP;
    QGroupBox* GruppoPiano3Punti;
    QLineEdit* PuntoA;
    QLineEdit* PuntoB;
    QLineEdit* PuntoC;
    QCheckBox* CBSalvaDati;

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    // True when the edit holds a number; else the message and the focus back on it.
    bool Controlla(QLineEdit* campo, const char* messaggio);
};

// Shows the dialog of the Tag modally; true on Ok.
bool MostraVolumiCrea(int tag);
