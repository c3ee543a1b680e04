#pragma once
// PROPRIETA' (command 124): the properties ticked in its dialog given to every selected
// entity at once, each only to the kinds it concerns, undone as one operation.
#include <QString>

constexpr int ComandoProprieta = 124;
// The hatch pattern choices besides a pattern's position.
constexpr int TratteggioNessuno = -1;
constexpr int TratteggioPieno = -2;

// What the dialog sets: each property applies only when ticked.
struct ProprietaMultiple {
    bool Colore = false;
    int ValoreColore = -1;
    bool Layer = false;
    int ValoreLayer = 0;
    bool TipoLinea = false;
    int PosizioneTipoLinea = 0; // position in the line-type combo (ConvertiTipoLineaInPosizione)
    bool Stile = false;
    int ValoreStile = 0;
    bool Altezza = false;
    QString TestoAltezza = QStringLiteral("1");
    bool Tratteggio = false;
    int ValoreTratteggio = 0; // pattern position, TratteggioNessuno or TratteggioPieno
    bool ColoreTratteggio = false;
    int ValoreColoreTratteggio = -1;
    bool Congela = false;
    int ValoreCongela = 0;
    bool Blocco = false;
    QString NomeBlocco;
};

// The message of the first ticked value that cannot be applied (a text height that is no
// number above 0, a line type outside the table); empty when all can.
QString ControllaProprieta(const ProprietaMultiple& proprieta);

// Applies the ticked properties to the selected entities under undo operation `id` (code
// 124). An insert that carries attributes keeps its block, with a message box per insert.
// Returns the number of records changed.
int ApplicaProprieta(const ProprietaMultiple& proprieta, int id);

// With entities selected the dialog at once, otherwise the selection phase first, whose end
// comes back here.
void AvviaComandoProprieta();

// How the selection phase of 124 ends: the dialog.
void RegistraFineSelezioneProprieta();
