/*
 * Places a picture from three corners of a rectangle, P1, P2 and P3, marked on the raster, and the
 * real coordinates of P1 and P3. The points live in the image's PuntiCalPar, and
 * AggiornaCalibrazioneTrePunti copies them to the labels and fields. The fields are filled by
 * typing or by two clicks in the drawing, where StatoComando.Passo tells P1 from P3.
 * CalcolaCalibrazioneTrePunti combines the raster points with the field values, then either lists
 * the figures or asks whether to pass them to the manager.
 */
#include "cad/raster/TFRasterCalPar.h"

#include "cad/input/CADInputPunti.h"
#include "cad/raster/CADImmagineCalibra3P.h"
#include "cad/raster/CADImmagineVista.h"
#include "cad/raster/TFPropImm.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Traduzione.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace {

// Shared with the click and key handlers, which receive no dialog; it may be null, and
// SelezionaPuntoCalibrazione3P allows for that.
TFRasterCalibrazione* Dialogo = nullptr;

const char* const TitoloCalcolo = "Calibrazione raster per parametri";

// Why a computation was refused, as the user is told.
const char* MotivoRifiuto(EsitoTrePunti esito) {
    switch (esito) {
    case EsitoTrePunti::TuttiZero:
        return "Attenzione: tutti i valori sono uguali 0";
    case EsitoTrePunti::AssiNonDistinti:
        return "Attenzione: P1 e P3 devono differire in Est e in Nord";
    case EsitoTrePunti::P1P2Coincidenti:
        return "Attenzione: P1 e P2 coincidono sul raster";
    case EsitoTrePunti::P1P3Coincidenti:
        return "Attenzione: P1 e P3 coincidono sul raster";
    case EsitoTrePunti::P2P3Coincidenti:
        return "Attenzione: P2 e P3 coincidono sul raster";
    case EsitoTrePunti::Allineati:
        return "Attenzione: P1, P2 e P3 sono allineati sul raster";
    case EsitoTrePunti::Orari:
        return "Attenzione: P1, P2 e P3 sono in senso orario sul raster: vanno presi in senso "
               "antiorario";
    case EsitoTrePunti::P3NonANordEst:
        return "Attenzione: P3 deve avere Est e Nord maggiori di P1";
    // A degenerate rectangle gets the general message after the switch. Calcolata is listed to
    // complete the cases; the caller rules it out before asking for a reason.
    case EsitoTrePunti::RettangoloDegenere:
    case EsitoTrePunti::Calcolata:
        break;
    }
    return "Attenzione: P1, P2 e P3 non individuano un rettangolo sul raster";
}

// Valid because the factory in MostraCalibrazioneTrePunti makes this class and no other.
TFRasterCalPar* Finestra() {
    return static_cast<TFRasterCalPar*>(Dialogo);
}

// Reached after the second point, with the right button and with Esc. The pick is closed before
// the dialog is asked for again, with no manager to hand over.
void FineInputGrafico() {
    FinePresaGraficaCalibrazione();
    MostraCalibrazioneTrePunti(nullptr);
}

} // namespace

// Builds one box for the raster points and one for the real coordinates. Widgets made with the
// dialog as parent move under their box when they are added to its layout.
TFRasterCalPar::TFRasterCalPar(QWidget* genitore) : TFRasterCalibrazione(genitore) {
    setObjectName("TFRasterCalPar");
    setWindowTitle(Traduci("Calibrazione per parametri"));

    GBSelDaRaster = RiquadroNominato(this, "GBSelDaRaster", "Seleziona punti da immagine");
    SelDaImmagine = Pulsante(this, "SelDaImmagine", "Selezione da immagine");
    auto* raster = new QVBoxLayout(GBSelDaRaster);
    for (const char* riga :
         {"Selezionare i punti P1, P2, P3 in senso antiorario.",
          "Il punto p1 sara' quello che avra' il valore di Est e Nord minore.",
          "Il punto p3 sara' quello che avra' il valore di Est e Nord maggiore."})
        raster->addWidget(new QLabel(Traduci(riga), GBSelDaRaster));
    raster->addWidget(SelDaImmagine, 0, Qt::AlignLeft);

    Calibrazione = RiquadroNominato(this, "Calibrazione", "Selezione punti coordinate reali");
    SelDaGrafica = Pulsante(this, "SelDaGrafica", "Selezione da grafica");
    coP1 = EtichettaNominata(this, "coP1", "Il punto P1 ha coordinate (0,0)");
    cop2 = EtichettaNominata(this, "cop2", "Il punto P2 ha coordinate (0,0)");
    cop3 = EtichettaNominata(this, "cop3", "Il punto P3 ha coordinate (0,0)");
    NordP1 = CampoNominato(this, "NordP1", "0");
    EstP1 = CampoNominato(this, "EstP1", "0");
    NordP3 = CampoNominato(this, "NordP3", "0");
    EstP3 = CampoNominato(this, "EstP3", "0");
    auto* reali = new QGridLayout(Calibrazione);
    const QString dovrebbe = Traduci("e dovrebbe avere coordinate (N,E):");
    reali->addWidget(coP1, 0, 0, 1, 3);
    reali->addWidget(new QLabel(dovrebbe, Calibrazione), 1, 0);
    reali->addWidget(NordP1, 1, 1);
    reali->addWidget(EstP1, 1, 2);
    // P2 has a label but no fields: its real position follows from the other two, with the north
    // of P1 and the east of P3.
    reali->addWidget(cop2, 2, 0, 1, 3);
    reali->addWidget(cop3, 3, 0, 1, 3);
    reali->addWidget(new QLabel(dovrebbe, Calibrazione), 4, 0);
    reali->addWidget(NordP3, 4, 1);
    reali->addWidget(EstP3, 4, 2);
    reali->addWidget(SelDaGrafica, 5, 0, Qt::AlignLeft);

    Anteprima = Pulsante(this, "Anteprima", "Anteprima");
    Calcola = Pulsante(this, "Calcola", "Calcola");
    Annulla = Pulsante(this, "Annulla", "Annulla");
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(GBSelDaRaster);
    tutto->addWidget(Calibrazione);
    tutto->addLayout(RigaPulsantiPiede({Anteprima}, {Calcola, Annulla}));

    connect(SelDaImmagine, &QPushButton::clicked, this, &TFRasterCalPar::SelDaImmagineClick);
    connect(SelDaGrafica, &QPushButton::clicked, this, &TFRasterCalPar::SelDaGraficaClick);
    connect(Calcola, &QPushButton::clicked, this, [this] {
        Tag = 1;
        CalcolaCalibrazioneTrePunti(false);
    });
    // Preview and computation share one method, so the figures listed are those that would be
    // applied.
    connect(Anteprima, &QPushButton::clicked, this, [this] {
        Tag = 1;
        CalcolaCalibrazioneTrePunti(true);
    });
    connect(Annulla, &QPushButton::clicked, this, &TFRasterCalPar::reject);
    // Punto is the index in PuntiCalPar: 0 for P1 and 2 for P3. Index 1, P2, has no field to
    // leave.
    const struct {
        QLineEdit* Campo;
        bool Nord;
        int Punto;
    } campi[] = {{NordP1, true, 0}, {EstP1, false, 0}, {NordP3, true, 2}, {EstP3, false, 2}};
    // The entry is captured by value because the array is gone once the constructor returns, while
    // the connections live on.
    for (const auto& c : campi)
        connect(c.Campo, &QLineEdit::editingFinished, this,
                [this, c] { UscitaCampo(c.Campo, c.Nord, c.Punto); });
}

// Must run after a change to PuntiCalPar made outside the fields, because the computation takes
// the real coordinates from the fields and not from the record. Labels and fields show north
// first, so Y comes before X.
void TFRasterCalPar::AggiornaCalibrazioneTrePunti() {
    const InfoImmagini* im = Immagine();
    if (!im)
        return;
    const auto& p = im->PuntiCalPar;
    QLabel* etichette[] = {coP1, cop2, cop3};
    const char* const testi[] = {"Il punto P1 sul raster ha coordinate (%s,%s)",
                                 "Il punto P2 sul raster ha coordinate (%s,%s)",
                                 "Il punto P3 sul raster ha coordinate (%s,%s)"};
    for (int i = 0; i < 3; ++i)
        etichette[i]->setText(TraduciFormato(
            testi[i], {TestoFisso(p[i].YImmagine, 15, 2), TestoFisso(p[i].XImmagine, 15, 2)}));
    // Campi keeps the whole value behind each text, so the rounding on display does not enter the
    // computation as long as the text is left alone.
    for (const auto& [campo, valore] :
         {std::pair(NordP1, p[0].NordReale), std::pair(EstP1, p[0].EstReale),
          std::pair(NordP3, p[2].NordReale), std::pair(EstP3, p[2].EstReale)})
        Campi.Mostra(campo, valore, TestoFisso(valore, 15, 3));
}

void TFRasterCalPar::UscitaCampo(QLineEdit* campo, bool nord, int punto) {
    // Passing through a field leaves the coordinate it stands for whole.
    if (Campi.Invariato(campo))
        return;
    // A changed text is read once and registered as the field's new value, so leaving the field
    // again without typing counts as unchanged. The record gets the same number, which keeps the
    // preview's list in step with the field.
    const double valore = ConvertiTestoReale(campo->text().trimmed());
    Campi.Mostra(campo, valore, TestoBreve(valore));
    // Both branches are fields of the same type, so the conditional yields the field itself and
    // the assignment writes into the record.
    if (InfoImmagini* im = Immagine())
        (nord ? im->PuntiCalPar[punto].NordReale : im->PuntiCalPar[punto].EstReale) = valore;
}

// With anteprima true the figures go to a text window and the method returns before the question,
// leaving the manager as it was. Otherwise the user is asked, and the manager is filled on
// consent.
void TFRasterCalPar::CalcolaCalibrazioneTrePunti(bool anteprima) {
    InfoImmagini* im = Immagine();
    if (!im)
        return;
    const struct {
        QLineEdit* Campo;
        const char* Errore;
    } campi[] = {{NordP1, "Attenzione: coordinata Nord di P1 errata"},
                 {EstP1, "Attenzione: coordinata Est di P1 errata"},
                 {NordP3, "Attenzione: coordinata Nord di P3 errata"},
                 {EstP3, "Attenzione: coordinata Est di P3 errata"}};
    // Filled in the order of campi: north and east of P1, then north and east of P3.
    // CalcolaParametriTrePunti takes them by position, so the two orders must change together.
    double valori[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> valore = Campi.Valore(campi[i].Campo);
        // A field that does not stand for a number stops the computation with its own message; it
        // is not taken as zero.
        if (!valore) {
            MostraErrore(Traduci(campi[i].Errore), MB_OK | MB_ICONERROR);
            return;
        }
        valori[i] = *valore;
    }
    const RisultatoTrePunti r =
        CalcolaParametriTrePunti(im->PuntiCalPar, valori[0], valori[1], valori[2], valori[3]);
    if (r.Esito != EsitoTrePunti::Calcolata) {
        MostraErrore(Traduci(MotivoRifiuto(r.Esito)), MB_OK | MB_ICONERROR);
        return;
    }
    const QString titolo = Traduci(TitoloCalcolo);
    // Built once for both outcomes, the preview's list and the question. The rotation is given in
    // gon with a fixed suffix, whatever angle unit the user has set.
    const QStringList risultati = {
        TraduciFormato("Variazione di scala Nord:  1: %s", {TestoFisso(r.ScalaN, 15, 6)}),
        TraduciFormato("Variazione di scala Est:  1: %s", {TestoFisso(r.ScalaE, 15, 6)}),
        TraduciFormato("Rotazione degli assi: %s g.", {TestoFisso(r.AlfaGon, 10, 4)}),
        TraduciFormato("Coordinata Nord di origine: %s", {TestoFisso(r.OrigineN, 15, 3)}),
        TraduciFormato("Coordinata Est di origine: %s", {TestoFisso(r.OrigineE, 15, 3)})};
    const auto& p = im->PuntiCalPar;
    if (anteprima) {
        QStringList righe = {"",
                             titolo.toUpper(),
                             "",
                             Traduci("IMMAGINE:"),
                             im->NomeFile.toLower(),
                             "",
                             Traduci("PUNTI DI RIFERIMENTO RASTER:")};
        const char* const testi[] = {"Il punto P1 sul raster ha coordinate (N,E)=(%s,%s)",
                                     "Il punto P2 sul raster ha coordinate (N,E)=(%s,%s)",
                                     "Il punto P3 sul raster ha coordinate (N,E)=(%s,%s)"};
        for (int i = 0; i < 3; ++i)
            righe << TraduciFormato(
                testi[i], {TestoFisso(p[i].YImmagine, 15, 2), TestoFisso(p[i].XImmagine, 15, 2)});
        // P2 is put together from the other corners: with P1 at north 100, east 200 and P3 at
        // north 150, east 280, it is listed at north 100, east 280.
        righe
            << "" << Traduci("PUNTI DI RIFERIMENTO REALI:")
            << TraduciFormato("Il punto P1 ha coordinate reali (N,E)=(%s,%s)",
                              {TestoFisso(p[0].NordReale, 15, 3), TestoFisso(p[0].EstReale, 15, 3)})
            << TraduciFormato("Il punto derivato P2 ha coordinate reali (N,E)=(%s,%s)",
                              {TestoFisso(p[0].NordReale, 15, 3), TestoFisso(p[2].EstReale, 15, 3)})
            << TraduciFormato("Il punto P3 ha coordinate reali (N,E)=(%s,%s)",
                              {TestoFisso(p[2].NordReale, 15, 3), TestoFisso(p[2].EstReale, 15, 3)})
            << "" << Traduci("RISULTATI DEL CALCOLO:") << risultati;
        UI().MostraFinestraTesto(titolo.toUpper(), righe, true, QStringLiteral("IMGADJ_CROSS"),
                                 false);
        return;
    }
    // The manager is tested after the question: without one the figures are still shown, but
    // nothing is applied.
    if (UI().MessageBox(titolo,
                        risultati.join('\n') + "\n\n" +
                            Traduci("Applicare la deformazione all'immagine?"),
                        MB_YESNO | MB_ICONQUESTION) == IDNO ||
        !Gestore)
        return;
    // North and east keep separate scales here, unlike the single scale of a similarity. The
    // arguments run east before north, the reverse of the message, and the angle in gon is
    // converted on the way.
    ApplicaAlGestore(r.OrigineE, r.OrigineN, r.ScalaE, r.ScalaN, RotazioneDaAlfa(r.AlfaGon));
    Annulla->setText(Traduci("Chiudi"));
}

void TFRasterCalPar::SelDaImmagineClick() {
    InfoImmagini* im = Immagine();
    if (!im)
        return;
    for (InfoImgPtCal& p : im->PuntiCalPar)
        p.Peso = 0;
    SelezionaPuntoImmagine(im->NomeFile, 0, false, Indice());
    // The labels hold copies of the raster coordinates, so they are read again from the record
    // after the selection call.
    AggiornaCalibrazioneTrePunti();
}

// Starts at step 0, which SelezionaPuntoCalibrazione3P takes as P1; a leftover step from another
// command would send the first click to P3.
void TFRasterCalPar::SelDaGraficaClick() {
    ChiudiPerPresaGrafica();
    ScriviMessaggio(RichiestaGraficaCalibrazione(
        "CALIBRAZIONE RASTER CON PARAMETRI: Inserire il punto %s", "P1"));
    UI().SvuotaRigaComando();
    StatoComando.Comando = ComandoCalibrazioneTrePunti;
    StatoComando.Passo = 0;
}

// The factory decides the class behind Dialogo, and Finestra's cast depends on it.
void MostraCalibrazioneTrePunti(TFPropImm* gestore) {
    MostraCalibrazioneRaster(Dialogo, gestore,
                             []() -> TFRasterCalibrazione* { return new TFRasterCalPar; });
}

// A sequence of two clicks: step 0 stores P1 and moves to step 1, and the next click stores P3 and
// ends. Ending early with the right button after P1 keeps that point, because it is written to the
// image at once.
void SelezionaPuntoCalibrazione3P(int x, int y, int pulsante) {
    AssicuraLayerCalibrazione(QStringLiteral("ADJ_GRID"));
    if (pulsante == PulsanteDestro) {
        ScriviMessaggio(Traduci("Fine inserimento punti."));
        FineInputGrafico();
        return;
    }
    if (pulsante != PulsanteSinistro)
        return;
    const bool primo = StatoComando.Passo == 0;
    const PuntoComando3D p = PuntoCliccato(x, y, StatoComando.Passo);
    // Without a dialog or an image nothing is stored, yet the point is still marked and the
    // sequence advances.
    if (InfoImmagini* im = Dialogo ? Dialogo->Immagine() : nullptr) {
        InfoImgPtCal& punto = im->PuntiCalPar[primo ? 0 : 2];
        punto.NordReale = p.Y;
        punto.EstReale = p.X;
    }
    // Refreshes the fields too; otherwise a later computation would still use the values they held
    // before the click.
    if (Dialogo)
        Finestra()->AggiornaCalibrazioneTrePunti();
    SegnaPuntoPreso(p, primo ? QStringLiteral("P1") : QStringLiteral("P3"), StatoCAD.TipoPunto,
                    StatoCAD.ScalaPunto);
    ScriviCoordinate(p.X, p.Y, p.Z);
    if (!primo) {
        FineInputGrafico();
        return;
    }
    StatoComando.Passo = 1;
    ScriviMessaggio(RichiestaGraficaCalibrazione(
        "Premere il tasto destro per finire. Inserire il punto %s", "P3"));
    UI().SvuotaRigaComando();
}

// Esc takes the path of the right button, which returns before the coordinates are used, so zeros
// will do.
void CalibrazioneTrePuntiKeyDown(int tasto, const QString&) {
    if (tasto == TastoEsc)
        SelezionaPuntoCalibrazione3P(0, 0, PulsanteDestro);
}
