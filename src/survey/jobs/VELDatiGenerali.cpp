/*
 * Moves a job's descriptive data between its record in the jobs archive and lists of texts, and
 * keeps a reusable list of technicians in Personal.ini. One table, CampiDatiGenerali, ties the
 * job's side together: widths, reading and writing walk it in order, so a position means the same
 * field in each list. A technician is one text of joined fields; searching and saving go through
 * the same reading of the entries, whose position gives their number.
 */
#include "survey/jobs/VELDatiGenerali.h"

#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELLavori.h"

#include <QDate>

// The order is the contract, because the lists of values carry no names. The technician's rows
// start at index 22 and follow the order of the eleven fields in Personal.ini: QualificaTecnico,
// at 22 + 9 = 31, is campi[9] in ElencoTecnici.
const QList<CampoDatiGenerali> CampiDatiGenerali = {
    {"Descrizione", "DESCRIZION", "C6", 60},       {"CodLavoro", "CODICE", "C2", 10},
    {"DataCommiss", "DATA_COMM", "C3", 10},        {"DataInizio", "DATA_INIZ", "C4", 10},
    {"DataFine", "DATA_FINE", "C5", 10},           {"IndirizzoCantiere", "INDIR_CAN", "C7", 25},
    {"CapCantiere", "CAP_CAN", "C8", 5},           {"ComuneCantiere", "COMUNE_CAN", "C9", 25},
    {"ProvinciaCantiere", "PROV_CAN", "C10", 25},  {"StatoCantiere", "STATO_CAN", "C11", 25},
    {"TelCantiere", "TEL_CAN", "C12", 20},         {"FaxCantiere", "FAX_CAN", "C13", 20},
    {"EMailCantiere", "EMAIL_CAN", "C14", 25},     {"NominativoCliente", "NOMIN_CLI", "C15", 50},
    {"IndirizzoCliente", "INDIR_CLI", "C16", 25},  {"CapCliente", "CAP_CLI", "C17", 5},
    {"ComuneCliente", "COMUNE_CLI", "C18", 25},    {"ProvinciaCliente", "PROV_CLI", "C19", 25},
    {"StatoCliente", "STATO_CLI", "C20", 25},      {"TelCliente", "TEL_CLI", "C21", 20},
    {"FaxCliente", "FAX_CLI", "C22", 20},          {"EMailCliente", "EMAIL_CLI", "C23", 25},
    {"NominativoTecnico", "NOMIN_TEC", "C24", 50}, {"IndirizzoTecnico", "INDIR_TEC", "C25", 25},
    {"CapTecnico", "CAP_TEC", "C26", 5},           {"ComuneTecnico", "COMUNE_TEC", "C27", 25},
    {"ProvinciaTecnico", "PROV_TEC", "C28", 25},   {"StatoTecnico", "STATO_TEC", "C29", 25},
    {"TelTecnico", "TEL_TEC", "C30", 20},          {"FaxTecnico", "FAX_TEC", "C31", 20},
    {"EMailTecnico", "EMAIL_TEC", "C32", 25},      {"QualificaTecnico", "QUALIF_TEC", "C33", 20},
    {"ProvAlboTecnico", "PR_ALB_TEC", "C34", 25},
};

namespace {

constexpr int CampiTecnico = 11;
const QString Separatore = QStringLiteral("\u00A7");

QString FilePersonale() {
    return StatoCAD.CartellaProgramma + "Personal.ini";
}
// Personal.ini [TECNICI]: the technicians "N1" to "N<MaxNum>", each its fields joined by "§".
constexpr Impostazione<int> NumeroTecnici{FilePersonale, "TECNICI", "MaxNum", 0};
constexpr Impostazione<QString> VoceTecnico{FilePersonale, "TECNICI", "N%1", ""};
// STRUCT.INF [GENERALE]: a field of the general data ("name, type, width, ..."), per key.
constexpr Impostazione<QString> StrutturaCampo{FileDatoAllaChiamata, "GENERALE", "%1", ""};

// The entries N1..N<MaxNum>, trimmed.
QStringList VociTecnici() {
    AccessoIni ini(FilePersonale());
    QStringList voci;
    const int quanti = ini.Leggi(NumeroTecnici);
    // An entry without text stays in the list as an empty one: dropping it would break the rule
    // that entry number k stands at index k - 1.
    for (int k = 1; k <= quanti; ++k) {
        ini.ImpostaParte(QString::number(k));
        voci.append(ini.Leggi(VoceTecnico).trimmed());
    }
    return voci;
}

QStringList CampiVoce(const QString& voce) {
    QStringList campi = voce.split(Separatore);
    for (QString& campo : campi)
        campo = campo.trimmed();
    // Callers index the fields up to 10 without a test. A text with two fields gets nine empty
    // ones, and one with twelve loses the last.
    while (campi.size() < CampiTecnico)
        campi.append(QString());
    return campi.mid(0, CampiTecnico);
}

// The entry of the technician named `nome` (upper case compared); 0 when none.
int NumeroTecnico(const QStringList& voci, const QString& nome) {
    const QString cercato = nome.trimmed().toUpper();
    // The first match wins. The number returned is the one in the key, counted from 1, which
    // leaves 0 free for no match.
    for (int k = 0; k < voci.size(); ++k)
        if (CampiVoce(voci[k]).first().toUpper() == cercato)
            return k + 1;
    return 0;
}

} // namespace

QList<int> LunghezzeDatiGenerali() {
    AccessoIni struttura(RisolviPercorso(StatoCAD.CartellaProgramma + "STRUCT.INF"));
    QList<int> lunghezze;
    for (const CampoDatiGenerali& campo : CampiDatiGenerali) {
        bool numero = false;
        struttura.ImpostaParte(campo.Chiave);
        const int larghezza =
            EstraiCampo(struttura.Leggi(StrutturaCampo), 3).trimmed().toInt(&numero);
        // A width of 0, or a text that is no number, falls back to the table's own length:
        // CodLavoro then allows 10 characters.
        lunghezze.append(numero && larghezza > 0 ? larghezza : campo.Lunghezza);
    }
    return lunghezze;
}

std::optional<QStringList> LeggiDatiGenerali(const QString& nomeLavoro) {
    Tabella archivio;
    if (!archivio.Apri(ArchivioLavori()))
        return std::nullopt;
    const int riga = RigaLavoroInArchivio(archivio, nomeLavoro);
    if (riga < 0)
        return std::nullopt;
    QStringList valori;
    // A column the archive lacks still adds an empty text, so the later values keep their index.
    for (const CampoDatiGenerali& campo : CampiDatiGenerali)
        valori.append(archivio.PosizioneCampo(campo.Colonna) < 0
                          ? QString()
                          : archivio.LeggiTesto(riga, campo.Colonna).trimmed());
    return valori;
}

bool ScriviDatiGenerali(const QString& nomeLavoro, const QStringList& valori) {
    Tabella archivio;
    if (ApriTabella(archivio, ArchivioLavori()) != 0)
        return false;
    const int riga = RigaLavoroInArchivio(archivio, nomeLavoro);
    if (riga < 0) {
        MostraErrore(TraduciFormato("Lavoro %s non trovato nella tabella dei lavori!",
                                    {nomeLavoro.trimmed()}),
                     MB_OK | MB_ICONERROR);
        return false;
    }
    bool scritto = true;
    // Stops at the first refused value. A missing column is skipped without counting as a failure,
    // and a list that is too short writes empty texts in the places it lacks.
    for (int i = 0; scritto && i < CampiDatiGenerali.size(); ++i) {
        const char* colonna = CampiDatiGenerali[i].Colonna;
        if (archivio.PosizioneCampo(colonna) >= 0)
            scritto = archivio.ScriviTesto(riga, colonna, valori.value(i).trimmed());
    }
    // Closing counts as part of the write, so success is reported only after it. When a value was
    // refused, this close is not attempted.
    if (scritto && archivio.Chiudi())
        return true;
    MostraErrore(TraduciFormato("Impossibile scrivere i dati generali del lavoro %s",
                                {nomeLavoro.trimmed()}) +
                     "\n(" + archivio.Errore() + ')',
                 MB_OK | MB_ICONERROR);
    return false;
}

bool DataValida(const QString& testo) {
    return ControllaData(testo.trimmed());
}

QString DataOdierna() {
    return TestoData(QDate::currentDate());
}

QStringList ElencoTecnici() {
    QStringList elenco;
    for (const QString& voce : VociTecnici()) {
        const QStringList campi = CampiVoce(voce);
        // The name has to come first because CercaTecnico takes what stands before the first
        // comma. Places 9 and 10 exist in short entries too, since CampiVoce pads them.
        elenco.append(campi[0] + ',' + campi[9] + ',' + campi[10]);
    }
    return elenco;
}

std::optional<QStringList> CercaTecnico(const QString& testo) {
    const QString nome = testo.trimmed();
    if (!nome.contains(','))
        return std::nullopt;
    const QStringList voci = VociTecnici();
    const int numero = NumeroTecnico(voci, nome.left(nome.indexOf(',')));
    if (numero == 0)
        return std::nullopt;
    return CampiVoce(voci[numero - 1]);
}

bool SalvaTecnico(const QStringList& campi) {
    QStringList valori;
    for (int i = 0; i < CampiTecnico; ++i)
        valori.append(campi.value(i).trimmed());
    // One search over the joined fields covers all eleven. A separator inside a value would be
    // split on reading and push the later fields one place on.
    if (valori.join(QString()).contains(Separatore)) {
        MostraMessaggio(
            TraduciFormato("Il carattere %s non è ammesso nei dati del tecnico", {Separatore}),
            MB_OK | MB_ICONWARNING);
        return false;
    }
    const QStringList voci = VociTecnici();
    int numero = NumeroTecnico(voci, valori[0]);
    // A name not found goes after the last entry: with three entries it becomes N4.
    if (numero == 0)
        numero = int(voci.size()) + 1;
    AccessoIni ini(FilePersonale(), QString::number(numero));
    ini.Scrivi(VoceTecnico, valori.join(Separatore));
    // MaxNum has to grow with a new entry, since VociTecnici reads no further than that number; an
    // overwritten entry leaves it as it is.
    if (numero > voci.size())
        ini.Scrivi(NumeroTecnici, numero);
    ini.Conferma();
    return true;
}
