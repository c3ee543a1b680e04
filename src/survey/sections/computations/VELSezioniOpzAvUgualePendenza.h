#pragma once
// Thinning of a section: for each chosen model, a point between two segments of (nearly)
// equal slope adds nothing to the profile and is removed, either as a whole row ("Elimina
// punto") or as that model's elevation made unknown ("Annulla quota"). The walk of a model
// goes over its known points in row order; the slope of each step is taken on the profile as
// it was before the walk, and two slopes are equal when they differ by at most the
// tolerance. A vertical step (two known points at one progressive distance) has no slope:
// it never matches, so the points beside it stay. The first and last known points stay.
// Afterwards the section is re-measured from its coordinates; one without plan coordinates
// (all its points at one plan position) keeps its progressive distances, from which the
// partial distances and the numbers follow.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// ZOV.ini [ELIMINAPENDENZA] as the dialog keeps it.
struct ImpostazioniUgualePendenza {
    QString NomeSez;
    QString ElencoQuote; // one "1" or "0" per entry of the model list
    int Tipo = 1;        // 0 delete the row, 1 make the elevation unknown
    double Scarto = 0.01;
};
ImpostazioniUgualePendenza LeggiImpostazioniUgualePendenza();
void ScriviImpostazioniUgualePendenza(const ImpostazioniUgualePendenza& impostazioni);

// The rows of one model's walk to remove: the indexes, among `dprog` and `quote` (one per
// row; unknown elevations skipped), of the middle points of equal slope.
std::vector<int> PuntiUgualePendenza(const std::vector<double>& dprog,
                                     const std::vector<double>& quote, double scarto);

// The thinning of section `nome` for the model columns, as above, without a word to the
// user: empty when done, else what went wrong ("Attenzione: impossibile aprire la sezione",
// nothing changed) for the command to show.
QString EliminaPuntiSezione(const QString& nome, const QStringList& colonne, int tipo,
                            double scarto);

// What the dialog "Cancella punti consecutivi con uguale pendenza" chose.
struct SceltaUgualePendenza {
    QString Sezione;
    QStringList Modelli; // display names of the checked models, in list order
    int Tipo = 1;
    double Scarto = 0.01;
};

// "ELIMINA PUNTI CON UGUALE PENDENZA...": the dialog, the question "Procedere con
// l'operazione?", the thinning. True when the dialog was cancelled.
bool EliminaPuntiUgualePendenza();
