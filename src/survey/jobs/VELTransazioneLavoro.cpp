#include "survey/jobs/VELTransazioneLavoro.h"

#include "foundation/FunzioniVarie.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QByteArray Intestazione = QByteArrayLiteral("ZOV LAVORO 1\n");
// A record names a few files: anything much larger is no record of ours.
constexpr qint64 DimensioneMassimaRegistro = 1 << 20;

QString ConBarra(const QString& cartella) {
    return cartella.endsWith('/') ? cartella : cartella + '/';
}

QString CartellaLavoro(const QString& cartella) {
    return ConBarra(cartella.isEmpty() ? GlobaliLavoro.CartellaLavori : cartella);
}

QString PercorsoRegistro(const QString& cartella, const QString& lavoro) {
    return RisolviPercorso(cartella + lavoro + ".jnl");
}

quint64 Impronta(QByteArrayView byte) {
    quint64 h = 14695981039346656037ULL;
    for (const char c : byte) {
        h ^= quint64(uchar(c));
        h *= 1099511628211ULL;
    }
    return h;
}

QByteArray TestoImpronta(QByteArrayView byte) {
    return QByteArray::number(Impronta(byte), 16).rightJustified(16, '0');
}

// A name the record can hold on a line of its own, and that stays in the folder.
bool NomeSemplice(const QString& nome) {
    static const QRegularExpression vietati(QStringLiteral("[/\\t\\r\\n]"));
    return !nome.isEmpty() && nome != "." && nome != ".." && !nome.contains(vietati);
}

enum class StatoRegistro { Intero, Incompleto, Estraneo };

struct RegistroLetto {
    StatoRegistro Stato = StatoRegistro::Estraneo;
    QString Lavoro, Operazione;
    QList<QPair<QString, QString>> File; // temporary -> table, names within the folder
};

// One "FILE" line: false when it is not a rename of one of our temporaries.
bool LeggiRigaFile(const QString& riga, QList<QPair<QString, QString>>& file) {
    const QStringList parti = riga.split('\t');
    if (parti.size() != 2 || !NomeSemplice(parti[0]) || !NomeSemplice(parti[1]) ||
        DestinazioneTemporaneo(parti[0]) != parti[1])
        return false;
    file.append({parti[0], parti[1]});
    return true;
}

RegistroLetto LeggiRegistro(const QByteArray& byte) {
    RegistroLetto r;
    // Cut while its first line was written: ours, never finished.
    if (byte.size() < Intestazione.size()) {
        r.Stato =
            Intestazione.startsWith(byte) ? StatoRegistro::Incompleto : StatoRegistro::Estraneo;
        return r;
    }
    if (!byte.startsWith(Intestazione))
        return r;
    r.Stato = StatoRegistro::Incompleto;
    qsizetype inizio = Intestazione.size();
    bool conforme = true;
    int righeFile = 0;
    // Only whole lines count: the last may have been cut short.
    for (qsizetype fine = byte.indexOf('\n', inizio); fine >= 0;
         inizio = fine + 1, fine = byte.indexOf('\n', inizio)) {
        const QString riga = QString::fromUtf8(byte.mid(inizio, fine - inizio));
        if (riga.startsWith(QLatin1String("LAVORO "))) {
            r.Lavoro = riga.mid(7);
        } else if (riga.startsWith(QLatin1String("OPERAZIONE "))) {
            r.Operazione = riga.mid(11);
        } else if (riga.startsWith(QLatin1String("FILE "))) {
            ++righeFile;
            conforme = LeggiRigaFile(riga.mid(5), r.File) && conforme;
        } else if (riga.startsWith(QLatin1String("FINE "))) {
            const QStringList parti = riga.mid(5).split(' ');
            const bool intero = fine + 1 == byte.size() && parti.size() == 2 &&
                                parti[0] == QString::number(righeFile) &&
                                parti[1].toLatin1() == TestoImpronta(byte.left(inizio));
            if (intero)
                r.Stato = conforme && !r.Lavoro.isEmpty() ? StatoRegistro::Intero
                                                          : StatoRegistro::Estraneo;
            return r;
        } else {
            conforme = false;
        }
    }
    return r;
}

void Avvisa(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

bool NonUsabile(const QString& lavoro, const QString& motivo) {
    MostraErrore(TraduciFormato("Il lavoro %s ha un'operazione interrotta non riconosciuta: %s",
                                {lavoro, motivo}),
                 MB_OK | MB_ICONERROR);
    return false;
}

QString NomeOperazione(const RegistroLetto& registro) {
    return registro.Operazione.isEmpty() ? Traduci("sconosciuta") : registro.Operazione;
}

// The renames of a whole record that have not happened yet, then the record removed.
bool Completa(const QString& cartella, const QString& lavoro, const QString& registro,
              const RegistroLetto& letto) {
    QString errore;
    bool riuscita = true;
    for (const auto& [temporaneo, tabella] : letto.File)
        if (QFileInfo::exists(cartella + temporaneo))
            riuscita =
                riuscita && SostituisciFile(cartella + temporaneo,
                                            RisolviPercorso(cartella + tabella), errore, false);
    riuscita = riuscita && SincronizzaCartella(cartella, errore);
    if (riuscita && !QFile::remove(registro))
        errore = TraduciFormato("impossibile rimuovere il file %s", {registro});
    if (!riuscita || QFileInfo::exists(registro)) {
        MostraErrore(TraduciFormato("Il lavoro %s ha un'operazione interrotta (%s) che non è "
                                    "stato possibile completare: %s",
                                    {lavoro, NomeOperazione(letto), errore}),
                     MB_OK | MB_ICONERROR);
        return false;
    }
    Avvisa(TraduciFormato("Il lavoro %s aveva un'operazione interrotta (%s): è stata completata.",
                          {lavoro, NomeOperazione(letto)}));
    return true;
}

// Our temporaries of the job's files that no one is writing: the tables "<job>.<ext>" and
// the sections "<job>_nnn.vez". Their names, by the table each stood for.
QList<QPair<QString, QString>> TemporaneiAbbandonati(const QString& cartella,
                                                     const QString& lavoro) {
    const QRegularExpression delLavoro("^" + QRegularExpression::escape(lavoro) +
                                           "(\\.[^.]+|_\\d{3}\\.vez)$",
                                       QRegularExpression::CaseInsensitiveOption);
    QList<QPair<QString, QString>> trovati;
    const QDir dir(cartella);
    for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString tabella = DestinazioneTemporaneo(nome);
        if (!tabella.isEmpty() && delLavoro.match(tabella).hasMatch() &&
            !FileBloccato(dir.filePath(nome)))
            trovati.append({nome, tabella});
    }
    return trovati;
}

// A record of ours for this job (one cut before it named its job counts).
bool RegistroDelLavoro(const RegistroLetto& letto, const QString& lavoro) {
    return letto.Stato != StatoRegistro::Estraneo &&
           (letto.Lavoro.isEmpty() || letto.Lavoro.compare(lavoro, Qt::CaseInsensitive) == 0);
}

// The job's commit record as found on disk: Estraneo also when it cannot be read or someone
// holds it.
RegistroLetto LeggiFileRegistro(const QString& registro) {
    QFile file(registro);
    if (FileBloccato(registro) || file.size() > DimensioneMassimaRegistro ||
        !file.open(QIODevice::ReadOnly))
        return {};
    return LeggiRegistro(file.readAll());
}

} // namespace

TransazioneLavoro::TransazioneLavoro(const QString& nomeLavoro, const QString& operazione,
                                     const QString& cartella)
    : Lavoro(nomeLavoro.trimmed()), Operazione(operazione.simplified()),
      Cartella(CartellaLavoro(cartella)) {}

TransazioneLavoro::~TransazioneLavoro() {
    if (!Registrata)
        Scarta();
}

bool TransazioneLavoro::Fallisce(const QString& testo) {
    Guasta = true;
    UltimoErrore = testo;
    return false;
}

bool TransazioneLavoro::DestinazioneAccettata(const QString& destinazione) {
    const QFileInfo info(destinazione);
    if (QDir::cleanPath(info.absolutePath()) !=
            QDir::cleanPath(QFileInfo(Cartella).absoluteFilePath()) ||
        !NomeSemplice(info.fileName()))
        return Fallisce(TraduciFormato("Il file %s non è nella cartella del lavoro %s",
                                       {destinazione, Lavoro}));
    for (const Voce& v : Voci)
        if (v.Destinazione == destinazione)
            return Fallisce(TraduciFormato("Il file %s è già nell'operazione", {destinazione}));
    return true;
}

bool TransazioneLavoro::Aggiungi(Tabella& tabella) {
    if (!tabella.Aperta())
        return Fallisce(Traduci("Nessuna tabella aperta"));
    if (!DestinazioneAccettata(tabella.Percorso()))
        return false;
    const QString temporaneo = tabella.Prepara();
    if (temporaneo.isEmpty())
        return Fallisce(tabella.Errore());
    Voci.push_back({temporaneo, tabella.Percorso(), &tabella});
    return true;
}

bool TransazioneLavoro::AggiungiCopia(Tabella& tabella, const QString& destinazione,
                                      const QString& condizione) {
    const QString percorso = RisolviPercorso(destinazione);
    if (!DestinazioneAccettata(percorso))
        return false;
    const QString temporaneo = tabella.CopiaInTemporaneo(percorso, condizione);
    if (temporaneo.isEmpty())
        return Fallisce(tabella.Errore());
    Voci.push_back({temporaneo, percorso, nullptr});
    return true;
}

bool TransazioneLavoro::AggiungiCopiaFile(const QString& sorgente, const QString& destinazione) {
    const QString percorso = RisolviPercorso(destinazione);
    if (!DestinazioneAccettata(percorso))
        return false;
    if (FileBloccato(percorso))
        return Fallisce(TraduciFormato("Impossibile sostituire il file %s: è aperto", {percorso}));
    QString errore;
    const QString temporaneo = CopiaInTemporaneo(sorgente, percorso, errore);
    if (temporaneo.isEmpty())
        return Fallisce(errore);
    Voci.push_back({temporaneo, percorso, nullptr});
    return true;
}

QByteArray TransazioneLavoro::Registro() const {
    QByteArray testo = Intestazione;
    testo += "LAVORO " + Lavoro.toUtf8() + '\n';
    testo += "OPERAZIONE " + Operazione.toUtf8() + '\n';
    for (const Voce& v : Voci)
        testo += "FILE " + QFileInfo(v.Temporaneo).fileName().toUtf8() + '\t' +
                 QFileInfo(v.Destinazione).fileName().toUtf8() + '\n';
    testo += "FINE " + QByteArray::number(Voci.size()) + ' ' + TestoImpronta(testo) + '\n';
    return testo;
}

void TransazioneLavoro::Scarta() {
    for (const Voce& v : Voci) {
        if (v.Adottante)
            v.Adottante->ScartaPreparata();
        else
            QFile::remove(v.Temporaneo);
    }
    Voci.clear();
}

bool TransazioneLavoro::Interrompi(const QString& motivo) {
    for (const Voce& v : Voci)
        if (v.Adottante)
            v.Adottante->Abbandona();
    UltimoErrore = TraduciFormato("%s: l'operazione sarà completata alla prossima apertura del "
                                  "lavoro %s",
                                  {motivo, Lavoro});
    return false;
}

bool TransazioneLavoro::Conferma() {
    if (Guasta) {
        Scarta();
        return false;
    }
    if (Voci.empty())
        return true;
    const QString registro = PercorsoRegistro(Cartella, Lavoro);
    FileRegistro file;
    QString errore;
    if (!file.Scrivi(registro, Registro(), errore)) {
        Scarta();
        UltimoErrore = QFileInfo::exists(registro)
                           ? TraduciFormato("Il lavoro %s ha un'operazione interrotta da "
                                            "completare: riaprire il lavoro",
                                            {Lavoro})
                           : errore;
        return false;
    }
    Registrata = true;
    for (const Voce& v : Voci)
        if (!SostituisciFile(v.Temporaneo, v.Destinazione, errore, false))
            return Interrompi(errore);
    if (!SincronizzaCartella(Cartella, errore))
        return Interrompi(errore);
    for (const Voce& v : Voci)
        if (v.Adottante)
            v.Adottante->AdottaPreparata();
    // Every table is in place: a record left behind only makes the next opening find nothing
    // left to do.
    file.Rimuovi(errore);
    Voci.clear();
    return true;
}

bool RecuperaLavoro(const QString& nomeLavoro, const QString& cartellaLavori) {
    const QString lavoro = nomeLavoro.trimmed();
    if (lavoro.isEmpty() || lavoro == QLatin1String("?"))
        return true;
    const QString cartella = CartellaLavoro(cartellaLavori);
    const QString registro = PercorsoRegistro(cartella, lavoro);
    bool registroTrovato = false;
    if (QFileInfo(registro).isFile()) {
        registroTrovato = true;
        if (FileBloccato(registro))
            return NonUsabile(
                lavoro, TraduciFormato("il file %s è in uso da un altro programma", {registro}));
        QFile file(registro);
        if (!file.open(QIODevice::ReadOnly))
            return NonUsabile(lavoro, TraduciFormato("impossibile leggere il file %s (%s)",
                                                     {registro, file.errorString()}));
        const RegistroLetto letto = file.size() > DimensioneMassimaRegistro
                                        ? RegistroLetto{}
                                        : LeggiRegistro(file.readAll());
        file.close();
        if (!RegistroDelLavoro(letto, lavoro))
            return NonUsabile(lavoro, TraduciFormato("il file %s non è un registro delle "
                                                     "operazioni di questo programma",
                                                     {registro}));
        if (letto.Stato == StatoRegistro::Intero) {
            if (!Completa(cartella, lavoro, registro, letto))
                return false;
        } else {
            for (const auto& voce : letto.File)
                QFile::remove(cartella + voce.first);
            QFile::remove(registro);
            Avvisa(TraduciFormato("Il lavoro %s aveva un'operazione interrotta (%s): è stata "
                                  "annullata, le tabelle sono rimaste com'erano.",
                                  {lavoro, NomeOperazione(letto)}));
        }
    }
    QStringList tabelle;
    for (const auto& [temporaneo, tabella] : TemporaneiAbbandonati(cartella, lavoro)) {
        QFile::remove(cartella + temporaneo);
        if (!tabelle.contains(tabella))
            tabelle.append(tabella);
    }
    if (!registroTrovato && !tabelle.isEmpty())
        Avvisa(TraduciFormato("Il lavoro %s aveva un'operazione interrotta sulle tabelle %s: è "
                              "stata annullata, le tabelle sono rimaste com'erano.",
                              {lavoro, tabelle.join(", ")}));
    return true;
}

void EliminaResiduiLavoro(const QString& nomeLavoro, const QString& cartellaLavori) {
    const QString lavoro = nomeLavoro.trimmed();
    if (lavoro.isEmpty())
        return;
    const QString cartella = CartellaLavoro(cartellaLavori);
    for (const auto& voce : TemporaneiAbbandonati(cartella, lavoro))
        QFile::remove(cartella + voce.first);
    const QString registro = PercorsoRegistro(cartella, lavoro);
    if (RegistroDelLavoro(LeggiFileRegistro(registro), lavoro))
        QFile::remove(registro);
}
