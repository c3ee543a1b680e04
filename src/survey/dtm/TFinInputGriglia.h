#pragma once
// "Input a griglia": the staff readings of a levelling grid typed into the job's grid table,
// their elevations over the benchmark on the second page, the prints, the export to and the
// import from a job's points and terrain model, and (tag 10) the conversion into the current
// job's points and lines on Ok. Annulla puts back the job's points and grid tables as they
// were when the window opened. "Imposta griglia" (TFinInputGrigliaDefinisci) edits the grid's
// definition.
#include "forms/FinestraModuloQt.h"
#include "survey/dtm/VELInputGriglia.h"
#include "survey/jobs/NavigatoreTabellaQt.h"

#include <memory>

class QTabBar;
class ModelloGriglia;
class Tabella;

class TFinInputGrigliaDefinisci : public QDialog {
    Q_OBJECT
  public:
    explicit TFinInputGrigliaDefinisci(QWidget* genitore = nullptr);

    void Imposta(const DefinizioneGriglia& d, int righe, int colonne);
    DefinizioneGriglia Definizione() const;
    // Checks one field, after its message with the focus back on it; every field on Ok.
    bool ControllaCampo(QLineEdit* campo);
    void ImpostaClick();
    void OkClick();

    QLineEdit* PassoX;
    QLineEdit* PassoY;
    QLineEdit* CapoS;
    QLineEdit* OrigX;
    QLineEdit* OrigY;
    QSpinBox* NumRig;
    QSpinBox* NumCol;
    QPushButton* Ok;
    QPushButton* Annulla;
};

class TFinInputGriglia : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinInputGriglia(int tag, QWidget* genitore = nullptr);
    ~TFinInputGriglia() override;

    void FormShow() override;
    void DefinisciClick();
    void EsportaSfogliaClick();
    void ImportaSfogliaClick();
    void EsportaClick();
    void ImportaClick();
    void ImpostaClick();
    void OkClick();
    void AnnullaClick();
    void QuotaSconosciutaClick();
    void Stampa(QStringList (*righe)(const Tabella&, const QString&, const DefinizioneGriglia&));

    const int Tag;
    QTabBar* Pagine;
    QTableView* GrigliaDati;
    QPushButton* AppendiRiga;
    QPushButton* QuotaScon;
    QLabel *PassoX, *PassoY, *CapoSaldo, *NumRig, *NumCol, *OrigX, *OrigY;
    QPushButton* Definisci;
    QGroupBox* GruppoEsportaSuBC;
    QLabel* ExpNomeLavoro;
    QComboBox* ExpElencoQuote;
    QPushButton *ExpSfoglia, *Esporta;
    QRadioButton *ExpAppendi, *ExpSovrascrivi;
    QCheckBox* GrigliaPuntoSenzaNum;
    QGroupBox* GruppoImporta;
    QLabel* ImpNomeLavoro;
    QComboBox* ImpElencoQuote;
    QPushButton *ImpSfoglia, *Importa;
    QRadioButton *ImpAppendi, *ImpSovrascrivi;
    QPushButton *StampaLetture, *StampaGrigliaQuote, *StampaQuoteMedie, *StampaPendenzeMedie;
    QGroupBox* RadioCD;
    QButtonGroup* MetodoCD;
    QCheckBox* AggCD;
    QLabel* PannelloGenerale;
    QPushButton* ImpostaButton;

  protected:
    void reject() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    void MostraParametri();
    void AggiornaStato();
    void Collega();
    void Scollega();
    QString SceltaLavoro() const;
    bool InserisciRiga(int riga);

    AzioniNavigatore Azioni; // of the navigator and of the grid's keys
    std::unique_ptr<Tabella> Griglia;
    std::unique_ptr<ModelloGriglia> Modello;
    DefinizioneGriglia Definizione;
    QString Lavoro;
    bool ConfermaCancella = true;
    bool InfoModelli = true;
    bool Aperta = false;
};

// Opens the window modally for the tag (0 export and import, 10 conversion on Ok).
int ApriInputGriglia(int tag);
