/*
 * Shows six ways of setting the elevation of a plane inside a perimeter, beside a fixed sketch.
 * The constructor builds the whole dialog and FormShow adds the picture. Both buttons go straight
 * to accept and reject, and ApriPianoPerimetro ignores the result, so the option checked is lost
 * when the dialog is destroyed.
 */
#include "survey/volumes/TFinPianoPerimetro.h"

#include "forms/ControlliQt.h"
#include "platform/Traduzione.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The sketch: a perimeter in plan and the level plane laid over it.
QPixmap DisegnoPerimetro() {
    QPixmap immagine(256, 256);
    immagine.fill(Qt::white);
    QPainter p(&immagine);
    p.setRenderHint(QPainter::Antialiasing);
    const QPolygonF perimetro({QPointF(40, 70), QPointF(150, 36), QPointF(220, 96),
                               QPointF(196, 200), QPointF(70, 214), QPointF(28, 150)});
    p.setBrush(QBrush(QColor(200, 220, 255), Qt::BDiagPattern));
    p.setPen(QPen(Qt::blue, 3));
    p.drawPolygon(perimetro);
    // Brush and pen are changed after the polygon is drawn, as they apply to what follows: the
    // vertices become plain red discs of radius 4.
    p.setBrush(Qt::red);
    p.setPen(Qt::NoPen);
    for (const QPointF& vertice : perimetro)
        p.drawEllipse(vertice, 4, 4);
    // The pen has to be set again, because text drawn with NoPen would not appear. The caption
    // starts at y = 228, below the lowest disc, which ends at 214 + 4 = 218.
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 228, 256, 24), Qt::AlignCenter, Traduci("Piano da perimetro"));
    return immagine;
}

} // namespace

TFinPianoPerimetro::TFinPianoPerimetro(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FinPianoPerimetro");
    setWindowTitle(Traduci("Volumi - Crea piano da perimetro"));
    // No system buttons: one of the two buttons closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    RgPianoPerimetro =
        RiquadroNominato(this, "RgPianoPerimetro", "Crea piano da perimetro impostando");
    SceltePianoPerimetro = new QButtonGroup(this);
    auto* voci = new QVBoxLayout(RgPianoPerimetro);
    const char* const testi[] = {"Le quote esistenti",
                                 "La quota più bassa esistente",
                                 "La quota più alta esistente",
                                 "La quota media",
                                 "Una quota utente",
                                 "Una quota selezionando un punto"};
    int indice = 0;
    for (const char* testo : testi) {
        // The texts hold accented letters in UTF-8, so they are decoded explicitly before
        // translation.
        auto* voce = new QRadioButton(Traduci(QString::fromUtf8(testo)), RgPianoPerimetro);
        // Ids follow the array, from 0 for the existing elevations to 5 for the point picked.
        SceltePianoPerimetro->addButton(voce, indice++);
        voci->addWidget(voce);
    }
    SceltePianoPerimetro->button(0)->setChecked(true);

    auto* pannello = new QFrame(this);
    // A child widget does not paint its own background by default; without this the white palette
    // would have no effect, and the margin round the white sketch would show the dialog's colour.
    pannello->setAutoFillBackground(true);
    QPalette bianco = pannello->palette();
    bianco.setColor(QPalette::Window, Qt::white);
    pannello->setPalette(bianco);
    ImgFigura = EtichettaNominata(pannello, "ImgFigura");
    ImgFigura->setFixedSize(256, 256);
    (new QVBoxLayout(pannello))->addWidget(ImgFigura);

    BtConferma = Pulsante(this, "BtConferma", "Conferma", nullptr, InvioPulsante::AncheAttivo);
    // Enter confirms from the moment the dialog opens.
    BtConferma->setDefault(true);
    BtCancella = Pulsante(this, "BtCancella", "Indietro", nullptr, InvioPulsante::AncheAttivo);
    connect(BtConferma, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtCancella, &QPushButton::clicked, this, &QDialog::reject);

    auto* sopra = new QHBoxLayout;
    sopra->addWidget(RgPianoPerimetro, 0, Qt::AlignTop);
    sopra->addWidget(pannello);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(sopra);
    colonna->addLayout(RigaPulsantiPiede({}, {BtConferma, BtCancella}));
    // The dialog takes the size its content asks for and cannot be resized, so longer translations
    // widen it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TFinPianoPerimetro::FormShow() {
    ImgFigura->setPixmap(DisegnoPerimetro());
    ImgFigura->update();
}

void ApriPianoPerimetro() {
    TFinPianoPerimetro finestra;
    finestra.exec();
}
