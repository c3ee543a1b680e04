#include "survey/sections/computations/VELSezioniCalcola.h"

#include "foundation/AvvisoCalcolo.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELControlloSezioni.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/sections/store/VELSezioni.h"

#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <optional>

namespace {

// The two profiles of an open section and their common stretch, rows Inizio to Fine.
struct ProfiliSezione {
    Tabella Sezione;
    QString Campo1, Campo2;
    int Colonna1 = -1, Colonna2 = -1;
    int Est = -1, Nord = -1, Dprog = -1; // positions of the fields read at every row
    QStringList Modelli;                 // every model column of the section
    int Inizio = 0, Fine = -1;
};

bool Nota(const Tabella& t, int riga, int colonna) {
    return QuotaConosciuta(t.LeggiReale(riga, colonna));
}

RisultatoNuoviPunti Rifiuta(const QString& messaggio, int esito) {
    return {esito, {messaggio}};
}

// Resolves the models, opens the section and finds the common stretch; on any failure nothing
// of the section has changed and the code is returned with its message.
RisultatoNuoviPunti PreparaProfili(const QString& percorso, const QString& modello1,
                                   const QString& modello2, ProfiliSezione& p) {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    p.Campo1 = CercaCampoModello(nullptr, lavoro, modello1).trimmed().toUpper();
    if (p.Campo1.isEmpty())
        return Rifiuta(TraduciFormato("Attenzione: lo strato/modello %s non esiste", {modello1}),
                       NuoviPuntiModello1Inesistente);
    p.Campo2 = CercaCampoModello(nullptr, lavoro, modello2).trimmed().toUpper();
    if (p.Campo2.isEmpty())
        return Rifiuta(TraduciFormato("Attenzione: lo strato/modello %s non esiste", {modello2}),
                       NuoviPuntiModello2Inesistente);
    if (!p.Sezione.Apri(percorso))
        return Rifiuta(Traduci("Attenzione: impossibile aprire la sezione"),
                       NuoviPuntiModello2Inesistente);
    p.Modelli = LeggiModelliSezione(&p.Sezione, QFileInfo(percorso).completeBaseName());
    p.Est = p.Sezione.PosizioneCampo("EST");
    p.Nord = p.Sezione.PosizioneCampo("NORD");
    p.Dprog = p.Sezione.PosizioneCampo("DPROG");
    p.Colonna1 = p.Sezione.PosizioneCampo(p.Campo1);
    p.Colonna2 = p.Sezione.PosizioneCampo(p.Campo2);
    const TrattoComune tratto =
        CercaTrattoComune(p.Sezione, {p.Colonna1, p.Campo1}, {p.Colonna2, p.Campo2});
    p.Inizio = tratto.Inizio;
    p.Fine = tratto.Fine;
    constexpr int codici[] = {NuoviPuntiEseguito, NuoviPuntiModello1SenzaQuote,
                              NuoviPuntiModello2SenzaQuote, NuoviPuntiSenzaTrattoComune};
    if (tratto.Mancanza == MancanzaTratto::Nessuna)
        return {};
    return Rifiuta(tratto.Messaggio, codici[int(tratto.Mancanza)]);
}

// The completion of one model along the rows, in order: an unknown row between two rows
// where the model is known takes the elevation interpolated between them. The known row
// before moves along with the walk (a row just completed counts), the one after is found
// once per gap, so a walk of the whole section reads each row a bounded number of times.
class CompletamentoModello {
  public:
    CompletamentoModello(Tabella& t, int colonna, int est, int nord, int daRiga)
        : T(t), Colonna(colonna), Est(est), Nord(nord) {
        for (int r = daRiga - 1; r >= 0 && Prima < 0; --r)
            if (Nota(T, r, Colonna))
                Prima = r;
    }

    void Riga(int x) {
        if (Nota(T, x, Colonna)) {
            Prima = x;
            return;
        }
        if (Dopo <= x) {
            Dopo = x + 1;
            while (Dopo < T.ContaRecord() && !Nota(T, Dopo, Colonna))
                ++Dopo;
        }
        if (Prima < 0 || Dopo >= T.ContaRecord())
            return;
        const double z = CalcolaQuotaSuSegmento(
            T.LeggiReale(Prima, Est), T.LeggiReale(Prima, Nord), T.LeggiReale(Prima, Colonna),
            T.LeggiReale(Dopo, Est), T.LeggiReale(Dopo, Nord), T.LeggiReale(Dopo, Colonna),
            T.LeggiReale(x, Est), T.LeggiReale(x, Nord));
        if (T.ScriviReale(x, Colonna, z) && Nota(T, x, Colonna))
            Prima = x;
    }

  private:
    Tabella& T;
    int Colonna, Est, Nord;
    int Prima = -1, Dopo = -1;
};

// A point where the two profiles meet: its progressive distance and elevation.
struct PuntoIncrocio {
    double D = 0, Z = 0;
};

bool Verticale(double da, double a) {
    return std::abs(a - da) < TolleranzaGeometrica;
}

// Where the lines through (d1, z1a)-(d2, z1b) and (d1, z2a)-(d2, z2b) meet, when that lies
// between d1 and d2.
std::optional<PuntoIncrocio> IncrocioTraRighe(double d1, double d2, double z1a, double z1b,
                                              double z2a, double z2b) {
    if (Verticale(d1, d2))
        return std::nullopt;
    const double m1 = (z1b - z1a) / (d2 - d1), q1 = z1a - d1 * m1;
    const double m2 = (z2b - z2a) / (d2 - d1), q2 = z2a - d1 * m2;
    if (std::abs(m1 - m2) < TolleranzaGeometrica)
        return std::nullopt;
    const double d = (q2 - q1) / (m1 - m2);
    if (d < d1 || d > d2)
        return std::nullopt;
    return PuntoIncrocio{d, m1 * d + q1};
}

// One stretch of a profile between two of its known rows, in progressive distance.
struct TrattoProfilo {
    double Da, ZDa, A, ZA;
};

// Where stretch `a` of the first profile meets stretch `b` of the second, inside both.
std::optional<PuntoIncrocio> IncrocioTraTratti(const TrattoProfilo& a, const TrattoProfilo& b) {
    const bool verticaleA = Verticale(a.Da, a.A), verticaleB = Verticale(b.Da, b.A);
    PuntoIncrocio p;
    if (!verticaleA && !verticaleB) {
        const double m1 = (a.ZA - a.ZDa) / (a.A - a.Da), q1 = a.ZDa - a.Da * m1;
        const double m2 = (b.ZA - b.ZDa) / (b.A - b.Da), q2 = b.ZDa - b.Da * m2;
        if (std::abs(m1 - m2) < TolleranzaGeometrica)
            return std::nullopt;
        p.D = (q2 - q1) / (m1 - m2);
        p.Z = m1 * p.D + q1;
    } else if (!verticaleA) {
        p.D = b.Da;
        p.Z = a.ZDa + (p.D - a.Da) * (a.ZA - a.ZDa) / (a.A - a.Da);
    } else if (!verticaleB) {
        p.D = a.Da;
        p.Z = b.ZDa + (p.D - b.Da) * (b.ZA - b.ZDa) / (b.A - b.Da);
    } else {
        const double basso = std::max(std::min(a.ZDa, a.ZA), std::min(b.ZDa, b.ZA));
        const double alto = std::min(std::max(a.ZDa, a.ZA), std::max(b.ZDa, b.ZA));
        if (basso > alto)
            return std::nullopt;
        p.D = a.Da;
        p.Z = (basso + alto) / 2;
    }
    // The point must lie on the second profile's stretch as well: a stretch of the second
    // profile prolonged beyond its rows is not the terrain, and its elevation there would be
    // written into the section as the second model's.
    const bool inA = a.Da <= p.D && p.D <= a.A;
    const bool inB = std::min(b.Da, b.A) - TolleranzaGeometrica <= p.D &&
                     p.D <= std::max(b.Da, b.A) + TolleranzaGeometrica;
    if (!inA || !inB)
        return std::nullopt;
    return p;
}

// The crossing rows added to a section, never two at one plan position: the positions of
// every row are known from the start and each new row joins them.
class RigheIncrocio {
  public:
    explicit RigheIncrocio(ProfiliSezione& p) : P(p) {
        for (int r = 0; r < P.Sezione.ContaRecord(); ++r)
            if (!P.Sezione.Cancellato(r))
                Posizioni.insert(
                    Chiave(P.Sezione.LeggiReale(r, P.Est), P.Sezione.LeggiReale(r, P.Nord)));
    }

    // The crossing at `incrocio`, placed on the segment from row `da` to row `a` by its
    // progressive distance (at row `da` when the segment has no length).
    void Aggiungi(const PuntoIncrocio& incrocio, int da, int a) {
        Tabella& t = P.Sezione;
        const double d1 = t.LeggiReale(da, P.Dprog), d2 = t.LeggiReale(a, P.Dprog);
        const double e1 = t.LeggiReale(da, P.Est), n1 = t.LeggiReale(da, P.Nord);
        double est = e1, nord = n1;
        if (!Verticale(d1, d2)) {
            const double tratto = incrocio.D - d1, w = std::abs(d2 - d1);
            est = e1 + tratto * (t.LeggiReale(a, P.Est) - e1) / w;
            nord = n1 + tratto * (t.LeggiReale(a, P.Nord) - n1) / w;
        }
        if (Posizioni.contains(Chiave(est, nord)))
            return;
        Posizioni.insert(Chiave(est, nord));
        const int r = t.Aggiungi();
        t.ScriviTesto(r, "OP", QStringLiteral("/"));
        t.ScriviReale(r, P.Est, est);
        t.ScriviReale(r, P.Nord, nord);
        t.ScriviReale(r, P.Dprog, incrocio.D);
        for (const QString& modello : P.Modelli) {
            const bool dei2 = modello.compare(P.Campo1, Qt::CaseInsensitive) == 0 ||
                              modello.compare(P.Campo2, Qt::CaseInsensitive) == 0;
            t.ScriviReale(r, modello, dei2 ? incrocio.Z : QuotaSconosciuta);
        }
    }

  private:
    static QString Chiave(double est, double nord) {
        const int p = StatoCAD.PrecisioneCoordinate;
        return QString::asprintf("%20.*f%20.*f", p, est, p, nord);
    }

    ProfiliSezione& P;
    QSet<QString> Posizioni;
};

// Every pair of consecutive rows of the stretch (both models known on each) tried for a
// crossing of the two profiles.
void CercaIncroci(ProfiliSezione& p, const std::optional<FaseAttesa>& attesa) {
    Tabella& t = p.Sezione;
    RigheIncrocio nuove(p);
    for (int i = p.Inizio; i < p.Fine; ++i) {
        const auto incrocio =
            IncrocioTraRighe(t.LeggiReale(i, p.Dprog), t.LeggiReale(i + 1, p.Dprog),
                             t.LeggiReale(i, p.Colonna1), t.LeggiReale(i + 1, p.Colonna1),
                             t.LeggiReale(i, p.Colonna2), t.LeggiReale(i + 1, p.Colonna2));
        if (incrocio)
            nuove.Aggiungi(*incrocio, i, i + 1);
        if (attesa)
            attesa->Avanza(i - p.Inizio);
    }
}

// The rows of the stretch where the column is known, in order.
QList<int> RigheNoteTratto(const ProfiliSezione& p, int colonna) {
    QList<int> righe;
    for (int r = p.Inizio; r <= p.Fine; ++r)
        if (Nota(p.Sezione, r, colonna))
            righe.append(r);
    return righe;
}

TrattoProfilo Tratto(const ProfiliSezione& p, int colonna, int da, int a) {
    const Tabella& t = p.Sezione;
    return {t.LeggiReale(da, p.Dprog), t.LeggiReale(da, colonna), t.LeggiReale(a, p.Dprog),
            t.LeggiReale(a, colonna)};
}

// Each stretch of the first profile between two of its known rows against every stretch of
// the second that it overlaps in progressive distance; both lists move forward together.
void CercaIncrociTraTratti(ProfiliSezione& p, const std::optional<FaseAttesa>& attesa) {
    Tabella& t = p.Sezione;
    const QList<int> righe1 = RigheNoteTratto(p, p.Colonna1);
    const QList<int> righe2 = RigheNoteTratto(p, p.Colonna2);
    RigheIncrocio nuove(p);
    qsizetype j = 0;
    for (qsizetype i = 0; i + 1 < righe1.size(); ++i) {
        const TrattoProfilo a = Tratto(p, p.Colonna1, righe1[i], righe1[i + 1]);
        const double inizio = std::min(a.Da, a.A) - TolleranzaGeometrica;
        const double fine = std::max(a.Da, a.A) + TolleranzaGeometrica;
        while (j + 2 < righe2.size() && t.LeggiReale(righe2[j + 1], p.Dprog) < inizio)
            ++j;
        for (qsizetype k = j; k + 1 < righe2.size(); ++k) {
            const TrattoProfilo b = Tratto(p, p.Colonna2, righe2[k], righe2[k + 1]);
            if (std::min(b.Da, b.A) > fine)
                break;
            if (const auto incrocio = IncrocioTraTratti(a, b))
                nuove.Aggiungi(*incrocio, righe1[i], righe1[i + 1]);
        }
        if (attesa)
            attesa->Avanza(righe1[i] - p.Inizio);
    }
}

// Writes the section whole (under a temporary name put in place when complete) and closes
// it; a failure returns its error and the file keeps what its last complete write gave it.
RisultatoNuoviPunti ScriviSezione(Tabella& t, bool pronta) {
    if (pronta && t.SalvaIntera()) {
        t.Chiudi();
        return {};
    }
    const QString motivo = t.Errore(), percorso = t.Percorso();
    t.Abbandona();
    return {
        NuoviPuntiModello2Inesistente,
        ErroreCalcolo(TraduciFormato("Attenzione: impossibile salvare la sezione %s", {percorso}) +
                      (motivo.isEmpty() ? QString() : "\n(" + motivo + ')'))};
}

// Sorted by DPROG, checked in mode 2 with rows of one distance merged, then written.
RisultatoNuoviPunti ConcludiSezione(Tabella& t) {
    if (OrdinaTabella(t, QStringLiteral("DPROG"), false) != 0)
        return ScriviSezione(t, false);
    QStringList righe;
    if (ControllaSezioni(2, GlobaliLavoro.NomeLavoro, t, righe, true) != 0)
        for (const QString& riga : righe)
            ScriviMessaggio(riga);
    return ScriviSezione(t, true);
}

// The rows completed by the walk of the whole stretch, then (with `incroci`) the crossings.
RisultatoNuoviPunti CompletaSezione(ProfiliSezione& p, bool incroci, bool progresso) {
    Clessidra clessidra;
    std::optional<FaseAttesa> attesa;
    if (progresso)
        attesa.emplace(Traduci("Calcolo nuovi punti..."), p.Fine - p.Inizio);
    CompletaTrattoComune(p.Sezione, p.Colonna1, p.Colonna2, p.Inizio, p.Fine,
                         attesa ? &*attesa : nullptr);
    if (!incroci)
        return ScriviSezione(p.Sezione, true);
    if (attesa)
        attesa->Fase(Traduci("Ricerca intersezioni..."), p.Fine - p.Inizio);
    CercaIncroci(p, attesa);
    attesa.reset();
    return ConcludiSezione(p.Sezione);
}

// The code of a completion run by its command, its message shown.
int Mostrato(const RisultatoNuoviPunti& risultato) {
    MostraAvvisoCalcolo(risultato.Avviso);
    return risultato.Esito;
}

// The sections the rows of the job's register name, in order; false when it does not open.
bool SezioniDelRegistro(const QString& nomeLavoro, QStringList& sezioni) {
    Tabella registro;
    if (!registro.Apri(GlobaliLavoro.CartellaLavori + nomeLavoro + ".veg"))
        return false;
    for (int r = 0; r < registro.ContaRecord(); ++r)
        if (!registro.Cancellato(r))
            sezioni.append(NomeSezioneRegistro(registro.LeggiTesto(r, "SEZIONE")));
    return true;
}

} // namespace

namespace {

// The first and last rows where the column holds a known elevation; false when none does
// or the section lacks the column.
bool RigheNote(const Tabella& t, int colonna, int& prima, int& ultima) {
    prima = ultima = -1;
    if (colonna < 0)
        return false;
    for (int r = 0; r < t.ContaRecord(); ++r)
        if (Nota(t, r, colonna)) {
            if (prima < 0)
                prima = r;
            ultima = r;
        }
    return prima >= 0;
}

QString MessaggioSenzaQuote(const QString& campo) {
    return TraduciFormato("Attenzione: lo strato/modello %s non contiene quote conosciute",
                          {campo});
}

} // namespace

TrattoComune CercaTrattoComune(const Tabella& sezione, const ColonnaProfilo& modello1,
                               const ColonnaProfilo& modello2) {
    int primo1 = -1, ultimo1 = -1, primo2 = -1, ultimo2 = -1;
    if (!RigheNote(sezione, modello1.Colonna, primo1, ultimo1))
        return {MancanzaTratto::Modello1SenzaQuote, MessaggioSenzaQuote(modello1.Campo)};
    if (!RigheNote(sezione, modello2.Colonna, primo2, ultimo2))
        return {MancanzaTratto::Modello2SenzaQuote, MessaggioSenzaQuote(modello2.Campo)};
    TrattoComune tratto{
        MancanzaTratto::Nessuna, {}, std::max(primo1, primo2), std::min(ultimo1, ultimo2)};
    if (tratto.Fine < tratto.Inizio) {
        tratto.Mancanza = MancanzaTratto::SenzaPuntiComuni;
        tratto.Messaggio =
            TraduciFormato("Attenzione: gli strati/modelli %s e %s non hanno punti in comune",
                           {modello1.Campo, modello2.Campo});
    }
    return tratto;
}

void CompletaTrattoComune(Tabella& sezione, int colonna1, int colonna2, int inizio, int fine,
                          FaseAttesa* attesa) {
    const int est = sezione.PosizioneCampo("EST"), nord = sezione.PosizioneCampo("NORD");
    CompletamentoModello modello1(sezione, colonna1, est, nord, inizio);
    CompletamentoModello modello2(sezione, colonna2, est, nord, inizio);
    for (int r = inizio; r <= fine; ++r) {
        modello1.Riga(r);
        modello2.Riga(r);
        if (attesa)
            attesa->Avanza(r - inizio);
    }
}

QString PercorsoSezione(const QString& sezione) {
    QString percorso = sezione.trimmed();
    if (!percorso.contains(u'/'))
        percorso.prepend(GlobaliLavoro.CartellaLavori);
    if (QFileInfo(percorso).suffix().isEmpty())
        percorso += QStringLiteral(".vez");
    return percorso;
}

int CalcolaNuoviPuntiSezione(QString sezione, QString modello1, QString modello2, bool incroci,
                             bool progresso) {
    if (sezione.trimmed().isEmpty()) {
        SceltaNuoviPuntiSezione scelta;
        if (!ServiziRilievo.DialogoNuoviPuntiSezione(false, scelta))
            return NuoviPuntiAnnullato;
        sezione = scelta.Sezione.trimmed().toUpper();
        modello1 = scelta.Modello1.trimmed().toUpper();
        modello2 = scelta.Modello2.trimmed().toUpper();
    }
    return Mostrato(CompletaNuoviPuntiSezione(sezione, modello1, modello2, incroci, progresso));
}

RisultatoNuoviPunti CompletaNuoviPuntiSezione(const QString& sezione, const QString& modello1,
                                              const QString& modello2, bool incroci,
                                              bool progresso) {
    ProfiliSezione p;
    if (RisultatoNuoviPunti esito = PreparaProfili(PercorsoSezione(sezione), modello1, modello2, p);
        esito.Esito != NuoviPuntiEseguito)
        return esito;
    return CompletaSezione(p, incroci, progresso);
}

void CalcolaNuoviPuntiGruppoSez(QString modello1, QString modello2) {
    SceltaNuoviPuntiSezione scelta;
    if (!ServiziRilievo.DialogoNuoviPuntiSezione(true, scelta))
        return;
    modello1 = scelta.Modello1.trimmed().toUpper();
    modello2 = scelta.Modello2.trimmed().toUpper();
    QStringList sezioni;
    if (!SezioniDelRegistro(GlobaliLavoro.NomeLavoro, sezioni)) {
        MostraMessaggio(Traduci("Attenzione: impossibile accedere al gruppo di sezioni!"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    for (const QString& sezione : sezioni)
        CalcolaNuoviPuntiSezione(sezione, modello1, modello2, true, true);
}

int CalcolaNuoviPuntiEstremiSezione(const QString& nome, const QString& modello1,
                                    const QString& modello2, bool incroci, bool progresso) {
    return Mostrato(CompletaNuoviPuntiEstremiSezione(nome, modello1, modello2, incroci, progresso));
}

RisultatoNuoviPunti CompletaNuoviPuntiEstremiSezione(const QString& nome, const QString& modello1,
                                                     const QString& modello2, bool incroci,
                                                     bool progresso) {
    ProfiliSezione p;
    if (RisultatoNuoviPunti esito = PreparaProfili(FileSezione(nome), modello1, modello2, p);
        esito.Esito != NuoviPuntiEseguito)
        return esito;
    Clessidra clessidra;
    for (int riga : {p.Inizio, p.Fine})
        for (int colonna : {p.Colonna1, p.Colonna2})
            CompletamentoModello(p.Sezione, colonna, p.Est, p.Nord, riga).Riga(riga);
    if (incroci) {
        std::optional<FaseAttesa> attesa;
        if (progresso)
            attesa.emplace(Traduci("Ricerca intersezioni..."), p.Fine - p.Inizio);
        CercaIncrociTraTratti(p, attesa);
    }
    return ConcludiSezione(p.Sezione);
}

bool LeggiNomiModelliGruppoSezioni(const QString& nomeLavoro, QStringList& nomi) {
    nomi.clear();
    QStringList sezioni;
    if (!SezioniDelRegistro(nomeLavoro, sezioni))
        return false;
    for (const QString& sezione : sezioni) {
        Tabella t;
        if (!t.Apri(FileSezione(sezione)))
            continue;
        for (const QString& nome : LeggiNomiModelliSezione(&t, sezione, nomeLavoro))
            if (!nomi.contains(nome))
                nomi.append(nome);
    }
    return true;
}
