/*
 * Keeps the settings of the ASCII point import in the survey ini file, and checks or decodes texts
 * the user types for it. Reading and writing go through the same key tables, one for the bounded
 * integers and one for the texts, while the two booleans are handled by name in both functions.
 * The column widths of the fixed-width layouts 15 and 16 are kept apart, in the sections of
 * Struct.inf that describe their fields.
 */
#include "survey/points/VELInputAsciiImpostazioni.h"

#include "foundation/CADGlobali.h"
#include "foundation/stringhe.h"
#include "platform/Codifica.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"

#include <QStringList>
#include <algorithm>

namespace {

const QString Sezione = QStringLiteral("INPUTASCII");

using Imp = ImpostazioniInputAscii;

// Binds an ini key to an integer member and its inclusive range; the range is applied on reading
// only, values are written as they stand.
struct ChiaveIntera {
    const char* Chiave;
    int Imp::*Valore;
    int Minimo, Massimo;
};

const ChiaveIntera ChiaviIntere[] = {
    {"DimPunto", &Imp::DimPunto, 1, 99},    {"DimEst", &Imp::DimEst, 1, 99},
    {"DimNord", &Imp::DimNord, 1, 99},      {"DimQuota", &Imp::DimQuota, 1, 99},
    {"DimNota", &Imp::DimNota, 1, 99},      {"PosPunto", &Imp::PosPunto, 1, 999},
    {"PosEst", &Imp::PosEst, 1, 999},       {"PosNord", &Imp::PosNord, 1, 999},
    {"PosQuota", &Imp::PosQuota, 1, 999},   {"PosNota", &Imp::PosNota, 1, 999},
    {"CodPunto", &Imp::CodPunto, 1, 99},    {"CodEst", &Imp::CodEst, 1, 99},
    {"CodNord", &Imp::CodNord, 1, 99},      {"CodQuota", &Imp::CodQuota, 1, 99},
    {"CodNota", &Imp::CodNota, 1, 99},      {"SaltareNRighe", &Imp::SaltareNRighe, 0, 999999},
    {"RigheInput", &Imp::RigheInput, 0, 2},
};

// The text keys, each with the field it fills.
std::vector<std::pair<QString, QString*>> ChiaviTesto(Imp& i) {
    std::vector<std::pair<QString, QString*>> chiavi = {
        {"FattEst", &i.FattEst},       {"FattNord", &i.FattNord},
        {"FattQuota", &i.FattQuota},   {"RipetiUltimaNota", &i.RipetiUltimaNota},
        {"Separ1", &i.Separatori[0]},  {"Separ2", &i.Separatori[1]},
        {"Spear3", &i.Separatori[2]},  {"CarattereC", &i.CarattereC},
        {"CarattereD", &i.CarattereD},
    };
    for (int k = 0; k < 3; ++k) {
        const QString n = QString::number(k + 1);
        chiavi.push_back({"Elimina" + n, &i.Elimina[k]});
        chiavi.push_back({"SiInizio" + n, &i.SiInizio[k]});
        chiavi.push_back({"NoInizio" + n, &i.NoInizio[k]});
    }
    return chiavi;
}

// The fields of the two fixed-width layouts in their order, with their defaults.
const QStringList CampiLayout15 = {"NUM,        C, 10, 0", "EST,        N, 17, 3",
                                   "NORD,       N, 17, 3", "QUOTA,      N, 17, 3",
                                   "NOTA,       C, 10, 0"};
// Layout 15 with EST and NORD swapped. It copies from CampiLayout15, so it must stay defined after
// it.
const QStringList CampiLayout16 = {CampiLayout15[0], CampiLayout15[2], CampiLayout15[1],
                                   CampiLayout15[3], CampiLayout15[4]};

// Empty text is refused, so a lone C at the end of a text is not taken for a code.
bool SoloCifreAscii(const QString& testo) {
    return !testo.isEmpty() &&
           std::all_of(testo.begin(), testo.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

} // namespace

ImpostazioniInputAscii LeggiImpostazioniInputAscii() {
    const FileIni ini(FileImpostazioniRilievo());
    Imp impostazioni;
    // The struct's initial value serves as the default, and a number out of range moves to the
    // nearest bound: PosEst=0 gives 1, RigheInput=7 gives 2.
    for (const ChiaveIntera& c : ChiaviIntere)
        impostazioni.*c.Valore = std::clamp(
            ini.LeggiIntero(Sezione, c.Chiave, impostazioni.*c.Valore), c.Minimo, c.Massimo);
    for (const auto& [chiave, valore] : ChiaviTesto(impostazioni))
        *valore = ini.LeggiTesto(Sezione, chiave, *valore);
    impostazioni.EsplodiTab = ini.LeggiBooleano(Sezione, "EsplodiTab", false);
    impostazioni.ImportaCD = ini.LeggiBooleano(Sezione, "ImportaCD", false);
    return impostazioni;
}

void ScriviImpostazioniInputAscii(const ImpostazioniInputAscii& impostazioni) {
    // ChiaviTesto needs a modifiable object, and the separator may be replaced below; the caller's
    // settings stay untouched.
    Imp copia = impostazioni;
    // A first separator made only of spaces or tabs counts as blank too, and is stored as a comma.
    if (copia.Separatori[0].trimmed().isEmpty())
        copia.Separatori[0] = QStringLiteral(",");
    FileIni ini(FileImpostazioniRilievo());
    for (const ChiaveIntera& c : ChiaviIntere)
        ini.ScriviIntero(Sezione, c.Chiave, copia.*c.Valore);
    for (const auto& [chiave, valore] : ChiaviTesto(copia))
        ini.ScriviTesto(Sezione, chiave, *valore);
    ini.ScriviBooleano(Sezione, "EsplodiTab", copia.EsplodiTab);
    ini.ScriviBooleano(Sezione, "ImportaCD", copia.ImportaCD);
}

// Returns the message to show, or an empty text when the factor is acceptable. The syntax is
// checked before the conversion, so the sign test sees only a valid number.
QString ControllaFattore(const QString& testo) {
    const QString fattore = testo.trimmed();
    if (!ControllaReale(fattore))
        return Traduci("Attenzione: il fattore moltiplicativo non è corretto");
    if (ConvertiTestoReale(fattore) <= 0)
        return Traduci("Attenzione: il fattore moltiplicativo deve essere maggiore di zero");
    return {};
}

QString DecodificaTestoAscii(const QString& testo) {
    QString risultato = testo;
    // Done before the codes are decoded, so an @ produced by C0064 survives.
    risultato.replace('@', ' ');
    for (qsizetype i = 0; i < risultato.size(); ++i) {
        if (risultato[i] != 'C')
            continue;
        // At the end of the text fewer than four characters may remain, hence the replacement
        // below uses the length actually found.
        const QString cifre = risultato.mid(i + 1, 4);
        if (!SoloCifreAscii(cifre))
            continue;
        // Only the low byte counts: C0065 and C0321 both give A. The single decoded character
        // takes the place of the code and the loop moves past it, so the C made by C0067 does not
        // start another code.
        const char byte = static_cast<char>(cifre.toInt() & 0xFF);
        risultato.replace(i, cifre.size() + 1, DaWindows1252(QByteArray(1, byte)));
    }
    return risultato;
}

bool LayoutLarghezzeFisse(int codice) {
    return codice == 15 || codice == 16;
}

// `larghezze` follows the field order of the layout: by default the second width is EST in 15 and
// NORD in 16.
bool ScriviLarghezzeStrutturaAscii(int codice, const std::array<int, 5>& larghezze) {
    if (!LayoutLarghezzeFisse(codice))
        return false;
    const QStringList& campi = codice == 15 ? CampiLayout15 : CampiLayout16;
    const QString sezione = "ASCII_" + QString::number(codice);
    FileIni struttura(RisolviPercorso(StatoCAD.CartellaProgramma + "Struct.inf"));
    bool riuscito = true;
    for (int k = 0; k < 5; ++k) {
        const QString chiave = "C" + QString::number(k + 1);
        QStringList parti = struttura.LeggiTesto(sezione, chiave, campi[k]).split(',');
        // A short stored line is padded so that the width, third of the four parts, can be set;
        // parts beyond the fourth are dropped.
        while (parti.size() < 4)
            parti.append(QString());
        parti[2] = QString::number(larghezze[k]);
        // The write stands before `&& riuscito`, so the remaining fields are still written after
        // one fails.
        riuscito = struttura.ScriviTesto(sezione, chiave, parti.mid(0, 4).join(',')) && riuscito;
    }
    // Without its field count the section would make no staging table at all.
    if (!struttura.EsisteChiave(sezione, "Lenght"))
        riuscito = struttura.ScriviIntero(sezione, "Lenght", 5) && riuscito;
    return riuscito;
}
