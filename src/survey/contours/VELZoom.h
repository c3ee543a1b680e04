#pragma once
// "ZOOM PUNTO", "ZOOM CONT/DISC" and "ZOOM TRIANGOLO": the current job's points, boundary and
// break lines or triangles listed with their coordinates, and the window of the drawing that
// shows one of them with a margin (the zoom aperture, in metres) around it.
//
// The list keeps what the grid shows in a compact form (the raw bytes of the text fields and
// the coordinates as numbers), so that a job of a million points costs little more than one
// read of its table; the cells are made as the grid asks for them.
#include "platform/ImpostazioniIni.h"
#include "survey/jobs/VELFunzioni.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

constexpr int ZoomPunto = 1;
constexpr int ZoomContDisc = 2;
constexpr int ZoomTriangolo = 3;

// The zoom aperture as typed, read when the list opens and written when it closes.
inline constexpr Impostazione<QString> AperZoom{FileImpostazioniRilievo, "Varie", "AperZoom", "5"};

class ElencoZoom {
  public:
    int Tipo = 0;
    QString Titolo;  // the grid's title, with the job's name
    QString Colonne; // the grid's column layout "1,Punto,30,S§2,…"

    int Righe() const { return NumeroRighe; }
    // Data columns, from 1 (column 0 numbers the rows).
    int ColonneDati() const;
    // The first column of coordinates: 3, 5 or 6.
    int PrimaColonnaCoordinate() const;
    // The text of a cell (colonna from 1): the fields' texts, the model's display name, the
    // row's number (triangles) and the coordinates with three decimals.
    QString Cella(int riga, int colonna) const;
    // Whether a column (from 1) holds numbers, the row's number or coordinates: shown
    // right-aligned, their decimal points in one line.
    bool Numerica(int colonna) const;

  private:
    friend int CaricaElencoZoom(int tipo, const QString& lavoro, ElencoZoom& elenco);
    struct CampoTesto {
        int Campo = 0;     // position in the table
        int Inizio = 0;    // offset in a row's bytes
        int Larghezza = 0; // bytes
    };
    int NumeroRighe = 0;
    std::vector<CampoTesto> CampiTesto;
    int LarghezzaTesti = 0;
    QByteArray Testi;               // LarghezzaTesti bytes per row
    std::vector<double> Coordinate; // 2, 4 or 6 per row
    std::vector<int> Modelli;       // index into NomiModelli per row (lines and triangles)
    QStringList NomiModelli;
};

// What CaricaElencoZoom found.
constexpr int ElencoZoomCaricato = 0;
constexpr int ElencoZoomSenzaTabella = 1;    // told by the opening of the table
constexpr int ElencoZoomSenzaCoordinate = 2; // "Attenzione! Non sono state rilevate …" told

// Reads the job's table of the kind (points .vew, lines .vec, triangles .vet) into the list,
// every record in table order, with the wait window; the table is closed again. The title and
// the column layout are set whatever the outcome; the rows only when at least one record has
// coordinates other than 0.
int CaricaElencoZoom(int tipo, const QString& lavoro, ElencoZoom& elenco);

struct FinestraZoom {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};
// The window around the row's item, read back from its cells, widened by the aperture on
// every side.
FinestraZoom FinestraZoomRiga(const ElencoZoom& elenco, int riga, double apertura);
