/*
 * Shows a tabbed dialog that prints a text or table report, previews it, turns it into a PDF or
 * exports it to a file. The controls are the working copy of the settings: FormShow fills them
 * through ScriviControlli, and printing, preview, PDF and measuring take a fresh snapshot through
 * LeggiControlli. The report's rows live in Linee, which the edit page changes in place, so the
 * outputs start from the edited rows. The pages must be built before FormShow runs, and a PDF
 * request only hides or relabels controls, so both modes share the same reading and writing code.
 */
#include "print/TFinStampaTesto.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "print/CADPDFFunzioni.h"
#include "print/EsportaTesto.h"
#include "print/FormatoRapportoTesto.h"
#include "print/REMain.h"
#include "print/StampaTesto.h"
#include "print/TFinAnteprimaTesto.h"

#include <cmath>

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The column list: a drop moves the dragged column before the one under the pointer.
class ListaColonneQt : public QListWidget {
  public:
    // Receives the row being dragged and the row under the pointer, or -1 as the second value when
    // the drop falls on the empty part of the list.
    std::function<void(int, int)> Sposta;

  protected:
    // Replaces the base class's drop completely: no item is moved here. The callback changes the
    // report's rows and the list is then filled again from them, so the widget and the rows cannot
    // drift apart.
    void dropEvent(QDropEvent* evento) override {
        // Only a drag that began in this list has a meaningful current row; one from another
        // widget is refused.
        if (evento->source() != this) {
            evento->ignore();
            return;
        }
        const int da = currentRow();
        QListWidgetItem* bersaglio = itemAt(evento->position().toPoint());
        const int su = bersaglio ? row(bersaglio) : -1;
        // The action is set to "ignore" before accepting, because after a completed move the view
        // removes the dragged row by itself, which would take a row out of the list just rebuilt
        // by the callback.
        evento->setDropAction(Qt::IgnoreAction);
        evento->accept();
        if (Sposta)
            Sposta(da, su);
    }
};

// Builds one radio button per text, with the button's position as its id. Those ids are the
// numbers kept in the settings, so the order of the texts must not change. The list must hold at
// least one text, since button 0 is checked at the end; checkedId() therefore has a valid answer
// from the start.
QButtonGroup* GruppoRadio(QWidget* padre, QBoxLayout* layout, const QStringList& voci,
                          const QString& nome) {
    auto* gruppo = new QButtonGroup(padre);
    gruppo->setObjectName(nome);
    for (int i = 0; i < voci.size(); ++i) {
        auto* radio = new QRadioButton(Traduci(voci[i]), padre);
        // The object names are the group's name plus the position, for instance "Cornice0",
        // "Cornice1" and "Cornice2".
        radio->setObjectName(QStringLiteral("%1%2").arg(nome).arg(i));
        gruppo->addButton(radio, i);
        layout->addWidget(radio);
    }
    gruppo->button(0)->setChecked(true);
    return gruppo;
}

QGroupBox* Gruppo(const QString& titolo, QWidget* padre) {
    auto* gruppo = new QGroupBox(Traduci(titolo), padre);
    return gruppo;
}

// Checks the button with a stored index. An index without a button, such as 7 in a group of three,
// leaves the selection as it was.
void Seleziona(QButtonGroup* gruppo, int indice) {
    if (QAbstractButton* pulsante = gruppo->button(indice))
        pulsante->setChecked(true);
}

// A margin in whole millimetres. The spin box clamps what it is given, so a stored 120 is shown,
// and later read back, as 99.
QSpinBox* Margine(QWidget* padre, const char* nome) {
    auto* campo = new QSpinBox(padre);
    campo->setObjectName(QString::fromLatin1(nome));
    campo->setRange(0, 99);
    return campo;
}

// The folder of a file, with its closing slash; a name without a folder is resolved against the
// current directory.
QString CartellaDi(const QString& file) {
    return AggiungiBarraFinale(QFileInfo(file).absolutePath());
}

} // namespace

// Linee is a copy of the requested rows, so text edits and column changes made here don't reach
// the caller's list.
TFinStampaTesto::TFinStampaTesto(const RichiestaStampaTesto& richiesta, QWidget* padre)
    : FinestraModulo(padre, Apertura::UnaVolta), Richiesta(richiesta), Linee(richiesta.Righe) {
    setObjectName("FinStampaTesto");
    setWindowTitle(Traduci("Stampa"));
    // In full page mode the painter's origin is the corner of the sheet and not that of the
    // printable area.
    Stampante.setFullPage(true);
    auto* layout = new QVBoxLayout(this);
    Pagine = new QTabWidget(this);
    Pagine->setObjectName("Pagine");
    layout->addWidget(Pagine);
    // The positions of these titles are used as fixed numbers elsewhere: 0 printer, 3 edit, 4
    // export to file. A new page put in the middle would shift them.
    const QStringList titoli{"Stampante", "Intestazione", "Pie' di pagina", "Edita",
                             "Stampa su file"};
    for (const QString& titolo : titoli)
        Pagine->addTab(new QWidget(Pagine), Traduci(titolo));
    CostruisciPaginaStampante(Pagine->widget(0));
    CostruisciPaginaIntestazione(Pagine->widget(1));
    CostruisciPaginaPie(Pagine->widget(2));
    CostruisciPaginaEdita(Pagine->widget(3));
    PaginaFile = Pagine->widget(4);
    CostruisciPaginaFile(PaginaFile);
    // Connected after the pages exist: adding the first tab already emits currentChanged, and
    // PagineChange works on controls of the edit page.
    connect(Pagine, &QTabWidget::currentChanged, this, &TFinStampaTesto::PagineChange);

    StampaButton = Pulsante(this, "StampaButton", "Stampa", nullptr, InvioPulsante::AncheAttivo);
    StampaButton->setDefault(true);
    AnteprimaButton =
        Pulsante(this, "AnteprimaButton", "Anteprima", nullptr, InvioPulsante::AncheAttivo);
    AnnullaButton = Pulsante(this, "AnnullaButton", "Annulla", nullptr, InvioPulsante::AncheAttivo);
    layout->addLayout(RigaPulsantiPiede({}, {StampaButton, AnteprimaButton, AnnullaButton}));
    connect(StampaButton, &QPushButton::clicked, this, &TFinStampaTesto::StampaButtonClick);
    connect(AnteprimaButton, &QPushButton::clicked, this, &TFinStampaTesto::AnteprimaButtonClick);
    connect(AnnullaButton, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it relabels StampaButton, hides controls of the first page and may remove
    // the export tab, all of which must exist by now.
    if (Richiesta.Pdf)
        ImpostaModoPdf();
}

TFinStampaTesto::~TFinStampaTesto() = default;

// Creates the printer's controls and the PDF ones together, the latter hidden; ImpostaModoPdf
// swaps them. Keeping both sets alive lets LeggiControlli and ScriviControlli run without asking
// which mode is on.
void TFinStampaTesto::CostruisciPaginaStampante(QWidget* pagina) {
    auto* layout = new QVBoxLayout(pagina);
    GruppoStampante = Gruppo("Stampante", pagina);
    auto* griglia = new QGridLayout(GruppoStampante);
    Nome = EtichettaNominata(GruppoStampante, "Nome");
    SceltaPrint = new QPushButton(QStringLiteral("<<"), GruppoStampante);
    SceltaPrint->setObjectName("SceltaPrint");
    CBPrint = ElencoNominato(GruppoStampante, "CBPrint");
    CBPrint->hide();
    ImpostaStampanteButton = Pulsante(GruppoStampante, "ImpostaStampanteButton", "Imposta...",
                                      nullptr, InvioPulsante::AncheAttivo);
    EtichettaDriver = new QLabel(Traduci("Driver:"), GruppoStampante);
    Driver = EtichettaNominata(GruppoStampante, "Driver");
    EtichettaPercorso = new QLabel(Traduci("Percorso:"), GruppoStampante);
    Percorso = EtichettaNominata(GruppoStampante, "Percorso");
    CBFilePDF = ElencoNominato(GruppoStampante, "CBFilePDF");
    CBFilePDF->setEditable(true);
    CBFilePDF->hide();
    BtCambiaPDF = new QPushButton(QStringLiteral("..."), GruppoStampante);
    BtCambiaPDF->setObjectName("BtCambiaPDF");
    BtCambiaPDF->hide();
    CBApriPDF =
        new QCheckBox(Traduci("Apri il file PDF al termine della creazione"), GruppoStampante);
    CBApriPDF->setObjectName("CBApriPDF");
    CBApriPDF->hide();
    RigaEtichettata(griglia, 0, "Nome:", Nome);
    // Shares its cell with Nome: SceltaPrintClick shows one and hides the other.
    griglia->addWidget(CBPrint, 0, 1);
    griglia->addWidget(SceltaPrint, 0, 2);
    griglia->addWidget(ImpostaStampanteButton, 0, 3);
    griglia->addWidget(EtichettaDriver, 1, 0);
    griglia->addWidget(Driver, 1, 1);
    griglia->addWidget(EtichettaPercorso, 2, 0);
    griglia->addWidget(Percorso, 2, 1);
    // Shares its cell with Percorso, which ImpostaModoPdf hides before showing this field.
    griglia->addWidget(CBFilePDF, 2, 1);
    griglia->addWidget(BtCambiaPDF, 2, 2);
    griglia->addWidget(CBApriPDF, 3, 0, 1, 4);
    griglia->setColumnStretch(1, 1);
    layout->addWidget(GruppoStampante);
    connect(SceltaPrint, &QPushButton::clicked, this, &TFinStampaTesto::SceltaPrintClick);
    // "activated" comes from the user's choice alone, so filling the list and selecting the
    // current printer in SceltaPrintClick don't trigger a printer change.
    connect(CBPrint, &QComboBox::activated, this, &TFinStampaTesto::CBPrintChange);
    connect(ImpostaStampanteButton, &QPushButton::clicked, this,
            &TFinStampaTesto::ImpostaStampanteButtonClick);
    connect(BtCambiaPDF, &QPushButton::clicked, this, &TFinStampaTesto::BtCambiaPDFClick);

    auto* riga = new QHBoxLayout;
    auto* orientamento = Gruppo("Orientamento", pagina);
    OrVerticale = SceltaNominata(orientamento, "OrVerticale", "Verticale");
    OrOrizzontale = SceltaNominata(orientamento, "OrOrizzontale", "Orizzontale");
    Impila(orientamento, {OrVerticale, OrOrizzontale});
    // "clicked" and not "toggled": when ProponiOrientamento or FormShow checks a button by
    // program, OrientamentoClick must not run, since it would drop the proposal and measure the
    // report again.
    connect(OrVerticale, &QRadioButton::clicked, this, &TFinStampaTesto::OrientamentoClick);
    connect(OrOrizzontale, &QRadioButton::clicked, this, &TFinStampaTesto::OrientamentoClick);
    riga->addWidget(orientamento);

    auto* fonte = Gruppo("Carattere", pagina);
    NomeFonte = EtichettaNominata(fonte, "NomeFonte");
    Dimensione = EtichettaNominata(fonte, "Dimensione");
    Effetti = EtichettaNominata(fonte, "Effetti");
    Colore = EtichettaNominata(fonte, "Colore");
    ImpostaFonteButton =
        Pulsante(fonte, "ImpostaFonteButton", "Imposta...", nullptr, InvioPulsante::AncheAttivo);
    ModuloRighe(fonte, {{"Nome:", NomeFonte},
                        {"Dimensione:", Dimensione},
                        {"Stile:", Effetti},
                        {"Colore:", Colore}})
        ->addRow(ImpostaFonteButton);
    connect(ImpostaFonteButton, &QPushButton::clicked, this,
            &TFinStampaTesto::ImpostaFonteButtonClick);
    riga->addWidget(fonte);

    auto* margini = Gruppo("Margini (mm)", pagina);
    MargSup = Margine(margini, "MargSup");
    MargInf = Margine(margini, "MargInf");
    MargDx = Margine(margini, "MargDx");
    MargSx = Margine(margini, "MargSx");
    ModuloRighe(margini, {{"Superiore:", MargSup},
                          {"Inferiore:", MargInf},
                          {"Destro:", MargDx},
                          {"Sinistro:", MargSx}});
    riga->addWidget(margini);
    layout->addLayout(riga);
    LbAdattamento = EtichettaNominata(pagina, "LbAdattamento");
    LbAdattamento->setWordWrap(true);
    layout->addWidget(LbAdattamento);
    layout->addStretch();
}

// Builds the header page: text, bitmap, frame and date. The three check boxes connected to
// AbilitaControlli decide which of the other controls can be used.
void TFinStampaTesto::CostruisciPaginaIntestazione(QWidget* pagina) {
    auto* layout = new QVBoxLayout(pagina);
    StampaIntestazione = CasellaNominata(pagina, "StampaIntestazione", "Stampare l'intestazione");
    layout->addWidget(StampaIntestazione);
    auto* riga = new QHBoxLayout;
    StringaIntestazione = new QPlainTextEdit(pagina);
    StringaIntestazione->setObjectName("StringaIntestazione");
    riga->addWidget(StringaIntestazione, 1);
    auto* opzioni = new QVBoxLayout;
    auto* allineamento = Gruppo("Allineamento", pagina);
    // The ids follow the order of the texts: 0 left, 1 centred, 2 right. The alignment handler
    // below relies on it.
    AllineamentoInt = GruppoRadio(allineamento, new QVBoxLayout(allineamento),
                                  {"A Sinistra", "Centrato", "A Destra"}, "AllineamentoInt");
    opzioni->addWidget(allineamento);
    auto* prima = Gruppo("Stampa", pagina);
    PrimaOTutte = GruppoRadio(prima, new QVBoxLayout(prima),
                              {"Solo 1^ pagina", "Su tutte le pagine"}, "PrimaOTutte");
    opzioni->addWidget(prima);
    FonteIntestazioneButton = Pulsante(pagina, "FonteIntestazioneButton", "Fonte...", nullptr,
                                       InvioPulsante::AncheAttivo);
    opzioni->addWidget(FonteIntestazioneButton);
    riga->addLayout(opzioni);
    layout->addLayout(riga);

    auto* bmp = new QHBoxLayout;
    InserireBmp = CasellaNominata(pagina, "InserireBmp", "Inserire bitmap");
    Immagine = EtichettaNominata(pagina, "Immagine");
    // This fixed size is also the box into which CaricaImmagine scales the picture.
    Immagine->setFixedSize(48, 48);
    Immagine->setFrameShape(QFrame::Box);
    NomeFile = CampoNominato(pagina, "NomeFile");
    SfogliaButton = new QPushButton(QStringLiteral("..."), pagina);
    SfogliaButton->setObjectName("SfogliaButton");
    bmp->addWidget(InserireBmp);
    bmp->addWidget(Immagine);
    bmp->addWidget(NomeFile, 1);
    bmp->addWidget(SfogliaButton);
    layout->addLayout(bmp);
    auto* bmp2 = new QHBoxLayout;
    // These radio buttons and those of the date position have the same parent, the page itself.
    // Their separate button groups keep them independent; as plain siblings, choosing a date
    // position would uncheck the bitmap's.
    PosizioneBmp = GruppoRadio(pagina, bmp2, {"Sopra", "Sinistra", "Destra"}, "PosizioneBmp");
    BmpLarghezza = CampoNominato(pagina, "BmpLarghezza");
    BmpAltezza = CampoNominato(pagina, "BmpAltezza");
    bmp2->addWidget(new QLabel(Traduci("Larghezza (mm):"), pagina));
    bmp2->addWidget(BmpLarghezza);
    bmp2->addWidget(new QLabel(Traduci("Altezza (mm):"), pagina));
    bmp2->addWidget(BmpAltezza);
    layout->addLayout(bmp2);

    auto* cornice = new QHBoxLayout;
    auto* gruppoCornice = Gruppo("Cornice", pagina);
    Cornice = GruppoRadio(gruppoCornice, new QHBoxLayout(gruppoCornice),
                          {"Nessuna", "Semplice", "Doppia"}, "Cornice");
    cornice->addWidget(gruppoCornice);
    CorniceArrotondata = CasellaNominata(pagina, "CorniceArrotondata", "Arrotondata");
    OmbraCornice = CasellaNominata(pagina, "OmbraCornice", "Ombra");
    cornice->addWidget(CorniceArrotondata);
    cornice->addWidget(OmbraCornice);
    layout->addLayout(cornice);

    auto* data = new QHBoxLayout;
    InserireDataOra = CasellaNominata(pagina, "InserireDataOra", "Inserire la data/ora");
    FormatoDataOra = CampoNominato(pagina, "FormatoDataOra");
    DimDataOra = new QSpinBox(pagina);
    DimDataOra->setObjectName("DimDataOra");
    // Starts at 1, so the date cannot be given a size of zero; a stored 0 is raised to 1.
    DimDataOra->setRange(1, 99);
    data->addWidget(InserireDataOra);
    data->addWidget(FormatoDataOra, 1);
    data->addWidget(DimDataOra);
    layout->addLayout(data);
    auto* data2 = new QHBoxLayout;
    PosizioneDataOra =
        GruppoRadio(pagina, data2, {"Sinistra", "Centro", "Destra"}, "PosizioneDataOra");
    data2->addStretch();
    layout->addLayout(data2);

    connect(StampaIntestazione, &QCheckBox::clicked, this, &TFinStampaTesto::AbilitaControlli);
    connect(InserireBmp, &QCheckBox::clicked, this, &TFinStampaTesto::AbilitaControlli);
    connect(InserireDataOra, &QCheckBox::clicked, this, &TFinStampaTesto::AbilitaControlli);
    // Makes the edit show the alignment just clicked. It only affects the look of the edit: the
    // value that goes into the settings is the checked id.
    connect(AllineamentoInt, &QButtonGroup::idClicked, this, [this](int id) {
        StringaIntestazione->document()->setDefaultTextOption(QTextOption(id == 1 ? Qt::AlignHCenter
                                                                          : id == 2
                                                                              ? Qt::AlignRight
                                                                              : Qt::AlignLeft));
    });
    connect(FonteIntestazioneButton, &QPushButton::clicked, this,
            &TFinStampaTesto::FonteIntestazioneButtonClick);
    connect(SfogliaButton, &QPushButton::clicked, this, &TFinStampaTesto::SfogliaButtonClick);
    // editingFinished comes both with Enter and when the field is left, so an incorrect size is
    // reported at once. The boolean result of the check is ignored by the signal.
    connect(BmpAltezza, &QLineEdit::editingFinished, this, &TFinStampaTesto::BmpAltezzaExit);
    connect(BmpLarghezza, &QLineEdit::editingFinished, this, &TFinStampaTesto::BmpLarghezzaExit);
}

// Builds the footer page. The page number has its own check box inside the footer's, so it can be
// used only while the footer is on too.
void TFinStampaTesto::CostruisciPaginaPie(QWidget* pagina) {
    auto* layout = new QVBoxLayout(pagina);
    StampaPieDiPagina = CasellaNominata(pagina, "StampaPieDiPagina", "Stampare pie' di pagina");
    layout->addWidget(StampaPieDiPagina);
    auto* riga = new QHBoxLayout;
    StringaPieDiPagina = CampoNominato(pagina, "StringaPieDiPagina");
    FontePieDiPaginaButton =
        Pulsante(pagina, "FontePieDiPaginaButton", "Fonte...", nullptr, InvioPulsante::AncheAttivo);
    riga->addWidget(StringaPieDiPagina, 1);
    riga->addWidget(FontePieDiPaginaButton);
    layout->addLayout(riga);
    auto* allineamento = Gruppo("Allineamento", pagina);
    AllineamentoPie = GruppoRadio(allineamento, new QHBoxLayout(allineamento),
                                  {"Sinistra", "Centro", "Destra"}, "AllineamentoPie");
    layout->addWidget(allineamento);
    auto* numero = Gruppo("Numero di pagina", pagina);
    auto* layoutNumero = new QVBoxLayout(numero);
    InserirePagina = CasellaNominata(numero, "InserirePagina", "Inserire il numero di pagina");
    layoutNumero->addWidget(InserirePagina);
    auto* rigaNumero = new QHBoxLayout;
    FormatoPagina = CampoNominato(numero, "FormatoPagina");
    InizioPagina = new QSpinBox(numero);
    InizioPagina->setObjectName("InizioPagina");
    // Zero is allowed as the first page number; larger stored values are cut to 9999.
    InizioPagina->setRange(0, 9999);
    rigaNumero->addWidget(FormatoPagina, 1);
    rigaNumero->addWidget(new QLabel(Traduci("Inizio:"), numero));
    rigaNumero->addWidget(InizioPagina);
    layoutNumero->addLayout(rigaNumero);
    auto* posizione = new QHBoxLayout;
    // Parented to the inner group box, its buttons are laid out in a row of their own below the
    // number's format.
    PosizionePagina =
        GruppoRadio(numero, posizione, {"Sinistra", "Centro", "Destra"}, "PosizionePagina");
    layoutNumero->addLayout(posizione);
    layout->addWidget(numero);
    auto* separatore = Gruppo("Separatore", pagina);
    Separatore = GruppoRadio(separatore, new QHBoxLayout(separatore),
                             {"Nessuno", "Singolo", "Doppio"}, "Separatore");
    layout->addWidget(separatore);
    auto* tutte = Gruppo("Stampa", pagina);
    TutteONoPrima =
        GruppoRadio(tutte, new QHBoxLayout(tutte),
                    {"Su tutte le pagine", "Dalla seconda pagina in poi"}, "TutteONoPrima");
    layout->addWidget(tutte);
    layout->addStretch();
    connect(StampaPieDiPagina, &QCheckBox::clicked, this, &TFinStampaTesto::AbilitaControlli);
    connect(InserirePagina, &QCheckBox::clicked, this, &TFinStampaTesto::AbilitaControlli);
    // Same ids as in the header, 0 left, 1 centre, 2 right, applied to the look of the single-line
    // field.
    connect(AllineamentoPie, &QButtonGroup::idClicked, this, [this](int id) {
        StringaPieDiPagina->setAlignment(id == 1   ? Qt::AlignHCenter
                                         : id == 2 ? Qt::AlignRight
                                                   : Qt::AlignLeft);
    });
    connect(FontePieDiPaginaButton, &QPushButton::clicked, this,
            &TFinStampaTesto::FontePieDiPaginaButtonClick);
}

// Puts two alternatives on one page: the column panel for a table report and the plain text edit
// for any other. PagineChange chooses between them each time the page is opened.
void TFinStampaTesto::CostruisciPaginaEdita(QWidget* pagina) {
    auto* layout = new QVBoxLayout(pagina);
    PannelloColonne = new QWidget(pagina);
    auto* colonne = new QVBoxLayout(PannelloColonne);
    colonne->setContentsMargins(0, 0, 0, 0);
    auto* griglia = Gruppo("Griglia:", PannelloColonne);
    auto* layoutGriglia = new QHBoxLayout(griglia);
    GrigliaVerticale = CasellaNominata(griglia, "GrigliaVerticale", "Stampa griglia verticale");
    GrigliaOrizzontale =
        CasellaNominata(griglia, "GrigliaOrizzontale", "Stampa griglia orizzontale");
    LineeEsterne = CasellaNominata(griglia, "LineeEsterne", "Stampa linee esterne");
    DistGriglia = CampoNominato(griglia, "DistGriglia");
    // Kept as -1 in the settings: the rows then follow the font's height.
    DistGriglia->setPlaceholderText(Traduci("dal carattere"));
    layoutGriglia->addWidget(GrigliaVerticale);
    layoutGriglia->addWidget(GrigliaOrizzontale);
    layoutGriglia->addWidget(LineeEsterne);
    layoutGriglia->addWidget(new QLabel(Traduci("Distanza righe (mm):"), griglia));
    layoutGriglia->addWidget(DistGriglia);
    colonne->addWidget(griglia);
    auto* riga = new QHBoxLayout;
    auto* lista = new ListaColonneQt;
    lista->setParent(PannelloColonne);
    // The drop ends in ListaColonneDragDrop, which changes Linee. It is set through the local
    // pointer because Sposta belongs to the derived list.
    lista->Sposta = [this](int da, int su) { ListaColonneDragDrop(da, su); };
    ListaColonne = lista;
    ListaColonne->setObjectName("ListaColonne");
    // Limits dragging to moves inside the list, in agreement with the source check in dropEvent.
    ListaColonne->setDragDropMode(QAbstractItemView::InternalMove);
    ListaColonne->setDefaultDropAction(Qt::MoveAction);
    riga->addWidget(ListaColonne, 1);
    auto* suggerimento = new QLabel(
        Traduci("E' possibile cambiare l'ordine delle colonne cliccando e trascinando la "
                "colonna nella posizione desiderata.") +
            u' ' +
            Traduci("E' inoltre possibile evitare di stampare una colonna togliendo il check "
                    "vicino alla colonna stessa."),
        PannelloColonne);
    suggerimento->setWordWrap(true);
    suggerimento->setMaximumWidth(220);
    riga->addWidget(suggerimento);
    colonne->addLayout(riga);
    layout->addWidget(PannelloColonne);
    Testo = new QTextEdit(pagina);
    Testo->setObjectName("Testo");
    // Without wrapping, a row of the report stays a single row on the screen, however long it is.
    Testo->setLineWrapMode(QTextEdit::NoWrap);
    // Pasted text loses its formatting, which would be lost anyway when the rows are read back as
    // plain text.
    Testo->setAcceptRichText(false);
    layout->addWidget(Testo);
    Testo->hide();
    // itemChanged is also emitted when the program changes an item; RiempiListaColonne blocks the
    // list's signals for this reason.
    connect(ListaColonne, &QListWidget::itemChanged, this,
            &TFinStampaTesto::ListaColonneClickCheck);
    connect(DistGriglia, &QLineEdit::editingFinished, this, &TFinStampaTesto::DistGrigliaExit);
}

void TFinStampaTesto::CostruisciPaginaFile(QWidget* pagina) {
    auto* layout = new QFormLayout(pagina);
    CBSep = ElencoNominato(pagina, "CBSep");
    // The list is only a set of suggestions: the user can type another separator, and
    // BtCreaFileClick has the text decoded before it is used.
    CBSep->setEditable(true);
    CBSep->addItems({"/", "*", ":", ";", QString(SeparatoreRapporto), "|", "^", "$", "%", "#009"});
    CBCarDec = ElencoNominato(pagina, "CBCarDec");
    // ScriviControlli selects these by position, 0 for the point and 1 for the comma, so the order
    // matters.
    CBCarDec->addItems({".", ","});
    CbExpTitoli = CasellaNominata(pagina, "CbExpTitoli", "Esporta anche i titoli delle colonne");
    CbExpText = CasellaNominata(pagina, "CbExpText", "Esporta anche i testi generici");
    LbLastFile = EtichettaNominata(pagina, "LbLastFile");
    BtCreaFile = Pulsante(pagina, "BtCreaFile", "Crea File", nullptr, InvioPulsante::AncheAttivo);
    BtExcel = Pulsante(pagina, "BtExcel", "Esporta in Excel", nullptr, InvioPulsante::AncheAttivo);
    EdEdita = Pulsante(pagina, "EdEdita", "Edita file", nullptr, InvioPulsante::AncheAttivo);
    layout->addRow(Traduci("Separatore:"), CBSep);
    layout->addRow(Traduci("Carattere decimale:"), CBCarDec);
    layout->addRow(CbExpTitoli);
    layout->addRow(CbExpText);
    layout->addRow(Traduci("Ultimo file:"), LbLastFile);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(BtCreaFile);
    pulsanti->addWidget(BtExcel);
    pulsanti->addWidget(EdEdita);
    layout->addRow(pulsanti);
    connect(BtCreaFile, &QPushButton::clicked, this, &TFinStampaTesto::BtCreaFileClick);
    connect(BtExcel, &QPushButton::clicked, this, &TFinStampaTesto::BtExcelClick);
    connect(EdEdita, &QPushButton::clicked, this, &TFinStampaTesto::EdEditaClick);
}

// Turns the finished dialog into the PDF one by hiding, showing and relabelling controls. It has
// no way back, and is called once at the end of the constructor.
void TFinStampaTesto::ImpostaModoPdf() {
    setWindowTitle(Traduci("Crea PDF"));
    GruppoStampante->setTitle(Traduci("File"));
    Pagine->setTabText(0, Traduci("PDF"));
    if (!Richiesta.SenzaStampante) {
        // The export tab is kept when the request says there is no printer. Being the last one,
        // its removal doesn't shift the indexes of the others. removeTab doesn't delete the page,
        // so its controls can still be read and written by LeggiControlli and ScriviControlli.
        Pagine->removeTab(4);
        PaginaFile->hide();
    }
    SceltaPrint->hide();
    ImpostaStampanteButton->hide();
    EtichettaDriver->hide();
    Driver->hide();
    Percorso->hide();
    EtichettaPercorso->setText(Traduci("File:"));
    Nome->setText(Richiesta.SenzaStampante
                      ? Traduci("Nessuna stampante installata: crea documento in formato PDF")
                      : Traduci("Crea documento in formato PDF"));
    CBFilePDF->show();
    BtCambiaPDF->show();
    CBApriPDF->show();
    StampaButton->setText(Traduci("Crea PDF"));
}

// Loads the settings and brings the dialog to its starting state. The order counts: controls
// first, then printer and orientation, then the measure that may propose landscape, since it reads
// all of these.
void TFinStampaTesto::FormShow() {
    Pagine->setCurrentIndex(0);
    // Keeps the next page change from being taken for a departure from the edit page.
    PaginaPrecedente = 0;
    ImpostazioniStampaTesto imp;
    imp.CartellaPdf = StatoCAD.CartellaTesti;
    imp.Leggi(FileImpostazioniStampa(), Richiesta.Pdf);
    // With no printer the export page stays available even in PDF mode, so its settings are read
    // too.
    if (Richiesta.SenzaStampante)
        imp.LeggiEsportazione(FileImpostazioniStampa());
    ScriviControlli(imp);
    if (Richiesta.Pdf) {
        QString cartella = imp.CartellaPdf.trimmed();
        // An empty folder in the settings falls back to the program's folder.
        if (cartella.isEmpty())
            cartella = StatoCAD.CartellaProgramma;
        // Only the last extension is dropped: "Relazione.v2.txt" gives "Relazione.v2", and the
        // field then ends in "Relazione.v2.PDF". With no usable name, the translation of "Dati" is
        // taken.
        QString nome = QFileInfo(Richiesta.FilePdf).completeBaseName();
        if (nome.isEmpty())
            nome = Traduci("Dati");
        CBFilePDF->setEditText(AggiungiBarraFinale(cartella) + nome + QStringLiteral(".PDF"));
        CBApriPDF->setChecked(imp.ApriPdf);
    } else {
        // The empty name must be skipped: QPrinter would take it as a request to write a PDF
        // instead of using a printer.
        if (!imp.Stampante.isEmpty())
            Stampante.setPrinterName(imp.Stampante);
        MostraStampante();
    }
    // Set after the printer's name, so that the stored orientation has the last word over the one
    // the chosen printer comes with. A stored 0 is landscape; other values are portrait.
    Stampante.setPageOrientation(imp.Orientamento == 0 ? QPageLayout::Landscape
                                                       : QPageLayout::Portrait);
    OrVerticale->setChecked(imp.Orientamento != 0);
    OrOrizzontale->setChecked(imp.Orientamento == 0);
    // Remembers the orientation as it was stored, for ImpostazioniDaRicordare to write back if
    // landscape is merely proposed.
    OrientamentoLetto = imp.Orientamento;
    OrientamentoProposto = false;
    // The wait window of a long report delivers the dialog's own events before it is up, and
    // its layout would shrink it to the width of its labels still empty: it keeps the size it
    // was given for its showing.
    const QSize dimensione = size();
    // Reads the controls and the printer's sheet through LeggiControlli and PaginaDelRapporto, so
    // both must be set by now. It is false only when the user stopped the measure.
    const bool misurato = ProponiOrientamento();
    resize(dimensione);
    if (!misurato) {
        // The user stopped the measure of a long report: the dialog closes as soon as it is up,
        // nothing printed, nothing written.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    // Needed here because checking boxes by program doesn't emit "clicked", the signal that
    // otherwise brings this method into play.
    AbilitaControlli();
}

// The sheet used for measuring: a portrait A4 without margins for a PDF, the printer's own layout
// otherwise. Only this copy is turned, so trying landscape leaves the printer as it is.
QPageLayout TFinStampaTesto::PaginaDelRapporto(bool orizzontale) const {
    QPageLayout pagina =
        Richiesta.Pdf ? QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF())
                      : Stampante.pageLayout();
    pagina.setOrientation(orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
    return pagina;
}

std::optional<MisuraRapporto> TFinStampaTesto::MisuraSullaPagina(bool orizzontale,
                                                                 AttesaRapporto& attesa) const {
    // The error text is dropped on purpose of the callers: they only look at whether there is a
    // measure, and printing reports its own errors.
    QString errore;
    return MisuraRapportoSuPagina(Linee, LeggiControlli(), PaginaDelRapporto(orizzontale), errore,
                                  &attesa);
}

// Measures the report on the current orientation and, if portrait cannot take it whole, on
// landscape too, which it selects when it does better. Returns false only if the user stopped the
// wait; a measure that fails for another reason still returns true, with no message in the label.
bool TFinStampaTesto::ProponiOrientamento() {
    // One wait object serves both measures, so a stop during either of them is seen by the check
    // at the end.
    AttesaRapporto attesa(Linee.size());
    std::optional<MisuraRapporto> misura = MisuraSullaPagina(OrOrizzontale->isChecked(), attesa);
    // A font chosen smaller than CarattereMinimoRapporto becomes the limit itself; otherwise a
    // report painted at exactly the user's size would count as shrunk. The 0.05 below absorbs
    // rounding: with a limit of 8 pt, 7.96 still passes, while 7.9 makes landscape worth
    // measuring.
    const double minimo =
        std::min(CarattereMinimoRapporto, LeggiControlli().FonteBase().pointSizeF());
    // Landscape is measured only for a report that portrait does not take whole.
    if (OrVerticale->isChecked() && misura &&
        (misura->RighePerRiga > 1 || misura->Punti < minimo - 0.05)) {
        const std::optional<MisuraRapporto> orizzontale = MisuraSullaPagina(true, attesa);
        // Landscape wins with fewer lines for each row, say 2 instead of 3, whatever the font
        // size. With the same number of lines it must gain more than 0.05 pt: from 6.0 to 6.04 is
        // not enough, to 6.1 is.
        if (orizzontale && (orizzontale->RighePerRiga < misura->RighePerRiga ||
                            (orizzontale->RighePerRiga == misura->RighePerRiga &&
                             orizzontale->Punti > misura->Punti + 0.05))) {
            // The button drives the measures and the settings, the printer's layout drives the
            // printed sheet; both have to turn together.
            OrOrizzontale->setChecked(true);
            Stampante.setPageOrientation(QPageLayout::Landscape);
            OrientamentoProposto = true;
            misura = orizzontale;
        }
    }
    // Checked before the label is touched: after a stop the caller closes the dialog, and a
    // partial measure must not be shown.
    if (attesa.Interrotta())
        return false;
    MostraAdattamento(misura);
    return true;
}

// Measures again on the orientation now checked and updates the label. Called after a change of
// orientation or font; if there is no measure the label is hidden.
void TFinStampaTesto::MostraAdattamento() {
    AttesaRapporto attesa(Linee.size());
    MostraAdattamento(MisuraSullaPagina(OrOrizzontale->isChecked(), attesa));
}

// Chooses the messages on how the report fits. The proposal of landscape and the rows continued on
// several lines can appear together; the message on the reduced font appears only when neither of
// them applies. With no measure there is no text.
void TFinStampaTesto::MostraAdattamento(const std::optional<MisuraRapporto>& misura) {
    const ImpostazioniStampaTesto imp = LeggiControlli();
    QStringList testi;
    // The size told is the painted one cut to a tenth, never above it.
    const QString punti =
        misura ? QString::number(std::floor(misura->Punti * 10 + 1e-6) / 10, 'f', 1) : QString();
    if (misura && OrientamentoProposto)
        testi << TraduciFormato("Il rapporto è più largo della pagina verticale: è proposta la "
                                "pagina orizzontale (carattere di %s pt).",
                                {punti});
    if (misura && misura->RighePerRiga > 1)
        testi << TraduciFormato("Ogni riga della tabella, più larga della pagina, continua su %s "
                                "righe (carattere di %s pt).",
                                {QString::number(misura->RighePerRiga), punti});
    else if (misura && !OrientamentoProposto &&
             misura->Punti < std::min(CarattereMinimoRapporto, imp.FonteBase().pointSizeF()) - 0.05)
        testi << TraduciFormato("Il rapporto è più largo della pagina: è stampato con il "
                                "carattere di %s pt.",
                                {punti});
    LbAdattamento->setText(testi.join(u' '));
    // Hidden when empty, so that it takes no room in the page's layout.
    LbAdattamento->setVisible(!testi.isEmpty());
}

// The settings to write in the file, as opposed to those to print with. While landscape is only a
// proposal the stored orientation is kept: with 1 (portrait) stored and landscape proposed, this
// report is printed with 0 but 1 is saved. A click on an orientation button ends the proposal, and
// the choice is then saved.
ImpostazioniStampaTesto TFinStampaTesto::ImpostazioniDaRicordare() const {
    ImpostazioniStampaTesto imp = LeggiControlli();
    if (OrientamentoProposto)
        imp.Orientamento = OrientamentoLetto;
    return imp;
}

// The counterpart of LeggiControlli: a setting shown here must also be read there, or it goes back
// to its default at the next saving.
void TFinStampaTesto::ScriviControlli(const ImpostazioniStampaTesto& imp) {
    QFont base = imp.FonteBase();
    MostraFonteBase(base, imp.ColoreBase());
    // The labels keep the texts as stored, even a size the font could not take.
    NomeFonte->setText(imp.NomeFonte);
    Dimensione->setText(imp.DimensioneFonte);
    Effetti->setText(imp.StileFonte);
    Colore->setText(imp.ColoreFonte);
    MargSup->setValue(imp.MargSup);
    MargInf->setValue(imp.MargInf);
    MargDx->setValue(imp.MargDx);
    MargSx->setValue(imp.MargSx);
    GrigliaVerticale->setChecked(imp.GrigliaVerticale);
    GrigliaOrizzontale->setChecked(imp.GrigliaOrizzontale);
    LineeEsterne->setChecked(imp.LineeEsterne);
    // A negative distance means "from the font" and is shown as an empty field, which displays the
    // placeholder. LeggiControlli turns the empty field back into "-1", so the setting survives
    // the round trip.
    DistGriglia->setText(imp.DistanzaRighe() < 0 ? QString() : imp.DistGriglia);
    StampaIntestazione->setChecked(imp.StampaIntestazione);
    Seleziona(AllineamentoInt, imp.AllineamentoInt);
    StringaIntestazione->setPlainText(imp.RigheIntestazione.join(u'\n'));
    Seleziona(PrimaOTutte, imp.PrimaOTutte);
    // The member holds the whole font setting, colour included; the edit below only displays the
    // font. LeggiControlli takes the member and not the edit's font.
    FonteIntestazioneCorrente = imp.FonteIntestazione;
    StringaIntestazione->setFont(imp.FonteIntestazione.Fonte());
    InserireBmp->setChecked(imp.InserireBmp);
    NomeFile->setText(imp.NomeFileBmp);
    // A stored picture that no longer loads is reported at once by CaricaImmagine, then its name
    // is cleared and the box unchecked, so that the header doesn't ask for a missing bitmap.
    if (!imp.NomeFileBmp.trimmed().isEmpty() && !CaricaImmagine(imp.NomeFileBmp.trimmed())) {
        NomeFile->clear();
        InserireBmp->setChecked(false);
    }
    Seleziona(PosizioneBmp, imp.PosizioneBmp);
    BmpLarghezza->setText(imp.LarghezzaBmp);
    BmpAltezza->setText(imp.AltezzaBmp);
    Seleziona(Cornice, imp.Cornice);
    CorniceArrotondata->setChecked(imp.CorniceArrotondata);
    OmbraCornice->setChecked(imp.OmbraCornice);
    InserireDataOra->setChecked(imp.InserireDataOra);
    FormatoDataOra->setText(imp.FormatoDataOra);
    Seleziona(PosizioneDataOra, imp.PosizioneDataOra);
    DimDataOra->setValue(imp.DimDataOra);
    StampaPieDiPagina->setChecked(imp.StampaPieDiPagina);
    StringaPieDiPagina->setText(imp.TestoPieDiPagina);
    FontePieCorrente = imp.FontePieDiPagina;
    StringaPieDiPagina->setFont(imp.FontePieDiPagina.Fonte());
    Seleziona(AllineamentoPie, imp.AllineamentoPie);
    InserirePagina->setChecked(imp.InserirePagina);
    FormatoPagina->setText(imp.FormatoPagina);
    Seleziona(PosizionePagina, imp.PosizionePagina);
    InizioPagina->setValue(imp.InizioPagina);
    Seleziona(Separatore, imp.Separatore);
    Seleziona(TutteONoPrima, imp.TutteONoPrima);
    CBSep->setEditText(imp.SeparatoreFile);
    // Anything other than a point selects the comma, an empty setting included.
    CBCarDec->setCurrentIndex(imp.CarDec == QStringLiteral(".") ? 0 : 1);
    CbExpTitoli->setChecked(imp.EsportaTitoli);
    CbExpText->setChecked(imp.EsportaTesti);
    LbLastFile->setText(imp.UltimoFile);
}

// Takes a snapshot of the controls, disabled and hidden ones included, so an option switched off
// keeps its details for the next time. It changes nothing in the dialog and can be called at any
// moment after the pages are built.
ImpostazioniStampaTesto TFinStampaTesto::LeggiControlli() const {
    ImpostazioniStampaTesto imp;
    imp.Stampante = Stampante.printerName();
    imp.ApriPdf = CBApriPDF->isChecked();
    // What is remembered for PDFs is the folder, not the whole name; an empty field gives the
    // texts folder.
    imp.CartellaPdf = CBFilePDF->currentText().trimmed().isEmpty()
                          ? StatoCAD.CartellaTesti
                          : CartellaDi(CBFilePDF->currentText().trimmed());
    imp.Orientamento = OrOrizzontale->isChecked() ? 0 : 1;
    // The four labels are the store of the base font: whatever changes it has to write them, as
    // MostraFonteBase does.
    imp.NomeFonte = NomeFonte->text();
    imp.DimensioneFonte = Dimensione->text();
    imp.StileFonte = Effetti->text();
    imp.ColoreFonte = Colore->text();
    imp.MargSup = MargSup->value();
    imp.MargInf = MargInf->value();
    imp.MargDx = MargDx->value();
    imp.MargSx = MargSx->value();
    imp.GrigliaVerticale = GrigliaVerticale->isChecked();
    imp.GrigliaOrizzontale = GrigliaOrizzontale->isChecked();
    imp.LineeEsterne = LineeEsterne->isChecked();
    imp.DistGriglia = DistGriglia->text().trimmed().isEmpty() ? QStringLiteral("-1")
                                                              : DistGriglia->text().trimmed();
    imp.StampaIntestazione = StampaIntestazione->isChecked();
    imp.AllineamentoInt = AllineamentoInt->checkedId();
    imp.RigheIntestazione = StringaIntestazione->toPlainText().split(u'\n');
    // Splitting an empty text gives one empty row and not zero rows; without this the header would
    // gain a blank line.
    if (StringaIntestazione->toPlainText().isEmpty())
        imp.RigheIntestazione.clear();
    imp.PrimaOTutte = PrimaOTutte->checkedId();
    imp.FonteIntestazione = FonteIntestazioneCorrente;
    imp.InserireBmp = InserireBmp->isChecked();
    imp.NomeFileBmp = NomeFile->text().trimmed();
    imp.PosizioneBmp = PosizioneBmp->checkedId();
    imp.LarghezzaBmp = BmpLarghezza->text();
    imp.AltezzaBmp = BmpAltezza->text();
    imp.Cornice = Cornice->checkedId();
    imp.CorniceArrotondata = CorniceArrotondata->isChecked();
    imp.OmbraCornice = OmbraCornice->isChecked();
    imp.InserireDataOra = InserireDataOra->isChecked();
    imp.FormatoDataOra = FormatoDataOra->text().trimmed();
    imp.PosizioneDataOra = PosizioneDataOra->checkedId();
    imp.DimDataOra = DimDataOra->value();
    imp.StampaPieDiPagina = StampaPieDiPagina->isChecked();
    imp.TestoPieDiPagina = StringaPieDiPagina->text();
    imp.FontePieDiPagina = FontePieCorrente;
    imp.AllineamentoPie = AllineamentoPie->checkedId();
    imp.InserirePagina = InserirePagina->isChecked();
    imp.FormatoPagina = FormatoPagina->text();
    imp.PosizionePagina = PosizionePagina->checkedId();
    imp.InizioPagina = InizioPagina->value();
    imp.Separatore = Separatore->checkedId();
    imp.TutteONoPrima = TutteONoPrima->checkedId();
    imp.SeparatoreFile = CBSep->currentText();
    imp.CarDec = CBCarDec->currentText();
    imp.UltimoFile = LbLastFile->text();
    imp.EsportaTitoli = CbExpTitoli->isChecked();
    imp.EsportaTesti = CbExpText->isChecked();
    return imp;
}

// Writes a font and colour into the labels that LeggiControlli reads back, so calling this is what
// makes a new font effective. The size is written in whole points.
void TFinStampaTesto::MostraFonteBase(const QFont& fonte, const QColor& colore) {
    ColoreFonteBase = colore;
    NomeFonte->setText(fonte.family());
    Dimensione->setText(QString::number(fonte.pointSize()));
    Effetti->setText(TestoStileFonte(fonte));
    Colore->setText(TestoDaColore(colore));
}

// Shows the printer that Stampante really holds, so it must be called after each change of
// printer. With no printer the name is replaced by a message.
void TFinStampaTesto::MostraStampante() {
    const QPrinterInfo info(Stampante);
    Nome->setText(Stampante.printerName().isEmpty() ? Traduci("Nessuna stampante installata")
                                                    : Stampante.printerName());
    Driver->setText(info.makeAndModel());
    Percorso->setText(info.location());
}

// Enables controls in two levels: a detail is usable only if its own box and the box of the header
// or footer are both checked. With the header off, for instance, the bitmap's fields are grey even
// if InserireBmp is still checked. No value is changed.
void TFinStampaTesto::AbilitaControlli() {
    const bool intestazione = StampaIntestazione->isChecked();
    const bool bmp = intestazione && InserireBmp->isChecked();
    const bool data = intestazione && InserireDataOra->isChecked();
    for (QWidget* controllo :
         {static_cast<QWidget*>(StringaIntestazione),
          static_cast<QWidget*>(FonteIntestazioneButton), static_cast<QWidget*>(InserireBmp),
          static_cast<QWidget*>(CorniceArrotondata), static_cast<QWidget*>(OmbraCornice),
          static_cast<QWidget*>(InserireDataOra)})
        controllo->setEnabled(intestazione);
    // A button group is not a widget and cannot be disabled as a whole, so its buttons are taken
    // one by one.
    for (QButtonGroup* gruppo : {AllineamentoInt, PrimaOTutte, Cornice})
        for (QAbstractButton* pulsante : gruppo->buttons())
            pulsante->setEnabled(intestazione);
    for (QWidget* controllo :
         {static_cast<QWidget*>(Immagine), static_cast<QWidget*>(NomeFile),
          static_cast<QWidget*>(SfogliaButton), static_cast<QWidget*>(BmpLarghezza),
          static_cast<QWidget*>(BmpAltezza)})
        controllo->setEnabled(bmp);
    for (QAbstractButton* pulsante : PosizioneBmp->buttons())
        pulsante->setEnabled(bmp);
    FormatoDataOra->setEnabled(data);
    DimDataOra->setEnabled(data);
    for (QAbstractButton* pulsante : PosizioneDataOra->buttons())
        pulsante->setEnabled(data);
    const bool pie = StampaPieDiPagina->isChecked();
    const bool numero = pie && InserirePagina->isChecked();
    for (QWidget* controllo :
         {static_cast<QWidget*>(StringaPieDiPagina), static_cast<QWidget*>(FontePieDiPaginaButton),
          static_cast<QWidget*>(InserirePagina)})
        controllo->setEnabled(pie);
    for (QButtonGroup* gruppo : {AllineamentoPie, Separatore, TutteONoPrima})
        for (QAbstractButton* pulsante : gruppo->buttons())
            pulsante->setEnabled(pie);
    FormatoPagina->setEnabled(numero);
    InizioPagina->setEnabled(numero);
    for (QAbstractButton* pulsante : PosizionePagina->buttons())
        pulsante->setEnabled(numero);
}

// Keeps the edit page and Linee in step: leaving the page takes the edited text, entering it shows
// the rows as they are now.
void TFinStampaTesto::PagineChange(int indice) {
    // Valid in PDF mode as well, because the only tab removed there comes after this one.
    constexpr int PaginaEdita = 3;
    if (PaginaPrecedente == PaginaEdita && indice != PaginaEdita)
        PrendiTestoEditato();
    PaginaPrecedente = indice;
    if (indice != PaginaEdita)
        return;
    // A table report is recognised by its first row beginning with the field separator. An empty
    // report is treated as plain text.
    const bool tabella = !Linee.isEmpty() && Linee[0].startsWith(SeparatoreRapporto);
    PannelloColonne->setVisible(tabella);
    Testo->setVisible(!tabella);
    if (tabella) {
        RiempiListaColonne();
        ListaColonne->setFocus();
        return;
    }
    // The text is shown in the font and colour chosen on the first page, read again at each entry
    // because they may have changed meanwhile.
    QFont fonte = LeggiControlli().FonteBase();
    Testo->setFont(fonte);
    QPalette tavolozza = Testo->palette();
    tavolozza.setColor(QPalette::Text, ColoreDaTesto(Colore->text()));
    Testo->setPalette(tavolozza);
    Testo->setPlainText(Linee.join(u'\n'));
    // Raised only once the edit holds the report's rows; from here PrendiTestoEditato may replace
    // Linee with its contents.
    TestoInModifica = true;
    Testo->moveCursor(QTextCursor::Start);
    Testo->setFocus();
}

// Moves the edited text into Linee; called when the edit page is left and before printing or
// previewing, which can be asked for from that page. The flag protects reports whose text was not
// loaded in the edit: for a table, the empty edit would replace the whole report with one blank
// row.
void TFinStampaTesto::PrendiTestoEditato() {
    if (!TestoInModifica)
        return;
    Linee = Testo->toPlainText().split(u'\n');
    TestoInModifica = false;
}

// Fills the list from the column rows of the report. Row 0 of the list is Linee[1], since Linee[0]
// is the report's first row.
void TFinStampaTesto::RiempiListaColonne() {
    // Building the items would otherwise emit itemChanged, and ListaColonneClickCheck would write
    // in the rows while they are being read.
    const QSignalBlocker blocco(ListaColonne);
    ListaColonne->clear();
    // The declared number of columns is limited to the rows that exist after the first: 5 columns
    // declared in a report of 3 rows give 2 items, and no row past the end is read.
    const int n = std::min<int>(NumeroColonneRapporto(Linee), int(Linee.size()) - 1);
    for (int i = 1; i <= n; ++i) {
        // Field 4 of a column's row is the text shown for it.
        auto* voce = new QListWidgetItem(CampoRapporto(Linee[i], 4), ListaColonne);
        voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        voce->setFlags(voce->flags() & ~Qt::ItemIsDropEnabled);
        // Field 2 equal to "C" marks a column to print; any other content leaves the item
        // unchecked.
        voce->setCheckState(CampoRapporto(Linee[i], 2) == u'C' ? Qt::Checked : Qt::Unchecked);
    }
}

// The list is filled again from Linee even if nothing moved, so it shows the order the report
// really has. `su` is -1 for a drop outside the items.
void TFinStampaTesto::ListaColonneDragDrop(int da, int su) {
    SpostaColonnaRapporto(Linee, da, su);
    RiempiListaColonne();
}

// Writes the check mark straight into the report's rows, by the column's position in the list
// counted from 0.
void TFinStampaTesto::ListaColonneClickCheck(QListWidgetItem* voce) {
    ImpostaStampaColonna(Linee, ListaColonne->row(voce), voce->checkState() == Qt::Checked);
}

// Opens or closes the printer list, according to whether it is visible now. CBPrintChange uses it
// too, to close the list after a choice.
void TFinStampaTesto::SceltaPrintClick() {
    if (CBPrint->isVisible()) {
        CBPrint->hide();
        Nome->show();
        SceltaPrint->setText(QStringLiteral("<<"));
        return;
    }
    CBPrint->clear();
    // The names are asked for at each opening, so a printer added while the dialog is up appears
    // in the list.
    CBPrint->addItems(QPrinterInfo::availablePrinterNames());
    // If the current printer is not among them, findText gives -1 and the list opens with nothing
    // selected.
    CBPrint->setCurrentIndex(CBPrint->findText(Stampante.printerName()));
    Nome->hide();
    CBPrint->show();
    SceltaPrint->setText(QStringLiteral(">>"));
}

void TFinStampaTesto::CBPrintChange(int indice) {
    const QString scelta = CBPrint->itemText(indice);
    Stampante.setPrinterName(scelta);
    // QPrinter keeps its previous printer when the name is not valid, without reporting an error.
    // Comparing the name afterwards is how a failed choice is noticed; case and outer spaces don't
    // count.
    if (Stampante.printerName().trimmed().compare(scelta.trimmed(), Qt::CaseInsensitive) != 0)
        MostraMessaggio(Traduci("La stampante selezionata non esiste o non e' disponibile al "
                                "momento"),
                        MB_OK | MB_ICONWARNING);
    // The orientation is read back from the printer's layout, so that the buttons agree with the
    // printer now in use.
    const bool orizzontale = Stampante.pageLayout().orientation() == QPageLayout::Landscape;
    OrOrizzontale->setChecked(orizzontale);
    OrVerticale->setChecked(!orizzontale);
    MostraStampante();
    // The list is open at this point, so this call closes it and brings the name label back,
    // already updated by MostraStampante.
    SceltaPrintClick();
}

void TFinStampaTesto::ImpostaStampanteButtonClick() {
    QPageSetupDialog impostazioni(&Stampante, this);
    // The dialog works directly on Stampante. Its result isn't needed: after a cancel the layout
    // is unchanged and reading it back below gives the same orientation.
    impostazioni.exec();
    const bool orizzontale = Stampante.pageLayout().orientation() == QPageLayout::Landscape;
    OrOrizzontale->setChecked(orizzontale);
    OrVerticale->setChecked(!orizzontale);
    MostraStampante();
}

// Applies the user's choice to the printer, then sets the buttons from the printer's layout, so
// that they show the orientation in force even if the request was not taken.
void TFinStampaTesto::OrientamentoClick() {
    Stampante.setPageOrientation(OrOrizzontale->isChecked() ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait);
    const bool orizzontale = Stampante.pageLayout().orientation() == QPageLayout::Landscape;
    OrOrizzontale->setChecked(orizzontale);
    OrVerticale->setChecked(!orizzontale);
    // The user has now decided: the proposal's message must go, and ImpostazioniDaRicordare will
    // save this orientation. It has to come before the label is updated, which looks at this flag.
    OrientamentoProposto = false;
    MostraAdattamento();
}

// Asks for the font and then for its colour. Cancelling the font leaves everything as it was;
// cancelling the colour keeps the new font with the old colour, since the colour dialog then
// returns an invalid one.
void TFinStampaTesto::ImpostaFonteButtonClick() {
    const ImpostazioniStampaTesto imp = LeggiControlli();
    bool ok = false;
    const QFont fonte = QFontDialog::getFont(&ok, imp.FonteBase(), this, Traduci("Carattere"));
    if (!ok)
        return;
    const QColor colore =
        QColorDialog::getColor(ColoreDaTesto(Colore->text()), this, Traduci("Colore"));
    MostraFonteBase(fonte, colore.isValid() ? colore : ColoreDaTesto(Colore->text()));
    // The size of the font decides whether the report fits, so the measure and its message are
    // renewed.
    MostraAdattamento();
}

// Changes the header's font in its member, the one LeggiControlli reads, then in the edit for
// display. The two cancels work as for the base font. No new measure is made.
void TFinStampaTesto::FonteIntestazioneButtonClick() {
    bool ok = false;
    const QFont fonte =
        QFontDialog::getFont(&ok, FonteIntestazioneCorrente.Fonte(), this, Traduci("Fonte"));
    if (!ok)
        return;
    const QColor colore =
        QColorDialog::getColor(FonteIntestazioneCorrente.ColoreQt(), this, Traduci("Colore"));
    FonteIntestazioneCorrente.DaFonte(
        fonte, colore.isValid() ? colore : FonteIntestazioneCorrente.ColoreQt());
    StringaIntestazione->setFont(FonteIntestazioneCorrente.Fonte());
}

// The same steps for the footer, on FontePieCorrente and its single-line field.
void TFinStampaTesto::FontePieDiPaginaButtonClick() {
    bool ok = false;
    const QFont fonte = QFontDialog::getFont(&ok, FontePieCorrente.Fonte(), this, Traduci("Fonte"));
    if (!ok)
        return;
    const QColor colore =
        QColorDialog::getColor(FontePieCorrente.ColoreQt(), this, Traduci("Colore"));
    FontePieCorrente.DaFonte(fonte, colore.isValid() ? colore : FontePieCorrente.ColoreQt());
    StringaPieDiPagina->setFont(FontePieCorrente.Fonte());
}

// Tries the file and shows its picture in the small box. On failure it gives the message and
// empties the box, but leaves the name field alone: clearing it is up to the caller.
bool TFinStampaTesto::CaricaImmagine(const QString& file) {
    QImage immagine;
    if (!immagine.load(file)) {
        MostraErrore(TraduciFormato(QStringLiteral("Impossibile caricare il file %s"), {file}) +
                         QStringLiteral("\n(") + Traduci("formato dell'immagine non riconosciuto") +
                         u')',
                     MB_OK | MB_ICONERROR);
        Immagine->clear();
        return false;
    }
    // The proportions are kept within the 48 by 48 box: a picture of 200 by 100 becomes 48 by 24.
    Immagine->setPixmap(QPixmap::fromImage(immagine.scaled(Immagine->size(), Qt::KeepAspectRatio)));
    return true;
}

void TFinStampaTesto::SfogliaButtonClick() {
    const QString file =
        UI().ScegliFileDaAprire(Traduci("Sfoglia"), CartellaDi(NomeFile->text()),
                                Traduci("Files BMP") + QStringLiteral(" (*.bmp);;") +
                                    Traduci("Tutti i files") + QStringLiteral(" (*)"));
    // An empty name means that the user cancelled; the present picture stays.
    if (file.trimmed().isEmpty())
        return;
    // Written before the attempt and cleared again if the picture doesn't load, so the field
    // doesn't keep a name that could not be read.
    NomeFile->setText(file.trimmed());
    if (!CaricaImmagine(file.trimmed()))
        NomeFile->clear();
}

namespace {

// A positive size in mm; otherwise the field's message and the focus back.
bool ControllaMisura(QLineEdit* campo, const char* nonNumero, const char* nonPositivo) {
    bool ok = false;
    // The conversion doesn't follow the user's language: "12.5" is a number, "12,5" is not. An
    // empty field isn't one either.
    const double valore = campo->text().trimmed().toDouble(&ok);
    if (ok && valore > 0)
        return true;
    // `ok` tells the two cases apart here: a number that is zero or negative gets the second
    // message, a text that is no number the first.
    MostraMessaggio(Traduci(QString::fromUtf8(ok ? nonPositivo : nonNumero)),
                    MB_OK | MB_ICONWARNING);
    campo->setFocus();
    return false;
}

} // namespace

// Returns true for a valid height in mm, and can be called directly as well as by the field's
// signal.
bool TFinStampaTesto::BmpAltezzaExit() {
    return ControllaMisura(BmpAltezza, "L'altezza non e' corretta",
                           "L'altezza deve essere maggiore di zero");
}

bool TFinStampaTesto::BmpLarghezzaExit() {
    return ControllaMisura(BmpLarghezza, "La larghezza non e' corretta",
                           "La larghezza deve essere maggiore di zero");
}

// An empty field is accepted, since it stands for rows that follow the font. Otherwise only the
// number's form is checked, not its sign; unlike the bitmap's sizes, the focus is not sent back to
// the field.
bool TFinStampaTesto::DistGrigliaExit() {
    bool ok = DistGriglia->text().trimmed().isEmpty();
    if (!ok)
        DistGriglia->text().trimmed().toDouble(&ok);
    if (!ok)
        MostraMessaggio(Traduci("La distanza tra le righe non e' corretta"),
                        MB_OK | MB_ICONWARNING);
    return ok;
}

// Prints, or hands over to CreaPdf. After a print the dialog closes whether or not it succeeded, a
// failure having been reported first.
void TFinStampaTesto::StampaButtonClick() {
    // The button can be pressed while the edit page is open, with no page change to collect the
    // text.
    PrendiTestoEditato();
    if (Richiesta.Pdf) {
        CreaPdf();
        return;
    }
    // Two sets of settings on purpose: this one, with the orientation now checked, is for the
    // print; the one written in the file may keep the stored orientation instead. The file is
    // written before printing, so the choices are remembered even if the print fails.
    const ImpostazioniStampaTesto imp = LeggiControlli();
    ImpostazioniDaRicordare().Scrivi(FileImpostazioniStampa(), false);
    UI().CursoreAttesa(true);
    Stampante.setDocName(StatoCAD.IntestazioneProgramma);
    // Stated again because the printer may have been changed or set up since the constructor.
    Stampante.setFullPage(true);
    QString errore;
    const bool stampato = StampaRapportoSuDispositivo(Stampante, Linee, imp, QString(), errore);
    // The normal cursor comes back before the message box, which waits for the user.
    UI().CursoreAttesa(false);
    if (!stampato)
        MostraErrore(MessaggioErroreStampa(errore), MB_OK | MB_ICONERROR);
    accept();
}

// Writes the PDF named in the field. A missing name, a refused overwrite or a stop during the work
// return false with the dialog still open. A failed creation returns false too, but after its
// message the dialog closes.
bool TFinStampaTesto::CreaPdf() {
    const QString file = CBFilePDF->currentText().trimmed();
    if (file.isEmpty()) {
        MostraMessaggio(Traduci("Non e' stato specificato il nome del file"),
                        MB_OK | MB_ICONWARNING);
        CBFilePDF->setFocus();
        return false;
    }
    // The question is asked only when the file exists; any answer but "yes" sends the user back to
    // the name.
    if (QFileInfo::exists(file) &&
        MostraMessaggio(
            TraduciFormato(QStringLiteral("Il file %s esiste gia'! Sovrascriverlo?"), {file}),
            MB_YESNO | MB_ICONQUESTION) != IDYES) {
        CBFilePDF->setFocus();
        return false;
    }
    const ImpostazioniStampaTesto imp = LeggiControlli();
    UI().CursoreAttesa(true);
    QString errore;
    AttesaRapporto attesa(Linee.size());
    // The same wait object is handed to the creation and asked afterwards, which tells a stop by
    // the user from a real error: both leave `creato` unable to say which it was.
    const bool creato = CreaPdfRapporto(Linee, imp, Richiesta.Titolo, file, errore, &attesa);
    UI().CursoreAttesa(false);
    // Stopped by the user: no file written, and the dialog stays as it was.
    if (attesa.Interrotta())
        return false;
    // Placed after the check for a stop, so an interrupted creation doesn't alter the saved
    // settings. The second argument marks them as those of PDF mode.
    ImpostazioniDaRicordare().Scrivi(FileImpostazioniStampa(), true);
    if (!creato)
        MostraErrore(MessaggioErroreStampa(errore), MB_OK | MB_ICONERROR);
    else
        AnnunciaPdfCreato(file, CBApriPDF->isChecked());
    accept();
    return creato;
}

// Shows the report as the present controls would print it. The dialog stays open and no settings
// are saved.
void TFinStampaTesto::AnteprimaButtonClick() {
    PrendiTestoEditato();
    const ImpostazioniStampaTesto imp = LeggiControlli();
    QString errore;
    // The report's structure is checked first, so a malformed one is explained by a message before
    // the preview window is created.
    if (!AnalizzaRapporto(Linee, errore)) {
        MostraErrore(MessaggioErroreStampa(errore), MB_OK | MB_ICONERROR);
        return;
    }
    // The title goes only to a PDF's preview, just as StampaButtonClick prints with an empty title
    // and CreaPdf passes Richiesta.Titolo.
    TFinAnteprimaTesto anteprima(Linee, imp, Richiesta.Pdf ? Richiesta.Titolo : QString(), this);
    // The window opens only if its pages were composed.
    if (anteprima.Componi())
        anteprima.exec();
}

void TFinStampaTesto::BtCambiaPDFClick() {
    const QString file =
        UI().ScegliFileDaSalvare(Traduci("Salva PDF"), CBFilePDF->currentText(),
                                 Traduci("File PDF") + QStringLiteral(" (*.PDF *.pdf);;") +
                                     Traduci("Tutti i file") + QStringLiteral(" (*)"));
    // After a cancel the name already in the field is kept.
    if (!file.trimmed().isEmpty())
        CBFilePDF->setEditText(file.trimmed());
}

// Asks where to export, starting from the last exported file if it still exists and from the texts
// folder otherwise. Returns an empty string when the user cancels.
QString TFinStampaTesto::ScegliFileEsportazione() {
    const QString ultimo = LbLastFile->text();
    QString file = UI().ScegliFileDaSalvare(
        Traduci("Salva file"), QFileInfo::exists(ultimo) ? ultimo : StatoCAD.CartellaTesti,
        Traduci("File di testo") + QStringLiteral(" (*.TXT *.txt);;") + Traduci("Tutti i file") +
            QStringLiteral(" (*)"));
    // A name without an extension gets one: "dati" becomes "dati.TXT", while "dati.csv" stays as
    // typed.
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".TXT");
    return file;
}

// The common path of both export buttons: asks for the file, writes it and remembers it. False
// means cancelled or failed; the label of the last file then keeps its previous value.
bool TFinStampaTesto::Esporta(const QString& separatore, bool togliSpazi) {
    const QString file = ScegliFileEsportazione();
    if (file.isEmpty())
        return false;
    OpzioniEsportazione opzioni;
    opzioni.Separatore = separatore;
    // The file uses a single character; the comma is the fallback if the list has no text.
    opzioni.CarDec = CBCarDec->currentText().isEmpty() ? u',' : CBCarDec->currentText()[0];
    opzioni.TogliSpaziFinali = togliSpazi;
    opzioni.TestiGenerali = CbExpText->isChecked();
    opzioni.Titoli = CbExpTitoli->isChecked();
    QString errore;
    if (!EsportaRapportoTesto(Linee, file, opzioni, errore)) {
        MostraErrore(errore, MB_OK | MB_ICONERROR);
        return false;
    }
    // Set before the settings are read just below, because LeggiControlli takes the last file from
    // this label.
    LbLastFile->setText(file);
    // The same condition under which the export page is kept by ImpostaModoPdf.
    if (!Richiesta.Pdf || Richiesta.SenzaStampante)
        LeggiControlli().ScriviEsportazione(FileImpostazioniStampa());
    return true;
}

void TFinStampaTesto::BtCreaFileClick() {
    QString errore;
    // Decoded before the file is asked for, so a wrong separator is reported without making the
    // user choose a name first.
    const std::optional<QString> separatore = DecodificaSeparatore(CBSep->currentText(), errore);
    if (!separatore) {
        MostraErrore(errore, MB_OK | MB_ICONERROR);
        return;
    }
    Esporta(*separatore, false);
}

// Exports with tabs between the fields and trailing spaces removed, whatever separator is chosen
// on the page, then opens the result with the program associated to it.
void TFinStampaTesto::BtExcelClick() {
    if (!Esporta(QStringLiteral("\t"), true))
        return;
    // Esporta has just put the new file in the label; after a failure this line isn't reached, so
    // an older file is not opened by mistake.
    const QString file = LbLastFile->text();
    UI().ApriConProgrammaAssociato(
        file, TraduciFormato(QStringLiteral("Impossibile avviare il foglio di calcolo per "
                                            "il file %s"),
                             {file}));
}

void TFinStampaTesto::EdEditaClick() {
    const QString file = LbLastFile->text();
    // The label can name a file from an earlier session, since deleted, or be empty.
    if (!QFileInfo::exists(file)) {
        MostraMessaggio(Traduci("Nessun file di stampa trovato!"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    ApriFileEditor(file, QString(), true, true);
}

// Runs the dialog modally and returns when it is closed. The outcome isn't passed on: errors have
// already been shown to the user inside the dialog.
void EseguiStampaTesto(QWidget* padre, const RichiestaStampaTesto& richiesta) {
    TFinStampaTesto finestra(richiesta, padre);
    finestra.exec();
}
