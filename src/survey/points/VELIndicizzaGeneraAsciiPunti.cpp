#include "survey/points/VELIndicizzaGeneraAsciiPunti.h"

#include "foundation/FileTesto.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Codifica.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/points/VELEditaInputPunti.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <string>
#include <unordered_map>

namespace {

// The gauge of a walk of a large table moves every this many records.
constexpr int PassoAttesa = 4096;

void Avvisa(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

// ---- Renumbering --------------------------------------------------------------------------

// Names are compared upper-cased and trimmed, and handled as the tables store them
// (Windows-1252 bytes): a renumbering walks every corner of every triangle.
using Nome = std::string;
// Old name, compared -> new name; the first point of an old name wins. Looked up once for
// every line end and triangle corner, so kept flat: open addressing over a power-of-two
// table of slots, each with a piece of the name's hash and the place of its pair, so that a
// lookup reads one slot, and one pair only when the hash agrees. A large job's table does not
// stay in the processor's caches: lookups go in batches whose memory reads overlap.
class Rinomine {
  public:
    explicit Rinomine(size_t quanti) : Posti(std::bit_ceil(2 * quanti + 2), 0) {
        Coppie.reserve(quanti);
    }
    // The pair, unless the old name is there already.
    void Aggiungi(Nome vecchio, const Nome& nuovo) {
        const uint64_t impronta = Impronta(vecchio);
        size_t posto = Primo(impronta);
        for (; Posti[posto] != 0; posto = Successivo(posto))
            if (Uguale(Posti[posto], impronta, vecchio))
                return;
        Coppie.emplace_back(std::move(vecchio), nuovo);
        Posti[posto] = (impronta & MascheraImpronta) | Coppie.size();
    }
    // The new name of each old one, null where it names no renumbered point. Each stage asks
    // memory for what every name needs next (its slot, then its pair) before any of them
    // waits for it.
    void TrovaTutti(const std::vector<Nome>& vecchi, std::vector<const Nome*>& nuovi) const {
        std::vector<uint64_t> impronte(vecchi.size());
        for (size_t i = 0; i < vecchi.size(); ++i) {
            impronte[i] = Impronta(vecchi[i]);
            __builtin_prefetch(&Posti[Primo(impronte[i])]);
        }
        for (const uint64_t impronta : impronte)
            if (const uint64_t posto = Posti[Primo(impronta)]; posto != 0)
                __builtin_prefetch(&Coppie[(posto & ~MascheraImpronta) - 1]);
        nuovi.resize(vecchi.size());
        for (size_t i = 0; i < vecchi.size(); ++i)
            nuovi[i] = Trova(vecchi[i], impronte[i]);
    }

  private:
    const Nome* Trova(const Nome& vecchio, uint64_t impronta) const {
        for (size_t posto = Primo(impronta); Posti[posto] != 0; posto = Successivo(posto))
            if (Uguale(Posti[posto], impronta, vecchio))
                return &Coppie[(Posti[posto] & ~MascheraImpronta) - 1].second;
        return nullptr;
    }
    static constexpr uint64_t MascheraImpronta = 0xFFFFFFFF00000000;
    static uint64_t Impronta(const Nome& nome) { return std::hash<Nome>{}(nome); }
    size_t Primo(uint64_t impronta) const { return size_t(impronta) & (Posti.size() - 1); }
    size_t Successivo(size_t posto) const { return (posto + 1) & (Posti.size() - 1); }
    bool Uguale(uint64_t posto, uint64_t impronta, const Nome& nome) const {
        return (posto & MascheraImpronta) == (impronta & MascheraImpronta) &&
               Coppie[(posto & ~MascheraImpronta) - 1].first == nome;
    }

    std::vector<std::pair<Nome, Nome>> Coppie;
    std::vector<uint64_t> Posti; // 0 free, else the hash's high half and the pair's place + 1
};

QString Testo(const Nome& nome) {
    return DaWindows1252(QByteArray::fromStdString(nome));
}

bool SpazioAscii(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The name as compared: the plain-ASCII names that surveys use directly, the others through
// the text's own upper-casing.
Nome NomeConfrontato(std::string_view grezzo) {
    if (std::any_of(grezzo.begin(), grezzo.end(), [](char c) { return c & 0x80; }))
        return AWindows1252(Testo(Nome(grezzo)).trimmed().toUpper()).toStdString();
    while (!grezzo.empty() && SpazioAscii(grezzo.front()))
        grezzo.remove_prefix(1);
    while (!grezzo.empty() && SpazioAscii(grezzo.back()))
        grezzo.remove_suffix(1);
    Nome nome(grezzo);
    for (char& c : nome)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return nome;
}

// One of the tables whose fields name points, opened before any point is renamed.
struct TabellaRiferimenti {
    const char* Estensione;
    QStringList Campi;
    const char* Inaccessibile; // the message when it exists but cannot be opened
    const char* Aggiornamento; // the wait window's message while it is updated
    Tabella Dati;
    // What was not saved by then never reaches the file.
    ~TabellaRiferimenti() { Dati.Abbandona(); }
};

// Opens the table when it exists; false, after the table's message, when it exists but
// cannot be opened or lacks a field of references.
bool ApriRiferimenti(TabellaRiferimenti& t, const QString& lavoro) {
    const QString percorso = GlobaliLavoro.CartellaLavori + lavoro + t.Estensione;
    if (!EsisteFile(percorso))
        return true;
    bool apribile = t.Dati.Apri(percorso);
    for (const QString& campo : t.Campi)
        apribile = apribile && t.Dati.PosizioneCampo(campo) >= 0;
    if (!apribile)
        Avvisa(Traduci(QString::fromUtf8(t.Inaccessibile)));
    return apribile;
}

// The widest name every table that holds names can take.
int LarghezzaNomi(const Tabella& punti, const std::vector<TabellaRiferimenti*>& riferimenti) {
    int larghezza = punti.Struttura()[punti.PosizioneCampo("NUM")].Larghezza;
    for (const TabellaRiferimenti* t : riferimenti)
        for (const QString& campo : t->Campi)
            if (t->Dati.Aperta())
                larghezza = std::min(larghezza,
                                     t->Dati.Struttura()[t->Dati.PosizioneCampo(campo)].Larghezza);
    return larghezza;
}

// The new name of every record, empty for the records the scope leaves out.
std::vector<Nome> NuoviNomi(const Tabella& punti, const QString& prefisso, const QString& modello) {
    std::vector<Nome> nuovi(size_t(punti.ContaRecord()));
    const Nome inizio = AWindows1252(prefisso).toStdString();
    const int colonna = modello.isEmpty() ? -1 : punti.PosizioneCampo(modello);
    for (int r = 0; r < punti.ContaRecord(); ++r)
        if (colonna < 0 || QuotaNota(punti.LeggiReale(r, colonna)))
            nuovi[size_t(r)] = inizio + std::to_string(Tabella::Recno(r));
    return nuovi;
}

// False, after telling the user which point, when a new name does not fit the name fields
// or is the name of a point that keeps it: the renumbering would make two points one.
bool NomiAccettabili(const Tabella& punti, const std::vector<Nome>& nuovi, int larghezza) {
    std::unordered_map<Nome, int> tenuti;
    const int num = punti.PosizioneCampo("NUM");
    for (int r = 0; r < punti.ContaRecord(); ++r)
        if (nuovi[size_t(r)].empty())
            tenuti.emplace(NomeConfrontato(punti.Grezzo(r, num)), r);
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        const Nome& nuovo = nuovi[size_t(r)];
        if (nuovo.empty())
            continue;
        if (int(nuovo.size()) > larghezza) {
            Avvisa(TraduciFormato(
                "ATTENZIONE: Il nuovo nome %s del punto alla linea %s supera "
                "i %s caratteri del nome del punto!\nNessun punto è stato "
                "rinumerato.",
                {Testo(nuovo), QString::number(Tabella::Recno(r)), QString::number(larghezza)}));
            return false;
        }
        const auto tenuto = tenuti.find(NomeConfrontato(nuovo));
        if (tenuto != tenuti.end()) {
            Avvisa(TraduciFormato("ATTENZIONE: Il nuovo nome %s del punto alla linea %s è il "
                                  "nome del punto alla linea %s, che non viene rinumerato!\n"
                                  "Nessun punto è stato rinumerato.",
                                  {Testo(nuovo), QString::number(Tabella::Recno(r)),
                                   QString::number(Tabella::Recno(tenuto->second))}));
            return false;
        }
    }
    return true;
}

// Writes the new names into the points and returns the renaming.
Rinomine Rinomina(Tabella& punti, const std::vector<Nome>& nuovi, const FaseAttesa& attesa) {
    Rinomine rinomina(size_t(punti.ContaRecord()));
    const int num = punti.PosizioneCampo("NUM");
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        const Nome& nuovo = nuovi[size_t(r)];
        if (!nuovo.empty()) {
            // A blank name refers to no point.
            if (Nome vecchio = NomeConfrontato(punti.Grezzo(r, num)); !vecchio.empty())
                rinomina.Aggiungi(std::move(vecchio), nuovo);
            punti.ScriviGrezzo(r, num, nuovo);
        }
        attesa.Avanza(r + 1);
    }
    return rinomina;
}

void AggiornaRiferimenti(TabellaRiferimenti& t, const Rinomine& rinomina,
                         const FaseAttesa& attesa) {
    Tabella& dati = t.Dati;
    attesa.Fase(Traduci(QString::fromUtf8(t.Aggiornamento)), dati.ContaRecord());
    std::vector<int> campi;
    for (const QString& campo : t.Campi)
        campi.push_back(dati.PosizioneCampo(campo));
    constexpr int RecordPerGruppo = 64;
    std::vector<Nome> nomi;
    std::vector<const Nome*> nuovi;
    for (int inizio = 0; inizio < dati.ContaRecord(); inizio += RecordPerGruppo) {
        const int fine = std::min(inizio + RecordPerGruppo, dati.ContaRecord());
        nomi.clear();
        for (int r = inizio; r < fine; ++r)
            for (int campo : campi)
                nomi.push_back(NomeConfrontato(dati.Grezzo(r, campo)));
        rinomina.TrovaTutti(nomi, nuovi);
        size_t i = 0;
        for (int r = inizio; r < fine; ++r) {
            for (int campo : campi) {
                dati.ScriviGrezzo(r, campo, nuovi[i] ? *nuovi[i] : nomi[i]);
                ++i;
            }
            attesa.Avanza(r + 1);
        }
    }
}

// Writes the points, the lines and the triangles together: all of them or, after the
// reason, none.
bool ScriviRinumerazione(Tabella& punti, const QString& lavoro,
                         const std::vector<TabellaRiferimenti*>& riferimenti) {
    const QString percorso = punti.Percorso();
    TransazioneLavoro transazione(lavoro, Traduci("Rinumerazione punti"));
    transazione.Aggiungi(punti);
    for (TabellaRiferimenti* t : riferimenti)
        if (t->Dati.Aperta())
            transazione.Aggiungi(t->Dati);
    if (transazione.Conferma())
        return true;
    MostraErrore(transazione.Errore(), MB_OK | MB_ICONERROR);
    // The grid's table goes back to what its file holds.
    punti.Abbandona();
    punti.Apri(percorso);
    return false;
}

// ---- Re-indexing --------------------------------------------------------------------------

// ORDINE renumbered 1..n: the records that had one in its order (equal ones in table
// order), then the new ones (ORDINE 0) in table order.
void SequenziaOrdine(Tabella& tabella, int ordine) {
    std::vector<int> righe(size_t(tabella.ContaRecord()));
    std::iota(righe.begin(), righe.end(), 0);
    std::vector<qint64> valori(righe.size());
    for (int r : righe)
        valori[size_t(r)] = tabella.LeggiIntero(r, ordine);
    std::stable_sort(righe.begin(), righe.end(), [&](int a, int b) {
        const qint64 va = valori[size_t(a)], vb = valori[size_t(b)];
        if ((va == 0) != (vb == 0))
            return vb == 0;
        return va < vb;
    });
    for (size_t i = 0; i < righe.size(); ++i)
        tabella.ScriviIntero(righe[i], ordine, qint64(i) + 1);
}

bool FallisceIndicizzazione(int passo, const QString& copia) {
    QFile::remove(copia);
    Avvisa(TraduciFormato("Attenzione: errore durante l'indicizzazione dell'archivio (%s)",
                          {QString::number(passo)}));
    return false;
}

// ---- ASCII export -------------------------------------------------------------------------

// The shortest decimal form of a number, with up to 15 significant digits.
QString NumeroAscii(double valore) {
    // A negative zero is written as zero.
    return QString::number(valore + 0.0, 'g', 15);
}

} // namespace

bool RinumeraPunti(Tabella& punti, const QString& lavoro, const QString& prefisso,
                   const QString& modello) {
    const FaseAttesa attesa(Traduci("Rinumerazione punti..."), punti.ContaRecord(), PassoAttesa);
    if (punti.PosizioneCampo("NUM") < 0 ||
        (!modello.isEmpty() && punti.PosizioneCampo(modello) < 0))
        return false;
    TabellaRiferimenti linee{".vec",
                             {"PA", "PB"},
                             "Attenzione: impossibile accedere all'archivio dei contorni",
                             "Aggiornamento contorni...",
                             {}};
    TabellaRiferimenti triangoli{".vet",
                                 {"VERTICE_A", "VERTICE_B", "VERTICE_C"},
                                 "Attenzione: impossibile accedere all'archivio dei triangoli",
                                 "Aggiornamento triangoli...",
                                 {}};
    const std::vector<TabellaRiferimenti*> riferimenti = {&linee, &triangoli};
    const std::vector<Nome> nuovi = NuoviNomi(punti, prefisso.trimmed(), modello);
    for (TabellaRiferimenti* t : riferimenti)
        if (!ApriRiferimenti(*t, lavoro))
            return false;
    if (!NomiAccettabili(punti, nuovi, LarghezzaNomi(punti, riferimenti)))
        return false;

    const Rinomine rinomina = Rinomina(punti, nuovi, attesa);
    for (TabellaRiferimenti* t : riferimenti)
        if (t->Dati.Aperta())
            AggiornaRiferimenti(*t, rinomina, attesa);

    return ScriviRinumerazione(punti, lavoro, riferimenti);
}

std::vector<ChiaveIndicePunti> ChiaviIndicePunti(const Tabella& punti, const QString& lavoro) {
    std::vector<ChiaveIndicePunti> chiavi = {{Traduci("Annulla indici"), "ORDINE"},
                                             {Traduci("Nome punto"), "NUM"},
                                             {Traduci("Descrizione"), "DESCRIZION"},
                                             {Traduci("Coordinata Est"), "EST"},
                                             {Traduci("Coordinata Nord"), "NORD"}};
    for (const DefinizioneCampo& definizione : punti.Struttura()) {
        const QString campo = definizione.Nome.trimmed().toUpper();
        if (campo.startsWith("QUOTA"))
            chiavi.push_back({LeggiNomeModello(lavoro, campo).trimmed(), campo});
        else if (campo.startsWith("NOTA"))
            chiavi.push_back(
                {TraduciFormato("Nota %s",
                                {LeggiNomeModello(lavoro, "QUOTA" + campo.mid(4)).trimmed()}),
                 campo});
    }
    return chiavi;
}

bool IndicizzaPunti(const QString& percorso, const QString& campo) {
    const FaseAttesa attesa(Traduci("Indicizzazione punti..."), 4, 1);
    QDir().mkpath(CartellaTemporaneaTabelle());
    const QString copia = FileAppoggio(AppoggioIndicizzazione);
    QFile::remove(copia);
    {
        Tabella punti;
        if (!punti.Apri(percorso) || punti.PosizioneCampo("ORDINE") < 0 ||
            punti.PosizioneCampo(campo) < 0)
            return FallisceIndicizzazione(1, copia);
        attesa.Avanza(1);
        if (!punti.CopiaIn(copia))
            return FallisceIndicizzazione(2, copia);
    }
    attesa.Avanza(2);
    {
        Tabella lavoro;
        if (!lavoro.Apri(copia))
            return FallisceIndicizzazione(3, copia);
        const int ordine = lavoro.PosizioneCampo("ORDINE");
        SequenziaOrdine(lavoro, ordine);
        // Sorted by ORDINE first, so that equal keys keep the sequence.
        const bool ordinata = lavoro.Ordina("ORDINE") &&
                              (lavoro.PosizioneCampo(campo) == ordine || lavoro.Ordina(campo)) &&
                              lavoro.Chiudi();
        if (!ordinata) {
            lavoro.Abbandona();
            return FallisceIndicizzazione(3, copia);
        }
    }
    attesa.Avanza(3);
    if (!CopiaFileSovrascrivi(copia, RisolviPercorso(percorso)))
        return FallisceIndicizzazione(4, copia);
    QFile::remove(copia);
    attesa.Avanza(4);
    return true;
}

QStringList FormatiAsciiPunti() {
    return {Traduci("Est, Nord, Quota"),
            Traduci("Nord, Est, Quota"),
            Traduci("Num, Est, Nord, Quota"),
            Traduci("Num, Nord, Est, Quota"),
            Traduci("2, Num, Est, Nord, Quota, HPrisma, Nota"),
            Traduci("2 | Num | Est | Nord | Quota | HPrisma | Nota |")};
}

QStringList RigheAsciiPunti(const Tabella& punti, const QStringList& modelli, int formato) {
    const int num = punti.PosizioneCampo("NUM"), est = punti.PosizioneCampo("EST"),
              nord = punti.PosizioneCampo("NORD");
    std::vector<int> quote, note;
    for (const QString& modello : modelli) {
        quote.push_back(punti.PosizioneCampo(modello));
        note.push_back(punti.PosizioneCampo(ColonnaNotaDi(punti, modello)));
    }
    const bool conNote = formato == AsciiVirgoleNota || formato == AsciiBarreNota;
    const bool conNome = formato >= AsciiNumEstNordQuota;
    const bool nordPrima = formato == AsciiNordEstQuota || formato == AsciiNumNordEstQuota;
    const QChar separatore = formato == AsciiBarreNota ? u'|' : u',';
    QStringList righe;
    righe.reserve(punti.ContaRecord());
    QStringList campi;
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        campi.clear();
        if (conNote)
            campi << QStringLiteral("2");
        if (conNome)
            campi << (num >= 0 ? punti.LeggiTesto(r, num) : QString());
        const QString e = NumeroAscii(punti.LeggiReale(r, est));
        const QString n = NumeroAscii(punti.LeggiReale(r, nord));
        campi << (nordPrima ? n : e) << (nordPrima ? e : n);
        for (int quota : quote)
            campi << NumeroAscii(quota >= 0 ? punti.LeggiReale(r, quota) : QuotaSconosciuta);
        if (conNote) {
            // The prism height, then the notes and the closing separator.
            campi << QStringLiteral("0");
            for (int nota : note)
                campi << (nota >= 0 ? punti.LeggiTesto(r, nota) : QString());
            campi << QString();
        }
        righe.append(campi.join(separatore));
    }
    return righe;
}

bool GeneraFileAsciiPunti(const Tabella& punti, const QStringList& modelli, int formato,
                          const QString& file) {
    const FaseAttesa attesa(Traduci("Generazione file ascii..."), 2, 1);
    const QStringList righe = RigheAsciiPunti(punti, modelli, formato);
    attesa.Avanza(1);
    const bool scritto = SalvaRighe(file, righe);
    attesa.Avanza(2);
    return scritto;
}
