// "Elimina depressioni e dossi": a closed contour inside the area always rings a local
// minimum or maximum, so the points it encloses are given the elevations of the surface
// triangulated without them, which fills the hollow or cuts the hump at the level of its
// surroundings; contours are cut again and the step repeated until no closed contour
// encloses a point. Each pass is shown in the drawing as it happens.
//
// The surface of the passes lives in memory: the contours are cut from it by the contour
// command's own computation, and nothing of the job is written until the new model is
// complete, so that an interrupted run leaves every model's triangles as they were.
#include "foundation/CADEntita.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADZoom.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "foundation/Pausa.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/contours/VELCurveLivello.h"
#include "survey/contours/VELDisegnaCurve.h"
#include "survey/dtm/VELDisegnaTriangoli.h"
#include "survey/dtm/VELTriangolazione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/volumes/VELRisagomatura.h"

#include <QSet>

#include <algorithm>

using Progetto::IndicePiano;
using Progetto::PesiTriangoli;
using Progetto::QuotaMediaTriangoli;
using Progetto::QuotaPuntoSuTIN;
using Progetto::TArrayLinea;
using Progetto::TArrayPunto;
using Progetto::TArrayTriangolo;
using Progetto::TLinea;
using Progetto::TPunto;
using Progetto::TTriangolo;

namespace {

const QString PuntoRacchiuso = QStringLiteral("NO");
const QString PuntoRiquotato = QStringLiteral("SI");

// One closed contour: its vertices in order, the last on the first.
using CurvaChiusa = std::vector<std::pair<double, double>>;

struct TrattoMostrato {
    double X1, Y1, Z1, X2, Y2, Z2;
};

// The closed contours of the surface at the interval: the contour command's computation draws
// the model's contours as 3D polylines, marking those whose ends meet; those are taken back.
// Nothing when the user stopped it with Esc.
std::optional<std::vector<CurvaChiusa>> CurveChiuse(const TArrayTriangolo& superficie,
                                                    double equidistanza, const QString& campo) {
    ParametriCurve parametri = ParametriDaImpostazioni(LeggiImpostazioniCurve(CurveDisegno, false));
    parametri.ModoTavola = 0;
    parametri.Entita = 1; // polylines: only they carry the closed mark
    parametri.AltezzaQuote = 0;
    parametri.Equidistanza = equidistanza;
    std::vector<TriangoloCurve> triangoli;
    triangoli.reserve(superficie.size());
    for (const TTriangolo& t : superficie)
        triangoli.push_back({{t.A.Est, t.B.Est, t.C.Est},
                             {t.A.Nord, t.B.Nord, t.C.Nord},
                             {t.A.Quota, t.B.Quota, t.C.Quota}});
    const size_t inizio = StatoCAD.ListaEntita.size();
    double maxX = -QuotaSconosciuta, minY = QuotaSconosciuta;
    if (DisegnaCurveModello(parametri, triangoli, campo, campo, 0, 1, 0, 0, 0, 0, maxX, minY) !=
        CurveCompletate)
        return std::nullopt;
    std::vector<CurvaChiusa> curve;
    const ListaInfoEntita& entita = StatoCAD.ListaEntita;
    for (size_t i = inizio; i < entita.size(); ++i) {
        if (entita[i]->Ruolo != 'E' || entita[i]->Tipo != 'O' || entita[i]->Misura != 1.0)
            continue;
        CurvaChiusa curva;
        for (size_t v = i + 1; v < entita.size() && entita[v]->Ruolo == 'C'; ++v)
            curva.emplace_back(entita[v]->X1, entita[v]->Y1);
        if (curva.size() >= 3)
            curve.push_back(std::move(curva));
    }
    return curve;
}

// The ends of the model's boundary lines: they carry the boundary and keep their elevation.
QSet<QString> VerticiContorno(const TArrayLinea& linee) {
    QSet<QString> vertici;
    for (const TLinea& l : linee)
        if (!l.Discontinuita) {
            vertici.insert(l.A.Nome);
            vertici.insert(l.B.Nome);
        }
    return vertici;
}

ICont LatoContorno(const QString& nomeA, double xa, double ya, double za, const QString& nomeB,
                   double xb, double yb, double zb, const QString& campo) {
    ICont c;
    c.NomeA = nomeA, c.XA = xa, c.YA = ya, c.ZA = za;
    c.NomeB = nomeB, c.XB = xb, c.YB = yb, c.ZB = zb;
    c.Quota = campo;
    c.Tipo = QStringLiteral("C");
    return c;
}

// Tags "NO" every point enclosed by one of the contours, but the boundary vertices. Whether
// any was tagged.
bool MarcaPuntiRacchiusi(TArrayPunto& punti, const std::vector<CurvaChiusa>& curve,
                         const QSet<QString>& vertici, const QString& campo) {
    bool marcati = false;
    for (const CurvaChiusa& curva : curve) {
        double minX = curva[0].first, maxX = minX, minY = curva[0].second, maxY = minY;
        std::vector<ICont> lati;
        lati.reserve(curva.size());
        // The last vertex lies on the first: the sides close the ring.
        for (size_t k = 0; k + 1 < curva.size(); ++k) {
            const auto [x, y] = curva[k];
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
            const auto [xb, yb] = curva[k + 1];
            lati.push_back(LatoContorno(QString(), x, y, 0, QString(), xb, yb, 0, campo));
        }
        // Only the points of the contour's box can lie inside it.
        std::vector<IPunti> candidati;
        std::vector<size_t> posizioni;
        for (size_t i = 0; i < punti.size(); ++i) {
            const TPunto& p = punti[i];
            if (p.Est < minX || p.Est > maxX || p.Nord < minY || p.Nord > maxY ||
                vertici.contains(p.Nome))
                continue;
            candidati.push_back({p.Nome, p.Est, p.Nord, p.Quota, campo});
            posizioni.push_back(i);
        }
        std::vector<const IPunti*> interni, esterni;
        SeparaPuntiInterni(candidati, lati, interni, campo, esterni);
        for (const IPunti* p : interni)
            punti[posizioni[size_t(p - candidati.data())]].Tag = PuntoRacchiuso;
        marcati = marcati || !interni.empty();
    }
    return marcati;
}

// The surface of the points not tagged "NO" inside the model's boundary (break lines left
// out). False when it cannot be triangulated.
bool TriangolaPunti(const TArrayPunto& punti, const TArrayLinea& linee, const QString& campo,
                    TArrayTriangolo& superficie) {
    std::vector<IPunti> elementi;
    elementi.reserve(punti.size());
    for (const TPunto& p : punti)
        if (p.Tag != PuntoRacchiuso)
            elementi.push_back({p.Nome, p.Est, p.Nord, p.Quota, campo});
    std::vector<ICont> contorno;
    for (const TLinea& l : linee)
        if (!l.Discontinuita)
            contorno.push_back(LatoContorno(l.A.Nome, l.A.Est, l.A.Nord, l.A.Quota, l.B.Nome,
                                            l.B.Est, l.B.Nord, l.B.Quota, campo));
    std::vector<ICont> lati = contorno;
    std::vector<ITri> triangoli;
    if (TriangolaPuntiStrato(elementi, contorno, lati, campo, triangoli) != 0)
        return false;
    superficie.clear();
    superficie.reserve(triangoli.size());
    for (const ITri& x : triangoli) {
        TTriangolo t;
        t.A.Nome = x.VERTICE_A, t.A.Est = x.XA, t.A.Nord = x.YA, t.A.Quota = x.ZA;
        t.B.Nome = x.VERTICE_B, t.B.Est = x.XB, t.B.Nord = x.YB, t.B.Quota = x.ZB;
        t.C.Nome = x.VERTICE_C, t.C.Est = x.XC, t.C.Nord = x.YC, t.C.Quota = x.ZC;
        superficie.push_back(std::move(t));
    }
    return true;
}

// The enclosed points take the elevation of the surface made without them and the tag "SI".
void Appiana(TArrayPunto& punti, const TArrayTriangolo& senzaRacchiusi) {
    const IndicePiano indice(senzaRacchiusi);
    for (TPunto& p : punti) {
        if (p.Tag != PuntoRacchiuso)
            continue;
        // Off the surface a point keeps its elevation: an unknown one would spoil the model.
        if (const double z = QuotaPuntoSuTIN(p, indice); QuotaConosciuta(z))
            p.Quota = z;
        p.Tag = PuntoRiquotato;
    }
}

// The new surface shifted to the previous one's mean elevation over their plans, then taking
// its place: the contours of the next pass see the shape, not the earth moved by the
// flattening. The points are not shifted.
void CompensaSuperficie(TArrayTriangolo& precedente, TArrayTriangolo&& nuova) {
    const std::optional<double> prima = QuotaMediaTriangoli(PesiTriangoli(precedente));
    const std::optional<double> dopo = QuotaMediaTriangoli(PesiTriangoli(nuova));
    const double spostamento = prima && dopo ? *prima - *dopo : 0;
    for (TTriangolo& t : nuova)
        for (TPunto* v : {&t.A, &t.B, &t.C})
            v->Quota += spostamento;
    precedente = std::move(nuova);
}

// Adds the segments as temporary lines, repainting the drawing after every k-th and after the
// last (k the larger of 1 and a thousandth of their number) with a pause that spreads the
// whole set over about a second. With the pauses off nobody watches: no repaint. False when
// the user stopped the command with Esc.
bool MostraTratti(const std::vector<TrattoMostrato>& tratti, int colore) {
    const int quanti = int(tratti.size());
    const int passo = std::max(quanti / 1000, 1);
    for (int i = 0; i < quanti; ++i) {
        const TrattoMostrato& t = tratti[size_t(i)];
        DisegnaLineaProvvisoria(colore, -2, t.X1, t.Y1, t.Z1, t.X2, t.Y2, t.Z2);
        if (PauseAttive() && ((i + 1) % passo == 0 || i + 1 == quanti)) {
            UI().AggiornaAreaDisegno();
            Pausa(1000 / quanti);
            // The poll lets the repaint through, too.
            if (InterruzioneConfermata())
                return false;
        }
    }
    return true;
}

std::vector<TrattoMostrato> TrattiContorno(const TArrayLinea& linee) {
    std::vector<TrattoMostrato> tratti;
    for (const TLinea& l : linee)
        if (!l.Discontinuita)
            tratti.push_back({l.A.Est, l.A.Nord, l.A.Quota, l.B.Est, l.B.Nord, l.B.Quota});
    return tratti;
}

// One pass in a new drawing: the boundary, framed; then the closed contours in the boundary
// colour, the surface's triangles in the break-line colour and the boundary again on top.
// False when the user stopped the command with Esc.
bool MostraPassata(const TArrayLinea& linee, const std::vector<CurvaChiusa>& curve,
                   const TArrayTriangolo& superficie) {
    // The drawing holds only the previous pass: nothing to save.
    StatoCAD.DisegnoModificato = false;
    CreaNuovoDisegno(3);
    const std::vector<TrattoMostrato> contorno = TrattiContorno(linee);
    {
        RigenerazioneUnica unaSola;
        for (const TrattoMostrato& t : contorno)
            DisegnaLineaProvvisoria(GlobaliLavoro.ColoreDiscontinuita, -2, t.X1, t.Y1, t.Z1, t.X2,
                                    t.Y2, t.Z2);
        EseguiZoomTutto();
    }
    RigeneraDisegno(true);
    std::vector<TrattoMostrato> tratti;
    for (const CurvaChiusa& curva : curve)
        for (size_t k = 0; k + 1 < curva.size(); ++k)
            tratti.push_back(
                {curva[k].first, curva[k].second, 0, curva[k + 1].first, curva[k + 1].second, 0});
    if (!MostraTratti(tratti, GlobaliLavoro.ColoreContorni))
        return false;
    tratti.clear();
    tratti.reserve(superficie.size() * 3);
    for (const TTriangolo& t : superficie) {
        tratti.push_back({t.A.Est, t.A.Nord, t.A.Quota, t.B.Est, t.B.Nord, t.B.Quota});
        tratti.push_back({t.B.Est, t.B.Nord, t.B.Quota, t.C.Est, t.C.Nord, t.C.Quota});
        tratti.push_back({t.C.Est, t.C.Nord, t.C.Quota, t.A.Est, t.A.Nord, t.A.Quota});
    }
    return MostraTratti(tratti, GlobaliLavoro.ColoreDiscontinuita) &&
           MostraTratti(contorno, GlobaliLavoro.ColoreContorni);
}

int RifiutaDepressioni(const QString& testo, int esito) {
    AggiornaFinestraAttesa2(AttesaChiudi, 0, QString());
    UI().CursoreAttesa(false);
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
    return esito;
}

// A key of the survey settings set for one call and put back as it was, or taken away when
// it was not there.
class ChiaveProvvisoria {
  public:
    ChiaveProvvisoria(const QString& sezione, const QString& chiave, int valore)
        : Ini(FileImpostazioniRilievo()), Sezione(sezione), Chiave(chiave),
          Esisteva(Ini.EsisteChiave(sezione, chiave)), Prima(Ini.LeggiTesto(sezione, chiave)) {
        Ini.ScriviIntero(sezione, chiave, valore);
    }
    ~ChiaveProvvisoria() {
        if (Esisteva)
            Ini.ScriviTesto(Sezione, Chiave, Prima);
        else
            Ini.EliminaChiave(Sezione, Chiave);
    }
    ChiaveProvvisoria(const ChiaveProvvisoria&) = delete;
    ChiaveProvvisoria& operator=(const ChiaveProvvisoria&) = delete;

  private:
    FileIni Ini;
    QString Sezione, Chiave;
    bool Esisteva;
    QString Prima;
};

} // namespace

double EquidistanzaDepressioni(const TArrayPunto& punti, int suddivisioni) {
    double minima = QuotaSconosciuta, massima = -QuotaSconosciuta;
    for (const TPunto& p : punti) {
        minima = std::min(minima, p.Quota);
        massima = std::max(massima, p.Quota);
    }
    const int n = std::max(std::abs(suddivisioni), 1);
    return punti.empty() ? EquidistanzaMinimaDepressioni
                         : std::max(EquidistanzaMinimaDepressioni, (massima - minima) / n);
}

EsitoDepressioni QuoteSenzaDepressioni(TArrayPunto& punti, const TArrayLinea& linee,
                                       const TArrayTriangolo& triangoli, int suddivisioni,
                                       const QString& campo, int passateMassime) {
    EsitoDepressioni esito;
    if (CreaNuovoDisegno(3)) {
        esito.Esito = RisagomaturaAnnullata;
        return esito;
    }
    const QSet<QString> vertici = VerticiContorno(linee);
    // The surface the contours are cut from, shown with them: at first the model's own
    // triangles.
    TArrayTriangolo superficie = triangoli;
    AggiornaFinestraAttesa2(AttesaApri, passateMassime, Traduci("Elimina depressioni e dossi"));
    const auto fermato = [&] {
        AggiornaFinestraAttesa2(AttesaChiudi, 0, QString());
        esito.Esito = RisagomaturaAnnullata;
        return esito;
    };
    const auto nonTriangolata = [&](const char* quale) {
        esito.Esito =
            RifiutaDepressioni(Traduci("Errore: Impossibile continuare") + "\n" +
                                   TraduciFormato(quale, {QString::number(esito.Passate)}),
                               RisagomaturaNonScritta);
        return esito;
    };
    for (esito.Passate = 1; esito.Passate <= passateMassime; ++esito.Passate) {
        AggiornaFinestraAttesa2(AttesaProgresso, esito.Passate - 1, QString());
        const std::optional<std::vector<CurvaChiusa>> curve =
            CurveChiuse(superficie, EquidistanzaDepressioni(punti, suddivisioni), campo);
        if (!curve)
            return fermato();
        if (!MarcaPuntiRacchiusi(punti, *curve, vertici, campo)) {
            AggiornaFinestraAttesa2(AttesaChiudi, 0, QString());
            return esito;
        }
        if (!MostraPassata(linee, *curve, superficie))
            return fermato();
        TArrayTriangolo senzaRacchiusi, tutti;
        if (!TriangolaPunti(punti, linee, campo, senzaRacchiusi))
            return nonTriangolata("Passata %s: la superficie senza le depressioni e i dossi non "
                                  "si può triangolare.");
        if (!MostraPassata(linee, *curve, senzaRacchiusi))
            return fermato();
        Appiana(punti, senzaRacchiusi);
        if (!TriangolaPunti(punti, linee, campo, tutti))
            return nonTriangolata("Passata %s: la superficie appianata non si può triangolare.");
        CompensaSuperficie(superficie, std::move(tutti));
        if (InterruzioneConfermata())
            return fermato();
    }
    esito.Passate = passateMassime;
    esito.Esito = RifiutaDepressioni(
        TraduciFormato("Attenzione: dopo %s passate restano depressioni o dossi da eliminare.\n"
                       "Il nuovo modello non è stato creato.",
                       {QString::number(passateMassime)}),
        RisagomaturaNonScritta);
    return esito;
}

void DisegnaModelloSenzaDepressioni(int numero) {
    const QString sezione = QStringLiteral("DISEGNATRIANGOLI");
    const ChiaveProvvisoria unModello(sezione, QStringLiteral("TuttiStrati"), 1);
    const ChiaveProvvisoria nuovoDisegno(sezione, QStringLiteral("NuovoDisegno"), 0);
    // The drawing holds only the last pass: nothing to save.
    StatoCAD.DisegnoModificato = false;
    DisegnaTriangoliStrati(numero, 0, 0);
}
