/*
 * Shows the table of a job's section group in a grid and runs one of twelve operations on it,
 * chosen by the code given at construction. FormShow takes a backup, opens the table and shows the
 * one panel that belongs to the operation. Code 0 edits the rows directly; the others leave the
 * grid read-only, and their buttons check the input and call the store between PrimaOperazione and
 * DopoOperazione. Ok closes the table and keeps the changes, while leaving in another way abandons
 * it and goes back to the backup. ApolloGruppo, Griglia and Aperto are shared by all these steps.
 */
#include "survey/sections/forms/TFinEditaInputGruppoSez.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "survey/base/PulsantiLavoriQt.h"
#include "survey/base/TFinImpostaEditaInputPunti.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/ModelloTabella.h"
#include "survey/jobs/NavigatoreTabellaQt.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/FinestraPuntiQt.h"
#include "survey/points/GrigliaPuntiQt.h"
#include "survey/sections/forms/CriteriCancellaPuntiQt.h"
#include "survey/sections/forms/ModificaQuoteQt.h"
#include "survey/sections/store/VELEditaInputSezioni.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The caption of each Tag.
const char* const TitoliGruppo[] = {"Edita - Input manuale",
                                    "Opzioni avanzate - Duplica gruppo",
                                    "Opzioni avanzate - Cancella gruppo",
                                    "Opzioni avanzate - Rovescia sezioni",
                                    "Opzioni avanzate - Cancella punti",
                                    "Opzioni avanzate - Amplificca/Modifica/Azzera quote",
                                    "Opzioni avanzate - Somma di sezioni",
                                    "Opzioni avanzate - Importa da Velmar 8.x",
                                    "Opzioni avanzate - Ricerca quote",
                                    "Opzioni avanzate - Taglia punti non quotati agli estremi",
                                    "Opzioni avanzate - Imposta distanza tra sezioni",
                                    "Opzioni avanzate - Copia Strato/Modello"};

void AvvisoFinestraGruppo(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

// The layout is installed on pannello, so widgets added to it sit in the panel. The margins are 0
// because the window's own layout already leaves its border around the panels.
QHBoxLayout* RigaPannello(QWidget* pannello) {
    auto* riga = new QHBoxLayout(pannello);
    riga->setContentsMargins(0, 0, 0, 0);
    return riga;
}

} // namespace

// The order matters: the grid exists first because the navigator of the manual panel works on it,
// the empty panels come next, and then the builders fill them. All ten panels are built whatever
// the operation, so code such as RiempiElenchiModelli can touch their controls without asking
// which one is in use.
TFinEditaInputGruppoSez::TFinEditaInputGruppoSez(int tag, QWidget* genitore)
    : EditorGriglia("FinEditaInputGruppoSez", genitore), GrigliaGruppo(new QTableView(this)),
      Operazione(tag) {
    CreaFondo();
    for (QWidget** pannello :
         {&PannelloInputManuale, &PannelloDuplicaGruppo, &PannelloCancellaGruppo,
          &PannelloRovesciaTaglia, &PannelloCancellaPunti, &PannelloAmplModQuote, &PannelloRicercaQ,
          &PannelloSomma, &PannelloImportaVelmar8, &PannelloImpDist})
        *pannello = new QWidget(this);
    GrigliaGruppo->setObjectName("GrigliaGruppo");
    PreparaGriglia(GrigliaGruppo);
    // This brings the grid's key presses to eventFilter, which handles the row keys.
    GrigliaGruppo->installEventFilter(this);

    auto* forma = new QVBoxLayout(this);
    forma->addWidget(GrigliaGruppo, 1);
    // The array copies the pointers, so it must come after the loop that creates the panels. Its
    // order is the order of the panels in the window.
    const std::pair<QWidget*, const char*> pannelli[] = {
        {PannelloInputManuale, "PannelloInputManuale"},
        {PannelloDuplicaGruppo, "PannelloDuplicaGruppo"},
        {PannelloCancellaGruppo, "PannelloCancellaGruppo"},
        {PannelloRovesciaTaglia, "PannelloRovesciaTaglia"},
        {PannelloCancellaPunti, "PannelloCancellaPunti"},
        {PannelloAmplModQuote, "PannelloAmplModQuote"},
        {PannelloRicercaQ, "PannelloRicercaQ"},
        {PannelloSomma, "PannelloSomma"},
        {PannelloImportaVelmar8, "PannelloImportaVelmar8"},
        {PannelloImpDist, "PannelloImpDist"}};
    CostruisciPannelloManuale();
    CostruisciPannelloDuplica();
    CostruisciPannelloCancellaGruppo();
    CostruisciPannelloRovesciaTaglia();
    CostruisciPannelloCancellaPunti();
    CostruisciPannelloAmplModQuote();
    CostruisciPannelloRicerca();
    CostruisciPannelloImpDist();
    CostruisciPannelloSomma();
    CostruisciPannelloImporta();
    for (const auto& [pannello, nome] : pannelli) {
        pannello->setObjectName(QString::fromLatin1(nome));
        // They all start hidden; MostraSoloPannello later shows at most one.
        pannello->hide();
        forma->addWidget(pannello);
    }
    forma->addLayout(RigaFondo());

    connect(OkButton, &QPushButton::clicked, this, &TFinEditaInputGruppoSez::OkButtonClick);
    connect(AnnullaButton, &QPushButton::clicked, this,
            &TFinEditaInputGruppoSez::AnnullaButtonClick);
    connect(ImpostaButton, &QPushButton::clicked, this,
            &TFinEditaInputGruppoSez::ImpostaButtonClick);
}

TFinEditaInputGruppoSez::~TFinEditaInputGruppoSez() {
    // This also runs after Ok has closed the table or reject has abandoned it, so the call must
    // remain valid on a table that is no longer open.
    AbbandonaTabella(ApolloGruppo);
}

// Copia is the one record of the backup: it is filled here, and EliminaCopie and RipristinaCopie
// work on that same record, so it must not be changed in between.
bool TFinEditaInputGruppoSez::PrendiCopie() {
    return PrendiCopiaSicurezzaGruppo(Copia);
}

void TFinEditaInputGruppoSez::EliminaCopie() {
    EliminaCopiaSicurezzaGruppo(Copia);
}

void TFinEditaInputGruppoSez::RipristinaCopie() {
    RipristinaCopiaSicurezzaGruppo(Copia);
}

// The view lets go of the model before the model is destroyed, and the model goes before the table
// it was built on is closed. After this Griglia is null, which AggiornaStato allows for.
void TFinEditaInputGruppoSez::LasciaGriglia() {
    GrigliaGruppo->setModel(nullptr);
    Griglia.reset();
}

// ---- Panels -----------------------------------------------------------------------------

QLineEdit* TFinEditaInputGruppoSez::Numero(QWidget* genitore, const char* nome, const char* testo,
                                           const char* messaggio) {
    // Checked when the focus leaves it (eventFilter).
    return EditNumerico(genitore, this, nome, testo, messaggio);
}

void TFinEditaInputGruppoSez::CostruisciPannelloManuale() {
    QWidget* p = PannelloInputManuale;
    QHBoxLayout* riga = RigaPannello(p);
    // Created before the navigator but added to the row after it, so it stands to the right of the
    // navigator's buttons.
    AppendButton = PulsanteStrumento(p, "AppendButton", "A", "Appende una riga alla fine");
    // The same two functions serve the row keys in eventFilter, so a button and its key act alike.
    AggiungiNavigatore(p, riga, GrigliaGruppo,
                       {[this] { InserisciRigaCorrente(); }, [this] { EliminaRigaCorrente(); }});
    riga->addWidget(AppendButton);
    riga->addStretch();
    AggiungiButton = Pulsante(p, "AggiungiButton", "Aggiungi sezione");
    riga->addWidget(AggiungiButton);
    connect(AppendButton, &QToolButton::clicked, this, &TFinEditaInputGruppoSez::AppendButtonClick);
    connect(AggiungiButton, &QPushButton::clicked, this,
            &TFinEditaInputGruppoSez::AggiungiButtonClick);
}

void TFinEditaInputGruppoSez::CostruisciPannelloDuplica() {
    QWidget* p = PannelloDuplicaGruppo;
    QHBoxLayout* riga = RigaPannello(p);
    auto* lavoro = new QGroupBox(Traduci("Lavoro di destinazione:"), p);
    DuplicaNomeLavoro = EtichettaNominata(lavoro, "DuplicaNomeLavoro");
    DuplicaSfoglia = Pulsante(lavoro, "DuplicaSfoglia", "Sfoglia...");
    auto* scelta = new QHBoxLayout(lavoro);
    scelta->addWidget(DuplicaNomeLavoro, 1);
    scelta->addWidget(DuplicaSfoglia);
    // Id 0 adds and id 1 overwrites. DuplicaButtonClick tests for 0, so the order of the captions
    // must stay.
    DuplicaAggiungi = SceltaRadio(p, "DuplicaAggiungi",
                                  "Il lavoro di destinazione contiene già un gruppo di sezioni:",
                                  {"Aggiungi", "Sovrascrivi"}, GruppoDuplicaAggiungi);
    DuplicaButton = Pulsante(p, "DuplicaButton", "Duplica");
    riga->addWidget(lavoro, 1);
    riga->addWidget(DuplicaAggiungi);
    riga->addWidget(DuplicaButton);
    connect(DuplicaSfoglia, &QPushButton::clicked, this,
            &TFinEditaInputGruppoSez::DuplicaSfogliaClick);
    connect(DuplicaButton, &QPushButton::clicked, this,
            &TFinEditaInputGruppoSez::DuplicaButtonClick);
}

void TFinEditaInputGruppoSez::CostruisciPannelloCancellaGruppo() {
    QWidget* p = PannelloCancellaGruppo;
    QHBoxLayout* riga = RigaPannello(p);
    // The ids 0, 1 and 2 go unchanged to CancellaGruppoSez as the kind of deletion. Reordering the
    // captions would make a choice delete something else.
    CancellaGruppoTipo =
        SceltaRadio(p, "CancellaGruppoTipo", "Tipo di cancellazione:",
                    {"Svuota il gruppo di sezioni", "Svuota tutte le sezioni del gruppo",
                     "Elimina tutte le sezioni del gruppo"},
                    GruppoCancellaGruppoTipo);
    CancellaGruppoButton = Pulsante(p, "CancellaGruppoButton", "Cancella");
    riga->addWidget(CancellaGruppoTipo);
    riga->addStretch();
    riga->addWidget(CancellaGruppoButton);
    connect(CancellaGruppoButton, &QPushButton::clicked, this,
            &TFinEditaInputGruppoSez::CancellaGruppoButtonClick);
}

// Operations 3 and 9 share this panel; PreparaOperazione leaves one of the two buttons visible.
void TFinEditaInputGruppoSez::CostruisciPannelloRovesciaTaglia() {
    QWidget* p = PannelloRovesciaTaglia;
    QHBoxLayout* riga = RigaPannello(p);
    RovesciaButton = Pulsante(p, "RovesciaButton", "Rovescia");
    TagliaButton = Pulsante(p, "TagliaButton", "Taglia");
    riga->addStretch();
    riga->addWidget(RovesciaButton);
    riga->addWidget(TagliaButton);
    connect(RovesciaButton, &QPushButton::clicked, this,
            &TFinEditaInputGruppoSez::RovesciaButtonClick);
    connect(TagliaButton, &QPushButton::clicked, this, &TFinEditaInputGruppoSez::TagliaButtonClick);
}

void TFinEditaInputGruppoSez::CostruisciPannelloCancellaPunti() {
    QWidget* p = PannelloCancellaPunti;
    QHBoxLayout* riga = RigaPannello(p);
    CancCriteri = new CriteriCancellaPuntiQt(p, this);
    riga->addWidget(CancCriteri);
    riga->addStretch();
    CancellaPuntiButton = Pulsante(p, "CancellaPuntiButton", "Cancella");
    riga->addWidget(CancellaPuntiButton);
    connect(CancellaPuntiButton, &QPushButton::clicked, this,
            &TFinEditaInputGruppoSez::CancellaPuntiButtonClick);
}

// Operations 5 and 11 share this panel. The factor and offset groups serve both, while the choice
// of models or the copy pair is hidden by PreparaOperazione, each with its button.
void TFinEditaInputGruppoSez::CostruisciPannelloAmplModQuote() {
    QWidget* p = PannelloAmplModQuote;
    QHBoxLayout* riga = RigaPannello(p);
    const ModelliModificaQuote modelli = CostruisciModelliModificaQuote(p, riga, "ElencoStratiDA");
    // The two tuples are matched by position, and several members have the same type. Swapping the
    // lists for "DA:" and "A:" would compile and turn the copy round.
    std::tie(AmplModQualiStrati, GruppoAmplModQualiStrati, AmplModElencoStrati, CopiaStrati,
             ElencoStratiDA, ElencoStratiA) =
        std::tuple(modelli.QualiStrati, modelli.GruppoQualiStrati, modelli.ElencoStrati,
                   modelli.Copia, modelli.Da, modelli.A);

    Fattore = CostruisciGruppoModificaQuote(p, this, riga, true);
    Addendo = CostruisciGruppoModificaQuote(p, this, riga, false);
    // These members are second names for widgets already held in Fattore and Addendo, not further
    // controls.
    AmplModCheckFattore = Fattore.Attiva;
    AmplModFattore = Fattore.Valore;
    AmplModCheckQuota = Addendo.Attiva;
    AmplModQuota = Addendo.Valore;

    riga->addStretch();
    AmplModButton = Pulsante(p, "AmplModButton", "Applica");
    CopiaButton = Pulsante(p, "CopiaButton", "Copia");
    riga->addWidget(AmplModButton);
    riga->addWidget(CopiaButton);
    connect(AmplModButton, &QPushButton::clicked, this,
            &TFinEditaInputGruppoSez::AmplModButtonClick);
    connect(CopiaButton, &QPushButton::clicked, this, &TFinEditaInputGruppoSez::CopiaButtonClick);
}

void TFinEditaInputGruppoSez::CostruisciPannelloRicerca() {
    QWidget* p = PannelloRicercaQ;
    QHBoxLayout* riga = RigaPannello(p);
    auto* quota = new QGroupBox(Traduci("Quota da ricercare:"), p);
    RicercaQuota =
        Numero(quota, "RicercaQuota", "0", "Attenzione: la quota da ricercare non è corretta");
    (new QHBoxLayout(quota))->addWidget(RicercaQuota);
    RicercaTipo = SceltaRadio(p, "RicercaTipo",
                              "Ricerca in:", {"Tutti gli strati/modelli", "Uno strato/modello"},
                              GruppoRicercaTipo);
    RicercaElenco = ElencoNominato(RicercaTipo, "RicercaElenco");
    // layout() is the row SceltaRadio created, so the list lands to the right of the two radio
    // buttons.
    RicercaTipo->layout()->addWidget(RicercaElenco);
    RicercaButton = Pulsante(p, "RicercaButton", "Ricerca");
    riga->addWidget(quota);
    riga->addWidget(RicercaTipo);
    riga->addStretch();
    riga->addWidget(RicercaButton);
    // Only a click gets here. The state at opening is set by RiempiElenchiModelli.
    connect(GruppoRicercaTipo, &QButtonGroup::idClicked, this,
            [this](int id) { RicercaElenco->setEnabled(id == 1); });
    connect(RicercaButton, &QPushButton::clicked, this,
            &TFinEditaInputGruppoSez::RicercaButtonClick);
}

void TFinEditaInputGruppoSez::CostruisciPannelloImpDist() {
    QWidget* p = PannelloImpDist;
    QHBoxLayout* riga = RigaPannello(p);
    auto* distanza = new QGroupBox(Traduci("Distanza tra le sezioni:"), p);
    ImpDistDistanza =
        Numero(distanza, "ImpDistDistanza", "0", "Attenzione: la distanza non è corretta");
    (new QHBoxLayout(distanza))->addWidget(ImpDistDistanza);
    ImpDistButton = Pulsante(p, "ImpDistButton", "Imposta");
    riga->addWidget(distanza);
    riga->addStretch();
    riga->addWidget(ImpDistButton);
    connect(ImpDistButton, &QPushButton::clicked, this,
            &TFinEditaInputGruppoSez::ImpDistButtonClick);
}

namespace {

QLabel* NomeInGrassetto(QWidget* genitore, const char* nome) {
    auto* etichetta = new QLabel(genitore);
    etichetta->setObjectName(QString::fromLatin1(nome));
    // font() gives a constant reference, so the bold is set on a copy that is then given back to
    // the label.
    QFont font = etichetta->font();
    font.setBold(true);
    etichetta->setFont(font);
    return etichetta;
}

} // namespace

void TFinEditaInputGruppoSez::CostruisciPannelloSomma() {
    QWidget* p = PannelloSomma;
    QHBoxLayout* riga = RigaPannello(p);
    auto* gruppo = RiquadroNominato(p, "SommaGruppoDaSommare", "Gruppo di sezioni da sommare:");
    // The label is more than display: it keeps the full path of the chosen group, and
    // SommaButtonClick reads it back from there.
    SommaNomeGruppo = NomeInGrassetto(gruppo, "SommaNomeGruppo");
    SommaScegliButton = Pulsante(gruppo, "SommaScegliButton", "Scegli...");
    auto* scelta = new QHBoxLayout(gruppo);
    scelta->addWidget(SommaNomeGruppo, 1);
    scelta->addWidget(SommaScegliButton);
    auto* distanza = RiquadroNominato(p, "SommaProgrDaSommare",
                                      "Inserire la distanza da sommare alla progressiva:");
    // The edit starts at "0", a valid number, so the sum can run without an offset being typed.
    SommaProgr = Numero(distanza, "SommaProgr", "0",
                        "Attenzione: la distanza da sommare alla progressiva non è corretta");
    (new QHBoxLayout(distanza))->addWidget(SommaProgr);
    SommaButton = Pulsante(p, "SommaButton", "Somma");
    riga->addWidget(gruppo, 1);
    riga->addWidget(distanza);
    riga->addWidget(SommaButton);
    connect(SommaScegliButton, &QPushButton::clicked, this,
            &TFinEditaInputGruppoSez::SommaScegliButtonClick);
    connect(SommaButton, &QPushButton::clicked, this, &TFinEditaInputGruppoSez::SommaButtonClick);
}

void TFinEditaInputGruppoSez::CostruisciPannelloImporta() {
    QWidget* p = PannelloImportaVelmar8;
    QHBoxLayout* riga = RigaPannello(p);
    auto* gruppo =
        RiquadroNominato(p, "ImportaGruppoDaImportare", "Gruppo di sezioni da importare:");
    // As in the sum panel, the label itself keeps the chosen path. ImportaButtonClick reads it,
    // and ImportaSfogliaButtonClick takes the starting folder of the next choice from it.
    ImportaNomeGruppo = NomeInGrassetto(gruppo, "ImportaNomeGruppo");
    ImportaSfogliaButton = Pulsante(gruppo, "ImportaSfogliaButton", "Sfoglia...");
    auto* scelta = new QHBoxLayout(gruppo);
    scelta->addWidget(ImportaNomeGruppo, 1);
    scelta->addWidget(ImportaSfogliaButton);
    auto* attuale = RiquadroNominato(p, "ImportaQuotaAtt", "Importa quota attuale in:");
    ImportaElencoQAtt = ElencoNominato(attuale, "ImportaElencoQAtt");
    (new QHBoxLayout(attuale))->addWidget(ImportaElencoQAtt);
    auto* progetto = RiquadroNominato(p, "ImportaQuotaProg", "Importa quota di progetto in:");
    ImportaElencoQProg = ElencoNominato(progetto, "ImportaElencoQProg");
    (new QHBoxLayout(progetto))->addWidget(ImportaElencoQProg);
    ImportaButton = Pulsante(p, "ImportaButton", "Importa");
    riga->addWidget(gruppo, 1);
    riga->addWidget(attuale);
    riga->addWidget(progetto);
    riga->addWidget(ImportaButton);
    connect(ImportaSfogliaButton, &QPushButton::clicked, this,
            &TFinEditaInputGruppoSez::ImportaSfogliaButtonClick);
    connect(ImportaButton, &QPushButton::clicked, this,
            &TFinEditaInputGruppoSez::ImportaButtonClick);
}

// ---- Show, Ok, Annulla ------------------------------------------------------------------

bool TFinEditaInputGruppoSez::FormShow() {
    Clessidra clessidra;
    // The backup is taken before the table is opened, so that Annulla has a state to go back to.
    // Without it FormShow returns false and the window is never executed.
    if (!CopiaTabelle())
        return false;
    const OpzioniEditaInputPunti opzioni = LeggiOpzioniEditaInputPunti();
    ConfCanc = opzioni.ConfCanc;
    ApplicaFontGriglia(GrigliaGruppo, FontGrigliaPunti(opzioni));
    // A failed opening still returns true: the window appears with its grid empty and no panel,
    // and Aperto stays false, which Pronta and the row functions check.
    if (!ApolloGruppo.Apri(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".veg")) {
        AvvisoFinestraGruppo(Traduci("Errore durante l'apertura del gruppo"));
        MostraSoloPannello(nullptr);
        // The code has not been checked yet at this point, so it is brought within the twelve
        // titles: -1 takes the first and 12 the last.
        setWindowTitle(Traduci(QString::fromUtf8(TitoliGruppo[std::clamp(Operazione, 0, 11)])));
        return true;
    }
    Aperto = true;
    Modelli = ModelliGruppoSez(ApolloGruppo, GlobaliLavoro.NomeLavoro);
    Griglia = std::make_unique<ModelloTabella>(ApolloGruppo);
    const QStringList titoli = TitoliGrigliaGruppoSez();
    // Both bounds are needed, since the table may have fewer columns than there are titles, or
    // more.
    for (int c = 0; c < titoli.size() && c < Griglia->columnCount(); ++c)
        Griglia->ImpostaTitolo(c, titoli[c]);
    GrigliaGruppo->setModel(Griglia.get());
    // The connection must follow setModel, which gives the view a new selection model; one made
    // earlier would listen to the old one.
    connect(GrigliaGruppo->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // Each row's edits reach the file as the user leaves the row.
        if (Operazione == 0)
            ApolloGruppo.Salva();
        AggiornaStato();
    });
    // The columns keep room for the names and values they show, as the rows change.
    AllargaColonneAiTesti(GrigliaGruppo);
    connect(Griglia.get(), &QAbstractItemModel::modelReset, this,
            [this] { AllargaColonneAiTesti(GrigliaGruppo); });
    connect(Griglia.get(), &QAbstractItemModel::dataChanged, this,
            [this] { AllargaColonneAiTesti(GrigliaGruppo); });
    // An unknown code does not close the window. It stays open with the grid alone, read-only
    // because the code is not 0.
    if (!PreparaOperazione()) {
        AvvisoFinestraGruppo(Traduci("ATTENZIONE: Operazione sconosciuta!!"));
        setWindowTitle(Traduci("Operazione sconosciuta"));
        MostraSoloPannello(nullptr);
    }
    // Editing is barred twice outside operation 0: in the model and in the view's triggers.
    Griglia->ImpostaModificabile(Operazione == 0);
    GrigliaGruppo->setEditTriggers(Operazione == 0 ? QAbstractItemView::AnyKeyPressed |
                                                         QAbstractItemView::EditKeyPressed |
                                                         QAbstractItemView::SelectedClicked
                                                   : QAbstractItemView::NoEditTriggers);
    if (Griglia->rowCount() > 0)
        GrigliaGruppo->setCurrentIndex(Griglia->index(0, 0));
    ColoraGriglia(GrigliaGruppo, Operazione == 0);
    // Selecting the first row already updates the status, but an empty table has no row to select,
    // so it is done here as well.
    AggiornaStato();
    setWindowState(windowState() | Qt::WindowMaximized);
    GrigliaGruppo->setFocus();
    return true;
}

// Accepts the codes 0 to 11, which are also the indices of TitoliGruppo. A new operation needs its
// title, its case here and both bounds moved. The lists are filled before the switch, whichever
// panel is shown.
bool TFinEditaInputGruppoSez::PreparaOperazione() {
    if (Operazione < 0 || Operazione > 11)
        return false;
    setWindowTitle(Traduci(QString::fromUtf8(TitoliGruppo[Operazione])));
    RiempiElenchiModelli();
    switch (Operazione) {
    case 0:
        MostraSoloPannello(PannelloInputManuale);
        break;
    case 1:
        MostraSoloPannello(PannelloDuplicaGruppo);
        // Both wait for a destination: DuplicaSfogliaClick enables the button once a job is
        // accepted, and the choice only when that job already has sections.
        DuplicaAggiungi->setEnabled(false);
        DuplicaButton->setEnabled(false);
        break;
    case 2: {
        MostraSoloPannello(PannelloCancellaGruppo);
        // With no sections in the group there is nothing to delete, so the choice and the button
        // are both disabled.
        const bool righe = !SezioniGruppo(ApolloGruppo).isEmpty();
        CancellaGruppoTipo->setEnabled(righe);
        CancellaGruppoButton->setEnabled(righe);
        break;
    }
    case 3:
    case 9:
        MostraSoloPannello(PannelloRovesciaTaglia);
        RovesciaButton->setVisible(Operazione == 3);
        TagliaButton->setVisible(Operazione == 9);
        break;
    case 4:
        MostraSoloPannello(PannelloCancellaPunti);
        break;
    case 5:
        MostraSoloPannello(PannelloAmplModQuote);
        CopiaStrati->hide();
        CopiaButton->hide();
        break;
    case 6:
        MostraSoloPannello(PannelloSomma);
        // Enabled by SommaScegliButtonClick when a group has been accepted.
        SommaButton->setEnabled(false);
        break;
    case 7:
        MostraSoloPannello(PannelloImportaVelmar8);
        ImportaButton->setEnabled(false);
        break;
    case 8:
        MostraSoloPannello(PannelloRicercaQ);
        break;
    case 10:
        MostraSoloPannello(PannelloImpDist);
        break;
    case 11:
        MostraSoloPannello(PannelloAmplModQuote);
        // The copy names its models in its own pair of lists, so the choice between all models and
        // one does not apply here.
        AmplModQualiStrati->hide();
        AmplModButton->hide();
        break;
    default:
        break;
    }
    return true;
}

// Passing nullptr hides every panel, as happens when the table does not open or the code is
// unknown. The panels are disabled as well as hidden, so their controls are out of use in both
// respects.
void TFinEditaInputGruppoSez::MostraSoloPannello(QWidget* pannello) {
    for (QWidget* p : {PannelloInputManuale, PannelloDuplicaGruppo, PannelloCancellaGruppo,
                       PannelloRovesciaTaglia, PannelloCancellaPunti, PannelloAmplModQuote,
                       PannelloRicercaQ, PannelloSomma, PannelloImportaVelmar8, PannelloImpDist}) {
        p->setVisible(p == pannello);
        p->setEnabled(p == pannello);
    }
}

// Called at opening and again after a copy. Refilling resets the selections, so a caller that
// wants another one must set it afterwards.
void TFinEditaInputGruppoSez::RiempiElenchiModelli() {
    RiempiElenco(CancCriteri->ElencoQuote, Modelli, 0);
    RiempiElenco(AmplModElencoStrati, Modelli, 0);
    RiempiElenco(RicercaElenco, Modelli, 0);
    RiempiElenco(ElencoStratiDA, Modelli, 0);
    // In the "A:" list the new model comes first, so index 0 means new. With models M1 and M2 the
    // items are new, M1, M2 and index 1 selects M1; with no models only the new one is left, at
    // index 0.
    const QStringList conNuovo = QStringList{VoceNuovoModello()} + Modelli;
    RiempiElenco(ElencoStratiA, conNuovo, conNuovo.size() > 1 ? 1 : 0);
    // In the import lists the new model comes last instead. With M1 and M2 index 1 selects M2;
    // with M1 alone it selects the new model. ImportaButtonClick relies on this order.
    const QStringList nuovoInFondo = Modelli + QStringList{VoceNuovoModello()};
    RiempiElenco(ImportaElencoQAtt, nuovoInFondo, nuovoInFondo.size() > 1 ? 1 : 0);
    RiempiElenco(ImportaElencoQProg, nuovoInFondo, nuovoInFondo.size() > 1 ? 1 : 0);
    // idClicked does not come when the window opens, so the enabled state is taken from the
    // checked buttons here.
    AmplModElencoStrati->setEnabled(GruppoAmplModQualiStrati->checkedId() == 1);
    RicercaElenco->setEnabled(GruppoRicercaTipo->checkedId() == 1);
    CancCriteri->Abilita();
}

void TFinEditaInputGruppoSez::AggiornaStato() {
    // Record turns the grid's row into the table's record number. Without a model the status is
    // built with -1.
    const int riga = Griglia ? Griglia->Record(GrigliaGruppo->currentIndex().row()) : -1;
    PannelloGenerale->setText(TestoStatoLavoro(riga, ApolloGruppo.ContaRecord()));
}

void TFinEditaInputGruppoSez::OkButtonClick() {
    // Ok passes true where reject passes false: the cell being edited has to be settled before the
    // model goes away.
    ChiudiModificaGriglia(GrigliaGruppo, true);
    Clessidra clessidra;
    LasciaGriglia();
    // If the table does not close, the window stays open and TieniModifiche is not reached, so the
    // backup is not given up for a file whose closing failed.
    if (Aperto && !ChiudiTabella(ApolloGruppo))
        return;
    Aperto = false;
    TieniModifiche();
    // The options are written only on this path, after the data is settled.
    ScriviOpzioniEditaInputSezioni(ConfCanc, GrigliaGruppo->font());
    accept();
}

void TFinEditaInputGruppoSez::AnnullaButtonClick() {
    reject();
}

// QDialog calls this for Esc and for the window's close button too, so those ways out undo the
// changes just as Annulla does.
void TFinEditaInputGruppoSez::reject() {
    ChiudiModificaGriglia(GrigliaGruppo, false);
    {
        // The table is abandoned before AnnullaModifiche, so the restoring does not meet a table
        // still in use. The inner block ends clessidra's life before the dialog closes.
        Clessidra clessidra;
        AbbandonaTabella(ApolloGruppo);
        Aperto = false;
        AnnullaModifiche();
    }
    QDialog::reject();
}

void TFinEditaInputGruppoSez::ImpostaButtonClick() {
    // The group window takes the settings back however the dialog is closed: its users expect
    // the font they just chose even when they leave with Annulla.
    ImpostaGriglia(GrigliaGruppo, ConfCanc, true);
    AllargaColonneAiTesti(GrigliaGruppo);
}

bool TFinEditaInputGruppoSez::eventFilter(QObject* oggetto, QEvent* evento) {
    // Returning true stops the key here, so the grid does not handle it a second time. The row
    // keys work only in operation 0.
    if (oggetto == GrigliaGruppo && evento->type() == QEvent::KeyPress && Operazione == 0 &&
        TastoGrigliaNavigatore(
            static_cast<QKeyEvent*>(evento), GrigliaGruppo,
            {[this] { InserisciRigaCorrente(); }, [this] { EliminaRigaCorrente(); }}))
        return true;
    // InVerifica keeps the message box, which takes the focus away itself, from starting a second
    // check. isVisible leaves out the focus changes of a window that is not showing.
    if (evento->type() == QEvent::FocusOut && !InVerifica && isVisible())
        if (auto* edit = qobject_cast<QLineEdit*>(oggetto);
            edit && edit->property("MessaggioNumero").isValid() && edit->isEnabled())
            ControllaNumero(edit);
    return QDialog::eventFilter(oggetto, evento);
}

bool TFinEditaInputGruppoSez::ControllaNumero(QLineEdit* edit) {
    double valore = 0;
    // The number is dropped; what counts is the message and the return of the focus when it is
    // wrong.
    return LeggiNumero(edit, valore);
}

bool TFinEditaInputGruppoSez::LeggiNumero(QLineEdit* edit, double& valore) {
    // Passing the member lets the reader raise the flag that eventFilter looks at.
    return LeggiEditNumerico(edit, valore, InVerifica);
}

// Each operation button asks this before it reads its input, so a table that is not open gives one
// message and no work.
bool TFinEditaInputGruppoSez::Pronta() {
    if (!Aperto)
        AvvisoFinestraGruppo(Traduci("Errore durante l'apertura del gruppo"));
    return Aperto;
}

// Opens the bracket around a store operation. The view is detached because the store is about to
// change the table beneath the model, and pending changes are saved first. DopoOperazione must
// follow on each path, or the grid stays empty and the wait cursor on; so checks and questions
// belong before this call.
void TFinEditaInputGruppoSez::PrimaOperazione() {
    ChiudiModificaGriglia(GrigliaGruppo, true);
    GrigliaGruppo->setModel(nullptr);
    ApolloGruppo.Salva();
    UI().CursoreAttesa(true);
}

void TFinEditaInputGruppoSez::DopoOperazione() {
    UI().CursoreAttesa(false);
    // The model is reloaded while still detached, so the view never shows rows from before the
    // operation.
    Griglia->Ricarica();
    GrigliaGruppo->setModel(Griglia.get());
    AllargaColonneAiTesti(GrigliaGruppo);
    // setModel has created a new selection model, and the connection made in FormShow does not
    // carry over to it. No save is needed on leaving a row, because the operations that come
    // through here have a read-only grid.
    connect(GrigliaGruppo->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { AggiornaStato(); });
    if (Griglia->rowCount() > 0)
        GrigliaGruppo->setCurrentIndex(Griglia->index(0, 0));
    AggiornaStato();
    GrigliaGruppo->setFocus();
}

// ---- Operation 0 ------------------------------------------------------------------------

void TFinEditaInputGruppoSez::InserisciRigaCorrente() {
    if (Operazione != 0 || !Aperto)
        return;
    // false inserts at the current row, where AppendButtonClick passes true. The lambda receives
    // the position and reports whether the row was both inserted and saved.
    InserisciRigaGriglia(GrigliaGruppo, false, [this](int riga) {
        const bool fatto = ApolloGruppo.Inserisci(riga) && ApolloGruppo.Salva();
        // Reloaded on failure too, since the insertion may have succeeded and only the saving
        // failed.
        Griglia->Ricarica();
        AggiornaStato();
        return fatto;
    });
}

void TFinEditaInputGruppoSez::AppendButtonClick() {
    if (Operazione != 0 || !Aperto)
        return;
    InserisciRigaGriglia(GrigliaGruppo, true, [this](int riga) {
        const bool fatto = ApolloGruppo.Inserisci(riga) && ApolloGruppo.Salva();
        Griglia->Ricarica();
        AggiornaStato();
        return fatto;
    });
}

void TFinEditaInputGruppoSez::EliminaRigaCorrente() {
    if (Operazione != 0 || !Aperto)
        return;
    EliminaRigaGriglia(GrigliaGruppo, ConfCanc, [this](int riga) {
        // The grid's row and the table's record are different numbers, so the row is translated
        // first; a negative record deletes nothing.
        const int record = Griglia->Record(riga);
        // Compatta runs only when Cancella succeeded. The reload that follows is needed because
        // the records may have been renumbered.
        const bool fatto = record >= 0 && ApolloGruppo.Cancella(record) && ApolloGruppo.Compatta();
        Griglia->Ricarica();
        AggiornaStato();
        return fatto;
    });
}

void TFinEditaInputGruppoSez::AggiungiButtonClick() {
    if (Operazione != 0 || !Aperto)
        return;
    const QString file =
        UI().ScegliFileDaAprire(Traduci("Scegli sezione"), GlobaliLavoro.CartellaLavori,
                                Traduci("File di sezione (*.vez)"));
    if (file.trimmed().isEmpty())
        return;
    // The group may hold only sections of the current job, so a file of another job is refused
    // before the table is touched.
    if (!SezioneDelLavoro(file, GlobaliLavoro.NomeLavoro)) {
        AvvisoFinestraGruppo(
            Traduci("Attenzione: si possono aggiungere solo sezioni del lavoro corrente!"));
        return;
    }
    ChiudiModificaGriglia(GrigliaGruppo, true);
    const int r = ApolloGruppo.Aggiungi();
    // Only the file name is stored, without its folder: "/lavori/a.vez" becomes "a.vez". The
    // conditions stop at the first failure, whose text Errore then gives.
    if (r < 0 || !ApolloGruppo.ScriviTesto(r, "SEZIONE", QFileInfo(file).fileName()) ||
        !ApolloGruppo.Salva()) {
        AvvisoFinestraGruppo(ApolloGruppo.Errore());
        return;
    }
    Griglia->Ricarica();
    // r is a record number. Riga turns it into the grid's row, which is known only after the
    // reload.
    GrigliaGruppo->setCurrentIndex(Griglia->index(Griglia->Riga(r), 0));
    AggiornaStato();
    GrigliaGruppo->setFocus();
}

// ---- Operations 1, 2, 3, 9, 10 ----------------------------------------------------------

namespace {

// Returns an empty string when the job is acceptable, otherwise the message to show. The current
// job is refused because the group cannot be duplicated onto itself.
QString ControllaLavoroDuplica(const QString& file) {
    return ControllaFileLavoro(file, ".VEW", GlobaliLavoro.NomeLavoro,
                               Traduci("Attenzione: il lavoro selezionato non esiste"),
                               Traduci("Attenzione: il lavoro selezionato non è corretto"),
                               Traduci("Attenzione: il lavoro selezionato è il lavoro corrente"));
}

// Gives the group table that lies beside a job file: "/lavori/ponte.vew" gives
// "/lavori/ponte.veg". completeBaseName cuts only the last suffix, so "a.b.vew" gives "a.b.veg".
QString RegistroDelLavoro(const QString& file) {
    const QFileInfo info(file);
    return info.absolutePath() + "/" + info.completeBaseName() + ".veg";
}

} // namespace

void TFinEditaInputGruppoSez::DuplicaSfogliaClick() {
    // The handlers of the operation buttons begin with this guard: called under another code, they
    // only give the focus back to the grid.
    if (Operazione != 1)
        return GrigliaGruppo->setFocus();
    const QString file = UI().ScegliFileDaAprire(
        Traduci("Scegli lavoro"), GlobaliLavoro.CartellaLavori, Traduci("Lavori velMAR (*.vew)"));
    if (file.trimmed().isEmpty())
        return;
    if (const QString errore = ControllaLavoroDuplica(file); !errore.isEmpty()) {
        AvvisoFinestraGruppo(errore);
        return;
    }
    DuplicaNomeLavoro->setText(file);
    // Adding or overwriting is a question only when the destination already has sections.
    DuplicaAggiungi->setEnabled(RegistroConRighe(RegistroDelLavoro(file)));
    DuplicaButton->setEnabled(true);
}

void TFinEditaInputGruppoSez::DuplicaButtonClick() {
    if (Operazione != 1)
        return GrigliaGruppo->setFocus();
    if (!Pronta())
        return;
    const QString file = DuplicaNomeLavoro->text();
    // Checked again although the chooser already did, because the file can have disappeared since,
    // and the label is the only record of the choice.
    if (const QString errore = ControllaLavoroDuplica(file); !errore.isEmpty()) {
        AvvisoFinestraGruppo(errore);
        return;
    }
    // Looked up anew in the destination. When it has no sections aggiungi is false, whatever the
    // disabled radio buttons still say.
    const bool aggiungi =
        RegistroConRighe(RegistroDelLavoro(file)) && GruppoDuplicaAggiungi->checkedId() == 0;
    PrimaOperazione();
    DuplicaGruppoSez(ApolloGruppo, QFileInfo(file).completeBaseName(), aggiungi);
    DopoOperazione();
}

void TFinEditaInputGruppoSez::CancellaGruppoButtonClick() {
    if (Operazione != 2)
        return GrigliaGruppo->setFocus();
    if (!Pronta())
        return;
    const int tipo = GruppoCancellaGruppoTipo->checkedId();
    if (tipo < 0) {
        AvvisoFinestraGruppo(
            Traduci("Attenzione: è necessario specificare il tipo di cancellazione"));
        return;
    }
    // Asked before PrimaOperazione, so an answer other than Yes leaves grid and table untouched.
    if (MostraMessaggio(Traduci("Procedere con il tipo di cancellazione richiesta?"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    PrimaOperazione();
    // A failure is only reported; DopoOperazione still follows, so the grid shows what the table
    // really holds.
    if (!CancellaGruppoSez(ApolloGruppo, tipo))
        AvvisoFinestraGruppo(ApolloGruppo.Errore());
    DopoOperazione();
}

void TFinEditaInputGruppoSez::RovesciaButtonClick() {
    if (Operazione != 3)
        return GrigliaGruppo->setFocus();
    if (!Pronta())
        return;
    PrimaOperazione();
    RovesciaGruppoSez(ApolloGruppo, GlobaliLavoro.NomeLavoro);
    DopoOperazione();
}

void TFinEditaInputGruppoSez::TagliaButtonClick() {
    if (Operazione != 9)
        return GrigliaGruppo->setFocus();
    if (!Pronta())
        return;
    PrimaOperazione();
    AggiornaFinestraAttesa(AttesaApri, 0, Traduci("Cancellazione in corso..."));
    // The wait window is opened first and then given the number of sections as its maximum. It is
    // closed before DopoOperazione gives the focus back to the grid.
    AggiornaFinestraAttesa(AttesaMassimo, int(SezioniGruppo(ApolloGruppo).size()), QString());
    TagliaPuntiGruppoSez(ApolloGruppo);
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    DopoOperazione();
}

void TFinEditaInputGruppoSez::ImpDistButtonClick() {
    if (Operazione != 10)
        return GrigliaGruppo->setFocus();
    double distanza = 0;
    // Pronta comes first, so a table that is not open gives one message and the distance is not
    // checked. Both tests precede PrimaOperazione.
    if (!Pronta() || !LeggiNumero(ImpDistDistanza, distanza))
        return;
    PrimaOperazione();
    if (!ImpostaDistanzaGruppoSez(ApolloGruppo, distanza))
        AvvisoFinestraGruppo(ApolloGruppo.Errore());
    DopoOperazione();
}

// ---- Operations 4, 5, 8, 11 -------------------------------------------------------------

bool TFinEditaInputGruppoSez::LeggiModifica(ModificaQuote& modifica) {
    return LeggiModificaQuote(Fattore, Addendo, InVerifica, modifica);
}

void TFinEditaInputGruppoSez::CancellaPuntiButtonClick() {
    if (Operazione != 4)
        return GrigliaGruppo->setFocus();
    if (!Pronta())
        return;
    CriteriCancellazione letti;
    int modello = -1;
    if (!CancCriteri->Leggi(InVerifica, letti, modello))
        return;
    // The criteria carry the model's name rather than its index in the list. The name stays empty
    // when Leggi gives no index.
    CriteriGruppo criteri{letti.Est, letti.Nord, letti.Quota, QString()};
    if (modello >= 0)
        criteri.Modello = CancCriteri->ElencoQuote->itemText(modello);
    PrimaOperazione();
    CancellaPuntiGruppoSez(ApolloGruppo, criteri, GlobaliLavoro.NomeLavoro);
    DopoOperazione();
}

void TFinEditaInputGruppoSez::AmplModButtonClick() {
    if (Operazione != 5)
        return GrigliaGruppo->setFocus();
    if (!Pronta())
        return;
    const bool unoStrato = GruppoAmplModQualiStrati->checkedId() == 1;
    // Either no choice at all or "Uno strato/modello" with nothing selected, as happens when the
    // group has no models.
    if (GruppoAmplModQualiStrati->checkedId() < 0 ||
        (unoStrato && AmplModElencoStrati->currentIndex() < 0)) {
        AvvisoFinestraGruppo(Traduci("ATTENZIONE: E' necessario specificare quale strato/modello "
                                     "modificare"));
        return;
    }
    ModificaQuote modifica;
    if (!LeggiModifica(modifica))
        return;
    PrimaOperazione();
    // An empty name stands for all models, so the case of a single model with no selection had to
    // be refused above.
    AmplificaQuoteGruppoSez(ApolloGruppo,
                            unoStrato ? AmplModElencoStrati->currentText() : QString(), modifica,
                            GlobaliLavoro.NomeLavoro);
    DopoOperazione();
}

void TFinEditaInputGruppoSez::CopiaButtonClick() {
    if (Operazione != 11)
        return GrigliaGruppo->setFocus();
    if (!Pronta())
        return;
    if (ElencoStratiDA->currentIndex() < 0 || ElencoStratiA->currentIndex() < 0) {
        AvvisoFinestraGruppo(Traduci("ATTENZIONE: E' necessario specificare gli strati/modelli"));
        return;
    }
    ModificaQuote modifica;
    // At least one of the two operations must be checked here as well: with both off,
    // LeggiModificaQuote refuses and nothing is copied.
    if (!LeggiModifica(modifica))
        return;
    // Item 0 is the new model, passed as an empty name. The test is on the index, so it does not
    // depend on the caption, which is translated or may change.
    const QString a = ElencoStratiA->currentIndex() == 0 ? QString() : ElencoStratiA->currentText();
    PrimaOperazione();
    CopiaStratoGruppoSez(ApolloGruppo, ElencoStratiDA->currentText(), a, modifica,
                         GlobaliLavoro.NomeLavoro);
    // The copy can have added a model, so the names are read again and the lists refilled. The
    // last selection is set after that, because the refill moves "A:" to index 1 when there are
    // models.
    Modelli = ModelliGruppoSez(ApolloGruppo, GlobaliLavoro.NomeLavoro);
    RiempiElenchiModelli();
    ElencoStratiA->setCurrentIndex(0);
    DopoOperazione();
}

void TFinEditaInputGruppoSez::RicercaButtonClick() {
    if (Operazione != 8)
        return GrigliaGruppo->setFocus();
    if (!Pronta())
        return;
    const int tipo = GruppoRicercaTipo->checkedId();
    if (tipo < 0) {
        AvvisoFinestraGruppo(
            Traduci("Attenzione: è necessario specificare dove ricercare la quota"));
        return;
    }
    if (tipo == 1 && RicercaElenco->currentIndex() < 0) {
        AvvisoFinestraGruppo(Traduci("Attenzione: è necessario specificare lo strato/modello dove "
                                     "ricercare la quota"));
        return;
    }
    double quota = 0;
    if (!LeggiNumero(RicercaQuota, quota))
        return;
    PrimaOperazione();
    AggiornaFinestraAttesa(AttesaApri, 0, Traduci("Ricerca in corso..."));
    AggiornaFinestraAttesa(AttesaMassimo, int(SezioniGruppo(ApolloGruppo).size()), QString());
    // The elevation goes in both as a number and as typed. An empty model name searches all of
    // them.
    const QStringList righe = RicercaQuotaGruppoSez(
        ApolloGruppo, quota, RicercaQuota->text(),
        tipo == 1 ? RicercaElenco->currentText() : QString(), GlobaliLavoro.NomeLavoro);
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    DopoOperazione();
    // The result begins with RigheTitoloRicercaQuota heading lines, so a list no longer than that
    // holds no point found.
    if (righe.size() <= RigheTitoloRicercaQuota)
        AvvisoFinestraGruppo(Traduci("Nessun punto trovato alla quota specificata"));
    else
        UI().MostraFinestraTesto(Traduci("Ricerca quote"), righe, false,
                                 "ELEVFINDER_" + GlobaliLavoro.NomeLavoro.toUpper(), false);
}

// ---- Operations 6, 7 -------------------------------------------------------------------

namespace {

// Follows the same pattern as ControllaLavoroDuplica, with an empty string for an acceptable file,
// but asks for a group table. The current job's own group is refused, as it would be added to
// itself.
QString ControllaGruppoSomma(const QString& file) {
    return ControllaFileLavoro(
        file, ".VEG", GlobaliLavoro.NomeLavoro,
        Traduci("Attenzione: il gruppo selezionato non esiste"),
        Traduci("Attenzione: il gruppo selezionato non è corretto"),
        Traduci("Attenzione: il gruppo selezionato appartiene al lavoro corrente"));
}

} // namespace

void TFinEditaInputGruppoSez::SommaScegliButtonClick() {
    if (Operazione != 6)
        return GrigliaGruppo->setFocus();
    const QString file =
        UI().ScegliFileDaAprire(Traduci("Scegli gruppo"), GlobaliLavoro.CartellaLavori,
                                Traduci("Gruppi di sezioni (*.veg)"));
    if (file.trimmed().isEmpty())
        return;
    if (const QString errore = ControllaGruppoSomma(file); !errore.isEmpty()) {
        AvvisoFinestraGruppo(errore);
        return;
    }
    // Reached only for an accepted file. A later choice that is refused leaves the earlier path
    // and the enabled button as they were.
    SommaNomeGruppo->setText(file);
    SommaButton->setEnabled(true);
}

void TFinEditaInputGruppoSez::SommaButtonClick() {
    if (Operazione != 6)
        return GrigliaGruppo->setFocus();
    if (!Pronta())
        return;
    // The path is checked again at the moment of use, since the file may have changed after it was
    // chosen.
    if (const QString errore = ControllaGruppoSomma(SommaNomeGruppo->text()); !errore.isEmpty()) {
        AvvisoFinestraGruppo(errore);
        return;
    }
    double scostamento = 0;
    if (!LeggiNumero(SommaProgr, scostamento))
        return;
    PrimaOperazione();
    // The other group is named by its base name alone: "/lavori/ponte.veg" is passed as "ponte".
    // The offset may be negative, as LeggiNumero sets no range.
    SommaGruppoSez(ApolloGruppo, QFileInfo(SommaNomeGruppo->text()).completeBaseName(), scostamento,
                   GlobaliLavoro.NomeLavoro);
    DopoOperazione();
}

void TFinEditaInputGruppoSez::ImportaSfogliaButtonClick() {
    if (Operazione != 7)
        return GrigliaGruppo->setFocus();
    const QString scelto = ImportaNomeGruppo->text();
    // A second choice starts in the folder of the file already chosen; the first one starts in the
    // folder remembered from earlier imports.
    const QString cartella =
        scelto.isEmpty() ? CartellaImportazioneVelmar8() : QFileInfo(scelto).absolutePath();
    const QString file = UI().ScegliFileDaAprire(Traduci("Scegli gruppo di sezioni"), cartella,
                                                 Traduci("Gruppi di sezioni velMAR 8.x (rg*.dbf)"));
    if (file.trimmed().isEmpty())
        return;
    ImportaNomeGruppo->setText(file);
    // absolutePath has no final slash, so one is added before the folder is stored. It is
    // remembered at once, even if the import is never run.
    ScriviCartellaImportazioneVelmar8(QFileInfo(file).absolutePath() + "/");
    ImportaButton->setEnabled(true);
}

void TFinEditaInputGruppoSez::ImportaButtonClick() {
    if (Operazione != 7)
        return GrigliaGruppo->setFocus();
    if (!Pronta())
        return;
    const QString file = ImportaNomeGruppo->text();
    // The chooser checks nothing but an empty answer, so the existence of the file is tested here.
    if (file.trimmed().isEmpty() || !EsisteFile(file)) {
        AvvisoFinestraGruppo(Traduci("ATTENZIONE: Il gruppo specificato non esiste"));
        return;
    }
    if (ImportaElencoQAtt->currentIndex() < 0) {
        AvvisoFinestraGruppo(Traduci("ATTENZIONE: E' necessario specificare lo strato/modello su "
                                     "cui importare la quota attuale"));
        return;
    }
    if (ImportaElencoQProg->currentIndex() < 0) {
        AvvisoFinestraGruppo(Traduci("ATTENZIONE: E' necessario specificare lo strato/modello su "
                                     "cui importare la quota di progetto"));
        return;
    }
    // The two lists have the same items, so equal indices mean the same destination; two new
    // models are refused too. With M1 and M2 both lists open on M2, and the user must change one
    // before importing.
    if (ImportaElencoQAtt->currentIndex() == ImportaElencoQProg->currentIndex()) {
        AvvisoFinestraGruppo(Traduci("ATTENZIONE: Non è possibile importare la quota attuale e di "
                                     "progetto sullo stesso strato/modello"));
        return;
    }
    // The last item, "< Nuovo >", is a new model: no name.
    const auto modello = [this](const QComboBox* elenco) {
        // Indices below the number of models are names, and the one equal to it is the new model.
        // With two models, 0 and 1 give their names and 2 gives an empty one.
        return elenco->currentIndex() < Modelli.size() ? elenco->currentText() : QString();
    };
    PrimaOperazione();
    ImportaGruppoSezVelmar8(ApolloGruppo, file, modello(ImportaElencoQAtt),
                            modello(ImportaElencoQProg), GlobaliLavoro.NomeLavoro);
    DopoOperazione();
}

// ---- Entry ------------------------------------------------------------------------------

int MostraEditaInputGruppoSez(int operazione) {
    // Without a current job no window is created. The result is 0 on every path, so it says
    // nothing about how the window was left.
    if (!LavoroCorrentePresente())
        return 0;
    TFinEditaInputGruppoSez finestra(operazione, QApplication::activeWindow());
    // FormShow is called by hand before exec because it can refuse: false means the backup was not
    // taken, and the window must not open.
    if (finestra.FormShow())
        finestra.exec();
    return 0;
}

int OpzioniAvanzateGruppoSez(int operazione) {
    // The code is passed on as it is, so the caller uses the numbering of PreparaOperazione: 1
    // duplicates the group, 11 copies a model.
    return MostraEditaInputGruppoSez(operazione);
}
