#pragma once
// The criteria of the point deletion that the section window and the section group window
// share: "Coordinata Nord", "Coordinata Est" and "Coordinata Quota", each with its range, and
// which models the elevation range compares ("Confronta:"), enabled as the checks say, with
// the reading of what they ask.
#include "forms/ControlliQt.h"

#include <QWidget>

struct CriteriCancellazione;

class CriteriCancellaPuntiQt : public QWidget {
  public:
    // `filtro` checks each numeric edit as it loses the focus (EditNumerico).
    CriteriCancellaPuntiQt(QWidget* genitore, QObject* filtro);

    // Each range's edits and labels on while its check is, the comparison while the
    // elevation's is, the model list while one model is compared.
    void Abilita();
    // The checked ranges into `criteri` (its Modelli untouched), `modello` the index in
    // ElencoQuote of the one model compared, -1 for all of them; then the question
    // "Procedere con la cancellazione dei punti?". False, after its message (a wrong number's
    // with the focus back on it; `inVerifica` true meanwhile), when no criterion is checked,
    // no model is chosen, a bound is no number or the user answers No.
    bool Leggi(bool& inVerifica, CriteriCancellazione& criteri, int& modello) const;

    QCheckBox *CheckNord, *CheckEst, *CheckQuota;
    QLineEdit *NordMin, *NordMax, *EstMin, *EstMax, *QuotaMin, *QuotaMax;
    QGroupBox* ConfrontaQuota;
    QButtonGroup* GruppoConfrontaQuota;
    QComboBox* ElencoQuote;

  private:
    QList<QWidget*> Etichette; // two a range, in the order of the checks
};
