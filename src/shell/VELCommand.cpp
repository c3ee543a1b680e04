#include "shell/VELCommand.h"

#include "cad/edit/CADCancella.h"
#include "foundation/CADGlobali.h"
#include "shell/VociComando.h"
#include "survey/jobs/VELCancellaRilievo.h"

namespace {

// Registration order is the order of the survey image lists (8 to 14) and of the toolbars
// built from them: keep it. Group 14 repeats the most used features with its own icons.
// The survey erases start the CAD erase with their own code, which reaches the erase hook.
const VoceComando ComandiRilievo[] = {
    {2000, "Imposta lavoro", 8, 0},
    {2001, "Edita - input manuale", 8, 1},
    {2002, "Input da norBa Catasto", 8, 2},
    {2003, "Input da file Ascii", 8, 3},
    {2004, "Input da file Dxf", 8, 4},
    {2005, "Input a griglia", 8, 5},
    {2006, "Disegna planimetria", 8, 6},
    {2007, "Input a griglia", 8, 5},
    {2010, "Cancella Topografico punto", 8, 0, [] { AvviaComandoCancella(2010); }},
    {2011, "Cancella Topografico Punto_ContDisc_Triangolo", 8, 0,
     [] { AvviaComandoCancella(2011); }},
    {2012, "Cancella topografico Triangolo", 8, 0, [] { AvviaComandoCancella(2012); }},
    {2013, "Cancella topografico ContDisc Raccorda", 8, 0, [] { AvviaComandoCancella(2013); }},
    {2014, "Inverti triangoli", 8, 0, [] { AvviaComandoCancella(2014); }},
    {2100, "Edit grafico Contorni-Discontinuità", 9, 0},
    {2101, "Disegna Contorni-Discontinuità-Punti", 9, 1},
    {2102, "Elabora triangoli", 9, 2},
    {2103, "Disegna modello a facce", 9, 3},
    {2104, "Disegna modello digitale", 9, 4},
    {2200, "Ricerca quota di compenso", 10, 0},
    {2201, "Ricerca inclinazione media", 10, 1},
    {2202, "Crea piano di progetto orizzontale", 10, 2},
    {2203, "Crea piano di progetto inclinato passante per il baricentro", 10, 3},
    {2204, "Crea piano di progetto inclinato passante per un punto", 10, 4},
    {2205, "Crea piano di progetto passante per tre punti", 10, 5},
    {2206, "Calcola volumi tra piani", 10, 6},
    {2300, "Disegna curve di livello", 11, 0},
    {2301, "Arrotonda tutte le curve di livello", 11, 1},
    {2302, "Annulla arrotondamento", 11, 2},
    {2303, "Eleva curve di livello", 11, 3},
    {2304, "Assegna quote", 11, 4},
    {2305, "Disegna scarpate", 11, 5},
    {2306, "Seleziona scarpate", 11, 6},
    {2400, "Crea sezioni dall'archivio dei punti", 12, 0},
    {2401, "Crea sezioni da polilinee 3D", 12, 1},
    {2402, "Crea sezioni da linee polilinee su entità", 12, 2},
    {2403, "Crea sezioni dall'archivio dei triangoli", 12, 3},
    {2404, "Edita singola sezione", 12, 4},
    {2405, "Disegna sezione 2D", 12, 5},
    {2406, "Disegna sezione contabile", 12, 6},
    {2500, "Edita gruppo di sezioni", 13, 0},
    {2501, "Calcola aree", 13, 1},
    {2502, "Calcola volumi", 13, 2},
    {2503, "Disegna sezioni 2D", 13, 3},
    {2504, "Disegna planimetria sezioni", 13, 4},
    {2600, "Imposta lavoro", 14, 0},
    {2601, "Input a griglia", 14, 1},
    {2602, "Input da nbGps", 14, 2},
    {2603, "Edita - input manuale", 14, 3},
    {2604, "Disegna planimetria", 14, 4},
    {2605, "Edit grafico Contorni-Discontinuità", 14, 5},
    {2606, "Elabora triangoli", 14, 6},
    {2607, "Disegna modello a facce", 14, 7},
    {2608, "Ricerca quota di compenso e inclinazione media", 14, 8},
    {2609, "Crea piano di progetto inclinato passante per il baricentro", 14, 9},
    {2610, "Calcola volumi tra piani", 14, 10},
    {2611, "Planimetria sterri e riporti per classi", 14, 11},
    {2612, "Planimetria quotata di sterri e riporti", 14, 12},
    {2613, "Planimetria sterri e riporti per spessori", 14, 13},
    {2614, "Momento di trasporto", 14, 14},
};

} // namespace

void RegistraComandiRilievo() {
    StatoCAD.GancioCancella = CancellaElementiRilievo;
    for (const VoceComando& voce : ComandiRilievo)
        AggiungiComando(voce);
}
