#pragma once
// What the dialogs of the TIN drawing and of the faces drawing share: which models (plain:
// one or all; sheet: the ticked ones), the layer choice, the text scale, the numbers' height
// and rotation, what becomes of the drawing, the sheet's layout ("Affianca" in rows or
// "Sovrapponi" inside the frame), "Foglio", "Ok", "Annulla", and the checks of their numbers.
// Each dialog adds its own groups and lays them out; the shared fields move to and from its
// settings through the same members, whatever settings type holds them.
#include "survey/dtm/FinestraTavolaQt.h"

// The fields the two drawings' settings have in common, as the dialog shows them.
struct ValoriComuniDisegno {
    int ScalaTesti = 2000;
    int TuttiStrati = 0;
    QString UltimoStrato;
    int Layer = 1;
    int NuovoDisegno = 0;
    QString NumHTesto, NumRotazione;
    int Gestione = 0;
    double DistRighe = 50;
    int NumRighe = 99;
    double HTitolo = 1.8;
    QString ElencoQuote;
    QStringList ModelliTavola;
};

class FinestraDisegnoModelli : public FinestraTavola {
  public:
    void GruppoDisegnaClick();
    // The checks on leaving an edit: false, after the message, with the focus back on it.
    bool HTestoExit();
    bool RotazioneExit();

    QButtonGroup* GruppoDisegna;
    QComboBox* ElencoQuote;
    QButtonGroup* GruppoLayer;
    QButtonGroup* GruppoScalaTesti;
    QLineEdit* HTesto;
    QLineEdit* Rotazione;

  protected:
    FinestraDisegnoModelli(bool tavola, QWidget* genitore);

    // The shared fields from the settings, before the dialog's own, and back.
    template <class T> void MostraComuni(const T& i) {
        MostraValoriComuni({i.ScalaTesti,
                            i.TuttiStrati,
                            i.UltimoStrato,
                            i.Layer,
                            i.NuovoDisegno,
                            i.NumHTesto,
                            i.NumRotazione,
                            i.Gestione,
                            i.DistRighe,
                            i.NumRighe,
                            i.HTitolo,
                            i.ElencoQuote,
                            {}});
    }
    template <class T> void LeggiComuni(T& i) const {
        const ValoriComuniDisegno c = ValoriComuni();
        i.ScalaTesti = c.ScalaTesti;
        i.TuttiStrati = c.TuttiStrati;
        i.UltimoStrato = c.UltimoStrato;
        i.Layer = c.Layer;
        i.NuovoDisegno = c.NuovoDisegno;
        i.NumHTesto = c.NumHTesto;
        i.NumRotazione = c.NumRotazione;
        i.Gestione = c.Gestione;
        i.DistRighe = c.DistRighe;
        i.NumRighe = c.NumRighe;
        i.HTitolo = c.HTitolo;
        i.ElencoQuote = c.ElencoQuote;
        i.ModelliTavola = c.ModelliTavola;
    }
    // "Ok"'s checks before the dialog's own: every number, then the first choice missing
    // (`propria` the dialog's own group, refused with `messaggioPropria`). False after telling.
    bool SceltePronte(int propria, const char* messaggioPropria);

    QGroupBox* RiquadroDisegna; // plain drawing: all models or one
    QGroupBox* RiquadroLayer;
    QGroupBox* RiquadroScala;
    QGroupBox* RiquadroNumeri; // its form holds the height and the rotation

  private:
    void MostraValoriComuni(const ValoriComuniDisegno& c);
    ValoriComuniDisegno ValoriComuni() const;
};
