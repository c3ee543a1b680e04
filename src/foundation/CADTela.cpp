#include "foundation/CADTela.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

Tela::Tela() = default;

Tela::Tela(QPainter& pittore, QSize dimensione)
    : PittoreEsterno(&pittore), DimensioneEsterna(dimensione) {}

Tela::Tela(SoloRegistrazione, QSize dimensione)
    : DimensioneEsterna(dimensione), Muta(true), Scarto(1, 1, QImage::Format_RGB32) {}

Tela::Tela(int primaRiga, int ultimaRiga) : PrimaRiga(primaRiga), UltimaRiga(ultimaRiga) {
    QImage& immagine = StatoCAD.ImmagineDisegno;
    // bits() here, once, where the image may still be shared: every band writes the same pixels.
    VistaFascia.emplace(immagine.bits(), immagine.width(), immagine.height(),
                        immagine.bytesPerLine(), immagine.format());
    VistaFascia->setDevicePixelRatio(immagine.devicePixelRatio());
    VistaFascia->setDotsPerMeterX(immagine.dotsPerMeterX());
    VistaFascia->setDotsPerMeterY(immagine.dotsPerMeterY());
}

Tela::~Tela() {
    Rilascia();
}

int Tela::Larghezza() const {
    return Stampa() || Muta ? DimensioneEsterna.width() : StatoCAD.ImmagineDisegno.width();
}

int Tela::Altezza() const {
    return Stampa() || Muta ? DimensioneEsterna.height() : StatoCAD.ImmagineDisegno.height();
}

QImage& Tela::Immagine() {
    if (Muta)
        return Scarto;
    return VistaFascia ? *VistaFascia : StatoCAD.ImmagineDisegno;
}

bool Tela::FuoriRigheFascia(double minY, double maxY, double margine) const {
    // Rows as ConvertiYSchermo gives them, before rounding.
    const double alto =
        StatoCAD.AltezzaVista - 1 - (maxY - StatoCAD.OrigineVistaY) / StatoCAD.ScalaVista;
    const double basso =
        StatoCAD.AltezzaVista - 1 - (minY - StatoCAD.OrigineVistaY) / StatoCAD.ScalaVista;
    // A box that cannot be told (not a number) may reach anywhere.
    if (!(alto <= basso))
        return false;
    return basso + margine < PrimaRiga || alto - margine > UltimaRiga;
}

QPainter& Tela::Pittore() {
    if (PittoreEsterno) {
        ApplicaPenna();
        return *PittoreEsterno;
    }
    Dipinto = Dipinto || Muta;
    if (!PittoreImmagine || !PittoreImmagine->isActive()) {
        QImage& immagine = Immagine();
        PittoreImmagine.emplace(&immagine);
        PittoreImmagine->setRenderHint(QPainter::Antialiasing, false);
        // A band's painter sees the whole image, so that lines are cut at its edges as on the
        // whole image, and writes only the band's rows.
        if (VistaFascia)
            PittoreImmagine->setClipRect(
                QRect(0, PrimaRiga, immagine.width(), UltimaRiga - PrimaRiga + 1));
        UltimaPenna.reset();
    }
    ApplicaPenna();
    return *PittoreImmagine;
}

void Tela::Rilascia() {
    UltimaPenna.reset();
    if (PittoreImmagine) {
        if (PittoreImmagine->isActive())
            PittoreImmagine->end();
        PittoreImmagine.reset();
    }
}

void Tela::ImpostaPennaPagina(int larghezza) {
    LarghezzaPagina = std::max(0, larghezza);
    UltimaPenna.reset();
}

void Tela::ApplicaPenna() {
    QPainter& p = PittoreEsterno ? *PittoreEsterno : *PittoreImmagine;
    // A print target keeps the pen and brush its printing code set up, unless it is a page
    // of the drawing print.
    if (PittoreEsterno && !LarghezzaPagina)
        return;
    const PennaApplicata richiesta{ColorePenna, StilePenna, ModoPenna, PennelloVuoto};
    if (UltimaPenna == richiesta)
        return;
    UltimaPenna = richiesta;
    QPen penna(ColoreQt(ColorePenna));
    penna.setStyle(StilePenna);
    penna.setWidth(LarghezzaPagina.value_or(0)); // 0 cosmetic: one pixel whatever the transform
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

namespace {

// The pixel operation of a raster mode on one 32-bit pixel; the alpha byte stays opaque.
inline void ScriviPixel(QRgb& pixel, QRgb colore, int modo) {
    switch (modo) {
    case PennaInverti:
        pixel = ~pixel | 0xFF000000;
        break;
    case PennaXor:
        pixel = (pixel ^ colore) | 0xFF000000;
        break;
    default:
        pixel = colore;
        break;
    }
}

} // namespace

bool Tela::LineaDiretta(QPoint da, QPoint a, bool conFine) {
    if (Muta) {
        Dipinto = true;
        return true;
    }
    QImage& immagine = Immagine();
    if (Stampa() || StilePenna != Qt::SolidLine || immagine.depth() != 32)
        return false;
    // Painted straight into the image: a painter costs more than the whole segment. The
    // pixels run from the lower end to the higher one along the main axis, the higher end
    // left out, as the print path's painter does.
    const bool orizzontale = std::abs(a.x() - da.x()) >= std::abs(a.y() - da.y());
    const bool inverti = orizzontale ? da.x() > a.x() : da.y() > a.y();
    const QPoint p = inverti ? a : da, q = inverti ? da : a;
    const QRgb tinta = PixelQt(ColorePenna);
    const QRgb colore = ModoPenna == PennaXor ? (tinta & 0xFFFFFF) : tinta;
    if (PittoreImmagine && PittoreImmagine->isActive())
        PittoreImmagine->end(); // no painter may hold pixels back from the direct writes
    PittoreImmagine.reset();
    UltimaPenna.reset();
    uchar* bits = immagine.bits();
    const qsizetype riga = immagine.bytesPerLine();
    const int larghezza = immagine.width();
    const int primaRiga = std::max(0, PrimaRiga),
              ultimaRiga = std::min(immagine.height() - 1, UltimaRiga);
    auto scrivi = [&](int x, int y) {
        if (x >= 0 && y >= primaRiga && x < larghezza && y <= ultimaRiga)
            ScriviPixel(reinterpret_cast<QRgb*>(bits + y * riga)[x], colore, ModoPenna);
    };
    const int dx = std::abs(q.x() - p.x()), sx = p.x() < q.x() ? 1 : -1;
    const int dy = -std::abs(q.y() - p.y()), sy = p.y() < q.y() ? 1 : -1;
    int x = p.x(), y = p.y(), errore = dx + dy;
    while (x != q.x() || y != q.y()) {
        scrivi(x, y);
        const int doppio = 2 * errore;
        if (doppio >= dy) {
            errore += dy;
            x += sx;
        }
        if (doppio <= dx) {
            errore += dx;
            y += sy;
        }
    }
    // The end pixel was painted when it is the lower end of a segment of some length.
    if (conFine && (p == q || a != p))
        scrivi(a.x(), a.y());
    return true;
}

void Tela::LineaA(int x, int y, bool conFine) {
    const QPoint fine(x, y);
    if (!LineaDiretta(PosizionePenna, fine, conFine)) {
        QPainter& pittore = Pittore();
        if (fine != PosizionePenna)
            pittore.drawLine(PosizionePenna, fine);
        if (conFine)
            pittore.drawPoint(fine);
    }
    PosizionePenna = fine;
}

void Tela::ImpostaPixel(int x, int y, int colore) {
    const int colorePenna = ColorePenna, modo = ModoPenna;
    const Qt::PenStyle stile = StilePenna;
    ColorePenna = colore;
    ModoPenna = PennaCopia;
    StilePenna = Qt::SolidLine;
    if (!LineaDiretta(QPoint(x, y), QPoint(x, y), true))
        Pittore().drawPoint(x, y);
    ColorePenna = colorePenna;
    ModoPenna = modo;
    StilePenna = stile;
}

void Tela::Riempi(int colore) {
    QPainter& p = Pittore();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(0, 0, Larghezza(), Altezza()), ColoreQt(colore));
    p.restore();
}

void Tela::RiempiAnelli(const std::vector<QPolygon>& anelli) {
    if (Muta) {
        Dipinto = true;
        return;
    }
    QImage& immagine = Immagine();
    if (Stampa() || immagine.depth() != 32 || ModoPenna != PennaCopia) {
        QPainterPath percorso;
        percorso.setFillRule(Qt::OddEvenFill);
        for (const QPolygon& anello : anelli)
            percorso.addPolygon(QPolygonF(anello));
        const bool vuoto = PennelloVuoto;
        PennelloVuoto = false;
        Pittore().drawPath(percorso);
        PennelloVuoto = vuoto;
        return;
    }
    // Scan lines through the pixel centres: each row fills the pixels whose centre lies
    // between a pair of crossings with the rings' edges, the edges taken half-open in Y.
    struct Spigolo {
        double Basso, Alto, X, Pendenza; // X at the row y: X + (y - Basso) * Pendenza
    };
    // Kept from one fill to the next: a regeneration fills thousands of small areas, on each
    // of the threads that paint bands.
    thread_local std::vector<Spigolo> spigoli;
    thread_local std::vector<const Spigolo*> attivi;
    thread_local std::vector<double> incroci;
    spigoli.clear();
    attivi.clear();
    double minimo = 1e300, massimo = -1e300;
    for (const QPolygon& anello : anelli)
        for (qsizetype i = 0; i < anello.size(); ++i) {
            const QPoint a = anello[i], b = anello[(i + 1) % anello.size()];
            if (a.y() == b.y())
                continue;
            const QPoint& basso = a.y() < b.y() ? a : b;
            const QPoint& alto = a.y() < b.y() ? b : a;
            spigoli.push_back({double(basso.y()), double(alto.y()), double(basso.x()),
                               double(alto.x() - basso.x()) / (alto.y() - basso.y())});
            minimo = std::min(minimo, double(basso.y()));
            massimo = std::max(massimo, double(alto.y()));
        }
    // Rings flat in Y (a piece shrunk to one row of pixels) cover no pixel centre.
    if (spigoli.empty())
        return;
    if (PittoreImmagine && PittoreImmagine->isActive())
        PittoreImmagine->end(); // no painter may hold pixels back from the direct writes
    PittoreImmagine.reset();
    UltimaPenna.reset();
    const QRgb colore = PixelQt(ColorePenna);
    const int larghezza = immagine.width(), altezza = immagine.height();
    uchar* bits = immagine.bits();
    const qsizetype byteRiga = immagine.bytesPerLine();
    std::sort(spigoli.begin(), spigoli.end(),
              [](const Spigolo& a, const Spigolo& b) { return a.Basso < b.Basso; });
    size_t prossimo = 0;
    // Each row's crossings are worked out on their own: a band starts at its first row.
    const int primaRiga = std::max({0, PrimaRiga, static_cast<int>(std::floor(minimo))});
    const int ultimaRiga =
        std::min({altezza - 1, UltimaRiga, static_cast<int>(std::ceil(massimo))});
    for (int y = primaRiga; y <= ultimaRiga; ++y) {
        const double centro = y + 0.5;
        while (prossimo < spigoli.size() && spigoli[prossimo].Basso <= centro)
            attivi.push_back(&spigoli[prossimo++]);
        std::erase_if(attivi, [centro](const Spigolo* s) { return s->Alto <= centro; });
        incroci.clear();
        for (const Spigolo* s : attivi)
            incroci.push_back(s->X + (centro - s->Basso) * s->Pendenza);
        std::sort(incroci.begin(), incroci.end());
        QRgb* riga = reinterpret_cast<QRgb*>(bits + y * byteRiga);
        for (size_t k = 0; k + 1 < incroci.size(); k += 2) {
            const int da = std::max(0, static_cast<int>(std::ceil(incroci[k] - 0.5)));
            const int a = std::min(larghezza, static_cast<int>(std::ceil(incroci[k + 1] - 0.5)));
            for (int x = da; x < a; ++x)
                riga[x] = colore;
        }
    }
    for (const QPolygon& anello : anelli) {
        if (anello.isEmpty())
            continue;
        MuoviA(anello.first().x(), anello.first().y());
        for (qsizetype i = 1; i <= anello.size(); ++i)
            LineaA(anello[i % anello.size()].x(), anello[i % anello.size()].y());
    }
}

Tela& TelaSchermo() {
    static Tela tela;
    return tela;
}

namespace {

// Per thread: a thread recording part of the display list, or painting a band of the image,
// sends its colours to a target of its own.
thread_local Tela* PaginaCorrente = nullptr;

} // namespace

Tela& TelaColori() {
    return PaginaCorrente ? *PaginaCorrente : TelaSchermo();
}

DisegnoSuPagina::DisegnoSuPagina(Tela& pagina) : Precedente(PaginaCorrente) {
    PaginaCorrente = &pagina;
}

DisegnoSuPagina::~DisegnoSuPagina() {
    PaginaCorrente = Precedente;
}
