/*
 * Keeps the table of interface languages and retranslates open windows when the language changes.
 * Captions and tooltips set through this code leave their Italian source on the object as a
 * dynamic property, and a switch walks the windows and translates again from that source. Lookups
 * by code or name share one search and fall back to English. The list of languages may show fewer
 * rows than the table has, so a choice is traced back through its displayed name and not its row.
 */
#include "shell/CADTraduzioni.h"

#include "foundation/CADImpostazioni.h"
#include "platform/Traduzione.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

#include <array>

namespace {

struct Lingua {
    const char* Codice;
    const char* Nome;
};

// By index: the dictionary numbers its languages from 1 in this order.
constexpr std::array<Lingua, 20> Lingue{
    {{"ITA", "Italian"},   {"ENG", "English"},    {"GER", "German"},   {"FRE", "French"},
     {"SPA", "Spanish"},   {"POR", "Portuguese"}, {"CZE", "Czech"},    {"SLO", "Slovak"},
     {"BUL", "Bulgarian"}, {"JAP", "Japanese"},   {"RUS", "Russian"},  {"POL", "Polish"},
     {"HUN", "Hungarian"}, {"TUR", "Turkish"},    {"ROM", "Romanian"}, {"UKR", "Ukrainian"},
     {"FIN", "Finnish"},   {"EST", "Estonian"},   {"SER", "Serbian"},  {"CHN", "Chinese"}}};

// The position of "ENG" in the table above, used as the fallback; it must follow any reordering of
// the rows.
constexpr int Inglese = 1;

// [LANGUAGE] LangFilter: the codes of the languages the list may show; empty for all.
const Impostazione<QString> FiltroLingue{FileImpostazioniCAD, "LANGUAGE", "LangFilter", ""};

// The row of a code or a name in the table, -1 when none has it.
int RigaLingua(const QString& testo, const char* Lingua::*campo) {
    // Both sides are compared in upper case and the searched text is trimmed, so " eng " finds row
    // 1.
    const QString cercato = testo.trimmed().toUpper();
    for (size_t i = 0; i < Lingue.size(); ++i)
        if (cercato == QString::fromLatin1(Lingue[i].*campo).toUpper())
            return static_cast<int>(i);
    return -1;
}

// The Italian sources of a caption and of a tooltip.
constexpr const char* TestoItaliano = "TestoItaliano";
constexpr const char* SuggerimentoItaliano = "SuggerimentoItaliano";

// The generic widget case must stay last: buttons, labels and group boxes are widgets too and
// would otherwise get a window title in place of their visible text. Objects of other kinds are
// left alone.
void ApplicaTesto(QObject* oggetto, const QString& testo) {
    if (auto* azione = qobject_cast<QAction*>(oggetto))
        azione->setText(testo);
    else if (auto* pulsante = qobject_cast<QAbstractButton*>(oggetto))
        pulsante->setText(testo);
    else if (auto* etichetta = qobject_cast<QLabel*>(oggetto))
        etichetta->setText(testo);
    else if (auto* gruppo = qobject_cast<QGroupBox*>(oggetto))
        gruppo->setTitle(testo);
    else if (auto* finestra = qobject_cast<QWidget*>(oggetto))
        finestra->setWindowTitle(testo);
}

void ApplicaSuggerimento(QObject* oggetto, const QString& testo) {
    if (auto* azione = qobject_cast<QAction*>(oggetto))
        azione->setToolTip(testo);
    else if (auto* widget = qobject_cast<QWidget*>(oggetto))
        widget->setToolTip(testo);
}

// An object without a stored source is skipped, so text set by other means, such as data, is not
// touched.
void Ritraduci(QObject* oggetto) {
    const QVariant testo = oggetto->property(TestoItaliano);
    if (testo.isValid())
        ApplicaTesto(oggetto, Traduci(testo.toString()));
    const QVariant suggerimento = oggetto->property(SuggerimentoItaliano);
    if (suggerimento.isValid())
        ApplicaSuggerimento(oggetto, Traduci(suggerimento.toString()));
}

} // namespace

QString CodiceLingua(int indice) {
    if (indice < 0 || indice >= static_cast<int>(Lingue.size()))
        return QString::fromLatin1(Lingue[Inglese].Codice);
    return QString::fromLatin1(Lingue[static_cast<size_t>(indice)].Codice);
}

int IndiceDaCodiceLingua(const QString& codice) {
    const int riga = RigaLingua(codice, &Lingua::Codice);
    return riga < 0 ? Inglese : riga;
}

QString NomeLingua(const QString& codice) {
    return QString::fromLatin1(Lingue[static_cast<size_t>(IndiceDaCodiceLingua(codice))].Nome);
}

QString CodiceDaNomeLingua(const QString& nome) {
    const int riga = RigaLingua(nome, &Lingua::Nome);
    return CodiceLingua(riga < 0 ? Inglese : riga);
}

void ImpostaLingua(int indice) {
    // The table counts from 0 and the dictionary from 1: English, index 1, becomes 2. The
    // dictionary must switch before the windows are translated.
    Dizionario().ImpostaLingua(indice + 1);
    for (QWidget* finestra : QApplication::topLevelWidgets())
        RitraduciFinestra(finestra);
}

void CaricaElencoLingue(QListWidget* elenco, int corrente) {
    const QString filtro = FiltroLingue.Valore().trimmed().toUpper();
    elenco->clear();
    for (int indice = 0; indice < static_cast<int>(Lingue.size()); ++indice) {
        const QString codice = CodiceLingua(indice).toUpper();
        // Both tests look for the code as a substring, so the filter may use any separator, as in
        // "ITA-ENG" or "ITA,ENG".
        if (!LingueDisponibili.contains(codice) || (!filtro.isEmpty() && !filtro.contains(codice)))
            continue;
        elenco->addItem(NomeLingua(codice));
        // The current language is matched by table index but selected by list row: with a filter
        // of "ENG", index 1 sits in row 0.
        if (indice == corrente)
            elenco->setCurrentRow(elenco->count() - 1);
    }
}

int LeggiLinguaScelta(const QListWidget* elenco, int corrente) {
    const QListWidgetItem* scelta = elenco->currentItem();
    // Nothing offered or nothing chosen: the language stays, never a silent switch to English.
    if (!scelta || !scelta->isSelected())
        return corrente;
    return IndiceDaCodiceLingua(CodiceDaNomeLingua(scelta->text()));
}

void ImpostaTestoTradotto(QObject* oggetto, const QString& italiano) {
    // The source is stored before translation; keeping the translated text instead would leave the
    // next switch nothing Italian to look up.
    oggetto->setProperty(TestoItaliano, italiano);
    ApplicaTesto(oggetto, Traduci(italiano));
}

void ImpostaSuggerimentoTradotto(QObject* oggetto, const QString& italiano) {
    oggetto->setProperty(SuggerimentoItaliano, italiano);
    ApplicaSuggerimento(oggetto, Traduci(italiano));
}

void RitraduciFinestra(QWidget* finestra) {
    Ritraduci(finestra);
    // The search is recursive and also reaches dialogs owned by the window, which may be visited
    // again as top-level windows; the repeat is harmless because each pass starts from the Italian
    // source.
    for (QObject* figlio : finestra->findChildren<QObject*>())
        Ritraduci(figlio);
}
