/*
 * Lets the user edit a job's grid of staff readings, view it as heights below a benchmark,
 * exchange it with a job's points and print it. The view reads the table through ModelloGriglia,
 * which shares the window's Griglia and Definizione, so code that changes either one must refresh
 * or reattach the model. Edits are saved as they are made, not at the end; FormShow therefore
 * first copies the points and the grid aside. OkClick drops these copies, while AnnullaClick puts
 * them back. The tag, 0 or 10, decides whether the window offers export and import or converts the
 * grid on Ok.
 */
#include "survey/dtm/TFinInputGriglia.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "print/StampaTesto.h"
#include "survey/base/TFinImpostaEditaInputPunti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/NavigatoreTabellaQt.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/points/VELEditaInputPunti.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

// The grid table as the window shows it: readings on page 0 (editable), C - r on page 1;
// cells without reading grey on both.
class ModelloGriglia : public QAbstractTableModel {
  public:
    // Both arguments are kept as references. A new Caposaldo in the window's Definizione is thus
    // used at the next repaint without being passed on, but table and definition have to outlive
    // the model.
    ModelloGriglia(Tabella& griglia, const double& caposaldo)
        : Griglia(griglia), Caposaldo(caposaldo) {}
    // Changing this does not repaint by itself: Ricarica has to follow, as the tab handler does.
    int Pagina = 0;

    // A closed table counts as 0 rows and 0 columns. DefinisciClick and MostraParametri rely on
    // that before a grid exists.
    int rowCount(const QModelIndex& = QModelIndex()) const override {
        return Griglia.Aperta() ? Griglia.ContaRecord() : 0;
    }
    int columnCount(const QModelIndex& = QModelIndex()) const override {
        return Griglia.Aperta() ? int(Griglia.Struttura().size()) : 0;
    }
    QVariant data(const QModelIndex& i, int ruolo) const override {
        const double lettura = Griglia.LeggiReale(i.row(), i.column());
        if (ruolo == Qt::BackgroundRole && !LetturaNota(lettura))
            return QColor(128, 128, 128);
        if (ruolo == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (ruolo == Qt::EditRole)
            return QString::number(lettura, 'f', 3);
        if (ruolo != Qt::DisplayRole)
            return QVariant();
        if (Pagina == 0)
            return QString::number(lettura, 'f', 3);
        // With Caposaldo 100.000 a reading of 1.250 shows as 98.750. An unknown reading stays
        // blank here, since subtracting its marker value would give a meaningless height; page 0
        // shows the marker itself.
        return LetturaNota(lettura) ? QString::number(Caposaldo - lettura, 'f', 3) : QString();
    }
    // The text must parse and the table must take the value before anything is saved. Returning
    // false tells Qt that the cell has not changed, so the old reading stays in view.
    bool setData(const QModelIndex& i, const QVariant& valore, int ruolo) override {
        if (ruolo != Qt::EditRole || Pagina != 0)
            return false;
        const std::optional<double> lettura = LeggiNumeroReale(valore.toString());
        if (!lettura || !Griglia.ScriviReale(i.row(), i.column(), *lettura)) {
            MostraMessaggio(Traduci("Attenzione: valore non corretto"), MB_OK | MB_ICONWARNING);
            return false;
        }
        // Each accepted cell is saved at once, so cancelling the window cannot just forget the
        // edits and depends on the copies made in FormShow.
        ScritturaAnnunciata(GlobaliLavoro.NomeLavoro, Traduci("Modifica della griglia"),
                            [this] { return Griglia.Salva(); });
        Q_EMIT dataChanged(i, i);
        return true;
    }
    // Page 1 holds derived values, so it is read-only; setData refuses it as well.
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        const Qt::ItemFlags base = QAbstractTableModel::flags(i);
        return Pagina == 0 ? base | Qt::ItemIsEditable : base;
    }
    QVariant headerData(int sezione, Qt::Orientation o, int ruolo) const override {
        if (ruolo != Qt::DisplayRole)
            return QVariant();
        // Columns carry the field names of the table, rows are numbered from 1 while the records
        // count from 0.
        return o == Qt::Horizontal ? Griglia.Struttura()[sezione].Nome : QVariant(sezione + 1);
    }
    // The reset is empty because the table has already changed by the time this is called.
    // Attached views read sizes and cells again, and lose their current cell and selection.
    void Ricarica() {
        beginResetModel();
        endResetModel();
    }

  private:
    Tabella& Griglia;
    const double& Caposaldo;
};

namespace {

// The grid's options beside the points editor's.
constexpr Impostazione<bool> AggiornaContDisc{FileImpostazioniRilievo, "EDITAINPUTMANUALE", "AggCD",
                                              true};
// The number is the button id in MetodoCD, 0 for "Metodo A" and 1 for "Metodo B".
constexpr Impostazione<int> MetodoContDisc{FileImpostazioniRilievo, "EDITAINPUTMANUALE", "TipoCD",
                                           0};
constexpr Impostazione<bool> PuntoSenzaNumero{FileImpostazioniRilievo, "EDITAINPUTMANUALE",
                                              "SalvaPunti", false};

QString CopiaPunti(const QString& lavoro) {
    return StatoCAD.CartellaTemporanea + lavoro + ".olw";
}
QString CopiaGriglia(const QString& lavoro) {
    return FileAppoggio(lavoro + SuffissoCopiaGriglia);
}
QString FilePunti(const QString& lavoro) {
    return RisolviPercorso(GlobaliLavoro.CartellaLavori + lavoro + ".VEW");
}

QPushButton* PulsanteGriglia(QWidget* genitore, const char* nome, const char* testo) {
    return Pulsante(genitore, nome, testo, nullptr, InvioPulsante::AncheAttivo);
}

// Three decimals are also what survives a pass through the definition dialog, which keeps its
// values as text: a step of 0.12345 is shown as 0.123 and read back as 0.123.
QString FissoGriglia(double v) {
    return QString::number(v, 'f', 3);
}

} // namespace

// ---- TFinInputGrigliaDefinisci ----------------------------------------------------------

TFinInputGrigliaDefinisci::TFinInputGrigliaDefinisci(QWidget* genitore) : QDialog(genitore) {
    setObjectName("FinInputGrigliaDefinisci");
    setWindowTitle(Traduci("Imposta griglia"));
    auto* gruppo = new QGroupBox(Traduci("Parametri griglia:"), this);
    PassoX = CampoNominato(gruppo, "PassoX");
    PassoY = CampoNominato(gruppo, "PassoY");
    CapoS = CampoNominato(gruppo, "CapoS");
    OrigX = CampoNominato(gruppo, "OrigX");
    OrigY = CampoNominato(gruppo, "OrigY");
    NumRig = new QSpinBox(gruppo);
    NumRig->setObjectName("NumRig");
    NumRig->setRange(1, MassimoRigheGriglia);
    NumCol = new QSpinBox(gruppo);
    NumCol->setObjectName("NumCol");
    NumCol->setRange(1, MassimoColonneGriglia);
    ModuloRighe(gruppo, {{"Passo asse Est:", PassoX},
                         {"Passo asse Nord:", PassoY},
                         {"Caposaldo:", CapoS},
                         {"Est primo punto:", OrigX},
                         {"Nord primo punto:", OrigY},
                         {"Righe:", NumRig},
                         {"Colonne:", NumCol}});
    Ok = PulsanteGriglia(this, "Ok", "Ok");
    Annulla = PulsanteGriglia(this, "Annulla", "Annulla");
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(gruppo);
    colonna->addLayout(RigaPulsantiPiede({}, {Ok, Annulla}));
    for (QLineEdit* c : {PassoX, PassoY, CapoS, OrigX, OrigY})
        connect(c, &QLineEdit::editingFinished, this, [this, c] {
            // Leaving a wrong field by way of Annulla must not raise a warning, or the user would
            // have to correct a value just to give it up.
            if (!Annulla->hasFocus())
                ControllaCampo(c);
        });
    connect(Ok, &QPushButton::clicked, this, &TFinInputGrigliaDefinisci::OkClick);
    connect(Annulla, &QPushButton::clicked, this, &QDialog::reject);
}

void TFinInputGrigliaDefinisci::Imposta(const DefinizioneGriglia& d, int righe, int colonne) {
    PassoX->setText(FissoGriglia(d.PassoEst));
    PassoY->setText(FissoGriglia(d.PassoNord));
    CapoS->setText(FissoGriglia(d.Caposaldo));
    OrigX->setText(FissoGriglia(d.EstG));
    OrigY->setText(FissoGriglia(d.NordG));
    NumRig->setValue(righe);
    NumCol->setValue(colonne);
}

// Text that does not parse becomes 0. Callers read this after accept(), and by then OkClick has
// checked all five fields.
DefinizioneGriglia TFinInputGrigliaDefinisci::Definizione() const {
    const auto valore = [](const QLineEdit* c) { return LeggiNumeroReale(c->text()).value_or(0); };
    return {valore(PassoX), valore(PassoY), valore(CapoS), valore(OrigX), valore(OrigY)};
}

// Looks up the rule of the given field and applies it; true means that the field is acceptable. It
// runs both when a field is left and again for all fields on Ok, since a field never visited has
// not been checked.
bool TFinInputGrigliaDefinisci::ControllaCampo(QLineEdit* campo) {
    struct Regola {
        QLineEdit* CampoGriglia;
        const char* NonNumero;
        const char* NonPositivo;
    };
    // A null last text means that any number will do: benchmark and origin may be zero or
    // negative, the two steps may not.
    const Regola regole[] = {
        {PassoX, "Attenzione: il passo asse Est non è corretto",
         "Attenzione: il passo asse Est deve essere maggiore di zero"},
        {PassoY, "Attenzione: il passo asse Nord non è corretto",
         "Attenzione: il passo asse Nord deve essere maggiore di zero"},
        {CapoS, "Attenzione: il caposaldo non è corretto", nullptr},
        {OrigX, "Attenzione: l'Est primo punto non è corretta", nullptr},
        {OrigY, "Attenzione: il Nord primo punto non è corretto", nullptr},
    };
    for (const Regola& r : regole) {
        if (r.CampoGriglia != campo)
            continue;
        const std::optional<double> v = LeggiNumeroReale(campo->text());
        // For PassoX, "abc" gives the first text and "0" the second, because 0 > 0 is false. For
        // CapoS, "-2" gives no error, since that rule has no second text.
        const char* errore = !v                           ? r.NonNumero
                             : r.NonPositivo && !(*v > 0) ? r.NonPositivo
                                                          : nullptr;
        if (!errore)
            return true;
        MostraMessaggio(Traduci(QString::fromUtf8(errore)), MB_OK | MB_ICONWARNING);
        campo->setFocus();
        return false;
    }
    return true;
}

// Stops at the first wrong field, so there is one warning at a time and the focus is on the field
// it speaks of.
void TFinInputGrigliaDefinisci::OkClick() {
    for (QLineEdit* c : {PassoX, PassoY, CapoS, OrigX, OrigY})
        if (!ControllaCampo(c))
            return;
    accept();
}

// ---- TFinInputGriglia --------------------------------------------------------------------

TFinInputGriglia::TFinInputGriglia(int tag, QWidget* genitore)
    : FinestraModulo(genitore), Tag(tag), Griglia(std::make_unique<Tabella>()) {
    setObjectName("FinInputGriglia");
    setWindowTitle(Traduci("Input a griglia"));
    Lavoro = GlobaliLavoro.NomeLavoro;
    // Bound to the object inside Griglia and to a field of Definizione. Later code may change both
    // in place, but replacing the Tabella object would leave the model with a dangling reference.
    Modello = std::make_unique<ModelloGriglia>(*Griglia, Definizione.Caposaldo);

    Pagine = new QTabBar(this);
    Pagine->setObjectName("Pagine");
    Pagine->addTab(Traduci("Letture alla stadia"));
    Pagine->addTab(Traduci("Quote riferite al caposaldo"));
    GrigliaDati = new QTableView(this);
    GrigliaDati->setObjectName("GrigliaDati");
    // Lets eventFilter see the keys before the table view does.
    GrigliaDati->installEventFilter(this);

    auto* pannello = new QWidget(this);
    pannello->setObjectName("PannelloInputGriglia");
    auto* righePannello = new QVBoxLayout(pannello);
    auto* navigatore = new QHBoxLayout;
    Azioni.Inserisci = [this] {
        InserisciRigaGriglia(GrigliaDati, false, [this](int r) { return InserisciRiga(r); });
    };
    Azioni.Elimina = [this] {
        // ConfermaCancella is read when the action runs, so a change made in the settings dialog
        // holds from the next deletion.
        EliminaRigaGriglia(GrigliaDati, ConfermaCancella, [this](int r) {
            Griglia->Cancella(r);
            const bool fatto =
                ScritturaAnnunciata(Lavoro, Traduci("Eliminazione di una riga della griglia"),
                                    [this] { return Griglia->Compatta(); });
            // The record count has changed, so the model is reset before the status line asks it
            // for the new number of rows.
            Modello->Ricarica();
            AggiornaStato();
            return fatto;
        });
    };
    Azioni.QuotaSconosciuta = [this] { QuotaSconosciutaClick(); };
    AggiungiNavigatore(pannello, navigatore, GrigliaDati, Azioni);
    AppendiRiga = PulsanteGriglia(pannello, "AppendiRiga", "A");
    AppendiRiga->setToolTip(Traduci("Appende una riga alla fine"));
    QuotaScon = PulsanteGriglia(pannello, "QuotaScon", "Quota scon. (F9)");
    navigatore->addWidget(AppendiRiga);
    navigatore->addStretch();
    navigatore->addWidget(QuotaScon);
    righePannello->addLayout(navigatore);
    connect(AppendiRiga, &QPushButton::clicked, this, [this] {
        InserisciRigaGriglia(GrigliaDati, true, [this](int r) { return InserisciRiga(r); });
    });
    connect(QuotaScon, &QPushButton::clicked, this, &TFinInputGriglia::QuotaSconosciutaClick);

    auto* parametri = new QGroupBox(Traduci("Parametri griglia:"), pannello);
    auto* etichette = new QGridLayout(parametri);
    PassoX = EtichettaNominata(parametri, "PassoX");
    PassoY = EtichettaNominata(parametri, "PassoY");
    CapoSaldo = EtichettaNominata(parametri, "CapoSaldo");
    NumRig = EtichettaNominata(parametri, "NumRig");
    NumCol = EtichettaNominata(parametri, "NumCol");
    OrigX = EtichettaNominata(parametri, "OrigX");
    OrigY = EtichettaNominata(parametri, "OrigY");
    Definisci = PulsanteGriglia(parametri, "Definisci", "Definisci...");
    int k = 0;
    // Four cells to a row: the seventh label has k = 6 and lands in row 1, column 2. This leaves
    // row 1, column 3 free for the Definisci button, so one more label here would collide with it.
    for (QLabel* e : {PassoX, PassoY, CapoSaldo, OrigX, OrigY, NumRig, NumCol})
        etichette->addWidget(e, k / 4, k % 4), ++k;
    etichette->addWidget(Definisci, 1, 3);
    righePannello->addWidget(parametri);

    auto* gruppi = new QHBoxLayout;
    // The export and the import group: a job, its model list, the action and how to write.
    const auto gruppoLavoro = [&](const char* nome, const QString& prefisso, const char* titolo,
                                  QLabel*& lavoro, QPushButton*& sfoglia, QComboBox*& elenco,
                                  QPushButton*& azione, const char* testoAzione,
                                  QRadioButton*& appendi, QRadioButton*& sovrascrivi) {
        auto* gruppo = new QGroupBox(Traduci(QString::fromUtf8(titolo)), pannello);
        gruppo->setObjectName(QLatin1String(nome));
        lavoro = new QLabel(gruppo);
        lavoro->setObjectName(prefisso + "NomeLavoro");
        sfoglia = new QPushButton(Traduci("Sfoglia..."), gruppo);
        sfoglia->setObjectName(prefisso + "Sfoglia");
        elenco = new QComboBox(gruppo);
        elenco->setObjectName(prefisso + "ElencoQuote");
        azione = PulsanteGriglia(gruppo, testoAzione, testoAzione);
        // Radio buttons with the same parent exclude each other, so the export and the import pair
        // stay independent by living in separate group boxes.
        appendi = new QRadioButton(Traduci("Appendi i dati"), gruppo);
        sovrascrivi = new QRadioButton(Traduci("Sovrascrivi i dati"), gruppo);
        auto* righe = new QFormLayout(gruppo);
        righe->addRow(Traduci("Lavoro:"), lavoro);
        righe->addRow(QString(), sfoglia);
        righe->addRow(Traduci("Strato/Modello:"), elenco);
        righe->addRow(appendi, sovrascrivi);
        gruppi->addWidget(gruppo);
        // The form layout is returned with the group so that the caller can add the last row,
        // which differs: export has a check box beside its button, import does not.
        return std::pair{gruppo, righe};
    };
    auto [esporta, righeEsporta] = gruppoLavoro(
        "GruppoEsportaSuBC", "Exp", "Esporta griglia su archivio punti:", ExpNomeLavoro, ExpSfoglia,
        ExpElencoQuote, Esporta, "Esporta", ExpAppendi, ExpSovrascrivi);
    GruppoEsportaSuBC = esporta;
    GrigliaPuntoSenzaNum =
        new QCheckBox(Traduci("Contrassegna punti senza numero"), GruppoEsportaSuBC);
    GrigliaPuntoSenzaNum->setObjectName("GrigliaPuntoSenzaNum");
    righeEsporta->addRow(GrigliaPuntoSenzaNum, Esporta);
    auto [importa, righeImporta] =
        gruppoLavoro("GruppoImporta", "Imp", "Importa griglia da archivio punti:", ImpNomeLavoro,
                     ImpSfoglia, ImpElencoQuote, Importa, "Importa", ImpAppendi, ImpSovrascrivi);
    GruppoImporta = importa;
    righeImporta->addRow(QString(), Importa);

    RadioCD = new QGroupBox(pannello);
    RadioCD->setObjectName("RadioCD");
    MetodoCD = new QButtonGroup(RadioCD);
    auto* metodi = new QVBoxLayout(RadioCD);
    // The ids 0 and 1 are what the settings store and what OkClick maps to a method.
    for (int m = 0; m < 2; ++m) {
        auto* b = new QRadioButton(Traduci(m == 0 ? "Metodo A" : "Metodo B"), RadioCD);
        MetodoCD->addButton(b, m);
        metodi->addWidget(b);
    }
    AggCD = CasellaNominata(pannello, "AggCD", "Aggiorna CONT DISC");
    connect(AggCD, &QCheckBox::toggled, RadioCD, &QWidget::setEnabled);
    gruppi->addWidget(AggCD);
    gruppi->addWidget(RadioCD);

    auto* stampe = new QVBoxLayout;
    StampaLetture = PulsanteGriglia(pannello, "StampaLetture", "Stampa letture");
    StampaGrigliaQuote = PulsanteGriglia(pannello, "StampaGrigliaQuote", "Stampa griglia quote");
    StampaQuoteMedie = PulsanteGriglia(pannello, "StampaQuoteMedie", "Stampa quote medie");
    StampaPendenzeMedie = PulsanteGriglia(pannello, "StampaPendenzeMedie", "Stampa pendenze medie");
    // Each print button is paired with the function that composes its lines. They share one
    // signature, so a single handler, Stampa, serves all four.
    const std::pair<QPushButton*,
                    QStringList (*)(const Tabella&, const QString&, const DefinizioneGriglia&)>
        stampa[] = {{StampaLetture, RigheStampaLetture},
                    {StampaGrigliaQuote, RigheStampaGrigliaQuote},
                    {StampaQuoteMedie, RigheStampaQuoteMedie},
                    {StampaPendenzeMedie, RigheStampaPendenzeMedie}};
    for (const auto& [pulsante, righe] : stampa) {
        stampe->addWidget(pulsante);
        // The function pointer is copied into the lambda, because the array and the loop variable
        // are gone when the button is clicked.
        connect(pulsante, &QPushButton::clicked, this, [this, r = righe] { Stampa(r); });
    }
    gruppi->addLayout(stampe);
    righePannello->addLayout(gruppi);

    PannelloGenerale = EtichettaNominata(this, "PannelloGenerale");
    ImpostaButton = PulsanteGriglia(this, "ImpostaButton", "Imposta");
    OkButton = PulsanteGriglia(this, "OkButton", "Ok");
    AnnullaButton = PulsanteGriglia(this, "AnnullaButton", "Annulla");
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(Pagine);
    colonna->addWidget(GrigliaDati, 1);
    colonna->addWidget(pannello);
    colonna->addLayout(
        RigaPulsantiPiede({PannelloGenerale}, {ImpostaButton, OkButton, AnnullaButton}));

    // Tag 0 works with other jobs' points through export and import; tag 10 shows the contour
    // options, which OkClick uses for its conversion.
    GruppoEsportaSuBC->setVisible(tag == 0);
    GruppoImporta->setVisible(tag == 0);
    RadioCD->setVisible(tag == 10);
    AggCD->setVisible(tag == 10);
    connect(Pagine, &QTabBar::currentChanged, this, [this](int pagina) {
        Modello->Pagina = pagina;
        Modello->Ricarica();
    });
    connect(Definisci, &QPushButton::clicked, this, &TFinInputGriglia::DefinisciClick);
    connect(ExpSfoglia, &QPushButton::clicked, this, &TFinInputGriglia::EsportaSfogliaClick);
    connect(ImpSfoglia, &QPushButton::clicked, this, &TFinInputGriglia::ImportaSfogliaClick);
    connect(Esporta, &QPushButton::clicked, this, &TFinInputGriglia::EsportaClick);
    connect(Importa, &QPushButton::clicked, this, &TFinInputGriglia::ImportaClick);
    // Picking a model to import from moves the origin of the grid to the first point found for it.
    // The new origin is stored at once, before any import; if no point is found, the definition
    // stays as it was.
    connect(ImpElencoQuote, &QComboBox::activated, this, [this] {
        double e = 0, n = 0;
        if (!PrimoPuntoImportazione(ImpNomeLavoro->text(), ImpElencoQuote->currentText(), e, n))
            return;
        Definizione.EstG = e, Definizione.NordG = n;
        ScriviDefinizioneGriglia(Lavoro, Definizione);
        MostraParametri();
    });
    connect(ImpostaButton, &QPushButton::clicked, this, &TFinInputGriglia::ImpostaClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinInputGriglia::OkClick);
    connect(AnnullaButton, &QPushButton::clicked, this, &TFinInputGriglia::AnnullaClick);
}

TFinInputGriglia::~TFinInputGriglia() {
    // Members are destroyed before the child widgets that Qt deletes, so the view is parted from
    // the model while both still exist.
    GrigliaDati->setModel(nullptr);
}

void TFinInputGriglia::FormShow() {
    const OpzioniEditaInputPunti opzioni = LeggiOpzioniEditaInputPunti();
    InfoModelli = opzioni.AggDBInfo;
    ConfermaCancella = opzioni.ConfCanc;
    GrigliaDati->setFont(FontGrigliaPunti(opzioni));
    AggCD->setChecked(AggiornaContDisc.Valore());
    // toggled is emitted only when the state really changes, so the first enabled state of the
    // group has to be set by hand.
    RadioCD->setEnabled(AggCD->isChecked());
    if (QAbstractButton* b = MetodoCD->button(MetodoContDisc.Valore()))
        b->setChecked(true);
    GrigliaPuntoSenzaNum->setChecked(PuntoSenzaNumero.Valore());
    // Nothing can be exported or imported before a job is chosen; the two browse handlers switch
    // these on again.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ExpElencoQuote, Esporta, ExpAppendi, ExpSovrascrivi, GrigliaPuntoSenzaNum,
             ImpElencoQuote, Importa, ImpAppendi, ImpSovrascrivi})
        w->setEnabled(false);
    // The backups Annulla puts back: the job's points and its grid as they are now.
    QFile::remove(CopiaPunti(Lavoro));
    QFile::remove(CopiaGriglia(Lavoro));
    // QFile::copy does not overwrite. If leftovers from an earlier session had not been removed
    // first, the copy would fail and cancelling would bring back old data.
    QFile::copy(FilePunti(Lavoro), CopiaPunti(Lavoro));
    const QString griglia = RisolviPercorso(FileGriglia(Lavoro));
    // A missing copy has a meaning of its own: AnnullaClick takes it as the sign that the job had
    // no grid when the window opened, and removes the one made since.
    if (QFile::exists(griglia))
        QFile::copy(griglia, CopiaGriglia(Lavoro));
    if (!LeggiDefinizioneGriglia(Lavoro, Definizione))
        return;
    // From here on cancelling restores the copies. If the definition could not be read, the flag
    // stays false and AnnullaClick leaves the job's files alone.
    Aperta = true;
    if (QFile::exists(griglia)) {
        if (!Griglia->Apri(griglia)) {
            MostraErrore(Traduci("Errore durante l'apertura del lavoro"), MB_OK | MB_ICONERROR);
            return;
        }
        Collega();
    } else {
        // A job without a grid goes straight to the definition dialog. Cancelling it leaves the
        // window open with no table, and the parameters then show 0 rows and 0 columns.
        DefinisciClick();
    }
    MostraParametri();
    GrigliaDati->setFocus();
}

// setModel gives the view a new selection model, so the connection for the status line has to be
// made after it, and again each time the table is reattached.
void TFinInputGriglia::Collega() {
    Modello->Ricarica();
    GrigliaDati->setModel(Modello.get());
    AggiornaStato();
    connect(GrigliaDati->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFinInputGriglia::AggiornaStato);
}

// Comes before a step that closes or rebuilds the table, so that the view does not ask for cells
// of a structure that is changing. Collega is its counterpart.
void TFinInputGriglia::Scollega() {
    GrigliaDati->setModel(nullptr);
}

void TFinInputGriglia::MostraParametri() {
    PassoX->setText(TraduciFormato("Passo asse Est: %s", {FissoGriglia(Definizione.PassoEst)}));
    PassoY->setText(TraduciFormato("Passo asse Nord: %s", {FissoGriglia(Definizione.PassoNord)}));
    CapoSaldo->setText(TraduciFormato("Caposaldo: %s", {FissoGriglia(Definizione.Caposaldo)}));
    OrigX->setText(TraduciFormato("Est primo punto: %s", {FissoGriglia(Definizione.EstG)}));
    OrigY->setText(TraduciFormato("Nord primo punto: %s", {FissoGriglia(Definizione.NordG)}));
    NumRig->setText(TraduciFormato("Righe: %s", {QString::number(Modello->rowCount())}));
    NumCol->setText(TraduciFormato("Colonne: %s", {QString::number(Modello->columnCount())}));
}

// With no current cell the row is passed as -1, while the total is still given.
void TFinInputGriglia::AggiornaStato() {
    const QModelIndex corrente = GrigliaDati->currentIndex();
    PannelloGenerale->setText(
        TestoStatoLavoro(corrente.isValid() ? corrente.row() : -1, Modello->rowCount()));
}

// The navigator keys act on page 0 only, because they change the readings. A key that is used
// stops here and does not reach the view, where it might also start an edit.
bool TFinInputGriglia::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == GrigliaDati && evento->type() == QEvent::KeyPress &&
        Pagine->currentIndex() == 0) {
        const auto* tasto = static_cast<QKeyEvent*>(evento);
        if (TastoGrigliaNavigatore(tasto, GrigliaDati, Azioni))
            return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

// A row of unread nodes: a blank number would read as a reading of 0.
bool TFinInputGriglia::InserisciRiga(int riga) {
    if (!Griglia->Aperta() || !Griglia->Inserisci(riga))
        return false;
    // Each column is filled with the unknown marker, so the new row shows grey until readings are
    // entered.
    for (int c = 0; c < int(Griglia->Struttura().size()); ++c)
        Griglia->ScriviReale(riga, c, QuotaSconosciuta);
    const bool salvata =
        ScritturaAnnunciata(Lavoro, Traduci("Inserimento di una riga della griglia"),
                            [this] { return Griglia->SalvaIntera(); });
    // Reset even if the save failed, since the row is already in the table; the returned value
    // tells the caller about the save.
    Modello->Ricarica();
    MostraParametri();
    return salvata;
}

void TFinInputGriglia::QuotaSconosciutaClick() {
    const QModelIndex i = GrigliaDati->currentIndex();
    if (!i.isValid() || Pagine->currentIndex() != 0)
        return;
    // An editor still open on the cell is closed first, otherwise its pending text could later be
    // written over the marker.
    ChiudiModificaGriglia(GrigliaDati, false);
    Griglia->ScriviReale(i.row(), i.column(), QuotaSconosciuta);
    ScritturaAnnunciata(Lavoro, Traduci("Modifica della griglia"),
                        [this] { return Griglia->Salva(); });
    // The value was written straight to the table and not through setData, so the view has to be
    // told about this cell.
    Q_EMIT Modello->dataChanged(i, i);
}

// Asks for steps, benchmark, origin and size, stores the definition and then rebuilds the table to
// the size asked for. Cancelling changes neither the stored definition nor the table.
void TFinInputGriglia::DefinisciClick() {
    if (!LeggiDefinizioneGriglia(Lavoro, Definizione))
        return;
    TFinInputGrigliaDefinisci dialogo(this);
    // Without a table both counts are 0, below the minimum of the spin boxes, so the proposal is a
    // grid of 1 by 1.
    dialogo.Imposta(Definizione, std::max(1, Modello->rowCount()),
                    std::max(1, Modello->columnCount()));
    if (dialogo.exec() != QDialog::Accepted)
        return;
    Definizione = dialogo.Definizione();
    ScriviDefinizioneGriglia(Lavoro, Definizione);
    // Number of rows and columns may both change, so the view is detached for the rebuild and
    // attached again only if the table came out open.
    Scollega();
    RidefinisciTabellaGriglia(*Griglia, Lavoro, dialogo.NumRig->value(), dialogo.NumCol->value());
    if (Griglia->Aperta())
        Collega();
    MostraParametri();
}

// A job chosen in the jobs folder: its name, or empty after the message.
QString TFinInputGriglia::SceltaLavoro() const {
    const QString file =
        UI().ScegliFileDaAprire(Traduci("Seleziona lavoro"), GlobaliLavoro.CartellaLavori,
                                Traduci("Lavori") + " (*.vew *.VEW)");
    if (file.isEmpty())
        return QString();
    const QFileInfo info(file);
    // QDir objects are compared and not strings, so a different way of writing the same folder
    // does not reject a job. Elsewhere a job is known by its bare name within this folder, so one
    // from another place could not be found again.
    if (QDir(info.absolutePath()) != QDir(GlobaliLavoro.CartellaLavori)) {
        MostraMessaggio(
            Traduci("Attenzione: il lavoro selezionato non si trova nella directory dei lavori"),
            MB_OK | MB_ICONWARNING);
        return QString();
    }
    // Only the last extension is dropped: "cava.nord.vew" gives "cava.nord", where baseName would
    // give "cava".
    return info.completeBaseName();
}

void TFinInputGriglia::EsportaSfogliaClick() {
    const QString lavoro = SceltaLavoro();
    if (lavoro.isEmpty())
        return;
    ExpNomeLavoro->setText(lavoro);
    ExpElencoQuote->clear();
    ExpElencoQuote->addItems(LeggiNomiModelliPunti(nullptr, lavoro));
    // The entry for a new model comes after the existing ones, so row 0 is the first model of the
    // job, or the new entry if it has none.
    ExpElencoQuote->addItem(VoceNuovoModello());
    ExpElencoQuote->setCurrentIndex(0);
    ExpElencoQuote->setEnabled(true);
    // Appending, overwriting and marking points are choices about an archive that already holds
    // points; for an empty one they are disabled, with appending left as the selected way.
    const bool conPunti = !ControllaTabellaVuota(nullptr, FilePunti(lavoro));
    for (QWidget* w :
         std::initializer_list<QWidget*>{ExpAppendi, ExpSovrascrivi, GrigliaPuntoSenzaNum})
        w->setEnabled(conPunti);
    ExpAppendi->setChecked(true);
    Esporta->setEnabled(true);
}

void TFinInputGriglia::ImportaSfogliaClick() {
    const QString lavoro = SceltaLavoro();
    if (lavoro.isEmpty())
        return;
    ImpNomeLavoro->setText(lavoro);
    ImpElencoQuote->clear();
    ImpElencoQuote->addItems(LeggiNomiModelliPunti(nullptr, lavoro));
    ImpElencoQuote->setCurrentIndex(0);
    ImpElencoQuote->setEnabled(true);
    // Without rows in the grid there is nothing to append to or overwrite.
    ImpAppendi->setEnabled(Modello->rowCount() > 0);
    ImpSovrascrivi->setEnabled(Modello->rowCount() > 0);
    ImpAppendi->setChecked(true);
    Importa->setEnabled(true);
    // Setting the index from code does not emit activated, so it is emitted by hand to take the
    // origin from the first model. Choosing a job is therefore enough to change the stored origin,
    // even if Importa is never pressed.
    Q_EMIT ImpElencoQuote->activated(0);
}

void TFinInputGriglia::EsportaClick() {
    // The definition is read again from the job, so the export works with what is stored and not
    // with a copy held by the window.
    if (!Griglia->Aperta() || !LeggiDefinizioneGriglia(Lavoro, Definizione))
        return;
    RichiestaGriglia r;
    r.Lavoro = ExpNomeLavoro->text();
    r.Modello = ExpElencoQuote->currentText();
    r.Sovrascrivi = ExpSovrascrivi->isChecked();
    r.SenzaNumero = GrigliaPuntoSenzaNum->isChecked();
    r.InfoModelli = InfoModelli;
    r.Descrizione = Tag == 0;
    // The message of success appears only when the export returns true.
    if (EsportaGriglia(*Griglia, Definizione, r))
        MostraMessaggio(Traduci("Operazione terminata!"), MB_OK | MB_ICONINFORMATION);
}

void TFinInputGriglia::ImportaClick() {
    if (!LeggiDefinizioneGriglia(Lavoro, Definizione))
        return;
    RichiestaGriglia r;
    r.Lavoro = ImpNomeLavoro->text();
    r.Modello = ImpElencoQuote->currentText();
    r.Sovrascrivi = ImpSovrascrivi->isChecked();
    // The import may rebuild the table, so the view is off it meanwhile. It is attached again only
    // if a table is open afterwards, and the parameters are shown in either case.
    Scollega();
    ImportaGriglia(*Griglia, Lavoro, Definizione, r);
    if (Griglia->Aperta())
        Collega();
    MostraParametri();
    GrigliaDati->setFocus();
}

// The chosen function turns table, job and definition into lines of text, which are then printed.
// Without an open table or a readable definition nothing happens.
void TFinInputGriglia::Stampa(QStringList (*righe)(const Tabella&, const QString&,
                                                   const DefinizioneGriglia&)) {
    if (!Griglia->Aperta() || !LeggiDefinizioneGriglia(Lavoro, Definizione))
        return;
    StampaRapportoTesto(righe(*Griglia, Lavoro, Definizione));
}

// Font and confirmation take effect in the window at once but are stored only by OkClick, so
// cancelling the window forgets them.
void TFinInputGriglia::ImpostaClick() {
    TFinImpostaEditaInputPunti dialogo(false, this);
    dialogo.ConfermaCancel->setChecked(ConfermaCancella);
    dialogo.ImpostaFont(GrigliaDati->font());
    if (dialogo.exec() == QDialog::Accepted) {
        ConfermaCancella = dialogo.ConfermaCancel->isChecked();
        GrigliaDati->setFont(dialogo.FontScelto());
    }
    GrigliaDati->setFocus();
}

void TFinInputGriglia::OkClick() {
    // Commits a cell still being edited; it has to come first, or the conversion below would work
    // without the last reading typed.
    ChiudiModificaGriglia(GrigliaDati, true);
    AggiornaContDisc.Scrivi(AggCD->isChecked());
    MetodoContDisc.Scrivi(MetodoCD->checkedId());
    // The options are read afresh and just the two settings this window handles are replaced, so
    // the rest of the points editor's options are written back as found.
    OpzioniEditaInputPunti opzioni = LeggiOpzioniEditaInputPunti();
    opzioni.ConfCanc = ConfermaCancella;
    ImpostaFontGrigliaPunti(opzioni, GrigliaDati->font());
    ScriviOpzioniEditaInputPunti(opzioni);
    PuntoSenzaNumero.Scrivi(GrigliaPuntoSenzaNum->isChecked());
    if (Tag == 10 && Griglia->Aperta()) {
        if (!LeggiDefinizioneGriglia(Lavoro, Definizione))
            return;
        // checkedId is -1 when no button is chosen, which falls through to SenzaContorno.
        const MetodoContorno metodo = MetodoCD->checkedId() == 0   ? MetodoA
                                      : MetodoCD->checkedId() == 1 ? MetodoB
                                                                   : SenzaContorno;
        // A failed conversion leaves the window open with the table and both copies in place, so
        // the user can try again or cancel back to the initial state.
        if (!ConvertiGriglia(*Griglia, Lavoro, Definizione, AggCD->isChecked(), metodo,
                             InfoModelli))
            return;
    }
    Scollega();
    Griglia->Chiudi();
    // The edits are already saved, so accepting them comes down to dropping the copies that could
    // undo them.
    QFile::remove(CopiaPunti(Lavoro));
    QFile::remove(CopiaGriglia(Lavoro));
    accept();
}

// The table is closed before its file is replaced by the copy, and the view is detached before the
// table closes.
void TFinInputGriglia::AnnullaClick() {
    Scollega();
    Griglia->Chiudi();
    if (Aperta) {
        // The points and the grid as they were when the window opened, both together; a grid
        // the window made goes again.
        TransazioneLavoro transazione(Lavoro, Traduci("Annullamento delle modifiche"));
        if (QFile::exists(CopiaPunti(Lavoro)))
            transazione.AggiungiCopiaFile(CopiaPunti(Lavoro), FilePunti(Lavoro));
        const QString griglia = RisolviPercorso(FileGriglia(Lavoro));
        if (QFile::exists(CopiaGriglia(Lavoro)))
            transazione.AggiungiCopiaFile(CopiaGriglia(Lavoro), griglia);
        // On failure the copies are kept and the window stays open, so that restoring can be
        // attempted again.
        if (!transazione.Conferma()) {
            MostraErrore(transazione.Errore(), MB_OK | MB_ICONERROR);
            return;
        }
        // No copy means no grid at the start. Removal waits until the points are back, so a failed
        // restore does not lose the grid as well.
        if (!QFile::exists(CopiaGriglia(Lavoro)))
            QFile::remove(griglia);
    }
    QFile::remove(CopiaPunti(Lavoro));
    QFile::remove(CopiaGriglia(Lavoro));
    // The base version is called by name: the override below leads back to AnnullaClick and would
    // recurse without end.
    QDialog::reject();
}

// Escape reaches the dialog through reject, so it restores the copies just as the Annulla button
// does.
void TFinInputGriglia::reject() {
    AnnullaClick();
}

// Tags other than 0 and 10 are refused before a window is built, since the constructor would show
// neither group of controls for them. The result is 0 in each case and says nothing about whether
// the user accepted.
int ApriInputGriglia(int tag) {
    if (tag != 0 && tag != 10) {
        MostraMessaggio(Traduci("ATTENZIONE: Operazione sconosciuta!!"), MB_OK | MB_ICONWARNING);
        return 0;
    }
    auto* finestra = new TFinInputGriglia(tag, QApplication::activeWindow());
    finestra->setWindowState(Qt::WindowMaximized);
    finestra->exec();
    delete finestra;
    return 0;
}
