/*
 * Adds, removes and names the models of a survey job, a model being a QUOTA<n> column of the
 * points table or of a section table. Costruisci copies a table into a scratch file with the new
 * set of columns, and Ricostruisci then puts it over the old file; the Prepara functions stop
 * after the building and leave the replacing to their caller. Display names live apart, in the
 * job's record of DTMWORK.DBW, under a field named like the column. They are written there at once
 * or joined to a TransazioneLavoro. Adding or removing one model answers with its number negated,
 * and with a positive code on failure.
 */
#include "survey/jobs/VELModelli.h"

#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/FileIni.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <functional>

namespace {

// Five characters long: the mid(5) and left(5) calls below count on that length, so a change of
// the prefix must change them too.
const QString PrefissoModello = QStringLiteral("QUOTA");

// The reference model's column in the job's settings, when the volume results name it.
constexpr Impostazione<QString> ModelloRiferimento{FileImpostazioniLavoro, "STRATUM",
                                                   "RefStratum_Field", ""};

// Looks at the start of the name, whatever its case, so the unnumbered QUOTA is a model as well,
// while NOTA1 and E_QUOTA1 are not.
bool CampoModello(const QString& nome) {
    return nome.left(5).toUpper() == PrefissoModello;
}

// The inverse of NumeroModello: 3 gives "QUOTA3".
QString NomeModello(int numero) {
    return PrefissoModello + QString::number(numero);
}

} // namespace

// What follows the five letters of the prefix, as a number: "QUOTA12" gives 12. The bare "QUOTA",
// or a tail that is not a number, gives 0, which the functions adding a model read as "the first
// free number".
int NumeroModello(const QString& campo) {
    return campo.trimmed().mid(5).toInt();
}

namespace {

bool HaCampo(const Tabella& tabella, const QString& nome) {
    return tabella.PosizioneCampo(nome.trimmed()) >= 0;
}

// The folder and the name are joined without a separator, so CartellaLavori must end with '/'.
QString FilePunti(const QString& nomeLavoro) {
    return GlobaliLavoro.CartellaLavori + nomeLavoro + ".vew";
}

QString FileSezione(const QString& nomeSezione) {
    return GlobaliLavoro.CartellaLavori + nomeSezione + ".vez";
}

// Uses the table the caller holds open, or opens the file for the purpose; a file that
// does not open reads as a table without fields.
template <class F> auto ConTabella(const Tabella* aperta, const QString& percorso, F&& usa) {
    // The caller's table comes first, so that columns and values it holds are seen as they stand
    // there and not as the file has them.
    if (aperta && aperta->Aperta())
        return usa(*aperta);
    // Lives until the return: `usa` must hand back a value of its own, not something that points
    // into the table.
    Tabella propria;
    propria.Apri(percorso);
    return usa(propria);
}

// In the order of the table's fields, which need not be that of the numbers.
QStringList ModelliDi(const Tabella& tabella) {
    QStringList modelli;
    for (const DefinizioneCampo& campo : tabella.Struttura())
        if (CampoModello(campo.Nome))
            modelli.append(campo.Nome.trimmed());
    return modelli;
}

// One name for each column, at the same index as in `modelli`, so the two lists can be used side
// by side.
QStringList NomiDi(const QStringList& modelli, const QString& nomeLavoro) {
    QStringList nomi;
    for (const QString& campo : modelli)
        nomi.append(LeggiNomeModello(nomeLavoro, campo).trimmed());
    return nomi;
}

// The jobs archive open on the job's record; Riga is -1 when either is missing.
struct ArchivioDelLavoro {
    // Names are compared trimmed and in upper case, and the search stops at the first record that
    // matches. With no archive or no such record Riga keeps its -1, and Ha then answers false for
    // whatever column is asked.
    explicit ArchivioDelLavoro(const QString& nomeLavoro) {
        if (!Archivio.Apri(GlobaliLavoro.CartellaLavori + "DTMWORK.DBW"))
            return;
        const QString cercato = nomeLavoro.trimmed().toUpper();
        for (int r = 0; r < Archivio.ContaRecord() && Riga < 0; ++r)
            if (Archivio.LeggiTesto(r, "NOME").trimmed().toUpper() == cercato)
                Riga = r;
    }
    bool Ha(const QString& campo) const { return Riga >= 0 && HaCampo(Archivio, campo); }
    // To be called after Ha has said yes for the same column: the row is used here without a
    // check, and it may be -1.
    QString Testo(const QString& campo) const {
        return Archivio.LeggiTesto(Riga, campo.trimmed()).trimmed();
    }

    Tabella Archivio;
    int Riga = -1;
};

// The archive as changed in memory joins the change: its new file is written now, and the
// table, still on the old one, goes.
bool UnisciArchivio(TransazioneLavoro& transazione, ArchivioDelLavoro& archivio) {
    // The table is given up whether or not the copy joined, so that the change can reach the
    // archive through the transaction alone.
    const bool unito = transazione.AggiungiCopia(archivio.Archivio, archivio.Archivio.Percorso());
    archivio.Archivio.Abbandona();
    return unito;
}

// A model column's type, width and decimals from its template in STRUCT.INF; the name is
// always built from the model number.
DefinizioneCampo CampoDaModello(const QString& sezione, const QString& chiave, const QString& nome,
                                const DefinizioneCampo& predefinito) {
    const FileIni struttura(RisolviPercorso(StatoCAD.CartellaProgramma + "STRUCT.INF"));
    // An entry is split at its commas into name, type, width and decimals: "QUOTA1,N,10,3" would
    // give type N, width 10 and 3 decimals. The name in parti[0] is not used.
    const QStringList parti = struttura.LeggiTesto(sezione, chiave).split(',');
    DefinizioneCampo campo = predefinito;
    bool larghezza = false, decimali = false;
    if (parti.size() >= 4) {
        const QByteArray tipo = parti[1].trimmed().toUpper().toLatin1();
        campo.Tipo = tipo.isEmpty() ? predefinito.Tipo : tipo[0];
        campo.Larghezza = parti[2].trimmed().toInt(&larghezza);
        campo.Decimali = parti[3].trimmed().toInt(&decimali);
    }
    // Half a template is not used: when the width or the decimals are not numbers, or the entry
    // has fewer than four parts, the default replaces the type read as well. An empty type alone
    // falls back on the default's type and keeps the other two.
    if (!larghezza || !decimali)
        campo = predefinito;
    // Set last, because the default just copied may carry the sample name, such as QUOTA1, in
    // place of the one wanted.
    campo.Nome = nome;
    return campo;
}

// Tells how far a rebuild got: NonCreata when the scratch table could not be made, NonCopiata when
// its records or the filling of the new column failed, NonSostituita when it was complete but did
// not take the old table's place.
enum class Esito { Fatto, NonCreata, NonCopiata, NonSostituita };

// Builds in `nuova` the table with the new fields under the temporary name, copies every
// record into it and lets `completa` fill it. A scratch table, not synced to disk: its records
// reach the job only through a copy of them that is.
Esito Costruisci(Tabella& tabella, const QList<DefinizioneCampo>& campi, const QString& temporaneo,
                 const std::function<bool(Tabella&)>& completa, Tabella& nuova) {
    // A table without a path stands on no file, so there is nothing to rebuild.
    if (tabella.Percorso().isEmpty() || !nuova.Crea(temporaneo, campi, false))
        return Esito::NonCreata;
    // The count is taken before the copy and compared after it, so that a copy that stopped short
    // is refused. `completa` runs last, on a table already known to hold all the records.
    const int record = tabella.ContaRecord();
    return nuova.AggiungiDa(tabella) && nuova.ContaRecord() == record && completa(nuova)
               ? Esito::Fatto
               : Esito::NonCopiata;
}

// Builds the table with the new fields under the temporary name (Costruisci); only a table
// that holds every record takes the place of the old one, in one rename: until then the old
// one stands whole, so no copy of it is kept. The caller's table is open again on the file
// whatever happens.
Esito Ricostruisci(Tabella& tabella, const QList<DefinizioneCampo>& campi,
                   const QString& temporaneo, const std::function<bool(Tabella&)>& completa) {
    // Kept before Chiudi, since a closed table forgets its path and both the copy and the
    // reopening need it.
    const QString percorso = tabella.Percorso();
    Tabella nuova;
    Esito esito = Costruisci(tabella, campi, temporaneo, completa, nuova);
    if (esito == Esito::Fatto) {
        // Closed first, so that the file is free to be replaced and the old table does not stand
        // on a file that has changed under it.
        tabella.Chiudi();
        const bool sostituita = nuova.CopiaIn(percorso);
        esito = sostituita ? Esito::Fatto : Esito::NonSostituita;
        // On success this opens the new columns, on failure the old table again. Field positions
        // the caller noted earlier may no longer hold.
        tabella.Apri(percorso);
    }
    // Its records went into the job's file: the scratch file is not written again.
    nuova.Abbandona();
    // Removed on failure too, so that nothing half built stays under a name the next rebuild will
    // use.
    QFile::remove(temporaneo);
    return esito;
}

// Stops at the first record that cannot be written; Costruisci then reports NonCopiata and the old
// table stays. A table without records counts as filled.
bool Riempi(Tabella& tabella, const QString& campo, double valore) {
    for (int r = 0; r < tabella.ContaRecord(); ++r)
        if (!tabella.ScriviReale(r, campo, valore))
            return false;
    return true;
}

// The same question put to a list of definitions, for columns being planned that no table has yet.
bool HaCampo(const QList<DefinizioneCampo>& campi, const QString& nome) {
    const QString cercato = nome.trimmed().toUpper();
    return std::any_of(campi.begin(), campi.end(), [&](const DefinizioneCampo& campo) {
        return campo.Nome.trimmed().toUpper() == cercato;
    });
}

// The smallest free model number (0) or the number asked for; a model that exists already
// is moved past the last field, which the caller refuses.
int NumeroNuovoModello(const QList<DefinizioneCampo>& struttura, int numero) {
    const int campi = int(struttura.size());
    // With 0 the search takes the first gap: QUOTA1 and QUOTA3 give 2. The limit on the number of
    // fields ends the loop even if each number tried is taken.
    if (numero == 0) {
        numero = 1;
        while (numero <= campi && HaCampo(struttura, NomeModello(numero)))
            ++numero;
    } else if (HaCampo(struttura, NomeModello(numero))) {
        // In a table of 8 fields a request for an existing QUOTA3 becomes 9, and the callers
        // refuse a number above the field count. The same test turns down a free number that is
        // too high, such as 12 in those 8 fields.
        numero = campi + 1;
    }
    return numero;
}

int NumeroNuovoModello(const Tabella& tabella, int numero) {
    return NumeroNuovoModello(tabella.Struttura(), numero);
}

// The results must be positive: zero and below are what Segnala gives for success.
struct MessaggiRicostruzione {
    int NonCreata, NonCopiata, NonSostituita; // results
    const char *TestoNonCreata, *TestoNonCopiata, *TestoNonSostituita;
};

// `motivo`, when given, follows the message between brackets.
int Segnala(Esito esito, int numero, const MessaggiRicostruzione& m,
            const QString& motivo = QString()) {
    const auto errore = [&](const char* testo, int risultato) {
        const QString testoMotivo = motivo.isEmpty() ? QString() : "\n(" + motivo + ')';
        // The reason is added after the translation, so that the text looked up is the fixed
        // message by itself.
        MostraMessaggio(Traduci(QString::fromUtf8(testo)) + testoMotivo, MB_OK);
        return risultato;
    };
    switch (esito) {
    case Esito::Fatto:
        // Model 3 gives -3. Callers with no single model to name pass 0 and get 0 back, so for
        // them success is zero and not a negative number.
        return -numero;
    case Esito::NonCreata:
        return errore(m.TestoNonCreata, m.NonCreata);
    case Esito::NonCopiata:
        return errore(m.TestoNonCopiata, m.NonCopiata);
    case Esito::NonSostituita:
        // Leaves the switch for the return below it, which gives the function a result on each
        // path.
        break;
    }
    return errore(m.TestoNonSostituita, m.NonSostituita);
}

const MessaggiRicostruzione MessaggiEliminazione = {
    2,
    3,
    1,
    "Errore (2) durante l'eliminazione della quota",
    "Errore (3) durante l'eliminazione della quota",
    "Errore (1) durante l'eliminazione della quota"};

// The codes start from 2 because 1 is the answer of ModelloNonAggiungibile, which the same callers
// can return.
const MessaggiRicostruzione MessaggiAggiunta = {3,
                                                4,
                                                2,
                                                "Errore (3) durante l'agiunta della nuova quota",
                                                "Errore (4) durante l'aggiunta della nuova quota",
                                                "Errore (2) durante l'aggiunta della nuova quota"};

// For a number refused before any building starts: the table and its file have not been touched.
int ModelloNonAggiungibile() {
    MostraMessaggio(Traduci("Si è verificato un errore (1) imprevisto! Impossibile aggiungere "
                            "una nuova quota"),
                    MB_OK);
    return 1;
}

// `nuovi` must hold at least one definition, and the model's column must be the first, since that
// is the one filled with `riempimento`. The columns go after the existing ones, whose positions
// therefore do not change.
Esito AggiungiColonne(Tabella& tabella, const QList<DefinizioneCampo>& nuovi,
                      const QString& temporaneo, double riempimento) {
    Clessidra clessidra;
    const QString campo = nuovi.first().Nome;
    return Ricostruisci(tabella, tabella.Struttura() + nuovi, temporaneo,
                        [&](Tabella& nuova) { return Riempi(nuova, campo, riempimento); });
}

// The names to drop must come in upper case: only the table's own names are converted for the
// comparison. A name the table lacks is passed over, and the list then comes back without a loss.
QList<DefinizioneCampo> CampiSenza(const Tabella& tabella, const QStringList& nomi) {
    QList<DefinizioneCampo> campi;
    for (const DefinizioneCampo& campo : tabella.Struttura())
        if (!nomi.contains(campo.Nome.trimmed().toUpper()))
            campi.append(campo);
    return campi;
}

// The `completa` step for removals, where the copied records need no further filling.
bool NienteDaAggiungere(Tabella&) {
    return true;
}

Esito TogliColonne(Tabella& tabella, const QStringList& nomi, const QString& temporaneo) {
    Clessidra clessidra;
    return Ricostruisci(tabella, CampiSenza(tabella, nomi), temporaneo, NienteDaAggiungere);
}

// A model column of the points table and its note column.
QStringList ColonneModelloPunti(const QString& modello) {
    // "QUOTA3" gives QUOTA3 and NOTA3. CampiSenza needs upper case, so the callers convert the
    // model's name before this.
    return {modello, "NOTA" + modello.mid(5)};
}

// The definitions of a new model's column of the points table and, when asked, of its note.
QList<DefinizioneCampo> CampiModelloPunti(int numero, bool conNota) {
    const QString n = QString::number(numero);
    // The model's column goes first because AggiungiColonne fills the first of the list. The
    // default in braces serves when STRUCT.INF has no usable entry: 10 wide with 3 decimals for
    // the height, 15 characters for the note.
    QList<DefinizioneCampo> campi{
        CampoDaModello("PUNTI", "C5", "QUOTA" + n, {"QUOTA1", 'N', 10, 3})};
    if (conNota)
        campi.append(CampoDaModello("PUNTI", "C6", "NOTA" + n, {"NOTA1", 'C', 15, 0}));
    return campi;
}

// Marks deleted the rows of a lines or triangles table tagged with the model column, and
// recalls every other row.
void SegnaRigheModello(Tabella& tabella, const QString& modello) {
    // In these tables the field QUOTA holds the name of a model column as text. The whole name is
    // compared, so removing QUOTA1 leaves the rows of QUOTA10.
    const QString campo = modello.trimmed().toUpper();
    for (int r = 0; r < tabella.ContaRecord(); ++r) {
        if (tabella.LeggiTesto(r, "QUOTA").trimmed().toUpper() == campo)
            tabella.Cancella(r);
        else
            tabella.Ripristina(r);
    }
}

// The points table built apart in `nuova`, and the job's lines and triangles without the
// model's rows, take the place of the job's tables together. The caller's points table is
// open again on its file whatever happens. Empty when done, else the reason.
QString SostituisciSenzaModello(Tabella& punti, Tabella& nuova, const QString& nomeLavoro,
                                const QString& modello) {
    // Needed after punti.Chiudi, both as the destination of the new table and to open it again.
    const QString percorso = punti.Percorso();
    Tabella linee, triangoli;
    TransazioneLavoro transazione(
        nomeLavoro, TraduciFormato("Eliminazione dello strato/modello %s", {modello}));
    for (auto [tabella, estensione] : {std::pair{&linee, ".vec"}, std::pair{&triangoli, ".vet"}}) {
        const QString file = GlobaliLavoro.CartellaLavori + nomeLavoro + estensione;
        // A job may lack lines or triangles: a file that is missing or does not open takes no part
        // in the change.
        if (!EsisteFile(file) || ApriTabella(*tabella, file) != 0)
            continue;
        SegnaRigheModello(*tabella, modello);
        // The filter leaves the marked rows out of the new file. The marks themselves are in the
        // open table, which is abandoned further down.
        transazione.AggiungiCopia(*tabella, tabella->Percorso(), ".NOT. DELETED()");
    }
    // The grid's last edits reach the file first, and the file is free to be replaced.
    punti.Chiudi();
    transazione.AggiungiCopia(nuova, percorso);
    // Points, lines and triangles change in this one step, so that no line or triangle is left
    // naming a column that has gone.
    const bool sostituita = transazione.Conferma();
    // Both stand on the files just replaced: nothing of them is to be written.
    linee.Abbandona();
    triangoli.Abbandona();
    // After a failed commit this opens the old points table again, so the caller has a table to
    // work on in either case.
    punti.Apri(percorso);
    return sostituita ? QString() : transazione.Errore();
}

QString FileTemporaneo(const QString& nome) {
    return CartellaTemporaneaTabelle() + nome;
}

} // namespace

// Counts columns and is not the highest number: QUOTA1 and QUOTA3 make 2.
int ContaModelliTabella(const Tabella& tabella) {
    return int(ModelliDi(tabella).size());
}

// With `punti` open the job's name is not used, and may be empty.
QStringList LeggiModelliPunti(const Tabella* punti, const QString& nomeLavoro) {
    return ConTabella(punti, FilePunti(nomeLavoro), ModelliDi);
}

QStringList LeggiNomiModelliPunti(const Tabella* punti, const QString& nomeLavoro) {
    return NomiDi(LeggiModelliPunti(punti, nomeLavoro), nomeLavoro);
}

QStringList LeggiModelliSezione(const Tabella* sezione, const QString& nomeSezione) {
    return ConTabella(sezione, FileSezione(nomeSezione), ModelliDi);
}

// The section's name picks the file to read, the job's name the archive record with the display
// names.
QStringList LeggiNomiModelliSezione(const Tabella* sezione, const QString& nomeSezione,
                                    const QString& nomeLavoro) {
    return NomiDi(LeggiModelliSezione(sezione, nomeSezione), nomeLavoro);
}

// Falls back on the column's own name when the archive, the job's record, the field or the text is
// missing, so a list of models has something to show for each. CercaCampoModello accepts that
// fallback on the way back.
QString LeggiNomeModello(const QString& nomeLavoro, const QString& campo) {
    const ArchivioDelLavoro archivio(nomeLavoro);
    const QString nome = archivio.Ha(campo) ? archivio.Testo(campo) : QString();
    return nome.isEmpty() ? campo : nome;
}

bool ScriviNomeModello(const QString& nomeLavoro, const QString& nome, const QString& campo) {
    ArchivioDelLavoro archivio(nomeLavoro);
    if (!archivio.Ha(campo) ||
        !archivio.Archivio.ScriviTesto(archivio.Riga, campo.trimmed(), nome.trimmed()))
        return false;
    // The answer is that of Chiudi, so the name counts as written only if the archive also closes
    // well.
    return archivio.Archivio.Chiudi();
}

bool ScriviNomeModello(TransazioneLavoro& transazione, const QString& nomeLavoro,
                       const QString& nome, const QString& campo) {
    // Opens the archive as it is on disk, without changes still waiting in the transaction.
    // Several names for one transaction therefore belong in a single call of NominaNuoviModelli or
    // ScriviNomiModelliArchivio.
    ArchivioDelLavoro archivio(nomeLavoro);
    // The archive's new file is written now; the table, still on the old one, goes.
    const bool unito =
        archivio.Ha(campo) &&
        archivio.Archivio.ScriviTesto(archivio.Riga, campo.trimmed(), nome.trimmed()) &&
        transazione.AggiungiCopia(archivio.Archivio, archivio.Archivio.Percorso());
    archivio.Archivio.Abbandona();
    return unito;
}

QString CercaCampoModello(const Tabella* punti, const QString& nomeLavoro, const QString& nome) {
    const QString cercato = nome.trimmed().toUpper();
    {
        // The block closes the archive before the points table is looked at.
        const ArchivioDelLavoro archivio(nomeLavoro);
        if (archivio.Riga < 0)
            return QString();
        // Goes through QUOTA1, QUOTA2 and so on, and ends at the first number the archive has no
        // field for. Two models with the same display name give the lower number.
        for (int n = 1; archivio.Ha(NomeModello(n)); ++n)
            if (archivio.Testo(NomeModello(n)).toUpper() == cercato)
                return NomeModello(n);
    }
    // No display name matched, so the text may be a column's own name, as LeggiNomeModello gives
    // it for a model without one: "quota4" gives QUOTA4 if the points table has it. An empty text
    // is not looked for.
    const bool colonna = ConTabella(punti, FilePunti(nomeLavoro), [&](const Tabella& tabella) {
        return !cercato.isEmpty() && HaCampo(tabella, cercato);
    });
    return colonna ? cercato : QString();
}

// "QUOTA3" gives NOTA3, or an empty string when the table has no such column.
QString CercaCampoNota(const Tabella& tabella, const QString& campo) {
    const QString nota = "NOTA" + campo.trimmed().mid(5);
    return HaCampo(tabella, nota) ? nota : QString();
}

// One more than the last model column in field order: after QUOTA1 and QUOTA3 it gives QUOTA4,
// where NumeroNuovoModello would fill the gap with 2. Without models it gives QUOTA1.
QString CalcolaNuovoCampoModello(const Tabella& tabella) {
    int ultimo = 0;
    for (const QString& campo : ModelliDi(tabella))
        ultimo = NumeroModello(campo);
    return NomeModello(ultimo + 1);
}

// Changes the table and its file but leaves the archive alone, for callers that deal with the
// display name themselves. `numero` 0 asks for the first free number, and the result tells which
// it was.
int AggiungiModelloPuntiSenzaNome(Tabella& punti, bool conNota, int numero, double riempimento) {
    numero = NumeroNuovoModello(punti, numero);
    if (numero > punti.Struttura().size())
        return ModelloNonAggiungibile();
    const Esito esito = AggiungiColonne(punti, CampiModelloPunti(numero, conNota),
                                        FileTemporaneo(AppoggioAggiuntaModello), riempimento);
    return Segnala(esito, numero, MessaggiAggiunta);
}

int AggiungiModelloPunti(Tabella& punti, const QString& nomeLavoro, bool conNota, int numero,
                         double riempimento) {
    const int esito = AggiungiModelloPuntiSenzaNome(punti, conNota, numero, riempimento);
    // The number comes from the result and not from `numero`, which may have been 0.
    if (esito < 0)
        NominaNuovoModello(nomeLavoro, -esito);
    return esito;
}

// Leaves `punti` and its file as they are: the table with the added model is in `nuova`, on the
// file `temporaneo`. The caller puts it in place and disposes of both, also after a failure, since
// nothing is cleaned up here.
int PreparaModelloPunti(Tabella& punti, bool conNota, int numero, double riempimento,
                        const QString& temporaneo, Tabella& nuova) {
    numero = NumeroNuovoModello(punti, numero);
    if (numero > punti.Struttura().size())
        return ModelloNonAggiungibile();
    const QList<DefinizioneCampo> campi = punti.Struttura() + CampiModelloPunti(numero, conNota);
    Clessidra clessidra;
    const Esito esito = Costruisci(
        punti, campi, temporaneo,
        [&](Tabella& t) { return Riempi(t, NomeModello(numero), riempimento); }, nuova);
    return Segnala(esito, numero, MessaggiAggiunta);
}

int RicreaPuntiConModelli(Tabella& punti, const QString& togli, const QStringList& modelli) {
    // The table is created anew on its own path and no records are carried over, so one that holds
    // records is refused with code 4.
    if (punti.ContaRecord() != 0)
        return Segnala(Esito::NonCopiata, 0, MessaggiAggiunta);
    QList<DefinizioneCampo> campi = CampiSenza(punti, ColonneModelloPunti(togli));
    for (const QString& modello : modelli) {
        if (HaCampo(campi, modello))
            continue;
        // The number is checked against the list as it has grown so far, so models added in
        // earlier turns count too. "QUOTA4" keeps its 4, while an unnumbered name gives 0 and
        // takes the first free number.
        const int numero = NumeroNuovoModello(campi, NumeroModello(modello));
        if (numero > campi.size())
            return ModelloNonAggiungibile();
        // With its note column, as every model of a job has: the job's check would add it.
        campi += CampiModelloPunti(numero, true);
    }
    // A copy: creating closes the table, which forgets its path.
    const QString percorso = punti.Percorso();
    Clessidra clessidra;
    return Segnala(punti.Crea(percorso, campi) ? Esito::Fatto : Esito::NonCreata, 0,
                   MessaggiAggiunta, punti.Errore());
}

void NominaNuovoModello(const QString& nomeLavoro, int numero) {
    // A model keeps the display name the job gave it.
    const QString campo = NomeModello(numero);
    bool senzaNome = false;
    {
        // The block closes the archive before ScriviNomeModello opens it again to write.
        const ArchivioDelLavoro archivio(nomeLavoro);
        senzaNome = archivio.Ha(campo) && archivio.Testo(campo).isEmpty();
    }
    if (senzaNome)
        ScriviNomeModello(nomeLavoro, Traduci("QUOTA") + QString::number(numero), campo);
}

bool NominaNuovoModello(TransazioneLavoro& transazione, const QString& nomeLavoro, int numero) {
    return NominaNuoviModelli(transazione, nomeLavoro, {numero});
}

bool NominaNuoviModelli(TransazioneLavoro& transazione, const QString& nomeLavoro,
                        const QList<int>& numeri) {
    // The archive is opened once for all the numbers, so that the names end up in the same copy.
    ArchivioDelLavoro archivio(nomeLavoro);
    bool nominati = false;
    for (const int numero : numeri) {
        const QString campo = NomeModello(numero);
        // A model the archive has no field for, or one that has a name already, is skipped and is
        // no failure. The same goes for a job without a record.
        if (!archivio.Ha(campo) || !archivio.Testo(campo).isEmpty())
            continue;
        if (!archivio.Archivio.ScriviTesto(archivio.Riga, campo,
                                           Traduci("QUOTA") + QString::number(numero))) {
            archivio.Archivio.Abbandona();
            return false;
        }
        nominati = true;
    }
    // With no name written the archive stays out of the transaction, which has then no reason to
    // replace it.
    if (!nominati) {
        archivio.Archivio.Abbandona();
        return true;
    }
    return UnisciArchivio(transazione, archivio);
}

int AggiungiModelloSezione(Tabella& sezione, const QString& nomeLavoro, int numero,
                           const QString& nomeSezione, double riempimento) {
    const int esito = AggiungiColonnaModelloSezione(sezione, numero, nomeSezione, riempimento);
    if (esito < 0)
        NominaNuovoModello(nomeLavoro, -esito);
    return esito;
}

int AggiungiColonnaModelloSezione(Tabella& sezione, int numero,
                                  [[maybe_unused]] const QString& nomeSezione, double riempimento) {
    // A section that already has the column is left as it is and the answer is success, so the
    // call can be repeated. In the points table the same request is refused.
    if (numero == 0 || !HaCampo(sezione, NomeModello(numero))) {
        numero = NumeroNuovoModello(sezione, numero);
        if (numero > sezione.Struttura().size())
            return ModelloNonAggiungibile();
        const QString n = QString::number(numero);
        // A section's model has two columns, QUOTA<n> and E_QUOTA<n>. The first is the one filled
        // with `riempimento`.
        const QList<DefinizioneCampo> nuovi{
            CampoDaModello("SINGOLA_SEZ", "C5", "QUOTA" + n, {"QUOTA1", 'N', 10, 3}),
            CampoDaModello("SINGOLA_SEZ", "C12", "E_QUOTA" + n, {"E_QUOTA1", 'C', 18, 0})};
        const Esito esito =
            AggiungiColonne(sezione, nuovi, FileTemporaneo(AppoggioAggiuntaModello), riempimento);
        if (esito != Esito::Fatto)
            return Segnala(esito, numero,
                           {3, 4, 6, "Errore (3) durante l'aggiunta della nuova quota",
                            "Errore (4) durante l'aggiunta della nuova quota",
                            "Errore (6) durante l'aggiunta della nuova quota"});
    }
    return -numero;
}

// Takes away the column and its note and nothing else: lines, triangles and the display name in
// the archive stay. EliminaModelloLavoro is the one that also drops the model's lines and
// triangles.
int EliminaModelloPunti(Tabella& punti, [[maybe_unused]] const QString& nomeLavoro,
                        const QString& campo) {
    const QString modello = campo.trimmed().toUpper();
    const Esito esito = TogliColonne(punti, ColonneModelloPunti(modello),
                                     FileTemporaneo(AppoggioEliminazioneModello));
    return Segnala(esito, NumeroModello(modello), MessaggiEliminazione);
}

// Several models go in one copy of the table, with the result in `nuova` and `punti` unchanged.
// Success is 0, as there is no single number to give back.
int PreparaSenzaModelliPunti(Tabella& punti, const QStringList& campi, const QString& temporaneo,
                             Tabella& nuova) {
    QStringList colonne;
    for (const QString& campo : campi)
        colonne << ColonneModelloPunti(campo.trimmed().toUpper());
    const Esito esito =
        Costruisci(punti, CampiSenza(punti, colonne), temporaneo, NienteDaAggiungere, nuova);
    return esito == Esito::Fatto ? 0 : Segnala(esito, 0, MessaggiEliminazione);
}

// Works on a scratch copy of the points until SostituisciSenzaModello commits it together with the
// lines and triangles. A failure before that commit leaves the job's files as they were.
int EliminaModelloLavoro(Tabella& punti, const QString& nomeLavoro, const QString& campo) {
    const QString modello = campo.trimmed().toUpper();
    const QString temporaneo = FileTemporaneo(AppoggioEliminazioneModello);
    Tabella nuova;
    Esito esito = Esito::NonCreata;
    {
        // The block ends this Clessidra before EliminaPuntiGeneratiModello can put its question to
        // the user; a second one covers the replacement.
        Clessidra clessidra;
        esito = Costruisci(punti, CampiSenza(punti, ColonneModelloPunti(modello)), temporaneo,
                           NienteDaAggiungere, nuova);
    }
    QString motivo;
    if (esito == Esito::Fatto) {
        // The unnumbered QUOTA has no generated points of its own to look for.
        if (modello.size() > 5)
            EliminaPuntiGeneratiModello(nuova, NumeroModello(modello));
        Clessidra clessidra;
        // An empty reason means done. The text is kept for Segnala, which shows it after the
        // message.
        motivo = SostituisciSenzaModello(punti, nuova, nomeLavoro, modello);
        esito = motivo.isEmpty() ? Esito::Fatto : Esito::NonSostituita;
    }
    // A scratch table: nothing of it is to be written.
    nuova.Abbandona();
    QFile::remove(temporaneo);
    return Segnala(esito, NumeroModello(modello), MessaggiEliminazione, motivo);
}

int EliminaModelloSezione(Tabella& sezione, [[maybe_unused]] const QString& nomeSezione,
                          const QString& campo) {
    const QString modello = campo.trimmed().toUpper();
    // Both columns that AggiungiColonnaModelloSezione adds are removed: for QUOTA2 also E_QUOTA2.
    const Esito esito = TogliColonne(sezione, {modello, "E_" + modello},
                                     FileTemporaneo(AppoggioEliminazioneModelloSezione));
    return Segnala(esito, NumeroModello(modello),
                   {2, 3, 1, "Errore (2) durante l'eliminazione della quota",
                    "Errore (3) durante l'eliminazione della quota",
                    "Errore (5) durante l'eliminazione della quota"});
}

void EliminaPuntiGeneratiModello(Tabella& punti, int numero) {
    // QUOTA1 must not match the points of QUOTA10 ... QUOTA19.
    const QRegularExpression generato(NomeModello(numero) + "(?!\\d)");
    // The description is put in upper case because the pattern is, and the column's name may stand
    // anywhere in it.
    const auto generata = [&](int riga) {
        return punti.LeggiTesto(riga, "DESCRIZION").trimmed().toUpper().contains(generato);
    };
    // The rows are gathered before anything is deleted, so that the question appears only if there
    // are such points and a "no" leaves the table untouched.
    QList<int> righe;
    for (int r = 0; r < punti.ContaRecord(); ++r)
        if (generata(r))
            righe.append(r);
    if (righe.isEmpty())
        return;
    const QString domanda =
        Traduci("Eliminare i punti generati da QUOTA") + QString::number(numero) + "?";
    if (MostraMessaggio(domanda, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    for (int riga : righe)
        punti.Cancella(riga);
    // Packed once, after the loop: doing it between deletions would shift the row numbers gathered
    // above.
    punti.Compatta();
}

// Texts are kept as stored and blank names are included, so that ScriviNomiModelliArchivio can put
// the record back as it was. The keys are sorted as text: QUOTA10 comes before QUOTA2.
QMap<QString, QString> LeggiNomiModelliArchivio(const QString& nomeLavoro) {
    const ArchivioDelLavoro archivio(nomeLavoro);
    QMap<QString, QString> nomi;
    if (archivio.Riga < 0)
        return nomi;
    for (const DefinizioneCampo& campo : archivio.Archivio.Struttura())
        if (campo.Nome.startsWith(PrefissoModello, Qt::CaseInsensitive))
            nomi.insert(campo.Nome, archivio.Archivio.LeggiTesto(archivio.Riga, campo.Nome));
    return nomi;
}

namespace {

// The job's record of the archive with the names written into it; false when it has no record.
bool ConNomiModelli(ArchivioDelLavoro& archivio, const QMap<QString, QString>& nomi) {
    if (archivio.Riga < 0)
        return false;
    // Names for columns this archive does not have are passed over. Blank ones are written, and so
    // clear a name given since.
    for (auto voce = nomi.begin(); voce != nomi.end(); ++voce)
        if (archivio.Ha(voce.key()))
            archivio.Archivio.ScriviTesto(archivio.Riga, voce.key(), voce.value());
    return true;
}

} // namespace

bool ScriviNomiModelliArchivio(const QString& nomeLavoro, const QMap<QString, QString>& nomi) {
    ArchivioDelLavoro archivio(nomeLavoro);
    // Without a record for the job the call succeeds only if there was nothing to write.
    if (!ConNomiModelli(archivio, nomi))
        return nomi.isEmpty();
    return archivio.Archivio.Chiudi();
}

bool ScriviNomiModelliArchivio(TransazioneLavoro& transazione, const QString& nomeLavoro,
                               const QMap<QString, QString>& nomi) {
    ArchivioDelLavoro archivio(nomeLavoro);
    if (!ConNomiModelli(archivio, nomi))
        return nomi.isEmpty();
    return UnisciArchivio(transazione, archivio);
}

// Counts QUOTA1, QUOTA2 and onwards up to the first number missing, so a field after a gap is not
// counted. The result is 0 when the archive is absent or does not open.
int ContaCampiNomiModelli() {
    Tabella archivio;
    if (!EsisteFile(GlobaliLavoro.CartellaLavori + "DTMWORK.DBW") ||
        !archivio.Apri(GlobaliLavoro.CartellaLavori + "DTMWORK.DBW"))
        return 0;
    int quanti = 0;
    while (HaCampo(archivio, NomeModello(quanti + 1)))
        ++quanti;
    return quanti;
}

bool LeggiModelloRiferimento(QString& campo, QString& nome) {
    const QString lavoro = GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro;
    Tabella volumi;
    if (ApriTabella(volumi, lavoro + ".vep") != 0)
        return false;
    campo = ModelloRiferimento.Valore().trimmed();
    // The column named in the settings is used only if the volume table has it; otherwise the
    // first number without a column is taken. With QUOTA1 and QUOTA3 in the table that is QUOTA2.
    if (campo.isEmpty() || !HaCampo(volumi, campo)) {
        campo.clear();
        // The volume results carry a column for every model but the reference one.
        for (int n = 1; n <= volumi.Struttura().size() && campo.isEmpty(); ++n)
            if (!HaCampo(volumi, NomeModello(n)))
                campo = NomeModello(n);
    }
    ChiudiTabella(volumi);
    // `campo` comes back empty here and `nome` as it was. When the volume table does not open,
    // both are left untouched.
    if (campo.isEmpty())
        return false;
    nome = LeggiNomeModello(GlobaliLavoro.NomeLavoro, campo);
    return true;
}

// ColonnaDestinazione recognises the choice by comparing this very text, so a list that offers it
// must take the entry from here.
QString VoceNuovoModello() {
    return Traduci("< Nuovo >");
}

QString ColonnaDestinazione(Tabella& punti, const QString& nome) {
    if (nome != VoceNuovoModello())
        return CercaCampoModello(&punti, GlobaliLavoro.NomeLavoro, nome);
    // The column is in the job's file when this returns, filled with QuotaSconosciuta and with its
    // note. A caller that then gives up can take it out with TogliModelloNuovo.
    const int esito =
        AggiungiModelloPunti(punti, GlobaliLavoro.NomeLavoro, true, 0, QuotaSconosciuta);
    return esito < 0 ? QStringLiteral("QUOTA") + QString::number(-esito) : QString();
}

// `nomi` is meant to be the map LeggiNomiModelliArchivio gave before the model was added: a name
// that was blank then is blank again afterwards.
bool TogliModelloNuovo(const QString& colonna, const QMap<QString, QString>& nomi) {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    Tabella punti;
    // EliminaModelloPunti answers below zero when the column is gone. The names are put back only
    // after that and after the table has closed well, so a failed removal leaves the model its
    // name.
    if (!punti.Apri(GlobaliLavoro.CartellaLavori + lavoro + QStringLiteral(".vew")) ||
        EliminaModelloPunti(punti, lavoro, colonna) >= 0 || !punti.Chiudi())
        return false;
    return ScriviNomiModelliArchivio(lavoro, nomi);
}
