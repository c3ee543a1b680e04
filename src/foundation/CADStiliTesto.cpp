#include "foundation/CADStiliTesto.h"

#include "foundation/CADFileStili.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "platform/FontiInstallate.h"
#include "platform/Percorsi.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The shape fonts drawings from other programs name without extension: none of them is an
// installed family, and a shape font stands in for them better than the default sans.
const QStringList FontiFormaNote{"TXT",     "MONOTXT", "SIMPLEX", "COMPLEX", "ITALIC",  "ROMANS",
                                 "ROMAND",  "ROMANC",  "ROMANT",  "ITALICC", "ITALICT", "SCRIPTS",
                                 "SCRIPTC", "GREEKS",  "GREEKC",  "GOTHICE", "GOTHICG", "GOTHICI",
                                 "ISOCP",   "ISOCP2",  "ISOCP3",  "ISOCT",   "ISOCT2",  "ISOCT3",
                                 "GDT",     "SYASTRO", "SYMAP",   "SYMATH",  "SYMETEO", "SYMUSIC"};

// The family of a Windows font file, whose name is the family's short form followed by the
// face: "arialbd.ttf" is Arial bold.
struct FileWindows {
    const char* Radice;
    const char* Famiglia;
};
const FileWindows FileDiWindows[] = {
    {"arial", "Arial"},         {"times", "Times New Roman"}, {"cour", "Courier New"},
    {"verdana", "Verdana"},     {"tahoma", "Tahoma"},         {"calibri", "Calibri"},
    {"cambria", "Cambria"},     {"georgia", "Georgia"},       {"trebuc", "Trebuchet MS"},
    {"comic", "Comic Sans MS"}, {"consola", "Consolas"},      {"segoeui", "Segoe UI"}};

struct FacciaChiesta {
    QString Famiglia;
    bool Grassetto = false;
    bool Corsivo = false;
};

bool FacciaDaFileWindows(const QString& radice, FacciaChiesta& faccia) {
    const struct {
        const char* Coda;
        bool Grassetto, Corsivo;
    } facce[] = {{"", false, false},  {"bd", true, false}, {"b", true, false}, {"i", false, true},
                 {"it", false, true}, {"bi", true, true},  {"z", true, true}};
    for (const FileWindows& file : FileDiWindows)
        for (const auto& f : facce)
            if (radice.compare(QLatin1String(file.Radice) + QLatin1String(f.Coda),
                               Qt::CaseInsensitive) == 0) {
                faccia = {QString::fromLatin1(file.Famiglia), f.Grassetto, f.Corsivo};
                return true;
            }
    return false;
}

// The family, weight and slant a font name asks for: "OpenSans-BoldItalic.ttf",
// "DejaVu Sans Bold", "arialbd.ttf", "Liberation Serif".
FacciaChiesta FacciaDaNome(const QFileInfo& info) {
    const QString estensione = info.suffix().toUpper();
    const bool file = estensione == "TTF" || estensione == "TTC" || estensione == "OTF" ||
                      estensione == "PFB" || estensione == "PFM";
    const QString radice = file ? info.completeBaseName() : info.fileName();
    FacciaChiesta faccia;
    if (file && FacciaDaFileWindows(radice, faccia))
        return faccia;
    // The face follows a hyphen, or is the last words of the name.
    static const QRegularExpression parolaFaccia(
        QStringLiteral("(\\s+(Regular|Book|Normal|Bold|Italic|Oblique))+$"),
        QRegularExpression::CaseInsensitiveOption);
    QString nomeFaccia;
    const qsizetype trattino = radice.lastIndexOf(u'-');
    if (trattino > 0) {
        faccia.Famiglia = radice.left(trattino);
        nomeFaccia = radice.mid(trattino + 1);
    } else {
        const QRegularExpressionMatch parole = parolaFaccia.match(radice);
        faccia.Famiglia = parole.hasMatch() ? radice.left(parole.capturedStart()) : radice;
        nomeFaccia = parole.captured();
    }
    faccia.Famiglia = faccia.Famiglia.trimmed();
    faccia.Grassetto = nomeFaccia.contains(QStringLiteral("bold"), Qt::CaseInsensitive);
    faccia.Corsivo = nomeFaccia.contains(QStringLiteral("italic"), Qt::CaseInsensitive) ||
                     nomeFaccia.contains(QStringLiteral("oblique"), Qt::CaseInsensitive);
    return faccia;
}

int RigaFamiglia(const QString& famiglia) {
    const QStringList& fonti = StatoCAD.FontiSistema;
    for (qsizetype n = 0; n < fonti.size(); ++n)
        if (fonti[n].compare(famiglia, Qt::CaseInsensitive) == 0)
            return static_cast<int>(n);
    return -1;
}

int RiferimentoRiga(int riga) {
    return -(riga + 1);
}

// The row of FontiSistema of the family of that name, else of the family the system draws
// for it; -1 when none is installed.
int RigaScelta(const QFileInfo& info, bool& ripiego) {
    ripiego = false;
    if (StatoCAD.FontiSistema.isEmpty())
        return -1;
    if (const int riga = RigaFamiglia(info.fileName().trimmed()); riga >= 0)
        return riga;
    const FacciaChiesta chiesta = FacciaDaNome(info);
    const std::optional<FonteScelta> scelta =
        ScegliFonteInstallata(chiesta.Famiglia, chiesta.Grassetto, chiesta.Corsivo);
    if (!scelta)
        return -1;
    ripiego = scelta->Ripiego;
    return RigaFamiglia(scelta->Famiglia);
}

// Drawings written on Windows may name the font with its folder there.
QFileInfo SenzaCartella(const QString& nome) {
    static const QRegularExpression separatori(QStringLiteral("[\\\\/]"));
    return QFileInfo(nome.trimmed().section(separatori, -1));
}

// The shape font of that name with extension ".FNT" in the types folder: found in the font
// list or loaded; its reference, or 0 when it is not to be had.
int FonteForma(const QFileInfo& info) {
    const QString file = StatoCAD.CartellaTipi + info.completeBaseName().toUpper() + ".FNT";
    int indice = CercaFonte(file);
    if (indice < 0 && EsisteFile(RisolviPercorso(file))) {
        CaricaFileFonte(file);
        indice = CercaFonte(file);
    }
    return indice >= 0 ? indice + 1 : 0;
}

// The program's own shape font, else the first one loaded; 0 when none is.
int FonteFormaFornita() {
    if (const int fonte = FonteForma(QFileInfo(QStringLiteral("TXT.FNT"))))
        return fonte;
    return StatoCAD.ListaFonti.empty() ? 0 : 1;
}

} // namespace

int FontePredefinitaStile() {
    bool ripiego = false;
    if (const int riga = RigaScelta(SenzaCartella(CadIni::FontePredefinita.Valore()), ripiego);
        riga >= 0)
        return RiferimentoRiga(riga);
    const int forma = FonteFormaFornita();
    return forma > 0 ? forma : 1;
}

QString NomeFontePredefinitaStile() {
    // Without an installed font the shipped shape font draws the style, and is its name.
    if (FontePredefinitaStile() > 0)
        return {};
    const QFileInfo info = SenzaCartella(CadIni::FontePredefinita.Valore());
    if (!info.suffix().isEmpty())
        return info.fileName();
    const QString nome = info.fileName();
    for (const FileWindows& file : FileDiWindows)
        if (nome.compare(QLatin1String(file.Radice), Qt::CaseInsensitive) == 0 ||
            nome.compare(QLatin1String(file.Famiglia), Qt::CaseInsensitive) == 0)
            return QLatin1String(file.Radice) + QStringLiteral(".ttf");
    return {};
}

FonteRisolta RisolviFonteStile(const QString& nome) {
    const QFileInfo info = SenzaCartella(nome);
    if (info.fileName().isEmpty())
        return {FontePredefinitaStile(), false};
    const QString estensione = info.suffix().toUpper();
    const bool forma = estensione == "SHX" || estensione == "SHP" || estensione == "FNT";
    if (forma || estensione.isEmpty()) {
        if (const int fonte = FonteForma(info))
            return {fonte, false};
    }
    if (!forma) {
        if (const int riga = CercaFonteSistema(nome); riga >= 0)
            return {RiferimentoRiga(riga), false};
    }
    if (forma || (estensione.isEmpty() && FontiFormaNote.contains(info.fileName().toUpper()))) {
        if (const int fonte = FonteFormaFornita())
            return {fonte, true};
    }
    bool ripiego = false;
    if (const int riga = RigaScelta(info, ripiego); riga >= 0)
        return {RiferimentoRiga(riga), ripiego};
    return {FontePredefinitaStile(), true};
}
