/*
 * Runs a floating tool window that keeps an editable list of text titles and starts the insertion
 * of the chosen one into the drawing at a given height and scale. AvviaTestoPredefinito creates
 * the window, gives it the list file and shows it; the show event then restores the saved choices
 * and loads the titles. Adding or deleting a title rewrites the list file at once, while height,
 * scale and the scale-factor option are saved when a text is inserted. The window is tracked by
 * one shared pointer, which must be cleared before the object goes away.
 */
#include "cad/create/TFinTestoPredefinito.h"

#include "cad/create/CADTestoPredefinito.h"
#include "cad/kinds/CADServiziRichiesti.h"
#include "forms/ControlliQt.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CreazioneFinestre.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Non-owning pointer to the current window, null when there is none. Both closeEvent and the
// destructor clear it, so FinestraTestoPredefinito does not hand out a window that is being
// destroyed.
TFinTestoPredefinito* Finestra = nullptr;

// The last choices: the scale's index in the list, the height as typed, the scale factor.
constexpr Impostazione<int> ScalaScelta{FileImpostazioniCAD, "ParamTesti", "Scala", 0};
constexpr Impostazione<QString> AltezzaScritta{FileImpostazioniCAD, "ParamTesti", "HText", "1"};
constexpr Impostazione<bool> FattoreScala{FileImpostazioniCAD, "ParamTesti", "FattoreScala", false};

// Takes the icon from the parent's style, so padre must not be null. The object name stays
// untranslated, while the tooltip goes through Traduci.
QToolButton* PulsanteIcona(QWidget* padre, const char* nome, const char* suggerimento,
                           QStyle::StandardPixmap icona) {
    auto* pulsante = new QToolButton(padre);
    pulsante->setObjectName(QString::fromLatin1(nome));
    pulsante->setToolTip(Traduci(suggerimento));
    pulsante->setIcon(padre->style()->standardIcon(icona));
    return pulsante;
}

} // namespace

TFinTestoPredefinito::TFinTestoPredefinito(QWidget* padre)
    : QWidget(padre, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FinTestoPredefinito"));
    setWindowTitle(Traduci("Inserisci testo"));
    ListaTesti = new QListWidget(this);
    ListaTesti->setObjectName(QStringLiteral("ListaTesti"));
    InserisciInLista =
        PulsanteIcona(this, "InserisciInLista", "Inserisci in lista", QStyle::SP_FileIcon);
    EliminaDaLista =
        PulsanteIcona(this, "EliminaDaLista", "Elimina da lista", QStyle::SP_TrashIcon);
    SBInserisci =
        PulsanteIcona(this, "SBInserisci", "Inserisce il testo", QStyle::SP_DialogApplyButton);
    EAltezza = CampoNominato(this, "EAltezza");
    LStile = EtichettaNominata(this, "LStile");
    BStile = Pulsante(this, "BStile", "Seleziona stile...", nullptr, InvioPulsante::AncheAttivo);
    RGScala = RiquadroNominato(this, "RGScala", "Scala 1:");
    Scale = new QButtonGroup(this);
    auto* scale = new QGridLayout(RGScala);
    // The button id is the position in ScaleTestoPredefinito, and that same number is saved in the
    // settings and passed to the height calculation. Reordering the list would therefore change
    // what an already saved choice means.
    for (int i = 0; i < ScaleTestoPredefinito.size(); ++i) {
        auto* voce = new QRadioButton(ScaleTestoPredefinito[i], RGScala);
        voce->setObjectName(QStringLiteral("Scala%1").arg(i));
        Scale->addButton(voce, i);
        // Fills the grid by columns of five: index 7 lands in row 2, column 1.
        scale->addWidget(voce, i % 5, i / 5);
    }
    CBFattoreScala = CasellaNominata(this, "CBFattoreScala", "Inserisci fattore di scala");
    CBFattoreScala->setChecked(true);

    auto* pulsanti = new QHBoxLayout;
    for (QToolButton* p : {InserisciInLista, EliminaDaLista, SBInserisci})
        pulsanti->addWidget(p);
    pulsanti->addStretch();
    auto* altezza = new QHBoxLayout;
    altezza->addWidget(new QLabel(Traduci("Altezza testo:"), this));
    altezza->addWidget(EAltezza);
    auto* stile = new QHBoxLayout;
    stile->addWidget(LStile, 1);
    stile->addWidget(BStile);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(pulsanti);
    colonna->addWidget(ListaTesti, 1);
    colonna->addLayout(altezza);
    colonna->addLayout(stile);
    colonna->addWidget(RGScala);
    colonna->addWidget(CBFattoreScala);

    connect(ListaTesti, &QListWidget::itemDoubleClicked, this,
            &TFinTestoPredefinito::ListaTestiDblClick);
    connect(SBInserisci, &QToolButton::clicked, this, &TFinTestoPredefinito::SBInserisciClick);
    connect(InserisciInLista, &QToolButton::clicked, this,
            &TFinTestoPredefinito::InserisciInListaClick);
    connect(EliminaDaLista, &QToolButton::clicked, this,
            &TFinTestoPredefinito::EliminaDaListaClick);
    connect(BStile, &QPushButton::clicked, this, &TFinTestoPredefinito::BStileClick);
}

// Covers destruction without a close. The comparison matters because, after a close, Finestra may
// already point to a newer window, which must not be forgotten.
TFinTestoPredefinito::~TFinTestoPredefinito() {
    if (Finestra == this)
        Finestra = nullptr;
}

// Runs on every show event, so showing the window again reloads the saved choices and the list,
// replacing a height typed but not yet used for an insertion.
void TFinTestoPredefinito::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    FormShow();
}

void TFinTestoPredefinito::MostraStile() {
    const int stile = StatoCAD.StileTestoCorrente;
    // An index outside the style list gives an empty name instead of an invalid access: with three
    // styles, 0 to 2 are accepted, while -1 or 3 leave the label with no name.
    const QString nome = stile >= 0 && stile < static_cast<int>(StatoCAD.ListaStili.size())
                             ? StatoCAD.ListaStili[stile]->Nome
                             : QString();
    LStile->setText(TraduciFormato("Stile: %s", {nome}));
}

void TFinTestoPredefinito::FormShow() {
    MostraStile();
    // A scale the list does not hold falls back to the first one, 1:50.
    int scala = ScalaScelta.Valore();
    if (scala < 0 || scala >= ScaleTestoPredefinito.size())
        scala = 0;
    Scale->button(scala)->setChecked(true);
    const QString altezza = AltezzaScritta.Valore();
    // The check ignores surrounding spaces but the field gets the text as it was saved. Text that
    // is not a number is replaced by 1, the same value as the setting's default.
    EAltezza->setText(ControllaReale(altezza.trimmed()) ? altezza : QStringLiteral("1"));
    CBFattoreScala->setChecked(FattoreScala.Valore());
    if (const QScreen* schermo = screen()) {
        const QRect area = schermo->geometry();
        // Places the window towards the upper right, in proportion to the screen: on 1920 by 1080
        // it moves to x 1320, y 180.
        move(static_cast<int>(std::lround(area.width() * 11.0 / 16)),
             static_cast<int>(std::lround(area.height() / 6.0)));
    }
    Carica();
}

void TFinTestoPredefinito::Carica() {
    // An empty optional means the titles could not be obtained, and the list on display is left as
    // it is. A list that was read but holds nothing does clear the widget.
    const std::optional<QStringList> titoli = LeggiTitoli(FileLista);
    if (!titoli)
        return;
    ListaTesti->clear();
    ListaTesti->addItems(*titoli);
    if (ListaTesti->count() > 0)
        ListaTesti->setCurrentRow(0);
}

// Writes the whole list in display order, not just the change. If saving fails the user is told,
// but the widget keeps the change, so screen and file can differ until a later save succeeds.
void TFinTestoPredefinito::SalvaLista() {
    QStringList titoli;
    for (int i = 0; i < ListaTesti->count(); ++i)
        titoli.append(ListaTesti->item(i)->text());
    if (!SalvaTitoli(FileLista, titoli))
        MostraErrore(Traduci("Errore nel salvataggio della lista dei testi."),
                     MB_OK | MB_ICONERROR);
}

void TFinTestoPredefinito::InserisciInListaClick() {
    QString titolo;
    // A cancelled box, or nothing typed, adds no empty title to the list.
    if (!UI().ChiediTesto(Traduci("Nuovo titolo"), Traduci("Indicare il nuovo titolo"), titolo,
                          true) ||
        titolo.isEmpty())
        return;
    // Titles are appended without a check for duplicates, and the new one becomes the current row,
    // ready to insert.
    ListaTesti->addItem(titolo);
    SalvaLista();
    ListaTesti->setCurrentRow(ListaTesti->count() - 1);
}

void TFinTestoPredefinito::EliminaDaListaClick() {
    const QList<QListWidgetItem*> scelti = ListaTesti->selectedItems();
    if (scelti.isEmpty())
        return;
    if (MostraMessaggio(Traduci("Quest'operazione eliminera' definitivamente dalla lista il titolo "
                                "selezionato. Continuare?"),
                        MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // takeItem removes the row and hands ownership of the item to the caller, so it has to be
    // deleted here or it would leak.
    delete ListaTesti->takeItem(ListaTesti->row(scelti.first()));
    if (ListaTesti->count() > 0)
        ListaTesti->setCurrentRow(0);
    SalvaLista();
}

void TFinTestoPredefinito::BStileClick() {
    ServiziCAD.MostraStileTesto();
    // The current style lives in StatoCAD, not in this window, so the label is rebuilt from there
    // once the service call returns.
    MostraStile();
}

// The double click has already selected the row, so the ordinary insertion finds it through
// selectedItems.
void TFinTestoPredefinito::ListaTestiDblClick() {
    SBInserisciClick();
}

// Validates the height first, then saves the choices, and last hands title and height to
// PreparaTestoPredefinito. A rejected height returns before anything is saved or prepared.
void TFinTestoPredefinito::SBInserisciClick() {
    const QString testoAltezza = EAltezza->text().trimmed();
    // Shows the reason, then selects the whole height so that typing replaces it.
    auto rifiuta = [this](const char* messaggio) {
        MostraErrore(Traduci(messaggio), MB_OK | MB_ICONWARNING);
        EAltezza->setFocus();
        EAltezza->selectAll();
    };
    // The finiteness test also turns away a text that passes the format check but converts to
    // infinity or NaN.
    if (!ControllaReale(testoAltezza) || !std::isfinite(ConvertiTestoReale(testoAltezza)))
        return rifiuta("L'altezza del testo non ha un valore numerico.");
    const double millimetri = ConvertiTestoReale(testoAltezza);
    if (!(millimetri > 0))
        return rifiuta("L'altezza del testo deve essere maggiore di zero.");
    // checkedId returns -1 when no button is checked; the maximum turns that into 0, the first
    // scale.
    const int scala = std::max(0, Scale->checkedId());
    const double altezza = AltezzaTestoPredefinito(millimetri, scala);
    AccessoIni ini(FileImpostazioniCAD());
    // Saves the text as typed, not the converted number, so the field shows the same writing next
    // time.
    ini.Scrivi(AltezzaScritta, EAltezza->text());
    ini.Scrivi(ScalaScelta, scala);
    ini.Scrivi(FattoreScala, CBFattoreScala->isChecked());
    ini.Conferma();
    const QList<QListWidgetItem*> scelti = ListaTesti->selectedItems();
    // With no row selected the title is empty, and the insertion still goes ahead with it.
    const QString titolo = scelti.isEmpty() ? QString() : scelti.first()->text();
    PreparaTestoPredefinito(TitoloTestoPredefinito(titolo, scala, CBFattoreScala->isChecked()),
                            altezza);
    // The point is typed in the main window's command line: the keyboard goes back to it,
    // this window staying on top for the next title.
    for (QWidget* finestra : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(finestra) && finestra->isVisible())
            finestra->activateWindow();
}

void TFinTestoPredefinito::closeEvent(QCloseEvent* evento) {
    evento->accept();
    // Deletion is deferred to the event loop, since the object is still handling its own event.
    // Finestra is cleared right away, so a request to open the window in the meantime does not
    // pick up the one about to be deleted.
    deleteLater();
    if (Finestra == this)
        Finestra = nullptr;
}

void AvviaTestoPredefinito() {
    if (!CreaFinestra(Finestra))
        return;
    // Must come before show, because the show event leads to Carica, which reads FileLista.
    Finestra->FileLista = FileTitoli;
    Finestra->show();
    Finestra->raise();
}

TFinTestoPredefinito* FinestraTestoPredefinito() {
    return Finestra;
}
