#pragma once
// The check of a number field of the plan dialogs when the user leaves it.
#include <QString>

class QLineEdit;

// True when the trimmed text is a number ("." as separator). Otherwise the message is shown
// and the focus goes back into the field; the fields left while it goes back are not checked
// then, so that two wrong fields do not keep taking the focus from each other.
bool ControllaCampoNumerico(QLineEdit* campo, const QString& messaggio);
