#pragma once
// The advanced point tools over the current job's points, in a read-only grid with one tab
// per model and, below it, the panel of the one tool the Tag names: 0 sum of another job's
// models, 1 split into two new jobs, 2 multiply and add elevations, 3 shift and stretch in
// East and North, 4 copy points to a new job, 5 delete points by criteria, 6 copy and clear
// elevations, 7 calibration. Each tool writes the job's tables it changes together, or,
// failing, leaves them as they were before it; the frame of FinestraPunti keeps them on Ok
// and puts back the whole job as it was at the opening on Annulla. The computing is
// VELOpzioniAvanzatePunti.
#include "forms/ControlliQt.h"
#include "survey/points/FinestraPuntiQt.h"
#include "survey/points/VELOpzioniAvanzatePunti.h"

#include <array>
#include <functional>
#include <initializer_list>

class QLayout;

class TFinOpzioniAvanzatePunti : public FinestraPunti {
  public:
    explicit TFinOpzioniAvanzatePunti(int tag, QWidget* genitore = nullptr);

    int Tag() const { return Pagina; }
    // Backups, table, grid and the page's panel. False when the backups could not be taken
    // or the table not opened (the user was told): the window must not be shown.
    bool FormShow();
    void OkButtonClick();
    void AnnullaButtonClick();
    void ImpostaButtonClick();

    // The columns the last tool changed, painted teal; empty until a tool changed some.
    // A hook for the tests, which read the window's state through it.
    const QStringList& ColonneModificate() const { return Modificate; }

    // Page 0.
    void SfogliaButtonClick(QPushButton* pulsante);
    void SommaTabellaStratiClick();
    void SommaElencoStratiClick();
    void SommaButtonClick();
    QLabel* SommaNomeDirectory = nullptr;
    QLabel* SommaNomeLavoro = nullptr;
    QPushButton* SommaSfogliaButton = nullptr;
    QTreeWidget* SommaTabellaStrati = nullptr;
    QComboBox* SommaElencoStrati = nullptr;
    QPushButton* SommaButton = nullptr;

    // Page 1.
    void DividiButtonClick();
    QLineEdit* DivQuotaMin = nullptr;
    QLineEdit* DivQuotaMax = nullptr;
    QButtonGroup* DivConfrontaQuota = nullptr;
    QComboBox* DivElencoQuote = nullptr;
    QLabel* DivNomeDirectorySel = nullptr;
    QLabel* DivNomeLavoroSel = nullptr;
    QPushButton* DivSfogliaSelButton = nullptr;
    QLabel* DivNomeDirectoryRim = nullptr;
    QLabel* DivNomeLavoroRim = nullptr;
    QPushButton* DivSfogliaRimButton = nullptr;
    QPushButton* DividiButton = nullptr;

    // Page 2.
    void AmplModButtonClick();
    QButtonGroup* AmplModQualiStrati = nullptr;
    QComboBox* AmplModElencoStrati = nullptr;
    QCheckBox* AmplModCheckFattore = nullptr;
    QLineEdit* AmplModFattore = nullptr;
    QButtonGroup* AmplModFattoreApplica = nullptr;
    QLineEdit* AmplModFattoreMin = nullptr;
    QLineEdit* AmplModFattoreMax = nullptr;
    QCheckBox* AmplModCheckQuota = nullptr;
    QLineEdit* AmplModQuota = nullptr;
    QButtonGroup* AmplModQuotaApplica = nullptr;
    QLineEdit* AmplModQuotaMin = nullptr;
    QLineEdit* AmplModQuotaMax = nullptr;
    QPushButton* AmplModButton = nullptr;

    // Page 3.
    void SpoStiButtonClick();
    QLabel* SpoStiDatiNordMin = nullptr;
    QLabel* SpoStiDatiEstMin = nullptr;
    QLabel* SpoStiDatiNordMax = nullptr;
    QLabel* SpoStiDatiEstMax = nullptr;
    QCheckBox* SpoStiCheckSposta = nullptr;
    QLineEdit* SpoStiSpostaNord = nullptr;
    QLineEdit* SpoStiSpostaEst = nullptr;
    QCheckBox* SpoStiCheckStira = nullptr;
    QLineEdit* SpoStiStiraNordMin = nullptr;
    QLineEdit* SpoStiStiraNordMax = nullptr;
    QLineEdit* SpoStiStiraEstMin = nullptr;
    QLineEdit* SpoStiStiraEstMax = nullptr;
    QPushButton* SpoStiButton = nullptr;

    // Page 4.
    void CopiaButtonClick();
    QLabel* CopiaNomeDirectory = nullptr;
    QLabel* CopiaNomeLavoro = nullptr;
    QPushButton* CopiaSfogliaButton = nullptr;
    QCheckBox* CopiaCheckNord = nullptr;
    QLineEdit* CopiaNordMin = nullptr;
    QLineEdit* CopiaNordMax = nullptr;
    QCheckBox* CopiaCheckEst = nullptr;
    QLineEdit* CopiaEstMin = nullptr;
    QLineEdit* CopiaEstMax = nullptr;
    QCheckBox* CopiaCheckQuota = nullptr;
    QLineEdit* CopiaQuotaMin = nullptr;
    QLineEdit* CopiaQuotaMax = nullptr;
    QButtonGroup* CopiaConfrontaQuota = nullptr;
    QComboBox* CopiaElencoStrati = nullptr;
    QPushButton* CopiaButton = nullptr;

    // Page 5.
    void CancellaButtonClick();
    QCheckBox* CancCheckNord = nullptr;
    QLineEdit* CancNordMin = nullptr;
    QLineEdit* CancNordMax = nullptr;
    QCheckBox* CancCheckEst = nullptr;
    QLineEdit* CancEstMin = nullptr;
    QLineEdit* CancEstMax = nullptr;
    QCheckBox* CancCheckQuota = nullptr;
    QLineEdit* CancQuotaMin = nullptr;
    QLineEdit* CancQuotaMax = nullptr;
    QButtonGroup* CancConfrontaQuota = nullptr;
    QComboBox* CancElencoQuote = nullptr;
    QCheckBox* CancCheckAlternati = nullptr;
    QCheckBox* CancCheckDist = nullptr;
    QLineEdit* CancDistMax = nullptr;
    QPushButton* CancellaButton = nullptr;

    // Page 6.
    void CopiaAzzeraQuoteButtonClick();
    QCheckBox* CopAzzCheckCopia = nullptr;
    QComboBox* CopAzzCopiaDa = nullptr;
    QComboBox* CopAzzCopiaSu = nullptr;
    QCheckBox* CopAzzCopiaAzzera = nullptr;
    QCheckBox* CopAzzCheckAzzera = nullptr;
    QButtonGroup* CopAzzGruppoAzzera = nullptr;
    QComboBox* CopAzzAzzeraElenco = nullptr;
    QPushButton* CopiaAzzeraQuoteButton = nullptr;

    // Page 7.
    void CalPuntiButtonClick();
    QButtonGroup* CalPuntiQualiStrati = nullptr;
    QComboBox* CalPuntiElencoStrati = nullptr;
    QPushButton* CalPuntiButton = nullptr;

  protected:
    void reject() override;
    bool ColonnaNascosta(const QString& campo) const override;

  private:
    // A number field with its page's message, checked when left and before a tool runs.
    struct CampoNumero {
        QLineEdit* Campo;
        QString Messaggio;
    };

    QWidget* CostruisciPannello();
    QWidget* PannelloSomma();
    QWidget* PannelloDividi();
    QWidget* PannelloAmplModQuote();
    QWidget* PannelloSpostaStira();
    QWidget* PannelloCopia();
    QWidget* PannelloCancella();
    QWidget* PannelloCopiaAzzera();
    QWidget* PannelloCalibraPunti();
    QLineEdit* Numero(QWidget* genitore, const QString& nome, const char* testo,
                      const char* messaggio);
    // A coordinate's two bounds, "<prefisso><Nord|Est|Quota>Min" and "...Max", with their
    // messages.
    void Limiti(QWidget* genitore, const char* prefisso, int asse, QLineEdit*& minimo,
                QLineEdit*& massimo);
    // A column of a page's row: a control or a layout with its stretch; {} is a spring.
    struct ColonnaPagina {
        ColonnaPagina() = default;
        ColonnaPagina(QWidget* controllo, int allunga = 0)
            : Controllo(controllo), Allunga(allunga) {}
        ColonnaPagina(QLayout* gruppo, int allunga = 0) : Gruppo(gruppo), Allunga(allunga) {}
        QWidget* Controllo = nullptr;
        QLayout* Gruppo = nullptr;
        int Allunga = 0;
    };
    // The page's row, its columns side by side and, last, at the bottom, its button `nome`
    // that runs `clic`.
    QPushButton* RigaPagina(QWidget* pannello, std::initializer_list<ColonnaPagina> colonne,
                            const char* nome, const char* testo,
                            void (TFinOpzioniAvanzatePunti::*clic)());
    // The enabling of the page's controls by its boxes and choices.
    void AbilitaControlli();

    // The grid on the open table again: columns, tabs, titles and the status line.
    void RicreaGriglia();
    // After a tool: first record, columns, tab 0, status line, tabs and titles.
    void AggiornaVista();
    // True when every number field of the page converts; else the first that does not is
    // told and takes the focus.
    bool NumeriValidi();
    double Valore(const QLineEdit* campo) const;
    // The coordinate boxes and bounds of the copy page (4) or of the delete page (5), each
    // in the order Nord, Est, Quota, and the choice and the list of the models compared.
    struct CoordinatePagina {
        std::array<QCheckBox*, 3> Caselle;
        std::array<QLineEdit*, 3> Minimi;
        std::array<QLineEdit*, 3> Massimi;
        QButtonGroup* Confronto;
        QComboBox* Elenco;
    };
    CoordinatePagina CampiCoordinate() const;
    // Each bound on while its box is; the comparison while the elevation's is.
    void AbilitaCoordinate();
    // The ranges of the copy page or of the delete page as the boxes and bounds say; the
    // models compared are the caller's to add.
    IntervalliPunti IntervalliPagina() const;
    // The model columns a tool works on: every model, or the one the list names. Empty,
    // after the message, when a name does not resolve to a column of the points table.
    QStringList SelezioneModelli(const QButtonGroup* scelta, const QComboBox* elenco);
    QString ColonnaDi(const QString& nome) const;
    // Runs a tool on the open tables and commits what it changed (`altre`: tables of the job
    // besides the points, written together with them); when the tool fails or the commit is
    // refused the points table is read again from its file, as the tool found it. A commit
    // that failed once decided (finished when the job is next opened) sets CambioInSospeso.
    bool EseguiStrumento(const std::function<bool()>& strumento,
                         const std::vector<Tabella*>& altre = {});
    void RileggiPunti();
    // A tool that changes the points followed by the points check; when it was kept, the
    // `modificate` columns painted, the view again from its start and the check's list.
    bool ApplicaStrumento(const std::function<bool()>& strumento, const QStringList& modificate,
                          const std::vector<Tabella*>& altre = {});
    // The points check after a tool, its list shown when it found anything.
    int ControllaPuntiStrumento(QStringList& errori);
    void MostraErrori(int esito, const QStringList& errori);
    void Scorri();
    void MostraEstensione(QLabel* nordMin, QLabel* estMin, QLabel* nordMax, QLabel* estMax);

    // Page 0.
    void RiempiElencoSomma();
    bool RisolviRigheSomma(const Tabella& altra, const QString& altroLavoro,
                           std::vector<RigaSomma>& righe, std::vector<int>& nuove);
    // Pages 1 and 4: the name of a new job chosen by the user, checked, not yet created; its
    // path, or empty.
    QString NuovoLavoro(const QString& titolo, const QString& cartella);
    // The points chosen on each target's job, made and filled whole in one change.
    bool ScriviNuoviLavori(const std::vector<std::pair<QString, const std::vector<bool>*>>& lavori,
                           QString& errore);

    int Pagina;
    QStringList TitoliFissi;
    QStringList Modelli;     // the model columns, in the order of the lists of display names
    QStringList NomiModelli; // their display names
    QStringList Modificate;
    bool CambioInSospeso = false;
    std::vector<CampoNumero> Numeri;
};

// The openers from the main menu: the window shown modally on page n.
void ApriOpzioniAvanzatePunti(int n);
