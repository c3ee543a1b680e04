/*
 * Chooses how an area is to be reshaped, in one of five modes, and saves the mode with its models
 * and values. The mode drives the whole dialog: DisegnoClick reads it through Modo(), refills the
 * models and shows the fields that apply. FormShow must therefore check a button before calling
 * it. The mode that works from the boundary can send the user to draw dividing lines, and
 * DefinisciButtonClick saves the mode and model before leaving. BtConfermaClick saves all the
 * fields and accepts.
 */
#include "survey/volumes/TFinRisagomatura.h"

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
#include "survey/volumes/VELInsiemeProgetto.h"
#include "survey/volumes/VELRisagomatura.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <iterator>

namespace {

// The sketch of the banded modes: an area whose boundary is flat at first and then rises,
// cut into four bands by the very dividing lines the mode draws on it, the lowest vertex
// blue, the highest red.
QPixmap SchizzoRisagomatura(int modo) {
    const struct {
        double X, Y, Z;
    } giro[] = {{30, 200, 0}, {110, 225, 0}, {225, 200, 2}, {230, 90, 6},
                {160, 30, 9}, {70, 45, 4},   {25, 120, 1}};
    const int n = int(std::size(giro));
    Progetto::TArrayLinea contorno(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        Progetto::TLinea& l = contorno[size_t(k)];
        // Side k joins vertex k to the next, and the modulo closes the ring: with seven vertices,
        // side 6 runs from vertex 6 back to vertex 0. Names count from 1, and a vertex gets the
        // same name and elevation on both sides that meet there.
        for (auto [v, i] : {std::pair{&l.A, k}, {&l.B, (k + 1) % n}}) {
            v->Nome = QString::number(i + 1);
            v->Est = giro[i].X, v->Nord = giro[i].Y, v->Quota = giro[i].Z;
        }
    }
    QPixmap immagine(256, 256);
    immagine.fill(Qt::white);
    QPainter p(&immagine);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGreen, 3));
    for (const Progetto::TLinea& l : contorno)
        p.drawLine(QPointF(l.A.Est, l.A.Nord), QPointF(l.B.Est, l.B.Nord));
    Progetto::TArrayLinea dividenti;
    // If no lines can be made, the sketch keeps the bare boundary.
    if (LineeDividenti(4, modo, contorno, dividenti)) {
        p.setPen(QPen(Qt::red, 2, Qt::DashLine));
        // Element 0 is not a dividing line: its ends are the lowest and the highest vertex, drawn
        // as discs below, so the lines start from 1.
        for (size_t j = 1; j < dividenti.size(); ++j)
            p.drawLine(QPointF(dividenti[j].A.Est, dividenti[j].A.Nord),
                       QPointF(dividenti[j].B.Est, dividenti[j].B.Nord));
        p.setPen(Qt::NoPen);
        for (const auto& [v, colore] :
             {std::pair{&dividenti[0].A, Qt::blue}, std::pair{&dividenti[0].B, Qt::red}}) {
            p.setBrush(colore);
            p.drawEllipse(QPointF(v->Est, v->Nord), 6, 6);
        }
    }
    return immagine;
}

} // namespace

TFinRisagomatura::TFinRisagomatura(QWidget* genitore) : FinestraProgetto(genitore) {
    setObjectName("FinRisagomatura");
    setWindowTitle(Traduci("Volumi - Risagomatura"));
    RgRisagomatura = RiquadroNominato(this, "RgRisagomatura", "Risagomatura");
    Modi = new QButtonGroup(this);
    auto* voci = new QVBoxLayout(RgRisagomatura);
    const char* testi[] = {"Lineare", "Raccordata", "Elimina depressioni e dossi", "Proporzionale",
                           "Dal contorno"};
    for (int modo = 0; modo < 5; ++modo) {
        auto* voce = new QRadioButton(Traduci(testi[modo]), RgRisagomatura);
        voce->setObjectName(QStringLiteral("RgRisagomatura%1").arg(modo));
        // The id is the mode itself, compared with the Risag constants in DisegnoClick, so the
        // order of the texts must match their values.
        Modi->addButton(voce, modo);
        voci->addWidget(voce);
    }
    CreaFigura();
    CbRisagLin = CasellaNominata(this, "CbRisagLin", "con compenso");
    CbRisagRac = CasellaNominata(this, "CbRisagRac", "con compenso");
    LbSudd = EtichettaNominata(this, "LbSudd", "N. suddivisioni:");
    SeSudd = new QSpinBox(this);
    SeSudd->setObjectName("SeSudd");
    SeSudd->setRange(1, 100);
    LbPianoBase = new QLabel(Traduci("Piano di base:"), this);
    LbQuota = new QLabel("QUOTA", this);
    LbQuota->setObjectName("LbQuota");
    LbPianoRife = new QLabel(Traduci("Piano di riferimento:"), this);
    CbQuote = ElencoNominato(this, "CbQuote");
    DefinisciButton = Pulsante(this, "DefinisciButton", "Disegna le linee dividenti", nullptr,
                               InvioPulsante::AncheAttivo);
    CreaPulsantiProgetto(Traduci("Elimina precedenti risagomature"), DefinisciButton);

    auto* valori = new QGridLayout;
    valori->addWidget(CbRisagLin, 0, 0, 1, 2);
    valori->addWidget(CbRisagRac, 1, 0, 1, 2);
    valori->addWidget(LbSudd, 2, 0);
    valori->addWidget(SeSudd, 2, 1);
    valori->addWidget(LbPianoBase, 3, 0);
    valori->addWidget(LbQuota, 3, 1);
    valori->addWidget(LbPianoRife, 4, 0);
    valori->addWidget(CbQuote, 4, 1);
    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(RgRisagomatura);
    sinistra->addLayout(valori);
    sinistra->addWidget(DefinisciButton);
    sinistra->addStretch();
    DisponiProgetto(sinistra);

    // The model list is deliberately left out: DisegnoClick refills it, so a connection from its
    // changes would call the method again from within itself.
    connect(Modi, &QButtonGroup::idClicked, this, &TFinRisagomatura::DisegnoClick);
    connect(DefinisciButton, &QPushButton::clicked, this, &TFinRisagomatura::DefinisciButtonClick);
}

int TFinRisagomatura::Modo() const {
    // Gives -1 when no button is checked.
    return Modi->checkedId();
}

void TFinRisagomatura::FormShow() {
    ApriProgetto();
    StatoCAD.DisegnoModificato = false;
    const ImpostazioniRisagomatura i = LeggiImpostazioniRisagomatura();
    // An unknown saved mode falls back to the proportional one, so button() below is asked for an
    // id that exists.
    const int modo = ModoRisagomaturaNoto(i.Modo) ? i.Modo : int(RisagProporzionale);
    Modi->button(modo)->setChecked(true);
    CbRisagLin->setChecked(i.CompensoLin);
    CbRisagRac->setChecked(i.CompensoRac);
    // The sign of the saved number is dropped and the spin box limits the rest: -4 shows as 4, 0
    // as 1 and 250 as 100.
    SeSudd->setValue(std::abs(i.Suddivisioni));
    DisegnoClick();
    // This has to follow DisegnoClick, which fills the list being counted.
    EliminaButton->setEnabled(CbQuote->count() > 0 && CercaEliminaRisagomature(false));
}

void TFinRisagomatura::DisegnoClick() {
    const int modo = Modo();
    if (LeggiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro).isEmpty())
        MostraMessaggio(Traduci("Errore durante l'apertura del lavoro"), MB_OK | MB_ICONERROR);
    // The lists are rebuilt at each change of mode, which undoes the move of the first model made
    // below; the reference chosen before is lost with it.
    MostraModelliProgetto(LbPianoBase, LbQuota, LbPianoRife, CbQuote, BtConferma);
    // The proportional mode alone compares a base with a different reference. With models QUOTA,
    // QUOTA2 and QUOTA3 it offers the last two, while the other modes offer all three. A job with
    // a single model can thus be confirmed in the other modes but not in this one.
    if (modo != RisagProporzionale) {
        // Every model may be the reference: the first goes back to the top of the list.
        if (!LbQuota->text().isEmpty())
            CbQuote->insertItem(0, LbQuota->text());
        // Inserting at the top leaves the selection on the entry that was current, so the first is
        // selected explicitly.
        CbQuote->setCurrentIndex(CbQuote->count() > 0 ? 0 : -1);
        CbQuote->setVisible(CbQuote->count() > 0);
        LbPianoRife->setVisible(CbQuote->count() > 0);
        LbPianoBase->setVisible(false);
        // The label is hidden but keeps its text, which BtConfermaClick still reads as the initial
        // model.
        LbQuota->setVisible(false);
        BtConferma->setEnabled(CbQuote->count() > 0);
    }
    if (modo == RisagLineare || modo == RisagRaccordata)
        ImgFigura->setPixmap(SchizzoRisagomatura(modo));
    else
        ImgFigura->clear();
    CbRisagLin->setVisible(modo == RisagLineare);
    CbRisagRac->setVisible(modo == RisagRaccordata);
    // The same spin box holds a percentage in the proportional mode and a number of divisions in
    // the others, and its value carries over when the mode changes.
    LbSudd->setText(Traduci(modo == RisagProporzionale ? "%" : "N. suddivisioni:"));
    LbSudd->setVisible(modo != RisagDalContorno);
    SeSudd->setVisible(modo != RisagDalContorno);
    DefinisciButton->setVisible(modo == RisagDalContorno);
}

void TFinRisagomatura::DefinisciButtonClick() {
    // Starting from the saved settings keeps the compensation and division values as they were;
    // just the mode and the model change.
    ImpostazioniRisagomatura i = LeggiImpostazioniRisagomatura();
    i.Modo = Modo();
    i.QuotaProgetto = Progetto::PrimaParola(CbQuote->currentText());
    ScriviImpostazioniRisagomatura(i);
    // On failure the dialog stays open, with the mode and model already saved.
    if (!PreparaDisegnoLineeDividenti(i.QuotaProgetto))
        return;
    MostraRitornoDaGrafica(RitornoRisagomatura, QString(), BtCancella->icon());
    reject();
}

void TFinRisagomatura::EliminaButtonClick() {
    // The refresh goes through DisegnoClick so that the list is arranged again for the current
    // mode.
    EliminaPrecedenti(CercaEliminaRisagomature, [this] { DisegnoClick(); });
}

void TFinRisagomatura::BtConfermaClick() {
    ImpostazioniRisagomatura i;
    i.Modo = Modo();
    // Both compensation boxes are saved whatever the mode, so the hidden one keeps its state for
    // the next time.
    i.CompensoLin = CbRisagLin->isChecked();
    i.CompensoRac = CbRisagRac->isChecked();
    i.Suddivisioni = SeSudd->value();
    i.QuotaIniziale = Progetto::PrimaParola(LbQuota->text());
    i.QuotaProgetto = Progetto::PrimaParola(CbQuote->currentText());
    ScriviImpostazioniRisagomatura(i);
    accept();
}

bool MostraRisagomatura() {
    TFinRisagomatura finestra;
    return finestra.exec() == QDialog::Accepted;
}
