#include "survey/volumes/VELVolumeSopraSotto.h"

#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/IndiciVolumi.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELGrigliaPiana.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/volumes/PezziVolume.h"
#include "survey/volumes/VELGeometriaVolumi.h"

#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <new>
#include <numeric>
#include <utility>

using Volumi::IPunti;

namespace {

constexpr double Tol = TolleranzaGeometrica;
// The containment test takes points within the tolerance of a side; the boxes of the
// lookups take a far wider margin, which only adds candidates.
constexpr double MargineScatole = 1e-3;

// The wait window's gauge, moved in steps of a hundredth.
class Avanzamento {
  public:
    Avanzamento(const QString& messaggio, size_t massimo)
        : Passo(std::max<size_t>(1, massimo / 100)) {
        AggiornaFinestraAttesa(AttesaMessaggio, 0, messaggio);
        AggiornaFinestraAttesa(AttesaMassimo, int(std::min<size_t>(massimo, INT_MAX)), QString());
    }
    void Avanza() {
        if (++Fatti % Passo == 0)
            AggiornaFinestraAttesa(AttesaProgresso, int(std::min<size_t>(Fatti, INT_MAX)),
                                   QString());
    }

  private:
    size_t Passo, Fatti = 0;
};

// A triangle with its vertices ordered by X (A the smallest), carrying names, plan
// position and the first surface's elevations.
ITri OrdinatoPerX(const QString nomi[3], const double x[3], const double y[3], const double z[3],
                  const QString& modello) {
    const std::array<int, 3> o = OrdineVerticiPerX(x[0], x[1], x[2]);
    ITri t;
    t.VERTICE_A = nomi[o[0]], t.XA = x[o[0]], t.YA = y[o[0]], t.ZA = z[o[0]];
    t.VERTICE_B = nomi[o[1]], t.XB = x[o[1]], t.YB = y[o[1]], t.ZB = z[o[1]];
    t.VERTICE_C = nomi[o[2]], t.XC = x[o[2]], t.YC = y[o[2]], t.ZC = z[o[2]];
    t.QUOTA = modello;
    return t;
}

ITri CopiaPerX(const ITri& t, const QString& modello) {
    const QString nomi[3] = {t.VERTICE_A, t.VERTICE_B, t.VERTICE_C};
    const double x[3] = {t.XA, t.XB, t.XC}, y[3] = {t.YA, t.YB, t.YC}, z[3] = {t.ZA, t.ZB, t.ZC};
    return OrdinatoPerX(nomi, x, y, z, modello);
}

bool TreNote(double a, double b, double c) {
    return QuotaConosciuta(a) && QuotaConosciuta(b) && QuotaConosciuta(c);
}

RettangoloPiano Scatola(const ITri& t) {
    RettangoloPiano s = RettangoloPiano::DaPunti(t.XA, t.YA, t.XB, t.YB);
    s.Includi(t.XC, t.YC);
    return s;
}

// Every row of the triangles table (deleted ones passed over) as a triangle ordered by X,
// and the plan area of the model's own triangles.
void LeggiTriangoli(const Tabella& tabella, const QString& modello, std::vector<ITri>& triangoli,
                    double& areaModello) {
    const int n = tabella.ContaRecord();
    AggiornaFinestraAttesa(AttesaMassimo, n, QString());
    const int quota = tabella.PosizioneCampo("QUOTA");
    int campi[3][4];
    for (int k = 0; k < 3; ++k) {
        const QString lettera(QChar(u'A' + k));
        campi[k][0] = tabella.PosizioneCampo("VERTICE_" + lettera);
        campi[k][1] = tabella.PosizioneCampo("X" + lettera);
        campi[k][2] = tabella.PosizioneCampo("Y" + lettera);
        campi[k][3] = tabella.PosizioneCampo("Z" + lettera);
    }
    triangoli.reserve(size_t(n));
    for (int riga = 0; riga < n; ++riga) {
        if (riga % 1000 == 0)
            AggiornaFinestraAttesa(AttesaProgresso, riga, QString());
        if (tabella.Cancellato(riga))
            continue;
        QString nomi[3];
        double x[3], y[3], z[3];
        for (int k = 0; k < 3; ++k) {
            nomi[k] = NomeNormalizzato(tabella.LeggiTesto(riga, campi[k][0]));
            x[k] = tabella.LeggiReale(riga, campi[k][1]);
            y[k] = tabella.LeggiReale(riga, campi[k][2]);
            z[k] = tabella.LeggiReale(riga, campi[k][3]);
        }
        triangoli.push_back(
            OrdinatoPerX(nomi, x, y, z, NomeNormalizzato(tabella.LeggiTesto(riga, quota))));
        // Exact, as the volume engine measures its models: Heron's formula gives a sliver
        // under some 3.2e-4 m2 no area at all.
        if (triangoli.back().QUOTA == modello) {
            const ITri& t = triangoli.back();
            areaModello += AreaPianaTriangolo(t.XA, t.YA, t.XB, t.YB, t.XC, t.YC);
        }
    }
}

// The triangles by XA, ties in their order: sorted as positions and moved once, since the
// records are large.
void OrdinaTriangoliPerX(std::vector<ITri>& triangoli) {
    std::vector<int> ordine(triangoli.size());
    std::iota(ordine.begin(), ordine.end(), 0);
    std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
        return triangoli[size_t(a)].XA < triangoli[size_t(b)].XA;
    });
    std::vector<ITri> ordinati;
    ordinati.reserve(triangoli.size());
    for (int i : ordine)
        ordinati.push_back(std::move(triangoli[size_t(i)]));
    triangoli = std::move(ordinati);
}

// The model's triangles cut along the edges of each other model's triangles in turn, where
// the model is defined. False when a cut failed (the user was told).
bool SuddividiModello(const QString& modello, const QStringList& altri, const QString& lavoro,
                      const std::vector<ITri>& tutti, std::vector<ITri>& pezzi) {
    for (const ITri& t : tutti)
        if (t.QUOTA == modello)
            pezzi.push_back(t);
    for (const QString& altro : altri) {
        const size_t propri = pezzi.size();
        for (const ITri& t : tutti)
            if (t.QUOTA == altro)
                pezzi.push_back(t);
        if (pezzi.size() == propri)
            continue;
        PezziVolume sovrapposti;
        const int esito =
            CalcolaVolumiTraModelli(modello, altro, lavoro, &pezzi, {}, {}, sovrapposti);
        if (esito != 0) {
            // The engine has said why (or the user stopped it); a model without triangles,
            // memory run out or a stop need no second message.
            if (esito != 2 && esito != VolumiInterrotti && esito != VolumiSenzaMemoria)
                MostraMessaggio(Traduci("Attenzione: si è verificato un errore (1) durante "
                                        "l'elaborazione! Impossibile continuare"),
                                MB_OK | MB_ICONWARNING);
            return false;
        }
        std::vector<IPunti> punti;
        std::vector<ITri> volume;
        CreaTriangoliVolume(sovrapposti, punti, volume);
        sovrapposti.Svuota();
        pezzi.clear();
        for (const ITri& t : volume)
            if (TreNote(t.ZA, t.ZB, t.ZC))
                pezzi.push_back(CopiaPerX(t, modello));
    }
    return true;
}

// A model whose triangle coincides with a piece: its position among the pieces and the
// mean of its elevations.
struct Vicino {
    int Modello = -1;
    int Pezzo = -1;
};

// The model nearest above (or below) the piece's mean, each model judged on the first
// coinciding piece where all three of its elevations are known; the earlier model wins a tie.
Vicino ScegliVicino(const ITri& p, const std::vector<int>& coincidenti,
                    const std::vector<std::vector<std::array<double, 3>>>& quote, bool sopra) {
    const double media = (p.ZA + p.ZB + p.ZC) / 3;
    double migliore = QuotaSconosciuta;
    Vicino scelto;
    for (int k = 0; k < int(quote.size()); ++k) {
        for (int j : coincidenti) {
            const std::array<double, 3>& z = quote[size_t(k)][size_t(j)];
            if (!TreNote(z[0], z[1], z[2]))
                continue;
            const double mk = (z[0] + z[1] + z[2]) / 3;
            if ((sopra ? mk >= media : mk <= media) && std::abs(mk - media) < migliore) {
                migliore = std::abs(mk - media);
                scelto = {k, j};
            }
            break;
        }
    }
    return scelto;
}

// The elevation of the chosen triangle at the vertex (x, y): that of its vertex at the same
// plan position; unknown when none is there.
double QuotaAlVertice(const ITri& scelto, const std::array<double, 3>& quote, double x, double y) {
    const double xs[3] = {scelto.XA, scelto.XB, scelto.XC},
                 ys[3] = {scelto.YA, scelto.YB, scelto.YC};
    for (int k = 0; k < 3; ++k)
        if (std::abs(xs[k] - x) < Tol && std::abs(ys[k] - y) < Tol)
            return quote[size_t(k)];
    return QuotaSconosciuta;
}

// A number in the general form of 15 significant digits ("." as separator, an exponent
// only for very large or very small values), appended to the trace.
void AggiungiNumero(QByteArray& traccia, double valore) {
    char testo[32];
    const auto fine =
        std::to_chars(testo, testo + sizeof testo, valore, std::chars_format::general, 15);
    traccia.append(testo, fine.ptr - testo);
}

// The piece's prism against the chosen model, its fill or cut added to the totals and its
// four lines to the trace (CR LF).
void CalcolaPrismaVicino(ITri& p, const ITri& scelto, const std::array<double, 3>& quote,
                         double& riporto, double& sterro, QByteArray& traccia) {
    const double z2[3] = {QuotaAlVertice(scelto, quote, p.XA, p.YA),
                          QuotaAlVertice(scelto, quote, p.XB, p.YB),
                          QuotaAlVertice(scelto, quote, p.XC, p.YC)};
    p.ZR1 = z2[0], p.ZR2 = z2[1], p.ZR3 = z2[2];
    // Measured exactly: the cuts along three triangulations leave slivers that Heron's
    // formula would count as nothing, with their volume.
    p.AREA = AreaPianaTriangolo(p.XA, p.YA, p.XB, p.YB, p.XC, p.YC);
    // A vertex without its elevation makes no prism.
    if (!TreNote(z2[0], z2[1], z2[2]))
        return;
    const double volume = ((z2[0] - p.ZA) + (z2[1] - p.ZB) + (z2[2] - p.ZC)) / 3 * p.AREA;
    if (volume > 0)
        p.RIPORTO = volume, riporto += volume;
    else if (volume < 0)
        p.STERRO = volume, sterro += volume;
    const double x[3] = {p.XA, p.XB, p.XC}, y[3] = {p.YA, p.YB, p.YC}, z1[3] = {p.ZA, p.ZB, p.ZC};
    for (int k = 0; k < 3; ++k) {
        AggiungiNumero(traccia, x[k]);
        traccia.append(',');
        AggiungiNumero(traccia, y[k]);
        traccia.append(',');
        AggiungiNumero(traccia, z1[k]);
        traccia.append('/');
        AggiungiNumero(traccia, z2[k]);
        traccia.append("\r\n");
    }
    AggiungiNumero(traccia, p.AREA);
    traccia.append(" = ");
    AggiungiNumero(traccia, volume);
    traccia.append("\r\n");
}

void AzzeraSuperficie2(ITri& p) {
    p.ZR1 = p.ZR2 = p.ZR3 = QuotaSconosciuta;
    p.NZA = p.NZB = p.NZC = 0;
    p.AREA = p.AREA1 = p.AREA2 = p.AREA3 = 0;
    p.STERRO = p.STERRO1 = p.STERRO2 = p.STERRO3 = 0;
    p.RIPORTO = p.RIPORTO1 = p.RIPORTO2 = p.RIPORTO3 = 0;
}

// The name of the first point at (x, y) within the tolerance; when there is none, a new
// point named by the number `numero` with these elevations, whose name is returned.
QString CercaAggiungiPunto(std::vector<IPunti>& punti, IndicePuntiVicini& indice, int numero,
                           double x, double y, double z1, double z2) {
    const int trovato = indice.Cerca(x, y);
    if (trovato >= 0)
        return punti[size_t(trovato)].Nome;
    indice.Aggiungi(x, y);
    punti.push_back({QString::number(numero), x, y, z1, z2, 0});
    return punti.back().Nome;
}

// One volume triangle per piece, its vertices shared by position.
void CreaUscita(const std::vector<ITri>& pezzi, std::vector<ITri>& triangoli,
                std::vector<IPunti>& punti) {
    IndicePuntiVicini indice(Tol);
    indice.Riserva(pezzi.size() * 3);
    triangoli.reserve(pezzi.size());
    int contatore = 0;
    for (const ITri& p : pezzi) {
        ITri t;
        const double x[3] = {p.XA, p.XB, p.XC}, y[3] = {p.YA, p.YB, p.YC};
        const double z1[3] = {p.ZA, p.ZB, p.ZC}, z2[3] = {p.ZR1, p.ZR2, p.ZR3};
        QString* nomi[3] = {&t.VERTICE_A, &t.VERTICE_B, &t.VERTICE_C};
        for (int k = 0; k < 3; ++k)
            *nomi[k] = CercaAggiungiPunto(punti, indice, ++contatore, x[k], y[k], z1[k], z2[k]);
        t.XA = p.XA, t.YA = p.YA, t.ZA = p.ZA, t.ZR1 = p.ZR1;
        t.XB = p.XB, t.YB = p.YB, t.ZB = p.ZB, t.ZR2 = p.ZR2;
        t.XC = p.XC, t.YC = p.YC, t.ZC = p.ZC, t.ZR3 = p.ZR3;
        t.NZA = p.ZR1 - p.ZA, t.NZB = p.ZR2 - p.ZB, t.NZC = p.ZR3 - p.ZC;
        t.AREA = p.AREA, t.AREA1 = p.AREA1, t.AREA2 = p.AREA2, t.AREA3 = p.AREA3;
        t.STERRO = p.STERRO, t.STERRO1 = p.STERRO1, t.STERRO2 = p.STERRO2, t.STERRO3 = p.STERRO3;
        t.RIPORTO = p.RIPORTO, t.RIPORTO1 = p.RIPORTO1, t.RIPORTO2 = p.RIPORTO2,
        t.RIPORTO3 = p.RIPORTO3;
        triangoli.push_back(std::move(t));
    }
}

bool ScriviTraccia(const QByteArray& traccia) {
    QSaveFile file(FileTracciaSopraSotto());
    return file.open(QIODevice::WriteOnly) && file.write(traccia) == traccia.size() &&
           file.commit();
}

int Fallisci(int esito, const QString& messaggio) {
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    if (!messaggio.isEmpty())
        MostraMessaggio(messaggio, MB_OK | MB_ICONWARNING);
    return esito;
}

} // namespace

QString FileTracciaSopraSotto() {
    return StatoCAD.CartellaTesti + QStringLiteral("VolumeSopraSotto.txt");
}

std::vector<std::array<double, 3>> CercaQuoteModelloSuPezzi(const std::vector<ITri>& ordinati,
                                                            const QString& modello,
                                                            const std::vector<ITri>& pezzi) {
    std::vector<int> posizioni;
    std::vector<RettangoloPiano> scatole;
    std::vector<double> inizi(ordinati.size());
    for (size_t i = 0; i < ordinati.size(); ++i) {
        const ITri& t = ordinati[i];
        inizi[i] = t.XA;
        if (t.QUOTA != modello)
            continue;
        posizioni.push_back(int(i));
        // The containment test takes no point outside a triangle's box, whatever its area.
        scatole.push_back(Scatola(t).Allargato(MargineScatole));
    }
    const GrigliaPiana griglia(std::move(scatole));
    std::vector<std::array<double, 3>> quote(
        pezzi.size(), {QuotaSconosciuta, QuotaSconosciuta, QuotaSconosciuta});
    std::vector<int> candidati;
    for (size_t i = 0; i < pezzi.size(); ++i) {
        const ITri& p = pezzi[i];
        // The walk stops at the first triangle whose smallest X passes the piece's largest.
        const long limite =
            std::upper_bound(inizi.begin(), inizi.end(), std::max({p.XA, p.XB, p.XC})) -
            inizi.begin();
        const double x[3] = {p.XA, p.XB, p.XC}, y[3] = {p.YA, p.YB, p.YC};
        for (int k = 0; k < 3; ++k) {
            griglia.Cerca({x[k], y[k], x[k], y[k]}, candidati);
            // A later triangle of the walk overwrites an earlier one's value: the last wins.
            for (auto c = candidati.rbegin(); c != candidati.rend(); ++c) {
                const int posizione = posizioni[size_t(*c)];
                const ITri& t = ordinati[size_t(posizione)];
                // The kernel's containment test, answered at once where its answer is certain.
                if (posizione >= limite ||
                    !PuntoInTriangolo(x[k], y[k], t.XA, t.YA, t.XB, t.YB, t.XC, t.YC))
                    continue;
                quote[i][size_t(k)] = CalcolaQuotaPianoTrePunti(x[k], y[k], t.XA, t.YA, t.ZA, t.XB,
                                                                t.YB, t.ZB, t.XC, t.YC, t.ZC);
                break;
            }
        }
    }
    return quote;
}

std::vector<std::vector<int>> CercaPezziCoincidenti(const std::vector<ITri>& pezzi) {
    // Pieces lie in plan: their elevations are not compared.
    const auto InPiano = [](const ITri& t) {
        return TriangoloXYZ{{{t.XA, t.YA, 0}, {t.XB, t.YB, 0}, {t.XC, t.YC, 0}}};
    };
    // Two triangles whose vertices coincide within the tolerance have centroids within it
    // too: the centroids' index offers every coinciding piece, and few others.
    IndicePuntiVicini baricentri(Tol);
    baricentri.Riserva(pezzi.size());
    for (const ITri& p : pezzi)
        baricentri.Aggiungi((p.XA + p.XB + p.XC) / 3, (p.YA + p.YB + p.YC) / 3);
    std::vector<std::vector<int>> coincidenti(pezzi.size());
    for (size_t i = 0; i < pezzi.size(); ++i) {
        const ITri& p = pezzi[i];
        baricentri.PercorriVicini((p.XA + p.XB + p.XC) / 3, (p.YA + p.YB + p.YC) / 3, [&](int j) {
            const ITri& q = pezzi[size_t(j)];
            if (ConfrontaTriangoliCoordinate(InPiano(p), InPiano(q)))
                coincidenti[i].push_back(j);
        });
        std::sort(coincidenti[i].begin(), coincidenti[i].end());
    }
    return coincidenti;
}

namespace {

int CalcolaSopraSotto(const QString& modello, bool sopra, const QString& lavoro,
                      std::vector<ITri>& triangoli, std::vector<IPunti>& punti,
                      RigaTabella registro, Tabella* tabellaTriangoli) {
    Clessidra clessidra;
    const QString modelloA = NomeNormalizzato(modello);
    AggiornaFinestraAttesa(AttesaApri, 100, Traduci("Caricamento dati..."));
    std::vector<ITri> tutti;
    double areaA = 0;
    if (tabellaTriangoli) {
        LeggiTriangoli(*tabellaTriangoli, modelloA, tutti, areaA);
    } else {
        Tabella propria;
        if (!propria.Apri(GlobaliLavoro.CartellaLavori + lavoro + QStringLiteral(".vet")))
            return Fallisci(SopraSottoLavoroInaccessibile,
                            Traduci("Attenzione: impossibile accedere al lavoro"));
        LeggiTriangoli(propria, modelloA, tutti, areaA);
    }
    if (tutti.empty())
        return Fallisci(
            SopraSottoSenzaTriangoli,
            TraduciFormato("Attenzione: lo strato/modello %s non contiene triangoli", {modelloA}));
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    QStringList altri;
    for (const QString& m : LeggiModelliPunti(nullptr, lavoro))
        if (NomeNormalizzato(m) != modelloA)
            altri.append(NomeNormalizzato(m));

    std::vector<ITri> pezzi;
    if (!SuddividiModello(modelloA, altri, lavoro, tutti, pezzi))
        return Fallisci(SopraSottoSovrapposizioneFallita, QString());
    UI().CursoreAttesa(true);

    AggiornaFinestraAttesa(AttesaApri, 100, Traduci("Elaborazione in corso (ricerca quote)..."));
    AggiornaFinestraAttesa(AttesaMassimo,
                           int(std::min<size_t>(altri.size() * pezzi.size(), INT_MAX)), QString());
    OrdinaTriangoliPerX(tutti);
    std::vector<std::vector<std::array<double, 3>>> quote;
    for (const QString& altro : altri) {
        quote.push_back(CercaQuoteModelloSuPezzi(tutti, altro, pezzi));
        AggiornaFinestraAttesa(AttesaProgresso,
                               int(std::min<size_t>(quote.size() * pezzi.size(), INT_MAX)),
                               QString());
    }
    tutti = {};
    const std::vector<std::vector<int>> coincidenti = CercaPezziCoincidenti(pezzi);

    double riporto = 0, sterro = 0;
    QByteArray traccia;
    Avanzamento gauge(Traduci("Calcolo volume in corso..."), pezzi.size());
    for (size_t i = 0; i < pezzi.size(); ++i) {
        gauge.Avanza();
        ITri& p = pezzi[i];
        AzzeraSuperficie2(p);
        const Vicino v = ScegliVicino(p, coincidenti[i], quote, sopra);
        if (v.Modello >= 0)
            CalcolaPrismaVicino(p, pezzi[size_t(v.Pezzo)],
                                quote[size_t(v.Modello)][size_t(v.Pezzo)], riporto, sterro,
                                traccia);
    }
    CreaUscita(pezzi, triangoli, punti);
    if (registro.Tab && !ScriviRigaRegistroVolumi(registro, {{"AREA_A", areaA},
                                                             {"TRIANG_A", double(pezzi.size())},
                                                             {"AREA_B", 0},
                                                             {"TRIANG_B", 0},
                                                             {"STERRO", sterro},
                                                             {"RIPORTO", riporto},
                                                             {"SCARTO", sterro + riporto}})) {
        triangoli.clear(), punti.clear();
        return Fallisci(SopraSottoLavoroInaccessibile,
                        Traduci("Attenzione: impossibile accedere al lavoro") + '\n' +
                            registro.Tab->Errore());
    }
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    if (!ScriviTraccia(traccia))
        MostraErrore(TraduciFormato("Impossibile scrivere il file %s", {FileTracciaSopraSotto()}),
                     MB_OK | MB_ICONERROR);
    return SopraSottoEseguito;
}

} // namespace

int CalcolaVolumeSopraSotto(const QString& modello, bool sopra, const QString& lavoro,
                            std::vector<ITri>& triangoli, std::vector<IPunti>& punti,
                            RigaTabella registro, Tabella* tabellaTriangoli) {
    triangoli.clear(), punti.clear();
    try {
        return CalcolaSopraSotto(modello, sopra, lavoro, triangoli, punti, registro,
                                 tabellaTriangoli);
    } catch (const std::bad_alloc&) {
        std::vector<ITri>().swap(triangoli);
        std::vector<IPunti>().swap(punti);
        return Fallisci(SopraSottoSenzaMemoria,
                        Traduci("Memoria insufficiente per il calcolo dei volumi"));
    }
}
