/*
 * Edits the two decimal counts of the Leica settings through editable lists that offer 0 to 5. The
 * constructor only builds the controls, so FormShow has to run before the user sees the dialog, or
 * the stored values would not appear in it. OkClick converts and checks both texts first and then
 * writes both counts together; every refusal returns before the write, so a half-changed pair is
 * never stored.
 */
#include "survey/points/TFinImpostaLeica.h"

#include "forms/ControlliQt.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Traduzione.h"
#include "survey/points/VELImpostaLeica.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The entries 0 to 5 are only suggestions: the box is editable, so its text can be anything and
// must pass through Intero before use.
QComboBox* ElencoDecimali(QWidget* genitore, const char* nome) {
    auto* elenco = new QComboBox(genitore);
    elenco->setObjectName(QString::fromLatin1(nome));
    elenco->setEditable(true);
    for (int decimali = 0; decimali <= 5; ++decimali)
        elenco->addItem(QString::number(decimali));
    return elenco;
}

// The box's text as a whole number; nothing, after the conversion's message, when it is not.
std::optional<int> Intero(const QComboBox* elenco) {
    const QString testo = elenco->currentText().trimmed();
    if (ControllaIntero(testo))
        return ConvertiTestoIntero(testo);
    MostraErrore(TraduciFormato("'%s' non è un numero intero valido", {testo}),
                 MB_OK | MB_ICONERROR);
    return std::nullopt;
}

} // namespace

TFinImpostaLeica::TFinImpostaLeica(QWidget* genitore)
    : QDialog(genitore), CoordDecimali(ElencoDecimali(this, "CoordDecimali")),
      QuotaDecimali(ElencoDecimali(this, "QuotaDecimali")), Ok(Pulsante(this, "Ok", "Ok")),
      AnnullaButton(Pulsante(this, "AnnullaButton", "Annulla")) {
    setObjectName("FinImpostaLeica");
    setWindowTitle(Traduci("Imposta Leica"));
    auto* campi = new QFormLayout;
    campi->addRow(Traduci("Decimali in coordinate: "), CoordDecimali);
    campi->addRow(Traduci("Decimali in quote:"), QuotaDecimali);
    auto* forma = new QVBoxLayout(this);
    forma->addLayout(campi);
    forma->addLayout(RigaPulsantiPiede({}, {Ok, AnnullaButton}));
    connect(Ok, &QPushButton::clicked, this, &TFinImpostaLeica::OkClick);
    connect(AnnullaButton, &QPushButton::clicked, this, &TFinImpostaLeica::AnnullaButtonClick);
}

void TFinImpostaLeica::FormShow() {
    const ImpostazioniLeica leica = LeggiImpostazioniLeica();
    // Because the box is editable, setCurrentText also shows a stored value outside the list, such
    // as 7, which a fixed list would ignore.
    CoordDecimali->setCurrentText(QString::number(leica.CoordDec));
    QuotaDecimali->setCurrentText(QString::number(leica.QuotaDec));
}

void TFinImpostaLeica::OkClick() {
    Clessidra clessidra;
    // The heights are checked before the coordinates, so when both texts are wrong only the
    // message about the heights appears.
    const std::optional<int> quota = Intero(QuotaDecimali);
    if (!quota)
        return;
    if (*quota < 0) {
        MostraMessaggio(Traduci("Decimali della quota non valido."), MB_OK | MB_ICONWARNING);
        return;
    }
    const std::optional<int> coordinate = Intero(CoordDecimali);
    if (!coordinate)
        return;
    if (*coordinate < 0) {
        MostraMessaggio(Traduci("Decimali delle coordinate non valido."), MB_OK | MB_ICONWARNING);
        return;
    }
    // Coordinates go first in the record, the reverse of the order in which the two were checked.
    ScriviImpostazioniLeica({*coordinate, *quota});
    accept();
}

void TFinImpostaLeica::AnnullaButtonClick() {
    reject();
}
