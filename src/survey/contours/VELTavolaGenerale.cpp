/*
 * Draws several survey drawings of the current job onto one sheet, one tile for each pair of model
 * and drawing kind. DisegnaTavolaGenerale reads the settings of the passes once through
 * LeggiPassaggi, prepares the drawing, lists the pairs and hands each one to DisegnaTessera, which
 * picks the pass by the code found in the kind's text. When the tiles stand side by side, x and y
 * enter a tile as its origin and return as its drawn edges, from which the next place follows. The
 * sheet's own settings go through ImpostazioniTavola, whose struct keeps two of the numbers as
 * text.
 */
#include "survey/contours/VELTavolaGenerale.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Traduzione.h"
#include "survey/contours/VELCurveLivello.h"
#include "survey/contours/VELDisegnaCurve.h"
#include "survey/dtm/VELClassi.h"
#include "survey/dtm/VELDisegnaFacce.h"
#include "survey/dtm/VELDisegnaModelloDigitale.h"
#include "survey/dtm/VELDisegnaTriangoli.h"
#include "survey/dtm/VELTriangoli.h"
#include "survey/jobs/VELFoglio.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELDisegnaPianoQuotato.h"
#include "survey/points/VELDisegnaPlanimetriaPunti.h"

#include <array>

namespace {

// Searched for with a case-sensitive contains, so only the bracketed code of an entry matches:
// "Triangoli [TR]" answers to TR and to nothing else here. A new code must not occur inside the
// text of another kind.
constexpr const char* CodiciTavola[] = {"PQ", "PCD", "TR", "CL", "FC", "MD"};

// The sheet's settings as stored: the layer and drawing choices are read as numbers of any
// form.
struct TavolaGeneraleIni {
    int ScalaTesti = 2000;
    QString Layer = QStringLiteral("1");
    QString NuovoDisegno = QStringLiteral("0");
    int Gestione = 0;
    double DistRighe = 50;
    int NumRighe = 99;
    double HTitolo = 1.8;
    QString ElencoQuote, Colonne;
};
using Tavola = TavolaGeneraleIni;
constexpr CampoImpostazioni<Tavola> CampiTavolaGenerale[] = {
    {"TAVOLAGENERALE", "ScalaTesti", &Tavola::ScalaTesti, 2000},
    {"TAVOLAGENERALE", "Layer", &Tavola::Layer, "1"},
    {"TAVOLAGENERALE", "NuovoDisegno", &Tavola::NuovoDisegno, "0"},
    {"TAVOLAGENERALE", "Gestione", &Tavola::Gestione, 0},
    {"TAVOLAGENERALE", "DistRighe", &Tavola::DistRighe, 50.0},
    {"TAVOLAGENERALE", "NumRighe", &Tavola::NumRighe, 99},
    {"TAVOLAGENERALE", "HTitolo", &Tavola::HTitolo, 1.8},
    {"TAVOLAGENERALE", "ElencoQuote", &Tavola::ElencoQuote, ""},
    {"TAVOLAGENERALE", "Colonne", &Tavola::Colonne, ""},
};
constexpr GruppoImpostazioni<Tavola> ImpostazioniTavola{FileImpostazioniRilievo,
                                                        CampiTavolaGenerale};

// What every pass of the sheet takes from the settings of its own feature, read once.
struct PassaggiTavola {
    bool QuotaScon = false, QuotaZero = false;
    double AltezzaNumeri = 1.8, Rotazione = 0;
    int EntitaTriangoli = 0;
    bool Bordo = true;
    ImpostazioniCurve Curve;
    int UnitaPendenze = 2;
    bool Scomponi = true;
    int Colorazione = 0;
    std::array<int, 4> Colori{-1, -1, -1, -1};
    // Kept as text because DisegnaTessera checks the base elevation before it converts it.
    QString QBase, Passo;
    int TipoFacce = 0;
};

// The colours of the plain faces drawing's settings (in the order of ChiaviColoriFacce) that
// its colouring uses.
std::array<int, 4> ColoriFacceTavola(const ImpostazioniDisegnoFacce& facce, int& colorazione) {
    // Index 0 serves the single colour, 1 and 2 the orography, 3 and 4 the slopes, 5 to 8 the
    // exposures. `colorazione` is also an output: a value outside the cases comes back as
    // FacceColoreSingolo, so the caller must pass on the changed value together with these
    // colours.
    const int* colore = facce.Colori;
    switch (colorazione) {
    case FacceColoreSingolo:
        return {colore[0], -1, -1, -1};
    case FacceOrografia:
        return {colore[1], colore[2], -1, -1};
    case FacceClassiQuota:
    case FacceClassiPendenza:
        return {0, 0, 0, 0};
    case FaccePendenze:
        return {colore[3], colore[4], -1, -1};
    case FacceEsposizioni:
        return {colore[5], colore[6], colore[7], colore[8]};
    case FacceColoreCasuale:
        return {65280, -1, -1, -1};
    default:
        colorazione = FacceColoreSingolo;
        return {65280, -1, -1, -1};
    }
}

// Reads the settings once for the whole sheet, so that its tiles agree. The number height and
// rotation come from the triangles' settings and serve the faces pass as well.
PassaggiTavola LeggiPassaggi() {
    // Each pass as its own plain drawing would draw it.
    const ScelteDisegnoPianoQuotato piano = LeggiScelteDisegnoPianoQuotato(0);
    const ImpostazioniDisegnoTriangoli triangoli = LeggiImpostazioniDisegnoTriangoli(false, false);
    const ImpostazioniDisegnoFacce facce = LeggiImpostazioniDisegnoFacce(false, false);
    const ImpostazioniModelloDigitale modello = LeggiImpostazioniModelloDigitale(false);
    PassaggiTavola p;
    p.QuotaScon = piano.DisQuotaScon;
    p.QuotaZero = piano.DisPuntiQuotaZero;
    p.AltezzaNumeri = LeggiRealeDaTesto(triangoli.NumHTesto, 0);
    p.Rotazione =
        ConvertiAngolo(AngoloUtenteAInterno, LeggiRealeDaTesto(triangoli.NumRotazione, 0));
    p.EntitaTriangoli = triangoli.Entita;
    p.Bordo = facce.Bordo;
    p.Curve = LeggiImpostazioniCurve(CurveDisegno, false);
    p.Curve.Equidistanza = p.Curve.Equidistanza.trimmed();
    p.UnitaPendenze = LeggiImpostazioniLegenda(ClassiPendenza, 0, false).UnitaPendenze;
    p.Scomponi = ScomponiLegenda.Valore();
    p.Colorazione = facce.Colorazione;
    // Needs Colorazione already set: ColoriFacceTavola reads it and may replace it.
    p.Colori = ColoriFacceTavola(facce, p.Colorazione);
    p.QBase = modello.QBase;
    p.Passo = modello.Passo;
    p.TipoFacce = modello.TipoFacce;
    return p;
}

// The passes of one kind for one model, placed (`spostamento`) on x and y or at the true
// coordinates; x and y come back as the east and south edges of what was drawn.
void DisegnaTessera(const QString& tipo, const PassaggiTavola& p,
                    const ImpostazioniTavolaGenerale& i, const QStringList& colonne,
                    const QStringList& nomi, bool spostamento, double& x, double& y) {
    const int scala = i.ScalaTesti, layer = i.Layer;
    for (const char* codice : CodiciTavola) {
        if (!tipo.contains(QLatin1String(codice)))
            continue;
        const QString c = QString::fromLatin1(codice);
        if (c == "PQ" || c == "PCD") {
            DisegnaPuntiStrati(c == "PCD" ? 1 : 0, p.QuotaScon, p.QuotaZero, spostamento ? 1 : 0,
                               scala, layer, colonne, nomi, x, y);
        } else if (c == "TR") {
            DisegnaTriangoliModelli(spostamento, scala, layer, p.Rotazione, p.AltezzaNumeri,
                                    p.EntitaTriangoli, colonne, nomi, x, y);
        } else if (c == "CL") {
            // An interval that does not read would never end the levels: that tile is left.
            if (const QString errore = ControllaEquidistanza(p.Curve.Equidistanza);
                !errore.isEmpty()) {
                // The check runs for each contour tile, so three models give the message three
                // times. The tile is left with x and y unchanged, and in a side by side sheet its
                // title is still drawn.
                MostraMessaggio(errore, MB_OK | MB_ICONWARNING);
                continue;
            }
            ParametriCurve curve = ParametriDaImpostazioni(p.Curve);
            curve.ModoTavola = spostamento ? 1 : 0;
            curve.ScalaTesti = scala;
            curve.LayerPerModello = layer != 0;
            CalcolaCurveLivello(curve, colonne, nomi, x, y);
        } else if (c == "FC") {
            DisegnaFacceModelli(scala, layer, p.Colorazione, p.Colori[0], p.Colori[1], p.Colori[2],
                                p.Colori[3], p.UnitaPendenze, p.Bordo, p.Scomponi, p.AltezzaNumeri,
                                p.Rotazione, colonne, nomi, spostamento, x, y);
        } else {
            // A base elevation that does not read would draw the walls to a wrong height.
            if (const QString errore = ControllaQuotaBase(p.QBase); !errore.isEmpty()) {
                MostraMessaggio(errore, MB_OK | MB_ICONWARNING);
                continue;
            }
            DisegnaModelloDigitaleStrati(spostamento, layer, p.TipoFacce, 1, p.QBase.toDouble(),
                                         LeggiRealeDaTesto(p.Passo, 0), colonne, nomi, x, y);
        }
    }
}

} // namespace

// The texts double as identifiers: SpunteTavolaGenerale compares them whole and DisegnaTessera
// looks for their code, so they are not translated. Their order fixes the meaning of each position
// in the stored Colonne; moving an entry would turn old marks into marks of another kind.
QStringList VociTavolaGenerale() {
    return {QStringLiteral("Piano Quotato [PQ]"), QStringLiteral("Punti-Cont-Disc [PCD]"),
            QStringLiteral("Triangoli [TR]"),     QStringLiteral("Curve di Livello [CL]"),
            QStringLiteral("Facce [FC]"),         QStringLiteral("Modello Digitale [MD]")};
}

ImpostazioniTavolaGenerale LeggiImpostazioniTavolaGenerale() {
    const TavolaGeneraleIni t = ImpostazioniTavola.Leggi();
    ImpostazioniTavolaGenerale i;
    i.ScalaTesti = t.ScalaTesti;
    // Read as a real and then cut to an integer, so a stored "1.0" counts as 1.
    i.Layer = int(LeggiRealeDaTesto(t.Layer, 1));
    i.NuovoDisegno = int(LeggiRealeDaTesto(t.NuovoDisegno, 0));
    i.Gestione = t.Gestione;
    i.DistRighe = t.DistRighe;
    // The row computation divides by it: a stored value below 1 counts as 1.
    i.NumRighe = std::max(1, t.NumRighe);
    i.HTitolo = t.HTitolo;
    i.ElencoQuote = t.ElencoQuote;
    i.Colonne = t.Colonne;
    return i;
}

bool ScriviImpostazioniTavolaGenerale(const ImpostazioniTavolaGenerale& i) {
    // The values go by position, in the order of TavolaGeneraleIni's members: a member added or
    // moved there must be added or moved here as well.
    return ImpostazioniTavola.Scrivi({i.ScalaTesti, QString::number(i.Layer),
                                      QString::number(i.NuovoDisegno), i.Gestione, i.DistRighe,
                                      i.NumRighe, i.HTitolo, i.ElencoQuote, i.Colonne});
}

// With only triangles and faces ticked the result is "001010". The walk goes over the fixed list,
// so the order of `spuntate` has no effect and a text that is no kind is ignored.
QString SpunteTavolaGenerale(const QStringList& spuntate) {
    QString spunte;
    for (const QString& voce : VociTavolaGenerale())
        spunte += spuntate.contains(voce) ? '1' : '0';
    return spunte;
}

int DisegnaTavolaGenerale(int tag, const ImpostazioniTavolaGenerale& i) {
    const PassaggiTavola p = LeggiPassaggi();
    if (!PreparaDisegnoRilievo(i.NuovoDisegno, 3))
        return 2;
    Clessidra clessidra;
    AggiornaInfoModelli(nullptr, nullptr);
    // Title height in drawing units for the scale: at 2000 a title of 1.8 gives 2000 * 1.8 / 1000
    // = 3.6.
    const double hTitolo = i.ScalaTesti * i.HTitolo / 1000;
    AffiancaModelli affianca(i.DistRighe, i.NumRighe);
    // The tiles in their order: by model then kind (tag 1) or by kind then model (tag 2).
    std::vector<std::pair<QString, QString>> tessere;
    // With models A and B and kinds TR and FC, tag 1 gives A-TR, A-FC, B-TR, B-FC and tag 2 gives
    // A-TR, B-TR, A-FC, B-FC. Another tag leaves the list empty.
    if (tag == 1)
        for (const QString& modello : i.Modelli)
            for (const QString& tipo : i.Tipi)
                tessere.emplace_back(modello, tipo);
    else if (tag == 2)
        for (const QString& tipo : i.Tipi)
            for (const QString& modello : i.Modelli)
                tessere.emplace_back(modello, tipo);
    for (const auto& [nome, tipo] : tessere) {
        const QString colonna = ColonnaModello(nome);
        if (colonna.isEmpty())
            return 2; // the tiles drawn stay, unsaved
        const QStringList colonne{colonna};
        const QStringList nomi{LeggiNomeModello(GlobaliLavoro.NomeLavoro, colonna)};
        double x = 0, y = 0;
        if (i.Gestione == 0) {
            // The calls depend on this order: the place is asked for, the pass turns x and y from
            // origin into edges, and only with those edges can the tile be closed and its title
            // set.
            affianca.Prossimo(x, y);
            DisegnaTessera(tipo, p, i, colonne, nomi, true, x, y);
            affianca.Disegnato(x, y);
            affianca.Titolo(EtichettaModello(colonna), hTitolo);
        } else {
            DisegnaTessera(tipo, p, i, colonne, nomi, false, x, y);
        }
    }
    if (i.Gestione == 1) {
        // The extent is computed after the last tile, so the frame goes round all of them.
        CalcolaEstensioneVisibile();
        DisegnaFoglio(StatoCAD.EstensioneMaxX, StatoCAD.EstensioneMinX, StatoCAD.EstensioneMaxY,
                      StatoCAD.EstensioneMinY);
    }
    MostraDisegnoRilievo();
    SalvaDisegnoRilievo(QStringLiteral("TAV_GEN_"), QString(), DomandaSovrascrittura::Sempre);
    return 0;
}
