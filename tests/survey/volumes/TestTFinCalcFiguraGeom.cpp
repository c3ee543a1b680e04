// The sphere and cone design dialog laid out offscreen in the fonts a desktop may give the
// program: the removal button's caption stands whole, a letter's room on each side of it.
#include "survey/volumes/TFinCalcFiguraGeom.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

namespace {

// The program's font for the life of the object.
class CarattereProgramma {
  public:
    explicit CarattereProgramma(const QFont& fonte) { QApplication::setFont(fonte); }
    ~CarattereProgramma() { QApplication::setFont(Prima); }
    CarattereProgramma(const CarattereProgramma&) = delete;
    CarattereProgramma& operator=(const CarattereProgramma&) = delete;

  private:
    const QFont Prima = QApplication::font();
};

} // namespace

TEST(FinestraFiguraGeometrica, IlTestoDellaRimozioneStaInteroNelPulsante) {
    const QFont predefinito = QApplication::font();
    const QFont fonti[] = {predefinito, QFont("DejaVu Sans", 11), QFont("DejaVu Serif", 13),
                           QFont("DejaVu Sans", 9, QFont::Bold)};
    for (const QFont& fonte : fonti) {
        SCOPED_TRACE(fonte.toString().toStdString());
        const CarattereProgramma carattere(fonte);
        TFinCalcFiguraGeom dialogo(0);
        dialogo.layout()->activate();
        dialogo.adjustSize();
        QPushButton* pulsante = dialogo.EliminaButton;
        ASSERT_EQ(pulsante->text(), "Elimina precedenti superfici");
        const QFontMetrics metriche(pulsante->font());
        const int testo = metriche.horizontalAdvance(pulsante->text());
        const int lettera = metriche.horizontalAdvance(u'M');
        EXPECT_GE(pulsante->sizeHint().expandedTo(pulsante->minimumSize()).width(),
                  testo + 2 * lettera);
        EXPECT_GE(pulsante->width(), testo + 2 * lettera);
        // Where the style paints the caption.
        QStyleOptionButton opzioni;
        opzioni.initFrom(pulsante);
        opzioni.text = pulsante->text();
        const QRect contenuto =
            pulsante->style()->subElementRect(QStyle::SE_PushButtonContents, &opzioni, pulsante);
        EXPECT_GE(contenuto.width(), testo + lettera);
    }
}
