/*
 * Collects and checks the choices for importing a section's profiles, and lets the user leave the
 * form to select polylines in the drawing and then come back to it. MostraImportaSezione runs the
 * form modally and keeps it in Tenuta when it ends with Definito, so the next call shows the same
 * widgets with their contents. On Ok the handler validates the fields and stores them with
 * ScriviScelteImportaSezione; the form is then destroyed and the choices are read back from that
 * store for the caller.
 */
#include "survey/sections/forms/TFinSezioniImportaDxf.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/CampoNumericoQt.h"
#include "survey/base/TFinRitornaDaGrafica.h"
#include "survey/base/VELRitornaDaGrafica.h"
#include "survey/sections/creators/VELSezioniImportaDxf.h"
#include "survey/sections/forms/OrigineLineeQt.h"
#include "survey/sections/forms/TFinSceltaSezione.h"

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

#include <memory>

namespace {

// Between calls this holds a form that was left with Definito; Ok and cancelling empty it.
std::unique_ptr<TFinSezioniImportaDxf> Tenuta;

void Avviso(const char* testo) {
    MostraMessaggio(Traduci(QString::fromUtf8(testo)), MB_OK | MB_ICONWARNING);
}

// A framed label rather than an edit field, so the user can't type a name: it comes from the
// stored choices or from the section chooser.
QLabel* Casella(QWidget* genitore, const char* nome) {
    auto* c = new QLabel(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setFrameShape(QFrame::StyledPanel);
    c->setMinimumWidth(300);
    return c;
}

} // namespace

TFinSezioniImportaDxf::TFinSezioniImportaDxf(int dimensione, QWidget* genitore)
    : FinestraModulo(genitore, Apertura::UnaVolta), Dimensione(dimensione) {
    setObjectName("FinSezioniImportaDxf");
    setWindowTitle(Traduci("Importa sezioni da dxf"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* sezione = new QGroupBox(Traduci("Selezionare la sezione:"), this);
    NomeSez = Casella(sezione, "NomeSez");
    SelezionaButton =
        Pulsante(sezione, "SelezionaButton", "Seleziona...", nullptr, InvioPulsante::AncheAttivo);
    auto* rigaSezione = new QHBoxLayout(sezione);
    rigaSezione->addWidget(NomeSez, 1);
    rigaSezione->addWidget(SelezionaButton);

    const RiquadroOrigineLinee origine = CreaRiquadroOrigineLinee(
        this, Traduci("Selezionare l'origine delle polilinee:"),
        Traduci("Da file dxf (Layer SZ_...)"), "EntitaDaDxf",
        Traduci("Da grafica (polilinee selezionate)"), "EntitaDaGrafica", Traduci("Definisci..."));
    // CreaRiquadroOrigineLinee builds these widgets; the members keep pointers to them for the
    // handlers.
    GruppoOrigine = origine.Gruppo;
    EntitaDaDxf = origine.DaDxf;
    EntitaDaGrafica = origine.DaGrafica;
    NomeDxf = origine.NomeDxf;
    SfogliaButton = origine.SfogliaButton;
    DefinisciButton = origine.DefinisciButton;

    QGroupBox* impostazioni = RiquadroDistanzaPunti(this, MaxDistPunti);

    CreaOkAnnulla({.Invio = InvioPulsante::AncheAttivo});
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(sezione);
    colonna->addWidget(origine.Riquadro);
    colonna->addWidget(impostazioni);
    colonna->addLayout(RigaPulsanti());

    connect(SelezionaButton, &QPushButton::clicked, this,
            &TFinSezioniImportaDxf::SelezionaButtonClick);
    connect(DefinisciButton, &QPushButton::clicked, this,
            &TFinSezioniImportaDxf::DefinisciButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinSezioniImportaDxf::OkButtonClick);
    connect(MaxDistPunti, &QLineEdit::editingFinished, this,
            &TFinSezioniImportaDxf::MaxDistPuntiExit);
}

void TFinSezioniImportaDxf::FormShow() {
    const ScelteImportaSezione s = LeggiScelteImportaSezione(Dimensione);
    NomeSez->setText(s.Sezione);
    NomeDxf->setText(s.NomeDxf);
    (s.DaDisegno ? EntitaDaGrafica : EntitaDaDxf)->setChecked(true);
    // Fifteen significant digits are kept because the default six would show 1234.5678 as 1234.57,
    // and Ok would then store the rounded value.
    MaxDistPunti->setText(QString::number(s.MaxDistPunti, 'g', 15));
}

void TFinSezioniImportaDxf::SelezionaButtonClick() {
    const QString scelta = ScegliSezione();
    if (!scelta.isEmpty())
        NomeSez->setText(scelta);
}

void TFinSezioniImportaDxf::DefinisciButtonClick() {
    MostraRitornoDaGrafica(Dimensione == 2 ? RitornoImportaSezione2D : RitornoImportaSezione3D,
                           "Ritorna all'import da dxf delle sezioni");
    // Ends exec() with a code distinct from Rejected (0) and Accepted (1), which tells
    // MostraImportaSezione to keep the form. Nothing is validated or stored on this path.
    done(Definito);
}

bool TFinSezioniImportaDxf::MaxDistPuntiExit() {
    return ControllaCampoNumerico(
        MaxDistPunti,
        Traduci(QString::fromUtf8("Attenzione: la distanza massima tra i punti non è corretta")));
}

// A failed check returns with the form still open and its contents intact; nothing is stored until
// the checks have passed.
void TFinSezioniImportaDxf::OkButtonClick() {
    if (NomeSez->text().trimmed().isEmpty())
        return Avviso("Attenzione: è necessario specificare il nome della sezione");
    // checkedId() is -1 when no origin is chosen. Otherwise the id decides which of the next two
    // checks applies: a file name for 0, a selection in the drawing for 1.
    const int origine = GruppoOrigine->checkedId();
    if (origine < 0)
        return Avviso("Attenzione: è necessario specificare l'origine delle polilinee");
    if (origine == 0 && NomeDxf->text().trimmed().isEmpty())
        return Avviso("Attenzione: è necessario specificare il nome del dxf");
    if (origine == 1 && StatoCAD.ContatoreSelezionati == 0)
        return Avviso("Attenzione: è necessario selezionare le entità");
    if (!MaxDistPuntiExit())
        return;
    ScelteImportaSezione s;
    s.Dimensione = Dimensione;
    s.Sezione = NomeSez->text().trimmed();
    s.NomeDxf = NomeDxf->text().trimmed();
    s.DaDisegno = origine == 1;
    s.MaxDistPunti = MaxDistPunti->text().trimmed().toDouble();
    ScriviScelteImportaSezione(s);
    accept();
}

int MostraImportaSezione(ScelteImportaSezione& scelte) {
    // Dimensione is private to the form, so a dynamic property carries it here. A form waiting for
    // 2D can't be reused for 3D, because it would load and store its choices under the wrong
    // dimension.
    if (Tenuta && Tenuta->property("Dimensione").toInt() != scelte.Dimensione)
        Tenuta.reset();
    if (!Tenuta) {
        Tenuta = std::make_unique<TFinSezioniImportaDxf>(scelte.Dimensione,
                                                         QApplication::activeWindow());
        Tenuta->setProperty("Dimensione", scelte.Dimensione);
    }
    const int esito = Tenuta->exec();
    // Returns with Tenuta still set, so the widgets keep their values while the user works in the
    // drawing.
    if (esito == TFinSezioniImportaDxf::Definito)
        return 2;
    Tenuta.reset();
    if (esito != QDialog::Accepted)
        return 1;
    // The form is already gone, so the choices come from the store, which OkButtonClick wrote
    // before accept(). The results differ from Qt's codes: Accepted (1) gives 0 and Rejected (0)
    // gives 1.
    scelte = LeggiScelteImportaSezione(scelte.Dimensione);
    return 0;
}
