/*
 * Draws the point-style pictures and runs the modal dialog that picks one of them with a size.
 * FormShow loads the current style from StatoCAD, a click on a picture changes only Tag and the
 * preview, and OK turns the size text into a scale before anything is written. Tag therefore
 * carries the choice from the first display to ScriviStilePunto.
 */
#include "cad/edit/TFinStilePunto.h"

#include "cad/edit/CADImpostaStili.h"
#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Side of the picture in pixels. Simbolo is a half width: around the centre at 16 a symbol spans 8
// to 24, which leaves a margin of 8 on each side.
constexpr int LatoFigura = 32;
constexpr int Simbolo = 8;

// The picture of a point-style code: the base symbol (0 dot, 1 nothing, 2 plus, 3 cross,
// 4 tick) in the frames of its code.
QPixmap FiguraStile(int codice) {
    QPixmap figura(LatoFigura, LatoFigura);
    figura.fill(Qt::white);
    QPainter tela(&figura);
    tela.setRenderHint(QPainter::Antialiasing);
    tela.setPen(QPen(Qt::black, 1.5));
    const QPointF c(LatoFigura / 2.0, LatoFigura / 2.0);
    // The low five bits are the symbol and the rest is the frame: 99 gives 99 & 31 = 3 and 99 >> 5
    // = 3, a cross inside both circle and square.
    const int base = codice & 31, cornice = codice >> 5;
    if (cornice == 1 || cornice == 3)
        tela.drawEllipse(c, Simbolo, Simbolo);
    if (cornice == 2 || cornice == 3)
        tela.drawRect(QRectF(c.x() - Simbolo, c.y() - Simbolo, 2 * Simbolo, 2 * Simbolo));
    switch (base) {
    case 0:
        tela.drawEllipse(c, 1.2, 1.2);
        break;
    case 2:
        tela.drawLine(c + QPointF(-Simbolo, 0), c + QPointF(Simbolo, 0));
        tela.drawLine(c + QPointF(0, -Simbolo), c + QPointF(0, Simbolo));
        break;
    case 3:
        tela.drawLine(c + QPointF(-Simbolo, -Simbolo), c + QPointF(Simbolo, Simbolo));
        tela.drawLine(c + QPointF(-Simbolo, Simbolo), c + QPointF(Simbolo, -Simbolo));
        break;
    case 4:
        tela.drawLine(c, c + QPointF(0, -Simbolo));
        break;
    // Base 1 ends here with no symbol, so code 1 stays a white picture and 33 shows its circle
    // alone.
    default:
        break;
    }
    return figura;
}

int DecimaliCoordinate() {
    return CadIni::PrecisioneCoordinate.Valore();
}

} // namespace

TFinStilePunto::TFinStilePunto(QWidget* padre) : FinestraModulo(padre) {
    setObjectName("TFinStilePunto");
    setWindowTitle(Traduci("Stile Punto"));
    auto* figure = new QGridLayout;
    for (size_t i = 0; i < Codici.size(); ++i) {
        Stili[i] = new QToolButton(this);
        Stili[i]->setObjectName(QStringLiteral("Stile%1").arg(Codici[i]));
        Stili[i]->setIcon(FiguraStile(Codici[i]));
        Stili[i]->setIconSize(QSize(LatoFigura, LatoFigura));
        // Five to a row puts one frame on each row and one symbol in each column: index 7, code
        // 34, lands in row 1, column 2.
        figure->addWidget(Stili[i], static_cast<int>(i / 5), static_cast<int>(i % 5));
        // The code is captured by value because the click comes long after the loop index is gone.
        connect(Stili[i], &QToolButton::clicked, this,
                [this, codice = Codici[i]] { StileClick(codice); });
    }
    StileSelezionato = EtichettaNominata(this, "StileSelezionato");
    StileSelezionato->setFrameShape(QFrame::Box);
    auto* unita = new QGroupBox(Traduci("Unita' di misura:"), this);
    Pixel = SceltaNominata(unita, "Pixel", "Pixel");
    Metri = SceltaNominata(unita, "Metri", "Metri");
    Impila(unita, {Pixel, Metri});
    Dimensione = CampoNominato(this, "Dimensione");
    CreaOkAnnulla();

    auto* scelto = new QHBoxLayout;
    scelto->addWidget(new QLabel(Traduci("Stile punto selezionato: "), this));
    scelto->addWidget(StileSelezionato);
    scelto->addStretch();
    auto* dimensione = new QHBoxLayout;
    dimensione->addWidget(new QLabel(Traduci("Dimensione:"), this));
    dimensione->addWidget(Dimensione);
    dimensione->addWidget(unita);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(figure);
    colonna->addLayout(scelto);
    colonna->addLayout(dimensione);
    colonna->addLayout(RigaPulsanti());
    connect(OkButton, &QPushButton::clicked, this, &TFinStilePunto::OkButtonClick);
}

void TFinStilePunto::FormShow() {
    // The operation number is taken once per showing and kept for OK, which hands it to
    // ScriviStilePunto.
    IdOperazione = ++StatoCAD.IdOperazioneAnnulla;
    const bool noto = std::find(Codici.begin(), Codici.end(), StatoCAD.TipoPunto) != Codici.end();
    StileClick(noto ? StatoCAD.TipoPunto : 0);
    // An unknown code shows the picture of 0 but stays as it is until one is clicked.
    Tag = StatoCAD.TipoPunto;
    bool metri = false;
    // The text and its unit come from the same call, so metri is read only afterwards, to tick the
    // matching button.
    Dimensione->setText(TestoDimensionePunto(StatoCAD.ScalaPunto, DecimaliCoordinate(), metri));
    (metri ? Metri : Pixel)->setChecked(true);
}

void TFinStilePunto::StileClick(int codice) {
    StileSelezionato->setPixmap(FiguraStile(codice));
    Tag = codice;
}

void TFinStilePunto::OkButtonClick() {
    double scala = 0;
    // The text is read in the ticked unit. An empty answer means it was accepted and scala is
    // filled; otherwise the dialog stays open with nothing written.
    const QString rifiuto = LeggiDimensionePunto(Dimensione->text(), Metri->isChecked(), scala);
    if (!rifiuto.isEmpty()) {
        MostraMessaggio(rifiuto, MB_OK);
        Dimensione->setFocus();
        return;
    }
    ScriviStilePunto(IdOperazione, Tag, scala);
    accept();
    // Regenerating comes after the write, since the redraw has to find the new style.
    RigeneraDisegno(true);
}

// The result of exec is not needed: OkButtonClick has already written the choice, and cancelling
// writes none.
void MostraStilePunto() {
    TFinStilePunto dialogo;
    dialogo.exec();
}
