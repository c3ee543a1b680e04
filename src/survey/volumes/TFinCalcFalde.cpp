/*
 * Asks for the slopes and the two models of a pitched design surface and saves them as settings
 * for the work that follows. Tag, set once in the constructor, picks between two pitches (0) and
 * four (1), and so which fields show, which settings are read and which sketch is drawn. FormShow
 * loads the saved slopes, fills the models and then draws, in that order, because the sketch
 * depends on the model selected. The texts FormShow puts in the drawing are taken out again by
 * DefinisciButtonClick, BtCancellaClick and BtConfermaClick before they close the dialog.
 */
#include "survey/volumes/TFinCalcFalde.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/TFinRitornaDaGrafica.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELDisegnaPianoQuotato.h"
#include "survey/volumes/PianiQt.h"
#include "survey/volumes/VELCalcoloFalde.h"
#include "survey/volumes/VELInsiemeProgetto.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The sketch: the reference (level or sloping, dashed) and the pitches over it, seen across
// the ridge for two pitches, from above with the hips for four.
QPixmap DisegnoFalde(int tipo, bool inclinato) {
    QPixmap immagine(256, 256);
    immagine.fill(Qt::white);
    QPainter p(&immagine);
    p.setRenderHint(QPainter::Antialiasing);
    const double pendenza = inclinato ? -0.2 : 0;
    // Height of the reference line at x, pivoting on the middle of the picture. Sloping, it goes
    // from 200 + 0.2 * 112 = 222.4 at x = 16 to 177.6 at x = 240; as y grows downwards, the line
    // rises to the right. At x = 128 it is 200 in both cases.
    const auto riferimento = [&](double x) { return 200 + pendenza * (x - 128); };
    p.setPen(QPen(Qt::darkGray, 2, Qt::DashLine));
    p.drawLine(QPointF(16, riferimento(16)), QPointF(240, riferimento(240)));
    p.setPen(QPen(Qt::blue, 3));
    if (tipo == 0) {
        p.drawPolyline(
            QPolygonF({QPointF(16, riferimento(16) - 20), QPointF(128, riferimento(128) - 70),
                       QPointF(240, riferimento(240) - 40)}));
    } else {
        // The plan hangs from the pivot, so it stays put whether the reference slopes or not: alto
        // is 200 - 150 = 50, the rectangle spans 50 to 170, and the ridge lies halfway at 110,
        // clear of the dashed line.
        const double alto = riferimento(128) - 150;
        p.drawRect(QRectF(24, alto, 208, 120));
        const QPointF inizio(84, alto + 60), fine(172, alto + 60);
        p.drawLine(inizio, fine);
        for (const QPointF& angolo : {QPointF(24, alto), QPointF(24, alto + 120)})
            p.drawLine(inizio, angolo);
        for (const QPointF& angolo : {QPointF(232, alto), QPointF(232, alto + 120)})
            p.drawLine(fine, angolo);
    }
    p.setPen(Qt::black);
    p.drawText(
        QRectF(0, 228, 256, 24), Qt::AlignCenter,
        Traduci(inclinato ? "Piano di riferimento inclinato" : "Piano di riferimento orizzontale"));
    return immagine;
}

QString Etichetta(int tipo) {
    return tipo == 1 ? QStringLiteral("4") : QStringLiteral("2");
}

} // namespace

TFinCalcFalde::TFinCalcFalde(int tipo, QWidget* genitore) : FinestraProgetto(genitore), Tag(tipo) {
    setObjectName("FinCalcFalde");
    CreaFigura();
    DefinisciButton = Pulsante(this, "DefinisciButton", "Disegna la linea di colmo", nullptr,
                               InvioPulsante::AncheAttivo);
    LbIncl = new QLabel(Traduci("Inclinazione:"), this);
    // Builds one slope row; the object names take the second letter in lower case, so "DX" gives
    // "LbInclDx" and "EdInclDx". The "10" is a placeholder until FormShow writes the saved slope.
    const auto riga = [&](const char* nome, QLabel*& etichetta, QLineEdit*& campo, QLabel*& unita) {
        etichetta = new QLabel(QString::fromLatin1(nome) + ":", this);
        etichetta->setObjectName(QStringLiteral("LbIncl") + nome[0] + QChar(nome[1]).toLower());
        campo = new QLineEdit("10", this);
        campo->setObjectName(QStringLiteral("EdIncl") + nome[0] + QChar(nome[1]).toLower());
        unita = new QLabel(Traduci("Cm x 100m"), this);
    };
    riga("DX", LbInclDx, EdInclDx, LbCmX100mDx);
    riga("SX", LbInclSx, EdInclSx, LbCmX100mSx);
    LbPianoBase = new QLabel(Traduci("Piano di base:"), this);
    LbQuota = new QLabel("QUOTA", this);
    LbQuota->setObjectName("LbQuota");
    LbPianoRife = new QLabel(Traduci("Piano di riferimento:"), this);
    CbQuote = ElencoNominato(this, "CbQuote");
    // Needs DefinisciButton already made, and must come before DisponiProgetto, which connects the
    // buttons created here.
    CreaPulsantiProgetto(Traduci("Elimina precedenti falde"), DefinisciButton);

    auto* valori = new QGridLayout;
    valori->addWidget(LbIncl, 0, 0, 1, 3);
    valori->addWidget(LbInclDx, 1, 0);
    valori->addWidget(EdInclDx, 1, 1);
    valori->addWidget(LbCmX100mDx, 1, 2);
    valori->addWidget(LbInclSx, 2, 0);
    valori->addWidget(EdInclSx, 2, 1);
    valori->addWidget(LbCmX100mSx, 2, 2);
    valori->addWidget(LbPianoBase, 3, 0);
    valori->addWidget(LbQuota, 3, 1, 1, 2);
    valori->addWidget(LbPianoRife, 4, 0);
    valori->addWidget(CbQuote, 4, 1, 1, 2);
    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(DefinisciButton);
    sinistra->addLayout(valori);
    sinistra->addStretch();
    DisponiProgetto(sinistra);

    connect(DefinisciButton, &QPushButton::clicked, this, &TFinCalcFalde::DefinisciButtonClick);
    // Filling or clearing the list also fires this signal, so DisegnoClick can run while the list
    // is still empty.
    connect(CbQuote, &QComboBox::currentIndexChanged, this, &TFinCalcFalde::DisegnoClick);
}

void TFinCalcFalde::FormShow() {
    ApriProgetto();
    setWindowTitle(Traduci("Volumi - Progetto a ") + Etichetta(Tag) + Traduci(" falde"));
    for (QWidget* w : std::initializer_list<QWidget*>{LbInclSx, EdInclSx, LbCmX100mSx})
        w->setVisible(Tag == 0);
    LbInclDx->setVisible(Tag == 0);
    StatoCAD.DisegnoModificato = false;
    const ImpostazioniFalde i = LeggiImpostazioniFalde(Tag);
    // Four pitches share a single slope, which borrows the right-hand field; its "DX" label is
    // hidden above because it would mean nothing there.
    EdInclDx->setText(Tag == 1 ? i.Incl : i.InclDx);
    EdInclSx->setText(i.InclSx);
    RiempiModelli();
    DisegnoClick();
    // CercaEliminaFalde(false) just looks for earlier pitches; it is not called at all when the
    // list has no reference model.
    EliminaButton->setEnabled(CbQuote->count() > 0 && CercaEliminaFalde(false));
    DisegnaTestiFalde(Tag);
}

void TFinCalcFalde::RiempiModelli() {
    // An empty result is reported but does not stop the method: the call below still runs, to hide
    // the empty fields and disable "Conferma".
    if (LeggiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro).isEmpty())
        MostraMessaggio(Traduci("Errore durante l'apertura del lavoro"), MB_OK | MB_ICONERROR);
    MostraModelliProgetto(LbPianoBase, LbQuota, LbPianoRife, CbQuote, BtConferma);
}

void TFinCalcFalde::DisegnoClick() {
    if (CbQuote->count() == 0)
        return;
    // The entries carry a description after the model's name, so the first word is what identifies
    // the model.
    ImgFigura->setPixmap(DisegnoFalde(
        Tag, Progetto::ModelloInclinato(Progetto::PrimaParola(CbQuote->currentText()))));
}

void TFinCalcFalde::DefinisciButtonClick() {
    EliminaTestiFalde();
    // Tag is added to the code for two pitches, so four pitches use the next value: the two codes
    // must stay consecutive. Slopes typed so far are not saved on this path.
    MostraRitornoDaGrafica(Tag + RitornoFalde2, QString(), BtCancella->icon());
    reject();
}

void TFinCalcFalde::BtCancellaClick() {
    EliminaTestiFalde();
    reject();
}

void TFinCalcFalde::EliminaButtonClick() {
    EliminaPrecedenti(CercaEliminaFalde, [this] { RiempiModelli(); });
}

void TFinCalcFalde::BtConfermaClick() {
    // An empty slope is a level pitch; anything else must be a number.
    for (QLineEdit* campo : {EdInclDx, EdInclSx}) {
        const QString testo = campo->text().trimmed();
        bool numero = true;
        if (!testo.isEmpty())
            testo.toDouble(&numero);
        // The left field is hidden for four pitches, and isVisibleTo keeps its unused text from
        // blocking the confirmation. At the first bad field the dialog stays open with nothing
        // written.
        if (campo->isVisibleTo(this) && !numero) {
            MostraMessaggio(
                TraduciFormato("Attenzione: l'inclinazione %s non è un numero", {testo}),
                MB_OK | MB_ICONWARNING);
            campo->setFocus();
            campo->selectAll();
            return;
        }
    }
    // The saved settings are read again so that the slopes this kind does not edit go back
    // unchanged.
    ImpostazioniFalde i = LeggiImpostazioniFalde(Tag);
    if (Tag == 1) {
        i.Incl = EdInclDx->text().trimmed();
    } else {
        i.InclDx = EdInclDx->text().trimmed();
        i.InclSx = EdInclSx->text().trimmed();
    }
    i.QuotaIniziale = Progetto::PrimaParola(LbQuota->text());
    i.QuotaProgetto = Progetto::PrimaParola(CbQuote->currentText());
    // Written before accept(), so the settings are in place when MostraCalcFalde returns true.
    ScriviImpostazioniFalde(Tag, i);
    EliminaTestiFalde();
    accept();
}

bool MostraCalcFalde(int tipo) {
    TFinCalcFalde finestra(tipo);
    // False covers leaving to draw the ridge as well as "Indietro", since both end in reject().
    return finestra.exec() == QDialog::Accepted;
}
