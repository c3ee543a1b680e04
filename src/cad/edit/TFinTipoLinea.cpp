/*
 * Runs the line-type dialog over the working state held in Stato: renaming, loading and removing
 * change Stato first or together with the tree, and tree row r stands for Stato.Righe[r]. OK ends
 * with Stato.Conferma, every other way out with Stato.Chiudi. The opener must set the flags, Tag
 * and the label of the chosen name before showing, because FormShow copies them into Stato. For
 * command 502 the opener also stores the current line type, the scale and the settings after OK;
 * in layer mode selecting a row is already the choice.
 */
#include "cad/edit/TFinTipoLinea.h"

#include "forms/ControlliQt.h"
#include "forms/DelegatoRigheQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/CADUndo.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int AltezzaRiga = 32;
constexpr int ColonnaNome = 0;
constexpr int ColonnaAspetto = 1;
constexpr int ColonnaDescrizione = 2;
constexpr int CodiceImpostazioniTipoLinea = -5;

// Rows 32 pixels high on white or light blue; the Aspetto column shows the sample of the
// working entry of the row (its position in the working list is kept in the item).
class DelegatoTipoLinea : public DelegatoRighe {
  public:
    explicit DelegatoTipoLinea(QObject* padre) : DelegatoRighe(AltezzaRiga, padre) {}

    void paint(QPainter* tela, const QStyleOptionViewItem& opzioni,
               const QModelIndex& indice) const override {
        // The painter is shared with the other cells, so the pen set here must not outlive this
        // one.
        tela->save();
        Sfondo(tela, opzioni);
        tela->setPen(Qt::black);
        const QRect r = opzioni.rect.adjusted(2, 0, -2, 0);
        if (indice.column() == ColonnaAspetto) {
            // The position is stored only on the name column, so the other columns reach it
            // through their sibling. It can differ from the row number, because the fixed entries
            // may be left out of the list.
            const int posizione = indice.siblingAtColumn(ColonnaNome).data(Qt::UserRole).toInt();
            DisegnaEsempioTipoLinea(*tela, posizione, r.left(), ElencoTipiLineaLavoro, r.right(),
                                    r.center().y());
        } else {
            // The text is shortened to the width left after the two-pixel margins, the same
            // rectangle it is then drawn in.
            const QString testo =
                opzioni.fontMetrics.elidedText(indice.data().toString(), Qt::ElideRight, r.width());
            tela->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, testo);
        }
        tela->restore();
    }
};

} // namespace

TFinTipoLinea::TFinTipoLinea(QWidget* padre) : FinestraModulo(padre) {
    setObjectName("TFinTipoLinea");
    setWindowTitle(Traduci("Tipo Linea"));
    LV_TipoLinea = ElencoRighe(this, "LV_TipoLinea", 3);
    // A view does not own its delegate; the parent passed here is what deletes it with the list.
    LV_TipoLinea->setItemDelegate(new DelegatoTipoLinea(LV_TipoLinea));
    LV_TipoLinea->setColumnWidth(ColonnaNome, 120);
    LV_TipoLinea->setColumnWidth(ColonnaAspetto, 160);
    LV_TipoLinea->setMinimumWidth(480);
    E_Scala = CampoNominato(this, "E_Scala");
    E_Nome = CampoNominato(this, "E_Nome");
    E_Descr = CampoNominato(this, "E_Descr");
    EtichettaCorrente = new QLabel(Traduci("Corrente: "), this);
    TipoLineaSelezionato = EtichettaNominata(this, "TipoLineaSelezionato");
    EtichettaScala = new QLabel(Traduci("Scala"), this);
    CreaOkAnnulla({.Ok = "OK"});
    CaricaButton = Pulsante(this, "CaricaButton", "Carica...");
    EliminaButton = Pulsante(this, "EliminaButton", "Elimina");
    CorrenteButton = Pulsante(this, "CorrenteButton", "Corrente");

    auto* campi = new QGridLayout;
    RigaEtichettata(campi, 0, "Nome", E_Nome);
    RigaEtichettata(campi, 1, "Descrizione", E_Descr);
    campi->addWidget(EtichettaScala, 2, 0);
    campi->addWidget(E_Scala, 2, 1);
    auto* scelto = new QHBoxLayout;
    scelto->addWidget(EtichettaCorrente);
    scelto->addWidget(TipoLineaSelezionato, 1);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(LV_TipoLinea, 1);
    colonna->addLayout(scelto);
    colonna->addLayout(campi);
    colonna->addLayout(RigaPulsanti({CaricaButton, EliminaButton, CorrenteButton}));

    connect(OkButton, &QPushButton::clicked, this, &TFinTipoLinea::OkButtonClick);
    connect(CaricaButton, &QPushButton::clicked, this, &TFinTipoLinea::CaricaButtonClick);
    connect(EliminaButton, &QPushButton::clicked, this, &TFinTipoLinea::EliminaButtonClick);
    connect(CorrenteButton, &QPushButton::clicked, this, &TFinTipoLinea::CorrenteButtonClick);
    connect(LV_TipoLinea, &QTreeWidget::itemSelectionChanged, this,
            &TFinTipoLinea::LV_TipoLineaSelectItem);
    connect(LV_TipoLinea, &QTreeWidget::itemDoubleClicked, this, [this] { CorrenteButtonClick(); });
    // textEdited fires for typing only, not for setText, so showing another row's name in the box
    // is not taken for a rename.
    connect(E_Nome, &QLineEdit::textEdited, this, &TFinTipoLinea::E_NomeChange);
    connect(E_Nome, &QLineEdit::editingFinished, this, &TFinTipoLinea::E_NomeExit);
    connect(E_Descr, &QLineEdit::textEdited, this, &TFinTipoLinea::E_DescrChange);
}

void TFinTipoLinea::FormShow() {
    LV_TipoLinea->setHeaderLabels({Traduci("Nome"), Traduci("Aspetto"), Traduci("Descrizione")});
    // The flags and the present choice go into Stato before Apri, and the rows are built after it.
    Stato.MostraDaLayer = MostraDaLayer;
    Stato.MostraDaBlocco = MostraDaBlocco;
    Stato.ConsentiEliminazione = ConsentiEliminazione;
    Stato.ModoLayer = ModoLayer;
    Stato.Scelto = Tag;
    Stato.NomeScelto = TipoLineaSelezionato->text();
    Stato.Apri();
    RiempiRighe();
    const int decimali = CadIni::PrecisioneCoordinate.Valore();
    E_Scala->setText(QString::number(StatoCAD.ScalaTipoLinea, 'f', decimali).trimmed());
    // Layer mode hides the scale and the three buttons; OkButtonClick leaves the scale unread in
    // that mode.
    for (QWidget* w : {static_cast<QWidget*>(E_Scala), static_cast<QWidget*>(EtichettaScala),
                       static_cast<QWidget*>(CorrenteButton), static_cast<QWidget*>(CaricaButton),
                       static_cast<QWidget*>(EliminaButton)})
        w->setVisible(!ModoLayer);
    EtichettaCorrente->setText(Traduci(ModoLayer ? "Scelto:" : "Corrente: "));
    // Layer mode finds the starting row by name, the other mode by the list position of Tag. If
    // neither matches, riga stays -1 and no row is selected.
    int riga = -1;
    if (ModoLayer) {
        riga = Stato.RigaDiNome(TipoLineaSelezionato->text());
    } else {
        const int posizione = ConvertiTipoLineaInPosizione(Tag);
        for (int r = 0; r < static_cast<int>(Stato.Righe.size()); ++r)
            if (Stato.Posizione(r) == posizione)
                riga = r;
    }
    if (riga >= 0)
        LV_TipoLinea->setCurrentItem(LV_TipoLinea->topLevelItem(riga));
    // Called directly because without a matching row no selection signal comes, and the buttons
    // would keep the state they were created with.
    LV_TipoLineaSelectItem();
}

void TFinTipoLinea::RiempiRighe() {
    // Clearing the tree changes the selection; without the blocker LV_TipoLineaSelectItem would
    // run in the middle of the rebuild.
    const QSignalBlocker blocco(LV_TipoLinea);
    LV_TipoLinea->clear();
    for (int r = 0; r < static_cast<int>(Stato.Righe.size()); ++r) {
        const RigaTipoLinea& riga = Stato.Righe[r];
        auto* voce = new QTreeWidgetItem({riga.Nome, QString(), riga.Descrizione});
        // The position is a copy taken now, so whatever adds or removes entries has to call
        // RiempiRighe again or the samples would belong to other line types.
        voce->setData(ColonnaNome, Qt::UserRole, Stato.Posizione(r));
        LV_TipoLinea->addTopLevelItem(voce);
    }
}

// Walks the tree from the top, so the rows come out in ascending order whatever order they were
// selected in.
QList<int> TFinTipoLinea::RigheSelezionate() const {
    QList<int> righe;
    for (int r = 0; r < LV_TipoLinea->topLevelItemCount(); ++r)
        if (LV_TipoLinea->topLevelItem(r)->isSelected())
            righe.append(r);
    return righe;
}

// Gives a row only when exactly one is selected. With rows 2 and 4 selected it answers -1, as with
// none, and the editing methods then do nothing.
int TFinTipoLinea::RigaCorrente() const {
    const QList<int> righe = RigheSelezionate();
    return righe.size() == 1 ? righe.front() : -1;
}

// Changes the label and Stato.NomeScelto together, since E_NomeChange compares against the label
// while Stato keeps its own copy of the name.
void TFinTipoLinea::MostraScelto(const QString& nome) {
    TipoLineaSelezionato->setText(nome);
    Stato.NomeScelto = nome;
}

void TFinTipoLinea::LV_TipoLineaSelectItem() {
    const QList<int> righe = RigheSelezionate();
    CorrenteButton->setEnabled(righe.size() == 1);
    // Removal works on several rows, the choice of the current type on one: with three rows
    // selected Elimina can be enabled while Corrente is not, and the edit boxes keep their
    // contents.
    EliminaButton->setEnabled(!righe.isEmpty() && ConsentiEliminazione);
    if (righe.size() != 1)
        return;
    const int riga = righe.front();
    const RigaTipoLinea& r = Stato.Righe[riga];
    const QSignalBlocker b1(E_Nome), b2(E_Descr);
    E_Nome->setText(r.Nome);
    E_Descr->setText(r.Descrizione);
    // Positions 0 and 1 are fixed entries whose name and description cannot be edited.
    // E_NomeChange and E_DescrChange test the same limit themselves.
    const bool fissa = Stato.Posizione(riga) < 2;
    E_Nome->setEnabled(!fissa && !ModoLayer);
    E_Descr->setEnabled(!fissa && !ModoLayer);
    if (ModoLayer) {
        // ScegliRiga comes first because Tag is then copied from the Stato.Scelto it leaves.
        Stato.ScegliRiga(riga);
        MostraScelto(r.Nome);
        Tag = Stato.Scelto;
    }
}

void TFinTipoLinea::E_NomeChange(const QString& testo) {
    const int riga = RigaCorrente();
    if (riga < 0 || Stato.Posizione(riga) < 2)
        return;
    // Compared before the row takes the new text, as the old name is lost afterwards. The match
    // ignores case and outer spaces: a row "tratto " is the chosen "Tratto", so typing in it
    // renames the label too.
    const bool scelta = Stato.Righe[riga].Nome.trimmed().toUpper() ==
                        TipoLineaSelezionato->text().trimmed().toUpper();
    Stato.Righe[riga].Nome = testo;
    LV_TipoLinea->topLevelItem(riga)->setText(ColonnaNome, testo);
    if (scelta)
        MostraScelto(testo);
}

// A name that would merge two line types at OK is refused as soon as the box is left.
void TFinTipoLinea::E_NomeExit() {
    const int riga = RigaCorrente();
    if (riga < 0 || !E_Nome->isEnabled())
        return;
    // The row already holds what is in the box, because E_NomeChange stores each edit. A refusal
    // only returns the focus and leaves the typed name in place; OkButtonClick asks Stato again
    // before confirming.
    const QString errore = Stato.ControllaNome(riga, Stato.Righe[riga].Nome);
    if (errore.isEmpty())
        return;
    UI().MessageBox(Traduci("Tipo Linea"), errore, MB_OK | MB_ICONWARNING);
    E_Nome->setFocus();
}

void TFinTipoLinea::E_DescrChange(const QString& testo) {
    const int riga = RigaCorrente();
    if (riga < 0 || Stato.Posizione(riga) < 2)
        return;
    Stato.Righe[riga].Descrizione = testo;
    LV_TipoLinea->topLevelItem(riga)->setText(ColonnaDescrizione, testo);
}

void TFinTipoLinea::CorrenteButtonClick() {
    const int riga = RigaCorrente();
    // Needed although the button is disabled without a single selection: a double click also comes
    // here, whatever the button's state.
    if (riga < 0)
        return;
    Stato.ScegliRiga(riga);
    MostraScelto(Stato.Righe[riga].Nome);
    Tag = Stato.Scelto;
}

void TFinTipoLinea::CaricaButtonClick() {
    const QString file = UI().ScegliFileDaAprire(
        Traduci("File dei tipi di linea"), StatoCAD.CartellaTipi,
        Traduci("File di Tipolinea") + " (*.lin *.LIN);;" + Traduci("Tutti i files") + " (*)");
    if (file.isEmpty())
        return;
    Clessidra clessidra;
    // Loading goes into the working state, so the rows and their stored positions are rebuilt
    // straight after.
    Stato.Carica(file);
    RiempiRighe();
}

void TFinTipoLinea::EliminaButtonClick() {
    if (!ConsentiEliminazione)
        return;
    const QList<int> righe = RigheSelezionate();
    if (righe.isEmpty())
        return;
    // Elimina answers how many of the rows it kept. righe still holds the rows asked for, so 5
    // selected with 2 kept reads "2 dei 5" in the message, shown once the list has been refilled.
    const int rifiutate = Stato.Elimina(righe);
    RiempiRighe();
    if (rifiutate > 0)
        UI().MessageBox(
            Traduci("Attenzione!"),
            TraduciFormato(
                "%s dei %s tipi di linea selezionati non sono stati eliminati.\n\nI seguenti "
                "tipi di linea non possono essere eliminati:\n     - tipo di linea DaLayer, "
                "DaBlocco e Continua;\n     - tipo di linea corrente;\n     - tipi di linea "
                "legati a Layer o oggetti.",
                {QString::number(rifiutate), QString::number(righe.size())}),
            MB_OK | MB_ICONINFORMATION);
    // Tag is taken again from Stato, so that it agrees with the choice as it stands after the
    // removal.
    Tag = Stato.Scelto;
}

void TFinTipoLinea::OkButtonClick() {
    if (!ModoLayer) {
        // Fills the member Scala, which the opener reads after OK. All the checks come before
        // Conferma, so a refusal leaves the dialog open with the working state unconfirmed.
        const QString errore = ControllaScalaTipoLinea(E_Scala->text(), Scala);
        if (!errore.isEmpty()) {
            MostraMessaggio(errore, MB_OK);
            E_Scala->setFocus();
            return;
        }
    }
    QString errore;
    const int riga = Stato.RigaNonValida(errore);
    if (riga >= 0) {
        UI().MessageBox(Traduci("Tipo Linea"), errore, MB_OK | MB_ICONWARNING);
        // Selecting the refused row brings its name into E_Nome, so the focus lands on the text to
        // correct. A negative riga means no row was refused.
        LV_TipoLinea->setCurrentItem(LV_TipoLinea->topLevelItem(riga));
        E_Nome->setFocus();
        return;
    }
    Stato.Conferma();
    accept();
}

// QDialog sends Esc and the closing of the window here as well as Cancel, so the working state is
// closed on each of these ways out.
void TFinTipoLinea::reject() {
    Stato.Chiudi();
    QDialog::reject();
}

void MostraGestioneTipoLinea() {
    TFinTipoLinea dialogo;
    const int posizione = ConvertiTipoLineaInPosizione(StatoCAD.TipoLineaCorrente);
    // A position beyond the list leaves the label empty instead of reading past the end.
    if (posizione < static_cast<int>(StatoCAD.ListaTipiLinea.size()))
        dialogo.TipoLineaSelezionato->setText(StatoCAD.ListaTipiLinea[posizione]->Nome);
    dialogo.Tag = StatoCAD.TipoLineaCorrente;
    dialogo.MostraDaLayer = true;
    dialogo.MostraDaBlocco = true;
    dialogo.ConsentiEliminazione = true;
    dialogo.ModoLayer = false;
    if (dialogo.exec() == QDialog::Accepted) {
        const int id = ++StatoCAD.IdOperazioneAnnulla;
        // Registered while StatoCAD still holds the previous current type and scale; the new
        // values are assigned only afterwards.
        RegistraOperazioneAnnulla(id, CodiceImpostazioniTipoLinea, 0, false, false);
        StatoCAD.TipoLineaCorrente = static_cast<int>(dialogo.Tag);
        StatoCAD.ScalaTipoLinea = dialogo.Scala;
        AccessoIni ini(FileImpostazioniCAD());
        ini.Scrivi(CadIni::FileTipiLinea, StatoCAD.FileTipiLinea);
        // The settings get the scale as typed, without outer spaces, while StatoCAD gets the
        // number OK read from that text.
        ini.Scrivi(CadIni::ScalaTipoLinea, dialogo.E_Scala->text().trimmed());
        ini.Conferma();
        // Comes after the new type and scale are in StatoCAD, so the redraw uses them.
        RigeneraDisegno(true);
    }
    // Outside the condition on purpose: after a cancel the toolbar's list must also go back to the
    // current line type, since its last item can be what opened the dialog.
    AggiornaElencoTipiLinea();
}
