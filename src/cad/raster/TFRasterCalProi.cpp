/*
 * Collects pairs of image and real points in a table, rectifies the current picture through the
 * first four complete pairs and loads the result as a new placed image. The table GP is the shared
 * state: picks on the picture, picks on the drawing and the width by height entry write its cells,
 * and the calculation, the report and the image record read them. For picks on the drawing the
 * dialog closes, and the free functions at the end write into it through Dialogo, then show it
 * again. CreaImmagineCalibrata does the work for both preview and creation and hands back BMP
 * bytes, empty when nothing must follow. Tag decides whether Prepara refills the table: only zero
 * does.
 */
#include "cad/raster/TFRasterCalProi.h"

#include "cad/input/CADInputPunti.h"
#include "cad/raster/CADImmagineCalibra.h"
#include "cad/raster/CADImmagineCalibraProsp.h"
#include "cad/raster/CADImmagineVista.h"
#include "cad/raster/CADImmaginiRaster.h"
#include "cad/raster/CADInserisciDueValori.h"
#include "cad/raster/TFPropImm.h"
#include "foundation/AvvisoCalcolo.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/SostituzioneFile.h"
#include "platform/Traduzione.h"
#include "print/StampaTesto.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

namespace {

// The calculation needs four points, but a stored record may give the table more or fewer rows, so
// loops over the table use rowCount() and take the smaller of the two where both matter.
constexpr int RigheDati = 4;
// The wait window's gauge moves every so many rows, and Esc is looked for as often.
constexpr int RigheAttesa = 100;

// The order is relied upon: north comes before east in both pairs, and loops run from ColYImmagine
// through ColEstReale as consecutive values. Colonne, being last, is the column count.
enum Colonna { ColNome, ColYImmagine, ColXImmagine, ColNordReale, ColEstReale, Colonne };

// Stays null until the dialog is first made; the input from the drawing finds the table to write
// in through this pointer.
TFRasterCalibrazione* Dialogo = nullptr;
// The row the drawing input fills next.
int RigaGrafica = 0;

// The unchecked cast holds because the only factory passed along with Dialogo makes a
// TFRasterCalProi. The result can be null, so callers test it.
TFRasterCalProi* Finestra() {
    return static_cast<TFRasterCalProi*>(Dialogo);
}

// The drawing input is ended before the dialog comes back. No manager is passed, as none is at
// hand when this is reached from a click or a key.
void FineInputGrafico() {
    FinePresaGraficaCalibrazione();
    MostraCalibrazioneProiettiva(nullptr);
}

void Errore(const char* testo) {
    MostraErrore(Traduci(testo), MB_OK | MB_ICONERROR);
}

// The caller appends the file name directly. QDir::tempPath() comes without a final separator, so
// one is added here; the configured folder is used as it is and must already end with one.
QString CartellaLavoro() {
    return StatoCAD.CartellaTemporanea.isEmpty() ? QDir::tempPath() + '/'
                                                 : StatoCAD.CartellaTemporanea;
}

// The BMP bytes written whole under a temporary name beside `file`, then renamed onto it.
bool ScriviImmagine(const QString& file, const QByteArray& dati, QString& errore) {
    const QString temporaneo = CreaFileTemporaneo(file, errore);
    if (temporaneo.isEmpty())
        return false;
    // The && chain stops at the first failure. Comparing the written size catches a short write,
    // and flush() pushes Qt's buffer out so that a full disk shows up before the rename and not
    // after it.
    QFile uscita(temporaneo);
    const bool scritto = PassoFile(temporaneo) && uscita.open(QIODevice::WriteOnly) &&
                         uscita.write(dati) == dati.size() && uscita.flush();
    // Closed before the replacement, because Windows does not normally let an open file be
    // renamed.
    uscita.close();
    if (scritto && SostituisciFile(temporaneo, file, errore))
        return true;
    if (errore.isEmpty())
        errore = uscita.errorString();
    // Reached by a failed write and by a failed replacement alike, so no temporary is left beside
    // the target.
    QFile::remove(temporaneo);
    return false;
}

} // namespace

// Builds the controls, sets the defaults and connects the buttons. No image is read here; the
// table is filled later, by Inizializza.
TFRasterCalProi::TFRasterCalProi(QWidget* genitore) : TFRasterCalibrazione(genitore) {
    setObjectName("TFRasterCalProi");
    setWindowTitle(Traduci("Calibrazione proiettiva e bilineare per 4 punti"));

    GP = Nominato(new QTableWidget(RigheDati, Colonne, this), "GP");
    GP->verticalHeader()->hide();
    GP->verticalHeader()->setDefaultSectionSize(20);
    QFont grassetto = GP->font();
    grassetto.setBold(true);
    GP->setFont(grassetto);
    // The titles must follow the order of Colonna, as must the widths below.
    GP->setHorizontalHeaderLabels({Traduci("Nome"), Traduci("Y immagine"), Traduci("X immagine"),
                                   Traduci("Nord reale"), Traduci("Est reale")});
    const int larghezze[] = {50, 100, 100, 100, 100};
    for (int c = 0; c < Colonne; ++c)
        GP->setColumnWidth(c, larghezze[c]);
    GP->setMinimumSize(470, 130);

    GBSelDaRaster = RiquadroNominato(this, "GBSelDaRaster", "Seleziona punti da immagine");
    SelDaImmagine = Pulsante(GBSelDaRaster, "SelDaImmagine", "Da mappa raster");
    Impila(GBSelDaRaster, {SelDaImmagine});
    auto* gbReali = RiquadroNominato(this, "Calibrazione", "Selezione punti coordinate reali");
    SelDaGrafica = Pulsante(gbReali, "SelDaGrafica", "Da grafica del rilievo");
    BtLxH = Pulsante(gbReali, "BtLxH", "Larghezza x altezza");
    Impila(gbReali, {SelDaGrafica, BtLxH});
    auto* modo = RiquadroNominato(this, "ModoInsP", "Selezione dei punti");
    // The group keeps the two choices exclusive, so the rest of the code reads only Sostituzione
    // to know the mode.
    auto* gruppoModo = new QButtonGroup(this);
    InserimentoAutomatico = SceltaNominata(modo, "InserimentoAutomatico", "Inserimento automatico");
    Sostituzione = SceltaNominata(modo, "Sostituzione", "Sostituzione");
    gruppoModo->addButton(InserimentoAutomatico);
    gruppoModo->addButton(Sostituzione);
    InserimentoAutomatico->setChecked(true);
    Impila(modo, {InserimentoAutomatico, Sostituzione});

    auto* tipo = RiquadroNominato(this, "TipoCal", "Tipo");
    auto* gruppoTipo = new QButtonGroup(this);
    Proiettiva = SceltaNominata(tipo, "Proiettiva", "Proiettiva");
    Bilineare = SceltaNominata(tipo, "Bilineare", "Bilineare");
    gruppoTipo->addButton(Proiettiva);
    gruppoTipo->addButton(Bilineare);
    Proiettiva->setChecked(true);
    Impila(tipo, {Proiettiva, Bilineare});
    CBScalaUtente = ElencoNominato(this, "CBScalaUtente");
    // Free text is allowed, so the value is checked only when the image is calculated.
    CBScalaUtente->setEditable(true);
    CBScalaUtente->addItems({"0.1", "0.25", "0.5", "0.75", "1.000", "1.25", "1.5", "2"});
    // Index 4 is "1.000", the neutral definition.
    CBScalaUtente->setCurrentIndex(4);
    CBRitaglia = CasellaNominata(this, "CBRitaglia", "Ritaglia (solo zona calibrata)");
    Interpola = CasellaNominata(this, "Interpola", "Elimina seghettatura pixel (Antialiasing)");
    Interpola->setChecked(true);
    auto* definizione = new QHBoxLayout;
    definizione->addWidget(EtichettaNominata(this, "LbScalaUtente", "Definizione immagine"));
    definizione->addWidget(CBScalaUtente);
    auto* opzioni = new QVBoxLayout;
    opzioni->addLayout(definizione);
    opzioni->addWidget(CBRitaglia);
    opzioni->addWidget(Interpola);

    Stampa = Pulsante(this, "Stampa", "Stampa", "Stampa dati");
    BtAnterima = Pulsante(this, "BtAnterima", "Anteprima");
    BtCreaImg = Pulsante(this, "BtCreaImg", "Crea immagine");
    Annulla = Pulsante(this, "Annulla", "Chiudi");

    auto* scelte = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(GBSelDaRaster), static_cast<QWidget*>(gbReali),
                       static_cast<QWidget*>(modo), static_cast<QWidget*>(tipo)})
        scelte->addWidget(w);
    scelte->addLayout(opzioni);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(scelte);
    tutto->addWidget(GP);
    tutto->addLayout(RigaPulsantiPiede({Stampa}, {BtAnterima, BtCreaImg, Annulla}));

    connect(SelDaImmagine, &QPushButton::clicked, this, &TFRasterCalProi::SelDaImmagineClick);
    connect(SelDaGrafica, &QPushButton::clicked, this, &TFRasterCalProi::SelDaGraficaClick);
    connect(BtLxH, &QPushButton::clicked, this, &TFRasterCalProi::BtLxHClick);
    connect(Stampa, &QPushButton::clicked, this, &TFRasterCalProi::StampaClick);
    connect(BtAnterima, &QPushButton::clicked, this, &TFRasterCalProi::BtAnterimaClick);
    connect(BtCreaImg, &QPushButton::clicked, this, &TFRasterCalProi::BtCreaImgClick);
    connect(Annulla, &QPushButton::clicked, this, &TFRasterCalProi::reject);
}

// A cell that was never written has no item in a QTableWidget; it reads as an empty text, so
// callers need no null test.
QString TFRasterCalProi::Testo(int riga, int colonna) const {
    const QTableWidgetItem* cella = GP->item(riga, colonna);
    return cella ? cella->text() : QString();
}

// Reuses the item when there is one; otherwise makes it, and setItem hands its ownership to the
// table.
void TFRasterCalProi::Scrivi(int riga, int colonna, const QString& testo) {
    if (QTableWidgetItem* cella = GP->item(riga, colonna))
        cella->setText(testo);
    else
        GP->setItem(riga, colonna, new QTableWidgetItem(testo));
}

// A row without a name goes by its position counted from one: row 0 becomes "1".
QString TFRasterCalProi::NomeRiga(int riga) const {
    const QString nome = Testo(riga, ColNome);
    return nome.isEmpty() ? QString::number(riga + 1) : nome;
}

// Anything but a checked Bilineare counts as projective, so there is always a valid type.
int TFRasterCalProi::TipoCal() const {
    return Bilineare->isChecked() ? CalibrazioneBilineare : CalibrazioneProiettiva;
}

// With Tag at 1 or -1 nothing is touched, so points already entered survive when the dialog is
// shown again.
void TFRasterCalProi::Prepara() {
    if (Tag == 0)
        Inizializza();
}

// Fills the table and the options from the image record, or leaves four empty rows when the record
// has no points.
void TFRasterCalProi::Inizializza() {
    GP->clearContents();
    GP->setRowCount(RigheDati);
    // Removes the green background that BtCreaImgClick sets once an image has been created.
    GP->setStyleSheet(QString());
    // Set before the image is looked for, so even without one the next Prepara does not clear the
    // table again.
    Tag = 1;
    const InfoImmagini* im = Immagine();
    if (!im)
        return;
    // Becomes true as soon as one stored value exceeds 0.01 in size. Four points all at zero leave
    // it false and the options as they are; a single pixel coordinate of 120 is enough to restore
    // them.
    bool calibrata = false;
    if (!im->PuntiCalPB.empty()) {
        GP->setRowCount(static_cast<int>(im->PuntiCalPB.size()));
        for (int r = 0; r < GP->rowCount(); ++r) {
            const InfoCalProi& p = im->PuntiCalPB[r];
            Scrivi(r, ColNome, p.Nome);
            // Same order as the columns starting at ColYImmagine, so valori[c] belongs in column
            // ColYImmagine + c.
            const double valori[] = {p.YImmagine, p.XImmagine, p.NordReale, p.EstReale};
            for (int c = 0; c < 4; ++c) {
                Scrivi(r, ColYImmagine + c, TestoBreve(valori[c]));
                calibrata = calibrata || std::abs(valori[c]) > 0.01;
            }
        }
    }
    if (Gestore)
        Gestore->MemorizzaDatiImmagine();
    if (!calibrata)
        return;
    // A stored type that is neither of the two known values leaves the current choice alone.
    if (im->TipoCalPB == CalibrazioneProiettiva || im->TipoCalPB == CalibrazioneBilineare)
        (im->TipoCalPB == CalibrazioneBilineare ? Bilineare : Proiettiva)->setChecked(true);
    CBRitaglia->setChecked(im->RitaglioCalPB);
    const QString scala = im->ScalaUtenteCalPB.trimmed();
    CBScalaUtente->setEditText(scala.isEmpty() ? QStringLiteral("1.00") : im->ScalaUtenteCalPB);
    Interpola->setChecked(im->AntialiasCalPB);
}

// Replaces the record's points with all the table's rows, incomplete ones included, so Inizializza
// later finds the same number of rows. An index outside the list is ignored.
void TFRasterCalProi::SalvaCalibrazioneProiettiva(int indice) {
    auto& lista = StatoCAD.ListaImmagini;
    if (indice < 0 || indice >= static_cast<int>(lista.size()))
        return;
    InfoImmagini& im = *lista[indice];
    im.PuntiCalPB.clear();
    for (int r = 0; r < GP->rowCount(); ++r) {
        const auto valore = [&](int c) { return ConvertiTestoReale(Testo(r, c).trimmed()); };
        im.PuntiCalPB.push_back({Testo(r, ColNome), valore(ColYImmagine), valore(ColXImmagine),
                                 valore(ColNordReale), valore(ColEstReale)});
    }
    im.TipoCalPB = TipoCal();
    im.RitaglioCalPB = CBRitaglia->isChecked();
    im.ScalaUtenteCalPB = CBScalaUtente->currentText();
    im.AntialiasCalPB = Interpola->isChecked();
}

void TFRasterCalProi::Conclude() {
    SalvaCalibrazioneProiettiva(Indice());
}

// Picks on the picture through three callbacks: one stores the picked pixel, one lists the points
// to mark, one names the next point. They hold references to locals of this method, so they are
// valid only until it returns.
void TFRasterCalProi::SelDaImmagineClick() {
    const InfoImmagini* im = Immagine();
    if (!im)
        return;
    const bool sostituisci = Sostituzione->isChecked();
    // Automatic insertion starts from the first row each time, even when the rows already hold
    // values.
    int prossima = 0;
    // The row the next pick fills: the next in turn, or with "Sostituzione" the current one.
    const auto rigaDaRiempire = [this, sostituisci, &prossima] {
        const int corrente = GP->currentRow();
        if (!sostituisci)
            return prossima;
        // No current row gives -1, which falls back to row 0, as does a row past the fourth.
        return corrente >= 0 && corrente < RigheDati ? corrente : 0;
    };
    SelezionaPuntoImmagine(
        im->NomeFile, 2, sostituisci, Indice(),
        [this, sostituisci, &prossima, &rigaDaRiempire](const PixelScelto& p) {
            // The row is taken before the counter moves, so the name callback then announces the
            // following point: after the first pick, prossima is 1 and an unnamed row is called
            // "2".
            const int riga = rigaDaRiempire();
            if (!sostituisci)
                ++prossima;
            // Picks past the last row are dropped without changing the table.
            if (riga >= GP->rowCount())
                return;
            Scrivi(riga, ColXImmagine, QString::number(p.X));
            Scrivi(riga, ColYImmagine, QString::number(p.Y));
        },
        [this] {
            std::vector<PuntoSegnato> segnati;
            // The X cell alone decides whether a row is marked.
            for (int r = 0; r < GP->rowCount(); ++r)
                if (!Testo(r, ColXImmagine).trimmed().isEmpty())
                    segnati.push_back(
                        {NomeRiga(r),
                         static_cast<int>(ConvertiTestoIntero(Testo(r, ColXImmagine).trimmed())),
                         static_cast<int>(ConvertiTestoIntero(Testo(r, ColYImmagine).trimmed()))});
            return segnati;
        },
        [this, &rigaDaRiempire] { return NomeRiga(rigaDaRiempire()); });
}

// Closes the dialog, chooses the first row to fill, prompts for it and starts the drawing command.
// The clicks are then handled by SelezionaPuntoCalibrazioneProiettiva, which counts Passo up from
// the zero set here.
void TFRasterCalProi::SelDaGraficaClick() {
    ChiudiPerPresaGrafica();
    const int corrente = GP->currentRow();
    // "Sostituzione" aims at the current row; otherwise, or with no current row, filling starts
    // from the first.
    RigaGrafica = Sostituzione->isChecked() && corrente >= 0 ? corrente : 0;
    ScriviMessaggio(RichiestaGraficaCalibrazione(
        "CALIBRAZIONE RASTER PROIETTIVA: Inserire il punto %s", NomeRiga(RigaGrafica)));
    UI().SvuotaRigaComando();
    StatoComando.Comando = ComandoCalibrazioneProiettiva;
    StatoComando.Passo = 0;
}

// Gives the first four rows the corners of a rectangle with its origin at the bottom left,
// counterclockwise. Width 20 and height 10 give, as north and east, 0 0, 0 20, 10 20 and 10 0. The
// image points must follow the same sequence, or the picture comes out turned or twisted.
void TFRasterCalProi::BtLxHClick() {
    QString larghezza = QStringLiteral("0.00"), altezza = QStringLiteral("0.00");
    if (!InserisciDueValori("F", larghezza, "F", altezza, Traduci("Dimensioni del rettangolo"),
                            Traduci("La sequenza dei punti deve essere:") + '\n' +
                                Traduci("1=basso/sx 2=Basso/dx 3=Alto/dx 4=Alto/sx"),
                            Traduci("Larghezza in m.:"), Traduci("Altezza in m.:")))
        return;
    const QString zero = QStringLiteral("0.00");
    const QString reali[RigheDati][2] = {
        {zero, zero}, {zero, larghezza}, {altezza, larghezza}, {altezza, zero}};
    // A restored record may have fewer than four rows, so the shorter count rules.
    for (int r = 0; r < std::min(RigheDati, GP->rowCount()); ++r) {
        Scrivi(r, ColNordReale, reali[r][0]);
        Scrivi(r, ColEstReale, reali[r][1]);
    }
}

void TFRasterCalProi::StampaClick() {
    Clessidra clessidra;
    static constexpr ColonnaRapportoCalibrazione colonne[] = {
        {"§C§1§", "PUNTO", "§6§S§000§"},         {"§C§2§", "NORD;IMMAGINE", "§13§D§000§"},
        {"§C§3§", "EST;IMMAGINE", "§13§D§000§"}, {"§C§4§", "NORD;REALE", "§13§D§000§"},
        {"§C§5§", "EST;REALE", "§13§D§000§"},
    };
    const InfoImmagini* im = Immagine();
    const char* titolo = TipoCal() == CalibrazioneBilineare ? "CALIBRAZIONE BILINEARE DI %s"
                                                            : "CALIBRAZIONE PROIETTIVA DI %s";
    QStringList righe = IntestazioneRapportoCalibrazione(
        colonne, TraduciFormato(titolo, {im ? im->NomeFile.toUpper() : QString()}));
    // The row number stands for the name.
    for (int r = 0; r < GP->rowCount(); ++r) {
        // The empty first cell makes the joined line begin with the separator, and one more is
        // added at the end: §1§120§80§0.00§20.00§.
        QStringList celle{QString(), QString::number(r + 1)};
        for (int c = ColYImmagine; c <= ColEstReale; ++c)
            celle << Testo(r, c);
        righe << celle.join(QStringLiteral("§")) + QStringLiteral("§");
    }
    StampaRapportoTesto(righe);
}

// Validates the table, plans the rectification, resamples and encodes. An empty result is the one
// sign of refusal, failure or interruption, and messages have been shown here where due, so
// callers just return. The image record is only read. `piano` is filled on the way and serves to
// place the result.
QByteArray TFRasterCalProi::CreaImmagineCalibrata(PianoRettifica& piano) {
    const InfoImmagini* im = Immagine();
    if (!im)
        return {};
    std::vector<TestiRigaRaster> testi;
    for (int r = 0; r < GP->rowCount(); ++r)
        testi.push_back({Testo(r, ColYImmagine), Testo(r, ColXImmagine), Testo(r, ColNordReale),
                         Testo(r, ColEstReale), QString()});
    std::vector<RigaCalibrazione> righe;
    // A result of zero or more is the index of the bad row, shown to the user counted from one; a
    // negative one means that all rows could be read.
    const int errata = LeggiRigheCalibrazioneRaster(testi, false, righe);
    if (errata >= 0) {
        MostraErrore(TraduciFormato("Attenzione: valore non valido alla riga %s",
                                    {QString::number(errata + 1)}),
                     MB_OK | MB_ICONERROR);
        return {};
    }
    // Takes the first four rows that have real coordinates, in table order. With rows 1, 2, 4 and
    // 5 complete those are used; a fifth complete row has no effect.
    std::vector<RigaCalibrazione> usate;
    for (const RigaCalibrazione& r : righe)
        if (r.ConDestinazione && usate.size() < 4)
            usate.push_back(r);
    if (usate.size() < 4) {
        Errore("Attenzione: servono quattro punti con le coordinate immagine e reali");
        return {};
    }
    const QString densita = CBScalaUtente->currentText().trimmed();
    // The text may have been typed by hand, so both "abc" and "0" are refused here, before any
    // heavy work.
    if (!ControllaReale(densita) || !(ConvertiTestoReale(densita) > 0)) {
        Errore("Attenzione: la definizione immagine deve essere un numero maggiore di 0");
        return {};
    }
    if (im->Bitmap.isNull()) {
        MostraMessaggio(Traduci("Formato immagine non previsto!"), MB_OK);
        return {};
    }
    const QImage sorgente = im->Bitmap.convertToFormat(QImage::Format_RGB32);
    const int w = sorgente.width(), h = sorgente.height();
    QuattroPunti pixel, mondo;
    for (int i = 0; i < 4; ++i) {
        // Turns north, which grows upward, into rows counted down from the top, and shifts east by
        // one. With a height of 1000, east 101 and north 200 become column 100 and row 799. The
        // real north is negated for the same reason, so both planes have y growing downward.
        pixel[i] = {usate[i].EstOrigine - 1, h - usate[i].NordOrigine - 1, {}};
        mondo[i] = {usate[i].EstDestinazione, -usate[i].NordDestinazione, {}};
    }
    const OpzioniRettifica opzioni{TipoCal(), CBRitaglia->isChecked(), Interpola->isChecked(),
                                   ConvertiTestoReale(densita)};
    // Only the plan is worked out here, with the size of the result; the pixels are computed by
    // Rettifica further down, after the size has been accepted.
    piano = PreparaRettifica(w, h, pixel, mondo, opzioni);
    switch (piano.Esito) {
    case EsitoRettifica::Pronta:
        break;
    case EsitoRettifica::Singolare:
        Errore("Attenzione!! Impossibile effettuare il calcolo: i punti non devono coincidere "
               "e tre di essi non devono stare su una retta.");
        return {};
    case EsitoRettifica::Orizzonte:
        Errore("Attenzione: parte dell'immagine cade oltre l'orizzonte della prospettiva. "
               "Attivare \"Ritaglia (solo zona calibrata)\".");
        return {};
    case EsitoRettifica::Vuota:
        Errore("Attenzione: con questa definizione l'immagine creata non avrebbe pixel.");
        return {};
    }
    // Asked before the destination is allocated, so refusing a huge size costs no memory.
    if (!ConfermaRisoluzione(
            QSize(static_cast<int>(piano.Larghezza), static_cast<int>(piano.Altezza))))
        return {};
    QImage destinazione(static_cast<int>(piano.Larghezza), static_cast<int>(piano.Altezza),
                        QImage::Format_RGB32);
    // QImage signals a failed allocation by being null, without an exception.
    if (destinazione.isNull()) {
        Errore("Memoria insufficente per creare l'immagine.");
        return {};
    }
    // Declared outside the block because the hourglass and the wait window must end at its closing
    // brace, before any later message.
    bool completa = false;
    {
        Clessidra clessidra;
        FaseAttesa attesa(Traduci("Creazione immagine in corso..."), destinazione.height(),
                          RigheAttesa);
        // The callback tells the loop whether to go on. Rows 0, 100, 200 and so on move the gauge
        // and look for an interruption; the others return at once to keep the loop fast.
        completa = Rettifica(sorgente, piano, opzioni, destinazione, [&attesa](int riga) {
            if (riga % RigheAttesa != 0)
                return true;
            attesa.Avanza(riga);
            return !InterruzioneConfermata();
        });
    }
    if (!completa)
        return {};
    QByteArray dati;
    QBuffer buffer(&dati);
    buffer.open(QIODevice::WriteOnly);
    // Encoded in memory, so a failure here leaves no file behind and each caller chooses its own
    // file name.
    if (!destinazione.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP")) {
        Errore("Memoria insufficente per creare l'immagine.");
        return {};
    }
    return dati;
}

// Shows the result without touching the table, the image record or the list of images.
void TFRasterCalProi::BtAnterimaClick() {
    PianoRettifica piano;
    const QByteArray dati = CreaImmagineCalibrata(piano);
    if (dati.isEmpty())
        return;
    // One name per process: two programs previewing at once never share the file.
    const QString file =
        CartellaLavoro() +
        QStringLiteral("Tmp_ImgAdj_%1.BMP").arg(QCoreApplication::applicationPid());
    QString errore;
    if (!ScriviImmagine(file, dati, errore)) {
        MostraErrore(errore, MB_OK | MB_ICONERROR);
        return;
    }
    MostraImmagineRaster(file);
    // Deleted as soon as the viewer call returns, so MostraImmagineRaster must have finished with
    // the file by then.
    QFile::remove(file);
}

// Creates the picture for good: calculates, saves the points in the source image's record, writes
// the file, loads it as a new image and places it through the manager.
void TFRasterCalProi::BtCreaImgClick() {
    InfoImmagini* im = Immagine();
    if (!im || !Gestore)
        return;
    Tag = 1;
    // A refusal leaves the picture and the manager as they were.
    PianoRettifica piano;
    const QByteArray dati = CreaImmagineCalibrata(piano);
    if (dati.isEmpty())
        return;
    Gestore->Congela->setChecked(true);
    Gestore->MemorizzaDatiImmagine();
    // Stored before the file is written, so the points and options remain in the source record
    // even if writing or loading fails.
    SalvaCalibrazioneProiettiva(Indice());
    const QString nome = NomeImmagineCalibrata(im->NomeFile);
    QString errore;
    if (!ScriviImmagine(nome, dati, errore)) {
        MostraErrore(TraduciFormato("Impossibile scrivere il file %s", {nome}) + '\n' + errore,
                     MB_OK | MB_ICONERROR);
        return;
    }
    const ImmagineCaricata caricata = CaricaImmagine(nome, ConfermaRisoluzione);
    MostraAvvisoCalcolo(caricata.Avviso);
    const int nuova = caricata.Indice;
    // A picture that could not be loaded, or was declined, has no use on disk, so the file just
    // written is removed.
    if (nuova < 0) {
        QFile::remove(nome);
        return;
    }
    GP->setStyleSheet(QStringLiteral("QTableWidget { background-color: rgb(117, 255, 186); }"));
    // The options are copied before the manager moves to the new image, so its record gets the
    // values used in the calculation whatever the rebuild does to the controls.
    const int tipo = TipoCal();
    const bool ritaglia = CBRitaglia->isChecked(), antialias = Interpola->isChecked();
    const QString scala = CBScalaUtente->currentText();
    Gestore->RicostruisciSchede(nuova);
    // Comes after the manager has been rebuilt on the new index, so that the placement goes to the
    // new image and not to the source; MemorizzaDatiImmagine then stores it. Both axes get the
    // same 1 / K: a K of 4 gives 0.25.
    ApplicaAlGestore(piano.MinE, piano.OrigineN(), 1 / piano.K, 1 / piano.K,
                     // North-up: the upward edge a quarter turn from East.
                     std::numbers::pi / 2);
    Gestore->MemorizzaDatiImmagine();
    // Looked up by index in the list after loading. Only the four options are copied here; the
    // points stay with the source image.
    InfoImmagini& creata = *StatoCAD.ListaImmagini[nuova];
    creata.TipoCalPB = tipo;
    creata.RitaglioCalPB = ritaglia;
    creata.ScalaUtenteCalPB = scala;
    creata.AntialiasCalPB = antialias;
    // Like 1, this value keeps Prepara from refilling the table; only zero does.
    Tag = -1;
    done(QDialog::Accepted);
}

// The factory fixes the class behind Dialogo, which the cast in Finestra depends on.
void MostraCalibrazioneProiettiva(TFPropImm* gestore) {
    MostraCalibrazioneRaster(Dialogo, gestore,
                             []() -> TFRasterCalibrazione* { return new TFRasterCalProi; });
}

// Handles one click on the drawing while the command runs. The right button ends the input and
// keeps the points already taken; other buttons, or a missing dialog, change nothing in the table.
void SelezionaPuntoCalibrazioneProiettiva(int x, int y, int pulsante) {
    AssicuraLayerCalibrazione(QStringLiteral("ADJ_NPT"));
    if (pulsante == PulsanteDestro) {
        ScriviMessaggio(Traduci("Fine inserimento punti."));
        FineInputGrafico();
        return;
    }
    TFRasterCalProi* d = Finestra();
    if (pulsante != PulsanteSinistro || !d)
        return;
    const PuntoComando3D p = PuntoCliccato(x, y, StatoComando.Passo);
    // Keeps the write inside the table, whatever its number of rows.
    const int riga = std::min(RigaGrafica, d->GP->rowCount() - 1);
    const QString nome = d->NomeRiga(riga);
    // The drawing's Y is the north and its X the east, hence the swap.
    d->Scrivi(riga, ColNordReale, TestoFisso(p.Y, 15, 3));
    d->Scrivi(riga, ColEstReale, TestoFisso(p.X, 15, 3));
    SegnaPuntoPreso(p, nome, StatoCAD.TipoPunto, StatoCAD.ScalaPunto);
    ScriviCoordinate(p.X, p.Y, p.Z);
    ++RigaGrafica;
    // Replacement takes a single point. Automatic insertion ends by itself when the rows or the
    // four points run out: after the fourth click RigaGrafica is 4 and the dialog returns.
    if (d->Sostituzione->isChecked() || RigaGrafica >= std::min(RigheDati, d->GP->rowCount())) {
        FineInputGrafico();
        return;
    }
    StatoComando.Passo = static_cast<qint16>(StatoComando.Passo + 1);
    // RigaGrafica has already moved on, so the prompt names the next point and not the one just
    // taken.
    ScriviMessaggio(RichiestaGraficaCalibrazione(
        "Premere il tasto destro per finire. Inserire il punto %s", d->NomeRiga(RigaGrafica)));
    UI().SvuotaRigaComando();
}

// Esc follows the same path as the right button, where the coordinates are not used, so zeros will
// do.
void CalibrazioneProiettivaKeyDown(int tasto, const QString&) {
    if (tasto == TastoEsc)
        SelezionaPuntoCalibrazioneProiettiva(0, 0, PulsanteDestro);
}
