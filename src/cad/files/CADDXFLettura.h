#pragma once
// The DXF reader's shared state: the groups of a file, the reading of their values and the
// reader itself, whose members are defined by the file that reads each part of a drawing:
//   CADDXF.cpp                   the file and its sections, the progress, the entry points
//   CADDXFLetturaTabelle.cpp     HEADER and TABLES: settings, line types, layers, styles
//   CADDXFLetturaBlocchi.cpp     BLOCKS and the block inserts (INSERT, ATTRIB)
//   CADDXFLetturaEntita.cpp      ENTITIES: which reader takes a type, the groups every entity
//                                shares, the records' list, the object coordinate system
//   CADDXFLetturaLinee.cpp       POINT, LINE, POLYLINE, LWPOLYLINE, 3DFACE
//   CADDXFLetturaCurve.cpp       CIRCLE, ARC, ELLIPSE, SPLINE
//   CADDXFLetturaTesti.cpp       TEXT, MTEXT, ATTRIB, ATTDEF
//   CADDXFLetturaTratteggi.cpp   the program's TRATTEGGIO, AREA and INTBORDER; HATCH, SOLID, TRACE
//   CADDXFLetturaQuote.cpp       DIMENSION and LEADER
// Only those files include it.
#include "cad/files/CADDXF.h"
#include "cad/files/CADDXFOggetto.h"
#include "cad/files/CADDXFTesti.h"
#include "foundation/CADGlobali.h"
#include "platform/RiservaMemoria.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QStringList>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

struct CurvaBSpline;
struct DatiTesto;
struct DatiTratteggio;
struct DisegnoQuota;
struct ElementoTipoLinea;
struct ImpostazioniQuota;
struct LineaModelloNelDisegno;
struct PiazzamentoBlocco;
struct PuntoXYZ;

namespace LetturaDXF {

constexpr double GradiInRadianti = std::numbers::pi / 180;
constexpr double QuotaIgnota = 999999.999;
constexpr qint64 BloccoProgresso = 20480;
constexpr int PassoProgresso = 50;
constexpr size_t MassimoElementiTipoLinea = 150;
constexpr double LimiteEstensione = 1e10;
// A text whose plane the plan shows shorter than this, along or across its line, is seen edge
// on.
constexpr double ScorcioMinimoTesto = 1e-6;
// The heap room made ahead of a read, per byte of the file.
constexpr size_t RecordPerByte = 3;
// The mapped file's pages read are given back this many bytes at a time, keeping this many
// behind the reading.
constexpr qint64 PassoRilascio = 2LL << 20;
constexpr qint64 MargineMappa = 1LL << 20;
// The mapped file's pages are entered ahead of the reading this many bytes at a time.
constexpr qint64 PassoAnticipo = 2LL << 20;
// The last bytes of the file, whose records take the heap's room without its pages entered
// ahead: room entered past the last record would only add to the read's peak.
constexpr qint64 CodaSenzaAnticipo = 2LL << 20;
// The fewest bytes of the file a record comes from (a vertex with only its coordinates): the
// drawing's list is sized from the file once, with room the records may not all take.
constexpr qint64 BytePerRecordMinimi = 48;

// A fault that stops the reading; its text reaches the caller.
struct ErroreDXF {
    QString Messaggio;
    bool DiValore = false; // a value of one entity, past which the rest of the file reads
};

// A value quoted in a message about a damaged file.
QString TestoMessaggio(QByteArrayView valore);

// Codes and numbers stand right-aligned in some files: blanks around a value are cut.
inline bool Spazio(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

inline QByteArrayView Rifilato(QByteArrayView valore) {
    qsizetype inizio = 0, fine = valore.size();
    while (inizio < fine && Spazio(valore[inizio]))
        ++inizio;
    while (fine > inizio && Spazio(valore[fine - 1]))
        --fine;
    return valore.sliced(inizio, fine - inizio);
}
// Compares a value, trimmed, with an upper-case ASCII name without regard to case.
inline bool Uguale(QByteArrayView valore, const char* nome) {
    const QByteArrayView v = Rifilato(valore);
    const size_t n = std::strlen(nome);
    if (static_cast<size_t>(v.size()) != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = v[static_cast<qsizetype>(i)];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != nome[i])
            return false;
    }
    return true;
}

struct Gruppo {
    int Codice = 0;
    QByteArrayView Valore;
    int Riga = 0; // line of the value, for messages
};

ErroreDXF NumeroNonValido(const Gruppo& g);

// The value as a number; anything else stops the reading.
template <class T> T Numero(const Gruppo& g) {
    const QByteArrayView v = Rifilato(g.Valore);
    const char* inizio = v.data();
    const char* fine = inizio + v.size();
    if (inizio != fine && *inizio == '+')
        ++inizio;
    if constexpr (std::is_floating_point_v<T>) {
        // Coordinates are most of a drawing's values: the tables' reading of a number, as
        // from_chars reads it, takes the usual ones from their digits at a fraction of its
        // cost.
        const std::optional<double> letto =
            LeggiNumeroXBase(std::string_view(inizio, size_t(fine - inizio)));
        if (!letto || !std::isfinite(*letto))
            throw NumeroNonValido(g);
        return T(*letto);
    } else {
        T valore{};
        const auto [ptr, ec] = std::from_chars(inizio, fine, valore);
        if (v.isEmpty() || ec != std::errc() || ptr != fine)
            throw NumeroNonValido(g);
        return valore;
    }
}

inline double Reale(const Gruppo& g) {
    return Numero<double>(g);
}

inline qint64 Intero(const Gruppo& g) {
    return Numero<qint64>(g);
}

// The file as a sequence of groups: a code line and a value line each. Lines end with
// LF, CR LF or CR alone.
class LettoreGruppi {
  public:
    explicit LettoreGruppi(const QByteArray& dati) : Dati(dati) {}

    // The next group into `Corrente`; false at the end of the file. A code line without
    // its value line, or a code that is no integer, stops the reading.
    bool Prossimo() {
        if (Ripetuto) {
            Ripetuto = false;
            return true;
        }
        QByteArrayView codice;
        if (!Riga(codice))
            return false;
        const int rigaCodice = NumeroRiga;
        if (!Riga(Corrente.Valore))
            throw ErroreDXF{
                TraduciFormato("File DXF troncato: manca il valore del gruppo alla riga %s",
                               {QString::number(rigaCodice)})};
        Corrente.Codice = CodiceGruppo(codice, rigaCodice);
        Corrente.Riga = NumeroRiga;
        return true;
    }

    // The group last read comes again at the next call.
    void Ripeti() { Ripetuto = true; }
    qint64 Letti() const { return Posizione; }

    Gruppo Corrente;

  private:
    // Lines are short: a plain scan beats a library search call per line.
    bool Riga(QByteArrayView& riga) {
        const qsizetype fine = Dati.size();
        if (Posizione >= fine)
            return false;
        const char* dati = Dati.constData();
        qsizetype p = Posizione;
        while (p < fine && dati[p] != '\n' && dati[p] != '\r')
            ++p;
        riga = QByteArrayView(dati + Posizione, p - Posizione);
        if (p < fine && dati[p] == '\r')
            ++p;
        if (p < fine && dati[p] == '\n')
            ++p;
        Posizione = p;
        ++NumeroRiga;
        return true;
    }

    // Read with every group, in the reading of the next one.
    [[gnu::always_inline]] static int CodiceGruppo(QByteArrayView riga, int numero) {
        const QByteArrayView v = Rifilato(riga);
        int codice = 0;
        const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), codice);
        if (v.isEmpty() || ec != std::errc() || ptr != v.data() + v.size() || codice < 0)
            throw ErroreDXF{
                TraduciFormato("Codice di gruppo non valido alla riga %s: \"%s\"",
                               {QString::number(numero),
                                TestoMessaggio(v.first(std::min<qsizetype>(v.size(), 40)))})};
        return codice;
    }

    const QByteArray& Dati;
    qsizetype Posizione = 0;
    int NumeroRiga = 0;
    bool Ripetuto = false;
};
// Colour of a 62 or 63 value: palette, 255 pure red, 0 by block and 256 by layer where the
// entity admits them, black and white otherwise; above 256 an RGB value itself.
qint64 ColoreDaCodice(qint64 valore, bool daLayer, bool daBlocco);

// A 420 or 421 true colour (red in the high byte) in the drawing's byte order.
qint64 ColoreVero(qint64 valore);

// A handle (group 5): hexadecimal, at most seven digits; 0 for any other value.
inline qint64 LeggiHandleDXF(QByteArrayView valore) {
    const QByteArrayView v = Rifilato(valore);
    if (v.isEmpty() || v.size() > 7)
        return 0;
    qint64 handle = 0;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), handle, 16);
    return ec == std::errc() && ptr == v.data() + v.size() ? handle : 0;
}

class LettoreDXF {
  public:
    LettoreDXF(int modo, const QByteArray& dati, bool mappati, ListaInfoEntita& lista,
               const QString& filtro, int importa, int idGruppo);
    void Leggi();
    FormatoDXF Formato() const;

  private:
    static qint64 ColoreTrue(const Gruppo& g) { return ColoreVero(Intero(g)); }

    // Where the records of the entity being read go, and whether they join the drawing (the
    // model space: an entity of the paper space never does).
    bool NelDisegno() const { return !NelBlocco && !SpazioCarta && (Modo == 0 || Modo == 1); }
    int ModoRecord() const { return NelBlocco ? 2 : Modo; }

    // The records of the entity being built; one list serves every entity in turn.
    ListaInfoEntita& NuoveParti() {
        Parti.clear();
        return Parti;
    }

    // Reads X, Y, Z of point `n` (10 + n ...) of a group; false for any other group.
    bool Coordinata(const Gruppo& g, int n, double& x, double& y, double& z) {
        if (g.Codice == 10 + n)
            x = Reale(g);
        else if (g.Codice == 20 + n)
            y = Reale(g);
        else if (g.Codice == 30 + n)
            z = Reale(g);
        else
            return false;
        return true;
    }

    // Every record and every part of a compound entity goes through the next three, which
    // stand here for each reader's file to inline them.

    // A new record with the fields every reader sets from the common groups.
    std::unique_ptr<InfoEntita> NuovoRecord(char ruolo, char tipo) {
        auto record = std::make_unique<InfoEntita>();
        record->Ruolo = ruolo;
        record->Tipo = tipo;
        record->TipoLinea = TipoLineaDaLayer;
        record->Colore = ColoreDaLayer;
        record->Handle = CreaHandle(0);
        record->Operazione = IdGruppo;
        return record;
    }

    // The next entity of a compound one (VERTEX, BORDO, ATTRIB): true with its groups
    // collected when it is `nome`. SEQEND ends the compound and is consumed; any other
    // entity ends it too and is left for the caller.
    bool ProssimaParte(const char* nome) {
        while (G.Prossimo()) {
            if (G.Corrente.Codice != 0)
                continue;
            if (Uguale(G.Corrente.Valore, nome)) {
                RaccogliGruppi();
                return true;
            }
            if (Uguale(G.Corrente.Valore, "SEQEND")) {
                RaccogliGruppi();
                return false;
            }
            G.Ripeti();
            return false;
        }
        return false;
    }

    // What a part of a compound entity takes from its head: layer, line type, colour, weight.
    static void CopiaAspetto(const InfoEntita& testa, InfoEntita& parte) {
        parte.Nascosto = testa.Nascosto;
        parte.Spessore = testa.Spessore;
        parte.Layer = testa.Layer;
        parte.NomeLayer = testa.NomeLayer;
        parte.TipoLinea = testa.TipoLinea;
        parte.Colore = testa.Colore;
    }

    // A text's alignment and what its groups say, which CADDXFLetturaTesti.cpp defines.
    struct Allineamento;
    struct TestoLetto;

    // A VERTEX as read, before its polyline says what it is: a vertex, a point of a fitted
    // curve or of its control frame, a corner or a face of a mesh.
    struct VerticeLetto {
        std::unique_ptr<InfoEntita> Record;
        qint64 Flag = 0;
        int Indici[4] = {0, 0, 0, 0};
        QByteArrayView TestoX; // its X as written, whose decimals bound its precision
    };

    // A boundary path of a HATCH out of its order; and the cursor over the HATCH's groups,
    // which CADDXFLetturaTratteggi.cpp defines.
    struct PercorsoNonValido {};
    class CursoreGruppi;

    // CADDXF.cpp
    void LeggiSezione();
    ErroreDXF Troncato(const QString& dove) const;
    bool FineSezione(QByteArrayView valore);
    void SaltaSezione(const QString& nome);
    void AggiornaProgresso();
    void AnticipaMappa();

    // CADDXFLetturaTabelle.cpp
    void LeggiSezioneHeader();
    void ValoreHeader(const QByteArray& variabile, int codice);
    void LeggiSezioneTabelle();
    void RaccogliGruppi();
    ElementoTipoLinea ElementoDa(QByteArrayView valore);
    void LeggiTipoLinea();
    static qint64 Colore(const Gruppo& g, bool daLayer, bool daBlocco);
    void LeggiLayer();
    void DimenticaLayer();
    void LeggiStile();
    void LeggiStileQuota();
    void LeggiRecordBlocco();
    void RisolviFrecceStili();

    // CADDXFLetturaBlocchi.cpp
    void LeggiSezioneBlocchi();
    void LeggiBlocco();
    void SaltaFinoA(const char* nome);
    void LeggiEntitaBlocco();
    InfoEntita AspettoInserimento(qint64 colore) const;
    void PiazzaInSistema(PiazzamentoBlocco& p) const;
    int AccodaInserimento(const QString& nome, const InfoEntita& aspetto,
                          const PiazzamentoBlocco& p, bool attributi, qint32 flag,
                          const QString& gruppi);
    void LeggiInserimentoDXF(int);

    // CADDXFLetturaEntita.cpp
    void LeggiSezioneEntita();
    void LeggiEntita(QByteArrayView tipo, bool blocco);
    bool Ammesso(char lettera) const;
    void NonLetta(QByteArrayView tipo);
    void SegnalaNonLette() const;
    ListaInfoEntita& Lista();
    double QuotaMancante() const;
    int LayerDi(QByteArrayView valore);
    std::optional<qint64> CodiceTipoLinea(QByteArrayView valore);
    bool GruppoComune(InfoEntita& r, const Gruppo& g, bool daBlocco);
    int Accoda(ListaInfoEntita& records);
    void ContaEMisura(int riga);
    int AccodaUno(std::unique_ptr<InfoEntita> record);
    SistemaOggettoDXF SistemaOggetto() const;
    void PuntoInMondo(const SistemaOggettoDXF& sistema, double& x, double& y, double& z) const;

    // CADDXFLetturaLinee.cpp
    void LeggiPuntoDXF(int);
    void LeggiLineaDXF(int);
    static int DecimaliScritti(QByteArrayView valore);
    void LeggiPolilineaDXF(int);
    void AccodaPolilinea(ListaInfoEntita& records);
    void ScegliVerticiCurva(InfoEntita& testa, std::vector<VerticeLetto>& vertici);
    bool CorniceRiproduceCurva(const InfoEntita& testa, const std::vector<VerticeLetto*>& cornice,
                               const std::vector<VerticeLetto*>& curva);
    void AngoloDi(const InfoEntita& vertice, double angolo[3]) const;
    void AccodaFaccePoliFaccia(std::vector<VerticeLetto>& vertici);
    void AccodaFacceMaglia(const InfoEntita& testa, std::vector<VerticeLetto>& vertici, int m,
                           int n, qint64 flag);
    std::unique_ptr<InfoEntita> VerticeChiusura(const InfoEntita& testa, const InfoEntita& primo);
    void LeggiPolilineaLeggeraDXF(int);
    void LeggiFaccia3DDXF(int);
    std::unique_ptr<InfoEntita> TestaFaccia(const InfoEntita& aspetto);
    void AccodaFaccia3D(std::unique_ptr<InfoEntita> testa, const double angoli[4][3], int spigoli);
    static bool QuartoAngolo(const double angoli[4][3]);
    ListaInfoEntita& LatiAgliAngoli(std::unique_ptr<InfoEntita> testa, char tipo,
                                    const double angoli[4][3], const std::vector<int>& ordine);

    // CADDXFLetturaCurve.cpp
    void AccodaCurvaInclinata(std::unique_ptr<InfoEntita> testa, const double c[3],
                              const double u[3], const double v[3], double t1, double t2);
    void AccodaArcoInclinato(std::unique_ptr<InfoEntita> r, const SistemaOggettoDXF& sistema,
                             double t1, double t2);
    void LeggiCerchioDXF(int);
    void LeggiArcoDXF(int);
    void LeggiEllisseDXF(int);
    static double TolleranzaCorde();
    static std::vector<double> NodiUniformi(size_t punti, int grado);
    static std::vector<PuntoXYZ> PuntiCurva(CurvaBSpline& curva);
    void LeggiSplineDXF(int);

    // CADDXFLetturaTesti.cpp
    std::unique_ptr<InfoEntita> RecordTesto(int sottotipo);
    void GruppoTesto(TestoLetto& letto, const Gruppo& g);
    void TestoInPianta(TestoLetto& letto, const SistemaOggettoDXF& sistema) const;
    void PortaTestoInMondo(DatiTesto& d, const SistemaOggettoDXF& sistema) const;
    void ApplicaStileTesto(DatiTesto& d, const QString& stile) const;
    quint8 PiazzaAllineamento(TestoLetto& letto, const SistemaOggettoDXF& sistema) const;
    void AllineaTesto(DatiTesto& d, Allineamento a, const SistemaOggettoDXF& sistema,
                      double& altezza) const;
    static void AttaccaTestoMultiplo(DatiTesto& d, int attacco, double altezza, double interlinea);
    void LeggiTestoDXF(int sottotipo);

    // CADDXFLetturaTratteggi.cpp
    qint64 ModelloTratteggio(QByteArrayView valore);
    void LeggiBordi(ListaInfoEntita& records, char tipo, bool coloreProprio);
    void LeggiTratteggioDXF(int);
    static void AggiungiArco(std::vector<PuntoXYZ>& punti, double cx, double cy, double ux,
                             double uy, double vx, double vy, double t0, double t1);
    static void ArcoBordo(std::vector<PuntoXYZ>& punti, double cx, double cy, double ux, double uy,
                          double rapporto, double inizio, double fine, bool antiorario);
    void PercorsoPolilinea(CursoreGruppi& c, std::vector<PuntoXYZ>& punti);
    void BordoSpline(CursoreGruppi& c, std::vector<PuntoXYZ>& punti);
    void PercorsoBordi(CursoreGruppi& c, std::vector<PuntoXYZ>& punti);
    void LeggiHatchDXF(int);
    std::vector<LineaModelloNelDisegno> LineeModelloDXF(size_t da, const SistemaOggettoDXF& sistema,
                                                        double quota);
    static void ModelloDalleLinee(const QString& nome,
                                  const std::vector<LineaModelloNelDisegno>& linee,
                                  DatiTratteggio& d, ListaInfoEntita& records);
    static void LeggiModello(DatiTratteggio& d, const Gruppo& g);
    void TestaArea(InfoEntita& testa, bool& riempimento);
    void LeggiAreaDXF(int lettera);
    void LeggiSolidoDXF(int traccia);

    // CADDXFLetturaQuote.cpp
    QString GruppiConservati();
    void LeggiQuotaDXF(int);
    ImpostazioniQuota ImpostazioniDellaQuota();
    ListaInfoEntita PartiQuota(const DisegnoQuota& disegno);
    double DimensioneFreccia(const QString& stile) const;
    void LeggiDirettriceDXF(int);
    QString NomeDefinizioneNuova(const QString& prefisso);
    ListaInfoEntita PartiDirettrice(const std::vector<PuntoXYZ>& vertici, bool curva,
                                    double freccia);
    std::unique_ptr<InfoEntita> ParteDefinizione(char ruolo, char tipo);
    void AccodaFreccia(ListaInfoEntita& parti, const std::array<PuntoXYZ, 3>& angoli);

  private:
    const int Modo;
    LettoreGruppi G;
    ListaInfoEntita& Destinazione;
    const QString Filtro;
    const int Importa;
    const int IdGruppo;
    const qint64 Dimensione;
    // The records take about two and a half times the bytes of the file they come from. Their
    // room and the mapping's pages are entered ahead on a thread of the object's own: the
    // mapping (the caller's) outlives it.
    RiservaMemoria Memoria;
    const char* const Mappa;
    qint64 Rilasciati = 0; // the bytes of the mapping given back
    qint64 Anticipati = 0; // the bytes of the mapping entered ahead of the reading
    DecodificaTestiDXF Testo;
    // A file that names its version follows the standard: colour 0 is by block for every
    // entity. Without it (the program's own files of old wrote no version) a POINT or a
    // LINE of colour 0 is black, as those files meant.
    bool VersioneDichiarata = false;
    QByteArray VersioneLetta;
    bool ApplicazioneNostra = false; // the file registers the program's name

    std::optional<FormatoDXF> FormatoDichiarato;
    std::vector<Gruppo> Gruppi;
    ListaInfoEntita Parti;
    std::vector<VerticeLetto> Vertici;
    QHash<QByteArray, int> Layer;
    std::map<QByteArray, int> NonLette;
    QByteArray UltimaChiaveLayer;
    int UltimoLayer = -1;
    bool NelBlocco = false;
    // The entity of the ENTITIES section being read stands in the paper space (group 67 1):
    // an open keeps it in the drawing's paper space, an import leaves it out. Its head's
    // groups say so; those of its parts (vertices, attributes) do not decide again.
    bool SpazioCarta = false;
    bool CartaDaDecidere = false;
    ListaInfoEntita FuoriDisegno; // the paper space's entities an import leaves out
    int UltimaArea = -1;
    int NonMisurate = 0; // entities of the drawing counted that draw nothing
    // The arrow size and scale of each dimension style of the file, by name in upper case.
    struct DatiFreccia {
        double Dimensione = 0.18;
        double Scala = 1;
    };
    QHash<QString, DatiFreccia> FrecceStili;
    // From version 2000 a style names its arrow blocks by the handle of their block record,
    // a table that comes after the styles: the handles wait here, by style, for the names.
    struct FrecciaPerHandle {
        QString Stile;
        int Codice; // the group that names the block in every version: 5, 6 or 7
        QByteArray Handle;
    };
    std::vector<FrecciaPerHandle> FrecceDaRisolvere;
    QHash<QByteArray, QString> NomiRecordBlocco; // block record names by handle, upper case
    int DefinizioniNuove = 0; // definitions made here for leaders and dimensions so far
    // A section that may change an entity's extents came after entities were measured.
    bool MisuraScaduta = false;

  public:
    // Where an extraction names the entities it leaves out; null: any fault ends the reading.
    QList<EntitaScartataDXF>* Scartate = nullptr;
    // The fonts of text styles that could not be had, as the drawing names them.
    QStringList FontiMancanti;
};

} // namespace LetturaDXF
