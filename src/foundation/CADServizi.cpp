/*
 * Keeps the one set of drawing services, and the list of actions run again whenever the drawing
 * tables are remade; missing services are found by asking each enlisted one whether it holds a
 * function.
 */
#include "foundation/CADServizi.h"

#include <QtGlobal>

TServiziDisegno ServiziDisegno;

namespace {

std::vector<std::function<void()>>& AzioniDopoCreazioneListe() {
    // Made at the first call, so actions can be added even while other files' globals are still
    // being initialised.
    static std::vector<std::function<void()>> azioni;
    return azioni;
}

} // namespace

void ServizioMancante(const char* nome) {
    qFatal("Servizio del disegno non registrato: %s", nome);
}

QStringList ElencoServizi::Mancanti() const {
    QStringList mancanti;
    for (const ServizioElencato* servizio : Servizi)
        if (!servizio->Registrato())
            mancanti.append(QString::fromLatin1(servizio->NomeServizio()));
    return mancanti;
}

QStringList ServiziDisegnoMancanti() {
    return ServiziDisegno.Elenco.Mancanti();
}

void AggiungiDopoCreazioneListe(std::function<void()> azione) {
    AzioniDopoCreazioneListe().push_back(std::move(azione));
}

void EseguiDopoCreazioneListe() {
    // An action must not add another: push_back could move the vector's storage under this loop.
    for (const auto& azione : AzioniDopoCreazioneListe())
        azione();
}
