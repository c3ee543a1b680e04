/*
 * Manages the table of text styles through two windows: one lists the styles and picks the current
 * one, the other edits the fields of a single style. MostraStileTesto registers the undo
 * operation, runs the list through ScegliStileTesto and regenerates the drawing if anything
 * changed. The list window fills the editor before opening it and, once accepted, writes the
 * result straight into StatoCAD.ListaStili, so its own OK decides only which style is current.
 * Both windows carry a row of that table in Tag, with -1 in the editor for a new style. A font is
 * a single signed number throughout: positive for a loaded vector font, negative for a system
 * family, 0 for none.
 */
#include "cad/edit/TFinImpostaStileFonte.h"

#include "forms/ControlliQt.h"
#include "foundation/CADFileStili.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADStiliTesto.h"
#include "foundation/CADUndo.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// The operation code under which MostraStileTesto registers the style table for undo.
constexpr int CodiceStiliTesto = -8;

// Formats a number for a 9-wide column with the drawing's coordinate precision, held to 0 ... 20
// decimals. With precision 2, 2.5 becomes "2.50" after five blanks.
QString NumeroStile(double valore) {
    return RiempiASinistra(
        QString::number(valore, 'f', std::clamp(StatoCAD.PrecisioneCoordinate, 0, 20)).trimmed(), 9,
        QLatin1Char(' '));
}

// Two blanks before each number column, so that the right-aligned "Altezza" and
// "Larghezza" headers, as wide as their columns, do not read as one word.
const QString SeparaNumeri = QStringLiteral("  ");

// Turns the signed font number into a name. Positive numbers count from 1 in ListaFonti, so 3 is
// entry 2; negative ones map to -(fonte + 1) in FontiSistema, so -1 is entry 0 and -3 entry 2. A
// number out of range gives an empty name, and so does 0, which leads to index -1.
QString NomeFonteStile(int fonte) {
    if (fonte > 0)
        return fonte <= static_cast<int>(StatoCAD.ListaFonti.size())
                   ? QFileInfo(StatoCAD.ListaFonti[fonte - 1]->Nome).fileName()
                   : QString();
    return StatoCAD.FontiSistema.value(-(fonte + 1));
}

} // namespace

// The widths 10, 20, 9 and 9 and the separators are repeated in the header built by
// TFinImpostaStileFonte::FormShow; change them together or the columns drift apart. The row must
// exist in ListaStili, as it is not checked here.
QString RigaStileTesto(int riga) {
    const InfoStile& stile = *StatoCAD.ListaStili[riga];
    return RiempiADestra(stile.Nome, 10, QLatin1Char(' ')) + QLatin1Char(' ') +
           RiempiADestra(NomeFonteStile(stile.Fonte), 20, QLatin1Char(' ')) + SeparaNumeri +
           NumeroStile(stile.Altezza) + SeparaNumeri + NumeroStile(stile.FattoreLarghezza);
}

TFinNuovoModificaStile::TFinNuovoModificaStile(QWidget* padre) : FinestraModulo(padre) {
    setObjectName(QStringLiteral("TFinNuovoModificaStile"));
    setWindowTitle(Traduci("Nuovo/Modifica Stile"));
    Nome = CampoNominato(this, "Nome");
    // textEdited comes only from the user's typing, so the setText below does not call this again.
    // The cursor is saved and put back because setText moves it to the end, which would break
    // typing in the middle of a name.
    connect(Nome, &QLineEdit::textEdited, this, [this](const QString& testo) {
        const int cursore = Nome->cursorPosition();
        Nome->setText(testo.toUpper());
        Nome->setCursorPosition(cursore);
    });
    GruppoFont = new QGroupBox(this);
    ElencoFontiVetto = new QListWidget(GruppoFont);
    ElencoFontiVetto->setObjectName(QStringLiteral("ElencoFontiVetto"));
    ElencoFontiWin = new QListWidget(GruppoFont);
    ElencoFontiWin->setObjectName(QStringLiteral("ElencoFontiWin"));
    // Each list passes itself first and the other second, so that a click in one clears the other
    // and at most one font stays chosen.
    connect(ElencoFontiVetto, &QListWidget::itemClicked, this,
            [this] { FonteCliccata(ElencoFontiVetto, ElencoFontiWin); });
    connect(ElencoFontiWin, &QListWidget::itemClicked, this,
            [this] { FonteCliccata(ElencoFontiWin, ElencoFontiVetto); });
    Affianca(GruppoFont, {ElencoFontiVetto, ElencoFontiWin});
    Altezza = CampoNominato(this, "Altezza");
    Larghezza = CampoNominato(this, "Larghezza");
    connect(Altezza, &QLineEdit::editingFinished, this, [this] { AltezzaExit(); });
    connect(Larghezza, &QLineEdit::editingFinished, this, [this] { LarghezzaExit(); });
    CBFontPredefinito = ElencoNominato(this, "CBFontPredefinito");
    CaricaButton = Pulsante(this, "CaricaButton", "Carica...", nullptr, InvioPulsante::AncheAttivo);
    CreaOkAnnulla({.Ok = "OK", .Invio = InvioPulsante::AncheAttivo});
    connect(CaricaButton, &QPushButton::clicked, this, &TFinNuovoModificaStile::CaricaButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinNuovoModificaStile::OkButtonClick);

    auto* forma = new QFormLayout;
    forma->addRow(Traduci("Nome:"), Nome);
    forma->addRow(GruppoFont);
    forma->addRow(Traduci("Altezza:"), Altezza);
    forma->addRow(Traduci("Larghezza:"), Larghezza);
    forma->addRow(Traduci("Font predefinito:"), CBFontPredefinito);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(forma);
    colonna->addLayout(RigaPulsanti({CaricaButton}));
}

// The row order here is the font numbering: row r of the vector list is font r + 1, row r of the
// system list is font -(r + 1). Sorting either list would break SelezionaFonte and FonteScelta.
// Clearing also drops the selection, so a caller that wants to keep it must read it first.
void TFinNuovoModificaStile::RiempiFonti() {
    ElencoFontiVetto->clear();
    for (const auto& fonte : StatoCAD.ListaFonti)
        ElencoFontiVetto->addItem(QFileInfo(fonte->Nome).fileName());
    ElencoFontiWin->clear();
    ElencoFontiWin->addItems(StatoCAD.FontiSistema);
    CBFontPredefinito->clear();
    CBFontPredefinito->addItems(StatoCAD.FontiSistema);
}

// CAD.INI's name where the list has it, else the family the system draws for it: the first
// family of the list would become the default on OK.
void TFinNuovoModificaStile::MostraFontePredefinita() {
    // MatchFixedString ignores case; findText gives -1 when the name is not in the list.
    int riga = CBFontPredefinito->findText(CadIni::FontePredefinita.Valore(), Qt::MatchFixedString);
    if (const int fonte = FontePredefinitaStile(); riga < 0 && fonte < 0)
        riga = -(fonte + 1);
    // A row still at -1 leaves the box with no family shown.
    CBFontPredefinito->setCurrentIndex(riga);
}

// Inverse of FonteScelta: selects the row for a font number and shows its name in the group title.
// Both lists are emptied of current row and selection first, so a choice left from an earlier use
// cannot compete with the new one.
void TFinNuovoModificaStile::SelezionaFonte(int fonte) {
    ElencoFontiVetto->setCurrentRow(-1);
    ElencoFontiWin->setCurrentRow(-1);
    ElencoFontiVetto->clearSelection();
    ElencoFontiWin->clearSelection();
    // Font 2 selects vector row 1, font -2 system row 1. Font 0 gives row -1, which selects
    // nothing.
    if (fonte > 0)
        ElencoFontiVetto->setCurrentRow(fonte - 1);
    else
        ElencoFontiWin->setCurrentRow(-(fonte + 1));
    GruppoFont->setTitle(TraduciFormato("Font selezionato: %s", {NomeFonteStile(fonte)}));
}

// Reads the chosen font back as a signed number, 0 when neither list has a choice. The current
// item alone is not enough, since a list can keep one after its selection is cleared; it must be
// selected too.
int TFinNuovoModificaStile::FonteScelta() const {
    if (const QListWidgetItem* vettore = ElencoFontiVetto->currentItem();
        vettore && vettore->isSelected())
        return ElencoFontiVetto->row(vettore) + 1;
    if (const QListWidgetItem* win = ElencoFontiWin->currentItem(); win && win->isSelected())
        return -(ElencoFontiWin->row(win) + 1);
    return 0;
}

// Runs after a click in elenco; the other list loses both selection and current row, so
// FonteScelta finds only the clicked font.
void TFinNuovoModificaStile::FonteCliccata(QListWidget* elenco, QListWidget* altro) {
    altro->clearSelection();
    altro->setCurrentRow(-1);
    if (const QListWidgetItem* voce = elenco->currentItem())
        GruppoFont->setTitle(TraduciFormato("Font selezionato: %s", {voce->text()}));
}

// Tag must be set before the window opens: a negative one means a new style, otherwise it is the
// row being modified.
void TFinNuovoModificaStile::FormShow() {
    setWindowTitle(Tag < 0 ? Traduci("Nuovo stile") : Traduci("Modifica stile"));
    Nome->setFocus();
}

// The result is false in every case, so that a check can warn and fail in one return statement.
bool TFinNuovoModificaStile::Avvisa(const QString& messaggio, QWidget* campo) {
    UI().MessageBox(QString(), Traduci(messaggio), MB_OK);
    if (campo)
        campo->setFocus();
    return false;
}

// Runs when the field is left and again from OkButtonClick. Zero passes, and is what
// AggiungiButtonClick proposes for a new style; text that is not a number or a negative value is
// refused.
bool TFinNuovoModificaStile::AltezzaExit() {
    const std::optional<double> valore = LeggiNumeroReale(Altezza->text());
    if (!valore)
        return Avvisa(QStringLiteral("L'altezza del testo non e' corretta"), Altezza);
    if (*valore < 0)
        return Avvisa(QStringLiteral("L'altezza del testo deve essere maggiore di zero"), Altezza);
    return true;
}

// Unlike the height, a factor of zero is refused as well.
bool TFinNuovoModificaStile::LarghezzaExit() {
    const std::optional<double> valore = LeggiNumeroReale(Larghezza->text());
    if (!valore)
        return Avvisa(QStringLiteral("Il fattore di larghezza non e' corretto"), Larghezza);
    if (*valore <= 0)
        return Avvisa(QStringLiteral("Il fattore di larghezza deve essere maggiore di zero"),
                      Larghezza);
    return true;
}

void TFinNuovoModificaStile::CaricaButtonClick() {
    const QString file =
        UI().ScegliFileDaAprire(Traduci("Carica fonte"), StatoCAD.CartellaTipi,
                                Traduci("File di font") + QStringLiteral(" (*.fnt *.FNT);;") +
                                    Traduci("Tutti i files") + QStringLiteral(" (*)"));
    if (file.isEmpty())
        return;
    // A file already loaded is refused here, before it could add a second entry for the same font.
    if (CercaFonte(file) >= 0) {
        UI().MessageBox(QString(), TraduciFormato("La fonte %s e' gia' caricata", {file}), MB_OK);
        return;
    }
    UI().CursoreAttesa(true);
    // The count before loading tells whether a font was really added; FileFonte keeps its old
    // value if the load added nothing.
    const size_t prima = StatoCAD.ListaFonti.size();
    CaricaFileFonte(file);
    if (StatoCAD.ListaFonti.size() > prima)
        StatoCAD.FileFonte = file;
    UI().CursoreAttesa(false);
    // Read before RiempiFonti, which clears the lists and the selection with them, then restored
    // by number.
    const int scelta = FonteScelta();
    RiempiFonti();
    if (scelta != 0)
        SelezionaFonte(scelta);
}

// Closes the window only when name, numbers and font all pass; the first failure warns, moves the
// focus and leaves the window open. The values stay in the controls, where the list window reads
// them after exec.
void TFinNuovoModificaStile::OkButtonClick() {
    // Normalised just as the list window does when storing it, so the name checked is the name
    // saved.
    const QString nome = TogliSpazi(Nome->text()).toUpper();
    const int trovato = CercaStileTesto(nome, StatoCAD.ListaStili);
    // A style may keep its own name: the match is then its own row, Tag. For a new style Tag is
    // -1, so any match counts as a duplicate.
    if (trovato >= 0 && trovato != Tag) {
        Avvisa(QStringLiteral("Questo stile esiste gia'. Usare un altro nome"), Nome);
        return;
    }
    if (nome.isEmpty()) {
        Avvisa(QStringLiteral("Nome non valido. Usare un altro nome"), Nome);
        return;
    }
    // The boxes are checked when left; OK may come with a bad one still in them.
    if (!AltezzaExit() || !LarghezzaExit())
        return;
    if (FonteScelta() == 0) {
        Avvisa(QStringLiteral("Selezionare un font"), ElencoFontiWin);
        return;
    }
    accept();
}

TFinImpostaStileFonte::TFinImpostaStileFonte(TFinNuovoModificaStile* nuovoModifica, QWidget* padre)
    : FinestraModulo(padre), NuovoModifica(nuovoModifica) {
    setObjectName(QStringLiteral("TFinImpostaStileFonte"));
    setWindowTitle(Traduci("Stile Del Testo"));
    // A fixed-width font is needed in both header and list, since the columns are made with
    // blanks.
    const QFont fisso = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Intestazione = EtichettaNominata(this, "Intestazione");
    Intestazione->setFont(fisso);
    ElencoStili = new QListWidget(this);
    ElencoStili->setObjectName(QStringLiteral("ElencoStili"));
    ElencoStili->setFont(fisso);
    // The 52 columns of a style line, whole.
    ElencoStili->setMinimumWidth(
        QFontMetrics(fisso).horizontalAdvance(QString(56, QLatin1Char('M'))));
    StileCorrente = EtichettaNominata(this, "StileCorrente");
    AggiungiButton =
        Pulsante(this, "AggiungiButton", "Aggiungi", nullptr, InvioPulsante::AncheAttivo);
    ModificaButton =
        Pulsante(this, "ModificaButton", "Modifica", nullptr, InvioPulsante::AncheAttivo);
    CreaOkAnnulla({.Ok = "OK", .Invio = InvioPulsante::AncheAttivo});
    // Follows the selected row into Tag, which is the result of the window. Row -1, sent when the
    // list loses its current row, is ignored so that Tag keeps the last real style.
    connect(ElencoStili, &QListWidget::currentRowChanged, this, [this](int riga) {
        if (riga >= 0) {
            Tag = riga;
            MostraCorrente();
        }
    });
    connect(AggiungiButton, &QPushButton::clicked, this,
            &TFinImpostaStileFonte::AggiungiButtonClick);
    connect(ModificaButton, &QPushButton::clicked, this,
            &TFinImpostaStileFonte::ModificaButtonClick);
    // No saving here: additions and changes are already in ListaStili by now.
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* colonna = Impila(this, {Intestazione, ElencoStili, StileCorrente});
    colonna->addLayout(RigaPulsanti({AggiungiButton, ModificaButton}));
}

void TFinImpostaStileFonte::FormShow() {
    const QChar blank(QLatin1Char(' '));
    Intestazione->setText(RiempiADestra(Traduci("Stile"), 10, blank) + blank +
                          RiempiADestra(Traduci("Font"), 20, blank) + SeparaNumeri +
                          RiempiASinistra(Traduci("Altezza"), 9, blank) + SeparaNumeri +
                          RiempiASinistra(Traduci("Larghezza"), 9, blank));
    // Kept aside because refilling the list may move the current row, and the row handler would
    // then overwrite Tag with it.
    const int tag = Tag;
    ElencoStili->clear();
    for (int riga = 0; riga < static_cast<int>(StatoCAD.ListaStili.size()); ++riga)
        ElencoStili->addItem(RigaStileTesto(riga));
    Tag = tag;
    ElencoStili->setCurrentRow(Tag);
    MostraCorrente();
}

// A Tag outside the table, as with an empty one, shows no name instead of reading past the end.
void TFinImpostaStileFonte::MostraCorrente() {
    const auto& stili = StatoCAD.ListaStili;
    const QString nome =
        Tag >= 0 && Tag < static_cast<int>(stili.size()) ? stili[Tag]->Nome : QString();
    StileCorrente->setText(TraduciFormato("Stile corrente: %s", {nome}));
}

void TFinImpostaStileFonte::AggiungiButtonClick() {
    // Makes the editor treat the style as new, both in its title and in the duplicate check.
    NuovoModifica->Tag = -1;
    NuovoModifica->Nome->clear();
    // The lists have to be filled before the default family and the font are selected, as both
    // choices are rows in them.
    NuovoModifica->RiempiFonti();
    NuovoModifica->MostraFontePredefinita();
    NuovoModifica->SelezionaFonte(FontePredefinitaStile());
    NuovoModifica->Altezza->setText(QStringLiteral("0"));
    NuovoModifica->Larghezza->setText(QStringLiteral("1"));
    if (NuovoModifica->exec() != QDialog::Accepted)
        return;
    // The size before the insertion is the row of the new style: with three styles it becomes row
    // 3.
    const int riga = static_cast<int>(StatoCAD.ListaStili.size());
    auto stile = std::make_unique<InfoStile>();
    stile->Nome = TogliSpazi(NuovoModifica->Nome->text()).toUpper();
    stile->Fonte = NuovoModifica->FonteScelta();
    // The default font is stored with its name as well as its number; for another font NomeFonte
    // stays empty.
    if (stile->Fonte == FontePredefinitaStile())
        stile->NomeFonte = NomeFontePredefinitaStile();
    stile->Altezza = ConvertiTestoReale(NuovoModifica->Altezza->text());
    stile->FattoreLarghezza = ConvertiTestoReale(NuovoModifica->Larghezza->text());
    // The table takes ownership and must hold the style before RigaStileTesto reads it by row.
    StatoCAD.ListaStili.push_back(std::move(stile));
    ElencoStili->addItem(RigaStileTesto(riga));
    // The selection stays on the style that was current; the new one has to be picked by the user.
    ElencoStili->setCurrentRow(Tag);
}

// Does nothing when Tag points to no style, which also covers an empty table.
void TFinImpostaStileFonte::ModificaButtonClick() {
    if (Tag < 0 || Tag >= static_cast<int>(StatoCAD.ListaStili.size()))
        return;
    // The style is changed in place, but only after the editor is accepted, so cancelling leaves
    // every field as it was.
    InfoStile& stile = *StatoCAD.ListaStili[Tag];
    NuovoModifica->Tag = Tag;
    NuovoModifica->Nome->setText(stile.Nome);
    NuovoModifica->RiempiFonti();
    NuovoModifica->MostraFontePredefinita();
    NuovoModifica->SelezionaFonte(stile.Fonte);
    NuovoModifica->Altezza->setText(QString::number(stile.Altezza));
    NuovoModifica->Larghezza->setText(QString::number(stile.FattoreLarghezza));
    if (NuovoModifica->exec() != QDialog::Accepted)
        return;
    stile.Nome = TogliSpazi(NuovoModifica->Nome->text()).toUpper();
    // A font chosen here replaces the name the drawing's file gave.
    if (const int fonte = NuovoModifica->FonteScelta(); fonte != stile.Fonte) {
        stile.Fonte = fonte;
        stile.NomeFonte.clear();
    }
    stile.Altezza = ConvertiTestoReale(NuovoModifica->Altezza->text());
    stile.FattoreLarghezza = ConvertiTestoReale(NuovoModifica->Larghezza->text());
    ElencoStili->item(Tag)->setText(RigaStileTesto(Tag));
    // Stores the family in the setting that MostraFontePredefinita looks up the next time the
    // editor is filled.
    CadIni::FontePredefinita.Scrivi(NuovoModifica->CBFontPredefinito->currentText());
}

// On entry stile is the row to show as current, on return the chosen one. It is written only on
// OK; styles added or modified meanwhile remain in the table either way.
bool ScegliStileTesto(int& stile) {
    // Declared first because the list window holds a pointer to it, and so destroyed last.
    TFinNuovoModificaStile nuovoModifica(QApplication::activeWindow());
    TFinImpostaStileFonte gestore(&nuovoModifica, QApplication::activeWindow());
    gestore.Tag = stile;
    if (gestore.exec() != QDialog::Accepted)
        return false;
    stile = gestore.Tag;
    return true;
}

namespace {

// True when both tables have the same length and the same styles in the same order; std::equal
// with four iterators checks the length itself. NomeFonte is not compared, as ModificaButtonClick
// changes it only together with Fonte.
bool StessiStili(const ListaRecord<InfoStile>& a, const ListaRecord<InfoStile>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x->Nome == y->Nome && x->Fonte == y->Fonte && x->Altezza == y->Altezza &&
               x->FattoreLarghezza == y->FattoreLarghezza;
    });
}

} // namespace

void MostraStileTesto() {
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    // Registered before the window opens, because the styles are edited directly in the table.
    RegistraOperazioneAnnulla(id, CodiceStiliTesto, 0, false, true);
    // Kept for the comparison at the end, which tells an untouched table from an edited one.
    const ListaRecord<InfoStile> prima = CopiaTabellaStili(StatoCAD.ListaStili);
    const int stilePrima = StatoCAD.StileTestoCorrente;
    int stile = stilePrima;
    if (ScegliStileTesto(stile))
        StatoCAD.StileTestoCorrente = stile;
    // Styles added or changed stay even when the window is closed with Annulla.
    if (StatoCAD.StileTestoCorrente == stilePrima && StessiStili(prima, StatoCAD.ListaStili))
        return;
    // Reached only if the current style or the table differs, so opening and closing the window
    // does not mark the drawing as modified.
    StatoCAD.DisegnoModificato = true;
    RigeneraDisegno(true);
}
