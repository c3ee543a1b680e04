#include "platform/FontiInstallate.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <fontconfig/fontconfig.h>

namespace {

QString Testo(FcPattern* faccia, const char* campo, int indice = 0) {
    FcChar8* valore = nullptr;
    return FcPatternGetString(faccia, campo, indice, &valore) == FcResultMatch
               ? QString::fromUtf8(reinterpret_cast<const char*>(valore))
               : QString();
}

// The faces fontconfig lists; nullopt when it has no configuration. Asked in the process:
// running fc-list took a drawing's first read as long as parsing the drawing itself.
std::optional<std::vector<FonteInstallata>> FontiDaFontconfig() {
    FcPattern* filtro =
        FcNameParse(reinterpret_cast<const FcChar8*>(":scalable=true:fontformat=TrueType"));
    FcFontSet* elenco = filtro ? FcFontList(nullptr, filtro, nullptr) : nullptr;
    if (filtro)
        FcPatternDestroy(filtro);
    if (!elenco)
        return std::nullopt;
    std::vector<FonteInstallata> fonti;
    for (int i = 0; i < elenco->nfont; ++i) {
        FcPattern* faccia = elenco->fonts[i];
        const QString famiglia = Testo(faccia, FC_FAMILY).trimmed();
        if (!famiglia.isEmpty())
            fonti.push_back({famiglia, Testo(faccia, FC_STYLE).trimmed(), Testo(faccia, FC_FILE)});
    }
    FcFontSetDestroy(elenco);
    return fonti;
}

std::vector<FonteInstallata> FontiDaQt() {
    std::vector<FonteInstallata> fonti;
    for (const QString& famiglia : QFontDatabase::families())
        for (const QString& stile : QFontDatabase::styles(famiglia))
            fonti.push_back({famiglia, stile, QString()});
    return fonti;
}

// fontconfig's best face for the request, after the system's substitutions (aliases, the
// default families); the caller destroys it. Null when there is none.
FcPattern* MigliorFaccia(const QString& famiglia, bool grassetto, bool corsivo) {
    FcPattern* richiesta = FcPatternCreate();
    if (!richiesta)
        return nullptr;
    const QByteArray nome = famiglia.toUtf8();
    if (!nome.isEmpty())
        FcPatternAddString(richiesta, FC_FAMILY, reinterpret_cast<const FcChar8*>(nome.data()));
    FcPatternAddInteger(richiesta, FC_WEIGHT, grassetto ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(richiesta, FC_SLANT, corsivo ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(richiesta, FC_SCALABLE, FcTrue);
    FcPattern* faccia = nullptr;
    if (FcConfigSubstitute(nullptr, richiesta, FcMatchPattern)) {
        FcDefaultSubstitute(richiesta);
        FcResult esito = FcResultNoMatch;
        faccia = FcFontMatch(nullptr, richiesta, &esito);
    }
    FcPatternDestroy(richiesta);
    return faccia;
}

QString SenzaSpazi(const QString& nome) {
    QString compatto = nome;
    compatto.remove(u' ');
    return compatto;
}

// Whether one of the face's family names is the one asked, as fontconfig compares them:
// blanks and case aside ("DejaVuSans" names "DejaVu Sans").
bool HaFamiglia(FcPattern* faccia, const QString& famiglia) {
    const QString chiesta = SenzaSpazi(famiglia);
    QString nome;
    for (int i = 0; !(nome = Testo(faccia, FC_FAMILY, i)).isEmpty(); ++i)
        if (SenzaSpazi(nome).compare(chiesta, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The family of the system's default sans face; empty when there is none.
const QString& FamigliaPredefinita() {
    static const QString famiglia = [] {
        FcPattern* faccia = MigliorFaccia(QStringLiteral("sans-serif"), false, false);
        const QString nome = faccia ? Testo(faccia, FC_FAMILY).trimmed() : QString();
        if (faccia)
            FcPatternDestroy(faccia);
        return nome;
    }();
    return famiglia;
}

std::optional<FonteScelta> ChiediFontconfig(const QString& famiglia, bool grassetto, bool corsivo) {
    FcPattern* faccia = MigliorFaccia(famiglia, grassetto, corsivo);
    if (!faccia)
        return std::nullopt;
    FonteScelta scelta{Testo(faccia, FC_FAMILY).trimmed(), Testo(faccia, FC_FILE)};
    const QString chiesta = famiglia.trimmed();
    scelta.Ripiego = chiesta.isEmpty() ||
                     (!HaFamiglia(faccia, chiesta) && scelta.Famiglia == FamigliaPredefinita());
    FcPatternDestroy(faccia);
    if (scelta.Famiglia.isEmpty())
        return std::nullopt;
    return scelta;
}

} // namespace

std::vector<FonteInstallata> ElencaFontiInstallate() {
    std::optional<std::vector<FonteInstallata>> fonti = FontiDaFontconfig();
    return fonti ? std::move(*fonti) : FontiDaQt();
}

std::optional<FonteScelta> ScegliFonteInstallata(const QString& famiglia, bool grassetto,
                                                 bool corsivo) {
    // The fonts do not change while the program runs: each request is asked once, a new
    // drawing asking its default font as every other.
    static QMutex guardia;
    static QHash<QString, std::optional<FonteScelta>> scelte;
    const QString chiave = famiglia + QChar(grassetto ? u'G' : u'-') + QChar(corsivo ? u'C' : u'-');
    const QMutexLocker blocco(&guardia);
    auto trovata = scelte.constFind(chiave);
    if (trovata == scelte.constEnd())
        trovata = scelte.insert(chiave, ChiediFontconfig(famiglia, grassetto, corsivo));
    return *trovata;
}
