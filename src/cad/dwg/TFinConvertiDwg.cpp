/*
 * Shows the conversion choices in a modal dialog and hands them back when the user confirms.
 * MostraConvertiDwg drives it: the constructor builds the controls for the given mode, Mostra
 * fills them, and Opzioni reads them after Ok. The groups for the DXF format are built in both
 * modes and just hidden for an export, so filling and reading need no case for the mode. The ASCII
 * options follow the format button through rgTipoDxfClick.
 */
#include "cad/dwg/TFinConvertiDwg.h"

#include "forms/ControlliQt.h"
#include "platform/Traduzione.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The spin box clamps what it is given: a stored wait of 90 seconds shows as 60 in a field with
// maximum 60, and 60 is what Opzioni then returns.
QSpinBox* CampoIntero(QWidget* genitore, const char* nome, int massimo) {
    auto* campo = Nominato(new QSpinBox(genitore), nome);
    campo->setRange(0, massimo);
    return campo;
}

} // namespace

TFinConvertiDwg::TFinConvertiDwg(ModoConvertiDwg modo, QWidget* padre)
    : FinestraModulo(padre, Apertura::DalChiamante), Modo(modo) {
    setObjectName("TFinConvertiDwg");
    setWindowTitle(Traduci("Converti dwg"));
    gbOpzioni = RiquadroNominato(this, "gbOpzioni", "Opzioni generali");
    cbConvPol = CasellaNominata(gbOpzioni, "cbConvPol", "converti polilinee");
    cbVerAcad = ElencoNominato(gbOpzioni, "cbVerAcad");
    cbVerAcad->addItems(VersioniAcadDwg);
    seAttConv = CampoIntero(gbOpzioni, "seAttConv", 60);
    auto* griglia = new QGridLayout(gbOpzioni);
    griglia->addWidget(cbConvPol, 0, 0, 1, 2);
    RigaEtichettata(griglia, 1, "versione", cbVerAcad);
    RigaEtichettata(griglia, 2, "attesa conversione (secondi)", seAttConv);

    rgTipoDxf = RiquadroNominato(this, "rgTipoDxf", "Formato del file dxf");
    // The position in the array is the stored value of TipoDxf, 0 for binary and 1 for ASCII, so
    // the order must not change.
    TipoDxf = {SceltaNominata(rgTipoDxf, "TipoDxf0", "binario"),
               SceltaNominata(rgTipoDxf, "TipoDxf1", "ASCII")};
    Affianca(rgTipoDxf, {TipoDxf[0], TipoDxf[1]});

    gbOpzAscii = RiquadroNominato(this, "gbOpzAscii", "Opzioni formato ASCII");
    cbAzzQuote = CasellaNominata(gbOpzAscii, "cbAzzQuote", "azzera quote");
    cbAzzQuoteNeg =
        CasellaNominata(gbOpzAscii, "cbAzzQuoteNeg", "trasforma quote in zero negativo");
    cbHeader = CasellaNominata(gbOpzAscii, "cbHeader", "crea header di AutoCAD R12");
    sePrecisione = CampoIntero(gbOpzAscii, "sePrecisione", 16);
    sePrecisione->setToolTip(Traduci("Precisione nei decimali (per coordinate,distanze,angoli)"));
    auto* grigliaAscii = new QGridLayout(gbOpzAscii);
    grigliaAscii->addWidget(cbAzzQuote, 0, 0, 1, 2);
    grigliaAscii->addWidget(cbAzzQuoteNeg, 1, 0, 1, 2);
    grigliaAscii->addWidget(cbHeader, 2, 0, 1, 2);
    RigaEtichettata(grigliaAscii, 3, "precisione decimali", sePrecisione);

    CreaOkAnnulla({.Ok = "&Ok", .Annulla = "&Annulla"});
    auto* colonna = new QVBoxLayout(this);
    // The window keeps the size its layout asks for. Hidden groups take no room, so the export
    // dialog comes out smaller.
    colonna->setSizeConstraint(QLayout::SetFixedSize);
    colonna->addWidget(gbOpzioni);
    colonna->addWidget(rgTipoDxf);
    colonna->addWidget(gbOpzAscii);
    colonna->addLayout(RigaPulsanti());
    // Only a DWG read offers the DXF's format.
    rgTipoDxf->setVisible(Modo == ModoConvertiDwg::Importa);
    gbOpzAscii->setVisible(Modo == ModoConvertiDwg::Importa);
    // Changing the format toggles both buttons and so calls the slot twice; it only reads the
    // current state, so the second call does no harm.
    for (QRadioButton* scelta : TipoDxf)
        connect(scelta, &QRadioButton::toggled, this, &TFinConvertiDwg::rgTipoDxfClick);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Fills the hidden controls too, so an export returns the DXF choices it was given, within the
// ranges of the fields.
void TFinConvertiDwg::Mostra(const OpzioniConvertiDwg& opzioni) {
    cbConvPol->setChecked(opzioni.ConvPol);
    // An index outside the list, such as 7 with five versions, selects nothing instead of a wrong
    // version; Opzioni returns -1 until the user picks one.
    cbVerAcad->setCurrentIndex(
        opzioni.VerAcad >= 0 && opzioni.VerAcad < cbVerAcad->count() ? opzioni.VerAcad : -1);
    seAttConv->setValue(opzioni.Attesa);
    // Any value but 0 selects ASCII, matching the way the converter's arguments are built.
    TipoDxf[opzioni.TipoDxf == 0 ? 0 : 1]->setChecked(true);
    cbAzzQuote->setChecked(opzioni.AzzQuote);
    cbAzzQuoteNeg->setChecked(opzioni.AzzQuoteNeg);
    cbHeader->setChecked(opzioni.Header);
    sePrecisione->setValue(opzioni.Precisione);
    // Called directly because toggled is not emitted when the button was already checked, and the
    // ASCII options would then keep their earlier state.
    rgTipoDxfClick();
    OkButton->setFocus();
}

// currentIndex and the button positions are returned as they are, being the very numbers stored in
// CAD.INI.
OpzioniConvertiDwg TFinConvertiDwg::Opzioni() const {
    OpzioniConvertiDwg opzioni;
    opzioni.TipoDxf = TipoDxf[0]->isChecked() ? 0 : 1;
    opzioni.AzzQuote = cbAzzQuote->isChecked();
    opzioni.AzzQuoteNeg = cbAzzQuoteNeg->isChecked();
    opzioni.Header = cbHeader->isChecked();
    opzioni.Precisione = sePrecisione->value();
    opzioni.ConvPol = cbConvPol->isChecked();
    opzioni.VerAcad = cbVerAcad->currentIndex();
    opzioni.Attesa = seAttConv->value();
    return opzioni;
}

// Disabled controls keep their values, so going to binary and back loses nothing.
void TFinConvertiDwg::rgTipoDxfClick() {
    const bool ascii = TipoDxf[1]->isChecked();
    for (QWidget* controllo :
         std::initializer_list<QWidget*>{cbAzzQuote, cbAzzQuoteNeg, cbHeader, sePrecisione})
        controllo->setEnabled(ascii);
}

// `opzioni` is both the starting point and the result; on cancel it is left untouched.
bool MostraConvertiDwg(ModoConvertiDwg modo, OpzioniConvertiDwg& opzioni) {
    TFinConvertiDwg dialogo(modo);
    dialogo.Mostra(opzioni);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    opzioni = dialogo.Opzioni();
    return true;
}
