// Arbitrary text as a text report in the "§" markup: the report is either refused with the
// line at fault or laid out and painted page after page into a PDF; its export rows are built
// with and without titles; the column editor moves and ticks columns without losing a line.
#include "Supporto.h"
#include "platform/Codifica.h"
#include "print/EsportaTesto.h"
#include "print/FormatoRapportoTesto.h"
#include "print/StampaTesto.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication applicazione(*argc, *argv);
    InizializzaFuzz();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione) {
    if (dimensione > 8192)
        return 0;
    Prepara();
    const QStringList righe =
        PreparaRigheRapporto(DaWindows1252(Byte(dati, dimensione)).split(u'\n'));
    Verifica(!righe.isEmpty() && !righe.front().isEmpty(), "line 0 is never empty");
    for (const QString& riga : righe) {
        const QStringList campi = CampiRapporto(riga);
        for (int n = 1; n <= campi.size() + 1; ++n)
            Verifica(CampoRapporto(riga, n) == campi.value(n - 1), "fields one by one or all");
    }
    QString errore;
    const std::optional<RapportoAnalizzato> rapporto = AnalizzaRapporto(righe, errore);
    if (!rapporto) {
        Verifica(!errore.isEmpty(), "a refused report says why");
        return 0;
    }
    Verifica(rapporto->NumeroColonne == NumeroColonneRapporto(righe), "the columns announced");

    OpzioniEsportazione opzioni;
    opzioni.Separatore = QStringLiteral(";");
    RigheEsportazione(righe, opzioni);
    opzioni.Titoli = false;
    opzioni.TestiGenerali = false;
    opzioni.TogliSpaziFinali = true;
    RigheEsportazione(righe, opzioni);

    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter scrittore(&pdf);
    scrittore.setPageMargins(QMarginsF(0, 0, 0, 0));
    int pagine = 0;
    errore.clear();
    if (StampaRapportoSuDispositivo(scrittore, righe, ImpostazioniStampaTesto(),
                                    QStringLiteral("Prova"), errore, &pagine))
        Verifica(pagine >= 1, "a printed report has a page");
    else
        Verifica(!errore.isEmpty(), "a report not printed says why");

    const int colonne = rapporto->NumeroColonne;
    if (colonne > 1 && righe.size() > colonne) {
        QStringList spostate = righe;
        SpostaColonnaRapporto(spostate, colonne - 1, 0);
        ImpostaStampaColonna(spostate, 0, false);
        ImpostaStampaColonna(spostate, colonne - 1, true);
        Verifica(spostate.size() == righe.size(), "the column editor keeps every line");
    }
    return 0;
}
