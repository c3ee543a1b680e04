/*
 * Calibrates the drawing on picked points through one dialog that is shown several times with
 * exec(). MostraCalibrazioneNPunti shows the first stage, hides the window and starts the picking;
 * ContinuaCalibrazioneNPunti finds the same object through Aperta and runs the second stage. The
 * exec() results are ignored: Tag links the steps, and a cancel is known by the 0 that reject()
 * writes. The grid holds the working data as text, so both the calculation and the report read it
 * back from the cells.
 */
#include "survey/cogo/TFinCalVettNP.h"

#include "cad/edit/TFinImpostaOsnap.h"
#include "cad/input/CADInputPunti.h"
#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/CreazioneFinestre.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "print/StampaTesto.h"
#include "survey/cogo/VELCalibrazioneNPunti.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr qint16 OsnapNodo = 1, OsnapIntersezioneBit = 16;
// The order is the layout of the grid and part of its logic: ScriviFissa takes ColNordDestin to
// ColPeso as one editable block, and the columns after ColPeso appear once a fit has succeeded.
// ColonneRisultati comes last, so its value, 11, is the column count.
enum Colonna {
    ColPunto,
    ColNordOrigine,
    ColEstOrigine,
    ColNordDestin,
    ColEstDestin,
    ColPeso,
    ColNordCalcolato,
    ColEstCalcolato,
    ColScarto,
    ColScartoNord,
    ColScartoEst,
    ColonneRisultati
};
constexpr int ColonneFase2 = ColPeso + 1;

// Empties itself when the window is destroyed, so a non-null value means that a calibration is in
// progress.
QPointer<TFinCalVettNP> Aperta;

QString T(const char* testo) {
    return Traduci(QString::fromUtf8(testo));
}

// Not just for the eye: LeggiRighe reads the origin coordinates back from these texts, so a picked
// 12.34567 enters the fit as 12.346.
QString Fisso(double valore) {
    return QString::number(valore, 'f', 3);
}

QString Cella(const QTableWidget* griglia, int riga, int colonna) {
    const QTableWidgetItem* cella = griglia->item(riga, colonna);
    return cella ? cella->text() : QString();
}

// A cell the user may not edit (the fixed columns and the results).
void ScriviFissa(QTableWidget* griglia, int riga, int colonna, const QString& testo) {
    auto* cella = new QTableWidgetItem(testo);
    // Columns 3 to 5 keep the default flags and stay editable, because destinations and weights
    // are written through this function too.
    if (colonna < ColNordDestin || colonna > ColPeso)
        cella->setFlags(cella->flags() & ~Qt::ItemIsEditable);
    griglia->setItem(riga, colonna, cella);
}

void ColoreGriglia(QTableWidget* griglia, const QColor& colore) {
    QPalette p = griglia->palette();
    p.setColor(QPalette::Base, colore);
    griglia->setPalette(p);
}

} // namespace

TFinCalVettNP::TFinCalVettNP(QWidget* genitore) : FinestraModulo(genitore, Apertura::DalChiamante) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setObjectName("FinCalVettNP");
    setWindowTitle(T("Calibrazione per N punti"));
    resize(544, 415);
    Selezione = RiquadroNominato(this, "Selezione", "Fase 1 - Selezione dei punti origine");
    OsnapPunto = Pulsante(Selezione, "OsnapPunto", "Osnap punto");
    OsnapIntersezione = Pulsante(Selezione, "OsnapIntersezione", "Osnap intersezione");
    ImpostaOsnap = Pulsante(Selezione, "ImpostaOsnap", "Imposta osnap");
    auto* fase1 = new QGridLayout(Selezione);
    fase1->addWidget(
        new QLabel(T("Selezionare i punti origine necessari per la calibrazione."), Selezione), 0,
        0, 1, 3);
    fase1->addWidget(
        new QLabel(T("Premere il tasto 'Selezione' per iniziare la selezione grafica"), Selezione),
        1, 0, 1, 3);
    fase1->addWidget(OsnapPunto, 2, 0);
    fase1->addWidget(OsnapIntersezione, 2, 1);
    fase1->addWidget(ImpostaOsnap, 2, 2);

    Calibrazione =
        new QGroupBox(T("Fase 2 - Inserimento dei punti destinazione e calibrazione"), this);
    Calibrazione->setObjectName("Calibrazione");
    gp = new QTableWidget(Calibrazione);
    gp->setObjectName("gp");
    gp->verticalHeader()->hide();
    gp->verticalHeader()->setDefaultSectionSize(18);
    gp->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    auto* tScala = RiquadroNominato(Calibrazione, "tScala", "Scala");
    ScalaRigida = SceltaNominata(tScala, "ScalaRigida", "Rototraslazione rigida");
    ScalaConforme = SceltaNominata(tScala, "ScalaConforme", "Rototraslazione conforme");
    ScalaConforme->setChecked(true);
    auto* scala = new QVBoxLayout(tScala);
    scala->addWidget(ScalaRigida);
    scala->addWidget(ScalaConforme);
    auto* tPesi = RiquadroNominato(Calibrazione, "tPesi", "Pesi");
    PesiSemplici = SceltaNominata(tPesi, "PesiSemplici", "Rototraslazione semplice");
    PesiPonderati = SceltaNominata(tPesi, "PesiPonderati", "Rototraslazione ponderata");
    PesiSemplici->setChecked(true);
    auto* pesi = new QVBoxLayout(tPesi);
    pesi->addWidget(PesiSemplici);
    pesi->addWidget(PesiPonderati);
    Stampa = Pulsante(Calibrazione, "Stampa", "Stampa dati");
    BtLibretto = Pulsante(Calibrazione, "BtLibretto", "Selezione da libretto");
    BtPF = Pulsante(Calibrazione, "BtPF", "Selezione da punti noti");
    auto* opzioni = new QHBoxLayout;
    opzioni->addWidget(tScala);
    opzioni->addWidget(tPesi);
    auto* liste = new QVBoxLayout;
    liste->addWidget(Stampa);
    liste->addWidget(BtLibretto);
    liste->addWidget(BtPF);
    opzioni->addLayout(liste);
    auto* fase2 = new QVBoxLayout(Calibrazione);
    fase2->addWidget(gp, 1);
    fase2->addLayout(opzioni);

    CreaOkAnnulla({"Selezione", "Annulla", true, InvioPulsante::SoloPredefinito, false});
    OK = OkButton;
    Annulla = AnnullaButton;
    auto* piede = RigaPulsanti();
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(Selezione);
    colonna->addWidget(Calibrazione, 1);
    colonna->addLayout(piede);

    connect(OsnapPunto, &QPushButton::clicked, this, &TFinCalVettNP::OsnapPuntoClick);
    connect(OsnapIntersezione, &QPushButton::clicked, this, &TFinCalVettNP::OsnapIntersezioneClick);
    connect(ImpostaOsnap, &QPushButton::clicked, this, &TFinCalVettNP::ImpostaOsnapClick);
    connect(OK, &QPushButton::clicked, this, &TFinCalVettNP::OKClick);
    connect(Annulla, &QPushButton::clicked, this, &TFinCalVettNP::AnnullaClick);
    connect(Stampa, &QPushButton::clicked, this, &TFinCalVettNP::StampaClick);
    connect(BtLibretto, &QPushButton::clicked, this, [this] { BtLibrettoClick(0); });
    connect(BtPF, &QPushButton::clicked, this, [this] { BtLibrettoClick(1); });
}

// Assigns the whole mask, so the snap modes set before are replaced, not joined.
void TFinCalVettNP::OsnapPuntoClick() {
    StatoCAD.ModiOsnap = OsnapNodo;
}

void TFinCalVettNP::OsnapIntersezioneClick() {
    StatoCAD.ModiOsnap = OsnapIntersezioneBit;
}

void TFinCalVettNP::ImpostaOsnapClick() {
    MostraImpostaOsnap();
}

// Ends the current exec() and leaves Tag alone, so one button serves all the stages: the code
// after that exec() decides what comes next.
void TFinCalVettNP::OKClick() {
    accept();
}

void TFinCalVettNP::AnnullaClick() {
    reject();
}

// Annulla and Esc both arrive here. Tag must be 0 by the time exec() returns, since Fase1 and
// Fase2 test it and not the dialog's result code.
void TFinCalVettNP::reject() {
    Tag = 0;
    QDialog::reject();
}

void TFinCalVettNP::AbilitaFase(bool selezione) {
    Selezione->setEnabled(selezione);
    Calibrazione->setEnabled(!selezione);
    gp->setVisible(!selezione);
}

// Relies on a non-zero Tag on entry, which MostraCalibrazioneNPunti sets; a 0 after exec() then
// means a cancel.
bool TFinCalVettNP::Fase1() {
    AbilitaFase(true);
    OK->setText(T("Selezione"));
    exec();
    return Tag != 0;
}

// Builds the grid anew from the picked origins. Destinations start empty and weights at 1, so the
// points count equally until the user changes a weight.
void TFinCalVettNP::RiempiGriglia() {
    const auto& punti = PuntiOrigineCalibrazione();
    gp->clear();
    gp->setColumnCount(ColonneFase2);
    gp->setRowCount(static_cast<int>(punti.size()));
    gp->setHorizontalHeaderLabels({T("Punto"), T("Nord origine"), T("Est origine"),
                                   T("Nord destin"), T("Est destin"), T("Peso")});
    const int larghezze[] = {40, 100, 100, 100, 100, 35};
    for (int c = 0; c < ColonneFase2; ++c)
        gp->setColumnWidth(c, larghezze[c]);
    for (int i = 0; i < static_cast<int>(punti.size()); ++i) {
        ScriviFissa(gp, i, ColPunto, QString::number(i + 1));
        ScriviFissa(gp, i, ColNordOrigine, Fisso(punti[i].N));
        ScriviFissa(gp, i, ColEstOrigine, Fisso(punti[i].E));
        ScriviFissa(gp, i, ColNordDestin, QString());
        ScriviFissa(gp, i, ColEstDestin, QString());
        ScriviFissa(gp, i, ColPeso, QStringLiteral("1"));
    }
    AllargaColonneAiTesti(gp);
}

// Appends one entry per row and stops at the first bad one, so on false righe may hold the rows
// before it and must not be used. With "abc" as a destination in the third row, the message names
// row 3 and two entries are left.
bool TFinCalVettNP::LeggiRighe(std::vector<RigaCalibrazione>& righe) {
    const bool ponderata = PesiPonderati->isChecked();
    // An empty cell is accepted and reads as 0; other text must parse as a number. This lets a
    // point stay without a destination, which ConDestinazione records below.
    const auto leggi = [this](int riga, int colonna, double& valore) {
        const QString testo = Cella(gp, riga, colonna).trimmed();
        valore = 0;
        return testo.isEmpty() || LeggiRealeDigitato(testo, valore);
    };
    for (int i = 0; i < gp->rowCount(); ++i) {
        RigaCalibrazione r;
        bool valida = leggi(i, ColNordOrigine, r.NordOrigine) &&
                      leggi(i, ColEstOrigine, r.EstOrigine) &&
                      leggi(i, ColNordDestin, r.NordDestinazione) &&
                      leggi(i, ColEstDestin, r.EstDestinazione);
        // In simple mode the weight cell is ignored, whatever it holds, and r.Peso keeps its
        // initial value. In weighted mode an empty weight reads as 0 and passes, while -1 is
        // refused.
        if (ponderata)
            valida = valida && leggi(i, ColPeso, r.Peso) && r.Peso >= 0;
        if (!valida) {
            MostraErrore(TraduciFormato("Attenzione: valore non valido alla riga %s",
                                        {QString::number(i + 1)}),
                         MB_OK | MB_ICONERROR);
            return false;
        }
        // Both coordinates are needed: a row with just the north typed is valid, but it is marked
        // as having no destination.
        r.ConDestinazione = !Cella(gp, i, ColNordDestin).trimmed().isEmpty() &&
                            !Cella(gp, i, ColEstDestin).trimmed().isEmpty();
        righe.push_back(r);
    }
    return true;
}

// Applies the fitted parameters to each origin and compares the result with the destination. The
// input columns are left alone, so the user can correct a value and calculate again.
void TFinCalVettNP::MostraRisultati(const RisultatoCalibrazione& r) {
    gp->setColumnCount(ColonneRisultati);
    gp->setHorizontalHeaderLabels({T("Punto"), T("Nord origine"), T("Est origine"),
                                   T("Nord destin"), T("Est destin"), T("Peso"),
                                   T("Nord calcolato"), T("Est Calcolato"), T("Scarto"),
                                   T("Scarto Nord"), T("Scarto Est")});
    const int larghezze[] = {0, 80, 80, 80, 80, 30, 80, 80, 50, 50, 50};
    for (int c = 1; c < ColonneRisultati; ++c)
        gp->setColumnWidth(c, larghezze[c]);
    AllargaColonneAiTesti(gp);
    ColoreGriglia(gp, QColor(0, 255, 0));
    resize(width() + 100, height());
    std::vector<RigaCalibrazione> righe;
    for (int i = 0; i < gp->rowCount(); ++i) {
        double e = Cella(gp, i, ColEstOrigine).toDouble(),
               n = Cella(gp, i, ColNordOrigine).toDouble();
        RototraslaPunto(e, n, r.Alfa, r.Beta, r.TE, r.TN);
        ScriviFissa(gp, i, ColNordCalcolato, Fisso(n));
        ScriviFissa(gp, i, ColEstCalcolato, Fisso(e));
        const bool conDestinazione = !Cella(gp, i, ColNordDestin).trimmed().isEmpty() &&
                                     !Cella(gp, i, ColEstDestin).trimmed().isEmpty();
        double nd = 0, ed = 0;
        LeggiRealeDigitato(Cella(gp, i, ColNordDestin).trimmed(), nd);
        LeggiRealeDigitato(Cella(gp, i, ColEstDestin).trimmed(), ed);
        // Computed minus destination. With n 100.030 against 100.000 and e 49.960 against 50.000,
        // dn is 0.03 and de -0.04: the three cells show 0.050, 0.030 and 0.040, without sign.
        // Without a full destination the differences mean nothing, so the cells stay blank.
        const double dn = n - nd, de = e - ed;
        ScriviFissa(gp, i, ColScarto, conDestinazione ? Fisso(std::hypot(dn, de)) : QString());
        ScriviFissa(gp, i, ColScartoNord, conDestinazione ? Fisso(std::abs(dn)) : QString());
        ScriviFissa(gp, i, ColScartoEst, conDestinazione ? Fisso(std::abs(de)) : QString());
    }
}

// Bad input, a fit that cannot be made and a refused confirmation all return true, and Fase2 shows
// the dialog again with the typed values intact.
bool TFinCalVettNP::Calcola() {
    std::vector<RigaCalibrazione> righe;
    if (!LeggiRighe(righe))
        return true;
    const OpzioniCalibrazione opzioni{PesiPonderati->isChecked(), ScalaConforme->isChecked()};
    const RisultatoCalibrazione r = CalcolaRototraslazione(righe, opzioni);
    if (r.Esito == EsitoCalibrazione::PuntiInsufficienti) {
        MostraErrore(T("Attenzione: numero di punti insufficiente per l'elaborazione"),
                     MB_OK | MB_ICONERROR);
        return true;
    }
    if (r.Esito == EsitoCalibrazione::Indeterminata) {
        QString testo = T("Attenzione!! Impossibile effettuare il calcolo. Verificare che:") +
                        "\n" + T("- i punti noti siano almeno 2;") + "\n" +
                        T("- i punti noti non siano tutti paralleli agli assi N/E;)") + "\n";
        if (opzioni.Ponderata)
            testo += T("- che il peso attribuito ai punti sia esatto.");
        MostraMessaggio(testo, MB_OK | MB_ICONQUESTION);
        return true;
    }
    // Registered before the question, so StampaClick can report this fit even when the user
    // answers no.
    RegistraUltimaCalibrazione(r);
    MostraRisultati(r);
    if (UI().MessageBox(T("Rototraslazione baricentrica"), DomandaCalibrazione(r),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return true;
    // From here the drawing has been changed, so Annulla is hidden and the remaining button just
    // closes. The last exec() keeps the results on screen for reading or printing, and false then
    // ends Fase2.
    ApplicaCalibrazione(r);
    Tag = 5;
    Annulla->hide();
    OK->setText(T("Chiudi"));
    ColoreGriglia(gp, QColor(255, 255, 0));
    exec();
    return false;
}

void TFinCalVettNP::Fase2() {
    OK->setText(T("Calibra"));
    // Tag is 2 on arrival from the picking, so the grid is filled; at 3 it would already hold
    // typed destinations, which a refill would erase.
    if (Tag != 3)
        RiempiGriglia();
    // Each turn is one show of the dialog. Tag is set to 3 before exec(), so a 0 afterwards comes
    // from a cancel, which is tested first and skips the calculation.
    for (;;) {
        AbilitaFase(false);
        Tag = 3;
        gp->setFocus();
        exec();
        if (Tag == 0 || !Calcola())
            return;
    }
}

// Takes the grid as it stands, edits included: 6 columns before a successful fit, 11 after one.
void TFinCalVettNP::StampaClick() {
    Clessidra clessidra;
    std::vector<QStringList> righe;
    for (int i = 0; i < gp->rowCount(); ++i) {
        QStringList celle;
        for (int c = 0; c < gp->columnCount(); ++c)
            celle << Cella(gp, i, c);
        righe.push_back(celle);
    }
    StampaRapportoTesto(RapportoCalibrazione(righe, QFileInfo(StatoCAD.FileDisegno).fileName(),
                                             UltimaCalibrazione()));
}

// Copies a listed point into the current row as its destination. The list lives on the stack, so
// its cells can still be read after exec() has returned.
void TFinCalVettNP::BtLibrettoClick(int modo) {
    TFinListaPunti lista(modo, this);
    lista.exec();
    // The row is -1 when none is current, and Scelta stays 0 when the list closed without a click;
    // either way the grid is left as it was.
    const int riga = gp->currentRow();
    if (lista.Scelta <= 0 || riga < 0)
        return;
    const int r = lista.Scelta - 1;
    const QString nome = lista.SGPnt->item(r, 0)->text();
    // The list has east before north and the grid north before east, so the columns cross over
    // here.
    double e = 0, n = 0;
    LeggiRealeDigitato(lista.SGPnt->item(r, 1)->text().trimmed(), e);
    LeggiRealeDigitato(lista.SGPnt->item(r, 2)->text().trimmed(), n);
    ScriviFissa(gp, riga, ColPunto, nome);
    ScriviFissa(gp, riga, ColNordDestin, Fisso(n));
    ScriviFissa(gp, riga, ColEstDestin, Fisso(e));
    AllargaColonneAiTesti(gp);
}

// The coordinates arrive as text and are shown as they are; BtLibrettoClick parses them. An empty
// list is closed by a zero timer because a reject() made in the constructor would not stop the
// later exec() from showing the dialog.
TFinListaPunti::TFinListaPunti(int modo, QWidget* genitore)
    : QDialog(genitore, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("FinListaPunti");
    setFixedSize(624, 442);
    SGPnt = new QTableWidget(this);
    SGPnt->setObjectName("SGPnt");
    SGPnt->setColumnCount(3);
    SGPnt->setHorizontalHeaderLabels({"NUM", "EST", "NORD"});
    SGPnt->verticalHeader()->hide();
    SGPnt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGPnt->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int c = 0; c < 3; ++c)
        SGPnt->setColumnWidth(c, 192);
    const auto punti = PuntiNotiCalibrazione(modo);
    SGPnt->setRowCount(static_cast<int>(punti.size()));
    for (int i = 0; i < static_cast<int>(punti.size()); ++i) {
        SGPnt->setItem(i, 0, new QTableWidgetItem(punti[i].Nome));
        SGPnt->setItem(i, 1, new QTableWidgetItem(punti[i].E));
        SGPnt->setItem(i, 2, new QTableWidgetItem(punti[i].N));
    }
    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(SGPnt);
    // One click chooses; the window closes after the click has moved the current row.
    connect(SGPnt, &QTableWidget::cellClicked, this, [this](int riga, int) {
        Scelta = riga + 1;
        QTimer::singleShot(0, this, &QDialog::accept);
    });
    // An empty list closes at once.
    if (punti.empty())
        QTimer::singleShot(0, this, &QDialog::reject);
}

void MostraCalibrazioneNPunti() {
    if (Aperta)
        return;
    TFinCalVettNP* dialogo = nullptr;
    if (!CreaFinestra(dialogo))
        return;
    Aperta = dialogo;
    // Drops the result of an earlier run, so a report printed before the first fit does not carry
    // it.
    DimenticaUltimaCalibrazione();
    dialogo->Tag = 1;
    if (!dialogo->Fase1()) {
        EliminaFinestra(dialogo);
        return;
    }
    // The window is hidden, not destroyed, because the second stage needs the same object.
    dialogo->Tag = 2;
    dialogo->hide();
    AvviaPresaPuntiCalibrazione();
}

// Fase2 returns when the user has finished, so the window can be released right after it.
void ContinuaCalibrazioneNPunti() {
    TFinCalVettNP* dialogo = Aperta.data();
    if (!dialogo)
        return;
    dialogo->Fase2();
    EliminaFinestra(dialogo);
}

TFinCalVettNP* FinestraCalibrazioneAperta() {
    return Aperta.data();
}
