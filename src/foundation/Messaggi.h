#pragma once
// The boxes that tell the user something or ask one value: errors and messages under the
// program's title, warnings and information under the caller's.
#include "platform/Interfaccia.h"

#include <QString>
#include <QVariant>

// MostraErrore and MostraMessaggio take the text as given (callers translate it) but show at
// most its first LunghezzaMassimaMessaggio characters.
constexpr qsizetype LunghezzaMassimaMessaggio = 1023;
int MostraErrore(const QString& testo, unsigned flag);
int MostraMessaggio(const QString& testo, unsigned flag);
int MostraAvviso(const QString& titolo, const QString& testo);
int MostraInformazione(const QString& titolo, const QString& testo);

// One value typed by the user, as a text variant, or the default unchanged when the user
// cancels.
QVariant ChiediValore(const QString& titolo, const QString& richiesta, const QVariant& predefinito);
