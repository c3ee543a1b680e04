#pragma once
// SPOSTA (201), DUPLICA (203) and RUOTA (205): the selected entities are moved, copied or
// turned in plan once, by a base point and a second point (or a typed angle), under one
// undo operation. Without a selection each command first opens its selection phase (202,
// 204, 206), whose end continues the command.
#include <QString>

constexpr int ComandoSposta = 201;
constexpr int ComandoDuplica = 203;
constexpr int ComandoRuota = 205;

// Cores over the selected (mark > 0), visible heads of the drawing list, each with its
// continuation records. Every record changed is first copied to the undo log under `id` and
// `codice`, then stamped with `id`; copies are added through the adders under the same id.
// Move and copy go by (second - base) in E, N and elevation; the rotation turns in plan by
// `angolo` radians counter-clockwise about (centro X, centro Y), elevations unchanged. Move
// and rotation end by regenerating the drawing with a rebuilt display list.
void SpostaEntitaSelezionate(int codice, int id, double baseX, double baseY, double baseZ,
                             double secondoX, double secondoY, double secondoZ);
void DuplicaEntitaSelezionate(int codice, int id, double baseX, double baseY, double baseZ,
                              double secondoX, double secondoY, double secondoZ);
void RuotaEntitaSelezionate(int codice, int id, double centroX, double centroY, double centroZ,
                            double angolo);
// Every entity of the drawing list, selected or not, frozen or not, under the plane similarity
// `r`, each logged and stamped under `id` and `codice` first, so that one undo of `id` takes
// the whole change back; then the drawing regenerates.
struct Rototraslazione;
void RototraslaTutteLeEntita(int codice, int id, const Rototraslazione& r);

// Start routines of the registry entries 201, 203 and 205.
void AvviaComandoSposta();
void AvviaComandoDuplica();
void AvviaComandoRuota();

// The end of the selection phase 202, 204 or 206 with entities selected: the command goes
// on to its base point (201, 203 or 205).
void ContinuaSpostaDuplicaRuota(int faseSelezione);

// Steps of 201, 203, 205: base point (step 0), then second point or angle (step 1); a
// click (left 0, right 1 cancels), Enter (13) with a typed point or angle, Esc (27), and the
// rubber band that follows the pointer at step 1.
void SpostaDuplicaRuotaMouseDown(int x, int y, int pulsante);
void SpostaDuplicaRuotaKeyDown(int tasto, const QString& rigaComando);
void SpostaDuplicaRuotaMouseMove(int x, int y);

// How the three commands end when cancelled (rubber band off the image).
void RegistraAnnullamentoSpostaDuplicaRuota();

// How the selection phases 202, 204 and 206 end: the command goes on with the base point.
void RegistraFineSelezioneSpostaDuplicaRuota();
