#pragma once
// The sample of a line type that the line-type lists and combos show in each row, and the
// work of the line-type manager ("Tipo Linea") without its window.
#include "foundation/CADGlobali.h"

#include <QList>
#include <vector>

class QPainter;

// Draws the line type at `posizione` of the line-type lists (0 DaLayer: the current layer's
// line type, found by name in `lista`; 1 DaBlocco: nothing; p >= 2 row p of `lista`) as a
// horizontal sample on row `y` from column `x1` towards `x2`, with the painter's pen, at 10
// pixels per unit of length. A pattern whose elements would never carry the sample to `x2`
// (all shorter than a pixel, or only texts) is shown as a continuous line.
void DisegnaEsempioTipoLinea(QPainter& tela, int posizione, int x1,
                             const ListaRecord<InfoTipoLinea>& lista, int x2, int y);

// The line-type manager's working copy of StatoCAD.ListaTipiLinea, filled while its dialog is
// open and emptied when it closes.
extern ListaRecord<InfoTipoLinea> ElencoTipiLineaLavoro;

// Replaces the records of `destinazione` with copies of those of `origine`.
void CopiaElencoTipiLinea(const ListaRecord<InfoTipoLinea>& origine,
                          ListaRecord<InfoTipoLinea>& destinazione);

// One row of the manager: the working entry it shows (an entry of
// ElencoTipiLineaLavoro) and the name and description typed for it, which reach the
// entry only at OK.
struct RigaTipoLinea {
    const InfoTipoLinea* Voce = nullptr;
    QString Nome;
    QString Descrizione;
};

// The line-type manager's state while its dialog is open: the working copy of the table
// (ElencoTipiLineaLavoro), the rows listed, the chosen line type (its value in
// `Scelto`, its name in `NomeScelto`).
class GestioneTipiLinea {
  public:
    bool MostraDaLayer = false;
    bool MostraDaBlocco = false;
    bool ConsentiEliminazione = false;
    bool ModoLayer = false;
    qint64 Scelto = TipoLineaDaLayer;
    QString NomeScelto;
    std::vector<RigaTipoLinea> Righe;

    // Copies the table into the working list and lists its entries (from DaLayer, or from
    // CONTINUA when DaLayer and DaBlocco are not shown).
    void Apri();
    // The position in the working list of the entry a row shows; -1 for no such row.
    int Posizione(int riga) const;
    // The row whose name equals `nome` (trimmed, upper-cased); -1 when none.
    int RigaDiNome(const QString& nome) const;
    // "Corrente": the row becomes the chosen line type.
    void ScegliRiga(int riga);

    // "Elimina" over the selected rows: the fixed entries, the chosen line type and those a
    // layer or an entity uses stay; the others leave the rows and the working list. Returns
    // how many were kept; the chosen value follows its entry's new position.
    int Elimina(const QList<int>& righe);

    // "Carica...": the file's line types not yet in the working list are added to it and
    // listed; a file that cannot be read leaves both as they were. The file becomes the
    // line-type file either way.
    bool Carica(const QString& file);

    // Empty when `nome` may be given to the row; otherwise why not: an empty name, or one
    // that another row already bears (ignoring case), would merge two line types at OK.
    QString ControllaNome(int riga, const QString& nome) const;
    // The first row whose name is refused, -1 when all are valid; its reason in `errore`.
    int RigaNonValida(QString& errore) const;

    // OK: entities and layers follow their line types to the working list's positions, the
    // rows' names and descriptions go into the entries, the working list replaces the table
    // and is emptied.
    void Conferma();
    // Cancel: the working list is emptied, the table untouched.
    void Chiudi();
};

// The scale typed in the manager: empty with the value when above 0, else the message.
QString ControllaScalaTipoLinea(const QString& testo, double& scala);
