#pragma once
// The text report print dialog "Stampa" ("Crea PDF" in PDF mode): printer and page,
// header, footer, the column editor or text editor of the report, file export; print,
// preview and PDF. It works on its own copy of the report lines; its settings live in
// STAMPA.INI.
#include "platform/Interfaccia.h"
#include "print/ImpostazioniStampaTesto.h"
#include "print/StampaTesto.h"

#include "forms/FinestraModuloQt.h"
#include <QPrinter>
#include <memory>

class QListWidgetItem;
class QPlainTextEdit;
class QTabWidget;
class QTextEdit;
class QWidget;

class TFinStampaTesto : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinStampaTesto(const RichiestaStampaTesto& richiesta, QWidget* padre = nullptr);
    ~TFinStampaTesto() override;

    // The dialog's copy of the report.
    const QStringList& Righe() const { return Linee; }
    // The settings as the controls hold them.
    ImpostazioniStampaTesto LeggiControlli() const;

    void FormShow() override;
    void StampaButtonClick();
    void AnteprimaButtonClick();
    void PagineChange(int indice);
    void SceltaPrintClick();
    void CBPrintChange(int indice);
    void ImpostaStampanteButtonClick();
    void OrientamentoClick();
    void ImpostaFonteButtonClick();
    void FonteIntestazioneButtonClick();
    void FontePieDiPaginaButtonClick();
    void AbilitaControlli();
    void SfogliaButtonClick();
    bool BmpAltezzaExit();
    bool BmpLarghezzaExit();
    bool DistGrigliaExit();
    // Column editor: a column dropped on another (-1: below the last), a box (un)ticked.
    void ListaColonneDragDrop(int da, int su);
    void ListaColonneClickCheck(QListWidgetItem* voce);
    void BtCreaFileClick();
    void BtExcelClick();
    void EdEditaClick();
    void BtCambiaPDFClick();

    // The printer of "Stampa" (tests point it at a PDF file).
    QPrinter Stampante{QPrinter::HighResolution};

    QTabWidget* Pagine;
    QPushButton* StampaButton;
    QPushButton* AnteprimaButton;
    // Stampante / PDF
    QGroupBox* GruppoStampante;
    QLabel* Nome;
    QPushButton* SceltaPrint;
    QComboBox* CBPrint;
    QPushButton* ImpostaStampanteButton;
    QLabel* EtichettaDriver;
    QLabel* Driver;
    QLabel* EtichettaPercorso;
    QLabel* Percorso;
    QComboBox* CBFilePDF;
    QPushButton* BtCambiaPDF;
    QCheckBox* CBApriPDF;
    QRadioButton* OrVerticale;
    QRadioButton* OrOrizzontale;
    // How the report fits the page: the orientation proposed, the rows run over more lines.
    QLabel* LbAdattamento;
    QLabel* NomeFonte;
    QLabel* Dimensione;
    QLabel* Effetti;
    QLabel* Colore;
    QPushButton* ImpostaFonteButton;
    QSpinBox* MargSup;
    QSpinBox* MargInf;
    QSpinBox* MargDx;
    QSpinBox* MargSx;
    // Intestazione
    QCheckBox* StampaIntestazione;
    QPlainTextEdit* StringaIntestazione;
    QButtonGroup* AllineamentoInt;
    QButtonGroup* PrimaOTutte;
    QPushButton* FonteIntestazioneButton;
    QCheckBox* InserireBmp;
    QLabel* Immagine;
    QLineEdit* NomeFile;
    QPushButton* SfogliaButton;
    QButtonGroup* PosizioneBmp;
    QLineEdit* BmpLarghezza;
    QLineEdit* BmpAltezza;
    QButtonGroup* Cornice;
    QCheckBox* CorniceArrotondata;
    QCheckBox* OmbraCornice;
    QCheckBox* InserireDataOra;
    QLineEdit* FormatoDataOra;
    QButtonGroup* PosizioneDataOra;
    QSpinBox* DimDataOra;
    // Pie' di pagina
    QCheckBox* StampaPieDiPagina;
    QLineEdit* StringaPieDiPagina;
    QPushButton* FontePieDiPaginaButton;
    QButtonGroup* AllineamentoPie;
    QCheckBox* InserirePagina;
    QLineEdit* FormatoPagina;
    QButtonGroup* PosizionePagina;
    QSpinBox* InizioPagina;
    QButtonGroup* Separatore;
    QButtonGroup* TutteONoPrima;
    // Edita
    QWidget* PannelloColonne;
    QCheckBox* GrigliaVerticale;
    QCheckBox* GrigliaOrizzontale;
    QCheckBox* LineeEsterne;
    QLineEdit* DistGriglia;
    QListWidget* ListaColonne;
    QTextEdit* Testo;
    // Stampa su file
    QWidget* PaginaFile;
    QComboBox* CBSep;
    QComboBox* CBCarDec;
    QCheckBox* CbExpTitoli;
    QCheckBox* CbExpText;
    QLabel* LbLastFile;
    QPushButton* BtCreaFile;
    QPushButton* BtExcel;
    QPushButton* EdEdita;

  private:
    void CostruisciPaginaStampante(QWidget* pagina);
    void CostruisciPaginaIntestazione(QWidget* pagina);
    void CostruisciPaginaPie(QWidget* pagina);
    void CostruisciPaginaEdita(QWidget* pagina);
    void CostruisciPaginaFile(QWidget* pagina);
    void ScriviControlli(const ImpostazioniStampaTesto& imp);
    void MostraStampante();
    void MostraFonteBase(const QFont& fonte, const QColor& colore);
    void RiempiListaColonne();
    void PrendiTestoEditato();
    bool CaricaImmagine(const QString& file);
    bool Esporta(const QString& separatore, bool togliSpazi);
    QString ScegliFileEsportazione();
    bool CreaPdf();
    void ImpostaModoPdf();
    // A report that would need a font under the smallest readable size on a portrait page
    // turns the page to landscape when that fits it better, and the label says so. False when
    // the user stopped the measure (the wait window of a long report).
    bool ProponiOrientamento();
    // The label: what the report's layout on the page chosen gives up, if anything; measured
    // again, or as measured (nothing: the label says nothing).
    void MostraAdattamento();
    void MostraAdattamento(const std::optional<MisuraRapporto>& misura);
    std::optional<MisuraRapporto> MisuraSullaPagina(bool orizzontale, AttesaRapporto& attesa) const;
    // The page the report is laid out on: the printer's, or A4 for a PDF, in the orientation
    // chosen or the other.
    QPageLayout PaginaDelRapporto(bool orizzontale) const;
    // The settings to remember: the controls', the orientation as the user left it (a
    // proposal for this report is no choice of theirs).
    ImpostazioniStampaTesto ImpostazioniDaRicordare() const;

    RichiestaStampaTesto Richiesta;
    QStringList Linee;
    FonteRapporto FonteIntestazioneCorrente, FontePieCorrente;
    QColor ColoreFonteBase;
    int PaginaPrecedente = 0;
    bool TestoInModifica = false; // the editor of a plain report holds the lines
    int OrientamentoLetto = 1;    // STAMPA.INI's, before any proposal
    bool OrientamentoProposto = false;
};

// Opens the dialog modally on a report (the Qt side of Interfaccia::MostraStampaTesto).
void EseguiStampaTesto(QWidget* padre, const RichiestaStampaTesto& richiesta);
