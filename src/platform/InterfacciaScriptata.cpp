/*
 * Stands in for the user: requests are kept in public lists and answers come from queues, with
 * nothing shown on a screen. A method that asks something records the question and takes the next
 * queued answer; an empty queue gives the cancel or default result. Methods that only display
 * store what they were given, as the current state, as a growing history or both. The queues must
 * be filled before the calls that consume them, in the order the questions will come.
 */
#include "platform/InterfacciaScriptata.h"

void InterfacciaScriptata::AggiungiRigaMessaggio(const QString& riga) {
    Righe.append(riga);
}

// With no line to replace, the text becomes the first one, since last() needs a non-empty list.
void InterfacciaScriptata::SostituisciUltimaRigaMessaggio(const QString& riga) {
    if (Righe.isEmpty())
        Righe.append(riga);
    else
        Righe.last() = riga;
}

QString InterfacciaScriptata::UltimaRigaMessaggio() const {
    return Righe.isEmpty() ? QString() : Righe.last();
}

void InterfacciaScriptata::SvuotaMessaggi() {
    Righe.clear();
}

int InterfacciaScriptata::MessageBox(const QString& titolo, const QString& testo, unsigned flag) {
    // Taken before the record is made, so that each entry in Messaggi holds the code returned for
    // it.
    const int risposta = Risposte.isEmpty() ? RispostaPredefinita(flag) : Risposte.dequeue();
    Messaggi.append({titolo, testo, flag, risposta});
    return risposta;
}

// Shares Messaggi with MessageBox, so the list keeps the order of both; flag and answer are 0
// here. On cancel valore stays as the caller set it.
bool InterfacciaScriptata::ChiediTesto(const QString& titolo, const QString& richiesta,
                                       QString& valore, bool) {
    Messaggi.append({titolo, richiesta, 0, 0});
    if (RisposteTesto.isEmpty())
        return false;
    const std::optional<QString> risposta = RisposteTesto.dequeue();
    if (!risposta)
        return false;
    valore = *risposta;
    return true;
}

bool InterfacciaScriptata::ChiediValori(DatiFinestraValori& dati) {
    // Copied before the answer is written into dati, so the record keeps the values proposed.
    FinestreValori.append(dati);
    if (RisposteValori.isEmpty())
        return false;
    const std::optional<QStringList> risposta = RisposteValori.dequeue();
    if (!risposta)
        return false;
    dati.Valori = *risposta;
    return true;
}

int InterfacciaScriptata::ChiediSalvataggioDisegno() {
    return MessageBox(QStringLiteral("Attenzione"),
                      QStringLiteral("Il disegno e' stato modificato! Salvare le modifiche?"),
                      MB_YESNOCANCEL);
}

void InterfacciaScriptata::MostraFinestraTesto(const QString& titolo, const QStringList& righe,
                                               bool massimizzata, const QString& chiave,
                                               bool mantieniPosizione) {
    TestiMostrati.append(QStringList{titolo} + righe);
    FinestreTesto.append({titolo, righe, massimizzata, chiave, mantieniPosizione});
}

void InterfacciaScriptata::MostraStampaTesto(const RichiestaStampaTesto& richiesta) {
    StampeTesto.append(richiesta);
}

void InterfacciaScriptata::MostraEditor(const QString& file, const QString& fonte, bool editabile,
                                        bool massimizzato) {
    Editor.append({file, fonte, editabile, massimizzato});
}

QString InterfacciaScriptata::ScegliFileDaAprire(const QString& titolo, const QString& cartella,
                                                 const QString& filtro) {
    FileChiesti.append({titolo, cartella, filtro});
    // The save and folder choosers take from this same queue, so answers for the three must be
    // queued in calling order.
    return FileScelti.isEmpty() ? QString() : FileScelti.dequeue();
}

QStringList InterfacciaScriptata::ScegliPiuFileDaAprire(const QString& titolo,
                                                        const QString& cartella,
                                                        const QString& filtro) {
    FileChiesti.append({titolo, cartella, filtro});
    return GruppiFileScelti.isEmpty() ? QStringList() : GruppiFileScelti.dequeue();
}

QString InterfacciaScriptata::ScegliFileDaSalvare(const QString& titolo, const QString& file,
                                                  const QString& filtro) {
    FileChiesti.append({titolo, file, filtro});
    return FileScelti.isEmpty() ? QString() : FileScelti.dequeue();
}

QString InterfacciaScriptata::ScegliCartella(const QString& titolo, const QString& cartella) {
    CartelleChieste.append({titolo, cartella});
    return FileScelti.isEmpty() ? QString() : FileScelti.dequeue();
}

std::optional<int> InterfacciaScriptata::ScegliColore(int iniziale, bool daLayer, bool daBlocco) {
    RichiesteColore.append({iniziale, daLayer, daBlocco});
    return ColoriScelti.isEmpty() ? std::nullopt : ColoriScelti.dequeue();
}

void InterfacciaScriptata::MostraFinestraAttesa(const DatiFinestraAttesa& dati) {
    // The optional is the window open now, which closing resets; the history keeps each update
    // after that.
    FinestraAttesa = dati;
    StoriaAttesa.append(dati);
}

void InterfacciaScriptata::MostraFinestraAttesa2(const DatiFinestraAttesa& dati) {
    FinestraAttesa2 = dati;
    StoriaAttesa2.append(dati);
}

void InterfacciaScriptata::MostraBarraProgresso(const DatiBarraProgresso& dati) {
    BarraProgresso = dati;
    StoriaProgresso.append(dati);
}

bool InterfacciaScriptata::EscPremuto() {
    const auto inFase = [&](const QString& messaggio) {
        // startsWith is true for an empty text, so without the first test an unset EscInFase would
        // press Esc at each poll with a window open.
        return !EscInFase.isEmpty() && messaggio.startsWith(EscInFase);
    };
    if ((FinestraAttesa && inFase(FinestraAttesa->Messaggio)) ||
        (BarraProgresso && inFase(BarraProgresso->Messaggio))) {
        // Cleared so that it fires once; this poll leaves TastiEsc untouched.
        EscInFase.clear();
        return true;
    }
    // A poll takes one entry, false ones included: with false and true queued, the second poll
    // reports the press.
    return !TastiEsc.isEmpty() && TastiEsc.dequeue();
}

void InterfacciaScriptata::MostraBarraStato(int massimo) {
    BarraStatoVisibile = true;
    MassimoBarraStato = massimo;
    PosizioneBarra = 0;
}

void InterfacciaScriptata::ImpostaElencoLayer(const QStringList& righe, int selezionata) {
    ElencoLayer = righe;
    LayerSelezionato = selezionata;
}

void InterfacciaScriptata::ImpostaElencoTipiLinea(const QStringList& righe, int selezionata) {
    ElencoTipiLinea = righe;
    TipoLineaSelezionato = selezionata;
}

void InterfacciaScriptata::ImpostaVoceAnnulla(const QString& titolo, bool abilitata) {
    VoceAnnulla = titolo;
    VoceAnnullaAbilitata = abilitata;
}

void InterfacciaScriptata::ImpostaPosizioneBarraScorrimento(bool verticale, int posizione) {
    (verticale ? BarraScorrimentoVerticale : BarraScorrimentoOrizzontale) = posizione;
}

void InterfacciaScriptata::AggiungiColoreElencoBarra(const QString& etichetta, int colore) {
    // The last item stays last: from the initial ten entries, the first new colour gets index 9
    // and the empty one moves to 10. The list must not be empty.
    ColoriElenco.insert(ColoriElenco.size() - 1, TestoColoreElenco(colore));
    EtichetteColoriAggiunte.append(etichetta);
}
