/*
 * Builds a box with a row of radio buttons for choosing where a report goes; the caller supplies
 * the button group and reads the choice back from its ids.
 */
#include "survey/base/PulsantiLavoriQt.h"

#include "forms/ControlliQt.h"
#include "platform/Traduzione.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

QGroupBox* DestinazioniStampa(QWidget* genitore, QButtonGroup* gruppo) {
    auto* riquadro = RiquadroNominato(genitore, "TipoStampa", "Stampa ");
    auto* voci = new QHBoxLayout(riquadro);
    const char* const destinazioni[] = {"su stampante", "su file di testo", "su file di Excel"};
    for (int i = 0; i < 3; ++i) {
        auto* voce = new QRadioButton(Traduci(QString::fromLatin1(destinazioni[i])), riquadro);
        voce->setObjectName(QStringLiteral("TipoStampa%1").arg(i));
        // The id is the position in the array, so reordering the captions changes what callers
        // read.
        gruppo->addButton(voce, i);
        voci->addWidget(voce);
    }
    return riquadro;
}
