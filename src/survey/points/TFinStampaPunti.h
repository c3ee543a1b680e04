#pragma once
// "Stampa archivio dei punti": the one model of the listing, the decimals of coordinates and
// elevations and the two options; it shows and, on Ok, keeps ZOV.ini [STAMPE] DecCoord,
// DecQuote, PuntiQuotaScon and StampaInfo (VELStampaPunti.h).
#include "forms/FinestraModuloQt.h"
#include "survey/points/VELStampaPunti.h"

class TFinStampaPunti : public FinestraModulo {
    Q_OBJECT

  public:
    explicit TFinStampaPunti(const QStringList& nomi, QWidget* genitore = nullptr);

    void FormShow() override;
    void OkButtonClick();
    SceltaStampaPunti Scelta() const;

    QComboBox* ElencoQuote;
    QSpinBox* PrecCoord;
    QSpinBox* PrecQuote;
    QCheckBox* PuntiQuotaScon;
    QCheckBox* StampaInfo;
};

// The dialog of StampaArchivioPunti (ServiziRilievo.DialogoStampaPunti): true when Ok.
bool MostraStampaPunti(const QStringList& nomi, SceltaStampaPunti& scelta);

// A decimals field of the listings' dialogs (0..99).
QSpinBox* DecimaliStampaArchivio(QWidget* genitore, const char* nome);
