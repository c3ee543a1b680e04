#include "cad/tools/CADControllaEntita.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADStiliTesto.h"
#include "platform/Traduzione.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

void ControllaImpostazioni(ControlloDisegno& c) {
    TStatoCAD& s = StatoCAD;
    if ((s.TipoPunto & 31) > 4 && c.Errore("Errore: Stile punto corrente non valido", {}, -1, -1))
        s.TipoPunto = 1;
    const qint64 righe = static_cast<qint64>(s.ListaEntita.size());
    if (s.ContatoreHandle <= righe - 1 &&
        c.Errore("Errore: Identificativo di Gestore libero non valido 1", {}, -1, -1))
        s.ContatoreHandle = righe;
    const int tipiLinea = static_cast<int>(s.ListaTipiLinea.size());
    const int continua = std::max(CercaTipoLinea(QStringLiteral("CONTINUA"), s.ListaTipiLinea), 0);
    for (const auto& layer : s.ListaLayer)
        if ((layer->TipoLinea < 0 || layer->TipoLinea >= tipiLinea) &&
            c.Errore("Errore: Layer \"%s\" con tipolinea non valido", layer->Nome, -1, -1))
            layer->TipoLinea = continua;
    if ((s.LayerCorrente < 0 || s.LayerCorrente >= static_cast<int>(s.ListaLayer.size())) &&
        c.Errore("Errore: Layer corrente non valido", {}, -1, -1))
        s.LayerCorrente = 0;
    const int forme = static_cast<int>(s.ListaFonti.size());
    const int sistema = static_cast<int>(s.FontiSistema.size());
    // A repaired style draws with the font its file named, else with the one a new style
    // takes, as the drawing's reading would have resolved it.
    for (const auto& stile : s.ListaStili)
        if ((stile->Fonte > forme || -stile->Fonte > sistema) &&
            c.Errore("Errore: Stile testo \"%s\" con fonte non corretta", stile->Nome, -1, -1))
            stile->Fonte = RisolviFonteStile(stile->NomeFonte).Fonte;
    if ((s.StileTestoCorrente < 0 ||
         s.StileTestoCorrente >= static_cast<int>(s.ListaStili.size())) &&
        c.Errore("Errore: Stile testo corrente non valido", {}, -1, -1))
        s.StileTestoCorrente = 0;
    if ((s.CodiceTratteggio < -2 ||
         s.CodiceTratteggio >= static_cast<int>(s.ListaTratteggi.size())) &&
        c.Errore("Errore: Stile tratteggio corrente non valido", {}, -1, -1))
        s.CodiceTratteggio = -1;
}

// The walk over the drawing list in one pass: each step's kind check, then the step's records
// read for the highest handle and moved down over the removed ones. A check reads and marks
// only the rows of its own step and those after it, which the compaction has not reached.
class Percorso {
    using ControlloTipo = int (*)(ControlloDisegno&, int);

  public:
    explicit Percorso(ControlloDisegno& controllo)
        : C(controllo), Lista(StatoCAD.ListaEntita),
          // Renumbering gives every record a handle from 1: none of the old ones matters.
          CercaGestori(!(controllo.Opzioni.RigeneraGestori && controllo.Opzioni.Correggi)) {
        if (!CercaGestori)
            StatoCAD.ContatoreHandle = 1;
    }

    // Returns the heads removed.
    int Esegui() {
        const int righe = static_cast<int>(Lista.size());
        size_t restano = 0;
        for (int riga = 0; riga < righe;) {
            Anticipa(riga + Anticipo);
            const int dopo = Passo(riga);
            for (int r = riga; r < dopo; ++r)
                restano = Compatta(r, restano);
            riga = dopo;
        }
        if (CercaGestori)
            StatoCAD.ContatoreHandle = std::max(StatoCAD.ContatoreHandle, GestoreLibero);
        C.AssegnaGestori();
        Scartati.clear();
        Lista.resize(restano);
        if (C.Cambiato)
            RimuoviMarcatiPrima();
        return Teste;
    }

  private:
    // Each record lives in an allocation of its own: the one this many rows ahead is asked of
    // memory while this one is checked, so that the walk does not wait for every record in turn.
    static constexpr int Anticipo = 12;

    // The two cache lines of the record at `riga` that the checks read (kind, layer, line type,
    // handle, points), requested.
    void Anticipa(int riga) const {
        if (riga >= static_cast<int>(Lista.size()))
            return;
        const char* record = reinterpret_cast<const char*>(Lista[static_cast<size_t>(riga)].get());
        __builtin_prefetch(record);
        __builtin_prefetch(record + 64);
    }

    // The check of the step that begins at `riga`; returns the row after it.
    int Passo(int riga) {
        const auto controlla = Controllo(RecordEntita(riga).Tipo);
        if (controlla)
            return controlla(C, riga);
        if (C.Errore("Errore: Entita' sconosciuta alla posizione %s", QString::number(riga), riga,
                     riga))
            C.Elimina(riga, riga);
        return riga + 1;
    }

    // The kind's check, looked up once per kind letter.
    ControlloTipo Controllo(char tipo) {
        const auto indice = static_cast<unsigned char>(tipo);
        if (!Noti[indice]) {
            Controlli[indice] = RisposteDelTipo(tipo).Controlla;
            Noti[indice] = true;
        }
        return Controlli[indice];
    }

    // The record at row `r`, checked: kept at row `restano`, or set aside when marked for
    // removal once the check has changed the drawing; returns the rows kept. A record marked
    // before the check, met while nothing had changed, stays where it is until the end.
    size_t Compatta(int r, size_t restano) {
        std::unique_ptr<InfoEntita>& record = Lista[static_cast<size_t>(r)];
        if (CercaGestori)
            GestoreLibero = std::max(GestoreLibero, record->Handle + 1);
        if (record->MarcaSelezione == MarcaControllo) {
            if (C.Cambiato) {
                Teste += record->Ruolo == 'E' ? 1 : 0;
                C.Cambiamenti[static_cast<size_t>(r)] = Cambiamento::Rimosso;
                // Kept alive until every missing handle is given.
                Scartati.push_back(std::move(record));
                return restano;
            }
            MarcatiPrima.push_back(r);
        }
        if (restano != static_cast<size_t>(r))
            Lista[restano] = std::move(record);
        return restano + 1;
    }

    // The records marked before the check that the walk met while nothing had changed leave
    // the list now that it has: nothing was removed before them, so their rows are unmoved.
    void RimuoviMarcatiPrima() {
        if (MarcatiPrima.empty())
            return;
        size_t restano = static_cast<size_t>(MarcatiPrima.front());
        size_t prossimo = 0;
        for (size_t riga = restano; riga < Lista.size(); ++riga) {
            if (prossimo < MarcatiPrima.size() &&
                riga == static_cast<size_t>(MarcatiPrima[prossimo])) {
                ++prossimo;
                Teste += Lista[riga]->Ruolo == 'E' ? 1 : 0;
                C.Cambiamenti[riga] = Cambiamento::Rimosso;
                continue;
            }
            if (restano != riga)
                Lista[restano] = std::move(Lista[riga]);
            ++restano;
        }
        Lista.resize(restano);
    }

    ControlloDisegno& C;
    ListaInfoEntita& Lista;
    const bool CercaGestori;
    qint64 GestoreLibero = 0;
    int Teste = 0;
    ListaInfoEntita Scartati;
    std::vector<int> MarcatiPrima;
    std::array<ControlloTipo, 256> Controlli{};
    std::array<bool, 256> Noti{};
};

// The blank line that opens the totals, after the last finding.
const QString InizioTotali = QStringLiteral("\n\n");

QString Totali(const ControlloDisegno& c) {
    auto n = [](int valore) { return QString::number(valore); };
    return InizioTotali +
           TraduciFormato("Totale errori: %s (corretti: %s)",
                          {n(c.ErroriTrovati), n(c.ErroriCorretti)}) +
           QStringLiteral("\n") +
           TraduciFormato("Totale imperfezioni: %s (corrette: %s)",
                          {n(c.ImperfezioniTrovate), n(c.ImperfezioniCorrette)}) +
           QStringLiteral("\n") + TraduciFormato("Totale entita' eliminate: %s", {n(c.Eliminate)});
}

} // namespace

QString EseguiControlloDisegno(const OpzioniControllo& opzioni, int id) {
    const QString intestazione =
        Traduci("Controllo disegno corrente:") + QStringLiteral("\n") +
        TraduciFormato("Entita' controllate: %s", {QString::number(StatoCAD.ContatoreEntita)}) +
        QStringLiteral("\n");
    // Only the entities repaired or removed need recording again, when the display list is
    // up to date and no setting or table that every entity draws with changes.
    const bool aggiornabile = ListaVisualizzazioneAggiornabile();
    ControlloDisegno c(opzioni, CodiceControlloEntita, id);
    // The findings follow the head in the same text: a report of thousands of lines is not
    // copied again to be put together.
    c.Righe = intestazione;
    ControllaImpostazioni(c);
    const bool impostazioniCambiate = c.Cambiato;
    AggiornaElencoLayer();
    const int rimosse = Percorso(c).Esegui();
    if (c.Cambiato) {
        StatoCAD.ContatoreEntita = std::max(StatoCAD.ContatoreEntita - rimosse, 0);
        SegnalaEntitaModificate();
        StatoCAD.DisegnoModificato = true;
        if (aggiornabile && !impostazioniCambiate) {
            AggiornaListaVisualizzazione(c.Cambiamenti);
            RidisegnaAggiornamento();
        } else {
            RigeneraDisegno(true);
        }
    }
    c.Righe += Totali(c);
    return std::move(c.Righe);
}

QString RapportoInBreve(const QString& rapporto, qsizetype massimo) {
    const qsizetype totali = rapporto.lastIndexOf(InizioTotali);
    if (rapporto.size() <= massimo || totali < 0)
        return rapporto;
    const QString fine = rapporto.mid(totali);
    // Each finding line begins with a line break: the lines kept end where the next begins.
    auto omesse = [&](qsizetype taglio) {
        return QStringLiteral("\n   ") +
               TraduciFormato(
                   "... (altre %s righe non mostrate)",
                   {QString::number(
                       QStringView(rapporto).sliced(taglio, totali - taglio).count(u'\n'))});
    };
    qsizetype taglio = rapporto.lastIndexOf(u'\n', massimo - fine.size());
    // The line telling what is left out needs room of its own.
    while (taglio > 0 && taglio + omesse(taglio).size() + fine.size() > massimo)
        taglio = rapporto.lastIndexOf(u'\n', taglio - 1);
    if (taglio <= 0)
        return rapporto;
    return rapporto.left(taglio) + omesse(taglio) + fine;
}
