/*
 * Runs a window that edits one table of the current job in a grid, and gives its graphic form the
 * helpers for picking and marking items in the drawing. MostraEditorDTM starts the window;
 * FormShow opens the table, takes a backup copy, checks the data and builds the grid model.
 * Insertions and deletions are written at once, so undoing rests on the copy: Ok deletes it and
 * Annulla puts it back. The grid model reads the open table and must be dropped before it closes.
 * The command helpers share StatoComando and the two corners in StatoCAD.
 */
#include "survey/dtm/FinestraDTMQt.h"

#include "cad/input/CADSelezione.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "forms/ControlliQt.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/CADZoom.h"
#include "foundation/Clessidra.h"
#include "foundation/Costanti.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/TFinImpostaEditaInputPunti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/NavigatoreTabellaQt.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/points/EditorGrigliaQt.h"
#include "survey/points/FinestraPuntiQt.h"
#include "survey/points/GrigliaPuntiQt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool SalvaTabellaAnnunciando(Tabella& tabella) {
    return ScritturaTabellaAnnunciata(tabella, "Modifica della tabella %s",
                                      [&] { return tabella.Salva(); });
}

} // namespace

// Builds and connects the widgets only. There is no table and no grid model until FormShow, so the
// slots that work on rows first test Modello.
FinestraDTM::FinestraDTM(const char* nome, int tag, DescrizioneEditorDTM descrizione,
                         QWidget* genitore)
    : QDialog(genitore), Pagine(new QTabBar(this)), Griglia(new QTableView(this)),
      PannelloInputManuale(new QWidget(this)), PannelloInputGrafico(new QWidget(this)),
      AppendButton(PulsanteStrumento(PannelloInputManuale, "AppendButton", "A",
                                     "Appende una riga alla fine")),
      CheckManualeButton(
          PulsanteStrumento(PannelloInputManuale, "CheckManualeButton", "Check", "Check")),
      PannelloGenerale(new QLabel(this)), ImpostaButton(Pulsante(this, "ImpostaButton", "Imposta")),
      OkButton(Pulsante(this, "OkButton", "Ok")),
      AnnullaButton(Pulsante(this, "AnnullaButton", "Annulla")),
      ElencoStrati(new QComboBox(PannelloInputGrafico)), Delegato(new DelegatoGrigliaDTM(Griglia)),
      RigaGrafica(new QHBoxLayout(PannelloInputGrafico)), ModoEditor(tag),
      Descrizione(std::move(descrizione)) {
    setObjectName(QString::fromLatin1(nome));
    setWindowTitle(Traduci("Edita - Input"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    Pagine->setObjectName("Pagine");
    Griglia->setObjectName(QString::fromLatin1(nome).replace("TFinEditaInput", "Griglia"));
    Griglia->setItemDelegate(Delegato);
    Griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    Griglia->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    Griglia->installEventFilter(this);
    PannelloInputManuale->setObjectName("PannelloInputManuale");
    PannelloInputGrafico->setObjectName("PannelloInputGrafico");
    PannelloGenerale->setObjectName("PannelloGenerale");
    ElencoStrati->setObjectName("ElencoStrati");
    RigaGrafica->setContentsMargins(0, 0, 0, 0);
    auto* forma = new QVBoxLayout(this);
    forma->addWidget(Pagine);
    forma->addWidget(Griglia, 1);
    forma->addWidget(PannelloInputManuale);
    forma->addWidget(PannelloInputGrafico);
    forma->addLayout(RigaStato(PannelloGenerale, ImpostaButton, OkButton, AnnullaButton));
    PannelloInputManuale->hide();
    PannelloInputGrafico->hide();
    resize(900, 600);

    connect(OkButton, &QPushButton::clicked, this, &FinestraDTM::OkButtonClick);
    connect(AnnullaButton, &QPushButton::clicked, this, &FinestraDTM::AnnullaButtonClick);
    connect(ImpostaButton, &QPushButton::clicked, this, &FinestraDTM::ImpostaButtonClick);
    connect(Pagine, &QTabBar::currentChanged, this, &FinestraDTM::PagineChange);
    connect(AppendButton, &QToolButton::clicked, this, &FinestraDTM::AppendButtonClick);
    connect(CheckManualeButton, &QToolButton::clicked, this, &FinestraDTM::CheckButtonClick);
    connect(ElencoStrati, &QComboBox::currentIndexChanged, this, &FinestraDTM::ElencoStratiChange);
}

// The model goes before the table it reads, and the view lets go of the model first.
FinestraDTM::~FinestraDTM() {
    Griglia->setModel(nullptr);
    Modello.reset();
    ApolloTabella.Chiudi();
}

// Fills the manual panel: navigator, append button, the widgets in `altri`, then Check. To be
// called once, as Qt does not replace a layout that a widget already has. The navigator's
// callbacks do the same as the keys in eventFilter.
void FinestraDTM::CostruisciPannelloManuale(std::initializer_list<QWidget*> altri) {
    auto* colonne = new QVBoxLayout(PannelloInputManuale);
    colonne->setContentsMargins(0, 0, 0, 0);
    auto* riga = new QHBoxLayout;
    AggiungiNavigatore(PannelloInputManuale, riga, Griglia,
                       {[this] { InserisciRigaCorrente(); }, [this] { EliminaRigaCorrente(); }});
    riga->addWidget(AppendButton);
    for (QWidget* w : altri)
        riga->addWidget(w);
    riga->addWidget(CheckManualeButton);
    riga->addStretch();
    colonne->addLayout(riga);
}

// Returns false only when the backup copy cannot be taken; MostraEditorDTM then drops the window.
// An unknown mode or a table that does not open returns true with Modello still empty: the window
// appears, but its row commands do nothing.
bool FinestraDTM::FormShow() {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    Opzioni = LeggiOpzioniEditaInputPunti();
    ApplicaFontGriglia(Griglia, FontGrigliaPunti(Opzioni));
    if (ModoEditor != 0 && ModoEditor != 10) {
        MostraMessaggio(Traduci("ATTENZIONE: Operazione sconosciuta!!"), MB_OK | MB_ICONWARNING);
        setWindowTitle(Traduci("Operazione sconosciuta"));
        return true;
    }
    {
        Clessidra clessidra;
        // The table first: while another editor holds it, its copy must stay as it is.
        const QString file = GlobaliLavoro.CartellaLavori + lavoro + "." + Descrizione.Estensione;
        if (!ApriTabellaSpiegando(ApolloTabella, file,
                                  Traduci("Errore durante l'apertura del lavoro"))) {
            ImpostaModo();
            return true;
        }
        Copia.SoloEstensioni = {QString::fromLatin1(Descrizione.Estensione)};
        // The graphic editor stays open while the points editor opens and takes the copies
        // of every table: the copy of this one lives in a folder named after this editor.
        Copia.Cartella = FileAppoggio(objectName()) + '/';
        if (!PrendiCopiaSicurezzaEditor(Copia)) {
            ApolloTabella.Abbandona();
            return false;
        }
        // From here on Ok, Annulla and the close box have to deal with the copy.
        CopiaPresa = true;
    }
    Modelli = ModelliLavoro::Leggi(nullptr, lavoro);
    QStringList errori;
    int esito = 0;
    {
        Clessidra clessidra;
        // The check runs before the grid model exists, so the grid starts from the table as the
        // check leaves it.
        esito = Controlla(false, errori);
    }
    Modello = std::make_unique<ModelloGrigliaDTM>(ApolloTabella, Descrizione.Campi,
                                                  Descrizione.SolaLettura, Descrizione.Colori);
    Modello->ImpostaModelli(Modelli);
    Griglia->setModel(Modello.get());
    // After setModel, because the view gets a new selection model with each model.
    connect(Griglia->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &FinestraDTM::AggiornaStatoLavoro);
    if (const int quota = Modello->Colonna("QUOTA"); quota >= 0)
        Delegato->ImpostaScelte(quota, Modelli.Nomi);
    {
        // Adding the first tab makes it current and would set off PagineChange in the middle of
        // the setup; filling the combo box would do the same through ElencoStratiChange. Tab 0 is
        // the whole table and tab n stands for entry n - 1 of the combo box.
        const QSignalBlocker blocco(Pagine);
        Pagine->addTab(Traduci("Vista totale"));
        for (const QString& nome : Modelli.Nomi)
            Pagine->addTab(nome.trimmed());
        const QSignalBlocker bloccoElenco(ElencoStrati);
        ElencoStrati->addItems(Modelli.Nomi);
        ElencoStrati->setCurrentIndex(Modelli.Nomi.isEmpty() ? -1 : 0);
    }
    ImpostaModo();
    // Columns as wide as their titles and the rows in view (the settings may widen them).
    if (!Grafico())
        Griglia->resizeColumnsToContents();
    AllargaColonneAlModello(Griglia);
    if (Modello->rowCount() > 0)
        Griglia->setCurrentIndex(Modello->index(0, 0));
    AggiornaStatoLavoro();
    MostraErrori(esito, errori);
    Griglia->setFocus();
    return true;
}

void FinestraDTM::MostraErrori(int esito, const QStringList& errori) {
    if (esito != 0)
        UI().MostraFinestraTesto(Traduci("Attenzione: sono stati rilevati i seguenti errori"),
                                 errori, false, Descrizione.ChiaveErrori + GlobaliLavoro.NomeLavoro,
                                 false);
}

// Ends an edit still open in a cell, keeping (`salva`) or dropping the typed value. The methods
// that save or filter call this first, or the value in the cell would be missed.
void FinestraDTM::ChiudiModifica(bool salva) {
    ChiudiModificaGriglia(Griglia, salva);
}

void FinestraDTM::Rilascia() {
    Griglia->setModel(nullptr);
    Modello.reset();
}

// The order protects the undo: the table is written first, and only then are the model and the
// table released and the copy deleted. A failed save returns with all of them in place.
void FinestraDTM::OkButtonClick() {
    ChiudiModifica(true);
    if (Grafico())
        SalvaPosizione();
    if (ApolloTabella.Aperta()) {
        Clessidra clessidra;
        if (!SalvaTabellaAnnunciando(ApolloTabella)) {
            // The copy stays, and so does the window: Annulla can still undo.
            SpiegaErroreTabella(ApolloTabella, Traduci("Impossibile salvare la tabella"));
            return;
        }
        Rilascia();
        ApolloTabella.Chiudi();
    }
    if (CopiaPresa)
        EliminaCopiaSicurezzaEditor(Copia);
    CopiaPresa = false;
    ImpostaFontGrigliaPunti(Opzioni, Griglia->font());
    ScriviOpzioniEditaInputPunti(Opzioni);
    // Tells closeEvent that the work is done, so that it only accepts.
    Chiuso = true;
    ChiudiGrafico();
    accept();
}

void FinestraDTM::AnnullaButtonClick() {
    ChiudiModifica(false);
    {
        Clessidra clessidra;
        Rilascia();
        // The path is read while the table is open, and the table is let go before the copy is put
        // back over it.
        const QString tabella = ApolloTabella.Percorso();
        ApolloTabella.Abbandona();
        // Another editor of the job may have taken the copy away meanwhile: the user is told
        // that the changes stay, rather than believing them undone.
        if (CopiaPresa && !QFile::exists(FileCopiaSicurezza(tabella, Copia.Cartella)))
            MostraErrore(TraduciFormato("Impossibile annullare le modifiche: la copia di "
                                        "sicurezza della tabella %s non esiste più",
                                        {tabella}),
                         MB_OK | MB_ICONERROR);
        else if (CopiaPresa)
            RipristinaCopiaSicurezzaEditor(Copia);
        CopiaPresa = false;
    }
    Chiuso = true;
    ChiudiGrafico();
    // The base class's reject, since the overridden one would call this method again.
    QDialog::reject();
}

void FinestraDTM::reject() {
    // Esc is Annulla.
    AnnullaButtonClick();
}

// Three cases: a window already ended by Ok or Annulla just closes, the grid editor treats the
// close box as Annulla, and the graphic editor saves.
void FinestraDTM::closeEvent(QCloseEvent* evento) {
    if (Chiuso || !Grafico()) {
        if (!Chiuso)
            AnnullaButtonClick();
        evento->accept();
        return;
    }
    // The close box of the graphic editor keeps the changes, as Ok does: once they are
    // written the copy is needed no more.
    ChiudiModifica(true);
    const bool salvata = SalvaTabellaAnnunciando(ApolloTabella);
    Rilascia();
    ApolloTabella.Chiudi();
    if (CopiaPresa && salvata)
        EliminaCopiaSicurezzaEditor(Copia);
    CopiaPresa = CopiaPresa && !salvata;
    Chiuso = true;
    ChiudiGrafico();
    evento->accept();
}

// The choices take effect at once but stay in memory; OkButtonClick stores them, reading the font
// back from the grid.
void FinestraDTM::ImpostaButtonClick() {
    TFinImpostaEditaInputPunti dialogo(false, this);
    dialogo.ConfermaCancel->setChecked(Opzioni.ConfCanc);
    dialogo.ImpostaFont(Griglia->font());
    if (dialogo.exec() == QDialog::Accepted) {
        Opzioni.ConfCanc = dialogo.ConfermaCancel->isChecked();
        ApplicaFontGriglia(Griglia, dialogo.FontScelto());
    }
    Griglia->setFocus();
}

void FinestraDTM::PagineChange(int pagina) {
    if (!Modello)
        return;
    ChiudiModifica(true);
    Clessidra clessidra;
    // Tab 0 has an empty filter, which shows all records; another tab filters by the field its
    // name stands for in the job.
    Modello->Filtra(pagina <= 0 ? QString()
                                : CercaCampoModello(nullptr, GlobaliLavoro.NomeLavoro,
                                                    Pagine->tabText(pagina).trimmed()));
    // Keeps the combo box on the same model without a call back into ElencoStratiChange. On tab 0
    // it keeps its last choice.
    if (pagina > 0 && ElencoStrati->currentIndex() != pagina - 1) {
        const QSignalBlocker blocco(ElencoStrati);
        ElencoStrati->setCurrentIndex(pagina - 1);
    }
    if (Modello->rowCount() > 0)
        Griglia->setCurrentIndex(Modello->index(0, 0));
    AggiornaStatoLavoro();
    if (Grafico())
        AggiornaButtonClick();
}

// Entry 2 leads to tab 3; PagineChange then finds the combo box already at 2 and the exchange
// stops.
void FinestraDTM::ElencoStratiChange(int indice) {
    if (indice >= 0 && Pagine->currentIndex() != indice + 1)
        Pagine->setCurrentIndex(indice + 1);
}

QString FinestraDTM::ColonnaScelta() const {
    return Modelli.ColonnaDi(ElencoStrati->currentText());
}

QString FinestraDTM::ModelloScelto() const {
    return ElencoStrati->currentText();
}

// The count covers the whole table, also on a model's tab, and the row shown is its record number
// there, not its place in the filtered grid.
void FinestraDTM::AggiornaStatoLavoro() {
    const int righe = Modello ? ApolloTabella.ContaRecord() : 0;
    const int riga = Modello ? Modello->Record(Griglia->currentIndex().row()) : -1;
    PannelloGenerale->setText(TestoStatoEditorDTM(GlobaliLavoro.NomeLavoro, riga, righe));
}

void FinestraDTM::RigheCambiate() {
    if (!Modello)
        return;
    // Read before the reload, which may reset the current cell. The clamp brings it back into
    // range: after the last of five rows is removed, 4 becomes 3.
    const int riga = Griglia->currentIndex().row();
    Modello->Ricarica();
    if (Modello->rowCount() > 0)
        Griglia->setCurrentIndex(Modello->index(std::clamp(riga, 0, Modello->rowCount() - 1), 0));
    AggiornaStatoLavoro();
}

void FinestraDTM::InserisciRigaCorrente() {
    if (ModoEditor != 0 || !Modello)
        return;
    Clessidra clessidra;
    InserisciRigaGriglia(Griglia, false, [this](int riga) { return InserisciDavanti(riga); });
    AggiornaStatoLavoro();
}

// Turns the grid row into a table record first, since a filter hides some: with records 2, 5 and 8
// in view, row 1 inserts at record 5. The new record takes that number, so QUOTA is written to the
// same one.
bool FinestraDTM::InserisciDavanti(int riga) {
    // In front of the row shown there; after the last when there is none.
    const int record =
        riga < Modello->rowCount() ? Modello->Record(riga) : ApolloTabella.ContaRecord();
    if (!ApolloTabella.Inserisci(record))
        return false;
    // On a model's tab the new row belongs to that model, or the tab would hide it.
    if (!Modello->Filtro().isEmpty())
        ApolloTabella.ScriviTesto(record, "QUOTA", Modello->Filtro());
    const bool salvata =
        ScritturaTabellaAnnunciata(ApolloTabella, "Inserimento di una riga nella tabella %s",
                                   [this] { return ApolloTabella.Salva(); });
    Modello->Ricarica();
    return salvata;
}

void FinestraDTM::AppendButtonClick() {
    if (ModoEditor != 0 || !Modello)
        return;
    InserisciRigaGriglia(Griglia, true, [this](int riga) { return InserisciDavanti(riga); });
    AggiornaStatoLavoro();
}

// Allowed in the graphic editor too, unlike insertion. Compatta runs only if Cancella succeeded,
// and the grid is reloaded either way because the record numbers may have moved.
void FinestraDTM::EliminaRigaCorrente() {
    if (!Modello)
        return;
    EliminaRigaGriglia(Griglia, Opzioni.ConfCanc, [this](int riga) {
        Clessidra clessidra;
        const int record = Modello->Record(riga);
        const bool tolta =
            record >= 0 && ApolloTabella.Cancella(record) &&
            ScritturaTabellaAnnunciata(ApolloTabella, "Eliminazione di una riga dalla tabella %s",
                                       [this] { return ApolloTabella.Compatta(); });
        RigheCambiate();
        return tolta;
    });
    AggiornaStatoLavoro();
    if (Grafico())
        AggiornaButtonClick();
}

void FinestraDTM::CheckButtonClick() {
    if (!Modello)
        return;
    ChiudiModifica(true);
    QStringList errori;
    int esito = 0;
    {
        Clessidra clessidra;
        // Written before the check and reloaded after it, so the check starts from the current
        // rows and the grid shows what it changed.
        SalvaTabellaAnnunciando(ApolloTabella);
        esito = Controlla(true, errori);
        Modello->Ricarica();
    }
    MostraErrori(esito, errori);
    AggiornaStatoLavoro();
    Griglia->setFocus();
}

bool FinestraDTM::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto != Griglia || evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(oggetto, evento);
    auto* tasto = static_cast<QKeyEvent*>(evento);
    // The graphic editor adds rows only from the drawing.
    if (tasto->key() == Qt::Key_Insert && ModoEditor != 0)
        return true;
    return TastoGrigliaNavigatore(
        tasto, Griglia, {[this] { InserisciRigaCorrente(); }, [this] { EliminaRigaCorrente(); }});
}

// Owns `finestra` from the start: each early return deletes it, and so does the end of the modal
// form. `aperta`, when given, is the caller's record of the open graphic editor; a second request
// raises that window instead, so the pointer has to be null again once the window is gone.
void MostraEditorDTM(FinestraDTM* finestra, FinestraDTM** aperta) {
    std::unique_ptr<FinestraDTM> nuova(finestra);
    if (!LavoroCorrentePresente())
        return;
    if (nuova->Grafico() && aperta && *aperta) {
        (*aperta)->raise();
        (*aperta)->activateWindow();
        return;
    }
    if (!nuova->FormShow())
        return;
    if (!nuova->Grafico()) {
        nuova->setWindowState(Qt::WindowMaximized);
        nuova->exec();
        return;
    }
    // Qt deletes the window from here on, so the unique_ptr must give it up first. The call to
    // show comes last because changing a window flag hides the window.
    FinestraDTM* grafica = nuova.release();
    grafica->setAttribute(Qt::WA_DeleteOnClose);
    // Above the main window, as a tool window: a stay-on-top window would hide the
    // questions of the drawing commands, which open over the main window.
    grafica->setWindowFlag(Qt::Tool);
    grafica->setModal(false);
    if (aperta)
        *aperta = grafica;
    grafica->show();
}

// ---- The commands of the graphic editors ----------------------------------------------------

namespace {

constexpr int SoloNodi = 1;
constexpr int LineaPiena = -2;
constexpr int SimboloControllo = 33;
constexpr int DimensioneControllo = 7;

void MostraImmagine() {
    TelaSchermo().Rilascia();
    UI().AggiornaAreaDisegno();
}

} // namespace

// Cancels the running command before filling the shared state, so that the cancelling cannot undo
// the new settings. With `suiPunti` the snap is limited to nodes and the cursor follows its
// aperture; the command number must fit 16 bits.
void AvviaComandoEditorDTM(int comando, bool suiPunti) {
    AnnullaComando();
    if (suiPunti) {
        StatoCAD.ModiOsnap = SoloNodi;
        UI().ImpostaCursoreDisegno(std::clamp(StatoCAD.AperturaOsnap, 0, 2) + 1);
    } else {
        UI().ImpostaCursoreDisegno(CursoreSelezione);
    }
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
    StatoComando.Comando = qint16(comando);
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
}

// Does not erase a selection window: TogliFinestraEditorDTM has to run before, while Passo and
// AnteprimaDisegnata still tell that one is drawn.
void FineComandoEditorDTM() {
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
    UI().ImpostaCursoreDisegno(CursorePiano);
}

// Picks in one or two clicks. A first click on an item returns the number found; on empty ground
// it becomes the first corner of a window and returns 0 with Passo 1. The second click searches
// the window and goes back to Passo 0, so a 0 there means that nothing was found.
int SelezioneEditorDTM(int x, int y, const QString& tipo) {
    const double wx = ConvertiXMondo(x), wy = ConvertiYMondo(y);
    auto& p = StatoCAD.PuntiComando;
    if (StatoComando.Passo == 0) {
        const int trovati = CercaEntitaInPunto(SelezionePunto, MarcaEditorDTM, MarcaEditorDTM, wx,
                                               wy, 0, 0, tipo, QString(), 0);
        if (trovati > 0)
            return trovati;
        p[P1X] = p[P2X] = wx;
        p[P1Y] = p[P2Y] = wy;
        StatoComando.Passo = 1;
        StatoComando.AnteprimaDisegnata = false;
        ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
        return 0;
    }
    // Before Passo goes back to 0, as the erasing depends on it.
    TogliFinestraEditorDTM();
    const int trovati = CercaEntitaInPunto(SelezioneFinestra, MarcaEditorDTM, MarcaEditorDTM,
                                           p[P1X], p[P1Y], wx, wy, tipo, QString(), 0);
    StatoComando.Passo = 0;
    TelaSchermo().StilePenna = Qt::SolidLine;
    MostraImmagine();
    return trovati;
}

// Follows the mouse with the window. Drawing the same rectangle a second time removes it, so the
// old one is redrawn before the corner moves; with the corner moved first it would stay on the
// screen.
void FinestraEditorDTM(int x, int y) {
    if (StatoComando.Passo != 1)
        return;
    if (StatoComando.AnteprimaDisegnata)
        DisegnaFinestraComando(RettangoloSelezione);
    StatoComando.AnteprimaDisegnata = true;
    StatoCAD.PuntiComando[P2X] = ConvertiXMondo(x);
    StatoCAD.PuntiComando[P2Y] = ConvertiYMondo(y);
    DisegnaFinestraComando(RettangoloSelezione);
}

void TogliFinestraEditorDTM() {
    if (StatoComando.Passo > 0 && StatoComando.AnteprimaDisegnata)
        DisegnaFinestraComando(RettangoloSelezione);
    StatoComando.AnteprimaDisegnata = false;
}

void DeselezionaEditorDTM() {
    for (const auto& e : StatoCAD.ListaEntita)
        if (e->MarcaSelezione == MarcaEditorDTM)
            e->MarcaSelezione = 0;
}

// Removes an entity with the run of 'C' entities right after it. With a head at 4, 'C' at 5 and 6
// and another head at 7, entries 4 to 6 go and 7 becomes 4, so indexes kept beyond `riga` no
// longer hold. An index out of range is ignored.
void RimuoviEntitaEditorDTM(int riga) {
    auto& lista = StatoCAD.ListaEntita;
    if (riga < 0 || riga >= int(lista.size()))
        return;
    int fine = riga + 1;
    while (fine < int(lista.size()) && lista[size_t(fine)]->Ruolo == 'C')
        ++fine;
    lista.erase(lista.begin() + riga, lista.begin() + fine);
}

// Zooms to the item with half its size added on each side, then marks it: x from 100 to 140 gives
// a window from 80 to 160. The marking comes after the zoom, which changes where the vertices fall
// on the screen.
void ZoomElementoEditorDTM(const std::vector<std::array<double, 2>>& vertici) {
    if (vertici.empty())
        return;
    double minX = vertici[0][0], maxX = minX, minY = vertici[0][1], maxY = minY;
    for (const auto& v : vertici) {
        minX = std::min(minX, v[0]), maxX = std::max(maxX, v[0]);
        minY = std::min(minY, v[1]), maxY = std::max(maxY, v[1]);
    }
    const double dx = (maxX - minX) / 2, dy = (maxY - minY) / 2;
    MemorizzaVista();
    EseguiZoomFinestra(minX - dx, minY - dy, maxX + dx, maxY + dy);
    Tela& tela = TelaSchermo();
    for (size_t k = 0; k < vertici.size() && vertici.size() > 1; ++k) {
        const auto& a = vertici[k];
        const auto& b = vertici[(k + 1) % vertici.size()];
        // With two vertices the closing side is the same line again, and drawing it twice with the
        // inverting pen would erase it.
        if (vertici.size() == 2 && k == 1)
            break;
        DisegnaLineaTipo(PennaInverti, LineaPiena, StatoCAD.LayerCorrente, a[0], a[1], b[0], b[1],
                         0, tela);
    }
    ImpostaColoreDisegno(StatoCAD.ColoreEvidenziazione, -1);
    for (const auto& v : vertici)
        DisegnaSimboloPunto(PennaCopia, SimboloControllo, tela, v[0], v[1], DimensioneControllo);
    MostraImmagine();
}
