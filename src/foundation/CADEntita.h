#pragma once
// The record of one drawing entity, or of one continuation of it (polyline vertex,
// side of a hatch, area or face, attribute after a block insert). A drawing is one
// ordered list of such records: a multi-record entity is its head ('E') followed by
// its continuation records ('C') of the same kind letter.
#include "foundation/TestoFacoltativo.h"

#include <QString>
#include <memory>
#include <vector>

struct InfoEntita;

// An owning list of records with stable rows: records are addressed by their row.
template <class T> using ListaRecord = std::vector<std::unique_ptr<T>>;
using ListaInfoEntita = ListaRecord<InfoEntita>;

struct InfoEntita {
    char Ruolo = 0;            // 'E' head, 'C' continuation
    char Tipo = 0;             // kind letter: P L A C T O H R I F E K
    qint16 Nascosto = 0;       // non-zero on a frozen layer: not drawn, picked or snapped
    qint16 MarcaSelezione = 0; // 0 free, > 0 selected, < 0 temporary (not counted)
    // The line weight of a drawing file (group 370), hundredths of a millimetre: -1 by layer,
    // -2 by block, -3 the default; kept and written back, not drawn.
    qint16 Spessore = -1;
    qint64 Layer = 0;     // row in the layer list
    qint64 TipoLinea = 0; // line type code; text style; hatch pattern
    qint64 Colore = 0;    // RGB >= 0, -1 by layer, -2 by block
    qint64 Handle = 0;
    double X1 = 0, Y1 = 0, Z1 = 0;
    double X2 = 0, Y2 = 0, Z2 = 0;
    double Angolo1 = 0;
    double Angolo2 = 0;         // second angle; fill colour of area and face heads
    QString Testo;              // text; block name of inserts and definitions
    TestoFacoltativo Etichetta; // attribute tag
    TestoFacoltativo Richiesta; // attribute prompt
    qint32 Sottotipo = 0;
    qint32 Flag = 0;
    TestoFacoltativo NomeLayer;   // layer name held while a block file is read
    TestoFacoltativo Descrizione; // block description (block list only)
    double Misura = 0;            // radius, height, bulge, closed flag, hatch scale, axis ratio
    double Fattore = 0;           // width factor, smoothed flag, border line type
    char Stato = ' ';             // status class: '*' survey drawings, 'S', 'X' ...
    // A text's alignment as its file gave it: for a text or an attribute the alignment along
    // its base line (72) times 4 plus the one across it (73, 74 of attributes); for a
    // multiline text its attachment point (71). 0: the left end of the base line.
    quint8 Allineamento = 0;
    qint32 Sequenza = 0;   // hatch sides: 1-based position in the list when created
    qint32 Operazione = 0; // id of the undo operation that created the record
    qint32 Gruppo = 0;
    std::unique_ptr<ListaInfoEntita> BordiInterni; // area heads only: the islands

    InfoEntita() = default;
    // Copies every field; an area's inner borders are copied record by record.
    InfoEntita(const InfoEntita& altra);
    InfoEntita& operator=(const InfoEntita& altra);
    InfoEntita(InfoEntita&&) = default;
    InfoEntita& operator=(InfoEntita&&) = default;
};

// Extents routine of one record kind: widens the drawing extents with the record at `riga`
// (contatore 1 starts them afresh).
using EstensioneRecord = void (*)(int riga, int contatore, const ListaInfoEntita& lista);

// Appends a head to the drawing list and returns its row; unless its mark is negative it is
// counted and widens the extents; with an operation id it is logged for undo.
int AccodaEntita(std::unique_ptr<InfoEntita> record, EstensioneRecord estensione, int codiceComando,
                 int idOperazione);
