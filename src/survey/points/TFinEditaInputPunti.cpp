/*
 * Runs the window that edits the points of the current job by hand or imports them, one class for
 * all input modes, with the tag in ModoEditor choosing the page. FormShow opens the table
 * ApolloPunti, checks it, shows it through the model Griglia and sets up the page. Ok confirms the
 * table, while Annulla restores it as it was. Tools that change columns or remove records in bulk
 * first take the model off the grid, then work on ApolloPunti, then build a new model. Aperta and
 * Griglia tell the tools whether there is anything to work on.
 */
#include "survey/points/TFinEditaInputPunti.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/Clessidra.h"
#include "foundation/FileTesto.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "print/REMain.h"
#include "survey/base/PulsantiLavoriQt.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/NavigatoreTabellaQt.h"
#include "survey/jobs/TFinInfoLavoro.h"
#include "survey/jobs/VARFinG.h"
#include "survey/jobs/VELControlloPunti.h"
#include "survey/jobs/VELControlloTriangoli.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/DelegatoPuntiQt.h"
#include "survey/points/GrigliaPuntiQt.h"
#include "survey/points/ModelloPunti.h"
#include "survey/points/TFinColora.h"
#include "survey/points/TFinRicercaPunto.h"
#include "survey/points/TFinVistaCompEditaInputManuale.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The change of elevations the manual page offers: how, and by what value as typed.
struct SceltaModificaQuote {
    // The id of the checked button in GruppoModificaQuote: 0 for every model, 1 for the one picked
    // in ElencoStrati.
    int Tipo = 0;
    QString Valore;
};
constexpr CampoImpostazioni<SceltaModificaQuote> CampiModificaQuote[] = {
    {"MODIFICAQUOTE", "Tipo", &SceltaModificaQuote::Tipo, 0},
    {"MODIFICAQUOTE", "Valore", &SceltaModificaQuote::Valore, "0"},
};
constexpr GruppoImpostazioni<SceltaModificaQuote> ImpostazioniModificaQuote{FileImpostazioniRilievo,
                                                                            CampiModificaQuote};

// One input mode: the Tags it serves, its caption and the set-up of its page. The import
// pages join this table as they are built. A page whose caption depends on the Tag sets it
// itself (no caption here).
struct ModoInput {
    // First and last tag served, both included; a page with a single tag has the two equal.
    int Da, A;
    const char* Titolo;
    void (TFinEditaInputPunti::*ImpostaPagina)();
};

} // namespace

// Builds the panels of every mode once and keeps them hidden; no table is open yet, so whatever
// depends on the job waits for FormShow.
TFinEditaInputPunti::TFinEditaInputPunti(int tag, QWidget* genitore)
    : FinestraPunti("FinEditaInputPunti", Traduci("Edita - Input"), genitore),
      PannelloInputManuale(new QWidget(this)), ModoEditor(tag) {
    // The cast is unchecked: the grid must already carry a DelegatoPunti when this constructor
    // body runs.
    static_cast<DelegatoPunti*>(GrigliaPunti->itemDelegate())->Ellissi = [this] {
        GrigliaPuntiEditButtonClick();
    };
    // Lets eventFilter see the keys pressed in the grid before the grid handles them.
    GrigliaPunti->installEventFilter(this);
    PannelloInputManuale->setObjectName("PannelloInputManuale");
    CostruisciPannelloManuale();
    PannelloInputManuale->hide();
    CostruisciPannelloAscii();
    PannelloInputAscii->hide();
    CostruisciPannelloDxf();
    PannelloInputDxf->hide();
    CostruisciPannelloGrafica();
    PannelloInputGrafica->hide();
    AggiungiPannello(PannelloInputManuale);
    AggiungiPannello(PannelloInputAscii);
    AggiungiPannello(PannelloInputDxf);
    AggiungiPannello(PannelloInputGrafica);
    CostruisciPannelliAltri();

    connect(OkButton, &QPushButton::clicked, this, &TFinEditaInputPunti::OkButtonClick);
    connect(AnnullaButton, &QPushButton::clicked, this, &TFinEditaInputPunti::AnnullaButtonClick);
    connect(ImpostaButton, &QPushButton::clicked, this, &TFinEditaInputPunti::ImpostaButtonClick);
    connect(GrigliaPunti, &QAbstractItemView::doubleClicked, this, [this] {
        if (Manuale())
            VistaCompattaButtonClick();
    });
}

// `pannello` must already have a QVBoxLayout, because the cast below is unchecked, and
// AppendButton must exist, because it joins the row.
void TFinEditaInputPunti::Navigatore(QWidget* pannello) {
    auto* riga = new QHBoxLayout;
    AggiungiNavigatore(pannello, riga, GrigliaPunti,
                       {[this] { InserisciRigaCorrente(); }, [this] { EliminaRigaCorrente(); }});
    riga->addWidget(AppendButton);
    riga->addStretch();
    static_cast<QVBoxLayout*>(pannello->layout())->addLayout(riga);
}

void TFinEditaInputPunti::CostruisciPannelloManuale() {
    QWidget* p = PannelloInputManuale;
    auto* colonne = new QVBoxLayout(p);
    colonne->setContentsMargins(0, 0, 0, 0);
    // Created before the call to Navigatore, which puts this button into its row.
    AppendButton = PulsanteStrumento(p, "AppendButton", "A", "Appende una riga alla fine");
    Navigatore(p);

    CreaAggiungiQuota(p);
    AggiungiQuotaNotaButton = Pulsante(p, "AggiungiQuotaNotaButton", "Aggiungi quota+nota");
    CreaComandiQuota(p, this, "Colonna quota", "Elimina lo strato/modello selezionato");
    SBEliminaPntRip =
        PulsanteStrumento(p, "SBEliminaPntRip", "Doppi", "Eliminare i punti con coordinate doppie");
    CheckButton = PulsanteStrumento(p, "CheckButton", "Check", "Check");
    VistaCompattaButton = Pulsante(p, "VistaCompattaButton", "Vista compatta");
    ColoraButton = Pulsante(p, "ColoraButton", "Evidenzia");
    RicercaButton = PulsanteStrumento(p, "RicercaButton", "Ricerca", "Ricerca");
    InfoButton =
        PulsanteStrumento(p, "InfoButton", "Info", "Visualizza il database delle informazioni");
    auto* modelli = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{
             AggiungiQuotaButton, AggiungiQuotaNotaButton, TogliQuotaButton, NomeQuotaButton,
             TitNomeQuota, NomeQuota, QuotaSconosciutaButton, SBEliminaPntRip, CheckButton,
             VistaCompattaButton, ColoraButton, RicercaButton, InfoButton})
        modelli->addWidget(w);
    modelli->addStretch();
    colonne->addLayout(modelli);

    ModificaQuote = RiquadroNominato(p, "ModificaQuote", "Modifica quote");
    GruppoModificaQuote = new QButtonGroup(ModificaQuote);
    auto* voci = new QHBoxLayout(ModificaQuote);
    const char* const tipi[] = {"Tutti gli strati", "Uno strato"};
    for (int i = 0; i < 2; ++i) {
        auto* voce = new QRadioButton(Traduci(QString::fromLatin1(tipi[i])), ModificaQuote);
        voce->setObjectName(QStringLiteral("ModificaQuote%1").arg(i));
        // This id is the number stored as the Tipo of the settings, and the one the elevation
        // tools test.
        GruppoModificaQuote->addButton(voce, i);
        voci->addWidget(voce);
    }
    ElencoStrati = ElencoNominato(p, "ElencoStrati");
    Valore = CampoNominato(p, "Valore");
    Somma = Pulsante(p, "Somma", "&Somma");
    Moltiplica = Pulsante(p, "Moltiplica", "&Moltiplica");
    Dislivello = Pulsante(p, "Dislivello", "Min/Max",
                          "Visualizza una stampa delle quote minime e massime degli strati "
                          "modello esistenti");
    SenzaQuoteButton =
        Pulsante(p, "SenzaQuoteButton", "Punti senza quote", "Elimina i punti senza quote");
    SenzaQuotaCorrButton = Pulsante(p, "SenzaQuotaCorrButton", "Punti senza quota corrente",
                                    "Elimina i punti senza quota selezionata");
    DuplicaQuotaButton =
        Pulsante(p, "DuplicaQuotaButton", "Colonna quota", "Duplica lo strato/modello selezionato");
    CbElabVeloce = CasellaNominata(p, "CbElabVeloce", "Elaborazione veloce");
    auto* quote = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{
             ModificaQuote, ElencoStrati, Valore, Somma, Moltiplica, Dislivello, SenzaQuoteButton,
             SenzaQuotaCorrButton, DuplicaQuotaButton, CbElabVeloce})
        quote->addWidget(w);
    quote->addStretch();
    colonne->addLayout(quote);

    connect(AppendButton, &QToolButton::clicked, this, &TFinEditaInputPunti::AppendButtonClick);
    connect(AggiungiQuotaNotaButton, &QPushButton::clicked, this,
            &TFinEditaInputPunti::AggiungiQuotaNotaButtonClick);
    connect(SBEliminaPntRip, &QToolButton::clicked, this,
            &TFinEditaInputPunti::SBEliminaPntRipClick);
    connect(CheckButton, &QToolButton::clicked, this, &TFinEditaInputPunti::CheckButtonClick);
    connect(VistaCompattaButton, &QPushButton::clicked, this,
            &TFinEditaInputPunti::VistaCompattaButtonClick);
    connect(ColoraButton, &QPushButton::clicked, this, &TFinEditaInputPunti::ColoraButtonClick);
    connect(RicercaButton, &QToolButton::clicked, this, &TFinEditaInputPunti::RicercaButtonClick);
    connect(InfoButton, &QToolButton::clicked, this, &TFinEditaInputPunti::InfoButtonClick);
    // idClicked reports clicks by the user and not setChecked, so ImpostaPaginaManuale has to set
    // the state of ElencoStrati itself.
    connect(GruppoModificaQuote, &QButtonGroup::idClicked, this,
            &TFinEditaInputPunti::ModificaQuoteClick);
    connect(Valore, &QLineEdit::editingFinished, this, &TFinEditaInputPunti::ValoreExit);
    // Sum and product share one handler and differ only in the operation passed; the checks and
    // the refresh are common to both.
    connect(Somma, &QPushButton::clicked, this, [this] { ModificaQuoteModelliClick(SommaQuote); });
    connect(Moltiplica, &QPushButton::clicked, this,
            [this] { ModificaQuoteModelliClick(MoltiplicaQuote); });
    connect(Dislivello, &QPushButton::clicked, this, &TFinEditaInputPunti::DislivelloClick);
    connect(SenzaQuoteButton, &QPushButton::clicked, this,
            &TFinEditaInputPunti::SenzaQuoteButtonClick);
    connect(SenzaQuotaCorrButton, &QPushButton::clicked, this,
            &TFinEditaInputPunti::SenzaQuotaCorrButtonClick);
    connect(DuplicaQuotaButton, &QPushButton::clicked, this,
            &TFinEditaInputPunti::DuplicaQuotaButtonClick);
}

// ---- Show, Ok, Annulla ------------------------------------------------------------------

bool TFinEditaInputPunti::FormShow() {
    // The ranges do not overlap, so at most one page is set up: tag 37 falls in 30 to 51 and gets
    // the ASCII page. A tag in no range, such as 12, gets no page and keeps the general caption
    // given by the constructor.
    static const ModoInput Modi[] = {
        {0, 0, "Edita - Input manuale", &TFinEditaInputPunti::ImpostaPaginaManuale},
        {30, 51, nullptr, &TFinEditaInputPunti::ImpostaPaginaAscii},
        {60, 75, nullptr, &TFinEditaInputPunti::ImpostaPaginaDxf},
        {80, 92, nullptr, &TFinEditaInputPunti::ImpostaPaginaGrafica},
        {10, 10, "Input da norBA CATASTO DOS", &TFinEditaInputPunti::ImpostaPaginaNorba},
        {11, 11, "Input da norBA CATASTO", &TFinEditaInputPunti::ImpostaPaginaNorba},
        {15, 15, "Input da norBA Kimora 1.x Win", &TFinEditaInputPunti::ImpostaPaginaNorba},
        {20, 20, "Input da velMAR 8.x", &TFinEditaInputPunti::ImpostaPaginaVelmar},
        {100, 100, "Input da file di Excel", &TFinEditaInputPunti::ImpostaPaginaXls},
        {150, 150, "Input da file di NBgps", &TFinEditaInputPunti::ImpostaPaginaNbGps},
        {160, 160, nullptr, &TFinEditaInputPunti::ImpostaPaginaGrafNav},
    };
    Opzioni = LeggiOpzioniEditaInputPunti();
    Clessidra clessidra;
    // On failure nothing further is built and the caller gets false.
    if (!ApriArchivio())
        return false;
    Aperta = true;
    // The model has to exist before the check, which ends by reloading it and may replace it when
    // double points are removed.
    RicreaModello();
    ControllaEMostra();
    NascondiColonneServizio();
    Pagine->setCurrentIndex(0);
    AggiornaPagineModelli();
    ApplicaFontGriglia(GrigliaPunti, FontGrigliaPunti(Opzioni));
    for (const ModoInput& modo : Modi) {
        if (ModoEditor < modo.Da || ModoEditor > modo.A)
            continue;
        if (modo.Titolo)
            setWindowTitle(Traduci(QString::fromUtf8(modo.Titolo)));
        (this->*modo.ImpostaPagina)();
    }
    PagineChange(0);
    // The manual page fills the screen. The import windows are inset from the free area of their
    // screen: 1920 by 1040 at the origin gives a window of 1820 by 740 placed at 50, 150.
    if (Manuale()) {
        Griglia->ImpostaColorazione(CaricaColorazioneCelle());
        setWindowState(windowState() | Qt::WindowMaximized);
    } else if (const QScreen* schermo = screen()) {
        const QRect area = schermo->availableGeometry();
        setGeometry(area.left() + 50, area.top() + 150, area.width() - 100, area.height() - 300);
    }
    ImpostaColoreGriglia();
    AggiornaStatoLavoro();
    GrigliaPunti->setFocus();
    return true;
}

void TFinEditaInputPunti::ImpostaPaginaManuale() {
    LimiteRinomina = ContaCampiNomiModelli();
    PannelloInputManuale->show();
    // Double click is left out of the triggers because it opens the compact view.
    GrigliaPunti->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                                  QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::SelectedClicked);
    // No elevation column is current yet; GrigliaPuntiColEnter decides about these commands as the
    // user moves between columns.
    DisattivaComandiModello();
    const SceltaModificaQuote scelta = ImpostazioniModificaQuote.Leggi();
    const int tipo = scelta.Tipo;
    // A stored type without a button leaves the group unchecked. ModificaQuoteModelliClick then
    // refuses to work until a choice is made.
    if (QAbstractButton* voce = GruppoModificaQuote->button(tipo))
        voce->setChecked(true);
    Valore->setText(scelta.Valore);
    ElencoStrati->clear();
    ElencoStrati->addItems(LeggiNomiModelliPunti(&ApolloPunti, GlobaliLavoro.NomeLavoro));
    ElencoStrati->setCurrentIndex(ElencoStrati->count() > 0 ? 0 : -1);
    ElencoStrati->setEnabled(tipo == 1);
    CbElabVeloce->setChecked(CadIni::Rigenera.ValoreOppure(0) == 1);
}

// Ends the cell edit in progress, writing the typed text with true and dropping it with false.
// Tools call it before they read, check or rebuild the table, so that a half-typed cell is neither
// missed nor written later into a changed table.
void TFinEditaInputPunti::ChiudiModifica(bool salva) {
    ChiudiModificaGriglia(GrigliaPunti, salva);
}

void TFinEditaInputPunti::OkButtonClick() {
    // A row still being typed is written: a typed point never vanishes.
    ChiudiModifica(true);
    Clessidra clessidra;
    Aperta = false;
    // When the confirmation fails the dialog is not accepted and the settings below are not
    // written.
    if (!ConfermaArchivio())
        return;
    if (Manuale()) {
        // With no button checked checkedId is -1; it is stored as 0, every model, so that the next
        // opening finds a valid button.
        ImpostazioniModificaQuote.Scrivi(
            {std::max(GruppoModificaQuote->checkedId(), 0), Valore->text()});
        CadIni::Rigenera.Scrivi(CbElabVeloce->isChecked() ? 1 : 0);
    }
    accept();
}

void TFinEditaInputPunti::AnnullaButtonClick() {
    reject();
}

// Tells reject whether to go on and restore the table. True means there was nothing imported to
// ask about, or the user agreed to lose it. False means the restoring must not happen: the window
// stays open, or the points have been handed to Ok. The third button, Cancel, is the default, so
// pressing Enter by habit neither deletes nor keeps the points.
bool TFinEditaInputPunti::AnnullaImportazioni() {
    if (PuntiImportati == 0 || !Aperta)
        return true;
    const QString importati = QString::number(PuntiImportati);
    switch (MostraMessaggio(TraduciFormato("Attenzione: le importazioni hanno portato nel lavoro "
                                           "%s punti. Annullarle e rimettere il lavoro com'era "
                                           "all'apertura della finestra?\n(Sì: i %s punti "
                                           "importati sono eliminati; No: sono mantenuti e la "
                                           "finestra si chiude)",
                                           {importati, importati}),
                            MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3)) {
    case IDYES:
        UI().AggiungiRigaMessaggio(TraduciFormato(
            "Importazione annullata: eliminati i %s punti importati, il lavoro è com'era",
            {importati}));
        return true;
    case IDNO:
        UI().AggiungiRigaMessaggio(
            TraduciFormato("Importazione mantenuta: %s punti importati nel lavoro", {importati}));
        // Keeping the points is the same as pressing Ok. The false that follows stops reject from
        // restoring the table just confirmed.
        OkButtonClick();
        return false;
    default:
        return false;
    }
}

// Annulla, Esc and the close button of the window all arrive here, so the question about imported
// points cannot be bypassed by closing the window another way.
void TFinEditaInputPunti::reject() {
    if (!AnnullaImportazioni())
        return;
    // The typed text is dropped before the table is restored; written afterwards it would alter
    // the restored points.
    ChiudiModifica(false);
    Aperta = false;
    RipristinaArchivio();
    QDialog::reject();
}

// ---- Frame routines ---------------------------------------------------------------------

void TFinEditaInputPunti::RicreaModello() {
    // The view lets go of the old model before the assignment below destroys it.
    GrigliaPunti->setModel(nullptr);
    Griglia = std::make_unique<ModelloPunti>(ApolloPunti, GlobaliLavoro.NomeLavoro);
    // Cells can be edited by hand on the manual page alone; the import pages show the same grid
    // read-only.
    Griglia->ImpostaModificabile(Manuale());
    GrigliaPunti->setModel(Griglia.get());
    // setModel gives the view a new selection model, so this connection has to be made again for
    // each new model. A change of column updates the elevation commands, a change of row the
    // status of the job.
    connect(GrigliaPunti->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& nuovo, const QModelIndex& vecchio) {
                if (nuovo.column() != vecchio.column())
                    GrigliaPuntiColEnter();
                if (nuovo.row() != vecchio.row())
                    AggiornaStatoLavoro();
            });
}

void TFinEditaInputPunti::RiapriGriglia() {
    // The second half of a bulk change: callers take the model off the grid, alter ApolloPunti and
    // then call this. Column visibility is applied again because the header forgets it when the
    // model is removed.
    RicreaModello();
    NascondiColonneServizio();
    AggiornaPagineModelli();
    PagineChange(0);
    AllargaColonneAlModello(GrigliaPunti);
}

// The result reads backwards: true when there is no model and the tabs were left alone, false once
// they have been filled.
bool TFinEditaInputPunti::AggiornaPagineModelli() {
    if (!Griglia)
        return true;
    RiempiPagineModelli(
        Pagine, *Griglia,
        {Traduci("Punto"), Traduci("Descrizione"), Traduci("Est"), Traduci("Nord")});
    return false;
}

// Adds the user's options to the columns the base class hides. The prefix test takes in every
// column whose name begins with NOTA, whichever model it belongs to.
bool TFinEditaInputPunti::ColonnaNascosta(const QString& campo) const {
    return FinestraPunti::ColonnaNascosta(campo) || (Opzioni.NascDesc && campo == "DESCRIZION") ||
           (Opzioni.NascNote && campo.startsWith("NOTA"));
}

void TFinEditaInputPunti::ImpostaColoreGriglia() {
    ColoraGriglia(GrigliaPunti, Manuale());
}

void TFinEditaInputPunti::MostraErroriPunti(int esito, const QStringList& errori) {
    if (esito != 0)
        UI().MostraFinestraTesto(Traduci("Attenzione: sono stati rilevati i seguenti errori"),
                                 errori, false, "PTERRORS_" + GlobaliLavoro.NomeLavoro, false);
}

// Checks the points, saves the table and lists the errors. For results 4 to 7 it also offers to
// remove points with equal coordinates. It can replace the model, so callers must not keep a
// pointer or an index from before the call.
void TFinEditaInputPunti::ControllaEMostra() {
    QStringList errori;
    const int esito = ControllaPunti(ApolloPunti, errori);
    ApolloPunti.Salva();
    MostraErroriPunti(esito, errori);
    if (esito >= 4 && esito <= 7 &&
        UI().MessageBox(
            StatoCAD.IntestazioneProgramma,
            Traduci("Esistono dei punti con coordinate uguali! Si desidera eliminarli?"),
            MB_YESNO | MB_ICONQUESTION) == IDYES) {
        // The grid is detached while records disappear, so that it cannot ask for rows that no
        // longer exist.
        GrigliaPunti->setModel(nullptr);
        EliminaPuntiDoppi(ApolloPunti, 3);
        RicreaModello();
        NascondiColonneServizio();
        AggiornaPagineModelli();
    }
    // Makes the grid show the table as the check has left it.
    if (Griglia)
        Griglia->Ricarica();
}

// ---- Grid -------------------------------------------------------------------------------

QString TFinEditaInputPunti::CampoCorrente() const {
    // Upper case, because the tools compare the result with "QUOTA" by a case-sensitive prefix.
    // Without a model the text is empty and such a test fails, which also keeps those tools from
    // using a null Griglia.
    return Griglia ? Griglia->NomeCampo(GrigliaPunti->currentIndex().column()).toUpper()
                   : QString();
}

void TFinEditaInputPunti::DisattivaComandiModello() {
    DisattivaComandiQuota({SenzaQuotaCorrButton, DuplicaQuotaButton});
}

void TFinEditaInputPunti::GrigliaPuntiColEnter() {
    if (!Manuale())
        return;
    // Takes the field name of the current column, so the commands that work on one model follow
    // the cursor.
    AbilitaComandiQuota(CampoCorrente(), {SenzaQuotaCorrButton, DuplicaQuotaButton});
}

void TFinEditaInputPunti::InserisciRigaCorrente() {
    if (!Manuale() || !Griglia)
        return;
    Clessidra clessidra;
    InserisciRigaGriglia(GrigliaPunti, false,
                         [this](int riga) { return Griglia->InserisciRiga(riga); });
    AggiornaStatoLavoro();
}

void TFinEditaInputPunti::AppendButtonClick() {
    if (!Manuale() || !Griglia)
        return;
    // Here true asks for a row at the end, where InserisciRigaCorrente passes false.
    InserisciRigaGriglia(GrigliaPunti, true,
                         [this](int riga) { return Griglia->InserisciRiga(riga); });
    AggiornaStatoLavoro();
}

void TFinEditaInputPunti::EliminaRigaCorrente() {
    if (!Manuale() || !Griglia)
        return;
    // The hourglass sits inside the callback, so it covers the deletion alone and not what the
    // helper does before calling it.
    EliminaRigaGriglia(GrigliaPunti, Opzioni.ConfCanc, [this](int riga) {
        Clessidra clessidra;
        return Griglia->EliminaRiga(riga);
    });
    AggiornaStatoLavoro();
}

// The name edit of the model is looked at first; false lets that event go on to its widget. After
// that only key presses in the grid of the manual page are handled here, and the rest goes to
// QDialog.
bool TFinEditaInputPunti::eventFilter(QObject* oggetto, QEvent* evento) {
    if (NomeQuotaLasciato(oggetto, evento))
        return false;
    if (oggetto != GrigliaPunti || evento->type() != QEvent::KeyPress || !Manuale())
        return QDialog::eventFilter(oggetto, evento);
    return TastoGrigliaNavigatore(static_cast<QKeyEvent*>(evento), GrigliaPunti,
                                  {[this] { InserisciRigaCorrente(); },
                                   [this] { EliminaRigaCorrente(); },
                                   [this] {
                                       // The key does not pass through the button, so its enabled
                                       // state is tested here to give the key the same limits.
                                       if (QuotaSconosciutaButton->isEnabled())
                                           QuotaSconosciutaButtonClick();
                                   }});
}

// Shows the quality data of a GNSS point, reached through the delegate's Ellissi callback. The
// grid row is turned into a record number first, since the table is read by record; a negative one
// means there is no point under the cursor. Points whose description is not in the GNSS form show
// nothing.
void TFinEditaInputPunti::GrigliaPuntiEditButtonClick() {
    const int record = Griglia ? Griglia->Record(GrigliaPunti->currentIndex().row()) : -1;
    if (record < 0 || ApolloPunti.PosizioneCampo("DESCRIZION") < 0)
        return;
    const QString descrizione = ApolloPunti.LeggiTesto(record, "DESCRIZION");
    if (DescrizioneGnss(descrizione))
        MostraMessaggio(TestoQualitaGnss(ApolloPunti.LeggiTesto(record, "NUM"), descrizione),
                        MB_OK | MB_ICONQUESTION);
}

// ---- Models -----------------------------------------------------------------------------

void TFinEditaInputPunti::DopoCambioModelli() {
    // Brings everything that depends on the set of models up to date after a column was added,
    // removed or copied: grid, tabs, stored model information and the list of names. Callers have
    // already taken the old model off the grid. The new one has no current cell, hence the
    // commands for a single model are switched off.
    RicreaModello();
    AggiornaPagineModelli();
    PagineChange(0);
    AggiornaInfoModelli(nullptr, &ApolloPunti);
    ElencoStrati->clear();
    ElencoStrati->addItems(LeggiNomiModelliPunti(&ApolloPunti, GlobaliLavoro.NomeLavoro));
    DisattivaComandiModello();
    ImpostaColoreGriglia();
    GrigliaPunti->setFocus();
}

void TFinEditaInputPunti::AggiungiQuotaButtonClick() {
    if (!Manuale() || !Aperta)
        return;
    // The table is about to gain a column, and the old model describes the old columns.
    // DopoCambioModelli builds the new one.
    GrigliaPunti->setModel(nullptr);
    AggiungiModelloPunti(ApolloPunti, GlobaliLavoro.NomeLavoro, false, 0, QuotaSconosciuta);
    DopoCambioModelli();
}

void TFinEditaInputPunti::AggiungiQuotaNotaButtonClick() {
    if (!Manuale() || !Aperta)
        return;
    GrigliaPunti->setModel(nullptr);
    AggiungiModelloPunti(ApolloPunti, GlobaliLavoro.NomeLavoro, true, 0, QuotaSconosciuta);
    DopoCambioModelli();
}

void TFinEditaInputPunti::TogliQuotaButtonClick() {
    // Read before the model is taken off the grid, because the field is found from the current
    // cell.
    const QString campo = CampoCorrente();
    if (!Manuale() || !campo.startsWith("QUOTA"))
        return;
    // Clears the highlighted columns, since the one about to be removed may be among them.
    Griglia->ImpostaEvidenziate({});
    const QString domanda =
        TraduciFormato("ATTENZIONE: Tutti i dati delle colonne %s, Nota %s e dei relativi "
                       "contorni/discontinuità, triangoli, sezioni verranno persi!\r\nEliminare "
                       "le colonne %s e Nota %s?",
                       {campo, campo, campo, campo});
    if (MostraMessaggio(domanda, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        GrigliaPunti->setFocus();
        return;
    }
    GrigliaPunti->setModel(nullptr);
    if (RimuoviModello(ApolloPunti, GlobaliLavoro.NomeLavoro, campo)) {
        DopoCambioModelli();
        return;
    }
    // The removal failed, but the grid has already lost its model, so it needs a new one even
    // though the models are unchanged.
    RicreaModello();
    NascondiColonneServizio();
    DisattivaComandiModello();
    GrigliaPunti->setFocus();
}

void TFinEditaInputPunti::NomeQuotaButtonClick() {
    if (!Manuale() || !Griglia)
        return;
    ApriNomeQuota(Griglia->Titolo(GrigliaPunti->currentIndex().column()));
}

void TFinEditaInputPunti::RinominaQuota() {
    const QString campo = CampoCorrente();
    const QString nome = NomeQuota->text().trimmed();
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    // An empty name skips the duplicate test, so it goes straight on to be written.
    if (!nome.isEmpty() && NomeModelloEsistente(ApolloPunti, lavoro, nome)) {
        MostraMessaggio(Traduci("Nome quota già esistente"), MB_OK | MB_ICONWARNING);
    } else if (!ScriviNomeModello(lavoro, nome, campo)) {
        MostraMessaggio(Traduci("Errore durante il salvataggio del nome della quota"),
                        MB_OK | MB_ICONERROR);
    } else {
        // The title changes but the columns do not, so the tabs and lists are refreshed and the
        // model stays, unlike in DopoCambioModelli.
        AggiornaPagineModelli();
        AggiornaInfoModelli(nullptr, &ApolloPunti);
        ElencoStrati->clear();
        ElencoStrati->addItems(LeggiNomiModelliPunti(&ApolloPunti, lavoro));
        PagineChange(0);
    }
}

QWidget* TFinEditaInputPunti::GrigliaQuote() const {
    return GrigliaPunti;
}

void TFinEditaInputPunti::QuotaSconosciutaButtonClick() {
    if (!Manuale() || !Griglia)
        return;
    // The typed text is dropped, not written: the cell is about to become unknown, and the pending
    // text must not replace that afterwards.
    ChiudiModifica(false);
    Griglia->ImpostaSconosciuta(GrigliaPunti->currentIndex());
    GrigliaPunti->setFocus();
}

// ---- Bottom bar and tools ---------------------------------------------------------------

void TFinEditaInputPunti::SBEliminaPntRipClick() {
    if (!Aperta)
        return;
    if (MostraMessaggio(Traduci("Eliminare i punti con coordinate doppie?"),
                        MB_YESNO | MB_ICONQUESTION) == IDYES) {
        // Records are about to be removed; RiapriGriglia then gives the grid a new model of what
        // is left.
        GrigliaPunti->setModel(nullptr);
        EliminaPuntiDoppi(ApolloPunti, 2);
        RiapriGriglia();
    }
    MostraMessaggio(Traduci("Operazione terminata!"), MB_OK | MB_ICONINFORMATION);
}

void TFinEditaInputPunti::CheckButtonClick() {
    if (!Aperta)
        return;
    ChiudiModifica(true);
    {
        Clessidra clessidra;
        ControllaEMostra();
    }
    GrigliaPunti->setFocus();
}

void TFinEditaInputPunti::ImpostaButtonClick() {
    if (MostraImpostazioni(true))
        PagineChange(Pagine->currentIndex());
    GrigliaPunti->setFocus();
}

void TFinEditaInputPunti::VistaCompattaButtonClick() {
    if (!Manuale() || !Griglia)
        return;
    // The compact view works on the points of this window, so a cell still being typed has to be
    // in the table before it opens. The reload afterwards shows what was changed there.
    ChiudiModifica(true);
    TFinVistaCompEditaInputManuale vista(*this, this);
    vista.FormShow();
    vista.exec();
    Griglia->Ricarica();
    GrigliaPunti->setFocus();
}

void TFinEditaInputPunti::ColoraButtonClick() {
    TFinColora dialogo(this);
    dialogo.FormShow();
    dialogo.exec();
    // The grid reloads the settings whichever button closed the dialog.
    if (Griglia)
        Griglia->ImpostaColorazione(CaricaColorazioneCelle());
}

void TFinEditaInputPunti::RicercaButtonClick() {
    if (!Griglia)
        return;
    // Writes the pending cell first, so that the search also covers what was just typed.
    ChiudiModifica(true);
    TFinRicercaPunto dialogo(*this, this);
    dialogo.FormShow();
    dialogo.exec();
    Griglia->Ricarica();
}

void TFinEditaInputPunti::InfoButtonClick() {
    if (!Aperta)
        return;
    ChiudiModifica(true);
    // The order matters: the model refers to ApolloPunti, so it leaves the grid and is destroyed
    // before the table is closed. While the table is closed Griglia is null, and the tools that
    // test it do nothing.
    GrigliaPunti->setModel(nullptr);
    Griglia.reset();
    ApolloPunti.Chiudi();
    // The check brings the triangles' stored areas up to date; its list is not shown.
    Tabella triangoli;
    // ApriTabella gives 0 on success. If the triangles cannot be opened the check is skipped and
    // the information is shown all the same.
    if (ApriTabella(triangoli, GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vet") ==
        0) {
        QStringList errori;
        ControllaTriangoli(GlobaliLavoro.NomeLavoro, triangoli, false, errori);
        ChiudiTabella(triangoli);
    }
    // Aperta follows the result of the reopening. On failure the grid stays without a model, and
    // the information window gets a null table instead of a closed one.
    Aperta = ApriTabella(ApolloPunti,
                         GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vew") == 0;
    if (Aperta)
        RiapriGriglia();
    MostraInfoLavoro(Aperta ? &ApolloPunti : nullptr, nullptr);
}

// ---- Elevation tools --------------------------------------------------------------------

void TFinEditaInputPunti::ModificaQuoteClick() {
    ElencoStrati->setEnabled(GruppoModificaQuote->checkedId() == 1);
}

// An empty field may be left without a message, as the value is needed only when Somma or
// Moltiplica is pressed; ModificaQuoteModelliClick refuses it then.
void TFinEditaInputPunti::ValoreExit() {
    bool numero = false;
    Valore->text().trimmed().toDouble(&numero);
    if (numero || Valore->text().trimmed().isEmpty())
        return;
    MostraMessaggio(Traduci("Attenzione: il valore inserito non è corretto"),
                    MB_OK | MB_ICONWARNING);
    Valore->setFocus();
}

// Applies one operation with one value to the chosen elevation columns. The choice and the value
// are checked before the pending edit is closed, so a refusal leaves the table and the
// highlighting as they were.
void TFinEditaInputPunti::ModificaQuoteModelliClick(int operazione) {
    if (!Manuale() || !Griglia)
        return;
    const int tipo = GruppoModificaQuote->checkedId();
    if (tipo < 0 || (tipo == 1 && ElencoStrati->currentIndex() < 0)) {
        MostraMessaggio(Traduci("ATTENZIONE: E' necessario specificare quale strato/modello "
                                "modificare"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    const QString testo = Valore->text().trimmed();
    if (testo.isEmpty()) {
        MostraMessaggio(Traduci(operazione == SommaQuote
                                    ? "ATTENZIONE: E' necessario specificare il valore da sommare"
                                    : "ATTENZIONE: E' necessario specificare il valore da "
                                      "moltiplicare"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    bool numero = false;
    // Tested again here because ValoreExit warns but does not take the wrong text away.
    const double valore = testo.toDouble(&numero);
    if (!numero) {
        MostraMessaggio(Traduci("Attenzione: il valore inserito non è corretto"),
                        MB_OK | MB_ICONWARNING);
        Valore->setFocus();
        return;
    }
    ChiudiModifica(true);
    Griglia->ImpostaEvidenziate({});
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    QStringList colonne;
    // The work is done on field names, whereas ElencoStrati shows the names given to the models;
    // the chosen one is therefore looked up. If it is not found the list stays empty.
    if (tipo == 0)
        colonne = LeggiModelliPunti(&ApolloPunti, lavoro);
    else if (const QString c = CercaCampoModello(&ApolloPunti, lavoro, ElencoStrati->currentText());
             !c.isEmpty())
        colonne = {c};
    {
        Clessidra clessidra;
        if (!ModificaQuoteModelli(ApolloPunti, colonne, operazione, valore))
            return;
        // Highlights the columns just changed, so the user can see where the operation went.
        Griglia->ImpostaEvidenziate(colonne);
        QStringList errori;
        // The new elevations are checked and saved at once, and errors are listed as at the
        // opening of the window.
        const int esito = ControllaPunti(ApolloPunti, errori);
        ApolloPunti.Salva();
        MostraErroriPunti(esito, errori);
    }
    Griglia->Ricarica();
    GrigliaPunti->setFocus();
}

void TFinEditaInputPunti::DislivelloClick() {
    if (!Aperta)
        return;
    // The listing is computed from the table, so the pending cell is written first to be counted.
    // The file has a fixed name, and the editor is opened only if it could be written.
    ChiudiModifica(true);
    const QString file = StatoCAD.CartellaTesti + "Quote.txt";
    if (!SalvaRighe(file, RigheDislivello(ApolloPunti, GlobaliLavoro.NomeLavoro))) {
        MostraErrore(TraduciFormato("Impossibile scrivere il file %s", {file}),
                     MB_OK | MB_ICONERROR);
        return;
    }
    ApriFileEditor(file, "Courier New", false, false);
}

// The empty field name stands for no particular model, whereas SenzaQuotaCorrButtonClick passes
// the current elevation column.
void TFinEditaInputPunti::SenzaQuoteButtonClick() {
    if (Manuale() && Griglia)
        EliminaSenzaQuote(
            QString(), Traduci("ATTENZIONE: Proseguire con l'eliminazione dei punti non quotati?"));
}

void TFinEditaInputPunti::SenzaQuotaCorrButtonClick() {
    const QString campo = CampoCorrente();
    if (Manuale() && campo.startsWith("QUOTA"))
        EliminaSenzaQuote(campo, Traduci("ATTENZIONE: Proseguire con l'eliminazione dei punti "
                                         "non quotati in ") +
                                     campo + "?");
}

// Common part of the two deletions of points without elevation. After the user agrees, the pending
// edit is written, so an elevation just typed saves its point; then the grid is detached, the
// points are deleted and the grid is rebuilt. The focus returns to the grid whatever the answer.
void TFinEditaInputPunti::EliminaSenzaQuote(const QString& campo, const QString& domanda) {
    if (UI().MessageBox(StatoCAD.IntestazioneProgramma, domanda, MB_YESNO | MB_ICONQUESTION) ==
        IDYES) {
        ChiudiModifica(true);
        Griglia->ImpostaEvidenziate({});
        GrigliaPunti->setModel(nullptr);
        EliminaPuntiSenzaQuote(ApolloPunti, campo);
        RiapriGriglia();
        ImpostaColoreGriglia();
    }
    GrigliaPunti->setFocus();
}

void TFinEditaInputPunti::DuplicaQuotaButtonClick() {
    // Taken now, while the current cell still exists; it is needed again at the end for the
    // highlighting.
    const QString sorgente = CampoCorrente();
    if (!Manuale() || !sorgente.startsWith("QUOTA"))
        return;
    ChiudiModifica(true);
    const bool conNota = MostraMessaggio(Traduci("Duplicare anche la colonna NOTA?"),
                                         MB_YESNO | MB_ICONQUESTION) == IDYES;
    GrigliaPunti->setModel(nullptr);
    const QString nuovo = DuplicaModello(ApolloPunti, GlobaliLavoro.NomeLavoro, sorgente, conNota);
    DopoCambioModelli();
    // An empty name means no copy was made. The grid has been rebuilt in either case, because its
    // model was already gone; only the highlighting of source and copy is left out.
    if (!nuovo.isEmpty())
        Griglia->ImpostaEvidenziate({nuovo, sorgente});
}

// ---- Openers ----------------------------------------------------------------------------

void ApriEditaInputPunti(int variante) {
    MostraFinestraPunti<TFinEditaInputPunti>(0 + variante);
}

void ApriInputPuntiAscii(int codice) {
    // The openers add a base to their argument to get the tag that FormShow looks up. Codes 0 to
    // 21 give tags 30 to 51, the range of the ASCII page.
    MostraFinestraPunti<TFinEditaInputPunti>(30 + codice);
}

void ApriInputPuntiDxf(int variante) {
    // Variants 0 to 15 reach the DXF page, tags 60 to 75.
    MostraFinestraPunti<TFinEditaInputPunti>(60 + variante);
}

void ApriInputPuntiGrafica(int variante) {
    // Variants 0 to 12 give tags 80 to 92, the range of the graphics page.
    MostraFinestraPunti<TFinEditaInputPunti>(80 + variante);
}

void ApriInputPuntiCatasto(int variante) {
    // Variants 0, 1 and 5 have a page, as tags 10, 11 and 15.
    MostraFinestraPunti<TFinEditaInputPunti>(10 + variante);
}

void ApriInputPuntiVersionePrec(int variante) {
    MostraFinestraPunti<TFinEditaInputPunti>(20 + variante);
}

void ApriInputPuntiExcel(int variante) {
    MostraFinestraPunti<TFinEditaInputPunti>(100 + variante);
}

void ApriInputPuntiGpsLog(int variante) {
    // Variant 0 gives tag 150, the NBgps page, and variant 10 gives 160, the GrafNav page.
    MostraFinestraPunti<TFinEditaInputPunti>(150 + variante);
}
