#pragma once
// An Interfaccia without windows: it records every line, box and window it is asked
// to show and answers questions from queues filled beforehand. Tests use it; it is
// also the interface in force before the program installs its own.
#include "platform/Interfaccia.h"

#include <QPoint>
#include <QQueue>
#include <array>
#include <optional>
#include <utility>

class InterfacciaScriptata : public Interfaccia {
  public:
    struct Messaggio {
        QString Titolo;
        QString Testo;
        unsigned Flag = 0;
        int Risposta = 0;
    };

    // A text window as it was asked for.
    struct FinestraTesto {
        QString Titolo;
        QStringList Righe;
        bool Massimizzata = false;
        QString Chiave;
        bool MantieniPosizione = false;
    };
    // An opening of the built-in editor.
    struct AperturaEditor {
        QString File;
        QString Fonte;
        bool Editabile = false;
        bool Massimizzato = false;
    };

    // An opening of the colour chooser.
    struct RichiestaColore {
        int Iniziale = 0;
        bool DaLayer = false, DaBlocco = false;
    };

    // What was shown.
    QStringList Righe;
    QList<Messaggio> Messaggi;
    QList<QStringList> TestiMostrati; // each text window: its caption, then its lines
    QList<FinestraTesto> FinestreTesto;
    QList<RichiestaStampaTesto> StampeTesto;
    QList<AperturaEditor> Editor;
    QList<DatiFinestraValori> FinestreValori;
    QList<RichiestaColore> RichiesteColore;
    QString Titolo;
    QString EtichettaOggetti;
    QString EtichettaLavoro; // the job the job label was last given
    QStringList ElencoLayer, ElencoTipiLinea;
    int LayerSelezionato = -1, TipoLineaSelezionato = -1;
    // The toolbar lists' positions (layers, line types, colours) and the colour items.
    std::array<int, 3> PosizioniElenchi{0, 0, 0};
    QStringList ColoriElenco = {"",          "",        "255-0-0",   "255-255-0",   "0-255-0",
                                "0-255-255", "0-0-255", "255-0-255", "255-255-255", ""};
    QStringList EtichetteColoriAggiunte;           // the labels of the colours added to the list
    QList<std::pair<int, int>> PosizioniApplicate; // each list and position applied
    QString VoceAnnulla;
    bool VoceAnnullaAbilitata = false;
    bool BarraStatoVisibile = false;
    int MassimoBarraStato = 0, PosizioneBarra = 0;
    int Bip = 0;
    int CursoreDisegno = 1;
    int BarraScorrimentoOrizzontale = -1, BarraScorrimentoVerticale = -1; // -1 never set
    int AggiornamentiDisegno = 0;
    int SvuotamentiRigaComando = 0;
    QString RigaComandoProposta;        // the last default offered in the command line
    std::optional<QPoint> MenuRapido;   // where the popup menu was opened
    bool MenuRapidoProprieta = false;   // whether its "Proprietà" item was enabled
    QStringList FileAperti;             // files handed to their associated program
    QRect AreaDisegno;                  // the drawing surface on the screen, as told
    QList<QStringList> CartelleChieste; // each folder chooser: its title and starting folder
    QList<QStringList> FileChiesti;     // each file chooser: its title, proposal and filter
    bool Attesa = false;
    std::optional<DatiFinestraAttesa> FinestraAttesa; // empty when closed
    std::optional<DatiBarraProgresso> BarraProgresso; // empty when closed
    QList<DatiFinestraAttesa> StoriaAttesa;
    std::optional<DatiFinestraAttesa> FinestraAttesa2; // the second wait window
    QList<DatiFinestraAttesa> StoriaAttesa2;
    QList<DatiBarraProgresso> StoriaProgresso;

    // Answers: message boxes take the next queued code, or the default button.
    QQueue<int> Risposte;
    QQueue<std::optional<QString>> RisposteTesto;      // nullopt = cancel
    QQueue<QString> FileScelti;                        // empty text = cancel
    QQueue<QStringList> GruppiFileScelti;              // several at once; empty = cancel
    QQueue<std::optional<QStringList>> RisposteValori; // nullopt (or none left) = Annulla
    QQueue<std::optional<int>> ColoriScelti;           // nullopt (or none left) = Annulla
    // Esc presses, one per poll: true = pressed since the last poll.
    QQueue<bool> TastiEsc;
    // One Esc, pressed at the first poll made while the wait or progress window shows a
    // message that begins with this text; empty once pressed. Before the queue.
    QString EscInFase;
    // Whether the system is said to have a printer.
    bool StampantePresente = true;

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
    bool StampanteDisponibile() const override { return StampantePresente; }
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
    void CursoreAttesa(bool attivo) override { Attesa = attivo; }
    void Beep() override { ++Bip; }
    void MostraFinestraAttesa(const DatiFinestraAttesa& dati) override;
    void ChiudiFinestraAttesa() override { FinestraAttesa.reset(); }
    void MostraFinestraAttesa2(const DatiFinestraAttesa& dati) override;
    void ChiudiFinestraAttesa2() override { FinestraAttesa2.reset(); }
    void MostraBarraProgresso(const DatiBarraProgresso& dati) override;
    void ChiudiBarraProgresso() override { BarraProgresso.reset(); }
    bool EscPremuto() override;
    void ImpostaTitoloPrincipale(const QString& titolo) override { Titolo = titolo; }
    void ImpostaEtichettaOggetti(const QString& testo) override { EtichettaOggetti = testo; }
    void ImpostaEtichettaLavoro(const QString& nomeLavoro) override {
        EtichettaLavoro = nomeLavoro;
    }
    void MostraBarraStato(int massimo) override;
    void PosizioneBarraStato(int posizione) override { PosizioneBarra = posizione; }
    void NascondiBarraStato() override { BarraStatoVisibile = false; }
    void ImpostaElencoLayer(const QStringList& righe, int selezionata) override;
    void ImpostaElencoTipiLinea(const QStringList& righe, int selezionata) override;
    void ImpostaVoceAnnulla(const QString& titolo, bool abilitata) override;
    void ImpostaCursoreDisegno(int cursore) override { CursoreDisegno = cursore; }
    void ImpostaPosizioneBarraScorrimento(bool verticale, int posizione) override;
    void AggiornaAreaDisegno() override { ++AggiornamentiDisegno; }
    void SvuotaRigaComando() override { ++SvuotamentiRigaComando; }
    void ProponiRigaComando(const QString& testo) override { RigaComandoProposta = testo; }
    void MostraMenuRapido(int x, int y, bool proprieta) override {
        MenuRapido = QPoint(x, y);
        MenuRapidoProprieta = proprieta;
    }
    int PosizioneElencoBarra(int elenco) const override { return PosizioniElenchi.at(elenco); }
    void MostraPosizioneElencoBarra(int elenco, int posizione) override {
        PosizioniElenchi.at(elenco) = posizione;
    }
    QStringList ColoriElencoBarra() const override { return ColoriElenco; }
    void AggiungiColoreElencoBarra(const QString& etichetta, int colore) override;
    void ApplicaPosizioneElencoBarra(int elenco, int posizione) override {
        PosizioniElenchi.at(elenco) = posizione;
        PosizioniApplicate.append({elenco, posizione});
    }
    void ApriConProgrammaAssociato(const QString& file, const QString&) override {
        FileAperti.append(file);
    }
    QRect AreaDisegnoSulloSchermo() const override { return AreaDisegno; }
};
