#pragma once
// The button row of the earthwork dialogs, right-aligned: Ok (its object name given), Annulla
// (cancels the dialog) and Foglio (the sheet settings, connected by the dialog).
#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;

QHBoxLayout* PulsantiTerra(QDialog* dialogo, const char* nomeOk, const QString& testoOk,
                           const QString& testoAnnulla, const QString& testoFoglio,
                           QPushButton*& ok, QPushButton*& annulla, QPushButton*& foglio);
