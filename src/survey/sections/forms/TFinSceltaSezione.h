#pragma once
// The section chooser "Scelta sezione": the current job's sections in three columns (name,
// job or "Libera", origin), "Nuova..." to make an empty section, "Altre..." to pick a section
// file of the jobs folder, Ok (or a double click) and Annulla. What it lists and checks is
// VELSceltaSezione's; the form shows it and tells the refusals, and stays open after each.
#include "forms/FinestraModuloQt.h"
#include "survey/sections/store/VELSceltaSezione.h"

class TFinSceltaSezione : public FinestraModulo {
  public:
    explicit TFinSceltaSezione(QWidget* genitore = nullptr);

    // The list of the current job's sections; a register that does not open leaves it empty
    // after "Impossibile aprire il lavoro" ("Nuova..." and "Altre..." still work).
    void FormShow() override;
    void OkButtonClick();
    void NuovaButtonClick();
    void AltreButtonClick();
    // The name of the selected item, empty when none.
    QString SezioneScelta() const;

    QTreeWidget* ElencoSezioni;
    QPushButton* NuovaButton;
    QPushButton* AltreButton;

  private:
    // The item of the section, added at the end when the list lacks it (names compared
    // without regard to case); selected when `seleziona`, or when it was there already.
    void AggiungiVoce(const VoceSezione& voce, bool seleziona);
};

// Asks for a section of the current job: the chosen section's name (without folder and
// extension), empty when the user cancelled.
QString ScegliSezione();
