/*
 * Builds the panel of criteria for deleting section points and turns what the user entered into a
 * CriteriCancellazione. The constructor lays out one row for each coordinate, then the choice of
 * models for the elevation comparison, and connects the checks and radio buttons to Abilita, which
 * greys out whatever the current choices make irrelevant. Leggi applies the same conditions when
 * it validates, so a disabled control is not read. Nothing is deleted here: the caller acts on the
 * criteria once Leggi returns true.
 */
#include "survey/sections/forms/CriteriCancellaPuntiQt.h"

#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/sections/forms/ModificaQuoteQt.h"
#include "survey/sections/store/VELOpzioniAvanzateSezione.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <array>
#include <tuple>

CriteriCancellaPuntiQt::CriteriCancellaPuntiQt(QWidget* genitore, QObject* filtro)
    : QWidget(genitore) {
    CheckNord = CasellaNominata(this, "CancCheckNord", "Coordinata Nord");
    CheckEst = CasellaNominata(this, "CancCheckEst", "Coordinata Est");
    CheckQuota = CasellaNominata(this, "CancCheckQuota", "Coordinata Quota");
    // A field holds a coordinate of seven digits and three decimals; the rest of the row is
    // left to the labels, which must show whole beside the section editor's other options.
    const auto numero = [this, filtro](const char* nome, const char* messaggio) {
        QLineEdit* campo = EditNumerico(this, filtro, nome, "0", messaggio);
        // The limit is measured in the field's own font, so it follows the font in use; being a
        // maximum, it still lets the layout make the field narrower.
        campo->setMaximumWidth(
            campo->fontMetrics().horizontalAdvance(QStringLiteral("-0000000.000")) + 16);
        return campo;
    };
    NordMin = numero("CancNordMin", "Attenzione: il Nord minore non è corretto");
    NordMax = numero("CancNordMax", "Attenzione: il Nord maggiore non è corretto");
    EstMin = numero("CancEstMin", "Attenzione: l'Est minore non è corretto");
    EstMax = numero("CancEstMax", "Attenzione: l'Est maggiore non è corretto");
    QuotaMin = numero("CancQuotaMin", "Attenzione: la Quota minore non è corretta");
    QuotaMax = numero("CancQuotaMax", "Attenzione: la Quota maggiore non è corretta");

    // The choice of model goes under the ranges, not beside them, so that the row of ranges
    // fits beside the section editor's other options with every label whole.
    auto* riga = new QVBoxLayout(this);
    riga->setContentsMargins(0, 0, 0, 0);
    auto* criteri = new QGridLayout;
    const std::tuple<QCheckBox*, const char*, QLineEdit*, const char*, QLineEdit*> righe[] = {
        {CheckNord, "Nord minore:", NordMin, "Nord maggiore:", NordMax},
        {CheckEst, "Est minore:", EstMin, "Est maggiore:", EstMax},
        {CheckQuota, "Quota minore:", QuotaMin, "Quota maggiore:", QuotaMax}};
    // The labels are appended in row order, minimum before maximum, because Abilita finds them by
    // position: row i owns Etichette[2 * i] and Etichette[2 * i + 1], so the Quota row, i = 2,
    // owns 4 and 5. A new row must be added at the same place in both tables.
    for (int i = 0; i < 3; ++i) {
        const auto& [casella, testoMinimo, minimo, testoMassimo, massimo] = righe[i];
        auto* etichettaMinimo = new QLabel(Traduci(QString::fromUtf8(testoMinimo)), this);
        auto* etichettaMassimo = new QLabel(Traduci(QString::fromUtf8(testoMassimo)), this);
        Etichette << etichettaMinimo << etichettaMassimo;
        criteri->addWidget(casella, i, 0);
        criteri->addWidget(etichettaMinimo, i, 1);
        criteri->addWidget(minimo, i, 2);
        criteri->addWidget(etichettaMassimo, i, 3);
        criteri->addWidget(massimo, i, 4);
        connect(casella, &QCheckBox::toggled, this, &CriteriCancellaPuntiQt::Abilita);
    }
    riga->addLayout(criteri);

    ConfrontaQuota = SceltaRadio(this, "CancConfrontaQuota",
                                 "Confronta:", {"Tutti gli strati/modelli", "Uno strato/modello"},
                                 GruppoConfrontaQuota);
    ElencoQuote = ElencoNominato(this, "CancElencoQuote");
    auto* quote = new QHBoxLayout;
    quote->addWidget(ConfrontaQuota);
    quote->addWidget(ElencoQuote, 1);
    riga->addLayout(quote);
    // idClicked comes from a click, not from setChecked, so code that changes the radio choice
    // itself has to call Abilita afterwards; the checks use toggled, which fires in both cases.
    connect(GruppoConfrontaQuota, &QButtonGroup::idClicked, this, &CriteriCancellaPuntiQt::Abilita);
    // No signal has been emitted for the initial state yet, so it is applied by hand.
    Abilita();
}

void CriteriCancellaPuntiQt::Abilita() {
    const std::array<std::tuple<QCheckBox*, QLineEdit*, QLineEdit*>, 3> righe = {
        {{CheckNord, NordMin, NordMax},
         {CheckEst, EstMin, EstMax},
         {CheckQuota, QuotaMin, QuotaMax}}};
    for (size_t i = 0; i < righe.size(); ++i) {
        const auto& [casella, minimo, massimo] = righe[i];
        // The casts give the braced list a single element type, QWidget*, which the labels already
        // have.
        for (QWidget* w : {static_cast<QWidget*>(minimo), static_cast<QWidget*>(massimo),
                           Etichette[2 * i], Etichette[2 * i + 1]})
            w->setEnabled(casella->isChecked());
    }
    ConfrontaQuota->setEnabled(CheckQuota->isChecked());
    // Id 1 is "Uno strato/modello". The list needs both conditions, since the radio choice stays
    // as it was while the Quota check is off.
    ElencoQuote->setEnabled(CheckQuota->isChecked() && GruppoConfrontaQuota->checkedId() == 1);
}

bool CriteriCancellaPuntiQt::Leggi(bool& inVerifica, CriteriCancellazione& criteri,
                                   int& modello) const {
    // The checks that need no parsing come first, so these two failures leave criteri and modello
    // untouched.
    if (!CheckNord->isChecked() && !CheckEst->isChecked() && !CheckQuota->isChecked()) {
        MostraMessaggio(Traduci("ATTENZIONE: E' necessario specificare almeno un criterio per il "
                                "confronto (\"Coordinata Nord\", \"Coordinata Est\" o "
                                "\"Coordinata Quota\")"),
                        MB_OK | MB_ICONWARNING);
        return false;
    }
    // With the Quota check off, a radio left on one model counts for nothing: no model is required
    // and modello ends as -1.
    const bool unoStrato = CheckQuota->isChecked() && GruppoConfrontaQuota->checkedId() == 1;
    // The index is -1 when the list is empty or nothing is selected in it.
    if (unoStrato && ElencoQuote->currentIndex() < 0) {
        MostraMessaggio(Traduci("ATTENZIONE: E' necessario specificare uno strato/modello per il "
                                "confronto"),
                        MB_OK | MB_ICONWARNING);
        return false;
    }
    // Each row carries the address of the optional it fills, so the loop can treat the three
    // coordinates alike.
    const std::tuple<QCheckBox*, QLineEdit*, QLineEdit*, std::optional<IntervalloValori>*> righe[] =
        {{CheckNord, NordMin, NordMax, &criteri.Nord},
         {CheckEst, EstMin, EstMax, &criteri.Est},
         {CheckQuota, QuotaMin, QuotaMax, &criteri.Quota}};
    for (const auto& [casella, minimo, massimo, intervallo] : righe) {
        // An unchecked coordinate leaves its optional as the caller passed it; a criteri reused
        // from an earlier reading would keep the old range.
        if (!casella->isChecked())
            continue;
        IntervalloValori valori{false};
        // The first bound that fails ends the reading, so only one message is shown. Ranges of
        // earlier rows are already stored by then: with a wrong Est maximum, criteri.Nord may be
        // set although the result is false. Callers should use criteri only after true.
        if (!LeggiEditNumerico(minimo, valori.Min, inVerifica) ||
            !LeggiEditNumerico(massimo, valori.Max, inVerifica))
            return false;
        *intervallo = valori;
    }
    if (MostraMessaggio(Traduci("Procedere con la cancellazione dei punti?"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // Written only after the user's Yes, so on every false return modello keeps the caller's
    // value.
    modello = unoStrato ? ElencoQuote->currentIndex() : -1;
    return true;
}
