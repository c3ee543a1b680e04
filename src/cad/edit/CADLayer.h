#pragma once
// Layers from the main window and the layer manager ("Gestione layer") without its window:
// the rows it edits, its checks and refusals, and the write-back of the whole table.
#include <QList>
#include <QString>
#include <vector>

// Inverts the frozen flag of the layer at row `layer` unless it is the current layer (which
// is never frozen here); the entities on it are hidden or shown at once, the layer combo is
// refilled and the drawing regenerated. False when nothing changed.
bool CommutaCongelamentoLayer(int layer);

// "Scongela Tutto": every layer thawed and every entity shown, said in the message list; the
// layer combo is refilled and the drawing regenerated. Nothing is logged for undo.
void ScongelaTuttiLayer();

// The starts of CAMBIA LAYER (298), CONGELA LAYER (299) and COLORE LAYER (296): the command
// in progress cancelled, an existing selection cleared, the prompt, the selection phase.
void AvviaComandoCambiaLayer();
void AvviaComandoCongelaLayer();
void AvviaComandoColoreLayer();

// One row of the layer manager: a layer of the table, or one the user added.
struct RigaLayer {
    QString Nome;
    bool ConOggetti = false; // a record of the drawing or of a block lies on it
    bool Eliminata = false;  // marked for removal
    bool Congelata = false;
    int Colore = 16777215;
    QString TipoLinea; // the name of its line type
    // Its row in the table when the manager opened, and after the last write-back; -1 for
    // a layer the table does not hold.
    int Origine = -1;
    int Attuale = -1;
};

// The layer manager's state while its dialog is open. Refusals come back as the text of the
// box that tells them (empty: done).
class GestioneLayer {
  public:
    std::vector<RigaLayer> Righe;
    // The row of the current layer (the form's Tag).
    int RigaCorrente = 0;

    // The rows of the layer table, which of them hold objects, the current row, and the
    // operation id the write-backs log under.
    void Apri();

    // "Nuovo layer": white, CONTINUA, thawed, named after the first free "Layer1",
    // "Layer2", ...; returns its row.
    int NuovoLayer();
    // "Elimina layer" over the selected rows: each layer that holds no objects and is neither
    // the current one nor "0" is marked for removal, or brought back when it already was.
    QString Elimina(const QList<int>& righe);
    // The Congela column of a row: frozen and thawed swap, never on the current row.
    QString CommutaCongelamento(int riga);
    // "Imposta corrente": a row marked for removal or frozen is refused.
    QString ImpostaCorrente(int riga);
    // Empty when the row may take the name (trimmed, not empty, no other row's ignoring case).
    QString ControllaNome(int riga, const QString& nome) const;
    // The name the rename editor may open on: every row but "0".
    bool Rinominabile(int riga) const;

    // OK and "Applica": the table is rebuilt from the rows left (undo operation -3, one for
    // every write-back of this opening), every record of the drawing and of the blocks and
    // the current layer keep their layers through the rows' moves, the entities follow the
    // frozen flags, the lists are refilled and the drawing regenerated.
    void Scrivi();

  private:
    int IdOperazione = 0;
};
