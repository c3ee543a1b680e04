/*
 * Lets the user edit the program's preferences, moving them from a Preferenze record to the
 * widgets and back. The constructor builds the pages empty, and the first showing fills them from
 * the current preferences. Text fields are checked when the focus moves to another field and all
 * again on Ok. Only then is a new record collected, written to the settings file, applied and
 * handed to the main window; a refusal or a failed write keeps the dialog open with what was
 * typed.
 */
#include "shell/TFinPreferenze.h"

#include "cad/edit/TFinColore.h"
#include "forms/ControlliQt.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/Clessidra.h"
#include "foundation/CreazioneFinestre.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "shell/CADPreferenze.h"
#include "shell/CADTraduzioni.h"
#include "shell/TFinPrincipale.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// [COMPATIBILITA] PrototypeHide: 1 hides the page of the prototypes.
const Impostazione<int> PrototypeHide{FileImpostazioniCAD, "COMPATIBILITA", "PrototypeHide", 0};

// In these builders the visible text goes through Traduci(), while the name is handed to
// Nominato() untranslated.
QCheckBox* Casella(QWidget* padre, const char* nome, const char* testo) {
    return Nominato(new QCheckBox(Traduci(testo), padre), nome);
}

QLabel* Etichetta(QWidget* padre, const char* testo) {
    return new QLabel(Traduci(testo), padre);
}

// The spin box clamps what it is given to its range: with 0 to 6, a stored 8 would show as 6, and
// 6 is what Raccogli() would then return.
QSpinBox* Numero(QWidget* padre, const char* nome, int minimo, int massimo) {
    auto* numero = Nominato(new QSpinBox(padre), nome);
    numero->setRange(minimo, massimo);
    return numero;
}

// Entries that read the same in every language, such as numbers, pass false for `traduci`; they
// are then read as Latin-1.
QComboBox* Elenco(QWidget* padre, const char* nome, std::initializer_list<const char*> voci,
                  bool traduci) {
    auto* elenco = Nominato(new QComboBox(padre), nome);
    for (const char* voce : voci)
        elenco->addItem(traduci ? Traduci(voce) : QString::fromLatin1(voce));
    return elenco;
}

// The ids follow the order of the entries, from 0. FormShow() and Raccogli() rely on them, so
// swapping two entries would swap the meaning of the stored values.
QButtonGroup* GruppoScelte(QGroupBox* riquadro, std::initializer_list<const char*> voci) {
    auto* colonna = new QVBoxLayout(riquadro);
    auto* gruppo = new QButtonGroup(riquadro);
    int id = 0;
    for (const char* voce : voci) {
        auto* scelta = new QRadioButton(Traduci(voce), riquadro);
        colonna->addWidget(scelta);
        gruppo->addButton(scelta, id++);
    }
    return gruppo;
}

// A real as the fields show it: with the coordinate decimals, unless they would change it.
QString TestoReale(double valore, int decimali) {
    // With 2 decimals, 2.5 becomes "2.50", which reads back as the same number and is shown.
    // 1.2345 would become "1.23", which does not, so it is shown whole and an Ok without edits
    // cannot round it.
    const QString fisso = QString::number(valore, 'f', std::clamp(decimali, 0, 15));
    if (LeggiNumeroReale(fisso) == valore)
        return fisso;
    // Fifteen significant digits leave out the noise of binary fractions: the sum of 0.1 and 0.2
    // is shown as 0.3.
    return QString::number(valore, 'g', 15);
}

// A text that cannot be read counts as 0. Raccogli() uses this only on fields that OkButtonClick()
// has already passed through CampoExit().
double Reale(const QString& testo) {
    return LeggiNumeroReale(testo).value_or(0);
}

} // namespace

// Builds the widgets without values; these come with the first showing, in FormShow().
TFinPreferenze::TFinPreferenze(QWidget* padre) : QDialog(padre) {
    setObjectName("TFinPreferenze");
    setWindowTitle(Traduci("Preferenze"));
    Pagine = Nominato(new QTabWidget(this), "Pagine");
    // Every page's tab in sight: the dialog widens to them.
    Pagine->tabBar()->setUsesScrollButtons(false);
    // The order of the pages matters: FormShow() opens page 0 and shows or hides the prototypes by
    // their index, 2.
    Pagine->addTab(PaginaDesktop(), Traduci("Desktop"));
    Pagine->addTab(PaginaFormati(), Traduci("Formati"));
    Pagine->addTab(PaginaPrototipi(), Traduci("Prototipi"));
    Pagine->addTab(PaginaLingua(), Traduci("Lingua"));
    Pagine->addTab(PaginaVarie(), Traduci("Varie"));
    Pagine->addTab(PaginaVarie2(), Traduci("Varie2"));
    Pagine->addTab(PaginaEditor(), Traduci("Editor"));
    OkButton = Pulsante(this, "OkButton", "Ok");
    OkButton->setDefault(true);
    AnnullaButton = Pulsante(this, "AnnullaButton", "Annulla");
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(OkButton);
    pulsanti->addWidget(AnnullaButton);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(Pagine);
    colonna->addLayout(pulsanti);
    connect(OkButton, &QPushButton::clicked, this, &TFinPreferenze::OkButtonClick);
    connect(AnnullaButton, &QPushButton::clicked, this, &QDialog::reject);
    // Filled after the pages, whose functions create these fields. Ok checks them in this order,
    // so the first one refused is the one the user is taken to. The paths of the prototypes and
    // the name of the editor are not checked.
    CampiControllati = {Str[0],  Str[1],       Str[2],
                        Fattore, Limite,       CBLimiteTLinea,
                        Quota,   PrecisCerchi, ArrotondPolilinee->lineEdit()};
    for (QLineEdit* campo : CampiControllati)
        campo->installEventFilter(this);
}

QWidget* TFinPreferenze::PaginaDesktop() {
    auto* pagina = Nominato(new QWidget, "Desktop");
    VisBarraStrumenti = Casella(pagina, "VisBarraStrumenti", "Visualizza Barra Strumenti");
    VisBarreScorrimento = Casella(pagina, "VisBarreScorrimento", "Visualizza Barre Scorrimento");
    CurACAD = Casella(pagina, "CurACAD", "Visualizza Cursore A Tutto Schermo");
    // The rows must match ColoriSfondoOfferti one for one, because Raccogli() uses the current row
    // as an index into it. The control point colours below pair with ColoriPuntoControlloOfferti
    // in the same way.
    ColoriSfondo = Elenco(pagina, "ColoriSfondo", {"Nero", "Grigio", "Bianco"}, true);
    ColoriPControllo =
        Elenco(pagina, "ColoriPControllo",
               {"Nero", "Rosso", "Verde", "Blu", "Giallo", "Azzurro", "Magenta", "Bianco"}, true);
    // The 3D view is not offered: its background goes through the dialog as it was stored.
    LabelSfondo3D = Etichetta(pagina, "Scegliere il colore per lo sfondo 3D:");
    btColSfondo3D = Nominato(new QPushButton(pagina), "btColSfondo3D");
    LabelSfondo3D->hide();
    btColSfondo3D->hide();
    connect(btColSfondo3D, &QPushButton::clicked, this, &TFinPreferenze::btColSfondo3DClick);
    auto* griglia = new QFormLayout(pagina);
    griglia->addRow(VisBarraStrumenti);
    griglia->addRow(VisBarreScorrimento);
    griglia->addRow(CurACAD);
    griglia->addRow(Etichetta(pagina, "Colore dello sfondo:"), ColoriSfondo);
    griglia->addRow(Etichetta(pagina, "Colore dei punti di controllo:"), ColoriPControllo);
    griglia->addRow(LabelSfondo3D, btColSfondo3D);
    return pagina;
}

// The three text fields stand before, between and after the x and the y, the parts that
// DividiFormatoCoordinate() and ComponiFormatoCoordinate() exchange with the stored format.
QWidget* TFinPreferenze::PaginaFormati() {
    auto* pagina = Nominato(new QWidget, "Formati");
    auto* righe = new QVBoxLayout(pagina);
    auto* formato = new QHBoxLayout;
    const char* nomi[] = {"Str1", "Str2", "Str3"};
    for (size_t i = 0; i < Str.size(); ++i) {
        Str[i] = Nominato(new QLineEdit(pagina), nomi[i]);
        // AggiornaEsempio() reads all three fields, the decimals and the sample label, which do
        // not exist yet at this point. Setting a text before the page is complete would call it
        // too early.
        connect(Str[i], &QLineEdit::textChanged, this, &TFinPreferenze::AggiornaEsempio);
    }
    formato->addWidget(Str[0]);
    formato->addWidget(new QLabel(QStringLiteral("x"), pagina));
    formato->addWidget(Str[1]);
    formato->addWidget(new QLabel(QStringLiteral("y"), pagina));
    formato->addWidget(Str[2]);
    righe->addLayout(formato);
    Precisione = Numero(pagina, "Precisione", 0, 6);
    connect(Precisione, &QSpinBox::valueChanged, this, &TFinPreferenze::AggiornaEsempio);
    auto* decimali = new QHBoxLayout;
    decimali->addWidget(Etichetta(pagina, "Inserire il numero di decimali:"));
    decimali->addWidget(Precisione);
    righe->addLayout(decimali);
    Esempio = Nominato(new QLabel(pagina), "Esempio");
    Esempio->setToolTip(Traduci("Ecco come appariranno le coordinate"));
    righe->addWidget(Esempio);
    auto* ordine = Nominato(new QGroupBox(Traduci("Ordinamento:"), pagina), "Ordinamento");
    // Id 0 is (Est,Nord) and id 1 is (Nord,Est), the same numbers kept in OrdineCoordinate.
    Ordinamento = GruppoScelte(ordine, {"(Est,Nord)", "(Nord,Est)"});
    righe->addWidget(ordine);
    PrecisAngoli = Numero(pagina, "PrecisAngoli", 0, 6);
    auto* angoli = new QHBoxLayout;
    angoli->addWidget(Etichetta(pagina, "Decimali degli angoli:"));
    angoli->addWidget(PrecisAngoli);
    righe->addLayout(angoli);
    righe->addStretch();
    return pagina;
}

// Each of the three slots takes two rows of the grid, a label and below it the field with its
// button. Slot 2 ends on row 5, so the CAD prototype starts on row 6.
QWidget* TFinPreferenze::PaginaPrototipi() {
    auto* pagina = Nominato(new QWidget, "Prototipi");
    auto* griglia = new QGridLayout(pagina);
    const char* etichette[] = {"LabelVoce1", "LabelVoce2", "LabelVoce3"};
    const char* campi[] = {"Prototipo1", "Prototipo2", "PRototipo3"};
    const char* pulsanti[] = {"Voce1Button", "Voce2Button", "Voce3Button"};
    for (int i = 0; i < 3; ++i) {
        LabelVoce[i] = Nominato(new QLabel(pagina), etichette[i]);
        Prototipo[i] = Nominato(new QLineEdit(pagina), campi[i]);
        VoceButton[i] = Nominato(new QPushButton(QStringLiteral("..."), pagina), pulsanti[i]);
        // A push button in a dialog becomes the default one while it has the focus. Switched off
        // here, so that Enter still means Ok.
        VoceButton[i]->setAutoDefault(false);
        // The slot number is captured by value: `i` is gone by the time the button is pressed.
        connect(VoceButton[i], &QPushButton::clicked, this, [this, i] { VoceButtonClick(i); });
        griglia->addWidget(LabelVoce[i], 2 * i, 0, 1, 2);
        griglia->addWidget(Prototipo[i], 2 * i + 1, 0);
        griglia->addWidget(VoceButton[i], 2 * i + 1, 1);
    }
    griglia->addWidget(Etichetta(pagina, "Prototipo cad:"), 6, 0, 1, 2);
    ProtCad = Nominato(new QLineEdit(pagina), "ProtCad");
    CadButton = Nominato(new QPushButton(QStringLiteral("..."), pagina), "CadButton");
    CadButton->setAutoDefault(false);
    connect(CadButton, &QPushButton::clicked, this, &TFinPreferenze::CadButtonClick);
    griglia->addWidget(ProtCad, 7, 0);
    griglia->addWidget(CadButton, 7, 1);
    ChiedereProtCad = Casella(pagina, "ChiedereProtCad", "Chiedere prototipo CAD in nuovo");
    // toggled() also fires when the box is set from code, but only if its state changes, so
    // FormShow() still calls the handler itself.
    connect(ChiedereProtCad, &QCheckBox::toggled, this, &TFinPreferenze::ChiedereProtCadClick);
    griglia->addWidget(ChiedereProtCad, 8, 0, 1, 2);
    griglia->setRowStretch(9, 1);
    return pagina;
}

QWidget* TFinPreferenze::PaginaLingua() {
    auto* pagina = Nominato(new QWidget, "Lingua");
    auto* riquadro = new QGroupBox(Traduci("Selezionare la lingua desiderata:"), pagina);
    // Left empty here; CaricaElencoLingue() fills it when the dialog is first shown.
    ElencoLingue = Nominato(new QListWidget(riquadro), "ElencoLingue");
    (new QVBoxLayout(riquadro))->addWidget(ElencoLingue);
    (new QVBoxLayout(pagina))->addWidget(riquadro);
    return pagina;
}

QWidget* TFinPreferenze::PaginaVarie() {
    auto* pagina = Nominato(new QWidget, "Varie");
    AbilitaAutoSave = Casella(pagina, "AbilitaAutoSave", "Abilita Salvataggio Automatico");
    connect(AbilitaAutoSave, &QCheckBox::toggled, this, &TFinPreferenze::AbilitaAutoSaveClick);
    LabelSalvare = Etichetta(pagina, "Salvare ogni");
    // The lowest interval is one minute: autosave is turned off with the check box, not with a 0.
    Minuti = Numero(pagina, "Minuti", 1, 250);
    LabelMinuti = Etichetta(pagina, "minuti");
    Progressivo = Casella(pagina, "Progressivo", "Progressivo");
    auto* intervallo = new QHBoxLayout;
    intervallo->addWidget(LabelSalvare);
    intervallo->addWidget(Minuti);
    intervallo->addWidget(LabelMinuti);
    intervallo->addWidget(Progressivo);
    intervallo->addStretch();
    Fattore = Nominato(new QLineEdit(pagina), "Fattore");
    Limite = Nominato(new QLineEdit(pagina), "Limite");
    CBLimiteTLinea = Nominato(new QLineEdit(pagina), "CBLimiteTLinea");
    auto* griglia = new QFormLayout(pagina);
    griglia->addRow(AbilitaAutoSave);
    griglia->addRow(intervallo);
    griglia->addRow(Etichetta(pagina, "Inserire il fattore per lo zoom +/-:"), Fattore);
    griglia->addRow(Etichetta(pagina, "Limite per il tratteggio:"), Limite);
    griglia->addRow(Etichetta(pagina, "Limite per il tipolinea:"), CBLimiteTLinea);
    return pagina;
}

QWidget* TFinPreferenze::PaginaVarie2() {
    auto* pagina = Nominato(new QWidget, "Varie2");
    auto* righe = new QVBoxLayout(pagina);
    // Puts a field in a titled box of its own. The layout makes the field a child of that box,
    // still a descendant of the page, which is what Rifiuta() needs to find the page to open.
    const auto riquadro = [&](const char* titolo, QWidget* campo) {
        auto* gruppo = new QGroupBox(Traduci(titolo), pagina);
        (new QVBoxLayout(gruppo))->addWidget(campo);
        righe->addWidget(gruppo);
        return gruppo;
    };
    Quota = Nominato(new QLineEdit(pagina), "Quota");
    riquadro("Inserire il valore di default per la quota:", Quota);
    PrecisCerchi = Nominato(new QLineEdit(pagina), "PrecisCerchi");
    riquadro("Inserire la precisione per i cerchi/archi:", PrecisCerchi);
    PrecisPolilinee = Numero(pagina, "PrecisPolilinee", 2, 9);
    ArrotondPolilinee = Elenco(pagina, "ArrotondPolilinee", {"0.5", "0.6", "0.7", "0.8"}, false);
    // Other values than the four listed can be typed. A combo that is not editable has no line
    // edit, and both the constructor and Rifiuto() take the one of this combo.
    ArrotondPolilinee->setEditable(true);
    auto* polilinee = new QHBoxLayout;
    polilinee->addWidget(Etichetta(pagina, "Precisione:"));
    polilinee->addWidget(PrecisPolilinee);
    polilinee->addWidget(Etichetta(pagina, "Tipo arrotondamento:"));
    polilinee->addWidget(ArrotondPolilinee);
    righe->addLayout(polilinee);
    PuntoTesti = Casella(pagina, "PuntoTesti", "Disegnare il punto di inserimento dei testi");
    righe->addWidget(PuntoTesti);
    CbFastRigen = Casella(pagina, "CbFastRigen", "Utilizza rigenerazione veloce");
    riquadro("Velocita' di rigenerazione dei disegni", CbFastRigen);
    righe->addStretch();
    return pagina;
}

QWidget* TFinPreferenze::PaginaEditor() {
    auto* pagina = Nominato(new QWidget, "Editor");
    auto* riquadro = Nominato(new QGroupBox(Traduci("Editor di default:"), pagina), "TipoEdit");
    TipoEdit = GruppoScelte(riquadro, {"norBA Editor", "altro:"});
    // idClicked() answers the user's clicks only, not setChecked(), so FormShow() has to bring the
    // two controls below in line by itself.
    connect(TipoEdit, &QButtonGroup::idClicked, this, &TFinPreferenze::TipoEditClick);
    CBEdit = Elenco(pagina, "CBEdit", {"Word", "WordPad"}, false);
    CBEdit->setEditable(true);
    Sfoglia = Nominato(new QPushButton(QStringLiteral("..."), pagina), "Sfoglia");
    Sfoglia->setAutoDefault(false);
    connect(Sfoglia, &QPushButton::clicked, this, &TFinPreferenze::SfogliaClick);
    auto* altro = new QHBoxLayout;
    altro->addWidget(CBEdit, 1);
    altro->addWidget(Sfoglia);
    auto* righe = new QVBoxLayout(pagina);
    righe->addWidget(riquadro);
    righe->addLayout(altro);
    righe->addStretch();
    return pagina;
}

// Only the first showing fills the fields; another one, after the dialog was hidden, would
// overwrite what the user had typed.
void TFinPreferenze::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (Mostrata)
        return;
    Mostrata = true;
    FormShow();
}

// Copies the current preferences to the widgets, in the order of the pages. Raccogli() is its
// mirror: a setting added to one needs its line in the other, or it is shown and not saved, or
// saved with a value never shown.
void TFinPreferenze::FormShow() {
    const Preferenze p = PreferenzeCorrenti();
    const int decimali = p.PrecisioneCoordinate;
    Pagine->setCurrentIndex(0);
    // The main window shows its toolbar and scroll bars as they stand.
    const TFinPrincipale* principale = FinPrincipale;
    // isHidden() tells whether the bar itself was hidden, whatever the state of the window around
    // it. Without a main window the stored number decides, and only 1 means shown.
    VisBarraStrumenti->setChecked(principale ? !principale->BarraMenu->isHidden()
                                             : p.BarraStrumenti == 1);
    // The vertical bar answers for both.
    VisBarreScorrimento->setChecked(principale ? !principale->ScrollBarVerticale->isHidden()
                                               : p.BarreScorrimento == 1);
    CurACAD->setChecked(p.CursoreACAD);
    ColoriSfondo->setCurrentIndex(RigaColore(ColoriSfondoOfferti, p.ColoreSfondo, 0));
    ColoriPControllo->setCurrentIndex(
        RigaColore(ColoriPuntoControlloOfferti, p.ColoreEvidenziazione, 3));
    // The colour travels in a property of the button, where Raccogli() reads it back; the palette
    // only shows it.
    btColSfondo3D->setProperty("colore", p.ColoreSfondo3D);
    QPalette tavolozza = btColSfondo3D->palette();
    tavolozza.setColor(QPalette::Button, ColoreQt(p.ColoreSfondo3D));
    btColSfondo3D->setPalette(tavolozza);

    // Set before the texts; both changes already refresh the sample through their signals.
    Precisione->setValue(decimali);
    const std::array<QString, 3> testi = DividiFormatoCoordinate(p.FormatoCoordinate, decimali);
    for (size_t i = 0; i < Str.size(); ++i)
        Str[i]->setText(testi[i]);
    // Needed when nothing above changed: a precision of 0 and empty texts equal the initial state
    // of the widgets, so no signal comes and the sample would stay blank.
    AggiornaEsempio();
    Ordinamento->button(p.OrdineCoordinate == 1 ? 1 : 0)->setChecked(true);
    PrecisAngoli->setValue(p.PrecisioneAngoli);

    const QString prototipi[] = {p.Prototipo1, p.Prototipo2, p.Prototipo3};
    for (size_t i = 0; i < 3; ++i) {
        // A slot without a name is hidden but filled all the same, so its stored path comes back
        // unchanged from Raccogli().
        const QString nome = StatoCAD.NomiPrototipi[i];
        LabelVoce[i]->setText(Traduci(nome));
        Prototipo[i]->setText(prototipi[i]);
        for (QWidget* w : {static_cast<QWidget*>(LabelVoce[i]), static_cast<QWidget*>(Prototipo[i]),
                           static_cast<QWidget*>(VoceButton[i])})
            w->setVisible(!nome.isEmpty());
    }
    ProtCad->setText(p.PrototipoCad);
    ChiedereProtCad->setChecked(p.ChiedereProtCad);
    // Hiding the tab leaves the fields of the page filled, and Ok saves them as they were.
    Pagine->setTabVisible(2, PrototypeHide.Valore() != 1);

    CaricaElencoLingue(ElencoLingue, p.Lingua);

    AbilitaAutoSave->setChecked(p.AutosalvataggioAttivo);
    Minuti->setValue(p.MinutiAutosalvataggio);
    Progressivo->setChecked(p.AutosalvataggioProgressivo);
    Fattore->setText(TestoReale(p.IncrementoZoom, decimali));
    Limite->setText(QString::number(p.LimiteTratteggio));
    CBLimiteTLinea->setText(QString::number(p.LimiteTipoLinea));

    Quota->setText(TestoReale(p.QuotaDefault, decimali));
    PrecisCerchi->setText(TestoReale(p.PrecisioneCerchio, decimali));
    PrecisPolilinee->setValue(p.PrecisionePolilinea);
    // Set as text and not as a row, since the stored value may be none of those listed.
    ArrotondPolilinee->setEditText(TestoReale(p.ArrotondamentoPolilinea, decimali));
    PuntoTesti->setChecked(p.DisegnaTestiPunti);
    CbFastRigen->setChecked(p.Rigenera == 1);

    // 0 is the program's own editor; any other stored number selects the second choice and is
    // saved as 1.
    TipoEdit->button(p.TipoEditor == 0 ? 0 : 1)->setChecked(true);
    CBEdit->setEditText(p.AltroEditor);

    // The three handlers run once by hand: a box that was already in the state just set sends no
    // signal, and its dependent controls would keep the wrong enabling.
    AbilitaAutoSaveClick();
    ChiedereProtCadClick();
    TipoEditClick();
}

void TFinPreferenze::AggiornaEsempio() {
    Esempio->setText(
        EsempioCoordinate({Str[0]->text(), Str[1]->text(), Str[2]->text()}, Precisione->value()));
}

// Disabled controls keep their values, so switching autosave off and on again in the same session
// of the dialog loses nothing.
void TFinPreferenze::AbilitaAutoSaveClick() {
    const bool attivo = AbilitaAutoSave->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(LabelSalvare), static_cast<QWidget*>(Minuti),
                       static_cast<QWidget*>(LabelMinuti), static_cast<QWidget*>(Progressivo)})
        w->setEnabled(attivo);
}

// Asking for the prototype at each new drawing makes the fixed path idle: it is greyed but not
// erased, and Ok still saves it.
void TFinPreferenze::ChiedereProtCadClick() {
    const bool chiedere = ChiedereProtCad->isChecked();
    ProtCad->setEnabled(!chiedere);
    CadButton->setEnabled(!chiedere);
}

// The name of the other editor can be changed only while the second choice, id 1, is selected.
void TFinPreferenze::TipoEditClick() {
    const bool altro = TipoEdit->checkedId() == 1;
    CBEdit->setEnabled(altro);
    Sfoglia->setEnabled(altro);
}

// The chooser is titled with the name of the slot. An empty answer means that the user cancelled,
// and the path already there stays.
void TFinPreferenze::VoceButtonClick(int slot) {
    const QString file =
        UI().ScegliFileDaAprire(Traduci(StatoCAD.NomiPrototipi[static_cast<size_t>(slot)]),
                                StatoCAD.CartellaDisegni, QStringLiteral("DXF (*.dxf)"));
    if (!file.isEmpty())
        Prototipo[static_cast<size_t>(slot)]->setText(file);
}

void TFinPreferenze::CadButtonClick() {
    const QString file = UI().ScegliFileDaAprire(Traduci("Prototipo CAD"), StatoCAD.CartellaDisegni,
                                                 QStringLiteral("DXF (*.dxf)"));
    if (!file.isEmpty())
        ProtCad->setText(file);
}

void TFinPreferenze::SfogliaClick() {
    // The chooser opens in the folder of the present editor. A bare name such as "Word" has no
    // folder, so path() gives "." and the current directory is proposed.
    const QFileInfo attuale(CBEdit->currentText().trimmed());
    const QString file = UI().ScegliFileDaAprire(Traduci("File eseguibile editor"), attuale.path(),
                                                 Traduci("Tutti i file") + QStringLiteral(" (*)"));
    if (!file.isEmpty())
        CBEdit->setEditText(file);
}

// The colour window lives only for this question: it is created here, starts from the colour kept
// in the button's property, and is released whether the user accepts or cancels.
void TFinPreferenze::btColSfondo3DClick() {
    if (!CreaFinestra(FinColore))
        return;
    FinColore->ImpostaGestoreColore(false, false, btColSfondo3D->property("colore").toInt());
    if (FinColore->exec() == QDialog::Accepted)
        FinColore->ImpostaColoreSfondo3D(btColSfondo3D);
    EliminaFinestra(FinColore);
}

// Returns the message that explains why a field is refused, or an empty string when it is
// accepted. The three format texts have a check of their own; the other fields are looked up in a
// table that gives the kind of number expected.
QString TFinPreferenze::Rifiuto(QLineEdit* campo) const {
    if (std::find(Str.begin(), Str.end(), campo) != Str.end())
        return ControllaTestoFormato(campo->text());
    const std::pair<const QLineEdit*, CampoNumerico> numerici[] = {
        {Fattore, CampoNumerico::Fattore},
        {Limite, CampoNumerico::Limite},
        {CBLimiteTLinea, CampoNumerico::LimiteTipoLinea},
        {Quota, CampoNumerico::Quota},
        {PrecisCerchi, CampoNumerico::PrecisioneCerchi},
        {ArrotondPolilinee->lineEdit(), CampoNumerico::Arrotondamento}};
    for (const auto& [numerico, tipo] : numerici)
        if (numerico == campo)
            return ControllaCampo(tipo, campo->text());
    // A field in neither group is accepted unchecked, so one added to CampiControllati also needs
    // a row in the table above.
    return QString();
}

// The message comes first, then the page that holds the field is opened and the field focused with
// its text selected, ready to be typed over. The page has to come before the focus, because a
// field on a hidden page cannot take the keyboard.
void TFinPreferenze::Rifiuta(QLineEdit* campo, const QString& messaggio) {
    MostraMessaggio(messaggio, MB_OK | MB_ICONWARNING);
    for (int i = 0; i < Pagine->count(); ++i)
        if (Pagine->widget(i)->isAncestorOf(campo))
            Pagine->setCurrentIndex(i);
    campo->setFocus();
    campo->selectAll();
}

// True when the field may be left. Shared by the focus check, which ignores the answer, and by Ok,
// which stops at the first false.
bool TFinPreferenze::CampoExit(QLineEdit* campo) {
    const QString messaggio = Rifiuto(campo);
    if (messaggio.isEmpty())
        return true;
    Rifiuta(campo, messaggio);
    return false;
}

// Installed only on the fields of CampiControllati, all of them line edits, which is what makes
// the cast below valid. The event is passed on in every case, so the field still completes its own
// loss of focus.
bool TFinPreferenze::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(evento)->reason();
        // Leaving for another field of the dialog checks the field; Ok checks every field
        // itself, Annulla needs none, and another window taking the focus is no leaving.
        QWidget* verso = QApplication::focusWidget();
        // Qt has already moved on to the new widget when it sends FocusOut, so `verso` is where
        // the focus is going; it is null when no widget of the program takes it. The reasons
        // excluded cover a switch to another window and a menu opened over the field.
        const bool altroCampo = verso && verso != OkButton && verso != AnnullaButton &&
                                isAncestorOf(verso) && reason != Qt::ActiveWindowFocusReason &&
                                reason != Qt::PopupFocusReason;
        if (altroCampo)
            CampoExit(static_cast<QLineEdit*>(oggetto));
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Starts from the current preferences, so that a member with no widget in the dialog keeps its
// value instead of being reset.
Preferenze TFinPreferenze::Raccogli() const {
    Preferenze p = PreferenzeCorrenti();
    p.BarraStrumenti = VisBarraStrumenti->isChecked() ? 1 : 0;
    p.BarreScorrimento = VisBarreScorrimento->isChecked() ? 1 : 0;
    // A list with no current row gives -1; the first colour is taken then, since -1 would index
    // outside the table.
    p.ColoreSfondo =
        ColoriSfondoOfferti[static_cast<size_t>(std::max(0, ColoriSfondo->currentIndex()))];
    p.ColoreEvidenziazione = ColoriPuntoControlloOfferti[static_cast<size_t>(
        std::max(0, ColoriPControllo->currentIndex()))];
    p.CursoreACAD = CurACAD->isChecked();
    p.PrecisioneCoordinate = Precisione->value();
    // Uses the precision assigned just above, so the two lines must stay in this order.
    p.FormatoCoordinate = ComponiFormatoCoordinate({Str[0]->text(), Str[1]->text(), Str[2]->text()},
                                                   p.PrecisioneCoordinate);
    p.OrdineCoordinate = Ordinamento->checkedId() == 1 ? 1 : 0;
    // Autosave switched off keeps the interval and the numbering it had.
    p.AutosalvataggioAttivo = AbilitaAutoSave->isChecked();
    // The controls may show values different from the stored ones, clamped or edited before the
    // box was cleared; they are taken only when autosave is on.
    if (p.AutosalvataggioAttivo) {
        p.MinutiAutosalvataggio = Minuti->value();
        p.AutosalvataggioProgressivo = Progressivo->isChecked();
    }
    p.IncrementoZoom = Reale(Fattore->text());
    p.LimiteTratteggio = ConvertiTestoIntero(Limite->text());
    p.LimiteTipoLinea = ConvertiTestoIntero(CBLimiteTLinea->text());
    p.Prototipo1 = Prototipo[0]->text();
    p.Prototipo2 = Prototipo[1]->text();
    p.Prototipo3 = Prototipo[2]->text();
    p.PrototipoCad = ProtCad->text();
    p.ChiedereProtCad = ChiedereProtCad->isChecked();
    p.QuotaDefault = Reale(Quota->text());
    p.PrecisioneAngoli = PrecisAngoli->value();
    p.PrecisioneCerchio = Reale(PrecisCerchi->text());
    p.DisegnaTestiPunti = PuntoTesti->isChecked();
    p.Rigenera = CbFastRigen->isChecked() ? 1 : 0;
    p.Lingua = LeggiLinguaScelta(ElencoLingue, StatoCAD.IndiceLingua);
    p.PrecisionePolilinea = PrecisPolilinee->value();
    // The text of an editable combo is what stands in its field, typed or picked from the list.
    p.ArrotondamentoPolilinea = Reale(ArrotondPolilinee->currentText());
    p.TipoEditor = TipoEdit->checkedId() == 1 ? 1 : 0;
    p.AltroEditor = CBEdit->currentText();
    p.ColoreSfondo3D = btColSfondo3D->property("colore").toInt();
    return p;
}

void TFinPreferenze::OkButtonClick() {
    // Every field is checked before anything is applied: a refusal leaves the engine and
    // CAD.INI as they were.
    for (QLineEdit* campo : CampiControllati)
        if (!CampoExit(campo))
            return;
    // From here on the values come from this one record: the same is written, applied and passed
    // to the main window.
    const Preferenze p = Raccogli();
    // Read before the preferences are applied, so that the comparison at the end is still against
    // the language in use when Ok was pressed.
    const int linguaPrecedente = StatoCAD.IndiceLingua;
    {
        // The inner block limits the life of this object to the writing and the applying; it is
        // gone before the dialog closes.
        const Clessidra clessidra;
        // Written before being applied: if the file cannot be written, the running program keeps
        // its old preferences and the dialog stays open for another try.
        if (!ScriviPreferenze(p)) {
            MostraErrore(TraduciFormato("Impossibile scrivere il file %s", {FileImpostazioniCAD()}),
                         MB_OK | MB_ICONERROR);
            return;
        }
        ApplicaPreferenze(p);
    }
    // accept() hides the dialog but does not leave this function: exec() returns only after the
    // slot ends, so the main window is updated before MostraPreferenze() releases the dialog.
    accept();
    if (FinPrincipale)
        FinPrincipale->PreferenzeCambiate(p, p.Lingua != linguaPrecedente);
}

// Opens the dialog for one use and releases it afterwards. The result of exec() is not needed,
// because OkButtonClick() has already saved and applied everything by then.
void MostraPreferenze() {
    TFinPreferenze* finestra = nullptr;
    if (!CreaFinestra(finestra))
        return;
    finestra->exec();
    EliminaFinestra(finestra);
    // Done after Annulla too, not only after Ok.
    if (FinPrincipale)
        FinPrincipale->AggiornaEtichettaLavoro();
}
