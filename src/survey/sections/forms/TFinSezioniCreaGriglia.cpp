#include "survey/sections/forms/TFinSezioniCreaGriglia.h"

#include "foundation/FunzioniVarie.h"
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
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QString Numero(double valore) {
    return QString::number(valore, 'g', 15);
}

double Valore(const QLineEdit* campo) {
    return campo->text().trimmed().toDouble();
}

} // namespace

TFinSezioniCreaGriglia::TFinSezioniCreaGriglia(QWidget* genitore) : QDialog(genitore) {
    setObjectName("FinSezioniCreaGriglia");
    setWindowTitle(Traduci("Crea sezioni a griglia"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const auto campo = [this](const char* nome) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    EqDistOriz = campo("EqDistOriz");
    EqDistVert = campo("EqDistVert");
    MaxDistPunti = campo("MaxDistPunti");
    auto* parametri = new QGroupBox(Traduci("Parametri:"), this);
    auto* moduloParametri = new QFormLayout(parametri);
    moduloParametri->addRow(Traduci("Equidistanza orizzontale:"), EqDistOriz);
    moduloParametri->addRow(Traduci("Equidistanza verticale:"), EqDistVert);
    auto* archivio = new QGroupBox(Traduci("Archivio:"), this);
    CreareArchivio = new QCheckBox(Traduci("Crea archivio numerico"), archivio);
    CreareArchivio->setObjectName("CreareArchivio");
    AggiungiSez = new QRadioButton(Traduci("Aggiungi alle sezioni esistenti"), archivio);
    AggiungiSez->setObjectName("AggiungiSez");
    CancellaSez = new QRadioButton(Traduci("Cancella le sezioni esistenti"), archivio);
    CancellaSez->setObjectName("CancellaSez");
    auto* colonnaArchivio = new QVBoxLayout(archivio);
    colonnaArchivio->addWidget(CreareArchivio);
    colonnaArchivio->addWidget(AggiungiSez);
    colonnaArchivio->addWidget(CancellaSez);
    auto* impostazioni = new QGroupBox(Traduci("Impostazioni:"), this);
    auto* moduloImpostazioni = new QFormLayout(impostazioni);
    moduloImpostazioni->addRow(Traduci("Massima distanza tra punti:"), MaxDistPunti);
    OkButton = new QPushButton(Traduci("Ok"), this);
    OkButton->setObjectName("OkButton");
    OkButton->setDefault(true);
    AnnullaButton = new QPushButton(Traduci("Annulla"), this);
    AnnullaButton->setObjectName("AnnullaButton");
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(OkButton);
    pulsanti->addWidget(AnnullaButton);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(parametri);
    colonna->addWidget(archivio);
    colonna->addWidget(impostazioni);
    colonna->addLayout(pulsanti);
    connect(CreareArchivio, &QCheckBox::clicked, this,
            &TFinSezioniCreaGriglia::CreareArchivioClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinSezioniCreaGriglia::OkButtonClick);
    connect(AnnullaButton, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* c : {EqDistOriz, EqDistVert, MaxDistPunti})
        connect(c, &QLineEdit::editingFinished, this, [this, c] { CampoExit(c); });
}

void TFinSezioniCreaGriglia::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TFinSezioniCreaGriglia::FormShow() {
    const ScelteSezioniGriglia s = LeggiScelteSezioniGriglia();
    EqDistOriz->setText(Numero(s.EqDistOriz));
    EqDistVert->setText(Numero(s.EqDistVert));
    MaxDistPunti->setText(Numero(s.MaxDistPunti));
    CreareArchivio->setChecked(s.CreaArchivio);
    AggiungiSez->setChecked(s.Aggiungi);
    CancellaSez->setChecked(!s.Aggiungi);
    CreareArchivioClick();
}

void TFinSezioniCreaGriglia::CreareArchivioClick() {
    AggiungiSez->setEnabled(CreareArchivio->isChecked());
    CancellaSez->setEnabled(CreareArchivio->isChecked());
}

bool TFinSezioniCreaGriglia::CampoExit(QLineEdit* campo) {
    const char* messaggio =
        campo == EqDistOriz   ? "Attenzione: l'equidistanza orizzontale non è corretta"
        : campo == EqDistVert ? "Attenzione: l'equidistanza verticale non è corretta"
                              : "Attenzione: la distanza massima tra i punti non è corretta";
    return ControllaCampoNumerico(campo, Traduci(QString::fromUtf8(messaggio)));
}

void TFinSezioniCreaGriglia::OkButtonClick() {
    for (QLineEdit* c : {EqDistOriz, EqDistVert, MaxDistPunti})
        if (!CampoExit(c))
            return;
    ScelteSezioniGriglia s;
    s.EqDistOriz = Valore(EqDistOriz);
    s.EqDistVert = Valore(EqDistVert);
    s.CreaArchivio = CreareArchivio->isChecked();
    s.Aggiungi = AggiungiSez->isChecked();
    s.MaxDistPunti = Valore(MaxDistPunti);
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
    scelte = LeggiScelteSezioniGriglia();
    return true;
}
