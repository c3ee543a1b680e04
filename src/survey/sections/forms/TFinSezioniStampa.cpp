/*
 * Asks what to print for one section or for a group of sections: the fields, the decimals and
 * whether the output goes to the printer or to a text file. The same dialog serves both cases
 * through Gruppo, while Tag holds the print format and decides whether the field list is shown.
 * RiempiCampi builds Campi and the list rows in the same order, and OkButtonClick relies on that
 * match to join ticks to field keys. The two functions at the end call FormShow to load the stored
 * choices, run the dialog and copy Scelta to the caller after Ok.
 */
#include "survey/sections/forms/TFinSezioniStampa.h"

#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "survey/base/ScelteRadioQt.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/sections/forms/ModelliSezioneQt.h"
#include "survey/sections/forms/TFinSceltaSezione.h"
#include "survey/sections/group/VELGruppoSezStampa.h"
#include "survey/sections/store/VELSezioni.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr Impostazione<QString> SezioneStampata{FileImpostazioniRilievo, "SEZIONI_STAMPE",
                                                "NomeSez", ""};
constexpr Impostazione<int> DecimaliCoordinate{FileImpostazioniRilievo, "SEZIONI_STAMPE",
                                               "DecCoord", 3};
constexpr Impostazione<int> DecimaliDistanze{FileImpostazioniRilievo, "SEZIONI_STAMPE", "DecDist",
                                             3};
// The output kind under the dialog's own key (the part).
constexpr Impostazione<int> TipoDiStampa{FileImpostazioniRilievo, "SEZIONI_STAMPE", "%1", 0};
// Whether a field is printed, by its key (the part).
constexpr Impostazione<bool> CampoStampato{FileImpostazioniRilievo, "TESTI-DATISEZIONE", "%1",
                                           false};

// The range also bounds what comes from the settings: QSpinBox turns a stored 9 into 6 and a
// stored -1 into 0.
QSpinBox* Decimali(QWidget* genitore, const char* nome) {
    auto* campo = new QSpinBox(genitore);
    campo->setObjectName(nome);
    campo->setRange(0, 6);
    return campo;
}

} // namespace

TFinSezioniStampa::TFinSezioniStampa(int formato, QWidget* genitore, bool gruppo)
    : FinestraModulo(genitore, Apertura::DalChiamante), Tag(formato), Gruppo(gruppo) {
    setObjectName(gruppo ? "FinGruppoSezStampa" : "FinSezioniStampa");
    setWindowTitle(Traduci(gruppo ? "Stampa dati gruppo sezioni" : "Stampa dati sezione"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    GruppoSezione = GruppoSceltaSezione(this, NomeSez, SelezionaButton);
    NomeSez->setObjectName("NomeSez");

    GruppoDati = RiquadroNominato(this, "GruppoDati", "Selezionare le informazioni da stampare:");
    ElencoCampi = new QListWidget(GruppoDati);
    ElencoCampi->setObjectName("ElencoCampi");
    (new QVBoxLayout(GruppoDati))->addWidget(ElencoCampi);

    GruppoDecimali = RiquadroNominato(this, "GruppoDecimali", "Precisione decimali in stampa:");
    DecCoord = Decimali(GruppoDecimali, "DecCoord");
    DecDist = Decimali(GruppoDecimali, "DecDist");
    ModuloRighe(GruppoDecimali, {{"Coordinate:", DecCoord}, {"Distanze:", DecDist}});

    QGroupBox* uscita = RiquadroScelte(
        this, "TipoStampa", QStringLiteral("Stampa "),
        {QStringLiteral("su stampante"), QStringLiteral("su file di testo")}, TipoStampa);

    CreaOkAnnulla({.OkPredefinito = false});
    auto* forma = new QVBoxLayout(this);
    forma->setSizeConstraint(QLayout::SetFixedSize);
    // Inside this loop gruppo names a box and hides the constructor's bool parameter; the member
    // Gruppo still holds the flag.
    for (QGroupBox* gruppo : {GruppoSezione, GruppoDati, GruppoDecimali, uscita})
        forma->addWidget(gruppo);
    forma->addLayout(RigaPulsanti());
    // The fixed-size layout sizes the window by its contents: a wide enough group keeps the
    // caption whole.
    GruppoSezione->setMinimumWidth(360);
    // The fixed layouts print their own fields.
    GruppoDati->setVisible(Tag == 1);
    // A group print needs no single section, so the box is hidden, but its label still exists and
    // FormShow still fills it.
    GruppoSezione->setVisible(!Gruppo);

    connect(SelezionaButton, &QPushButton::clicked, this, &TFinSezioniStampa::SelezionaButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinSezioniStampa::OkButtonClick);
}

// Rebuilds the fields for the present section or group. The ticks come from the settings, so those
// not yet confirmed with Ok are lost.
void TFinSezioniStampa::RiempiCampi() {
    const QString sezione = NomeSez->text().trimmed();
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    if (Gruppo) {
        QStringList modelli, nomi;
        // Without the register only the point's own fields can be offered.
        if (!ModelliGruppoSez(lavoro, modelli, nomi))
            MostraMessaggio(Traduci("Attenzione: impossibile accedere al gruppo di sezioni!"),
                            MB_OK | MB_ICONWARNING);
        Campi = CampiStampaSezione(modelli, nomi, 0, 0);
        // Both lists are empty when the register could not be read or when it yields no models;
        // the first four fields are then kept. This relies on CampiStampaSezione putting the
        // point's own fields first.
        if (modelli.isEmpty() && nomi.isEmpty())
            Campi = Campi.mid(0, 4);
    } else {
        // With no section chosen, the models are those of the job's points, so the list can be
        // filled before a choice is made.
        const QStringList modelli = sezione.isEmpty() ? LeggiModelliPunti(nullptr, lavoro)
                                                      : LeggiModelliSezione(nullptr, sezione);
        Campi = CampiStampaSezione(modelli, NomiModelliDaMostrare(sezione), 0, 0);
    }
    ElencoCampi->clear();
    for (const CampoStampaSezione& campo : Campi) {
        auto* voce = new QListWidgetItem(campo.Voce, ElencoCampi);
        voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
        // The state is looked up by the field's key and not by its row, so a tick stays with its
        // field when another section's models move the rows.
        voce->setCheckState(CampoStampato.Valore(campo.Chiave) ? Qt::Checked : Qt::Unchecked);
    }
}

void TFinSezioniStampa::FormShow() {
    QString sezione = SezioneStampata.Valore();
    // A remembered section whose file no longer exists is cleared, so Ok asks for another instead
    // of accepting a name without a table.
    if (!sezione.isEmpty() && !EsisteFile(FileSezione(sezione)))
        sezione.clear();
    NomeSez->setText(sezione);
    DecCoord->setValue(DecimaliCoordinate.Valore());
    DecDist->setValue(DecimaliDistanze.Valore());
    // Stored values other than 1 count as 0, so one of the two outputs gets selected.
    SelezionaScelta(TipoStampa, TipoDiStampa.Valore(ChiaveTipo()) == 1 ? 1 : 0);
    // Comes after the label is set, because RiempiCampi reads the section from it.
    RiempiCampi();
}

void TFinSezioniStampa::SelezionaButtonClick() {
    const QString sezione = ScegliSezione().trimmed();
    if (!sezione.isEmpty())
        NomeSez->setText(sezione);
    // Runs even when the chooser gave no section; in that case the name stays, but the ticks
    // return to their stored state.
    RiempiCampi();
}

SceltaStampaSezione TFinSezioniStampa::Scelta() const {
    SceltaStampaSezione s;
    s.NomeSez = NomeSez->text().trimmed();
    s.DecCoord = DecCoord->value();
    s.DecDist = DecDist->value();
    s.TipoStampa = TipoStampa->checkedId() == 1 ? 1 : 0;
    // Unticked rows are added too, so position i here corresponds to Campi[i].
    for (int i = 0; i < ElencoCampi->count(); ++i)
        s.Spuntati.append(ElencoCampi->item(i)->checkState() == Qt::Checked);
    return s;
}

void TFinSezioniStampa::OkButtonClick() {
    const SceltaStampaSezione s = Scelta();
    if (!Gruppo && s.NomeSez.isEmpty()) {
        MostraMessaggio(Traduci("Attenzione: è necessario specificare il nome della sezione"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    // For other formats the list is hidden, so the user could not correct an empty selection and
    // it is not refused.
    if (Tag == 1 && !s.Spuntati.contains(true)) {
        MostraMessaggio(Traduci("Attenzione: è necessario selezionare almeno una voce delle "
                                "informazioni da stampare"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    // In group mode the name is not something the user chose here, so the section remembered for
    // single prints is left alone.
    if (!Gruppo)
        SezioneStampata.Scrivi(s.NomeSez);
    DecimaliCoordinate.Scrivi(s.DecCoord);
    DecimaliDistanze.Scrivi(s.DecDist);
    TipoDiStampa.Scrivi(s.TipoStampa, ChiaveTipo());
    // Unticked fields are written as well, otherwise clearing a tick would not be remembered.
    // value(i) gives false for a position without a row. When the list is hidden, this writes back
    // the states that RiempiCampi loaded.
    for (qsizetype i = 0; i < Campi.size(); ++i)
        CampoStampato.Scrivi(s.Spuntati.value(i), Campi[i].Chiave);
    accept();
}

bool MostraSezioniStampa(int formato, SceltaStampaSezione& scelta) {
    TFinSezioniStampa dialogo(formato, QApplication::activeWindow());
    dialogo.FormShow();
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    // Reached after Ok alone, so a cancelled dialog leaves the caller's scelta as it was.
    scelta = dialogo.Scelta();
    return true;
}

bool MostraGruppoSezStampa(int tag, SceltaStampaSezione& scelta) {
    // The last argument selects the group form. NomeSez in the result then holds the section
    // remembered for single prints, or nothing if its file is gone, and does not describe the
    // group.
    TFinSezioniStampa dialogo(tag, QApplication::activeWindow(), true);
    dialogo.FormShow();
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    scelta = dialogo.Scelta();
    return true;
}
