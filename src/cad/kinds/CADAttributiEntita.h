#pragma once
// The attributes every entity adder takes beside the entity's own geometry: where the new
// record lies (layer, line type, colour), how it stands (hidden, selection mark, status
// class, group) and how it is logged for undo (command code, operation id). Callers name
// the fields they set ({.Layer = 2, .Stato = '*'}); the rest keep the values most callers
// give. An adder reads only the fields its header lists: a side or a vertex takes its layer
// and line type from its head, whatever the attributes say.
#include <QtGlobal>

#include <memory>

struct AttributiEntita {
    int Layer = 0;         // row in the layer list
    int TipoLinea = -1;    // line type code; -1 by layer
    int Colore = -1;       // RGB >= 0, -1 by layer, -2 by block
    qint16 Nascosto = 0;   // non-zero on a frozen layer
    qint16 Marca = 0;      // selection mark: 0 free, > 0 selected, < 0 temporary (not counted)
    char Stato = ' ';      // status class of the record
    int Gruppo = 0;        // group the record belongs to
    int CodiceComando = 0; // command code the undo log files it under
    int IdOperazione = 0;  // undo operation id; 0 not logged
};

struct InfoEntita;

// The attributes a command gives what it makes of the record `e` (a copy, a piece cut or
// offset from it): its layer, line type and colour, in `gruppo` (a copy keeps the record's
// group, a piece belongs to none), logged under the command's `codice` and `id`.
AttributiEntita AttributiDi(const InfoEntita& e, int codice, int id, int gruppo = 0);

// Puts the attributes on a new record: layer, colour, hidden, selection mark, status, group
// and operation id. The line type and the logging are the adder's.
void ApplicaAttributi(InfoEntita& record, const AttributiEntita& attributi);
// A new record (a head 'E' or a part 'C' of kind `tipo`) with a handle of its own and the
// attributes.
std::unique_ptr<InfoEntita> NuovoRecordConAttributi(char ruolo, char tipo,
                                                    const AttributiEntita& attributi);
