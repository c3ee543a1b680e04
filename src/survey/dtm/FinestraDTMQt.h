#pragma once
// The frame the triangle editor and the boundary and break-line editor share: a copy of the
// edited table taken before it opens, the model tabs over a grid of the table, the row
// commands (insert in front of the current row, append, delete after the question), the
// check, "Imposta", and Ok (keeps the changes, drops the copy) or Annulla (puts the copy
// back). The table is held open, and so locked, for as long as the window lives.
//
// `Tag` 0 is the table editor (modal, maximised), 10 the graphic editor (a small window
// beside the drawing, its buttons starting commands of the main window); any other value
// shows a read-only grid without panels.
#include "forms/ControlliQt.h"
#include "platform/Tabella.h"
#include "survey/dtm/GrigliaDTMQt.h"
#include "survey/points/VELEditaInputPunti.h"

#include <QDialog>

#include <memory>

class QTabBar;

// What tells the two editors apart.
struct DescrizioneEditorDTM {
    const char* Estensione;     // of the table: "vet", "vec"
    QStringList Campi;          // the grid's columns
    QStringList SolaLettura;    // columns not editable
    std::vector<QColor> Colori; // background of the check's codes "1", "2" ...
    const char* ChiaveErrori;   // of the check's list: "TRIERRORS_", "OUTLNERRORS_"
};

class FinestraDTM : public QDialog {
  public:
    ~FinestraDTM() override;

    int Tag() const { return ModoEditor; }
    bool Grafico() const { return ModoEditor == 10; }
    // Copy, table, check, tabs and mode. False when the window must not open: the copy of
    // the table could not be taken (the user was told why), so Annulla could not undo.
    bool FormShow();
    void OkButtonClick();
    void AnnullaButtonClick();
    void ImpostaButtonClick();
    void PagineChange(int pagina);
    void AggiornaStatoLavoro();
    void InserisciRigaCorrente();
    void AppendButtonClick();
    void EliminaRigaCorrente();
    void CheckButtonClick();
    // The graphic editor's model list chose another model: its tab follows.
    void ElencoStratiChange(int indice);
    // The provisional drawing of the rows shown (graphic editor).
    virtual void AggiornaButtonClick() {}

    // The model column of the graphic editor's list, and its display name.
    QString ColonnaScelta() const;
    QString ModelloScelto() const;
    const ModelliLavoro& ModelliMostrati() const { return Modelli; }
    // The table's rows changed behind the grid (a command of the drawing): shown again.
    void RigheCambiate();

    QTabBar* Pagine;
    QTableView* Griglia;
    QWidget* PannelloInputManuale;
    QWidget* PannelloInputGrafico;
    QToolButton* AppendButton;
    QToolButton* CheckManualeButton;
    QLabel* PannelloGenerale;
    QPushButton* ImpostaButton;
    QPushButton* OkButton;
    QPushButton* AnnullaButton;
    QComboBox* ElencoStrati;
    Tabella ApolloTabella;
    std::unique_ptr<ModelloGrigliaDTM> Modello;
    OpzioniEditaInputPunti Opzioni;

  protected:
    FinestraDTM(const char* nome, int tag, DescrizioneEditorDTM descrizione, QWidget* genitore);

    // The table's check, basic or full (`tutte`), its list in `errori`.
    virtual int Controlla(bool tutte, QStringList& errori) = 0;
    // Caption, titles and panels of the mode, after the table opened.
    virtual void ImpostaModo() = 0;
    // Ok of the graphic editor: its place and size into the settings.
    virtual void SalvaPosizione() {}
    // The graphic editor ends its command and its provisional drawing.
    virtual void ChiudiGrafico() {}

    // The manual panel's row: the navigator, "A", then `altri`, then "Check".
    void CostruisciPannelloManuale(std::initializer_list<QWidget*> altri);
    DelegatoGrigliaDTM* Delegato;
    QHBoxLayout* RigaGrafica;
    ModelliLavoro Modelli;

    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void reject() override;
    void closeEvent(QCloseEvent* evento) override;

  private:
    void MostraErrori(int esito, const QStringList& errori);
    void ChiudiModifica(bool salva);
    void Rilascia();
    // A blank row in front of the grid's row `riga` (after the last at the row count).
    bool InserisciDavanti(int riga);

    int ModoEditor;
    DescrizioneEditorDTM Descrizione;
    CopiaSicurezzaEditor Copia;
    bool CopiaPresa = false;
    bool Chiuso = false;
};

// Shows the editor over the current job: modal and maximised for Tag 0 (returns when it
// closes), modeless and on top for 10 (given back in `aperta`, which the caller clears when
// the window is destroyed; one already open there is brought forward instead). Nothing when no job
// is current or the copy was not taken.
void MostraEditorDTM(FinestraDTM* finestra, FinestraDTM** aperta);

// ---- The commands of the graphic editors ----------------------------------------------------

// Selection mark of the provisional faces and lines picked for a command.
inline constexpr int MarcaEditorDTM = 99;

// Starts command `comando` at step 0 after cancelling the running one, the pen white on the
// current layer: with `suiPunti` object snap on nodes only and the snap cursor of the
// aperture setting, else the selection cursor.
void AvviaComandoEditorDTM(int comando, bool suiPunti);
// Back to idle: no command, step 0, no rubber band, the plain cursor.
void FineComandoEditorDTM();
// A left click of a selecting command at step 0 picks the entities of `tipo` under the pointer
// (mark 99) or opens a window; at step 1 it closes the window. The number found.
int SelezioneEditorDTM(int x, int y, const QString& tipo);
// The selection window's rubber rectangle to the pointer (mouse move of those commands).
void FinestraEditorDTM(int x, int y);
// The window's rectangle off the image when a window is open.
void TogliFinestraEditorDTM();
// Clears mark 99 from every entity.
void DeselezionaEditorDTM();
// Removes the entity head at `riga` with its continuations from the drawing list.
void RimuoviEntitaEditorDTM(int riga);
// The segments drawn with the inverting pen and the vertices marked with the control-point
// colour, after the view was zoomed to the box of the points (half its size around it).
void ZoomElementoEditorDTM(const std::vector<std::array<double, 2>>& vertici);
