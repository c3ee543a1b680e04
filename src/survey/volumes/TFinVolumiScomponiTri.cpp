/*
 * Runs the dialogs that collect two different models of the current job and the name of a
 * destination job, and hands the choice back as a SceltaModelliLavoro. The Mostra functions build
 * a dialog, run it modally and read Scelta only after Ok; otherwise they return an empty optional.
 * FormShow fills the lists, and OkButtonClick validates the choice and stores both models in
 * ZovIni, from which the next opening proposes them. The regeneration dialog builds on this
 * through ControllaAltro, Scelta and the Colonna layout, adding four solutions and a sketch
 * painted in code.
 */
#include "survey/volumes/TFinVolumiScomponiTri.h"

#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

void RifiutaScomponi(const char* testo) {
    MostraMessaggio(Traduci(QString::fromUtf8(testo)), MB_OK | MB_ICONWARNING);
}

// The entry matching the text, ignoring case; the first when none does.
void SelezionaStrato(QComboBox* elenco, const QString& testo) {
    const int indice = elenco->findText(testo, Qt::MatchFixedString);
    // With an empty list there is no index 0 and Qt leaves the current index at -1, which
    // OkButtonClick then refuses.
    elenco->setCurrentIndex(indice >= 0 ? indice : 0);
}

} // namespace

TFinVolumiScomponiTri::TFinVolumiScomponiTri(const QString& titolo, QWidget* genitore)
    : FinestraModulo(genitore) {
    setObjectName("FinVolumiScomponiTri");
    setWindowTitle(titolo);
    // CustomizeWindowHint drops the default title bar buttons, so the dialog shows its title but
    // no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    QGroupBox* strati = RiquadroDueModelli(this, Strato1, Strato2);

    auto* lavoro = RiquadroNominato(this, "GruppoLavoro", "Lavoro di destinazione:");
    NomeLavoro = CampoNominato(lavoro, "NomeLavoro");
    SfogliaButton =
        Pulsante(lavoro, "SfogliaButton", "Sfoglia...", nullptr, InvioPulsante::AncheAttivo);
    Affianca(lavoro, {NomeLavoro, SfogliaButton});

    Colonna = new QVBoxLayout(this);
    Colonna->addWidget(strati);
    Colonna->addWidget(lavoro);
    CreaOkAnnulla({.OkPredefinito = false, .Invio = InvioPulsante::AncheAttivo});
    Colonna->addLayout(RigaPulsanti());
    // The window follows the size of its layout, so it makes room by itself for the box
    // TFinVolumiRigenModelli inserts later.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(OkButton, &QPushButton::clicked, this, &TFinVolumiScomponiTri::OkButtonClick);
    connect(SfogliaButton, &QPushButton::clicked, this, &TFinVolumiScomponiTri::SfogliaButtonClick);
}

void TFinVolumiScomponiTri::FormShow() {
    NomeLavoro->clear();
    const QStringList nomi = LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
    const std::pair<QComboBox*, const Impostazione<QString>*> elenchi[] = {
        {Strato1, &ZovIni::PrimoModello}, {Strato2, &ZovIni::SecondoModello}};
    // Cleared first, so that a second showing does not double the names. When neither stored model
    // is in the job, both lists fall back on the first name and OkButtonClick asks for two
    // different ones.
    for (const auto& [elenco, modello] : elenchi) {
        elenco->clear();
        elenco->addItems(nomi);
        SelezionaStrato(elenco, modello->Valore());
    }
}

// The first check that fails leaves the dialog open. The settings are written only after the last
// one, ControllaAltro, has passed, so a refused choice does not replace the stored models.
void TFinVolumiScomponiTri::OkButtonClick() {
    const QString nome = NomeLavoro->text().trimmed();
    if (nome.isEmpty())
        return RifiutaScomponi("Attenzione: è necessario specificare il nome del lavoro");
    if (!ControllaNomeLavoro(GlobaliLavoro.CartellaLavori + nome))
        return;
    if (Strato1->currentIndex() < 0)
        return RifiutaScomponi("Attenzione: è necessario specificare il primo strato/modello");
    if (Strato2->currentIndex() < 0)
        return RifiutaScomponi("Attenzione: è necessario specificare il secondo strato/modello");
    if (Strato1->currentIndex() == Strato2->currentIndex())
        return RifiutaScomponi("Attenzione: è necessario specificare due strati/modelli diversi");
    if (!ControllaAltro())
        return;
    ZovIni::PrimoModello.Scrivi(Strato1->currentText());
    ZovIni::SecondoModello.Scrivi(Strato2->currentText());
    accept();
}

void TFinVolumiScomponiTri::SfogliaButtonClick() {
    const QString file = UI().ScegliFileDaAprire(
        Traduci("Scegli lavoro"), GlobaliLavoro.CartellaLavori, Traduci("Lavori Velmar (*.vew)"));
    // Only the file name is kept, because OkButtonClick puts the jobs folder in front of it.
    // Without a chosen file the field stays as it was.
    if (!file.isEmpty())
        NomeLavoro->setText(QFileInfo(file).fileName());
}

SceltaModelliLavoro TFinVolumiScomponiTri::Scelta() const {
    return {NomeLavoro->text(), Strato1->currentText(), Strato2->currentText(), 0};
}

TFinVolumiRigenModelli::TFinVolumiRigenModelli(QWidget* genitore)
    : TFinVolumiScomponiTri(Traduci("Rigenera nuovi modelli"), genitore) {
    setObjectName("FinVolumiRigenModelli");
    auto* soluzioni = RiquadroNominato(this, "GruppoSoluzione", "Tipo di soluzione:");
    GruppoSoluzione = new QButtonGroup(this);
    auto* voci = new QVBoxLayout;
    // The button ids 0 to 3 are the solution numbers that Scelta returns and ImmagineSoluzione
    // draws; the letter follows from them, so id 2 is Soluzione C.
    for (int i = 0; i < 4; ++i) {
        auto* voce = new QRadioButton(Traduci(QStringLiteral("Soluzione %1").arg(QChar(u'A' + i))),
                                      soluzioni);
        voce->setObjectName(QStringLiteral("Soluzione%1").arg(QChar(u'A' + i)));
        GruppoSoluzione->addButton(voce, i);
        voci->addWidget(voce);
    }
    Immagine = EtichettaNominata(soluzioni, "Immagine");
    Immagine->setFixedSize(190, 105);
    auto* riga = new QHBoxLayout(soluzioni);
    riga->addLayout(voci);
    riga->addWidget(Immagine);
    // The base constructor has already laid out models, job and buttons; position 0 puts the
    // solutions above them.
    Colonna->insertWidget(0, soluzioni);
    connect(GruppoSoluzione, &QButtonGroup::idClicked, this,
            &TFinVolumiRigenModelli::GruppoSoluzioneClick);
}

void TFinVolumiRigenModelli::FormShow() {
    TFinVolumiScomponiTri::FormShow();
    // setChecked does not emit idClicked, so the sketch needs the explicit call that follows;
    // without it the picture would not match the button until the first click.
    GruppoSoluzione->button(0)->setChecked(true);
    GruppoSoluzioneClick();
}

void TFinVolumiRigenModelli::GruppoSoluzioneClick() {
    const int scelta = GruppoSoluzione->checkedId();
    // checkedId is -1 while no button is checked, and the picture is then emptied.
    Immagine->setPixmap(scelta >= 0 ? ImmagineSoluzione(scelta) : QPixmap());
}

bool TFinVolumiRigenModelli::ControllaAltro() {
    if (GruppoSoluzione->checkedId() >= 0)
        return true;
    RifiutaScomponi("Attenzione: è necessario specificare il tipo di soluzione");
    return false;
}

SceltaModelliLavoro TFinVolumiRigenModelli::Scelta() const {
    SceltaModelliLavoro scelta = TFinVolumiScomponiTri::Scelta();
    scelta.Soluzione = GruppoSoluzione->checkedId();
    return scelta;
}

QPixmap ImmagineSoluzione(int soluzione) {
    QPixmap immagine(190, 105);
    immagine.fill(Qt::white);
    QPainter p(&immagine);
    p.setRenderHint(QPainter::Antialiasing);
    // The first model at mid height; the second dug below it (A, B) or heaped above it (C, D).
    const int terreno = 52, scarto = soluzione < 2 ? 30 : -30;
    // Screen y grows downwards, so a positive scarto goes below the level line. With 30 the
    // section runs from y 37 down to 82 and back to 37; with -30 it runs from 67 up to 22 and
    // back.
    const QPolygon secondo({{20, terreno - scarto / 2},
                            {60, terreno + scarto},
                            {130, terreno + scarto},
                            {170, terreno - scarto / 2}});
    p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    p.drawLine(5, terreno, 185, terreno);
    p.drawPolyline(secondo);
    // Where the second crosses the first.
    const double t = 0.5 * scarto / (1.5 * scarto);
    // scarto cancels out, so t is 1/3 for both signs: each side starts half a scarto on one side
    // of the level line and ends a whole one on the other. The crossings fall at x 33.3 and 156.7.
    const QPointF sinistra(20 + 40 * t, terreno), destra(170 - 40 * t, terreno);
    const QPolygonF dentro(
        {sinistra, QPointF(60, terreno + scarto), QPointF(130, terreno + scarto), destra});
    // A and C give one new line, level outside the crossings and along the second model between
    // them. B and D keep the level line whole and draw the stretch between the crossings as a line
    // of its own.
    const bool inviluppo = soluzione == 0 || soluzione == 2;
    p.setPen(QPen(Qt::black, 3));
    if (inviluppo) {
        p.drawLine(QPointF(5, terreno), sinistra);
        p.drawPolyline(dentro);
        p.drawLine(destra, QPointF(185, terreno));
    } else {
        p.drawLine(5, terreno, 185, terreno);
        p.setPen(QPen(Qt::blue, 3));
        p.drawPolyline(dentro);
    }
    p.setPen(Qt::black);
    p.drawText(QRect(5, 2, 180, 14), Qt::AlignLeft,
               Traduci(QStringLiteral("Soluzione %1").arg(QChar(u'A' + soluzione))));
    return immagine;
}

// modo only picks the title: 1 is the fusion, any other value the projection.
std::optional<SceltaModelliLavoro> MostraVolumiScomponiTri(int modo) {
    auto* finestra = new TFinVolumiScomponiTri(
        Traduci(modo == 1 ? "Fusione di modelli" : "Proiezione di modelli"),
        QApplication::activeWindow());
    std::optional<SceltaModelliLavoro> scelta;
    // Scelta reads the widgets, so it has to run before the dialog is deleted.
    if (finestra->exec() == QDialog::Accepted)
        scelta = finestra->Scelta();
    delete finestra;
    return scelta;
}

std::optional<SceltaModelliLavoro> MostraVolumiRigenModelli() {
    auto* finestra = new TFinVolumiRigenModelli(QApplication::activeWindow());
    std::optional<SceltaModelliLavoro> scelta;
    if (finestra->exec() == QDialog::Accepted)
        scelta = finestra->Scelta();
    delete finestra;
    return scelta;
}
