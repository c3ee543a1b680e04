/*
 * Builds the dialog of the contour settings and carries their values both ways: FormShow loads the
 * stored settings of the mode into the controls, Impostazioni reads the controls back into a
 * struct, and Ok writes that struct once its checks pass. Modo decides which groups are visible
 * and which checks Ok makes, so it must be set before the dialog is shown. Clicks on the choices
 * that govern other controls end in FormPaint, which works out the enabled states afresh.
 * MostraDisegnaCurveLivello runs the whole sequence and returns the accepted settings.
 */
#include "survey/contours/TFinDisegnaCurveLivello.h"

#include "cad/edit/CADScegliColore.h"
#include "forms/ControlliQt.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CreazioneFinestre.h"
#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"
#include "survey/jobs/TFinFoglio.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// A radio group of the given items, one under the other, named after its box.
TFinDisegnaCurveLivello::GruppoRadio Gruppo(QWidget* genitore, const char* nome, const char* titolo,
                                            const QStringList& voci) {
    TFinDisegnaCurveLivello::GruppoRadio g;
    g.Box = new QGroupBox(Traduci(titolo), genitore);
    g.Box->setObjectName(QString::fromLatin1(nome));
    g.Gruppo = new QButtonGroup(g.Box);
    auto* griglia = new QGridLayout(g.Box);
    for (int i = 0; i < voci.size(); ++i) {
        auto* pulsante = new QRadioButton(voci[i], g.Box);
        // The button id is the position in the list, so the numbers in the settings are these ids.
        // Reordering the items of a group would change the meaning of settings already stored.
        g.Gruppo->addButton(pulsante, i);
        griglia->addWidget(pulsante, i, 0);
    }
    return g;
}

QStringList Voci(std::initializer_list<const char*> testi) {
    QStringList voci;
    for (const char* t : testi)
        voci << Traduci(t);
    return voci;
}

QPushButton* PulsanteColore(QWidget* genitore, const char* nome) {
    return Nominato(new QPushButton(genitore), nome);
}

QString Numero(double valore) {
    return QString::number(valore, 'g', 15);
}

} // namespace

// Gives -1 when no button is checked; OkButtonClick relies on that to find a choice still to be
// made.
int TFinDisegnaCurveLivello::GruppoRadio::Indice() const {
    return Gruppo->checkedId();
}

void TFinDisegnaCurveLivello::GruppoRadio::Imposta(int indice) {
    // The lookup gives null for an id outside the group, for example 2 in a group of two items.
    if (QAbstractButton* pulsante = Gruppo->button(indice)) {
        pulsante->setChecked(true);
        return;
    }
    // An item that does not exist leaves the group without a choice.
    Gruppo->setExclusive(false);
    // An exclusive group keeps its checked button checked even when asked to clear it, so this
    // loop works only while exclusivity is off.
    for (QAbstractButton* pulsante : Gruppo->buttons())
        pulsante->setChecked(false);
    Gruppo->setExclusive(true);
}

TFinDisegnaCurveLivello::TFinDisegnaCurveLivello(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FinDisegnaCurveLivello");
    setWindowTitle(Traduci("Disegna curve di livello"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    GruppoDisegna = Gruppo(this, "GruppoDisegna",
                           "Disegna:", Voci({"Tutti gli strati/modelli", "Strato/Modello:"}));
    ElencoQuote = new QComboBox(GruppoDisegna.Box);
    ElencoQuote->setObjectName("ElencoQuote");
    // Rows 0 and 1 hold the two radio buttons, so the combo box goes in row 2, under
    // "Strato/Modello:". The cast depends on Gruppo giving its box a QGridLayout.
    static_cast<QGridLayout*>(GruppoDisegna.Box->layout())->addWidget(ElencoQuote, 2, 0);
    GruppoLayer =
        Gruppo(this, "GruppoLayer", "Layer:", Voci({"Layer unico", "Layer per strato/mod"}));
    GruppoEntita = Gruppo(this, "GruppoEntita", "Entità:", Voci({"Linea", "Polilinea 3D"}));
    GruppoScalaTesti.Box = RiquadroNominato(this, "GruppoScalaTesti", "Scala testi:");
    // This group is put together by hand instead of by Gruppo, since its buttons come from
    // CreaScaleTesti. From here on it answers to Indice and Imposta like the others.
    GruppoScalaTesti.Gruppo = CreaScaleTesti(GruppoScalaTesti.Box);

    GruppoEquidistanza = RiquadroNominato(this, "GruppoEquidistanza", "Equidistanza:");
    Equidistanza = CreaCampo(GruppoEquidistanza, "Equidistanza");
    (new QHBoxLayout(GruppoEquidistanza))->addWidget(Equidistanza);

    GruppoTestiQuote = RiquadroNominato(this, "GruppoTestiQuote", "Quote:");
    Quote = CreaControlliQuote(GruppoTestiQuote);

    GruppoColorazione = RiquadroNominato(this, "GruppoColorazione", "Colorazione:");
    ColoraDaLayer = SceltaNominata(GruppoColorazione, "ColoraDaLayer", "Colore unico da layer");
    ColDaLay = PulsanteColore(GruppoColorazione, "ColDaLay");
    ColoraVariabile = SceltaNominata(GruppoColorazione, "ColoraVariabile", "Colore variabile");
    TitColQMin = new QLabel(Traduci("Quota min:"), GruppoColorazione);
    ColQMin = PulsanteColore(GruppoColorazione, "ColQMin");
    TitColQMax = new QLabel(Traduci("Quota max:"), GruppoColorazione);
    ColQMax = PulsanteColore(GruppoColorazione, "ColQMax");
    EvidenziaCurve =
        CasellaNominata(GruppoColorazione, "EvidenziaCurve", "Evidenzia una curva ogni");
    NumCurve = new QSpinBox(GruppoColorazione);
    NumCurve->setObjectName("NumCurve");
    // The spin box clamps whatever FormShow puts in it: a stored 0 or 1 becomes 2.
    NumCurve->setRange(2, 999999999);
    NumCurve->setValue(5);
    TitColEvid = new QLabel(Traduci("con colore"), GruppoColorazione);
    ColEvid = PulsanteColore(GruppoColorazione, "ColEvid");
    auto* grigliaColori = new QGridLayout(GruppoColorazione);
    grigliaColori->addWidget(ColoraDaLayer, 0, 0);
    grigliaColori->addWidget(ColDaLay, 0, 1);
    grigliaColori->addWidget(ColoraVariabile, 1, 0);
    grigliaColori->addWidget(TitColQMin, 2, 0);
    grigliaColori->addWidget(ColQMin, 2, 1);
    grigliaColori->addWidget(TitColQMax, 3, 0);
    grigliaColori->addWidget(ColQMax, 3, 1);
    grigliaColori->addWidget(EvidenziaCurve, 4, 0);
    grigliaColori->addWidget(NumCurve, 4, 1);
    grigliaColori->addWidget(TitColEvid, 5, 0);
    grigliaColori->addWidget(ColEvid, 5, 1);

    GruppoNuovoDisegno =
        Gruppo(this, "GruppoNuovoDisegno", "Nuovo disegno:",
               Voci({"Elimina disegno esistente", "Sovrapponi al disegno esistente",
                     "Elimina entità topografiche e sovrapponi"}));

    GruppoQuote = RiquadroNominato(this, "GruppoQuote", "Strati/Modelli da disegnare:");
    ElencoQuoteTav = new QListWidget(GruppoQuote);
    ElencoQuoteTav->setObjectName("ElencoQuoteTav");
    (new QVBoxLayout(GruppoQuote))->addWidget(ElencoQuoteTav);
    GruppoGestione = Gruppo(this, "GruppoGestione", "Gestione:", Voci({"Affianca", "Sovrapponi"}));
    // The three fields of the box are handed over here to be filled in; FormShow, Impostazioni and
    // OkButtonClick use them without creating them.
    GruppoAffianca = RiquadroRigheTavola(this, DistRighe, NumRighe, HTitolo);

    // Has to come before the connection on OkButton and before the row of buttons is laid out.
    CreaOkAnnulla({.Invio = InvioPulsante::AncheAttivo});
    FoglioButton = Pulsante(this, "FoglioButton", "Foglio", nullptr, InvioPulsante::AncheAttivo);

    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(GruppoDisegna.Box);
    sinistra->addWidget(GruppoQuote);
    sinistra->addWidget(GruppoLayer.Box);
    sinistra->addWidget(GruppoEntita.Box);
    sinistra->addWidget(GruppoEquidistanza);
    sinistra->addWidget(GruppoNuovoDisegno.Box);
    auto* destra = new QVBoxLayout;
    destra->addWidget(GruppoScalaTesti.Box);
    destra->addWidget(GruppoTestiQuote);
    destra->addWidget(GruppoColorazione);
    destra->addWidget(GruppoGestione.Box);
    destra->addWidget(GruppoAffianca);
    auto* colonne = new QHBoxLayout;
    colonne->addLayout(sinistra);
    colonne->addLayout(destra);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(colonne);
    tutto->addLayout(RigaPulsanti({FoglioButton}));

    connect(OkButton, &QPushButton::clicked, this, &TFinDisegnaCurveLivello::OkButtonClick);
    connect(FoglioButton, &QPushButton::clicked, this, &TFinDisegnaCurveLivello::FoglioButtonClick);
    // idClicked and clicked answer to the user and not to setChecked, so the values FormShow sets
    // from code do not run these handlers.
    connect(GruppoDisegna.Gruppo, &QButtonGroup::idClicked, this,
            &TFinDisegnaCurveLivello::GruppoDisegnaClick);
    connect(GruppoEntita.Gruppo, &QButtonGroup::idClicked, this,
            &TFinDisegnaCurveLivello::GruppoEntitaClick);
    connect(GruppoGestione.Gruppo, &QButtonGroup::idClicked, this,
            &TFinDisegnaCurveLivello::GruppoGestioneClick);
    connect(ColoraDaLayer, &QRadioButton::clicked, this,
            &TFinDisegnaCurveLivello::ColoraDaLayerClick);
    connect(ColoraVariabile, &QRadioButton::clicked, this,
            &TFinDisegnaCurveLivello::ColoraVariabileClick);
    connect(EvidenziaCurve, &QCheckBox::clicked, this,
            &TFinDisegnaCurveLivello::EvidenziaCurveClick);
    // Each connection captures its own button, so one handler serves the four colours.
    for (QPushButton* p : {ColDaLay, ColQMin, ColQMax, ColEvid})
        connect(p, &QPushButton::clicked, this, [this, p] { ColoreButtonClick(p); });
    // DistRighe and HTitolo are left out: their text is checked by Ok alone.
    for (QLineEdit* campo : {Equidistanza, Quote.HTesto, Quote.DistPoly})
        campo->installEventFilter(this);
}

// Runs the check of the field the user is leaving. The result is not needed here, because
// AccettaCampo has already shown the message and returned the focus.
bool TFinDisegnaCurveLivello::eventFilter(QObject* oggetto, QEvent* evento) {
    if (UscitaDalCampo(evento, AnnullaButton)) {
        if (oggetto == Equidistanza)
            EquidistanzaExit();
        else if (oggetto == Quote.HTesto)
            HTestoExit();
        else if (oggetto == Quote.DistPoly)
            DistPolyExit();
    }
    // The event goes on even after a refusal, so the field still does its own focus handling.
    return QDialog::eventFilter(oggetto, evento);
}

// Fills the controls from the stored settings of the mode. Setting them from code triggers none of
// the click handlers, hence the FormPaint at the end.
void TFinDisegnaCurveLivello::FormShow() {
    const ImpostazioniCurve i = LeggiImpostazioniCurve(Modo, true);
    const QStringList nomi = LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
    const bool tavola = Modo == CurveTavola;
    if (tavola) {
        ElencoQuoteTav->clear();
        for (int k = 0; k < nomi.size(); ++k) {
            // Constructing the item with the list as parent appends it and gives the list its
            // ownership.
            auto* voce = new QListWidgetItem(nomi[k], ElencoQuoteTav);
            voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
            // ElencoQuote has one character per model, matched by position and not by name: "101"
            // ticks the first and the third. Past the end of the string mid gives an empty text,
            // so further models start unticked.
            voce->setCheckState(i.ElencoQuote.mid(k, 1) == "1" ? Qt::Checked : Qt::Unchecked);
        }
        GruppoGestione.Imposta(i.Gestione);
        DistRighe->setText(Numero(i.DistRighe));
        NumRighe->setValue(i.NumRighe);
        HTitolo->setText(Numero(i.HTitolo));
    } else {
        ElencoQuote->clear();
        ElencoQuote->addItems(nomi);
        const int scelto = int(nomi.indexOf(i.UltimoStrato));
        // A stored name that is no longer in the list falls back to the first model. With an empty
        // list the index stays -1, which OkButtonClick refuses when a single model is asked for.
        ElencoQuote->setCurrentIndex(scelto >= 0 ? scelto : 0);
        // TuttiStrati holds the index of the item and is no flag: 0 stands for all the models, 1
        // for the one in the combo box.
        GruppoDisegna.Imposta(i.TuttiStrati);
    }
    // Both sets of controls exist in either mode and are only hidden, so Impostazioni can read
    // them without asking for the mode.
    GruppoDisegna.Box->setVisible(!tavola);
    GruppoQuote->setVisible(tavola);
    GruppoGestione.Box->setVisible(tavola);
    GruppoAffianca->setVisible(tavola);
    GruppoLayer.Imposta(i.Layer);
    GruppoEntita.Imposta(i.Entita);
    // The settings keep the scale itself and the group knows only button ids. This conversion and
    // ScalaTestiDaIndice in Impostazioni must stay a matching pair.
    GruppoScalaTesti.Imposta(IndiceScalaTesti(i.ScalaTesti));
    Equidistanza->setText(i.Equidistanza);
    Quote.Mostra(i.Testi);
    (i.Colorazione == 0 ? ColoraDaLayer : ColoraVariabile)->setChecked(true);
    ImpostaColore(ColDaLay, i.ColDaLay);
    ImpostaColore(ColQMin, i.ColQMin);
    ImpostaColore(ColQMax, i.ColQMax);
    ImpostaColore(ColEvid, i.ColEvid);
    EvidenziaCurve->setChecked(i.EvidCurve);
    NumCurve->setValue(i.NumCurve);
    GruppoNuovoDisegno.Imposta(i.NuovoDisegno);
    FormPaint();
}

// Which controls take input follows the choices made.
void TFinDisegnaCurveLivello::FormPaint() {
    ElencoQuote->setEnabled(GruppoDisegna.Indice() == 1);
    ColDaLay->setEnabled(ColoraDaLayer->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{TitColQMin, ColQMin, TitColQMax, ColQMax})
        w->setEnabled(ColoraVariabile->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{NumCurve, TitColEvid, ColEvid})
        w->setEnabled(EvidenziaCurve->isChecked());
    // Item 1 is "Polilinea 3D". With "Linea", or with nothing chosen, the scale and the labels are
    // disabled.
    const bool polilinee = GruppoEntita.Indice() == 1;
    GruppoScalaTesti.Box->setEnabled(polilinee);
    GruppoTestiQuote->setEnabled(polilinee);
    if (Modo == CurveTavola) {
        // In table mode the spacing box and the Foglio button exclude each other: item 0,
        // "Affianca", enables the box, and any other state enables the button.
        const bool affianca = GruppoGestione.Indice() == 0;
        GruppoAffianca->setEnabled(affianca);
        FoglioButton->setEnabled(!affianca);
    } else {
        FoglioButton->setEnabled(true);
    }
}

// This handler and the five after it do the same thing. FormPaint derives everything from the
// current choices, so the order of the clicks does not matter.
void TFinDisegnaCurveLivello::GruppoDisegnaClick() {
    FormPaint();
}
void TFinDisegnaCurveLivello::GruppoEntitaClick() {
    FormPaint();
}
void TFinDisegnaCurveLivello::GruppoGestioneClick() {
    FormPaint();
}
void TFinDisegnaCurveLivello::ColoraDaLayerClick() {
    FormPaint();
}
void TFinDisegnaCurveLivello::ColoraVariabileClick() {
    FormPaint();
}
void TFinDisegnaCurveLivello::EvidenziaCurveClick() {
    FormPaint();
}

// The "colore" property holds the value and the icon is only its picture. Impostazioni reads the
// property, so a colour must be changed through here to keep the two in step.
void TFinDisegnaCurveLivello::ImpostaColore(QPushButton* pulsante, int colore) {
    pulsante->setProperty("colore", colore);
    QPixmap campione(20, 14);
    campione.fill(ColoreQt(colore));
    pulsante->setIcon(campione);
}

void TFinDisegnaCurveLivello::ColoreButtonClick(QPushButton* pulsante) {
    // Taken over only when the choice is confirmed; otherwise the button keeps its colour.
    int scelto = 0;
    if (ScegliColore(pulsante->property("colore").toInt(), scelto, false, false))
        ImpostaColore(pulsante, scelto);
}

// Like the two checks below, returns true when the text is accepted. The event filter ignores the
// result, while OkButtonClick stops on false.
bool TFinDisegnaCurveLivello::EquidistanzaExit() {
    return AccettaCampo(Equidistanza, ControllaEquidistanza(Equidistanza->text()));
}

bool TFinDisegnaCurveLivello::HTestoExit() {
    return AccettaCampo(Quote.HTesto, Quote.ErroreAltezza());
}

bool TFinDisegnaCurveLivello::DistPolyExit() {
    return AccettaCampo(Quote.DistPoly, Quote.ErroreDistanza());
}

void TFinDisegnaCurveLivello::FoglioButtonClick() {
    MostraImpostazioniFoglio();
}

// Reads the controls without checking them, so the result is dependable only after OkButtonClick
// has let them through. It serves twice: for the settings Ok stores and for those returned to the
// caller.
ImpostazioniCurve TFinDisegnaCurveLivello::Impostazioni() const {
    ImpostazioniCurve i;
    i.ScalaTesti = ScalaTestiDaIndice(GruppoScalaTesti.Indice());
    i.TuttiStrati = GruppoDisegna.Indice();
    // UltimoStrato is the name FormShow looks up at the next opening; Modello carries the same
    // text.
    i.UltimoStrato = ElencoQuote->currentText();
    i.Modello = ElencoQuote->currentText();
    i.Layer = GruppoLayer.Indice();
    i.Entita = GruppoEntita.Indice();
    i.Equidistanza = Equidistanza->text().trimmed();
    // The same coding FormShow tests: 0 is the single colour of the layer, 1 the variable one.
    i.Colorazione = ColoraDaLayer->isChecked() ? 0 : 1;
    i.ColDaLay = ColDaLay->property("colore").toInt();
    i.ColQMin = ColQMin->property("colore").toInt();
    i.ColQMax = ColQMax->property("colore").toInt();
    i.EvidCurve = EvidenziaCurve->isChecked();
    i.NumCurve = NumCurve->value();
    i.ColEvid = ColEvid->property("colore").toInt();
    i.NuovoDisegno = GruppoNuovoDisegno.Indice();
    // No control shows Correzione, so the stored value is read again. Without this line, the
    // struct Ok writes would carry the default in its place.
    i.Correzione = LeggiImpostazioniCurve(Modo, true).Correzione;
    i.Gestione = GruppoGestione.Indice();
    i.DistRighe = DistRighe->text().trimmed().toDouble();
    i.NumRighe = NumRighe->value();
    i.HTitolo = HTitolo->text().trimmed().toDouble();
    // Writes the ticks in the form FormShow reads. With A and C ticked out of A, B and C,
    // ElencoQuote becomes "101" and ModelliTavola holds A and C.
    for (int k = 0; k < ElencoQuoteTav->count(); ++k) {
        const bool spuntato = ElencoQuoteTav->item(k)->checkState() == Qt::Checked;
        i.ElencoQuote += spuntato ? "1" : "0";
        if (spuntato)
            i.ModelliTavola << ElencoQuoteTav->item(k)->text();
    }
    i.Testi = Quote.Letti();
    return i;
}

// Checks the choices first, then the numeric fields, and stores the settings only when nothing was
// refused. Each refusal returns with the dialog still open.
void TFinDisegnaCurveLivello::OkButtonClick() {
    const bool tavola = Modo == CurveTavola;
    struct Scelta {
        bool Mancante;
        const char* Messaggio;
    };
    // The order of the rows decides which message appears when several choices are missing. The
    // first two rows apply to the drawing alone, as table mode hides the controls they look at.
    const Scelta scelte[] = {
        {!tavola && GruppoDisegna.Indice() < 0,
         "ATTENZIONE: E' necessario specificare quali entità disegnare!"},
        {!tavola && GruppoDisegna.Indice() == 1 && ElencoQuote->currentIndex() < 0,
         "ATTENZIONE: E' necessario specificare uno strato/modello!"},
        {GruppoLayer.Indice() < 0, "ATTENZIONE: E' necessario specificare il tipo di layer!"},
        {GruppoScalaTesti.Indice() < 0,
         "ATTENZIONE: E' necessario specificare una scala per i testi!"},
        {GruppoEntita.Indice() < 0,
         "ATTENZIONE: E' necessario specificare il tipo di entità da salvare!"},
        {GruppoNuovoDisegno.Indice() < 0,
         "ATTENZIONE: E' necessario specificare la destinazione del nuovo disegno!"},
    };
    for (const Scelta& s : scelte)
        if (s.Mancante) {
            // Only the first missing choice is reported; the next one shows up at the following
            // Ok.
            MostraMessaggio(Traduci(s.Messaggio), MB_OK | MB_ICONWARNING);
            return;
        }
    // Repeated here because Ok can be reached without the field losing the focus, for example with
    // Enter. The || stops at the first refusal, so there is one message and the focus stays on
    // that field.
    if (!EquidistanzaExit() || !HTestoExit() || !DistPolyExit())
        return;
    if (tavola)
        for (QLineEdit* campo : {DistRighe, HTitolo}) {
            if (!NumeroValido(campo->text())) {
                MostraMessaggio(
                    TraduciFormato("'%s' non è un valore numerico valido", {campo->text()}),
                    MB_OK | MB_ICONERROR);
                return;
            }
        }
    ScriviImpostazioniCurve(Modo, Impostazioni());
    accept();
}

std::optional<ImpostazioniCurve> MostraDisegnaCurveLivello(int modo) {
    TFinDisegnaCurveLivello* finestra = nullptr;
    if (!CreaFinestra(finestra))
        return std::nullopt;
    // setParent needs the flags again, or the dialog would lose its window type and become a child
    // widget. Without an active window it keeps no parent.
    if (QWidget* principale = QApplication::activeWindow())
        finestra->setParent(principale, finestra->windowFlags());
    // Set before exec, because FormShow, FormPaint and OkButtonClick depend on it.
    finestra->Modo = modo;
    std::optional<ImpostazioniCurve> scelte;
    // The controls are read after exec and before EliminaFinestra, which ends the life of the
    // dialog. On cancel, scelte stays empty.
    if (finestra->exec() == QDialog::Accepted)
        scelte = finestra->Impostazioni();
    EliminaFinestra(finestra);
    return scelte;
}
