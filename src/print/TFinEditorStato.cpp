/*
 * Shows the lines it is given as one label above an Ok button that closes the dialog; the text is
 * joined once, in the constructor.
 */
#include "print/TFinEditorStato.h"

#include "forms/ControlliQt.h"
#include "platform/Traduzione.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFinEditorStato::TFinEditorStato(const QStringList& righe, QWidget* padre) : QDialog(padre) {
    setObjectName("FinEditorStato");
    setWindowTitle(Traduci("Informazioni generiche su Editor e documento"));
    auto* layout = new QVBoxLayout(this);
    Testo = new QLabel(righe.join(u'\n'), this);
    Testo->setObjectName("Testo");
    // Without this flag the user could not select the text to copy it.
    Testo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(Testo);
    Ok = Pulsante(this, "Ok", "Ok", nullptr, InvioPulsante::AncheAttivo);
    // Makes Return press Ok even when the focus is on the label.
    Ok->setDefault(true);
    layout->addWidget(Ok, 0, Qt::AlignHCenter);
    connect(Ok, &QPushButton::clicked, this, &TFinEditorStato::OkClick);
}

void TFinEditorStato::OkClick() {
    accept();
}
