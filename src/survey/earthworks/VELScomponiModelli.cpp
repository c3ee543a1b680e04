#include "survey/earthworks/VELScomponiModelli.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/volumes/PezziVolume.h"
#include "survey/volumes/VELFunzioniVolumi.h"
#include "survey/volumes/VELGeometriaVolumi.h"
#include "survey/volumes/VELSovrapposizione.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

namespace {

constexpr double TolScomposizione = TolleranzaGeometrica;
// A vertex of the other model a centimetre from a point of the refinement (in E and in N)
// is not inserted. The pieces' polygons keep the engine's tolerance: merging their points
// at a centimetre would cut the corners of the slivers between the models and lose them.
constexpr double FusioneScomposizione = 0.01;

struct VerticeDoppio {
    QString Nome;
    double X = 0, Y = 0, Z1 = 0, Z2 = 0;
};

double AreaTrePunti(const VerticeDoppio& a, const VerticeDoppio& b, const VerticeDoppio& c) {
    return AreaPianaTriangolo(a.X, a.Y, b.X, b.Y, c.X, c.Y);
}

std::array<VerticeDoppio, 3> VerticiPezzo(const ITri& t) {
    return {VerticeDoppio{t.VERTICE_A, t.XA, t.YA, t.ZA, t.ZR1},
            VerticeDoppio{t.VERTICE_B, t.XB, t.YB, t.ZB, t.ZR2},
            VerticeDoppio{t.VERTICE_C, t.XC, t.YC, t.ZC, t.ZR3}};
}

void AssegnaVolume(double volume, double& sterro, double& riporto) {
    if (volume > 0)
        riporto = volume;
    else if (volume < 0)
        sterro = volume;
}

// The differences model 2 less model 1 at the vertices, below the tolerance 0; false when an
// elevation is unknown.
bool Differenze(const ITri& t, double d[3]) {
    const double z[6] = {t.ZA, t.ZB, t.ZC, t.ZR1, t.ZR2, t.ZR3};
    if (std::any_of(z, z + 6, [](double q) { return !QuotaConosciuta(q); }))
        return false;
    for (int k = 0; k < 3; ++k) {
        d[k] = z[k + 3] - z[k];
        if (std::abs(d[k]) < TolScomposizione)
            d[k] = 0;
    }
    return true;
}

// A part of a cut piece: three vertices with both elevations, the crossings counting 0.
ITri NuovaParte(const std::array<VerticeDoppio, 3>& v, double area, double volume) {
    ITri t;
    t.VERTICE_A = v[0].Nome, t.XA = v[0].X, t.YA = v[0].Y, t.ZA = v[0].Z1, t.ZR1 = v[0].Z2;
    t.VERTICE_B = v[1].Nome, t.XB = v[1].X, t.YB = v[1].Y, t.ZB = v[1].Z1, t.ZR2 = v[1].Z2;
    t.VERTICE_C = v[2].Nome, t.XC = v[2].X, t.YC = v[2].Y, t.ZC = v[2].Z1, t.ZR3 = v[2].Z2;
    t.AREA = area;
    AssegnaVolume(volume, t.STERRO, t.RIPORTO);
    return t;
}

// Cuts the piece at the zero line into its three parts, appended to the list; the piece
// keeps their areas and volumes in its fields 1 to 3.
void TagliaPezzo(std::vector<PezzoScomposto>& pezzi, size_t i, const double d[3]) {
    const std::array<VerticeDoppio, 3> v = VerticiPezzo(pezzi[i].T);
    // The crossing on side k (from vertex k to the next), when the side is crossed.
    std::optional<VerticeDoppio> p[3];
    for (int k = 0; k < 3; ++k) {
        const int j = (k + 1) % 3;
        const double lunghezza = CalcolaDistanza2D(v[k].X, v[k].Y, v[j].X, v[j].Y);
        const bool cambia =
            (d[k] < 0 && d[j] > 0) || (d[k] > 0 && d[j] < 0) || d[k] == 0 || d[j] == 0;
        const double t = cambia && d[k] != d[j] ? d[k] * lunghezza / (d[k] - d[j]) : 0;
        if (!(t > TolScomposizione) || lunghezza <= 0)
            continue;
        VerticeDoppio c;
        c.X = v[k].X + t * (v[j].X - v[k].X) / lunghezza;
        c.Y = v[k].Y + t * (v[j].Y - v[k].Y) / lunghezza;
        c.Z1 = CalcolaQuotaSuSegmento(v[k].X, v[k].Y, v[k].Z1, v[j].X, v[j].Y, v[j].Z1, c.X, c.Y);
        c.Z2 = CalcolaQuotaSuSegmento(v[k].X, v[k].Y, v[k].Z2, v[j].X, v[j].Y, v[j].Z2, c.X, c.Y);
        p[k] = c;
    }
    // The first side not crossed: the vertex opposite it lies alone on its side of the line.
    int libero = -1;
    for (int k = 0; k < 3 && libero < 0; ++k)
        if (!p[k])
            libero = k;
    if (libero < 0)
        return;
    // The parts by the side not crossed, the crossings Pk (on side k) counting 0: not AB:
    // (P1 P2 C) (P1 P2 A) (P1 B A); not BC: (P0 P2 A) (P0 P2 B) (C P2 B); not CA: (P0 P1 B)
    // (P0 P1 C) (P0 A C).
    struct Angolo {
        int Vertice; // -1 a crossing
        int Lato;
    };
    static constexpr Angolo Parti[3][3][3] = {
        {{{-1, 1}, {-1, 2}, {2, 0}}, {{-1, 1}, {-1, 2}, {0, 0}}, {{-1, 1}, {1, 0}, {0, 0}}},
        {{{-1, 0}, {-1, 2}, {0, 0}}, {{-1, 0}, {-1, 2}, {1, 0}}, {{2, 0}, {-1, 2}, {1, 0}}},
        {{{-1, 0}, {-1, 1}, {1, 0}}, {{-1, 0}, {-1, 1}, {2, 0}}, {{-1, 0}, {0, 0}, {2, 0}}}};
    std::array<std::array<VerticeDoppio, 3>, 3> parti;
    double dp[3][3];
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j) {
            const Angolo& angolo = Parti[libero][k][j];
            const bool incrocio = angolo.Vertice < 0;
            parti[size_t(k)][size_t(j)] = incrocio ? *p[angolo.Lato] : v[size_t(angolo.Vertice)];
            dp[k][j] = incrocio ? 0 : d[angolo.Vertice];
        }
    double* aree[3] = {&pezzi[i].T.AREA1, &pezzi[i].T.AREA2, &pezzi[i].T.AREA3};
    double* sterri[3] = {&pezzi[i].T.STERRO1, &pezzi[i].T.STERRO2, &pezzi[i].T.STERRO3};
    double* riporti[3] = {&pezzi[i].T.RIPORTO1, &pezzi[i].T.RIPORTO2, &pezzi[i].T.RIPORTO3};
    std::vector<ITri> nuove;
    for (int k = 0; k < 3; ++k) {
        const double area =
            AreaTrePunti(parti[size_t(k)][0], parti[size_t(k)][1], parti[size_t(k)][2]);
        const double volume = (dp[k][0] + dp[k][1] + dp[k][2]) / 3 * area;
        *aree[k] = area;
        AssegnaVolume(volume, *sterri[k], *riporti[k]);
        nuove.push_back(NuovaParte(parti[size_t(k)], area, volume));
    }
    pezzi[i].Marca = -10;
    for (ITri& t : nuove)
        pezzi.push_back({std::move(t), -3, 0});
}

} // namespace

void SpezzaTriangoliLineaZero(std::vector<PezzoScomposto>& pezzi) {
    const size_t originali = pezzi.size();
    for (size_t i = 0; i < pezzi.size(); ++i) {
        ITri& t = pezzi[i].T;
        AzzeraRisultati(t);
        double d[3];
        if (!Differenze(t, d))
            continue;
        t.NZA = d[0], t.NZB = d[1], t.NZC = d[2];
        const bool sotto = std::any_of(d, d + 3, [](double x) { return x < -TolScomposizione; });
        const bool sopra = std::any_of(d, d + 3, [](double x) { return x > TolScomposizione; });
        // A part appended by this pass lies on one side, its crossings counting 0.
        if (sotto && sopra && i < originali) {
            TagliaPezzo(pezzi, i, d);
            continue;
        }
        const std::array<VerticeDoppio, 3> v = VerticiPezzo(t);
        t.AREA = AreaTrePunti(v[0], v[1], v[2]);
        AssegnaVolume((d[0] + d[1] + d[2]) / 3 * t.AREA, t.STERRO, t.RIPORTO);
    }
    std::erase_if(pezzi, [](const PezzoScomposto& p) { return p.Marca == -10; });
}

namespace {

// The positions of a triangle table's vertex fields XA ... ZC and of QUOTA.
struct CampiTriangolo {
    int Posizioni[9];
    int Quota;
    explicit CampiTriangolo(const Tabella& t) : Quota(t.PosizioneCampo("QUOTA")) {
        static const char* const Nomi[9] = {"XA", "YA", "ZA", "XB", "YB", "ZB", "XC", "YC", "ZC"};
        for (int k = 0; k < 9; ++k)
            Posizioni[k] = t.PosizioneCampo(Nomi[k]);
    }
};

QString FileLavoroScomposto(const QString& lavoro, const char* estensione) {
    return GlobaliLavoro.CartellaLavori + lavoro + QString::fromLatin1(estensione);
}

class Scomposizione {
  public:
    Scomposizione(const QString& colonna1, const QString& colonna2,
                  const NuovoLavoroScomposto& nuovo)
        : Colonna1(NomeNormalizzato(colonna1)), Colonna2(NomeNormalizzato(colonna2)), Nuovo(nuovo) {
    }

    int Esegui() {
        const QString lavoro = GlobaliLavoro.NomeLavoro;
        if (ApriTabella(Triangoli, FileLavoroScomposto(lavoro, ".vet")) != 0) {
            MostraMessaggio(Traduci("Attenzione: impossibile accedere al lavoro"),
                            MB_OK | MB_ICONWARNING);
            return ScomposizioneSenzaLavoro;
        }
        if (const int esito = Sovrapponi(lavoro); esito != 0)
            return esito;
        UI().CursoreAttesa(true);
        AggiornaFinestraAttesa(AttesaApri, 100, Traduci("Ricalcolo delle quote..."));
        Quote();
        SpezzaTriangoliLineaZero(Pezzi);
        AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Ordinamento dello strato doppio..."));
        Gemelli();
        AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Marchiatura dei triangoli..."));
        Marca();
        AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Ricomposizione triangoli..."));
        Ricomponi();
        Triangoli.Chiudi();
        return NuovoLavoro();
    }

  private:
    // Loading, refinement and overlay of the volume engine, refining at a centimetre.
    int Sovrapponi(const QString& lavoro) {
        RegoleSovrapposizione regole;
        regole.FusioneAffinamento = FusioneScomposizione;
        regole.AngoloAlLatoOpposto = true;
        PezziVolume pezzi;
        const int esito = CalcolaVolumiTraModelli(Colonna1, Colonna2, lavoro, nullptr,
                                                  {&Triangoli, 0}, {}, pezzi, regole);
        if (esito != 0)
            return esito;
        std::vector<ITri> blocco;
        Pezzi.reserve(size_t(pezzi.ContaPezzi()) * 2);
        for (qsizetype da = 0; da < pezzi.ContaPezzi(); da += BloccoPezzi) {
            pezzi.Leggi(da, std::min(da + BloccoPezzi, pezzi.ContaPezzi()), blocco);
            for (ITri& t : blocco)
                Pezzi.push_back({std::move(t), -3, 0});
        }
        return 0;
    }

    // Each elevation the overlay left unknown, from the job's triangles of its model. A part
    // of one model that the other model covers after all goes: a vertex of the other model
    // within a centimetre of a corner is not inserted, and the corner's edges then meet that
    // model's boundary only at their far ends, so that the part would take in the whole
    // triangle over again.
    void Quote() {
        Avanzamento.Massimo(int(Pezzi.size()));
        int passo = 0, coperte = 0;
        double areaCoperta = 0;
        for (PezzoScomposto& p : Pezzi) {
            ITri& t = p.T;
            const bool soloPrimo =
                !QuotaConosciuta(t.ZR1) || !QuotaConosciuta(t.ZR2) || !QuotaConosciuta(t.ZR3);
            const bool soloSecondo =
                !QuotaConosciuta(t.ZA) || !QuotaConosciuta(t.ZB) || !QuotaConosciuta(t.ZC);
            const double xb = (t.XA + t.XB + t.XC) / 3, yb = (t.YA + t.YB + t.YC) / 3;
            if ((soloPrimo &&
                 QuotaConosciuta(CalcolaQuotaSuTriangoli(Triangoli, Colonna2, xb, yb))) ||
                (soloSecondo &&
                 QuotaConosciuta(CalcolaQuotaSuTriangoli(Triangoli, Colonna1, xb, yb)))) {
                p.Marca = -10;
                ++coperte;
                areaCoperta += std::abs(AreaPianaTriangolo(t.XA, t.YA, t.XB, t.YB, t.XC, t.YC));
                continue;
            }
            const double x[3] = {t.XA, t.XB, t.XC}, y[3] = {t.YA, t.YB, t.YC};
            double* z1[3] = {&t.ZA, &t.ZB, &t.ZC};
            double* z2[3] = {&t.ZR1, &t.ZR2, &t.ZR3};
            for (int k = 0; k < 3; ++k) {
                if (!QuotaConosciuta(*z1[k]))
                    *z1[k] = CalcolaQuotaSuTriangoli(Triangoli, Colonna1, x[k], y[k]);
                if (!QuotaConosciuta(*z2[k]))
                    *z2[k] = CalcolaQuotaSuTriangoli(Triangoli, Colonna2, x[k], y[k]);
            }
            Avanzamento.Posizione(++passo);
        }
        std::erase_if(Pezzi, [](const PezzoScomposto& p) { return p.Marca == -10; });
        if (coperte > 0)
            ScriviMessaggio(
                TraduciFormato("Attenzione: %s parti esterne all'altro modello scartate "
                               "(%s m²): l'altro modello le copre",
                               {QString::number(coperte), QString::number(areaCoperta, 'f', 6)}));
    }

    // The class of each piece and its twin on model 2; the pieces without model 1 go.
    void Gemelli() {
        const size_t conta = Pezzi.size();
        Pezzi.reserve(2 * conta);
        Avanzamento.Massimo(int(conta));
        for (size_t i = 0; i < conta; ++i) {
            PezzoScomposto& p = Pezzi[i];
            ITri& t = p.T;
            t.QUOTA = Colonna1;
            t.XBA = (t.XA + t.XB + t.XC) / 3;
            t.YBA = (t.YA + t.YB + t.YC) / 3;
            const double s = t.STERRO + t.STERRO1 + t.STERRO2 + t.STERRO3;
            const double r = t.RIPORTO + t.RIPORTO1 + t.RIPORTO2 + t.RIPORTO3;
            p.Marca = s != 0 && r == 0 ? 1 : r != 0 && s == 0 ? 2 : 3;
            if (QuotaConosciuta(t.ZR1) && QuotaConosciuta(t.ZR2) && QuotaConosciuta(t.ZR3)) {
                PezzoScomposto gemello = p;
                gemello.T.ZA = t.ZR1, gemello.T.ZB = t.ZR2, gemello.T.ZC = t.ZR3;
                gemello.T.QUOTA = Colonna2;
                Pezzi.push_back(std::move(gemello));
            }
            if (!QuotaConosciuta(Pezzi[i].T.ZA) || !QuotaConosciuta(Pezzi[i].T.ZB) ||
                !QuotaConosciuta(Pezzi[i].T.ZC))
                Pezzi[i].Marca = -10;
            Avanzamento.Posizione(int(i + 1));
        }
        std::erase_if(Pezzi, [](const PezzoScomposto& p) { return p.Marca == -10; });
        for (PezzoScomposto& p : Pezzi)
            p.Padre = -3;
    }

    // Each piece's row: the first triangle of its model, in table order, holding its
    // barycentre.
    void Marca() {
        Avanzamento.Massimo(int(Pezzi.size()));
        int passo = 0;
        for (PezzoScomposto& p : Pezzi) {
            p.Padre = CercaRigaTriangoloContenente(Triangoli, p.T.QUOTA, p.T.XBA, p.T.YBA);
            if (p.Padre < 0)
                p.Padre = -3;
            Avanzamento.Posizione(++passo);
        }
    }

    // A job triangle whose pieces cover it and share one class takes their place.
    void Ricomponi() {
        // The pieces by their row, in table order, each row's in list order.
        std::vector<std::pair<int, size_t>> perRiga;
        for (size_t i = 0; i < Pezzi.size(); ++i)
            if (Pezzi[i].Padre >= 0)
                perRiga.emplace_back(Pezzi[i].Padre, i);
        std::sort(perRiga.begin(), perRiga.end());
        Avanzamento.Massimo(int(perRiga.size()));
        const CampiTriangolo campi(Triangoli);
        std::vector<PezzoScomposto> ricomposti;
        std::vector<size_t> indici;
        for (size_t inizio = 0; inizio < perRiga.size();) {
            const int riga = perRiga[inizio].first;
            indici.clear();
            for (; inizio < perRiga.size() && perRiga[inizio].first == riga; ++inizio)
                indici.push_back(perRiga[inizio].second);
            Avanzamento.Posizione(int(inizio));
            const qint32 classe = Pezzi[indici.front()].Marca;
            double area = 0, sterro = 0, riporto = 0;
            bool unaClasse = true;
            for (size_t i : indici) {
                const ITri& t = Pezzi[i].T;
                unaClasse = unaClasse && Pezzi[i].Marca == classe;
                area += t.AREA + t.AREA1 + t.AREA2 + t.AREA3;
                sterro += t.STERRO + t.STERRO1 + t.STERRO2 + t.STERRO3;
                riporto += t.RIPORTO + t.RIPORTO1 + t.RIPORTO2 + t.RIPORTO3;
            }
            ITri r = LeggiRiga(campi, riga);
            const double areaRiga =
                CalcolaAreaTriangolo3D(r.XA, r.YA, 0, r.XB, r.YB, 0, r.XC, r.YC, 0);
            if (!unaClasse ||
                !(std::abs(area - areaRiga) < TolScomposizione + 0.01 * double(indici.size())))
                continue;
            for (size_t i : indici)
                Pezzi[i].Marca = -10;
            r.STERRO = sterro, r.RIPORTO = riporto;
            AltroModello(r);
            ricomposti.push_back({std::move(r), -3, classe});
        }
        std::erase_if(Pezzi, [](const PezzoScomposto& p) { return p.Marca == -10; });
        for (PezzoScomposto& p : ricomposti)
            Pezzi.push_back(std::move(p));
    }

    ITri LeggiRiga(const CampiTriangolo& c, int riga) const {
        ITri t;
        double* v[9] = {&t.XA, &t.YA, &t.ZA, &t.XB, &t.YB, &t.ZB, &t.XC, &t.YC, &t.ZC};
        for (int k = 0; k < 9; ++k)
            *v[k] = Triangoli.LeggiReale(riga, c.Posizioni[k]);
        t.QUOTA = Triangoli.LeggiTesto(riga, c.Quota);
        return t;
    }

    // The elevations of the other model at a recomposed triangle's vertices (999999.999
    // where it has none) and the differences model 2 less model 1 where both are known.
    void AltroModello(ITri& t) {
        const bool primo = NomeNormalizzato(t.QUOTA) == Colonna1;
        const QString& altro = primo ? Colonna2 : Colonna1;
        const double x[3] = {t.XA, t.XB, t.XC}, y[3] = {t.YA, t.YB, t.YC};
        const double z[3] = {t.ZA, t.ZB, t.ZC};
        double* zr[3] = {&t.ZR1, &t.ZR2, &t.ZR3};
        double* nz[3] = {&t.NZA, &t.NZB, &t.NZC};
        for (int k = 0; k < 3; ++k) {
            *zr[k] = CalcolaQuotaSuTriangoli(Triangoli, altro, x[k], y[k]);
            *nz[k] = QuotaConosciuta(*zr[k]) && QuotaConosciuta(z[k])
                         ? (primo ? *zr[k] - z[k] : z[k] - *zr[k])
                         : 0;
        }
    }

    // --- the new job ---

    int NuovoLavoro() {
        if (Tabella archivio; !archivio.Apri(ArchivioLavori())) {
            return Fallisci(
                ScomposizioneModello2Vuoto,
                Traduci("Attenzione: impossibile accedere all'archivio dei lavori (3)"));
        }
        // Nothing of the new job is in the jobs folder before the commit: a stop or an Esc
        // leaves it either missing, its name free, or whole and listed.
        LavoriNuovi nuovi(Traduci("Scomposizione modelli"));
        QString percorso = FileLavoroScomposto(Nuovo.Nome, ".vew");
        if (nuovi.Prepara(percorso) != 0) {
            Chiudi();
            return ScomposizioneErrore1;
        }
        NomeCreato = QFileInfo(percorso).completeBaseName();
        for (int k = 0; k < 6; ++k)
            nuovi.NomeModello(percorso, QStringLiteral("QUOTA%1").arg(k + 1),
                              Nuovo.NomiModelli[size_t(k)]);
        if (!Completa(nuovi, percorso))
            return Fallisci(ScomposizioneErrore1,
                            TraduciFormato("Il lavoro %s non è stato creato", {NomeCreato}));
        if (!nuovi.Conferma())
            return Fallisci(ScomposizioneErrore1,
                            nuovi.Decisa()
                                ? nuovi.Errore()
                                : TraduciFormato("Il lavoro %s non è stato creato", {NomeCreato}) +
                                      "\n(" + nuovi.Errore() + ")");
        AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
        UI().CursoreAttesa(false);
        MostraMessaggio(Traduci("Lavoro creato correttamente"), MB_OK | MB_ICONINFORMATION);
        return ScomposizioneFatta;
    }

    // The prepared job `percorso` filled: its six models, triangles and points, and the mark
    // of a decomposed job in its settings.
    bool Completa(const LavoriNuovi& nuovi, const QString& percorso) {
        Tabella punti, nuoviPunti, nuoviTriangoli;
        if (ApriTabella(nuoviPunti, nuovi.Preparato(percorso)) != 0)
            return false;
        for (int k = 0; k < 5; ++k)
            if (AggiungiModelloPunti(nuoviPunti, NomeCreato, true, 0, QuotaSconosciuta) > 0)
                return false;
        if (ApriTabella(nuoviTriangoli, nuovi.Preparato(FileLavoroScomposto(NomeCreato, ".vet"))) !=
                0 ||
            !ScriviTriangoli(nuoviTriangoli))
            return false;
        if (ApriTabella(punti, FileLavoroScomposto(GlobaliLavoro.NomeLavoro, ".vew")) != 0)
            return false;
        const std::optional<int> prossimo = CopiaPunti(punti, nuoviPunti);
        punti.Chiudi();
        if (!prossimo || !NominaVertici(nuoviTriangoli, nuoviPunti, *prossimo))
            return false;
        int scartati = 0;
        double areaScartata = 0;
        if (!PulisciTriangoli(nuoviTriangoli, scartati, areaScartata))
            return false;
        if (scartati > 0)
            ScriviMessaggio(
                TraduciFormato("Attenzione: %s triangoli degeneri tolti: %s m² scartati",
                               {QString::number(scartati), QString::number(areaScartata, 'f', 6)}));
        return nuoviTriangoli.Chiudi() && nuoviPunti.Chiudi() &&
               LavoroIni::Scomposto.ScriviIn(
                   nuovi.Preparato(FileImpostazioniDelLavoro(GlobaliLavoro.CartellaLavori +
                                                             NomeCreato.toUpper())),
                   true);
    }

    bool ScriviTriangoli(Tabella& tabella) {
        AggiornaFinestraAttesa(AttesaMessaggio, 0,
                               Traduci("Salvataggio triangoli su nuovo lavoro..."));
        Avanzamento.Massimo(int(Pezzi.size()));
        tabella.Riserva(int(Pezzi.size()));
        static const char* const Campi[] = {
            "XA",      "YA",       "ZA",       "XB",        "YB",      "ZB",      "XC",
            "YC",      "ZC",       "AREA",     "AREA_INCL", "AREA1",   "AREA2",   "AREA3",
            "NZA",     "NZB",      "NZC",      "STERRO",    "STERRO1", "STERRO2", "STERRO3",
            "RIPORTO", "RIPORTO1", "RIPORTO2", "RIPORTO3",  "ZR1",     "ZR2",     "ZR3"};
        int posizioni[std::size(Campi)];
        for (size_t k = 0; k < std::size(Campi); ++k)
            posizioni[k] = tabella.PosizioneCampo(Campi[k]);
        const int quota = tabella.PosizioneCampo("QUOTA");
        int passo = 0;
        for (const PezzoScomposto& p : Pezzi) {
            Avanzamento.Posizione(++passo);
            const QString modello = NomeNormalizzato(p.T.QUOTA);
            const int base = modello == Colonna1 ? 0 : modello == Colonna2 ? 3 : -1;
            if (base < 0 || p.Marca < 1 || p.Marca > 3)
                continue;
            const ITri& t = p.T;
            const double numeri[std::size(Campi)] = {
                t.XA,      t.YA,       t.ZA,       t.XB,       t.YB,      t.ZB,      t.XC,
                t.YC,      t.ZC,       0,          0,          t.AREA1,   t.AREA2,   t.AREA3,
                t.NZA,     t.NZB,      t.NZC,      t.STERRO,   t.STERRO1, t.STERRO2, t.STERRO3,
                t.RIPORTO, t.RIPORTO1, t.RIPORTO2, t.RIPORTO3, t.ZR1,     t.ZR2,     t.ZR3};
            const int r = tabella.Aggiungi();
            if (r < 0 ||
                !tabella.ScriviTesto(r, quota, QStringLiteral("QUOTA%1").arg(base + p.Marca)))
                return false;
            for (size_t k = 0; k < std::size(Campi); ++k)
                if (posizioni[k] >= 0 && !tabella.ScriviReale(r, posizioni[k], numeri[k]))
                    return false;
        }
        return tabella.Salva();
    }

    // The current job's points, positions only; the number after the largest whole-number
    // name (at least 2), or nothing when a point could not be written.
    std::optional<int> CopiaPunti(const Tabella& punti, Tabella& nuovi) {
        AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Salvataggio punti su nuovo lavoro..."));
        const QStringList modelli = LeggiModelliPunti(&nuovi, NomeCreato);
        qint64 massimo = 1;
        nuovi.Riserva(punti.ContaRecord());
        for (int r = 0; r < punti.ContaRecord(); ++r) {
            if (punti.Cancellato(r))
                continue;
            const QString nome = punti.LeggiTesto(r, "NUM");
            bool intero = false;
            const qint64 numero = nome.trimmed().toLongLong(&intero);
            if (intero)
                massimo = std::max(massimo, numero);
            const int n = nuovi.Aggiungi();
            bool scritto = n >= 0 && nuovi.ScriviTesto(n, "NUM", nome) &&
                           nuovi.ScriviReale(n, "EST", punti.LeggiReale(r, "EST")) &&
                           nuovi.ScriviReale(n, "NORD", punti.LeggiReale(r, "NORD"));
            for (const QString& modello : modelli)
                scritto = scritto && nuovi.ScriviReale(n, modello, QuotaSconosciuta);
            if (!scritto)
                return std::nullopt;
        }
        if (massimo >= std::numeric_limits<int>::max())
            return std::nullopt;
        return int(massimo + 1);
    }

    // Every vertex of the new triangles writes its elevation into its model's column of the
    // point at its position, or of a new point numbered on from `prossimo`, and takes the
    // point's name.
    bool NominaVertici(Tabella& triangoli, Tabella& punti, int prossimo) {
        const int vertici[3] = {triangoli.PosizioneCampo("VERTICE_A"),
                                triangoli.PosizioneCampo("VERTICE_B"),
                                triangoli.PosizioneCampo("VERTICE_C")};
        const CampiTriangolo c(triangoli);
        std::vector<QuotaDaScrivere> scritture;
        QStringList modelli;
        scritture.reserve(size_t(triangoli.ContaRecord()) * 3);
        for (int r = 0; r < triangoli.ContaRecord(); ++r) {
            const QString modello = triangoli.LeggiTesto(r, c.Quota).trimmed();
            for (int k = 0; k < 3; ++k) {
                QuotaDaScrivere q;
                // A placeholder: the points appended are numbered below, in their order.
                q.Nome = QStringLiteral("0");
                q.Est = triangoli.LeggiReale(r, c.Posizioni[3 * k]);
                q.Nord = triangoli.LeggiReale(r, c.Posizioni[3 * k + 1]);
                q.Quota = triangoli.LeggiReale(r, c.Posizioni[3 * k + 2]);
                modelli.append(modello);
                scritture.push_back(q);
            }
        }
        const int primoNuovo = punti.ContaRecord();
        const std::vector<int> righe = ScriviQuotePuntiRighe(
            punti, NomeCreato, scritture, QStringLiteral("QUOTA1"), true, false, &modelli);
        if (std::any_of(righe.begin(), righe.end(), [](int r) { return r < 0; }))
            return false;
        const int num = punti.PosizioneCampo("NUM");
        for (int r = primoNuovo; r < punti.ContaRecord(); ++r)
            if (!punti.Cancellato(r) && !punti.ScriviTesto(r, num, QString::number(prossimo++)))
                return false;
        for (int r = 0; r < triangoli.ContaRecord(); ++r)
            for (int k = 0; k < 3; ++k)
                if (!triangoli.ScriviTesto(r, vertici[k],
                                           punti.LeggiTesto(righe[size_t(3 * r + k)], num)))
                    return false;
        return punti.Salva() && triangoli.Salva();
    }

    // Rows whose vertices share a point, or of no plan area, go: their number and their plan
    // area as their coordinates give it, which the decomposition then lacks.
    static bool PulisciTriangoli(Tabella& triangoli, int& scartati, double& area) {
        const CampiTriangolo c(triangoli);
        const int campi[3] = {triangoli.PosizioneCampo("VERTICE_A"),
                              triangoli.PosizioneCampo("VERTICE_B"),
                              triangoli.PosizioneCampo("VERTICE_C")};
        for (int r = 0; r < triangoli.ContaRecord(); ++r) {
            VerticeDoppio v[3];
            for (int k = 0; k < 3; ++k) {
                v[k].Nome = triangoli.LeggiTesto(r, campi[k]).trimmed();
                v[k].X = triangoli.LeggiReale(r, c.Posizioni[3 * k]);
                v[k].Y = triangoli.LeggiReale(r, c.Posizioni[3 * k + 1]);
            }
            const bool doppio =
                v[0].Nome == v[1].Nome || v[0].Nome == v[2].Nome || v[1].Nome == v[2].Nome;
            const double piana = std::abs(AreaTrePunti(v[0], v[1], v[2]));
            if (!doppio && piana != 0)
                continue;
            if (!triangoli.Cancella(r))
                return false;
            ++scartati, area += piana;
        }
        return triangoli.Compatta();
    }

    void Chiudi() {
        AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
        UI().CursoreAttesa(false);
    }

    int Fallisci(int esito, const QString& messaggio) {
        Chiudi();
        MostraMessaggio(messaggio, MB_OK | MB_ICONWARNING);
        return esito;
    }

    const QString Colonna1, Colonna2;
    const NuovoLavoroScomposto Nuovo;
    QString NomeCreato;
    Tabella Triangoli;
    std::vector<PezzoScomposto> Pezzi;
    AvanzamentoAttesa Avanzamento;
};

} // namespace

int ScomponiModelli(const QString& colonna1, const QString& colonna2,
                    const NuovoLavoroScomposto& nuovo) {
    Scomposizione scomposizione(colonna1, colonna2, nuovo);
    try {
        return scomposizione.Esegui();
    } catch (const InterruzioneVolumi&) {
        AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
        UI().CursoreAttesa(false);
        return ScomposizioneInterrotta;
    } catch (const std::bad_alloc&) {
        AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
        UI().CursoreAttesa(false);
        MostraMessaggio(Traduci("Memoria insufficiente per il calcolo dei volumi"),
                        MB_OK | MB_ICONWARNING);
        return ScomposizioneSenzaMemoria;
    }
}
