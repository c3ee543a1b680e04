// The main window's CAD menus, its toolbar buttons, the mode buttons and the drawing's
// popup menu.
#include "shell/TFinPrincipale.h"

#include "cad/dwg/CADConvertiDwg.h"
#include "cad/edit/CADLayer.h"
#include "cad/edit/TFinCongelaScongela.h"
#include "cad/edit/TFinImpostaOsnap.h"
#include "cad/files/CADSalva.h"
#include "cad/input/CADSelezione.h"
#include "cad/links/CADAggancio.h"
#include "cad/links/CADCollegaOle.h"
#include "cad/links/TFinAggancioCAD.h"
#include "cad/tools/TFinEliminaLayer.h"
#include "cad/tools/TFinInterpola.h"
#include "cad/tools/TFinSetCaratteri.h"
#include "cad/tools/TFinTipoControllo.h"
#include "forms/DialoghiFileQt.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADGriglia.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/CADUcs.h"
#include "foundation/CADZoom.h"
#include "foundation/InformazioniSistema.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "print/REMain.h"
#include "shell/CADCommandi.h"
#include "shell/CADTraduzioni.h"
#include "shell/TFinPresent2.h"
#include "shell/TFinPrincipaleRilievo.h"
#include "shell/TFinStrumenti.h"
#include "shell/VELCommand.h"
#include "survey/jobs/TFinBrowse.h"

#include <QAction>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// A command item: it carries its command code as its tag and runs it through the registry,
// which records it as the command to repeat.
// An item whose caption follows the language.
QAction* VoceTradotta(QMenu* menu, const char* titolo) {
    // The action is born with no caption: ImpostaTestoTradotto supplies it and ties it to the
    // language. Titles go through fromUtf8 because some hold accented letters, such as
    // "Proprietà"; object names are plain ASCII, so fromLatin1 is enough for them.
    QAction* azione = menu->addAction(QString());
    ImpostaTestoTradotto(azione, QString::fromUtf8(titolo));
    return azione;
}

// Adds a command item: its caption follows the language, and triggering it hands its code to
// EseguiComando. An item created without `tasto` gets an empty shortcut, which ScorciatoiaMenu
// never matches.
QAction* VoceComando(QMenu* menu, const char* nome, const char* titolo, int codice,
                     const QKeySequence& tasto = {}) {
    QAction* azione = VoceTradotta(menu, titolo);
    azione->setObjectName(QString::fromLatin1(nome));
    azione->setData(codice);
    azione->setShortcut(tasto);
    // The lambda holds its own copy of the code and does not read the action's data, so changing
    // the data later would not change what the item runs. The menu is the connection's context, so
    // the connection ends with the menu.
    QObject::connect(azione, &QAction::triggered, menu, [codice] { EseguiComando(codice); });
    return azione;
}

// An item with its own handler.
template <class Gestore>
QAction* Voce(QMenu* menu, const char* nome, const char* titolo, Gestore gestore) {
    // Unlike VoceComando it stores no command code and does not pass through EseguiComando, unless
    // the handler itself does so. Use it for actions that have no registry entry or that need the
    // window.
    QAction* azione = VoceTradotta(menu, titolo);
    azione->setObjectName(QString::fromLatin1(nome));
    QObject::connect(azione, &QAction::triggered, menu, gestore);
    return azione;
}

// Takes an item out of sight but leaves it in its menu under its object name, so findChild still
// reaches it and it can be shown again. `disabilita` also turns it off.
void Nascondi(QAction* azione, bool disabilita = false) {
    azione->setVisible(false);
    if (disabilita)
        azione->setEnabled(false);
}

// The object name goes on the submenu's action, not on the QMenu. AggiornaMenuUcs relies on this:
// it looks for QAction objects by name, and disabling "DisegnaCerchio" there closes off the whole
// circle submenu.
QMenu* Sottomenu(QMenu* menu, const char* nome, const char* titolo) {
    QMenu* sotto = menu->addMenu(QString());
    sotto->menuAction()->setObjectName(QString::fromLatin1(nome));
    ImpostaTestoTradotto(sotto->menuAction(), QString::fromUtf8(titolo));
    return sotto;
}

// The caption is set on the menu's action, the object that the menu bar displays, so the same
// translation helper serves both menus and items.
QMenu* MenuBarra(QMenuBar* barra, const char* titolo) {
    QMenu* menu = barra->addMenu(QString());
    ImpostaTestoTradotto(menu->menuAction(), QString::fromUtf8(titolo));
    return menu;
}

// The mode switches: a menu item of "&Vista" and a button of the panel each, both showing
// the state kept in CAD.INI.
struct Modalita {
    // CreaModalitaVista gives this name to the item and MostraModalita looks it up again, using
    // the result without a null check, so it must be unique within the window.
    const char* Nome;     // the menu item
    const char* Titolo;   // its caption
    // CreaPannelloComandi names the button with this, and both CreaModalitaVista and
    // MostraModalita find the button through it, again without a null check.
    const char* Pulsante; // the panel's button and its caption
    const char* Testo;
    const Impostazione<bool>& Attivata; // where CAD.INI keeps it
    // Null only for the draft mode. Where present it ends with a space, because the state word is
    // appended directly to form the dictionary key.
    const char* Messaggio;              // translated with "attivata" / "disattivata" as one text
    // Pointer to the flag inside StatoCAD, read as `StatoCAD.*m.Valore`. It lets one handler flip
    // whichever mode it belongs to, and it also identifies the mode when the grid or the user
    // system needs extra work.
    bool TStatoCAD::*Valore;
};

// The order is part of the contract: CreaPannelloComandi pairs entry i with the i-th of its button
// pointers. The table must also outlive the window, because the handlers made in CreaModalitaVista
// keep references to its entries.
const Modalita Modi[] = {
    {"VistaModalitaBozza", "Modalità &Bozza", "SpeedBozza", "BOZZA", CadIni::ModalitaBozza, nullptr,
     &TStatoCAD::ModalitaBozza},
    {"VistaModalitaOrto", "Modalità O&rto", "SpeedOrto", "ORTO", CadIni::ModalitaOrto,
     "Modalità orto ", &TStatoCAD::ModalitaOrto},
    {"VistaModalitaGriglia", "Modalità &Griglia", "SpeedGriglia", "GRIGLIA", CadIni::GrigliaAttiva,
     "Modalità griglia ", &TStatoCAD::GrigliaAttiva},
    {"VistaModalitaSnap", "Modalità &Snap", "SpeedSnap", "SNAP", CadIni::SnapGriglia,
     "Modalità snap ", &TStatoCAD::SnapGriglia},
    {"VistaModalitaUcs", "Modalità &Ucs", "SpeedUcs", "UCS", CadIni::UcsAttivo, "Modalità UCS ",
     &TStatoCAD::UcsAttivo},
};

// Builds the line shown when a mode changes. For ORTO switched on, "Modalità orto " and "attivata"
// are joined before translation, so the dictionary is asked for "Modalità orto attivata" as a
// whole; for BOZZA the two parts are translated separately and joined with a space.
QString MessaggioModalita(const Modalita& m, bool attiva) {
    const char* stato = attiva ? "attivata" : "disattivata";
    // The draft message is made of two texts of the dictionary.
    if (!m.Messaggio)
        return Traduci("Modalità bozza") + ' ' + Traduci(stato);
    return Traduci(QString::fromUtf8(m.Messaggio) + QString::fromLatin1(stato));
}

// The items that a user system cannot serve: its circles, arcs and ellipses are not built.
const char* const VociSenzaUcs[] = {"DisegnaCerchio",   "DisegnaCerchio3P", "DisegnaCerchioCR",
                                    "DisegnaCerchioCP", "DisegnaArco",      "DisegnaArco3P",
                                    "DisegnaArcoCR",    "DisegnaArcoCP",    "DisegnaEllisse"};

} // namespace

// Buttons, separators and combos appear in the order they are added here. BarraMenu must be
// assigned before anything else, since both the local helper and CreaElenchi add to it.
void TFinPrincipale::CreaBarraMenu() {
    BarraMenu = addToolBar("BarraMenu");
    BarraMenu->setObjectName("BarraMenu");
    BarraMenu->setMovable(false);
    BarraMenu->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The buttons call their routines directly: they do not become the command to repeat.
    // Printing, the layer manager and the entity list start as their commands do, and say
    // so while those are not built.
    auto pulsante = [this](const char* nome, const char* suggerimento, const char* testo,
                           auto gestore) {
        // The caption and the tooltip are registered for translation separately, because short
        // captions such as "Z+" need the fuller "Zoom In" as their hint.
        QAction* azione = BarraMenu->addAction(QString());
        azione->setObjectName(QString::fromLatin1(nome));
        ImpostaTestoTradotto(azione, QString::fromUtf8(testo));
        ImpostaSuggerimentoTradotto(azione, QString::fromUtf8(suggerimento));
        connect(azione, &QAction::triggered, this, gestore);
        return azione;
    };
    pulsante("SpeedNuovo", "Nuovo", "Nuovo", [] { CreaNuovoDisegno(1); });
    pulsante("SpeedApri", "Apri", "Apri", [] { CaricaFileDisegno(QString(), true); });
    pulsante("SpeedSalva", "Salva", "Salva", [] { SalvaDisegno(); });
    pulsante("SpeedStampa", "Stampa", "Stampa", [] { AvviaComandoDiretto(605); });
    BarraMenu->addSeparator();
    pulsante("SpeedZoomIn", "Zoom In", "Z+", [] { EseguiZoomIn(); });
    pulsante("SpeedZoomOut", "Zoom Out", "Z-", [] { EseguiZoomOut(); });
    pulsante("SpeedZoomFinestra", "Zoom Finestra", "ZF", [] { AvviaZoomFinestra(); });
    pulsante("SpeedZoomEstensione", "Zoom Estensione", "ZE", [] { EseguiZoomEstensione(); });
    pulsante("SpeedZoomPrecedente", "Zoom Precedente", "ZP", [] { EseguiZoomPrecedente(); });
    BarraMenu->addSeparator();
    pulsante("SpeedLayer", "Layer", "Layer", [] { AvviaComandoDiretto(500); });
    // Called at this point so that the layer, line type and colour combos stand right after the
    // Layer button. They take BarraMenu as their parent, so it must already exist.
    CreaElenchi();
    BarraMenu->addSeparator();
    pulsante("SpeedLista", "Lista", "Lista", [this] { EditaListaClick(); });
    pulsante("SpeedPan", "Pan Spostamento", "Pan", [] { AvviaPan(); });
    // The exception among these buttons: it goes through EseguiComando with code 99 and carries
    // that code as its data, as the items made by VoceComando do.
    QAction* immagine = pulsante("ProprietaImmagineButton", "Proprieta' immagine", "Immagine",
                                 [] { EseguiComando(99); });
    immagine->setData(99);
    pulsante("SpeedAttiva", "AutoCAD OLE", "OLE", [] { TrasferisciDisegnoOle(); });
    // A right click on it opens the toolbars' popup, aimed at none.
    BarraMenu->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt emits this signal only under the custom context menu policy set just above. The point
    // arrives in the toolbar's own coordinates, hence the mapToGlobal before the popup is placed.
    connect(BarraMenu, &QWidget::customContextMenuRequested, this, [this](const QPoint& punto) {
        // FinStrumenti is read when the click comes, not when the connection is made, so it may be
        // created after this toolbar but must exist by the first right click.
        FinStrumenti->MostraMenuFS(BarraMenu->mapToGlobal(punto), 0);
    });
}

// Builds the row of mode buttons without connecting them; CreaModalitaVista does that later.
// BarraStato must already exist, and this must run before CreaMenu, which looks the buttons up in
// PannelloComandi.
void TFinPrincipale::CreaPannelloComandi(QLayout* contenitore) {
    PannelloComandi = new QFrame(BarraStato);
    PannelloComandi->setObjectName("PannelloComandi");
    auto* riga = new QHBoxLayout(PannelloComandi);
    riga->setContentsMargins(0, 0, 0, 0);
    riga->setSpacing(2);
    // Listed in the same order as Modi. A mode added to that table needs its pointer here too,
    // since the loop runs over the table's length and indexes this array with it.
    QToolButton** pulsanti[] = {&SpeedBozza, &SpeedOrto, &SpeedGriglia, &SpeedSnap, &SpeedUcs};
    for (size_t i = 0; i < std::size(Modi); ++i) {
        auto* pulsante = new QToolButton(PannelloComandi);
        pulsante->setObjectName(QString::fromLatin1(Modi[i].Pulsante));
        pulsante->setText(QString::fromLatin1(Modi[i].Testo));
        // A checkable button flips its own look at the click, before any handler runs; the mode
        // handler then sets it from the actual flag, so the two cannot drift apart.
        pulsante->setCheckable(true);
        // Clicking a mode button leaves the keyboard focus where it was, so a command being typed
        // in the command line is not interrupted.
        pulsante->setFocusPolicy(Qt::NoFocus);
        riga->addWidget(pulsante);
        *pulsanti[i] = pulsante;
    }
    riga->addStretch();
    contenitore->addWidget(PannelloComandi);
}

// The call order is the order of the menus in the bar, with the survey menu between Edita and
// Utility. CreaMenuVista needs the panel's buttons, so CreaPannelloComandi has to come first.
void TFinPrincipale::CreaMenu() {
    CreaMenuFile();
    CreaMenuModifica();
    CreaMenuVista();
    CreaMenuDisegna();
    CreaMenuImposta();
    CreaMenuEdita();
    CreaMenuRilievo(menuBar());
    CreaMenuUtility();
    CreaMenuInfo();
    CreaMenuRapido();
}

void TFinPrincipale::CreaMenuFile() {
    QMenu* file = MenuBarra(menuBar(), "&File");
    VoceComando(file, "FileNuovo", "&Nuovo", 600);
    VoceComando(file, "FileApri", "&Apri...", 601, Qt::Key_F3);
    VoceComando(file, "FileSalva", "Sal&va", 602, Qt::Key_F2);
    VoceComando(file, "FileSalvaConNome", "Salva &Con Nome...", 603);
    VoceComando(file, "FileInserisciImmagine", "Inserisci immagine...", 98);
    VoceComando(file, "FileImporta", "Impor&ta...", 604);
    file->addSeparator();
    // Linking and exporting are started by methods of the window and have no command code, so they
    // are made with Voce and are not offered for repetition.
    Voce(file, "FileCollega", "Col&lega...", [this] { FileCollegaClick(); });
    Voce(file, "FileEsporta", "E&sporta...", [this] { FileEsportaClick(); });
    file->addSeparator();
    // Ctrl+P prints; the previous view has no shortcut of its own.
    VoceComando(file, "FileStampa", "Sta&mpa...", 605, QKeySequence(Qt::CTRL | Qt::Key_P));
    // The printer set-up of the Windows edition: kept out of sight, as there.
    QAction* stampante = VoceTradotta(file, "Imposta stampante");
    stampante->setObjectName("FileImpostaStampante");
    Nascondi(stampante);
    Nascondi(VoceComando(file, "EseguiTag", "EseguiTag", 0));
    AggiungiVociRilievo(file, MenuCAD::File);
    file->addSeparator();
    // The slots are created once, up to MassimoFileRecenti, and later only relabelled and shown or
    // hidden. A click reads the caption as it stands at that moment: "&2 /lavori/pianta.dis" loses
    // its first three characters to mid(3) and leaves "/lavori/pianta.dis" to be opened.
    for (int n = 1; n <= MassimoFileRecenti; ++n) {
        QAction* recente = file->addAction(QString());
        recente->setObjectName(QStringLiteral("FileRiapriD%1").arg(n));
        // The caption after its "&n " prefix names the drawing.
        connect(recente, &QAction::triggered, this,
                [recente] { CaricaFileDisegno(recente->text().mid(3).trimmed().left(200), true); });
        // Slot n goes to index n - 1, the same index that AggiornaMenuFileRecenti uses for
        // StatoCAD.FileRecenti.
        FileRiapri.append(recente);
    }
    // A caption rather than a choice: it stays disabled, and AggiornaMenuFileRecenti shows it only
    // while the list of recent drawings is empty.
    MI_Disegniprecedenti = VoceTradotta(file, "Disegni precedenti");
    MI_Disegniprecedenti->setObjectName("MI_Disegniprecedenti");
    MI_Disegniprecedenti->setEnabled(false);
    // Refreshing at each opening picks up drawings opened since the last time, without every
    // change to the list having to notify the menu.
    connect(file, &QMenu::aboutToShow, this, &TFinPrincipale::AggiornaMenuFileRecenti);
    // The slots have no caption yet, so this first call fills them and hides the empty ones before
    // the menu is ever opened.
    AggiornaMenuFileRecenti();
    file->addSeparator();
    // close() sends the window a close event, so leaving from the menu takes the same route
    // through closeEvent as the title bar's button.
    Voce(file, "FileEsci", "&Esci", [this] { close(); });
}

void TFinPrincipale::CreaMenuModifica() {
    QMenu* modifica = MenuBarra(menuBar(), "&Modifica");
    ModificaAnnulla = VoceComando(modifica, "ModificaAnnulla", "&Annulla", 120,
                                  QKeySequence(Qt::CTRL | Qt::Key_Z));
    // While the item is disabled ScorciatoiaMenu does not count Ctrl+Z as a menu shortcut.
    ModificaAnnulla->setEnabled(false);
    modifica->addSeparator();
    VoceComando(modifica, "ModificaSelezioneFinestra", "Selezione &Finestra", 397);
    VoceComando(modifica, "ModificaSelezionaTutto", "&Seleziona Tutto", 398);
    // Esc is shown beside the item but works only inside the menu: typed in the command line
    // it must reach the command in progress, and on its release it deselects anyway.
    QAction* deseleziona = VoceComando(modifica, "ModificaDeselezionaTutto", "&Deseleziona Tutto",
                                       399, Qt::Key_Escape);
    deseleziona->setShortcutContext(Qt::WidgetShortcut);
    modifica->addSeparator();
    VoceComando(modifica, "ModificaCongelaLayer", "Congela &Layer", 299);
    VoceComando(modifica, "ModificaCambiaLayer", "Ca&mbia Layer", 298);
    VoceComando(modifica, "ModificaColoreLayer", "C&olore Layer", 296);
    Voce(modifica, "ModificaCongScong", "Congela/Sco&ngela...", [] { MostraCongelaScongela(); });
    Voce(modifica, "ModificaScongelaTutto", "Scongela &Tutto", [] { ScongelaTuttiLayer(); });
    Voce(modifica, "ModificaEliminaLayerVuoti", "&Elimina Layer Vuoti...",
         [] { MostraEliminaLayerVuoti(); });
    modifica->addSeparator();
    VoceComando(modifica, "ModificaCancella", "&Cancella", 122);
    // Code 121 is also behind "&Lista" of the Edita menu and EditaListaClick, and 124 is shared
    // with ModificaProprietaMultiploClick. A change to either command therefore shows in several
    // menus and in the popup.
    VoceComando(modifica, "ModificaProprieta", "&Proprietà", 121,
                QKeySequence(Qt::CTRL | Qt::Key_1));
    VoceComando(modifica, "ModificaProprietaMultiplo", "Proprietà M&ultiplo", 124,
                QKeySequence(Qt::CTRL | Qt::Key_2));
    Voce(modifica, "ModificaControllaEntita", "Cont&rolla Entità...",
         [] { ControllaEntitaDisegno(); });
    AggiungiVociRilievo(modifica, MenuCAD::Modifica);
}

void TFinPrincipale::CreaMenuVista() {
    QMenu* vista = MenuBarra(menuBar(), "&Vista");
    Voce(vista, "VistaRigenera", "&Rigenera", [] { ComandoRigenera(); });
    Voce(vista, "VistaRidisegna", "Ri&disegna", [] { ComandoRidisegna(); });
    vista->addSeparator();
    // Through the registry, unlike the toolbar's buttons: they become the command to repeat
    // and the command in progress resumes after the view change.
    VoceComando(vista, "Vista102", "Zoom I&n", 102, QKeySequence(Qt::CTRL | Qt::Key_I));
    VoceComando(vista, "Vista103", "Zoom &Out", 103, QKeySequence(Qt::CTRL | Qt::Key_O));
    VoceComando(vista, "Vista101", "Zoom &Finestra", 101, QKeySequence(Qt::CTRL | Qt::Key_W));
    VoceComando(vista, "Vista104", "Zoom &Estensione", 104, QKeySequence(Qt::CTRL | Qt::Key_E));
    // Ctrl+A means Zoom Tutto here, not the customary select all: that is "&Seleziona Tutto" in
    // the Modifica menu, code 398, which has no shortcut.
    VoceComando(vista, "Vista105", "Zoo&m Tutto", 105, QKeySequence(Qt::CTRL | Qt::Key_A));
    VoceComando(vista, "Vista106", "Zoom &Precedente", 106);
    VoceComando(vista, "Vista123", "P&an", 123);
    // The 3-D viewpoints have no command behind them yet: the submenu stays out of sight.
    QMenu* punti = Sottomenu(vista, "VistaPuntiDiVista3D", "Punti di vista &3D");
    // Hiding the submenu's action removes the whole submenu from view, while the items below are
    // still created and named inside it.
    Nascondi(punti->menuAction());
    // `Nascosta` hides single viewpoints on their own account, so they would remain out of sight
    // even if the submenu were shown.
    const struct {
        const char* Nome;
        const char* Titolo;
        int Codice;
        bool Nascosta;
    } vedute[] = {{"Vista3DPersonalizzata", "&Personalizzata", 800, true},
                  {"Vista3DRuota", "Ruota il punto di vista", 801, false},
                  {"Vista3DAlto", "&Alto", 810, false},
                  {"Vista3DBasso", "&Basso", 811, false},
                  {"Vista3DSinistra", "&Sinistra", 812, false},
                  {"Vista3DDestra", "&Destra", 813, false},
                  {"Vista3DFronte", "&Fronte", 814, false},
                  {"Vista3DRetro", "&Retro", 815, false},
                  {"Vista3DSO", "SO assonometrico", 816, false},
                  {"Vista3DSE", "SE assonometrico", 817, false},
                  {"Vista3DNE", "NE assonometrico", 818, false},
                  {"Vista3DNO", "NO assonometrico", 819, false},
                  {"Vista3DPercorso", "Imposta percorso", 820, true},
                  {"Vista3DMovimento", "&Movimento", 821, true}};
    for (const auto& v : vedute) {
        QAction* voce = VoceComando(punti, v.Nome, v.Titolo, v.Codice);
        if (v.Nascosta)
            Nascondi(voce);
    }
    AggiungiVociRilievo(vista, MenuCAD::Vista);
    vista->addSeparator();
    Voce(vista, "VistaFinestraDiTesto", "Finestra Di &Testo...", [this] {
        // The texts are collected at the click, from row 0 downwards, so the window receives the
        // message list as it is at that moment.
        QStringList righe;
        for (int i = 0; i < Messaggio->count(); ++i)
            righe.append(Messaggio->item(i)->text());
        UI().MostraFinestraTesto(Traduci("Finestra di testo"), righe, false,
                                 QStringLiteral("MESSAGES_LOG"), true);
    });
    // The toolbars' popup, aimed at none, at a fixed place of the screen.
    Voce(vista, "Barrestrumenti1", "Barre strumenti...",
         [] { FinStrumenti->MostraMenuFS(QPoint(100, 100), 0); });
    // The mode items come last in the menu, after their own separator. This call fails without the
    // buttons made by CreaPannelloComandi.
    CreaModalitaVista(vista);
}

// Mode switches: each flips its setting, checks its item and presses its button alike,
// says so, and keeps it in CAD.INI for the next start.
void TFinPrincipale::CreaModalitaVista(QMenu* vista) {
    vista->addSeparator();
    // The loop variable must remain a reference: the handler below captures it by reference and
    // runs long after this loop ends, so a local copy would be gone by then.
    for (const Modalita& m : Modi) {
        QAction* voce = VoceTradotta(vista, m.Titolo);
        voce->setObjectName(QString::fromLatin1(m.Nome));
        voce->setCheckable(true);
        auto* pulsante = PannelloComandi->findChild<QToolButton*>(QString::fromLatin1(m.Pulsante));
        // The button only triggers the menu item, so both share one handler. `clicked` comes from
        // the user's click and not from setChecked, so setting the button's state inside the
        // handler does not start it again.
        connect(pulsante, &QToolButton::clicked, voce, &QAction::trigger);
        connect(voce, &QAction::triggered, this, [this, &m, voce, pulsante] {
            // The flag in StatoCAD decides, not the widgets. With the flag false, a click on the
            // button checks the button, the trigger checks the item, the flag becomes true and
            // both are set to true; a click on the item alone ends the same way, because the
            // button is set here too.
            bool& valore = StatoCAD.*m.Valore;
            valore = !valore;
            voce->setChecked(valore);
            pulsante->setChecked(valore);
            ScriviMessaggio(MessaggioModalita(m, valore));
            m.Attivata.Scrivi(valore);
            // Comparing member pointers tells which mode this entry stands for. The grid has
            // something to redraw at once; modes with no branch here only change the flag, the
            // widgets and the saved setting.
            if (m.Valore == &TStatoCAD::GrigliaAttiva) {
                DisegnaGriglia();
                UI().AggiornaAreaDisegno();
            } else if (m.Valore == &TStatoCAD::UcsAttivo) {
                // The drawing is regenerated for the new state first and the icon is drawn
                // afterwards, on the regenerated image. The menus and the command registry follow
                // last, when the flag already holds its new value.
                RigeneraDisegno(true);
                DisegnaIconaUcs();
                AggiornaMenuUcs();
            }
        });
    }
}

// Copies the flags onto the widgets without changing them. setChecked emits toggled but not
// triggered, so the handler of CreaModalitaVista does not run and no mode is flipped or written
// back.
void TFinPrincipale::MostraModalita() {
    for (const Modalita& m : Modi) {
        const bool valore = StatoCAD.*m.Valore;
        // The result is used directly, so this may be called only after the View menu and the
        // button panel have been built.
        findChild<QAction*>(QString::fromLatin1(m.Nome))->setChecked(valore);
        PannelloComandi->findChild<QToolButton*>(QString::fromLatin1(m.Pulsante))
            ->setChecked(valore);
    }
}

void TFinPrincipale::AggiornaMenuUcs() {
    // The names include the circle and arc submenus as well as their items, so with a user system
    // active the submenus cannot be opened either. A name with no matching action is skipped
    // silently, so renaming an item means updating VociSenzaUcs as well.
    for (const char* nome : VociSenzaUcs)
        if (QAction* voce = findChild<QAction*>(QString::fromLatin1(nome)))
            voce->setEnabled(!StatoCAD.UcsAttivo);
    // The registry is emptied before the two registration calls fill it again; otherwise each
    // change of the user system would add the commands a second time.
    LiberaElementiLista(StatoCAD.ElencoComandi);
    RegistraComandiCAD();
    RegistraComandiRilievo();
    // The toolbars' buttons follow the registry: a command it lost loses its button.
    CaricaBarreStrumenti();
}

void TFinPrincipale::CreaMenuDisegna() {
    QMenu* disegna = MenuBarra(menuBar(), "&Disegna");
    VoceComando(disegna, "DisegnaPunto", "&Punto", 2);
    VoceComando(disegna, "DisegnaPuntiPolilinea", "Pun&ti su polilinea", 230);
    VoceComando(disegna, "DisegnaLinea", "&Linea", 1);
    VoceComando(disegna, "DisegnaPolilinea", "P&olilinea", 3);
    // The names of this submenu, of the arc submenu, of their items and of "DisegnaEllisse" are
    // repeated in VociSenzaUcs, which decides what is disabled while a user system is active.
    QMenu* cerchio = Sottomenu(disegna, "DisegnaCerchio", "&Cerchio");
    VoceComando(cerchio, "DisegnaCerchio3P", "&3 Punti", 6);
    VoceComando(cerchio, "DisegnaCerchioCR", "Centro - &Raggio", 4);
    VoceComando(cerchio, "DisegnaCerchioCP", "Centro - &Punto", 5);
    QMenu* arco = Sottomenu(disegna, "DisegnaArco", "&Arco");
    VoceComando(arco, "DisegnaArco3P", "Punto Iniz. - &Centro - Punto Fin.", 9);
    VoceComando(arco, "DisegnaArcoCR", "Centro - &Raggio - Ang. Iniz. - Ang. Fin.", 7);
    VoceComando(arco, "DisegnaArcoCP", "Centro - &Punto - Ang. Iniz. - Ang. Fin.", 8);
    VoceComando(disegna, "DisegnaEllisse", "Ellis&se", 30);
    VoceComando(disegna, "DisegnaTesto", "&Testo", 10);
    VoceComando(disegna, "DisegnaTratteggio", "Tratt&eggio", 12);
    VoceComando(disegna, "DisegnaArea", "A&rea-Poligono", 11);
    VoceComando(disegna, "DisegnaFaccia3D", "&Faccia 3D", 16);
    VoceComando(disegna, "DisegnaBlocco", "&Blocco", 20);
    VoceComando(disegna, "DisegnaDefinizioneAttributo", "&Definizione di attributo", 25);
    // Hidden and disabled, but its code 99 is still reachable: the toolbar's "Immagine" button
    // runs the same command and is not affected by this item's state.
    Nascondi(VoceComando(disegna, "DisegnaImmagine", "Immagine", 99), true);
    AggiungiVociRilievo(disegna, MenuCAD::Disegna);
}

void TFinPrincipale::CreaMenuImposta() {
    QMenu* imposta = MenuBarra(menuBar(), "Impo&sta");
    // Codes 501 and 502 are also what the last entries of the toolbar's colour and line type
    // combos run, and 500 is what the Layer button starts directly.
    VoceComando(imposta, "ImpostaLayer", "&Layer...", 500);
    VoceComando(imposta, "ImpostaColore", "&Colore...", 501);
    VoceComando(imposta, "ImpostaTipoLinea", "&Tipo Linea...", 502);
    VoceComando(imposta, "ImpostaStilePunto", "&Stile Punto...", 503);
    VoceComando(imposta, "ImpostaUnitaMisura", "&Unità Di Misura...", 504);
    VoceComando(imposta, "ImpostaStileTesto", "Stile &Del Testo...", 505);
    VoceComando(imposta, "ImpostaStileTratteggio", "Stile Tr&atteggio...", 506);
    VoceComando(imposta, "ImpostaOsnap", "&Osnap...", 450);
    VoceComando(imposta, "ImpostaBlocchi", "&Blocchi...", 21);
    VoceComando(imposta, "ImpostaPreferenze", "&Preferenze...", 508);
    VoceComando(imposta, "ImpostaUcs", "&UCS...", 509);
    VoceComando(imposta, "ImpostaGriglia", "&Griglia", 510);
    imposta->addSeparator();
    Voce(imposta, "OpzioniSetDiCaratteri", "Set Di &Caratteri...", [] { MostraSetCaratteri(); });
}

// The edits, and among them the erases of survey points and triangles.
void TFinPrincipale::CreaMenuEdita() {
    QMenu* edita = MenuBarra(menuBar(), "&Edita");
    VoceComando(edita, "EditaLista", "&Lista", 121);
    QMenu* interroga = Sottomenu(edita, "EditaInterroga", "&Interroga");
    VoceComando(interroga, "InterrogaCoordinate", "Coordinate", 400);
    VoceComando(interroga, "InterrogaDistanza", "Distanza tra punti", 401);
    VoceComando(interroga, "InterrogaArea", "Area tra punti", 402);
    VoceComando(edita, "EditaArrotonda", "Arr&otonda", 223);
    // The same code 122 as "&Cancella" of the Modifica menu: two items, one command. The object
    // names differ so that each can be found by itself.
    VoceComando(edita, "EditaCancella", "&Cancella", 122);
    VoceComando(edita, "CANCELLAPUNTO1", "CANCELLA PUNTI", 2010);
    VoceComando(edita, "CANCELLAPUNTOCONTDISCTRIANGOLI1",
                "CANCELLA PUNTI - TRIANGOLI  E/O CONT_DISC -", 2011);
    VoceComando(edita, "CANCELLAPUNTOCONTDISCRACCORDA1", "CANCELLA PUNTO - CONT/DISC E RACCORDA",
                2013);
    VoceComando(edita, "CANCELLATRIANGOLO1", "CANCELLA TRIANGOLI", 2012);
    VoceComando(edita, "EditaDividi", "Di&vidi", 215);
    VoceComando(edita, "EditaDuplica", "Dupl&ica", 203);
    VoceComando(edita, "EditaEsplodi", "Esplo&di", 207);
    VoceComando(edita, "EditaEstendi", "&Estendi", 211);
    VoceComando(edita, "EditaOffset", "O&ffset", 216);
    VoceComando(edita, "EditaRaccorda", "&Raccorda", 221);
    VoceComando(edita, "EditaRuota", "R&uota", 205);
    VoceComando(edita, "EditaSpezza", "Spe&zza", 213);
    VoceComando(edita, "EditaSposta", "&Sposta", 201);
    VoceComando(edita, "EditaStira", "Stir&a", 219);
    VoceComando(edita, "EditaTaglia", "&Taglia", 209);
    VoceComando(edita, "EditaUnisci", "U&nisci", 214);
    VoceComando(edita, "InvertiTriangolo", "INVERTI COPPIA TRIANGOLO", 2014);
    AggiungiVociRilievo(edita, MenuCAD::Edita);
}

void TFinPrincipale::CreaMenuUtility() {
    QMenu* utility = MenuBarra(menuBar(), "&UTILITY");
    Voce(utility, "UtilityEditaNuovoFile", "Edita &nuovo file...",
         [] { ApriFileEditor(QString(), QString(), true, true); });
    Voce(utility, "UtilityEditaFileEsistente", "Edita file &esistente...", [] {
        // The dialog starts in the texts folder, or in the program folder while no texts folder is
        // set. The filters are one string with ";;" between entries, the form Qt's file dialogs
        // expect.
        const QString file = UI().ScegliFileDaAprire(
            Traduci("EditaFile"),
            StatoCAD.CartellaTesti.isEmpty() ? StatoCAD.CartellaProgramma : StatoCAD.CartellaTesti,
            Traduci("File di testo") + QStringLiteral(" (*.txt *.TXT);;") +
                Traduci("Formato Rich Text") + QStringLiteral(" (*.rtf *.RTF);;") +
                Traduci("Tutti i file") + QStringLiteral(" (*)"));
        // An empty name means that no file was chosen, and then no editor is opened.
        if (!file.isEmpty())
            ApriFileEditor(file, QString(), true, true);
    });
    Voce(utility, "UtilityApriDatabase", "&Apri database...", [] { ApriDatabase(); });
    Voce(utility, "UtilityCheckupSistema", "Info sul &sistema...",
         [] { MostraInformazioniSistema(QString()); });
    utility->addSeparator();
    Voce(utility, "INTERPOLAPOLILINEA1", "INTERPOLA POLILINEA", [] { MostraInterpolaPolilinea(); });
    Voce(utility, "CerchioToPunto", "Converti Cerchi in Punti", [] {
        // Plain dots would hide the converted circles: show them as a visible symbol.
        if (StatoCAD.TipoPunto == 0 || StatoCAD.TipoPunto == 1)
            StatoCAD.TipoPunto = 3;
        // A command left waiting would go on with circles that are no longer there.
        AnnullaComando();
        // The order matters: the waiting command is dropped while its circles still exist, then
        // they are converted, and the regeneration shows the result with the point symbol chosen
        // above. A point type other than 0 or 1 is left as the user had it.
        ConvertiCerchiInPunti();
        RigeneraDisegno(true);
    });
    AggiungiVociRilievo(utility, MenuCAD::Utility);
}

// The help items of the Windows edition stay out of sight: there is no help file here yet.
void TFinPrincipale::CreaMenuInfo() {
    QMenu* info = MenuBarra(menuBar(), "&Info");
    // The name is put on the menu's action, as Sottomenu does, so this entry of the menu bar can
    // be found as a QAction.
    info->menuAction()->setObjectName("Info");
    // The splash window, staying until clicked, with the system report and the web site.
    Voce(info, "HelpInformazioni", "&Informazioni...",
         [] { MostraPresentazione(2, 2, QString()); });
    Nascondi(Voce(info, "HelpGuida", "Guida", [] {
        // The folder and the file are joined with nothing between them, so CartellaProgramma has
        // to end with "/".
        UI().ApriConProgrammaAssociato(StatoCAD.CartellaProgramma +
                                       QStringLiteral("Help/Guida di Velmar.chm"));
    }));
    Nascondi(Voce(info, "HelpFileLeggimi", "File &Leggimi", [] {
        ApriFileEditor(StatoCAD.CartellaProgramma + QStringLiteral("leggimi_velMAR.txt"), QString(),
                       true, true);
    }));
}

// The popup is built once and reused. MostraMenuRapido brings its variable parts up to date before
// each showing: the repeat item and the state of "Proprietà".
void TFinPrincipale::CreaMenuRapido() {
    MenuRapido = new QMenu(this);
    MenuRapido->setObjectName("MenuRapido");
    Ripeticomando1 = VoceTradotta(MenuRapido, "Ripeti comando");
    Ripeticomando1->setObjectName("Ripeticomando1");
    // Hidden from the start, since only MostraMenuRapido knows whether there is a command to
    // repeat and how to word it.
    Ripeticomando1->setVisible(false);
    // UltimoComando is read at the click, so the item repeats whichever command was recorded last,
    // not the one known when the menu was built.
    connect(Ripeticomando1, &QAction::triggered, this,
            [] { EseguiComando(StatoCAD.UltimoComando); });
    QAction* deseleziona = VoceTradotta(MenuRapido, "Deseleziona Tutto");
    connect(deseleziona, &QAction::triggered, this, [] {
        // The selection is cleared first and the drawing regenerated afterwards, so that the image
        // no longer shows the entities as selected.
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
    // The table holds plain function pointers, so each connection keeps its own copy and the local
    // table may disappear when this method returns.
    for (const auto& [titolo, esegui] : vista)
        connect(VoceTradotta(MenuRapido, titolo), &QAction::triggered, this, esegui);
    Voce(MenuRapido, "MenuRapidoImpostaOsnap", "Imposta Osnap", [] { MostraImpostaOsnap(); });
    MenuRapidoProprieta = VoceTradotta(MenuRapido, "Proprietà");
    MenuRapidoProprieta->setObjectName("MenuRapidoProprieta");
    connect(MenuRapidoProprieta, &QAction::triggered, this, [this] {
        // Exactly one selected entity opens its own list; any other count goes to the form for
        // several entities. The count is taken at the click, while the item's enabled state was
        // fixed by the caller of MostraMenuRapido.
        if (StatoCAD.ContatoreSelezionati == 1)
            EditaListaClick();
        else
            ModificaProprietaMultiploClick();
    });
    // Choosing it only closes the menu.
    VoceTradotta(MenuRapido, "Esci")->setObjectName("MenuRapidoEsci");
}

void TFinPrincipale::MostraMenuRapido(const QPoint& schermo, bool proprieta) {
    // An empty text means that there is nothing to repeat, and the item is hidden rather than
    // shown blank.
    const QString ripeti = TestoRipetiComando();
    Ripeticomando1->setVisible(!ripeti.isEmpty());
    Ripeticomando1->setText(ripeti);
    MenuRapidoProprieta->setEnabled(proprieta);
    // popup() returns at once, without waiting for a choice, so code after a call to this method
    // runs while the menu is still open.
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
        // value(n) gives an empty string past the end of the list. With two recent drawings, slots
        // 0 and 1 show "&1 " and "&2 " with their names, and the remaining ones are hidden.
        const QString disegno = StatoCAD.FileRecenti.value(n);
        // The number is filled in before the name is appended, so a "%1" inside a file name is
        // left alone. The prefix has to keep its form "&n ", because the click handler in
        // CreaMenuFile cuts it off by length.
        FileRiapri[n]->setText(QStringLiteral("&%1 ").arg(n + 1) + disegno);
        FileRiapri[n]->setVisible(!disegno.isEmpty());
    }
    MI_Disegniprecedenti->setVisible(StatoCAD.FileRecenti.isEmpty());
}

// "Esporta": the drawing as a DWG through the converter, or its image as a bitmap file.
void TFinPrincipale::FileEsportaClick() {
    const QStringList filtri = {Traduci("Dwg") + QStringLiteral(" (*.dwg)"),
                                Traduci("Bitmap") + QStringLiteral(" (*.bmp)"),
                                Traduci("Tutti i files") + QStringLiteral(" (*.*)")};
    // Parallel to `filtri`: the same index gives a filter and its extension. The empty third entry
    // means that a name typed under all files gets nothing added.
    const QStringList estensioni = {QStringLiteral("dwg"), QStringLiteral("bmp"), QString()};
    QFileDialog dialogo(this, Traduci("Esporta"), StatoCAD.CartellaDisegni);
    dialogo.setObjectName("FinEsporta");
    PreparaDialogoFile(dialogo);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setNameFilters(filtri);
    dialogo.selectNameFilter(filtri[0]);
    // Set by hand for the first filter, because the connection that keeps the suffix in step is
    // made only after that filter has been selected.
    dialogo.setDefaultSuffix(estensioni[0]);
    // A name typed without an extension takes the one of the filter chosen.
    connect(&dialogo, &QFileDialog::filterSelected, &dialogo, [&](const QString& filtro) {
        // Choosing the bitmap filter gives index 1 and the suffix "bmp". A filter text not found
        // gives -1, for which value() returns an empty suffix instead of failing.
        dialogo.setDefaultSuffix(estensioni.value(filtri.indexOf(filtro)));
    });
    dialogo.selectFile(QString());
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    const QString file = dialogo.selectedFiles().first();
    // The filter decides the format, not the extension typed: "pianta.bmp" saved under the Dwg
    // filter still goes to the DWG converter.
    switch (filtri.indexOf(dialogo.selectedNameFilter())) {
    case 0:
        EsportaDisegnoDWG(file);
        break;
    case 1:
        // The screen canvas is released before the drawing image is read for saving; keep the two
        // in this order.
        TelaSchermo().Rilascia();
        if (!StatoCAD.ImmagineDisegno.save(file, "BMP"))
            MostraErrore(TraduciFormato("Impossibile scrivere il file %s", {file}),
                         MB_OK | MB_ICONERROR);
        break;
    default:
        break;
    }
}

// Tells whether a key press belongs to an enabled menu or toolbar item. Only combinations with
// Ctrl qualify, so F2, F3 and Esc return false here even though items carry them.
bool TFinPrincipale::ScorciatoiaMenu(const QKeyEvent* evento) const {
    if (!(evento->modifiers() & Qt::ControlModifier))
        return false;
    // The combination includes every modifier held, so Ctrl+Z matches the undo item while
    // Ctrl+Shift+Z does not.
    const QKeySequence tasto(evento->keyCombination());
    // The search is recursive and so reaches items inside menus and submenus. It runs again at
    // each call, so shortcuts and enabled states are taken as they are now.
    for (const QAction* azione : findChildren<QAction*>())
        if (azione->shortcut() == tasto && azione->isEnabled())
            return true;
    return false;
}

void TFinPrincipale::FileCollegaClick() {
    // Made here only if it does not exist yet, then reused so that its choices last from one link
    // to the next. The window is its parent and deletes it.
    if (!FinAggancioCAD)
        FinAggancioCAD = new TFinAggancioCAD(this);
    // FormShow is called explicitly before every exec, because the same dialog object is opened
    // again and again and has to be prepared each time.
    FinAggancioCAD->FormShow();
    FinAggancioCAD->exec();
    // Done whatever the dialog returned, so the caption is refreshed without having to know
    // whether a link was made.
    AggiornaMenuUltimoCAD();
}

void TFinPrincipale::AggiornaMenuUltimoCAD() {
    // The item is looked up by name at each call; if no action has that name, nothing happens.
    if (QAction* voce = findChild<QAction*>("FileAggancioUltimoCAD"))
        voce->setText(TestoMenuUltimoCAD());
}

// A free function, so it can be used where no window object is at hand. The link comes first and
// the caption after it, so that the caption names the program just used; without a main window
// only the link is carried out.
void CollegaUltimoCADDalMenu() {
    CollegaUltimoCAD();
    if (FinPrincipale)
        FinPrincipale->AggiornaMenuUltimoCAD();
}
