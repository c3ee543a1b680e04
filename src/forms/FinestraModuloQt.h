#pragma once
// What the dialogs of the program share besides their controls (ControlliQt.h). A dialog that
// derives from FinestraModulo gets
// - the show idiom: FormShow, which puts the stored values into the fields, runs as the
//   dialog is shown by the program, never when the window system merely shows it again (after
//   a minimise); with Apertura::UnaVolta only at the first show, or again once the form has
//   set FormAperta back to false; with Apertura::DalChiamante never: whoever opens the dialog
//   calls it, and may change the fields after it, before the dialog shows;
// - "Ok" and "Annulla" (objects OkButton and AnnullaButton) and the row of buttons at its
//   foot.
// The controls the forms hold are declared by ControlliQt.h, so that a form's header needs no
// list of its own.
#include "forms/ControlliQt.h"

#include <QDialog>

// How a dialog's "Ok" and "Annulla" are made.
struct SceltaOkAnnulla {
    const char* Ok = "Ok";
    const char* Annulla = "Annulla";
    // Ok is the dialog's default button: Enter in a field presses it.
    bool OkPredefinito = true;
    InvioPulsante Invio = InvioPulsante::SoloPredefinito;
    // Annulla cancels the dialog; false when the dialog connects it to a handler of its own.
    bool AnnullaRifiuta = true;
};

class FinestraModulo : public QDialog {
  public:
    // Puts the stored values into the fields; run as the dialog shows (see Apertura).
    virtual void FormShow() {}

    QPushButton* OkButton = nullptr;
    QPushButton* AnnullaButton = nullptr;

    enum class Apertura {
        OgniVolta,    // FormShow at every show
        UnaVolta,     // FormShow at the first show, then only after FormAperta went back to false
        DalChiamante, // FormShow called by whoever opens the dialog, never at a show
    };

  protected:
    explicit FinestraModulo(QWidget* genitore, Apertura apertura = Apertura::OgniVolta);

    // Makes OkButton, then AnnullaButton (the tab order follows the order the controls are
    // made in, so a form calls it where its buttons stand in that order).
    void CreaOkAnnulla(const SceltaOkAnnulla& scelta = {});
    // The row at the foot: `sinistra` on the left; on the right `prima`, Ok and Annulla.
    QHBoxLayout* RigaPulsanti(std::initializer_list<QWidget*> sinistra = {},
                              std::initializer_list<QWidget*> prima = {}) const;

    void showEvent(QShowEvent* evento) override;

    // Set as FormShow runs at a show; a form that lets a later show fill it again (after it
    // was hidden to pick in the drawing and is shown anew) sets it back to false.
    bool FormAperta = false;

  private:
    Apertura ModoApertura;
};
