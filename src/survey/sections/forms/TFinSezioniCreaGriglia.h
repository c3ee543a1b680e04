#pragma once
// "Crea sezioni a griglia": the two spacings, whether the sections are kept ("Crea archivio
// numerico") and added to the existing ones, and the tolerance of points. "Ok" refuses two
// zero spacings or a negative one and stores the values.
#include "forms/FinestraModuloQt.h"

class TFinSezioniCreaGriglia : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinSezioniCreaGriglia(QWidget* genitore = nullptr);

    void FormShow() override;
    void CreareArchivioClick();
    void OkButtonClick();
    // Leaving a field whose text is not a number: false after its message, focus back.
    bool CampoExit(QLineEdit* campo);

    QLineEdit* EqDistOriz;
    QLineEdit* EqDistVert;
    QCheckBox* CreareArchivio;
    QRadioButton* AggiungiSez;
    QRadioButton* CancellaSez;
    QLineEdit* MaxDistPunti;
};

struct ScelteSezioniGriglia;
// The grid creator's hook: true with the stored choices in `scelte`.
bool MostraSezioniGriglia(ScelteSezioniGriglia& scelte);
