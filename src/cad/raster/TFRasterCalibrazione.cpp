/*
 * Carries a calibration dialog through its showings over the image manager.
 * MostraCalibrazioneRaster creates or reuses the dialog, links it to a manager, has it prepare
 * itself and runs it. The Tag left by reject or ChiudiPerPresaGrafica then decides whether the
 * dialog is deleted or kept, hidden, for the next call. The image worked on is found again by its
 * tab index, which must be saved before the manager closes.
 */
#include "cad/raster/TFRasterCalibrazione.h"

#include "cad/input/CADSelezione.h"
#include "cad/raster/TFPropImm.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/Clessidra.h"
#include "platform/Traduzione.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QTabBar>
#include <memory>

namespace {

constexpr int RossoLayer = 255;
constexpr int LineaContinua = 2;

} // namespace

int TFRasterCalibrazione::Indice() const {
    return Gestore ? Gestore->TabControl1->currentIndex() : TFPropImm::UltimaScheda();
}

// Null when the index falls outside the image list, so callers test the result.
InfoImmagini* TFRasterCalibrazione::Immagine() const {
    auto& lista = StatoCAD.ListaImmagini;
    const int indice = Indice();
    return indice >= 0 && indice < static_cast<int>(lista.size()) ? lista[indice].get() : nullptr;
}

void TFRasterCalibrazione::reject() {
    Tag = -1;
    FinestraModulo::reject();
}

void TFRasterCalibrazione::ChiudiPerPresaGrafica() {
    Tag = 1;
    if (Gestore) {
        Gestore->MemorizzaDatiImmagine();
        // Saved before the manager closes, because Indice falls back on it once Gestore is null;
        // with no tab selected, -1 becomes 0.
        TFPropImm::UltimaScheda() = std::max(0, Gestore->TabControl1->currentIndex());
        Gestore->done(QDialog::Rejected);
    }
    // Set after MemorizzaDatiImmagine, so that storing the manager's fields cannot overwrite it.
    if (InfoImmagini* im = Immagine())
        im->Congelata = true;
    // Not reject(), which would set Tag to -1 and make MostraCalibrazioneRaster delete the dialog.
    done(QDialog::Rejected);
    AnnullaComando();
    DeselezionaTutto(false);
    UI().ImpostaCursoreDisegno(StatoCAD.ModiOsnap == 0 ? CursoreSelezione
                                                       : 1 + StatoCAD.AperturaOsnap);
}

void TFRasterCalibrazione::ApplicaAlGestore(double est, double nord, double scalaE, double scalaN,
                                            double rotazione) {
    if (!Gestore)
        return;
    Gestore->MostraValoreCampo(Gestore->Est, est, TestoFisso(est, 15, 3));
    Gestore->MostraValoreCampo(Gestore->Nord, nord, TestoFisso(nord, 15, 3));
    Gestore->MostraValoreCampo(Gestore->MoltX->lineEdit(), scalaE, TestoFisso(scalaE, 15, 6));
    Gestore->MostraValoreCampo(Gestore->MoltY->lineEdit(), scalaN, TestoFisso(scalaN, 15, 6));
    // Only the text is in the user's angle units; the value passed beside it stays in radians.
    Gestore->MostraRotazioneCampo(
        rotazione, TestoFisso(ConvertiAngolo(AngoloInternoAUtente, rotazione), 10, 6));
    Gestore->AggiornaDimensioniImmagine();
}

void MostraCalibrazioneRaster(TFRasterCalibrazione*& dialogo, TFPropImm* gestore,
                              TFRasterCalibrazione* (*crea)()) {
    std::unique_ptr<TFPropImm> proprio;
    // Without a manager Tag keeps its value, so a dialog returning from the drawing is not filled
    // again from the picture.
    if (gestore && dialogo)
        dialogo->Tag = 0;
    if (!dialogo) {
        Clessidra clessidra;
        dialogo = crea();
    }
    if (gestore) {
        dialogo->CongelataUtente = gestore->Congela->isChecked();
    } else {
        // No parent: the active window may be the calibration dialog, which goes before it.
        proprio = std::make_unique<TFPropImm>();
        proprio->RicostruisciSchede(TFPropImm::UltimaScheda());
        proprio->MostraCongelaUtente(dialogo->CongelataUtente);
        gestore = proprio.get();
    }
    dialogo->Gestore = gestore;
    dialogo->Prepara();
    if (dialogo->Tag == 0 || dialogo->Tag == 1)
        dialogo->exec();
    // Hidden for picking: the dialog survives for the next call, while a manager made here is
    // destroyed on return and the QPointer clears itself.
    if (dialogo->Tag != -1)
        return;
    dialogo->Conclude();
    delete dialogo;
    // The caller's own pointer is cleared, so the next call makes a new dialog.
    dialogo = nullptr;
    // Runs a manager made here, not shown until now, before `proprio` destroys it; one still
    // visible is left alone.
    if (!gestore->isVisible())
        gestore->exec();
}

void FinePresaGraficaCalibrazione() {
    UI().SvuotaRigaComando();
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    UI().ImpostaCursoreDisegno(1);
}

void AssicuraLayerCalibrazione(const QString& nome) {
    if (CercaLayer(nome, StatoCAD.ListaLayer) >= 0)
        return;
    AggiungiLayer(nome, RossoLayer, LineaContinua, StatoCAD.ListaLayer, 0);
    AggiornaElencoLayer();
}

QString RichiestaGraficaCalibrazione(const char* testo, const QString& punto) {
    const QString ordine =
        StatoCAD.OrdineCoordinate == 1 ? QStringLiteral("(n,e,q)") : QStringLiteral("(e,n,q)");
    return TraduciFormato(QString::fromLatin1(testo) + " " + ordine, {punto});
}

QString TestoFisso(double valore, int larghezza, int decimali) {
    // Trimming removes the padding: 12.5 with width 15 and 3 decimals gives "12.500".
    return QString::asprintf("%*.*f", larghezza, decimali, valore).trimmed();
}

QString TestoBreve(double valore) {
    return QString::number(valore, 'g', QLocale::FloatingPointShortest);
}
