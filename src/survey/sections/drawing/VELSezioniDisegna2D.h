#pragma once
// A cross section drawn as a technical drawing into the CAD drawing: each chosen model's
// profile (elevations exaggerated by F about the reference elevation Q: a true elevation z is
// drawn at Q + (z - Q) * F), the reference line and its label, the scale symbol, the
// projection lines, and the bands of data rows under the reference line and above the
// profiles (point numbers and names, elevations, partial and progressive distances, slopes,
// area labels) with the section's title. One section ("DISEGNA SEZIONE ... (TP)/(QR)") or
// every section of the register ("DISEGNA SEZIONI 2D..."), then the drawing is saved as
// PS_<section>.dxf or RG_<job>.dxf in the drawings folder.
//
// Lengths are drawing units (metres along the section); text and band heights are millimetres
// of paper at the text scale 1:S, h * S / 1000 drawing units. Every entity drawn carries the
// survey drawings' owner code 42, colour and line type by layer, and no undo record.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class Tabella;

// One data row of the drawing (ZOV.ini [TESTI-SEZIONI2D], six keys per row: the row key
// followed by Attivo, Titolo, HFinc, HTitolo, HScritta, Pos).
struct ITesti {
    bool Attivo = true;
    QString Descrizione; // caption in the dialog's list
    QString Chiave;      // NUMP, NOMEP, Q<n>, PARZQ<n>, PROGQ<n>, PENDQ<n>, PENDFINQ<n>, ARQ...
    QString Titolo;      // title in the left column; "%s" becomes NomeModello
    double HFinc = 2, HTitolo = 1.8, HScritta = 1.8; // mm of paper
    int Pos = 0;      // band: < 0 above the profiles, > 0 under the reference line, 0 none
    int TipoRiga = 0; // 0 outside the table, 2 per point, 3 per interval, 4 areas, 5 slopes
    QString NomeModello;
    int ModelliEsclusi = 0; // unchecked models before this one
    // Drawn as a band of the table.
    bool Fincatura() const { return TipoRiga > 0 && Attivo && Pos != 0; }
};

inline const QString SezioneDisegno2D = QStringLiteral("DISEGNASEZIONI2D");
inline const QString SezioneTestiSezioni = QStringLiteral("TESTI-SEZIONI2D");

// The rows of a drawing of mode `modo` (1 and 3 accounting sections: the models `q1`, `q2`;
// any other: NUMP, NOMEP, five rows for each checked item of `voci` (`spunte`: "1" checked,
// one character per item), QRIF, SCAL, NSEZ), each read from [TESTI-SEZIONI2D] with the
// defaults of a row never stored.
std::vector<ITesti> CostruisciElencoTesti2D(int modo, const QStringList& voci,
                                            const QString& spunte, const QString& q1,
                                            const QString& q2);
// The rows of the 3D drawing: NUMP, NOMEP, five rows for each checked item n of `voci`
// (keys numbered by the item, unchecked ones counted), NSEZ; stored with the 2D rows.
std::vector<ITesti> CostruisciElencoTesti3D(const QStringList& voci, const QString& spunte);
// Stores every row under its key in [TESTI-SEZIONI2D]: heights in plain float format.
void ScriviElencoTesti(const std::vector<ITesti>& righe);

// What the core draws with.
struct OpzioniProfilo2D {
    int Tipo = 2;                 // 1 accounting by trapezoids, 3 by reference elevation, else 2D
    bool RiferimentiQuota = true; // elevation ticks on the axis
    int TipoQRif = 0;             // 0 fixed Q, 1 rounded, 2 lowered
    int TipoLayer = 0;            // 0 one set of layers, 1 per model
    int UMPend = 0;               // graphic slopes times 10^UMPend
    int ScritteSov = 2;           // 0 none, 1 drop, 2 shift overlapping texts
    int DecDist = 2, DecQuote = 2;
    int Scala = 2000;    // text scale S
    double Distanza = 0; // gap to the next section
    double QRifInf = 0, QRifArr = 0, QRif = 0;
    double FattAlt = 1; // vertical exaggeration F
};

// The reference elevation for the lowest known elevation `zmin`: tipo 1 rounded down to a
// multiple of the step (one step lower for a negative zmin: -2.3 by 1 gives -3), tipo 2
// `inferiore` below zmin, otherwise `fissa`. The step must be positive (checked before).
double CalcolaQuotaRiferimento(int tipo, double zmin, double inferiore, double arrotondamento,
                               double fissa);

// Draws the section whose open table is `tabella` (section name `sezione`) with its models
// `modelli` (columns QUOTA, QUOTA1 ...), from the origin (x0, y0). On return x0 is the left
// edge of the title column, y0 the top of the drawing, xDestra the right end of the table and
// yBasso the bottom of the lowest band (the reference line when none). F and, for a rounded
// reference, the step must be positive: the callers refuse them first. The reference
// elevation drawn at.
double DisegnaProfiloSezione2D(const QString& lavoro, const QString& sezione,
                               const OpzioniProfilo2D& opzioni, double& x0, double& y0,
                               double& xDestra, double& yBasso, const std::vector<ITesti>& righe,
                               const QStringList& modelli, const Tabella& tabella);

// The reference elevation's label on layer "QRIF": the text over a line ending at x0, a band
// height `h1` above the reference line yRef, with a triangle pointing down to it.
void DisegnaEtichettaQuotaRiferimento(const QString& testo, double h1, double ht, double yRef,
                                      double x0);
// The scale symbol on layer "Scala": two arrows with the horizontal and vertical scales.
void DisegnaSimboloScala(const QString& testoOriz, const QString& testoVert, double hf, double hs,
                         double yRef, double x0);

// The settings the 2D and 3D dialogs share, each in its own ZOV.ini section, numbers as the
// texts stored.
struct ImpostazioniDisegnoSezione {
    QString NomeSez, ElencoQuote;
    int ScalaTesti = 2000;
    QString FattAlt = "1", QRif = "0", DecQuote = "2", DecDist = "2";
    bool DisRifQ = true;
    int UMPend = 0, TipoLayer = 0, NuovoDisegno = 0;
};
void LeggiImpostazioniComuni(const QString& sezione, ImpostazioniDisegnoSezione& imp);
// NomeSez only with `conNomeSezione` (the group's dialog keeps the last section's).
void ScriviImpostazioniComuni(const QString& sezione, const ImpostazioniDisegnoSezione& imp,
                              bool conNomeSezione);

// The 2D dialog's settings, ZOV.ini [DISEGNASEZIONI2D].
struct ImpostazioniDisegno2D : ImpostazioniDisegnoSezione {
    QString Q1, Q2;
    QString QRifArr = "0", QRifInf = "0";
    int TipoQRif = 0;
    int ScritteSov = 2;
    bool GenRelaz = true;
    QString RelazHTesto = "1.8";
    int Disposizione = 0, NumRighe = 1;
    QString DistRig = "5";
};
ImpostazioniDisegno2D LeggiImpostazioniDisegno2D();
void ScriviImpostazioniDisegno2D(const ImpostazioniDisegno2D& imp, bool conNomeSezione);

// The text scales of the dialog, by item; any other stored value counts as 2000.
const std::vector<int>& ScaleTestiSezioni();
int ScalaTestiValida(int scala);

// The options the settings give, checked as the drawing needs them: the first text that is no
// number, F not above zero or, with a rounded reference, a step not above zero gives its
// message in `errore` (the dialog's own) and false.
bool OpzioniDaImpostazioni(const ImpostazioniDisegno2D& imp, int tipo, OpzioniProfilo2D& opzioni,
                           QString& errore);

// The model items of the dialog: the models of section `nomeSez` when its table exists, else
// those of the job's points; in group mode the models of every registered section, each once,
// in order of first appearance (false when the register does not open; with `avvisa` the
// user is told "Attenzione: impossibile accedere al gruppo di sezioni!").
bool VociModelliDisegno(int modo, const QString& nomeSez, QStringList& voci, bool avvisa = false);
// The checked items of `voci` after `spunte`.
QStringList VociSpuntate(const QStringList& voci, const QString& spunte);

// Results of the commands.
constexpr int Disegno2DEseguito = 0;
constexpr int Disegno2DAnnullato = 1;
constexpr int Disegno2DNuovoDisegnoAbbandonato = 2;
constexpr int Disegno2DNonAperto = 3;

// One section (tipo 1 to 4, see OpzioniProfilo2D::Tipo; 2 and 4 alike): dialog, drawing, area
// report of an accounting section, save as PS_<section>.dxf. Settings refused, a section that
// does not open: the reason, and the drawing as it was.
int DisegnaSezione2D(int tipo);
// The last section DisegnaSezione2D drew, with the reference elevation and exaggeration of its
// drawing (the graphic editor turns drawn heights back into elevations with them).
struct UltimoDisegno2D {
    QString Sezione;
    double Q = 0, F = 1;
};
const UltimoDisegno2D& UltimaSezioneDisegnata2D();
// Every registered section (tipo passed to the core: 0 from the menu), on one sheet in columns
// of `NumRighe` sections (RG_<job>.dxf) or one drawing per section (PS_<section>.dxf each).
int DisegnaGruppoSezioni2D(int tipo);

// The rows of the drawing list from `primaRiga` on leave it (the sections drawn one per sheet
// each go before the next is drawn).
void EliminaEntitaDaRiga(size_t primaRiga);

// The shared steps of the drawings of the register.
// A section just drawn on the sheet of the register shown to the user: zoomed to its window
// (x0, y0 its top-left corner, xDestra, yBasso its right end and bottom), then to everything,
// a pause after each. The register on one sheet shows every section so while pauses are on.
void MostraSezioneSulFoglio(double x0, double y0, double xDestra, double yBasso);
// Opens the section's table; one that does not open is named ("Attenzione: impossibile aprire
// la sezione %s") and false.
bool ApriSezioneGruppo(Tabella& tabella, const QString& sezione);
// The sections of the live rows of the open register, in order: SEZIONE without extension.
QStringList SezioniRegistrate(const Tabella& registro);
// After a section drawing: layer "0" current, the drawing refreshed, framed and coloured as the
// sections' drawings are (ImpostaColoriLayer 5, 1, 6).
void MostraDisegnoSezioni();
// Draws the open section into the drawing.
using DisegnoSezioneAperta = std::function<void(const Tabella& tabella, const QString& sezione)>;
// "Una per foglio": every section alone in its drawing PS_<section>.dxf, each shown for a
// moment. The current drawing is prepared once as `nuovoDisegno` says and stays in every file;
// the entities of a section are removed before the next is drawn. While SalvataggiAutomatici
// is on, a PS_ file of the group already there is asked about once, first: anything but Yes
// draws nothing. A section that does not open is named and left out. Results as above.
int DisegnaSezioniUnaPerFoglio(const QStringList& sezioni, int nuovoDisegno,
                               const DisegnoSezioneAperta& disegna);
