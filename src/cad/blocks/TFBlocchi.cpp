/*
 * Runs the block window: a list of definitions beside three pages that manage, insert and preview
 * the selected one. The handlers pass the typed text to the routines of CADGestioneBlocchi and
 * show the returned message when it is not empty, so the rules about blocks are kept there. A
 * change of selection or zoom goes through BoxBlocchiClick, which reloads the fields, the
 * attribute grid and the preview. A handler that changes the definitions refills the list with its
 * signals blocked, then selects a row and refreshes by an explicit call.
 */
#include "cad/blocks/TFBlocchi.h"

#include "cad/blocks/CADGestioneBlocchi.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Turns null when the window is destroyed, for example with its parent; MostraGestioneBlocchi then
// makes a new one and FinestraGestioneBlocchi answers none.
QPointer<TFBlocchi> Finestra;

// The middle of the slider's 0 to 100 range, which DisegnaAnteprima turns into zoom 1: 50 / (100 /
// 2.0).
constexpr int PosizioneZoom = 50;
constexpr int AltezzaRigaAttributi = 18;
constexpr int LarghezzaCampo = 90;

// The items are only suggestions: the box is editable, and Richiesta reads its current text
// whether typed or picked.
QComboBox* Combinazione(QWidget* genitore, const char* nome, const QStringList& voci) {
    QComboBox* combinazione = ElencoNominato(genitore, nome);
    combinazione->setEditable(true);
    combinazione->addItems(voci);
    // A typed value stands as typed: completion would turn "30" into the item "300".
    combinazione->setCompleter(nullptr);
    combinazione->setMinimumWidth(LarghezzaCampo);
    return combinazione;
}

void Avvisa(const QString& messaggio) {
    MostraMessaggio(messaggio, MB_OK | MB_ICONWARNING);
}

// Found by type among the top-level widgets, the first QMainWindow met. Null when there is none:
// the block window then has no parent and InsGrafClick has nothing to activate.
QWidget* FinestraPrincipale() {
    for (QWidget* finestra : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(finestra))
            return finestra;
    return nullptr;
}

} // namespace

// The pages are built before the connections because their builders create the widgets connected
// below. Values set meanwhile, such as the slider's starting position, therefore trigger no
// refresh.
TFBlocchi::TFBlocchi(QWidget* genitore) : FinestraModulo(genitore, Apertura::DalChiamante) {
    setObjectName("TFBlocchi");
    setWindowTitle(Traduci("Gestione blocchi"));
    BoxBlocchi = Nominato(new QListWidget(this), "BoxBlocchi");
    // For F10, which eventFilter catches while the list has the focus.
    BoxBlocchi->installEventFilter(this);
    Pagine = Nominato(new QTabWidget(this), "Pagine");
    Pagine->addTab(PaginaGestione(), Traduci("Gestione"));
    Pagine->addTab(PaginaInserisci(), Traduci("Inserisci"));
    Pagine->addTab(PaginaVisualizza(), Traduci("Visualizza"));
    FileEnt = Pulsante(this, "FileEnt", "Edit blocchi");
    EditaEnt = Pulsante(this, "EditaEnt", "Edit entita'");
    // Hidden until F10 on the block list shows them; the same key hides them again.
    FileEnt->hide();
    EditaEnt->hide();
    OK = Pulsante(this, "OK", "OK");
    OkButton = OK;

    auto* corpo = new QHBoxLayout;
    corpo->addWidget(BoxBlocchi, 1);
    corpo->addWidget(Pagine, 3);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(corpo);
    colonna->addLayout(RigaPulsantiPiede({FileEnt, EditaEnt}, {OK}));
    resize(590, 415);

    // The row carried by the signal is dropped, since BoxBlocchiClick reads the current row
    // itself.
    connect(BoxBlocchi, &QListWidget::currentRowChanged, this, [this] { BoxBlocchiClick(); });
    // Zooming runs the whole refresh, which also reloads the name, the description and the
    // attribute values from the definition.
    connect(TBzoom, &QSlider::valueChanged, this, [this] { BoxBlocchiClick(); });
    // Changing page brings the preview back to zoom 1. setValue emits valueChanged only when the
    // value differs, so the preview is redrawn only if the slider had been moved.
    connect(Pagine, &QTabWidget::currentChanged, this, [this] { TBzoom->setValue(PosizioneZoom); });
    connect(Carica, &QPushButton::clicked, this, &TFBlocchi::CaricaClick);
    connect(SBSfogliaCarica, &QToolButton::clicked, this, &TFBlocchi::SBSfogliaCaricaClick);
    connect(Rinomina, &QPushButton::clicked, this, &TFBlocchi::RinominaClick);
    connect(Elimina, &QPushButton::clicked, this, &TFBlocchi::EliminaClick);
    connect(Eliminatutto, &QPushButton::clicked, this, &TFBlocchi::EliminatuttoClick);
    connect(Inserisci, &QPushButton::clicked, this, &TFBlocchi::InserisciClick);
    connect(InsGraf, &QPushButton::clicked, this, &TFBlocchi::InsGrafClick);
    connect(FileEnt, &QPushButton::clicked, this, [this] { ElencoClick(true); });
    connect(EditaEnt, &QPushButton::clicked, this, [this] { ElencoClick(false); });
    connect(OK, &QPushButton::clicked, this, &QDialog::close);
}

// Like the other two builders, returns a page without a parent; addTab hands it to the tab widget,
// which owns it from then on.
QWidget* TFBlocchi::PaginaGestione() {
    auto* pagina = new QWidget;
    QGroupBox* carica = RiquadroNominato(pagina, "GBCARICA", "Carica blocco da file");
    FileBlk = CampoNominato(carica, "FileBlk");
    SBSfogliaCarica = Nominato(new QToolButton(carica), "SBSfogliaCarica");
    SBSfogliaCarica->setText("...");
    SBSfogliaCarica->setToolTip(Traduci("Sfoglia - Ricerca del file"));
    NomeBlk = CampoNominato(carica, "NomeBlk");
    Carica = Pulsante(carica, "Carica", "Carica");
    auto* grigliaCarica = new QGridLayout(carica);
    grigliaCarica->addWidget(
        EtichettaNominata(carica, "LFileBlk", "File DXF da trasformare in blocco:"), 0, 0, 1, 2);
    grigliaCarica->addWidget(FileBlk, 1, 0);
    grigliaCarica->addWidget(SBSfogliaCarica, 1, 1);
    grigliaCarica->addWidget(
        EtichettaNominata(carica, "LNomeBlk", "Assegnare un nome al nuovo blocco da caricare:"), 2,
        0, 1, 2);
    grigliaCarica->addWidget(NomeBlk, 3, 0);
    grigliaCarica->addWidget(Carica, 3, 1);

    QGroupBox* rinomina = RiquadroNominato(pagina, "GBRinomina", "Cambia nome\\descrizione");
    RinominaBlk = CampoNominato(rinomina, "RinominaBlk");
    BlDesc = CampoNominato(rinomina, "BlDesc");
    Rinomina = Pulsante(rinomina, "Rinomina", "Aggiorna");
    auto* grigliaRinomina = new QGridLayout(rinomina);
    RigaEtichettata(grigliaRinomina, 0, "Nome blocco:", RinominaBlk);
    RigaEtichettata(grigliaRinomina, 1, "Descrizione:", BlDesc);
    grigliaRinomina->addWidget(Rinomina, 1, 2);

    QGroupBox* cancella = RiquadroNominato(pagina, "GBCancella", "Cancella");
    Elimina = Pulsante(cancella, "Elimina", "Elimina");
    Eliminatutto = Pulsante(cancella, "Eliminatutto", "Elimina tutto");
    auto* grigliaCancella = new QGridLayout(cancella);
    grigliaCancella->addWidget(
        EtichettaNominata(cancella, "LElimina", "Elimina il blocco selezionato"), 0, 0);
    grigliaCancella->addWidget(Elimina, 0, 1);
    grigliaCancella->addWidget(
        EtichettaNominata(cancella, "LEliminatutto", "Elimina tutti i blocchi non utilizzati"), 1,
        0);
    grigliaCancella->addWidget(Eliminatutto, 1, 1);

    Impila(pagina, {carica, rinomina, cancella});
    return pagina;
}

QWidget* TFBlocchi::PaginaInserisci() {
    auto* pagina = new QWidget;
    const QStringList zero = {"0"};
    // A combo box makes its first item current when filled, so the scales start at 0.5. The first
    // call of Prepara finds no remembered row, always takes its reset branch and puts 1 there.
    const QStringList scale = {"0.5", "1", "2", "10"};
    QGroupBox* punto = RiquadroNominato(pagina, "GBins", "Punto di inserimento blocco");
    PIE = Combinazione(punto, "PIE", zero);
    PIN = Combinazione(punto, "PIN", zero);
    PIQ = Combinazione(punto, "PIQ", zero);
    auto* grigliaPunto = new QGridLayout(punto);
    // The captions come from the table that a refusal quotes, so a message names the field just as
    // it is written here.
    RigaEtichettata(grigliaPunto, 0, EtichetteInserimento[CampoBloccoEst], PIE);
    RigaEtichettata(grigliaPunto, 1, EtichetteInserimento[CampoBloccoNord], PIN);
    RigaEtichettata(grigliaPunto, 2, EtichetteInserimento[CampoBloccoQuota], PIQ);

    QGroupBox* scala = RiquadroNominato(pagina, "GBScala", "Scala e rotazione blocco");
    FSX = Combinazione(scala, "FSX", scale);
    FSY = Combinazione(scala, "FSY", scale);
    FSZ = Combinazione(scala, "FSZ", scale);
    AROT = Combinazione(scala, "AROT", {"0", "100", "200", "300", "90", "180", "270"});
    auto* grigliaScala = new QGridLayout(scala);
    RigaEtichettata(grigliaScala, 0, EtichetteInserimento[CampoBloccoScalaX], FSX);
    RigaEtichettata(grigliaScala, 1, EtichetteInserimento[CampoBloccoScalaY], FSY);
    RigaEtichettata(grigliaScala, 2, EtichetteInserimento[CampoBloccoScalaZ], FSZ);
    RigaEtichettata(grigliaScala, 3, EtichetteInserimento[CampoBloccoRotazione], AROT);

    GBAttributi = RiquadroNominato(pagina, "GBAttributi", "Attributi");
    SGAttributi = Nominato(new QTableWidget(0, 3, GBAttributi), "SGAttributi");
    SGAttributi->setHorizontalHeaderLabels({Traduci("ATTRIBUTO"), QString(), Traduci("VALORE")});
    // Column 1 holds the attribute's row in the block list, out of the user's sight; the value
    // stays in column 2, where Richiesta reads it.
    SGAttributi->setColumnHidden(1, true);
    SGAttributi->verticalHeader()->hide();
    SGAttributi->verticalHeader()->setDefaultSectionSize(AltezzaRigaAttributi);
    SGAttributi->horizontalHeader()->setStretchLastSection(true);
    SGAttributi->setColumnWidth(0, 150);
    // The viewport is watched rather than the table, because its width is the one
    // AdattaColonnaRichieste shares out.
    SGAttributi->viewport()->installEventFilter(this);
    Impila(GBAttributi, {SGAttributi});
    // BoxBlocchiClick shows it only for a block with variable attributes.
    GBAttributi->hide();

    InsGraf = Pulsante(pagina, "InsGraf", "Inserisci graficamente");
    Inserisci = Pulsante(pagina, "Inserisci", "Inserisci manualmente");
    auto* colonna = new QVBoxLayout(pagina);
    auto* riga = new QHBoxLayout;
    riga->addWidget(punto);
    riga->addWidget(scala);
    colonna->addLayout(riga);
    colonna->addWidget(GBAttributi, 1);
    colonna->addStretch();
    colonna->addLayout(RigaPulsantiPiede({}, {InsGraf, Inserisci}));
    return pagina;
}

QWidget* TFBlocchi::PaginaVisualizza() {
    auto* pagina = new QWidget;
    IMGAnteprima = EtichettaNominata(pagina, "IMGAnteprima");
    // Fixed, because the size of this label is also the size of the image asked of
    // AnteprimaBlocco.
    IMGAnteprima->setFixedSize(320, 240);
    TBzoom = Nominato(new QSlider(Qt::Vertical, pagina), "TBzoom");
    TBzoom->setRange(0, 100);
    TBzoom->setValue(PosizioneZoom);
    PanDatiBl = EtichettaNominata(pagina, "PanDatiBl");
    PanelloAnteprima = EtichettaNominata(pagina, "PanelloAnteprima");
    auto* griglia = new QGridLayout(pagina);
    griglia->addWidget(IMGAnteprima, 0, 0);
    griglia->addWidget(TBzoom, 0, 1);
    griglia->addWidget(PanDatiBl, 1, 0, 1, 2);
    griglia->addWidget(PanelloAnteprima, 2, 0, 1, 2);
    return pagina;
}

// Runs at each opening. It returns to the row remembered by position, or to the first when that
// position no longer exists. With an empty list or row 0 the load and insertion fields go back to
// their defaults; on a later row the values typed before are kept.
void TFBlocchi::Prepara(int pagina) {
    setWindowTitle(Traduci("Gestione blocchi"));
    // Must be read before the refill, which leaves the list with no current row.
    const int ricordato = BoxBlocchi->currentRow();
    AggiornaElencoBlocchi();
    if (BoxBlocchi->count() > 0)
        BoxBlocchi->setCurrentRow(ricordato < 0 || ricordato >= BoxBlocchi->count() ? 0
                                                                                    : ricordato);
    BoxBlocchiClick();
    if (BoxBlocchi->count() == 0 || BoxBlocchi->currentRow() == 0) {
        for (QLineEdit* campo : {FileBlk, BlDesc, RinominaBlk})
            campo->clear();
        PanDatiBl->clear();
        PanelloAnteprima->clear();
        NomeBlk->setText(Traduci("Blocco"));
        setWindowTitle(Traduci("Gestione blocchi"));
        for (QComboBox* campo : {PIE, PIN, PIQ, AROT})
            campo->setCurrentText("0");
        for (QComboBox* campo : {FSX, FSY, FSZ})
            campo->setCurrentText("1");
        // The clearing above also emptied the name, description and extents of the first block, so
        // they are loaded again; with an empty list they stay blank.
        if (BoxBlocchi->count() > 0)
            BoxBlocchiClick();
    }
    // Only 1 selects the insertion page; any other value opens page 0.
    Pagine->setCurrentIndex(pagina == 1 ? 1 : 0);
}

void TFBlocchi::AggiornaElencoBlocchi() {
    // Without the blocker, clearing and refilling could run BoxBlocchiClick on a half-built list.
    // No row is current afterwards, so the caller must select or refresh.
    const QSignalBlocker fermo(BoxBlocchi);
    BoxBlocchi->clear();
    BoxBlocchi->addItems(NomiBlocchi());
    // Every name whole beside the pages, the vertical bar of a long list included.
    BoxBlocchi->setMinimumWidth(
        BoxBlocchi->sizeHintForColumn(0) + 2 * BoxBlocchi->frameWidth() +
        BoxBlocchi->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, BoxBlocchi) + 4);
}

// MatchFixedString compares the whole name without regard to case. If nothing matches after a
// refill, no row is current and BoxBlocchiClick falls back on the first.
void TFBlocchi::Seleziona(const QString& nome) {
    const QList<QListWidgetItem*> trovati = BoxBlocchi->findItems(nome, Qt::MatchFixedString);
    if (!trovati.isEmpty()) {
        // Blocked so that the refresh comes once, from the call at the end, whether or not an item
        // was found.
        const QSignalBlocker fermo(BoxBlocchi);
        BoxBlocchi->setCurrentItem(trovati.first());
    }
    BoxBlocchiClick();
}

// Brings the window in line with the selection. The attribute box and the image are cleared before
// anything else, so an empty list keeps neither from a former block.
void TFBlocchi::BoxBlocchiClick() {
    GBAttributi->hide();
    IMGAnteprima->clear();
    if (BoxBlocchi->count() == 0)
        return;
    if (BoxBlocchi->currentRow() < 0) {
        // Selecting the row with signals on would call this method again from inside itself.
        const QSignalBlocker fermo(BoxBlocchi);
        BoxBlocchi->setCurrentRow(0);
    }
    // The form CaricaBlocco gives to the names it stores.
    const QString nome = BoxBlocchi->currentItem()->text().trimmed().toUpper();
    RinominaBlk->setText(nome);
    BlDesc->setText(DescrizioneBlocco(nome));
    const std::vector<AttributoBlocco> attributi = AttributiVariabili(nome);
    SGAttributi->setRowCount(static_cast<int>(attributi.size()));
    for (int r = 0; r < static_cast<int>(attributi.size()); ++r) {
        const AttributoBlocco& a = attributi[static_cast<size_t>(r)];
        auto* richiesta = new QTableWidgetItem(a.Richiesta);
        // The prompt is a label; only the value beside it is for the user to type.
        richiesta->setFlags(richiesta->flags() & ~Qt::ItemIsEditable);
        // The grid takes ownership of each item and deletes the one it replaces, so the cells of
        // the previous block need no cleanup here.
        SGAttributi->setItem(r, 0, richiesta);
        SGAttributi->setItem(r, 1, new QTableWidgetItem(QString::number(a.Riga)));
        SGAttributi->setItem(r, 2, new QTableWidgetItem(a.Valore));
    }
    GBAttributi->setVisible(!attributi.empty());
    AdattaColonnaRichieste();
    DisegnaAnteprima(nome);
}

void TFBlocchi::AdattaColonnaRichieste() {
    // The prompts whole, the values keeping a third of the grid at least.
    SGAttributi->resizeColumnToContents(0);
    // In a viewport 600 wide the prompts get between 150 and 400, leaving the values at least 200.
    // In one 180 wide two thirds are only 120, so the inner max lifts the upper bound to 150:
    // std::clamp needs a lower bound no greater than the upper.
    SGAttributi->setColumnWidth(
        0, std::clamp(SGAttributi->columnWidth(0), 150,
                      std::max(150, 2 * SGAttributi->viewport()->width() / 3)));
}

void TFBlocchi::DisegnaAnteprima(const QString& nome) {
    if (nome.isEmpty())
        return;
    setWindowTitle(Traduci("Gestione blocchi") + " - " + nome);
    PanelloAnteprima->setText(DescrizioneBlocco(nome));
    MisuraBlocco misura;
    PanDatiBl->setText(MisuraDelBlocco(nome, misura) ? TestoMisuraBlocco(misura) : QString());
    // The middle of the slider gives 1 and its top end 2, which shows the block half as large; 75
    // gives 75 / 50.0 = 1.5. Dividing by 2.0 keeps the arithmetic in floating point.
    const double zoom = TBzoom->value() / (TBzoom->maximum() / 2.0);
    IMGAnteprima->setPixmap(QPixmap::fromImage(AnteprimaBlocco(nome, IMGAnteprima->size(), zoom)));
}

QString TFBlocchi::BloccoScelto(const char* messaggio) {
    if (!BoxBlocchi->currentItem() && BoxBlocchi->count() == 1) {
        // With signals on, this selection would refresh the fields and overwrite the name and
        // description just typed, which RinominaClick reads next.
        const QSignalBlocker fermo(BoxBlocchi);
        BoxBlocchi->setCurrentRow(0);
    }
    const QString nome = BoxBlocchi->currentItem()
                             ? BoxBlocchi->currentItem()->text().trimmed().toUpper()
                             : QString();
    if (nome.isEmpty())
        Avvisa(Traduci(messaggio));
    return nome;
}

void TFBlocchi::CaricaClick() {
    // The name goes as typed, because CaricaBlocco trims and upper-cases it; the selection below
    // repeats that to find the new item. After a refusal the list and the fields stay as they are,
    // ready to be corrected.
    const QString messaggio = CaricaBlocco(NomeBlk->text(), FileBlk->text().trimmed());
    if (!messaggio.isEmpty()) {
        Avvisa(messaggio);
        return;
    }
    AggiornaElencoBlocchi();
    Seleziona(NomeBlk->text().trimmed().toUpper());
}

void TFBlocchi::SBSfogliaCaricaClick() {
    // The first search starts in the program's folder, later ones in the folder of the last file
    // chosen, remembered as long as the window object lives.
    const QString cartella =
        CartellaSfoglia.isEmpty() ? QApplication::applicationDirPath() : CartellaSfoglia;
    const QString file = UI().ScegliFileDaAprire(Traduci("Carica blocco da file"), cartella,
                                                 Traduci("File DXF") + " (*.DXF *.dxf);;" +
                                                     Traduci("Tutti i file") + " (*)");
    if (file.isEmpty())
        return;
    const QFileInfo informazioni(file);
    FileBlk->setText(file);
    CartellaSfoglia = informazioni.absolutePath();
    // completeBaseName drops only the last suffix, so "pianta.v2.dxf" proposes "pianta.v2".
    NomeBlk->setText(informazioni.completeBaseName());
}

void TFBlocchi::RinominaClick() {
    const QString vecchio = BloccoScelto("Attenzione! Nessun blocco selezionato per la rinomina");
    if (vecchio.isEmpty())
        return;
    const QString messaggio = RinominaBlocco(vecchio, RinominaBlk->text(), BlDesc->text());
    if (!messaggio.isEmpty()) {
        Avvisa(messaggio);
        return;
    }
    AggiornaElencoBlocchi();
    // The field still holds the new name because the refill ran with signals blocked. Seleziona
    // receives its own string, so the refresh it starts may rewrite the field.
    Seleziona(RinominaBlk->text().trimmed().toUpper());
}

void TFBlocchi::EliminaClick() {
    const QString nome = BloccoScelto("Attenzione! Nessun blocco selezionato da eliminare");
    if (nome.isEmpty())
        return;
    const QString messaggio = EliminaBlocco(nome);
    if (!messaggio.isEmpty()) {
        Avvisa(messaggio);
        return;
    }
    AggiornaElencoBlocchi();
    // No row is current after the refill, so the refresh lands on the first remaining block, or
    // stops after clearing when none is left.
    BoxBlocchiClick();
}

void TFBlocchi::EliminatuttoClick() {
    if (BoxBlocchi->count() == 0)
        return;
    // Definitions the drawing still reaches remain, so the list may keep entries after this; the
    // number deleted is not shown.
    EliminaBlocchiNonUsati();
    AggiornaElencoBlocchi();
    BoxBlocchiClick();
}

// Gathers the texts unchecked: InserisciBloccoDigitato and AvviaInserimentoGrafico parse them and
// refuse what they cannot use.
RichiestaInserimento TFBlocchi::Richiesta(const QString& nome) const {
    RichiestaInserimento richiesta;
    richiesta.Nome = nome;
    // Must follow the order of CampoInserimento, since the index alone ties a box to its field:
    // index 3 is FSX and CampoBloccoScalaX.
    const std::array<const QComboBox*, NumeroCampiInserimento> campi = {PIE, PIN, PIQ, FSX,
                                                                        FSY, FSZ, AROT};
    for (size_t c = 0; c < campi.size(); ++c)
        richiesta.Campi[c] = campi[c]->currentText();
    // isHidden tells whether the box itself was hidden, as it is for a block without variable
    // attributes. isVisible would also be false whenever another page is in front, and the typed
    // values would be lost.
    if (!GBAttributi->isHidden())
        for (int r = 0; r < SGAttributi->rowCount(); ++r)
            richiesta.Valori.append(SGAttributi->item(r, 2) ? SGAttributi->item(r, 2)->text()
                                                            : QString());
    return richiesta;
}

// The window stays open after the insertion, so the same values can serve for another one.
void TFBlocchi::InserisciClick() {
    const QString nome = BloccoScelto("Attenzione! Nessun blocco selezionato");
    if (nome.isEmpty())
        return;
    const QString messaggio = InserisciBloccoDigitato(Richiesta(nome));
    if (!messaggio.isEmpty())
        Avvisa(messaggio);
}

void TFBlocchi::InsGrafClick() {
    const QString nome = BloccoScelto("Attenzione! Nessun blocco selezionato");
    if (nome.isEmpty())
        return;
    // Started before the window closes: after a refusal the window is still there with the typed
    // values.
    const QString messaggio = AvviaInserimentoGrafico(Richiesta(nome));
    if (!messaggio.isEmpty()) {
        Avvisa(messaggio);
        return;
    }
    // The points are given on the drawing: the keyboard goes back to the main window.
    close();
    if (QWidget* principale = FinestraPrincipale())
        principale->activateWindow();
}

// True lists the records of the blocks, false those of the drawing. An empty file name means
// nothing was written, and the reason is in errore.
void TFBlocchi::ElencoClick(bool blocchi) {
    QString errore;
    const QString file = ScriviElencoEntita(blocchi, errore);
    if (file.isEmpty()) {
        Avvisa(errore);
        return;
    }
    UI().MostraEditor(file, QString(), false, true);
}

bool TFBlocchi::eventFilter(QObject* oggetto, QEvent* evento) {
    // The grid filled while hidden knew no width of its own: the prompts are sized again
    // when it has one.
    if (oggetto == SGAttributi->viewport() && evento->type() == QEvent::Resize)
        AdattaColonnaRichieste();
    if (oggetto == BoxBlocchi && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F10) {
        // The state of one button decides for both, so the pair switches together.
        const bool mostra = FileEnt->isHidden();
        FileEnt->setVisible(mostra);
        EditaEnt->setVisible(mostra);
        // The key stops here and does not reach the list.
        return true;
    }
    return FinestraModulo::eventFilter(oggetto, evento);
}

// Prepared before it is shown, so it appears already filled with the current definitions. raise
// brings forward a window that was open behind others.
void MostraGestioneBlocchi(int pagina) {
    if (!Finestra)
        Finestra = new TFBlocchi(FinestraPrincipale());
    Finestra->Prepara(pagina);
    Finestra->show();
    Finestra->raise();
}

TFBlocchi* FinestraGestioneBlocchi() {
    return Finestra.data();
}
