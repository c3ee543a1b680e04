/*
 * Runs the work behind the volume register: it turns one register row into volumes, then into a
 * report or a new job. The row's two model names choose the computation, either between two models
 * or against whatever lies above or below. Both paths read the job's triangle table, opened here
 * once, and end in the same PezziVolume, which feeds the printing and the saving alike. The rest
 * prepares the register, backs it up and puts it back, keeps the settings and purges triangles
 * without plan area. Steps hand their messages back as EsitoVolumi; one not done and without
 * messages means the user already knows or gave up.
 */
#include "survey/volumes/VELVolumiCalcola.h"

#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELControlloDati.h"
#include "survey/jobs/VELControlloTriangoli.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/volumes/PezziVolume.h"
#include "survey/volumes/VELRelazioniVolumi.h"
#include "survey/volumes/VELVolumeSopraSotto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

using Volumi::IPunti;

namespace {

// Both words are upper case because they are compared with values that have gone through
// NomeNormalizzato; they are stored untranslated and translated only for display or when matching
// typed text.
const QString Sopra = QStringLiteral("SOPRA");
const QString Sotto = QStringLiteral("SOTTO");

struct ColonnaRegistro {
    const char* Titolo;
    int Larghezza;
};
// The position in this array is the column number, and also the number in the settings key of the
// title: entry 0 goes with PianiTitoloC0, entry 14 with PianiTitoloC14. Inserting an entry in the
// middle would shift the titles users have customised.
constexpr ColonnaRegistro ColonneRegistro[] = {
    {"Str/Mod A", 81},
    {"Area Piana A", 135},
    {"Triang. A", 72},
    {"Str/Mod B", 81},
    {"Area Piana B", 135},
    {"Triang. B", 72},
    {"Vol. Sterro", 135},
    {"Vol. Riporto", 135},
    {"Vol. Scarto", 135},
    {"Area 2D Sterro", 135},
    {"Area 2D Riporto", 135},
    {"Area 3D Sterro Mod A", 180},
    {"Area 3D Riporto Mod A", 180},
    {"Area 3D Sterro Mod B", 180},
    {"Area 3D Riporto Mod B", 180},
};

// Plain joining: the folder must already end with its separator and the extension must bring its
// dot, as ".vet" does.
QString FileLavoro(const QString& lavoro, const char* estensione) {
    return GlobaliLavoro.CartellaLavori + lavoro + QString::fromLatin1(estensione);
}

// The current job's triangles, held exclusively; why not, when they are not to be had. The
// hourglass meanwhile: a table of a million triangles a model takes seconds to read before
// the computation's wait window comes.
AvvisoCalcolo ApriTriangoliLavoro(Tabella& tabella) {
    Clessidra clessidra;
    // The empty notice stands for success: callers test the returned value in an if, and only one
    // with a text stops them.
    if (tabella.Apri(FileLavoro(GlobaliLavoro.NomeLavoro, ".vet")))
        return {};
    return AvvisoCalcolo{Traduci("Attenzione: impossibile accedere al lavoro")};
}

// Closes a table the new job's writing filled and its wait window; a write that failed, in
// the rows or at the closing, gives the table's reason.
EsitoVolumi ConcludiScrittura(Tabella& tabella, bool scritti) {
    // The reason is taken before closing, so that the first failed write is reported rather than
    // whatever the closing leaves behind; the closing's own reason is used only when this one is
    // empty.
    const QString errore = tabella.Errore();
    // Chiudi stands on the left so that it runs even when the rows have failed; the other way
    // round, && would skip it and leave the table open.
    scritti = tabella.Chiudi() && scritti;
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    if (!scritti)
        return {false, {ErroreCalcolo(errore.isEmpty() ? tabella.Errore() : errore)}};
    return {true, {}};
}

// The points with both elevations, the second in a model column added for it, into the
// points table `file` of the new job `lavoro`.
EsitoVolumi ScriviPuntiNuovoLavoro(const QString& file, const QString& lavoro,
                                   const PezziVolume& pezzi) {
    Tabella tabella;
    if (ApriTabella(tabella, file) != 0)
        return {};
    // The QUOTA2 column must exist before the loop below writes to it. This exit closes the table
    // itself because it does not pass through ConcludiScrittura.
    if (AggiungiModelloPunti(tabella, lavoro, true, 0, QuotaSconosciuta) > 0) {
        tabella.Chiudi();
        return {false,
                {AvvisoCalcolo{
                    Traduci("Attenzione: errore durante l'accesso all'archivio dei punti")}}};
    }
    const qsizetype punti = pezzi.ContaPunti();
    AggiornaFinestraAttesa(AttesaApri, int(punti), Traduci("Salvataggio punti in corso..."));
    tabella.Riserva(int(punti));
    bool scritti = true;
    for (qsizetype i = 0; i < punti && scritti; ++i) {
        const IPunti p = pezzi.Punto(i);
        const int r = tabella.Aggiungi();
        // The chain stops at the first field that cannot be written, and the loop condition then
        // ends the writing, so no further points are added to a job that will be given up.
        scritti = tabella.ScriviTesto(r, "NUM", p.Nome) && tabella.ScriviReale(r, "EST", p.X) &&
                  tabella.ScriviReale(r, "NORD", p.Y) && tabella.ScriviReale(r, "QUOTA1", p.Z1) &&
                  tabella.ScriviReale(r, "QUOTA2", p.Z2);
        if (i % 1000 == 0)
            AggiornaFinestraAttesa(AttesaProgresso, int(i), QString());
    }
    return ConcludiScrittura(tabella, scritti);
}

// Each piece under QUOTA1 where the first surface is known and under QUOTA2 where the
// second is, the table sorted by QUOTA, into the triangles table `file`.
EsitoVolumi ScriviTriangoliNuovoLavoro(const QString& file, const PezziVolume& pezzi) {
    Tabella tabella;
    if (ApriTabella(tabella, file) != 0)
        return {};
    const qsizetype conta = pezzi.ContaPezzi();
    AggiornaFinestraAttesa(AttesaApri, int(conta), Traduci("Salvataggio triangoli in corso..."));
    // A piece gives at most two rows, one for each surface, so twice the pieces is the upper
    // limit.
    tabella.Riserva(int(2 * conta));
    bool scritti = true;
    std::vector<ITri> blocco;
    for (qsizetype da = 0; da < conta && scritti; da += BloccoPezzi) {
        // Pieces are read in half-open ranges and the last is cut at the total: if a block were
        // 1000, then 2500 pieces would be read as 0-1000, 1000-2000 and 2000-2500. The buffer is
        // reused from one block to the next.
        pezzi.Leggi(da, std::min(da + BloccoPezzi, conta), blocco);
        for (size_t k = 0; k < blocco.size() && scritti; ++k) {
            const ITri& t = blocco[k];
            // A surface needs all three elevations: a single unknown vertex leaves the piece out
            // of that model, while the other surface is still judged separately.
            if (QuotaConosciuta(t.ZA) && QuotaConosciuta(t.ZB) && QuotaConosciuta(t.ZC))
                scritti = ScriviTriangolo(tabella, t, {t.ZA, t.ZB, t.ZC}, "QUOTA1");
            if (scritti && QuotaConosciuta(t.ZR1) && QuotaConosciuta(t.ZR2) &&
                QuotaConosciuta(t.ZR3))
                scritti = ScriviTriangolo(tabella, t, {t.ZR1, t.ZR2, t.ZR3}, "QUOTA2");
        }
        AggiornaFinestraAttesa(AttesaProgresso, int(da), QString());
    }
    // The loop alternates QUOTA1 and QUOTA2 rows piece by piece, so the sort is what brings each
    // model's triangles together. It is skipped after a failed write.
    scritti = scritti && OrdinaTabella(tabella, QStringLiteral("QUOTA"), false) == 0;
    return ConcludiScrittura(tabella, scritti);
}

} // namespace

namespace {

// A template because a table in memory and one written front to back both answer PosizioneCampo;
// the two constructors below share it.
template <class Struttura>
void PosizioniCampiVolumi(const Struttura& tabella, CampiTriangoloVolumi& campi) {
    // Writes through a bare pointer with no check on length: each list must have exactly as many
    // names as its array has places (3, 9 and 8), in the order the row writer assumes.
    const auto posizioni = [&](std::initializer_list<const char*> nomi, int* posizione) {
        for (const char* nome : nomi)
            *posizione++ = tabella.PosizioneCampo(QString::fromLatin1(nome));
    };
    posizioni({"VERTICE_A", "VERTICE_B", "VERTICE_C"}, campi.Vertici.data());
    posizioni({"XA", "YA", "ZA", "XB", "YB", "ZB", "XC", "YC", "ZC"}, campi.Coordinate.data());
    campi.Quota = tabella.PosizioneCampo(QStringLiteral("QUOTA"));
    posizioni(
        {"STERRO", "STERRO1", "STERRO2", "STERRO3", "RIPORTO", "RIPORTO1", "RIPORTO2", "RIPORTO3"},
        campi.Volumi.data());
}

// The row being written in a table held in memory, as a table written front to back offers
// its last record.
struct RigaInMemoria {
    // Held by reference, so the table must outlive this object. Fixing the row number here gives
    // Tabella the same calls, field and value, as ScritturaTabella, and one template can fill rows
    // in both.
    Tabella& T;
    int R;
    bool ScriviTesto(int campo, const QString& valore) { return T.ScriviTesto(R, campo, valore); }
    bool ScriviReale(int campo, double valore) { return T.ScriviReale(R, campo, valore); }
};

// The fields of a triangle row in the row begun, or, in the copy of its twin, only those
// that differ from it.
template <class Riga>
bool ScriviCampiTriangoloVolumi(Riga& riga, const CampiTriangoloVolumi& campi, const ITri& t,
                                const std::array<double, 3>& quote, const QString& modello,
                                bool conVolumi, bool gemella) {
    // The copy already holds vertex names, X, Y and any volumes. Places 2, 5 and 8 of Coordinate
    // are ZA, ZB and ZC, so changing the order of that array means changing these indexes too.
    if (gemella)
        return riga.ScriviTesto(campi.Quota, modello) &&
               riga.ScriviReale(campi.Coordinate[2], quote[0]) &&
               riga.ScriviReale(campi.Coordinate[5], quote[1]) &&
               riga.ScriviReale(campi.Coordinate[8], quote[2]);
    // Same order as Coordinate, with the given elevations in place of the triangle's own: this is
    // how one piece is written once with ZA..ZC and once with ZR1..ZR3.
    const double numeri[] = {t.XA, t.YA, quote[0], t.XB, t.YB, quote[1], t.XC, t.YC, quote[2]};
    bool scritto = riga.ScriviTesto(campi.Vertici[0], t.VERTICE_A) &&
                   riga.ScriviTesto(campi.Vertici[1], t.VERTICE_B) &&
                   riga.ScriviTesto(campi.Vertici[2], t.VERTICE_C) &&
                   riga.ScriviTesto(campi.Quota, modello);
    for (size_t k = 0; k < campi.Coordinate.size(); ++k)
        scritto = scritto && riga.ScriviReale(campi.Coordinate[k], numeri[k]);
    // Without volumes the cut and fill fields are not touched and stay as the new row was begun.
    if (!conVolumi)
        return scritto;
    const double volumi[] = {t.STERRO,  t.STERRO1,  t.STERRO2,  t.STERRO3,
                             t.RIPORTO, t.RIPORTO1, t.RIPORTO2, t.RIPORTO3};
    for (size_t k = 0; k < campi.Volumi.size(); ++k)
        scritto = scritto && riga.ScriviReale(campi.Volumi[k], volumi[k]);
    return scritto;
}

} // namespace

CampiTriangoloVolumi::CampiTriangoloVolumi(const Tabella& tabella) {
    PosizioniCampiVolumi(tabella, *this);
}

CampiTriangoloVolumi::CampiTriangoloVolumi(const ScritturaTabella& tabella) {
    PosizioniCampiVolumi(tabella, *this);
}

// Looks up all 21 field positions by name at each call; a writer of many rows can build
// CampiTriangoloVolumi once and use the overload below.
bool ScriviTriangolo(Tabella& tabella, const ITri& t, const std::array<double, 3>& quote,
                     const QString& modello, bool conVolumi) {
    return ScriviTriangolo(tabella, CampiTriangoloVolumi(tabella), t, quote, modello, conVolumi);
}

bool ScriviTriangolo(Tabella& tabella, const CampiTriangoloVolumi& campi, const ITri& t,
                     const std::array<double, 3>& quote, const QString& modello, bool conVolumi,
                     int gemella) {
    // Row 0 is a valid twin, hence the test on >= 0 rather than on non-zero. A negative row number
    // coming back means that no row was made, and nothing is then written.
    RigaInMemoria riga{tabella, gemella >= 0 ? tabella.Duplica(gemella) : tabella.Aggiungi()};
    return riga.R >= 0 &&
           ScriviCampiTriangoloVolumi(riga, campi, t, quote, modello, conVolumi, gemella >= 0);
}

bool ScriviTriangolo(ScritturaTabella& tabella, const CampiTriangoloVolumi& campi, const ITri& t,
                     const std::array<double, 3>& quote, const QString& modello, bool conVolumi,
                     bool gemella) {
    // AggiungiCopia repeats the record begun last, so a twin has to be written straight after its
    // triangle, with no other row in between.
    return (gemella ? tabella.AggiungiCopia() : tabella.Aggiungi()) &&
           ScriviCampiTriangoloVolumi(tabella, campi, t, quote, modello, conVolumi, gemella);
}

ModelliVolumi LeggiModelliVolumi(const QString& lavoro) {
    // The two lists are read separately and paired by index, so name i belongs to column i; the
    // order here follows the fields of ModelliVolumi, names first.
    return {LeggiNomiModelliPunti(nullptr, lavoro), LeggiModelliPunti(nullptr, lavoro)};
}

QString ModelloMostrato(const ModelliVolumi& modelli, const QString& valore) {
    const QString v = NomeNormalizzato(valore);
    // The two words are tested before the columns, so they keep their meaning even if a model
    // column bore the same name.
    if (v == Sopra || v == Sotto)
        return Traduci(v);
    // Stops at the shorter list, since the two are read separately and nothing here ensures equal
    // lengths.
    for (qsizetype i = 0; i < modelli.Colonne.size() && i < modelli.Nomi.size(); ++i)
        if (NomeNormalizzato(modelli.Colonne[i]) == v)
            return modelli.Nomi[i];
    return {};
}

std::optional<QString> ModelloDigitato(const ModelliVolumi& modelli, const QString& testo) {
    const QString t = NomeNormalizzato(testo);
    // The typed text is compared with the translation but the untranslated word is returned, so a
    // stored register does not depend on the language in use. A model displayed under the same
    // word cannot be reached by typing it.
    for (const QString& parola : {Sopra, Sotto})
        if (t == NomeNormalizzato(Traduci(parola)))
            return parola;
    for (qsizetype i = 0; i < modelli.Colonne.size() && i < modelli.Nomi.size(); ++i)
        if (NomeNormalizzato(modelli.Nomi[i]) == t)
            return modelli.Colonne[i];
    return std::nullopt;
}

QString FileRegistroVolumi() {
    return FileLavoro(GlobaliLavoro.NomeLavoro, ".vep");
}

QString FileCopiaRegistroVolumi() {
    return FileAppoggio(GlobaliLavoro.NomeLavoro + SuffissoCopiaRegistroVolumi);
}

EsitoVolumi CopiaSicurezzaRegistroVolumi() {
    const QString copia = FileCopiaRegistroVolumi();
    // Removed before looking for the register: if the job has none, a copy left by an earlier
    // session would otherwise be put back by RipristinaRegistroVolumi as if it were current.
    QFile::remove(copia);
    if (!EsisteFile(FileRegistroVolumi()))
        return {true, {}};
    QDir().mkpath(QFileInfo(copia).absolutePath());
    if (CopiaFileSovrascrivi(RisolviPercorso(FileRegistroVolumi()), copia))
        return {true, {}};
    return {false,
            {ErroreCalcolo(TraduciFormato("Impossibile fare la copia di sicurezza del file %s",
                                          {FileRegistroVolumi()}))}};
}

EsitoVolumi RipristinaRegistroVolumi() {
    const QString copia = FileCopiaRegistroVolumi();
    // No copy means there was no register to save, which counts as done; a register created since
    // then is left in place.
    if (!QFile::exists(copia))
        return {true, {}};
    if (!CopiaFileSovrascrivi(copia, RisolviPercorso(FileRegistroVolumi())))
        return {false,
                {ErroreCalcolo(TraduciFormato("Impossibile ripristinare il file %s dalla copia %s",
                                              {FileRegistroVolumi(), copia}))}};
    // Reached only after a successful restore, so a failed one keeps the copy and can be tried
    // again.
    QFile::remove(copia);
    return {true, {}};
}

bool PrecompilaRegistroVolumi(Tabella& registro, const ModelliVolumi& modelli) {
    if (modelli.Colonne.size() < 2 || registro.ContaRecord() > 0)
        return false;
    // With columns QUOTA, QUOTA1 and QUOTA2 this gives two rows: QUOTA against QUOTA1 and QUOTA
    // against QUOTA2.
    for (qsizetype i = 1; i < modelli.Colonne.size(); ++i) {
        const int r = registro.Aggiungi();
        registro.ScriviTesto(r, "QUOTA_A", modelli.Colonne[0]);
        registro.ScriviTesto(r, "QUOTA_B", modelli.Colonne[i]);
    }
    registro.Salva();
    return true;
}

QStringList TitoliRegistroVolumi() {
    QStringList titoli;
    for (int c = 0; c < int(std::size(ColonneRegistro)); ++c)
        titoli.append(ZovIni::TitoloColonna(QStringLiteral("PianiTitoloC%1").arg(c),
                                            ColonneRegistro[c].Titolo));
    return titoli;
}

// A column outside the table gets width 0 instead of reading past the array.
int LarghezzaColonnaRegistro(int colonna) {
    return colonna >= 0 && colonna < int(std::size(ColonneRegistro))
               ? ColonneRegistro[colonna].Larghezza
               : 0;
}

namespace {

// Section, key, member and default of each setting; reading and writing both go through this list,
// so a new setting needs its line here. The defaults repeat those in ImpostazioniVolumi and must
// be kept equal to them.
constexpr CampoImpostazioni<ImpostazioniVolumi> CampiVolumi[] = {
    {"VOLUMI", "TipoStampa", &ImpostazioniVolumi::TipoStampa, 0},
    {"VOLUMI", "NuovoLavoro", &ImpostazioniVolumi::NuovoLavoro, false},
    {"VOLUMI", "CercaTriangOrig", &ImpostazioniVolumi::CercaTriangOrig, 1},
};
constexpr GruppoImpostazioni<ImpostazioniVolumi> GruppoVolumi{FileImpostazioniRilievo, CampiVolumi};

} // namespace

ImpostazioniVolumi LeggiImpostazioniVolumi() {
    return GruppoVolumi.Leggi();
}

void ScriviImpostazioniVolumi(const ImpostazioniVolumi& i) {
    GruppoVolumi.Scrivi(i);
}

EsitoVolumi CalcolaRigaVolumi(Tabella& registro, int riga, int tag, bool nuovoLavoro,
                              int tipoStampa, int numerazione) {
    // An invalid row leaves both names empty and so ends in the same message as a row with a
    // missing model.
    const bool valida = riga >= 0 && riga < registro.ContaRecord();
    const QString a = valida ? NomeNormalizzato(registro.LeggiTesto(riga, "QUOTA_A")) : QString();
    const QString b = valida ? NomeNormalizzato(registro.LeggiTesto(riga, "QUOTA_B")) : QString();
    if (a.isEmpty() || b.isEmpty())
        return {
            false,
            {AvvisoCalcolo{Traduci("Attenzione: impossibile accedere ad uno degli strati/modelli "
                                   "specificato")}}};
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    Tabella triangoli;
    if (AvvisoCalcolo inaccessibile = ApriTriangoliLavoro(triangoli))
        return {false, {inaccessibile}};
    PezziVolume pezzi;
    int esito = 0;
    if (b == Sopra || b == Sotto) {
        std::vector<IPunti> punti;
        std::vector<ITri> volume;
        // The triangle table is passed already open because this function holds it exclusively;
        // the results go straight into row `riga` of the register.
        esito = CalcolaVolumeSopraSotto(a, b == Sopra, lavoro, volume, punti, {&registro, riga},
                                        &triangoli);
        // Wrapped in the type the other branch fills, so that saving and printing need not know
        // which computation ran.
        pezzi = PezziVolume(std::move(volume), std::move(punti));
    } else {
        esito = CalcolaVolumiTraModelli(a, b, lavoro, nullptr, {&triangoli, 0}, {&registro, riga},
                                        pezzi);
    }
    // Closed before the result is looked at, so the job's table is released on failure too and is
    // not held during printing or saving.
    triangoli.Chiudi();
    if (esito != 0)
        return {};
    if (tag == TagCalcola) {
        // Only the messages of the saving are kept: the volumes are already in the register, so
        // the row counts as done even if the new job was refused or given up.
        if (nuovoLavoro)
            return {true, SalvaNuovoLavoroVolumi(pezzi).Avvisi};
    } else if (tag >= RelazioneMinima && tag <= RelazioneEstesa) {
        StampaRelazioneVolumi(pezzi, a, b, tag, tipoStampa, numerazione);
    } else {
        // Still done, because the volumes were computed and written before the tag was looked at.
        return {true, {AvvisoCalcolo{Traduci("Attenzione: operazione sconosciuta")}}};
    }
    return {true, {}};
}

EsitoVolumi SalvaNuovoLavoroVolumi(const PezziVolume& pezzi) {
    QString percorso =
        UI().ScegliFileDaSalvare(Traduci("Salva su un nuovo lavoro"), GlobaliLavoro.CartellaLavori,
                                 Traduci("Lavori velMAR (*.vew);;Tutti i files (*.*)"));
    if (percorso.trimmed().isEmpty())
        return {};
    // Nothing of the new job is in the jobs folder before the commit: a stop leaves it either
    // missing, its name free, or whole and listed.
    LavoriNuovi nuovi(Traduci("Salva su un nuovo lavoro"));
    if (nuovi.Prepara(percorso) != 0)
        return {};
    const QString nuovo = QFileInfo(percorso).completeBaseName();
    nuovi.NomeModello(percorso, QStringLiteral("QUOTA1"), Traduci("QUOTA1"));
    nuovi.NomeModello(percorso, QStringLiteral("QUOTA2"), Traduci("QUOTA") + QStringLiteral("2"));
    Clessidra clessidra;
    // Both tables are written at the prepared paths rather than in the jobs folder, and the
    // triangles only once the points have succeeded.
    EsitoVolumi scritto = ScriviPuntiNuovoLavoro(nuovi.Preparato(percorso), nuovo, pezzi);
    if (scritto.Fatto)
        scritto = ScriviTriangoliNuovoLavoro(nuovi.Preparato(FileLavoro(nuovo, ".vet")), pezzi);
    // The && order matters: Conferma is reached only when both tables are complete.
    if (scritto.Fatto && nuovi.Conferma())
        return {true, {}};
    // Once decided, the commit's own reason says that the job comes at the next opening.
    const QString motivo = nuovi.Errore().isEmpty() ? QString() : "\n(" + nuovi.Errore() + ")";
    // Both writes may have succeeded and only the commit failed, in which case Fatto is still true
    // here. The message is added after any the writing left, so the user sees the cause first.
    scritto.Fatto = false;
    scritto.Avvisi.push_back(
        {nuovi.Decisa() ? nuovi.Errore()
                        : TraduciFormato("Il lavoro %s non è stato creato", {nuovo}) + motivo});
    return scritto;
}

QString DomandaEliminaTriangoliAreaZero() {
    return Traduci("Eliminare tutti i triangoli con area piana uguale a 0 su tutte le quote?");
}

TriangoliEliminati EliminaTriangoliAreaZero() {
    Clessidra clessidra;
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    // The job's table stays held while its copy is checked; the copy replaces it whole only
    // after a check that reached every triangle.
    Tabella originale;
    if (AvvisoCalcolo inaccessibile = ApriTriangoliLavoro(originale))
        return {-1, inaccessibile};
    const QString copia = FileAppoggio(lavoro + SuffissoSenzaAreaZero);
    QDir().mkpath(QFileInfo(copia).absolutePath());
    // QFile::copy refuses to overwrite, so a copy left from an earlier run would make the next
    // step fail.
    QFile::remove(copia);
    Tabella lavorata;
    if (!QFile::copy(originale.Percorso(), copia) || !lavorata.Apri(copia)) {
        QFile::remove(copia);
        return {-1, ErroreCalcolo(TraduciFormato("Impossibile scrivere il file %s", {copia}))};
    }
    QStringList errori;
    const int controllo = ControllaTriangoli(lavoro, lavorata, false, errori);
    // Both outcomes mean that some triangles may not have been checked, so their areas cannot be
    // relied on: the copy is thrown away and the job's table stays as it was.
    if (controllo < 0 || controllo == RisultatoInterrotto) {
        lavorata.Chiudi();
        QFile::remove(copia);
        const QString motivo = controllo == RisultatoInterrotto ? Traduci("Operazione interrotta!")
                                                                : errori.join(u'\n');
        return {-1,
                {motivo + QStringLiteral("\n\n") + Traduci("Nessun triangolo è stato eliminato")}};
    }
    // Has to follow the check, which measures the areas that decide what is deleted.
    const int eliminati = EliminaTriangoliAreaNulla(lavorata);
    const bool pronta = lavorata.Chiudi();
    // Released only now, because the copy is about to be written over this same file.
    originale.Chiudi();
    // A copy that did not close properly is not put over the job's table: the || ends the test
    // before the file is copied.
    if (!pronta || !CopiaFileSovrascrivi(copia, RisolviPercorso(FileLavoro(lavoro, ".vet")))) {
        QFile::remove(copia);
        return {-1, ErroreCalcolo(TraduciFormato("Impossibile scrivere il file %s",
                                                 {FileLavoro(lavoro, ".vet")}))};
    }
    QFile::remove(copia);
    // Zero is a normal result, reported as a finished operation with 0 triangles; -1 is kept for
    // the exits above.
    return {eliminati,
            {TraduciFormato("Operazione terminata!\n\nSono stato eliminati %s triangoli",
                            {QString::number(eliminati)}),
             MB_OK | MB_ICONINFORMATION}};
}
