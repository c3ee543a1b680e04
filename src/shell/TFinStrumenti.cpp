/*
 * Turns the numbered sections of TOOLSBAR.INI into toolbars of command buttons, which either float
 * as tool windows or stand in docks along the main window's edges. CostruisciBarraStrumenti is the
 * centre: it reads a toolbar's settings, takes away the toolbar standing under that number and
 * builds it anew in the form its anchor asks for. The popup's handlers write a changed setting
 * first and then call it, so the file carries state from one build to the next. The instance
 * numbered 0 is no toolbar: it owns the popup, and its parent is how the free functions reach the
 * main window, so it must exist before they can do anything.
 */
#include "shell/TFinStrumenti.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/stringhe.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Traduzione.h"
#include "shell/CADCommandi.h"
#include "shell/CADTraduzioni.h"
#include "shell/ImpostazioniProgramma.h"
#include "shell/TFinPrincipale.h"

#include <QAction>
#include <QBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

// The instance numbered 0 belongs here, since only that one creates the popup MostraMenuFS opens.
// While it is null, Principale gives null and the public functions return without doing anything.
TFinStrumenti* FinStrumenti = nullptr;

// Folder and name are joined as they are, so CartellaProgramma must end with a separator. The
// settings below hold this function rather than a path, because they are constexpr and the folder
// is known only at run time.
QString FileBarreStrumenti() {
    return StatoCAD.CartellaProgramma + QStringLiteral("TOOLSBAR.INI");
}

namespace {

// Buttons show their command's caption: at least wide enough for a few words.
constexpr int LarghezzaPulsante = 96;
// Beside a button's caption: its frame and a little air.
constexpr int MarginePulsante = 12;
constexpr int AltezzaPulsanteFinestra = 23;
constexpr int AltezzaPulsanteDock = 25;
// The file says how many toolbars and slots there are: kept within what a screen can hold.
constexpr int MassimoBarre = 99;
constexpr int MassimoPulsanti = 200;
// Used both for the layout margins and in AdattaDimensioneFinestra; if the two differed, the
// window would no longer fit its buttons.
constexpr int BordoFinestra = 4;

// Starts the object name of a toolbar, floating or docked, and the code tells toolbars from other
// widgets by it. It must stay in capitals, because SalvaPosizioneBarreStrumenti compares it with a
// name turned to upper case.
const QString PrefissoBarra = QStringLiteral("TOOLSBAR");
// Followed by the anchor type: COBARRA1 is the left dock, COBARRA4 the bottom one.
// CostruisciDocked finds an existing dock again by this name.
const QString PrefissoDock = QStringLiteral("COBARRA");
// Put before a toolbar's name to name its popup item, as in LINKTOOLSBAR3. Capitals are needed
// here too, since EsempioLink1Click compares in upper case.
const QString PrefissoVoce = QStringLiteral("LINK");

// Anchor types: 0 a floating row, -1 a floating column, 1..4 docked left, right, top, bottom.
constexpr int AncoraSinistra = 1;
constexpr int AncoraDestra = 2;
constexpr int AncoraSopra = 3;
constexpr int AncoraSotto = 4;

// The settings of one toolbar, held only while it is built or its place is written. The floating
// and docked places are separate pairs, so changing the anchor does not overwrite one with the
// other.
struct InfoBarra {
    bool Visibile = false;
    int Ancoraggio = 0;
    QString Titolo;
    int Sinistra = 0, Alto = 0;         // the floating window on the screen
    int SinistraDock = 0, AltoDock = 0; // inside its dock
    QString Pulsanti;                   // command codes, slot 1 first, separated by ","
};

constexpr Impostazione<int> NMaxWin{FileBarreStrumenti, "MAIN", "NMaxWin", 10};
// The number of button slots looked at for a toolbar; CreaPulsanti keeps it between 1 and
// MassimoPulsanti.
constexpr Impostazione<int> NMaxIco{FileBarreStrumenti, "MAIN", "NMaxIco", 40};
constexpr Impostazione<bool> Visible{FileBarreStrumenti, "TOOLSBAR%1", "Visible", false};
constexpr Impostazione<int> AnchorType{FileBarreStrumenti, "TOOLSBAR%1", "AnchorType", 0};
constexpr Impostazione<QString> Title{FileBarreStrumenti, "TOOLSBAR%1", "Title",
                                      "Barra personalizzata", TestoTradotto};
// The default place of a floating toolbar depends on its number.
constexpr Impostazione<int> Left{FileBarreStrumenti, "TOOLSBAR%1", "Left", 0, PredefinitoDalRecord};
constexpr Impostazione<int> Top{FileBarreStrumenti, "TOOLSBAR%1", "Top", 0, PredefinitoDalRecord};
constexpr Impostazione<int> ILeft{FileBarreStrumenti, "TOOLSBAR%1", "ILeft", 0};
constexpr Impostazione<int> ITop{FileBarreStrumenti, "TOOLSBAR%1", "ITop", 0};
constexpr Impostazione<QString> Buttons{FileBarreStrumenti, "TOOLSBAR%1", "Buttons", ""};

constexpr CampoImpostazioni<InfoBarra> CampiBarra[] = {
    {Visible, &InfoBarra::Visibile}, {AnchorType, &InfoBarra::Ancoraggio},
    {Title, &InfoBarra::Titolo},     {Left, &InfoBarra::Sinistra},
    {Top, &InfoBarra::Alto},         {ILeft, &InfoBarra::SinistraDock},
    {ITop, &InfoBarra::AltoDock},    {Buttons, &InfoBarra::Pulsanti},
};
constexpr GruppoImpostazioni<InfoBarra> ImpostazioniBarra{FileBarreStrumenti, CampiBarra};
// Just the floating place, so that FormDeactivate can write from an InfoBarra in which nothing
// else has been filled in. The docked pair below serves SalvaPosizioneBarreStrumenti in the same
// way.
constexpr CampoImpostazioni<InfoBarra> CampiPosizione[] = {{Left, &InfoBarra::Sinistra},
                                                           {Top, &InfoBarra::Alto}};
constexpr GruppoImpostazioni<InfoBarra> PosizioneBarra{FileBarreStrumenti, CampiPosizione};
constexpr CampoImpostazioni<InfoBarra> CampiPosizioneDock[] = {{ILeft, &InfoBarra::SinistraDock},
                                                               {ITop, &InfoBarra::AltoDock}};
constexpr GruppoImpostazioni<InfoBarra> PosizioneBarraDock{FileBarreStrumenti, CampiPosizioneDock};

// A value of 0 or less counts as 1 and 500 counts as 99, so the loops over the toolbars run at
// least once and stay bounded.
int NumeroBarre() {
    return std::clamp(NMaxWin.Valore(), 1, MassimoBarre);
}

QString NomeBarra(int n) {
    return PrefissoBarra + QString::number(n);
}

// The main window is reached as the parent of FinStrumenti. The result is null before that
// instance exists or if its parent is no QMainWindow, so callers test it.
QMainWindow* Principale() {
    return FinStrumenti ? qobject_cast<QMainWindow*>(FinStrumenti->parentWidget()) : nullptr;
}

// The main window's menu bar and, while shown, its main toolbar, on the screen.
QRect TestataPrincipale(const QMainWindow& principale) {
    // A null rectangle united with another gives the other, so absent or hidden parts add nothing.
    // With both missing the result stays empty and FuoriDallaTestata moves nothing.
    QRect testata;
    for (const QWidget* parte :
         {principale.menuWidget(),
          static_cast<QWidget*>(principale.findChild<QToolBar*>(QStringLiteral("BarraMenu")))})
        if (parte && parte->isVisible())
            testata |= QRect(parte->mapToGlobal(QPoint(0, 0)), parte->size());
    return testata;
}

// A floating toolbar that would stand over the main window's menu bar or main toolbar goes
// just below them.
void FuoriDallaTestata(const QMainWindow& principale, QWidget& finestra) {
    const QRect testata = TestataPrincipale(principale);
    // QRect::bottom is the last row inside the rectangle, hence the 1 added: a header starting at
    // 100 and 50 high has its bottom at 149, and the toolbar goes to 150. Only the height changes;
    // the horizontal place is kept.
    if (!testata.isEmpty() && finestra.frameGeometry().intersects(testata))
        finestra.move(finestra.x(), testata.bottom() + 1);
}

// The keyboard back to the command line, where typed points go, after a toolbar's button.
void TastieraAllaRigaComando() {
    auto* principale = qobject_cast<TFinPrincipale*>(Principale());
    if (!principale)
        return;
    // Activation comes first because the keyboard focus takes effect only in the active window,
    // and a floating toolbar is a window of its own.
    principale->activateWindow();
    principale->Comando->setFocus();
}

// A toolbar or a dock taken away. It may be the one whose button is running the command that
// rebuilds it: it goes once control is back in the event loop, nameless and out of sight.
void Rimuovi(QWidget* widget) {
    widget->hide();
    // Without its name and parent the widget is no longer found by the searches under the main
    // window, though it still exists. RimuoviBarra relies on this when it tests, right after the
    // removal, whether the dock is empty.
    widget->setObjectName(QString());
    widget->setParent(nullptr);
    widget->deleteLater();
}

Qt::ToolBarArea AreaDock(int ancoraggio) {
    switch (ancoraggio) {
    case AncoraSinistra:
        return Qt::LeftToolBarArea;
    case AncoraDestra:
        return Qt::RightToolBarArea;
    case AncoraSopra:
        return Qt::TopToolBarArea;
    default:
        return Qt::BottomToolBarArea;
    }
}

bool DockVerticale(int ancoraggio) {
    return ancoraggio == AncoraSinistra || ancoraggio == AncoraDestra;
}

// The toolbars of a dock stand side by side along its edge.
QBoxLayout* ContenutoDock(QToolBar* dock) {
    // The toolbars are in the layout of this inner widget, not in the layout QToolBar keeps for
    // itself.
    auto* contenitore = dock->findChild<QWidget*>(QStringLiteral("Contenitore"));
    return contenitore ? qobject_cast<QBoxLayout*>(contenitore->layout()) : nullptr;
}

// The search has to be recursive, because the toolbars are children of the inner widget and not of
// the dock.
QList<BarraPulsanti*> BarreNelDock(QToolBar* dock) {
    return dock->findChildren<BarraPulsanti*>();
}

QToolBar* CreaDock(QMainWindow& principale, int ancoraggio) {
    auto* dock = new QToolBar(&principale);
    dock->setObjectName(PrefissoDock + QString::number(ancoraggio));
    dock->setProperty("Tag", ancoraggio);
    // A dock cannot be dragged or torn off: its edge changes only through the anchor in the file,
    // which its name and direction depend on.
    dock->setMovable(false);
    dock->setFloatable(false);
    dock->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(dock, &QWidget::customContextMenuRequested, dock, [dock](const QPoint& p) {
        // A right click on the free part of a dock passes 0, meaning no toolbar is aimed at, so
        // the popup offers only the list of toolbars.
        FinStrumenti->MostraMenuFS(dock->mapToGlobal(p), 0);
    });
    auto* contenitore = new QWidget(dock);
    contenitore->setObjectName(QStringLiteral("Contenitore"));
    auto* righe = new QBoxLayout(
        DockVerticale(ancoraggio) ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, contenitore);
    righe->setContentsMargins(0, 0, 0, 0);
    righe->setSpacing(2);
    righe->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    dock->addWidget(contenitore);
    const Qt::ToolBarArea area = AreaDock(ancoraggio);
    // The top and bottom docks take a row of their own beside the main toolbar.
    if (!DockVerticale(ancoraggio))
        principale.addToolBarBreak(area);
    principale.addToolBar(area, dock);
    return dock;
}

void RimuoviDock(QMainWindow& principale, QToolBar* dock) {
    // The break is looked up by the dock that follows it, so it must go before the dock leaves the
    // main window.
    if (principale.toolBarBreak(dock))
        principale.removeToolBarBreak(dock);
    principale.removeToolBar(dock);
    Rimuovi(dock);
}

// Takes toolbar n away wherever it stands; its place there replaces the one the file gave.
void RimuoviBarra(QMainWindow& principale, int n, InfoBarra& barra) {
    // Both forms are searched whatever barra says, because AncoraggioClick has already written the
    // new anchor while the toolbar still stands in the old form.
    const QString nome = NomeBarra(n);
    for (TFinStrumenti* finestra : principale.findChildren<TFinStrumenti*>(nome)) {
        barra.Sinistra = finestra->x();
        barra.Alto = finestra->y();
        Rimuovi(finestra);
    }
    for (QToolBar* dock : principale.findChildren<QToolBar*>()) {
        if (!dock->objectName().startsWith(PrefissoDock))
            continue;
        for (BarraPulsanti* docked : dock->findChildren<BarraPulsanti*>(nome)) {
            // Relative to the inner widget of the dock, the same measure that
            // SalvaPosizioneBarreStrumenti writes.
            barra.SinistraDock = docked->x();
            barra.AltoDock = docked->y();
            Rimuovi(docked);
        }
        // A dock lives only as long as it holds a toolbar; CostruisciDocked makes it again when
        // needed.
        if (BarreNelDock(dock).isEmpty())
            RimuoviDock(principale, dock);
    }
}

// The buttons of the registry's commands in the slots of the file, built from the last slot
// down, each before the ones already there; codes that are no numbers or not registered give
// none.
void CreaPulsanti(BarraPulsanti& barra, const QString& pulsanti) {
    if (pulsanti.trimmed().isEmpty())
        return;
    // Going down gives the file's order, since AggiungiPulsante puts the new button at the front.
    // With "12,,7" slot 3 adds 7, slot 2 is no number and adds nothing, and slot 1 puts 12 before
    // 7. No gap is left for the empty slot.
    for (int slot = std::clamp(NMaxIco.Valore(), 1, MassimoPulsanti); slot >= 1; --slot) {
        bool numero = false;
        const int codice = EstraiCampoSeparatore(pulsanti, ",", slot).trimmed().toInt(&numero);
        // Index 0 stands for not found, so entry 0 of ElencoComandi never gets a button.
        const int indice = numero ? CercaIndiceComando(codice) : 0;
        if (indice > 0)
            barra.AggiungiPulsante(
                slot, codice, StatoCAD.ElencoComandi[static_cast<size_t>(indice)]->Descrizione);
    }
    // A column's buttons all as wide as its widest caption needs.
    if (!barra.Verticale())
        return;
    const QList<QToolButton*> colonna =
        barra.findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    // Widths of 96, 130 and 96 all become 130. A row returns above and keeps the width of each
    // caption.
    int larghezza = 0;
    for (const QToolButton* p : colonna)
        larghezza = std::max(larghezza, p->width());
    for (QToolButton* p : colonna)
        p->setFixedWidth(larghezza);
}

void CostruisciFinestra(QMainWindow& principale, int n, const InfoBarra& barra) {
    // A floating column wraps after each button.
    auto* finestra = new TFinStrumenti(&principale, n, barra.Ancoraggio == -1);
    finestra->setObjectName(NomeBarra(n));
    finestra->setWindowTitle(Traduci(barra.Titolo));
    finestra->BoxBt->setProperty("Tag", barra.Ancoraggio);
    CreaPulsanti(*finestra->BoxBt, barra.Pulsanti);
    // Only after the buttons are in, since the size is worked out from their widths; the limits
    // that follow then cut that size down.
    finestra->AdattaDimensioneFinestra();
    // Kept on the screen, whatever the file says.
    const QRect schermo = principale.screen()->geometry();
    const int larghezza = std::min(finestra->width(), schermo.width() - 10);
    const int altezza = std::min(finestra->height(), schermo.height() - 10);
    finestra->resize(larghezza, altezza);
    // On a screen 1920 wide with a window of 200, a stored 1916 is beyond 1915 and becomes 1720,
    // while 1800 is kept. A negative value becomes 0.
    int sinistra = barra.Sinistra, alto = barra.Alto;
    if (sinistra > schermo.width() - 5)
        sinistra = schermo.width() - larghezza;
    if (sinistra < 0)
        sinistra = 0;
    if (alto > schermo.height() - 2)
        alto = schermo.height() - altezza;
    // Here 0 counts as out of range too, unlike the left side. The replacement depends on the
    // number, 25 for toolbar 3, so that several such toolbars do not cover each other's title.
    if (alto <= 0)
        alto = 5 * n + 10;
    finestra->move(sinistra, alto);
    // Needs the final size and place, so it follows the move. The event filter repeats it when the
    // main window is first activated.
    FuoriDallaTestata(principale, *finestra);
    finestra->show();
}

void CostruisciDocked(QMainWindow& principale, int n, const InfoBarra& barra) {
    const QString nomeDock = PrefissoDock + QString::number(barra.Ancoraggio);
    QToolBar* dock = principale.findChild<QToolBar*>(nomeDock);
    if (!dock)
        dock = CreaDock(principale, barra.Ancoraggio);
    QBoxLayout* righe = ContenutoDock(dock);
    auto* docked =
        new BarraPulsanti(n, DockVerticale(barra.Ancoraggio) ? Qt::Vertical : Qt::Horizontal,
                          QSize(LarghezzaPulsante, AltezzaPulsanteDock), righe->parentWidget());
    docked->setObjectName(NomeBarra(n));
    docked->setProperty("Tag", barra.Ancoraggio);
    docked->setToolTip(Traduci(barra.Titolo));
    CreaPulsanti(*docked, barra.Pulsanti);
    // The toolbars of a dock keep the order of their places in it.
    const QPoint posto(barra.SinistraDock, barra.AltoDock);
    // The wanted place is kept on the widget because the layout sets the real position. Later
    // toolbars are compared with this value, not with where the widget ended up.
    docked->setProperty("Posto", posto);
    // Compares across the dock first, then along it. In a top dock (300, 0) comes before (50, 30),
    // because the smaller y wins and x only decides between equal ones.
    const auto prima = [vertical = DockVerticale(barra.Ancoraggio)](QPoint a, QPoint b) {
        return vertical ? std::pair(a.x(), a.y()) < std::pair(b.x(), b.y())
                        : std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
    };
    int indice = 0;
    // Stops at the first toolbar whose place comes after the new one. Equal places do not stop it,
    // so toolbars with the default 0, 0 stand in the order they were built.
    while (indice < righe->count()) {
        QWidget* altro = righe->itemAt(indice)->widget();
        if (altro && prima(posto, altro->property("Posto").toPoint()))
            break;
        ++indice;
    }
    righe->insertWidget(indice, docked);
    docked->show();
}

} // namespace

BarraPulsanti::BarraPulsanti(int numero, Qt::Orientation verso, const QSize& pulsante,
                             QWidget* padre)
    : QWidget(padre), Numero(numero), Pulsante(pulsante) {
    Righe = new QBoxLayout(
        verso == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    Righe->setContentsMargins(0, 0, 0, 0);
    Righe->setSpacing(0);
    // Ties the widget to the size its layout asks for, so it grows as buttons are added and cannot
    // be stretched.
    Righe->setSizeConstraint(QLayout::SetFixedSize);
    // Its right click opens the toolbars' popup aimed at it, never the dock's.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

bool BarraPulsanti::Verticale() const {
    return Righe->direction() == QBoxLayout::TopToBottom;
}

// Adds a button in front of those present, so callers must add the last slot first. The slot only
// names the button; its position comes from the order of the calls.
void BarraPulsanti::AggiungiPulsante(int slot, int codice, const QString& descrizione) {
    auto* pulsante = new QToolButton(this);
    pulsante->setObjectName(QStringLiteral("Bt") + QString::number(slot));
    pulsante->setProperty("Tag", codice);
    pulsante->setAutoRaise(true);
    pulsante->setFocusPolicy(Qt::NoFocus);
    pulsante->setToolButtonStyle(Qt::ToolButtonTextOnly);
    pulsante->setToolTip(descrizione);
    // A single & in a button's text marks a shortcut letter and is not shown, so it is doubled.
    // The tooltip above takes the caption unchanged.
    pulsante->setText(QString(descrizione).replace(u'&', QStringLiteral("&&")));
    // The toolbar's button size is a minimum for the width: a caption of 50 pixels gives 96, one
    // of 150 gives 162. The height is fixed.
    pulsante->setFixedSize(
        std::max(Pulsante.width(),
                 pulsante->fontMetrics().horizontalAdvance(descrizione) + MarginePulsante),
        Pulsante.height());
    // The same as its menu item: through the registry, remembered for repetition.
    connect(pulsante, &QToolButton::clicked, this, [codice] {
        // The command may rebuild this very toolbar. Rimuovi only schedules the deletion, so the
        // button still exists when the call returns.
        EseguiComando(codice);
        TastieraAllaRigaComando();
    });
    Righe->insertWidget(0, pulsante);
}

void BarraPulsanti::mousePressEvent(QMouseEvent* evento) {
    if (evento->button() != Qt::RightButton || !FinStrumenti) {
        QWidget::mousePressEvent(evento);
        return;
    }
    // The popup belongs to FinStrumenti alone, so the toolbar passes its own number as the target.
    // Accepting the event keeps it from reaching the parent, whose handler would open the popup
    // again.
    FinStrumenti->MostraMenuFS(evento->globalPosition().toPoint(), Numero);
    evento->accept();
}

// A tool window of the main window, over it and under the dialogs opened later; it never
// takes the keyboard, which stays where typed points go.
TFinStrumenti::TFinStrumenti(QMainWindow* principale, int numero, bool verticale)
    : QWidget(principale, Qt::Tool | Qt::WindowDoesNotAcceptFocus | Qt::CustomizeWindowHint |
                              Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Numero(numero) {
    setObjectName(numero == 0 ? QStringLiteral("FinStrumenti") : NomeBarra(numero));
    ImpostaTestoTradotto(this, QStringLiteral("Strumenti"));
    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(BordoFinestra, BordoFinestra, BordoFinestra, BordoFinestra);
    colonna->setSpacing(0);
    BoxBt = new BarraPulsanti(numero, verticale ? Qt::Vertical : Qt::Horizontal,
                              QSize(LarghezzaPulsante, AltezzaPulsanteFinestra), this);
    BoxBt->setObjectName(QStringLiteral("BoxBt"));
    colonna->addWidget(BoxBt);
    SbExample = new QToolButton(this);
    SbExample->setObjectName(QStringLiteral("SbExample"));
    SbExample->hide();
    // Only instance 0 has the popup and watches the main window. In the numbered toolbars
    // PMFunzioniFS is not created here, which is why they go through FinStrumenti to show it.
    if (numero == 0) {
        CreaMenuFS();
        principale->installEventFilter(this);
    }
}

bool TFinStrumenti::eventFilter(QObject* oggetto, QEvent* evento) {
    // Runs once, at the first activation, when the header is on the screen and its place can be
    // measured. The name pattern takes the floating toolbars and leaves out instance 0.
    if (evento->type() == QEvent::WindowActivate && !PrincipaleAttivata &&
        oggetto == parentWidget()) {
        PrincipaleAttivata = true;
        for (TFinStrumenti* barra : parentWidget()->findChildren<TFinStrumenti*>(
                 QRegularExpression(QStringLiteral("^") + PrefissoBarra),
                 Qt::FindDirectChildrenOnly))
            FuoriDallaTestata(*static_cast<QMainWindow*>(parentWidget()), *barra);
    }
    // The event is only observed: the base result lets it go on to the main window.
    return QWidget::eventFilter(oggetto, evento);
}

void TFinStrumenti::CreaMenuFS() {
    PMFunzioniFS = new QMenu(this);
    PMFunzioniFS->setObjectName(QStringLiteral("PMFunzioniFS"));
    QMenu* posizione = PMFunzioniFS->addMenu(QString());
    Posizione = posizione->menuAction();
    Posizione->setObjectName(QStringLiteral("Posizione1"));
    ImpostaTestoTradotto(Posizione, QStringLiteral("Posizione"));
    // An entry without a name becomes a separator, dividing the docks from the floating forms. The
    // numbers are the anchor types that AncoraggioClick writes to the file.
    const struct {
        const char* Nome;
        const char* Titolo;
        int Ancoraggio;
    } voci[] = {{"AncoraASinistra1", "Ancora A Sinistra", AncoraSinistra},
                {"AncoraADestra1", "Ancora A Destra", AncoraDestra},
                {"AncoraSopra1", "Ancora Sopra", AncoraSopra},
                {"AncoraSotto1", "Ancora Sotto", AncoraSotto},
                {nullptr, nullptr, 0},
                {"FinestraOrizzontale1", "Finestra Orizzontale", 0},
                {"FinestraVerticale1", "Finestra Verticale", -1}};
    for (const auto& v : voci) {
        if (!v.Nome) {
            posizione->addSeparator();
            continue;
        }
        QAction* voce = posizione->addAction(QString());
        voce->setObjectName(QString::fromLatin1(v.Nome));
        ImpostaTestoTradotto(voce, QString::fromLatin1(v.Titolo));
        connect(voce, &QAction::triggered, this,
                [this, ancoraggio = v.Ancoraggio] { AncoraggioClick(ancoraggio); });
    }
    Adattadimensione1 = PMFunzioniFS->addAction(QString());
    Adattadimensione1->setObjectName(QStringLiteral("Adattadimensione1"));
    ImpostaTestoTradotto(Adattadimensione1, QStringLiteral("Adatta dimensione"));
    connect(Adattadimensione1, &QAction::triggered, this, &TFinStrumenti::Adattadimensione1Click);
    // Toolbar items are appended after this by AggiornaVoceBarra; what stands before it applies to
    // the toolbar aimed at.
    SeparatoreFS = PMFunzioniFS->addSeparator();
    EsempioLink1 = PMFunzioniFS->addAction(QStringLiteral("EsempioLink"));
    EsempioLink1->setObjectName(QStringLiteral("EsempioLink1"));
    EsempioLink1->setVisible(false);
    connect(PMFunzioniFS, &QMenu::aboutToShow, this, &TFinStrumenti::PMFunzioniFSPopup);
}

bool TFinStrumenti::event(QEvent* evento) {
    // Losing activation is when a floating toolbar's place is stored, so a drag is written
    // afterwards and not during the movement. The event still goes to the base class below.
    if (evento->type() == QEvent::WindowDeactivate)
        FormDeactivate();
    else if (evento->type() == QEvent::MouseButtonPress &&
             static_cast<QMouseEvent*>(evento)->button() == Qt::RightButton && FinStrumenti)
        FinStrumenti->MostraMenuFS(static_cast<QMouseEvent*>(evento)->globalPosition().toPoint(),
                                   Numero);
    return QWidget::event(evento);
}

void TFinStrumenti::FormDeactivate() {
    // Instance 0 has no section to write to. The name test also silences a toolbar being taken
    // away, because Rimuovi has cleared its name.
    if (Numero <= 0 || !objectName().startsWith(PrefissoBarra))
        return;
    InfoBarra barra;
    barra.Sinistra = x();
    barra.Alto = y();
    PosizioneBarra.Scrivi(barra, QString::number(Numero));
}

void TFinStrumenti::AdattaDimensioneFinestra() {
    // A row is as wide as its buttons together, a column as its widest button.
    int larghezza = BoxBt->Pulsante.width(), altezza = BoxBt->Pulsante.height();
    const QList<QToolButton*> pulsanti =
        BoxBt->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    // Without buttons the window keeps the size of a single one, so there is still something to
    // see and to right-click.
    if (!pulsanti.isEmpty()) {
        // Two buttons of 96 and 120 in a row give 216, and the borders make it 224 by 31. Three in
        // a column are as wide as the widest and 69 high, 77 with the borders.
        int somma = 0, massima = 0;
        for (const QToolButton* p : pulsanti) {
            somma += p->width();
            massima = std::max(massima, p->width());
        }
        if (BoxBt->Verticale()) {
            larghezza = massima;
            altezza = static_cast<int>(pulsanti.size()) * BoxBt->Pulsante.height();
        } else {
            larghezza = somma;
        }
    }
    resize(larghezza + 2 * BordoFinestra, altezza + 2 * BordoFinestra);
}

void TFinStrumenti::MostraMenuFS(const QPoint& schermo, int barra) {
    // Set before the popup opens, because its aboutToShow handler reads it. It keeps its value
    // after that, since the chosen item's handler needs it too.
    BarraBersaglio = barra;
    PMFunzioniFS->popup(schermo);
}

void TFinStrumenti::PMFunzioniFSPopup() {
    // With no target the position and size items are hidden, as they would have no toolbar to act
    // on.
    const bool bersaglio = BarraBersaglio != 0;
    Posizione->setVisible(bersaglio);
    Adattadimensione1->setVisible(bersaglio);
    SeparatoreFS->setVisible(bersaglio);
    const int barre = NumeroBarre();
    for (int n = 1; n <= barre; ++n)
        AggiornaVoceBarra(n);
    CalcolaEstensioneVisibile();
    RigeneraDisegno(true);
}

void TFinStrumenti::AggiornaVoceBarra(int n) {
    const QString parte = QString::number(n);
    // A toolbar without a title of its own is not listed.
    const QString titolo = Title.ValoreOppure(QString(), parte);
    // The title is read with an empty fallback instead of the setting's own default; otherwise
    // every number without a title would be listed as "Barra personalizzata".
    if (Traduci(titolo).trimmed().isEmpty())
        return;
    const bool visibile = Visible.Valore(parte);
    const QString nome = PrefissoVoce + NomeBarra(n);
    // The popup lives on between openings, so an item made earlier is found by name and only its
    // check mark is brought up to date. Adding without looking would list the toolbar again at
    // each opening.
    for (QAction* voce : PMFunzioniFS->actions()) {
        if (voce->objectName() == nome) {
            voce->setChecked(visibile);
            return;
        }
    }
    QAction* voce = PMFunzioniFS->addAction(QString());
    voce->setObjectName(nome);
    ImpostaTestoTradotto(voce, titolo);
    voce->setCheckable(true);
    voce->setChecked(visibile);
    voce->setData(n);
    connect(voce, &QAction::triggered, this, [this, voce] { EsempioLink1Click(voce); });
}

void TFinStrumenti::EsempioLink1Click(QAction* voce) {
    if (!voce->objectName().toUpper().startsWith(PrefissoVoce))
        return;
    const int n = voce->data().toInt();
    // The item has already turned its check mark: it is the toolbar's new state.
    Visible.Scrivi(voce->isChecked(), QString::number(n));
    CostruisciBarraStrumenti(n);
}

// Rebuilding does the fitting: RimuoviBarra picks up the present place and CostruisciFinestra
// works the size out again from the buttons.
void TFinStrumenti::Adattadimensione1Click() {
    if (BarraBersaglio != 0)
        CostruisciBarraStrumenti(BarraBersaglio);
}

void TFinStrumenti::AncoraggioClick(int ancoraggio) {
    if (BarraBersaglio == 0)
        return;
    // Written before the rebuild, which takes the anchor from the file. Visibility is left alone.
    AnchorType.Scrivi(ancoraggio, QString::number(BarraBersaglio));
    CostruisciBarraStrumenti(BarraBersaglio);
}

void CaricaBarreStrumenti() {
    QMainWindow* principale = Principale();
    if (!principale)
        return;
    if (auto* barraMenu = principale->findChild<QToolBar*>(QStringLiteral("BarraMenu"))) {
        // Only the value 1 shows the main toolbar. This is settled before the toolbars are built,
        // because FuoriDallaTestata counts it only while it is visible.
        const int barra = ProgrammaIni::BarraStrumenti.Valore();
        barraMenu->setProperty("Tag", barra);
        barraMenu->setVisible(barra == 1);
    }
    const int barre = NumeroBarre();
    for (int n = 1; n <= barre; ++n)
        CostruisciBarraStrumenti(n);
}

void CostruisciBarraStrumenti(int n) {
    QMainWindow* principale = Principale();
    if (!principale)
        return;
    InfoBarra barra;
    // Fallback places for a floating toolbar, which must be in the record before the read because
    // Left and Top take their default from it. Toolbar 3 gets 45, 60, and the steps keep new
    // toolbars from lying exactly on each other.
    barra.Sinistra = 5 * n + 30;
    barra.Alto = 10 * n + 30;
    ImpostazioniBarra.Leggi(barra, QString::number(n));
    // After the read, so that the place on the screen wins over the stored one, and before the
    // visibility test, so that a toolbar just switched off disappears.
    RimuoviBarra(*principale, n, barra);
    if (!barra.Visibile)
        return;
    // Anchors outside 1 to 4 float; of these only -1 makes a column, so an unknown value such as 9
    // gives a floating row.
    if (barra.Ancoraggio >= AncoraSinistra && barra.Ancoraggio <= AncoraSotto)
        CostruisciDocked(*principale, n, barra);
    else
        CostruisciFinestra(*principale, n, barra);
}

void SalvaPosizioneBarreStrumenti() {
    QMainWindow* principale = Principale();
    if (!principale)
        return;
    // A floating toolbar that never took the keyboard was never deactivated either.
    for (TFinStrumenti* finestra : principale->findChildren<TFinStrumenti*>())
        if (finestra->isVisible())
            finestra->FormDeactivate();
    // Docked toolbars are not windows and get no deactivation of their own, so their places are
    // written here. These decide the order in the dock at the next build.
    for (QToolBar* dock : principale->findChildren<QToolBar*>()) {
        if (!dock->objectName().startsWith(PrefissoDock))
            continue;
        for (BarraPulsanti* docked : BarreNelDock(dock)) {
            if (!docked->objectName().toUpper().startsWith(PrefissoBarra))
                continue;
            InfoBarra barra;
            barra.SinistraDock = docked->x();
            barra.AltoDock = docked->y();
            PosizioneBarraDock.Scrivi(barra, QString::number(docked->Numero));
        }
    }
}
