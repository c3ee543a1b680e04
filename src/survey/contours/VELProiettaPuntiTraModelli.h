#pragma once
// "PROIETTA PUNTI TRA MODELLI": the points with a known elevation in a base model take, in a
// reference model's column, the elevation of the reference model's TIN at their position;
// then every model is triangulated again, within the same change of the job (points, lines,
// triangles and settings land together or not at all). The points projected are listed in the
// job's settings file, section [PROIEZIONI] (point name = reference column), which
// "Elimina precedenti proiezioni" reads to put exactly those values back to unknown. The
// points' descriptions are not touched; the marks "Proiez QUOTAn" that older jobs wrote in
// them are still recognised, and emptied by the removal.
#include <QString>
#include <QStringList>

#include <vector>

class IndiceTriangoli;
class Tabella;

// A point of the base model, in the points table's physical order.
struct TPunto {
    double Est = 0, Nord = 0, Quota = 0;
    bool QuotaNota = false;  // the base elevation is known
    bool Proiettato = false; // a reference triangle holds it: Quota is the reference's
};

// The points of the base column, in table order; false after "Errore durante l'apertura del
// lavoro" or, with no known elevation, after "Non sono presenti quote su cui proiettare".
bool LeggiPuntiModello(std::vector<TPunto>& punti, const QString& base);
// Each known point takes the elevation of the last reference triangle that holds it; the
// others keep theirs, not projected. The number of known points outside every triangle.
int CalcolaQuoteProiezione(std::vector<TPunto>& punti, const IndiceTriangoli& indice);
// The projected points into the reference column of the open points table (with
// `soloSconosciute`, only where it is unknown), left unsaved; the names of the points written,
// for [PROIEZIONI].
QStringList ScriviQuoteProiezione(Tabella& tabella, const std::vector<TPunto>& punti,
                                  const QString& riferimento, bool soloSconosciute);
// Whether projections are recorded; with `elimina` their values go back to 999999.999 (a
// column the table no longer has is skipped), the old marks are emptied, the list is cleared
// and every model is triangulated again, all in one change of the job.
bool CercaEliminaProiezioni(bool elimina);

// The settings of [VOLUMI] in ZOV.ini.
struct ImpostazioniProiezione {
    bool QuotaScon = false;
    QString QuotaIniziale, QuotaProgetto;
};
ImpostazioniProiezione LeggiImpostazioniProiezione();
void ScriviImpostazioniProiezione(const ImpostazioniProiezione& i);

// The run with the stored settings after the dialog: nothing when the columns are empty or
// the same. The number of points written, -1 when nothing was done.
int EseguiProiezioneTraModelli();

// The menu entry: the dialog, then the run.
void ProiettaPuntiTraModelli();
