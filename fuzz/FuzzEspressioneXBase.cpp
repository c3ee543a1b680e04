// Arbitrary text as an xBase expression over a small table: an expression either fails its
// analysis with a message or evaluates on every record to a value of the type it announced;
// a condition answers on every record and a key sorts the table keeping its records.
#include "Supporto.h"
#include "platform/Codifica.h"
#include "platform/EspressioneXBase.h"
#include "platform/Tabella.h"

#include <QCoreApplication>
#include <QDate>
#include <algorithm>
#include <string_view>

namespace {

// Every input shares one table, built and saved once before the first input and after that only
// read, searched and copied. The input text is analysed as an expression, and only an accepted one
// goes on to evaluation, then to use as a condition, then as a sort key. Sorting works on a copy,
// so the shared table keeps its row order from one input to the next.
Tabella& TabellaProva() {
    static Tabella tabella;
    return tabella;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Static because Qt needs the application object, and the argc it refers to, beyond the end of
    // this function.
    static QCoreApplication applicazione(*argc, *argv);
    InizializzaFuzz();
    Tabella& t = TabellaProva();
    if (!t.Crea(CartellaFuzz() + "ESPR.VEW", {{"NOME", 'C', 10, 0},
                                              {"EST", 'N', 14, 4},
                                              {"QUOTA", 'F', 8, 3},
                                              {"DATA", 'D', 8, 0},
                                              {"OK", 'L', 1, 0},
                                              {"NOTA", 'C', 1, 0}}))
        Verifica(false, "the table of the expressions is created");
    // The rows sit at the edges of the fields: -999.999 fills all 8 characters of QUOTA, -0.0001
    // is the smallest step of EST's 4 decimals, and one date is null and one name empty.
    const struct {
        const char* Nome;
        double Est, Quota;
        QDate Data;
        bool Ok;
    } righe[] = {{"cava", 1234.5678, 12.5, QDate(2026, 3, 15), true},
                 {"  PUNTO 1", -0.0001, -999.999, QDate(), false},
                 {"", 9999999.9999, 0, QDate(1900, 1, 1), true},
                 {"\xe8zz\xe0", 0, 1e3, QDate(2099, 12, 31), false}};
    for (const auto& r : righe) {
        const int riga = t.Aggiungi();
        // The names are Windows-1252 bytes, so 0xE8 and 0xE0 in the last row become accented
        // letters.
        t.ScriviTesto(riga, "NOME", DaWindows1252(std::string_view(r.Nome)));
        t.ScriviReale(riga, "EST", r.Est);
        t.ScriviReale(riga, "QUOTA", r.Quota);
        t.ScriviData(riga, "DATA", r.Data);
        t.ScriviLogico(riga, "OK", r.Ok);
    }
    t.Cancella(1);
    Verifica(t.Salva(), "the table of the expressions is saved");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione) {
    if (dimensione > 4096)
        return 0;
    Prepara();
    Tabella& t = TabellaProva();
    const QString testo = DaWindows1252(Byte(dati, dimensione));
    EspressioneXBase espressione;
    if (!espressione.Analizza(testo, t)) {
        Verifica(!espressione.Errore().isEmpty(), "a refused expression says why");
        return 0;
    }
    const int record = t.ContaRecord();
    for (int riga = 0; riga < record; ++riga) {
        const ValoreXBase valore = espressione.Valuta(t, riga);
        Verifica(valore.Tipo == espressione.Tipo(), "the value has the announced type");
        // The result is ignored: comparing a value with itself only has to end without a crash,
        // whatever its type.
        ConfrontaValoriXBase(valore, valore);
    }
    // A second object analyses the same text, since an accepted expression need not be a
    // condition; a refusal here just skips the block.
    EspressioneXBase condizione;
    if (condizione.AnalizzaCondizione(testo, t)) {
        Verifica(condizione.Tipo() == TipoXBase::Logico, "a condition is logical");
        for (int riga = 0; riga < record; ++riga)
            condizione.Vera(t, riga);
        const int trovata = t.Trova(condizione);
        // With n records the answer runs from -1, for no match, to n - 1.
        Verifica(trovata >= -1 && trovata < record, "a search finds a record or none");
    }
    Tabella copia;
    const QString nomeCopia = CartellaFuzz() + "ORDINA.VEW";
    if (t.CopiaIn(nomeCopia) && copia.Apri(nomeCopia)) {
        QList<QByteArray> prima;
        for (int riga = 0; riga < record; ++riga)
            prima.append(copia.LeggiGrezzo(riga, 0));
        // The parity of the input's length picks the flag, so 5 bytes pass true and 6 pass false.
        if (copia.Ordina(testo, dimensione % 2 == 1)) {
            Verifica(copia.ContaRecord() == record, "sorting keeps every record");
            QList<QByteArray> dopo;
            for (int riga = 0; riga < record; ++riga)
                dopo.append(copia.LeggiGrezzo(riga, 0));
            // Both lists are sorted so that only their contents count: B, A before and A, B after
            // compare equal.
            std::sort(prima.begin(), prima.end());
            std::sort(dopo.begin(), dopo.end());
            Verifica(prima == dopo, "sorting only reorders the records");
        }
        copia.Chiudi();
    }
    return 0;
}
