/*
 * Runs the table editor of contour and discontinuity lines, as a manual grid or as a graphic
 * editor tied to the drawing. In the graphic one the toolbar handlers start a drawing command and
 * note the line type to write; the free functions at the end then take the canvas clicks, change
 * the table and redraw. They reach the window through the file-wide pointer Aperto, set when the
 * graphic editor opens and cleared when it is destroyed. The lines on screen are provisional
 * entities made from the records, so a change to the table has to be mirrored in the drawing.
 */
#include "survey/dtm/TFinEditaInputContDisc.h"

#include "cad/input/CADInputPunti.h"
#include "cad/input/CADSelezione.h"
#include "foundation/CADColori.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/Clessidra.h"
#include "foundation/Costanti.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/dtm/TFinInputContDiscDaNota.h"
#include "survey/dtm/TFinLegendaCD.h"
#include "survey/dtm/TFinOpzAvanzateContDisc.h"
#include "survey/dtm/VELEditaInputContDisc.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/NavigatoreTabellaQt.h"
#include "survey/jobs/VELControlloContDisc.h"
#include "survey/jobs/VELFunzioni.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <QToolButton>

namespace {

// ChiudiGrafico ends commands from 810 up to 813, so a new command of this editor must stay in
// that range to be ended with it.
constexpr int ComandoAggiungiLinee = 810;
constexpr int ComandoEliminaLinee = 811;
constexpr int ComandoSpostaLinee = 812;
constexpr int LineaPiena = -2;
// Slots of command 810: 1 and 2 the rubber band, 3 the chain's last point.
constexpr int SlotFisso = 1, SlotMobile = 2, SlotInizio = 3;

// The open graphic editor, or null. The command functions receive only the click, so this is their
// way to the window and its table; the manual grid is not recorded here.
TFinEditaInputContDisc* Aperto = nullptr;

// The column order PA, PB, TPL, QUOTA is shared by the titles in ImpostaModo and by the four
// stored widths, so all of them must change together.
DescrizioneEditorDTM DescrizioneLinee() {
    return {"vec",
            {"PA", "PB", "TPL", "QUOTA"},
            {},
            {QColor(255, 0, 0), QColor(128, 0, 128), QColor(255, 255, 0), QColor(0, 128, 0),
             QColor(128, 0, 0), QColor(128, 128, 0), QColor(0, 255, 255)},
            "OUTLNERRORS_"};
}

// Any type other than "D", an empty one included, gets the contour colour.
int ColoreTipo(const QString& tipo) {
    return tipo == "D" ? GlobaliLavoro.ColoreDiscontinuita : GlobaliLavoro.ColoreContorni;
}

// The graphic editor's window and the widths of its four columns (by their old numbers).
const char* const SezioneEditor = "EDITCONTORNI";
// There is one key per column: the entry of NumeriColonne takes the place of %1, so the width of
// the third column is kept under DimCol8.
constexpr Impostazione<int> LarghezzaColonna{FileImpostazioniRilievo, "EDITCONTORNI", "DimCol%1", 0,
                                             PredefinitoDalRecord};
const char* const NumeriColonne[4] = {"0", "4", "8", "9"};
const int LarghezzeColonne[4] = {45, 45, 70, 60};

// Shows a clicked segment in white before its record is saved; the line in the colour of its type
// is added by DisegnaLineaProvvisoria once the save has succeeded.
void Segmento(const PuntoComando3D& a, const PuntoComando3D& b) {
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
    DisegnaLineaTipo(PennaCopia, LineaPiena, StatoCAD.LayerCorrente, a.X, a.Y, b.X, b.Y, 0,
                     TelaSchermo());
    TelaSchermo().Rilascia();
    UI().AggiornaAreaDisegno();
}

// The line entities of mark 99, with their rows in the drawing list.
void LineeSelezionate(std::vector<int>& righe, std::vector<SegmentoLinea>& segmenti) {
    const auto& lista = StatoCAD.ListaEntita;
    for (int r = 0; r < int(lista.size()); ++r) {
        const InfoEntita& e = *lista[size_t(r)];
        if (e.Ruolo == 'E' && e.Tipo == 'L' && e.MarcaSelezione == MarcaEditorDTM) {
            // The two vectors grow in step, so righe[k] and segmenti[k] belong to the same line.
            // The rows come out in ascending order, which the callers rely on when they remove
            // entities from the end.
            righe.push_back(r);
            segmenti.push_back({e.X1, e.Y1, e.Z1, e.X2, e.Y2, e.Z2});
        }
    }
}

// A left click of commands 811 and 812: lines picked or a window, the count kept.
// The glyph of a button in the interface language: picture (language - 1) of the button's list,
// the first when the list has no picture for it.
QIcon GlifoLingua(const char* pulsante) {
    // The first arg fills %1 and leaves %2 for the picture number. For "Cont" and language 2 the
    // file tried is Cont_1.png; if it does not exist, Cont_0.png is used.
    const QString base = QStringLiteral(":/dtm/%1_%2.png").arg(QString::fromLatin1(pulsante));
    const QString proprio = base.arg(Dizionario().LinguaCorrente() - 1);
    return QIcon(QFile::exists(proprio) ? proprio : base.arg(0));
}

void SelezionaLinee(int x, int y) {
    // The count goes to the Tag property of EliminaButton even when the lines are being moved. A
    // click that finds nothing leaves the former count in place.
    if (const int trovati = SelezioneEditorDTM(x, y, "L"); trovati > 0 && Aperto)
        Aperto->EliminaButton->setProperty("Tag", trovati);
}

// The question of a selecting command's right button; No clears the selection. True for Yes.
bool ConfermaSelezione(const char* domanda) {
    TogliFinestraEditorDTM();
    if (Aperto && MostraMessaggio(Traduci(domanda), MB_YESNO | MB_ICONQUESTION) == IDYES)
        return true;
    // Reached on No, and without any question when no editor is open. The command is ended here,
    // so the caller has only to return; after Yes, ending it is left to the caller.
    DeselezionaEditorDTM();
    RigeneraDisegno(true);
    FineComandoEditorDTM();
    return false;
}

// A click of commands 811 and 812: the left button selects; the right one asks `domanda` and,
// on Yes, gives the selected lines. True when they are to be worked on.
bool SceltaConclusa(int x, int y, int pulsante, const char* domanda, std::vector<int>& righe,
                    std::vector<SegmentoLinea>& segmenti) {
    // A left click only adds to the selection: the next test lets just the right button through,
    // so the result is false and the command goes on.
    if (pulsante == PulsanteSinistro)
        SelezionaLinee(x, y);
    if (pulsante != PulsanteDestro || !ConfermaSelezione(domanda))
        return false;
    LineeSelezionate(righe, segmenti);
    return true;
}

void AvvisoSalvataggio(const Tabella& linee) {
    MostraMessaggio(Traduci("Attenzione: si è verificato un errore durante il salvataggio del "
                            "contorno/discontinuità") +
                        "\n(" + linee.Errore() + ")",
                    MB_OK | MB_ICONWARNING);
}

} // namespace

// The buttons are created in the initializer list on PannelloInputGrafico, which works because C++
// constructs the base class, owner of that panel, first.
TFinEditaInputContDisc::TFinEditaInputContDisc(int tag, QWidget* genitore)
    : FinestraDTM("TFinEditaInputContDisc", tag, DescrizioneLinee(), genitore),
      Cont(PulsanteStrumento(PannelloInputGrafico, "Cont", "Cont", "Aggiungi contorno")),
      Disc(PulsanteStrumento(PannelloInputGrafico, "Disc", "Disc", "Aggiungi discontinuità")),
      EliminaButton(PulsanteStrumento(PannelloInputGrafico, "EliminaButton", "Elimina",
                                      "Selezionare da grafica il tratto da eliminare")),
      SpostaCont(
          PulsanteStrumento(PannelloInputGrafico, "SpostaCont", "D>C", "Sposta su contorno")),
      SpostaDisc(
          PulsanteStrumento(PannelloInputGrafico, "SpostaDisc", "C>D", "Sposta su discontinuità")),
      EliminaDBButton(PulsanteStrumento(PannelloInputGrafico, "EliminaDBButton", "-",
                                        "Elimina il record selezionato")),
      ZoomButton(PulsanteStrumento(PannelloInputGrafico, "ZoomButton", "Zoom",
                                   "Zoom Contorno/Discontinuità")),
      AggiornaButton(
          PulsanteStrumento(PannelloInputGrafico, "AggiornaButton", "Aggiorna", "Aggiorna")),
      CheckButton(PulsanteStrumento(PannelloInputGrafico, "CheckButton", "Check", "Check")),
      LegendaButton(PulsanteStrumento(PannelloInputGrafico, "LegendaButton", "Legenda", "Legenda")),
      OpzioniAvanzate(PulsanteStrumento(PannelloInputGrafico, "OpzioniAvanzate", "Seq.",
                                        "Inserimento o Eliminazione di contorni e "
                                        "discontinuità in modo sequenziale")),
      Cont_DiscDaNota(PulsanteStrumento(PannelloInputGrafico, "Cont_DiscDaNota", "Note",
                                        "Inserimento auotomatico di Contorni/Discontinuità  in "
                                        "base alle note dei punti")) {
    CostruisciPannelloManuale({});
    // The order of this list is the order of the buttons on the toolbar.
    for (QToolButton* b :
         {Cont, Disc, EliminaButton, SpostaCont, SpostaDisc, EliminaDBButton, ZoomButton,
          AggiornaButton, CheckButton, LegendaButton, OpzioniAvanzate, Cont_DiscDaNota})
        RigaGrafica->addWidget(b);
    // The stretch takes the spare width, so the label and the model list sit at the right end of
    // the row.
    RigaGrafica->addStretch();
    RigaGrafica->addWidget(new QLabel(Traduci("Strato/Mod:"), PannelloInputGrafico));
    RigaGrafica->addWidget(ElencoStrati);
    connect(Cont, &QToolButton::clicked, this, &TFinEditaInputContDisc::ContClick);
    connect(Disc, &QToolButton::clicked, this, &TFinEditaInputContDisc::DiscClick);
    connect(EliminaButton, &QToolButton::clicked, this,
            &TFinEditaInputContDisc::EliminaButtonClick);
    // One handler serves both buttons; the argument is the type the selected lines will get, "C"
    // for contour and "D" for discontinuity.
    connect(SpostaCont, &QToolButton::clicked, this, [this] { SpostaClick("C"); });
    connect(SpostaDisc, &QToolButton::clicked, this, [this] { SpostaClick("D"); });
    connect(EliminaDBButton, &QToolButton::clicked, this,
            &TFinEditaInputContDisc::EliminaDBButtonClick);
    connect(ZoomButton, &QToolButton::clicked, this, &TFinEditaInputContDisc::ZoomButtonClick);
    connect(AggiornaButton, &QToolButton::clicked, this,
            &TFinEditaInputContDisc::AggiornaButtonClick);
    connect(CheckButton, &QToolButton::clicked, this, &FinestraDTM::CheckButtonClick);
    connect(LegendaButton, &QToolButton::clicked, this,
            &TFinEditaInputContDisc::LegendaButtonClick);
    connect(OpzioniAvanzate, &QToolButton::clicked, this,
            &TFinEditaInputContDisc::OpzioniAvanzateClick);
    connect(Cont_DiscDaNota, &QToolButton::clicked, this,
            &TFinEditaInputContDisc::ContDiscDaNotaClick);
}

int TFinEditaInputContDisc::Controlla(bool tutte, QStringList& errori) {
    return ControllaContDisc(GlobaliLavoro.NomeLavoro, ApolloTabella, tutte, errori);
}

void TFinEditaInputContDisc::ImpostaModo() {
    // ApriGrafico builds its window with 10 + n, so n = 0 gives the graphic editor, while n = 1
    // gives 11 and ends here, with the rows made read-only and no input panel shown.
    if (Tag() != 0 && Tag() != 10) {
        setWindowTitle(Traduci("Operazione sconosciuta"));
        if (Modello)
            Modello->ImpostaModificabile(false);
        return;
    }
    CaricaColoriContDisc();
    // Row 0 holds the full titles of the manual grid, row 1 the short ones of the graphic editor,
    // whose columns are only 45 to 70 wide by default.
    const char* const titoli[2][4] = {
        {"Punto A", "Punto B", "Contorno/Discontinuità", "Strato/Modello"},
        {"P A", "P B", "Cont/Disc", "Str/Mod"}};
    QStringList intestazioni;
    for (const char* t : titoli[Grafico() ? 1 : 0])
        intestazioni << Traduci(QString::fromUtf8(t));
    if (Modello) {
        Modello->ImpostaTitoli(intestazioni);
        Delegato->ImpostaScelte(Modello->Colonna("TPL"),
                                {Traduci("Contorno"), Traduci(QStringLiteral("Discontinuità"))});
    }
    if (!Grafico()) {
        setWindowTitle(Traduci("Edit contorni - discontinuità"));
        PannelloInputManuale->show();
        return;
    }
    setWindowTitle(Traduci("Edit grafico contorni/discontinuità"));
    PannelloInputGrafico->show();
    const std::pair<QToolButton*, const char*> glifi[] = {
        {Cont, "Cont"}, {Disc, "Disc"}, {SpostaCont, "SpostaCont"}, {SpostaDisc, "SpostaDisc"}};
    for (const auto& [pulsante, nome] : glifi) {
        pulsante->setIcon(GlifoLingua(nome));
        pulsante->setIconSize(QSize(24, 24));
    }
    // LarghezzeColonne supplies the width of a column that has none stored.
    for (int k = 0; k < 4; ++k)
        Griglia->setColumnWidth(
            k, LarghezzaColonna.ValoreOppure(LarghezzeColonne[k], NumeriColonne[k]));
    const QWidget* principale = parentWidget() ? parentWidget()->window() : nullptr;
    // The default size is put in first and stands unless Leggi replaces it: under a main window
    // 1280 wide the editor opens 1270 by 250, without a parent 1014 by 250. Only the size is used
    // here; the position is handled by ApriEditGraficoContDiscPosizionato.
    ZovIni::PosizioneFinestra p;
    p.W = (principale ? principale->width() : 1024) - 10;
    p.H = 250;
    ZovIni::ImpostazioniPosizioneFinestra.Leggi(p, SezioneEditor);
    resize(p.W, p.H);
    // Drawing the lines comes last, so the drawing shows them as soon as the editor is set up.
    AggiornaButtonClick();
}

void TFinEditaInputContDisc::SalvaPosizione() {
    const QScreen* schermo = screen() ? screen() : QGuiApplication::primaryScreen();
    // The order is x, width, y, height and then the screen size. The screen size is stored because
    // ApriEditGraficoContDiscPosizionato uses the saved position only on a screen of the same
    // size; without a screen zeros are written.
    ZovIni::ImpostazioniPosizioneFinestraSchermo.Scrivi({x(), width(), y(), height(),
                                                         schermo ? schermo->size().width() : 0,
                                                         schermo ? schermo->size().height() : 0},
                                                        SezioneEditor);
    for (int k = 0; k < 4; ++k)
        LarghezzaColonna.Scrivi(Griglia->columnWidth(k), NumeriColonne[k]);
}

void TFinEditaInputContDisc::ChiudiGrafico() {
    if (!Grafico())
        return;
    // A command of this editor would go on taking clicks for a window that is closing, so it is
    // ended first; other commands are left running.
    if (StatoComando.Comando >= ComandoAggiungiLinee && StatoComando.Comando <= 813)
        FineComandoEditorDTM();
    EliminaEntitaCodice(CodiceProvvisorio);
    RigeneraDisegno(true);
}

void TFinEditaInputContDisc::AggiornaButtonClick() {
    if (!Grafico() || !Modello)
        return;
    Clessidra clessidra;
    // The old provisional lines must go first, or every refresh would lay a second copy over them.
    // Only the records the grid shows are drawn again, so a filter on the grid also limits the
    // drawing.
    EliminaEntitaCodice(CodiceProvvisorio);
    AggiungiLineeProvvisorie(ApolloTabella, Modello->RecordMostrati(), Modelli,
                             !Modello->Filtro().isEmpty(), GlobaliLavoro.ColoreContorni,
                             GlobaliLavoro.ColoreDiscontinuita);
    RigeneraDisegno(true);
}

void TFinEditaInputContDisc::ContClick() {
    AvviaComandoEditorDTM(ComandoAggiungiLinee, true);
    DeselezionaTutto(false);
    RigeneraDisegno(false);
    // InserisciLineaGrafico reads TipoNuove whenever it stores a segment, so the type holds for
    // the whole chain.
    TipoNuove = "C";
}

void TFinEditaInputContDisc::DiscClick() {
    AvviaComandoEditorDTM(ComandoAggiungiLinee, true);
    TipoNuove = "D";
}

void TFinEditaInputContDisc::EliminaButtonClick() {
    AvviaComandoEditorDTM(ComandoEliminaLinee, false);
}

void TFinEditaInputContDisc::SpostaClick(const QString& tipo) {
    AvviaComandoEditorDTM(ComandoSpostaLinee, false);
    // Read only when the right click is confirmed in SpostaLineeSelezionate, so setting it after
    // the command has started is early enough.
    TipoSposta = tipo;
}

void TFinEditaInputContDisc::EliminaDBButtonClick() {
    EliminaRigaCorrente();
}

void TFinEditaInputContDisc::ZoomButtonClick() {
    // The grid row is translated into a record number, since a filtered grid does not show every
    // record. A negative result, as with no Modello, means there is nothing to zoom to.
    const int r = Modello ? Modello->Record(Griglia->currentIndex().row()) : -1;
    if (r < 0)
        return;
    const auto v = [&](const char* campo) { return ApolloTabella.LeggiReale(r, campo); };
    ZoomElementoEditorDTM({{v("XA"), v("YA")}, {v("XB"), v("YB")}});
}

void TFinEditaInputContDisc::LegendaButtonClick() {
    TFinLegendaCD legenda(this);
    legenda.exec();
}

void TFinEditaInputContDisc::OpzioniAvanzateClick() {
    ApriOpzioniAvanzateContDisc();
}

void TFinEditaInputContDisc::ContDiscDaNotaClick() {
    ApriInputContDiscDaNota();
}

TFinEditaInputContDisc* EditorGraficoContDisc() {
    return Aperto;
}

int ApriEditaInputContDisc(int n) {
    // The null argument means that no window already open is passed on, and Aperto is left alone,
    // so the manual grid takes no part in the canvas commands.
    MostraEditorDTM(new TFinEditaInputContDisc(n, QApplication::activeWindow()), nullptr);
    return 0;
}

namespace {

// Opens the graphic editor; `posizione` places it (null: centred on the screen).
void ApriGrafico(int n, const QPoint* posizione) {
    FinestraDTM* aperta = Aperto;
    // A new window is built even when one is open; after MostraEditorDTM, `aperta` tells which
    // window counts, and Aperto is taken from it.
    auto* editor = new TFinEditaInputContDisc(10 + n, QApplication::activeWindow());
    const bool nuovo = aperta == nullptr;
    MostraEditorDTM(editor, &aperta);
    Aperto = static_cast<TFinEditaInputContDisc*>(aperta);
    // For an editor that was already open the signal is connected and the place chosen, so both
    // steps are skipped and the user's position is kept.
    if (!Aperto || !nuovo)
        return;
    // Clears the pointer with the window, so that later clicks find null and not a deleted object.
    QObject::connect(Aperto, &QObject::destroyed, [] { Aperto = nullptr; });
    if (posizione) {
        Aperto->move(*posizione);
    } else if (const QScreen* schermo = Aperto->screen()) {
        // The frame, title bar included, is centred in the part of the screen left free by task
        // bars.
        QRect riquadro = Aperto->frameGeometry();
        riquadro.moveCenter(schermo->availableGeometry().center());
        Aperto->move(riquadro.topLeft());
    }
}

} // namespace

int ApriEditGraficoContDisc(int n) {
    ApriGrafico(n, nullptr);
    return 0;
}

int ApriEditGraficoContDiscPosizionato(int n) {
    const QScreen* schermo = QGuiApplication::primaryScreen();
    const QWidget* principale = QApplication::activeWindow();
    ZovIni::PosizioneFinestra p;
    // The defaults put the editor at the lower left of the active window: with a height of 1000, Y
    // is 740, which leaves room for the default height of 250.
    p.X = principale ? principale->x() + 5 : 5;
    p.Y = principale ? principale->height() - 260 : 0;
    p.ScreenX = 800;
    p.ScreenY = 600;
    ZovIni::ImpostazioniPosizioneFinestraSchermo.Leggi(p, SezioneEditor);
    // A position saved on a screen of another size could fall outside this one, so it is dropped
    // and the editor is centred. With nothing stored the 800 by 600 default has the same effect on
    // any other screen size.
    const bool stesso =
        schermo && p.ScreenX == schermo->size().width() && p.ScreenY == schermo->size().height();
    const QPoint posizione(p.X, p.Y);
    ApriGrafico(n, stesso ? &posizione : nullptr);
    return 0;
}

// One click of command 810. Clicks on A, B and C store two records, A-B and B-C, because each
// stored end becomes the next start; the right button ends the chain.
void InserisciLineaGrafico(int x, int y, int pulsante) {
    TFinEditaInputContDisc* editor = Aperto;
    if (pulsante == PulsanteDestro || !editor) {
        TogliElasticoPrimoSecondo(StatoComando.Passo);
        FineComandoEditorDTM();
        return;
    }
    if (pulsante != PulsanteSinistro)
        return;
    const PuntoComando3D punto = PuntoCliccato(x, y, StatoComando.Passo);
    // The first click stores no record: the three slots get the same point, so the chain and the
    // rubber band both start from it.
    if (StatoComando.Passo == 0) {
        ScriviSlot(SlotInizio, punto);
        ScriviSlot(SlotFisso, punto);
        ScriviSlot(SlotMobile, punto);
        StatoComando.Passo = 1;
        StatoComando.AnteprimaDisegnata = false;
        return;
    }
    TogliElasticoPrimoSecondo(StatoComando.Passo);
    const PuntoComando3D inizio = LeggiSlot(SlotInizio);
    // A click on the starting point would give a line of no length, so it is ignored and the chain
    // keeps its start. The comparison is exact and includes Z: points with equal X and Y but
    // different heights count as two.
    if (punto.X == inizio.X && punto.Y == inizio.Y && punto.Z == inizio.Z)
        return;
    Segmento(inizio, punto);
    QString messaggio;
    const EsitoScelta esito =
        AggiungiLineaScelta(editor->ApolloTabella, GlobaliLavoro.NomeLavoro,
                            editor->ColonnaScelta(), editor->ModelloScelto(), editor->TipoNuove,
                            {inizio.X, inizio.Y, inizio.Z}, {punto.X, punto.Y, punto.Z}, messaggio);
    if (esito != EsitoScelta::Memorizzato) {
        MostraMessaggio(messaggio, MB_OK | MB_ICONWARNING);
        // A failed save ends the command. After any other refusal the step returns to 0, so the
        // next click starts a new chain instead of continuing from the old point.
        if (esito == EsitoScelta::ErroreSalvataggio)
            FineComandoEditorDTM();
        else
            StatoComando.Passo = 0;
        ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
        return;
    }
    // Only a stored segment gets here, so the coloured line in the drawing has its record in the
    // table; RigheCambiate then tells the editor about the new row.
    DisegnaLineaProvvisoria(ColoreTipo(editor->TipoNuove), LineaPiena, inizio.X, inizio.Y, inizio.Z,
                            punto.X, punto.Y, punto.Z);
    RigeneraListaVisualizzazione();
    editor->RigheCambiate();
    // The chain goes on from this end.
    ScriviSlot(SlotInizio, punto);
    ScriviSlot(SlotFisso, punto);
    ScriviSlot(SlotMobile, punto);
    StatoComando.Passo = 1;
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
}

void DisegnaElasticoLinea(int x, int y) {
    // At step 0 there is no fixed point to stretch from. At step 1 only SlotMobile follows the
    // pointer, while SlotFisso keeps the start.
    if (StatoComando.Passo == 1)
        ElasticoSuPuntatore(SlotMobile, x, y, ElasticoPrimoSecondo);
}

void EliminaLineeSelezionate(int x, int y, int pulsante) {
    std::vector<int> righe;
    std::vector<SegmentoLinea> segmenti;
    if (!SceltaConclusa(x, y, pulsante, "Eliminare i contorni/discontinuità selezionati?", righe,
                        segmenti))
        return;
    // SceltaConclusa gives true only after ConfermaSelezione has found Aperto set, so it is not
    // null here.
    TFinEditaInputContDisc& editor = *Aperto;
    bool scritta = true;
    // The table is given the coordinates of the ends, not record numbers. The flags come back in
    // the order of `segmenti`, so index k ties together row, segment and result.
    const std::vector<bool> trovati = EliminaLineeSegmenti(editor.ApolloTabella, segmenti, scritta);
    if (!scritta)
        AvvisoSalvataggio(editor.ApolloTabella);
    for (size_t k = 0; k < righe.size(); ++k)
        if (!trovati[k]) {
            MostraMessaggio(TestoLineaNonTrovata(segmenti[k]), MB_OK | MB_ICONWARNING);
            // A line without a record stays in the drawing; its mark is cleared so that the next
            // selection does not pick it up again.
            StatoCAD.ListaEntita[size_t(righe[k])]->MarcaSelezione = 0;
        }
    // Removing an entity moves the later ones up, so the work goes from the last row to the first.
    // With rows 3, 7 and 9, taking 3 first would turn 7 into 6 and the wrong entity would go.
    for (size_t k = righe.size(); k-- > 0;)
        if (trovati[k])
            RimuoviEntitaEditorDTM(righe[k]);
    RigeneraDisegno(true);
    editor.RigheCambiate();
    FineComandoEditorDTM();
}

void SpostaLineeSelezionate(int x, int y, int pulsante) {
    std::vector<int> righe;
    std::vector<SegmentoLinea> segmenti;
    if (!SceltaConclusa(x, y, pulsante, "Spostare i contorni/discontinuità selezionati?", righe,
                        segmenti))
        return;
    TFinEditaInputContDisc& editor = *Aperto;
    bool scritta = true;
    // Unlike the deletion, the change also takes the column of the chosen model, and the message
    // for a line not found is given that model too.
    const std::vector<bool> trovati = CambiaTipoLineeSegmenti(
        editor.ApolloTabella, segmenti, editor.ColonnaScelta(), editor.TipoSposta, scritta);
    if (!scritta)
        AvvisoSalvataggio(editor.ApolloTabella);
    for (size_t k = 0; k < righe.size(); ++k)
        if (!trovati[k])
            MostraMessaggio(TestoLineaNonTrovata(segmenti[k], editor.ModelloScelto()),
                            MB_OK | MB_ICONWARNING);
    // The lines changed take the colour of their new type.
    for (size_t k = righe.size(); k-- > 0;)
        if (trovati[k])
            RimuoviEntitaEditorDTM(righe[k]);
    // The lines are drawn again from `segmenti`, copied before their entities were removed. Each
    // segment holds X, Y, Z of the first end and then of the second.
    for (size_t k = 0; k < righe.size(); ++k)
        if (trovati[k]) {
            const SegmentoLinea& s = segmenti[k];
            DisegnaLineaProvvisoria(ColoreTipo(editor.TipoSposta), LineaPiena, s[0], s[1], s[2],
                                    s[3], s[4], s[5]);
        }
    // Lines that were not found are still in the drawing with their selection mark; it is cleared
    // here for all at once, where the deletion does it line by line.
    DeselezionaEditorDTM();
    RigeneraDisegno(true);
    editor.RigheCambiate();
    FineComandoEditorDTM();
}
