/*
 * Collects the choices for a general sheet, whose drawing kinds can be ticked and reordered by
 * dragging. FormShow rebuilds the lists from the stored settings, Valori turns the widgets back
 * into a settings value, and Ok stores that value once the numeric fields pass. The same kind of
 * value then goes to the drawing function. The order made by dragging lives in the list widget and
 * reaches the sheet through Tipi.
 */
#include "survey/contours/TFinTavolaGenerale.h"

#include "foundation/Clessidra.h"
#include "platform/Traduzione.h"
#include "survey/base/ScelteRadioQt.h"

#include <QButtonGroup>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

ListaTipiTavola::ListaTipiTavola(QWidget* genitore) : QListWidget(genitore) {
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
}

// Indices outside the list, or a drop on the entry itself, change nothing. With A B C D, moving 0
// to 2 gives B C A D and moving 3 to 1 gives A D B C.
void ListaTipiTavola::Sposta(int da, int a) {
    if (da < 0 || da >= count() || a == da || a >= count())
        return;
    // takeItem removes the entry without deleting it, so it must be put back. From here count() is
    // one lower, which makes it the index just past the last remaining entry.
    QListWidgetItem* voce = takeItem(da);
    // Below the last entry: to the end. On an entry: where that entry was.
    insertItem(a < 0 ? count() : a, voce);
    setCurrentItem(voce);
}

// Reporting IgnoreAction keeps the view from deleting the dragged row when the drag ends, as it
// would after a move; Sposta has already moved the entry by then.
void ListaTipiTavola::dropEvent(QDropEvent* evento) {
    // The list takes only its own entries; the move is done here, never by the view.
    evento->setDropAction(Qt::IgnoreAction);
    evento->accept();
    if (evento->source() != this)
        return;
    // A point below the last entry gives an invalid index, passed on as -1. The dragged entry is
    // the current one, since pressing on it made it so.
    const QModelIndex a = indexAt(evento->position().toPoint());
    Sposta(currentRow(), a.isValid() ? a.row() : -1);
}

TFinTavolaGenerale::TFinTavolaGenerale(int tag, QWidget* genitore)
    : FinestraTavola(true, genitore), Tag(tag) {
    setObjectName("FinTavolaGenerale");
    setWindowTitle(Traduci("Disegna tavola generale"));

    auto* colonne = new QGroupBox(Traduci("Disegni:"), this);
    ListaColonne = new ListaTipiTavola(colonne);
    ListaColonne->setObjectName("ListaColonne");
    (new QVBoxLayout(colonne))->addWidget(ListaColonne);
    QGroupBox* layer = RiquadroScelte(
        this, "GruppoLayer", "Layer:", {"Layer unico", "Layer per strato/modello"}, GruppoLayer);
    QGroupBox* scala = RiquadroScelte(this, "GruppoScalaTesti", "Scala testi:", VociScaleTesti(),
                                      GruppoScalaTesti);

    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(colonne);
    sinistra->addWidget(RiquadroQuote);
    auto* centro = new QVBoxLayout;
    centro->addWidget(layer);
    centro->addWidget(RiquadroNuovo);
    centro->addWidget(RiquadroGestione);
    centro->addWidget(GruppoAffianca);
    centro->addStretch();
    auto* riga = new QHBoxLayout;
    riga->addLayout(sinistra);
    riga->addLayout(centro);
    riga->addWidget(scala);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(riga);
    tutto->addLayout(RigaPulsanti());
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(OkButton, &QPushButton::clicked, this, &TFinTavolaGenerale::OkButtonClick);
}

void TFinTavolaGenerale::FormShow() {
    Clessidra clessidra;
    const ImpostazioniTavolaGenerale i = LeggiImpostazioniTavolaGenerale();
    RiempiSpunteModelli(ElencoQuoteTav, i.ElencoQuote);
    // Each show starts from the kinds' initial order, in which their marks are kept.
    ListaColonne->clear();
    const QStringList voci = VociTavolaGenerale();
    for (qsizetype k = 0; k < voci.size(); ++k) {
        // Giving the list as parent appends the entry and makes the list its owner.
        auto* voce = new QListWidgetItem(Traduci(voci[k]), ListaColonne);
        // The untranslated name travels with the entry, so Valori returns the same kinds whatever
        // the language on screen and wherever the entry has been dragged.
        voce->setData(Qt::UserRole, voci[k]);
        voce->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                       Qt::ItemIsDragEnabled);
        // A mark string shorter than the list leaves the rest unticked: with "101" and four kinds,
        // the first and third are ticked and the fourth is not.
        voce->setCheckState(i.Colonne.mid(k, 1) == QStringLiteral("1") ? Qt::Checked
                                                                       : Qt::Unchecked);
    }
    SelezionaScelta(GruppoLayer, i.Layer);
    SelezionaScalaTesti(GruppoScalaTesti, i.ScalaTesti);
    SelezionaScelta(GruppoNuovoDisegno, i.NuovoDisegno);
    MostraRighe(i);
}

ImpostazioniTavolaGenerale TFinTavolaGenerale::Valori() const {
    ImpostazioniTavolaGenerale i;
    i.ScalaTesti = ScalaTestiScelta(GruppoScalaTesti);
    // checkedId gives -1 when no button is chosen: the layer choice then becomes 1, while the
    // drawing choice below becomes 0.
    i.Layer = GruppoLayer->checkedId() == 0 ? 0 : 1;
    i.NuovoDisegno = std::max(0, GruppoNuovoDisegno->checkedId());
    LeggiRighe(i);
    LeggiSpunteModelli(ElencoQuoteTav, i.ElencoQuote, i.Modelli);
    // Rows are read from top to bottom, so Tipi holds the ticked kinds in the order the user gave
    // them.
    for (int r = 0; r < ListaColonne->count(); ++r)
        if (ListaColonne->item(r)->checkState() == Qt::Checked)
            i.Tipi << ListaColonne->item(r)->data(Qt::UserRole).toString();
    // The marks are derived from Tipi rather than from the rows, because a row's place may no
    // longer match its initial one.
    i.Colonne = SpunteTavolaGenerale(i.Tipi);
    return i;
}

void TFinTavolaGenerale::OkButtonClick() {
    // Nothing is stored while a number does not read.
    if (!DistRigheExit() || !HTitoloExit())
        return;
    ScriviImpostazioniTavolaGenerale(Valori());
    accept();
}

void MostraTavolaGenerale(int tag) {
    // No value comes back unless the dialog was confirmed, and then nothing is drawn.
    const std::optional<ImpostazioniTavolaGenerale> valori = ValoriDialogo<TFinTavolaGenerale>(tag);
    if (valori)
        DisegnaTavolaGenerale(tag, *valori);
}
