#pragma once
// The settings of the survey settings file ZOV.ini, and of the job's settings file, that
// several rooms read or write, each declared once with the spelling its writer uses. A
// setting of one feature is declared beside that feature instead.
#include "platform/ImpostazioniIni.h"
#include "survey/jobs/VELFunzioni.h"

namespace ZovIni {

// The current job, "?" when none.
inline constexpr Impostazione<QString> Lavoro{FileImpostazioniRilievo, "General", "Lavoro", "?"};

// The job manager's choices.
inline constexpr Impostazione<bool> AggDis{FileImpostazioniRilievo, "Varie", "Aggdis", true};
inline constexpr Impostazione<int> ModoOrdinaLav{FileImpostazioniRilievo, "Varie", "ModoOrdinaLav",
                                                 0};
inline constexpr Impostazione<int> TipoOrd{FileImpostazioniRilievo, "Varie", "TipoOrd", 0};
inline constexpr Impostazione<bool> CarBmpStampe{FileImpostazioniRilievo, "Varie", "CarBmpStampe",
                                                 false};
inline constexpr Impostazione<bool> CopiaDatiGen{FileImpostazioniRilievo, "Varie", "CopiaDatiGen",
                                                 false};
// Whether saving a drawing over an existing file asks first.
inline constexpr Impostazione<bool> SalvataggiAutomatici{FileImpostazioniRilievo, "Varie",
                                                         "SalvataggiAutomatici", true};
// The request the last installation left for the next start ("AGGLAV").
inline constexpr Impostazione<QString> InstMsg{FileImpostazioniRilievo, "Varie", "InstMsg", ""};
inline constexpr Impostazione<QString> EMailAssistenza{FileImpostazioniRilievo, "Varie",
                                                       "EMailAssistenza", "assistenza@velmar.it"};

// The program's folders by key ("DirLavori", "DirDisegni", ...), empty when not set.
inline constexpr Impostazione<QString> Cartella{FileImpostazioniRilievo, "Dir", "%1", ""};

// Boundary and break-line colours (RGB, red in the low byte).
inline constexpr Impostazione<int> ColoreContorni{FileImpostazioniRilievo, "COLORI", "Contorn",
                                                  255};
inline constexpr Impostazione<int> ColoreDiscontinuita{FileImpostazioniRilievo, "COLORI", "Discont",
                                                       65280};

// The distances of the imports and of the sections made from lines, as typed: from a text to
// its point, between the points of a line, between the points of a section or of the faces.
inline constexpr Impostazione<QString> MaxDistTesto{FileImpostazioniRilievo, "DISTANZE",
                                                    "MaxDistTesto", "1"};
inline constexpr Impostazione<QString> MaxDistCont{FileImpostazioniRilievo, "DISTANZE",
                                                   "MaxDistCont", "0.001"};
inline constexpr Impostazione<QString> MaxDistPunti{FileImpostazioniRilievo, "DISTANZE",
                                                    "MaxDistPunti", "0.01"};

// The model the plan of points was last drawn for (its display name).
inline constexpr Impostazione<QString> UltimoStratoPlanimetria{
    FileImpostazioniRilievo, "DISEGNAPLANIMETRIA", "UltimoStrato", ""};

// The two models last chosen for an operation between models (display names).
inline constexpr Impostazione<QString> PrimoModello{FileImpostazioniRilievo, "VOLUMI", "Strato1",
                                                    ""};
inline constexpr Impostazione<QString> SecondoModello{FileImpostazioniRilievo, "VOLUMI", "Strato2",
                                                      ""};

// Where a window stood, in the section given as part: X, W, Y, H, and the size of the screen
// it stood on. Its defaults depend on the window: the record holds them before the read.
struct PosizioneFinestra {
    int X = 0, W = 0, Y = 0, H = 0;
    int ScreenX = 0, ScreenY = 0;
};
inline constexpr CampoImpostazioni<PosizioneFinestra> CampiPosizioneFinestra[] = {
    {"%1", "X", &PosizioneFinestra::X, 0, PredefinitoDalRecord},
    {"%1", "W", &PosizioneFinestra::W, 0, PredefinitoDalRecord},
    {"%1", "Y", &PosizioneFinestra::Y, 0, PredefinitoDalRecord},
    {"%1", "H", &PosizioneFinestra::H, 0, PredefinitoDalRecord},
};
inline constexpr CampoImpostazioni<PosizioneFinestra> CampiPosizioneFinestraSchermo[] = {
    CampiPosizioneFinestra[0],
    CampiPosizioneFinestra[1],
    CampiPosizioneFinestra[2],
    CampiPosizioneFinestra[3],
    {"%1", "ScreenX", &PosizioneFinestra::ScreenX, 0, PredefinitoDalRecord},
    {"%1", "ScreenY", &PosizioneFinestra::ScreenY, 0, PredefinitoDalRecord},
};
inline constexpr GruppoImpostazioni<PosizioneFinestra> ImpostazioniPosizioneFinestra{
    FileImpostazioniRilievo, CampiPosizioneFinestra};
inline constexpr GruppoImpostazioni<PosizioneFinestra> ImpostazioniPosizioneFinestraSchermo{
    FileImpostazioniRilievo, CampiPosizioneFinestraSchermo};

// A column title the user may rename, [EDITAINPUTMANUALE] `chiave`; when the key is missing,
// `predefinito`, a text of the interface (UTF-8), translated.
inline QString TitoloColonna(const QString& chiave, const char* predefinito) {
    return Impostazione<QString>(FileImpostazioniRilievo, "EDITAINPUTMANUALE", "%1", predefinito,
                                 TestoTradotto)
        .Valore(chiave);
}

} // namespace ZovIni

// The settings of the job's settings file (FileImpostazioniLavoro) that several rooms share;
// ValoreIn and ScriviIn reach another job's file.
// INFODIR.INI in a jobs folder: the job last made there, current when the folder is chosen.
inline constexpr Impostazione<QString> UltimoLavoroCartella{FileDatoAllaChiamata, "GENERAL",
                                                            "LastWork", ""};

namespace LavoroIni {

// Whether the triangles were last drawn as polylines (false: as lines, which the eraser of
// drawn triangles cannot match).
inline constexpr Impostazione<bool> TriangoliPolilinee{FileImpostazioniLavoro, "DISEGNA_TRIANGOLI",
                                                       "Linea/Polilinea", false};
// A job made by the decomposition of models, which the recomposition may join again.
inline constexpr Impostazione<bool> Scomposto{FileImpostazioniLavoro, "SCOMPOSIZIONE", "Eseguita",
                                              false};

} // namespace LavoroIni
