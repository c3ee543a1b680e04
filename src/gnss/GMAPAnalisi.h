#pragma once
// "Ricerca e analisi dei luoghi": the current job's points as WGS84 latitudes and longitudes,
// the map centres the user keeps, the web services' addresses and the reading of their answers.
// The settings, the last view and the services live in GMAP.INI in the program folder.
#include "platform/ImpostazioniIni.h"
#include "survey/jobs/VELFunzioni.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <utility>

#include <vector>

QString FileImpostazioniMappa();

namespace Gmap {
inline constexpr Impostazione<QString> LastCenter{FileImpostazioniMappa, "LASTMAP", "LastCenter",
                                                  "41.89051980,12.49424860,0.00,Rome"};
inline constexpr Impostazione<int> LastType{FileImpostazioniMappa, "LASTMAP", "LastType", 1};
inline constexpr Impostazione<int> LastZoom{FileImpostazioniMappa, "LASTMAP", "LastZoom", 17};
inline constexpr Impostazione<int> NumeroCentri{FileImpostazioniMappa, "CENTERLIST", "Num", 0};
inline constexpr Impostazione<QString> Centro{FileImpostazioniMappa, "CENTERLIST", "Item%1",
                                              "0.0,0.0,0.0,"};
inline constexpr Impostazione<int> NumeroPunti{FileImpostazioniMappa, "MEM_POINTS", "Num", 0};
inline constexpr Impostazione<QString> Punto{FileImpostazioniMappa, "MEM_POINTS", "Item%1", ""};
// The map's controls as the user left them; "Pan" and "Street View" are kept, the map has none.
inline constexpr Impostazione<bool> ControlloTipo{FileImpostazioniMappa, "LASTCONTROL", "MapType",
                                                  true};
inline constexpr Impostazione<bool> ControlloZoom{FileImpostazioniMappa, "LASTCONTROL", "Zoom",
                                                  true};
inline constexpr Impostazione<bool> ControlloPan{FileImpostazioniMappa, "LASTCONTROL", "Pan",
                                                 false};
inline constexpr Impostazione<bool> ControlloScala{FileImpostazioniMappa, "LASTCONTROL", "Scale",
                                                   true};
inline constexpr Impostazione<bool> ControlloStreetView{FileImpostazioniMappa, "LASTCONTROL",
                                                        "StreetView", false};
inline constexpr Impostazione<bool> Mirino{FileImpostazioniMappa, "LASTCONTROL", "Cross", true};
// The tiles of each map type ({z}, {x}, {y}; several layers one over the other separated by
// blanks) and the services: {lat}, {lon} and {indirizzo} stand for the position and the
// address asked.
inline constexpr Impostazione<QString> Tessere[] = {
    {FileImpostazioniMappa, "SERVIZI", "ROADMAP", "https://tile.openstreetmap.org/{z}/{x}/{y}.png"},
    {FileImpostazioniMappa, "SERVIZI", "SATELLITE",
     "https://server.arcgisonline.com/ArcGIS/rest/services/World_Imagery/MapServer/tile/{z}/{y}/"
     "{x}"},
    {FileImpostazioniMappa, "SERVIZI", "HYBRID",
     "https://server.arcgisonline.com/ArcGIS/rest/services/World_Imagery/MapServer/tile/{z}/{y}/"
     "{x} "
     "https://server.arcgisonline.com/ArcGIS/rest/services/Reference/"
     "World_Boundaries_and_Places/MapServer/tile/{z}/{y}/{x}"},
    {FileImpostazioniMappa, "SERVIZI", "TERRAIN", "https://tile.opentopomap.org/{z}/{x}/{y}.png"}};
inline constexpr Impostazione<QString> ServizioQuota{
    FileImpostazioniMappa, "SERVIZI", "Quota",
    "https://api.open-elevation.com/api/v1/lookup?locations={lat},{lon}"};
inline constexpr Impostazione<QString> ServizioIndirizzo{
    FileImpostazioniMappa, "SERVIZI", "Indirizzo",
    "https://nominatim.openstreetmap.org/reverse?format=json&lat={lat}&lon={lon}"};
inline constexpr Impostazione<QString> ServizioRicerca{
    FileImpostazioniMappa, "SERVIZI", "Ricerca",
    "https://nominatim.openstreetmap.org/search?format=json&limit=1&q={indirizzo}"};
// The grid of the current job's East and North, in the job's settings file: "UTM" and the
// zone (WGS84, northern hemisphere), "GBOVEST" or "GBEST" (the national grid's west or east
// zone on WGS84); empty until it is chosen on the map.
inline constexpr Impostazione<QString> SistemaLavoro{FileImpostazioniLavoro, "COORDINATE",
                                                     "Sistema", ""};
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

// The grid of a job's coordinates: UTM on WGS84 in zone `Fuso`, or the national grid
// (Gauss-Boaga) west or east zone with Greenwich longitudes on WGS84, as datum kind 2 projects.
struct SistemaCoordinate {
    int GaussBoaga = 0; // 0 UTM, 1 west zone (9° E, false East 1,500,000), 2 east zone (15° E)
    int Fuso = 32;      // the UTM zone, 1..60
    bool operator==(const SistemaCoordinate&) const = default;
};
// The systems offered, in order: UTM zones 1 to 60, then the national grid's two zones.
std::vector<SistemaCoordinate> SistemiCoordinate();
// The code kept in the job's settings ("UTM32", "GBOVEST", "GBEST") and back; none for a text
// that is no code.
QString CodiceSistema(const SistemaCoordinate& sistema);
std::optional<SistemaCoordinate> SistemaDaCodice(const QString& codice);
// The grid Gmap::SistemaLavoro names for the current job; none while it names none.
std::optional<SistemaCoordinate> SistemaLavoroScelto();
// Its name for the user: "UTM WGS84 fuso 32", "Gauss-Boaga fuso Ovest (WGS84)".
QString NomeSistema(const SistemaCoordinate& sistema);
// The system that coordinates East around `est` suggest by their false easting: 1,000,000 to
// 2,000,000 the national grid's west zone, 2,000,000 to 3,000,000 its east zone, any other
// UTM (zone 32, which the easting cannot tell).
SistemaCoordinate SistemaProposto(double est);
// A point's WGS84 latitude and longitude (degrees) from its East and North in `sistema`.
std::pair<double, double> GeograficheDaSistema(const SistemaCoordinate& sistema, double est,
                                               double nord);

// The points of the job's table in table order, converted from `sistema` or, when it is none,
// from the one their median East suggests (given back in `usato`), the elevation of the job's
// first model.
std::vector<RGooPoint> LeggiPuntiMappa(const QString& cartellaLavori, const QString& lavoro,
                                       const std::optional<SistemaCoordinate>& sistema,
                                       SistemaCoordinate& usato);
// The centre list's entry of the job's first point: "lat,lon,0,name (job)".
QString CentroPrimoPunto(const RGooPoint& punto, const QString& lavoro);
// Latitude and longitude, fields 1 and 2 of a centre text; a missing or bad field is 0.
std::pair<double, double> CoordinateCentro(const QString& centro);
// The centre as LastCenter keeps it after "Chiudi": "lat,lon,0," with ten decimals.
QString CentroDaCoordinate(double latitudine, double longitudine);
// A service's address with the position or the address asked in place of its fields.
QUrl IndirizzoServizio(const QString& modello, double latitudine, double longitudine,
                       const QString& indirizzo = {});

// A service's answer: its status ("OK" when it gives none) and its first result, if any.
struct RispostaServizio {
    QString Stato = QStringLiteral("OK");
    bool Trovato = false;
    double Quota = 0;
    QString Indirizzo;
    double Latitudine = 0, Longitudine = 0;
};
// An elevation answer: {"status", "results": [{"elevation"}]}.
RispostaServizio LeggiRispostaQuota(const QByteArray& testo);
// A geocoder answer: {"status", "results": [{"formatted_address", "geometry": {"location":
// {"lat", "lng"}}}]}, or the OpenStreetMap form: one place or a list of places with
// "display_name", "lat" and "lon" ({"error"}: none found).
RispostaServizio LeggiRispostaGeocodifica(const QByteArray& testo);
// The markers of the points in one batch for the map page: [[lat, lon, "name"], ...].
QByteArray ContrassegniJson(const std::vector<RGooPoint>& punti);
// Appends a centre to CENTERLIST; false when GMAP.INI cannot be written.
bool SalvaCentroMappa(const QString& centro);
// The saved centres, Item1 to Item<Num>.
QStringList CentriSalvati();
// MEM_POINTS: the count and one line per point, "§"-separated, into the settings being
// written (the file is written once, by their Conferma).
void ScriviPuntiMemorizzati(AccessoIni& ini, const std::vector<RGooPoint>& punti);
