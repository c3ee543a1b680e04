/*
 * Builds and runs the part that two model-drawing dialogs have in common: the choice of models,
 * layer and text scale, and the height and rotation of the numbers. Stored settings enter through
 * MostraValoriComuni and return through ValoriComuni, with the sheet's rows and ticked models
 * handled by helpers alongside. The numeric checks run when an edit is left and again from
 * SceltePronte, which must succeed before the values are read back.
 */
#include "survey/dtm/FinestraDisegnoModelliQt.h"

#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"
#include "survey/base/ScelteRadioQt.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

FinestraDisegnoModelli::FinestraDisegnoModelli(bool tavola, QWidget* genitore)
    : FinestraTavola(tavola, genitore) {
    // The call fills GruppoDisegna, so it has to come before the connect below, and it gives the
    // box the layout that then takes the list.
    RiquadroDisegna =
        RiquadroScelte(this, "GruppoDisegna",
                       "Disegna:", {"Tutti gli strati/modelli", "Strato/Modello:"}, GruppoDisegna);
    ElencoQuote = ElencoNominato(RiquadroDisegna, "ElencoQuote");
    RiquadroDisegna->layout()->addWidget(ElencoQuote);

    RiquadroLayer = RiquadroScelte(
        this, "GruppoLayer", "Layer:", {"Layer unico", "Layer per strato/modello"}, GruppoLayer);
    RiquadroScala = RiquadroScelte(this, "GruppoScalaTesti", "Scala testi:", VociScaleTesti(),
                                   GruppoScalaTesti);

    RiquadroNumeri = RiquadroNominato(this, "GruppoNumeri", "Numeri:");
    HTesto = CampoNominato(RiquadroNumeri, "HTesto");
    Rotazione = CampoNominato(RiquadroNumeri, "Rotazione");
    ModuloRighe(RiquadroNumeri, {{"Altezza testo:", HTesto}, {"Rotazione:", Rotazione}});

    connect(GruppoDisegna, &QButtonGroup::idClicked, this, [this] { GruppoDisegnaClick(); });
    connect(HTesto, &QLineEdit::editingFinished, this, [this] { HTestoExit(); });
    connect(Rotazione, &QLineEdit::editingFinished, this, [this] { RotazioneExit(); });
}

void FinestraDisegnoModelli::MostraValoriComuni(const ValoriComuniDisegno& c) {
    RiempiModelliDialogo(ElencoQuote, ElencoQuoteTav, c.UltimoStrato, c.ElencoQuote);
    // Despite its name, TuttiStrati at 1 selects the single model; any other value, say 7, falls
    // back to 0, all models.
    SelezionaScelta(GruppoDisegna, c.TuttiStrati == 1 ? 1 : 0);
    SelezionaScelta(GruppoLayer, c.Layer);
    SelezionaScalaTesti(GruppoScalaTesti, c.ScalaTesti);
    SelezionaScelta(GruppoNuovoDisegno, c.NuovoDisegno);
    HTesto->setText(c.NumHTesto);
    Rotazione->setText(c.NumRotazione);
    MostraRigheTavola(c.Gestione, c.DistRighe, c.NumRighe, c.HTitolo);
}

ValoriComuniDisegno FinestraDisegnoModelli::ValoriComuni() const {
    ValoriComuniDisegno c;
    c.ScalaTesti = ScalaTestiScelta(GruppoScalaTesti);
    // checkedId() is -1 with no button chosen: here that becomes 0, but Layer and NuovoDisegno
    // below would carry the -1 into the settings.
    c.TuttiStrati = GruppoDisegna->checkedId() == 1 ? 1 : 0;
    c.UltimoStrato = ElencoQuote->currentText();
    c.Layer = GruppoLayer->checkedId();
    c.NuovoDisegno = GruppoNuovoDisegno->checkedId();
    c.NumHTesto = HTesto->text();
    c.NumRotazione = Rotazione->text();
    LeggiRigheTavola(c.Gestione, c.DistRighe, c.NumRighe, c.HTitolo);
    LeggiSpunteModelli(ElencoQuoteTav, c.ElencoQuote, c.ModelliTavola);
    return c;
}

// The list matters only for button 1, the single model, so it is greyed for the other choice.
void FinestraDisegnoModelli::GruppoDisegnaClick() {
    ElencoQuote->setEnabled(GruppoDisegna->checkedId() == 1);
}

bool FinestraDisegnoModelli::HTestoExit() {
    return Numeri.Reale(HTesto, "Attenzione: L'altezza del testo non è corretta");
}
bool FinestraDisegnoModelli::RotazioneExit() {
    return Numeri.Reale(Rotazione, "Attenzione: La rotazione del testo non è corretta");
}

// The || chain stops at the first bad number, so later fields are not checked until that one is
// corrected.
bool FinestraDisegnoModelli::SceltePronte(int propria, const char* messaggioPropria) {
    // Every number is checked before anything is stored.
    if (!HTestoExit() || !RotazioneExit() || !DistRigheExit() || !HTitoloExit())
        return false;
    // A null result means no choice is missing; otherwise it is the text to show. An index of -1
    // means that no model is selected in the list.
    const char* mancante =
        SceltaMancanteDisegno(Tavola, GruppoDisegna->checkedId(), ElencoQuote->currentIndex() >= 0,
                              GruppoLayer->checkedId(), GruppoScalaTesti->checkedId(), propria,
                              messaggioPropria, GruppoNuovoDisegno->checkedId());
    if (!mancante)
        return true;
    MostraMessaggio(Traduci(QString::fromUtf8(mancante)), MB_OK | MB_ICONWARNING);
    return false;
}
