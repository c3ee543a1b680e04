// The recording grid of the GNSS import form apart from its widget: the cells' record, the
// rows, what the job's settings file and ZOV.ini keep of the form, and the values each row
// is processed with.
#include "foundation/CADGlobali.h"
#include "foundation/stringhe.h"
#include "gnss/NBImpElabGrafNav.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Keeps the recording grid as text cells and moves it between the import form, the job's settings
// file, the survey archive and a field controller's folder. InfoRegistrazione turns a cell into
// six fields and back, and the grid reader and writer, RigheDaElaborare and the archive functions
// all work on such cells. Settings are described once as constexpr tables that serve both reading
// and writing. Storing a survey takes PreparaRilievo, the form's questions, then SalvaRilievo;
// copying from the controller likewise takes PreparaCopiaPalmare, a question, then
// CopiaRegistrazionePalmare. The prepare steps copy no file and return refusals or findings as
// data, so the questions stay with the caller.
const QString SeparatoreCella = QStringLiteral("§");
constexpr const char* SezioneImporta = "IMPNBGPSLOG";

// A function rather than a constant because the program folder is known only at run time; the
// constexpr group below holds the function and not a path.
QString FileStrumenti() {
    return RisolviPercorso(StatoCAD.CartellaProgramma + "Drv/STRUM.INI");
}

// Kept as text so that LeggiGrigliaLavoro can tell an unreadable count from a number. The default
// "2" stands for the header and one data row.
constexpr Impostazione<QString> NRow{FileImpostazioniLavoro, SezioneImporta, "NRow", "2"};
// "%1" is the row number counted from 1: the first row of the grid is held by Master1 and Rover1.
constexpr Impostazione<QString> CellaMaster{FileImpostazioniLavoro, SezioneImporta, "Master%1", ""};
constexpr Impostazione<QString> CellaRover{FileImpostazioniLavoro, SezioneImporta, "Rover%1", ""};
constexpr Impostazione<QString> LastBasePol{FileImpostazioniLavoro, SezioneImporta, "LastBasePol",
                                            ""};
constexpr Impostazione<bool> TmpAfterEdit{FileImpostazioniLavoro, "TMP", "TmpAfterEdit", false};

using IIG = ImpostazioniImportaGps;
// Each entry ties a key to a member and to the value used when the key is absent. The defaults
// repeat the member initialisers of ImpostazioniImportaGps, so a change to one has to be made in
// the other as well.
constexpr CampoImpostazioni<IIG> CampiImportaGps[] = {
    {SezioneImporta, "BaseFile", &IIG::BaseFile, ""},
    {SezioneImporta, "BasePos", &IIG::BasePos, "AUTO"},
    {SezioneImporta, "BaseName", &IIG::BaseName, "AUTO"},
    {SezioneImporta, "BaseHAnt", &IIG::BaseHAnt, "0.00"},
    {SezioneImporta, "RoverFile", &IIG::RoverFile, ""},
    {SezioneImporta, "RoverHAnt", &IIG::RoverHAnt, "0.00"},
    {SezioneImporta, "DelTmpFile", &IIG::DelTmpFile, true},
    {SezioneImporta, "ImportStatic", &IIG::ImportStatic, false},
    {SezioneImporta, "CoordType", &IIG::CoordType, 0},
    {SezioneImporta, "UsedPostProc", &IIG::UsedPostProc, 0},
    {SezioneImporta, "PCMode", &IIG::PCMode, 1},
    {SezioneImporta, "ModExport", &IIG::ModExport, 2},
    {SezioneImporta, "MinElevSat", &IIG::MinElevSat, "10.0"},
    {SezioneImporta, "DefProfil", &IIG::DefProfil, ""},
    {SezioneImporta, "StFusion", &IIG::StFusion, 0},
    {SezioneImporta, "BaseMove", &IIG::BaseMove, 0},
    {SezioneImporta, "ActionToEnd", &IIG::ActionToEnd, 0},
    {SezioneImporta, "Numbering", &IIG::Numbering, 0},
    {SezioneImporta, "Precis_Time", &IIG::Precis_Time, 2},
    {SezioneImporta, "UseGlonass", &IIG::UseGlonass, 0},
    {SezioneImporta, "UseKAR", &IIG::UseKAR, 0},
    {SezioneImporta, "PageNum", &IIG::PageNum, 1},
};
constexpr GruppoImpostazioni<IIG> ImpostazioniImporta{FileImpostazioniRilievo, CampiImportaGps};

// Wider than ScelteImportaStrumento by two members that callers never see: they are written along
// with the three choices, and always with the values given here.
struct ScritturaStrumento {
    int ImportName = 1, ImportNote = 3, ImportMatrix = 1;
    int ImportHAnt = 1;
    QString OffSetAnt = "0.00";
};
using SS = ScritturaStrumento;
constexpr CampoImpostazioni<SS> CampiStrumento[] = {
    {"HIDENBALL", "ImportName", &SS::ImportName, 1},
    {"HIDENBALL", "ImportNote", &SS::ImportNote, 3},
    {"HIDENBALL", "ImportMatrix", &SS::ImportMatrix, 1},
    {"HIDENBALL", "ImportHAnt", &SS::ImportHAnt, 1},
    {"HIDENBALL", "OffSetAnt", &SS::OffSetAnt, "0.00"},
};
constexpr GruppoImpostazioni<SS> ImpostazioniStrumento{FileStrumenti, CampiStrumento};

// The highest n of the Master<n> and Rover<n> keys the settings file holds.
int CelleSalvate() {
    // Stays 0 when no numbered cell exists, which LeggiGrigliaLavoro then raises to one row.
    int ultima = 0;
    // The Master and Rover keys share one section, so listing it through CellaMaster finds both
    // kinds.
    for (const QString& chiave : CellaMaster.ChiaviSezione()) {
        for (const char* prefisso : {"MASTER", "ROVER"}) {
            const QString nome = chiave.trimmed().toUpper();
            if (!nome.startsWith(prefisso))
                continue;
            bool numero = false;
            // The whole rest of the key must be a number: "Master12" gives 12, while a key with
            // other text after the prefix fails the conversion and is ignored.
            const int n = nome.mid(int(qstrlen(prefisso))).toInt(&numero);
            if (numero && n > ultima)
                ultima = n;
        }
    }
    return ultima;
}

// A number of the shift "#dx#dy#dz": 0 when the field is not one.
double NumeroSpostamento(const QString& posizione, int campo) {
    bool valido = false;
    // Fields count from 1 and the text before the first "#" is field 1, so the shift starts at
    // field 2: "#0.10#-0.25#1.5" gives 0.10 for field 2, -0.25 for field 3 and 1.5 for field 4.
    const double valore = EstraiCampo(posizione, campo, "#").trimmed().toDouble(&valido);
    return valido ? valore : 0;
}

} // namespace

InfoRegistrazione InfoRegistrazione::Leggi(const QString& cella) {
    // Only a wholly empty text is replaced. The substitute yields no code, no file, "AUTO" for
    // position and station, "0.00" for the height and an empty choice, since it has no sixth
    // field. A cell of separators alone is not empty and gives six empty fields.
    const QString testo = cella.isEmpty() ? CellaRegistrazioneVuota : cella;
    return {EstraiCampo(testo, 1, SeparatoreCella), EstraiCampo(testo, 2, SeparatoreCella),
            EstraiCampo(testo, 3, SeparatoreCella), EstraiCampo(testo, 4, SeparatoreCella),
            EstraiCampo(testo, 5, SeparatoreCella), EstraiCampo(testo, 6, SeparatoreCella)};
}

QString InfoRegistrazione::Testo() const {
    // The order must match the field numbers in Leggi. The last field is closed by a separator
    // too: code P1, file a.LOG, position and station AUTO, height 0.00 and choice 1 give
    // "P1§a.LOG§AUTO§AUTO§0.00§1§". Nothing is escaped, so a "§" inside a field would shift those
    // after it.
    return QStringList{Codice, File, Posizione, Stazione, AltezzaAntenna, Scelta}.join(
               SeparatoreCella) +
           SeparatoreCella;
}

void InserisciRigaRegistrazioni(GrigliaRegistrazioni& griglia, int corrente) {
    // A negative row inserts at the top and one past the end appends, so the iterator below stays
    // within the vector whatever row the caller has as current.
    const auto dove = std::clamp<qsizetype>(corrente, 0, qsizetype(griglia.size()));
    griglia.insert(griglia.begin() + dove, RigaRegistrazioni{});
}

int CancellaRigaRegistrazioni(GrigliaRegistrazioni& griglia, int corrente) {
    // Nothing is deleted for a row outside the grid, and the caller's row comes back unchanged;
    // this also covers an empty grid.
    if (corrente < 0 || corrente >= int(griglia.size()))
        return corrente;
    // The grid keeps at least one row, so the last one left is blanked instead of erased.
    if (griglia.size() == 1) {
        griglia.front() = {};
        return 0;
    }
    griglia.erase(griglia.begin() + corrente);
    // The row that moved up becomes current, or the new last row when the bottom one was deleted:
    // deleting row 2 of three leaves two rows and returns 1.
    return std::min(corrente, int(griglia.size()) - 1);
}

GrigliaRegistrazioni LeggiGrigliaLavoro() {
    // NRow is the count the file claims; the cells are what it really holds, so a damaged
    // or hand-edited count never makes rows out of nothing.
    bool numero = false;
    const qint64 righe = NRow.Valore().trimmed().toLongLong(&numero);
    // NRow counts the header, hence one less. A text that is no number counts as one data row.
    const qint64 dati = numero ? righe - 1 : 1;
    // With Rover7 as the highest cell saved, an NRow of 500 asks for 499 rows and gets 7, while an
    // NRow of 4 gets 3. The inner max keeps the upper bound from falling below the lower one,
    // which std::clamp does not allow, and the narrowing to int cannot overflow because the bound
    // is itself an int.
    const int quante = int(std::clamp<qint64>(dati, 1, std::max(1, CelleSalvate())));
    GrigliaRegistrazioni griglia(static_cast<std::size_t>(quante));
    for (int n = 1; n <= quante; ++n)
        griglia[static_cast<std::size_t>(n - 1)] = {CellaMaster.Valore(QString::number(n)),
                                                    CellaRover.Valore(QString::number(n))};
    return griglia;
}

bool ScriviGrigliaLavoro(const GrigliaRegistrazioni& griglia) {
    AccessoIni ini(FileImpostazioniLavoro());
    // One more than the data rows, for the header that LeggiGrigliaLavoro subtracts. The loop
    // below writes only the rows present, so this count is what keeps any higher-numbered cells of
    // a longer grid from being read back.
    ini.Scrivi(NRow, QString::number(griglia.size() + 1));
    for (std::size_t n = 0; n < griglia.size(); ++n) {
        // Fills the "%1" of both cell keys, so it has to come before the two writes of the row.
        ini.ImpostaParte(QString::number(n + 1));
        ini.Scrivi(CellaMaster, griglia[n].Base);
        ini.Scrivi(CellaRover, griglia[n].Rover);
    }
    return ini.Conferma();
}

QString LeggiUltimaPoligonale() {
    return LastBasePol.Valore();
}

bool ScriviUltimaPoligonale(const QString& nome) {
    return LastBasePol.Scrivi(nome);
}

bool SegnaLavoroImportato() {
    return TmpAfterEdit.Scrivi(true);
}

QString AltezzaAntennaStazione(const QString& registrazione) {
    const QFileInfo info(registrazione);
    // completeBaseName drops only the last suffix, so a recording "SITO.01.LOG" is paired with
    // "SITO.01.STA".
    QFile file(RisolviPercorso(info.dir().filePath(info.completeBaseName() + ".STA")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    while (!file.atEnd()) {
        // Latin-1 maps every byte to a character, so a line in any encoding can still be searched
        // for the ASCII mark.
        const QString riga = QString::fromLatin1(file.readLine());
        if (!riga.contains("Hi:"))
            continue;
        const QString valore = EstraiCampo(riga, 2, ":").trimmed();
        // A mark without a value does not end the search; a later "Hi:" line may still give the
        // height.
        if (valore.left(2).trimmed().isEmpty())
            continue;
        const QString parola = valore.split(' ', Qt::SkipEmptyParts).value(0);
        bool numero = false;
        const double altezza = parola.toDouble(&numero);
        return numero && altezza > 0 ? parola : QString();
    }
    return {};
}

ImpostazioniImportaGps LeggiImpostazioniImportaGps() {
    return ImpostazioniImporta.Leggi();
}

bool ScriviImpostazioniImportaGps(const ImpostazioniImportaGps& impostazioni) {
    return ImpostazioniImporta.Scrivi(impostazioni);
}

ScelteImportaStrumento LeggiScelteImportaStrumento() {
    const ScritturaStrumento letto = ImpostazioniStrumento.Leggi();
    return {letto.ImportName, letto.ImportNote, letto.ImportMatrix};
}

bool ScriviScelteImportaStrumento(const ScelteImportaStrumento& scelte) {
    // The settings file may be the first thing stored in its folder, so the folder is made
    // beforehand. The result is not tested here: the write below reports whether the choices were
    // saved.
    QDir().mkpath(QFileInfo(FileStrumenti()).path());
    // Starts from the defaults rather than from the file, so ImportHAnt and OffSetAnt go back to 1
    // and "0.00" at each save.
    ScritturaStrumento scrittura;
    scrittura.ImportName = scelte.ImportName;
    scrittura.ImportNote = scelte.ImportNote;
    scrittura.ImportMatrix = scelte.ImportMatrix;
    return ImpostazioniStrumento.Scrivi(scrittura);
}

std::vector<RigaDaElaborare> RigheDaElaborare(const GrigliaRegistrazioni& griglia) {
    std::vector<RigaDaElaborare> righe;
    // Declared outside the loop on purpose: what a row does not set stays from the row above,
    // which is how one base serves several rovers. Moving it inside would lose that inheritance.
    RigaDaElaborare valori;
    for (std::size_t n = 0; n < griglia.size(); ++n) {
        // The number and the error belong to the single row and are set afresh, so an error found
        // in one row does not mark the next.
        valori.Numero = int(n) + 1;
        valori.SpostaMaster = false;
        valori.Dx = valori.Dy = valori.Dz = 0;
        valori.Errore.clear();
        const RigaRegistrazioni& riga = griglia[n];
        if (!riga.Base.isEmpty()) {
            const InfoRegistrazione base = InfoRegistrazione::Leggi(riga.Base);
            valori.Base = base.File.trimmed();
            valori.PosizioneBase = base.Posizione;
            valori.NomeBase = base.Stazione;
            valori.AltezzaBase = base.AltezzaAntenna;
            // A "#" marks a shift and not a position. "#1#2#0.5" becomes Dx 1, Dy 2 and Dz 0.5,
            // and the position handed on is "AUTO".
            if (valori.PosizioneBase.contains('#')) {
                valori.SpostaMaster = true;
                valori.Dx = NumeroSpostamento(valori.PosizioneBase, 2);
                valori.Dy = NumeroSpostamento(valori.PosizioneBase, 3);
                valori.Dz = NumeroSpostamento(valori.PosizioneBase, 4);
                valori.PosizioneBase = "AUTO";
            }
        }
        // Unlike the rover's file and height, its station name is not inherited: a row without a
        // rover cell has none.
        valori.NomeRover.clear();
        if (!riga.Rover.isEmpty()) {
            const InfoRegistrazione rover = InfoRegistrazione::Leggi(riga.Rover);
            valori.Rover = rover.File.trimmed();
            valori.AltezzaRover = rover.AltezzaAntenna;
            valori.NomeRover = rover.Stazione;
            bool numero = false;
            valori.Scelta = rover.Scelta.trimmed().toInt(&numero);
            if (!numero)
                valori.Scelta = 0;
        }
        const QString inizio = Traduci("Impossibile elaborare la riga numero ") +
                               QString::number(valori.Numero) + "\n";
        // The blank row is tested first, because with inherited values it would otherwise pass as
        // a repeat of the row above. The file tests look at the values after inheritance, so an
        // empty base cell is accepted when an earlier row named a base that exists; in the first
        // row it is reported as a base not found.
        if (riga.Base.isEmpty() && riga.Rover.isEmpty())
            valori.Errore = inizio + Traduci("Dati non inseriti corretamente");
        else if (!QFileInfo::exists(valori.Base))
            valori.Errore = inizio + Traduci("File della base non trovato");
        else if (!QFileInfo::exists(valori.Rover))
            valori.Errore = inizio + Traduci("File della rover non trovato");
        // Rows with an error are kept too, so the result has one entry for each grid row, in the
        // same order.
        righe.push_back(valori);
    }
    return righe;
}

QStringList TestataRapportoGPS(const QString& lavoro, int righe, const QString& coordinate,
                               const QString& quota) {
    return {TraduciFormato("RISULTATI ELABORAZIONE POST-PROCESSING LAVORO %s", {lavoro}),
            QString(80, '-'),
            QString(),
            TraduciFormato("  Elaborazione eseguita il %s",
                           {TestoDataOra(QDateTime::currentDateTime())}),
            TraduciFormato("  Rilievi da elaborare: %s", {QString::number(righe)}),
            TraduciFormato("  Elaborazione finale in coordinate: %s", {coordinate}),
            TraduciFormato("  Quota di destinazione: %s", {quota})};
}

// For a shifted master the forced position reads "AUTO", since RigheDaElaborare has already
// replaced the "#dx#dy#dz" text.
QStringList RigheRapportoRigaGPS(const RigaDaElaborare& riga) {
    return {TraduciFormato("    Nome della master: %s", {riga.NomeBase}),
            TraduciFormato("    File della master: %s", {riga.Base}),
            TraduciFormato("    Posizione forzata della della master: %s", {riga.PosizioneBase}),
            TraduciFormato("    Altezza antenna della master: %s", {riga.AltezzaBase}),
            TraduciFormato("    Nome della rover: %s", {riga.NomeRover}),
            TraduciFormato("    File della rover: %s", {riga.Rover}),
            TraduciFormato("    Altezza antenna della rover: %s", {riga.AltezzaRover})};
}

QString ColonnaNotaModello(const QString& modello) {
    // Skips the five letters of "QUOTA" without checking them and takes at most ten characters:
    // "QUOTA X12" gives "NOTAX12". A text of five characters or fewer gives "NOTA" alone.
    return "NOTA" + modello.mid(5, 10).trimmed();
}

// ---- Survey archive -------------------------------------------------------------------------

namespace {

const char* const EstensioniRilievo[] = {".LOG", ".OEM", ".IN", ".STA", ".EPP", ".GPB"};
// Indexed like the pairs of cells in SalvaRilievo and LeggiRigaRilievo: 0 is the base, 1 the
// rover.
const char* const SezioniCelle[] = {"MASTER", "ROVER"};

// A survey's INFO.INI: its name and folders and when it was made, then its two recordings,
// each in the section of its cell ("%1").
struct DescrizioneRilievo {
    QString Tipo = "MASTER_ROVER";
    QString NomeOriginale, SottoCartella, Cartella, Data;
};
using DR = DescrizioneRilievo;
constexpr CampoImpostazioni<DR> CampiDescrizione[] = {
    {"INFO", "Type", &DR::Tipo, ""},
    // A survey without a name is known by its folder's.
    {"INFO", "OriginalName", &DR::NomeOriginale, "", PredefinitoDalRecord},
    {"INFO", "SubDirName", &DR::SottoCartella, ""},
    {"INFO", "FullDirName", &DR::Cartella, ""},
    {"INFO", "Date", &DR::Data, ""},
};
using IR = InfoRegistrazione;
// The "%1" is the section here, not the key. ImpostaParte must choose MASTER or ROVER before the
// table is read or written, otherwise the two recordings cannot be told apart. The defaults match
// those of an empty grid cell.
constexpr CampoImpostazioni<IR> CampiCella[] = {
    {"%1", "Code", &IR::Codice, ""},
    {"%1", "File", &IR::File, ""},
    {"%1", "Position", &IR::Posizione, "AUTO"},
    {"%1", "NameStat", &IR::Stazione, "AUTO"},
    {"%1", "HAnt", &IR::AltezzaAntenna, "0.00"},
    {"%1", "Feature", &IR::Scelta, ""},
};

// A message box of OK alone with the question icon, as the import form's messages are.
AvvisoCalcolo Messaggio(const QString& testo) {
    return {testo, MB_OK | MB_ICONQUESTION};
}

// The folder, made when missing (one level); why not.
AvvisoCalcolo PreparaCartellaRilievi(const QString& percorso) {
    if (QFileInfo(percorso).isDir() || QDir().mkdir(percorso))
        return {};
    return Messaggio(Traduci("Impossibile creare la directory ") + percorso);
}

// Only the last suffix is exchanged: "ROVER.05.LOG" with ".STA" gives "ROVER.05.STA" in the same
// folder.
QString AltraEstensione(const QString& percorso, const char* estensione) {
    const QFileInfo info(percorso);
    return info.dir().filePath(info.completeBaseName() + estensione);
}

} // namespace

QString CartellaRilievi() {
    return RisolviPercorso(StatoCAD.CartellaProgramma + "RILIEVI");
}

QString NomeCartellaRilievo(const QString& nome) {
    QString cartella = nome;
    // Different names can end in the same folder: "A.1" and "A:1" both become "A_1". This is why
    // PreparaRilievo looks for an existing survey by folder and not by name.
    for (const QChar c : {u'/', u'\\', u'.', u':', u';', u','})
        cartella.replace(c, u'_');
    return cartella;
}

ElencoRilievi CaricaElencoRilievi() {
    ElencoRilievi elenco;
    const QDir archivio(CartellaRilievi());
    // The order is that of the folder names, which can differ from the order of the names
    // displayed.
    for (const QString& cartella :
         archivio.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        const QString info = RisolviPercorso(archivio.filePath(cartella) + "/INFO.INI");
        DescrizioneRilievo descrizione;
        // Set before reading because the OriginalName entry takes its default from the record. A
        // folder without INFO.INI is listed under its own name as well; LeggiRigaRilievo then
        // reports that it holds no data.
        descrizione.NomeOriginale = cartella;
        if (QFileInfo::exists(info))
            LeggiCampi(AccessoIni(info), CampiDescrizione, descrizione);
        const QString nome = descrizione.NomeOriginale;
        elenco.Nomi << nome;
        elenco.Cartelle << cartella;
    }
    return elenco;
}

RilievoDaSalvare PreparaRilievo(const RigaRegistrazioni& riga, const QString& nome) {
    const InfoRegistrazione celle[] = {InfoRegistrazione::Leggi(riga.Base),
                                       InfoRegistrazione::Leggi(riga.Rover)};
    RilievoDaSalvare rilievo;
    // A refused row is returned with name and folder still empty, so callers have to look at
    // Rifiuto before using either.
    if (riga.Base.isEmpty() || celle[0].File.trimmed().isEmpty()) {
        rilievo.Rifiuto = Messaggio(Traduci("E' necessario selezionare il file della master"));
        return rilievo;
    }
    if (riga.Rover.isEmpty() || celle[1].File.trimmed().isEmpty()) {
        rilievo.Rifiuto = Messaggio(Traduci("E' necessario selezionare il file della rover"));
        return rilievo;
    }
    const QString rover = QFileInfo(celle[1].File.trimmed()).completeBaseName();
    // Both copies land in one folder under their own names: one name would leave one file.
    if (QFileInfo(celle[0].File.trimmed()).completeBaseName().compare(rover, Qt::CaseInsensitive) ==
        0) {
        rilievo.Rifiuto = Messaggio(
            TraduciFormato("La base e la rover hanno lo stesso nome di file %s: rinominarne una "
                           "prima di salvare il rilievo",
                           {rover}));
        return rilievo;
    }
    rilievo.Nome = nome.trimmed().isEmpty() ? rover : nome.trimmed();
    rilievo.Cartella = NomeCartellaRilievo(rilievo.Nome);
    // INFO.INI is what makes a folder a survey: a folder with recordings but no description does
    // not count as existing.
    rilievo.Esistente = QFileInfo::exists(
        RisolviPercorso(CartellaRilievi() + "/" + rilievo.Cartella + "/INFO.INI"));
    return rilievo;
}

QString DomandaSalvaRilievo(const RilievoDaSalvare& rilievo) {
    return TraduciFormato("Salvare il rilevo/PF nell'archivio con il nome %s?", {rilievo.Nome});
}

QString DomandaSovrascriviRilievo(const RilievoDaSalvare& rilievo) {
    return TraduciFormato("Esistono già dei dati nella cartella %s!\n\nSi desidera continuare e "
                          "sovrascivere i vecchi file?",
                          {rilievo.Cartella});
}

// Expects a survey that PreparaRilievo has not refused, and checks neither that nor Esistente
// again. The order is folders, copies, then INFO.INI, so a copy that fails returns before the
// description is touched.
AvvisoCalcolo SalvaRilievo(const RigaRegistrazioni& riga, const RilievoDaSalvare& rilievo,
                           ElencoRilievi& elenco) {
    const InfoRegistrazione celle[] = {InfoRegistrazione::Leggi(riga.Base),
                                       InfoRegistrazione::Leggi(riga.Rover)};
    const QString base = celle[0].File.trimmed(), rover = celle[1].File.trimmed();
    const QString& nome = rilievo.Nome;
    const QString& cartellaNome = rilievo.Cartella;
    const QString archivio = CartellaRilievi();
    const QString cartella = archivio + "/" + cartellaNome;
    const QString info = cartella + "/INFO.INI";
    // The archive comes first because PreparaCartellaRilievi makes a single level and the survey's
    // folder lies inside it.
    for (const QString& percorso : {archivio, cartella})
        if (AvvisoCalcolo rifiuto = PreparaCartellaRilievi(percorso))
            return rifiuto;
    for (const QString& registrazione : {base, rover})
        for (const char* estensione : EstensioniRilievo) {
            // Companions are found by exchanging the suffix, and those that do not exist are
            // passed over. In a survey folder "Prova", the recording "/dati/A.LOG" brings
            // "/dati/A.STA" along as "Prova/A.STA".
            const QString sorgente = RisolviPercorso(AltraEstensione(registrazione, estensione));
            if (QFileInfo::exists(sorgente) &&
                !CopiaFileSovrascrivi(
                    sorgente, AltraEstensione(cartella + "/" + QFileInfo(registrazione).fileName(),
                                              estensione)))
                return Messaggio(TraduciFormato("Impossibile copiare il file %s", {sorgente}));
        }
    AccessoIni ini(RisolviPercorso(info));
    const QLocale locale;
    const QDateTime adesso = QDateTime::currentDateTime();
    DescrizioneRilievo descrizione;
    descrizione.NomeOriginale = nome;
    descrizione.SottoCartella = cartellaNome;
    descrizione.Cartella = cartella;
    // A text for people to read: its layout follows the user's locale, so dates written under
    // different locales cannot be compared as strings.
    descrizione.Data = locale.toString(adesso.date(), QLocale::ShortFormat) + " " +
                       locale.toString(adesso.time(), QLocale::LongFormat);
    ScriviCampi(ini, CampiDescrizione, descrizione);
    for (int c = 0; c < 2; ++c) {
        // The recording as copied into the survey's folder.
        InfoRegistrazione cella = celle[c];
        // The stored cell points to the copy in the archive, so a survey loaded later does not
        // depend on the original recording staying in its place.
        cella.File = cartella + "/" + QFileInfo(cella.File.trimmed()).fileName();
        ini.ImpostaParte(SezioniCelle[c]);
        ScriviCampi(ini, CampiCella, cella);
    }
    if (!ini.Conferma())
        return Messaggio(TraduciFormato("Impossibile scrivere il file %s", {info}));
    elenco.Nomi << nome;
    elenco.Cartelle << cartellaNome;
    return {};
}

AvvisoCalcolo LeggiRigaRilievo(const QString& nome, const ElencoRilievi& elenco,
                               RigaRegistrazioni& riga) {
    if (nome.isEmpty())
        return Messaggio(Traduci("E' necessario indicare il nome del rilievo da caricare"));
    // The name is escaped so that its characters count literally, since a "." would otherwise
    // match any character, and anchored so that part of a name does not match. With equal names
    // the first in the list is taken.
    const qsizetype indice = elenco.Nomi.indexOf(QRegularExpression(
        "^" + QRegularExpression::escape(nome) + "$", QRegularExpression::CaseInsensitiveOption));
    if (indice < 0)
        return Messaggio(Traduci("Impossibile trovare il rilievo ") + "\"" + nome + "\"");
    // Works because the two lists of ElencoRilievi are filled in step: one index gives the name
    // and its folder.
    const QString cartella = CartellaRilievi() + "/" + elenco.Cartelle[indice];
    const QString info = RisolviPercorso(cartella + "/INFO.INI");
    if (!QFileInfo::exists(info))
        return Messaggio(Traduci("Impossibile trovare i dati nella cartella ") + cartella);
    AccessoIni ini(info);
    QString celle[2];
    for (int c = 0; c < 2; ++c) {
        InfoRegistrazione cella;
        ini.ImpostaParte(SezioniCelle[c]);
        LeggiCampi(ini, CampiCella, cella);
        celle[c] = cella.Testo();
    }
    // Assigned only once both cells have been read, so each refusal above leaves the caller's row
    // as it was.
    riga = {celle[0], celle[1]};
    return {};
}

// ---- Recordings from a field controller ---------------------------------------------------------

namespace {

constexpr Impostazione<QString> CartellaPalmareIni{FileImpostazioniRilievo, "SCARICODATI",
                                                   "CartellaPalmare", ""};
constexpr Impostazione<QString> CartellaScaricoIni{FileImpostazioniRilievo, "SCARICODATI",
                                                   "Directory", ""};

// The file of `cartella` named `nome` whatever its case; empty when there is none.
QString FileSenzaMaiuscole(const QString& cartella, const QString& nome) {
    // Compares against the folder's listing instead of asking for the path, because a mounted or
    // synced folder may be on a file system that distinguishes case. The name comes back as the
    // file system spells it.
    for (const QString& voce : QDir(cartella).entryList(QDir::Files))
        if (voce.compare(nome, Qt::CaseInsensitive) == 0)
            return QDir(cartella).filePath(voce);
    return {};
}

void RimuoviTemporanei(const QStringList& temporanei) {
    for (const QString& t : temporanei)
        QFile::remove(t);
}

} // namespace

QString CartellaPalmare() {
    const QString cartella = CartellaPalmareIni.Valore().trimmed();
    const QFileInfo info(cartella);
    // The empty text is excluded explicitly because QDir takes an empty path as the current
    // directory. The final slash matters to PreparaCopiaPalmare, which appends file names
    // directly.
    return !cartella.isEmpty() && info.isDir() && info.isReadable() && QDir(cartella).isReadable()
               ? AggiungiBarraFinale(cartella)
               : QString();
}

QString CartellaScaricoPalmare() {
    return AggiungiBarraFinale(
        CartellaScaricoIni.ValoreOppure(StatoCAD.CartellaProgramma + "Drv/"));
}

QStringList RegistrazioniPalmare(const QString& cartella) {
    QStringList nomi;
    // Two passes keep the ".LOG" files ahead of the ".OEM" ones, with each group sorted on its
    // own. QDir name filters ignore case unless told otherwise, so "a.log" is found too.
    for (const char* estensione : {"*.LOG", "*.OEM"}) {
        QDir dir(cartella);
        dir.setNameFilters({estensione});
        dir.setFilter(QDir::Files);
        dir.setSorting(QDir::Name | QDir::IgnoreCase);
        for (const QString& nome : dir.entryList())
            nomi << nome.trimmed();
    }
    return nomi;
}

CopiaPalmare PreparaCopiaPalmare(const QString& nome, int modo) {
    const QString cartella = CartellaPalmare();
    CopiaPalmare copia;
    copia.Scarico = CartellaScaricoPalmare();
    QDir().mkdir(copia.Scarico);
    copia.Radice = QFileInfo(nome).completeBaseName();
    const bool oem = nome.toUpper().contains(".OEM");
    // The recording's own extension must stay first: the loop looks up index 0 under the name
    // given and builds the others from the root. These spellings also become the local ones, so
    // "sito1.oem" with modo 1 is destined for sito1.OEM, sito1.STA and sito1.IN.
    QStringList estensioni = {oem ? ".OEM" : ".LOG", ".STA", ".IN"};
    if (modo != 1)
        estensioni << ".PGP";
    for (qsizetype i = 0; i < estensioni.size(); ++i) {
        const QString cercato = i == 0 ? nome : copia.Radice + estensioni[i];
        const QString trovato = FileSenzaMaiuscole(cartella, cercato);
        if (trovato.isEmpty())
            copia.Mancanti.push_back(
                Messaggio(TraduciFormato("File %s non trovato sul palmare", {cartella + cercato})));
        copia.Sorgenti << trovato;
        copia.Destinazioni << copia.Scarico + copia.Radice + estensioni[i];
    }
    copia.Presenti = std::any_of(copia.Destinazioni.begin(), copia.Destinazioni.end(),
                                 [](const QString& d) { return QFileInfo::exists(d); });
    return copia;
}

QString DomandaSostituisciPalmare(const CopiaPalmare& copia) {
    return TraduciFormato("Alcuni file del lavoro %s esistono già in %s.\n\nSi "
                          "desidera continuare ed eliminarli?",
                          {copia.Radice, copia.Scarico});
}

RegistrazioneCopiata CopiaRegistrazionePalmare(const CopiaPalmare& copia) {
    const QStringList& sorgenti = copia.Sorgenti;
    const QStringList& destinazioni = copia.Destinazioni;
    // Every failure returns an empty path, which is how the caller sees that there is no local
    // recording, with the file's name and the reason in the message.
    const auto fallita = [&](qsizetype i, const QString& errore) {
        return RegistrazioneCopiata{
            {},
            Messaggio(TraduciFormato("Impossibile copiare il file %s", {sorgenti[i]}) + "\n" +
                      errore)};
    };
    // All copies first, then all renames: a copy failing half-way leaves the download folder
    // as it was instead of old and new files of one recording side by side.
    QStringList temporanei;
    for (qsizetype i = 0; i < sorgenti.size(); ++i) {
        QString errore;
        // An empty name means the copy failed. The temporaries made so far are then removed, and
        // no destination has been touched yet.
        const QString t = CopiaInTemporaneo(sorgenti[i], destinazioni[i], errore);
        if (t.isEmpty()) {
            RimuoviTemporanei(temporanei);
            return fallita(i, errore);
        }
        temporanei << t;
    }
    for (qsizetype i = 0; i < temporanei.size(); ++i) {
        QString errore;
        if (!SostituisciFile(temporanei[i], destinazioni[i], errore)) {
            RimuoviTemporanei(temporanei.mid(i));
            return fallita(i, errore);
        }
    }
    // The first destination is the recording itself, because PreparaCopiaPalmare handles it before
    // its companions. front() needs a list that is not empty.
    return {destinazioni.front(),
            Messaggio(TraduciFormato("Importazione terminata con successo!\n\nI file del "
                                     "lavoro %s sono stati importati nella dir %s",
                                     {copia.Radice, copia.Scarico}))};
}
