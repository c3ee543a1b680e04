#pragma once
// The controls the section window and the section group window share: numeric edits checked
// as they lose the focus, radio groups, and the two groups of an elevation
// change ("Fattore moltiplicativo", "Quota da sommare alla base", each with its "Applica a:"
// range) with the reading of what they say.
#include "forms/ControlliQt.h"

#include <QStringList>

#include <initializer_list>

class QBoxLayout;
struct IntervalloValori;
struct ModificaQuote;

// A numeric edit holding `testo`, whose focus-out `filtro` watches; its message on a wrong
// number is `messaggio` (UTF-8, translated when shown).
QLineEdit* EditNumerico(QWidget* genitore, QObject* filtro, const char* nome, const char* testo,
                        const char* messaggio);
// The edit's trimmed text as a number; otherwise its message, the focus back on it and false.
// `inVerifica` is true while the message shows, so that the focus-out it causes is not
// checked again.
bool LeggiEditNumerico(QLineEdit* edit, double& valore, bool& inVerifica);
// A group box of radio buttons (ids from 0) in a row, the first checked.
QGroupBox* SceltaRadio(QWidget* genitore, const char* nome, const char* titolo,
                       std::initializer_list<const char*> voci, QButtonGroup*& gruppo);
// The list holds `voci`, the item `scelta` (brought within them) chosen; none when empty.
void RiempiElenco(QComboBox* elenco, const QStringList& voci, int scelta);

// One group of an elevation change: the check box, its value and its range.
struct GruppoModificaQuote {
    QCheckBox* Attiva = nullptr;
    QLineEdit* Valore = nullptr;
    QGroupBox* Applica = nullptr;
    QButtonGroup* GruppoApplica = nullptr;
    QLineEdit *Minimo = nullptr, *Massimo = nullptr;
};
// Builds the factor group (`fattore` true: "AmplModCheckFattore", "AmplModFattore" at
// "1.000" ...) or the offset group ("AmplModCheckQuota", "AmplModQuota" at "0.000" ...) into
// `riga`: the check enables the value and the "Applica a:" choice, its second item the range.
GruppoModificaQuote CostruisciGruppoModificaQuote(QWidget* genitore, QObject* filtro,
                                                  QBoxLayout* riga, bool fattore);
// The choices of the elevation panel beside the change itself, added to `riga`: which models
// "Applica" changes ("AmplModQualiStrati" "Amplifica-Modifica-Azzera:", every one or the one
// of "AmplModElencoStrati", enabled on that choice) and the pair "Copia" copies
// ("CopiaStrati" "Copia Strato/Modello": "DA:" the list named `nomeDa`, "A:" "ElencoStratiA").
struct ModelliModificaQuote {
    QGroupBox* QualiStrati = nullptr;
    QButtonGroup* GruppoQualiStrati = nullptr;
    QComboBox* ElencoStrati = nullptr;
    QGroupBox* Copia = nullptr;
    QComboBox *Da = nullptr, *A = nullptr;
};
ModelliModificaQuote CostruisciModelliModificaQuote(QWidget* genitore, QBoxLayout* riga,
                                                    const char* nomeDa);
// The change the two groups say: refused, after its message, with neither on or a wrong
// number; a factor 0 asks first ("Continuare?", No refuses).
bool LeggiModificaQuote(const GruppoModificaQuote& fattore, const GruppoModificaQuote& quota,
                        bool& inVerifica, ModificaQuote& modifica);
