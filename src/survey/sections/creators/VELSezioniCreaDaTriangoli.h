#pragma once
// Sections from section lines on the TIN: the lines and polylines of layer SEZIONI0 of a DXF
// file, or those selected in the drawing, cut across the job's triangles by the cutter, one new
// section per line ("A1", DISTANZA 0). The dialog "Crea sezioni dall'archivio dei triangoli"
// gathers the choices; its "Definisci" leaves it waiting behind the return button (code 1).
#include "platform/ImpostazioniIni.h"

#include <QString>

struct ScelteSezioniDaTriangoli {
    bool DaDisegno = false; // the selected lines of the drawing, else the DXF file
    QString NomeDxf;
    bool Aggiungi = false; // "Aggiungi alle sezioni esistenti", else they are replaced
    double MaxDistPunti = 0.01;
};

// Result codes of the section creators.
constexpr int CreazioneEseguita = 0;
constexpr int CreazioneAnnullata = 1;
constexpr int CreazioneInAttesa = 2;

// What the dialog of a section creator keeps for the next time, in the creator's section:
// where the lines come from (0 a DXF file, 1 the drawing) and whether the new sections are
// added to the job's (1) or replace them (0). The distance between points of the creators that
// sample is [DISTANZE] MaxDistPunti, shared with the imports.
struct OrigineSezioni {
    int Origine = 0;
    int Aggiungi = 0;
};
// [SEZIONI_TRIANGOLI] TipoLinee, AggiungiSez.
extern const GruppoImpostazioni<OrigineSezioni> ImpostazioniSezioniDaTriangoli;

// The stored choices.
ScelteSezioniDaTriangoli LeggiScelteSezioniDaTriangoli();

// The whole command: the dialog, then the creation. 0 done, 1 cancelled, 2 waiting in the
// drawing, 3 DXF not readable, 4 no section lines, 5 triangle table (or register) not openable, 6
// no triangles.
int CreaSezioniDaTriangoli();
// The return button's code that enters CreaSezioniDaTriangoli again; its entry is registered at
// start-up.
constexpr int RitornoSezioniDaTriangoli = 1;
void RegistraRitornoSezioniDaTriangoli();
// The creation with the choices given.
int EseguiSezioniDaTriangoli(const ScelteSezioniDaTriangoli& scelte);

// What the creators that cut section lines across the TIN (this one and the grid) show of a
// cut (CreaSezioniDaTriangoliConLinee): kept sections drawn in plan with its dialog;
// temporary ones drawn silently for QUOTA1 without names, then removed with every other
// temporary row and its file; an interrupted cut told on the message line. 5 when the
// register did not open, else 0.
enum class EsitoTaglio;
int ConcludiTaglioSezioni(EsitoTaglio esito, const QString& nomeLavoro, bool mantieni);
