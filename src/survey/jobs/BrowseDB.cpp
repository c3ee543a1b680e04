/*
 * Does the work behind a table grid: status text, sorting, insertion, deletion and the printed
 * report. The sort leaves the table as it is and gives back a vector of row indexes, which the
 * report can then follow; an empty vector means table order. TStatoBrowse belongs to the caller
 * and is only read here, so after a sort the caller must record the order in it, and that recorded
 * order is what blocks insertion.
 */
#include "survey/jobs/BrowseDB.h"

#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "print/CADPDFFunzioni.h"
#include "print/StampaTesto.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/FunzioniDBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <numeric>

QString FileIndiceBrowse() {
    return FileAppoggio(AppoggioIndiceBrowse);
}

QString TestoBarraStato(const Tabella& tabella, int record, const TStatoBrowse& stato) {
    QString testo;
    const int quanti = tabella.ContaRecord();
    if (quanti == 0)
        testo = ' ' + Traduci("Vuoto");
    else
        testo = ' ' + Traduci("Linea n.") + ' ' + QString::number(Tabella::Recno(record)) + '/' +
                QString::number(quanti);
    // The caller's row may lie outside the table, for instance -1 or the count itself, so the
    // deletion mark is read only after the range test.
    if (record >= 0 && record < quanti && tabella.Cancellato(record))
        testo += " - " + Traduci("Cancellato");
    if (stato.StatoOrdinamento == 1)
        testo +=
            " - " + TraduciFormato("Ordine crescente sulla colonna %s", {stato.CampoOrdinamento});
    else if (stato.StatoOrdinamento == 2)
        testo +=
            " - " + TraduciFormato("Ordine calante sulla colonna %s", {stato.CampoOrdinamento});
    return testo;
}

bool CreaIndiceBrowse(const Tabella& tabella, int campo, bool discendente,
                      std::vector<int>& ordine) {
    ordine.resize(tabella.ContaRecord());
    std::iota(ordine.begin(), ordine.end(), 0);
    const char tipo = tabella.Struttura().value(campo).Tipo;
    if (tipo == 'N' || tipo == 'F') {
        // Keys are read once before sorting, so the comparisons do not go back to the table.
        std::vector<double> chiavi(ordine.size());
        for (size_t r = 0; r < chiavi.size(); ++r)
            chiavi[r] = tabella.LeggiReale(int(r), campo);
        // Descending order swaps the operands instead of reversing the result, which keeps equal
        // values in table order: 5, 3, 5 sorts to rows 1, 0, 2 ascending and 0, 2, 1 descending.
        std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
            return discendente ? chiavi[b] < chiavi[a] : chiavi[a] < chiavi[b];
        });
    } else {
        // Raw bytes are compared, so in text capital letters come before small ones: B precedes a.
        std::vector<QByteArray> chiavi(ordine.size());
        for (size_t r = 0; r < chiavi.size(); ++r)
            chiavi[r] = tabella.LeggiGrezzo(int(r), campo);
        std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
            return discendente ? chiavi[b] < chiavi[a] : chiavi[a] < chiavi[b];
        });
    }
    // The index file: the record numbers in order, one 32-bit number each. Written whole under
    // a temporary name of ours, which an opening after a stop recognises and takes away.
    const QString file = FileIndiceBrowse();
    QByteArray numeri;
    numeri.reserve(qsizetype(ordine.size() * sizeof(qint32)));
    for (const int riga : ordine) {
        const qint32 recno = Tabella::Recno(riga);
        numeri.append(reinterpret_cast<const char*>(&recno), sizeof recno);
    }
    QDir().mkpath(QFileInfo(file).path());
    FileSostitutivo indice(file);
    QString errore;
    const bool scritto =
        indice.Apri(errore) && indice.Scrivi(numeri, errore) && indice.Conferma(errore);
    if (!scritto || !QFileInfo::exists(file)) {
        // An empty order stands for table order, so a caller that ignores the failure still does
        // not work with an order that has no index file.
        ordine.clear();
        MostraErrore(
            QStringLiteral("Impossibile creare il file %1: indicizzazione fallita!").arg(file),
            MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

int InserisciRecordBrowse(Tabella& tabella, int record, const TStatoBrowse& stato) {
    if (stato.StatoOrdinamento != 0) {
        MostraMessaggio(Traduci("L'archivio risulta indicizzato: inserimento non possibile."),
                        MB_OK | MB_ICONWARNING);
        return -1;
    }
    Clessidra clessidra;
    // In a table of 10 records, 15 becomes 10 and so appends at the end, and -1 becomes 0.
    const int dove = std::clamp(record, 0, tabella.ContaRecord());
    if (!tabella.Inserisci(dove) || !tabella.Salva()) {
        MostraErrore(Traduci("Errore durante l'inserimento") + "\n(" + tabella.Errore() + ')',
                     MB_OK | MB_ICONERROR);
        return -1;
    }
    return dove;
}

bool CancellaRecordBrowse(Tabella& tabella, int record, const TStatoBrowse& stato) {
    // The record is marked before the question is asked, so Cancel has to take the mark off and
    // save again.
    if (record < 0 || record >= tabella.ContaRecord() || !tabella.Cancella(record))
        return false;
    if (stato.ConfermaCancellazione &&
        MostraMessaggio(Traduci("Cancellare la linea corrente?"), MB_OKCANCEL) == IDCANCEL) {
        tabella.Ripristina(record);
        tabella.Salva();
        return false;
    }
    Clessidra clessidra;
    if (!tabella.Compatta()) {
        MostraErrore(Traduci("Il file e' occupato da un'altro programma") + "\n(" +
                         tabella.Errore() + ')',
                     MB_OK | MB_ICONERROR);
        // The pack did not go through, so the mark is saved and the record stays deleted in the
        // file until a later pack.
        tabella.Salva();
        return false;
    }
    return true;
}

QStringList RigheStampaBrowse(const Tabella& tabella, const QList<ColonnaBrowse>& colonne,
                              const std::vector<int>& ordine, const QString& titolo) {
    QStringList righe = {"§S§" + QString::number(colonne.size())};
    double totale = 0;
    for (const ColonnaBrowse& c : colonne)
        totale += c.Larghezza;
    for (int i = 0; i < colonne.size(); ++i) {
        const ColonnaBrowse& c = colonne[i];
        const char tipo = tabella.Struttura().value(c.Campo).Tipo;
        const QString allineamento = tipo == 'I' || tipo == 'N'   ? QStringLiteral("D")
                                     : tipo == 'D' || tipo == 'L' ? QStringLiteral("C")
                                                                  : QStringLiteral("S");
        // Widths of 100 and 300 pixels give 25.000 and 75.000; when the total is zero the share is
        // 0, which avoids a division by zero.
        const double quota = totale > 0 ? c.Larghezza * 100.0 / totale : 0;
        righe.append("§C§" + QString::number(i + 1) + "§" + c.Titolo.trimmed().toUpper() + "§" +
                     QString::number(quota, 'f', 3).trimmed() + "§" + allineamento + "§000§");
    }
    righe.append(titolo + "§C§1§0§0§0§1.5§");
    // A given order must hold valid rows of this table. Records marked deleted are printed too, as
    // nothing here leaves them out.
    const int quanti = ordine.empty() ? tabella.ContaRecord() : int(ordine.size());
    for (int i = 0; i < quanti; ++i) {
        const int record = ordine.empty() ? i : ordine[i];
        QString riga = QStringLiteral("§");
        for (const ColonnaBrowse& c : colonne)
            riga += tabella.LeggiTesto(record, c.Campo) + "§";
        righe.append(riga);
    }
    return righe;
}

void StampaBrowse(const QStringList& righe, bool pdf, const QString& fileTabella) {
    const QString nome = QFileInfo(fileTabella).fileName();
    if (!pdf) {
        StampaRapportoTesto(righe, QString(nome).replace('.', '_'));
        return;
    }
    // When the PDF printer cannot be restarted, nothing is produced and no message is given here.
    if (!RiavviaStampantePdf(true))
        return;
    CreaPdfRapportoTesto(righe, TraduciFormato("Stampa file %s", {nome}),
                         QString(nome).replace('.', '_'), QString());
}

namespace {} // namespace

// The window is reached through a service, so this code depends on no window class.
void VisualizzaTabella(const QString& percorso, const QString& titolo) {
    ServiziRilievo.VisualizzatoreTabella(percorso, titolo);
}
