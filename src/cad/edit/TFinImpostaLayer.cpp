/*
 * Shows the layers in a four-column list and lets the user create, rename, remove, freeze, colour
 * and restyle them, and choose the current one. The edits go to the rows held in Stato, and
 * Stato.Scrivi is called only when OK or Applica is pressed. A list item and its layer share one
 * number: item r stands for Stato.Righe[r], and the delegate paints from that row, not from the
 * item's text. After a change to a row the handlers call AggiornaRiga to bring the item back in
 * step. Renaming uses one line editor laid over the list, which must close with an accepted name
 * before anything is written.
 */
#include "cad/edit/TFinImpostaLayer.h"

#include "cad/edit/CADScegliColore.h"
#include "cad/edit/CADTipiLinea.h"
#include "cad/edit/IconeLayerQt.h"
#include "cad/edit/TFinTipoLinea.h"
#include "forms/ControlliQt.h"
#include "forms/DelegatoRigheQt.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColore.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int AltezzaRiga = 16;
const QColor Grigio(192, 192, 192);

// Puts two state characters before the name: § or / for a layer with or without objects, then E or
// a blank for a removed one or not. A removed layer Muri that has objects gives "§EMuri".
QString Didascalia(const RigaLayer& riga) {
    return QString(riga.ConOggetti ? u'§' : u'/') + (riga.Eliminata ? u'E' : u' ') + riga.Nome;
}

// The Colore column: "r,g,b|" and the palette number's name, or the channels again.
QString TestoColore(int colore) {
    // Starting from -1, and testing for more than 0 below, makes a colour without a palette number
    // fall back to its channels, so the text after the bar is not left empty.
    int indice = -1;
    ConvertiRGBIndiceColore(colore, indice);
    return CodiceRGB(colore) + '|' + (indice > 0 ? NomeIndiceColore(indice) : CodiceRGB(colore));
}

// Rows 16 pixels high on white or light blue, removed layers in grey; icons for the state,
// a colour square, a line-type sample.
class DelegatoLayer : public DelegatoRighe {
  public:
    // Stato is kept by reference, so each painting sees the rows as they are at that moment and no
    // copy has to be kept up to date.
    DelegatoLayer(const GestioneLayer& stato, QObject* padre)
        : DelegatoRighe(AltezzaRiga, padre), Stato(stato) {}

    void paint(QPainter* tela, const QStyleOptionViewItem& opzioni,
               const QModelIndex& indice) const override {
        const int r = indice.row();
        // The list and Stato can differ for a moment, as when FormShow reloads Stato before the
        // items are rebuilt; an item without a row is then left blank.
        if (r < 0 || r >= static_cast<int>(Stato.Righe.size()))
            return;
        const RigaLayer& riga = Stato.Righe[static_cast<size_t>(r)];
        tela->save();
        Sfondo(tela, opzioni);
        tela->setPen(riga.Eliminata ? Grigio : QColor(Qt::black));
        const QRect c = opzioni.rect.adjusted(2, 0, -2, 0);
        const int y = c.top() + (c.height() - 16) / 2;
        switch (indice.column()) {
        case TFinImpostaLayer::ColonnaNome: {
            // The first condition that holds wins: removed hides current, and current hides
            // whether the layer has objects.
            const StatoIconaLayer stato = riga.Eliminata            ? IconaEliminato
                                          : r == Stato.RigaCorrente ? IconaCorrente
                                          : riga.ConOggetti         ? IconaConOggetti
                                                                    : IconaSenzaOggetti;
            tela->drawPixmap(c.left(), y, IconaStatoLayer(stato));
            // The name starts 20 pixels in, past the 16-pixel icon and a gap of 4, and is
            // shortened to the width that remains.
            const QRect testo = c.adjusted(20, 0, 0, 0);
            tela->drawText(testo, Qt::AlignVCenter | Qt::AlignLeft,
                           AccorciaTestoLarghezza(riga.Nome, testo.width(), opzioni.fontMetrics));
            break;
        }
        case TFinImpostaLayer::ColonnaCongela:
            tela->drawPixmap(c.left() + (c.width() - 16) / 2, y,
                             IconaCongelamentoLayer(riga.Congelata));
            break;
        case TFinImpostaLayer::ColonnaColore: {
            const QRect quadrato(c.left(), c.top() + (c.height() - 11) / 2, 11, 11);
            tela->fillRect(quadrato, ColoreQt(riga.Colore));
            // The outline takes the pen set above, so a removed layer has a grey border around a
            // square that keeps its real colour.
            tela->drawRect(quadrato);
            tela->drawText(c.adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                           TestoColore(riga.Colore).section(u'|', 1));
            break;
        }
        default: {
            // The column is split in two: the sample on the left, the name from the middle on. For
            // a cell 204 wide starting at 0, c starts at 2 and is 200 wide, meta is 102 and the
            // sample is given 98 as its limit. A line type not found in the list shows its name
            // alone.
            const int meta = c.left() + c.width() / 2;
            const int tipo = CercaTipoLinea(riga.TipoLinea, StatoCAD.ListaTipiLinea);
            if (tipo >= 0)
                DisegnaEsempioTipoLinea(*tela, tipo, c.left(), StatoCAD.ListaTipiLinea, meta - 4,
                                        c.center().y());
            tela->drawText(QRect(meta, c.top(), c.right() - meta, c.height()),
                           Qt::AlignVCenter | Qt::AlignLeft, riga.TipoLinea);
            break;
        }
        }
        tela->restore();
    }

  private:
    const GestioneLayer& Stato;
};

// Adds a menu entry whose object name is `nome`; without `tasto` the key sequence is empty and the
// entry has no shortcut.
QAction* Voce(QMenu* menu, const char* nome, const char* testo, const QKeySequence& tasto = {}) {
    QAction* azione = menu->addAction(Traduci(testo));
    azione->setObjectName(QString::fromLatin1(nome));
    azione->setShortcut(tasto);
    return azione;
}

} // namespace

TFinImpostaLayer::TFinImpostaLayer(QWidget* padre) : FinestraModulo(padre) {
    setObjectName("TFinImpostaLayer");
    setWindowTitle(Traduci("Gestione layer"));
    LV_Layer = ElencoRighe(this, "LV_Layer", 4);
    LV_Layer->setUniformRowHeights(true);
    LV_Layer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_Layer->setItemDelegate(new DelegatoLayer(Stato, LV_Layer));
    LV_Layer->setContextMenuPolicy(Qt::CustomContextMenu);
    LV_Layer->setColumnWidth(ColonnaNome, 170);
    LV_Layer->setColumnWidth(ColonnaCongela, 60);
    LV_Layer->setColumnWidth(ColonnaColore, 110);
    LV_Layer->setMinimumSize(560, 300);
    // The editor is a child of the viewport, because RinominaLayer places it with visualItemRect,
    // which gives viewport coordinates.
    TE_EditLayer = new QLineEdit(LV_Layer->viewport());
    TE_EditLayer->setObjectName("TE_EditLayer");
    TE_EditLayer->hide();
    TE_EditLayer->installEventFilter(this);
    // Qt runs the filter installed last first, so this one sees the viewport's mouse events before
    // the view does and can hold a release back from it.
    LV_Layer->viewport()->installEventFilter(this);
    LayerCorrente = EtichettaNominata(this, "LayerCorrente");
    SP_ImpostaLayer = Pulsante(this, "SP_ImpostaLayer", "Nuovo layer");
    SP_ImpostaCorrente = Pulsante(this, "SP_ImpostaCorrente", "Imposta corrente");
    SP_EliminaLayer = Pulsante(this, "SP_EliminaLayer", "Elimina layer");
    OkButton = Pulsante(this, "OkButton", "OK");
    ApplicaButton = Pulsante(this, "ApplicaButton", "Applica");
    AnnullaButton = Pulsante(this, "AnnullaButton", "Annulla");

    PM_MenuLayer = new QMenu(this);
    PM_MenuLayer->setObjectName("PM_MenuLayer");
    PM_ImpostaCorrente = Voce(PM_MenuLayer, "PM_ImpostaCorrente", "Imposta come corrente",
                              QKeySequence(Qt::ALT | Qt::Key_C));
    PM_NuovoLayer =
        Voce(PM_MenuLayer, "PM_NuovoLayer", "Nuovo layer", QKeySequence(Qt::ALT | Qt::Key_N));
    PM_RinominaLayer =
        Voce(PM_MenuLayer, "PM_RinominaLayer", "Rinomina layer", QKeySequence(Qt::Key_F2));
    PM_EliminaLayer =
        Voce(PM_MenuLayer, "PM_EliminaLayer", "Elimina layer", QKeySequence(Qt::ALT | Qt::Key_E));
    PM_MenuLayer->addSeparator();
    PM_SelezionaTutto = Voce(PM_MenuLayer, "PM_SelezionaTutto", "Seleziona tutto");
    PM_DeselezionaTutto = Voce(PM_MenuLayer, "PM_DeselezionaTutto", "Deseleziona tutto");
    PM_SelezionaTranneCorrente =
        Voce(PM_MenuLayer, "PM_SelezionaTranneCorrente", "Seleziona tutto tranne corrente");
    PM_InvertiSelezione = Voce(PM_MenuLayer, "PM_InvertiSelezione", "Inverti selezione");
    // The shortcuts work in the dialog, not only while the popup is open.
    addActions(PM_MenuLayer->actions());

    auto* corrente = new QHBoxLayout;
    corrente->addWidget(new QLabel(Traduci("Layer corrente: "), this));
    corrente->addWidget(LayerCorrente, 1);
    auto* comandi = new QHBoxLayout;
    for (QPushButton* p : {SP_ImpostaLayer, SP_ImpostaCorrente, SP_EliminaLayer})
        comandi->addWidget(p);
    comandi->addStretch();
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(corrente);
    colonna->addLayout(comandi);
    colonna->addWidget(LV_Layer, 1);
    colonna->addLayout(RigaPulsantiPiede({}, {OkButton, ApplicaButton, AnnullaButton}));

    connect(LV_Layer, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* voce, int c) {
        LV_LayerClick(LV_Layer->indexOfTopLevelItem(voce), c);
    });
    connect(LV_Layer, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* voce, int c) {
        LV_LayerDblClick(LV_Layer->indexOfTopLevelItem(voce), c);
    });
    connect(LV_Layer, &QWidget::customContextMenuRequested, this, [this](const QPoint& punto) {
        // Over the empty part of the list itemAt gives null, and -1 tells PreparaMenu that no
        // layer is under the pointer.
        QTreeWidgetItem* voce = LV_Layer->itemAt(punto);
        PreparaMenu(voce ? LV_Layer->indexOfTopLevelItem(voce) : -1);
        PM_MenuLayer->popup(LV_Layer->viewport()->mapToGlobal(punto));
    });
    connect(SP_ImpostaLayer, &QPushButton::clicked, this, &TFinImpostaLayer::SP_ImpostaLayerClick);
    connect(SP_ImpostaCorrente, &QPushButton::clicked, this,
            &TFinImpostaLayer::SP_ImpostaCorrenteClick);
    connect(SP_EliminaLayer, &QPushButton::clicked, this, &TFinImpostaLayer::SP_EliminaLayerClick);
    connect(PM_ImpostaCorrente, &QAction::triggered, this,
            &TFinImpostaLayer::SP_ImpostaCorrenteClick);
    connect(PM_NuovoLayer, &QAction::triggered, this, &TFinImpostaLayer::SP_ImpostaLayerClick);
    connect(PM_RinominaLayer, &QAction::triggered, this, &TFinImpostaLayer::RinominaLayer);
    connect(PM_EliminaLayer, &QAction::triggered, this, &TFinImpostaLayer::SP_EliminaLayerClick);
    connect(PM_SelezionaTutto, &QAction::triggered, LV_Layer, &QTreeWidget::selectAll);
    connect(PM_DeselezionaTutto, &QAction::triggered, LV_Layer, &QTreeWidget::clearSelection);
    // Sets every row's state explicitly, so the result does not depend on what was selected before
    // and the current row ends up deselected.
    connect(PM_SelezionaTranneCorrente, &QAction::triggered, this, [this] {
        for (int r = 0; r < LV_Layer->topLevelItemCount(); ++r)
            LV_Layer->topLevelItem(r)->setSelected(r != Stato.RigaCorrente);
    });
    connect(PM_InvertiSelezione, &QAction::triggered, this, [this] {
        for (int r = 0; r < LV_Layer->topLevelItemCount(); ++r)
            LV_Layer->topLevelItem(r)->setSelected(!LV_Layer->topLevelItem(r)->isSelected());
    });
    connect(OkButton, &QPushButton::clicked, this, &TFinImpostaLayer::OkButtonClick);
    connect(ApplicaButton, &QPushButton::clicked, this, &TFinImpostaLayer::ApplicaButtonClick);
    connect(AnnullaButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Stato must be loaded before the list is filled, since RiempiRighe makes one item for each row it
// finds there.
void TFinImpostaLayer::FormShow() {
    LV_Layer->setHeaderLabels(
        {Traduci("Nome"), Traduci("Congela"), Traduci("Colore"), Traduci("Tipo di linea")});
    Stato.Apri();
    RiempiRighe();
}

// Rebuilds all the items from Stato. The old items are deleted, so the selection is lost, and the
// blocker keeps the list's own signals from reaching the handlers meanwhile. Each item is added
// before AggiornaRiga, which looks it up by number.
void TFinImpostaLayer::RiempiRighe() {
    MostraLayerCorrente();
    const QSignalBlocker blocco(LV_Layer);
    LV_Layer->clear();
    for (size_t r = 0; r < Stato.Righe.size(); ++r) {
        LV_Layer->addTopLevelItem(new QTreeWidgetItem);
        AggiornaRiga(static_cast<int>(r));
    }
}

// With no valid current row the label is emptied, not left with the old name.
void TFinImpostaLayer::MostraLayerCorrente() {
    const int corrente = Stato.RigaCorrente;
    LayerCorrente->setText(corrente >= 0 && corrente < static_cast<int>(Stato.Righe.size())
                               ? Stato.Righe[static_cast<size_t>(corrente)].Nome
                               : QString());
}

// Copies one row of Stato into its item; `riga` must be valid in both, as it is not checked here.
void TFinImpostaLayer::AggiornaRiga(int riga) {
    const RigaLayer& r = Stato.Righe[static_cast<size_t>(riga)];
    QTreeWidgetItem* voce = LV_Layer->topLevelItem(riga);
    voce->setText(ColonnaNome, Didascalia(r));
    voce->setText(ColonnaCongela, r.Congelata ? QStringLiteral("C") : QStringLiteral("S"));
    voce->setText(ColonnaColore, TestoColore(r.Colore));
    voce->setText(ColonnaTipoLinea, r.TipoLinea);
    // Being the current layer is not part of the texts, so a change of it alone would not make the
    // view repaint; the explicit update does.
    LV_Layer->viewport()->update();
}

// Walks the list from the top, so the numbers come out in ascending order whatever the order in
// which the user selected them.
QList<int> TFinImpostaLayer::RigheSelezionate() const {
    QList<int> righe;
    for (int r = 0; r < LV_Layer->topLevelItemCount(); ++r)
        if (LV_Layer->topLevelItem(r)->isSelected())
            righe.append(r);
    return righe;
}

// An empty text means there is nothing to report, which lets callers pass on the answer of a Stato
// operation without testing it.
void TFinImpostaLayer::Avvisa(const QString& testo) {
    if (!testo.isEmpty())
        MostraInformazione(Traduci("Gestione layer"), testo);
}

// Acts on the column clicked: the name may start a rename, the others change the freezing, the
// colour or the line type of that row at once.
void TFinImpostaLayer::LV_LayerClick(int riga, int colonna) {
    if (riga < 0 || riga >= static_cast<int>(Stato.Righe.size()))
        return;
    switch (colonna) {
    case ColonnaNome: {
        const QList<int> selezionate = RigheSelezionate();
        // The press has already selected the row when the click arrives, so the selection cannot
        // tell a first click from a second; UltimaRigaNome does. A click on name 3, selected
        // alone, stores 3, and the next one there opens the editor. With two rows selected, or a
        // row that cannot be renamed, it goes back to -1.
        const bool una =
            selezionate.size() == 1 && selezionate.front() == riga && Stato.Rinominabile(riga);
        if (una && riga == UltimaRigaNome)
            RinominaLayer();
        else
            UltimaRigaNome = una ? riga : -1;
        break;
    }
    case ColonnaCongela:
        Avvisa(Stato.CommutaCongelamento(riga));
        AggiornaRiga(riga);
        break;
    case ColonnaColore:
        ScegliColoreLayer(riga);
        break;
    default:
        ScegliTipoLinea(riga);
        break;
    }
}

// A double click on a name makes that layer current; on the other columns it does nothing.
void TFinImpostaLayer::LV_LayerDblClick(int riga, int colonna) {
    if (colonna != ColonnaNome || riga < 0 || riga >= static_cast<int>(Stato.Righe.size()))
        return;
    // The double click is no rename: the editor its first click may have opened goes.
    TE_EditLayer->hide();
    RigaRinomina = UltimaRigaNome = -1;
    // The old current row is noted before the change, because both rows must be redrawn: one loses
    // the current layer's icon and the other gains it.
    const int prima = Stato.RigaCorrente;
    Avvisa(Stato.ImpostaCorrente(riga));
    AggiornaRiga(prima);
    AggiornaRiga(Stato.RigaCorrente);
    MostraLayerCorrente();
}

void TFinImpostaLayer::ScegliColoreLayer(int riga) {
    RigaLayer& r = Stato.Righe[static_cast<size_t>(riga)];
    // The choice goes to a local first, so the row keeps its colour unless ScegliColore reports
    // true.
    int scelto = r.Colore;
    if (ScegliColore(r.Colore, scelto, false, false)) {
        r.Colore = scelto;
        AggiornaRiga(riga);
    }
}

// The dialog's TipoLineaSelezionato label carries the name both ways: set to the row's type before
// exec() and read back after it. Closing without acceptance leaves the row alone.
void TFinImpostaLayer::ScegliTipoLinea(int riga) {
    RigaLayer& r = Stato.Righe[static_cast<size_t>(riga)];
    TFinTipoLinea dialogo(this);
    dialogo.ModoLayer = true;
    dialogo.TipoLineaSelezionato->setText(r.TipoLinea);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    r.TipoLinea = dialogo.TipoLineaSelezionato->text();
    AggiornaRiga(riga);
}

// Adds a layer and goes straight to naming it. The one item appended must match the number
// returned, so the new row has to be the last: with four rows it is number 4.
void TFinImpostaLayer::SP_ImpostaLayerClick() {
    LV_Layer->clearSelection();
    const int riga = Stato.NuovoLayer();
    LV_Layer->addTopLevelItem(new QTreeWidgetItem);
    AggiornaRiga(riga);
    QTreeWidgetItem* voce = LV_Layer->topLevelItem(riga);
    // RinominaLayer works on the selection and wants exactly one row, which is why the old
    // selection was cleared and only the new item is selected.
    voce->setSelected(true);
    LV_Layer->setCurrentItem(voce);
    LV_Layer->scrollToItem(voce);
    RinominaLayer();
}

void TFinImpostaLayer::SP_ImpostaCorrenteClick() {
    const QList<int> righe = RigheSelezionate();
    // Only one layer can be current, so none or several selected rows leave things as they are.
    if (righe.size() != 1)
        return;
    const int prima = Stato.RigaCorrente;
    Avvisa(Stato.ImpostaCorrente(righe.front()));
    AggiornaRiga(prima);
    AggiornaRiga(Stato.RigaCorrente);
    MostraLayerCorrente();
}

void TFinImpostaLayer::SP_EliminaLayerClick() {
    const QList<int> righe = RigheSelezionate();
    if (righe.isEmpty())
        return;
    const QString rifiuto = Stato.Elimina(righe);
    // A removed layer keeps its row and number and is shown as removed, so the numbers collected
    // before are still good here. The rows are refreshed before the message, which thus appears
    // over an up-to-date list.
    for (int r : righe)
        AggiornaRiga(r);
    Avvisa(rifiuto);
}

// Opens the editor over the name of the one selected row; with none, several, or a row that cannot
// be renamed it does nothing. TE_EditLayerExit later ends what is started here.
void TFinImpostaLayer::RinominaLayer() {
    const QList<int> righe = RigheSelezionate();
    if (righe.size() != 1 || !Stato.Rinominabile(righe.front()))
        return;
    RigaRinomina = righe.front();
    QTreeWidgetItem* voce = LV_Layer->topLevelItem(RigaRinomina);
    // Scrolling comes before the geometry, since the item's rectangle depends on the scroll
    // position.
    LV_Layer->scrollToItem(voce);
    // The item's rectangle spans all the columns, so it is cut to the name column, and 18 pixels
    // are left for the icon. With the initial width of 170 and a row starting at 0, the editor
    // covers 18 to 169.
    TE_EditLayer->setGeometry(LV_Layer->visualItemRect(voce)
                                  .adjusted(18, 0, 0, 0)
                                  .intersected(QRect(0, 0, LV_Layer->columnWidth(ColonnaNome),
                                                     LV_Layer->viewport()->height())));
    TE_EditLayer->setText(Stato.Righe[static_cast<size_t>(RigaRinomina)].Nome);
    // A name refused in an earlier rename must not count against this one in ScriviTabella.
    NomeRifiutato.clear();
    TE_EditLayer->show();
    TE_EditLayer->selectAll();
    TE_EditLayer->setFocus();
}

// Takes the editor's text as the row's name, or keeps the editor open when it is refused. It is
// reached by loss of focus, by Enter or Esc and from ScriviTabella, so the guard lets repeated
// calls pass without effect.
void TFinImpostaLayer::TE_EditLayerExit() {
    if (ControlloNome || !TE_EditLayer->isVisible() || RigaRinomina < 0)
        return;
    const QString nome = TE_EditLayer->text();
    const QString rifiuto = Stato.ControllaNome(RigaRinomina, nome);
    if (!rifiuto.isEmpty()) {
        // The message takes the focus and can bring a FocusOut back into this method;
        // ControlloNome stops that second round, and stays set until the focus has been returned
        // to the editor.
        ControlloNome = true;
        NomeRifiutato = nome;
        MostraAvviso(Traduci("Gestione layer"), rifiuto);
        TE_EditLayer->setFocus();
        ControlloNome = false;
        return;
    }
    // Blanks at both ends are dropped: " Muri " is stored as "Muri".
    Stato.Righe[static_cast<size_t>(RigaRinomina)].Nome = nome.trimmed();
    AggiornaRiga(RigaRinomina);
    MostraLayerCorrente();
    // The row number is reset before hiding, so a FocusOut caused by hide() finds -1 and returns
    // at once.
    RigaRinomina = -1;
    TE_EditLayer->hide();
}

bool TFinImpostaLayer::eventFilter(QObject* oggetto, QEvent* evento) {
    // The release that ends a double click would be a click of its own: a rename.
    if (oggetto == LV_Layer->viewport()) {
        // A double click arrives as press, release, double click, release. The flag set at the
        // third event swallows the fourth, and the exchange clears it so that the next plain click
        // passes.
        if (evento->type() == QEvent::MouseButtonDblClick)
            DoppioClic = true;
        else if (evento->type() == QEvent::MouseButtonRelease && std::exchange(DoppioClic, false))
            return true;
    }
    if (oggetto == TE_EditLayer) {
        if (evento->type() == QEvent::FocusOut) {
            TE_EditLayerExit();
        } else if (evento->type() == QEvent::KeyPress) {
            // Enter takes the name, Esc the one the row had; the focus goes back to the list
            // only once the editor has closed.
            const int tasto = static_cast<QKeyEvent*>(evento)->key();
            // Esc puts the old name back and then leaves by the same path as Enter, so it too goes
            // through ControllaNome.
            if (tasto == Qt::Key_Escape && RigaRinomina >= 0)
                TE_EditLayer->setText(Stato.Righe[static_cast<size_t>(RigaRinomina)].Nome);
            if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter || tasto == Qt::Key_Escape) {
                TE_EditLayerExit();
                if (!TE_EditLayer->isVisible())
                    LV_Layer->setFocus();
                // The key stops here; passed on, Enter could press the dialog's default button and
                // Esc would close the dialog.
                return true;
            }
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Enables the entries for the place clicked. With -1 or nothing selected only the new layer and
// select-all entries stay on; on a row that cannot be renamed, renaming and removal go off.
void TFinImpostaLayer::PreparaMenu(int riga) {
    const bool qualcosa = riga >= 0 && !RigheSelezionate().isEmpty();
    for (QAction* azione : PM_MenuLayer->actions())
        azione->setEnabled(qualcosa || azione == PM_NuovoLayer || azione == PM_SelezionaTutto);
    if (qualcosa && !Stato.Rinominabile(riga)) {
        PM_RinominaLayer->setEnabled(false);
        PM_EliminaLayer->setEnabled(false);
    }
}

// A name still open in the editor is taken first; a refused one keeps the dialog as it is.
bool TFinImpostaLayer::ScriviTabella() {
    if (TE_EditLayer->isVisible()) {
        // Pressing OK can take the focus from the editor and so show the refusal already; the same
        // text still there means the user has been told, and no second message appears.
        if (TE_EditLayer->text() == NomeRifiutato)
            return false;
        TE_EditLayerExit();
        // TE_EditLayerExit returns no result: an editor still visible is the sign that the name
        // was refused.
        if (TE_EditLayer->isVisible())
            return false;
    }
    Stato.Scrivi();
    return true;
}

void TFinImpostaLayer::OkButtonClick() {
    if (ScriviTabella())
        accept();
}

// Writes as OK does but leaves the dialog open, with the list rebuilt from Stato; after a refused
// name the list and the open editor stay untouched.
void TFinImpostaLayer::ApplicaButtonClick() {
    if (ScriviTabella())
        RiempiRighe();
}

// The dialog is built anew for each call and exec() returns only when it closes, so the selection
// and an unfinished rename do not carry over to the next opening.
void MostraGestioneLayer() {
    AnnullaComando();
    TFinImpostaLayer dialogo;
    dialogo.exec();
}
