#pragma once
// "Stampa archivio dei punti": the one model of the listing, the decimals of coordinates and
// elevations and the two options; it shows and, on Ok, keeps ZOV.ini [STAMPE] DecCoord,
// DecQuote, PuntiQuotaScon and StampaInfo (VELStampaPunti.h).
#include "survey/points/VELStampaPunti.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

class TFinStampaPunti : public QDialog {
    Q_OBJECT

  public:
    explicit TFinStampaPunti(const QStringList& nomi, QWidget* genitore = nullptr);

    void FormShow();
    void OkButtonClick();
    SceltaStampaPunti Scelta() const;

    QComboBox* ElencoQuote;
    QSpinBox* PrecCoord;
    QSpinBox* PrecQuote;
    QCheckBox* PuntiQuotaScon;
    QCheckBox* StampaInfo;
    QPushButton* OkButton;
    QPushButton* AnnullaButton;
};

// The dialog of StampaArchivioPunti (installed as its DialogoStampaPunti): true when Ok.
bool MostraStampaPunti(const QStringList& nomi, SceltaStampaPunti& scelta);

// A decimals field of the listings' dialogs (0..99).
QSpinBox* DecimaliStampaArchivio(QWidget* genitore, const char* nome);
// The listings' Ok (default) and Annulla at the foot of the form: Ok runs `ok`, Annulla
// rejects.
void PulsantiStampaArchivio(QDialog* dialogo, QVBoxLayout* forma, QPushButton*& okButton,
                            QPushButton*& annullaButton, const std::function<void()>& ok);
