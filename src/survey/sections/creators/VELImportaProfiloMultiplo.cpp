/*
 * Builds a section from drawing polylines in repeated selection passes. The choices of the dialog
 * and the progress of the operation live in one state shared by the whole file, reset when the
 * command starts and read by every pass. The mouse and key handlers collect a selection and run a
 * pass on it: the first writes the axis vertices as rows, each later one reopens the table and
 * adds a model column. After a successful pass the distances are recomputed and the selection is
 * cleared for the next lateral. In the functions that run a pass, true means failure.
 */
#include "survey/sections/creators/VELImportaProfiloMultiplo.h"

#include "cad/input/CADComandiSelezione.h"
#include "cad/input/CADSelezione.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/sections/store/VELSezioni.h"

#include <limits>
#include <vector>

namespace {

// The mark of what the user selected.
constexpr int MarcaSelezionata = 1;
// The import's last choices; the distance as written.
constexpr Impostazione<QString> MaxDist{FileImpostazioniRilievo, "PAR_PROFILO_MULTIPLO", "MaxDist",
                                        "0"};
constexpr Impostazione<bool> ControllaDist{FileImpostazioniRilievo, "PAR_PROFILO_MULTIPLO",
                                           "ControllaDist", false};
constexpr Impostazione<int> TipoSez{FileImpostazioniRilievo, "PAR_PROFILO_MULTIPLO", "TipoSez", 0};

// What the passes of the running operation share.
struct StatoProfilo {
    SceltaProfiloMultiplo Scelta;
    // Number of the last model, 1 once the axis is in; a lateral pass raises it before use, so the
    // first lateral fills QUOTA2.
    int Modello = 0;
    bool PrimoPasso = true;
} Stato;

struct Vertice {
    double X, Y, Z;
};

// The layer of the axis or of the laterals, added with its colour when missing.
int LayerProfilo(const char* nome, int colore) {
    if (const int riga = CercaLayer(Traduci(nome), StatoCAD.ListaLayer); riga >= 0)
        return riga;
    // A negative line type index is raised to 0, the first entry of the list, so the new layer
    // does not get an invalid one.
    const int riga =
        AggiungiLayer(Traduci(nome), colore,
                      std::max(0, CercaTipoLinea(Traduci("CONTINUA"), StatoCAD.ListaTipiLinea)),
                      StatoCAD.ListaLayer, 0);
    AggiornaElencoLayer();
    return riga;
}

// The vertices of the selected polylines in drawing order, every record of theirs moved to
// the layer.
std::vector<Vertice> VerticiSelezionati(int layer) {
    std::vector<Vertice> vertici;
    const auto& lista = StatoCAD.ListaEntita;
    for (size_t riga = 0; riga < lista.size(); ++riga) {
        InfoEntita& testa = *lista[riga];
        if (testa.Ruolo != 'E' || testa.Tipo != 'O' || testa.MarcaSelezione != MarcaSelezionata)
            continue;
        testa.Layer = layer;
        // The vertices of a polyline are the 'C' records right after its 'E' record; the first
        // record with another role ends it.
        for (size_t v = riga + 1; v < lista.size() && lista[v]->Ruolo == 'C'; ++v) {
            lista[v]->Layer = layer;
            vertici.push_back({lista[v]->X1, lista[v]->Y1, lista[v]->Z1});
        }
    }
    StatoCAD.DisegnoModificato = true;
    return vertici;
}

// The constant true lets a pass show the message and report failure in one return; after
// `!t.Chiudi() &&` it is reached only when closing failed.
bool NonAperta() {
    MostraMessaggio(Traduci("Attenzione! Impossibile accedere all'archivio delle sezioni"),
                    MB_OK | MB_ICONWARNING);
    return true;
}

bool PrimoPasso(const QString& file) {
    if (CreaTabellaDaStruct("SINGOLA_SEZ", file) != 0)
        return NonAperta();
    Tabella t;
    if (!t.Apri(file))
        return NonAperta();
    t.Azzera();
    FaseAttesa attesa(Traduci("Importazione Profilo Multiplo"), 0);
    // Row order is drawing order, so with several axis polylines selected the points of the second
    // follow those of the first.
    for (const Vertice& v : VerticiSelezionati(LayerProfilo("ASSE", 255))) {
        const int r = t.Aggiungi();
        t.ScriviReale(r, "EST", v.X);
        t.ScriviReale(r, "NORD", v.Y);
        t.ScriviReale(r, "QUOTA1", v.Z);
    }
    // Cleared only once the rows are in: if the table cannot be created or opened, the next pass
    // is still an axis pass.
    Stato.PrimoPasso = false;
    Stato.Modello = 1;
    return !t.Chiudi() && NonAperta();
}

bool PassoLaterale(const QString& file) {
    ++Stato.Modello;
    Tabella t;
    if (!t.Apri(file))
        return NonAperta();
    // The new column starts at the unknown elevation, so a point that finds no acceptable vertex
    // needs no write.
    AggiungiModelloSezione(t, GlobaliLavoro.NomeLavoro, Stato.Modello, Stato.Scelta.Sezione,
                           QuotaSconosciuta);
    const QString campo = QStringLiteral("QUOTA%1").arg(Stato.Modello);
    const std::vector<Vertice> vertici = VerticiSelezionati(LayerProfilo("LATERALI", 65535));
    const int est = t.PosizioneCampo("EST"), nord = t.PosizioneCampo("NORD"),
              quota1 = t.PosizioneCampo("QUOTA1");
    // Squared to match the squared distances below: with MaxDist 5 the limit is 25, and a vertex
    // offset by 3, 4, 0 is just accepted.
    const double limite = Stato.Scelta.MaxDist * Stato.Scelta.MaxDist;
    FaseAttesa attesa(Traduci("Importazione Profilo Multiplo"), t.ContaRecord());
    for (int r = 0; r < t.ContaRecord(); ++r) {
        // The distance is measured from the axis elevation in QUOTA1, whichever lateral is being
        // added, so earlier laterals do not influence this one.
        const double x = t.LeggiReale(r, est), y = t.LeggiReale(r, nord),
                     z = t.LeggiReale(r, quota1);
        // Squared distances order the vertices as the distances do; the first strictly
        // nearer one wins.
        double migliore = std::numeric_limits<double>::infinity();
        const Vertice* scelto = nullptr;
        for (const Vertice& v : vertici) {
            const double d = (v.X - x) * (v.X - x) + (v.Y - y) * (v.Y - y) + (v.Z - z) * (v.Z - z);
            if (d < migliore) {
                migliore = d;
                scelto = &v;
            }
        }
        // `scelto` is null when no lateral vertex was selected; without the distance check the
        // nearest vertex is taken however far it is.
        if (scelto && (!Stato.Scelta.ControllaDist || migliore <= limite))
            t.ScriviReale(r, campo, scelto->Z);
        attesa.Avanza(r);
    }
    return !t.Chiudi() && NonAperta();
}

void TerminaProfilo(bool annullato) {
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    UI().ImpostaCursoreDisegno(1);
    UI().SvuotaRigaComando();
    if (annullato)
        ScriviMessaggio(Traduci("- Annullato -"));
}

} // namespace

// The section name is not among the stored settings, so `Sezione` comes back empty.
SceltaProfiloMultiplo LeggiImpostazioniProfiloMultiplo() {
    SceltaProfiloMultiplo s;
    s.MaxDist = LeggiRealeDaTesto(MaxDist.Valore(), 0);
    s.ControllaDist = ControllaDist.Valore();
    s.TipoSez = TipoSez.Valore();
    return s;
}

void ScriviImpostazioniProfiloMultiplo(const SceltaProfiloMultiplo& s) {
    MaxDist.Scrivi(QString::number(s.MaxDist));
    ControllaDist.Scrivi(s.ControllaDist);
    TipoSez.Scrivi(s.TipoSez);
}

bool ImportaProfiloMultiplo() {
    // Reset before the dialog, which fills `Stato.Scelta` directly; otherwise a new run would
    // continue with the model number and pass of the previous one.
    Stato = {};
    if (!ServiziRilievo.DialogoProfiloMultiplo(Stato.Scelta))
        return true;
    UI().CursoreAttesa(false);
    AnnullaComando();
    DeselezionaTutto(false);
    ScriviMessaggio(Traduci("IMPORTA PROFILO MULTIPLO: Selezionare la polilinea d'asse"));
    // The command returns here with operation 955 waiting; the passes are run later by the mouse
    // and key handlers.
    AvviaFaseSelezione(ComandoProfiloMultiplo);
    return false;
}

bool GeneraProfiloMultiplo() {
    Clessidra clessidra;
    const QString file = FileSezione(Stato.Scelta.Sezione);
    // A failed pass leaves before the deselection below, so the user's picks are not cleared.
    if (Stato.PrimoPasso ? PrimoPasso(file) : PassoLaterale(file))
        return true;
    {
        // The pass has closed its own table by now; this one has its own scope so that it is gone
        // before the redraw.
        Tabella t;
        if (!t.Apri(file))
            return NonAperta();
        CalcolaDistanzeSezione(t);
        t.Chiudi();
    }
    ScriviMessaggio(Traduci("IMPORTA PROFILO MULTIPLO: Selezionare una polilinea laterale"));
    // Without this the polylines just used would be taken again by the next pass, whose vertices
    // come from everything still marked as selected.
    DeselezionaTutto(false);
    RigeneraDisegno(true);
    return false;
}

void ImportaProfiloMultiploMouseDown(int x, int y, int pulsante) {
    if (pulsante == 0) {
        PuntoSelezione(ConvertiXMondo(x), ConvertiYMondo(y), true, ModoSelezione{"O", 1, true});
        return;
    }
    if (pulsante != 1)
        return;
    TogliRettangoloFinestra();
    StatoComando.Passo = 0;
    // With nothing selected the right button just ends the operation.
    if (StatoCAD.ContatoreSelezionati > 0)
        GeneraProfiloMultiplo();
    TerminaProfilo(true);
}

void ImportaProfiloMultiploKeyDown(int tasto, const QString&) {
    // The function passed in ends the operation without writing the "- Annullato -" message.
    const bool invio = InvioOTermina(tasto, [] {
        TogliRettangoloFinestra();
        TerminaProfilo(false);
    });
    // The space bar ends the selection as Enter does.
    if ((invio || tasto == 32) && StatoCAD.ContatoreSelezionati > 0)
        GeneraProfiloMultiplo();
}
