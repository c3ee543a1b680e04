#pragma once
// What a DIMENSION of another program draws when its file gives no block for it: its lines,
// arrows and the text of the measured value, from its definition points and the settings of
// its dimension style (and of the overrides it carries), as other readers draw it. Linear,
// aligned, angular (two lines or three points), diameter, radius and ordinate dimensions.
#include "cad/files/CADDXFQuote.h"
#include "foundation/CADGeometria.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

// The settings of a dimension style that shape what a dimension draws; the defaults are those
// of a style that gives none.
struct ImpostazioniQuota {
    double Scala = 1;            // DIMSCALE (40); 0 counts as 1
    double Freccia = 0.18;       // DIMASZ (41)
    double Scostamento = 0.0625; // DIMEXO (42): extension lines start this far from the point
    double Prolungamento = 0.18; // DIMEXE (44): and reach this far past the dimension line
    double FattoreLineare = 1;   // DIMLFAC (144)
    double AltezzaTesto = 0.18;  // DIMTXT (140)
    double Distanza = 0.09;      // DIMGAP (147): between the line and the text above it
    int TestoSopra = 0;          // DIMTAD (77): the text stands above the line
    int Zeri = 0;                // DIMZIN (78): 4 drops leading zeros, 8 trailing ones
    int ZeriAngoli = 0;          // DIMAZIN (79): 1 drops leading zeros, 2 trailing ones
    int Decimali = 4;            // DIMDEC (271)
    int DecimaliAngoli = 0;      // DIMADEC (179)
    QChar Separatore = u'.';     // DIMDSEP (278)
    QString Suffisso;            // DIMPOST (3): "<>" stands for the value
};

// The style's groups (as a DIMSTYLE record keeps them, or as the overrides of a dimension)
// applied to `impostazioni`.
void ApplicaGruppiStileQuota(ImpostazioniQuota& impostazioni,
                             const std::vector<GruppoConservato>& gruppi);

struct ArcoQuota {
    PuntoXYZ Centro;
    double Raggio = 0, Inizio = 0, Fine = 0; // radians, counter-clockwise
};

struct DisegnoQuota {
    std::vector<std::array<PuntoXYZ, 2>> Linee;
    std::vector<ArcoQuota> Archi;
    std::vector<std::array<PuntoXYZ, 3>> Frecce; // filled triangles, the tip first
    QString Testo;                               // multiline text codes, "%%c" for diameters
    PuntoXYZ PuntoTesto;                         // the middle of the text
    double RotazioneTesto = 0;                   // radians
    double AltezzaTesto = 0;
};

// The drawing of a dimension from its own groups; none for a kind it does not know or
// definition points that make none.
std::optional<DisegnoQuota> DisegnaQuotaSenzaBlocco(const std::vector<GruppoConservato>& gruppi,
                                                    const ImpostazioniQuota& impostazioni);
