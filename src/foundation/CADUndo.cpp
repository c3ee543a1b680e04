#include "foundation/CADUndo.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

namespace {

InfoUndoOper* CercaOperazione(int id, int codice) {
    auto& operazioni = StatoCAD.ListaOperazioniAnnulla;
    for (auto it = operazioni.rbegin(); it != operazioni.rend(); ++it)
        if ((*it)->IdOperazione == id && (*it)->Codice == codice)
            return it->get();
    return nullptr;
}

std::unique_ptr<ListaRecord<InfoLayer>> CopiaTabellaLayer() {
    auto copia = std::make_unique<ListaRecord<InfoLayer>>();
    for (const auto& layer : StatoCAD.ListaLayer)
        AggiungiLayer(layer->Nome, layer->Colore, layer->TipoLinea, *copia, layer->Congelato);
    return copia;
}

std::unique_ptr<ListaRecord<InfoStile>> CopiaTabellaStili() {
    auto copia = std::make_unique<ListaRecord<InfoStile>>();
    for (const auto& stile : StatoCAD.ListaStili)
        AggiungiStileTesto(stile->Nome, stile->Fonte, *copia, stile->Altezza,
                           stile->FattoreLarghezza);
    return copia;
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

} // namespace

QString TitoloVoceAnnulla(int codice) {
    const FileIni nomi(StatoCAD.CartellaProgramma + QStringLiteral("Undo.ini"));
    const QString nome =
        nomi.LeggiTesto("UNDO", "Codice" + QString::number(codice), QStringLiteral("Sconosciuto"));
    return Traduci("Annulla") + " (" + Traduci(nome) + ")";
}

int RegistraOperazioneAnnulla(int id, int codice, int, bool copiaLayer, bool copiaStili) {
    if (InfoUndoOper* gia = CercaOperazione(id, codice)) {
        ++gia->Ripetizioni;
    } else {
        auto op = FotografaImpostazioni(id, codice);
        if (copiaLayer)
            op->CopiaLayer = CopiaTabellaLayer();
        if (copiaStili)
            op->CopiaStili = CopiaTabellaStili();
        StatoCAD.ListaOperazioniAnnulla.push_back(std::move(op));
    }
    UI().ImpostaVoceAnnulla(TitoloVoceAnnulla(codice), true);
    return 0;
}

int RegistraEntitaAnnulla(int id, int codice, int riga) {
    auto copia = std::make_unique<InfoUndoEnt>();
    copia->Entita = *StatoCAD.ListaEntita[riga];
    copia->IdOperazione = id;
    StatoCAD.ListaCopieAnnulla.push_back(std::move(copia));
    return RegistraOperazioneAnnulla(id, codice, 0, false, false);
}
