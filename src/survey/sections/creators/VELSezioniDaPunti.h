#pragma once
// Sections from the job's points: the section-profile of the points archive (one new section
// through every point of the points table, in table order, registered with ORIGINE "AP") and
// the steps of the input by picking, where the section editor (TFinEditaInputSezioni, Tag -1)
// holds a new section open while operation 820 takes job points clicked in the drawing, each
// appended as the next row, and a white trace (owner code 88) shows the section in plan.
#include <QString>

class Tabella;

// The drawing operation that takes the section's points.
constexpr int ComandoInputSezioneDaPunti = 820;

// Asks "Verrà creata la sezione <name>\ndal punto <first NUM> al punto <last NUM>" and, on
// Yes, makes the profile. An empty (or unreadable) points table is told and makes nothing.
void AvviaSezioneProfiloDaArchivioPunti();

// The profile itself: its name, empty when nothing was made (the user told why).
QString CreaSezioneProfiloDaArchivioPunti();

// The world position of the previous pick: where the next trace segment starts when the
// point named by the previous row is no longer in the points table.
struct UltimaPresaSezione {
    double Est = 0, Nord = 0;
    bool Presente = false;
};

enum class EsitoPresaSezione {
    Aggiunta, // the point is the section's new last row, its trace segment drawn
    Ignorata, // no job point there, or the points table does not open: the user was told
    Fallita,  // the row could not be written: the user was told, picking must end
};

// One pick of operation 820 at world (est, nord), already snapped: the job point whose EST
// and NORD are exactly these values (compared as numbers) is appended to the open section
// `sezione` of job `nomeLavoro` with PUNTOBC its NUM, EST and NORD as picked and each model
// column the point's value of the same name (unknown where the points table has none), and
// saved. From the second row on a white segment (owner code 88) joins the point of the
// previous row's PUNTOBC, or the previous pick when that point is gone, to the new one.
// "Attenzione: impossibile trovare il punto\n(e,n)" (the drawing's coordinate decimals) when
// no point is there; "Attenzione: impossibile accedere all'archivio dei punti" when the points
// table does not open. `ultima` becomes this pick whatever the outcome.
EsitoPresaSezione AggiungiPuntoSezione(Tabella& sezione, const QString& nomeLavoro, double est,
                                       double nord, UltimaPresaSezione& ultima);

// The trace again: the section checked in input mode 1 (coordinates and elevations read
// again from the points table by name, sorted, measured, rows of one distance merged) and
// saved, every owner-code-88 entity removed, one white owner-88 line between each two
// consecutive rows that name a point, the drawing regenerated. The check's result.
int AggiornaTracciaSezione(Tabella& sezione, const QString& nomeLavoro);
