// The ASCII page of the points editor (Tags 30 to 51): the choice of the file, the page's
// settings, the layout's settings dialog, the import and the example file of the geocentric
// layouts. The import itself is VELEditaInputPuntiAscii.
#include "survey/points/TFinEditaInputPunti.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "print/REMain.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/ModelloPunti.h"
#include "survey/points/TFinImpostaLeica.h"
#include "survey/points/TFinInputAsciiImpostazioni.h"
#include "survey/points/VELEditaInputPuntiAscii.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {

// The ASCII layouts are numbered from 0 in the order of the tags: Tag 30 is code 0, Tag 40 is code
// 10 and Tag 51 is code 21. Code that compares layouts uses these codes, while ModoEditor holds
// the tag.
int CodiceAscii(int tag) {
    return tag - 30;
}

QLabel* EtichettaNome(QWidget* genitore, const char* nome) {
    auto* etichetta = new QLabel(genitore);
    etichetta->setObjectName(QString::fromLatin1(nome));
    return etichetta;
}

// The caption is decoded as UTF-8 and translated; the object name is not, because it identifies
// the control and must not change with the language.
QCheckBox* Casella(QWidget* genitore, const char* nome, const char* testo) {
    auto* casella = new QCheckBox(Traduci(QString::fromUtf8(testo)), genitore);
    casella->setObjectName(QString::fromLatin1(nome));
    return casella;
}

} // namespace

// Builds the page's controls, then their layout, then the connections. What is shown or enabled
// for each layout is left to ImpostaPaginaAscii, which needs these controls to exist.
void TFinEditaInputPunti::CostruisciPannelloAscii() {
    QWidget* p = PannelloInputAscii = new QWidget(this);
    p->setObjectName("PannelloInputAscii");
    AsciiNomeDirectory = EtichettaNome(p, "AsciiNomeDirectory");
    AsciiNomeLavoro = EtichettaNome(p, "AsciiNomeLavoro");
    AsciiSfogliaButton = Pulsante(p, "AsciiSfogliaButton", "Sfoglia...");
    AsciiMantieniDati =
        RiquadroNominato(p, "AsciiMantieniDati", "Il lavoro contiene già dei dati:");
    GruppoAsciiMantieniDati = new QButtonGroup(AsciiMantieniDati);
    auto* voci = new QVBoxLayout(AsciiMantieniDati);
    const char* const scelte[2] = {"Aggiungi i nuovi dati", "Cancella i dati esistenti"};
    for (int i = 0; i < 2; ++i) {
        auto* voce = new QRadioButton(Traduci(QString::fromLatin1(scelte[i])), AsciiMantieniDati);
        voce->setObjectName(QStringLiteral("AsciiMantieniDati%1").arg(i));
        // The index becomes the button's id: 0 adds and 1 clears. AsciiImportaButtonClick tests
        // for 1, so swapping the two texts would turn an addition into a deletion.
        GruppoAsciiMantieniDati->addButton(voce, i);
        voci->addWidget(voce);
    }
    AsciiNomeStrato = ElencoNominato(p, "AsciiNomeStrato");
    auto* controllo = new QGroupBox(Traduci("Controllo punti:"), p);
    AsciiEliminaDoppi = Casella(controllo, "AsciiEliminaDoppi", "Elimina punti doppi");
    AsciiPuntoSenzaNum =
        Casella(controllo, "AsciiPuntoSenzaNum", "Contrassegna punti senza numero");
    Impila(controllo, {AsciiEliminaDoppi, AsciiPuntoSenzaNum});
    AsciiImpostazioniButton = Pulsante(p, "AsciiImpostazioniButton", "Impostazioni");
    AsciiImportaButton = Pulsante(p, "AsciiImportaButton", "Importa");
    EsempioBtn = Pulsante(p, "EsempioBtn", "Esempio File");

    auto* file = new QGridLayout;
    RigaEtichettata(file, 0, "Directory dei file Ascii:", AsciiNomeDirectory);
    RigaEtichettata(file, 1, "Nome file:", AsciiNomeLavoro);
    file->addWidget(AsciiSfogliaButton, 0, 2);
    RigaEtichettata(file, 2, "Importa come strato/modello:", AsciiNomeStrato);
    file->setColumnStretch(1, 1);
    auto* pulsanti = new QVBoxLayout;
    for (QPushButton* b : {AsciiImpostazioniButton, AsciiImportaButton, EsempioBtn})
        pulsanti->addWidget(b);
    pulsanti->addStretch();
    auto* pagina = new QHBoxLayout(p);
    pagina->setContentsMargins(0, 0, 0, 0);
    pagina->addLayout(file, 1);
    pagina->addWidget(AsciiMantieniDati);
    pagina->addWidget(controllo);
    pagina->addLayout(pulsanti);

    connect(AsciiSfogliaButton, &QPushButton::clicked, this,
            &TFinEditaInputPunti::SfogliaButtonClick);
    connect(AsciiImportaButton, &QPushButton::clicked, this,
            &TFinEditaInputPunti::AsciiImportaButtonClick);
    connect(AsciiImpostazioniButton, &QPushButton::clicked, this,
            &TFinEditaInputPunti::AsciiImpostazioniButtonClick);
    connect(EsempioBtn, &QPushButton::clicked, this, &TFinEditaInputPunti::EsempioBtnClick);
}

// Rebuilds a list of target models: entry 0 stands for a new model and the existing names follow.
// Both the page set-up and DopoImportazione call it, because an import can add models.
void TFinEditaInputPunti::ImpostaElencoStrati(QComboBox* elenco) {
    elenco->clear();
    elenco->addItem(VoceNuovoModello());
    elenco->addItems(LeggiNomiModelliPunti(&ApolloPunti, GlobaliLavoro.NomeLavoro));
    // An empty job that already has a named model starts on that model: with one name the list has
    // two entries and index 1 is chosen. As soon as the table holds points the list starts on "new
    // model", so new data does not join an existing model unless the user asks for it.
    elenco->setCurrentIndex(ApolloPunti.ContaRecord() == 0 && elenco->count() >= 2 ? 1 : 0);
}

void TFinEditaInputPunti::ImpostaPaginaAscii() {
    // A tag with no known layout leaves the page untouched and hidden.
    const FormatoInputAscii* formato = CercaFormatoInputAscii(CodiceAscii(ModoEditor));
    if (!formato)
        return;
    setWindowTitle(Traduci("Input da file ASCII - ") + Traduci(QString::fromLatin1(formato->Nome)));
    PannelloInputAscii->show();
    const RichiestaInputAscii scelte = GruppoInputAscii.Leggi();
    AsciiNomeDirectory->setText(scelte.Cartella);
    AsciiNomeLavoro->clear();
    AsciiMantieniDati->setEnabled(ApolloPunti.ContaRecord() > 0);
    GruppoAsciiMantieniDati->button(0)->setChecked(true);
    ImpostaElencoStrati(AsciiNomeStrato);
    const int codice = formato->Codice;
    // True for codes 0 to 7, 20 and 21, that is Tags 30 to 37, 50 and 51. These layouts offer the
    // marking of points without a number; the others offer the settings button instead.
    const bool colonne = codice <= 7 || codice == 20 || codice == 21;
    AsciiImpostazioniButton->setEnabled(!colonne);
    AsciiPuntoSenzaNum->setVisible(colonne);
    // The tick is cleared as well as hidden for the other layouts, because the import reads the
    // box whether it is visible or not.
    AsciiPuntoSenzaNum->setChecked(colonne && scelte.PuntoSenzaNum);
    AsciiEliminaDoppi->setChecked(scelte.EliminaDoppi);
    EsempioBtn->setVisible(codice == 20 || codice == 21);
    AsciiImportaButton->setEnabled(false);
}

// Maps the tag to the controls that the shared handlers work on, so browsing and refreshing are
// written once. A page without a single model list gives a null NomeStrato, and a tag with no
// entry, such as 160, gives an empty description; callers must check the pointers before using
// them.
TFinEditaInputPunti::PaginaFile TFinEditaInputPunti::PaginaCorrente() const {
    if (ModoEditor >= 30 && ModoEditor <= 51)
        return {AsciiNomeDirectory, AsciiNomeLavoro,    AsciiMantieniDati,
                AsciiNomeStrato,    AsciiImportaButton, "Files ASCII (*)"};
    if (ModoEditor >= 60 && ModoEditor <= 75)
        return {DxfNomeDirectory, DxfNomeLavoro,    DxfMantieniDati,
                DxfNomeStrato,    DxfImportaButton, "Files DXF (*.dxf *.DXF)"};
    if (ModoEditor == 10 || ModoEditor == 11 || ModoEditor == 15)
        return {NorbaNomeDirectory,
                NorbaNomeLavoro,
                NorbaMantieniDati,
                NorbaNomeStrato,
                NorbaImportaButton,
                ModoEditor == 10   ? "Lavori di norBA CATASTO DOS (NB*.dbf NB*.DBF)"
                : ModoEditor == 11 ? "Lavori di norBA CATASTO (*.nbw *.NBW)"
                                   : "Lavori di norBA Kimora 1.x Win (NB000.dbf NB000.DBF)"};
    // The model list is null because this page has two of them, which DopoImportazione refreshes
    // by name.
    if (ModoEditor == 20)
        return {VelmarNomeDirectory, VelmarNomeLavoro,
                VelmarMantieniDati,  nullptr,
                VelmarImportaButton, "Lavori di velMAR DOS (BC*.vml BC*.VML)"};
    if (ModoEditor == 100)
        return {XlsNomeDirectory, XlsNomeLavoro,
                XlsMantieniDati,  nullptr,
                XlsImportaButton, "Files di Excel (DBF IV) (*.dbf *.DBF *.xlsx *.XLSX)"};
    if (ModoEditor == 150)
        return {NbGpsNomeDirectory, NbGpsNomeLavoro,    NbGpsMantieniDati,
                NbGpsNomeStrato,    NbGpsImportaButton, "Files di NBgps (*.txt *.pgp *.TXT *.PGP)"};
    return {};
}

// Stores the choice in the page's labels, from which the import later reads it. A cancelled dialog
// changes nothing, so an earlier choice stays valid.
void TFinEditaInputPunti::SfogliaButtonClick() {
    const PaginaFile pagina = PaginaCorrente();
    if (!pagina.Directory)
        return;
    const QString scelto = UI().ScegliFileDaAprire(
        Traduci(ModoEditor == 20 ? "Seleziona lavoro" : "Seleziona file"), pagina.Directory->text(),
        Traduci(QString::fromLatin1(pagina.Filtro)));
    if (scelto.isEmpty())
        return;
    // Created after the dialog has closed and alive until the method ends, so it also covers the
    // file checks in DopoSceltaFile.
    Clessidra clessidra;
    const QFileInfo file(scelto);
    pagina.Directory->setText(AggiungiBarraFinale(file.absolutePath()));
    pagina.Lavoro->setText(file.fileName());
    pagina.MantieniDati->setEnabled(ApolloPunti.ContaRecord() > 0);
    // Must come before DopoSceltaFile, which may disable the button again when a norBA job turns
    // out not to be importable.
    pagina.Importa->setEnabled(true);
    DopoSceltaFile(scelto);
}

void TFinEditaInputPunti::AsciiImportaButtonClick() {
    if (!Aperta)
        return;
    RichiestaInputAscii richiesta;
    richiesta.Codice = CodiceAscii(ModoEditor);
    richiesta.Cartella = AsciiNomeDirectory->text();
    richiesta.File = AsciiNomeLavoro->text();
    richiesta.CancellaDati = GruppoAsciiMantieniDati->checkedId() == 1;
    // Entry 0 is "new model", so Strato is then left at its default.
    if (AsciiNomeStrato->currentIndex() > 0)
        richiesta.Strato = AsciiNomeStrato->currentText();
    richiesta.PuntoSenzaNum = AsciiPuntoSenzaNum->isChecked();
    richiesta.EliminaDoppi = AsciiEliminaDoppi->isChecked();
    richiesta.AggDBInfo = Opzioni.AggDBInfo;
    // The grid lets go of the table while the import rewrites it.
    GrigliaPunti->setModel(nullptr);
    Griglia.reset();
    // The result is kept because it is needed twice: for the count of imported points and, at the
    // end, to decide whether the form closes.
    const RisultatoInputAscii risultato = ImportaFileAscii(ApolloPunti, richiesta);
    ContaImportati(risultato);
    Aperta = ApolloPunti.Aperta();
    DopoImportazione();
    // Checked last, so the table state and the grid are already up to date when the form closes.
    if (risultato.EscDopoLaScrittura)
        reject();
}

// Common end of the imports: it rebuilds the grid and brings the page into line with the new
// contents of the table. If the import left the table closed there is nothing to show, and the
// grid stays without a model.
void TFinEditaInputPunti::DopoImportazione() {
    if (!Aperta)
        return;
    // Has to come first, because the import handlers have destroyed the grid model and the lines
    // below use it without a null check.
    RiapriGriglia();
    const PaginaFile pagina = PaginaCorrente();
    if (pagina.NomeStrato)
        ImpostaElencoStrati(pagina.NomeStrato);
    if (ModoEditor == 20) {
        ImpostaElencoStrati(VelmarNomeStratoQAtt);
        ImpostaElencoStrati(VelmarNomeStratoQProg);
    }
    // After a first import into an empty job the table has points, so the add-or-clear choice
    // becomes available for the next one.
    if (pagina.MantieniDati)
        pagina.MantieniDati->setEnabled(ApolloPunti.ContaRecord() > 0);
    // An import that brought no rows leaves no cell to select.
    if (Griglia->rowCount() > 0)
        GrigliaPunti->setCurrentIndex(Griglia->index(0, 0));
    AggiornaStatoLavoro();
    ImpostaColoreGriglia();
    GrigliaPunti->setFocus();
}

// Picks the dialog from the layout's code: 10 and 11 (Tags 40 and 41) share the Leica dialog,
// while 15 to 19 (Tags 45 to 49) share one that receives the code. Other codes open nothing, and
// the focus simply returns to the grid.
void TFinEditaInputPunti::AsciiImpostazioniButtonClick() {
    const int codice = CodiceAscii(ModoEditor);
    if (codice == 10 || codice == 11) {
        TFinImpostaLeica dialogo(this);
        // FormShow is called explicitly before exec, so the dialog is prepared before it appears.
        dialogo.FormShow();
        dialogo.exec();
    } else if (codice >= 15 && codice <= 19) {
        TFinInputAsciiImpostazioni dialogo(codice, this);
        dialogo.FormShow();
        dialogo.exec();
    }
    GrigliaPunti->setFocus();
}

// Opens the same sample for both layouts that show the button, codes 20 and 21. The path is
// relative to the program's folder, not to the job's.
void TFinEditaInputPunti::EsempioBtnClick() {
    ApriFileEditor(StatoCAD.CartellaProgramma + "Drv/GPSXYZ.DAT", "Courier New", false, false);
}
