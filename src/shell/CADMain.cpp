#include "shell/CADMain.h"

#include "cad/CADServizi.h"
#include "cad/create/CADTestoPredefinito.h"
#include "cad/edit/TFinImpostaStileFonte.h"
#include "cad/edit/TFinInfoEntita.h"
#include "cad/edit/TFinProprietaMultiplo.h"
#include "cad/files/CADDXF.h"
#include "cad/kinds/CADInfoEntita.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADServizi.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "shell/CADCommandi.h"
#include "survey/VELServizi.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostaDirectory.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

void RegistraServiziProgramma() {
    RegistraServiziRilievo();
    ServiziInfo.MostraInfoEntita.Registra(MostraDialogoInfoEntita);
    ServiziProprieta.MostraProprieta.Registra(MostraDialogoProprieta);
    ServiziTestoPredefinito.MostraStileTesto.Registra(MostraStileTesto);
    AggiungiDopoCreazioneListe(RegistraComandiCAD);
}

QString IntestazioneCompleta() {
    return TitoloApplicazione + ' ' + QString::number(VersioneProgramma, 'f', 2) + " (" +
           BuildProgramma + ')';
}

bool ArgomentoOpzione(const QString& argomento) {
    // Absolute paths begin with "/" too: a switch is one word after the "/", and never
    // a file that exists.
    return argomento.startsWith('/') && argomento.indexOf('/', 1) < 0 && !EsisteFile(argomento);
}

QString DisegnoDaRigaComando(const QStringList& argomenti) {
    for (qsizetype i = argomenti.size() - 1; i >= 0; --i)
        if (!ArgomentoOpzione(argomenti[i]) && !argomenti[i].isEmpty())
            return argomenti[i];
    return QString();
}

bool RichiestaVersione(const QStringList& argomenti) {
    for (const QString& argomento : argomenti)
        if (argomento.toUpper() == "/SHOWVER")
            return true;
    return false;
}

QString TestoVersione() {
    return Traduci("Versione : ") + "\n  " + QString::number(VersioneProgramma, 'f', 2) + ' ' +
           BuildProgramma;
}

bool PreparaImpostazioniRilievo() {
    const QString zov = FileImpostazioniRilievo();
    const QString vecchio = StatoCAD.CartellaProgramma + "DAZOrida.INI";
    if (!EsisteFile(zov) && EsisteFile(vecchio)) {
        const QString sorgente = RisolviPercorso(vecchio);
        QFile::remove(zov);
        if (QFile::copy(sorgente, zov))
            QFile::remove(sorgente);
    }
    return EsisteFile(zov);
}

ImpostazioniVarie LeggiImpostazioniRilievo() {
    GlobaliLavoro.NomeLavoro = ZovIni::Lavoro.Valore();
    const CartelleLavoro cartelle = LeggiCartelleLavoro();
    StatoCAD.CartellaTemporanea = cartelle.Temp;
    StatoCAD.CartellaSupporto = cartelle.Support;
    StatoCAD.CartellaTipi = CartellaImpostata("DirTipi", "Tipi/");
    StatoCAD.CartellaDisegni = cartelle.Disegni;
    StatoCAD.CartellaTesti = cartelle.Testo;
    GlobaliLavoro.CartellaLavori = cartelle.Lavori;
    GlobaliLavoro.CartellaProgramma = StatoCAD.CartellaProgramma;

    ImpostazioniVarie varie;
    varie.AggiornaDisegno = ZovIni::AggDis.Valore();
    GlobaliLavoro.CaricaBitmapStampe = ZovIni::CarBmpStampe.Valore();
    varie.MessaggioInstallazione = ZovIni::InstMsg.Valore().toUpper();
    return varie;
}

QString TestoEtichettaLavoro(const QString& nomeLavoro) {
    if (nomeLavoro.size() <= 9)
        return TraduciFormato("Lavoro Corrente: %s", {nomeLavoro});
    if (nomeLavoro.size() >= 20)
        return nomeLavoro;
    return TraduciFormato("Lavoro: %s", {nomeLavoro});
}

int PrimoContatoreAutosalvataggio() {
    static const QRegularExpression numerato(QStringLiteral("^CAD~(\\d+)\\.SAV$"),
                                             QRegularExpression::CaseInsensitiveOption);
    int primo = 0;
    const QStringList files = QDir(StatoCAD.CartellaProgramma).entryList(QDir::Files);
    for (const QString& nome : files) {
        const auto trovato = numerato.match(nome);
        if (trovato.hasMatch())
            primo = std::max(primo, trovato.captured(1).toInt() + 1);
    }
    return primo;
}

bool EseguiAutosalvataggio(int& contatore) {
    UI().CursoreAttesa(true);
    QString nomeFile = StatoCAD.CartellaProgramma + "CAD~AUTO.SAV";
    if (StatoCAD.AutosalvataggioProgressivo)
        nomeFile = StatoCAD.CartellaProgramma + "CAD~" + QString::number(contatore++) + ".SAV";
    ScriviMessaggio(Traduci("Autosalvataggio") + ' ' + nomeFile + " ...");
    QString errore;
    const bool scritto =
        ScriviFileDXF(nomeFile, 0, DecimaliDisegnoDXF, OpzioniAutosalvataggioDXF, errore);
    if (scritto)
        AccodaMessaggio("OK");
    else
        ScriviMessaggio(Traduci("Errore durante il salvataggio del file") + " (" + errore + ')');
    UI().CursoreAttesa(false);
    return scritto;
}
