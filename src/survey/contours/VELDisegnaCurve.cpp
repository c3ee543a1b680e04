/*
 * Runs the contour drawing command: checks the request, clears or keeps the current drawing, has
 * the contours computed and saves the result. DisegnaCurveLivello takes the settings from the
 * dialog or the settings file, refuses a missing job or a bad interval, and passes the run to
 * DisegnaCurve or, in table mode, DisegnaTavola. Both check the triangles of the models they find
 * before PreparaDisegno may erase anything, then hand the converted parameters to
 * CalcolaCurveLivello. A file is saved only when every computation completed. The tables of keys
 * drive both reading and writing of the settings.
 */
#include "survey/contours/VELDisegnaCurve.h"

#include "cad/files/CADSalva.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADZoom.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/contours/VELCurveLivello.h"
#include "survey/jobs/VELFoglio.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <algorithm>
#include <cmath>

namespace {

QString Sezione(int modo) {
    return modo == CurveTavola ? QStringLiteral("TAVOLACURVE") : QStringLiteral("DISEGNACURVE");
}
constexpr CampoImpostazioni<TestiCurve> CampiTestiCurve[] = {
    {"TESTI-CURVE", "QuotaHTesto", &TestiCurve::QuotaHTesto, "1.8"},
    {"TESTI-CURVE", "QuotaPrecis", &TestiCurve::QuotaPrecis, 3},
    {"TESTI-CURVE", "QuotaDist", &TestiCurve::QuotaDist, "0"},
    {"TESTI-CURVE", "QuotaPosiz", &TestiCurve::QuotaPosiz, 0},
};
constexpr GruppoImpostazioni<TestiCurve> ImpostazioniTestiCurve{FileImpostazioniRilievo,
                                                                CampiTestiCurve};

// The section of the mode is the part. The plain drawing keeps its model, the sheet its
// layout; the texts are written between the colours and the drawing's destination.
using Curve = ImpostazioniCurve;
// The "%1" stands for the section name that Leggi and Scrivi receive, so one row serves both
// modes.
constexpr CampoImpostazioni<Curve> ScalaTesti{"%1", "ScalaTesti", &Curve::ScalaTesti, 2000};
constexpr CampoImpostazioni<Curve> TuttiStrati{"%1", "TuttiStrati", &Curve::TuttiStrati, 0};
constexpr CampoImpostazioni<Curve> UltimoStrato{"%1", "UltimoStrato", &Curve::UltimoStrato, ""};
// CampiDisegno and CampiTavola copy these rows by index, 0 to 9. A row added or moved here must be
// followed in both lists, or a key is left out or written in another order.
constexpr CampoImpostazioni<Curve> CampiTracciato[] = {
    {"%1", "Layer", &Curve::Layer, 1},
    {"%1", "Entita", &Curve::Entita, 0},
    {"%1", "Equidistanza", &Curve::Equidistanza, "1"},
    {"%1", "Colorazione", &Curve::Colorazione, 0},
    {"%1", "ColDaLay", &Curve::ColDaLay, 65280},
    {"%1", "ColQMin", &Curve::ColQMin, 65280},
    {"%1", "ColQMax", &Curve::ColQMax, 16776960, PredefinitoDalRecord},
    {"%1", "EvidCurve", &Curve::EvidCurve, true},
    {"%1", "NumCurve", &Curve::NumCurve, 5},
    {"%1", "ColEvid", &Curve::ColEvid, 16777215},
};
constexpr CampoImpostazioni<Curve> NuovoDisegno{"%1", "NuovoDisegno", &Curve::NuovoDisegno, 0};
constexpr CampoImpostazioni<Curve> CampiDisegno[] = {
    ScalaTesti,        TuttiStrati,       UltimoStrato,      CampiTracciato[0], CampiTracciato[1],
    CampiTracciato[2], CampiTracciato[3], CampiTracciato[4], CampiTracciato[5], CampiTracciato[6],
    CampiTracciato[7], CampiTracciato[8], CampiTracciato[9],
};
// TuttiStrati and UltimoStrato are absent, so in table mode they keep the defaults of
// ImpostazioniCurve and are not stored.
constexpr CampoImpostazioni<Curve> CampiTavola[] = {
    ScalaTesti,        CampiTracciato[0], CampiTracciato[1], CampiTracciato[2],
    CampiTracciato[3], CampiTracciato[4], CampiTracciato[5], CampiTracciato[6],
    CampiTracciato[7], CampiTracciato[8], CampiTracciato[9],
};
constexpr CampoImpostazioni<Curve> CampiFineDisegno[] = {NuovoDisegno};
constexpr CampoImpostazioni<Curve> CampiFineTavola[] = {
    NuovoDisegno,
    {"%1", "Gestione", &Curve::Gestione, 0},
    {"%1", "DistRighe", &Curve::DistRighe, 50.0},
    {"%1", "NumRighe", &Curve::NumRighe, 99},
    {"%1", "HTitolo", &Curve::HTitolo, 1.8},
    {"%1", "ElencoQuote", &Curve::ElencoQuote, ""},
};
// Read, never written.
constexpr CampoImpostazioni<Curve> CampiCorrezione[] = {
    {"%1", "Correzione", &Curve::Correzione, "0.0001"},
};
constexpr GruppoImpostazioni<Curve> ImpostazioniDisegno{FileImpostazioniRilievo, CampiDisegno};
constexpr GruppoImpostazioni<Curve> ImpostazioniTavola{FileImpostazioniRilievo, CampiTavola};
constexpr GruppoImpostazioni<Curve> ImpostazioniFineDisegno{FileImpostazioniRilievo,
                                                            CampiFineDisegno};
constexpr GruppoImpostazioni<Curve> ImpostazioniFineTavola{FileImpostazioniRilievo,
                                                           CampiFineTavola};
constexpr GruppoImpostazioni<Curve> ImpostazioniCorrezione{FileImpostazioniRilievo,
                                                           CampiCorrezione};

// A number as typed, "." as separator; `predefinito` when the text holds none.
double Numero(const QString& testo, double predefinito) {
    // The default replaces unreadable text, not a zero: with 0.0001 as default, an empty text
    // gives 0.0001 and "0" gives 0.
    bool ok = false;
    const double valore = testo.trimmed().toDouble(&ok);
    return ok ? valore : predefinito;
}

void Avvisa(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

void ModelloMancante(const QString& nome) {
    Avvisa(TraduciFormato("ATTENZIONE: Impossibile trovare lo strato/modello %s!", {nome}));
}

// Contours of models without triangles would be an empty drawing saved over the last one:
// refused before the drawing is touched, naming the models. False when refused.
bool ConTriangoli(const QStringList& modelli, const QStringList& nomi) {
    const std::optional<bool> triangolati = ModelliConTriangoli(modelli);
    if (!triangolati)
        return false;
    if (!*triangolati)
        Avvisa(TraduciFormato("Attenzione: lo strato/modello %s non contiene triangoli",
                              {nomi.join(QStringLiteral(", "))}));
    return *triangolati;
}

// Turns the texts kept as typed into numbers. An unreadable interval becomes 0;
// DisegnaCurveLivello refuses it beforehand, while other users of ParametriDaImpostazioni have to
// check it with ControllaEquidistanza. ModoTavola is not set here: DisegnaTavola sets it for each
// model.
ParametriCurve Parametri(const ImpostazioniCurve& i) {
    ParametriCurve p;
    p.Evidenzia = i.EvidCurve;
    p.Colorazione = i.Colorazione;
    p.Entita = i.Entita;
    p.PrecisioneQuote = i.Testi.QuotaPrecis;
    p.PosizioneQuote = i.Testi.QuotaPosiz;
    p.Equidistanza = Numero(i.Equidistanza, 0);
    p.AltezzaQuote = Numero(i.Testi.QuotaHTesto, 0);
    p.DistanzaQuote = Numero(i.Testi.QuotaDist, 0);
    p.Correzione = Numero(i.Correzione, 0.0001);
    p.ScalaTesti = i.ScalaTesti;
    p.LayerPerModello = i.Layer != 0;
    p.NumeroCurve = i.NumCurve;
    p.ColoreLayer = i.ColDaLay;
    p.ColoreEvidenza = i.ColEvid;
    p.ColoreQuotaMin = i.ColQMin;
    p.ColoreQuotaMax = i.ColQMax;
    return p;
}

// Erases what the drawing preparation asks for; false when the user kept the old drawing.
bool PreparaDisegno(int nuovoDisegno) {
    // A true answer from CreaNuovoDisegno means the old drawing was kept, hence the negation.
    // Value 1 falls through to the end and draws over what is there; 2 first erases the entities
    // carrying the survey drawing code.
    if (nuovoDisegno == 0)
        return !CreaNuovoDisegno(3);
    if (nuovoDisegno == 2)
        EliminaEntitaCodice(CodiceDisegniRilievo);
    return true;
}

void Aggiorna() {
    StatoCAD.DisegnoModificato = true;
    AggiornaStatoEntitaDaLayer();
    AggiornaElencoLayer();
    int selezionati = 0;
    StatoCAD.ContatoreEntita = AggiornaContatoreOggetti(selezionati);
}

void DisegnaFoglioEstensione() {
    // The extent has to be computed first, since the sheet is drawn from the values it leaves in
    // StatoCAD.
    CalcolaEstensioneVisibile();
    DisegnaFoglio(StatoCAD.EstensioneMaxX, StatoCAD.EstensioneMinX, StatoCAD.EstensioneMaxY,
                  StatoCAD.EstensioneMinY);
}

void Visualizza() {
    RigeneraListaVisualizzazione();
    EseguiZoomTutto();
}

// One model is drawn only when TuttiStrati is not 0 and opzioni is not -2. Its name is then the
// dialog's choice or, in a silent run, "QUOTA" and the index, so index 2 asks for "QUOTA2".
int DisegnaCurve(const ImpostazioniCurve& i, int indiceStrato, int opzioni) {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    const bool tutti = opzioni == -2 || i.TuttiStrati == 0;
    QString campo;
    if (!tutti) {
        const QString chiesto =
            opzioni == -1 ? i.Modello : QStringLiteral("QUOTA") + QString::number(indiceStrato);
        campo = CercaCampoModello(nullptr, lavoro, chiesto).trimmed();
        if (campo.isEmpty()) {
            ModelloMancante(chiesto);
            return 2;
        }
    }
    Clessidra clessidra;
    const QStringList modelli = tutti ? LeggiModelliPunti(nullptr, lavoro) : QStringList{campo};
    const QStringList nomi = tutti ? LeggiNomiModelliPunti(nullptr, lavoro)
                                   : QStringList{LeggiNomeModello(lavoro, campo)};
    // The order matters: ConTriangoli is evaluated first, so a model without triangles stops the
    // run before PreparaDisegno erases anything.
    if (!ConTriangoli(modelli, nomi) || !PreparaDisegno(i.NuovoDisegno))
        return 2;
    double x = 0, y = 0;
    const int esito = CalcolaCurveLivello(Parametri(i), modelli, nomi, x, y);
    // A stopped run is refreshed and shown too, so the user sees the partial drawing that is left.
    Aggiorna();
    DisegnaFoglioEstensione();
    Visualizza();
    // A stopped run leaves a partial drawing: saving it would replace the last good file.
    if (esito != CurveCompletate)
        return 2;
    SalvaDisegnoRilievo(QStringLiteral("CL_"));
    return 0;
}

// Draws the models side by side when Gestione is 0 and on top of each other otherwise. Without the
// dialog the list holds a single model, and -2 makes no difference here.
int DisegnaTavola(const ImpostazioniCurve& i, int indiceStrato, int opzioni) {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    const QStringList elenco =
        opzioni == -1 ? i.ModelliTavola
                      : QStringList{QStringLiteral("QUOTA") + QString::number(indiceStrato)};
    Clessidra clessidra;
    // A model that cannot be found is told at its turn, after the cells before it.
    QStringList campi, trovati;
    for (const QString& voce : elenco) {
        const QString campo = CercaCampoModello(nullptr, lavoro, voce).trimmed();
        if (!campo.isEmpty())
            campi << campo, trovati << voce;
    }
    if ((!campi.isEmpty() && !ConTriangoli(campi, trovati)) || !PreparaDisegno(i.NuovoDisegno))
        return 2;
    AggiornaInfoModelli(nullptr, nullptr);
    ParametriCurve p = Parametri(i);
    // At least one cell per row, since a stored 0 would make the remainder below divide by zero.
    const int perRiga = std::max(1, i.NumRighe);
    // The title height is in millimetres at the text scale: 1.8 at 1 : 2000 gives 1.8 * 2000 /
    // 1000 = 3.6 drawing units.
    const double h = i.ScalaTesti * i.HTitolo / 1000;
    double x = 0, y = 0, basso = 0;
    int celle = 0;
    for (const QString& voce : elenco) {
        const QString campo = CercaCampoModello(nullptr, lavoro, voce).trimmed();
        if (campo.isEmpty()) {
            ModelloMancante(voce);
            Aggiorna();
            Visualizza();
            return 2;
        }
        const QStringList modelli{campo}, nomi{LeggiNomeModello(lavoro, campo)};
        int esito = CurveCompletate;
        if (i.Gestione == 0) {
            // Each cell starts DistRighe to the right of where the previous one left x. The corner
            // is kept in x0 and y0 because CalcolaCurveLivello receives x and y by reference and
            // can move them.
            x += i.DistRighe;
            const double x0 = x, y0 = y;
            p.ModoTavola = 1;
            esito = CalcolaCurveLivello(p, modelli, nomi, x, y);
            // Including y0 matters from the second row on, where basso restarts at 0, above the
            // row itself.
            basso = std::min({basso, y, y0});
            QString titolo;
            LeggiEtichettaModello(nullptr, campo, titolo);
            const int layer = CercaOCreaLayer(Traduci("TITOLI"));
            // The title starts half a DistRighe above the cell's corner, and its second point lies
            // h higher. Its Stato is the code PreparaDisegno erases by, so a later run with
            // NuovoDisegno 2 removes it.
            AggiungiTesto(titolo, StatoCAD.StileTestoCorrente, {x0, y0 + i.DistRighe / 2, 0},
                          {x0, y0 + i.DistRighe / 2 + h, 0}, 0, 1,
                          {.Layer = layer, .Stato = CodiceDisegniRilievo});
            // A row in progress keeps its y. When it is full, the next one starts from x 0 and
            // DistRighe below the lowest point: with basso -120 and DistRighe 50, y becomes -170.
            if (++celle % perRiga != 0) {
                y = y0;
            } else {
                celle = 0;
                x = 0;
                y = basso - i.DistRighe;
                basso = 0;
            }
        } else {
            // Overlaid models each start from a fresh 0, 0, so no offset carries over from the
            // model before.
            double ox = 0, oy = 0;
            p.ModoTavola = 0;
            esito = CalcolaCurveLivello(p, modelli, nomi, ox, oy);
        }
        if (esito != CurveCompletate) {
            Aggiorna();
            Visualizza();
            return 2;
        }
    }
    if (i.Gestione != 0)
        DisegnaFoglioEstensione();
    Aggiorna();
    Visualizza();
    SalvaDisegnoRilievo(QStringLiteral("TAV_CL"));
    return 0;
}

} // namespace

// Item 8 is the position of 2000 in ScaleTesti, so it has to follow any change to that table. A
// scale such as 1234 therefore comes back from ScalaTestiDaIndice as 2000.
int IndiceScalaTesti(int scala) {
    const auto trovata = std::find(ScaleTesti.begin(), ScaleTesti.end(), scala);
    return trovata == ScaleTesti.end() ? 8 : int(trovata - ScaleTesti.begin());
}

int ScalaTestiDaIndice(int indice) {
    return indice >= 0 && indice < int(ScaleTesti.size()) ? ScaleTesti[size_t(indice)] : 2000;
}

TestiCurve LeggiTestiCurve() {
    return ImpostazioniTestiCurve.Leggi();
}

void ScriviTestiCurve(const TestiCurve& t) {
    ImpostazioniTestiCurve.Scrivi(t);
}

ImpostazioniCurve LeggiImpostazioniCurve(int modo, bool perDialogo) {
    const QString s = Sezione(modo);
    const bool tavola = modo == CurveTavola;
    ImpostazioniCurve i;
    // Set before reading because the ColQMax row takes its default from the record; set later, it
    // would overwrite the stored colour.
    i.ColQMax = perDialogo ? 255 : 16776960;
    (tavola ? ImpostazioniTavola : ImpostazioniDisegno).Leggi(i, s);
    (tavola ? ImpostazioniFineTavola : ImpostazioniFineDisegno).Leggi(i, s);
    ImpostazioniCorrezione.Leggi(i, s);
    i.Testi = LeggiTestiCurve();
    return i;
}

// Correzione, Modello and ModelliTavola are not stored.
void ScriviImpostazioniCurve(int modo, const ImpostazioniCurve& i) {
    const QString s = Sezione(modo);
    const bool tavola = modo == CurveTavola;
    (tavola ? ImpostazioniTavola : ImpostazioniDisegno).Scrivi(i, s);
    ScriviTestiCurve(i.Testi);
    (tavola ? ImpostazioniFineTavola : ImpostazioniFineDisegno).Scrivi(i, s);
}

ParametriCurve ParametriDaImpostazioni(const ImpostazioniCurve& impostazioni) {
    return Parametri(impostazioni);
}

QString ControllaEquidistanza(const QString& testo) {
    bool ok = false;
    const double valore = testo.trimmed().toDouble(&ok);
    if (!ok)
        return Traduci("Attenzione: l'equidistanza non è corretta");
    // Written as a negation so that a NaN, which is not greater than anything, is refused too.
    if (!(valore > TolleranzaGeometrica))
        return Traduci("Attenzione: l'equidistanza deve essere maggiore di zero");
    return QString();
}

int DisegnaCurveLivello(int indiceStrato, int modo, int opzioni) {
    // Without a job there are no triangles: the drawing is not erased for nothing.
    const QString lavoro = GlobaliLavoro.NomeLavoro.trimmed();
    if (lavoro.isEmpty() || lavoro == "?") {
        Avvisa(Traduci("Attenzione: nessun lavoro corrente.\nImpostare un lavoro prima di "
                       "disegnarne le curve di livello."));
        return 2;
    }
    ImpostazioniCurve impostazioni;
    // Only -1 opens the dialog; for other values the file is read, with the defaults of the silent
    // runs.
    if (opzioni == -1) {
        const std::optional<ImpostazioniCurve> scelte = ServiziRilievo.DialogoCurveLivello(modo);
        if (!scelte)
            return 1;
        impostazioni = *scelte;
    } else {
        impostazioni = LeggiImpostazioniCurve(modo, false);
    }
    // A file edited by hand may hold any interval: refused before anything changes, as the
    // dialog refuses it, since a zero would never end the levels.
    if (const QString errore = ControllaEquidistanza(impostazioni.Equidistanza);
        !errore.isEmpty()) {
        Avvisa(errore);
        return 2;
    }
    return modo == CurveTavola ? DisegnaTavola(impostazioni, indiceStrato, opzioni)
                               : DisegnaCurve(impostazioni, indiceStrato, opzioni);
}
