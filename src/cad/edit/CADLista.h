#pragma once
// LISTA (command 121): the selected entities shown one after the other in the information
// dialog of their kind (CADInfoEntita.h), under one undo operation.
constexpr int ComandoLista = 121;

// With entities selected the walk at once, otherwise the selection phase first.
void AvviaComandoLista();
// The end of the LISTA selection phase.
void ConcludiSelezioneLista(int selezionati);

// How the selection phase of LISTA ends: the walk, even over an empty selection, which then
// shows nothing.
void RegistraFineSelezioneLista();
