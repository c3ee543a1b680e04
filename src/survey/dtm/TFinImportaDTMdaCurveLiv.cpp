/*
 * Collects a DXF file and the two steps of a grid in a modal dialog and hands them back as one
 * SceltaDTMCurve. The browse button fills two labels with folder and file name, and the confirm
 * button checks them and the steps before it calls accept(). The widgets are the only state:
 * Scelta reads them again on each call, so it has to run while the dialog still exists. The DXF
 * content is not opened here and no model is touched; the caller receives just the choice, or
 * nothing.
 */
#include "survey/dtm/TFinImportaDTMdaCurveLiv.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The bold flag is set on a copy of the label's own font and then put back, so the family and size
// the label already had are kept.
QLabel* GrassettoCurve(QWidget* genitore, const char* nome) {
    auto* etichetta = new QLabel(genitore);
    etichetta->setObjectName(QLatin1String(nome));
    QFont fonte = etichetta->font();
    fonte.setBold(true);
    etichetta->setFont(fonte);
    return etichetta;
}

} // namespace

TFinImportaDTMdaCurveLiv::TFinImportaDTMdaCurveLiv(QWidget* genitore) : QDialog(genitore) {
    setObjectName("FinImportaDTMdaCurveLiv");
    setWindowTitle(Traduci("Importa ZOV da Curve di Livello"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    GraficaMessaggio = GrassettoCurve(this, "GraficaMessaggio");
    GraficaMessaggio->setText(Traduci("ATTENZIONE:\nTutti i dati relativi ai punti, triangoli e "
                                      "contorni/discontinuità verranno persi!"));
    GraficaMessaggio->setStyleSheet("color: red");

    auto* triangola = RiquadroNominato(this, "GruppoTriangola", "Imposta Griglia");
    auto* griglia = RiquadroNominato(triangola, "GruppoGriglia", "Imposta passo della griglia:");
    PassoEst = CampoNominato(griglia, "PassoEst");
    PassoNord = CampoNominato(griglia, "PassoNord");
    ModuloRighe(griglia, {{"Passo Est:", PassoEst}, {"Passo Nord:", PassoNord}});
    (new QVBoxLayout(triangola))->addWidget(griglia);

    auto* dxf = RiquadroNominato(this, "GruppoDxf", "Importa Dxf");
    auto* file = RiquadroNominato(dxf, "DxfFileDaImportare", "File da importare:");
    DxfNomeDirectory = GrassettoCurve(file, "DxfNomeDirectory");
    DxfNomeLavoro = GrassettoCurve(file, "DxfNomeLavoro");
    ModuloRighe(file,
                {{"Directory dei file Dxf:", DxfNomeDirectory}, {"Nome file:", DxfNomeLavoro}});
    DxfSfoglia = Pulsante(dxf, "DxfSfoglia", "&Sfoglia...", nullptr, InvioPulsante::AncheAttivo);
    auto* colonnaDxf = new QVBoxLayout(dxf);
    colonnaDxf->addWidget(file);
    colonnaDxf->addWidget(DxfSfoglia, 0, Qt::AlignRight);

    Annulla = Pulsante(this, "Annulla", "&Annulla", nullptr, InvioPulsante::AncheAttivo);
    Triangola = Pulsante(this, "Triangola", "&Triangola", nullptr, InvioPulsante::AncheAttivo);

    auto* colonna = Impila(this, {GraficaMessaggio, triangola, dxf});
    colonna->addLayout(RigaPulsantiPiede({}, {Annulla, Triangola}));
    connect(DxfSfoglia, &QPushButton::clicked, this,
            &TFinImportaDTMdaCurveLiv::DxfSfogliaButtonClick);
    connect(Annulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(Triangola, &QPushButton::clicked, this, &TFinImportaDTMdaCurveLiv::TriangolaClick);
}

void TFinImportaDTMdaCurveLiv::DxfSfogliaButtonClick() {
    const QString scelto =
        UI().ScegliFileDaAprire(Traduci("Seleziona file"), DxfNomeDirectory->text(),
                                Traduci("File DXF") + " (*.DXF *.dxf);;" + Traduci("Tutti i file") +
                                    " (*)")
            .trimmed();
    // An empty result leaves both labels as they were, so an earlier choice survives a cancelled
    // search.
    if (scelto.isEmpty())
        return;
    const QFileInfo info(scelto);
    // Scelta joins the two labels with nothing between them, so the separator has to be part of
    // this one: "C:\rilievi\" and "curve.dxf" give "C:\rilievi\curve.dxf".
    DxfNomeDirectory->setText(AggiungiBarraFinale(QDir::toNativeSeparators(info.absolutePath())));
    DxfNomeLavoro->setText(info.fileName());
}

void TFinImportaDTMdaCurveLiv::TriangolaClick() {
    // Returns nothing, which lets each check below warn and leave the handler in one statement,
    // with the dialog still open. The field is null for the file checks, because labels have no
    // text to correct.
    const auto rifiuta = [](QWidget* campo, const char* testo) {
        MostraMessaggio(Traduci(QString::fromUtf8(testo)), MB_OK | MB_ICONWARNING);
        if (campo)
            campo->setFocus();
    };
    const QString cartella = DxfNomeDirectory->text().trimmed();
    // Both labels start empty, so confirming before any search stops here and not at the file
    // check.
    if (cartella.isEmpty() || !QFileInfo(cartella).isDir())
        return rifiuta(nullptr, "ATTENZIONE: La directory specificata non esiste");
    if (!QFileInfo(Scelta().File).isFile())
        return rifiuta(nullptr, "ATTENZIONE: Il lavoro specificato non esiste");
    const std::optional<double> est = LeggiNumeroReale(PassoEst->text());
    if (!est)
        return rifiuta(PassoEst, "ATTENZIONE: Il passo EST della griglia non e' corretto");
    const std::optional<double> nord = LeggiNumeroReale(PassoNord->text());
    if (!nord)
        return rifiuta(PassoNord, "ATTENZIONE: Il passo Nord della griglia non e' corretto");
    // Both texts have to parse before either size is judged, so the first warning about a step
    // concerns text that is not a number. The limit is TolleranzaGeometrica and not 0: negative
    // steps and steps too small to count as a length are refused together with 0.
    if (*est < TolleranzaGeometrica)
        return rifiuta(PassoEst, "ATTENZIONE: Devi specifivare un passo EST maggiore di 0");
    if (*nord < TolleranzaGeometrica)
        return rifiuta(PassoNord, "ATTENZIONE: Devi specifivare un passo Nord maggiore di 0");
    accept();
}

// TriangolaClick already calls this for the file path, before the steps are checked, hence the
// fallback to 0 for text that does not parse. After accept() both steps have passed the checks and
// the fallback no longer comes into play.
SceltaDTMCurve TFinImportaDTMdaCurveLiv::Scelta() const {
    return {DxfNomeDirectory->text().trimmed() + DxfNomeLavoro->text().trimmed(),
            LeggiNumeroReale(PassoEst->text()).value_or(0),
            LeggiNumeroReale(PassoNord->text()).value_or(0)};
}

// The choice is copied out before the dialog is deleted, since Scelta reads its widgets.
// Cancelling or closing the window gives an empty optional.
std::optional<SceltaDTMCurve> MostraImportaDTMdaCurveLiv() {
    auto* finestra = new TFinImportaDTMdaCurveLiv(QApplication::activeWindow());
    std::optional<SceltaDTMCurve> scelta;
    if (finestra->exec() == QDialog::Accepted)
        scelta = finestra->Scelta();
    delete finestra;
    return scelta;
}
