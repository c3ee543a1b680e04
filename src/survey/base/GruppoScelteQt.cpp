/*
 * Builds a frame's radio buttons and selects among them by the id each was given in its button
 * group.
 */
#include "survey/base/GruppoScelteQt.h"

#include "platform/Traduzione.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

QButtonGroup* GruppoScelte(QGroupBox* riquadro, const char* nome,
                           std::initializer_list<std::pair<int, const char*>> voci) {
    // The frame is the parent of group, layout and buttons, and deletes them with itself.
    auto* gruppo = new QButtonGroup(riquadro);
    gruppo->setObjectName(QString::fromLatin1(nome));
    auto* colonna = new QVBoxLayout(riquadro);
    for (const auto& [id, testo] : voci) {
        auto* bottone = new QRadioButton(Traduci(QString::fromUtf8(testo)), riquadro);
        gruppo->addButton(bottone, id);
        colonna->addWidget(bottone);
    }
    return gruppo;
}

void ScegliNelGruppo(QButtonGroup* gruppo, int id) {
    // An unknown id leaves the current choice as it was.
    if (QAbstractButton* bottone = gruppo->button(id))
        bottone->setChecked(true);
}
