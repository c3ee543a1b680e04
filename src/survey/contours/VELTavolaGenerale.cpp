#include "survey/contours/VELTavolaGenerale.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/FunzioniVarie.h"
#include "platform/FileIni.h"
#include "platform/Traduzione.h"
#include "survey/contours/VELCurveLivello.h"
#include "survey/contours/VELDisegnaCurve.h"
#include "survey/dtm/VELDisegnaFacce.h"
#include "survey/dtm/VELDisegnaModelloDigitale.h"
#include "survey/dtm/VELDisegnaTriangoli.h"
#include "survey/dtm/VELTriangoli.h"
#include "survey/jobs/VELFoglio.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELDisegnaPlanimetriaPunti.h"

#include <array>

namespace {

const QString SezioneTavolaGenerale = QStringLiteral("TAVOLAGENERALE");
constexpr const char* CodiciTavola[] = {"PQ", "PCD", "TR", "CL", "FC", "MD"};

double RealeTesto(const FileIni& ini, const char* sezione, const char* chiave,
                  const char* predefinito) {
    return LeggiRealeDaTesto(ini.LeggiTesto(sezione, chiave, predefinito).trimmed(), 0);
}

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
    QString QBase, Passo;
    int TipoFacce = 0;
};

std::array<int, 4> ColoriFacceTavola(const FileIni& ini, int& colorazione) {
    const auto colore = [&ini](const char* chiave, int predefinito) {
        return ini.LeggiIntero("DISEGNAFACCE", chiave, predefinito);
    };
    switch (colorazione) {
    case FacceColoreSingolo:
        return {colore("0-Colore", 65280), -1, -1, -1};
    case FacceOrografia:
        return {colore("1-ColoreMin", 65280), colore("1-ColoreMax", 16777215), -1, -1};
    case FacceClassiQuota:
    case FacceClassiPendenza:
        return {0, 0, 0, 0};
    case FaccePendenze:
        return {colore("2-ColoreMin", 65280), colore("2-ColoreMax", 16777215), -1, -1};
    case FacceEsposizioni:
        return {colore("3-ColoreSud", 16776960), colore("3-ColoreEst", 65280),
                colore("3-ColoreNord", 255), colore("3-ColoreOvest", 65535)};
    case FacceColoreCasuale:
        return {65280, -1, -1, -1};
    default:
        colorazione = FacceColoreSingolo;
        return {65280, -1, -1, -1};
    }
}

PassaggiTavola LeggiPassaggi() {
    const FileIni ini(FileImpostazioniRilievo());
    PassaggiTavola p;
    p.QuotaScon = ini.LeggiBooleano("DISEGNAPLANIMETRIA", "DisQuotaScon", false);
    p.QuotaZero = ini.LeggiBooleano("DISEGNAPLANIMETRIA", "DisPuntiQuotaZero", false);
    p.AltezzaNumeri = RealeTesto(ini, "TESTI-TRIANGOLI", "NumHTesto", "1.8");
    p.Rotazione = ConvertiAngolo(AngoloUtenteAInterno,
                                 RealeTesto(ini, "TESTI-TRIANGOLI", "NumRotazione", "0"));
    p.EntitaTriangoli = int(RealeTesto(ini, "DISEGNATRIANGOLI", "Entita", "0"));
    p.Bordo = ini.LeggiBooleano("DISEGNATRIANGOLI", "Bordo", true);
    p.Curve = LeggiImpostazioniCurve(CurveDisegno, false);
    p.Curve.Equidistanza = p.Curve.Equidistanza.trimmed();
    p.UnitaPendenze = ini.LeggiIntero("Legenda", "UnitaPendenze", 2);
    p.Scomponi = ini.LeggiBooleano("Legenda", "Scomponi", true);
    p.Colorazione = int(RealeTesto(ini, "DISEGNAFACCE", "Colorazione", "0"));
    p.Colori = ColoriFacceTavola(ini, p.Colorazione);
    p.QBase = ini.LeggiTesto("MODELLO_DIGITALE", "QBase", "0").trimmed();
    p.Passo = ini.LeggiTesto("MODELLO_DIGITALE", "Passo", "0").trimmed();
    p.TipoFacce = ini.LeggiIntero("MODELLO_DIGITALE", "TipoFacce", 0);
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

QStringList VociTavolaGenerale() {
    return {QStringLiteral("Piano Quotato [PQ]"), QStringLiteral("Punti-Cont-Disc [PCD]"),
            QStringLiteral("Triangoli [TR]"),     QStringLiteral("Curve di Livello [CL]"),
            QStringLiteral("Facce [FC]"),         QStringLiteral("Modello Digitale [MD]")};
}

ImpostazioniTavolaGenerale LeggiImpostazioniTavolaGenerale() {
    const FileIni ini(FileImpostazioniRilievo());
    const QString& s = SezioneTavolaGenerale;
    ImpostazioniTavolaGenerale i;
    i.ScalaTesti = ini.LeggiIntero(s, "ScalaTesti", 2000);
    i.Layer = int(LeggiRealeDaTesto(ini.LeggiTesto(s, "Layer", "1"), 1));
    i.NuovoDisegno = int(LeggiRealeDaTesto(ini.LeggiTesto(s, "NuovoDisegno", "0"), 0));
    LeggiRigheTavola(ini, s, i);
    i.Colonne = ini.LeggiTesto(s, "Colonne", QString());
    return i;
}

bool ScriviImpostazioniTavolaGenerale(const ImpostazioniTavolaGenerale& i) {
    FileIni ini(FileImpostazioniRilievo());
    const QString& s = SezioneTavolaGenerale;
    return ini.ScriviIntero(s, "ScalaTesti", i.ScalaTesti) &&
           ini.ScriviIntero(s, "Layer", i.Layer) &&
           ini.ScriviIntero(s, "NuovoDisegno", i.NuovoDisegno) &&
           ini.ScriviIntero(s, "Gestione", i.Gestione) &&
           ini.ScriviReale(s, "DistRighe", i.DistRighe) &&
           ini.ScriviIntero(s, "NumRighe", i.NumRighe) &&
           ini.ScriviReale(s, "HTitolo", i.HTitolo) &&
           ini.ScriviTesto(s, "ElencoQuote", i.ElencoQuote) &&
           ini.ScriviTesto(s, "Colonne", i.Colonne);
}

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
    const double hTitolo = i.ScalaTesti * i.HTitolo / 1000;
    AffiancaModelli affianca(i.DistRighe, i.NumRighe);
    // The tiles in their order: by model then kind (tag 1) or by kind then model (tag 2).
    std::vector<std::pair<QString, QString>> tessere;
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
            affianca.Prossimo(x, y);
            DisegnaTessera(tipo, p, i, colonne, nomi, true, x, y);
            affianca.Disegnato(x, y);
            affianca.Titolo(EtichettaModello(colonna), hTitolo);
        } else {
            DisegnaTessera(tipo, p, i, colonne, nomi, false, x, y);
        }
    }
    if (i.Gestione == 1) {
        CalcolaEstensioneVisibile();
        DisegnaFoglio(StatoCAD.EstensioneMaxX, StatoCAD.EstensioneMinX, StatoCAD.EstensioneMaxY,
                      StatoCAD.EstensioneMinY);
    }
    MostraDisegnoRilievo();
    SalvaDisegnoRilievo(QStringLiteral("TAV_GEN_"), QString(), DomandaSovrascrittura::Sempre);
    return 0;
}
