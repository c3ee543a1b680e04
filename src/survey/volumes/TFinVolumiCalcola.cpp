/*
 * Shows the volume register in an editable grid, computes its current row and prints listings from
 * it. FormShow copies the register first, then opens the table and puts a ModelloRegistro between
 * it and the view; when the table does not open, Griglia stays null and the handlers that need
 * rows test for that. Handlers that change the table end the open edit, work on the table, reload
 * the model and select a row again. Ok drops the copy and stores the settings, while reject closes
 * the table and restores the copy.
 */
#include "survey/volumes/TFinVolumiCalcola.h"

#include "forms/ControlliQt.h"
#include "foundation/AvvisoCalcolo.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "print/StampaTesto.h"
#include "survey/base/PulsantiLavoriQt.h"
#include "survey/base/TFinImpostaEditaInputPunti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ModelloTabella.h"
#include "survey/jobs/NavigatoreTabellaQt.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/points/EditorGrigliaQt.h"
#include "survey/points/VELEditaInputPunti.h"
#include "survey/volumes/VELRelazioniVolumi.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Column positions in the register. The model and the delegate both decide by them which cells
// hold a model, while ImpostaGriglia names its editable fields by text, so a change in the field
// order has to be carried over here.
constexpr int ColonnaModelloA = 0, ColonnaModelloB = 3;

bool ColonnaModello(int colonna) {
    return colonna == ColonnaModelloA || colonna == ColonnaModelloB;
}

// The register as the grid shows it: the two model fields by display name.
class ModelloRegistro : public ModelloTabella {
  public:
    ModelloRegistro(Tabella& tabella, const ModelliVolumi& modelli)
        : ModelloTabella(tabella), Modelli(modelli) {}

    // Display and edit roles give the same name, so an editor opens with the text the cell was
    // showing. Other roles and columns go to the base model.
    QVariant data(const QModelIndex& indice, int ruolo) const override {
        if (ColonnaModello(indice.column()) && (ruolo == Qt::DisplayRole || ruolo == Qt::EditRole))
            return ModelloMostrato(
                Modelli, TabellaMostrata().LeggiTesto(Record(indice.row()), indice.column()));
        return ModelloTabella::data(indice, ruolo);
    }
    // Reverse of data: the typed name is turned back into the field's own text before it is
    // written. When ModelloDigitato gives no value the edit is refused and the record keeps its
    // old content.
    bool setData(const QModelIndex& indice, const QVariant& valore, int ruolo) override {
        if (!ColonnaModello(indice.column()))
            return ModelloTabella::setData(indice, valore, ruolo);
        const std::optional<QString> campo = ModelloDigitato(Modelli, valore.toString());
        const int record = Record(indice.row());
        // The test on campo must stand before the write, which dereferences it. A negative record
        // means the index has no row in the table.
        if (ruolo != Qt::EditRole || record < 0 || !campo ||
            !TabellaMostrata().ScriviTesto(record, indice.column(), *campo))
            return false;
        // Tells the view to redraw the cell. Salva is not called here: it follows when the current
        // row changes or through ChiudiModifica.
        Q_EMIT dataChanged(indice, indice);
        return true;
    }

  private:
    // Refers to the dialog's own ModelliLavoro, which therefore has to outlive this model.
    const ModelliVolumi& Modelli;
};

// The pick lists of the model columns: the display names, and for the second model the
// words above and below too; any other text may be typed.
class DelegatoRegistro : public QStyledItemDelegate {
  public:
    DelegatoRegistro(const ModelliVolumi& modelli, QObject* genitore)
        : QStyledItemDelegate(genitore), Modelli(modelli) {}

    QWidget* createEditor(QWidget* genitore, const QStyleOptionViewItem& opzioni,
                          const QModelIndex& indice) const override {
        if (!ColonnaModello(indice.column()))
            return QStyledItemDelegate::createEditor(genitore, opzioni, indice);
        auto* elenco = ElencoNominato(genitore, "ElencoModelli");
        elenco->setEditable(true);
        elenco->addItems(Modelli.Nomi);
        if (indice.column() == ColonnaModelloB)
            elenco->addItems({Traduci("SOPRA"), Traduci("SOTTO")});
        return elenco;
    }
    void setEditorData(QWidget* editore, const QModelIndex& indice) const override {
        // On an editable combo box setCurrentText also accepts text that is not in the list, so a
        // value outside the pick list is still shown for editing.
        if (auto* elenco = qobject_cast<QComboBox*>(editore))
            elenco->setCurrentText(indice.data(Qt::EditRole).toString());
        else
            QStyledItemDelegate::setEditorData(editore, indice);
    }
    void setModelData(QWidget* editore, QAbstractItemModel* modello,
                      const QModelIndex& indice) const override {
        if (auto* elenco = qobject_cast<QComboBox*>(editore))
            modello->setData(indice, elenco->currentText());
        else
            QStyledItemDelegate::setModelData(editore, modello, indice);
    }

  private:
    // A reference, not a copy: the dialog's constructor creates the delegate before FormShow has
    // read the models, and the names loaded later are seen through it.
    const ModelliVolumi& Modelli;
};

// StileFont is a bit mask: 1 is bold, 2 italic, so 3 gives both. OkButtonClick packs it the same
// way, and the two must agree.
QFont FontGriglia(const OpzioniEditaInputPunti& opzioni) {
    QFont font(opzioni.NomeFont, opzioni.DimFont);
    font.setBold(opzioni.StileFont & 1);
    font.setItalic(opzioni.StileFont & 2);
    return font;
}

} // namespace

// Members are initialised in the order the header declares them, not the order written here.
// GruppoTipoStampa must stay declared before TipoStampa, whose initialiser receives it.
TFinVolumiCalcola::TFinVolumiCalcola(QWidget* genitore)
    : QDialog(genitore), GrigliaPiani(new QTableView(this)),
      CalcolaButton(Pulsante(this, "CalcolaButton", "Calcola")),
      MinimaButton(Pulsante(this, "MinimaButton", "Relazione minima")),
      NormaleButton(Pulsante(this, "NormaleButton", "Relazione normale")),
      EstesaButton(Pulsante(this, "EstesaButton", "Relazione estesa")),
      NuovoLavoro(new QCheckBox(Traduci("Salva su un nuovo lavoro"), this)),
      GruppoTipoStampa(new QButtonGroup(this)),
      TipoStampa(DestinazioniStampa(this, GruppoTipoStampa)),
      LbCercaT(new QLabel(Traduci("Numerazioni originale:"), this)),
      CBCercaNumTrian(new QComboBox(this)),
      StampaTabellaButton(Pulsante(this, "StampaTabellaButton", "Stampa volumi")),
      StampaAreeButton(Pulsante(this, "StampaAreeButton", "Stampa aree")),
      SBEliminaTriA0(PulsanteStrumento(this, "SBEliminaTriA0", "Area 0",
                                       "Eliminare i triangoli con area piana uguale a 0")),
      AppendButton(PulsanteStrumento(this, "AppendButton", "A", "Appende una riga alla fine")),
      PannelloGenerale(new QLabel(this)), ImpostaButton(Pulsante(this, "ImpostaButton", "Imposta")),
      OkButton(Pulsante(this, "OkButton", "Ok")),
      AnnullaButton(Pulsante(this, "AnnullaButton", "Annulla")) {
    setObjectName("FinVolumiCalcola");
    setWindowTitle(Traduci("Calcolo volumi tra piani quotati"));
    // CustomizeWindowHint drops the default title bar controls and no close button is asked for,
    // so the user leaves through Ok, Annulla or the Esc key.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint);
    GrigliaPiani->setObjectName("GrigliaPiani");
    GrigliaPiani->setSelectionMode(QAbstractItemView::SingleSelection);
    GrigliaPiani->setEditTriggers(QAbstractItemView::DoubleClicked |
                                  QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
    GrigliaPiani->setTabKeyNavigation(true);
    GrigliaPiani->setItemDelegate(new DelegatoRegistro(ModelliLavoro, GrigliaPiani));
    GrigliaPiani->installEventFilter(this);
    NuovoLavoro->setObjectName("NuovoLavoro");
    LbCercaT->setObjectName("LbCercaT");
    CBCercaNumTrian->setObjectName("CBCercaNumTrian");
    CBCercaNumTrian->setToolTip(
        Traduci("La ricerca della numerazione originale richiede più tempo"));
    // The position of an entry is the number stored in the settings and given to the computation.
    // FormShow limits it to 0-4, so a new entry needs that limit raised too.
    for (const char* voce : {"NO (numero progressivo)", "SI (solo falda)", "SI (falda lettera)",
                             "SI (falda '-' numero)", "SI (falda '_' numero)"})
        CBCercaNumTrian->addItem(Traduci(QString::fromLatin1(voce)));
    PannelloGenerale->setObjectName("PannelloGenerale");

    auto* calcolo = new QHBoxLayout;
    calcolo->addWidget(CalcolaButton);
    calcolo->addStretch();
    calcolo->addWidget(SBEliminaTriA0);
    auto* relazioni = new QVBoxLayout;
    auto* pulsanti = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(MinimaButton), static_cast<QWidget*>(NormaleButton),
                       static_cast<QWidget*>(EstesaButton)})
        pulsanti->addWidget(w);
    relazioni->addLayout(pulsanti);
    relazioni->addWidget(TipoStampa);
    calcolo->addLayout(relazioni);
    auto* registro = new QVBoxLayout;
    registro->addWidget(StampaTabellaButton);
    registro->addWidget(StampaAreeButton);
    registro->addWidget(NuovoLavoro);
    auto* numerazione = new QHBoxLayout;
    numerazione->addWidget(LbCercaT);
    numerazione->addWidget(CBCercaNumTrian);
    registro->addLayout(numerazione);
    calcolo->addLayout(registro);

    auto* forma = new QVBoxLayout(this);
    forma->addWidget(Navigatore());
    forma->addWidget(GrigliaPiani, 1);
    forma->addLayout(calcolo);
    forma->addLayout(RigaStato(PannelloGenerale, ImpostaButton, OkButton, AnnullaButton));
    resize(1100, 600);

    // One handler serves the four buttons; the tag tells CalcolaRigaVolumi whether to compute or
    // which report to make.
    const std::pair<QPushButton*, int> calcoli[] = {{CalcolaButton, TagCalcola},
                                                    {MinimaButton, RelazioneMinima},
                                                    {NormaleButton, RelazioneNormale},
                                                    {EstesaButton, RelazioneEstesa}};
    for (const auto& [pulsante, tag] : calcoli)
        connect(pulsante, &QPushButton::clicked, this, [this, t = tag] { CalcolaButtonClick(t); });
    connect(AppendButton, &QToolButton::clicked, this, &TFinVolumiCalcola::AppendButtonClick);
    connect(StampaTabellaButton, &QPushButton::clicked, this,
            &TFinVolumiCalcola::StampaTabellaButtonClick);
    connect(StampaAreeButton, &QPushButton::clicked, this,
            &TFinVolumiCalcola::StampaAreeButtonClick);
    connect(SBEliminaTriA0, &QToolButton::clicked, this, &TFinVolumiCalcola::SBEliminaTriA0Click);
    connect(ImpostaButton, &QPushButton::clicked, this, &TFinVolumiCalcola::ImpostaButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinVolumiCalcola::OkButtonClick);
    connect(AnnullaButton, &QPushButton::clicked, this, &TFinVolumiCalcola::AnnullaButtonClick);
}

// Runs while the grid still exists, since child widgets are deleted later by the base destructor.
// After Ok or reject this is a second call to ChiudiRegistro, which must therefore bear being
// repeated.
TFinVolumiCalcola::~TFinVolumiCalcola() {
    ChiudiRegistro();
}

QWidget* TFinVolumiCalcola::Navigatore() {
    auto* pannello = new QWidget(this);
    pannello->setObjectName("NavigatorePiani");
    auto* riga = new QHBoxLayout(pannello);
    riga->setContentsMargins(0, 0, 0, 0);
    AggiungiNavigatore(pannello, riga, GrigliaPiani, Azioni());
    riga->addWidget(AppendButton);
    riga->addStretch();
    return pannello;
}

// Used by both the navigator's buttons and the grid's key handling, so inserting and deleting take
// the same path from either.
AzioniNavigatore TFinVolumiCalcola::Azioni() {
    return {[this] { InserisciRigaCorrente(); }, [this] { EliminaRigaCorrente(); }};
}

bool TFinVolumiCalcola::FormShow() {
    Clessidra clessidra;
    // The copy comes before anything opens or fills the register, so that cancelling can also undo
    // what PrecompilaRegistroVolumi puts in. CopiaPresa is set after success alone, because reject
    // restores on its strength.
    if (const EsitoVolumi copia = CopiaSicurezzaRegistroVolumi(); !copia.Fatto) {
        MostraAvvisiCalcolo(copia.Avvisi);
        return false;
    }
    CopiaPresa = true;
    ModelliLavoro = LeggiModelliVolumi(GlobaliLavoro.NomeLavoro);
    const ImpostazioniVolumi impostazioni = LeggiImpostazioniVolumi();
    // button() returns null for an id the group does not have; the choice of destination is then
    // left as it was built.
    if (QAbstractButton* voce = GruppoTipoStampa->button(impostazioni.TipoStampa))
        voce->setChecked(true);
    NuovoLavoro->setChecked(impostazioni.NuovoLavoro);
    CBCercaNumTrian->setCurrentIndex(std::clamp(impostazioni.CercaTriangOrig, 0, 4));
    // A register that does not open still lets the dialog show. Griglia remains null, and the
    // status line counts 0/0.
    if (!ApriTabellaSpiegando(ApolloPiani, FileRegistroVolumi(),
                              Traduci("Errore durante l'apertura del lavoro"))) {
        AggiornaStato();
        return true;
    }
    // Done before ImpostaGriglia, so the grid model is built over the table as already filled in.
    // The result also decides the focus: on Calcola when rows were prepared, otherwise on the
    // grid.
    const bool precompilato = PrecompilaRegistroVolumi(ApolloPiani, ModelliLavoro);
    ImpostaGriglia();
    setWindowTitle(Traduci("Calcolo volumi tra piani"));
    Vai(0);
    if (precompilato)
        CalcolaButton->setFocus();
    else
        GrigliaPiani->setFocus();
    AggiornaStato();
    return true;
}

void TFinVolumiCalcola::ImpostaGriglia() {
    const OpzioniEditaInputPunti opzioni = LeggiOpzioniEditaInputPunti();
    ConfCanc = opzioni.ConfCanc;
    GrigliaPiani->setFont(FontGriglia(opzioni));
    GrigliaPiani->horizontalHeader()->setFont(FontGriglia(opzioni));
    Griglia = std::make_unique<ModelloRegistro>(ApolloPiani, ModelliLavoro);
    Griglia->ImpostaCampiModificabili({QStringLiteral("QUOTA_A"), QStringLiteral("QUOTA_B")});
    const QStringList titoli = TitoliRegistroVolumi();
    // Bounded by both counts, as the list of titles and the table's columns may differ in length.
    for (int c = 0; c < Griglia->columnCount() && c < titoli.size(); ++c)
        Griglia->ImpostaTitolo(c, titoli[c]);
    GrigliaPiani->setModel(Griglia.get());
    for (int c = 0; c < Griglia->columnCount(); ++c)
        GrigliaPiani->setColumnWidth(c, LarghezzaColonnaRegistro(c));
    AllargaColonneAlModello(GrigliaPiani);
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would be to the old one. Leaving a row saves the register.
    connect(GrigliaPiani->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        ApolloPiani.Salva();
        AggiornaStato();
    });
}

void TFinVolumiCalcola::AggiornaStato() {
    const int righe = ApolloPiani.Aperta() ? ApolloPiani.ContaRecord() : 0;
    // The row is shown counting from 1: index 4 of 12 records gives "5/12". With records but no
    // current cell the index is -1, raised to 0 and shown as 1; an empty or closed table gives
    // "0/0".
    const int riga = righe == 0 ? 0 : std::max(GrigliaPiani->currentIndex().row(), 0) + 1;
    PannelloGenerale->setText(
        QStringLiteral(" ") + TraduciFormato("Lavoro corrente: %s", {GlobaliLavoro.NomeLavoro}) +
        QStringLiteral(" - ") +
        TraduciFormato("Linea corrente: %s/%s", {QString::number(riga), QString::number(righe)}));
}

// Selects a row, keeping the current column, or column 0 when there is none. The row is clamped to
// the grid: after the last of five rows is deleted, Vai(4) finds four rows and selects index 3.
// Callers that add or remove rows call Ricarica first, so that rowCount is up to date.
void TFinVolumiCalcola::Vai(int riga) {
    if (!Griglia || Griglia->rowCount() == 0)
        return;
    const int colonna = std::max(GrigliaPiani->currentIndex().column(), 0);
    GrigliaPiani->setCurrentIndex(
        Griglia->index(std::clamp(riga, 0, Griglia->rowCount() - 1), colonna));
    AggiornaStato();
}

// Turns the grid row into the table's record number. Gives -1 when there is no grid, and callers
// treat a negative number as no current record.
int TFinVolumiCalcola::RecordCorrente() const {
    return Griglia ? Griglia->Record(GrigliaPiani->currentIndex().row()) : -1;
}

// The editor is closed before saving so that its text reaches the record in time. The commands
// that read or change the register call this first, otherwise they would work on the value from
// before the edit.
void TFinVolumiCalcola::ChiudiModifica() {
    ChiudiModificaGriglia(GrigliaPiani, true);
    if (ApolloPiani.Aperta())
        ApolloPiani.Salva();
}

void TFinVolumiCalcola::AppendButtonClick() {
    if (!Griglia)
        return;
    ChiudiModifica();
    ApolloPiani.Aggiungi();
    // The blank record is saved before the model is reloaded; the new row is then the last,
    // ContaRecord() - 1.
    ApolloPiani.Salva();
    Griglia->Ricarica();
    Vai(ApolloPiani.ContaRecord() - 1);
    GrigliaPiani->setFocus();
}

void TFinVolumiCalcola::InserisciRigaCorrente() {
    if (!Griglia)
        return;
    ChiudiModifica();
    // A blank row takes the current row's place; the rows from there on move one down.
    const int record = RecordCorrente();
    // Without a current row the blank one goes to the end: in a table of 7 records it is inserted
    // at 7.
    const int riga = record < 0 ? ApolloPiani.ContaRecord() : record;
    // Salva is skipped when Inserisci fails. The grid is reloaded in both cases, so that it shows
    // what the table really holds.
    if (!ApolloPiani.Inserisci(riga) || !ApolloPiani.Salva())
        MostraErrore(ApolloPiani.Errore(), MB_OK | MB_ICONERROR);
    Griglia->Ricarica();
    Vai(riga);
}

// Deletes in two steps: Cancella marks the record, and Compatta removes it once the user agrees.
// With ConfCanc off no question is asked and the removal follows directly.
void TFinVolumiCalcola::EliminaRigaCorrente() {
    const int record = RecordCorrente();
    if (record < 0)
        return;
    ChiudiModifica();
    Clessidra clessidra;
    ApolloPiani.Cancella(record);
    if (ConfCanc && MostraMessaggio(Traduci("Eliminare la riga corrente?"),
                                    MB_YESNO | MB_ICONQUESTION) != IDYES) {
        // A refusal takes the mark back and saves. No row has moved, so neither reload nor new
        // selection is needed.
        ApolloPiani.Ripristina(record);
        ApolloPiani.Salva();
        return;
    }
    if (!ApolloPiani.Compatta())
        MostraErrore(ApolloPiani.Errore(), MB_OK | MB_ICONERROR);
    Griglia->Ricarica();
    // The row that followed now has this number and becomes current; if the last row was deleted,
    // Vai falls back to the new last one.
    Vai(record);
}

// Computes the current row with the options now on the dialog, whether or not they were ever
// stored. The row is noted beforehand and selected again after the reload, which brings the
// results into the grid.
void TFinVolumiCalcola::CalcolaButtonClick(int tag) {
    if (!Griglia) {
        MostraMessaggio(Traduci("Attenzione: impossibile accedere ad uno degli strati/modelli "
                                "specificato"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    ChiudiModifica();
    const int riga = GrigliaPiani->currentIndex().row();
    MostraAvvisiCalcolo(CalcolaRigaVolumi(ApolloPiani, RecordCorrente(), tag,
                                          NuovoLavoro->isChecked(),
                                          std::max(GruppoTipoStampa->checkedId(), 0),
                                          CBCercaNumTrian->currentIndex())
                            .Avvisi);
    Griglia->Ricarica();
    Vai(riga);
}

void TFinVolumiCalcola::StampaRegistro(bool aree) {
    if (!Griglia)
        return;
    ChiudiModifica();
    QStringList righe;
    {
        Clessidra clessidra;
        setEnabled(false);
        righe = RigheStampaRegistroVolumi(ApolloPiani, GlobaliLavoro.NomeLavoro, aree);
        Vai(0);
        setEnabled(true);
    }
    // The listing is named after the job: "Rossi" gives "Rossi_Aree" or "Rossi_Volumi".
    StampaRapportoTesto(righe, GlobaliLavoro.NomeLavoro + (aree ? "_Aree" : "_Volumi"));
}

void TFinVolumiCalcola::StampaTabellaButtonClick() {
    StampaRegistro(false);
}

void TFinVolumiCalcola::StampaAreeButtonClick() {
    StampaRegistro(true);
}

// Does not test Griglia: the removal takes nothing from the register, and ChiudiModifica saves the
// table just when it is open.
void TFinVolumiCalcola::SBEliminaTriA0Click() {
    ChiudiModifica();
    if (MostraMessaggio(DomandaEliminaTriangoliAreaZero(), MB_YESNO | MB_ICONQUESTION) == IDYES)
        MostraAvvisoCalcolo(EliminaTriangoliAreaZero().Avviso);
}

// The new font and confirmation setting act at once but live in this dialog alone. OkButtonClick
// writes them to the settings; leaving through Annulla drops them.
void TFinVolumiCalcola::ImpostaButtonClick() {
    TFinImpostaEditaInputPunti dialogo(false, this);
    dialogo.ConfermaCancel->setChecked(ConfCanc);
    dialogo.ImpostaFont(GrigliaPiani->font());
    if (dialogo.exec() == QDialog::Accepted) {
        ConfCanc = dialogo.ConfermaCancel->isChecked();
        GrigliaPiani->setFont(dialogo.FontScelto());
        GrigliaPiani->horizontalHeader()->setFont(dialogo.FontScelto());
    }
    GrigliaPiani->setFocus();
}

// The order matters: the view lets go of the model before it is destroyed, and the model goes
// before the table it refers to is closed.
void TFinVolumiCalcola::ChiudiRegistro() {
    GrigliaPiani->setModel(nullptr);
    Griglia.reset();
    ApolloPiani.Chiudi();
}

// The open edit is written while the table is still open, then the register is closed. Removing
// the copy makes the changes final, and clearing CopiaPresa keeps a later reject from trying to
// restore it.
void TFinVolumiCalcola::OkButtonClick() {
    ChiudiModifica();
    ChiudiRegistro();
    QFile::remove(FileCopiaRegistroVolumi());
    CopiaPresa = false;
    // The stored options are read again and changed in part, so that fields this dialog does not
    // handle keep their values.
    OpzioniEditaInputPunti opzioni = LeggiOpzioniEditaInputPunti();
    const QFont font = GrigliaPiani->font();
    opzioni.ConfCanc = ConfCanc;
    opzioni.NomeFont = font.family();
    opzioni.DimFont = font.pointSize();
    opzioni.StileFont = (font.bold() ? 1 : 0) + (font.italic() ? 2 : 0);
    ScriviOpzioniEditaInputPunti(opzioni);
    ScriviImpostazioniVolumi({std::max(GruppoTipoStampa->checkedId(), 0), NuovoLavoro->isChecked(),
                              CBCercaNumTrian->currentIndex()});
    accept();
}

void TFinVolumiCalcola::AnnullaButtonClick() {
    reject();
}

// Esc arrives here as well as Annulla, since QDialog calls this virtual method. The register is
// closed before the copy is put back, so the table no longer has the file open while it is
// replaced. CopiaPresa is then cleared so that a second call does not restore again.
void TFinVolumiCalcola::reject() {
    ChiudiRegistro();
    if (CopiaPresa)
        MostraAvvisiCalcolo(RipristinaRegistroVolumi().Avvisi);
    CopiaPresa = false;
    QDialog::reject();
}

// Key presses on the grid go to the navigator's handling, and its result decides whether the grid
// still receives them. Without a model they take the normal path.
bool TFinVolumiCalcola::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == GrigliaPiani && evento->type() == QEvent::KeyPress && Griglia)
        return TastoGrigliaNavigatore(static_cast<QKeyEvent*>(evento), GrigliaPiani, Azioni());
    return QDialog::eventFilter(oggetto, evento);
}

void ApriVolumiCalcola() {
    // A blank name and "?" both count as no current job.
    if (GlobaliLavoro.NomeLavoro.trimmed().isEmpty() || GlobaliLavoro.NomeLavoro == "?") {
        MostraMessaggio(Traduci("Nessun lavoro corrente"), MB_OK | MB_ICONWARNING);
        return;
    }
    TFinVolumiCalcola finestra(QApplication::activeWindow());
    // Runs before exec, so a failed backup ends here and the dialog is never shown.
    if (!finestra.FormShow())
        return;
    finestra.setWindowState(finestra.windowState() | Qt::WindowMaximized);
    finestra.exec();
}
