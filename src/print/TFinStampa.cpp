/*
 * Runs the command that prints the drawing or turns it into a PDF, together with the graphical
 * pick of the window to print. AvviaComandoStampa opens the dialog, which loads its choices from
 * CAD.INI, saves them before a print or a preview and hands them on as Impostazioni and Pagina.
 * When the user asks to pick the window, the dialog closes but stays alive in Dialogo, and the
 * mouse and keyboard functions at the end collect two corners in Angoli. The pick then reopens the
 * same dialog, so StatoComando.Passo, Dialogo and ModoPdfComando have to stay consistent between
 * the two phases.
 */
#include "print/TFinStampa.h"

#include "forms/ControlliQt.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/CADUcs.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "print/CADPDFFunzioni.h"
#include "print/CADStampaImmagini.h"
#include "print/TFinAnteprima.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

// CAD.INI [STAMPA]: the last print's choices (SmussaImmaginiStampa with them).
namespace StampaIni {
constexpr Impostazione<QString> Stampante{FileImpostazioniCAD, "STAMPA", "Stampante", ""};
constexpr Impostazione<QString> Carta{FileImpostazioniCAD, "STAMPA", "Paper", ""};
constexpr Impostazione<bool> Orizzontale{FileImpostazioniCAD, "STAMPA", "Orient", true};
// Origins, custom scale and corrections are stored as the text of their edits, so a value comes
// back with the digits the user typed.
constexpr Impostazione<QString> OrigineX{FileImpostazioniCAD, "STAMPA", "OrigineX", "0"};
constexpr Impostazione<QString> OrigineY{FileImpostazioniCAD, "STAMPA", "OrigineY", "0"};
// 0 fit to sheet, N a preset, -V custom.
constexpr Impostazione<QString> Scala{FileImpostazioniCAD, "STAMPA", "Scala", "0"};
constexpr Impostazione<int> DimensioneLinee{FileImpostazioniCAD, "STAMPA", "DimLinee", 2};
constexpr Impostazione<QString> CorrezioneX{FileImpostazioniCAD, "STAMPA", "CorrezioneX", "100"};
constexpr Impostazione<QString> CorrezioneY{FileImpostazioniCAD, "STAMPA", "CorrezioneY", "100"};
constexpr Impostazione<bool> ApriPdf{FileImpostazioniCAD, "STAMPA", "OpenPDF", true};
// The PDFs' folder; the texts' folder when missing.
constexpr Impostazione<QString> CartellaPdf{FileImpostazioniCAD, "STAMPA", "DirPDF", "",
                                            PredefinitoDalRecord};
} // namespace StampaIni
// The position in this table is the id of the button in the group Scale. Positions 6 and 10 depend
// on the language, so read a scale through ScalaPreset and not from here.
constexpr int Presets[14] = {50,   100,  200,  250,  500,  1000, 1440,
                             1500, 2000, 2500, 2880, 4000, 5000, 10000};
// One past the last preset, so an id below 14 is a preset and this one is the free edit. Adding a
// preset means moving this id, the loops up to 14 and the layout row of the custom scale.
constexpr int IdPersonalizzata = 14;
constexpr int TastoInvioStampa = 13, TastoEscStampa = 27;

// When empty, NomiStampanti asks Qt for the system's printers; ImpostaElencoStampanti puts another
// source in its place.
ElencoStampanti Stampanti;

// CAD.INI [COORDINATE] Tipo 1 puts north first in the prompts.
bool NordPrimaInStampa() {
    return StatoCAD.OrdineCoordinate == 1;
}

QStringList NomiStampanti() {
    return Stampanti ? Stampanti() : QPrinterInfo::availablePrinterNames();
}

// A number of an edit: "." as decimal separator whatever the locale.
std::optional<double> Numero(const QLineEdit* campo) {
    bool ok = false;
    const double valore = campo->text().trimmed().toDouble(&ok);
    return ok && std::isfinite(valore) ? std::optional<double>(valore) : std::nullopt;
}

// Used where the values are collected for printing: an unreadable edit gives the neutral value
// passed by the caller instead of stopping the print.
double NumeroOppure(const QLineEdit* campo, double predefinito) {
    return Numero(campo).value_or(predefinito);
}

// A coordinate for the window edits: fixed-point with the drawing's decimals.
QString Coordinata(double valore) {
    return QString::number(valore, 'f', StatoCAD.PrecisioneCoordinate);
}

// The dialog while the command lives. It belongs to the main window, which frees it with
// itself when a pick is left for another command and no print follows.
QPointer<TFinStampa> Dialogo;

// The QPointer becomes null when the dialog is destroyed, so calling this twice, or after the main
// window has freed the dialog, does nothing.
void LiberaDialogo() {
    delete Dialogo.data();
}
// The mode of the command in progress. It outlives the closed dialog so that FineSelezioneStampa
// can reopen it in the same mode after the pick.
bool ModoPdfComando = false;

} // namespace

void ImpostaElencoStampanti(ElencoStampanti elenco) {
    Stampanti = std::move(elenco);
}

TFinStampa::TFinStampa(QWidget* genitore) : QDialog(genitore) {
    setObjectName("FinStampa");
    setWindowTitle(Traduci("Stampa"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Stampante.setFullPage(true);
    Stampante.setDocName(QStringLiteral("NORBA - Stampa dxf"));

    auto* stampante = new QGroupBox(Traduci("Stampante:"), this);
    Nome = EtichettaNominata(stampante, "Nome");
    SceltaPrint = Pulsante(stampante, "SceltaPrint", "<<");
    CBPrint = ElencoNominato(stampante, "CBPrint");
    CBPrint->hide();
    ImpostaButton = Pulsante(stampante, "ImpostaButton", "Imposta...");
    DimCarta = ElencoNominato(stampante, "DimCarta");
    DimFoglio = EtichettaNominata(stampante, "DimFoglio");
    Margini = EtichettaNominata(stampante, "Margini");
    OrVerticale = SceltaNominata(stampante, "OrVerticale", "Verticale");
    OrOrizzontale = SceltaNominata(stampante, "OrOrizzontale", "Orizzontale");
    auto* griglia = new QGridLayout(stampante);
    griglia->addWidget(Nome, 0, 0);
    griglia->addWidget(SceltaPrint, 0, 1);
    griglia->addWidget(CBPrint, 1, 0);
    griglia->addWidget(ImpostaButton, 1, 1);
    griglia->addWidget(DimCarta, 2, 0);
    griglia->addWidget(DimFoglio, 2, 1);
    griglia->addWidget(OrVerticale, 3, 0);
    griglia->addWidget(OrOrizzontale, 3, 1);
    griglia->addWidget(Margini, 4, 0, 1, 2);

    auto* scala = new QGroupBox(Traduci("Scala:"), this);
    auto* grigliaScala = new QGridLayout(scala);
    Scale = new QButtonGroup(this);
    // Four buttons to a row: id 6 goes to row 1, column 2. The 14 presets fill rows 0 to 3, which
    // is why the custom scale is placed in row 4.
    for (int i = 0; i < 14; ++i) {
        auto* preset = new QRadioButton(QStringLiteral("1 : %1").arg(Presets[i]), scala);
        preset->setObjectName(QStringLiteral("Scala%1").arg(Presets[i]));
        Scale->addButton(preset, i);
        grigliaScala->addWidget(preset, i / 4, i % 4);
    }
    auto* personalizzata = SceltaNominata(scala, "ScalaPersonalizzata", "Personalizzata: 1 :");
    Scale->addButton(personalizzata, IdPersonalizzata);
    Scala = CampoNominato(scala, "Scala");
    ScalaAuto = CasellaNominata(scala, "ScalaAuto", "Adatta dimensione");
    // The presets keep their natural width, packed on the left: the spare width of the
    // group goes to an empty last column, not between the buttons.
    grigliaScala->setColumnStretch(4, 1);
    auto* rigaPersonalizzata = new QHBoxLayout;
    rigaPersonalizzata->addWidget(personalizzata);
    rigaPersonalizzata->addWidget(Scala);
    rigaPersonalizzata->addWidget(ScalaAuto);
    rigaPersonalizzata->addStretch(1);
    grigliaScala->addLayout(rigaPersonalizzata, 4, 0, 1, 5);

    auto* gbint = RiquadroNominato(this, "gbint", "Intervallo di stampa:");
    auto* grigliaRange = new QGridLayout(gbint);
    Range = new QButtonGroup(this);
    const char* voci[3][2] = {
        {"Visualizza", "Visualizza"}, {"Estensione", "Estensione"}, {"Finestra", "Finestra:"}};
    // The ids 0, 1 and 2 are passed on as the print range by Impostazioni and compared with the
    // constants of ImpostazioniStampaDisegno, so the order of the entries has to match those
    // constants.
    for (int i = 0; i < 3; ++i) {
        auto* voce = new QRadioButton(Traduci(voci[i][1]), gbint);
        voce->setObjectName(voci[i][0]);
        Range->addButton(voce, i);
        grigliaRange->addWidget(voce, i, 0);
    }
    xf1 = CampoNominato(gbint, "xf1");
    yf1 = CampoNominato(gbint, "yf1");
    xf2 = CampoNominato(gbint, "xf2");
    yf2 = CampoNominato(gbint, "yf2");
    SelezFinButton = Pulsante(gbint, "SelezFinButton", "Selez.");
    SelezFinButton->setToolTip(Traduci("Selezione grafica dei punti"));
    RigaEtichettata(grigliaRange, 3, "Da x:", xf1);
    grigliaRange->addWidget(new QLabel(Traduci("y:"), gbint), 3, 2);
    grigliaRange->addWidget(yf1, 3, 3);
    RigaEtichettata(grigliaRange, 4, "A x:", xf2);
    grigliaRange->addWidget(new QLabel(Traduci("y:"), gbint), 4, 2);
    grigliaRange->addWidget(yf2, 4, 3);
    grigliaRange->addWidget(SelezFinButton, 2, 1);

    auto* pagina = new QGroupBox(Traduci("Origine (in decimi di millimetro):"), this);
    OrX = CampoNominato(pagina, "OrX");
    OrY = CampoNominato(pagina, "OrY");
    DimLinee = new QSpinBox(pagina);
    DimLinee->setObjectName("DimLinee");
    DimLinee->setRange(0, 99);
    DimLinee->setToolTip(Traduci("Spessore del pennnino\\linea"));
    CorrezX = CampoNominato(pagina, "CorrezX");
    CorrezY = CampoNominato(pagina, "CorrezY");
    CBOttimizzaImg = CasellaNominata(pagina, "CBOttimizzaImg", "Ottimizza immagini");
    auto* formaPagina = new QFormLayout(pagina);
    formaPagina->addRow(QStringLiteral("X:"), OrX);
    formaPagina->addRow(QStringLiteral("Y:"), OrY);
    formaPagina->addRow(Traduci("Spessore linee:"), DimLinee);
    formaPagina->addRow(Traduci("Correzione X (%):"), CorrezX);
    formaPagina->addRow(Traduci("Correzione Y (%):"), CorrezY);
    formaPagina->addRow(CBOttimizzaImg);

    GruppoFile = new QGroupBox(Traduci("Nome file:"), this);
    NomeF = CampoNominato(GruppoFile, "NomeF");
    SfogliaButton = Pulsante(GruppoFile, "SfogliaButton", "..");
    StampaSuFile = CasellaNominata(GruppoFile, "StampaSuFile", "Stampa su file");
    StampaDaFileButton = Pulsante(GruppoFile, "StampaDaFileButton", "Stampa da file");
    CBApriPdf =
        CasellaNominata(GruppoFile, "CBApriPdf", "Apri il file PDF al termine della creazione");
    auto* grigliaFile = new QGridLayout(GruppoFile);
    grigliaFile->addWidget(NomeF, 0, 0, 1, 2);
    grigliaFile->addWidget(SfogliaButton, 0, 2);
    grigliaFile->addWidget(StampaSuFile, 1, 0);
    // Shares its cell with StampaSuFile: FormShow makes one of the two visible, depending on the
    // PDF mode.
    grigliaFile->addWidget(CBApriPdf, 1, 0);
    grigliaFile->addWidget(StampaDaFileButton, 1, 1);

    StampaButton = Pulsante(this, "StampaButton", "Stampa");
    StampaButton->setDefault(true);
    AnnullaButton = Pulsante(this, "AnnullaButton", "Annulla");
    AnteprimaButton = Pulsante(this, "AnteprimaButton", "Anteprima");
    auto* forma = new QGridLayout(this);
    forma->addWidget(stampante, 0, 0);
    forma->addWidget(pagina, 0, 1);
    forma->addWidget(scala, 1, 0, 1, 2);
    forma->addWidget(gbint, 2, 0);
    forma->addWidget(GruppoFile, 2, 1);
    forma->addLayout(RigaPulsantiPiede({}, {StampaButton, AnteprimaButton, AnnullaButton}), 3, 0, 1,
                     2);

    connect(SceltaPrint, &QPushButton::clicked, this, &TFinStampa::SceltaPrintClick);
    connect(CBPrint, &QComboBox::activated, this, &TFinStampa::CBPrintChange);
    connect(ImpostaButton, &QPushButton::clicked, this, &TFinStampa::ImpostaButtonClick);
    // The activated signal comes from a choice of the user and not from changes made in code, so
    // AggiornaFormatoCarta can refill the list without altering the printer's page size.
    connect(DimCarta, &QComboBox::activated, this, [this] {
        const QPageSize formato = DimCarta->currentData().value<QPageSize>();
        Stampante.setPageSize(formato);
        AggiornaDimensioneFoglio();
    });
    connect(OrOrizzontale, &QRadioButton::clicked, this, [this] { ImpostaOrientamento(true); });
    connect(OrVerticale, &QRadioButton::clicked, this, [this] { ImpostaOrientamento(false); });
    connect(ScalaAuto, &QCheckBox::clicked, this, &TFinStampa::ScalaAutoClick);
    // idClicked is not sent when code checks a button. FormShow therefore calls ScalaAutoClick
    // itself to bring the edit's enabled state into line.
    connect(Scale, &QButtonGroup::idClicked, this, [this](int id) {
        Scala->setEnabled(id == IdPersonalizzata);
        if (id == IdPersonalizzata)
            Scala->setFocus();
    });
    connect(Range, &QButtonGroup::idClicked, this, &TFinStampa::RangeClick);
    // Any result other than Accepted (1) and Rejected (0) tells AvviaComandoStampa to keep the
    // dialog and start the pick of the window.
    connect(SelezFinButton, &QPushButton::clicked, this, [this] { done(3); });
    connect(Scala, &QLineEdit::editingFinished, this, &TFinStampa::ScalaExit);
    connect(CorrezX, &QLineEdit::editingFinished, this, [this] { CorrezioneExit(CorrezX); });
    connect(CorrezY, &QLineEdit::editingFinished, this, [this] { CorrezioneExit(CorrezY); });
    const std::pair<QLineEdit*, const char*> numeri[] = {
        {OrX, "Origine X non valida"},    {OrY, "Origine Y non valida"},
        {xf1, "Coordinata X non valida"}, {xf2, "Coordinata X non valida"},
        {yf1, "Coordinata Y non valida"}, {yf2, "Coordinata Y non valida"}};
    // The lambda captures the pair by value, so it stays usable after the local table is gone.
    for (const auto& numero : numeri)
        connect(numero.first, &QLineEdit::editingFinished, this,
                [this, numero] { NumeroExit(numero.first, numero.second); });
    connect(SfogliaButton, &QPushButton::clicked, this, &TFinStampa::SfogliaButtonClick);
    connect(StampaDaFileButton, &QPushButton::clicked, this, &TFinStampa::StampaDaFileButtonClick);
    connect(StampaButton, &QPushButton::clicked, this, &TFinStampa::StampaButtonClick);
    connect(AnteprimaButton, &QPushButton::clicked, this, &TFinStampa::AnteprimaButtonClick);
    connect(AnnullaButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Turns a button id into the denominator of the scale. Outside the Anglo-Saxon languages id 6
// gives 1250 instead of 1440, and id 10 gives 3000 instead of 2880. An id outside the presets,
// such as the -1 of a group with nothing checked, gives 0.
int TFinStampa::ScalaPreset(int id) const {
    if (id == 6 && !LinguaAngloSassone())
        return 1250;
    if (id == 10 && !LinguaAngloSassone())
        return 3000;
    return id >= 0 && id < 14 ? Presets[id] : 0;
}

// Refreshes the two labels from the printer's current layout, so it has to follow each change of
// size, orientation or printer. The sheet is measured in millimetres and divided by 10: an upright
// A4 of 210 x 297 mm reads 21.00 x 29.70. The margins from Pagina are in tenths of a millimetre
// and are divided by 100, so 50 reads 0.50.
void TFinStampa::AggiornaDimensioneFoglio() {
    const QSizeF foglio = Stampante.pageLayout().fullRect(QPageLayout::Millimeter).size();
    DimFoglio->setText(QStringLiteral("(H x L) %1 x %2 cm.")
                           .arg(QString::number(foglio.width() / 10, 'f', 2),
                                QString::number(foglio.height() / 10, 'f', 2)));
    const PaginaStampaDisegno pagina = Pagina();
    const auto cm = [](double decimi) { return QString::number(decimi / 100, 'f', 2); };
    Margini->setText(TraduciFormato(
        "Margini (cm): sinistro %s, destro %s, alto %s, basso %s",
        {cm(pagina.Sinistro), cm(pagina.Destro), cm(pagina.Alto), cm(pagina.Basso)}));
}

// Rebuilds the paper list for the current printer. When the printer reports no sizes, a fixed set
// of common ones is offered, so that there is still something to choose.
void TFinStampa::AggiornaFormatoCarta() {
    DimCarta->clear();
    QList<QPageSize> formati = QPrinterInfo(Stampante).supportedPageSizes();
    if (formati.isEmpty())
        for (auto id : {QPageSize::A4, QPageSize::A3, QPageSize::A2, QPageSize::A1, QPageSize::A0,
                        QPageSize::Letter, QPageSize::Legal})
            formati.append(QPageSize(id));
    for (const QPageSize& formato : formati)
        DimCarta->addItem(formato.name(), QVariant::fromValue(formato));
    // The match is by name. If the current size is not in the list the index is -1 and the combo
    // shows no choice, while the printer keeps the size it had.
    const int attuale = DimCarta->findText(Stampante.pageLayout().pageSize().name());
    DimCarta->setCurrentIndex(attuale);
    AggiornaDimensioneFoglio();
}

// Keeps the two radio buttons and the printer in agreement. Setting the buttons from code does not
// send clicked, so the connected lambdas are not called back.
void TFinStampa::ImpostaOrientamento(bool orizzontale) {
    OrOrizzontale->setChecked(orizzontale);
    OrVerticale->setChecked(!orizzontale);
    Stampante.setPageOrientation(orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
    AggiornaDimensioneFoglio();
}

// With the fit to the sheet on, no scale can be chosen. With it off, the free edit becomes
// available only if the custom button is the one checked.
void TFinStampa::ScalaAutoClick() {
    const bool adatta = ScalaAuto->isChecked();
    for (QAbstractButton* pulsante : Scale->buttons())
        pulsante->setEnabled(!adatta);
    Scala->setEnabled(!adatta && Scale->checkedId() == IdPersonalizzata);
}

// The four corner edits are enabled for the window range alone. NumeroExit relies on this, since
// it lets disabled edits pass without checking them.
void TFinStampa::RangeClick() {
    const bool finestra = Range->checkedId() == ImpostazioniStampaDisegno::Finestra;
    for (QLineEdit* campo : {xf1, yf1, xf2, yf2})
        campo->setEnabled(finestra);
    if (finestra)
        xf1->setFocus();
}

// Validates the custom scale when the edit is left. A disabled edit is accepted as it is, because
// its content is not in use; a refused one gets the focus back.
bool TFinStampa::ScalaExit() {
    if (!Scala->isEnabled())
        return true;
    const std::optional<double> valore = Numero(Scala);
    if (!valore) {
        MostraMessaggio(Traduci("La scala non e' valida"), MB_OK);
    } else if (*valore <= 0) {
        MostraMessaggio(Traduci("La scala deve essere maggiore di zero"), MB_OK);
    } else {
        return true;
    }
    Scala->setFocus();
    return false;
}

// The factors are percentages, where 100 leaves the size unchanged; zero and negative values are
// refused.
bool TFinStampa::CorrezioneExit(QLineEdit* campo) {
    const std::optional<double> valore = Numero(campo);
    if (!valore) {
        MostraMessaggio(Traduci("Il fattore di correzione non e' valido"), MB_OK);
    } else if (*valore <= 0) {
        MostraMessaggio(Traduci("Il fattore di correzione deve essere maggiore di zero"), MB_OK);
    } else {
        return true;
    }
    campo->setFocus();
    return false;
}

// Checks that the text is a finite number and sets no range, so negative origins and coordinates
// are accepted.
bool TFinStampa::NumeroExit(QLineEdit* campo, const char* messaggio) {
    if (!campo->isEnabled() || Numero(campo))
        return true;
    MostraMessaggio(Traduci(messaggio), MB_OK);
    campo->setFocus();
    return false;
}

void TFinStampa::FormShow() {
    StampaSuFile->setVisible(!ModoPdf);
    CBApriPdf->setVisible(ModoPdf);
    StampaButton->setText(Traduci(ModoPdf ? "Crea PDF" : "Stampa"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{SceltaPrint, ImpostaButton, StampaDaFileButton})
        w->setVisible(!ModoPdf);
    if (ModoPdf)
        CBPrint->hide();
    if (Tag == 2) {
        // Finestra holds x1, y1, x2, y2, in the order in which FineSelezioneStampa copies the
        // corners.
        xf1->setText(Coordinata(Finestra[0]));
        yf1->setText(Coordinata(Finestra[1]));
        xf2->setText(Coordinata(Finestra[2]));
        yf2->setText(Coordinata(Finestra[3]));
    }
    // Coming back from a pick must stop here: going on would replace what the user had already set
    // with the stored values.
    if (Tag != 1)
        return;
    Lingua = CadIni::Lingua.Valore();
    // The constructor wrote these two captions straight from the table; here they take the values
    // for the language, so that caption and printed scale agree.
    Scale->button(6)->setText(QStringLiteral("1 : %1").arg(ScalaPreset(6)));
    Scale->button(10)->setText(QStringLiteral("1 : %1").arg(ScalaPreset(10)));
    // Printers: the stored one when the system has it; PDF mode writes a PDF of its own.
    const QStringList stampanti = NomiStampanti();
    CBPrint->clear();
    CBPrint->addItems(stampanti);
    if (ModoPdf) {
        Stampante.setOutputFormat(QPrinter::PdfFormat);
        Nome->setText(Traduci("Creazione PDF"));
    } else {
        const QString nome = StampaIni::Stampante.Valore();
        // A stored printer that is no longer listed is ignored and the current one of Stampante
        // stays. The label below shows the name read back from Stampante, hence the printer really
        // in use.
        if (!nome.isEmpty() && stampanti.contains(nome) &&
            Stampante.outputFormat() == QPrinter::NativeFormat)
            Stampante.setPrinterName(nome);
        CBPrint->setCurrentIndex(int(stampanti.indexOf(Stampante.printerName())));
        Nome->setText(Stampante.printerName());
    }
    AggiornaFormatoCarta();
    // The stored paper is looked up in the list just filled by AggiornaFormatoCarta, so this has
    // to come after it. If the printer does not offer that paper, the current size remains.
    const int carta = DimCarta->findText(StampaIni::Carta.Valore());
    if (carta >= 0) {
        DimCarta->setCurrentIndex(carta);
        Stampante.setPageSize(DimCarta->currentData().value<QPageSize>());
    }
    ImpostaOrientamento(StampaIni::Orizzontale.Valore());
    OrX->setText(StampaIni::OrigineX.Valore());
    OrY->setText(StampaIni::OrigineY.Valore());

    // The scale: 0 fit to sheet, N a preset, -V custom; a value no preset has checks none.
    bool ok = false;
    double scala = StampaIni::Scala.Valore().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(scala))
        scala = 0;
    // An exclusive group does not let its checked button be unchecked. Exclusivity is lifted for
    // the reset, otherwise a stored scale that matches no preset would leave an earlier button
    // checked.
    Scale->setExclusive(false);
    for (QAbstractButton* pulsante : Scale->buttons())
        pulsante->setChecked(false);
    Scale->setExclusive(true);
    // Under the fit to the sheet the custom button is prepared with 1, so switching the fit off
    // leaves a scale that is valid at once.
    if (scala == 0) {
        Scale->button(IdPersonalizzata)->setChecked(true);
        Scala->setText(QStringLiteral("1"));
        ScalaAuto->setChecked(true);
    } else if (scala > 0) {
        // The comparison uses the values for the current language. A 1440 stored under an
        // Anglo-Saxon language matches no button under another one: nothing is checked, and
        // SalvaImpostazioniStampa then refuses to go on until a scale is chosen.
        ScalaAuto->setChecked(false);
        for (int id = 0; id < 14; ++id)
            if (ScalaPreset(id) == scala)
                Scale->button(id)->setChecked(true);
    } else {
        ScalaAuto->setChecked(false);
        Scale->button(IdPersonalizzata)->setChecked(true);
        // The minus sign only marks a custom scale in the file: -250 appears in the edit as 250.
        Scala->setText(QString::number(-scala, 'g', 15));
    }
    // Applies the enabled states, since setting the boxes and buttons from code does not run the
    // click handlers.
    ScalaAutoClick();

    DimLinee->setValue(StampaIni::DimensioneLinee.Valore());
    CorrezX->setText(StampaIni::CorrezioneX.Valore());
    CorrezY->setText(StampaIni::CorrezioneY.Valore());
    CBOttimizzaImg->setChecked(SmussaImmaginiStampa.Valore());
    if (ModoPdf) {
        CBApriPdf->setChecked(StampaIni::ApriPdf.Valore());
        // The folder falls back in turn from the stored one to that of the texts and then to the
        // program's. The slash is added if missing, because the file name is appended directly.
        QString cartella = StampaIni::CartellaPdf.ValoreOppure(StatoCAD.CartellaTesti);
        if (cartella.isEmpty())
            cartella = StatoCAD.CartellaProgramma;
        if (!cartella.endsWith(u'/'))
            cartella += u'/';
        // completeBaseName drops just the last extension: a drawing called pianta.v2.dxf proposes
        // pianta.v2.PDF. A drawing without a name proposes Disegno.PDF.
        const QString disegno = QFileInfo(StatoCAD.FileDisegno).completeBaseName();
        NomeF->setText(cartella + (disegno.isEmpty() ? QStringLiteral("Disegno") : disegno) +
                       QStringLiteral(".PDF"));
    }
    // The window edits start from the drawing's extents, so choosing the window range begins with
    // a rectangle that holds the whole drawing.
    xf1->setText(Coordinata(StatoCAD.EstensioneMinX));
    yf1->setText(Coordinata(StatoCAD.EstensioneMinY));
    xf2->setText(Coordinata(StatoCAD.EstensioneMaxX));
    yf2->setText(Coordinata(StatoCAD.EstensioneMaxY));
    Range->button(ImpostazioniStampaDisegno::Visualizza)->setChecked(true);
    RangeClick();
    StampaSuFile->setChecked(false);
}

// Writes the choices to CAD.INI and returns false only when no scale is chosen, in which case
// nothing is written. The scale is encoded the way FormShow decodes it: 0 for the fit, 1000 for
// the preset 1 : 1000, -250 for a custom 1 : 250.
bool TFinStampa::SalvaImpostazioniStampa() {
    QString scala;
    if (ScalaAuto->isChecked())
        scala = QStringLiteral("0");
    else if (Scale->checkedId() >= 0 && Scale->checkedId() < 14)
        scala = QString::number(ScalaPreset(Scale->checkedId()));
    else if (Scale->checkedId() == IdPersonalizzata)
        scala = u'-' + Scala->text().trimmed();
    if (scala.isEmpty()) {
        MostraMessaggio(Traduci("Non e' stata specificata la scala"), MB_OK);
        return false;
    }
    AccessoIni cad(FileImpostazioniCAD());
    // In PDF mode the stored printer is left alone, so the next print on paper finds it again.
    if (!ModoPdf)
        cad.Scrivi(StampaIni::Stampante, Stampante.printerName());
    cad.Scrivi(StampaIni::Carta, DimCarta->currentText());
    cad.Scrivi(StampaIni::Orizzontale, OrOrizzontale->isChecked());
    cad.Scrivi(StampaIni::Scala, scala);
    cad.Scrivi(StampaIni::OrigineX, OrX->text().trimmed());
    cad.Scrivi(StampaIni::OrigineY, OrY->text().trimmed());
    cad.Scrivi(StampaIni::DimensioneLinee, DimLinee->value());
    cad.Scrivi(StampaIni::CorrezioneX, CorrezX->text().trimmed());
    cad.Scrivi(StampaIni::CorrezioneY, CorrezY->text().trimmed());
    cad.Scrivi(SmussaImmaginiStampa, CBOttimizzaImg->isChecked());
    if (ModoPdf && !NomeF->text().trimmed().isEmpty()) {
        cad.Scrivi(StampaIni::ApriPdf, CBApriPdf->isChecked());
        if (CBApriPdf->isChecked())
            cad.Scrivi(StampaIni::CartellaPdf, QFileInfo(NomeF->text().trimmed()).absolutePath());
    }
    cad.Conferma();
    return true;
}

// Collects the edits into the structure used by the printing functions. It shows no message: an
// unreadable origin or coordinate counts as 0, an unreadable correction as 100.
ImpostazioniStampaDisegno TFinStampa::Impostazioni() const {
    ImpostazioniStampaDisegno i;
    // With no range checked the id is -1, which becomes 0, the first choice.
    i.Range = std::max(0, Range->checkedId());
    i.X1 = NumeroOppure(xf1, 0);
    i.Y1 = NumeroOppure(yf1, 0);
    i.X2 = NumeroOppure(xf2, 0);
    i.Y2 = NumeroOppure(yf2, 0);
    i.Adatta = ScalaAuto->isChecked();
    const int id = Scale->checkedId();
    // A negative custom scale is cut to 0, the same value ScalaPreset gives when no button is
    // checked.
    i.Scala = id == IdPersonalizzata ? std::max(0.0, NumeroOppure(Scala, 0)) : ScalaPreset(id);
    i.OrigineX = NumeroOppure(OrX, 0);
    i.OrigineY = NumeroOppure(OrY, 0);
    i.DimLinee = DimLinee->value();
    i.CorrezioneX = NumeroOppure(CorrezX, 100);
    i.CorrezioneY = NumeroOppure(CorrezY, 100);
    return i;
}

// Describes the sheet with the smallest margins the printer allows, whatever margins are set on
// it. The layout is a copy, so the printer's own settings do not change.
PaginaStampaDisegno TFinStampa::Pagina() const {
    QPageLayout layout = Stampante.pageLayout();
    layout.setMargins(layout.minimumMargins());
    return PaginaDaLayout(layout);
}

bool TFinStampa::StampaPagina(QString& errore) {
    if (!Stampante.isValid()) {
        errore = Traduci("La stampante selezionata non esiste o non e' disponibile al momento");
        return false;
    }
    // The page is placed from the sheet's corner: the margins come in through the origin.
    Stampante.setFullPage(true);
    // The painter opens the print job on the printer. The page counts as printed only if end()
    // also succeeds, since that is where the job is closed.
    QPainter pittore;
    if (!pittore.begin(&Stampante)) {
        errore = Traduci("Impossibile avviare la stampa");
        return false;
    }
    StampaPaginaDisegno(pittore, Pagina(), Impostazioni());
    return pittore.end();
}

// Takes only the sheet from Stampante and sets the margins to zero, unlike Pagina, because a PDF
// has no strip the printer cannot reach.
bool TFinStampa::CreaPdf() {
    const QString file = NomeF->text().trimmed();
    QPageLayout layout = Stampante.pageLayout();
    layout.setMargins(QMarginsF());
    QString errore;
    ScriviMessaggio(Traduci("Stampa in corso ..."));
    bool fatto = false;
    {
        // The inner block ends the life of the Clessidra before a message box can open; the same
        // pattern is used in the other printing methods.
        Clessidra clessidra;
        fatto = CreaPdfDisegno(file, layout, Impostazioni(), errore);
    }
    if (!fatto) {
        MostraMessaggio(TraduciFormato("Errore durante la stampa\n(%s)", {errore}), MB_OK);
        ScriviMessaggio(TraduciFormato("Errore durante la stampa (%s)", {errore}));
        return false;
    }
    AccodaMessaggio(Traduci("terminata"));
    AnnunciaPdfCreato(file, CBApriPdf->isChecked());
    return true;
}

// The checks run from the file name to the scale to the overwrite question, and each refusal
// leaves the dialog open. The choices are already saved when the overwrite question is asked, so
// they remain stored even if the answer is no.
void TFinStampa::StampaButtonClick() {
    const QString file = NomeF->text().trimmed();
    if ((ModoPdf || StampaSuFile->isChecked()) && file.isEmpty()) {
        MostraMessaggio(Traduci("Non e' stato specificato il nome del file"), MB_OK);
        NomeF->setFocus();
        return;
    }
    // The scale first: a refused print touches no file.
    if (!SalvaImpostazioniStampa())
        return;
    if (ModoPdf && QFileInfo::exists(file) &&
        MostraMessaggio(TraduciFormato("Il file %s esiste gia'! Sovrascriverlo?", {file}),
                        MB_YESNO) != IDYES) {
        NomeF->setFocus();
        return;
    }
    // Closes the dialog before the work starts, so a print that fails reports its error without
    // bringing the dialog back. The object is still valid below: AvviaComandoStampa frees it after
    // exec returns, which happens once this handler has ended.
    accept();
    // The old PDF stays until the new one is complete.
    if (ModoPdf) {
        CreaPdf();
        return;
    }
    ScriviMessaggio(Traduci("Stampa in corso ..."));
    QString errore;
    bool fatto = false;
    {
        Clessidra clessidra;
        fatto = StampaSuFile->isChecked()
                    ? SalvaPaginaSuFile(file, Pagina(), Impostazioni(), errore)
                    : StampaPagina(errore);
    }
    if (fatto) {
        AccodaMessaggio(Traduci("terminata"));
        return;
    }
    MostraMessaggio(TraduciFormato("Errore durante la stampa\n(%s)", {errore}), MB_OK);
    ScriviMessaggio(TraduciFormato("Errore durante la stampa (%s)", {errore}));
}

// Writes the page to a temporary file with the same function used for printing to file, then shows
// that file. The choices are saved to CAD.INI even if the user prints nothing afterwards.
void TFinStampa::AnteprimaButtonClick() {
    // Without a scale there is nothing sound to preview.
    if (!SalvaImpostazioniStampa())
        return;
    const QString file = StatoCAD.CartellaProgramma + QStringLiteral("REPORT_.TMP");
    QString errore;
    bool fatto = false;
    {
        Clessidra clessidra;
        fatto = SalvaPaginaSuFile(file, Pagina(), Impostazioni(), errore);
    }
    if (fatto)
        MostraAnteprimaStampa(this, file, Pagina());
    else
        MostraMessaggio(TraduciFormato("Errore durante la stampa\n(%s)", {errore}), MB_OK);
    // Removed after a failure too, so that a partly written page does not stay on disk.
    // MostraAnteprimaStampa must have finished with the file by the time it returns.
    QFile::remove(file);
}

// Sends a previously saved page to the selected printer. Scale, origin and range of the dialog are
// not passed on, and the dialog stays open at the end.
void TFinStampa::StampaDaFileButtonClick() {
    const QString file = NomeF->text().trimmed();
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        MostraMessaggio(Traduci("Il file non esiste"), MB_OK);
        NomeF->setFocus();
        return;
    }
    QString errore;
    bool fatto = false;
    {
        Clessidra clessidra;
        Stampante.setFullPage(true);
        QPainter pittore;
        if (!Stampante.isValid() || !pittore.begin(&Stampante))
            errore = Traduci("La stampante selezionata non esiste o non e' disponibile al momento");
        else
            fatto = StampaPaginaDaFile(pittore, file, errore) && pittore.end();
    }
    if (fatto)
        return;
    MostraMessaggio(TraduciFormato("Errore durante la stampa del file\n(%s)", {errore}), MB_OK);
    ScriviMessaggio(TraduciFormato("Errore durante la stampa del file (%s)", {errore}));
}

void TFinStampa::SfogliaButtonClick() {
    const QString scelto =
        ModoPdf
            ? UI().ScegliFileDaSalvare(Traduci("Salva PDF"), NomeF->text().trimmed(),
                                       QStringLiteral("File PDF (*.PDF *.pdf);;Tutti i files (*)"))
            : UI().ScegliFileDaAprire(Traduci("File"), QFileInfo(NomeF->text()).absolutePath(),
                                      QStringLiteral("Report files (*.rpt);;Tutti i files (*)"));
    // A cancelled choice returns an empty name and leaves the edit as it was.
    if (!scelto.isEmpty())
        NomeF->setText(scelto);
}

// Opens or closes the list of printers. The names are read again at each opening, so a printer
// added in the meantime appears.
void TFinStampa::SceltaPrintClick() {
    const bool apri = !CBPrint->isVisible();
    SceltaPrint->setText(apri ? QStringLiteral(">>") : QStringLiteral("<<"));
    if (apri) {
        CBPrint->clear();
        CBPrint->addItems(NomiStampanti());
        CBPrint->setCurrentIndex(CBPrint->findText(Stampante.printerName()));
    }
    CBPrint->setVisible(apri);
}

// The native format is set again first, because a name is meant for a system printer. The name is
// then read back and compared without regard to case: a difference means the printer was not
// accepted, and the label shows the one in effect.
void TFinStampa::CBPrintChange(int indice) {
    const QString nome = CBPrint->itemText(indice).trimmed();
    Stampante.setOutputFormat(QPrinter::NativeFormat);
    Stampante.setPrinterName(nome);
    if (!Stampante.isValid() || Stampante.printerName().trimmed().toUpper() != nome.toUpper())
        MostraMessaggio(
            Traduci("La stampante selezionata non esiste o non e' disponibile al momento"), MB_OK);
    Nome->setText(Stampante.printerName());
    AggiornaFormatoCarta();
    // The orientation is taken from the printer just chosen and passed back through
    // ImpostaOrientamento, which aligns the radio buttons and the labels.
    ImpostaOrientamento(Stampante.pageLayout().orientation() == QPageLayout::Landscape);
    if (CBPrint->isVisible())
        SceltaPrintClick();
}

// The system dialog edits Stampante directly, so once it is accepted the name, paper list and
// orientation are all read again from there.
void TFinStampa::ImpostaButtonClick() {
    QPageSetupDialog impostazioni(&Stampante, this);
    if (impostazioni.exec() != QDialog::Accepted)
        return;
    Nome->setText(Stampante.printerName());
    AggiornaFormatoCarta();
    ImpostaOrientamento(Stampante.pageLayout().orientation() == QPageLayout::Landscape);
}

// The command.

TFinStampa* FinestraStampaCorrente() {
    return Dialogo.data();
}

// Starts the command with passo 1 or reopens its dialog after a pick, with 2 for a chosen window
// and 3 for a cancelled one. Each path returns false, including the one that leaves the pick
// waiting, so the result does not tell whether anything was printed.
bool AvviaComandoStampa(int passo, bool pdf) {
    ModoPdfComando = pdf;
    if (passo == 1) {
        // A print started again while its window was being picked drops that pick.
        if (StatoCAD.StatoComando.Comando == ComandoFinestraStampa)
            AnnullaComando();
        // A new start begins with a new dialog: the one kept by an unfinished pick is freed first,
        // otherwise it would stay with the main window until that closes.
        AzzeraAnteprimaStampa();
        LiberaDialogo();
        Dialogo = new TFinStampa(QApplication::activeWindow());
        if (!pdf && !UI().StampanteDisponibile()) {
            LiberaDialogo();
            // The drawing can still become a PDF, which needs no printer: one question, which
            // says why it is asked, instead of a refusal to acknowledge first.
            if (MostraMessaggio(Traduci("Non e' Stata definita nessuna stampante di sistema.") +
                                    '\n' + Traduci("Creare un file PDF del disegno?"),
                                MB_YESNO) == IDYES)
                return AvviaComandoStampa(1, true);
            return false;
        }
    }
    // The dialog can vanish during a pick, when its parent window is destroyed; there is then
    // nothing to reopen.
    if (!Dialogo)
        return false;
    Dialogo->ModoPdf = pdf;
    // FormShow reads both ModoPdf and Tag, so they have to be set before it, and it has to run
    // before exec.
    Dialogo->Tag = passo;
    Dialogo->FormShow();
    const int risultato = Dialogo->exec();
    // Accepted and Rejected end the command and free the dialog. The 3 of the selection button
    // goes on below with the dialog closed but alive, which is what preserves its choices during
    // the pick.
    if (risultato == QDialog::Accepted || risultato == QDialog::Rejected) {
        LiberaDialogo();
        return false;
    }
    // Comes before the pick is registered below, so that it ends a command still active and not
    // the pick itself.
    AnnullaComando();
    ScriviMessaggio(Traduci(NordPrimaInStampa() ? "STAMPA: Inserire il primo punto (n,e,q)"
                                                : "STAMPA: Inserire il primo punto (e,n,q)"));
    UI().SvuotaRigaComando();
    ImpostaColoreDisegno(0xFFFFFF, StatoCAD.LayerCorrente);
    StatoCAD.StatoComando.Comando = ComandoFinestraStampa;
    // Passo 0 waits for the first corner and 1 for the second; the band exists only in step 1.
    StatoCAD.StatoComando.Passo = 0;
    return false;
}

void ComandoStampaDisegno() {
    AvviaComandoStampa(1, false);
}

namespace {

// The same order as the dialog's Finestra, so the corners can be copied across in one go.
enum : int { AngoloX1 = 0, AngoloY1, AngoloX2, AngoloY2 };
// Kept in world coordinates and converted to the screen at each drawing of the band.
double Angoli[4] = {0, 0, 0, 0};

// The rubber band of the window, drawn with an inverting pen: drawn again, it disappears.
// With the transparent selection on the main window shows the window itself, over a copy of
// the drawing it puts back, so there is nothing of ours to draw.
void RettangoloStampa() {
    if (StatoCAD.SelezioneTrasparente)
        return;
    DisegnaRettangoloSelezione(
        ConvertiXSchermo(Angoli[AngoloX1]), ConvertiYSchermo(Angoli[AngoloY1]),
        ConvertiXSchermo(Angoli[AngoloX2]), ConvertiYSchermo(Angoli[AngoloY2]), 1);
}

// The command is cleared before the dialog reopens, because AvviaComandoStampa does not return
// until the dialog closes and may by then have registered a new pick, which a later reset would
// wipe out. The corners are copied after a cancelled pick as well, but FormShow uses them only
// with Tag 2.
void FineSelezioneStampa(int passo) {
    StatoCAD.StatoComando.Comando = 0;
    StatoCAD.StatoComando.Passo = 0;
    if (Dialogo)
        std::copy(Angoli, Angoli + 4, Dialogo->Finestra);
    AvviaComandoStampa(passo, ModoPdfComando);
}

void AnnullaSelezioneStampa() {
    ScriviMessaggio(Traduci("- Annullato -"));
    UI().SvuotaRigaComando();
    // Only after the first corner is there a band to remove, by drawing it a second time with the
    // same corners.
    if (StatoCAD.StatoComando.Passo == 1) {
        RettangoloStampa();
        TelaSchermo().Rilascia();
        UI().AggiornaAreaDisegno();
    }
    FineSelezioneStampa(3);
}

// A corner in world coordinates; `stampa` the point as the user sees it (user coordinates).
void AngoloStampa(double x, double y, double z) {
    // With 0 the transforms go from world to user coordinates, for display;
    // SelezionaFinestraStampaTastiera uses 1 for the opposite direction.
    ScriviCoordinate(TrasformaXUcs(0, x, y), TrasformaYUcs(0, x, y), TrasformaQuotaUcs(0, z));
    UI().SvuotaRigaComando();
    if (StatoCAD.StatoComando.Passo == 0) {
        // Both corners start on the first point, so the band has no extent until the mouse moves.
        Angoli[AngoloX1] = Angoli[AngoloX2] = x;
        Angoli[AngoloY1] = Angoli[AngoloY2] = y;
        StatoCAD.StatoComando.Passo = 1;
        AccodaMessaggio(QStringLiteral("- ") + Traduci(NordPrimaInStampa()
                                                           ? "Inserire il secondo punto (n,e,q)"
                                                           : "Inserire il secondo punto (e,n,q)"));
        return;
    }
    // The band is erased before the second corner is stored, since erasing needs exactly the
    // corners it was last drawn with.
    RettangoloStampa();
    TelaSchermo().Rilascia();
    UI().AggiornaAreaDisegno();
    // The corners keep the order in which they were picked: a window drawn from right to left has
    // X1 greater than X2.
    Angoli[AngoloX2] = x;
    Angoli[AngoloY2] = y;
    FineSelezioneStampa(2);
}

} // namespace

// Button 1 cancels the pick and button 0 takes the point; other values are ignored.
void SelezionaFinestraStampaMouse(int x, int y, int pulsante) {
    if (pulsante == 1)
        AnnullaSelezioneStampa();
    else if (pulsante == 0)
        AngoloStampa(ConvertiXMondo(x), ConvertiYMondo(y), QuotaPredefinitaPunto());
}

void SelezionaFinestraStampaTastiera(int tasto, const QString& rigaComando) {
    if (tasto == TastoEscStampa) {
        AnnullaSelezioneStampa();
        return;
    }
    if (tasto != TastoInvioStampa)
        return;
    double e = 0, n = 0, q = 0;
    // A point that cannot be read leaves the step unchanged, so the user types the same corner
    // again.
    if (!LeggiPuntoDaTesto(rigaComando.trimmed(), e, n, q)) {
        ScriviMessaggio(Traduci("Punto non valido - Reinserirlo"));
        UI().SvuotaRigaComando();
        return;
    }
    // Typed coordinates refer to the user system and are brought to world coordinates here, so
    // that AngoloStampa receives the same kind of point from mouse and keyboard.
    AngoloStampa(TrasformaXUcs(1, e, n), TrasformaYUcs(1, e, n), TrasformaQuotaUcs(1, q));
}

// Returns true only when it has drawn the band again, which removes it from the screen. A second
// call would bring it back, so the caller can use the result to know whether there is a band to
// restore.
bool CancellaRettangoloStampa(int passo) {
    if (passo != 1 || StatoCAD.SelezioneTrasparente)
        return false;
    RettangoloStampa();
    return true;
}

// Follows the mouse while the second corner is awaited. The order matters: the first drawing
// erases the band at the old corner, then the corner moves, then the second draws it anew. Moving
// the corner first would leave the old band on the screen.
void DisegnaRettangoloStampa(int x, int y) {
    if (StatoCAD.StatoComando.Passo != 1)
        return;
    RettangoloStampa();
    Angoli[AngoloX2] = ConvertiXMondo(x);
    Angoli[AngoloY2] = ConvertiYMondo(y);
    RettangoloStampa();
    TelaSchermo().Rilascia();
    UI().AggiornaAreaDisegno();
}
