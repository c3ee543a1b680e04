/*
 * Lets the user choose the drawing colours on six pages of buttons generated from ElementiColore.
 * The constructor makes one button per element and layer and records them in Bottoni, whose order
 * is the only link between a button and its colour in the lists read and written. FormShow paints
 * the buttons from the stored colours, a click changes just the button, and B_OkClick collects the
 * colours and stores them all together, so Annulla has nothing to undo.
 */
#include "survey/jobs/TFinGestioneColori.h"

#include "cad/edit/CADScegliColore.h"
#include "platform/Traduzione.h"
#include "survey/jobs/TFinModale.h"
#include "survey/jobs/VELColoriLayer.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Nome becomes the object name of the page, while Titolo is translated for its tab.
struct Pagina {
    const char* Nome;
    const char* Titolo;
};
// The position is the page number that ElementoColore::Pagina refers to, from 0 to 5; an element
// with any other number would get no button. Moving a page also changes the number B_OkClick
// passes on.
const Pagina Pagine[] = {{"TS_PianoQuotato", "Piano quotato"},
                         {"TS_DTM", "ZOV"},
                         {"TS_Volumi", "Volumi"},
                         {"TS_SezioniPlanimetria", "Planimetria delle sezioni"},
                         {"TS_Sezioni", "Sezioni"},
                         {"TS_Foglio", "Foglio"}};

// The glyph leaves 3 pixels on each side of the button: (22 - 16) / 2.
constexpr int LatoBottone = 22, LatoGlifo = 16;

// Makes a new label at each call, because an element with several layers needs one in both group
// boxes and a widget can stand in only one place.
QLabel* Etichetta(const ElementoColore& e, QWidget* genitore) {
    return new QLabel(Traduci(QString::fromUtf8(e.Etichetta)), genitore);
}

} // namespace

TFinGestioneColori::TFinGestioneColori(QWidget* genitore)
    : FinestraModulo(genitore), PC_Colore(new QTabWidget(this)),
      B_Ok(Pulsante(this, "B_Ok", "OK", nullptr, InvioPulsante::AncheAttivo)),
      B_Anulla(Pulsante(this, "B_Anulla", "Annulla", nullptr, InvioPulsante::AncheAttivo)) {
    setObjectName("GestColori");
    setWindowTitle(Traduci("Gestione colori"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    PC_Colore->setObjectName("PC_Colore");
    // All six pages in sight: the dialog widens to their tabs instead of scrolling them.
    PC_Colore->setUsesScrollButtons(false);

    for (int p = 0; p < static_cast<int>(std::size(Pagine)); ++p) {
        auto* pagina = new QWidget;
        pagina->setObjectName(QString::fromLatin1(Pagine[p].Nome));
        auto* primo = new QGroupBox(Traduci("Colori primo strato"), pagina);
        auto* successivi = new QGroupBox(Traduci("Colore strati successivi"), pagina);
        auto* grigliaPrimo = new QGridLayout(primo);
        auto* grigliaSuccessivi = new QGridLayout(successivi);
        for (const ElementoColore& e : ElementiColore()) {
            if (e.Pagina != p)
                continue;
            // Layer 1 goes to the first box and the others share one row of the second. With
            // Suffissi equal to 3, s = 2 opens a row with the label in column 0 and its button in
            // column 1, and s = 3 adds a button in column 2 of that row.
            for (int s = 1; s <= e.Suffissi; ++s) {
                auto* bottone = new QPushButton(s == 1 ? primo : successivi);
                bottone->setObjectName(BottoneColore(e, s));
                bottone->setFixedSize(LatoBottone, LatoBottone);
                bottone->setIconSize(QSize(LatoGlifo, LatoGlifo));
                bottone->setToolTip(ChiaveColore(e, s));
                connect(bottone, &QPushButton::clicked, this,
                        [this, bottone] { BitBtnPQpunto1Click(bottone); });
                // The order here is by page, then by element, then by layer, and the lists of
                // LeggiColoriDialogo and ScriviColoriDialogo must follow it.
                Bottoni.append(bottone);
                if (s == 1) {
                    // Taken once, before the label is added: adding it makes the grid one row
                    // longer, and a second rowCount() would put the button a row below its label.
                    const int riga = grigliaPrimo->rowCount();
                    grigliaPrimo->addWidget(Etichetta(e, primo), riga, 0);
                    grigliaPrimo->addWidget(bottone, riga, 1);
                    continue;
                }
                if (s == 2)
                    grigliaSuccessivi->addWidget(Etichetta(e, successivi),
                                                 grigliaSuccessivi->rowCount(), 0);
                grigliaSuccessivi->addWidget(bottone, grigliaSuccessivi->rowCount() - 1, s - 1);
            }
        }
        // The empty row after the last takes the spare height, so the buttons stay together at the
        // top.
        grigliaPrimo->setRowStretch(grigliaPrimo->rowCount(), 1);
        grigliaSuccessivi->setRowStretch(grigliaSuccessivi->rowCount(), 1);
        auto* riga = new QHBoxLayout(pagina);
        riga->addWidget(primo);
        // Pages whose elements have one colour only have no following layers to show.
        if (grigliaSuccessivi->count() > 0)
            riga->addWidget(successivi);
        else
            delete successivi;
        PC_Colore->addTab(pagina, Traduci(QString::fromLatin1(Pagine[p].Titolo)));
    }

    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(PC_Colore);
    colonna->addLayout(RigaPulsantiPiede({}, {B_Ok, B_Anulla}));
    B_Ok->setDefault(true);
    connect(B_Ok, &QPushButton::clicked, this, &TFinGestioneColori::B_OkClick);
    connect(B_Anulla, &QPushButton::clicked, this, &QDialog::reject);
}

void TFinGestioneColori::FormShow() {
    PC_Colore->setCurrentIndex(0);
    const QList<int> colori = LeggiColoriDialogo(SfondoPreferito());
    // If fewer colours than buttons are read, the remaining buttons get colour 0.
    for (qsizetype i = 0; i < Bottoni.size(); ++i)
        ImpostaColoreBottone(Bottoni[i], colori.value(i));
}

void TFinGestioneColori::BitBtnPQpunto1Click(QAbstractButton* bottone) {
    int scelto = 0;
    // When no colour is chosen the button keeps its own, and scelto is not used.
    if (ScegliColore(ColoreBottone(bottone), scelto, false, false))
        ImpostaColoreBottone(bottone, scelto);
}

void TFinGestioneColori::B_OkClick() {
    QList<int> colori;
    for (const QPushButton* bottone : std::as_const(Bottoni))
        colori.append(ColoreBottone(bottone));
    // The preference may have changed while the dialog was open: the scheme goes with it.
    if (!ScriviColoriDialogo(SfondoPreferito(), colori))
        return;
    // Pages are counted from 1 here and from 0 in the tab widget, so "Foglio", at index 5, is
    // passed as 6.
    ImpostaColoriLayer(PC_Colore->currentIndex() + 1);
    accept();
}

void MostraGestioneColori() {
    MostraFinestraModale<TFinGestioneColori>();
}
