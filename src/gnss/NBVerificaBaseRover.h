#pragma once
// The check of base-rover pairs before processing: for each pair where and when base and
// rover recorded, how far apart they are and how long they recorded together, with warnings
// when their times do not meet or the distance is too long. The report is shown in the text
// viewer from a scratch file of the temporary folder, deleted when the viewer closes.
#include "gnss/NBImpElabNBPP.h"

#include <QList>
#include <QString>
#include <QStringList>

struct MediaGpb;

// The statistics entry of two GPB recordings from their means (lines ended by "\n"); their
// times are seconds of the GPS week, the rover's moved by whole weeks next to the base's.
QString TestoStatisticheGpb(const QString& titolo, const QString& base, const MediaGpb& mediaBase,
                            const QString& rover, const MediaGpb& mediaRover);

// Appends to `rapporto` the statistics of the pair from their GPB recordings (raw recordings
// would be converted first; see ConvertiRegistrazioneGpb). A recording missing, not
// converted or without a valid epoch is told and adds nothing. True when an entry was added.
bool CalcolaStatisticheBaseRover(const QString& base, const QString& rover, const QString& titolo,
                                 QStringList& rapporto);

// The same with the system's own post-processor: RINEX recordings with their ".NAV" and
// ".GNAV" neighbours, raw ones converted first, mean positions from single-point solutions.
// A RINEX file that cannot be used is told as "File %s non valido: %s", naming it with its
// role (base or rover) and the reason, and adds nothing.
bool StatisticheBaseRoverRinex(const QString& base, const QString& rover, const QString& titolo,
                               const OpzioniElaborazioneGPS& opzioni, QStringList& rapporto);

// One row of the pairs grid: its base and rover cells as the grid holds them ("§"-separated
// fields, the path second, the base station fourth); an empty cell takes the previous row's.
struct RigaVerificaBaseRover {
    QString CellaBase, CellaRover;
};

// "Verifica" of the pairs grid: every row checked (empty rows and missing recordings told by
// row number and skipped), then the report shown. With the own post-processor its modules
// must be ready first, else nothing is checked.
void VerificaRigheBaseRover(const QList<RigaVerificaBaseRover>& righe,
                            const OpzioniElaborazioneGPS& opzioni);
// "Verifica" of one pair given as paths, under the title "Elaborazione master - rover".
void VerificaCoppiaBaseRover(const QString& base, const QString& rover,
                             const OpzioniElaborazioneGPS& opzioni);
