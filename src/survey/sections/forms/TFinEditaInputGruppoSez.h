#pragma once
// The section group window: one modal, maximised window over the register <job>.veg, held
// open exclusively while it shows. Its Tag chooses the operation: 0 edits the register row by
// row (green grid), 1..11 act on every section of the group at once from their own panel over
// a read-only (pink) grid. On entry it copies the register and the job's sections to the
// temporary folder (<job>.olg, <job>_NNN.olz); Ok drops the copies and keeps the settings,
// Annulla (or Esc) puts them back and removes the sections made meanwhile. The operations
// themselves are VELEditaInputGruppoSez's.
#include "platform/Tabella.h"

#include "survey/points/EditorGrigliaQt.h"
#include "survey/sections/forms/ModificaQuoteQt.h"
#include "survey/sections/group/VELEditaInputGruppoSez.h"

#include <memory>

class CriteriCancellaPuntiQt;
class ModelloTabella;

class TFinEditaInputGruppoSez : public EditorGriglia {
  public:
    explicit TFinEditaInputGruppoSez(int tag, QWidget* genitore = nullptr);
    ~TFinEditaInputGruppoSez() override;

    int Tag() const { return Operazione; }
    // Backups, register, titles, font, the panel of the Tag. False when the backups could not
    // be taken (the user was told): the window must not be shown. A register that does not
    // open is told and leaves the window with nothing to do but Annulla.
    bool FormShow();
    void OkButtonClick();
    void AnnullaButtonClick();
    void ImpostaButtonClick();

    // Operation 0.
    void InserisciRigaCorrente();
    void EliminaRigaCorrente();
    void AppendButtonClick();
    void AggiungiButtonClick();

    // Operations 1, 2, 3, 9, 10.
    void DuplicaSfogliaClick();
    void DuplicaButtonClick();
    void CancellaGruppoButtonClick();
    void RovesciaButtonClick();
    void TagliaButtonClick();
    void ImpDistButtonClick();
    // Operations 4, 5, 8, 11.
    void CancellaPuntiButtonClick();
    void AmplModButtonClick();
    void CopiaButtonClick();
    void RicercaButtonClick();
    // Operations 6, 7.
    void SommaScegliButtonClick();
    void SommaButtonClick();
    void ImportaSfogliaButtonClick();
    void ImportaButtonClick();

    // The check of a numeric edit as it loses the focus: its message and the focus back
    // when its text is no number.
    bool ControllaNumero(QLineEdit* edit);

    ModelloTabella* Modello() const { return Griglia.get(); }

    QTableView* GrigliaGruppo;
    Tabella ApolloGruppo;

    QWidget* PannelloInputManuale;
    QToolButton* AppendButton;
    QPushButton* AggiungiButton;

    QWidget* PannelloDuplicaGruppo;
    QLabel* DuplicaNomeLavoro;
    QPushButton* DuplicaSfoglia;
    QGroupBox* DuplicaAggiungi;
    QButtonGroup* GruppoDuplicaAggiungi;
    QPushButton* DuplicaButton;

    QWidget* PannelloCancellaGruppo;
    QGroupBox* CancellaGruppoTipo;
    QButtonGroup* GruppoCancellaGruppoTipo;
    QPushButton* CancellaGruppoButton;

    QWidget* PannelloRovesciaTaglia;
    QPushButton* RovesciaButton;
    QPushButton* TagliaButton;

    QWidget* PannelloCancellaPunti;
    CriteriCancellaPuntiQt* CancCriteri;
    QPushButton* CancellaPuntiButton;

    QWidget* PannelloAmplModQuote;
    QGroupBox* AmplModQualiStrati;
    QButtonGroup* GruppoAmplModQualiStrati;
    QComboBox* AmplModElencoStrati;
    QGroupBox* CopiaStrati;
    QComboBox* ElencoStratiDA;
    QComboBox* ElencoStratiA;
    // The factor and offset groups (their range edits and choices inside).
    GruppoModificaQuote Fattore, Addendo;
    QCheckBox* AmplModCheckFattore;
    QLineEdit* AmplModFattore;
    QCheckBox* AmplModCheckQuota;
    QLineEdit* AmplModQuota;
    QPushButton* AmplModButton;
    QPushButton* CopiaButton;

    QWidget* PannelloRicercaQ;
    QLineEdit* RicercaQuota;
    QGroupBox* RicercaTipo;
    QButtonGroup* GruppoRicercaTipo;
    QComboBox* RicercaElenco;
    QPushButton* RicercaButton;

    QWidget* PannelloSomma;
    QLabel* SommaNomeGruppo;
    QPushButton* SommaScegliButton;
    QLineEdit* SommaProgr;
    QPushButton* SommaButton;

    QWidget* PannelloImportaVelmar8;
    QLabel* ImportaNomeGruppo;
    QPushButton* ImportaSfogliaButton;
    QComboBox* ImportaElencoQAtt;
    QComboBox* ImportaElencoQProg;
    QPushButton* ImportaButton;

    QWidget* PannelloImpDist;
    QLineEdit* ImpDistDistanza;
    QPushButton* ImpDistButton;

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void reject() override;

  private:
    bool PrendiCopie() override;
    void EliminaCopie() override;
    void RipristinaCopie() override;
    void LasciaGriglia() override;

    void CostruisciPannelloManuale();
    void CostruisciPannelloDuplica();
    void CostruisciPannelloCancellaGruppo();
    void CostruisciPannelloRovesciaTaglia();
    void CostruisciPannelloCancellaPunti();
    void CostruisciPannelloAmplModQuote();
    void CostruisciPannelloRicerca();
    void CostruisciPannelloImpDist();
    void CostruisciPannelloSomma();
    void CostruisciPannelloImporta();
    QLineEdit* Numero(QWidget* genitore, const char* nome, const char* testo,
                      const char* messaggio);

    // The caption and panel of the Tag (false for an unknown one).
    bool PreparaOperazione();
    void MostraSoloPannello(QWidget* pannello);
    void RiempiElenchiModelli();
    void AggiornaStato();
    // Every group operation runs between these: grid off and hourglass, then the register
    // read again on its first row, the grid focused.
    void PrimaOperazione();
    void DopoOperazione();
    bool LeggiNumero(QLineEdit* edit, double& valore);
    bool LeggiModifica(ModificaQuote& modifica);
    // Whether the window can act: the register open (else the refusal is told).
    bool Pronta();

    int Operazione;
    std::unique_ptr<ModelloTabella> Griglia;
    CopiaSicurezzaGruppo Copia;
    bool Aperto = false;
    bool InVerifica = false;
    bool ConfCanc = true;
    QStringList Modelli;
};

// "&EDIT GRUPPO DI SEZIONI..." (0) and the items of "&OPZIONI AVANZATE" of the group (1..11):
// the window with that Tag, shown modally and released. 0.
int MostraEditaInputGruppoSez(int operazione);
int OpzioniAvanzateGruppoSez(int operazione);
