/*
 * Asks which findings of the drawing check are to be repaired, runs the check and shows its
 * report. The table CaselleForm ties each check box to one field of OpzioniControllo, and both the
 * building of the form and the reading of the choices go through it. A preset simply ticks boxes
 * through TipoClick, so Opzioni reads the boxes whichever preset is chosen. An INI setting can
 * skip the dialog altogether.
 */
#include "cad/tools/TFinTipoControllo.h"

#include "cad/tools/CADControllaEntita.h"
#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Traduzione.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// [COMPATIBILITA] CheckEntOptHide: 1 runs the check without asking, every repair on.
const Impostazione<int> CheckEntOptHide{FileImpostazioniCAD, "COMPATIBILITA", "CheckEntOptHide", 0};

// One check box: its object name, its caption before translation and the option it sets, held as a
// pointer to member so that one loop can serve all the boxes.
struct Casella {
    const char* Nome;
    const char* Testo;
    bool OpzioniControllo::*Opzione;
};

// The order matters: Caselle uses the same indexes, and the presets in TipoClick pick boxes by
// position, counting on Poly2Vert being first and RigeneraGestori last.
const std::array<Casella, 8> CaselleForm = {{
    {"Poly2Vert", "Polilinea/Area/Faccia 3D/Tratteggio con meno di 2 vertici",
     &OpzioniControllo::Poly2Vert},
    {"Linea2Vert", "Linea con i 2 vertici coincidenti", &OpzioniControllo::Linea2Vert},
    {"CerchioRaggio0", "Cerchio/Arco con raggio uguale a 0 o angolo giro",
     &OpzioniControllo::CerchioRaggio0},
    {"ArcoAmpiezza0", "Arco con ampiezza uguale a 0", &OpzioniControllo::ArcoAmpiezza0},
    {"TestoAltezza0", "Testo con altezza uguale a 0", &OpzioniControllo::TestoAltezza0},
    {"TestoVuoto", "Testo vuoto o attributo senza etichetta", &OpzioniControllo::TestoVuoto},
    {"BloccoScala", "Blocco con fattore di scala uguale a 0", &OpzioniControllo::BloccoScala},
    {"RigeneraGestori", "Rigenerazione dei gestori delle entita'",
     &OpzioniControllo::RigeneraGestori},
}};

// A text's position is its button id and the preset number that TipoClick receives; the two
// constants below must follow any change of order.
const char* const TestiTipo[] = {
    "Correzione automatica di errori ed imperfezioni",
    "Correzione automatica di errori",
    "Correzione personalizzata...",
    "Nessuna correzione",
};

constexpr int Personalizzata = 2;
constexpr int NessunaCorrezione = 3;

void MostraRapporto(const OpzioniControllo& opzioni) {
    // The number is only proposed here. It becomes the current one if the newest undo entry
    // carries it after the run, so the test must follow the check.
    const int id = StatoCAD.IdOperazioneAnnulla + 1;
    const QString rapporto = EseguiControlloDisegno(opzioni, id);
    // The undo log holds the run only when something changed.
    if (!StatoCAD.ListaOperazioniAnnulla.empty() &&
        StatoCAD.ListaOperazioniAnnulla.back()->IdOperazione == id)
        StatoCAD.IdOperazioneAnnulla = id;
    MostraMessaggio(RapportoInBreve(rapporto, LunghezzaMassimaMessaggio), MB_OK);
}

} // namespace

TFinTipoControllo::TFinTipoControllo(QWidget* padre) : FinestraModulo(padre) {
    setObjectName("TFinTipoControllo");
    setWindowTitle(Traduci("Controllo entita'"));
    auto* tipo = new QGroupBox(Traduci("Scegliere il tipo di controllo:"), this);
    auto* colonnaTipo = new QVBoxLayout(tipo);
    auto* gruppo = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        Tipo[static_cast<size_t>(i)] = new QRadioButton(Traduci(TestiTipo[i]), tipo);
        Tipo[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Tipo%1").arg(i));
        gruppo->addButton(Tipo[static_cast<size_t>(i)], i);
        colonnaTipo->addWidget(Tipo[static_cast<size_t>(i)]);
    }
    CorrezPers = new QGroupBox(Traduci("Correzione personalizzata:"), this);
    CorrezPers->setObjectName("CorrezPers");
    auto* colonnaCaselle = new QVBoxLayout(CorrezPers);
    for (size_t i = 0; i < CaselleForm.size(); ++i) {
        Caselle[i] = new QCheckBox(Traduci(CaselleForm[i].Testo), CorrezPers);
        Caselle[i]->setObjectName(QString::fromLatin1(CaselleForm[i].Nome));
        colonnaCaselle->addWidget(Caselle[i]);
    }
    CreaOkAnnulla();
    auto* colonna = new QVBoxLayout(this);
    // The dialog keeps to the size its contents ask for, so it grows and shrinks as the group of
    // check boxes is shown or hidden.
    colonna->setSizeConstraint(QLayout::SetFixedSize);
    colonna->addWidget(tipo);
    colonna->addWidget(CorrezPers);
    colonna->addLayout(RigaPulsanti());
    connect(gruppo, &QButtonGroup::idClicked, this, &TFinTipoControllo::TipoClick);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TFinTipoControllo::FormShow() {
    Tipo[0]->setChecked(true);
    // Called by hand because idClicked answers to clicks, not to setChecked; without it the boxes
    // would not match the preset.
    TipoClick(0);
}

void TFinTipoControllo::TipoClick(int voce) {
    for (size_t i = 0; i < Caselle.size(); ++i) {
        // Preset 0 ticks boxes 0 to 6 and leaves out the last, the renumbering of the handles.
        // Preset 1 ticks only box 0. The other two clear them all, so a custom choice starts from
        // empty boxes.
        const bool spunta = voce == 0 ? i + 1 < Caselle.size() : voce == 1 && i == 0;
        Caselle[i]->setChecked(spunta);
    }
    CorrezPers->setEnabled(voce == Personalizzata);
    // The boxes are in view only when they can be changed.
    CorrezPers->setVisible(voce == Personalizzata);
}

OpzioniControllo TFinTipoControllo::Opzioni() const {
    OpzioniControllo opzioni;
    for (size_t i = 0; i < CaselleForm.size(); ++i)
        opzioni.*CaselleForm[i].Opzione = Caselle[i]->isChecked();
    // With the last preset the boxes are all clear and Correggi is false as well; the other three
    // leave it true, even a custom choice with nothing ticked.
    opzioni.Correggi = !Tipo[NessunaCorrezione]->isChecked();
    return opzioni;
}

void ControllaEntitaDisegno() {
    if (CheckEntOptHide.Valore() == 1) {
        // Unlike preset 0, this also turns on the renumbering of the handles. Correggi is not in
        // the table and keeps its default.
        OpzioniControllo tutte;
        for (const Casella& casella : CaselleForm)
            tutte.*casella.Opzione = true;
        MostraRapporto(tutte);
        return;
    }
    TFinTipoControllo dialogo;
    if (dialogo.exec() == QDialog::Accepted)
        MostraRapporto(dialogo.Opzioni());
}
