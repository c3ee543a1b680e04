#pragma once
// The main window started for the edit commands, with the drawing built by the adders: lines
// and polylines, the user's selection, the heads and vertices read back, the drawing saved and
// read by python3-ezdxf's strict reader.
#include "foundation/CADEntita.h"
#include "support/FinestraDiProva.h"

#include <QJsonArray>
#include <QString>
#include <vector>

struct Vertice {
    double X = 0, Y = 0, Bulge = 0, Z = 0;
};

class TestModificaSulDisegno : public TestComandiSulDisegno {
  protected:
    static InfoEntita& R(int riga);
    static int Ultima();

    static int Linea(double x1, double y1, double z1, double x2, double y2, double z2,
                     int layer = 0, int colore = -1, int tipoLinea = -1);
    // `chiusa`: the head's closed flag.
    static int Polilinea(const std::vector<Vertice>& vertici, int layer = 0, double chiusa = 0);

    // The entity at `testa` and its continuation records take the user's mark.
    static void Seleziona(int testa);

    static std::vector<int> Teste();
    // The vertices of the polyline at `testa`.
    static std::vector<const InfoEntita*> Vertici(int testa);
    // How many records carry `marca`.
    static int Marcati(int marca);

    static size_t Operazioni();
    QString Penultima() const;

    static void AttesaLinea(const InfoEntita& l, double x1, double y1, double z1, double x2,
                            double y2, double z2);

    // The drawing saved with nine decimals and read back by ezdxf's strict reader
    // (tests/data/pezzi_taglio.py entita).
    QJsonArray SalvatoLetto();
};
