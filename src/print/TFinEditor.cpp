/*
 * Edits a plain or rich text file in a modal dialog with menu, toolbar, indent ruler and status
 * bar. CaricaFile fills the text control and sets the name, the format and whether editing is
 * allowed; saving, printing and the title follow that state. SelectionChange copies the format at
 * the cursor to the toolbar and ruler, with Aggiornando raised so that their handlers do not write
 * it back. New, open and close first go through ChiediSalvataggio, which guards unsaved text. The
 * find and replace dialogs leave their entries in the editor, where the searches read them.
 */
#include "print/TFinEditor.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "print/REMain.h"
#include "print/StampaTesto.h"
#include "print/TFinEditorStato.h"
#include "print/TFinVaiAllaRiga.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

// The indent ruler: first-line and left-indent markers on the left, right-indent marker
// on the right, in pixels of 1.3333 per point from a 6-pixel margin.
class RighelloEditor : public QWidget {
  public:
    explicit RighelloEditor(TFinEditor* editor) : QWidget(editor), Editor(editor) {
        setObjectName("Righello");
        setFixedHeight(22);
        // Without tracking, moves arrive only while a mouse button is held, which is when a marker
        // can be dragged.
        setMouseTracking(false);
    }

    static constexpr double PixelPerPunto = 1.3333;
    // Positions are left edges, so this is what separates them from the marker's tip, and also how
    // far from the tip a press still grabs it.
    static constexpr int MezzoMarcatore = 5;
    // Marker positions (left edge of the marker, pixels).
    int PrimaRiga = 2, Sinistra = 2, Destra = 0;

    // Takes the indents in points, the left one relative to the first line, and places the markers
    // in pixels. A first line of 36 and a left of 0 give int(47.9988) + 2 = 49 for both.
    // mouseReleaseEvent is the inverse, and the offsets of the two belong together: change one
    // alone and the indents drift with each drag.
    void Posiziona(double primaRiga, double sinistra, double destra) {
        // Kept in points because the right marker depends on the width: resizeEvent places the
        // markers again from these.
        Rientri = {primaRiga, sinistra, destra};
        PrimaRiga = int(primaRiga * PixelPerPunto) + 2;
        Sinistra = int((sinistra + primaRiga) * PixelPerPunto) + 2;
        Destra = width() - int((destra + 6) * PixelPerPunto) - 6;
        update();
    }

  protected:
    // The right marker is placed from the ruler's width.
    void resizeEvent(QResizeEvent*) override { Posiziona(Rientri[0], Rientri[1], Rientri[2]); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().base());
        p.setPen(palette().text().color());
        // Ticks are 8 pixels apart, which is 6 points, from the 6-pixel margin on.
        for (int x = 6; x < width(); x += 8)
            p.drawLine(x, height() - 4, x, height() - 1);
        // Draws a marker from its left edge: the first line's hangs from the top with its tip
        // down, the other two stand on the bottom with their tips up, so the first-line and left
        // markers can share a position and both be seen.
        const auto triangolo = [&](int x, bool sopra) {
            const int centro = x + MezzoMarcatore;
            QPolygon punti;
            if (sopra)
                punti << QPoint(centro - MezzoMarcatore, 0) << QPoint(centro + MezzoMarcatore, 0)
                      << QPoint(centro, 8);
            else
                punti << QPoint(centro - MezzoMarcatore, height() - 1)
                      << QPoint(centro + MezzoMarcatore, height() - 1) << QPoint(centro, 12);
            p.setBrush(palette().button());
            p.drawPolygon(punti);
        };
        triangolo(PrimaRiga, true);
        triangolo(Sinistra, false);
        triangolo(Destra, false);
    }
    // Picks the marker under the mouse, or none. At equal positions the upper half takes the
    // first-line marker and the lower half the left one. The other two are not tied to a half: a
    // press above still grabs them where the first-line marker is not in reach.
    void mousePressEvent(QMouseEvent* evento) override {
        const int x = int(evento->position().x());
        const bool sopra = evento->position().y() < height() / 2;
        Trascinato = nullptr;
        if (sopra && std::abs(x - PrimaRiga - MezzoMarcatore) <= MezzoMarcatore)
            Trascinato = &PrimaRiga;
        else if (std::abs(x - Sinistra - MezzoMarcatore) <= MezzoMarcatore)
            Trascinato = &Sinistra;
        else if (std::abs(x - Destra - MezzoMarcatore) <= MezzoMarcatore)
            Trascinato = &Destra;
    }
    // Moves the marker alone; the paragraph changes when the button is released.
    void mouseMoveEvent(QMouseEvent* evento) override {
        if (!Trascinato)
            return;
        *Trascinato = std::clamp(int(evento->position().x()) - MezzoMarcatore, 0, width() - 1);
        update();
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        if (!Trascinato)
            return;
        // Pixels back to whole points, cutting the fraction: a marker at 49 gives 48 / 1.3333 =
        // 36.0009, so 36. The first line comes first because the left indent is measured from it,
        // and turns negative when its marker stands further left.
        const double prima = std::trunc((PrimaRiga + MezzoMarcatore - 6) / PixelPerPunto);
        const double sinistra = std::trunc((Sinistra + MezzoMarcatore - 6) / PixelPerPunto) - prima;
        // Undoes the right marker's offsets: an indent of 0 puts it at width - 13, and 16 / 1.3333
        // - 12 gives 0 again. Past that point the result would be negative, so the call below
        // stops it at 0.
        const double destra =
            std::trunc((width() + MezzoMarcatore - Destra - 2) / PixelPerPunto) - 12;
        Trascinato = nullptr;
        // ApplicaRientri ends in SelectionChange, which calls Posiziona: the markers settle on the
        // whole points just applied.
        Editor->ApplicaRientri(prima, sinistra, std::max(0.0, destra));
    }

  private:
    TFinEditor* Editor;
    // Points at whichever of PrimaRiga, Sinistra and Destra is being dragged; null when there is
    // no drag, and moves and releases are then ignored.
    int* Trascinato = nullptr;
    std::array<double, 3> Rientri{0, 0, 0};
};

namespace {

// The find and replace dialogs: the text, match case and whole word, and the replace
// text with its two buttons for the replace dialog.
class DialogoTrova : public QDialog {
  public:
    enum Azione { Nessuna, TrovaSuccessivo, SostituisciUna, SostituisciTutti };

    // One class for both dialogs: `sostituzione` adds the replacement line and its two buttons.
    // The fields start from the editor's last search, so reopening the dialog offers it again.
    DialogoTrova(TFinEditor* editor, bool sostituzione) : QDialog(editor) {
        setObjectName(sostituzione ? "DialogoSostituisci" : "DialogoTrova");
        setWindowTitle(Traduci(sostituzione ? "Sostituisci" : "Trova"));
        auto* griglia = new QGridLayout(this);
        Cerca = new QLineEdit(editor->TestoTrova, this);
        Cerca->setObjectName("Cerca");
        RigaEtichettata(griglia, 0, "Trova:", Cerca);
        if (sostituzione) {
            Sostituto = new QLineEdit(editor->TestoSostituisci, this);
            Sostituto->setObjectName("Sostituto");
            RigaEtichettata(griglia, 1, "Sostituisci con:", Sostituto);
        }
        Maiuscole = new QCheckBox(Traduci("Maiuscole/minuscole"), this);
        Maiuscole->setChecked(editor->Maiuscole);
        ParoleIntere = new QCheckBox(Traduci("Solo parole intere"), this);
        ParoleIntere->setChecked(editor->ParoleIntere);
        griglia->addWidget(Maiuscole, 2, 0, 1, 2);
        griglia->addWidget(ParoleIntere, 3, 0, 1, 2);
        auto* pulsanti = new QVBoxLayout;
        // Notes the choice before accept() closes the dialog, so that the caller can read Scelta
        // after exec. The button is returned so that the first can be made the default: Enter
        // finds the next occurrence.
        const auto pulsante = [&](const char* testo, const char* nome, Azione azione) {
            auto* p = new QPushButton(Traduci(QString::fromUtf8(testo)), this);
            p->setObjectName(QString::fromLatin1(nome));
            pulsanti->addWidget(p);
            connect(p, &QPushButton::clicked, this, [this, azione] {
                Scelta = azione;
                accept();
            });
            return p;
        };
        pulsante("Trova successivo", "TrovaSuccessivo", TrovaSuccessivo)->setDefault(true);
        if (sostituzione) {
            pulsante("Sostituisci", "SostituisciUna", SostituisciUna);
            pulsante("Sostituisci tutto", "SostituisciTutti", SostituisciTutti);
        }
        auto* annulla = Pulsante(this, "Annulla", "Annulla", nullptr, InvioPulsante::AncheAttivo);
        connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
        pulsanti->addWidget(annulla);
        griglia->addLayout(pulsanti, 0, 2, 4, 1);
    }

    // Hands the entries to the editor. Callers run it after an accepted dialog, so a cancelled one
    // leaves the last search as it was; the find dialog has no replacement field and keeps the old
    // replacement text.
    void Copia(TFinEditor* editor) const {
        editor->TestoTrova = Cerca->text();
        if (Sostituto)
            editor->TestoSostituisci = Sostituto->text();
        editor->Maiuscole = Maiuscole->isChecked();
        editor->ParoleIntere = ParoleIntere->isChecked();
    }

    QLineEdit* Cerca;
    // Null in the find dialog; Copia tests it.
    QLineEdit* Sostituto = nullptr;
    QCheckBox* Maiuscole;
    QCheckBox* ParoleIntere;
    Azione Scelta = Nessuna;
};

// A checkable button has already changed its state when it reports the click, so the handlers read
// isChecked() as the state the user wants. The object name matters too: CreaBarra looks up three
// buttons by it.
QToolButton* PulsanteBarra(QToolBar* barra, const QString& testo, const QString& suggerimento,
                           const char* nome, bool commutabile) {
    auto* pulsante = new QToolButton(barra);
    pulsante->setText(testo);
    pulsante->setToolTip(suggerimento);
    pulsante->setStatusTip(suggerimento);
    pulsante->setObjectName(QString::fromLatin1(nome));
    pulsante->setCheckable(commutabile);
    barra->addWidget(pulsante);
    return pulsante;
}

} // namespace

TFinEditor::TFinEditor(QWidget* padre) : QDialog(padre) {
    setObjectName("FinEditor");
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    LineeTesto = new QTextEdit(this);
    LineeTesto->setObjectName("LineeTesto");
    QFont fonte(QStringLiteral("Courier New"));
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setPointSize(10);
    // The font of text that has none of its own. Salva passes its family on, StampaDocumento
    // prints plain text in it, and SelectionChange falls back on its size.
    LineeTesto->document()->setDefaultFont(fonte);
    LineeTesto->setLineWrapMode(QTextEdit::NoWrap);
    LineeTesto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LineeTesto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LineeTesto->document()->setDocumentMargin(6);
    // The menu before the toolbar: CreaBarra ties its buttons to the actions made here.
    CreaMenu();
    CreaBarra();
    Righello = new RighelloEditor(this);
    layout->setMenuBar(Menu);
    layout->addWidget(BarraVeloce);
    layout->addWidget(Righello);
    layout->addWidget(LineeTesto, 1);
    BarraStato = new QStatusBar(this);
    BarraStato->setObjectName("BarraStato");
    // Position, modified state, editing mode and document name, in the order that the rest of the
    // code uses as indexes 0 to 3. The name takes the space left over.
    const QStringList iniziali{Traduci("Posizione :"), Traduci("Non Modificato"),
                               Traduci("Editabile"), QString()};
    for (int i = 0; i < 4; ++i) {
        Pannelli[i] = new QLabel(iniziali[i], BarraStato);
        Pannelli[i]->setObjectName(QStringLiteral("Pannello%1").arg(i + 1));
        BarraStato->addWidget(Pannelli[i], i == 3 ? 1 : 0);
    }
    layout->addWidget(BarraStato);
    // Connected last, because SelectionChange touches the toolbar, the ruler and the status
    // panels, which must exist by then.
    connect(LineeTesto, &QTextEdit::cursorPositionChanged, this, &TFinEditor::SelectionChange);
    connect(LineeTesto, &QTextEdit::selectionChanged, this, &TFinEditor::SelectionChange);
    connect(LineeTesto->document(), &QTextDocument::modificationChanged, this,
            &TFinEditor::AggiornaStato);
    connect(LineeTesto, &QTextEdit::undoAvailable, EditaAnnulla, &QAction::setEnabled);
    // undoAvailable reports changes, so the starting state is set by hand.
    EditaAnnulla->setEnabled(false);
}

void TFinEditor::CreaMenu() {
    Menu = new QMenuBar(this);
    // Makes a menu item with its name, shortcut and handler. The action is also added to the
    // dialog itself, so the shortcut belongs to the window and not just to the menu.
    const auto voce = [this](QMenu* menu, const char* testo, const char* nome,
                             const QKeySequence& tasti, auto gestore) {
        QAction* azione = menu->addAction(Traduci(QString::fromUtf8(testo)));
        azione->setObjectName(QString::fromLatin1(nome));
        azione->setShortcut(tasti);
        connect(azione, &QAction::triggered, this, gestore);
        addAction(azione);
        return azione;
    };
    QMenu* file = Menu->addMenu(Traduci("&File"));
    FileNuovo =
        voce(file, "&Nuovo", "FileNew", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { FileNew(); });
    FileApri = voce(file, "&Apri...", "FileOpen", QKeySequence(Qt::CTRL | Qt::Key_A),
                    [this] { FileOpen(); });
    FileSalva = voce(file, "&Salva", "FileSave", QKeySequence(Qt::CTRL | Qt::Key_S),
                     [this] { FileSave(); });
    FileSalvaCome = voce(file, "Salva &Come...", "FileSaveAs", {}, [this] { FileSaveAs(); });
    FileStampa = voce(file, "S&tampa...", "FilePrint", {}, [this] { FilePrint(); });
    file->addSeparator();
    // Ctrl+X belongs to "&Taglia" only: on "&Esci" it would close the editor on a cut.
    FileEsci = voce(file, "&Esci", "FileExit", {}, [this] { FileExit(); });
    QMenu* edita = Menu->addMenu(Traduci("&Edita"));
    EditaAnnulla = voce(edita, "&Annulla", "EditUndo", QKeySequence(Qt::CTRL | Qt::Key_Z),
                        [this] { EditUndo(); });
    edita->addSeparator();
    EditaTaglia = voce(edita, "&Taglia", "EditCut", QKeySequence(Qt::CTRL | Qt::Key_X),
                       [this] { EditCut(); });
    EditaCopia = voce(edita, "&Copia", "EditCopy", QKeySequence(Qt::CTRL | Qt::Key_C),
                      [this] { EditCopy(); });
    EditaIncolla = voce(edita, "&Incolla", "EditPaste", QKeySequence(Qt::CTRL | Qt::Key_V),
                        [this] { EditPaste(); });
    EditaCancella = voce(edita, "&Cancella", "Cancella1", QKeySequence(Qt::Key_Delete),
                         [this] { Cancella1Click(); });
    // The text control handles Delete itself; the menu item must not steal the key.
    EditaCancella->setShortcutContext(Qt::WidgetShortcut);
    EditaSelezionaTutto =
        voce(edita, "&Seleziona tutto", "Selezionatutto1", QKeySequence(Qt::CTRL | Qt::Key_F5),
             [this] { Selezionatutto1Click(); });
    edita->addSeparator();
    // The group makes the three status modes exclude one another; their numbers 0, 1 and 2 are
    // those ImpostaModoStato takes.
    auto* modi = new QActionGroup(this);
    LineaColonna =
        voce(edita, "Linea colonna", "Lineacolonna1", {}, [this] { ImpostaModoStato(0); });
    NumeroCarattere =
        voce(edita, "Numero carattere", "Numerocarattere1", {}, [this] { ImpostaModoStato(1); });
    CodificaAscii =
        voce(edita, "Codifica ASCII", "CodificaAscii1", {}, [this] { ImpostaModoStato(2); });
    for (QAction* azione : {LineaColonna, NumeroCarattere, CodificaAscii}) {
        azione->setCheckable(true);
        modi->addAction(azione);
    }
    LineaColonna->setChecked(true);
    QMenu* opzioni = Menu->addMenu(Traduci("&Opzioni"));
    Trova = voce(opzioni, "&Trova...", "Trova1", QKeySequence(Qt::CTRL | Qt::Key_F),
                 [this] { Trova1Click(); });
    RipetiTrova = voce(opzioni, "&Ripeti trova", "Ripetitrova1", QKeySequence(Qt::Key_F3),
                       [this] { Ripetitrova1Click(); });
    // Seleziona enables it at the first text found; before that there is nothing to repeat.
    RipetiTrova->setEnabled(false);
    Sostituisci = voce(opzioni, "&Sostituisci...", "Sostituisci1",
                       QKeySequence(Qt::CTRL | Qt::Key_H), [this] { Sostituisci1Click(); });
    VaiAllaRiga =
        voce(opzioni, "&Vai alla riga...", "VaiAllaRiga", {}, [this] { VaiAllaRigaClick(); });
    opzioni->addSeparator();
    Maiuscolo = voce(opzioni, "&Maiuscolo", "Maiuscolo1", {}, [this] { Maiuscolo1Click(); });
    Minuscolo = voce(opzioni, "M&inuscolo", "Minuscolo1", {}, [this] { Minuscolo1Click(); });
    PrimaLettera =
        voce(opzioni, "&Prima lettera", "Primalettera1", {}, [this] { Primalettera1Click(); });
    opzioni->addSeparator();
    ACapoAutomatico = voce(opzioni, "&A capo automatico", "ACapoAutomatico", {},
                           [this] { ACapoAutomaticoClick(); });
    ACapoAutomatico->setCheckable(true);
    Fonte = voce(opzioni, "&Font...", "SelectFont", QKeySequence(Qt::Key_F10),
                 [this] { SelectFont(); });
    QMenu* aiuto = Menu->addMenu(Traduci("&?"));
    Stato = voce(aiuto, "Stato", "StATO1", {}, [this] { StATO1Click(); });
}

void TFinEditor::CreaBarra() {
    BarraVeloce = new QToolBar(this);
    BarraVeloce->setObjectName("BarraVeloce");
    // The button triggers the menu action instead of calling the handler, so menu and toolbar
    // share one path.
    const auto comando = [this](QAction* azione, const char* suggerimento, const char* nome,
                                QStyle::StandardPixmap icona) {
        QToolButton* pulsante = PulsanteBarra(
            BarraVeloce, QString(), Traduci(QString::fromUtf8(suggerimento)), nome, false);
        pulsante->setIcon(style()->standardIcon(icona));
        connect(pulsante, &QToolButton::clicked, azione, &QAction::trigger);
        return pulsante;
    };
    ApriButton = comando(FileApri, "Apri", "ApriButton", QStyle::SP_DialogOpenButton);
    SalvaButton = comando(FileSalva, "Salva", "SalvaButton", QStyle::SP_DialogSaveButton);
    comando(FileStampa, "Stampa", "StampaButton", QStyle::SP_FileIcon);
    BarraVeloce->addSeparator();
    comando(EditaAnnulla, "Annulla ultima oprazione (Undo)", "UndoButton", QStyle::SP_ArrowBack);
    PulsanteBarra(BarraVeloce, Traduci("Taglia"), Traduci("Taglia"), "CutButton", false);
    PulsanteBarra(BarraVeloce, Traduci("Copia"), Traduci("Copia"), "CopyButton", false);
    PulsanteBarra(BarraVeloce, Traduci("Incolla"), Traduci("Incolla"), "PasteButton", false);
    // Looked up by the names given just above: the two spellings must match, or findChild returns
    // null and the button stays unconnected.
    connect(BarraVeloce->findChild<QToolButton*>("CutButton"), &QToolButton::clicked, this,
            &TFinEditor::EditCut);
    connect(BarraVeloce->findChild<QToolButton*>("CopyButton"), &QToolButton::clicked, this,
            &TFinEditor::EditCopy);
    connect(BarraVeloce->findChild<QToolButton*>("PasteButton"), &QToolButton::clicked, this,
            &TFinEditor::EditPaste);
    BarraVeloce->addSeparator();
    NomeFonte = new QFontComboBox(BarraVeloce);
    NomeFonte->setObjectName("NomeFonte");
    BarraVeloce->addWidget(NomeFonte);
    DimensioneFonte = new QSpinBox(BarraVeloce);
    DimensioneFonte->setObjectName("DimensioneFonte");
    // A new spin box stands at 0, so this range moves it to 1 and emits valueChanged. The
    // connection to FontSizeChange comes later, and that change formats nothing.
    DimensioneFonte->setRange(1, 999);
    BarraVeloce->addWidget(DimensioneFonte);
    BoldButton =
        PulsanteBarra(BarraVeloce, QStringLiteral("G"), Traduci("Grassetto"), "BoldButton", true);
    ItalicButton =
        PulsanteBarra(BarraVeloce, QStringLiteral("C"), Traduci("Italico"), "ItalicButton", true);
    UnderlineButton = PulsanteBarra(BarraVeloce, QStringLiteral("S"), Traduci("Sottolineato"),
                                    "UnderlineButton", true);
    BulletsButton = PulsanteBarra(BarraVeloce, QString(QChar(0x2022)), Traduci("Bollino"),
                                  "BulletsButton", true);
    BarraVeloce->addSeparator();
    // The hints say where each button aligns the paragraph.
    LeftAlign = PulsanteBarra(BarraVeloce, QStringLiteral("Sx"), Traduci("Allinea a sinistra"),
                              "LeftAlign", true);
    CenterAlign = PulsanteBarra(BarraVeloce, QStringLiteral("Ce"), Traduci("Allinea al centro"),
                                "CenterAlign", true);
    RightAlign = PulsanteBarra(BarraVeloce, QStringLiteral("Dx"), Traduci("Allinea a destra"),
                               "RightAlign", true);
    connect(BoldButton, &QToolButton::clicked, this, &TFinEditor::BoldButtonClick);
    connect(ItalicButton, &QToolButton::clicked, this, &TFinEditor::ItalicButtonClick);
    connect(UnderlineButton, &QToolButton::clicked, this, &TFinEditor::UnderlineButtonClick);
    connect(BulletsButton, &QToolButton::clicked, this, &TFinEditor::BulletsButtonClick);
    // The numbers are those AlignButtonClick reads: 0 left, 1 right, 2 centre, not the order of
    // the buttons on the bar.
    connect(LeftAlign, &QToolButton::clicked, this, [this] { AlignButtonClick(0); });
    connect(RightAlign, &QToolButton::clicked, this, [this] { AlignButtonClick(1); });
    connect(CenterAlign, &QToolButton::clicked, this, [this] { AlignButtonClick(2); });
    // These two also fire when SelectionChange sets them from the text; the Aggiornando flag tells
    // that apart from a choice of the user.
    connect(NomeFonte, &QFontComboBox::currentFontChanged, this, &TFinEditor::FontNameChange);
    connect(DimensioneFonte, &QSpinBox::valueChanged, this, &TFinEditor::FontSizeChange);
}

bool TFinEditor::Modificato() const {
    return LineeTesto->document()->isModified();
}

// Loads a file, or starts a new document when the name is empty, then brings title, menu, buttons
// and status into line with `editabile`. A file that is missing or cannot be read gives a message
// and false, and the document name stays as it was.
bool TFinEditor::CaricaFile(const QString& file, bool editabile) {
    Editabile = editabile;
    if (!file.isEmpty()) {
        const QString percorso = RisolviPercorso(file);
        QString errore;
        if (!QFileInfo(percorso).isFile() ||
            !CaricaFileEditor(percorso, *LineeTesto->document(), Rtf, errore)) {
            MostraMessaggio(TraduciFormato(QStringLiteral("Impossibile aprire il file %s"), {file}),
                            MB_OK | MB_ICONERROR);
            return false;
        }
        // The full resolved path, set once the load has succeeded; later saves write to it.
        NomeDocumento = percorso;
    } else {
        LineeTesto->clear();
        NomeDocumento = Traduci("Nuovo");
        Rtf = false;
    }
    AggiornaTitolo();
    // A document for viewing can still be printed, copied and searched; what replaces or writes it
    // is switched off.
    for (QAction* azione : {FileNuovo, FileApri, FileSalva, FileSalvaCome})
        azione->setEnabled(Editabile);
    ApriButton->setEnabled(Editabile);
    SalvaButton->setEnabled(Editabile);
    LineeTesto->setReadOnly(!Editabile);
    // After the text is in place, since filling the document can mark it as modified and closing
    // would then ask to save an untouched file.
    LineeTesto->document()->setModified(false);
    LineeTesto->moveCursor(QTextCursor::Start);
    Pannelli[2]->setText(Editabile ? Traduci("Editabile") : Traduci("Solo visione"));
    AggiornaStato();
    SelectionChange();
    return true;
}

// True means that the editor was shown, not that something was saved. When the load fails no
// window opens.
bool TFinEditor::ShowModalFile(const QString& file, bool editabile) {
    if (!CaricaFile(file, editabile))
        return false;
    exec();
    return true;
}

// The title bar shows the bare file name, the last status panel the whole path.
void TFinEditor::AggiornaTitolo() {
    setWindowTitle(QStringLiteral("%1 - %2").arg(QFileInfo(NomeDocumento).fileName(),
                                                 Traduci("norBA EDITOR")));
    Pannelli[3]->setText(NomeDocumento);
}

// Runs on cursor moves through SelectionChange and on the document's modificationChanged, so
// saving or undoing back to the saved text also changes the panel.
void TFinEditor::AggiornaStato() {
    Pannelli[1]->setText(Modificato() ? Traduci("Modificato") : Traduci("Non Modificato"));
    Pannelli[0]->setText(TestoPosizioneEditor(ModoStato, LineeTesto->textCursor()));
}

// `n` counts from 1 to 4, like the panels' object names, and is not checked.
QString TFinEditor::TestoPannello(int n) const {
    return Pannelli[n - 1]->text();
}

// True when the caller may drop the text. With nothing to save it asks nothing; Yes gives the
// result of FileSave, so a failed or cancelled save keeps the document open; No gives true and
// Cancel false.
bool TFinEditor::ChiediSalvataggio() {
    if (!Editabile || !Modificato())
        return true;
    const int risposta = MostraMessaggio(
        TraduciFormato(QStringLiteral("Salvare le modifiche in %s?"), {NomeDocumento}),
        MB_YESNOCANCEL | MB_ICONQUESTION);
    if (risposta == IDYES)
        return FileSave();
    return risposta == IDNO;
}

// Writes the document in the given format. Name, format and modified flag change after a
// successful write, so on failure the document still belongs to its old file and still counts as
// modified.
bool TFinEditor::Salva(const QString& file, bool rtf) {
    QString errore;
    if (!SalvaFileEditor(*LineeTesto->document(), file, rtf,
                         LineeTesto->document()->defaultFont().family(), errore)) {
        MostraErrore(
            TraduciFormato(QStringLiteral("Impossibile scrivere il file %s\n(%s)"), {file, errore}),
            MB_OK | MB_ICONERROR);
        return false;
    }
    Rtf = rtf;
    NomeDocumento = file;
    AggiornaTitolo();
    LineeTesto->document()->setModified(false);
    AggiornaStato();
    return true;
}

void TFinEditor::FileNew() {
    if (!Editabile || !ChiediSalvataggio())
        return;
    // The translated "Nuovo" stands for a document without a file: FileSave, FileSaveAs and
    // FilePdfProposto compare the name with it, so they must use the same text.
    NomeDocumento = Traduci("Nuovo");
    Rtf = false;
    LineeTesto->clear();
    LineeTesto->document()->setModified(false);
    AggiornaTitolo();
    AggiornaStato();
}

// Asks about unsaved changes before the file chooser opens; a chooser then cancelled leaves the
// present text where it is.
void TFinEditor::FileOpen() {
    if (!Editabile || !ChiediSalvataggio())
        return;
    const QString file =
        UI().ScegliFileDaAprire(Traduci("Apri"), StatoCAD.CartellaProgramma,
                                Traduci("Formato Rich Text") + QStringLiteral(" (*.rtf *.RTF);;") +
                                    Traduci("File di testo") + QStringLiteral(" (*.txt *.TXT);;") +
                                    Traduci("Tutti i file") + QStringLiteral(" (*)"));
    if (file.isEmpty())
        return;
    CaricaFile(file, true);
    LineeTesto->setFocus();
}

// False when nothing was written, be it a read-only document, a cancelled choice or a failed
// write; ChiediSalvataggio relies on this to stop a close.
bool TFinEditor::FileSave() {
    if (!Editabile)
        return false;
    if (NomeDocumento == Traduci("Nuovo"))
        return FileSaveAs();
    // The file keeps its own format: rich text stays rich text, plain stays plain.
    return Salva(NomeDocumento, Rtf);
}

bool TFinEditor::FileSaveAs() {
    if (!Editabile)
        return false;
    QString file = UI().ScegliFileDaSalvare(
        Traduci("Salva"),
        NomeDocumento == Traduci("Nuovo") ? StatoCAD.CartellaProgramma : NomeDocumento,
        Traduci("File di Testo") + QStringLiteral(" (*.txt *.TXT);;") +
            Traduci("Formato Rich Text") + QStringLiteral(" (*.rtf *.RTF);;") +
            Traduci("Tutti i file") + QStringLiteral(" (*)"));
    if (file.isEmpty())
        return false;
    // Completed before the check for an existing file, so that "note" asks about "note.txt", the
    // name really written.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".txt");
    if (QFileInfo::exists(file) &&
        MostraMessaggio(TraduciFormato(QStringLiteral("Sovrascrivere il file %s ?"), {file}),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // The extension decides the format, whatever filter was picked in the chooser. Salva keeps the
    // answer in Rtf, so later saves and the print follow it.
    return Salva(file, EstensioneFile(file) == QStringLiteral("RTF"));
}

// Proposes the PDF beside the document, or in the texts folder when the document is new or its
// folder cannot be written. Only the last extension is dropped: "lettera.v2.txt" gives
// "lettera.v2.pdf".
QString TFinEditor::FilePdfProposto() const {
    const bool nuovo = NomeDocumento.isEmpty() || NomeDocumento == Traduci("Nuovo");
    const QFileInfo documento(nuovo ? Traduci("Nuovo") : NomeDocumento);
    QString cartella = nuovo ? QString() : documento.absolutePath();
    if (cartella.isEmpty() || !QFileInfo(cartella).isWritable())
        cartella = StatoCAD.CartellaTesti;
    return QDir(cartella).filePath(documento.completeBaseName() + QStringLiteral(".pdf"));
}

// The printer goes on to StampaDocumento as the dialog leaves it; a cancelled dialog prints
// nothing.
void TFinEditor::FilePrint() {
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setDocName(QFileInfo(NomeDocumento).fileName());
    // Printing to a file proposes the PDF beside the document; a printer, where there is one,
    // stays the one chosen (the name given switched the printer to PDF).
    stampante.setOutputFileName(FilePdfProposto());
    stampante.setOutputFormat(QPrinter::NativeFormat);
    QPrintDialog dialogo(&stampante, this);
    if (dialogo.exec() == QDialog::Accepted)
        StampaDocumento(stampante);
}

// Rich text is printed by the text control, which knows its formats. Plain text goes through the
// reports' layout in the document's default font, so fonts or styles set on parts of it in the
// editor do not reach the paper. False after an error, already shown to the user.
bool TFinEditor::StampaDocumento(QPrinter& stampante) {
    if (Rtf) {
        LineeTesto->print(&stampante);
        return true;
    }
    // Two centimetres inside the printer's margins, as the text control prints a document.
    const QMarginsF margini =
        stampante.pageLayout().margins(QPageLayout::Millimeter) + QMarginsF(20, 20, 20, 20);
    // The margins are read first, then the full page moves the origin to the paper's corner, from
    // where the layout counts them: a printer margin of 5 mm makes 25 mm in all.
    stampante.setFullPage(true);
    QString errore;
    if (StampaTestoSuDispositivo(stampante, LineeTesto->toPlainText().split(u'\n'),
                                 LineeTesto->document()->defaultFont(), margini, errore))
        return true;
    MostraErrore(MessaggioErroreStampa(errore), MB_OK | MB_ICONERROR);
    return false;
}

void TFinEditor::FileExit() {
    close();
}

// Answers the event itself: QDialog's own handler would call reject(), and the question about
// saving would come up twice.
void TFinEditor::closeEvent(QCloseEvent* evento) {
    if (ChiediSalvataggio())
        evento->accept();
    else
        evento->ignore();
}

// Esc arrives here and not at closeEvent, so the question has to be asked here too.
void TFinEditor::reject() {
    if (ChiediSalvataggio())
        QDialog::reject();
}

void TFinEditor::EditUndo() {
    LineeTesto->undo();
}

void TFinEditor::EditCut() {
    LineeTesto->cut();
}

void TFinEditor::EditCopy() {
    LineeTesto->copy();
}

void TFinEditor::EditPaste() {
    LineeTesto->paste();
}

// Deletes the selection, or the character after the cursor when there is none. A QTextCursor edits
// the document directly, past the control's read-only state, hence the test.
void TFinEditor::Cancella1Click() {
    if (LineeTesto->isReadOnly())
        return;
    QTextCursor cursore = LineeTesto->textCursor();
    cursore.deleteChar();
    LineeTesto->setTextCursor(cursore);
}

void TFinEditor::Selezionatutto1Click() {
    LineeTesto->selectAll();
}

// Checks the menu item as well, so that menu and status panel agree when the mode is set from
// code. Values other than 0 and 1 select the ASCII item.
void TFinEditor::ImpostaModoStato(int modo) {
    ModoStato = modo;
    (modo == 0 ? LineaColonna : modo == 1 ? NumeroCarattere : CodificaAscii)->setChecked(true);
    AggiornaStato();
}

void TFinEditor::Seleziona(const QTextCursor& trovato) {
    LineeTesto->setTextCursor(trovato);
    LineeTesto->ensureCursorVisible();
    RipetiTrova->setEnabled(true);
}

// Searches from the end of the selection: the text found last is still selected, so a repeat goes
// on to the next occurrence instead of finding the same one.
bool TFinEditor::_FTrovaFind() {
    const QTextCursor trovato =
        CercaTestoEditor(*LineeTesto->document(), TestoTrova,
                         LineeTesto->textCursor().selectionEnd(), Maiuscole, ParoleIntere);
    if (trovato.isNull()) {
        MostraInformazione(Traduci("Trova"),
                           TraduciFormato(QStringLiteral("Testo %s non trovato"), {TestoTrova}));
        return false;
    }
    Seleziona(trovato);
    return true;
}

void TFinEditor::Trova1Click() {
    DialogoTrova dialogo(this, false);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    // The search reads the editor's fields, not the dialog's, so they are copied over first.
    dialogo.Copia(this);
    _FTrovaFind();
    LineeTesto->setFocus();
}

void TFinEditor::Ripetitrova1Click() {
    _FTrovaFind();
}

// The search of the replace commands. With `segnala` false a miss is silent: for replace-all it is
// the normal end, and after a single replacement it just means that no further occurrence was
// found.
bool TFinEditor::_SostFind(bool segnala) {
    const QTextCursor trovato =
        CercaTestoEditor(*LineeTesto->document(), TestoTrova,
                         LineeTesto->textCursor().selectionEnd(), Maiuscole, ParoleIntere);
    if (trovato.isNull()) {
        if (segnala)
            MostraInformazione(
                Traduci("Sostituisci"),
                TraduciFormato(QStringLiteral("Testo %s non trovato."), {TestoTrova}));
        return false;
    }
    Seleziona(trovato);
    return true;
}

// Puts `testo` in place of the selection and leaves the cursor behind it, which is where the next
// search starts.
void TFinEditor::SostituisciSelezione(const QString& testo) {
    QTextCursor cursore = LineeTesto->textCursor();
    cursore.insertText(testo);
    LineeTesto->setTextCursor(cursore);
}

// Replaces one occurrence or the whole text's. An empty search text is refused, because there is
// nothing to look for, and so is a read-only document, because the replacement goes through a
// cursor that would not respect it.
void TFinEditor::_SostReplace(bool tutti) {
    if (TestoTrova.isEmpty() || LineeTesto->isReadOnly())
        return;
    if (!tutti) {
        // Only a selection that is the find text is replaced; otherwise the next
        // occurrence is found and selected, to be replaced by the next press.
        if (SelezioneUgualeTesto(LineeTesto->textCursor(), TestoTrova, Maiuscole)) {
            SostituisciSelezione(TestoSostituisci);
            _SostFind(false);
        } else {
            _SostFind(true);
        }
        return;
    }
    // One edit block around the loop makes the whole replacement a single undo step; the cursor
    // that opens the block also closes it.
    QTextCursor blocco = LineeTesto->textCursor();
    blocco.beginEditBlock();
    LineeTesto->moveCursor(QTextCursor::Start);
    // The search resumes behind the inserted text, so a replacement that contains the search text
    // is not replaced again: "a" with "aa" turns "aba" into "aabaa" and stops.
    while (_SostFind(false))
        SostituisciSelezione(TestoSostituisci);
    blocco.endEditBlock();
}

void TFinEditor::Sostituisci1Click() {
    const QTextCursor cursore = LineeTesto->textCursor();
    // A selection of up to 29 characters is offered as the search text, but not over one already
    // in use.
    if (cursore.hasSelection() && cursore.selectedText().size() < 30 && TestoTrova.isEmpty())
        TestoTrova = cursore.selectedText();
    DialogoTrova dialogo(this, true);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    dialogo.Copia(this);
    if (dialogo.Scelta == DialogoTrova::TrovaSuccessivo)
        _SostFind(true);
    else
        _SostReplace(dialogo.Scelta == DialogoTrova::SostituisciTutti);
    LineeTesto->setFocus();
}

// Lines here are the document's paragraphs: with automatic wrapping on, a paragraph shown over
// several rows still counts as one.
void TFinEditor::VaiAllaRigaClick() {
    TFinVaiAllaRiga dialogo(LineeTesto->document()->blockCount(), this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    QTextCursor cursore = LineeTesto->textCursor();
    cursore.setPosition(InizioRigaEditor(*LineeTesto->document(), dialogo.Numero->value()));
    LineeTesto->setTextCursor(cursore);
    LineeTesto->ensureCursorVisible();
}

// selectedText marks paragraph breaks with U+2029, which the change of case leaves alone and
// insertText turns into paragraphs again, so a selection over several lines keeps them. The two
// commands below work the same way.
void TFinEditor::Maiuscolo1Click() {
    if (LineeTesto->textCursor().hasSelection())
        SostituisciSelezione(LineeTesto->textCursor().selectedText().toUpper());
}

void TFinEditor::Minuscolo1Click() {
    if (LineeTesto->textCursor().hasSelection())
        SostituisciSelezione(LineeTesto->textCursor().selectedText().toLower());
}

void TFinEditor::Primalettera1Click() {
    if (LineeTesto->textCursor().hasSelection())
        SostituisciSelezione(ConvertiInizialiMaiuscole(LineeTesto->textCursor().selectedText()));
}

// Changes the view alone: no line breaks enter the text, and the file saved is the same with
// wrapping on or off.
void TFinEditor::ACapoAutomaticoClick() {
    LineeTesto->setLineWrapMode(ACapoAutomatico->isChecked() ? QTextEdit::WidgetWidth
                                                             : QTextEdit::NoWrap);
    AggiornaStato();
}

// `cambia` fills an empty format and only what it sets is merged: making a selection of two fonts
// bold keeps both fonts. Without a selection the format holds for what is typed next. While
// SelectionChange updates the toolbar nothing is applied.
void TFinEditor::FormatoCarattere(const std::function<void(QTextCharFormat&)>& cambia) {
    if (Aggiornando)
        return;
    QTextCharFormat formato;
    cambia(formato);
    LineeTesto->mergeCurrentCharFormat(formato);
}

// Unlike the toolbar, a whole font is applied: family, size and styles together replace what the
// selection had. Cancelling changes nothing.
void TFinEditor::SelectFont() {
    bool ok = false;
    const QFont fonte =
        QFontDialog::getFont(&ok, LineeTesto->currentCharFormat().font(), this, Traduci("Font"));
    if (ok)
        FormatoCarattere([&](QTextCharFormat& f) { f.setFont(fonte); });
}

void TFinEditor::BoldButtonClick() {
    FormatoCarattere([this](QTextCharFormat& f) {
        f.setFontWeight(BoldButton->isChecked() ? QFont::Bold : QFont::Normal);
    });
}

void TFinEditor::ItalicButtonClick() {
    FormatoCarattere([this](QTextCharFormat& f) { f.setFontItalic(ItalicButton->isChecked()); });
}

void TFinEditor::UnderlineButtonClick() {
    FormatoCarattere(
        [this](QTextCharFormat& f) { f.setFontUnderline(UnderlineButton->isChecked()); });
}

void TFinEditor::FontNameChange() {
    FormatoCarattere(
        [this](QTextCharFormat& f) { f.setFontFamilies({NomeFonte->currentFont().family()}); });
}

void TFinEditor::FontSizeChange() {
    FormatoCarattere([this](QTextCharFormat& f) { f.setFontPointSize(DimensioneFonte->value()); });
}

// Switching on makes a bullet list of the selected paragraphs; switching off takes out just the
// paragraph that holds the cursor.
void TFinEditor::BulletsButtonClick() {
    if (Aggiornando)
        return;
    QTextCursor cursore = LineeTesto->textCursor();
    if (BulletsButton->isChecked()) {
        cursore.createList(QTextListFormat::ListDisc);
    } else if (QTextList* elenco = cursore.currentList()) {
        elenco->remove(cursore.block());
        QTextBlockFormat formato = cursore.blockFormat();
        // On leaving a list the paragraph takes over the list's indent; without this it would stay
        // shifted to the right with no bullet.
        formato.setIndent(0);
        cursore.setBlockFormat(formato);
    }
}

void TFinEditor::AlignButtonClick(int tag) {
    if (Aggiornando)
        return;
    LineeTesto->setAlignment(tag == 1   ? Qt::AlignRight
                             : tag == 2 ? Qt::AlignHCenter
                                        : Qt::AlignLeft);
    // Brings the three buttons back into line, as they are not grouped: a click on the one already
    // pressed would otherwise leave them all up.
    SelectionChange();
}

// Writes the ruler's indents, in points, to the paragraphs of the selection. The left value is
// relative to the first line, so the margin is their sum: 36 and -36 give a margin of 0. Alignment
// and list membership stay, because the format is merged.
void TFinEditor::ApplicaRientri(double primaRiga, double sinistra, double destra) {
    QTextCursor cursore = LineeTesto->textCursor();
    QTextBlockFormat formato;
    formato.setTextIndent(primaRiga);
    formato.setLeftMargin(std::max(0.0, sinistra + primaRiga));
    formato.setRightMargin(destra);
    cursore.mergeBlockFormat(formato);
    SelectionChange();
}

// Carries the format at the cursor to the toolbar, ruler and status bar. The flag is needed
// because setting the font and size boxes fires their signals: without it, moving the cursor
// through the text would write formats into it.
void TFinEditor::SelectionChange() {
    Aggiornando = true;
    const QTextCursor cursore = LineeTesto->textCursor();
    const QTextCharFormat formato = LineeTesto->currentCharFormat();
    const QFont fonte = formato.font();
    BoldButton->setChecked(fonte.bold());
    ItalicButton->setChecked(fonte.italic());
    UnderlineButton->setChecked(fonte.underline());
    BulletsButton->setChecked(cursore.currentList() != nullptr);
    // Text without a size of its own reports 0, so the document's default size is shown instead.
    DimensioneFonte->setValue(qRound(formato.fontPointSize() > 0
                                         ? formato.fontPointSize()
                                         : LineeTesto->document()->defaultFont().pointSizeF()));
    NomeFonte->setCurrentFont(fonte);
    const Qt::Alignment allineamento = LineeTesto->alignment() & Qt::AlignHorizontal_Mask;
    // Left is whatever is neither right nor centred, so one of the three buttons is down for
    // justified text too.
    LeftAlign->setChecked(!(allineamento & (Qt::AlignRight | Qt::AlignHCenter)));
    RightAlign->setChecked(allineamento & Qt::AlignRight);
    CenterAlign->setChecked(allineamento & Qt::AlignHCenter);
    const QTextBlockFormat blocco = cursore.blockFormat();
    // The inverse of the sum in ApplicaRientri: a margin of 0 with a first line of 36 goes to the
    // ruler as 36 and -36.
    Righello->Posiziona(blocco.textIndent(), blocco.leftMargin() - blocco.textIndent(),
                        blocco.rightMargin());
    Aggiornando = false;
    AggiornaStato();
}

// Builds the lines of the status window from the document as it stands. Line and column count from
// 1 and the character from 0: at position 12, in a paragraph that starts at 10, the column is 3.
QStringList TFinEditor::RigheStato() const {
    const QTextCursor cursore = LineeTesto->textCursor();
    const QTextDocument* documento = LineeTesto->document();
    const QTextBlock blocco = cursore.block();
    const int selezione = cursore.selectionEnd() - cursore.selectionStart();
    // The size leaves out the closing paragraph mark that characterCount includes, so an empty
    // document has 0 characters.
    return {
        TraduciFormato(QStringLiteral("Stato Editor: %s"),
                       {Editabile ? Traduci("Editabile") : Traduci("Solo visione")}),
        Traduci("Nome del documento") + QStringLiteral(": "),
        NomeDocumento,
        TraduciFormato(QStringLiteral("Stato del documento: %s"),
                       {Modificato() ? Traduci("Modificato") : Traduci("Non modificato")}),
        TraduciFormato(QStringLiteral("Dimensione: %s linee, %s caratteri"),
                       {QString::number(documento->blockCount()),
                        QString::number(documento->characterCount() - 1)}),
        TraduciFormato(QStringLiteral("Posizione: linea %s, colonna %s, carattere %s"),
                       {QString::number(blocco.blockNumber() + 1),
                        QString::number(cursore.position() - blocco.position() + 1),
                        QString::number(cursore.position())}),
        TraduciFormato(QStringLiteral("Selezione: %s"),
                       {selezione == 0 ? Traduci("Nessuna")
                                       : TraduciFormato(QStringLiteral("%s caratteri"),
                                                        {QString::number(selezione)})}),
    };
}

void TFinEditor::StATO1Click() {
    TFinEditorStato stato(RigheStato(), this);
    stato.exec();
    LineeTesto->setFocus();
}

// Runs an editor until the user closes it. The file is loaded by ShowModalFile, so a file that
// cannot be opened gives its message and no window.
void EseguiEditor(QWidget* padre, const QString& file, const QString& fonte, bool editabile,
                  bool massimizzato) {
    TFinEditor editor(padre);
    if (massimizzato)
        editor.setWindowState(editor.windowState() | Qt::WindowMaximized);
    // Set before the file is loaded, so the text comes in with this font. Only the family changes;
    // the size stays the constructor's 10 points, and an empty name keeps Courier New.
    if (!fonte.isEmpty()) {
        QFont predefinita = editor.LineeTesto->document()->defaultFont();
        predefinita.setFamily(fonte);
        editor.LineeTesto->document()->setDefaultFont(predefinita);
    }
    editor.ShowModalFile(file, editabile);
}
