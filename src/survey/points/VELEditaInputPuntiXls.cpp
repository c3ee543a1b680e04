/*
 * Loads a sheet whole as text, from a copy of a dBase table or from the text an outside converter
 * writes, and lays its rows into the open points table. The import sees just the resulting
 * FoglioDati, so nothing after the reading depends on the format. Its order matters: checks and
 * question, wait window, reading, snapshot of the table, new model columns, optional emptying,
 * rows, closing account. Whatever changes the table comes after the snapshot, so that a failed
 * emptying can be undone. Each row is judged complete before its point is placed, and a refused
 * row goes to the account while the loop goes on.
 */
#include "survey/points/VELEditaInputPuntiXls.h"

#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELEditaInputPunti.h"
#include "survey/points/VELImportaPunti.h"
#include "survey/points/VELResocontoImportazione.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cmath>
#include <optional>

namespace {

const char* const NonFoglio = "ATTENZIONE: Il file selezionato non è un file di Excel (DBF IV)";

// The records of comma-separated text, fields between double quotes keeping their commas,
// line breaks and doubled quotes.
QList<QStringList> RecordCsv(const QString& testo) {
    QList<QStringList> record;
    QStringList campi;
    QString campo;
    bool virgolette = false, inizio = true;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (virgolette) {
            // The doubled quote has to be tested before the closing one; the other way round the
            // first of the pair would end the field.
            if (c == '"' && i + 1 < testo.size() && testo[i + 1] == '"') {
                campo += '"';
                ++i;
            } else if (c == '"') {
                virgolette = false;
            } else {
                campo += c;
            }
        } else if (c == '"' && inizio) {
            virgolette = true;
            inizio = false;
        } else if (c == ',') {
            campi << campo;
            campo.clear();
            inizio = true;
        } else if (c == '\n' || c == '\r') {
            // A carriage return and line feed count as one line end; without the skip the line
            // feed would add a record holding one empty field.
            if (c == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n')
                ++i;
            campi << campo;
            record << campi;
            campi.clear();
            campo.clear();
            inizio = true;
        } else {
            campo += c;
            inizio = false;
        }
    }
    // A last line without a line end is still in hand here. Text that does end with one leaves
    // both empty and adds no record.
    if (!campo.isEmpty() || !campi.isEmpty()) {
        campi << campo;
        record << campi;
    }
    return record;
}

// A workbook is a zip archive, whose first two bytes are PK, so one saved under another extension
// is recognised as well. A file that passes neither test goes on to the dBase reader, which gives
// the message if it can't open it.
bool Xlsx(const QString& percorso) {
    QFile file(percorso);
    return QFileInfo(percorso).suffix().compare("xlsx", Qt::CaseInsensitive) == 0 ||
           (file.open(QIODevice::ReadOnly) && file.read(2) == "PK");
}

// The first sheet of a workbook through xlsx2csv, into the temporary folder.
bool LeggiXlsx(const QString& percorso, FoglioDati& foglio, QString& errore) {
    const QString csv = FileAppoggio(AppoggioFoglioCsv);
    // Text left by an earlier run goes first, so that it can't be read as this sheet when the
    // converter writes nothing.
    QFile::remove(csv);
    QProcess convertitore;
    convertitore.start("xlsx2csv", {"-s", "1", "-i", percorso, csv});
    if (!convertitore.waitForStarted(10000)) {
        errore = Traduci("ATTENZIONE: Per leggere i file .xlsx è necessario il programma "
                         "xlsx2csv (pacchetto Debian xlsx2csv), che non è installato");
        return false;
    }
    convertitore.waitForFinished(120000);
    QFile file(csv);
    if (convertitore.exitStatus() != QProcess::NormalExit || convertitore.exitCode() != 0 ||
        !file.open(QIODevice::ReadOnly)) {
        errore = Traduci(NonFoglio) + "\n(" +
                 QString::fromUtf8(convertitore.readAllStandardError()).trimmed() + ")";
        return false;
    }
    QList<QStringList> record = RecordCsv(QString::fromUtf8(file.readAll()));
    // The text is already in memory; the file is closed before its removal because some systems
    // refuse to delete an open one.
    file.close();
    QFile::remove(csv);
    if (record.isEmpty()) {
        errore = Traduci(NonFoglio);
        return false;
    }
    // `takeFirst` takes the heading out of `record`, and what remains are the data rows assigned
    // below. Trimming and upper case let the import find the columns by plain comparison.
    for (const QString& c : record.takeFirst())
        foglio.Colonne << c.trimmed().toUpper();
    foglio.Righe = record;
    return true;
}

// A cell of a dBase table as text: a number field holding only asterisks is a value the sheet
// left empty (so other programs write it), not a text.
QString ValoreCella(const Tabella& tabella, int riga, int campo) {
    const QString testo = tabella.LeggiTesto(riga, campo);
    const char tipo = tabella.Struttura()[campo].Tipo;
    const QString pulito = testo.trimmed();
    // The test for an empty text is needed because `all_of` holds on an empty range. A field of
    // ***** gives an empty value if its type is N or F, and stays as it is in a text column.
    const bool vuoto = (tipo == 'N' || tipo == 'F') && !pulito.isEmpty() &&
                       std::ranges::all_of(pulito, [](QChar c) { return c == '*'; });
    return vuoto ? QString() : testo;
}

// A dBase table, read through a copy in the temporary folder.
bool LeggiDbf(const QString& percorso, FoglioDati& foglio, QString& errore) {
    const QString copia = FileAppoggio(AppoggioFoglioTabella);
    Tabella tabella;
    if (!CopiaFileSovrascrivi(percorso, copia) || !tabella.Apri(copia)) {
        QFile::remove(copia);
        errore = Traduci(NonFoglio);
        return false;
    }
    for (const DefinizioneCampo& c : tabella.Struttura())
        foglio.Colonne << c.Nome.trimmed().toUpper();
    for (int r = 0; r < tabella.ContaRecord(); ++r) {
        // Deleted records are left out, so row numbers count the live records: if the first record
        // is deleted, the second becomes row 1 in the account.
        if (tabella.Cancellato(r))
            continue;
        QStringList valori;
        for (int c = 0; c < foglio.Colonne.size(); ++c)
            valori << ValoreCella(tabella, r, c);
        foglio.Righe << valori;
    }
    // The table is let go before the file under it is removed; nothing was written to it.
    tabella.Abbandona();
    QFile::remove(copia);
    return true;
}

// A row as the list of refused lines shows it.
QString TestoRiga(const QStringList& riga) {
    return riga.join(',');
}

bool RigaVuota(const QStringList& riga) {
    return std::ranges::all_of(riga, [](const QString& c) { return c.trimmed().isEmpty(); });
}

// Just these two choices pass from one import to the next. The file name, the emptying of the
// table and AggDBInfo are not stored.
constexpr CampoImpostazioni<RichiestaInputXls> CampiInputXls[] = {
    {"INPUTXLS", "DirXls", &RichiestaInputXls::Cartella, ""},
    {"INPUTXLS", "SalvaPunti", &RichiestaInputXls::PuntoSenzaNum, false},
};

} // namespace

bool LeggiFoglioDati(const QString& percorso, FoglioDati& foglio, QString& errore) {
    // Both readers append to the columns, so a sheet used twice would otherwise keep the earlier
    // ones.
    foglio = {};
    return Xlsx(percorso) ? LeggiXlsx(percorso, foglio, errore)
                          : LeggiDbf(percorso, foglio, errore);
}

const GruppoImpostazioni<RichiestaInputXls> ImpostazioniInputXls{FileImpostazioniRilievo,
                                                                 CampiInputXls};

RisultatoInputXls ImportaFileXls(Tabella& punti, const RichiestaInputXls& richiesta) {
    RisultatoInputXls risultato;
    if (!punti.Aperta())
        return risultato;
    const QString percorso = ControllaFileImportazione(richiesta.Cartella, richiesta.File);
    if (percorso.isEmpty())
        return risultato;
    // The question is left out when the old points are to be deleted anyway or there are none to
    // overwrite.
    if (!richiesta.CancellaDati && punti.ContaRecord() > 0 &&
        MostraMessaggio(Traduci("ATTENZIONE: Il lavoro contiene dei dati che potrebbero "
                                "essere sovrascritti! Continuare?"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return risultato;
    // From here on each early return closes the wait window first, and so must any return added
    // later. The choices are written before the reading, so they are kept even if the sheet is
    // then refused.
    ApriAttesaImportazione();
    ImpostazioniInputXls.Scrivi(richiesta);
    FoglioDati foglio;
    QString errore;
    if (!LeggiFoglioDati(percorso, foglio, errore)) {
        ChiudiAttesaImportazione();
        MostraMessaggio(errore, MB_OK | MB_ICONWARNING);
        return risultato;
    }
    const int est = int(foglio.Colonne.indexOf("EST")), nord = int(foglio.Colonne.indexOf("NORD"));
    if (est < 0 || nord < 0) {
        ChiudiAttesaImportazione();
        MostraMessaggio(Traduci("ATTENZIONE: Il file selezionato non ha le colonne EST e NORD"),
                        MB_OK | MB_ICONWARNING);
        return risultato;
    }
    // Taken before the first change, which may be a model column added in the loop below. If it
    // fails, the table is still untouched and there is nothing to restore.
    IstantaneaImportazione istantanea;
    if (!istantanea.Prendi(punti)) {
        ChiudiAttesaImportazione();
        return risultato;
    }
    // The models of the sheet; one the job lacks is added under its own number.
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    QList<QPair<int, QString>> modelli; // sheet column, model column
    for (int c = 0; c < foglio.Colonne.size(); ++c) {
        const QString nome = foglio.Colonne[c];
        if (!nome.startsWith("QUOTA"))
            continue;
        if (punti.PosizioneCampo(nome) < 0) {
            // Up to two characters after QUOTA make the number: QUOTA12 gives 12, while QUOTA
            // alone or QUOTAX gives 0 and is refused. A result of zero or more from
            // AggiungiModelloPunti is taken as a failure, and the column is looked up again before
            // it is used. A refused column becomes a warning and the others are still imported.
            const int numero = nome.mid(5, 2).trimmed().toInt();
            if (numero <= 0 ||
                AggiungiModelloPunti(punti, lavoro, true, numero, QuotaSconosciuta) >= 0 ||
                punti.PosizioneCampo(nome) < 0) {
                risultato.Resoconto.TitoloAvvisi = Traduci("Colonne del file non importate");
                risultato.Resoconto.Avvisi.append(
                    {0, TraduciFormato("Colonna %s", {nome}),
                     Traduci("il lavoro non ha questo strato/modello e non è stato possibile "
                             "aggiungerlo")});
                continue;
            }
        }
        modelli.append({c, nome});
    }
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Caricamento file di Excel..."));
    // Emptying can fail after model columns were added, so the snapshot is put back whole, columns
    // included.
    if (richiesta.CancellaDati && !CancellaDatiPunti(punti, QString(), false)) {
        ChiudiAttesaImportazione();
        istantanea.Ripristina(punti);
        return risultato;
    }
    AggiornaFinestraAttesa(AttesaMassimo, int(foglio.Righe.size()), QString());
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Input dati..."));
    // Without a NUM column this is -1. QList::value gives an empty text for an index outside the
    // list, so each new point then gets a generated name, and a row shorter than the heading reads
    // as having empty cells at its end.
    const int num = int(foglio.Colonne.indexOf("NUM"));
    const int descrizione =
        punti.PosizioneCampo("DESCRIZION") >= 0 ? int(foglio.Colonne.indexOf("DESCRIZION")) : -1;
    ResocontoImportazione& resoconto = risultato.Resoconto;
    resoconto.Lette = int(foglio.Righe.size());
    const int campoNum = punti.PosizioneCampo("NUM");
    const int larghezzaNome = campoNum < 0 ? 0 : punti.Struttura()[campoNum].Larghezza;
    PosaPuntiTabella posa(punti, true, resoconto, int(foglio.Righe.size()));
    for (int r = 0; r < foglio.Righe.size(); ++r) {
        AggiornaFinestraAttesa(AttesaProgresso, r + 1, QString());
        const QStringList& riga = foglio.Righe[r];
        if (RigaVuota(riga))
            continue;
        // The row under the heading is 1, and blank rows keep their number: with rows 1 and 3
        // filled and unnamed, the generated names are 1 and 3.
        const int linea = r + 1;
        // Every value of the row is read before anything is written: a row is a point whole
        // or not at all.
        const NumeroImportato e = LeggiNumeroImportato(riga.value(est), "Est");
        const NumeroImportato n = LeggiNumeroImportato(riga.value(nord), "Nord");
        // The first reason found is the one reported: East, then North, then the elevations in
        // column order, then the name.
        QString motivo = !e.Valido ? e.Motivo : !n.Valido ? n.Motivo : QString();
        QList<double> quote;
        for (const auto& [colonna, modello] : modelli) {
            const QString cella = riga.value(colonna).trimmed();
            const NumeroImportato q = LeggiNumeroImportato(cella, QString());
            // An empty cell is no error and becomes the unknown elevation; a filled one that is no
            // number refuses the row. One value is appended in either case, so `quote` stays in
            // step with `modelli`.
            if (!cella.isEmpty() && !q.Valido && motivo.isEmpty())
                motivo = modello + ": " + q.Motivo;
            quote.append(q.Valido ? q.Valore : QuotaSconosciuta);
        }
        const QString nome = riga.value(num).trimmed();
        if (motivo.isEmpty())
            motivo = MotivoNomeRifiutato(nome, larghezzaNome);
        if (!motivo.isEmpty()) {
            resoconto.Rifiuta({linea, TestoRiga(riga), motivo});
            continue;
        }
        bool trovato = false;
        const int p = posa.Posa(e.Valore, n.Valore, linea, trovato);
        // A point found at the position keeps its name. A new one without a name in row 5 becomes
        // 5, or X5 with PuntoSenzaNum.
        if (!trovato)
            posa.Nomina(p,
                        !nome.isEmpty()
                            ? nome
                            : (richiesta.PuntoSenzaNum ? "X" : "") + QString::number(linea),
                        linea);
        QStringList senzaQuota;
        for (qsizetype m = 0; m < modelli.size(); ++m) {
            const auto& [colonna, modello] = modelli[m];
            // Written for found points too, so an empty cell replaces an earlier elevation with
            // the unknown one.
            punti.ScriviReale(p, modello, quote[m]);
            if (!QuotaNota(quote[m]))
                senzaQuota << modello;
            const QString nota = ColonnaNotaDi(punti, modello);
            // The note column is found by the model's number: QUOTA3 goes with NOTA3. It is
            // skipped if either the sheet or the table has none.
            const int notaFoglio = int(foglio.Colonne.indexOf("NOTA" + modello.mid(5).trimmed()));
            if (!nota.isEmpty() && notaFoglio >= 0) {
                punti.ScriviTesto(p, nota, riga.value(notaFoglio));
                SegnalaNotaTroncata(punti, p, punti.PosizioneCampo(nota), riga.value(notaFoglio),
                                    linea, resoconto);
            }
        }
        // A sheet without an elevation column gives every point none.
        if (modelli.isEmpty() || !senzaQuota.isEmpty())
            resoconto.SenzaQuota(linea, punti.LeggiTesto(p, "NUM").trimmed(),
                                 modelli.size() > 1 ? senzaQuota.join(", ") : QString());
        if (descrizione >= 0)
            punti.ScriviTesto(p, "DESCRIZION", riga.value(descrizione));
    }
    // The closing step receives the model columns this import wrote, not all those of the job.
    QStringList colonne;
    for (const auto& m : modelli)
        colonne << m.second;
    ConcludiImportazione(punti, &resoconto, "Dati del file non importati: %s", richiesta.AggDBInfo,
                         colonne, TraduciFormato("Input dal file %s", {percorso}), "XL");
    risultato.Modificato = istantanea.Conferma(punti);
    return risultato;
}
