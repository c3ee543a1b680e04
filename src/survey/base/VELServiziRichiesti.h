#pragma once
// What the survey layer needs of the windows above it: every dialog and window a command of
// its rooms opens, in one list on the floor under them. The program registers each at
// start-up (RegistraServiziProgramma) and refuses to start while one is empty; calling an
// empty one stops the program naming it, never a silent "cancelled". A dialog stores the
// settings it returns where its note says; a command that must ask a question asks it before
// its computation starts and passes the answer in.
//
// The records the dialogs fill are declared by the rooms that read them: here they are only
// named.
#include "foundation/CADServizi.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

struct ImpostazioniCalcoloArea;
struct ImpostazioniCurve;
struct ImpostazioniDisegnoFacce;
struct ImpostazioniDisegnoTriangoli;
struct ImpostazioniGruppoSezCalcola;
struct ImpostazioniModelloDigitale;
struct ImpostazioniScarpata;
struct SceltaCancTri;
struct SceltaCancellaContDiscTri;
struct SceltaCopiaCont;
struct SceltaDTMCurve;
struct SceltaElaborazione;
struct SceltaModelliLavoro;
struct SceltaMomento;
struct SceltaNuoviPuntiSezione;
struct SceltaProfiloMultiplo;
struct SceltaStampaPunti;
struct SceltaStampaSezione;
struct SceltaStampaTriangoli;
struct SceltaUgualePendenza;
struct ScelteImportaSezione;
struct ScelteSezioniDaLineePoly;
struct ScelteSezioniDaPoly3D;
struct ScelteSezioniDaTriangoli;
struct ScelteSezioniGriglia;
struct ScelteSterriRiporti;

struct TServiziRilievo {
    ElencoServizi Elenco;

    // ---- jobs
    // The table shown read-only in the browser, modally, and closed again: what the features
    // that compute a work table show of it before their outputs.
    Servizio<void(const QString& percorso, const QString& titolo)> VisualizzatoreTabella{
        "VisualizzatoreTabella", Elenco};

    // ---- points
    // The plan dialog for (tavola, tipo): true when "Ok" stored its settings (the chosen model,
    // or the models checked for the sheet, among them).
    Servizio<bool(int tavola, int tipo)> DialogoPianoQuotato{"DialogoPianoQuotato", Elenco};
    // The listing dialogs on the display names of the job's models; false when cancelled.
    Servizio<bool(const QStringList& nomi, SceltaStampaPunti& scelta)> DialogoStampaPunti{
        "DialogoStampaPunti", Elenco};
    Servizio<bool(const QStringList& nomi, SceltaStampaTriangoli& scelta)> DialogoStampaTriangoli{
        "DialogoStampaTriangoli", Elenco};
    // "Stampa archivio dei contorni-discontinuità" chooses as the triangles' dialog does,
    // without decimals; it keeps ZOV.ini [STAMPE] Ordinata, Info and ContTuttiStrati itself.
    Servizio<bool(const QStringList& nomi, SceltaStampaTriangoli& scelta)> DialogoStampaContDisc{
        "DialogoStampaContDisc", Elenco};

    // ---- terrain model
    // The dialog that asks for a triangulation; nothing when the user cancelled.
    Servizio<std::optional<SceltaElaborazione>()> DialogoElaboraTriangoli{"DialogoElaboraTriangoli",
                                                                          Elenco};
    // The drawing dialogs of the variant (the sheet or the drawing); nothing when cancelled.
    // Each stores what it returns.
    Servizio<std::optional<ImpostazioniDisegnoTriangoli>(bool tavola)> DialogoDisegnaTriangoli{
        "DialogoDisegnaTriangoli", Elenco};
    Servizio<std::optional<ImpostazioniDisegnoFacce>(bool tavola)> DialogoDisegnaFacce{
        "DialogoDisegnaFacce", Elenco};
    Servizio<std::optional<ImpostazioniModelloDigitale>(bool tavola)> DialogoModelloDigitale{
        "DialogoModelloDigitale", Elenco};
    // The editor on the class table `file` with the work range [minimo, massimo] as the
    // caller measured it (slopes in radians).
    Servizio<void(int tipo, int indice, const QString& file, double minimo, double massimo)>
        EditorClassi{"EditorClassi", Elenco};
    // The deletion of lines (tipo 0) or triangles (tipo 1) by model; nothing when cancelled.
    Servizio<std::optional<SceltaCancellaContDiscTri>(int tipo)> DialogoCancellaContDiscTri{
        "DialogoCancellaContDiscTri", Elenco};
    // The model from contour lines (TFinImportaDTMdaCurveLiv); nothing when cancelled.
    Servizio<std::optional<SceltaDTMCurve>()> DialogoDTMCurve{"DialogoDTMCurve", Elenco};
    // The copy of lines for the Tipo; nothing when cancelled.
    Servizio<std::optional<SceltaCopiaCont>(int tipo)> DialogoCopiaCont{"DialogoCopiaCont", Elenco};

    // ---- contours
    // The contour lines' settings for the mode, nothing when cancelled.
    Servizio<std::optional<ImpostazioniCurve>(int modo)> DialogoCurveLivello{"DialogoCurveLivello",
                                                                             Elenco};
    // "Eleva/Assegna quote" in mode 0 (raise) or 1 (assign): true when confirmed, after it
    // stored its values.
    Servizio<bool(int assegna)> DialogoElevaAssegnaQuote{"DialogoElevaAssegnaQuote", Elenco};
    // "Disegna scarpate": true with the settings filled when confirmed.
    Servizio<bool(ImpostazioniScarpata& impostazioni)> DialogoScarpate{"DialogoScarpate", Elenco};
    // The slope design: true when confirmed, after it stored its values.
    Servizio<bool()> DialogoProgettaScarpata{"DialogoProgettaScarpata", Elenco};
    // The points projected between models: true when confirmed.
    Servizio<bool()> DialogoProiezione{"DialogoProiezione", Elenco};
    // The window with the two buttons of "Cambia layer", shown without waiting.
    Servizio<void()> FinestraCambiaLayer{"FinestraCambiaLayer", Elenco};

    // ---- volumes
    // "Piano di progetto - Calcolo volumi" for the variable plane (TFinVolumiRicerca with
    // Tag 1): true on Ok, its choices then in ZOV.ini [VOLUMI].
    Servizio<bool()> DialogoVolumiRicerca{"DialogoVolumiRicerca", Elenco};
    // "Piano di progetto - Calcolo volumi" (TFinVolumiCrea) with its Tag: 1 horizontal,
    // 2 barycentre, 3 point, 4 three points. True on Ok, its values then in ZOV.ini [VOLUMI].
    Servizio<bool(int tag)> DialogoVolumiCrea{"DialogoVolumiCrea", Elenco};
    // "Volumi - Progetto a Sfera/Cono" (TFinCalcFiguraGeom): true on "Conferma", its choices
    // then in ZOV.ini.
    Servizio<bool(int tipo)> DialogoFigura{"DialogoFigura", Elenco};
    // The decomposition of triangles for the mode (0 or 1); nothing when cancelled.
    Servizio<std::optional<SceltaModelliLavoro>(int modo)> DialogoScomponiTri{"DialogoScomponiTri",
                                                                              Elenco};
    // "Rigenera nuovi modelli" (TFinVolumiRigenModelli); nothing when cancelled.
    Servizio<std::optional<SceltaModelliLavoro>()> DialogoRigenModelli{"DialogoRigenModelli",
                                                                       Elenco};
    // The deletion of volume triangles; nothing when cancelled.
    Servizio<std::optional<SceltaCancTri>()> DialogoCancTri{"DialogoCancTri", Elenco};
    // "Volumi - Progetto a 2/4 falde" (TFinCalcFalde): true on "Conferma", its values then in
    // ZOV.ini.
    Servizio<bool(int tipo)> DialogoFalde{"DialogoFalde", Elenco};
    // "Volumi - Risagomatura" (TFinRisagomatura): true on "Conferma", its values then in
    // ZOV.ini.
    Servizio<bool()> DialogoRisagomatura{"DialogoRisagomatura", Elenco};
    // "Dividi area multiplo" (TFinDividiAreaMultiplo): true on "Conferma", its choice then in
    // ZOV.ini.
    Servizio<bool()> DialogoAreaMultiplo{"DialogoAreaMultiplo", Elenco};

    // ---- sections
    // New points of one section (`gruppo` false) or of the group; false when cancelled.
    Servizio<bool(bool gruppo, SceltaNuoviPuntiSezione& scelta)> DialogoNuoviPuntiSezione{
        "DialogoNuoviPuntiSezione", Elenco};
    // "Calcolo area": tag 1 trapezoids, 2 reference elevation. It reads and, on Ok, writes
    // the settings; false when cancelled.
    Servizio<bool(int tag, ImpostazioniCalcoloArea& scelta)> DialogoCalcoloArea{
        "DialogoCalcoloArea", Elenco};
    // The same slope on every section; false when cancelled.
    Servizio<bool(SceltaUgualePendenza& scelta)> DialogoUgualePendenza{"DialogoUgualePendenza",
                                                                       Elenco};
    // The compensation of sections, which runs it itself.
    Servizio<void()> DialogoCompensaSezioni{"DialogoCompensaSezioni", Elenco};
    // A section's printout in layout `formato` (its Tag), which reads and, on Ok, writes
    // ZOV.ini [SEZIONI_STAMPE] and [TESTI-DATISEZIONE]; false when cancelled.
    Servizio<bool(int formato, SceltaStampaSezione& scelta)> DialogoStampaSezione{
        "DialogoStampaSezione", Elenco};
    // "Disegna sezione" in mode `modo` (tipo, or 10 + tipo for the group): true when "Ok"
    // stored the settings and the rows.
    Servizio<bool(int modo)> DialogoDisegno2D{"DialogoDisegno2D", Elenco};
    // "Disegna sezione 3D" in mode `modo` (tipo 1 or 2, 10 for the register): true when "Ok"
    // stored the settings and the rows.
    Servizio<bool(int modo)> DialogoDisegno3D{"DialogoDisegno3D", Elenco};
    // "Disegna planimetria" of the plan of sections: true when "Ok" stored its settings.
    Servizio<bool()> DialogoPlanimetriaSezioni{"DialogoPlanimetriaSezioni", Elenco};
    // The section creators' dialogs: CreazioneEseguita (0) with the choices confirmed,
    // CreazioneAnnullata (1), or CreazioneInAttesa (2) behind the return button.
    Servizio<int(ScelteSezioniDaTriangoli& scelte)> DialogoSezioniDaTriangoli{
        "DialogoSezioniDaTriangoli", Elenco};
    Servizio<int(ScelteSezioniDaPoly3D& scelte)> DialogoSezioniDaPoly3D{"DialogoSezioniDaPoly3D",
                                                                        Elenco};
    Servizio<int(ScelteSezioniDaLineePoly& scelte)> DialogoSezioniDaLineePoly{
        "DialogoSezioniDaLineePoly", Elenco};
    Servizio<int(ScelteImportaSezione& scelte)> DialogoImportaSezione{"DialogoImportaSezione",
                                                                      Elenco};
    // The sections on a grid: true when "Ok" stored the choices.
    Servizio<bool(ScelteSezioniGriglia& scelte)> DialogoSezioniGriglia{"DialogoSezioniGriglia",
                                                                       Elenco};
    // "Importa Profilo Multiplo": false when cancelled.
    Servizio<bool(SceltaProfiloMultiplo& scelta)> DialogoProfiloMultiplo{"DialogoProfiloMultiplo",
                                                                         Elenco};
    // "Calcolo volumi per sezioni ragguagliate" (mode 1) or "Calcolo area sezioni" (mode 2);
    // it reads and, on Ok, writes the settings. False when cancelled.
    Servizio<bool(int modo, ImpostazioniGruppoSezCalcola& scelta)> DialogoGruppoSezCalcola{
        "DialogoGruppoSezCalcola", Elenco};
    // "Stampa dati gruppo sezioni" (Tag 1 the fields ticked, 2 a fixed format), which reads
    // and, on Ok, writes ZOV.ini [SEZIONI_STAMPE] and [TESTI-DATISEZIONE]; false when
    // cancelled.
    Servizio<bool(int tag, SceltaStampaSezione& scelta)> DialogoStampaGruppoSez{
        "DialogoStampaGruppoSez", Elenco};

    // ---- coordinate geometry
    // The drawing's calibration, its second stage: the right button of operation 701 opens it.
    Servizio<void()> DialogoCalibrazione{"DialogoCalibrazione", Elenco};
    // The alignment and square on its rows (RigheAllineamento): true when closed with "Ok",
    // the rows as left.
    Servizio<bool(std::vector<std::array<QString, 5>>& righe)> DialogoAllineamentoSquadro{
        "DialogoAllineamentoSquadro", Elenco};
    // The window of new points: shows DatiNuoviPunti and returns when closed.
    Servizio<void()> FinestraNuoviPunti{"FinestraNuoviPunti", Elenco};

    // ---- earthworks
    // The haul moments (TFinMomentiTrasporto); nothing when cancelled.
    Servizio<std::optional<SceltaMomento>()> DialogoMomenti{"DialogoMomenti", Elenco};
    // The cut and fill plan of the mode; nothing when cancelled.
    Servizio<std::optional<ScelteSterriRiporti>(int modo)> DialogoSterriRiporti{
        "DialogoSterriRiporti", Elenco};
};
extern TServiziRilievo ServiziRilievo;

// The names of the survey layer's services nobody has registered; empty once the program did.
QStringList ServiziRilievoMancanti();
