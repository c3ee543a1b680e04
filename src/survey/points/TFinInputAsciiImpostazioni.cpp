/*
 * Edits the settings for importing points from ASCII files, showing for one format code just the
 * controls that layout uses. The constructor builds the controls of the different layouts
 * together; Disponi hides them, then gives a place to those that belong to Codice. FormShow must
 * run before the user can press Ok, because it loads the stored settings into visible and hidden
 * controls alike. OkButtonClick reads them back together, so widths, positions and codes that the
 * layout does not show return to storage through their hidden boxes. Ok checks first, then writes,
 * then closes.
 */
#include "survey/points/TFinInputAsciiImpostazioni.h"

#include "forms/ControlliQt.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"
#include "survey/points/VELEditaInputPuntiAscii.h"
#include "survey/points/VELInputAsciiImpostazioni.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The order of these names fixes the meaning of indexes 0 to 4 in Dim, Pos and Cod and in the
// caption arrays below; FormShow and OkButtonClick pair the same positions with the settings. They
// also build the object names: index 2 gives DimNord, PosNord and CodNord. Reordering one array
// alone would store, say, the Est width as the Nord width.
const char* const NomiCampi[5] = {"Punto", "Est", "Nord", "Quota", "Nota"};
// The captions of the width boxes of the fixed-width layouts.
const char* const TitoliLarghezze[5] = {
    "Punto:", "Coordinata Est:", "Coordinata Nord:", "Coordinata Quota:", "Nota:"};
const char* const TitoliCodici[5] = {
    "Punto => Codice:", "Coord. Est => Codice:", "Coord. Nord => Codice:",
    "Coord. Quota => Codice:", "Nota => Codice:"};

// QSpinBox clamps what setValue gives it, so a stored value outside the range loads as the nearest
// bound and is saved as that on Ok: a width stored as 0 enters a 1 to 99 box as 1.
QSpinBox* Contatore(QWidget* genitore, const QString& nome, int minimo, int massimo) {
    auto* contatore = new QSpinBox(genitore);
    contatore->setObjectName(nome);
    contatore->setRange(minimo, massimo);
    return contatore;
}

QLineEdit* Testo(QWidget* genitore, const QString& nome) {
    auto* testo = new QLineEdit(genitore);
    testo->setObjectName(nome);
    return testo;
}

QLabel* Etichetta(const char* testo, QWidget* genitore) {
    return new QLabel(Traduci(QString::fromUtf8(testo)), genitore);
}

// A control given its place: the controls of other layouts stay hidden.
template <class W> W* Mostrato(W* controllo) {
    // After an explicit hide() a control does not appear together with its dialog, so it needs
    // this explicit show(). Returning the pointer lets the caller place the control in the same
    // expression.
    controllo->show();
    return controllo;
}

// Widgets side by side.
QWidget* Riga(QWidget* genitore, std::initializer_list<QWidget*> controlli) {
    auto* riga = new QWidget(genitore);
    auto* disposizione = new QHBoxLayout(riga);
    disposizione->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : controlli) {
        // setParent hides a widget even when it was visible, so the show in Mostrato has to come
        // after it. From here on the row owns the control.
        c->setParent(riga);
        disposizione->addWidget(Mostrato(c));
    }
    return riga;
}

QWidget* Riga(QWidget* genitore, const std::array<QLineEdit*, 3>& caselle) {
    return Riga(genitore, {caselle[0], caselle[1], caselle[2]});
}

} // namespace

TFinInputAsciiImpostazioni::TFinInputAsciiImpostazioni(int tag, QWidget* genitore)
    : FinestraModulo(genitore, Apertura::DalChiamante), Codice(tag) {
    // The buttons must exist before Disponi, which spares them from its hiding and puts their row
    // at the bottom.
    CreaOkAnnulla({.OkPredefinito = false});
    setObjectName("FinInputAsciiImpostazioni");
    setWindowTitle(Traduci("Impostazioni"));
    for (int i = 0; i < 5; ++i) {
        const QString campo = QString::fromLatin1(NomiCampi[i]);
        Dim[i] = Contatore(this, "Dim" + campo, 1, 99);
        Pos[i] = Contatore(this, "Pos" + campo, 1, 999);
        Cod[i] = Contatore(this, "Cod" + campo, 1, 99);
    }
    FattEst = Testo(this, "FattEst");
    FattNord = Testo(this, "FattNord");
    FattQuota = Testo(this, "FattQuota");
    RipetiNota = Testo(this, "RipetiNota");
    for (int k = 0; k < 3; ++k) {
        const QString n = QString::number(k + 1);
        Separ[k] = Testo(this, "Separ" + n);
        Elimina[k] = Testo(this, "Elimina" + n);
        SiInizio[k] = Testo(this, "SiInizio" + n);
        NoInizio[k] = Testo(this, "NoInizio" + n);
    }
    NRighe = Contatore(this, "NRighe", 0, 999999);
    RigheImport =
        new QGroupBox(Traduci("Righe da importare: (@=spazio, Cnnnn=carattere ASCII)"), this);
    RigheImport->setObjectName("RigheImport");
    // The group is still empty here: Disponi adds its radio buttons, and does so for codes 17 and
    // 18 alone. For the other codes checkedId() stays at -1.
    GruppoRigheImport = new QButtonGroup(RigheImport);
    EsplodiTab = CasellaNominata(this, "EsplodiTab", "Esplodi carattere TAB (C0009)");
    ImportaCD = CasellaNominata(this, "ImportaCD", "Importa contorni e discontinuità");
    EtichettaContorno = Etichetta("Contorno", this);
    EtichettaDiscontinuita = Etichetta("Discontinuità", this);
    CarattereC = Testo(this, "CarattereC");
    CarattereD = Testo(this, "CarattereD");
    // Has to follow the creation of the controls, since Disponi finds them as direct children of
    // the dialog. A control created after it would appear without a place in the layout.
    Disponi();

    connect(OkButton, &QPushButton::clicked, this, &TFinInputAsciiImpostazioni::OkButtonClick);
    connect(GruppoRigheImport, &QButtonGroup::idClicked, this,
            &TFinInputAsciiImpostazioni::RigheImportClick);
    connect(ImportaCD, &QCheckBox::clicked, this, &TFinInputAsciiImpostazioni::ImportaCDClick);
    const std::pair<QLineEdit*, void (TFinInputAsciiImpostazioni::*)()> fattori[] = {
        {FattEst, &TFinInputAsciiImpostazioni::FattEstExit},
        {FattNord, &TFinInputAsciiImpostazioni::FattNordExit},
        {FattQuota, &TFinInputAsciiImpostazioni::FattQuotaExit}};
    // editingFinished fires on Enter and on loss of focus, even when nothing was typed. The
    // modified flag, set by typing and cleared by setText, limits the check to real edits, so
    // values loaded by FormShow raise no message.
    for (const auto& coppia : fattori)
        connect(coppia.first, &QLineEdit::editingFinished, this,
                [this, fattore = coppia.first, uscita = coppia.second] {
                    if (fattore->isModified()) {
                        // Cleared before the check runs: the message box it may open takes the
                        // focus away, which can fire editingFinished again, and with the flag
                        // still set the same message would appear twice.
                        fattore->setModified(false);
                        (this->*uscita)();
                    }
                });
}

// Only the controls of the layout get a place; the others stay hidden.
void TFinInputAsciiImpostazioni::Disponi() {
    // Runs before any caption is created, so the labels made further down need no explicit show.
    // RigheImport is hidden as a whole, together with its contents.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != OkButton && w != AnnullaButton)
            w->hide();
    auto* forma = new QVBoxLayout(this);
    auto* griglia = new QGridLayout;
    AggiungiCampi(griglia);
    forma->addLayout(griglia);
    auto* altri = new QFormLayout;
    if (Codice == 18) {
        altri->addRow(Etichetta("Ripeti ultima nota:", this), Mostrato(RipetiNota));
        altri->addRow(Etichetta("Caratteri separatori:", this), Riga(this, Separ));
        altri->addRow(Etichetta("Stringhe da eliminare:", this), Riga(this, Elimina));
        altri->addRow(Etichetta("(@=spazio,\nCnnnn=carattere ASCII)", this));
    }
    // For codes 15, 16 and 19 neither block applies and this form stays empty: their dialog is the
    // grid of fields and the buttons.
    if (Codice == 17 || Codice == 18) {
        altri->addRow(Etichetta("Salta le prime righe:", this), Mostrato(NRighe));
        auto* righe = new QGridLayout(RigheImport);
        const char* const voci[3] = {"Importa tutte le righe",
                                     "Importa solo le righe che iniziano con",
                                     "Salta le righe che iniziano con"};
        // The row number v is also the button id, hence the value stored as RigheInput and
        // compared in RigheImportClick. Id 1 goes with the SiInizio boxes and id 2 with the
        // NoInizio boxes, which are placed on those same rows below.
        for (int v = 0; v < 3; ++v) {
            auto* voce = new QRadioButton(Traduci(QString::fromLatin1(voci[v])), RigheImport);
            voce->setObjectName(QStringLiteral("RigheImport%1").arg(v));
            GruppoRigheImport->addButton(voce, v);
            righe->addWidget(voce, v, 0);
        }
        righe->addWidget(Riga(RigheImport, SiInizio), 1, 1);
        righe->addWidget(Riga(RigheImport, NoInizio), 2, 1);
        altri->addRow(Mostrato(RigheImport));
        altri->addRow(Mostrato(EsplodiTab));
        altri->addRow(Mostrato(ImportaCD), Riga(this, {EtichettaContorno, CarattereC,
                                                       EtichettaDiscontinuita, CarattereD}));
    }
    forma->addLayout(altri);
    forma->addLayout(RigaPulsanti());
    // Keeps the dialog at the size its layout asks for, so it fits the few controls of code 15 as
    // well as the many of code 18, and the user cannot resize it.
    forma->setSizeConstraint(QLayout::SetFixedSize);
}

// One row per field of the layout: the width boxes of 15 and 16 in the layout's order; the
// positions, widths and factors of 17; the positions and factors of 18; the codes and
// positions of 19.
void TFinInputAsciiImpostazioni::AggiungiCampi(QGridLayout* griglia) {
    // Parallel to NomiCampi. The null entries mark Punto and Nota, which have no multiplier, and
    // the loop skips the factor box for them.
    QLineEdit* const fattori[5] = {nullptr, FattEst, FattNord, FattQuota, nullptr};
    // Maps a row to a field index for code 16, where Nord comes before Est: row 1 shows field 2
    // (Nord) and row 2 shows field 1 (Est). OkButtonClick writes the widths of code 16 in this
    // same order, so the two must change together.
    const int ordine16[5] = {0, 2, 1, 3, 4};
    for (int riga = 0; riga < 5; ++riga) {
        const int i = Codice == 16 ? ordine16[riga] : riga;
        const QString campo = QString::fromLatin1(NomiCampi[i]);
        int colonna = 0;
        // Adds a caption and its control, moving on two columns. With code 17 the Est row fills
        // columns 0 to 5 with position, width and factor, while the Punto row stops at column 3.
        const auto aggiungi = [&](const QString& titolo, QWidget* controllo) {
            griglia->addWidget(new QLabel(titolo, this), riga, colonna++);
            griglia->addWidget(Mostrato(controllo), riga, colonna++);
        };
        if (Codice == 15 || Codice == 16) {
            aggiungi(Traduci(QString::fromLatin1(TitoliLarghezze[i])), Dim[i]);
        } else if (Codice == 19) {
            aggiungi(Traduci(QString::fromLatin1(TitoliCodici[i])), Cod[i]);
            aggiungi(Traduci("Posizione:"), Pos[i]);
        } else if (Codice == 17 || Codice == 18) {
            aggiungi(TraduciFormato("Posizione %s:", {campo}), Pos[i]);
            if (Codice == 17)
                aggiungi(TraduciFormato("Dimensione %s:", {campo}), Dim[i]);
            if (fattori[i])
                aggiungi(Traduci("Moltiplica per:"), fattori[i]);
        }
    }
}

void TFinInputAsciiImpostazioni::FormShow() {
    Clessidra clessidra;
    const ImpostazioniInputAscii i = LeggiImpostazioniInputAscii();
    const int dim[5] = {i.DimPunto, i.DimEst, i.DimNord, i.DimQuota, i.DimNota};
    const int pos[5] = {i.PosPunto, i.PosEst, i.PosNord, i.PosQuota, i.PosNota};
    const int cod[5] = {i.CodPunto, i.CodEst, i.CodNord, i.CodQuota, i.CodNota};
    for (int k = 0; k < 5; ++k) {
        Dim[k]->setValue(dim[k]);
        Pos[k]->setValue(pos[k]);
        Cod[k]->setValue(cod[k]);
    }
    FattEst->setText(i.FattEst);
    FattNord->setText(i.FattNord);
    FattQuota->setText(i.FattQuota);
    RipetiNota->setText(i.RipetiUltimaNota);
    for (int k = 0; k < 3; ++k) {
        Separ[k]->setText(i.Separatori[k]);
        Elimina[k]->setText(i.Elimina[k]);
        SiInizio[k]->setText(i.SiInizio[k]);
        NoInizio[k]->setText(i.NoInizio[k]);
    }
    NRighe->setValue(i.SaltareNRighe);
    // button() gives null for a stored value that matches no id, and for the codes whose group has
    // no buttons; then nothing is checked.
    if (QAbstractButton* voce = GruppoRigheImport->button(i.RigheInput))
        voce->setChecked(true);
    EsplodiTab->setChecked(i.EsplodiTab);
    ImportaCD->setChecked(i.ImportaCD);
    CarattereC->setText(i.CarattereC);
    CarattereD->setText(i.CarattereD);
    // idClicked and clicked come from the user's clicks and not from setChecked, so the enabled
    // states have to be brought in line by hand after loading.
    RigheImportClick();
    FormPaint();
}

// Enables the three prefix boxes of the checked choice. With choice 0, or with none checked (-1),
// both sets are disabled, though their texts are kept and still saved.
void TFinInputAsciiImpostazioni::RigheImportClick() {
    const int scelta = GruppoRigheImport->checkedId();
    for (int k = 0; k < 3; ++k) {
        SiInizio[k]->setEnabled(scelta == 1);
        NoInizio[k]->setEnabled(scelta == 2);
    }
}

void TFinInputAsciiImpostazioni::ImportaCDClick() {
    FormPaint();
    update();
}

// Called directly by FormShow and ImportaCDClick: it draws nothing, it enables the contour and
// discontinuity characters together with their check box.
void TFinInputAsciiImpostazioni::FormPaint() {
    for (QWidget* w : std::initializer_list<QWidget*>{EtichettaContorno, EtichettaDiscontinuita,
                                                      CarattereC, CarattereD})
        w->setEnabled(ImportaCD->isChecked());
}

// Warns and leaves both text and focus as they are, so the user may go on to other fields. An
// empty reason means the factor is accepted. The stop comes on Ok, through
// ControllaParametriLettura.
void TFinInputAsciiImpostazioni::FattoreExit(QLineEdit* fattore) {
    if (const QString motivo = ControllaFattore(fattore->text()); !motivo.isEmpty())
        MostraMessaggio(motivo, MB_OK | MB_ICONWARNING);
}

void TFinInputAsciiImpostazioni::FattEstExit() {
    FattoreExit(FattEst);
}

void TFinInputAsciiImpostazioni::FattNordExit() {
    FattoreExit(FattNord);
}

void TFinInputAsciiImpostazioni::FattQuotaExit() {
    FattoreExit(FattQuota);
}

// Collects the controls into a fresh record, hidden ones included, and writes it after the check
// has passed. A refusal leaves the dialog open with nothing written.
void TFinInputAsciiImpostazioni::OkButtonClick() {
    Clessidra clessidra;
    ImpostazioniInputAscii i;
    i.DimPunto = Dim[0]->value(), i.DimEst = Dim[1]->value(), i.DimNord = Dim[2]->value();
    i.DimQuota = Dim[3]->value(), i.DimNota = Dim[4]->value();
    i.PosPunto = Pos[0]->value(), i.PosEst = Pos[1]->value(), i.PosNord = Pos[2]->value();
    i.PosQuota = Pos[3]->value(), i.PosNota = Pos[4]->value();
    i.CodPunto = Cod[0]->value(), i.CodEst = Cod[1]->value(), i.CodNord = Cod[2]->value();
    i.CodQuota = Cod[3]->value(), i.CodNota = Cod[4]->value();
    i.FattEst = FattEst->text(), i.FattNord = FattNord->text(), i.FattQuota = FattQuota->text();
    i.RipetiUltimaNota = RipetiNota->text();
    for (int k = 0; k < 3; ++k) {
        i.Separatori[k] = Separ[k]->text();
        i.Elimina[k] = Elimina[k]->text();
        i.SiInizio[k] = SiInizio[k]->text();
        i.NoInizio[k] = NoInizio[k]->text();
    }
    i.SaltareNRighe = NRighe->value();
    // checkedId() is -1 when no button is checked; that is stored as 0, the choice that imports
    // all the lines.
    i.RigheInput = std::max(GruppoRigheImport->checkedId(), 0);
    i.EsplodiTab = EsplodiTab->isChecked();
    i.ImportaCD = ImportaCD->isChecked();
    i.CarattereC = CarattereC->text();
    i.CarattereD = CarattereD->text();
    // What the import would refuse is refused here, before anything is written.
    if (const QString motivo = ControllaParametriLettura(Codice, i); !motivo.isEmpty()) {
        MostraMessaggio(motivo, MB_OK | MB_ICONWARNING);
        return;
    }
    // The widths go to the structure file in the order of the layout's columns: Punto, Est, Nord,
    // Quota, Nota for code 15, with Est and Nord exchanged for 16. If that second write fails the
    // user is told, but the dialog still closes, since the settings themselves have been handed
    // over.
    ScriviImpostazioniInputAscii(i);
    if (LayoutLarghezzeFisse(Codice) &&
        !ScriviLarghezzeStrutturaAscii(Codice, {i.DimPunto, Codice == 15 ? i.DimEst : i.DimNord,
                                                Codice == 15 ? i.DimNord : i.DimEst, i.DimQuota,
                                                i.DimNota}))
        MostraErrore(Traduci("Impossibile scrivere il file Struct.inf"), MB_OK | MB_ICONERROR);
    accept();
}
