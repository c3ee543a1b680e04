/*
 * Lets the user pick a CAD program, its DXF profile and its prototype or parameters, keeps the
 * choice in CAD.INI and starts the link. FormShow chooses one of two modes from TipoApp2: radio
 * buttons over the numbered keys, or a list of coded entries. In both, the fields on screen belong
 * to one current item, Corrente or the code in CodeApp, and are saved under it before another item
 * is shown. OkButtonClick saves once more, builds a RichiestaAggancio and closes the dialog only
 * when the program was started.
 */
#include "cad/links/TFinAggancioCAD.h"

#include "cad/files/CADSalva.h"
#include "cad/links/CADAggancio.h"
#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString Separatore = QStringLiteral("§");
const QChar Q = '"';

// A program's text split where the dialog stores it: the folder with its leading double quote
// and its last "/", and the file with its closing double quote.
std::pair<QString, QString> CartellaEFile(const QString& programma) {
    // The quotes stay split between the halves: "C:/CAD/acad.exe" in quotes gives a folder with
    // the opening quote and acad.exe with the closing one. A quoted folder ending in "/" leaves
    // just the closing quote as file, which PrimaDelleVirgolette later turns into an empty name.
    const QString testo = programma.trimmed();
    // Both kinds of slash count. With neither, barra is -1, the folder comes out empty and the
    // whole text is the file.
    const qsizetype barra = std::max(testo.lastIndexOf('/'), testo.lastIndexOf('\\'));
    return {testo.left(barra + 1), testo.mid(barra + 1)};
}

// Takes the opening quote off a stored folder; a value written without quotes passes unchanged.
QString DopoVirgolette(const QString& testo) {
    const qsizetype q = testo.indexOf(Q);
    return q < 0 ? testo : testo.mid(q + 1);
}

// Counterpart for the stored program name: cuts from the closing quote on, and keeps a name
// without quotes whole.
QString PrimaDelleVirgolette(const QString& testo) {
    const qsizetype q = testo.indexOf(Q);
    return q < 0 ? testo : testo.left(q);
}

// A template or prototype typed in the list may hold "%" for "§" (at most ten).
QString ConPercentualiSostituite(QString testo) {
    // Each turn replaces the first "%" left, so "%N %n" becomes "§N §n" after two turns and the
    // third one stops. The stored entry keeps the "%", because a "§" inside it would end the field
    // there.
    for (int i = 0; i < 10; ++i) {
        const qsizetype p = testo.indexOf('%');
        if (p < 0)
            break;
        testo.replace(p, 1, Separatore);
    }
    return testo;
}

} // namespace

TFinAggancioCAD::TFinAggancioCAD(QWidget* padre) : FinestraModulo(padre, Apertura::DalChiamante) {
    setObjectName("TFinAggancioCAD");
    setWindowTitle(Traduci("Collega"));

    ElencoApplicazioni =
        RiquadroNominato(this, "ElencoApplicazioni", "Scegliere l'applicazione desiderata:");
    GruppoApplicazioni = new QButtonGroup(this);
    auto* colonnaApplicazioni = new QVBoxLayout(ElencoApplicazioni);
    for (int n = 0; n < static_cast<int>(Applicazioni.size()); ++n) {
        Applicazioni[n] = new QRadioButton(Traduci(ApplicazioniAggancio[n]), ElencoApplicazioni);
        Applicazioni[n]->setObjectName(QStringLiteral("ElencoApplicazioni%1").arg(n));
        // The button's id is its index in the fixed list, so idClicked hands
        // ElencoApplicazioniClick the item number used in the INI keys.
        GruppoApplicazioni->addButton(Applicazioni[n], n);
        colonnaApplicazioni->addWidget(Applicazioni[n]);
    }
    ListaApp = Nominato(new QListWidget(ElencoApplicazioni), "ListaApp");
    colonnaApplicazioni->addWidget(ListaApp);
    CodeApp = CampoNominato(ElencoApplicazioni, "CodeApp");
    Nuovo = Pulsante(ElencoApplicazioni, "Nuovo", "Nuovo");
    Elimina = Pulsante(ElencoApplicazioni, "Elimina", "Elimina");
    auto* rigaCodice = new QHBoxLayout;
    rigaCodice->addWidget(CodeApp);
    rigaCodice->addWidget(Nuovo);
    rigaCodice->addWidget(Elimina);
    colonnaApplicazioni->addLayout(rigaCodice);

    auto* destra = new QWidget(this);
    auto* griglia = new QGridLayout(destra);
    griglia->setContentsMargins(0, 0, 0, 0);
    griglia->addWidget(EtichettaNominata(destra, "LabelEseguibili",
                                         "Scegliere la directory e l'eseguibile desiderati:"),
                       0, 0, 1, 2);
    // The folders and the programs that can run, for the choice of the CAD program.
    Cartelle = new QFileSystemModel(this);
    Cartelle->setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    Cartelle->setRootPath(QDir::rootPath());
    ElencoEseguibili = Nominato(new QTreeView(destra), "ElencoEseguibili");
    ElencoEseguibili->setModel(Cartelle);
    // Column 0, the name, is the one left visible.
    for (int c = 1; c < Cartelle->columnCount(); ++c)
        ElencoEseguibili->hideColumn(c);
    ElencoEseguibili->setHeaderHidden(true);
    ElencoEseguibili->setMinimumSize(320, 220);
    griglia->addWidget(ElencoEseguibili, 1, 0, 1, 2);
    StringaAggancio = CampoNominato(destra, "StringaAggancio");
    griglia->addWidget(StringaAggancio, 2, 0, 1, 2);
    griglia->addWidget(EtichettaNominata(destra, "LabelFormati", "Scegliere il formato del DXF:"),
                       3, 0, 1, 2);
    ElencoFormati = ElencoNominato(destra, "ElencoFormati");
    griglia->addWidget(ElencoFormati, 4, 0, 1, 2);
    EtichettaNome = EtichettaNominata(destra, "LabelNome", "Inserire il nome dell'applicazione:");
    NomeApplicazione = CampoNominato(destra, "NomeApplicazione");
    griglia->addWidget(EtichettaNome, 5, 0, 1, 2);
    griglia->addWidget(NomeApplicazione, 6, 0, 1, 2);
    EtichettaParametri = EtichettaNominata(destra, "LabelParametri",
                                           "Inserire i parametri da passare all'applicazione:");
    griglia->addWidget(EtichettaParametri, 7, 0, 1, 2);
    UsaPrototipo =
        CasellaNominata(destra, "UsaPrototipo", "Usa impostazioni da disegno AutoCAD (DWG):");
    SfogliaButton = Pulsante(destra, "SfogliaButton", "Sfoglia...");
    auto* rigaPrototipo = new QHBoxLayout;
    rigaPrototipo->addWidget(UsaPrototipo);
    rigaPrototipo->addWidget(SfogliaButton);
    rigaPrototipo->addStretch();
    griglia->addLayout(rigaPrototipo, 8, 0, 1, 2);
    Parametri = CampoNominato(destra, "Parametri");
    griglia->addWidget(Parametri, 9, 0, 1, 2);
    CbAttivaRibbon =
        CasellaNominata(destra, "CbAttivaRibbon", "Attiva il Ribbon dopo il collegamento");
    Verifica = CasellaNominata(destra, "Verifica", "Controlla disegni esistenti");
    // Starts checked with each new dialog: neither of the two save methods stores it.
    Verifica->setChecked(true);
    griglia->addWidget(CbAttivaRibbon, 10, 0, 1, 2);
    griglia->addWidget(Verifica, 11, 0, 1, 2);

    CreaOkAnnulla({.Ok = "Ok", .Annulla = "Annulla"});
    auto* riga = new QHBoxLayout;
    riga->addWidget(ElencoApplicazioni);
    riga->addWidget(destra, 1);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(riga);
    colonna->addLayout(RigaPulsanti());

    // idClicked comes from a click and not from setChecked, so FormShow can check a button without
    // causing a save.
    connect(GruppoApplicazioni, &QButtonGroup::idClicked, this,
            &TFinAggancioCAD::ElencoApplicazioniClick);
    // Only the user's choice: the view's own loading of folders moves its current row too.
    connect(ElencoEseguibili, &QTreeView::clicked, this, &TFinAggancioCAD::ElencoEseguibiliChange);
    // toggled also fires when the code changes the box, but not when the state stays the same; the
    // methods that load an item therefore call UsaPrototipoClick themselves at the end.
    connect(UsaPrototipo, &QCheckBox::toggled, this, &TFinAggancioCAD::UsaPrototipoClick);
    connect(SfogliaButton, &QPushButton::clicked, this, &TFinAggancioCAD::SfogliaButtonClick);
    // Items 11 and 12 have names of the user's own: the radio button's caption follows the typing,
    // while the INI key is written only by SalvaApplicazione.
    connect(NomeApplicazione, &QLineEdit::textEdited, this, [this](const QString& nome) {
        if (!InModoElenco && Corrente >= 11)
            Applicazioni[Corrente]->setText(nome.trimmed());
    });
    connect(NomeApplicazione, &QLineEdit::editingFinished, this,
            &TFinAggancioCAD::NomeApplicazioneExit);
    connect(ListaApp, &QListWidget::itemClicked, this, &TFinAggancioCAD::ListaAppClick);
    connect(Nuovo, &QPushButton::clicked, this, &TFinAggancioCAD::NuovoClick);
    connect(CodeApp, &QLineEdit::textEdited, this, [this](const QString& testo) {
        // setText puts the cursor at the end of the field, so the position is kept and restored;
        // otherwise typing in the middle of a code would jump. setText emits no textEdited, so
        // this handler does not call itself.
        const int cursore = CodeApp->cursorPosition();
        CodeApp->setText(ConvertiMaiuscolo(testo));
        CodeApp->setCursorPosition(cursore);
    });
    connect(CodeApp, &QLineEdit::editingFinished, this, &TFinAggancioCAD::CodeAppExit);
    connect(Elimina, &QPushButton::clicked, this, &TFinAggancioCAD::EliminaClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinAggancioCAD::OkButtonClick);
    // Both widgets are watched for the F10 key handled in eventFilter.
    ElencoEseguibili->installEventFilter(this);
    ElencoFormati->installEventFilter(this);
}

void TFinAggancioCAD::FormShow() {
    // Emptied first so that a second showing does not double the names. The row number in this
    // list is the profile number that gets saved and passed on as Profilo.
    ElencoFormati->clear();
    ElencoFormati->addItems(LeggiNomiProfiliEsportazione());
    // A code in TipoApp2 means list mode; empty or blank means the fixed applications.
    InModoElenco = !Aggancio::TipoApp2.Valore().trimmed().isEmpty();
    for (QRadioButton* applicazione : Applicazioni)
        applicazione->setVisible(!InModoElenco);
    if (InModoElenco) {
        CaricaElencoAggancio(true);
        return;
    }
    for (QWidget* controllo : {static_cast<QWidget*>(ListaApp), static_cast<QWidget*>(CodeApp),
                               static_cast<QWidget*>(Nuovo), static_cast<QWidget*>(Elimina)})
        controllo->hide();
    CbAttivaRibbon->hide();
    // A number outside the list in the INI file, such as 20, becomes 12, so that it can index the
    // buttons.
    const int n = std::clamp(Aggancio::TipoApp.Valore(), 0, 12);
    MostraApplicazione(n);
    // Both free names are set here, since MostraApplicazione updates the caption of the shown item
    // alone.
    for (int altro : {11, 12})
        Applicazioni[altro]->setText(
            Aggancio::NomeApp
                .ValoreOppure(Traduci(ApplicazioniAggancio[altro]), QString::number(altro))
                .trimmed());
    Applicazioni[n]->setChecked(true);
    // From here on the fields on screen count as those of item n, and the next click on another
    // button saves them under its number.
    Corrente = n;
}

// Takes both parts without quotes. They are joined as they are, so the folder must end with its
// slash. When the program is empty or not found, the tree and the text field show the folder
// alone.
void TFinAggancioCAD::MostraProgramma(const QString& cartella, const QString& programma) {
    const QString percorso = cartella + programma;
    const bool esiste = !programma.isEmpty() && EsisteFile(percorso);
    const QString mostrato = esiste ? RisolviPercorso(percorso) : cartella;
    const QModelIndex indice = Cartelle->index(mostrato);
    // A folder that does not exist gives an invalid index, and the tree then stays where it was.
    if (indice.isValid()) {
        // Moving the current row from code emits no clicked, so ElencoEseguibiliChange does not
        // overwrite the text set below.
        ElencoEseguibili->setCurrentIndex(indice);
        ElencoEseguibili->scrollTo(indice);
    }
    StringaAggancio->setText(Q + (esiste ? RisolviPercorso(percorso) : cartella) + Q);
}

// Loads item n from its numbered keys. Parametri serves two purposes: the prototype drawing
// (NomeProt) for items 0 to 8, the parameter template (Param) for 9 to 12. Items 11 and 12 also
// show the name field.
void TFinAggancioCAD::MostraApplicazione(int n) {
    const QString parte = QString::number(n);
    MostraProgramma(
        DopoVirgolette(Aggancio::DirApp.ValoreOppure(StatoCAD.CartellaProgramma, parte)),
        PrimaDelleVirgolette(Aggancio::ExeApp.Valore(parte)));
    ElencoFormati->setCurrentIndex(Aggancio::Formato.Valore(parte));
    const bool autocad = n <= UltimaApplicazioneAutoCAD;
    const bool altro = n >= 11;
    EtichettaNome->setVisible(altro);
    NomeApplicazione->setVisible(altro);
    EtichettaParametri->setVisible(!autocad);
    UsaPrototipo->setVisible(autocad);
    SfogliaButton->setVisible(autocad);
    if (autocad) {
        UsaPrototipo->setChecked(Aggancio::UsaPrototipo.Valore(parte));
        Parametri->setText(Aggancio::NomeProt.Valore(parte));
    } else {
        // The box is hidden here but OkButtonClick still reads it, so a tick left by an AutoCAD
        // item must be cleared.
        UsaPrototipo->setChecked(false);
        Parametri->setText(Aggancio::Param.Valore(parte));
    }
    if (altro) {
        const QString nome =
            Aggancio::NomeApp.ValoreOppure(Traduci(ApplicazioniAggancio[n]), parte);
        NomeApplicazione->setText(nome);
        Applicazioni[n]->setText(nome.trimmed());
    }
    // Needed even after setChecked, which emits nothing when the box already had that state;
    // without it Parametri could keep the previous item's enabled state.
    UsaPrototipoClick();
}

// Writes the fields on screen under the number n, the reverse of MostraApplicazione, and must use
// the same keys for each range of n.
void TFinAggancioCAD::SalvaApplicazione(int n) {
    AccessoIni cad(FileImpostazioniCAD(), QString::number(n));
    // Each half is stored with its one quote, which MostraApplicazione strips again on loading.
    const auto [cartella, programma] = CartellaEFile(StringaAggancio->text());
    const int formato = ElencoFormati->currentIndex();
    // TipoApp names the item saved last, not the one clicked last: going from 3 to 5 writes 3, and
    // 5 is written when it is saved in its turn.
    cad.Scrivi(Aggancio::TipoApp.Voce, &n);
    cad.Scrivi(Aggancio::DirApp.Voce, &cartella);
    cad.Scrivi(Aggancio::ExeApp.Voce, &programma);
    cad.Scrivi(Aggancio::Formato.Voce, &formato);
    const QString parametri = Parametri->text();
    if (n <= UltimaApplicazioneAutoCAD) {
        const bool usa = UsaPrototipo->isChecked();
        const QString prototipo = parametri.trimmed();
        cad.Scrivi(Aggancio::UsaPrototipo.Voce, &usa);
        cad.Scrivi(Aggancio::NomeProt.Voce, &prototipo);
    } else {
        cad.Scrivi(Aggancio::Param.Voce, &parametri);
    }
    if (n >= 11) {
        const QString nome = NomeApplicazione->text();
        cad.Scrivi(Aggancio::NomeApp.Voce, &nome);
    }
    cad.Conferma();
}

void TFinAggancioCAD::ElencoApplicazioniClick(int n) {
    // The order matters: the old item is saved while its values are still in the fields, and
    // Corrente moves before MostraApplicazione, whose UsaPrototipoClick reads it.
    SalvaApplicazione(Corrente);
    Corrente = n;
    MostraApplicazione(n);
}

void TFinAggancioCAD::ElencoEseguibiliChange() {
    const QString percorso = Cartelle->filePath(ElencoEseguibili->currentIndex());
    // A chosen folder gets a final slash. Without it CartellaEFile would split C:/CAD into the
    // folder C:/ and a program named CAD.
    if (!percorso.isEmpty())
        StringaAggancio->setText(Q +
                                 (Cartelle->isDir(ElencoEseguibili->currentIndex())
                                      ? AggiungiBarraFinale(percorso)
                                      : percorso) +
                                 Q);
}

void TFinAggancioCAD::UsaPrototipoClick() {
    const bool autocad =
        InModoElenco ? CodiceFamigliaAutoCAD(Codice()) : Corrente <= UltimaApplicazioneAutoCAD;
    // An AutoCAD item can edit the prototype only while the box is checked; the others can always
    // edit their parameters. In list mode the family comes from the code, otherwise from the item
    // number.
    Parametri->setEnabled(UsaPrototipo->isChecked() || !autocad);
    SfogliaButton->setEnabled(UsaPrototipo->isChecked());
}

void TFinAggancioCAD::SfogliaButtonClick() {
    const QString scelto =
        UI().ScegliFileDaAprire(Traduci("Seleziona prototipo"), Parametri->text().trimmed(),
                                Traduci("File prototipo") + " (*.dwg *.DWG)");
    // An empty answer means no file was chosen, and the earlier prototype stays.
    if (!scelto.isEmpty())
        Parametri->setText(scelto);
}

void TFinAggancioCAD::NomeApplicazioneExit() {
    if (!InModoElenco)
        return;
    // Saved first, then the list is read again so that its row shows the new name. Fixed mode has
    // nothing to do here, as the name is saved with the item.
    SalvaVoceAggancio(false);
    CaricaElencoAggancio(false);
}

QString TFinAggancioCAD::Codice() const {
    // The one form in which a code is used as key, so " acad2000 " and "ACAD2000" reach the same
    // entry.
    return CodeApp->text().trimmed().toUpper();
}

void TFinAggancioCAD::CaricaElencoAggancio(bool daImpostazioni) {
    // The code can be edited only after Nuovo; while the field is disabled CodeAppExit does
    // nothing.
    CodeApp->setEnabled(false);
    for (QWidget* controllo : {static_cast<QWidget*>(ListaApp), static_cast<QWidget*>(CodeApp),
                               static_cast<QWidget*>(Nuovo), static_cast<QWidget*>(Elimina)})
        controllo->show();
    ListaApp->clear();
    // At the opening the saved code is selected, later the one in CodeApp, which lets callers
    // choose the row by setting that field before the reload.
    QString scelto = daImpostazioni ? Aggancio::TipoApp2.Valore().trimmed() : Codice();
    if (scelto.isEmpty())
        scelto = "ACAD2000";
    for (const QString& codice : CodiciAggancio()) {
        const QString nome = EstraiCampo(Aggancio::Voce.Valore(codice), 1, Separatore);
        // ListaAppClick and EliminaClick get the code back by cutting this text at the first " -
        // ", so the three places must agree on the format.
        ListaApp->addItem(codice + " - " + nome);
        if (codice == scelto.toUpper()) {
            ListaApp->setCurrentRow(ListaApp->count() - 1);
            CodeApp->setText(codice);
        }
    }
    if (ListaApp->count() > 0) {
        CaricaVoceAggancio();
        return;
    }
    // With no entry at all, one for ACAD2000 is written with profile 8 and no prototype. The
    // second call relies on CodiciAggancio listing it: the count is then above zero and the entry
    // is loaded.
    Aggancio::Voce.Scrivi("AutoCAD 2000" + Separatore + "\"C:\\Programmi\\Acad2000\\" + Separatore +
                              "acad.exe\"" + Separatore + '8' + Separatore + '0' + Separatore,
                          "ACAD2000");
    CodeApp->setText("ACAD2000");
    CaricaElencoAggancio(false);
}

void TFinAggancioCAD::CaricaVoceAggancio() {
    const QString codice = Codice();
    const QString voce = Aggancio::Voce.Valore(codice);
    // Fields count from 1 in the order SalvaVoceAggancio joins them: name, folder, program,
    // profile, prototype flag, prototype or template, ribbon flag.
    const auto campo = [&voce](int n) { return EstraiCampo(voce, n, Separatore); };
    QString cartella = DopoVirgolette(campo(2));
    if (cartella.isEmpty())
        cartella = StatoCAD.CartellaProgramma;
    MostraProgramma(cartella, PrimaDelleVirgolette(campo(3)));
    ElencoFormati->setCurrentIndex(ConvertiTestoIntero(campo(4)));
    const bool autocad = CodiceFamigliaAutoCAD(codice);
    EtichettaNome->setVisible(!autocad);
    NomeApplicazione->setVisible(!autocad);
    EtichettaParametri->setVisible(!autocad);
    // Filled in even where the field is hidden, since SalvaVoceAggancio writes it back and would
    // otherwise store another entry's name.
    NomeApplicazione->setText(campo(1));
    UsaPrototipo->setVisible(autocad);
    UsaPrototipo->setChecked(campo(5) == "1");
    const int variante = CodiceApplicazioneCAD(codice);
    // The ribbon choice is offered for variants 31 and 81 alone; a hidden box is saved as "0" even
    // when checked.
    CbAttivaRibbon->setVisible(variante == 31 || variante == 81);
    CbAttivaRibbon->setChecked(campo(7) == "1");
    Parametri->setText(campo(6));
    SfogliaButton->setVisible(autocad);
    UsaPrototipoClick();
}

// Writes the fields on screen under the code in CodeApp, replacing an entry that already has it.
// `rendiCorrente`, set when OK is pressed, also makes the code the one selected at the next
// opening.
void TFinAggancioCAD::SalvaVoceAggancio(bool rendiCorrente) {
    const QString codice = Codice();
    // Nothing is written without a code, nor with "=", which in an INI file separates the key from
    // its value.
    if (codice.isEmpty() || codice.contains('='))
        return;
    const auto [cartella, programma] = CartellaEFile(StringaAggancio->text());
    // isHidden tells whether the box itself was hidden; isVisible would also be false while the
    // whole dialog is not on screen.
    const bool ribbon = CbAttivaRibbon->isChecked() && !CbAttivaRibbon->isHidden();
    // The empty last item makes the text end with "§", so the seventh field is closed like the
    // others. Example: Prova§"C:/CAD/§cad.exe"§2§0§§0§ has profile 2, no prototype and an empty
    // sixth field.
    const QString voce = QStringList{NomeApplicazione->text(),
                                     cartella,
                                     programma,
                                     QString::number(ElencoFormati->currentIndex()),
                                     UsaPrototipo->isChecked() ? "1" : "0",
                                     Parametri->text(),
                                     ribbon ? "1" : "0",
                                     QString()}
                             .join(Separatore);
    Aggancio::Voce.Scrivi(voce, codice);
    if (!rendiCorrente)
        return;
    Aggancio::TipoApp2.Scrivi(codice);
    // UltimoCAD2 keeps its earlier code when the program is not of the AutoCAD family.
    if (CodiceFamigliaAutoCAD(codice))
        Aggancio::UltimoCAD2.Scrivi(codice);
}

// Returns the translated reason why the typed code cannot be a key, or an empty text when it can.
QString TFinAggancioCAD::ControllaCodiceAggancio() const {
    if (CodeApp->text().contains('='))
        return Traduci("Codice con carattere \"=\" non ammesso");
    if (CodeApp->text().trimmed().isEmpty())
        return Traduci("Codice non specificato");
    return QString();
}

void TFinAggancioCAD::ListaAppClick() {
    // CodeApp still holds the code being left, although the list has already moved to the clicked
    // row; saving after setText would put the old fields under the new code.
    SalvaVoceAggancio(false);
    const QListWidgetItem* riga = ListaApp->currentItem();
    if (!riga)
        return;
    CodeApp->setText(riga->text().section(" - ", 0, 0));
    CaricaVoceAggancio();
}

void TFinAggancioCAD::NuovoClick() {
    // Kept so that CodeAppExit can put it back after a refused code. The other fields are not
    // cleared: the new entry starts as a copy of the one on screen.
    CodiceRicordato = CodeApp->text();
    CodeApp->setEnabled(true);
    CodeApp->setFocus();
}

void TFinAggancioCAD::CodeAppExit() {
    if (!CodeApp->isEnabled())
        return;
    // Disabled first: the message box takes the focus and would end the editing again.
    CodeApp->setEnabled(false);
    const QString errore = ControllaCodiceAggancio();
    if (!errore.isEmpty()) {
        MostraErrore(TraduciFormato(Traduci("Attenzione! %s"), {errore}), MB_OK | MB_ICONWARNING);
        // The earlier code returns and the field stays open for another try.
        CodeApp->setText(CodiceRicordato);
        CodeApp->setEnabled(true);
        CodeApp->setFocus();
        return;
    }
    // The fields go under the new code, then the reload lists it and selects it through CodeApp.
    // Typing a code that exists replaces its entry with the fields on screen.
    SalvaVoceAggancio(false);
    CaricaElencoAggancio(false);
}

void TFinAggancioCAD::EliminaClick() {
    const QString eliminato = Codice();
    EliminaVoceAggancio(eliminato);
    // Cleared so that the deleted code does not survive when no other row is left; the reload then
    // falls back to ACAD2000 and, with the list empty, writes the default entry.
    CodeApp->clear();
    for (int r = 0; r < ListaApp->count(); ++r) {
        const QString codice = ListaApp->item(r)->text().section(" - ", 0, 0);
        // The list on screen still holds the deleted row, so it must be skipped; the first other
        // code becomes current.
        if (codice != eliminato) {
            CodeApp->setText(codice);
            break;
        }
    }
    CaricaElencoAggancio(false);
}

void TFinAggancioCAD::OkButtonClick() {
    RichiestaAggancio richiesta;
    richiesta.Programma = StringaAggancio->text().trimmed();
    richiesta.Profilo = ElencoFormati->currentIndex();
    richiesta.UsaPrototipo = UsaPrototipo->isChecked();
    richiesta.Verifica = Verifica->isChecked();
    if (InModoElenco) {
        // Both modes save before the start, so the choices are kept even when the program does not
        // start and the dialog stays open.
        SalvaVoceAggancio(true);
        richiesta.Variante = CodiceApplicazioneCAD(Codice());
        // Trimmed and with "%" turned into "§" in the request alone; the entry saved above keeps
        // the text as typed.
        richiesta.PrototipoModello = ConPercentualiSostituite(Parametri->text().trimmed());
        richiesta.Ribbon = CbAttivaRibbon->isChecked() && !CbAttivaRibbon->isHidden();
    } else {
        const int n = Corrente;
        SalvaApplicazione(n);
        // Items 0 to 10 are remembered in UltimoCAD, and 0 to 8 also empty UltimoCAD2. So 9
        // changes the first and leaves the second, and 12 touches neither.
        if (n <= 10)
            Aggancio::UltimoCAD.Scrivi(n);
        if (n <= UltimaApplicazioneAutoCAD)
            Aggancio::UltimoCAD2.Scrivi(QString());
        // In fixed mode the item number itself is the script variant, and Ribbon keeps its default
        // of false.
        richiesta.Variante = n;
        richiesta.PrototipoModello = Parametri->text().trimmed();
    }
    if (EseguiCollegamentoCAD(richiesta))
        accept();
}

bool TFinAggancioCAD::eventFilter(QObject* oggetto, QEvent* evento) {
    // Acts on the release of F10; other events go on to the base class.
    if (evento->type() != QEvent::KeyRelease ||
        static_cast<QKeyEvent*>(evento)->key() != Qt::Key_F10)
        return FinestraModulo::eventFilter(oggetto, evento);
    // On the tree F10 switches mode by emptying TipoApp2 or setting it to ACAD2000; on the format
    // list it offers to rebuild the predefined entries.
    if (oggetto == ElencoEseguibili) {
        // The other mode is shown at the next opening.
        Aggancio::TipoApp2.Scrivi(InModoElenco ? QString() : QStringLiteral("ACAD2000"));
    } else if (UI().MessageBox(Traduci("Collega"),
                               Traduci("Rigenerare tutti i collegamenti con Autocad?"),
                               MB_YESNO | MB_ICONQUESTION) == IDYES) {
        QString aggiunte;
        // From version 0 and with replacement, so changes the user made to predefined entries are
        // lost. The added names are not shown.
        AggiornaApplicazioniCAD(0, true, aggiunte);
    }
    // Closes in each case, even after a "No", without saving the fields on screen: the mode and
    // the list are read again by FormShow.
    reject();
    return true;
}
