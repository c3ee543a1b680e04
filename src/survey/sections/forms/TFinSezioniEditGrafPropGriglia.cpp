/*
 * Edits the graphic editor's grid settings: an origin and three kinds of grid, each with a tick,
 * two steps and a colour. FormShow loads the stored values into the fields, and OkButtonClick
 * writes them back only after every enabled field has passed CampoCorretto. The same check also
 * runs when a field is left, until done sets Chiusura. The chosen colours live in a property on
 * their buttons, with the icon as a sample, so a colour must be changed through ImpostaColore.
 */
#include "survey/sections/forms/TFinSezioniEditGrafPropGriglia.h"

#include "survey/sections/drawing/VELSezioniEditorGrafico.h"

#include "cad/edit/CADScegliColore.h"
#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QCheckBox>
#include <QColor>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* Campo(QWidget* padre, const char* nome) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(nome);
    return c;
}

// Gives 0 for a button on which ImpostaColore has not run yet, since a missing property converts
// to 0.
int Colore(const QPushButton* pulsante) {
    return pulsante->property("Colore").toInt();
}

} // namespace

TFinSezioniEditGrafPropGriglia::TFinSezioniEditGrafPropGriglia(QWidget* genitore)
    : FinestraModulo(genitore) {
    setObjectName("FinSezioniEditGrafPropGriglia");
    setWindowTitle(Traduci("Proprietà griglia"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* origine = new QGroupBox(Traduci("Origine griglia:"), this);
    OrigX = Campo(origine, "OrigX");
    OrigY = Campo(origine, "OrigY");
    ModuloRighe(origine, {{"Est:", OrigX}, {"Nord:", OrigY}});

    auto* tipo = new QGroupBox(Traduci("Tipo griglia:"), this);
    auto* grigliaTipo = new QGridLayout(tipo);
    // Builds one row of the grid and fills the members through reference parameters, so all three
    // calls must come before the loop below that connects the fields.
    const auto riga = [&](int r, QCheckBox*& scelta, const char* nome, const char* testo,
                          QLineEdit*& oriz, const char* nomeOriz, QLineEdit*& vert,
                          const char* nomeVert, QPushButton*& colore, const char* nomeColore) {
        scelta = new QCheckBox(Traduci(testo), tipo);
        scelta->setObjectName(nome);
        oriz = Campo(tipo, nomeOriz);
        vert = Campo(tipo, nomeVert);
        colore = new QPushButton(Traduci("Colore:"), tipo);
        colore->setObjectName(nomeColore);
        grigliaTipo->addWidget(scelta, r, 0);
        grigliaTipo->addWidget(new QLabel(Traduci("Passo orizzontale:"), tipo), r, 1);
        grigliaTipo->addWidget(oriz, r, 2);
        grigliaTipo->addWidget(new QLabel(Traduci("Passo verticale:"), tipo), r, 3);
        grigliaTipo->addWidget(vert, r, 4);
        grigliaTipo->addWidget(colore, r, 5);
        // clicked fires for the user's action but not for setChecked, which is why FormShow calls
        // TipoGrigliaClick itself.
        connect(scelta, &QCheckBox::clicked, this,
                &TFinSezioniEditGrafPropGriglia::TipoGrigliaClick);
        // colore is captured by value: the handler outlives this lambda's call and needs its own
        // copy of the pointer.
        connect(colore, &QPushButton::clicked, this, [this, colore] { ColoreClick(colore); });
    };
    riga(0, GrigliaPunti, "GrigliaPunti", "Punti", PuntiPassoOriz, "PuntiPassoOriz", PuntiPassoVert,
         "PuntiPassoVert", PuntiColore, "PuntiColore");
    riga(1, GrigliaLineeCont, "GrigliaLineeCont", "Linee continue", LContPassoOriz,
         "LContPassoOriz", LContPassoVert, "LContPassoVert", LContColore, "LContColore");
    riga(2, GrigliaLineeTratt, "GrigliaLineeTratt", "Linee tratteggiate", LTrattPassoOriz,
         "LTrattPassoOriz", LTrattPassoVert, "LTrattPassoVert", LTrattColore, "LTrattColore");

    CreaOkAnnulla({.Invio = InvioPulsante::AncheAttivo});
    auto* colonna = Impila(this, {origine, tipo});
    colonna->addLayout(RigaPulsanti());

    connect(OkButton, &QPushButton::clicked, this, &TFinSezioniEditGrafPropGriglia::OkButtonClick);
    for (QLineEdit* campo : {OrigX, OrigY, PuntiPassoOriz, PuntiPassoVert, LContPassoOriz,
                             LContPassoVert, LTrattPassoOriz, LTrattPassoVert})
        connect(campo, &QLineEdit::editingFinished, this, [this, campo] {
            if (!Chiusura)
                CampoCorretto(campo);
        });
}

// Both accepting and cancelling pass through here. The flag is raised before the base closes the
// window, because the focus lost on closing can emit editingFinished and would bring up a warning
// for a field being abandoned.
void TFinSezioniEditGrafPropGriglia::done(int esito) {
    Chiusura = true;
    QDialog::done(esito);
}

// Property and icon are set together so that the sample matches the value OkButtonClick will
// store. With colour 33023 (0x80FF) the shifts give red 255, green 128 and blue 0.
void TFinSezioniEditGrafPropGriglia::ImpostaColore(QPushButton* pulsante, int colore) {
    pulsante->setProperty("Colore", colore);
    QPixmap campione(16, 16);
    // Engine colours keep red in the low byte.
    campione.fill(QColor(colore & 0xFF, (colore >> 8) & 0xFF, (colore >> 16) & 0xFF));
    pulsante->setIcon(campione);
}

void TFinSezioniEditGrafPropGriglia::FormShow() {
    const ImpostazioniGrigliaEditor g = LeggiImpostazioniGriglia();
    OrigX->setText(g.Xo);
    OrigY->setText(g.Yo);
    GrigliaPunti->setChecked(g.Punti);
    PuntiPassoOriz->setText(g.PuntiPassoOriz);
    PuntiPassoVert->setText(g.PuntiPassoVert);
    ImpostaColore(PuntiColore, g.PuntiColore);
    GrigliaLineeCont->setChecked(g.LCont);
    LContPassoOriz->setText(g.LContPassoOriz);
    LContPassoVert->setText(g.LContPassoVert);
    ImpostaColore(LContColore, g.LContColore);
    GrigliaLineeTratt->setChecked(g.LTratt);
    LTrattPassoOriz->setText(g.LTrattPassoOriz);
    LTrattPassoVert->setText(g.LTrattPassoVert);
    ImpostaColore(LTrattColore, g.LTrattColore);
    TipoGrigliaClick();
}

void TFinSezioniEditGrafPropGriglia::TipoGrigliaClick() {
    // The casts give the braced list a single element type; line edits and a button side by side
    // would not let it be deduced.
    for (QWidget* w : {static_cast<QWidget*>(PuntiPassoOriz), static_cast<QWidget*>(PuntiPassoVert),
                       static_cast<QWidget*>(PuntiColore)})
        w->setEnabled(GrigliaPunti->isChecked());
    for (QWidget* w : {static_cast<QWidget*>(LContPassoOriz), static_cast<QWidget*>(LContPassoVert),
                       static_cast<QWidget*>(LContColore)})
        w->setEnabled(GrigliaLineeCont->isChecked());
    for (QWidget* w : {static_cast<QWidget*>(LTrattPassoOriz),
                       static_cast<QWidget*>(LTrattPassoVert), static_cast<QWidget*>(LTrattColore)})
        w->setEnabled(GrigliaLineeTratt->isChecked());
}

void TFinSezioniEditGrafPropGriglia::ColoreClick(QPushButton* pulsante) {
    int scelto = Colore(pulsante);
    if (ScegliColore(Colore(pulsante), scelto, false, false))
        ImpostaColore(pulsante, scelto);
}

// A disabled field passes at once, so an unticked grid type cannot hold up Ok whatever its steps
// contain. On failure the focus goes back to the field, and false tells OkButtonClick to stop.
bool TFinSezioniEditGrafPropGriglia::CampoCorretto(QLineEdit* campo) {
    if (!campo->isEnabled())
        return true;
    QString messaggio;
    if (campo == OrigX || campo == OrigY) {
        if (!LeggiNumeroReale(campo->text()))
            messaggio = Traduci(campo == OrigX ? "Attenzione: l'origine Est non è corretta"
                                               : "Attenzione: l'origine Nord non è corretta");
    } else {
        // Only the six steps reach this branch; the flag tells the check which direction it is
        // judging, so LContPassoVert is passed with false.
        const bool orizzontale =
            campo == PuntiPassoOriz || campo == LContPassoOriz || campo == LTrattPassoOriz;
        messaggio = ControllaPassoGriglia(campo->text(), orizzontale);
    }
    if (messaggio.isEmpty())
        return true;
    MostraMessaggio(messaggio, MB_OK | MB_ICONWARNING);
    campo->setFocus();
    return false;
}

void TFinSezioniEditGrafPropGriglia::OkButtonClick() {
    // The fields are checked again because editingFinished does not fire for one the user never
    // entered, such as a value just loaded by FormShow. The first failure returns, so one warning
    // appears and nothing is stored.
    for (QLineEdit* campo : {OrigX, OrigY, PuntiPassoOriz, PuntiPassoVert, LContPassoOriz,
                             LContPassoVert, LTrattPassoOriz, LTrattPassoVert})
        if (!CampoCorretto(campo))
            return;
    ImpostazioniGrigliaEditor g;
    g.Xo = OrigX->text().trimmed();
    g.Yo = OrigY->text().trimmed();
    g.Punti = GrigliaPunti->isChecked();
    g.PuntiPassoOriz = PuntiPassoOriz->text().trimmed();
    g.PuntiPassoVert = PuntiPassoVert->text().trimmed();
    g.PuntiColore = Colore(PuntiColore);
    g.LCont = GrigliaLineeCont->isChecked();
    g.LContPassoOriz = LContPassoOriz->text().trimmed();
    g.LContPassoVert = LContPassoVert->text().trimmed();
    g.LContColore = Colore(LContColore);
    g.LTratt = GrigliaLineeTratt->isChecked();
    g.LTrattPassoOriz = LTrattPassoOriz->text().trimmed();
    g.LTrattPassoVert = LTrattPassoVert->text().trimmed();
    g.LTrattColore = Colore(LTrattColore);
    ScriviImpostazioniGriglia(g);
    accept();
}

// OkButtonClick writes the settings before it accepts, so a true result comes after the write.
bool MostraProprietaGriglia(QWidget* genitore) {
    TFinSezioniEditGrafPropGriglia finestra(genitore);
    return finestra.exec() == QDialog::Accepted;
}
