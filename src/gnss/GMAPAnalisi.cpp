#include "gnss/GMAPAnalisi.h"

#include "foundation/CADGlobali.h"
#include "foundation/stringhe.h"
#include "gnss/NBDatumGlobali.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Tabella.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELModelli.h"

#include <QUrlQuery>

#include <numbers>

namespace {

constexpr double Gradi = 180.0 / std::numbers::pi;

QString Numero(double valore, int decimali) {
    return QString::number(valore, 'f', decimali);
}

} // namespace

QString FileImpostazioniMappa() {
    return StatoCAD.CartellaProgramma + QStringLiteral("GMAP.INI");
}

std::vector<RGooPoint> LeggiPuntiMappa(const QString& cartellaLavori, const QString& lavoro,
                                       int fuso) {
    std::vector<RGooPoint> punti;
    const QString file = cartellaLavori + lavoro + ".vew";
    const QString quota = LeggiModelliPunti(nullptr, lavoro).value(0, QStringLiteral("QUOTA"));
    Tabella tabella;
    if (ApriTabella(tabella, file) != 0)
        return punti;
    for (int r = 0; r < tabella.ContaRecord(); ++r) {
        if (tabella.Cancellato(r))
            continue;
        RGooPoint punto;
        punto.Nome = tabella.LeggiTesto(r, "NUM").trimmed();
        punto.Nota = tabella.LeggiTesto(r, "DESCRIZION").trimmed();
        double latitudine = 0, longitudine = 0;
        UTMInGeografiche(fuso, tabella.LeggiReale(r, "EST"), tabella.LeggiReale(r, "NORD"),
                         latitudine, longitudine);
        punto.Latitudine = latitudine * Gradi;
        punto.Longitudine = longitudine * Gradi;
        punto.Quota = tabella.LeggiReale(r, quota);
        punti.push_back(punto);
    }
    tabella.Abbandona();
    return punti;
}

QString CentroPrimoPunto(const RGooPoint& punto, const QString& lavoro) {
    return QStringLiteral("%1,%2,0,%3 (%4)")
        .arg(Numero(punto.Latitudine, 9), Numero(punto.Longitudine, 9), punto.Nome, lavoro);
}

std::pair<double, double> CoordinateCentro(const QString& centro) {
    return {ConvertiTestoReale(EstraiCampo(centro, 1)), ConvertiTestoReale(EstraiCampo(centro, 2))};
}

QString CentroDaCoordinate(double latitudine, double longitudine) {
    return Numero(latitudine, 10) + ',' + Numero(longitudine, 10) + ",0,";
}

QUrl IndirizzoMappa(double latitudine, double longitudine, int tipo, int zoom) {
    // The map's own types: the hybrid view is the satellite one with its labels.
    static const char* const Sfondi[] = {"roadmap", "satellite", "satellite", "terrain"};
    QUrl indirizzo(QStringLiteral("https://www.google.com/maps/@"));
    QUrlQuery domanda;
    domanda.addQueryItem("api", "1");
    domanda.addQueryItem("map_action", "map");
    domanda.addQueryItem("center", Numero(latitudine, 10) + ',' + Numero(longitudine, 10));
    domanda.addQueryItem("zoom", QString::number(std::clamp(zoom, 0, 21)));
    domanda.addQueryItem("basemap", Sfondi[std::clamp(tipo, 0, 3)]);
    indirizzo.setQuery(domanda);
    return indirizzo;
}

bool SalvaCentroMappa(const QString& centro) {
    const int numero = Gmap::NumeroCentri.Valore() + 1;
    AccessoIni ini(FileImpostazioniMappa(), QString::number(numero));
    ini.Scrivi(Gmap::NumeroCentri.Voce, &numero);
    ini.Scrivi(Gmap::Centro.Voce, &centro);
    return ini.Conferma();
}

QStringList CentriSalvati() {
    QStringList centri;
    const int numero = Gmap::NumeroCentri.Valore();
    for (int k = 1; k <= numero; ++k)
        centri << Gmap::Centro.Valore(QString::number(k));
    return centri;
}

bool ScriviPuntiMemorizzati(const std::vector<RGooPoint>& punti) {
    const int numero = static_cast<int>(punti.size());
    if (!Gmap::NumeroPunti.Scrivi(numero))
        return false;
    for (int n = 1; n <= numero; ++n) {
        const RGooPoint& p = punti[n - 1];
        const QString riga = QStringList{p.Tipo ? "1" : "0",
                                         p.Nome,
                                         p.Nota,
                                         Numero(p.Latitudine, 10),
                                         Numero(p.Longitudine, 10),
                                         Numero(p.Quota, 4),
                                         Numero(p.HPalina, 4)}
                                 .join(QStringLiteral("§"));
        if (!Gmap::Punto.Scrivi(riga, QString::number(n)))
            return false;
    }
    return true;
}
