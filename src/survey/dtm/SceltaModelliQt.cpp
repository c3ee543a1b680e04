/*
 * Turns the choices made in the drawing dialogs into plain values and back: scale buttons into
 * denominators, tick lists into strings of "0" and "1", a missing choice into its message. Button
 * ids are positions in ScaleTestiTriangoli, so captions, selection and reading all depend on that
 * one order. Ticks are matched to models by position, not by name, so a stored string fits only
 * while the job's list keeps its order.
 */
#include "survey/dtm/SceltaModelliQt.h"

#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"
#include "survey/base/ScelteRadioQt.h"
#include "survey/dtm/VELDisegnaTriangoli.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <iterator>

QStringList VociScaleTesti() {
    QStringList voci;
    for (int scala : ScaleTestiTriangoli)
        voci << QStringLiteral("1 : %1").arg(scala);
    return voci;
}

void SelezionaScalaTesti(QButtonGroup* gruppo, int scala) {
    const int* inizio = std::begin(ScaleTestiTriangoli);
    const int* fine = std::end(ScaleTestiTriangoli);
    const int* trovata = std::find(inizio, fine, scala);
    // The distance from the start of the array is the button's id. The fallback needs 2000 to be
    // in the array, or the id would be one past the last.
    SelezionaScelta(gruppo,
                    int((trovata != fine ? trovata : std::find(inizio, fine, 2000)) - inizio));
}

int ScalaTestiScelta(const QButtonGroup* gruppo) {
    const int scala = gruppo->checkedId();
    return scala >= 0 ? ScaleTestiTriangoli[scala] : 2000;
}

void RiempiModelliDialogo(QComboBox* elenco, QListWidget* elencoTavola, const QString& ultimo,
                          const QString& spunte) {
    const QStringList nomi = LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
    elenco->clear();
    elenco->addItems(nomi);
    const int scelto = int(nomi.indexOf(ultimo));
    // An empty list keeps -1, as there is no entry 0 to choose.
    elenco->setCurrentIndex(scelto >= 0 ? scelto : (nomi.isEmpty() ? -1 : 0));
    RiempiSpunteModelli(elencoTavola, spunte);
}

void RiempiSpunteModelli(QListWidget* elencoTavola, const QString& spunte) {
    const QStringList nomi = LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
    elencoTavola->clear();
    for (qsizetype m = 0; m < nomi.size(); ++m) {
        // Giving the list as parent both appends the item and hands over its ownership.
        auto* voce = new QListWidgetItem(nomi[m], elencoTavola);
        voce->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // Past the end mid returns an empty text, so models without a stored tick come out
        // unticked: "10" over three models ticks the first alone.
        voce->setCheckState(spunte.mid(m, 1) == QStringLiteral("1") ? Qt::Checked : Qt::Unchecked);
    }
}

void LeggiSpunteModelli(const QListWidget* elencoTavola, QString& spunte, QStringList& nomi) {
    // Both results are appended to and not cleared, so the caller must pass them empty. First and
    // third of three models ticked give "101" and two names.
    for (int r = 0; r < elencoTavola->count(); ++r) {
        const bool spuntata = elencoTavola->item(r)->checkState() == Qt::Checked;
        spunte += spuntata ? '1' : '0';
        if (spuntata)
            nomi << elencoTavola->item(r)->text();
    }
}

bool ControlloNumeri::Reale(QLineEdit* campo, const char* messaggio) {
    bool ok = false;
    campo->text().trimmed().toDouble(&ok);
    return Esito(campo, ok ? QString() : Traduci(QString::fromUtf8(messaggio)));
}

bool ControlloNumeri::Esito(QLineEdit* campo, const QString& errore) {
    // A nested call during the message returns true even for a wrong text; the outer call gives
    // the real answer.
    if (Controllando || errore.isEmpty())
        return true;
    Controllando = true;
    MostraMessaggio(errore, MB_OK | MB_ICONWARNING);
    campo->setFocus();
    Controllando = false;
    return false;
}

const char* SceltaMancanteDisegno(bool tavola, int disegna, bool modelloScelto, int layer,
                                  int scala, int propria, const char* messaggioPropria,
                                  int nuovoDisegno) {
    if (!tavola && disegna < 0)
        return "ATTENZIONE: E' necessario specificare quali entità disegnare!";
    // A model is required only for the choice with id 1.
    if (!tavola && disegna == 1 && !modelloScelto)
        return "ATTENZIONE: E' necessario specificare uno strato/modello!";
    if (layer < 0)
        return "ATTENZIONE: E' necessario specificare il tipo di layer!";
    if (scala < 0)
        return "ATTENZIONE: E' necessario specificare una scala per i testi!";
    if (propria < 0)
        return messaggioPropria;
    if (nuovoDisegno < 0)
        return "ATTENZIONE: E' necessario specificare la destinazione del nuovo disegno!";
    return nullptr;
}
