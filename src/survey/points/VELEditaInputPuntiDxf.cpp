/*
 * Turns drawing entities into survey points, with lines and triangles where the variant calls for
 * them, from either a DXF file or the drawing held in memory. Both entry points look up a variant
 * by Tag, check the input, build a list of entity records and take a snapshot before the first
 * change to the points table. They then share the tail: Passa runs the pass and restores the
 * snapshot if it fails, and Completa checks, saves and confirms. The sources differ in where
 * points land: a file fills one model, the drawing gets a model per layer. Settings are written
 * once the input checks pass, so a later failure does not take them back.
 */
#include "survey/points/VELEditaInputPuntiDxf.h"

#include "cad/files/CADDXF.h"
#include "foundation/CADGlobali.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELControlloPunti.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELEditaInputPunti.h"
#include "survey/points/VELImportaEntitaPunti.h"
#include "survey/points/VELImportaPunti.h"

#include <algorithm>
#include <optional>

namespace {

const char* const TitoloScartati = "Elementi non importati: %s";

void ErroreEntita(const QString& testo) {
    MostraErrore(testo, MB_OK | MB_ICONERROR);
}

// A distance field as a number; the field's own message when it is none.
std::optional<double> Distanza(const QString& testo, bool perTesto, bool facce) {
    bool ok = false;
    const double valore = testo.trimmed().toDouble(&ok);
    if (ok)
        return valore;
    MostraMessaggio(
        Traduci(perTesto ? "Attenzione: la distanza massima tra il testo ed il punto non è corretta"
                : facce  ? "Attenzione: la distanza massima tra i punti non è corretta"
                         : "Attenzione: la distanza massima tra il punto ed il "
                           "contorno/dicontinuità non è corretta"),
        MB_OK | MB_ICONWARNING);
    return std::nullopt;
}

// The two distances the variant reads (the others stay 0).
bool LeggiDistanze(const VarianteEntita& variante, const RichiestaInputEntita& richiesta,
                   ParametriEntita& parametri) {
    // Each text is parsed only if the variant uses it, so a bad value in a field that plays no
    // part cannot stop the import. Distanza has already told the user by the time false is
    // returned, and callers just leave.
    const bool facce = variante.Passata == PassataEntita::Facce3D;
    if (UsaDistanzaTesto(variante.Passata)) {
        const auto t = Distanza(richiesta.MaxDistTesto, true, false);
        if (!t)
            return false;
        parametri.DistanzaTesto = *t;
    }
    if (UsaDistanzaLinee(variante.Passata)) {
        const auto d = Distanza(richiesta.MaxDistCont, false, facce);
        if (!d)
            return false;
        parametri.DistanzaLinee = *d;
    }
    return true;
}

// One request field, MaxDistCont, is backed by two settings: the tolerance between points for the
// 3D faces, and the distance from a point to its line for the rest. Reading and writing both go
// through here so that they pick the same one.
const Impostazione<QString>& DistanzaLinee(bool facce) {
    return facce ? ZovIni::MaxDistPunti : ZovIni::MaxDistCont;
}

// Both texts are stored as typed, including one the variant does not use. Callers run
// LeggiDistanze first, so a text the variant does use is known to be a number by then.
void ScriviDistanze(const VarianteEntita& variante, const RichiestaInputEntita& richiesta) {
    ZovIni::MaxDistTesto.Scrivi(richiesta.MaxDistTesto);
    DistanzaLinee(variante.Passata == PassataEntita::Facce3D).Scrivi(richiesta.MaxDistCont);
}

using Richiesta = RichiestaInputEntita;
// Each row ties a section and key to a request field and its default. The keys are what the
// settings file holds, so renaming one loses the stored choice; SalvaPunti, for instance, is the
// key of PuntoSenzaNum. Tag and the distances are not in the table.
constexpr CampoImpostazioni<Richiesta> CampiInputDxf[] = {
    {"INPUTDXF", "DirDxf", &Richiesta::Cartella, ""},
    {"INPUTDXF", "ImportaLayer", &Richiesta::ImportaLayer, false},
    {"INPUTDXF", "SalvaPunti", &Richiesta::PuntoSenzaNum, false},
    {"INPUTDXF", "EliminarePuntiDoppi", &Richiesta::EliminaDoppi, true},
};
constexpr CampoImpostazioni<Richiesta> CampiInputGrafica[] = {
    {"INPUTGRAFICA", "Importa", &Richiesta::Ambito, 1},
    {"INPUTGRAFICA", "SalvaPunti", &Richiesta::PuntoSenzaNum, false},
};
// The hidden import's, which nothing writes.
constexpr CampoImpostazioni<Richiesta> CampiInputGraficaNascosta[] = {
    {"INPUTGRAFICANASC", "SalvaPunti", &Richiesta::PuntoSenzaNum, false},
    {"INPUTGRAFICANASC", "Importa", &Richiesta::Ambito, 0},
    {"INPUTGRAFICANASC", "ImportaLayer", &Richiesta::ImportaLayer, false},
    {"INPUTGRAFICANASC", "MaxDistTesto", &Richiesta::MaxDistTesto, "1"},
    {"INPUTGRAFICANASC", "MaxDistCont", &Richiesta::MaxDistCont, "0.1"},
};

// The end of an import that went through: the points packed, the check and its list with
// the items skipped, the model-info rows, and all of it into the job.
void Completa(Tabella& punti, IstantaneaImportazione& istantanea, const QStringList& modelli,
              const QString& descrizione, const VarianteEntita& variante,
              const RichiestaInputEntita& richiesta, RisultatoInputEntita& risultato,
              bool mostraControllo) {
    const QString origine = QString::fromLatin1(variante.Origine);
    if (mostraControllo) {
        ConcludiImportazione(punti, &risultato.Resoconto, TitoloScartati, richiesta.AggDBInfo,
                             modelli, descrizione, origine);
    } else {
        // The hidden run shows no list: the check still marks the points.
        punti.Compatta();
        // The wait window may already have been closed by Passa after a lines table error, so this
        // can be the second call in one run.
        ChiudiAttesaImportazione();
        QStringList errori;
        ControllaPunti(punti, errori);
        // Saved after the check, so that the marks it sets on the points are saved too. The texts
        // gathered in errori are dropped here.
        punti.Salva();
        if (richiesta.AggDBInfo)
            ScriviDescrizioniModelli(punti, modelli, descrizione, origine);
    }
    // Last step of a good import and the one place where Modificato is set. Every earlier return
    // leaves it false, which is how callers tell that the job did not change.
    risultato.Modificato = istantanea.Conferma(punti);
}

// What the pass did, after the items the reading itself left out.
void Riporta(RisultatoInputEntita& risultato, const EsitoEntita& esito) {
    // Called before the outcome is looked at, so the counts are filled in for a failed pass as
    // well. Callers should go by Modificato, not by Linee or Triangoli.
    risultato.Resoconto.PrendiPunti(esito.Resoconto);
    risultato.Linee = esito.Linee;
    risultato.Triangoli = esito.Triangoli;
}

// The elements read: the heads of the list, and those the reading left out.
int ElementiLetti(const ListaInfoEntita& lista, int scartati) {
    // The list can hold several records for one element, and only the head has the role 'E'. With
    // 10 records, 4 of them heads, and 2 elements left out by the reading, the result is 6.
    return scartati + int(std::count_if(lista.begin(), lista.end(),
                                        [](const auto& r) { return r->Ruolo == 'E'; }));
}

// A failed pass: its message, and the job back as it was at Importa.
void Annulla(Tabella& punti, IstantaneaImportazione& istantanea, const QString& messaggio) {
    // The wait window is closed before the message box opens, and the job is restored once the
    // user has answered it.
    ChiudiAttesaImportazione();
    ErroreEntita(messaggio);
    istantanea.Ripristina(punti);
}

void MessaggioPassata(const VarianteEntita& variante) {
    AggiornaFinestraAttesa(
        AttesaMessaggio, 0,
        Traduci(variante.Passata == PassataEntita::Curve     ? "Input punti e contorni..."
                : variante.Passata == PassataEntita::Facce3D ? "Input punti e triangoli..."
                                                             : "Input punti..."));
}

// The variant's pass. False when it failed and the job went back as it was at Importa; when
// only the lines table could not be opened the points stay and the import goes on.
bool Passa(Tabella& punti, ListaInfoEntita& lista, const ParametriEntita& parametri,
           const QList<ModelloStrato>& modelli, IstantaneaImportazione& istantanea,
           RisultatoInputEntita& risultato, const QString& errore) {
    const EsitoEntita esito = ImportaEntitaPunti(punti, lista, parametri, modelli);
    Riporta(risultato, esito);
    // The points are kept, so this counts as success and Completa still runs. The wait cursor is
    // turned on again because work goes on after the message box.
    if (esito.Esito == EsitoEntita::ErroreContorni) {
        ChiudiAttesaImportazione();
        ErroreEntita(esito.Messaggio);
        UI().CursoreAttesa(true);
        return true;
    }
    if (esito.Esito == EsitoEntita::Fatto)
        return true;
    // A write error gets the caller's general text with the detail in brackets below it; other
    // failures carry a message that stands alone.
    Annulla(punti, istantanea,
            esito.Esito == EsitoEntita::ErroreScrittura ? errore + "\n(" + esito.Messaggio + ")"
                                                        : esito.Messaggio);
    return false;
}

} // namespace

const GruppoImpostazioni<RichiestaInputEntita> ImpostazioniInputDxf{FileImpostazioniRilievo,
                                                                    CampiInputDxf};
const GruppoImpostazioni<RichiestaInputEntita> ImpostazioniInputGrafica{FileImpostazioniRilievo,
                                                                        CampiInputGrafica};

// The distances are outside the settings groups, so a request filled from a group needs this call
// too. The flag facce must match the variant, or the faces would start from the lines' distance.
void LeggiDistanzeInput(bool facce, RichiestaInputEntita& richiesta) {
    richiesta.MaxDistTesto = ZovIni::MaxDistTesto.Valore();
    richiesta.MaxDistCont = DistanzaLinee(facce).Valore();
}

// Runs in three stages: checks that touch nothing, reading the file into a list, then changes to
// the table under the snapshot. Returns before the snapshot need no undo; after it, each failing
// path has to restore. The report may already list skipped elements when Modificato is false.
RisultatoInputEntita ImportaFileDxf(Tabella& punti, const RichiestaInputEntita& richiesta) {
    RisultatoInputEntita risultato;
    const VarianteEntita* variante = CercaVarianteEntita(richiesta.Tag);
    // CercaVarianteEntita also knows the drawing's Tags, so the upper bound keeps those out of the
    // file import.
    if (!variante || richiesta.Tag > 75 || !punti.Aperta())
        return risultato;
    const QString percorso = ControllaFileImportazione(richiesta.Cartella, richiesta.File);
    if (percorso.isEmpty())
        return risultato;
    // Filled by the model check, then used to clear the old data, and finally replaced by the
    // column that ModelloImportazione settles on.
    QString modello;
    if (!ControllaModelloImportazione(punti, richiesta.Strato, richiesta.CancellaDati, modello))
        return risultato;
    ParametriEntita parametri;
    parametri.Variante = variante;
    if (!LeggiDistanze(*variante, richiesta, parametri))
        return risultato;
    // One choice drives both switches: without the removal of duplicates, the vertices are not
    // searched either. The drawing import sets CercaVertici regardless.
    parametri.Doppi = richiesta.EliminaDoppi;
    parametri.CercaVertici = richiesta.EliminaDoppi;
    parametri.ConfrontaNomi = true;
    parametri.PuntoSenzaNum = richiesta.PuntoSenzaNum;
    parametri.LayerInDescrizione = richiesta.ImportaLayer;
    parametri.SvuotaSecondaTabella = richiesta.Sovrascrivi;
    parametri.NomeLavoro = GlobaliLavoro.NomeLavoro;

    ApriAttesaImportazione();
    ImpostazioniInputDxf.Scrivi(richiesta);
    ScriviDistanze(*variante, richiesta);
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Caricamento dxf..."));
    ListaInfoEntita lista;
    QString errore;
    QList<EntitaScartataDXF> scartate;
    if (!LeggiFileDXF(10, percorso, lista, QString::fromLatin1(variante->Filtro), errore, 0, 0,
                      &scartate)) {
        ChiudiAttesaImportazione();
        ErroreEntita(Traduci("Attenzione: errore durante l'import del dxf") + "\n(" + errore + ")");
        return risultato;
    }
    for (const EntitaScartataDXF& s : scartate)
        risultato.Resoconto.Rifiuta({s.Riga, s.Tipo, s.Motivo});
    risultato.Resoconto.Lette = ElementiLetti(lista, int(scartate.size()));
    // The progress maximum counts records, not elements, so it can be larger than Lette.
    AggiornaFinestraAttesa(AttesaMassimo, int(lista.size()), QString());
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Scansione dati..."));
    TagliaCoordinateEntita(lista);
    // Taken after the file was read and before anything is deleted: an unreadable file costs no
    // snapshot, and a failed deletion can still be undone.
    IstantaneaImportazione istantanea;
    if (!istantanea.Prendi(punti)) {
        ChiudiAttesaImportazione();
        return risultato;
    }
    if (richiesta.CancellaDati && !CancellaDatiPunti(punti, modello, false)) {
        Annulla(punti, istantanea, Traduci("Attenzione: errore durante l'import del dxf"));
        return risultato;
    }
    modello = ModelloImportazione(punti, modello);
    // No model to write into. The job is restored without an error box here, unlike the failures
    // that go through Annulla.
    if (modello.isEmpty()) {
        ChiudiAttesaImportazione();
        istantanea.Ripristina(punti);
        return risultato;
    }
    MessaggioPassata(*variante);
    // A single entry with an empty layer name: all the entities go to the same model whatever
    // their layer.
    const QList<ModelloStrato> modelli{{QString(), modello, ColonnaNotaDi(punti, modello)}};
    if (!Passa(punti, lista, parametri, modelli, istantanea, risultato,
               Traduci("Attenzione: errore durante l'import del dxf")))
        return risultato;
    Completa(punti, istantanea, {modello}, TraduciFormato(variante->Descrizione, {percorso}),
             *variante, richiesta, risultato, true);
    return risultato;
}

// ---- The drawing ------------------------------------------------------------------------

namespace {

// The kinds of records whose layers make the models.
const char* TipiModello(PassataEntita passata) {
    // Each letter is one record kind, so "PLO" means P, L or O. LayerModelli tests Tipo against
    // this set, and a layer whose records are all of other kinds gets no model.
    switch (passata) {
    case PassataEntita::Entita:
        return "PLO";
    case PassataEntita::TestoQuota:
        return "T";
    case PassataEntita::Curve:
        return "O";
    case PassataEntita::Croce:
    case PassataEntita::CroceNumero:
        return "L";
    case PassataEntita::Facce3D:
        return "F";
    default:
        return "P";
    }
}

// The distinct layers of the records of those kinds, in the order they first appear.
QStringList LayerModelli(const ListaInfoEntita& lista, PassataEntita passata) {
    // The order of first appearance matters: ImportaGrafica creates the models in this order, so
    // it decides which layer gets which column.
    const QByteArray tipi(TipiModello(passata));
    QStringList layer;
    for (const auto& r : lista)
        if (tipi.contains(r->Tipo) && !layer.contains(LayerEntita(*r)))
            layer.append(LayerEntita(*r));
    return layer;
}

// Drops every model column of the table; false when one could not be (the user was told).
bool TogliModelli(Tabella& punti) {
    // A blank model name counts as a failure, as does a result above 0 from the deletion. Models
    // dropped before the failure come back through the caller's snapshot.
    for (const QString& m : LeggiModelliPunti(&punti, GlobaliLavoro.NomeLavoro))
        if (m.trimmed().isEmpty() || EliminaModelloPunti(punti, GlobaliLavoro.NomeLavoro, m) > 0)
            return false;
    return true;
}

} // namespace

RichiestaInputEntita LeggiRichiestaGraficaNascosta() {
    // Tag and AggDBInfo are set by hand because the table has no row for them. Where the settings
    // have no value, the table's defaults apply: MaxDistCont becomes "0.1", not the "0.001" of the
    // struct, and Ambito 0, not 1.
    RichiestaInputEntita r;
    r.Tag = 108;
    GruppoImpostazioni<RichiestaInputEntita>(FileImpostazioniRilievo, CampiInputGraficaNascosta)
        .Leggi(r);
    // The editor's option as the settings hold it, whether or not the editor was shown.
    r.AggDBInfo = LeggiOpzioniEditaInputPunti().AggDBInfo;
    return r;
}

// The entities are copied and their layers gathered before the job is touched, because the next
// step empties it completely. From the snapshot on, each failure puts the old points and models
// back.
RisultatoInputEntita ImportaGrafica(Tabella& punti, const RichiestaInputEntita& richiesta) {
    RisultatoInputEntita risultato;
    const VarianteEntita* variante = CercaVarianteEntita(richiesta.Tag);
    if (!variante || richiesta.Tag < 80 || !punti.Aperta())
        return risultato;
    // Tag 108 skips the question, leaves the settings unwritten and has Completa show no list. The
    // pass itself runs the same way.
    const bool nascosta = richiesta.Tag == 108;
    if (!nascosta &&
        MostraMessaggio(Traduci("ATTENZIONE: Tutti i dati relativi ai punti, triangoli e "
                                "contorni discontinuità verranno persi! Continuare?"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return risultato;
    ParametriEntita parametri;
    parametri.Variante = variante;
    if (!LeggiDistanze(*variante, richiesta, parametri))
        return risultato;
    parametri.CercaVertici = true;
    parametri.PuntoSenzaNum = richiesta.PuntoSenzaNum;
    parametri.LayerInDescrizione = richiesta.ImportaLayer;
    // Sends each entity to the model of its layer, using the layer names in modelli. The second
    // table is always emptied, since lines and triangles of the old points would have nothing to
    // refer to.
    parametri.PerLayer = true;
    parametri.SvuotaSecondaTabella = true;
    parametri.NomeLavoro = GlobaliLavoro.NomeLavoro;
    if (!nascosta) {
        ImpostazioniInputGrafica.Scrivi(richiesta);
        ScriviDistanze(*variante, richiesta);
    }

    ApriAttesaImportazione();
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Input entità da grafica..."));
    ListaInfoEntita lista;
    QString errore;
    if (!CopiaEntitaLista(StatoCAD.ListaEntita, lista, QString::fromLatin1(variante->Filtro),
                          errore, richiesta.Ambito)) {
        ChiudiAttesaImportazione();
        ErroreEntita(Traduci("Attenzione: errore durante l'import della grafica") + "\n(" + errore +
                     ")");
        return risultato;
    }
    // Records carry a layer index, and the models are made by name, so this runs before
    // LayerModelli. The sign is tested before the cast, as -1 would turn into a huge size_t; a
    // record with an index out of range keeps the name it had.
    for (const auto& r : lista)
        if (r->Layer >= 0 && size_t(r->Layer) < StatoCAD.ListaLayer.size())
            r->NomeLayer = StatoCAD.ListaLayer[size_t(r->Layer)]->Nome;
    risultato.Resoconto.Lette = ElementiLetti(lista, 0);
    const QStringList layer = LayerModelli(lista, variante->Passata);
    // Nothing to import (nothing selected, every layer frozen): the job is not emptied.
    if (layer.isEmpty()) {
        ChiudiAttesaImportazione();
        MostraMessaggio(Traduci("ATTENZIONE: Nessuna entità da importare: i dati del lavoro non "
                                "sono stati modificati"),
                        MB_OK | MB_ICONWARNING);
        return risultato;
    }

    IstantaneaImportazione istantanea;
    if (!istantanea.Prendi(punti)) {
        ChiudiAttesaImportazione();
        return risultato;
    }
    const QString strato = Traduci("Attenzione: impossibile accedere ad uno strato/modello");
    // The rows go first, then the model columns; if the first step fails, the second is not tried.
    // Either failure restores the job.
    if (!punti.Azzera() || !TogliModelli(punti)) {
        Annulla(punti, istantanea, strato);
        return risultato;
    }
    MessaggioPassata(*variante);
    QList<ModelloStrato> modelli;
    QStringList colonne;
    for (const QString& l : layer) {
        // Success is a negative number whose absolute value names the column: -3 gives "QUOTA3".
        // Zero or more is a failure, and the models already added are undone with the rest.
        const int numero =
            AggiungiModelloPunti(punti, GlobaliLavoro.NomeLavoro, true, 0, QuotaSconosciuta);
        if (numero >= 0) {
            Annulla(punti, istantanea, strato);
            return risultato;
        }
        const QString colonna = "QUOTA" + QString::number(-numero);
        // modelli pairs layer and column for the pass, while colonne holds just the columns for
        // the description rows. Both are filled in the same order.
        modelli.append({l, colonna, ColonnaNotaDi(punti, colonna)});
        colonne.append(colonna);
    }
    if (!Passa(punti, lista, parametri, modelli, istantanea, risultato,
               Traduci("Attenzione: errore durante l'import della grafica")))
        return risultato;
    Completa(punti, istantanea, colonne, Traduci(variante->Descrizione), *variante, richiesta,
             risultato, !nascosta);
    return risultato;
}

bool ImportaPuntiGraficaDiretto(int variante) {
    Tabella punti;
    if (ApriTabella(punti, GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vew") != 0) {
        MostraErrore(Traduci("Errore durante l'apertura del lavoro"), MB_OK | MB_ICONERROR);
        return true;
    }
    // Starts from the hidden import's settings and replaces the Tag alone. A variante of 28 gives
    // 108, the Tag that runs without question or list.
    RichiestaInputEntita richiesta = LeggiRichiestaGraficaNascosta();
    richiesta.Tag = 80 + variante;
    const bool fatto = ImportaGrafica(punti, richiesta).Modificato;
    // The close stands first in the condition so that it runs even when the import failed; with
    // the operands swapped, the short circuit would leave the table open. An import that changed
    // nothing, such as one that found no entities, is also reported as a failure.
    return !(ChiudiTabella(punti) == 0 && fatto);
}
