#pragma once
// The exchange of jobs with the group's folder on the exchange server, opened from the job
// dialog: page 0 the group's jobs on the server beside the local ones, to delete, download
// and upload the checked ones; page 1 the group's office workstations (mode 1) or machines
// (mode 2), edited on page 2 and saved to the server. The work is VELImportDirettoServer's.
//
// Each operation's button shows its state: idle, working, failed, done; failed and done go
// back to idle after three seconds, and until then the buttons ignore clicks. The reason of a
// failure stays written under the lists.
#include "forms/FinestraModuloQt.h"

#include <QStringList>
#include <QTimer>

class QStackedWidget;
class QTreeWidgetItem;

class TFinImportDirettoServer : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinImportDirettoServer(QWidget* genitore = nullptr);

    // The operations, by their buttons, and the states their pictures show.
    enum Operazione { OpElimina, OpScarica, OpInvia, OpSalva };
    enum StatoOperazione { Inattiva, InCorso, Fallita, Riuscita };

    void FormShow() override;
    void LVClick(QTreeWidgetItem* voce);
    void LBTableClick(int riga);
    void ChiudiLavoriClick();
    void EliminaDalServerClick();
    void ScaricaClick();
    void InviaClick();
    void ChiudiGruppoClick();
    void AggiungiVoceClick();
    void ModificaVoceClick();
    void RimuoviVoceClick();
    void SalvaSulServerClick();
    void AnnullaVoceClick();
    void ConfermaVoceClick();
    // Back to idle after a failed or finished operation (the timer's end).
    void FineStatoOperazione();

    // The page shown (0 jobs, 1 group members, 2 entry) and the mode, set before showing.
    void ImpostaPagina(int pagina, int modo);

    QStackedWidget* Pagine;
    QTreeWidget* LVServer;
    QTreeWidget* LVClient;
    QToolButton* ChiudiLavori;
    QToolButton* EliminaDalServer;
    QToolButton* Scarica;
    QToolButton* Invia;
    QListWidget* LBTrat;
    QListWidget* LBCode;
    QToolButton* ImgGes;
    QToolButton* ChiudiGruppo;
    QToolButton* AggiungiVoce;
    QToolButton* ModificaVoce;
    QToolButton* RimuoviVoce;
    QToolButton* SalvaSulServer;
    QLineEdit* EDTrat;
    QLineEdit* EDCode;
    QToolButton* AnnullaVoce;
    QToolButton* ConfermaVoce;
    QLabel* LabelEsito;

    QStringList ListaUfficio, ListaMacchine, ListaAltriGruppi;
    QString Gruppo;
    bool Occupato = false;
    bool Modifica = false;
    int Modo = 0;
    StatoOperazione Stati[4] = {Inattiva, Inattiva, Inattiva, Inattiva};

  private:
    QToolButton* PulsanteOperazione(Operazione operazione) const;
    void MostraStatoOperazione(Operazione operazione, StatoOperazione stato,
                               const QString& motivo = QString());
    void ElencaLavoriServer();
    void ElencaLavoriLocali();
    static QStringList Spuntati(const QTreeWidget* elenco);
    QTimer Ripristino;
};

// Opens the exchange on page 0 (mode 0) or 1 (modes 1 and 2), modally.
void MostraImportDirettoServer(int modo);
