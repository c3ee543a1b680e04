#include "survey/volumes/VELDividiAreaMultiplo.h"

#include "foundation/AvvisoCalcolo.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELRitornaDaGrafica.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/dtm/VELDisegnaTriangoli.h"
#include "survey/dtm/VELElaboraTriangoli.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/volumes/VELVolumiRicerca.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <set>

using Progetto::CercaEliminaModelliProgetto;
using Progetto::EliminaPuntoDaElenco;
using Progetto::IndicePiano;
using Progetto::LeggiLineeModello;
using Progetto::LeggiPuntiModello;
using Progetto::LeggiTriangoliModello;
using Progetto::PuntoADestraLinea;
using Progetto::PuntoInTriangoli;
using Progetto::QuotaPuntoSuTIN;
using Progetto::TArrayLinea;
using Progetto::TArrayPunto;
using Progetto::TArrayTriangolo;
using Progetto::TLinea;
using Progetto::TPunto;
using Progetto::TTriangolo;

namespace {

constexpr CampoImpostazioni<SceltaAreaMultiplo> CampiAreaMultiplo[] = {
    {"SEZ", "AreaMultiplo_Modo", &SceltaAreaMultiplo::Modo, 0},
    {"SEZ", "AreaMultiplo_Quota_Progetto", &SceltaAreaMultiplo::Riferimento, ""},
};
constexpr GruppoImpostazioni<SceltaAreaMultiplo> ImpostazioniAreaMultiplo{FileImpostazioniRilievo,
                                                                          CampiAreaMultiplo};

// Crossings closer than this are one point: the tables keep millimetres.
constexpr double StessoPuntoTaglio = 1e-3;

QString FileMultiplo(const QString& lavoro, const char* estensione) {
    return GlobaliLavoro.CartellaLavori + lavoro + estensione;
}

double Distanza(const TPunto& a, const TPunto& b) {
    return std::hypot(b.Est - a.Est, b.Nord - a.Nord);
}

TPunto PuntoPiano(double est, double nord, double quota) {
    TPunto p;
    p.Est = est;
    p.Nord = nord;
    p.Quota = quota;
    return p;
}

QString Campo(const QString& tag, int i) {
    return tag.section('_', i, i);
}

void AggiungiPuntoTaglio(const QString& tag, int& ultimo, TArrayPunto& elenco, double est,
                         double nord, double quota) {
    TPunto p = PuntoPiano(est, nord, quota);
    p.Numero = ++ultimo;
    p.Nome = QString::number(p.Numero);
    p.Tag = tag;
    elenco.push_back(std::move(p));
}

void AggiungiLineaElenco(bool discontinuita, const TPunto& a, const TPunto& b,
                         TArrayLinea& elenco) {
    TLinea l;
    l.A = a;
    l.B = b;
    l.Discontinuita = discontinuita;
    elenco.push_back(std::move(l));
}

// The cut points of segment s: chord ends, triangle-edge crossings and crossings with the
// other chords, ordered from the chord's start, on its line, without copies.
void CalcolaPuntiTaglio(int s, const TArrayLinea& segmenti, const IndicePiano& indice, int& ultimo,
                        TArrayPunto& taglio) {
    const TLinea& c = segmenti[size_t(s)];
    const QString n = QString::number(s);
    const size_t inizio = taglio.size();
    AggiungiPuntoTaglio(n + "_C_" + c.A.Nome, ultimo, taglio, c.A.Est, c.A.Nord, c.A.Quota);
    AggiungiPuntoTaglio(n + "_C_" + c.B.Nome, ultimo, taglio, c.B.Est, c.B.Nord, c.B.Quota);
    for (const TTriangolo& t : indice.Triangoli()) {
        const TPunto* lati[3][2] = {{&t.A, &t.B}, {&t.A, &t.C}, {&t.C, &t.B}};
        for (const auto& lato : lati) {
            const TPunto &p1 = *lato[0], &p2 = *lato[1];
            double x, y;
            if (CalcolaIntersezioneSegmenti(c.A.Est, c.A.Nord, c.B.Est, c.B.Nord, p1.Est, p1.Nord,
                                            p2.Est, p2.Nord, x, y))
                AggiungiPuntoTaglio(n, ultimo, taglio, x, y,
                                    CalcolaQuotaSuSegmento(p1.Est, p1.Nord, p1.Quota, p2.Est,
                                                           p2.Nord, p2.Quota, x, y));
        }
    }
    for (size_t t = 0; t < segmenti.size(); ++t) {
        const TLinea& d = segmenti[t];
        double x, y;
        if (int(t) != s && CalcolaIntersezioneSegmenti(c.A.Est, c.A.Nord, c.B.Est, c.B.Nord,
                                                       d.A.Est, d.A.Nord, d.B.Est, d.B.Nord, x, y))
            AggiungiPuntoTaglio(n + (int(t) <= s ? "_NO" : "_SI"), ultimo, taglio, x, y,
                                QuotaPuntoSuTIN(PuntoPiano(x, y, 0), indice));
    }
    // The points of this segment are the last ones appended; numbers stay by position, so
    // the order moves coordinates, elevations and tags only.
    TArrayPunto propri(taglio.begin() + std::ptrdiff_t(inizio), taglio.end());
    std::stable_sort(propri.begin(), propri.end(), [&](const TPunto& a, const TPunto& b) {
        return Distanza(a, c.A) < Distanza(b, c.A);
    });
    for (size_t k = 0; k < propri.size(); ++k) {
        TPunto& p = taglio[inizio + k];
        const int numero = p.Numero;
        p = propri[k];
        p.Numero = numero;
        p.Nome = QString::number(numero);
        double x, y;
        if (CalcolaProiezionePuntoRetta(p.Est, p.Nord, c.A.Est, c.A.Nord, c.B.Est, c.B.Nord, x, y))
            p.Est = x, p.Nord = y;
    }
    for (size_t k = taglio.size(); k-- > inizio;)
        if (taglio[k].Tag.section('_', 1).isEmpty() && !PuntoInTriangoli(taglio[k], indice))
            EliminaPuntoDaElenco(int(k), taglio);
    const auto diSegmento = [&](const TPunto& p) { return Campo(p.Tag, 0) == n; };
    for (size_t k = std::max<size_t>(inizio, 1); k < taglio.size();) {
        const TPunto &prima = taglio[k - 1], &dopo = taglio[k];
        if (diSegmento(prima) && diSegmento(dopo) && Distanza(prima, dopo) < 0.1) {
            EliminaPuntoDaElenco(int(prima.Tag.section('_', 1).isEmpty() ? k - 1 : k), taglio);
            continue;
        }
        ++k;
    }
}

// The boundary split at the chord ends, then the cut segments between consecutive cut points
// of one segment.
TArrayLinea CostruisciLineeDivisione(TArrayPunto& taglio, const TArrayLinea& linee) {
    TArrayLinea divisione;
    for (const TLinea& l : linee) {
        if (l.Discontinuita)
            continue;
        TArrayPunto copie;
        for (const TPunto& p : taglio)
            if (Campo(p.Tag, 1) == "C" && Campo(p.Tag, 2) == l.A.Nome &&
                Campo(p.Tag, 3) == l.B.Nome)
                copie.push_back(p);
        std::stable_sort(copie.begin(), copie.end(), [&](const TPunto& a, const TPunto& b) {
            return Distanza(a, l.A) < Distanza(b, l.A);
        });
        TPunto da = l.A;
        da.Tag = "*";
        TPunto fine = l.B;
        for (const TPunto& copia : copie) {
            AggiungiLineaElenco(false, da, copia, divisione);
            da = copia;
            fine.Tag = "*";
        }
        AggiungiLineaElenco(false, da, fine, divisione);
    }
    for (size_t k = 1; k < taglio.size(); ++k)
        if (Campo(taglio[k - 1].Tag, 0) == Campo(taglio[k].Tag, 0))
            AggiungiLineaElenco(true, taglio[k - 1], taglio[k], divisione);
    const auto riscrivi = [](QString& tag) {
        if (tag == "*")
            return;
        const QString secondo = Campo(tag, 1);
        tag = secondo == "SI" || secondo == "NO" ? secondo : QString();
    };
    for (TPunto& p : taglio)
        riscrivi(p.Tag);
    for (TLinea& l : divisione) {
        riscrivi(l.A.Tag);
        riscrivi(l.B.Tag);
    }
    return divisione;
}

// Bit i set when the point lies right of chord i; the segments wholly inside (NO) take no
// part, since they cut nothing.
quint64 Codice(const TPunto& p, const TArrayLinea& segmenti) {
    quint64 codice = 0;
    for (size_t i = 0; i < segmenti.size() && i < 64; ++i)
        if (segmenti[i].Tag != "NO" && PuntoADestraLinea(p, segmenti[i]))
            codice |= quint64(1) << i;
    return codice;
}

std::set<int> PezziDelTag(const QString& tag) {
    std::set<int> pezzi;
    for (const QString& c : tag.split('_', Qt::SkipEmptyParts))
        if (c != "SI" && c != "NO" && c != "*")
            pezzi.insert(c.toInt());
    return pezzi;
}

QString UnisciPezzi(const std::set<int>& pezzi) {
    QStringList testi;
    for (int p : pezzi)
        testi << QString::number(p);
    return testi.join('_');
}

void AssegnaAree(int modo, DivisioneArea& d, const TArrayLinea& segmenti) {
    std::vector<quint64> codici;
    for (const TPunto& p : d.Punti)
        codici.push_back(Codice(p, segmenti));
    std::vector<quint64> distinti = codici;
    std::sort(distinti.begin(), distinti.end());
    distinti.erase(std::unique(distinti.begin(), distinti.end()), distinti.end());
    d.Pezzi = int(distinti.size());
    const auto pezzoDi = [&](quint64 codice) {
        const auto trovato = std::lower_bound(distinti.begin(), distinti.end(), codice);
        return trovato != distinti.end() && *trovato == codice ? int(trovato - distinti.begin())
                                                               : -1;
    };
    for (size_t i = 0; i < d.Punti.size(); ++i)
        d.Punti[i].Tag = QString::number(pezzoDi(codici[i]));
    for (TPunto& p : d.Taglio) {
        const quint64 codice = Codice(p, segmenti);
        std::set<int> pezzi;
        if (modo == 0) {
            if (const int k = pezzoDi(codice); k >= 0)
                pezzi.insert(k);
        } else {
            quint64 libero = 0;
            for (size_t i = 0; i < segmenti.size() && i < 64; ++i)
                if (segmenti[i].Tag != "NO" && PuntoSuLinea(p, segmenti[i]))
                    libero |= quint64(1) << i;
            for (size_t k = 0; k < distinti.size(); ++k)
                if (((distinti[k] ^ codice) & ~libero) == 0)
                    pezzi.insert(int(k));
        }
        const QString numeri = UnisciPezzi(pezzi);
        if (!numeri.isEmpty())
            p.Tag = p.Tag.isEmpty() ? numeri : p.Tag + "_" + numeri;
    }
    QHash<QString, int> pezzoDelPunto; // the last job point of each name
    for (const TPunto& p : d.Punti)
        pezzoDelPunto.insert(p.Nome, p.Tag.toInt());
    QHash<int, std::set<int>> pezziTaglio;
    for (const TPunto& p : d.Taglio)
        pezziTaglio.insert(p.Numero, PezziDelTag(p.Tag));
    for (TLinea& l : d.Linee) {
        if (l.Discontinuita) {
            std::set<int> comuni;
            const std::set<int> a = pezziTaglio.value(l.A.Numero),
                                b = pezziTaglio.value(l.B.Numero);
            std::set_intersection(a.begin(), a.end(), b.begin(), b.end(),
                                  std::inserter(comuni, comuni.begin()));
            l.Tag = UnisciPezzi(comuni);
            continue;
        }
        const TPunto* stella = l.A.Tag == "*" ? &l.A : l.B.Tag == "*" ? &l.B : nullptr;
        if (stella && pezzoDelPunto.contains(stella->Nome)) {
            l.Tag = QString::number(pezzoDelPunto.value(stella->Nome));
        } else {
            // A boundary piece between two cuts: the piece its midpoint lies in.
            const TPunto medio = PuntoPiano((l.A.Est + l.B.Est) / 2, (l.A.Nord + l.B.Nord) / 2, 0);
            if (const int k = pezzoDi(Codice(medio, segmenti)); k >= 0)
                l.Tag = QString::number(k);
        }
    }
}

bool PezzoContiene(const QString& tag, int pezzo) {
    return PezziDelTag(tag).count(pezzo) > 0;
}

// "Errore durante l'apertura del lavoro", under the message title with the error icon.
AvvisoCalcolo ErroreAperturaLavoro() {
    return {Traduci("Errore durante l'apertura del lavoro"), MB_OK | MB_ICONERROR};
}

// The new job of the division's piece `passo`: "MULTI_<job>_<passo + 1>".
QString NomeLavoroMulti(int passo) {
    return QStringLiteral("Multi_%1_%2").arg(GlobaliLavoro.NomeLavoro).arg(passo + 1).toUpper();
}

// Whether a job of that name is there already, by its files or in the jobs' register.
bool LavoroEsistente(const QString& nome) {
    Tabella archivio;
    bool esiste = QFile::exists(RisolviPercorso(FileMultiplo(nome, ".VEW")));
    if (ApriTabella(archivio, ArchivioLavori()) == 0) {
        esiste = esiste || RigaLavoroInArchivio(archivio, nome) >= 0;
        ChiudiTabella(archivio);
    }
    return esiste;
}

// What becomes of each piece's new job in mode 2: made, made in the place of one of its name,
// or not made because the user keeps the one there.
enum class LavoroPezzo { Nuovo, Sostituito, Tenuto };

// The new job of the division's piece `passo` prepared in `nuovi`; empty when the user keeps
// the one there or it could not be prepared.
QString PreparaLavoroMulti(LavoriNuovi& nuovi, int passo, LavoroPezzo sorte) {
    if (sorte == LavoroPezzo::Tenuto)
        return QString();
    QString percorso = FileMultiplo(NomeLavoroMulti(passo), ".VEW");
    if (nuovi.Prepara(percorso, sorte == LavoroPezzo::Sostituito) != 0)
        return QString();
    return percorso;
}

void ScriviRiga(Tabella& t, int r, const TPunto& p) {
    t.ScriviTesto(r, "NUM", p.Nome);
    t.ScriviReale(r, "EST", p.Est);
    t.ScriviReale(r, "NORD", p.Nord);
}

void ScriviLineaArea(Tabella& t, const TLinea& l, const char* tipo, const QString& campo) {
    const int r = t.Aggiungi();
    t.ScriviTesto(r, "PA", l.A.Nome);
    t.ScriviTesto(r, "PB", l.B.Nome);
    t.ScriviTesto(r, "TPL", tipo);
    t.ScriviTesto(r, "QUOTA", campo);
    t.ScriviReale(r, "XA", l.A.Est);
    t.ScriviReale(r, "YA", l.A.Nord);
    t.ScriviReale(r, "ZA", l.A.Quota);
    t.ScriviReale(r, "XB", l.B.Est);
    t.ScriviReale(r, "YB", l.B.Nord);
    t.ScriviReale(r, "ZB", l.B.Quota);
}

// One piece (all of them in mode 0) written into the open tables of job `lavoro`: its points
// into `t` (with the elevation in column `campo`), its lines into `linee`.
void ScriviPezzo(int modo, int pezzo, const QString& lavoro, const QString& campo,
                 const DivisioneArea& d, const TArrayLinea& proprieDiscontinuita, Tabella& t,
                 Tabella& linee) {
    const QString marca =
        modo == 2 ? QString() : QStringLiteral("Multi%1 %2").arg(modo + 1).arg(campo);
    QHash<QString, int> righe;
    for (int r = 0; r < t.ContaRecord(); ++r)
        if (!t.Cancellato(r))
            righe.insert(t.LeggiTesto(r, "NUM").trimmed(), r);
    {
        Clessidra clessidra;
        FaseAttesa attesa(Traduci("Salvataggio punti"), int(d.Punti.size()), 1000);
        for (size_t i = 0; i < d.Punti.size(); ++i) {
            attesa.Avanza(int(i));
            const TPunto& p = d.Punti[i];
            if (p.Tag.toInt() != pezzo)
                continue;
            if (modo == 1 && !t.LeggiTesto(p.Riga, "DESCRIZION").contains("Multi")) {
                t.ScriviReale(p.Riga, campo, p.Quota);
            } else if (modo == 2) {
                const int r = t.Aggiungi();
                ScriviRiga(t, r, p);
                t.ScriviReale(r, campo, p.Quota);
            }
        }
        attesa.Fase(Traduci("Salvataggio punti"), int(d.Taglio.size()));
        int ultimoTrovato = -1;
        bool aggiunti = false;
        for (size_t k = 0; k < d.Taglio.size(); ++k) {
            attesa.Avanza(int(k));
            const TPunto& p = d.Taglio[k];
            if (p.Tag.startsWith("NO") || (modo != 0 && !PezzoContiene(p.Tag, pezzo)))
                continue;
            if (modo == 1 && righe.contains(p.Nome)) {
                ultimoTrovato = righe.value(p.Nome);
                t.ScriviReale(ultimoTrovato, campo, p.Quota);
                continue;
            }
            const int r = t.Aggiungi();
            ScriviRiga(t, r, p);
            // A new point has no elevation in the other models: never a fake 0.
            for (const QString& m : LeggiModelliPunti(&t, lavoro))
                t.ScriviReale(r, m, QuotaSconosciuta);
            t.ScriviReale(r, campo, p.Quota);
            if (!marca.isEmpty())
                t.ScriviTesto(r, "DESCRIZION", marca);
            righe.insert(p.Nome, r);
            aggiunti = true;
        }
        if (modo == 1 && !aggiunti && ultimoTrovato >= 0)
            t.ScriviTesto(ultimoTrovato, "DESCRIZION", marca);
    }
    // The lines: in mode 0 the model's own replaced by the division and its break lines.
    FaseAttesa attesa(Traduci("Salvataggio contorni"), int(d.Linee.size()), 1000);
    if (modo == 0)
        for (int r = 0; r < linee.ContaRecord(); ++r)
            if (!linee.Cancellato(r) && linee.LeggiTesto(r, "QUOTA").trimmed() == campo)
                linee.Cancella(r);
    const auto condivisa = [&](TPunto e) {
        if (e.Tag == "NO")
            for (const TPunto& p : d.Taglio)
                if (p.Tag.startsWith("SI") && std::abs(p.Est - e.Est) < TolleranzaGeometrica &&
                    std::abs(p.Nord - e.Nord) < TolleranzaGeometrica)
                    return p;
        return e;
    };
    for (size_t i = 0; i < d.Linee.size(); ++i) {
        attesa.Avanza(int(i));
        TLinea l = d.Linee[i];
        if (modo != 0 && !PezzoContiene(l.Tag, pezzo))
            continue;
        l.A = condivisa(l.A);
        l.B = condivisa(l.B);
        ScriviLineaArea(linee, l, modo == 0 && l.Discontinuita ? "D" : "C", campo);
    }
    if (modo != 0)
        return;
    // The model's own break lines stay, split where a cut crosses them.
    for (const TLinea& l : proprieDiscontinuita) {
        TArrayPunto sopra;
        for (const TPunto& p : d.Taglio)
            if (!p.Tag.startsWith("NO") &&
                CalcolaDistanzaPuntoSegmento(p.Est, p.Nord, l.A.Est, l.A.Nord, l.B.Est, l.B.Nord) <
                    StessoPuntoTaglio &&
                Distanza(p, l.A) > StessoPuntoTaglio && Distanza(p, l.B) > StessoPuntoTaglio)
                sopra.push_back(p);
        std::stable_sort(sopra.begin(), sopra.end(), [&](const TPunto& a, const TPunto& b) {
            return Distanza(a, l.A) < Distanza(b, l.A);
        });
        TLinea pezzoLinea = l;
        for (const TPunto& p : sopra) {
            pezzoLinea.B = p;
            ScriviLineaArea(linee, pezzoLinea, "D", campo);
            pezzoLinea.A = p;
        }
        pezzoLinea.B = l.B;
        ScriviLineaArea(linee, pezzoLinea, "D", campo);
    }
}

// Modes 0 and 1: every piece into the current job, its points, lines, triangles, model rows
// and model names in one change. False when nothing was written.
bool ScriviNelLavoro(int modo, const QString& riferimento, const DivisioneArea& d,
                     const TArrayLinea& proprieDiscontinuita, AvvisiCalcolo& avvisi) {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    Tabella punti, linee, info;
    // Mode 1: each piece adds its model to a copy of the points table made apart, built from
    // the previous piece's; two such copies in turn.
    Tabella nuove[2];
    const QString temporanei[2] = {FileAppoggio(AppoggioDivisionePunti[0]),
                                   FileAppoggio(AppoggioDivisionePunti[1])};
    // Mode 0: the lines without the model's former ones, a copy made apart. The triangles of
    // the models the division makes, written with the rest.
    Tabella lineeRimaste, triangoli;
    const QString fileLinee = FileAppoggio(AppoggioDivisioneLinee);
    const QString fileTriangoli = FileAppoggio(AppoggioDivisioneTriangoli);
    const auto chiudi = [&] {
        for (Tabella* t : {&punti, &linee, &info, &nuove[0], &nuove[1], &lineeRimaste, &triangoli})
            t->Abbandona();
        for (const QString& temporaneo : temporanei)
            QFile::remove(temporaneo);
        QFile::remove(fileLinee);
        QFile::remove(fileTriangoli);
    };
    if (ApriTabella(punti, FileMultiplo(lavoro, ".vew")) != 0 ||
        ApriTabella(linee, FileMultiplo(lavoro, ".vec")) != 0 ||
        (modo == 1 && ApriTabella(info, FileMultiplo(lavoro, ".vef")) != 0)) {
        avvisi.push_back(ErroreAperturaLavoro());
        chiudi();
        return false;
    }
    QDir().mkpath(CartellaTemporaneaTabelle());
    Tabella* corrente = &punti;
    QList<int> modelli;
    QStringList colonne;
    for (int c = 0; c < (modo == 0 ? 1 : d.Pezzi); ++c) {
        QString campo = riferimento;
        if (modo == 1) {
            Tabella& nuova = nuove[c % 2];
            nuova.Abbandona();
            const int aggiunto =
                PreparaModelloPunti(*corrente, true, 0, QuotaSconosciuta, temporanei[c % 2], nuova);
            if (aggiunto >= 0) {
                chiudi();
                return false;
            }
            corrente = &nuova;
            campo = QStringLiteral("QUOTA") + QString::number(-aggiunto);
            modelli << -aggiunto;
            // The display name too, so that the info row lands complete with the model.
            const int rigaInfo = RigaInfoNuovoModello(info, campo);
            info.ScriviTesto(rigaInfo, "DESCR", "Multi");
            info.ScriviTesto(rigaInfo, "NOME", LeggiNomeModello(lavoro, campo));
        }
        ScriviPezzo(modo, d.Pezzi - 1 - c, lavoro, campo, d, proprieDiscontinuita, *corrente,
                    linee);
        colonne << campo.toUpper();
    }
    // The model's former lines are dropped before the checks of the triangulation read the
    // lines; packing the job's table would write it.
    if (modo == 0 && (!lineeRimaste.Crea(fileLinee, linee.Struttura(), false) ||
                      !lineeRimaste.AggiungiDa(linee, QStringLiteral(".NOT. DELETED()")))) {
        avvisi.push_back(ErroreAperturaLavoro());
        chiudi();
        return false;
    }
    Tabella& lineeNuove = modo == 0 ? lineeRimaste : linee;
    if (TriangolaNellaModifica(colonne, *corrente, lineeNuove, fileTriangoli, triangoli) !=
        ElaborazioneFinita) {
        UI().AggiungiRigaMessaggio(Traduci("Divisione non eseguita: il lavoro non è cambiato"));
        chiudi();
        return false;
    }
    TransazioneLavoro transazione(lavoro, Traduci("Divisione dell'area"));
    AggiungiTriangolazione(transazione, triangoli);
    if (modo == 1) {
        // Every model's row, the new ones with the rest.
        AllineaInfoModelli(info, LeggiModelliPunti(corrente, lavoro));
        const QString file = punti.Percorso();
        punti.Abbandona();
        transazione.AggiungiCopia(*corrente, file);
        transazione.AggiungiCopia(info, info.Percorso(), QStringLiteral(".NOT. DELETED()"));
        // A failure to join is told by the commit.
        NominaNuoviModelli(transazione, lavoro, modelli);
        transazione.Aggiungi(linee);
    } else {
        transazione.Aggiungi(punti);
        // The job's table is let go: its copy takes its place.
        const QString file = linee.Percorso();
        linee.Abbandona();
        transazione.AggiungiCopia(lineeRimaste, file);
    }
    const bool scritto = transazione.Conferma();
    chiudi();
    if (!scritto)
        avvisi.push_back(ErroreCalcolo(transazione.Errore()));
    return scritto;
}

// Mode 2: each piece a new job "Multi_<job>_<k>" as `sorti` says, every one made in one change;
// their report in `generati`. False, with what to tell in `avvisi`, when they could not be made.
bool ScriviNuoviLavori(const DivisioneArea& d, const std::vector<LavoroPezzo>& sorti,
                       QString& generati, AvvisiCalcolo& avvisi) {
    LavoriNuovi nuovi(Traduci("Divisione dell'area"));
    const auto puntiDelPezzo = [&](int pezzo) {
        return std::count_if(d.Punti.begin(), d.Punti.end(),
                             [&](const TPunto& p) { return p.Tag.toInt() == pezzo; });
    };
    for (int c = 0; c < d.Pezzi; ++c) {
        const QString percorso = PreparaLavoroMulti(nuovi, c, sorti[size_t(c)]);
        if (percorso.isEmpty())
            continue;
        const QString lavoro = QFileInfo(percorso).completeBaseName();
        Tabella punti, linee;
        if (ApriTabella(punti, nuovi.Preparato(percorso)) != 0 ||
            ApriTabella(linee, nuovi.Preparato(FileMultiplo(lavoro, ".vec"))) != 0) {
            avvisi.push_back(ErroreAperturaLavoro());
            return false;
        }
        // The piece's elevations go into the new job's first model.
        const QStringList modelli = LeggiModelliPunti(&punti, lavoro);
        const QString campo = modelli.contains(QStringLiteral("QUOTA1")) ? QStringLiteral("QUOTA1")
                                                                         : modelli.value(0);
        const int pezzo = d.Pezzi - 1 - c;
        ScriviPezzo(2, pezzo, lavoro, campo, d, {}, punti, linee);
        generati += TraduciFormato("Generato lavoro %s con %s punti",
                                   {lavoro, QString::number(puntiDelPezzo(pezzo))}) +
                    "\r\n";
        // Scratch tables of the prepared job: only the commit below brings them to the jobs.
        if (!punti.Chiudi() || !linee.Chiudi()) {
            avvisi.push_back(
                ErroreCalcolo(TraduciFormato("Errore nella creazione del lavoro %s", {lavoro})));
            return false;
        }
    }
    if (nuovi.Conferma())
        return true;
    avvisi.push_back(ErroreCalcolo(nuovi.Errore()));
    return false;
}

// Mode 2: what becomes of each piece's job, asked of the user, in the pieces' order, before
// anything is written: a job of its name there already is replaced only after Yes.
std::vector<LavoroPezzo> ChiediLavoriPezzi(int pezzi) {
    std::vector<LavoroPezzo> sorti;
    for (int c = 0; c < pezzi; ++c) {
        const QString nome = NomeLavoroMulti(c);
        if (!LavoroEsistente(nome))
            sorti.push_back(LavoroPezzo::Nuovo);
        else if (MostraMessaggio(TraduciFormato("Il lavoro %s esiste già: sostituirlo?", {nome}),
                                 MB_YESNO | MB_ICONQUESTION) == IDYES)
            sorti.push_back(LavoroPezzo::Sostituito);
        else
            sorti.push_back(LavoroPezzo::Tenuto);
    }
    return sorti;
}

} // namespace

SceltaAreaMultiplo LeggiSceltaAreaMultiplo() {
    SceltaAreaMultiplo s = ImpostazioniAreaMultiplo.Leggi();
    s.Modo = std::clamp(s.Modo, 0, 2);
    return s;
}

void ScriviSceltaAreaMultiplo(const SceltaAreaMultiplo& scelta) {
    ImpostazioniAreaMultiplo.Scrivi(scelta);
}

TArrayLinea SegmentiDivisione() {
    TArrayLinea segmenti;
    const auto& lista = StatoCAD.ListaEntita;
    for (size_t i = 0; i < lista.size(); ++i) {
        const InfoEntita& e = *lista[i];
        if (e.Ruolo != 'E' || e.Nascosto != 0)
            continue;
        if (e.Tipo == 'L') {
            TLinea l;
            l.A = PuntoPiano(e.X1, e.Y1, 0);
            l.B = PuntoPiano(e.X2, e.Y2, 0);
            segmenti.push_back(l);
        } else if (e.Tipo == 'O') {
            for (size_t k = i + 2;
                 k < lista.size() && lista[k]->Ruolo == 'C' && lista[k - 1]->Ruolo == 'C'; ++k) {
                TLinea l;
                l.A = PuntoPiano(lista[k - 1]->X1, lista[k - 1]->Y1, 0);
                l.B = PuntoPiano(lista[k]->X1, lista[k]->Y1, 0);
                segmenti.push_back(l);
            }
        }
    }
    return segmenti;
}

QString TestoLineeTrovate() {
    int a = 0, b = 0, v = 0;
    const auto& lista = StatoCAD.ListaEntita;
    for (size_t i = 0; i < lista.size(); ++i) {
        const InfoEntita& e = *lista[i];
        if (e.Ruolo != 'E' || e.Nascosto != 0)
            continue;
        if (e.Tipo == 'L')
            ++a;
        else if (e.Tipo == 'O') {
            ++b;
            for (size_t k = i + 2; k < lista.size() && lista[k]->Ruolo == 'C'; ++k)
                ++v;
        }
    }
    QString testo = Traduci(a + b == 1 ? "Trovata " : "Trovate ");
    if (a > 0 || (a == 0 && b == 0)) {
        testo += QString::number(a) + Traduci(a == 1 ? " linea" : " linee");
        if (b > 0)
            testo += Traduci(" e ");
    }
    if (b > 0) {
        testo += QString::number(b) + Traduci(b == 1 ? " polilinea" : " polilinee");
        if (v + a > 1)
            testo += " (" + QString::number(v + a) + Traduci(" linee totali") + ")";
    }
    return testo;
}

bool PuntoSuLinea(const TPunto& p, const TLinea& l) {
    const double prodotto =
        (l.B.Est - l.A.Est) * (p.Nord - l.A.Nord) - (l.B.Nord - l.A.Nord) * (p.Est - l.A.Est);
    return prodotto > -0.001 && prodotto < 0.001;
}

bool EstendiLineeAlContorno(const TArrayLinea& contorni, TArrayLinea& linee) {
    for (TLinea& s : linee) {
        const double angolo = CalcolaAngoloDirezione(s.A.Est, s.A.Nord, s.B.Est, s.B.Nord);
        std::vector<TPunto> incroci, trovati;
        for (const TLinea& l : contorni) {
            if (l.Discontinuita)
                continue;
            double x, y;
            if (!CalcolaIntersezioneRettaSegmento(s.A.Est, s.A.Nord, angolo, l.A.Est, l.A.Nord,
                                                  l.B.Est, l.B.Nord, x, y))
                continue;
            TPunto p = PuntoPiano(x, y,
                                  CalcolaQuotaSuSegmento(l.A.Est, l.A.Nord, l.A.Quota, l.B.Est,
                                                         l.B.Nord, l.B.Quota, x, y));
            p.Nome = l.A.Nome + "_" + l.B.Nome;
            // A line through a boundary vertex meets both lines sharing it: one crossing.
            const auto nuovo = [&](const TPunto& q) { return Distanza(p, q) > StessoPuntoTaglio; };
            if (ControllaIntersezioneSegmenti(s.A.Est, s.A.Nord, s.B.Est, s.B.Nord, l.A.Est,
                                              l.A.Nord, l.B.Est, l.B.Nord) &&
                std::all_of(incroci.begin(), incroci.end(), nuovo))
                incroci.push_back(p);
            if (trovati.size() < 2 && std::all_of(trovati.begin(), trovati.end(), nuovo))
                trovati.push_back(p);
        }
        if (incroci.empty())
            s.Tag = "NO";
        else if (incroci.size() == 1)
            return false;
        if (trovati.size() == 2) {
            const bool secondoInizio = !(Distanza(trovati[1], s.A) > Distanza(trovati[0], s.A));
            s.A = trovati[secondoInizio ? 1 : 0];
            s.B = trovati[secondoInizio ? 0 : 1];
        }
    }
    return true;
}

DivisioneArea CalcolaDivisione(int modo, const TArrayPunto& punti, int numeroMassimo,
                               const TArrayLinea& linee, const TArrayTriangolo& triangoli,
                               const TArrayLinea& segmenti) {
    DivisioneArea d;
    d.Punti = punti;
    const IndicePiano indice(triangoli);
    int ultimo = numeroMassimo;
    {
        FaseAttesa attesa(Traduci("Calcolo punti di taglio"), int(segmenti.size()), 1);
        for (size_t s = 0; s < segmenti.size(); ++s) {
            attesa.Avanza(int(s));
            if (segmenti[s].Tag != "NO")
                CalcolaPuntiTaglio(int(s), segmenti, indice, ultimo, d.Taglio);
        }
    }
    d.Linee = CostruisciLineeDivisione(d.Taglio, linee);
    AssegnaAree(modo, d, segmenti);
    return d;
}

namespace {

// The division of the choice computed in memory, before anything is written.
struct DivisioneCalcolata {
    DivisioneArea Divisione;
    TArrayLinea Discontinuita; // the reference model's own break lines
};

// Reads the reference model and the dividing lines of the drawing and computes the division:
// AreaMultiploFatta, else the failure with what to tell in `avviso`.
int CalcolaAreaMultiplo(const SceltaAreaMultiplo& scelta, DivisioneCalcolata& calcolata,
                        AvvisoCalcolo& avviso) {
    const QString rif = scelta.Riferimento.trimmed();
    if (rif.isEmpty())
        return AreaMultiploAnnullata;
    TArrayLinea segmenti = SegmentiDivisione();
    if (segmenti.empty()) {
        avviso = {Traduci("E' necessario disegnare almeno una linea o polilinea per poter "
                          "proseguire")};
        return AreaMultiploSenzaLinee;
    }
    TArrayPunto punti;
    TArrayLinea linee;
    TArrayTriangolo triangoli;
    int numeroMassimo = 0;
    if (!LeggiPuntiModello(punti, numeroMassimo, rif)) {
        avviso = ErroreAperturaLavoro();
        return AreaMultiploLavoroNonAperto;
    }
    if (!LeggiLineeModello(linee, rif)) {
        avviso = {TraduciFormato("Contorni in %s non presenti", {rif}), MB_OK};
        return AreaMultiploSenzaContorni;
    }
    if (!LeggiTriangoliModello(triangoli, rif)) {
        avviso = {TraduciFormato("Triangoli in %s non presenti", {rif}), MB_OK};
        return AreaMultiploSenzaTriangoli;
    }
    if (!EstendiLineeAlContorno(linee, segmenti)) {
        avviso = {Traduci("Qualcuna delle linee selezionate non interseca il contorno in almeno 2 "
                          "punti")};
        return AreaMultiploContornoNonTagliato;
    }
    calcolata.Divisione =
        CalcolaDivisione(scelta.Modo, punti, numeroMassimo, linee, triangoli, segmenti);
    for (const TLinea& l : linee)
        if (l.Discontinuita)
            calcolata.Discontinuita.push_back(l);
    return AreaMultiploFatta;
}

} // namespace

int EseguiAreaMultiplo(const SceltaAreaMultiplo& scelta) {
    DivisioneCalcolata calcolata;
    AvvisoCalcolo avviso;
    if (const int esito = CalcolaAreaMultiplo(scelta, calcolata, avviso);
        esito != AreaMultiploFatta) {
        MostraAvvisoCalcolo(avviso);
        return esito;
    }
    AvvisiCalcolo avvisi;
    const DivisioneArea& d = calcolata.Divisione;
    if (scelta.Modo != 2) {
        // The job's triangles drawn again once the division landed with them.
        const bool scritto = ScriviNelLavoro(scelta.Modo, scelta.Riferimento.trimmed(), d,
                                             calcolata.Discontinuita, avvisi);
        MostraAvvisiCalcolo(avvisi);
        if (scritto)
            DisegnaTriangoliStrati(255, 0, -1);
        return AreaMultiploFatta;
    }
    // The questions on the jobs already there come before any of them is written; the new
    // jobs' report once their scratch is gone.
    const std::vector<LavoroPezzo> sorti = ChiediLavoriPezzi(d.Pezzi);
    QString generati;
    if (ScriviNuoviLavori(d, sorti, generati, avvisi) && !generati.isEmpty())
        avvisi.push_back({generati, MB_OK | MB_ICONINFORMATION});
    MostraAvvisiCalcolo(avvisi);
    return AreaMultiploFatta;
}

bool CercaEliminaAreaMultiplo(bool elimina) {
    // Divisions into the model itself mark their points Multi1: they are ordinary points now.
    return CercaEliminaModelliProgetto("Multi2", 1, {"Multi"}, elimina);
}

int DividiAreaMultiplo() {
    if (!ServiziRilievo.DialogoAreaMultiplo())
        return AreaMultiploAnnullata;
    return EseguiAreaMultiplo(LeggiSceltaAreaMultiplo());
}

void RegistraRitornoDividiAreaMultiplo() {
    RegistraComandoRitorno(RitornoDividiAreaMultiplo, [] { DividiAreaMultiplo(); });
}
