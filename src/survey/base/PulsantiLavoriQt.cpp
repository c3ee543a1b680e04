#include "survey/base/PulsantiLavoriQt.h"

#include "platform/Traduzione.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

QPushButton* PulsanteLavori(QWidget* genitore, const char* nome, const char* testo,
                            const char* suggerimento) {
    auto* pulsante = new QPushButton(Traduci(QString::fromUtf8(testo)), genitore);
    pulsante->setObjectName(QLatin1String(nome));
    if (suggerimento)
        pulsante->setToolTip(Traduci(QString::fromUtf8(suggerimento)));
    pulsante->setAutoDefault(false);
    return pulsante;
}

QGroupBox* DestinazioniStampa(QWidget* genitore, QButtonGroup* gruppo) {
    auto* riquadro = new QGroupBox(Traduci("Stampa "), genitore);
    riquadro->setObjectName("TipoStampa");
    auto* voci = new QHBoxLayout(riquadro);
    const char* const destinazioni[] = {"su stampante", "su file di testo", "su file di Excel"};
    for (int i = 0; i < 3; ++i) {
        auto* voce = new QRadioButton(Traduci(QString::fromLatin1(destinazioni[i])), riquadro);
        voce->setObjectName(QStringLiteral("TipoStampa%1").arg(i));
        gruppo->addButton(voce, i);
        voci->addWidget(voce);
    }
    return riquadro;
}
