#include "shell/TFinPrincipale.h"

#include "cad/input/CADOsnap.h"
#include "foundation/CADUcs.h"

#include "cad/create/CADComandiTesto.h"
#include "cad/dwg/TFinConvertiDwg.h"
#include "cad/files/CADSalva.h"
#include "cad/files/TFinSalva.h"
#include "cad/input/CADSelezione.h"
#include "cad/links/TFinAggancioCAD.h"
#include "forms/ControlliQt.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADGriglia.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "foundation/CADZoom.h"
#include "foundation/Messaggi.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "print/REMain.h"
#include "shell/CADCommandi.h"
#include "shell/CADEventi.h"
#include "shell/CADMain.h"
#include "shell/CADPreferenze.h"
#include "shell/CADTraduzioni.h"
#include "shell/ImpostazioniProgramma.h"
#include "shell/InterfacciaQt.h"
#include "shell/TFinPresent2.h"
#include "shell/TFinPrincipaleRilievo.h"
#include "shell/TFinStrumenti.h"
#include "shell/VELCommand.h"
#include "survey/dtm/TFinCancellaContDiscTri.h"
#include "survey/dtm/TFinClassi.h"
#include "survey/dtm/TFinCopiaCont.h"
#include "survey/dtm/TFinDisegnaFacce.h"
#include "survey/dtm/TFinDisegnaModelloDigitale.h"
#include "survey/dtm/TFinDisegnaTriangoli.h"
#include "survey/dtm/TFinElaboraTriangoli.h"
#include "survey/dtm/TFinImportaDTMdaCurveLiv.h"
#include "survey/earthworks/TFinMomentiTrasporto.h"
#include "survey/earthworks/TFinPlanimSterriRiporti.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/TFinImpostaLavoro.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/points/TFinDisegnaPlanimetriaPunti.h"
#include "survey/points/VELDisegnaPianoQuotato.h"
#include "survey/sections/creators/VELSezioniCreaDaLineePoly.h"
#include "survey/sections/creators/VELSezioniCreaDaPoly3D.h"
#include "survey/sections/creators/VELSezioniCreaDaTriangoli.h"
#include "survey/sections/creators/VELSezioniCreaGriglia.h"
#include "survey/sections/creators/VELSezioniImportaDxf.h"
#include "survey/sections/drawing/VELDisegnaPlanimetriaSezioni.h"
#include "survey/sections/forms/TFinDisegnaPlanimetriaSezioni.h"
#include "survey/sections/forms/TFinSezioniCreaDaLinee.h"
#include "survey/sections/forms/TFinSezioniCreaGriglia.h"
#include "survey/sections/forms/TFinSezioniDisegna2D.h"
#include "survey/sections/forms/TFinSezioniDisegna3D.h"
#include "survey/sections/forms/TFinSezioniImportaDxf.h"
#include "survey/volumes/TFinCalcFalde.h"
#include "survey/volumes/TFinCalcFiguraGeom.h"
#include "survey/volumes/TFinDividiAreaMultiplo.h"
#include "survey/volumes/TFinRisagomatura.h"
#include "survey/volumes/TFinVolumiCancTri.h"
#include "survey/volumes/TFinVolumiCrea.h"
#include "survey/volumes/TFinVolumiRicerca.h"
#include "survey/volumes/TFinVolumiScomponiTri.h"
#include "survey/volumes/VELCalcoloFalde.h"
#include "survey/volumes/VELDividiAreaMultiplo.h"
#include "survey/volumes/VELRisagomatura.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// Owned by the main window for its whole life; installed as the program's interface.
std::unique_ptr<InterfacciaQt> InterfacciaFinestra;

// Calls `azione` for every click, key and wheel turn of the program, in any of its windows.
class OsservatoreInputQt : public QObject {
  public:
    explicit OsservatoreInputQt(std::function<void()> azione) : Azione(std::move(azione)) {}

  protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            Azione();
            break;
        default:
            break;
        }
        return false;
    }

  private:
    std::function<void()> Azione;
};

// Calls `azione` for every key pressed in a window other than `finestra`, and for every such
// window shown: a question or a dialog over it, which the keys typed meanwhile belong to.
class OsservatoreTastiAltroveQt : public QObject {
  public:
    OsservatoreTastiAltroveQt(const QWidget* finestra, std::function<void()> azione)
        : Finestra(finestra), Azione(std::move(azione)) {}

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        const auto* widget = qobject_cast<QWidget*>(oggetto);
        if (widget && widget->window() != Finestra &&
            (evento->type() == QEvent::KeyPress ||
             (evento->type() == QEvent::Show && widget->isWindow())))
            Azione();
        return false;
    }

  private:
    const QWidget* Finestra;
    std::function<void()> Azione;
};
} // namespace

TFinPrincipale* FinPrincipale = nullptr;

AreaDisegno::AreaDisegno(QWidget* padre) : QWidget(padre) {
    setObjectName("Disegno");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(100, 100);
    setCursor(Qt::CrossCursor);
}

void AreaDisegno::paintEvent(QPaintEvent*) {
    QPainter pittore(this);
    if (StatoCAD.ImmagineDisegno.isNull())
        pittore.fillRect(rect(), Qt::black);
    else
        pittore.drawImage(0, 0, StatoCAD.ImmagineDisegno);
}

void AreaDisegno::resizeEvent(QResizeEvent*) {
    Q_EMIT Ridimensionata();
}

TFinPrincipale::TFinPrincipale(const QString& cartellaProgramma, const QStringList& argomenti,
                               QWidget* padre)
    : QMainWindow(padre), Argomenti(argomenti) {
    setObjectName("FinPrincipale");
    FinPrincipale = this;
    StatoCAD.CartellaProgramma = cartellaProgramma;
    CreaComponenti();
    CreaMenu();
    FinStrumenti = new TFinStrumenti(this);
    OsservaModifiche();
    InterfacciaFinestra = std::make_unique<InterfacciaQt>(this);
    ImpostaInterfaccia(InterfacciaFinestra.get());
    connect(&Timer, &QTimer::timeout, this, &TFinPrincipale::TimerTimer);
    connect(Disegno, &AreaDisegno::Ridimensionata, this, &TFinPrincipale::FormResize);
    Disegno->setMouseTracking(true);
    for (QScrollBar* barra : {ScrollBarVerticale, ScrollBarOrizzontale}) {
        barra->setRange(0, 100);
        barra->setPageStep(10);
        const bool verticale = barra == ScrollBarVerticale;
        connect(barra, &QAbstractSlider::actionTriggered, this,
                [this, verticale](int azione) { ScrollBarScroll(verticale, azione); });
        connect(barra, &QAbstractSlider::sliderReleased, this, [verticale] {
            if (verticale)
                ScorriBarraVerticale(4);
            else
                ScorriBarraOrizzontale(4);
        });
    }
    Disegno->installEventFilter(this);
    Comando->installEventFilter(this);
    // With no command running, a two-letter shortcut runs as soon as it is typed.
    connect(Comando, &QLineEdit::textEdited, this, [this](const QString& testo) {
        if (StatoCAD.StatoComando.Comando == 0 && testo.trimmed().size() == 2 &&
            EseguiScorciatoiaComandi(0, testo))
            Comando->clear();
    });
    // A click on the history gives the typing back to the command line.
    connect(Messaggio, &QListWidget::itemClicked, this, [this] {
        Messaggio->clearSelection();
        Comando->setFocus();
    });
}

TFinPrincipale::~TFinPrincipale() {
    OsservatoreInput.reset();
    FinStrumenti = nullptr;
    if (FinPrincipale == this)
        FinPrincipale = nullptr;
    // The interface the window installed goes with it.
    ImpostaInterfaccia(nullptr);
    InterfacciaFinestra.reset();
}

void TFinPrincipale::CreaComponenti() {
    CreaBarraMenu();

    auto* centrale = new QWidget(this);
    auto* griglia = new QGridLayout(centrale);
    griglia->setContentsMargins(0, 0, 0, 0);
    griglia->setSpacing(0);
    Disegno = new AreaDisegno(centrale);
    ScrollBarVerticale = new QScrollBar(Qt::Vertical, centrale);
    ScrollBarVerticale->setObjectName("ScrollBarVerticale");
    ScrollBarOrizzontale = new QScrollBar(Qt::Horizontal, centrale);
    ScrollBarOrizzontale->setObjectName("ScrollBarOrizzontale");
    griglia->addWidget(Disegno, 0, 0);
    griglia->addWidget(ScrollBarVerticale, 0, 1);
    griglia->addWidget(ScrollBarOrizzontale, 1, 0);

    BarraStato = new QFrame(centrale);
    BarraStato->setObjectName("BarraStato");
    auto* stato = new QHBoxLayout(BarraStato);
    stato->setContentsMargins(2, 2, 2, 2);
    // The column of the job, counters and coordinates keeps one width whatever its texts
    // say, so that the message list and the command line beside it never move; the mode
    // buttons below them show their captions whole.
    auto* colonna = new QWidget(BarraStato);
    colonna->setObjectName("ColonnaStato");
    auto* sinistra = new QVBoxLayout(colonna);
    sinistra->setContentsMargins(0, 0, 0, 0);
    Lc = EtichettaNominata(BarraStato, "Lc");
    Oggetti = EtichettaNominata(BarraStato, "Oggetti");
    Coordinate = EtichettaNominata(BarraStato, "Coordinate");
    Barra = new QProgressBar(BarraStato);
    Barra->setObjectName("Barra");
    Barra->setTextVisible(false);
    Barra->hide();
    sinistra->addWidget(Lc);
    sinistra->addWidget(Oggetti);
    sinistra->addWidget(Coordinate);
    sinistra->addWidget(Barra);
    CreaPannelloComandi(sinistra);
    sinistra->addStretch();
    colonna->setFixedWidth(std::max(colonna->fontMetrics().horizontalAdvance(
                                        QStringLiteral("-00000000.0000 , -00000000.0000")) +
                                        8,
                                    PannelloComandi->sizeHint().width()));
    Tratto3 = new QFrame(BarraStato);
    Tratto3->setObjectName("Tratto3");
    Tratto3->setFrameShape(QFrame::VLine);
    auto* testi = new QVBoxLayout;
    Messaggio = new QListWidget(BarraStato);
    Messaggio->setObjectName("Messaggio");
    Messaggio->setFixedHeight(Messaggio->fontMetrics().height() * 5 + 8);
    Comando = CampoNominato(BarraStato, "Comando");
    testi->addWidget(Messaggio);
    testi->addWidget(Comando);
    stato->addWidget(colonna);
    stato->addWidget(Tratto3);
    stato->addLayout(testi, 1);
    griglia->addWidget(BarraStato, 2, 0, 1, 2);
    griglia->setRowStretch(0, 1);
    BarraStato->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCentralWidget(centrale);
}

void TFinPrincipale::showEvent(QShowEvent* evento) {
    QMainWindow::showEvent(evento);
    if (Avviato)
        return;
    Avviato = true;
    FormShow();
    if (TerminaDopoAvvio)
        QTimer::singleShot(0, this, &QWidget::close);
}

void TFinPrincipale::FormShow() {
    const QString cartella = StatoCAD.CartellaProgramma;
    StatoCAD.FileImpostazioniRilievo = "ZOV.ini";
    StatoCAD.SelezioneTrasparente = CadIni::SelezioneTrasparente.Valore();
    StatoCAD.SelezioneTrasparenteDimensioni = ProgrammaIni::SelezioneTrasparenteDimensioni.Valore();
    StatoCAD.IndiceLingua = CadIni::Lingua.Valore();
    StatoCAD.GancioRigenera = ProceduraVuota;
    Dizionario().Carica(RisolviPercorso(cartella + "ZOV.mld"));
    // The menus were made before the dictionary was there: they take its language now.
    ImpostaLingua(StatoCAD.IndiceLingua);
    MostraPresentazioneAvvio();

    if (!PreparaImpostazioniRilievo()) {
        MostraErrore(TraduciFormato("File %s non trovato in %s", {"ZOV.ini", cartella}),
                     MB_OK | MB_ICONERROR);
        TerminaDopoAvvio = true;
    }
    CaricaColoriContDisc();
    UI().CursoreAttesa(true);
    const ImpostazioniVarie varie = LeggiImpostazioniRilievo();
    // A job that an interrupted change left unusable is not taken up.
    if (!RecuperaLavoro(GlobaliLavoro.NomeLavoro))
        GlobaliLavoro.NomeLavoro = QStringLiteral("?");
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    Lc->setText(
        TraduciFormato("Lavoro corrente: %s", {lavoro == "?" ? Traduci("Non trovato") : lavoro}));
    CercaDisegnoLavoro();
    StatoCAD.NomiPrototipi = {"Prototipo planimetrie", "Prototipo sezioni", QString()};
    QApplication::setApplicationName(TitoloApplicazione);
    QApplication::setApplicationVersion(QString::number(VersioneProgramma, 'f', 1) + '.' +
                                        BuildProgramma);
    StatoCAD.IntestazioneProgramma = IntestazioneCompleta();
    CreaListeDisegno();

    if (RichiestaVersione(Argomenti))
        MostraMessaggio(TestoVersione(), MB_OK | MB_ICONQUESTION);

    CaricaImpostazioniAvvio();
    const bool barreScorrimento = ProgrammaIni::BarreScorrimento.Valore() == 1;
    ScrollBarVerticale->setVisible(barreScorrimento);
    ScrollBarOrizzontale->setVisible(barreScorrimento);
    UI().ImpostaCursoreDisegno(1);
    setMinimumSize(640, 480);
    if (const QScreen* schermo = screen())
        resize(schermo->availableSize() * 0.85);
    FormResize();
    CreaNuovoDisegno(0);
    // The modes as the drawing's settings left them, and the commands the user system allows.
    MostraModalita();
    AggiornaMenuUcs();
    int selezionati = 0;
    StatoCAD.ContatoreEntita = AggiornaContatoreOggetti(selezionati);
    StatoCAD.ContatoreSelezionati = selezionati;
    UI().CursoreAttesa(false);
    Comando->setFocus();
    StatoCAD.AltezzaVista = Disegno->height();
    setWindowTitle(StatoCAD.IntestazioneProgramma);

    // A drawing named on the command line wins over the job's drawing.
    const QString daRiga = DisegnoDaRigaComando(Argomenti);
    const QString iniziale = daRiga.isEmpty() ? GlobaliLavoro.FileDisegnoLavoro : daRiga;
    ApriDisegnoAllAvvio(iniziale, varie.AggiornaDisegno, !daRiga.isEmpty());
    StatoCAD.DisegnoModificato = false;

    ChiediControlloLavori(varie.MessaggioInstallazione);
    AggiornaStrutturaArchivi();
    AggiornaEtichettaLavoro();
    AvviaAutosalvataggio();
    FinAggancioCAD = new TFinAggancioCAD(this);
    AggiornaMenuUltimoCAD();
}

void TFinPrincipale::ChiediControlloLavori(const QString& messaggioInstallazione) {
    if (messaggioInstallazione != "AGGLAV")
        return;
    const int risposta = MostraMessaggio(
        Traduci("L'ultima installazione del programma necessita di un aggiornamento/verifica dei "
                "lavori.\n\nEseguire il controllo su tutti i lavori?"),
        MB_YESNO | MB_ICONQUESTION);
    // A request declined stays in ZOV.ini and is asked again at the next start.
    if (risposta != IDYES)
        return;
    VerificaLavoriDopoInstallazione();
    ZovIni::InstMsg.Scrivi(QString());
}

void TFinPrincipale::AggiornaEtichettaLavoro() {
    Lc->setText(TestoEtichettaLavoro(GlobaliLavoro.NomeLavoro));
}

void TFinPrincipale::AvviaAutosalvataggio() {
    Timer.stop();
    ContatoreAutosalvataggio = PrimoContatoreAutosalvataggio();
    if (!StatoCAD.AutosalvataggioAttivo)
        return;
    Timer.setInterval(std::max(1, StatoCAD.MinutiAutosalvataggio) * 60000);
    Timer.start();
}

void TFinPrincipale::TimerTimer() {
    EseguiAutosalvataggio(ContatoreAutosalvataggio);
}

void TFinPrincipale::FormResize() {
    if (Chiusura)
        return;
    const QSize dimensione = Disegno->size();
    if (dimensione.isEmpty() || dimensione == StatoCAD.ImmagineDisegno.size())
        return;
    RidisponiDisegno();
}

void TFinPrincipale::RidisponiDisegno() {
    const QSize dimensione = Disegno->size();
    if (dimensione.isEmpty())
        return;
    TelaSchermo().Rilascia();
    QImage immagine(dimensione, QImage::Format_RGB32);
    immagine.fill(ColoreQt(StatoCAD.ColoreSfondo));
    StatoCAD.ImmagineDisegno = immagine;
    StatoCAD.AltezzaVista = dimensione.height();
    if (Avviato)
        RigeneraDisegno(true);
    Disegno->update();
}

// Closing after a failed or cancelled save would lose the drawing: the window stays.
bool TFinPrincipale::FormCloseQuery() {
    return ConfermaAbbandonoDisegno();
}

void TFinPrincipale::closeEvent(QCloseEvent* evento) {
    if (!TerminaDopoAvvio && !FormCloseQuery()) {
        evento->ignore();
        return;
    }
    FormClose();
    evento->accept();
}

void TFinPrincipale::PreferenzeCambiate(const Preferenze& preferenze, bool linguaCambiata) {
    BarraMenu->setProperty("Tag", preferenze.BarraStrumenti);
    BarraMenu->setVisible(preferenze.BarraStrumenti == 1);
    const bool scorrimento = preferenze.BarreScorrimento == 1;
    ScrollBarVerticale->setVisible(scorrimento);
    ScrollBarVerticale->setProperty("Tag", scorrimento ? 1 : 0);
    ScrollBarOrizzontale->setVisible(scorrimento);
    UI().ImpostaCursoreDisegno(1);
    AvviaAutosalvataggio();
    ImpostaLingua(preferenze.Lingua);
    // The registry's captions and the toolbars' buttons speak the new language.
    if (linguaCambiata)
        AggiornaMenuUcs();
    centralWidget()->layout()->activate();
    RidisponiDisegno();
}

void TFinPrincipale::FormClose() {
    SalvaPosizioneBarreStrumenti();
    Timer.stop();
    Chiusura = true;
    SalvaImpostazioniChiusura();
}

void TFinPrincipale::AttivazioneRichiesta(const QStringList& argomenti) {
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    const QString disegno = DisegnoDaRigaComando(argomenti);
    if (disegno.isEmpty() || !FormCloseQuery())
        return;
    ApriDisegnoAllAvvio(disegno, true, true);
}

namespace {

// Buttons as the step handlers number them.
int NumeroPulsante(Qt::MouseButton pulsante) {
    switch (pulsante) {
    case Qt::RightButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    default:
        return 0;
    }
}

// Key codes as the step handlers know them (Windows virtual keys).
int CodiceTasto(const QKeyEvent* evento) {
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    // A modifier pressed while typing must not read as the end of a typed shortcut (code
    // 0): Shift before the next capital would run "TESTO" out of "TESTOPREDEFINITO".
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    default:
        if (evento->key() >= Qt::Key_F1 && evento->key() <= Qt::Key_F24)
            return 112 + (evento->key() - Qt::Key_F1);
        // Any other key without a code of its own.
        return evento->key() < 128 ? QChar(evento->key()).toUpper().unicode() : 255;
    }
}

} // namespace

void TFinPrincipale::OsservaModifiche() {
    TimerContatori.setSingleShot(true);
    TimerContatori.setInterval(0);
    connect(&TimerContatori, &QTimer::timeout, this, &TFinPrincipale::AggiornaContatori);
    const auto richiedi = [this] { RichiediContatori(); };
    OsservatoreInput = std::make_unique<OsservatoreInputQt>(richiedi);
    qApp->installEventFilter(OsservatoreInput.get());
    OsservatoreTastiAltrove =
        std::make_unique<OsservatoreTastiAltroveQt>(this, [this] { EscDelComando = false; });
    qApp->installEventFilter(OsservatoreTastiAltrove.get());
    for (QAction* voce : findChildren<QAction*>())
        connect(voce, &QAction::triggered, &TimerContatori, richiedi);
}

void TFinPrincipale::AggiornaContatori() {
    if (StatoCAD.StatoComando.Comando == 0)
        StatoCAD.ContatoreEntita = AggiornaContatoreOggetti(StatoCAD.ContatoreSelezionati);
    else
        MostraContatori();
}

void TFinPrincipale::MostraContatori() {
    Oggetti->setText(
        TraduciFormato("Ogg.:%s/Sel.:%s", {QString::number(StatoCAD.ContatoreEntita),
                                           QString::number(StatoCAD.ContatoreSelezionati)}));
}

bool TFinPrincipale::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == ElencoLayer->view()->viewport()) {
        if (evento->type() == QEvent::MouseButtonRelease &&
            ElencoLayerPremuto(static_cast<QMouseEvent*>(evento)))
            return true;
    } else if (oggetto == Disegno) {
        if (evento->type() == QEvent::MouseButtonPress)
            DisegnoMouseDown(static_cast<QMouseEvent*>(evento));
        else if (evento->type() == QEvent::MouseMove)
            DisegnoMouseMove(static_cast<QMouseEvent*>(evento));
        else if (evento->type() == QEvent::MouseButtonRelease)
            DisegnoMouseUp(static_cast<QMouseEvent*>(evento));
        else if (evento->type() == QEvent::Wheel) {
            FormMouseWheel(static_cast<QWheelEvent*>(evento));
            return true;
        }
    } else if (oggetto == Comando) {
        // A menu's Ctrl shortcut wins over the command line's own use of the key.
        if (evento->type() == QEvent::ShortcutOverride &&
            ScorciatoiaMenu(static_cast<QKeyEvent*>(evento)))
            return true;
        if (evento->type() == QEvent::KeyPress) {
            EscDelComando = static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape;
            return ComandoKeyDown(static_cast<QKeyEvent*>(evento));
        }
        if (evento->type() == QEvent::KeyRelease)
            ComandoKeyUp(static_cast<QKeyEvent*>(evento));
    }
    return QMainWindow::eventFilter(oggetto, evento);
}

namespace {

// Commands whose first left press opens a selection or zoom window.
bool ComandoConFinestra(int codice) {
    static const QList<int> codici = {0,   12,  101, 111, 121, 122, 124, 125, 202, 204,
                                      206, 207, 209, 211, 214, 219, 223, 230, 296, 298,
                                      299, 502, 509, 510, 515, 801, 811, 812, 950};
    return codici.contains(codice);
}

} // namespace

void TFinPrincipale::DisegnoMouseDown(QMouseEvent* evento) {
    QPoint punto = evento->position().toPoint();
    // With grid snap on, the command sees the grid node, not the raw pixel.
    if (StatoCAD.SnapGriglia)
        AgganciaPuntoGriglia(punto.rx(), punto.ry());
    const bool sinistro = evento->button() == Qt::LeftButton;
    // The second corner, or the right button that ends the phase, ends the transparent
    // rectangle: the drawing goes back as it was before the step handler works on it.
    if (sinistro || evento->button() == Qt::RightButton)
        ChiudiRettangoloTrasparente();
    InoltraMouseDown(punto.x(), punto.y(), NumeroPulsante(evento->button()));
    if (sinistro && StatoCAD.SelezioneTrasparente) {
        AggiornaCopiaDisegno = false;
        if (StatoSelezioneTrasparente == 0 && StatoCAD.StatoComando.Passo == 1 &&
            ComandoConFinestra(StatoCAD.StatoComando.Comando))
            StatoSelezioneTrasparente = 1;
        if (StatoSelezioneTrasparente == 1) {
            CopiaDisegno = StatoCAD.ImmagineDisegno.copy();
            ChiaveImmagineRettangolo = StatoCAD.ImmagineDisegno.cacheKey();
            PuntoPressione = {ConvertiXMondo(punto.x()), ConvertiYMondo(punto.y())};
        }
    }
    if (evento->button() == Qt::MiddleButton) {
        TrascinamentoCentrale = true;
        Disegno->setCursor(Qt::SizeAllCursor);
        Ancora = punto;
    }
    Comando->setFocus();
}

void TFinPrincipale::ChiudiRettangoloTrasparente() {
    if (!StatoCAD.SelezioneTrasparente || StatoSelezioneTrasparente != 1)
        return;
    StatoSelezioneTrasparente = 0;
    // A command that ended the phase may have redrawn the drawing (an erase, a select all):
    // then no rectangle is left on it and the copy would bring back what was before.
    if (StatoCAD.ImmagineDisegno.cacheKey() == ChiaveImmagineRettangolo)
        RipristinaCopiaDisegno();
}

// The window the rectangle shows is still being dragged: no command ended its step (a
// command that starts begins at step 0).
bool TFinPrincipale::FinestraTrasparenteAperta() const {
    const TStatoComando& stato = StatoCAD.StatoComando;
    return stato.Passo > 0 && ComandoConFinestra(stato.Comando);
}

// A corner typed in the command line opens the transparent rectangle as a click does.
void TFinPrincipale::ApriRettangoloTrasparenteDigitato() {
    const TStatoComando& stato = StatoCAD.StatoComando;
    if (!StatoCAD.SelezioneTrasparente || StatoSelezioneTrasparente != 0 || stato.Passo != 1 ||
        !ComandoConFinestra(stato.Comando))
        return;
    StatoSelezioneTrasparente = 1;
    AggiornaCopiaDisegno = false;
    CopiaDisegno = StatoCAD.ImmagineDisegno.copy();
    ChiaveImmagineRettangolo = StatoCAD.ImmagineDisegno.cacheKey();
    PuntoPressione = {StatoCAD.PuntiComando[0], StatoCAD.PuntiComando[1]};
}

void TFinPrincipale::DisegnoMouseUp(QMouseEvent* evento) {
    if (!TrascinamentoCentrale || (evento->buttons() & Qt::MiddleButton))
        return;
    TrascinamentoCentrale = false;
    SpostaVistaTrascinamento(Ancora.x(), Ancora.y(), UltimaPosizione.x(), UltimaPosizione.y());
    ImpostaCursoreDisegno();
    AggiornaCopiaDisegno = true;
}

// The wheel zooms only over the drawing, keeping the point under the pointer in place; over
// the message list it scrolls the list and nothing else, even once the list is at its end.
void TFinPrincipale::FormMouseWheel(QWheelEvent* evento) {
    const int delta = evento->angleDelta().y();
    if (delta == 0)
        return;
    ZoomRotellina(delta, UltimaPosizione.x(), UltimaPosizione.y());
    AggiornaCopiaDisegno = true;
}

void TFinPrincipale::ScrollBarScroll(bool verticale, int azione) {
    // Scroll actions as the shared scroll handler takes them: 0/1 line, 2/3 page, 4 thumb released,
    // 5 tracking, 6/7 ends.
    int codice = -1;
    switch (azione) {
    case QAbstractSlider::SliderSingleStepSub:
        codice = 0;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        codice = 1;
        break;
    case QAbstractSlider::SliderPageStepSub:
        codice = 2;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        codice = 3;
        break;
    case QAbstractSlider::SliderMove:
        codice = 5;
        break;
    case QAbstractSlider::SliderToMinimum:
        codice = 6;
        break;
    case QAbstractSlider::SliderToMaximum:
        codice = 7;
        break;
    default:
        return;
    }
    if (verticale)
        ScorriBarraVerticale(codice);
    else
        ScorriBarraOrizzontale(codice);
}

void TFinPrincipale::DisegnoMouseMove(QMouseEvent* evento) {
    // A key or a menu started another command while the window was dragged.
    if (!FinestraTrasparenteAperta())
        ChiudiRettangoloTrasparente();
    QPoint punto = evento->position().toPoint();
    if (StatoCAD.SnapGriglia)
        AgganciaPuntoGriglia(punto.rx(), punto.ry());
    InoltraMouseMove(punto.x(), punto.y());
    if (!PanCtrl && !TrascinamentoCentrale)
        Ancora = punto;
    UltimaPosizione = punto;
    MostraContatori();
    Disegno->setToolTip(QString());
    // With the marker shown the coordinates may follow it instead of the pointer.
    const QPoint mostrato = AggiornaContrassegnoOsnap(punto);
    const double wx = ConvertiXMondo(mostrato.x()), wy = ConvertiYMondo(mostrato.y());
    Coordinate->setText(
        TestoCoordinate(TrasformaXUcs(UcsDaMondo, wx, wy), TrasformaYUcs(UcsDaMondo, wx, wy)));
    if (StatoCAD.CursoreACAD)
        DisegnaMirino(punto);
    if (StatoCAD.SelezioneTrasparente && StatoSelezioneTrasparente == 1) {
        if (AggiornaCopiaDisegno) {
            CopiaDisegno = StatoCAD.ImmagineDisegno.copy();
            AggiornaCopiaDisegno = false;
        } else {
            RipristinaCopiaDisegno();
        }
        PuntoCorrente = {ConvertiXMondo(punto.x()), ConvertiYMondo(punto.y())};
        DisegnaRettangoloSelezioneTrasparente();
        ChiaveImmagineRettangolo = StatoCAD.ImmagineDisegno.cacheKey();
    }
}

QPoint TFinPrincipale::AggiornaContrassegnoOsnap(QPoint punto) {
    QPoint mostrato = punto;
    auto& segno = StatoCAD.ContrassegnoOsnap;
    if (StatoCAD.MarcatoreOsnap && StatoCAD.ModiOsnap != 0) {
        if (segno[0] != -1)
            DisegnaContrassegnoOsnap(segno[0], segno[1], segno[2]);
        segno.fill(-1);
        const int comando = StatoCAD.StatoComando.Comando;
        if (comando != 0 && comando != ComandoZoomFinestra)
            CercaContrassegno(punto, mostrato);
    }
    auto& mirino = StatoCAD.MirinoGriglia;
    if (mirino[0] != -1)
        DisegnaMirinoPuntatore(mirino[0], mirino[1]);
    mirino.fill(-1);
    if (StatoCAD.SnapGriglia) {
        DisegnaMirinoPuntatore(punto.x(), punto.y());
        mirino = {punto.x(), punto.y()};
    }
    UI().AggiornaAreaDisegno();
    return mostrato;
}

// The marker search gives way to a newer pointer move; the click search never does.
void TFinPrincipale::CercaContrassegno(QPoint punto, QPoint& mostrato) {
    const double wx = ConvertiXMondo(punto.x()), wy = ConvertiYMondo(punto.y());
    double x = wx, y = wy, z = QuotaPredefinitaPunto();
    StatoOsnap.OsnapNonInterrompibile = false;
    StatoOsnap.OsnapInterrotto = false;
    IniziaRicercaContrassegno();
    const int codice = CercaContrassegnoOsnap(1, x, y, z, wx, wy);
    StatoOsnap.OsnapNonInterrompibile = true;
    StatoOsnap.OsnapInterrotto = false;
    if (codice == OsnapNessuno)
        return;
    const QPoint pixel(ConvertiXSchermo(x), ConvertiYSchermo(y));
    if (StatoCAD.CoordinateMarcatoreOsnap)
        mostrato = pixel;
    DisegnaContrassegnoOsnap(pixel.x(), pixel.y(), codice);
    StatoCAD.ContrassegnoOsnap = {pixel.x(), pixel.y(), codice};
    if (StatoCAD.DescrizioneMarcatoreOsnap)
        Disegno->setToolTip(Traduci("Osnap: ") + NomeContrassegnoOsnap(codice));
}

void TFinPrincipale::RipristinaCopiaDisegno() {
    if (CopiaDisegno.size() != StatoCAD.ImmagineDisegno.size())
        return;
    TelaSchermo().Rilascia();
    StatoCAD.ImmagineDisegno = CopiaDisegno.copy();
    StatoCAD.Mirino.fill(-1);
    StatoCAD.ContrassegnoOsnap.fill(-1);
    StatoCAD.MirinoGriglia.fill(-1);
    Disegno->update();
}

void TFinPrincipale::DisegnaRettangoloSelezioneTrasparente() {
    const bool sfondoNero = StatoCAD.ColoreSfondo == 0;
    const QColor linea = sfondoNero ? Qt::white : Qt::black;
    // Dragged to the left it is a crossing window, to the right a plain one.
    const bool attraversamento = PuntoPressione.x() > PuntoCorrente.x();
    const QColor riempimento =
        attraversamento ? QColor(200, 255, 80, 100) : QColor(80, 200, 255, 100);
    const int larghezza = StatoCAD.ImmagineDisegno.width();
    const int altezza = StatoCAD.ImmagineDisegno.height();
    auto limita = [](int valore, int massimo) { return std::clamp(valore, -2, massimo + 2); };
    const int x1 =
        limita(ConvertiXSchermo(std::min(PuntoPressione.x(), PuntoCorrente.x())), larghezza);
    const int x2 =
        limita(ConvertiXSchermo(std::max(PuntoPressione.x(), PuntoCorrente.x())), larghezza);
    const int y1 =
        limita(ConvertiYSchermo(std::max(PuntoPressione.y(), PuntoCorrente.y())), altezza);
    const int y2 =
        limita(ConvertiYSchermo(std::min(PuntoPressione.y(), PuntoCorrente.y())), altezza);
    TelaSchermo().Rilascia();
    QPainter pittore(&StatoCAD.ImmagineDisegno);
    pittore.setRenderHint(QPainter::Antialiasing);
    pittore.setPen(QPen(linea, attraversamento ? 1 : 2));
    pittore.setBrush(riempimento);
    const QRect rettangolo(QPoint(x1, y1), QPoint(x2, y2));
    pittore.drawRect(rettangolo);
    if (StatoCAD.SelezioneTrasparenteDimensioni) {
        const QString p = QString::number(StatoCAD.PrecisioneCoordinate);
        const QString dimensioni =
            QString::asprintf(("%15." + p + "f").toLatin1().constData(),
                              std::abs(PuntoCorrente.x() - PuntoPressione.x()))
                .trimmed() +
            " x " +
            QString::asprintf(("%15." + p + "f").toLatin1().constData(),
                              std::abs(PuntoCorrente.y() - PuntoPressione.y()))
                .trimmed();
        int y = y1 - 5;
        if (rettangolo.height() > 50)
            y = y1 + 19;
        else if (y < 20)
            y = y2 + 19;
        QFont carattere(QStringLiteral("Times New Roman"));
        carattere.setPixelSize(14);
        pittore.setFont(carattere);
        pittore.setPen(linea);
        pittore.drawText(x1 + 5, y, dimensioni);
    }
    pittore.end();
    Disegno->update();
}

// The full-screen crosshair: the previous lines are inverted back, the new ones inverted in.
namespace {

// The two crosshair lines through the pointer as {x1, x2, x3, x4, y1, y2, y3, y4}: line one
// from (x1, y1) to (x3, y3), line two from (x2, y2) to (x4, y4). With ortho on they follow
// the drawing's turned axes.
std::array<int, 8> LineeMirino(QPoint punto) {
    const int w = StatoCAD.ImmagineDisegno.width(), h = StatoCAD.ImmagineDisegno.height();
    const int x = punto.x(), y = punto.y();
    double a = ConvertiAngolo(AngoloUtenteAInterno, StatoCAD.UcsRotazione);
    while (a >= M_PI / 2)
        a -= M_PI / 2;
    if (!StatoCAD.ModalitaOrto || a <= 0)
        return {0, x, w, x, y, 0, y, h};
    const double t = std::tan(a), u = std::tan(M_PI / 2 - a);
    auto per = [](double fattore, int valore) {
        return static_cast<int>(std::abs(std::lround(fattore * valore)));
    };
    auto cx = [w](int v) { return std::clamp(v, 0, w); };
    auto cy = [h](int v) { return std::clamp(v, 0, h); };
    return {cx(x - per(t, y)), cx(x + per(u, y)),     cx(x + per(t, h - y)), cx(x - per(u, h - y)),
            cy(y - per(u, x)), cy(y - per(t, w - x)), cy(y + per(u, w - x)), cy(y + per(t, x))};
}

} // namespace

void TFinPrincipale::DisegnaMirino(QPoint punto) {
    Tela& tela = TelaSchermo();
    tela.ModoPenna = PennaInverti;
    tela.StilePenna = Qt::SolidLine;
    auto linee = [&](const std::array<int, 8>& m) {
        tela.MuoviA(m[0], m[4]);
        tela.LineaA(m[2], m[6]);
        tela.MuoviA(m[1], m[5]);
        tela.LineaA(m[3], m[7]);
    };
    if (StatoCAD.Mirino[0] != -1)
        linee(StatoCAD.Mirino);
    StatoCAD.Mirino = LineeMirino(punto);
    linee(StatoCAD.Mirino);
    tela.ModoPenna = PennaCopia;
    tela.Rilascia();
    Disegno->update();
}

// The legacy imports of the job and section menus stay hidden until the user asks for them
// by the keyword "ENABLEOLDIMPORT".
void TFinPrincipale::MostraImportazioniPrecedenti() {
    for (const char* nome : {"LavoriInputNorbaKimora", "LavoriInputVelmar",
                             "SezioniOpzAvImportaVelmar8", "GruppoSezOpzAvImpVelmar8"})
        if (QAction* voce = findChild<QAction*>(nome)) {
            voce->setVisible(true);
            voce->setEnabled(true);
        }
    ScriviMessaggio(Comando->text());
}

bool TFinPrincipale::ComandoKeyDown(QKeyEvent* evento) {
    const int tasto = CodiceTasto(evento);
    if (tasto == 13 && Comando->text().trimmed().toUpper() == "ENABLEOLDIMPORT") {
        MostraImportazioniPrecedenti();
        Comando->clear();
        return true;
    }
    if (tasto == 13 && EseguiParolaChiave(Comando->text())) {
        Comando->clear();
        return true;
    }
    // Delete on an empty command line is the erase command; the key still reaches the
    // command in progress.
    if (tasto == 46 && Comando->text().isEmpty())
        EseguiComando(122);
    // A typed corner or Esc closes a transparent rectangle as a click does.
    const bool chiudeFinestra = tasto == 13 || tasto == 27;
    if (chiudeFinestra)
        ChiudiRettangoloTrasparente();
    // What was typed goes to the command, which may then offer the next step's default.
    const QString riga = Comando->text();
    if (tasto == 13)
        Comando->clear();
    InoltraKeyDown(tasto, riga);
    if (tasto == 13)
        ApriRettangoloTrasparenteDigitato();
    if ((evento->modifiers() & Qt::ControlModifier) && !PanCtrl) {
        PanCtrl = true;
        Disegno->setCursor(Qt::SizeAllCursor);
    }
    return tasto == 13;
}

void TFinPrincipale::ComandoKeyUp(QKeyEvent* evento) {
    const int tasto = CodiceTasto(evento);
    if (evento->key() == Qt::Key_Control && PanCtrl) {
        PanCtrl = false;
        SpostaVistaTrascinamento(Ancora.x(), Ancora.y(), UltimaPosizione.x(), UltimaPosizione.y());
        Ancora = UltimaPosizione;
        ImpostaCursoreDisegno();
    }
    // Esc deselects everything once it has ended what was running: a command it moved on to
    // its next step (the end of a selection phase, of the windows of STIRA) works on the
    // selection, which must stay. Only an Esc pressed here: one whose press closed a question
    // or a dialog was that window's.
    if (tasto == 27 && std::exchange(EscDelComando, false) && StatoCAD.StatoComando.Comando == 0) {
        // A window opened on the idle drawing closes: left open, the regeneration would
        // take its rectangle away under it and the next pointer move would draw a stray one.
        if (StatoCAD.StatoComando.Passo > 0) {
            ChiudiRettangoloTrasparente();
            AnnullaComando();
        }
        DeselezionaTutto(true);
        RigeneraDisegno(true);
    } else if (tasto == 32 && Comando->text().trimmed().isEmpty() && !RigheTestoInCorso()) {
        Comando->clear();
        EseguiComando(StatoCAD.UltimoComando);
    }
}
