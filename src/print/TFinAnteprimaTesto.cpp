/*
 * Shows the pages of a text report in a dialog, on a QPrintPreviewWidget fed by the layout that
 * also prints it. The constructor copies the report, sets an A4 page without margins and connects
 * the widget's paint request to Disegna. Componi has to run before the dialog is shown: it sets
 * off that painting and tells whether the user stopped it, which Disegna leaves in Interrotta. The
 * buttons merely steer the preview widget.
 */
#include "print/TFinAnteprimaTesto.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"
#include "print/StampaTesto.h"

#include <QHBoxLayout>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A ratio, so one step out undoes one step in; three steps in nearly double the size (1.95).
constexpr double PassoZoom = 1.25;
}

TFinAnteprimaTesto::TFinAnteprimaTesto(const QStringList& righe,
                                       const ImpostazioniStampaTesto& impostazioni,
                                       const QString& titolo, QWidget* padre)
    : QDialog(padre), Righe(righe), Impostazioni(impostazioni), Titolo(titolo) {
    setObjectName("FinAnteprimaTesto");
    setWindowTitle(Traduci("Anteprima di stampa"));
    setWindowState(windowState() | Qt::WindowMaximized);
    Pagine.setFullPage(true);
    Pagine.setDocName(StatoCAD.IntestazioneProgramma);
    // The layout measures from the paper's corner, so the page gets no margins here. Orientation 0
    // is landscape, other values portrait.
    Pagine.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4),
                    impostazioni.Orientamento == 0 ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(0, 0, 0, 0)));
    auto* layout = new QVBoxLayout(this);
    Sfondo = new QPrintPreviewWidget(&Pagine, this);
    Sfondo->setObjectName("Sfondo");
    Sfondo->setViewMode(QPrintPreviewWidget::SinglePageView);
    Sfondo->fitInView();
    layout->addWidget(Sfondo, 1);
    // Connected before Componi asks for the pages: without it the request would find nobody to
    // paint them.
    connect(Sfondo, &QPrintPreviewWidget::paintRequested, this, &TFinAnteprimaTesto::Disegna);
    ChiudiButton = Pulsante(this, "ChiudiButton", "Chiudi");
    ZoomInButton = Pulsante(this, "ZoomInButton", "Ingrandisci");
    ZoomOutButton = Pulsante(this, "ZoomOutButton", "Riduci");
    ZoomPaginaButton = Pulsante(this, "ZoomPaginaButton", "Pagina intera");
    PaginaPrecButton = Pulsante(this, "PaginaPrecButton", "Pag. Prec.");
    PaginaSuccButton = Pulsante(this, "PaginaSuccButton", "Pag. Succ.");
    layout->addLayout(RigaPulsantiPiede({ChiudiButton, ZoomInButton, ZoomOutButton,
                                         ZoomPaginaButton, PaginaPrecButton, PaginaSuccButton},
                                        {}));
    connect(ChiudiButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ZoomInButton, &QPushButton::clicked, this, &TFinAnteprimaTesto::ZoomInButtonClick);
    connect(ZoomOutButton, &QPushButton::clicked, this, &TFinAnteprimaTesto::ZoomOutButtonClick);
    connect(ZoomPaginaButton, &QPushButton::clicked, this,
            &TFinAnteprimaTesto::ZoomPaginaButtonClick);
    connect(PaginaPrecButton, &QPushButton::clicked, this,
            &TFinAnteprimaTesto::PaginaPrecButtonClick);
    connect(PaginaSuccButton, &QPushButton::clicked, this,
            &TFinAnteprimaTesto::PaginaSuccButtonClick);
}

bool TFinAnteprimaTesto::Componi() {
    // The preview paints its pages once, the first time it is asked: not again as it shows.
    Sfondo->updatePreview();
    return !Interrotta;
}

// Runs inside updatePreview, which hands back no result, so a stop is kept in Interrotta for
// Componi. A fault is reported here and leaves Interrotta false; a stop shows no error, since the
// user asked for it.
void TFinAnteprimaTesto::Disegna(QPrinter* stampante) {
    stampante->setFullPage(true);
    QString errore;
    AttesaRapporto attesa(Righe.size());
    const bool disegnato = StampaRapportoSuDispositivo(*stampante, Righe, Impostazioni, Titolo,
                                                       errore, nullptr, &attesa);
    Interrotta = attesa.Interrotta();
    if (!disegnato && !Interrotta)
        MostraErrore(MessaggioErroreStampa(errore), MB_OK | MB_ICONERROR);
}

void TFinAnteprimaTesto::ZoomInButtonClick() {
    Sfondo->zoomIn(PassoZoom);
}

void TFinAnteprimaTesto::ZoomOutButtonClick() {
    Sfondo->zoomOut(PassoZoom);
}

void TFinAnteprimaTesto::ZoomPaginaButtonClick() {
    Sfondo->fitInView();
}

// Pages count from 1 and the preview widget ignores a number outside its range, so on the first
// page this does nothing, like the next button on the last.
void TFinAnteprimaTesto::PaginaPrecButtonClick() {
    Sfondo->setCurrentPage(Sfondo->currentPage() - 1);
}

void TFinAnteprimaTesto::PaginaSuccButtonClick() {
    Sfondo->setCurrentPage(Sfondo->currentPage() + 1);
}
