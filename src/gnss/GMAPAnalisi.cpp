/*
 * Turns a job's points into geographic positions, and builds or reads the texts exchanged with the
 * map page, the web services and GMAP.INI. Points start as table records with East and North, pass
 * through the chosen or suggested grid and become RGooPoint values in degrees, ready to be written
 * as markers or stored lines. Centres are comma-separated texts whose first two fields are
 * latitude and longitude. Service answers arrive as bytes and go through one common step that
 * reduces their forms to a status and an array of results, from which the first is taken.
 */
#include "gnss/GMAPAnalisi.h"

#include "foundation/CADGlobali.h"
#include "foundation/stringhe.h"
#include "gnss/NBDatumGlobali.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELModelli.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <numbers>
#include <tuple>

namespace {

constexpr double Gradi = 180.0 / std::numbers::pi;

QString Numero(double valore, int decimali) {
    return QString::number(valore, 'f', decimali);
}

} // namespace

QString FileImpostazioniMappa() {
    // The name is appended directly, so CartellaProgramma has to end with its separator.
    return StatoCAD.CartellaProgramma + QStringLiteral("GMAP.INI");
}

std::vector<SistemaCoordinate> SistemiCoordinate() {
    std::vector<SistemaCoordinate> sistemi;
    // UTM zone n sits at index n - 1, the national zones at 60 and 61. SistemaDaCodice searches
    // this same list, so a system left out of it could not be read back from its code.
    for (int fuso = 1; fuso <= 60; ++fuso)
        sistemi.push_back({0, fuso});
    sistemi.push_back({1, 32});
    sistemi.push_back({2, 33});
    return sistemi;
}

QString CodiceSistema(const SistemaCoordinate& sistema) {
    switch (sistema.GaussBoaga) {
    case 1:
        return QStringLiteral("GBOVEST");
    case 2:
        return QStringLiteral("GBEST");
    default:
        return QStringLiteral("UTM") + QString::number(sistema.Fuso);
    }
}

std::optional<SistemaCoordinate> SistemaDaCodice(const QString& codice) {
    const QString c = codice.trimmed().toUpper();
    // A code is recognised by producing each system's own and comparing: " utm32 " is found, while
    // "UTM032", "UTM61" and an empty text give none.
    for (const SistemaCoordinate& s : SistemiCoordinate())
        if (CodiceSistema(s) == c)
            return s;
    return std::nullopt;
}

std::optional<SistemaCoordinate> SistemaLavoroScelto() {
    return SistemaDaCodice(Gmap::SistemaLavoro.Valore());
}

QString NomeSistema(const SistemaCoordinate& sistema) {
    switch (sistema.GaussBoaga) {
    case 1:
        return Traduci("Gauss-Boaga fuso Ovest (WGS84)");
    case 2:
        return Traduci("Gauss-Boaga fuso Est (WGS84)");
    default:
        return TraduciFormato("UTM WGS84 fuso %s", {QString::number(sistema.Fuso)});
    }
}

SistemaCoordinate SistemaProposto(double est) {
    // The lower bound belongs to the range and the upper does not: 2,000,000 is already the east
    // zone.
    if (est >= 1000000 && est < 2000000)
        return {1, 32};
    if (est >= 2000000 && est < 3000000)
        return {2, 33};
    return {0, 32};
}

std::pair<double, double> GeograficheDaSistema(const SistemaCoordinate& sistema, double est,
                                               double nord) {
    // The national grid's zones are the transverse Mercator of UTM zones 32 and 33 (central
    // meridians 9° and 15° E, scale 0.9996) with false eastings of 1,500,000 and 2,520,000.
    constexpr double FalsoEstUtm = 500000;
    // The shift is 1,000,000 for the west zone and 2,020,000 for the east, so 1,500,000 and
    // 2,520,000 both become 500,000, the central meridian in UTM. The zone itself comes from Fuso,
    // which must therefore be 32 or 33 to match GaussBoaga.
    const double spostamento = sistema.GaussBoaga == 1   ? 1500000 - FalsoEstUtm
                               : sistema.GaussBoaga == 2 ? 2520000 - FalsoEstUtm
                                                         : 0;
    double latitudine = 0, longitudine = 0;
    UTMInGeografiche(sistema.Fuso, est - spostamento, nord, latitudine, longitudine);
    // The conversion hands back radians.
    return {latitudine * Gradi, longitudine * Gradi};
}

std::vector<RGooPoint> LeggiPuntiMappa(const QString& cartellaLavori, const QString& lavoro,
                                       const std::optional<SistemaCoordinate>& sistema,
                                       SistemaCoordinate& usato) {
    std::vector<RGooPoint> punti;
    // East and North wait here, at the same index as their point, because the grid may depend on
    // all the Eastings and is known only after the whole table is read.
    std::vector<std::pair<double, double>> piane;
    const QString file = cartellaLavori + lavoro + ".vew";
    const QString quota = LeggiModelliPunti(nullptr, lavoro).value(0, QStringLiteral("QUOTA"));
    Tabella tabella;
    // If the table does not open, the list stays empty, but the system in use is still set below.
    if (ApriTabella(tabella, file) == 0) {
        for (int r = 0; r < tabella.ContaRecord(); ++r) {
            if (tabella.Cancellato(r))
                continue;
            RGooPoint punto;
            punto.Nome = tabella.LeggiTesto(r, "NUM").trimmed();
            punto.Nota = tabella.LeggiTesto(r, "DESCRIZION").trimmed();
            punto.Quota = tabella.LeggiReale(r, quota);
            punti.push_back(punto);
            piane.emplace_back(tabella.LeggiReale(r, "EST"), tabella.LeggiReale(r, "NORD"));
        }
    }
    if (sistema) {
        usato = *sistema;
    } else {
        std::vector<double> est;
        for (const auto& p : piane)
            est.push_back(p.first);
        const auto mezzo = est.begin() + static_cast<std::ptrdiff_t>(est.size() / 2);
        // The median resists a few stray points that would pull a mean into another range. Only
        // the middle element needs its sorted place: index 2 of 5 values, or the upper of the two
        // middle ones for an even count. The copy may be reordered freely, while the coordinate
        // pairs must keep their order.
        std::nth_element(est.begin(), mezzo, est.end());
        usato = SistemaProposto(est.empty() ? 0 : *mezzo);
    }
    for (size_t i = 0; i < punti.size(); ++i)
        std::tie(punti[i].Latitudine, punti[i].Longitudine) =
            GeograficheDaSistema(usato, piane[i].first, piane[i].second);
    return punti;
}

QString CentroPrimoPunto(const RGooPoint& punto, const QString& lavoro) {
    // The four values go in with a single arg call, so a "%1" inside a point's name is not taken
    // for a placeholder.
    return QStringLiteral("%1,%2,0,%3 (%4)")
        .arg(Numero(punto.Latitudine, 9), Numero(punto.Longitudine, 9), punto.Nome, lavoro);
}

std::pair<double, double> CoordinateCentro(const QString& centro) {
    // The name comes after these fields, so commas in it do no harm here.
    return {ConvertiTestoReale(EstraiCampo(centro, 1)), ConvertiTestoReale(EstraiCampo(centro, 2))};
}

QString CentroDaCoordinate(double latitudine, double longitudine) {
    // QString::number writes a point whatever the locale, which leaves the comma free as
    // separator.
    return Numero(latitudine, 10) + ',' + Numero(longitudine, 10) + ",0,";
}

QUrl IndirizzoServizio(const QString& modello, double latitudine, double longitudine,
                       const QString& indirizzo) {
    QString testo = modello;
    testo.replace(QLatin1String("{lat}"), Numero(latitudine, 10));
    testo.replace(QLatin1String("{lon}"), Numero(longitudine, 10));
    // Percent-encoding keeps blanks, "&" and "#" of the address from changing the query: "Roma &
    // Lazio" goes in as "Roma%20%26%20Lazio".
    testo.replace(QLatin1String("{indirizzo}"),
                  QString::fromLatin1(QUrl::toPercentEncoding(indirizzo)));
    return QUrl(testo);
}

namespace {

// A number of an answer, given as a number or as text (OpenStreetMap's coordinates).
double NumeroJson(const QJsonValue& valore) {
    return valore.isString() ? ConvertiTestoReale(valore.toString()) : valore.toDouble();
}

// The status and the results of an answer, whichever of its forms it takes.
std::pair<QString, QJsonArray> StatoERisultati(const QByteArray& testo) {
    QJsonParseError errore;
    const QJsonDocument documento = QJsonDocument::fromJson(testo, &errore);
    if (errore.error != QJsonParseError::NoError)
        return {QStringLiteral("INVALID_RESPONSE"), {}};
    // A bare list carries no status of its own, so it counts as "OK" even when empty; callers must
    // also look at the results.
    if (documento.isArray())
        return {QStringLiteral("OK"), documento.array()};
    const QJsonObject oggetto = documento.object();
    const QString stato = oggetto.value("status").toString(QStringLiteral("OK"));
    if (oggetto.contains("results"))
        return {stato, oggetto.value("results").toArray()};
    // A single place is wrapped in an array so that callers read it like the first of a list.
    if (oggetto.contains("display_name"))
        return {stato, QJsonArray{oggetto}};
    // An object with neither form, such as one holding just "error", keeps its status, "OK" by
    // default, with no results.
    return {stato, {}};
}

// A text as a JSON string: quotes, backslashes and control characters escaped.
void AggiungiTestoJson(QByteArray& testo, const QString& valore) {
    testo += '"';
    for (const char c : valore.toUtf8()) {
        if (c == '"' || c == '\\') {
            testo += '\\';
            testo += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            testo += "\\u00";
            testo += QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
        } else {
            testo += c;
        }
    }
    testo += '"';
}

} // namespace

RispostaServizio LeggiRispostaQuota(const QByteArray& testo) {
    RispostaServizio risposta;
    const auto [stato, risultati] = StatoERisultati(testo);
    risposta.Stato = stato;
    if (stato == "OK" && !risultati.isEmpty()) {
        // Found means that a first result exists; if it has no "elevation", the height is 0.
        risposta.Trovato = true;
        risposta.Quota = NumeroJson(risultati.first().toObject().value("elevation"));
    }
    return risposta;
}

RispostaServizio LeggiRispostaGeocodifica(const QByteArray& testo) {
    RispostaServizio risposta;
    const auto [stato, risultati] = StatoERisultati(testo);
    risposta.Stato = stato;
    if (stato != "OK" || risultati.isEmpty())
        return risposta;
    const QJsonObject primo = risultati.first().toObject();
    risposta.Trovato = true;
    // This key tells the two forms apart: with it the position is nested under "geometry" and uses
    // "lng", without it the place itself holds "lat" and "lon".
    if (primo.contains("formatted_address")) {
        risposta.Indirizzo = primo.value("formatted_address").toString();
        const QJsonObject posizione =
            primo.value("geometry").toObject().value("location").toObject();
        risposta.Latitudine = NumeroJson(posizione.value("lat"));
        risposta.Longitudine = NumeroJson(posizione.value("lng"));
    } else {
        risposta.Indirizzo = primo.value("display_name").toString();
        risposta.Latitudine = NumeroJson(primo.value("lat"));
        risposta.Longitudine = NumeroJson(primo.value("lon"));
    }
    return risposta;
}

QByteArray ContrassegniJson(const std::vector<RGooPoint>& punti) {
    QByteArray testo;
    testo.reserve(static_cast<qsizetype>(punti.size()) * 48 + 2);
    testo += '[';
    for (const RGooPoint& p : punti) {
        // Length 1 means that only the opening bracket is there, so the first marker gets no
        // comma; no points at all give "[]".
        if (testo.size() > 1)
            testo += ',';
        testo += '[';
        testo += QByteArray::number(p.Latitudine, 'f', 10);
        testo += ',';
        testo += QByteArray::number(p.Longitudine, 'f', 10);
        testo += ',';
        AggiungiTestoJson(testo, p.Nome);
        testo += ']';
    }
    testo += ']';
    return testo;
}

bool SalvaCentroMappa(const QString& centro) {
    // With 3 centres saved the new one is number 4, and Num becomes 4. Both are written through
    // the same access before Conferma, since CentriSalvati reads only as far as Num.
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

void ScriviPuntiMemorizzati(AccessoIni& ini, const std::vector<RGooPoint>& punti) {
    const int numero = static_cast<int>(punti.size());
    // Lines beyond a smaller new count are not touched here: going from 5 points to 3 rewrites
    // Item1 to Item3, and Num marks where the valid ones end.
    ini.Scrivi(Gmap::NumeroPunti.Voce, &numero);
    for (int n = 1; n <= numero; ++n) {
        const RGooPoint& p = punti[n - 1];
        // The order of the fields is the stored format; Nascosto and Animato are not kept.
        const QString riga = QStringList{p.Tipo ? "1" : "0",
                                         p.Nome,
                                         p.Nota,
                                         Numero(p.Latitudine, 10),
                                         Numero(p.Longitudine, 10),
                                         Numero(p.Quota, 4),
                                         Numero(p.HPalina, 4)}
                                 .join(QStringLiteral("§"));
        // The declared key with its number, in the same write as the rest.
        const QByteArray chiave =
            QByteArray(Gmap::Punto.Voce.Chiave).replace("%1", QByteArray::number(n));
        VoceIni voce = Gmap::Punto.Voce;
        // The entry holds only a pointer into this round's key, for example "Item3", so the byte
        // array has to live until Scrivi has been called.
        voce.Chiave = chiave.constData();
        ini.Scrivi(voce, &riga);
    }
}
