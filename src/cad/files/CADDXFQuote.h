#pragma once
// The groups of a dimension or a leader of another program, kept on the insert that draws it
// (InserimentoQuotaDXF and InserimentoDirettriceDXF, CADBlocchi.h) so that a save writes the
// entity back: one code and one value a line, as the file gave them.
#include "cad/kinds/CADBlocchi.h"

#include <QString>
#include <vector>

struct GruppoConservato {
    int Codice = 0;
    QString Valore;
};

QString ComponiGruppiConservati(const std::vector<GruppoConservato>& gruppi);
std::vector<GruppoConservato> ScomponiGruppiConservati(const QString& testo);

// Whether a group of a dimension, a leader or a dimension style is kept: its geometry, style
// name, texts and settings. Not kept: what the insert holds itself (layer, colour, line type,
// handle, block name; in a style, the names of its arrow blocks, kept apart below), what names
// other records by their handles, subclass markers and extended data.
bool GruppoDaConservare(int codice);
// The groups of a dimension style that name its arrow blocks (DIMBLK, DIMBLK1, DIMBLK2):
// in a style the handle is group 105, so these are names in every version.
bool NomeFrecciaStile(int codice);

// The groups as the insert now places the entity: its points moved, turned and scaled from
// where the file had them (the insert then stood at the origin, unturned, at scale 1), its
// directions turned, its lengths scaled. A leader's 40 and 41 are the size of its text, a
// dimension's 41 the spacing of its lines.
void PiazzaGruppiConservati(std::vector<GruppoConservato>& gruppi,
                            const PiazzamentoBlocco& piazzamento, bool direttrice);
