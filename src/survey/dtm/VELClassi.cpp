/*
 * Builds, stores and draws the coloured value ranges of the current job. Stored legend settings
 * and a value range become ParametriClassi, GeneraClassi turns these into rows without touching
 * any file, and PreparaClassi writes the rows to the class table. DisegnaLegendaClassi later reads
 * that table back through LeggiClassi, so the table must be filled before the legend is drawn. The
 * file name from CreaNomeFileClassi is the only link between the two steps, and both must derive
 * it from the same kind and a matching index. Job name, folder and drawing lists come from the
 * globals GlobaliLavoro and StatoCAD.
 */
#include "survey/dtm/VELClassi.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADGlobali.h"
#include "foundation/DivisioneProtetta.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELModelli.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// All three colour channels at 255. Besides being the layer colour of frame and texts, it is the
// pale end of the cut and fill ramps in GeneraClassi.
constexpr int BiancoClassi = 16777215;
constexpr int LineaContinuaClassi = 2;

int CanaleColore(int colore, int spostamento) {
    return (colore >> spostamento) & 255;
}

int LayerClassi(const QString& nome, int colore) {
    return AggiungiLayer(nome, colore, LineaContinuaClassi, StatoCAD.ListaLayer, 0);
}

void LineaLegenda(int layer, double x1, double y1, double x2, double y2) {
    CreaEntitaLinea(x1, y1, 0, x2, y2, 0, {.Layer = layer, .Stato = CodiceDisegniRilievo});
}

// A text whose height is the plan distance from its point to its second point.
void TestoLegenda(const QString& testo, int layer, double x1, double y1, double x2, double y2,
                  double rotazione) {
    AggiungiTesto(testo, StatoCAD.StileTestoCorrente, {x1, y1, 0}, {x2, y2, 0}, rotazione, 1,
                  {.Layer = layer, .Stato = CodiceDisegniRilievo});
}

// The decimals are clamped here as well as in LeggiImpostazioniLegenda, so a caller with an
// unchecked count still gets a readable number.
QString NumeroLegenda(double valore, int decimali) {
    return QString::number(valore, 'f', std::clamp(decimali, 0, 10));
}

// The slopes of the inclined design plane that made the model; nothing for any other model.
bool PendenzePianoInclinato(const QString& campo, double& inclX, double& inclY) {
    // Both results start as unknown, so every early exit leaves the caller with the sentinel
    // rather than with stale slopes.
    inclX = inclY = QuotaSconosciuta;
    const QString file = FileInfoLavoro();
    if (campo.trimmed().isEmpty() || !EsisteFile(file))
        return false;
    Tabella info;
    if (!info.Apri(file))
        return false;
    for (int r = 0; r < info.ContaRecord(); ++r) {
        // Names are compared trimmed on both sides, because table text may carry padding. Deleted
        // rows are passed over.
        if (info.Cancellato(r) || info.LeggiTesto(r, "CAMPO").trimmed() != campo.trimmed())
            continue;
        const QString origine = info.LeggiTesto(r, "ORIGINE").trimmed();
        if (origine == "I1" || origine == "I2" || origine == "I3") {
            inclX = info.LeggiReale(r, "INCL_X");
            inclY = info.LeggiReale(r, "INCL_Y");
        }
        // The first live row of the model decides, even when its origin is not an inclined plane;
        // later rows with the same name are not looked at.
        break;
    }
    const auto ignota = [](double v) {
        return std::abs(v - QuotaSconosciuta) < TolleranzaGeometrica;
    };
    // Both slopes must be known. A row with only one of them filled counts as no plane, and no
    // graph is drawn. The comparison uses a tolerance because the value comes back from a table.
    return !ignota(inclX) && !ignota(inclY);
}

// The slope is a plain ratio, not an angle or a percentage. With 0.02 and d = 1 the text reads
// "0.0 - cm. 200.0 / mt. 100", since 0.02 * 10000 = 200 cm over 100 m.
QString TestoPendenza(double pendenza, int d) {
    return NumeroLegenda(pendenza, d) + " - " +
           TraduciFormato("cm. %s / mt. 100", {NumeroLegenda(pendenza * 10000, d)});
}

// The graph of the plane's two slopes right of the legend: an East and a North axis with
// their arrow heads, the title and the two slopes along the axes.
void DisegnaGraficoPendenze(const ImpostazioniLegenda& i, double h, double destra, double y,
                            const QString& campo) {
    double inclX = 0, inclY = 0;
    if (!PendenzePianoInclinato(campo, inclX, inclY))
        return;
    const int layer = LayerClassi(Traduci("PENDENZE"), BiancoClassi);
    // The graph is as tall as the legend frame: its base b is the frame's lower edge, y - 10h, and
    // b + H = y + h is the upper one. The unit s, a tenth of H, sets both the gap from the frame
    // and the size of the arrow heads.
    const double H = 11 * h, s = H / 10, r = destra + s, b = y - 10 * h;
    // The first two rows are the axes, which cross at (r + s, b + s). The next three close the
    // East arrow head and the last three the North one.
    const double linee[8][4] = {
        {r, b + s, r + H, b + s},
        {r + s, b, r + s, b + H},
        {r + H, b + s, r + H - s, b + 2 * s},
        {r + H, b + s, r + H - s, b},
        {r + H - s, b + 2 * s, r + H - s, b},
        {r + s, b + H, r, b + H - s},
        {r + 2 * s, b + H - s, r + s, b + H},
        {r, b + H - s, r + 2 * s, b + H - s},
    };
    for (const auto& l : linee)
        LineaLegenda(layer, l[0], l[1], l[2], l[3]);
    TestoLegenda(i.TitPend, layer, r + 3 * s, y - 1.5 * h, r + 3 * s, y - 0.5 * h, 0);
    TestoLegenda(TestoPendenza(inclX, i.Decimali), layer, r + 2 * s, b + 1.5 * s, r + 2 * s,
                 b + 1.5 * s + h / 2, 0);
    // Turned by 270 degrees the text runs downwards along the North axis, and its "up" points to
    // +x. The second point is therefore shifted in x, not in y, to give the height h / 2.
    TestoLegenda(TestoPendenza(inclY, i.Decimali), layer, r + 1.5 * s, b + H - 2 * s,
                 r + 1.5 * s + h / 2, b + H - 2 * s, 3 * std::numbers::pi / 2);
}

} // namespace

QString CreaNomeFileClassi(int tipo, int indice) {
    QString suffisso;
    switch (tipo) {
    case ClassiQuota:
        suffisso = "_Q";
        break;
    case ClassiPendenza:
        suffisso = "_P";
        break;
    case ClassiDeltaQuota:
        suffisso = "_S";
        break;
    case ClassiSpessore:
        suffisso = "_R";
        break;
    default:
        break;
    }
    // Only 1 and 2 add a digit, for any kind: elevation with index 2 gives <job>_Q2.CLS, with
    // index 0 <job>_Q.CLS. An unknown kind has no suffix at all.
    if (indice == 1 || indice == 2)
        suffisso += QString::number(indice);
    // Folder and job name are joined without a separator, so CartellaLavori must already end with
    // one.
    return GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + suffisso + ".CLS";
}

QString NomeTipoClassi(int tipo) {
    switch (tipo) {
    case ClassiQuota:
        return Traduci("Quota");
    case ClassiPendenza:
        return Traduci("Pendenza");
    case ClassiDeltaQuota:
    case ClassiSpessore:
        return Traduci("Delta quota");
    default:
        return Traduci("Valore");
    }
}

// For an angle of pi / 4, unit 2 gives 100, unit 5 gives 45 and unit 6 gives 50. Unit 4, radians,
// has no case of its own and passes through the default.
double ConvertiPendenza(int unita, double angolo) {
    switch (unita) {
    case 0:
        return std::tan(angolo);
    case 1:
        return 10 * std::tan(angolo);
    case 2:
        return 100 * std::tan(angolo);
    case 3:
        return 1000 * std::tan(angolo);
    case 5:
        return angolo * 180 / std::numbers::pi;
    case 6:
        return angolo * 200 / std::numbers::pi;
    default:
        return angolo;
    }
}

int InterpolaColore(int c0, int c1, double p) {
    // A percentage that is not finite is taken as 100, the far colour. The check comes before the
    // clamp because clamping would let a NaN through to the integer conversion below.
    p = std::isfinite(p) ? std::clamp(p, 0.0, 100.0) : 100.0;
    int colore = 0;
    for (int spostamento : {0, 8, 16}) {
        // The difference b - a may be negative, so the ramp works in both directions. Halfway from
        // 0 to 255 gives 128, while halfway from 255 to 0 gives 255 - 128 = 127.
        const int a = CanaleColore(c0, spostamento), b = CanaleColore(c1, spostamento);
        // Halves go to the even integer, as the rounding mode of the machine gives them.
        const int canale = a + int(std::nearbyint((b - a) * p / 100));
        colore |= std::clamp(canale, 0, 255) << spostamento;
    }
    return colore;
}

// Both corrections move only the lowest channel by one step, so the change cannot be seen on
// screen.
int CorreggiColoreEstremo(int colore) {
    if (colore == 0)
        return 1;
    return colore == BiancoClassi ? BiancoClassi - 1 : colore;
}

double InizioPredefinitoClassi(double minimo) {
    double inizio = std::trunc(minimo);
    // Truncation goes towards zero: 2.7 gives 2, but -2.3 gives -2, above the minimum, and is
    // lowered to -3. For -0.5 the truncated value is zero and not negative, so the second test is
    // the one that lowers it to -1. A whole negative minimum is lowered too: -3 gives -4.
    if (inizio < 0 || inizio > minimo)
        inizio -= 1;
    return inizio;
}

double PassoPredefinitoClassi(double minimo, double massimo) {
    // A range of 37 gives 3.7 and a step of 3; a range of 5 gives 0.5; a range of 0.45 gives 0.045
    // and a step of 0.04. Below a range of 0.1 the result is 0, which GeneraClassi raises to
    // 0.001.
    const double d = (massimo - minimo) / 10;
    if (d > 1)
        return std::trunc(d);
    if (d <= 0.1)
        return std::trunc(d * 100) / 100;
    return std::trunc(d * 10) / 10;
}

ClassiGenerate GeneraClassi(const ParametriClassi& p) {
    // The parameters go back as received unless a branch below corrects them, so the caller can
    // always show what the result carries.
    ClassiGenerate g{{}, p.Parametro1, p.Parametro2};
    const double min = p.Minimo, max = p.Massimo;
    if (std::abs(min - max) < TolleranzaGeometrica || p.Tipo < ClassiQuota ||
        p.Tipo > ClassiSpessore)
        return g;
    const bool spessore = p.Tipo == ClassiSpessore;
    const auto riga = [&g](double a, double b, int colore) { g.Righe.push_back({a, b, colore}); };
    // With range 0 to 10 and bounds 7 and 3, the rows are 0-3 in Colore3, 3-7 in Colore1 and 7-10
    // in Colore3. An outer row is made only where the range extends past a bound. Thickness has no
    // such subdivision and ends up with no rows.
    if (p.Suddivisione == PerRange && !spessore) {
        const double lo = std::min(p.Parametro1, p.Parametro2);
        const double hi = std::max(p.Parametro1, p.Parametro2);
        if (lo > min)
            riga(min, lo, p.Colore3);
        riga(lo, hi, p.Colore1);
        if (hi < max)
            riga(hi, max, p.Colore3);
    } else if (p.Suddivisione == PerPasso) {
        // The corrections must precede the row count: they guarantee a finite start and a step of
        // at least 0.001, so the division is meaningful and the loop advances.
        double a = p.Parametro1, d = p.Parametro2;
        if (!std::isfinite(a) || a > max)
            g.Parametro1 = a = min;
        if (!std::isfinite(d) || d < 0.001)
            g.Parametro2 = d = 0.001;
        if ((max - a) / d >= MassimoRigheClassi) {
            g.TroppeRighe = true;
            return g;
        }
        // The share of the ramp covered by one step. From 0 to 10 by 3 it is 30, so the rows
        // starting at 0, 3, 6 and 9 take 0, 30, 60 and 90 per cent. The last row is not cut at the
        // maximum and ends at 12.
        const double q = d * 100 / (max - a);
        for (double percento = 0; a < max; percento += q) {
            const double b = a + d;
            int colore = 0;
            if (!spessore)
                colore = InterpolaColore(p.Colore1, p.Colore3, percento);
            else if (a < 0 && b < 0)
                colore = InterpolaColore(p.Colore2, p.Colore1, DividiValori(a * 100, min, 100));
            else if (a > 0 && b > 0)
                colore = InterpolaColore(p.Colore2, p.Colore3, DividiValori(a * 100, max, 100));
            else
                colore = p.Colore2;
            riga(a, b, colore);
            a = b;
        }
    } else if (p.Suddivisione == PerDivisioni) {
        // Written as a negated comparison so that a NaN is refused too, before the conversion to
        // int, which is undefined for values out of range.
        if (!(std::abs(p.Parametro1) < MassimoRigheClassi)) {
            g.TroppeRighe = true;
            return g;
        }
        int n = int(p.Parametro1);
        // At least two divisions, because the ramp below divides by n - 1. With n = 5 the rows
        // take 0, 25, 50, 75 and 100 per cent, so both end colours are reached.
        if (n < 2)
            n = 2;
        g.Parametro1 = n;
        const double lo = min, hi = max, d = (hi - lo) / n;
        // Example with range -4 to 4, n = 8 and zone -1 to 1: row -4 to -3 takes the full cut
        // colour and -3 to -2 takes 75 per cent of it. Row -2 to -1 only touches the zone, and
        // that is enough for the transition colour. The fill side is scaled on hi - d, the start
        // of the last row, so that row gets the full colour.
        const double z1 = std::min(p.Zona1, p.Zona2), z2 = std::max(p.Zona1, p.Zona2);
        for (int i = 0; i < n; ++i) {
            const double a = lo + i * d, b = a + d;
            int colore = 0;
            if (!spessore)
                colore = InterpolaColore(p.Colore1, p.Colore3, i * 100.0 / (n - 1));
            else if (b < z1)
                colore = InterpolaColore(BiancoClassi, p.Colore1, DividiValori(a * 100, lo, 100));
            else if (a > z2)
                colore =
                    InterpolaColore(BiancoClassi, p.Colore3, DividiValori(a * 100, hi - d, 100));
            else
                colore = p.Colore2;
            riga(a, b, colore);
        }
    }
    return g;
}

// Every index other than 1 and 2 shares the plain "Legenda" section, matching the digits used by
// CreaNomeFileClassi.
QString SezioneLegenda(int indice) {
    return indice == 1 || indice == 2 ? QStringLiteral("Legenda%1").arg(indice)
                                      : QStringLiteral("Legenda");
}

// These four stay outside the unnamed namespace because the header declares them extern; that
// earlier declaration is what gives a constexpr object external linkage. This one names its
// section outright, while the colours take theirs from the part passed in.
constexpr Impostazione<bool> ScomponiLegenda{FileImpostazioniRilievo, "Legenda", "Scomponi", true};
constexpr Impostazione<int> ColoreSterroLegenda{FileImpostazioniRilievo, "%1", "ColSterro", 65535};
constexpr Impostazione<int> ColorePassaggioLegenda{FileImpostazioniRilievo, "%1", "ColPassaggio",
                                                   BiancoClassi};
constexpr Impostazione<int> ColoreRiportoLegenda{FileImpostazioniRilievo, "%1", "ColRiporto", 255};

namespace {

// The section is the first part, the kind's number the second (keys marked (k)).
using Legenda = ImpostazioniLegenda;
// A key without %2 is shared by all kinds that use the section, so changing the text height or the
// colours for one kind changes them for the others.
constexpr CampoImpostazioni<Legenda> CampiLegenda[] = {
    {"%1", "UsaLegenda", &Legenda::UsaLegenda, true},
    {"%1", "DisPendenze", &Legenda::DisPendenze, true},
    {"%1", "HTesti", &Legenda::HTesti, "1.8"},
    {"%1", "Titolo%2", &Legenda::Titolo, "", PredefinitoDalRecord},
    {"%1", "UnitaPendenze", &Legenda::UnitaPendenze, 2},
    {"%1", "Decimali%2", &Legenda::Decimali, 3},
    {ScomponiLegenda, &Legenda::Scomponi},
    {"%1", "TitPend%2", &Legenda::TitPend, "Pendenze", TestoTradotto},
    {"%1", "Minimo", &Legenda::Minimo, ""},
    {"%1", "Massimo", &Legenda::Massimo, ""},
    {"%1", "Divisioni", &Legenda::Divisioni, 10},
    {ColoreSterroLegenda, &Legenda::ColSterro},
    {ColorePassaggioLegenda, &Legenda::ColPassaggio},
    {ColoreRiportoLegenda, &Legenda::ColRiporto},
};
constexpr GruppoImpostazioni<Legenda> ImpostazioniLegendaComuni{FileImpostazioniRilievo,
                                                                CampiLegenda};
// Only the subdivision the editor shows for the kind is written.
constexpr Impostazione<int> DivisionType{FileImpostazioniRilievo, "%1", "DivisionType",
                                         PerDivisioni};
// Numbered differently from SuddivisioneClassi: here 0 is by step and 1 by divisions.
// PreparaClassi translates it before filling ParametriClassi.
constexpr Impostazione<int> DivisionSpess{FileImpostazioniRilievo, "%1", "DivisionSpess", 1};

} // namespace

ImpostazioniLegenda LeggiImpostazioniLegenda(int tipo, int indice, bool perEditore) {
    const ParteIni parte{SezioneLegenda(indice), QString::number(tipo)};
    ImpostazioniLegenda i;
    // Set before the group is read, because the title's default is the one already in the record
    // and depends on the kind and the caller.
    i.Titolo =
        perEditore ? Traduci("Legenda ") + NomeTipoClassi(tipo).toLower() : Traduci("Legenda");
    ImpostazioniLegendaComuni.Leggi(i, parte);
    i.Decimali = std::clamp(i.Decimali, 0, 10);
    i.DivisionType = DivisionType.Valore(parte);
    i.DivisionSpess = DivisionSpess.Valore(parte);
    return i;
}

bool ScriviImpostazioniLegenda(int tipo, int indice, const ImpostazioniLegenda& i) {
    const ParteIni parte{SezioneLegenda(indice), QString::number(tipo)};
    // The subdivision is written only if the common group was, so a false result may mean that
    // part of the settings is already stored.
    const bool ok = ImpostazioniLegendaComuni.Scrivi(i, parte);
    if (tipo == ClassiSpessore)
        return ok && DivisionSpess.Scrivi(i.DivisionSpess, parte);
    return ok && DivisionType.Scrivi(i.DivisionType, parte);
}

std::optional<std::vector<ClasseTematica>> LeggiClassi(const QString& file) {
    if (!EsisteFile(file))
        return std::nullopt;
    Tabella t;
    if (!t.Apri(file))
        return std::nullopt;
    const int minimo = t.PosizioneCampo("MINIMO"), massimo = t.PosizioneCampo("MASSIMO"),
              colore = t.PosizioneCampo("COLORE");
    // A table without one of the three columns gives nothing, just like a missing file. A valid
    // table with no rows gives an empty vector instead, which the legend draws as an empty frame.
    if (minimo < 0 || massimo < 0 || colore < 0)
        return std::nullopt;
    std::vector<ClasseTematica> classi;
    for (int r = 0; r < t.ContaRecord(); ++r)
        if (!t.Cancellato(r))
            classi.push_back(
                {t.LeggiReale(r, minimo), t.LeggiReale(r, massimo), int(t.LeggiIntero(r, colore))});
    return classi;
}

bool PreparaFileClassi(const QString& file) {
    // An existing file is accepted by its presence alone; its columns are not checked here.
    return EsisteFile(file) || CreaTabellaDaStruct("CLASSI", file) == 0;
}

bool CopiaClassi(const QString& sorgente, const QString& destinazione, bool controlla) {
    if (controlla) {
        // The table object lives only inside this block, so it is destroyed before the copy starts
        // on the same file.
        Tabella t;
        const bool classi = t.Apri(sorgente) && t.PosizioneCampo("MINIMO") >= 0 &&
                            t.PosizioneCampo("MASSIMO") >= 0 && t.PosizioneCampo("COLORE") >= 0;
        if (!classi) {
            MostraMessaggio(
                TraduciFormato("Attenzione: il file %s non è una tabella di classi!", {sorgente}),
                MB_OK | MB_ICONWARNING);
            return false;
        }
    }
    QString errore;
    if (CopiaSostituendo(sorgente, destinazione, errore))
        return true;
    MostraMessaggio(TraduciFormato("Attenzione: impossibile copiare il file %s", {sorgente}) +
                        "\n(" + errore + ")",
                    MB_OK | MB_ICONWARNING);
    return false;
}

void ApriClassi(int tipo, int indice, QString& nome, double valore1, double valore2) {
    if (std::abs(valore1 - valore2) < TolleranzaGeometrica)
        MostraMessaggio(Traduci("Attenzione! Non è stata trovata nessuna diversità di ") +
                            NomeTipoClassi(tipo).toLower(),
                        MB_OK | MB_ICONWARNING);
    const QString file = CreaNomeFileClassi(tipo, indice);
    if (!PreparaFileClassi(file))
        return;
    // The bounds are put in order, but slopes are handed over still in radians; PreparaClassi, by
    // contrast, converts them itself.
    ServiziRilievo.EditorClassi(tipo, indice, file, std::min(valore1, valore2),
                                std::max(valore1, valore2));
    nome = file;
}

void PreparaClassi(int tipo, int indice, QString& nome, double valore1, double valore2) {
    if (std::abs(valore2 - valore1) < TolleranzaGeometrica)
        return;
    const QString file = CreaNomeFileClassi(tipo, indice);
    if (!PreparaFileClassi(file))
        return;
    Tabella t;
    if (ApriTabella(t, file) != 0)
        return;
    // A table that already has two rows is left alone, so classes set by the user survive. `nome`
    // stays unchanged in that case, as it does on every other early return.
    if (t.ContaRecord() >= 2)
        return;
    const ImpostazioniLegenda i = LeggiImpostazioniLegenda(tipo, indice, false);
    ParametriClassi p;
    p.Tipo = tipo;
    p.Minimo = std::min(valore1, valore2);
    p.Massimo = std::max(valore1, valore2);
    // Converted after ordering. The tangent grows steadily between -90 and 90 degrees, so the
    // minimum remains the minimum. The classes are thus stored in the unit of the settings, not in
    // radians.
    if (tipo == ClassiPendenza) {
        p.Minimo = ConvertiPendenza(i.UnitaPendenze, p.Minimo);
        p.Massimo = ConvertiPendenza(i.UnitaPendenze, p.Massimo);
    }
    p.Colore1 = i.ColSterro;
    p.Colore2 = i.ColPassaggio;
    p.Colore3 = i.ColRiporto;
    p.Zona1 = ConvertiTestoReale(i.Minimo);
    p.Zona2 = ConvertiTestoReale(i.Massimo);
    // Any other stored value becomes -1, which matches no branch of GeneraClassi, so no rows are
    // made and the table is kept.
    if (tipo == ClassiSpessore)
        p.Suddivisione = i.DivisionSpess == 0 ? PerPasso : i.DivisionSpess == 1 ? PerDivisioni : -1;
    else
        p.Suddivisione = i.DivisionType;
    switch (p.Suddivisione) {
    case PerRange:
        // Widened by a thousandth on both sides so that the inner range covers everything: 10 to
        // 20 gives the single row 9.999 to 20.001 in Colore1.
        p.Parametro1 = p.Minimo - 0.001;
        p.Parametro2 = p.Massimo + 0.001;
        break;
    case PerPasso:
        // For 12.4 to 49.4 the start is 12 and the step 3, which makes 13 rows, the last from 48
        // to 51.
        p.Parametro1 = InizioPredefinitoClassi(p.Minimo);
        p.Parametro2 = PassoPredefinitoClassi(p.Minimo, p.Massimo);
        break;
    default:
        p.Parametro1 = i.Divisioni;
        break;
    }
    const ClassiGenerate g = GeneraClassi(p);
    // A generation that makes nothing leaves the table as it was.
    if (!g.Righe.empty()) {
        t.Azzera();
        for (const ClasseTematica& c : g.Righe) {
            const int r = t.Aggiungi();
            t.ScriviReale(r, "MINIMO", c.Minimo);
            t.ScriviReale(r, "MASSIMO", c.Massimo);
            t.ScriviIntero(r, "COLORE", c.Colore);
        }
    }
    // The close comes first in the condition so that it runs even when no rows were made. `nome`
    // is given only after the table has closed without error.
    if (ChiudiTabella(t) == 0 && !g.Righe.empty())
        nome = file;
}

void DisegnaLegendaClassi(int tipo, int scala, int indice, double x0, double y0,
                          const QString& campo) {
    const ImpostazioniLegenda i = LeggiImpostazioniLegenda(tipo, indice, false);
    // The text height in drawing units, on which every other measure of the legend is based: 1.8
    // mm at scale 500 gives 0.9.
    const double h = scala * ConvertiTestoReale(i.HTesti) / 1000;
    const double x = x0 + 2 * h, y = y0 - 2 * h;
    double destra = x;
    if (i.UsaLegenda) {
        // Only elevations have separate tables for index 1 and 2; the other kinds read the one
        // without a digit, although their settings still come from the section of `indice`.
        const std::optional<std::vector<ClasseTematica>> classi =
            LeggiClassi(CreaNomeFileClassi(tipo, tipo == ClassiQuota ? indice : 0));
        if (!classi) {
            MostraMessaggio(Traduci("ATTENZIONE: E' necessario impostare le classi!"),
                            MB_OK | MB_ICONWARNING);
            return;
        }
        const int legenda = LayerClassi(Traduci("LEGENDA"), BiancoClassi);
        const int n = int(classi->size());
        // Each box is 2h wide and one h is left as margin, so 10 classes need 21h. A long title,
        // counted as h per character, can widen the frame, and 5h is the least.
        const double w = std::max({(2 * n + 1) * h, 5 * h, i.Titolo.size() * h});
        LineaLegenda(legenda, x - h, y + h, x + w, y + h);
        LineaLegenda(legenda, x - h, y - 10 * h, x + w, y - 10 * h);
        LineaLegenda(legenda, x - h, y + h, x - h, y - 10 * h);
        LineaLegenda(legenda, x + w, y + h, x + w, y - 10 * h);
        TestoLegenda(i.Titolo, legenda, x, y - 1.5 * h, x, y - 0.5 * h, 0);
        const auto etichetta = [&](double valore, double xk) {
            LineaLegenda(legenda, xk, y - 5 * h, xk, y - 5.5 * h);
            TestoLegenda(NumeroLegenda(valore, i.Decimali), legenda, xk - h / 4, y - 6 * h,
                         xk - h / 4, y - 5.5 * h, 3 * std::numbers::pi / 2);
        };
        for (int k = 0; k < n; ++k) {
            const ClasseTematica& c = (*classi)[size_t(k)];
            const double xk = x + 2 * k * h;
            const PuntoFaccia riquadro[4] = {{xk, y - 5 * h, 0},
                                             {xk + 2 * h, y - 5 * h, 0},
                                             {xk + 2 * h, y - 3 * h, 0},
                                             {xk, y - 3 * h, 0}};
            // The layer is named after the colour number, so classes of equal colour ask for the
            // same layer. The face itself is by layer and takes its colour from there.
            AggiungiFacciaRilievo(LayerClassi(QString::number(c.Colore), c.Colore), ColoreDaLayer,
                                  riquadro, 4);
            // The position the polyline head is about to take at the end of the list. It must be
            // read before the head is created, since the closing call below needs it.
            const int testa = int(StatoCAD.ListaEntita.size());
            CreaTestaPolilinea({.Stato = CodiceDisegniRilievo});
            // Five vertices for four corners: the index wraps, so the last repeats the first and
            // the outline closes.
            for (int v = 0; v <= 4; ++v)
                AggiungiVerticePolilinea(riquadro[v % 4].X, riquadro[v % 4].Y, 0, 0,
                                         int(StatoCAD.ListaEntita.size()),
                                         {.Layer = legenda, .Stato = CodiceDisegniRilievo});
            ImpostaChiusuraPolilinea(testa, xk, y - 5 * h, 0, xk, y - 5 * h, 0);
            // Only the lower bound is written, since the upper one is normally the next class's
            // lower bound. The last upper bound is added after the loop, where the test on n keeps
            // back() off an empty vector.
            etichetta(c.Minimo, xk);
        }
        if (n > 0)
            etichetta(classi->back().Massimo, x + 2 * n * h);
        destra = x + w;
    }
    // Independent of UsaLegenda: with the legend switched off, the graph is drawn from x instead
    // of from the frame's right edge.
    if (i.DisPendenze && tipo == ClassiPendenza)
        DisegnaGraficoPendenze(i, h, destra, y, campo);
}

void AggiungiFacciaRilievo(int layer, int colore, const PuntoFaccia* punti, int n) {
    const bool daLayer = colore == ColoreDaLayer;
    CreaTestaEntita(
        'F', colore, daLayer ? TipoLineaDaLayer : -2, 0, 0, 0, 0,
        {.Layer = layer, .TipoLinea = -2, .Colore = colore, .Stato = CodiceDisegniRilievo});
    for (int k = 0; k < n; ++k) {
        const PuntoFaccia& a = punti[k];
        // The index wraps, so the last side returns to the first point: with four points, side 3
        // runs from point 3 to point 0.
        const PuntoFaccia& b = punti[(k + 1) % n];
        AggiungiLatoEntita('F', a.X, a.Y, a.Z, b.X, b.Y, b.Z,
                           {.Colore = colore, .Stato = CodiceDisegniRilievo});
    }
}
