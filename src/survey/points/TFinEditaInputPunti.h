#pragma once
// The points editor: one modal window through which every entry of points into the current
// job passes. It copies the job's tables to backups on entry, works on the tables
// themselves (each change is written at once), and on Ok drops the backups and keeps its
// settings, on Annulla (or Esc) puts the backups back (the frame of FinestraPunti). The mode
// code `Tag` (manual editing 0, the imports from 10 on) chooses the caption, the page under
// the grid and what the show handler sets up: each mode is one entry of the table of modes
// in the .cpp.
#include "forms/ControlliQt.h"
#include "survey/points/ComandiQuotaQt.h"
#include "survey/points/FinestraPuntiQt.h"

class TFinEditaInputPunti : public FinestraPunti, public ComandiQuota {
  public:
    explicit TFinEditaInputPunti(int tag, QWidget* genitore = nullptr);

    int Tag() const { return ModoEditor; }
    // Backups, table, check and page of the mode. False when the backups could not be taken
    // (the user was told): the window must not be shown, nothing was changed.
    bool FormShow();
    void OkButtonClick();
    void AnnullaButtonClick();

    // Frame routines.
    bool AggiornaPagineModelli();
    void ImpostaColoreGriglia();

    // Grid and manual panel.
    void GrigliaPuntiColEnter();
    void InserisciRigaCorrente();
    void EliminaRigaCorrente();
    void AppendButtonClick();
    void AggiungiQuotaButtonClick() override;
    void AggiungiQuotaNotaButtonClick();
    void TogliQuotaButtonClick() override;
    void NomeQuotaButtonClick() override;
    void QuotaSconosciutaButtonClick() override;
    void SBEliminaPntRipClick();
    void CheckButtonClick();
    void ImpostaButtonClick();
    void VistaCompattaButtonClick();
    void ColoraButtonClick();
    void RicercaButtonClick();
    void InfoButtonClick();
    void GrigliaPuntiEditButtonClick();

    // Elevation tools.
    void ModificaQuoteModelliClick(int operazione);
    void ValoreExit();
    void ModificaQuoteClick();
    void DislivelloClick();
    void SenzaQuoteButtonClick();
    void SenzaQuotaCorrButtonClick();
    void DuplicaQuotaButtonClick();

    // Import pages.
    void SfogliaButtonClick();
    void AsciiImportaButtonClick();
    void AsciiImpostazioniButtonClick();
    void EsempioBtnClick();
    void DxfImportaButtonClick();
    void DxfMaxDistTxtExit();
    void DxfMaxDistContExit();
    void DxfInfoButtonClick();
    void GraficaImportaButtonClick();
    void GraficaMaxDistTxtExit();
    void GraficaMaxDistContExit();
    void GraficaInfoButtonClick();
    void NorbaImportaButtonClick();
    void NorbaImportareLinee7Click();
    void VelmarImportaButtonClick();
    void VelmarImportareQAttClick();
    void VelmarImportareQProgClick();
    void VelmarImportareContorniClick();
    void XlsImportaButtonClick();
    void NbGpsImportaButtonClick();
    void CBCaposaldoClick();
    void CaposaldoExit();
    void ButtonSfogliaGrafNavClick();
    void ButtonImportaGrafNavClick();

    // The field of the grid's current column, empty when none.
    QString CampoCorrente() const;

    QWidget* PannelloInputManuale;

    QToolButton* AppendButton;
    QPushButton* AggiungiQuotaNotaButton;
    QToolButton* SBEliminaPntRip;
    QToolButton* CheckButton;
    QPushButton* VistaCompattaButton;
    QPushButton* ColoraButton;
    QToolButton* RicercaButton;
    QToolButton* InfoButton;
    QGroupBox* ModificaQuote;
    QButtonGroup* GruppoModificaQuote;
    QComboBox* ElencoStrati;
    QLineEdit* Valore;
    QPushButton* Somma;
    QPushButton* Moltiplica;
    QPushButton* Dislivello;
    QPushButton* SenzaQuoteButton;
    QPushButton* SenzaQuotaCorrButton;
    QPushButton* DuplicaQuotaButton;
    QCheckBox* CbElabVeloce;

    QWidget* PannelloInputAscii;
    QLabel* AsciiNomeDirectory;
    QLabel* AsciiNomeLavoro;
    QPushButton* AsciiSfogliaButton;
    QGroupBox* AsciiMantieniDati;
    QButtonGroup* GruppoAsciiMantieniDati;
    QComboBox* AsciiNomeStrato;
    QCheckBox* AsciiPuntoSenzaNum;
    QCheckBox* AsciiEliminaDoppi;
    QPushButton* AsciiImpostazioniButton;
    QPushButton* AsciiImportaButton;
    QPushButton* EsempioBtn;

    QWidget* PannelloInputDxf;
    QLabel* DxfNomeDirectory;
    QLabel* DxfNomeLavoro;
    QPushButton* DxfSfogliaButton;
    QGroupBox* DxfMantieniDati;
    QButtonGroup* GruppoDxfMantieniDati;
    QComboBox* DxfNomeStrato;
    QCheckBox* DxfImportaLayer;
    QLabel* DxfTitMaxDistTxt;
    QLineEdit* DxfMaxDistTxt;
    QLabel* DxfTitMaxDistCont;
    QLineEdit* DxfMaxDistCont;
    QGroupBox* DxfContorni;
    QButtonGroup* GruppoDxfContorni;
    QCheckBox* DxfPuntoSenzaNum;
    QCheckBox* DxfEliminaDoppi;
    QPushButton* DxfInfoButton;
    QPushButton* DxfImportaButton;

    QWidget* PannelloInputGrafica;
    QGroupBox* GraficaGruppoImporta;
    QButtonGroup* GruppoGraficaImporta;
    QCheckBox* GraficaImportaLayer;
    QCheckBox* GraficaPuntoSenzaNum;
    QLabel* GraficaTitMaxDistTxt;
    QLineEdit* GraficaMaxDistTxt;
    QLabel* GraficaTitMaxDistCont;
    QLineEdit* GraficaMaxDistCont;
    QPushButton* GraficaInfoButton;
    QPushButton* GraficaImportaButton;

    QWidget* PannelloInputNorba;
    QLabel* NorbaNomeProg;
    QLabel* NorbaNomeDirectory;
    QLabel* NorbaNomeLavoro;
    QPushButton* NorbaSfogliaButton;
    QGroupBox* NorbaMantieniDati;
    QButtonGroup* GruppoNorbaMantieniDati;
    QComboBox* NorbaNomeStrato;
    QGroupBox* NorbaCoordinate;
    QButtonGroup* GruppoNorbaCoordinate;
    QCheckBox* NorbaImportarePuntiStazione;
    QCheckBox* NorbaImportareNotaInQuota;
    QCheckBox* NorbaImportareLinee7;
    QGroupBox* NorbaContorni;
    QButtonGroup* GruppoNorbaContorni;
    QCheckBox* NorbaEliminaDoppi;
    QPushButton* NorbaImportaButton;

    QWidget* PannelloInputVelmar;
    QLabel* VelmarNomeDirectory;
    QLabel* VelmarNomeLavoro;
    QPushButton* VelmarSfogliaButton;
    QGroupBox* VelmarMantieniDati;
    QButtonGroup* GruppoVelmarMantieniDati;
    QCheckBox* VelmarImportareQAtt;
    QComboBox* VelmarNomeStratoQAtt;
    QCheckBox* VelmarImportareQProg;
    QComboBox* VelmarNomeStratoQProg;
    QCheckBox* VelmarImportareContorni;
    QGroupBox* VelmarContorni;
    QButtonGroup* GruppoVelmarContorni;
    QPushButton* VelmarImportaButton;

    QWidget* PannelloInputXls;
    QLabel* XlsNomeDirectory;
    QLabel* XlsNomeLavoro;
    QPushButton* XlsSfogliaButton;
    QGroupBox* XlsMantieniDati;
    QButtonGroup* GruppoXlsMantieniDati;
    QCheckBox* XlsPuntoSenzaNum;
    QPushButton* XlsImportaButton;

    QWidget* PannelloInputNbGps;
    QLabel* NbGpsNomeDirectory;
    QLabel* NbGpsNomeLavoro;
    QPushButton* NbGpsSfogliaButton;
    QGroupBox* NbGpsMantieniDati;
    QButtonGroup* GruppoNbGpsMantieniDati;
    QComboBox* NbGpsNomeStrato;
    QCheckBox* NbGpsImportaCD;
    QCheckBox* NbGpsImportaLocali;
    QComboBox* NbGpsSeparatore;
    QGroupBox* GruppoCaposaldo;
    QCheckBox* CBCaposaldo;
    QLineEdit* Caposaldo;
    QCheckBox* NbGpsEliminaDoppi;
    QPushButton* NbGpsImportaButton;

    QWidget* PannelloInputGrafNav;
    QLabel* LabelFileGrafNavDiretory;
    QLabel* LabelNomeFileDirectory;
    QPushButton* ButtonSfogliaGrafNav;
    QGroupBox* RadioGroupGrafNav;
    QButtonGroup* GruppoRadioGrafNav;
    QPushButton* ButtonImportaGrafNav;

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void reject() override;
    // Besides the service columns, the description and the notes as the options say.
    bool ColonnaNascosta(const QString& campo) const override;
    void RinominaQuota() override;
    QWidget* GrigliaQuote() const override;

  private:
    void CostruisciPannelloManuale();
    void CostruisciPannelloAscii();
    void CostruisciPannelloDxf();
    void CostruisciPannelloGrafica();
    void CostruisciPannelliAltri();
    void ImpostaPaginaNorba();
    void ImpostaPaginaVelmar();
    void ImpostaPaginaXls();
    void ImpostaPaginaNbGps();
    void ImpostaPaginaGrafNav();
    // What the choice of a source file sets on the pages of the jobs of other programs.
    void DopoSceltaFile(const QString& file);
    void ImpostaPaginaManuale();
    void ImpostaPaginaAscii();
    void ImpostaPaginaDxf();
    void ImpostaPaginaGrafica();
    // The source-file controls of the page of the mode (null members on a page without).
    struct PaginaFile {
        QLabel* Directory = nullptr;
        QLabel* Lavoro = nullptr;
        QGroupBox* MantieniDati = nullptr;
        QComboBox* NomeStrato = nullptr;
        QPushButton* Importa = nullptr;
        const char* Filtro = nullptr;
    };
    PaginaFile PaginaCorrente() const;
    // A distance field left: a number above zero, or the field's message and the focus back.
    bool ControllaDistanza(QLineEdit* campo, const char* nonPositiva, const char* nonNumero);
    // The model combo of an import page: "< Nuovo >" and the models' display names; the
    // first model chosen when the table is empty, else "< Nuovo >".
    void ImpostaElencoStrati(QComboBox* elenco);
    // The grid, tabs, titles and page controls after an import.
    void DopoImportazione();
    void RicreaModello();
    // The grid on the table again after a tool rewrote it: columns, tabs and titles.
    void RiapriGriglia();
    void EliminaSenzaQuote(const QString& campo, const QString& domanda);
    void DopoCambioModelli();
    void DisattivaComandiModello();
    void MostraErroriPunti(int esito, const QStringList& errori);
    void ControllaEMostra();
    bool Manuale() const { return ModoEditor == 0; }
    void ChiudiModifica(bool salva);
    void Navigatore(QWidget* pannello);
    // Esc or Annulla once an import reached the job: whether the window may close putting the
    // backups back. The user is asked, the points to be discarded named: Sì discards them,
    // No keeps them and closes as Ok does, Annulla (or Esc) stays in the window.
    bool AnnullaImportazioni();
    // The points an import that went through brought into the job, which Esc or Annulla asks
    // about: every page's import counts them so.
    template <class Risultato> void ContaImportati(const Risultato& risultato) {
        if (!risultato.Modificato)
            return;
        if constexpr (requires { risultato.Resoconto; })
            PuntiImportati += risultato.Resoconto.Importati();
        else
            PuntiImportati += risultato.Punti;
    }

    int ModoEditor;
    bool Aperta = false;
    int PuntiImportati = 0; // by the imports the job keeps since the window opened
};

// The openers of the editor: each shows it modally with Tag = base + variant.
void ApriEditaInputPunti(int variante);
// The import of an ASCII file in the layout of that format code (Tag 30 + code).
void ApriInputPuntiAscii(int codice);
// The import of a DXF file (Tag 60 + variant) and from the drawing (Tag 80 + variant).
void ApriInputPuntiDxf(int variante);
void ApriInputPuntiGrafica(int variante);
// The jobs of the cadastral program (Tag 10 + variant), of the previous version (Tag 20),
// the spreadsheet (Tag 100), the GNSS field log (Tag 150) and post-processing result (Tag 160).
void ApriInputPuntiCatasto(int variante);
void ApriInputPuntiVersionePrec(int variante);
void ApriInputPuntiExcel(int variante);
void ApriInputPuntiGpsLog(int variante);
