#pragma once
// The settings of ZOV.ini [VOLUMI] that the volume dialogs and their computations share, each
// declared once. The values typed for the planes are kept as typed; a computation reading one
// that is missing takes the declared default, a dialog shows it empty.
#include "platform/ImpostazioniIni.h"
#include "survey/jobs/VELFunzioni.h"

namespace VolumiIni {

// The model column of the last plane or search, upper case.
inline constexpr Impostazione<QString> Quota{FileImpostazioniRilievo, "VOLUMI", "Quota", ""};
// Whether the dialogs show the values last typed.
inline constexpr Impostazione<bool> SalvaDati{FileImpostazioniRilievo, "VOLUMI", "SalvaDati", true};
inline constexpr Impostazione<bool> Info{FileImpostazioniRilievo, "VOLUMI", "Info", true};

// The planes: the elevation of a horizontal one, the point, elevation and slopes of an
// inclined one, the three points of a plane through them.
inline constexpr Impostazione<QString> QuotaProg{FileImpostazioniRilievo, "VOLUMI", "QuotaProg",
                                                 "0.000"};
inline constexpr Impostazione<QString> QuotaPunto{FileImpostazioniRilievo, "VOLUMI", "QuotaPunto",
                                                  "0.000"};
inline constexpr Impostazione<QString> PendEst{FileImpostazioniRilievo, "VOLUMI", "PendEst",
                                               "0.000"};
inline constexpr Impostazione<QString> PendNord{FileImpostazioniRilievo, "VOLUMI", "PendNord",
                                                "0.000"};
inline constexpr Impostazione<QString> NomePunto{FileImpostazioniRilievo, "VOLUMI", "NomePunto",
                                                 ""};
inline constexpr Impostazione<QString> Dislivello{FileImpostazioniRilievo, "VOLUMI", "Dislivello",
                                                  "0.000"};
inline constexpr Impostazione<QString> PuntoA{FileImpostazioniRilievo, "VOLUMI", "PuntoA", ""};
inline constexpr Impostazione<QString> PuntoB{FileImpostazioniRilievo, "VOLUMI", "PuntoB", ""};
inline constexpr Impostazione<QString> PuntoC{FileImpostazioniRilievo, "VOLUMI", "PuntoC", ""};

// The variable horizontal plane: from, to and step.
inline constexpr Impostazione<QString> QuotaDa{FileImpostazioniRilievo, "VOLUMI", "QuotaDa",
                                               "0.000"};
inline constexpr Impostazione<QString> QuotaA{FileImpostazioniRilievo, "VOLUMI", "QuotaA", "0.000"};
inline constexpr Impostazione<QString> Passo{FileImpostazioniRilievo, "VOLUMI", "Passo", "1.000"};

} // namespace VolumiIni
