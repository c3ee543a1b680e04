/*
 * Shows a list of lines in a read-only monospaced window and lets the user print them, save them,
 * open them in the editor or turn them into a PDF. Mostra must run before the window is shown,
 * since it stores the lines and the key that the button handlers use later. The handlers work from
 * that stored copy, not from the text widget. EseguiFinestraTesto does the whole sequence: build,
 * fill, then run modally until the user closes it.
 */
#include "print/TFinestraDiTesto.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/FileTesto.h"
#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"
#include "print/REMain.h"
#include "print/StampaTesto.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

TFinestraDiTesto::TFinestraDiTesto(QWidget* padre) : QDialog(padre) {
    setObjectName("FinestraTesto");
    setWindowTitle(Traduci("Finestra Di Testo"));
    resize(562, 300);
    auto* layout = new QVBoxLayout(this);
    Testo = new QPlainTextEdit(this);
    Testo->setObjectName("Testo");
    // Read-only keeps the text on screen equal to Righe, which is what gets printed and saved.
    Testo->setReadOnly(true);
    Testo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Testo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Testo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fonte(QStringLiteral("Courier New"));
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setPixelSize(12);
    Testo->setFont(fonte);
    layout->addWidget(Testo, 1);
    BtCreaPDF = Pulsante(this, "BtCreaPDF", "Crea PDF...");
    Edita = Pulsante(this, "Edita", "Edita");
    Salva = Pulsante(this, "Salva", "Salva...");
    StampaButton = Pulsante(this, "StampaButton", "Stampa...");
    OkButton = Pulsante(this, "OkButton", "Ok");
    OkButton->setDefault(true);
    layout->addLayout(RigaPulsantiPiede({}, {BtCreaPDF, Edita, Salva, StampaButton, OkButton}));
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(StampaButton, &QPushButton::clicked, this, &TFinestraDiTesto::StampaButtonClick);
    connect(Salva, &QPushButton::clicked, this, &TFinestraDiTesto::SalvaClick);
    connect(Edita, &QPushButton::clicked, this, &TFinestraDiTesto::EditaClick);
    connect(BtCreaPDF, &QPushButton::clicked, this, &TFinestraDiTesto::BtCreaPDFClick);
}

// Fills the window and sizes it to the lines. With `mantieniPosizione` the caret goes to the end
// of the text, so the last lines are in view; otherwise it goes to the start.
void TFinestraDiTesto::Mostra(const QString& titolo, const QStringList& righe,
                              const QString& chiave, bool mantieniPosizione) {
    Righe = righe;
    Chiave = chiave;
    setWindowTitle(titolo);
    Testo->setPlainText(righe.join(u'\n'));
    AllargaAlleRighe();
    QTextCursor cursore = Testo->textCursor();
    cursore.movePosition(mantieniPosizione ? QTextCursor::End : QTextCursor::Start);
    Testo->setTextCursor(cursore);
    Testo->ensureCursorVisible();
    MostraInizioRighe();
}

// Wide enough for the widest of the first lines (an error list's lines are each a line of a
// file with its reason), as far as the screen allows; never narrower than it opens.
void TFinestraDiTesto::AllargaAlleRighe() {
    // Only the first 2000 lines are measured, which bounds the work on a long text; a wider line
    // further down is reached with the horizontal scroll bar.
    constexpr int RigheMisurate = 2000;
    const QFontMetrics metriche(Testo->font());
    int larga = 0;
    for (qsizetype r = 0; r < std::min<qsizetype>(Righe.size(), RigheMisurate); ++r)
        larga = std::max(larga, metriche.horizontalAdvance(Righe[r]));
    const QMargins margini = layout()->contentsMargins();
    // What the window needs besides the text itself: layout margins, widget frame, vertical scroll
    // bar, document margin and two average characters of slack.
    const int cornice = margini.left() + margini.right() + 2 * Testo->frameWidth() +
                        style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Testo) +
                        2 * int(Testo->document()->documentMargin()) +
                        2 * metriche.averageCharWidth();
    int larghezza = std::max(width(), larga + cornice);
    if (const QScreen* schermo = screen())
        larghezza = std::min(larghezza, schermo->availableGeometry().width() * 9 / 10);
    // The screen limit can fall below the present width, so the maximum is taken again. At 562
    // wide, a need of 940 gives 940 on a 1920 screen (limit 1728) and 900 on a 1000 screen, but on
    // a 600 screen the limit of 540 is overruled and 562 stays.
    resize(std::max(width(), larghezza), height());
}

// The lines from their first characters: a caret at the end of a long last line would
// scroll every line to the right.
void TFinestraDiTesto::MostraInizioRighe() {
    Testo->horizontalScrollBar()->setValue(0);
}

void TFinestraDiTesto::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Now that the box has its size, the caret's lines come into view again.
    Testo->ensureCursorVisible();
    // Has to come after ensureCursorVisible, which may scroll sideways to reach the caret.
    MostraInizioRighe();
}

void TFinestraDiTesto::StampaButtonClick() {
    StampaRapportoTesto(Righe, Chiave);
}

QString TFinestraDiTesto::ScegliFile() {
    // The file name is appended without a separator, so either folder must already end with one.
    const QString cartella =
        StatoCAD.CartellaTesti.isEmpty() ? StatoCAD.CartellaProgramma : StatoCAD.CartellaTesti;
    return UI().ScegliFileDaSalvare(
        Traduci("Salva file..."), cartella + QStringLiteral("norBA.Txt"),
        Traduci("File di testo") + QStringLiteral(" (*.txt *.TXT);;") + Traduci("Documento") +
            QStringLiteral(" (*.doc *.DOC);;") + Traduci("Tutti i file") + QStringLiteral(" (*)"));
}

void TFinestraDiTesto::SalvaClick() {
    const QString file = ScegliFile();
    if (file.isEmpty())
        return;
    if (!SalvaRighe(file, Righe))
        MostraErrore(TraduciFormato(QStringLiteral("Impossibile scrivere il file %s"), {file}),
                     MB_OK | MB_ICONERROR);
}

void TFinestraDiTesto::EditaClick() {
    const QString file = ScegliFile();
    if (file.isEmpty())
        return;
    // The editor is given a file, not the lines, so they are written first and a failed write
    // stops here. Changes made there do not come back into Righe.
    if (!SalvaRighe(file, Righe)) {
        MostraErrore(TraduciFormato(QStringLiteral("Impossibile scrivere il file %s"), {file}),
                     MB_OK | MB_ICONERROR);
        return;
    }
    ApriFileEditor(file, QString(), true, true);
}

void TFinestraDiTesto::BtCreaPDFClick() {
    CreaPdfRapportoTesto(Righe, windowTitle().toUpper(), Chiave, QStringLiteral("TextW"));
}

void EseguiFinestraTesto(QWidget* padre, const QString& titolo, const QStringList& righe,
                         bool massimizzata, const QString& chiave, bool mantieniPosizione) {
    UI().CursoreAttesa(true);
    TFinestraDiTesto finestra(padre);
    finestra.Mostra(titolo, righe, chiave, mantieniPosizione);
    if (massimizzata)
        finestra.setWindowState(finestra.windowState() | Qt::WindowMaximized);
    // exec blocks until the window closes, so the wait cursor, which covers only the filling and
    // measuring, is taken off before it.
    UI().CursoreAttesa(false);
    finestra.exec();
}
