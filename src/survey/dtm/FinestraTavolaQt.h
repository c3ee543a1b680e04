#pragma once
// What the dialogs of the digital model and of the general sheet share: the ticked models of a
// sheet, what becomes of the drawing, the layout of the tiles ("Affianca" in rows or
// "Sovrapponi" inside the frame) with the checks of its numbers, and "Foglio", "Ok",
// "Annulla". Each dialog adds its own groups and lays them out.
#include "forms/FinestraModuloQt.h"
#include "survey/dtm/SceltaModelliQt.h"

#include <initializer_list>
#include <memory>
#include <optional>

class QLayout;

class FinestraTavola : public FinestraModulo {
  public:
    // "Righe:" enabled only while "Affianca"; "Foglio" unless "Affianca" (always in a dialog
    // that is no sheet).
    void GruppoGestioneClick();
    // The checks on leaving an edit: false, after the message, with the focus back on it.
    bool DistRigheExit();
    bool HTitoloExit();

    const bool Tavola;
    QListWidget* ElencoQuoteTav;
    QButtonGroup* GruppoNuovoDisegno;
    QButtonGroup* GruppoGestione;
    QGroupBox* GruppoAffianca;
    QLineEdit* DistRighe;
    QSpinBox* NumRighe;
    QLineEdit* HTitolo;
    QPushButton* FoglioButton;

  protected:
    FinestraTavola(bool tavola, QWidget* genitore);
    // The layout of the tiles and the ticked models from the settings, and back.
    template <class T> void MostraRighe(const T& i) {
        MostraRigheTavola(i.Gestione, i.DistRighe, i.NumRighe, i.HTitolo);
    }
    template <class T> void LeggiRighe(T& i) const {
        LeggiRigheTavola(i.Gestione, i.DistRighe, i.NumRighe, i.HTitolo);
    }
    // The row of "Foglio", "Ok" and "Annulla", for the dialog's layout.
    QHBoxLayout* RigaPulsanti() const;
    // The dialog's layout: `colonne` side by side above that row, the dialog as large as its
    // content.
    void DisponiColonne(std::initializer_list<QLayout*> colonne);

    QGroupBox* RiquadroQuote;
    QGroupBox* RiquadroNuovo;
    QGroupBox* RiquadroGestione;
    ControlloNumeri Numeri;

    void MostraRigheTavola(int gestione, double distanza, int perRiga, double altezza);
    void LeggiRigheTavola(int& gestione, double& distanza, int& perRiga, double& altezza) const;
};

// Shows the dialog modally over the active window: the values it took on "Ok", or nothing
// when it was cancelled.
QWidget* FinestraAttivaTavola();
template <class Finestra, class... Argomenti>
auto ValoriDialogo(Argomenti... argomenti)
    -> std::optional<decltype(std::declval<Finestra&>().Valori())> {
    const auto finestra = std::make_unique<Finestra>(argomenti..., FinestraAttivaTavola());
    if (finestra->exec() != QDialog::Accepted)
        return std::nullopt;
    return finestra->Valori();
}
