#pragma once
// The section editor "Edita singola sezione: %s" and the window of the advanced operations on
// a section: one modal, maximised window over the open single-section table, with the tabs of
// its models above the grid, and below it either the seven data pages and the manual panel
// (Tag 0..6) or the panel of one advanced operation over a read-only grid (Tag -2..-6, see
// VELEditaInputSezioni.h). It copies every table of the job (with the section itself,
// whatever its name) to backups on entry and writes each change at once; Ok keeps them and
// drops the backups, Annulla (or Esc) puts the backups back, the models' display names
// included. Leaving a data page or a model tab checks the section in the page's input mode.
// Each Tag is one entry of the table of operations in the .cpp. The input of a section from
// points picked in the drawing (Tag -1, CreaSezioneDaPunti) is a small window on top of the
// drawing, not modal, over a new section: "Aggiungi" starts operation 820, whose clicks on job
// points append rows, "Aggiorna" checks the section and redraws its trace; Ok registers it
// "PB", Annulla leaves neither file nor row; either ends the picking and takes the trace away.
#include "platform/Tabella.h"
#include "survey/points/ComandiQuotaQt.h"
#include "survey/points/EditorGrigliaQt.h"
#include "survey/points/VELEditaInputPunti.h"
#include "survey/sections/creators/VELSezioniDaPunti.h"
#include "survey/sections/store/VELEditaInputSezioni.h"

#include <memory>

class CriteriCancellaPuntiQt;
class ModelloSezione;
struct IntervalloValori;
struct ModificaQuote;
class QTabBar;

class TFinEditaInputSezioni : public EditorGriglia, public ComandiQuota {
  public:
    // The window over section `sezione` (a name of the jobs folder) of the current job.
    TFinEditaInputSezioni(int tag, const QString& sezione, QWidget* genitore = nullptr);
    ~TFinEditaInputSezioni() override;

    int Tag() const { return Operazione; }
    // False when the section did not open at show time: the window then has nothing to edit.
    bool TabellaAperta() const { return Aperta; }
    // Backups, model lists, the table, pages and panel of the Tag. False when the backups
    // could not be taken (the user was told): the window must not be shown. A section that
    // does not open is told, naming the file and the cause, and leaves the window empty,
    // with nothing to restore.
    bool FormShow();
    void OkButtonClick();
    void AnnullaButtonClick();
    void ImpostaButtonClick();

    // Pages and grid.
    void PagineDatiChange(int pagina);
    void PagineQuoteChange(int pagina);
    void GrigliaSezioneColEnter();
    void InserisciRigaCorrente();
    void EliminaRigaCorrente();
    void AppendButtonClick();
    void QuotaSconosciutaButtonClick() override;
    // Model columns.
    void AggiungiQuotaButtonClick() override;
    void TogliQuotaButtonClick() override;
    void NomeQuotaButtonClick() override;

    // Advanced operations.
    void CancellaButtonClick();
    void AmplModButtonClick();
    void CopiaButtonClick();
    void SommaScegliButtonClick();
    void SommaButtonClick();
    void ImportaSfogliaButtonClick();
    void ImportaButtonClick();

    // Input from points (Tag -1): "Aggiorna", "Aggiungi", and one job point picked in the
    // drawing at world (est, nord), snapped.
    void AggiornaButtonClick();
    void AggiungiButtonClick();
    void PresaPunto(double est, double nord);

    // The set-up of each Tag, run by FormShow (the entries of the table of operations).
    void ImpostaModifica();
    void ImpostaDaPunti();
    void ImpostaCancella();
    void ImpostaAmplModQuote();
    void ImpostaCopiaStrato();
    void ImpostaSomma();
    void ImpostaImporta();

    ModelloSezione* Modello() const { return Griglia.get(); }
    // The field of the grid's current column, empty when none.
    QString CampoCorrente() const;
    // A hook for the tests, which read the window's state through it.
    const QStringList& ColonneCambiate() const { return Cambiate; }

    QTabBar* PagineQuote;
    QTableView* GrigliaSezione;
    QTabBar* PagineDati;
    Tabella ApolloSezione;

    QWidget* PannelloInputManuale;
    QToolButton* AppendButton;

    QWidget* PannelloCreaDaPunti;
    QPushButton* AggiornaButton;
    QPushButton* AggiungiButton;

    QWidget* PannelloCancella;
    QGroupBox* CancGruppoDati;
    QLabel *CancDatiNordMin, *CancDatiNordMax, *CancDatiEstMin, *CancDatiEstMax;
    CriteriCancellaPuntiQt* CancCriteri;
    // The criteria's controls, as the window names them.
    QCheckBox *CancCheckNord, *CancCheckEst, *CancCheckQuota;
    QLineEdit *CancNordMin, *CancNordMax, *CancEstMin, *CancEstMax, *CancQuotaMin, *CancQuotaMax;
    QGroupBox* CancConfrontaQuota;
    QComboBox* CancElencoQuote;
    QPushButton* CancellaButton;

    QWidget* PannelloAmplModQuote;
    QGroupBox* AmplModQualiStrati;
    QButtonGroup* GruppoAmplModQualiStrati;
    QComboBox* AmplModElencoStrati;
    QGroupBox* CopiaStrati;
    QComboBox* ElencoStratiDa;
    QComboBox* ElencoStratiA;
    QCheckBox* AmplModCheckFattore;
    QLineEdit* AmplModFattore;
    QGroupBox* AmplModFattoreApplica;
    QButtonGroup* GruppoAmplModFattoreApplica;
    QLineEdit *AmplModFattoreMin, *AmplModFattoreMax;
    QCheckBox* AmplModCheckQuota;
    QLineEdit* AmplModQuota;
    QGroupBox* AmplModQuotaApplica;
    QButtonGroup* GruppoAmplModQuotaApplica;
    QLineEdit *AmplModQuotaMin, *AmplModQuotaMax;
    QPushButton* AmplModButton;
    QPushButton* CopiaButton;

    QWidget* PannelloSomma;
    QLineEdit* SommaProgr;
    QLabel* SommaNomeSezione;
    QPushButton* SommaScegliButton;
    QPushButton* SommaButton;

    QWidget* PannelloImportaVelmar8;
    QLabel* ImportaNomeSezione;
    QPushButton* ImportaSfogliaButton;
    QComboBox* ImportaElencoQAtt;
    QComboBox* ImportaElencoQProg;
    QPushButton* ImportaButton;

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void reject() override;
    void done(int esito) override;
    void RinominaQuota() override;
    QWidget* GrigliaQuote() const override;

  private:
    bool PrendiCopie() override;
    void EliminaCopie() override;
    void RipristinaCopie() override;
    void LasciaGriglia() override;

    bool Modifica() const { return Operazione >= 0 && Operazione <= 6; }
    // The Tags whose grid the user types in and whose rows the navigator keys insert and delete.
    bool Modificabile() const { return Modifica() || Operazione == TagInputDaPunti; }
    void CostruisciPannelloManuale();
    void CostruisciPannelloCreaDaPunti();
    // Ok of the input from points: the section and its register row "PB" written together,
    // the section closed; false, after "Attenzione: impossibile salvare la sezione nel
    // gruppo", with the section still open and the backups kept, so that Ok may be tried
    // again or Annulla undo everything.
    bool RegistraSezioneDaPunti();
    void CostruisciPannelloCancella();
    void CostruisciPannelloAmplModQuote();
    void CostruisciPannelloSomma();
    void CostruisciPannelloImporta();
    QLineEdit* Numero(QWidget* genitore, const char* nome, const char* testo,
                      const char* messaggio);

    void MostraSoloPannello(QWidget* pannello);
    // The data page whose columns the grid shows: the current one while editing, the
    // operation's own columns otherwise (those of page 0 for an unknown Tag).
    int PaginaColonne() const;

    // The grid on the table again (after its fields changed): model, columns, titles, tabs.
    void RicreaModello();
    void AggiornaTitoliSezione();
    void AggiornaColonne();
    void AggiornaInfoSezione();
    void DisattivaComandiModello();
    void LeggiModelli();
    // The model block of the tab chosen: every model column, or the tab's.
    QStringList ModelliMostrati() const;
    // The combos of the models of the advanced operations, as at show time.
    void RiempiElenchiModelli();
    // The numbers of the panels: false after the edit's message (the focus back on it).
    bool LeggiNumero(QLineEdit* edit, double& valore);
    bool LeggiModifica(ModificaQuote& modifica);
    // After an operation changed the table: the lists read again, the grid rebuilt, the
    // columns it wrote painted teal.
    void DopoOperazione(const QStringList& cambiate);
    void ChiudiModifica(bool salva);

    int Operazione;
    QString NomeSezione;
    QVBoxLayout* Forma;
    std::unique_ptr<ModelloSezione> Griglia;
    CopiaSicurezzaEditor Copia;
    bool Aperta = false;
    bool InPagina = false;
    bool InVerifica = false;
    int PaginaDati = 0;
    bool ConfCanc = true;
    QStringList Modelli, NomiModelli;
    QStringList Cambiate;
    // The input from points stays with the job it was started on, whatever job the user
    // makes current while the window is open.
    QString Lavoro;
    UltimaPresaSezione UltimaPresa;
};

// "EDITA &SINGOLA SEZIONE...": asks for a section and edits it starting on data page `modo`
// (the menu passes 0). 1 when no section was chosen, else 0.
int EditaSingolaSezione(int modo);
// "O&PZIONI AVANZATE" of the sections, codes 254 (delete points), 253 (amplify, modify,
// zero), 252 (sum of sections), 251 (import from velMAR 8.x), 250 (copy model): asks for a
// section and shows the operation's window. True when no section was chosen.
bool OpzioniAvanzateSezione(int codice);

// "CREA SEZIONI DALL'&ARCHIVIO DEI PUNTI..." (command 2400): a new empty section of the
// current job under the first free name, and the input-from-points window over it. While that
// window is open the command only brings it forward. 0.
int CreaSezioneDaPunti();
// The window of the input from points, null when none is open.
// A hook for the tests, which reach the open window through it.
TFinEditaInputSezioni* EditorSezioneDaPunti();
// Operation 820's click on the drawing (pixel; button 0 left, 1 right): the left button picks
// a job point with object snap, the right one ends the picking, leaving the window open.
void InputSezioneDaPuntiMouseDown(int x, int y, int pulsante);
// Esc in the command line ends the picking too, as everywhere in the drawing.
void InputSezioneDaPuntiKeyDown(int tasto, const QString& rigaComando);
