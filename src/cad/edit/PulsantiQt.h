#pragma once
// The push buttons of the CAD settings dialogs.
class QPushButton;
class QWidget;

// A button with its translated caption and object name that Enter in a field never presses.
QPushButton* Pulsante(QWidget* padre, const char* nome, const char* testo);
