#pragma once
// "Collega": the external CAD program the drawing is handed to. Two modes, chosen at each
// opening by CAD.INI [AGGANCIO] TipoApp2: the thirteen fixed applications in a radio group,
// or the coded entries in a list with their code field. F10 in the program view switches
// the mode for the next opening; F10 in the profile box rewrites the predefined entries.
#include "forms/FinestraModuloQt.h"

#include <array>

class QButtonGroup;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QTreeView;

class TFinAggancioCAD : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinAggancioCAD(QWidget* padre = nullptr);

    QGroupBox* ElencoApplicazioni;
    std::array<QRadioButton*, 13> Applicazioni{};
    QListWidget* ListaApp;
    QLineEdit* CodeApp;
    QPushButton* Nuovo;
    QPushButton* Elimina;
    QTreeView* ElencoEseguibili;
    QLineEdit* StringaAggancio;
    QComboBox* ElencoFormati;
    QLabel* EtichettaNome;
    QLineEdit* NomeApplicazione;
    QLabel* EtichettaParametri;
    QLineEdit* Parametri;
    QCheckBox* UsaPrototipo;
    QPushButton* SfogliaButton;
    QCheckBox* CbAttivaRibbon;
    QCheckBox* Verifica;

    void FormShow() override;
    // True in list mode (the radio group then offers no application).
    // A hook for the tests, which read the dialog's mode through it.
    bool ModoElenco() const { return InModoElenco; }

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    void ElencoApplicazioniClick(int n);
    void MostraApplicazione(int n);
    void SalvaApplicazione(int n);
    void MostraProgramma(const QString& cartella, const QString& programma);
    void ElencoEseguibiliChange();
    void UsaPrototipoClick();
    void SfogliaButtonClick();
    void NomeApplicazioneExit();
    void ListaAppClick();
    void NuovoClick();
    void CodeAppExit();
    void EliminaClick();
    void OkButtonClick();

    void CaricaElencoAggancio(bool daImpostazioni);
    void CaricaVoceAggancio();
    void SalvaVoceAggancio(bool rendiCorrente);
    QString ControllaCodiceAggancio() const;
    QString Codice() const;

    QButtonGroup* GruppoApplicazioni;
    QFileSystemModel* Cartelle;
    int Corrente = 0;
    bool InModoElenco = false;
    QString CodiceRicordato;
};
