/*
 * Builds one row per entry of a constant table, a coloured swatch beside its translated text, then
 * places the window over its parent. Everything happens in the constructor, and the Ok button just
 * accepts the dialog.
 */
#include "survey/dtm/TFinLegendaCD.h"

#include "forms/ControlliQt.h"
#include "platform/Traduzione.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct VoceLegenda {
    QColor Colore;
    const char* Testo;
};

const VoceLegenda Voci[] = {
    {QColor(255, 0, 0), "Punto non valido"},
    {QColor(128, 0, 128), "Quota non valida"},
    {QColor(255, 255, 0), "Punti uguali"},
    {QColor(0, 128, 0), "Tipo di linea non valido"},
    {QColor(128, 0, 0), "Cont/Disc coincidenti"},
    {QColor(128, 128, 0), "Cont/Disc intersecanti"},
    {QColor(0, 255, 255), "Cont/Disc a quota sconosciuta"},
};

} // namespace

TFinLegendaCD::TFinLegendaCD(QWidget* genitore) : QDialog(genitore) {
    setObjectName("TFinLegendaCD");
    setWindowTitle(Traduci("Legenda"));
    auto* gruppo = new QGroupBox(this);
    auto* griglia = new QGridLayout(gruppo);
    int riga = 0;
    for (const VoceLegenda& voce : Voci) {
        auto* campione = new QFrame(gruppo);
        campione->setFixedSize(24, 16);
        campione->setFrameShape(QFrame::Box);
        // A child widget does not paint its Window colour by itself; without this the swatch would
        // show only its box.
        campione->setAutoFillBackground(true);
        QPalette tavolozza = campione->palette();
        tavolozza.setColor(QPalette::Window, voce.Colore);
        campione->setPalette(tavolozza);
        griglia->addWidget(campione, riga, 0);
        griglia->addWidget(new QLabel(Traduci(QString::fromUtf8(voce.Testo)), gruppo), riga++, 1);
    }
    auto* chiudi = Pulsante(this, "OkButton", "Ok", nullptr, InvioPulsante::AncheAttivo);
    Impila(this, {gruppo, chiudi});
    connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);
    if (genitore) {
        // The size must be settled before the centre is taken. A 200x100 window over a parent of
        // 800x600 at (100,100) goes to (499-99, 399-49), that is (400,350).
        adjustSize();
        move(genitore->geometry().center() - rect().center());
    }
}
