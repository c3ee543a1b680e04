// Raster images. Drawing: a picture of 10,000 × 10,000 pixels on the 1920 × 1080 drawing
// image, seen whole and zoomed so that a hundredth of its width fills the screen, beside one
// of 1,000 × 1,000 seen the same ways: the cost follows the screen pixels, not the picture's.
// Loading: a JPEG of 100 million pixels through the image list against libjpeg's decode of
// the same file alone. Printing: the big picture on an A4 page at 254 dpi (its work bitmap is
// the page's, whatever the picture's size).
#include "DisegnoBench.h"

#include "cad/raster/CADDisegnoImmagini.h"
#include "cad/raster/CADImmaginiRaster.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADTela.h"
#include "print/CADStampaImmagini.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <jpeglib.h>
#include <map>

namespace {

// The picture of `lato` × `lato` pixels placed at the drawing's corner, one unit a pixel.
void PosaImmagine(int lato) {
    static std::map<int, QImage> pronte;
    QImage& figura = pronte[lato];
    if (figura.isNull()) {
        figura = QImage(lato, lato, QImage::Format_RGB32);
        for (int y = 0; y < lato; ++y) {
            auto* riga = reinterpret_cast<QRgb*>(figura.scanLine(y));
            for (int x = 0; x < lato; ++x)
                riga[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
        }
    }
    StatoCAD.ListaImmagini.clear();
    auto record = std::make_unique<InfoImmagini>();
    record->NomeFile = QStringLiteral("bench.png");
    record->Larghezza = record->Altezza = lato;
    record->Bitmap = figura;
    record->OrigineE = X0Bench;
    record->OrigineN = Y0Bench;
    StatoCAD.ListaImmagini.push_back(std::move(record));
}

// Argument 0: the picture's side; 1: 0 whole on screen, 1 a hundredth of its width on screen.
void DisegnoImmagine(benchmark::State& stato) {
    DisegnoVuotoBench(0);
    const int lato = static_cast<int>(stato.range(0));
    PosaImmagine(lato);
    const double scala = stato.range(1) ? lato / 100.0 / 1920 : lato / 1080.0;
    StatoCAD.ScalaVista = scala;
    StatoCAD.OrigineVistaX = X0Bench + (stato.range(1) ? lato / 2.0 : 0);
    StatoCAD.OrigineVistaY = Y0Bench + (stato.range(1) ? lato / 2.0 : 0);
    for (auto _ : stato) {
        DisegnaImmagini(TelaSchermo());
        TelaSchermo().Rilascia();
    }
    StatoCAD.ListaImmagini.clear();
}

const QString& FileJpeg() {
    static const QString file = [] {
        const QString nome = QDir::tempPath() + QStringLiteral("/zovbench_100mpx.jpg");
        if (!QFile::exists(nome)) {
            QImage figura(10000, 10000, QImage::Format_RGB32);
            for (int y = 0; y < figura.height(); ++y) {
                auto* riga = reinterpret_cast<QRgb*>(figura.scanLine(y));
                for (int x = 0; x < figura.width(); ++x)
                    riga[x] = qRgb((x / 40) & 255, (y / 40) & 255, ((x + y) / 80) & 255);
            }
            QImageWriter(nome, "JPEG").write(figura);
        }
        return nome;
    }();
    return file;
}

void CaricamentoJpeg(benchmark::State& stato) {
    const QString file = FileJpeg();
    for (auto _ : stato) {
        StatoCAD.ListaImmagini.clear();
        benchmark::DoNotOptimize(CaricaImmagine(file).Indice);
    }
    StatoCAD.ListaImmagini.clear();
}

// The reference: libjpeg's decode of the same file into RGB rows, nothing else.
void DecodificaLibjpeg(benchmark::State& stato) {
    const QByteArray nome = QFile::encodeName(FileJpeg());
    for (auto _ : stato) {
        FILE* f = std::fopen(nome.constData(), "rb");
        jpeg_decompress_struct info;
        jpeg_error_mgr errori;
        info.err = jpeg_std_error(&errori);
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, f);
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&info);
        std::vector<unsigned char> pixel(static_cast<size_t>(info.output_width) * 4 *
                                         info.output_height);
        while (info.output_scanline < info.output_height) {
            JSAMPROW riga =
                pixel.data() + static_cast<size_t>(info.output_scanline) * 4 * info.output_width;
            jpeg_read_scanlines(&info, &riga, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        std::fclose(f);
        benchmark::DoNotOptimize(pixel.data());
    }
}

void StampaImmagineA4(benchmark::State& stato) {
    DisegnoVuotoBench(0);
    PosaImmagine(10000);
    // An A4 sheet at 254 dpi (one device pixel a tenth of a millimetre), the picture filling it.
    QImage foglio(2100, 2970, QImage::Format_ARGB32_Premultiplied);
    StatoCAD.ScalaVista = 10000.0 / 2100;
    StatoCAD.AltezzaVista = 2970;
    StatoCAD.OrigineVistaX = X0Bench;
    StatoCAD.OrigineVistaY = Y0Bench;
    for (auto _ : stato) {
        QPainter pittore(&foglio);
        Tela pagina(pittore, foglio.size());
        StampaImmagineRaster(0, pagina, true);
    }
    StatoCAD.ListaImmagini.clear();
}

} // namespace

BENCHMARK(DisegnoImmagine)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CaricamentoJpeg)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DecodificaLibjpeg)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(StampaImmagineA4)->Unit(benchmark::kMillisecond);
