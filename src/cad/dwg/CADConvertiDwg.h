#pragma once
// DWG drawings through an external converter: an import turns a DWG into a DXF that the open
// then reads, an export turns the drawing's saved DXF into a DWG. The converter is a program
// named in CAD.INI [DWG] Convertitore; it reads one exchange file of the temporary folder
// (Tmp.dwg or Tmp.dxf) and writes the other. Only the output of a converter that exited
// with code 0, written during this run, counts.
#include <QString>
#include <QStringList>

// The choices of the conversion dialog, stored in CAD.INI [DWG].
struct OpzioniConvertiDwg {
    int TipoDxf = 1; // 0 "binario", 1 "ASCII"
    bool AzzQuote = false;
    bool AzzQuoteNeg = false;
    bool Header = false;
    int Precisione = 3;
    bool ConvPol = false;
    int VerAcad = 0; // index in VersioniAcadDwg
    int Attesa = 5;  // seconds the converter is given
};

enum class ModoConvertiDwg { Importa = 1, Esporta = 2 };

// The AutoCAD versions the converter writes or reads, as the dialog lists them.
extern const QStringList VersioniAcadDwg;

// The stored choices; a value that is no number takes its default.
OpzioniConvertiDwg LeggiOpzioniConvertiDwg();
// An import stores all eight choices, an export only ConvPol, VerAcad and Attesa.
bool ScriviOpzioniConvertiDwg(ModoConvertiDwg modo, const OpzioniConvertiDwg& opzioni);

// The converter's arguments for a run between the two exchange files.
QStringList ParametriConvertiDwg(ModoConvertiDwg modo, const OpzioniConvertiDwg& opzioni,
                                 const QString& fileDwg, const QString& fileDxf);

// Converts `fileDwg` into the DXF beside it (`fileDxf`, set at once); a DXF already there is
// replaced only when the user agrees. When that folder cannot be written the DXF goes to the
// drawings folder. True when the conversion wrote the DXF; false when cancelled (silently) or
// failed (told to the user).
bool ImportaDisegnoDWG(const QString& fileDwg, QString& fileDxf);

// Converts the drawing's saved file into `destinazione` (extension ".dwg"): a drawing without
// a name or with unsaved changes is saved first, and a refused save stops the export. A
// destination already there is replaced only by a fresh conversion. True when written.
bool EsportaDisegnoDWG(const QString& destinazione);
