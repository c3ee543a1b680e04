/*
 * Lets the user choose what to do with a polyline projected on the terrain model and passes the
 * choices to the command. FormShow restores the check boxes and radio choices from the settings,
 * while the layer and model lists are rebuilt from the drawing and the job on each showing.
 * FormPaint enables the controls that depend on the boxes, OkButtonClick stores the settings, and
 * Opzioni turns the final state into the command's options. The bottom part of the dialog, the
 * filling of the lists and the warning are free functions that work on the widgets they are given.
 */
#include "survey/contours/TFinProiettaPolDTM.h"

#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/TFinModale.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Two radio buttons side by side, ids 0 and 1.
QButtonGroup* DueScelte(QWidget* genitore, QGridLayout* griglia, int riga, const char* prima,
                        const char* seconda) {
    // Each pair needs its own group: both pairs have the same parent, and without groups Qt would
    // make all four radio buttons exclude one another.
    auto* gruppo = new QButtonGroup(genitore);
    const char* testi[] = {prima, seconda};
    for (int i = 0; i < 2; ++i) {
        auto* scelta = new QRadioButton(Traduci(testi[i]), genitore);
        gruppo->addButton(scelta, i);
        // Column 0 is left to the check box that governs the pair, so the two choices go in
        // columns 1 and 2.
        griglia->addWidget(scelta, riga, i + 1);
    }
    return gruppo;
}

// Longest layer name, in characters, shown in the layer list; longer ones are cut.
constexpr int LunghezzaNomeLayer = 20;

} // namespace

TFinProiettaPolDTM::TFinProiettaPolDTM(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FinProiettaPolDTM");
    setWindowTitle(Traduci("Proietta polilinea su ZOV"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* opzioni = new QGroupBox(Traduci("Opzioni"), this);
    auto* griglia = new QGridLayout(opzioni);
    CB3DPol = CasellaNominata(opzioni, "CB3DPol", "Ridisegna polilinea 3D");
    CB3DPunti = CasellaNominata(opzioni, "CB3DPunti", "Ridisegna punti 3D sui vertici");
    EtichettaLayer = EtichettaNominata(opzioni, "EtichettaLayer", "Layer di destinazione");
    ComboLayer = Nominato(new QComboBox(opzioni), "ComboLayer");
    // Editable, so a layer outside the list can be typed; Opzioni handles a field left blank.
    ComboLayer->setEditable(true);
    CBContDisc = CasellaNominata(opzioni, "CBContDisc", "Ridisegna come linea di");
    CBAggArchPunti = CasellaNominata(opzioni, "CBAggArchPunti", "Aggiorna archivio PUNTI");
    CBAggArchCD = CasellaNominata(opzioni, "CBAggArchCD", "Aggiorna archivio");
    EtichettaModelloArchivi =
        EtichettaNominata(opzioni, "EtichettaModelloArchivi", "dello Strato/Modello");
    CBQuoteDest = Nominato(new QComboBox(opzioni), "CBQuoteDest");
    griglia->addWidget(CB3DPol, 0, 0, 1, 3);
    griglia->addWidget(CB3DPunti, 1, 0, 1, 3);
    griglia->addWidget(EtichettaLayer, 2, 0);
    griglia->addWidget(ComboLayer, 2, 1, 1, 2);
    griglia->addWidget(CBContDisc, 3, 0);
    RGContDisc =
        DueScelte(opzioni, griglia, 3, "contorno (layer CONT)", "discontinuità (layer DISC)");
    griglia->addWidget(CBAggArchPunti, 4, 0, 1, 3);
    griglia->addWidget(CBAggArchCD, 5, 0);
    RGArchContDisc = DueScelte(opzioni, griglia, 5, "CONTORNI", "DISCONTINUITA'");
    griglia->addWidget(EtichettaModelloArchivi, 6, 0);
    griglia->addWidget(CBQuoteDest, 6, 1, 1, 2);

    // This call creates the dialog's main layout with the options box on top, and connects the
    // cancel button. The OK button is left to the caller, which connects it below.
    const FondoProiezione fondo =
        CreaFondoProiezione(this, opzioni, "CBPolIniz", "Cancella polilinea iniziale");
    EtichettaModelloOrigine = fondo.EtichettaModelloOrigine;
    ComboQuote = fondo.ComboQuote;
    CBPolIniz = fondo.Cancella;
    OkButton = fondo.OkButton;
    AnnullaButton = fondo.AnnullaButton;

    // toggled also fires when setChecked changes a box, so FormPaint may run several times while
    // FormShow loads the settings. It only enables and disables, so the repetition does no harm.
    for (QCheckBox* casella : {CB3DPol, CB3DPunti, CBContDisc, CBAggArchCD, CBAggArchPunti})
        connect(casella, &QCheckBox::toggled, this, &TFinProiettaPolDTM::FormPaint);
    connect(OkButton, &QPushButton::clicked, this, &TFinProiettaPolDTM::OkButtonClick);
}

void TFinProiettaPolDTM::FormShow() {
    const ImpostazioniProiettaPol i = LeggiImpostazioniProiettaPol();
    CBPolIniz->setChecked(i.CancPolIniz);
    CB3DPol->setChecked(i.RidPol3D);
    CB3DPunti->setChecked(i.RidPunti3D);
    CBContDisc->setChecked(i.TrasformaCD);
    // A stored value other than 1 selects the first choice, so the group has a selection even when
    // its check box is off.
    RGContDisc->button(i.Cont_Disc == 1 ? 1 : 0)->setChecked(true);
    CBAggArchPunti->setChecked(i.AggPunti);
    CBAggArchCD->setChecked(i.AggCD);
    RGArchContDisc->button(i.Arch_Cont_Disc == 1 ? 1 : 0)->setChecked(true);

    RiempiElenchiProiezione(ComboLayer, ComboQuote, CBQuoteDest);
    // Still needed after the signals: a box whose state did not change emits none.
    FormPaint();
}

// Controls are disabled without losing their values, so ticking a box again brings back the
// earlier choice. The layer serves the two redraw options, the destination model the two archive
// options.
void TFinProiettaPolDTM::FormPaint() {
    const bool ridisegna = CB3DPol->isChecked() || CB3DPunti->isChecked();
    ComboLayer->setEnabled(ridisegna);
    EtichettaLayer->setEnabled(ridisegna);
    for (QAbstractButton* b : RGContDisc->buttons())
        b->setEnabled(CBContDisc->isChecked());
    for (QAbstractButton* b : RGArchContDisc->buttons())
        b->setEnabled(CBAggArchCD->isChecked());
    const bool archivi = CBAggArchPunti->isChecked() || CBAggArchCD->isChecked();
    CBQuoteDest->setEnabled(archivi);
    EtichettaModelloArchivi->setEnabled(archivi);
}

void TFinProiettaPolDTM::OkButtonClick() {
    bool scelta = false;
    // Erasing the initial polyline is not among these boxes: alone it does not count as an
    // operation, and Ok is refused.
    for (QCheckBox* casella : {CB3DPol, CB3DPunti, CBContDisc, CBAggArchCD, CBAggArchPunti})
        scelta = scelta || casella->isChecked();
    if (!scelta) {
        AvvisaNessunaOperazione();
        return;
    }
    ImpostazioniProiettaPol i;
    i.CancPolIniz = CBPolIniz->isChecked();
    i.RidPol3D = CB3DPol->isChecked();
    i.RidPunti3D = CB3DPunti->isChecked();
    i.TrasformaCD = CBContDisc->isChecked();
    i.Cont_Disc = RGContDisc->checkedId() == 1 ? 1 : 0;
    i.AggPunti = CBAggArchPunti->isChecked();
    i.AggCD = CBAggArchCD->isChecked();
    i.Arch_Cont_Disc = RGArchContDisc->checkedId() == 1 ? 1 : 0;
    // The layer and the two models are not part of what is stored; Opzioni reads them from the
    // dialog.
    ScriviImpostazioniProiettaPol(i);
    accept();
}

// The single choice of each radio pair becomes two flags, at most one of them true. With
// CBContDisc ticked and id 1 selected, Contorni is false and Discontinuita true; with it off, both
// are false.
OpzioniProiettaPol TFinProiettaPolDTM::Opzioni() const {
    OpzioniProiettaPol o;
    o.CancellaIniziali = CBPolIniz->isChecked();
    o.Polilinea3D = CB3DPol->isChecked();
    o.Punti3D = CB3DPunti->isChecked();
    o.Contorni = CBContDisc->isChecked() && RGContDisc->checkedId() != 1;
    o.Discontinuita = CBContDisc->isChecked() && RGContDisc->checkedId() == 1;
    o.AggiornaPunti = CBAggArchPunti->isChecked();
    o.ArchivioContorni = CBAggArchCD->isChecked() && RGArchContDisc->checkedId() != 1;
    o.ArchivioDiscontinuita = CBAggArchCD->isChecked() && RGArchContDisc->checkedId() == 1;
    const QString layer = ComboLayer->currentText().trimmed();
    // Trimming serves only to detect a blank field; a name is returned as typed. A blank one means
    // the current layer, so LayerCorrente must be a valid index in ListaLayer.
    o.Layer = !layer.isEmpty() ? ComboLayer->currentText()
                               : StatoCAD.ListaLayer[size_t(StatoCAD.LayerCorrente)]->Nome;
    o.ModelloSorgente = ComboQuote->currentText();
    o.ModelloDestinazione = CBQuoteDest->currentText();
    return o;
}

// The widgets are children of the dialog, which owns them; the returned structure only carries
// pointers for the caller to keep. The dialog must not have a layout yet, since one is installed
// here, and the options box must already exist.
FondoProiezione CreaFondoProiezione(QDialog* dialogo, QWidget* opzioni, const char* nomeCancella,
                                    const char* testoCancella) {
    FondoProiezione f;
    f.EtichettaModelloOrigine =
        EtichettaNominata(dialogo, "EtichettaModelloOrigine", "Proiettare sul ZOV dello Str/Mod");
    f.ComboQuote = ElencoNominato(dialogo, "ComboQuote");
    f.Cancella = CasellaNominata(dialogo, nomeCancella, testoCancella);
    f.OkButton = Pulsante(dialogo, "OkButton", "&Ok", nullptr, InvioPulsante::AncheAttivo);
    f.OkButton->setDefault(true);
    f.AnnullaButton =
        Pulsante(dialogo, "AnnullaButton", "&Annulla", nullptr, InvioPulsante::AncheAttivo);
    auto* fondo = new QHBoxLayout;
    fondo->addWidget(f.EtichettaModelloOrigine);
    fondo->addWidget(f.ComboQuote, 1);
    fondo->addWidget(f.Cancella);
    auto* colonna = new QVBoxLayout(dialogo);
    colonna->addWidget(opzioni);
    colonna->addLayout(fondo);
    colonna->addLayout(RigaPulsantiPiede({}, {f.OkButton, f.AnnullaButton}));
    colonna->setSizeConstraint(QLayout::SetFixedSize);
    QObject::connect(f.AnnullaButton, &QPushButton::clicked, dialogo, &QDialog::reject);
    return f;
}

void RiempiElenchiProiezione(QComboBox* layer, QComboBox* sorgente, QComboBox* destinazione) {
    layer->clear();
    for (const auto& voce : StatoCAD.ListaLayer)
        layer->addItem(voce->Nome.left(LunghezzaNomeLayer));
    layer->setCurrentIndex(0);
    const QStringList modelli = LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
    // The source list holds existing models only, without the new-model entry, as there must be
    // something to project on. With no models it stays empty and nothing is selected.
    sorgente->clear();
    sorgente->addItems(modelli);
    sorgente->setCurrentIndex(0);
    destinazione->clear();
    destinazione->addItem(VoceNuovoModello());
    destinazione->addItems(modelli);
    // A job without points fills its first model; one with points gets a new model.
    const bool senzaPunti = ControllaTabellaVuota(
        nullptr, GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + QStringLiteral(".vew"));
    // Entry 0 is the new model, so entry 1 is the first existing one. With models A and B, an
    // empty job selects A and a job with points the new model; with no models entry 1 does not
    // exist, hence the second condition.
    destinazione->setCurrentIndex(senzaPunti && !modelli.isEmpty() ? 1 : 0);
}

// Applies the same rule as Opzioni to any layer list: the text as typed, or the current layer when
// it is blank.
QString LayerScelto(const QComboBox* layer) {
    return !layer->currentText().trimmed().isEmpty()
               ? layer->currentText()
               : StatoCAD.ListaLayer[size_t(StatoCAD.LayerCorrente)]->Nome;
}

void AvvisaNessunaOperazione() {
    MostraMessaggio(Traduci("Nessuna operazione selezionata!") + "\n" +
                        Traduci("Impossibile continuare!"),
                    MB_OK | MB_ICONWARNING);
}

void MostraFinestraProiettaPol() {
    OpzioniProiettaPol opzioni;
    // The callback copies the options by value, so starting the command does not depend on the
    // dialog's widgets.
    if (ConfermaFinestraModale<TFinProiettaPolDTM>(
            [&](TFinProiettaPolDTM& finestra) { opzioni = finestra.Opzioni(); }))
        AvviaProiettaPolDTM(opzioni);
}
