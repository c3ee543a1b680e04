#pragma once
// "Duplica sezione": the section to copy and the section it is copied onto, each chosen with
// the section chooser; and the tools of the sections' "O&PZIONI AVANZATE" that take a whole
// section file: duplicate and reverse. They take no backups: their changes are final.
#include "forms/FinestraModuloQt.h"

class TFinSezioniDuplica : public FinestraModulo {
  public:
    explicit TFinSezioniDuplica(QWidget* genitore = nullptr);

    void ScegliOrigButtonClick();
    void ScegliButtonClick();
    // Refuses an empty name ("Attenzione: è necessario specificare il nome della sezione").
    void OkButtonClick();

    QLabel* SezOrig;
    QLabel* SezDest;
    QPushButton* ScegliOrigButton;
    QPushButton* ScegliButton;
};

// "&DUPLICA SEZIONE...": copies section `nomeOrig` onto `nomeDest`, asking for both (in the
// dialog) when either is empty, and before overwriting a section with rows. 1 cancelled, 0
// done or declined, 2 when the copy failed (told). The register is not touched.
int DuplicaSezione(const QString& nomeOrig, const QString& nomeDest);
// "&ROVESCIA SEZIONE...": the section (chosen when `nomeSez` is empty) reversed, the former
// last point first at progressive 0. 0 done, 1 no section chosen, 2 not openable (told).
int RovesciaSezione(const QString& nomeSez);
