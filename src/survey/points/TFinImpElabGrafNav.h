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
    QWidget *PaginaCoppia = nullptr, *PaginaMultipla = nullptr, *PaginaPoligonali = nullptr,
            *PaginaImpostazioni = nullptr;
    TSUtility* PaginaUtilita = nullptr;

    // PaginaCoppia (hidden): one base and one rover.
    QLineEdit *FileBase = nullptr, *FileRover = nullptr;
    QComboBox *PosizioneBase = nullptr, *NomeBase = nullptr, *AltezzaAntennaBase = nullptr,
              *AltezzaAntennaRover = nullptr;
    QToolButton *SfogliaBase = nullptr, *PalmareBase = nullptr, *MemorizzaBase = nullptr,
                *PosizioneMediaBase = nullptr, *SfogliaRover = nullptr, *PalmareRover = nullptr;
    QPushButton *VerificaCoppia = nullptr, *CaricaCoppia = nullptr;

    // PaginaMultipla: the recording grid (row 0 the header) and its row editor.
    QTableWidget* Registrazioni = nullptr;
    QToolButton *InserisciRiga = nullptr, *AppendiRiga = nullptr, *CancellaRiga = nullptr,
                *PoligonaleDellaRover = nullptr;
    QGroupBox* RiquadroRegistrazione = nullptr;
    QComboBox *CodiceRegistrazione = nullptr, *FileRegistrazione = nullptr,
              *PosizioneRegistrazione = nullptr, *PuntiDaImportare = nullptr,
              *NomeStazione = nullptr, *AltezzaAntenna = nullptr;
    QLabel *EtichettaPosizione = nullptr, *EtichettaPuntiDaImportare = nullptr,
           *EtichettaNomeStazione = nullptr, *EtichettaAltezzaAntenna = nullptr;
    QToolButton *SfogliaRegistrazione = nullptr, *PalmareRegistrazione = nullptr,
                *SalvaPosizione = nullptr, *CalcolaPosizioneMedia = nullptr,
                *MemorizzaDati = nullptr, *BaseDaDatalogger = nullptr, *BaseDaServer = nullptr;
    QGroupBox* RiquadroRilievi = nullptr; // "Richiama rilievi e PF", hidden
    QComboBox* NomeRilievo = nullptr;
    QToolButton *MemorizzaRilievo = nullptr, *AppendiRilievo = nullptr;
    QGroupBox* RiquadroDatiEsistenti = nullptr;
    QButtonGroup* MantieniDati = nullptr;
    QGroupBox* RiquadroModello = nullptr;
    QComboBox* NomeModello = nullptr;
    QGroupBox* RiquadroTipoCoordinate = nullptr;
    QButtonGroup* TipoCoordinate = nullptr;
    QPushButton *Verifica = nullptr, *Carica = nullptr;

    // PaginaPoligonali (hidden): the current traverse, its stations in StazioniPoligonale (row 0
    // the header).
    QComboBox* Poligonale = nullptr;
    QTableWidget* StazioniPoligonale = nullptr;
    QToolButton *AggiungiPoligonale = nullptr, *EliminaPoligonale = nullptr,
                *MemorizzaPoligonale = nullptr, *InserisciStazione = nullptr,
                *AppendiStazione = nullptr, *EliminaStazione = nullptr, *StazioneDaFile = nullptr,
                *StazioneDaPalmare = nullptr, *StazioneDaServer = nullptr,
                *CalcolaPoligonale = nullptr, *StampaDatiPoligonale = nullptr;

    // PaginaImpostazioni (hidden): the post-processor and the processing settings.
    QComboBox *PostProcessore = nullptr, *ProfiloCalcolo = nullptr, *ElevazioneMinima = nullptr,
              *NomePunto = nullptr, *NotaPunto = nullptr, *ElaborazionePer = nullptr,
              *MatriceGps = nullptr, *FusioneStazioni = nullptr, *Numerazione = nullptr,
              *SpostaBase = nullptr, *UsaGlonass = nullptr, *ModalitaKAR = nullptr,
              *PrecisioneTempo = nullptr, *AlTermine = nullptr;
    QLabel *EtichettaCartellaPostProcessore = nullptr, *InfoPostProcessore = nullptr;
    QToolButton *VersionePostProcessore = nullptr, *CartellaPostProcessore = nullptr;
    QCheckBox *CancellaTemporanei = nullptr, *Statica = nullptr;

    // Below the pages.
    QPushButton* Chiudi = nullptr;
    QToolButton *UltimaElaborazione = nullptr, *EditaPosizioni = nullptr,
                *SommaRegistrazioni = nullptr;

    // The settings into the controls, the fixed values of the settings page, the job's grid.
    void CaricaImpostazioniImportaGps();
    // The controls back into ZOV.ini, the job's settings file and Drv/STRUM.INI.
    void SalvaImpostazioniImportaGps() const;
    // The job's models into NomeModello, "< Nuovo >" first; RiquadroDatiEsistenti by the points.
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
    // The traverse on the page into its store; the store's traverses into Poligonale.
    void SalvaPoligonaleCorrente() const;
    void ElencaPoligonaliCombo();

    // The stored surveys into NomeRilievo.
    void CaricaElencoRilievi();
    // The current row stored as the survey named in NomeRilievo; a stored survey appended.
    void MemorizzaRilievoClick();
    void AppendiRilievoClick();

    // "Carica": every row processed into the chosen model, the report, the points editor.
    void CaricaClick();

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
    // A tool button of the form that runs `gestore` when clicked.
    QToolButton* PulsanteAzione(QWidget* genitore, const char* nome, const char* testo,
                                void (TFinImpElabGrafNav::*gestore)());

    // "Carica": every row processed into `modello`, the report appended to; whether any row
    // brought points. Then the report saved and shown with the points editor.
    bool ElaboraRighe(const std::vector<RigaDaElaborare>& righe,
                      const OpzioniElaborazioneGPS& opzioni, const ModelloCaricamentoGPS& modello,
                      QStringList& rapporto);
    bool ElaboraRiga(const RigaDaElaborare& riga, const OpzioniElaborazioneGPS& opzioni,
                     const DestinazionePuntiGPS& destinazione, QStringList& rapporto) const;
    void MostraCaricamento(const QStringList& rapporto);

    void RegistrazioniCellaScelta(int riga, int colonna);
    void InserisciRigaClick();
    void AppendiRigaClick();
    void CancellaRigaClick();
    void SfogliaRegistrazioneClick();
    void PalmareRegistrazioneClick();
    void UltimaElaborazioneClick();
    void PosizioneRegistrazioneUscita();
    void PostProcessoreCambiato();
    // The known base positions into both position lists, their texts kept.
    void RiempiElenchiPosizioni();
    // "Memorizza posizione" of a position list; "Calcola posizione media del punto" of a
    // recording into its list. True when the list's text changed.
    void MemorizzaPosizione(QComboBox* elenco);
    bool PosizioneMedia(const QString& registrazione, QComboBox* elenco);
    void VerificaCoppiaClick();
    void MemorizzaBaseClick();
    void PosizioneMediaBaseClick();
    void EditaPosizioniClick();
    // A recording chosen for the row editor: its antenna height, its code, the cell.
    void RegistrazioneScelta();
    // Leaving "File registrazione GPS": a path typed there is taken as if chosen with
    // "Sfoglia"; otherwise the cell only stores the editor.
    void FileRegistrazioneUscita();
    void VerificaClick();
    void SalvaPosizioneClick();
    void CalcolaPosizioneMediaClick();
    void PoligonaleDellaRoverClick();
    void BaseDaDataloggerClick();
    void BaseDaServerClick();
    // A base cell rewritten by a download: into the grid, current and shown.
    void BaseScaricata(int riga, const QString& cellaBase);
    // The bases' server, connected on first use and kept open.
    ServerBasi& Basi();

    // The "Poligonali" page.
    void PoligonaleClick();
    void AggiungiPoligonaleClick();
    void EliminaPoligonaleClick();
    void InserisciStazioneClick();
    void AppendiStazioneClick();
    void EliminaStazioneClick();
    void StazioneDaFileClick();
    void StazioneDaPalmareClick();
    void StazioneDaServerClick();
    void CalcolaPoligonaleClick();
    void StampaDatiPoligonaleClick();

    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void MostraCellaCorrente();

    int RigaCorrente() const;
    ElencoRilievi Rilievi;
    int UltimoPostProcessore = -1;
    int PaginaPrecedente = -1;
    // The recording the row editor showed or took last.
    QString RegistrazioneMostrata;
    std::unique_ptr<ServerBasi> ServerBasiAperto;
};

// Lets the user choose a recording of the field controller's folder and copies it with its
// companions into the download folder (mode 1: without ".PGP"); its local path, or empty.
QString ImportaFileDaPalmare(int modo);

// Opens the import form for the current job and saves its settings once it has closed.
void ApriImportaPostElaborazione();
