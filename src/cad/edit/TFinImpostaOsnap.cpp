/*
 * Lets the user set the snap modes, the snap search area and the marker, drawing a live picture of
 * the last two. FormShow loads the saved settings into the controls, the sliders and the colour
 * box redraw their pictures as they change, and OkButtonClick gathers the controls into one record
 * and writes it under the operation id that FormShow took. Cancelling leaves the snap settings as
 * they were, but a cursor set is copied as soon as it is chosen. The position of a mode is the
 * same number in NomiModi, in Modi and in the saved bit mask, so the three must keep one order.
 */
#include "cad/edit/TFinImpostaOsnap.h"

#include "cad/edit/CADScegliColore.h"
#include "forms/ControlliQt.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADSospensione.h"
#include "foundation/Messaggi.h"
#include "foundation/TFinInserisciValore.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Nome becomes the object name of the check box, Testo its label once passed through Traduci.
struct Modo {
    const char* Nome;
    const char* Testo;
};

// The index is the bit in the saved mask: Nodo is 1 << 0 = 1, Medio 1 << 2 = 4, TratteggioArea 1
// << 9 = 512. Moving an entry would give masks already saved another meaning.
constexpr std::array<Modo, 10> NomiModi = {{
    {"Nodo", "Nodo e inserimento (D)"},
    {"Fine", "Fine (D)"},
    {"Medio", "Medio (D)"},
    {"Centro", "Centro (D)"},
    {"Intersezione", "Intersezione (D)"},
    {"Perpendicolare", "Perpendicolare (D)"},
    {"Tangente", "Tangente (D)"},
    {"Vicino", "Vicino (D)"},
    {"Testo", "Testo (S)"},
    {"TratteggioArea", "Tratteggio/Area (S)"},
}};
// Index of the Tangente entry above; it has to follow that entry if the table is reordered.
constexpr size_t BitTangente = 6;
// The half side in pixels of the snap search area of each aperture.
constexpr std::array<int, 3> LatiApertura = {4, 6, 11};
constexpr int LatoEsempio = 48;
// Larger than the top of the DimContr range, so the whole marker fits: at 40 it leaves a border of
// (60 - 40) / 2 = 10 pixels.
const QSize MisuraAnteprima(60, 60);

// The cross-hair with the search square of an aperture.
QPixmap ImmagineApertura(int apertura) {
    QPixmap immagine(LatoEsempio, LatoEsempio);
    immagine.fill(Qt::white);
    QPainter tela(&immagine);
    tela.setPen(Qt::black);
    const int centro = LatoEsempio / 2;
    tela.drawLine(0, centro, LatoEsempio, centro);
    tela.drawLine(centro, 0, centro, LatoEsempio);
    // The clamp keeps the index within the three entries whatever value comes in. Aperture 1 gives
    // 6, so the square starts at 24 - 6 = 18 and is 12 wide, centred on the cross.
    const int lato = LatiApertura[static_cast<size_t>(std::clamp(apertura, 0, 2))];
    tela.drawRect(centro - lato, centro - lato, 2 * lato, 2 * lato);
    return immagine;
}

QCheckBox* Casella(QWidget* padre, const char* nome, const char* testo) {
    auto* casella = new QCheckBox(Traduci(testo), padre);
    casella->setObjectName(QString::fromLatin1(nome));
    return casella;
}

QSlider* Cursore(QWidget* padre, const char* nome, int minimo, int massimo) {
    auto* cursore = new QSlider(Qt::Horizontal, padre);
    cursore->setObjectName(QString::fromLatin1(nome));
    cursore->setRange(minimo, massimo);
    return cursore;
}

} // namespace

TFinImpostaOsnap::TFinImpostaOsnap(QWidget* padre) : FinestraModulo(padre) {
    setObjectName("TFinImpostaOsnap");
    setWindowTitle(Traduci("Osnap"));
    auto* modi = new QGroupBox(Traduci("Modi osnap"), this);
    auto* grigliaModi = new QGridLayout(modi);
    for (size_t i = 0; i < NomiModi.size(); ++i) {
        Modi[i] = Casella(modi, NomiModi[i].Nome, NomiModi[i].Testo);
        // Two boxes to a row: mode 5 goes to row 2, column 1.
        grigliaModi->addWidget(Modi[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    }
    // Hidden but still a member of Modi: its bit is loaded by FormShow, changed by the three
    // buttons and written by OkButtonClick like the others.
    Modi[BitTangente]->setVisible(false);
    TuttiButton = Pulsante(this, "TuttiButton", "Tutti");
    NessunoButton = Pulsante(this, "NessunoButton", "Nessuno");
    InvertiButton = Pulsante(this, "InvertiButton", "Inverti");
    // The range matches the three entries of LatiApertura.
    Dimensione = Cursore(this, "Dimensione", 0, 2);
    Esempio = EtichettaNominata(this, "Esempio");
    Esempio->setFixedSize(LatoEsempio, LatoEsempio);
    QuotaReale = Casella(this, "QuotaReale", "Osnap quota reale");
    UsaContrassegno = Casella(this, "UsaContrassegno", "Contrassegno");
    ColoreCont = new QFrame(this);
    ColoreCont->setObjectName("ColoreCont");
    ColoreCont->setFrameShape(QFrame::Box);
    ColoreCont->setFixedSize(40, 20);
    // Without this the frame would not paint the palette colour that DisegnaAnteprimaContrassegno
    // gives it.
    ColoreCont->setAutoFillBackground(true);
    ColoreCont->setCursor(Qt::PointingHandCursor);
    DimContr = Cursore(this, "DimContr", 6, 40);
    Calamita = Casella(this, "Calamita", "Visualizza coordinate del contrassegno ");
    Descriz = Casella(this, "Descriz", "Descrizione tipo contrassegno - osnap");
    auto* memorizza = new QGroupBox(Traduci("Memorizza osnap"), this);
    // The two radio buttons share a parent, so Qt makes them exclusive: checking one clears the
    // other, and OkButtonClick needs to read only OsnapDefault.
    UltimoOsnap = SceltaNominata(memorizza, "UltimoOsnap", "Usa sempre ultimo osnap impostato");
    OsnapDefault = SceltaNominata(memorizza, "OsnapDefault", "Osnap di default in cambio disegno");
    Impila(memorizza, {UltimoOsnap, OsnapDefault});
    antContr = EtichettaNominata(this, "antContr");
    antContr->setFixedSize(MisuraAnteprima);
    CreaOkAnnulla();

    auto* sceltaModi = new QHBoxLayout;
    for (QPushButton* p : {TuttiButton, NessunoButton, InvertiButton})
        sceltaModi->addWidget(p);
    sceltaModi->addStretch();
    auto* apertura = new QHBoxLayout;
    apertura->addWidget(new QLabel(Traduci("Dimensione:"), this));
    apertura->addWidget(Dimensione, 1);
    apertura->addWidget(Esempio);
    auto* contrassegno = new QGroupBox(Traduci("Contrassegno"), this);
    auto* grigliaContrassegno = new QGridLayout(contrassegno);
    grigliaContrassegno->addWidget(UsaContrassegno, 0, 0);
    grigliaContrassegno->addWidget(ColoreCont, 0, 1);
    grigliaContrassegno->addWidget(antContr, 0, 2, 3, 1);
    grigliaContrassegno->addWidget(DimContr, 1, 0, 1, 2);
    grigliaContrassegno->addWidget(Calamita, 2, 0, 1, 2);
    grigliaContrassegno->addWidget(Descriz, 3, 0, 1, 3);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(modi);
    colonna->addLayout(sceltaModi);
    colonna->addLayout(apertura);
    colonna->addWidget(QuotaReale);
    colonna->addWidget(contrassegno);
    colonna->addWidget(memorizza);
    colonna->addLayout(RigaPulsanti());

    connect(TuttiButton, &QPushButton::clicked, this, &TFinImpostaOsnap::TuttiButtonClick);
    connect(NessunoButton, &QPushButton::clicked, this, &TFinImpostaOsnap::NessunoButtonClick);
    connect(InvertiButton, &QPushButton::clicked, this, &TFinImpostaOsnap::InvertiButtonClick);
    connect(Dimensione, &QSlider::valueChanged, this, &TFinImpostaOsnap::DimensioneChange);
    connect(DimContr, &QSlider::valueChanged, this,
            &TFinImpostaOsnap::DisegnaAnteprimaContrassegno);
    connect(OkButton, &QPushButton::clicked, this, &TFinImpostaOsnap::OkButtonClick);
    // A label and a frame have no clicked signal, and the slider has none for a key, so
    // eventFilter watches these three for the mouse and F10.
    for (QWidget* w : {static_cast<QWidget*>(Esempio), static_cast<QWidget*>(Dimensione),
                       static_cast<QWidget*>(ColoreCont)})
        w->installEventFilter(this);
}

void TFinImpostaOsnap::FormShow() {
    // Taken when the dialog is shown and kept until OkButtonClick passes it on with the settings.
    IdOperazione = ++StatoCAD.IdOperazioneAnnulla;
    const ImpostazioniOsnap i = LeggiImpostazioniOsnap();
    for (size_t bit = 0; bit < Modi.size(); ++bit)
        Modi[bit]->setChecked((i.Modi & (1 << bit)) != 0);
    Dimensione->setValue(i.Apertura);
    // Called directly because valueChanged is not emitted when the slider already holds the value,
    // as with a saved aperture of 0 on a new slider; the example would then stay empty.
    DimensioneChange();
    QuotaReale->setChecked(i.QuotaReale);
    UsaContrassegno->setChecked(i.Contrassegno);
    // Set before the marker's size, since a change of DimContr redraws the preview with this
    // colour at once.
    Colore = i.ColoreContrassegno;
    DimContr->setValue(i.DimensioneContrassegno);
    Calamita->setChecked(i.Coordinate);
    Descriz->setChecked(i.Descrizione);
    (i.OsnapDefault ? OsnapDefault : UltimoOsnap)->setChecked(true);
    // Needed even after the slider was set: an unchanged size sends no signal, and the colour box
    // would keep its old colour.
    DisegnaAnteprimaContrassegno();
}

// Paints the colour box and the marker preview from Colore and DimContr, over the drawing's
// background colour so that the contrast is the real one. Anything that changes Colore has to call
// it, as only the slider is connected to it.
void TFinImpostaOsnap::DisegnaAnteprimaContrassegno() {
    QPalette tavolozza = ColoreCont->palette();
    tavolozza.setColor(QPalette::Window, ColoreQt(Colore));
    ColoreCont->setPalette(tavolozza);
    QPixmap anteprima(MisuraAnteprima);
    anteprima.fill(ColoreQt(StatoCAD.ColoreSfondo));
    QPainter tela(&anteprima);
    tela.setPen(QPen(ColoreQt(Colore), 2));
    const int lato = DimContr->value();
    tela.drawRect((anteprima.width() - lato) / 2, (anteprima.height() - lato) / 2, lato, lato);
    // The painter must let go of the pixmap before it is handed to the label.
    tela.end();
    antContr->setPixmap(anteprima);
}

void TFinImpostaOsnap::TuttiButtonClick() {
    for (QCheckBox* modo : Modi)
        modo->setChecked(true);
}

void TFinImpostaOsnap::NessunoButtonClick() {
    for (QCheckBox* modo : Modi)
        modo->setChecked(false);
}

void TFinImpostaOsnap::InvertiButtonClick() {
    for (QCheckBox* modo : Modi)
        modo->setChecked(!modo->isChecked());
}

void TFinImpostaOsnap::DimensioneChange() {
    Esempio->setPixmap(ImmagineApertura(Dimensione->value()));
}

void TFinImpostaOsnap::ColoreContClick() {
    // The choice goes into a copy, so a cancelled colour dialog leaves Colore and the preview
    // alone.
    int scelto = Colore;
    if (!ScegliColore(Colore, scelto, false, false))
        return;
    Colore = scelto;
    DisegnaAnteprimaContrassegno();
}

void TFinImpostaOsnap::OkButtonClick() {
    ImpostazioniOsnap i;
    // The mask is rebuilt from zero out of the ten boxes, so a bit above 512 does not survive.
    // Nodo and Medio alone give 1 | 4 = 5; all ten give 1023, which fits a qint16.
    i.Modi = 0;
    for (size_t bit = 0; bit < Modi.size(); ++bit)
        if (Modi[bit]->isChecked())
            i.Modi = static_cast<qint16>(i.Modi | (1 << bit));
    i.Apertura = Dimensione->value();
    i.QuotaReale = QuotaReale->isChecked();
    i.Contrassegno = UsaContrassegno->isChecked();
    i.ColoreContrassegno = Colore;
    i.DimensioneContrassegno = DimContr->value();
    i.Coordinate = Calamita->isChecked();
    i.Descrizione = Descriz->isChecked();
    i.OsnapDefault = OsnapDefault->isChecked();
    ScriviImpostazioniOsnap(IdOperazione, i);
    accept();
}

// Offers the cursor sets by name and copies the chosen one at once, independently of OK and
// Annulla.
void TFinImpostaOsnap::ScegliInsiemeCursori() {
    if (!InsiemiCursoriPresenti()) {
        MostraMessaggio(
            QStringLiteral(
                "There are other cursors types!\nReinstall program to obtain new cursors"),
            MB_OK);
    } else {
        QStringList nomi;
        for (const char* nome : NomiInsiemiCursori)
            nomi << QString::fromLatin1(nome);
        QString scelto;
        if (MostraFinestraSceltaValore(QStringLiteral("Set Cursor Type"),
                                       QStringLiteral("Select cursor:"), nomi, scelto)) {
            // Names and suffixes are parallel tables: the position of the chosen name picks the
            // suffix. The copy returns an error text, empty when it succeeded.
            const QString errore = CopiaInsiemeCursori(
                QString::fromLatin1(SuffissiInsiemiCursori[nomi.indexOf(scelto)]));
            if (!errore.isEmpty())
                MostraErrore(errore, MB_OK | MB_ICONERROR);
        }
    }
    // Reached on every path, also when no set is present or the choice is cancelled.
    UI().ImpostaCursoreDisegno(1);
}

// Returning true stops the event there; whatever is not handled goes on to the base class. The
// type is tested before the cast, since only a key event may be read as a QKeyEvent.
bool TFinImpostaOsnap::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == Esempio && evento->type() == QEvent::MouseButtonDblClick) {
        ScegliInsiemeCursori();
        return true;
    }
    if (oggetto == Dimensione && evento->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F10) {
        ScegliInsiemeCursori();
        return true;
    }
    if (oggetto == ColoreCont && evento->type() == QEvent::MouseButtonRelease) {
        ColoreContClick();
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void MostraImpostaOsnap() {
    TFinImpostaOsnap dialogo;
    dialogo.exec();
    // Done after a cancel too, because ScegliInsiemeCursori may have changed the drawing cursor
    // while the dialog was open.
    ImpostaCursoreDisegno();
}
