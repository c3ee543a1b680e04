#pragma once
// The volume engine's figures between two models of the current job, as a new row of its
// volume register receives them.
#include "foundation/CADGlobali.h"
#include "platform/Tabella.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/volumes/PezziVolume.h"
#include "survey/volumes/VELFunzioniVolumi.h"

#include <QString>

#include <gtest/gtest.h>

struct VolumiRegistrati {
    double Sterro = 0, Riporto = 0, Scarto = 0, AreaA = 0;
};

// Fails the test when the engine does not finish.
inline VolumiRegistrati VolumiDelMotore(const QString& a, const QString& b) {
    VolumiRegistrati v;
    Tabella registro;
    EXPECT_TRUE(registro.Apri(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vep"));
    const int riga = registro.Aggiungi();
    PezziVolume pezzi;
    EXPECT_EQ(CalcolaVolumiTraModelli(a, b, GlobaliLavoro.NomeLavoro, nullptr, {},
                                      {&registro, riga}, pezzi),
              0);
    v.Sterro = registro.LeggiReale(riga, "STERRO");
    v.Riporto = registro.LeggiReale(riga, "RIPORTO");
    v.Scarto = registro.LeggiReale(riga, "SCARTO");
    v.AreaA = registro.LeggiReale(riga, "AREA_A");
    registro.Abbandona();
    return v;
}
