/*
 * Lets the user give the columns NORD, EST and QUOTA a value range and a colour each. One index
 * from 0 to 2 ties together the settings name, the suffix of the widget names and the entry of
 * Gruppi. FormShow loads the settings into the widgets, FormPaint enables or disables each group
 * by its check box, and nothing is stored until OkButtonClick has accepted the bounds.
 */
#include "survey/points/TFinColora.h"

#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/points/VELEditaInputPunti.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// These are both the captions and the names under which the settings are read and written, so
// changing one here would lose the values stored under it.
const char* const Nomi[3] = {"NORD", "EST", "QUOTA"};
const char* const Suffissi[3] = {"Nord", "Est", "Quota"};

} // namespace

TFinColora::TFinColora(QWidget* genitore) : FinestraModulo(genitore, Apertura::DalChiamante) {
    CreaOkAnnulla({.OkPredefinito = false});
    setObjectName("FinColora");
    setWindowTitle(Traduci("Colorazione celle"));
    auto* forma = new QVBoxLayout(this);
    for (int i = 0; i < 3; ++i) {
        const QString nome = QString::fromLatin1(Nomi[i]);
        const QString suffisso = QString::fromLatin1(Suffissi[i]);
        auto* riquadro = new QGroupBox(nome, this);
        auto* griglia = new QGridLayout(riquadro);
        Gruppo& g = Gruppi[i];
        g.Check = new QCheckBox(nome, riquadro);
        g.Check->setObjectName("Check" + suffisso);
        g.Da = new QLineEdit(riquadro);
        g.Da->setObjectName("Da" + suffisso);
        g.A = new QLineEdit(riquadro);
        g.A->setObjectName("A" + suffisso);
        g.Colore = new QPushButton(" -->", riquadro);
        g.Colore->setObjectName("Colore" + suffisso);
        g.Colore->setAutoDefault(false);
        g.Colore->setToolTip(TraduciFormato("Seleziona il colore per la colonna %s", {nome}));
        g.Campione = new QLabel(riquadro);
        g.Campione->setObjectName("Campione" + suffisso);
        g.Campione->setAutoFillBackground(true);
        g.Campione->setMinimumWidth(40);
        griglia->addWidget(g.Check, 0, 0);
        griglia->addWidget(new QLabel(Traduci("da"), riquadro), 0, 1);
        griglia->addWidget(g.Da, 0, 2);
        griglia->addWidget(new QLabel(Traduci("a"), riquadro), 0, 3);
        griglia->addWidget(g.A, 0, 4);
        griglia->addWidget(g.Colore, 0, 5);
        griglia->addWidget(g.Campione, 0, 6);
        forma->addWidget(riquadro);
        connect(g.Check, &QCheckBox::toggled, this, &TFinColora::FormPaint);
        connect(g.Colore, &QPushButton::clicked, this, [this, i] { ColoreClick(i); });
        // editingFinished also comes with Enter, while the edit still has the focus; the check
        // then waits until the edit is left. The modified flag is cleared first, so that the same
        // text is not reported again when the message box moves the focus. Text loaded by FormShow
        // counts as unmodified.
        for (QLineEdit* limite : {g.Da, g.A})
            connect(limite, &QLineEdit::editingFinished, this, [this, limite] {
                if (limite->hasFocus() || !limite->isModified())
                    return;
                limite->setModified(false);
                LimiteExit(limite);
            });
    }
    forma->addLayout(RigaPulsanti());
    connect(OkButton, &QPushButton::clicked, this, &TFinColora::OkButtonClick);
}

void TFinColora::MostraCampione(Gruppo& gruppo) {
    QPalette tavolozza = gruppo.Campione->palette();
    tavolozza.setColor(QPalette::Window, ColoreCellaDaWindows(gruppo.Valore));
    gruppo.Campione->setPalette(tavolozza);
}

void TFinColora::FormShow() {
    for (int i = 0; i < 3; ++i) {
        const ColoraColonna c = ImpostazioniColoraColonna.Leggi(QString::fromLatin1(Nomi[i]));
        Gruppo& g = Gruppi[i];
        g.Check->setChecked(c.Attiva);
        g.Valore = c.Colore;
        g.Da->setText(c.Da);
        g.A->setText(c.A);
        MostraCampione(g);
    }
    // setChecked emits toggled only when the state changes. A box that was clear and stays clear
    // would leave its fields enabled, so the state is set once here.
    FormPaint();
}

void TFinColora::FormPaint() {
    for (Gruppo& g : Gruppi)
        for (QWidget* w : std::initializer_list<QWidget*>{g.Colore, g.Campione, g.Da, g.A})
            w->setEnabled(g.Check->isChecked());
}

bool TFinColora::LimiteExit(QLineEdit* limite) {
    bool numero = false;
    limite->text().trimmed().toDouble(&numero);
    if (numero)
        return true;
    MostraMessaggio(Traduci("Attenzione: il dato inserito non è un valore numerico!"),
                    MB_OK | MB_ICONWARNING);
    limite->setFocus();
    return false;
}

void TFinColora::ColoreClick(int gruppo) {
    Gruppo& g = Gruppi[gruppo];
    // With a negative value the dialog starts from light grey; the value itself changes only if a
    // colour is chosen.
    const int iniziale = g.Valore < 0 ? 0xF0F0F0 : g.Valore;
    if (const std::optional<int> scelto = UI().ScegliColore(iniziale, false, false)) {
        g.Valore = *scelto;
        MostraCampione(g);
    }
}

// Checks the six bounds before the first write, so a refused bound leaves the settings as they
// were and the dialog open.
void TFinColora::OkButtonClick() {
    for (Gruppo& g : Gruppi)
        for (QLineEdit* limite : {g.Da, g.A})
            if (!LimiteExit(limite))
                return;
    for (int i = 0; i < 3; ++i) {
        const Gruppo& g = Gruppi[i];
        ImpostazioniColoraColonna.Scrivi(
            {g.Check->isChecked(), g.Valore, g.Da->text(), g.A->text()},
            QString::fromLatin1(Nomi[i]));
    }
    accept();
}
