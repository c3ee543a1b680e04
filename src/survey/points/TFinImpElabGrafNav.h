#pragma once
// "Importa da NBgps e M630": the GNSS import form of the current job. The user lists base
// ("MASTER") and rover recordings in pairs in the grid, edits each cell in the row editor
// below it, and "Carica" post-processes every pair and loads the rover's points into one
// elevation model of the job. The other pages (single pair, traverses, settings, utility)
// exist hidden: the processing reads the settings page, reset at every opening.
#include "forms/FinestraModuloQt.h"
#include "gnss/NBImpElabGrafNav.h"
#include "gnss/NBPoligonali.h"

#include <memory>
#include <vector>

class QTabWidget;
class ServerBasi;
class TSUtility;
struct DestinazionePuntiGPS;
struct ModelloCaricamentoGPS;
struct OpzioniElaborazioneGPS;

class TFinImpElabGrafNav : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinImpElabGrafNav(QWidget* genitore = nullptr);
    ~TFinImpElabGrafNav() override;

    QTabWidget* Pagine = nullptr;
    QWidget *PgStandard = nullptr, *PgBatch = nullptr, *PgPoligon = nullptr, *PgImposta = nullptr;
    TSUtility* PgUtility = nullptr;

    // PgStandard (hidden): one base and one rover.
    QLineEdit *EdFileBase = nullptr, *EdFileRover = nullptr;
    QComboBox *CBPosBase = nullptr, *CBNomeBase = nullptr, *CbHAntBase = nullptr,
              *CbHAntRover = nullptr;
    QToolButton *SbSfogliaBase = nullptr, *SBPPCBase = nullptr, *SBMemPosMaster = nullptr,
                *SBPosMediaMaster = nullptr, *SBSfogliaRover = nullptr, *SbPPCRover = nullptr;
    QPushButton *BtVerificaNorm = nullptr, *BtImporta = nullptr;

    // PgBatch: the recording grid (row 0 the header) and its row editor.
    QTableWidget* SGFile = nullptr;
    QToolButton *SBAggiungi = nullptr, *SBAppendi = nullptr, *SBCancella = nullptr,
                *SBMultiAddPol = nullptr;
    QGroupBox* GBInfo = nullptr;
    QComboBox *CBCodFile = nullptr, *CBFileBat = nullptr, *CBPosBat = nullptr, *CBFeature = nullptr,
              *CBNomeBat = nullptr, *CBHAntBat = nullptr;
    QLabel *LbPosBat = nullptr, *LbFeature = nullptr, *LBNomeBat = nullptr, *LbHAntBat = nullptr;
    QToolButton *SBFileBat = nullptr, *SBPalmBat = nullptr, *SBSalvaPosBat = nullptr,
                *SBPosMediabat = nullptr, *SBSalvaAgg = nullptr, *SBMultiDownLDL = nullptr,
                *SBMultiDownLServer = nullptr;
    QGroupBox* GBPuntinoti = nullptr; // "Richiama rilievi e PF", hidden
    QComboBox* CBRil = nullptr;
    QToolButton *SBSalvaRil = nullptr, *SBAppendiRil = nullptr;
    QGroupBox* RGMantieniDati = nullptr;
    QButtonGroup* MantieniDati = nullptr;
    QGroupBox* GBImporta = nullptr;
    QComboBox* CBNomeStrato = nullptr;
    QGroupBox* RGTipoCoord = nullptr;
    QButtonGroup* TipoCoord = nullptr;
    QPushButton *BtCheckMultiplo = nullptr, *BTCaricaMultiplo = nullptr;

    // PgPoligon (hidden): the current traverse, its stations in SGBasi (row 0 the header).
    QComboBox* CBPolig = nullptr;
    QTableWidget* SGBasi = nullptr;
    QToolButton *SBAddPol = nullptr, *SBDelPol = nullptr, *SbPoligSalva = nullptr,
                *SBPolAddBase = nullptr, *SBPolApendBase = nullptr, *SBPolDelBase = nullptr,
                *SBPoligImpFile = nullptr, *SBPoligImpPPC = nullptr, *SBPoligImpServer = nullptr,
                *SBPoligCalcola = nullptr, *SBPoligStampa = nullptr;

    // PgImposta (hidden): the post-processor and the processing settings.
    QComboBox *CBProgPostProc = nullptr, *CBProfil = nullptr, *CbElevSat = nullptr,
              *CBNomePt = nullptr, *CBNotaPt = nullptr, *CBModExport = nullptr,
              *CBMatrice = nullptr, *CBFusioneSt = nullptr, *CBNumerazione = nullptr,
              *CBSpostaBase = nullptr, *CBGlonass = nullptr, *CBKAR = nullptr,
              *CBPrecisTempo = nullptr, *CBFinito = nullptr;
    QLabel *LbDirPP = nullptr, *LbInfoProgPP = nullptr;
    QToolButton *SBVersGN = nullptr, *SBDirPP = nullptr;
    QCheckBox *CBDelTmpFile = nullptr, *CBStatica = nullptr;

    // Below the pages.
    QPushButton* BtChiudi = nullptr;
    QToolButton *SBUltimaElab = nullptr, *SBEditaPos = nullptr, *BtSommaFileGps = nullptr;

    // The settings into the controls, the fixed values of the settings page, the job's grid.
    void CaricaImpostazioniImportaGps();
    // The controls back into ZOV.ini, the job's settings file and Drv/STRUM.INI.
    void SalvaImpostazioniImportaGps() const;
    // The job's models into CBNomeStrato, "< Nuovo >" first; RGMantieniDati by the points.
    void CaricaModelli();

    // The row editor shows `cella` (the base's when `base`).
    void MostraDatiRegistrazione(const QString& cella, bool base);
    // The row editor into the grid's current cell.
    void MemorizzaDatiRegistrazione();
    // A cell's record (the grid shows its registration name).
    QString TestoCella(int riga, int colonna) const;
    void ImpostaCella(int riga, int colonna, const QString& testo);
    // The grid's data rows and back.
    GrigliaRegistrazioni Griglia() const;
    void ImpostaGriglia(const GrigliaRegistrazioni& griglia);
    // What the processing reads of the settings page.
    OpzioniElaborazioneGPS OpzioniElaborazione() const;

    // The traverse's data rows and back; the current data row (0-based, -1 on the header).
    RighePoligonale RighePoligonaleGriglia() const;
    void ImpostaRighePoligonale(const RighePoligonale& righe, int corrente = 0);
    int RigaPoligonaleCorrente() const;
    // The traverse on the page into its store; the store's traverses into CBPolig.
    void SalvaPoligonaleCorrente() const;
    void ElencaPoligonaliCombo();

    // The stored surveys into CBRil.
    void CaricaElencoRilievi();
    // The current row stored as the survey named in CBRil; a stored survey appended.
    void SBSalvaRilClick();
    void SBAppendiRilClick();

    // "Carica": every row processed into the chosen model, the report, the points editor.
    void BTCaricaMultiploClick();

  private:
    // The pages and the foot, each made with its handlers.
    QWidget* CreaPaginaStandard();
    QWidget* CreaPaginaMultipla();
    void CreaInfoRegistrazione();
    void CreaRichiamoRilievi();
    QWidget* CreaPaginaPoligonali();
    QWidget* CreaPaginaImpostazioni();
    void DisponiImpostazioni();
    void CreaPiede();
    void CollegaPaginaMultipla();

    // "Carica": every row processed into `modello`, the report appended to; whether any row
    // brought points. Then the report saved and shown with the points editor.
    bool ElaboraRighe(const std::vector<RigaDaElaborare>& righe,
                      const OpzioniElaborazioneGPS& opzioni, const ModelloCaricamentoGPS& modello,
                      QStringList& rapporto);
    bool ElaboraRiga(const RigaDaElaborare& riga, const OpzioniElaborazioneGPS& opzioni,
                     const DestinazionePuntiGPS& destinazione, QStringList& rapporto) const;
    void MostraCaricamento(const QStringList& rapporto);

    void SGFileCellaScelta(int riga, int colonna);
    void SBAggiungiClick();
    void SBAppendiClick();
    void SBCancellaClick();
    void SBFileBatClick();
    void SBPalmBatClick();
    void SBUltimaElabClick();
    void CBPosBatUscita();
    void CBProgPostProcCambiato();
    // The known base positions into both position lists, their texts kept.
    void RiempiElenchiPosizioni();
    // "Memorizza posizione" of a position list; "Calcola posizione media del punto" of a
    // recording into its list. True when the list's text changed.
    void MemorizzaPosizione(QComboBox* elenco);
    bool PosizioneMedia(const QString& registrazione, QComboBox* elenco);
    void BtVerificaNormClick();
    void SBMemPosMasterClick();
    void SBPosMediaMasterClick();
    void SBEditaPosClick();
    // A recording chosen for the row editor: its antenna height, its code, the cell.
    void RegistrazioneScelta();
    // Leaving "File registrazione GPS": a path typed there is taken as if chosen with
    // "Sfoglia"; otherwise the cell only stores the editor.
    void FileRegistrazioneUscita();
    void BtCheckMultiploClick();
    void SBSalvaPosBatClick();
    void SBPosMediabatClick();
    void SBMultiAddPolClick();
    void SBMultiDownLDLClick();
    void SBMultiDownLServerClick();
    // A base cell rewritten by a download: into the grid, current and shown.
    void BaseScaricata(int riga, const QString& cellaBase);
    // The bases' server, connected on first use and kept open.
    ServerBasi& Basi();

    // The "Poligonali" page.
    void CBPoligClick();
    void SBAddPolClick();
    void SBDelPolClick();
    void SBPolAddBaseClick();
    void SBPolApendBaseClick();
    void SBPolDelBaseClick();
    void SBPoligImpFileClick();
    void SBPoligImpPPCClick();
    void SBPoligImpServerClick();
    void SBPoligCalcolaClick();
    void SBPoligStampaClick();

    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void MostraCellaCorrente();

    int RigaCorrente() const;
    ElencoRilievi Rilievi;
    int UltimoPostProcessore = -1;
    int PaginaPrecedente = -1;
    // The recording the row editor showed or took last.
    QString FileRegistrazione;
    std::unique_ptr<ServerBasi> ServerBasiAperto;
};

// Lets the user choose a recording of the field controller's folder and copies it with its
// companions into the download folder (mode 1: without ".PGP"); its local path, or empty.
QString ImportaFileDaPalmare(int modo);

// Opens the import form for the current job and saves its settings once it has closed.
void ApriImportaPostElaborazione();
