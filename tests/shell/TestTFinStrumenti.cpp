// The personal toolbars of TOOLSBAR.INI on the real main window: their buttons from the
// registry, their place on the screen, docking and floating through the popup, the positions
// written back (read by tests/data/leggi_ini.py), the UCS taking buttons away.
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "shell/CADCommandi.h"
#include "shell/TFinStrumenti.h"
#include "support/Ambiente.h"
#include "support/Ezdxf.h"
#include "support/FinestraDiProva.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class BarreStrumentiTest : public TestConFinestra {
  protected:
    // TOOLSBAR.INI as given, then the window started.
    void AvviaCon(const QString& barre) {
        ScriviBarre(barre);
        Avvia();
    }

    void ScriviBarre(const QString& barre) {
        QFile file(Cartella + "TOOLSBAR.INI");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(barre.toLatin1());
    }

    // The file as a reader nobody here wrote gives it back.
    QJsonObject Letto(const QString& nome = "TOOLSBAR.INI") const {
        return QJsonDocument::fromJson(EseguiScriptDati("leggi_ini.py", {Cartella + nome}))
            .object();
    }
    QString Chiave(const QString& sezione, const QString& chiave) const {
        return Letto().value(sezione).toObject().value(chiave).toString();
    }

    TFinStrumenti* Flottante(int n) const {
        return Finestra->findChild<TFinStrumenti*>(QStringLiteral("TOOLSBAR%1").arg(n));
    }
    QToolBar* Dock(int ancoraggio) const {
        return Finestra->findChild<QToolBar*>(QStringLiteral("COBARRA%1").arg(ancoraggio));
    }
    // The buttons of a toolbar as "name=code", left to right and top to bottom.
    static QStringList Pulsanti(const QWidget* barra) {
        QList<QToolButton*> pulsanti = barra->findChildren<QToolButton*>(
            QRegularExpression("^Bt"), Qt::FindDirectChildrenOnly);
        std::sort(pulsanti.begin(), pulsanti.end(), [](const QWidget* a, const QWidget* b) {
            return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
        });
        QStringList righe;
        for (const QToolButton* p : pulsanti)
            righe << p->objectName() + '=' + p->property("Tag").toString();
        return righe;
    }

    // The popup aimed at toolbar n by a right click on its buttons' bar, or at none.
    void ApriMenu(QWidget* barra) {
        QTest::mousePress(barra, Qt::RightButton, {}, QPoint(2, 2));
        ASSERT_TRUE(FinStrumenti->PMFunzioniFS->isVisible());
    }
    QAction* Voce(const QString& nome) const {
        return FinStrumenti->PMFunzioniFS->findChild<QAction*>(nome);
    }
    void Menu(const char* nome) { Finestra->findChild<QAction*>(nome)->trigger(); }
    void Scegli(const QString& nome) {
        QAction* voce = Voce(nome);
        ASSERT_NE(voce, nullptr) << nome.toStdString();
        voce->trigger();
        FinStrumenti->PMFunzioniFS->hide();
    }
};

QString Barra(int n, const QString& chiavi) {
    return QStringLiteral("[TOOLSBAR%1]\nTitle=Barra %1\n").arg(n) + chiavi + '\n';
}

} // namespace

// Slots from the last down, each code through the registry; what is no registered code gives
// no button. A button starts its command as the menu item does.
TEST_F(BarreStrumentiTest, PulsantiDaiCodiciDelRegistro) {
    AvviaCon("[MAIN]\nNMaxWin=3\nNMaxIco=5\n");
    const struct {
        const char* Pulsanti;
        QStringList Attesi;
    } casi[] = {
        {"1,101,9999", {"Bt1=1", "Bt2=101"}},
        {"x, 2 ,,0,101", {"Bt2=2", "Bt5=101"}},
        {"1,2,3,4,5,6,7", {"Bt1=1", "Bt2=2", "Bt3=3", "Bt4=4", "Bt5=5"}},
        {"   ", {}},
    };
    for (const auto& caso : casi) {
        ScriviBarre("[MAIN]\nNMaxWin=3\nNMaxIco=5\n" +
                    Barra(1, QStringLiteral("Visible=1\nButtons=") + caso.Pulsanti));
        CostruisciBarraStrumenti(1);
        ASSERT_NE(Flottante(1), nullptr) << caso.Pulsanti;
        EXPECT_EQ(Pulsanti(Flottante(1)->BoxBt), caso.Attesi) << caso.Pulsanti;
    }
    ScriviBarre(Barra(1, "Visible=1\nButtons=1,101,9999"));
    CostruisciBarraStrumenti(1);
    // Made from the last slot down, shown from the first.
    const QList<QToolButton*> creati =
        Flottante(1)->BoxBt->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(creati.size(), 2);
    EXPECT_EQ(creati[0]->objectName(), "Bt2");
    EXPECT_EQ(creati[1]->toolTip(), "Disegna linea");
    EXPECT_EQ(creati[0]->toolTip(), "Zoom finestra");
    EXPECT_LT(creati[1]->x(), creati[0]->x());
    EXPECT_EQ(Flottante(1)->windowTitle(), "Barra 1");

    Menu("DisegnaLinea");
    const QString richiestaMenu = Righe().last();
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    StatoCAD.UltimoComando = 0;
    QTest::mouseClick(creati[1], Qt::LeftButton);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 1);
    EXPECT_EQ(Righe().last(), richiestaMenu);
    EXPECT_EQ(StatoCAD.UltimoComando, 1);
    EXPECT_EQ(TestoRipetiComando(), "Ripeti Disegna linea");
}

// A floating toolbar stays on the screen whatever its place in the file.
TEST_F(BarreStrumentiTest, FinestraTenutaSulloSchermo) {
    AvviaCon("[MAIN]\nNMaxWin=2\n");
    // The main window's menu bar away from every place tried here.
    Finestra->move(0, 300);
    const QRect schermo = Finestra->screen()->geometry();
    const struct {
        const char* Posto;
        int X, Y; // -1: against the right or bottom edge
    } casi[] = {
        {"Left=5000\nTop=0", -1, 5 * 2 + 10},
        {"Left=-20\nTop=5000", 0, -1},
        {"Left=100\nTop=80", 100, 80},
        {"Left=cento\nTop=", 5 * 2 + 30, 10 * 2 + 30},
    };
    for (const auto& caso : casi) {
        // Hidden first: a toolbar built again stays where the user left its window.
        ScriviBarre(Barra(2, "Visible=0"));
        CostruisciBarraStrumenti(2);
        ScriviBarre(Barra(2, QStringLiteral("Visible=1\nButtons=1,2\n") + caso.Posto));
        CostruisciBarraStrumenti(2);
        const TFinStrumenti* finestra = Flottante(2);
        ASSERT_NE(finestra, nullptr) << caso.Posto;
        EXPECT_TRUE(finestra->isVisible());
        EXPECT_EQ(finestra->x(), caso.X < 0 ? schermo.width() - finestra->width() : caso.X)
            << caso.Posto;
        EXPECT_EQ(finestra->y(), caso.Y < 0 ? schermo.height() - finestra->height() : caso.Y)
            << caso.Posto;
    }
}

// A floating toolbar placed over the main window's menu bar opens just below it and the main
// toolbar; it stays over the main window only, under the dialogs opened later; its buttons
// show their captions whole; after one of them the keyboard is the command line's.
TEST_F(BarreStrumentiTest, DidascalieInteriFuoriDalMenuTastieraAllaRiga) {
    AvviaCon("[MAIN]\nNMaxWin=1\n");
    const QPoint menu = Finestra->menuBar()->mapToGlobal(QPoint(20, 2));
    ScriviBarre(Barra(
        1,
        QStringLiteral("Visible=1\nButtons=400,101\nLeft=%1\nTop=%2").arg(menu.x()).arg(menu.y())));
    CostruisciBarraStrumenti(1);
    TFinStrumenti* barra = Flottante(1);
    ASSERT_NE(barra, nullptr);
    EXPECT_FALSE(barra->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(barra->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(barra->windowHandle()->transientParent(), Finestra->windowHandle());
    for (const QWidget* parte :
         {static_cast<QWidget*>(Finestra->menuBar()), static_cast<QWidget*>(Finestra->BarraMenu)})
        EXPECT_FALSE(barra->frameGeometry().intersects(
            QRect(parte->mapToGlobal(QPoint(0, 0)), parte->size())))
            << parte->objectName().toStdString();
    int larghezze = 0;
    QToolButton* interroga = nullptr;
    for (QToolButton* p : barra->BoxBt->findChildren<QToolButton*>()) {
        EXPECT_EQ(p->text(), p->toolTip());
        EXPECT_LE(p->fontMetrics().horizontalAdvance(p->text()) + 6, p->width())
            << p->text().toStdString();
        larghezze += p->width();
        if (p->text() == "Interroga coordinate")
            interroga = p;
    }
    ASSERT_NE(interroga, nullptr);
    EXPECT_GE(barra->BoxBt->width(), larghezze);

    // The keyboard somewhere else in the main window, then the button.
    Finestra->ElencoLayer->setFocus();
    ASSERT_NE(Finestra->focusWidget(), Finestra->Comando);
    QTest::mouseClick(interroga, Qt::LeftButton);
    EXPECT_EQ(StatoCAD.UltimoComando, 400);
    EXPECT_EQ(Finestra->focusWidget(), Finestra->Comando);
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
}

// Docked at the top by the popup: the dock bar made, a second toolbar joining it, and gone
// with the last toolbar it held; a floating column has one button per row.
TEST_F(BarreStrumentiTest, AncoraggioDalMenuEDockCondiviso) {
    AvviaCon("[MAIN]\nNMaxWin=4\n" + Barra(3, "Visible=1\nButtons=1,2,3") +
             Barra(4, "Visible=1\nAnchorType=3\nButtons=101,102"));
    ASSERT_NE(Dock(3), nullptr);
    ASSERT_NE(Flottante(3), nullptr);
    ApriMenu(Flottante(3)->BoxBt);
    EXPECT_EQ(FinStrumenti->BarraBersaglio, 3);
    EXPECT_TRUE(Voce("Posizione1")->isVisible());
    EXPECT_TRUE(Voce("Adattadimensione1")->isVisible());
    Scegli("AncoraSopra1");
    EXPECT_EQ(Chiave("TOOLSBAR3", "AnchorType"), "3");
    EXPECT_EQ(Flottante(3), nullptr);
    QToolBar* dock = Dock(3);
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(Finestra->toolBarArea(dock), Qt::TopToolBarArea);
    EXPECT_EQ(Finestra->findChildren<QToolBar*>(QStringLiteral("COBARRA3")).size(), 1);
    auto* terza = dock->findChild<BarraPulsanti*>("TOOLSBAR3");
    auto* quarta = dock->findChild<BarraPulsanti*>("TOOLSBAR4");
    ASSERT_TRUE(terza && quarta);
    EXPECT_EQ(Pulsanti(terza), (QStringList{"Bt1=1", "Bt2=2", "Bt3=3"}));
    // Below the main toolbar, the drawing taking what is left.
    EXPECT_GE(dock->y(), Finestra->BarraMenu->geometry().bottom());
    EXPECT_GE(Finestra->Disegno->mapTo(Finestra.get(), QPoint()).y(), dock->geometry().bottom());

    // Hidden one after the other through their items: the dock goes with the last.
    ApriMenu(terza);
    ASSERT_NE(Voce("LINKTOOLSBAR3"), nullptr);
    EXPECT_TRUE(Voce("LINKTOOLSBAR3")->isChecked());
    Scegli("LINKTOOLSBAR3");
    EXPECT_EQ(Chiave("TOOLSBAR3", "Visible"), "0");
    ASSERT_NE(Dock(3), nullptr);
    EXPECT_EQ(Dock(3)->findChild<BarraPulsanti*>("TOOLSBAR3"), nullptr);
    ApriMenu(quarta);
    Scegli("LINKTOOLSBAR4");
    EXPECT_EQ(Dock(3), nullptr);

    // Shown again where it was, at the top, then floated as a column.
    Menu("Barrestrumenti1");
    Scegli("LINKTOOLSBAR3");
    ASSERT_NE(Dock(3), nullptr);
    terza = Dock(3)->findChild<BarraPulsanti*>("TOOLSBAR3");
    ASSERT_NE(terza, nullptr);
    EXPECT_EQ(Flottante(3), nullptr);
    ApriMenu(terza);
    Scegli("FinestraVerticale1");
    EXPECT_EQ(Dock(3), nullptr);
    ASSERT_NE(Flottante(3), nullptr);
    EXPECT_EQ(Chiave("TOOLSBAR3", "AnchorType"), "-1");
    const QList<QToolButton*> colonna =
        Flottante(3)->BoxBt->findChildren<QToolButton*>(QRegularExpression("^Bt"));
    ASSERT_EQ(colonna.size(), 3);
    // One under the other, all as wide as the widest caption.
    for (const QToolButton* pulsante : colonna) {
        EXPECT_EQ(pulsante->x(), colonna[0]->x());
        EXPECT_EQ(pulsante->width(), colonna[0]->width());
        EXPECT_LE(pulsante->fontMetrics().horizontalAdvance(pulsante->text()) + 6,
                  pulsante->width());
    }
    EXPECT_EQ(Pulsanti(Flottante(3)->BoxBt), (QStringList{"Bt1=1", "Bt2=2", "Bt3=3"}));
    EXPECT_GE(Flottante(3)->height(), 3 * colonna[0]->height());
}

// Places written back: a docked toolbar's inside its dock when the window closes, a floating
// one's when it loses the activation.
TEST_F(BarreStrumentiTest, PosizioniScritte) {
    AvviaCon("[MAIN]\nNMaxWin=2\n" + Barra(1, "Visible=1\nButtons=1\nLeft=200\nTop=150") +
             Barra(2, "Visible=1\nAnchorType=1\nButtons=1,2\nILeft=77\nITop=55"));
    TFinStrumenti* finestra = Flottante(1);
    ASSERT_NE(finestra, nullptr);
    finestra->move(321, 123);
    QEvent disattivata(QEvent::WindowDeactivate);
    QApplication::sendEvent(finestra, &disattivata);
    EXPECT_EQ(Chiave("TOOLSBAR1", "Left"), "321");
    EXPECT_EQ(Chiave("TOOLSBAR1", "Top"), "123");
    ASSERT_NE(Dock(1), nullptr);
    EXPECT_EQ(Finestra->toolBarArea(Dock(1)), Qt::LeftToolBarArea);
    const QWidget* docked = Dock(1)->findChild<BarraPulsanti*>("TOOLSBAR2");
    ASSERT_NE(docked, nullptr);
    const QPoint posto = docked->pos();
    // Moved without losing the activation, which it never takes: written at closing.
    finestra->move(400, 222);
    Finestra->close();
    EXPECT_EQ(Chiave("TOOLSBAR1", "Left"), "400");
    EXPECT_EQ(Chiave("TOOLSBAR1", "Top"), "222");
    EXPECT_EQ(Chiave("TOOLSBAR2", "ILeft"), QString::number(posto.x()));
    EXPECT_EQ(Chiave("TOOLSBAR2", "ITop"), QString::number(posto.y()));
    EXPECT_NE(Chiave("TOOLSBAR2", "ILeft"), "77");
}

// The user system takes the circles and arcs out of the registry, and out of the toolbars.
TEST_F(BarreStrumentiTest, UcsTogliePulsantiDiCerchiEArchi) {
    AvviaCon(Barra(1, "Visible=1\nButtons=1,4,7,10"));
    ASSERT_NE(Flottante(1), nullptr);
    EXPECT_EQ(Pulsanti(Flottante(1)->BoxBt), (QStringList{"Bt1=1", "Bt2=4", "Bt3=7", "Bt4=10"}));
    Menu("VistaModalitaUcs");
    ASSERT_TRUE(StatoCAD.UcsAttivo);
    ASSERT_NE(Flottante(1), nullptr);
    EXPECT_EQ(Pulsanti(Flottante(1)->BoxBt), (QStringList{"Bt1=1", "Bt4=10"}));
    Menu("VistaModalitaUcs");
    EXPECT_EQ(Pulsanti(Flottante(1)->BoxBt).size(), 4);
}

// The popup lists the titled toolbars only; opened from "Barre strumenti..." it aims at none,
// and a docking item then does nothing.
TEST_F(BarreStrumentiTest, MenuSenzaBersaglioEBarreSenzaTitolo) {
    AvviaCon("[MAIN]\nNMaxWin=12\n" + Barra(1, "Visible=0\nButtons=1") +
             "[TOOLSBAR2]\nVisible=1\nButtons=2\n" + Barra(12, "Visible=0\nButtons=101"));
    // Built though untitled, with the default caption.
    ASSERT_NE(Flottante(2), nullptr);
    EXPECT_EQ(Flottante(2)->windowTitle(), "Barra personalizzata");
    const QByteArray prima = ContenutoFile(Cartella + "TOOLSBAR.INI");
    Menu("Barrestrumenti1");
    ASSERT_TRUE(FinStrumenti->PMFunzioniFS->isVisible());
    EXPECT_EQ(FinStrumenti->BarraBersaglio, 0);
    EXPECT_FALSE(Voce("Posizione1")->isVisible());
    EXPECT_FALSE(Voce("Adattadimensione1")->isVisible());
    EXPECT_NE(Voce("LINKTOOLSBAR1"), nullptr);
    EXPECT_EQ(Voce("LINKTOOLSBAR2"), nullptr);
    ASSERT_NE(Voce("LINKTOOLSBAR12"), nullptr);
    EXPECT_FALSE(Voce("LINKTOOLSBAR12")->isChecked());
    Scegli("AncoraSotto1");
    EXPECT_EQ(ContenutoFile(Cartella + "TOOLSBAR.INI"), prima);
    EXPECT_EQ(Dock(4), nullptr);
    // A two-digit toolbar is found by its item.
    Menu("Barrestrumenti1");
    Scegli("LINKTOOLSBAR12");
    EXPECT_EQ(Chiave("TOOLSBAR12", "Visible"), "1");
    ASSERT_NE(Flottante(12), nullptr);
    EXPECT_EQ(Pulsanti(Flottante(12)->BoxBt), QStringList{"Bt1=101"});
}

// What the file says that cannot be is kept within bounds; [STRUMENTI] Barra shows or hides
// the main toolbar at start.
TEST_F(BarreStrumentiTest, LimitiDelFileEBarraPrincipale) {
    ScriviBarre("[MAIN]\nNMaxWin=500\nNMaxIco=0\n" + Barra(99, "Visible=1\nButtons=1,2") +
                Barra(100, "Visible=1\nButtons=1"));
    FileIni(Cartella + "CAD.INI").ScriviIntero("STRUMENTI", "Barra", 0);
    Avvia();
    EXPECT_TRUE(Finestra->BarraMenu->isHidden());
    ASSERT_NE(Flottante(99), nullptr);
    EXPECT_EQ(Pulsanti(Flottante(99)->BoxBt), QStringList{"Bt1=1"});
    EXPECT_EQ(Flottante(100), nullptr);

    ScriviBarre("[MAIN]\nNMaxWin=niente\n" + Barra(10, "Visible=1\nButtons=1"));
    FileIni(Cartella + "CAD.INI").ScriviIntero("STRUMENTI", "Barra", 1);
    CaricaBarreStrumenti();
    EXPECT_FALSE(Finestra->BarraMenu->isHidden());
    EXPECT_NE(Flottante(10), nullptr);
}
