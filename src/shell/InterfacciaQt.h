/*
 * Carries the calls of an abstract user interface over to the widgets of one main window and to
 * dialogs opened above whatever window is in front. Some calls come in pairs and keep state in
 * between: the wait cursor has a nesting count, and the two wait windows and the progress window
 * are owned here from first showing to closing. While one of those three windows exists the Esc
 * filter is on, which is what long work polls.
 */
#pragma once
// The program's interface to the user: message list, boxes, choosers and the status
// controls of the main window, the wait and progress windows.
#include "platform/Interfaccia.h"

#include <QElapsedTimer>
#include <memory>

class QWidget;
class TFinPrincipale;
class TFinAttesa;
class TFProgBar;
class QWidget;

class InterfacciaQt : public Interfaccia {
  public:
    explicit InterfacciaQt(TFinPrincipale* principale);
    ~InterfacciaQt() override;

    void AggiungiRigaMessaggio(const QString& riga) override;
    void SostituisciUltimaRigaMessaggio(const QString& riga) override;
    QString UltimaRigaMessaggio() const override;
    void SvuotaMessaggi() override;
    int MessageBox(const QString& titolo, const QString& testo, unsigned flag) override;
    bool ChiediTesto(const QString& titolo, const QString& richiesta, QString& valore,
                     bool esteso) override;
    bool ChiediValori(DatiFinestraValori& dati) override;
    int ChiediSalvataggioDisegno() override;
    void MostraFinestraTesto(const QString& titolo, const QStringList& righe, bool massimizzata,
                             const QString& chiave, bool mantieniPosizione) override;
    void MostraStampaTesto(const RichiestaStampaTesto& richiesta) override;
    bool StampanteDisponibile() const override;
    void MostraEditor(const QString& file, const QString& fonte, bool editabile,
                      bool massimizzato) override;
    QString ScegliFileDaAprire(const QString& titolo, const QString& cartella,
                               const QString& filtro) override;
    QStringList ScegliPiuFileDaAprire(const QString& titolo, const QString& cartella,
                                      const QString& filtro) override;
    QString ScegliFileDaSalvare(const QString& titolo, const QString& file,
                                const QString& filtro) override;
    QString ScegliCartella(const QString& titolo, const QString& cartella) override;
    std::optional<int> ScegliColore(int iniziale, bool daLayer, bool daBlocco) override;
    // Calls nest: two with true need two with false before the pointer comes back, and that last
    // one also asks the main window for its counters. A false with no level open does nothing.
    void CursoreAttesa(bool attivo) override;
    void Beep() override;
    void MostraFinestraAttesa(const DatiFinestraAttesa& dati) override;
    void ChiudiFinestraAttesa() override;
    void MostraFinestraAttesa2(const DatiFinestraAttesa& dati) override;
    void ChiudiFinestraAttesa2() override;
    void MostraBarraProgresso(const DatiBarraProgresso& dati) override;
    void ChiudiBarraProgresso() override;
    // False also means "asked too soon": within 5 ms of the last round no events are delivered,
    // and a press is reported by a later poll.
    bool EscPremuto() override;
    void ImpostaTitoloPrincipale(const QString& titolo) override;
    void ImpostaEtichettaOggetti(const QString& testo) override;
    void ImpostaEtichettaLavoro(const QString& nomeLavoro) override;
    void MostraBarraStato(int massimo) override;
    // A position that comes within 40 ms of the last painting is dropped, not queued.
    void PosizioneBarraStato(int posizione) override;
    void NascondiBarraStato() override;
    void ImpostaElencoLayer(const QStringList& righe, int selezionata) override;
    void ImpostaElencoTipiLinea(const QStringList& righe, int selezionata) override;
    void ImpostaVoceAnnulla(const QString& titolo, bool abilitata) override;
    void ImpostaCursoreDisegno(int cursore) override;
    void ImpostaPosizioneBarraScorrimento(bool verticale, int posizione) override;
    void AggiornaAreaDisegno() override;
    void SvuotaRigaComando() override;
    void ProponiRigaComando(const QString& testo) override;
    void MostraMenuRapido(int x, int y, bool proprieta) override;
    QRect AreaDisegnoSulloSchermo() const override;
    int PosizioneElencoBarra(int elenco) const override;
    void MostraPosizioneElencoBarra(int elenco, int posizione) override;
    QStringList ColoriElencoBarra() const override;
    void AggiungiColoreElencoBarra(const QString& etichetta, int colore) override;
    // Moves the list with its signals blocked, then emits activated() once, so the choice is
    // applied even when the row was already current.
    void ApplicaPosizioneElencoBarra(int elenco, int posizione) override;
    void ApriConProgrammaAssociato(const QString& file, const QString& senzaProgramma) override;

  private:
    void AggiornaFiltroEsc();
    static void SopraLaModale(QWidget& finestra);
    void MostraUltimaRiga();

    // The window a dialog opens over: the modal one in front (a dialog opened from a text
    // window belongs to it, and closing it gives the text window back), else the active one,
    // else the main window.
    QWidget* FinestraSopra() const;

    // Not owned. It must outlive this object, whose destructor closes the open levels of the wait
    // cursor and so may still call it.
    TFinPrincipale* Principale;
    // Created by the first showing, reused by the following ones and reset on closing;
    // AggiornaFiltroEsc() tests these three pointers.
    std::unique_ptr<TFinAttesa> Attesa;
    std::unique_ptr<TFinAttesa> Attesa2;
    std::unique_ptr<TFProgBar> Progresso;
    int LivelloAttesa = 0;
    QElapsedTimer UltimoDisegnoBarra;
    QElapsedTimer UltimoGiroEventi; // the last poll of Esc that delivered the pending events
};
