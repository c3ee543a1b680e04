#pragma once
// The points editor's grid over the open points table <job>.vew: the table view of
// ModelloTabella with the editor's rules. An unknown elevation (and the note of its model)
// shows empty on grey; a row marked by the points check takes the check's colour; else the
// highlighted columns are light yellow; else the value ranges and the search hits colour
// the cells. A GNSS description gets an inset by its quality class (RuoloRiquadro).
//
// Every edit is a row written at once: the value is checked (a number that is not one, or
// does not fit its column, and a text longer than its column are refused with a message
// and the row keeps its value), TMP follows the point's name and the one changed record is
// saved. Inserting a row shifts the following ones down in the table itself, as the job's
// order is the table's order. Only the rows on screen are read.
#include "survey/jobs/ModelloTabella.h"
#include "survey/points/VELEditaInputPunti.h"

#include <functional>
#include <vector>

class ModelloPunti : public ModelloTabella {
  public:
    // The inset colour of a cell (GNSS quality); invalid when none.
    static constexpr int RuoloRiquadro = Qt::UserRole + 1;
    // True on a cell of an unknown elevation (or its note): grey, even when selected.
    static constexpr int RuoloSconosciuta = Qt::UserRole + 2;

    ModelloPunti(Tabella& punti, const QString& lavoro, QObject* genitore = nullptr);

    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& indice, const QVariant& valore,
                 int ruolo = Qt::EditRole) override;

    // Column-name prefixes painted light yellow (the columns a tool just changed).
    void ImpostaEvidenziate(const QStringList& prefissi);
    // A hook for the tests, which read the model's state through it.
    const QStringList& Evidenziate() const { return ColonneEvidenziate; }
    void ImpostaColorazione(const ColorazioneCelle& colorazione);
    // A blank row at grid row `riga` (the row count appends); false when the table refused.
    bool InserisciRiga(int riga);
    // Deletes the row for good (the table is packed).
    bool EliminaRiga(int riga);
    // Writes the unknown elevation into a model cell.
    bool ImpostaSconosciuta(const QModelIndex& indice);
    // The titles of a grid of points: a model column its display name, a note column
    // "Nota <display name of its model>", NUM, DESCRIZION, EST and NORD the four `fissi`.
    // Returns the models' display names in field order: the tabs after "Vista totale".
    QStringList ImpostaTitoliModelli(const QStringList& fissi);
    // Whether the column shows on the tab of the model with this display name: the point's
    // name and coordinates, the model's column and its note.
    bool ColonnaDellaPagina(int colonna, const QString& pagina) const;
    // Whether the column is a model column QUOTA... / a note column NOTA....
    bool ColonnaModello(int colonna) const;
    QString NomeCampo(int colonna) const;

  private:
    bool CellaSconosciuta(int record, int colonna) const;
    QVariant Sfondo(int record, int colonna) const;
    bool NelIntervallo(int record, int colonna, bool attivo, double da, double a) const;

    Tabella& Punti;
    QString Lavoro;
    int ColonnaTmp = -1, ColonnaDescrizione = -1, ColonnaEst = -1, ColonnaNord = -1;
    std::vector<bool> Modelli;         // field name begins with QUOTA
    std::vector<bool> ContieneQuota;   // field name holds QUOTA (range colouring)
    std::vector<int> ModelloDellaNota; // the model column of a note column, -1 otherwise
    QStringList ColonneEvidenziate;
    ColorazioneCelle Colorazione;
};

// The read-only grid of the point tools: the columns `tinta` picks by their field name are
// painted teal, unknown cells staying grey; with `esclusiva` the other columns then show no
// colour at all, not even the marks of the points check.
class ModelloPuntiTinto : public ModelloPunti {
  public:
    ModelloPuntiTinto(Tabella& punti, const QString& lavoro,
                      std::function<bool(const QString& campo)> tinta, bool esclusiva);

    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;

  private:
    std::function<bool(const QString&)> Tinta;
    bool Esclusiva;
};
