/*
 * Edits the settings for creating sections on a grid. FormShow fills the fields from the stored
 * choices; Ok checks each number by itself, then the whole set through ControllaScelteGriglia, and
 * only then stores it and closes. MostraSezioniGriglia reads the choices back from the store after
 * Ok, so the form and its caller share no object and the settings are the only path between them.
 */
#include "survey/sections/forms/TFinSezioniCreaGriglia.h"

#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/CampoNumericoQt.h"
#include "survey/sections/creators/VELSezioniCreaGriglia.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString Numero(double valore) {
    // Fifteen significant digits bring back a typed decimal without binary noise: 0.1 shows as
    // 0.1, where seventeen digits would give 0.10000000000000001.
    return QString::number(valore, 'g', 15);
}

double Valore(const QLineEdit* campo) {
    // Text that is no number would come out as 0 here, so CampoExit has to accept the field before
    // this is called.
    return campo->text().trimmed().toDouble();
}

} // namespace

TFinSezioniCreaGriglia::TFinSezioniCreaGriglia(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FinSezioniCreaGriglia");
    setWindowTitle(Traduci("Crea sezioni a griglia"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    EqDistOriz = CampoNominato(this, "EqDistOriz");
    EqDistVert = CampoNominato(this, "EqDistVert");
    MaxDistPunti = CampoNominato(this, "MaxDistPunti");
    auto* parametri = new QGroupBox(Traduci("Parametri:"), this);
    ModuloRighe(parametri, {{"Equidistanza orizzontale:", EqDistOriz},
                            {"Equidistanza verticale:", EqDistVert}});
    auto* archivio = new QGroupBox(Traduci("Archivio:"), this);
    CreareArchivio = CasellaNominata(archivio, "CreareArchivio", "Crea archivio numerico");
    AggiungiSez = SceltaNominata(archivio, "AggiungiSez", "Aggiungi alle sezioni esistenti");
    CancellaSez = SceltaNominata(archivio, "CancellaSez", "Cancella le sezioni esistenti");
    Impila(archivio, {CreareArchivio, AggiungiSez, CancellaSez});
    auto* impostazioni = new QGroupBox(Traduci("Impostazioni:"), this);
    ModuloRighe(impostazioni, {{"Massima distanza tra punti:", MaxDistPunti}});
    CreaOkAnnulla({.Invio = InvioPulsante::AncheAttivo});
    auto* colonna = Impila(this, {parametri, archivio, impostazioni});
    colonna->addLayout(RigaPulsanti());
    connect(CreareArchivio, &QCheckBox::clicked, this,
            &TFinSezioniCreaGriglia::CreareArchivioClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinSezioniCreaGriglia::OkButtonClick);
    // The pointer is captured by value: each connection keeps its own field after the loop
    // variable has gone.
    for (QLineEdit* c : {EqDistOriz, EqDistVert, MaxDistPunti})
        connect(c, &QLineEdit::editingFinished, this, [this, c] { CampoExit(c); });
}

void TFinSezioniCreaGriglia::FormShow() {
    const ScelteSezioniGriglia s = LeggiScelteSezioniGriglia();
    EqDistOriz->setText(Numero(s.EqDistOriz));
    EqDistVert->setText(Numero(s.EqDistVert));
    MaxDistPunti->setText(Numero(s.MaxDistPunti));
    CreareArchivio->setChecked(s.CreaArchivio);
    AggiungiSez->setChecked(s.Aggiungi);
    CancellaSez->setChecked(!s.Aggiungi);
    // The clicked signal comes from the user's click and not from setChecked, so the two choices
    // below the box must be brought into line by hand.
    CreareArchivioClick();
}

void TFinSezioniCreaGriglia::CreareArchivioClick() {
    AggiungiSez->setEnabled(CreareArchivio->isChecked());
    CancellaSez->setEnabled(CreareArchivio->isChecked());
}

bool TFinSezioniCreaGriglia::CampoExit(QLineEdit* campo) {
    // The last branch takes whatever is not one of the two spacings; a new field passed here would
    // need its own case or would get the distance message.
    const char* messaggio =
        campo == EqDistOriz   ? "Attenzione: l'equidistanza orizzontale non è corretta"
        : campo == EqDistVert ? "Attenzione: l'equidistanza verticale non è corretta"
                              : "Attenzione: la distanza massima tra i punti non è corretta";
    return ControllaCampoNumerico(campo, Traduci(QString::fromUtf8(messaggio)));
}

void TFinSezioniCreaGriglia::OkButtonClick() {
    // This repeats the checks made on leaving the fields, because a refused text can still be in
    // place when Ok is pressed. The first bad field ends the attempt.
    for (QLineEdit* c : {EqDistOriz, EqDistVert, MaxDistPunti})
        if (!CampoExit(c))
            return;
    ScelteSezioniGriglia s;
    s.EqDistOriz = Valore(EqDistOriz);
    s.EqDistVert = Valore(EqDistVert);
    s.CreaArchivio = CreareArchivio->isChecked();
    // Read even while the button is disabled, so the choice between adding and deleting survives a
    // run without the numeric archive.
    s.Aggiungi = AggiungiSez->isChecked();
    s.MaxDistPunti = Valore(MaxDistPunti);
    // The rules that join several values are tested here; an empty string means that the set is
    // accepted.
    if (const QString errore = ControllaScelteGriglia(s); !errore.isEmpty()) {
        MostraMessaggio(errore, MB_OK | MB_ICONWARNING);
        return;
    }
    ScriviScelteSezioniGriglia(s);
    accept();
}

bool MostraSezioniGriglia(ScelteSezioniGriglia& scelte) {
    TFinSezioniCreaGriglia finestra(QApplication::activeWindow());
    if (finestra.exec() != QDialog::Accepted)
        return false;
    // On a cancel `scelte` keeps the caller's values, since it is assigned only after Ok.
    scelte = LeggiScelteSezioniGriglia();
    return true;
}
