#pragma once
// The object-snap settings ("Osnap") without their window: the modes, aperture and elevation
// flag of the engine, the snap marker's look kept in CAD.INI [OSNAP], and the three sets of
// drawing cursors of the support folder.
#include <QString>
#include <QtGlobal>

// What the dialog edits.
struct ImpostazioniOsnap {
    qint16 Modi = 0;  // the ModiOsnap bits 1 ... 512
    int Apertura = 1; // 0, 1, 2
    bool QuotaReale = true;
    bool Contrassegno = true; // ConPointer
    int ColoreContrassegno = 65280;
    int DimensioneContrassegno = 23; // 6 to 40 pixels
    bool Coordinate = true;          // CoordPointer
    bool Descrizione = false;        // DescrPointer
    bool OsnapDefault = false;       // DefaultOsnap: no modes at start-up
};

// The settings as they stand: the engine's and CAD.INI's DefaultOsnap.
ImpostazioniOsnap LeggiImpostazioniOsnap();
// OK: a settings undo operation (-10) under `id`, the engine takes the settings and CAD.INI
// [OSNAP] gets ConPointer, ColorPointer, DimPointer, CoordPointer, DescrPointer, DefaultOsnap.
void ScriviImpostazioniOsnap(int id, const ImpostazioniOsnap& impostazioni);

// The three cursor sets the support folder offers, with the suffixes of their files as the
// installed cursor files are named: "Standard" "_U", "White background" "_S", "Black
// background" "_W".
constexpr const char* NomiInsiemiCursori[] = {"Standard", "White background", "Black background"};
constexpr const char* SuffissiInsiemiCursori[] = {"_U", "_S", "_W"};
// True when the support folder holds CROCE_S.CUR, CROCE_W.CUR and CROCE_U.CUR.
bool InsiemiCursoriPresenti();
// The seven cursor files of the set with `suffisso` (CROCE, CROCE1, CROCE2, LISTA, CROCEA,
// CROCE1A, CROCE2A) take the place of the plain ones: all of them, or, when one cannot be
// copied, none. Empty when done; otherwise the message that names the file.
QString CopiaInsiemeCursori(const QString& suffisso);
