/*
 * Builds the edits, radio groups and panels of an elevation change and reads them back into one
 * ModificaQuote. The builders return plain structs of widget pointers; the widgets belong to their
 * Qt parents, so the structs may be copied but hold good only while the dialog lives. Choices
 * travel as checked ids, where id 1 is the narrower one: a range, or a single model. Reading goes
 * from LeggiModificaQuote through each checked group down to LeggiEditNumerico, and the first
 * wrong number ends it after its message.
 */
#include "survey/sections/forms/ModificaQuoteQt.h"

#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/sections/store/VELOpzioniAvanzateSezione.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace {

// The range needs both the check box and the second "Applica a:" choice. With the box off, id 1
// still leaves Minimo and Massimo disabled, but the choice itself is kept for when the box is
// checked again.
void AbilitaGruppoModifica(const GruppoModificaQuote& g) {
    const bool attivo = g.Attiva->isChecked();
    g.Valore->setEnabled(attivo);
    g.Applica->setEnabled(attivo);
    const bool intervallo = attivo && g.GruppoApplica->checkedId() == 1;
    g.Minimo->setEnabled(intervallo);
    g.Massimo->setEnabled(intervallo);
}

bool LeggiGruppoModifica(const GruppoModificaQuote& g, bool& inVerifica, double& valore,
                         IntervalloValori& intervallo) {
    if (!LeggiEditNumerico(g.Valore, valore, inVerifica))
        return false;
    // With "Tutti i valori" the two limits are not even parsed, so a wrong number left in a
    // disabled edit cannot refuse the change. With a range, Massimo is read only after Minimo
    // proved right, which keeps it to one message at a time.
    intervallo.Tutti = g.GruppoApplica->checkedId() != 1;
    return intervallo.Tutti || (LeggiEditNumerico(g.Minimo, intervallo.Min, inVerifica) &&
                                LeggiEditNumerico(g.Massimo, intervallo.Max, inVerifica));
}

} // namespace

QLineEdit* EditNumerico(QWidget* genitore, QObject* filtro, const char* nome, const char* testo,
                        const char* messaggio) {
    auto* edit = new QLineEdit(QString::fromLatin1(testo), genitore);
    edit->setObjectName(QString::fromLatin1(nome));
    // The property does two jobs: it holds the untranslated message, and its presence tells the
    // focus-out filter of the group window that this edit must be checked.
    edit->setProperty("MessaggioNumero", QString::fromUtf8(messaggio));
    edit->installEventFilter(filtro);
    return edit;
}

bool LeggiEditNumerico(QLineEdit* edit, double& valore, bool& inVerifica) {
    bool numero = false;
    valore = edit->text().trimmed().toDouble(&numero);
    if (numero)
        return true;
    inVerifica = true;
    MostraMessaggio(Traduci(edit->property("MessaggioNumero").toString()), MB_OK | MB_ICONWARNING);
    edit->setFocus();
    inVerifica = false;
    return false;
}

QGroupBox* SceltaRadio(QWidget* genitore, const char* nome, const char* titolo,
                       std::initializer_list<const char*> voci, QButtonGroup*& gruppo) {
    auto* riquadro = new QGroupBox(Traduci(QString::fromUtf8(titolo)), genitore);
    riquadro->setObjectName(QString::fromLatin1(nome));
    gruppo = new QButtonGroup(riquadro);
    auto* forma = new QHBoxLayout(riquadro);
    int id = 0;
    for (const char* testo : voci) {
        auto* voce = new QRadioButton(Traduci(QString::fromUtf8(testo)), riquadro);
        // The object names are the group's name plus the id, for example "AmplModQualiStrati0" and
        // "AmplModQualiStrati1".
        voce->setObjectName(QString::fromLatin1(nome) + QString::number(id));
        gruppo->addButton(voce, id++);
        forma->addWidget(voce);
    }
    // voci must hold at least one caption, or there is no button 0 to check. setChecked does not
    // emit idClicked, so whatever depends on the choice has to be set once by the caller.
    gruppo->button(0)->setChecked(true);
    return riquadro;
}

void RiempiElenco(QComboBox* elenco, const QStringList& voci, int scelta) {
    elenco->clear();
    elenco->addItems(voci);
    // An empty list is handled apart because std::clamp needs its lower bound not above the upper,
    // and here they would be 0 and -1. With three items, scelta 5 becomes 2 and -1 becomes 0.
    elenco->setCurrentIndex(voci.isEmpty() ? -1 : std::clamp(scelta, 0, int(voci.size()) - 1));
}

GruppoModificaQuote CostruisciGruppoModificaQuote(QWidget* genitore, QObject* filtro,
                                                  QBoxLayout* riga, bool fattore) {
    auto* riquadro = new QGroupBox(genitore);
    auto* forma = new QGridLayout(riquadro);
    GruppoModificaQuote g;
    if (fattore) {
        g.Attiva = CasellaNominata(riquadro, "AmplModCheckFattore", "Fattore moltiplicativo");
        g.Valore = EditNumerico(riquadro, filtro, "AmplModFattore", "1.000",
                                "Attenzione: il fattore moltiplicativo non è corretto");
    } else {
        g.Attiva = CasellaNominata(riquadro, "AmplModCheckQuota", "Quota da sommare alla base");
        g.Valore = EditNumerico(riquadro, filtro, "AmplModQuota", "0.000",
                                "Attenzione: la quota da aggiungere alla base non è corretta");
    }
    g.Applica =
        SceltaRadio(riquadro, fattore ? "AmplModFattoreApplica" : "AmplModQuotaApplica",
                    "Applica a:", {"Tutti i valori", "Varlori compresi tra"}, g.GruppoApplica);
    g.Minimo = EditNumerico(riquadro, filtro, fattore ? "AmplModFattoreMin" : "AmplModQuotaMin",
                            "0", "Attenzione: il valore minimo non è corretto");
    g.Massimo = EditNumerico(riquadro, filtro, fattore ? "AmplModFattoreMax" : "AmplModQuotaMax",
                             "0", "Attenzione: il valore massimo non è corretto");
    forma->addWidget(g.Attiva, 0, 0);
    forma->addWidget(g.Valore, 0, 1);
    forma->addWidget(g.Applica, 1, 0, 1, 2);
    forma->addWidget(g.Minimo, 2, 0);
    forma->addWidget(g.Massimo, 2, 1);
    riga->addWidget(riquadro);
    // The lambdas copy g, which is a local, so they keep valid pointers after the return. With
    // riquadro as context the connections end together with the box.
    QObject::connect(g.Attiva, &QCheckBox::toggled, riquadro, [g] { AbilitaGruppoModifica(g); });
    QObject::connect(g.GruppoApplica, &QButtonGroup::idClicked, riquadro,
                     [g] { AbilitaGruppoModifica(g); });
    // Neither signal has fired yet, so the first enabled state is set by hand.
    AbilitaGruppoModifica(g);
    return g;
}

ModelliModificaQuote CostruisciModelliModificaQuote(QWidget* genitore, QBoxLayout* riga,
                                                    const char* nomeDa) {
    ModelliModificaQuote m;
    m.QualiStrati =
        SceltaRadio(genitore, "AmplModQualiStrati", "Amplifica-Modifica-Azzera:",
                    {"Tutti gli strati/modelli", "Uno strato/modello"}, m.GruppoQualiStrati);
    m.ElencoStrati = ElencoNominato(m.QualiStrati, "AmplModElencoStrati");
    m.QualiStrati->layout()->addWidget(m.ElencoStrati);
    riga->addWidget(m.QualiStrati);
    // This follows clicks only; the state at opening is up to the window, which the group window
    // sets in RiempiElenchiModelli.
    QObject::connect(m.GruppoQualiStrati, &QButtonGroup::idClicked, m.QualiStrati,
                     [elenco = m.ElencoStrati](int id) { elenco->setEnabled(id == 1); });

    m.Copia = RiquadroNominato(genitore, "CopiaStrati", "Copia Strato/Modello");
    m.Da = ElencoNominato(m.Copia, nomeDa);
    m.A = ElencoNominato(m.Copia, "ElencoStratiA");
    auto* copia = new QGridLayout(m.Copia);
    copia->addWidget(new QLabel(Traduci("DA:"), m.Copia), 0, 0);
    copia->addWidget(m.Da, 0, 1);
    copia->addWidget(new QLabel(Traduci("A:"), m.Copia), 1, 0);
    copia->addWidget(m.A, 1, 1);
    riga->addWidget(m.Copia);
    return m;
}

// Pass a fresh modifica: an operation that is not checked leaves its field as it was, and a
// refusal can come after the factor has already been stored.
bool LeggiModificaQuote(const GruppoModificaQuote& fattore, const GruppoModificaQuote& quota,
                        bool& inVerifica, ModificaQuote& modifica) {
    if (!fattore.Attiva->isChecked() && !quota.Attiva->isChecked()) {
        MostraMessaggio(Traduci("ATTENZIONE: E' necessario specificare almeno una operazione da "
                                "eseguire (\"Fattore moltiplicativo\" o \"Quota da sommare alla "
                                "base\")"),
                        MB_OK | MB_ICONWARNING);
        return false;
    }
    double valore = 0;
    if (fattore.Attiva->isChecked()) {
        if (!LeggiGruppoModifica(fattore, inVerifica, valore, modifica.IntervalloFattore))
            return false;
        modifica.Fattore = valore;
    }
    if (quota.Attiva->isChecked()) {
        if (!LeggiGruppoModifica(quota, inVerifica, valore, modifica.IntervalloAddendo))
            return false;
        modifica.Addendo = valore;
    }
    // A missing factor passes without a question. A factor counts as 0 when its absolute value is
    // below TolleranzaGeometrica, so a tiny value such as a mistyped one can ask too, not just an
    // exact 0.
    if (!modifica.Fattore || std::abs(*modifica.Fattore) >= TolleranzaGeometrica)
        return true;
    return MostraMessaggio(Traduci("ATTENZIONE: Il fattore moltiplicativo è uguale a 0! "
                                   "Tutte le quote verranno azzerate!\nContinuare?"),
                           MB_YESNO | MB_ICONQUESTION) == IDYES;
}
