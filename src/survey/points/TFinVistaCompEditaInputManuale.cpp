/*
 * Shows the current grid row as a vertical form and writes edits back through the grid model. The
 * link between the two is Legami, a list pairing each control with a table column: FormShow builds
 * it, MostraRiga reads along it, Scrivi writes along it and FormClose empties it. The form keeps
 * no row of its own; the grid's current index is the only position, so moving means changing that
 * index and then calling MostraRiga.
 */
#include "survey/points/TFinVistaCompEditaInputManuale.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/ModelloPunti.h"
#include "survey/points/TFinEditaInputPunti.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Both the value F9 stores and the text ColoraQuota looks for. The comparison is on text, so
// 999999.99 would not count as unknown.
const QString TestoSconosciuta = QStringLiteral("999999.999");

// The predefined notes kept by hand in personal.ini [NOTE].
QString FileNote() {
    // The folder is joined without a separator, so CartellaProgramma has to end with one. The
    // settings below hold this function rather than its result, so the path is formed when they
    // are used and not at program start.
    return StatoCAD.CartellaProgramma + "personal.ini";
}
constexpr Impostazione<int> NumeroNote{FileNote, "NOTE", "MaxNum", 0};
constexpr Impostazione<QString> NotaPredefinita{FileNote, "NOTE", "N%1", ""};

// MaxNum says how many keys are read: with 3 the notes are N1, N2 and N3, in that order. The
// default of 0 gives an empty list, and a number without a key adds an empty note.
QStringList NotePredefinite() {
    AccessoIni ini(FileNote());
    QStringList note;
    const int quante = ini.Leggi(NumeroNote);
    for (int n = 1; n <= quante; ++n) {
        ini.ImpostaParte(QString::number(n));
        note.append(ini.Leggi(NotaPredefinita));
    }
    return note;
}

} // namespace

TFinVistaCompEditaInputManuale::TFinVistaCompEditaInputManuale(TFinEditaInputPunti& editor,
                                                               QWidget* genitore)
    : QDialog(genitore), DBNumero(new QLineEdit(this)), DBDescrizione(new QLineEdit(this)),
      DBEst(new QLineEdit(this)), DBNord(new QLineEdit(this)), Scrolla(new QScrollArea(this)),
      Righe(nullptr), AppendButton(new QToolButton(this)),
      OkButton(Pulsante(this, "OkButton", "Ok")), Editor(editor) {
    setObjectName("FinVistaCompEditaInputManuale");
    setWindowTitle(Traduci("Vista compatta"));
    DBNumero->setObjectName("DBNumero");
    DBDescrizione->setObjectName("DBDescrizione");
    DBEst->setObjectName("DBEst");
    DBNord->setObjectName("DBNord");
    Scrolla->setObjectName("Scrolla");
    Scrolla->setWidgetResizable(true);
    AppendButton->setObjectName("AppendButton");
    AppendButton->setText("A");
    AppendButton->setToolTip(Traduci("Appendi una riga alla fine"));
    auto* fissi = new QFormLayout;
    fissi->addRow(Traduci("Punto:"), DBNumero);
    fissi->addRow(Traduci("Descrizione:"), DBDescrizione);
    fissi->addRow(Traduci("Est:"), DBEst);
    fissi->addRow(Traduci("Nord:"), DBNord);
    auto* navigatore = new QHBoxLayout;
    struct Voce {
        const char *Testo, *Suggerimento;
        int Passo; // 0 first, -1 previous, 1 next, 2 last
    };
    for (const Voce& v :
         {Voce{"|<", "Sposta all'inizio", 0}, Voce{"<", "Sposta al precedente", -1},
          Voce{">", "Sposta al successivo", 1}, Voce{">|", "Sposta alla fine", 2}}) {
        auto* pulsante = new QToolButton(this);
        pulsante->setText(QString::fromLatin1(v.Testo));
        pulsante->setToolTip(Traduci(QString::fromLatin1(v.Suggerimento)));
        // The step is copied because v refers to an entry of a temporary list that is gone by the
        // time the button is clicked.
        const int passo = v.Passo;
        connect(pulsante, &QToolButton::clicked, this, [this, passo] {
            const int righe = Editor.Modello() ? Editor.Modello()->rowCount() : 0;
            const int corrente = Editor.GrigliaPunti->currentIndex().row();
            // With 10 rows and row 4 current the four buttons ask for rows 0, 3, 5 and 9. Targets
            // outside the table are left to Vai: from the last row ">" asks for row 10 and stays
            // on 9, and with no current row (-1) ">" goes to row 0.
            Vai(passo == 0 ? 0 : passo == 2 ? righe - 1 : corrente + passo);
        });
        navigatore->addWidget(pulsante);
    }
    navigatore->addWidget(AppendButton);
    navigatore->addStretch();
    navigatore->addWidget(OkButton);
    auto* forma = new QVBoxLayout(this);
    forma->addLayout(fissi);
    forma->addWidget(Scrolla, 1);
    forma->addLayout(navigatore);
    connect(AppendButton, &QToolButton::clicked, this,
            &TFinVistaCompEditaInputManuale::AppendButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Binds an edit to a column and writes it when editing ends. A negative column means the table
// lacks the field: the edit is disabled and gets no binding, so MostraRiga does not touch it.
void TFinVistaCompEditaInputManuale::Lega(QLineEdit* edit, int colonna) {
    if (colonna < 0) {
        edit->setEnabled(false);
        return;
    }
    Legami.append({edit, colonna});
    // A copy, because Legami may move its elements as it grows and is emptied by FormClose, while
    // the handler lives on.
    const Legame legame = Legami.last();
    connect(edit, &QLineEdit::editingFinished, this, [this, legame, edit] {
        // Only text changed by the user is written, so tabbing through the fields leaves the table
        // alone. The flag is cleared before writing, so a second editingFinished for the same
        // edit, as when Enter is followed by loss of focus, finds nothing to do.
        if (edit->isModified()) {
            edit->setModified(false);
            Scrivi(legame, edit->text());
        }
    });
}

void TFinVistaCompEditaInputManuale::FormShow() {
    // Drops the bindings and lines of an earlier showing first, so that calling FormShow again
    // does not double them.
    FormClose();
    const Tabella& punti = Editor.ApolloPunti;
    Lega(DBNumero, punti.PosizioneCampo("NUM"));
    Lega(DBDescrizione, punti.PosizioneCampo("DESCRIZION"));
    Lega(DBEst, punti.PosizioneCampo("EST"));
    Lega(DBNord, punti.PosizioneCampo("NORD"));
    // Created without a parent; Scrolla takes ownership when the finished form is handed to it
    // with setWidget.
    Righe = new QWidget;
    auto* righe = new QFormLayout(Righe);
    const QStringList note = NotePredefinite();
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    bool primo = true;
    // The same index c serves as table field, grid column and model column. This form relies on
    // the three being in the same order, here as well as in MostraRiga and Scrivi.
    for (int c = 0; c < punti.Struttura().size(); ++c) {
        if (Editor.GrigliaPunti->isColumnHidden(c))
            continue;
        const QString campo = punti.Struttura()[c].Nome.trimmed().toUpper();
        if (campo.startsWith("QUOTA")) {
            if (!primo) {
                auto* separatore = new QFrame(Righe);
                separatore->setObjectName("Sep" + QString::number(c + 1));
                separatore->setFrameShape(QFrame::HLine);
                righe->addRow(separatore);
            }
            primo = false;
            auto* edit = new QLineEdit(Righe);
            // The names follow the field's suffix: QUOTA3 gives DBQuota3 and TitQuota3. The
            // separator above is numbered by column instead, from 1, so column 4 gives Sep5.
            edit->setObjectName("DBQuota" + campo.mid(5));
            edit->installEventFilter(this);
            // textChanged also fires for text set by code, so the colour follows moves between
            // rows as well as typing.
            connect(edit, &QLineEdit::textChanged, this, [this, edit] { ColoraQuota(edit); });
            auto* etichetta = new QLabel(LeggiNomeModello(lavoro, campo) + ":", Righe);
            etichetta->setObjectName("TitQuota" + campo.mid(5));
            righe->addRow(etichetta, edit);
            Lega(edit, c);
        } else if (campo.startsWith("NOTA")) {
            auto* combo = new QComboBox(Righe);
            combo->setObjectName("DBNota" + campo.mid(4));
            combo->setEditable(true);
            combo->addItems(note);
            auto* etichetta = new QLabel(
                TraduciFormato("Nota %s", {LeggiNomeModello(lavoro, "QUOTA" + campo.mid(4))}) + ":",
                Righe);
            etichetta->setObjectName("TitNota" + campo.mid(4));
            righe->addRow(etichetta, combo);
            Legami.append({combo, c});
            const Legame legame = Legami.last();
            // A note reaches the table by two ways: picking an entry of the list writes at once,
            // while typed text is written when editing ends. Text put in by a pick does not count
            // as modified, so it is not written a second time.
            connect(combo, &QComboBox::textActivated, this,
                    [this, legame](const QString& testo) { Scrivi(legame, testo); });
            connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, legame, combo] {
                if (combo->lineEdit()->isModified()) {
                    combo->lineEdit()->setModified(false);
                    Scrivi(legame, combo->currentText());
                }
            });
        }
    }
    Scrolla->setWidget(Righe);
    MostraRiga();
    const QRect schermo = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // The height asked for is the dialog's own hint plus that of the lines, held to 200 pixels
    // less than the usable screen: on one 1080 high, at most 880. Beyond that the lines scroll.
    resize(std::min(width(), schermo.width() - 200),
           std::min(sizeHint().height() + Righe->sizeHint().height(), schermo.height() - 200));
}

void TFinVistaCompEditaInputManuale::FormClose() {
    // The bindings go first because they point to controls inside Righe, which is about to be
    // deleted. Those of the four fixed edits go too and are made again by FormShow.
    Legami.clear();
    if (Righe) {
        // takeWidget gives ownership back to this class, so the delete that follows is the only
        // one.
        Scrolla->takeWidget();
        delete Righe;
        Righe = nullptr;
    }
}

// Reads the edit value of every bound column from the grid model. Without a model or a current row
// the controls are emptied.
void TFinVistaCompEditaInputManuale::MostraRiga() {
    const ModelloPunti* modello = Editor.Modello();
    const int riga = Editor.GrigliaPunti->currentIndex().row();
    for (const Legame& l : Legami) {
        const QString testo = modello && riga >= 0
                                  ? modello->index(riga, l.Colonna).data(Qt::EditRole).toString()
                                  : QString();
        if (auto* edit = qobject_cast<QLineEdit*>(l.Controllo)) {
            edit->setText(testo);
            edit->setModified(false);
        } else if (auto* combo = qobject_cast<QComboBox*>(l.Controllo)) {
            combo->setEditText(testo);
        }
    }
}

void TFinVistaCompEditaInputManuale::Scrivi(const Legame& legame, const QString& testo) {
    ModelloPunti* modello = Editor.Modello();
    const int riga = Editor.GrigliaPunti->currentIndex().row();
    if (!modello || riga < 0)
        return;
    // A value the table refuses is told by the model; the edit shows the value kept.
    modello->setData(modello->index(riga, legame.Colonna), testo, Qt::EditRole);
    // Reloads all the bound controls and not just the one written, so the form also shows how the
    // model stored the value.
    MostraRiga();
}

// Paints text and background in the same grey, so that an unknown elevation appears as a blank
// grey box. It starts from the dialog's palette, which brings the normal colours back once the
// text is something else.
void TFinVistaCompEditaInputManuale::ColoraQuota(QLineEdit* edit) {
    const bool sconosciuta = edit->text().trimmed() == TestoSconosciuta;
    QPalette tavolozza = palette();
    if (sconosciuta) {
        tavolozza.setColor(QPalette::Base, QColor(128, 128, 128));
        tavolozza.setColor(QPalette::Text, QColor(128, 128, 128));
    }
    edit->setPalette(tavolozza);
}

void TFinVistaCompEditaInputManuale::Vai(int riga) {
    const ModelloPunti* modello = Editor.Modello();
    if (!modello || modello->rowCount() == 0)
        return;
    // The early return on an empty table matters here too: clamp needs a lower bound that does not
    // exceed the upper one, which would be -1 with no rows.
    riga = std::clamp(riga, 0, modello->rowCount() - 1);
    Editor.GrigliaPunti->setCurrentIndex(
        modello->index(riga, std::max(Editor.GrigliaPunti->currentIndex().column(), 0)));
    MostraRiga();
}

void TFinVistaCompEditaInputManuale::AppendButtonClick() {
    Editor.AppendButtonClick();
    // Shows whichever row the grid has as current after the editor has done the append.
    MostraRiga();
}

bool TFinVistaCompEditaInputManuale::eventFilter(QObject* oggetto, QEvent* evento) {
    auto* edit = qobject_cast<QLineEdit*>(oggetto);
    // The filter is installed on the elevation edits only, so F9 has no such effect in names,
    // coordinates or notes. Shift, Ctrl and Alt rule the key out, while other modifiers such as
    // the keypad's are ignored. The key release is consumed.
    if (edit && evento->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F9 &&
        (static_cast<QKeyEvent*>(evento)->modifiers() &
         (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
        for (const Legame& l : Legami)
            if (l.Controllo == edit)
                Scrivi(l, TestoSconosciuta);
        return true;
    }
    if (edit && evento->type() == QEvent::MouseButtonPress)
        edit->selectAll();
    return QDialog::eventFilter(oggetto, evento);
}
