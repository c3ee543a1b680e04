#pragma once
// "Disegna curve di livello": the settings of the contour drawing (mode 0) or of the contour
// legend table (mode 1), loaded from ZOV.ini and stored there by Ok. Numeric fields are
// checked when they lose the focus, which comes back to a field refused.
#include "forms/FinestraModuloQt.h"
#include "survey/contours/QuoteCurveQt.h"
#include "survey/contours/VELDisegnaCurve.h"

#include <optional>

class TFinDisegnaCurveLivello : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinDisegnaCurveLivello(QWidget* genitore = nullptr);

    void FormShow() override;
    void FormPaint();
    void OkButtonClick();
    void GruppoDisegnaClick();
    void GruppoEntitaClick();
    void GruppoGestioneClick();
    void ColoreButtonClick(QPushButton* pulsante);
    void ColoraDaLayerClick();
    void ColoraVariabileClick();
    void EvidenziaCurveClick();
    bool HTestoExit();
    bool EquidistanzaExit();
    bool DistPolyExit();
    void FoglioButtonClick();

    // The settings as the controls hold them.
    ImpostazioniCurve Impostazioni() const;

    // A radio group: its box and its buttons, item index = button id.
    struct GruppoRadio {
        QGroupBox* Box = nullptr;
        QButtonGroup* Gruppo = nullptr;
        int Indice() const;
        void Imposta(int indice);
    };

    int Modo = CurveDisegno;
    GruppoRadio GruppoDisegna, GruppoLayer, GruppoEntita, GruppoScalaTesti, GruppoNuovoDisegno,
        GruppoGestione;
    QComboBox* ElencoQuote;
    QGroupBox* GruppoEquidistanza;
    QLineEdit* Equidistanza;
    QGroupBox* GruppoTestiQuote;
    ControlliQuote Quote;
    QGroupBox* GruppoColorazione;
    QRadioButton* ColoraDaLayer;
    QPushButton* ColDaLay;
    QRadioButton* ColoraVariabile;
    QLabel* TitColQMin;
    QPushButton* ColQMin;
    QLabel* TitColQMax;
    QPushButton* ColQMax;
    QCheckBox* EvidenziaCurve;
    QSpinBox* NumCurve;
    QLabel* TitColEvid;
    QPushButton* ColEvid;
    QGroupBox* GruppoQuote;
    QListWidget* ElencoQuoteTav;
    QGroupBox* GruppoAffianca;
    QLineEdit* DistRighe;
    QSpinBox* NumRighe;
    QLineEdit* HTitolo;
    QPushButton* FoglioButton;

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    void ImpostaColore(QPushButton* pulsante, int colore);
};

// The hook the command calls: the dialog in the mode, shown modally; the settings chosen,
// nothing when cancelled.
std::optional<ImpostazioniCurve> MostraDisegnaCurveLivello(int modo);
