#include "survey/points/VELIndicizzaGeneraAsciiPunti.h"

#include "foundation/FinestraAttesa.h"
#include "foundation/FunzioniVarie.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELEditaInputPunti.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <numeric>

namespace {

// The gauge of a walk of a large table moves every this many records.
constexpr int PassoAttesa = 4096;

void Avvisa(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

// ---- Renumbering --------------------------------------------------------------------------

// How names are compared: upper-cased and trimmed.
QString NomeConfrontato(const QString& nome) {
    return nome.trimmed().toUpper();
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
    if (!apribile) {
        t.Dati.Abbandona();
        Avvisa(Traduci(QString::fromUtf8(t.Inaccessibile)));
    }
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
std::vector<QString> NuoviNomi(const Tabella& punti, const QString& prefisso,
                               const QString& modello) {
    std::vector<QString> nuovi(size_t(punti.ContaRecord()));
    const int colonna = modello.isEmpty() ? -1 : punti.PosizioneCampo(modello);
    for (int r = 0; r < punti.ContaRecord(); ++r)
        if (colonna < 0 || QuotaNota(punti.LeggiReale(r, colonna)))
            nuovi[size_t(r)] = prefisso + QString::number(Tabella::Recno(r));
    return nuovi;
}

// False, after telling the user which point, when a new name does not fit the name fields
// or is the name of a point that keeps it: the renumbering would make two points one.
bool NomiAccettabili(const Tabella& punti, const std::vector<QString>& nuovi, int larghezza) {
    QHash<QString, int> tenuti;
    for (int r = 0; r < punti.ContaRecord(); ++r)
        if (nuovi[size_t(r)].isEmpty())
            tenuti.insert(NomeConfrontato(punti.LeggiTesto(r, "NUM")), r);
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        const QString& nuovo = nuovi[size_t(r)];
        if (nuovo.isEmpty())
            continue;
        if (nuovo.size() > larghezza) {
            Avvisa(TraduciFormato(
                "ATTENZIONE: Il nuovo nome %s del punto alla linea %s supera "
                "i %s caratteri del nome del punto!\nNessun punto è stato "
                "rinumerato.",
                {nuovo, QString::number(Tabella::Recno(r)), QString::number(larghezza)}));
            return false;
        }
        const auto tenuto = tenuti.constFind(NomeConfrontato(nuovo));
        if (tenuto != tenuti.constEnd()) {
            Avvisa(TraduciFormato("ATTENZIONE: Il nuovo nome %s del punto alla linea %s è il "
                                  "nome del punto alla linea %s, che non viene rinumerato!\n"
                                  "Nessun punto è stato rinumerato.",
                                  {nuovo, QString::number(Tabella::Recno(r)),
                                   QString::number(Tabella::Recno(*tenuto))}));
            return false;
        }
    }
    return true;
}

// Writes the new names into the points and returns the renaming: old name (compared) -> new
// name, the first point of an old name winning.
QHash<QString, QString> Rinomina(Tabella& punti, const std::vector<QString>& nuovi,
                                 const FaseAttesa& attesa) {
    QHash<QString, QString> rinomina;
    rinomina.reserve(punti.ContaRecord());
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        const QString& nuovo = nuovi[size_t(r)];
        if (!nuovo.isEmpty()) {
            const QString vecchio = NomeConfrontato(punti.LeggiTesto(r, "NUM"));
            if (!vecchio.isEmpty() && !rinomina.contains(vecchio))
                rinomina.insert(vecchio, nuovo);
            punti.ScriviTesto(r, "NUM", nuovo);
        }
        attesa.Avanza(r + 1);
    }
    return rinomina;
}

void AggiornaRiferimenti(TabellaRiferimenti& t, const QHash<QString, QString>& rinomina,
                         const FaseAttesa& attesa) {
    Tabella& dati = t.Dati;
    attesa.Fase(Traduci(QString::fromUtf8(t.Aggiornamento)), dati.ContaRecord());
    std::vector<int> campi;
    for (const QString& campo : t.Campi)
        campi.push_back(dati.PosizioneCampo(campo));
    for (int r = 0; r < dati.ContaRecord(); ++r) {
        for (int campo : campi) {
            const QString nome = NomeConfrontato(dati.LeggiTesto(r, campo));
            dati.ScriviTesto(r, campo, rinomina.value(nome, nome));
        }
        attesa.Avanza(r + 1);
    }
}

// Writes the points, then the lines and triangles, each table whole; at the first that
// fails, after the engine's reason, the rest are left as they are on file.
bool ScriviRinumerazione(Tabella& punti, const std::vector<TabellaRiferimenti*>& riferimenti) {
    if (!punti.SalvaIntera()) {
        MostraErrore(punti.Errore(), MB_OK | MB_ICONERROR);
        // The grid's table goes back to what its file holds.
        const QString percorso = punti.Percorso();
        punti.Abbandona();
        punti.Apri(percorso);
        return false;
    }
    for (TabellaRiferimenti* t : riferimenti) {
        if (t->Dati.Aperta() && !t->Dati.SalvaIntera()) {
            MostraErrore(t->Dati.Errore(), MB_OK | MB_ICONERROR);
            return false;
        }
    }
    return true;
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
    const std::vector<QString> nuovi = NuoviNomi(punti, prefisso.trimmed(), modello);
    for (TabellaRiferimenti* t : riferimenti)
        if (!ApriRiferimenti(*t, lavoro))
            return false;
    if (!NomiAccettabili(punti, nuovi, LarghezzaNomi(punti, riferimenti)))
        return false;

    const QHash<QString, QString> rinomina = Rinomina(punti, nuovi, attesa);
    for (TabellaRiferimenti* t : riferimenti)
        if (t->Dati.Aperta())
            AggiornaRiferimenti(*t, rinomina, attesa);

    return ScriviRinumerazione(punti, riferimenti);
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
    const QString copia = CartellaTemporaneaTabelle() + "IND_XXX2.TMP";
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
