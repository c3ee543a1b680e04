#pragma once
// The computing side of the triangle editor and what the boundary and break-line editor
// shares with it: the model column shown by its display name, the job point behind a pick
// in the drawing, a triangle stored from three picks, the lighter fill of each new
// triangle, and the removal of the rows behind the faces selected in the drawing.
//
// Picks are world coordinates after object snap; a job point is the first live row of the
// points table whose EST and NORD equal them exactly (taken to 15 significant digits, as
// the job store's searches write numbers), accepted only with a known elevation in the
// chosen model.
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

#include <array>
#include <compare>
#include <vector>

class Tabella;

// The job's model columns with their display names, in field order.
struct ModelliLavoro {
    QStringList Colonne; // upper case, trimmed
    QStringList Nomi;    // as shown

    // Read from the open points table (or the job's table when null).
    static ModelliLavoro Leggi(const Tabella* punti, const QString& lavoro);
    // The display name of a stored column (case and blanks ignored); empty when unknown.
    QString NomeDi(const QString& colonna) const;
    // The column of a display name (case and blanks ignored); empty when unknown.
    QString ColonnaDi(const QString& nome) const;
    // Position of the column among the models, -1 when unknown.
    int Posizione(const QString& colonna) const;
};

struct PuntoScelto {
    double X = 0, Y = 0, Z = 0;
};

// The row of the job point at the pick with a known elevation in `colonna`, its name in
// `nome`; -1 when there is none (or the first point there has no elevation in the model).
int CercaPuntoScelto(const Tabella& punti, const QString& colonna, const PuntoScelto& p,
                     QString& nome);
// "Attenzione: impossibile trovare il primo punto" (ordinale 0, 1, 2: primo, secondo,
// terzo) with the pick's coordinates and the model's display name.
QString TestoPuntoNonTrovato(int ordinale, const PuntoScelto& p, const QString& modello);

// What storing a picked element ended in; the message for the user in `messaggio`.
enum class EsitoScelta { Memorizzato, ArchivioPunti, PuntoNonTrovato, ErroreSalvataggio };

// Appends to the open triangle table the triangle on the three picked job points of model
// `colonna` (display name `modello` for the messages), each vertex with its name and the
// picked coordinates. The job's points table is opened for the lookup: when it cannot be,
// or a point is not found, nothing is written.
EsitoScelta AggiungiTriangoloScelto(Tabella& triangoli, const QString& lavoro,
                                    const QString& colonna, const QString& modello,
                                    const std::array<PuntoScelto, 3>& punti, QString& messaggio);

// The fill of the next new triangle: each channel 15 lighter (one above 240 becomes 255);
// white gives back the colour chosen by the user. Colours red + green*256 + blue*65536.
int SchiarisciColore(int colore, int scelto);

// A face of the drawing: its three vertices' X, Y, Z.
using FacciaTriangolo = std::array<double, 9>;

// Deletes, for each face in order, the first live row of the triangle table that holds its
// three vertices in one of the six vertex orders (tried in the order ABC, ACB, BAC, CAB,
// BCA, CBA), coordinates compared exactly after 15 significant digits; the table is packed
// once at the end. Whether each face was found. False in `scritta` when the table could
// not be written (its reason in the table's Errore()).
std::vector<bool> EliminaTriangoliFacce(Tabella& triangoli,
                                        const std::vector<FacciaTriangolo>& facce, bool& scritta);
// "Attenzione: Triangolo non trovato" with the face's coordinates.
QString TestoTriangoloNonTrovato(const FacciaTriangolo& f);

// The provisional faces of the graphic editor for these rows of the triangle table (white
// sides, not filled), added to the drawing without drawing them: the caller regenerates once.
void AggiungiTriangoliProvvisori(const Tabella& triangoli, const std::vector<int>& righe,
                                 int coloreRiempimento);

// The live rows of a table by the values of two numeric fields (a vertex's east and north),
// for the exact look-ups of the editors: two numbers read per row instead of every coordinate
// of every row. Keyed on both, since a regular grid repeats each east value along a whole
// column and one field alone would leave long runs to walk.
class IndiceRighe {
  public:
    IndiceRighe(const Tabella& tabella, const char* campoX, const char* campoY);
    // The first live row (in table order) whose fields equal the values, the first two fields
    // being the indexed ones, and that `ammessa` accepts (every row when empty); -1 when none.
    // Values are compared exactly as given (take them through ValoreCercato).
    int Trova(const Tabella& tabella, const std::vector<int>& campi,
              const std::vector<double>& valori,
              const std::function<bool(int riga)>& ammessa = {}) const;

  private:
    struct Voce {
        quint64 X, Y; // the values' bits
        int Riga;
        auto operator<=>(const Voce&) const = default;
    };
    // Sorted: the rows of a pair of values are a run, in table order.
    std::vector<Voce> Righe;
};

// The editors' status line: the job (named in full up to 9 characters, bare from 20 on) and
// the current record number (`record` from 0, -1 none) out of `righe`.
QString TestoStatoEditorDTM(const QString& lavoro, int record, int righe);

// The number as an exact search of the job store takes it (15 significant digits).
double ValoreCercato(double valore);
