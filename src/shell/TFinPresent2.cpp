/*
 * Shows a frameless splash window whose outline is cut from a picture, fades it in, holds it and
 * fades it out again. MostraPresentazione creates the window, fills in its texts, sets Modo and
 * blocks in exec until it closes. Showing the window starts a timer, and its ticks drive
 * StatoDissolvenza from 1, fading in, through 2, holding, to 3, fading out and closing. Clicks on
 * the labels can jump straight to 3. The startup caller goes through a registered function instead
 * of calling MostraPresentazione by name.
 */
#include "shell/TFinPresent2.h"

#include "foundation/CADGlobali.h"
#include "foundation/CreazioneFinestre.h"
#include "foundation/InformazioniSistema.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "shell/CADMain.h"
#include "shell/TFinPrincipale.h"
#include "survey/jobs/VELFunzioni.h"

#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRegion>
#include <QScreen>

namespace {

constexpr int Larghezza = 600;
constexpr int AltezzaImmagine = 403;
// The window shows the upper part of the picture only.
constexpr int AltezzaFinestra = 296;
// The titles stand on this line.
constexpr int LineaTitoli = 129;
constexpr int LarghezzaMassimaNome = 256;
// The name's size before a long name shrinks it.
constexpr int PuntiNome = 28;
// Each tick changes the opacity by 15 of 255, so a full fade takes 17 ticks of 25 ms, about 425
// ms.
constexpr int PassoAlfa = 15;
constexpr int IntervalloTimer = 25; // ms

const QString FonteTitoli = QStringLiteral("Sansation");

// ZOV.ini [Varie] SitoWeb: the maker's web site; "Visita sito web" is hidden while it is empty.
const Impostazione<QString> SitoWeb{FileImpostazioniRilievo, "Varie", "SitoWeb", ""};

// A static inside a function is built on first use, so a function can be registered even while
// other globals are still being initialised.
PresentazioneAvvio& Avvio() {
    static PresentazioneAvvio presentazione;
    return presentazione;
}

bool FonteInstallata() {
    return QFontDatabase::families().contains(FonteTitoli, Qt::CaseInsensitive);
}

QLabel* Titolo(QWidget* padre, const char* nome, int punti) {
    auto* etichetta = new QLabel(padre);
    etichetta->setObjectName(QString::fromLatin1(nome));
    etichetta->setAttribute(Qt::WA_TranslucentBackground);
    etichetta->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    QFont carattere = etichetta->font();
    carattere.setPointSize(punti);
    carattere.setBold(true);
    etichetta->setFont(carattere);
    etichetta->setStyleSheet(QStringLiteral("color: white"));
    return etichetta;
}

// Point sizes below 1 are invalid in Qt, hence the floor. The label is resized at once because
// callers place labels by their width and height.
void ImpostaPunti(QLabel* etichetta, int punti) {
    QFont carattere = etichetta->font();
    carattere.setPointSize(std::max(1, punti));
    etichetta->setFont(carattere);
    etichetta->adjustSize();
}

} // namespace

QString FilePresentazione() {
    return StatoCAD.CartellaProgramma + QStringLiteral("Presentazione.png");
}

TFinPresent2::TFinPresent2(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("TFinPresent2");
    const QString fonte = RisolviPercorso(StatoCAD.CartellaTipi + FonteTitoli + ".ttf");
    // The font is loaded only when the system lacks it. The id stays negative when loading fails,
    // and the destructor relies on that to know whether there is a font to remove.
    if (!FonteInstallata() && EsisteFile(fonte))
        IdFonteAggiunta = QFontDatabase::addApplicationFont(fonte);

    setFixedSize(Larghezza, AltezzaFinestra);
    SplashImage = new QLabel(this);
    SplashImage->setObjectName("SplashImage");
    SplashImage->setGeometry(0, 0, Larghezza, AltezzaImmagine);
    // Without its picture the window stays a plain one of the same size.
    const QImage immagine(RisolviPercorso(FilePresentazione()));
    if (!immagine.isNull()) {
        SplashImage->setPixmap(QPixmap::fromImage(immagine));
        // The picture is taller than the window, so the mask is clipped to the window's rectangle.
        setMask(CreaRegioneDaBitmap(immagine) & QRegion(rect()));
    }
    LbNomeProg = Titolo(this, "LbNomeProg", PuntiNome);
    LBVersProg = Titolo(this, "LBVersProg", PuntiNome - 2);
    LbAction = new QLabel(Traduci("Azione...................."), this);
    LbAction->setObjectName("LbAction");
    LbAction->setStyleSheet(QStringLiteral("color: white"));
    LbAction->move(10, 252);
    BbSysInfo = new QPushButton(Traduci("System info"), this);
    BbSysInfo->setObjectName("BbSysInfo");
    BbSysInfo->move(10, 250);
    // Push buttons in a QDialog are auto-default, so without this Enter could press one of them.
    BbSysInfo->setAutoDefault(false);
    BbWeb = new QPushButton(Traduci("Visita sito web"), this);
    BbWeb->setObjectName("BbWeb");
    BbWeb->setAutoDefault(false);
    // The button has not been laid out yet, so its width is taken from the size hint, which
    // follows the translated text.
    BbWeb->move(BbSysInfo->x() + BbSysInfo->sizeHint().width() + 10, 250);
    BbSysInfo->hide();
    BbWeb->hide();
    connect(BbSysInfo, &QPushButton::clicked, this, &TFinPresent2::BbSysInfoClick);
    connect(BbWeb, &QPushButton::clicked, this, &TFinPresent2::BbWebClick);
    for (QLabel* etichetta : {SplashImage, LbNomeProg, LBVersProg, LbAction})
        etichetta->installEventFilter(this);
    connect(&Tmr_Grafico, &QTimer::timeout, this, &TFinPresent2::Tmr_GraficoTimer);
    ImpostaTestiPresentazione(1, QString(), QString(), QString());
    if (const QScreen* schermo = screen())
        move(schermo->geometry().center() - rect().center());
}

TFinPresent2::~TFinPresent2() {
    if (IdFonteAggiunta < 0)
        return;
    QFontDatabase::removeApplicationFont(IdFonteAggiunta);
    // Text already painted with the removed font needs a repaint. The main window may not exist
    // yet, hence the test.
    if (FinPrincipale)
        FinPrincipale->update();
}

// Type 2 shows the buttons, any other type the action text, as both occupy the same spot. Call it
// before the window is shown: it places the version label anew and would undo the shift made by
// FormShow.
void TFinPresent2::ImpostaTestiPresentazione(int tipo, const QString& nome, const QString& versione,
                                             const QString& azione) {
    const bool pulsanti = tipo == 2;
    BbSysInfo->setVisible(pulsanti);
    BbWeb->setVisible(pulsanti && !SitoWeb.Valore().trimmed().isEmpty());
    LbAction->setVisible(!pulsanti);
    LbNomeProg->setText(nome);
    ImpostaPunti(LbNomeProg, PuntiNome);
    // A long name shrinks until it fits beside the version.
    while (LbNomeProg->width() >= LarghezzaMassimaNome && LbNomeProg->font().pointSize() > 1)
        ImpostaPunti(LbNomeProg, LbNomeProg->font().pointSize() - 1);
    // Subtracting the height puts the bottom edge of the label on the title line at any font size;
    // the version label does the same, so the two stay aligned.
    LbNomeProg->move(10, LineaTitoli - LbNomeProg->height());
    LBVersProg->setText(' ' + versione);
    ImpostaPunti(LBVersProg, LbNomeProg->font().pointSize() - 2);
    LBVersProg->move(LbNomeProg->x() + LbNomeProg->width(), LineaTitoli - LBVersProg->height());
    LbAction->setText(azione);
    LbAction->adjustSize();
}

void TFinPresent2::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    FormShow();
}

void TFinPresent2::FormShow() {
    if (FonteInstallata()) {
        for (QLabel* titolo : {LbNomeProg, LBVersProg}) {
            QFont carattere = titolo->font();
            carattere.setFamily(FonteTitoli);
            titolo->setFont(carattere);
            titolo->adjustSize();
        }
        LBVersProg->move(LBVersProg->x() + 5, LBVersProg->y());
    }
    StatoDissolvenza = 1;
    Alfa = 0;
    // Applied before the first tick, otherwise the window would appear opaque for 25 ms and then
    // vanish to start the fade.
    ImpostaTrasparenzaFinestra(this, Alfa);
    Tmr_Grafico.setInterval(IntervalloTimer);
    Tmr_Grafico.start();
}

void TFinPresent2::Tmr_GraficoTimer() {
    ++ContatoreTick;
    switch (StatoDissolvenza) {
    case 1:
        Alfa = std::min(255, Alfa + PassoAlfa);
        ImpostaTrasparenzaFinestra(this, Alfa);
        if (Alfa > 254) {
            StatoDissolvenza = 2;
            ContatoreAttesa = 0;
        }
        break;
    case 2:
        // Modes 1 and 3 leave by themselves after the wait. In any other mode the window holds
        // here until something else closes it, such as a click in mode 2.
        if (Modo == 1 || Modo == 3) {
            ++ContatoreAttesa;
            // TempoAttesa is in seconds and the right side in elapsed milliseconds. With a wait of
            // 2, the test 2000 < 25 * n first holds at the 81st tick.
            if (TempoAttesa * 1000 < Tmr_Grafico.interval() * ContatoreAttesa)
                StatoDissolvenza = 3;
        }
        break;
    case 3:
        Alfa = std::max(0, Alfa - PassoAlfa);
        ImpostaTrasparenzaFinestra(this, Alfa);
        // close() ends the exec in MostraPresentazione, which then deletes the window.
        if (Alfa < 1) {
            Tmr_Grafico.stop();
            close();
        }
        break;
    default:
        break;
    }
}

// A click during the fade-in also works: the fade-out starts from the current Alfa, so at 60 the
// window closes after 4 ticks.
void TFinPresent2::SplashImageClick() {
    if (Modo == 2 || Modo == 3)
        StatoDissolvenza = 3;
}

// The labels cover the picture, so their presses are caught here. The event is passed on, not
// consumed, and the buttons are not filtered, so pressing them does not dismiss the window.
bool TFinPresent2::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton)
        SplashImageClick();
    return QDialog::eventFilter(oggetto, evento);
}

void TFinPresent2::BbSysInfoClick() {
    MostraInformazioniSistema(QString());
}

void TFinPresent2::BbWebClick() {
    const QString sito = SitoWeb.Valore().trimmed();
    if (!sito.isEmpty())
        UI().ApriConProgrammaAssociato(sito);
}

void ImpostaTrasparenzaFinestra(QWidget* finestra, int alfa) {
    // Dividing by 255.0 avoids integer division, which would give 0 for every value below 255. For
    // example, 51 becomes 0.2.
    finestra->setWindowOpacity(std::clamp(alfa, 0, 255) / 255.0);
}

// Pure magenta pixels are holes, all others stay. Each row is split into runs of one kind: in a
// row 10 wide whose first 3 pixels are magenta, only QRect(3, y, 7, 1) is kept. A fully magenta
// row adds nothing.
QRegion CreaRegioneDaBitmap(const QImage& immagine) {
    const QImage rgb = immagine.convertToFormat(QImage::Format_RGB32);
    const QRgb magenta = qRgb(255, 0, 255);
    // The rows' runs that stay, in the order a region keeps them: top to bottom, left to right.
    QList<QRect> rimasti;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* riga = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        int x = 0;
        while (x < rgb.width()) {
            // The mask drops the alpha byte, so only the colour is compared.
            const bool buco = (riga[x] & 0xFFFFFF) == (magenta & 0xFFFFFF);
            int fine = x;
            while (fine < rgb.width() && ((riga[fine] & 0xFFFFFF) == (magenta & 0xFFFFFF)) == buco)
                ++fine;
            if (!buco)
                rimasti.append(QRect(x, y, fine - x, 1));
            x = fine;
        }
    }
    QRegion regione;
    regione.setRects(rimasti.constData(), static_cast<int>(rimasti.size()));
    return regione;
}

void MostraPresentazione(int modo, int tipo, const QString& azione) {
    TFinPresent2* finestra = nullptr;
    if (!CreaFinestra(finestra))
        return;
    // Texts and Modo must be set before exec, which shows the window and returns only after it
    // closes. The version has two decimals, so 3.1 reads "3.10", followed by the build in
    // brackets.
    finestra->ImpostaTestiPresentazione(
        tipo, TitoloApplicazione,
        QString::number(VersioneProgramma, 'f', 2) + " (" + BuildProgramma + ')', azione);
    finestra->Modo = modo;
    finestra->exec();
    EliminaFinestra(finestra);
}

void ImpostaPresentazioneAvvio(PresentazioneAvvio presentazione) {
    Avvio() = std::move(presentazione);
}

// Does nothing when no function is registered. The arguments follow the order of
// MostraPresentazione: mode 3 closes on the wait or on a click, type 1 shows the action text.
void MostraPresentazioneAvvio() {
    if (Avvio())
        Avvio()(3, 1, Traduci("Caricamento...."));
}
