#pragma once
// "Stampa dati sezione": the section whose points are printed, the fields of the
// programmable layout (Tag 1; the fixed layouts 2 and 3 hide the list), the decimals of
// coordinates and distances and the output, printer or text file. It shows and, on Ok,
// keeps ZOV.ini [SEZIONI_STAMPE] and the ticks of [TESTI-DATISEZIONE] (VELSezioniStampa.h).
// For the whole section group ("Stampa dati gruppo sezioni") there is no section to choose
// and the list offers the models of every section of the register (VELGruppoSezStampa.h).
#include "forms/FinestraModuloQt.h"
#include "survey/sections/store/VELSezioniStampa.h"

class TFinSezioniStampa : public FinestraModulo {
  public:
    TFinSezioniStampa(int formato, QWidget* genitore = nullptr, bool gruppo = false);

    void FormShow() override;
    void SelezionaButtonClick();
    void OkButtonClick();
    SceltaStampaSezione Scelta() const;

    int Tag;
    bool Gruppo;
    QGroupBox* GruppoSezione;
    QLabel* NomeSez;
    QPushButton* SelezionaButton;
    QGroupBox* GruppoDati;
    QListWidget* ElencoCampi;
    QGroupBox* GruppoDecimali;
    QSpinBox* DecCoord;
    QSpinBox* DecDist;
    QButtonGroup* TipoStampa;

  private:
    // The key of the output kind: the group's dialog keeps its own.
    const char* ChiaveTipo() const { return Gruppo ? "TipoSt" : "TipoStampa"; }
    // The field list for the section named in the label (the job's models when none), ticked
    // from the settings.
    void RiempiCampi();

    QList<CampoStampaSezione> Campi;
};

// The dialog of StampaDatiSezione (ServiziRilievo.DialogoStampaSezione): true when Ok.
bool MostraSezioniStampa(int formato, SceltaStampaSezione& scelta);
// The same for the whole group (ServiziRilievo.DialogoStampaGruppoSez): Tag 1 the fields
// ticked, 2 the fixed formats.
bool MostraGruppoSezStampa(int tag, SceltaStampaSezione& scelta);
