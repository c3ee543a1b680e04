/*
 * Stands in for the place-search map by logging commands as text and keeping the state that the
 * getters return. Crea takes centre, zoom and type from the options, while Centra moves the centre
 * alone. MappaFintaInUso swaps the program's map factory for one that builds this class.
 */
#include "support/MappaFinta.h"

#include "gnss/GMAPAnalisi.h"

#include <QWidget>

MappaFinta::MappaFinta(QWidget* genitore) : VistaFinta(new QWidget(genitore)) {
    VistaFinta->setObjectName("MappaFinta");
}

void MappaFinta::Crea(const OpzioniMappa& opzioni) {
    Opzioni = opzioni;
    CentroMappa = {opzioni.Latitudine, opzioni.Longitudine};
    ZoomMappa = opzioni.Zoom;
    TipoMappa = opzioni.Tipo;
    Registro << QStringLiteral("crea");
}

void MappaFinta::Centra(double latitudine, double longitudine) {
    // Ten fixed decimals whatever the locale: 45.5 is logged as "45.5000000000".
    CentroMappa = {latitudine, longitudine};
    Registro << QStringLiteral("centra %1 %2")
                    .arg(QString::number(latitudine, 'f', 10),
                         QString::number(longitudine, 'f', 10));
}

void MappaFinta::ImpostaControllo(ControlloMappa controllo, bool visibile) {
    Registro << QStringLiteral("controllo %1 %2").arg(static_cast<int>(controllo)).arg(visibile);
}

void MappaFinta::MostraMirino(bool visibile) {
    Registro << QStringLiteral("mirino %1").arg(visibile);
}

void MappaFinta::MostraContrassegni(const std::vector<RGooPoint>& punti) {
    // Emptied first, so the names are those of the last call only.
    Contrassegni.clear();
    for (const RGooPoint& p : punti)
        Contrassegni << p.Nome;
    Registro << QStringLiteral("contrassegni %1").arg(punti.size());
}

void MappaFinta::AnimaContrassegno(int indice, bool animato) {
    Registro << QStringLiteral("anima %1 %2").arg(indice).arg(animato);
}

void MappaFinta::MostraContrassegno(int indice, bool visibile) {
    Registro << QStringLiteral("visibile %1 %2").arg(indice).arg(visibile);
}

// The current factory is saved in the initialiser list, before the body replaces it. Nested
// objects must end in reverse order to bring the first factory back.
MappaFintaInUso::MappaFintaInUso() : Precedente(CreatoreMappaLuoghi()) {
    CreatoreMappaLuoghi() = [](QWidget* genitore) -> std::unique_ptr<MappaLuoghi> {
        return std::make_unique<MappaFinta>(genitore);
    };
}

MappaFintaInUso::~MappaFintaInUso() {
    CreatoreMappaLuoghi() = Precedente;
}
