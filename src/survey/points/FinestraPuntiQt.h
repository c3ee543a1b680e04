#pragma once
// The frame that the windows over a job's points table share (the points editor, the
// re-indexing and export window): the tabs of the models over a grid of the table, the
// panels of the window's use below it, and the foot of EditorGriglia. The window copies the
// job's tables to backups before it opens the points table, and works on the tables
// themselves: Ok keeps them and drops the backups, Annulla puts the backups back.
#include "platform/Tabella.h"
#include "survey/points/EditorGrigliaQt.h"
#include "survey/points/VELEditaInputPunti.h"

#include <QApplication>
#include <memory>

class ModelloPunti;
class QTabBar;

class FinestraPunti : public EditorGriglia {
  public:
    ~FinestraPunti() override;

    // Tab change: "Vista totale" (0) shows the columns ColonnaNascosta leaves, a model's tab
    // the columns of that model; the status line follows.
    void PagineChange(int pagina);
    void AggiornaStatoLavoro();
    ModelloPunti* Modello() const { return Griglia.get(); }

    QTabBar* Pagine;
    QTableView* GrigliaPunti;
    Tabella ApolloPunti;
    OpzioniEditaInputPunti Opzioni;

  protected:
    FinestraPunti(const char* nome, const QString& titolo, QWidget* genitore);

    // Puts a panel between the grid and the bottom bar.
    void AggiungiPannello(QWidget* pannello);
    // Takes the backups, then opens the job's points table. False when the backups could not
    // be taken or the table does not open (the user was told which file and why): the window
    // must not be shown, nothing was changed.
    bool ApriArchivio();
    // Ok: the grid let go and the table closed (false, after telling the user, when its
    // records could not be written: the backups stay), the backups dropped, the options
    // written with the grid's font.
    bool ConfermaArchivio();
    // Annulla: the grid let go, the table closed and the backups put back.
    void RipristinaArchivio();
    // "Imposta": the options dialog (`colonne` with the two column options); when confirmed
    // the options and the grid's font take its values and true is returned.
    bool MostraImpostazioni(bool colonne);
    // "Vista totale": every column but those ColonnaNascosta names.
    void NascondiColonneServizio();
    // The grid on `modello` in place of the one it had: the status line follows the current
    // cell; "Vista totale", the tabs of the models after the `fissi` titles, the status line.
    void MostraGriglia(std::unique_ptr<ModelloPunti> modello, const QStringList& fissi);
    // Whether "Vista totale" hides the field: ORDINE, BLOCCO, TMP and GR.
    virtual bool ColonnaNascosta(const QString& campo) const;

    std::unique_ptr<ModelloPunti> Griglia;

  private:
    bool PrendiCopie() override;
    void EliminaCopie() override;
    void RipristinaCopie() override;
    void LasciaGriglia() override;

    QVBoxLayout* Forma;
    CopiaSicurezzaEditor Copia;
};

// True when a job is current; otherwise the user is told.
bool LavoroCorrentePresente();

// Shows a window of points modally with this Tag over the current job.
template <class T> void MostraFinestraPunti(int tag) {
    if (!LavoroCorrentePresente())
        return;
    T finestra(tag, QApplication::activeWindow());
    if (finestra.FormShow())
        finestra.exec();
}
