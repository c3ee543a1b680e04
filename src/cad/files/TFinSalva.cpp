/*
 * Asks for the file name, the entities and the DXF formats of a save, then writes the drawing. The
 * constructor builds the controls, and the first show fills them from the last chosen export
 * profile or, without one, from the format of the drawing's file. The format lists, the profile
 * values and the table below share one order, and a profile's place in its list is its number, so
 * indexes pass between them unconverted. Salva closes the dialog before writing, and the outcome
 * of the write is kept apart from the dialog's own result.
 */
#include "cad/files/TFinSalva.h"

#include "cad/files/CADDXF.h"
#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An item's position in `Voci` is the value stored in profiles and passed to the writer, so
// inserting or reordering items changes what existing profiles mean. `Nome` becomes the list's
// object name; the label and items are translated when the dialog is built.
struct DefinizioneFormato {
    const char* Nome;
    const char* Etichetta;
    std::initializer_list<const char*> Voci;
};

// The fourteen lists in the order of the profile record.
const DefinizioneFormato DefinizioniFormati[] = {
    {"Layer", "Formato layer:", {"Esteso", "Numerico", "AutoCAD"}},
    {"Fonti", "Formato fonti:", {"Nessuno", "Completo"}},
    {"Tipolinea", "Formato tipolinea:", {"Esteso", "AutoCAD", "Nessuno"}},
    {"Punti", "Formato punto:", {"Punto", "Croce +", "Croce x", "Nessuno"}},
    {"Tratteggi", "Formato tratteggio:", {"Esteso", "Nessuno", "Esploso"}},
    {"Area", "Formato area:", {"Esteso", "Nessuno", "Polilinea", "Linea"}},
    {"Colori",
     "Formato colori:",
     {"RGB 16M Colori", "AutoCAD 256 Colori", "Nero", "Nessuno", "Bianco (RGB)", "Bianco (AutoCAD)",
      "Completo ACI+RBG"}},
    {"PolilineaTipo", "Tipo di polilinea:", {"3D", "2D", "Automatico", "Linea"}},
    {"PolilineaChiusa", "Chiusura polilinea", {"Solo aperte", "Aperte/chiuse", "Automatico"}},
    {"AcadVer",
     "Versione CAD:",
     {"Nessuna", "AutoCAD 10", "AutoCAD 11-12-LT2", "AutoCAD 13-LT3(95)", "AutoCAD 14-LT97-LT98",
      "AutoCAD 2000-LT2000", "AutoCAD 2002-LT2002", "AutoCAD 2004-LT2004", "AutoCAD 2005-LT2005",
      "AutoCAD 2006-LT2006", "AutoCAD 2007-LT2007", "AutoCAD 2008-LT2008", "AutoCAD 2009-LT2009",
      "AutoCAD 2010-LT2010", "AutoCAD 2013-LT2013", "AutoCAD 2018-LT2018"}},
    {"Faccia3D", "Formato faccia 3D:", {"Faccia3D esteso", "Faccia3D Acad", "Polilinea", "Linea"}},
    {"Blocchi", "Formato blocchi:", {"Nessuno", "Completo"}},
    {"Gestori", "Formato gestori entita':", {"Nessuno", "Completo"}},
    {"Attributi", "Formato attributi:", {"Nessuno", "Esteso", "AutoCAD"}},
};

// These are positions in the table above and in `Formati`; they must be updated if its rows move.
constexpr int FormatoTratteggi = 4;
constexpr int FormatoVersione = 9;
constexpr int FormatoAttributi = 13;

} // namespace

// Builds and connects the controls only; the choices that depend on the drawing and the profiles
// are made in FormShow. The widgets belong to their Qt parents and are destroyed with the dialog.
TFinSalva::TFinSalva(QWidget* padre) : QDialog(padre) {
    setObjectName("TFinSalva");
    setWindowTitle(Traduci("Salva"));

    GrNome = RiquadroNominato(this, "GrNome", "Nome Del File:");
    NomeF = CampoNominato(GrNome, "NomeF");
    NomeF->setToolTip(Traduci("Nome esteso del file che verra' creato  premendo 'Salva'."));
    SfogliaButton = new QPushButton("...", GrNome);
    SfogliaButton->setObjectName("SfogliaButton");
    SfogliaButton->setToolTip(Traduci("Creail nome del file sfogliando le risorse"));
    auto* rigaNome = new QHBoxLayout(GrNome);
    rigaNome->addWidget(NomeF, 1);
    rigaNome->addWidget(SfogliaButton);

    GrEntita = RiquadroNominato(this, "GrEntita", "Entita':");
    SalvareTutto = SceltaNominata(GrEntita, "SalvareTutto", "Tutto");
    SalvareTutto->setToolTip(Traduci("Salva il DXF completo"));
    SalvareScongelate = SceltaNominata(GrEntita, "SalvareScongelate", "Solo entita' scongelate");
    SalvareScongelate->setToolTip(Traduci("Salva solo le entita' visibili"));
    SalvareSelezionate = SceltaNominata(GrEntita, "SalvareSelezionate", "Solo entita' selezionate");
    SalvareSelezionate->setToolTip(
        Traduci("Salva solo le entita' specificate dall'utente nella selezione"));
    auto* colonnaEntita = new QVBoxLayout(GrEntita);
    for (QRadioButton* scelta : {SalvareTutto, SalvareScongelate, SalvareSelezionate})
        colonnaEntita->addWidget(scelta);

    GrOpzioni = RiquadroNominato(this, "GrOpzioni", "Opzioni:");
    NumDecimali = new QSpinBox(GrOpzioni);
    NumDecimali->setObjectName("NumDecimali");
    NumDecimali->setRange(0, 9);
    // The decimals of the drawing's own save: a save under another name keeps the coordinates
    // as they are.
    NumDecimali->setValue(DecimaliDisegnoDXF);
    SoloEntita = CasellaNominata(GrOpzioni, "SoloEntita", "Salvare solo le entita'");
    SoloEntita->setToolTip(Traduci("Se attiva salva solo le entita' e salta la testa del DXF"));
    auto* colonnaOpzioni = new QGridLayout(GrOpzioni);
    colonnaOpzioni->addWidget(new QLabel(Traduci("Precisione: numero di decimali:"), GrOpzioni), 0,
                              0);
    colonnaOpzioni->addWidget(NumDecimali, 0, 1);
    colonnaOpzioni->addWidget(SoloEntita, 1, 0, 1, 2);

    GrComp = RiquadroNominato(this, "GrComp", "Compatibilita':");
    ElencoCompatibili = ElencoNominato(GrComp, "ElencoCompatibili");
    // Editable so that a new profile can be named. NoInsert keeps Enter from adding an item by
    // itself, which would put a name in the list with no stored profile behind its index.
    ElencoCompatibili->setEditable(true);
    ElencoCompatibili->setInsertPolicy(QComboBox::NoInsert);
    ElencoCompatibili->setToolTip(
        Traduci("Edita lista formati/Seleziona formati/Crea nuovi formati"));
    RegistraButton =
        Pulsante(GrComp, "RegistraButton", "Registra", nullptr, InvioPulsante::AncheAttivo);
    RegistraButton->setToolTip(
        Traduci("Memorizza ultimo formato/Memorizza parametri formati/Crea nuovo formato"));
    Espandi = new QToolButton(GrComp);
    Espandi->setObjectName("Espandi");
    Espandi->setText("...");
    Espandi->setToolTip(Traduci("Allarga la finestra e visualizza i parametri"));
    Tratto = new QFrame(GrComp);
    Tratto->setObjectName("Tratto");
    Tratto->setFrameShape(QFrame::HLine);
    // The fourteen lists sit in one widget, so hiding it folds them all at once.
    Parametri = new QWidget(GrComp);
    Parametri->setObjectName("Parametri");
    auto* grigliaFormati = new QGridLayout(Parametri);
    grigliaFormati->setContentsMargins(0, 0, 0, 0);
    int riga = 0;
    for (const DefinizioneFormato& definizione : DefinizioniFormati) {
        auto* etichetta = new QLabel(Traduci(definizione.Etichetta), Parametri);
        auto* elenco = new QComboBox(Parametri);
        elenco->setObjectName(definizione.Nome);
        for (const char* voce : definizione.Voci)
            elenco->addItem(Traduci(voce));
        // `riga` counts formats, not grid rows: two formats share a row, each with a label and a
        // list. Format 5 goes to row 2, columns 2 and 3.
        grigliaFormati->addWidget(etichetta, riga / 2, (riga % 2) * 2);
        grigliaFormati->addWidget(elenco, riga / 2, (riga % 2) * 2 + 1);
        // The attribute format travels to the writer and the profiles but changes nothing
        // in the file: it is not offered.
        if (riga == FormatoAttributi) {
            etichetta->hide();
            elenco->hide();
        }
        // Hidden or not, each list takes its slot, so a profile's values are loaded and read back
        // in full.
        Formati[riga++] = elenco;
    }
    Formati[9]->setToolTip(Traduci("Valore della variabile $ACADVER nella testa del DXF. Indica "
                                   "il codice della versione di AutoCAD"));
    NotaTratteggi = new QLabel(Parametri);
    NotaTratteggi->setObjectName("NotaTratteggi");
    // After fourteen formats `riga` is 14 and the note goes to row 7, the first free one, across
    // all four columns. Rounding up keeps it clear of a half-filled row if a format is added.
    grigliaFormati->addWidget(NotaTratteggi, (riga + 1) / 2, 0, 1, 4);
    // The note depends on these two lists alone; changes to the others leave it as it is.
    for (const int formato : {FormatoTratteggi, FormatoVersione})
        connect(Formati[formato], &QComboBox::currentIndexChanged, this,
                &TFinSalva::AggiornaNotaTratteggi);
    auto* colonnaComp = new QVBoxLayout(GrComp);
    auto* rigaProfilo = new QHBoxLayout;
    rigaProfilo->addWidget(ElencoCompatibili, 1);
    rigaProfilo->addWidget(RegistraButton);
    rigaProfilo->addWidget(Espandi);
    colonnaComp->addLayout(rigaProfilo);
    colonnaComp->addWidget(Tratto);
    colonnaComp->addWidget(Parametri);

    SalvaButton = Pulsante(this, "SalvaButton", "Salva", "Creazione fisica del file DXF.",
                           InvioPulsante::AncheAttivo);
    SalvaButton->setDefault(true);
    AnnullaButton = Pulsante(this, "AnnullaButton", "Annulla",
                             "Annulla l'operazione di salvataggio", InvioPulsante::AncheAttivo);

    auto* layout = new QVBoxLayout(this);
    // The window keeps to the size its contents ask for, so it shrinks and grows as the format
    // lists are folded or shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(GrNome);
    auto* rigaGruppi = new QHBoxLayout;
    rigaGruppi->addWidget(GrEntita);
    rigaGruppi->addWidget(GrOpzioni);
    layout->addLayout(rigaGruppi);
    layout->addWidget(GrComp);
    layout->addLayout(RigaPulsantiPiede({}, {SalvaButton, AnnullaButton}));

    connect(NomeF, &QLineEdit::textChanged, this, &TFinSalva::NomeFChange);
    connect(SfogliaButton, &QPushButton::clicked, this, &TFinSalva::SfogliaButtonClick);
    connect(Espandi, &QToolButton::clicked, this, &TFinSalva::EspandiClick);
    // Only choosing a stored profile loads its formats: typing a new name keeps the
    // formats being set up for it.
    connect(ElencoCompatibili, &QComboBox::activated, this, &TFinSalva::ElencoCompatibiliChange);
    connect(RegistraButton, &QPushButton::clicked, this, &TFinSalva::RegistraButtonClick);
    connect(SalvaButton, &QPushButton::clicked, this, &TFinSalva::SalvaButtonClick);
    connect(AnnullaButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Qt also sends show events when a window comes back, for instance after being minimized. The flag
// limits the setup to the first one, otherwise the user's choices would be reset.
void TFinSalva::showEvent(QShowEvent* evento) {
    if (!Aperto) {
        Aperto = true;
        FormShow();
    }
    QDialog::showEvent(evento);
}

void TFinSalva::FormShow() {
    // A single selected entity still proposes the whole drawing; from two selected on, the
    // selection is proposed.
    if (StatoCAD.ContatoreSelezionati < 2)
        SalvareTutto->setChecked(true);
    else
        SalvareSelezionate->setChecked(true);
    SoloEntita->setChecked(false);
    // Called directly because setting an empty name in an empty field emits no change, and Salva
    // would stay enabled for a drawing without a name.
    NomeFChange();
    ElencoCompatibili->clear();
    ElencoCompatibili->addItems(LeggiNomiProfiliEsportazione());
    const int iniziale = ProfiloEsportazioneIniziale();
    // The stored number serves as list index and profile number alike. With three profiles, 2
    // selects the last, while 3 selects none and leads to the file's own format below.
    ElencoCompatibili->setCurrentIndex(iniziale < ElencoCompatibili->count() ? iniziale : -1);
    if (ElencoCompatibili->currentIndex() >= 0) {
        // A profile holds no decimals, so the constructor's value stands in this case.
        ImpostaFormati(LeggiProfiloEsportazione(iniziale).Valori);
    } else {
        // No profile chosen: the format the drawing's file has, which a plain save writes (the
        // full dialect, styles included, for a drawing never saved).
        ElencoCompatibili->setEditText(QString());
        const FormatoDXF formato = FormatoFileDXF(StatoCAD.FileDisegno);
        NumDecimali->setValue(formato.Decimali);
        // ProfiloDaOpzioni leaves out the first writer option, so the entities-only box stays
        // unchecked whatever the file's format says.
        ImpostaFormati(ProfiloDaOpzioni(formato.Opzioni));
    }
    // Only the name and the buttons remain. The formats are loaded before this point because Salva
    // reads the hidden controls all the same.
    if (OpzioniEsportazioneNascoste()) {
        GrEntita->hide();
        GrOpzioni->hide();
        GrComp->hide();
        return;
    }
    // EspandiClick is a toggle: showing the lists first makes sure that the call folds them, so
    // the dialog opens compact.
    Parametri->show();
    EspandiClick();
}

// Folds the format lists away under the profile row, or shows them again.
void TFinSalva::EspandiClick() {
    // isHidden looks at the widget's own state, not at whether its window is on screen, so the
    // toggle works before the dialog appears too.
    Parametri->setVisible(Parametri->isHidden());
}

// The index is the profile's number. Only the formats are replaced: decimals, entity choice and
// file name stay as set.
void TFinSalva::ElencoCompatibiliChange(int indice) {
    if (indice >= 0)
        ImpostaFormati(LeggiProfiloEsportazione(indice).Valori);
}

void TFinSalva::RegistraButtonClick() {
    const QString nome = ElencoCompatibili->currentText().trimmed();
    const int k = RegistraProfiloEsportazione(nome, LeggiFormati());
    // A new profile gets the number after the last, which equals the item count, so it is
    // appended. An existing one takes the name as typed now: with A and B stored, "b" returns 1
    // and renames B, while "C" returns 2 and is added.
    if (k >= ElencoCompatibili->count())
        ElencoCompatibili->addItem(nome);
    else
        ElencoCompatibili->setItemText(k, nome);
    // Selecting from code does not emit `activated`, so the formats just stored are not loaded
    // again.
    ElencoCompatibili->setCurrentIndex(k);
}

void TFinSalva::NomeFChange() {
    SalvaButton->setEnabled(!NomeF->text().trimmed().isEmpty());
}

void TFinSalva::SfogliaButtonClick() {
    const QString file = UI().ScegliFileDaSalvare(Traduci("Sfoglia"), NomeF->text(),
                                                  "File DXF (*.dxf);;Tutti i files (*)");
    // A dismissed chooser leaves the name already in the field. A chosen name without a dot is
    // completed, "pianta" becoming "pianta.dxf".
    if (!file.trimmed().isEmpty())
        NomeF->setText(NomeFileDXF(file));
}

void TFinSalva::SalvaButtonClick() {
    // A file that exists under other letters is the one asked about and overwritten.
    const QString file = RisolviPercorso(NomeF->text().trimmed());
    if (file.isEmpty())
        return;
    // Any answer but Yes returns with the dialog still open, so another name can be given.
    if (EsisteFile(file) &&
        MostraMessaggio(Traduci("Il file esiste gia'. Sovrascrivere?"), MB_YESNO) != IDYES)
        return;
    // The dialog closes before the write, which cancels the command in progress and may show an
    // error box. Acceptance therefore says nothing about success; `Scritto` holds the result.
    accept();
    Scritto = ScriviDisegnoSuFile(file, Ambito(), NumDecimali->value(),
                                  OpzioniDaProfilo(SoloEntita->isChecked(), LeggiFormati()));
}

// Which of the hatch formats other programs read, for the version chosen.
void TFinSalva::AggiornaNotaTratteggi() {
    // The hatch format decides first: 1 is not saved, 2 is exploded into lines. Otherwise the
    // chosen version decides, compared by its place in the list, which must therefore stay in
    // ascending order.
    const int formato = Formati[FormatoTratteggi]->currentIndex();
    QString nota;
    if (formato == 1)
        nota = Traduci("Tratteggi non salvati");
    else if (formato == 2)
        nota = Traduci("Tratteggi esplosi in linee: letti da tutti i programmi");
    else if (Formati[FormatoVersione]->currentIndex() >= PrimaVersioneConHatchDXF)
        nota = Traduci("Tratteggi salvati come HATCH: letti da tutti i programmi");
    else
        nota = Traduci("Tratteggi nel formato del programma: gli altri programmi li leggono solo "
                       "\"Esploso\" o in una versione da AutoCAD 14");
    NotaTratteggi->setText(nota);
}

void TFinSalva::ImpostaFormati(const ValoriProfilo& valori) {
    // A value past the end of its list clears the choice instead of picking a wrong item: Fonti
    // has two items, so 2 gives -1.
    for (size_t i = 0; i < Formati.size(); ++i)
        Formati[i]->setCurrentIndex(valori[i] < Formati[i]->count() ? valori[i] : -1);
    // Needed because the lists signal only real changes: when the values loaded equal those
    // already shown, the note would otherwise remain empty.
    AggiornaNotaTratteggi();
}

// The inverse of ImpostaFormati, in the same order; a list with no choice gives -1.
ValoriProfilo TFinSalva::LeggiFormati() const {
    ValoriProfilo valori{};
    for (size_t i = 0; i < Formati.size(); ++i)
        valori[i] = Formati[i]->currentIndex();
    return valori;
}

// The scope handed to ScriviDisegnoSuFile: 0 everything, as in a plain save, 1 the unfrozen
// entities, 2 the selected ones.
int TFinSalva::Ambito() const {
    if (SalvareScongelate->isChecked())
        return 1;
    return SalvareSelezionate->isChecked() ? 2 : 0;
}

bool MostraSalvaConNome() {
    TFinSalva finestra(QApplication::activeWindow());
    // Set before the dialog runs: FormShow does not fill in the name, it only adjusts the Salva
    // button to it.
    finestra.NomeF->setText(StatoCAD.FileDisegno.trimmed());
    finestra.exec();
    // The result of exec is not used, since the dialog is accepted before the file is written and
    // the write can still fail.
    return finestra.Salvato();
}
