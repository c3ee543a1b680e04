/*
 * Hands the current drawing to an external CAD program and keeps the settings entries that
 * describe those programs. CollegaUltimoCAD turns the stored choice into a request.
 * EseguiCollegamentoCAD then checks the prototype, asks about existing files, writes the DXF,
 * removes the old DWG, writes a script where the variant has one, and starts the program. A
 * variant number picks the script and command line; it comes from an entry's code or directly from
 * a position in the application list. An entry is one text cut into fields by a separator, so the
 * code that writes entries and the code that reads them must agree on the field order.
 */
#include "cad/links/CADAggancio.h"

#include "cad/files/CADDXF.h"
#include "cad/files/CADSalva.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <vector>

// The position is the variant number that ComandoVariante switches on, so the order must not
// change: "AutoCAD 14" is 2, "AutoCAD LT2" is 4. The last two, 11 and 12, are shown under a name
// from the settings when there is one.
const QStringList ApplicazioniAggancio = {
    "AutoCAD 12",        "AutoCAD 13",    "AutoCAD 14",    "AutoCAD 2000",   "AutoCAD LT2",
    "AutoCAD LT3 ('95)", "AutoCAD LT'97", "AutoCAD LT'98", "AutoCAD LT2000", "Corel Visual CADD",
    "MicroStation 5",    "Altro1",        "Altro2"};

namespace {

// Fields of an entry, counted from 1: name, folder, program, export profile, prototype flag,
// prototype or parameter model, ribbon flag.
const QString Separatore = QStringLiteral("§");
const QChar Q = '"';

struct Predefinita {
    QString Codice;
    QString Nome;
    QString Cartella;
    QString Programma;
    // Compared with the lowest version asked for when entries are added. LT products carry the
    // number of a full release: LT97 and LT98 count as 14, so a start at 2000 passes them over.
    int Versione;
    int Profilo;
};

// The predefined entries, in the order they are written.
std::vector<Predefinita> ApplicazioniPredefinite() {
    std::vector<Predefinita> voci = {
        {"ACAD12", "AutoDesk AutoCAD R12", "C:\\AcadWin\\", "Acad.Exe", 12, 1},
        {"ACAD13", "AutoDesk AutoCAD R13", "C:\\R13\\Win\\", "Acad.Exe", 13, 2},
        {"ACAD14", "AutoDesk AutoCAD R14", "C:\\Programmi\\AutoCAD R14\\", "Acad.Exe", 14, 3},
        {"ACAD2000", "AutoDesk AutoCAD 2000", "C:\\Programmi\\Acad2000\\", "Acad.Exe", 2000, 8},
        {"ACAD2002", "AutoDesk AutoCAD 2002", "C:\\Programmi\\Acad2002\\", "Acad.Exe", 2002, 8}};
    for (int anno = 2004; anno <= 2019; ++anno) {
        const QString a = QString::number(anno);
        // From 2011 on the folder lies under Autodesk: 2010 gives C:\Programmi\AutoCAD 2010\, 2011
        // gives C:\Programmi\Autodesk\AutoCAD 2011\.
        const QString cartella = anno <= 2010 ? "C:\\Programmi\\AutoCAD " + a + '\\'
                                              : "C:\\Programmi\\Autodesk\\AutoCAD " + a + '\\';
        voci.push_back({"ACAD" + a, "AutoDesk AutoCAD " + a, cartella, "Acad.Exe", anno, 8});
    }
    voci.push_back({"ACLT2", "AutoDesk AutoCAD LT 2", "C:\\AcLTWin\\", "AcLt.Exe", 12, 4});
    voci.push_back(
        {"ACLT95", "AutoDesk AutoCAD LT95", "C:\\Programmi\\AutoCAD LT\\", "AcLt.Exe", 13, 5});
    voci.push_back(
        {"ACLT97", "AutoDesk AutoCAD LT97", "C:\\Programmi\\AutoCAD LT 97\\", "AcLt.Exe", 14, 3});
    voci.push_back(
        {"ACLT98", "AutoDesk AutoCAD LT98", "C:\\Programmi\\AutoCAD LT 98\\", "AcLt.Exe", 14, 3});
    for (int anno : {2000, 2002, 2004, 2005, 2006, 2007, 2008, 2009, 2010, 2011, 2012, 2013, 2014,
                     2015, 2016, 2017, 2018, 2019}) {
        const QString a = QString::number(anno);
        const QString cartella = anno <= 2010 ? "C:\\Programmi\\AutoCAD LT " + a + '\\'
                                              : "C:\\Programmi\\Autodesk\\AutoCAD LT " + a + '\\';
        // The LT program file changes its name with 2007, so the folder rule and the program rule
        // switch at different years.
        voci.push_back({"ACLT" + a, "AutoDesk AutoCAD LT" + a, cartella,
                        anno < 2007 ? "AcLt.Exe" : "AcadLt.Exe", anno, 8});
    }
    return voci;
}

// The year after the family's prefix, 0 when the code is not prefix + year.
int AnnoDelCodice(const QString& codice, const QString& prefisso) {
    if (!codice.startsWith(prefisso))
        return 0;
    const int anno = ConvertiTestoIntero(codice.mid(prefisso.size()));
    // Converting the number back to text rejects anything but a plain year: "ACAD2004" gives 2004,
    // while "ACAD02004" and "ACAD2004x" give 0 because the texts differ.
    return QString::number(anno) == codice.mid(prefisso.size()) ? anno : 0;
}

// Years without a variant, such as 2001, 2003 or 2020, give 100, which ComandoVariante treats as a
// program without a script.
int VarianteDellAnno(int anno, int classica, int recente) {
    if (anno == 2000 || anno == 2002 || (anno >= 2004 && anno <= 2010))
        return classica;
    if (anno >= 2011 && anno <= 2019)
        return recente;
    return 100;
}

// The folder part of a program's text, without its double quotes.
QString CartellaDelProgramma(const QString& programma) {
    QString testo = programma;
    testo.remove(Q);
    // Both kinds of slash count, and the last one stays in the result so that a file name can be
    // appended directly. A bare program name gives an empty text, which callers take as "no folder
    // given".
    const qsizetype barra = std::max(testo.lastIndexOf('/'), testo.lastIndexOf('\\'));
    return barra < 0 ? QString() : testo.left(barra + 1);
}

QString SenzaEstensione(const QString& file) {
    const qsizetype punto = file.lastIndexOf('.');
    const qsizetype barra = std::max(file.lastIndexOf('/'), file.lastIndexOf('\\'));
    // A dot inside a folder name is not an extension: in C:\dis.1\pianta the dot is at 6 and the
    // last slash at 8, so the text is returned whole.
    return punto > barra ? file.left(punto) : file;
}

std::array<int, 15> OpzioniAggancio(const RichiestaAggancio& richiesta) {
    std::array<int, 15> opzioni =
        OpzioniDaProfilo(false, LeggiProfiloEsportazione(richiesta.Profilo).Valori);
    // AutoCAD 14 reads the prototype's settings only from an R10 DXF.
    if (richiesta.Variante == 2 && richiesta.UsaPrototipo)
        opzioni[OpzioneDXF::AcadVer] = 1;
    return opzioni;
}

// The script's lines and the command line of an AutoCAD-family variant; no lines for the
// other programs.
struct Comando {
    // Empty means that no script file is written before the program starts.
    QStringList Script;
    // Split into words by QProcess::splitCommand later, so a path with blanks must carry its own
    // double quotes here.
    QString Riga;
};

// `prototipo` is the path already resolved by PrototipoEsistente, `f` the DXF, `b` the same path
// without extension, `script` the script file to run. Each script imports the DXF, zooms to the
// extents and saves under `b`, so the result does not go back into the prototype.
Comando ComandoVariante(const RichiestaAggancio& richiesta, const QString& prototipo,
                        const QString& f, const QString& b, const QString& script) {
    const QString x = richiesta.Programma;
    const bool proto = richiesta.UsaPrototipo;
    const QString qb = Q + b + Q, qf = Q + f + Q, qp = Q + prototipo + Q, qs = Q + script + Q;
    switch (richiesta.Variante) {
    case 0:
    case 4: {
        // These two variants get bare paths in the script, where the others get quoted ones.
        QStringList righe{"_new " + b};
        if (proto)
            righe << "_open " + prototipo;
        righe << "_dxfin " + f << "_zoom e"
              << "_saveas " + b;
        // FILEDIA 0 makes the file commands take their names from the script instead of opening
        // dialogs; it is set back to 1 at the end.
        if (richiesta.Variante == 4)
            righe = QStringList{"filedia 0"} + righe + QStringList{"filedia 1"};
        return {righe, x + ' ' + b + ' ' + qs};
    }
    case 1:
    case 5: {
        QStringList righe{"_new " + qb};
        if (richiesta.Variante == 5)
            righe.prepend(qb);
        if (proto)
            righe << "_open " + qp;
        righe << "_dxfin " + qf << "_zoom e"
              << "_saveas " + qb;
        return {righe, x + ' ' + qb + ' ' + qs};
    }
    case 2: {
        // With a prototype the script neither creates nor opens a drawing: the prototype is named
        // on the command line and is already open when the script starts.
        QStringList righe;
        if (!proto)
            righe << "_NEW " + qb;
        righe << "_DXFIN " + qf << "_ZOOM _E"
              << "_SAVEAS R14 " + qb;
        // The prototype is a word of its own after the program: joined to it, the split
        // command line would name no program.
        const QString programma = proto ? x + ' ' + Q + richiesta.PrototipoModello + Q : x;
        return {righe, programma + " /b " + qs + " /nologo"};
    }
    case 6:
    case 7: {
        QStringList righe{"_new " + qb};
        if (proto)
            righe << "_open " + qp;
        righe << "_dxfin " + qf << "_zoom e"
              << "_saveas R14 " + qb;
        return {righe, x + " /b " + qs + " /nologo"};
    }
    case 3:
    case 31:
    case 8:
    case 81: {
        // Here the prototype replaces the new drawing instead of being opened after it. The
        // variants for recent years, 31 and 81, share this branch with 3 and 8.
        QStringList righe{proto ? "_open " + qp : "_new " + qb};
        righe << "_dxfin " + qf << "_zoom e"
              << "_saveas 2000 " + qb;
        if (richiesta.Ribbon)
            righe << "_ribbon";
        return {righe, x + " /b " + qs + " /nologo"};
    }
    default: {
        // Windows ends a quoted program name at its closing quote; the split command line
        // here needs the blank.
        const QString parametri = SostituisciModelloAggancio(richiesta.PrototipoModello, f, b);
        return {{},
                parametri.isEmpty() || parametri.front().isSpace() ? x + parametri
                                                                   : x + ' ' + parametri};
    }
    }
}

bool ScriviScript(const QString& file, const QStringList& righe) {
    QFile script(file);
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray testo;
    for (const QString& riga : righe)
        testo += riga.toLatin1() + "\r\n";
    // The flush brings out a write error, such as a full disk, before the program is started on an
    // incomplete script.
    return script.write(testo) == testo.size() && script.flush();
}

// The prototype as the link uses it: a bare name may stand in the program's folder.
std::optional<QString> PrototipoEsistente(const RichiestaAggancio& richiesta) {
    const QString prototipo = richiesta.PrototipoModello.trimmed();
    // An unused prototype passes unchecked, even when empty, so an empty optional means only
    // "wanted but not found".
    if (!richiesta.UsaPrototipo || EsisteFile(prototipo))
        return prototipo;
    const QString vicino = CartellaDelProgramma(richiesta.Programma) + prototipo;
    // Only a name without a folder is looked for beside the program; a path that does not exist is
    // not searched for elsewhere.
    if (CartellaDelProgramma(prototipo).isEmpty() && !prototipo.isEmpty() && EsisteFile(vicino))
        return vicino;
    return std::nullopt;
}

} // namespace

int CodiceApplicazioneCAD(const QString& codice) {
    // The position is the variant: ACAD14 gives 2, ACLT2 gives 4. The fourth place only keeps the
    // LT codes at 4 to 7, since variant 3 comes from the year codes below.
    static const QStringList Fisse = {"ACAD12", "ACAD13", "ACAD14", "",
                                      "ACLT2",  "ACLT95", "ACLT97", "ACLT98"};
    // An empty code must not reach the lookup, where it could match the place holder; it has
    // neither prefix and ends at 100.
    const qsizetype fissa = codice.isEmpty() ? -1 : Fisse.indexOf(codice);
    if (fissa >= 0)
        return static_cast<int>(fissa);
    // ACAD2004 gives 3 and ACAD2015 gives 31; below, ACLT2004 gives 8 and ACLT2015 gives 81.
    if (const int anno = AnnoDelCodice(codice, "ACAD"))
        return VarianteDellAnno(anno, 3, 31);
    if (const int anno = AnnoDelCodice(codice, "ACLT"))
        return VarianteDellAnno(anno, 8, 81);
    return 100;
}

bool CodiceFamigliaAutoCAD(const QString& codice) {
    // Wider than CodiceApplicazioneCAD: the letters may stand anywhere and the year is not
    // checked, so ACAD2025 belongs to the family although its variant is 100.
    return codice.contains("ACAD") || codice.contains("ACLT");
}

QStringList CodiciAggancio() {
    QStringList codici;
    for (const QString& chiave : Aggancio::Voce.ChiaviSezione())
        if (chiave.startsWith('_'))
            codici << chiave.mid(1);
    // Sorted as text, not by number: ACAD14 comes before ACAD2000.
    codici.sort();
    return codici;
}

bool EliminaVoceAggancio(const QString& codice) {
    return Aggancio::Voce.Elimina(codice);
}

bool AggiornaApplicazioniCAD(int daVersione, bool azzera, QString& aggiunte) {
    aggiunte.clear();
    for (const Predefinita& voce : ApplicazioniPredefinite()) {
        if (voce.Versione < daVersione)
            continue;
        // Deleting first makes the test below find nothing, so the entry is written again with its
        // defaults. Without `azzera` an existing entry keeps the user's values. Versions below
        // `daVersione` are left alone either way.
        if (azzera)
            EliminaVoceAggancio(voce.Codice);
        if (!Aggancio::Voce.Valore(voce.Codice).isEmpty())
            continue;
        // ACAD12 becomes AutoDesk AutoCAD R12§"C:\AcadWin\§Acad.Exe"§1§0§. The quote opens in the
        // folder field and closes in the program field, so the two joined give one quoted path.
        // The 0 means no prototype.
        Aggancio::Voce.Scrivi(voce.Nome + Separatore + Q + voce.Cartella + Separatore +
                                  voce.Programma + Q + Separatore + QString::number(voce.Profilo) +
                                  Separatore + '0' + Separatore,
                              voce.Codice);
        aggiunte += voce.Nome + ";\n";
    }
    return !aggiunte.isEmpty();
}

QString TestoMenuUltimoCAD() {
    const QString codice = Aggancio::UltimoCAD2.Valore();
    if (!codice.isEmpty()) {
        // The default ends with a separator so that field 1 yields a name even when the entry is
        // gone.
        const QString voce = Aggancio::Voce.ValoreOppure("AutoCAD 12" + Separatore, codice);
        return EstraiCampo(voce, 1, Separatore);
    }
    // The stored number may be out of range, and it indexes the list below.
    const int n = std::clamp(Aggancio::UltimoCAD.Valore(), 0,
                             static_cast<int>(ApplicazioniAggancio.size()) - 1);
    if (n >= 11)
        return Aggancio::NomeApp.ValoreOppure(Traduci(ApplicazioniAggancio[n]), QString::number(n))
            .trimmed();
    return Traduci(ApplicazioniAggancio[n]);
}

QString SostituisciModelloAggancio(const QString& modello, const QString& fileDxf,
                                   const QString& base) {
    QString testo = modello;
    // The two marks differ only in case, and replace() is case-sensitive by default. The inserted
    // paths bring their own quotes, so a model should not add any.
    testo.replace(QStringLiteral("§N"), Q + fileDxf + Q);
    testo.replace(QStringLiteral("§n"), Q + base + Q);
    return testo;
}

// Returns an empty text on success, otherwise the translated reason. The first word of `comando`
// is the program, the rest its arguments, with quotes already removed by the split.
QString AvviaProgrammaCollegato(QStringList comando, const QString& cartella) {
    if (comando.isEmpty())
        return Traduci("File non trovato");
    const QString programma = comando.takeFirst();
    const QString cartellaProgramma = CartellaDelProgramma(programma);
    QString eseguibile = programma;
    // A bare name is searched for on the system path. With a folder, the folder is tested first,
    // so that a wrong folder and a missing file get different messages.
    if (cartellaProgramma.isEmpty()) {
        eseguibile = QStandardPaths::findExecutable(programma);
        if (eseguibile.isEmpty())
            return Traduci("File non trovato");
    } else if (!QFileInfo(cartellaProgramma).isDir()) {
        return Traduci("Percorso non trovato");
    }
    const QFileInfo info(eseguibile);
    if (!info.exists())
        return Traduci("File non trovato");
    if (info.isDir() || !info.isExecutable())
        return Traduci("Formato dell'eseguibile non corretto");
    // Detached, so the CAD program does not depend on this process staying alive. `cartella`
    // becomes its working folder.
    if (!QProcess::startDetached(eseguibile, comando, cartella))
        return Traduci("Errore imprevisto");
    return QString();
}

QString FileCollegamentoCAD() {
    const QString file = StatoCAD.FileDisegno.trimmed();
    if (!file.isEmpty())
        return file;
    return QDir(StatoCAD.CartellaDisegni).filePath(Traduci("ANONIMO.DXF"));
}

std::optional<RispostaSovrascrittura> ChiediSovrascritturaCollegamento(const QString& fileDxf,
                                                                       const QString& fileDwg) {
    QString domanda;
    bool dxfChiesto = false;
    // The default name for unnamed drawings is overwritten without asking, whatever its case. Its
    // DWG is still asked about.
    if (EsisteFile(fileDxf) && QFileInfo(fileDxf).completeBaseName().toUpper() !=
                                   QFileInfo(Traduci("ANONIMO.DXF")).completeBaseName().toUpper()) {
        domanda = Traduci("Il DXF esiste gia'! Sovrascriverlo?") + '\n';
        dxfChiesto = true;
    }
    const bool dwgEsiste = EsisteFile(fileDwg);
    if (dwgEsiste)
        domanda += Traduci("Il DWG esiste gia'! Sovrascriverlo?");
    if (domanda.isEmpty())
        return RispostaSovrascrittura{};
    const int scelta =
        UI().MessageBox(Traduci("Collega"), domanda.trimmed(), MB_YESNOCANCEL | MB_ICONQUESTION);
    // Cancel gives an empty optional, which stops the link; No still lets it go on.
    if (scelta == IDCANCEL)
        return std::nullopt;
    const bool si = scelta == IDYES;
    // One answer covers both files, and No protects only what was asked about. With only a DWG
    // present, No gives {true, false}: the DXF is written and the DWG stays.
    return RispostaSovrascrittura{si || !dxfChiesto, si || !dwgEsiste};
}

bool ScriviDXFCollegamento(const QString& file, const std::array<int, 15>& opzioni,
                           const QString& messaggio) {
    AnnullaComando();
    QString errore;
    if (ScriviFileDXF(file, 0, DecimaliDisegnoDXF, opzioni, errore))
        return true;
    // The user has been told by the time false is returned, so callers only need to stop.
    MostraErrore(messaggio + "\n(" + Traduci(errore) + ')', MB_OK | MB_ICONERROR);
    return false;
}

bool EseguiCollegamentoCAD(const RichiestaAggancio& richiesta) {
    // Checked before anything is asked or written, so a missing prototype leaves the files on disk
    // as they were.
    const std::optional<QString> prototipo = PrototipoEsistente(richiesta);
    if (!prototipo) {
        MostraErrore(Traduci("Attenzione: il prototipo specificato non esiste"),
                     MB_OK | MB_ICONWARNING);
        return false;
    }
    const QString f = FileCollegamentoCAD();
    const QString b = SenzaEstensione(f);
    const QString dwg = b + ".DWG";
    RispostaSovrascrittura risposta;
    if (richiesta.Verifica) {
        const std::optional<RispostaSovrascrittura> scelta =
            ChiediSovrascritturaCollegamento(f, dwg);
        if (!scelta)
            return false;
        risposta = *scelta;
    }
    const Clessidra clessidra;
    // When the user keeps the existing DXF, this step is skipped and the program imports that file
    // as it stands.
    if (risposta.ScriviDxf &&
        !ScriviDXFCollegamento(f, OpzioniAggancio(richiesta),
                               Traduci("Errore durante il salvataggio del file. Impossibile "
                                       "collegarsi con l'applicazione desiderata")))
        return false;
    // The old DWG goes only once the DXF it is remade from is there.
    if (risposta.EliminaDwg && EsisteFile(dwg))
        QFile::remove(RisolviPercorso(dwg));

    // The name is fixed, so each link replaces the previous script. The temporary folder must end
    // with a slash, since the name is joined on directly.
    const QString script = StatoCAD.CartellaTemporanea + "AGGANCIO.SCR";
    const Comando comando = ComandoVariante(richiesta, *prototipo, f, b, script);
    if (!comando.Script.isEmpty() &&
        (!ScriviScript(script, comando.Script) || !QFileInfo::exists(script))) {
        MostraErrore(Traduci("Impossibile effettuare il collegamento"), MB_OK | MB_ICONERROR);
        return false;
    }
    // The program runs in the drawing's folder, not in its own.
    const QString errore =
        AvviaProgrammaCollegato(QProcess::splitCommand(comando.Riga), QFileInfo(f).absolutePath());
    if (errore.isEmpty())
        return true;
    MostraErrore(errore, MB_OK | MB_ICONERROR);
    return false;
}

void CollegaUltimoCAD() {
    RichiestaAggancio richiesta;
    const QString codice = Aggancio::UltimoCAD2.Valore();
    // A stored code takes precedence over the stored number, as in TestoMenuUltimoCAD, so the menu
    // names the program that is started.
    if (!codice.isEmpty()) {
        const QString voce = Aggancio::Voce.Valore(codice);
        const auto campo = [&voce](int n) { return EstraiCampo(voce, n, Separatore); };
        richiesta.Variante = CodiceApplicazioneCAD(codice);
        richiesta.Programma = campo(2) + campo(3);
        richiesta.Profilo = ConvertiTestoIntero(campo(4));
        richiesta.PrototipoModello = campo(6);
        richiesta.UsaPrototipo = campo(5) == "1";
        richiesta.Ribbon = campo(7) == "1";
    } else {
        const int n = Aggancio::UltimoCAD.Valore();
        const QString parte = QString::number(n);
        // The settings of a numbered application are kept per number, with this text as part of
        // the key.
        richiesta.Variante = n;
        richiesta.Programma = Aggancio::DirApp.ValoreOppure("C:\\Programmi\\AutoCAD R14\\", parte) +
                              Aggancio::ExeApp.ValoreOppure("ACAD.EXE", parte);
        richiesta.Profilo = Aggancio::Formato.ValoreOppure(3, parte);
        richiesta.UsaPrototipo = Aggancio::UsaPrototipo.Valore(parte);
        // The same field takes a prototype for the AutoCAD numbers and a parameter model for the
        // others up to 10.
        if (n <= UltimaApplicazioneAutoCAD)
            richiesta.PrototipoModello = Aggancio::NomeProt.Valore(parte);
        else if (n <= 10)
            richiesta.PrototipoModello = Aggancio::Param.Valore(parte);
    }
    richiesta.Verifica = true;
    // The result can be dropped: failures have already been shown, and a cancel needs no message.
    EseguiCollegamentoCAD(richiesta);
}
