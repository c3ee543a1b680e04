#include <QApplication>
#include <gtest/gtest.h>

// Widgets are tested for real under the offscreen platform, so one QApplication lives
// for the whole run.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
