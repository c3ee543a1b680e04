#include <gtest/gtest.h>

#if ZOV_LIVELLO_TEST >= 5
#include "gnss/MappaLuoghiQt.h"
#include "shell/CADMain.h"
#include "support/TestiInteri.h"
#include <QApplication>
#include <QTest>
#include <QWidget>
using Applicazione = QApplication;

namespace {
// QTest lets a modifier key up with the modifier still set in its event, so the application
// goes on believing Ctrl or Shift held: in the next test of the process a click on a list
// would then add to the selection instead of replacing it. Every test ends with the keys up.
class TastiRilasciati : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (QGuiApplication::keyboardModifiers() == Qt::NoModifier)
            return;
        QWidget ricevente;
        QTest::keyRelease(&ricevente, Qt::Key_Control);
    }
};
} // namespace
#else
#include <QGuiApplication>
using Applicazione = QGuiApplication;
#endif
#include "support/Ambiente.h"
#include "support/SalvataggiDimenticati.h"
#if ZOV_LIVELLO_TEST >= 2
#include "foundation/CADGlobali.h"
#include "foundation/Pausa.h"
#endif
#if ZOV_LIVELLO_TEST >= 3
#include "cad/CADServizi.h"
#endif
#if ZOV_LIVELLO_TEST >= 4
#include "survey/VELServizi.h"
#endif
#if ZOV_LIVELLO_TEST == 3
#include "support/ServiziCADAnnullati.h"
#elif ZOV_LIVELLO_TEST == 4
#include "support/ServiziAnnullati.h"
#endif

#if ZOV_LIVELLO_TEST == 3 || ZOV_LIVELLO_TEST == 4
namespace {
// The forms stand above these programs: every test starts with their dialogs answered as
// closed, whatever the test before it registered.
class DialoghiChiusi : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
#if ZOV_LIVELLO_TEST == 3
        AnnullaServiziCAD();
#else
        AnnullaServiziRilievo();
#endif
    }
};
} // namespace
#endif

// Each layer's test program fills what the layers below leave to it through the routine the
// program's start-up calls, so that its tests run on the same services as the program.
// Widgets are tested for real under the offscreen platform: one application object lives
// for the whole run.
int main(int argc, char** argv) {
    // The screen is the smallest a surveyor's laptop has (1366 x 768), not the platform's own
    // 800 x 600: the forms are laid out and looked at as the user sees them.
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" + FileDatiTest("schermo_offscreen.json").toLocal8Bit());
#if ZOV_LIVELLO_TEST >= 5
    PreparaMotoreWeb();
#endif
    Applicazione app(argc, argv);
#if ZOV_LIVELLO_TEST >= 2
    TestConCartella::CartellaPreparata = [](const QString& cartella) {
        StatoCAD.CartellaProgramma = cartella;
    };
    ImpostaPausaMassima(0);
#endif
#if ZOV_LIVELLO_TEST >= 5
    RegistraServiziProgramma();
#elif ZOV_LIVELLO_TEST >= 4
    RegistraServiziRilievo();
#elif ZOV_LIVELLO_TEST >= 3
    RegistraServiziCAD();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    ControllaSalvataggiDimenticati();
#if ZOV_LIVELLO_TEST == 3 || ZOV_LIVELLO_TEST == 4
    ::testing::UnitTest::GetInstance()->listeners().Append(new DialoghiChiusi);
#endif
#if ZOV_LIVELLO_TEST >= 5
    ::testing::UnitTest::GetInstance()->listeners().Append(new TastiRilasciati);
    ControllaTestiInteri(&app);
#endif
    return RUN_ALL_TESTS();
}
