/*
 * Shared pieces for the windows that work on one section and two of its models: filling the model
 * lists, choosing the section, checking the choice and building the group boxes. A chosen section
 * name decides which models are listed, the two lists are refilled keeping earlier choices where
 * possible, and ControllaSezioneEModelli then judges the resulting texts. The builders hand back
 * pointers to widgets that belong to their Qt parents, and the window connects the signals itself.
 */
#include "survey/sections/forms/ModelliSezioneQt.h"

#include "forms/ControlliQt.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/sections/computations/VELSezioniArea.h"
#include "survey/sections/forms/TFinSceltaSezione.h"
#include "survey/sections/store/VELSezioni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// A blank section name means none is chosen yet, so the models of the current job's points are
// offered instead of a section's.
QStringList NomiModelliDaMostrare(const QString& sezione) {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    return sezione.trimmed().isEmpty()
               ? LeggiNomiModelliPunti(nullptr, lavoro)
               : LeggiNomiModelliSezione(nullptr, sezione.trimmed(), lavoro);
}

void RiempiModelliSezione(QComboBox* quota1, QComboBox* quota2, const QStringList& nomi,
                          const QString& q1, const QString& q2) {
    const auto riempi = [&nomi](QComboBox* elenco, const QString& salvato, int predefinito) {
        elenco->clear();
        elenco->addItems(nomi);
        const int trovato = salvato.isEmpty() ? -1 : elenco->findText(salvato);
        // A saved name that is empty or no longer listed falls back to the default position,
        // limited to the last item. With a single model the second list gets min(1, 0) = 0, the
        // same model as the first; with no models it gets -1, nothing selected.
        elenco->setCurrentIndex(trovato >= 0 ? trovato
                                             : std::min(predefinito, elenco->count() - 1));
    };
    riempi(quota1, q1, 0);
    riempi(quota2, q2, 1);
}

// Returns false when no section was picked, leaving the label and both lists as they were.
bool SezioneDalSelettore(QLabel* nome, QComboBox* quota1, QComboBox* quota2) {
    const QString sezione = ScegliSezione();
    if (sezione.trimmed().isEmpty())
        return false;
    // Both current texts are copied out as arguments before RiempiModelliSezione clears the lists;
    // reading them after the clearing would lose the choices.
    nome->setText(sezione);
    // The models chosen stay chosen where the new section holds them.
    RiempiModelliSezione(quota1, quota2, NomiModelliDaMostrare(sezione), quota1->currentText(),
                         quota2->currentText());
    return true;
}

// Returns the message for the first problem found, or an empty string when all is well. The order
// matters: the comparison of the two models makes sense only once both are known to be filled in.
QString ControllaSezioneEModelli(const QString& sezione, const QString& q1, const QString& q2) {
    if (sezione.trimmed().isEmpty())
        return Traduci("Attenzione: è necessario specificare il nome della sezione");
    if (q1.trimmed().isEmpty())
        return Traduci("Attenzione: è necessario specificare il primo strato/modello");
    if (q2.trimmed().isEmpty())
        return Traduci("Attenzione: è necessario specificare il secondo strato/modello");
    // Case and outer spaces are ignored, so "Terra" and "terra " count as the same model. This
    // also catches the single-model case, where both lists fall back to the same item.
    if (q1.trimmed().compare(q2.trimmed(), Qt::CaseInsensitive) == 0)
        return MessaggioModelliUguali(q1.trimmed());
    return {};
}

// The pointers are passed by reference and set here, so the caller can connect the button and
// update the label.
QGroupBox* GruppoSceltaSezione(QWidget* genitore, QLabel*& nome, QPushButton*& seleziona) {
    auto* gruppo = RiquadroNominato(genitore, "GruppoSezione", "Selezionare la sezione:");
    nome = EtichettaNominata(gruppo, "NomeSezione");
    seleziona = Pulsante(gruppo, "SelezionaButton", "Seleziona...");
    auto* riga = new QHBoxLayout(gruppo);
    riga->addWidget(nome, 1);
    riga->addWidget(seleziona);
    return gruppo;
}

QGroupBox* GruppoModelliSezione(QWidget* genitore, QComboBox*& quota1, QComboBox*& quota2) {
    auto* gruppo = RiquadroNominato(genitore, "GruppoQuota", "Strato/Modello:");
    quota1 = ElencoNominato(gruppo, "NomeQuota1");
    quota2 = ElencoNominato(gruppo, "NomeQuota2");
    ModuloRighe(gruppo, {{"Strato/Modello 1:", quota1}, {"Strato/Modello 2:", quota2}});
    return gruppo;
}

// Only builds the controls: the caller has to connect GeneraDxf to AbilitaDimensioniDxf and call
// it once for the starting state.
ControlliUscite CreaControlliUscite(QWidget* genitore, const char* titoloScala,
                                    const QStringList& scale) {
    ControlliUscite c{};
    const auto casella = [](QWidget* gruppo, const char* nome, const char* testo) {
        auto* casella = new QCheckBox(Traduci(testo), gruppo);
        casella->setObjectName(nome);
        return casella;
    };
    const auto campo = [](QWidget* gruppo, const char* nome) {
        auto* campo = new QLineEdit(gruppo);
        campo->setObjectName(nome);
        return campo;
    };
    c.GruppoStampe = RiquadroNominato(genitore, "GruppoStampe", "Stampe:");
    c.StampaFile = casella(c.GruppoStampe, "StampaFile", "Stampa su file");
    c.StampaCarta = casella(c.GruppoStampe, "StampaCarta", "Stampa su carta");
    auto* stampe = new QVBoxLayout(c.GruppoStampe);
    stampe->addWidget(c.StampaFile);
    stampe->addWidget(c.StampaCarta);

    // This group gets no title; the "Genera dxf" check in its first row takes that place.
    c.GruppoDxf = new QGroupBox(genitore);
    c.GruppoDxf->setObjectName("GruppoDxf");
    c.GeneraDxf = casella(c.GruppoDxf, "GeneraDxf", "Genera dxf");
    c.TitHTesto = new QLabel(Traduci("Altezza testi:"), c.GruppoDxf);
    c.HTesto = campo(c.GruppoDxf, "HTesto");
    c.TitDist = new QLabel(Traduci("Distanza tra le righe:"), c.GruppoDxf);
    c.Dist = campo(c.GruppoDxf, "Dist");
    c.TitScala = new QLabel(Traduci(titoloScala), c.GruppoDxf);
    c.Scala = new QComboBox(c.GruppoDxf);
    c.Scala->setObjectName("Scala");
    c.Scala->addItems(scale);
    auto* dxf = new QFormLayout(c.GruppoDxf);
    dxf->addRow(c.GeneraDxf);
    dxf->addRow(c.TitHTesto, c.HTesto);
    dxf->addRow(c.TitDist, c.Dist);
    dxf->addRow(c.TitScala, c.Scala);
    return c;
}

// GeneraDxf itself is left out of the list, otherwise switching it off would make it impossible to
// switch on again.
void AbilitaDimensioniDxf(const ControlliUscite& c) {
    const bool attivi = c.GeneraDxf->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{c.TitHTesto, c.HTesto, c.TitDist, c.Dist,
                                                      c.TitScala, c.Scala})
        w->setEnabled(attivi);
}
