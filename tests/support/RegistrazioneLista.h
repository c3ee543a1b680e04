#pragma once
// The display list as text, and the two sides of the row count from which it is recorded by
// several threads, so that every drawing case of a test runs on both.
#include "foundation/CADEntita.h"

#include <QImage>
#include <QStringList>
#include <string>

#include <gtest/gtest.h>

// A primitive of the display list as text, every field, numbers to the last bit, the boundary
// of a filled region included.
QString DescriviPrimitiva(const RFRigen& e);
QStringList DescriviListaRigenera();

// The first difference of two display lists, for the message of a failed comparison.
std::string PrimaDifferenza(const QStringList& attesa, const QStringList& trovata);

// The display list as recorded and the picture replayed from it.
struct Registrazione {
    QStringList Lista;
    QImage Immagine;
};

// Which side of the row count from which the display list is recorded by several threads a
// test's drawing stands on. Below: one thread records it. Above: blocks of two rows, so that
// a drawing of four rows is recorded as one of ten thousand is by the program.
enum class LatoSoglia { Sotto, Sopra };
inline constexpr LatoSoglia LatiSoglia[] = {LatoSoglia::Sotto, LatoSoglia::Sopra};
std::string NomeLatoSoglia(const ::testing::TestParamInfo<LatoSoglia>& lato);

// While it lives, the display list is recorded on one side of the row count; the program's
// own count is put back at its end.
class SogliaRegistrazione {
  public:
    explicit SogliaRegistrazione(LatoSoglia lato);
    ~SogliaRegistrazione();
    SogliaRegistrazione(const SogliaRegistrazione&) = delete;
    SogliaRegistrazione& operator=(const SogliaRegistrazione&) = delete;

    const LatoSoglia Lato;

  private:
    const int RighePrecedenti;
};

// The display list recorded with blocks of `righePerBlocco` rows (0: one thread; the program's
// own count unless given) on the drawing image as it is, cleared first, and the picture it
// leaves.
constexpr int BlocchiDelProgramma = -1;
Registrazione RegistraABlocchi(int righePerBlocco = BlocchiDelProgramma);

// Records the display list of the drawing as it stands, with the view as it is (the drawing
// image given, else 160 x 120 pixels on the drawing's extents), on `lato`: above the row
// count the list must be the one a single thread records, primitive for primitive, and its
// replay the same picture. Returns the recording; the display mode and view are put back.
Registrazione RegistraDalLato(LatoSoglia lato);
