/*
 * Lets the user pick one row of a list that the caller has filled and leaves its index in Tag. The
 * OK button and a double click share OkClick, so both end the same way.
 */
#include "gnss/TFinScelte.h"

#include "platform/Traduzione.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFinScelte::TFinScelte(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FinScelte");
    setWindowTitle("FinScelte");
    // A dialog border without the title bar's buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Richiesta = EtichettaNominata(this, "Richiesta",
                                  "Selezionare la voce e premere OK oppure fare doppio click.");
    Lista = Nominato(new QListWidget(this), "Lista");
    Ok = Pulsante(this, "Ok", "&OK", nullptr, InvioPulsante::AncheAttivo);
    Ok->setDefault(true);
    Annulla = Pulsante(this, "Annulla", "&Annulla", nullptr, InvioPulsante::AncheAttivo);
    auto* colonna = Impila(this, {Richiesta, Lista});
    colonna->addLayout(RigaPulsantiPiede({}, {Ok, Annulla}));

    connect(Ok, &QPushButton::clicked, this, &TFinScelte::OkClick);
    connect(Lista, &QListWidget::itemDoubleClicked, this, &TFinScelte::OkClick);
    connect(Annulla, &QPushButton::clicked, this, &TFinScelte::AnnullaClick);
}

// Row 0 is a valid choice, so the test is >= 0. With no current row Qt gives -1, and OK then
// closes as a cancellation.
void TFinScelte::OkClick() {
    Tag = Lista->currentRow();
    if (Tag >= 0)
        accept();
    else
        reject();
}

void TFinScelte::AnnullaClick() {
    // Clears an index that an earlier use of the same dialog may have left.
    Tag = -1;
    reject();
}
