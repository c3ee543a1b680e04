#include "shell/TFinPrincipale.h"

#include "cad/create/CADOsnap.h"
#include "foundation/CADUcs.h"

#include "cad/create/CADFunzioniTesto.h"
#include "cad/create/CADSelezione.h"
#include "cad/files/CADSalva.h"
#include "cad/files/TFinSalva.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADGriglia.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "foundation/CADZoom.h"
#include "foundation/FunzioniVarie.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "print/REMain.h"
#include "shell/CADCommandi.h"
#include "shell/CADEventi.h"
#include "shell/CADMain.h"
#include "shell/InterfacciaQt.h"
#include "shell/TFinPrincipaleRilievo.h"
#include "shell/VELCommand.h"
#include "survey/jobs/TFinImpostaLavoro.h"
#include "survey/jobs/VARFinG.h"
#include "survey/jobs/VELFunzioni.h"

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

namespace {
// Owned by the main window for its whole life; installed as the program's interface.
std::unique_ptr<InterfacciaQt> InterfacciaFinestra;

// A command item: it carries its command code as its tag and runs it through the registry.
void VoceComando(QMenu* menu, const char* nome, const char* titolo, int codice) {
    QAction* azione = menu->addAction(Traduci(QString::fromLatin1(titolo)));
    azione->setObjectName(QString::fromLatin1(nome));
    azione->setData(codice);
    QObject::connect(azione, &QAction::triggered, menu, [codice] { EseguiComando(codice); });
}
} // namespace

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
    StatoCAD.CartellaProgramma = cartellaProgramma;
    CreaComponenti();
    CreaMenu();
    InterfacciaFinestra = std::make_unique<InterfacciaQt>(this);
    ImpostaInterfaccia(InterfacciaFinestra.get());
    ImpostaDialogoSalvaConNome(MostraSalvaConNome);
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
    // What the window installed goes with it: no later save asks through a window gone.
    ImpostaDialogoSalvaConNome(nullptr);
    ImpostaInterfaccia(nullptr);
    InterfacciaFinestra.reset();
}

void TFinPrincipale::CreaComponenti() {
    BarraMenu = addToolBar("BarraMenu");
    BarraMenu->setObjectName("BarraMenu");
    BarraMenu->setMovable(false);
    ElencoLayer = new QComboBox(BarraMenu);
    ElencoLayer->setObjectName("ElencoLayer");
    ElencoLayer->setMinimumWidth(180);
    ElencoTipoLinea = new QComboBox(BarraMenu);
    ElencoTipoLinea->setObjectName("ElencoTipoLinea");
    ElencoTipoLinea->setMinimumWidth(140);
    ElencoColori = new QComboBox(BarraMenu);
    ElencoColori->setObjectName("ElencoColori");
    // Name, "|" and the red-green-blue values of the fixed colours.
    for (const char* voce : {"DaLayer|", "DaBlocco|", "Rosso|255-0-0", "Giallo|255-255-0",
                             "Verde|0-255-0", "Ciano|0-255-255", "Blu|0-0-255", "Magenta|255-0-255",
                             "Bianco|255-255-255", "Seleziona colore...|"}) {
        const QStringList parti = QString::fromLatin1(voce).split('|');
        ElencoColori->addItem(Traduci(parti[0]), parti[1]);
    }
    BarraMenu->addWidget(ElencoLayer);
    BarraMenu->addWidget(ElencoTipoLinea);
    BarraMenu->addWidget(ElencoColori);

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
    // say, so that the message list and the command line beside it never move.
    auto* colonna = new QWidget(BarraStato);
    colonna->setObjectName("ColonnaStato");
    colonna->setFixedWidth(colonna->fontMetrics().horizontalAdvance(
                               QStringLiteral("-00000000.0000 , -00000000.0000")) +
                           8);
    auto* sinistra = new QVBoxLayout(colonna);
    sinistra->setContentsMargins(0, 0, 0, 0);
    Lc = new QLabel(BarraStato);
    Lc->setObjectName("Lc");
    Oggetti = new QLabel(BarraStato);
    Oggetti->setObjectName("Oggetti");
    Coordinate = new QLabel(BarraStato);
    Coordinate->setObjectName("Coordinate");
    Barra = new QProgressBar(BarraStato);
    Barra->setObjectName("Barra");
    Barra->setTextVisible(false);
    Barra->hide();
    sinistra->addWidget(Lc);
    sinistra->addWidget(Oggetti);
    sinistra->addWidget(Coordinate);
    sinistra->addWidget(Barra);
    sinistra->addStretch();
    Tratto3 = new QFrame(BarraStato);
    Tratto3->setObjectName("Tratto3");
    Tratto3->setFrameShape(QFrame::VLine);
    auto* testi = new QVBoxLayout;
    Messaggio = new QListWidget(BarraStato);
    Messaggio->setObjectName("Messaggio");
    Messaggio->setFixedHeight(Messaggio->fontMetrics().height() * 5 + 8);
    Comando = new QLineEdit(BarraStato);
    Comando->setObjectName("Comando");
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

void TFinPrincipale::CreaMenu() {
    QMenu* file = menuBar()->addMenu(Traduci("&File"));
    QAction* nuovo = file->addAction(Traduci("&Nuovo"));
    nuovo->setObjectName("FileNuovo");
    connect(nuovo, &QAction::triggered, this, [] { EseguiComando(600); });
    const struct {
        const char* Nome;
        const char* Testo;
        int Codice;
        QKeySequence Tasto;
    } vociDisegno[] = {{"FileApri", "&Apri...", 601, QKeySequence(Qt::Key_F3)},
                       {"FileImporta", "Impor&ta...", 604, QKeySequence()},
                       {"FileSalva", "Sal&va", 602, QKeySequence(Qt::Key_F2)},
                       {"FileSalvaConNome", "Salva &Con Nome...", 603, QKeySequence()}};
    for (const auto& voce : vociDisegno) {
        QAction* azione = file->addAction(Traduci(voce.Testo));
        azione->setObjectName(voce.Nome);
        azione->setShortcut(voce.Tasto);
        connect(azione, &QAction::triggered, this,
                [codice = voce.Codice] { EseguiComando(codice); });
    }
    AggiungiVociRilievo(file, MenuCAD::File);
    file->addSeparator();
    for (int n = 1; n <= MassimoFileRecenti; ++n) {
        QAction* recente = file->addAction(QString());
        recente->setObjectName(QStringLiteral("FileRiapriD%1").arg(n));
        // The caption after its "&n " prefix names the drawing.
        connect(recente, &QAction::triggered, this,
                [recente] { CaricaFileDisegno(recente->text().mid(3).trimmed().left(200), true); });
        FileRiapri.append(recente);
    }
    MI_Disegniprecedenti = file->addAction(Traduci("Disegni precedenti"));
    MI_Disegniprecedenti->setObjectName("MI_Disegniprecedenti");
    MI_Disegniprecedenti->setEnabled(false);
    connect(file, &QMenu::aboutToShow, this, &TFinPrincipale::AggiornaMenuFileRecenti);
    AggiornaMenuFileRecenti();
    file->addSeparator();
    QAction* esci = file->addAction(Traduci("&Esci"));
    esci->setObjectName("FileEsci");
    connect(esci, &QAction::triggered, this, &QWidget::close);
    QMenu* modifica = menuBar()->addMenu(Traduci("&Modifica"));
    ModificaAnnulla = modifica->addAction(Traduci("&Annulla"));
    ModificaAnnulla->setObjectName("ModificaAnnulla");
    ModificaAnnulla->setEnabled(false);
    connect(ModificaAnnulla, &QAction::triggered, this, [] { EseguiComando(120); });
    // No Esc shortcut on "Deseleziona Tutto": Esc typed in the command line must reach the
    // command in progress, and on its release it deselects anyway.
    VoceComando(modifica, "ModificaSelezioneFinestra", "Selezione &Finestra", 397);
    VoceComando(modifica, "ModificaSelezionaTutto", "&Seleziona Tutto", 398);
    VoceComando(modifica, "ModificaDeselezionaTutto", "&Deseleziona Tutto", 399);
    VoceComando(modifica, "ModificaCancella", "&Cancella", 122);
    AggiungiVociRilievo(modifica, MenuCAD::Modifica);
    QMenu* vista = menuBar()->addMenu(Traduci("&Vista"));
    QAction* rigenera = vista->addAction(Traduci("&Rigenera"));
    rigenera->setObjectName("VistaRigenera");
    connect(rigenera, &QAction::triggered, this, [] { ComandoRigenera(); });
    QAction* ridisegna = vista->addAction(Traduci("Ri&disegna"));
    ridisegna->setObjectName("VistaRidisegna");
    connect(ridisegna, &QAction::triggered, this, [] { ComandoRidisegna(); });
    vista->addSeparator();
    // Menu items run through the registry: it records the last command and resumes the
    // command in progress after the view change.
    for (const auto& [codice, titolo] : {std::pair{101, "Zoom &finestra"},
                                         {102, "Zoom &in"},
                                         {103, "Zoom &out"},
                                         {104, "Zoom &estensione"},
                                         {105, "Zoom &tutto"},
                                         {106, "Zoom &precedente"},
                                         {123, "&Pan"}}) {
        QAction* voce = vista->addAction(Traduci(QString::fromLatin1(titolo)));
        voce->setObjectName(QStringLiteral("Vista%1").arg(codice));
        connect(voce, &QAction::triggered, this, [comando = codice] { EseguiComando(comando); });
    }
    AggiungiVociRilievo(vista, MenuCAD::Vista);
    CreaModalitaVista(vista);
    CreaMenuDisegna();
    CreaMenuImposta();
    CreaMenuEdita();
    CreaMenuRilievo(menuBar());
    CreaMenuRapido();
    QMenu* utility = menuBar()->addMenu(Traduci("&UTILITY"));
    QAction* infoSistema = utility->addAction(Traduci("Info sul &sistema..."));
    infoSistema->setObjectName("InfoSistema");
    connect(infoSistema, &QAction::triggered, this, [] { MostraInformazioniSistema(QString()); });
    QAction* nuovoFile = utility->addAction(Traduci("Edita &nuovo file..."));
    nuovoFile->setObjectName("EditaNuovoFile");
    connect(nuovoFile, &QAction::triggered, this,
            [] { ApriFileEditor(QString(), QString(), true, true); });
    QAction* fileEsistente = utility->addAction(Traduci("Edita file &esistente..."));
    fileEsistente->setObjectName("EditaFileEsistente");
    connect(fileEsistente, &QAction::triggered, this, [] {
        const QString file = UI().ScegliFileDaAprire(
            Traduci("Apri"),
            StatoCAD.CartellaTesti.isEmpty() ? StatoCAD.CartellaProgramma : StatoCAD.CartellaTesti,
            Traduci("File di testo") + QStringLiteral(" (*.txt *.TXT);;") +
                Traduci("Formato Rich Text") + QStringLiteral(" (*.rtf *.RTF);;") +
                Traduci("Tutti i file") + QStringLiteral(" (*)"));
        if (!file.isEmpty())
            ApriFileEditor(file, QString(), true, true);
    });
    QAction* cerchiPunti = utility->addAction(Traduci("Converti Cerchi in Punti"));
    cerchiPunti->setObjectName("CerchioToPunto");
    connect(cerchiPunti, &QAction::triggered, this, [] {
        // Plain dots would hide the converted circles: show them as a visible symbol.
        if (StatoCAD.TipoPunto == 0 || StatoCAD.TipoPunto == 1)
            StatoCAD.TipoPunto = 3;
        ConvertiCerchiInPunti();
        RigeneraDisegno(true);
    });
    AggiungiVociRilievo(utility, MenuCAD::Utility);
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
    const FileIni cad(cartella + "CAD.INI");
    StatoCAD.SelezioneTrasparente = cad.LeggiBooleano("VARIE", "TraspSel", true);
    StatoCAD.SelezioneTrasparenteDimensioni = cad.LeggiBooleano("VARIE", "TraspSelTxtDim", true);
    StatoCAD.IndiceLingua = cad.LeggiIntero("INTERNAZIONALE", "Lingua", 0);
    StatoCAD.GancioRigenera = ProceduraVuota;
    Dizionario().Carica(RisolviPercorso(cartella + "ZOV.mld"));
    Dizionario().ImpostaLingua(StatoCAD.IndiceLingua + 1);

    if (!PreparaImpostazioniRilievo()) {
        MostraErrore(TraduciFormato("File %s non trovato in %s", {"ZOV.ini", cartella}),
                     MB_OK | MB_ICONERROR);
        TerminaDopoAvvio = true;
    }
    CaricaColoriContDisc();
    UI().CursoreAttesa(true);
    const ImpostazioniVarie varie = LeggiImpostazioniRilievo();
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
    RegistraComandiRilievo();

    if (RichiestaVersione(Argomenti))
        MostraMessaggioDomanda(TestoVersione(), MB_OK);

    CaricaImpostazioniAvvio();
    const bool barreScorrimento = cad.LeggiIntero("STRUMENTI", "Scroll", 1) == 1;
    ScrollBarVerticale->setVisible(barreScorrimento);
    ScrollBarOrizzontale->setVisible(barreScorrimento);
    UI().ImpostaCursoreDisegno(1);
    setMinimumSize(640, 480);
    if (const QScreen* schermo = screen())
        resize(schermo->availableSize() * 0.85);
    FormResize();
    CreaNuovoDisegno(0);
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
}

void TFinPrincipale::ChiediControlloLavori(const QString& messaggioInstallazione) {
    if (messaggioInstallazione != "AGGLAV")
        return;
    const int risposta = MostraMessaggioDomanda(
        Traduci("L'ultima installazione del programma necessita di un aggiornamento/verifica dei "
                "lavori.\n\nEseguire il controllo su tutti i lavori?"),
        MB_YESNO);
    // A request declined stays in ZOV.ini and is asked again at the next start.
    if (risposta != IDYES)
        return;
    VerificaLavoriDopoInstallazione();
    FileIni(FileImpostazioniRilievo()).ScriviTesto("Varie", "InstMsg", QString());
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
    TelaSchermo().Rilascia();
    QImage immagine(dimensione, QImage::Format_RGB32);
    immagine.fill(ColoreQt(StatoCAD.ColoreSfondo));
    StatoCAD.ImmagineDisegno = immagine;
    StatoCAD.AltezzaVista = dimensione.height();
    if (Avviato)
        RigeneraDisegno(true);
    Disegno->update();
}

bool TFinPrincipale::FileSalvaClick() {
    return SalvaDisegno();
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

void TFinPrincipale::FormClose() {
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
    default:
        return evento->key() < 128 ? QChar(evento->key()).toUpper().unicode() : 0;
    }
}

} // namespace

bool TFinPrincipale::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == Disegno) {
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
        if (evento->type() == QEvent::KeyPress)
            return ComandoKeyDown(static_cast<QKeyEvent*>(evento));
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
    Oggetti->setText(
        TraduciFormato("Ogg.:%s/Sel.:%s", {QString::number(StatoCAD.ContatoreEntita),
                                           QString::number(StatoCAD.ContatoreSelezionati)}));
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
    if (tasto == 27) {
        // A window opened on the idle drawing closes: left open, the regeneration would
        // take its rectangle away under it and the next pointer move would draw a stray one.
        if (StatoCAD.StatoComando.Comando == 0 && StatoCAD.StatoComando.Passo > 0) {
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

// The drawing commands.
void TFinPrincipale::CreaMenuDisegna() {
    QMenu* disegna = menuBar()->addMenu(Traduci("&Disegna"));
    VoceComando(disegna, "DisegnaPunto", "&Punto", 2);
    VoceComando(disegna, "DisegnaPuntiPolilinea", "Pun&ti su polilinea", 230);
    VoceComando(disegna, "DisegnaLinea", "&Linea", 1);
    VoceComando(disegna, "DisegnaPolilinea", "P&olilinea", 3);
    QMenu* cerchio = disegna->addMenu(Traduci("&Cerchio"));
    cerchio->menuAction()->setObjectName("DisegnaCerchio");
    VoceComando(cerchio, "DisegnaCerchio3P", "&3 Punti", 6);
    VoceComando(cerchio, "DisegnaCerchioCR", "Centro - &Raggio", 4);
    VoceComando(cerchio, "DisegnaCerchioCP", "Centro - &Punto", 5);
    QMenu* arco = disegna->addMenu(Traduci("&Arco"));
    arco->menuAction()->setObjectName("DisegnaArco");
    VoceComando(arco, "DisegnaArco3P", "Punto Iniz. - &Centro - Punto Fin.", 9);
    VoceComando(arco, "DisegnaArcoCR", "Centro - &Raggio - Ang. Iniz. - Ang. Fin.", 7);
    VoceComando(arco, "DisegnaArcoCP", "Centro - &Punto - Ang. Iniz. - Ang. Fin.", 8);
    VoceComando(disegna, "DisegnaEllisse", "Ellis&se", 30);
    VoceComando(disegna, "DisegnaTesto", "&Testo", 10);
    VoceComando(disegna, "DisegnaTratteggio", "Tratt&eggio", 12);
    VoceComando(disegna, "DisegnaArea", "A&rea-Poligono", 11);
    VoceComando(disegna, "DisegnaFaccia3D", "&Faccia 3D", 16);
    VoceComando(disegna, "DisegnaDefinizioneAttributo", "&Definizione di attributo", 25);
    AggiungiVociRilievo(disegna, MenuCAD::Disegna);
}

// Mode switches: each flips its setting, says so, and keeps it in CAD.INI for the next start.
void TFinPrincipale::CreaModalitaVista(QMenu* vista) {
    struct Modalita {
        const char* nome;
        const char* titolo;
        const char* sezione;
        const char* messaggio;
        bool* valore;
        void (*dopo)();
    };
    vista->addSeparator();
    for (const Modalita& m : {Modalita{"VistaModalitaOrto", "Modalità &Orto", "ORTO",
                                       "Modalità orto ", &StatoCAD.ModalitaOrto, nullptr},
                              Modalita{"VistaModalitaGriglia", "Modalità &Griglia", "GRIGLIA",
                                       "Modalità griglia ", &StatoCAD.GrigliaAttiva,
                                       [] {
                                           DisegnaGriglia();
                                           UI().AggiornaAreaDisegno();
                                       }},
                              Modalita{"VistaModalitaSnap", "Modalità &Snap", "SNAP",
                                       "Modalità snap ", &StatoCAD.SnapGriglia, nullptr}}) {
        QAction* voce = vista->addAction(Traduci(QString::fromUtf8(m.titolo)));
        voce->setObjectName(QString::fromLatin1(m.nome));
        voce->setCheckable(true);
        voce->setChecked(*m.valore);
        connect(voce, &QAction::triggered, this, [m, voce] {
            *m.valore = !*m.valore;
            voce->setChecked(*m.valore);
            ScriviMessaggio(
                Traduci(QString::fromUtf8(m.messaggio) + (*m.valore ? "attivata" : "disattivata")));
            FileIni(StatoCAD.CartellaProgramma + "CAD.INI")
                .ScriviBooleano(m.sezione, "Attivata", *m.valore);
            if (m.dopo)
                m.dopo();
        });
    }
}

void TFinPrincipale::CreaMenuImposta() {
    QMenu* imposta = menuBar()->addMenu(Traduci("Impo&sta"));
    QAction* griglia = imposta->addAction(Traduci("&Griglia"));
    griglia->setObjectName("ImpostaGriglia");
    griglia->setData(510);
    connect(griglia, &QAction::triggered, this, [] { EseguiComando(510); });
}

// The inquiries, the erase and, through it, the erases of survey points and triangles.
void TFinPrincipale::CreaMenuEdita() {
    QMenu* edita = menuBar()->addMenu(Traduci("&Edita"));
    QMenu* interroga = edita->addMenu(Traduci("&Interroga"));
    interroga->menuAction()->setObjectName("EditaInterroga");
    VoceComando(interroga, "InterrogaCoordinate", "Coordinate", 400);
    VoceComando(interroga, "InterrogaDistanza", "Distanza tra punti", 401);
    VoceComando(interroga, "InterrogaArea", "Area tra punti", 402);
    VoceComando(edita, "EditaCancella", "&Cancella", 122);
    VoceComando(edita, "CANCELLAPUNTO1", "CANCELLA PUNTI", 2010);
    VoceComando(edita, "CANCELLAPUNTOCONTDISCTRIANGOLI1",
                "CANCELLA PUNTI - TRIANGOLI  E/O CONT_DISC -", 2011);
    VoceComando(edita, "CANCELLAPUNTOCONTDISCRACCORDA1", "CANCELLA PUNTO - CONT/DISC E RACCORDA",
                2013);
    VoceComando(edita, "CANCELLATRIANGOLO1", "CANCELLA TRIANGOLI", 2012);
    VoceComando(edita, "InvertiTriangolo", "INVERTI COPPIA TRIANGOLO", 2014);
    AggiungiVociRilievo(edita, MenuCAD::Edita);
}

void TFinPrincipale::CreaMenuRapido() {
    MenuRapido = new QMenu(this);
    MenuRapido->setObjectName("MenuRapido");
    Ripeticomando1 = MenuRapido->addAction(Traduci("Ripeti comando"));
    Ripeticomando1->setObjectName("Ripeticomando1");
    Ripeticomando1->setVisible(false);
    connect(Ripeticomando1, &QAction::triggered, this,
            [] { EseguiComando(StatoCAD.UltimoComando); });
    QAction* deseleziona = MenuRapido->addAction(Traduci("Deseleziona Tutto"));
    connect(deseleziona, &QAction::triggered, this, [] {
        DeselezionaTutto(true);
        RigeneraDisegno(true);
    });
    // As the toolbar buttons: the view commands run directly, not through the registry.
    const std::pair<const char*, void (*)()> vista[] = {{"Pan", AvviaPan},
                                                        {"Zoom In", EseguiZoomIn},
                                                        {"Zoom Out", EseguiZoomOut},
                                                        {"Zoom Finestra", AvviaZoomFinestra},
                                                        {"Zoom Estensione", EseguiZoomEstensione},
                                                        {"Zoom Precedente", EseguiZoomPrecedente}};
    for (const auto& [titolo, esegui] : vista)
        connect(MenuRapido->addAction(Traduci(QString::fromLatin1(titolo))), &QAction::triggered,
                this, esegui);
    MenuRapidoProprieta = MenuRapido->addAction(Traduci("Proprietà"));
    MenuRapidoProprieta->setObjectName("MenuRapidoProprieta");
    connect(MenuRapidoProprieta, &QAction::triggered, this, [this] {
        if (StatoCAD.ContatoreSelezionati == 1)
            EditaListaClick();
        else
            ModificaProprietaMultiploClick();
    });
}

void TFinPrincipale::MostraMenuRapido(const QPoint& schermo, bool proprieta) {
    const QString ripeti = TestoRipetiComando();
    Ripeticomando1->setVisible(!ripeti.isEmpty());
    Ripeticomando1->setText(ripeti);
    MenuRapidoProprieta->setEnabled(proprieta);
    MenuRapido->popup(schermo);
}

void TFinPrincipale::EditaListaClick() {
    AvviaComandoDiretto(121);
}

void TFinPrincipale::ModificaProprietaMultiploClick() {
    AvviaComandoDiretto(124);
}

void TFinPrincipale::AggiornaMenuFileRecenti() {
    for (int n = 0; n < FileRiapri.size(); ++n) {
        const QString disegno = StatoCAD.FileRecenti.value(n);
        FileRiapri[n]->setText(QStringLiteral("&%1 ").arg(n + 1) + disegno);
        FileRiapri[n]->setVisible(!disegno.isEmpty());
    }
    MI_Disegniprecedenti->setVisible(StatoCAD.FileRecenti.isEmpty());
}
