/*
 * Lets the user choose where the pieces of a divided area go and which model they refer to, after
 * drawing the dividing lines if needed. FormShow restores the saved mode, reports the lines found
 * and fills the models before it decides whether the removal button can be used. The dialog then
 * ends in one of two ways that matter to the caller: BtConfermaClick saves the choice and accepts,
 * while DefinisciButtonClick sets up the way back from the drawing and rejects.
 */
#include "survey/volumes/TFinDividiAreaMultiplo.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/TFinRitornaDaGrafica.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELDisegnaPianoQuotato.h"
#include "survey/volumes/PianiQt.h"
#include "survey/volumes/VELDividiAreaMultiplo.h"
#include "survey/volumes/VELInsiemeProgetto.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The sketch: an area crossed by two dividing lines, extended to its boundary.
QPixmap DisegnoDivisione() {
    QPixmap immagine(256, 256);
    immagine.fill(Qt::white);
    QPainter p(&immagine);
    p.setRenderHint(QPainter::Antialiasing);
    const QPolygonF area(
        {QPointF(30, 60), QPointF(120, 20), QPointF(230, 70), QPointF(210, 220), QPointF(60, 230)});
    p.setPen(QPen(Qt::darkGreen, 3));
    p.drawPolygon(area);
    // The dashed extensions are drawn first so that the red lines, which lie along them, stay on
    // top. The first red line runs from x = 90 to 170 within an extension from x = 45 to 222.
    p.setPen(QPen(Qt::gray, 2, Qt::DashLine));
    p.drawLine(QPointF(45, 120), QPointF(222, 130));
    p.drawLine(QPointF(120, 20), QPointF(140, 226));
    p.setPen(QPen(Qt::red, 3));
    p.drawLine(QPointF(90, 122), QPointF(170, 127));
    p.drawLine(QPointF(126, 80), QPointF(133, 160));
    return immagine;
}

} // namespace

TFinDividiAreaMultiplo::TFinDividiAreaMultiplo(QWidget* genitore) : FinestraProgetto(genitore) {
    setObjectName("FinDividiAreaMultiplo");
    setWindowTitle(Traduci("Dividi area multiplo"));
    CreaFigura();
    LbTrovaLinee = EtichettaNominata(this, "LbTrovaLinee", "Trovate 0 linee");
    DefinisciButton = Pulsante(this, "DefinisciButton", "Disegna le linee dividenti", nullptr,
                               InvioPulsante::AncheAttivo);
    RgDividiArea = RiquadroNominato(this, "RgDividiArea", "Crea nuove aree e divisioni");
    GruppoDividiArea = new QButtonGroup(this);
    auto* voci = new QVBoxLayout(RgDividiArea);
    // The position in this array becomes the button's id and then the saved Modo, from 0 to 2, so
    // the order must not change.
    const char* modi[] = {"Nel piano corrente", "Su nuovi piani nel lavoro corrente",
                          "Su nuovi lavori"};
    for (int i = 0; i < 3; ++i) {
        auto* voce = new QRadioButton(Traduci(modi[i]), RgDividiArea);
        GruppoDividiArea->addButton(voce, i);
        voci->addWidget(voce);
    }
    LbPianoRife = new QLabel(Traduci("Piano di riferimento:"), this);
    CbQuote = ElencoNominato(this, "CbQuote");
    // DefinisciButton is passed in and therefore has to be created earlier than this call.
    CreaPulsantiProgetto(Traduci("Elimina precedenti divisioni e aree"), DefinisciButton);

    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(LbTrovaLinee);
    sinistra->addWidget(DefinisciButton);
    sinistra->addWidget(RgDividiArea);
    sinistra->addWidget(LbPianoRife);
    sinistra->addWidget(CbQuote);
    sinistra->addStretch();
    DisponiProgetto(sinistra);

    connect(DefinisciButton, &QPushButton::clicked, this,
            &TFinDividiAreaMultiplo::DefinisciButtonClick);
}

void TFinDividiAreaMultiplo::FormShow() {
    ApriProgetto();
    StatoCAD.DisegnoModificato = false;
    // The saved Modo must be one of the three ids, since button() returns null for others.
    GruppoDividiArea->button(LeggiSceltaAreaMultiplo().Modo)->setChecked(true);
    LbTrovaLinee->setText(TestoLineeTrovate());
    RiempiModelli();
    ImgFigura->setPixmap(DisegnoDivisione());
    // The list is filled just above, so its count is current; with no models the search is
    // skipped.
    EliminaButton->setEnabled(CbQuote->count() > 0 && CercaEliminaAreaMultiplo(false));
}

void TFinDividiAreaMultiplo::RiempiModelli() {
    // The list is built here and not with MostraModelliProgetto because there is no base model to
    // set apart: the job's first model can be the reference too.
    QStringList voci = LeggiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
    if (voci.isEmpty())
        MostraMessaggio(Traduci("Errore durante l'apertura del lavoro"), MB_OK | MB_ICONERROR);
    Progetto::AggiungiDescrizioniModelli(voci);
    // The method runs again after a removal, so the old entries have to go first. The selection
    // then returns to the first model, or to -1 with none.
    CbQuote->clear();
    CbQuote->addItems(voci);
    CbQuote->setCurrentIndex(voci.isEmpty() ? -1 : 0);
    CbQuote->setVisible(!voci.isEmpty());
    LbPianoRife->setVisible(!voci.isEmpty());
    // Without a model there is nothing to refer the pieces to, so confirming is barred even though
    // the error message has been closed.
    BtConferma->setEnabled(!voci.isEmpty());
}

void TFinDividiAreaMultiplo::DefinisciButtonClick() {
    // The mode and model selected are not written here; BtConfermaClick is where the dialog saves
    // them.
    MostraRitornoDaGrafica(RitornoDividiAreaMultiplo, QString(), BtCancella->icon());
    reject();
}

void TFinDividiAreaMultiplo::EliminaButtonClick() {
    // CercaEliminaAreaMultiplo is called with true to remove and then with false to see what is
    // left; RiempiModelli runs in between because removed models must leave the list.
    EliminaPrecedenti(CercaEliminaAreaMultiplo, [this] { RiempiModelli(); });
}

void TFinDividiAreaMultiplo::BtConfermaClick() {
    // The values are given by position: first the mode, then the model's name without its
    // description.
    ScriviSceltaAreaMultiplo(
        {GruppoDividiArea->checkedId(), Progetto::PrimaParola(CbQuote->currentText())});
    accept();
}

bool MostraDividiAreaMultiplo() {
    TFinDividiAreaMultiplo finestra;
    // Going to the drawing also returns false, so the caller must not take false as a cancelled
    // job.
    return finestra.exec() == QDialog::Accepted;
}
