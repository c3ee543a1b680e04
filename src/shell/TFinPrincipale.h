#pragma once
// The main window: host of the drawing image, the message list and command line, the
// status texts and combos; its start-up runs when it is first shown.
#include "forms/ControlliQt.h"

#include <QMainWindow>
#include <QStringList>
#include <QTimer>
#include <memory>

class QAction;
class QPainter;
class QFrame;
class QProgressBar;
class QScrollBar;
class QToolBar;
class QMenu;
class QMouseEvent;
class QKeyEvent;
class QWheelEvent;
struct Preferenze;
class TFinAggancioCAD;

// The drawing surface: shows the drawing image that the engine paints.
class AreaDisegno : public QWidget {
    Q_OBJECT
  public:
    explicit AreaDisegno(QWidget* padre = nullptr);

  Q_SIGNALS:
    void Ridimensionata();

  protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
};

class TFinPrincipale : public QMainWindow {
    Q_OBJECT
  public:
    // `cartellaProgramma` ends with "/"; `argomenti` are the command-line arguments
    // without the program name.
    TFinPrincipale(const QString& cartellaProgramma, const QStringList& argomenti,
                   QWidget* padre = nullptr);
    ~TFinPrincipale() override;

    // Writes the current job into the label `Lc`.
    void AggiornaEtichettaLavoro();
    // Captions and visibility of the recent drawings of the File menu.
    void AggiornaMenuFileRecenti();
    // A later start of the program asked this window to come to the front.
    void AttivazioneRichiesta(const QStringList& argomenti);
    // The drawing's popup menu at a screen point, its "Proprietà" item enabled or not.
    void MostraMenuRapido(const QPoint& schermo, bool proprieta);
    // The entity list of the selection (LISTA) and the properties of several entities
    // (PROPRIETA'), as their registry entries start them but neither remembered for
    // repetition nor marking the drawing modified.
    void EditaListaClick();
    void ModificaProprietaMultiploClick();
    // The circle, arc and ellipse items follow the user system (off: enabled), and the
    // command registry is built again for it.
    void AggiornaMenuUcs();
    // Asks for the status bar's "Ogg./Sel." to be taken again once control is back in the
    // event loop: long work that added to the drawing ends so, with no input after it.
    void RichiediContatori() { TimerContatori.start(); }
    // The start-up found the survey settings missing: the program ends after it.
    bool TerminazioneRichiesta() const { return TerminaDopoAvvio; }
    // The preferences confirmed: the toolbar, scroll bars, cursor, autosave timer and
    // language as they say, the drawing laid out again on its new background.
    void PreferenzeCambiate(const Preferenze& preferenze, bool linguaCambiata);
    // A new drawing image of the surface's size, filled with the background, and the drawing
    // regenerated on it.
    void RidisponiDisegno();
    // "Col&lega...": the external CAD program chosen and the drawing handed to it.
    void FileCollegaClick();
    // The caption of "Collega a" names the program the last link went to.
    void AggiornaMenuUltimoCAD();

    AreaDisegno* Disegno;
    QListWidget* Messaggio;
    QLineEdit* Comando;
    QLabel* Lc;
    QLabel* Oggetti;
    QLabel* Coordinate;
    QProgressBar* Barra;
    QFrame* BarraStato;
    QFrame* Tratto3;
    QComboBox* ElencoLayer;
    QComboBox* ElencoTipoLinea;
    QComboBox* ElencoColori;
    // The mode buttons BOZZA, ORTO, GRIGLIA, SNAP, UCS.
    QFrame* PannelloComandi;
    QToolButton* SpeedBozza;
    QToolButton* SpeedOrto;
    QToolButton* SpeedGriglia;
    QToolButton* SpeedSnap;
    QToolButton* SpeedUcs;
    QScrollBar* ScrollBarVerticale;
    QScrollBar* ScrollBarOrizzontale;
    QToolBar* BarraMenu;
    QAction* ModificaAnnulla;
    // The recent drawings "&1 " .. "&9 " and the placeholder shown while there is none.
    QList<QAction*> FileRiapri;
    QAction* MI_Disegniprecedenti;
    QMenu* MenuRapido;
    QAction* Ripeticomando1;
    QAction* MenuRapidoProprieta;
    QTimer Timer;
    // The external CAD link's dialog, made at start-up and kept with its choices.
    TFinAggancioCAD* FinAggancioCAD = nullptr;
    // The progressive autosave counter (the timer's tag in the Windows edition).
    int ContatoreAutosalvataggio = 0;

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

  private:
    // The status bar's "Ogg./Sel." after whatever the user did: taken again from the drawing
    // list when no command runs, as a command keeps its own counts while it selects.
    void AggiornaContatori();
    // The label from the counts as they stand.
    void MostraContatori();
    // Every input and every menu or toolbar item asks for that refresh once control is back
    // in the event loop, when the change it made is complete.
    void OsservaModifiche();
    void CreaComponenti();
    void CreaBarraMenu();
    void CreaPannelloComandi(QLayout* contenitore);
    void CreaMenu();
    void CreaMenuFile();
    void CreaMenuModifica();
    void CreaMenuVista();
    void CreaMenuDisegna();
    void CreaModalitaVista(QMenu* vista);
    // The mode items and buttons show the modes as the settings left them.
    void MostraModalita();
    void CreaMenuImposta();
    void CreaMenuEdita();
    void CreaMenuUtility();
    void CreaMenuInfo();
    void CreaMenuRapido();
    void FileEsportaClick();
    // The combos of the toolbar: how an item is drawn, and what choosing one does.
    void CreaElenchi();
    void ElencoLayerDrawItem(QPainter& tela, const QRect& voce, int riga) const;
    void ElencoColoriDrawItem(QPainter& tela, const QRect& voce, int riga) const;
    void ElencoTipoLineaDrawItem(QPainter& tela, const QRect& voce, int riga) const;
    // A click on the layer list at `x` pixels from the item's left edge: the freeze icon,
    // the colour square or the name; true when the list stays open.
    bool ElencoLayerClick(int riga, int x);
    // A click released on the open layer list: true when it fell on an icon or a square.
    bool ElencoLayerPremuto(QMouseEvent* evento);
    void ElencoLayerChange(int riga);
    void ElencoColoriChange(int riga);
    void ElencoTipoLineaChange(int riga);
    void ScegliColoreLayer(int riga);
    // After a choice applied to the selection, the position the list goes back to when the
    // selection ends is the one just chosen.
    void AggiornaPosizioneSalvata(int elenco, int posizione);
    // Ctrl shortcuts of the menus reach them even from the command line.
    bool ScorciatoiaMenu(const QKeyEvent* evento) const;
    void FormShow();
    void FormResize();
    bool FormCloseQuery();
    void FormClose();
    void TimerTimer();
    void AvviaAutosalvataggio();
    void ChiediControlloLavori(const QString& messaggioInstallazione);
    void DisegnoMouseDown(QMouseEvent* evento);
    void DisegnoMouseMove(QMouseEvent* evento);
    void DisegnoMouseUp(QMouseEvent* evento);
    void FormMouseWheel(QWheelEvent* evento);
    void ScrollBarScroll(bool verticale, int azione);
    void RipristinaCopiaDisegno();
    void ChiudiRettangoloTrasparente();
    bool FinestraTrasparenteAperta() const;
    void ApriRettangoloTrasparenteDigitato();
    void DisegnaRettangoloSelezioneTrasparente();
    void DisegnaMirino(QPoint punto);
    // The snap marker and the grid sight that follow the pointer.
    QPoint AggiornaContrassegnoOsnap(QPoint punto);
    void CercaContrassegno(QPoint punto, QPoint& mostrato);
    bool ComandoKeyDown(QKeyEvent* evento);
    void MostraImportazioniPrecedenti();
    void ComandoKeyUp(QKeyEvent* evento);

    QStringList Argomenti;
    bool Avviato = false;
    bool Chiusura = false;
    bool TerminaDopoAvvio = false;
    // Pointer memory: the press point of a pan drag (else the last pointer position) and
    // the last position shown.
    QPoint Ancora, UltimaPosizione;
    bool PanCtrl = false;
    // The last key pressed reached the command line, and it was Esc: its release may deselect.
    // A key pressed in another window (the question or the dialog that Esc closes) clears it.
    bool EscDelComando = false;
    std::unique_ptr<QObject> OsservatoreTastiAltrove;
    // Transparent selection rectangle: 0 idle, 1 dragged; the drawing as it was before it
    // (`ImgSaveMem`) and the two world corners.
    int StatoSelezioneTrasparente = 0;
    bool AggiornaCopiaDisegno = false;
    QImage CopiaDisegno;
    // The image as the rectangle left it: when the image changed since, something redrew
    // the drawing and the copy is older than what the screen shows.
    qint64 ChiaveImmagineRettangolo = 0;
    QPointF PuntoPressione, PuntoCorrente;
    bool TrascinamentoCentrale = false;
    QTimer TimerContatori;
    std::unique_ptr<QObject> OsservatoreInput;
    // The colour list's item when it was last opened: the colour chooser's cancel returns
    // to it.
    int IndiceColoreAperto = 0;
};

// The program's main window while it exists.
extern TFinPrincipale* FinPrincipale;
