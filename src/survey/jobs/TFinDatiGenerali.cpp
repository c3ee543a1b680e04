/*
 * Shows the fields of a job's record on three pages, checks the dates and writes the record back.
 * One index ties it together: position i is the same field in CampiDatiGenerali, Etichette,
 * Controlli and the lists of values, so a new field needs the same position in each. FormShow
 * fills the controls and ChiudiButtonClick gathers them again. The technician's fields have a
 * second path, filled by CompletaTecnico and stored by SalvaButtonClick. The event filter watches
 * the dates and the technician's name, and ControlloData keeps one date check from starting
 * another.
 */
#include "survey/jobs/TFinDatiGenerali.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELDatiGenerali.h"
#include "survey/jobs/VELFunzioni.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The label of each control, in the order of CampiDatiGenerali.
const char* const Etichette[] = {
    "Descrizione:", "Codice lavoro:", "Data commessa (gg-mm-aa):", "Data inizio lavori (gg-mm-aa):",
    "Data fine lavori (gg-mm-aa):",
    // site
    "Indirizzo:", "C.A.P.:", "Comune:", "Provincia:", "Stato:", "Tel.:", "Fax:", "E-Mail:",
    // client
    "Nominativo:", "Indirizzo: ", "C.A.P.:", "Comune:", "Provincia:", "Stato:", "Telefono:", "Fax:",
    "E-Mail:",
    // technician
    "Nominativo:", "Indirizzo: ", "C.A.P.:", "Comune:", "Provincia:", "Stato:", "Telefono:", "Fax:",
    "E-Mail:", "Qualifica:", "Provincia iscrizione albo:"};

// Each constant is the index where a group begins, and the group ends where the next one starts.
// In Etichette the job takes 0 to 4, the site 5 to 12, the client 13 to 21 and the technician 22
// to 32, so the offsets 9 and 10 below fall on 31 and 32, the last two labels.
constexpr int PrimoCampoCantiere = 5;
constexpr int PrimoCampoCliente = 13;
constexpr int Qualifica = PrimoCampoTecnico + 9;
constexpr int ProvinciaAlbo = PrimoCampoTecnico + 10;

const char* const Qualifiche[] = {
    "Ingegnere",      "Architetto",   "Geometra", "Dottore in agraria",
    "Perito agrario", "Perito edile", "Geologo"};

// Editable, because EditDi reaches the text through the combo's line edit, which a combo that is
// not editable lacks. NoInsert keeps a typed text from joining the list when Enter is pressed.
QComboBox* Combo(QWidget* genitore) {
    auto* combo = new QComboBox(genitore);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

// Lets the rest of the dialog treat combo boxes and line edits alike. The result is null for any
// other widget, so the callers test it.
QLineEdit* EditDi(QWidget* controllo) {
    if (auto* combo = qobject_cast<QComboBox*>(controllo))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(controllo);
}

} // namespace

TFinDatiGenerali::TFinDatiGenerali(QWidget* genitore)
    : FinestraModulo(genitore), Pagine(new QTabWidget(this)) {
    setObjectName("FinDatiGenerali");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont grassetto = font();
    grassetto.setBold(true);
    setFont(grassetto);
    Pagine->setObjectName("Pagine");
    for (int i = 0; i < CampiDatiGenerali.size(); ++i) {
        const bool combo = i == PrimoCampoTecnico || i == Qualifica || i == ProvinciaAlbo;
        QWidget* controllo = combo ? static_cast<QWidget*>(Combo(this)) : new QLineEdit(this);
        controllo->setObjectName(QLatin1String(CampiDatiGenerali[i].Controllo));
        Controlli.append(controllo);
    }
    // These casts rely on the positions chosen in the loop above: if index 31 no longer made a
    // combo box, QualificaTecnico would be null and the addItem below would crash.
    DataCommiss = qobject_cast<QLineEdit*>(Controlli[2]);
    DataInizio = qobject_cast<QLineEdit*>(Controlli[3]);
    DataFine = qobject_cast<QLineEdit*>(Controlli[4]);
    NominativoTecnico = qobject_cast<QComboBox*>(Controlli[PrimoCampoTecnico]);
    QualificaTecnico = qobject_cast<QComboBox*>(Controlli[Qualifica]);
    ProvAlboTecnico = qobject_cast<QComboBox*>(Controlli[ProvinciaAlbo]);
    for (const char* qualifica : Qualifiche)
        QualificaTecnico->addItem(Traduci(QString::fromLatin1(qualifica)));
    // Adding the first item to an empty combo selects it, so without this "Ingegnere" would stand
    // there as if it had been chosen.
    QualificaTecnico->setCurrentIndex(-1);

    // Builds the form for the controls from da up to, but not including, a. The four calls below
    // meet end to end, so each control lands in exactly one form.
    const auto modulo = [this](int da, int a) {
        auto* righe = new QFormLayout;
        righe->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        for (int i = da; i < a; ++i)
            righe->addRow(Traduci(QString::fromLatin1(Etichette[i])), Controlli[i]);
        return righe;
    };
    auto* lavoro = new QWidget;
    lavoro->setObjectName("DatiLavoro");
    auto* colonnaLavoro = new QVBoxLayout(lavoro);
    colonnaLavoro->addLayout(modulo(0, PrimoCampoCantiere));
    auto* nota =
        EtichettaNominata(lavoro, "NotaDate", "(Fare doppio click per aggiornare la data.)");
    colonnaLavoro->addWidget(nota);
    auto* cantiere = new QGroupBox(Traduci("Cantiere:"), lavoro);
    cantiere->setLayout(modulo(PrimoCampoCantiere, PrimoCampoCliente));
    colonnaLavoro->addWidget(cantiere);
    auto* cliente = new QWidget;
    cliente->setObjectName("DatiCommittente");
    auto* colonnaCliente = new QVBoxLayout(cliente);
    colonnaCliente->addLayout(modulo(PrimoCampoCliente, PrimoCampoTecnico));
    colonnaCliente->addStretch();
    auto* tecnico = new QWidget;
    tecnico->setObjectName("DatiTecnico");
    auto* colonnaTecnico = new QVBoxLayout(tecnico);
    colonnaTecnico->addLayout(modulo(PrimoCampoTecnico, int(CampiDatiGenerali.size())));
    SalvaButton = Pulsante(tecnico, "SalvaButton", "Salva dati");
    colonnaTecnico->addWidget(SalvaButton, 0, Qt::AlignRight);
    colonnaTecnico->addStretch();
    Pagine->addTab(lavoro, Traduci("Dati lavoro"));
    Pagine->addTab(cliente, Traduci("Dati committente"));
    Pagine->addTab(tecnico, Traduci("Dati tecnico"));

    ChiudiButton = Pulsante(this, "ChiudiButton", "Ok");
    AnnullaButton = Pulsante(this, "AnnullaButton", "Annulla");
    PagSuccButton = Pulsante(this, "PagSuccButton", "Pag. succ.");
    auto* forma = new QVBoxLayout(this);
    forma->addWidget(Pagine);
    forma->addLayout(RigaPulsantiPiede({}, {ChiudiButton, AnnullaButton, PagSuccButton}));
    // Wide enough for a whole description of the archive's 60 characters.
    Controlli[0]->setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    setSizeGripEnabled(false);
    // The layout holds the dialog at its size hint, so it follows the minimum width set above and
    // the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    for (QLineEdit* data : {DataCommiss, DataInizio, DataFine})
        data->installEventFilter(this);
    NominativoTecnico->lineEdit()->installEventFilter(this);
    // textActivated comes only from a choice made by the user, so refilling the list or setting
    // the text in code does not overwrite the technician's fields.
    connect(NominativoTecnico, &QComboBox::textActivated, this,
            &TFinDatiGenerali::NominativoTecnicoChange);
    connect(ChiudiButton, &QPushButton::clicked, this, &TFinDatiGenerali::ChiudiButtonClick);
    connect(AnnullaButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(PagSuccButton, &QPushButton::clicked, this, &TFinDatiGenerali::PagSuccButtonClick);
    connect(SalvaButton, &QPushButton::clicked, this, &TFinDatiGenerali::SalvaButtonClick);
}

// Spaces at both ends are dropped here, so neither the archive nor the stored technician receives
// them. The index must be within Controlli.
QString TFinDatiGenerali::Testo(int controllo) const {
    const QLineEdit* edit = EditDi(Controlli[controllo]);
    return edit ? edit->text().trimmed() : QString();
}

void TFinDatiGenerali::ImpostaTesto(int controllo, const QString& testo) {
    if (QLineEdit* edit = EditDi(Controlli[controllo]))
        edit->setText(testo);
}

// The order matters: the length limits come first so that they apply to the texts set afterwards,
// and the list of technicians is refilled before the values, because clear and addItems change the
// text of the name, which the loop then replaces with the job's own.
void TFinDatiGenerali::FormShow() {
    const QList<int> lunghezze = LunghezzeDatiGenerali();
    for (int i = 0; i < Controlli.size(); ++i)
        if (QLineEdit* edit = EditDi(Controlli[i]))
            edit->setMaxLength(lunghezze.value(i, 32767));
    NominativoTecnico->clear();
    NominativoTecnico->addItems(ElencoTecnici());
    // When the record cannot be read the list is empty, and value(i) then gives an empty text for
    // each control, so nothing remains from an earlier showing.
    const QStringList valori = LeggiDatiGenerali(GlobaliLavoro.NomeLavoro).value_or(QStringList());
    for (int i = 0; i < Controlli.size(); ++i)
        ImpostaTesto(i, valori.value(i));
    setWindowTitle(TraduciFormato("Lavoro corrente: %s", {GlobaliLavoro.NomeLavoro}));
    Pagine->setCurrentIndex(0);
}

bool TFinDatiGenerali::eventFilter(QObject* oggetto, QEvent* evento) {
    auto* data = qobject_cast<QLineEdit*>(oggetto);
    const bool campoData = data == DataCommiss || data == DataInizio || data == DataFine;
    if (campoData && evento->type() == QEvent::MouseButtonDblClick) {
        AggiornaData(data);
        // The event stops here, so the line edit does not also select the word under the mouse.
        return true;
    }
    if (evento->type() != QEvent::FocusOut)
        return QDialog::eventFilter(oggetto, evento);
    // The focus taken by a message box or a menu is no leaving of the field.
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason)
        return QDialog::eventFilter(oggetto, evento);
    if (oggetto == NominativoTecnico->lineEdit()) {
        NominativoTecnicoExit();
    } else if (campoData && !ControlloData) {
        // Checked once the focus has arrived: Annulla leaves without any check, Ok checks
        // every date itself.
        QTimer::singleShot(0, this, [this, data] {
            // By now the event loop has run again, so the dialog may have been closed or another
            // check may have begun; both are tested before a message is shown.
            const QWidget* destinazione = QApplication::focusWidget();
            if (!isVisible() || ControlloData || destinazione == AnnullaButton ||
                destinazione == ChiudiButton)
                return;
            if (data == DataCommiss)
                DataCommissExit();
            else if (data == DataInizio)
                DataInizioExit();
            else
                DataFineExit();
        });
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Asks only when the field already holds a valid date; an empty or wrong text is replaced without
// a question if DataValida refuses it.
void TFinDatiGenerali::AggiornaData(QLineEdit* data) {
    if (DataValida(data->text()) &&
        UI().MessageBox(StatoCAD.IntestazioneProgramma,
                        Traduci("E' già stata inserita una data! Si desidera aggiornarla?"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    data->setText(DataOdierna());
}

bool TFinDatiGenerali::ControllaData(QLineEdit* data) {
    if (DataValida(data->text()))
        return true;
    // The flag stays set through the message and the setFocus below. Moving from DataCommiss to
    // DataInizio with a wrong first date, the focus is pulled back out of DataInizio, and that
    // FocusOut would otherwise queue a check of a date the user had no time to type.
    ControlloData = true;
    const char* messaggio = data == DataCommiss  ? "La data di commissione non è corretta"
                            : data == DataInizio ? "La data di inizio lavori non è corretta"
                                                 : "La data di fine lavori non è corretta";
    // The dates stand on the first page: it comes to the front with the field.
    Pagine->setCurrentIndex(0);
    MostraMessaggio(Traduci(QString::fromUtf8(messaggio)), MB_OK);
    data->setFocus();
    ControlloData = false;
    return false;
}

void TFinDatiGenerali::DataCommissExit() {
    ControllaData(DataCommiss);
}

void TFinDatiGenerali::DataInizioExit() {
    ControllaData(DataInizio);
}

void TFinDatiGenerali::DataFineExit() {
    ControllaData(DataFine);
}

// A technician chosen from the list brings all its data; a name typed by hand, even one
// with a comma, leaves every field as the user wrote it.
void TFinDatiGenerali::CompletaTecnico() {
    const std::optional<QStringList> campi = CercaTecnico(NominativoTecnico->currentText());
    if (!campi)
        return;
    // The fields must come in the order of the controls from PrimoCampoTecnico on, the same in
    // which SalvaButtonClick gathers them, and must not outnumber them, since ImpostaTesto does
    // not check the index.
    for (int i = 0; i < campi->size(); ++i)
        ImpostaTesto(PrimoCampoTecnico + i, campi->at(i));
}

void TFinDatiGenerali::NominativoTecnicoChange() {
    CompletaTecnico();
}

void TFinDatiGenerali::NominativoTecnicoExit() {
    CompletaTecnico();
}

void TFinDatiGenerali::SalvaButtonClick() {
    QStringList campi;
    for (int i = PrimoCampoTecnico; i < Controlli.size(); ++i)
        campi.append(Testo(i));
    if (SalvaTecnico(campi)) {
        // The list is read again so that it shows what was just stored. Clearing it also empties
        // the edit, so the name is kept aside and put back.
        const QString nome = NominativoTecnico->currentText();
        NominativoTecnico->clear();
        NominativoTecnico->addItems(ElencoTecnici());
        NominativoTecnico->setEditText(nome);
    }
}

void TFinDatiGenerali::PagSuccButtonClick() {
    // The remainder wraps the last page to the first: with three pages, index 2 gives 3 % 3 = 0.
    Pagine->setCurrentIndex((Pagine->currentIndex() + 1) % Pagine->count());
}

// Stops at the first wrong date, which ControllaData has already reported and focused. When the
// record cannot be written the dialog stays open with the texts as typed.
void TFinDatiGenerali::ChiudiButtonClick() {
    for (QLineEdit* data : {DataCommiss, DataInizio, DataFine})
        if (!ControllaData(data))
            return;
    QStringList valori;
    for (int i = 0; i < Controlli.size(); ++i)
        valori.append(Testo(i));
    if (ScriviDatiGenerali(GlobaliLavoro.NomeLavoro, valori))
        accept();
}

void MostraDatiGenerali(QWidget* genitore) {
    TFinDatiGenerali finestra(genitore);
    finestra.exec();
}
