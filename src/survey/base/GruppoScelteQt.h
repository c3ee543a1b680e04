#pragma once
// The frames of radio buttons of the plan dialogs.
#include "forms/ControlliQt.h"

#include <initializer_list>
#include <utility>

// A frame of radio buttons, one per (id, caption), stacked; the group named `nome`.
QButtonGroup* GruppoScelte(QGroupBox* riquadro, const char* nome,
                           std::initializer_list<std::pair<int, const char*>> voci);
// Checks the button of that id, when the group has one.
void ScegliNelGruppo(QButtonGroup* gruppo, int id);
