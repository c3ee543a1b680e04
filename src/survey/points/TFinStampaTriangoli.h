#pragma once
// "Stampa archivio dei triangoli" and, without the decimals, "Stampa archivio dei
// contorni-discontinuità": all models or one, the grouping by model and the info block.
// Each shows and, on Ok, keeps its keys of ZOV.ini [STAMPE] (VELStampaTriangoli.h,
// VELStampaContDisc.h): Ordinata and Info are shared, the choice of all or one model is
// TriangoliTuttiStrati or ContTuttiStrati.
#include "forms/FinestraModuloQt.h"
#include "survey/points/VELStampaTriangoli.h"

class TFinStampaTriangoli : public FinestraModulo {
    Q_OBJECT

  public:
    // `contDisc`: the lines' dialog.
    TFinStampaTriangoli(const QStringList& nomi, bool contDisc, QWidget* genitore = nullptr);

    void FormShow() override;
    void GruppoQuoteClick();
    void OkButtonClick();
    SceltaStampaTriangoli Scelta() const;

    bool ContDisc;
    QButtonGroup* GruppoQuote; // 0 all models, 1 one model
    QComboBox* ElencoQuote;
    QCheckBox* StampaOrdinata;
    QSpinBox* PrecAree;
    QSpinBox* PrecQuote;
    QCheckBox* StampaInfo;
};

// The dialogs of StampaArchivioTriangoli and StampaArchivioContDisc: true when Ok.
bool MostraStampaTriangoli(const QStringList& nomi, SceltaStampaTriangoli& scelta);
bool MostraStampaContDisc(const QStringList& nomi, SceltaStampaTriangoli& scelta);
