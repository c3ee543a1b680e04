/*
 * Collects the choices for a spherical or conical design surface: base and reference model, which
 * way the curve faces and its sagitta. FormShow restores the choice saved for the kind in Tag,
 * fills the models and draws the sketch; a click on a direction or a change of model draws it
 * again through DisegnoClick. BtConfermaClick saves everything as one SceltaFigura before
 * accepting, so the caller learns from the dialog just whether to go on.
 */
#include "survey/volumes/TFinCalcFiguraGeom.h"

#include "forms/ControlliQt.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/volumes/PianiQt.h"
#include "survey/volumes/VELInsiemeProgetto.h"
#include "survey/volumes/VELVolumiRicerca.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString TestoFigura(const char* testo) {
    return Traduci(QString::fromUtf8(testo));
}

// The picture of the surface over its reference: a level or a sloping line, the curve
// above or below it, round for the sphere, pointed for the cone.
QPixmap DisegnoFigura(int tipo, bool versoIlBasso, bool inclinato) {
    QPixmap immagine(256, 256);
    immagine.fill(Qt::white);
    QPainter p(&immagine);
    p.setRenderHint(QPainter::Antialiasing);
    const double pendenza = inclinato ? -0.25 : 0;
    const auto riferimento = [&](double x) { return 150 + pendenza * (x - 128); };
    p.setPen(QPen(Qt::darkGray, 2, Qt::DashLine));
    p.drawLine(QPointF(16, riferimento(16)), QPointF(240, riferimento(240)));
    p.setPen(QPen(Qt::blue, 3));
    // The y axis points down, so a curve facing up subtracts from the reference height.
    const double verso = versoIlBasso ? 1 : -1;
    QPainterPath curva;
    for (int x = 16; x <= 240; x += 4) {
        // u runs from -1 at x = 16 to 1 at x = 240, so the rise is 0 at both ends and the curve
        // starts and ends on the reference. At x = 184, u is 0.5: the sphere rises 0.75 * 70 =
        // 52.5 pixels, the cone 0.5 * 70 = 35. The step of 4 lands exactly on x = 128, which keeps
        // the cone's tip sharp.
        const double u = (x - 128) / 112.0;
        const double rialzo = tipo == 0 ? 1 - u * u : 1 - std::abs(u);
        const QPointF punto(x, riferimento(x) + verso * 70 * rialzo);
        if (x == 16)
            curva.moveTo(punto);
        else
            curva.lineTo(punto);
    }
    p.drawPath(curva);
    return immagine;
}

} // namespace

TFinCalcFiguraGeom::TFinCalcFiguraGeom(int tipo, QWidget* genitore)
    : FinestraProgetto(genitore), Tag(tipo) {
    setObjectName("FinCalcFiguraGeom");
    LbPianoBase = EtichettaNominata(this, "LbPianoBase", "Piano di base:");
    LbQuota = EtichettaNominata(this, "LbQuota");
    LbPianoRife = EtichettaNominata(this, "LbPianoRife", "Piano di riferimento:");
    CbQuote = ElencoNominato(this, "CbQuote");

    RgFigura = RiquadroNominato(this, "RgFigura", "Curva rivolta");
    GruppoFigura = new QButtonGroup(this);
    auto* voci = new QVBoxLayout(RgFigura);
    for (int i = 0; i < 2; ++i) {
        auto* voce =
            new QRadioButton(TestoFigura(i == 0 ? "Verso l'alto" : "Verso il basso"), RgFigura);
        // The id is the value saved as Curva: 0 upwards, 1 downwards. Changing the order of the
        // two texts would change the meaning of saved choices.
        GruppoFigura->addButton(voce, i);
        voci->addWidget(voce);
    }
    LbSaetta = EtichettaNominata(this, "LbSaetta", "mt:");
    SeSaetta = new QSpinBox(this);
    SeSaetta->setObjectName("SeSaetta");
    SeSaetta->setRange(1, 100);
    SeSaetta->setValue(5);
    CreaFigura();

    // This dialog has no button leading to the drawing, so it makes its three buttons itself; they
    // must exist before DisponiProgetto connects them.
    BtConferma = Pulsante(this, "BtConferma", "Conferma", nullptr, InvioPulsante::AncheAttivo);
    BtCancella = Pulsante(this, "BtCancella", "Indietro", nullptr, InvioPulsante::AncheAttivo);
    EliminaButton = Pulsante(this, "EliminaButton", "Elimina precedenti superfici", nullptr,
                             InvioPulsante::AncheAttivo);
    LargoPerIlTesto(EliminaButton);

    auto* modelli = new QGridLayout;
    modelli->addWidget(LbPianoBase, 0, 0);
    modelli->addWidget(LbQuota, 0, 1);
    modelli->addWidget(LbPianoRife, 1, 0);
    modelli->addWidget(CbQuote, 1, 1);
    auto* saetta = new QHBoxLayout;
    saetta->addWidget(LbSaetta);
    saetta->addWidget(SeSaetta);
    auto* sinistra = new QVBoxLayout;
    sinistra->addLayout(modelli);
    sinistra->addWidget(RgFigura);
    sinistra->addLayout(saetta);
    sinistra->addStretch();
    DisponiProgetto(sinistra);

    // idClicked answers to clicks and not to setChecked, which is why FormShow calls DisegnoClick
    // itself. The sagitta is not connected, as the sketch has a fixed height.
    connect(GruppoFigura, &QButtonGroup::idClicked, this, &TFinCalcFiguraGeom::DisegnoClick);
    connect(CbQuote, &QComboBox::currentIndexChanged, this, &TFinCalcFiguraGeom::DisegnoClick);
}

void TFinCalcFiguraGeom::FormShow() {
    ApriProgetto();
    setWindowTitle(TestoFigura("Volumi - Progetto a ") + NomeFigura(Tag));
    const SceltaFigura scelta = LeggiSceltaFigura(Tag);
    // Curva has to be 0 or 1 here, because button() returns null for an id the group does not
    // hold.
    GruppoFigura->button(scelta.Curva)->setChecked(true);
    // The spin box brings a value outside 1 to 100 to the nearer limit.
    SeSaetta->setValue(scelta.Saetta);
    RiempiModelli();
    DisegnoClick();
    // ModelliFigura is not given Tag, so the button's state does not depend on the kind being
    // shown.
    EliminaButton->setEnabled(!ModelliFigura().isEmpty());
}

void TFinCalcFiguraGeom::RiempiModelli() {
    MostraModelliProgetto(LbPianoBase, LbQuota, LbPianoRife, CbQuote, BtConferma);
}

void TFinCalcFiguraGeom::DisegnoClick() {
    if (CbQuote->count() == 0)
        return;
    // The text up to the first space is the model's name; an entry "QUOTA2 Scavo" would give
    // "QUOTA2".
    const QString campo = CbQuote->currentText().section(' ', 0, 0);
    ImgFigura->setPixmap(
        DisegnoFigura(Tag, GruppoFigura->checkedId() == 1, Progetto::ModelloInclinato(campo)));
}

void TFinCalcFiguraGeom::EliminaButtonClick() {
    EliminaPrecedenti(
        [](bool elimina) {
            // One function serves both requests of EliminaPrecedenti: with true it deletes and
            // returns false, with false it deletes nothing and tells whether surfaces are left.
            if (elimina)
                EliminaModelliFigura();
            return !elimina && !ModelliFigura().isEmpty();
        },
        [this] { RiempiModelli(); });
}

void TFinCalcFiguraGeom::BtConfermaClick() {
    SceltaFigura scelta;
    // Anything but id 1 counts as upwards, including -1, which the group returns when no button is
    // checked.
    scelta.Curva = GruppoFigura->checkedId() == 1 ? 1 : 0;
    scelta.Saetta = SeSaetta->value();
    // The label and the list are the sole record of the two models, so their texts must keep the
    // name first.
    scelta.Base = LbQuota->text().section(' ', 0, 0);
    scelta.Riferimento = CbQuote->currentText().section(' ', 0, 0);
    ScriviSceltaFigura(Tag, scelta);
    accept();
}

bool MostraCalcFiguraGeom(int tipo) {
    TFinCalcFiguraGeom finestra(tipo);
    return finestra.exec() == QDialog::Accepted;
}
