/*
 * Handles a job's survey grid, a table whose rows run south and whose columns run east from an
 * origin, each cell holding a reading or QuotaSconosciuta. The grid definition is kept in the jobs
 * archive and turns a cell into coordinates, and its Caposaldo minus the reading gives the node's
 * elevation. From the table come four printed reports, an export to a model of a job's points, and
 * a conversion into points and lines of QUOTA1; the import goes the other way, from a model's
 * triangles to readings. Callers hold the open grid table, which is closed and reopened when it is
 * resized. Most functions tell the user why they failed and then return false or a step number.
 */
#include "survey/dtm/VELInputGriglia.h"

#include "foundation/CADGlobali.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/dtm/VELTriangoli.h"
#include "survey/jobs/ArchiviLavoro.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELControlloContDisc.h"
#include "survey/jobs/VELControlloPunti.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <functional>

namespace {

// In the same order as the pointers in ValoriDefinizione: the two are matched by index alone, so a
// value added or moved here must be moved there too, and the loops that run to 5 adjusted.
constexpr const char* CampiDefinizione[] = {"SG_ASSEXE", "SG_ASSEYN", "CAPOSALDO", "ESTG", "NORDG"};

// Lets reading and writing share one loop over the fields. k must be 0 to 4, as it is not checked,
// and the pointer is good only while d lives.
double* ValoriDefinizione(DefinizioneGriglia& d, int k) {
    double* valori[] = {&d.PassoEst, &d.PassoNord, &d.Caposaldo, &d.EstG, &d.NordG};
    return valori[k];
}

// The jobs archive open on the job's record, after the messages when it cannot be.
bool ApriRecordLavoro(Tabella& archivio, const QString& lavoro, int& riga) {
    if (!archivio.Apri(GlobaliLavoro.CartellaLavori + "DTMWORK.DBW")) {
        MostraErrore(Traduci("Attenzione: impossibile accedere all'archivio dei lavori"),
                     MB_OK | MB_ICONWARNING);
        return false;
    }
    // Names are compared trimmed and in upper case on both sides, so padding in the record and
    // letter case do not matter. On success riga is left on the record found; it means nothing
    // when false is returned.
    const QString cercato = lavoro.trimmed().toUpper();
    for (riga = 0; riga < archivio.ContaRecord(); ++riga)
        if (archivio.LeggiTesto(riga, "NOME").trimmed().toUpper() == cercato)
            return true;
    MostraErrore(
        Traduci("Attenzione: impossibile trovare il lavoro corrente nell'archivio dei lavori"),
        MB_OK | MB_ICONWARNING);
    return false;
}

// A node's place.
double EstNodo(const DefinizioneGriglia& d, int colonna) {
    // Column 0 lies on EstG and columns go east.
    return d.EstG + colonna * d.PassoEst;
}
// Rows go south, hence the minus: with NordG 1000 and PassoNord 20, row 3 lies at 1000 - 60 = 940.
// Export, import and conversion all place nodes through this pair, so a change of direction here
// moves them together.
double NordNodo(const DefinizioneGriglia& d, int riga) {
    return d.NordG - riga * d.PassoNord;
}

QString FissoGriglia(double v, int decimali = 3) {
    return QString::number(v, 'f', decimali);
}

QStringList Intestazione(const char* titolo, const QString& lavoro, const DefinizioneGriglia& d) {
    return {Traduci(titolo),
            QString(8, ' '),
            TraduciFormato("Lavoro %s", {lavoro}),
            TraduciFormato("Passo asse Est: %s", {FissoGriglia(d.PassoEst)}),
            TraduciFormato("Passo asse Nord: %s", {FissoGriglia(d.PassoNord)}),
            TraduciFormato("Caposaldo: %s", {FissoGriglia(d.Caposaldo)}),
            QString(8, ' ')};
}

// Twelve characters in either case, so that columns line up: 1.5 becomes "1.500" after seven
// spaces, and an unknown reading becomes twelve spaces. A longer number is cut on the right.
QString CellaGriglia(double lettura) {
    if (!LetturaNota(lettura))
        return QString(12, ' ');
    return FissoGriglia(lettura).left(12).rightJustified(12);
}

QString RigaLetture(const Tabella& g, int r) {
    QString riga;
    for (int c = 0; c < g.Struttura().size(); ++c)
        riga += CellaGriglia(g.LeggiReale(r, c));
    return riga;
}

// The mean of the readings (or of C - r) of a row or a column; nothing without readings.
struct MediaGriglia {
    // Valore divides by Quanti, so callers test Quanti for 0 first.
    double Somma = 0;
    int Quanti = 0;
    void Aggiungi(double v) { Somma += v, ++Quanti; }
    double Valore() const { return Somma / Quanti; }
};

// Calls f(row, column, reading) for the known readings only, along each row and then down. That
// order decides which node gets which number when points are created.
template <class F> void PerNodo(const Tabella& g, F&& f) {
    for (int r = 0; r < g.ContaRecord(); ++r)
        for (int c = 0; c < g.Struttura().size(); ++c) {
            const double v = g.LeggiReale(r, c);
            if (LetturaNota(v))
                f(r, c, v);
        }
}

// The point rows by their coordinates as the table writes them.
class PuntiPerPosizione {
  public:
    // Without `scelto` every row not deleted is taken. Existing points are keyed by the text in
    // the table and new ones by their value written with the field's own decimals, so both meet on
    // equal text rather than on equal doubles. With 3 decimals, 10.0004 finds a point stored as
    // 10.000.
    explicit PuntiPerPosizione(const Tabella& punti, const std::function<bool(int)>& scelto = {})
        : Est(punti.PosizioneCampo("EST")), Nord(punti.PosizioneCampo("NORD")),
          DecEst(Est >= 0 ? punti.Struttura()[Est].Decimali : 3),
          DecNord(Nord >= 0 ? punti.Struttura()[Nord].Decimali : 3) {
        for (int r = 0; r < punti.ContaRecord(); ++r)
            if (!punti.Cancellato(r) && (!scelto || scelto(r)))
                Aggiungi(punti.LeggiTesto(r, Est).trimmed(), punti.LeggiTesto(r, Nord).trimmed(),
                         r);
    }
    // Returns the point row, or -1 when no point has these written coordinates.
    int Trova(double e, double n) const {
        return Righe.value(Chiave(FissoGriglia(e, DecEst), FissoGriglia(n, DecNord)), -1);
    }
    void Aggiungi(double e, double n, int r) {
        Aggiungi(FissoGriglia(e, DecEst), FissoGriglia(n, DecNord), r);
    }

  private:
    void Aggiungi(const QString& e, const QString& n, int r) {
        // The first row at a place wins; later points with the same coordinates are never returned
        // by Trova.
        if (!Righe.contains(Chiave(e, n)))
            Righe.insert(Chiave(e, n), r);
    }
    // The separator keeps the two numbers apart, so that different pairs cannot run together into
    // one key.
    static QString Chiave(const QString& e, const QString& n) { return e + '|' + n; }
    int Est, Nord, DecEst, DecNord;
    QHash<QString, int> Righe;
};

// Writes DESCR, ORIGINE and DATA of the model's row of the job's model-info table.
void AggiornaInfoGriglia(const QString& lavoro, const QString& colonna, bool descrizione) {
    Tabella info, punti;
    if (!info.Apri(GlobaliLavoro.CartellaLavori + lavoro + ".VEF") ||
        !punti.Apri(GlobaliLavoro.CartellaLavori + lavoro + ".VEW")) {
        MostraErrore(Traduci("Attenzione: impossibile aprire il lavoro"), MB_OK | MB_ICONWARNING);
        return;
    }
    // Runs before the search below, which only updates rows it finds and adds none. `colonna` must
    // already be in upper case, since only the table's side of the comparison is converted.
    AggiornaInfoModelli(&info, &punti);
    for (int r = 0; r < info.ContaRecord(); ++r)
        if (info.LeggiTesto(r, "CAMPO").trimmed().toUpper() == colonna) {
            // ORIGINE and DESCR are rewritten only on request, while DATA is set on each call.
            if (descrizione) {
                info.ScriviTesto(r, "DESCR", Traduci("Input a griglia"));
                info.ScriviTesto(r, "ORIGINE", "GR");
            }
            info.ScriviTesto(r, "DATA", QDate::currentDate().toString("dd/MM/yyyy"));
        }
    info.Chiudi();
}

// Returns false in all cases, so that a caller can warn and fail in one return statement. The text
// is read as UTF-8 because some messages have accented letters.
bool AvvisaGriglia(const char* testo) {
    MostraMessaggio(Traduci(QString::fromUtf8(testo)), MB_OK | MB_ICONWARNING);
    return false;
}

QString FilePuntiLavoro(const QString& lavoro) {
    return GlobaliLavoro.CartellaLavori + lavoro + ".VEW";
}

// The chosen job exists and a model is chosen; false after the message.
bool RichiestaCompleta(const RichiestaGriglia& richiesta, const char* senzaModello) {
    if (!QFile::exists(RisolviPercorso(FilePuntiLavoro(richiesta.Lavoro))))
        return AvvisaGriglia("Attenzione: il lavoro specificato non esiste");
    if (richiesta.Modello.isEmpty())
        return AvvisaGriglia(senzaModello);
    return true;
}

// STRUCT.INF [INPUT_GRIGLIA] C1: the elevation fields of a grid ("type, kind, width,
// decimals").
constexpr Impostazione<QString> CampoGriglia{FileDatoAllaChiamata, "INPUT_GRIGLIA", "C1",
                                             "A,N,13,3"};

} // namespace

QString FileGriglia(const QString& lavoro) {
    return GlobaliLavoro.CartellaLavori + lavoro + ".ver";
}

bool LeggiDefinizioneGriglia(const QString& lavoro, DefinizioneGriglia& definizione) {
    Tabella archivio;
    int riga = -1;
    if (!ApriRecordLavoro(archivio, lavoro, riga))
        return false;
    for (int k = 0; k < 5; ++k)
        *ValoriDefinizione(definizione, k) = archivio.LeggiReale(riga, CampiDefinizione[k]);
    return true;
}

bool ScriviDefinizioneGriglia(const QString& lavoro, const DefinizioneGriglia& definizione) {
    Tabella archivio;
    int riga = -1;
    if (!ApriRecordLavoro(archivio, lavoro, riga))
        return false;
    // A copy, because ValoriDefinizione hands out pointers to values that can be changed and the
    // argument is const.
    DefinizioneGriglia d = definizione;
    for (int k = 0; k < 5; ++k)
        archivio.ScriviReale(riga, CampiDefinizione[k], *ValoriDefinizione(d, k));
    return archivio.Chiudi();
}

// The one test for "no reading", used for elevations too. It compares within a tolerance because
// the value may have been through a table field with few decimals.
bool LetturaNota(double lettura) {
    return std::abs(lettura - QuotaSconosciuta) >= TolleranzaGeometrica;
}

// Resizes the grid by building a new table in a scratch file, copying the old rows into it and
// then putting it in place of the old file. Returns 0, or the number of the failed step: 1 sizes
// or field width, 2 scratch creation, 3 saving it, 4 copying the old grid, 5 replacing or
// reopening. On a failure `griglia` stays closed, so the caller must not go on using it.
int RidefinisciTabellaGriglia(Tabella& griglia, const QString& lavoro, int righe, int colonne) {
    // Closed first because its file is read again below and then replaced.
    griglia.Chiudi();
    const auto fallisce = [](int passo) {
        MostraErrore(TraduciFormato("Attenzione: errore durante la definizione della griglia (%s)",
                                    {QString::number(passo)}),
                     MB_OK | MB_ICONERROR);
        return passo;
    };
    const QStringList parti =
        CampoGriglia.ValoreIn(RisolviPercorso(StatoCAD.CartellaProgramma + "STRUCT.INF"))
            .split(',');
    // "A,N,13,3" gives width 13 and 3 decimals. A short or unreadable setting gives width 0, which
    // the next test refuses.
    const int larghezza = parti.value(2).trimmed().toInt(), decimali = parti.value(3).toInt();
    if (righe < 1 || colonne < 1 || colonne > MassimoColonneGriglia || larghezza < 1)
        return fallisce(1);
    QList<DefinizioneCampo> campi;
    for (int c = 1; c <= colonne; ++c)
        campi.append({QStringLiteral("A%1").arg(c), 'N', larghezza, decimali});
    const QString temporanea = FileAppoggio(lavoro + SuffissoGriglia);
    Tabella nuova;
    if (!nuova.Crea(temporanea, campi))
        return fallisce(2);
    // The scratch table goes whatever way the rebuild ends.
    const auto lascia = [&](int passo) {
        nuova.Abbandona();
        QFile::remove(temporanea);
        return fallisce(passo);
    };
    const QString file = FileGriglia(lavoro);
    // Names of the columns the old grid had, in upper case. It stays empty when there is no old
    // file, and then there are no copied rows to fill either.
    QSet<QString> vecchi;
    if (QFile::exists(RisolviPercorso(file))) {
        Tabella vecchia;
        if (!vecchia.Apri(file) || !nuova.AggiungiDa(vecchia))
            return lascia(4);
        for (const DefinizioneCampo& c : vecchia.Struttura())
            vecchi.insert(c.Nome.toUpper());
    }
    // Columns that are new to the copied rows are marked as without reading, since LetturaNota
    // knows only that value as unknown. Going from 3 rows by 2 columns to 4 by 3 fills A3 in the
    // three old rows here, and the loop that appends rows adds the fourth with all its cells
    // unknown.
    for (int r = 0; r < nuova.ContaRecord(); ++r)
        for (int c = 0; c < colonne; ++c)
            if (!vecchi.contains(campi[c].Nome))
                nuova.ScriviReale(r, c, QuotaSconosciuta);
    // Surplus rows at the south end are only marked here and go with Compatta. They still count in
    // ContaRecord, so the loop after this one adds nothing when the grid shrinks.
    for (int r = righe; r < nuova.ContaRecord(); ++r)
        nuova.Cancella(r);
    while (nuova.ContaRecord() < righe) {
        const int r = nuova.Aggiungi();
        for (int c = 0; c < colonne; ++c)
            nuova.ScriviReale(r, c, QuotaSconosciuta);
    }
    if (!nuova.Compatta() || !nuova.Chiudi())
        return lascia(3);
    // The old grid stays in place until this point, so the earlier failures leave it as it was.
    TransazioneLavoro transazione(lavoro, Traduci("Definizione della griglia"));
    transazione.AggiungiCopiaFile(temporanea, file);
    const bool sostituita = transazione.Conferma();
    // The scratch file is removed whether or not the replacement worked, and before the result is
    // tested, so that no return leaves it behind.
    QFile::remove(temporanea);
    if (!sostituita || !griglia.Apri(file))
        return fallisce(5);
    return 0;
}

QStringList RigheStampaLetture(const Tabella& griglia, const QString& lavoro,
                               const DefinizioneGriglia& d) {
    QStringList righe = Intestazione("STAMPA LETTURE ALLA STADIA", lavoro, d);
    for (int r = 0; r < griglia.ContaRecord(); ++r)
        righe << RigaLetture(griglia, r);
    return righe;
}

// Prints under each row of readings a row of progressive numbers, from 1, west to east and then
// south. Cells without a reading stay blank and use up no number.
QStringList RigheStampaGrigliaQuote(const Tabella& griglia, const QString& lavoro,
                                    const DefinizioneGriglia& d) {
    QStringList righe = Intestazione("STAMPA GRIGLIA QUOTE E NUMERAZIONE PUNTI", lavoro, d);
    int numero = 0;
    for (int r = 0; r < griglia.ContaRecord(); ++r) {
        righe << RigaLetture(griglia, r);
        QString numeri;
        for (int c = 0; c < griglia.Struttura().size(); ++c)
            numeri += LetturaNota(griglia.LeggiReale(r, c))
                          ? QString::number(++numero).rightJustified(10) + "  "
                          : QString(12, ' ');
        righe << numeri << QString(12, ' ');
    }
    return righe;
}

QStringList RigheStampaQuoteMedie(const Tabella& griglia, const QString& lavoro,
                                  const DefinizioneGriglia& d) {
    QStringList righe =
        Intestazione("STAMPA QUOTA MEDIA PER RIGA-COLONNA E QUOTA MEDIA GENERALE", lavoro, d);
    righe << Traduci("Valori riferiti al caposaldo");
    std::vector<MediaGriglia> perRiga(size_t(griglia.ContaRecord())),
        perColonna(size_t(griglia.Struttura().size()));
    MediaGriglia generale;
    PerNodo(griglia, [&](int r, int c, double v) {
        perRiga[size_t(r)].Aggiungi(d.Caposaldo - v);
        perColonna[size_t(c)].Aggiungi(d.Caposaldo - v);
        generale.Aggiungi(d.Caposaldo - v);
    });
    // Collects the means of the rows and then of the columns, each with weight one however many
    // readings it has. `elenca` adds to it as it prints, so its line must come after both calls.
    MediaGriglia medie;
    const auto elenca = [&](const std::vector<MediaGriglia>& gruppi, const char* conPunti,
                            const char* senza) {
        for (size_t k = 0; k < gruppi.size(); ++k) {
            const QString numero = QString::number(k + 1);
            if (gruppi[k].Quanti == 0) {
                righe << TraduciFormato(senza, {numero});
                continue;
            }
            righe << TraduciFormato(conPunti, {numero, FissoGriglia(gruppi[k].Valore())});
            medie.Aggiungi(gruppi[k].Valore());
        }
    };
    elenca(perRiga, "Riga %s quota media: %s", "Riga %s: nessun punto trovato");
    elenca(perColonna, "Colonna %s quota media: %s", "Colonna %s: nessun punto trovato");
    righe << QString(7, ' ');
    if (medie.Quanti > 0)
        righe << TraduciFormato("Quota media per righe e colonne: %s",
                                {FissoGriglia(medie.Valore())});
    if (generale.Quanti > 0)
        righe << TraduciFormato("Quota media generale: %s", {FissoGriglia(generale.Valore())});
    return righe;
}

// Works on the mean readings, not on elevations: Caposaldo would cancel out in the differences.
QStringList RigheStampaPendenzeMedie(const Tabella& griglia, const QString& lavoro,
                                     const DefinizioneGriglia& d) {
    QStringList righe = Intestazione("STAMPA PENDENZE MEDIE PER RIGA E PER COLONNA", lavoro, d);
    std::vector<MediaGriglia> perRiga(size_t(griglia.ContaRecord())),
        perColonna(size_t(griglia.Struttura().size()));
    PerNodo(griglia, [&](int r, int c, double v) {
        perRiga[size_t(r)].Aggiungi(v);
        perColonna[size_t(c)].Aggiungi(v);
    });
    // Readings fall where the ground rises: the slope towards North is row k + 1 (south)
    // minus row k, towards East column k minus column k + 1.
    const auto pendenze = [&](const std::vector<MediaGriglia>& gruppi, double passo, bool versoNord,
                              const char* riga, const char* totale, const char* nota) {
        MediaGriglia tutte;
        for (size_t k = 0; k + 1 < gruppi.size(); ++k) {
            // A row or column without readings drops both pairs it belongs to; no slope is worked
            // out across the gap, because the distance would no longer be one step.
            if (gruppi[k].Quanti == 0 || gruppi[k + 1].Quanti == 0)
                continue;
            const double differenza = gruppi[k + 1].Valore() - gruppi[k].Valore();
            // With mean readings 2 and 3 and a step of 10, rows 1 - 2 give (3 - 2) / 10 = 0.1, a
            // climb towards North, while columns 1 - 2 give -0.1, a descent towards East.
            const double pendenza = (versoNord ? differenza : -differenza) / passo;
            righe << TraduciFormato(
                riga, {QString::number(k + 1), QString::number(k + 2), FissoGriglia(pendenza, 5)});
            tutte.Aggiungi(pendenza);
        }
        righe << QString(7, ' ');
        // The total is the plain mean of the slopes printed above; with no usable pair neither it
        // nor the note is printed.
        if (tutte.Quanti > 0)
            righe << TraduciFormato(totale, {FissoGriglia(tutte.Valore(), 5)}) << Traduci(nota);
    };
    pendenze(perRiga, d.PassoNord, true, "Pendenza media righe %s - %s: %s",
             "Pendenza media totale asse Nord: %s", "N.B.: Positiva se in salita verso Nord");
    righe << QString(7, ' ') << QString(7, ' ');
    pendenze(perColonna, d.PassoEst, false, "Pendenza media colonne %s - %s: %s",
             "Pendenza media totale asse Est: %s", "N.B.: Positiva se in salita verso Est");
    return righe;
}

// Writes each node's elevation into one model column of the chosen job. A point already at the
// node's coordinates is reused and only that column changes; otherwise a point is added. With
// Sovrascrivi the old points are deleted first.
bool EsportaGriglia(const Tabella& griglia, const DefinizioneGriglia& d,
                    const RichiestaGriglia& richiesta) {
    const QString file = FilePuntiLavoro(richiesta.Lavoro);
    if (!RichiestaCompleta(richiesta, "Attenzione: è necessario specificare lo strato/modello "
                                      "su cui esportare i dati"))
        return false;
    Tabella punti;
    if (!punti.Apri(file))
        return AvvisaGriglia("Attenzione: impossibile accedere al lavoro specificato");
    QString colonna;
    if (richiesta.Modello == VoceNuovoModello()) {
        // Success comes back as a negative number, minus that of the new model: -3 means column
        // QUOTA3. Zero or more is a failure.
        const int nuovo = AggiungiModelloPunti(punti, richiesta.Lavoro, true, 0, QuotaSconosciuta);
        if (nuovo >= 0)
            return AvvisaGriglia("Attenzione: impossibile aggiungere un nuovo strato/modello");
        colonna = QStringLiteral("QUOTA%1").arg(-nuovo);
    } else {
        colonna = CercaCampoModello(&punti, richiesta.Lavoro, richiesta.Modello).toUpper();
        if (colonna.isEmpty())
            return AvvisaGriglia(
                "Attenzione: impossibile accedere allo strato/modello specificato");
    }
    // Taken before new points are added, when the count still tells whether there were rows to
    // delete; it chooses between Compatta and Salva at the end.
    const bool cancellati = richiesta.Sovrascrivi && punti.ContaRecord() > 0;
    if (richiesta.Sovrascrivi)
        for (int r = 0; r < punti.ContaRecord(); ++r)
            punti.Cancella(r);
    const QStringList modelli = LeggiModelliPunti(&punti, richiesta.Lavoro);
    // Built after the deletions, because it skips deleted rows: a node must not be written to a
    // point that is about to go.
    PuntiPerPosizione posizioni(punti);
    PerNodo(griglia, [&](int r, int c, double v) {
        const double e = EstNodo(d, c), n = NordNodo(d, r);
        int riga = posizioni.Trova(e, n);
        if (riga < 0) {
            // The number comes from the row count, which includes deleted rows, so it grows with
            // each point added in this run.
            const QString numero = QString::number(Tabella::Recno(punti.ContaRecord()));
            riga = AggiungiPuntoSenzaQuote(punti, modelli,
                                           richiesta.SenzaNumero ? "X" + numero : numero, e, n);
            // Lets a later node that rounds to the same written coordinates find this point
            // instead of adding a second one.
            posizioni.Aggiungi(e, n, riga);
        }
        punti.ScriviReale(riga, colonna, d.Caposaldo - v);
    });
    if (!(cancellati ? punti.Compatta() : punti.Salva()))
        return AvvisaGriglia("Attenzione: impossibile accedere al lavoro specificato");
    punti.Chiudi();
    if (richiesta.InfoModelli)
        AggiornaInfoGriglia(richiesta.Lavoro, colonna, richiesta.Descrizione);
    return true;
}

// Finds the north-west corner of the points that have an elevation in the model, which is where a
// grid's row 0 and column 0 lie. The two values may come from different points: (10, 50) and (30,
// 80) give est 10 and nord 80. When false is returned, est and nord are unchanged.
bool PrimoPuntoImportazione(const QString& lavoro, const QString& modello, double& est,
                            double& nord) {
    Tabella punti;
    if (!punti.Apri(FilePuntiLavoro(lavoro)))
        return false;
    const int campo = punti.PosizioneCampo(CercaCampoModello(&punti, lavoro, modello));
    if (campo < 0)
        return false;
    bool trovato = false;
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        if (punti.Cancellato(r) || punti.LeggiTesto(r, campo).trimmed().isEmpty())
            continue;
        const double e = punti.LeggiReale(r, "EST"), n = punti.LeggiReale(r, "NORD");
        est = trovato ? std::min(est, e) : e;
        nord = trovato ? std::max(nord, n) : n;
        trovato = true;
    }
    return trovato;
}

// Fills grid rows with readings worked out from the triangles of a model in another job or in this
// one. The request, the triangles and the size limits are checked before the grid is touched.
// Without Sovrascrivi the present rows stay and the imported ones go below them.
bool ImportaGriglia(Tabella& griglia, const QString& lavoroCorrente, const DefinizioneGriglia& d,
                    const RichiestaGriglia& richiesta) {
    if (!RichiestaCompleta(richiesta, "Attenzione: è necessario specificare lo strato/modello "
                                      "da cui importare i dati"))
        return false;
    double maxE = 0, maxN = 0, minE = 0, minN = 0;
    if (CalcolaEstensionePunti(nullptr, richiesta.Lavoro + ".VEW", maxE, maxN, minE, minN))
        return AvvisaGriglia("Attenzione: impossibile trovare dei punti nella zona specificata");
    // Counts the rows from the origin down to the southernmost point, rounded to the nearest step,
    // plus the origin's own: NordG 100, minN 62 and step 10 give 3.8, so 4 + 1 = 5 rows, from 100
    // to 60. An origin well outside the points gives 0 or less and is refused.
    const int righe = int(std::nearbyint((d.NordG - minN) / d.PassoNord)) + 1;
    const int colonne = int(std::nearbyint((maxE - d.EstG) / d.PassoEst)) + 1;
    if (righe <= 0 || colonne <= 0)
        return AvvisaGriglia("Attenzione: impossibile trovare dei punti nella zona specificata");
    const QString colonna =
        CercaCampoModello(nullptr, richiesta.Lavoro, richiesta.Modello).toUpper();
    if (colonna.isEmpty())
        return AvvisaGriglia("Attenzione: impossibile accedere allo strato/modello specificato");
    Tabella triangoli;
    if (!triangoli.Apri(GlobaliLavoro.CartellaLavori + richiesta.Lavoro + ".VET"))
        return AvvisaGriglia("Attenzione: impossibile accedere al lavoro specificato");
    bool haTriangoli = false;
    const int quota = triangoli.PosizioneCampo("QUOTA");
    for (int r = 0; r < triangoli.ContaRecord() && !haTriangoli; ++r)
        haTriangoli = !triangoli.Cancellato(r) &&
                      triangoli.LeggiTesto(r, quota).trimmed().toUpper() == colonna;
    if (!haTriangoli)
        return AvvisaGriglia(
            "Attenzione: impossibile trovare i triangoli dello strato/modello specificato");
    const int tenute = richiesta.Sovrascrivi ? 0 : griglia.ContaRecord();
    if (tenute + righe > MassimoRigheGriglia || colonne > MassimoColonneGriglia)
        return AvvisaGriglia(
            "Attenzione: la griglia supera il numero massimo di righe o di colonne");
    // A grid rebuilt to the size needed: the kept rows first, then the imported ones.
    if (richiesta.Sovrascrivi) {
        // The rebuild copies whatever rows the grid's file holds, so the old ones are removed for
        // good first; otherwise they would come back in front of the imported ones.
        for (int r = 0; r < griglia.ContaRecord(); ++r)
            griglia.Cancella(r);
        if (!griglia.Compatta())
            return false;
    }
    if (RidefinisciTabellaGriglia(griglia, lavoroCorrente, tenute + righe, colonne) != 0)
        return false;
    FaseAttesa attesa(Traduci("Importazione griglia..."), righe);
    for (int r = tenute; r < griglia.ContaRecord(); ++r) {
        attesa.Avanza(r - tenute + 1);
        for (int c = 0; c < colonne; ++c) {
            // The row is counted from the first imported one, so that it falls on NordG even when
            // older rows lie above it in the table.
            const double z =
                CalcolaQuotaSuTriangoli(triangoli, colonna, EstNodo(d, c), NordNodo(d, r - tenute));
            // The inverse of the export: with Caposaldo 105 an elevation of 101.2 is stored as
            // 3.8, and 105 - 3.8 gives it back. Nodes where no elevation was found stay without
            // reading.
            griglia.ScriviReale(r, c, LetturaNota(z) ? d.Caposaldo - z : QuotaSconosciuta);
        }
    }
    return griglia.Salva();
}

namespace {

// The grid's points in the points table during the conversion: node -> point row.
struct PuntiGriglia {
    std::vector<int> Righe; // row * colonne + column -> point row, -1 without reading
    int Colonne = 0;
    // Answers -1 outside the grid as well as for an empty cell, so the outline code can ask for
    // neighbours beyond the edge. The column needs its own test: with 4 columns, In(0, 4) would
    // otherwise read row 1, column 0.
    int In(int r, int c) const {
        return r < 0 || c < 0 || c >= Colonne || size_t(r * Colonne + c) >= Righe.size()
                   ? -1
                   : Righe[size_t(r * Colonne + c)];
    }
};

// The lines of QUOTA1 between grid points, each pair once in either order.
class NuoveLinee {
  public:
    NuoveLinee(Tabella& linee, const Tabella& punti) : Linee(linee), Punti(punti) {}
    // A missing point or a pair already added is ignored without notice, so the first type given
    // to a pair stays. That is why the outline is built before the discontinuities. Only pairs
    // added through this object are known, not rows already in the table.
    void Aggiungi(int a, int b, const QString& tipo) {
        if (a < 0 || b < 0)
            return;
        const QString pa = Punti.LeggiTesto(a, "NUM").trimmed(),
                      pb = Punti.LeggiTesto(b, "NUM").trimmed();
        if (Coppie.contains(pa + '\n' + pb) || Coppie.contains(pb + '\n' + pa))
            return;
        Coppie.insert(pa + '\n' + pb);
        const int r = Linee.Aggiungi();
        Linee.ScriviTesto(r, "PA", pa);
        Linee.ScriviTesto(r, "PB", pb);
        Linee.ScriviTesto(r, "TPL", tipo);
        Linee.ScriviTesto(r, "QUOTA", "QUOTA1");
    }

  private:
    Tabella& Linee;
    const Tabella& Punti;
    QSet<QString> Coppie;
};

// Takes as outline each segment between two neighbouring points that lacks a full pair of points
// on one of its sides, so the edges of inner holes count too. The four passes look north, south,
// east and west. A full 3 by 3 grid gives 8 outline lines, and the 4 inner segments are left to
// Discontinuita.
void ContornoMetodoA(const PuntiGriglia& g, int righe, NuoveLinee& linee) {
    const int colonne = g.Colonne;
    const auto orizzontale = [&](int i, int j, int vicina) {
        if (g.In(i, j) >= 0 && g.In(i, j + 1) >= 0 &&
            (g.In(vicina, j) < 0 || g.In(vicina, j + 1) < 0))
            linee.Aggiungi(g.In(i, j), g.In(i, j + 1), LineaContorno);
    };
    const auto verticale = [&](int i, int j, int vicina) {
        if (g.In(i, j) >= 0 && g.In(i + 1, j) >= 0 &&
            (g.In(i, vicina) < 0 || g.In(i + 1, vicina) < 0))
            linee.Aggiungi(g.In(i, j), g.In(i + 1, j), LineaContorno);
    };
    for (int i = 0; i < righe; ++i)
        for (int j = 0; j + 1 < colonne; ++j)
            orizzontale(i, j, i - 1);
    for (int i = righe - 1; i >= 0; --i)
        for (int j = 0; j + 1 < colonne; ++j)
            orizzontale(i, j, i + 1);
    for (int j = 0; j < colonne; ++j)
        for (int i = 0; i + 1 < righe; ++i)
            verticale(i, j, j + 1);
    for (int j = colonne - 1; j >= 0; --j)
        for (int i = 0; i + 1 < righe; ++i)
            verticale(i, j, j - 1);
}

// Makes a single ring around the grid, going clockwise from the north-west: the northernmost point
// of each column, the last column downwards, the southernmost points from east to west, then the
// first column upwards. Unlike method A it ignores inner holes and may join points that are not
// neighbours on the grid.
void ContornoMetodoB(const PuntiGriglia& g, int righe, Tabella& punti, NuoveLinee& linee) {
    const int colonne = g.Colonne;
    std::vector<int> marcati;
    const auto marca = [&](int p) {
        // Corners and columns with a single point are met more than once; keeping the first visit
        // prevents the ring from passing through a point twice. A full 3 by 3 grid gets GC1 to
        // GC8.
        if (p < 0 || std::find(marcati.begin(), marcati.end(), p) != marcati.end())
            return;
        marcati.push_back(p);
        // Replaces the "G_" mark; PuntoDellaGriglia knows both, so the next conversion still
        // removes these points.
        punti.ScriviTesto(p, "GR", QStringLiteral("GC%1").arg(marcati.size()));
    };
    for (int j = 0; j < colonne; ++j)
        for (int i = 0; i < righe; ++i)
            if (g.In(i, j) >= 0) {
                marca(g.In(i, j));
                break;
            }
    for (int i = 0; i + 1 < righe; ++i)
        marca(g.In(i, colonne - 1));
    for (int j = colonne - 1; j >= 0; --j)
        for (int i = righe - 1; i >= 0; --i)
            if (g.In(i, j) >= 0) {
                marca(g.In(i, j));
                break;
            }
    for (int i = righe - 1; i >= 1; --i)
        marca(g.In(i, 0));
    for (size_t k = 0; k + 1 < marcati.size(); ++k)
        linee.Aggiungi(marcati[k], marcati[k + 1], LineaContorno);
    // Closes the ring. With two points the closing line would be the first one reversed.
    if (marcati.size() > 2)
        linee.Aggiungi(marcati.back(), marcati.front(), LineaContorno);
}

// Offers every pair of neighbouring points, outline included; NuoveLinee refuses those the outline
// already took, so what is added is the rest.
void Discontinuita(const PuntiGriglia& g, int righe, NuoveLinee& linee) {
    for (int i = 0; i < righe; ++i)
        for (int j = 0; j + 1 < g.Colonne; ++j)
            if (g.In(i, j) >= 0 && g.In(i, j + 1) >= 0)
                linee.Aggiungi(g.In(i, j), g.In(i, j + 1), LineaDiscontinuita);
    for (int j = 0; j < g.Colonne; ++j)
        for (int i = 0; i + 1 < righe; ++i)
            if (g.In(i, j) >= 0 && g.In(i + 1, j) >= 0)
                linee.Aggiungi(g.In(i, j), g.In(i + 1, j), LineaDiscontinuita);
}

// Marks of the points a conversion made: "G_" and the outline's "GC<n>"; any other value of
// GR (a survey code such as "GPS") belongs to the user.
bool PuntoDellaGriglia(const QString& gr) {
    static const QRegularExpression contorno(QStringLiteral("^GC[0-9]+$"));
    const QString g = gr.trimmed().toUpper();
    return g == "G_" || contorno.match(g).hasMatch();
}

} // namespace

// Replaces the points and, with `linee`, the QUOTA1 lines left by an earlier conversion with those
// of the present grid. Points are created first because lines are built from their rows and
// numbers. Points and lines are then written in one transaction, so that neither is replaced
// without the other.
bool ConvertiGriglia(const Tabella& griglia, const QString& lavoro, const DefinizioneGriglia& d,
                     bool linee, MetodoContorno metodo, bool infoModelli) {
    const QString file = FilePuntiLavoro(lavoro);
    if (!QFile::exists(RisolviPercorso(file)))
        return AvvisaGriglia("Attenzione: il lavoro specificato non esiste");
    Tabella punti, tabLinee;
    if (!punti.Apri(file) ||
        (linee && !tabLinee.Apri(GlobaliLavoro.CartellaLavori + lavoro + ".VEC")))
        return AvvisaGriglia("Attenzione: impossibile accedere al lavoro specificato");
    if (punti.PosizioneCampo("QUOTA1") < 0 &&
        AggiungiModelloPunti(punti, lavoro, true, 1, QuotaSconosciuta) >= 0)
        return AvvisaGriglia("Attenzione: impossibile aggiungere un nuovo strato/modello");
    FaseAttesa attesa(Traduci("Eliminazione punti griglia precedente"), punti.ContaRecord(), 1000);
    const int gr = punti.PosizioneCampo("GR");
    // Only points bearing a grid mark go; surveyed points stay, even where a node falls on them,
    // since no search by position is made here.
    for (int r = 0; r < punti.ContaRecord(); ++r)
        if (PuntoDellaGriglia(punti.LeggiTesto(r, gr)))
            punti.Cancella(r);
    const QStringList modelli = LeggiModelliPunti(&punti, lavoro);
    PuntiGriglia nodi;
    nodi.Colonne = int(griglia.Struttura().size());
    // Starts with no point anywhere; cells without a reading keep -1, and the line functions pass
    // over them.
    nodi.Righe.assign(size_t(griglia.ContaRecord()) * size_t(nodi.Colonne), -1);
    PerNodo(griglia, [&](int r, int c, double v) {
        const QString numero = QString::number(Tabella::Recno(punti.ContaRecord()));
        const int p =
            AggiungiPuntoSenzaQuote(punti, modelli, "GR" + numero, EstNodo(d, c), NordNodo(d, r));
        punti.ScriviTesto(p, gr, "G_");
        punti.ScriviReale(p, "QUOTA1", d.Caposaldo - v);
        nodi.Righe[size_t(r * nodi.Colonne + c)] = p;
    });
    if (linee) {
        attesa.Fase(Traduci("Eliminazione contorni griglia precedente"), 1);
        const int quota = tabLinee.PosizioneCampo("QUOTA");
        // Goes by model alone, so each QUOTA1 line is deleted, whatever its type or origin.
        // NuoveLinee can then start with an empty list of pairs.
        for (int r = 0; r < tabLinee.ContaRecord(); ++r)
            if (tabLinee.LeggiTesto(r, quota).trimmed().toUpper() == "QUOTA1")
                tabLinee.Cancella(r);
        NuoveLinee nuove(tabLinee, punti);
        attesa.Fase(Traduci("Scansione contorni"), 1);
        // With any other method no outline is made and all segments become discontinuities.
        if (metodo == MetodoA)
            ContornoMetodoA(nodi, griglia.ContaRecord(), nuove);
        else if (metodo == MetodoB)
            ContornoMetodoB(nodi, griglia.ContaRecord(), punti, nuove);
        attesa.Fase(Traduci("Scansione discontinuità"), 1);
        Discontinuita(nodi, griglia.ContaRecord(), nuove);
    }
    TransazioneLavoro transazione(lavoro, Traduci("Conversione della griglia"));
    // Deleted rows are left out of the copies, which shifts the row numbers: the rows held in
    // `nodi` are of no use after this.
    const QString vive = QStringLiteral(".NOT. DELETED()");
    transazione.AggiungiCopia(punti, punti.Percorso(), vive);
    if (linee)
        transazione.AggiungiCopia(tabLinee, tabLinee.Percorso(), vive);
    const bool scritto = transazione.Conferma();
    // The transaction has already written the files or refused to, so the open tables are dropped
    // instead of being saved over them.
    punti.Abbandona();
    tabLinee.Abbandona();
    if (!scritto) {
        MostraErrore(transazione.Errore(), MB_OK | MB_ICONERROR);
        return false;
    }
    // Opened again from disk because the check must see the lines as they were written.
    if (linee && tabLinee.Apri(GlobaliLavoro.CartellaLavori + lavoro + ".VEC")) {
        QStringList errori;
        ControllaContDisc(lavoro, tabLinee, true, errori);
        tabLinee.Chiudi();
    }
    if (infoModelli)
        AggiornaInfoGriglia(lavoro, "QUOTA1", true);
    return true;
}
