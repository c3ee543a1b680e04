/*
 * Places a picture on the drawing from control points kept in a grid, one row per point with its
 * name, image pair, real pair and weight. The grid is the working copy: Inizializza loads it from
 * the image's PuntiCalNP and MemorizzaPunti writes it back. CalcolaClick reads the rows, gets the
 * rototranslation, shows residuals through MostraRisultati and, once the user agrees, hands the
 * placement to the manager. Picking in the drawing runs through free functions instead:
 * SelDaGraficaClick sets StatoComando, SelezionaPuntoCalibrazioneN takes the clicks, and
 * FineInputGrafico brings the dialog back. The two sides share Dialogo and RigaSostituita.
 */
#include "cad/raster/TFRasterCalN.h"

#include "cad/input/CADInputPunti.h"
#include "cad/raster/CADImmagineCalibra.h"
#include "cad/raster/CADImmagineVista.h"
#include "forms/ControlliQt.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Traduzione.h"
#include "print/StampaTesto.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The order matters: a north column is followed at once by its east column, which CercaRigaLibera
// relies on with nord + 1, and the computed columns come last so that changing the column count
// adds or drops them together. The width lists and titles below follow the same order.
// ColonneRisultati is the full count, 11, not a column.
enum Colonna {
    ColNome,
    ColNordImmagine,
    ColEstImmagine,
    ColNordReale,
    ColEstReale,
    ColPeso,
    ColNordCalcolato,
    ColEstCalcolato,
    ColScarto,
    ColScartoNord,
    ColScartoEst,
    ColonneRisultati
};
// Gives 6, the input columns from the name to the weight, without the results.
constexpr int ColonneIniziali = ColPeso + 1;

// Kept at file level because the handlers of clicks and keys in the drawing are free functions
// that receive no dialog. It can be null, which SelezionaPuntoCalibrazioneN tests before writing.
TFRasterCalibrazione* Dialogo = nullptr;
// The row the drawing input fills in replacement mode.
int RigaSostituita = 0;

// The cast holds because the factory in MostraCalibrazioneNPuntiRaster makes a TFRasterCalN and
// nothing else; a null Dialogo stays null.
TFRasterCalN* Finestra() {
    return static_cast<TFRasterCalN*>(Dialogo);
}

QString Tre(double valore) {
    return TestoFisso(valore, 13, 3);
}

// Shared ending for the right button, Esc and a replaced point. The pick is closed first, then the
// dialog is asked for with a null manager, since these handlers have none to pass.
void FineInputGrafico() {
    FinePresaGraficaCalibrazione();
    MostraCalibrazioneNPuntiRaster(nullptr);
}

// Buttons of one QButtonGroup exclude each other, so the constructor has only to check the default
// of each pair.
QRadioButton* Scelta(QWidget* padre, QButtonGroup* gruppo, const char* nome, const char* testo) {
    QRadioButton* s = SceltaNominata(padre, nome, testo);
    gruppo->addButton(s);
    return s;
}

} // namespace

// The grid still has no columns when this ends; they come from Inizializza, which Prepara calls.
// The scale and weight buttons keep no separate flag: CalcolaClick reads them when it runs, so
// their defaults here are the defaults of the computation.
TFRasterCalN::TFRasterCalN(QWidget* genitore) : TFRasterCalibrazione(genitore) {
    setObjectName("TFRasterCalN");
    setWindowTitle(Traduci("Calibrazione per N punti"));

    GP = Nominato(new QTableWidget(this), "GP");
    GP->verticalHeader()->hide();
    GP->verticalHeader()->setDefaultSectionSize(18);
    GP->setMinimumSize(560, 260);
    // Picked, typed and loaded values widen their columns as they come: a northing of the
    // national grid is wider than its title.
    connect(GP, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* cella) { AllargaColonnaAiTesti(GP, cella->column()); });

    auto* gbRaster = RiquadroNominato(this, "GBSelDaRaster", "Seleziona punti da immagine");
    SelDaImmagine = Pulsante(gbRaster, "SelDaImmagine", "Da mappa raster");
    Impila(gbRaster, {SelDaImmagine});
    auto* gbReali = RiquadroNominato(this, "Calibrazione", "Selezione punti coordinate reali");
    SelDaGrafica = Pulsante(gbReali, "SelDaGrafica", "Da grafica del rilievo");
    Impila(gbReali, {SelDaGrafica});

    auto* tScala = RiquadroNominato(this, "tScala", "Scala");
    auto* gruppoScala = new QButtonGroup(this);
    ScalaRigida = Scelta(tScala, gruppoScala, "ScalaRigida", "Rototraslazione rigida");
    ScalaConforme = Scelta(tScala, gruppoScala, "ScalaConforme", "Rototraslazione conforme");
    ScalaConforme->setChecked(true);
    Impila(tScala, {ScalaRigida, ScalaConforme});
    auto* tPesi = RiquadroNominato(this, "tPesi", "Pesi");
    auto* gruppoPesi = new QButtonGroup(this);
    PesiSemplici = Scelta(tPesi, gruppoPesi, "PesiSemplici", "Rototraslazione semplice");
    PesiPonderati = Scelta(tPesi, gruppoPesi, "PesiPonderati", "Rototraslazione ponderata");
    PesiSemplici->setChecked(true);
    Impila(tPesi, {PesiSemplici, PesiPonderati});
    auto* modo = RiquadroNominato(this, "ModoInsP", "Selezione dei punti");
    auto* gruppoModo = new QButtonGroup(this);
    InserimentoAutomatico =
        Scelta(modo, gruppoModo, "InserimentoAutomatico", "Inserimento automatico");
    Sostituzione = Scelta(modo, gruppoModo, "Sostituzione", "Sostituzione");
    InserimentoAutomatico->setChecked(true);
    Impila(modo, {InserimentoAutomatico, Sostituzione});

    InserisciRiga = Pulsante(this, "InserisciRiga", "Inserisci", "Inserisci riga");
    AppendiRiga = Pulsante(this, "AppendiRiga", "Appendi", "Appendi riga");
    EliminaRiga = Pulsante(this, "EliminaRiga", "Elimina", "Elimina riga");
    EliminaTutti = Pulsante(this, "EliminaTutti", "Elimina tutti", "Elimina tutti i punti");
    Stampa = Pulsante(this, "Stampa", "Stampa", "Stampa dati");
    Calcola = Pulsante(this, "Calcola", "Calcola");
    Annulla = Pulsante(this, "Annulla", "Annulla");

    auto* scelte = new QHBoxLayout;
    for (QWidget* w :
         {static_cast<QWidget*>(gbRaster), static_cast<QWidget*>(gbReali),
          static_cast<QWidget*>(tScala), static_cast<QWidget*>(tPesi), static_cast<QWidget*>(modo)})
        scelte->addWidget(w);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(scelte);
    tutto->addWidget(GP);
    tutto->addLayout(RigaPulsantiPiede(
        {InserisciRiga, AppendiRiga, EliminaRiga, EliminaTutti, Stampa}, {Calcola, Annulla}));

    connect(SelDaImmagine, &QPushButton::clicked, this, &TFRasterCalN::SelDaImmagineClick);
    connect(SelDaGrafica, &QPushButton::clicked, this, &TFRasterCalN::SelDaGraficaClick);
    connect(InserisciRiga, &QPushButton::clicked, this, &TFRasterCalN::InserisciClick);
    connect(AppendiRiga, &QPushButton::clicked, this, &TFRasterCalN::AppendiClick);
    connect(EliminaRiga, &QPushButton::clicked, this, &TFRasterCalN::TogliClick);
    connect(EliminaTutti, &QPushButton::clicked, this, &TFRasterCalN::EliminaClick);
    connect(Stampa, &QPushButton::clicked, this, &TFRasterCalN::StampaClick);
    connect(Calcola, &QPushButton::clicked, this, &TFRasterCalN::CalcolaClick);
    connect(Annulla, &QPushButton::clicked, this, &TFRasterCalN::reject);
}

TFRasterCalN::~TFRasterCalN() = default;

// A cell that was never written has no item, as in rows made by insertRow or setRowCount, and
// reads as empty text. The same holds for a row or column outside the grid, which NomeRiga and
// StampaClick depend on.
QString TFRasterCalN::Testo(int riga, int colonna) const {
    const QTableWidgetItem* cella = GP->item(riga, colonna);
    return cella ? cella->text() : QString();
}

// The table takes ownership of an item passed to setItem; an existing item is reused and only its
// text changes.
void TFRasterCalN::Scrivi(int riga, int colonna, const QString& testo) {
    if (QTableWidgetItem* cella = GP->item(riga, colonna))
        cella->setText(testo);
    else
        GP->setItem(riga, colonna, new QTableWidgetItem(testo));
}

// Shrinking the column count discards the result columns with their cells, so this also undoes
// MostraRisultati. The leading :: picks the file's constant, which the method's own name would
// otherwise hide.
void TFRasterCalN::ColonneIniziali() {
    GP->setColumnCount(::ColonneIniziali);
    GP->setHorizontalHeaderLabels({Traduci("Nome"), Traduci("Nord immagine"),
                                   Traduci("Est immagine"), Traduci("Nord reale"),
                                   Traduci("Est reale"), Traduci("Peso")});
    const int larghezze[] = {50, 95, 95, 80, 80, 40};
    for (int c = 0; c < ::ColonneIniziali; ++c)
        GP->setColumnWidth(c, larghezze[c]);
    AllargaColonneAiTesti(GP);
    // Removes the green or yellow background left by a computation.
    GP->setStyleSheet(QString());
}

// With Tag not zero the grid is left as it stands, so points already picked or typed are not
// overwritten by the image's stored ones.
void TFRasterCalN::Prepara() {
    if (Tag == 0)
        Inizializza();
}

// Contents are cleared before the row count drops to 1, because the surviving first row would
// otherwise keep its old cells. The earlier results and the button's caption are reset before the
// early return, so an image without points also starts from a fresh state with one empty row.
void TFRasterCalN::Inizializza() {
    GP->clearContents();
    ColonneIniziali();
    GP->setRowCount(1);
    Tag = 1;
    Risultati.reset();
    Annulla->setText(Traduci("Annulla"));
    const InfoImmagini* im = Immagine();
    if (!im || im->PuntiCalNP.empty())
        return;
    GP->setRowCount(static_cast<int>(im->PuntiCalNP.size()));
    for (int r = 0; r < GP->rowCount(); ++r) {
        // Image Y goes to the north column and image X to the east one; MemorizzaPunti makes the
        // reverse match.
        const InfoImgPtCal& p = im->PuntiCalNP[r];
        Scrivi(r, ColNome, p.Nome);
        Scrivi(r, ColNordImmagine, TestoBreve(p.YImmagine));
        Scrivi(r, ColEstImmagine, TestoBreve(p.XImmagine));
        Scrivi(r, ColNordReale, TestoBreve(p.NordReale));
        Scrivi(r, ColEstReale, TestoBreve(p.EstReale));
        Scrivi(r, ColPeso, TestoBreve(p.Peso));
    }
}

// The stored list is replaced, not merged, so rows removed from the grid disappear from the image
// too. Numbers are read back from the cell texts, so the image receives what the texts say. The
// name is stored as typed: an empty one stays empty and is not turned into the default of
// NomeRiga.
void TFRasterCalN::MemorizzaPunti() {
    InfoImmagini* im = Immagine();
    if (!im)
        return;
    im->PuntiCalNP.clear();
    for (int r = 0; r < GP->rowCount(); ++r) {
        const auto valore = [&](int c) { return ConvertiTestoReale(Testo(r, c).trimmed()); };
        // The record takes east before north, the opposite of the grid's column order; swapping
        // two of these would silently exchange the axes.
        im->PuntiCalNP.push_back({Testo(r, ColNome), valore(ColEstImmagine),
                                  valore(ColNordImmagine), valore(ColEstReale),
                                  valore(ColNordReale), valore(ColPeso)});
    }
}

void TFRasterCalN::Conclude() {
    MemorizzaPunti();
}

// A row counts as free when both cells of the pair are blank, so a half filled pair is not
// overwritten. With three full rows the result is 3 in both modes; with appendi the grid grows to
// four rows and row 3 can be written, without it the grid is unchanged and the index serves for
// naming the next point.
int TFRasterCalN::CercaRigaLibera(bool reale, bool appendi) {
    const int nord = reale ? ColNordReale : ColNordImmagine;
    for (int r = 0; r < GP->rowCount(); ++r)
        if (Testo(r, nord).trimmed().isEmpty() && Testo(r, nord + 1).trimmed().isEmpty())
            return r;
    const int nuova = GP->rowCount();
    if (appendi)
        GP->setRowCount(nuova + 1);
    return nuova;
}

// Works for a row that does not exist yet: with three rows, index 3 gives P4, as the prompts need.
QString TFRasterCalN::NomeRiga(int riga) const {
    const QString nome = Testo(riga, ColNome);
    return nome.isEmpty() ? QStringLiteral("P%1").arg(riga + 1) : nome;
}

// Each check returns before the grid or the manager is touched, so a refused computation changes
// neither. The results are shown before the question, and answering no keeps them on view while
// the manager's fields stay as they were.
void TFRasterCalN::CalcolaClick() {
    Tag = 1;
    std::vector<TestiRigaRaster> testi;
    for (int r = 0; r < GP->rowCount(); ++r)
        testi.push_back({Testo(r, ColNordImmagine), Testo(r, ColEstImmagine),
                         Testo(r, ColNordReale), Testo(r, ColEstReale), Testo(r, ColPeso)});
    const OpzioniCalibrazione opzioni{PesiPonderati->isChecked(), ScalaConforme->isChecked()};
    std::vector<RigaCalibrazione> righe;
    // A negative result means that the rows were read; otherwise it is the zero-based index of the
    // bad row, so 2 is reported to the user as row 3.
    const int errata = LeggiRigheCalibrazioneRaster(testi, opzioni.Ponderata, righe);
    if (errata >= 0) {
        MostraErrore(TraduciFormato("Attenzione: valore non valido alla riga %s",
                                    {QString::number(errata + 1)}),
                     MB_OK | MB_ICONERROR);
        return;
    }
    // The transformation has four unknowns, Alfa, Beta, TE and TN, and a point gives two
    // equations, hence the minimum of two. The options are passed because they take part in
    // deciding which rows count.
    if (RigheUtiliCalibrazione(righe, opzioni) < 2) {
        MostraErrore(Traduci("Attenzione: numero di punti insufficiente per l'elaborazione"),
                     MB_OK | MB_ICONERROR);
        return;
    }
    // The result is declared outside the block so that Clessidra is destroyed as soon as the
    // computation ends, before a message box can open.
    RisultatoCalibrazione r;
    {
        Clessidra clessidra;
        r = CalcolaRototraslazione(righe, opzioni);
    }
    if (r.Esito != EsitoCalibrazione::Calcolata) {
        QStringList righeMessaggio = {
            Traduci("Attenzione!! Impossibile effettuare il calcolo. Verificare che:"),
            Traduci("- i punti noti siano almeno 2;"),
            Traduci("- i punti noti non siano tutti paralleli agli assi N/E;")};
        if (opzioni.Ponderata)
            righeMessaggio << Traduci("- che il peso attribuito ai punti sia esatto.");
        MostraMessaggio(righeMessaggio.join('\n'), MB_OK);
        return;
    }
    // Converted to the user's angle unit for display only; ApplicaAlGestore below receives the
    // unconverted rotation.
    const double rotazione = ConvertiAngolo(AngoloInternoAUtente, RotazioneImmagineCalibrata(r));
    // These indices serve as grid rows in MostraRisultati, so righe has to keep the order and the
    // count of the grid's rows, including those without a real point.
    std::vector<int> usate;
    for (int i = 0; i < static_cast<int>(righe.size()); ++i)
        if (righe[i].ConDestinazione)
            usate.push_back(i);
    MostraRisultati(r, usate);
    // The positions are fixed: existing scale, applied scale, rotation, north origin, east origin.
    // The message below picks them by index and StampaClick passes the same list to the report, so
    // a new value must not shift them. The angle is stored without its unit, which both users add
    // or pass separately.
    Risultati =
        QStringList{TestoFisso(r.ScalaPotenziale, 15, 6), TestoFisso(r.ScalaApplicata, 15, 6),
                    TestoFisso(rotazione, 10, 4), TestoFisso(r.TN, 15, 3), TestoFisso(r.TE, 15, 3)};
    const QString domanda =
        QStringList{
            TraduciFormato("Variazione di scala esistente:  1: %s", {(*Risultati)[0]}),
            TraduciFormato("Variazione di scala da applicare:  1: %s", {(*Risultati)[1]}),
            TraduciFormato("Rotazione degli assi: %s", {(*Risultati)[2] + SiglaUnitaAngoli()}),
            TraduciFormato("Coordinata Nord di origine: %s", {(*Risultati)[3]}),
            TraduciFormato("Coordinata Est di origine: %s", {(*Risultati)[4]}),
            "",
            Traduci("Applicare la deformazione all'immagine?")}
            .join('\n');
    if (UI().MessageBox(Traduci("Rototraslazione baricentrica"), domanda,
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // A similarity has one scale, so the same value goes to both axes. The arguments run east
    // before north, unlike the texts of the message.
    ApplicaAlGestore(r.TE, r.TN, r.ScalaApplicata, r.ScalaApplicata, RotazioneImmagineCalibrata(r));
    Annulla->setText(Traduci("Chiudi"));
    // Yellow marks an applied result, while the green set by MostraRisultati marks one that is
    // computed but not applied.
    GP->setStyleSheet(QStringLiteral("QTableWidget { background-color: rgb(255, 255, 0); }"));
}

// Carries the image point of each used row through the fitted transformation and compares it with
// the real point. Rows outside usate lack a real point and get no residuals.
void TFRasterCalN::MostraRisultati(const RisultatoCalibrazione& r, const std::vector<int>& usate) {
    GP->setColumnCount(ColonneRisultati);
    for (int c = ColNordCalcolato; c < ColonneRisultati; ++c) {
        static const char* const titoli[] = {"Nord calcolato", "Est Calcolato", "Scarto",
                                             "Scarto Nord", "Scarto Est"};
        GP->setHorizontalHeaderItem(c, new QTableWidgetItem(Traduci(titoli[c - ColNordCalcolato])));
    }
    // The leading 0 is a filler that keeps the list aligned with the column numbers; the loop
    // starts at 1 and leaves the width of the name column alone.
    const int larghezze[] = {0, 95, 95, 80, 80, 40, 80, 80, 55, 70, 70};
    for (int c = 1; c < ColonneRisultati; ++c)
        GP->setColumnWidth(c, larghezze[c]);
    GP->setStyleSheet(QStringLiteral("QTableWidget { background-color: rgb(0, 255, 0); }"));
    for (int riga : usate) {
        double e = ConvertiTestoReale(Testo(riga, ColEstImmagine).trimmed());
        double n = ConvertiTestoReale(Testo(riga, ColNordImmagine).trimmed());
        // Changes e and n in place: from here on they hold real coordinates, no longer image ones.
        RototraslaPunto(e, n, r.Alfa, r.Beta, r.TE, r.TN);
        const double dN = n - ConvertiTestoReale(Testo(riga, ColNordReale).trimmed());
        const double dE = e - ConvertiTestoReale(Testo(riga, ColEstReale).trimmed());
        Scrivi(riga, ColNordCalcolato, Tre(n));
        Scrivi(riga, ColEstCalcolato, Tre(e));
        // The total is the distance between the two positions: differences of 0.03 north and -0.04
        // east give 0.05. The single components are written without sign, so the last column then
        // shows 0.04.
        Scrivi(riga, ColScarto, Tre(std::hypot(dN, dE)));
        Scrivi(riga, ColScartoNord, Tre(std::abs(dN)));
        Scrivi(riga, ColScartoEst, Tre(std::abs(dE)));
    }
    AllargaColonneAiTesti(GP);
}

// Passes two callbacks: the first stores a picked pixel in the grid, the second lists the points
// to be marked on the picture. The mode is captured by value, so one picking session keeps the
// mode it started with.
void TFRasterCalN::SelDaImmagineClick() {
    const InfoImmagini* im = Immagine();
    if (!im)
        return;
    const bool sostituisci = Sostituzione->isChecked();
    SelezionaPuntoImmagine(
        im->NomeFile, 1, sostituisci, Indice(),
        [this, sostituisci](const PixelScelto& p) {
            // Replacement writes to the current row, or to row 0 when none is current. Automatic
            // insertion ignores the current row and takes the first one without an image pair,
            // adding a row if needed.
            int riga = GP->currentRow();
            if (!sostituisci || riga < 0)
                riga = sostituisci ? 0 : CercaRigaLibera(false, true);
            // Writing the default name into the cell fixes it: a point named P3 is still P3 after
            // a row above it is removed.
            Scrivi(riga, ColNome, NomeRiga(riga));
            Scrivi(riga, ColNordImmagine, QString::number(p.Y));
            Scrivi(riga, ColEstImmagine, QString::number(p.X));
        },
        [this] {
            std::vector<PuntoSegnato> segnati;
            for (int r = 0; r < GP->rowCount(); ++r)
                if (!Testo(r, ColEstImmagine).trimmed().isEmpty())
                    segnati.push_back(
                        {NomeRiga(r),
                         static_cast<int>(ConvertiTestoIntero(Testo(r, ColEstImmagine).trimmed())),
                         static_cast<int>(
                             ConvertiTestoIntero(Testo(r, ColNordImmagine).trimmed()))});
            return segnati;
        });
}

void TFRasterCalN::SelDaGraficaClick() {
    ChiudiPerPresaGrafica();
    // Remembered here because the clicks arrive later, in a free function. With no current row the
    // index is -1 and becomes 0.
    RigaSostituita = std::max(0, GP->currentRow());
    // Asks for the next row without adding it, since the user may end the input before picking a
    // point.
    const int riga = Sostituzione->isChecked() ? RigaSostituita : CercaRigaLibera(true, false);
    ScriviMessaggio(RichiestaGraficaCalibrazione(
        "CALIBRAZIONE RASTER CON N PUNTI: Inserire il punto %s", NomeRiga(riga)));
    UI().SvuotaRigaComando();
    StatoComando.Comando = ComandoCalibrazioneNPuntiRaster;
    StatoComando.Passo = 0;
}

void TFRasterCalN::StampaClick() {
    Clessidra clessidra;
    static constexpr ColonnaRapportoCalibrazione colonne[] = {
        {"§C§1§", "PUNTO", "§6§S§000§"},           {"§C§2§", "NORD;IMMAGINE", "§13§D§000§"},
        {"§C§3§", "EST;IMMAGINE", "§13§D§000§"},   {"§C§4§", "NORD;REALE", "§13§D§000§"},
        {"§C§5§", "EST;REALE", "§13§D§000§"},      {"§C§6§", "PESO", "§7§D§000§"},
        {"§C§7§", "NORD;CALCOLATO", "§13§D§000§"}, {"§C§8§", "EST;CALCOLATO", "§13§D§000§"},
        {"§C§9§", "SCARTO", "§9§D§000§"},
    };
    // The row number stands for the name.
    std::vector<QStringList> righe;
    // A line has nine cells, the row number and the grid columns 1 to 8, matching the nine entries
    // of colonne; the separate north and east residuals are left out. Before a computation the
    // result columns do not exist and their cells come out empty.
    for (int r = 0; r < GP->rowCount(); ++r) {
        QStringList celle{QString::number(r + 1)};
        for (int c = ColNordImmagine; c <= ColScarto; ++c)
            celle << Testo(r, c);
        righe.push_back(celle);
    }
    const InfoImmagini* im = Immagine();
    StampaRapportoTesto(
        RapportoRototraslazione(colonne,
                                TraduciFormato("ROTOTRASLAZIONE BARICENTRICA DI %s",
                                               {im ? im->NomeFile.toUpper() : QString()}),
                                Risultati.value_or(QStringList()), SiglaUnitaAngoli(), righe));
}

// The new row goes above the current one, or at the top when none is current.
void TFRasterCalN::InserisciClick() {
    GP->insertRow(std::max(0, GP->currentRow()));
}

void TFRasterCalN::AppendiClick() {
    GP->setRowCount(GP->rowCount() + 1);
}

// The grid keeps at least one row: the last one is blanked instead of removed. After a removal the
// selection moves to the row that took its place, or to the new last one: removing index 3 of four
// rows selects index 2.
void TFRasterCalN::TogliClick() {
    const int riga = GP->currentRow();
    if (riga < 0)
        return;
    if (GP->rowCount() <= 1) {
        for (int c = 0; c < GP->columnCount(); ++c)
            Scrivi(0, c, QString());
        return;
    }
    GP->removeRow(riga);
    GP->setCurrentCell(std::min(riga, GP->rowCount() - 1), std::max(0, GP->currentColumn()));
}

// Empties the grid alone; the image keeps its points until MemorizzaPunti runs.
void TFRasterCalN::EliminaClick() {
    if (MostraMessaggio(Traduci("Eliminare tutti i punti?"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    GP->clearContents();
    GP->setRowCount(1);
    GP->setCurrentCell(0, 0);
}

void MostraCalibrazioneNPuntiRaster(TFPropImm* gestore) {
    MostraCalibrazioneRaster(Dialogo, gestore,
                             []() -> TFRasterCalibrazione* { return new TFRasterCalN; });
}

// The right button ends the input and buttons other than the left are ignored. Automatic insertion
// goes on click after click, while replacement takes one point and returns to the dialog.
void SelezionaPuntoCalibrazioneN(int x, int y, int pulsante) {
    AssicuraLayerCalibrazione(QStringLiteral("ADJ_NPT"));
    if (pulsante == PulsanteDestro) {
        ScriviMessaggio(Traduci("Fine inserimento punti."));
        FineInputGrafico();
        return;
    }
    TFRasterCalN* d = Finestra();
    if (pulsante != PulsanteSinistro || !d)
        return;
    const PuntoComando3D p = PuntoCliccato(x, y, StatoComando.Passo);
    const bool sostituisci = d->Sostituzione->isChecked();
    // Here the row is really added when none is free, because a point is ready to fill it.
    const int riga = sostituisci ? RigaSostituita : d->CercaRigaLibera(true, true);
    const QString nome = d->NomeRiga(riga);
    d->Scrivi(riga, ColNome, nome);
    d->Scrivi(riga, ColNordReale, TestoFisso(p.Y, 15, 3));
    d->Scrivi(riga, ColEstReale, TestoFisso(p.X, 15, 3));
    SegnaPuntoPreso(p, nome, StatoCAD.TipoPunto, StatoCAD.ScalaPunto);
    ScriviCoordinate(p.X, p.Y, p.Z);
    if (sostituisci) {
        FineInputGrafico();
        return;
    }
    // The step counts the points picked so far and is passed to PuntoCliccato with the next click;
    // the sum is an int, hence the cast back.
    StatoComando.Passo = static_cast<qint16>(StatoComando.Passo + 1);
    ScriviMessaggio(RichiestaGraficaCalibrazione(
        "Premere il tasto destro per finire. Inserire il punto %s", d->NomeRiga(riga + 1)));
    UI().SvuotaRigaComando();
}

// Esc acts as the right button; the zero coordinates are not read, since that branch returns
// first.
void CalibrazioneNPuntiRasterKeyDown(int tasto, const QString&) {
    if (tasto == TastoEsc)
        SelezionaPuntoCalibrazioneN(0, 0, PulsanteDestro);
}
