#pragma once
// "Parametri testi": the texts a plan writes beside each point, slot by slot (drawn or not,
// height, east and north shift, rotation, distance between the texts of successive models)
// and the text mode, kept in the ZOV.ini section the opener names. Mode 1 edits the plan of
// points' section and shows that plan's own defaults, so that opening and closing the dialog
// changes nothing the plan draws; mode 2 (the cut/fill plan) adds four slots and a prefix
// and suffix per slot; mode 3 edits the plan of sections' five texts (number, point name, note,
// elevation, coordinates) with "Inserire i testi in 3D", showing that plan's defaults too
// (upright texts). Values are stored as typed: a slot's when another slot is chosen and
// when the dialog closes, the mode as soon as it is chosen.
#include "forms/FinestraModuloQt.h"
#include <QString>

class QListWidgetItem;
struct TestiSlotPlanimetria;

class TFinParametriTestiPlanPunti : public FinestraModulo {
    Q_OBJECT
  public:
    TFinParametriTestiPlanPunti(const QString& sezione, int modo, QWidget* genitore = nullptr);

    void FormShow() override;
    void LeggiParametriTesto(int slot);
    void SalvaParametriTesto(int slot);
    // The slot's stored texts with this mode's defaults.
    TestiSlotPlanimetria TestiSlot(int slot) const;
    void AbilitaParametriTesto(QListWidgetItem* voce);
    void ElencoTestiClick(int riga);
    void GruppoModoClick(int modo);
    // Leaving a number field: false, after its message and with the focus back in it, when
    // its text is not a number.
    bool CampoExit(QLineEdit* campo);
    void OkButtonClick();

    QListWidget* ElencoTesti;
    QButtonGroup* GruppoModo;
    QRadioButton* TestiEspansi;
    QRadioButton* TestiCompatti;
    QLabel* FiguraModo;
    QGroupBox* GruppoInfo;
    QLineEdit* HTesto;
    QLineEdit* SpostEst;
    QLineEdit* SpostNord;
    QLineEdit* Rotazione;
    QLineEdit* Distanza;
    QLineEdit* Prefisso;
    QLineEdit* Suffisso;
    QCheckBox* InsTesti3D; // mode 3 only

    // The slot whose values the fields show.
    // A hook for the tests, which read the window's state through it.
    int SlotCorrente() const { return Corrente; }

  protected:
    // "Ok" is also the cancel key: every way of closing keeps the slot shown.
    void done(int risultato) override;

  private:
    QString Sezione;
    int Modo;
    int Corrente = 0;
    bool Caricamento = false;
    QLabel* EtichettaHTesto;
    QLabel* EtichettaSpostEst;
    QLabel* EtichettaSpostNord;
    QLabel* EtichettaRotazione;
    QLabel* EtichettaDistanza;
    QLabel* EtichettaPrefisso;
    QLabel* EtichettaSuffisso;
};

constexpr int ModoTestiSezioni = 3;

// Shows "Parametri testi" on the section with the mode (1 plan of points, 2 cut/fill plan, 3
// plan of sections)
// modally and releases it. Always 0.
int ApriParametriTestiPlanPunti(const QString& sezione, int modo);
