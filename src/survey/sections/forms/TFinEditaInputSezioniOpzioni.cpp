// The panels of the advanced operations of the section window (Tag -2 .. -6): what each
// shows, enables and checks; the operations themselves are VELOpzioniAvanzateSezione's.
#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/VARFinG.h"
#include "survey/jobs/VELControlloPunti.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/sections/forms/CriteriCancellaPuntiQt.h"
#include "survey/sections/forms/ModificaQuoteQt.h"
#include "survey/sections/forms/TFinEditaInputSezioni.h"
#include "survey/sections/forms/TFinSceltaSezione.h"
#include "survey/sections/store/ModelloSezione.h"
#include "survey/sections/store/VELEditaInputSezioni.h"
#include "survey/sections/store/VELOpzioniAvanzateSezione.h"
#include "survey/sections/store/VELSezioni.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <cmath>

namespace {

// The UTF-8 text goes through Traduci before it reaches the label, so callers pass the
// untranslated wording. The label belongs to its parent widget, and nobody has to delete it.
QLabel* Etichetta(QWidget* genitore, const char* testo) {
    return new QLabel(Traduci(QString::fromUtf8(testo)), genitore);
}

// Makes an empty label whose text is filled in later. For SommaNomeSezione and ImportaNomeSezione
// the text is also the only record of the user's choice: the button handlers read it back, so it
// must stay the plain section name or file path, without decoration.
QLabel* Valore(QWidget* genitore, const char* nome) {
    auto* etichetta = new QLabel(genitore);
    etichetta->setObjectName(QString::fromLatin1(nome));
    return etichetta;
}

} // namespace

// ---- Building ---------------------------------------------------------------------------

QLineEdit* TFinEditaInputSezioni::Numero(QWidget* genitore, const char* nome, const char* testo,
                                         const char* messaggio) {
    // Checked when the focus leaves it (eventFilter).
    return EditNumerico(genitore, this, nome, testo, messaggio);
}

void TFinEditaInputSezioni::CostruisciPannelloCancella() {
    QWidget* p = PannelloCancella;
    auto* riga = new QHBoxLayout(p);
    riga->setContentsMargins(0, 0, 0, 0);

    CancGruppoDati = RiquadroNominato(p, "CancGruppoDati", "Dati della sezione:");
    CancDatiNordMin = Valore(CancGruppoDati, "CancDatiNordMin");
    CancDatiNordMax = Valore(CancGruppoDati, "CancDatiNordMax");
    CancDatiEstMin = Valore(CancGruppoDati, "CancDatiEstMin");
    CancDatiEstMax = Valore(CancGruppoDati, "CancDatiEstMax");
    auto* dati = new QGridLayout(CancGruppoDati);
    const std::pair<const char*, QLabel*> voci[] = {{"Nord minore:", CancDatiNordMin},
                                                    {"Nord maggiore:", CancDatiNordMax},
                                                    {"Est minore:", CancDatiEstMin},
                                                    {"Est maggiore:", CancDatiEstMax}};
    // Fills the grid column by column: i = 0 and 1 go to rows 0 and 1 of column 0 (north), i = 2
    // and 3 to rows 0 and 1 of column 2 (east). The value sits one column to the right of its
    // caption, in columns 1 and 3. The order of voci therefore decides the layout.
    for (int i = 0; i < 4; ++i) {
        dati->addWidget(Etichetta(CancGruppoDati, voci[i].first), i % 2, (i / 2) * 2);
        dati->addWidget(voci[i].second, i % 2, (i / 2) * 2 + 1);
    }
    riga->addWidget(CancGruppoDati);

    CancCriteri = new CriteriCancellaPuntiQt(p, this);
    // The criteria widget creates the fields; the window only keeps a second set of pointers to
    // them, so that its own methods can reach them directly. The two lists are matched by position
    // alone: swapping two entries of the same type would still compile and would exchange, for
    // instance, a minimum with a maximum.
    std::tie(CancCheckNord, CancCheckEst, CancCheckQuota, CancNordMin, CancNordMax, CancEstMin,
             CancEstMax, CancQuotaMin, CancQuotaMax, CancConfrontaQuota, CancElencoQuote) =
        std::tuple(CancCriteri->CheckNord, CancCriteri->CheckEst, CancCriteri->CheckQuota,
                   CancCriteri->NordMin, CancCriteri->NordMax, CancCriteri->EstMin,
                   CancCriteri->EstMax, CancCriteri->QuotaMin, CancCriteri->QuotaMax,
                   CancCriteri->ConfrontaQuota, CancCriteri->ElencoQuote);
    riga->addWidget(CancCriteri);
    riga->addStretch();
    CancellaButton = Pulsante(p, "CancellaButton", "Cancella");
    riga->addWidget(CancellaButton);
    connect(CancellaButton, &QPushButton::clicked, this,
            &TFinEditaInputSezioni::CancellaButtonClick);
}

// One panel serves two operations, changing the heights and copying a layer. Both sets of controls
// are built here, and ImpostaAmplModQuote and ImpostaCopiaStrato then hide what the other
// operation needs. The factor and height groups are shared by both, through LeggiModifica.
void TFinEditaInputSezioni::CostruisciPannelloAmplModQuote() {
    QWidget* p = PannelloAmplModQuote;
    auto* riga = new QHBoxLayout(p);
    riga->setContentsMargins(0, 0, 0, 0);

    const ModelliModificaQuote modelli = CostruisciModelliModificaQuote(p, riga, "ElencoStratiDa");
    std::tie(AmplModQualiStrati, GruppoAmplModQualiStrati, AmplModElencoStrati, CopiaStrati,
             ElencoStratiDa, ElencoStratiA) =
        std::tuple(modelli.QualiStrati, modelli.GruppoQualiStrati, modelli.ElencoStrati,
                   modelli.Copia, modelli.Da, modelli.A);

    // The last argument tells the two groups apart: true builds the factor group, false the height
    // group. Their pointers go into separate members below, in the field order that LeggiModifica
    // repeats.
    const GruppoModificaQuote fattore = CostruisciGruppoModificaQuote(p, this, riga, true);
    const GruppoModificaQuote quota = CostruisciGruppoModificaQuote(p, this, riga, false);
    std::tie(AmplModCheckFattore, AmplModFattore, AmplModFattoreApplica,
             GruppoAmplModFattoreApplica, AmplModFattoreMin, AmplModFattoreMax) =
        std::tuple(fattore.Attiva, fattore.Valore, fattore.Applica, fattore.GruppoApplica,
                   fattore.Minimo, fattore.Massimo);
    std::tie(AmplModCheckQuota, AmplModQuota, AmplModQuotaApplica, GruppoAmplModQuotaApplica,
             AmplModQuotaMin, AmplModQuotaMax) =
        std::tuple(quota.Attiva, quota.Valore, quota.Applica, quota.GruppoApplica, quota.Minimo,
                   quota.Massimo);

    riga->addStretch();
    AmplModButton = Pulsante(p, "AmplModButton", "Applica");
    CopiaButton = Pulsante(p, "CopiaButton", "Copia");
    riga->addWidget(AmplModButton);
    riga->addWidget(CopiaButton);
    connect(AmplModButton, &QPushButton::clicked, this, &TFinEditaInputSezioni::AmplModButtonClick);
    connect(CopiaButton, &QPushButton::clicked, this, &TFinEditaInputSezioni::CopiaButtonClick);
}

void TFinEditaInputSezioni::CostruisciPannelloSomma() {
    QWidget* p = PannelloSomma;
    auto* riga = new QHBoxLayout(p);
    riga->setContentsMargins(0, 0, 0, 0);
    auto* distanza = new QGroupBox(Traduci("Inserire la distanza da sommare alla progressiva:"), p);
    // Starts at "0", so that a sum without further input adds no distance to the progressive. The
    // message is the one that belongs to this field when its content is not a valid number.
    SommaProgr = Numero(distanza, "SommaProgr", "0",
                        "Attenzione: la distanza da sommare alla progressiva non è corretta");
    (new QHBoxLayout(distanza))->addWidget(SommaProgr);
    auto* sezione = new QGroupBox(Traduci("Sezione da sommare:"), p);
    SommaNomeSezione = Valore(sezione, "SommaNomeSezione");
    SommaScegliButton = Pulsante(sezione, "SommaScegliButton", "Scegli...");
    auto* scelta = new QHBoxLayout(sezione);
    scelta->addWidget(SommaNomeSezione, 1);
    scelta->addWidget(SommaScegliButton);
    SommaButton = Pulsante(p, "SommaButton", "Somma");
    riga->addWidget(distanza);
    riga->addWidget(sezione, 1);
    riga->addStretch();
    riga->addWidget(SommaButton);
    connect(SommaScegliButton, &QPushButton::clicked, this,
            &TFinEditaInputSezioni::SommaScegliButtonClick);
    connect(SommaButton, &QPushButton::clicked, this, &TFinEditaInputSezioni::SommaButtonClick);
}

// Builds the choice of the file to import and the two lists that say which column receives the
// current height and which the design height. RiempiElenchiModelli fills both lists with the same
// entries.
void TFinEditaInputSezioni::CostruisciPannelloImporta() {
    QWidget* p = PannelloImportaVelmar8;
    auto* riga = new QHBoxLayout(p);
    riga->setContentsMargins(0, 0, 0, 0);
    auto* sezione = new QGroupBox(Traduci("Sezione da importare:"), p);
    ImportaNomeSezione = Valore(sezione, "ImportaNomeSezione");
    ImportaSfogliaButton = Pulsante(sezione, "ImportaSfogliaButton", "Sfoglia...");
    auto* scelta = new QHBoxLayout(sezione);
    scelta->addWidget(ImportaNomeSezione, 1);
    scelta->addWidget(ImportaSfogliaButton);
    ImportaElencoQAtt = ElencoNominato(p, "ImportaElencoQAtt");
    ImportaElencoQProg = ElencoNominato(p, "ImportaElencoQProg");
    auto* quote = new QGridLayout;
    quote->addWidget(Etichetta(p, "Importa quota attuale in:"), 0, 0);
    quote->addWidget(ImportaElencoQAtt, 0, 1);
    quote->addWidget(Etichetta(p, "Importa quota di progetto in:"), 1, 0);
    quote->addWidget(ImportaElencoQProg, 1, 1);
    ImportaButton = Pulsante(p, "ImportaButton", "Importa");
    riga->addWidget(sezione, 1);
    riga->addLayout(quote);
    riga->addStretch();
    riga->addWidget(ImportaButton);
    connect(ImportaSfogliaButton, &QPushButton::clicked, this,
            &TFinEditaInputSezioni::ImportaSfogliaButtonClick);
    connect(ImportaButton, &QPushButton::clicked, this, &TFinEditaInputSezioni::ImportaButtonClick);
}

// ---- Set-up and enabling ----------------------------------------------------------------

void TFinEditaInputSezioni::ImpostaCancella() {
    MostraSoloPannello(PannelloCancella);
    double maxEst = 0, maxNord = 0, minEst = 0, minNord = 0;
    // The four results are plain doubles returned by reference, maxima before minima and east
    // before north, while the labels below are filled north first. Keep the argument order when
    // touching this call, since the compiler cannot notice an exchange.
    CalcolaEstensionePunti(&ApolloSezione, QString(), maxEst, maxNord, minEst, minNord);
    const auto testo = [](double v) {
        return QString::number(v, 'f', StatoCAD.PrecisioneCoordinate).trimmed();
    };
    CancDatiNordMin->setText(testo(minNord));
    CancDatiNordMax->setText(testo(maxNord));
    CancDatiEstMin->setText(testo(minEst));
    CancDatiEstMax->setText(testo(maxEst));
    RiempiElenchiModelli();
    // Comes after the lists are filled, so that the enabling works on the final content of the
    // height list.
    CancCriteri->Abilita();
}

void TFinEditaInputSezioni::ImpostaAmplModQuote() {
    MostraSoloPannello(PannelloAmplModQuote);
    CopiaStrati->hide();
    CopiaButton->hide();
    // The single layer list starts disabled; it counts only when the choice with id 1 is checked,
    // as AmplModButtonClick reads it.
    AmplModElencoStrati->setEnabled(false);
    RiempiElenchiModelli();
}

void TFinEditaInputSezioni::ImpostaCopiaStrato() {
    MostraSoloPannello(PannelloAmplModQuote);
    AmplModQualiStrati->hide();
    AmplModButton->hide();
    RiempiElenchiModelli();
}

void TFinEditaInputSezioni::ImpostaSomma() {
    MostraSoloPannello(PannelloSomma);
    // Stays disabled until SommaScegliButtonClick has a section name, because the sum has nothing
    // to work on before that.
    SommaButton->setEnabled(false);
}

void TFinEditaInputSezioni::ImpostaImporta() {
    MostraSoloPannello(PannelloImportaVelmar8);
    ImportaButton->setEnabled(false);
    RiempiElenchiModelli();
}

// The lists show NomiModelli, but the handlers turn a selected index into a column through
// Modelli. The two lists must keep the same order and length, and a list that also offers the new
// model needs its own index rule: shifted by one in ElencoStratiA, past the end in the import
// lists.
void TFinEditaInputSezioni::RiempiElenchiModelli() {
    const bool vuota = ApolloSezione.ContaRecord() == 0;
    RiempiElenco(CancElencoQuote, NomiModelli, 0);
    RiempiElenco(AmplModElencoStrati, NomiModelli, 0);
    RiempiElenco(ElencoStratiDa, NomiModelli, 0);
    const QStringList conNuovo = QStringList{VoceNuovoModello()} + NomiModelli;
    // The new model is entry 0 here and the existing ones follow. An empty table with at least one
    // model starts on entry 1, the first existing model; a table with records starts on entry 0,
    // so a copy goes to a new column unless the user chooses otherwise.
    RiempiElenco(ElencoStratiA, conNuovo, vuota && conNuovo.size() > 1 ? 1 : 0);
    // The new model goes last here, so existing models keep the same index as in Modelli and need
    // no shift. With two models the entries are 0 and 1 for them and 2 for the new one.
    const QStringList nuovoInFondo = NomiModelli + QStringList{VoceNuovoModello()};
    const int iniziale = vuota && nuovoInFondo.size() > 1 ? 0 : 1;
    RiempiElenco(ImportaElencoQAtt, nuovoInFondo, iniziale);
    RiempiElenco(ImportaElencoQProg, nuovoInFondo, iniziale);
}

// ---- Values -----------------------------------------------------------------------------

bool TFinEditaInputSezioni::LeggiNumero(QLineEdit* edit, double& valore) {
    return LeggiEditNumerico(edit, valore, InVerifica);
}

// Gathers the twelve controls into the factor group first and the height group second, with the
// fields in the order of the std::tie calls in CostruisciPannelloAmplModQuote. A false result
// makes the callers stop before they touch the table.
bool TFinEditaInputSezioni::LeggiModifica(ModificaQuote& modifica) {
    return LeggiModificaQuote({AmplModCheckFattore, AmplModFattore, AmplModFattoreApplica,
                               GruppoAmplModFattoreApplica, AmplModFattoreMin, AmplModFattoreMax},
                              {AmplModCheckQuota, AmplModQuota, AmplModQuotaApplica,
                               GruppoAmplModQuotaApplica, AmplModQuotaMin, AmplModQuotaMax},
                              InVerifica, modifica);
}

// Common end of the operations: it records the changed columns, rebuilds the grid's model and
// returns the focus to the grid. The handlers that detached the model rely on it to attach one
// again. A caller may pass Cambiate itself to keep the earlier record; that is a self-assignment,
// which QStringList handles.
void TFinEditaInputSezioni::DopoOperazione(const QStringList& cambiate) {
    const QStringList primi = Modelli;
    Cambiate = cambiate;
    RicreaModello();
    // The copy in primi was taken before RicreaModello, which can change Modelli. The lists are
    // refilled only when the columns differ, since refilling them would put the selections back to
    // their initial entries.
    if (Modelli != primi)
        RiempiElenchiModelli();
    GrigliaSezione->setFocus();
}

// ---- Operations -------------------------------------------------------------------------

void TFinEditaInputSezioni::CancellaButtonClick() {
    if (!Aperta)
        return;
    CriteriCancellazione criteri;
    int modello = -1;
    // Reads the criteria before anything is detached or deleted, so a refused input leaves both
    // grid and table as they were.
    if (!CancCriteri->Leggi(InVerifica, criteri, modello))
        return;
    if (CancCheckQuota->isChecked()) {
        // A negative modello stands for all the columns. Otherwise the list holds just the chosen
        // one, and value() gives an empty string for an index outside Modelli, which the next test
        // catches along with an empty list.
        criteri.Modelli = modello >= 0 ? QStringList{Modelli.value(modello)} : Modelli;
        if (criteri.Modelli.isEmpty() || criteri.Modelli.contains(QString())) {
            MostraMessaggio(Traduci("ATTENZIONE: Impossibile accedere allo strato/modello "
                                    "specificato"),
                            MB_OK | MB_ICONWARNING);
            return;
        }
    }
    {
        Clessidra clessidra;
        // The view lets go of its model before records disappear from the table beneath it.
        // DopoOperazione builds a new one, so no return may be added between the two.
        GrigliaSezione->setModel(nullptr);
        CancellaPuntiSezione(ApolloSezione, criteri);
    }
    // An empty list clears Cambiate: the deletion removes points and leaves no column to record as
    // changed.
    DopoOperazione({});
}

void TFinEditaInputSezioni::AmplModButtonClick() {
    if (!Aperta)
        return;
    // Id 1 means a single layer and any other checked id means all of them. QButtonGroup gives -1
    // when nothing is checked, which the next test refuses.
    const bool unoStrato = GruppoAmplModQualiStrati->checkedId() == 1;
    if (GruppoAmplModQualiStrati->checkedId() < 0 ||
        (unoStrato && AmplModElencoStrati->currentIndex() < 0)) {
        MostraMessaggio(Traduci("ATTENZIONE: E' necessario specificare quale strato/modello "
                                "modificare"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    ModificaQuote modifica;
    if (!LeggiModifica(modifica))
        return;
    const QStringList colonne =
        unoStrato ? QStringList{Modelli.value(AmplModElencoStrati->currentIndex())} : Modelli;
    bool fatta = false;
    {
        Clessidra clessidra;
        fatta = AmplificaQuoteSezione(ApolloSezione, colonne, modifica);
    }
    // When the change was not made, the earlier Cambiate is passed back, so a failed attempt does
    // not erase the record of the last successful one.
    DopoOperazione(fatta ? colonne : Cambiate);
}

void TFinEditaInputSezioni::CopiaButtonClick() {
    if (!Aperta)
        return;
    if (ElencoStratiDa->currentIndex() < 0 || ElencoStratiA->currentIndex() < 0) {
        MostraMessaggio(Traduci("ATTENZIONE: E' necessario specificare gli strati/modelli"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    ModificaQuote modifica;
    if (!LeggiModifica(modifica))
        return;
    const QString da = Modelli.value(ElencoStratiDa->currentIndex());
    // Entry 0 of the destination list is the new model, so existing ones are shifted by one: entry
    // 2 is Modelli[1]. The source list has no such entry and uses its index directly.
    const bool nuovo = ElencoStratiA->currentIndex() == 0;
    QString a = nuovo ? QString() : Modelli.value(ElencoStratiA->currentIndex() - 1);
    {
        Clessidra clessidra;
        GrigliaSezione->setModel(nullptr);
        if (nuovo) {
            const int esito = AggiungiModelloSezione(ApolloSezione, GlobaliLavoro.NomeLavoro, 0,
                                                     NomeSezione, QuotaSconosciuta);
            // A negative result carries the number of the added column with its sign turned: -3
            // gives "QUOTA3". Zero or a positive value leaves the name empty, and the empty name
            // then skips the copy.
            a = esito < 0 ? "QUOTA" + QString::number(-esito) : QString();
        }
        // A refused copy takes its new column away again: a refused operation changes nothing.
        if (!a.isEmpty() && !CopiaQuoteSezione(ApolloSezione, da, a, modifica) && nuovo) {
            EliminaModelloSezione(ApolloSezione, NomeSezione, a);
            a.clear();
        }
    }
    // The operation may leave the table closed. An open table is left alone, a closed one is
    // opened again, and Aperta takes the outcome; this has to precede DopoOperazione, which
    // rebuilds the grid's model.
    Aperta = ApolloSezione.Aperta() || ApolloSezione.Apri(FileSezione(NomeSezione));
    DopoOperazione(a.isEmpty() ? Cambiate : QStringList{a});
    // Runs even if DopoOperazione found the columns unchanged, so the copy lists return to their
    // initial entries after each attempt that gets this far.
    RiempiElenchiModelli();
    DisattivaComandiModello();
}

void TFinEditaInputSezioni::SommaScegliButtonClick() {
    const QString sezione = ScegliSezione();
    // Leaving the choice without a section keeps the previous name, and the button stays as it
    // was.
    if (sezione.isEmpty())
        return;
    SommaNomeSezione->setText(sezione);
    SommaButton->setEnabled(true);
}

void TFinEditaInputSezioni::SommaButtonClick() {
    double scostamento = 0;
    // The number is read last: the field is only evaluated when the table is open and a section
    // has been chosen.
    if (!Aperta || SommaNomeSezione->text().isEmpty() || !LeggiNumero(SommaProgr, scostamento))
        return;
    QStringList nuove;
    {
        Clessidra clessidra;
        GrigliaSezione->setModel(nullptr);
        SommaSezione(ApolloSezione, GlobaliLavoro.NomeLavoro, NomeSezione, SommaNomeSezione->text(),
                     scostamento, nuove);
    }
    Aperta = ApolloSezione.Aperta() || ApolloSezione.Apri(FileSezione(NomeSezione));
    // An empty nuove means no new columns were reported, so the earlier Cambiate is kept.
    DopoOperazione(nuove.isEmpty() ? Cambiate : nuove);
}

void TFinEditaInputSezioni::ImportaSfogliaButtonClick() {
    const QString scelto = ImportaNomeSezione->text();
    // Browsing starts in the folder of the file already chosen, or in the remembered folder when
    // there is none yet.
    const QString cartella =
        scelto.isEmpty() ? CartellaImportazioneVelmar8() : QFileInfo(scelto).absolutePath();
    const QString file =
        UI().ScegliFileDaAprire(Traduci("Seleziona sezione"), cartella,
                                Traduci("Sezioni di velMAR 8.x (PS*.*);;Tutti i files (*.*)"));
    if (file.trimmed().isEmpty())
        return;
    ImportaNomeSezione->setText(file);
    // QFileInfo gives the folder without a final slash, so one is added: choosing "/rilievi/PS1"
    // stores "/rilievi/". It is written at the choice, so the folder is remembered even if the
    // import is never started.
    ScriviCartellaImportazioneVelmar8(QFileInfo(file).absolutePath() + "/");
    ImportaButton->setEnabled(true);
}

void TFinEditaInputSezioni::ImportaButtonClick() {
    if (!Aperta || ImportaNomeSezione->text().isEmpty())
        return;
    if (ImportaElencoQAtt->currentIndex() < 0) {
        MostraMessaggio(Traduci("ATTENZIONE: E' necessario specificare lo strato/modello su cui "
                                "importare la quota attuale"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    if (ImportaElencoQProg->currentIndex() < 0) {
        MostraMessaggio(Traduci("ATTENZIONE: E' necessario specificare lo strato/modello su cui "
                                "importare la quota di progetto"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    // The last entry, "< Nuovo >", is a new column: no existing one.
    const QString attuale = Modelli.value(ImportaElencoQAtt->currentIndex());
    // QStringList::value returns an empty string past the end instead of failing. With two models,
    // index 2 gives an empty name, and that is how the new column is requested for either height.
    const QString progetto = Modelli.value(ImportaElencoQProg->currentIndex());
    QStringList scritte;
    {
        Clessidra clessidra;
        GrigliaSezione->setModel(nullptr);
        ImportaSezioneVelmar8(ApolloSezione, GlobaliLavoro.NomeLavoro, NomeSezione,
                              ImportaNomeSezione->text(), attuale, progetto, scritte);
    }
    Aperta = ApolloSezione.Aperta() || ApolloSezione.Apri(FileSezione(NomeSezione));
    DopoOperazione(scritte.isEmpty() ? Cambiate : scritte);
}
