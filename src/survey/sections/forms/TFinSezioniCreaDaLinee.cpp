/*
 * Runs three creation dialogs with one form class, told apart by a constant ModelloDialogoLinee
 * each. Mostra finds or makes the form in a map keyed by the return code, runs it, and copies the
 * choices out only after Ok. "Definisci" closes the form with its own result, which leaves it
 * alive in the map, so the next call for the same code shows the same object again. Ok stores the
 * choices in the settings before it closes, and FormShow reads them from there.
 */
#include "survey/sections/forms/TFinSezioniCreaDaLinee.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/CampoNumericoQt.h"
#include "survey/base/TFinRitornaDaGrafica.h"
#include "survey/base/VELRitornaDaGrafica.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/sections/creators/VELSezioniCreaDaLineePoly.h"
#include "survey/sections/creators/VELSezioniCreaDaPoly3D.h"
#include "survey/sections/creators/VELSezioniCreaDaTriangoli.h"
#include "survey/sections/forms/OrigineLineeQt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <map>
#include <memory>

namespace {

const ModelloDialogoLinee DaTriangoli{
    "Crea sezioni dall'archivio dei triangoli",
    "Linee/Polilinee di sezione:",
    "Su file DXF (layer SEZIONI0)",
    "Da grafica (linee/polilinee selezionate)",
    &ImpostazioniSezioniDaTriangoli,
    true,
    "Attenzione: è necessario specificare l'origine delle linee di sezione",
    "Attenzione: è necessario selezionare le linee di sezione",
    RitornoSezioniDaTriangoli};
const ModelloDialogoLinee DaPoly3D{
    "Crea sezioni da polilinee 3D",
    "Polilinee di sezione:",
    "Su file DXF (layer SEZIONIZ)",
    "Da grafica (polilinee selezionate)",
    &ImpostazioniSezioniDaPoly3D,
    false,
    "Attenzione: è necessario specificare l'origine delle polilinee di sezione",
    "Attenzione: è necessario selezionare le polilinee di sezione",
    RitornoSezioniDaPoly3D};
// The null selection message switches off the test for selected entities in OkButtonClick, so this
// creator accepts "Da grafica" with nothing selected.
const ModelloDialogoLinee DaLineePoly{"Crea sezioni da linee - polilinee su entità",
                                      "Entità (layer CURVEZ - SEZIONI0):",
                                      "Su file DXF",
                                      "Da grafica",
                                      &ImpostazioniSezioniDaLineePoly,
                                      true,
                                      "Attenzione: è necessario specificare l'origine delle entità",
                                      nullptr,
                                      RitornoSezioniDaLineePoly};

QString U(const char* testo) {
    return Traduci(QString::fromUtf8(testo));
}

void Avviso(const char* testo) {
    MostraMessaggio(U(testo), MB_OK | MB_ICONWARNING);
}

// The forms kept between "Definisci" and the return, by return code.
std::map<int, std::unique_ptr<TFinSezioniCreaDaLinee>>& Tenute() {
    static std::map<int, std::unique_ptr<TFinSezioniCreaDaLinee>> tenute;
    return tenute;
}

// Shows the kept form of `modello` (made when missing): the dialog's result, the form freed
// unless it waits behind the return button.
int Mostra(const ModelloDialogoLinee& modello, bool& daDisegno, QString& nomeDxf, bool& aggiungi,
           double* maxDist) {
    // The operator adds an empty slot at the first use of a code. It is taken by reference so that
    // the form made below, and the reset at the end, act on the map's own pointer.
    std::unique_ptr<TFinSezioniCreaDaLinee>& form = Tenute()[modello.Ritorno];
    if (!form)
        form = std::make_unique<TFinSezioniCreaDaLinee>(modello, QApplication::activeWindow());
    const int esito = form->exec();
    // Leaving before the reset is what keeps the form for the return; the caller's output
    // arguments are not written on this path.
    if (esito == TFinSezioniCreaDaLinee::Definito)
        return CreazioneInAttesa;
    if (esito == QDialog::Accepted) {
        // The form must still exist here, since the values are read from its widgets; that is why
        // the reset comes after this block. On a cancel the outputs keep what the caller had put
        // in them.
        daDisegno = form->GruppoOrigine->checkedId() == 1;
        nomeDxf = form->NomeDxf->text().trimmed();
        aggiungi = form->GruppoGruppoSez->checkedId() == 1;
        if (maxDist)
            *maxDist = form->MaxDistPunti->text().trimmed().toDouble();
    }
    form.reset();
    return esito == QDialog::Accepted ? CreazioneEseguita : CreazioneAnnullata;
}

} // namespace

// The model is held by reference and must outlive the form. The three models above meet this,
// being constants of static duration.
TFinSezioniCreaDaLinee::TFinSezioniCreaDaLinee(const ModelloDialogoLinee& modello,
                                               QWidget* genitore)
    : FinestraModulo(genitore, Apertura::UnaVolta), Modello(modello) {
    setObjectName("FinSezioniCreaDaLinee");
    setWindowTitle(U(modello.Titolo));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    const RiquadroOrigineLinee origine =
        CreaRiquadroOrigineLinee(this, U(modello.Gruppo), U(modello.DaDxf), "LineeDaDXF",
                                 U(modello.DaGrafica), "LineeDaGrafica", Traduci("Definisci"));
    GruppoOrigine = origine.Gruppo;
    LineeDaDXF = origine.DaDxf;
    LineeDaGrafica = origine.DaGrafica;
    NomeDxf = origine.NomeDxf;
    SfogliaButton = origine.SfogliaButton;
    DefinisciButton = origine.DefinisciButton;

    QGroupBox* impostazioni = RiquadroDistanzaPunti(this, MaxDistPunti);
    // The field is made even for a model without a tolerance and only hidden, so MaxDistPunti is a
    // valid pointer in every variant.
    impostazioni->setVisible(modello.Tolleranza);

    auto* gruppoSez = RiquadroNominato(this, "GruppoGruppoSez", "Gruppo di sezioni:");
    GruppoGruppoSez = new QButtonGroup(this);
    auto* colonnaSez = new QVBoxLayout(gruppoSez);
    const char* voci[] = {"Cancella le sezioni esistenti", "Aggiungi alle sezioni esistenti"};
    for (int i = 0; i < 2; ++i) {
        auto* voce = new QRadioButton(Traduci(voci[i]), gruppoSez);
        // The id is also the stored value: 0 deletes the existing sections, 1 adds to them.
        GruppoGruppoSez->addButton(voce, i);
        colonnaSez->addWidget(voce);
    }

    CreaOkAnnulla({.Invio = InvioPulsante::AncheAttivo});
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(origine.Riquadro);
    colonna->addWidget(impostazioni);
    colonna->addWidget(gruppoSez);
    colonna->addLayout(RigaPulsanti());

    connect(DefinisciButton, &QPushButton::clicked, this,
            &TFinSezioniCreaDaLinee::DefinisciButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinSezioniCreaDaLinee::OkButtonClick);
    connect(MaxDistPunti, &QLineEdit::editingFinished, this,
            &TFinSezioniCreaDaLinee::MaxDistPuntiExit);
}

void TFinSezioniCreaDaLinee::FormShow() {
    // Back from the drawing the values typed before "Definisci" stay.
    const OrigineSezioni scelte = Modello.Impostazioni->Leggi();
    // A stored number that matches no button gives null here and the group is left as it is. If
    // nothing is checked, checkedId() is -1 and Ok asks for the choice.
    if (QAbstractButton* b = GruppoOrigine->button(scelte.Origine))
        b->setChecked(true);
    if (QAbstractButton* b = GruppoGruppoSez->button(scelte.Aggiungi))
        b->setChecked(true);
    MaxDistPunti->setText(ZovIni::MaxDistPunti.Valore());
    NomeDxf->clear();
}

void TFinSezioniCreaDaLinee::DefinisciButtonClick() {
    MostraRitornoDaGrafica(Modello.Ritorno, "Ritorna alla creazione delle sezioni");
    // Definito is 2, distinct from QDialog's Rejected (0) and Accepted (1), so Mostra can tell a
    // wait for the drawing from a cancel.
    done(Definito);
}

bool TFinSezioniCreaDaLinee::MaxDistPuntiExit() {
    // A model without the tolerance passes at once: its hidden field must not stop Ok with a
    // message about something the user cannot see.
    return !Modello.Tolleranza ||
           ControllaCampoNumerico(MaxDistPunti,
                                  U("Attenzione: la distanza massima tra i punti non è corretta"));
}

// The checks run from the origin down and stop at the first failure, with one message. Nothing is
// written to the settings until all of them have passed.
void TFinSezioniCreaDaLinee::OkButtonClick() {
    const int origine = GruppoOrigine->checkedId();
    if (origine < 0)
        return Avviso(Modello.MessaggioOrigine);
    if (origine == 0 && NomeDxf->text().trimmed().isEmpty())
        return Avviso("Attenzione: è necessario specificare il nome del dxf");
    // The count of selected entities is read at the click, so a selection made between "Definisci"
    // and the return is taken into account.
    if (origine == 1 && Modello.MessaggioSelezione && StatoCAD.ContatoreSelezionati == 0)
        return Avviso(Modello.MessaggioSelezione);
    if (GruppoGruppoSez->checkedId() < 0)
        return Avviso(
            "Attenzione: è necessario specificare se cancellare o no le sezioni esistenti");
    if (!MaxDistPuntiExit())
        return;
    Modello.Impostazioni->Scrivi({origine, GruppoGruppoSez->checkedId()});
    // The 3D polyline dialog skips this, and so leaves the stored distance as it found it.
    if (Modello.Tolleranza)
        ZovIni::MaxDistPunti.Scrivi(MaxDistPunti->text().trimmed());
    accept();
}

int MostraSezioniDaTriangoli(ScelteSezioniDaTriangoli& s) {
    return Mostra(DaTriangoli, s.DaDisegno, s.NomeDxf, s.Aggiungi, &s.MaxDistPunti);
}

int MostraSezioniDaPoly3D(ScelteSezioniDaPoly3D& s) {
    return Mostra(DaPoly3D, s.DaDisegno, s.NomeDxf, s.Aggiungi, nullptr);
}

int MostraSezioniDaLineePoly(ScelteSezioniDaLineePoly& s) {
    return Mostra(DaLineePoly, s.DaDisegno, s.NomeDxf, s.Aggiungi, &s.MaxDistPunti);
}

TFinSezioniCreaDaLinee* FinestraSezioniDaLinee(int ritorno) {
    // A find, not the operator used in Mostra, so that asking adds no slot. A slot left after Ok
    // or "Annulla" holds a null pointer, and the answer is null as for a code never used.
    const auto trovata = Tenute().find(ritorno);
    return trovata == Tenute().end() ? nullptr : trovata->second.get();
}
