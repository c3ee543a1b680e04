#include "survey/points/TFinOpzioniAvanzatePunti.h"

#include "foundation/CADGlobali.h"
#include "foundation/FunzioniVarie.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "survey/dtm/ScelteRadioQt.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/PulsantiLavoriQt.h"
#include "survey/jobs/VELControlloPunti.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELScorriTabellaQt.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/points/CampoNumericoQt.h"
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

const QColor ColoreColonneModificate(0, 128, 128);

// The grid of the tools: once a tool changed columns, those are painted teal and the marks
// of the points check are no longer shown.
class ModelloPuntiStrumenti : public ModelloPunti {
  public:
    ModelloPuntiStrumenti(Tabella& punti, const QString& lavoro, const QStringList& modificate)
        : ModelloPunti(punti, lavoro), Modificate(modificate) {
        ImpostaModificabile(false);
    }

    QVariant data(const QModelIndex& indice, int ruolo) const override {
        if (ruolo == Qt::BackgroundRole && !Modificate.isEmpty() &&
            !ModelloPunti::data(indice, RuoloSconosciuta).toBool()) {
            const QString campo = NomeCampo(indice.column());
            for (const QString& prefisso : Modificate)
                if (campo.startsWith(prefisso.trimmed(), Qt::CaseInsensitive))
                    return ColoreColonneModificate;
            return {};
        }
        return ModelloPunti::data(indice, ruolo);
    }

  private:
    QStringList Modificate;
};

struct DatiPagina {
    const char* Titolo;
    const char* Pannello;
};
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

QLabel* TestoFissoPannello(QWidget* genitore, const char* testo) {
    return new QLabel(Traduci(QString::fromUtf8(testo)), genitore);
}

QLabel* EtichettaDato(QWidget* genitore, const char* nome) {
    auto* etichetta = new QLabel(genitore);
    etichetta->setObjectName(QString::fromLatin1(nome));
    return etichetta;
}

QCheckBox* CasellaPannello(QWidget* genitore, const char* nome, const char* testo) {
    auto* casella = new QCheckBox(Traduci(QString::fromUtf8(testo)), genitore);
    casella->setObjectName(QString::fromLatin1(nome));
    return casella;
}

// A job's group: its folder and file name, shown, and "Sfoglia..." that names it.
QGroupBox* GruppoLavoro(QWidget* genitore, const char* titolo, const char* cartella,
                        const char* nome, const char* pulsante, QLabel*& etichettaCartella,
                        QLabel*& etichettaNome, QPushButton*& sfoglia) {
    auto* gruppo = new QGroupBox(Traduci(QString::fromUtf8(titolo)), genitore);
    etichettaCartella = EtichettaDato(gruppo, cartella);
    etichettaNome = EtichettaDato(gruppo, nome);
    sfoglia = PulsanteLavori(gruppo, pulsante, "Sfoglia...");
    auto* righe = new QGridLayout(gruppo);
    righe->addWidget(TestoFissoPannello(gruppo, "Directory dei lavori:"), 0, 0);
    righe->addWidget(etichettaCartella, 0, 1);
    righe->addWidget(TestoFissoPannello(gruppo, "Nome lavoro:"), 1, 0);
    righe->addWidget(etichettaNome, 1, 1);
    righe->addWidget(sfoglia, 1, 2);
    return gruppo;
}

const QStringList SceltaModelli = {"Tutti gli strati/modelli", "Uno strato/modello"};

QString FiltroLavoriPunti() {
    return Traduci("Lavori Velmar") + " (*.vew *.VEW);;" + Traduci("Tutti i files") + " (*)";
}

QString CartellaDelFile(const QString& percorso) {
    return AggiungiBarraFinalePercorso(QFileInfo(percorso).absolutePath());
}

bool CartellaEsistente(const QLabel* etichetta) {
    const QString cartella = etichetta->text().trimmed();
    return !cartella.isEmpty() && QFileInfo(cartella).isDir();
}

} // namespace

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
    for (QCheckBox* c : pannello->findChildren<QCheckBox*>())
        connect(c, &QCheckBox::toggled, this, &TFinOpzioniAvanzatePunti::AbilitaControlli);
    for (QButtonGroup* g : pannello->findChildren<QButtonGroup*>())
        connect(g, &QButtonGroup::idClicked, this, &TFinOpzioniAvanzatePunti::AbilitaControlli);
    return pannello;
}

QLineEdit* TFinOpzioniAvanzatePunti::Numero(QWidget* genitore, const char* nome, const char* testo,
                                            const char* messaggio) {
    auto* campo = new QLineEdit(QString::fromLatin1(testo), genitore);
    campo->setObjectName(QString::fromLatin1(nome));
    const QString avviso = Traduci(QString::fromUtf8(messaggio));
    Numeri.push_back({campo, avviso});
    connect(campo, &QLineEdit::editingFinished, this,
            [campo, avviso] { ControllaCampoNumerico(campo, avviso); });
    return campo;
}

QComboBox* TFinOpzioniAvanzatePunti::ElencoModelli(QWidget* genitore, const char* nome) {
    auto* elenco = new QComboBox(genitore);
    elenco->setObjectName(QString::fromLatin1(nome));
    return elenco;
}

QWidget* TFinOpzioniAvanzatePunti::PannelloSomma() {
    auto* pannello = new QWidget(this);
    QGroupBox* lavoro =
        GruppoLavoro(pannello, "Lavoro da sommare:", "SommaNomeDirectory", "SommaNomeLavoro",
                     "SommaSfogliaButton", SommaNomeDirectory, SommaNomeLavoro, SommaSfogliaButton);

    auto* importa = new QGroupBox(Traduci("Scegliere come sommare gli strati/modelli:"), pannello);
    importa->setObjectName("SommaImporta");
    // Whole names in two columns: a name is never cut, so every row resolves as shown.
    SommaTabellaStrati = new QTreeWidget(importa);
    SommaTabellaStrati->setObjectName("SommaTabellaStrati");
    SommaTabellaStrati->setColumnCount(2);
    SommaTabellaStrati->setHeaderLabels(
        {Traduci("Strato/Modello da importare"), Traduci("Importa in")});
    SommaTabellaStrati->setRootIsDecorated(false);
    auto* titolo = TestoFissoPannello(importa, "Importa sullo strato/modello:");
    titolo->setObjectName("SommaTitElenco");
    SommaElencoStrati = ElencoModelli(importa, "SommaElencoStrati");
    auto* righe = new QGridLayout(importa);
    righe->addWidget(SommaTabellaStrati, 0, 0, 1, 2);
    righe->addWidget(titolo, 1, 0);
    righe->addWidget(SommaElencoStrati, 1, 1);
    SommaButton = PulsanteLavori(pannello, "SommaButton", "Somma");

    auto* riga = new QHBoxLayout(pannello);
    riga->setContentsMargins(0, 0, 0, 0);
    riga->addWidget(lavoro);
    riga->addWidget(importa, 1);
    riga->addWidget(SommaButton, 0, Qt::AlignBottom);
    connect(SommaSfogliaButton, &QPushButton::clicked, this,
            [this] { SfogliaButtonClick(SommaSfogliaButton); });
    connect(SommaTabellaStrati, &QTreeWidget::itemClicked, this,
            &TFinOpzioniAvanzatePunti::SommaTabellaStratiClick);
    connect(SommaTabellaStrati, &QTreeWidget::itemChanged, this,
            &TFinOpzioniAvanzatePunti::SommaTabellaStratiClick);
    connect(SommaElencoStrati, &QComboBox::activated, this,
            &TFinOpzioniAvanzatePunti::SommaElencoStratiClick);
    connect(SommaButton, &QPushButton::clicked, this, &TFinOpzioniAvanzatePunti::SommaButtonClick);
    return pannello;
}

QWidget* TFinOpzioniAvanzatePunti::PannelloDividi() {
    auto* pannello = new QWidget(this);
    auto* dividi = new QGroupBox(Traduci("Dividi piano quotato:"), pannello);
    DivQuotaMin = Numero(dividi, "DivQuotaMin", "0", "Attenzione: la Quota minore non è corretta");
    DivQuotaMax =
        Numero(dividi, "DivQuotaMax", "0", "Attenzione: la Quota maggiore non è corretta");
    QGroupBox* confronta = RiquadroScelte(dividi, "DivConfrontaQuota", Traduci("Confronta:"),
                                          SceltaModelli, DivConfrontaQuota);
    DivElencoQuote = ElencoModelli(dividi, "DivElencoQuote");
    auto* righe = new QGridLayout(dividi);
    righe->addWidget(TestoFissoPannello(dividi, "Quota minore:"), 0, 0);
    righe->addWidget(DivQuotaMin, 0, 1);
    righe->addWidget(TestoFissoPannello(dividi, "Quota maggiore:"), 1, 0);
    righe->addWidget(DivQuotaMax, 1, 1);
    righe->addWidget(confronta, 2, 0, 1, 2);
    righe->addWidget(DivElencoQuote, 3, 0, 1, 2);

    QGroupBox* selezionati = GruppoLavoro(
        pannello, "Lavoro con punti selezionati:", "DivNomeDirectorySel", "DivNomeLavoroSel",
        "DivSfogliaSelButton", DivNomeDirectorySel, DivNomeLavoroSel, DivSfogliaSelButton);
    QGroupBox* rimanenti = GruppoLavoro(
        pannello, "Lavoro con punti rimanenti:", "DivNomeDirectoryRim", "DivNomeLavoroRim",
        "DivSfogliaRimButton", DivNomeDirectoryRim, DivNomeLavoroRim, DivSfogliaRimButton);
    DividiButton = PulsanteLavori(pannello, "DividiButton", "Dividi");
    auto* lavori = new QVBoxLayout;
    lavori->addWidget(selezionati);
    lavori->addWidget(rimanenti);
    auto* riga = new QHBoxLayout(pannello);
    riga->setContentsMargins(0, 0, 0, 0);
    riga->addWidget(dividi);
    riga->addLayout(lavori, 1);
    riga->addWidget(DividiButton, 0, Qt::AlignBottom);
    connect(DivSfogliaSelButton, &QPushButton::clicked, this,
            [this] { SfogliaButtonClick(DivSfogliaSelButton); });
    connect(DivSfogliaRimButton, &QPushButton::clicked, this,
            [this] { SfogliaButtonClick(DivSfogliaRimButton); });
    connect(DividiButton, &QPushButton::clicked, this,
            &TFinOpzioniAvanzatePunti::DividiButtonClick);
    return pannello;
}

QWidget* TFinOpzioniAvanzatePunti::PannelloAmplModQuote() {
    auto* pannello = new QWidget(this);
    QGroupBox* quali =
        RiquadroScelte(pannello, "AmplModQualiStrati", Traduci("Amplifica-Modifica-Azzera:"),
                       SceltaModelli, AmplModQualiStrati);
    AmplModElencoStrati = ElencoModelli(pannello, "AmplModElencoStrati");
    const QStringList applica = {"Tutti i valori", "Varlori compresi tra"};

    auto* fattore = new QGroupBox(pannello);
    AmplModCheckFattore = CasellaPannello(fattore, "AmplModCheckFattore", "Fattore moltiplicativo");
    AmplModFattore = Numero(fattore, "AmplModFattore", "1.000",
                            "Attenzione: il fattore moltiplicativo non è corretto");
    QGroupBox* fattoreApplica = RiquadroScelte(
        fattore, "AmplModFattoreApplica", Traduci("Applica a:"), applica, AmplModFattoreApplica);
    AmplModFattoreMin =
        Numero(fattore, "AmplModFattoreMin", "0", "Attenzione: il valore minimo non è corretto");
    AmplModFattoreMax =
        Numero(fattore, "AmplModFattoreMax", "0", "Attenzione: il valore massimo non è corretto");
    auto* f = new QGridLayout(fattore);
    f->addWidget(AmplModCheckFattore, 0, 0);
    f->addWidget(AmplModFattore, 0, 1);
    f->addWidget(fattoreApplica, 1, 0, 1, 2);
    f->addWidget(AmplModFattoreMin, 2, 0);
    f->addWidget(AmplModFattoreMax, 2, 1);

    auto* addendo = new QGroupBox(pannello);
    AmplModCheckQuota = CasellaPannello(addendo, "AmplModCheckQuota", "Quota da sommare alla base");
    AmplModQuota = Numero(addendo, "AmplModQuota", "0.000",
                          "Attenzione: la quota da aggiungere alla base non è corretta");
    QGroupBox* quotaApplica = RiquadroScelte(addendo, "AmplModQuotaApplica", Traduci("Applica a:"),
                                             applica, AmplModQuotaApplica);
    AmplModQuotaMin =
        Numero(addendo, "AmplModQuotaMin", "0", "Attenzione: il valore minimo non è corretto");
    AmplModQuotaMax =
        Numero(addendo, "AmplModQuotaMax", "0", "Attenzione: il valore massimo non è corretto");
    auto* q = new QGridLayout(addendo);
    q->addWidget(AmplModCheckQuota, 0, 0);
    q->addWidget(AmplModQuota, 0, 1);
    q->addWidget(quotaApplica, 1, 0, 1, 2);
    q->addWidget(AmplModQuotaMin, 2, 0);
    q->addWidget(AmplModQuotaMax, 2, 1);

    AmplModButton = PulsanteLavori(pannello, "AmplModButton", "Applica");
    auto* modelli = new QVBoxLayout;
    modelli->addWidget(quali);
    modelli->addWidget(AmplModElencoStrati);
    modelli->addStretch();
    auto* riga = new QHBoxLayout(pannello);
    riga->setContentsMargins(0, 0, 0, 0);
    riga->addLayout(modelli);
    riga->addWidget(fattore, 1);
    riga->addWidget(addendo, 1);
    riga->addWidget(AmplModButton, 0, Qt::AlignBottom);
    connect(AmplModButton, &QPushButton::clicked, this,
            &TFinOpzioniAvanzatePunti::AmplModButtonClick);
    return pannello;
}

QWidget* TFinOpzioniAvanzatePunti::PannelloSpostaStira() {
    auto* pannello = new QWidget(this);
    auto* dati = new QGroupBox(Traduci("Dati del rilievo:"), pannello);
    SpoStiDatiNordMin = EtichettaDato(dati, "SpoStiDatiNordMin");
    SpoStiDatiEstMin = EtichettaDato(dati, "SpoStiDatiEstMin");
    SpoStiDatiNordMax = EtichettaDato(dati, "SpoStiDatiNordMax");
    SpoStiDatiEstMax = EtichettaDato(dati, "SpoStiDatiEstMax");
    auto* d = new QGridLayout(dati);
    d->addWidget(TestoFissoPannello(dati, "Nord minore:"), 0, 0);
    d->addWidget(SpoStiDatiNordMin, 0, 1);
    d->addWidget(TestoFissoPannello(dati, "Est minore:"), 1, 0);
    d->addWidget(SpoStiDatiEstMin, 1, 1);
    d->addWidget(TestoFissoPannello(dati, "Nord maggiore:"), 2, 0);
    d->addWidget(SpoStiDatiNordMax, 2, 1);
    d->addWidget(TestoFissoPannello(dati, "Est maggiore:"), 3, 0);
    d->addWidget(SpoStiDatiEstMax, 3, 1);

    auto* sposta = new QGroupBox(pannello);
    SpoStiCheckSposta =
        CasellaPannello(sposta, "SpoStiCheckSposta", "Sposta rilievo in Est e Nord");
    SpoStiSpostaNord =
        Numero(sposta, "SpoStiSpostaNord", "0", "Attenzione: lo spostamento Nord non è corretto");
    SpoStiSpostaEst =
        Numero(sposta, "SpoStiSpostaEst", "0", "Attenzione: lo spostamento Est non è corretto");
    auto* s = new QGridLayout(sposta);
    s->addWidget(SpoStiCheckSposta, 0, 0, 1, 2);
    s->addWidget(TestoFissoPannello(sposta, "Spostamento Nord:"), 1, 0);
    s->addWidget(SpoStiSpostaNord, 1, 1);
    s->addWidget(TestoFissoPannello(sposta, "Spostamento Est:"), 2, 0);
    s->addWidget(SpoStiSpostaEst, 2, 1);

    auto* stira = new QGroupBox(pannello);
    SpoStiCheckStira = CasellaPannello(stira, "SpoStiCheckStira", "Stira valori in Est e Nord");
    SpoStiStiraNordMin =
        Numero(stira, "SpoStiStiraNordMin", "0", "Attenzione: il Nord minore non è corretto");
    SpoStiStiraNordMax =
        Numero(stira, "SpoStiStiraNordMax", "0", "Attenzione: il Nord maggiore non è corretto");
    SpoStiStiraEstMin =
        Numero(stira, "SpoStiStiraEstMin", "0", "Attenzione: l'Est minore non è corretto");
    SpoStiStiraEstMax =
        Numero(stira, "SpoStiStiraEstMax", "0", "Attenzione: l'Est maggiore non è corretto");
    auto* t = new QGridLayout(stira);
    t->addWidget(SpoStiCheckStira, 0, 0, 1, 4);
    t->addWidget(TestoFissoPannello(stira, "Nord minore:"), 1, 0);
    t->addWidget(SpoStiStiraNordMin, 1, 1);
    t->addWidget(TestoFissoPannello(stira, "Nord maggiore:"), 1, 2);
    t->addWidget(SpoStiStiraNordMax, 1, 3);
    t->addWidget(TestoFissoPannello(stira, "Est minore:"), 2, 0);
    t->addWidget(SpoStiStiraEstMin, 2, 1);
    t->addWidget(TestoFissoPannello(stira, "Est maggiore:"), 2, 2);
    t->addWidget(SpoStiStiraEstMax, 2, 3);

    SpoStiButton = PulsanteLavori(pannello, "SpoStiButton", "Applica");
    auto* riga = new QHBoxLayout(pannello);
    riga->setContentsMargins(0, 0, 0, 0);
    riga->addWidget(dati);
    riga->addWidget(sposta);
    riga->addWidget(stira, 1);
    riga->addWidget(SpoStiButton, 0, Qt::AlignBottom);
    connect(SpoStiButton, &QPushButton::clicked, this,
            &TFinOpzioniAvanzatePunti::SpoStiButtonClick);
    return pannello;
}

QWidget* TFinOpzioniAvanzatePunti::PannelloCopia() {
    auto* pannello = new QWidget(this);
    QGroupBox* destinazione =
        GruppoLavoro(pannello, "Lavoro di destinazione:", "CopiaNomeDirectory", "CopiaNomeLavoro",
                     "CopiaSfogliaButton", CopiaNomeDirectory, CopiaNomeLavoro, CopiaSfogliaButton);

    const auto gruppo = [&](const char* nome, const char* casella, const char* testo,
                            QCheckBox*& spunta, QLineEdit* min, QLineEdit* max,
                            const char* titoloMin, const char* titoloMax) {
        auto* g = new QGroupBox(pannello);
        g->setObjectName(QString::fromLatin1(nome));
        spunta = CasellaPannello(g, casella, testo);
        min->setParent(g);
        max->setParent(g);
        auto* l = new QGridLayout(g);
        l->addWidget(spunta, 0, 0, 1, 2);
        l->addWidget(TestoFissoPannello(g, titoloMin), 1, 0);
        l->addWidget(min, 1, 1);
        l->addWidget(TestoFissoPannello(g, titoloMax), 2, 0);
        l->addWidget(max, 2, 1);
        return g;
    };
    CopiaNordMin =
        Numero(pannello, "CopiaNordMin", "0", "Attenzione: il Nord minore non è corretto");
    CopiaNordMax =
        Numero(pannello, "CopiaNordMax", "0", "Attenzione: il Nord maggiore non è corretto");
    CopiaEstMin = Numero(pannello, "CopiaEstMin", "0", "Attenzione: l'Est minore non è corretto");
    CopiaEstMax = Numero(pannello, "CopiaEstMax", "0", "Attenzione: l'Est maggiore non è corretto");
    CopiaQuotaMin =
        Numero(pannello, "CopiaQuotaMin", "0", "Attenzione: la Quota minore non è corretto");
    CopiaQuotaMax =
        Numero(pannello, "CopiaQuotaMax", "0", "Attenzione: la Quota maggiore non è corretto");
    QGroupBox* nord = gruppo("CopiaGruppoNord", "CopiaCheckNord", "Coordinata Nord", CopiaCheckNord,
                             CopiaNordMin, CopiaNordMax, "Nord minore:", "Nord maggiore:");
    QGroupBox* est = gruppo("CopiaGruppoEst", "CopiaCheckEst", "Coordinata Est", CopiaCheckEst,
                            CopiaEstMin, CopiaEstMax, "Est minore:", "Est maggiore:");
    QGroupBox* quota =
        gruppo("CopiaGruppoQuota", "CopiaCheckQuota", "Coordinata Quota", CopiaCheckQuota,
               CopiaQuotaMin, CopiaQuotaMax, "Quota minore:", "Quota maggiore:");
    QGroupBox* confronta = RiquadroScelte(quota, "CopiaConfrontaQuota", Traduci("Confronta:"),
                                          SceltaModelli, CopiaConfrontaQuota);
    CopiaElencoStrati = ElencoModelli(quota, "CopiaElencoStrati");
    auto* lq = static_cast<QGridLayout*>(quota->layout());
    lq->addWidget(confronta, 0, 2, 3, 1);
    lq->addWidget(CopiaElencoStrati, 3, 0, 1, 3);
    CopiaButton = PulsanteLavori(pannello, "CopiaButton", "Copia");
    auto* riga = new QHBoxLayout(pannello);
    riga->setContentsMargins(0, 0, 0, 0);
    riga->addWidget(destinazione);
    riga->addWidget(nord);
    riga->addWidget(est);
    riga->addWidget(quota, 1);
    riga->addWidget(CopiaButton, 0, Qt::AlignBottom);
    connect(CopiaSfogliaButton, &QPushButton::clicked, this,
            [this] { SfogliaButtonClick(CopiaSfogliaButton); });
    connect(CopiaButton, &QPushButton::clicked, this, &TFinOpzioniAvanzatePunti::CopiaButtonClick);
    return pannello;
}

QWidget* TFinOpzioniAvanzatePunti::PannelloCancella() {
    auto* pannello = new QWidget(this);
    CancCheckNord = CasellaPannello(pannello, "CancCheckNord", "Coordinata Nord");
    CancNordMin = Numero(pannello, "CancNordMin", "0", "Attenzione: il Nord minore non è corretto");
    CancNordMax =
        Numero(pannello, "CancNordMax", "0", "Attenzione: il Nord maggiore non è corretto");
    CancCheckEst = CasellaPannello(pannello, "CancCheckEst", "Coordinata Est");
    CancEstMin = Numero(pannello, "CancEstMin", "0", "Attenzione: l'Est minore non è corretto");
    CancEstMax = Numero(pannello, "CancEstMax", "0", "Attenzione: l'Est maggiore non è corretto");
    CancCheckQuota = CasellaPannello(pannello, "CancCheckQuota", "Coordinata Quota");
    CancQuotaMin =
        Numero(pannello, "CancQuotaMin", "0", "Attenzione: la Quota minore non è corretto");
    CancQuotaMax =
        Numero(pannello, "CancQuotaMax", "0", "Attenzione: la Quota maggiore non è corretto");
    QGroupBox* confronta = RiquadroScelte(pannello, "CancConfrontaQuota", Traduci("Confronta:"),
                                          SceltaModelli, CancConfrontaQuota);
    CancElencoQuote = ElencoModelli(pannello, "CancElencoQuote");
    CancCheckAlternati = CasellaPannello(pannello, "CancCheckAlternati", "Punti alternati");
    CancCheckDist = CasellaPannello(pannello, "CancCheckDist", "Punti vicini");
    CancDistMax = Numero(pannello, "CancDistMax", "0", "Attenzione: la distanza non è corretta");
    CancellaButton = PulsanteLavori(pannello, "CancellaButton", "Cancella");

    auto* g = new QGridLayout(pannello);
    g->setContentsMargins(0, 0, 0, 0);
    const auto riga = [&](int r, QCheckBox* c, const char* min, QLineEdit* a, const char* max,
                          QLineEdit* b) {
        g->addWidget(c, r, 0);
        g->addWidget(TestoFissoPannello(pannello, min), r, 1);
        g->addWidget(a, r, 2);
        g->addWidget(TestoFissoPannello(pannello, max), r, 3);
        g->addWidget(b, r, 4);
    };
    riga(0, CancCheckNord, "Nord minore:", CancNordMin, "Nord maggiore:", CancNordMax);
    riga(1, CancCheckEst, "Est minore:", CancEstMin, "Est maggiore:", CancEstMax);
    riga(2, CancCheckQuota, "Quota minore:", CancQuotaMin, "Quota maggiore:", CancQuotaMax);
    g->addWidget(confronta, 0, 5, 3, 1);
    g->addWidget(CancElencoQuote, 3, 5);
    g->addWidget(CancCheckAlternati, 3, 0);
    g->addWidget(CancCheckDist, 4, 0);
    g->addWidget(TestoFissoPannello(pannello, "Distanza max:"), 4, 1);
    g->addWidget(CancDistMax, 4, 2);
    g->addWidget(CancellaButton, 4, 6, Qt::AlignBottom);
    g->setColumnStretch(5, 1);
    connect(CancellaButton, &QPushButton::clicked, this,
            &TFinOpzioniAvanzatePunti::CancellaButtonClick);
    return pannello;
}

QWidget* TFinOpzioniAvanzatePunti::PannelloCopiaAzzera() {
    auto* pannello = new QWidget(this);
    auto* copia = new QGroupBox(pannello);
    CopAzzCheckCopia = CasellaPannello(copia, "CopAzzCheckCopia", "Copia quote");
    CopAzzCopiaDa = ElencoModelli(copia, "CopAzzCopiaDa");
    CopAzzCopiaSu = ElencoModelli(copia, "CopAzzCopiaSu");
    CopAzzCopiaAzzera = CasellaPannello(copia, "CopAzzCopiaAzzera", "Azzera strato/modello");
    auto* c = new QGridLayout(copia);
    c->addWidget(CopAzzCheckCopia, 0, 0, 1, 2);
    c->addWidget(TestoFissoPannello(copia, "Copia da strato/modello:"), 1, 0);
    c->addWidget(CopAzzCopiaDa, 1, 1);
    c->addWidget(TestoFissoPannello(copia, "Copia su strato/modello:"), 2, 0);
    c->addWidget(CopAzzCopiaSu, 2, 1);
    c->addWidget(CopAzzCopiaAzzera, 3, 0, 1, 2);

    auto* azzera = new QGroupBox(pannello);
    CopAzzCheckAzzera = CasellaPannello(azzera, "CopAzzCheckAzzera",
                                        "Cambia quote uguali a 0 in quote sconosciute");
    QGroupBox* gruppo =
        RiquadroScelte(azzera, "CopAzzGruppoAzzera", QString(), SceltaModelli, CopAzzGruppoAzzera);
    CopAzzAzzeraElenco = ElencoModelli(azzera, "CopAzzAzzeraElenco");
    auto* a = new QVBoxLayout(azzera);
    a->addWidget(CopAzzCheckAzzera);
    a->addWidget(gruppo);
    a->addWidget(CopAzzAzzeraElenco);

    CopiaAzzeraQuoteButton = PulsanteLavori(pannello, "CopiaAzzeraQuoteButton", "Applica");
    auto* riga = new QHBoxLayout(pannello);
    riga->setContentsMargins(0, 0, 0, 0);
    riga->addWidget(copia, 1);
    riga->addWidget(azzera, 1);
    riga->addWidget(CopiaAzzeraQuoteButton, 0, Qt::AlignBottom);
    connect(CopiaAzzeraQuoteButton, &QPushButton::clicked, this,
            &TFinOpzioniAvanzatePunti::CopiaAzzeraQuoteButtonClick);
    return pannello;
}

QWidget* TFinOpzioniAvanzatePunti::PannelloCalibraPunti() {
    auto* pannello = new QWidget(this);
    QGroupBox* quali = RiquadroScelte(pannello, "CalPuntiQualiStrati", QString(), SceltaModelli,
                                      CalPuntiQualiStrati);
    CalPuntiElencoStrati = ElencoModelli(pannello, "CalPuntiElencoStrati");
    CalPuntiButton = PulsanteLavori(pannello, "CalPuntiButton", "Applica");
    auto* riga = new QHBoxLayout(pannello);
    riga->setContentsMargins(0, 0, 0, 0);
    riga->addWidget(quali);
    riga->addWidget(CalPuntiElencoStrati);
    riga->addStretch();
    riga->addWidget(CalPuntiButton, 0, Qt::AlignBottom);
    connect(CalPuntiButton, &QPushButton::clicked, this,
            &TFinOpzioniAvanzatePunti::CalPuntiButtonClick);
    return pannello;
}

void TFinOpzioniAvanzatePunti::AbilitaControlli() {
    const auto scelta = [](const QButtonGroup* g) { return g->checkedId(); };
    switch (Pagina) {
    case 1:
        DivElencoQuote->setEnabled(scelta(DivConfrontaQuota) == 1);
        DividiButton->setEnabled(!DivNomeLavoroSel->text().trimmed().isEmpty() &&
                                 !DivNomeLavoroRim->text().trimmed().isEmpty());
        break;
    case 2: {
        AmplModElencoStrati->setEnabled(scelta(AmplModQualiStrati) == 1);
        const bool f = AmplModCheckFattore->isChecked(), q = AmplModCheckQuota->isChecked();
        AmplModFattore->setEnabled(f);
        for (QAbstractButton* b : AmplModFattoreApplica->buttons())
            b->setEnabled(f);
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
        const bool nuovo = !CopiaNomeLavoro->text().trimmed().isEmpty();
        for (QCheckBox* c : {CopiaCheckNord, CopiaCheckEst, CopiaCheckQuota})
            c->parentWidget()->setEnabled(nuovo);
        CopiaButton->setEnabled(nuovo);
        CopiaNordMin->setEnabled(CopiaCheckNord->isChecked());
        CopiaNordMax->setEnabled(CopiaCheckNord->isChecked());
        CopiaEstMin->setEnabled(CopiaCheckEst->isChecked());
        CopiaEstMax->setEnabled(CopiaCheckEst->isChecked());
        const bool quota = CopiaCheckQuota->isChecked();
        CopiaQuotaMin->setEnabled(quota);
        CopiaQuotaMax->setEnabled(quota);
        for (QAbstractButton* b : CopiaConfrontaQuota->buttons())
            b->setEnabled(quota);
        CopiaElencoStrati->setEnabled(quota && scelta(CopiaConfrontaQuota) == 1);
        break;
    }
    case 5: {
        CancNordMin->setEnabled(CancCheckNord->isChecked());
        CancNordMax->setEnabled(CancCheckNord->isChecked());
        CancEstMin->setEnabled(CancCheckEst->isChecked());
        CancEstMax->setEnabled(CancCheckEst->isChecked());
        const bool quota = CancCheckQuota->isChecked();
        CancQuotaMin->setEnabled(quota);
        CancQuotaMax->setEnabled(quota);
        for (QAbstractButton* b : CancConfrontaQuota->buttons())
            b->setEnabled(quota);
        CancElencoQuote->setEnabled(quota && scelta(CancConfrontaQuota) == 1);
        CancDistMax->setEnabled(CancCheckDist->isChecked());
        break;
    }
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
    if (!ApriArchivio())
        return false;
    TitoliFissi = TitoliFissiPunti();
    Modelli = LeggiModelliPunti(&ApolloPunti, GlobaliLavoro.NomeLavoro);
    NomiModelli = LeggiNomiModelliPunti(&ApolloPunti, GlobaliLavoro.NomeLavoro);
    Modificate.clear();
    Opzioni = LeggiOpzioniEditaInputPunti();
    RicreaGriglia();
    ApplicaFontGriglia(GrigliaPunti, FontGrigliaPunti(Opzioni));
    setWindowState(windowState() | Qt::WindowMaximized);
    if (Pagina < 0 || Pagina >= NumeroPagine) {
        MostraMessaggio(Traduci("ATTENZIONE: Operazione sconosciuta!!"), MB_OK | MB_ICONWARNING);
        setWindowTitle(Traduci("Operazione sconosciuta"));
        return true;
    }
    setWindowTitle(Traduci(QString::fromUtf8(DatiPagine[Pagina].Titolo)));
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

void TFinOpzioniAvanzatePunti::OkButtonClick() {
    if (!ConfermaArchivio())
        return;
    for (const QString& lavoro : QStringList(LavoriCreati))
        RimuoviLavoroVuoto(lavoro);
    accept();
}

void TFinOpzioniAvanzatePunti::AnnullaButtonClick() {
    reject();
}

void TFinOpzioniAvanzatePunti::reject() {
    RipristinaArchivio();
    for (const QString& lavoro : QStringList(LavoriCreati))
        RimuoviLavoroVuoto(lavoro);
    QDialog::reject();
}

void TFinOpzioniAvanzatePunti::ImpostaButtonClick() {
    MostraImpostazioni(true);
    PagineChange(Pagine->currentIndex());
    GrigliaPunti->setFocus();
}

bool TFinOpzioniAvanzatePunti::ColonnaNascosta(const QString& campo) const {
    return FinestraPunti::ColonnaNascosta(campo) || (Opzioni.NascDesc && campo == "DESCRIZION") ||
           (Opzioni.NascNote && campo.startsWith("NOTA"));
}

// ---- Shared steps -----------------------------------------------------------------------

void TFinOpzioniAvanzatePunti::RicreaGriglia() {
    GrigliaPunti->setModel(nullptr);
    Griglia =
        std::make_unique<ModelloPuntiStrumenti>(ApolloPunti, GlobaliLavoro.NomeLavoro, Modificate);
    GrigliaPunti->setModel(Griglia.get());
    connect(GrigliaPunti->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { AggiornaStatoLavoro(); });
    NascondiColonneServizio();
    RiempiPagineModelli(Pagine, *Griglia, TitoliFissi);
    AggiornaStatoLavoro();
}

void TFinOpzioniAvanzatePunti::AggiornaVista() {
    RicreaGriglia();
    if (Griglia->rowCount() > 0)
        GrigliaPunti->setCurrentIndex(Griglia->index(0, 0));
    Pagine->setCurrentIndex(0);
    PagineChange(0);
}

bool TFinOpzioniAvanzatePunti::NumeriValidi() {
    for (const CampoNumero& n : Numeri)
        if (!ControllaCampoNumerico(n.Campo, n.Messaggio))
            return false;
    return true;
}

double TFinOpzioniAvanzatePunti::Valore(const QLineEdit* campo) const {
    return campo->text().trimmed().toDouble();
}

QString TFinOpzioniAvanzatePunti::ColonnaDi(const QString& nome) const {
    const QString colonna = CercaCampoModello(&ApolloPunti, GlobaliLavoro.NomeLavoro, nome);
    return ApolloPunti.PosizioneCampo(colonna) >= 0 ? colonna : QString();
}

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

void TFinOpzioniAvanzatePunti::RileggiPunti() {
    const QString percorso = ApolloPunti.Percorso();
    ApolloPunti.Abbandona();
    ApriTabellaSpiegando(ApolloPunti, percorso, Traduci("Errore durante l'apertura del lavoro"));
}

bool TFinOpzioniAvanzatePunti::EseguiStrumento(const std::function<bool()>& strumento,
                                               const std::vector<Tabella*>& altre) {
    Clessidra clessidra;
    GrigliaPunti->setModel(nullptr);
    Griglia.reset();
    bool riuscito = strumento();
    if (riuscito) {
        if (altre.empty()) {
            riuscito = ApolloPunti.SalvaIntera();
            if (!riuscito)
                SpiegaErroreTabella(ApolloPunti, Traduci("Impossibile salvare la tabella"));
        } else {
            TransazioneLavoro transazione(GlobaliLavoro.NomeLavoro,
                                          Traduci(QString::fromUtf8(DatiPagine[Pagina].Titolo)));
            transazione.Aggiungi(ApolloPunti);
            for (Tabella* t : altre)
                transazione.Aggiungi(*t);
            riuscito = transazione.Conferma();
            if (!riuscito)
                MostraErrore(transazione.Errore(), MB_OK | MB_ICONERROR);
        }
    }
    if (!riuscito)
        RileggiPunti();
    RicreaGriglia();
    return riuscito;
}

int TFinOpzioniAvanzatePunti::ControllaPuntiStrumento(QStringList& errori) {
    return ControllaPunti(ApolloPunti, errori);
}

void TFinOpzioniAvanzatePunti::MostraErrori(int esito, const QStringList& errori) {
    if (esito != 0)
        UI().MostraFinestraTesto(Traduci("Attenzione: sono stati rilevati i seguenti errori"),
                                 errori, false, "PTERRORS_" + GlobaliLavoro.NomeLavoro, false);
}

void TFinOpzioniAvanzatePunti::Scorri() {
    ScorriTabellaControllo(ApolloPunti, GrigliaPunti);
    GrigliaPunti->setFocus();
}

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
    AmplificaModificaQuote a;
    a.Fattore = AmplModCheckFattore->isChecked();
    a.F = Valore(AmplModFattore);
    a.FattoreNelIntervallo = AmplModFattoreApplica->checkedId() == 1;
    a.IntervalloFattore = {Valore(AmplModFattoreMin), Valore(AmplModFattoreMax)};
    a.Addendo = AmplModCheckQuota->isChecked();
    a.Q = Valore(AmplModQuota);
    a.AddendoNelIntervallo = AmplModQuotaApplica->checkedId() == 1;
    a.IntervalloAddendo = {Valore(AmplModQuotaMin), Valore(AmplModQuotaMax)};
    if (a.Fattore && std::abs(a.F) < 1e-7 &&
        MostraMessaggio(Traduci("ATTENZIONE: Il fattore moltiplicativo è uguale a 0! Tutte le "
                                "quote verranno azzerate!\nContinuare?"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const QStringList colonne = SelezioneModelli(AmplModQualiStrati, AmplModElencoStrati);
    if (colonne.isEmpty())
        return;
    QStringList errori;
    int esito = 0;
    if (!EseguiStrumento([&] {
            if (!ApplicaAmplificaModifica(ApolloPunti, colonne, a))
                return false;
            esito = ControllaPuntiStrumento(errori);
            return true;
        }))
        return;
    Modificate = colonne;
    AggiornaVista();
    MostraErrori(esito, errori);
    Scorri();
}

// ---- Page 6: copy and clear -------------------------------------------------------------

void TFinOpzioniAvanzatePunti::CopiaAzzeraQuoteButtonClick() {
    if (Pagina != 6)
        return GrigliaPunti->setFocus();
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
    if (!EseguiStrumento([&] {
            return CopiaAzzeraQuote(ApolloPunti, sorgente, destinazione,
                                    CopAzzCopiaAzzera->isChecked(), zeri);
        }))
        return;
    Modificate = zeri;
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
    for (auto [tabella, estensione] : {std::pair{&linee, ".vec"}, std::pair{&triangoli, ".vet"}}) {
        const QString percorso = RisolviPercorso(base + estensione);
        if (!QFileInfo::exists(percorso))
            continue;
        if (!ApriTabellaSpiegando(*tabella, percorso,
                                  Traduci("Errore durante l'apertura del lavoro")))
            return;
        altre.push_back(tabella);
    }
    QStringList errori;
    int esito = 0;
    const bool riuscito = EseguiStrumento(
        [&] {
            if (!ApplicaSpostaStira(ApolloPunti, linee.Aperta() ? &linee : nullptr,
                                    triangoli.Aperta() ? &triangoli : nullptr, attuale, mossa))
                return false;
            esito = ControllaPuntiStrumento(errori);
            return true;
        },
        altre);
    linee.Abbandona();
    triangoli.Abbandona();
    if (!riuscito)
        return;
    Modificate = {"EST", "NORD"};
    MostraEstensione(SpoStiDatiNordMin, SpoStiDatiEstMin, SpoStiDatiNordMax, SpoStiDatiEstMax);
    SpoStiStiraNordMax->setText(SpoStiDatiNordMax->text());
    SpoStiStiraNordMin->setText(SpoStiDatiNordMin->text());
    SpoStiStiraEstMax->setText(SpoStiDatiEstMax->text());
    SpoStiStiraEstMin->setText(SpoStiDatiEstMin->text());
    AggiornaVista();
    MostraErrori(esito, errori);
    Scorri();
}

// ---- Page 5: delete by criteria ---------------------------------------------------------

void TFinOpzioniAvanzatePunti::CancellaButtonClick() {
    if (Pagina != 5)
        return GrigliaPunti->setFocus();
    CriteriCancellazionePunti c;
    c.Nord = CancCheckNord->isChecked();
    c.Est = CancCheckEst->isChecked();
    c.Quota = CancCheckQuota->isChecked();
    c.Alternati = CancCheckAlternati->isChecked();
    c.Vicini = CancCheckDist->isChecked();
    if (!c.Nord && !c.Est && !c.Quota && !c.Alternati && !c.Vicini)
        return AvvisaStrumento("ATTENZIONE: E' necessario specificare almeno un criterio per il "
                               "confronto (\"Coordinata Nord\", \"Coordinata Est\" o "
                               "\"Coordinata Quota\")");
    if (c.Quota && CancElencoQuote->currentIndex() < 0)
        return AvvisaStrumento(
            "ATTENZIONE: E' necessario specificare uno strato/modello per il confronto");
    if (c.Quota) {
        c.Confronto = SelezioneModelli(CancConfrontaQuota, CancElencoQuote);
        if (c.Confronto.isEmpty())
            return;
    }
    if (!NumeriValidi())
        return;
    c.IntervalloNord = {Valore(CancNordMin), Valore(CancNordMax)};
    c.IntervalloEst = {Valore(CancEstMin), Valore(CancEstMax)};
    c.IntervalloQuota = {Valore(CancQuotaMin), Valore(CancQuotaMax)};
    c.Distanza = Valore(CancDistMax);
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
    AggiornaVista();
    GrigliaPunti->setFocus();
}

// ---- Page 7: calibration ----------------------------------------------------------------

void TFinOpzioniAvanzatePunti::CalPuntiButtonClick() {
    if (Pagina != 7)
        return GrigliaPunti->setFocus();
    if (CalPuntiQualiStrati->checkedId() < 0 ||
        (CalPuntiQualiStrati->checkedId() == 1 && CalPuntiElencoStrati->currentIndex() < 0))
        return AvvisaStrumento(
            "ATTENZIONE: E' necessario specificare quale strato/modello modificare");
    const QStringList colonne = SelezioneModelli(CalPuntiQualiStrati, CalPuntiElencoStrati);
    if (colonne.isEmpty())
        return;
    QStringList errori;
    int esito = 0;
    if (!EseguiStrumento([&] {
            if (!CalibraPunti(ApolloPunti, colonne))
                return false;
            esito = ControllaPuntiStrumento(errori);
            return true;
        }))
        return;
    Modificate = colonne;
    AggiornaVista();
    MostraErrori(esito, errori);
    Scorri();
}

// ---- Pages 1 and 4: new jobs ------------------------------------------------------------

QString TFinOpzioniAvanzatePunti::NuovoLavoro(const QString& titolo, const QString& cartella) {
    QString percorso = UI().ScegliFileDaSalvare(titolo, cartella, FiltroLavoriPunti()).trimmed();
    if (percorso.isEmpty() || CreaLavoro(nullptr, percorso) != 0)
        return QString();
    ScriviNomeModello(QFileInfo(percorso).completeBaseName(), "QUOTA1", "QUOTA1");
    // Kept as the labels show it, folder and file name.
    const QString creato = CartellaDelFile(percorso) + QFileInfo(percorso).fileName();
    LavoriCreati.append(creato);
    return creato;
}

void TFinOpzioniAvanzatePunti::RimuoviLavoroVuoto(const QString& percorso) {
    if (!LavoriCreati.removeAll(percorso))
        return;
    RimuoviLavoro(QFileInfo(percorso).completeBaseName());
}

void TFinOpzioniAvanzatePunti::SfogliaButtonClick(QPushButton* pulsante) {
    if (Pagina == 0) {
        const QString file = UI().ScegliFileDaAprire(
            Traduci("Seleziona lavoro"), SommaNomeDirectory->text(), FiltroLavoriPunti());
        if (file.trimmed().isEmpty())
            return;
        const QString altro = QFileInfo(file).completeBaseName().trimmed().toUpper();
        if (altro == GlobaliLavoro.NomeLavoro.trimmed().toUpper())
            return AvvisaStrumento(
                "Attenzione: il lavoro da sommare deve essere diverso dal lavoro corrente");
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
        const QString destinazione = SommaElencoStrati->currentText();
        SommaTabellaStrati->clear();
        for (const QString& nome : nomi) {
            auto* riga = new QTreeWidgetItem(SommaTabellaStrati, {nome.trimmed(), destinazione});
            riga->setCheckState(0, Qt::Checked);
        }
        SommaTabellaStrati->setEnabled(true);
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
    // The job named before for this target was never filled: it goes.
    if (!nome->text().trimmed().isEmpty())
        RimuoviLavoroVuoto(cartella->text() + nome->text());
    cartella->setText(CartellaDelFile(percorso));
    nome->setText(QFileInfo(percorso).fileName());
    AbilitaControlli();
}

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
    const IntervalloPunti intervallo{Valore(DivQuotaMin), Valore(DivQuotaMax)};
    std::vector<bool> selezionati(size_t(ApolloPunti.ContaRecord())), rimanenti;
    for (int r = 0; r < ApolloPunti.ContaRecord(); ++r)
        selezionati[size_t(r)] = QualcheModelloNelIntervallo(ApolloPunti, r, confronto, intervallo);
    rimanenti.reserve(selezionati.size());
    for (bool s : selezionati)
        rimanenti.push_back(!s);
    const QString sel = DivNomeDirectorySel->text() + DivNomeLavoroSel->text();
    const QString rim = DivNomeDirectoryRim->text() + DivNomeLavoroRim->text();
    QString errore;
    if (!ScriviPuntiScelti(ApolloPunti, selezionati, sel, errore) ||
        !ScriviPuntiScelti(ApolloPunti, rimanenti, rim, errore)) {
        MostraMessaggio(Traduci("ATTENZIONE: Impossibile accedere ad uno dei nuovi lavori") +
                            "\n(" + errore + ")",
                        MB_OK | MB_ICONWARNING);
        return;
    }
    LavoriCreati.removeAll(sel);
    LavoriCreati.removeAll(rim);
    AggiornaVista();
    GrigliaPunti->setFocus();
}

void TFinOpzioniAvanzatePunti::CopiaButtonClick() {
    if (Pagina != 4)
        return GrigliaPunti->setFocus();
    if (!CartellaEsistente(CopiaNomeDirectory))
        return AvvisaStrumento("ATTENZIONE: La directory specificata non esiste");
    const bool nord = CopiaCheckNord->isChecked(), est = CopiaCheckEst->isChecked(),
               quota = CopiaCheckQuota->isChecked();
    if (!nord && !est && !quota)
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
    QStringList confronto;
    if (quota) {
        confronto = SelezioneModelli(CopiaConfrontaQuota, CopiaElencoStrati);
        if (confronto.isEmpty())
            return;
    }
    Clessidra clessidra;
    const IntervalloPunti n{Valore(CopiaNordMin), Valore(CopiaNordMax)},
        e{Valore(CopiaEstMin), Valore(CopiaEstMax)},
        q{Valore(CopiaQuotaMin), Valore(CopiaQuotaMax)};
    std::vector<bool> tieni(size_t(ApolloPunti.ContaRecord()));
    for (int r = 0; r < ApolloPunti.ContaRecord(); ++r)
        tieni[size_t(r)] = (!est || e.Contiene(ApolloPunti.LeggiReale(r, "EST"))) &&
                           (!nord || n.Contiene(ApolloPunti.LeggiReale(r, "NORD"))) &&
                           (!quota || OgniModelloNelIntervallo(ApolloPunti, r, confronto, q));
    const QString nuovo = CopiaNomeDirectory->text() + CopiaNomeLavoro->text();
    QString errore;
    if (!ScriviPuntiScelti(ApolloPunti, tieni, nuovo, errore)) {
        MostraMessaggio(Traduci("ATTENZIONE: Impossibile copiare i punti sul nuovo lavoro") +
                            "\n(" + errore + ")",
                        MB_OK | MB_ICONWARNING);
        return;
    }
    LavoriCreati.removeAll(nuovo);
    AggiornaVista();
    GrigliaPunti->setFocus();
}

// ---- Page 0: sum of models --------------------------------------------------------------

void TFinOpzioniAvanzatePunti::RiempiElencoSomma() {
    SommaElencoStrati->clear();
    SommaElencoStrati->addItem(VoceNuovoModello());
    SommaElencoStrati->addItems(LeggiNomiModelliPunti(&ApolloPunti, GlobaliLavoro.NomeLavoro));
    SommaElencoStrati->setCurrentIndex(
        ApolloPunti.ContaRecord() == 0 && SommaElencoStrati->count() > 1 ? 1 : 0);
}

void TFinOpzioniAvanzatePunti::SommaTabellaStratiClick() {
    QTreeWidgetItem* riga = SommaTabellaStrati->currentItem();
    if (Pagina != 0 || !riga)
        return;
    SommaElencoStrati->setCurrentIndex(SommaElencoStrati->findText(riga->text(1).trimmed()));
    SommaElencoStrati->setEnabled(riga->checkState(0) == Qt::Checked);
}

void TFinOpzioniAvanzatePunti::SommaElencoStratiClick() {
    if (QTreeWidgetItem* riga = SommaTabellaStrati->currentItem(); Pagina == 0 && riga)
        riga->setText(1, SommaElencoStrati->currentText());
}

bool TFinOpzioniAvanzatePunti::RisolviRigheSomma(const Tabella& altra, const QString& altroLavoro,
                                                 std::vector<RigaSomma>& righe,
                                                 std::vector<int>& nuove) {
    Tabella archivio;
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
    GrigliaPunti->setModel(nullptr);
    Griglia.reset();
    for (int i : nuove) {
        const int numero =
            -AggiungiModelloPunti(ApolloPunti, GlobaliLavoro.NomeLavoro, true, 0, QuotaSconosciuta);
        if (numero <= 0) {
            MostraMessaggio(Traduci("Attenzione: errore durante la somma del lavoro (2)"),
                            MB_OK | MB_ICONERROR);
            RileggiPunti();
            AggiornaVista();
            return;
        }
        righe[size_t(i)].Destinazione = QStringLiteral("QUOTA%1").arg(numero);
        righe[size_t(i)].NotaDestinazione =
            CercaCampoNota(ApolloPunti, righe[size_t(i)].Destinazione);
    }
    Tabella linee, altreLinee;
    const QString fileLinee =
        RisolviPercorso(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vec");
    const QString fileAltreLinee =
        RisolviPercorso(SommaNomeDirectory->text().trimmed() + altroLavoro + ".vec");
    QStringList errori, saltate;
    int esito = 0;
    bool lineeCopiate = false;
    std::vector<Tabella*> altre;
    if (linee.Apri(fileLinee))
        altre.push_back(&linee);
    const bool riuscito = EseguiStrumento(
        [&] {
            IndicePosizioniPunti indice(ApolloPunti, altra.ContaRecord());
            if (!SommaPunti(ApolloPunti, altra, righe, indice))
                return false;
            esito = ControllaPuntiStrumento(errori);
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
    if (!riuscito)
        return;
    RiempiElencoSomma();
    Modelli = LeggiModelliPunti(&ApolloPunti, GlobaliLavoro.NomeLavoro);
    NomiModelli = LeggiNomiModelliPunti(&ApolloPunti, GlobaliLavoro.NomeLavoro);
    AggiornaVista();
    MostraErrori(esito, errori);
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
    MostraFinestraPunti<TFinOpzioniAvanzatePunti>(n);
}
