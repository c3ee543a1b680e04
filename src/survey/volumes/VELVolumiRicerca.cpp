/*
 * Computes earthwork volumes of a job's elevation models against a plane and writes them to a text
 * report. One path lays a series of horizontal planes on a model and tabulates fill and cut for
 * each. The other finds for each model the horizontal plane whose fill equals its cut and, on
 * request, passes these elevations as "model|elevation" strings to a search for the slopes that
 * move the least earth. Triangles are read from the .vet table into ITri lists, the plane is set
 * in ZR1, ZR2 and ZR3, and only then are the prisms computed. Results go to the .vef table and the
 * volume settings, which the job's global state ties to the current job.
 */
#include "survey/volumes/VELVolumiRicerca.h"

#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/DivisioneProtetta.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELConsegnaFile.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/volumes/ImpostazioniVolumi.h"
#include "survey/volumes/VELFunzioniVolumi.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr int LarghezzaTitoli = 80;
constexpr double ToleranzaSpostamento = 1.0; // cubic metres between the five trials

// Plain concatenation: the jobs folder must end with its separator and the extension must carry
// its dot, as in ".vet".
QString FileLavoro(const char* estensione) {
    return GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + estensione;
}

QString Centrato(const QString& testo) {
    return CentraTitolo(testo, LarghezzaTitoli);
}

// Fixed-point text that never reads "-0.0000": a value that rounds to zero is zero.
QString Fisso(double valore, int decimali) {
    // With 4 decimals, -0.00003 becomes "-0.0000", whose digits read as zero, so the sign goes;
    // -0.00006 becomes "-0.0001" and keeps it.
    QString testo = QString::number(valore, 'f', decimali);
    if (testo.startsWith('-') && testo.mid(1).toDouble() == 0)
        testo.remove(0, 1);
    return testo;
}

// Sets the decimals of elevations and also of volumes in the reports; slopes follow the angle
// precision instead.
int DecimaliCoordinate() {
    return StatoCAD.PrecisioneCoordinate;
}

// The wait cursor is turned off before the box opens, since callers run under an hourglass and the
// user has to answer.
void Avvisa(const QString& testo) {
    UI().CursoreAttesa(false);
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

void AvvisaLavoroInaccessibile() {
    Avvisa(Traduci("Attenzione: impossibile aprire il lavoro"));
}

bool Sconosciuta(double z) {
    return !QuotaConosciuta(z);
}

// Triangles taken this many at a time through every plane laid on them, so that a list
// larger than the cache is read once for all the planes instead of once for each.
constexpr size_t TriangoliPerBlocco = 256;

// Adds to each plane's sums the cut and fill of the block under it, triangle by triangle in
// the block's order: the sums over the blocks in turn are those of one pass over the list.
template <class Imposta>
void SommaPerPiani(std::vector<ITri>& blocco, int piani, Imposta&& imposta,
                   std::vector<VolumiPiano>& somme) {
    // `somme` needs at least `piani` elements and is added to, not reset, so the caller zeroes it
    // once before the first block.
    for (int k = 0; k < piani; ++k) {
        // The same triangles serve every plane in turn, so `imposta` must write ZR1, ZR2 and ZR3
        // of each one before the prisms are computed, or the heights of the previous plane would
        // remain.
        for (ITri& t : blocco)
            imposta(k, t);
        CalcolaVolumiPrismi(blocco);
        VolumiPiano& v = somme[size_t(k)];
        for (const ITri& t : blocco) {
            // A triangle's fill and cut are spread over four fields each, the unnumbered one and 1
            // to 3; leaving one out would lose part of the volume.
            v.Riporto += t.RIPORTO + t.RIPORTO1 + t.RIPORTO2 + t.RIPORTO3;
            v.Sterro += t.STERRO + t.STERRO1 + t.STERRO2 + t.STERRO3;
        }
    }
}

// Writes the rows to the volumes file. When shown, the outcome is that of the delivery; otherwise
// the file is only closed, and a failed close is told to the user here, so callers need only the
// returned bool.
bool Salva(const QStringList& righe, bool mostra) {
    ScritturaFileStampa scrittura(FileVolumiTesto());
    for (const QString& riga : righe)
        scrittura.Riga(riga);
    if (mostra)
        return scrittura.Consegna(false, QString());
    if (scrittura.Chiudi())
        return true;
    MostraErrore(TraduciFormato("Impossibile scrivere il file %s", {FileVolumiTesto()}),
                 MB_OK | MB_ICONERROR);
    return false;
}

// --- balancing elevation and inclination -------------------------------------------------

// "Etichetta =     value": the value left-aligned in 30 after the template's blanks; a
// negative value, where `segnato`, one blank to the left.
QString RigaValore(const char* modello, const QString& valore, bool segnato) {
    QString testo = Traduci(QString::fromUtf8(modello));
    const qsizetype segnaposto = testo.indexOf(QStringLiteral("%s"));
    // Taking out one blank before "%s" puts the minus sign in its place, so the digits of -1.5000
    // and 1.5000 start in the same column. The test on the position also covers a translated text
    // that starts with "%s" or has none.
    if (segnato && valore.startsWith('-') && segnaposto > 0 && testo[segnaposto - 1] == ' ')
        testo.remove(segnaposto - 1, 1);
    return testo.replace(QStringLiteral("%s"), RiempiADestra(valore, 30, ' '));
}

// Mean, lowest and highest known elevation of the model's points.
struct StatisticheQuote {
    // Minima and Massima start at opposite extremes so that the first known elevation replaces
    // both; they mean something only when Misurati is above zero. The lower start is -max()
    // because min() of a double is the smallest positive number.
    int Misurati = 0;
    double Somma = 0;
    double Minima = std::numeric_limits<double>::max();
    double Massima = -std::numeric_limits<double>::max();
};

// False only when the points table cannot be opened. A model without a column, or without known
// elevations, still gives true with Misurati at zero, which the report turns into "non
// disponibile".
bool LeggiStatisticheQuote(const QString& modello, StatisticheQuote& s) {
    Tabella punti;
    if (ApriTabella(punti, FileLavoro(".vew")) != 0)
        return false;
    const int campo = punti.PosizioneCampo(modello);
    if (campo >= 0)
        for (int r = 0; r < punti.ContaRecord(); ++r) {
            if (punti.Cancellato(r))
                continue;
            const double z = punti.LeggiReale(r, campo);
            if (Sconosciuta(z))
                continue;
            ++s.Misurati;
            s.Somma += z;
            s.Minima = std::min(s.Minima, z);
            s.Massima = std::max(s.Massima, z);
        }
    ChiudiTabella(punti);
    return true;
}

// Opens the model-info table in line with the job's models; false after the message.
bool ApriInfo(Tabella& info) {
    if (ApriTabella(info, FileLavoro(".vef")) != 0) {
        AvvisaLavoroInaccessibile();
        return false;
    }
    AggiornaInfoModelli(&info, nullptr);
    return true;
}

QStringList IntestazioneCompenso() {
    return {Centrato(TraduciFormato("Lavoro %s", {GlobaliLavoro.NomeLavoro})),
            Centrato(Traduci("Calcolo quota di spianamento con piano orizzontale")),
            Centrato(Traduci("di compenso")), QStringLiteral("   ")};
}

// The figures of one model's inclination section, lines 6 to 18.
struct FigureInclinazione {
    // Filled in steps by InclinazioneModello: W first, then the search result, the areas and, once
    // the triangles table is closed, the elevations. RigheInclinazione expects them all.
    double AreaPiana = 0, AreaInclinata = 0, W = 0;
    EsitoInclinazione Esito;
    StatisticheQuote Quote;
};

QStringList RigheInclinazione(const FigureInclinazione& f) {
    const int d = DecimaliCoordinate();
    // Elevation lines take the value only if some point was measured; otherwise the untouched
    // starting extremes of the statistics would be printed.
    const auto quota = [&](const char* modello, double valore, bool disponibile) {
        return disponibile ? RigaValore(modello, Fisso(valore, d), true)
                           : RigaValore(modello, Traduci("non disponibile"), false);
    };
    const bool misurate = f.Quote.Misurati > 0;
    const double media = misurate ? f.Quote.Somma / f.Quote.Misurati : 0;
    const int a = StatoCAD.PrecisioneAngoli;
    const auto pendenza = [&](const char* modello, double p) {
        // A slope is metres of rise per metre, so times 10000 it is centimetres per 100 metres:
        // 0.0125 gives 125 cm.
        return TraduciFormato(QString::fromUtf8(modello), {Fisso(p, a), Fisso(p * 10000, a)});
    };
    return {RigaValore("Superficie Piana (mq.) =       %s", Fisso(f.AreaPiana, 0), false),
            RigaValore("Superficie Inclinata (mq.) =   %s", Fisso(f.AreaInclinata, 0), false),
            RigaValore("Quota di compenso  =           %s", Fisso(f.W, 4), true),
            RigaValore("Volumi di Riporto (mc.) =      %s", Fisso(f.Esito.Riporto, d), true),
            RigaValore("Volumi di sterro (mc.) =       %s", Fisso(f.Esito.Sterro, d), true),
            QStringLiteral("   "),
            quota("Quota Minima =                 %s", f.Quote.Minima, misurate),
            quota("Quota Massima =                %s", f.Quote.Massima, misurate),
            quota("Dislivello Massimo =           %s", f.Quote.Massima - f.Quote.Minima, misurate),
            quota("Quota Media =                  %s", media, misurate),
            QStringLiteral("   "),
            pendenza("Pendenza asse Est:  %s - Sistema Laser cm. %s / mt. 100", f.Esito.PendEst),
            pendenza("Pendenza asse Nord: %s - Sistema Laser cm. %s / mt. 100", f.Esito.PendNord)};
}

// AREA and AREA_INCL of the model's rows, and their sums as the model-info table rounds
// them.
void ScriviAreeTriangoli(Tabella& triangoli, const std::vector<int>& righe, double& piana,
                         double& inclinata) {
    // With 2 decimals the scale is 100, so an area of 12.3461 is added as round(1234.61) / 100 =
    // 12.35.
    const double scala = std::pow(10.0, DecimaliAree());
    // `righe` must hold record numbers of this same open table, as LeggiTriangoliModello collected
    // them.
    for (int r : righe) {
        const double xa = triangoli.LeggiReale(r, "XA"), ya = triangoli.LeggiReale(r, "YA"),
                     za = triangoli.LeggiReale(r, "ZA"), xb = triangoli.LeggiReale(r, "XB"),
                     yb = triangoli.LeggiReale(r, "YB"), zb = triangoli.LeggiReale(r, "ZB"),
                     xc = triangoli.LeggiReale(r, "XC"), yc = triangoli.LeggiReale(r, "YC"),
                     zc = triangoli.LeggiReale(r, "ZC");
        // Zero elevations give the area in plan; the next call uses the real ones and gives the
        // area on the slope.
        triangoli.ScriviReale(r, "AREA", CalcolaAreaTriangolo3D(xa, ya, 0, xb, yb, 0, xc, yc, 0));
        triangoli.ScriviReale(r, "AREA_INCL",
                              CalcolaAreaTriangolo3D(xa, ya, za, xb, yb, zb, xc, yc, zc));
        // The area is read back from the field rather than taken from the computation, so the sum
        // starts from what the table really holds.
        piana += std::round(triangoli.LeggiReale(r, "AREA") * scala) / scala;
        inclinata += std::round(triangoli.LeggiReale(r, "AREA_INCL") * scala) / scala;
    }
}

// NonRaggiunto lets the next model go on, Interrotto ends the list but keeps the report, and
// Fallito ends the run with no report, the user having been told already.
enum class EsitoModello { Fatto, NonRaggiunto, Interrotto, Fallito };

// One model of the inclination search: its section of the report and its stored values.
EsitoModello InclinazioneModello(const QString& voce, bool primo, QStringList& relazione) {
    // `voce` is "model|elevation", such as "QUOTA1|103.5": the part before the bar is resolved to
    // the model's column in the job, the part after it is the elevation the plane keeps at the
    // centroid.
    const QString modello =
        CercaCampoModello(nullptr, GlobaliLavoro.NomeLavoro, voce.section('|', 0, 0))
            .trimmed()
            .toUpper();
    const double w = ConvertiTestoReale(voce.section('|', 1));
    Clessidra clessidra;
    if (modello.isEmpty()) {
        Avvisa(TraduciFormato("Attenzione: lo strato/modello %s non esiste",
                              {voce.section('|', 0, 0)}));
        return EsitoModello::Fallito;
    }
    Tabella triangoli;
    int esito = 0;
    // On failure the table is already closed and the message shown, so there is nothing to undo
    // here.
    if (!ApriTriangoliPiano(triangoli, modello, esito))
        return EsitoModello::Fallito;
    std::vector<int> righe;
    // The table stays open after reading because the areas are written back later to the rows
    // collected here, one for each triangle of `lista`.
    std::vector<ITri> lista = LeggiTriangoliModello(triangoli, modello, &righe);
    double cx = 0, cy = 0;
    BaricentroTriangoli(lista, cx, cy);
    const QString nome = LeggiNomeModello(GlobaliLavoro.NomeLavoro, modello);
    // The heading goes in before the search, so a model whose search does not succeed still has
    // its section, followed by the reason.
    relazione << QStringLiteral("   ")
              << Centrato(TraduciFormato("Calcolo inclinazione media - %s", {nome}))
              << QStringLiteral("   ") << QStringLiteral("   ") << QStringLiteral("   ");
    FigureInclinazione f;
    f.W = w;
    f.Esito = CercaInclinazioneMedia(lista, cx, cy, w);
    // Leaving here keeps the areas, the model-info row and the settings as they were: nothing is
    // written before the search has succeeded.
    if (!f.Esito.Raggiunta) {
        relazione << (f.Esito.Interrotta
                          ? Traduci("Ricerca interrotta dall'utente: nessun valore memorizzato")
                          : TraduciFormato("Ricerca senza esito dopo %s iterazioni: nessun "
                                           "valore memorizzato",
                                           {QString::number(f.Esito.Iterazioni)}));
        ChiudiTabella(triangoli);
        return f.Esito.Interrotta ? EsitoModello::Interrotto : EsitoModello::NonRaggiunto;
    }
    ScriviAreeTriangoli(triangoli, righe, f.AreaPiana, f.AreaInclinata);
    // The close is checked because it can report that the areas were not written; only then is the
    // points table read for the elevations.
    if (ChiudiTabella(triangoli) != 0 || !LeggiStatisticheQuote(modello, f.Quote)) {
        AvvisaLavoroInaccessibile();
        return EsitoModello::Fallito;
    }
    relazione << RigheInclinazione(f);
    Tabella info;
    if (!ApriInfo(info))
        return EsitoModello::Fallito;
    // The five values describe the whole plane: its elevation at x, y is BAR_Z + (x - BAR_X) *
    // M_INCL_X + (y - BAR_Y) * M_INCL_Y, the same formula the search used.
    if (const int r = RigaInfoModello(info, modello); r >= 0) {
        const std::pair<const char*, double> valori[] = {{"BAR_X", cx},
                                                         {"BAR_Y", cy},
                                                         {"BAR_Z", w},
                                                         {"M_INCL_X", f.Esito.PendEst},
                                                         {"M_INCL_Y", f.Esito.PendNord}};
        for (const auto& [campo, valore] : valori)
            info.ScriviReale(r, campo, valore);
    }
    if (ChiudiTabella(info) != 0) {
        AvvisaLavoroInaccessibile();
        return EsitoModello::Fallito;
    }
    // The settings hold a single plane, so only the first entry of the list writes them; 15
    // significant digits keep the values practically unrounded when they are read back as text.
    if (primo) {
        VolumiIni::QuotaPunto.Scrivi(QString::number(w, 'g', 15));
        VolumiIni::PendEst.Scrivi(QString::number(f.Esito.PendEst, 'g', 15));
        VolumiIni::PendNord.Scrivi(QString::number(f.Esito.PendNord, 'g', 15));
    }
    return EsitoModello::Fatto;
}

} // namespace

// Reads the live triangles of one model, or of all models when `modello` is empty. `righe`, if
// given, gets the record number of each triangle in the same order; it is appended to, not
// cleared.
std::vector<ITri> LeggiTriangoliModello(const Tabella& triangoli, const QString& modello,
                                        std::vector<int>* righe) {
    const QString cercato = modello.trimmed().toUpper();
    const int quota = triangoli.PosizioneCampo("QUOTA");
    static const char* const campi[] = {"XA", "YA", "ZA", "XB", "YB", "ZB", "XC", "YC", "ZC"};
    std::array<int, 9> posizioni{};
    // Positions are looked up once, as the table may have many records. If QUOTA or one of the
    // nine coordinates is missing the list comes back empty, without a message.
    for (int i = 0; i < 9; ++i)
        posizioni[size_t(i)] = triangoli.PosizioneCampo(campi[i]);
    std::vector<ITri> lista;
    if (quota < 0 || std::count(posizioni.begin(), posizioni.end(), -1) > 0)
        return lista;
    for (int r = 0; r < triangoli.ContaRecord(); ++r) {
        if (triangoli.Cancellato(r))
            continue;
        const QString campo = triangoli.LeggiTesto(r, quota).trimmed().toUpper();
        if (!cercato.isEmpty() && campo != cercato)
            continue;
        ITri t;
        t.VERTICE_A = triangoli.LeggiTesto(r, "VERTICE_A").trimmed();
        t.VERTICE_B = triangoli.LeggiTesto(r, "VERTICE_B").trimmed();
        t.VERTICE_C = triangoli.LeggiTesto(r, "VERTICE_C").trimmed();
        double* valori[] = {&t.XA, &t.YA, &t.ZA, &t.XB, &t.YB, &t.ZB, &t.XC, &t.YC, &t.ZC};
        for (int i = 0; i < 9; ++i)
            *valori[i] = triangoli.LeggiReale(r, posizioni[size_t(i)]);
        // The plan area comes from the coordinates and not from the AREA field, so it does not
        // depend on that field having been filled in.
        t.AREA = CalcolaAreaTriangolo3D(t.XA, t.YA, 0, t.XB, t.YB, 0, t.XC, t.YC, 0);
        // Stored trimmed and in upper case, so callers can compare it directly with a model name
        // normalised the same way.
        t.QUOTA = campo;
        lista.push_back(std::move(t));
        if (righe)
            righe->push_back(r);
    }
    return lista;
}

// Gives the first live record with an unknown elevation at one of its vertices, or -1. An empty
// model looks at every triangle.
int CercaTriangoloQuotaSconosciuta(const Tabella& triangoli, const QString& modello) {
    const QString cercato = modello.trimmed().toUpper();
    for (int r = 0; r < triangoli.ContaRecord(); ++r) {
        if (triangoli.Cancellato(r))
            continue;
        if (!cercato.isEmpty() && triangoli.LeggiTesto(r, "QUOTA").trimmed().toUpper() != cercato)
            continue;
        for (const char* campo : {"ZA", "ZB", "ZC"})
            if (Sconosciuta(triangoli.LeggiReale(r, campo)))
                return r;
    }
    return -1;
}

// Opens the triangles table and checks that volumes can be computed. `esito` is 0 when ready, 1
// when it cannot be opened, 2 when it has no live record, 3 when an elevation is unknown. On true
// the caller has to close the table; on false the user has been told, and a table that had opened
// is closed.
bool ApriTriangoliPiano(Tabella& triangoli, const QString& modello, int& esito) {
    if (ApriTabella(triangoli, FileLavoro(".vet")) != 0) {
        esito = 1;
        AvvisaLavoroInaccessibile();
        return false;
    }
    bool vuota = true;
    // Stops at the first record not deleted; a table with no records stays empty. The test covers
    // the whole table, so a model without triangles passes it and later yields an empty list.
    for (int r = 0; r < triangoli.ContaRecord() && vuota; ++r)
        vuota = triangoli.Cancellato(r);
    if (vuota) {
        esito = 2;
        ChiudiTabella(triangoli);
        Avvisa(Traduci("Attenzione: non sono presenti i triangoli! Impossibile continuare"));
        return false;
    }
    // Unknown elevations would enter the volumes as if they were real heights, so one is enough to
    // refuse. Only the requested model counts, or all when the name is empty.
    if (const int r = CercaTriangoloQuotaSconosciuta(triangoli, modello); r >= 0) {
        esito = 3;
        ChiudiTabella(triangoli);
        Avvisa(TraduciFormato("Attenzione: sono presenti dei punti a quota sconosciuta nel "
                              "triangolo alla linea %s",
                              {QString::number(Tabella::Recno(r))}));
        return false;
    }
    esito = 0;
    return true;
}

// Only the table's text is normalised here: `campo` must come already trimmed and in upper case,
// or no row will match. Returns -1 when there is none.
int RigaInfoModello(const Tabella& info, const QString& campo) {
    for (int r = 0; r < info.ContaRecord(); ++r)
        if (!info.Cancellato(r) && info.LeggiTesto(r, "CAMPO").trimmed().toUpper() == campo)
            return r;
    return -1;
}

// Finds the model's row or appends one with its column and display name, so a second call with the
// same normalised `campo` reuses the row instead of adding a duplicate.
int RigaInfoNuovoModello(Tabella& info, const QString& campo) {
    int r = RigaInfoModello(info, campo);
    if (r < 0) {
        r = info.Aggiungi();
        info.ScriviTesto(r, "CAMPO", campo);
        info.ScriviTesto(r, "NOME", LeggiNomeModello(GlobaliLavoro.NomeLavoro, campo));
    }
    return r;
}

// Centroid in plan, each triangle's own centroid weighted by its AREA, which must be set
// beforehand. Areas 10 and 30 with centroids at x 3 and 7 give (30 + 210) / 40 = 6.
void BaricentroTriangoli(const std::vector<ITri>& triangoli, double& cx, double& cy) {
    double somma = 0, sommaX = 0, sommaY = 0;
    for (const ITri& t : triangoli) {
        double gx = 0, gy = 0, gz = 0;
        CalcolaBaricentroTriangolo(gx, gy, gz, t.XA, t.YA, 0, t.XB, t.YB, 0, t.XC, t.YC, 0);
        somma += t.AREA;
        sommaX += t.AREA * gx;
        sommaY += t.AREA * gy;
    }
    cx = DividiValori(sommaX, somma, 0);
    cy = DividiValori(sommaY, somma, 0);
}

// Totals for a single plane: the caller has already set ZR1, ZR2 and ZR3 of each triangle. The
// list is not const because the prism computation stores its parts in it.
VolumiPiano SommaVolumiPiano(std::vector<ITri>& triangoli) {
    CalcolaVolumiPrismi(triangoli);
    VolumiPiano v;
    for (const ITri& t : triangoli) {
        v.Riporto += t.RIPORTO + t.RIPORTO1 + t.RIPORTO2 + t.RIPORTO3;
        v.Sterro += t.STERRO + t.STERRO1 + t.STERRO2 + t.STERRO3;
    }
    return v;
}

std::vector<double> QuotePianoVariabile(double da, double a, double passo, long long massimo) {
    std::vector<double> quote;
    // Written as a negation so that a NaN step is refused too, along with zero and negative ones.
    if (!(passo > 0))
        return quote;
    // The small margin keeps the last elevation despite rounding: from 0 to 0.3 by 0.1, the
    // product 3 * 0.1 comes out just above 0.3 and would otherwise be dropped.
    const double limite = a + 1e-9 * passo;
    // The bound is included, so up to `massimo` + 1 elevations can come back; that extra one is
    // how RighePianoVariabile recognises a range with too many.
    for (long long k = 0; k <= massimo; ++k) {
        // Each elevation from the first: repeated additions would drift below the last one.
        const double z = da + double(k) * passo;
        if (!(z <= limite))
            break;
        quote.push_back(z);
    }
    return quote;
}

// One row for each elevation of the range, each with the totals over all triangles. An empty
// result may mean a refused step, an empty range or a stop; only `interrotta` tells the stop
// apart.
std::vector<RigaPianoVariabile> CalcolaRighePianoVariabile(const std::vector<ITri>& triangoli,
                                                           double da, double a, double passo,
                                                           bool* interrotta) {
    if (interrotta)
        *interrotta = false;
    const std::vector<double> quote = QuotePianoVariabile(da, a, passo, MassimoQuotePianoVariabile);
    std::vector<VolumiPiano> somme(quote.size());
    std::vector<ITri> blocco;
    for (size_t inizio = 0; inizio < triangoli.size(); inizio += TriangoliPerBlocco) {
        const size_t fine = std::min(triangoli.size(), inizio + TriangoliPerBlocco);
        // The block is a copy because the planes and volumes are written into the triangles while
        // the caller's list is const.
        blocco.assign(triangoli.begin() + qsizetype(inizio), triangoli.begin() + qsizetype(fine));
        SommaPerPiani(
            blocco, int(quote.size()),
            [&](int k, ITri& t) { t.ZR1 = t.ZR2 = t.ZR3 = quote[size_t(k)]; }, somme);
        // Counts full blocks: 600 triangles give 1, 2 and again 2, the last block being partial.
        AggiornaFinestraAttesa(AttesaProgresso, int(fine / TriangoliPerBlocco), QString());
        // Asked once per block, after all planes have been summed on it. On a stop the sums cover
        // only part of the ground for every elevation, so none is returned.
        if (InterruzioneConfermata()) {
            if (interrotta)
                *interrotta = true;
            return {};
        }
    }
    std::vector<RigaPianoVariabile> righe;
    righe.reserve(quote.size());
    for (size_t k = 0; k < quote.size(); ++k)
        righe.push_back({quote[k], somme[k].Riporto, somme[k].Sterro});
    return righe;
}

// The limits and the step are printed as the texts received, while the rows use the coordinate
// decimals.
QStringList RelazionePianoVariabile(const QString& lavoro, const QString& da, const QString& a,
                                    const QString& passo,
                                    const std::vector<RigaPianoVariabile>& righe) {
    QStringList testo{
        Centrato(TraduciFormato("Lavoro %s", {lavoro})),
        Centrato(Traduci("Calcolo volumi con simulazione di piano orizzontale variabile")),
        Centrato(TraduciFormato("da m %s a m %s con passo %s", {da, a, passo})),
        QStringLiteral("   "),
        Traduci("      Quota di progetto       Riporto mc.         Sterro mc.            "
                "Scarto      "),
        QStringLiteral("   ")};
    const int d = DecimaliCoordinate();
    // Cut is negative, so the last column is a sum: fill 120 and cut -100 leave 20. The widths 18,
    // 22, 19 and 19 have to agree with the column titles above.
    for (const RigaPianoVariabile& r : righe)
        testo << RiempiASinistra(Fisso(r.Quota, d), 18, ' ') +
                     RiempiASinistra(Fisso(r.Riporto, d), 22, ' ') +
                     RiempiASinistra(Fisso(r.Sterro, d), 19, ' ') +
                     RiempiASinistra(Fisso(r.Riporto + r.Sterro, d), 19, ' ');
    return testo;
}

QString FileVolumiTesto() {
    return StatoCAD.CartellaTesti + QStringLiteral("Volumi.txt");
}

// Gives the lowest and highest known elevations of the model as texts with three decimals. The two
// outputs are left untouched when it returns false.
bool EstremiQuoteModello(const QString& modello, QString& da, QString& a) {
    Tabella punti;
    if (ApriTabella(punti, FileLavoro(".vew")) != 0)
        return false;
    Clessidra clessidra;
    FaseAttesa attesa(Traduci("Calcolo quote"), punti.ContaRecord(), 1000);
    double minima = std::numeric_limits<double>::max();
    double massima = -std::numeric_limits<double>::max();
    const int campo = punti.PosizioneCampo(modello.trimmed().toUpper());
    for (int r = 0; r < punti.ContaRecord() && campo >= 0; ++r) {
        attesa.Avanza(r);
        if (punti.Cancellato(r))
            continue;
        const double z = punti.LeggiReale(r, campo);
        if (QuotaConosciuta(z)) {
            minima = std::min(minima, z);
            massima = std::max(massima, z);
        }
    }
    ChiudiTabella(punti);
    // The starting extremes are still crossed when the column is missing or no elevation is known,
    // which is how both cases are recognised.
    if (minima > massima)
        return false;
    da = QString::asprintf("%.3f", minima);
    a = QString::asprintf("%.3f", massima);
    return true;
}

namespace {

// The report's rows for the range of the settings, under the hourglass and the wait windows;
// empty when the values are refused or the user stopped.
std::optional<std::vector<RigaPianoVariabile>>
RighePianoVariabile(const QString& testoDa, const QString& testoA, const QString& testoPasso) {
    Clessidra clessidra;
    const QString modello = VolumiIni::Quota.Valore().toUpper();
    const std::optional<double> da = LeggiNumeroReale(testoDa), a = LeggiNumeroReale(testoA),
                                passo = LeggiNumeroReale(testoPasso);
    // The dialog lets none of these through; the settings file may have been edited since.
    if (!da || !a || !passo || *passo <= 0 || *a < *da) {
        Avvisa(Traduci("Attenzione: i valori del piano orizzontale variabile non sono corretti"));
        return std::nullopt;
    }
    // The list is built only to be counted: exactly the maximum passes, and the one elevation
    // beyond it triggers the refusal before any table is opened.
    if (QuotePianoVariabile(*da, *a, *passo, MassimoQuotePianoVariabile).size() >
        size_t(MassimoQuotePianoVariabile)) {
        Avvisa(TraduciFormato("Attenzione: il passo è troppo piccolo: più di %s quote",
                              {QString::number(MassimoQuotePianoVariabile)}));
        return std::nullopt;
    }
    Tabella triangoli;
    int esito = 0;
    if (!ApriTriangoliPiano(triangoli, modello, esito))
        return std::nullopt;
    std::vector<ITri> lista;
    {
        // The inner block ends the loading phase before the calculation opens its own.
        FaseAttesa attesa(Traduci("Caricamento dati..."), triangoli.ContaRecord(), 1000);
        lista = LeggiTriangoliModello(triangoli, modello);
    }
    ChiudiTabella(triangoli);
    FaseAttesa attesa(Traduci("Calcolo volume in corso..."),
                      int(lista.size() / TriangoliPerBlocco) + 1, 1);
    bool interrotta = false;
    std::vector<RigaPianoVariabile> righe =
        CalcolaRighePianoVariabile(lista, *da, *a, *passo, &interrotta);
    // An empty list of rows is still a valid result, so a stop is returned as no value at all and
    // the report is then not written.
    if (interrotta)
        return std::nullopt;
    return righe;
}

} // namespace

// The range is read from the settings after the dialog is accepted, and the same texts serve both
// the calculation and the report heading.
void CalcolaVolumiPianoVariabile() {
    if (!ServiziRilievo.DialogoVolumiRicerca())
        return;
    const QString testoDa = VolumiIni::QuotaDa.Valore();
    const QString testoA = VolumiIni::QuotaA.Valore();
    const QString testoPasso = VolumiIni::Passo.Valore();
    const std::optional<std::vector<RigaPianoVariabile>> righe =
        RighePianoVariabile(testoDa, testoA, testoPasso);
    // The viewer comes once the wait window and the hourglass are gone: while the wait window
    // stands, the input of every window but a new modal one is held back.
    if (righe)
        Salva(
            RelazionePianoVariabile(GlobaliLavoro.NomeLavoro, testoDa, testoA, testoPasso, *righe),
            true);
}

// Elevation of the horizontal plane that leaves fill equal to cut: the volume under the triangles
// divided by their plan area. Elevations must be known and AREA set.
std::optional<double> QuotaCompensoTriangoli(const std::vector<ITri>& triangoli) {
    double base = QuotaSconosciuta;
    for (const ITri& t : triangoli)
        base = std::min({base, t.ZA, t.ZB, t.ZC});
    // Measured from below the lowest vertex, so the products stay small and positive.
    base -= 10;
    double volume = 0, area = 0;
    for (const ITri& t : triangoli) {
        // Each prism is the plan area times the mean height of its vertices. One triangle of area
        // 50 at 100, 103 and 106 has base 90 and heights 10, 13 and 16: volume 650, so 90 + 650 /
        // 50 = 103.
        volume += t.AREA * ((t.ZA - base) + (t.ZB - base) + (t.ZC - base)) / 3;
        area += t.AREA;
    }
    // No triangles, or only ones without area in plan, leave nothing to divide by; the negated
    // test refuses NaN as well.
    if (!(std::abs(area) > TolleranzaGeometrica))
        return std::nullopt;
    return base + volume / area;
}

// Looks for the two slopes that move the least earth, trying the current plane and its four
// neighbours one step away. All planes pass through cx, cy at w: with the plan centroid of these
// triangles and their balancing elevation, fill and cut stay equal whatever the slope, so only the
// amount moved changes.
EsitoInclinazione CercaInclinazioneMedia(const std::vector<ITri>& triangoli, double cx, double cy,
                                         double w) {
    EsitoInclinazione esito;
    double passo = 0.01;
    // The triangles are copied into blocks once and reused in every iteration, each trial
    // overwriting the plane elevations of the one before.
    std::vector<std::vector<ITri>> blocchi;
    for (size_t inizio = 0; inizio < triangoli.size(); inizio += TriangoliPerBlocco)
        blocchi.emplace_back(
            triangoli.begin() + qsizetype(inizio),
            triangoli.begin() + qsizetype(std::min(triangoli.size(), inizio + TriangoliPerBlocco)));
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Calcolo in corso..."));
    while (esito.Iterazioni < MassimoIterazioniInclinazione) {
        ++esito.Iterazioni;
        AggiornaFinestraAttesa(AttesaMassimo, 5, QString());
        AggiornaFinestraAttesa(AttesaMessaggio, 0,
                               TraduciFormato("Calcolo in corso (iterazione %s)",
                                              {QString::number(esito.Iterazioni)}));
        const double e = esito.PendEst, n = esito.PendNord;
        // The current slopes must stay first: index 0 is what later tells that no neighbour was
        // better.
        const std::array<std::pair<double, double>, 5> prove = {
            {{e, n}, {e + passo, n}, {e, n - passo}, {e - passo, n}, {e, n + passo}}};
        std::vector<VolumiPiano> volumi(5);
        for (std::vector<ITri>& blocco : blocchi)
            SommaPerPiani(
                blocco, 5,
                [&](int i, ITri& t) {
                    const auto z = [&](double x, double y) {
                        return w + (x - cx) * prove[size_t(i)].first +
                               (y - cy) * prove[size_t(i)].second;
                    };
                    t.ZR1 = z(t.XA, t.YA);
                    t.ZR2 = z(t.XB, t.YB);
                    t.ZR3 = z(t.XC, t.YC);
                },
                volumi);
        int migliore = 0;
        double minimo = 0, massimo = 0;
        for (int i = 0; i < 5; ++i) {
            // Cut is negative, so subtracting it gives the total earth moved: fill 120 and cut
            // -100 make 220.
            const double mosso = volumi[size_t(i)].Riporto - volumi[size_t(i)].Sterro;
            // The strict comparison keeps the current plane on a tie, so the search refines its
            // step instead of wandering among equal trials.
            if (i == 0 || mosso < minimo) {
                minimo = mosso;
                migliore = i;
            }
            massimo = i == 0 ? mosso : std::max(massimo, mosso);
            AggiornaFinestraAttesa(AttesaProgresso, i + 1, QString());
        }
        // No neighbour improved, so the step shrinks from 0.01 to 0.002, then 0.0004. If the
        // trials move 500, 480, 510, 530 and 505, the second wins, the slopes shift there and the
        // step stays.
        if (migliore == 0)
            passo /= 5;
        esito.PendEst = prove[size_t(migliore)].first;
        esito.PendNord = prove[size_t(migliore)].second;
        esito.Riporto = volumi[size_t(migliore)].Riporto;
        esito.Sterro = volumi[size_t(migliore)].Sterro;
        // Tested after the best trial has been taken, so slopes and volumes belong to the same
        // plane. Without triangles all trials are zero and the search ends at once with flat
        // slopes.
        if (massimo - minimo < ToleranzaSpostamento) {
            esito.Raggiunta = true;
            break;
        }
        // Asked only when the search has not just succeeded, so a stop cannot discard a plane
        // already found.
        if (InterruzioneConfermata()) {
            esito.Interrotta = true;
            break;
        }
    }
    return esito;
}

// Finds the balancing elevation of each model, stores it in Q_COMP and then either reports it or
// goes on to the inclinations. The result is true only if the job's first model had an elevation
// and the final step succeeded.
bool CalcolaQuotaCompenso(int conInclinazione, int mostra) {
    Clessidra clessidra;
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    const QStringList modelli = LeggiModelliPunti(nullptr, lavoro);
    Tabella triangoli;
    int esito = 0;
    // The empty name checks every model together, so one unknown elevation in any of them stops
    // the whole run before anything is written.
    if (!ApriTriangoliPiano(triangoli, QString(), esito))
        return false;
    std::vector<ITri> tutti;
    {
        FaseAttesa attesa(Traduci("Caricamento dati..."), triangoli.ContaRecord(), 1000);
        tutti = LeggiTriangoliModello(triangoli, QString());
    }
    ChiudiTabella(triangoli);
    Tabella info;
    if (!ApriInfo(info))
        return false;
    QStringList relazione = IntestazioneCompenso(), elenco;
    bool primoFatto = false;
    {
        FaseAttesa attesa(Traduci("Calcolo volume in corso..."), int(modelli.size()), 1);
        for (int m = 0; m < modelli.size(); ++m) {
            const QString modello = modelli[m].trimmed().toUpper();
            std::vector<ITri> delModello;
            // The table is read once for all models, and each model's triangles are picked out by
            // the QUOTA text the reader has normalised.
            for (const ITri& t : tutti)
                if (t.QUOTA == modello)
                    delModello.push_back(t);
            relazione << TraduciFormato("Strato/Modello: %s", {LeggiNomeModello(lavoro, modello)});
            const std::optional<double> q = QuotaCompensoTriangoli(delModello);
            if (q) {
                relazione << TraduciFormato("La quota di progetto del piano orizzontale di "
                                            "compenso è di m. %s",
                                            {Fisso(*q, 4)});
                if (const int r = RigaInfoModello(info, modello); r >= 0)
                    info.ScriviReale(r, "Q_COMP", *q);
                // This is the "model|elevation" entry InclinazioneModello takes apart; models
                // without an elevation are left out, so the search never sees them.
                elenco << modello + '|' + QString::number(*q, 'g', 15);
                primoFatto = primoFatto || m == 0;
            } else {
                relazione << Traduci("Impossibile determinare la quota di progetto del piano "
                                     "orizzontale di compenso");
            }
            relazione << QStringLiteral("   ");
            attesa.Avanza(m + 1);
        }
    }
    // Closed before the inclination search, which opens the same table again for each model and
    // writes to it.
    if (ChiudiTabella(info) != 0) {
        AvvisaLavoroInaccessibile();
        return false;
    }
    // With inclinations the report written is the one of that search; the balancing rows gathered
    // above are saved only on the other path.
    if (conInclinazione) {
        const bool inclinazioni = CalcolaInclinazioneMedia(elenco, mostra);
        return inclinazioni && primoFatto;
    }
    return Salva(relazione, mostra != 0) && primoFatto;
}

// Runs the search on each "model|elevation" entry and gathers the sections in one report. True
// only if every model reached a result and the report was written.
bool CalcolaInclinazioneMedia(const QStringList& lista, int mostra) {
    QStringList relazione{QStringLiteral("   "), QStringLiteral("   "),
                          Centrato(TraduciFormato("Lavoro: %s", {GlobaliLavoro.NomeLavoro}))};
    bool tutti = true;
    {
        // The block closes the wait window before the report is shown, since an open one would
        // hold back input to the viewer.
        FaseAttesa attesa(Traduci("Calcolo in corso..."), 100, 1);
        for (int i = 0; i < lista.size(); ++i) {
            const EsitoModello esito = InclinazioneModello(lista[i], i == 0, relazione);
            // No report is written in this case, but the values stored by the models already done
            // remain in the tables.
            if (esito == EsitoModello::Fallito)
                return false;
            tutti = tutti && esito == EsitoModello::Fatto;
            if (esito == EsitoModello::Interrotto)
                break;
        }
    }
    // Saving comes first in the expression so that the report is written even when some model had
    // no result.
    return Salva(relazione, mostra != 0) && tutti;
}
