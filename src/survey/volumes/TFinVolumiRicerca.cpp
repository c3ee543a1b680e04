/*
 * Asks for the model, the two elevations and the step used to look for a horizontal plane of
 * variable height. The elevations come from three sources: the chosen model's own range, the
 * values stored in VolumiIni, and what the user types. FormShow and ElencoStratiChange propose
 * them, the Exit methods check them as the user leaves an edit, and OkButtonClick checks them
 * again along with their order before storing them. As the dialog returns only a bool, the
 * settings carry the result.
 */
#include "survey/volumes/TFinVolumiRicerca.h"

#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"
#include "survey/contours/QuoteCurveQt.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/ImpostazioniVolumi.h"
#include "survey/volumes/PianiQt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString TestoRicerca(const char* testo) {
    return Traduci(QString::fromUtf8(testo));
}

// Returns an empty text when the number is good, which AccettaCampo takes as nothing to report.
QString ErroreNumero(const QLineEdit* campo, const char* messaggio) {
    return NumeroValido(campo->text()) ? QString() : TestoRicerca(messaggio);
}

// The format is tested first, so the conversion below works on a valid number. Zero and negative
// steps get their own message, since they could not lead from the first elevation up to the
// second: "0.5" passes, "0" does not.
QString ErrorePasso(const QLineEdit* campo) {
    if (!NumeroValido(campo->text()))
        return TestoRicerca("Attenzione: il passo non è corretto");
    return campo->text().trimmed().toDouble() > 0
               ? QString()
               : TestoRicerca("Attenzione: il passo deve essere maggiore di zero");
}

} // namespace

TFinVolumiRicerca::TFinVolumiRicerca(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FinVolumiRicerca");
    setWindowTitle(TestoRicerca("Volumi - Ricerca"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    GruppoElencoStrati =
        CreaGruppoStrati(this, TestoRicerca("Sceglire lo strato/modello:"), ElencoStrati);

    GruppoPianoOrizVar = new QGroupBox(this);
    GruppoPianoOrizVar->setObjectName("GruppoPianoOrizVar");
    // Sets the label through the reference and returns the edit. It needs GruppoPianoOrizVar to
    // exist already, as both widgets take it as parent.
    const auto campo = [this](QLabel*& titolo, const char* testo, const char* nome) {
        titolo = new QLabel(TestoRicerca(testo), GruppoPianoOrizVar);
        auto* edit = new QLineEdit(GruppoPianoOrizVar);
        edit->setObjectName(QLatin1String(nome));
        edit->installEventFilter(this);
        return edit;
    };
    QuotaDa = campo(TitQuotaDa, "Da quota:", "QuotaDa");
    QuotaA = campo(TitQuotaA, "A quota:", "QuotaA");
    Passo = campo(TitPasso, "Con passo:", "Passo");
    auto* modulo = new QFormLayout(GruppoPianoOrizVar);
    modulo->addRow(TitQuotaDa, QuotaDa);
    modulo->addRow(TitQuotaA, QuotaA);
    modulo->addRow(TitPasso, Passo);

    QHBoxLayout* pulsanti = CreaPulsantiPiano(this, CBSalvaDati, OkButton, AnnullaButton);

    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(5, 3, 5, 5);
    colonna->setSpacing(5);
    colonna->addWidget(GruppoElencoStrati);
    colonna->addWidget(GruppoPianoOrizVar);
    colonna->addLayout(pulsanti);
    // Wide enough for the caption "Piano di progetto - Calcolo volumi".
    GruppoElencoStrati->setMinimumWidth(340);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(OkButton, &QPushButton::clicked, this, &TFinVolumiRicerca::OkButtonClick);
    // Only a change of model proposes a range: the one typed stays while the model does. The
    // show proposes its own after filling the list.
    connect(ElencoStrati, &QComboBox::currentIndexChanged, this,
            &TFinVolumiRicerca::ElencoStratiChange);
}

void TFinVolumiRicerca::ElencoStratiChange() {
    // Starts from the texts now in the edits and writes them back only if a range was found, so a
    // model without one leaves the fields alone. The step does not depend on the model and is not
    // touched.
    QString da = QuotaDa->text(), a = QuotaA->text();
    if (!EstremiQuoteModello(
            CercaCampoModello(nullptr, GlobaliLavoro.NomeLavoro, ElencoStrati->currentText()), da,
            a))
        return;
    QuotaDa->setText(da);
    QuotaA->setText(a);
}

bool TFinVolumiRicerca::eventFilter(QObject* oggetto, QEvent* evento) {
    if (UscitaDalCampo(evento, AnnullaButton)) {
        // One edit at most matches, and the result of its check is not used: the event goes on to
        // the base class in both cases.
        if (oggetto == QuotaDa)
            QuotaDaExit();
        else if (oggetto == QuotaA)
            QuotaAExit();
        else if (oggetto == Passo)
            PassoExit();
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFinVolumiRicerca::FormShow() {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    MostraStratiPiano(ElencoStrati, CBSalvaDati);
    setWindowTitle(TestoRicerca("Piano di progetto - Calcolo volumi"));
    GruppoPianoOrizVar->setTitle(TestoRicerca("Ricerca piano orizzontale variabile:"));
    // Filling the list above can trigger ElencoStratiChange, which writes a range into the edits.
    // Clearing them here, after that call, is what makes the dialog open empty when saving is off.
    if (!CBSalvaDati->isChecked()) {
        QuotaDa->clear();
        QuotaA->clear();
        Passo->clear();
        return;
    }
    // The range of the model shown, the last one typed when its points have no elevation.
    QString da = VolumiIni::QuotaDa.Valore();
    QString a = VolumiIni::QuotaA.Valore();
    EstremiQuoteModello(CercaCampoModello(nullptr, lavoro, ElencoStrati->currentText()), da, a);
    QuotaDa->setText(da);
    QuotaA->setText(a);
    // The step has no counterpart in the model, so the stored one is always shown.
    Passo->setText(VolumiIni::Passo.Valore());
}

bool TFinVolumiRicerca::QuotaDaExit() {
    return AccettaCampo(QuotaDa,
                        ErroreNumero(QuotaDa, "Attenzione: la prima quota non è corretta"));
}

bool TFinVolumiRicerca::QuotaAExit() {
    return AccettaCampo(QuotaA,
                        ErroreNumero(QuotaA, "Attenzione: la seconda quota non è corretta"));
}

bool TFinVolumiRicerca::PassoExit() {
    return AccettaCampo(Passo, ErrorePasso(Passo));
}

void TFinVolumiRicerca::OkButtonClick() {
    // Kept even if one of the checks below refuses the rest.
    VolumiIni::SalvaDati.Scrivi(CBSalvaDati->isChecked());
    if (ElencoStrati->currentIndex() < 0) {
        MostraMessaggio(TestoRicerca("Attenzione: è necessario specificare lo strato/modello"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    // The || stops at the first wrong field, so a single message appears and the fields are
    // examined from top to bottom.
    if (!QuotaDaExit() || !QuotaAExit() || !PassoExit())
        return;
    // Compared as numbers, since as text "99" would come after "100". Both conversions are known
    // to work because the checks above have passed. Only a smaller second elevation is refused:
    // 120 to 100 stops here, 100 to 100 goes on.
    if (QuotaA->text().trimmed().toDouble() < QuotaDa->text().trimmed().toDouble()) {
        AccettaCampo(QuotaA,
                     TestoRicerca("Attenzione: la seconda quota deve essere maggiore della prima"));
        return;
    }
    // Reached only with all input accepted, so the settings do not receive half of a range. The
    // values are stored even with CBSalvaDati unticked; the box only affects what the next
    // FormShow displays.
    ScriviStratoPiano(ElencoStrati);
    VolumiIni::QuotaDa.Scrivi(QuotaDa->text());
    VolumiIni::QuotaA.Scrivi(QuotaA->text());
    VolumiIni::Passo.Scrivi(Passo->text());
    accept();
}

// On true the range and step are to be read from VolumiIni, as the window no longer exists.
bool MostraVolumiRicerca() {
    TFinVolumiRicerca finestra;
    return finestra.exec() == QDialog::Accepted;
}
