/*
 * Converts drawings between DWG and DXF by running an outside program on two exchange files with
 * fixed names. Import and export take the same path: check that a converter is set, ask for the
 * choices and store them, clear the exchange files, copy the source in, run the program, check its
 * output and deliver it. Each step that fails leaves its reason in one string, which the closing
 * error message shows in brackets. An empty reason after a failed delivery means that the user
 * declined, and the import then ends silently.
 */
#include "cad/dwg/CADConvertiDwg.h"

#include "cad/files/CADSalva.h"
#include "cad/kinds/CADServiziRichiesti.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/SostituzioneFile.h"
#include "platform/Traduzione.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

// VerAcad is stored as a position in this list, so a new version belongs at the end: inserting one
// earlier would change the meaning of the choices already saved. The text matters too, since
// NumeroVersione takes the converter's version number from it.
const QStringList VersioniAcadDwg = {"AutoCAD 10", "AutoCAD 11", "AutoCAD 13", "AutoCAD 14",
                                     "AutoCAD 2000"};

namespace {

// CAD.INI [DWG]: the converter's command line (program and leading arguments; double quotes
// keep a path with blanks whole); empty, no DWG can be read or written.
const Impostazione<QString> Convertitore{FileImpostazioniCAD, "DWG", "Convertitore", ""};

// The defaults of these settings equal the initial values in OpzioniConvertiDwg; change both
// together.
const Impostazione<int> TipoDxf{FileImpostazioniCAD, "DWG", "TipoDxf", 1};
const Impostazione<bool> AzzQuote{FileImpostazioniCAD, "DWG", "AzzQuote", false};
const Impostazione<bool> AzzQuoteNeg{FileImpostazioniCAD, "DWG", "AzzQuoteNeg", false};
const Impostazione<bool> Header{FileImpostazioniCAD, "DWG", "Header", false};
const Impostazione<int> Precisione{FileImpostazioniCAD, "DWG", "Precisione", 3};
const Impostazione<bool> ConvPol{FileImpostazioniCAD, "DWG", "ConvPol", false};
const Impostazione<int> VerAcad{FileImpostazioniCAD, "DWG", "VerAcad", 0};
const Impostazione<int> Attesa{FileImpostazioniCAD, "DWG", "Attesa", 5};

using Campo = CampoImpostazioni<OpzioniConvertiDwg>;
// Each row ties a CAD.INI value to the member it fills. All eight are here, so this table also
// serves for reading the choices before an export.
const Campo CampiImportazione[] = {
    {TipoDxf, &OpzioniConvertiDwg::TipoDxf},         {AzzQuote, &OpzioniConvertiDwg::AzzQuote},
    {AzzQuoteNeg, &OpzioniConvertiDwg::AzzQuoteNeg}, {Header, &OpzioniConvertiDwg::Header},
    {Precisione, &OpzioniConvertiDwg::Precisione},   {ConvPol, &OpzioniConvertiDwg::ConvPol},
    {VerAcad, &OpzioniConvertiDwg::VerAcad},         {Attesa, &OpzioniConvertiDwg::Attesa},
};
// The export dialog hides the DXF format choices, so an export writes just these three and leaves
// the rest as the last import stored them.
const Campo CampiEsportazione[] = {
    {ConvPol, &OpzioniConvertiDwg::ConvPol},
    {VerAcad, &OpzioniConvertiDwg::VerAcad},
    {Attesa, &OpzioniConvertiDwg::Attesa},
};
const GruppoImpostazioni<OpzioniConvertiDwg> ImpostazioniImportazione{FileImpostazioniCAD,
                                                                      CampiImportazione};
const GruppoImpostazioni<OpzioniConvertiDwg> ImpostazioniEsportazione{FileImpostazioniCAD,
                                                                      CampiEsportazione};

// The converter's switches end in a sign, on or off: "-clwp" becomes "-clwp+" or "-clwp-".
QString Segno(bool spuntato) {
    return spuntato ? QStringLiteral("+") : QStringLiteral("-");
}

// "AutoCAD 2000" gives "2000": the version's digits and points.
QString NumeroVersione(int indice) {
    // value() gives an empty string for an index outside the list, such as the -1 of a combo box
    // with nothing selected, so no range check is needed here.
    QString numero = VersioniAcadDwg.value(indice);
    numero.remove(QRegularExpression(QStringLiteral("[^0-9.]")));
    return numero;
}

// Drops the last extension alone and keeps the folder: "pianta.v2.DWG" with ".dxf" gives
// "pianta.v2.dxf" beside it.
QString CambiaEstensione(const QString& file, const QString& estensione) {
    const QFileInfo info(file);
    return QDir(info.path()).filePath(info.completeBaseName() + estensione);
}

QString FileScambio(const char* nome) {
    return QDir(StatoCAD.CartellaTemporanea).filePath(QString::fromLatin1(nome));
}

// An exchange file left from an earlier run must not pass as this run's output.
bool RimuoviFileScambio(const QString& file) {
    // A missing file counts as success; QFile::remove would return false for it.
    if (!QFileInfo::exists(file))
        return true;
    // QFile::copy carries the source's permissions over, so a read-only drawing leaves a read-only
    // exchange file, which Windows refuses to delete until it is made writable.
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return QFile::remove(file);
}

// Runs the converter on the exchange files and waits until it exits, the wait runs out or
// the user stops it (Esc, then Yes to `domanda`); true only when it exited with code 0.
// Otherwise `motivo` says why.
bool EseguiConvertitore(const QStringList& parametri, int attesa, const QString& domanda,
                        QString& motivo) {
    // The first word is the program and the others are its leading arguments, placed before those
    // of this run. takeFirst needs a list that is not empty, so ConvertitoreImpostato must have
    // returned true before this is called.
    QStringList comando = QProcess::splitCommand(Convertitore.Valore().trimmed());
    const QString programma = comando.takeFirst();
    QProcess processo;
    processo.setProgram(programma);
    processo.setArguments(comando + parametri);
    processo.setWorkingDirectory(StatoCAD.CartellaSupporto);
    // A converter that reads its input meets the end of file at once instead of waiting for keys
    // nobody can type. Its output goes straight to this program's own channels, so no pipe has to
    // be emptied here.
    processo.setStandardInputFile(QProcess::nullDevice());
    processo.setProcessChannelMode(QProcess::ForwardedChannels);
    processo.start();
    if (!processo.waitForStarted()) {
        motivo = TraduciFormato("Impossibile avviare il convertitore DWG %s", {programma}) + " (" +
                 processo.errorString() + ')';
        return false;
    }
    UI().MostraFinestraAttesa(
        {Traduci("Converti dwg"), Traduci("Conversione in corso... (Esc per interrompere)")});
    QElapsedTimer tempo;
    tempo.start();
    // The limit is in milliseconds: 5 seconds give 5000. Zero or a negative wait gives 0, which
    // stops a converter still running after the first 50 ms slice.
    const qint64 limite = qint64(std::max(attesa, 0)) * 1000;
    // Short slices let Esc and the time limit be looked at about twenty times a second.
    while (!processo.waitForFinished(50)) {
        // waitForFinished also returns false when the process has already ended, so without this
        // test a quick converter would be waited for until the limit.
        if (processo.state() == QProcess::NotRunning)
            break;
        // The clock keeps running while the question is open: a No given after the limit still
        // ends the wait just below.
        if (UI().EscPremuto() && MostraMessaggio(domanda, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            motivo = Traduci("Conversione interrotta dall'utente");
            break;
        }
        if (tempo.elapsed() >= limite) {
            motivo = TraduciFormato("Il convertitore DWG non ha terminato entro %s secondi",
                                    {QString::number(attesa)});
            break;
        }
    }
    UI().ChiudiFinestraAttesa();
    // Still running here means that the user or the time limit ended the loop, and `motivo` is
    // already set. Waiting after the kill makes sure that the process is gone before its QProcess
    // is destroyed.
    if (processo.state() != QProcess::NotRunning) {
        processo.kill();
        processo.waitForFinished();
        return false;
    }
    // The exit code has a meaning only after a normal exit, so a crash is tested for first.
    if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0) {
        motivo = TraduciFormato("Il convertitore DWG e' terminato con il codice %s",
                                {QString::number(processo.exitCode())});
        return false;
    }
    return true;
}

// Nothing can be converted without a converter: said before anything is asked or touched.
bool ConvertitoreImpostato() {
    if (!QProcess::splitCommand(Convertitore.Valore().trimmed()).isEmpty())
        return true;
    MostraErrore(Traduci("Conversione DWG non disponibile: nessun convertitore impostato "
                         "(CAD.INI [DWG] Convertitore)"),
                 MB_OK | MB_ICONERROR);
    return false;
}

// The dialog opens on the stored choices and is reached through a service hook, which keeps form
// code out of the conversion. False means cancelled, and nothing has been stored yet.
bool ChiediOpzioni(ModoConvertiDwg modo, OpzioniConvertiDwg& opzioni) {
    opzioni = LeggiOpzioniConvertiDwg();
    return ServiziCAD.DialogoConvertiDwg(modo, opzioni);
}

// The converter's output takes the place of `destinazione`; a file already there is replaced
// only when the user agrees (`chiedi`). When that folder cannot be written the output goes
// to the drawings folder under the same name. False when nothing was written: `errore` says
// why, empty when the user declined.
bool ConsegnaRisultato(const QString& uscita, QString& destinazione, bool chiedi, QString& errore) {
    // Tells a refusal from a failed copy: only a failed copy may go on to the drawings folder.
    bool rifiutato = false;
    // Runs for the destination and again for the fallback, so with `chiedi` a file of the same
    // name in the drawings folder is asked about too.
    const auto consegna = [&](const QString& file) {
        if (chiedi && QFileInfo::exists(file) &&
            MostraMessaggio(TraduciFormato("Il file %s esiste gia'. Sovrascrivere?", {file}),
                            MB_YESNO | MB_ICONQUESTION) != IDYES) {
            rifiutato = true;
            return false;
        }
        return CopiaSostituendo(uscita, file, errore);
    };
    if (consegna(destinazione))
        return true;
    const QString ripiego =
        QDir(StatoCAD.CartellaDisegni).filePath(QFileInfo(destinazione).fileName());
    // Without the comparison, a destination already in the drawings folder would be tried, and
    // asked about, twice.
    if (!rifiutato && QFileInfo(ripiego) != QFileInfo(destinazione) && consegna(ripiego)) {
        // The caller's path follows the file: an import then returns the DXF really written, and
        // an export names it in its message.
        destinazione = ripiego;
        return true;
    }
    // If the first copy failed and the user then declined the fallback, the first error may still
    // be here; clearing it keeps empty as the sign of a refusal.
    if (rifiutato)
        errore.clear();
    return false;
}

// The converter exited well: its output must be there too.
bool UscitaScritta(const QString& uscita, QString& motivo) {
    // The exchange files were removed before the run, so a file found here was written by it.
    if (QFileInfo::exists(uscita))
        return true;
    motivo = TraduciFormato("Il convertitore DWG non ha scritto il file %s", {uscita});
    return false;
}

} // namespace

// Exports read through the import group as well, since it covers every member; the export group
// would leave five of them unread.
OpzioniConvertiDwg LeggiOpzioniConvertiDwg() {
    return ImpostazioniImportazione.Leggi();
}

bool ScriviOpzioniConvertiDwg(ModoConvertiDwg modo, const OpzioniConvertiDwg& opzioni) {
    return modo == ModoConvertiDwg::Importa ? ImpostazioniImportazione.Scrivi(opzioni)
                                            : ImpostazioniEsportazione.Scrivi(opzioni);
}

// The source file comes first, so the two paths swap places for an export. With the default
// choices an import gives Tmp.dwg Tmp.dxf -dxf -dxf0- -dxfneg0- -dxfr12- -dxfprec3 -clwp- -acad10,
// and an export gives Tmp.dxf Tmp.dwg -dwg -clwp- -acad10. A TipoDxf other than 0 counts as ASCII,
// as it does in the dialog.
QStringList ParametriConvertiDwg(ModoConvertiDwg modo, const OpzioniConvertiDwg& opzioni,
                                 const QString& fileDwg, const QString& fileDxf) {
    QStringList parametri;
    if (modo == ModoConvertiDwg::Esporta) {
        parametri << fileDxf << fileDwg << "-dwg";
    } else if (opzioni.TipoDxf == 0) {
        parametri << fileDwg << fileDxf << "-bdxf";
    } else {
        parametri << fileDwg << fileDxf << "-dxf"
                  << "-dxf0" + Segno(opzioni.AzzQuote) << "-dxfneg0" + Segno(opzioni.AzzQuoteNeg)
                  << "-dxfr12" + Segno(opzioni.Header)
                  << "-dxfprec" + QString::number(opzioni.Precisione);
    }
    parametri << "-clwp" + Segno(opzioni.ConvPol) << "-acad" + NumeroVersione(opzioni.VerAcad);
    return parametri;
}

bool ImportaDisegnoDWG(const QString& fileDwg, QString& fileDxf) {
    // The file as found: its extension's letters may be upper case.
    const QString& dwg = fileDwg;
    // Set before the first return, so the caller has the name even when the import is cancelled.
    fileDxf = CambiaEstensione(fileDwg, ".dxf");
    if (!ConvertitoreImpostato())
        return false;
    OpzioniConvertiDwg opzioni;
    if (!ChiediOpzioni(ModoConvertiDwg::Importa, opzioni))
        return false;
    // Stored before the run, so the choices are kept for the next try even if the conversion
    // fails.
    ScriviOpzioniConvertiDwg(ModoConvertiDwg::Importa, opzioni);
    const QString scambioDwg = FileScambio("Tmp.dwg");
    const QString scambioDxf = FileScambio("Tmp.dxf");
    QString motivo;
    // Stays false when clearing or copying fails, and `motivo` then holds the reason. The clearing
    // must come first also because QFile::copy does not overwrite an existing file.
    bool convertito = false;
    if (!RimuoviFileScambio(scambioDwg) || !RimuoviFileScambio(scambioDxf))
        motivo = TraduciFormato("Impossibile eliminare i file di scambio in %s",
                                {StatoCAD.CartellaTemporanea});
    else if (!QFile::copy(dwg, scambioDwg))
        motivo = TraduciFormato("Impossibile copiare il file %s", {dwg});
    else {
        // Lives for this branch alone, so it is gone before the delivery below asks about
        // overwriting or an error is shown.
        const Clessidra clessidra;
        convertito = EseguiConvertitore(
            ParametriConvertiDwg(ModoConvertiDwg::Importa, opzioni, scambioDwg, scambioDxf),
            opzioni.Attesa, Traduci("Interrompere l'importazione del file DWG?"), motivo);
    }
    if (convertito && UscitaScritta(scambioDxf, motivo)) {
        if (ConsegnaRisultato(scambioDxf, fileDxf, true, motivo))
            return true;
        // The user kept the existing DXF: a choice, not an error, so no message follows.
        if (motivo.isEmpty())
            return false;
    }
    MostraErrore(TraduciFormato("Si e' verificato un errore durante il caricamento del file "
                                "%s.\nControllare che il file %s sia stato salvato in una "
                                "versione di AutoCAD non superiore alla 2002.",
                                {fileDxf, dwg}) +
                     (motivo.isEmpty() ? QString() : "\n(" + motivo + ')'),
                 MB_OK | MB_ICONERROR);
    ScriviMessaggio(TraduciFormato("Errore durante il caricamento del file %s", {fileDxf}));
    return false;
}

bool EsportaDisegnoDWG(const QString& destinazione) {
    if (!ConvertitoreImpostato())
        return false;
    // The converter reads the drawing's file: what it exports must be what is on screen.
    if (StatoCAD.FileDisegno.trimmed().isEmpty() ? !SalvaDisegno()
                                                 : !ConfermaAbbandonoDisegno(true))
        return false;
    // Whatever extension the caller gave is replaced: "pianta.dxf" is exported as "pianta.dwg".
    QString dwg = CambiaEstensione(destinazione, ".dwg");
    OpzioniConvertiDwg opzioni;
    // Cancelling here stops the export but does not take back a save made just above.
    if (!ChiediOpzioni(ModoConvertiDwg::Esporta, opzioni))
        return false;
    ScriviOpzioniConvertiDwg(ModoConvertiDwg::Esporta, opzioni);
    const QString scambioDwg = FileScambio("Tmp.dwg");
    const QString scambioDxf = FileScambio("Tmp.dxf");
    QString motivo;
    bool convertito = false;
    if (!RimuoviFileScambio(scambioDxf) || !RimuoviFileScambio(scambioDwg))
        motivo = TraduciFormato("Impossibile eliminare i file di scambio in %s",
                                {StatoCAD.CartellaTemporanea});
    else if (!QFile::copy(StatoCAD.FileDisegno, scambioDxf))
        motivo = TraduciFormato("Impossibile copiare il file %s", {StatoCAD.FileDisegno});
    else {
        const Clessidra clessidra;
        convertito = EseguiConvertitore(
            ParametriConvertiDwg(ModoConvertiDwg::Esporta, opzioni, scambioDwg, scambioDxf),
            opzioni.Attesa, Traduci("Interrompere l'esportazione del file DXF?"), motivo);
    }
    // The save dialog asked before a file was overwritten.
    if (convertito && UscitaScritta(scambioDwg, motivo) &&
        ConsegnaRisultato(scambioDwg, dwg, false, motivo)) {
        // The name is read after the delivery, which may have moved the file to the drawings
        // folder.
        ScriviMessaggio(TraduciFormato("Esportazione del file %s OK", {QFileInfo(dwg).fileName()}));
        return true;
    }
    // The delivery asks nothing during an export, so there is no refusal to pass over in silence
    // and every failure from the clearing on is reported here.
    MostraErrore(
        TraduciFormato("Si e' verificato un errore durante l'esportazione del file %s", {dwg}) +
            (motivo.isEmpty() ? QString() : "\n(" + motivo + ')'),
        MB_OK | MB_ICONERROR);
    ScriviMessaggio(TraduciFormato("Errore durante l'esportazione del file %s", {dwg}));
    return false;
}
