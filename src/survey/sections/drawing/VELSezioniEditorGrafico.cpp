/*
 * Lets the user edit a section as polylines in the drawing and turns them back into table rows.
 * Opening takes a safety copy; ImpostaSezioneEditor then draws a section and records its names,
 * reference elevation Q and factor F, which AggiornaArchivioEditor needs to undo the vertical
 * exaggeration. Profiles and models are tied by layer name, "SZ_" plus the model's name. Closing
 * either drops the safety copy or restores from it. The construction grid is independent of the
 * section: its settings live in the ini file and its entities carry CodiceProvvisorio, by which
 * they are removed.
 */
#include "survey/sections/drawing/VELSezioniEditorGrafico.h"

#include "platform/ImpostazioniIni.h"
#include "survey/sections/drawing/VELSezioniDisegna2D.h"
#include "survey/sections/store/VELSezioni.h"
#include "survey/sections/store/VELSezioniNuove.h"

#include "cad/input/CADInputPunti.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELControlloSezioni.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <map>

// The one shared state of the editor. ApriEditorGrafico resets and fills it, ImpostaSezioneEditor
// replaces section, scale and models, and ChiudiEditorGrafico empties it, so nothing read from it
// outlives the session.
StatoEditorGrafico EditorGrafico;

namespace {

// Within it of the line between its ends a section counts as straight.
constexpr Impostazione<double> TolleranzaRettilinea{FileImpostazioniRilievo, "DISTANZE",
                                                    "DistSezioni", 0.01};

constexpr int Rosso = 0x0000FF;
// The table keeps coordinates to the millimetre: a vertex written by one profile is found
// again by the next within half of it.
constexpr double TolleranzaVertice = 0.0005;

void Avviso(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

// The two lists are parallel, column and name of a model at the same index, and are therefore
// replaced together.
void ImpostaModelli(const QStringList& colonne, const QStringList& nomi) {
    EditorGrafico.Colonne = colonne;
    EditorGrafico.Nomi = nomi;
}

// The layer of a model becomes current, created red when new.
void StratoCorrente(const QString& nome) {
    // The "SZ_" prefix is what StratoSezione later looks for: a profile drawn on a layer without
    // it is not saved.
    StatoCAD.LayerCorrente = AggiungiLayer("SZ_" + nome, Rosso, 0, StatoCAD.ListaLayer, 0);
    AggiornaElencoLayer();
}

// Removal goes by owner code, so it takes whatever carries CodiceProvvisorio, not just the
// entities of the latest grid.
void TogliGriglia() {
    EliminaEntitaCodice(CodiceProvvisorio);
    SegnalaEntitaModificate();
    EditorGrafico.Griglia = false;
}

// A visible polyline of the drawing: its layer and its vertices (arc bulges aside).
struct Profilo {
    QString Layer;
    std::vector<std::pair<double, double>> Vertici;
};

// The entity list is flat: a polyline is a head record ('E', type 'O') followed directly by its
// vertices ('C'), and the run ends at the first record with another role. A head, five vertices
// and another head therefore give one profile of five points.
std::vector<Profilo> ProfiliVisibili() {
    std::vector<Profilo> profili;
    const auto& lista = StatoCAD.ListaEntita;
    for (size_t i = 0; i < lista.size(); ++i) {
        const InfoEntita& e = *lista[i];
        if (e.Ruolo != 'E' || e.Tipo != 'O' || e.Nascosto != 0)
            continue;
        Profilo p;
        for (size_t j = i + 1; j < lista.size() && lista[j]->Ruolo == 'C'; ++j) {
            // The layer is taken from the first vertex, not from the head. An index outside the
            // layer list leaves the name empty, and such a profile then fails StratoSezione.
            if (p.Vertici.empty() && lista[j]->Layer >= 0 &&
                size_t(lista[j]->Layer) < StatoCAD.ListaLayer.size())
                p.Layer = StatoCAD.ListaLayer[size_t(lista[j]->Layer)]->Nome;
            p.Vertici.emplace_back(lista[j]->X1, lista[j]->Y1);
        }
        profili.push_back(std::move(p));
    }
    return profili;
}

bool StratoSezione(const QString& layer) {
    return layer.startsWith("SZ_", Qt::CaseInsensitive);
}

} // namespace

// False means the safety copy could not be taken; the function stops before touching the current
// layer or the point style, and Aperto stays false.
bool ApriEditorGrafico() {
    EditorGrafico = {};
    EditorGrafico.Copia.Cartella = FileAppoggio(CartelleCopieEditor[0]) + '/';
    if (!PrendiCopiaSicurezzaEditor(EditorGrafico.Copia))
        return false;
    const QString& lavoro = GlobaliLavoro.NomeLavoro;
    ImpostaModelli(LeggiModelliPunti(nullptr, lavoro), LeggiNomiModelliPunti(nullptr, lavoro));
    if (!EditorGrafico.Nomi.isEmpty())
        StratoCorrente(EditorGrafico.Nomi.first());
    // The point style belongs to the whole drawing, so the user's own is kept here for
    // ChiudiEditorGrafico to put back.
    EditorGrafico.TipoPuntoSalvato = StatoCAD.TipoPunto;
    StatoCAD.TipoPunto = 0;
    EditorGrafico.Aperto = true;
    return true;
}

// With `conferma` the edits stay and the safety copy is dropped; without it the copy is restored.
// Does nothing when the editor is not open, so a second call cannot restore an empty point style
// or copy.
void ChiudiEditorGrafico(bool conferma) {
    if (!EditorGrafico.Aperto)
        return;
    // Put back before the regeneration below, so that the redraw already uses the user's point
    // style.
    StatoCAD.TipoPunto = EditorGrafico.TipoPuntoSalvato;
    TogliGriglia();
    RigeneraDisegno(true);
    int selezionati = 0;
    AggiornaContatoreOggetti(selezionati);
    if (conferma)
        EliminaCopiaSicurezzaEditor(EditorGrafico.Copia);
    // Copies that could not be put back stay where the user was told they are.
    if (conferma || RipristinaCopiaSicurezzaEditor(EditorGrafico.Copia))
        QDir(EditorGrafico.Copia.Cartella).removeRecursively();
    // Cleared last, because the steps above still need the copy's folder and the saved point
    // style.
    EditorGrafico = {};
}

// Returns 0 for a straight section, 1 when the table does not open and 2 when it bends. A section
// without live rows counts as straight.
int ControllaSezioneRettilinea(const QString& nome) {
    const double tolleranza = TolleranzaRettilinea.Valore();
    Tabella t;
    if (!t.Apri(FileSezione(nome)))
        return 1;
    std::vector<std::pair<double, double>> punti;
    for (int r = 0; r < t.ContaRecord(); ++r)
        if (!t.Cancellato(r))
            punti.emplace_back(t.LeggiReale(r, "EST"), t.LeggiReale(r, "NORD"));
    if (punti.empty())
        return 0;
    // The first and last live rows give the reference segment. With ends (0, 0) and (10, 0) and
    // the default tolerance of 0.01, a point at (5, 0.02) gives 2, while one at (5, 0.005) passes.
    const auto [xa, ya] = punti.front();
    const auto [xb, yb] = punti.back();
    for (const auto& [x, y] : punti)
        if (CalcolaDistanzaPuntoSegmento(x, y, xa, ya, xb, yb) > tolleranza)
            return 2;
    return 0;
}

// Only straight sections are accepted, because a drawn x is turned back into east and north along
// a single direction when saving.
bool ImpostaSezioneEditor() {
    // A drawing that was not carried out leaves the section chosen earlier in place, unlike the
    // failed check below, which clears it.
    if (DisegnaSezione2D(4) != Disegno2DEseguito)
        return false;
    const UltimoDisegno2D& disegno = UltimaSezioneDisegnata2D();
    const QString sezione = disegno.Sezione;
    const int esito = ControllaSezioneRettilinea(sezione);
    if (esito == 2)
        Avviso(Traduci("Attenzione: la sezione è formata da più spezzate. Non è possibile "
                       "gestirla con l'editor grafico!"));
    if (esito != 0) {
        // Both names are cleared, so that AggiornaArchivioEditor refuses to save instead of
        // writing this drawing into the section chosen before.
        EditorGrafico.Origine.clear();
        EditorGrafico.Destinazione.clear();
        return false;
    }
    EditorGrafico.Origine = sezione;
    // A destination already chosen survives a change of origin; only an empty one follows the
    // origin.
    if (EditorGrafico.Destinazione.isEmpty())
        EditorGrafico.Destinazione = sezione;
    // Q and F must be those of the drawing on screen, since the saved elevations are computed back
    // from them.
    EditorGrafico.Q = disegno.Q;
    EditorGrafico.F = disegno.F;
    ImpostaModelli(LeggiModelliSezione(nullptr, sezione),
                   LeggiNomiModelliSezione(nullptr, sezione, GlobaliLavoro.NomeLavoro));
    return true;
}

// Returns the index of the model made current. An index within the list just selects it; any
// other, such as -1, asks for a new name and adds a model to the origin section. When that is
// given up or fails, the first model becomes current and 0 is returned.
int ScegliStratoEditor(int indice) {
    if (EditorGrafico.Origine.isEmpty()) {
        Avviso(Traduci("ATTENZIONE: Sezione non valida!\nImpossibile aggiungere un nuovo "
                       "strato/modello!"));
        return 0;
    }
    if (indice >= 0 && indice < EditorGrafico.Nomi.size()) {
        StratoCorrente(EditorGrafico.Nomi[indice]);
        return indice;
    }
    // The text is cut to 10 characters before trimming, so leading blanks use up part of the
    // length. Cancelling and typing only blanks both end as an empty name.
    const QString nome =
        ChiediValore(Traduci("Nuovo strato/modello"),
                     Traduci("Inserire il nome del nuovo strato/modello:"), QString())
            .toString()
            .left(10)
            .trimmed();
    const auto primo = [] {
        if (!EditorGrafico.Nomi.isEmpty())
            StratoCorrente(EditorGrafico.Nomi.first());
        return 0;
    };
    if (nome.isEmpty())
        return primo();
    const QString& lavoro = GlobaliLavoro.NomeLavoro;
    // The column is added to a copy the job does not see; the copy and the model's name then
    // replace the section and the jobs archive together.
    const QString file = RisolviPercorso(FileSezione(EditorGrafico.Origine));
    QDir().mkpath(CartellaTemporaneaTabelle());
    const QString copia = FileAppoggio(AppoggioTrattoSezione);
    // A leftover from an earlier attempt has to go first, as QFile::copy does not overwrite an
    // existing file.
    QFile::remove(copia);
    Tabella t;
    if (!QFile::copy(file, copia) || !t.Apri(copia)) {
        QFile::remove(copia);
        Avviso(Traduci("Attenzione: impossibile aprire il DB della sezione"));
        return primo();
    }
    // A negative result is the success case and carries the new column's number: -4 means that the
    // column is QUOTA4, the field to which the name is then attached.
    const int esito = AggiungiColonnaModelloSezione(t, 0, EditorGrafico.Origine, QuotaSconosciuta);
    bool scritta = false;
    if (esito < 0) {
        TransazioneLavoro transazione(lavoro, Traduci("Nuovo strato/modello della sezione"));
        transazione.AggiungiCopia(t, file);
        if (!ScriviNomeModello(transazione, lavoro, nome, "QUOTA" + QString::number(-esito)))
            Avviso(Traduci("Errore durante il salvataggio del nome della quota"));
        scritta = transazione.Conferma();
        if (!scritta)
            Avviso(transazione.Errore());
    }
    // The working copy is released before its file is removed, whether or not the change was
    // confirmed.
    t.Abbandona();
    QFile::remove(copia);
    if (!scritta)
        return primo();
    // The count before the reload is the index of a model added at the end: with three models, 0
    // to 2, the new one is 3. The check after the reload keeps that index from being used on a
    // shorter list.
    const int nuovo = int(EditorGrafico.Nomi.size());
    ImpostaModelli(LeggiModelliSezione(nullptr, EditorGrafico.Origine),
                   LeggiNomiModelliSezione(nullptr, EditorGrafico.Origine, lavoro));
    if (nuovo < EditorGrafico.Nomi.size())
        StratoCorrente(EditorGrafico.Nomi[nuovo]);
    return nuovo;
}

// Returns true on success, the reverse of AggiornaArchivioSezione, whose result is negated at the
// end. All the checks come before the first write.
bool AggiornaArchivioEditor() {
    if (EditorGrafico.Origine.isEmpty()) {
        Avviso(Traduci("Attenzione: è necessario specificare il nome della sezione"));
        return false;
    }
    if (EditorGrafico.Destinazione.isEmpty()) {
        Avviso(Traduci(
            "Attenzione: è necessario specificare il nome della sezione su cui salvare i dati"));
        return false;
    }
    // An empty destination is accepted without a question. Saving onto the origin itself asks too
    // if it holds data, since its rows are replaced.
    if (!ControllaTabellaVuota(nullptr, FileSezione(EditorGrafico.Destinazione)) &&
        MostraMessaggio(Traduci("Attenzione: la sezione di destinazione contiene dei dati che "
                                "potrebbero venire cancellati! Si desidera continuare?"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // Each model can take one profile only, as two would write their elevations into the same
    // column. Names are counted in upper case, so "SZ_a" and "SZ_A" are the same layer here.
    std::map<QString, int> perStrato;
    for (const Profilo& p : ProfiliVisibili())
        if (StratoSezione(p.Layer))
            ++perStrato[p.Layer.toUpper()];
    for (const auto& [layer, quanti] : perStrato)
        if (quanti > 1) {
            Avviso(TraduciFormato("Errore: sullo strato/modello %s sono presenti più profili!",
                                  {layer.mid(3)}));
            return false;
        }
    UI().CursoreAttesa(true);
    const bool fallito = AggiornaArchivioSezione(EditorGrafico.Origine, EditorGrafico.Destinazione,
                                                 EditorGrafico.Q, EditorGrafico.F);
    UI().CursoreAttesa(false);
    return !fallito;
}

namespace {

// Where the drawn profiles stand: the section's first point, its direction, and the
// elevation and factor of the drawing.
struct RiferimentoProfili {
    double Est, Nord, Azimut, Q, F;
};

// The destination's rows made anew from the drawn profiles, one model column each, after the
// columns of the origin it lacks are added. False when a column could not be added (told).
bool ScriviProfiliSezione(Tabella& dest, const QString& destinazione, const QStringList& colonne,
                          const std::vector<std::pair<QString, Profilo>>& daScrivere,
                          const RiferimentoProfili& rif) {
    const QString& lavoro = GlobaliLavoro.NomeLavoro;
    // A column name is five letters and a number, so "QUOTA12" gives 12. Names without a valid
    // number are passed over.
    for (const QString& c : colonne) {
        bool numerica = false;
        const int numero = c.mid(5).toInt(&numerica);
        if (dest.PosizioneCampo(c) < 0 && numerica &&
            AggiungiModelloSezione(dest, lavoro, numero, destinazione, QuotaSconosciuta) > 0)
            return false;
    }
    dest.Azzera();
    // Drawn heights go back to the elevations they were drawn from.
    const double fattore = rif.F > 0 ? rif.F : 1;
    for (const auto& [campo, profilo] : daScrivere)
        for (const auto& [x, y] : profilo.Vertici) {
            // The drawn x is the distance from the section's first point, and the azimuth is
            // measured from the east axis: at a quarter turn, x = 25 moves the point 25 to the
            // north and leaves the east alone.
            const double e = rif.Est + std::cos(rif.Azimut) * x;
            const double n = rif.Nord + std::sin(rif.Azimut) * x;
            // With Q = 100 and F = 10, a vertex drawn at y = 150 goes back to 100 + 50 / 10 = 105.
            const double z = rif.Q + (y - rif.Q) / fattore;
            // Profiles of different models share the row of a common plan position, each filling
            // its own column. A row holds one elevation per model, so when two vertices of one
            // profile fall on the same position the later one stays.
            int riga = -1;
            for (int r = 0; r < dest.ContaRecord() && riga < 0; ++r)
                if (std::abs(dest.LeggiReale(r, "EST") - e) < TolleranzaVertice &&
                    std::abs(dest.LeggiReale(r, "NORD") - n) < TolleranzaVertice)
                    riga = r;
            if (riga < 0) {
                riga = dest.Aggiungi();
                dest.ScriviIntero(riga, "PUNTO", dest.ContaRecord());
                dest.ScriviReale(riga, "EST", e);
                dest.ScriviReale(riga, "NORD", n);
                dest.ScriviReale(riga, "DPROG", x);
                // Every model starts as unknown in a new row, so one whose profile has no vertex
                // here is not left with a false elevation.
                for (const QString& c : colonne)
                    dest.ScriviReale(riga, c, QuotaSconosciuta);
            }
            dest.ScriviReale(riga, campo, z);
        }
    // Rows were appended profile by profile, so the second profile's extra vertices stand after
    // the whole of the first until this sort puts them in order along the section.
    OrdinaTabella(dest, "DPROG", false);
    QStringList errori;
    ControllaSezioni(2, lavoro, dest, errori, true);
    return true;
}

} // namespace

// Returns true on failure, after telling the user why, and false once the change is confirmed. `q`
// and `f` are the reference elevation and vertical factor with which the profiles were drawn.
bool AggiornaArchivioSezione(const QString& origine, const QString& destinazione, double q,
                             double f) {
    const QString& lavoro = GlobaliLavoro.NomeLavoro;
    Tabella sorgente;
    if (!sorgente.Apri(FileSezione(origine))) {
        Avviso(Traduci("Attenzione: impossibile aprire la sezione di origine"));
        return true;
    }
    const QStringList colonne = LeggiModelliSezione(&sorgente, origine);
    // The first and last live rows of the origin fix the point and direction from which drawn
    // distances are measured; they are read before the destination, possibly the same table, is
    // rebuilt.
    double ea = 0, na = 0, eb = 0, nb = 0;
    bool primo = true;
    for (int r = 0; r < sorgente.ContaRecord(); ++r) {
        if (sorgente.Cancellato(r))
            continue;
        eb = sorgente.LeggiReale(r, "EST");
        nb = sorgente.LeggiReale(r, "NORD");
        if (primo) {
            ea = eb;
            na = nb;
            primo = false;
        }
    }
    const double az = CalcolaAngoloDirezione(ea, na, eb, nb);
    // Which profile goes into which model, known before anything is written.
    std::vector<std::pair<QString, Profilo>> daScrivere;
    for (Profilo& p : ProfiliVisibili()) {
        if (!StratoSezione(p.Layer))
            continue;
        // The layer name without "SZ_" is looked up as a model name. A profile whose model has no
        // column in the origin section is left out and the others are still saved.
        const QString c = CercaCampoModello(&sorgente, lavoro, p.Layer.mid(3).trimmed());
        if (!c.isEmpty() && colonne.contains(c, Qt::CaseInsensitive))
            daScrivere.emplace_back(c, std::move(p));
    }
    // The destination may be this very section, which the change replaces.
    sorgente.Abbandona();
    // Stopping here matters because the rebuild empties the destination: without any profile it
    // would end up with no rows.
    if (daScrivere.empty()) {
        Avviso(Traduci("Attenzione: nessun profilo sugli strati SZ_: la sezione non è stata "
                       "modificata"));
        return true;
    }
    // The section is rebuilt where the job does not see it and replaces the old one whole: a
    // stop never leaves it emptied or half written.
    TransazioneLavoro transazione(lavoro, Traduci("Modifica grafica della sezione"));
    // `eseguita` is set inside the callback and tells a destination that never opened from one
    // that failed later; `modelli` records whether all the missing columns could be added.
    bool eseguita = false, modelli = true;
    QString errore;
    const bool cambiata = CambiaSezioneInDisparte(
        RisolviPercorso(FileSezione(destinazione)), transazione,
        [&](Tabella& dest) {
            eseguita = true;
            modelli =
                ScriviProfiliSezione(dest, destinazione, colonne, daScrivere, {ea, na, az, q, f});
        },
        errore);
    if (!eseguita) {
        Avviso(Traduci("Attenzione: impossibile aprire la sezione di destinazione"));
        return true;
    }
    // A model that could not be added was told by the service: the section stays as it was.
    if (!modelli)
        return true;
    // Conferma is called only if the rebuild succeeded, and the message takes its text from
    // whichever of the two steps failed.
    if (!cambiata || !transazione.Conferma()) {
        Avviso(TraduciFormato("Impossibile salvare la sezione: %s",
                              {cambiata ? transazione.Errore() : errore}));
        return true;
    }
    return false;
}

// ---- The construction grid -------------------------------------------------------------

namespace {

// The grid's origin, as typed or as the last click put it.
constexpr Impostazione<QString> OrigineX{FileImpostazioniRilievo, "SEZIONI_EDITORGRAFICO", "Xo",
                                         "0"};
constexpr Impostazione<QString> OrigineY{FileImpostazioniRilievo, "SEZIONI_EDITORGRAFICO", "Yo",
                                         "0"};
using Griglia = ImpostazioniGrigliaEditor;
// Origin and steps are kept as text and become numbers only when the grid is drawn or a step is
// checked. The origin entries are the same settings that a click writes through OrigineX and
// OrigineY.
constexpr CampoImpostazioni<Griglia> CampiGriglia[] = {
    {OrigineX, &Griglia::Xo},
    {OrigineY, &Griglia::Yo},
    {"SEZIONI_EDITORGRAFICO", "GrigliaPunti", &Griglia::Punti, true},
    {"SEZIONI_EDITORGRAFICO", "GrigliaPuntiPassoOriz", &Griglia::PuntiPassoOriz, "1"},
    {"SEZIONI_EDITORGRAFICO", "GrigliaPuntiPassoVert", &Griglia::PuntiPassoVert, "1"},
    {"SEZIONI_EDITORGRAFICO", "GrigliaPuntiColore", &Griglia::PuntiColore, 0xFFFFFF},
    {"SEZIONI_EDITORGRAFICO", "GrigliaLCont", &Griglia::LCont, false},
    {"SEZIONI_EDITORGRAFICO", "GrigliaLContPassoOriz", &Griglia::LContPassoOriz, "1"},
    {"SEZIONI_EDITORGRAFICO", "GrigliaLContPassoVert", &Griglia::LContPassoVert, "1"},
    {"SEZIONI_EDITORGRAFICO", "GrigliaLContColore", &Griglia::LContColore, 0xFFFFFF},
    {"SEZIONI_EDITORGRAFICO", "GrigliaLTratt", &Griglia::LTratt, false},
    {"SEZIONI_EDITORGRAFICO", "GrigliaLTrattPassoOriz", &Griglia::LTrattPassoOriz, "1"},
    {"SEZIONI_EDITORGRAFICO", "GrigliaLTrattPassoVert", &Griglia::LTrattPassoVert, "1"},
    {"SEZIONI_EDITORGRAFICO", "GrigliaLTrattColore", &Griglia::LTrattColore, 0xFFFFFF},
};
constexpr GruppoImpostazioni<Griglia> ImpostazioniGriglia{FileImpostazioniRilievo, CampiGriglia};

} // namespace

ImpostazioniGrigliaEditor LeggiImpostazioniGriglia() {
    return ImpostazioniGriglia.Leggi();
}

void ScriviImpostazioniGriglia(const ImpostazioniGrigliaEditor& i) {
    ImpostazioniGriglia.Scrivi(i);
}

// An empty result means the step is good. Text that is not a number, zero and negative values all
// give the message for the axis.
QString ControllaPassoGriglia(const QString& testo, bool orizzontale) {
    const auto passo = LeggiNumeroReale(testo);
    if (passo && *passo > 0)
        return {};
    return Traduci(orizzontale ? "Attenzione: il passo orizzontale non è corretto"
                               : "Attenzione: il passo verticale non è corretto");
}

namespace {

// The grid's start and limit along one axis: the origin moved by whole steps to within one
// step below the minimum; the limit a tenth of the extent beyond the maximum.
struct AsseGriglia {
    double Inizio = 0, Fine = 0;
    long long Quanti = 0;
};

// With origin 0, step 10 and an extent from 25 to 125, the limit is 135 and the start moves up by
// ceil(15 / 10) = 2 steps to 20; origin 100 comes down 8 steps to the same 20. The lines then stay
// aligned with the origin wherever it lies. The step must be greater than zero, which PassiValidi
// ensures beforehand.
AsseGriglia Asse(double origine, double passo, double minimo, double massimo) {
    AsseGriglia a;
    const double fine = massimo + (massimo - minimo) / 10;
    // Whole steps at once: the result of stepping one at a time, without the walk.
    double inizio = origine;
    if (inizio > minimo)
        inizio -= std::ceil((inizio - minimo) / passo) * passo;
    else if (inizio < minimo - passo)
        inizio += std::ceil((minimo - passo - inizio) / passo) * passo;
    a.Inizio = inizio;
    a.Fine = fine;
    // For a start of 20, a limit of 135 and a step of 10 this gives 11 + 1 = 12 positions, 20 to
    // 130. The small addition keeps a last position that rounding puts just short of a whole step.
    a.Quanti = inizio <= fine ? (long long)(std::floor((fine - inizio) / passo + 1e-9)) + 1 : 0;
    return a;
}

// Written as "not greater than zero" so that a NaN is refused too; "less than or equal to zero"
// would let it through.
bool PassiValidi(double passoX, double passoY) {
    if (!(passoX > 0)) {
        Avviso(Traduci("Attenzione: il passo orizzontale non è corretto"));
        return false;
    }
    if (!(passoY > 0)) {
        Avviso(Traduci("Attenzione: il passo verticale non è corretto"));
        return false;
    }
    return true;
}

// Exactly MassimoEntitaGriglia elements are still allowed. It is asked before drawing, so a
// refused grid adds nothing to the drawing.
bool TroppeEntita(long long quante) {
    if (quante <= MassimoEntitaGriglia)
        return false;
    Avviso(TraduciFormato("Attenzione: la griglia avrebbe %s elementi, più di %s: aumentare il "
                          "passo",
                          {QString::number(quante), QString::number(MassimoEntitaGriglia)}));
    return true;
}

} // namespace

bool DisegnaGrigliaPuntiEditor(int colore, double passoX, double passoY, double x0, double y0) {
    if (!PassiValidi(passoX, passoY))
        return false;
    const AsseGriglia ax = Asse(x0, passoX, StatoCAD.EstensioneMinX, StatoCAD.EstensioneMaxX);
    const AsseGriglia ay = Asse(y0, passoY, StatoCAD.EstensioneMinY, StatoCAD.EstensioneMaxY);
    // Points fill the whole net, so the counts multiply: 12 columns by 12 rows make 144 entities.
    if (TroppeEntita(ax.Quanti * ay.Quanti))
        return false;
    StatoCAD.ListaEntita.reserve(StatoCAD.ListaEntita.size() + size_t(ax.Quanti * ay.Quanti));
    for (long long i = 0; i < ax.Quanti; ++i)
        for (long long j = 0; j < ay.Quanti; ++j)
            AggiungiPunto(ax.Inizio + double(i) * passoX, ay.Inizio + double(j) * passoY, 0,
                          {.Colore = colore, .Marca = -1, .Stato = CodiceProvvisorio});
    return true;
}

bool DisegnaGrigliaLineeEditor(int colore, int tipoLinea, double passoX, double passoY, double x0,
                               double y0) {
    if (!PassiValidi(passoX, passoY))
        return false;
    const AsseGriglia ax = Asse(x0, passoX, StatoCAD.EstensioneMinX, StatoCAD.EstensioneMaxX);
    const AsseGriglia ay = Asse(y0, passoY, StatoCAD.EstensioneMinY, StatoCAD.EstensioneMaxY);
    // Here the counts add up, as each position is one line: 12 and 12 make 24, against 144 points
    // with the same steps.
    if (TroppeEntita(ax.Quanti + ay.Quanti))
        return false;
    for (long long i = 0; i < ax.Quanti; ++i) {
        const double x = ax.Inizio + double(i) * passoX;
        // Vertical lines run the full height from the grid's start to its limit, so they extend
        // past the last horizontal line when the extent is not a whole number of steps.
        CreaEntitaLinea(
            x, ay.Inizio, 0, x, ay.Fine, 0,
            {.TipoLinea = tipoLinea, .Colore = colore, .Marca = -1, .Stato = CodiceProvvisorio});
    }
    for (long long j = 0; j < ay.Quanti; ++j) {
        const double y = ay.Inizio + double(j) * passoY;
        CreaEntitaLinea(
            ax.Inizio, y, 0, ax.Fine, y, 0,
            {.TipoLinea = tipoLinea, .Colore = colore, .Marca = -1, .Stato = CodiceProvvisorio});
    }
    return true;
}

// Redraws the grid from the saved settings, so changed settings must be written before the call.
// False means that one of its parts was refused, and then no grid is left.
bool AttivaGrigliaEditor() {
    const ImpostazioniGrigliaEditor g = LeggiImpostazioniGriglia();
    // Text that is not a number becomes 0: harmless for the origin, while a step of 0 is refused
    // with a message by the drawing functions.
    const auto reale = [](const QString& testo) { return LeggiNumeroReale(testo).value_or(0); };
    const double xo = reale(g.Xo), yo = reale(g.Yo);
    bool riuscita = true;
    {
        RigenerazioneUnica unaSola;
        StatoCAD.TipoPunto = 0;
        // The previous grid goes first, or it would remain underneath the new one.
        TogliGriglia();
        if (g.Punti)
            riuscita &= DisegnaGrigliaPuntiEditor(g.PuntiColore, reale(g.PuntiPassoOriz),
                                                  reale(g.PuntiPassoVert), xo, yo);
        // After a refusal the remaining parts are not tried, so the user gets a single message.
        if (riuscita && g.LCont)
            riuscita &= DisegnaGrigliaLineeEditor(g.LContColore, -2, reale(g.LContPassoOriz),
                                                  reale(g.LContPassoVert), xo, yo);
        if (riuscita && g.LTratt)
            riuscita &= DisegnaGrigliaLineeEditor(g.LTrattColore, -3, reale(g.LTrattPassoOriz),
                                                  reale(g.LTrattPassoVert), xo, yo);
        // A grid refused half way is no grid.
        if (!riuscita)
            TogliGriglia();
        // Has to follow both calls of TogliGriglia, which set the flag to false.
        EditorGrafico.Griglia = riuscita;
        SegnalaEntitaModificate();
        RigeneraDisegno(true);
    }
    return riuscita;
}

// Removes the entities and redraws, but leaves the settings alone, so AttivaGrigliaEditor can
// bring the same grid back.
void DisattivaGrigliaEditor() {
    TogliGriglia();
    RigeneraDisegno(true);
    int selezionati = 0;
    AggiornaContatoreOggetti(selezionati);
}

void AvviaSpostaGriglia() {
    AvviaComandoDisegno(ComandoOrigineGriglia,
                        Traduci("SPOSTA GRIGLIA: Inserire il punto di origine"));
}

// Button 0 takes the clicked point as the new origin, button 1 ends the command without changing
// it, and other buttons are ignored.
void EditorGraficoOrigineGrigliaMouseDown(int x, int y, int pulsante) {
    if (pulsante == 1) {
        ChiudiComandoDisegno();
        return;
    }
    if (pulsante != 0)
        return;
    const PuntoComando3D punto = PuntoCliccato(x, y, -1);
    ScriviCoordinate(punto.X, punto.Y, punto.Z);
    // Fifteen significant digits are needed for survey coordinates: with the default six,
    // 1234567.89 would be saved as 1.23457e+06. Both values are written before
    // AttivaGrigliaEditor, which reads the origin back from the settings.
    OrigineX.Scrivi(QString::number(punto.X, 'g', 15));
    OrigineY.Scrivi(QString::number(punto.Y, 'g', 15));
    AttivaGrigliaEditor();
    ConcludiComandoDisegno();
}

// No key sets an origin here: the handler only passes on the closing function and writes no
// setting.
void EditorGraficoOrigineGrigliaKeyDown(int tasto, const QString&) {
    InvioOTermina(tasto, ChiudiComandoDisegno);
}
