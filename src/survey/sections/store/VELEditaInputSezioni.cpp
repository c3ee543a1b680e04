/*
 * Decides what the section grid shows and hands the editor's actions on to the job and settings
 * code. The column names come first, from the page number and the model block, and the titles are
 * then looked up from those same names. Leaving a page runs the check and saves the table, while
 * renaming a model goes through a duplicate test before the archive is written and the model info
 * refreshed. What lasts between calls is kept in the table, the jobs archive or the settings.
 */
#include "survey/sections/store/VELEditaInputSezioni.h"

#include "foundation/CADFunzioni.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELControlloSezioni.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELEditaInputPunti.h"

#include <QFont>
#include <QRect>

namespace {

constexpr Impostazione<QString> CartellaVelmar8{FileImpostazioniRilievo, "SEZIONI_OPZAV",
                                                "DirVelmar8", ""};

// The fields titled from the settings, by the number of their key SezioniTitoloC<n>.
struct TitoloFisso {
    const char* Campo;
    const char* Predefinito;
};
// The position in this array is the number in the key: entry 0 is read from SezioniTitoloC0, entry
// 9 from SezioniTitoloC9. Inserting or reordering entries would attach titles already set by users
// to other columns.
const TitoloFisso TitoliFissi[] = {
    {"PUNTOBC", "Nome Punto"},
    {"PUNTO", "Numero Punto"},
    {"EST", "Coordinata Est"},
    {"NORD", "Coordinata Nord"},
    {"DPARZ", "Dist. parziale"},
    {"DPROG", "Dist. progressiva"},
    {"EXP_D_PROG", "Espr. dist. progr."},
    {"EXP_EST", "Espr. Est"},
    {"EXP_NORD", "Espr. Nord"},
    {"NOTA", "Nota"},
};

QStringList ConPrefisso(const QString& prefisso, const QStringList& modelli) {
    QStringList campi;
    for (const QString& modello : modelli)
        campi.append(prefisso + modello);
    return campi;
}

// Every model column the job knows of: the archive's name fields, the points table's and
// the section's columns.
QStringList ModelliDelLavoro(const Tabella& sezione, const QString& nomeLavoro) {
    // The archive's names come first and the others join only when no equal name, ignoring case,
    // is there yet, so a QUOTA1 known to all the sources is listed once.
    QStringList modelli = LeggiNomiModelliArchivio(nomeLavoro).keys();
    for (const QString& campo :
         LeggiModelliPunti(nullptr, nomeLavoro) + LeggiModelliSezione(&sezione, QString()))
        if (!modelli.contains(campo, Qt::CaseInsensitive))
            modelli.append(campo);
    return modelli;
}

bool NomeGiaMostrato(const Tabella& sezione, const QString& nomeLavoro, const QString& campo,
                     const QString& nome) {
    const QMap<QString, QString> archivio = LeggiNomiModelliArchivio(nomeLavoro);
    for (const QString& altro : ModelliDelLavoro(sezione, nomeLavoro)) {
        // The column being renamed is left out, so a model can be given again the name it already
        // shows.
        if (altro.compare(campo, Qt::CaseInsensitive) == 0)
            continue;
        // A model without an archive entry gives an empty text here, which matches nothing as long
        // as `nome` is not empty.
        const QString mostrato = archivio.value(altro).trimmed();
        if (altro.compare(nome, Qt::CaseInsensitive) == 0 ||
            mostrato.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QStringList ColonneSezione(int pagina, const QStringList& modelli) {
    const QStringList codici = {"VL", "FS", "CODLN"};
    switch (pagina) {
    case 1:
    case TagInputDaPunti:
        return QStringList{"PUNTO", "PUNTOBC"} + codici;
    case 2:
        return QStringList{"PUNTO", "EST", "NORD"} + modelli + codici;
    case 3:
        return QStringList{"PUNTO", "DPARZ"} + modelli + codici;
    case 4:
        return QStringList{"PUNTO", "DPROG"} + modelli + codici;
    case 5:
        return QStringList{"PUNTO", "EXP_EST", "EXP_NORD"} + ConPrefisso("E_", modelli) + codici;
    case 6:
        return QStringList{"PUNTO", "EXP_D_PROG"} + ConPrefisso("E_", modelli) + codici;
    default:
        break;
    }
    // The advanced operations put the distances after the models, while page 0 falls through to
    // the full set of fields below.
    if (TagOperazioneAvanzataValido(pagina))
        return QStringList{"PUNTO", "EST", "NORD"} + modelli + QStringList{"DPARZ", "DPROG"} +
               codici;
    return QStringList{"PUNTO", "PUNTOBC", "DPROG", "DPARZ"} + modelli + codici +
           QStringList{"OP", "EST", "NORD", "NOTA"};
}

QStringList TitoliColonneSezione(const QStringList& campi, const QString& nomeLavoro) {
    QStringList titoli;
    for (const QString& campo : campi) {
        // The cases are matched on the trimmed upper-case name, so a field that fits none of them
        // is titled in upper case.
        const QString nome = campo.trimmed().toUpper();
        QString titolo = nome;
        if (nome.startsWith("QUOTA")) {
            titolo = LeggiNomeModello(nomeLavoro, nome).trimmed();
        } else if (nome.startsWith("E_QUOTA")) {
            // mid(2) drops the E_, so E_QUOTA3 takes the display name of QUOTA3.
            titolo =
                TraduciFormato("Espr. %s", {LeggiNomeModello(nomeLavoro, nome.mid(2)).trimmed()});
        } else {
            for (int n = 0; n < int(std::size(TitoliFissi)); ++n)
                if (nome == TitoliFissi[n].Campo)
                    titolo = ZovIni::TitoloColonna("SezioniTitoloC" + QString::number(n),
                                                   TitoliFissi[n].Predefinito);
        }
        titoli.append(titolo);
    }
    return titoli;
}

QString TestoStatoSezione(const QString& nomeLavoro, int riga, int righe) {
    // Rows count from 0, so row 4 of 12 reads 5/12 and row -1 reads 0/12.
    const QString linea = TraduciFormato("Linea corrente: %s/%s",
                                         {QString::number(riga + 1), QString::number(righe)});
    if (nomeLavoro.size() <= 9)
        return " " + TraduciFormato("Lavoro corrente: %s", {nomeLavoro}) + " - " + linea;
    if (nomeLavoro.size() >= 20)
        return nomeLavoro + " - " + linea;
    return " " + TraduciFormato("Lavoro: %s", {nomeLavoro}) + " - " + linea;
}

int ControllaPaginaSezione(int pagina, const QString& nomeLavoro, Tabella& sezione) {
    QStringList righe;
    const int esito = ControllaSezioni(pagina, nomeLavoro, sezione, righe, true);
    // Saved whatever the check returned, while its lines are shown only for a result other than 0.
    sezione.Salva();
    if (esito != 0)
        for (const QString& riga : righe)
            ScriviMessaggio(riga);
    return esito;
}

bool RinominaModelloSezione(const Tabella& sezione, const QString& nomeLavoro, const QString& campo,
                            const QString& nome) {
    const QString nuovo = nome.trimmed();
    if (nuovo.isEmpty())
        return false;
    // An empty notice means the name was written, hence the negation in the result.
    const AvvisoCalcolo rifiuto = ScriviNomeModelloSezione(sezione, nomeLavoro, campo, nuovo);
    MostraAvvisoCalcolo(rifiuto);
    return !rifiuto;
}

AvvisoCalcolo ScriviNomeModelloSezione(const Tabella& sezione, const QString& nomeLavoro,
                                       const QString& campo, const QString& nome) {
    // Tested before anything is written, so a refused name leaves the archive as it was.
    if (NomeGiaMostrato(sezione, nomeLavoro, campo, nome))
        return {Traduci("Nome quota già esistente")};
    if (!ScriviNomeModello(nomeLavoro, nome, campo))
        return {Traduci("Errore durante il salvataggio del nome della quota"),
                MB_OK | MB_ICONERROR};
    AggiornaInfoModelli(nullptr, nullptr);
    return {};
}

void ScriviOpzioniEditaInputSezioni(bool confermaCancellazione, const QFont& font) {
    OpzioniEditaInputPunti opzioni;
    opzioni.ConfCanc = confermaCancellazione;
    ImpostaFontGrigliaPunti(opzioni, font);
    ImpostazioniGrigliaEditaInput.Scrivi(opzioni);
}

QRect LeggiPosizioneEditorDaPunti(const QRect& principale) {
    // The members go X, W, Y, H, unlike QRect. QRect::bottom() is top + height - 1, so the + 1
    // gives the real lower edge: a frame at top 0 and 800 high puts the window at Y 540, ending 10
    // above that edge.
    ZovIni::PosizioneFinestra p{principale.left() + 5, principale.width() - 10,
                                principale.bottom() + 1 - 260, 250};
    ZovIni::ImpostazioniPosizioneFinestra.Leggi(p, "EDITSEZIONI");
    return {p.X, p.Y, p.W, p.H};
}

void ScriviPosizioneEditorDaPunti(const QRect& posizione) {
    ZovIni::ImpostazioniPosizioneFinestra.Scrivi(
        {posizione.x(), posizione.width(), posizione.y(), posizione.height()}, "EDITSEZIONI");
}

QString CartellaImportazioneVelmar8() {
    return CartellaVelmar8.Valore();
}

void ScriviCartellaImportazioneVelmar8(const QString& cartella) {
    CartellaVelmar8.Scrivi(cartella);
}
