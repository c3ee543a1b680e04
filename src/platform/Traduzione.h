#pragma once
// Run-time translation of the interface texts. The dictionary file (ZOV.mld in the
// program folder) is our own: UTF-8 text, one entry a line, the Italian text then one
// column per further language, separated by tabs; "\n" and "\t" inside a text stand for
// a line break and a tab; lines beginning with "#" are comments. Language 1 is Italian;
// language n reads column n. A missing or empty translation gives the Italian text.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

class Traduzione {
  public:
    bool Carica(const QString& percorso);
    void Svuota();
    void ImpostaLingua(int lingua) { Lingua = lingua; }
    int LinguaCorrente() const { return Lingua; }
    QString Traduci(const QString& testo) const;

  private:
    QHash<QString, QStringList> Voci;
    int Lingua = 1;
};

// The dictionary of the running program.
Traduzione& Dizionario();

// Shorthand used by every message text: the text in the current language.
QString Traduci(const QString& testo);

// The translated pattern with each "%s" filled in order ("%%" stands for "%").
QString TraduciFormato(const QString& modello, const QStringList& valori);
// The same filling of a pattern already translated, appended to `testo`: a report of thousands
// of lines builds none of its own.
void AccodaFormato(QString& testo, QStringView modello, std::span<const QStringView> valori);
