/*
 * Collects the paths of recordings to be joined, a destination and one option, and hands them to
 * SommaFileRegistrazioni. The list widget is itself the only store of the paths: the buttons edit
 * its entries in place and BtSomFileEseguiClick reads them back when it starts the work. Their
 * order on screen is therefore the order of the join.
 */
#include "gnss/TSUtilityQt.h"

#include "gnss/NBImpElabGrafNav.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Qt's filter format: entries parted by ";;", each with its patterns in brackets. Both cases of an
// extension are listed because some file systems tell them apart. The same filter serves for
// sources and destination.
QString FiltroRegistrazioni() {
    return Traduci("Tutti file") + QStringLiteral(" (*);;") + Traduci("File LOG") +
           QStringLiteral(" (*.LOG *.log);;") + Traduci("File OEM") +
           QStringLiteral(" (*.OEM *.oem);;") + Traduci("File Rinex OBS") +
           QStringLiteral(" (*.OBS *.obs)");
}

// The symbol is shown as given, while the tooltip must come already translated. The parent owns
// the button.
QToolButton* Pulsante(QWidget* padre, const char* nome, const QString& simbolo,
                      const QString& suggerimento) {
    auto* pulsante = new QToolButton(padre);
    pulsante->setObjectName(QLatin1String(nome));
    pulsante->setText(simbolo);
    pulsante->setToolTip(suggerimento);
    return pulsante;
}

} // namespace

TSUtility::TSUtility(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("TSUtility"));
    auto* gruppo = new QGroupBox(Traduci("Unione file"), this);
    ListaFileSom = new QListWidget(gruppo);
    ListaFileSom->setObjectName(QStringLiteral("ListaFileSom"));
    EdSomFileFileDest = new QLineEdit(gruppo);
    EdSomFileFileDest->setObjectName(QStringLiteral("EdSomFileFileDest"));
    CBSomFileRinexAuto = new QCheckBox(
        Traduci("Automatizza la somma per tutti i file RINEX (*.OBS --> *.obs, *.nav, *.gnav)"),
        gruppo);
    CBSomFileRinexAuto->setObjectName(QStringLiteral("CBSomFileRinexAuto"));
    SBSomFileAdd =
        Pulsante(gruppo, "SBSomFileAdd", QStringLiteral("+"), Traduci("Inserimento riga"));
    SBSomFileDel =
        Pulsante(gruppo, "SBSomFileDel", QStringLiteral("-"), Traduci("Cancella riga corrente"));
    SBSomFileGetFileDest = Pulsante(gruppo, "SBSomFileGetFileDest", QStringLiteral("..."),
                                    Traduci("File e cartella di destinazione file"));
    BtSomFileEsegui = new QPushButton(Traduci("Esegui"), gruppo);
    BtSomFileEsegui->setObjectName(QStringLiteral("BtSomFileEsegui"));

    auto* griglia = new QGridLayout(gruppo);
    griglia->addWidget(new QLabel(Traduci("File da sommare (in ordine cronologico)"), gruppo), 0,
                       0);
    auto* pulsantiLista = new QVBoxLayout;
    pulsantiLista->addWidget(SBSomFileAdd);
    pulsantiLista->addWidget(SBSomFileDel);
    pulsantiLista->addStretch();
    griglia->addWidget(ListaFileSom, 1, 0);
    griglia->addLayout(pulsantiLista, 1, 1);
    griglia->addWidget(new QLabel(Traduci("File di destinazione:"), gruppo), 2, 0);
    griglia->addWidget(EdSomFileFileDest, 3, 0);
    griglia->addWidget(SBSomFileGetFileDest, 3, 1);
    griglia->addWidget(CBSomFileRinexAuto, 4, 0, 1, 2);
    griglia->addWidget(BtSomFileEsegui, 5, 0, 1, 2, Qt::AlignRight);
    auto* pagina = new QVBoxLayout(this);
    pagina->addWidget(gruppo);

    connect(SBSomFileAdd, &QToolButton::clicked, this, &TSUtility::SBSomFileAddClick);
    connect(SBSomFileDel, &QToolButton::clicked, this, &TSUtility::SBSomFileDelClick);
    connect(SBSomFileGetFileDest, &QToolButton::clicked, this,
            &TSUtility::SBSomFileGetFileDestClick);
    connect(BtSomFileEsegui, &QPushButton::clicked, this, &TSUtility::BtSomFileEseguiClick);
    connect(ListaFileSom, &QListWidget::itemDoubleClicked, this, &TSUtility::ListaFileSomDblClick);
}

// The current entry of a Qt list can be unselected, so both are checked; otherwise the answer is
// an empty string. SBSomFileAddClick passes it on as the starting path of the file dialog.
QString TSUtility::FileSelezionato() const {
    const QListWidgetItem* voce = ListaFileSom->currentItem();
    return voce && voce->isSelected() ? voce->text().trimmed() : QString();
}

void TSUtility::SBSomFileAddClick() {
    const QStringList scelti = UI().ScegliPiuFileDaAprire(Traduci("File da sommare"),
                                                          FileSelezionato(), FiltroRegistrazioni());
    // New files go to the end in the order the file dialog returned them; an empty answer adds
    // nothing.
    ListaFileSom->addItems(scelti);
}

// Replaces the path inside the existing entry, so the file keeps its place in the order. An empty
// answer leaves the old path.
void TSUtility::ListaFileSomDblClick() {
    QListWidgetItem* voce = ListaFileSom->currentItem();
    if (!voce)
        return;
    const QString scelto = UI().ScegliFileDaAprire(Traduci("File da sommare"),
                                                   voce->text().trimmed(), FiltroRegistrazioni());
    if (!scelto.isEmpty())
        voce->setText(scelto);
}

// takeItem only detaches the entry and hands over its ownership, so it has to be deleted here. An
// entry that is current but not selected is left in place.
void TSUtility::SBSomFileDelClick() {
    if (const QListWidgetItem* voce = ListaFileSom->currentItem(); voce && voce->isSelected())
        delete ListaFileSom->takeItem(ListaFileSom->row(voce));
}

void TSUtility::SBSomFileGetFileDestClick() {
    const QString scelto =
        UI().ScegliFileDaSalvare(Traduci("File di destinazione"),
                                 EdSomFileFileDest->text().trimmed(), FiltroRegistrazioni());
    // An empty choice must not wipe a destination already typed.
    if (!scelto.isEmpty())
        EdSomFileFileDest->setText(scelto);
}

// Paths are copied from top to bottom, which keeps the chronological order asked for by the label.
// The destination is passed exactly as typed, without trimming.
void TSUtility::BtSomFileEseguiClick() {
    QStringList file;
    for (int i = 0; i < ListaFileSom->count(); ++i)
        file.append(ListaFileSom->item(i)->text());
    SommaFileRegistrazioni(file, EdSomFileFileDest->text(), CBSomFileRinexAuto->isChecked());
}
