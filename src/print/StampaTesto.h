#pragma once
// Text reports on paper, in a preview and in a PDF: the entries that every report feature
// calls, and the page layout that printer, preview and PDF share. The layout paints in
// millimetres on the device's painter: the header and footer of every page, then the
// body (plain lines, or a table with captions, grid and formatted text lines). Nothing is
// clipped: every column is as wide as its widest value, a report too wide for the page is
// laid out smaller as a whole (a table down to CarattereMinimoRapporto, then its rows over
// more lines), and a free text too long for its line goes on over the next.
#include "foundation/FinestraAttesa.h"
#include "print/ImpostazioniStampaTesto.h"

#include <QString>
#include <QStringList>

#include <optional>

class QFont;
class QMarginsF;
class QPageLayout;
class QPagedPaintDevice;

// The PDF mode of the print dialog, which outlives the dialog: CreaPdfRapportoTesto sets
// it with its texts, StampaRapportoTesto switches the mode off and leaves the texts.
struct TStatoRapportoPdf {
    bool ModoPdf = false;
    QString FilePdf = QStringLiteral("Data.PDF");
    QString Titolo;  // printed above a plain report in PDF mode
    QString Origine; // the caller's tag; it changes nothing
};
extern TStatoRapportoPdf StatoRapportoPdf;

// The wait window over the layout of a long report: each pass over its rows (the measure,
// the painting of the pages) shows its message and a gauge from 0 that follows the rows, and
// Esc, once the user confirms "Terminare l'operazione?", stops the layout. The window is open
// from the first pass to the object's end; a report of no more than RigheAttesaRapporto rows
// is laid out before a window could be read, and none opens.
inline constexpr qsizetype RigheAttesaRapporto = 1000;
class AttesaRapporto {
  public:
    explicit AttesaRapporto(qsizetype righe);

    // A pass over the rows begins.
    void Fase(const QString& messaggio);
    // The layout's poll at each row of the pass: false once the user stopped it, and from then
    // on.
    bool Avanza(qsizetype riga);
    bool Interrotta() const { return Fermata; }

  private:
    qsizetype Righe;
    std::optional<FaseAttesa> Finestra;
    bool Fermata = false;
};

// Prints, previews or exports a report through the print dialog. The caller's lines are
// not changed: the dialog works on its own copy. Where the system has no printer the same
// dialog opens as CreaPdfRapportoTesto opens it, proposing the PDF `nomePdf` (empty:
// "Data.PDF"), its file exports kept.
void StampaRapportoTesto(const QStringList& righe, const QString& nomePdf = QString());
// The same dialog set up to write a PDF. An empty title or origin becomes the program's
// title, an empty file name "Data.PDF".
void CreaPdfRapportoTesto(const QStringList& righe, const QString& titolo, const QString& filePdf,
                          const QString& origine);

// STAMPA.INI in the program folder.
QString FileImpostazioniStampa();

// Paints the whole report on the device, page after page. The device must print its full
// page (no margins of its own): the layout places everything from the paper's corner.
// The report is checked first, so a fault paints nothing; then false with the reason in
// `errore` (see MessaggioErroreStampa). `titolo` is printed above a plain report (empty:
// none). `pagine` receives the number of pages painted. With `attesa`, a stop leaves the
// pages painted so far on the device, and false with "Operazione interrotta!": the caller
// drops them.
bool StampaRapportoSuDispositivo(QPagedPaintDevice& dispositivo, const QStringList& righe,
                                 const ImpostazioniStampaTesto& impostazioni, const QString& titolo,
                                 QString& errore, int* pagine = nullptr,
                                 AttesaRapporto* attesa = nullptr);

// Paints the lines of a text file as they stand (no markup: a "§" is a character like any
// other) in `fonte`, within the margins (mm), without header or footer: the editor's print.
// The same layout as the reports': lines set in columns make the whole text smaller where
// they are too wide, free text goes on over the next lines.
bool StampaTestoSuDispositivo(QPagedPaintDevice& dispositivo, const QStringList& righe,
                              const QFont& fonte, const QMarginsF& margini, QString& errore,
                              int* pagine = nullptr);

// The smallest size, in points, a report's table is printed at: a table wider than the page
// at that size runs each of its rows over more lines, its columns in bands one below the
// other, instead of shrinking further. A font chosen smaller stays as chosen.
inline constexpr double CarattereMinimoRapporto = 7;

// What the layout makes of a report on a page: the size its body is printed at, in points,
// and over how many lines each row of its table runs (1 when the table fits the width).
struct MisuraRapporto {
    double Punti = 0;
    int RighePerRiga = 1;
};
// The report laid out, not painted, on a page of that size and orientation (its margins are
// the settings'). nullopt, with the reason in `errore`, for a report that cannot be printed,
// or one whose measure the user stopped through `attesa`.
std::optional<MisuraRapporto> MisuraRapportoSuPagina(const QStringList& righe,
                                                     const ImpostazioniStampaTesto& impostazioni,
                                                     const QPageLayout& pagina, QString& errore,
                                                     AttesaRapporto* attesa = nullptr);

// "Errore durante la stampa" with the reason in brackets on a new line.
QString MessaggioErroreStampa(const QString& motivo);
