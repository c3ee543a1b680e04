/*
 * Runs bulk operations on the points of the current job, beside a grid of its table. Pagina picks
 * the operation, and the constructor builds that panel alone: the controls of other pages do not
 * exist, so the button handlers test Pagina before touching theirs. A handler checks the choices,
 * resolves model names to columns and passes the work to EseguiStrumento, directly or through
 * ApplicaStrumento, which changes ApolloPunti in memory, saves it and rebuilds the grid. Pages 1
 * and 4 write new jobs through ScriviNuoviLavori instead. Ok confirms the changes made so far,
 * while reject puts the job back.
 */
#include "survey/points/TFinOpzioniAvanzatePunti.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "survey/base/CampoNumericoQt.h"
#include "survey/base/PulsantiLavoriQt.h"
#include "survey/base/ScelteRadioQt.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELControlloPunti.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELScorriTabellaQt.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/points/GrigliaPuntiQt.h"
#include "survey/points/ModelloPunti.h"
#include "survey/points/VELEditaInputPuntiAscii.h"
#include "survey/points/VELStampaPunti.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <iterator>

namespace {

// The folder of the job last summed; the jobs folder until one is chosen.
constexpr Impostazione<QString> CartellaSomma{FileImpostazioniRilievo, "OPZIONIAVANZATE",
                                              "DirLavori", "", PredefinitoDalRecord};

// Titolo serves both as the window title and as the name given to the saves and to the new jobs'
// commit; Pannello becomes the object name of the panel.
struct DatiPagina {
    const char* Titolo;
    const char* Pannello;
};
// The position in this array is the value of Pagina. CostruisciPannello, AbilitaControlli,
// FormShow and the button handlers compare against the same numbers, so a new page goes at the end
// and needs its case in each of them.
const DatiPagina DatiPagine[] = {
    {"Somma di piani quotati", "PannelloSomma"},
    {"Divisione piano quotato in 2 piani quotati", "PannelloDividi"},
    {"Amplifica-Modifica-Azzera quote", "PannelloAmplModQuote"},
    {"Sposta rilievo-Stira valori in Est e Nord", "PannelloSpostaStira"},
    {"Copia punti in un nuovo lavoro", "PannelloCopia"},
    {"Cancella punti", "PannelloCancella"},
    {"Copia-Azzera quote", "PannelloCopiaAzzera"},
    {"Calibrazione punti", "PannelloCalibraPunti"},
};
constexpr int NumeroPagine = int(std::size(DatiPagine));

void AvvisaStrumento(const char* testo) {
    MostraMessaggio(Traduci(QString::fromUtf8(testo)), MB_OK | MB_ICONWARNING);
}

// The coordinates a page bounds, with the captions and the messages of their bounds.
enum { AsseNord, AsseEst, AsseQuota };
// Nome builds the object names of the bounds, while the other texts go through translation before
// they are shown. The entries of Coordinate follow the enum above, and so do the three-element
// arrays of CoordinatePagina; the order Nord, Est, Quota must stay the same in all of them.
struct Coordinata {
    const char* Nome;
    const char* Casella;
    const char* Minore;
    const char* Maggiore;
    const char* ErroreMinore;
    const char* ErroreMaggiore;
};
const Coordinata Coordinate[] = {
    {"Nord", "Coordinata Nord", "Nord minore:", "Nord maggiore:",
     "Attenzione: il Nord minore non è corretto", "Attenzione: il Nord maggiore non è corretto"},
    {"Est", "Coordinata Est", "Est minore:", "Est maggiore:",
     "Attenzione: l'Est minore non è corretto", "Attenzione: l'Est maggiore non è corretto"},
    {"Quota", "Coordinata Quota", "Quota minore:", "Quota maggiore:",
     "Attenzione: la Quota minore non è corretto", "Attenzione: la Quota maggiore non è corretto"},
};

// A coordinate's bounds on a row of `griglia` from `colonna`: caption, lower, caption, upper.
void RigaLimiti(QGridLayout* griglia, int riga, int colonna, int asse, QLineEdit* minimo,
                QLineEdit* massimo) {
    // The captions take their parent from the lower bound, so the fields must already sit in their
    // final container. The row uses four columns, starting at colonna.
    QWidget* genitore = minimo->parentWidget();
    griglia->addWidget(new QLabel(Traduci(Coordinate[asse].Minore), genitore), riga, colonna);
    griglia->addWidget(minimo, riga, colonna + 1);
    griglia->addWidget(new QLabel(Traduci(Coordinate[asse].Maggiore), genitore), riga, colonna + 2);
    griglia->addWidget(massimo, riga, colonna + 3);
}

// A job's group: its folder and file name, shown, and "Sfoglia..." that names it.
QGroupBox* GruppoLavoro(QWidget* genitore, const char* titolo, const char* cartella,
                        const char* nome, const char* pulsante, QLabel*& etichettaCartella,
                        QLabel*& etichettaNome, QPushButton*& sfoglia) {
    // The two labels are more than a display: they hold the chosen job, and the handlers join
    // their texts into its path. The pointers come back through the reference parameters, which
    // the caller's members receive.
    auto* gruppo = new QGroupBox(Traduci(QString::fromUtf8(titolo)), genitore);
    etichettaCartella = EtichettaNominata(gruppo, cartella);
    etichettaNome = EtichettaNominata(gruppo, nome);
    sfoglia = Pulsante(gruppo, pulsante, "Sfoglia...");
    auto* righe = new QGridLayout(gruppo);
    RigaEtichettata(righe, 0, "Directory dei lavori:", etichettaCartella);
    RigaEtichettata(righe, 1, "Nome lavoro:", etichettaNome);
    righe->addWidget(sfoglia, 1, 2);
    return gruppo;
}

// The order matters: the handlers read choice 1 as the one model picked in the list beside the
// buttons, and anything else as the whole set of models.
const QStringList SceltaModelli = {"Tutti gli strati/modelli", "Uno strato/modello"};

QString FiltroLavoriPunti() {
    return Traduci("Lavori Velmar") + " (*.vew *.VEW);;" + Traduci("Tutti i files") + " (*)";
}

// The trailing separator is what lets the handlers get a full path by simply joining the folder
// label and the name label.
QString CartellaDelFile(const QString& percorso) {
    return AggiungiBarraFinale(QFileInfo(percorso).absolutePath());
}

// An empty label counts as a missing folder. The test is repeated when an operation starts,
// because the folder may have gone since it was chosen.
bool CartellaEsistente(const QLabel* etichetta) {
    const QString cartella = etichetta->text().trimmed();
    return !cartella.isEmpty() && QFileInfo(cartella).isDir();
}

} // namespace

// A tag outside the known pages gives no panel. The window can still be built, and FormShow then
// tells the user that the operation is unknown.
TFinOpzioniAvanzatePunti::TFinOpzioniAvanzatePunti(int tag, QWidget* genitore)
    : FinestraPunti("FinOpzioniAvanzatePunti", Traduci("Opzioni Avanzate"), genitore), Pagina(tag) {
    if (QWidget* pannello = CostruisciPannello())
        AggiungiPannello(pannello);
    connect(OkButton, &QPushButton::clicked, this, &TFinOpzioniAvanzatePunti::OkButtonClick);
    connect(AnnullaButton, &QPushButton::clicked, this,
            &TFinOpzioniAvanzatePunti::AnnullaButtonClick);
    connect(ImpostaButton, &QPushButton::clicked, this,
            &TFinOpzioniAvanzatePunti::ImpostaButtonClick);
}

// ---- Panels -----------------------------------------------------------------------------

QWidget* TFinOpzioniAvanzatePunti::CostruisciPannello() {
    QWidget* pannello = nullptr;
    switch (Pagina) {
    case 0:
        pannello = PannelloSomma();
        break;
    case 1:
        pannello = PannelloDividi();
        break;
    case 2:
        pannello = PannelloAmplModQuote();
        break;
    case 3:
        pannello = PannelloSpostaStira();
        break;
    case 4:
        pannello = PannelloCopia();
        break;
    case 5:
        pannello = PannelloCancella();
        break;
    case 6:
        pannello = PannelloCopiaAzzera();
        break;
    case 7:
        pannello = PannelloCalibraPunti();
        break;
    default:
        return nullptr;
    }
    pannello->setObjectName(QString::fromLatin1(DatiPagine[Pagina].Pannello));
    // Needs the finished panel, because the boxes and groups are found by searching it. toggled
    // also fires when the program changes a box, whereas idClicked comes from the user's clicks
    // alone; this is why FormShow calls AbilitaControlli itself after setting the initial choices.
    for (QCheckBox* c : pannello->findChildren<QCheckBox*>())
        connect(c, &QCheckBox::toggled, this, &TFinOpzioniAvanzatePunti::AbilitaControlli);
    for (QButtonGroup* g : pannello->findChildren<QButtonGroup*>())
        connect(g, &QButtonGroup::idClicked, this, &TFinOpzioniAvanzatePunti::AbilitaControlli);
    return pannello;
}

// Creates a numeric field and registers it in Numeri with its message. The text is checked twice:
// when the user leaves the field, and again by NumeriValidi before an operation runs. A numeric
// field built without this method would escape the second check, and Valore would read bad text as
// 0.
QLineEdit* TFinOpzioniAvanzatePunti::Numero(QWidget* genitore, const QString& nome,
                                            const char* testo, const char* messaggio) {
    auto* campo = new QLineEdit(QString::fromLatin1(testo), genitore);
    campo->setObjectName(nome);
    const QString avviso = Traduci(QString::fromUtf8(messaggio));
    Numeri.push_back({campo, avviso});
    connect(campo, &QLineEdit::editingFinished, this,
            [campo, avviso] { ControllaCampoNumerico(campo, avviso); });
    return campo;
}

// Creates the two bounds of a coordinate, both starting at 0, and hands them back through the
// references. Names are joined from prefix, coordinate and end: "Copia" with AsseNord gives
// CopiaNordMin and CopiaNordMax. Placing them in a layout is left to the caller.
void TFinOpzioniAvanzatePunti::Limiti(QWidget* genitore, const char* prefisso, int asse,
                                      QLineEdit*& minimo, QLineEdit*& massimo) {
    const Coordinata& c = Coordinate[asse];
    const QString nome = QString::fromLatin1(prefisso) + QString::fromLatin1(c.Nome);
    minimo = Numero(genitore, nome + "Min", "0", c.ErroreMinore);
    massimo = Numero(genitore, nome + "Max", "0", c.ErroreMaggiore);
}

// Lays out a page as one row: the given columns, then the button that starts the operation, at the
// bottom right. A column holds a widget or a layout; an empty one, as in PannelloCalibraPunti,
// becomes free space. It installs the panel's layout, so a caller must not set another one on the
// same panel.
QPushButton* TFinOpzioniAvanzatePunti::RigaPagina(QWidget* pannello,
                                                  std::initializer_list<ColonnaPagina> colonne,
                                                  const char* nome, const char* testo,
                                                  void (TFinOpzioniAvanzatePunti::*clic)()) {
    auto* pulsante = Pulsante(pannello, nome, testo);
    auto* riga = new QHBoxLayout(pannello);
    riga->setContentsMargins(0, 0, 0, 0);
    for (const ColonnaPagina& colonna : colonne) {
        if (colonna.Controllo)
            riga->addWidget(colonna.Controllo, colonna.Allunga);
        else if (colonna.Gruppo)
            riga->addLayout(colonna.Gruppo, colonna.Allunga);
        else
            riga->addStretch(colonna.Allunga);
    }
    riga->addWidget(pulsante, 0, Qt::AlignBottom);
    connect(pulsante, &QPushButton::clicked, this, clic);
    return pulsante;
}

// Builds the page that sums another job into the current one. Each row of the tree is a model of
// the other job, with a check box in column 0 and the destination in column 1; the list below
// edits the destination of the current row. SfogliaButtonClick fills the tree and
// RiempiElencoSomma the list.
QWidget* TFinOpzioniAvanzatePunti::PannelloSomma() {
    auto* pannello = new QWidget(this);
    QGroupBox* lavoro =
        GruppoLavoro(pannello, "Lavoro da sommare:", "SommaNomeDirectory", "SommaNomeLavoro",
                     "SommaSfogliaButton", SommaNomeDirectory, SommaNomeLavoro, SommaSfogliaButton);

    auto* importa =
        RiquadroNominato(pannello, "SommaImporta", "Scegliere come sommare gli strati/modelli:");
    // Whole names in two columns: a name is never cut, so every row resolves as shown.
    SommaTabellaStrati = new QTreeWidget(importa);
    SommaTabellaStrati->setObjectName("SommaTabellaStrati");
    SommaTabellaStrati->setColumnCount(2);
    SommaTabellaStrati->setHeaderLabels(
        {Traduci("Strato/Modello da importare"), Traduci("Importa in")});
    SommaTabellaStrati->setRootIsDecorated(false);
    auto* titolo = EtichettaNominata(importa, "SommaTitElenco", "Importa sullo strato/modello:");
    SommaElencoStrati = ElencoNominato(importa, "SommaElencoStrati");
    auto* righe = new QGridLayout(importa);
    righe->addWidget(SommaTabellaStrati, 0, 0, 1, 2);
    righe->addWidget(titolo, 1, 0);
    righe->addWidget(SommaElencoStrati, 1, 1);

    SommaButton = RigaPagina(pannello, {lavoro, {importa, 1}}, "SommaButton", "Somma",
                             &TFinOpzioniAvanzatePunti::SommaButtonClick);
    connect(SommaSfogliaButton, &QPushButton::clicked, this,
            [this] { SfogliaButtonClick(SommaSfogliaButton); });
    // Both signals are needed: itemClicked follows the user to another row, itemChanged catches a
    // check box being ticked or cleared, which switches the destination list on or off.
    connect(SommaTabellaStrati, &QTreeWidget::itemClicked, this,
            &TFinOpzioniAvanzatePunti::SommaTabellaStratiClick);
    connect(SommaTabellaStrati, &QTreeWidget::itemChanged, this,
            &TFinOpzioniAvanzatePunti::SommaTabellaStratiClick);
    // activated comes from the user's choice alone, so when SommaTabellaStratiClick sets the list
    // from the current row it does not write back into the tree.
    connect(SommaElencoStrati, &QComboBox::activated, this,
            &TFinOpzioniAvanzatePunti::SommaElencoStratiClick);
    return pannello;
}

// Builds the page that splits the points by elevation into two new jobs. Its button stays disabled
// until both jobs have a name, as AbilitaControlli decides from the labels.
QWidget* TFinOpzioniAvanzatePunti::PannelloDividi() {
    auto* pannello = new QWidget(this);
    auto* dividi = new QGroupBox(Traduci("Dividi piano quotato:"), pannello);
    DivQuotaMin = Numero(dividi, "DivQuotaMin", "0", "Attenzione: la Quota minore non è corretta");
    DivQuotaMax =
        Numero(dividi, "DivQuotaMax", "0", "Attenzione: la Quota maggiore non è corretta");
    QGroupBox* confronta = RiquadroScelte(dividi, "DivConfrontaQuota", Traduci("Confronta:"),
                                          SceltaModelli, DivConfrontaQuota);
    DivElencoQuote = ElencoNominato(dividi, "DivElencoQuote");
    auto* righe = new QGridLayout(dividi);
    RigaEtichettata(righe, 0, "Quota minore:", DivQuotaMin);
    RigaEtichettata(righe, 1, "Quota maggiore:", DivQuotaMax);
    righe->addWidget(confronta, 2, 0, 1, 2);
    righe->addWidget(DivElencoQuote, 3, 0, 1, 2);

    QGroupBox* selezionati = GruppoLavoro(
        pannello, "Lavoro con punti selezionati:", "DivNomeDirectorySel", "DivNomeLavoroSel",
        "DivSfogliaSelButton", DivNomeDirectorySel, DivNomeLavoroSel, DivSfogliaSelButton);
    QGroupBox* rimanenti = GruppoLavoro(
        pannello, "Lavoro con punti rimanenti:", "DivNomeDirectoryRim", "DivNomeLavoroRim",
        "DivSfogliaRimButton", DivNomeDirectoryRim, DivNomeLavoroRim, DivSfogliaRimButton);
    auto* lavori = new QVBoxLayout;
    lavori->addWidget(selezionati);
    lavori->addWidget(rimanenti);
    DividiButton = RigaPagina(pannello, {dividi, {lavori, 1}}, "DividiButton", "Dividi",
                              &TFinOpzioniAvanzatePunti::DividiButtonClick);
    connect(DivSfogliaSelButton, &QPushButton::clicked, this,
            [this] { SfogliaButtonClick(DivSfogliaSelButton); });
    connect(DivSfogliaRimButton, &QPushButton::clicked, this,
            [this] { SfogliaButtonClick(DivSfogliaRimButton); });
    return pannello;
}

QWidget* TFinOpzioniAvanzatePunti::PannelloAmplModQuote() {
    auto* pannello = new QWidget(this);
    QGroupBox* quali =
        RiquadroScelte(pannello, "AmplModQualiStrati", Traduci("Amplifica-Modifica-Azzera:"),
                       SceltaModelli, AmplModQualiStrati);
    AmplModElencoStrati = ElencoNominato(pannello, "AmplModElencoStrati");

    // The multiplier and the addend: a box, its value, where it applies and the range, named
    // "AmplModCheck<nome>", "AmplMod<nome>", "AmplMod<nome>Applica", "AmplMod<nome>Min/Max".
    const auto operazione = [&](const QString& nome, const char* casella, const char* valore,
                                const char* messaggio, QCheckBox*& spunta, QLineEdit*& campo,
                                QButtonGroup*& applica, QLineEdit*& minimo, QLineEdit*& massimo) {
        // The base of the object names of this group: "Fattore" gives AmplModFattore,
        // AmplModFattoreApplica, AmplModFattoreMin and AmplModFattoreMax. The pointers return
        // through the references.
        const QString prefisso = "AmplMod" + nome;
        auto* riquadro = new QGroupBox(pannello);
        spunta = CasellaNominata(riquadro, ("AmplModCheck" + nome).toLatin1().constData(), casella);
        campo = Numero(riquadro, prefisso, valore, messaggio);
        QGroupBox* scelte = RiquadroScelte(riquadro, (prefisso + "Applica").toLatin1().constData(),
                                           Traduci("Applica a:"),
                                           {"Tutti i valori", "Varlori compresi tra"}, applica);
        minimo =
            Numero(riquadro, prefisso + "Min", "0", "Attenzione: il valore minimo non è corretto");
        massimo =
            Numero(riquadro, prefisso + "Max", "0", "Attenzione: il valore massimo non è corretto");
        auto* g = new QGridLayout(riquadro);
        g->addWidget(spunta, 0, 0);
        g->addWidget(campo, 0, 1);
        g->addWidget(scelte, 1, 0, 1, 2);
        g->addWidget(minimo, 2, 0);
        g->addWidget(massimo, 2, 1);
        return riquadro;
    };
    // The starting values are neutral, a factor of 1.000 and an addend of 0.000, so ticking a box
    // without typing a number asks for no change in the elevations.
    QGroupBox* fattore =
        operazione("Fattore", "Fattore moltiplicativo", "1.000",
                   "Attenzione: il fattore moltiplicativo non è corretto", AmplModCheckFattore,
                   AmplModFattore, AmplModFattoreApplica, AmplModFattoreMin, AmplModFattoreMax);
    QGroupBox* addendo =
        operazione("Quota", "Quota da sommare alla base", "0.000",
                   "Attenzione: la quota da aggiungere alla base non è corretta", AmplModCheckQuota,
                   AmplModQuota, AmplModQuotaApplica, AmplModQuotaMin, AmplModQuotaMax);

    auto* modelli = new QVBoxLayout;
    modelli->addWidget(quali);
    modelli->addWidget(AmplModElencoStrati);
    modelli->addStretch();
    AmplModButton = RigaPagina(pannello, {modelli, {fattore, 1}, {addendo, 1}}, "AmplModButton",
                               "Applica", &TFinOpzioniAvanzatePunti::AmplModButtonClick);
    return pannello;
}

// Builds the page that shifts the survey and stretches it to new bounds. The first group shows the
// present extent, filled by MostraEstensione when the window opens and again after a successful
// run; the other two groups hold the independent operations, which can run together.
QWidget* TFinOpzioniAvanzatePunti::PannelloSpostaStira() {
    auto* pannello = new QWidget(this);
    auto* dati = new QGroupBox(Traduci("Dati del rilievo:"), pannello);
    SpoStiDatiNordMin = EtichettaNominata(dati, "SpoStiDatiNordMin");
    SpoStiDatiEstMin = EtichettaNominata(dati, "SpoStiDatiEstMin");
    SpoStiDatiNordMax = EtichettaNominata(dati, "SpoStiDatiNordMax");
    SpoStiDatiEstMax = EtichettaNominata(dati, "SpoStiDatiEstMax");
    auto* d = new QGridLayout(dati);
    RigaEtichettata(d, 0, "Nord minore:", SpoStiDatiNordMin);
    RigaEtichettata(d, 1, "Est minore:", SpoStiDatiEstMin);
    RigaEtichettata(d, 2, "Nord maggiore:", SpoStiDatiNordMax);
    RigaEtichettata(d, 3, "Est maggiore:", SpoStiDatiEstMax);

    auto* sposta = new QGroupBox(pannello);
    SpoStiCheckSposta =
        CasellaNominata(sposta, "SpoStiCheckSposta", "Sposta rilievo in Est e Nord");
    SpoStiSpostaNord =
        Numero(sposta, "SpoStiSpostaNord", "0", "Attenzione: lo spostamento Nord non è corretto");
    SpoStiSpostaEst =
        Numero(sposta, "SpoStiSpostaEst", "0", "Attenzione: lo spostamento Est non è corretto");
    auto* s = new QGridLayout(sposta);
    s->addWidget(SpoStiCheckSposta, 0, 0, 1, 2);
    RigaEtichettata(s, 1, "Spostamento Nord:", SpoStiSpostaNord);
    RigaEtichettata(s, 2, "Spostamento Est:", SpoStiSpostaEst);

    auto* stira = new QGroupBox(pannello);
    SpoStiCheckStira = CasellaNominata(stira, "SpoStiCheckStira", "Stira valori in Est e Nord");
    Limiti(stira, "SpoStiStira", AsseNord, SpoStiStiraNordMin, SpoStiStiraNordMax);
    Limiti(stira, "SpoStiStira", AsseEst, SpoStiStiraEstMin, SpoStiStiraEstMax);
    auto* t = new QGridLayout(stira);
    t->addWidget(SpoStiCheckStira, 0, 0, 1, 4);
    RigaLimiti(t, 1, 0, AsseNord, SpoStiStiraNordMin, SpoStiStiraNordMax);
    RigaLimiti(t, 2, 0, AsseEst, SpoStiStiraEstMin, SpoStiStiraEstMax);

    SpoStiButton = RigaPagina(pannello, {dati, sposta, {stira, 1}}, "SpoStiButton", "Applica",
                              &TFinOpzioniAvanzatePunti::SpoStiButtonClick);
    return pannello;
}

QWidget* TFinOpzioniAvanzatePunti::PannelloCopia() {
    auto* pannello = new QWidget(this);
    QGroupBox* destinazione =
        GruppoLavoro(pannello, "Lavoro di destinazione:", "CopiaNomeDirectory", "CopiaNomeLavoro",
                     "CopiaSfogliaButton", CopiaNomeDirectory, CopiaNomeLavoro, CopiaSfogliaButton);

    // The bounds are created as children of the panel, since their groups do not exist yet, and
    // the lambda below moves them in.
    Limiti(pannello, "Copia", AsseNord, CopiaNordMin, CopiaNordMax);
    Limiti(pannello, "Copia", AsseEst, CopiaEstMin, CopiaEstMax);
    Limiti(pannello, "Copia", AsseQuota, CopiaQuotaMin, CopiaQuotaMax);
    // A coordinate's group: its box above the two bounds made before.
    const auto gruppo = [&](int asse, QCheckBox*& spunta, QLineEdit* min, QLineEdit* max) {
        const Coordinata& c = Coordinate[asse];
        auto* g = new QGroupBox(pannello);
        g->setObjectName(QStringLiteral("CopiaGruppo") + QString::fromLatin1(c.Nome));
        spunta = CasellaNominata(g, (QStringLiteral("CopiaCheck") + c.Nome).toLatin1().constData(),
                                 c.Casella);
        // The bounds join the box's group, so AbilitaControlli can disable box, bounds and
        // captions together through the parent of the check box.
        min->setParent(g);
        max->setParent(g);
        auto* l = new QGridLayout(g);
        l->addWidget(spunta, 0, 0, 1, 2);
        RigaEtichettata(l, 1, c.Minore, min);
        RigaEtichettata(l, 2, c.Maggiore, max);
        return g;
    };
    QGroupBox* nord = gruppo(AsseNord, CopiaCheckNord, CopiaNordMin, CopiaNordMax);
    QGroupBox* est = gruppo(AsseEst, CopiaCheckEst, CopiaEstMin, CopiaEstMax);
    QGroupBox* quota = gruppo(AsseQuota, CopiaCheckQuota, CopiaQuotaMin, CopiaQuotaMax);
    QGroupBox* confronta = RiquadroScelte(quota, "CopiaConfrontaQuota", Traduci("Confronta:"),
                                          SceltaModelli, CopiaConfrontaQuota);
    CopiaElencoStrati = ElencoNominato(quota, "CopiaElencoStrati");
    // The cast relies on the lambda above having given the group a QGridLayout. The model choices
    // then go to the right of the bounds, in column 2 over rows 0 to 2, and the list below them
    // over the full width.
    auto* lq = static_cast<QGridLayout*>(quota->layout());
    lq->addWidget(confronta, 0, 2, 3, 1);
    lq->addWidget(CopiaElencoStrati, 3, 0, 1, 3);
    CopiaButton = RigaPagina(pannello, {destinazione, nord, est, {quota, 1}}, "CopiaButton",
                             "Copia", &TFinOpzioniAvanzatePunti::CopiaButtonClick);
    connect(CopiaSfogliaButton, &QPushButton::clicked, this,
            [this] { SfogliaButtonClick(CopiaSfogliaButton); });
    return pannello;
}

// Builds the deletion page on a grid of its own and therefore does not use RigaPagina. Column 0
// holds the criteria, columns 1 to 4 the captions and bounds that RigaLimiti places, column 5 the
// models compared for the elevation, which also takes the spare width.
QWidget* TFinOpzioniAvanzatePunti::PannelloCancella() {
    auto* pannello = new QWidget(this);
    CancCheckNord = CasellaNominata(pannello, "CancCheckNord", "Coordinata Nord");
    Limiti(pannello, "Canc", AsseNord, CancNordMin, CancNordMax);
    CancCheckEst = CasellaNominata(pannello, "CancCheckEst", "Coordinata Est");
    Limiti(pannello, "Canc", AsseEst, CancEstMin, CancEstMax);
    CancCheckQuota = CasellaNominata(pannello, "CancCheckQuota", "Coordinata Quota");
    Limiti(pannello, "Canc", AsseQuota, CancQuotaMin, CancQuotaMax);
    QGroupBox* confronta = RiquadroScelte(pannello, "CancConfrontaQuota", Traduci("Confronta:"),
                                          SceltaModelli, CancConfrontaQuota);
    CancElencoQuote = ElencoNominato(pannello, "CancElencoQuote");
    CancCheckAlternati = CasellaNominata(pannello, "CancCheckAlternati", "Punti alternati");
    CancCheckDist = CasellaNominata(pannello, "CancCheckDist", "Punti vicini");
    CancDistMax = Numero(pannello, "CancDistMax", "0", "Attenzione: la distanza non è corretta");
    CancellaButton = Pulsante(pannello, "CancellaButton", "Cancella");

    auto* g = new QGridLayout(pannello);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(CancCheckNord, 0, 0);
    RigaLimiti(g, 0, 1, AsseNord, CancNordMin, CancNordMax);
    g->addWidget(CancCheckEst, 1, 0);
    RigaLimiti(g, 1, 1, AsseEst, CancEstMin, CancEstMax);
    g->addWidget(CancCheckQuota, 2, 0);
    RigaLimiti(g, 2, 1, AsseQuota, CancQuotaMin, CancQuotaMax);
    g->addWidget(confronta, 0, 5, 3, 1);
    g->addWidget(CancElencoQuote, 3, 5);
    g->addWidget(CancCheckAlternati, 3, 0);
    g->addWidget(CancCheckDist, 4, 0);
    g->addWidget(new QLabel(Traduci("Distanza max:"), pannello), 4, 1);
    g->addWidget(CancDistMax, 4, 2);
    g->addWidget(CancellaButton, 4, 6, Qt::AlignBottom);
    g->setColumnStretch(5, 1);
    connect(CancellaButton, &QPushButton::clicked, this,
            &TFinOpzioniAvanzatePunti::CancellaButtonClick);
    return pannello;
}

// Builds the page with two independent operations: copying the elevations of one model onto
// another, and turning elevations equal to 0 into unknown ones. Either one or both can be ticked
// before pressing the button.
QWidget* TFinOpzioniAvanzatePunti::PannelloCopiaAzzera() {
    auto* pannello = new QWidget(this);
    auto* copia = new QGroupBox(pannello);
    CopAzzCheckCopia = CasellaNominata(copia, "CopAzzCheckCopia", "Copia quote");
    CopAzzCopiaDa = ElencoNominato(copia, "CopAzzCopiaDa");
    CopAzzCopiaSu = ElencoNominato(copia, "CopAzzCopiaSu");
    CopAzzCopiaAzzera = CasellaNominata(copia, "CopAzzCopiaAzzera", "Azzera strato/modello");
    auto* c = new QGridLayout(copia);
    c->addWidget(CopAzzCheckCopia, 0, 0, 1, 2);
    RigaEtichettata(c, 1, "Copia da strato/modello:", CopAzzCopiaDa);
    RigaEtichettata(c, 2, "Copia su strato/modello:", CopAzzCopiaSu);
    c->addWidget(CopAzzCopiaAzzera, 3, 0, 1, 2);

    auto* azzera = new QGroupBox(pannello);
    CopAzzCheckAzzera = CasellaNominata(azzera, "CopAzzCheckAzzera",
                                        "Cambia quote uguali a 0 in quote sconosciute");
    QGroupBox* gruppo =
        RiquadroScelte(azzera, "CopAzzGruppoAzzera", QString(), SceltaModelli, CopAzzGruppoAzzera);
    CopAzzAzzeraElenco = ElencoNominato(azzera, "CopAzzAzzeraElenco");
    Impila(azzera, {CopAzzCheckAzzera, gruppo, CopAzzAzzeraElenco});

    CopiaAzzeraQuoteButton =
        RigaPagina(pannello, {{copia, 1}, {azzera, 1}}, "CopiaAzzeraQuoteButton", "Applica",
                   &TFinOpzioniAvanzatePunti::CopiaAzzeraQuoteButtonClick);
    return pannello;
}

QWidget* TFinOpzioniAvanzatePunti::PannelloCalibraPunti() {
    auto* pannello = new QWidget(this);
    QGroupBox* quali = RiquadroScelte(pannello, "CalPuntiQualiStrati", QString(), SceltaModelli,
                                      CalPuntiQualiStrati);
    CalPuntiElencoStrati = ElencoNominato(pannello, "CalPuntiElencoStrati");
    CalPuntiButton = RigaPagina(pannello, {quali, CalPuntiElencoStrati, {}}, "CalPuntiButton",
                                "Applica", &TFinOpzioniAvanzatePunti::CalPuntiButtonClick);
    return pannello;
}

// Brings the enabled state of the page's controls in line with its boxes, choices and chosen jobs.
// It runs on each change of a box or choice of the panel, and is called by hand after changes that
// send no such signal. Page 0 has no case here: FormShow, SfogliaButtonClick and
// SommaTabellaStratiClick handle its controls.
void TFinOpzioniAvanzatePunti::AbilitaControlli() {
    const auto scelta = [](const QButtonGroup* g) { return g->checkedId(); };
    switch (Pagina) {
    case 1:
        DivElencoQuote->setEnabled(scelta(DivConfrontaQuota) == 1);
        // The names are filled by the browse buttons, so splitting becomes possible once both
        // destination jobs have been chosen.
        DividiButton->setEnabled(!DivNomeLavoroSel->text().trimmed().isEmpty() &&
                                 !DivNomeLavoroRim->text().trimmed().isEmpty());
        break;
    case 2: {
        AmplModElencoStrati->setEnabled(scelta(AmplModQualiStrati) == 1);
        const bool f = AmplModCheckFattore->isChecked(), q = AmplModCheckQuota->isChecked();
        AmplModFattore->setEnabled(f);
        for (QAbstractButton* b : AmplModFattoreApplica->buttons())
            b->setEnabled(f);
        // The range matters when the operation is ticked and its second choice, the values within
        // a range, is selected. With the box ticked and choice 0 the factor is editable while its
        // two bounds are not.
        AmplModFattoreMin->setEnabled(f && scelta(AmplModFattoreApplica) == 1);
        AmplModFattoreMax->setEnabled(f && scelta(AmplModFattoreApplica) == 1);
        AmplModQuota->setEnabled(q);
        for (QAbstractButton* b : AmplModQuotaApplica->buttons())
            b->setEnabled(q);
        AmplModQuotaMin->setEnabled(q && scelta(AmplModQuotaApplica) == 1);
        AmplModQuotaMax->setEnabled(q && scelta(AmplModQuotaApplica) == 1);
        break;
    }
    case 3:
        for (QLineEdit* c : {SpoStiSpostaNord, SpoStiSpostaEst})
            c->setEnabled(SpoStiCheckSposta->isChecked());
        for (QLineEdit* c :
             {SpoStiStiraNordMin, SpoStiStiraNordMax, SpoStiStiraEstMin, SpoStiStiraEstMax})
            c->setEnabled(SpoStiCheckStira->isChecked());
        break;
    case 4: {
        // Until a destination job is named the three groups of criteria are disabled as a whole,
        // through the parents of their check boxes, and so is the copy button.
        const bool nuovo = !CopiaNomeLavoro->text().trimmed().isEmpty();
        for (QCheckBox* c : {CopiaCheckNord, CopiaCheckEst, CopiaCheckQuota})
            c->parentWidget()->setEnabled(nuovo);
        CopiaButton->setEnabled(nuovo);
        AbilitaCoordinate();
        break;
    }
    case 5:
        AbilitaCoordinate();
        CancDistMax->setEnabled(CancCheckDist->isChecked());
        break;
    case 6: {
        const bool copia = CopAzzCheckCopia->isChecked();
        CopAzzCopiaDa->setEnabled(copia);
        CopAzzCopiaSu->setEnabled(copia);
        CopAzzCopiaAzzera->setEnabled(copia);
        const bool azzera = CopAzzCheckAzzera->isChecked();
        for (QAbstractButton* b : CopAzzGruppoAzzera->buttons())
            b->setEnabled(azzera);
        CopAzzAzzeraElenco->setEnabled(azzera && scelta(CopAzzGruppoAzzera) == 1);
        break;
    }
    case 7:
        CalPuntiElencoStrati->setEnabled(scelta(CalPuntiQualiStrati) == 1);
        break;
    default:
        break;
    }
}

// ---- Show, Ok, Annulla ------------------------------------------------------------------

bool TFinOpzioniAvanzatePunti::FormShow() {
    Clessidra clessidra;
    // On false the window must not be shown. What follows reads the open table, so nothing of it
    // may move above this call.
    if (!ApriArchivio())
        return false;
    TitoliFissi = TitoliFissiPunti();
    Modelli = LeggiModelliPunti(&ApolloPunti, GlobaliLavoro.NomeLavoro);
    NomiModelli = LeggiNomiModelliPunti(&ApolloPunti, GlobaliLavoro.NomeLavoro);
    // The changed columns and the options are settled before the grid is built, because
    // RicreaGriglia paints by Modificate and ColonnaNascosta reads Opzioni.
    Modificate.clear();
    Opzioni = LeggiOpzioniEditaInputPunti();
    RicreaGriglia();
    ApplicaFontGriglia(GrigliaPunti, FontGrigliaPunti(Opzioni));
    setWindowState(windowState() | Qt::WindowMaximized);
    // An unknown page still counts as opened: the user gets the warning and a window with the grid
    // but no panel. Returning here also keeps Pagina from indexing DatiPagine out of range.
    if (Pagina < 0 || Pagina >= NumeroPagine) {
        MostraMessaggio(Traduci("ATTENZIONE: Operazione sconosciuta!!"), MB_OK | MB_ICONWARNING);
        setWindowTitle(Traduci("Operazione sconosciuta"));
        return true;
    }
    setWindowTitle(Traduci(QString::fromUtf8(DatiPagine[Pagina].Titolo)));
    // The lists of models get the same display names and start on the first, or on no entry when
    // the job has no models, which the handlers check as an index below 0. SommaElencoStrati is
    // skipped because RiempiElencoSomma gives it an additional first entry for a new model.
    for (QComboBox* elenco : findChildren<QComboBox*>()) {
        if (elenco == SommaElencoStrati)
            continue;
        elenco->addItems(NomiModelli);
        elenco->setCurrentIndex(elenco->count() > 0 ? 0 : -1);
    }
    for (QButtonGroup* gruppo : findChildren<QButtonGroup*>())
        SelezionaScelta(gruppo, 0);
    const QString lavori = GlobaliLavoro.CartellaLavori;
    switch (Pagina) {
    case 0:
        SommaNomeDirectory->setText(CartellaSomma.ValoreOppure(lavori));
        RiempiElencoSomma();
        // Nothing can be summed before another job is chosen; SfogliaButtonClick enables the tree
        // and the button once it has read that job's models.
        for (QWidget* w :
             {static_cast<QWidget*>(SommaTabellaStrati), static_cast<QWidget*>(SommaElencoStrati),
              static_cast<QWidget*>(SommaButton)})
            w->setEnabled(false);
        break;
    case 1:
        DivNomeDirectorySel->setText(lavori);
        DivNomeDirectoryRim->setText(lavori);
        break;
    case 3:
        MostraEstensione(SpoStiDatiNordMin, SpoStiDatiEstMin, SpoStiDatiNordMax, SpoStiDatiEstMax);
        break;
    case 4:
        CopiaNomeDirectory->setText(lavori);
        break;
    default:
        break;
    }
    AbilitaControlli();
    GrigliaPunti->setFocus();
    return true;
}

// When the confirmation fails the window stays open, so the user can still go back through
// Annulla.
void TFinOpzioniAvanzatePunti::OkButtonClick() {
    if (!ConfermaArchivio())
        return;
    accept();
}

void TFinOpzioniAvanzatePunti::AnnullaButtonClick() {
    reject();
}

// Annulla arrives here through its handler, while Esc and the closing of the window arrive through
// QDialog. Keeping the restore in this override means that none of those ways out can skip it.
void TFinOpzioniAvanzatePunti::reject() {
    RipristinaArchivio();
    QDialog::reject();
}

// After the settings dialog the current tab is applied again, so that the grid follows the new
// choices.
void TFinOpzioniAvanzatePunti::ImpostaButtonClick() {
    MostraImpostazioni(true);
    PagineChange(Pagine->currentIndex());
    GrigliaPunti->setFocus();
}

// Adds the user's options to the columns the frame already hides: the description column, and the
// columns whose name starts with NOTA.
bool TFinOpzioniAvanzatePunti::ColonnaNascosta(const QString& campo) const {
    return FinestraPunti::ColonnaNascosta(campo) || (Opzioni.NascDesc && campo == "DESCRIZION") ||
           (Opzioni.NascNote && campo.startsWith("NOTA"));
}

// ---- Shared steps -----------------------------------------------------------------------

void TFinOpzioniAvanzatePunti::RicreaGriglia() {
    // Once a tool changed columns, those are teal and the marks of the points check go.
    MostraGriglia(std::make_unique<ModelloPuntiTinto>(
                      ApolloPunti, GlobaliLavoro.NomeLavoro,
                      [modificate = Modificate](const QString& campo) {
                          // The lambda holds its own copy of Modificate, so a later change of the
                          // member shows up after the next RicreaGriglia and not before. The names
                          // are compared as prefixes, ignoring case: the EST and NORD passed by
                          // page 3 are matched against the start of each field name.
                          for (const QString& prefisso : modificate)
                              if (campo.startsWith(prefisso.trimmed(), Qt::CaseInsensitive))
                                  return true;
                          return false;
                      },
                      !Modificate.isEmpty()),
                  TitoliFissi);
}

// Shows the table afresh after an operation: new grid, first point, first tab. An empty table has
// no row to select. The explicit PagineChange(0) is needed because a tab bar signals a change of
// index only, and tab 0 may already be the current one.
void TFinOpzioniAvanzatePunti::AggiornaVista() {
    RicreaGriglia();
    if (Griglia->rowCount() > 0)
        GrigliaPunti->setCurrentIndex(Griglia->index(0, 0));
    Pagine->setCurrentIndex(0);
    PagineChange(0);
}

// Goes through the fields registered by Numero, in the order they were created, and stops at the
// first one refused. It must pass before the values reach an operation.
bool TFinOpzioniAvanzatePunti::NumeriValidi() {
    for (const CampoNumero& n : Numeri)
        if (!ControllaCampoNumerico(n.Campo, n.Messaggio))
            return false;
    return true;
}

double TFinOpzioniAvanzatePunti::Valore(const QLineEdit* campo) const {
    return campo->text().trimmed().toDouble();
}

// Gives pages 4 and 5 one shape, so that enabling and reading their criteria is written once. The
// arrays follow the enum order Nord, Est, Quota. Call it on those two pages alone: anything other
// than 4 gets the controls that PannelloCancella creates.
TFinOpzioniAvanzatePunti::CoordinatePagina TFinOpzioniAvanzatePunti::CampiCoordinate() const {
    if (Pagina == 4)
        return {{CopiaCheckNord, CopiaCheckEst, CopiaCheckQuota},
                {CopiaNordMin, CopiaEstMin, CopiaQuotaMin},
                {CopiaNordMax, CopiaEstMax, CopiaQuotaMax},
                CopiaConfrontaQuota,
                CopiaElencoStrati};
    return {{CancCheckNord, CancCheckEst, CancCheckQuota},
            {CancNordMin, CancEstMin, CancQuotaMin},
            {CancNordMax, CancEstMax, CancQuotaMax},
            CancConfrontaQuota,
            CancElencoQuote};
}

// Bounds follow their own check box. The model list needs two conditions, the elevation box ticked
// and the single model chosen: with the box ticked and choice 0 the buttons are enabled but the
// list is not.
void TFinOpzioniAvanzatePunti::AbilitaCoordinate() {
    const CoordinatePagina c = CampiCoordinate();
    for (size_t asse = 0; asse < c.Caselle.size(); ++asse) {
        c.Minimi[asse]->setEnabled(c.Caselle[asse]->isChecked());
        c.Massimi[asse]->setEnabled(c.Caselle[asse]->isChecked());
    }
    const bool quota = c.Caselle[AsseQuota]->isChecked();
    for (QAbstractButton* b : c.Confronto->buttons())
        b->setEnabled(quota);
    c.Elenco->setEnabled(quota && c.Confronto->checkedId() == 1);
}

// Reads the criteria without judging them. The bounds are filled even for unticked coordinates,
// and the three flags tell which ones count. Confronto is left empty: the callers fill it through
// SelezioneModelli when the elevation takes part.
IntervalliPunti TFinOpzioniAvanzatePunti::IntervalliPagina() const {
    const CoordinatePagina c = CampiCoordinate();
    const auto intervallo = [&](int asse) {
        return IntervalloPunti{Valore(c.Minimi[size_t(asse)]), Valore(c.Massimi[size_t(asse)])};
    };
    IntervalliPunti i;
    i.Nord = c.Caselle[AsseNord]->isChecked();
    i.Est = c.Caselle[AsseEst]->isChecked();
    i.Quota = c.Caselle[AsseQuota]->isChecked();
    i.IntervalloNord = intervallo(AsseNord);
    i.IntervalloEst = intervallo(AsseEst);
    i.IntervalloQuota = intervallo(AsseQuota);
    return i;
}

// Turns a display name into the column of the current job's table. The second test guards against
// a name that resolves to a column the table does not have; the result is then empty, and the
// callers refuse it.
QString TFinOpzioniAvanzatePunti::ColonnaDi(const QString& nome) const {
    const QString colonna = CercaCampoModello(&ApolloPunti, GlobaliLavoro.NomeLavoro, nome);
    return ApolloPunti.PosizioneCampo(colonna) >= 0 ? colonna : QString();
}

// Gives the columns an operation works on: the one picked in the list with choice 1, the job's
// models otherwise. A single unresolved name refuses the whole selection with a message, so an
// operation does not run on part of what was asked. For the callers an empty result means stop.
QStringList TFinOpzioniAvanzatePunti::SelezioneModelli(const QButtonGroup* scelta,
                                                       const QComboBox* elenco) {
    const QStringList colonne = scelta->checkedId() == 1
                                    ? QStringList{ColonnaDi(elenco->currentText())}
                                    : LeggiModelliPunti(&ApolloPunti, GlobaliLavoro.NomeLavoro);
    for (const QString& colonna : colonne)
        if (colonna.trimmed().isEmpty()) {
            AvvisaStrumento("ATTENZIONE: Impossibile accedere allo strato/modello specificato");
            return {};
        }
    return colonne;
}

// Drops the changes held in memory and opens the table again from disk. The path is read first,
// while the table is still open.
void TFinOpzioniAvanzatePunti::RileggiPunti() {
    const QString percorso = ApolloPunti.Percorso();
    ApolloPunti.Abbandona();
    ApriTabellaSpiegando(ApolloPunti, percorso, Traduci("Errore durante l'apertura del lavoro"));
}

// The common path of the operations that change the current job. It runs the tool on the tables in
// memory and saves if the tool succeeds; on failure it reads the points back from disk. The grid
// is rebuilt either way, so the caller finds it usable even after false. The tables in altre must
// be open and must live until this returns.
bool TFinOpzioniAvanzatePunti::EseguiStrumento(const std::function<bool()>& strumento,
                                               const std::vector<Tabella*>& altre) {
    Clessidra clessidra;
    // The tool may add, remove or rewrite records while the grid model is built on the same table.
    // The view therefore lets go of the model first, and then the model is destroyed.
    GrigliaPunti->setModel(nullptr);
    Griglia.reset();
    CambioInSospeso = false;
    bool riuscito = strumento();
    if (riuscito) {
        // Without other tables the points are saved whole on their own. With them, points, lines
        // and triangles go into one transaction, so that they change together and the points
        // cannot move without the lines that follow them.
        if (altre.empty()) {
            riuscito = ScritturaAnnunciata(GlobaliLavoro.NomeLavoro,
                                           Traduci(QString::fromUtf8(DatiPagine[Pagina].Titolo)),
                                           [&] { return ApolloPunti.SalvaIntera(); });
            if (!riuscito)
                SpiegaErroreTabella(ApolloPunti, Traduci("Impossibile salvare la tabella"));
        } else {
            TransazioneLavoro transazione(GlobaliLavoro.NomeLavoro,
                                          Traduci(QString::fromUtf8(DatiPagine[Pagina].Titolo)));
            transazione.Aggiungi(ApolloPunti);
            for (Tabella* t : altre)
                transazione.Aggiungi(*t);
            riuscito = transazione.Conferma();
            // A commit can fail after it has been decided. That state is kept apart from a plain
            // failure because SommaButtonClick must not undo its new models in that case.
            CambioInSospeso = !riuscito && transazione.Decisa();
            if (!riuscito)
                MostraErrore(transazione.Errore(), MB_OK | MB_ICONERROR);
        }
    }
    // After a failure the table in memory may hold a change applied in part or not saved, and
    // leaving it there would let a later save write it.
    if (!riuscito)
        RileggiPunti();
    RicreaGriglia();
    return riuscito;
}

// EseguiStrumento with the points check added, for the operations that change coordinates or
// elevations in place. After a success it records the changed columns for the colouring, resets
// the view, reports the errors found and moves through the grid with Scorri.
bool TFinOpzioniAvanzatePunti::ApplicaStrumento(const std::function<bool()>& strumento,
                                                const QStringList& modificate,
                                                const std::vector<Tabella*>& altre) {
    QStringList errori;
    int esito = 0;
    if (!EseguiStrumento(
            [&] {
                if (!strumento())
                    return false;
                // The check runs on the changed table before it is saved. Errors it finds do not
                // cancel the operation: the lambda still returns true, and they are reported once
                // the save has succeeded.
                esito = ControllaPuntiStrumento(errori);
                return true;
            },
            altre))
        return false;
    // Set after the success alone, so a failed run leaves the colouring as it was. The grid built
    // by EseguiStrumento still used the old list, hence the second rebuild in AggiornaVista.
    Modificate = modificate;
    AggiornaVista();
    MostraErrori(esito, errori);
    Scorri();
    return true;
}

int TFinOpzioniAvanzatePunti::ControllaPuntiStrumento(QStringList& errori) {
    return ControllaPunti(ApolloPunti, errori);
}

// An outcome of 0 means that the check found nothing, and no window opens.
void TFinOpzioniAvanzatePunti::MostraErrori(int esito, const QStringList& errori) {
    if (esito != 0)
        UI().MostraFinestraTesto(Traduci("Attenzione: sono stati rilevati i seguenti errori"),
                                 errori, false, "PTERRORS_" + GlobaliLavoro.NomeLavoro, false);
}

void TFinOpzioniAvanzatePunti::Scorri() {
    ScorriTabellaControllo(ApolloPunti, GrigliaPunti);
    GrigliaPunti->setFocus();
}

// Writes the extent of the points with the number of decimals set for coordinates: with three,
// 1234.56789 shows as 1234.568. CalcolaEstensionePunti takes the maxima before the minima, and Est
// before Nord, unlike the labels of this method.
void TFinOpzioniAvanzatePunti::MostraEstensione(QLabel* nordMin, QLabel* estMin, QLabel* nordMax,
                                                QLabel* estMax) {
    double maxE = 0, maxN = 0, minE = 0, minN = 0;
    CalcolaEstensionePunti(&ApolloPunti, QString(), maxE, maxN, minE, minN);
    const auto testo = [](double v) {
        return QString::number(v, 'f', StatoCAD.PrecisioneCoordinate).trimmed();
    };
    nordMin->setText(testo(minN));
    estMin->setText(testo(minE));
    nordMax->setText(testo(maxN));
    estMax->setText(testo(maxE));
}

// ---- Page 2: multiply and add -----------------------------------------------------------

void TFinOpzioniAvanzatePunti::AmplModButtonClick() {
    if (Pagina != 2)
        return GrigliaPunti->setFocus();
    if (AmplModQualiStrati->checkedId() < 0 ||
        (AmplModQualiStrati->checkedId() == 1 && AmplModElencoStrati->currentIndex() < 0))
        return AvvisaStrumento(
            "ATTENZIONE: E' necessario specificare quale strato/modello modificare");
    if (!AmplModCheckFattore->isChecked() && !AmplModCheckQuota->isChecked())
        return AvvisaStrumento("ATTENZIONE: E' necessario specificare almeno una operazione da "
                               "eseguire (\"Fattore moltiplicativo\" o \"Quota da sommare alla "
                               "base\")");
    if (!NumeriValidi())
        return;
    // The two operations are filled independently, each with its own flag and its own range. A
    // value or range whose flag is false is copied all the same, and the flags tell the tool what
    // to apply.
    AmplificaModificaQuote a;
    a.Fattore = AmplModCheckFattore->isChecked();
    a.F = Valore(AmplModFattore);
    a.FattoreNelIntervallo = AmplModFattoreApplica->checkedId() == 1;
    a.IntervalloFattore = {Valore(AmplModFattoreMin), Valore(AmplModFattoreMax)};
    a.Addendo = AmplModCheckQuota->isChecked();
    a.Q = Valore(AmplModQuota);
    a.AddendoNelIntervallo = AmplModQuotaApplica->checkedId() == 1;
    a.IntervalloAddendo = {Valore(AmplModQuotaMin), Valore(AmplModQuotaMax)};
    // A factor this close to zero wipes out the elevations, so it needs a confirmation: 0.00000005
    // asks, 0.001 does not. The absolute value covers tiny negative factors too. The question
    // comes up only when the multiplication is ticked.
    if (a.Fattore && std::abs(a.F) < 1e-7 &&
        MostraMessaggio(Traduci("ATTENZIONE: Il fattore moltiplicativo è uguale a 0! Tutte le "
                                "quote verranno azzerate!\nContinuare?"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const QStringList colonne = SelezioneModelli(AmplModQualiStrati, AmplModElencoStrati);
    if (colonne.isEmpty())
        return;
    ApplicaStrumento([&] { return ApplicaAmplificaModifica(ApolloPunti, colonne, a); }, colonne);
}

// ---- Page 6: copy and clear -------------------------------------------------------------

void TFinOpzioniAvanzatePunti::CopiaAzzeraQuoteButtonClick() {
    if (Pagina != 6)
        return GrigliaPunti->setFocus();
    // The checks below concern the ticked operations alone, so an incomplete choice in the other
    // group does not stop the run.
    const bool copia = CopAzzCheckCopia->isChecked(), azzera = CopAzzCheckAzzera->isChecked();
    if (!copia && !azzera)
        return AvvisaStrumento("ATTENZIONE: E' necessario specificare almeno una operazione da "
                               "eseguire (\"Copia quote\", \"Cambia quote uguali a 0 in quote "
                               "sconosciute\")");
    if (copia && CopAzzCopiaDa->currentIndex() < 0)
        return AvvisaStrumento(
            "ATTENZIONE: E' necessario specificare lo strato/modello da cui copiare i valori");
    if (copia && CopAzzCopiaSu->currentIndex() < 0)
        return AvvisaStrumento(
            "ATTENZIONE: E' necessario specificare lo strato/modello su cui copiare i valori");
    if (copia && CopAzzCopiaDa->currentIndex() == CopAzzCopiaSu->currentIndex())
        return AvvisaStrumento("ATTENZIONE: Lo strato/modello origine e quello di destinazione "
                               "devono essere diversi");
    if (azzera && CopAzzGruppoAzzera->checkedId() < 0)
        return AvvisaStrumento(
            "ATTENZIONE: E' necessario specificare quali strati/modelli cambiare");
    if (azzera && CopAzzGruppoAzzera->checkedId() == 1 && CopAzzAzzeraElenco->currentIndex() < 0)
        return AvvisaStrumento("ATTENZIONE: E' necessario specificare uno strato/modello");
    // What is not asked for stays empty: no columns for the copy when it is not ticked, no list
    // when the zeros are left alone. The tool receives both in a single call, so copy and zeros
    // are saved together or not at all.
    QString sorgente, destinazione;
    if (copia) {
        sorgente = ColonnaDi(CopAzzCopiaDa->currentText());
        destinazione = ColonnaDi(CopAzzCopiaSu->currentText());
        if (sorgente.isEmpty() || destinazione.isEmpty())
            return AvvisaStrumento(
                "ATTENZIONE: Impossibile accedere allo strato/modello specificato");
    }
    QStringList zeri;
    if (azzera) {
        zeri = SelezioneModelli(CopAzzGruppoAzzera, CopAzzAzzeraElenco);
        if (zeri.isEmpty())
            return;
    }
    // Goes straight to EseguiStrumento, so this page runs no points check and shows no list of
    // errors.
    if (!EseguiStrumento([&] {
            return CopiaAzzeraQuote(ApolloPunti, sorgente, destinazione,
                                    CopAzzCopiaAzzera->isChecked(), zeri);
        }))
        return;
    Modificate = zeri;
    // The names are added only when there was a copy. RicreaGriglia matches by prefix, and an
    // empty name is a prefix of every column, so it would colour the whole grid.
    if (copia)
        Modificate << sorgente << destinazione;
    AggiornaVista();
    GrigliaPunti->setFocus();
}

// ---- Page 3: shift and stretch ----------------------------------------------------------

void TFinOpzioniAvanzatePunti::SpoStiButtonClick() {
    if (Pagina != 3)
        return GrigliaPunti->setFocus();
    if (!SpoStiCheckSposta->isChecked() && !SpoStiCheckStira->isChecked())
        return AvvisaStrumento("ATTENZIONE: E' necessario specificare almeno una operazione da "
                               "eseguire (\"Sposta rilievo in Est e Nord\" o \"Stira valori in "
                               "Est e Nord\")");
    if (!NumeriValidi())
        return;
    // The extent before the move is the reference from which the stretch is judged and applied, so
    // it is read afresh from the table and not from the rounded labels.
    EstensionePiano attuale;
    CalcolaEstensionePunti(&ApolloPunti, QString(), attuale.MaxEst, attuale.MaxNord, attuale.MinEst,
                           attuale.MinNord);
    SpostaStiraPiano mossa;
    mossa.Sposta = SpoStiCheckSposta->isChecked();
    mossa.SpostaEst = Valore(SpoStiSpostaEst);
    mossa.SpostaNord = Valore(SpoStiSpostaNord);
    mossa.Stira = SpoStiCheckStira->isChecked();
    mossa.Nuova = {Valore(SpoStiStiraEstMin), Valore(SpoStiStiraEstMax), Valore(SpoStiStiraNordMin),
                   Valore(SpoStiStiraNordMax)};
    if (const QString rifiuto = mossa.ControllaStiramento(attuale); !rifiuto.isEmpty()) {
        MostraMessaggio(rifiuto, MB_OK | MB_ICONWARNING);
        return;
    }
    // The lines and the triangles follow their points, in the same commit.
    const QString base = GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro;
    Tabella linee, triangoli;
    std::vector<Tabella*> altre;
    // A job may have no line or triangle file; a missing one is skipped and reaches the tool as a
    // null pointer. A file that exists but cannot be opened stops the operation before anything
    // changes, since the points would otherwise move without it.
    for (auto [tabella, estensione] : {std::pair{&linee, ".vec"}, std::pair{&triangoli, ".vet"}}) {
        const QString percorso = RisolviPercorso(base + estensione);
        if (!QFileInfo::exists(percorso))
            continue;
        if (!ApriTabellaSpiegando(*tabella, percorso,
                                  Traduci("Errore durante l'apertura del lavoro")))
            return;
        altre.push_back(tabella);
    }
    const bool riuscito = ApplicaStrumento(
        [&] {
            return ApplicaSpostaStira(ApolloPunti, linee.Aperta() ? &linee : nullptr,
                                      triangoli.Aperta() ? &triangoli : nullptr, attuale, mossa);
        },
        {"EST", "NORD"}, altre);
    // These tables are released after ApplicaStrumento has returned, because altre points to them
    // until the commit is over.
    linee.Abbandona();
    triangoli.Abbandona();
    if (!riuscito)
        return;
    // Shows the new extent and copies it into the stretch bounds, so that the next run starts from
    // the present figures. The texts are copied as shown, rounded to the decimals of the labels.
    MostraEstensione(SpoStiDatiNordMin, SpoStiDatiEstMin, SpoStiDatiNordMax, SpoStiDatiEstMax);
    SpoStiStiraNordMax->setText(SpoStiDatiNordMax->text());
    SpoStiStiraNordMin->setText(SpoStiDatiNordMin->text());
    SpoStiStiraEstMax->setText(SpoStiDatiEstMax->text());
    SpoStiStiraEstMin->setText(SpoStiDatiEstMin->text());
}

// ---- Page 5: delete by criteria ---------------------------------------------------------

void TFinOpzioniAvanzatePunti::CancellaButtonClick() {
    if (Pagina != 5)
        return GrigliaPunti->setFocus();
    // The intervals are read before the numbers are checked; that is harmless because NumeriValidi
    // stands between here and their first use. The cast fills the part shared with the copy page,
    // and the criteria of this page are added after it.
    CriteriCancellazionePunti c;
    static_cast<IntervalliPunti&>(c) = IntervalliPagina();
    c.Alternati = CancCheckAlternati->isChecked();
    c.Vicini = CancCheckDist->isChecked();
    if (!c.Nord && !c.Est && !c.Quota && !c.Alternati && !c.Vicini)
        return AvvisaStrumento("ATTENZIONE: E' necessario specificare almeno un criterio per il "
                               "confronto (\"Coordinata Nord\", \"Coordinata Est\" o "
                               "\"Coordinata Quota\")");
    if (c.Quota && CancElencoQuote->currentIndex() < 0)
        return AvvisaStrumento(
            "ATTENZIONE: E' necessario specificare uno strato/modello per il confronto");
    // The models are resolved only when the elevation is a criterion, so a deletion by Nord or Est
    // does not depend on them.
    if (c.Quota) {
        c.Confronto = SelezioneModelli(CancConfrontaQuota, CancElencoQuote);
        if (c.Confronto.isEmpty())
            return;
    }
    if (!NumeriValidi())
        return;
    c.Distanza = Valore(CancDistMax);
    // One flag per record, by record position. The same vector produces the list shown to the user
    // and drives the deletion, so what is confirmed is what goes. The table must not change
    // between the two.
    std::vector<bool> elimina;
    if (!SelezionaPuntiDaCancellare(ApolloPunti, c, elimina))
        return;
    const QString elenco = ElencoPuntiDaCancellare(ApolloPunti, elimina);
    if (elenco.isEmpty())
        return AvvisaStrumento("ATTENZIONE: Nessun punto soddisfa i criteri specificati");
    // The question lists exactly the points that go, the near ones included.
    if (MostraMessaggio(Traduci("Lista dei punti che verrano eliminati:\n\n") + elenco + "\n\n" +
                            Traduci("Eliminarli definitivamente ?"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES) {
        GrigliaPunti->setFocus();
        return;
    }
    // The deleted records leave the file in the one rewrite of the pack.
    EseguiStrumento([&] {
        for (int r = 0; r < int(elimina.size()); ++r)
            if (elimina[size_t(r)])
                ApolloPunti.Cancella(r);
        return ApolloPunti.Compatta();
    });
    // The outcome is not tested because the view is refreshed in both cases. After a failure
    // EseguiStrumento has already told the user and read the points back.
    AggiornaVista();
    GrigliaPunti->setFocus();
}

// ---- Page 7: calibration ----------------------------------------------------------------

void TFinOpzioniAvanzatePunti::CalPuntiButtonClick() {
    if (Pagina != 7)
        return GrigliaPunti->setFocus();
    // Choice 1 needs a model in the list; with choice 0 the list is ignored.
    if (CalPuntiQualiStrati->checkedId() < 0 ||
        (CalPuntiQualiStrati->checkedId() == 1 && CalPuntiElencoStrati->currentIndex() < 0))
        return AvvisaStrumento(
            "ATTENZIONE: E' necessario specificare quale strato/modello modificare");
    const QStringList colonne = SelezioneModelli(CalPuntiQualiStrati, CalPuntiElencoStrati);
    if (colonne.isEmpty())
        return;
    ApplicaStrumento([&] { return CalibraPunti(ApolloPunti, colonne); }, colonne);
}

// ---- Pages 1 and 4: new jobs ------------------------------------------------------------

QString TFinOpzioniAvanzatePunti::NuovoLavoro(const QString& titolo, const QString& cartella) {
    // Asks for the file of a new job. An empty result covers both a cancelled dialog and a name
    // that PercorsoNuovoLavoro does not accept, and the caller then leaves its labels as they
    // were.
    const QString scelto =
        UI().ScegliFileDaSalvare(titolo, cartella, FiltroLavoriPunti()).trimmed();
    const QString percorso = scelto.isEmpty() ? QString() : PercorsoNuovoLavoro(scelto);
    if (percorso.isEmpty())
        return QString();
    // Kept as the labels show it, folder and file name.
    return CartellaDelFile(percorso) + QFileInfo(percorso).fileName();
}

bool TFinOpzioniAvanzatePunti::ScriviNuoviLavori(
    const std::vector<std::pair<QString, const std::vector<bool>*>>& lavori, QString& errore) {
    // Nothing of a new job is in the jobs folder before the commit: a stop leaves each job
    // either missing, its name free, or whole and listed.
    LavoriNuovi nuovi(Traduci(QString::fromUtf8(DatiPagine[Pagina].Titolo)));
    for (const auto& [lavoro, tieni] : lavori) {
        // A copy, because Prepara takes the path by reference; the calls that follow use the path
        // as Prepara left it.
        QString percorso = lavoro;
        // errore stays empty on this way out, and the callers add a message of their own only when
        // it holds text.
        if (nuovi.Prepara(percorso) != 0)
            return false;
        // The new job starts with one named model, QUOTA1, whose display name is the column name
        // itself.
        nuovi.NomeModello(percorso, "QUOTA1", "QUOTA1");
        if (!ScriviPuntiScelti(ApolloPunti, *tieni, nuovi.Preparato(percorso), errore))
            return false;
    }
    // A single commit after the loop covers the jobs together, so a failure while writing the
    // second one comes before the first is put in place.
    if (nuovi.Conferma())
        return true;
    errore = nuovi.Errore();
    return false;
}

// Serves the browse buttons of pages 0, 1 and 4. On page 0 it opens an existing job and loads its
// models into the tree; on the other two it picks the name of a job to be created, with pulsante
// telling apart the two jobs of page 1.
void TFinOpzioniAvanzatePunti::SfogliaButtonClick(QPushButton* pulsante) {
    if (Pagina == 0) {
        const QString file = UI().ScegliFileDaAprire(
            Traduci("Seleziona lavoro"), SommaNomeDirectory->text(), FiltroLavoriPunti());
        if (file.trimmed().isEmpty())
            return;
        // Jobs are compared by name without folder, extension or case: with CANTIERE open, a file
        // cantiere.vew from another folder is refused as well.
        const QString altro = QFileInfo(file).completeBaseName().trimmed().toUpper();
        if (altro == GlobaliLavoro.NomeLavoro.trimmed().toUpper())
            return AvvisaStrumento(
                "Attenzione: il lavoro da sommare deve essere diverso dal lavoro corrente");
        // Opened here to check the file and read its models; it is local and is not kept.
        // SommaButtonClick opens the job again when the sum starts.
        Tabella altra;
        if (!altra.Apri(file)) {
            MostraMessaggio(Traduci("Attenzione: lavoro non valido") + "\n(" + altra.Errore() + ")",
                            MB_OK | MB_ICONWARNING);
            return;
        }
        SommaNomeDirectory->setText(CartellaDelFile(file));
        SommaNomeLavoro->setText(QFileInfo(file).fileName());
        const QStringList nomi = LeggiNomiModelliPunti(&altra, altro);
        if (nomi.isEmpty())
            return;
        // The rows start ticked and aimed at the entry now selected in the destination list, so a
        // plain sum needs no further choice.
        const QString destinazione = SommaElencoStrati->currentText();
        SommaTabellaStrati->clear();
        for (const QString& nome : nomi) {
            auto* riga = new QTreeWidgetItem(SommaTabellaStrati, {nome.trimmed(), destinazione});
            riga->setCheckState(0, Qt::Checked);
        }
        SommaTabellaStrati->setEnabled(true);
        // With no current row the destination list has nothing to edit, so it is disabled until
        // the user clicks a row.
        SommaTabellaStrati->setCurrentItem(nullptr);
        SommaElencoStrati->setEnabled(false);
        SommaButton->setEnabled(true);
        return;
    }
    QLabel *cartella = nullptr, *nome = nullptr;
    QString titolo;
    if (Pagina == 1 && pulsante == DivSfogliaSelButton) {
        cartella = DivNomeDirectorySel;
        nome = DivNomeLavoroSel;
        titolo = Traduci("Lavoro con punti selezionati");
    } else if (Pagina == 1 && pulsante == DivSfogliaRimButton) {
        cartella = DivNomeDirectoryRim;
        nome = DivNomeLavoroRim;
        titolo = Traduci("Lavoro con punti rimanenti");
    } else if (Pagina == 4) {
        cartella = CopiaNomeDirectory;
        nome = CopiaNomeLavoro;
        titolo = Traduci("Nuovo lavoro");
    } else {
        return;
    }
    const QString percorso = NuovoLavoro(titolo, cartella->text());
    if (percorso.isEmpty())
        return;
    cartella->setText(CartellaDelFile(percorso));
    nome->setText(QFileInfo(percorso).fileName());
    // Needed because a label sends no signal when its text changes: this call is what enables the
    // split and copy buttons once the jobs are named.
    AbilitaControlli();
}

// Writes two new jobs from the current one, with the points split by elevation. The current table
// is read and not changed, so EseguiStrumento is not involved and there is nothing to read back
// after a failure.
void TFinOpzioniAvanzatePunti::DividiButtonClick() {
    if (Pagina != 1)
        return GrigliaPunti->setFocus();
    if (!CartellaEsistente(DivNomeDirectorySel))
        return AvvisaStrumento(
            "ATTENZIONE: La directory del lavoro con punti selezionati non esiste");
    if (!CartellaEsistente(DivNomeDirectoryRim))
        return AvvisaStrumento(
            "ATTENZIONE: La directory del lavoro con punti rimanenti non esiste");
    if (DivConfrontaQuota->checkedId() < 0)
        return AvvisaStrumento(
            "ATTENZIONE: E' necessario specificare il tipo di confronto per le quote");
    if (DivConfrontaQuota->checkedId() == 1 && DivElencoQuote->currentIndex() < 0)
        return AvvisaStrumento(
            "ATTENZIONE: E' necessario specificare uno strato/modello per il confronto");
    if (!NumeriValidi())
        return;
    const QStringList confronto = SelezioneModelli(DivConfrontaQuota, DivElencoQuote);
    if (confronto.isEmpty())
        return;
    Clessidra clessidra;
    const DivisionePunti divisione =
        DividiPuntiPerQuota(ApolloPunti, confronto, {Valore(DivQuotaMin), Valore(DivQuotaMax)});
    const QString sel = DivNomeDirectorySel->text() + DivNomeLavoroSel->text();
    const QString rim = DivNomeDirectoryRim->text() + DivNomeLavoroRim->text();
    QString errore;
    // ScriviNuoviLavori receives pointers to the two sets of flags, so divisione has to stay alive
    // until it returns.
    if (!ScriviNuoviLavori({{sel, &divisione.Selezionati}, {rim, &divisione.Rimanenti}}, errore)) {
        if (!errore.isEmpty())
            MostraMessaggio(Traduci("ATTENZIONE: Impossibile accedere ad uno dei nuovi lavori") +
                                "\n(" + errore + ")",
                            MB_OK | MB_ICONWARNING);
        return;
    }
    AggiornaVista();
    GrigliaPunti->setFocus();
}

// Copies the points that meet the ticked criteria into a new job. Like the split it leaves the
// current table as it is.
void TFinOpzioniAvanzatePunti::CopiaButtonClick() {
    if (Pagina != 4)
        return GrigliaPunti->setFocus();
    if (!CartellaEsistente(CopiaNomeDirectory))
        return AvvisaStrumento("ATTENZIONE: La directory specificata non esiste");
    IntervalliPunti intervalli = IntervalliPagina();
    // The elevation needs more than its two bounds, namely the models to compare, so the checks on
    // choice and list apply only when it is ticked.
    const bool quota = intervalli.Quota;
    if (!intervalli.Nord && !intervalli.Est && !quota)
        return AvvisaStrumento("ATTENZIONE: E' necessario specificare almeno un criterio per il "
                               "confronto (\"Coordinata Nord\", \"Coordinata Est\" o "
                               "\"Coordinata Quota\")");
    if (quota && CopiaConfrontaQuota->checkedId() < 0)
        return AvvisaStrumento(
            "ATTENZIONE: E' necessario specificare il tipo di confronto per le quote");
    if (quota && CopiaConfrontaQuota->checkedId() == 1 && CopiaElencoStrati->currentIndex() < 0)
        return AvvisaStrumento(
            "ATTENZIONE: E' necessario specificare uno strato/modello per il confronto");
    if (!NumeriValidi())
        return;
    if (quota) {
        intervalli.Confronto = SelezioneModelli(CopiaConfrontaQuota, CopiaElencoStrati);
        if (intervalli.Confronto.isEmpty())
            return;
    }
    Clessidra clessidra;
    // One flag per record of the current table, true for the points to write.
    const std::vector<bool> tieni = PuntiNegliIntervalli(ApolloPunti, intervalli);
    const QString nuovo = CopiaNomeDirectory->text() + CopiaNomeLavoro->text();
    QString errore;
    if (!ScriviNuoviLavori({{nuovo, &tieni}}, errore)) {
        if (!errore.isEmpty())
            MostraMessaggio(Traduci("ATTENZIONE: Impossibile copiare i punti sul nuovo lavoro") +
                                "\n(" + errore + ")",
                            MB_OK | MB_ICONWARNING);
        return;
    }
    AggiornaVista();
    GrigliaPunti->setFocus();
}

// ---- Page 0: sum of models --------------------------------------------------------------

void TFinOpzioniAvanzatePunti::RiempiElencoSomma() {
    // Entry 0 stands for a model to be created, and the existing models follow.
    // SommaTabellaStratiClick finds entries by text, and RisolviRigheSomma recognises a new model
    // by comparing with the text of that first entry.
    SommaElencoStrati->clear();
    SommaElencoStrati->addItem(VoceNuovoModello());
    SommaElencoStrati->addItems(LeggiNomiModelliPunti(&ApolloPunti, GlobaliLavoro.NomeLavoro));
    // In a job without points the first existing model is still empty, so it is proposed in place
    // of a new one. No records and one model give two entries and index 1; no records and no
    // models give index 0, and so does a job that already has points.
    SommaElencoStrati->setCurrentIndex(
        ApolloPunti.ContaRecord() == 0 && SommaElencoStrati->count() > 1 ? 1 : 0);
}

// Carries the current row into the destination list. findText gives -1 for a text that is not in
// the list, which leaves it without a selection. An unticked row will not be summed, so its
// destination cannot be edited.
void TFinOpzioniAvanzatePunti::SommaTabellaStratiClick() {
    QTreeWidgetItem* riga = SommaTabellaStrati->currentItem();
    if (Pagina != 0 || !riga)
        return;
    SommaElencoStrati->setCurrentIndex(SommaElencoStrati->findText(riga->text(1).trimmed()));
    SommaElencoStrati->setEnabled(riga->checkState(0) == Qt::Checked);
}

// The opposite direction: writes the chosen destination into the current row. RisolviRigheSomma
// later reads the tree, not the list.
void TFinOpzioniAvanzatePunti::SommaElencoStratiClick() {
    if (QTreeWidgetItem* riga = SommaTabellaStrati->currentItem(); Pagina == 0 && riga)
        riga->setText(1, SommaElencoStrati->currentText());
}

// Turns the ticked rows into pairs of columns without changing either job. False means that a
// column was not found and the user has been told. Rows aimed at a new model are returned with an
// empty destination, and their positions go into nuove so that SommaButtonClick can complete them.
bool TFinOpzioniAvanzatePunti::RisolviRigheSomma(const Tabella& altra, const QString& altroLavoro,
                                                 std::vector<RigaSomma>& righe,
                                                 std::vector<int>& nuove) {
    Tabella archivio;
    // Display names can be looked up only for a job present in the jobs archive. For another job,
    // or when the archive cannot be opened, the name in the row is taken as the column name, in
    // upper case.
    const bool registrato =
        archivio.Apri(ArchivioLavori()) && RigaLavoroInArchivio(archivio, altroLavoro) >= 0;
    archivio.Chiudi();
    for (int i = 0; i < SommaTabellaStrati->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* voce = SommaTabellaStrati->topLevelItem(i);
        if (voce->checkState(0) != Qt::Checked)
            continue;
        RigaSomma riga;
        const QString nome = voce->text(0).trimmed();
        riga.Sorgente = registrato ? CercaCampoModello(&altra, altroLavoro, nome) : nome.toUpper();
        if (altra.PosizioneCampo(riga.Sorgente) < 0) {
            MostraMessaggio(TraduciFormato("ATTENZIONE: Lo strato/modello %s del lavoro da "
                                           "sommare non è stato trovato",
                                           {nome}),
                            MB_OK | MB_ICONWARNING);
            return false;
        }
        riga.NotaSorgente = CercaCampoNota(altra, riga.Sorgente);
        const QString destinazione = voce->text(1).trimmed();
        if (destinazione == VoceNuovoModello()) {
            // The position counts the ticked rows, not those of the tree, and is taken before the
            // row is appended. With the first of three rows unticked and the third aimed at a new
            // model, nuove receives 1.
            nuove.push_back(int(righe.size()));
        } else {
            riga.Destinazione = ColonnaDi(destinazione);
            if (riga.Destinazione.isEmpty()) {
                MostraMessaggio(TraduciFormato("ATTENZIONE: Lo strato/modello %s del lavoro "
                                               "corrente non è stato trovato",
                                               {destinazione}),
                                MB_OK | MB_ICONWARNING);
                return false;
            }
            riga.NotaDestinazione = CercaCampoNota(ApolloPunti, riga.Destinazione);
        }
        righe.push_back(riga);
    }
    return true;
}

// Sums the ticked models of another job into the current one, points first and then lines. It
// checks the choices, resolves the columns, creates the new models, runs the sum with its save,
// and finally refreshes the lists. Creating models changes the job before the sum does, which is
// why each failure after that point has to go through togliCreati, unless the commit is already
// decided.
void TFinOpzioniAvanzatePunti::SommaButtonClick() {
    if (Pagina != 0)
        return GrigliaPunti->setFocus();
    if (!CartellaEsistente(SommaNomeDirectory))
        return AvvisaStrumento("ATTENZIONE: La directory specificata non esiste");
    const QString file = SommaNomeDirectory->text().trimmed() + SommaNomeLavoro->text().trimmed();
    if (SommaNomeLavoro->text().trimmed().isEmpty() || !QFileInfo(file).isFile())
        return AvvisaStrumento("ATTENZIONE: Il lavoro specificato non esiste");
    if (SommaTabellaStrati->topLevelItemCount() == 0)
        return AvvisaStrumento(
            "ATTENZIONE: Il lavoro specificato non contiene strati/modelli da sommare");
    bool spuntata = false;
    for (int i = 0; i < SommaTabellaStrati->topLevelItemCount(); ++i)
        spuntata = spuntata || SommaTabellaStrati->topLevelItem(i)->checkState(0) == Qt::Checked;
    if (!spuntata)
        return AvvisaStrumento(
            "ATTENZIONE: E' necessario indicare almeno uno strato/modello da sommare");
    // The folder is remembered as soon as the choices are valid, whatever the outcome of the sum.
    CartellaSomma.Scrivi(SommaNomeDirectory->text());
    const QString altroLavoro = QFileInfo(file).completeBaseName().trimmed().toUpper();
    Tabella altra;
    if (!altra.Apri(file)) {
        MostraMessaggio(Traduci("Errore durante la somma del lavoro (1)") + "\n(" + altra.Errore() +
                            ")",
                        MB_OK | MB_ICONERROR);
        return;
    }
    // Every row resolves before anything changes.
    std::vector<RigaSomma> righe;
    std::vector<int> nuove;
    if (!RisolviRigheSomma(altra, altroLavoro, righe, nuove))
        return;
    Clessidra clessidra;
    // Adding a model changes the columns of the table, so the grid lets go of it already here,
    // before EseguiStrumento does the same.
    GrigliaPunti->setModel(nullptr);
    Griglia.reset();
    // The models made for "< Nuovo >" go again, display names and all, when the sum does not
    // go through: a failed run leaves the job's models as it found them.
    const QMap<QString, QString> nomiPrima = LeggiNomiModelliArchivio(GlobaliLavoro.NomeLavoro);
    QStringList creati;
    const auto togliCreati = [&] {
        // Repeated because this may run after EseguiStrumento, which has built a new grid on the
        // table.
        GrigliaPunti->setModel(nullptr);
        Griglia.reset();
        // The models are removed from the last created back to the first, then the saved display
        // names are written and the table is read again from disk.
        for (auto c = creati.crbegin(); c != creati.crend(); ++c)
            EliminaModelloPunti(ApolloPunti, GlobaliLavoro.NomeLavoro, *c);
        ScriviNomiModelliArchivio(GlobaliLavoro.NomeLavoro, nomiPrima);
        RileggiPunti();
        AggiornaVista();
    };
    for (int i : nuove) {
        // A successful call returns the number of the new model with its sign changed: -3 becomes
        // 3 and the column is QUOTA3. Zero or a positive result leaves numero at 0 or below and
        // counts as a failure, and the models made by earlier turns of the loop are taken away.
        const int numero =
            -AggiungiModelloPunti(ApolloPunti, GlobaliLavoro.NomeLavoro, true, 0, QuotaSconosciuta);
        if (numero <= 0) {
            MostraMessaggio(Traduci("Attenzione: errore durante la somma del lavoro (2)"),
                            MB_OK | MB_ICONERROR);
            togliCreati();
            return;
        }
        creati.append(QStringLiteral("QUOTA%1").arg(numero));
        // Completes the row that RisolviRigheSomma left open. Each row aimed at a new model gets
        // one of its own, so two such rows create two columns.
        righe[size_t(i)].Destinazione = QStringLiteral("QUOTA%1").arg(numero);
        righe[size_t(i)].NotaDestinazione =
            CercaCampoNota(ApolloPunti, righe[size_t(i)].Destinazione);
    }
    Tabella linee, altreLinee;
    const QString fileLinee =
        RisolviPercorso(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vec");
    // The lines are looked for beside the other job, under its name in upper case: Rilievo2.vew
    // asks RisolviPercorso for RILIEVO2.vec in the same folder.
    const QString fileAltreLinee =
        RisolviPercorso(SommaNomeDirectory->text().trimmed() + altroLavoro + ".vec");
    QStringList errori, saltate;
    int esito = 0;
    bool lineeCopiate = false;
    std::vector<Tabella*> altre;
    // The lines are optional. When they cannot be opened, altre stays empty, the sum concerns the
    // points alone and EseguiStrumento saves just their table.
    if (linee.Apri(fileLinee))
        altre.push_back(&linee);
    const bool riuscito = EseguiStrumento(
        [&] {
            // The same index serves SommaPunti and then SommaLinee, so it has to live across both
            // calls and the points must be summed first.
            IndicePosizioniPunti indice(ApolloPunti, altra.ContaRecord());
            if (!SommaPunti(ApolloPunti, altra, righe, indice))
                return false;
            esito = ControllaPuntiStrumento(errori);
            // With errors in the points, or without lines on either side, the lines are left out
            // but the tool still succeeds, and the summed points are saved.
            if (esito != 0 || !linee.Aperta() || !altreLinee.Apri(fileAltreLinee))
                return true;
            const EsitoSommaLinee copiate =
                SommaLinee(linee, ApolloPunti, altreLinee, righe, indice);
            saltate = copiate.Saltate;
            lineeCopiate = true;
            return true;
        },
        altre);
    linee.Abbandona();
    // A sum whose commit is decided keeps its models: the next opening of the job finishes it.
    if (!riuscito && !CambioInSospeso)
        return togliCreati();
    // The commit is decided but not finished: the new models stay, and the lists and the view are
    // not refreshed here.
    if (!riuscito)
        return;
    // The sum may have added models, so the destination list and the two lists of models are read
    // again before the view is rebuilt on them.
    RiempiElencoSomma();
    Modelli = LeggiModelliPunti(&ApolloPunti, GlobaliLavoro.NomeLavoro);
    NomiModelli = LeggiNomiModelliPunti(&ApolloPunti, GlobaliLavoro.NomeLavoro);
    AggiornaVista();
    MostraErrori(esito, errori);
    // Explains the missing lines when the points check is the cause. When there were simply no
    // lines to copy, the outcome is 0 and nothing is said.
    if (esito != 0 && !lineeCopiate)
        AvvisaStrumento("Attenzione: le linee dei modelli sommati non sono state copiate perché "
                        "il controllo dei punti ha rilevato errori");
    if (!saltate.isEmpty())
        UI().MostraFinestraTesto(Traduci("Attenzione: le seguenti linee non sono state copiate"),
                                 saltate, false, "SOMMALINEE_" + GlobaliLavoro.NomeLavoro, false);
    Scorri();
}

// ---- Opener -----------------------------------------------------------------------------

void ApriOpzioniAvanzatePunti(int n) {
    // The number from the menu is passed on unchanged as the page, so it has to match a position
    // in DatiPagine.
    MostraFinestraPunti<TFinOpzioniAvanzatePunti>(n);
}
