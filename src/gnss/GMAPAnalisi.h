#pragma once
// "Ricerca e analisi dei luoghi": the current job's points as WGS84 latitudes and longitudes,
// the map centres the user keeps, and the web map opened in the desktop's browser on a centre.
// The settings and the last view live in GMAP.INI in the program folder.
#include "platform/ImpostazioniIni.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

QString FileImpostazioniMappa();

namespace Gmap {
inline constexpr Impostazione<QString> LastCenter{FileImpostazioniMappa, "LASTMAP", "LastCenter",
                                                  "41.89051980,12.49424860,0.00,Rome"};
inline constexpr Impostazione<int> LastType{FileImpostazioniMappa, "LASTMAP", "LastType", 1};
inline constexpr Impostazione<int> LastZoom{FileImpostazioniMappa, "LASTMAP", "LastZoom", 17};
// The UTM zone of the job's coordinates.
inline constexpr Impostazione<int> Fuso{FileImpostazioniMappa, "LASTMAP", "Fuso", 32};
inline constexpr Impostazione<int> NumeroCentri{FileImpostazioniMappa, "CENTERLIST", "Num", 0};
inline constexpr Impostazione<QString> Centro{FileImpostazioniMappa, "CENTERLIST", "Item%1",
                                              "0.0,0.0,0.0,"};
inline constexpr Impostazione<int> NumeroPunti{FileImpostazioniMappa, "MEM_POINTS", "Num", 0};
inline constexpr Impostazione<QString> Punto{FileImpostazioniMappa, "MEM_POINTS", "Item%1", ""};
} // namespace Gmap

// The map types, by the index LastType holds.
inline const QStringList TipiMappa = {"ROADMAP", "SATELLITE", "HYBRID", "TERRAIN"};

// One point of the list: a point of the job has the type flag off and no pole height.
struct RGooPoint {
    QString Nome;
    QString Nota;
    double Latitudine = 0; // degrees, WGS84
    double Longitudine = 0;
    double Quota = 0;
    double HPalina = 0;
    bool Tipo = false;
    bool Nascosto = false;
    bool Animato = false;
};

// The points of the job's table in table order, East and North taken as UTM of `fuso` on
// WGS84, the elevation of the job's first model.
std::vector<RGooPoint> LeggiPuntiMappa(const QString& cartellaLavori, const QString& lavoro,
                                       int fuso);
// The centre list's entry of the job's first point: "lat,lon,0,name (job)".
QString CentroPrimoPunto(const RGooPoint& punto, const QString& lavoro);
// Latitude and longitude, fields 1 and 2 of a centre text; a missing or bad field is 0.
std::pair<double, double> CoordinateCentro(const QString& centro);
// The centre as LastCenter keeps it after "Chiudi": "lat,lon,0," with ten decimals.
QString CentroDaCoordinate(double latitudine, double longitudine);
// The web map on a centre, of a map type and zoom.
QUrl IndirizzoMappa(double latitudine, double longitudine, int tipo, int zoom);
// Appends a centre to CENTERLIST; false when GMAP.INI cannot be written.
bool SalvaCentroMappa(const QString& centro);
// The saved centres, Item1 to Item<Num>.
QStringList CentriSalvati();
// MEM_POINTS: the count and one line per point, "§"-separated.
bool ScriviPuntiMemorizzati(const std::vector<RGooPoint>& punti);
