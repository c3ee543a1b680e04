#include "survey/points/VELEditaInputPuntiXls.h"

#include "foundation/FinestraAttesa.h"
#include "foundation/FunzioniVarie.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VARFinG.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELEditaInputPunti.h"
#include "survey/points/VELImportaPunti.h"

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
    if (!campo.isEmpty() || !campi.isEmpty()) {
        campi << campo;
        record << campi;
    }
    return record;
}

bool Xlsx(const QString& percorso) {
    QFile file(percorso);
    return QFileInfo(percorso).suffix().compare("xlsx", Qt::CaseInsensitive) == 0 ||
           (file.open(QIODevice::ReadOnly) && file.read(2) == "PK");
}

// The first sheet of a workbook through xlsx2csv, into the temporary folder.
bool LeggiXlsx(const QString& percorso, FoglioDati& foglio, QString& errore) {
    const QString csv = CartellaTemporaneaTabelle() + "XlsTemp.csv";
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
    file.close();
    QFile::remove(csv);
    if (record.isEmpty()) {
        errore = Traduci(NonFoglio);
        return false;
    }
    for (const QString& c : record.takeFirst())
        foglio.Colonne << c.trimmed().toUpper();
    foglio.Righe = record;
    return true;
}

// A dBase table, read through a copy in the temporary folder.
bool LeggiDbf(const QString& percorso, FoglioDati& foglio, QString& errore) {
    const QString copia = CartellaTemporaneaTabelle() + "XlsTemp.olx";
    Tabella tabella;
    if (!CopiaFileSovrascrivi(percorso, copia) || !tabella.Apri(copia)) {
        QFile::remove(copia);
        errore = Traduci(NonFoglio);
        return false;
    }
    for (const DefinizioneCampo& c : tabella.Struttura())
        foglio.Colonne << c.Nome.trimmed().toUpper();
    for (int r = 0; r < tabella.ContaRecord(); ++r) {
        if (tabella.Cancellato(r))
            continue;
        QStringList valori;
        for (int c = 0; c < foglio.Colonne.size(); ++c)
            valori << tabella.LeggiTesto(r, c);
        foglio.Righe << valori;
    }
    tabella.Abbandona();
    QFile::remove(copia);
    return true;
}

std::optional<double> NumeroCella(const QString& testo) {
    bool ok = false;
    const double valore = testo.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(valore))
        return std::nullopt;
    return valore;
}

constexpr CampoImpostazioni<RichiestaInputXls> CampiInputXls[] = {
    {"INPUTXLS", "DirXls", &RichiestaInputXls::Cartella, ""},
    {"INPUTXLS", "SalvaPunti", &RichiestaInputXls::PuntoSenzaNum, false},
};

} // namespace

bool LeggiFoglioDati(const QString& percorso, FoglioDati& foglio, QString& errore) {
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
    if (!richiesta.CancellaDati && punti.ContaRecord() > 0 &&
        MostraMessaggioDomanda(Traduci("ATTENZIONE: Il lavoro contiene dei dati che potrebbero "
                                       "essere sovrascritti! Continuare?"),
                               MB_YESNO) != IDYES)
        return risultato;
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
            const int numero = nome.mid(5, 2).trimmed().toInt();
            if (numero <= 0 ||
                AggiungiModelloPunti(punti, lavoro, true, numero, QuotaSconosciuta) >= 0 ||
                punti.PosizioneCampo(nome) < 0) {
                risultato.Scartate << TraduciFormato("Colonna %s: il lavoro non ha questo "
                                                     "strato/modello e non è stato possibile "
                                                     "aggiungerlo",
                                                     {nome});
                continue;
            }
        }
        modelli.append({c, nome});
    }
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Caricamento file di Excel..."));
    if (richiesta.CancellaDati && !CancellaDatiPunti(punti, QString(), false)) {
        ChiudiAttesaImportazione();
        istantanea.Ripristina(punti);
        return risultato;
    }
    AggiornaFinestraAttesa(AttesaMassimo, int(foglio.Righe.size()), QString());
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Input dati..."));
    const int num = int(foglio.Colonne.indexOf("NUM"));
    const int descrizione =
        punti.PosizioneCampo("DESCRIZION") >= 0 ? int(foglio.Colonne.indexOf("DESCRIZION")) : -1;
    PosaPuntiTabella posa(punti, true, int(foglio.Righe.size()));
    for (int r = 0; r < foglio.Righe.size(); ++r) {
        const QStringList& riga = foglio.Righe[r];
        const auto e = NumeroCella(riga.value(est)), n = NumeroCella(riga.value(nord));
        if (!e || !n) {
            risultato.Scartate << TraduciFormato("Riga %s: coordinate non numeriche",
                                                 {QString::number(r + 1)});
            continue;
        }
        bool trovato = false;
        const int p = posa.Posa(*e, *n, trovato);
        if (!trovato) {
            const QString nome = riga.value(num).trimmed();
            punti.ScriviTesto(p, "NUM",
                              !nome.isEmpty()
                                  ? nome
                                  : (richiesta.PuntoSenzaNum ? "X" : "") + QString::number(r + 1));
        }
        ++(trovato ? risultato.Aggiornati : risultato.Nuovi);
        for (const auto& [colonna, modello] : modelli) {
            const QString cella = riga.value(colonna).trimmed();
            const auto valore = NumeroCella(cella);
            if (!cella.isEmpty() && !valore)
                risultato.Scartate << TraduciFormato("Riga %s: %s \"%s\" non è una quota",
                                                     {QString::number(r + 1), modello, cella});
            punti.ScriviReale(p, modello, valore.value_or(QuotaSconosciuta));
            const QString nota = ColonnaNotaDi(punti, modello);
            const int notaFoglio = int(foglio.Colonne.indexOf("NOTA" + modello.mid(5).trimmed()));
            if (!nota.isEmpty() && notaFoglio >= 0)
                punti.ScriviTesto(p, nota, riga.value(notaFoglio));
        }
        if (descrizione >= 0)
            punti.ScriviTesto(p, "DESCRIZION", riga.value(descrizione));
        AggiornaFinestraAttesa(AttesaProgresso, r + 1, QString());
    }
    QStringList colonne;
    for (const auto& m : modelli)
        colonne << m.second;
    ConcludiImportazione(punti, risultato.Scartate, "Dati del file non importati: %s",
                         richiesta.AggDBInfo, colonne,
                         TraduciFormato("Input dal file %s", {percorso}), "XL");
    risultato.Modificato = true;
    return risultato;
}
