/*
 * Builds the controls for the elevation labels of contour lines, moves their values to and from a
 * TestiCurve, and checks the typed numbers. A form shows values with Mostra and takes them back
 * with Letti, which does no checking, so the error texts should be asked for first. When a field
 * loses the focus, UscitaDalCampo decides whether to check it, and AccettaCampo shows the error
 * and brings the user back. These two share one flag, so that a warning does not set off another.
 */
#include "survey/contours/QuoteCurveQt.h"

#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// While a refusal is shown, the focus moves are its own.
bool ControlloInCorso = false;

} // namespace

QLineEdit* CreaCampo(QWidget* genitore, const char* nome) {
    auto* campo = new QLineEdit(genitore);
    campo->setObjectName(QString::fromLatin1(nome));
    return campo;
}

QButtonGroup* CreaScaleTesti(QGroupBox* gruppo) {
    auto* scale = new QButtonGroup(gruppo);
    auto* griglia = new QGridLayout(gruppo);
    // The index in ScaleTesti is also the button's id, so the checked id gives the scale directly.
    // Buttons fill columns of four: index 5 goes to row 1, column 1.
    for (int i = 0; i < int(ScaleTesti.size()); ++i) {
        auto* pulsante = new QRadioButton("1 : " + QString::number(ScaleTesti[size_t(i)]), gruppo);
        scale->addButton(pulsante, i);
        griglia->addWidget(pulsante, i % 4, i / 4);
    }
    return scale;
}

ControlliQuote CreaControlliQuote(QGroupBox* gruppo) {
    ControlliQuote c;
    // The four buttons are never put in a button group: Qt makes radio buttons with the same
    // parent exclusive. Another radio button placed directly in `gruppo` would join the same
    // choice.
    auto posizione = [gruppo](const char* nome, const char* testo) {
        auto* pulsante = new QRadioButton(Traduci(testo), gruppo);
        pulsante->setObjectName(QString::fromLatin1(nome));
        return pulsante;
    };
    c.HTesto = CreaCampo(gruppo, "HTesto");
    c.PrecisQuote = new QSpinBox(gruppo);
    c.PrecisQuote->setObjectName("PrecisQuote");
    c.PrecisQuote->setRange(0, 6);
    c.PrecisQuote->setValue(3);
    c.DistPoly = CreaCampo(gruppo, "DistPoly");
    c.PosizioneEstSopra = posizione("PosizioneEstSopra", "Est medio, Sopra");
    c.PosizioneEstSopraSotto = posizione("PosizioneEstSopraSotto", "Est medio, Sopra + sotto");
    c.PosizioneNordSinistra = posizione("PosizioneNordSinistra", "Nord medio, Sinistra");
    c.PosizioneNordSinistraDestra =
        posizione("PosizioneNordSinistraDestra", "Nord medio, Sinistra + destra");
    auto* modulo = new QFormLayout(gruppo);
    modulo->addRow(Traduci("Altezza testo:"), c.HTesto);
    modulo->addRow(Traduci("Precisione decimali:"), c.PrecisQuote);
    modulo->addRow(Traduci("Distanza dalla polilinea:"), c.DistPoly);
    for (QRadioButton* p : {c.PosizioneEstSopra, c.PosizioneEstSopraSotto, c.PosizioneNordSinistra,
                            c.PosizioneNordSinistraDestra})
        modulo->addRow(p);
    return c;
}

void ControlliQuote::Mostra(const TestiCurve& testi) {
    HTesto->setText(testi.QuotaHTesto);
    PrecisQuote->setValue(testi.QuotaPrecis);
    DistPoly->setText(testi.QuotaDist);
    QRadioButton* posizioni[] = {PosizioneEstSopra, PosizioneEstSopraSotto, PosizioneNordSinistra,
                                 PosizioneNordSinistraDestra};
    // Any stored position outside 1 to 3 falls back to the first button: 2 checks
    // PosizioneNordSinistra, while 7 or -1 checks PosizioneEstSopra.
    posizioni[testi.QuotaPosiz >= 1 && testi.QuotaPosiz <= 3 ? testi.QuotaPosiz : 0]->setChecked(
        true);
}

TestiCurve ControlliQuote::Letti() const {
    TestiCurve t;
    t.QuotaHTesto = HTesto->text();
    t.QuotaPrecis = PrecisQuote->value();
    t.QuotaDist = DistPoly->text();
    // Must list the buttons in the same order as Mostra, since the index is the stored value.
    const QRadioButton* posizioni[] = {PosizioneEstSopra, PosizioneEstSopraSotto,
                                       PosizioneNordSinistra, PosizioneNordSinistraDestra};
    for (int k = 0; k < 4; ++k)
        if (posizioni[k]->isChecked())
            t.QuotaPosiz = k;
    return t;
}

// An empty text means the field is valid, which is the form AccettaCampo expects.
QString ControlliQuote::ErroreAltezza() const {
    return NumeroValido(HTesto->text()) ? QString()
                                        : Traduci("Attenzione: L'altezza del testo non è corretta");
}

QString ControlliQuote::ErroreDistanza() const {
    return NumeroValido(DistPoly->text())
               ? QString()
               : Traduci("Attenzione: La distanza dalla polilinea non è corretta");
}

bool UscitaDalCampo(const QEvent* evento, const QWidget* annulla) {
    // The type is tested before the cast below, which holds only for focus events.
    if (evento->type() != QEvent::FocusOut || ControlloInCorso)
        return false;
    const Qt::FocusReason motivo = static_cast<const QFocusEvent*>(evento)->reason();
    // Switching window or opening a popup is not leaving the field, and going to `annulla` must
    // let the user give up without correcting it.
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason &&
           QApplication::focusWidget() != annulla;
}

bool AccettaCampo(QLineEdit* campo, const QString& errore) {
    if (errore.isEmpty())
        return true;
    // Raised before the message, which takes the focus away, and lowered only after the focus is
    // back on the field. Otherwise those moves would start the check again.
    ControlloInCorso = true;
    MostraMessaggio(errore, MB_OK | MB_ICONWARNING);
    campo->setFocus();
    ControlloInCorso = false;
    return false;
}

bool NumeroValido(const QString& testo) {
    bool ok = false;
    // QString reads numbers in the C locale, so "2.5" is valid while "2,5" and an empty text are
    // not.
    testo.trimmed().toDouble(&ok);
    return ok;
}
