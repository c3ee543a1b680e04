/*
 * Runs the modal colour dialog, which has one page for indexed colours and one for RGB colours.
 * The text field of each page holds its answer: palette clicks and drags over the spectrum write
 * into the fields, and LeggiColoreScelto reads back the field of the page on show. The two free
 * functions at the end create the single window, fill it with ImpostaGestoreColore, run it, read
 * the answer and only then remove it. Colours travel as integers with red in the lowest byte; a
 * negative value has no RGB colour and its sample is white.
 */
#include "cad/edit/TFinColore.h"

#include "forms/ControlliQt.h"
#include "foundation/CADColore.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CreazioneFinestre.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The one instance, created and removed around each run by MostraGestoreColore and
// ScegliColoreCorrente.
TFinColore* FinColore = nullptr;

namespace {

constexpr int LatoCellaGrande = 14;
constexpr int LatoCellaPiccola = 18;
constexpr int Spaziatura = 1;
constexpr int SpazioRighe = 6;
// Given to the small palette as its row after the gap: with no more than this many rows, none is
// shifted.
constexpr int PrimaRigaSenzaSpazio = 100;
// Red sits in the lowest byte, so 255 is pure red.
constexpr int RossoBase = 255;
constexpr int IndicePaginaPalette = 0;
constexpr int IndicePaginaRGB = 1;
// Cells whose number is above this are neither painted nor selectable.
constexpr int UltimoIndicePalette = 255;
const QSize MisuraGradazioni(26, 163);
const QSize MisuraSpettro(268, 186);

int ColoreDi(int numero) {
    int colore = 0;
    ConvertiIndiceColoreRGB(numero, colore);
    return colore;
}

QFrame* Campione(QWidget* padre, const char* nome) {
    auto* campione = new QFrame(padre);
    campione->setObjectName(QString::fromLatin1(nome));
    campione->setFrameShape(QFrame::Box);
    campione->setFixedSize(40, 24);
    campione->setAutoFillBackground(true);
    return campione;
}

// The Window role shows because Campione turns on autoFillBackground. A negative colour is painted
// white, but the "colore" property keeps the value as given.
void Colora(QFrame* campione, int colore) {
    QPalette tavolozza = campione->palette();
    tavolozza.setColor(QPalette::Window, colore >= 0 ? ColoreQt(colore) : QColor(Qt::white));
    campione->setPalette(tavolozza);
    campione->setProperty("colore", colore);
}

QLabel* Etichetta(QWidget* padre, const char* nome, const QString& testo = {}) {
    auto* etichetta = new QLabel(testo, padre);
    etichetta->setObjectName(QString::fromLatin1(nome));
    return etichetta;
}

} // namespace

// ---- PannelloPalette ----------------------------------------------------------------------

PannelloPalette::PannelloPalette(int colonne, int righe, int (*numero)(int, int),
                                 int rigaDopoSpazio, QWidget* padre)
    : QWidget(padre), Colonne(colonne), Righe(righe), RigaDopoSpazio(rigaDopoSpazio),
      Numero(numero) {
    // Without tracking, Qt sends move events only while a button is held, and Sopra would not
    // follow a hovering pointer.
    setMouseTracking(true);
    // The last cell already includes the gap between rows. QRect::right() is the last column
    // inside the cell, so adding 3 leaves two pixels beyond it for the frame of the chosen cell.
    const QRect ultima = Cella(colonne - 1, righe - 1);
    setFixedSize(ultima.right() + 3, ultima.bottom() + 3);
}

// Painting, hit testing and the widget's size all use this rectangle, so they cannot drift apart.
// The row count tells the large palette from the small one. In the large one the step is 14 + 1 =
// 15: row 4 starts at y = 1 + 60 = 61, and row 5, the first after the gap, at 1 + 75 + 6 = 82.
QRect PannelloPalette::Cella(int colonna, int riga) const {
    const int lato = Righe == RighePaletteGrande ? LatoCellaGrande : LatoCellaPiccola;
    const int passo = lato + Spaziatura;
    const int spazio = riga >= RigaDopoSpazio ? SpazioRighe : 0;
    return {1 + colonna * passo, 1 + riga * passo + spazio, lato, lato};
}

// Emits no signal, so the dialog can clear one palette while it handles a choice made in the
// other.
void PannelloPalette::TogliScelta() {
    Scelta = {-1, -1};
    Puntata = {-1, -1};
    update();
}

// Returns {-1, -1} for the lines between cells, the gap, points outside the grid and cells without
// a palette number; callers test x() for a negative value.
QPoint PannelloPalette::CellaIn(const QPoint& punto) const {
    for (int r = 0; r < Righe; ++r)
        for (int c = 0; c < Colonne; ++c)
            if (Cella(c, r).contains(punto) && Numero(c, r) <= UltimoIndicePalette)
                return {c, r};
    return {-1, -1};
}

void PannelloPalette::paintEvent(QPaintEvent*) {
    QPainter tela(this);
    for (int r = 0; r < Righe; ++r)
        for (int c = 0; c < Colonne; ++c) {
            const int numero = Numero(c, r);
            if (numero <= UltimoIndicePalette)
                tela.fillRect(Cella(c, r), ColoreQt(ColoreDi(numero)));
        }
    // The frames reach past their cells, so they come after all the fills, and the chosen one last
    // so that the dotted one cannot cover it.
    tela.setBrush(Qt::NoBrush);
    if (Puntata.x() >= 0) {
        tela.setPen(QPen(Qt::black, 1, Qt::DotLine));
        tela.drawRect(Cella(Puntata.x(), Puntata.y()).adjusted(-1, -1, 0, 0));
    }
    if (Scelta.x() >= 0) {
        tela.setPen(QPen(Qt::black, 2));
        tela.drawRect(Cella(Scelta.x(), Scelta.y()).adjusted(-1, -1, 1, 1));
    }
}

void PannelloPalette::mouseMoveEvent(QMouseEvent* evento) {
    const QPoint cella = CellaIn(evento->position().toPoint());
    // Sopra is emitted only when the cell changes, including once with -1 when the pointer moves
    // onto a gap.
    if (cella == Puntata)
        return;
    Puntata = cella;
    update();
    Q_EMIT Sopra(cella.x() >= 0 ? Numero(cella.x(), cella.y()) : -1);
}

// The cell under the release counts, not the one pressed; releasing outside the cells keeps the
// earlier choice.
void PannelloPalette::mouseReleaseEvent(QMouseEvent* evento) {
    const QPoint cella = CellaIn(evento->position().toPoint());
    if (cella.x() < 0)
        return;
    Scelta = cella;
    update();
    Q_EMIT Scelto(Numero(cella.x(), cella.y()));
}

void PannelloPalette::leaveEvent(QEvent*) {
    Puntata = {-1, -1};
    update();
    Q_EMIT Sopra(-1);
}

// ---- ImmagineColori -----------------------------------------------------------------------

ImmagineColori::ImmagineColori(const QSize& misura, bool anello, QWidget* padre)
    : QWidget(padre), Immagine(misura, QImage::Format_RGB32), Anello(anello) {
    // A new QImage has undefined pixels; white stands until the dialog draws into it.
    Immagine.fill(Qt::white);
    // The strip's arrow stands to its right.
    setFixedSize(anello ? misura : misura + QSize(8, 0));
}

void ImmagineColori::MostraIndicatore(const QPoint& punto) {
    Indicatore = punto;
    update();
}

void ImmagineColori::paintEvent(QPaintEvent*) {
    QPainter tela(this);
    tela.drawImage(0, 0, Immagine);
    // Only a point with both coordinates negative hides the marker. The strip's arrow uses y
    // alone, so {-1, 0} still shows it at the top.
    if (Indicatore.x() < 0 && Indicatore.y() < 0)
        return;
    tela.setRenderHint(QPainter::Antialiasing);
    if (Anello) {
        tela.setPen(QPen(Qt::black, 1));
        tela.drawEllipse(Indicatore, 5, 5);
        tela.setPen(QPen(Qt::white, 1));
        tela.drawEllipse(Indicatore, 4, 4);
    } else {
        // The arrow fits the 8 pixels added to the strip's width: for a strip 26 wide its tip is
        // at x = 27 and its base at 33, inside a widget 34 wide.
        const int x = Immagine.width() + 1, y = Indicatore.y();
        tela.setBrush(Qt::black);
        tela.drawPolygon(QPolygon({{x, y}, {x + 6, y - 4}, {x + 6, y + 4}}));
    }
}

// Qt keeps sending moves to the pressed widget even when the pointer leaves it, so the points
// emitted from here on may lie outside the image; the receivers check them.
void ImmagineColori::mousePressEvent(QMouseEvent* evento) {
    Trascinamento = true;
    Q_EMIT Premuto(evento->position().toPoint());
}

void ImmagineColori::mouseMoveEvent(QMouseEvent* evento) {
    if (Trascinamento)
        Q_EMIT Trascinato(evento->position().toPoint());
}

void ImmagineColori::mouseReleaseEvent(QMouseEvent* evento) {
    Trascinamento = false;
    Q_EMIT Rilasciato(evento->position().toPoint());
}

// ---- TFinColore ---------------------------------------------------------------------------

TFinColore::TFinColore(QWidget* padre) : FinestraModulo(padre) {
    setObjectName("TFinColore");
    setWindowTitle(Traduci("Gestore colore"));
    TN_Tab = new QTabWidget(this);
    TN_Tab->setObjectName("TN_Tab");

    // The page has no parent until addTab hands it to the tab widget, which then owns it.
    auto* palette = new QWidget;
    // The 5 is the zero-based row before which the large palette leaves its gap.
    PaletteGrande = new PannelloPalette(ColonnePaletteGrande, RighePaletteGrande,
                                        NumeroCellaPaletteGrande, 5, palette);
    PaletteGrande->setObjectName("PaletteGrande");
    PalettePiccola = new PannelloPalette(ColonnePalettePiccola, RighePalettePiccola,
                                         NumeroCellaPalettePiccola, PrimaRigaSenzaSpazio, palette);
    PalettePiccola->setObjectName("PalettePiccola");
    E_CodColore = CampoNominato(palette, "E_CodColore");
    ColoreSelezionato = Campione(palette, "ColoreSelezionato");
    ExColore = Campione(palette, "ExColore");
    Bt_DaLayer = Pulsante(palette, "Bt_DaLayer", "DaLayer");
    Bt_DaBlocco = Pulsante(palette, "Bt_DaBlocco", "DaBlocco");
    Lb_D_InciceColore = Etichetta(palette, "Lb_D_InciceColore", Traduci("Indice colore:"));
    Lb_IndiceColore = Etichetta(palette, "Lb_IndiceColore");
    Lb_D_RGB = Etichetta(palette, "Lb_D_RGB", Traduci("Colore RGB:"));
    Lb_RGB = Etichetta(palette, "Lb_RGB");
    auto* letture = new QHBoxLayout;
    for (QLabel* l : {Lb_D_InciceColore, Lb_IndiceColore, Lb_D_RGB, Lb_RGB})
        letture->addWidget(l);
    letture->addStretch();
    auto* sotto = new QHBoxLayout;
    sotto->addWidget(PalettePiccola);
    sotto->addStretch();
    sotto->addWidget(Bt_DaLayer);
    sotto->addWidget(Bt_DaBlocco);
    auto* codice = new QHBoxLayout;
    codice->addWidget(new QLabel(Traduci("Colore:"), palette));
    codice->addWidget(E_CodColore, 1);
    codice->addWidget(ColoreSelezionato);
    codice->addWidget(ExColore);
    auto* colonnaPalette = new QVBoxLayout(palette);
    colonnaPalette->addWidget(PaletteGrande);
    colonnaPalette->addLayout(letture);
    colonnaPalette->addLayout(sotto);
    colonnaPalette->addLayout(codice);
    TN_Tab->addTab(palette, Traduci("Indice colore"));

    auto* rgb = new QWidget;
    // The strip is drawn once, here; the spectrum is drawn again for each base colour taken from
    // it.
    Img_Gradazioni = new ImmagineColori(MisuraGradazioni, false, rgb);
    Img_Gradazioni->setObjectName("Img_Gradazioni");
    ::DisegnaGradazioni(Img_Gradazioni->Immagine);
    Img_SpettroColori = new ImmagineColori(MisuraSpettro, true, rgb);
    Img_SpettroColori->setObjectName("Img_SpettroColori");
    E_CodColore2 = CampoNominato(rgb, "E_CodColore2");
    ColoreSelezionato2 = Campione(rgb, "ColoreSelezionato2");
    ExColore2 = Campione(rgb, "ExColore2");
    auto* immagini = new QHBoxLayout;
    immagini->addWidget(Img_Gradazioni, 0, Qt::AlignTop);
    immagini->addWidget(Img_SpettroColori, 0, Qt::AlignTop);
    immagini->addStretch();
    auto* codice2 = new QHBoxLayout;
    codice2->addWidget(new QLabel(Traduci("Colore RGB:"), rgb));
    codice2->addWidget(E_CodColore2, 1);
    codice2->addWidget(ColoreSelezionato2);
    codice2->addWidget(ExColore2);
    auto* colonnaRGB = new QVBoxLayout(rgb);
    colonnaRGB->addLayout(immagini);
    colonnaRGB->addStretch();
    colonnaRGB->addLayout(codice2);
    TN_Tab->addTab(rgb, Traduci("Selettore colore"));

    CreaOkAnnulla({.Ok = "OK"});
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(TN_Tab);
    colonna->addLayout(RigaPulsanti());

    connect(OkButton, &QPushButton::clicked, this, &TFinColore::OkButtonClick);
    connect(Bt_DaLayer, &QPushButton::clicked, this, &TFinColore::Bt_DaLayerClick);
    connect(Bt_DaBlocco, &QPushButton::clicked, this, &TFinColore::Bt_DaBloccoClick);
    // textChanged also fires when the code sets the text, so a pick in the spectrum reaches the
    // sample through this connection.
    connect(E_CodColore2, &QLineEdit::textChanged, this, &TFinColore::E_CodColore2Change);
    for (PannelloPalette* pannello : {PaletteGrande, PalettePiccola}) {
        connect(pannello, &PannelloPalette::Sopra, this, &TFinColore::MostraLetture);
        // The signal carries only the number; the lambda adds which palette sent it, so that the
        // other one can be cleared.
        connect(pannello, &PannelloPalette::Scelto, this,
                [this, pannello](int numero) { CellaScelta(pannello, numero); });
    }
    connect(Img_Gradazioni, &ImmagineColori::Premuto, this, &TFinColore::GradazioneTrascinata);
    connect(Img_Gradazioni, &ImmagineColori::Trascinato, this, &TFinColore::GradazioneTrascinata);
    for (auto segnale :
         {&ImmagineColori::Premuto, &ImmagineColori::Trascinato, &ImmagineColori::Rilasciato})
        connect(Img_SpettroColori, segnale, this, &TFinColore::SpettroTrascinato);
    // No cell is pointed at yet, so the readings start hidden.
    MostraLetture(-1);
}

bool TFinColore::PaginaRGB() const {
    return TN_Tab->currentIndex() == IndicePaginaRGB;
}

// Puts both pages in their starting state and must run before exec. Enabling the two buttons does
// more than allow the click: LeggiColoreScelto passes their state on when it reads the palette
// field.
void TFinColore::ImpostaGestoreColore(bool daLayer, bool daBlocco, int colore) {
    for (QFrame* campione : {ColoreSelezionato, ColoreSelezionato2, ExColore, ExColore2})
        Colora(campione, colore);
    Bt_DaLayer->setEnabled(daLayer);
    Bt_DaBlocco->setEnabled(daBlocco);
    PaletteGrande->TogliScelta();
    PalettePiccola->TogliScelta();
    Img_SpettroColori->MostraIndicatore({-1, -1});
    TN_Tab->setCurrentIndex(IndicePaginaPalette);
    E_CodColore->setText(CodicePalette(colore));
    {
        // The samples were coloured above, so the field is filled without running
        // E_CodColore2Change.
        const QSignalBlocker blocco(E_CodColore2);
        E_CodColore2->setText(colore >= 0 ? CodiceRGB(colore) : QString());
    }
    // The index stays negative when the conversion finds none. A real colour without an index
    // opens the RGB page, while a negative colour stays on the palette page.
    int indice = -1;
    ConvertiRGBIndiceColore(colore, indice);
    if (colore >= 0 && indice < 0)
        TN_Tab->setCurrentIndex(IndicePaginaRGB);
    ColoreBaseSpettro = RossoBase;
    Img_Gradazioni->MostraIndicatore({-1, 0});
    DisegnaSpettro();
}

// Only the page on show counts, whatever the other field holds. On failure `colore` is left
// untouched. The fields outlive the closing of the dialog, so this still works after exec, until
// the window is removed.
bool TFinColore::LeggiColoreScelto(int& colore) const {
    const std::optional<int> letto =
        PaginaRGB() ? LeggiCodiceRGB(E_CodColore2->text())
                    : LeggiCodicePalette(E_CodColore->text(), Bt_DaLayer->isEnabled(),
                                         Bt_DaBlocco->isEnabled());
    if (!letto)
        return false;
    colore = *letto;
    return true;
}

void TFinColore::ApplicaColoreCorrente() {
    int colore = 0;
    if (LeggiColoreScelto(colore))
        UI().ApplicaPosizioneElencoBarra(ElencoBarraColori, VoceColoreElenco(colore));
}

void TFinColore::ImpostaColoreSfondo3D(QWidget* btColSfondo3D) {
    int colore = 0;
    // A negative answer has no RGB colour to paint, so the button keeps its colour and its
    // property.
    if (!LeggiColoreScelto(colore) || colore < 0)
        return;
    btColSfondo3D->setProperty("colore", colore);
    QPalette tavolozza = btColSfondo3D->palette();
    tavolozza.setColor(QPalette::Button, ColoreQt(colore));
    btColSfondo3D->setPalette(tavolozza);
}

// The global function of the same name changes the image in place, which the widget cannot notice,
// hence the explicit update.
void TFinColore::DisegnaSpettro() {
    ::DisegnaSpettro(Img_SpettroColori->Immagine, ColoreBaseSpettro);
    Img_SpettroColori->update();
}

// Zero hides the readings just as -1 does; only numbers from 1 up are shown.
void TFinColore::MostraLetture(int numero) {
    for (QLabel* l : {Lb_D_InciceColore, Lb_IndiceColore, Lb_D_RGB, Lb_RGB})
        l->setVisible(numero > 0);
    if (numero <= 0)
        return;
    Lb_IndiceColore->setText(QString::number(numero));
    Lb_RGB->setText(CodiceRGB(ColoreDi(numero)));
}

// Clearing the other palette leaves at most one cell marked across the two. The sample is coloured
// here because no handler follows changes of E_CodColore.
void TFinColore::CellaScelta(PannelloPalette* pannello, int numero) {
    (pannello == PaletteGrande ? PalettePiccola : PaletteGrande)->TogliScelta();
    Colora(ColoreSelezionato, ColoreDi(numero));
    E_CodColore->setText(NomeIndiceColore(numero));
}

// Changes only the base colour of the spectrum; the RGB code stays as it is until a point of the
// spectrum is taken.
void TFinColore::GradazioneTrascinata(const QPoint& punto) {
    const QImage& strip = Img_Gradazioni->Immagine;
    if (punto.y() < 0 || punto.y() >= strip.height())
        return;
    Img_Gradazioni->MostraIndicatore({0, punto.y()});
    // The column is clamped so that a drag may wander sideways off the strip: x = 40 on a strip 26
    // wide reads column 25.
    const QColor colore = strip.pixelColor(std::clamp(punto.x(), 0, strip.width() - 1), punto.y());
    // Packs red lowest, then green, then blue: red 255, green 128, blue 0 gives 255 + 32768 =
    // 33023.
    ColoreBaseSpettro = colore.red() | (colore.green() << 8) | (colore.blue() << 16);
    DisegnaSpettro();
}

void TFinColore::SpettroTrascinato(const QPoint& punto) {
    const QImage& spettro = Img_SpettroColori->Immagine;
    // Row 0 and column 0 are refused along with points outside, so a drag past the edge keeps the
    // last marker and code.
    if (punto.x() <= 0 || punto.x() >= spettro.width() || punto.y() <= 0 ||
        punto.y() >= spettro.height())
        return;
    const QColor c = spettro.pixelColor(punto);
    const int colore = c.red() | (c.green() << 8) | (c.blue() << 16);
    Img_SpettroColori->MostraIndicatore(punto);
    E_CodColore2->setText(CodiceRGB(colore));
}

// A code still half typed that cannot be read leaves the sample on the last valid colour.
void TFinColore::E_CodColore2Change() {
    if (const std::optional<int> colore = LeggiCodiceRGB(E_CodColore2->text()))
        Colora(ColoreSelezionato2, *colore);
}

void TFinColore::Bt_DaLayerClick() {
    PaletteGrande->TogliScelta();
    PalettePiccola->TogliScelta();
    E_CodColore->setText(Traduci("DaLayer"));
    const auto& layers = StatoCAD.ListaLayer;
    // The sample shows the current layer's colour; with an index outside the list it keeps the one
    // it had.
    const int corrente = StatoCAD.LayerCorrente;
    if (corrente >= 0 && corrente < static_cast<int>(layers.size()))
        Colora(ColoreSelezionato, layers[static_cast<size_t>(corrente)]->Colore);
}

void TFinColore::Bt_DaBloccoClick() {
    PaletteGrande->TogliScelta();
    PalettePiccola->TogliScelta();
    E_CodColore->setText(Traduci("DaBlocco"));
}

// The dialog closes only on a readable answer; otherwise it stays open with the typed text still
// in place, so callers normally find a valid colour after Accepted.
void TFinColore::OkButtonClick() {
    int colore = 0;
    if (!LeggiColoreScelto(colore)) {
        MostraAvviso(StatoCAD.IntestazioneProgramma,
                     Traduci("Attenzione! Nome o valore del colore non valido."));
        return;
    }
    accept();
}

// Closed without OK: no page holds an answer.
void TFinColore::reject() {
    E_CodColore->clear();
    E_CodColore2->clear();
    QDialog::reject();
}

// Gives no value when the window cannot be created, when the user cancels or when the answer
// cannot be read, so a caller can tell "no choice" from any colour, negative ones included.
std::optional<int> MostraGestoreColore(int iniziale, bool daLayer, bool daBlocco) {
    if (!CreaFinestra(FinColore))
        return std::nullopt;
    FinColore->ImpostaGestoreColore(daLayer, daBlocco, iniziale);
    std::optional<int> scelto;
    int colore = iniziale;
    if (FinColore->exec() == QDialog::Accepted && FinColore->LeggiColoreScelto(colore))
        scelto = colore;
    EliminaFinestra(FinColore);
    return scelto;
}

void ScegliColoreCorrente() {
    if (!CreaFinestra(FinColore))
        return;
    int colore = StatoCAD.ColoreCorrente;
    const auto& layers = StatoCAD.ListaLayer;
    const int corrente = StatoCAD.LayerCorrente;
    // The dialog opens on the layer's actual colour instead of the DaLayer marker, provided the
    // current layer is in the list.
    if (colore == ColoreDaLayer && corrente >= 0 && corrente < static_cast<int>(layers.size()))
        colore = layers[static_cast<size_t>(corrente)]->Colore;
    FinColore->ImpostaGestoreColore(true, true, colore);
    // The answer is read from the window's fields, so it must be applied before the window is
    // removed.
    if (FinColore->exec() == QDialog::Accepted)
        FinColore->ApplicaColoreCorrente();
    EliminaFinestra(FinColore);
}
