#pragma once
// Blocks: named groups of entities defined once in the block list and placed by insert
// records ('K') of the drawing list. A definition is a head record ('E','K') holding the
// name, layer, base point and description, followed by its entity records up to the next
// head. An insert names a definition and carries an insertion point (X1..Z1), three scale
// factors (X2..Z2) and a rotation (Angolo1); subtype 1 means attribute texts ('C','T')
// follow it. The definition's base point lands on the insertion point, as other programs
// place a block: a symbol drawn about its own centre at national-grid coordinates stands where
// it is inserted.
#include "cad/kinds/CADAttributiEntita.h"
#include "foundation/CADEntita.h"

#include <functional>

class Tela;

// What an insert record stands for beyond a block placed by name (its Flag): a dimension or a
// leader read from a drawing file, drawn by the definition that holds its lines, arrows and
// text. The record keeps the entity's own groups in Descrizione, as the file gave them, so
// that a save writes the entity back; the insert draws, prints, is picked and edited as any
// other.
constexpr qint32 InserimentoQuotaDXF = 1;
constexpr qint32 InserimentoDirettriceDXF = 2;
// A definition head with this Flag was made from a leader's own data when it was read: a file
// that can hold the leader itself does without it.
constexpr qint32 DefinizioneDirettriceDXF = 2;

// Row in the block list of the definition named `nome` (trimmed, upper case); -1 if none.
int CercaBlocco(const QString& nome);

// The row after the last record of the definition whose head is at row `testa` of the block
// list: the next head, or the end.
int FineDefinizioneBlocco(int testa);

// Appends a definition head named as given (trimmed: its case kept, as a drawing file writes
// it); true, with a message-list line and nothing added, when a definition of that name exists
// whatever its case. The caller appends the definition's records after it.
bool CreaDefinizioneBlocco(const QString& nome, const QString& descrizione, int layer, double baseX,
                           double baseY, double baseZ, int colore);

// Parameters of one placement of a definition: a point of it is taken to its base point's
// frame, scaled, turned and moved to the insertion point. The base point is the definition's,
// filled in by the walks over its parts (PiazzamentoConBase).
struct PiazzamentoBlocco {
    double X = 0, Y = 0, Z = 0;
    double ScalaX = 1, ScalaY = 1, ScalaZ = 1;
    double Rotazione = 0; // radians, counter-clockwise
    double BaseX = 0, BaseY = 0, BaseZ = 0;
};

// The placement with the base point of the definition `nome` (none for a name no definition
// bears).
PiazzamentoBlocco PiazzamentoConBase(const QString& nome, PiazzamentoBlocco piazzamento);

// Appends an insert record to `lista`, logging it for undo when the operation id is not 0;
// `conAttributi` 1 means attribute texts follow it. It reads every field of the attributes but
// the line type, and neither counts, measures nor draws the insert.
void AggiungiInserimentoBlocco(ListaInfoEntita& lista, const QString& nome,
                               const QString& nomeLayer, const PiazzamentoBlocco& piazzamento,
                               int conAttributi, qint64 handle, const AttributiEntita& attributi);

// The placement an insert record stores.
PiazzamentoBlocco PiazzamentoDi(const InfoEntita& inserimento);

// True when no definition is named `nome` or it holds no record.
bool DefinizioneBloccoVuota(const QString& nome);

// Gives `visita` each visible entity of the definition `nome` as the insert places it (its
// base point on the insertion point): its
// head followed by its continuation records (a nested insert stands alone, not opened),
// until `visita` returns true; returns whether it did.
bool PercorriBloccoPiazzato(const QString& nome, const PiazzamentoBlocco& piazzamento,
                            const std::function<bool(const ListaInfoEntita&)>& visita);

// A definition point placed by an insert: taken off the base point, scaled, turned, moved.
void TrasformaPuntoBlocco(double& x, double& y, double& z, const PiazzamentoBlocco& piazzamento);
// A copy of one record of a definition as the insert places it (the way it is drawn).
InfoEntita RecordPiazzato(const InfoEntita& record, const PiazzamentoBlocco& piazzamento);

// Draws the definition `nome` as the insert places it, in the insert's layer and colour,
// through the drawers registered for each kind. Without a target (`tela` null) the insert
// is exploded instead: the placed entities are appended to the drawing list with their own
// layer and colour, tagged and logged with the command code and operation id. What is
// drawn carries the insert's handle into the display list.
void DisegnaBlocco(const QString& nome, int layer, int colore, const PiazzamentoBlocco& piazzamento,
                   qint16 marca, char stato, int codiceComando, int idOperazione, Tela* tela,
                   qint64 handle = 0);

// Sets (modo < 2) or widens (modo >= 2) the drawing extents with the insert at `riga`
// of the drawing list: the box of what it draws, each part as it is placed (nested inserts
// through their own parts), and its attributes; an insert that draws nothing adds its
// insertion point. A name that no definition bears leaves the extents as they are.
void CalcolaIngombroBlocco(int riga, int modo);

// Sets the drawing extents to the box of the definition's own entities as they stand, the
// way an insert's extents are measured; returns how many entities it measured, -1 (extents
// untouched) when no definition bears the name.
int MisuraDefinizioneBlocco(const QString& nome);

// True when an insert of the drawing list names the block (trimmed, upper case).
bool BloccoUsato(const QString& nome);

// Removes the definition and its records from the block list; nothing if absent.
void EliminaDefinizioneBlocco(const QString& nome);

// The routines of the insert kind in the regeneration's kind registry.
int DisegnaInserimentoBlocco(Tela& tela, int riga);
int EstensioneInserimentoBlocco(int riga, int contatore);
// The insert as a kind: its routines in the regeneration's kind registry and its answers
// to the edit commands (move, copy, rotate with its attributes).
void RegistraTipoInserimentoBlocco();
