#include "survey/jobs/FunzioniDBase.h"

#include "foundation/CADGlobali.h"
#include "foundation/FunzioniVarie.h"
#include "platform/EspressioneXBase.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VARFinG.h"
#include "survey/jobs/VELFunzioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <optional>

namespace {

QString FileStruttura() {
    return RisolviPercorso(StatoCAD.CartellaProgramma + "STRUCT.INF");
}

int LunghezzaSezione(const FileIni& struttura, const QString& sezione) {
    return struttura.LeggiIntero(sezione, "Lenght", 0);
}

bool StessaCartella(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

void Errore(const QString& testo) {
    MostraErrore(testo, MB_OK | MB_ICONERROR);
}

// One "NAME,TYPE,LEN,DEC" key read into a field; false with the reason when the parts do
// not make a field the table layer accepts.
bool LeggiCampo(const QStringList& parti, DefinizioneCampo& campo, QString& errore) {
    bool larghezzaValida = false, decimaliValidi = false;
    campo.Nome = parti.value(0);
    campo.Larghezza = parti.value(2).toInt(&larghezzaValida);
    campo.Decimali = parti.value(3).toInt(&decimaliValidi);
    if (!larghezzaValida || !decimaliValidi) {
        const QString testo = larghezzaValida ? parti.value(3) : parti.value(2);
        errore = QStringLiteral("'%1' non è un numero intero valido").arg(testo);
        return false;
    }
    const QString tipo = parti.value(1);
    if (tipo.size() != 1 || tipo[0].unicode() > 127) {
        errore = QStringLiteral("tipo di campo '%1' non valido").arg(tipo);
        return false;
    }
    campo.Tipo = static_cast<char>(tipo[0].unicode());
    return ControllaDefinizioneCampo(campo, errore);
}

int CreaDaDefinizione(const QString& sezione, const QString& percorso) {
    const FileIni struttura(FileStruttura());
    const int lunghezza = LunghezzaSezione(struttura, sezione);
    if (lunghezza <= 0) {
        Errore(TraduciFormato("Mancano le informazioni sulla creazione del file %s", {percorso}));
        return 1;
    }
    if (!QFileInfo(RisolviPercorso(QFileInfo(percorso).path())).isDir()) {
        Errore(TraduciFormato("Errore nella definizione del file %s", {percorso}));
        return 2;
    }
    QList<DefinizioneCampo> campi;
    for (int k = 1; k <= lunghezza; ++k) {
        const QString voce = struttura.LeggiTesto(sezione, "C" + QString::number(k)).trimmed();
        if (voce.isEmpty())
            continue;
        QStringList parti = voce.split(',');
        for (QString& parte : parti)
            parte = parte.trimmed();
        if (parti.size() > 1)
            parti[1] = parti[1].toUpper();
        DefinizioneCampo campo;
        QString motivo;
        if (!LeggiCampo(parti, campo, motivo)) {
            Errore(TraduciFormato("Errore nella creazione del file %s alla posizione %s (%s, %s, "
                                  "%s, %s)",
                                  {percorso, QString::number(k), parti.value(0), parti.value(1),
                                   parti.value(2), parti.value(3)}) +
                   "\n(" + motivo + ")");
            return 2;
        }
        campi.append(campo);
    }
    Tabella tabella;
    if (!tabella.Crea(percorso, campi)) {
        Errore(TraduciFormato("Errore nella creazione del file %s", {percorso}));
        return 2;
    }
    tabella.Chiudi();
    return 0;
}

struct DifferenzeStruttura {
    int Aggiunti = 0, Eliminati = 0, Rinominati = 0, Tipo = 0, Dimensione = 0, Precisione = 0;
};

DifferenzeStruttura ConfrontaStrutture(const QList<DefinizioneCampo>& vecchi,
                                       const Tabella& nuova) {
    DifferenzeStruttura d;
    const int differenza = int(nuova.Struttura().size()) - int(vecchi.size());
    d.Aggiunti = std::max(differenza, 0);
    d.Eliminati = std::max(-differenza, 0);
    for (const DefinizioneCampo& vecchio : vecchi) {
        const int posizione = nuova.PosizioneCampo(vecchio.Nome);
        if (posizione < 0) {
            ++d.Rinominati;
            continue;
        }
        const DefinizioneCampo& attuale = nuova.Struttura()[posizione];
        d.Tipo += attuale.Tipo != vecchio.Tipo;
        d.Dimensione += attuale.Larghezza != vecchio.Larghezza;
        d.Precisione += attuale.Decimali != vecchio.Decimali;
    }
    return d;
}

QString RiassuntoModifiche(const DifferenzeStruttura& d) {
    const std::pair<int, const char*> righe[] = {
        {d.Aggiunti, "- Aggiunti %1 campi"},
        {d.Eliminati, "- Eliminati %1 campi"},
        {d.Rinominati, "- Rinominati/eliminati %1 campi"},
        {d.Tipo, "- Modificato il tipo dei dati a %1 campi"},
        {d.Dimensione, "- Modificato la dimensione a %1 campi"},
        {d.Precisione, "- Modificato la precisione a %1 campi"},
    };
    QString testo;
    for (const auto& [quanti, modello] : righe)
        if (quanti > 0)
            testo += '\n' + QString::fromLatin1(modello).arg(quanti);
    return testo.isEmpty() ? QStringLiteral("Nessuna modifica eseguita")
                           : QStringLiteral("Modifiche eseguite:") + testo;
}

QString FileCopiaSicurezza(const QString& percorso) {
    const QFileInfo info(percorso);
    return info.path() + '/' + info.completeBaseName() + ".OLD";
}

// The old file becomes the backup and the rebuilt table takes its place, written whole
// under a temporary name first.
bool SostituisciTabella(Tabella& nuova, const QString& percorso) {
    const QString copia = FileCopiaSicurezza(percorso);
    QFile::remove(copia);
    return QFile::copy(percorso, copia) && nuova.CopiaIn(percorso);
}

} // namespace

int ApriTabella(Tabella& tabella, const QString& percorso) {
    if (!EsisteFile(percorso)) {
        MostraMessaggio(TraduciFormato("File %s non trovato !", {percorso}), MB_OK);
        return 1;
    }
    tabella.Chiudi();
    return tabella.Apri(percorso) ? 0 : 1;
}

int ChiudiTabella(Tabella& tabella) {
    return tabella.Chiudi() ? 0 : 1;
}

bool ControllaTabellaVuota(const Tabella* aperta, const QString& percorso) {
    if (aperta && aperta->Aperta())
        return aperta->ContaRecord() == 0;
    Tabella propria;
    return !propria.Apri(percorso) || propria.ContaRecord() == 0;
}

int OrdinaTabella(Tabella& tabella, const QString& chiave, bool discendente) {
    if (!tabella.Aperta())
        return 4;
    EspressioneXBase espressione;
    if (!espressione.Analizza(chiave, tabella))
        return 1;
    return tabella.Ordina(chiave, discendente) ? 0 : 2;
}

int CreaTabellaDaStruct(const QString& sezione, const QString& percorso) {
    try {
        return CreaDaDefinizione(sezione, percorso);
    } catch (const std::exception& e) {
        Errore(TraduciFormato("Errore non previsto durante la creazione del file %s", {percorso}) +
               "\n(" + QString::fromLocal8Bit(e.what()) + ")");
        return 3;
    }
}

void RistrutturaTabella(const QString& percorso, const QString& sezione, const QString& descrizione,
                        bool mostraMessaggi) {
    const auto avvisa = [&](const QString& testo, unsigned flag) {
        if (mostraMessaggi)
            (flag & MB_ICONERROR) ? MostraErrore(testo, flag) : MostraMessaggio(testo, flag);
    };
    if (LunghezzaSezione(FileIni(FileStruttura()), sezione) <= 0)
        return avvisa(
            TraduciFormato("Nessuna informazione trovata sulla struttura: %s", {descrizione}),
            MB_OK);
    if (!EsisteFile(percorso))
        return avvisa(TraduciFormato("Attenzione! File %s non trovato", {descrizione}),
                      MB_OK | MB_ICONERROR);
    const QString temporaneo = CartellaTemporaneaTabelle() + "DBRESTRUCT_TMP.TMP";
    if (CreaTabellaDaStruct(sezione, temporaneo) != 0)
        return avvisa(
            TraduciFormato("Errore durante la creazione della struttura: %s", {descrizione}),
            MB_OK | MB_ICONERROR);
    Tabella vecchia, nuova;
    const bool letta = vecchia.Apri(percorso);
    const QList<DefinizioneCampo> campiVecchi = vecchia.Struttura();
    vecchia.Chiudi();
    if (!letta || !nuova.Apri(temporaneo) || !nuova.AggiungiDa(percorso) ||
        !SostituisciTabella(nuova, percorso))
        return avvisa(TraduciFormato("Errore durante la copia dei dati: %s", {descrizione}),
                      MB_OK | MB_ICONERROR);
    const DifferenzeStruttura differenze = ConfrontaStrutture(campiVecchi, nuova);
    nuova.Chiudi();
    QFile::remove(temporaneo);
    if (mostraMessaggi)
        MostraMessaggioDomanda(
            descrizione + " : Ristrutturazione terminata\n" + RiassuntoModifiche(differenze), 0);
}

int SvuotaPuntiTriangoliLavoro(const QString& nomeLavoro) {
    for (const char* estensione : {".vew", ".vet"}) {
        Tabella tabella;
        if (ApriTabella(tabella, GlobaliLavoro.CartellaLavori + nomeLavoro + estensione) == 0)
            tabella.Azzera();
        ChiudiTabella(tabella);
    }
    return 1;
}

QString CartellaTemporaneaTabelle() {
    const QString impostata = StatoCAD.CartellaTemporanea;
    if (impostata.isEmpty() || StessaCartella(impostata, GlobaliLavoro.CartellaLavori))
        return StatoCAD.CartellaProgramma + "Tmp/";
    return impostata;
}
