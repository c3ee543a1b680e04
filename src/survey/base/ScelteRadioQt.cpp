/*
 * Builds groups of radio buttons from a list of captions and sets their choice by id.
 * RiquadroScelte makes the titled box and hands it to GruppoScelte, which fills it and numbers the
 * buttons by list position, the ids SelezionaScelta looks up.
 */
#include "survey/base/ScelteRadioQt.h"

#include "platform/Traduzione.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

QButtonGroup* GruppoScelte(QGroupBox* riquadro, const char* nome, const QStringList& voci) {
    auto* colonna = new QVBoxLayout(riquadro);
    // As a child of the box the group is deleted with it.
    auto* gruppo = new QButtonGroup(riquadro);
    for (int i = 0; i < voci.size(); ++i) {
        auto* pulsante = new QRadioButton(Traduci(voci[i]), riquadro);
        pulsante->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(nome)).arg(i));
        gruppo->addButton(pulsante, i);
        colonna->addWidget(pulsante);
    }
    return gruppo;
}

QGroupBox* RiquadroScelte(QWidget* genitore, const char* nome, const QString& titolo,
                          const QStringList& voci, QButtonGroup*& gruppo) {
    auto* riquadro = new QGroupBox(Traduci(titolo), genitore);
    riquadro->setObjectName(QLatin1String(nome));
    gruppo = GruppoScelte(riquadro, nome, voci);
    return riquadro;
}

void SelezionaScelta(QButtonGroup* gruppo, int id) {
    if (QAbstractButton* pulsante = gruppo->button(id)) {
        pulsante->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the clearing.
    gruppo->setExclusive(false);
    for (QAbstractButton* b : gruppo->buttons())
        b->setChecked(false);
    gruppo->setExclusive(true);
}
