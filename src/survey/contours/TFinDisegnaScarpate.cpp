/*
 * Edits a slope pattern, a list of rows with length, distance and angle, together with the
 * factors, type and layer to draw it with. The grid is the working copy: choosing a name loads
 * rows into it, and the checks, the saving, the preview and the final settings all get them back
 * through Righe. Ok checks and stores the last values, after which MostraDisegnaScarpate has the
 * accepted controls turned into numbers. The event filter paints the preview, handles the keys of
 * the grid and checks the factors when their fields are left.
 */
#include "survey/contours/TFinDisegnaScarpate.h"

#include "forms/ControlliQt.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"
#include "survey/contours/QuoteCurveQt.h"
#include "survey/contours/VELScarpate.h"
#include "survey/jobs/TFinModale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Pixels per unit of the preview.
constexpr int ScalaAnteprima = 15;
// The background colour number for which the preview takes a white pen.
constexpr int Nero = 0;

} // namespace

TFinDisegnaScarpate::TFinDisegnaScarpate(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FinDisegnaScarpate");
    setWindowTitle(Traduci("Disegna scarpate"));
    // A fixed border without border icons: Ok and Annulla close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    GruppoFormato = RiquadroNominato(this, "GruppoFormato", "Formato scarpata:");
    ElencoFormati = ElencoNominato(GruppoFormato, "ElencoFormati");
    ElencoFormati->setEditable(true);
    // A typed name stays in the edit line and does not enter the list on Enter. The list is filled
    // only by RiempiElencoFormati, so a new name appears there after it has been registered.
    ElencoFormati->setInsertPolicy(QComboBox::NoInsert);
    RegistraButton =
        Pulsante(GruppoFormato, "RegistraButton", "Registra", nullptr, InvioPulsante::AncheAttivo);
    DatiFormato = new QTableWidget(1, 4, GruppoFormato);
    DatiFormato->setObjectName("DatiFormato");
    DatiFormato->setHorizontalHeaderLabels(
        {Traduci("Num"), Traduci("Lunghezza %"), Traduci("Distanza %"), Traduci("Angolo")});
    DatiFormato->verticalHeader()->hide();
    const int larghezze[] = {30, 107, 115, 110};
    for (int c = 0; c < 4; ++c)
        DatiFormato->setColumnWidth(c, larghezze[c]);
    AllargaColonneAiTesti(DatiFormato);
    DatiFormato->setEditTriggers(QAbstractItemView::AllEditTriggers);
    AnteprimaButton = Pulsante(GruppoFormato, "AnteprimaButton", "Anteprima", nullptr,
                               InvioPulsante::AncheAttivo);
    Ottimizza = CasellaNominata(GruppoFormato, "Ottimizza", "Ottimizza generazione linee");
    auto* nome = new QHBoxLayout;
    nome->addWidget(ElencoFormati, 1);
    nome->addWidget(RegistraButton);
    auto* sotto = new QHBoxLayout;
    sotto->addWidget(AnteprimaButton);
    sotto->addWidget(Ottimizza);
    sotto->addStretch();
    auto* colonnaFormato = new QVBoxLayout(GruppoFormato);
    colonnaFormato->addLayout(nome);
    colonnaFormato->addWidget(DatiFormato);
    colonnaFormato->addLayout(sotto);

    GruppoTipo = RiquadroNominato(this, "GruppoTipo", "Tipo scarpata:");
    ScarpataLunghCost =
        SceltaNominata(GruppoTipo, "ScarpataLunghCost", "Scarpata a lunghezza costante");
    Scarpata2Curve =
        SceltaNominata(GruppoTipo, "Scarpata2Curve", "Scarpata tra 2 curve di livello");
    TitMoltLungh = EtichettaNominata(GruppoTipo, "TitMoltLungh",
                                     "Fattore moltiplicativo lunghezza (in metri):");
    MoltLungh = CreaCampo(GruppoTipo, "MoltLungh");
    TitMoltDist =
        EtichettaNominata(GruppoTipo, "TitMoltDist", "Fattore moltiplicativo distanza (in metri):");
    MoltDist = CreaCampo(GruppoTipo, "MoltDist");
    auto* moduloTipo = new QFormLayout(GruppoTipo);
    moduloTipo->addRow(ScarpataLunghCost);
    moduloTipo->addRow(Scarpata2Curve);
    moduloTipo->addRow(TitMoltLungh, MoltLungh);
    moduloTipo->addRow(TitMoltDist, MoltDist);

    GruppoLayer = RiquadroNominato(this, "GruppoLayer", "Scegliere il layer di destinazione:");
    ElencoLayer = ElencoNominato(GruppoLayer, "ElencoLayer");
    // Editable, so the user can type a layer that the list does not hold.
    ElencoLayer->setEditable(true);
    ElencoLayer->setInsertPolicy(QComboBox::NoInsert);
    (new QVBoxLayout(GruppoLayer))->addWidget(ElencoLayer);

    Anteprima = new QWidget(this);
    Anteprima->setObjectName("Anteprima");
    Anteprima->setMinimumWidth(160);
    // The preview is a plain QWidget; it is drawn by catching its paint event in eventFilter
    // instead of deriving a class.
    Anteprima->installEventFilter(this);

    CreaOkAnnulla({.Invio = InvioPulsante::AncheAttivo});
    auto* gruppi = new QVBoxLayout;
    gruppi->addWidget(GruppoFormato);
    gruppi->addWidget(GruppoTipo);
    gruppi->addWidget(GruppoLayer);
    gruppi->addLayout(RigaPulsanti());
    auto* riga = new QHBoxLayout(this);
    riga->addLayout(gruppi);
    riga->addWidget(Anteprima, 1);

    connect(OkButton, &QPushButton::clicked, this, &TFinDisegnaScarpate::OkButtonClick);
    connect(RegistraButton, &QPushButton::clicked, this, &TFinDisegnaScarpate::RegistraButtonClick);
    connect(AnteprimaButton, &QPushButton::clicked, this,
            &TFinDisegnaScarpate::AnteprimaButtonClick);
    // activated answers to the user's choice and not to changes made from code, so refilling the
    // list does not reload the grid over unsaved edits.
    connect(ElencoFormati, &QComboBox::activated, this, &TFinDisegnaScarpate::ElencoFormatiClick);
    connect(ScarpataLunghCost, &QRadioButton::toggled, this,
            &TFinDisegnaScarpate::ScarpataLunghCostClick);
    for (QLineEdit* campo : {MoltLungh, MoltDist})
        campo->installEventFilter(this);
    DatiFormato->installEventFilter(this);
}

bool TFinDisegnaScarpate::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == Anteprima && evento->type() == QEvent::Paint) {
        // Painting is allowed here because the filter runs inside the paint event of the widget.
        // Returning true ends the event, as there is nothing else to draw.
        AnteprimaPaint();
        return true;
    }
    if (oggetto == DatiFormato && evento->type() == QEvent::KeyPress) {
        const auto* tasto = static_cast<QKeyEvent*>(evento);
        // A key used as a command stops here; otherwise the table would also act on it, for
        // instance by moving the current cell on Shift+Down.
        if (DatiFormatoKeyDown(tasto->key(), tasto->modifiers()))
            return true;
    }
    if (UscitaDalCampo(evento, AnnullaButton)) {
        if (oggetto == MoltLungh)
            MoltLunghExit();
        else if (oggetto == MoltDist)
            MoltDistExit();
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFinDisegnaScarpate::RiempiElencoFormati() {
    // clear also empties the edit line, so the name is kept aside and put back once the list is
    // full.
    const QString testo = ElencoFormati->currentText();
    ElencoFormati->clear();
    ElencoFormati->addItems(NomiFormatiScarpata());
    ElencoFormati->setCurrentText(testo);
}

// Writes one grid row: the number, counted from 1 and read-only, then the three texts. setItem
// takes ownership and deletes the item it replaces, so the row may already be filled. Empty braces
// as celle give a blank row.
void TFinDisegnaScarpate::ImpostaRiga(int riga, const RigaFormatoScarpata& celle) {
    auto* numero = new QTableWidgetItem(QString::number(riga + 1));
    numero->setFlags(numero->flags() & ~Qt::ItemIsEditable);
    DatiFormato->setItem(riga, 0, numero);
    for (int c = 0; c < 3; ++c)
        DatiFormato->setItem(riga, c + 1, new QTableWidgetItem(celle[size_t(c)]));
}

// Needed after a row is inserted or removed, since the numbers are plain text and do not follow
// the position.
void TFinDisegnaScarpate::Rinumera() {
    for (int r = 0; r < DatiFormato->rowCount(); ++r)
        if (QTableWidgetItem* numero = DatiFormato->item(r, 0))
            numero->setText(QString::number(r + 1));
}

int TFinDisegnaScarpate::CaricaFormatoScarpata(const QString& nome) {
    std::vector<RigaFormatoScarpata> righe;
    // The :: picks the free function, which the method of the same name would otherwise hide.
    const int n = ::CaricaFormatoScarpata(nome, righe);
    DatiFormato->clearContents();
    DatiFormato->setRowCount(righe.empty() ? 1 : int(righe.size()));
    // A format without rows still shows one blank row to type in. When there are rows, the loop
    // overwrites this one.
    ImpostaRiga(0, {});
    for (size_t r = 0; r < righe.size(); ++r)
        ImpostaRiga(int(r), righe[r]);
    return n;
}

// Returns the texts as typed, in the order length, distance, angle. A cell without an item counts
// as empty, and blank rows are returned too, leaving the verdict to the check.
std::vector<RigaFormatoScarpata> TFinDisegnaScarpate::Righe() const {
    std::vector<RigaFormatoScarpata> righe;
    for (int r = 0; r < DatiFormato->rowCount(); ++r) {
        RigaFormatoScarpata celle;
        for (int c = 0; c < 3; ++c)
            if (const QTableWidgetItem* cella = DatiFormato->item(r, c + 1))
                celle[size_t(c)] = cella->text();
        righe.push_back(celle);
    }
    return righe;
}

// Shows the reason when the grid is refused. RegistraButtonClick and OkButtonClick stop on false,
// while AnteprimaButtonClick wants only the message.
bool TFinDisegnaScarpate::ControllaDatiFormato() {
    const QString errore = ::ControllaDatiFormato(ElencoFormati->currentText(), Righe());
    if (!errore.isEmpty())
        MostraMessaggio(errore, MB_OK | MB_ICONWARNING);
    return errore.isEmpty();
}

void TFinDisegnaScarpate::FormShow() {
    Clessidra clessidra;
    RiempiElencoFormati();
    const UltimiValoriScarpate v = LeggiUltimiValoriScarpate();
    // The match ignores case. An unknown name falls back to the first format, or to no selection
    // when the list is empty.
    const int voce = ElencoFormati->findText(v.Ultimo, Qt::MatchFixedString);
    ElencoFormati->setCurrentIndex(voce >= 0 ? voce : (ElencoFormati->count() > 0 ? 0 : -1));
    (v.Tipo != 0 ? Scarpata2Curve : ScarpataLunghCost)->setChecked(true);
    // Called directly because toggled may not fire: with Tipo 1 in a new dialog ScarpataLunghCost
    // is unchecked and stays so, and the length factor would remain enabled.
    ScarpataLunghCostClick();
    MoltLungh->setText(v.Lungh);
    MoltDist->setText(v.Dist);
    ElencoLayer->clear();
    for (const auto& layer : StatoCAD.ListaLayer)
        ElencoLayer->addItem(layer->Nome);
    // The combo box is editable, so the stored layer is shown even when the drawing does not have
    // it.
    ElencoLayer->setCurrentText(v.Layer);
    Ottimizza->setChecked(v.Ottimizza);
    // The selection made above from code does not emit activated, so the rows are loaded
    // explicitly.
    CaricaFormatoScarpata(ElencoFormati->currentText());
}

void TFinDisegnaScarpate::ElencoFormatiClick() {
    CaricaFormatoScarpata(ElencoFormati->currentText());
    Anteprima->update();
}

void TFinDisegnaScarpate::AnteprimaButtonClick() {
    // The message of an invalid grid comes from here, never from the repaints.
    ControllaDatiFormato();
    Anteprima->update();
}

void TFinDisegnaScarpate::ScarpataLunghCostClick() {
    // Only the length factor depends on the type; the distance factor is used with both.
    const bool costante = ScarpataLunghCost->isChecked();
    TitMoltLungh->setEnabled(costante);
    MoltLungh->setEnabled(costante);
}

bool TFinDisegnaScarpate::MoltLunghExit() {
    return AccettaCampo(MoltLungh, ErroreFattoreLunghezza(MoltLungh->text()));
}

bool TFinDisegnaScarpate::MoltDistExit() {
    return AccettaCampo(MoltDist, ErroreFattoreDistanza(MoltDist->text()));
}

void TFinDisegnaScarpate::RegistraButtonClick() {
    if (!ControllaDatiFormato())
        return;
    RegistraFormatoScarpata(ElencoFormati->currentText(), Righe());
    // Brings the name just saved into the list while leaving it in the edit line.
    RiempiElencoFormati();
}

void TFinDisegnaScarpate::OkButtonClick() {
    if (!ControllaDatiFormato())
        return;
    // A factor that would stop the walk along the polyline is refused here too, should its
    // field never have lost the focus.
    if ((ScarpataLunghCost->isChecked() && !MoltLunghExit()) || !MoltDistExit())
        return;
    // The factors are kept as typed text and read back the same way by FormShow; the numbers are
    // made separately in LeggiImpostazioni.
    UltimiValoriScarpate v;
    v.Ultimo = ElencoFormati->currentText().trimmed();
    v.Tipo = ScarpataLunghCost->isChecked() ? 0 : 1;
    v.Lungh = MoltLungh->text();
    v.Dist = MoltDist->text();
    v.Layer = ElencoLayer->currentText();
    v.Ottimizza = Ottimizza->isChecked();
    ScriviUltimiValoriScarpate(v);
    accept();
}

bool TFinDisegnaScarpate::DatiFormatoKeyDown(int tasto, Qt::KeyboardModifiers modificatori) {
    // Without a current cell the row is -1, and the commands then work on the first row.
    const int corrente = std::max(0, DatiFormato->currentRow());
    if (tasto == Qt::Key_Down && modificatori == Qt::ShiftModifier) {
        // The old row count is the index of the new last row: with 3 rows, the one added has index
        // 3 and shows number 4.
        const int riga = DatiFormato->rowCount();
        DatiFormato->setRowCount(riga + 1);
        ImpostaRiga(riga, {});
        return true;
    }
    if (tasto == Qt::Key_Insert && modificatori == Qt::NoModifier) {
        // Column 0 cannot be edited, so the cursor goes at least to column 1.
        const int colonna = std::max(1, DatiFormato->currentColumn());
        // The blank row goes above the current one. Inserted at index 1 among three rows, the
        // numbers read 1, 2, 2, 3 until Rinumera makes them 1, 2, 3, 4.
        DatiFormato->insertRow(corrente);
        ImpostaRiga(corrente, {});
        Rinumera();
        DatiFormato->setCurrentCell(corrente, colonna);
        return true;
    }
    if (tasto == Qt::Key_Delete && modificatori == Qt::ControlModifier) {
        // The grid never drops below one row here: the last one is blanked instead of removed.
        if (DatiFormato->rowCount() > 1) {
            DatiFormato->removeRow(corrente);
            Rinumera();
        } else {
            ImpostaRiga(0, {});
        }
        return true;
    }
    return false;
}

void TFinDisegnaScarpate::AnteprimaPaint() {
    QPainter pittore(Anteprima);
    const int w = Anteprima->width(), h = Anteprima->height();
    pittore.fillRect(0, 0, w, h, ColoreQt(StatoCAD.ColoreSfondo));
    // Repaints stay silent: an invalid grid simply draws nothing.
    const std::vector<RigaFormatoScarpata> righe = Righe();
    if (!::ControllaDatiFormato(ElencoFormati->currentText(), righe).isEmpty())
        return;
    pittore.setPen(StatoCAD.ColoreSfondo == Nero ? Qt::white : Qt::black);
    // The vertical line stands for the edge of the slope; the strokes start from it, and the
    // pattern repeats downwards until 20 pixels from the bottom.
    const int meta = w / 2;
    pittore.drawLine(meta, 15, meta, h - 15);
    int y = 20;
    while (y <= h - 20) {
        // Kept to see whether a full pass over the rows has moved down at all.
        const int inizio = y;
        for (const RigaFormatoScarpata& riga : righe) {
            // Lengths become pixels through ScalaAnteprima: length 2 at an angle with cosine 1
            // ends 30 pixels right of the line. Screen y grows downwards, so a positive sine
            // points down.
            const double a = ConvertiAngolo(AngoloUtenteAInterno, riga[2].trimmed().toDouble());
            const double lunghezza = riga[0].trimmed().toDouble() * ScalaAnteprima;
            pittore.drawLine(meta, y, meta + int(std::lround(std::cos(a) * lunghezza)),
                             y + int(std::lround(std::sin(a) * lunghezza)));
            // Each step is rounded on its own: distance 1.5 gives 22.5 and moves 23 pixels, while
            // 0.03 gives 0.45 and does not move.
            y += int(std::lround(riga[1].trimmed().toDouble() * ScalaAnteprima));
            if (y > h - 20)
                break;
        }
        // Spacings that round to no pixel would never fill the box.
        if (y <= inizio)
            break;
    }
}

void TFinDisegnaScarpate::LeggiImpostazioni(ImpostazioniScarpata& imp) const {
    imp.tipo = ScarpataLunghCost->isChecked() ? 0 : 1;
    imp.fattoreLunghezza = MoltLungh->text().trimmed().toDouble();
    imp.fattoreDistanza = MoltDist->text().trimmed().toDouble();
    imp.layer = ElencoLayer->currentText().trimmed();
    imp.ottimizza = Ottimizza->isChecked();
    // The struct belongs to the caller and may hold the rows of an earlier run, which would
    // otherwise come before the new ones.
    imp.tratti.clear();
    for (const RigaFormatoScarpata& riga : Righe())
        imp.tratti.push_back(
            {riga[0].trimmed().toDouble(), riga[1].trimmed().toDouble(), AngoloRigaFormato(riga)});
}

// The lambda copies the controls into the caller's struct, so it needs the dialog still alive.
bool MostraDisegnaScarpate(ImpostazioniScarpata& impostazioni) {
    return ConfermaFinestraModale<TFinDisegnaScarpate>([&](TFinDisegnaScarpate& finestra) {
        Clessidra clessidra;
        finestra.LeggiImpostazioni(impostazioni);
    });
}
