/*
 * Lets the user pick, among the layers that no entity uses, the ones to delete. The dialog only
 * gathers the choice: its closing buttons accept or reject and touch no drawing data.
 * MostraEliminaLayerVuoti finds the empty layers, fills the list with their names, runs the dialog
 * and then passes the selected ones on for deletion under one undo number.
 */
#include "cad/tools/TFinEliminaLayer.h"

#include "cad/tools/CADEliminaLayerVuoti.h"
#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "platform/Traduzione.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// The undo code of the deletion, named in the undo names file.
constexpr int CodiceEliminaLayerVuoti = -11;

} // namespace

TFinEliminaLayer::TFinEliminaLayer(QWidget* padre) : QDialog(padre) {
    setObjectName("TFinEliminaLayer");
    setWindowTitle(Traduci("Elimina Layer Vuoti"));
    auto* etichetta = new QLabel(Traduci("Scegliere i layer da eliminare: "), this);
    Elenco = new QListWidget(this);
    Elenco->setObjectName("Elenco");
    Elenco->setSelectionMode(QAbstractItemView::MultiSelection);
    EliminaButton = Pulsante(this, "EliminaButton", "Elimina");
    ChiudiButton = Pulsante(this, "ChiudiButton", "Chiudi");
    SelezTuttoButton = Pulsante(this, "SelezTuttoButton", "Seleziona tutto");
    DeselTuttoButton = Pulsante(this, "DeselTuttoButton", "Deseleziona tutto");
    auto* griglia = new QGridLayout(this);
    griglia->addWidget(etichetta, 0, 0, 1, 2);
    // The list spans grid rows 1 to 5 beside the buttons; row 3 holds no button and takes the
    // spare height, which keeps the closing buttons at the bottom.
    griglia->addWidget(Elenco, 1, 0, 5, 1);
    griglia->addWidget(SelezTuttoButton, 1, 1);
    griglia->addWidget(DeselTuttoButton, 2, 1);
    griglia->setRowStretch(3, 1);
    griglia->addWidget(EliminaButton, 4, 1);
    griglia->addWidget(ChiudiButton, 5, 1);
    connect(EliminaButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ChiudiButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(SelezTuttoButton, &QPushButton::clicked, Elenco, &QListWidget::selectAll);
    connect(DeselTuttoButton, &QPushButton::clicked, Elenco, &QListWidget::clearSelection);
}

void MostraEliminaLayerVuoti() {
    const std::vector<int> vuoti = LayerVuoti();
    TFinEliminaLayer dialogo;
    for (int riga : vuoti)
        dialogo.Elenco->addItem(StatoCAD.ListaLayer[static_cast<size_t>(riga)]->Nome);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    std::vector<int> scelti;
    // Row i was filled from vuoti[i], so the list must keep its filling order. With vuoti {2, 5,
    // 9} and rows 0 and 2 selected, scelti becomes {2, 9}.
    for (int i = 0; i < dialogo.Elenco->count(); ++i)
        if (dialogo.Elenco->item(i)->isSelected())
            scelti.push_back(vuoti[static_cast<size_t>(i)]);
    // The number becomes current only if EliminaLayer returns true, so a run that deletes nothing
    // uses up no undo number.
    const int id = StatoCAD.IdOperazioneAnnulla + 1;
    if (EliminaLayer(scelti, CodiceEliminaLayerVuoti, id))
        StatoCAD.IdOperazioneAnnulla = id;
}
