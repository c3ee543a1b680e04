#pragma once
// The GNSS point imports of the points editor without their pages: the text log of the GNSS
// field program (Tag 150) and the result file of the GNSS post-processing (Tag 160, the
// "START NORBA FORMAT" blocks written through the NB_UTM and NB_LOCAL export profiles).
//
// A log point keeps its quality (class, satellites, precision, GDOP) in DESCRIZION, may be
// made relative to a base point or turned into a height under a benchmark, and coded points
// may be chained into boundary and break lines. A line whose coordinates are no numbers, or
// whose name the name column cannot hold, is skipped and listed, and the reading goes on
// (VELResocontoImportazione.h); so is a line dropped at a change of zone. An elevation left
// empty is the unknown one (and so is one measured from a base without elevation): such points,
// and the notes longer than the note column, are counted and listed. A failing import
// puts the job back as it was at Importa.
#include "platform/ImpostazioniIni.h"
#include "survey/points/VELResocontoImportazione.h"

#include <QString>
#include <QStringList>

class Tabella;

struct RichiestaInputGpsLog {
    QString Cartella; // ending with "/"
    QString File;
    bool CancellaDati = false;
    QString Strato; // the display name of an existing model; empty: a new model
    bool ImportaCD = false;
    bool ImportaLocali = false;
    QString Separatore = QStringLiteral("|");
    bool CBCaposaldo = false;
    QString Caposaldo = QStringLiteral("0");
    bool EliminaDoppi = true;
    bool AggDBInfo = true;
};

// What a field-log import keeps for the next one, ZOV.ini [INPUTNBGPS]: the request's choices
// with the benchmark's height as a number.
struct ScelteInputGpsLog {
    QString Cartella;
    bool ImportaCD = false;
    bool ImportaLocali = false;
    bool CBCaposaldo = false;
    double Caposaldo = 0;
    bool EliminaDoppi = true;
};
extern const GruppoImpostazioni<ScelteInputGpsLog> ImpostazioniInputGpsLog;

struct RichiestaInputRisultatiGnss {
    QString Cartella; // ending with "/"
    QString File;
    bool CancellaDati = false;
};

struct RisultatoInputGnss {
    bool Modificato = false;
    ResocontoImportazione Resoconto; // the lines read, the points, the lines refused
    QString Modello;                 // the model column written
};

// The quality text of a log point's attributes: class;satellites;precision;GDOP.
QString QualitaPuntoGnss(const QString& attributi);

// The field-log import into the open points table, with its checks, questions, wait window,
// the settings written to [INPUTNBGPS], the points check and its list, and the model-info row.
RisultatoInputGnss ImportaGpsLog(Tabella& punti, const RichiestaInputGpsLog& richiesta);
// The result-file import: no wait window, no model-info row.
RisultatoInputGnss ImportaRisultatiGnss(Tabella& punti,
                                        const RichiestaInputRisultatiGnss& richiesta);
