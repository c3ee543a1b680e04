#pragma once
// The interface languages: the index CAD.INI [INTERNAZIONALE] Lingua stores, a three-letter
// code and an English name each; the switch of the dictionary; and the captions of the open
// windows, which keep their Italian source so that a switch translates them again at once.
#include <QString>

class QListWidget;
class QObject;
class QWidget;

// The languages the program offers: a language is offered when its code occurs here.
inline const QString LingueDisponibili = QStringLiteral("ITA-ENG");

// The code of a language; "ENG" for an index outside the table.
QString CodiceLingua(int indice);
// The index of a code (blanks and letter case aside); 1, English, for a code not in the table.
int IndiceDaCodiceLingua(const QString& codice);
// The English name of a code (blanks and letter case aside); "English" for an unknown one.
QString NomeLingua(const QString& codice);
// The code of an English name (blanks and letter case aside); "ENG" for an unknown one.
QString CodiceDaNomeLingua(const QString& nome);

// The dictionary speaks the language of that index, and every open window's kept captions
// follow it.
void ImpostaLingua(int indice);
// The offered languages, reduced to those of CAD.INI [LANGUAGE] LangFilter when it is set,
// by name into the list; the current one selected.
void CaricaElencoLingue(QListWidget* elenco, int corrente);
// The index of the language selected in the list; `corrente` while none is selected.
int LeggiLinguaScelta(const QListWidget* elenco, int corrente);

// Sets the caption of a menu item, button, label or group translated, keeping its Italian
// source; the tooltip likewise.
void ImpostaTestoTradotto(QObject* oggetto, const QString& italiano);
void ImpostaSuggerimentoTradotto(QObject* oggetto, const QString& italiano);
// The kept captions and tooltips of the window and everything in it, in the current language.
void RitraduciFinestra(QWidget* finestra);
