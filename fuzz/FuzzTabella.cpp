// Arbitrary bytes as a job table: a table that opens must read every field of every record
// with every accessor, copy itself whole, sort and pack on the copy, and keep its records
// through it all.
#include "Supporto.h"
#include "platform/Tabella.h"

#include <QCoreApplication>
#include <QFile>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Static, because the application must outlive this call: the inputs run after it returns, and
    // Qt keeps a reference to argc.
    static QCoreApplication applicazione(*argc, *argv);
    InizializzaFuzz();
    return 0;
}

namespace {

// Results are dropped: the point is that no accessor fails, whatever the field's type, so each
// field is also read as types it may not hold. Deleted records are read too.
void LeggiTutto(const Tabella& tabella) {
    const int campi = static_cast<int>(tabella.Struttura().size());
    for (int riga = 0; riga < tabella.ContaRecord(); ++riga) {
        tabella.Cancellato(riga);
        for (int c = 0; c < campi; ++c) {
            tabella.LeggiTesto(riga, c);
            tabella.LeggiGrezzo(riga, c);
            tabella.LeggiReale(riga, c);
            tabella.LeggiIntero(riga, c);
            tabella.LeggiData(riga, c);
            tabella.LeggiLogico(riga, c);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione) {
    Prepara();
    const QString percorso = ScriviFileFuzz("FUZZ.VEW", Byte(dati, dimensione));
    const QString copia = CartellaFuzz() + "COPIA.VEW";
    // A copy left by an earlier input must not pass for this one's.
    QFile::remove(copia);
    Tabella tabella;
    if (!tabella.Apri(percorso)) {
        Verifica(!tabella.Errore().isEmpty(), "a table refused says why");
        return 0;
    }
    LeggiTutto(tabella);
    const int record = tabella.ContaRecord();
    // Counted on the source, which stays unchanged, for the packing check on the copy.
    int cancellati = 0;
    for (int riga = 0; riga < record; ++riga)
        cancellati += tabella.Cancellato(riga) ? 1 : 0;
    if (!tabella.CopiaIn(copia))
        return 0;

    Tabella altra;
    Verifica(altra.Apri(copia), "the copy of a table opens");
    Verifica(altra.Struttura() == tabella.Struttura(), "the copy keeps the fields");
    Verifica(altra.ContaRecord() == record, "the copy keeps every record");
    const int campi = static_cast<int>(tabella.Struttura().size());
    // Compared row by row, so this has to come before the sort reorders the copy.
    for (int riga = 0; riga < record; ++riga)
        for (int c = 0; c < campi; ++c)
            Verifica(altra.LeggiGrezzo(riga, c) == tabella.LeggiGrezzo(riga, c),
                     "the copy keeps every value");
    LeggiTutto(altra);
    // Without fields, front() would be undefined behaviour.
    if (campi > 0) {
        const QString chiave = tabella.Struttura().front().Nome;
        if (altra.Ordina(chiave))
            Verifica(altra.ContaRecord() == record, "sorting keeps every record");
        if (altra.Ordina(chiave, true))
            Verifica(altra.ContaRecord() == record, "sorting keeps every record");
    }
    // Packing follows the sorts because their checks expect the full count: 5 records with 2
    // deleted stay 5 until here, then become 3.
    if (altra.Compatta())
        Verifica(altra.ContaRecord() == record - cancellati, "packing drops the deleted only");
    LeggiTutto(altra);
    // The append is tried even on a table without fields; only the write needs one.
    if (altra.Aggiungi() >= 0 && campi > 0)
        altra.ScriviTesto(altra.ContaRecord() - 1, 0, QStringLiteral("12"));
    altra.Chiudi();
    tabella.Chiudi();
    return 0;
}
