/*
 * Gives the windows that edit a table their foot, their grid settings and the order in which
 * copies, grid and table are handled. A derived window says how copies are taken, dropped and
 * restored and how its grid lets go; this class decides when. CopiaPresa links the steps:
 * CopiaTabelle sets it, and TieniModifiche or AnnullaModifiche acts on the copies once and clears
 * it.
 */
#include "survey/points/EditorGrigliaQt.h"

#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/TFinImpostaEditaInputPunti.h"
#include "survey/points/GrigliaPuntiQt.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTableView>

namespace {

const QColor VerdeModifica(205, 255, 202);
const QColor RosaLettura(255, 192, 192);

} // namespace

EditorGriglia::EditorGriglia(const char* nome, QWidget* genitore) : QDialog(genitore) {
    setObjectName(QString::fromLatin1(nome));
    // No close box: the window is left through Ok or Annulla (Esc).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint);
    resize(1000, 700);
}

void EditorGriglia::ColoraGriglia(QTableView* griglia, bool modifica) {
    QPalette tavolozza = griglia->palette();
    tavolozza.setColor(QPalette::Base, modifica ? VerdeModifica : RosaLettura);
    griglia->setPalette(tavolozza);
    griglia->viewport()->update();
}

void EditorGriglia::CreaFondo() {
    PannelloGenerale = EtichettaNominata(this, "PannelloGenerale");
    ImpostaButton = Pulsante(this, "ImpostaButton", "Imposta");
    OkButton = Pulsante(this, "OkButton", "Ok");
    AnnullaButton = Pulsante(this, "AnnullaButton", "Annulla");
}

QHBoxLayout* RigaStato(QLabel* stato, QPushButton* imposta, QPushButton* ok, QPushButton* annulla) {
    auto* fondo = new QHBoxLayout;
    fondo->addWidget(stato, 1);
    fondo->addWidget(imposta);
    fondo->addSpacing(8);
    fondo->addWidget(ok);
    fondo->addWidget(annulla);
    return fondo;
}

QHBoxLayout* EditorGriglia::RigaFondo() const {
    // CreaFondo must have run before, since the four widgets are null until then.
    return RigaStato(PannelloGenerale, ImpostaButton, OkButton, AnnullaButton);
}

void EditorGriglia::PreparaGriglia(QTableView* griglia) {
    griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

bool EditorGriglia::CopiaTabelle() {
    CopiaPresa = PrendiCopie();
    return CopiaPresa;
}

void EditorGriglia::TieniModifiche() {
    // With no copies held this does nothing, so a repeated call, or one after a failed
    // CopiaTabelle, is harmless.
    if (CopiaPresa)
        EliminaCopie();
    CopiaPresa = false;
}

void EditorGriglia::AnnullaModifiche() {
    if (CopiaPresa)
        RipristinaCopie();
    CopiaPresa = false;
}

bool EditorGriglia::ChiudiTabella(Tabella& tabella) {
    // The view loses its model before the table closes, so that it cannot ask for records of a
    // closed table. On failure the grid is therefore already without a model, but CopiaPresa still
    // stands and AnnullaModifiche can put the copies back.
    LasciaGriglia();
    if (tabella.Chiudi())
        return true;
    MostraErrore(TraduciFormato("Impossibile salvare la tabella %s", {tabella.Errore()}),
                 MB_OK | MB_ICONERROR);
    return false;
}

void EditorGriglia::AbbandonaTabella(Tabella& tabella) {
    LasciaGriglia();
    tabella.Abbandona();
}

void EditorGriglia::ImpostaGriglia(QTableView* griglia, bool& confermaCancella, bool sempre) {
    TFinImpostaEditaInputPunti dialogo(false, this);
    dialogo.ConfermaCancel->setChecked(confermaCancella);
    dialogo.ImpostaFont(griglia->font());
    // exec() stands first in the test, so the dialog is shown even when `sempre` is set; `sempre`
    // only makes a cancelled dialog count as well.
    if (dialogo.exec() == QDialog::Accepted || sempre) {
        confermaCancella = dialogo.ConfermaCancel->isChecked();
        ApplicaFontGriglia(griglia, dialogo.FontScelto());
    }
    griglia->setFocus();
}
