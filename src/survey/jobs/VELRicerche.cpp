#include "survey/jobs/VELRicerche.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "foundation/VettoriVarianti.h"
#include "foundation/stringhe.h"
#include "platform/Codifica.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELGrigliaPiana.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

QString FilePunti(const QString& nomeLavoro) {
    return GlobaliLavoro.CartellaLavori + nomeLavoro + ".vew";
}

// The stored bytes of a text field without the blanks QString::trimmed takes away, as
// Windows-1252 has them.
std::string_view RigaSenzaBianchi(std::string_view testo) {
    const auto bianco = [](char c) {
        return c == ' ' || (c >= '\t' && c <= '\r') || static_cast<unsigned char>(c) == 0xA0;
    };
    while (!testo.empty() && bianco(testo.front()))
        testo.remove_prefix(1);
    while (!testo.empty() && bianco(testo.back()))
        testo.remove_suffix(1);
    return testo;
}

// A number as an exact search of the job store takes it: written with 15 significant
// digits and read back, so that 0.1 + 0.2 finds a point stored at 0.3.
double ValoreRicerca(double valore) {
    return QString::number(valore, 'g', 15).toDouble();
}

// The rows of the model's live triangles, in table order.
std::vector<int> RigheModello(const Tabella& triangoli, const QString& modello) {
    const QString cercato = NomeNormalizzato(modello);
    const int campo = triangoli.PosizioneCampo("QUOTA");
    std::vector<int> righe;
    for (int r = 0; r < triangoli.ContaRecord() && campo >= 0; ++r)
        if (!triangoli.Cancellato(r) && NomeNormalizzato(triangoli.LeggiTesto(r, campo)) == cercato)
            righe.push_back(r);
    return righe;
}

// The positions of the vertex fields XA ... ZC.
struct CampiVertici {
    int Posizioni[9];

    explicit CampiVertici(const Tabella& t) {
        static const char* const nomi[9] = {"XA", "YA", "ZA", "XB", "YB", "ZB", "XC", "YC", "ZC"};
        for (int k = 0; k < 9; ++k)
            Posizioni[k] = t.PosizioneCampo(nomi[k]);
    }
};

struct TriangoloPiano {
    double XA, YA, ZA, XB, YB, ZB, XC, YC, ZC;

    TriangoloPiano(const Tabella& t, const CampiVertici& c, int r)
        : XA(t.LeggiReale(r, c.Posizioni[0])), YA(t.LeggiReale(r, c.Posizioni[1])),
          ZA(t.LeggiReale(r, c.Posizioni[2])), XB(t.LeggiReale(r, c.Posizioni[3])),
          YB(t.LeggiReale(r, c.Posizioni[4])), ZB(t.LeggiReale(r, c.Posizioni[5])),
          XC(t.LeggiReale(r, c.Posizioni[6])), YC(t.LeggiReale(r, c.Posizioni[7])),
          ZC(t.LeggiReale(r, c.Posizioni[8])) {}

    double Quota(double x, double y) const {
        return CalcolaQuotaPianoTrePunti(x, y, XA, YA, ZA, XB, YB, ZB, XC, YC, ZC);
    }
};

// The model's triangles of one table as they stood at one version, with a grid over their
// plan boxes: the containment test takes no point outside a triangle's box, whatever its
// area.
struct IndiceTriangoli {
    const Tabella* Origine = nullptr;
    quint64 Versione = 0;
    QString Modello;
    QString Chiesto; // the model's name as last asked for, before normalising
    std::vector<int> Righe;
    std::vector<std::array<double, 6>> Piante; // XA, YA, XB, YB, XC, YC of each row
    CampiVertici Campi;
    std::unique_ptr<GrigliaPiana> Griglia;

    IndiceTriangoli(const Tabella& triangoli, const QString& modello)
        : Origine(&triangoli), Versione(triangoli.Versione()), Modello(modello),
          Righe(RigheModello(triangoli, modello)), Campi(triangoli) {
        // The containment test accepts points within the geometric tolerance of a side; the
        // boxes take a far wider margin, which only adds candidates.
        constexpr double margine = 1e-3;
        std::vector<RettangoloPiano> scatole;
        Piante.reserve(Righe.size());
        scatole.reserve(Righe.size());
        for (int r : Righe) {
            std::array<double, 6>& v = Piante.emplace_back();
            for (int k = 0; k < 3; ++k) {
                v[2 * k] = triangoli.LeggiReale(r, Campi.Posizioni[3 * k]);
                v[2 * k + 1] = triangoli.LeggiReale(r, Campi.Posizioni[3 * k + 1]);
            }
            RettangoloPiano s = RettangoloPiano::DaPunti(v[0], v[1], v[2], v[3]);
            s.Includi(v[4], v[5]);
            scatole.push_back(s.Allargato(margine));
        }
        Griglia = std::make_unique<GrigliaPiana>(std::move(scatole));
    }

    bool Valido(const Tabella& triangoli, const QString& modello) const {
        return Origine == &triangoli && Versione == triangoli.Versione() && Modello == modello;
    }
};

// The last two indexes built: features ask for many elevations on one table in a row, and
// the volume report looks each piece up in the first model, then in the second.
std::unique_ptr<IndiceTriangoli> UltimiIndici[2];

const IndiceTriangoli& IndiceModello(const Tabella& triangoli, const QString& modello) {
    // A search per point asks with the same words every time: those are recognised before
    // the name is normalised again.
    for (const std::unique_ptr<IndiceTriangoli>& indice : UltimiIndici)
        if (indice && indice->Chiesto == modello && indice->Valido(triangoli, indice->Modello))
            return *indice;
    const QString cercato = NomeNormalizzato(modello);
    for (const std::unique_ptr<IndiceTriangoli>& indice : UltimiIndici)
        if (indice && indice->Valido(triangoli, cercato)) {
            indice->Chiesto = modello;
            return *indice;
        }
    UltimiIndici[1] = std::move(UltimiIndici[0]);
    UltimiIndici[0] = std::make_unique<IndiceTriangoli>(triangoli, cercato);
    UltimiIndici[0]->Chiesto = modello;
    return *UltimiIndici[0];
}

// The position among the model's triangles of the first one, in table order, holding the
// point in plan or on its border; -1 when none does.
int PrimoTriangoloContenente(const IndiceTriangoli& indice, double est, double nord) {
    // Kept from call to call: the decomposition and the reports ask once for each of
    // hundreds of thousands of points.
    static std::vector<int> candidati;
    candidati.clear();
    indice.Griglia->Cerca({est, nord, est, nord}, candidati);
    for (int k : candidati) {
        const auto& v = indice.Piante[size_t(k)];
        if (PuntoInTriangolo(est, nord, v[0], v[1], v[2], v[3], v[4], v[5]))
            return k;
    }
    return -1;
}

} // namespace

bool QuotaConosciuta(double quota) {
    return std::abs(quota - QuotaSconosciuta) > TolleranzaGeometrica;
}

QString NomeNormalizzato(QString nome) {
    return std::move(nome).trimmed().toUpper();
}

std::vector<int> CercaRighePuntiNormalizzati(const Tabella& punti, const QStringList& nomi) {
    std::vector<int> righe(size_t(nomi.size()), -1);
    const int campo = punti.PosizioneCampo("NUM");
    if (campo < 0)
        return righe;
    // A name of plain ASCII characters is compared on the stored bytes, without making a
    // text of every row. Upper case maps each character on its own and never to nothing, so
    // a plain prefix that differs, or a row longer than the name, decides; from a row's
    // first other character on the full comparison does ("ß" turns into "SS").
    struct Cercato {
        QString Nome;
        QByteArray Byte;
        bool Ascii;
    };
    std::vector<Cercato> cercati;
    for (const QString& nome : nomi) {
        const QString normale = NomeNormalizzato(nome);
        cercati.push_back({normale, normale.toLatin1(),
                           std::all_of(normale.begin(), normale.end(),
                                       [](QChar c) { return c.unicode() < 0x80; })});
    }
    const auto stesso = [&](int riga, std::string_view grezzo, const Cercato& c) {
        if (!c.Ascii)
            return NomeNormalizzato(punti.LeggiTesto(riga, campo)) == c.Nome;
        for (size_t i = 0; i < grezzo.size(); ++i) {
            const char b = grezzo[i];
            if (static_cast<unsigned char>(b) >= 0x80)
                return NomeNormalizzato(punti.LeggiTesto(riga, campo)) == c.Nome;
            if (i >= size_t(c.Byte.size()) ||
                (b >= 'a' && b <= 'z' ? char(b - 'a' + 'A') : b) != c.Byte[qsizetype(i)])
                return false;
        }
        return grezzo.size() == size_t(c.Byte.size());
    };
    // One walk for all the names: each walk of a large table costs its memory traffic.
    size_t mancanti = righe.size();
    for (int riga = 0; riga < punti.ContaRecord() && mancanti > 0; ++riga) {
        if (punti.Cancellato(riga))
            continue;
        const std::string_view grezzo = RigaSenzaBianchi(punti.Grezzo(riga, campo));
        for (size_t k = 0; k < cercati.size(); ++k)
            if (righe[k] < 0 && stesso(riga, grezzo, cercati[k])) {
                righe[k] = riga;
                --mancanti;
            }
    }
    return righe;
}

int CercaRigaPuntoNormalizzato(const Tabella& punti, const QString& nome) {
    return CercaRighePuntiNormalizzati(punti, {nome})[0];
}

bool CercaPuntoPerNome(const QString& nomeLavoro, const QString& nome, double& est, QVariant& quote,
                       double& nord) {
    Tabella punti;
    if (ApriTabella(punti, FilePunti(nomeLavoro)) != 0)
        return false;
    const int riga = CercaRigaPuntoNormalizzato(punti, nome);
    if (riga < 0)
        return false;
    est = punti.LeggiReale(riga, "EST");
    nord = punti.LeggiReale(riga, "NORD");
    if (ContaElementiVettore(quote) < 0)
        CreaVettore(quote);
    for (const QString& modello : LeggiModelliPunti(&punti, nomeLavoro))
        AggiungiElementoVettore(quote, punti.LeggiReale(riga, modello));
    return true;
}

bool CercaPuntoPerCoordinate(const QString& nomeLavoro, QString& nome, double est, double nord) {
    Tabella punti;
    return ApriTabella(punti, FilePunti(nomeLavoro)) == 0 &&
           CercaPuntoPerCoordinate(punti, nome, ValoreRicerca(est), ValoreRicerca(nord)) >= 0;
}

double LeggiQuotaPunto(const Tabella& punti, const QString& nome, const QString& modello,
                       double est, double nord) {
    return LeggiQuotePunti(punti, {{nome, est, nord, modello}})[0];
}

std::vector<double> LeggiQuotePunti(const Tabella& punti,
                                    const std::vector<QuotaCercata>& cercate) {
    QStringList nomi;
    for (const QuotaCercata& c : cercate)
        if (!c.Nome.trimmed().isEmpty())
            nomi.append(c.Nome);
    const std::vector<int> perNome = CercaRighePuntiNormalizzati(punti, nomi);
    std::vector<double> quote;
    size_t conNome = 0;
    for (const QuotaCercata& c : cercate) {
        int riga = -1;
        if (!c.Nome.trimmed().isEmpty()) {
            riga = perNome[conNome++];
        } else {
            QString trovato;
            riga = CercaPuntoPerCoordinate(punti, trovato, ValoreRicerca(c.Est),
                                           ValoreRicerca(c.Nord));
        }
        quote.push_back(riga < 0 || punti.PosizioneCampo(c.Modello) < 0
                            ? QuotaSconosciuta
                            : punti.LeggiReale(riga, c.Modello));
    }
    return quote;
}

namespace {

// The number n of a name "X<n>" as the job store compares names (trimmed, upper case),
// written without leading zeros; nothing for any other name.
std::optional<int> NumeroX(std::string_view nome) {
    nome = RigaSenzaBianchi(nome);
    if (nome.size() < 2 || nome.size() > 10 || (nome[0] != 'X' && nome[0] != 'x') || nome[1] == '0')
        return std::nullopt;
    int numero = 0;
    for (char c : nome.substr(1)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        numero = numero * 10 + (c - '0');
    }
    return numero;
}

// The numbers of the names "X<n>" that live points bear.
std::unordered_set<int> LeggiNumeriX(const Tabella& punti) {
    std::unordered_set<int> numeri;
    const int campo = punti.PosizioneCampo("NUM");
    for (int r = 0; r < punti.ContaRecord() && campo >= 0; ++r)
        if (!punti.Cancellato(r))
            if (const std::optional<int> n = NumeroX(punti.Grezzo(r, campo)))
                numeri.insert(*n);
    return numeri;
}

// A quick reading of a stored number, for a first choice among many rows: blanks, a sign,
// digits and one point, within a few units of the last place of the exact reading;
// nothing for any other text, which the exact reading then takes.
std::optional<double> NumeroRapido(std::string_view testo) {
    static constexpr double Potenze[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                         1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    testo = RigaSenzaBianchi(testo);
    const bool negativo = !testo.empty() && testo.front() == '-';
    if (negativo)
        testo.remove_prefix(1);
    qint64 cifre = 0;
    int contate = 0, decimali = -1;
    for (char c : testo) {
        if (c >= '0' && c <= '9' && contate < 18) {
            cifre = cifre * 10 + (c - '0');
            ++contate;
            decimali += decimali >= 0;
        } else if (c == '.' && decimali < 0) {
            decimali = 0;
        } else {
            return std::nullopt;
        }
    }
    if (contate == 0)
        return std::nullopt;
    const double valore = double(cifre) / Potenze[std::max(decimali, 0)];
    return negativo ? -valore : valore;
}

// The whole part of a stored non-negative number (blanks, then digits up to the point), read
// without the decimals: enough to pass over a row far from every position. Nothing for a sign
// or any other text, which the fuller readings then take.
std::optional<qint64> ParteInteraRapida(std::string_view testo) {
    size_t i = 0;
    while (i < testo.size() && testo[i] == ' ')
        ++i;
    qint64 intera = 0;
    int cifre = 0;
    for (; i < testo.size() && testo[i] != '.'; ++i, ++cifre) {
        const char c = testo[i];
        if (c < '0' || c > '9' || cifre >= 18)
            return std::nullopt;
        intera = intera * 10 + (c - '0');
    }
    if (cifre == 0)
        return std::nullopt;
    return intera;
}

// For each position, the first live row whose EST and NORD both lie within the tolerance
// of it, -1 when none does: one walk of the table for all of them, the East of each row
// read once and compared with the positions in East order. With `numeriX`, the same walk
// also gathers the numbers of the names "X<n>" that live points bear (LeggiNumeriX's answer):
// each walk of a large table costs its memory traffic, whatever little it reads of a row.
std::vector<int> CercaPuntiVicini(const Tabella& punti, const std::vector<QuotaDaScrivere>& cercati,
                                  double tolleranza, std::unordered_set<int>* numeriX) {
    std::vector<int> trovati(cercati.size(), -1);
    std::vector<std::pair<double, size_t>> perEst;
    for (size_t i = 0; i < cercati.size(); ++i)
        perEst.emplace_back(cercati[i].Est, i);
    std::sort(perEst.begin(), perEst.end());
    const int campoEst = punti.PosizioneCampo("EST"), campoNord = punti.PosizioneCampo("NORD");
    if (perEst.empty() || campoEst < 0 || campoNord < 0) {
        if (numeriX)
            *numeriX = LeggiNumeriX(punti);
        return trovati;
    }
    const int campoNome = punti.PosizioneCampo("NUM");
    // Rows far East or West of every position are passed over on the quick reading.
    const double margine = 3 * tolleranza + 1e-9 * std::max(std::abs(perEst.front().first),
                                                            std::abs(perEst.back().first));
    const double minimo = perEst.front().first - margine, massimo = perEst.back().first + margine;
    size_t mancanti = cercati.size();
    for (int r = 0; r < punti.ContaRecord() && (mancanti > 0 || numeriX); ++r) {
        if (punti.Cancellato(r))
            continue;
        if (numeriX && campoNome >= 0)
            if (const std::optional<int> n = NumeroX(punti.Grezzo(r, campoNome)))
                numeriX->insert(*n);
        if (mancanti == 0)
            continue;
        // A row's East lies within [whole part, whole part + 1).
        const std::string_view grezzoEst = punti.Grezzo(r, campoEst);
        if (const std::optional<qint64> intera = ParteInteraRapida(grezzoEst)) {
            if (double(*intera) + 1 < minimo || double(*intera) > massimo)
                continue;
        } else if (const std::optional<double> rapido = NumeroRapido(grezzoEst);
                   rapido && (*rapido < minimo || *rapido > massimo)) {
            continue;
        }
        const double est = punti.LeggiReale(r, campoEst);
        // Twice the tolerance round the row, so that no rounding of the bounds loses a
        // position: the exact test decides.
        auto i = std::lower_bound(perEst.begin(), perEst.end(),
                                  std::pair{est - 2 * tolleranza, size_t(0)});
        std::optional<double> nord;
        for (; i != perEst.end() && i->first <= est + 2 * tolleranza; ++i) {
            if (trovati[i->second] >= 0 || std::abs(est - i->first) > tolleranza)
                continue;
            if (!nord)
                nord = punti.LeggiReale(r, campoNord);
            if (std::abs(*nord - cercati[i->second].Nord) <= tolleranza) {
                trovati[i->second] = r;
                --mancanti;
            }
        }
    }
    return trovati;
}

// The rows a run of ScriviQuotePunti appends, by their stored position: the first (lowest)
// row whose East and North both lie within the tolerance of a position, as a walk of the
// rows in order finds it. Filed by cells one tolerance wide, so that the rows within the
// tolerance lie in the nine cells round a position.
class AggiunteVicine {
  public:
    explicit AggiunteVicine(double tolleranza) : Tolleranza(tolleranza) {}
    void Aggiungi(double est, double nord, int riga) {
        Celle[Chiave(Cella(est), Cella(nord))].push_back({est, nord, riga});
    }
    int Cerca(double est, double nord) const {
        int trovata = -1;
        const qint64 ce = Cella(est), cn = Cella(nord);
        for (qint64 e = ce - 1; e <= ce + 1; ++e)
            for (qint64 n = cn - 1; n <= cn + 1; ++n) {
                const auto i = Celle.find(Chiave(e, n));
                if (i == Celle.end())
                    continue;
                for (const Voce& v : i->second)
                    if (std::abs(v.Est - est) <= Tolleranza &&
                        std::abs(v.Nord - nord) <= Tolleranza && (trovata < 0 || v.Riga < trovata))
                        trovata = v.Riga;
            }
        return trovata;
    }

  private:
    struct Voce {
        double Est, Nord;
        int Riga;
    };
    qint64 Cella(double v) const { return qint64(std::floor(v / Tolleranza)); }
    static quint64 Chiave(qint64 e, qint64 n) {
        return quint64(e) * 0x9E3779B97F4A7C15ULL ^ quint64(n) * 0xC2B2AE3D27D4EB4FULL;
    }
    double Tolleranza;
    std::unordered_map<quint64, std::vector<Voce>> Celle;
};

bool Sovrascrivere(const Tabella& punti, int riga, const QString& modello, bool chiedi) {
    if (!chiedi || !QuotaConosciuta(punti.LeggiReale(riga, modello)))
        return true;
    return UI().MessageBox(StatoCAD.IntestazioneProgramma,
                           Traduci("Attenzione: lo strato/modello specificato contiene già un "
                                   "valore per questo punto. Sovrascriverlo?"),
                           MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void Rifiutato(const Tabella& punti) {
    MostraErrore(Traduci("Attenzione: il punto non è stato scritto.") + "\n" + punti.Errore(),
                 MB_OK | MB_ICONERROR);
}

// A new point with the elevation in the model and every other model unknown; its row, or
// -1, told, with the row left deleted, when the table refused a value.
int AggiungiPuntoQuota(Tabella& punti, const QStringList& modelli, const QString& nome,
                       const QuotaDaScrivere& p, const QString& modello) {
    const int riga = punti.Aggiungi();
    bool scritto = riga >= 0 && punti.ScriviTesto(riga, "NUM", nome) &&
                   punti.ScriviReale(riga, "EST", p.Est) && punti.ScriviReale(riga, "NORD", p.Nord);
    if (const QString campoNota = CercaCampoNota(punti, modello); !campoNota.isEmpty())
        scritto = scritto && punti.ScriviTesto(riga, campoNota, p.Nota.trimmed());
    for (const QString& altro : modelli)
        scritto = scritto && punti.ScriviReale(riga, altro, QuotaSconosciuta);
    if (scritto && punti.ScriviReale(riga, modello, p.Quota))
        return riga;
    // A point with part of its values is no point: it leaves with the next pack.
    Rifiutato(punti);
    punti.Cancella(riga);
    return -1;
}

} // namespace

std::vector<int> ScriviQuotePuntiRighe(Tabella& punti, const QString& nomeLavoro,
                                       const std::vector<QuotaDaScrivere>& nuovi,
                                       const QString& modello, bool perPosizione, bool chiedi,
                                       const QStringList* modelliPunti) {
    std::vector<int> scritti(nuovi.size(), -1);
    const QString colonnaComune = modello.trimmed();
    auto colonnaDi = [&](size_t k) {
        return modelliPunti ? modelliPunti->at(qsizetype(k)).trimmed() : colonnaComune;
    };
    QStringList colonne{colonnaComune};
    if (modelliPunti) {
        colonne.clear();
        for (const QString& m : *modelliPunti)
            if (!colonne.contains(m.trimmed()))
                colonne.append(m.trimmed());
    }
    for (const QString& colonna : colonne)
        if (punti.PosizioneCampo(colonna) < 0) {
            MostraMessaggio(TraduciFormato("Attenzione: lo strato/modello %s non esiste "
                                           "nell'archivio dei punti.\nLa quota non è stata "
                                           "scritta.",
                                           {colonna}),
                            MB_OK | MB_ICONWARNING);
            return scritti;
        }
    const double tolleranza = std::pow(10.0, -StatoCAD.PrecisioneCoordinate);
    // Nameless points take a new "X<n>" name: its numbers are gathered by the position walk.
    std::optional<std::unordered_set<int>> numeriX;
    if (perPosizione && std::any_of(nuovi.begin(), nuovi.end(), [](const QuotaDaScrivere& p) {
            return p.Nome.trimmed().isEmpty();
        }))
        numeriX.emplace();
    const std::vector<int> vicini =
        perPosizione ? CercaPuntiVicini(punti, nuovi, tolleranza, numeriX ? &*numeriX : nullptr)
                     : std::vector<int>();
    const QStringList modelli = LeggiModelliPunti(&punti, nomeLavoro);
    // The points this run appends come after every row the walk saw: a later point close to
    // one of them finds it only when no earlier row is close.
    AggiunteVicine aggiunte(tolleranza);
    const int campoEst = punti.PosizioneCampo("EST"), campoNord = punti.PosizioneCampo("NORD");
    for (size_t k = 0; k < nuovi.size(); ++k) {
        const QuotaDaScrivere& p = nuovi[k];
        const QString colonna = colonnaDi(k);
        int riga = perPosizione ? vicini[k] : -1;
        if (perPosizione && riga < 0)
            riga = aggiunte.Cerca(p.Est, p.Nord);
        if (riga >= 0) {
            if (!Sovrascrivere(punti, riga, colonna, chiedi))
                continue;
            if (punti.ScriviReale(riga, colonna, p.Quota))
                scritti[k] = riga;
            else
                Rifiutato(punti);
            continue;
        }
        QString nome = p.Nome.trimmed();
        if (nome.isEmpty()) {
            if (!numeriX)
                numeriX = LeggiNumeriX(punti);
            int numero = punti.ContaRecord() + 1;
            while (numeriX->contains(numero))
                ++numero;
            nome = "X" + QString::number(numero);
        }
        riga = AggiungiPuntoQuota(punti, modelli, nome, p, colonna);
        if (riga < 0)
            continue;
        scritti[k] = riga;
        aggiunte.Aggiungi(punti.LeggiReale(riga, campoEst), punti.LeggiReale(riga, campoNord),
                          riga);
        if (numeriX)
            if (const std::optional<int> n = NumeroX(AWindows1252(nome).toStdString()))
                numeriX->insert(*n);
    }
    return scritti;
}

std::vector<bool> ScriviQuotePunti(Tabella& punti, const QString& nomeLavoro,
                                   const std::vector<QuotaDaScrivere>& nuovi,
                                   const QString& modello, bool perPosizione, bool chiedi) {
    const std::vector<int> righe =
        ScriviQuotePuntiRighe(punti, nomeLavoro, nuovi, modello, perPosizione, chiedi);
    std::vector<bool> scritti(righe.size());
    for (size_t k = 0; k < righe.size(); ++k)
        scritti[k] = righe[k] >= 0;
    return scritti;
}

bool ScriviQuotaPunto(Tabella& punti, const QString& nomeLavoro, const QString& nome, double est,
                      double nord, double quota, const QString& modello, const QString& nota,
                      bool perPosizione, bool chiedi) {
    return ScriviQuotePunti(punti, nomeLavoro, {{nome, est, nord, quota, nota}}, modello,
                            perPosizione, chiedi)[0];
}

bool CercaTriangoloContenente(const Tabella& triangoli, const QString& modello, int& ordinale,
                              double xa, double ya, double za, double xb, double yb, double zb,
                              double xc, double yc, double zc) {
    double x = 0, y = 0, z = 0;
    CalcolaBaricentroTriangolo(x, y, z, xa, ya, za, xb, yb, zb, xc, yc, zc);
    const int k = PrimoTriangoloContenente(IndiceModello(triangoli, modello), x, y);
    ordinale = k < 0 ? -1 : k + 1;
    return k >= 0;
}

int CercaRigaTriangoloContenente(const Tabella& triangoli, const QString& modello, double est,
                                 double nord) {
    const IndiceTriangoli& indice = IndiceModello(triangoli, modello);
    const int k = PrimoTriangoloContenente(indice, est, nord);
    return k < 0 ? -1 : indice.Righe[size_t(k)];
}

bool LeggiQuoteTriangolo(const Tabella& triangoli, const QString& modello, double xa, double ya,
                         double xb, double yb, double xc, double yc, double& za, double& zb,
                         double& zc) {
    za = zb = zc = QuotaSconosciuta;
    const double cercati[6] = {ValoreRicerca(xa), ValoreRicerca(ya), ValoreRicerca(xb),
                               ValoreRicerca(yb), ValoreRicerca(xc), ValoreRicerca(yc)};
    const CampiVertici campi(triangoli);
    for (int r : RigheModello(triangoli, modello)) {
        const TriangoloPiano t(triangoli, campi, r);
        const double letti[6] = {t.XA, t.YA, t.XB, t.YB, t.XC, t.YC};
        if (std::equal(std::begin(letti), std::end(letti), std::begin(cercati))) {
            za = t.ZA, zb = t.ZB, zc = t.ZC;
            return true;
        }
    }
    return false;
}

double CalcolaQuotaSuTriangoli(const Tabella& triangoli, const QString& modello, double est,
                               double nord) {
    const IndiceTriangoli& indice = IndiceModello(triangoli, modello);
    const int k = PrimoTriangoloContenente(indice, est, nord);
    return k < 0
               ? QuotaSconosciuta
               : TriangoloPiano(triangoli, indice.Campi, indice.Righe[size_t(k)]).Quota(est, nord);
}

bool CalcolaDistanzeSezione(Tabella& sezione) {
    double progressiva = 0;
    for (int r = 0; r < sezione.ContaRecord(); ++r) {
        if (r > 0) {
            const double d = CalcolaDistanza2D(
                sezione.LeggiReale(r - 1, "EST"), sezione.LeggiReale(r - 1, "NORD"),
                sezione.LeggiReale(r, "EST"), sezione.LeggiReale(r, "NORD"));
            progressiva += d;
            if (!sezione.ScriviReale(r - 1, "DPARZ", d))
                return false;
        }
        if (!sezione.ScriviReale(r, "DPROG", progressiva) ||
            !sezione.ScriviIntero(r, "PUNTO", Tabella::Recno(r)) ||
            !sezione.ScriviReale(r, "DPARZ", 0))
            return false;
    }
    return true;
}

QString NomeSezioneRegistro(const QString& sezione) {
    const QString nome = sezione.trimmed().toUpper();
    const qsizetype punto = nome.lastIndexOf('.');
    return punto < 0 ? nome : nome.left(punto);
}

void CercaNomeSezioneLibero(const QString& cartella, const QString& nomeLavoro, QString& nome,
                            const Tabella* registro) {
    nome = NomiSezioniLibere(cartella, nomeLavoro, registro).Prossimo();
}

NomiSezioniLibere::NomiSezioniLibere(const QString& cartella, const QString& nomeLavoro,
                                     const Tabella* registro)
    : Lavoro(nomeLavoro) {
    const QString lavori = AggiungiBarraFinale(cartella);
    // A register row whose file is gone still names its section: a creator registering
    // the same name again would make two rows of one section.
    Tabella proprio;
    if (!registro && EsisteFile(lavori + nomeLavoro + ".veg") &&
        proprio.Apri(lavori + nomeLavoro + ".veg"))
        registro = &proprio;
    if (registro)
        for (int r = 0; r < registro->ContaRecord(); ++r)
            if (!registro->Cancellato(r))
                Prese.insert(NomeSezioneRegistro(registro->LeggiTesto(r, "SEZIONE")));
    proprio.Chiudi();
    for (const QString& file : FileTabelleLavoro(nomeLavoro, lavori))
        if (EstensioneFile(file) == "VEZ")
            Prese.insert(QFileInfo(file).completeBaseName().toUpper());
}

void NomiSezioniLibere::Libera(const QString& nome) {
    Prese.remove(nome.toUpper());
    const QString prefisso = Lavoro + "_";
    bool numero = false;
    const int n = nome.startsWith(prefisso, Qt::CaseInsensitive)
                      ? nome.mid(prefisso.size()).toInt(&numero)
                      : 0;
    if (numero && n >= 1 && n <= Ultimo)
        Ultimo = n - 1;
}

QString NomiSezioniLibere::Prossimo() {
    while (Ultimo < 999) {
        const QString candidato = Lavoro + "_" + QString::number(++Ultimo).rightJustified(3, '0');
        if (!Prese.contains(candidato.toUpper())) {
            Prese.insert(candidato.toUpper());
            return candidato;
        }
    }
    MostraMessaggio(TraduciFormato("Attenzione: il lavoro %s ha già tutte le sezioni da "
                                   "%s_001 a %s_999.\nNon è possibile creare una nuova "
                                   "sezione.",
                                   {Lavoro, Lavoro, Lavoro}),
                    MB_OK | MB_ICONWARNING);
    return QString();
}

int ControllaCoordinateLocAss(const Tabella* punti, const QString& percorso) {
    Tabella propria;
    if (!punti || !punti->Aperta()) {
        if (ApriTabella(propria, percorso) != 0)
            return 1;
        punti = &propria;
    }
    if (punti->PosizioneCampo("EST_LOC") < 0 || punti->PosizioneCampo("EST_ASS") < 0)
        return 1;
    bool locali = false, assolute = false;
    for (int r = 0; r < punti->ContaRecord(); ++r) {
        if (punti->Cancellato(r))
            continue;
        locali = locali || punti->LeggiReale(r, "EST_LOC") != 0;
        assolute = assolute || punti->LeggiReale(r, "EST_ASS") != 0;
    }
    return -(locali ? 1 : 0) - (assolute ? 2 : 0);
}

void AggiungiFacce3DQuadrilatero(int modo, int layer, const std::array<PuntoXYZ, 4>& vertici) {
    const auto& [p1, p2, p3, p4] = vertici;
    const auto faccia = [layer](std::initializer_list<PuntoXYZ> lati) {
        CreaTestaEntita('F', ColoreDaLayer, TipoLineaDaLayer, StatoCAD.ScalaTratteggio, 0, 0, 0,
                        {.Layer = layer, .Stato = CodiceDisegniRilievo});
        const int testa = StatoCAD.UltimaTestaCreata;
        const std::vector<PuntoXYZ> v(lati);
        for (size_t i = 0; i < v.size(); ++i) {
            const PuntoXYZ& a = v[i];
            const PuntoXYZ& b = v[(i + 1) % v.size()];
            AggiungiLatoEntita('F', a.X, a.Y, a.Z, b.X, b.Y, b.Z, {.Stato = CodiceDisegniRilievo});
        }
        AggiornaEstensionePolilinea(testa, StatoCAD.ContatoreEntita, 'F', StatoCAD.ListaEntita);
    };
    if (modo == 1) {
        faccia({p1, p2, p3, p4});
        return;
    }
    faccia({p1, p2, p3});
    faccia({p1, p3, p4});
}
