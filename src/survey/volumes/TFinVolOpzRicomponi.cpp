/*
 * Lets the user tick the point models of the current job and name a destination job, then hands
 * both to RicomponiModelli. The ticks travel as a string of '1' and '0', one character per list
 * row: FormShow reads the stored string to set them, and OkClick builds it anew from the list,
 * stores it and passes it on. Row order is the sole link between a character and its model, so the
 * list must stay in the order LeggiNomiModelliPunti gave. ApriRicomponiModelli checks the current
 * job before the dialog is built.
 */
#include "survey/volumes/TFinVolOpzRicomponi.h"

#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/FinestraPuntiQt.h"
#include "survey/volumes/VELVolOpzAvaRicomponi.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One "1" or "0" per model of the job: the models last chosen.
constexpr Impostazione<QString> ModelliRicomposizione{FileImpostazioniRilievo, "RICOMPOSIZIONE",
                                                      "ElencoQuote", ""};

} // namespace

TFinVolOpzRicomponi::TFinVolOpzRicomponi(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FinVolOpzRicomponi");
    setWindowTitle(Traduci("Ricomponi Modelli"));

    auto* strati = new QGroupBox(Traduci("Strati modelllo"), this);
    auto* testi = new QVBoxLayout;
    for (const char* testo : {"Scegli gli strati", "che vuoi", "Ricomporre"})
        testi->addWidget(new QLabel(Traduci(testo), strati));
    testi->addStretch();
    ElencoQuote = new QListWidget(strati);
    ElencoQuote->setObjectName("ElencoQuote");
    auto* rigaStrati = new QHBoxLayout(strati);
    rigaStrati->addLayout(testi);
    rigaStrati->addWidget(ElencoQuote);

    auto* destinazione = new QGroupBox(Traduci("Lavoro di destinazione:"), this);
    NomeLavoro = CampoNominato(destinazione, "NomeLavoro");
    Sfoglia = Pulsante(destinazione, "Sfoglia", "Sfoglia ...", nullptr, InvioPulsante::AncheAttivo);
    Affianca(destinazione, {NomeLavoro, Sfoglia});

    Ok = Pulsante(this, "Ok", "OK", nullptr, InvioPulsante::AncheAttivo);
    Ok->setDefault(true);
    Annulla = Pulsante(this, "Annulla", "Annulla", nullptr, InvioPulsante::AncheAttivo);

    auto* colonna = Impila(this, {strati, destinazione});
    colonna->addLayout(RigaPulsantiPiede({}, {Ok, Annulla}));

    connect(Sfoglia, &QPushButton::clicked, this, &TFinVolOpzRicomponi::SfogliaClick);
    connect(Ok, &QPushButton::clicked, this, &TFinVolOpzRicomponi::OkClick);
    connect(Annulla, &QPushButton::clicked, this, &QDialog::reject);
}

void TFinVolOpzRicomponi::FormShow() {
    ElencoQuote->clear();
    // The stored string belongs to no particular job: it is applied by position to whatever models
    // the current job has.
    const QString scelta = ModelliRicomposizione.Valore();
    const QStringList nomi = LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
    for (qsizetype i = 0; i < nomi.size(); ++i) {
        auto* voce = new QListWidgetItem(nomi[i], ElencoQuote);
        voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
        // The length test comes first because the string may be shorter than the list. With "101"
        // and five models, rows 0 and 2 are ticked, row 1 is not, and rows 3 and 4 stay clear
        // without the string being read past its end.
        voce->setCheckState(i < scelta.size() && scelta[i] == '1' ? Qt::Checked : Qt::Unchecked);
    }
}

void TFinVolOpzRicomponi::SfogliaClick() {
    const QString file =
        UI().ScegliFileDaAprire(Traduci("Lavoro di destinazione:"), GlobaliLavoro.CartellaLavori,
                                Traduci("Lavori (*.vew *.VEW)"));
    // An empty path means no file was chosen; the name already in the field is then kept.
    if (!file.isEmpty())
        NomeLavoro->setText(QFileInfo(file).fileName());
}

void TFinVolOpzRicomponi::OkClick() {
    QString scelta;
    for (int i = 0; i < ElencoQuote->count(); ++i)
        scelta += ElencoQuote->item(i)->checkState() == Qt::Checked ? '1' : '0';
    // Stored before the name is checked, so the ticks are remembered even when a missing or
    // refused name keeps the dialog open, or the user then cancels.
    ModelliRicomposizione.Scrivi(scelta);
    const QString nome = NomeLavoro->text().trimmed();
    if (nome.isEmpty()) {
        MostraMessaggio(Traduci("ATTENZIONE: è necessario specificare il nome del lavoro"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    if (!ControllaNomeLavoro((GlobaliLavoro.CartellaLavori + nome + ".vew").trimmed()))
        return;
    RicomponiModelli(nome, scelta);
    accept();
}

void ApriRicomponiModelli() {
    if (!LavoroCorrentePresente())
        return;
    // The question is put for a job that is not decomposed; any answer other than Yes ends here,
    // before the dialog exists.
    if (!LavoroScomposto() &&
        MostraMessaggio(Traduci("ATTENZIONE: Si sta cercando di eseguire la "
                                "ricomposizine su un lavoro\n non scomposto. Continuare?:"),
                        MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    TFinVolOpzRicomponi finestra;
    finestra.exec();
}
