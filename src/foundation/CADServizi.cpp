#include "foundation/CADServizi.h"

#include <QtGlobal>
#include <vector>

TServiziDisegno ServiziDisegno;

namespace {

std::vector<std::function<void()>>& AzioniDopoCreazioneListe() {
    static std::vector<std::function<void()>> azioni;
    return azioni;
}

} // namespace

void ServizioMancante(const char* nome) {
    qFatal("Servizio del disegno non registrato: %s", nome);
}

QStringList ServiziDisegnoMancanti() {
    QStringList mancanti;
    const auto controlla = [&mancanti](const auto& servizio) {
        if (!servizio.Registrato())
            mancanti.append(QString::fromLatin1(servizio.NomeServizio()));
    };
    controlla(ServiziDisegno.LeggiDisegno);
    controlla(ServiziDisegno.ConfermaAbbandono);
    controlla(ServiziDisegno.ApriDisegno);
    controlla(ServiziDisegno.AgganciaPunto);
    return mancanti;
}

void AggiungiDopoCreazioneListe(std::function<void()> azione) {
    AzioniDopoCreazioneListe().push_back(std::move(azione));
}

void EseguiDopoCreazioneListe() {
    for (const auto& azione : AzioniDopoCreazioneListe())
        azione();
}
