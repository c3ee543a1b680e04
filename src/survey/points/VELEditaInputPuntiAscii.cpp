#include "survey/points/VELEditaInputPuntiAscii.h"
#include "survey/points/VELImportaPunti.h"

#include "foundation/CADGlobali.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "gnss/GMAPAnalisi.h"
#include "gnss/NBDatumGlobali.h"
#include "platform/CantiereBlocchi.h"
#include "platform/Codifica.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VARFinG.h"
#include "survey/jobs/VELControlloDati.h"
#include "survey/jobs/VELControlloPunti.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/points/VELEditaInputPunti.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string_view>

namespace {

const FormatoInputAscii Formati[] = {
    {0, "Est,Nord,Quota,Nota", "A0", "Input dal file ascii %s con EST,NORD,QUOTA,NOTA"},
    {1, "Nord,Est,Quota,Nota", "A1", "Input dal file ascii %s con NORD,EST,QUOTA,NOTA"},
    {2, "Num,Est,Nord,Quota,Nota", "A2", "Input dal file ascii %s con NUM,EST,NORD,QUOTA,NOTA"},
    {3, "Num,Nord,Est,Quota,Nota", "A3", "Input dal file ascii %s con NUM,NORD,EST,QUOTA,NOTA"},
    {4, "Est,Nord,Quota,X,Num,Nota", "A4", "Input dal file ascii %s con EST,NORD,QUOTA,x,NUM,NOTA"},
    {5, "Nord,Est,Quota,X,Num,Nota", "A5", "Input dal file ascii %s con NORD,EST,QUOTA,x,NUM,NOTA"},
    {6, "X,Num,Est,Nord,Quota,X,Nota", "A6",
     "Input dal file ascii %s con x,NUM,EST,NORD,QUOTA,x,NOTA"},
    {7, "X,Num,Nord,Est,Quota,X,Nota", "A7",
     "Input dal file ascii %s con x,NUM,NORD,EST,QUOTA,x,NOTA"},
    {10, "Leica (Codici 81, 82, 83)", "L0", "Input dal file ascii %s LEICA (Codici 81, 82, 83)"},
    {11, "Leica (Codici 81, 82, 83, 71)", "L0",
     "Input dal file ascii %s LEICA (Codici 81, 82, 83, 71)"},
    {15, "Num Est Nord Quota Nota", "G5", "Input dal file ascii %s con NUM EST NORD QUOTA NOTA"},
    {16, "Num Nord Est Quota Nota", "G6", "Input dal file ascii %s con NUM NORD EST QUOTA NOTA"},
    {17, "Programmabile (a colonne)", "PC", "Input dal file ascii %s PROGRAMMABILE (A COLONNE)"},
    {18, "Programmabile (a separatori)", "PS",
     "Input dal file ascii %s PROGRAMMABILE (SEPARATORI)"},
    {19, "Geotronics-Geodimeter", "G9", "Input dal file ascii %s GEOTRONICS-GEODIMETER"},
    {20, "Num,X,Y,Z,Nota", "B0", "Input dal file ascii %s con NUM,X,Y,Z,NOTA"},
    {21, "Num,X,Y,Z,Nota", "B1", "Input dal file ascii %s con NUM,X,Y,Z,NOTA"},
};

bool Programmabile(int codice) {
    return codice == 17 || codice == 18;
}

// The layouts whose reading "Impostazioni" sets.
bool ConImpostazioni(int codice) {
    return codice == 10 || codice == 11 || (codice >= 15 && codice <= 19);
}

bool Bianco(QChar c) {
    return c == ' ' || c == '\t';
}

QString Nome(QStringView testo) {
    return SenzaBianchiAiLati(testo).toString();
}

// A number runs across the boundary at `confine` of the line: a digit or the decimal point
// on each side of it.
bool NumeroAttraverso(QStringView riga, qsizetype confine) {
    const auto cifra = [](QChar c) { return (c >= '0' && c <= '9') || c == '.'; };
    return confine > 0 && confine < riga.size() && cifra(riga[confine - 1]) && cifra(riga[confine]);
}

// The field of `lunghezza` characters from `inizio` cuts a number at its start or its end.
// Only the ends that `inizio` and `fine` name count: a number may well stand against a name
// or a note that begins with a digit.
bool NumeroSpezzato(QStringView riga, qsizetype inizio, qsizetype lunghezza, bool inizioConta,
                    bool fineConta) {
    inizio = std::min(inizio, riga.size());
    lunghezza = std::min(lunghezza, riga.size() - inizio);
    return lunghezza > 0 && ((inizioConta && NumeroAttraverso(riga, inizio)) ||
                             (fineConta && NumeroAttraverso(riga, inizio + lunghezza)));
}

// The magnitude below which every number surely fits a numeric field, so that only the rare
// large one is formatted to be checked: the integer digits left beside the decimals, the
// point and a sign.
double LimiteSicuro(const DefinizioneCampo& definizione) {
    const int cifre =
        definizione.Larghezza - 1 - (definizione.Decimali > 0 ? definizione.Decimali + 1 : 0);
    return cifre > 0 ? std::pow(10.0, std::min(cifre, 15)) : 0;
}

// A numeric field of the points table.
struct CampoNumerico {
    CampoNumerico() = default;
    CampoNumerico(const DefinizioneCampo& definizione, int posizione)
        : Definizione(&definizione), Posizione(posizione), Sicuro(LimiteSicuro(definizione)) {}
    // Whether the number fits, as the table would write it.
    bool Entra(double valore) const {
        return std::abs(valore) < Sicuro ||
               FormattaNumeroXBase(valore, Definizione->Larghezza, Definizione->Decimali);
    }

    const DefinizioneCampo* Definizione = nullptr;
    int Posizione = -1;
    double Sicuro = 0;
};

// The count of fields that most lines hold (the larger of two as common), from how many
// lines hold each count.
int CampiPiuFrequenti(const std::map<int, int>& righePerCampi) {
    int campi = 0, massimo = 0;
    for (const auto& [conteggio, righe] : righePerCampi)
        if (righe >= massimo)
            massimo = righe, campi = conteggio;
    return campi;
}

// The count of fields that the file's lines share as its own layout: the count most lines
// hold, the smaller of two as common, since a separator inside a value only adds fields; 0
// while no count is held by two lines.
int CampiDelFile(const std::map<int, int>& righePerCampi) {
    int campi = 0, massimo = 1;
    for (const auto& [conteggio, righe] : righePerCampi)
        if (righe > massimo)
            massimo = righe, campi = conteggio;
    return campi;
}

// A line that holds more fields than the layout reads (`daFile` false) or than the file's
// other lines hold: a separator inside a value (a decimal comma, a note with the separator
// in it) would have shifted the values after it.
QString MotivoCampiInPiu(int campi, int layout, bool daFile) {
    return TraduciFormato(daFile ? "%s campi, più dei %s delle altre righe del file: una virgola "
                                   "decimale o un separatore dentro un valore sposterebbe i "
                                   "valori successivi"
                                 : "%s campi, più dei %s impostati: una virgola decimale o un "
                                   "separatore dentro un valore sposterebbe i valori successivi",
                          {QString::number(campi), QString::number(layout)});
}

// A line short of a field the layout reads, which most lines of the file hold: a value
// missing before it would have shifted the values after it.
QString MotivoCampiMancanti(int campi, int abituali) {
    return TraduciFormato("%s campi, mentre le altre righe del file ne hanno %s: un valore "
                          "mancante sposterebbe i valori successivi",
                          {QString::number(campi), QString::number(abituali)});
}

// A position's number as the duplicate lookup's condition writes it: fixed notation with
// three decimals.
std::string_view TreDecimali(double valore, std::array<char, 64>& testo) {
    const auto fine = std::to_chars(testo.data(), testo.data() + testo.size(), valore,
                                    std::chars_format::fixed, 3)
                          .ptr;
    return {testo.data(), size_t(fine - testo.data())};
}

// ---- Passes -----------------------------------------------------------------------------

// What a pass needs of a record: its fields by name, and the refusals it reports.
class LetturaRecord {
  public:
    LetturaRecord(const StagingAscii& staging, RicevitorePuntiAscii& ricevitore)
        : Staging(staging), Ricevitore(ricevitore) {}

    int Campo(const char* nome) const { return Staging.PosizioneCampo(QString::fromLatin1(nome)); }

    PuntoAscii Nuovo(int record) const {
        PuntoAscii punto;
        punto.Record = record;
        punto.Riga = Staging.Riga(record);
        return punto;
    }

    void Rifiuta(const PuntoAscii& punto, const QString& motivo) const {
        Ricevitore.Rifiuta({punto.Riga, Staging.Testo(punto.Record), motivo});
    }

    // A coordinate that must be there: false (the line refused) when it is missing, no
    // number, or cut by a column. `testo`: the field as the file holds it, for the reason.
    bool Coordinata(const PuntoAscii& punto, NumeroLetto numero, QStringView testo,
                    const char* nome, double& valore) const {
        if (numero.Esito == NumeroLetto::Valido) {
            valore = numero.Valore;
            return true;
        }
        const QString campo = QString::fromLatin1(nome);
        switch (numero.Esito) {
        case NumeroLetto::Vuoto:
            Rifiuta(punto, MotivoNumeroMancante(campo));
            return false;
        case NumeroLetto::Spezzato:
            Rifiuta(punto, TraduciFormato("coordinata %s tagliata dal limite di colonna", {campo}));
            return false;
        default:
            Rifiuta(punto, MotivoNumeroNonValido(testo, campo));
            return false;
        }
    }
    // The same of a staging field.
    bool Coordinata(const PuntoAscii& punto, int campo, const char* nome, double& valore) const {
        return Coordinata(punto, Staging.Numero(punto.Record, campo),
                          Staging.Valore(punto.Record, campo), nome, valore);
    }

    // An elevation: unknown when empty; false (the line refused) when it is no number or is
    // cut by a column.
    bool Quota(const PuntoAscii& punto, NumeroLetto numero, QStringView testo,
               double& valore) const {
        if (numero.Esito == NumeroLetto::NonValido || numero.Esito == NumeroLetto::Spezzato) {
            Rifiuta(punto, numero.Esito == NumeroLetto::Spezzato
                               ? Traduci("quota tagliata dal limite di colonna")
                               : MotivoNumeroNonValido(testo, {}));
            return false;
        }
        valore = numero.Esito == NumeroLetto::Valido ? numero.Valore : QuotaSconosciuta;
        return true;
    }
    bool Quota(const PuntoAscii& punto, int campo, double& valore) const {
        return Quota(punto, Staging.Numero(punto.Record, campo),
                     Staging.Valore(punto.Record, campo), valore);
    }

    // A comma-delimited line without the `campi` fields whose values the pass reads, when most
    // lines of the file hold them: refused, since its values may stand shifted.
    bool CampiMancanti(const PuntoAscii& punto, int campi) const {
        const int presenti = Staging.CampiPresenti(punto.Record);
        if (presenti >= campi || Staging.CampiAbituali() < campi)
            return false;
        Rifiuta(punto, MotivoCampiMancanti(presenti, Staging.CampiAbituali()));
        return true;
    }

    // A comma-delimited line with more values than the layout: refused, since its values
    // may stand shifted.
    bool CampiInPiu(const PuntoAscii& punto) const {
        if (!Staging.CampiInPiu(punto.Record))
            return false;
        Rifiuta(punto, TraduciFormato("più di %s campi separati da virgole (una virgola decimale "
                                      "o un testo con virgole fuori dalle virgolette)",
                                      {QString::number(Staging.ContaCampi())}));
        return true;
    }

    const StagingAscii& Staging;
    RicevitorePuntiAscii& Ricevitore;
};

// Codes 0 to 7, 15 and 16: the fields by name.
void LeggiColonne(int codice, const StagingAscii& s, const ParametriLetturaAscii& parametri,
                  RicevitorePuntiAscii& r) {
    const LetturaRecord l(s, r);
    const int num = l.Campo("NUM"), est = l.Campo("EST"), nord = l.Campo("NORD"),
              quota = l.Campo("QUOTA"), nota = l.Campo("NOTA");
    const bool numerati = codice == 0 || codice == 1;
    // The fields up to the last value read, the note aside.
    const int letti = 1 + std::max({numerati ? -1 : num, est, nord, quota});
    for (int k = 0; k < s.ContaRecord() && r.Avanza(k); ++k) {
        PuntoAscii p = l.Nuovo(k);
        if (l.CampiInPiu(p) || !l.Coordinata(p, est, "Est", p.Est) ||
            !l.Coordinata(p, nord, "Nord", p.Nord) || !l.Quota(p, quota, p.Quota) ||
            l.CampiMancanti(p, letti))
            continue;
        p.Nome = numerati ? (parametri.PuntoSenzaNum ? "X" : "") + QString::number(p.Riga)
                          : Nome(s.ValoreIntero(k, num));
        p.Nota = s.ValoreIntero(k, nota).toString();
        r.Punto(p);
    }
}

NumeroLetto Diviso(NumeroLetto numero, int decimali) {
    if (numero.Esito == NumeroLetto::Valido)
        numero.Valore /= std::pow(10.0, decimali);
    return numero;
}

// The name of a GSI 8 point: the whole number of the word's value; a value with letters
// keeps its text, without its sign and the zeros in front.
QString NomeGsi8(QStringView valore) {
    const QString testo = Nome(valore);
    if (ControllaIntero(testo))
        return QString::number(ConvertiTestoIntero64(testo));
    QStringView nome = testo;
    if (nome.startsWith('+'))
        nome = nome.mid(1);
    while (nome.size() > 1 && nome.front() == '0')
        nome = nome.mid(1);
    return nome.toString();
}

// Code 10, Leica GSI with 8-character values. The staging cuts every word into three
// fields, its word index, its information and its signed value, so that a value lies two
// fields after its index; positions count from the first field A as 0, the line's own
// word index. The positions of 81, 82 and 83 are found on the point lines (first field
// "11"); a code never found takes the place it has in the standard record 11 21 22 31 51
// 87 81 82 83.
void LeggiGsi8(const StagingAscii& s, const ParametriLetturaAscii& parametri,
               RicevitorePuntiAscii& r) {
    const LetturaRecord l(s, r);
    const int a = l.Campo("A"), c = l.Campo("C");
    const auto puntoMisurato = [&](int k) { return s.Valore(k, a).trimmed() == u"11"; };
    const QString codici[3] = {"81", "82", "83"};
    int posizioni[3] = {-1, -1, -1};
    for (int k = 0; k < s.ContaRecord() && std::ranges::count(posizioni, -1) > 0; ++k) {
        if (!puntoMisurato(k))
            continue;
        for (int campo = 1; campo < s.ContaCampi(); ++campo)
            for (int i = 0; i < 3; ++i)
                if (posizioni[i] < 0 && s.Valore(k, campo).trimmed() == codici[i])
                    posizioni[i] = campo;
    }
    const int predefinite[3] = {18, 21, 24};
    int valori[3];
    for (int i = 0; i < 3; ++i)
        valori[i] = (posizioni[i] < 0 ? predefinite[i] : posizioni[i]) + 2;
    for (int k = 0; k < s.ContaRecord() && r.Avanza(k); ++k) {
        // A measurement without coordinates is no point line; one with some of them is a
        // point that lacks the others, refused with its reason, or only its elevation, a
        // point of unknown elevation.
        const auto presente = [&](int campo) { return !s.Valore(k, campo).trimmed().isEmpty(); };
        if (!puntoMisurato(k) || std::ranges::none_of(valori, presente))
            continue;
        PuntoAscii p = l.Nuovo(k);
        const int coordinate = parametri.Leica.CoordDec, quote = parametri.Leica.QuotaDec;
        if (!l.Coordinata(p, Diviso(s.Numero(k, valori[0]), coordinate), s.Valore(k, valori[0]),
                          "Est", p.Est) ||
            !l.Coordinata(p, Diviso(s.Numero(k, valori[1]), coordinate), s.Valore(k, valori[1]),
                          "Nord", p.Nord) ||
            !l.Quota(p, Diviso(s.Numero(k, valori[2]), quote), s.Valore(k, valori[2]), p.Quota))
            continue;
        p.Nome = NomeGsi8(s.Valore(k, c));
        p.ScriviNota = false;
        r.Punto(p);
    }
}

// The text of a GSI 16 value from its first character that is none of `tolti`.
QString SenzaZeriIniziali(QStringView valore, QStringView tolti) {
    qsizetype i = 0;
    while (i < valore.size() && tolti.contains(valore[i]))
        ++i;
    return valore.mid(i).toString();
}

// Code 11, Leica GSI with 16-character values in the words 11, 81, 82, 83 and 71: the point
// number D, East G, North L, elevation O and note S. Every record is a new point.
void LeggiGsi16(const StagingAscii& s, const ParametriLetturaAscii& parametri,
                RicevitorePuntiAscii& r) {
    const LetturaRecord l(s, r);
    const int d = l.Campo("D"), g = l.Campo("G"), ll = l.Campo("L"), o = l.Campo("O"),
              nota = l.Campo("S");
    const int coordinate = parametri.Leica.CoordDec, quote = parametri.Leica.QuotaDec;
    for (int k = 0; k < s.ContaRecord() && r.Avanza(k); ++k) {
        PuntoAscii p = l.Nuovo(k);
        if (!l.Coordinata(p, Diviso(s.Numero(k, g), coordinate), s.Valore(k, g), "Est", p.Est) ||
            !l.Coordinata(p, Diviso(s.Numero(k, ll), coordinate), s.Valore(k, ll), "Nord",
                          p.Nord) ||
            !l.Quota(p, Diviso(s.Numero(k, o), quote), s.Valore(k, o), p.Quota))
            continue;
        p.Nome = SenzaZeriIniziali(s.Valore(k, d), u"0");
        p.Nota = SenzaZeriIniziali(s.Valore(k, nota), u"0 ");
        p.CercaDoppio = false;
        r.Punto(p);
    }
}

// How far from its zone's central meridian the transverse Mercator of a zone stays within a
// millimetre of the exact projection, in degrees.
constexpr double MassimaDistanzaMeridiano = 3.5;

// The distance in degrees of a longitude (radians) from the central meridian of a UTM zone.
double DistanzaMeridiano(double longitudine, int32_t fuso) {
    return std::abs(std::remainder(longitudine - MeridianoCentraleFuso(fuso), 2 * M_PI)) * 180 /
           M_PI;
}

// Codes 20 and 21: geocentric X, Y, Z (code 21: offsets from the first record's absolute
// position), placed at their UTM East and North with the ellipsoidal height. One import is
// one plane: every point goes into the job's zone and hemisphere (the job's UTM grid is the
// northern one), or without one into the zone and hemisphere of the first point, so that two
// points a few metres apart across a zone's edge or the equator stay a few metres apart; a
// point further than the projection keeps its precision from that zone's meridian is
// imported with a warning.
void LeggiGeocentriche(int codice, const StagingAscii& s, int32_t fusoLavoro,
                       RicevitorePuntiAscii& r) {
    const LetturaRecord l(s, r);
    const int num = l.Campo("NUM"), nota = l.Campo("NOTA");
    const int campi[3] = {l.Campo("EST"), l.Campo("NORD"), l.Campo("QUOTA")};
    const char* const nomi[3] = {"X", "Y", "Z"};
    std::optional<std::array<double, 3>> base;
    int32_t fuso = fusoLavoro > 0 ? fusoLavoro : -1;
    int32_t emisferoSud = fusoLavoro > 0 ? 0 : -1;
    for (int k = 0; k < s.ContaRecord() && r.Avanza(k); ++k) {
        PuntoAscii p = l.Nuovo(k);
        // Every offset needs the first line's absolute position.
        if (codice == 21 && k > 0 && !base) {
            l.Rifiuta(p, Traduci("la prima riga, con le coordinate assolute, non è valida"));
            continue;
        }
        if (l.CampiInPiu(p))
            continue;
        std::array<double, 3> xyz{};
        bool valido = true;
        for (int i = 0; i < 3 && valido; ++i)
            valido = l.Coordinata(p, campi[i], nomi[i], xyz[i]);
        if (!valido || l.CampiMancanti(p, 1 + std::max({num, campi[0], campi[1], campi[2]})))
            continue;
        if (codice == 21 && k == 0)
            base = xyz;
        else if (codice == 21)
            for (int i = 0; i < 3; ++i)
                xyz[i] += (*base)[i];
        Datum geografiche;
        geografiche.Tipo = 100;
        geografiche.X = xyz[0], geografiche.Y = xyz[1], geografiche.Z = xyz[2];
        geografiche.ConvertiGeocentricheInGeografiche();
        p.Quota = geografiche.Quota;
        GeograficheInUTM(geografiche.Latitudine, geografiche.Longitudine, fuso, emisferoSud, p.Est,
                         p.Nord);
        if (const double distanza = DistanzaMeridiano(geografiche.Longitudine, fuso);
            distanza > MassimaDistanzaMeridiano)
            p.Avviso = TraduciFormato("a %s° dal meridiano centrale del fuso %s",
                                      {QString::number(distanza, 'f', 2), QString::number(fuso)});
        p.Fuso = fuso;
        p.Nome = Nome(s.ValoreIntero(k, num));
        p.NomeAncheSeTrovato = true;
        p.Nota = s.ValoreIntero(k, nota).toString();
        r.Punto(p);
    }
}

// The settings of the programmable layouts as the passes use them.
struct Programmazione {
    explicit Programmazione(const ImpostazioniInputAscii& i) : Impostazioni(i) {
        const auto decodifica = [](const std::array<QString, 3>& testi) {
            QStringList decodificati;
            for (const QString& t : testi)
                if (const QString d = DecodificaTestoAscii(t.trimmed()); !d.isEmpty())
                    decodificati.append(d);
            return decodificati;
        };
        SiInizio = decodifica(i.SiInizio);
        NoInizio = decodifica(i.NoInizio);
        Separatori = decodifica(i.Separatori);
        Elimina = decodifica(i.Elimina);
        RipetiNota = DecodificaTestoAscii(i.RipetiUltimaNota.trimmed());
        Fattori = {ConvertiTestoReale(i.FattEst.trimmed()),
                   ConvertiTestoReale(i.FattNord.trimmed()),
                   ConvertiTestoReale(i.FattQuota.trimmed())};
    }

    bool Importata(const QString& riga) const {
        const auto inizia = [&](const QStringList& prefissi) {
            return std::ranges::any_of(prefissi,
                                       [&](const QString& p) { return riga.startsWith(p); });
        };
        switch (Impostazioni.RigheInput) {
        case 1:
            return inizia(SiInizio);
        case 2:
            return !inizia(NoInizio);
        default:
            return true;
        }
    }

    const ImpostazioniInputAscii& Impostazioni;
    QStringList SiInizio, NoInizio, Separatori, Elimina;
    QString RipetiNota;
    std::array<double, 3> Fattori;
};

// The five texts of a programmable line: name, East, North, elevation and note, parts of the
// line as the layout reads it; and, by separators, how many fields the line holds, and up to
// the last that is not blank.
struct CampiProgrammati {
    CampiProgrammati() = default;
    CampiProgrammati(const CampiProgrammati&) = delete;
    CampiProgrammati(CampiProgrammati&&) = default;

    QString Riga;
    std::array<QStringView, 5> Testi;
    int Conteggio = 0;
    int Pieni = 0;
};

// The field `n` (from 1) of a line whose separators stand at `separatori`, as EstraiCampo
// gives it: none from the line's end on.
QStringView CampoTraSeparatori(QStringView riga, std::span<const qsizetype> separatori, int n) {
    if (n < 1 || size_t(n) > separatori.size() + 1)
        return {};
    const qsizetype inizio = n == 1 ? 0 : separatori[size_t(n) - 2] + 1;
    if (inizio >= riga.size())
        return {};
    const qsizetype fine = size_t(n) <= separatori.size() ? separatori[size_t(n) - 1] : riga.size();
    return riga.mid(inizio, fine - inizio);
}

CampiProgrammati CampiProgrammabili(int codice, QString riga, const Programmazione& p) {
    const ImpostazioniInputAscii& i = p.Impostazioni;
    const int posizioni[5] = {i.PosPunto, i.PosEst, i.PosNord, i.PosQuota, i.PosNota};
    CampiProgrammati campi;
    if (codice == 17) {
        campi.Riga = std::move(riga);
        const int larghezze[5] = {i.DimPunto, i.DimEst, i.DimNord, i.DimQuota, i.DimNota};
        for (int c = 0; c < 5; ++c)
            campi.Testi[c] = QStringView(campi.Riga).mid(posizioni[c] - 1, larghezze[c]);
        return campi;
    }
    for (const QString& testo : p.Elimina)
        riga.remove(testo, Qt::CaseInsensitive);
    for (const QString& separatore : p.Separatori) {
        // A sign that has no cases (a comma, a semicolon, a blank) is only itself.
        if (separatore.size() == 1 && separatore.front().unicode() < 128 &&
            !separatore.front().isLetter())
            riga.replace(separatore.front(), u'@');
        else
            riga.replace(separatore, QStringLiteral("@"), Qt::CaseInsensitive);
    }
    // Every field is cut at the separators found in one walk over the line.
    QVarLengthArray<qsizetype, 32> separatori;
    for (qsizetype k = PosizioneCarattere(riga, u'@'); k >= 0;
         k = PosizioneCarattere(riga, u'@', k + 1))
        separatori.append(k);
    campi.Riga = std::move(riga);
    for (int c = 0; c < 5; ++c)
        campi.Testi[c] = CampoTraSeparatori(campi.Riga, separatori, posizioni[c]);
    campi.Conteggio = int(separatori.size()) + 1;
    // Blank fields at the end (a separator that ends the line, a spreadsheet's empty
    // columns) hold no value a separator could have shifted.
    campi.Pieni = campi.Conteggio;
    while (campi.Pieni > 1 &&
           CampoTraSeparatori(campi.Riga, separatori, campi.Pieni).trimmed().isEmpty())
        --campi.Pieni;
    return campi;
}

NumeroLetto NumeroDi(QStringView testo) {
    const QStringView t = testo.trimmed();
    if (t.isEmpty())
        return {};
    const std::optional<double> valore = LeggiNumeroReale(t);
    return valore ? NumeroLetto{NumeroLetto::Valido, *valore}
                  : NumeroLetto{NumeroLetto::NonValido, 0};
}

// A note as compared with the markers: without the blanks the notes column drops.
QStringView NotaConfrontata(QStringView nota) {
    while (!nota.isEmpty() && nota.back().isSpace())
        nota.chop(1);
    return nota;
}

// Codes 17 (by columns) and 18 (by separators).
void LeggiProgrammabile(int codice, const StagingAscii& s, const ParametriLetturaAscii& parametri,
                        RicevitorePuntiAscii& r) {
    const LetturaRecord l(s, r);
    const ImpostazioniInputAscii& i = parametri.Impostazioni;
    const Programmazione programma(i);
    const int riga = l.Campo("RIGA");
    QString ultimaNota;
    const int posizioni[3] = {i.PosEst, i.PosNord, i.PosQuota};
    const int larghezze[3] = {i.DimEst, i.DimNord, i.DimQuota};
    // A character of the name or the note column is no part of a coordinate.
    const auto inTesto = [&](qsizetype posizione) {
        return (posizione >= i.PosPunto - 1 && posizione < i.PosPunto - 1 + i.DimPunto) ||
               (posizione >= i.PosNota - 1 && posizione < i.PosNota - 1 + i.DimNota);
    };
    // The line of a record as the pass reads it; empty when the pass skips it.
    const auto testoLetto = [&](int k) -> std::optional<QString> {
        if (s.Riga(k) <= i.SaltareNRighe)
            return std::nullopt;
        QString testo = s.Valore(k, riga).toString();
        if (i.EsplodiTab)
            testo = ConvertiTabulazioni(testo);
        if (!programma.Importata(testo))
            return std::nullopt;
        return testo;
    };
    // By separators, the fields up to the last one set, and up to the last value read (the
    // note aside); and, worked out in one walk only when a line lacks a value or holds more
    // than set, the count of fields most lines read hold and the file's own layout.
    const int ultimo = std::max({i.PosPunto, i.PosEst, i.PosNord, i.PosQuota, i.PosNota});
    const int letti = std::max({i.PosPunto, i.PosEst, i.PosNord, i.PosQuota});
    struct Conteggi {
        int Abituali, DelFile;
    };
    std::optional<Conteggi> conteggiFile;
    const auto campiFile = [&]() -> const Conteggi& {
        if (conteggiFile)
            return *conteggiFile;
        std::map<int, int> conteggi, pieni;
        for (int k = 0; k < s.ContaRecord(); ++k)
            if (const std::optional<QString> testo = testoLetto(k)) {
                const CampiProgrammati campi = CampiProgrammabili(codice, *testo, programma);
                ++conteggi[campi.Conteggio];
                ++pieni[campi.Pieni];
            }
        conteggiFile = Conteggi{CampiPiuFrequenti(conteggi), CampiDelFile(pieni)};
        return *conteggiFile;
    };
    for (int k = 0; k < s.ContaRecord() && r.Avanza(k); ++k) {
        const std::optional<QString> letto = testoLetto(k);
        if (!letto)
            continue;
        const QString& testo = *letto;
        const CampiProgrammati programmati = CampiProgrammabili(codice, testo, programma);
        const std::array<QStringView, 5>& campi = programmati.Testi;
        PuntoAscii p = l.Nuovo(k);
        // A count of fields every line shares is the file's layout (a field book with more
        // columns than set); a line holding more fields than that is suspect.
        if (codice == 18 && programmati.Pieni > ultimo && programmati.Pieni > campiFile().DelFile) {
            const bool daFile = campiFile().DelFile > ultimo;
            l.Rifiuta(p, MotivoCampiInPiu(programmati.Pieni, daFile ? campiFile().DelFile : ultimo,
                                          daFile));
            continue;
        }
        double valori[3];
        const char* const nomi[2] = {"Est", "Nord"};
        bool valide = true;
        for (int c = 0; c < 3 && valide; ++c) {
            NumeroLetto numero = NumeroDi(campi[c + 1]);
            // By columns, a width that does not match the file cuts its numbers.
            const qsizetype inizio = posizioni[c] - 1;
            if (codice == 17 && numero.Esito != NumeroLetto::Vuoto &&
                NumeroSpezzato(testo, inizio, larghezze[c], !inTesto(inizio - 1),
                               !inTesto(inizio + larghezze[c])))
                numero = {NumeroLetto::Spezzato, 0};
            // An elevation left empty is unknown, as in every layout.
            valide = c < 2 ? l.Coordinata(p, numero, campi[c + 1], nomi[c], valori[c])
                           : l.Quota(p, numero, campi[c + 1], valori[c]);
        }
        if (!valide)
            continue;
        if (codice == 18 && programmati.Conteggio < letti && campiFile().Abituali >= letti) {
            l.Rifiuta(p, MotivoCampiMancanti(programmati.Conteggio, campiFile().Abituali));
            continue;
        }
        p.Nome = campi[0].trimmed().toString();
        p.Est = valori[0] * programma.Fattori[0];
        p.Nord = valori[1] * programma.Fattori[1];
        p.Quota = QuotaConosciuta(valori[2]) ? valori[2] * programma.Fattori[2] : valori[2];
        const QStringView nota = NotaConfrontata(campi[4]);
        if (i.ImportaCD && !nota.isEmpty() && (nota == i.CarattereC || nota == i.CarattereD))
            p.Marcatore = nota == i.CarattereC ? 'C' : 'D';
        p.Nota = campi[4].toString();
        if (codice == 18 && !programma.RipetiNota.isEmpty()) {
            if (nota == programma.RipetiNota)
                p.Nota = ultimaNota;
            else
                ultimaNota = p.Nota;
        }
        r.Punto(p);
    }
}

// Code 19: a point spread over lines "code=value", begun by the item in position 1. A point
// with a value that is no number, or without its East or North, is refused at the line of
// the fault, the lines up to the next point passed over.
void LeggiGeodimeter(const StagingAscii& s, const ParametriLetturaAscii& parametri,
                     RicevitorePuntiAscii& r) {
    const LetturaRecord l(s, r);
    const ImpostazioniInputAscii& i = parametri.Impostazioni;
    const int posizioni[5] = {i.PosPunto, i.PosEst, i.PosNord, i.PosQuota, i.PosNota};
    const int codici[5] = {i.CodPunto, i.CodEst, i.CodNord, i.CodQuota, i.CodNota};
    const int* primo = std::ranges::find(posizioni, 1);
    if (primo == std::end(posizioni))
        return;
    const int inizio = codici[primo - posizioni];
    const int campoRiga = l.Campo("RIGA");
    struct InCorso {
        PuntoAscii Punto;
        std::optional<double> Est, Nord;
    };
    std::optional<InCorso> corrente;
    // The point gathered so far goes to the receiver.
    const auto consegna = [&]() {
        if (!corrente)
            return;
        PuntoAscii& p = corrente->Punto;
        const char* manca = !corrente->Est ? "Est" : !corrente->Nord ? "Nord" : nullptr;
        if (manca) {
            l.Rifiuta(p, MotivoNumeroMancante(QString::fromLatin1(manca)));
            return;
        }
        p.Est = *corrente->Est, p.Nord = *corrente->Nord;
        r.Punto(p);
    };
    // After a refusal, the lines up to the next start belong to no point.
    bool scartato = false;
    int k = 0;
    for (; k < s.ContaRecord() && r.Avanza(k); ++k) {
        const QString testo = ConvertiTabulazioni(s.Valore(k, campoRiga).toString());
        if (testo.trimmed().isEmpty())
            continue;
        const qsizetype uguale = testo.indexOf('=');
        const QString prima = uguale < 0 ? QString() : testo.left(uguale).trimmed();
        const int codice = uguale >= 0 && ControllaIntero(prima) ? ConvertiTestoIntero(prima) : -1;
        if (codice == inizio) {
            if (!scartato)
                consegna();
            corrente = InCorso{l.Nuovo(k), {}, {}};
            corrente->Punto.Quota = QuotaSconosciuta;
            scartato = false;
        }
        if (!corrente || scartato)
            continue;
        const QString valore = EstraiCampoSeparatore(testo, QStringLiteral("="), 2).trimmed();
        PuntoAscii& p = corrente->Punto;
        const auto numero = [&](std::optional<double>& destinazione, const char* nome) {
            double v = 0;
            if (!l.Coordinata(l.Nuovo(k), NumeroDi(valore), valore, nome, v))
                return false;
            destinazione = v;
            return true;
        };
        // An elevation item left empty is unknown, as one the point lacks.
        std::optional<double> quota;
        const auto elevazione = [&]() {
            double v = 0;
            if (!l.Quota(l.Nuovo(k), NumeroDi(valore), valore, v))
                return false;
            quota = v;
            return true;
        };
        if ((codice == i.CodEst && !numero(corrente->Est, "Est")) ||
            (codice == i.CodNord && !numero(corrente->Nord, "Nord")) ||
            (codice == i.CodQuota && !elevazione())) {
            scartato = true;
            continue;
        }
        if (quota)
            p.Quota = *quota;
        if (codice == i.CodPunto)
            p.Nome = valore;
        if (codice == i.CodNota)
            p.Nota = valore;
    }
    // A pass stopped by the user leaves its last point unread.
    if (k == s.ContaRecord() && !scartato)
        consegna();
}

// ---- Placing the points -----------------------------------------------------------------

// The known elevations of the points imported, each point once with the elevation it kept:
// every one 0 is the sign of an elevation column that does not match the file (read from a
// blank field or one the layout does not hold), while one value other than 0 is a flat
// ground or a plane, as a surveyor gives it.
struct QuoteLette {
    void Aggiungi(double quota) {
        if (!QuotaConosciuta(quota))
            return;
        ++Conosciute;
        Zeri += quota == 0;
    }
    // A point imported again at its place leaves the elevation it had.
    void Togli(double quota) {
        if (!QuotaConosciuta(quota))
            return;
        --Conosciute;
        Zeri -= quota == 0;
    }
    bool TutteZero() const { return Conosciute >= 2 && Zeri == Conosciute; }

    int Conosciute = 0, Zeri = 0;
};

// Places the points of a pass into the points table: the duplicate lookup, the new rows
// with every model unknown, the values, the names another point bears, and the lines from
// the notes; and keeps the import's account.
class PosaPunti : public RicevitorePuntiAscii {
  public:
    PosaPunti(Tabella& punti, const QString& modello, bool doppi, bool linee,
              const StagingAscii& staging, CopiaProgressivaTabella& copia)
        : Punti(punti), Staging(staging), Copia(copia), Num(punti.PosizioneCampo("NUM")),
          LarghezzaNome(Num >= 0 ? punti.Struttura()[Num].Larghezza : 0),
          Nota(punti.PosizioneCampo(ColonnaNotaDi(punti, modello))),
          Record(staging.ContaRecord()), Valori{Numerico(punti, "EST"), Numerico(punti, "NORD"),
                                                Numerico(punti, modello)},
          Nomi(punti, Record) {
        for (const QString& m : LeggiModelliPunti(&punti, GlobaliLavoro.NomeLavoro))
            if (m.compare(modello, Qt::CaseInsensitive) != 0)
                AltriModelli.push_back(punti.PosizioneCampo(m));
        if (doppi)
            Indice.emplace(punti, Record);
        if (linee)
            Linee.emplace(GlobaliLavoro.NomeLavoro, modello);
        Punti.Riserva(Punti.ContaRecord() + Record);
        LineeFile.reserve(size_t(Punti.ContaRecord() + Record));
        PagineRighe.emplace(Punti.FineRecord(), Punti.SpazioRiservato());
    }

    // The point is placed a few points later, in file order with the refused lines: the
    // places of its lookups, scattered over arrays much larger than the caches, are asked of
    // the memory now, and the fetches of several points overlap.
    bool Punto(const PuntoAscii& p) override {
        Evento& evento = Accoda();
        evento.Scartata = false;
        if (Indice && p.CercaDoppio) {
            evento.Posizione = IndicePosizioniPunti::ChiaveCercata(p.Est, p.Nord);
            Indice->Precarica(evento.Posizione);
        }
        if (Num >= 0) {
            evento.Nome = NomiPuntiImportazione::ChiaveDi(p.Nome);
            Nomi.Precarica(evento.Nome);
        }
        evento.Punto = p;
        return true;
    }

    void Rifiuta(const RigaScartata& riga) override {
        Evento& evento = Accoda();
        evento.Scartata = true;
        evento.Riga = riga;
    }

    // Places what is still waiting: at the end of the pass, before its account is read.
    void Concludi() {
        while (InCoda > 0)
            EseguiPrimo();
    }

    // Whether the pass left every row of the table with a name and a position of its own, so
    // that the points check has no name or position to look for.
    bool PuntiDistinti() const {
        return Num >= 0 && Indice && Indice->PosizioniDistinte() &&
               Nomi.NomiDistinti(Punti.ContaRecord());
    }

    void AccodaLinee(TransazioneLavoro& transazione) {
        if (Linee)
            Linee->Accoda(transazione);
    }

    bool Avanza(int record) override {
        // The gauge moves, and Esc is read, by hundredths: the wait window need not repaint
        // at every line.
        if (Record == 0 || (record + 1) * 100 / Record == (record * 100) / Record)
            return true;
        // What the user stops is the account as it stood at this record.
        Concludi();
        AggiornaFinestraAttesa(AttesaProgresso, record + 1, QString());
        if (!InterruzioneConfermata())
            return true;
        Fermato = record;
        return false;
    }

    ResocontoImportazione Resoconto;
    QuoteLette Quote;           // of the rows the file wrote, as they stand
    int Fermato = -1;           // the record at which the user stopped the pass
    std::vector<int> LineeFile; // by row of the points table: the file line written there, or 0
    int32_t Fuso = 0;           // the UTM zone of the geocentric points imported, 0 none

  private:
    // A point to be placed or a line refused, as the pass gave them.
    struct Evento {
        bool Scartata = false;
        PuntoAscii Punto;
        NomiPuntiImportazione::Chiave Nome;       // the point's name as the names are compared by
        IndicePosizioniPunti::Chiave Posizione{}; // the position's key, with the duplicate lookup
        RigaScartata Riga;
    };
    static constexpr size_t Anticipo = 16; // the points asked of the memory ahead

    // The next free place of the queue, once the first event waiting is done when it is full.
    Evento& Accoda() {
        if (InCoda == Coda.size())
            EseguiPrimo();
        Evento& evento = Coda[(Primo + InCoda) % Coda.size()];
        ++InCoda;
        return evento;
    }

    void EseguiPrimo() {
        const Evento& evento = Coda[Primo];
        Primo = (Primo + 1) % Coda.size();
        --InCoda;
        if (evento.Scartata)
            Scarta(evento.Riga);
        else
            Posa(evento);
        Copia.Segui(Punti);
    }

    bool Posa(const Evento& evento) {
        const PuntoAscii& p = evento.Punto;
        const double valori[3] = {p.Est, p.Nord, p.Quota};
        for (int i = 0; i < 3; ++i)
            if (Valori[i].Posizione >= 0 && !Valori[i].Entra(valori[i])) {
                const QString campo = Punti.Struttura()[Valori[i].Posizione].Nome;
                Scarta({p.Riga, Staging.Testo(p.Record),
                        TraduciFormato("valore troppo grande per la colonna %s", {campo})});
                return false;
            }
        int riga = p.CercaDoppio && Indice ? Indice->Cerca(evento.Posizione) : -1;
        const bool trovato = riga >= 0;
        const bool nomina = (!trovato || p.NomeAncheSeTrovato) && Num >= 0;
        // A name the column would cut, or that other readers would read otherwise, would
        // make another point's name or a point nobody finds.
        if (nomina) {
            if (const QString motivo = MotivoNomeRifiutato(p.Nome, LarghezzaNome);
                !motivo.isEmpty()) {
                Scarta({p.Riga, Staging.Testo(p.Record), motivo});
                return false;
            }
        }
        if (!trovato) {
            riga = Punti.Aggiungi();
            for (const int m : AltriModelli)
                Punti.ScriviReale(riga, m, QuotaSconosciuta);
            if (!nomina)
                Nomi.Nomina(riga, QString());
        }
        if (size_t(riga) >= LineeFile.size())
            LineeFile.resize(size_t(riga) + 1, 0);
        const CampoNumerico& quota = Valori[2];
        if (quota.Posizione >= 0 && LineeFile[size_t(riga)] > 0)
            Quote.Togli(Punti.LeggiReale(riga, quota.Posizione));
        if (nomina) {
            Punti.ScriviTesto(riga, Num, p.Nome);
            if (const int altra = Nomi.Nomina(riga, evento.Nome); altra >= 0)
                Resoconto.NomeDoppio(p.Riga, p.Nome.trimmed(),
                                     size_t(altra) < LineeFile.size() ? LineeFile[size_t(altra)]
                                                                      : 0);
        }
        for (int i = 0; i < 3; ++i)
            if (Valori[i].Posizione >= 0)
                Punti.ScriviReale(riga, Valori[i].Posizione, valori[i]);
        // The elevation as the column keeps it, what reading the row back gives.
        if (quota.Posizione >= 0)
            Quote.Aggiungi(ArrotondaNumeroXBase(p.Quota, quota.Definizione->Larghezza,
                                                quota.Definizione->Decimali)
                               .value_or(0));
        if (p.ScriviNota && Nota >= 0) {
            Punti.ScriviTesto(riga, Nota, p.Nota);
            SegnalaNotaTroncata(Punti, riga, Nota, p.Nota, p.Riga, Resoconto);
        }
        if (quota.Posizione >= 0 && !QuotaConosciuta(p.Quota))
            Resoconto.SenzaQuota(p.Riga, Num >= 0 ? Punti.LeggiTesto(riga, Num).trimmed() : "");
        if (Indice)
            Indice->Aggiorna(riga, p.Est, p.Nord, evento.Posizione);
        ++(trovato ? Resoconto.Aggiornati : Resoconto.Nuovi);
        LineeFile[size_t(riga)] = p.Riga;
        if (p.Fuso != 0)
            Fuso = p.Fuso;
        if (!p.Avviso.isEmpty())
            Resoconto.Avvisi.append({p.Riga, Punti.LeggiTesto(riga, Num).trimmed(), p.Avviso});
        if (Linee)
            Linee->Punto(Punti.LeggiTesto(riga, Num), p.Est, p.Nord, p.Quota, p.Marcatore);
        return true;
    }

    void Scarta(const RigaScartata& riga) {
        Resoconto.Rifiuta(riga);
        // No boundary joins over a point the file gave and the import left out.
        if (Linee)
            Linee->Punto(QString(), 0, 0, 0, 0);
    }

    static CampoNumerico Numerico(const Tabella& punti, const QString& nome) {
        const int posizione = punti.PosizioneCampo(nome);
        return posizione < 0 ? CampoNumerico{}
                             : CampoNumerico(punti.Struttura()[posizione], posizione);
    }

    Tabella& Punti;
    const StagingAscii& Staging;
    CopiaProgressivaTabella& Copia; // the job's copy of the table, written meanwhile
    int Num, LarghezzaNome, Nota;
    int Record;
    CampoNumerico Valori[3]; // East, North, the model
    std::vector<int> AltriModelli;
    std::optional<IndicePosizioniPunti> Indice;
    NomiPuntiImportazione Nomi;
    std::optional<CatenaLinee> Linee;
    std::array<Evento, Anticipo> Coda; // the events waiting, from Coda[Primo] on
    size_t Primo = 0, InCoda = 0;
    // The fresh pages of the rows to be appended, cleared by the system beside the pass.
    std::optional<PagineAnticipate> PagineRighe;
};

// ---- The import's steps -----------------------------------------------------------------

bool HaRigheCancellate(const Tabella& tabella) {
    for (int r = 0; r < tabella.ContaRecord(); ++r)
        if (tabella.Cancellato(r))
            return true;
    return false;
}

// The rows not deleted.
int RigheVive(const Tabella& tabella) {
    int vive = 0;
    for (int r = 0; r < tabella.ContaRecord(); ++r)
        vive += !tabella.Cancellato(r);
    return vive;
}

// The values by row as they stand once the deleted rows are packed away.
std::vector<int> RigheVive(const Tabella& tabella, const std::vector<int>& perRiga) {
    std::vector<int> vive;
    for (int r = 0; r < tabella.ContaRecord(); ++r)
        if (!tabella.Cancellato(r))
            vive.push_back(perRiga[size_t(r)]);
    return vive;
}

// The fields of the layout in STRUCT.INF, as its staging table would have them.
bool DefinizioneStaging(int codice, QList<DefinizioneCampo>& campi) {
    const QString sezione = "ASCII_" + QString::number(codice);
    return LeggiDefinizioneStruct(sezione, CartellaTemporaneaTabelle() + "IMP_ASC.TMP", campi) ==
               0 &&
           !campi.isEmpty();
}

void Errore(const QString& testo) {
    MostraErrore(testo, MB_OK | MB_ICONERROR);
}

void Avviso(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

// The import works on a copy of the points table in the temporary folder, so
// that the job's tables change only at its end, all together. Meanwhile the caller's table
// stands on the copy; it is back on the job's file, holding what the file holds, when the
// object ends.
class CopiaDiLavoro {
  public:
    explicit CopiaDiLavoro(Tabella& punti) : Punti(punti), Originale(punti.Percorso()) {}
    ~CopiaDiLavoro() {
        if (Punti.Percorso() != Originale) {
            Punti.Abbandona();
            ApriTabella(Punti, Originale);
        }
        QFile::remove(Copia());
    }

    // The table onto the copy; false when it could not be made.
    bool Prendi() {
        if (!Punti.Salva() || !Punti.CopiaIn(Copia()))
            return false;
        return ApriTabella(Punti, Copia()) == 0;
    }
    const QString& FileLavoro() const { return Originale; }

  private:
    static QString Copia() { return FileAppoggio(AppoggioImportazioneAscii); }

    Tabella& Punti;
    QString Originale;
    const AppoggioTenuto Tenuta{Copia()};
};

// The checks of the request that end the import before anything changes; the model
// column chosen, or empty for a new model.
bool ControllaRichiesta(const Tabella& punti, const RichiestaInputAscii& richiesta,
                        QString& modello) {
    if (ControllaFileImportazione(richiesta.Cartella, richiesta.File).isEmpty())
        return false;
    if (const QString motivo =
            ControllaParametriLettura(richiesta.Codice, LeggiImpostazioniInputAscii());
        !motivo.isEmpty()) {
        Avviso(motivo);
        return false;
    }
    return ControllaModelloImportazione(punti, richiesta.Strato, richiesta.CancellaDati, modello);
}

constexpr CampoImpostazioni<RichiestaInputAscii> CampiInputAscii[] = {
    {"INPUTASCII", "DirAscii", &RichiestaInputAscii::Cartella, ""},
    {"INPUTASCII", "SalvaPunti", &RichiestaInputAscii::PuntoSenzaNum, false},
    {"INPUTASCII", "EliminarePuntiDoppi", &RichiestaInputAscii::EliminaDoppi, true},
};

bool LeggiFile(const QString& percorso, QByteArray& byte) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    byte = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// Whether the points read replace those of the job: with "Cancella i dati esistenti" over
// existing points and lines refused, only when the user answers Yes to the question that gives
// the points read, the lines refused and the points about to be deleted.
bool SostituzioneConfermata(const RichiestaInputAscii& richiesta,
                            const ResocontoImportazione& resoconto, int esistenti) {
    if (!richiesta.CancellaDati || esistenti == 0 || resoconto.Scartate.isEmpty())
        return true;
    const QString domanda = TraduciFormato(
        "ATTENZIONE: punti letti dal file: %s; righe rifiutate: %s (vedere l'elenco che "
        "segue).\nCancellare i punti esistenti del lavoro (%s) e sostituirli con i punti letti?",
        {QString::number(resoconto.Importati()), QString::number(resoconto.Scartate.size()),
         QString::number(esistenti)});
    return MostraMessaggio(domanda, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// The UTM zone of a geocentric import and where it came from: "fuso UTM 33 del primo punto".
QString DescriviFuso(int32_t fuso, bool delLavoro) {
    const QString numero = QString::number(fuso);
    return delLavoro ? TraduciFormato("fuso UTM %s delle coordinate del lavoro", {numero})
                     : TraduciFormato("fuso UTM %s del primo punto", {numero});
}

// What the points read suggest of a layout that does not match the file: no line read, or
// every elevation 0; the points far from the central meridian of `fuso`, the zone described;
// empty when nothing does.
QString AvvisoLettura(int codice, const ResocontoImportazione& resoconto, const QuoteLette& quote,
                      const QString& fuso) {
    QString avviso;
    if (resoconto.Importati() == 0 && resoconto.Scartate.isEmpty())
        return Traduci("Attenzione: il file non contiene righe da importare.") + '\n' +
               Traduci("I dati del lavoro non sono stati modificati.");
    if (resoconto.Importati() == 0)
        avviso = TraduciFormato("Attenzione: nessuna riga del file è stata importata (%s righe "
                                "rifiutate).",
                                {QString::number(resoconto.Scartate.size())});
    else if (quote.TutteZero())
        avviso = TraduciFormato("Attenzione: tutti i %s punti importati hanno quota 0.",
                                {QString::number(quote.Conosciute)});
    if (!avviso.isEmpty())
        avviso += '\n' + (ConImpostazioni(codice)
                              ? Traduci("Le colonne impostate potrebbero non corrispondere al "
                                        "file: controllarle in \"Impostazioni\".")
                              : Traduci("Il formato scelto potrebbe non corrispondere al file."));
    if (resoconto.Importati() == 0)
        return avviso + '\n' + Traduci("I dati del lavoro non sono stati modificati.");
    if (!resoconto.Avvisi.isEmpty())
        avviso += (avviso.isEmpty() ? "" : "\n\n") +
                  TraduciFormato("Attenzione: %s punti distano più di 3.5° dal meridiano centrale "
                                 "del %s, in cui sono stati importati tutti i punti: la "
                                 "proiezione vi perde precisione (vedere l'elenco).",
                                 {QString::number(resoconto.Avvisi.size()), fuso});
    return avviso;
}

// Steps that change the points (on the working copy): clearing, the model, the pass; the
// lines of the pass join the change. False when the import cannot go on (also when the user
// stopped the pass). `lineeFile` gets, by row, the line of the file written there (0 none);
// `avviso` what the points read suggest; `distinti` whether every row has a name and a
// position of its own.
bool Importa(Tabella& punti, const RichiestaInputAscii& richiesta, const StagingAscii& staging,
             QString& modello, RisultatoInputAscii& risultato, std::vector<int>& lineeFile,
             QString& avviso, bool& distinti, TransazioneLavoro& transazione,
             CopiaProgressivaTabella& copia) {
    if (richiesta.CancellaDati && !CancellaDatiPunti(punti, modello, true))
        return false;
    // The new model is named with the commit, the jobs archive untouched until then.
    if (modello.isEmpty()) {
        const int numero = AggiungiModelloPuntiSenzaNome(punti, true, 0, QuotaSconosciuta);
        if (numero >= 0)
            return false;
        modello = "QUOTA" + QString::number(-numero);
    }
    ParametriLetturaAscii parametri;
    parametri.PuntoSenzaNum = richiesta.PuntoSenzaNum;
    parametri.Impostazioni = LeggiImpostazioniInputAscii();
    parametri.Leica = LeggiImpostazioniLeica();
    // A national grid of the job is no UTM zone: its points then take the first one's zone.
    if (const auto sistema = SistemaLavoroScelto(); sistema && sistema->GaussBoaga == 0)
        parametri.FusoLavoro = sistema->Fuso;
    AggiornaFinestraAttesa(AttesaMassimo, staging.ContaRecord(), QString());
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Input punti..."));
    // The job's copy of the table is written while the pass fills it: the system's copy of a
    // million records into its cache, as long as the pass itself, then overlaps it. The change
    // is named first, so that a stop meanwhile is told as this import.
    transazione.Annuncia();
    copia.Inizia(punti);
    PosaPunti posa(punti, modello, richiesta.EliminaDoppi,
                   Programmabile(richiesta.Codice) && parametri.Impostazioni.ImportaCD, staging,
                   copia);
    LeggiPuntiAscii(richiesta.Codice, staging, parametri, posa);
    posa.Concludi();
    risultato.Resoconto = std::move(posa.Resoconto);
    ResocontoImportazione& resoconto = risultato.Resoconto;
    const QString fuso = DescriviFuso(posa.Fuso, parametri.FusoLavoro > 0);
    resoconto.TitoloAvvisi =
        TraduciFormato("Punti a più di 3.5° dal meridiano centrale del %s", {fuso});
    if (posa.Fermato >= 0) {
        // Esc: the job stays as it was; the user hears where the reading stopped.
        risultato.Interrotto = true;
        const int riga = staging.Riga(posa.Fermato);
        resoconto.Lette = riga - 1;
        resoconto.Interrompi(staging.ContaRighe() - riga + 1, Traduci("tasto Esc"));
        return false;
    }
    resoconto.Lette = staging.ContaRighe();
    posa.AccodaLinee(transazione);
    distinti = posa.PuntiDistinti();
    lineeFile = std::move(posa.LineeFile);
    lineeFile.resize(size_t(punti.ContaRecord()), 0);
    avviso = AvvisoLettura(richiesta.Codice, resoconto, posa.Quote, fuso);
    return true;
}

} // namespace

const GruppoImpostazioni<RichiestaInputAscii> GruppoInputAscii{FileImpostazioniRilievo,
                                                               CampiInputAscii};

std::span<const FormatoInputAscii> FormatiInputAscii() {
    return Formati;
}

const FormatoInputAscii* CercaFormatoInputAscii(int codice) {
    for (const FormatoInputAscii& f : Formati)
        if (f.Codice == codice)
            return &f;
    return nullptr;
}

FormaStaging FormaStagingAscii(int codice) {
    if (codice >= 17 && codice <= 19)
        return FormaStaging::RigaIntera;
    if (codice == 10 || codice == 11 || codice == 15 || codice == 16)
        return FormaStaging::Fissa;
    return FormaStaging::Delimitata;
}

// ---- Staging ----------------------------------------------------------------------------

namespace {

// The blanks of a line, as its decoded characters count them.
bool ByteBianco(char c) {
    return (c >= '\t' && c <= '\r') || c == ' ' || c == char(0xA0);
}

} // namespace

void StagingAscii::Carica(const QByteArray& file, const QList<DefinizioneCampo>& campi,
                          FormaStaging forma, bool confiniNumeri) {
    const qsizetype fine = file.indexOf('\x1a');
    Byte = fine < 0 ? file : file.left(fine);
    Utf8 = TestoInUtf8(Byte);
    if (Utf8 && Byte.startsWith("\xEF\xBB\xBF"))
        Byte.remove(0, 3);
    Campi = forma == FormaStaging::RigaIntera ? campi.mid(0, 1) : campi;
    Forma = forma;
    ConfiniNumeri = confiniNumeri && forma == FormaStaging::Fissa;
    Limiti.clear();
    for (const DefinizioneCampo& campo : Campi)
        Limiti.push_back(LimiteSicuro(campo));
    Record.clear();
    Tagliato = -1;
    Abituali = -1;
    const char* testo = Byte.constData();
    const qsizetype lunghezza = Byte.size();
    int numeroRiga = 0;
    // The line ends are found by the library's search for one byte, many bytes at a step: a
    // file of a million points is some fifty million bytes.
    const char* prossimoCR = nullptr;
    for (qsizetype inizio = 0; inizio < lunghezza;) {
        const void* lf = std::memchr(testo + inizio, '\n', size_t(lunghezza - inizio));
        qsizetype a = lf ? static_cast<const char*>(lf) - testo : lunghezza;
        if (prossimoCR < testo + inizio) {
            const void* cr = std::memchr(testo + inizio, '\r', size_t(lunghezza - inizio));
            prossimoCR = cr ? static_cast<const char*>(cr) : testo + lunghezza;
        }
        a = std::min(a, qsizetype(prossimoCR - testo));
        bool bianca = true;
        for (qsizetype b = inizio; b < a && bianca; ++b)
            bianca = ByteBianco(testo[b]);
        ++numeroRiga;
        if (!bianca)
            Record.push_back({int(inizio), int(a - inizio), numeroRiga});
        if (a + 1 < lunghezza && testo[a] == '\r' && testo[a + 1] == '\n')
            ++a;
        inizio = a + 1;
    }
    Righe = numeroRiga;
}

void StagingAscii::Taglia(int record) const {
    if (record == Tagliato)
        return;
    Tagliato = record;
    const Voce& v = Record[size_t(record)];
    const QByteArrayView byte(Byte.constData() + v.Inizio, v.Lunghezza);
    if (Utf8)
        Linea = QString::fromUtf8(byte);
    else
        DaWindows1252(std::string_view(byte.data(), size_t(byte.size())), Linea);
    Spazi.clear();
    InPiu = false;
    Presenti = ContaCampi();
    if (Forma == FormaStaging::Delimitata)
        CampiDelimitati();
    else
        CampiFissi();
}

void StagingAscii::CampiDelimitati() const {
    const QStringView riga = Linea;
    qsizetype da = 0;
    Presenti = 0;
    for (const DefinizioneCampo& campo : Campi) {
        qsizetype a = da, lunghezza = 0;
        if (da <= riga.size()) {
            ++Presenti;
            qsizetype p = da;
            while (p < riga.size() && Bianco(riga[p]))
                ++p;
            qsizetype virgola;
            if (p < riga.size() && riga[p] == '"') {
                qsizetype chiusa = PosizioneCarattere(riga, u'"', p + 1);
                if (chiusa < 0)
                    chiusa = riga.size();
                a = p + 1, lunghezza = chiusa - a;
                virgola = PosizioneCarattere(riga, u',', chiusa);
            } else {
                virgola = PosizioneCarattere(riga, u',', da);
                const QStringView valore = riga.mid(da, (virgola < 0 ? riga.size() : virgola) - da);
                const QStringView pulito = SenzaBianchiAiLati(valore);
                a = da + (pulito.isEmpty() ? 0 : pulito.data() - valore.data());
                lunghezza = pulito.size();
            }
            da = virgola < 0 ? riga.size() + 1 : virgola + 1;
        }
        Spazi.push_back(int(a));
        Spazi.push_back(
            int(campo.Tipo == 'C' ? std::min<qsizetype>(lunghezza, campo.Larghezza) : lunghezza));
        Spazi.push_back(int(lunghezza));
    }
    // Commas after the last field with nothing but blanks between them add no value.
    for (qsizetype p = da; p < riga.size() && !InPiu; ++p)
        InPiu = riga[p] != ',' && !Bianco(riga[p]);
}

void StagingAscii::CampiFissi() const {
    const qsizetype dimensione = Linea.size();
    if (Forma == FormaStaging::RigaIntera) {
        Spazi.insert(Spazi.end(), {0, int(dimensione), int(dimensione)});
        return;
    }
    qsizetype da = 0;
    for (const DefinizioneCampo& campo : Campi) {
        const qsizetype a = std::min<qsizetype>(da, dimensione);
        const int lunghezza = int(std::min<qsizetype>(campo.Larghezza, dimensione - a));
        Spazi.insert(Spazi.end(), {int(a), lunghezza, lunghezza});
        da += campo.Larghezza;
    }
}

int StagingAscii::PosizioneCampo(const QString& nome) const {
    for (qsizetype i = 0; i < Campi.size(); ++i)
        if (Campi[i].Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString StagingAscii::Testo(int record) const {
    Taglia(record);
    return Linea;
}

QStringView StagingAscii::Valore(int record, int campo) const {
    if (campo < 0 || campo >= ContaCampi())
        return {};
    Taglia(record);
    return QStringView(Linea).mid(Spazi[size_t(3 * campo)], Spazi[size_t(3 * campo + 1)]);
}

bool StagingAscii::CampiInPiu(int record) const {
    if (Forma != FormaStaging::Delimitata)
        return false;
    Taglia(record);
    return InPiu;
}

int StagingAscii::CampiPresenti(int record) const {
    Taglia(record);
    return Presenti;
}

int StagingAscii::CampiAbituali() const {
    if (Abituali >= 0)
        return Abituali;
    std::map<int, int> conteggi;
    for (int r = 0; r < ContaRecord(); ++r)
        ++conteggi[CampiPresenti(r)];
    Abituali = CampiPiuFrequenti(conteggi);
    return Abituali;
}

QStringView StagingAscii::ValoreIntero(int record, int campo) const {
    if (campo < 0 || campo >= ContaCampi())
        return {};
    Taglia(record);
    return QStringView(Linea).mid(Spazi[size_t(3 * campo)], Spazi[size_t(3 * campo + 2)]);
}

NumeroLetto StagingAscii::Numero(int record, int campo) const {
    const QStringView testo = SenzaBianchiAiLati(Valore(record, campo));
    if (testo.isEmpty())
        return {};
    // Only a boundary with another numeric field, or the end of the layout, cuts a number:
    // a name or a note may begin or end with a digit.
    const auto numerico = [&](int c) {
        return c >= 0 && c < ContaCampi() && (Campi[c].Tipo == 'N' || Campi[c].Tipo == 'F');
    };
    if (ConfiniNumeri &&
        NumeroSpezzato(Linea, Spazi[size_t(3 * campo)], Spazi[size_t(3 * campo + 1)],
                       numerico(campo - 1), campo + 1 == ContaCampi() || numerico(campo + 1)))
        return {NumeroLetto::Spezzato, 0};
    // The usual short decimal is read with the count of its decimals.
    const std::optional<DecimaleLetto> breve = LeggiDecimaleBreve(testo);
    const std::optional<double> valore = breve ? breve->Valore : LeggiNumeroReale(testo);
    if (!valore)
        return {NumeroLetto::NonValido, 0};
    const DefinizioneCampo& definizione = Campi[campo];
    if (definizione.Tipo != 'N' && definizione.Tipo != 'F')
        return {NumeroLetto::Valido, *valore};
    // As a numeric field keeps the number: rounded to its decimals, within its width. A
    // plain number with no more decimals than the field, well inside it, is kept as read.
    // A number read is ASCII: its exponent is an e or an E.
    const auto decimali = [&] {
        if (breve)
            return qsizetype(breve->Decimali);
        const qsizetype punto = PosizioneCarattere(testo, u'.');
        return PosizioneCarattere(testo, u'e') >= 0 || PosizioneCarattere(testo, u'E') >= 0
                   ? qsizetype(definizione.Decimali) + 1
               : punto < 0 ? 0
                           : testo.size() - punto - 1;
    };
    const bool semplice = decimali() <= definizione.Decimali;
    if (semplice && std::abs(*valore) < Limiti[size_t(campo)])
        return {NumeroLetto::Valido, *valore};
    const std::optional<QByteArray> conservato =
        FormattaNumeroXBase(*valore, definizione.Larghezza, definizione.Decimali);
    if (!conservato)
        return {NumeroLetto::NonValido, 0};
    double arrotondato = 0;
    const QByteArray cifre = conservato->trimmed();
    std::from_chars(cifre.constData(), cifre.constData() + cifre.size(), arrotondato);
    return {NumeroLetto::Valido, arrotondato};
}

bool CaricaStagingAscii(int codice, const QByteArray& file, StagingAscii& staging) {
    QList<DefinizioneCampo> campi;
    if (!DefinizioneStaging(codice, campi))
        return false;
    staging.Carica(file, campi, FormaStagingAscii(codice), LayoutLarghezzeFisse(codice));
    return true;
}

// ---- Passes -----------------------------------------------------------------------------

QString ControllaParametriLettura(int codice, const ImpostazioniInputAscii& i) {
    if (Programmabile(codice))
        for (const QString& fattore : {i.FattEst, i.FattNord, i.FattQuota})
            if (const QString motivo = ControllaFattore(fattore); !motivo.isEmpty())
                return motivo;
    if (codice == 19) {
        const int posizioni[5] = {i.PosPunto, i.PosEst, i.PosNord, i.PosQuota, i.PosNota};
        if (std::ranges::find(posizioni, 1) == std::end(posizioni))
            return Traduci("Attenzione: deve esistere un dato in posizione 1");
    }
    return {};
}

void LeggiPuntiAscii(int codice, const StagingAscii& staging,
                     const ParametriLetturaAscii& parametri, RicevitorePuntiAscii& ricevitore) {
    switch (codice) {
    case 10:
        LeggiGsi8(staging, parametri, ricevitore);
        break;
    case 11:
        LeggiGsi16(staging, parametri, ricevitore);
        break;
    case 17:
    case 18:
        LeggiProgrammabile(codice, staging, parametri, ricevitore);
        break;
    case 19:
        LeggiGeodimeter(staging, parametri, ricevitore);
        break;
    case 20:
    case 21:
        LeggiGeocentriche(codice, staging, parametri.FusoLavoro, ricevitore);
        break;
    default:
        if (CercaFormatoInputAscii(codice))
            LeggiColonne(codice, staging, parametri, ricevitore);
    }
}

// ---- Duplicate lookup -------------------------------------------------------------------

namespace {

// `lavora(da, a)` on every row from 0 to `righe`, shared with a few threads for a large
// table (below that size a thread costs more than it saves); each part writes only its own
// rows' results.
void PerPartiSuFili(int righe, const std::function<void(int, int)>& lavora) {
    if (righe < 20000)
        lavora(0, righe);
    else
        LavoraABlocchi(righe, lavora);
}

} // namespace

IndicePosizioniPunti::IndicePosizioniPunti(const Tabella& punti, int attese)
    : Punti(punti), CampoEst(punti.PosizioneCampo("EST")), CampoNord(punti.PosizioneCampo("NORD")) {
    const int righe = punti.ContaRecord();
    Righe.Riserva(righe + attese);
    if (CampoEst < 0 || CampoNord < 0)
        return;
    // Thousandths below 10^(width - 2) fit the field with a sign and the point beside their
    // digits, of which a field's digits are keyed up to 15.
    const auto millesimi = [&](int campo) {
        const DefinizioneCampo& d = punti.Struttura()[campo];
        return d.Decimali == 3 && (d.Tipo == 'N' || d.Tipo == 'F') && d.Larghezza >= 6
                   ? std::pow(10.0, std::min(d.Larghezza - 2, 15))
                   : 0.0;
    };
    MillesimiEst = millesimi(CampoEst);
    MillesimiNord = millesimi(CampoNord);
    // The keys first, on a few threads for a large table: reading the digits of every
    // coordinate is most of the building. Then each row entered, its place fetched a few
    // rows before: the places lie scattered over an array much larger than the caches.
    std::vector<Chiave> chiavi(static_cast<size_t>(righe));
    PerPartiSuFili(righe, [&](int da, int a) {
        for (int r = da; r < a; ++r)
            chiavi[size_t(r)] = ChiaveRiga(r);
    });
    constexpr int Anticipo = 16;
    for (int r = 0; r < std::min(righe, Anticipo); ++r)
        Righe.Precarica(chiavi[size_t(r)]);
    for (int r = 0; r < righe; ++r) {
        if (r + Anticipo < righe)
            Righe.Precarica(chiavi[size_t(r + Anticipo)]);
        Righe.Imposta(r, chiavi[size_t(r)]);
    }
}

namespace {

// A coordinate's part of a position key, one for each number a field may read as. A whole
// number k of thousandths (|k| up to 10^15), what positions are, is keyed by k itself, so that
// a field's digits give the key without reading the number; any other number by its bits.
// The keys of thousandths are quiet-NaN bit patterns that carry k and every NaN takes one
// signalling-NaN pattern: no number's bits are either, so two numbers share a key only when
// they are equal (-0 and 0 too, as the comparison sees them).
constexpr qint64 MassimiMillesimi = 1'000'000'000'000'000;

quint64 CodiceMillesimi(qint64 millesimi) {
    return 0x7FF8'0000'0000'0000ULL | quint64(millesimi + (qint64(1) << 50));
}

quint64 CodiceNumero(double valore) {
    if (std::isnan(valore))
        return 0x7FF0'0000'0000'0001ULL;
    // k / 1000, with k exact, is the number that reading k's text with three decimals gives.
    const double millesimi = std::nearbyint(valore * 1000);
    if (std::abs(millesimi) <= double(MassimiMillesimi) && millesimi / 1000 == valore)
        return CodiceMillesimi(qint64(millesimi));
    return std::bit_cast<quint64>(valore);
}

// The key of the number a condition compares with: its text with three decimals, read back.
// Away from a rounding half the text is the nearest thousandth.
quint64 CodiceCercato(double valore) {
    const double millesimi = valore * 1000;
    const double k = std::nearbyint(millesimi);
    if (std::abs(millesimi) < 1e15 && std::abs(millesimi - k) < 0.25)
        return CodiceMillesimi(qint64(k));
    std::array<char, 64> testo;
    const std::string_view t = TreDecimali(valore, testo);
    double letto = 0;
    std::from_chars(t.data(), t.data() + t.size(), letto);
    return CodiceNumero(letto);
}

// The key of a numeric field's number taken from its digits, when its bytes are in the form
// the tables write with at most three decimals: the number is then a whole count of
// thousandths, and the key both that of the number (CodiceNumero) and of its lookup
// (CodiceCercato). 0, no key, for any other field.
quint64 CodiceCifre(const Tabella& tabella, int riga, int campo) {
    const DefinizioneCampo& definizione = tabella.Struttura()[campo];
    qint64 cifre = 0;
    if (definizione.Decimali > 3 || (definizione.Tipo != 'N' && definizione.Tipo != 'F') ||
        !CifreNumeroXBase(tabella.Grezzo(riga, campo), definizione.Decimali, cifre))
        return 0;
    static constexpr qint64 Scala[] = {1000, 100, 10, 1};
    const qint64 millesimi = cifre * Scala[definizione.Decimali];
    return std::abs(millesimi) <= MassimiMillesimi ? CodiceMillesimi(millesimi) : 0;
}

} // namespace

IndicePosizioniPunti::Chiave IndicePosizioniPunti::ChiaveCercata(double est, double nord) {
    return {CodiceCercato(est), CodiceCercato(nord)};
}

IndicePosizioniPunti::Chiave IndicePosizioniPunti::ChiaveCercata(const Tabella& tabella, int riga,
                                                                 int campoEst, int campoNord) {
    const auto codice = [&](int campo) {
        const quint64 cifre = CodiceCifre(tabella, riga, campo);
        return cifre != 0 ? cifre : CodiceCercato(tabella.LeggiReale(riga, campo));
    };
    return {codice(campoEst), codice(campoNord)};
}

bool IndicePosizioniPunti::ChiaveDalleCifre(const Tabella& tabella, int riga, int campoEst,
                                            int campoNord, Chiave& chiave) {
    chiave = {CodiceCifre(tabella, riga, campoEst), CodiceCifre(tabella, riga, campoNord)};
    return chiave.Est != 0 && chiave.Nord != 0;
}

std::vector<IndicePosizioniPunti::Chiave>
IndicePosizioniPunti::ChiaviCercate(const Tabella& tabella, int campoEst, int campoNord,
                                    std::vector<char>& dalleCifre) {
    const int righe = tabella.ContaRecord();
    std::vector<Chiave> chiavi(static_cast<size_t>(righe));
    dalleCifre.assign(size_t(righe), false);
    PerPartiSuFili(righe, [&](int da, int a) {
        for (int r = da; r < a; ++r) {
            Chiave& chiave = chiavi[size_t(r)];
            dalleCifre[size_t(r)] = ChiaveDalleCifre(tabella, r, campoEst, campoNord, chiave);
            if (!dalleCifre[size_t(r)])
                chiave = ChiaveCercata(tabella, r, campoEst, campoNord);
        }
    });
    return chiavi;
}

IndicePosizioniPunti::Chiave IndicePosizioniPunti::ChiaveRiga(int riga) const {
    const auto codice = [&](int campo) {
        const quint64 cifre = CodiceCifre(Punti, riga, campo);
        return cifre != 0 ? cifre : CodiceNumero(Punti.LeggiReale(riga, campo));
    };
    return {codice(CampoEst), codice(CampoNord)};
}

QString IndicePosizioniPunti::Condizione(double est, double nord) {
    std::array<char, 64> e, n;
    return QStringLiteral("(EST == %1) .AND. (NORD == %2)")
        .arg(QLatin1String(TreDecimali(est, e)), QLatin1String(TreDecimali(nord, n)));
}

int IndicePosizioniPunti::Cerca(double est, double nord) const {
    return Cerca(ChiaveCercata(est, nord));
}

int IndicePosizioniPunti::Cerca(const Chiave& chiave) const {
    if (CampoEst < 0 || CampoNord < 0)
        return -1;
    return Righe.Cerca(chiave);
}

void IndicePosizioniPunti::Precarica(const Chiave& chiave) const {
    Righe.Precarica(chiave);
}

void IndicePosizioniPunti::Precarica(double est, double nord) const {
    if (CampoEst >= 0 && CampoNord >= 0)
        Righe.Precarica(ChiaveCercata(est, nord));
}

void IndicePosizioniPunti::Aggiorna(int riga) {
    if (CampoEst >= 0 && CampoNord >= 0)
        Righe.Imposta(riga, ChiaveRiga(riga));
}

quint64 IndicePosizioniPunti::ParteScritta(double valore, quint64 cercata, double limite) {
    // A thousandth's code carries the thousandth: the number within a quarter of it is written,
    // rounded, as its digits, which the row is keyed by (CodiceCifre).
    if (cercata >> 51 != CodiceMillesimi(0) >> 51)
        return 0;
    const qint64 millesimi = qint64(cercata & ((quint64(1) << 51) - 1)) - (qint64(1) << 50);
    return std::abs(double(millesimi)) < limite &&
                   std::abs(valore * 1000 - double(millesimi)) < 0.25
               ? cercata
               : 0;
}

void IndicePosizioniPunti::Aggiorna(int riga, double est, double nord, const Chiave& cercata) {
    if (CampoEst < 0 || CampoNord < 0)
        return;
    const Chiave scritta = {ParteScritta(est, cercata.Est, MillesimiEst),
                            ParteScritta(nord, cercata.Nord, MillesimiNord)};
    if (scritta.Est != 0 && scritta.Nord != 0)
        Righe.Imposta(riga, scritta);
    else
        Aggiorna(riga);
}

void IndicePosizioniPunti::Aggiorna(int riga, const Chiave& chiave) {
    if (CampoEst >= 0 && CampoNord >= 0)
        Righe.Imposta(riga, chiave);
}

// ---- The import -------------------------------------------------------------------------

RisultatoInputAscii ImportaFileAscii(Tabella& punti, const RichiestaInputAscii& richiesta) {
    RisultatoInputAscii risultato;
    const FormatoInputAscii* formato = CercaFormatoInputAscii(richiesta.Codice);
    QString modello;
    if (!formato || !punti.Aperta() || !ControllaRichiesta(punti, richiesta, modello))
        return risultato;
    const QString percorso =
        RisolviPercorso(richiesta.Cartella.trimmed() + richiesta.File.trimmed());
    UI().CursoreAttesa(true);
    AggiornaFinestraAttesa(AttesaApri, 100, Traduci("Caricamento archivi..."));
    GruppoInputAscii.Scrivi(richiesta);
    const auto chiudi = [] {
        AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
        UI().CursoreAttesa(false);
    };
    QList<DefinizioneCampo> campi;
    if (!DefinizioneStaging(richiesta.Codice, campi)) {
        chiudi();
        Errore(Traduci("Errore durante l'import del file (1)"));
        return risultato;
    }
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Caricamento file ascii..."));
    QByteArray file;
    if (!LeggiFile(percorso, file)) {
        chiudi();
        Errore(Traduci("Errore durante l'import del file (2)"));
        return risultato;
    }
    StagingAscii staging;
    staging.Carica(file, campi, FormaStagingAscii(richiesta.Codice),
                   LayoutLarghezzeFisse(richiesta.Codice));
    file.clear();
    const int esistenti = RigheVive(punti);
    CopiaDiLavoro copia(punti);
    if (!copia.Prendi()) {
        chiudi();
        Errore(Traduci("Errore durante l'import del file (2)"));
        return risultato;
    }
    TransazioneLavoro transazione(GlobaliLavoro.NomeLavoro, Traduci("Importazione punti"));
    // Gone before the change, with its temporary, unless the change took it.
    CopiaProgressivaTabella copiaLavoro(copia.FileLavoro(), richiesta.RighePerBloccoCopia);
    std::vector<int> lineeFile;
    QString avviso;
    bool distinti = false;
    const bool modelloNuovo = modello.isEmpty();
    const bool importati = Importa(punti, richiesta, staging, modello, risultato, lineeFile, avviso,
                                   distinti, transazione, copiaLavoro);
    // The file's bytes and records are done with: their memory goes back to the system before
    // the points check and the copy of the table take theirs, and the system gives it to them
    // again, where fresh memory is dear on a virtual machine.
    staging = StagingAscii();
    if (!importati) {
        chiudi();
        if (risultato.Interrotto)
            UI().AggiungiRigaMessaggio(risultato.Resoconto.Messaggio());
        return risultato;
    }
    // A pass deletes no point: only rows deleted before the import are to be packed away.
    if (HaRigheCancellate(punti)) {
        lineeFile = RigheVive(punti, lineeFile);
        punti.Compatta();
    }
    // The wait window, whose filter holds the user's input back, stays up until the job has
    // the import: an Esc pressed before the commit's record is asked about and stops the
    // import, the job as it was; one pressed while the commit writes is handed to the editor
    // (EscDopoLaScrittura), which asks before throwing the import away; the input typed after
    // it goes with the window.
    const auto fermato = [&](bool chiedi) {
        if (chiedi && !InterruzioneConfermata())
            return false;
        chiudi();
        risultato.Interrotto = true;
        risultato.Resoconto.Interrompi(0, Traduci("tasto Esc"));
        UI().AggiungiRigaMessaggio(risultato.Resoconto.Messaggio());
        return true;
    };
    if (fermato(true))
        return risultato;
    // An import that imports nothing, or whose refused lines the user will not have replace
    // every point of the job, leaves the job as it was.
    const QString titoloScartate = QStringLiteral("Righe del file non importate: %s");
    const auto lascia = [&] {
        MostraErroriImportazione(&risultato.Resoconto, titoloScartate, 0, {});
    };
    if (risultato.Resoconto.Importati() == 0) {
        chiudi();
        Avviso(avviso);
        lascia();
        return risultato;
    }
    if (!SostituzioneConfermata(richiesta, risultato.Resoconto, esistenti)) {
        chiudi();
        // The account's closing line says that nothing was imported, and what was read.
        risultato.Resoconto.Annulla();
        lascia();
        return risultato;
    }
    QStringList controllo;
    // The points this import wrote are named by their line of the file, where the user finds
    // them; the others by their row. Rows packed away keep the others' names and positions
    // apart: what the pass found of them holds.
    const int esito =
        distinti ? ControllaPuntiDistinti(punti, controllo)
                 : ControllaPunti(punti, controllo, [&](int riga) {
                       const int linea = riga < int(lineeFile.size()) ? lineeFile[size_t(riga)] : 0;
                       return linea > 0 ? TraduciFormato("%s del file", {QString::number(linea)})
                                        : QString::number(Tabella::Recno(riga));
                   });
    if (esito == RisultatoInterrotto) {
        fermato(false);
        return risultato;
    }
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Scrittura archivi..."));
    if (richiesta.AggDBInfo)
        AggiornaDescrizioniModelli(punti, {modello},
                                   TraduciFormato(formato->Descrizione, {percorso}),
                                   QString::fromLatin1(formato->Origine), transazione);
    // The points, the lines, the model's row and its display name reach the job together.
    if (modelloNuovo)
        NominaNuovoModello(transazione, GlobaliLavoro.NomeLavoro, NumeroModello(modello));
    transazione.AggiungiCopia(punti, copiaLavoro);
    if (fermato(true))
        return risultato;
    // The last moment a stop leaves the job as it was: the commit's temporaries ready, before
    // its record.
    const bool confermata = transazione.Conferma(InterruzioneConfermata);
    if (transazione.Fermata()) {
        fermato(false);
        return risultato;
    }
    // An Esc typed while the commit wrote is not dropped with the window: it goes to the
    // editor, which asks about the import it no longer can stop.
    risultato.EscDopoLaScrittura = confermata && UI().EscPremuto();
    chiudi();
    if (!confermata) {
        Errore(Traduci("Errore durante l'import del file") + "\n(" + transazione.Errore() + ")");
        return risultato;
    }
    risultato.Modificato = true;
    risultato.Modello = modello;
    if (!avviso.isEmpty())
        Avviso(avviso);
    MostraErroriImportazione(&risultato.Resoconto, titoloScartate, esito, controllo);
    return risultato;
}
