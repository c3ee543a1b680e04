/*
 * Builds the points listing of a job from its .vew table and supplies the steps other listings
 * reuse: opening the table, checking field widths, writing model info and finishing the print.
 * StampaArchivioPunti settles models and options, then ConcludiStampaArchivio checks the models,
 * runs the line builder, closes the table and prints or reports the error. The builder must
 * therefore copy everything it needs into text lines while the table is open. Column definitions
 * and row cells are produced by separate loops that have to stay in the same order. The settings
 * groups tie ZOV.ini keys to the members of the choice structures.
 */
#include "survey/points/VELStampaPunti.h"

#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "print/FormatoRapportoTesto.h"
#include "print/StampaTesto.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"

namespace {

// One column definition of the report: "§C§n§caption§width§" followed by the alignment part.
QString ColonnaPunti(int numero, const QString& titolo, int larghezza, const QString& formato) {
    // For example number 1, caption "Punto", width 10 and format "S§0000" give
    // "§C§1§Punto§10§S§0000".
    const QString s(SeparatoreRapporto);
    return s + u'C' + s + QString::number(numero) + s + titolo + s + QString::number(larghezza) +
           s + formato;
}

// The model columns with their note columns (empty where the table has none).
QStringList NoteModelli(const Tabella& punti, const QStringList& modelli) {
    // One entry is kept per model, empty ones included, so that note[m] always belongs to
    // modelli[m] in the loops that use both lists.
    QStringList note;
    for (const QString& campo : modelli)
        note.append(CercaCampoNota(punti, campo));
    return note;
}

// False, after the message, when a listed model column is empty.
bool ModelliStampaAccessibili(const QStringList& modelli) {
    // An empty list passes the check; the first blank entry stops it, with a single message.
    for (const QString& campo : modelli)
        if (campo.trimmed().isEmpty()) {
            MostraMessaggio(
                Traduci("Attenzione: impossibile accedere ad uno degli strati/modelli specificati"),
                MB_OK);
            return false;
        }
    return true;
}

} // namespace

bool ApriTabellaStampa(Tabella& tabella, const QString& percorso, const QString& lavoro) {
    // ApriTabella reports success as 0, which becomes true here.
    if (ApriTabella(tabella, percorso) == 0)
        return true;
    MostraMessaggio(Traduci("Attenzione: impossibile aprire il lavoro ") + lavoro, MB_OK);
    return false;
}

int ConcludiStampaArchivio(Tabella& tabella, const QStringList& modelli,
                           const std::function<bool(QStringList&, QString&)>& costruisci,
                           const QString& nomePdf) {
    // Checked before the builder runs, so a blank column name is never used to look up a field.
    if (!ModelliStampaAccessibili(modelli))
        return 3;
    QStringList righe;
    QString errore;
    bool lette = false;
    {
        // The inner block destroys the hourglass as soon as the lines are built, before a message
        // or the print dialog appears.
        Clessidra clessidra;
        lette = costruisci(righe, errore);
    }
    // Closed on success and on failure alike; from here on only the text in `righe` or `errore` is
    // needed.
    tabella.Chiudi();
    if (!lette) {
        MostraMessaggio(
            Traduci("Attenzione: si è verificato un errore durante la lettura dei dati!") +
                QStringLiteral("\n(") + errore + u')',
            MB_OK);
        return 4;
    }
    StampaRapportoTesto(righe, nomePdf);
    return 0;
}

bool LarghezzaCampoStampa(const Tabella& tabella, const QString& campo, int& larghezza,
                          QString& errore) {
    const int posizione = tabella.PosizioneCampo(campo);
    // On a missing field `larghezza` keeps the caller's value, so callers must test the result
    // before using it.
    if (posizione < 0) {
        errore =
            TraduciFormato("Campo %s non trovato nella tabella %s", {campo, tabella.Percorso()});
        return false;
    }
    larghezza = tabella.Struttura()[posizione].Larghezza;
    return true;
}

QString TitoloColonnaStampa(const QString& chiave, const char* predefinito) {
    return ZovIni::TitoloColonna(chiave, predefinito);
}

QStringList TitoliFissiPunti() {
    QStringList titoli;
    const char* const predefiniti[] = {"Punto", "Descrizione", "Est", "Nord"};
    // The index joins key and default: PuntiTitoloC0 goes with "Punto", PuntiTitoloC3 with "Nord".
    // RigheStampaPunti relies on this order for its fixed columns.
    for (int i = 0; i < 4; ++i)
        titoli.append(TitoloColonnaStampa(QStringLiteral("PuntiTitoloC%1").arg(i), predefiniti[i]));
    return titoli;
}

namespace {

constexpr Impostazione<int> DecCoord{FileImpostazioniRilievo, "STAMPE", "DecCoord", 3};
// Listed in both the points' and the triangles' group, so the two listings share one stored number
// of elevation decimals.
constexpr Impostazione<int> DecQuote{FileImpostazioniRilievo, "STAMPE", "DecQuote", 3};
constexpr Impostazione<int> DecAree{FileImpostazioniRilievo, "STAMPE", "DecAree", 5};

using Punti = ScelteStampaPunti;
constexpr CampoImpostazioni<Punti> CampiStampaPunti[] = {
    {DecCoord, &Punti::DecCoord},
    {DecQuote, &Punti::DecQuote},
    {"STAMPE", "PuntiQuotaScon", &Punti::PuntiQuotaScon, false},
    {"STAMPE", "StampaInfo", &Punti::StampaInfo, false},
};

// "TriangoliTuttiStrati" and "ContTuttiStrati".
constexpr Impostazione<int> TuttiStrati{FileImpostazioniRilievo, "STAMPE", "%1TuttiStrati", 0};
// Unlike TuttiStrati, this key and Info have no %1 part: the triangles' and the lines' listings
// share the same stored values.
constexpr Impostazione<bool> Ordinata{FileImpostazioniRilievo, "STAMPE", "Ordinata", false};
constexpr Impostazione<bool> Info{FileImpostazioniRilievo, "STAMPE", "Info", false};
using Triangoli = ScelteStampaTriangoli;
constexpr CampoImpostazioni<Triangoli> CampiStampaTriangoli[] = {
    {TuttiStrati, &Triangoli::TuttiStrati},
    {Ordinata, &Triangoli::Ordinata},
    {DecAree, &Triangoli::DecAree},
    {DecQuote, &Triangoli::DecQuote},
    {Info, &Triangoli::Info},
};
// DecAree and DecQuote are left out, so this group does not map those two members of the shared
// structure.
constexpr CampoImpostazioni<Triangoli> CampiStampaContDisc[] = {
    {TuttiStrati, &Triangoli::TuttiStrati},
    {Ordinata, &Triangoli::Ordinata},
    {Info, &Triangoli::Info},
};

} // namespace

// The extern declarations in the header give these const objects external linkage; without them
// each would be local to this unit.
const GruppoImpostazioni<ScelteStampaPunti> ImpostazioniStampaPunti{FileImpostazioniRilievo,
                                                                    CampiStampaPunti};
const GruppoImpostazioni<ScelteStampaTriangoli> ImpostazioniStampaTriangoli{FileImpostazioniRilievo,
                                                                            CampiStampaTriangoli};
const GruppoImpostazioni<ScelteStampaTriangoli> ImpostazioniStampaContDisc{FileImpostazioniRilievo,
                                                                           CampiStampaContDisc};

bool RigheInfoStampa(const Tabella* punti, const QString& lavoro, const QStringList& modelli,
                     const QString& coda, QStringList& righe, QString& errore) {
    // Must come before the .vef table is opened, so that the rows read below already reflect the
    // points table.
    AggiornaInfoModelli(nullptr, punti);
    Tabella info;
    if (!info.Apri(GlobaliLavoro.CartellaLavori + lavoro + QStringLiteral(".vef"))) {
        errore = info.Errore();
        return false;
    }
    // Only the presence of the fields matters here and the widths are dropped. Checking them first
    // means a missing field is reported before any info line is added.
    for (const char* campo : {"CAMPO", "NOME", "DESCR", "DATA"}) {
        int larghezza = 0;
        if (!LarghezzaCampoStampa(info, campo, larghezza, errore))
            return false;
    }
    // The table drives the outer loop, so info lines come out in .vef order, not in the order of
    // `modelli`.
    for (int r = 0; r < info.ContaRecord(); ++r) {
        if (info.Cancellato(r))
            continue;
        const QString campo = info.LeggiTesto(r, "CAMPO").trimmed().toUpper();
        // LeggiTesto drops the trailing blanks of a character field.
        const QString descrizione = info.LeggiTesto(r, "DESCR");
        const QString data = info.LeggiTesto(r, "DATA");
        // A model with neither description nor date gets no line, even when it has a name.
        if (descrizione.trimmed().isEmpty() && data.trimmed().isEmpty())
            continue;
        for (const QString& modello : modelli) {
            if (modello.trimmed().toUpper() != campo)
                continue;
            QString riga = info.LeggiTesto(r, "NOME");
            // Each part brings its own two leading blanks, so an empty one leaves no gap: NOME
            // "Terreno", DESCR "rilievo" and an empty DATA give "Terreno  rilievo" followed by
            // `coda`.
            if (!descrizione.isEmpty())
                riga += QStringLiteral("  ") + descrizione;
            if (!data.isEmpty())
                riga += QStringLiteral("  ") + data;
            righe.append(riga + coda);
        }
    }
    return true;
}

bool RigheStampaPunti(const Tabella& punti, const QString& lavoro, const QStringList& modelli,
                      bool quotaScon, bool info, QStringList& righe, QString& errore) {
    const ScelteStampaPunti scelte = ImpostazioniStampaPunti.Leggi();
    const int decCoord = scelte.DecCoord;
    const int decQuote = scelte.DecQuote;
    const QString sinistra = QStringLiteral("S§0000");
    // The configured decimals become part of the alignment code: 3 gives "R3§0000".
    const QString coordinate = QStringLiteral("R%1§0000").arg(decCoord);
    const QString quote = QStringLiteral("R%1§0000").arg(decQuote);

    // Formato is a reference, so it must be bound to the named strings above, which outlive the
    // array; a temporary would not be a sound choice here.
    struct Fissa {
        const char* Campo;
        const QString& Formato;
    };
    const Fissa fisse[] = {
        {"NUM", sinistra}, {"DESCRIZION", sinistra}, {"EST", coordinate}, {"NORD", coordinate}};
    const QStringList titoli = TitoliFissiPunti();
    QStringList colonne;
    // The size of `colonne` before the append serves as caption index and, plus one, as column
    // number: with two columns in place, EST takes titoli[2] and number 3. The order of `fisse`
    // must therefore match TitoliFissiPunti.
    for (const Fissa& f : fisse) {
        int larghezza = 0;
        if (!LarghezzaCampoStampa(punti, f.Campo, larghezza, errore))
            return false;
        colonne.append(
            ColonnaPunti(int(colonne.size()) + 1, titoli[colonne.size()], larghezza, f.Formato));
    }
    const QStringList note = NoteModelli(punti, modelli);
    // Model columns continue the numbering after the four fixed ones, each followed by its note
    // column if the table has one. A single model with notes takes columns 5 and 6.
    for (qsizetype m = 0; m < modelli.size(); ++m) {
        const QString nome = LeggiNomeModello(lavoro, modelli[m]).trimmed();
        int larghezza = 0;
        if (!LarghezzaCampoStampa(punti, modelli[m], larghezza, errore))
            return false;
        colonne.append(ColonnaPunti(int(colonne.size()) + 1, nome, larghezza, quote));
        if (note[m].isEmpty())
            continue;
        if (!LarghezzaCampoStampa(punti, note[m], larghezza, errore))
            return false;
        colonne.append(ColonnaPunti(int(colonne.size()) + 1, Traduci("Nota") + u';' + nome,
                                    larghezza, sinistra));
    }
    const QString s(SeparatoreRapporto);
    // Written only now because the heading states the final number of columns, which depends on
    // how many models have notes.
    righe = {s + u'S' + s + QString::number(colonne.size())};
    righe += colonne;
    righe.append(TraduciFormato("Stampa archivio dei punti del lavoro %s", {lavoro}) +
                 QStringLiteral("§C§1§0§1§0§1.5"));
    righe.append(QString(36, u' '));
    if (info &&
        !RigheInfoStampa(&punti, lavoro, modelli, QStringLiteral("§S§1§0§0§0§1.5§"), righe, errore))
        return false;

    for (int r = 0; r < punti.ContaRecord(); ++r) {
        if (punti.Cancellato(r))
            continue;
        // Becomes true once one listed model has a known elevation for this point. It starts
        // false, so with no models listed the points appear only when `quotaScon` is set.
        bool conosciuta = false;
        QString riga = s + punti.LeggiTesto(r, "NUM").trimmed() + s +
                       punti.LeggiTesto(r, "DESCRIZION").trimmed() + s +
                       punti.LeggiTesto(r, "EST").trimmed() + s +
                       punti.LeggiTesto(r, "NORD").trimmed();
        // Cells must follow the column loop above: elevation, then the note under the same test on
        // note[m]. The elevation is read as a number for the test but printed from the field's
        // text.
        for (qsizetype m = 0; m < modelli.size(); ++m) {
            conosciuta = conosciuta || QuotaConosciuta(punti.LeggiReale(r, modelli[m]));
            riga += s + punti.LeggiTesto(r, modelli[m]).trimmed();
            if (!note[m].isEmpty())
                riga += s + punti.LeggiTesto(r, note[m]).trimmed();
        }
        // With several models, one known elevation is enough to keep the row, and the unknown ones
        // are printed as the table holds them.
        if (quotaScon || conosciuta)
            righe.append(riga);
    }
    return true;
}

int StampaArchivioPunti(int singolo, const QString& lavoro, QStringList* modelli, int tutti) {
    Tabella punti;
    if (!ApriTabellaStampa(punti, GlobaliLavoro.CartellaLavori + lavoro + QStringLiteral(".vew"),
                           lavoro))
        return 1;
    // Works on a copy, so the caller's list changes only when the dialog has made a choice.
    QStringList elenco = modelli ? *modelli : QStringList();
    bool quotaScon = tutti != 0;
    bool info = true;
    if (singolo != 0) {
        SceltaStampaPunti scelta;
        if (!ServiziRilievo.DialogoStampaPunti(LeggiNomiModelliPunti(&punti, lavoro), scelta))
            return 2;
        // The dialog returns a display name, while the builder needs the column name. The caller's
        // list receives that column before printing, so it is set even if the listing then fails.
        elenco = {CercaCampoModello(&punti, lavoro, scelta.Modello)};
        if (modelli)
            *modelli = elenco;
        quotaScon = scelta.PuntiQuotaScon;
        info = scelta.Info;
    } else if (elenco.isEmpty()) {
        // Reached only without the dialog: a null or empty list stands for all the model columns,
        // and `info` stays true.
        elenco = LeggiModelliPunti(&punti, lavoro);
    }
    return ConcludiStampaArchivio(
        punti, elenco,
        [&](QStringList& righe, QString& errore) {
            return RigheStampaPunti(punti, lavoro, elenco, quotaScon, info, righe, errore);
        },
        lavoro + QStringLiteral("_Punti"));
}
