// The DXF page (Tags 60 to 75) and the drawing page (Tags 80 to 92) of the points editor:
// their controls, the settings they open with, the checks of the distance fields and the
// imports. The imports themselves are VELEditaInputPuntiDxf.
#include "survey/points/TFinEditaInputPunti.h"

#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/GruppoScelteQt.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/points/ModelloPunti.h"
#include "survey/points/VELEditaInputPuntiDxf.h"
#include "survey/points/VELImportaEntitaPunti.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// The text defaults to empty for labels that are filled afterwards, such as DxfNomeDirectory, set
// by ImpostaPaginaDxf, and GraficaAvviso, set right after it is created. Texts go through fromUtf8
// because the literals carry accented letters.
QLabel* EtichettaDxf(QWidget* genitore, const char* nome, const char* testo = "") {
    auto* etichetta = new QLabel(Traduci(QString::fromUtf8(testo)), genitore);
    etichetta->setObjectName(QString::fromLatin1(nome));
    return etichetta;
}

QCheckBox* CasellaDxf(QWidget* genitore, const char* nome, const char* testo) {
    auto* casella = new QCheckBox(Traduci(QString::fromUtf8(testo)), genitore);
    casella->setObjectName(QString::fromLatin1(nome));
    return casella;
}

QLineEdit* CampoDxf(QWidget* genitore, const char* nome) {
    auto* campo = new QLineEdit(genitore);
    campo->setObjectName(QString::fromLatin1(nome));
    return campo;
}

QGroupBox* RiquadroDxf(QWidget* genitore, const char* nome, const char* titolo) {
    auto* riquadro = new QGroupBox(Traduci(QString::fromUtf8(titolo)), genitore);
    riquadro->setObjectName(QString::fromLatin1(nome));
    return riquadro;
}

// The layers that the variants with named texts read.
QString TestoInfoLayer() {
    return Traduci("Questa modalità di input riconosce i seguenti layer:") + "\n" +
           Traduci("\"Numeri\" - \"Nomi\" : nome del punto") + "\n" +
           Traduci("\"Quote_...\" - \"Q_...\" : quota del punto") + "\n" +
           Traduci("\"Note\" - \"T_...\" : nota del punto");
}

// The messages come in pairs for ControllaDistanza: the first of a pair is for a value that reads
// as a number but is zero or less, the second for text that is no number. The Punti pair takes the
// place of the Cont pair in the 3D face modes.
const char* const TestoNonPositivo =
    "Attenzione: la distanza massima tra il testo ed il punto deve essere maggiore di zero";
const char* const TestoNonNumero =
    "Attenzione: la distanza massima tra il testo ed il punto non è corretta";
const char* const PuntiNonPositiva =
    "Attenzione: la distanza massima tra i punti deve essere maggiore di zero";
const char* const PuntiNonNumero = "Attenzione: la distanza massima tra i punti non è corretta";
const char* const ContNonPositiva = "Attenzione: la distanza massima tra il punto ed il "
                                    "contorno/discontinuità deve essere maggiore di zero";
const char* const ContNonNumero =
    "Attenzione: la distanza massima tra il punto ed il contorno/dicontinuità non è corretta";

} // namespace

// Builds the controls and leaves the opening values to ImpostaPaginaDxf, which knows the mode and
// the stored settings. The panel is the parent of the widgets, so it has to exist first, and it
// deletes them with itself.
void TFinEditaInputPunti::CostruisciPannelloDxf() {
    QWidget* p = PannelloInputDxf = new QWidget(this);
    p->setObjectName("PannelloInputDxf");
    DxfNomeDirectory = EtichettaDxf(p, "DxfNomeDirectory");
    DxfNomeLavoro = EtichettaDxf(p, "DxfNomeLavoro");
    DxfSfogliaButton = Pulsante(p, "DxfSfogliaButton", "Sfoglia...");
    DxfMantieniDati = RiquadroDxf(p, "DxfMantieniDati", "Il lavoro contiene già dei dati:");
    // The number in each pair is the id of the button in the group. DxfImportaButtonClick tests
    // checkedId() == 1 to ask for the deletion, so 1 must stay on the deleting entry.
    // GruppoDxfContorni below works the same way, with 1 for overwriting.
    GruppoDxfMantieniDati =
        GruppoScelte(DxfMantieniDati, "GruppoDxfMantieniDati",
                     {{0, "Aggiungi i nuovi dati"}, {1, "Cancella i dati esistenti"}});
    DxfNomeStrato = ElencoNominato(p, "DxfNomeStrato");
    DxfImportaLayer = CasellaDxf(p, "DxfImportaLayer", "Importa layer in descrizione");
    DxfTitMaxDistTxt = EtichettaDxf(p, "DxfTitMaxDistTxt", "Max distanza TESTO-PUNTO:");
    DxfMaxDistTxt = CampoDxf(p, "DxfMaxDistTxt");
    DxfTitMaxDistCont = EtichettaDxf(p, "DxfTitMaxDistCont", "Max distanza PUNTO-DISC.:");
    DxfMaxDistCont = CampoDxf(p, "DxfMaxDistCont");
    DxfContorni = RiquadroDxf(p, "DxfContorni", "Contorni/Discontinuità:");
    GruppoDxfContorni =
        GruppoScelte(DxfContorni, "GruppoDxfContorni", {{0, "Aggiungi"}, {1, "Sovrascrivi"}});
    auto* controllo = RiquadroDxf(p, "DxfControllo", "Controllo punti:");
    DxfEliminaDoppi = CasellaDxf(controllo, "DxfEliminaDoppi", "Elimina punti doppi");
    DxfPuntoSenzaNum = CasellaDxf(controllo, "DxfPuntoSenzaNum", "Contrassegna punti senza numero");
    Impila(controllo, {DxfEliminaDoppi, DxfPuntoSenzaNum});
    DxfInfoButton = Pulsante(p, "DxfInfoButton", "?");
    DxfImportaButton = Pulsante(p, "DxfImportaButton", "Importa");

    auto* file = new QGridLayout;
    RigaEtichettata(file, 0, "Directory dei file Dxf:", DxfNomeDirectory);
    file->addWidget(DxfSfogliaButton, 0, 2);
    RigaEtichettata(file, 1, "Nome file:", DxfNomeLavoro);
    RigaEtichettata(file, 2, "Importa come strato/modello:", DxfNomeStrato);
    file->addWidget(DxfImportaLayer, 3, 1);
    file->addWidget(DxfTitMaxDistTxt, 4, 0);
    file->addWidget(DxfMaxDistTxt, 4, 1);
    file->addWidget(DxfTitMaxDistCont, 5, 0);
    file->addWidget(DxfMaxDistCont, 5, 1);
    file->setColumnStretch(1, 1);
    auto* pulsanti = new QVBoxLayout;
    pulsanti->addWidget(DxfInfoButton);
    pulsanti->addWidget(DxfImportaButton);
    pulsanti->addStretch();
    auto* pagina = new QHBoxLayout(p);
    pagina->setContentsMargins(0, 0, 0, 0);
    pagina->addLayout(file, 1);
    pagina->addWidget(DxfMantieniDati);
    pagina->addWidget(DxfContorni);
    pagina->addWidget(controllo);
    pagina->addLayout(pulsanti);

    connect(DxfSfogliaButton, &QPushButton::clicked, this,
            &TFinEditaInputPunti::SfogliaButtonClick);
    connect(DxfImportaButton, &QPushButton::clicked, this,
            &TFinEditaInputPunti::DxfImportaButtonClick);
    connect(DxfInfoButton, &QPushButton::clicked, this, &TFinEditaInputPunti::DxfInfoButtonClick);
    // editingFinished comes on Enter and when the field loses the focus, so a wrong distance is
    // reported as the user leaves the field and not at each keystroke.
    connect(DxfMaxDistTxt, &QLineEdit::editingFinished, this,
            &TFinEditaInputPunti::DxfMaxDistTxtExit);
    connect(DxfMaxDistCont, &QLineEdit::editingFinished, this,
            &TFinEditaInputPunti::DxfMaxDistContExit);
}

void TFinEditaInputPunti::CostruisciPannelloGrafica() {
    QWidget* p = PannelloInputGrafica = new QWidget(this);
    p->setObjectName("PannelloInputGrafica");
    GraficaGruppoImporta = RiquadroDxf(p, "GraficaGruppoImporta", "Importa:");
    // These ids go straight into richiesta.Ambito and come back from the stored settings in
    // ImpostaPaginaGrafica, so the meaning of 0, 1 and 2 must not change.
    GruppoGraficaImporta = GruppoScelte(
        GraficaGruppoImporta, "GruppoGraficaImporta",
        {{0, "Tutte le entità"}, {1, "Solo entita scongelate"}, {2, "Solo entità selezionate"}});
    GraficaImportaLayer = CasellaDxf(p, "GraficaImportaLayer", "Importa layer in descrizione");
    GraficaPuntoSenzaNum = CasellaDxf(p, "GraficaPuntoSenzaNum", "Contrassegna punti senza numero");
    GraficaTitMaxDistTxt =
        EtichettaDxf(p, "GraficaTitMaxDistTxt", "Massima distanza testo - punto:");
    GraficaMaxDistTxt = CampoDxf(p, "GraficaMaxDistTxt");
    GraficaTitMaxDistCont =
        EtichettaDxf(p, "GraficaTitMaxDistCont", "Massima distanza punto - discontinuità:");
    GraficaMaxDistCont = CampoDxf(p, "GraficaMaxDistCont");
    GraficaInfoButton = Pulsante(p, "GraficaInfoButton", "?");
    GraficaImportaButton = Pulsante(p, "GraficaImportaButton", "Importa");
    auto* avviso = EtichettaDxf(p, "GraficaAvviso");
    avviso->setText(Traduci("ATTENZIONE:") + "\n" +
                    Traduci("Tutti i dati relativi ai punti, triangoli e "
                            "contorni/discontinuità verranno persi!"));
    avviso->setStyleSheet("color: red; font-weight: bold");

    auto* campi = new QGridLayout;
    campi->addWidget(GraficaImportaLayer, 0, 0, 1, 2);
    campi->addWidget(GraficaPuntoSenzaNum, 1, 0, 1, 2);
    campi->addWidget(GraficaTitMaxDistTxt, 2, 0);
    campi->addWidget(GraficaMaxDistTxt, 2, 1);
    campi->addWidget(GraficaTitMaxDistCont, 3, 0);
    campi->addWidget(GraficaMaxDistCont, 3, 1);
    auto* pulsanti = new QVBoxLayout;
    pulsanti->addWidget(GraficaInfoButton);
    pulsanti->addWidget(GraficaImportaButton);
    pulsanti->addStretch();
    auto* pagina = new QHBoxLayout(p);
    pagina->setContentsMargins(0, 0, 0, 0);
    pagina->addWidget(GraficaGruppoImporta);
    pagina->addLayout(campi);
    pagina->addWidget(avviso, 1);
    pagina->addLayout(pulsanti);

    connect(GraficaImportaButton, &QPushButton::clicked, this,
            &TFinEditaInputPunti::GraficaImportaButtonClick);
    connect(GraficaInfoButton, &QPushButton::clicked, this,
            &TFinEditaInputPunti::GraficaInfoButtonClick);
    connect(GraficaMaxDistTxt, &QLineEdit::editingFinished, this,
            &TFinEditaInputPunti::GraficaMaxDistTxtExit);
    connect(GraficaMaxDistCont, &QLineEdit::editingFinished, this,
            &TFinEditaInputPunti::GraficaMaxDistContExit);
}

// Prepares the page for the mode in ModoEditor. The variant found for it gives the window title
// and the pass, and the pass decides which controls apply. A mode without a variant returns before
// the panel is shown, leaving everything as it was.
void TFinEditaInputPunti::ImpostaPaginaDxf() {
    const VarianteEntita* variante = CercaVarianteEntita(ModoEditor);
    if (!variante)
        return;
    setWindowTitle(Traduci("Input da file DXF con ") + Traduci(QString::fromUtf8(variante->Nome)));
    PannelloInputDxf->show();
    const PassataEntita passata = variante->Passata;
    const bool facce = passata == PassataEntita::Facce3D;
    // The stored settings are read first, then LeggiDistanzeInput gets the same structure with the
    // 3D face flag. The distance fields are filled from it further down, after both calls.
    RichiestaInputEntita scelte = ImpostazioniInputDxf.Leggi();
    LeggiDistanzeInput(facce, scelte);
    DxfNomeDirectory->setText(scelte.Cartella);
    DxfNomeLavoro->clear();
    // The choice between adding and deleting matters when the table already holds records. It goes
    // back to 0, adding, at each opening, so a deletion is not remembered and has to be asked for.
    DxfMantieniDati->setEnabled(ApolloPunti.ContaRecord() > 0);
    ScegliNelGruppo(GruppoDxfMantieniDati, 0);
    ImpostaElencoStrati(DxfNomeStrato);
    DxfImportaLayer->setChecked(scelte.ImportaLayer);
    DxfMaxDistTxt->setText(scelte.MaxDistTesto);
    DxfMaxDistCont->setText(scelte.MaxDistCont);
    // With 3D faces the second distance is the one between points, and the add or overwrite choice
    // applies to triangles. The same widgets serve both cases, so the request still carries these
    // values in MaxDistCont and Sovrascrivi.
    if (facce) {
        DxfTitMaxDistCont->setText(Traduci("Massima distanza tra i punti:"));
        DxfContorni->setTitle(Traduci("Triangoli:"));
    }
    ScegliNelGruppo(GruppoDxfContorni, 0);
    DxfPuntoSenzaNum->setChecked(scelte.PuntoSenzaNum);
    DxfEliminaDoppi->setChecked(scelte.EliminaDoppi);
    // The distances are enabled according to what the pass uses, and a disabled field also drops
    // out of ControllaDistanza, which accepts it unread. The contour choice has a wider condition:
    // it stays available for curves even without a line distance.
    const bool testo = UsaDistanzaTesto(passata);
    const bool linee = UsaDistanzaLinee(passata);
    DxfTitMaxDistTxt->setEnabled(testo);
    DxfMaxDistTxt->setEnabled(testo);
    DxfTitMaxDistCont->setEnabled(linee);
    DxfMaxDistCont->setEnabled(linee);
    DxfContorni->setEnabled(linee || passata == PassataEntita::Curve);
    DxfInfoButton->setEnabled(passata == PassataEntita::PuntoNumNotaQuota);
    // The file name has just been cleared, so there is nothing to import yet and the button starts
    // off.
    DxfImportaButton->setEnabled(false);
}

// The counterpart of ImpostaPaginaDxf for the drawing modes, with its own stored settings in
// ImpostazioniInputGrafica. The import button is on at once, because the entities come from the
// drawing and no file has to be chosen first.
void TFinEditaInputPunti::ImpostaPaginaGrafica() {
    const VarianteEntita* variante = CercaVarianteEntita(ModoEditor);
    if (!variante)
        return;
    setWindowTitle(Traduci("Aggiorna da GRAFICA - ") + Traduci(QString::fromUtf8(variante->Nome)));
    PannelloInputGrafica->show();
    const PassataEntita passata = variante->Passata;
    const bool facce = passata == PassataEntita::Facce3D;
    RichiestaInputEntita scelte = ImpostazioniInputGrafica.Leggi();
    LeggiDistanzeInput(facce, scelte);
    ScegliNelGruppo(GruppoGraficaImporta, scelte.Ambito);
    // The layer option starts off whatever the settings hold, while the DXF page restores it.
    GraficaImportaLayer->setChecked(false);
    GraficaPuntoSenzaNum->setChecked(scelte.PuntoSenzaNum);
    GraficaMaxDistTxt->setText(scelte.MaxDistTesto);
    GraficaMaxDistCont->setText(scelte.MaxDistCont);
    if (facce)
        GraficaTitMaxDistCont->setText(Traduci("Massima distanza tra i punti:"));
    const bool testo = UsaDistanzaTesto(passata);
    const bool linee = UsaDistanzaLinee(passata);
    GraficaTitMaxDistTxt->setEnabled(testo);
    GraficaMaxDistTxt->setEnabled(testo);
    GraficaTitMaxDistCont->setEnabled(linee);
    GraficaMaxDistCont->setEnabled(linee);
    GraficaInfoButton->setEnabled(passata == PassataEntita::PuntoNumNotaQuota);
    GraficaImportaButton->setEnabled(true);
}

bool TFinEditaInputPunti::ControllaDistanza(QLineEdit* campo, const char* nonPositiva,
                                            const char* nonNumero) {
    if (!campo->isEnabled())
        return true;
    bool numero = false;
    const double valore = campo->text().trimmed().toDouble(&numero);
    if (numero && valore > 0)
        return true;
    MostraMessaggio(Traduci(QString::fromUtf8(numero ? nonPositiva : nonNumero)),
                    MB_OK | MB_ICONWARNING);
    // The focus goes back to the field so that the value can be corrected at once. The four exit
    // handlers below need no more than the message and this step, so they ignore the result.
    campo->setFocus();
    return false;
}

void TFinEditaInputPunti::DxfMaxDistTxtExit() {
    ControllaDistanza(DxfMaxDistTxt, TestoNonPositivo, TestoNonNumero);
}

void TFinEditaInputPunti::DxfMaxDistContExit() {
    // 75 is the 3D face mode among the DXF Tags: there the field holds the distance between points
    // and the message has to speak of points. GraficaMaxDistContExit does the same with 92.
    const bool facce = ModoEditor == 75;
    ControllaDistanza(DxfMaxDistCont, facce ? PuntiNonPositiva : ContNonPositiva,
                      facce ? PuntiNonNumero : ContNonNumero);
}

void TFinEditaInputPunti::GraficaMaxDistTxtExit() {
    ControllaDistanza(GraficaMaxDistTxt, TestoNonPositivo, TestoNonNumero);
}

void TFinEditaInputPunti::GraficaMaxDistContExit() {
    const bool facce = ModoEditor == 92;
    ControllaDistanza(GraficaMaxDistCont, facce ? PuntiNonPositiva : ContNonPositiva,
                      facce ? PuntiNonNumero : ContNonNumero);
}

void TFinEditaInputPunti::DxfInfoButtonClick() {
    // The setup of the page enables this button for the pass PuntoNumNotaQuota; the test ties the
    // text to the DXF mode that reads named layers. On the drawing page that mode is 91.
    if (ModoEditor == 74)
        MostraMessaggio(TestoInfoLayer(), MB_OK | MB_ICONINFORMATION);
}

void TFinEditaInputPunti::GraficaInfoButtonClick() {
    if (ModoEditor == 91)
        MostraMessaggio(TestoInfoLayer(), MB_OK | MB_ICONINFORMATION);
}

// Copies the controls into a request and hands it to ImportaFileDxf. The distances travel as the
// text of their fields. The guard ignores a click while the table is closed or the form is in a
// mode outside 60 to 75.
void TFinEditaInputPunti::DxfImportaButtonClick() {
    if (!Aperta || ModoEditor < 60 || ModoEditor > 75)
        return;
    // The open edit is closed before anything else, while the grid still has its model: further
    // down the grid is detached and the import changes the table.
    ChiudiModifica(true);
    RichiestaInputEntita richiesta;
    richiesta.Tag = ModoEditor;
    richiesta.Cartella = DxfNomeDirectory->text();
    richiesta.File = DxfNomeLavoro->text();
    richiesta.CancellaDati = GruppoDxfMantieniDati->checkedId() == 1;
    // Entry 0, or no entry at all (-1), leaves Strato as the request creates it; a later entry is
    // passed by its name.
    if (DxfNomeStrato->currentIndex() > 0)
        richiesta.Strato = DxfNomeStrato->currentText();
    richiesta.ImportaLayer = DxfImportaLayer->isChecked();
    richiesta.MaxDistTesto = DxfMaxDistTxt->text();
    richiesta.MaxDistCont = DxfMaxDistCont->text();
    richiesta.Sovrascrivi = GruppoDxfContorni->checkedId() == 1;
    richiesta.PuntoSenzaNum = DxfPuntoSenzaNum->isChecked();
    richiesta.EliminaDoppi = DxfEliminaDoppi->isChecked();
    richiesta.AggDBInfo = Opzioni.AggDBInfo;
    // The grid lets go of the table while the import rewrites it.
    GrigliaPunti->setModel(nullptr);
    // Released after the view has dropped its model, so that the view is not left using what goes
    // away here.
    Griglia.reset();
    ContaImportati(ImportaFileDxf(ApolloPunti, richiesta));
    // The import works on the table itself, so the open state is read back from it before
    // DopoImportazione runs. Aperta is also what the guards of both import handlers test at the
    // next click.
    Aperta = ApolloPunti.Aperta();
    DopoImportazione();
}

// Keeps the order of DxfImportaButtonClick: close the edit, collect the request, detach the grid,
// import, read back Aperta. Folder, file, layer name and deletion are not set, because this page
// has no controls for them.
void TFinEditaInputPunti::GraficaImportaButtonClick() {
    if (!Aperta || ModoEditor < 80 || ModoEditor > 92)
        return;
    ChiudiModifica(true);
    RichiestaInputEntita richiesta;
    richiesta.Tag = ModoEditor;
    // checkedId() gives -1 when no button is checked; the max turns that into 0, which stands for
    // all the entities.
    richiesta.Ambito = std::max(GruppoGraficaImporta->checkedId(), 0);
    richiesta.ImportaLayer = GraficaImportaLayer->isChecked();
    richiesta.MaxDistTesto = GraficaMaxDistTxt->text();
    richiesta.MaxDistCont = GraficaMaxDistCont->text();
    richiesta.PuntoSenzaNum = GraficaPuntoSenzaNum->isChecked();
    richiesta.AggDBInfo = Opzioni.AggDBInfo;
    GrigliaPunti->setModel(nullptr);
    Griglia.reset();
    ContaImportati(ImportaGrafica(ApolloPunti, richiesta));
    Aperta = ApolloPunti.Aperta();
    DopoImportazione();
}
