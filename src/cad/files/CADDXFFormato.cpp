/*
 * Turns a file's format into comment text and back, maps $ACADVER codes to AcadVer values, and
 * remembers formats by file path while the program runs. Parsing gives either a complete format or
 * none, so a damaged comment never yields a half-filled one. Registering and looking up share one
 * table and one way of making keys, so a lookup finds what was last registered for that path.
 */
#include "cad/files/CADDXFFormato.h"

#include "platform/Percorsi.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>

namespace {

constexpr const char* Versioni[] = {"",       "AC1006", "AC1009", "AC1012", "AC1014", "AC1015",
                                    "AC1017", "AC1018", "AC1019", "AC1020", "AC1021", "AC1021",
                                    "AC1021", "AC1024", "AC1027", "AC1032"};
// The position in the table is the AcadVer value, so the table and the last version must grow
// together.
static_assert(std::size(Versioni) == UltimaVersioneDXF + 1);

const QString InizioCommento = QStringLiteral("ZOV formato ");

QHash<QString, FormatoDXF>& Formati() {
    static QHash<QString, FormatoDXF> formati;
    return formati;
}

// An absolute path makes relative and full spellings share one entry, and the file need not exist
// yet.
QString Chiave(const QString& nomeFile) {
    return QFileInfo(RisolviPercorso(nomeFile.trimmed())).absoluteFilePath();
}

} // namespace

const char* CodiceVersioneDXF(int acadVer) {
    return acadVer > 0 && acadVer <= UltimaVersioneDXF ? Versioni[acadVer] : "";
}

QString CommentoFormatoDXF(const FormatoDXF& formato) {
    QStringList opzioni;
    for (const int opzione : formato.Opzioni)
        opzioni << QString::number(opzione);
    // The default format gives "ZOV formato 9 0,0,1,0,0,0,0,0,2,1,0,0,1,1,1"; the parser relies on
    // the single space and the commas.
    return InizioCommento + QString::number(formato.Decimali) + u' ' + opzioni.join(u',');
}

std::optional<FormatoDXF> FormatoDaCommentoDXF(const QString& commento) {
    const QString testo = commento.trimmed();
    if (!testo.startsWith(InizioCommento))
        return std::nullopt;
    const QStringList parti = testo.mid(InizioCommento.size()).split(u' ', Qt::SkipEmptyParts);
    if (parti.size() != 2)
        return std::nullopt;
    FormatoDXF formato;
    bool ok = false;
    formato.Decimali = parti[0].toInt(&ok);
    if (!ok || formato.Decimali < 0 || formato.Decimali > 9)
        return std::nullopt;
    // Empty items are kept, so "1,,2" fails as a number instead of shifting the later options.
    const QStringList opzioni = parti[1].split(u',');
    if (opzioni.size() != static_cast<qsizetype>(formato.Opzioni.size()))
        return std::nullopt;
    for (size_t i = 0; i < formato.Opzioni.size(); ++i) {
        formato.Opzioni[i] = opzioni[static_cast<qsizetype>(i)].toInt(&ok);
        if (!ok || formato.Opzioni[i] < 0)
            return std::nullopt;
    }
    if (formato.Opzioni[OpzioneDXF::AcadVer] > UltimaVersioneDXF)
        return std::nullopt;
    return formato;
}

int VersioneDaCodiceDXF(QByteArrayView codice) {
    const QByteArray v = codice.trimmed().toByteArray().toUpper();
    if (!v.startsWith("AC") || v.size() < 6)
        return 0;
    bool ok = false;
    const int numero = v.mid(2).toInt(&ok);
    if (!ok || numero <= 1009)
        return 0;
    // Each version a file can be is the first that bears its code; one newer than the last
    // known is written as the last.
    int versione = 0;
    // AC1021 stands at 10, 11 and 12: 10 is taken and the repeats are passed over, while 1022 also
    // gives 10. This needs the codes in ascending order.
    for (int k = 1; k <= UltimaVersioneDXF; ++k)
        if (QByteArray(Versioni[k]).mid(2).toInt() <= numero &&
            (versione == 0 || QByteArray(Versioni[versione]) != Versioni[k]))
            versione = k;
    return versione;
}

void RegistraFormatoFileDXF(const QString& nomeFile, const FormatoDXF& formato) {
    Formati().insert(Chiave(nomeFile), formato);
}

FormatoDXF FormatoFileDXF(const QString& nomeFile) {
    // An unknown path yields a default-built format and adds no entry.
    return Formati().value(Chiave(nomeFile));
}
