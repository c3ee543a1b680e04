/*
 * Edits the current job's triangles in a grid or, in graphic mode, beside the drawing. The add and
 * delete buttons start a command; the free functions at the end then take its mouse events and
 * reach the window through the shared pointer Aperto. For an added triangle, StatoComando.Passo
 * counts the vertices, the command slots hold them, and MemorizzaTriangolo turns them into a table
 * row and a provisional face. Deletion runs the other way: marked faces are read back from the
 * entity list as coordinates, matched against the table, and only those matched leave the drawing.
 */
#include "survey/dtm/TFinEditaInputTriangoli.h"

#include "cad/edit/CADScegliColore.h"
#include "cad/input/CADInputPunti.h"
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
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/NavigatoreTabellaQt.h"
#include "survey/jobs/TFinInfoLavoro.h"
#include "survey/jobs/VELControlloTriangoli.h"
#include "survey/jobs/VELFunzioni.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

// ChiudiGrafico compares StatoComando.Comando with these two numbers to tell whether the running
// command belongs to this editor.
constexpr int ComandoAggiungiTriangolo = 800;
constexpr int ComandoEliminaTriangoli = 801;
constexpr int LineaPiena = -2;
constexpr int Riempito = -2;

// Set by ApriEditGraficoTriangoli alone and cleared when that window is destroyed. The table
// editor is never registered here, so the mouse functions must cope with null.
TFinEditaInputTriangoli* Aperto = nullptr;

// Same order as the six columns in DescrizioneTriangoli: ImpostaModo pairs entry k with the
// setting TriangoliTitoloC<k>, so a moved column has to move here too.
const char* const TitoliPredefiniti[6] = {"Vertice A",      "Vertice B", "Vertice C",
                                          "Strato/Modello", "Area",      "Area inclinata"};

DescrizioneEditorDTM DescrizioneTriangoli() {
    return {"vet",
            {"VERTICE_A", "VERTICE_B", "VERTICE_C", "QUOTA", "AREA", "AREA_INCL"},
            {"AREA", "AREA_INCL"},
            {QColor(255, 0, 0), QColor(128, 0, 128), QColor(255, 255, 0), QColor(0, 128, 0),
             QColor(128, 128, 0), QColor(128, 0, 0), QColor(128, 128, 128), QColor(0, 0, 255)},
            "TRIERRORS_"};
}

// The integer keeps red in the lowest byte, then green, then blue: 0x0000FF gives (255, 0, 0) and
// 0x00FF00 gives (0, 255, 0). Bits above the 24th are ignored.
QColor DaColore(int colore) {
    return QColor(colore & 0xFF, (colore >> 8) & 0xFF, (colore >> 16) & 0xFF);
}

// Slots of the command: 1 and 2 the rubber band, 3 to 5 the picked vertices.
constexpr int SlotFisso = 1, SlotMobile = 2, SlotVertice = 3;

void Lato(const PuntoComando3D& a, const PuntoComando3D& b) {
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
    DisegnaLineaTipo(PennaCopia, LineaPiena, StatoCAD.LayerCorrente, a.X, a.Y, b.X, b.Y, 0,
                     TelaSchermo());
    TelaSchermo().Rilascia();
    UI().AggiornaAreaDisegno();
}

// The rubber band is taken off with the step it was drawn at, so this has to happen before the
// command is closed.
void FineAggiunta() {
    TogliElasticoPrimoSecondo(StatoComando.Passo);
    FineComandoEditorDTM();
}

// The three picks as a triangle of the editor's model; the step goes back to 0 either way.
void MemorizzaTriangolo(TFinEditaInputTriangoli& editor) {
    std::array<PuntoScelto, 3> punti;
    for (int k = 0; k < 3; ++k) {
        const PuntoComando3D p = LeggiSlot(SlotVertice + k);
        punti[size_t(k)] = {p.X, p.Y, p.Z};
    }
    // Reset before the outcome is known, so that the next left click starts a new triangle. With
    // Passo left at 2, that click would overwrite slot 5 and store again with the old first two
    // vertices.
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
    QString messaggio;
    const EsitoScelta esito =
        AggiungiTriangoloScelto(editor.ApolloTabella, GlobaliLavoro.NomeLavoro,
                                editor.ColonnaScelta(), editor.ModelloScelto(), punti, messaggio);
    // Only a save error ends the command. After any other refusal it stays active at step 0, and
    // the user can pick three new points.
    if (esito != EsitoScelta::Memorizzato) {
        MostraMessaggio(messaggio, MB_OK | MB_ICONWARNING);
        if (esito == EsitoScelta::ErroreSalvataggio)
            FineComandoEditorDTM();
        ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
        return;
    }
    // Each stored triangle moves the colour on from the previous one, with ColoreScelto as the
    // fixed reference. The face and the grid row below both take this new value, which ties them
    // together visually.
    editor.ColoreCorrente = SchiarisciColore(editor.ColoreCorrente, editor.ColoreScelto);
    DisegnaTriangoloProvvisorio(StatoCAD.ColoreSfondo + 15, editor.ColoreCorrente, Riempito,
                                {{{punti[0].X, punti[0].Y, punti[0].Z},
                                  {punti[1].X, punti[1].Y, punti[1].Z},
                                  {punti[2].X, punti[2].Y, punti[2].Z}}},
                                LineaPiena);
    RigeneraListaVisualizzazione();
    editor.RigheCambiate();
    // Comes after RigheCambiate, because the last row has to be the one just stored.
    editor.Modello->ImpostaColoreUltima(DaColore(editor.ColoreCorrente));
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
}

} // namespace

// The buttons of both panels are created whatever the tag is; ImpostaModo later shows the panel
// that fits. The panels belong to the base class, which is constructed before these members.
TFinEditaInputTriangoli::TFinEditaInputTriangoli(int tag, QWidget* genitore)
    : FinestraDTM("TFinEditaInputTriangoli", tag, DescrizioneTriangoli(), genitore),
      InfoButton(PulsanteStrumento(PannelloInputManuale, "InfoButton", "Info",
                                   "Visualizza il database delle informazioni")),
      AggiungiButton(
          PulsanteStrumento(PannelloInputGrafico, "AggiungiButton", "Aggiungi", "Aggiungi")),
      EliminaButton(PulsanteStrumento(PannelloInputGrafico, "EliminaButton", "Elimina", "Elimina")),
      ZoomButton(PulsanteStrumento(PannelloInputGrafico, "ZoomButton", "Zoom", "Zoom Triangolo")),
      CheckGraficoButton(
          PulsanteStrumento(PannelloInputGrafico, "CheckGraficoButton", "Check", "Check")),
      AggiornaButton(
          PulsanteStrumento(PannelloInputGrafico, "AggiornaButton", "Aggiorna", "Aggiorna")),
      ColoreButton(PulsanteStrumento(PannelloInputGrafico, "ColoreButton", "", "Colore")) {
    CostruisciPannelloManuale({InfoButton});
    for (QToolButton* b :
         {AggiungiButton, EliminaButton, ZoomButton, CheckGraficoButton, AggiornaButton})
        RigaGrafica->addWidget(b);
    RigaGrafica->addStretch();
    RigaGrafica->addWidget(new QLabel(Traduci("Colore:"), PannelloInputGrafico));
    RigaGrafica->addWidget(ColoreButton);
    RigaGrafica->addWidget(new QLabel(Traduci("Strato/Modello:"), PannelloInputGrafico));
    RigaGrafica->addWidget(ElencoStrati);
    connect(InfoButton, &QToolButton::clicked, this, &TFinEditaInputTriangoli::InfoButtonClick);
    connect(AggiungiButton, &QToolButton::clicked, this,
            &TFinEditaInputTriangoli::AggiungiButtonClick);
    connect(EliminaButton, &QToolButton::clicked, this,
            &TFinEditaInputTriangoli::EliminaButtonClick);
    connect(ZoomButton, &QToolButton::clicked, this, &TFinEditaInputTriangoli::ZoomButtonClick);
    connect(CheckGraficoButton, &QToolButton::clicked, this, &FinestraDTM::CheckButtonClick);
    connect(AggiornaButton, &QToolButton::clicked, this,
            &TFinEditaInputTriangoli::AggiornaButtonClick);
    connect(ColoreButton, &QToolButton::clicked, this, &TFinEditaInputTriangoli::ColoreButtonClick);
    DipingiColore();
}

int TFinEditaInputTriangoli::Controlla(bool tutte, QStringList& errori) {
    return ControllaTriangoli(GlobaliLavoro.NomeLavoro, ApolloTabella, tutte, errori);
}

// Only tags 0 and 10 are valid. ApriEditGraficoTriangoli(1), for example, gives tag 11, which ends
// in the first branch: an error title, a model that cannot be edited and no panel shown. Modello
// may be null, so each use is guarded.
void TFinEditaInputTriangoli::ImpostaModo() {
    if (Tag() != 0 && Tag() != 10) {
        setWindowTitle(Traduci("Operazione sconosciuta"));
        if (Modello)
            Modello->ImpostaModificabile(false);
        return;
    }
    QStringList titoli;
    for (int k = 0; k < 6; ++k)
        titoli << ZovIni::TitoloColonna(QStringLiteral("TriangoliTitoloC%1").arg(k),
                                        TitoliPredefiniti[k]);
    if (Modello)
        Modello->ImpostaTitoli(titoli);
    if (!Grafico()) {
        setWindowTitle(Traduci("Edit triangoli"));
        PannelloInputManuale->show();
        return;
    }
    setWindowTitle(Traduci("Edit grafico triangoli"));
    PannelloInputGrafico->show();
    // Both colours start again from green here, before AggiornaButtonClick at the end draws the
    // existing rows with ColoreCorrente.
    ColoreCorrente = ColoreScelto = 0x00FF00;
    DipingiColore();
    if (Modello)
        Modello->ImpostaColoreUltima(DaColore(ColoreCorrente));
    const QWidget* principale = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = principale ? principale->geometry() : QRect(0, 0, 1024, 768);
    // The initialiser order is left, width, top, height, not that of setGeometry. With the
    // fallback area of 1024 by 768 it gives X 5, W 1014, Y 508 and H 250, a strip near the bottom.
    // These are the starting values handed to Leggi.
    ZovIni::PosizioneFinestra p{area.left() + 5, area.width() - 10, area.height() - 260, 250};
    ZovIni::ImpostazioniPosizioneFinestra.Leggi(p, "EDITTRIANGOLI");
    setGeometry(p.X, p.Y, p.W, p.H);
    AggiornaButtonClick();
}

void TFinEditaInputTriangoli::SalvaPosizione() {
    // Written in the same left, width, top, height order and under the same key that ImpostaModo
    // reads; the two must change together.
    ZovIni::ImpostazioniPosizioneFinestra.Scrivi({x(), width(), y(), height()}, "EDITTRIANGOLI");
}

void TFinEditaInputTriangoli::ChiudiGrafico() {
    if (!Grafico())
        return;
    // A command that is not one of this editor's is left running.
    if (StatoComando.Comando == ComandoAggiungiTriangolo ||
        StatoComando.Comando == ComandoEliminaTriangoli)
        FineComandoEditorDTM();
    EliminaEntitaCodice(CodiceProvvisorio);
    RigeneraDisegno(true);
}

void TFinEditaInputTriangoli::DipingiColore() {
    QPixmap campione(16, 16);
    // The button shows the colour the user chose, not the shade that ColoreCorrente has reached.
    campione.fill(DaColore(ColoreScelto));
    ColoreButton->setIcon(campione);
}

void TFinEditaInputTriangoli::InfoButtonClick() {
    if (!Modello)
        return;
    // Saved first, because the information window is given this same open table.
    ApolloTabella.Salva();
    MostraInfoLavoro(nullptr, &ApolloTabella);
    if (Modello->rowCount() > 0)
        Griglia->setCurrentIndex(Modello->index(0, 0));
    OkButton->setFocus();
}

void TFinEditaInputTriangoli::AggiornaButtonClick() {
    if (!Grafico() || !Modello)
        return;
    Clessidra clessidra;
    // The old provisional faces go first, otherwise every refresh would add a second copy of them.
    // Only the records the grid shows are drawn again, all in the current colour.
    EliminaEntitaCodice(CodiceProvvisorio);
    AggiungiTriangoliProvvisori(ApolloTabella, Modello->RecordMostrati(), ColoreCorrente);
    RigeneraDisegno(true);
}

void TFinEditaInputTriangoli::AggiungiButtonClick() {
    AvviaComandoEditorDTM(ComandoAggiungiTriangolo, true);
}

void TFinEditaInputTriangoli::EliminaButtonClick() {
    AvviaComandoEditorDTM(ComandoEliminaTriangoli, false);
}

void TFinEditaInputTriangoli::ZoomButtonClick() {
    // A grid row is not a table record, so the model translates it. With no current cell the row
    // is -1; a negative record means there is nothing to zoom to.
    const int r = Modello ? Modello->Record(Griglia->currentIndex().row()) : -1;
    if (r < 0)
        return;
    const auto v = [&](const char* campo) { return ApolloTabella.LeggiReale(r, campo); };
    ZoomElementoEditorDTM({{v("XA"), v("YA")}, {v("XB"), v("YB")}, {v("XC"), v("YC")}});
}

void TFinEditaInputTriangoli::ColoreButtonClick() {
    // The dialog writes to a copy, so a cancelled choice leaves both colours alone. An accepted
    // one restarts the shading from the new colour; faces already drawn keep theirs until the next
    // refresh.
    int scelto = ColoreScelto;
    if (!ScegliColore(ColoreScelto, scelto, false, false))
        return;
    ColoreScelto = ColoreCorrente = scelto;
    DipingiColore();
}

TFinEditaInputTriangoli* EditorGraficoTriangoli() {
    return Aperto;
}

int ApriEditaInputTriangoli(int n) {
    // The null second argument means no pointer is kept for this window, so Aperto is not touched.
    MostraEditorDTM(new TFinEditaInputTriangoli(n, QApplication::activeWindow()), nullptr);
    return 0;
}

int ApriEditGraficoTriangoli(int n) {
    // MostraEditorDTM works on a base class pointer, hence the local copy and the cast back
    // afterwards.
    FinestraDTM* aperta = Aperto;
    const bool nuovo = aperta == nullptr;
    MostraEditorDTM(new TFinEditaInputTriangoli(10 + n, QApplication::activeWindow()), &aperta);
    Aperto = static_cast<TFinEditaInputTriangoli*>(aperta);
    // Connected only when no editor was open before, so that repeated calls do not pile up
    // handlers on the same window.
    if (Aperto && nuovo)
        QObject::connect(Aperto, &QObject::destroyed, [] { Aperto = nullptr; });
    return 0;
}

// Each left click gives one vertex: steps 0, 1 and 2 fill slots 3, 4 and 5. After the third the
// step is 0 again, so triangles can follow one another until a right click ends the command.
void InserisciTriangoloGrafico(int x, int y, int pulsante) {
    TFinEditaInputTriangoli* editor = Aperto;
    // The step is read before FineAggiunta closes the command. At step 1 only the rubber band is
    // visible, and FineAggiunta removes that itself; at step 2 the first side is there as well.
    if (pulsante == PulsanteDestro || !editor) {
        // The sides drawn so far are on the image only: a repaint takes them away.
        const bool lati = StatoComando.Passo == 2;
        FineAggiunta();
        if (lati)
            RigeneraDisegno(false);
        return;
    }
    if (pulsante != PulsanteSinistro)
        return;
    const PuntoComando3D punto = PuntoCliccato(x, y, StatoComando.Passo);
    // Must precede the slot writes below, since slots 1 and 2 describe the band that is on screen.
    TogliElasticoPrimoSecondo(StatoComando.Passo);
    ScriviSlot(SlotVertice + StatoComando.Passo, punto);
    // Both ends of the band move to the clicked point, so the next one starts with no length.
    ScriviSlot(SlotFisso, punto);
    ScriviSlot(SlotMobile, punto);
    switch (StatoComando.Passo) {
    case 0:
        StatoComando.Passo = 1;
        break;
    case 1:
        Lato(LeggiSlot(SlotVertice), punto);
        StatoComando.Passo = 2;
        break;
    default:
        Lato(LeggiSlot(SlotVertice + 1), punto);
        Lato(punto, LeggiSlot(SlotVertice));
        MemorizzaTriangolo(*editor);
        break;
    }
}

// At step 0 there is no fixed vertex yet to stretch a band from.
void DisegnaElasticoTriangolo(int x, int y) {
    if (StatoComando.Passo == 1 || StatoComando.Passo == 2)
        ElasticoSuPuntatore(SlotMobile, x, y, ElasticoPrimoSecondo);
}

// Left clicks drive the selection, and the right click asks for confirmation and deletes. Refusing
// clears the selection and ends the command without touching the table.
void EliminaTriangoliSelezionati(int x, int y, int pulsante) {
    TFinEditaInputTriangoli* editor = Aperto;
    if (pulsante == PulsanteSinistro) {
        const int trovati = SelezioneEditorDTM(x, y, "F");
        // The count is kept on the button; a click that finds nothing leaves the earlier value.
        if (trovati > 0 && editor)
            editor->EliminaButton->setProperty("Tag", trovati);
        return;
    }
    if (pulsante != PulsanteDestro)
        return;
    TogliFinestraEditorDTM();
    if (!editor) {
        FineComandoEditorDTM();
        return;
    }
    if (MostraMessaggio(Traduci("Eliminare i triangoli selezionati?"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES) {
        DeselezionaEditorDTM();
        RigeneraDisegno(true);
        FineComandoEditorDTM();
        return;
    }
    // The faces of mark 99 with their rows, then each one found removed from the drawing.
    auto& lista = StatoCAD.ListaEntita;
    std::vector<int> teste;
    std::vector<FacciaTriangolo> facce;
    for (int r = 0; r < int(lista.size()); ++r) {
        const InfoEntita& e = *lista[size_t(r)];
        // A face is a heading row followed by three side rows, and the start point of each side is
        // one vertex. The r + 3 test keeps those reads inside the list: a heading at 10 needs at
        // least 14 entries.
        if (e.Ruolo != 'E' || e.Tipo != 'F' || e.MarcaSelezione != MarcaEditorDTM ||
            r + 3 >= int(lista.size()))
            continue;
        FacciaTriangolo f{};
        for (int k = 0; k < 3; ++k) {
            const InfoEntita& lato = *lista[size_t(r + 1 + k)];
            // Nine values in a row: vertex 0 fills positions 0 to 2, vertex 1 fills 3 to 5, vertex
            // 2 fills 6 to 8.
            f[size_t(3 * k)] = lato.X1, f[size_t(3 * k + 1)] = lato.Y1,
                         f[size_t(3 * k + 2)] = lato.Z1;
        }
        teste.push_back(r);
        facce.push_back(f);
    }
    bool scritta = true;
    // The result is read with the same index as facce and teste, so the three must stay parallel.
    const std::vector<bool> trovate = EliminaTriangoliFacce(editor->ApolloTabella, facce, scritta);
    if (!scritta)
        MostraMessaggio(Traduci("Attenzione: si è verificato un errore durante il salvataggio del "
                                "triangolo") +
                            "\n(" + editor->ApolloTabella.Errore() + ")",
                        MB_OK | MB_ICONWARNING);
    // A face with no matching row is reported and stays in the drawing; the mark is cleared on its
    // heading and its three sides.
    for (size_t k = 0; k < teste.size(); ++k) {
        if (trovate[k])
            continue;
        MostraMessaggio(TestoTriangoloNonTrovato(facce[k]), MB_OK | MB_ICONWARNING);
        for (int j = teste[k]; j <= teste[k] + 3; ++j)
            lista[size_t(j)]->MarcaSelezione = 0;
    }
    // From the last, so that the rows of the faces before stay where they are.
    for (size_t k = teste.size(); k-- > 0;)
        if (trovate[k])
            RimuoviEntitaEditorDTM(teste[k]);
    RigeneraDisegno(true);
    editor->RigheCambiate();
    FineComandoEditorDTM();
}
