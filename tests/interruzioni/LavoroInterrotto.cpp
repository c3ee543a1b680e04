#include "LavoroInterrotto.h"

#include "foundation/CADGlobali.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "support/ServiziAnnullati.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <QDir>
#include <QFile>

#include <cstdio>

void Scrivi(const QString& riga) {
    std::printf("%s\n", riga.toUtf8().constData());
    std::fflush(stdout);
}

bool AvviaProgrammaInterrotto(const QStringList& argomenti, const char* uso,
                              InterfacciaScriptata& interfaccia) {
    if (argomenti.size() < 3) {
        std::fprintf(stderr, "Uso: %s\n", uso);
        return false;
    }
    ImpostaInterfaccia(&interfaccia);
    AnnullaServiziRilievo();
    const QString cartella = argomenti[2];
    StatoCAD.CartellaProgramma = cartella + '/';
    StatoCAD.CartellaTemporanea = cartella + "/Tmp/";
    GlobaliLavoro.CartellaLavori = cartella + "/Dati/";
    GlobaliLavoro.NomeLavoro = LavoroInterrotto;
    QDir().mkpath(StatoCAD.CartellaTemporanea);
    QDir().mkpath(GlobaliLavoro.CartellaLavori);
    return true;
}

QString FileLavoro(const QString& estensione) {
    return GlobaliLavoro.CartellaLavori + LavoroInterrotto + estensione;
}

bool CreaTabelleLavoro(std::initializer_list<std::pair<const char*, const char*>> tabelle) {
    if (!QFile::copy(CartellaDefaultProgramma() + "STRUCT.INF",
                     StatoCAD.CartellaProgramma + "STRUCT.INF"))
        return false;
    for (const auto& [sezione, estensione] : tabelle)
        if (CreaTabellaDaStruct(sezione, FileLavoro(estensione)) != 0)
            return false;
    return true;
}

bool ApriLavoroInterrotto(const InterfacciaScriptata& interfaccia) {
    const bool aperto = RecuperaLavoro(LavoroInterrotto);
    for (const auto& messaggio : interfaccia.Messaggi)
        Scrivi("MESSAGGIO " + QString(messaggio.Testo).replace('\n', ' '));
    return aperto;
}

void ScriviAvanzi() {
    int avanzi = 0;
    // A folder counts too: one in a commit record's place is a leftover like a file.
    for (const QString& nome :
         QDir(GlobaliLavoro.CartellaLavori)
             .entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot))
        avanzi += !DestinazioneTemporaneo(nome).isEmpty() || nome.endsWith(".jnl") ||
                  nome.endsWith(".nuovi") || nome.endsWith(".opr");
    Scrivi("AVANZI " + QString::number(avanzi));
}
