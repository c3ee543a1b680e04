/*
 * Makes a new project model out of a reference one by giving its points other elevations, in the
 * way chosen by the mode. EseguiRisagomatura shows the dialog, reads the saved settings back and
 * passes them to CreaRisagomatura, which loads points, lines and triangles, changes the elevations
 * in memory and writes the model only at the end. The contour mode also needs the lines drawn by
 * the user, told apart from the boundary by colour. Several steps compare modes by order, so the
 * numeric sequence of the modes matters as much as their names.
 */
#include "survey/volumes/VELRisagomatura.h"

#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADZoom.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELRitornaDaGrafica.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/dtm/VELTriangolazione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QHash>
#include <QSet>

#include <cmath>

using Progetto::CercaEliminaModelliProgetto;
using Progetto::IndicePiano;
using Progetto::LeggiLineeModello;
using Progetto::LeggiPuntiModello;
using Progetto::LeggiTriangoliModello;
using Progetto::QuotaPuntoSuTIN;
using Progetto::ScriviContornoDiviso;
using Progetto::ScriviModelloProgetto;
using Progetto::TArrayLinea;
using Progetto::TArrayPunto;
using Progetto::TArrayTriangolo;
using Progetto::TLinea;
using Progetto::TPunto;
using Progetto::TTriangolo;

namespace {

using Risagomatura = ImpostazioniRisagomatura;
// One table serves both reading and writing, tying each member to its section, key and default.
// Changing a key leaves the value saved under the old one unread, and the default takes its place.
constexpr CampoImpostazioni<Risagomatura> CampiRisagomatura[] = {
    {"VOLUMI", "Risagomatura_Modo", &Risagomatura::Modo, 0},
    {"VOLUMI", "Risagomatura_Modo_Lin", &Risagomatura::CompensoLin, false},
    {"VOLUMI", "Risagomatura_Modo_Rac", &Risagomatura::CompensoRac, false},
    {"VOLUMI", "Risagomatura_Sudd", &Risagomatura::Suddivisioni, 1},
    {"VOLUMI", "Risagomatura_Quota_Iniziale", &Risagomatura::QuotaIniziale, ""},
    {"VOLUMI", "Risagomatura_Quota_Progetto", &Risagomatura::QuotaProgetto, ""},
};
constexpr GruppoImpostazioni<Risagomatura> ImpostazioniRisag{FileImpostazioniRilievo,
                                                             CampiRisagomatura};

// A drawn line's end lies on a point, and two lines cross away from their ends, beyond this.
constexpr double TolleranzaRisag = 1e-7;

// Ends the wait cursor before the message box opens and hands back the given outcome, so that a
// caller can refuse in a single return.
int RifiutaRisag(const QString& testo, int esito) {
    UI().CursoreAttesa(false);
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
    return esito;
}

// Numbered from 1, so mode 0 becomes Risag1. CercaEliminaRisagomature looks for models by this
// same text, so the two uses must not diverge.
QString DescrizioneRisag(int modo) {
    return QStringLiteral("Risag") + QString::number(modo + 1);
}

double DistanzaRisag(double e1, double n1, double e2, double n2) {
    return std::hypot(e1 - e2, n1 - n2);
}

// The point of the list within the tolerance of (est, nord), or none.
const TPunto* PuntoIn(const TArrayPunto& punti, double est, double nord) {
    // The first match wins. The result points into the list itself, so it holds only as long as
    // the list is not resized.
    for (const TPunto& p : punti)
        if (DistanzaRisag(p.Est, p.Nord, est, nord) <= TolleranzaRisag)
            return &p;
    return nullptr;
}

ICont Lato(const TPunto& a, const TPunto& b, const QString& campo, const char* tipo) {
    ICont c;
    c.NomeA = a.Nome, c.XA = a.Est, c.YA = a.Nord, c.ZA = a.Quota;
    c.NomeB = b.Nome, c.XB = b.Est, c.YB = b.Nord, c.ZB = b.Quota;
    c.Quota = campo;
    c.Tipo = tipo;
    return c;
}

// The new model: its column with the new elevations, the new points along the dividing
// lines, the reference boundary at those elevations split at the dividing lines' ends (break
// lines not copied), the dividing lines, its description. The model number, 0 when nothing was
// written.
int ScriviModelloRisagomato(int modo, const TArrayPunto& punti, const TArrayPunto& nuovi,
                            const TArrayLinea& linee,
                            Progetto::TriangoliNuovoModello& triangolazione) {
    return ScriviModelloProgetto(
        punti, nuovi, DescrizioneRisag(modo), Traduci("Risagomatura"),
        [&](Tabella& t, const QString& campo, const QHash<QString, double>& quote) {
            ScriviContornoDiviso(t, linee, nuovi, quote, campo);
            ScriviLineeDividenti(t, nuovi, campo);
        },
        &triangolazione);
}

// Modes 0 and 1 balance only when asked to.
bool CompensoRisagomatura(const ImpostazioniRisagomatura& i) {
    // Each flag counts for its own mode alone: CompensoLin has no effect in RisagRaccordata. From
    // RisagDepressioni upward the flags are not consulted.
    return (i.Modo == RisagLineare && i.CompensoLin) ||
           (i.Modo == RisagRaccordata && i.CompensoRac) || i.Modo >= RisagDepressioni;
}

// The visible lines of the drawing.
TArrayLinea LineeDisegnate() {
    TArrayLinea linee;
    // Lines in the boundary colour are left out because PreparaDisegnoLineeDividenti draws the
    // boundary that way; they would otherwise pass for dividing lines. A user's line in that
    // colour is left out as well. Only plan coordinates are taken.
    for (const auto& e : StatoCAD.ListaEntita)
        if (e->Ruolo == 'E' && e->Tipo == 'L' && e->Nascosto == 0 &&
            e->Colore != GlobaliLavoro.ColoreContorni) {
            TLinea l;
            l.A.Est = e->X1, l.A.Nord = e->Y1;
            l.B.Est = e->X2, l.B.Nord = e->Y2;
            linee.push_back(l);
        }
    return linee;
}

} // namespace

bool TagliaLontanoDagliEstremi(const TLinea& l, const TLinea& altra) {
    double x = 0, y = 0;
    if (!CalcolaIntersezioneSegmenti(l.A.Est, l.A.Nord, l.B.Est, l.B.Nord, altra.A.Est,
                                     altra.A.Nord, altra.B.Est, altra.B.Nord, x, y))
        return false;
    // The distance is measured from the ends of l alone, so swapping the arguments can change the
    // answer. With l from (0,0) to (10,0) and a crossing at (5,0), where altra begins, l is cut;
    // with the roles swapped the crossing lies on an end and does not count.
    return DistanzaRisag(x, y, l.A.Est, l.A.Nord) > TolleranzaRisag &&
           DistanzaRisag(x, y, l.B.Est, l.B.Nord) > TolleranzaRisag;
}

ImpostazioniRisagomatura LeggiImpostazioniRisagomatura() {
    return ImpostazioniRisag.Leggi();
}

void ScriviImpostazioniRisagomatura(const ImpostazioniRisagomatura& i) {
    ImpostazioniRisag.Scrivi(i);
}

bool ModoRisagomaturaNoto(int modo) {
    return modo >= RisagLineare && modo <= RisagDalContorno;
}

void QuoteProporzionali(TArrayPunto& punti, const TArrayPunto& base, double percentuale) {
    // Points are paired by position, not by name, so both lists must be in the same order.
    // Elevation 100 with base 110 and 25 percent becomes 102.5. Points beyond the shorter list
    // keep their elevation and Tag.
    for (size_t i = 0; i < punti.size() && i < base.size(); ++i) {
        punti[i].Quota += (base[i].Quota - punti[i].Quota) * percentuale / 100;
        punti[i].Tag = QStringLiteral("SI");
    }
}

bool QuoteDalContorno(TArrayPunto& punti, const TArrayLinea& linee, const TArrayLinea& disegnate,
                      const QString& campo) {
    QSet<QString> vertici;
    std::vector<ICont> aperto;
    for (const TLinea& l : linee)
        if (!l.Discontinuita) {
            vertici.insert(l.A.Nome);
            vertici.insert(l.B.Nome);
            aperto.push_back(Lato(l.A, l.B, campo, "C"));
        }
    // The outline is kept apart from the full set of sides, since the triangulation takes both:
    // aperto with the boundary only, lati with the accepted dividing lines added.
    std::vector<ICont> lati = aperto;
    QSet<QString> nodi = vertici;
    for (size_t k = 0; k < disegnate.size(); ++k) {
        const TLinea& d = disegnate[k];
        const TPunto* a = PuntoIn(punti, d.A.Est, d.A.Nord);
        const TPunto* b = PuntoIn(punti, d.B.Est, d.B.Nord);
        // A dividing line is used only if both ends fall on points of the model, and on two
        // different ones.
        if (!a || !b || a == b)
            continue;
        bool taglia = false;
        for (const TLinea& l : linee)
            taglia = taglia || TagliaLontanoDagliEstremi(d, l);
        for (size_t j = k + 1; j < disegnate.size(); ++j)
            taglia = taglia || TagliaLontanoDagliEstremi(d, disegnate[j]);
        if (taglia)
            continue;
        lati.push_back(Lato(*a, *b, campo, "D"));
        nodi.insert(a->Nome);
        nodi.insert(b->Nome);
    }
    std::vector<IPunti> elementi;
    // Only boundary vertices and ends of accepted lines shape the surface; the old elevations of
    // the other points have no part in it.
    for (const TPunto& p : punti)
        if (nodi.contains(p.Nome))
            elementi.push_back({p.Nome, p.Est, p.Nord, p.Quota, campo});
    std::vector<ITri> superficie;
    // A nonzero result leaves here with the points untouched, as elevations and tags are changed
    // only further down.
    if (TriangolaPuntiStrato(elementi, aperto, lati, campo, superficie) != 0)
        return false;
    TArrayTriangolo triangoli;
    for (const ITri& x : superficie) {
        TTriangolo t;
        t.A.Est = x.XA, t.A.Nord = x.YA, t.A.Quota = x.ZA;
        t.B.Est = x.XB, t.B.Nord = x.YB, t.B.Quota = x.ZB;
        t.C.Est = x.XC, t.C.Nord = x.YC, t.C.Quota = x.ZC;
        triangoli.push_back(t);
    }
    const IndicePiano indice(triangoli);
    for (TPunto& p : punti) {
        // Boundary vertices keep their elevation and are tagged NO; all other points, ends of
        // dividing lines included, take theirs from the new surface and are tagged SI.
        if (vertici.contains(p.Nome)) {
            p.Tag = QStringLiteral("NO");
            continue;
        }
        p.Quota = QuotaPuntoSuTIN(p, indice);
        p.Tag = QStringLiteral("SI");
    }
    return true;
}

int CreaRisagomatura(const ImpostazioniRisagomatura& impostazioni, const TArrayLinea& disegnate) {
    const int modo = impostazioni.Modo;
    // The sign is dropped, so -4 works as 4.
    const int suddivisioni = std::abs(impostazioni.Suddivisioni);
    const QString rif = impostazioni.QuotaProgetto;
    // Only the proportional mode starts from a second model; in the others the base is the
    // reference itself.
    const QString base = modo == RisagProporzionale ? impostazioni.QuotaIniziale : rif;
    // Incomplete settings end as a cancellation, without a message. Modes below RisagDepressioni
    // need at least 2 subdivisions, so the stored default of 1 is not enough for them.
    if (!ModoRisagomaturaNoto(modo) || rif.isEmpty() || base.isEmpty() ||
        (modo < RisagDepressioni && suddivisioni <= 1))
        return RisagomaturaAnnullata;
    if (modo == RisagDalContorno && disegnate.empty())
        return RifiutaRisag(
            Traduci("E' necessario disegnare almeno una linea per poter proseguire"),
            RisagomaturaSenzaLinee);
    TArrayPunto punti;
    TArrayLinea linee;
    TArrayTriangolo triangoli;
    // Filled by the reading of the points and passed on to QuoteRisagomaturaLinee, the one step
    // here that can add to nuovi.
    int ultimoNumero = 0;
    if (!LeggiPuntiModello(punti, ultimoNumero, rif))
        return RifiutaRisag(Traduci("Errore durante l'apertura del lavoro"),
                            RisagomaturaLavoroNonAperto);
    if (!LeggiLineeModello(linee, rif))
        return RifiutaRisag(TraduciFormato("Contorni in %s non presenti", {rif}),
                            RisagomaturaSenzaContorni);
    if (!LeggiTriangoliModello(triangoli, rif))
        return RifiutaRisag(TraduciFormato("Triangoli in %s non presenti", {rif}),
                            RisagomaturaSenzaTriangoli);
    Clessidra clessidra;
    TArrayPunto nuovi;
    if (modo == RisagProporzionale) {
        TArrayPunto puntiBase;
        int ultimoBase = 0;
        if (!LeggiPuntiModello(puntiBase, ultimoBase, base))
            return RisagomaturaLavoroNonAperto;
        // In this mode the subdivisions setting is used as a percentage: 30 moves each point by 30
        // percent of its distance from the base.
        QuoteProporzionali(punti, puntiBase, suddivisioni);
    } else if (modo == RisagLineare || modo == RisagRaccordata) {
        if (!QuoteRisagomaturaLinee(modo, suddivisioni, rif, punti, linee, triangoli, ultimoNumero,
                                    nuovi))
            return RisagomaturaContornoAperto;
    } else if (modo == RisagDepressioni) {
        const int esito = QuoteSenzaDepressioni(punti, linee, triangoli, suddivisioni, rif).Esito;
        if (esito != RisagomaturaCreata)
            return esito;
    } else if (!QuoteDalContorno(punti, linee, disegnate, rif)) {
        return RifiutaRisag(Traduci("Errore: Impossibile continuare"), RisagomaturaNonScritta);
    }
    // The column to balance against, or an empty name for no balancing. In the proportional mode
    // this is QuotaIniziale, not the reference.
    Progetto::TriangoliNuovoModello triangolazione{CompensoRisagomatura(impostazioni) ? base
                                                                                      : QString()};
    const int numero = ScriviModelloRisagomato(modo, punti, nuovi, linee, triangolazione);
    if (numero <= 0)
        return RisagomaturaNonScritta;
    if (modo == RisagDepressioni)
        DisegnaModelloSenzaDepressioni(numero);
    // The model is already written by now; the two outcomes differ only in whether it was
    // balanced.
    return triangolazione.Compensato ? RisagomaturaCreata : RisagomaturaNonCompensata;
}

bool CercaEliminaRisagomature(bool elimina) {
    QStringList descrizioni;
    for (int modo = RisagLineare; modo <= RisagDalContorno; ++modo)
        descrizioni << DescrizioneRisag(modo);
    // The last argument holds the descriptions from RisagDepressioni on; using the mode as a list
    // index works because the modes start from 0.
    return CercaEliminaModelliProgetto("Risag", 1, descrizioni, elimina,
                                       descrizioni.mid(RisagDepressioni));
}

bool PreparaDisegnoLineeDividenti(const QString& campo) {
    TArrayLinea linee;
    // The lines are read first, so a model without them returns before a new drawing is started. A
    // nonzero result from CreaNuovoDisegno also stops here.
    if (!LeggiLineeModello(linee, campo) || CreaNuovoDisegno(3))
        return false;
    const int colore = GlobaliLavoro.ColoreContorni;
    for (const TLinea& l : linee) {
        if (l.Discontinuita)
            continue;
        DisegnaLineaProvvisoria(colore, -2, l.A.Est, l.A.Nord, l.A.Quota, l.B.Est, l.B.Nord,
                                l.B.Quota);
        for (const TPunto& p : {l.A, l.B})
            AggiungiPunto(p.Est, p.Nord, p.Quota, {.Colore = colore, .Stato = CodiceProvvisorio});
    }
    EseguiZoomTutto();
    RigeneraDisegno(true);
    return true;
}

int EseguiRisagomatura() {
    if (!ServiziRilievo.DialogoRisagomatura())
        return RisagomaturaAnnullata;
    // The dialog returns only yes or no, so its choices arrive through the saved settings, which
    // must be read after it closes.
    const ImpostazioniRisagomatura impostazioni = LeggiImpostazioniRisagomatura();
    // The drawing is searched only for the contour mode; the other modes receive an empty list and
    // ignore it.
    return CreaRisagomatura(impostazioni, impostazioni.Modo == RisagDalContorno ? LineeDisegnate()
                                                                                : TArrayLinea{});
}

void RegistraRitornoRisagomatura() {
    RegistraComandoRitorno(RitornoRisagomatura, [] { EseguiRisagomatura(); });
}
