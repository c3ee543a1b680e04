#pragma once
// The only way computing code talks to the user. The program installs the Qt
// implementation (InterfacciaQt); tests and headless tools install InterfacciaScriptata,
// which records what was shown and answers as told.
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// Message-box flags and answers keep the Win32 values: callers branch on them.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
constexpr unsigned MB_MASCHERA_PULSANTI = 0xF;
constexpr unsigned MB_MASCHERA_ICONA = 0xF0;
constexpr unsigned MB_MASCHERA_PREDEFINITO = 0xF00;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The answer codes of the buttons a flag set shows, in order.
QList<int> PulsantiMessaggio(unsigned flag);
// The answer of the default button (the first unless MB_DEFBUTTON2/3 says otherwise).
int RispostaPredefinita(unsigned flag);

// What the wait window shows (the single-gauge window of long computations).
struct DatiFinestraAttesa {
    QString Titolo;
    QString Messaggio;
    int Massimo = 0;
    int Progresso = 0;
    bool InBasso = false; // bottom centre of the screen instead of the centre
};

// What the progress window shows: a general message and one or two gauges in percent.
struct DatiBarraProgresso {
    QString Titolo = QStringLiteral("ProgressBar");
    QString Messaggio;
    QString TestoBarra1, TestoBarra2;
    int Percentuale1 = 0, Percentuale2 = 0;
    bool DueBarre = false;
};

// What a typed-value dialog shows: with one value the prompt and the note, with two
// values the three labels from the top; the values come back as the user left them.
struct DatiFinestraValori {
    QString Titolo;
    QStringList Etichette;
    QStringList Valori;
};

// What the text report print dialog opens on: its own copy of the report lines and, in
// PDF mode, the title printed above a plain report and the proposed file name.
struct RichiestaStampaTesto {
    QStringList Righe;
    bool Pdf = false;
    QString Titolo;
    QString FilePdf;
    // A print turned into a PDF because the system has no printer: the file exports of the
    // print dialog stay offered.
    bool SenzaStampante = false;
};

// The toolbar lists of the main window.
enum ElencoBarra { ElencoBarraLayer = 0, ElencoBarraTipoLinea = 1, ElencoBarraColori = 2 };
// A colour (Windows RGB, red in the low byte) as the colour list writes it: "r-g-b".
QString TestoColoreElenco(int colore);

class Interfaccia {
  public:
    virtual ~Interfaccia() = default;

    // Message list of the main window (the command history).
    virtual void AggiungiRigaMessaggio(const QString& riga) = 0;
    virtual void SostituisciUltimaRigaMessaggio(const QString& riga) = 0;
    virtual QString UltimaRigaMessaggio() const = 0;
    virtual void SvuotaMessaggi() = 0;

    // Modal message box with Win32 flags; returns the Win32 answer code.
    virtual int MessageBox(const QString& titolo, const QString& testo, unsigned flag) = 0;
    // One-value input dialog; false when cancelled (the value is then left as it was).
    virtual bool ChiediTesto(const QString& titolo, const QString& richiesta, QString& valore,
                             bool esteso) = 0;
    // The one- or two-value dialog (by the number of values); false when closed with
    // Annulla (the values are then left as they were).
    virtual bool ChiediValori(DatiFinestraValori& dati) = 0;
    // The question before a modified drawing is closed or replaced: IDYES (save first),
    // IDNO (discard) or IDCANCEL (keep it).
    virtual int ChiediSalvataggioDisegno() = 0;
    // The text window: the lines read-only under the caption, with print, save, edit and
    // PDF of them. `chiave` (upper case, may be empty) names the PDF file it proposes;
    // with `mantieniPosizione` the window opens at the last lines (logs), otherwise at
    // the first. Returns when the user closes it.
    virtual void MostraFinestraTesto(const QString& titolo, const QStringList& righe,
                                     bool massimizzata, const QString& chiave,
                                     bool mantieniPosizione) = 0;
    // The text report print dialog (printer, preview, export, PDF); returns when closed.
    virtual void MostraStampaTesto(const RichiestaStampaTesto& richiesta) = 0;
    // Whether the system has a printer to print on.
    virtual bool StampanteDisponibile() const = 0;
    // The built-in text editor on a file (empty: a new text) in the given font (empty:
    // the editor's own); `editabile` false only shows it. Returns when closed.
    virtual void MostraEditor(const QString& file, const QString& fonte, bool editabile,
                              bool massimizzato) = 0;

    // File choosers; an empty text when cancelled. `filtro` uses Qt's "Nome (*.ext)" form.
    virtual QString ScegliFileDaAprire(const QString& titolo, const QString& cartella,
                                       const QString& filtro) = 0;
    // Several files at once, in the order the chooser gives them; an empty list when
    // cancelled. `cartella` may name a file: the chooser then starts on it in its folder.
    virtual QStringList ScegliPiuFileDaAprire(const QString& titolo, const QString& cartella,
                                              const QString& filtro) = 0;
    virtual QString ScegliFileDaSalvare(const QString& titolo, const QString& file,
                                        const QString& filtro) = 0;
    virtual QString ScegliCartella(const QString& titolo, const QString& cartella) = 0;
    // The colour chooser opened on a colour (Windows RGB, red in the low byte; -1 by layer
    // and -2 by block open it on no colour in particular), offering the by-layer and the
    // by-block choice when asked: the colour chosen (RGB, or -1 or -2 when offered), nothing
    // when the user cancelled.
    virtual std::optional<int> ScegliColore(int iniziale, bool daLayer, bool daBlocco) = 0;

    // Hourglass while long work runs.
    virtual void CursoreAttesa(bool attivo) = 0;
    virtual void Beep() = 0;

    // Wait window and progress window. While either is up, the user's input is held
    // back except Esc, which EscPremuto reports (and clears) at the next poll.
    virtual void MostraFinestraAttesa(const DatiFinestraAttesa& dati) = 0;
    virtual void ChiudiFinestraAttesa() = 0;
    // A second wait window, for the progress over a group of items while the first one
    // shows the work on each item.
    virtual void MostraFinestraAttesa2(const DatiFinestraAttesa& dati) = 0;
    virtual void ChiudiFinestraAttesa2() = 0;
    virtual void MostraBarraProgresso(const DatiBarraProgresso& dati) = 0;
    virtual void ChiudiBarraProgresso() = 0;
    virtual bool EscPremuto() = 0;

    // Status controls of the main window.
    virtual void ImpostaTitoloPrincipale(const QString& titolo) = 0;
    virtual void ImpostaEtichettaOggetti(const QString& testo) = 0;
    // The job label `Lc` shows this job as the current one.
    virtual void ImpostaEtichettaLavoro(const QString& nomeLavoro) = 0;
    // The gauge `Barra` takes the place of the label `Oggetti` while it is shown.
    virtual void MostraBarraStato(int massimo) = 0;
    virtual void PosizioneBarraStato(int posizione) = 0;
    virtual void NascondiBarraStato() = 0;
    virtual void ImpostaElencoLayer(const QStringList& righe, int selezionata) = 0;
    virtual void ImpostaElencoTipiLinea(const QStringList& righe, int selezionata) = 0;
    virtual void ImpostaVoceAnnulla(const QString& titolo, bool abilitata) = 0;
    // The toolbar lists of layers, line types and colours (ElencoBarra): the position shown
    // (-1 none), and a position shown for display only, applied to nothing (-1 shows no
    // item).
    virtual int PosizioneElencoBarra(int elenco) const = 0;
    virtual void MostraPosizioneElencoBarra(int elenco, int posizione) = 0;
    // The colour list's items as "r-g-b" (empty for by layer, by block and the chooser).
    virtual QStringList ColoriElencoBarra() const = 0;
    // A colour the list lacks (Windows RGB) goes in before the chooser item, under its label;
    // nothing is shown or applied.
    virtual void AggiungiColoreElencoBarra(const QString& etichetta, int colore) = 0;
    // A position of a toolbar list chosen as the user chooses it: shown and applied (the
    // list's change handler runs).
    virtual void ApplicaPosizioneElencoBarra(int elenco, int posizione) = 0;
    // Cursor of the drawing surface: 1 crosshair, 2 and 3 the crosshairs of snap
    // apertures 1 and 2, 4 the selection cursor.
    virtual void ImpostaCursoreDisegno(int cursore) = 0;
    // Thumb of the drawing's vertical or horizontal scroll bar, in percent of the extents.
    virtual void ImpostaPosizioneBarraScorrimento(bool verticale, int posizione) = 0;
    // The drawing image changed: show it.
    virtual void AggiornaAreaDisegno() = 0;
    // The command line emptied and given the focus: a step has taken what was typed, or a
    // click or the start of a command took its place.
    virtual void SvuotaRigaComando() = 0;
    // The command line offers a step's default: the text, all of it selected, with the focus,
    // so that Enter takes it and typing replaces it.
    virtual void ProponiRigaComando(const QString& testo) = 0;
    // Opens a file (or a web address) with the program the desktop associates with it, and
    // returns at once; when none opens it, a box says `senzaProgramma`, or that no program
    // opens the file, naming it.
    virtual void ApriConProgrammaAssociato(const QString& file,
                                           const QString& senzaProgramma = {}) = 0;
    // The drawing's popup menu at a pixel of the drawing surface; its "Proprietà" item
    // enabled or not.
    virtual void MostraMenuRapido(int x, int y, bool proprieta) = 0;
    // Where the drawing surface lies on the screen (pixels of the screen): a window over the
    // drawing knows what it hides. Empty where there is no screen.
    virtual QRect AreaDisegnoSulloSchermo() const = 0;
};

// The interface in use; a recording one until the program installs its own.
Interfaccia& UI();
// Installs an interface (not owned); nullptr goes back to the recording one.
void ImpostaInterfaccia(Interfaccia* interfaccia);
