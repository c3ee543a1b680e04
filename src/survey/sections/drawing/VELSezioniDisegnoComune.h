#pragma once
// What the 2D and the 3D drawings of a section share: the section's records read once, the
// layers added the first time something goes on them, and lines and texts with the survey
// drawings' owner code 42, colour and line type by layer, the current text style, no undo.
#include "survey/sections/drawing/VELSezioniDisegna2D.h"

#include "foundation/Costanti.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class Tabella;

namespace DisegnoSezione {

constexpr double Tolleranza = 1e-7;
// Layer colours, engine RGB (red in the low byte).
constexpr int Giallo = 0x00FFFF, Rosso = 0x0000FF, Verde = 0x00FF00, Ciano = 0xFFFF00,
              Magenta = 0xFF00FF;
// The title column: its width is this times the longest title; titles start this far in.
constexpr double FattoreTitoli = 1.1, RientroTitoli = 0.97;

// A known elevation: farther than the tolerance from 999999.999.
bool Nota(double z);
// The value in fixed notation (decimals clamped to 0..15).
QString Fisso(double valore, int decimali);
// The number that follows the letters of a row key from `inizio` on (-1 when none).
int NumeroChiave(const QString& chiave, int inizio);

// What a band row writes, by the start of its key, and the model number that follows it (-1
// for NUMP and NOMEP, written with the first model).
enum class ValoreFinca { Nessuno, Numero, Nome, Quota, Parziale, Progressiva, Pendenza };
struct ChiaveFinca {
    ValoreFinca Valore = ValoreFinca::Nessuno;
    int Numero = -1;
};
ChiaveFinca LeggiChiaveFinca(const QString& chiave);
// The layer of a value: "Numeri", "Nomi", and "Quota", "DParz", "DProg", "Pend" or, one per
// model, "Q_", "DPZ_", "DPG_", "PND_" + the model's name.
QString NomeLayerValore(ValoreFinca valore, bool perModello, const QString& modello);

// One live record of the section: `Z` in the order of the models asked for (unknown where a
// column is missing).
struct RecordSezione {
    qint64 Punto = 0;
    QString Nome;
    double Est = 0, Nord = 0, Dprog = 0;
    std::vector<double> Z;
};
std::vector<RecordSezione> LeggiRecord(const Tabella& t, const QStringList& modelli);

// The layers of one drawing, added (AggiungiLayer: an existing one keeps its colour) the
// first time something goes on them; the call gives the row.
class LayerDisegno {
  public:
    int operator()(const QString& nome, int colore);

  private:
    QHash<QString, int> Righe;
};

void Linea(int layer, double x1, double y1, double z1, double x2, double y2, double z2);
// A text of height h at P1 (its second point straight above it), rotated in plan.
void Testo(const QString& testo, int layer, double x, double y, double z, double h,
           double rotazione);
double Lunghezza(const QString& testo, double h);

// Every band in its order (position -R to R, list order within one position) with its
// bottom and top, `mm` drawing units per millimetre: those under the reference line hang from
// `sotto`, the others from `sopra`. The bottom of the lowest band under the reference line
// (`sotto` when none).
template <class F>
double PerFincatura(const std::vector<ITesti>& righe, double mm, double sotto, double sopra,
                    F&& fare) {
    const int r0 = int(righe.size());
    for (int p = -r0; p <= r0; ++p)
        for (const ITesti& riga : righe) {
            if (riga.Pos != p || !riga.Fincatura())
                continue;
            double& cursore = p < 0 ? sopra : sotto;
            const double t = cursore, b = t - riga.HFinc * mm;
            cursore = b;
            fare(riga, b, t);
        }
    return sotto;
}

} // namespace DisegnoSezione
