// The haul moments: settings, the checks of the dialog, the driver, the work table of the
// split triangles (phases 1 and 3) and the report (phase 5).
#include "survey/earthworks/VELMomentoTrasporto.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/DivisioneProtetta.h"
#include "foundation/FileTesto.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "print/REMain.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFoglio.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/volumes/VELVolumiOpzAvScomponiTri.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The last run's choices; the numbers as the run read them.
namespace MomentoIni {
// Lengths and volumes are held as text because SceltaMomento carries them as text;
// AccettaSceltaMomento and the driver turn them into numbers.
constexpr Impostazione<QString> PrimaQuota{FileImpostazioniRilievo, "Momento", "PrimaQuota", ""};
constexpr Impostazione<QString> SecondaQuota{FileImpostazioniRilievo, "Momento", "SecondaQuota",
                                             ""};
constexpr Impostazione<QString> LatoTri{FileImpostazioniRilievo, "Momento", "LatoTri", "100"};
constexpr Impostazione<QString> SpostMin{FileImpostazioniRilievo, "Momento", "SpostMin",
                                         "0.000001"};
constexpr Impostazione<bool> Grafica{FileImpostazioniRilievo, "Momento", "Grafica", true};
// Stored as a whole number although SceltaMomento holds it as text, so it is converted on reading
// and again on saving.
constexpr Impostazione<int> Ritardo{FileImpostazioniRilievo, "Momento", "Ritardo", 0};
constexpr Impostazione<bool> Statistiche{FileImpostazioniRilievo, "Momento", "Statistiche", false};
constexpr Impostazione<QString> StatDist{FileImpostazioniRilievo, "Momento", "StatDist", "100"};
constexpr Impostazione<QString> StatVol{FileImpostazioniRilievo, "Momento", "StatVol", "100"};
constexpr Impostazione<int> Metodo{FileImpostazioniRilievo, "Momento", "Metodo", 1};
constexpr Impostazione<int> Vincoli{FileImpostazioniRilievo, "Momento", "Vincoli", 0};
} // namespace MomentoIni

// Fifteen significant digits bring back a typed decimal unchanged. Very small values come out with
// an exponent: 0.000001 is written as 1e-06, while 100 stays 100.
QString TestoNumero(double valore) {
    return QString::number(valore, 'g', 15);
}
constexpr int ColoreTriangoliMomento = 0x00FFFF; // (255, 255, 0), red in the low byte
constexpr int ContinuaTriangoli = 2;
// The pair starts crossed, maximum below minimum. Over an empty table it stays crossed, which is
// how phase 3 knows that there is no sheet to draw.
constexpr double NessunMassimoMomento = -999999.999, NessunMinimoMomento = 999999.999;

// Hands `esito` back untouched, so a failed check can show its message and leave with its result
// code in one statement.
int AvvisaMomento(const char* testo, int esito) {
    MostraMessaggio(Traduci(QString::fromUtf8(testo)), MB_OK | MB_ICONWARNING);
    return esito;
}

// An unreadable text stays distinct from 0, which lets the dialog give one message for a text that
// is not a number and another for a number that is not above 0.
std::optional<double> NumeroDi(const QString& testo) {
    return LeggiNumeroReale(QStringView(testo));
}

// A whole number as the driver takes it: an optional sign and digits only.
std::optional<int> InteroDi(const QString& testo) {
    // Outer blanks are dropped and base 10 is fixed, so "010" reads as 10. An empty text, "10.5",
    // "1e3" or a number too large for an int gives nothing.
    const QString t = testo.trimmed();
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// File names are appended directly to this path, so it has to end with a separator.
QString CartellaTemporaneaMomento() {
    return StatoCAD.CartellaTemporanea;
}

// Replaces `copia` with a copy of `originale`; true when the copy exists afterwards.
bool CopiaSopra(const QString& originale, const QString& copia) {
    // QFile::copy refuses to overwrite, hence the removal first. When the original is missing, the
    // old copy is gone as well and the result is false.
    QFile::remove(copia);
    QFile::copy(RisolviPercorso(originale), copia);
    return QFile::exists(copia);
}

// The scratch copy of the job that the projection rewrites, removed whatever the end.
class CopiaProiezione {
  public:
    explicit CopiaProiezione(const QString& lavoro)
        : Cartella(CartellaTemporaneaMomento() + "Momento_" + lavoro + "/"), Lavoro(lavoro) {}
    ~CopiaProiezione() { QDir(Cartella).removeRecursively(); }
    // A second object with the same folder would delete it, at its own end, while the first was
    // still using it.
    CopiaProiezione(const CopiaProiezione&) = delete;
    CopiaProiezione& operator=(const CopiaProiezione&) = delete;

    // The job's points, triangles and lines copied; false when one could not be.
    bool Prepara() const {
        // Leftovers of an interrupted run must go first: QFile::copy fails on an existing target,
        // and Prepara would then fail too.
        QDir(Cartella).removeRecursively();
        if (!QDir().mkpath(Cartella))
            return false;
        // A table that the job does not have is skipped without failing, so a job with no lines
        // file still goes through. Failure means that an existing file could not be copied.
        for (const char* estensione : {".vew", ".vet", ".vec"}) {
            const QString originale =
                RisolviPercorso(GlobaliLavoro.CartellaLavori + Lavoro + estensione);
            if (QFile::exists(originale) && !QFile::copy(originale, Cartella + Lavoro + estensione))
                return false;
        }
        return true;
    }
    // Ends with "/", so the driver can append a file name directly. It is declared before Lavoro
    // and therefore initialised first, which is why it is built from the constructor's argument
    // and not from that member.
    const QString Cartella;

  private:
    const QString Lavoro;
};

// The two model-1 triangles' vertex positions as the exact look-up compares them.
struct ChiaveVertici {
    // XA, YA, XB, YB, XC, YC. Elevations are left out because they are what differs between the
    // two models. The comparison is exact: a position that differs in its last digit, or the same
    // triangle stored from another vertex, is a different key.
    std::array<double, 6> V;
    bool operator==(const ChiaveVertici&) const = default;
};
// Has to stay in the namespace of ChiaveVertici, where QHash finds it through its argument. It
// must cover the same six values as operator==, so that equal keys give equal hashes.
size_t qHash(const ChiaveVertici& k, size_t seme = 0) {
    return qHashRange(k.V.begin(), k.V.end(), seme);
}

// The model's triangles by their vertex positions in stored order, the first in table
// order kept: what LeggiQuoteTriangolo answers, without a walk per triangle.
QHash<ChiaveVertici, std::array<double, 3>> IndiceTriangoliModello(const Tabella& vet,
                                                                   const QString& modello) {
    QHash<ChiaveVertici, std::array<double, 3>> indice;
    const int quota = vet.PosizioneCampo("QUOTA");
    const QString cercato = NomeNormalizzato(modello);
    const char* campi[9] = {"XA", "YA", "ZA", "XB", "YB", "ZB", "XC", "YC", "ZC"};
    int pos[9];
    for (int i = 0; i < 9; ++i)
        pos[i] = vet.PosizioneCampo(QString::fromLatin1(campi[i]));
    // Without a QUOTA field the model of a row cannot be told, so the index comes back empty.
    for (int r = 0; r < vet.ContaRecord() && quota >= 0; ++r) {
        if (vet.Cancellato(r) || NomeNormalizzato(vet.LeggiTesto(r, quota)) != cercato)
            continue;
        // Positions follow `campi`: 0, 1, 3, 4, 6 and 7 are the plan coordinates that make the
        // key, while 2, 5 and 8 are the elevations stored as its value.
        const ChiaveVertici k{{vet.LeggiReale(r, pos[0]), vet.LeggiReale(r, pos[1]),
                               vet.LeggiReale(r, pos[3]), vet.LeggiReale(r, pos[4]),
                               vet.LeggiReale(r, pos[6]), vet.LeggiReale(r, pos[7])}};
        // QHash::insert would replace an earlier entry, so the test is what keeps the first
        // triangle when two share the same positions.
        if (!indice.contains(k))
            indice.insert(k, {vet.LeggiReale(r, pos[2]), vet.LeggiReale(r, pos[5]),
                              vet.LeggiReale(r, pos[8])});
    }
    return indice;
}

// Tells a field that was left blank from one holding 0, a difference that is lost once the value
// is read as a number. Phase 3 relies on it for NZA and the report for RESIDUO.
bool CampoVuotoMomento(const Tabella& t, int riga, int campo) {
    const std::string_view v = t.Grezzo(riga, campo);
    return std::all_of(v.begin(), v.end(), [](char c) { return c == ' '; });
}

// Indexed by the method number, as NomiVincoli is by the constraint number: a change of order here
// would put the wrong name in the report's title.
const char* const NomiMetodi[5] = {"Minor Distanza", "Maggior Est", "Maggior Nord", "Primo Est",
                                   "Primo Nord"};
const char* const NomiVincoli[4] = {"Ignora Contorni e Discontinuità", "Solo Contorni",
                                    "Solo Discontinuità", "Contorni e Discontinuità"};

// Fixed notation keeps large totals free of exponents: 1234567.5 with 3 decimals prints as
// 1234567.500.
QString RigaRapporto(const char* modello, double valore, int decimali) {
    return TraduciFormato(QString::fromUtf8(modello), {QString::number(valore, 'f', decimali)});
}

// Sums, extremes and count of one quantity of the moves.
struct MisureMomento {
    // Massimo starts at 0, which suits quantities that are not negative. Minimo starts high so
    // that the first smaller value replaces it; with no moves the report sets it back to 0.
    double Somma = 0, Massimo = 0, Minimo = 999999.999;
    void Aggiungi(double v) {
        Somma += v;
        Massimo = std::max(Massimo, v);
        Minimo = std::min(Minimo, v);
    }
};

// Classes of width `larghezza` over the moves: count and the sum of the other quantity.
struct ClassiMomento {
    // Both vectors have the same length. Index k stands for the values from k times the width up
    // to, but not including, k + 1 times the width.
    std::vector<int> Conteggi;
    std::vector<double> Somme;
};

// Each pair holds the quantity that chooses the class and the other one, summed there for the
// average. `massimo` is the largest first value and must not be negative, as it is converted to an
// unsigned count.
ClassiMomento ContaClassi(const std::vector<std::pair<double, double>>& valori, double massimo,
                          int larghezza) {
    ClassiMomento c;
    // The driver passes width 0 when statistics are off. Leaving here avoids a division by zero
    // and gives no classes.
    if (larghezza <= 0)
        return c;
    // With a maximum of 250.7 and width 100, 250 / 100 + 1 gives 3 classes. A maximum of exactly
    // 200 also gives 3, because 200 belongs to the class 200 - 300.
    const size_t n = size_t(std::trunc(massimo)) / size_t(larghezza) + 1;
    c.Conteggi.assign(n, 0);
    c.Somme.assign(n, 0);
    for (const auto& [v, altro] : valori) {
        // A value of 99.9 falls in class 0 and 100 in class 1. The cap at n - 1 keeps the index
        // inside the vectors even if a value exceeds `massimo`.
        const size_t k = std::min(n - 1, size_t(std::trunc(v)) / size_t(larghezza));
        ++c.Conteggi[k];
        c.Somme[k] += altro;
    }
    return c;
}

void RigheClassi(QStringList& righe, const ClassiMomento& c, int larghezza, const char* unita,
                 const char* media) {
    // Classes without moves are printed too, with count 0; that is why the average goes through
    // DividiValori and not through a plain division.
    for (size_t k = 0; k < c.Conteggi.size(); ++k) {
        // The index is widened to 64 bits before multiplying, so the limits cannot overflow an
        // int. Class 2 of width 100 reads "200 - 300".
        const QString limiti = QString::number(qint64(k) * larghezza) + " - " +
                               QString::number(qint64(k + 1) * larghezza);
        // The placeholder that the count fills comes from `unita`, as in " mt. è di: %s", so a
        // text passed there has to contain it.
        righe << TraduciFormato(Traduci("Il numero dei movimenti compreso tra ") + limiti +
                                    Traduci(QString::fromUtf8(unita)),
                                {QString::number(c.Conteggi[k])});
        righe << RigaRapporto(media, DividiValori(c.Somme[k], double(c.Conteggi[k]), 0), 3);
    }
    righe << "   ";
}

} // namespace

SceltaMomento LeggiImpostazioniMomento() {
    SceltaMomento s;
    s.Strato1 = MomentoIni::PrimaQuota.Valore().toUpper();
    s.Strato2 = MomentoIni::SecondaQuota.Valore().toUpper();
    s.LatoTri = MomentoIni::LatoTri.Valore();
    s.VolSpost = MomentoIni::SpostMin.Valore();
    s.Grafica = MomentoIni::Grafica.Valore();
    if (s.Grafica)
        s.Ritardo = QString::number(MomentoIni::Ritardo.Valore());
    s.Statistiche = MomentoIni::Statistiche.Valore();
    if (s.Statistiche) {
        s.Distanza = MomentoIni::StatDist.Valore();
        s.Volume = MomentoIni::StatVol.Valore();
    }
    // Metodo and Vincoli are handed on as stored, without a range check; AccettaSceltaMomento is
    // where a number outside 0 to 4 or 0 to 3 is refused.
    s.Metodo = MomentoIni::Metodo.Valore();
    s.Vincoli = MomentoIni::Vincoli.Valore();
    return s;
}

// The checks run in a fixed order and the first failure decides the message. Settings are written
// after the last check, so a refused choice leaves those of the previous run as they were.
std::optional<QString> AccettaSceltaMomento(const SceltaMomento& s, int indice1, int indice2) {
    const auto rifiuta = [](const char* testo) {
        return std::optional<QString>(Traduci(QString::fromUtf8(testo)));
    };
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    // The copies are made ahead of the checks, so even a choice that is then refused has already
    // replaced the earlier ones.
    const QString tmp = CartellaTemporaneaMomento();
    // The copies stay as the user's own safety net of the job as it was before the run.
    if (!CopiaSopra(GlobaliLavoro.CartellaLavori + lavoro + ".vet", tmp + lavoro + ".olt") ||
        !CopiaSopra(GlobaliLavoro.CartellaLavori + lavoro + ".vew", tmp + lavoro + ".olw"))
        return rifiuta("File di backup non creato");
    if (indice1 < 0)
        return rifiuta("Attenzione: è necessario specificare il primo strato/modello");
    if (indice2 < 0)
        return rifiuta("Attenzione: è necessario specificare il secondo strato/modello");
    // Positions in the lists are compared, not the names held in `s`.
    if (indice1 == indice2)
        return rifiuta("Attenzione: è necessario specificare due strati/modelli diversi");
    // The class widths are examined with statistics on alone, because LeggiImpostazioniMomento
    // leaves both texts empty otherwise.
    if (s.Statistiche) {
        const std::optional<double> d = NumeroDi(s.Distanza);
        if (!d)
            return rifiuta("Attenzione: la distanza non è corretta");
        if (*d <= 0)
            return rifiuta("La distanza deve essere maggiore di 0!");
        const std::optional<double> v = NumeroDi(s.Volume);
        if (!v)
            return rifiuta("Attenzione: il volume non è corretto");
        if (*v <= 0)
            return rifiuta("Il volume deve essere maggiore di 0!");
    }
    if (s.Vincoli < 0 || s.Vincoli > 3)
        return rifiuta("Attenzione: selezionare un vincolo");
    if (s.Metodo < 0 || s.Metodo > 4)
        return rifiuta("Attenzione: selezionare la modalità di calcolo");
    const std::optional<double> lato = NumeroDi(s.LatoTri);
    if (!lato)
        return rifiuta("Lato del triangolo non valido!");
    if (*lato <= 0)
        return rifiuta("Il lato del triangolo deve essere maggiore di 0!");
    const std::optional<double> vol = NumeroDi(s.VolSpost);
    if (!vol)
        return rifiuta("Volume non valido!");
    if (*vol <= 0)
        return rifiuta("Il volume minimo da spostare deve essere maggiore di 0!");
    // A delay of 0 is accepted; with graphics off the text may be empty and is not looked at.
    if (s.Grafica) {
        const std::optional<int> r = InteroDi(s.Ritardo);
        if (!r)
            return rifiuta("Ritardo non valido!");
        if (*r < 0)
            return rifiuta("il ritardo non deve essere minore di 0!");
    }
    // From here on nothing can refuse the choice. Numbers are saved in the form TestoNumero gives
    // them, not as typed: "100.0" is stored as "100".
    MomentoIni::PrimaQuota.Scrivi(s.Strato1);
    MomentoIni::SecondaQuota.Scrivi(s.Strato2);
    MomentoIni::LatoTri.Scrivi(TestoNumero(*lato));
    MomentoIni::SpostMin.Scrivi(TestoNumero(*vol));
    MomentoIni::Grafica.Scrivi(s.Grafica);
    // Dereferencing the result relies on the check made above under the same condition. With
    // graphics off, the delay saved earlier stays in the settings.
    if (s.Grafica)
        MomentoIni::Ritardo.Scrivi(*InteroDi(s.Ritardo));
    MomentoIni::Statistiche.Scrivi(s.Statistiche);
    // As with the delay, both widths were found readable above under this same condition; with
    // statistics off the saved ones are kept.
    if (s.Statistiche) {
        MomentoIni::StatDist.Scrivi(TestoNumero(*NumeroDi(s.Distanza)));
        MomentoIni::StatVol.Scrivi(TestoNumero(*NumeroDi(s.Volume)));
    }
    MomentoIni::Metodo.Scrivi(s.Metodo);
    MomentoIni::Vincoli.Scrivi(s.Vincoli);
    return std::nullopt;
}

int CalcolaMomentiTrasporto() {
    const std::optional<SceltaMomento> scelta = ServiziRilievo.DialogoMomenti();
    // A cancelled dialog and a finished run both give 0, so the caller cannot tell them apart.
    return scelta ? EseguiMomentiTrasporto(*scelta) : 0;
}

// Checks the options, prepares the drawing, then runs the phases in sequence on one work table.
// Projection and phase 1 fill `vem`, phase 2 splits its triangles, phase 3 adds barycentres and
// volumes, the sort puts the rows in the order of the method, phase 4 writes the moves to `vel`
// and phase 5 reports on both. Every phase needs what the one before left in the table, so the
// order cannot change.
int EseguiMomentiTrasporto(const SceltaMomento& s) {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    // Turns the display name into the model name that phase 1 compares with the QUOTA field of the
    // triangles.
    const QString col1 = CercaCampoModello(nullptr, lavoro, s.Strato1).trimmed().toUpper();
    if (col1.isEmpty())
        return AvvisaMomento("Attenzione: impossibile accedere al primo strato", 7);
    const QString col2 = CercaCampoModello(nullptr, lavoro, s.Strato2).trimmed().toUpper();
    if (col2.isEmpty())
        return AvvisaMomento("Attenzione: impossibile accedere al secondo strato", 7);

    // The options once more, as the driver takes them.
    if (s.LatoTri.trimmed().isEmpty())
        return AvvisaMomento(
            "Attenzione: è necessario specificare la lunghezza del lato del triangolo", 2);
    // A text that is not a number becomes 0 and is refused just below. The limit is the geometric
    // tolerance and not 0, since phase 2 goes on halving until no side exceeds this length.
    const double lato = NumeroDi(s.LatoTri).value_or(0);
    if (lato <= TolleranzaGeometrica)
        return AvvisaMomento("Attenzione: è necessario specificare una lunghezza maggiore di zero!",
                             1);
    if (s.VolSpost.trimmed().isEmpty())
        return AvvisaMomento("Attenzione: è necessario specificare il volume di tolleranza", 4);
    const double spostMin = NumeroDi(s.VolSpost).value_or(0);
    if (spostMin <= 0)
        return AvvisaMomento("Attenzione: è necessario specificare un volume non negativo!", 3);
    int ritardo = 0;
    if (s.Grafica) {
        const std::optional<int> r = InteroDi(s.Ritardo);
        // An unreadable delay gives a warning and the run goes on with 0, whereas a negative one
        // stops it.
        if (!r)
            AvvisaMomento("Ritardo non accettabile!", 0);
        ritardo = r.value_or(0);
        if (ritardo < 0)
            return AvvisaMomento("Il ritardo deve essere maggiore di 0!", 13);
    }
    // Both stay 0 without statistics, and ContaClassi then makes no classes. They are whole
    // numbers because the class limits are printed as such.
    int larghezzaDistanza = 0, larghezzaVolume = 0;
    if (s.Statistiche) {
        const std::optional<int> d = InteroDi(s.Distanza);
        if (!d)
            return AvvisaMomento("Distanza non regolare!", 14);
        const std::optional<int> v = InteroDi(s.Volume);
        if (!v)
            return AvvisaMomento("Volume non regolare!", 15);
        if (*d < 1)
            return AvvisaMomento("La distanza deve essere maggiore di 0!", 5);
        if (*v <= 0)
            return AvvisaMomento("Il volume deve essere maggiore di 0!", 6);
        larghezzaDistanza = *d, larghezzaVolume = *v;
    }
    // A refused save question keeps the drawing and ends the run: nothing has changed.
    if (!PreparaDisegnoRilievo(0, 3))
        return 16;

    const QString tmp = CartellaTemporaneaMomento();
    // Both names start with the same prefix, `tmp + lavoro`, which the report receives to find the
    // two tables again.
    const QString vem = tmp + lavoro + ".vem", vel = tmp + lavoro + ".vel";
    {
        // The projection rewrites the points and triangles it works on: it works on a scratch
        // copy, so that the job's own tables are never written.
        const CopiaProiezione copia(lavoro);
        // The projection is tried once the copy is complete, and not otherwise. The enclosing
        // block ends as soon as `vem` is filled, and the scratch folder goes with it.
        if (!copia.Prepara() || ProiettaModelli(col1, col2, 2, lavoro, copia.Cartella) != 0)
            return AvvisaMomento("Errore nella scomposizione dei triangoli", 7);
        // Reads the triangles as the projection left them in the scratch folder, where the two
        // models can be matched by vertex position.
        if (CopiaTriangoliMomento("TRIANGOLISCOMP", vem, copia.Cartella + lavoro + ".vet", col1,
                                  col2) != 0)
            return AvvisaMomento("Errore nella creazione del DB dei Movimenti (8)", 8);
    }
    // Row r of the table and element r belong together until the table is sorted. Phase 3
    // therefore has to use them before the sort; afterwards the vector no longer follows the rows.
    std::vector<VerticiPrecisi> precisi;
    if (ScomponiTriangoliLato(vem, lato, &precisi) != 0)
        return AvvisaMomento("Errore nella scomposizione dei triangoli (9)!", 9);
    double maxE = 0, minE = 0, maxN = 0, minN = 0;
    // Unlike the other phases, this one answers true on failure.
    if (CalcolaBaricentriVolumi(vem, maxE, minE, maxN, minN, &precisi))
        return AvvisaMomento("Errore nel calcolo dei baricentri (10)!", 10);
    {
        // Barycentres spreading over 300 m east and 120 m north make method 0 sort by XBA. The
        // table is closed here, so phase 4 opens it already in order.
        Tabella t;
        if (!t.Apri(vem) ||
            OrdinaTabella(t, ChiaveOrdinamentoMomento(s.Metodo, maxE - minE > maxN - minN),
                          false) != 0 ||
            !t.Chiudi())
            return AvvisaMomento("Attenzione: impossibile accedere all'archivio dei triangoli ",
                                 11);
    }
    // The lines come from the job's own table, since the scratch copy no longer exists at this
    // point.
    if (AssegnaMovimenti(vel, vem, GlobaliLavoro.CartellaLavori + lavoro + ".vec", col1, s.Vincoli,
                         s.Metodo, spostMin, s.Grafica, ritardo) != 0)
        return AvvisaMomento("Errore nel calcolo del momento (12)!", 12);
    // Has to run before the work tables are removed, because it reads both. It returns nothing: a
    // report that could not be written shows its own message and the run still ends with 0.
    ScriviRapportoMomento(tmp + lavoro, larghezzaDistanza, larghezzaVolume, s.Metodo, s.Vincoli,
                          s.Statistiche);
    QFile::remove(vel);
    QFile::remove(vem);
    return 0;
}

int CopiaTriangoliMomento(const QString& sezione, const QString& vem, const QString& vet,
                          const QString& modello1, const QString& modello2) {
    if (CreaTabellaDaStruct(sezione, vem) != 0)
        return AvvisaMomento("Database non creato", 1);
    Tabella triangoli, scomposti;
    if (!triangoli.Apri(vet))
        return AvvisaMomento("Attenzione: impossibile accedere all'archivio dei triangoli (1)", 1);
    if (triangoli.ContaRecord() == 0)
        return AvvisaMomento("Attenzione: non sono stati elaborati i triangoli", 2);
    if (!scomposti.Apri(vem))
        return AvvisaMomento("Attenzione: impossibile accedere all'archivio dei triangoli (1)", 1);
    // Phase 1 numbers the rows from the start, so rows already in the table would mix with the new
    // triangles.
    if (scomposti.ContaRecord() > 0 && !scomposti.Azzera())
        return AvvisaMomento("Attenzione: impossibile accedere all'archivio dei triangoli (1)", 1);
    // A table-definition file older than the remaining volume cannot hold the pairing.
    if (scomposti.PosizioneCampo("RESIDUO") < 0) {
        MostraMessaggio(TraduciFormato("Attenzione: la struttura %s di STRUCT.INF non ha il campo "
                                       "%s",
                                       {sezione, QStringLiteral("RESIDUO")}),
                        MB_OK | MB_ICONWARNING);
        return 1;
    }
    FaseAttesa attesa(Traduci("Elaborazione fase 1 di 5 in corso..."), triangoli.ContaRecord(),
                      1000);
    // Built once for the whole table, so pairing a model-1 triangle costs a single look-up.
    const QHash<ChiaveVertici, std::array<double, 3>> secondo =
        IndiceTriangoliModello(triangoli, modello2);
    const char* campi[9] = {"XA", "YA", "ZA", "XB", "YB", "ZB", "XC", "YC", "ZC"};
    const char* nz[3] = {"NZA", "NZB", "NZC"};
    const int quota = triangoli.PosizioneCampo("QUOTA");
    const QString cercato = NomeNormalizzato(modello1);
    // Also serves as the loop's condition: a missing QUOTA field or the first failed write ends
    // the loop and leads to the error message at the end.
    bool scritto = quota >= 0;
    for (int r = 0; r < triangoli.ContaRecord() && scritto; ++r) {
        attesa.Avanza(r);
        if (triangoli.Cancellato(r) || NomeNormalizzato(triangoli.LeggiTesto(r, quota)) != cercato)
            continue;
        // Deleted rows and those of other models are skipped, so NOME follows the rows written
        // here and not `r`: the first triangle copied is 1 even if it was the tenth in `vet`.
        const int n = scomposti.Aggiungi();
        scritto = n >= 0 && scomposti.ScriviIntero(n, "NOME", n + 1) &&
                  scomposti.ScriviTesto(n, "QUOTA", triangoli.LeggiTesto(r, quota).trimmed());
        double v[9];
        for (int k = 0; k < 9 && scritto; ++k) {
            v[k] = triangoli.LeggiReale(r, campi[k]);
            scritto = scomposti.ScriviReale(n, campi[k], v[k]);
        }
        const auto gemello = secondo.constFind(ChiaveVertici{{v[0], v[1], v[3], v[4], v[6], v[7]}});
        // With no matching triangle the three NZ fields stay blank, and phase 3 takes that as a
        // missing second surface.
        for (int k = 0; k < 3 && scritto && gemello != secondo.cend(); ++k)
            scritto = scomposti.ScriviReale(n, nz[k], (*gemello)[size_t(k)]);
    }
    // A close that fails counts as a failed write, so success is reported after it and not before.
    if (scritto && scomposti.Chiudi())
        return 0;
    MostraErrore(scomposti.Errore().isEmpty()
                     ? TraduciFormato("Impossibile scrivere il file %s", {vem})
                     : scomposti.Errore(),
                 MB_OK | MB_ICONERROR);
    return 1;
}

// Two sets of extents are gathered in the same loop: those of the barycentres go back to the
// driver for the sort, those of the vertices size the sheet. The volumes are written into the
// table and the sides drawn in the same pass.
bool CalcolaBaricentriVolumi(const QString& vem, double& maxE, double& minE, double& maxN,
                             double& minN, const std::vector<VerticiPrecisi>* precisi) {
    Tabella t;
    if (!t.Apri(vem)) {
        AvvisaMomento("Attenzione: impossibile accedere all'archivio dei triangoli (1)", 1);
        return true;
    }
    maxE = maxN = NessunMassimoMomento;
    minE = minN = NessunMinimoMomento;
    FaseAttesa attesa(Traduci("Elaborazione fase 3 di 5 in corso..."), t.ContaRecord(), 1000);
    const int layer = AggiungiLayer(Traduci("Triangoli"), ColoreTriangoliMomento, ContinuaTriangoli,
                                    StatoCAD.ListaLayer, 0);
    const char* campi[9] = {"XA", "YA", "ZA", "XB", "YB", "ZB", "XC", "YC", "ZC"};
    int pos[9];
    for (int i = 0; i < 9; ++i)
        pos[i] = t.PosizioneCampo(QString::fromLatin1(campi[i]));
    const int nz[3] = {t.PosizioneCampo("NZA"), t.PosizioneCampo("NZB"), t.PosizioneCampo("NZC")};
    const int xba = t.PosizioneCampo("XBA"), yba = t.PosizioneCampo("YBA"),
              area = t.PosizioneCampo("AREA"), areaIncl = t.PosizioneCampo("AREA_INCL"),
              sterro = t.PosizioneCampo("STERRO"), riporto = t.PosizioneCampo("RIPORTO");
    // PosizioneCampo gives a negative position for a missing field, so the smallest one tests them
    // together. If one is missing the loop does not start and the error path is taken.
    bool scritto = std::min({nz[0], nz[1], nz[2], xba, yba, area, areaIncl, sterro, riporto,
                             *std::min_element(pos, pos + 9)}) >= 0;
    double dMaxX = NessunMassimoMomento, dMinX = NessunMinimoMomento;
    double dMaxY = NessunMassimoMomento, dMinY = NessunMinimoMomento;
    // A vector whose length does not match the table cannot be paired row by row, so the stored
    // vertices are used instead.
    if (precisi && precisi->size() != size_t(t.ContaRecord()))
        precisi = nullptr;
    int senzaGemello = 0;
    for (int r = 0; r < t.ContaRecord() && scritto; ++r) {
        attesa.Avanza(r);
        double v[9], n[3];
        const VerticiPrecisi* p = precisi ? &(*precisi)[size_t(r)] : nullptr;
        // The exact vertices take four places each and `v` takes three: for B, XB is at 4 and NZB
        // at 7 in the exact array, while XB is at 3 in `v`.
        for (int k = 0; k < 3; ++k) {
            for (int j = 0; j < 3; ++j)
                v[3 * k + j] = p ? (*p)[size_t(4 * k + j)] : t.LeggiReale(r, pos[3 * k + j]);
            n[k] = p ? (*p)[size_t(4 * k + 3)] : t.LeggiReale(r, nz[k]);
        }
        double bx = 0, by = 0, bz = 0;
        CalcolaBaricentroTriangolo(bx, by, bz, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                                   v[8]);
        maxE = std::max(maxE, bx), minE = std::min(minE, bx);
        maxN = std::max(maxN, by), minN = std::min(minN, by);
        // Elevations set to 0 give the plan area, which the volume needs; the sloping area below
        // is stored beside it and plays no part in the volume.
        const double piana = CalcolaAreaTriangolo3D(v[0], v[1], 0, v[3], v[4], 0, v[6], v[7], 0);
        const double inclinata =
            CalcolaAreaTriangolo3D(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
        // Without the second model's triangle there is no second surface: no volume, rather
        // than one measured against an elevation of 0.
        double volume = 0;
        // Asked of the stored field even when exact vertices are in use, because the blank field
        // is the mark phase 1 leaves.
        if (CampoVuotoMomento(t, r, nz[0])) {
            ++senzaGemello;
        } else {
            // The volume between two planes over a triangle is the mean of the three height
            // differences times the plan area. Differences of 0.3, 0.6 and 0.9 m over 50 m² give
            // 1.8 / 3 * 50 = 30 m³. Positive means that model 2 lies above model 1, hence fill.
            const double dz = (n[0] - v[2]) + (n[1] - v[5]) + (n[2] - v[8]);
            volume = dz / 3 * piana;
            if (std::abs(volume) < TolleranzaGeometrica)
                volume = 0;
        }
        // The sign chooses the field and the other gets 0: a volume of 30 is stored as RIPORTO 30,
        // one of -12 as STERRO -12.
        scritto = t.ScriviReale(r, xba, bx) && t.ScriviReale(r, yba, by) &&
                  t.ScriviReale(r, area, piana) && t.ScriviReale(r, areaIncl, inclinata) &&
                  t.ScriviReale(r, sterro, std::min(volume, 0.0)) &&
                  t.ScriviReale(r, riporto, std::max(volume, 0.0));
        // Pairs of vertex numbers, A-B, A-C and B-C; vertex i starts at place 3 * i of `v`.
        const int lati[3][2] = {{0, 1}, {0, 2}, {1, 2}};
        for (const auto& l : lati) {
            const double* a = v + 3 * l[0];
            const double* b = v + 3 * l[1];
            CreaEntitaLinea(a[0], a[1], a[2], b[0], b[1], b[2],
                            {.Layer = layer, .Stato = CodiceDisegniRilievo});
        }
        for (int k = 0; k < 9; k += 3) {
            dMaxX = std::max(dMaxX, v[k]), dMinX = std::min(dMinX, v[k]);
            dMaxY = std::max(dMaxY, v[k + 1]), dMinY = std::min(dMinY, v[k + 1]);
        }
    }
    // Taken before Chiudi and Abbandona act on the table, so the message tells what stopped the
    // loop.
    const QString errore = t.Errore();
    if (!scritto || !t.Chiudi()) {
        t.Abbandona();
        MostraErrore(errore.isEmpty() ? TraduciFormato("Impossibile scrivere il file %s", {vem})
                                      : errore,
                     MB_OK | MB_ICONERROR);
        return true;
    }
    // Not a failure: these triangles keep volume 0 and the run goes on, with a message telling how
    // many they are.
    if (senzaGemello > 0)
        ScriviMessaggio(TraduciFormato(
            "Triangoli senza il secondo strato/modello, esclusi dal calcolo dei volumi: %s",
            {QString::number(senzaGemello)}));
    if (dMaxX >= dMinX)
        DisegnaFoglio(dMaxX, dMinX, dMaxY, dMinY);
    MostraDisegnoRilievo();
    return false;
}

// Methods 1 and 3 work eastwards and give XBA, 2 and 4 give YBA, and method 0 takes the longer
// axis. Equal extents give YBA, as does a method number outside the list.
QString ChiaveOrdinamentoMomento(int metodo, bool estesoEst) {
    const bool est = metodo == 1 || metodo == 3 || (metodo == 0 && estesoEst);
    return est ? QStringLiteral("XBA") : QStringLiteral("YBA");
}

// Reads the moves for the totals and the classes, then the split triangles for what was left
// unmoved, and builds the text in memory before saving it. The wait window opened near the start
// has to be closed on the ways out that follow.
void ScriviRapportoMomento(const QString& prefisso, int larghezzaDistanza, int larghezzaVolume,
                           int metodo, int vincolo, bool statistiche) {
    Tabella movimenti;
    if (!movimenti.Apri(prefisso + ".VEL")) {
        AvvisaMomento("Attenzione: impossibile accedere all'archivio dei triangoli (1)", 0);
        return;
    }
    const int n = movimenti.ContaRecord();
    AggiornaFinestraAttesa(AttesaApri, n, Traduci("Elaborazione fase 5 di 5 in corso..."), 'B');
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Aggiornamento in corso..."));
    MisureMomento momento, distanza, volume;
    // The first value of a pair chooses the class and the second is averaged in it, so the two
    // lists hold the same moves with the values swapped.
    std::vector<std::pair<double, double>> perDistanza, perVolume;
    for (int r = 0; r < n; ++r) {
        const double m = movimenti.LeggiReale(r, "MOMENTO");
        const double d = movimenti.LeggiReale(r, "DISTANZA");
        const double v = movimenti.LeggiReale(r, "VOLUME");
        momento.Aggiungi(m), distanza.Aggiungi(d), volume.Aggiungi(v);
        perDistanza.emplace_back(d, v);
        perVolume.emplace_back(v, d);
    }
    Tabella triangoli;
    if (!triangoli.Apri(prefisso + ".VEM")) {
        AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
        AvvisaMomento("Attenzione: impossibile accedere all'archivio dei triangoli (1)", 0);
        return;
    }
    // A row that never took part in a move keeps all of its volume.
    double residuo = 0, sbilancio = 0;
    const int campoResiduo = triangoli.PosizioneCampo("RESIDUO");
    for (int r = 0; r < triangoli.ContaRecord(); ++r) {
        const double sterro = triangoli.LeggiReale(r, "STERRO");
        const double riporto = triangoli.LeggiReale(r, "RIPORTO");
        // Phase 3 leaves at least one of the two at 0, so this is the row's signed volume. Cuts of
        // -500 and fills of 420 add up to an imbalance of -80.
        const double proprio = sterro != 0 ? sterro : riporto;
        sbilancio += proprio;
        // A row with STERRO -12 adds -12 while RESIDUO is blank, and -4 if phase 4 left -4 there.
        // A table without the field counts as if no row had moved.
        residuo += campoResiduo < 0 || CampoVuotoMomento(triangoli, r, campoResiduo)
                       ? sterro + riporto
                       : triangoli.LeggiReale(r, campoResiduo);
    }
    // Without moves the minima would still hold their starting value of 999999.999 and be printed
    // as such.
    if (n == 0)
        momento.Minimo = distanza.Minimo = volume.Minimo = 0;

    const QString lavoro = GlobaliLavoro.NomeLavoro;
    // `n` may be 0 here, which is why the average goes through DividiValori.
    const auto media = [n](double somma) { return DividiValori(somma, double(n), 0); };
    QStringList righe;
    righe << CentraTitolo(TraduciFormato("Lavoro %s", {lavoro}), 80);
    righe << CentraTitolo(Traduci("Calcolo momento di trasporto"), 80);
    // A number out of range takes the nearest name and does not read past the end of the array.
    righe << CentraTitolo(Traduci(NomiMetodi[std::clamp(metodo, 0, 4)]) + " - " +
                              Traduci(QString::fromUtf8(NomiVincoli[std::clamp(vincolo, 0, 3)])),
                          80);
    righe << "   "
          << "   ";
    righe << RigaRapporto("Il momento totale del progetto è di mc•m. %s", momento.Somma, 3);
    righe << RigaRapporto("Il momento medio del progetto è di mc•m. %s", media(momento.Somma), 3);
    righe << RigaRapporto("Il momento massimo del progetto è di mc•m. %s", momento.Massimo, 3);
    // The minima get six decimals because moves can be tiny: with the default limit of 0.000001,
    // three decimals would show 0.000.
    righe << RigaRapporto("Il momento minimo del progetto è di mc•m. %s", momento.Minimo, 6);
    righe << "   ";
    righe << RigaRapporto("La distanza totale del progetto percorsa è di mt. %s", distanza.Somma,
                          1);
    righe << RigaRapporto("La distanza media del progetto percorsa è di mt. %s",
                          media(distanza.Somma), 1);
    righe << RigaRapporto("La distanza massima del progetto percorsa è di mt. %s", distanza.Massimo,
                          1);
    righe << RigaRapporto("La distanza minima del progetto percorsa è di mt. %s", distanza.Minimo,
                          6);
    righe << "   ";
    righe << RigaRapporto("Il volume totale spostato è di mc. %s", volume.Somma, 2);
    righe << RigaRapporto("Il volume medio spostato è di mc. %s", media(volume.Somma), 2);
    righe << RigaRapporto("Il volume massimo spostato è di mc. %s", volume.Massimo, 2);
    righe << RigaRapporto("Il volume minimo spostato è di mc. %s", volume.Minimo, 6);
    righe << "   ";
    righe << RigaRapporto("Il numero degli spostamenti è di %s", n, 0);
    righe << "   ";
    // The largest value found above fixes the number of classes, so this has to follow the loop
    // over the moves.
    if (statistiche) {
        RigheClassi(righe, ContaClassi(perDistanza, distanza.Massimo, larghezzaDistanza),
                    larghezzaDistanza, " mt. è di: %s",
                    "      per un volume medio spostato di mc. %s");
        RigheClassi(righe, ContaClassi(perVolume, volume.Massimo, larghezzaVolume), larghezzaVolume,
                    " mc. è di: %s", "      per una distanza media di mt. %s");
    }
    // Printed without its sign, unlike the imbalance below, where a negative figure means more cut
    // than fill.
    righe << RigaRapporto("Il valore residuo finale del progetto è di mc. %s", std::abs(residuo),
                          6);
    righe << "   ";
    righe << RigaRapporto("Lo sbilancio iniziale del progetto è di mc. %s", sbilancio, 6);
    // Closed before the file is written, so that an error message or the editor does not appear
    // with the wait window still open.
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());

    // Goes to the folder of the texts and not to the temporary one, so it outlives the work
    // tables; a later run on the same job uses the same name.
    const QString file = StatoCAD.CartellaTesti + lavoro + "_Momento.txt";
    if (!SalvaRighe(file, righe)) {
        MostraErrore(TraduciFormato("Impossibile scrivere il file %s", {file}),
                     MB_OK | MB_ICONERROR);
        return;
    }
    ApriFileEditor(file, QStringLiteral("Courier New"), false, true);
}
