/*
 * Paints one recorded drawing page as a sheet on screen and lets the user zoom it, in a dialog
 * that MostraAnteprimaStampa runs modally. The sheet widget holds the recording and the zoom; the
 * buttons change the zoom through ImpostaZoom, which resizes the widget so that the scroll box
 * around it follows. Page sizes are in tenths of a millimetre, turned into pixels with the
 * screen's logical resolution. Grid and rulers hang on two static flags that the sheet reads when
 * it repaints, so their buttons flip a flag and ask for a repaint.
 */
#include "print/TFinAnteprima.h"

#include "platform/Traduzione.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Static, so the choice outlives a single dialog: the next preview opens with the same grid and
// rulers until AzzeraAnteprimaStampa sets both again.
bool TFinAnteprima::Griglia = true;
bool TFinAnteprima::Righello = false;

// The sheet: the recorded page painted at the zoom, with its shadow, grid and rulers.
class FoglioAnteprima : public QWidget {
  public:
    FoglioAnteprima(const QString& file, const PaginaStampaDisegno& pagina, QWidget* genitore)
        : QWidget(genitore), Pagina(pagina) {
        Registrazione.load(file);
    }

    // Screen pixels per report unit at 100 %.
    double PixelPerUnita() const { return logicalDpiX() / 254.0; }
    // Sets the zoom in percent, held between 10 and 1000, and gives the widget the matching fixed
    // size with a border on both sides. At 96 dpi and 100 % a page 2100 units wide takes 793
    // pixels, and the widget 793 + 24 = 817.
    void ImpostaZoom(double zoom) {
        Zoom = std::clamp(zoom, 10.0, 1000.0);
        const double s = Zoom / 100 * PixelPerUnita();
        setFixedSize(int(Pagina.Larghezza * s) + 2 * Bordo, int(Pagina.Altezza * s) + 2 * Bordo);
        update();
    }
    // Read by the dialog; change it through ImpostaZoom, or the widget's size no longer fits what
    // paintEvent draws.
    double Zoom = 100;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const double s = Zoom / 100 * PixelPerUnita();
        const QRectF foglio(Bordo, Bordo, Pagina.Larghezza * s, Pagina.Altezza * s);
        p.fillRect(foglio.translated(4, 4), Qt::darkGray); // the shadow
        p.fillRect(foglio, Qt::white);
        // Clip, shift and scale hold for the recording alone: after restore the grid and rulers
        // are drawn in plain widget pixels, so their ticks keep their length at any zoom.
        p.save();
        // Only the sheet: what lies beyond its edges never reaches the paper either.
        p.setClipRect(foglio);
        p.translate(foglio.topLeft());
        // The recording brings itself to the screen's resolution; the zoom is ours.
        p.scale(Zoom / 100, Zoom / 100);
        p.drawPicture(0, 0, Registrazione);
        p.restore();
        // Every 5 cm, and the centimetres of the rulers.
        if (TFinAnteprima::Griglia) {
            p.setPen(QPen(Qt::gray, 0, Qt::DotLine));
            // Starts one step in and stops short of the far edge: 2100 units give lines at 500,
            // 1000, 1500 and 2000.
            for (double x = 500; x < Pagina.Larghezza; x += 500)
                p.drawLine(QPointF(foglio.left() + x * s, foglio.top()),
                           QPointF(foglio.left() + x * s, foglio.bottom()));
            for (double y = 500; y < Pagina.Altezza; y += 500)
                p.drawLine(QPointF(foglio.left(), foglio.top() + y * s),
                           QPointF(foglio.right(), foglio.top() + y * s));
        }
        if (TFinAnteprima::Righello) {
            p.setPen(Qt::black);
            // One tick per centimetre from 0, the far edge included; at multiples of 5 it is 8
            // pixels long instead of 4.
            for (int cm = 0; cm * 100 <= Pagina.Larghezza; ++cm) {
                const double x = foglio.left() + cm * 100 * s;
                p.drawLine(QPointF(x, foglio.top()), QPointF(x, foglio.top() + (cm % 5 ? 4 : 8)));
            }
            for (int cm = 0; cm * 100 <= Pagina.Altezza; ++cm) {
                const double y = foglio.top() + cm * 100 * s;
                p.drawLine(QPointF(foglio.left(), y), QPointF(foglio.left() + (cm % 5 ? 4 : 8), y));
            }
        }
    }

  private:
    static constexpr int Bordo = 12;
    PaginaStampaDisegno Pagina;
    QPicture Registrazione;
};

namespace {

QPushButton* PulsanteAnteprima(QWidget* genitore, const char* nome, const char* testo,
                               const char* suggerimento = nullptr) {
    auto* pulsante = new QPushButton(Traduci(testo), genitore);
    pulsante->setObjectName(nome);
    // Keeps Enter on the default button, Chiudi, while the focus is on another one.
    pulsante->setAutoDefault(false);
    if (suggerimento)
        pulsante->setToolTip(Traduci(suggerimento));
    return pulsante;
}

} // namespace

TFinAnteprima::TFinAnteprima(const QString& file, const PaginaStampaDisegno& pagina,
                             QWidget* genitore)
    : QDialog(genitore) {
    setObjectName("FinAnteprima");
    setWindowTitle(Traduci("Anteprima di stampa"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Sfondo = new QScrollArea(this);
    Sfondo->setObjectName("Sfondo");
    Sfondo->setAlignment(Qt::AlignCenter);
    Foglio = new FoglioAnteprima(file, pagina, Sfondo);
    Foglio->ImpostaZoom(100);
    Sfondo->setWidget(Foglio);
    ChiudiButton = PulsanteAnteprima(this, "ChiudiButton", "Chiudi");
    ChiudiButton->setDefault(true);
    ZoomInButton = PulsanteAnteprima(this, "ZoomInButton", "Ingrandisci");
    ZoomOutButton = PulsanteAnteprima(this, "ZoomOutButton", "Riduci");
    ZoomPaginaButton = PulsanteAnteprima(this, "ZoomPaginaButton", "Pagina intera");
    GrigliaButton = PulsanteAnteprima(this, "GrigliaButton", "Griglia",
                                      "Mostra una griglia di riferimento con passo 5 cm.");
    RighelloButton = PulsanteAnteprima(this, "RighelloButton", "Righello",
                                       "Mostra il righello con misura reale in cm.");
    auto* pannello = new QVBoxLayout;
    for (QPushButton* p : {ChiudiButton, ZoomInButton, ZoomOutButton, ZoomPaginaButton,
                           GrigliaButton, RighelloButton})
        pannello->addWidget(p);
    pannello->addStretch();
    auto* forma = new QHBoxLayout(this);
    forma->addWidget(Sfondo, 1);
    forma->addLayout(pannello);
    connect(ChiudiButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ZoomInButton, &QPushButton::clicked, this, &TFinAnteprima::ZoomInButtonClick);
    connect(ZoomOutButton, &QPushButton::clicked, this, &TFinAnteprima::ZoomOutButtonClick);
    connect(ZoomPaginaButton, &QPushButton::clicked, this, &TFinAnteprima::ZoomPaginaButtonClick);
    connect(GrigliaButton, &QPushButton::clicked, this, &TFinAnteprima::GrigliaButtonClick);
    connect(RighelloButton, &QPushButton::clicked, this, &TFinAnteprima::RighelloButtonClick);
    resize(900, 700);
    ZoomPaginaButtonClick();
}

double TFinAnteprima::Zoom() const {
    return Foglio->Zoom;
}

// The step is 20 points, not a ratio, and ImpostaZoom cuts it near the ends: from 20 a step down
// gives 10, and the next step up 30.
void TFinAnteprima::ZoomInButtonClick() {
    Foglio->ImpostaZoom(Foglio->Zoom + 20);
}

void TFinAnteprima::ZoomOutButtonClick() {
    Foglio->ImpostaZoom(Foglio->Zoom - 20);
}

// Gets the sheet's size back from the widget's present size, then takes the smaller of the two
// ratios so that both sides fit. A sheet of 793 x 1122 pixels at 100 % in a view of 1000 x 800
// gives min(970 / 793, 770 / 1122), about 68.6 %.
void TFinAnteprima::ZoomPaginaButtonClick() {
    // The whole sheet in the visible part of the scroll box.
    const QSize vista = Sfondo->viewport()->size();
    const double s = Foglio->PixelPerUnita();
    // 24 is twice the sheet's Bordo and must change with it.
    const double larghezza = (Foglio->width() - 24) / (Foglio->Zoom / 100 * s);
    const double altezza = (Foglio->height() - 24) / (Foglio->Zoom / 100 * s);
    const double zoom = 100 * std::min((vista.width() - 30) / (larghezza * s),
                                       (vista.height() - 30) / (altezza * s));
    // A view smaller than the 30 pixels kept free gives zero or less; the sheet then goes to 100
    // %.
    Foglio->ImpostaZoom(zoom > 0 ? zoom : 100);
}

void TFinAnteprima::GrigliaButtonClick() {
    Griglia = !Griglia;
    Foglio->update();
}

void TFinAnteprima::RighelloButtonClick() {
    Righello = !Righello;
    Foglio->update();
}

void MostraAnteprimaStampa(QWidget* genitore, const QString& file,
                           const PaginaStampaDisegno& pagina) {
    TFinAnteprima anteprima(file, pagina, genitore);
    anteprima.setWindowState(anteprima.windowState() | Qt::WindowMaximized);
    anteprima.exec();
}

void AzzeraAnteprimaStampa() {
    TFinAnteprima::Griglia = true;
    TFinAnteprima::Righello = false;
}
