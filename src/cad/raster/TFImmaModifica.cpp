/*
 * Shows a raster picture in a dialog, either just to look at with zoom buttons or to pick a pixel.
 * When picking, a click in the whole picture moves RettangoloIngrandito, the magnifier enlarges
 * that part, and a click in the magnifier stores PuntoImmagine, sets Scelto and closes the
 * picture's dialog. SelezionaPuntoImmagine runs that dialog in a loop, setting the marks before
 * each round and taking the picked pixel after it. The magnifier keeps no selection of its own: it
 * works on the state of the view it is given.
 */
#include "cad/raster/TFImmaModifica.h"

#include "cad/raster/CADImmaginiRaster.h"
#include "foundation/AvvisoCalcolo.h"
#include "foundation/CADGlobali.h"
#include "platform/Traduzione.h"

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int MargineVista = 15;

QToolButton* PulsanteZoom(QWidget* padre, const char* nome, const QString& testo,
                          const QString& suggerimento) {
    auto* p = new QToolButton(padre);
    p->setObjectName(nome);
    p->setText(testo);
    p->setToolTip(suggerimento);
    return p;
}

} // namespace

TFImgZoom::TFImgZoom(TFImmaModifica& vista) : QDialog(&vista), Vista(vista) {
    setObjectName("TFImgZoom");
    setWindowTitle(Traduci("Selezione del punto"));
    setWindowFlags(Qt::Tool);
    MultiImg = new QLabel(this);
    MultiImg->setObjectName("MultiImg");
    // Without tracking, Qt sends moves only while a button is held, and the position in the title
    // would not follow the mouse.
    MultiImg->setMouseTracking(true);
    MultiImg->installEventFilter(this);
    MultiImg->setScaledContents(true);
    Ingrandi = new QSlider(Qt::Vertical, this);
    Ingrandi->setObjectName("Ingrandi");
    Ingrandi->setRange(1, 10);
    Ingrandi->setValue(5);
    auto* riga = new QHBoxLayout(this);
    riga->setContentsMargins(0, 0, 0, 0);
    riga->addWidget(MultiImg, 1);
    riga->addWidget(Ingrandi);
    LatoPieno = std::max(200, (screen() ? screen()->geometry().width() : 800) / 2);
    MultiImg->setFixedSize(LatoPieno, LatoPieno);
    // Connected after setValue(5), so the starting value does not open the magnifier while the
    // view is still being built.
    connect(Ingrandi, &QSlider::valueChanged, this, [this](int posizione) {
        // Position times 20 is the side for a label 300 pixels high, scaled to the real one: at
        // height 960 position 5 takes 960 / 300 * 5 * 20 = 320 pixels. The enlargement is thus
        // about 15 / position, so 1 shows the finest detail and 10 the widest part.
        const int lato =
            std::max(1, static_cast<int>(std::lround(MultiImg->height() / 300.0 * posizione * 20)));
        QRect& q = Vista.RettangoloIngrandito;
        q.setCoords(q.left(), q.top(), q.left() + lato, q.top() + lato);
        ControllaSelezione(q, Vista.Immagine().width(), Vista.Immagine().height());
        MostraIngrandimento();
    });
}

void TFImgZoom::MostraIngrandimento() {
    const QRect& q = Vista.RettangoloIngrandito;
    MultiImg->setPixmap(QPixmap::fromImage(Vista.Immagine().copy(q)));
    // Colloca runs only when the magnifier is hidden, so one the user has moved stays put while
    // the selection changes; the test must come before show().
    if (isVisible()) {
        setWindowTitle(Traduci("Selezione dettagliata del punto"));
    } else {
        Colloca();
    }
    show();
    raise();
}

void TFImgZoom::Colloca() {
    // Smaller, a magnifier would show too little to pick a pixel.
    constexpr int LatoMinimo = 300;
    const QRect schermo = Vista.screen() ? Vista.screen()->availableGeometry() : QRect();
    const QPoint scelto = Vista.PMImg->viewport()->mapToGlobal(
        Vista.PMImg->mapFromScene(QRectF(Vista.RettangoloIngrandito).center()));
    // Back to the full side first: an earlier call may have shrunk the label, and `extra`, the
    // frame and slider around it, is measured from the laid-out window.
    MultiImg->setFixedSize(LatoPieno, LatoPieno);
    adjustSize();
    const QSize extra = frameGeometry().size() - MultiImg->size();
    const GeometriaLente g =
        PosizioneLente(Vista.frameGeometry(), LatoPieno, extra, LatoMinimo, schermo, scelto);
    MultiImg->setFixedSize(g.Lato, g.Lato);
    adjustSize();
    move(g.Posto);
}

bool TFImgZoom::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == MultiImg &&
        (evento->type() == QEvent::MouseMove || evento->type() == QEvent::MouseButtonPress)) {
        const QPoint p = static_cast<QMouseEvent*>(evento)->position().toPoint();
        if (!MultiImg->rect().contains(p))
            return false;
        Vista.PuntoImmagine =
            PixelDellaLente(p.x(), p.y(), MultiImg->height(), Vista.RettangoloIngrandito,
                            Vista.Immagine().height());
        setWindowTitle(
            TraduciFormato("Posizione: X=%s Y=%s", {QString::number(Vista.PuntoImmagine.X),
                                                    QString::number(Vista.PuntoImmagine.Y)}));
        if (evento->type() == QEvent::MouseButtonPress) {
            // Scelto is what tells a pick from a closed dialog; accept() then ends the exec()
            // running in SelezionaPuntoImmagine.
            Vista.Scelto = true;
            Vista.accept();
        }
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

TFImmaModifica::TFImmaModifica(const QString& file, bool selezione, QWidget* padre)
    : QDialog(padre), InSelezione(selezione) {
    setObjectName("TFImmaModifica");
    setWindowTitle(selezione ? Traduci("Selezionare la parte da ingrandire: - ") + file : file);
    Scena = new QGraphicsScene(this);
    PMImg = new QGraphicsView(Scena, this);
    PMImg->setObjectName("PMImg");
    PMImg->setTransformationAnchor(QGraphicsView::NoAnchor);
    PMImg->viewport()->installEventFilter(this);
    InfoImmagini letta;
    const EsitoImmagine decodificata = DecodificaImmagine(file, 0, letta, ConfermaRisoluzione);
    MostraAvvisoCalcolo(decodificata.Avviso);
    if (decodificata.Riuscito)
        Figura = letta.Bitmap;
    Pixmap = Scena->addPixmap(QPixmap::fromImage(Figura));

    Chiudi = new QPushButton(Traduci("Chiudi"), this);
    Chiudi->setObjectName("Chiudi");
    ZoomtuttoBt = PulsanteZoom(this, "Zoomtutto", "[ ]", Traduci("Zoom a tutto schermo"));
    ZoomIn = PulsanteZoom(this, "ZoomIn", "+", Traduci("Zoom In"));
    ZoomOut = PulsanteZoom(this, "ZoomOut", "-", Traduci("Zoom out"));
    Zoom1a1Bt =
        PulsanteZoom(this, "Zoom1a1", "1:1", Traduci("Zoom a dimensione reale (scala 1:1)"));
    auto* piede = new QHBoxLayout;
    for (QToolButton* b : {ZoomtuttoBt, ZoomIn, ZoomOut, Zoom1a1Bt}) {
        // The buttons are hidden while picking because eventFilter relies on the view's zoom being
        // FattoreVista, as showEvent sets it.
        b->setVisible(!selezione);
        piede->addWidget(b);
    }
    piede->addStretch();
    piede->addWidget(Chiudi);
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(PMImg, 1);
    tutto->addLayout(piede);

    connect(Chiudi, &QPushButton::clicked, this, [this] {
        ChiudiPremuto = true;
        reject();
    });
    connect(ZoomtuttoBt, &QToolButton::clicked, this, &TFImmaModifica::Zoomtutto);
    connect(ZoomIn, &QToolButton::clicked, this, [this] { ZoomPer(1.5); });
    connect(ZoomOut, &QToolButton::clicked, this, [this] { ZoomPer(0.75); });
    connect(Zoom1a1Bt, &QToolButton::clicked, this, &TFImmaModifica::Zoom1a1);

    if (const QScreen* schermo = QApplication::primaryScreen())
        setGeometry(schermo->availableGeometry());
    if (selezione)
        Lente = new TFImgZoom(*this);
}

TFImmaModifica::~TFImmaModifica() = default;

void TFImmaModifica::Zoom1a1() {
    PMImg->resetTransform();
    PMImg->centerOn(0, 0);
}

// The factor multiplies the zoom already there: 1.5 and then 0.75 leave 1.125, and Zoom1a1 brings
// it back to 1.
void TFImmaModifica::ZoomPer(double fattore) {
    PMImg->scale(fattore, fattore);
}

void TFImmaModifica::Zoomtutto() {
    Zoom1a1();
    if (Figura.isNull())
        return;
    const QSize area = PMImg->viewport()->size();
    // The smaller ratio makes the whole picture fit: 4000 x 2000 in a 1000 x 800 view gives
    // min(0.25, 0.4) = 0.25. A small picture is enlarged, unlike in showEvent, where the factor
    // stops at 1 when picking.
    ZoomPer(
        std::min(double(area.width()) / Figura.width(), double(area.height()) / Figura.height()));
}

QImage TFImmaModifica::Mostrata() const {
    return Pixmap->pixmap().toImage();
}

void TFImmaModifica::SegnaPunti(const std::vector<PuntoSegnato>& punti, bool croci) {
    if (Figura.isNull())
        return;
    // Marks go onto a fresh copy, so Figura stays unmarked and the marks of an earlier call
    // vanish.
    QImage segnata = Figura.convertToFormat(QImage::Format_RGB32);
    QPainter pittore(&segnata);
    const QColor giallo(Qt::yellow);
    const int h = Figura.height();
    const int vistaAlta = std::max(1, PMImg->viewport()->height());
    // The marks keep about the same size on screen whatever the picture's zoom.
    const int a = std::max(1, static_cast<int>(std::lround(double(h) / vistaAlta * 2)));
    const QSize area = PMImg->viewport()->size();
    const double g =
        std::min(1.0, std::min(double(area.width()) / Figura.width(), double(area.height()) / h));
    QFont carattere(QStringLiteral("Arial"));
    for (const PuntoSegnato& p : punti) {
        // Point Y counts from the bottom of the picture and image rows from the top: with h =
        // 1000, Y = 200 is drawn at row 800.
        const int x = p.X, r = h - p.Y;
        if (croci) {
            pittore.fillRect(QRect(QPoint(x - 5 * a, r - a), QPoint(x + 5 * a, r + a)), giallo);
            pittore.fillRect(QRect(QPoint(x - a, r - 5 * a), QPoint(x + a, r + 5 * a)), giallo);
            carattere.setPixelSize(8 * a);
            pittore.setFont(carattere);
            pittore.setPen(giallo);
            pittore.drawText(x + 3 * a, r + 3 * a, ' ' + p.Nome + ' ');
        } else {
            // Dividing by the view's factor undoes the zoom: at g = 0.25 the text is 56 pixels
            // high in the picture and about 14 on screen.
            carattere.setPixelSize(std::max(1, static_cast<int>(std::lround(14 / g))));
            pittore.setFont(carattere);
            pittore.setPen(giallo);
            pittore.drawText(x, r, p.Nome);
        }
    }
    pittore.end();
    Pixmap->setPixmap(QPixmap::fromImage(segnata));
}

void TFImmaModifica::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!InSelezione) {
        Zoomtutto();
        return;
    }
    if (Figura.isNull())
        return;
    const QSize area = PMImg->viewport()->size();
    // The viewport has its real size only once the dialog is shown, so the factor is worked out
    // here, at each showing. The zoom must be set before MostraIngrandimento, since Colloca maps
    // the selection through the view to place the magnifier.
    FattoreVista = std::min(1.0, std::min(double(area.width()) / Figura.width(),
                                          double(area.height()) / Figura.height()));
    PMImg->resetTransform();
    PMImg->scale(FattoreVista, FattoreVista);
    SegnaPunti(Segnati, SegnatiConCroci);
    ControllaSelezione(RettangoloIngrandito, Figura.width(), Figura.height());
    Lente->MostraIngrandimento();
    // The view is mapped after this event: the magnifier goes over it once it is.
    QTimer::singleShot(0, Lente, &QWidget::raise);
}

bool TFImmaModifica::eventFilter(QObject* oggetto, QEvent* evento) {
    // A quick second click arrives as a double click and not as a press, so both move the
    // selection. Returning true keeps the click from the view itself.
    if (oggetto == PMImg->viewport() && InSelezione && !Figura.isNull() &&
        (evento->type() == QEvent::MouseButtonPress ||
         evento->type() == QEvent::MouseButtonDblClick)) {
        const QPointF scena =
            PMImg->mapToScene(static_cast<QMouseEvent*>(evento)->position().toPoint());
        // The view's zoom is FattoreVista: back to the mouse over the zoomed picture.
        RettangoloIngrandito = CentraSelezione(RettangoloIngrandito, scena.x() * FattoreVista,
                                               scena.y() * FattoreVista, FattoreVista,
                                               Figura.width(), Figura.height());
        Lente->MostraIngrandimento();
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void MostraImmagineRaster(const QString& file) {
    TFImmaModifica vista(file, false, QApplication::activeWindow());
    vista.exec();
}

namespace {

// The three parameter points of image `indice` already picked.
std::vector<PuntoSegnato> PuntiParametriPresi(int indice) {
    std::vector<PuntoSegnato> presi;
    const auto& lista = StatoCAD.ListaImmagini;
    if (indice < 0 || indice >= static_cast<int>(lista.size()))
        return presi;
    for (const InfoImgPtCal& p : lista[indice]->PuntiCalPar)
        if (p.Peso != 0)
            presi.push_back({p.Nome, static_cast<int>(std::lround(p.XImmagine)),
                             static_cast<int>(std::lround(p.YImmagine))});
    return presi;
}

} // namespace

bool SelezionaPuntoImmagine(const QString& file, int modo, bool sostituisci, int indice,
                            const std::function<void(const PixelScelto&)>& destinazione,
                            const PuntiDaSegnare& segnati,
                            const std::function<QString()>& nomeProssimo) {
    TFImmaModifica vista(file, true, QApplication::activeWindow());
    if (!vista.Caricata())
        return false;
    if (QWidget* principale = QApplication::activeWindow())
        vista.setGeometry(principale->geometry().adjusted(MargineVista, MargineVista, -MargineVista,
                                                          -MargineVista));
    // How picking ends depends on `modo`: 0 fills the free parameter slots of image `indice`, 2
    // and above stop after four points, and any other value goes on until the user closes;
    // `sostituisci` stops after one pick in each mode. Closing early still returns true, as false
    // means only that the picture could not be loaded.
    int conteggio = 0;
    bool finito = false;
    while (!finito) {
        // Cleared on each round, or closing the dialog after a first pick would count as picking
        // the same pixel again.
        vista.Scelto = false;
        if (modo == 0)
            vista.Segnati = PuntiParametriPresi(indice);
        else if (segnati)
            vista.Segnati = segnati();
        vista.SegnatiConCroci = modo >= 2;
        if (modo >= 2 && nomeProssimo)
            vista.setWindowTitle(vista.windowTitle().section(QLatin1Char('['), 0, 0).trimmed() +
                                 QLatin1Char(' ') +
                                 TraduciFormato("[Inserimento punto %s]", {nomeProssimo()}));
        vista.exec();
        if (vista.Lente->isVisible())
            vista.Lente->hide();
        // Only a click in the magnifier picks: "Chiudi" and the title bar's close end picking.
        if (!vista.Scelto)
            break;
        const PixelScelto p = vista.PuntoImmagine;
        if (modo == 0) {
            auto& lista = StatoCAD.ListaImmagini;
            if (indice < 0 || indice >= static_cast<int>(lista.size()))
                break;
            auto& punti = lista[indice]->PuntiCalPar;
            // The count of weighted points is also the next free slot, as slots are filled in
            // order: with 2 picked, slot 2 is written and the loop ends. With 3 already picked
            // nothing is overwritten and the loop ends too.
            const int presi = static_cast<int>(std::count_if(
                punti.begin(), punti.end(), [](const auto& q) { return q.Peso != 0; }));
            if (presi < 3) {
                punti[presi].XImmagine = p.X;
                punti[presi].YImmagine = p.Y;
                punti[presi].Peso = 1;
            }
            finito = presi + 1 >= 3;
        } else {
            if (destinazione)
                destinazione(p);
            ++conteggio;
            finito = modo >= 2 && conteggio >= 4;
        }
        finito = finito || sostituisci;
    }
    return true;
}
