// A drawing's first read in a process of its own, as a user opens a file once after the
// program starts: the start-up the reader needs (the application, the CAD services, the
// drawing's lists on the given program folder), then the read as the drawing.
//   build/bench/zovleggidxf <program folder> <file.dxf> [impronta]
// Standard output: the entities read and the read's own time in milliseconds, then, when
// asked, the digest of the drawing (which takes longer than the read). The drawing is left
// to the system as the process ends: freeing it belongs to closing it, not to reading it.
// The benchmark of the first read (BenchLetturaDXF.cpp) times the whole process beside
// ogrinfo's; /usr/bin/time -v gives its peak memory.
#include "ImprontaDisegno.h"
#include "cad/CADServizi.h"
#include "cad/files/CADDXF.h"
#include "foundation/CADGlobali.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const bool impronta = argc == 4 && std::strcmp(argv[3], "impronta") == 0;
    if (argc != 3 && !impronta) {
        std::fprintf(stderr, "uso: zovleggidxf <cartella programma> <file.dxf> [impronta]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication applicazione(argc, argv);
    // The program's folder ends with its separator everywhere else: paths are joined to it.
    StatoCAD.CartellaProgramma = QString::fromLocal8Bit(argv[1]);
    if (!StatoCAD.CartellaProgramma.endsWith('/'))
        StatoCAD.CartellaProgramma += '/';
    RegistraServiziCAD();
    CreaListeDisegno();
    QElapsedTimer orologio;
    orologio.start();
    QString errore;
    if (!LeggiFileDXF(0, QString::fromLocal8Bit(argv[2]), errore)) {
        std::fprintf(stderr, "%s\n", qPrintable(errore));
        return 1;
    }
    std::printf("%d %lld", StatoCAD.ContatoreEntita, orologio.elapsed());
    if (impronta)
        std::printf(" %s", ImprontaDisegno().constData());
    std::printf("\n");
    std::fflush(stdout);
    std::_Exit(0);
}
