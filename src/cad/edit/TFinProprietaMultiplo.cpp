/*
 * Lets the user tick which properties to change and returns the choice as one record of flags and
 * values. Each row pairs a check box with the controls for its value: the tick enables the
 * controls and later becomes the flag. The lists are filled when the dialog is built, and most
 * choices come back as positions in them, so the lists behind them must keep their order until the
 * record has been used. OK closes the dialog only when the check of the record returns no message,
 * and only then is the caller's record replaced.
 */
#include "cad/edit/TFinProprietaMultiplo.h"

#include "cad/edit/BottoneColoreQt.h"
#include "cad/edit/CADScegliColore.h"
#include "foundation/CADElenchiBarra.h"
#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The button itself stores its colour, starting at ColoreDaLayer, and Proprieta reads it back from
// there. A cancelled choice leaves it as it was.
QToolButton* BottoneColore(const char* nome, QWidget* padre) {
    auto* bottone = Nominato(new QToolButton(padre), nome);
    ImpostaColoreBottone(bottone, ColoreDaLayer);
    QObject::connect(bottone, &QToolButton::clicked, padre, [bottone] {
        int scelto = 0;
        if (ScegliColore(ColoreBottone(bottone), scelto, true, true))
            ImpostaColoreBottone(bottone, scelto);
    });
    return bottone;
}

} // namespace

TFinProprietaMultiplo::TFinProprietaMultiplo(QWidget* padre) : FinestraModulo(padre) {
    setObjectName(QStringLiteral("TFinProprietaMultiplo"));
    setWindowTitle(Traduci("Proprieta'"));
    auto casella = [this](const char* testo, const char* nome) {
        return Nominato(new QCheckBox(Traduci(testo), this), nome);
    };
    ModificaColoreBordo = casella("Colore entita'", "ModificaColoreBordo");
    ColoreBordoButton = BottoneColore("ColoreBordoButton", this);
    ModificaLayer = casella("Layer", "ModificaLayer");
    ElencoLayer = Nominato(new QComboBox(this), "ElencoLayer");
    ElencoLayer->addItems(VociElencoLayer());
    ModificaTipolinea = casella("Tipolinea", "ModificaTipolinea");
    // "Altro..." of the toolbar names no line type: not offered here.
    ElencoTipolinea = Nominato(new QComboBox(this), "ElencoTipolinea");
    ElencoTipolinea->addItems(VociElencoTipiLinea());
    ModificaStile = casella("Stile testo", "ModificaStile");
    ElencoStili = Nominato(new QComboBox(this), "ElencoStili");
    // Styles are added without a filter, so a position in the combo is also the index in
    // ListaStili. The same holds for the hatch patterns below.
    for (const auto& stile : StatoCAD.ListaStili)
        ElencoStili->addItem(stile->Nome);
    ModificaHTesto = casella("Altezza testo", "ModificaHTesto");
    Htesto = Nominato(new QLineEdit(QStringLiteral("1"), this), "Htesto");
    ModificaTratteggio = casella("Tratteggio", "ModificaTratteggio");
    ElencoTratteggi = Nominato(new QComboBox(this), "ElencoTratteggi");
    for (const auto& modello : StatoCAD.ListaTratteggi)
        ElencoTratteggi->addItem(modello->Nome);
    TrattNessuno = casella("Nessuno", "TrattNessuno");
    TrattPieno = casella("Pieno", "TrattPieno");
    ModificaColoreTratt = casella("Colore tratteggio", "ModificaColoreTratt");
    ColoreTrattButton = BottoneColore("ColoreTrattButton", this);
    ModificaCongela = casella("Congela", "ModificaCongela");
    // Radio buttons with the same parent exclude each other in Qt, so these two need no group;
    // another radio button placed directly on this dialog would join them.
    Scongelato = Nominato(new QRadioButton(Traduci("Scongelato"), this), "Scongelato");
    Congelato = Nominato(new QRadioButton(Traduci("Congelato"), this), "Congelato");
    Scongelato->setChecked(true);
    ModificaBlocco = casella("Blocco", "ModificaBlocco");
    ElencoBlocchi = Nominato(new QComboBox(this), "ElencoBlocchi");
    // This list is filtered, so positions do not match ListaBlocchi: if only entries 1 and 3 pass,
    // entry 3 sits at position 1. That is why Proprieta returns the block by name.
    for (const auto& r : StatoCAD.ListaBlocchi)
        if (r->Ruolo == 'E' && r->Tipo == 'K')
            ElencoBlocchi->addItem(r->Testo);
    CreaOkAnnulla({.Ok = "OK", .Invio = InvioPulsante::AncheAttivo});

    auto* griglia = new QGridLayout;
    int riga = 0;
    // Puts the check box in column 0 and its controls side by side in column 1. The row number
    // moves on only at the second use, so both share a row.
    auto aggiungi = [&](QCheckBox* c, std::initializer_list<QWidget*> controlli) {
        griglia->addWidget(c, riga, 0);
        auto* linea = new QHBoxLayout;
        for (QWidget* w : controlli)
            linea->addWidget(w);
        griglia->addLayout(linea, riga++, 1);
        connect(c, &QCheckBox::toggled, this, &TFinProprietaMultiplo::AggiornaAbilitazioni);
    };
    aggiungi(ModificaColoreBordo, {ColoreBordoButton});
    aggiungi(ModificaLayer, {ElencoLayer});
    aggiungi(ModificaTipolinea, {ElencoTipolinea});
    aggiungi(ModificaStile, {ElencoStili});
    aggiungi(ModificaHTesto, {Htesto});
    // "Nessuno" and "Pieno" are passed as controls of this row, so their own signals are still to
    // be connected below.
    aggiungi(ModificaTratteggio, {ElencoTratteggi, TrattNessuno, TrattPieno});
    aggiungi(ModificaColoreTratt, {ColoreTrattButton});
    aggiungi(ModificaCongela, {Scongelato, Congelato});
    aggiungi(ModificaBlocco, {ElencoBlocchi});
    // "Nessuno" and "Pieno" exclude each other and the pattern list.
    connect(TrattNessuno, &QCheckBox::toggled, this, [this](bool attivo) {
        // Clearing the other box fires its handler with false, which clears nothing in turn, so
        // the exchange stops there. Both may be off, and that is when the pattern list counts.
        if (attivo)
            TrattPieno->setChecked(false);
        AggiornaAbilitazioni();
    });
    connect(TrattPieno, &QCheckBox::toggled, this, [this](bool attivo) {
        if (attivo)
            TrattNessuno->setChecked(false);
        AggiornaAbilitazioni();
    });
    connect(OkButton, &QPushButton::clicked, this, &TFinProprietaMultiplo::OkButtonClick);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(griglia);
    colonna->addLayout(RigaPulsanti());
    // No row is ticked yet, so this first call disables every value control.
    AggiornaAbilitazioni();
}

// Works out each state from the ticks alone, so it can be called at any time and repeatedly.
// Disabling a control does not clear its value.
void TFinProprietaMultiplo::AggiornaAbilitazioni() {
    ColoreBordoButton->setEnabled(ModificaColoreBordo->isChecked());
    ElencoLayer->setEnabled(ModificaLayer->isChecked());
    ElencoTipolinea->setEnabled(ModificaTipolinea->isChecked());
    ElencoStili->setEnabled(ModificaStile->isChecked());
    Htesto->setEnabled(ModificaHTesto->isChecked());
    const bool tratteggio = ModificaTratteggio->isChecked();
    TrattNessuno->setEnabled(tratteggio);
    TrattPieno->setEnabled(tratteggio);
    ElencoTratteggi->setEnabled(tratteggio && !TrattNessuno->isChecked() &&
                                !TrattPieno->isChecked());
    ColoreTrattButton->setEnabled(ModificaColoreTratt->isChecked());
    Scongelato->setEnabled(ModificaCongela->isChecked());
    Congelato->setEnabled(ModificaCongela->isChecked());
    ElencoBlocchi->setEnabled(ModificaBlocco->isChecked());
}

// Values are filled in even where the flag is false, so a reader must look at the flag first.
ProprietaMultiple TFinProprietaMultiplo::Proprieta() const {
    ProprietaMultiple p;
    p.Colore = ModificaColoreBordo->isChecked();
    p.ValoreColore = ColoreBottone(ColoreBordoButton);
    // A ticked row over an empty list has index -1, and its flag is therefore false: nothing is
    // changed.
    p.Layer = ModificaLayer->isChecked() && ElencoLayer->currentIndex() >= 0;
    p.ValoreLayer = ElencoLayer->currentIndex();
    p.TipoLinea = ModificaTipolinea->isChecked() && ElencoTipolinea->currentIndex() >= 0;
    p.PosizioneTipoLinea = ElencoTipolinea->currentIndex();
    p.Stile = ModificaStile->isChecked() && ElencoStili->currentIndex() >= 0;
    p.ValoreStile = ElencoStili->currentIndex();
    p.Altezza = ModificaHTesto->isChecked();
    // The height goes out as typed, so the check at OK sees exactly what the user wrote.
    p.TestoAltezza = Htesto->text();
    // The two boxes win over the list: with "Pieno" ticked and the list at position 2, the value
    // is TratteggioPieno, not 2.
    p.ValoreTratteggio = TrattNessuno->isChecked() ? TratteggioNessuno
                         : TrattPieno->isChecked() ? TratteggioPieno
                                                   : ElencoTratteggi->currentIndex();
    // An empty pattern list chooses nothing (its -1 is not "Nessuno").
    p.Tratteggio =
        ModificaTratteggio->isChecked() && (TrattNessuno->isChecked() || TrattPieno->isChecked() ||
                                            ElencoTratteggi->currentIndex() >= 0);
    p.ColoreTratteggio = ModificaColoreTratt->isChecked();
    p.ValoreColoreTratteggio = ColoreBottone(ColoreTrattButton);
    p.Congela = ModificaCongela->isChecked();
    p.ValoreCongela = Congelato->isChecked() ? 1 : 0;
    p.Blocco = ModificaBlocco->isChecked();
    p.NomeBlocco = ElencoBlocchi->currentText();
    return p;
}

void TFinProprietaMultiplo::OkButtonClick() {
    const QString errore = ControllaProprieta(Proprieta());
    if (errore.isEmpty()) {
        accept();
        return;
    }
    UI().MessageBox(QString(), errore, MB_OK);
    // The focus goes to the height whatever the message says; it is the one control here that
    // takes typed text.
    Htesto->setFocus();
}

bool MostraDialogoProprieta(ProprietaMultiple& proprieta) {
    TFinProprietaMultiplo dialogo(QApplication::activeWindow());
    // On any other ending the caller's record stays untouched.
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    proprieta = dialogo.Proprieta();
    return true;
}
