#pragma once
// Drawing files in the program's DXF dialect.
#include "foundation/CADEntita.h"

#include <QByteArrayView>
#include <QString>
#include <array>

// Positions of the writer options in the array passed to ScriviFileDXF; each value is
// the item index of the save-as dialog's list of the same name.
namespace OpzioneDXF {
enum : int {
    SoloEntita,
    Layer,
    Fonti,
    Tipolinea,
    Punti,
    Tratteggi,
    Area,
    Colori,
    PolilineaTipo,
    PolilineaChiusa,
    AcadVer,
    Faccia3D,
    Blocchi,
    Gestori,
    Attributi
};
}

// The full dialect of a plain save; the autosave writes the same without handles.
constexpr std::array<int, 15> OpzioniSalvataggioDXF{0, 0, 1, 0, 0, 0, 0, 0, 2, 1, 0, 0, 1, 1, 1};
constexpr std::array<int, 15> OpzioniAutosalvataggioDXF{0, 0, 1, 0, 0, 0, 0, 0,
                                                        2, 1, 0, 0, 1, 0, 0};

// The program's name in the APPID table and in the extended data (group 1001) that carries
// what standard groups cannot, such as the cross marks of a line type.
inline constexpr const char* ApplicazioneDXF = "ZOV";
// In a line type's extended data, the string (group 1000) followed by the positions of its
// cross marks (groups 1071, from 0).
inline constexpr const char* DatiCroci = "CROCI";

// The coordinate decimals of the drawing's own file and of its autosave: whatever the display
// shows, the computed geometry (crossings, offsets) is kept to far below a hundredth of a
// millimetre, also on a national grid.
inline constexpr int DecimaliDisegnoDXF = 9;

// The versions of the writer's option AcadVer, from 1 (AutoCAD 10) to the last; 0 declares no
// version of its own (the program's dialect, version 12, or 2007 for strings beyond
// Windows-1252).
inline constexpr int UltimaVersioneDXF = 15;
// The first AcadVer that has HATCH (AutoCAD 14): from it on hatches go as HATCH entities,
// which every reader knows, instead of the program's own records.
inline constexpr int PrimaVersioneConHatchDXF = 4;
// The $ACADVER code of an AcadVer value, empty for 0 or one out of range.
const char* CodiceVersioneDXF(int acadVer);

// How a file is written: the coordinate decimals and the fifteen writer options.
struct FormatoDXF {
    int Decimali = DecimaliDisegnoDXF;
    std::array<int, 15> Opzioni = OpzioniSalvataggioDXF;
    bool operator==(const FormatoDXF&) const = default;
};

// The format a save writes a file in: the one it was last written with or read in by this
// program, whenever that was. A file this program wrote says its format in a comment at its
// start; one of another program is written in its own version, everything else in the full
// dialect. A file never read nor written goes in the full dialect.
FormatoDXF FormatoFileDXF(const QString& nomeFile);

// Writes the drawing (scope 0: all of it, 1: the entities on thawed layers, 2: the selected
// ones) with the coordinate decimals and the fifteen writer options, in a form strict readers
// accept; false with the reason in `errore` when the file was not written, the file that was
// there left as it was.
// The file's format then stands for it (FormatoFileDXF).
bool ScriviFileDXF(const QString& nomeFile, int ambito, int decimali,
                   const std::array<int, 15>& opzioni, QString& errore);

// Whether the first bytes of a file are a binary DXF: the sentinel that opens one or, with
// `byteDiControllo`, any control byte text has not (text has tabs, line ends, form feeds and
// the old end-of-file mark). An open refuses a file with either before anything is asked; the
// reader itself looks for the sentinel alone, and a stray control byte in a value reads on.
bool DXFBinario(QByteArrayView inizio, bool byteDiControllo);

// The undo command code of an import: the reader logs the inserts it adds under it, so
// they join the import's one operation.
constexpr int CodiceAnnullaImportazione = -1;

// Reads an ASCII DXF file. Modes: 0 opens it as the drawing (reset first, handles kept);
// 1 imports it into the drawing, every record tagged with `idGruppo`; 2 reads a block file:
// tables into the drawing, entities into `lista`; 10 extracts entities only into `lista`,
// layers kept as names and a missing Z read as unknown elevation. In modes 0 and 1 the
// entities go to the drawing list and widen the extents. `filtro` is "*" or the kind letters
// to read (empty: no entity; "F" takes the faces of meshes too). Strings are decoded by the
// file's version and code page; entities given in an object coordinate system land in world
// coordinates. Unless extracting (mode 10), a reading of every kind ends by saying in the
// message list which kinds it did not take and how many of each. On failure false with the
// reason in `errore`; what was read before the fault stays.
//
// Extracting (mode 10) with `scartate`, an entity with a value that is no number, or a point
// without its X or Y, is left out and named there, and the reading goes on with the next
// entity: an import of points skips that one and loses no other. Any other fault still ends
// the reading.
struct EntitaScartataDXF {
    int Riga = 0;   // the line of the entity's type name
    QString Tipo;   // "POINT"
    QString Motivo; // why, naming the value and its line
};
bool LeggiFileDXF(int modo, const QString& nomeFile, ListaInfoEntita& lista, const QString& filtro,
                  QString& errore, int importa, int idGruppo,
                  QList<EntitaScartataDXF>* scartate = nullptr);

// Opens the file as the drawing: mode 0, every kind.
bool LeggiFileDXF(int modo, const QString& nomeFile, QString& errore);
