/*
 * Runs two jobs on the points table of the current job from one window: re-indexing with
 * renumbering, and generating a text file of points. The tag given at construction, 0 or 10, picks
 * the job; FormShow opens the table, loads the models and shows the matching panel, and the
 * handlers check the tag again. Renumbering and indexing take the model off the view before
 * touching the table, then rebuild the grid, with the ordering column tinted. Ok closes only if
 * ConfermaArchivio succeeds, while every rejection first goes through RipristinaArchivio.
 */
#include "survey/points/TFinIndicizzaGeneraAsciiPunti.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/PulsantiLavoriQt.h"
#include "survey/base/ScelteRadioQt.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/GrigliaPuntiQt.h"
#include "survey/points/ModelloPunti.h"
#include "survey/points/VELStampaPunti.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The model choice the renumbering page opens with; nothing writes it.
constexpr Impostazione<int> StratoRinumera{FileImpostazioniRilievo, "RINUMERA", "Strato", 0};

// The text-file export's last choices; the folder is the texts folder until one is chosen.
struct SceltaGeneraAscii {
    QString Cartella;
    // 1 is the id of the single-model button and 0 that of all the models, the same ids the
    // handlers compare with checkedId.
    int EsportaCome = 1;
    int FormatoFile = 0;
};
constexpr CampoImpostazioni<SceltaGeneraAscii> CampiGeneraAscii[] = {
    {"GENERAASCII", "DirAscii", &SceltaGeneraAscii::Cartella, "", PredefinitoDalRecord},
    {"GENERAASCII", "EsportaCome", &SceltaGeneraAscii::EsportaCome, 1},
    {"GENERAASCII", "FormatoFile", &SceltaGeneraAscii::FormatoFile, 0},
};
constexpr GruppoImpostazioni<SceltaGeneraAscii> ImpostazioniGeneraAscii{FileImpostazioniRilievo,
                                                                        CampiGeneraAscii};

void Avvisa(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

QLabel* Etichetta(QWidget* genitore, const char* testo) {
    return new QLabel(Traduci(QString::fromUtf8(testo)), genitore);
}

} // namespace

// Both panels are built whatever the tag, so every control pointer is valid in either job; they
// stay hidden until FormShow knows which one to show.
TFinIndicizzaGeneraAsciiPunti::TFinIndicizzaGeneraAsciiPunti(int tag, QWidget* genitore)
    : FinestraPunti("FinIndicizzaGeneraAsciiPunti",
                    Traduci("Indicizza/Rinumera - Genera File Ascii Punti"), genitore),
      Operazione(tag) {
    PannelloIndicizzaRinumera = CostruisciPannelloIndicizzaRinumera();
    PannelloGeneraAscii = CostruisciPannelloGeneraAscii();
    PannelloIndicizzaRinumera->hide();
    PannelloGeneraAscii->hide();
    AggiungiPannello(PannelloIndicizzaRinumera);
    AggiungiPannello(PannelloGeneraAscii);
    connect(OkButton, &QPushButton::clicked, this, &TFinIndicizzaGeneraAsciiPunti::OkButtonClick);
    connect(AnnullaButton, &QPushButton::clicked, this,
            &TFinIndicizzaGeneraAsciiPunti::AnnullaButtonClick);
    connect(ImpostaButton, &QPushButton::clicked, this,
            &TFinIndicizzaGeneraAsciiPunti::ImpostaButtonClick);
}

QWidget* TFinIndicizzaGeneraAsciiPunti::CostruisciPannelloIndicizzaRinumera() {
    auto* pannello = new QWidget(this);
    pannello->setObjectName("PannelloIndicizzaRinumera");
    auto* rinumerazione = new QGroupBox(Traduci("Rinumerazione:"), pannello);
    Carattere = CampoNominato(rinumerazione, "Carattere");
    QGroupBox* ambito =
        RiquadroScelte(rinumerazione, "RGStratoRin", QString(),
                       {"Tutti gli strati/modelli", "Strato/Modello:"}, RGStratoRin);
    NomeModelloRin = ElencoNominato(rinumerazione, "NomeModelloRin");
    RinumeraButton = Pulsante(rinumerazione, "RinumeraButton", "Rinumera");
    auto* righe = new QGridLayout(rinumerazione);
    righe->addWidget(Etichetta(rinumerazione, "Prefisso:"), 0, 0);
    righe->addWidget(Carattere, 0, 1);
    righe->addWidget(ambito, 1, 0, 1, 2);
    righe->addWidget(NomeModelloRin, 2, 0, 1, 2);
    righe->addWidget(RinumeraButton, 3, 1, Qt::AlignRight);

    auto* indicizzazione = new QGroupBox(Traduci("Indicizzazione:"), pannello);
    TipoIndice = new QGroupBox(indicizzazione);
    TipoIndice->setObjectName("TipoIndice");
    GruppoTipoIndice = new QButtonGroup(TipoIndice);
    // The grid layout is left empty here and belongs to the box; RiempiTipoIndice gets it back
    // with a cast to QGridLayout, so another kind of layout here would break that cast.
    new QGridLayout(TipoIndice);
    Indicizzabutton = Pulsante(indicizzazione, "Indicizzabutton", "Indicizza");
    auto* colonna = new QVBoxLayout(indicizzazione);
    colonna->addWidget(TipoIndice);
    colonna->addWidget(Indicizzabutton, 0, Qt::AlignRight);

    auto* riga = new QHBoxLayout(pannello);
    riga->setContentsMargins(0, 0, 0, 0);
    riga->addWidget(rinumerazione);
    riga->addWidget(indicizzazione, 1);
    connect(RGStratoRin, &QButtonGroup::idClicked, this,
            &TFinIndicizzaGeneraAsciiPunti::RGStratoRinClick);
    connect(RinumeraButton, &QPushButton::clicked, this,
            &TFinIndicizzaGeneraAsciiPunti::RinumeraButtonClick);
    connect(Indicizzabutton, &QPushButton::clicked, this,
            &TFinIndicizzaGeneraAsciiPunti::IndicizzabuttonClick);
    return pannello;
}

QWidget* TFinIndicizzaGeneraAsciiPunti::CostruisciPannelloGeneraAscii() {
    auto* pannello = new QWidget(this);
    pannello->setObjectName("PannelloGeneraAscii");
    NomeDirectory = CampoNominato(pannello, "NomeDirectory");
    NomeLavoro = CampoNominato(pannello, "NomeLavoro");
    // Both filled by "Sfoglia...", which also enables "Genera": a name typed here would
    // leave the button off with nothing to say why.
    NomeDirectory->setReadOnly(true);
    NomeLavoro->setReadOnly(true);
    SfogliaButton = Pulsante(pannello, "SfogliaButton", "Sfoglia...");
    QGroupBox* esporta =
        RiquadroScelte(pannello, "EsportaCome",
                       "Esporta:", {"Tutti gli strati/modelli", "Strato/modello:"}, EsportaCome);
    NomeModello = ElencoNominato(pannello, "NomeModello");
    QGroupBox* formati =
        RiquadroScelte(pannello, "FormatoFile",
                       "Scegliere il formato del file:", FormatiAsciiPunti(), FormatoFile);
    GeneraButton = Pulsante(pannello, "GeneraButton", "Genera");

    auto* file = new QGridLayout;
    file->addWidget(Etichetta(pannello, "Directory dei file Ascii:"), 0, 0);
    file->addWidget(NomeDirectory, 0, 1);
    file->addWidget(Etichetta(pannello, "Nome file:"), 1, 0);
    file->addWidget(NomeLavoro, 1, 1);
    file->addWidget(SfogliaButton, 1, 2);
    auto* sinistra = new QVBoxLayout;
    sinistra->addLayout(file);
    sinistra->addWidget(esporta);
    sinistra->addWidget(NomeModello);
    sinistra->addStretch();
    auto* riga = new QHBoxLayout(pannello);
    riga->setContentsMargins(0, 0, 0, 0);
    riga->addLayout(sinistra, 1);
    riga->addWidget(formati);
    riga->addWidget(GeneraButton, 0, Qt::AlignBottom);
    connect(EsportaCome, &QButtonGroup::idClicked, this,
            &TFinIndicizzaGeneraAsciiPunti::EsportaComeClick);
    connect(SfogliaButton, &QPushButton::clicked, this,
            &TFinIndicizzaGeneraAsciiPunti::SfogliaButtonClick);
    connect(GeneraButton, &QPushButton::clicked, this,
            &TFinIndicizzaGeneraAsciiPunti::GeneraButtonClick);
    return pannello;
}

// ---- Show, Ok, Annulla ------------------------------------------------------------------

bool TFinIndicizzaGeneraAsciiPunti::FormShow() {
    Clessidra clessidra;
    // Everything below reads the open table, so a failed opening returns false before either panel
    // is shown.
    if (!ApriArchivio())
        return false;
    TitoliFissi = TitoliFissiPunti();
    Modelli = LeggiModelliPunti(&ApolloPunti, GlobaliLavoro.NomeLavoro);
    // RicreaGriglia reads both the fixed titles and Ordinamento, so they are set before it. An
    // empty Ordinamento means that no column is tinted yet.
    Ordinamento.clear();
    RicreaGriglia();
    Opzioni = LeggiOpzioniEditaInputPunti();
    ApplicaFontGriglia(GrigliaPunti, FontGrigliaPunti(Opzioni));
    switch (Operazione) {
    case 0:
        ImpostaIndicizzaRinumera();
        break;
    case 10:
        ImpostaGeneraAscii();
        break;
    // An unknown tag leaves both panels hidden, but the window still opens on the grid and the
    // result is true.
    default:
        MostraMessaggio(Traduci("ATTENZIONE: Operazione sconosciuta!!"), MB_OK | MB_ICONWARNING);
        setWindowTitle(Traduci("Operazione sconosciuta"));
    }
    GrigliaPunti->setFocus();
    return true;
}

void TFinIndicizzaGeneraAsciiPunti::ImpostaIndicizzaRinumera() {
    setWindowTitle(Traduci("Indicizzazione/Rinumerazione Punti"));
    PannelloIndicizzaRinumera->show();
    RiempiTipoIndice();
    const int strato = StratoRinumera.Valore();
    SelezionaScelta(RGStratoRin, strato);
    NomeModelloRin->clear();
    NomeModelloRin->addItems(LeggiNomiModelliPunti(&ApolloPunti, GlobaliLavoro.NomeLavoro));
    // With no models the index is -1, which ModelloScelto turns into an empty name that the
    // handlers refuse.
    NomeModelloRin->setCurrentIndex(NomeModelloRin->count() > 0 ? 0 : -1);
    // Called by hand because idClicked is emitted for clicks and not when a button is checked by
    // code; without it the model list could start enabled or disabled against the choice shown.
    RGStratoRinClick();
}

// Makes one radio button for each index key of the table. The button's id is the key's position in
// Chiavi, which is how IndicizzabuttonClick finds the field again, so the two must stay in step.
void TFinIndicizzaGeneraAsciiPunti::RiempiTipoIndice() {
    Chiavi = ChiaviIndicePunti(ApolloPunti, GlobaliLavoro.NomeLavoro);
    auto* griglia = static_cast<QGridLayout*>(TipoIndice->layout());
    // One column more than a third of the keys, at most five, with the rows rounded up. Seven keys
    // give 7 / 3 + 1 = 3 columns and (7 + 2) / 3 = 3 rows, so key 4 lands in row 1, column 1. With
    // no keys the rows are 0, but the loop that divides by them does not run.
    const int colonne = std::min(int(Chiavi.size()) / 3 + 1, 5);
    const int righe = (int(Chiavi.size()) + colonne - 1) / colonne;
    for (int i = 0; i < int(Chiavi.size()); ++i) {
        auto* voce = new QRadioButton(Chiavi[size_t(i)].Voce, TipoIndice);
        voce->setObjectName(QStringLiteral("TipoIndice%1").arg(i));
        GruppoTipoIndice->addButton(voce, i);
        // Filled down the columns, as a radio group with columns is.
        griglia->addWidget(voce, i % righe, i / righe);
    }
    SelezionaScelta(GruppoTipoIndice, 0);
}

void TFinIndicizzaGeneraAsciiPunti::ImpostaGeneraAscii() {
    setWindowTitle(Traduci("Genera File Ascii"));
    PannelloGeneraAscii->show();
    SceltaGeneraAscii scelta;
    // Set before Leggi because the folder's entry takes its default from the record: with no
    // stored folder, this value is the one that remains.
    scelta.Cartella = StatoCAD.CartellaTesti;
    ImpostazioniGeneraAscii.Leggi(scelta);
    NomeDirectory->setText(scelta.Cartella);
    NomeLavoro->clear();
    SelezionaScelta(EsportaCome, scelta.EsportaCome);
    SelezionaScelta(FormatoFile, scelta.FormatoFile);
    NomeModello->clear();
    NomeModello->addItems(LeggiNomiModelliPunti(&ApolloPunti, GlobaliLavoro.NomeLavoro));
    NomeModello->setCurrentIndex(NomeModello->count() > 0 ? 0 : -1);
    EsportaComeClick();
    // The folder is remembered between openings but the file name starts empty, so generating
    // stays off until SfogliaButtonClick has supplied a name.
    GeneraButton->setEnabled(false);
}

void TFinIndicizzaGeneraAsciiPunti::OkButtonClick() {
    // When the confirmation fails the window stays open, and the user can try again or cancel.
    if (ConfermaArchivio())
        accept();
}

void TFinIndicizzaGeneraAsciiPunti::AnnullaButtonClick() {
    reject();
}

// Overrides the dialog's own rejection, so Escape and the window's close button restore the
// archive just as Annulla does. Restoring in AnnullaButtonClick alone would miss those two ways
// out.
void TFinIndicizzaGeneraAsciiPunti::reject() {
    RipristinaArchivio();
    QDialog::reject();
}

void TFinIndicizzaGeneraAsciiPunti::ImpostaButtonClick() {
    MostraImpostazioni(false);
    GrigliaPunti->setFocus();
}

// ---- Grid -------------------------------------------------------------------------------

void TFinIndicizzaGeneraAsciiPunti::RicreaGriglia() {
    // The column the table was last ordered by, teal.
    MostraGriglia(std::make_unique<ModelloPuntiTinto>(
                      ApolloPunti, GlobaliLavoro.NomeLavoro,
                      [ordinamento = Ordinamento](const QString& campo) {
                          // The test holds a copy of Ordinamento taken when the grid is made, so a
                          // new ordering shows only if it is set before RicreaGriglia is called.
                          // The field name is compared without regard to case.
                          return !ordinamento.isEmpty() &&
                                 campo.compare(ordinamento, Qt::CaseInsensitive) == 0;
                      },
                      false),
                  TitoliFissi);
}

// The lists show the model names while Modelli holds the values passed to the processing, and only
// the position links them: entry 2 of the list stands for Modelli[2]. Both must therefore keep the
// same order. With nothing selected the index is -1 and value returns an empty string instead of
// failing.
QString TFinIndicizzaGeneraAsciiPunti::ModelloScelto(const QComboBox* elenco) const {
    return Modelli.value(elenco->currentIndex());
}

// ---- Re-indexing and renumbering ----------------------------------------------------------

void TFinIndicizzaGeneraAsciiPunti::RGStratoRinClick() {
    if (Operazione == 0)
        NomeModelloRin->setEnabled(RGStratoRin->checkedId() == 1);
}

void TFinIndicizzaGeneraAsciiPunti::RinumeraButtonClick() {
    // The table can be closed here even though FormShow opened it: IndicizzabuttonClick closes it
    // and its reopening may fail.
    if (Operazione != 0 || !ApolloPunti.Aperta())
        return;
    const bool perModello = RGStratoRin->checkedId() == 1;
    const QString modello = perModello ? ModelloScelto(NomeModelloRin) : QString();
    // An empty model is what the choice of all the models passes to RinumeraPunti, so an empty
    // name under the single-model choice has to be stopped here or it would make that same call.
    if (perModello && modello.isEmpty()) {
        Avvisa(Traduci("ATTENZIONE: E' necessario indicare il nome dello strato/modello"));
        return;
    }
    // The view lets go of its model first, so that it does not read rows while their numbers are
    // changing.
    GrigliaPunti->setModel(nullptr);
    // Only a successful renumbering moves the tint to the NUM column; otherwise the previous
    // ordering stays marked.
    if (RinumeraPunti(ApolloPunti, GlobaliLavoro.NomeLavoro, Carattere->text(), modello))
        Ordinamento = "NUM";
    if (!ApolloPunti.Aperta())
        SpiegaErroreTabella(ApolloPunti, Traduci("Errore durante l'apertura del lavoro"));
    // The page is remembered and put back around the rebuild. PagineChange is called explicitly
    // because a tab bar signals only a real change of index, and the new grid needs the page
    // applied even when the index is the same.
    const int pagina = Pagine->currentIndex();
    RicreaGriglia();
    Pagine->setCurrentIndex(pagina);
    PagineChange(pagina);
    GrigliaPunti->setFocus();
}

void TFinIndicizzaGeneraAsciiPunti::IndicizzabuttonClick() {
    if (Operazione != 0 || !ApolloPunti.Aperta())
        return;
    const int scelta = GruppoTipoIndice->checkedId();
    // The id is -1 when no button is checked, which is also the case when the table gave no keys;
    // the range check covers both before Chiavi is indexed.
    if (scelta < 0 || scelta >= int(Chiavi.size())) {
        Avvisa(Traduci("Attenzione: è necessario specificare il tipo di indice"));
        return;
    }
    const QString campo = Chiavi[size_t(scelta)].Campo;
    // The path is copied while the table is still open, since both the indexing and the reopening
    // need it after Chiudi.
    const QString percorso = ApolloPunti.Percorso();
    // Taken apart from the outside in: the view drops the model, the model is destroyed, and only
    // then is the table it refers to closed. IndicizzaPunti works from the path, not from the open
    // table.
    GrigliaPunti->setModel(nullptr);
    Griglia.reset();
    ApolloPunti.Chiudi();
    // Ordering by ORDINE clears the tint, while any other field is marked: choosing NUM leaves
    // Ordinamento at "NUM". A failed indexing keeps the previous mark.
    if (IndicizzaPunti(percorso, campo))
        Ordinamento = campo == "ORDINE" ? QString() : campo;
    // The table is reopened whether or not the indexing succeeded. If that fails the view stays
    // without a model, and the handlers that need the table refuse to act because it is closed.
    if (!ApriTabellaSpiegando(ApolloPunti, percorso,
                              Traduci("Errore durante l'apertura del lavoro")))
        return;
    RicreaGriglia();
    GrigliaPunti->setFocus();
}

// ---- ASCII export -----------------------------------------------------------------------

void TFinIndicizzaGeneraAsciiPunti::EsportaComeClick() {
    if (Operazione == 10)
        NomeModello->setEnabled(EsportaCome->checkedId() == 1);
}

void TFinIndicizzaGeneraAsciiPunti::SfogliaButtonClick() {
    if (Operazione != 10)
        return;
    QString file = UI().ScegliFileDaSalvare(Traduci("Seleziona file"),
                                            AggiungiBarraFinale(NomeDirectory->text()),
                                            Traduci("File ascii") + QStringLiteral(" (*)"));
    // Leaving the file choice without a name changes nothing: an earlier folder and file name
    // stay, and so does the state of the generate button.
    if (file.trimmed().isEmpty())
        return;
    // Only a name without an extension gets one: "punti" becomes "punti.asc", while "punti.txt"
    // stays as it is.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".asc");
    const QFileInfo scelto(file);
    NomeDirectory->setText(AggiungiBarraFinale(scelto.absolutePath()));
    NomeLavoro->setText(scelto.fileName());
    GeneraButton->setEnabled(true);
}

// Checks the folder, the choice of models and the format in turn, stopping at the first that is
// missing with a warning. Only then are the choices stored and the file generated.
void TFinIndicizzaGeneraAsciiPunti::GeneraButtonClick() {
    if (Operazione != 10 || !ApolloPunti.Aperta())
        return;
    const QString cartella = NomeDirectory->text().trimmed();
    // The folder may come from the stored settings and have been removed since, so its existence
    // is checked again at this point.
    if (cartella.isEmpty() || !QFileInfo(cartella).isDir())
        return Avvisa(Traduci("ATTENZIONE: La directory specificata non esiste"));
    if (EsportaCome->checkedId() < 0)
        return Avvisa(Traduci("ATTENZIONE: E' necessario indicare come importare i dati"));
    const bool perModello = EsportaCome->checkedId() == 1;
    if (perModello && ModelloScelto(NomeModello).isEmpty())
        return Avvisa(Traduci("ATTENZIONE: E' necessario indicare il nome dello strato/modello"));
    if (FormatoFile->checkedId() < 0)
        return Avvisa(Traduci("ATTENZIONE: E' necessario indicare il formato del file da "
                              "generare"));
    // Stored before the generation, so the choices are offered again next time even if writing the
    // file fails.
    ImpostazioniGeneraAscii.Scrivi(
        {NomeDirectory->text(), EsportaCome->checkedId(), FormatoFile->checkedId()});
    // The generation takes a list in both cases: a single element for one model, or all of
    // Modelli.
    const QStringList modelli = perModello ? QStringList{ModelloScelto(NomeModello)} : Modelli;
    const QString file = AggiungiBarraFinale(cartella) + NomeLavoro->text().trimmed();
    if (!GeneraFileAsciiPunti(ApolloPunti, modelli, FormatoFile->checkedId(), file)) {
        MostraMessaggio(Traduci("Errore durante la generazione del file (3)"),
                        MB_OK | MB_ICONERROR);
        return;
    }
    // Back to the first row in the same column. With no current cell the column is -1, which max
    // raises to 0; an empty grid has no row to select and is skipped.
    if (Griglia->rowCount() > 0)
        GrigliaPunti->setCurrentIndex(
            Griglia->index(0, std::max(GrigliaPunti->currentIndex().column(), 0)));
    GrigliaPunti->setFocus();
}

// ---- Openers ----------------------------------------------------------------------------

void ApriIndicizzaRinumeraPunti(int n) {
    // The number is passed on as the tag, so only 0 opens the indexing and renumbering panel.
    MostraFinestraPunti<TFinIndicizzaGeneraAsciiPunti>(n);
}

void ApriGeneraFileAsciiPunti(int n) {
    // The offset of 10 keeps the export's tags apart from those of the other opener: 0 gives 10,
    // the one export tag that FormShow knows, while 1 would give 11 and the unknown-operation
    // message.
    MostraFinestraPunti<TFinIndicizzaGeneraAsciiPunti>(10 + n);
}
