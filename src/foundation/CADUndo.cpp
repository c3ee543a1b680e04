#include "foundation/CADUndo.h"

#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRigheLayer.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace {

// Undo.ini: the name the undo menu gives each command code, "Codice<code>".
QString FileNomiOperazioni() {
    return StatoCAD.CartellaProgramma + QStringLiteral("Undo.ini");
}
constexpr Impostazione<QString> NomeVoceAnnulla{FileNomiOperazioni, "UNDO", "Codice%1", ""};

InfoUndoOper* CercaOperazione(int id, int codice) {
    auto& operazioni = StatoCAD.ListaOperazioniAnnulla;
    for (auto it = operazioni.rbegin(); it != operazioni.rend(); ++it)
        if ((*it)->IdOperazione == id && (*it)->Codice == codice)
            return it->get();
    return nullptr;
}

std::unique_ptr<InfoUndoOper> FotografaImpostazioni(int id, int codice) {
    const TStatoCAD& s = StatoCAD;
    auto op = std::make_unique<InfoUndoOper>();
    op->IdOperazione = id;
    op->Codice = codice;
    op->LayerCorrente = s.LayerCorrente;
    op->ColoreCorrente = s.ColoreCorrente;
    op->TipoPunto = s.TipoPunto;
    op->ScalaPunto = s.ScalaPunto;
    op->TipoLineaCorrente = s.TipoLineaCorrente;
    op->ScalaTipoLinea = s.ScalaTipoLinea;
    op->FattoreAngoli = s.FattoreAngoli;
    op->DirezioneAngoli = s.DirezioneAngoli;
    op->SensoAngoli = s.SensoAngoli;
    op->PrecisioneAngoli = s.PrecisioneAngoli;
    op->EstensioneMaxX = s.EstensioneMaxX;
    op->EstensioneMaxY = s.EstensioneMaxY;
    op->EstensioneMinX = s.EstensioneMinX;
    op->EstensioneMinY = s.EstensioneMinY;
    op->OrigineVistaX = s.OrigineVistaX;
    op->OrigineVistaY = s.OrigineVistaY;
    op->ScalaVista = s.ScalaVista;
    op->StileTestoCorrente = s.StileTestoCorrente;
    op->CodiceTratteggio = s.CodiceTratteggio;
    op->ScalaTratteggio = s.ScalaTratteggio;
    op->ModiOsnap = s.ModiOsnap;
    op->AperturaOsnap = s.AperturaOsnap;
    op->OsnapQuotaReale = s.OsnapQuotaReale;
    return op;
}

// The names of the operations that Undo.ini may lack, written there after it was made.
QString NomePredefinitoAnnulla(int codice) {
    switch (codice) {
    case 102:
        return QStringLiteral("Zoom in");
    case 103:
        return QStringLiteral("Zoom out");
    case 104:
        return QStringLiteral("Zoom estensione");
    case 105:
        return QStringLiteral("Zoom tutto");
    default:
        return QStringLiteral("Sconosciuto");
    }
}

} // namespace

InfoUndoOper::InfoUndoOper() = default;
InfoUndoOper::~InfoUndoOper() = default;
InfoUndoOper::InfoUndoOper(InfoUndoOper&&) noexcept = default;
InfoUndoOper& InfoUndoOper::operator=(InfoUndoOper&&) noexcept = default;

QString TitoloVoceAnnulla(int codice) {
    const QString nome =
        NomeVoceAnnulla.ValoreOppure(NomePredefinitoAnnulla(codice), QString::number(codice));
    return Traduci("Annulla") + " (" + Traduci(nome) + ")";
}

int RegistraOperazioneAnnulla(int id, int codice, int, bool copiaLayer, bool copiaStili) {
    if (InfoUndoOper* gia = CercaOperazione(id, codice)) {
        ++gia->Ripetizioni;
        // The newest operation once more: the Undo item already names it, and reading its
        // name again for every record of a large erase would cost a file read each.
        if (gia == StatoCAD.ListaOperazioniAnnulla.back().get())
            return 0;
    } else {
        auto op = FotografaImpostazioni(id, codice);
        if (copiaLayer)
            op->CopiaLayer =
                std::make_unique<ListaRecord<InfoLayer>>(CopiaTabellaLayer(StatoCAD.ListaLayer));
        if (copiaStili)
            op->CopiaStili =
                std::make_unique<ListaRecord<InfoStile>>(CopiaTabellaStili(StatoCAD.ListaStili));
        StatoCAD.ListaOperazioniAnnulla.push_back(std::move(op));
    }
    UI().ImpostaVoceAnnulla(TitoloVoceAnnulla(codice), true);
    return 0;
}

void AffidaRipristinoAnnulla(int id, int codice, std::unique_ptr<RipristinoEsterno> ripristino,
                             bool togliCreate) {
    RegistraOperazioneAnnulla(id, codice, 0, false, false);
    InfoUndoOper* op = CercaOperazione(id, codice);
    op->Esterno = std::move(ripristino);
    op->TogliCreate = op->TogliCreate || togliCreate;
}

void RegistraRigheLayerAnnulla(int id, int codice, std::vector<int> rigaOrigine) {
    if (InfoUndoOper* op = CercaOperazione(id, codice))
        op->RigheLayerOrigine = std::move(rigaOrigine);
}

int RegistraEntitaAnnulla(int id, int codice, int riga) {
    auto copia = std::make_unique<InfoUndoEnt>();
    copia->Entita = *StatoCAD.ListaEntita[riga];
    copia->IdOperazione = id;
    StatoCAD.ListaCopieAnnulla.push_back(std::move(copia));
    return RegistraOperazioneAnnulla(id, codice, 0, false, false);
}

namespace {

struct Interruttori {
    bool Impostazioni, Layer, Stili, CancellaCreate;
};

// What taking back an operation restores depends only on the code it was logged with.
Interruttori InterruttoriCodice(int codice) {
    switch (codice) {
    case 101:
    case 102:
    case 103:
    case 104:
    case 105:
    case 123:
        return {true, false, false, false};
    // The plan rotations fit the view to the turned drawing: the view comes back with the
    // records.
    case 707:
    case 708:
        return {true, false, false, true};
    case 122:
        return {false, false, false, false};
    case 296:
    case 299:
        return {true, true, false, false};
    case -1:
    case -13:
        return {true, true, true, true};
    case -3:
        return {true, true, true, false};
    case -8:
        return {true, false, true, false};
    case -11:
        return {true, true, false, true};
    // The toolbar combos log under -4 the records they restyle, stamped with the
    // operation's id: they go, and their saved copies come back.
    case -4:
        return {true, false, false, true};
    case -5:
    case -6:
    case -7:
    case -9:
    case -10:
    case -12:
        return {true, false, false, false};
    default:
        return {false, false, false, true};
    }
}

bool OperazioneVista(int codice) {
    return (codice >= 101 && codice <= 105) || codice == 123;
}

QString TitoloCorrenteAnnulla() {
    const auto& operazioni = StatoCAD.ListaOperazioniAnnulla;
    return operazioni.empty() ? Traduci("Annulla") : TitoloVoceAnnulla(operazioni.back()->Codice);
}

int RigaOperazione(int id) {
    const auto& operazioni = StatoCAD.ListaOperazioniAnnulla;
    for (int riga = static_cast<int>(operazioni.size()) - 1; riga >= 0; --riga)
        if (operazioni[riga]->IdOperazione == id)
            return riga;
    return -1;
}

template <class T> T Limitato(T valore, bool fuori, T predefinito) {
    return fuori ? predefinito : valore;
}

// Rows that vanished from their table since the snapshot fall back to defaults.
void RipristinaImpostazioni(const InfoUndoOper& op) {
    TStatoCAD& s = StatoCAD;
    s.LayerCorrente = Limitato<int>(op.LayerCorrente,
                                    op.LayerCorrente >= static_cast<int>(s.ListaLayer.size()), 0);
    s.ColoreCorrente = op.ColoreCorrente;
    s.TipoPunto = op.TipoPunto;
    s.ScalaPunto = Limitato(op.ScalaPunto, std::abs(op.ScalaPunto) <= 1e-7, 10.0);
    s.TipoLineaCorrente = Limitato<int>(
        op.TipoLineaCorrente, op.TipoLineaCorrente >= static_cast<int>(s.ListaTipiLinea.size()),
        TipoLineaDaLayer);
    s.ScalaTipoLinea = Limitato(op.ScalaTipoLinea, op.ScalaTipoLinea <= 0, 1.0);
    s.FattoreAngoli = op.FattoreAngoli;
    s.DirezioneAngoli = op.DirezioneAngoli;
    s.SensoAngoli = op.SensoAngoli;
    s.PrecisioneAngoli = op.PrecisioneAngoli;
    s.EstensioneMaxX = op.EstensioneMaxX;
    s.EstensioneMaxY = op.EstensioneMaxY;
    s.EstensioneMinX = op.EstensioneMinX;
    s.EstensioneMinY = op.EstensioneMinY;
    s.OrigineVistaX = op.OrigineVistaX;
    s.OrigineVistaY = op.OrigineVistaY;
    s.ScalaVista = op.ScalaVista < 1e-7 ? 1e-5 : op.ScalaVista > 1e11 ? 1e9 : op.ScalaVista;
    s.StileTestoCorrente = Limitato<int>(
        op.StileTestoCorrente, op.StileTestoCorrente >= static_cast<int>(s.ListaStili.size()), 0);
    s.CodiceTratteggio = Limitato<qint16>(
        op.CodiceTratteggio, op.CodiceTratteggio >= static_cast<int>(s.ListaTratteggi.size()), -1);
    s.ScalaTratteggio =
        Limitato(op.ScalaTratteggio, op.ScalaTratteggio != -1 && op.ScalaTratteggio <= 0, -1.0);
    s.ModiOsnap = op.ModiOsnap;
    s.AperturaOsnap = op.AperturaOsnap;
    s.OsnapQuotaReale = op.OsnapQuotaReale;
    AggiornaElencoLayer();
    AggiornaElencoTipiLinea();
}

// Records go back to the rows their layers held in the copy, before the copy comes back; with
// `togli`, the records stamped with that operation leave the lists in the same pass, and
// `tolte` says so. Returns whether every record found its row.
bool RipristinaRigheLayer(const InfoUndoOper& op, std::optional<qint32> togli, bool& tolte) {
    if (op.RigheLayerOrigine.empty())
        return true;
    const bool conservati = RinumeraLayerConservati(op.RigheLayerOrigine, togli);
    tolte = togli.has_value();
    SegnalaEntitaModificate();
    return conservati;
}

// Whether each layer of the table, found through the map back in the copy that returns, keeps
// its name, colour, line type and freeze: its records then look as they do.
bool CopiaConStessoAspetto(const InfoUndoOper& op) {
    const auto& origine = op.RigheLayerOrigine;
    const auto& attuali = StatoCAD.ListaLayer;
    const auto& copia = *op.CopiaLayer;
    if (origine.size() != attuali.size())
        return false;
    for (size_t riga = 0; riga < origine.size(); ++riga) {
        if (origine[riga] < 0 || origine[riga] >= static_cast<int>(copia.size()))
            return false;
        const InfoLayer& ora = *attuali[riga];
        const InfoLayer& torna = *copia[static_cast<size_t>(origine[riga])];
        if (ora.Nome != torna.Nome || ora.Colore != torna.Colore ||
            ora.TipoLinea != torna.TipoLinea || ora.Congelato != torna.Congelato)
            return false;
    }
    return true;
}

// Returns whether the drawing looks as before: the table came back with its rows only moved.
// `togli` and `tolte` as for RipristinaRigheLayer.
bool RipristinaLayer(InfoUndoOper& op, std::optional<qint32> togli, bool& tolte) {
    if (!op.CopiaLayer)
        return true;
    const bool stessoAspetto = CopiaConStessoAspetto(op);
    const bool conservati = RipristinaRigheLayer(op, togli, tolte);
    // The copy was made as the adders leave a table: it goes back as it is.
    StatoCAD.ListaLayer = std::move(*op.CopiaLayer);
    op.CopiaLayer.reset();
    return stessoAspetto && conservati;
}

void RipristinaStili(InfoUndoOper& op) {
    if (!op.CopiaStili)
        return;
    StatoCAD.ListaStili = std::move(*op.CopiaStili);
    op.CopiaStili.reset();
}

// The gauge moves in steps, at most about a hundred of them: painting it once per record, or
// every few hundred records of a million, would cost more than the undo.
constexpr int PassoBarra = 500;
constexpr int PassiBarra = 100;

struct Avanzamento {
    int Fatti = 0;
    int Passo = PassoBarra;

    void Avanza() {
        if (++Fatti % Passo == 0)
            UI().PosizioneBarraStato(Fatti);
    }
    void Salta(size_t quanti) {
        Fatti += static_cast<int>(quanti);
        UI().PosizioneBarraStato(Fatti);
    }
};

// One pass over the list whatever the number of records removed.
void TogliCreate(ListaInfoEntita& lista, int id, Avanzamento& avanzamento) {
    std::erase_if(lista, [id, &avanzamento](const std::unique_ptr<InfoEntita>& entita) {
        avanzamento.Avanza();
        return entita->Operazione == id;
    });
}

// The unbroken run of copies that ends with the newest copy of the operation goes back at
// the end of the drawing list, unselected, and leaves the log in one erase.
// Returns whether any record came back.
bool RimettiCopie(int id, Avanzamento& avanzamento) {
    auto& copie = StatoCAD.ListaCopieAnnulla;
    const auto ultima = std::find_if(copie.rbegin(), copie.rend(),
                                     [id](const auto& copia) { return copia->IdOperazione == id; });
    if (ultima == copie.rend())
        return false;
    const auto fine = ultima.base();
    const auto inizio =
        std::find_if(std::make_reverse_iterator(fine), copie.rend(), [id](const auto& copia) {
            return copia->IdOperazione != id;
        }).base();
    // The copies leave the log: their records move into the drawing instead of being copied.
    for (auto it = inizio; it != fine; ++it) {
        auto entita = std::make_unique<InfoEntita>(std::move((*it)->Entita));
        entita->MarcaSelezione = 0;
        StatoCAD.ListaEntita.push_back(std::move(entita));
        avanzamento.Avanza();
    }
    copie.erase(inizio, fine);
    // Records came back where others went: the snap must not trust the boxes it kept.
    SegnalaEntitaModificate();
    return true;
}

void AggiornaVoceAnnulla() {
    const auto& operazioni = StatoCAD.ListaOperazioniAnnulla;
    StatoCAD.IdOperazioneAnnulla = operazioni.empty() ? 0 : operazioni.back()->IdOperazione;
    MostraVoceAnnulla();
}

// What the operation at `riga` changed outside the drawing comes back first. When it cannot,
// the operation can never be undone: it leaves the log with the records it saved, and the
// drawing stays as it is, in step with what stayed outside. False then.
bool RipristinaEsterno(int riga) {
    auto& operazioni = StatoCAD.ListaOperazioniAnnulla;
    InfoUndoOper& op = *operazioni[static_cast<size_t>(riga)];
    if (!op.Esterno)
        return true;
    UI().CursoreAttesa(true);
    const bool ripristinato = op.Esterno->Ripristina();
    UI().CursoreAttesa(false);
    if (ripristinato)
        return true;
    const int id = op.IdOperazione;
    operazioni.erase(operazioni.begin() + riga);
    std::erase_if(StatoCAD.ListaCopieAnnulla,
                  [id](const auto& copia) { return copia->IdOperazione == id; });
    AggiornaVoceAnnulla();
    ScriviMessaggio(Traduci("Operazione non annullata"));
    return false;
}

// The settings of a snapshot that the drawing or the view shows (all but the current layer).
auto ImpostazioniMostrate(const InfoUndoOper& o) {
    return std::tie(o.ColoreCorrente, o.TipoPunto, o.ScalaPunto, o.TipoLineaCorrente,
                    o.ScalaTipoLinea, o.FattoreAngoli, o.DirezioneAngoli, o.SensoAngoli,
                    o.PrecisioneAngoli, o.EstensioneMaxX, o.EstensioneMaxY, o.EstensioneMinX,
                    o.EstensioneMinY, o.OrigineVistaX, o.OrigineVistaY, o.ScalaVista,
                    o.StileTestoCorrente, o.CodiceTratteggio, o.ScalaTratteggio, o.ModiOsnap,
                    o.AperturaOsnap, o.OsnapQuotaReale);
}

struct Esito {
    // The drawing looks as before: no record came or went, the layers came back with their
    // rows only moved, and no setting, view or style changed.
    bool Invariato = false;
    // The drawing list holds the same records: none came back from the log, none went.
    bool StessiRecord = false;
};

Esito RipristinaOperazione(int riga, bool impostazioni, bool layer, bool stili,
                           bool cancellaCreate) {
    auto& operazioni = StatoCAD.ListaOperazioniAnnulla;
    InfoUndoOper& op = *operazioni[riga];
    const int id = op.IdOperazione;
    const int massimo =
        op.Ripetizioni + (cancellaCreate ? static_cast<int>(StatoCAD.ListaEntita.size()) : 0);
    UI().MostraBarraStato(massimo);
    UI().PosizioneBarraStato(0);
    const auto prima = FotografaImpostazioni(0, 0);
    const size_t entita = StatoCAD.ListaEntita.size(), blocchi = StatoCAD.ListaBlocchi.size();
    bool invariato = !(stili && op.CopiaStili);
    bool layerInvariati = true, tolte = false;
    // The table first: the current layer of the snapshot is a row of the table it copied.
    // Records that move back to their rows leave, when created by the operation, in that
    // same pass: a second walk of a million records would cost as much as the first.
    if (layer) {
        layerInvariati =
            RipristinaLayer(op, cancellaCreate ? std::optional<qint32>(id) : std::nullopt, tolte);
        invariato = layerInvariati && invariato;
    }
    if (impostazioni)
        RipristinaImpostazioni(op);
    if (stili)
        RipristinaStili(op);
    operazioni.erase(operazioni.begin() + riga);
    Avanzamento avanzamento;
    avanzamento.Passo = std::max(PassoBarra, massimo / PassiBarra);
    if (tolte) {
        avanzamento.Salta(entita + blocchi);
    } else if (cancellaCreate) {
        TogliCreate(StatoCAD.ListaEntita, id, avanzamento);
        TogliCreate(StatoCAD.ListaBlocchi, id, avanzamento);
    }
    const bool rimesse = RimettiCopie(id, avanzamento);
    const bool stessiRecord = !rimesse && entita == StatoCAD.ListaEntita.size() &&
                              blocchi == StatoCAD.ListaBlocchi.size();
    if (layer) {
        // Every layer that came back looks as the one its records had, and no record came
        // back from the log: each record's hidden flag already is its layer's.
        if (!layerInvariati || rimesse)
            AggiornaStatoEntitaDaLayer();
        AggiornaElencoLayer();
    }
    UI().NascondiBarraStato();
    return {invariato && stessiRecord &&
                ImpostazioniMostrate(*prima) == ImpostazioniMostrate(*FotografaImpostazioni(0, 0)),
            stessiRecord};
}

Esito RipristinaConMessaggi(int id, bool impostazioni, bool layer, bool stili,
                            bool cancellaCreate) {
    UI().CursoreAttesa(true);
    ScriviMessaggio(TitoloCorrenteAnnulla() + "...");
    const int riga = RigaOperazione(id);
    const Esito esito = riga >= 0
                            ? RipristinaOperazione(riga, impostazioni, layer, stili, cancellaCreate)
                            : Esito{};
    AggiornaVoceAnnulla();
    ScriviMessaggio(Traduci("Operazione annullata correttamente"));
    UI().CursoreAttesa(false);
    return esito;
}

} // namespace

void AnnullaUltimaOperazione() {
    const auto& operazioni = StatoCAD.ListaOperazioniAnnulla;
    if (!operazioni.empty())
        AnnullaOperazione(operazioni.back()->IdOperazione);
}

void AnnullaOperazione(int id) {
    const auto& operazioni = StatoCAD.ListaOperazioniAnnulla;
    const int riga = RigaOperazione(id);
    if (riga < 0)
        return;
    AnnullaComando();
    if (!RipristinaEsterno(riga))
        return;
    const int codice = operazioni[riga]->Codice;
    StatoCAD.IdOperazioneAnnulla = id;
    Interruttori i = InterruttoriCodice(codice);
    i.CancellaCreate = i.CancellaCreate || operazioni[riga]->TogliCreate;
    // An undo that leaves the drawing looking as it does (the empty layers of a deletion
    // coming back) spares the display list's rebuild over every record.
    const Esito esito = RipristinaConMessaggi(StatoCAD.IdOperazioneAnnulla, i.Impostazioni, i.Layer,
                                              i.Stili, i.CancellaCreate);
    if (OperazioneVista(codice) && !StatoCAD.ListaViste.empty())
        StatoCAD.ListaViste.pop_back();
    if (!esito.Invariato || OperazioneVista(codice))
        RigeneraDisegno(true);
    // The drawing differs from what was saved only when something of it came back; a view
    // given back changes nothing the file holds.
    if (!esito.Invariato && !OperazioneVista(codice))
        StatoCAD.DisegnoModificato = true;
    StatoCAD.IdOperazioneAnnulla = operazioni.empty() ? 0 : operazioni.back()->IdOperazione;
    // The same records hold the same selection: counting them again would find the same.
    if (!esito.StessiRecord)
        StatoCAD.ContatoreEntita = AggiornaContatoreOggetti(StatoCAD.ContatoreSelezionati);
}

void MostraVoceAnnulla() {
    const auto& operazioni = StatoCAD.ListaOperazioniAnnulla;
    if (operazioni.empty())
        UI().ImpostaVoceAnnulla(Traduci("Annulla"), false);
    else
        UI().ImpostaVoceAnnulla(TitoloVoceAnnulla(operazioni.back()->Codice), true);
}
