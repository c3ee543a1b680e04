/*
 * Runs the modal dialog that chooses the hatch pattern and its scale. The label Selezionato holds
 * the choice: list clicks and the two fixed buttons write their text there, and OK reads the name
 * back from it. Patterns loaded from a file stay in Scelta, which goes to ScriviStileTratteggio
 * together with the name and scale only when OK accepts.
 */
#include "cad/edit/TFinStileTratteggio.h"

#include "forms/ControlliQt.h"
#include "foundation/CADFileStili.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Scale value that means automatic. FormShow recognises it by exact comparison, which works
// because -1 has an exact double form.
constexpr double ScalaAutomatica = -1;
// Names are padded to this width and longer ones are kept whole. ElencoClick trims the padding off
// again, so it never reaches the chosen name.
constexpr int LarghezzaNome = 25;

} // namespace

TFinStileTratteggio::TFinStileTratteggio(QWidget* padre) : FinestraModulo(padre) {
    setObjectName("TFinStileTratteggio");
    setWindowTitle(Traduci("Stile Tratteggio"));
    Scala = CampoNominato(this, "Scala");
    Automatico = CasellaNominata(this, "Automatico", "Automatico");
    Elenco = new QListWidget(this);
    Elenco->setObjectName("Elenco");
    Elenco->setFont(QFont(QStringLiteral("Monospace")));
    Elenco->setMinimumHeight(200);
    Selezionato = EtichettaNominata(this, "Selezionato");
    NessunoButton = Pulsante(this, "NessunoButton", "Nessuno");
    PienoButton = Pulsante(this, "PienoButton", "Pieno");
    CaricaButton = Pulsante(this, "CaricaButton", "Carica...");
    CreaOkAnnulla();

    auto* scelto = new QHBoxLayout;
    scelto->addWidget(new QLabel(Traduci("Tratteggio selezionato: "), this));
    scelto->addWidget(Selezionato, 1);
    auto* scala = new QHBoxLayout;
    scala->addWidget(new QLabel(Traduci("Scala:"), this));
    scala->addWidget(Scala);
    scala->addWidget(Automatico);
    scala->addStretch();
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(Elenco, 1);
    colonna->addLayout(scelto);
    colonna->addLayout(scala);
    colonna->addLayout(RigaPulsanti({NessunoButton, PienoButton, CaricaButton}));

    connect(Elenco, &QListWidget::itemClicked, this, &TFinStileTratteggio::ElencoClick);
    // This translated text is more than display: OK passes whatever the label says on as
    // Scelta.Nome. A row still highlighted in the list does not count against it.
    connect(NessunoButton, &QPushButton::clicked, this,
            [this] { Selezionato->setText(Traduci("Nessun Tratteggio")); });
    connect(PienoButton, &QPushButton::clicked, this,
            [this] { Selezionato->setText(Traduci("Tratteggio Pieno")); });
    // The box is only disabled and keeps its text, so unticking brings the typed scale back.
    connect(Automatico, &QCheckBox::toggled, this,
            [this](bool automatico) { Scala->setEnabled(!automatico); });
    connect(CaricaButton, &QPushButton::clicked, this, &TFinStileTratteggio::CaricaButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinStileTratteggio::OkButtonClick);
}

// Rows follow the order of the patterns, so a row number is also a pattern's index, as FormShow
// relies on. The chosen name in the label is not touched.
void TFinStileTratteggio::RiempiElenco(const ListaRecord<InfoModelloTratteggio>& modelli) {
    Elenco->clear();
    for (const auto& modello : modelli)
        Elenco->addItem(modello->Nome.leftJustified(LarghezzaNome));
}

void TFinStileTratteggio::FormShow() {
    IdOperazione = ++StatoCAD.IdOperazioneAnnulla;
    const bool automatico = StatoCAD.ScalaTratteggio == ScalaAutomatica;
    Automatico->setChecked(automatico);
    // Set directly as well, because toggled is emitted only on a change: a box that was already
    // unticked would not run the slot.
    Scala->setEnabled(!automatico);
    const int decimali = CadIni::PrecisioneCoordinate.Valore();
    Scala->setText(automatico ? QString()
                              : QString::number(StatoCAD.ScalaTratteggio, 'f', decimali));
    RiempiElenco(StatoCAD.ListaTratteggi);
    const int codice = StatoCAD.CodiceTratteggio;
    Selezionato->setText(NomeCodiceTratteggio(codice));
    // A code outside the list has no row to highlight and shows only by its name in the label.
    // Selecting a row here emits no itemClicked, so the label keeps the name just set.
    if (codice >= 0 && codice < Elenco->count())
        Elenco->setCurrentRow(codice);
}

void TFinStileTratteggio::ElencoClick() {
    if (const QListWidgetItem* voce = Elenco->currentItem())
        Selezionato->setText(voce->text().trimmed());
}

// The file's patterns wait beside the table: only OK puts them in its place.
void TFinStileTratteggio::CaricaButtonClick() {
    const QString file = UI().ScegliFileDaAprire(
        Traduci("Carica Tratteggio"), StatoCAD.CartellaTipi,
        Traduci("File di tratteggio") + " (*.pat *.PAT);;" + Traduci("Tutti i files") + " (*)");
    if (file.isEmpty())
        return;
    Clessidra clessidra;
    // A second load in the same dialog replaces the first, so that Scelta.Modelli and Scelta.File
    // speak of the same file.
    LiberaElementiLista(Scelta.Modelli);
    CaricaFileTratteggi(file, Scelta.Modelli);
    Scelta.File = file;
    Scelta.Caricato = true;
    RiempiElenco(Scelta.Modelli);
}

void TFinStileTratteggio::OkButtonClick() {
    // Starts as automatic: with the box ticked the scale text is not read at all and -1 goes on to
    // Scelta.
    double scala = ScalaAutomatica;
    if (!Automatico->isChecked()) {
        const QString rifiuto = LeggiScalaTratteggio(Scala->text(), scala);
        if (!rifiuto.isEmpty()) {
            MostraMessaggio(rifiuto, MB_OK);
            Scala->setFocus();
            return;
        }
    }
    // The name and scale are filled in only after the checks; the file part was set by
    // CaricaButtonClick, if a file was loaded.
    Scelta.Nome = Selezionato->text();
    Scelta.Scala = scala;
    ScriviStileTratteggio(IdOperazione, Scelta);
    accept();
}

// As the dialog writes its own result on OK, nothing is read from it after exec.
void MostraStileTratteggio() {
    TFinStileTratteggio dialogo;
    dialogo.exec();
}
