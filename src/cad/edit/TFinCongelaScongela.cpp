/*
 * Lets the user tick kinds of entity and sends the ticks, as one array with an element per kind,
 * to be frozen or thawed. CaselleForm ties the box at position i to its kind selector, so the
 * constructor and both command slots must walk it with the same index as Caselle. Each command
 * closes the dialog, fills the array, applies it and then regenerates the drawing to show the
 * result.
 */
#include "cad/edit/TFinCongelaScongela.h"

#include "cad/edit/CADCongela.h"
#include "foundation/CADRigenera.h"
#include "platform/Traduzione.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One box of the form: Nome becomes the widget's object name, Testo is translated for its label,
// and Selettore is the element it fills in the SelettoriTipo array.
struct Casella {
    const char* Nome;
    const char* Testo;
    SelettoreTipo Selettore;
};

// The form's order, which is not the order of the kind selectors.
constexpr std::array<Casella, NumeroSelettoriTipo> CaselleForm = {{
    {"Punti", "Punti", SelettorePunti},
    {"PolilineeChiuse", "Polilinee Chiuse", SelettorePolilineeChiuse},
    {"PolilineeAperte", "Polilinee Aperte", SelettorePolilineeAperte},
    {"Linee", "Linee", SelettoreLinee},
    {"Cerchi", "Cerchi", SelettoreCerchi},
    {"Aree", "Aree", SelettoreAree},
    {"Archi", "Archi", SelettoreArchi},
    {"Tratteggi", "Tratteggi", SelettoreTratteggi},
    {"Testi", "Testi", SelettoreTesti},
    {"Facce3D", "Facce 3D", SelettoreFacce3D},
    {"Blocchi", "Blocchi", SelettoreBlocchi},
    {"Ellissi", "Ellissi", SelettoreEllissi},
}};

} // namespace

TFinCongelaScongela::TFinCongelaScongela(QWidget* padre) : FinestraModulo(padre) {
    setObjectName("TFinCongelaScongela");
    setWindowTitle(Traduci("Congela/Scongela"));
    auto* gruppo = new QGroupBox(Traduci("Entita':"), this);
    auto* griglia = new QGridLayout(gruppo);
    // Two boxes to a row, filled from left to right: i = 5 (Aree) falls in row 5 / 2 = 2, column 5
    // % 2 = 1.
    for (size_t i = 0; i < CaselleForm.size(); ++i) {
        Caselle[i] = new QCheckBox(Traduci(CaselleForm[i].Testo), gruppo);
        Caselle[i]->setObjectName(QString::fromLatin1(CaselleForm[i].Nome));
        griglia->addWidget(Caselle[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    }
    TuttiButton = Pulsante(this, "TuttiButton", "Tutti");
    TuttiButton->setToolTip(Traduci("Seleziona tutti gli elementi"));
    CongelaButton = Pulsante(this, "CongelaButton", "Congela");
    ScongelaButton = Pulsante(this, "ScongelaButton", "Scongela");
    AnnullaButton = Pulsante(this, "AnnullaButton", "Annulla");
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(gruppo);
    colonna->addLayout(
        RigaPulsantiPiede({TuttiButton}, {CongelaButton, ScongelaButton, AnnullaButton}));
    connect(TuttiButton, &QPushButton::clicked, this, &TFinCongelaScongela::TuttiButtonClick);
    connect(CongelaButton, &QPushButton::clicked, this, &TFinCongelaScongela::CongelaButtonClick);
    connect(ScongelaButton, &QPushButton::clicked, this, &TFinCongelaScongela::ScongelaButtonClick);
    connect(AnnullaButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Clears the ticks of an earlier showing, so that the user starts with no kind chosen.
void TFinCongelaScongela::FormShow() {
    for (QCheckBox* casella : Caselle)
        casella->setChecked(false);
}

void TFinCongelaScongela::TuttiButtonClick() {
    for (QCheckBox* casella : Caselle)
        casella->setChecked(true);
}

// Freezing ORs 1 for a ticked kind; thawing ANDs 0 for a ticked kind, 1 for the others.
void TFinCongelaScongela::CongelaButtonClick() {
    // accept() hides the dialog but does not end this method: the boxes can still be read below,
    // and exec() returns once the slot is done.
    accept();
    SelettoriTipo byte{};
    for (size_t i = 0; i < CaselleForm.size(); ++i)
        byte[CaselleForm[i].Selettore] = Caselle[i]->isChecked() ? 1 : 0;
    CongelaEntitaPerTipo(byte);
    RigeneraDisegno(true);
}

void TFinCongelaScongela::ScongelaButtonClick() {
    accept();
    SelettoriTipo byte{};
    // With only Cerchi ticked its element is 0 and the others are 1; with nothing ticked all are 1
    // and the AND changes nothing.
    for (size_t i = 0; i < CaselleForm.size(); ++i)
        byte[CaselleForm[i].Selettore] = Caselle[i]->isChecked() ? 0 : 1;
    ScongelaEntitaPerTipo(byte);
    RigeneraDisegno(true);
}

void MostraCongelaScongela() {
    TFinCongelaScongela dialogo;
    dialogo.exec();
}
