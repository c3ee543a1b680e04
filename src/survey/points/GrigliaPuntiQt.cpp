/*
 * Fills the model tabs of a grid of points, shows the columns that belong to one tab and sets the
 * grid's font. The column filter compares the tab's name with the titles set while the tabs are
 * filled, so RiempiPagineModelli must run before MostraColonneModello.
 */
#include "survey/points/GrigliaPuntiQt.h"

#include "forms/ControlliQt.h"
#include "platform/Traduzione.h"
#include "survey/points/ModelloPunti.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableView>

void RiempiPagineModelli(QTabBar* pagine, ModelloPunti& griglia, const QStringList& fissi) {
    const QSignalBlocker blocco(pagine);
    while (pagine->count() > 0)
        pagine->removeTab(0);
    pagine->addTab(Traduci("Vista totale"));
    for (const QString& pagina : griglia.ImpostaTitoliModelli(fissi))
        pagine->addTab(pagina);
    pagine->setCurrentIndex(0);
}

void MostraColonneModello(QTableView* vista, const ModelloPunti& griglia, const QString& pagina) {
    for (int c = 0; c < griglia.columnCount(); ++c)
        vista->setColumnHidden(c, !griglia.ColonnaDellaPagina(c, pagina));
}

void ApplicaFontGriglia(QTableView* vista, const QFont& font) {
    vista->setFont(font);
    vista->horizontalHeader()->setFont(font);
    // A larger font needs wider columns for the same titles and values.
    AllargaColonneAiTesti(vista);
}
