// "Lineare" and "Raccordata": the reference model replaced by a surface rising in bands from
// the lowest boundary vertex to the highest, the bands cut by dividing lines that join the
// two ways round the boundary.
#include "foundation/CADGeometria.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/VELRisagomatura.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>

using Progetto::AggiungiPuntoElenco;
using Progetto::ContornoVicino;
using Progetto::IndicePiano;
using Progetto::PuntoADestraLinea;
using Progetto::PuntoInTriangoli;
using Progetto::ScriviLineaProgetto;
using Progetto::TArrayLinea;
using Progetto::TArrayPunto;
using Progetto::TArrayTriangolo;
using Progetto::TLinea;
using Progetto::TPunto;
using Progetto::TTriangolo;
using Progetto::UsaPuntiDelLavoro;

namespace {

// Crossings of one dividing line closer than this to the one before are the same point (an
// edge shared by two triangles is crossed twice).
constexpr double DistanzaMinimaDividenti = 0.1;

double LunghezzaDividente(const TPunto& a, const TPunto& b) {
    return std::hypot(b.Est - a.Est, b.Nord - a.Nord);
}

QString NomeLinea(const TLinea& l) {
    return l.A.Nome + "_" + l.B.Nome;
}

int GruppoDividente(const TPunto& p) {
    return p.Tag.section('_', 0, 0).toInt();
}

// One step of a way round: along `Linea` from vertex `Da` to vertex `Verso`.
struct PassoGiro {
    const TLinea* Linea;
    const TPunto* Da;
    const TPunto* Verso;
};

// A way round from the lowest vertex to the highest: each step takes the first boundary line
// in list order at the current vertex whose other end is not the previous vertex (on the
// first step of the first way any line at the vertex). Empty when a vertex has no way on or
// the walk comes round without reaching the highest: the boundary is open.
std::vector<PassoGiro> Giro(const std::vector<const TLinea*>& contorno,
                            const QHash<QString, std::vector<int>>& perVertice, const TPunto& basso,
                            const QString& alto, QString precedente, bool primoLibero) {
    std::vector<PassoGiro> passi;
    const TPunto* corrente = &basso;
    while (passi.size() <= contorno.size()) {
        const auto prossimo = [&]() -> std::optional<PassoGiro> {
            const auto presso = perVertice.constFind(corrente->Nome);
            if (presso == perVertice.constEnd())
                return std::nullopt;
            for (int k : *presso) {
                const TLinea* l = contorno[size_t(k)];
                const TPunto* altro = l->A.Nome == corrente->Nome ? &l->B : &l->A;
                const bool indietro = altro->Nome == precedente && !(primoLibero && passi.empty());
                if (altro->Nome != corrente->Nome && !indietro)
                    return PassoGiro{l, corrente, altro};
            }
            return std::nullopt;
        }();
        if (!prossimo)
            return {};
        passi.push_back(*prossimo);
        precedente = corrente->Nome;
        corrente = prossimo->Verso;
        if (corrente->Nome == alto)
            return passi;
    }
    return {};
}

} // namespace

bool LineeDividenti(int suddivisioni, int modo, const TArrayLinea& linee, TArrayLinea& dividenti) {
    dividenti.clear();
    const int n = std::abs(suddivisioni);
    // The ways round follow the boundary: a break line met at a vertex would lead inside.
    std::vector<const TLinea*> contorno;
    for (const TLinea& l : linee)
        if (!l.Discontinuita)
            contorno.push_back(&l);
    if (n < 2 || contorno.empty())
        return false;
    const TPunto *basso = nullptr, *alto = nullptr;
    const TLinea* lineaBasso = nullptr;
    QHash<QString, std::vector<int>> perVertice;
    for (size_t k = 0; k < contorno.size(); ++k)
        for (const TPunto* v : {&contorno[k]->A, &contorno[k]->B}) {
            if (!basso || v->Quota < basso->Quota)
                basso = v, lineaBasso = contorno[k];
            if (!alto || v->Quota > alto->Quota)
                alto = v;
            std::vector<int>& presso = perVertice[v->Nome];
            if (presso.empty() || presso.back() != int(k))
                presso.push_back(int(k));
        }
    dividenti.resize(size_t(n));
    dividenti[0].A = *basso;
    dividenti[0].B = *alto;
    // A flat boundary has no rise to share out: no dividing line, one band at its level.
    if (basso->Quota == alto->Quota) {
        for (int j = 1; j < n; ++j)
            dividenti[size_t(j)].Tag = QStringLiteral("NO");
        return true;
    }
    const QString altroBasso =
        lineaBasso->A.Nome == basso->Nome ? lineaBasso->B.Nome : lineaBasso->A.Nome;
    const std::vector<PassoGiro> giri[2] = {
        Giro(contorno, perVertice, *basso, alto->Nome, altroBasso, true),
        Giro(contorno, perVertice, *basso, alto->Nome, altroBasso, false)};
    if (giri[0].empty() || giri[1].empty()) {
        dividenti.clear();
        return false;
    }
    const double salita = std::abs(alto->Quota - basso->Quota) / n;
    std::vector<bool> conA(size_t(n), false), conB(size_t(n), false);
    for (int w = 0; w < 2; ++w) {
        double lunghezza = 0;
        for (const PassoGiro& p : giri[w])
            lunghezza += LunghezzaDividente(p.Linea->A, p.Linea->B);
        const double passo = modo == RisagRaccordata ? salita : lunghezza / n;
        double accumulo = 0;
        int j = 1;
        for (const PassoGiro& p : giri[w]) {
            const double piano = LunghezzaDividente(p.Linea->A, p.Linea->B);
            const double dislivello = std::abs(p.Linea->A.Quota - p.Linea->B.Quota);
            const double tratto = modo == RisagRaccordata ? dislivello : piano;
            accumulo += tratto;
            while (j < n && accumulo > passo) {
                accumulo -= passo;
                // What is left over lies on this line, back from where the step arrived.
                const double t = accumulo / tratto;
                TPunto e;
                e.Est = p.Verso->Est + (p.Da->Est - p.Verso->Est) * t;
                e.Nord = p.Verso->Nord + (p.Da->Nord - p.Verso->Nord) * t;
                e.Quota = basso->Quota + j * salita;
                e.Tag = NomeLinea(*p.Linea);
                (w == 0 ? dividenti[size_t(j)].A : dividenti[size_t(j)].B) = e;
                (w == 0 ? conA : conB)[size_t(j)] = true;
                ++j;
            }
        }
    }
    for (int j = 1; j < n; ++j) {
        TLinea& d = dividenti[size_t(j)];
        // A way round without rise (or length) to share out gives no end there.
        if (!conA[size_t(j)] || !conB[size_t(j)]) {
            d.Tag = QStringLiteral("NO");
            continue;
        }
        // A line that leaves the area (a break line or a bend of the boundary in its way)
        // is no division: touching a line at its own ends does not count.
        for (const TLinea& l : linee) {
            const QString nome = NomeLinea(l);
            if (nome == d.A.Tag || nome == d.B.Tag)
                continue;
            if (TagliaLontanoDagliEstremi(d, l)) {
                d.Tag = QStringLiteral("NO");
                break;
            }
        }
    }
    return true;
}

void QuoteFasce(TArrayPunto& punti, const TArrayLinea& dividenti) {
    const int n = int(dividenti.size());
    if (n < 2)
        return;
    const TPunto& basso = dividenti[0].A;
    const TPunto& alto = dividenti[0].B;
    FaseAttesa attesa(Traduci("Calcolo nuova quota"), n, 1);
    int sotto = 0; // the lower line: the lowest vertex for the first band
    for (int i = 0; i < n; ++i) {
        attesa.Avanza(i);
        const int sopra = i < n - 1 ? i + 1 : 0; // the highest vertex for the last band
        // A band under an unusable line joins the next one.
        if (sopra != 0 && dividenti[size_t(sopra)].Tag == "NO")
            continue;
        const TLinea& inf = dividenti[size_t(sotto)];
        const TLinea& sup = dividenti[size_t(sopra)];
        const bool latoInf = PuntoADestraLinea(basso, inf);
        const bool latoSup = PuntoADestraLinea(basso, sup);
        const double zInf = inf.A.Quota, zSup = sup.B.Quota;
        const double dz = std::abs(zInf - zSup);
        for (TPunto& p : punti) {
            if (sotto != 0 && PuntoADestraLinea(p, inf) == latoInf)
                continue;
            if (sopra != 0 && PuntoADestraLinea(p, sup) != latoSup)
                continue;
            const double a = sotto != 0
                                 ? CalcolaDistanzaPuntoRetta(p.Est, p.Nord, inf.A.Est, inf.A.Nord,
                                                             inf.B.Est, inf.B.Nord)
                                 : LunghezzaDividente(p, basso);
            const double b = sopra != 0
                                 ? CalcolaDistanzaPuntoRetta(p.Est, p.Nord, sup.A.Est, sup.A.Nord,
                                                             sup.B.Est, sup.B.Nord)
                                 : LunghezzaDividente(p, alto);
            p.Quota = a + b > 0 ? zInf + dz * a / (a + b) : zInf;
        }
        sotto = sopra;
    }
}

TArrayPunto PuntiNuoviDividenti(int& ultimoNumero, const TArrayLinea& dividenti,
                                const IndicePiano& indice) {
    const int primo = ultimoNumero;
    TArrayPunto nuovi;
    std::vector<int> vicini;
    FaseAttesa attesa(Traduci("Calcolo nuovi punti"), int(dividenti.size()), 1);
    for (size_t s = 1; s < dividenti.size(); ++s) {
        attesa.Avanza(int(s));
        const TLinea& d = dividenti[s];
        if (d.Tag == "NO")
            continue;
        const size_t inizio = nuovi.size();
        const double quota = d.A.Quota;
        AggiungiPuntoElenco(int(s), ultimoNumero, nuovi, d.A.Est, d.A.Nord, quota);
        AggiungiPuntoElenco(int(s), ultimoNumero, nuovi, d.B.Est, d.B.Nord, quota);
        indice.TriangoliLungo(d.A.Est, d.A.Nord, d.B.Est, d.B.Nord, vicini);
        for (int k : vicini) {
            const TTriangolo& t = indice.Triangoli()[size_t(k)];
            for (const auto& [p1, p2] : {std::pair{&t.A, &t.B}, {&t.A, &t.C}, {&t.C, &t.B}}) {
                double x, y;
                if (CalcolaIntersezioneSegmenti(d.A.Est, d.A.Nord, d.B.Est, d.B.Nord, p1->Est,
                                                p1->Nord, p2->Est, p2->Nord, x, y))
                    AggiungiPuntoElenco(int(s), ultimoNumero, nuovi, x, y, quota);
            }
        }
        const auto gruppo = nuovi.begin() + std::ptrdiff_t(inizio);
        std::stable_sort(gruppo, nuovi.end(), [&](const TPunto& a, const TPunto& b) {
            return LunghezzaDividente(a, d.A) < LunghezzaDividente(b, d.A);
        });
        for (auto p = gruppo; p != nuovi.end(); ++p)
            CalcolaProiezionePuntoRetta(p->Est, p->Nord, d.A.Est, d.A.Nord, d.B.Est, d.B.Nord,
                                        p->Est, p->Nord);
        nuovi.erase(std::remove_if(gruppo, nuovi.end(),
                                   [&](const TPunto& p) { return !PuntoInTriangoli(p, indice); }),
                    nuovi.end());
        size_t tenuti = inizio;
        for (size_t k = inizio; k < nuovi.size(); ++k)
            if (tenuti == inizio ||
                LunghezzaDividente(nuovi[k], nuovi[tenuti - 1]) >= DistanzaMinimaDividenti)
                nuovi[tenuti++] = std::move(nuovi[k]);
        nuovi.resize(tenuti);
    }
    // The numbers stay by position, as removals from the list leave them.
    ultimoNumero = primo;
    for (TPunto& p : nuovi) {
        p.Numero = ++ultimoNumero;
        p.Nome = QString::number(p.Numero);
    }
    return nuovi;
}

void MarcaEstremiDividenti(const TArrayLinea& linee, TArrayPunto& nuovi) {
    std::vector<bool> estremo(nuovi.size(), false);
    for (size_t i = 0; i < nuovi.size(); ++i)
        estremo[i] = i == 0 || i + 1 == nuovi.size() ||
                     GruppoDividente(nuovi[i]) != GruppoDividente(nuovi[i - 1]) ||
                     GruppoDividente(nuovi[i]) != GruppoDividente(nuovi[i + 1]);
    for (size_t i = 0; i < nuovi.size(); ++i) {
        if (!estremo[i])
            continue;
        nuovi[i].Tag += QStringLiteral("_C");
        if (const TLinea* l = ContornoVicino(nuovi[i], linee))
            nuovi[i].Tag += "_" + NomeLinea(*l);
    }
}

bool QuoteRisagomaturaLinee(int modo, int suddivisioni, const QString& campo, TArrayPunto& punti,
                            const TArrayLinea& linee, const TArrayTriangolo& triangoli,
                            int ultimoNumero, TArrayPunto& nuovi) {
    nuovi.clear();
    if (std::all_of(linee.begin(), linee.end(), [](const TLinea& l) { return l.Discontinuita; })) {
        UI().CursoreAttesa(false);
        MostraMessaggio(TraduciFormato("Contorni in %s non presenti", {campo}),
                        MB_OK | MB_ICONWARNING);
        return false;
    }
    TArrayLinea dividenti;
    if (!LineeDividenti(suddivisioni, modo, linee, dividenti)) {
        UI().CursoreAttesa(false);
        MostraMessaggio(
            TraduciFormato("Il contorno del modello %s non è chiuso: dal suo vertice più basso "
                           "non si raggiunge il più alto",
                           {LeggiNomeModello(GlobaliLavoro.NomeLavoro, campo)}),
            MB_OK | MB_ICONWARNING);
        return false;
    }
    QuoteFasce(punti, dividenti);
    const IndicePiano indice(triangoli);
    int numero = ultimoNumero;
    nuovi = PuntiNuoviDividenti(numero, dividenti, indice);
    MarcaEstremiDividenti(linee, nuovi);
    UsaPuntiDelLavoro(punti, nuovi, ultimoNumero);
    return true;
}

void ScriviLineeDividenti(Tabella& t, const TArrayPunto& nuovi, const QString& campo) {
    for (size_t i = 1; i < nuovi.size(); ++i)
        if (GruppoDividente(nuovi[i]) == GruppoDividente(nuovi[i - 1]))
            ScriviLineaProgetto(t, nuovi[i - 1], nuovi[i], "D", campo);
}
