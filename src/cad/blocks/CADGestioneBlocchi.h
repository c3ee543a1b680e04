#pragma once
// The block manager's work without its window: a DXF file loaded as a new definition, a
// definition renamed, described or deleted, what its preview shows, the listings of the
// drawing's lists, and the insertion of a block at a typed point or at each point given to
// command 20. Every routine returns the message to show when it refuses, empty when done;
// nothing is changed by a refusal.
#include "foundation/CADEntita.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class QImage;
class QSize;

// The command that places a copy of the block at each point given until Esc or the right
// button; also the undo code of every insertion.
constexpr int ComandoInserisciBlocco = 20;

// The names of the definitions, in block-list order.
QStringList NomiBlocchi();
// The description of the definition (empty when none bears the name).
QString DescrizioneBlocco(const QString& nome);

// Reads the entities of a DXF file (its line types, layers and styles joining the drawing's)
// into a new definition `nome`, trimmed and upper-cased, on the current layer. A file the
// reader refuses leaves the block list and the tables as they were.
QString CaricaBlocco(const QString& nome, const QString& file);

// Gives the definition `vecchio` the name `nuovo` and the description; every insert of the
// drawing and every insert nested in a definition follows the new name. The same name only
// changes the description.
QString RinominaBlocco(const QString& vecchio, const QString& nuovo, const QString& descrizione);

// Deletes the definition unless an insert of the drawing or of another definition uses it.
QString EliminaBlocco(const QString& nome);
// Deletes every definition that no insert of the drawing reaches, directly or through the
// definitions it uses; returns how many went.
int EliminaBlocchiNonUsati();

// What the preview tells of a definition: its entities and the box of their extents.
struct MisuraBlocco {
    int Entita = 0;
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};
// False (the drawing's extents untouched either way) when no definition bears the name.
bool MisuraDelBlocco(const QString& nome, MisuraBlocco& misura);
// "Entita: n - Min(E,N): (x,y) - Max(E,N):(x,y)".
QString TestoMisuraBlocco(const MisuraBlocco& misura);
// The definition drawn on an image of that size in the drawing's background colour, as the
// drawing draws it; `zoom` 1 fills the image with a margin, 2 shows it half as large. The
// view, the extents and the drawing image are left as they were.
QImage AnteprimaBlocco(const QString& nome, const QSize& dimensione, double zoom);

// An attribute definition of a block that takes a value at insertion (not constant).
struct AttributoBlocco {
    QString Richiesta; // the prompt, or the tag when the definition has no prompt
    int Riga = -1;     // of the block list
    QString Valore;    // the default
};
std::vector<AttributoBlocco> AttributiVariabili(const QString& nome);

// One line per record of the list: role, kind, layer, then its main values by kind.
QStringList ElencoEntita(const ListaInfoEntita& lista);
// Writes that listing of the block list ("LstBlock.Txt") or of the drawing list ("LstEnt.Txt")
// in the temporary folder; the file written, empty with the reason in `errore` when it was not.
QString ScriviElencoEntita(bool blocchi, QString& errore);

// The fields of an insertion, as typed.
enum CampoInserimento {
    CampoBloccoEst,
    CampoBloccoNord,
    CampoBloccoQuota,
    CampoBloccoScalaX,
    CampoBloccoScalaY,
    CampoBloccoScalaZ,
    CampoBloccoRotazione,
    NumeroCampiInserimento
};
// Their captions, which a refusal names.
inline constexpr std::array<const char*, NumeroCampiInserimento> EtichetteInserimento = {
    "Coordinata est blocco:",  "Coordinata nord blocco:", "Coordinata quota blocco:",
    "Fattore scala X (nord):", "Fattore scala Y (est):",  "Fattore scala Z (quota):",
    "Angolo di rotazione: "};

struct RichiestaInserimento {
    QString Nome;
    // The point in user coordinates, the scales (X and Y in user lengths) and the rotation in
    // the user's angle unit and convention.
    std::array<QString, NumeroCampiInserimento> Campi;
    // The values of the block's variable attributes, in AttributiVariabili's order; a missing
    // one takes the default.
    QStringList Valori;
};

// Inserts the block at the typed point as one undo operation, with an attribute text for
// each variable attribute, and regenerates the drawing.
QString InserisciBloccoDigitato(const RichiestaInserimento& richiesta);
// Starts command 20 with the scales, rotation and values of the request (its point is not
// read): each point clicked or typed then places a copy.
QString AvviaInserimentoGrafico(const RichiestaInserimento& richiesta);
void InserimentoBloccoMouseDown(int x, int y, int pulsante);
void InserimentoBloccoKeyDown(int tasto, const QString& rigaComando);
