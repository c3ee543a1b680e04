#include "foundation/CADTela.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"

Tela::Tela() = default;

Tela::Tela(QPainter& pittore, QSize dimensione)
    : PittoreEsterno(&pittore), DimensioneEsterna(dimensione) {}

Tela::~Tela() {
    Rilascia();
}

int Tela::Larghezza() const {
    return Stampa() ? DimensioneEsterna.width() : StatoCAD.ImmagineDisegno.width();
}

int Tela::Altezza() const {
    return Stampa() ? DimensioneEsterna.height() : StatoCAD.ImmagineDisegno.height();
}

QPainter& Tela::Pittore() {
    if (PittoreEsterno) {
        ApplicaPenna();
        return *PittoreEsterno;
    }
    if (!PittoreImmagine || !PittoreImmagine->isActive()) {
        PittoreImmagine.emplace(&StatoCAD.ImmagineDisegno);
        PittoreImmagine->setRenderHint(QPainter::Antialiasing, false);
    }
    ApplicaPenna();
    return *PittoreImmagine;
}

void Tela::Rilascia() {
    if (PittoreImmagine) {
        if (PittoreImmagine->isActive())
            PittoreImmagine->end();
        PittoreImmagine.reset();
    }
}

void Tela::ApplicaPenna() {
    QPainter& p = PittoreEsterno ? *PittoreEsterno : *PittoreImmagine;
    // A print target keeps the pen and brush its printing code set up.
    if (PittoreEsterno)
        return;
    QPen penna(ColoreQt(ColorePenna));
    penna.setStyle(StilePenna);
    penna.setWidth(0); // cosmetic: one pixel whatever the transform
    penna.setCapStyle(Qt::FlatCap);
    p.setPen(penna);
    p.setBrush(PennelloVuoto ? Qt::NoBrush : QBrush(ColoreQt(ColorePenna)));
    switch (ModoPenna) {
    case PennaInverti:
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        break;
    case PennaXor:
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        break;
    default:
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    }
}

void Tela::MuoviA(int x, int y) {
    PosizionePenna = QPoint(x, y);
}

void Tela::LineaA(int x, int y) {
    const QPoint fine(x, y);
    // The flat cap leaves the last pixel out, as the original line-to does: a line drawn
    // twice with an inverting pen then restores every pixel.
    if (fine != PosizionePenna)
        Pittore().drawLine(PosizionePenna, fine);
    PosizionePenna = fine;
}

void Tela::ImpostaPixel(int x, int y, int colore) {
    QPainter& p = Pittore();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QPen(ColoreQt(colore), 0));
    p.drawPoint(x, y);
    p.restore();
}

void Tela::Riempi(int colore) {
    QPainter& p = Pittore();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(0, 0, Larghezza(), Altezza()), ColoreQt(colore));
    p.restore();
}

Tela& TelaSchermo() {
    static Tela tela;
    return tela;
}
