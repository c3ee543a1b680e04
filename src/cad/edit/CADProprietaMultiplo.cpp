/*
 * Gives the properties ticked in the dialog to the selected entities, each kind taking only what
 * it supports. The command opens the dialog when something is selected; otherwise it starts the
 * selection phase, whose registered end calls the same start routine again. The ticked values are
 * checked together before any record is touched, then the shared walk over the selection hands
 * each record to ApplicaRecord, which looks its kind up in the Regole table. One operation id
 * covers the whole run.
 */
#include "cad/edit/CADProprietaMultiplo.h"

#include "cad/edit/CADProprietaSelezione.h"
#include "cad/input/CADComandiSelezione.h"
#include "cad/kinds/CADInfoTipi.h"
#include "cad/kinds/CADServiziRichiesti.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <algorithm>
#include <iterator>

namespace {

// An insert with this subtype keeps its block name, since its attributes are tied to that block.
constexpr int SottotipoConAttributi = 1;

// What PROPRIETA' may change in the records of each kind.
struct RegoleTipo {
    // The key RegoleDi searches for; a kind without a row here takes no property at all, not even
    // layer or freezing.
    char Tipo;
    bool Colore;         // the entity colour ("Colore tratteggio" for hatches)
    bool DaBlocco;       // by block among the colours it takes
    bool TipoLinea;      // the line type in its field, every record
    bool TipoLineaReale; // the line type held as a real by the head (areas, faces)
    bool Testo;          // style and height
    bool Tratteggio;     // the pattern of the head; "Nessuno" too when also Riempimento
    bool Riempimento;    // "Colore tratteggio" as the head's fill colour
    bool Inserimento;    // the block name
};

// clang-format off
const RegoleTipo Regole[] = {
    {'P', true,  false, false, false, false, false, false, false},
    {'L', true,  false, true,  false, false, false, false, false},
    {'A', true,  false, true,  false, false, false, false, false},
    {'C', true,  false, true,  false, false, false, false, false},
    {'E', true,  false, true,  false, false, false, false, false},
    {'O', true,  false, true,  false, false, false, false, false},
    {'T', true,  false, false, false, true,  false, false, false},
    {'H', false, false, false, false, false, true,  false, false},
    {'R', true,  false, false, true,  false, true,  true,  false},
    {'F', true,  false, false, true,  false, true,  true,  false},
    {'K', true,  true,  false, false, false, false, false, true},
};
// clang-format on

const RegoleTipo* RegoleDi(char tipo) {
    // Null for a letter outside the table, which ApplicaRecord takes as "leave the record alone".
    const auto regola = std::find_if(std::begin(Regole), std::end(Regole),
                                     [tipo](const RegoleTipo& r) { return r.Tipo == tipo; });
    return regola == std::end(Regole) ? nullptr : &*regola;
}

// Style and height: texts, and the attributes that follow an insert.
void ApplicaTesto(const ProprietaMultiple& p, double altezza, InfoEntita& r) {
    // Texts keep their style in TipoLinea, which is why their row has the TipoLinea column off: a
    // line type would overwrite the style.
    if (p.Stile)
        r.TipoLinea = p.ValoreStile;
    if (p.Altezza)
        PosizionaAltezzaTesto(r, altezza);
}

void ApplicaRecord(const ProprietaMultiple& p, double altezza, InfoEntita& r) {
    // A text in a continuation record returns early, so it takes style and height but keeps its
    // own layer, freezing and colour.
    if (r.Ruolo == 'C' && r.Tipo == 'T') {
        ApplicaTesto(p, altezza, r);
        return;
    }
    const RegoleTipo* regole = RegoleDi(r.Tipo);
    if (!regole)
        return;
    const bool testa = r.Ruolo == 'E';
    if (p.Layer)
        r.Layer = p.ValoreLayer;
    if (p.Congela)
        r.Nascosto = static_cast<qint16>(p.ValoreCongela);
    // By block reaches only kinds with DaBlocco: with a line and an insert selected, the insert
    // takes it and the line keeps its colour.
    if (p.Colore && regole->Colore && (p.ValoreColore != ColoreDaBlocco || regole->DaBlocco))
        r.Colore = p.ValoreColore;
    // Only hatches pass this test, their pattern colour being the entity colour; areas and faces
    // take the same choice in Angolo2 further down.
    if (p.ColoreTratteggio && !regole->Colore && regole->Tratteggio)
        r.Colore = p.ValoreColoreTratteggio;
    if (p.TipoLinea && regole->TipoLinea)
        r.TipoLinea = ConvertiPosizioneInTipoLinea(p.PosizioneTipoLinea);
    // The head of an area or face holds its pattern in TipoLinea, so the line type goes to Fattore
    // instead.
    if (p.TipoLinea && regole->TipoLineaReale && testa)
        r.Fattore = static_cast<double>(ConvertiPosizioneInTipoLinea(p.PosizioneTipoLinea));
    // "Nessuno" is skipped for a hatch, which keeps its pattern; areas and faces can lose theirs.
    if (p.Tratteggio && regole->Tratteggio && testa &&
        (p.ValoreTratteggio != TratteggioNessuno || regole->Riempimento))
        r.TipoLinea = p.ValoreTratteggio;
    if (p.ColoreTratteggio && regole->Riempimento && testa)
        r.Angolo2 = p.ValoreColoreTratteggio;
    if (regole->Testo)
        ApplicaTesto(p, altezza, r);
    // An empty name leaves the block as it is, even when the property is ticked.
    if (regole->Inserimento && p.Blocco && !p.NomeBlocco.isEmpty()) {
        if (r.Sottotipo == SottotipoConAttributi)
            UI().MessageBox(
                QString(),
                Traduci("Il blocco non puo' essere sostituito perche' e' collegato con attributi"),
                MB_OK);
        else
            r.Testo = p.NomeBlocco;
    }
}

} // namespace

QString ControllaProprieta(const ProprietaMultiple& proprieta) {
    // The text is judged only when the height is ticked, so a bad entry in an unticked field does
    // not block the rest.
    if (proprieta.Altezza) {
        const std::optional<double> altezza = LeggiNumeroReale(proprieta.TestoAltezza);
        if (!altezza || *altezza <= 0)
            return Traduci("L'altezza del testo non e' corretta");
    }
    // Two positions are valid beyond the table's entries: with 5 line types, 0 to 6 pass and 7 is
    // refused.
    const int posizioni = static_cast<int>(StatoCAD.ListaTipiLinea.size()) + 2;
    if (proprieta.TipoLinea &&
        (proprieta.PosizioneTipoLinea < 0 || proprieta.PosizioneTipoLinea >= posizioni))
        return Traduci("Tipo di linea non valido");
    return {};
}

int ApplicaProprieta(const ProprietaMultiple& proprieta, int id) {
    // A refused value stops everything before the undo log is reached, and the 0 returned looks
    // the same as an empty selection.
    if (!ControllaProprieta(proprieta).isEmpty())
        return 0;
    // The fallback 0 can arise only with the height unticked, and ApplicaTesto then never uses it.
    const double altezza = LeggiNumeroReale(proprieta.TestoAltezza).value_or(0);
    // The empty kind list lets every kind through, as the table does the filtering; the final true
    // carries the change to all records of an entity whose head is selected. Records that
    // ApplicaRecord leaves unchanged are counted as well.
    return ModificaEntitaSelezionate(
        id, ComandoProprieta, {},
        [&proprieta, altezza](InfoEntita& r) { ApplicaRecord(proprieta, altezza, r); }, true);
}

void AvviaComandoProprieta() {
    AnnullaComando();
    const int selezionati = StatoCAD.ContatoreSelezionati;
    if (selezionati <= 0) {
        ScriviMessaggio(Traduci("PROPRIETA': Selezionare le entita'"));
        AvviaFaseSelezione(ComandoProprieta);
        return;
    }
    // The id is taken before the dialog opens, so cancelling uses up a number without logging
    // anything under it.
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    ScriviMessaggio(
        TraduciFormato("PROPRIETA': %s entita' selezionate", {QString::number(selezionati)}));
    ProprietaMultiple proprieta;
    if (ServiziCAD.MostraProprieta(proprieta))
        ApplicaProprieta(proprieta, id);
    RigeneraDisegno(true);
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
}

// The end of the selection restarts the command, which now finds the entities selected and goes on
// to the dialog.
void RegistraFineSelezioneProprieta() {
    RegistraFineSelezione(ComandoProprieta, FineSelezione{[](int) { AvviaComandoProprieta(); }});
}
