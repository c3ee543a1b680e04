#include "foundation/CADZoom.h"

#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/CADUcs.h"
#include "foundation/CADUndo.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int PosizioneBarraCentrale = 50;
// The extents used when an empty drawing is zoomed to its extents.
constexpr double EstensionePredefinita = 1000;

int LarghezzaImmagine() {
    return StatoCAD.ImmagineDisegno.width();
}

int AltezzaImmagine() {
    return StatoCAD.AltezzaVista;
}

// World width and height of the view, measured as the bars and the zoom about the centre
// measure them: from the first to the last pixel column, from the bottom to the top row.
double LarghezzaVisibile() {
    return std::abs(ConvertiXMondo(LarghezzaImmagine() - 1) - StatoCAD.OrigineVistaX);
}

double AltezzaVisibile() {
    return std::abs(ConvertiYMondo(0) - StatoCAD.OrigineVistaY);
}

int ArrotondaPosizione(double valore) {
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(valore));
}

int PosizioneBarraOrizzontale() {
    const double s = StatoCAD.ScalaVista;
    const double estensione = StatoCAD.EstensioneMaxX - StatoCAD.EstensioneMinX;
    if (estensione == 0)
        return PosizioneBarraCentrale;
    const double sinistra = (StatoCAD.OrigineVistaX - StatoCAD.EstensioneMinX) / s / 2;
    return ArrotondaPosizione((sinistra + LarghezzaVisibile() / 2 / s) * 100 / (estensione / s));
}

int PosizioneBarraVerticale() {
    const double s = StatoCAD.ScalaVista;
    const double estensione = StatoCAD.EstensioneMaxY - StatoCAD.EstensioneMinY;
    if (estensione == 0)
        return PosizioneBarraCentrale;
    const double pixel = estensione / s;
    const double basso = (StatoCAD.OrigineVistaY - StatoCAD.EstensioneMinY) / s / 2;
    return ArrotondaPosizione((pixel - basso - AltezzaVisibile() / 2 / s) * 100 / pixel);
}

void AggiornaBarreScorrimento() {
    UI().ImpostaPosizioneBarraScorrimento(false, PosizioneBarraOrizzontale());
    UI().ImpostaPosizioneBarraScorrimento(true, PosizioneBarraVerticale());
}

void RegistraVistaAnnulla(int codice) {
    RegistraOperazioneAnnulla(++StatoCAD.IdOperazioneAnnulla, codice, 0, false, false);
}

void ZoomImpossibile() {
    MostraMessaggio(Traduci("Impossibile effettuare lo zoom"), MB_OK | MB_ICONWARNING);
}

bool ScalaAmmessa(double scala) {
    return scala >= TolleranzaGeometrica && scala <= ScalaMassimaVista;
}

bool NordPrima() {
    return StatoCAD.OrdineCoordinate == 1;
}

bool DisegnoSenzaImmagini() {
    return std::none_of(StatoCAD.ListaImmagini.begin(), StatoCAD.ListaImmagini.end(),
                        [](const auto& immagine) { return !immagine->NomeFile.isEmpty(); });
}

// Zoom in (factor below 1) or out about the view centre, logged for undo under `codice`.
void ZoomCentrato(double fattore, const QString& messaggio, int codice) {
    SospendiComando();
    RegistraVistaAnnulla(codice);
    ScriviMessaggio(Traduci(messaggio));
    MemorizzaVista();
    const double scala = StatoCAD.ScalaVista * fattore;
    if (ScalaAmmessa(scala)) {
        // The origin moves by half the change of the visible size: the centre stays.
        StatoCAD.OrigineVistaX -= (LarghezzaVisibile() * fattore - LarghezzaVisibile()) / 2;
        StatoCAD.OrigineVistaY -= (AltezzaVisibile() * fattore - AltezzaVisibile()) / 2;
        StatoCAD.ScalaVista = scala;
    } else {
        ZoomImpossibile();
        AccodaMessaggio(Traduci("Impossibile"));
    }
    RigeneraDisegno(false);
    RiprendiComando();
}

// The extents of an empty drawing, or false when a drawing without size cannot be fitted.
bool PreparaEstensione(const QString& messaggio, bool& tutto) {
    if (StatoCAD.ListaEntita.empty() && DisegnoSenzaImmagini()) {
        ScriviMessaggio(TraduciFormato("Nessuna entita' nel disegno. Valori di default per lo %s",
                                       {Traduci(messaggio)}));
        StatoCAD.EstensioneMinX = StatoCAD.EstensioneMinY = 0;
        StatoCAD.EstensioneMaxX = StatoCAD.EstensioneMaxY = EstensionePredefinita;
        tutto = false;
        return true;
    }
    const bool senzaLarghezza =
        StatoCAD.EstensioneMaxX - StatoCAD.EstensioneMinX < TolleranzaGeometrica;
    const bool senzaAltezza =
        StatoCAD.EstensioneMaxY - StatoCAD.EstensioneMinY < TolleranzaGeometrica;
    if (senzaLarghezza && senzaAltezza && DisegnoSenzaImmagini()) {
        ScriviMessaggio(Traduci("Il disegno non ha estensione"));
        return false;
    }
    return true;
}

// The view of a zoom window: false, after telling the user, for a window thinner than the
// finest scale, which leaves the view as it was.
bool ImpostaVistaFinestra(double x1, double y1, double x2, double y2) {
    const double scala =
        std::max(std::abs(x2 - x1) / LarghezzaImmagine(), std::abs(y2 - y1) / AltezzaImmagine());
    if (scala < TolleranzaGeometrica) {
        ZoomImpossibile();
        ScriviMessaggio(Traduci("Impossibile effettuare lo zoom"));
        return false;
    }
    StatoCAD.ScalaVista = scala;
    StatoCAD.OrigineVistaX = std::min(x1, x2);
    StatoCAD.OrigineVistaY = std::min(y1, y2);
    return true;
}

// The extents with a margin of 4% of their size, centred in the image; the caller
// regenerates.
void CentraEstensione(const QString& messaggio) {
    const double margineX = 0.04 * (StatoCAD.EstensioneMaxX - StatoCAD.EstensioneMinX) / 2;
    const double margineY = 0.04 * (StatoCAD.EstensioneMaxY - StatoCAD.EstensioneMinY) / 2;
    StatoCAD.OrigineVistaX = StatoCAD.EstensioneMinX - margineX;
    StatoCAD.OrigineVistaY = StatoCAD.EstensioneMinY - margineY;
    StatoCAD.QuotaBaseVista = StatoCAD.EstensioneMinZ;
    const double w = LarghezzaImmagine(), h = AltezzaImmagine();
    const double s = std::max((StatoCAD.EstensioneMaxX + margineX - StatoCAD.OrigineVistaX) / w,
                              (StatoCAD.EstensioneMaxY + margineY - StatoCAD.OrigineVistaY) / h);
    const double cx = (StatoCAD.EstensioneMinX + StatoCAD.EstensioneMaxX) / 2;
    const double cy = (StatoCAD.EstensioneMinY + StatoCAD.EstensioneMaxY) / 2;
    ScriviMessaggio(Traduci(messaggio));
    ImpostaVistaFinestra(cx - s * w / 2, cy - s * h / 2, cx + s * w / 2, cy + s * h / 2);
}

void LimitaScalaEstensione() {
    if (StatoCAD.ScalaVista <= ScalaMassimaVista)
        return;
    MostraMessaggio(Traduci("Il disegno e' troppo esteso per poter effettuare lo zoom estensione! "
                            "Lo zoom verra' impostato al massimo valore possibile"),
                    MB_OK | MB_ICONWARNING);
    AccodaMessaggio(Traduci(": Disegno troppo esteso! Zoom massimo"));
    StatoCAD.ScalaVista = ScalaMassimaVista;
}

void ImpostaPunto(size_t primo, double x, double y, double z) {
    StatoCAD.PuntiComando[primo] = x;
    StatoCAD.PuntiComando[primo + 1] = y;
    StatoCAD.PuntiComando[primo + 2] = z;
}

// The rubber line of the pan between P1 and P2, inverting: drawn again, it disappears. While
// the two points coincide there is no line: the line drawer would leave a one-pixel dot.
void ElasticoPan() {
    const auto& p = StatoCAD.PuntiComando;
    if (p[P1X] == p[P2X] && p[P1Y] == p[P2Y])
        return;
    Tela& tela = TelaSchermo();
    DisegnaLineaTipo(PennaInverti, TipoLineaDaBlocco, StatoCAD.LayerCorrente, p[P1X], p[P1Y],
                     p[P2X], p[P2Y], 0, tela);
    tela.Rilascia();
    UI().AggiornaAreaDisegno();
}

void TerminaComandoVista() {
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    RiprendiComando();
}

void AnnullaZoomFinestra() {
    ScriviMessaggio(Traduci("- Annullato -"));
    if (StatoComando.Passo == 1)
        DisegnaFinestraComando(RettangoloPieno);
    TerminaComandoVista();
}

void AnnullaPan() {
    ScriviMessaggio(Traduci("- Annullato -"));
    if (StatoComando.Passo == 1)
        ElasticoPan();
    TerminaComandoVista();
}

// A point typed in the command line, or false after telling the user it cannot be read.
bool LeggiPuntoDigitato(const QString& testo, double& x, double& y, double& z) {
    if (LeggiPuntoDaTesto(testo, x, y, z))
        return true;
    ScriviMessaggio(Traduci("Punto non valido - Reinserirlo"));
    return false;
}

void ScorriVista(double& origine, double passo, int codice) {
    switch (codice) {
    case 0:
        origine += passo / 10;
        break;
    case 1:
        origine -= passo / 10;
        break;
    case 2:
        origine += passo / 2.5;
        break;
    case 3:
        origine -= passo / 2.5;
        break;
    default:
        break;
    }
}

bool CodiceScorrimento(int codice) {
    return codice >= 0 && codice <= 4;
}

// Codes 0..3 move the view, 4 (thumb released) only sets the thumb again.
void FineScorrimento(int codice, bool verticale, int posizione) {
    UI().ImpostaPosizioneBarraScorrimento(verticale, posizione);
    if (codice != 4)
        RigeneraDisegno(true);
    RiprendiComando();
}

// Zoom all (`tutto`) or zoom extents, logged for undo when `registraAnnulla`. Zoom all counts
// the extents of every entity unless `contaEstensione` is false, for extents that are already
// those; `registraLista` records the display list at the new view before the repaint.
bool ZoomEstensione(bool registraAnnulla, bool tutto, bool contaEstensione, bool registraLista) {
    const QString messaggio =
        tutto ? QStringLiteral("Zoom tutto") : QStringLiteral("Zoom estensione");
    if (!PreparaEstensione(messaggio, tutto))
        return false;
    SospendiComando();
    if (registraAnnulla)
        RegistraVistaAnnulla(tutto ? ComandoZoomTutto : ComandoZoomEstensione);
    if (!tutto)
        CalcolaEstensioneVisibile();
    else if (contaEstensione)
        CalcolaEstensioneTotale();
    MemorizzaVista();
    CentraEstensione(messaggio);
    LimitaScalaEstensione();
    UI().CursoreAttesa(true);
    if (registraLista)
        RigeneraListaVisualizzazione();
    RigeneraDisegno(false);
    UI().CursoreAttesa(false);
    RiprendiComando();
    AggiornaBarreScorrimento();
    return true;
}

} // namespace

void EseguiZoomFinestra(double x1, double y1, double x2, double y2) {
    UI().CursoreAttesa(true);
    ImpostaVistaFinestra(x1, y1, x2, y2);
    RigeneraDisegno(false);
    UI().CursoreAttesa(false);
}

QRect ParteScoperta(const QSize& disegno, const QRect& coperta) {
    const QRect tutto(QPoint(0, 0), disegno);
    const QRect sopra = coperta.intersected(tutto);
    if (sopra.isEmpty())
        return tutto;
    const QRect strisce[] = {
        QRect(QPoint(0, 0), QPoint(sopra.left() - 1, tutto.bottom())),
        QRect(QPoint(sopra.right() + 1, 0), tutto.bottomRight()),
        QRect(QPoint(0, 0), QPoint(tutto.right(), sopra.top() - 1)),
        QRect(QPoint(0, sopra.bottom() + 1), tutto.bottomRight()),
    };
    QRect migliore;
    for (const QRect& striscia : strisce)
        if (!striscia.isEmpty() && (migliore.isEmpty() || striscia.width() * striscia.height() >
                                                              migliore.width() * migliore.height()))
            migliore = striscia;
    return migliore;
}

void EseguiZoomFinestraScoperta(double x1, double y1, double x2, double y2, const QRect& coperta) {
    const QSize disegno(LarghezzaImmagine(), AltezzaImmagine());
    const QRect libera = ParteScoperta(disegno, coperta);
    if (libera.isEmpty() || libera.size() == disegno) {
        EseguiZoomFinestra(x1, y1, x2, y2);
        return;
    }
    // From the strip's first pixel to its last, both ends in sight.
    const double scala = std::max(std::abs(x2 - x1) / std::max(1, libera.width() - 1),
                                  std::abs(y2 - y1) / std::max(1, libera.height() - 1));
    if (scala < TolleranzaGeometrica) {
        EseguiZoomFinestra(x1, y1, x2, y2);
        return;
    }
    UI().CursoreAttesa(true);
    // The window's centre on the strip's centre, in the pixels ConvertiXSchermo and
    // ConvertiYSchermo give.
    const double colonna = libera.left() + (libera.width() - 1) / 2.0;
    const double riga = libera.top() + (libera.height() - 1) / 2.0;
    StatoCAD.ScalaVista = scala;
    StatoCAD.OrigineVistaX = (x1 + x2) / 2 - colonna * scala;
    StatoCAD.OrigineVistaY = (y1 + y2) / 2 - (StatoCAD.AltezzaVista - 1 - riga) * scala;
    RigeneraDisegno(false);
    UI().CursoreAttesa(false);
}

bool EseguiZoomEstensioneTutto(bool registraAnnulla, bool tutto) {
    return ZoomEstensione(registraAnnulla, tutto, true, false);
}

void EseguiZoomEstensione() {
    EseguiZoomEstensioneTutto(true, false);
}

void EseguiZoomTutto() {
    EseguiZoomEstensioneTutto(true, true);
}

void EseguiZoomIn() {
    ZoomCentrato(1 / StatoCAD.IncrementoZoom, QStringLiteral("Zoom In"), ComandoZoomIn);
}

void EseguiZoomOut() {
    ZoomCentrato(StatoCAD.IncrementoZoom, QStringLiteral("Zoom Out"), ComandoZoomOut);
}

void EseguiZoomPrecedente() {
    if (StatoCAD.ListaViste.empty()) {
        ScriviMessaggio(Traduci("Nessuna vista memorizzata"));
        return;
    }
    SospendiComando();
    RegistraVistaAnnulla(AnnullaZoomPrecedente);
    ScriviMessaggio(Traduci("Zoom Precedente"));
    const InfoVista& vista = *StatoCAD.ListaViste.back();
    StatoCAD.ScalaVista = vista.Scala;
    StatoCAD.OrigineVistaX = vista.OrigineX;
    StatoCAD.OrigineVistaY = vista.OrigineY;
    StatoCAD.QuotaBaseVista = vista.QuotaBase;
    StatoCAD.ListaViste.pop_back();
    RigeneraDisegno(false);
    RiprendiComando();
}

void SpostaVista(double x1, double y1, double x2, double y2) {
    MemorizzaVista();
    StatoCAD.OrigineVistaX -= x2 - x1;
    StatoCAD.OrigineVistaY -= y2 - y1;
    RigeneraDisegno(false);
}

void MemorizzaVista() {
    auto vista = std::make_unique<InfoVista>();
    vista->Scala = StatoCAD.ScalaVista;
    vista->OrigineX = StatoCAD.OrigineVistaX;
    vista->OrigineY = StatoCAD.OrigineVistaY;
    vista->QuotaBase = StatoCAD.QuotaBaseVista;
    StatoCAD.ListaViste.push_back(std::move(vista));
}

void AdattaScalaEstensione(bool impostaOrigine) {
    const double dx = StatoCAD.EstensioneMaxX - StatoCAD.EstensioneMinX;
    const double dy = StatoCAD.EstensioneMaxY - StatoCAD.EstensioneMinY;
    const double scalaX = dx / (LarghezzaImmagine() - 4);
    const double scalaY = dy / (AltezzaImmagine() - 4);
    const double scala = dx < TolleranzaGeometrica   ? scalaY
                         : dy < TolleranzaGeometrica ? scalaX
                                                     : std::max(scalaX, scalaY);
    // Extents of no width and no height (one point, points that coincide) have no scale to
    // fit: the view keeps the one it had, where a scale of zero would put every point at an
    // infinite pixel and stay zero through every zoom.
    if (scala > 0 && std::isfinite(scala))
        StatoCAD.ScalaVista = scala;
    if (impostaOrigine) {
        StatoCAD.OrigineVistaX = StatoCAD.EstensioneMinX - 2 * StatoCAD.ScalaVista;
        StatoCAD.OrigineVistaY = StatoCAD.EstensioneMinY - 2 * StatoCAD.ScalaVista;
    }
}

void AvviaZoomFinestra() {
    SospendiComando();
    MemorizzaVista();
    ScriviMessaggio(Traduci(NordPrima() ? "ZOOM FINESTRA: Inserire il primo punto (n,e,q)"
                                        : "ZOOM FINESTRA: Inserire il primo punto (e,n,q)"));
    ImpostaColoreDisegno(0xFFFFFF, StatoCAD.LayerCorrente);
    StatoComando.Comando = ComandoZoomFinestra;
    StatoComando.Passo = 0;
}

void GestisciMouseZoomFinestra(int x, int y, int pulsante) {
    if (pulsante == PulsanteSinistro)
        PuntoZoomFinestra(ConvertiXMondo(x), ConvertiYMondo(y), QuotaPredefinitaPunto());
    else if (pulsante == PulsanteDestro)
        AnnullaZoomFinestra();
}

void DisegnaElasticoZoomFinestra(int x, int y) {
    if (StatoComando.Passo != 1)
        return;
    DisegnaFinestraComando(RettangoloPieno);
    StatoCAD.PuntiComando[P2X] = ConvertiXMondo(x);
    StatoCAD.PuntiComando[P2Y] = ConvertiYMondo(y);
    DisegnaFinestraComando(RettangoloPieno);
}

void GestisciTastiZoomFinestra(int tasto, const QString& testo) {
    double x = 0, y = 0, z = 0;
    if (tasto == TastoInvio && LeggiPuntoDigitato(testo, x, y, z))
        PuntoZoomFinestra(x, y, z);
    else if (tasto == TastoEsc)
        AnnullaZoomFinestra();
}

void PuntoZoomFinestra(double x, double y, double z) {
    ScriviCoordinate(x, y, z);
    if (StatoComando.Passo == 0) {
        ImpostaPunto(P1X, x, y, z);
        ImpostaPunto(P2X, x, y, z);
        AccodaMessaggio("- " + Traduci(NordPrima() ? "Inserire il secondo punto (n,e,q)"
                                                   : "Inserire il secondo punto (e,n,q)"));
        StatoComando.Passo = 1;
        return;
    }
    DisegnaFinestraComando(RettangoloPieno);
    ImpostaPunto(P2X, x, y, z);
    const auto& p = StatoCAD.PuntiComando;
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    RegistraVistaAnnulla(ComandoZoomFinestra);
    EseguiZoomFinestra(p[P1X], p[P1Y], p[P2X], p[P2Y]);
    RiprendiComando();
}

void AvviaPan() {
    SospendiComando();
    ScriviMessaggio(Traduci(NordPrima() ? "PAN: Inserire il primo punto (n,e)"
                                        : "PAN: Inserire il primo punto (e,n)"));
    ImpostaColoreDisegno(0xFFFFFF, StatoCAD.LayerCorrente);
    StatoComando.Comando = ComandoPan;
    StatoComando.Passo = 0;
}

void GestisciMousePan(int x, int y, int pulsante) {
    if (pulsante == PulsanteSinistro)
        PuntoPan(ConvertiXMondo(x), ConvertiYMondo(y));
    else if (pulsante == PulsanteDestro)
        AnnullaPan();
}

void DisegnaElasticoPan(int x, int y) {
    if (StatoComando.Passo != 1)
        return;
    ElasticoPan();
    StatoCAD.PuntiComando[P2X] = ConvertiXMondo(x);
    StatoCAD.PuntiComando[P2Y] = ConvertiYMondo(y);
    ElasticoPan();
}

void GestisciTastiPan(int tasto, const QString& testo) {
    double x = 0, y = 0, z = 0;
    if (tasto == TastoInvio && LeggiPuntoDigitato(testo, x, y, z))
        PuntoPan(x, y);
    else if (tasto == TastoEsc)
        AnnullaPan();
}

void PuntoPan(double x, double y) {
    const double z = StatoCAD.QuotaDefault;
    if (StatoComando.Passo == 0) {
        ImpostaPunto(P1X, x, y, z);
        ImpostaPunto(P2X, x, y, z);
        ScriviCoordinate(x, y, z);
        AccodaMessaggio("- " + Traduci(NordPrima() ? "Inserire il secondo punto (n,e)"
                                                   : "Inserire il secondo punto (e,n)"));
        StatoComando.Passo = 1;
        return;
    }
    ElasticoPan();
    ScriviCoordinate(x, y, z);
    const auto& p = StatoCAD.PuntiComando;
    RegistraVistaAnnulla(ComandoPan);
    SpostaVista(p[P1X], p[P1Y], x, y);
    TerminaComandoVista();
}

void ZoomRotellina(int delta, int x, int y) {
    SospendiComando();
    ScriviMessaggio(Traduci("Zoom rotellina"));
    MemorizzaVista();
    const double k = StatoCAD.IncrementoZoom;
    const bool avanti = delta > 0;
    const double scala = StatoCAD.ScalaVista * (avanti ? 1 / k : k);
    if (ScalaAmmessa(scala)) {
        const double px = ConvertiXMondo(x), py = ConvertiYMondo(y);
        double& ox = StatoCAD.OrigineVistaX;
        double& oy = StatoCAD.OrigineVistaY;
        ox = avanti ? ox + (px - ox) / k : (px - k * ox) / (1 - k);
        oy = avanti ? oy + (py - oy) / k : (py - k * oy) / (1 - k);
        StatoCAD.ScalaVista = scala;
    } else {
        ZoomImpossibile();
        AccodaMessaggio(Traduci("Impossibile"));
    }
    RigeneraDisegno(false);
    RiprendiComando();
}

void SpostaVistaTrascinamento(int xAncora, int yAncora, int x, int y) {
    if (x == xAncora || y == yAncora)
        return;
    SpostaVista(ConvertiXMondo(xAncora), ConvertiYMondo(yAncora), ConvertiXMondo(x),
                ConvertiYMondo(y));
}

void ScorriBarraVerticale(int codice) {
    if (!CodiceScorrimento(codice))
        return;
    SospendiComando();
    ScorriVista(StatoCAD.OrigineVistaY, AltezzaVisibile(), codice);
    FineScorrimento(codice, true, PosizioneBarraVerticale());
}

void ScorriBarraOrizzontale(int codice) {
    if (!CodiceScorrimento(codice))
        return;
    SospendiComando();
    // Line and page "up" move the view westwards: the opposite sign of the vertical bar.
    ScorriVista(StatoCAD.OrigineVistaX, -LarghezzaVisibile(), codice);
    FineScorrimento(codice, false, PosizioneBarraOrizzontale());
}

void MostraDisegnoCaricato(bool apri) {
    AggiornaElencoTipiLinea();
    AggiornaElencoLayer();
    AdattaScalaEstensione(true);
    int selezionati = 0;
    StatoCAD.ContatoreEntita = AggiornaContatoreOggetti(selezionati);
    StatoCAD.ContatoreSelezionati = selezionati;
    if (!apri) {
        RigeneraDisegno(true);
        ScriviMessaggio(Traduci("DXF importato correttamente"));
        return;
    }
    ScriviMessaggio(Traduci("DXF caricato correttamente"));
    // The view of zoom all is set before anything is recorded, so that the display list is
    // recorded once, at the view it is painted at: what it makes depend on the view (marks
    // in pixels, chords, texts too small to draw, the tiles) is what that view asks for. The
    // reader leaves the extents of every entity; the raster images, which it does not read,
    // are counted with them again.
    if (!ZoomEstensione(false, true, !DisegnoSenzaImmagini(), true)) {
        RigeneraListaVisualizzazione();
        RigeneraDisegno(false);
    }
}
