/*
 * Shows a modal dialog of three radio groups for the angle settings and writes the choices on OK.
 * A button's position in its group is its id and also the value exchanged with the settings, so
 * FormShow checks buttons by value and OkButtonClick reads the ids straight back. Cancelling
 * writes no setting.
 */
#include "cad/edit/TFinUnitaMisura.h"

#include "cad/edit/CADImpostaStili.h"
#include "foundation/CADGlobali.h"
#include "platform/Traduzione.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A group of radio buttons captioned `titolo`, the ids their positions.
QButtonGroup* Gruppo(QWidget* padre, QLayout* contenitore, const char* nome, const char* titolo,
                     std::initializer_list<const char*> voci) {
    auto* riquadro = new QGroupBox(Traduci(titolo), padre);
    riquadro->setObjectName(QString::fromLatin1(nome));
    auto* colonna = new QVBoxLayout(riquadro);
    auto* gruppo = new QButtonGroup(riquadro);
    int id = 0;
    for (const char* voce : voci) {
        auto* scelta = new QRadioButton(Traduci(voce), riquadro);
        colonna->addWidget(scelta);
        // Ids follow the order of `voci`, so reordering or inserting a caption changes the value
        // that gets stored.
        gruppo->addButton(scelta, id++);
    }
    contenitore->addWidget(riquadro);
    return gruppo;
}

void Scegli(QButtonGroup* gruppo, int id) {
    // No exclusive group lets its last choice go: none is checked for an unknown value.
    gruppo->setExclusive(false);
    for (QAbstractButton* scelta : gruppo->buttons())
        scelta->setChecked(gruppo->id(scelta) == id);
    gruppo->setExclusive(true);
}

} // namespace

TFinUnitaMisura::TFinUnitaMisura(QWidget* padre) : FinestraModulo(padre) {
    setObjectName("TFinUnitaMisura");
    setWindowTitle(Traduci("Unita' Di Misura"));
    auto* gruppi = new QHBoxLayout;
    FormatoAngoli =
        Gruppo(this, gruppi, "Formato", "Formato angoli:",
               {"Angoli Centesimali (0-400)", "Radianti (0-2Pi)", "Angoli Decimali (0-360)"});
    Direzione = Gruppo(this, gruppi, "Direzione", "Direzione:", {"Est", "Nord", "Ovest", "Sud"});
    Senso = Gruppo(this, gruppi, "Senso", "Senso:", {"Antiorario", "Orario"});
    CreaOkAnnulla();
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(gruppi);
    colonna->addLayout(RigaPulsanti());
    connect(OkButton, &QPushButton::clicked, this, &TFinUnitaMisura::OkButtonClick);
}

void TFinUnitaMisura::FormShow() {
    // Each showing takes a new operation number, even if it is then cancelled; OkButtonClick hands
    // the same number to ScriviUnitaMisura.
    IdOperazione = ++StatoCAD.IdOperazioneAnnulla;
    Scegli(FormatoAngoli, FormatoAngoliDaFattore(StatoCAD.FattoreAngoli));
    Scegli(Direzione, StatoCAD.DirezioneAngoli);
    Scegli(Senso, StatoCAD.SensoAngoli);
}

void TFinUnitaMisura::OkButtonClick() {
    // checkedId gives -1 when no button is checked. For the angle format the -1 is passed on,
    // telling that no listed unit was chosen; direction and sense fall back to 0, Est and
    // Antiorario.
    ScriviUnitaMisura(IdOperazione, FormatoAngoli->checkedId(), std::max(Direzione->checkedId(), 0),
                      std::max(Senso->checkedId(), 0));
    accept();
}

void MostraUnitaMisura() {
    TFinUnitaMisura dialogo;
    dialogo.exec();
}
