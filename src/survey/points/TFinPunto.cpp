/*
 * Asks how new points are to be made and hands the answers to the command that makes them.
 * MostraCreaPunto creates the window, sets Tag and runs it; FormShow fills the fields from the
 * stored settings and the job's points table, and OKClick stores the settings before checking
 * them. Once Ok is accepted, Scelte turns the fields into a SceltePunto that outlives the window,
 * which is destroyed before the command starts. Tag decides which options are shown and whether
 * lines can be requested.
 */
#include "survey/points/TFinPunto.h"

#include "foundation/Clessidra.h"
#include "foundation/CreazioneFinestre.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Reads the literals as UTF-8 because some captions hold accented letters, as in "Discontinuità".
QString TestoPunto(const char* testo) {
    return Traduci(QString::fromUtf8(testo));
}

// Editable, so the items are only suggestions and other text can be typed.
QComboBox* Elenco(QWidget* genitore, const char* nome) {
    auto* elenco = Nominato(new QComboBox(genitore), nome);
    elenco->setEditable(true);
    return elenco;
}

// Ids follow the argument order, 0 for the first caption and 1 for the second. The rest of the
// window tests for id 1, so swapping the captions would swap the stored meaning.
QButtonGroup* Scelta(QWidget* genitore, QHBoxLayout* riga, const char* prima, const char* seconda) {
    auto* gruppo = new QButtonGroup(genitore);
    const char* testi[] = {prima, seconda};
    for (int i = 0; i < 2; ++i) {
        auto* voce = new QRadioButton(TestoPunto(testi[i]), genitore);
        gruppo->addButton(voce, i);
        riga->addWidget(voce);
    }
    return gruppo;
}

bool NumeroValido(const QString& testo) {
    bool ok = false;
    testo.trimmed().toDouble(&ok);
    return ok;
}

// The suggestions of the lists from the points table: names with descriptions, the
// descriptions and the notes of the note columns.
void RiempiSuggerimenti(const Tabella& punti, QComboBox* nomi, QComboBox* descrizioni,
                        QComboBox* note) {
    // Gathered once, before the records are read, so a table may have several note columns and all
    // of them feed the same list.
    QStringList colonneNote;
    for (const auto& campo : punti.Struttura())
        if (campo.Nome.toUpper().startsWith("NOTA"))
            colonneNote << campo.Nome;
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        if (punti.Cancellato(r))
            continue;
        const QString descrizione = punti.LeggiTesto(r, "DESCRIZION").trimmed();
        // Number and description in one entry, such as "12 Albero". Names are added without a
        // duplicate check, unlike descriptions and notes.
        nomi->addItem(punti.LeggiTesto(r, "NUM").trimmed() + " " + descrizione);
        // findText compares whole texts with case, so "Albero" and "albero" both stay in the list.
        if (!descrizione.isEmpty() && descrizioni->findText(descrizione) < 0)
            descrizioni->addItem(descrizione);
        for (const QString& colonna : colonneNote)
            if (const QString nota = punti.LeggiTesto(r, colonna).trimmed();
                !nota.isEmpty() && note->findText(nota) < 0)
                note->addItem(nota);
    }
}

} // namespace

TFinPunto::TFinPunto(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FinPunto");
    setWindowTitle(TestoPunto("Crea nuovo punto"));
    setWindowFlags(Qt::Tool);
    NomePunto = Elenco(this, "NomePunto");
    Prefisso = Nominato(new QLineEdit(this), "Prefisso");
    Suffisso = Nominato(new QLineEdit(this), "Suffisso");
    Descrizion = Elenco(this, "Descrizion");
    Note = Elenco(this, "Note");
    Quota = Nominato(new QLineEdit(QStringLiteral("0"), this), "Quota");
    Quotaosnap = Nominato(new QCheckBox(TestoPunto("Quota da osnap"), this), "Quotaosnap");
    Ripeti = Nominato(new QCheckBox(TestoPunto("Ripeti"), this), "Ripeti");
    auto* rigaQuote = new QHBoxLayout;
    RadioQuote = Scelta(this, rigaQuote, "Tutti gli Strati/Modelli", "Strato/Modello");
    ComboStrMod = Nominato(new QComboBox(this), "ComboStrMod");
    rigaQuote->addWidget(ComboStrMod, 1);
    // A container of its own, so that FormShow can hide the check box and both radio buttons in
    // one call.
    GruppoContDisc = new QWidget(this);
    auto* rigaContDisc = new QHBoxLayout(GruppoContDisc);
    rigaContDisc->setContentsMargins(0, 0, 0, 0);
    CheckContDisc = Nominato(new QCheckBox(TestoPunto("Inserisci polilinee come:"), GruppoContDisc),
                             "CheckContDisc");
    rigaContDisc->addWidget(CheckContDisc);
    RadioContDisc = Scelta(GruppoContDisc, rigaContDisc, "Contorno", "Discontinuità");
    OK = Pulsante(this, "OK", "OK", nullptr, InvioPulsante::AncheAttivo);
    OK->setDefault(true);
    Annulla = Pulsante(this, "Annulla", "Annulla", nullptr, InvioPulsante::AncheAttivo);

    auto* modulo = new QFormLayout;
    modulo->addRow(TestoPunto("Numero:"), NomePunto);
    modulo->addRow(TestoPunto("Prefisso:"), Prefisso);
    modulo->addRow(TestoPunto("Suffisso:"), Suffisso);
    modulo->addRow(TestoPunto("Descriz.:"), Descrizion);
    modulo->addRow(TestoPunto("Nota:"), Note);
    modulo->addRow(TestoPunto("Quota:"), Quota);
    auto* caselle = new QHBoxLayout;
    caselle->addWidget(Quotaosnap);
    caselle->addWidget(Ripeti);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(modulo);
    colonna->addLayout(caselle);
    colonna->addLayout(rigaQuote);
    colonna->addWidget(GruppoContDisc);
    colonna->addLayout(RigaPulsantiPiede({}, {OK, Annulla}));
    // Ties the window to its layout's size, so it shrinks by itself when FormShow hides an option.
    colonna->setSizeConstraint(QLayout::SetFixedSize);

    // idClicked does not fire for setChecked, and toggled fires only on a real change; FormShow
    // therefore calls both handlers itself after setting the buttons.
    connect(RadioQuote, &QButtonGroup::idClicked, this, &TFinPunto::RadioQuoteClick);
    connect(CheckContDisc, &QCheckBox::toggled, this, &TFinPunto::CheckContDiscClick);
    connect(OK, &QPushButton::clicked, this, &TFinPunto::OKClick);
    connect(Annulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(Annulla, &QPushButton::clicked, this, &QDialog::reject);
}

// Settings first, table second: if the points table cannot be opened, the window still shows the
// stored values, only without models, suggestions or a proposed name.
void TFinPunto::FormShow() {
    Clessidra clessidra;
    const ImpostazioniPunto i = LeggiImpostazioniPunto();
    const QString ultimo = ZovIni::UltimoStratoPlanimetria.Valore();
    Descrizion->setEditText(i.Descrizione);
    Note->setEditText(i.Nota);
    // An empty stored elevation becomes "0", which OKClick accepts as a number.
    Quota->setText(i.Quota.isEmpty() ? QStringLiteral("0") : i.Quota);
    // Anything but 1 falls back to id 0, so button() is never asked for an id that does not exist.
    RadioQuote->button(i.TuttiSM == 1 ? 1 : 0)->setChecked(true);
    Ripeti->setChecked(i.Ripeti);
    Quotaosnap->setChecked(i.QuotaOsnap);
    CheckContDisc->setChecked(i.CheckContDisc);
    RadioContDisc->button(i.ContDisc == 1 ? 1 : 0)->setChecked(true);
    Prefisso->setText(i.Prefisso);
    Suffisso->setText(i.Suffisso);
    // Tag 1 offers the repeat option and hides the line choice; tag 2 does the reverse.
    GruppoContDisc->setVisible(Tag != 1);
    Ripeti->setVisible(Tag == 1);
    // Cutting at the first hyphen drops a job name added by an earlier showing, so names do not
    // pile up. The caption itself must therefore contain no hyphen.
    setWindowTitle(windowTitle().section('-', 0, 0).trimmed() + " - " +
                   GlobaliLavoro.NomeLavoro.trimmed());
    RadioQuoteClick();
    CheckContDiscClick();
    Tabella punti;
    if (!punti.Apri(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vew"))
        return;
    // Stops at the first record not deleted whose east or north is not zero. A table with none, an
    // empty one included, only brings the warning; filling goes on.
    bool coordinate = false;
    for (int r = 0; r < punti.ContaRecord() && !coordinate; ++r)
        coordinate = !punti.Cancellato(r) &&
                     (punti.LeggiReale(r, "EST") != 0 || punti.LeggiReale(r, "NORD") != 0);
    if (!coordinate)
        MostraMessaggio(TestoPunto("Attenzione! Non sono state rilevate coordinate valide!"),
                        MB_OK | MB_ICONQUESTION);
    ComboStrMod->clear();
    ComboStrMod->addItems(LeggiNomiModelliPunti(&punti, GlobaliLavoro.NomeLavoro));
    // findText gives -1 for a model no longer listed, and the maximum turns that into the first
    // one. The new-model entry is added afterwards, so it is preselected only when there are no
    // models.
    ComboStrMod->setCurrentIndex(std::max(ComboStrMod->findText(ultimo), 0));
    ComboStrMod->addItem(VoceNuovoModello());
    RiempiSuggerimenti(punti, NomePunto, Descrizion, Note);
    // The next free name is looked up in the points file, which must not be held here.
    punti.Abbandona();
    // Set after the suggestions, because the first item added to an empty list becomes current and
    // would replace the text.
    NomePunto->setEditText(
        CalcolaNomePunto(i.Prefisso, i.Suffisso, QuotaSconosciuta, QuotaSconosciuta));
}

void TFinPunto::RadioQuoteClick() {
    ComboStrMod->setEnabled(RadioQuote->checkedId() == 1);
}

void TFinPunto::CheckContDiscClick() {
    for (QAbstractButton* b : RadioContDisc->buttons())
        b->setEnabled(CheckContDisc->isChecked());
}

// The settings are written before the checks, so a refused Ok still keeps what was typed. Each
// refusal returns without accept() and leaves the window open for correction.
void TFinPunto::OKClick() {
    ImpostazioniPunto i;
    i.Descrizione = Descrizion->currentText();
    i.Nota = Note->currentText();
    i.Quota = Quota->text();
    i.TuttiSM = RadioQuote->checkedId() == 1 ? 1 : 0;
    i.Ripeti = Ripeti->isChecked();
    i.QuotaOsnap = Quotaosnap->isChecked();
    i.CheckContDisc = CheckContDisc->isChecked();
    i.ContDisc = RadioContDisc->checkedId() == 1 ? 1 : 0;
    i.Prefisso = Prefisso->text().trimmed();
    i.Suffisso = Suffisso->text().trimmed();
    ScriviImpostazioniPunto(i);
    if (i.TuttiSM == 1 && ComboStrMod->currentText().trimmed().isEmpty()) {
        MostraMessaggio(TestoPunto("ATTENZIONE: E' necessario specificare uno strato/modello!"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    // The elevation typed is the points' own unless the snap gives it.
    if (!i.QuotaOsnap && !NumeroValido(i.Quota)) {
        MostraMessaggio(TestoPunto("Attenzione: la quota non è valida"), MB_OK | MB_ICONWARNING);
        return;
    }
    accept();
}

// Call it after Ok and while the window still exists, since it reads the widgets. It returns false
// if the table cannot be opened or closed, or no destination column is found.
bool TFinPunto::Scelte(SceltePunto& s) const {
    s.Nome = NomePunto->currentText();
    s.Prefisso = Prefisso->text().trimmed();
    s.Suffisso = Suffisso->text().trimmed();
    s.Descrizione = Descrizion->currentText();
    s.Nota = Note->currentText();
    // Gives 0 for text that is not a number, which can get this far only when the elevation comes
    // from the snap.
    s.Quota = Quota->text().trimmed().toDouble();
    s.TuttiModelli = RadioQuote->checkedId() != 1;
    s.Ripeti = Ripeti->isChecked();
    s.QuotaOsnap = Quotaosnap->isChecked();
    // The check box can hold a stored tick even while hidden, so the tag is tested too: with tag 1
    // no lines are requested.
    s.Linee = Tag == 2 && CheckContDisc->isChecked();
    s.Contorno = RadioContDisc->checkedId() != 1;
    // With all models there is no single column to find, so the table is not opened and Colonna
    // stays untouched.
    if (s.TuttiModelli)
        return true;
    // A new model is made with the first point stored in it: a run that stores none leaves
    // the job as it was.
    if (ComboStrMod->currentText() == VoceNuovoModello()) {
        s.NuovoModello = true;
        return true;
    }
    Tabella punti;
    if (!punti.Apri(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vew")) {
        MostraMessaggio(TestoPunto("Attenzione: impossibile aprire il lavoro"),
                        MB_OK | MB_ICONWARNING);
        return false;
    }
    s.Colonna = ColonnaDestinazione(punti, ComboStrMod->currentText());
    // Closed before the column is judged, so the table is released even when the column name is
    // empty.
    const bool chiusa = punti.Chiudi();
    return chiusa && !s.Colonna.isEmpty();
}

void MostraCreaPunto(int modo) {
    TFinPunto* finestra = nullptr;
    if (!CreaFinestra(finestra))
        return;
    // The flags are passed again because setParent with the parent alone would clear them and
    // embed the dialog as a plain child widget.
    if (QWidget* principale = QApplication::activeWindow())
        finestra->setParent(principale, finestra->windowFlags());
    // Must precede exec(): FormShow and Scelte both depend on it.
    finestra->Tag = modo;
    SceltePunto scelte;
    // Scelte runs only after Ok, so cancelling neither opens the table nor shows its message.
    const bool pronte = finestra->exec() == QDialog::Accepted && finestra->Scelte(scelte);
    // From here on only scelte may be used; the command starts with the dialog already gone.
    EliminaFinestra(finestra);
    if (!pronte)
        return;
    if (modo == 1)
        AvviaCreaPunto(scelte);
    else
        AvviaCreaPuntiSuPolilinee(scelte);
}
