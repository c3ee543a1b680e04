#pragma once
// A titled box of radio buttons, the survey dialogs' radio group: the buttons take the ids
// 0, 1, ... in order and the object names `nome` followed by their id; none is checked.
#include "forms/ControlliQt.h"

#include <QStringList>

QButtonGroup* GruppoScelte(QGroupBox* riquadro, const char* nome, const QStringList& voci);
QGroupBox* RiquadroScelte(QWidget* genitore, const char* nome, const QString& titolo,
                          const QStringList& voci, QButtonGroup*& gruppo);
// The checked id, -1 when none; checking -1 clears the group.
void SelezionaScelta(QButtonGroup* gruppo, int id);
