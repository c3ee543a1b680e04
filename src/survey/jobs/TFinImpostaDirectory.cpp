/*
 * Lets the user choose the six work folders and applies them on Ok. MostraImpostaDirectory fills
 * the fields, runs the dialog and passes the accepted texts on; the class itself only edits the
 * fields and refuses Ok while the check reports a folder. The six folders travel by position,
 * always in the order jobs, drawings, support, drivers, text, temporary, so each place that lists
 * them must keep that order.
 */
#include "survey/jobs/TFinImpostaDirectory.h"

#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELImpostaDirectory.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Creates a path field; the minimum width leaves room for long paths, and the grid column grows to
// it.
QLineEdit* Campo(QWidget* genitore, const char* nome) {
    auto* campo = new QLineEdit(genitore);
    campo->setObjectName(QLatin1String(nome));
    campo->setMinimumWidth(380);
    return campo;
}

// Trims the text and makes it end with exactly the slash it needs: "C:/Lavori" becomes
// "C:/Lavori/", while "C:/" stays as it is. An empty text gives "/".
QString ConBarra(const QString& testo) {
    const QString t = testo.trimmed();
    return t.endsWith('/') ? t : t + '/';
}

} // namespace

// The fields and buttons are created in the initialiser list, with the dialog as their parent, so
// Qt deletes them with it. The body only places and connects them.
TFinImpostaDirectory::TFinImpostaDirectory(QWidget* genitore)
    : FinestraModulo(genitore), DirectoryAttuale(new QLabel(this)),
      DirectoryProgramma(new QLabel(this)), DirectoryLavori(Campo(this, "DirectoryLavori")),
      DirectoryDisegni(Campo(this, "DirectoryDisegni")),
      DirectorySupport(Campo(this, "DirectorySupport")),
      DirectoryDriver(Campo(this, "DirectoryDriver")),
      DirectoryTesto(Campo(this, "DirectoryTesto")), DirectoryTemp(Campo(this, "DirectoryTemp")),
      SfogliaDirLavori(Pulsante(this, "SfogliaDirLavori", "...")),
      SfogliaDirDisegni(Pulsante(this, "SfogliaDirDisegni", "...")),
      SfogliaDirSupport(Pulsante(this, "SfogliaDirSupport", "...")),
      SfogliaDirDriver(Pulsante(this, "SfogliaDirDriver", "...")),
      SfogliaDirTesto(Pulsante(this, "SfogliaDirTesto", "...")),
      SfogliaDirTemp(Pulsante(this, "SfogliaDirTemp", "...")),
      AggiornaDirLavori(Pulsante(this, "AggiornaDirLavori", "Nuova")) {
    CreaOkAnnulla({.OkPredefinito = false});
    setObjectName("FinImpostaDirectory");
    setWindowTitle(Traduci("Impostazione delle directory di lavoro"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    AggiornaDirLavori->setToolTip(Traduci("Crea una nuova directory dei lavori"));
    DirectoryAttuale->setObjectName("DirectoryAttuale");
    DirectoryProgramma->setObjectName("DirectoryProgramma");

    auto* griglia = new QGridLayout;
    // Counts the grid rows. A label uses the current row and the widget beside it moves the count
    // on; the two read-only paths take rows 0 and 1 and span columns 1 to 3, so the six folders
    // fill rows 2 to 7.
    int riga = 0;
    griglia->addWidget(new QLabel(Traduci("Directory attuale:"), this), riga, 0);
    griglia->addWidget(DirectoryAttuale, riga++, 1, 1, 3);
    griglia->addWidget(new QLabel(Traduci("Directory del programma:"), this), riga, 0);
    griglia->addWidget(DirectoryProgramma, riga++, 1, 1, 3);
    // One row per folder: label, field and chooser. A field paired with another row's button would
    // still compile, but the "..." beside it would change a different folder.
    const std::tuple<const char*, QLineEdit*, QPushButton*> voci[] = {
        {"Directory dei lavori:", DirectoryLavori, SfogliaDirLavori},
        {"Directory dei disegni:", DirectoryDisegni, SfogliaDirDisegni},
        {"Directory dei file di supporto:", DirectorySupport, SfogliaDirSupport},
        {"Directory dei driver:", DirectoryDriver, SfogliaDirDriver},
        {"Directory scarico file di testo:", DirectoryTesto, SfogliaDirTesto},
        {"Directory file temporanei:", DirectoryTemp, SfogliaDirTemp},
    };
    for (const auto& [etichetta, campo, sfoglia] : voci) {
        griglia->addWidget(new QLabel(Traduci(QString::fromUtf8(etichetta)), this), riga, 0);
        griglia->addWidget(campo, riga, 1);
        griglia->addWidget(sfoglia, riga, 2);
        // Only the jobs folder has a button to create a new one, in column 3.
        if (campo == DirectoryLavori)
            griglia->addWidget(AggiornaDirLavori, riga, 3);
        ++riga;
    }
    auto* forma = new QVBoxLayout(this);
    forma->addLayout(griglia);
    forma->addLayout(RigaPulsanti());

    connect(OkButton, &QPushButton::clicked, this, &TFinImpostaDirectory::OkButtonClick);
    connect(AggiornaDirLavori, &QPushButton::clicked, this,
            &TFinImpostaDirectory::AggiornaDirLavoriClick);
    const std::pair<QPushButton*, void (TFinImpostaDirectory::*)()> gestori[] = {
        {SfogliaDirLavori, &TFinImpostaDirectory::SfogliaDirLavoriClick},
        {SfogliaDirDisegni, &TFinImpostaDirectory::SfogliaDirDisegniClick},
        {SfogliaDirSupport, &TFinImpostaDirectory::SfogliaDirSupportClick},
        {SfogliaDirDriver, &TFinImpostaDirectory::SfogliaDirDriverClick},
        {SfogliaDirTesto, &TFinImpostaDirectory::SfogliaDirTestoClick},
        {SfogliaDirTemp, &TFinImpostaDirectory::SfogliaDirTempClick},
    };
    for (const auto& [pulsante, gestore] : gestori)
        connect(pulsante, &QPushButton::clicked, this, gestore);
}

// Closes the dialog only when the check finds nothing to object to. Otherwise it puts the focus on
// the field concerned and leaves the dialog open with the texts as typed.
void TFinImpostaDirectory::OkButtonClick() {
    const CartelleLavoro cartelle{DirectoryLavori->text(),  DirectoryDisegni->text(),
                                  DirectorySupport->text(), DirectoryDriver->text(),
                                  DirectoryTesto->text(),   DirectoryTemp->text()};
    // Must list the fields in the same order as the values above, because the check's result is
    // used as an index here: 2 leads to DirectorySupport, and a negative result means that all six
    // passed.
    QLineEdit* campi[] = {DirectoryLavori, DirectoryDisegni, DirectorySupport,
                          DirectoryDriver, DirectoryTesto,   DirectoryTemp};
    const int mancante = ControllaCartelleLavoro(cartelle);
    if (mancante >= 0) {
        campi[mancante]->setFocus();
        return;
    }
    accept();
}

// Starts the chooser from the folder now in the field and puts its answer back there. Nothing is
// applied at this point; the text counts only after Ok.
void TFinImpostaDirectory::Sfoglia(QLineEdit* campo, const char* titolo, int modo) {
    campo->setText(SelezionaDirectory(campo->text(), Traduci(QString::fromUtf8(titolo)), modo));
}

void TFinImpostaDirectory::SfogliaDirLavoriClick() {
    // The jobs folder passes -1 where the other five pass 0. Sfoglia hands the value on unchanged,
    // so the difference must be kept.
    Sfoglia(DirectoryLavori, "Directory dei lavori", -1);
}
void TFinImpostaDirectory::SfogliaDirDisegniClick() {
    Sfoglia(DirectoryDisegni, "Directory dei disegni", 0);
}
void TFinImpostaDirectory::SfogliaDirSupportClick() {
    Sfoglia(DirectorySupport, "Directory file di supporto", 0);
}
void TFinImpostaDirectory::SfogliaDirDriverClick() {
    Sfoglia(DirectoryDriver, "Directory driver", 0);
}
void TFinImpostaDirectory::SfogliaDirTestoClick() {
    Sfoglia(DirectoryTesto, "Directory scarico file di testo", 0);
}
void TFinImpostaDirectory::SfogliaDirTempClick() {
    Sfoglia(DirectoryTemp, "Directory file temporanei", 0);
}

// Works on a copy of the field's text and writes the copy back after the call, so the field shows
// whatever path the string then holds.
void TFinImpostaDirectory::AggiornaDirLavoriClick() {
    QString cartella = DirectoryLavori->text();
    CreaNuovaDirectoryLavori(cartella);
    DirectoryLavori->setText(cartella);
}

bool MostraImpostaDirectory(QWidget* genitore) {
    // The wait cursor covers only the reading of the folders; it must be off again before exec, or
    // the user would work in the dialog with it.
    UI().CursoreAttesa(true);
    TFinImpostaDirectory finestra(genitore);
    // Qt gives the current path without a final slash, except for a root, so one is added for
    // display.
    finestra.DirectoryAttuale->setText(ConBarra(QDir::currentPath()));
    finestra.DirectoryProgramma->setText(StatoCAD.CartellaProgramma);
    const CartelleLavoro cartelle = LeggiCartelleLavoro();
    finestra.DirectoryLavori->setText(cartelle.Lavori);
    finestra.DirectoryDisegni->setText(cartelle.Disegni);
    finestra.DirectorySupport->setText(cartelle.Support);
    finestra.DirectoryDriver->setText(cartelle.Driver);
    finestra.DirectoryTesto->setText(cartelle.Testo);
    finestra.DirectoryTemp->setText(cartelle.Temp);
    // The jobs folder as it was before any editing, kept so that the new one can be compared with
    // it when the folders are applied.
    const QString lavoriPrima = cartelle.Lavori;
    UI().CursoreAttesa(false);
    // Leaving the dialog in any way other than an accepted Ok returns here, before anything is
    // applied.
    if (finestra.exec() != QDialog::Accepted)
        return false;
    // The dialog is closed but still exists, so its fields can be read. The values are positional
    // and must follow the order of the members of CartelleLavoro.
    return ApplicaCartelleLavoro(
        {finestra.DirectoryLavori->text(), finestra.DirectoryDisegni->text(),
         finestra.DirectorySupport->text(), finestra.DirectoryDriver->text(),
         finestra.DirectoryTesto->text(), finestra.DirectoryTemp->text()},
        lavoriPrima);
}
