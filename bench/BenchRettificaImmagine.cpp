// The rectification of a picture taken at a slant: pictures of 6 and 24 million pixels,
// density 1, antialiasing on, the whole picture. Beside it, in the same run: a loop copying as
// many pixels (the floor of any per-pixel work) and a plain per-pixel version of the same
// steps (QImage::pixel and setPixel, the blend written out), whose output must be
// byte-identical to the library's.
#include "cad/raster/CADImmagineCalibraProsp.h"

#include <QImage>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <map>

namespace {

struct Caso {
    QImage Sorgente;
    PianoRettifica Piano;
    OpzioniRettifica Opzioni;
};

// A 3:2 picture of `megapixel` million pixels, a façade photographed from below and to the
// left: its corners carried onto a 40 × 30 m rectangle.
const Caso& Preparato(int megapixel) {
    static std::map<int, Caso> pronti;
    Caso& c = pronti[megapixel];
    if (!c.Sorgente.isNull())
        return c;
    const int w = static_cast<int>(std::lround(std::sqrt(megapixel * 1e6 * 1.5)));
    const int h = w * 2 / 3;
    c.Sorgente = QImage(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* riga = reinterpret_cast<QRgb*>(c.Sorgente.scanLine(y));
        for (int x = 0; x < w; ++x)
            riga[x] = qRgb((x / 7) & 255, (y / 5) & 255, (x ^ y) & 255);
    }
    const QuattroPunti pixel{{{0.1 * w, 0.9 * h, {}},
                              {0.95 * w, 0.97 * h, {}},
                              {0.85 * w, 0.05 * h, {}},
                              {0.2 * w, 0.15 * h, {}}}};
    const QuattroPunti mondo{{{0, 0, {}}, {40, 0, {}}, {40, -30, {}}, {0, -30, {}}}};
    c.Opzioni = {CalibrazioneProiettiva, false, true, 1};
    c.Piano = PreparaRettifica(w, h, pixel, mondo, c.Opzioni);
    return c;
}

QImage Destinazione(const Caso& c) {
    return QImage(static_cast<int>(c.Piano.Larghezza), static_cast<int>(c.Piano.Altezza),
                  QImage::Format_RGB32);
}

// The steps one pixel at a time, as plainly as they read.
QImage Semplice(const Caso& c) {
    QImage d = Destinazione(c);
    const QImage& s = c.Sorgente;
    const int w = s.width(), h = s.height();
    for (int j = 0; j < d.height(); ++j)
        for (int i = 0; i < d.width(); ++i) {
            double u = 0, v = 0;
            TrasformaPuntoCalibrazione(c.Opzioni.Tipo, c.Piano.Indietro, i, j, u, v);
            QRgb colore = qRgb(255, 255, 255);
            if (u > -1 && u < w && v > -1 && v < h && std::lrint(u) >= 0 && std::lrint(u) < w &&
                std::lrint(v) >= 0 && std::lrint(v) < h) {
                const double x = std::clamp(u, 0.0, w - 1.0), y = std::clamp(v, 0.0, h - 1.0);
                const long X = std::lrint(16 * x), Y = std::lrint(16 * y);
                const int x0 = static_cast<int>(X / 16), y0 = static_cast<int>(Y / 16);
                const int fx = static_cast<int>(X % 16), fy = static_cast<int>(Y % 16);
                const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
                const QRgb p[4] = {s.pixel(x0, y0), s.pixel(x1, y0), s.pixel(x0, y1),
                                   s.pixel(x1, y1)};
                const int peso[4] = {(16 - fx) * (16 - fy), fx * (16 - fy), (16 - fx) * fy,
                                     fx * fy};
                int r = 0, g = 0, b = 0;
                for (int k = 0; k < 4; ++k) {
                    r += peso[k] * qRed(p[k]);
                    g += peso[k] * qGreen(p[k]);
                    b += peso[k] * qBlue(p[k]);
                }
                colore = qRgb((r + 128) >> 8, (g + 128) >> 8, (b + 128) >> 8);
            }
            d.setPixel(i, j, colore);
        }
    return d;
}

// Argument: million pixels of the picture.
void RettificaImmagine(benchmark::State& stato) {
    const Caso& c = Preparato(static_cast<int>(stato.range(0)));
    QImage d = Destinazione(c);
    Rettifica(c.Sorgente, c.Piano, c.Opzioni, d);
    if (d != Semplice(c)) {
        stato.SkipWithError("uscita diversa dalla versione semplice");
        return;
    }
    for (auto _ : stato) {
        Rettifica(c.Sorgente, c.Piano, c.Opzioni, d);
        benchmark::DoNotOptimize(d.constBits());
    }
    stato.SetItemsProcessed(stato.iterations() * d.width() * d.height());
    stato.counters["pixel"] = static_cast<double>(d.width()) * d.height();
}
// The rows are shared among threads: the time that counts is the wall clock's.
BENCHMARK(RettificaImmagine)->Arg(6)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same number of destination pixels, each copied from the source pixel at its place.
void CopiaPixelRettifica(benchmark::State& stato) {
    const Caso& c = Preparato(static_cast<int>(stato.range(0)));
    QImage d = Destinazione(c);
    const QImage& s = c.Sorgente;
    const auto copia = [&] {
        for (int j = 0; j < d.height(); ++j) {
            const auto* da =
                reinterpret_cast<const QRgb*>(s.constScanLine(std::min(j, s.height() - 1)));
            auto* a = reinterpret_cast<QRgb*>(d.scanLine(j));
            const int ultimo = s.width() - 1;
            for (int i = 0; i < d.width(); ++i)
                a[i] = da[std::min(i, ultimo)];
        }
    };
    // Once untimed, as the rectification is before its loop: the first touch of a new picture's
    // memory costs more than the copy itself.
    copia();
    for (auto _ : stato) {
        copia();
        benchmark::DoNotOptimize(d.constBits());
    }
    stato.SetItemsProcessed(stato.iterations() * d.width() * d.height());
}
BENCHMARK(CopiaPixelRettifica)->Arg(6)->Arg(24)->Unit(benchmark::kMillisecond);

void RettificaSemplice(benchmark::State& stato) {
    const Caso& c = Preparato(static_cast<int>(stato.range(0)));
    for (auto _ : stato) {
        QImage d = Semplice(c);
        benchmark::DoNotOptimize(d.constBits());
    }
}
BENCHMARK(RettificaSemplice)->Arg(6)->Unit(benchmark::kMillisecond);

} // namespace
