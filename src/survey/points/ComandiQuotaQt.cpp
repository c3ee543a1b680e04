/*
 * Runs the commands over the grid's model columns and the short life of the field that renames
 * one. ApriNomeQuota opens the field; Enter goes through NomeQuotaInvio, which renames and then
 * closes, while a loss of focus reaches NomeQuotaExit through NomeQuotaLasciato and closes without
 * renaming. The field's enabled state is the shared sign that a renaming is open.
 * CreaAggiungiQuota has to run before CreaComandiQuota, which connects the button it makes.
 */
#include "survey/points/ComandiQuotaQt.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void ComandiQuota::NomeQuotaInvio() {
    // The flag drops a second Enter that arrives while RinominaQuota is still running, for
    // instance under a message to the user.
    if (InNomeQuota || !NomeQuota->isEnabled())
        return;
    InNomeQuota = true;
    RinominaQuota();
    NomeQuotaExit();
    InNomeQuota = false;
}

void ComandiQuota::NomeQuotaExit() {
    // Disabling the focused field makes Qt move the focus on, which can lead back here through
    // NomeQuotaLasciato; the nested call finds the field already disabled and returns.
    if (!NomeQuota->isEnabled())
        return;
    NomeQuota->clear();
    NomeQuota->setEnabled(false);
    TitNomeQuota->setEnabled(false);
    NomeQuotaButton->setEnabled(false);
    GrigliaQuote()->setFocus();
}

void ComandiQuota::CreaAggiungiQuota(QWidget* pannello) {
    AggiungiQuotaButton = Pulsante(pannello, "AggiungiQuotaButton", "Aggiungi quota");
}

void ComandiQuota::CreaComandiQuota(QWidget* pannello, QObject* finestra, const char* togli,
                                    const char* suggerimento) {
    TogliQuotaButton = Pulsante(pannello, "TogliQuotaButton", togli, suggerimento);
    NomeQuotaButton = Pulsante(pannello, "NomeQuotaButton", "Modifica nome quota");
    TitNomeQuota =
        EtichettaNominata(pannello, "TitNomeQuota", "Inserire il nuovo nome della quota:");
    NomeQuota = CampoNominato(pannello, "NomeQuota");
    NomeQuota->setMaxLength(10);
    NomeQuota->installEventFilter(finestra);
    QuotaSconosciutaButton = Pulsante(pannello, "QuotaSconosciutaButton", "Quota scon. (F9)");

    // `finestra` is the context of each connection, so Qt drops the connections when the window is
    // destroyed.
    QObject::connect(AggiungiQuotaButton, &QPushButton::clicked, finestra,
                     [this] { AggiungiQuotaButtonClick(); });
    QObject::connect(TogliQuotaButton, &QPushButton::clicked, finestra,
                     [this] { TogliQuotaButtonClick(); });
    QObject::connect(NomeQuotaButton, &QPushButton::clicked, finestra,
                     [this] { NomeQuotaButtonClick(); });
    QObject::connect(NomeQuota, &QLineEdit::returnPressed, finestra, [this] { NomeQuotaInvio(); });
    QObject::connect(QuotaSconosciutaButton, &QPushButton::clicked, finestra,
                     [this] { QuotaSconosciutaButtonClick(); });
}

bool ComandiQuota::NomeQuotaLasciato(QObject* oggetto, const QEvent* evento) {
    if (oggetto != NomeQuota || evento->type() != QEvent::FocusOut)
        return false;
    NomeQuotaExit();
    return true;
}

void ComandiQuota::ApriNomeQuota(const QString& nome) {
    NomeQuotaButton->setEnabled(false);
    TitNomeQuota->setEnabled(true);
    NomeQuota->setEnabled(true);
    NomeQuota->setText(nome);
    NomeQuota->setFocus();
}

void ComandiQuota::DisattivaComandiQuota(std::initializer_list<QWidget*> altri) {
    // The casts give the list the single element type a braced loop needs.
    for (QWidget* w : {static_cast<QWidget*>(NomeQuotaButton), static_cast<QWidget*>(TitNomeQuota),
                       static_cast<QWidget*>(NomeQuota), static_cast<QWidget*>(TogliQuotaButton),
                       static_cast<QWidget*>(QuotaSconosciutaButton)})
        w->setEnabled(false);
    for (QWidget* w : altri)
        w->setEnabled(false);
    NomeQuota->clear();
}

void ComandiQuota::AbilitaComandiQuota(const QString& campo,
                                       std::initializer_list<QWidget*> altri) {
    const bool modello = campo.startsWith("QUOTA");
    for (QWidget* w :
         {static_cast<QWidget*>(TogliQuotaButton), static_cast<QWidget*>(QuotaSconosciutaButton)})
        w->setEnabled(modello);
    for (QWidget* w : altri)
        w->setEnabled(modello);
    // QUOTA12 gives 12, while a bare QUOTA gives 0 and fails the lower bound. With LimiteRinomina
    // left at 0 no column can be renamed.
    const int numero = campo.mid(5).toInt();
    NomeQuotaButton->setEnabled(modello && numero >= 1 && numero <= LimiteRinomina);
}
