/*
 * Freezes and thaws layers directly, starts the three layer commands that need a selection, and
 * runs the layer manager on a copy of the layer table. Apri fills Righe from StatoCAD, the other
 * methods edit only those rows, and Scrivi builds a new table from them and renumbers the records.
 * Rows marked for removal stay in Righe, so row numbers hold for the whole opening and a removal
 * can be taken back even after a write-back.
 */
#include "cad/edit/CADLayer.h"

#include "cad/edit/CADCongela.h"
#include "cad/input/CADComandiSelezione.h"
#include "cad/input/CADSelezione.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADUndo.h"
#include "foundation/Costanti.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <algorithm>

namespace {

constexpr int CodiceTabellaLayer = -3;
constexpr int RigaContinua = 2;

QString NomeConfrontabile(const QString& nome) {
    return nome.trimmed().toUpper();
}

QString NomeTipoLinea(int posizione) {
    const auto& tipi = StatoCAD.ListaTipiLinea;
    // Layers hold the row of the line type itself, without the shift of 2 used for entity values.
    // Rows below 2 or past the end fall back to row 2, and the fixed name serves when the list is
    // too short even for that.
    if (posizione < RigaContinua || posizione >= static_cast<int>(tipi.size()))
        posizione = RigaContinua;
    return posizione < static_cast<int>(tipi.size()) ? tipi[static_cast<size_t>(posizione)]->Nome
                                                     : QStringLiteral("CONTINUA");
}

// Which layers some record of a list lies on, an area's inner borders included.
void SegnaLayerUsati(const ListaInfoEntita& lista, std::vector<bool>& usato) {
    for (const auto& record : lista) {
        if (record->Layer >= 0 && record->Layer < static_cast<qint64>(usato.size()))
            usato[static_cast<size_t>(record->Layer)] = true;
        // Inner borders are records with layers of their own, so a layer used only there must
        // count as used as well.
        if (record->BordiInterni)
            SegnaLayerUsati(*record->BordiInterni, usato);
    }
}

void AvviaComandoLayer(int codice, const QString& richiesta) {
    AnnullaComando();
    // These commands start from an empty selection; entities picked earlier are dropped and
    // redrawn before the prompt.
    if (StatoCAD.ContatoreSelezionati > 0) {
        DeselezionaTutto(false);
        RigeneraDisegno(true);
    }
    ScriviMessaggio(richiesta);
    AvviaFaseSelezione(codice);
}

} // namespace

bool CommutaCongelamentoLayer(int layer) {
    if (layer < 0 || layer >= static_cast<int>(StatoCAD.ListaLayer.size()) ||
        layer == StatoCAD.LayerCorrente)
        return false;
    InfoLayer& dati = *StatoCAD.ListaLayer[layer];
    dati.Congelato = dati.Congelato ? 0 : 1;
    // The entities take over the new flag before the drawing is regenerated, otherwise it would
    // still show the old state.
    AggiornaStatoEntitaDaLayer();
    AggiornaElencoLayer();
    RigeneraDisegno(true);
    return true;
}

void ScongelaTuttiLayer() {
    UI().CursoreAttesa(true);
    for (const auto& layer : StatoCAD.ListaLayer)
        layer->Congelato = 0;
    // Nascosto is cleared on each entity directly, not derived from its layer, so entities hidden
    // for another reason appear too.
    for (const auto& entita : StatoCAD.ListaEntita)
        entita->Nascosto = 0;
    ScriviMessaggio(Traduci("Tutti i layer e tutte le entita' sono scongelati"));
    AggiornaElencoLayer();
    RigeneraDisegno(true);
    UI().CursoreAttesa(false);
}

void AvviaComandoCambiaLayer() {
    AvviaComandoLayer(ComandoCambiaLayer,
                      Traduci("CAMBIA LAYER") + ": " + Traduci("Selezionare le entita'"));
}

void AvviaComandoCongelaLayer() {
    AvviaComandoLayer(ComandoCongelaLayer, Traduci("CONGELA LAYER: Selezionare le entita'"));
}

void AvviaComandoColoreLayer() {
    AvviaComandoLayer(ComandoColoreLayer, Traduci("COLORE LAYER: Selezionare le entita'"));
}

void GestioneLayer::Apri() {
    const auto& layers = StatoCAD.ListaLayer;
    // Use is gathered once, here, over the drawing, the blocks and the paper space. Elimina relies
    // on this snapshot through ConOggetti.
    std::vector<bool> usato(layers.size(), false);
    SegnaLayerUsati(StatoCAD.ListaEntita, usato);
    SegnaLayerUsati(StatoCAD.ListaBlocchi, usato);
    SegnaLayerUsati(StatoCAD.ListaSpazioCarta, usato);
    Righe.clear();
    for (size_t r = 0; r < layers.size(); ++r) {
        RigaLayer riga;
        riga.Nome = layers[r]->Nome;
        riga.ConOggetti = usato[r];
        riga.Congelata = layers[r]->Congelato != 0;
        riga.Colore = layers[r]->Colore;
        riga.TipoLinea = NomeTipoLinea(layers[r]->TipoLinea);
        riga.Origine = riga.Attuale = static_cast<int>(r);
        Righe.push_back(riga);
    }
    RigaCorrente = StatoCAD.LayerCorrente;
    // One id is taken per opening and reused by each Scrivi, so repeated "Applica" and the final
    // OK share one undo operation.
    IdOperazione = ++StatoCAD.IdOperazioneAnnulla;
}

int GestioneLayer::NuovoLayer() {
    QString nome;
    for (int n = 1;; ++n) {
        nome = QStringLiteral("Layer%1").arg(n);
        // Row -1 excludes no row from the comparison. Rows marked for removal still hold their
        // names: with Layer1 marked, the new layer is Layer2.
        if (ControllaNome(-1, nome).isEmpty())
            break;
    }
    RigaLayer riga;
    riga.Nome = nome;
    riga.Colore = Bianco;
    riga.TipoLinea = NomeTipoLinea(RigaContinua);
    Righe.push_back(riga);
    return static_cast<int>(Righe.size()) - 1;
}

QString GestioneLayer::Elimina(const QList<int>& righe) {
    int rifiutate = 0;
    for (int r : righe) {
        RigaLayer& riga = Righe[static_cast<size_t>(r)];
        // Refused rows are counted and skipped while the others are still toggled: with three rows
        // selected and one refused, two change and the message speaks of 1 layer.
        if (r == RigaCorrente || riga.Nome.trimmed() == QLatin1String("0") || riga.ConOggetti) {
            ++rifiutate;
            continue;
        }
        riga.Eliminata = !riga.Eliminata;
    }
    if (rifiutate == 0)
        return {};
    const QString quali = righe.size() == 1
                              ? Traduci("Il layer selezionato non puo' essere eliminato")
                              : QString::number(rifiutate) + ' ' + Traduci("layer") + ' ' +
                                    Traduci(rifiutate == 1 ? "non puo' essere eliminato"
                                                           : "non possono essere eliminati");
    return quali + "\n\n" +
           Traduci("I layer contenenti oggetti, il layer corrente ed il layer 0 non possono "
                   "essere eliminati");
}

QString GestioneLayer::CommutaCongelamento(int riga) {
    if (riga == RigaCorrente)
        return Traduci("Impossibile congelare il layer corrente");
    Righe[static_cast<size_t>(riga)].Congelata = !Righe[static_cast<size_t>(riga)].Congelata;
    return {};
}

QString GestioneLayer::ImpostaCorrente(int riga) {
    const RigaLayer& r = Righe[static_cast<size_t>(riga)];
    // Together with the refusals in Elimina and CommutaCongelamento, this keeps the current row
    // from becoming removed or frozen through these methods.
    if (r.Eliminata || r.Congelata)
        return Traduci("Il layer selezionato non puo' essere impostato come corrente") + "\n\n" +
               Traduci("I layer congelati o eliminati non possono essere resi correnti");
    RigaCorrente = riga;
    return {};
}

QString GestioneLayer::ControllaNome(int riga, const QString& nome) const {
    const QString cercato = NomeConfrontabile(nome);
    const QString intestazione = Traduci("Nome layer non valido") + "\n\n";
    if (cercato.isEmpty())
        return intestazione + Traduci("Il nome del layer deve avere almeno un carattere");
    // The row being renamed is skipped, so it may keep its name or change only its case.
    for (size_t r = 0; r < Righe.size(); ++r)
        if (static_cast<int>(r) != riga && NomeConfrontabile(Righe[r].Nome) == cercato)
            return intestazione + Traduci("Il nome del layer deve essere univoco");
    return {};
}

bool GestioneLayer::Rinominabile(int riga) const {
    return riga >= 0 && riga < static_cast<int>(Righe.size()) &&
           Righe[static_cast<size_t>(riga)].Nome.trimmed() != QLatin1String("0");
}

// May run several times in one opening. Attuale is updated on each run, so the next one maps from
// the table just written, while Origine keeps the row at the opening for undo.
void GestioneLayer::Scrivi() {
    // Logged once for the whole opening: undo gives back the table as the manager found it.
    RegistraOperazioneAnnulla(IdOperazione, CodiceTabellaLayer, 0, true, false);
    ListaRecord<InfoLayer> tabella;
    // Maps each old table row to its new one, -1 for a removed layer. With rows 0, 1, 2 and row 1
    // removed it becomes {0, -1, 1}, and `origine` becomes {0, 2}.
    std::vector<int> nuovaRiga(StatoCAD.ListaLayer.size(), -1);
    std::vector<int> origine;
    bool spostate = false;
    int corrente = 0;
    for (size_t r = 0; r < Righe.size(); ++r) {
        RigaLayer& riga = Righe[r];
        if (riga.Eliminata) {
            // Only a row that is in the present table shifts others by leaving; one added and
            // removed before any write-back moves nothing.
            spostate = spostate || riga.Attuale >= 0;
            riga.Attuale = -1;
            continue;
        }
        const int tipo = CercaTipoLinea(riga.TipoLinea, StatoCAD.ListaTipiLinea);
        const int posizione = AggiungiLayer(riga.Nome.trimmed(), riga.Colore,
                                            tipo < RigaContinua ? RigaContinua : tipo, tabella,
                                            riga.Congelata ? 1 : 0);
        if (riga.Attuale >= 0 && riga.Attuale < static_cast<int>(nuovaRiga.size()))
            nuovaRiga[static_cast<size_t>(riga.Attuale)] = posizione;
        spostate = spostate || riga.Attuale != posizione;
        riga.Attuale = posizione;
        // An entry is added only when the position is the next one, which keeps `origine` aligned
        // with the rows of the new table.
        if (posizione == static_cast<int>(origine.size()))
            origine.push_back(riga.Origine);
        if (static_cast<int>(r) == RigaCorrente)
            corrente = posizione;
    }
    StatoCAD.ListaLayer = std::move(tabella);
    if (spostate) {
        // The records still hold old row numbers here, so they must be renumbered before the
        // entity states and the drawing are refreshed from the new table.
        RinumeraLayer(nuovaRiga);
        SegnalaEntitaModificate();
    }
    StatoCAD.LayerCorrente = corrente;
    // Undo needs the moves only when some layer left the row it held at the opening.
    const auto aperte = std::count_if(Righe.begin(), Righe.end(),
                                      [](const RigaLayer& riga) { return riga.Origine >= 0; });
    // `aperte` also counts rows marked for removal, so a removal or an addition alone makes the
    // sizes differ. When one of each evens them out, the loop finds the row that no longer
    // matches.
    bool stesseRighe = static_cast<qsizetype>(origine.size()) == aperte;
    for (size_t r = 0; stesseRighe && r < origine.size(); ++r)
        stesseRighe = origine[r] == static_cast<int>(r);
    RegistraRigheLayerAnnulla(IdOperazione, CodiceTabellaLayer,
                              stesseRighe ? std::vector<int>{} : std::move(origine));
    AggiornaElencoTipiLinea();
    AggiornaElencoLayer();
    AggiornaStatoEntitaDaLayer();
    RigeneraDisegno(true);
}
