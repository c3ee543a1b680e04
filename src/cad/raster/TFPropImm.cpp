/*
 * Edits the pictures held in StatoCAD.ListaImmagini, one tab per record, with fields for placement
 * and look, a preview, and buttons to load, replace, delete, calibrate, convert or save them.
 * MostraDatiImmagine fills the widgets from a record; the field handlers and MemorizzaDatiImmagine
 * write them back. SchedaMostrata is the record the widgets stand for and lags behind the tab bar
 * during a tab change, while Aggiornamento mutes the handlers when the program itself fills
 * widgets. Operations that add pictures store the fields first and then call RicostruisciSchede,
 * which must also run once before exec because the constructor makes no tabs.
 */
#include "cad/raster/TFPropImm.h"

#include "cad/raster/CADImmagineVista.h"
#include "cad/raster/CADImmaginiRaster.h"
#include "cad/raster/TFRasterCalN.h"
#include "cad/raster/TFRasterCalPar.h"
#include "cad/raster/TFRasterCalProi.h"
#include "foundation/AvvisoCalcolo.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADZoom.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Traduzione.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

namespace {

// A record keeps its rotation as radians times this factor: a quarter turn, 1.5708 radians, is
// stored as about 15708. Divide on reading and multiply on writing.
constexpr double FattoreRotazione = 10000.0;

// Read in both directions, from level to name and from name to level, so names and levels must
// both stay unique. Levels between these steps are legal and are shown as plain numbers.
const struct {
    const char* Nome;
    int Livello;
} LivelliTrasparenza[] = {{"Opaca", 0},        {"Bassa", 42}, {"Medio-bassa", 84}, {"Media", 127},
                          {"Medio-alta", 171}, {"Alta", 213}, {"Trasparente", 255}};

// The position in this table is what the record stores in ModoInserimento, so "Sub" is 2.
// Reordering or inserting entries would change the meaning of values already stored.
const char* const ModiInserimento[] = {"Alpha (Standard)", "Exclusion", "Sub",        "Add",
                                       "Xor      ",        "Overlay",   "Clear",      "ColorDodge",
                                       "HardLight",        "SoftLight", "Difference", "Contrast",
                                       "Lighten",          "Darken",    "Src",        "Dst",
                                       "SrcAtop",          "DstAtop",   "SrcIn",      "DstIn",
                                       "SrcOver",          "DstOver",   "Screen"};

// As with the modes, the record's ColoreSfondo is the position here, 0 being "Nessuno". The order
// must not change.
const char* const ColoriSfondo[] = {"Nessuno", "Bianco", "Nero",         "Grigio",      "Argento",
                                    "Azzurro", "Blue",   "Verde chiaro", "Verde scuro", "Giallo",
                                    "Arancio", "Rosso",  "Fucsia"};

const QString FiltroMosaico = QStringLiteral("File mosaico (*.Mos *.mos *.MOS)");

// "BMP|*.BMP" as a Qt filter whose patterns match the name in upper and lower case.
QString VoceFiltro(const QString& nome, const QStringList& estensioni) {
    // With the name "TIF" and the extensions TIF and TIFF the result is "TIF (*.TIF *.tif *.TIFF
    // *.tiff)".
    QStringList modelli;
    for (const QString& e : estensioni)
        modelli << "*." + e.toUpper() << "*." + e.toLower();
    return nome + " (" + modelli.join(' ') + ")";
}

// Fifteen significant digits are as many as a double is sure to carry faithfully, so 0.1 reads
// "0.1" and not the tail of its binary form. The 'g' format also drops trailing zeros.
QString TestoNumero(double valore) {
    return QString::number(valore, 'g', 15);
}

// Cuts the folder and what follows the last dot, so "FOGLIO.12.TIF" leaves "FOGLIO.12". Lowering
// the case first lets the capitalising step start from uniform text.
QString NomeScheda(const QString& file) {
    return ConvertiInizialiMaiuscole(QFileInfo(file).completeBaseName().trimmed().toLower());
}

// NoInsert keeps Enter on a typed value from adding that value to the list; the typed text stays
// in the edit line, where the handlers read it.
QComboBox* Elenco(QWidget* padre, const char* nome, bool modificabile) {
    auto* c = new QComboBox(padre);
    c->setObjectName(nome);
    c->setEditable(modificabile);
    if (modificabile)
        c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// Gives null for an index outside the list, including the -1 that stands for no tab, so callers
// test the pointer instead of the index. The list owns the record: the pointer must not be used
// after that record is erased.
InfoImmagini* Immagine(int indice) {
    auto& lista = StatoCAD.ListaImmagini;
    return indice >= 0 && indice < static_cast<int>(lista.size()) ? lista[indice].get() : nullptr;
}

// A picture added to the image list as the user adds one: a very large one asked first,
// what went wrong told. Whether it was added.
bool CaricaImmagineChiedendo(const QString& file) {
    // The notice is shown whether or not the picture was added, since a successful load can carry
    // one too. A negative Indice means the list gained nothing.
    const ImmagineCaricata caricata = CaricaImmagine(file, ConfermaRisoluzione);
    MostraAvvisoCalcolo(caricata.Avviso);
    return caricata.Indice >= 0;
}

} // namespace

// Matches exact levels: 42 gives the translated "Bassa", while 43 gives "43".
// LivelloTrasparenzaDaTesto reads both forms back.
QString TestoLivelloTrasparenza(int livello) {
    for (const auto& l : LivelliTrasparenza)
        if (l.Livello == livello)
            return Traduci(l.Nome);
    return QString::number(livello);
}

// Compares with the translated names, as those are what the list shows, ignoring case and outer
// spaces. Other text is read as a whole number, and text that is neither a name nor a number gives
// 0, the opaque level.
int LivelloTrasparenzaDaTesto(const QString& testo) {
    const QString t = testo.trimmed();
    for (const auto& l : LivelliTrasparenza)
        if (t.compare(Traduci(l.Nome), Qt::CaseInsensitive) == 0)
            return l.Livello;
    bool ok = false;
    const int livello = t.toInt(&ok);
    return ok ? livello : 0;
}

// Qt separates filter entries with ";;" and the file dialog starts on the first one, so the entry
// covering all the listed formats leads.
QString FiltroImmagini() {
    return QStringList{
        VoceFiltro(Traduci("Tutti"), {"BMP", "GIF", "PCX", "TIF", "TIFF", "PNG", "JPG", "JPEG"}),
        VoceFiltro("BMP", {"BMP"}),
        VoceFiltro("GIF", {"GIF"}),
        VoceFiltro("PCX", {"PCX"}),
        VoceFiltro("TIF", {"TIF", "TIFF"}),
        VoceFiltro("PNG", {"PNG"}),
        VoceFiltro("JPG", {"JPG", "JPEG"})}
        .join(";;");
}

// The static lives as long as the program, so it outlasts the dialog, which is built anew at each
// opening. OkClick writes through the reference and MostraGestioneImmagini reads it; an index that
// has become too large is corrected by RicostruisciSchede.
int& TFPropImm::UltimaScheda() {
    static int scheda = 0;
    return scheda;
}

// Builds the widgets, lays them out and connects them last, but shows no record. The caller must
// follow with RicostruisciSchede to get tabs and filled fields.
TFPropImm::TFPropImm(QWidget* padre) : FinestraModulo(padre, Apertura::DalChiamante) {
    setObjectName("TFPropImm");
    setWindowTitle(Traduci("Gestione immagini"));
    // CustomizeWindowHint with the title alone removes the default system menu and close button,
    // so the window is left through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    TabControl1 = new QTabBar(this);
    TabControl1->setObjectName("TabControl1");
    Titolo = new QLabel(this);
    Titolo->setObjectName("Titolo");
    QFont grassetto = Titolo->font();
    grassetto.setBold(true);
    Titolo->setFont(grassetto);

    Congela = new QCheckBox(Traduci("Congela"), this);
    Congela->setObjectName("Congela");
    Est = new QLineEdit(this);
    Est->setObjectName("Est");
    Nord = new QLineEdit(this);
    Nord->setObjectName("Nord");
    MoltX = Elenco(this, "MoltX", true);
    MoltY = Elenco(this, "MoltY", true);
    for (QComboBox* c : {MoltX, MoltY})
        c->addItems({"0.01", "0.1", "0.2", "0.5", "1", "2", "5", "10", "100"});
    Angolo = Elenco(this, "Angolo", true);
    // The eight eighths of a turn from the upright picture clockwise, each kept with its exact
    // angle beside the text rounded in the user's unit.
    for (int i = 0; i < 8; ++i) {
        // Counts eighths of a turn downwards: i = 0 gives 2 (a quarter turn), i = 2 gives 0, i = 3
        // gives 7 and i = 7 gives 3. Starting from 10 instead of 2 keeps the left side positive,
        // because % on a negative number would give a negative angle.
        const double interno = ((10 - i) % 8) * std::numbers::pi / 4;
        const double angolo = ConvertiAngolo(AngoloInternoAUtente, interno);
        Angolo->addItem(QString::number(angolo, 'f', StatoCAD.PrecisioneCoordinate), interno);
    }
    // Room for the fifteen significant digits a placement is shown with, on the national grid.
    const int cifre = Est->fontMetrics().horizontalAdvance(QStringLiteral("-0000000.00000000")) +
                      2 * Est->fontMetrics().averageCharWidth();
    for (QLineEdit* campo : {Est, Nord})
        campo->setMinimumWidth(cifre);
    // Seventeen characters is the length of the sample number measured above, so the combo boxes
    // hold as many digits as the origin fields.
    for (QComboBox* c : {MoltX, MoltY, Angolo})
        c->setMinimumContentsLength(17);
    Trasparenza = Elenco(this, "Trasparenza", true);
    Sovrap = Elenco(this, "Sovrap", false);
    // These names go in untranslated, unlike the colours and borders; the stored value is the
    // position, so the text has no effect on it.
    for (const char* modo : ModiInserimento)
        Sovrap->addItem(QString::fromLatin1(modo));
    Bordo = Elenco(this, "Bordo", false);
    Bordo->addItems({Traduci("0 - Nessuno"), Traduci("1 - Linea"), Traduci("2 - Doppia linea")});
    ColSfondo = Elenco(this, "ColSfondo", false);
    for (const char* colore : ColoriSfondo)
        ColSfondo->addItem(Traduci(colore));
    EtichettaPagTif = new QLabel(Traduci("Pagina TIF:"), this);
    PagTif = new QSpinBox(this);
    PagTif->setObjectName("PagTif");
    // Pages count from 1 on screen and from 0 in the decoding calls. The upper limit is only a
    // starting value: MostraDatiImmagine lowers it to the pages the file has.
    PagTif->setRange(1, 999);
    Modello = new QLabel(this);
    Modello->setObjectName("Modello");
    Modello->setFixedSize(260, 200);
    Modello->setAlignment(Qt::AlignCenter);
    Modello->setFrameShape(QFrame::Box);
    DimP = new QLabel(this);
    DimP->setObjectName("DimP");
    DimM = new QLabel(this);
    DimM->setObjectName("DimM");

    VediImg = Pulsante(this, "VediImg", "Vedi", "Visione dettagliata dell'immagine originale");
    EliminaButton = Pulsante(this, "EliminaButton", "Elimina", "Elimina l'immagine");
    CambiaButton = Pulsante(this, "CambiaButton", "Cambia", "Cambia immagine");
    CalibraNPBt = Pulsante(this, "CalibraNPBt", "N punti", "Calibrazione affine con n punti");
    CalibraParamBt =
        Pulsante(this, "CalibraParamBt", "Parametri", "Calibrazione raster con parametri");
    CalibraProiettiva = Pulsante(this, "CalibraProiettiva", "4 punti",
                                 "Calibrazione proiettiva e bilineare con 4 punti");
    BtConverti =
        Pulsante(this, "BtConverti", "Converti", "Converte un'immagine in bitmap 24 bit colori");
    Apri = Pulsante(this, "Apri", "Apri", "Apertura di un file multiimmagine completo");
    Salva = Pulsante(this, "Salva", "Salva", "Salvataggio di un file multiimmagine completo");
    Azzera = Pulsante(this, "Azzera", "Elimina tutto", "Elimina tutti i dati delle immagini");
    Inserisci = Pulsante(this, "Inserisci", "Inserisci", "Aggiunge una nuova immagine");
    // Enter only leaves a field (checking it), never closes the manager; "Annulla" stays
    // hidden: it closes without storing anything.
    CreaOkAnnulla({.OkPredefinito = false});
    AnnullaButton->hide();

    auto* campi = new QGridLayout;
    int riga = 0;
    // Adds a labelled row and moves the row counter on. Rows that need another arrangement, like
    // Congela without a label, must advance the counter themselves or the next field lands on top
    // of them.
    const auto aggiungi = [&](const QString& etichetta, QWidget* campo) {
        campi->addWidget(new QLabel(etichetta, this), riga, 0);
        campi->addWidget(campo, riga++, 1);
    };
    campi->addWidget(Congela, riga++, 1);
    aggiungi(Traduci("Coord. origine: Est= "), Est);
    aggiungi(Traduci("Coord. origine: Nord="), Nord);
    aggiungi(Traduci("Fattore moltiplicativo Est:"), MoltX);
    aggiungi(Traduci("Fattore moltiplicativo Nord:"), MoltY);
    aggiungi(Traduci("Angolo di rotazione:"), Angolo);
    aggiungi(Traduci("Trasparenza:"), Trasparenza);
    aggiungi(Traduci("Modo inserimento:"), Sovrap);
    aggiungi(Traduci("Bordo:"), Bordo);
    aggiungi(Traduci("Colore Sfondo:"), ColSfondo);
    campi->addWidget(EtichettaPagTif, riga, 0);
    campi->addWidget(PagTif, riga++, 1);

    auto* destra = new QVBoxLayout;
    destra->addWidget(Modello);
    destra->addWidget(DimP);
    destra->addWidget(DimM);
    auto* pulsantiImmagine = new QHBoxLayout;
    for (QPushButton* p :
         {VediImg, EliminaButton, CambiaButton, CalibraNPBt, CalibraParamBt, CalibraProiettiva})
        pulsantiImmagine->addWidget(p);
    destra->addLayout(pulsantiImmagine);

    auto* pagina = new QHBoxLayout;
    pagina->addLayout(campi);
    pagina->addLayout(destra);
    QHBoxLayout* piede = RigaPulsanti({BtConverti, Apri, Salva, Azzera}, {Inserisci});
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(TabControl1);
    tutto->addWidget(Titolo);
    tutto->addLayout(pagina);
    tutto->addLayout(piede);

    for (const auto& l : LivelliTrasparenza)
        Trasparenza->addItem(Traduci(l.Nome));

    // The connections come after the lists are filled, because the first item added to a combo box
    // changes its current index and would already run a handler.
    connect(TabControl1, &QTabBar::currentChanged, this, &TFPropImm::TabCambiata);
    // The record's own member is passed by reference, so a valid entry reaches the record as soon
    // as the field is left, without waiting for OK. The record is looked up at each signal, since
    // the shown tab changes over time.
    connect(Est, &QLineEdit::editingFinished, this, [this] {
        if (InfoImmagini* im = Immagine(SchedaMostrata))
            UscitaOrigine(Est, "Attenzione: cordinata origine Est non corretta", im->OrigineE);
    });
    connect(Nord, &QLineEdit::editingFinished, this, [this] {
        if (InfoImmagini* im = Immagine(SchedaMostrata))
            UscitaOrigine(Nord, "Attenzione: cordinata origine Nord non corretta", im->OrigineN);
    });
    connect(MoltX->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (InfoImmagini* im = Immagine(SchedaMostrata))
            UscitaScala(MoltX, "Attenzione: il fattore moltiplicativo Est non e' corretto",
                        im->ScalaE);
    });
    connect(MoltY->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (InfoImmagini* im = Immagine(SchedaMostrata))
            UscitaScala(MoltY, "Attenzione: il fattore moltiplicativo Nord non e' corretto",
                        im->ScalaN);
    });
    connect(Angolo->lineEdit(), &QLineEdit::editingFinished, this, &TFPropImm::UscitaAngolo);
    // The activated signal comes from the user's choice and not from setCurrentIndex. The item's
    // exact angle is placed behind the rounded text first, so that UscitaAngolo stores the exact
    // eighth of a turn instead of re-reading the rounded number.
    connect(Angolo, &QComboBox::activated, this, [this](int indice) {
        if (Aggiornamento)
            return;
        MostraRotazioneCampo(Angolo->itemData(indice).toDouble(), Angolo->itemText(indice));
        UscitaAngolo();
    });
    connect(Trasparenza->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (InfoImmagini* im = Immagine(SchedaMostrata); im && !Aggiornamento)
            im->LivelloTrasparenza = LivelloTrasparenzaDaTesto(Trasparenza->currentText());
    });
    // Needed beside editingFinished, which waits for Enter or loss of focus: a level picked from
    // the list is stored at once.
    connect(Trasparenza, &QComboBox::activated, this, [this] {
        if (InfoImmagini* im = Immagine(SchedaMostrata); im && !Aggiornamento)
            im->LivelloTrasparenza = LivelloTrasparenzaDaTesto(Trasparenza->currentText());
    });
    connect(Congela, &QCheckBox::toggled, this, [this](bool congelata) {
        if (InfoImmagini* im = Immagine(SchedaMostrata); im && !Aggiornamento)
            im->Congelata = congelata;
    });
    // The member pointer lets three lists share one handler, each storing its index in its own
    // field of the shown record. It suits lists whose position is the stored value.
    const auto lista = [this](QComboBox* c, int InfoImmagini::*campo) {
        connect(c, &QComboBox::currentIndexChanged, this, [this, campo](int indice) {
            if (InfoImmagini* im = Immagine(SchedaMostrata); im && !Aggiornamento)
                im->*campo = indice;
        });
    };
    lista(Sovrap, &InfoImmagini::ModoInserimento);
    lista(Bordo, &InfoImmagini::TipoBordo);
    lista(ColSfondo, &InfoImmagini::ColoreSfondo);
    // Converts the page on screen to the decoder's count from 0. The flag matters here because
    // MostraDatiImmagine sets the box back to 1, which would otherwise start a decoding.
    connect(PagTif, &QSpinBox::valueChanged, this, [this](int pagina) {
        if (!Aggiornamento)
            CaricaAnteprima(pagina - 1);
    });
    // The three calibration buttons follow the same order: freeze the record, run the calibration,
    // then recompute the sizes in metres from the scale fields as they stand when the call
    // returns.
    connect(CalibraParamBt, &QPushButton::clicked, this, [this] {
        NascondiPerCalibrazione();
        MostraCalibrazioneTrePunti(this);
        AggiornaDimensioniImmagine();
    });
    connect(CalibraNPBt, &QPushButton::clicked, this, [this] {
        NascondiPerCalibrazione();
        MostraCalibrazioneNPuntiRaster(this);
        AggiornaDimensioniImmagine();
    });
    connect(CalibraProiettiva, &QPushButton::clicked, this, [this] {
        NascondiPerCalibrazione();
        MostraCalibrazioneProiettiva(this);
        AggiornaDimensioniImmagine();
    });
    // FileAnteprima is empty when no picture is shown, so the button then does nothing.
    connect(VediImg, &QPushButton::clicked, this, [this] {
        if (!FileAnteprima.isEmpty())
            MostraImmagineRaster(FileAnteprima);
    });
    connect(Inserisci, &QPushButton::clicked, this, &TFPropImm::InserisciClick);
    connect(CambiaButton, &QPushButton::clicked, this, &TFPropImm::CambiaClick);
    connect(EliminaButton, &QPushButton::clicked, this, &TFPropImm::EliminaClick);
    connect(Azzera, &QPushButton::clicked, this, &TFPropImm::AzzeraClick);
    connect(Apri, &QPushButton::clicked, this, &TFPropImm::ApriClick);
    connect(Salva, &QPushButton::clicked, this, &TFPropImm::SalvaClick);
    connect(BtConverti, &QPushButton::clicked, this, &TFPropImm::ConvertiClick);
    connect(OkButton, &QPushButton::clicked, this, &TFPropImm::OkClick);
}

// The tab bar's own position, -1 without tabs. During a tab change it is already the new tab,
// while SchedaMostrata is still the one being left.
int TFPropImm::Selezionata() const {
    return TabControl1->currentIndex();
}

// Makes the tabs again from the list and shows the given one; an index out of range, -1 included,
// falls back to the last tab, and an empty list ends with none. The fields are overwritten from
// the record, so edits worth keeping must be stored before the call.
void TFPropImm::RicostruisciSchede(int scheda) {
    // Removing and adding tabs moves the current index. Without the flag TabCambiata would store
    // the fields into a record at each of those moves.
    Aggiornamento = true;
    while (TabControl1->count() > 0)
        TabControl1->removeTab(0);
    for (const auto& im : StatoCAD.ListaImmagini)
        TabControl1->addTab(NomeScheda(im->NomeFile));
    if (scheda < 0 || scheda >= TabControl1->count())
        scheda = TabControl1->count() - 1;
    TabControl1->setCurrentIndex(scheda);
    Aggiornamento = false;
    // No real tab has index -1, so MostraDatiImmagine sees a change and takes the preview from the
    // record again, even if tab and file name are the same as before.
    SchedaMostrata = -1;
    MostraDatiImmagine();
}

// Scales a copy to fit the 260 by 200 box, so 4000 x 2000 pixels are shown as 260 x 130. Anteprima
// keeps its full size, since it may become the record's bitmap and the sizes shown are computed
// from it.
void TFPropImm::MostraAnteprima() {
    Modello->setPixmap(Anteprima.isNull() ? QPixmap()
                                          : QPixmap::fromImage(Anteprima.scaled(
                                                Modello->size(), Qt::KeepAspectRatio)));
    AggiornaDimensioniImmagine();
}

// Takes a page counted from 0 and decodes it into a temporary record, so the list is untouched
// until MemorizzaDatiImmagine runs.
void TFPropImm::CaricaAnteprima(int pagina) {
    InfoImmagini* im = Immagine(Selezionata());
    if (!im)
        return;
    InfoImmagini letta;
    const EsitoImmagine decodificata =
        DecodificaImmagine(im->NomeFile, pagina, letta, ConfermaRisoluzione);
    MostraAvvisoCalcolo(decodificata.Avviso);
    if (decodificata.Riuscito) {
        Anteprima = letta.Bitmap;
        PaginaScelta = true;
    } else {
        // After a failure there is no chosen page, so storing the fields leaves the record's
        // earlier bitmap in place. The page box stays off until the preview is loaded anew, for
        // example after going to another tab and back.
        Anteprima = QImage();
        PaginaScelta = false;
        Titolo->setText(Traduci("Immagine non impostata"));
        PagTif->setEnabled(false);
        EtichettaPagTif->setEnabled(false);
    }
    FileAnteprima = im->NomeFile;
    PaginaAnteprima = pagina;
    MostraAnteprima();
}

// Copies the record of the current tab into the widgets, or shows the empty state when there is
// none. The flag must cover all the setters: SchedaMostrata still names the previous tab here, so
// an unmuted handler would write the new picture's values into the old record.
void TFPropImm::MostraDatiImmagine() {
    Aggiornamento = true;
    const int scheda = Selezionata();
    InfoImmagini* im = Immagine(scheda);
    const bool conScheda = scheda >= 0;
    // A missing tab hides the fields altogether, whereas a tab whose record has no file name keeps
    // them visible and takes the lower branch.
    for (QWidget* w : std::initializer_list<QWidget*>{Congela,
                                                      Est,
                                                      Nord,
                                                      MoltX,
                                                      MoltY,
                                                      Angolo,
                                                      Trasparenza,
                                                      Sovrap,
                                                      Bordo,
                                                      ColSfondo,
                                                      PagTif,
                                                      EtichettaPagTif,
                                                      Modello,
                                                      DimP,
                                                      DimM,
                                                      VediImg,
                                                      EliminaButton,
                                                      CambiaButton,
                                                      CalibraNPBt,
                                                      CalibraParamBt,
                                                      CalibraProiettiva})
        w->setVisible(conScheda);
    if (im && !im->NomeFile.isEmpty()) {
        Titolo->setText(im->NomeFile);
        Congela->setChecked(im->Congelata);
        MostraValoreCampo(Est, im->OrigineE, TestoNumero(im->OrigineE));
        MostraValoreCampo(Nord, im->OrigineN, TestoNumero(im->OrigineN));
        MostraValoreCampo(MoltX->lineEdit(), im->ScalaE, TestoNumero(im->ScalaE));
        MostraValoreCampo(MoltY->lineEdit(), im->ScalaN, TestoNumero(im->ScalaN));
        // The text is rounded to six decimals while the stored number goes along unrounded. With
        // degrees as the unit, 7853.981634 becomes 0.7853981634 radians, then 45.0000000001, shown
        // as 45; a field left alone still gives back 7853.981634.
        const double angolo =
            ConvertiAngolo(AngoloInternoAUtente, im->Rotazione / FattoreRotazione);
        MostraValoreCampo(Angolo->lineEdit(), im->Rotazione,
                          TestoNumero(std::round(angolo * 1e6) / 1e6));
        Trasparenza->setEditText(TestoLivelloTrasparenza(im->LivelloTrasparenza));
        Sovrap->setCurrentIndex(im->ModoInserimento);
        Bordo->setCurrentIndex(im->TipoBordo);
        ColSfondo->setCurrentIndex(im->ColoreSfondo);
        // A repeated call for the same tab and file skips this block, so a page the user has
        // chosen is not thrown away.
        if (SchedaMostrata != scheda || FileAnteprima != im->NomeFile) {
            // The preview starts from the drawn picture; a page chosen replaces it.
            Anteprima = im->Bitmap;
            FileAnteprima = im->NomeFile;
            PaginaScelta = false;
            // imageCount gives 0 when the format cannot tell or the file cannot be read, hence the
            // minimum of 1. The page controls work from two pages up.
            const int pagine = std::max(1, QImageReader(im->NomeFile).imageCount());
            PagTif->setMaximum(pagine);
            PagTif->setValue(1);
            PagTif->setEnabled(pagine >= 2);
            EtichettaPagTif->setEnabled(pagine >= 2);
            MostraAnteprima();
        }
    } else {
        Titolo->setText(StatoCAD.ListaImmagini.empty() ? Traduci("NESSUNA IMMAGINE INSERITA!")
                                                       : Traduci("IMMAGINE NON SPECIFICATA"));
        Anteprima = QImage();
        // An empty name disarms the "Vedi" button and makes the next record shown load its
        // preview.
        FileAnteprima.clear();
        Modello->setPixmap(QPixmap());
        PagTif->setValue(1);
        PagTif->setEnabled(false);
        DimP->setText(TraduciFormato("Dimensioni in pixel (L x H): %s x %s", {"0", "0"}));
        DimM->setText(TraduciFormato("Dimensioni in metri (L x H): %s x %s", {"0.00", "0.00"}));
    }
    const bool spazio = static_cast<int>(StatoCAD.ListaImmagini.size()) < MaxImmagini;
    Inserisci->setEnabled(spazio);
    Salva->setEnabled(spazio);
    // Changed last: from here on the handlers and MemorizzaDatiImmagine write to this record.
    SchedaMostrata = scheda;
    Aggiornamento = false;
}

// Multiplies the preview's full pixel size by the scales in the fields, not those in the record:
// 4000 pixels at 0.1 give 400.00. A scale that cannot be read counts as 0, and so does the size of
// an empty preview.
void TFPropImm::AggiornaDimensioniImmagine() {
    const int w = Anteprima.width(), h = Anteprima.height();
    DimP->setText(TraduciFormato("Dimensioni in pixel (L x H): %s x %s",
                                 {QString::number(w), QString::number(h)}));
    DimM->setText(TraduciFormato(
        "Dimensioni in metri (L x H): %s x %s",
        {QString::asprintf("%.2f", ValoreCampo(MoltX->lineEdit()).value_or(0) * w),
         QString::asprintf("%.2f", ValoreCampo(MoltY->lineEdit()).value_or(0) * h)}));
}

void TFPropImm::MostraValoreCampo(QLineEdit* campo, double valore, const QString& testo) {
    Campi.Mostra(campo, valore, testo);
}

// Takes radians and keeps them in the record's unit, so pi/4 is held as about 7853.98 behind the
// given text.
void TFPropImm::MostraRotazioneCampo(double radianti, const QString& testo) {
    MostraValoreCampo(Angolo->lineEdit(), radianti * FattoreRotazione, testo);
}

std::optional<double> TFPropImm::ValoreCampo(const QLineEdit* campo) const {
    return Campi.Valore(campo);
}

// Gives the rotation in the record's unit. An untouched field returns the number put there with
// its text, already multiplied; converting it again or parsing the rounded text would alter it.
// Typed text goes from the user's unit to radians and then through the factor, and unreadable text
// gives no value.
std::optional<double> TFPropImm::RotazioneCampo() const {
    if (Campi.Invariato(Angolo->lineEdit()))
        return Campi.Valore(Angolo->lineEdit());
    const std::optional<double> angolo = LeggiNumeroReale(Angolo->currentText().trimmed());
    if (!angolo)
        return std::nullopt;
    return ConvertiAngolo(AngoloUtenteAInterno, *angolo) * FattoreRotazione;
}

// Writes the widgets to the record they stand for, found by SchedaMostrata because the tab bar may
// already have moved on. An unreadable origin becomes 0, while a scale that is not positive or an
// unreadable rotation leaves the record's value as it was.
void TFPropImm::MemorizzaDatiImmagine() {
    InfoImmagini* im = Immagine(SchedaMostrata);
    if (!im)
        return;
    // The box holds the user's choice. A calibration may have frozen the record behind it, and
    // this line undoes that.
    im->Congelata = Congela->isChecked();
    im->OrigineE = ValoreCampo(Est).value_or(0);
    im->OrigineN = ValoreCampo(Nord).value_or(0);
    const double scalaE = ValoreCampo(MoltX->lineEdit()).value_or(0);
    const double scalaN = ValoreCampo(MoltY->lineEdit()).value_or(0);
    if (scalaE > 0)
        im->ScalaE = scalaE;
    if (scalaN > 0)
        im->ScalaN = scalaN;
    if (const std::optional<double> rotazione = RotazioneCampo())
        im->Rotazione = *rotazione;
    im->LivelloTrasparenza = LivelloTrasparenzaDaTesto(Trasparenza->currentText());
    im->TipoBordo = Bordo->currentIndex();
    im->ColoreSfondo = ColSfondo->currentIndex();
    im->ModoInserimento = Sovrap->currentIndex();
    // The page the preview shows becomes the drawn picture, its size the record's.
    if (PaginaScelta && !Anteprima.isNull() && FileAnteprima == im->NomeFile) {
        im->Bitmap = Anteprima;
        im->Larghezza = Anteprima.width();
        im->Altezza = Anteprima.height();
        im->PaginaTif = PaginaAnteprima;
    }
}

// Changes the record but not the box, so the user's choice survives and comes back with
// MemorizzaDatiImmagine or reject.
void TFPropImm::NascondiPerCalibrazione() {
    if (InfoImmagini* im = Immagine(SchedaMostrata))
        im->Congelata = true;
}

// The blocker keeps the toggled signal from writing to the record at this moment. The box is still
// what the next MemorizzaDatiImmagine stores.
void TFPropImm::MostraCongelaUtente(bool congelata) {
    const QSignalBlocker muto(Congela);
    Congela->setChecked(congelata);
}

void TFPropImm::reject() {
    // Nothing is stored, but a calibration's hiding was never the user's choice.
    if (InfoImmagini* im = Immagine(SchedaMostrata))
        im->Congelata = Congela->isChecked();
    // The fields are not gathered here, but values their handlers accepted earlier are already in
    // the record and stay there.
    FinestraModulo::reject();
}

// The order matters: the fields still hold the picture being left and must be stored before
// MostraDatiImmagine replaces them. That call reads the new index from the tab bar itself.
void TFPropImm::TabCambiata(int indice) {
    if (Aggiornamento)
        return;
    MemorizzaDatiImmagine();
    Q_UNUSED(indice);
    MostraDatiImmagine();
}

// The last parameter refers to the record's member, written only after the text has been read.
// Otherwise the user gets the message and the focus back, and the record keeps its value.
bool TFPropImm::UscitaOrigine(QLineEdit* campo, const QString& messaggio, double& valore) {
    if (Aggiornamento)
        return true;
    const std::optional<double> letto = ValoreCampo(campo);
    if (!letto) {
        MostraMessaggio(Traduci(messaggio), MB_OK);
        campo->setFocus();
        return false;
    }
    valore = *letto;
    return true;
}

// Works like UscitaOrigine but also refuses zero and negative numbers. An accepted scale changes
// the size in metres, so the labels are refreshed.
bool TFPropImm::UscitaScala(QComboBox* campo, const QString& messaggio, double& valore) {
    if (Aggiornamento)
        return true;
    const std::optional<double> letto = ValoreCampo(campo->lineEdit());
    if (!letto || *letto <= 0) {
        MostraMessaggio(Traduci(messaggio), MB_OK);
        campo->setFocus();
        return false;
    }
    valore = *letto;
    AggiornaDimensioniImmagine();
    return true;
}

// Serves both typed text and a choice from the list. An angle of 0 or below is accepted;
// unreadable text alone is refused, leaving the record as it was.
void TFPropImm::UscitaAngolo() {
    InfoImmagini* im = Immagine(SchedaMostrata);
    if (!im || Aggiornamento)
        return;
    const std::optional<double> rotazione = RotazioneCampo();
    if (!rotazione) {
        MostraMessaggio(Traduci("Attenzione: l'angolo di rotazione non e' corretto"), MB_OK);
        Angolo->setFocus();
        return;
    }
    im->Rotazione = *rotazione;
}

void TFPropImm::InserisciClick() {
    if (static_cast<int>(StatoCAD.ListaImmagini.size()) >= MaxImmagini)
        return;
    const QString file =
        UI().ScegliFileDaAprire(Traduci("Inserisci Immagine"), QString(), FiltroImmagini());
    if (file.isEmpty())
        return;
    // Must come before the tabs are rebuilt, which refills the fields. If the load then fails, the
    // tabs stay as they are and the current edits are already kept.
    MemorizzaDatiImmagine();
    if (CaricaImmagineChiedendo(file))
        RicostruisciSchede(static_cast<int>(StatoCAD.ListaImmagini.size()) - 1);
}

void TFPropImm::CambiaClick() {
    InfoImmagini* im = Immagine(Selezionata());
    if (!im)
        return;
    const QString file =
        UI().ScegliFileDaAprire(Traduci("Apri immagine"), im->NomeFile, FiltroImmagini());
    if (file.isEmpty())
        return;
    // Decoding into a separate record leaves the present picture whole if the file cannot be read
    // or the user declines a large one.
    InfoImmagini nuova;
    const EsitoImmagine decodificata = DecodificaImmagine(file, 0, nuova, ConfermaRisoluzione);
    MostraAvvisoCalcolo(decodificata.Avviso);
    if (!decodificata.Riuscito)
        return;
    // What comes from the file is copied, and the rest is left alone on purpose: origin, scales,
    // rotation, transparency and border stay, so the new picture takes the place of the old one in
    // the drawing.
    im->NomeFile = file;
    im->TipoFile = nuova.TipoFile;
    im->Compressione = nuova.Compressione;
    im->Dimensione = nuova.Dimensione;
    im->BitPerPixel = nuova.BitPerPixel;
    im->Piani = nuova.Piani;
    im->NumeroColori = nuova.NumeroColori;
    im->Larghezza = nuova.Larghezza;
    im->Altezza = nuova.Altezza;
    im->Bitmap = nuova.Bitmap;
    im->PaginaTif = nuova.PaginaTif;
    RicostruisciSchede(Selezionata());
}

void TFPropImm::EliminaClick() {
    const int scheda = Selezionata();
    if (!Immagine(scheda) || MostraMessaggio(Traduci("Eliminare l' immagine visualizzata?"),
                                             MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    StatoCAD.ListaImmagini.erase(StatoCAD.ListaImmagini.begin() + scheda);
    // The next record has slid into this index. Without the reset, storing the fields would give
    // it the deleted picture's data.
    SchedaMostrata = -1;
    // Stays at the same position, or steps back when the last tab went: deleting index 2 of three
    // gives min(2, 1) = 1, and deleting the sole picture gives min(0, -1) = -1, the empty state.
    RicostruisciSchede(std::min(scheda, static_cast<int>(StatoCAD.ListaImmagini.size()) - 1));
}

void TFPropImm::AzzeraClick() {
    setWindowTitle(Traduci("Proprieta' immagini"));
    if (StatoCAD.ListaImmagini.empty() ||
        MostraMessaggio(Traduci("Togliere tutte le immagini memorizzate?"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    StatoCAD.ListaImmagini.clear();
    SchedaMostrata = -1;
    RicostruisciSchede(-1);
}

// The remembered path is also what ApriClick and SalvaClick propose the next time.
void TFPropImm::ImpostaTitoloSet(const QString& fileSet) {
    FileSet = fileSet;
    setWindowTitle(Traduci("Proprieta' immagini") + " - " + fileSet.toUpper());
}

void TFPropImm::ApriClick() {
    // Proposes the set in use, else the drawing's path without its extension, else the program
    // folder. A drawing "lavori/pianta.x" gives "lavori/pianta".
    const QString proposta = FileSet.isEmpty() && !StatoCAD.FileDisegno.isEmpty()
                                 ? QFileInfo(StatoCAD.FileDisegno).path() + '/' +
                                       QFileInfo(StatoCAD.FileDisegno).completeBaseName()
                                 : (FileSet.isEmpty() ? StatoCAD.CartellaProgramma : FileSet);
    const QString file =
        UI().ScegliFileDaAprire(Traduci("Apri file multimmagine"), proposta, FiltroMosaico);
    if (file.isEmpty())
        return;
    // Done before the list can be swapped, while SchedaMostrata still points at the record the
    // fields belong to.
    MemorizzaDatiImmagine();
    // A set opened over pictures already loaded joins them or takes their place, as the user
    // says; replaced pictures come back when the set loads none.
    auto& lista = StatoCAD.ListaImmagini;
    decltype(StatoCAD.ListaImmagini) sostituite;
    if (!lista.empty()) {
        const int risposta = MostraMessaggio(
            TraduciFormato("Immagini gia' caricate: %s.\nSi: aggiungere quelle del file "
                           "mosaico.\nNo: sostituirle con quelle del file mosaico.",
                           {QString::number(lista.size())}),
            MB_YESNOCANCEL | MB_ICONQUESTION);
        if (risposta != IDYES && risposta != IDNO)
            return;
        // The swap empties the list without destroying the pictures, so they can be put back.
        // Cancelling has already returned above with the list untouched.
        if (risposta == IDNO)
            sostituite.swap(lista);
    }
    MostraAvvisiCalcolo(LeggiFileMosaico(file, ConfermaRisoluzione));
    // After "Si" the list still has its old pictures, so this does nothing; if it was empty from
    // the start, two empty lists are exchanged, which is harmless.
    if (lista.empty())
        lista.swap(sostituite);
    RicostruisciSchede(static_cast<int>(lista.size()) - 1);
    ImpostaTitoloSet(file);
}

void TFPropImm::SalvaClick() {
    // Same order of preference as in ApriClick, with the extension added to a name taken from the
    // drawing.
    const QString proposta = !FileSet.isEmpty() ? FileSet
                             : StatoCAD.FileDisegno.isEmpty()
                                 ? StatoCAD.CartellaProgramma
                                 : QFileInfo(StatoCAD.FileDisegno).path() + '/' +
                                       QFileInfo(StatoCAD.FileDisegno).completeBaseName() + ".Mos";
    QString file =
        UI().ScegliFileDaSalvare(Traduci("Salva file multimmagine"), proposta, FiltroMosaico);
    if (file.isEmpty())
        return;
    // Completes a name that has no suffix, so "foglio" becomes "foglio.Mos". A name with a suffix
    // of its own is kept as typed.
    if (QFileInfo(file).suffix().isEmpty())
        file += ".Mos";
    // The writer receives just the path, so values still in the fields must be in the record
    // before it runs. The set's name and the title change only when writing succeeds.
    MemorizzaDatiImmagine();
    const EsitoImmagine scritto = ScriviFileMosaico(file);
    MostraAvvisoCalcolo(scritto.Avviso);
    if (scritto.Riuscito)
        ImpostaTitoloSet(file);
    else
        MostraMessaggio(TraduciFormato("Impossibile scrivere il file %s", {file}), MB_OK);
}

void TFPropImm::ConvertiClick() {
    const QString file =
        UI().ScegliFileDaAprire(Traduci("Converti Immagine"), QString(), FiltroImmagini());
    if (file.isEmpty())
        return;
    // Filled in by the conversion with the name of the file it wrote, which is then shown to the
    // user and loaded.
    QString destinazione;
    const EsitoImmagine convertita = ConvertiImmagine24Bit(file, destinazione, ConfermaRisoluzione);
    MostraAvvisoCalcolo(convertita.Avviso);
    if (!convertita.Riuscito)
        return;
    MostraMessaggio(
        TraduciFormato("Conversione terminata!\nImmagine salvata col nome: %s !", {destinazione}),
        MB_OK);
    // The conversion does not depend on the list, so it works with the list full too; the result
    // is then simply not added.
    if (static_cast<int>(StatoCAD.ListaImmagini.size()) < MaxImmagini) {
        MemorizzaDatiImmagine();
        if (CaricaImmagineChiedendo(destinazione))
            RicostruisciSchede(static_cast<int>(StatoCAD.ListaImmagini.size()) - 1);
    }
}

void TFPropImm::OkClick() {
    // Without tabs the current index is -1, and max turns it into 0 so that the remembered tab is
    // a valid start for the next opening.
    UltimaScheda() = std::max(0, Selezionata());
    // Stored before the zoom, so that the view is fitted to the placements just entered, and
    // before the preview is dropped, since a chosen page is copied from it.
    MemorizzaDatiImmagine();
    accept();
    EseguiZoomEstensione();
    // Lets go of the dialog's own handle. QImage shares its data by reference count, so a bitmap
    // just given to the record is not affected.
    Anteprima = QImage();
}

// Loads first and opens the manager on the new, last picture; a full list, a cancelled choice or a
// failed load ends it before a window is made. The visible extent is recomputed however the dialog
// was closed, because the picture is in the list by then.
void InserisciImmagine() {
    if (static_cast<int>(StatoCAD.ListaImmagini.size()) >= MaxImmagini)
        return;
    const QString file =
        UI().ScegliFileDaAprire(Traduci("Inserisci Immagine"), QString(), FiltroImmagini());
    if (file.isEmpty() || !CaricaImmagineChiedendo(file))
        return;
    TFPropImm finestra(QApplication::activeWindow());
    finestra.RicostruisciSchede(static_cast<int>(StatoCAD.ListaImmagini.size()) - 1);
    finestra.exec();
    CalcolaEstensioneVisibile();
}

// Opens on the tab remembered by the last OK. If pictures have gone since then, RicostruisciSchede
// falls back to the last one, or to the empty state.
void MostraGestioneImmagini() {
    TFPropImm finestra(QApplication::activeWindow());
    finestra.RicostruisciSchede(TFPropImm::UltimaScheda());
    finestra.exec();
}
