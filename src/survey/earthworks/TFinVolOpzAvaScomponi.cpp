/*
 * Collects what is needed to split two models of the current job into six models of a new one, and
 * starts the split from its own OK handler. The constructor builds and connects the controls, then
 * calls FormCreate, which fills the two lists and proposes the six names; a change in either list
 * proposes them again. OkClick goes on only when Controlla passes: it stores the two chosen
 * models, gathers the new names through NomiModelli and calls ScomponiModelli before closing.
 */
#include "survey/earthworks/TFinVolOpzAvaScomponi.h"

#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/earthworks/VELScomponiModelli.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/TFinModale.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The rows of the two models the dialog opens with; nothing writes them.
constexpr Impostazione<int> IndicePrimoModello{FileImpostazioniRilievo, "SCOMPONIMODELLO",
                                               "INDICE_STRATOMODELLO1", 0};
// With the defaults 0 and 1, a job with two or more models opens with two different ones selected,
// as Controlla demands.
constexpr Impostazione<int> IndiceSecondoModello{FileImpostazioniRilievo, "SCOMPONIMODELLO",
                                                 "INDICE_STRATOMODELLO2", 1};

// The names a new model may have before the user is asked to shorten them.
constexpr int LunghezzaNomeStrato = 10;

// A name box with its colour swatch, as the picture of the result shows the six models.
QWidget* RigaNome(QWidget* genitore, QLineEdit* casella, const QColor& colore) {
    // `genitore` owns the row; adding the box to the layout makes the row its parent, whatever
    // parent it was created with.
    auto* riga = new QWidget(genitore);
    auto* disposizione = new QHBoxLayout(riga);
    disposizione->setContentsMargins(0, 0, 0, 0);
    auto* campione = new QLabel(riga);
    campione->setFixedSize(14, 14);
    campione->setStyleSheet(
        QStringLiteral("background:%1; border:1px solid black;").arg(colore.name()));
    disposizione->addWidget(campione);
    disposizione->addWidget(casella);
    return riga;
}

// The fixed illustration of "Risultato Finale": model 1 (thin) and model 2 (thick) crossing,
// the cut part on the left and the fill part on the right, in the colours of the names.
QPixmap FiguraRisultato() {
    QPixmap figura(270, 80);
    figura.fill(Qt::white);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    // Model 1 runs from a to b and model 2 from c to d; x is the midpoint of both: (10 + 260) / 2
    // = 135, (20 + 60) / 2 = 40. Pixel y grows downwards, so on the left model 1 (y 20) lies above
    // model 2 (y 60), which is cut; on the right it is the reverse.
    const QPointF a(10, 20), b(260, 60), c(10, 60), d(260, 20), x(135, 40);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(Qt::yellow));
    p.drawPolygon(QPolygonF({a, x, c}));
    p.setBrush(QColor(Qt::red));
    p.drawPolygon(QPolygonF({x, d, b}));
    // Drawn after the triangles, so that the thick line of model 2 covers their thin black edges
    // along c-x and x-d.
    p.setPen(QPen(QColor(Qt::green), 3));
    p.drawLine(c, x);
    p.setPen(QPen(QColor(Qt::blue), 3));
    p.drawLine(x, d);
    p.setPen(Qt::black);
    p.drawText(QRectF(10, 62, 125, 16), Qt::AlignCenter, Traduci("Scavo"));
    p.drawText(QRectF(135, 62, 125, 16), Qt::AlignCenter, Traduci("Riporto"));
    return figura;
}

} // namespace

TFinVolOpzAvaScomponi::TFinVolOpzAvaScomponi(QWidget* genitore) : QDialog(genitore) {
    setObjectName("FinVolOpzAvaScomponi");
    setWindowTitle(Traduci("Scomponi Modelli"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
    setMinimumWidth(316);

    GruppoStrati = RiquadroDueModelli(this, Strato1, Strato2);

    GruppoLavoro =
        Nominato(new QGroupBox(Traduci("Lavoro di destinazione:"), this), "GruppoLavoro");
    NomeLavoro = Nominato(new QLineEdit(GruppoLavoro), "NomeLavoro");
    Sfoglia = Nominato(new QPushButton(Traduci("Sfoglia ..."), GruppoLavoro), "Sfoglia");
    Affianca(GruppoLavoro, {NomeLavoro, Sfoglia});

    GruppoNuoviLavori = Nominato(new QGroupBox(Traduci("Nomi dei Nuovi Strati Modello"), this),
                                 "GruppoNuoviLavori");
    auto* nomi = new QFormLayout(GruppoNuoviLavori);
    // Casella refers to the member pointer itself, so the loop below sets the dialog's own
    // members; they must not be used before it.
    struct Voce {
        QLineEdit*& Casella;
        const char* Nome;
        const char* Etichetta;
        QColor Colore;
    };
    // Same order as NomiModelli. Yellow, red, green and blue repeat the colours of FiguraRisultato
    // and must change together with it; the non-common parts, cyan and magenta, are not in the
    // picture.
    const Voce voci[] = {
        {NuovoStrato1, "NuovoStrato1", "Strato 1 ... Scavo", Qt::yellow},
        {NuovoStrato2, "NuovoStrato2", "Strato 1 ... Riporto", Qt::red},
        {NonComuniS1, "NonComuniS1", "Strato1 ... Non comuni", Qt::cyan},
        {NuovoStrato3, "NuovoStrato3", "Strato 2 ... Scavo", Qt::green},
        {NuovoStrato4, "NuovoStrato4", "Strato 2 ... Riporto", Qt::blue},
        {NonComuniS2, "NonComuniS2", "Strato2 ... Non comuni", Qt::magenta},
    };
    for (const Voce& v : voci) {
        v.Casella = Nominato(new QLineEdit(GruppoNuoviLavori), v.Nome);
        nomi->addRow(Traduci(v.Etichetta), RigaNome(GruppoNuoviLavori, v.Casella, v.Colore));
    }

    GruppoRisultato = Nominato(new QGroupBox(Traduci("Risultato Finale"), this), "GruppoRisultato");
    ImmagineRisultato = Nominato(new QLabel(GruppoRisultato), "ImmagineRisultato");
    ImmagineRisultato->setPixmap(FiguraRisultato());
    auto* figura = new QVBoxLayout(GruppoRisultato);
    figura->addWidget(ImmagineRisultato, 0, Qt::AlignCenter);

    Ok = Pulsante(this, "Ok", "OK", nullptr, InvioPulsante::AncheAttivo);
    Annulla = Pulsante(this, "Annulla", "Annulla", nullptr, InvioPulsante::AncheAttivo);

    auto* colonna = new QVBoxLayout(this);
    for (QWidget* gruppo : {GruppoStrati, GruppoLavoro, GruppoNuoviLavori, GruppoRisultato})
        colonna->addWidget(gruppo);
    colonna->addLayout(RigaPulsantiPiede({}, {Ok, Annulla}));

    connect(Strato1, &QComboBox::currentIndexChanged, this, &TFinVolOpzAvaScomponi::Strato1Change);
    connect(Strato2, &QComboBox::currentIndexChanged, this, &TFinVolOpzAvaScomponi::Strato2Change);
    connect(Sfoglia, &QPushButton::clicked, this, &TFinVolOpzAvaScomponi::SfogliaClick);
    connect(Ok, &QPushButton::clicked, this, &TFinVolOpzAvaScomponi::OkClick);
    connect(Annulla, &QPushButton::clicked, this, &TFinVolOpzAvaScomponi::AnnullaClick);
    // Last, because it writes into the lists and the name boxes created above.
    FormCreate();
}

std::array<QLineEdit*, 6> TFinVolOpzAvaScomponi::NomiModelli() const {
    // OkClick copies these by position, so swapping two here would swap the names of two new
    // models without any error.
    return {NuovoStrato1, NuovoStrato2, NonComuniS1, NuovoStrato3, NuovoStrato4, NonComuniS2};
}

void TFinVolOpzAvaScomponi::FormCreate() {
    const QStringList modelli = LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
    const int primo = IndicePrimoModello.Valore();
    const int secondo = IndiceSecondoModello.Valore();
    for (QComboBox* elenco : {Strato1, Strato2}) {
        // Clearing and filling a list changes its current entry; the block keeps that from
        // rewriting the names while the lists are half filled.
        const QSignalBlocker blocco(elenco);
        elenco->clear();
        elenco->addItems(modelli);
    }
    // A position outside the list leaves it without a selection.
    Strato1->setCurrentIndex(primo >= 0 && primo < modelli.size() ? primo : -1);
    // With a single model the default 1 is outside the list: nothing is selected here and
    // Controlla refuses.
    Strato2->setCurrentIndex(secondo >= 0 && secondo < modelli.size() ? secondo : -1);
    // Called outright because setCurrentIndex signals only a change: a list already on entry 0
    // after the filling stays silent when set to 0.
    Strato1Change();
}

// Rebuilds all six names from both lists, so names typed by hand are replaced when either
// selection changes. A model Terreno gives Terreno_Scavo, 13 characters, which Controlla will ask
// to shorten.
void TFinVolOpzAvaScomponi::Strato1Change() {
    const QString uno = Strato1->currentText(), due = Strato2->currentText();
    NuovoStrato1->setText(uno + "_Scavo");
    NuovoStrato2->setText(uno + "_Riporto");
    NonComuniS1->setText(uno + "_NNComuni");
    NuovoStrato3->setText(due + "_Scavo");
    NuovoStrato4->setText(due + "_Riporto");
    NonComuniS2->setText(due + "_NNComuni");
}

void TFinVolOpzAvaScomponi::Strato2Change() {
    Strato1Change();
}

void TFinVolOpzAvaScomponi::SfogliaClick() {
    const QString scelto =
        UI().ScegliFileDaAprire(Traduci("Scomponi Modelli"), GlobaliLavoro.CartellaLavori,
                                Traduci("Lavori Velmar") + " (*.vew)")
            .trimmed();
    if (!scelto.isEmpty())
        NomeLavoro->setText(QFileInfo(scelto).fileName());
}

void TFinVolOpzAvaScomponi::AnnullaClick() {
    reject();
}

// Stops at the first refusal. Duplicates are looked for after the shortening, which can create
// them. The shortening changes the boxes themselves, so a later refusal leaves the short names
// there.
bool TFinVolOpzAvaScomponi::Controlla() {
    auto rifiuta = [](const char* testo) {
        MostraMessaggio(Traduci(QString::fromUtf8(testo)), MB_OK | MB_ICONWARNING);
        return false;
    };
    if (NomeLavoro->text().trimmed().isEmpty())
        return rifiuta("ATTENZIONE: è necessario specificare il nome del lavoro");
    if (!ControllaNomeLavoro(
            (GlobaliLavoro.CartellaLavori + NomeLavoro->text() + ".vew").trimmed()))
        return false;
    // A list left without a selection is no model either.
    if (Strato1->currentIndex() == Strato2->currentIndex() || Strato1->currentIndex() < 0 ||
        Strato2->currentIndex() < 0)
        return rifiuta("ATTENZIONE: è necessario specificare due strati/modelli diversi");
    const std::array<QLineEdit*, 6> nomi = NomiModelli();
    if (std::any_of(nomi.begin(), nomi.end(),
                    [](QLineEdit* n) { return n->text().trimmed().isEmpty(); }))
        return rifiuta("ATTENZIONE: è necessario specificare tutti i nomi dei nuovi lavoro");
    // The two non-common names are not measured.
    if (std::any_of(nomi.begin(), nomi.end(), [&](QLineEdit* n) {
            // Exactly ten characters pass and eleven bring up the question; surrounding blanks are
            // not counted.
            return n != NonComuniS1 && n != NonComuniS2 &&
                   n->text().trimmed().size() > LunghezzaNomeStrato;
        })) {
        if (MostraMessaggio(
                Traduci("ATTENZIONE: Il nome del nuovo strato deve essere minore di dieci "
                        "caratteri") +
                    "\n" + Traduci("Procedere con l accorciamento?"),
                MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        // All six are cut, the non-common ones too. Terreno gives Terreno_Sc, Terreno_Ri and
        // Terreno_NN, still distinct; with TerrenoBase, eleven characters, all three become
        // TerrenoBas and the check below refuses them.
        for (QLineEdit* n : nomi)
            n->setText(n->text().left(LunghezzaNomeStrato));
    }
    // Models are found by their names whatever the case: two names that differ only in
    // case would name one model.
    for (size_t i = 0; i < nomi.size(); ++i)
        for (size_t j = i + 1; j < nomi.size(); ++j)
            if (nomi[i]->text().trimmed().compare(nomi[j]->text().trimmed(), Qt::CaseInsensitive) ==
                0)
                return rifiuta("Attenzione: Alcuni dei nuovi lavori da creare hanno lo stesso "
                               "nome");
    return true;
}

void TFinVolOpzAvaScomponi::OkClick() {
    if (!Controlla())
        return;
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    // Stored only once the checks have passed, so a refused OK leaves the earlier pair in place.
    ZovIni::PrimoModello.Scrivi(Strato1->currentText());
    ZovIni::SecondoModello.Scrivi(Strato2->currentText());
    NuovoLavoroScomposto nuovo;
    nuovo.Nome = NomeLavoro->text().trimmed();
    const std::array<QLineEdit*, 6> nomi = NomiModelli();
    for (size_t k = 0; k < nomi.size(); ++k)
        nuovo.NomiModelli[k] = nomi[k]->text();
    ScomponiModelli(CercaCampoModello(nullptr, lavoro, Strato1->currentText()),
                    CercaCampoModello(nullptr, lavoro, Strato2->currentText()), nuovo);
    accept();
}

// Returns nothing to act on: when the dialog closes on OK, OkClick has already called
// ScomponiModelli.
void MostraScomponiModelli() {
    MostraFinestraModale<TFinVolOpzAvaScomponi>();
}
