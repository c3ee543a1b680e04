/*
 * Paints the cells of the points grid in layers and adds an ellipsis to the editor of a GNSS
 * description. The model decides the look through its roles: the background, the unknown elevation
 * and the quality colour are asked for cell by cell. The standard delegate does the ordinary
 * painting and editing, and the additions go under or over its work.
 */
#include "survey/points/DelegatoPuntiQt.h"

#include "survey/points/ModelloPunti.h"
#include "survey/points/VELEditaInputPunti.h"

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

QWidget* DelegatoPunti::createEditor(QWidget* genitore, const QStyleOptionViewItem& opzioni,
                                     const QModelIndex& indice) const {
    QWidget* editore = QStyledItemDelegate::createEditor(genitore, opzioni, indice);
    const auto* modello = dynamic_cast<const ModelloPunti*>(indice.model());
    auto* riga = qobject_cast<QLineEdit*>(editore);
    // The cast results are tested first: another kind of editor or another model leaves the
    // standard editor as it is.
    if (riga && modello && modello->NomeCampo(indice.column()).toUpper() == "DESCRIZION" &&
        DescrizioneGnss(indice.data(Qt::EditRole).toString())) {
        QPixmap punti(16, 16);
        punti.fill(Qt::transparent);
        QPainter pittore(&punti);
        pittore.drawText(punti.rect(), Qt::AlignCenter, "...");
        QAction* azione = riga->addAction(QIcon(punti), QLineEdit::TrailingPosition);
        azione->setObjectName("EllissiDescrizione");
        // The callback is copied when the editor is made, so a later change of Ellissi reaches
        // only the editors opened afterwards.
        QObject::connect(azione, &QAction::triggered, riga, [f = Ellissi] {
            if (f)
                f();
        });
    }
    return editore;
}

void DelegatoPunti::paint(QPainter* pittore, const QStyleOptionViewItem& opzioni,
                          const QModelIndex& indice) const {
    const bool selezionata = opzioni.state & QStyle::State_Selected;
    // The white goes down before the standard painting, which would otherwise be covered by it.
    if (!selezionata && !indice.data(Qt::BackgroundRole).isValid())
        pittore->fillRect(opzioni.rect, Qt::white);
    QStyledItemDelegate::paint(pittore, opzioni, indice);
    const QRect riquadro = opzioni.rect.adjusted(2, 2, -2, -2);
    if (selezionata && indice.data(ModelloPunti::RuoloSconosciuta).toBool()) {
        pittore->fillRect(riquadro, QColor(128, 128, 128));
        return;
    }
    const QColor qualita = indice.data(ModelloPunti::RuoloRiquadro).value<QColor>();
    if (!selezionata && qualita.isValid()) {
        pittore->fillRect(riquadro, qualita);
        // The inset has just covered the text of the standard painting, so the text is drawn again
        // over it.
        pittore->drawText(riquadro, Qt::AlignLeft | Qt::AlignVCenter,
                          indice.data(Qt::DisplayRole).toString());
    }
}
