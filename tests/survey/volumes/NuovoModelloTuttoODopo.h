#pragma once
// The check shared by the design commands that add a model with its triangles in one change.
#include "platform/InterfacciaScriptata.h"
#include "support/TabelleLavoro.h"
#include "survey/dtm/VELElaboraTriangoli.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/volumes/VELVolumiCrea.h"

#include <functional>

// The design models QUOTA2 (flat) and QUOTA3 (inclined) made on the job's QUOTA1, then `crea`
// (true when it made QUOTA4) run with each file step in the jobs folder failing in turn: after
// it the other models' triangles are those they had, row for row, and the new model's are those
// a run of its own makes, each vertex at its point's elevation in QUOTA4. `base` is the job's
// tables without extension; `ui` answers the question of that run. The new model's triangle rows,
// for the caller's balance check.
inline QList<QMap<QString, QString>>
NuovoModelloConUnGuastoAOgniPasso(const QString& base, InterfacciaScriptata& ui,
                                  const std::function<bool()>& crea) {
    PreparaModelliProgetto(2, 3, 1, 2);
    AggiornaInfoModelli(nullptr, nullptr); // the info rows in step, as the program keeps them
    const QStringList esistenti{"QUOTA1", "QUOTA2", "QUOTA3"};
    const auto altri = RigheModelliDaFuori(base + ".vet", esistenti);
    EXPECT_FALSE(altri.isEmpty());
    GuastoAOgniPasso("CAVA", crea);
    EXPECT_EQ(RigheModelliDaFuori(base + ".vet", esistenti), altri);
    const auto fatti = RigheModelliDaFuori(base + ".vet", {"QUOTA4"});
    EXPECT_FALSE(fatti.isEmpty());
    QMap<QString, double> quote;
    for (const QMap<QString, QString>& r : RecordDaFuori(base + ".vew"))
        quote[r.value("NUM").trimmed()] = r.value("QUOTA4").toDouble();
    for (const QMap<QString, QString>& t : fatti)
        for (const QString v : {"A", "B", "C"})
            EXPECT_NEAR(t.value("Z" + v).toDouble(), quote.value(t.value("VERTICE_" + v)), 1e-9)
                << t.value("VERTICE_" + v).toStdString();
    ui.Risposte.enqueue(IDYES); // the model's triangles replaced
    EXPECT_EQ(EseguiTriangolazione(4), ElaborazioneFinita);
    EXPECT_EQ(RigheModelliDaFuori(base + ".vet", {"QUOTA4"}), fatti);
    return fatti;
}
