#include "cad/files/CADDXF.h"

#include "cad/files/CADDXFFormato.h"
#include "cad/files/CADDXFOggetto.h"
#include "cad/files/CADDXFQuote.h"
#include "cad/files/CADDXFQuoteDisegno.h"
#include "cad/files/CADDXFSpline.h"
#include "cad/files/CADDXFTesti.h"
#include "cad/kinds/CADBlocchi.h"
#include "cad/kinds/CADCodiciTesto.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "cad/kinds/CADFunzioniTratteggio.h"
#include "cad/kinds/CADPolilineaArrotondata.h"
#include "cad/kinds/CADTratteggio.h"
#include "foundation/CADBSpline.h"
#include "foundation/CADColori.h"
#include "foundation/CADFileStili.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGeometriaEllisse.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADIncroci.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADStiliTesto.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/Costanti.h"
#include "foundation/stringhe.h"
#include "platform/Codifica.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/RiservaMemoria.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <string_view>

namespace {

constexpr double GradiInRadianti = std::numbers::pi / 180;
constexpr double QuotaIgnota = 999999.999;
constexpr qint64 BloccoProgresso = 20480;
constexpr int PassoProgresso = 50;
constexpr size_t MassimoElementiTipoLinea = 150;
constexpr double LimiteEstensione = 1e10;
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
QString TestoMessaggio(QByteArrayView valore) {
    return DaWindows1252(valore.toByteArray());
}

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
bool Uguale(QByteArrayView valore, const char* nome) {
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

// The width factor of a multiline text, carried as a leading "\W<factor>;" code, which is
// taken off the text; 1 when the text does not start with a valid one.
double FattoreInizialeMText(QString& testo) {
    if (!testo.startsWith(QLatin1String("\\W")))
        return 1;
    const qsizetype fine = testo.indexOf(u';', 2);
    if (fine < 0)
        return 1;
    bool ok = false;
    const double fattore = QStringView(testo).sliced(2, fine - 2).toDouble(&ok);
    if (!ok || !std::isfinite(fattore) || fattore <= 0)
        return 1;
    testo.remove(0, fine + 1);
    return fattore;
}

struct Gruppo {
    int Codice = 0;
    QByteArrayView Valore;
    int Riga = 0; // line of the value, for messages
};

ErroreDXF NumeroNonValido(const Gruppo& g) {
    const QByteArrayView v = Rifilato(g.Valore);
    return ErroreDXF{TraduciFormato("'%s' non e' un valore numerico valido (riga %s)",
                                    {TestoMessaggio(v.first(std::min<qsizetype>(v.size(), 40))),
                                     QString::number(g.Riga)}),
                     true};
}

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

double Reale(const Gruppo& g) {
    return Numero<double>(g);
}

qint64 Intero(const Gruppo& g) {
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

    static int CodiceGruppo(QByteArrayView riga, int numero) {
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
qint64 ColoreDaCodice(qint64 valore, bool daLayer, bool daBlocco) {
    const qint64 v = valore == std::numeric_limits<qint64>::min() ? 0 : std::abs(valore);
    if (v >= 1 && v <= 254) {
        int colore = 0;
        ConvertiIndiceColoreRGB(static_cast<int>(v), colore);
        return colore;
    }
    if (v == 255)
        return 0x0000FF;
    if (v == 0)
        return daBlocco ? ColoreDaBlocco : 0;
    if (v == 256)
        return daLayer ? ColoreDaLayer : 0xFFFFFF;
    return v & 0xFFFFFF;
}

// A 420 or 421 true colour (red in the high byte) in the drawing's byte order.
qint64 ColoreVero(qint64 valore) {
    const quint64 modulo =
        valore < 0 ? 0 - static_cast<quint64>(valore) : static_cast<quint64>(valore);
    const qint64 v = static_cast<qint64>(modulo & 0xFFFFFF);
    return ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
}

qint64 LeggiHandleDXF(QByteArrayView valore) {
    const QByteArrayView v = Rifilato(valore);
    if (v.isEmpty() || v.size() > 7)
        return 0;
    qint64 handle = 0;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), handle, 16);
    return ec == std::errc() && ptr == v.data() + v.size() ? handle : 0;
}

class LettoreDXF {
  public:
    // `mappati`: the bytes are a mapping of the file, whose pages already read are given back.
    LettoreDXF(int modo, const QByteArray& dati, bool mappati, ListaInfoEntita& lista,
               const QString& filtro, int importa, int idGruppo)
        : Modo(modo), G(dati), Destinazione(lista), Filtro(filtro.trimmed().toUpper()),
          Importa(importa), IdGruppo(idGruppo), Dimensione(dati.size()),
          Memoria(size_t(dati.size()) * RecordPerByte, true),
          Mappa(mappati ? dati.constData() : nullptr) {
        // The list's room for the records to come, in huge pages: filling it page by page
        // took a trap every 512 records.
        ListaInfoEntita& records = Lista();
        const size_t stima = size_t(Dimensione / BytePerRecordMinimi);
        records.reserve(records.size() + stima);
        PagineGrandi(records.data() + records.size(), stima * sizeof(ListaInfoEntita::value_type));
    }

    void Leggi() {
        AnticipaMappa();
        bool sezioni = false;
        while (G.Prossimo()) {
            if (G.Corrente.Codice == 999 && !sezioni && !FormatoDichiarato)
                FormatoDichiarato = FormatoDaCommentoDXF(Testo(G.Corrente.Valore));
            if (G.Corrente.Codice != 0)
                continue;
            if (Uguale(G.Corrente.Valore, "EOF"))
                break;
            if (!Uguale(G.Corrente.Valore, "SECTION"))
                continue;
            sezioni = true;
            LeggiSezione();
        }
        if (!sezioni)
            throw ErroreDXF{Traduci("Il file non contiene sezioni DXF")};
        // Each entity was measured as it was read, with the blocks, styles and header read
        // so far: those of a section that came after it may change its size, or the header
        // the extents themselves, and the drawing is measured again whole.
        if (MisuraScaduta)
            CalcolaEstensioneTotale();
        SegnalaNonLette();
    }

    // The format the file is written back in: the one it says, else the full dialect in its
    // own version.
    FormatoDXF Formato() const {
        if (FormatoDichiarato)
            return *FormatoDichiarato;
        FormatoDXF formato;
        int versione = VersioneDaCodiceDXF(VersioneLetta);
        // Version 12 or 10 of another program stays it; the program's own files of before,
        // which register its name, are its dialect.
        if (versione == 0 && !ApplicazioneNostra && Uguale(VersioneLetta, "AC1009"))
            versione = 2;
        else if (versione == 0 && !ApplicazioneNostra && Uguale(VersioneLetta, "AC1006"))
            versione = 1;
        formato.Opzioni[OpzioneDXF::AcadVer] = versione;
        return formato;
    }

  private:
    // ----- sections -------------------------------------------------------------------
    void LeggiSezione() {
        if (!G.Prossimo())
            throw Troncato("SECTION");
        if (G.Corrente.Codice != 2) {
            G.Ripeti();
            SaltaSezione("SECTION");
            return;
        }
        const QByteArrayView nome = G.Corrente.Valore;
        if (Modo == 0 && StatoCAD.ContatoreEntita > 0 &&
            (Uguale(nome, "HEADER") || Uguale(nome, "TABLES") || Uguale(nome, "BLOCKS")))
            MisuraScaduta = true;
        if (Uguale(nome, "HEADER"))
            LeggiSezioneHeader();
        else if (Uguale(nome, "TABLES") && Modo != 10)
            LeggiSezioneTabelle();
        else if (Uguale(nome, "BLOCKS") && (Modo == 0 || Modo == 1))
            LeggiSezioneBlocchi();
        else if (Uguale(nome, "ENTITIES"))
            LeggiSezioneEntita();
        else
            SaltaSezione(Testo(Rifilato(nome)).toUpper());
    }

    ErroreDXF Troncato(const QString& dove) const {
        return ErroreDXF{TraduciFormato("File DXF troncato: fine del file dentro %s", {dove})};
    }

    // True at the end of a section: ENDSEC, consumed, or the file's EOF, left for the main
    // loop, since some programs leave the last ENDSEC out.
    bool FineSezione(QByteArrayView valore) {
        if (Uguale(valore, "ENDSEC"))
            return true;
        if (!Uguale(valore, "EOF"))
            return false;
        G.Ripeti();
        return true;
    }

    void SaltaSezione(const QString& nome) {
        while (G.Prossimo())
            if (G.Corrente.Codice == 0 && FineSezione(G.Corrente.Valore))
                return;
        throw Troncato(nome);
    }

    void AggiornaProgresso() {
        UI().PosizioneBarraStato(static_cast<int>(G.Letti() / BloccoProgresso));
        Memoria.Controlla(Dimensione - G.Letti() > CodaSenzaAnticipo);
        // What lies well behind the group being read is text no record refers to: the
        // records hold copies. Given back a few megabytes at a time.
        const qint64 letti = G.Letti() - MargineMappa;
        if (Mappa && letti - Rilasciati >= PassoRilascio) {
            RilasciaMappaLetta(Mappa + Rilasciati, size_t(letti - Rilasciati));
            Rilasciati = letti;
        }
        AnticipaMappa();
    }

    // The mapped pages the reading is about to reach, entered in one call a step at a time.
    void AnticipaMappa() {
        if (!Mappa || Anticipati >= Dimensione || G.Letti() + PassoAnticipo <= Anticipati)
            return;
        const qint64 inizio = std::max(Anticipati, G.Letti());
        const qint64 fine = std::min(Dimensione, G.Letti() + 2 * PassoAnticipo);
        Memoria.LeggiAvanti(Mappa + inizio, size_t(fine - inizio));
        Anticipati = fine;
    }

    // ----- header ---------------------------------------------------------------------
    // Every reading takes the version and code page, which tell how the strings are
    // encoded; only an open takes the drawing's settings.
    void LeggiSezioneHeader() {
        QByteArray variabile;
        while (true) {
            if (!G.Prossimo())
                throw Troncato("HEADER");
            const Gruppo& g = G.Corrente;
            if (g.Codice == 0) {
                if (FineSezione(g.Valore))
                    return;
                continue;
            }
            if (g.Codice == 9) {
                variabile = Rifilato(g.Valore).toByteArray().toUpper();
                continue;
            }
            ValoreHeader(variabile, g.Codice);
        }
    }

    void ValoreHeader(const QByteArray& variabile, int codice) {
        if (variabile == "$ACADVER" && codice == 1) {
            Testo.Versione(G.Corrente.Valore);
            VersioneDichiarata = true;
            VersioneLetta = Rifilato(G.Corrente.Valore).toByteArray();
            return;
        }
        if (variabile == "$DWGCODEPAGE" && codice == 3) {
            Testo.CodePage(G.Corrente.Valore);
            return;
        }
        if (Modo != 0)
            return;
        if (variabile == "$ANGBASE" && codice == 50) {
            const double base = Reale(G.Corrente);
            StatoCAD.DirezioneAngoli = base == 90 ? 1 : base == 180 ? 2 : base == 270 ? 3 : 0;
        } else if (variabile == "$ANGDIR" && codice == 70) {
            StatoCAD.SensoAngoli = static_cast<int>(Intero(G.Corrente));
        } else if (variabile == "$AUNITS" && codice == 70) {
            const qint64 unita = Intero(G.Corrente);
            StatoCAD.FattoreAngoli = unita == 0   ? std::numbers::pi / 180
                                     : unita == 2 ? std::numbers::pi / 200
                                                  : 1;
        } else if (variabile == "$AUPREC" && codice == 70) {
            StatoCAD.PrecisioneAngoli =
                static_cast<int>(std::clamp<qint64>(Intero(G.Corrente), 0, 16));
        } else if (variabile == "$LTSCALE" && codice == 40) {
            const double scala = Reale(G.Corrente);
            StatoCAD.ScalaTipoLinea = scala <= 0 ? 1 : scala;
        } else if (variabile == "$THICKNESS" && codice == 40) {
            StatoCAD.QuotaDefault = Reale(G.Corrente);
        } else if (variabile == "$EXTMAX" && (codice == 10 || codice == 20 || codice == 30)) {
            const double v = Reale(G.Corrente);
            const bool fuori = std::abs(v) > LimiteEstensione;
            if (codice == 10)
                StatoCAD.EstensioneMaxX = fuori ? 1000 : v;
            else if (codice == 20)
                StatoCAD.EstensioneMaxY = fuori ? 1000 : v;
            else
                StatoCAD.EstensioneMaxZ = fuori ? 0 : v;
        } else if (variabile == "$EXTMIN" && (codice == 10 || codice == 20 || codice == 30)) {
            const double v = std::abs(Reale(G.Corrente)) > LimiteEstensione ? 0 : Reale(G.Corrente);
            (codice == 10   ? StatoCAD.EstensioneMinX
             : codice == 20 ? StatoCAD.EstensioneMinY
                            : StatoCAD.EstensioneMinZ) = v;
        }
    }

    // ----- tables ---------------------------------------------------------------------
    void LeggiSezioneTabelle() {
        QByteArray tabella;
        while (true) {
            if (!G.Prossimo())
                throw Troncato("TABLES");
            const Gruppo g = G.Corrente;
            if (g.Codice == 2 && tabella.isEmpty()) {
                tabella = Rifilato(g.Valore).toByteArray().toUpper();
                continue;
            }
            if (g.Codice != 0)
                continue;
            if (FineSezione(g.Valore))
                return;
            if (Uguale(g.Valore, "TABLE") || Uguale(g.Valore, "ENDTAB")) {
                tabella.clear();
                continue;
            }
            const bool record = Rifilato(g.Valore).toByteArray().toUpper() == tabella;
            RaccogliGruppi();
            if (!record)
                continue;
            if (tabella == "LTYPE")
                LeggiTipoLinea();
            else if (tabella == "LAYER")
                LeggiLayer();
            else if (tabella == "STYLE")
                LeggiStile();
            else if (tabella == "DIMSTYLE")
                LeggiStileQuota();
            else if (tabella == "APPID")
                ApplicazioneNostra = ApplicazioneNostra ||
                                     std::any_of(Gruppi.begin(), Gruppi.end(), [](const Gruppo& g) {
                                         return g.Codice == 2 && Uguale(g.Valore, ApplicazioneDXF);
                                     });
            AggiornaProgresso();
        }
    }

    // The groups of one record, up to (not including) the next code 0. True colours go
    // last: they override the palette colour wherever they stand.
    void RaccogliGruppi() {
        Gruppi.clear();
        bool coloreVero = false;
        while (G.Prossimo()) {
            if (G.Corrente.Codice == 0) {
                G.Ripeti();
                break;
            }
            coloreVero = coloreVero || G.Corrente.Codice == 420 || G.Corrente.Codice == 421;
            Gruppi.push_back(G.Corrente);
        }
        if (coloreVero)
            std::stable_partition(Gruppi.begin(), Gruppi.end(), [](const Gruppo& g) {
                return g.Codice != 420 && g.Codice != 421;
            });
    }

    // A 49 value: "-" a gap, "x" a cross mark, a length a dash, a tiny one a dot.
    ElementoTipoLinea ElementoDa(QByteArrayView valore) {
        const QString testo = Testo(Rifilato(valore));
        if (testo.startsWith(u'-'))
            return {1, std::abs(ConvertiTestoReale(testo)), {}};
        if (testo.startsWith(u'x', Qt::CaseInsensitive))
            return {3, std::abs(ConvertiTestoReale(testo.mid(1))), {}};
        const double lunghezza = std::abs(ConvertiTestoReale(testo));
        if (lunghezza >= TolleranzaGeometrica)
            return {2, lunghezza, {}};
        return {0, 0, {}};
    }

    void LeggiTipoLinea() {
        auto tipo = std::make_unique<InfoTipoLinea>();
        double totale = 0;
        bool troppi = false;
        bool datiPropri = false, datiCroci = false;
        std::vector<qint64> croci;
        for (const Gruppo& g : Gruppi) {
            if (g.Codice == 1001) {
                datiPropri = Uguale(g.Valore, ApplicazioneDXF);
                datiCroci = false;
            } else if (g.Codice == 1000 && datiPropri) {
                datiCroci = Uguale(g.Valore, DatiCroci);
            } else if (g.Codice == 1071 && datiCroci) {
                // The program's own data: which elements are cross marks, which group 49
                // holds as dashes of their length.
                croci.push_back(Intero(g));
            } else if (g.Codice >= 1000) {
                continue;
            } else if (g.Codice == 2) {
                QString nome = Testo(Rifilato(g.Valore)).toUpper();
                if (nome == QStringLiteral("CONTINUOUS") || nome == QStringLiteral("CONTINUA"))
                    nome = Traduci("CONTINUA");
                tipo->Nome = nome.left(25);
            } else if (g.Codice == 3) {
                tipo->Descrizione = Testo(Rifilato(g.Valore)).toUpper().left(30);
            } else if (g.Codice == 49) {
                if (tipo->Elementi.size() >= MassimoElementiTipoLinea) {
                    troppi = true;
                    continue;
                }
                tipo->Elementi.push_back(ElementoDa(g.Valore));
                totale += tipo->Elementi.back().Lunghezza;
            }
        }
        if (troppi)
            ScriviMessaggio(
                TraduciFormato("Tipo di linea %s: piu' di 150 elementi, i successivi sono ignorati",
                               {tipo->Nome}));
        for (const qint64 croce : croci)
            if (croce >= 0 && croce < static_cast<qint64>(tipo->Elementi.size()))
                tipo->Elementi[croce].Tipo = 3;
        if (tipo->Elementi.empty() || !(totale > 0))
            tipo->Elementi = CreaTipoLineaContinua()->Elementi;
        const QString nome = tipo->Nome.trimmed().toUpper();
        if (nome.isEmpty() || nome == QStringLiteral("BYLAYER") ||
            nome == QStringLiteral("BYBLOCK") || nome == QStringLiteral("DALAYER") ||
            nome == QStringLiteral("DABLOCCO") ||
            CercaTipoLinea(nome, StatoCAD.ListaTipiLinea) >= 0)
            return;
        StatoCAD.ListaTipiLinea.push_back(std::move(tipo));
    }

    static qint64 Colore(const Gruppo& g, bool daLayer, bool daBlocco) {
        return ColoreDaCodice(Intero(g), daLayer, daBlocco);
    }
    static qint64 ColoreTrue(const Gruppo& g) { return ColoreVero(Intero(g)); }

    void LeggiLayer() {
        QString nome;
        qint64 colore = 0;
        int tipoLinea = 0;
        int congelato = 0;
        int spessore = -3;
        for (const Gruppo& g : Gruppi) {
            switch (g.Codice) {
            case 2:
                nome = Testo(Rifilato(g.Valore));
                break;
            case 370:
                spessore = static_cast<int>(std::clamp<qint64>(Intero(g), -3, 211));
                break;
            case 62:
                colore = Colore(g, false, false);
                break;
            case 420:
                colore = ColoreTrue(g);
                break;
            case 6:
                tipoLinea =
                    std::max(0, CercaTipoLinea(Testo(Rifilato(g.Valore)), StatoCAD.ListaTipiLinea));
                break;
            case 70:
                congelato = Intero(g) % 2 != 0 ? 1 : 0;
                break;
            default:
                break;
            }
        }
        if (nome.isEmpty() || CercaLayer(nome, StatoCAD.ListaLayer) >= 0)
            return;
        const int layer = AggiungiLayer(nome, static_cast<int>(colore), tipoLinea,
                                        StatoCAD.ListaLayer, congelato);
        StatoCAD.ListaLayer[layer]->Spessore = spessore;
        DimenticaLayer();
    }

    // Layers added or changed outside the lookup make what it remembers stale.
    void DimenticaLayer() {
        Layer.clear();
        UltimoLayer = -1;
    }

    void LeggiStile() {
        auto stile = std::make_unique<InfoStile>();
        stile->Altezza = 10;
        stile->FattoreLarghezza = 1;
        bool forma = false, conFonte = false;
        QString fonteMancante;
        for (const Gruppo& g : Gruppi) {
            switch (g.Codice) {
            case 2:
                stile->Nome = Testo(Rifilato(g.Valore)).toUpper();
                break;
            case 40:
                stile->Altezza = Reale(g);
                break;
            case 41:
                stile->FattoreLarghezza = Reale(g);
                break;
            case 70:
                forma = Intero(g) % 2 != 0;
                break;
            case 3:
                // An empty value names no font: the style keeps the default one. The name is
                // kept as the file gives it, whatever font stands in for it here.
                if (const QString fonte = Testo(Rifilato(g.Valore)); !fonte.isEmpty()) {
                    const FonteRisolta risolta = RisolviFonteStile(fonte);
                    stile->Fonte = risolta.Fonte;
                    stile->NomeFonte = fonte;
                    conFonte = true;
                    fonteMancante = risolta.Sostituita ? fonte : QString();
                }
                break;
            default:
                break;
            }
        }
        if (forma || stile->Nome.isEmpty())
            return;
        if (!conFonte)
            stile->Fonte = FontePredefinitaStile();
        // A font that is not to be had, nor a stand-in the system names for it: a default font
        // draws the style, and the name, as the drawing writes it, joins the one message given
        // at the end of the read.
        if (!fonteMancante.isEmpty() && !FontiMancanti.contains(fonteMancante, Qt::CaseInsensitive))
            FontiMancanti.append(fonteMancante);
        const int esistente = CercaStileTesto(stile->Nome, StatoCAD.ListaStili);
        if (esistente < 0)
            StatoCAD.ListaStili.push_back(std::move(stile));
        else if (Modo == 0)
            StatoCAD.ListaStili[esistente] = std::move(stile);
    }

    // A dimension style: its arrow size and scale for the leaders drawn here, its settings
    // kept for the dimensions and leaders that name it. A name the drawing holds keeps its
    // own.
    void LeggiStileQuota() {
        QString nome;
        DatiFreccia freccia;
        std::vector<GruppoConservato> gruppi;
        for (const Gruppo& g : Gruppi) {
            if (g.Codice == 2)
                nome = Testo(Rifilato(g.Valore));
            else if (GruppoDaConservare(g.Codice))
                gruppi.push_back({g.Codice, Testo(Rifilato(g.Valore))});
            if (g.Codice == 41)
                freccia.Dimensione = Reale(g);
            else if (g.Codice == 40)
                freccia.Scala = Reale(g);
        }
        if (nome.isEmpty())
            return;
        FrecceStili.insert(nome.toUpper(), freccia);
        for (const auto& stile : StatoCAD.ListaStiliQuota)
            if (stile->Nome.compare(nome, Qt::CaseInsensitive) == 0)
                return;
        auto stile = std::make_unique<InfoStileQuota>();
        stile->Nome = nome;
        stile->Gruppi = ComponiGruppiConservati(gruppi);
        StatoCAD.ListaStiliQuota.push_back(std::move(stile));
    }

    // ----- blocks ---------------------------------------------------------------------
    void LeggiSezioneBlocchi() {
        ScriviMessaggio(Traduci("Caricamento sezione blocchi ..."));
        // An open keeps the handles of the definitions' entities too: new ones taken from
        // the counter here could equal the handles the entity section then keeps.
        StatoCAD.ConservaHandle = Modo == 0;
        while (true) {
            if (!G.Prossimo())
                throw Troncato("BLOCKS");
            if (G.Corrente.Codice != 0)
                continue;
            if (FineSezione(G.Corrente.Valore)) {
                StatoCAD.ConservaHandle = false;
                return;
            }
            if (Uguale(G.Corrente.Valore, "BLOCK"))
                LeggiBlocco();
            AggiornaProgresso();
        }
    }

    void LeggiBlocco() {
        RaccogliGruppi();
        QString nome, descrizione, nomeLayer;
        double x = 0, y = 0, z = 0;
        for (const Gruppo& g : Gruppi) {
            if (g.Codice == 8 && nomeLayer.isEmpty())
                nomeLayer = Testo(Rifilato(g.Valore));
            else if ((g.Codice == 2 || g.Codice == 3) && nome.isEmpty())
                nome = Testo(Rifilato(g.Valore)).toUpper();
            else if (g.Codice == 10)
                x = Reale(g);
            else if (g.Codice == 20)
                y = Reale(g);
            else if (g.Codice == 30)
                z = Reale(g);
            else if (g.Codice == 999)
                descrizione = Testo(g.Valore);
        }
        const int coloreLayer = StatoCAD.ColoreCorrente >= 0 ? StatoCAD.ColoreCorrente : 0xFFFFFF;
        const int layer = nomeLayer.isEmpty()
                              ? 0
                              : AggiungiLayer(nomeLayer, coloreLayer, 2, StatoCAD.ListaLayer, 0);
        DimenticaLayer();
        if (nome.isEmpty() || CreaDefinizioneBlocco(nome, descrizione, layer, x, y, z, 0)) {
            SaltaFinoA("ENDBLK");
            return;
        }
        // An imported definition goes with the import's Undo, head and records together.
        StatoCAD.ListaBlocchi.back()->Operazione = IdGruppo;
        NelBlocco = true;
        LeggiEntitaBlocco();
        NelBlocco = false;
    }

    void SaltaFinoA(const char* nome) {
        while (G.Prossimo()) {
            if (G.Corrente.Codice != 0)
                continue;
            if (Uguale(G.Corrente.Valore, nome))
                return;
            if (Uguale(G.Corrente.Valore, "ENDSEC") || Uguale(G.Corrente.Valore, "EOF")) {
                G.Ripeti();
                return;
            }
        }
        throw Troncato("BLOCK");
    }

    // Entities of a definition up to ENDBLK; a definition left open by ENDSEC ends there.
    void LeggiEntitaBlocco() {
        while (G.Prossimo()) {
            if (G.Corrente.Codice != 0)
                continue;
            const QByteArrayView tipo = G.Corrente.Valore;
            if (Uguale(tipo, "ENDBLK"))
                return;
            if (Uguale(tipo, "ENDSEC") || Uguale(tipo, "EOF") || Uguale(tipo, "BLOCK")) {
                G.Ripeti();
                return;
            }
            if (Uguale(tipo, "INTBORDER"))
                NonLetta(tipo);
            else
                LeggiEntita(tipo, true);
        }
        throw Troncato("BLOCK");
    }

    // ----- entities -------------------------------------------------------------------
    void LeggiSezioneEntita() {
        if (Modo != 10)
            ScriviMessaggio(Traduci("Caricamento sezione entita' ..."));
        StatoCAD.ConservaHandle = Modo == 0;
        UltimaArea = -1;
        UI().MostraBarraStato(static_cast<int>(Dimensione / BloccoProgresso));
        int esaminate = 0;
        while (true) {
            if (!G.Prossimo())
                throw Troncato("ENTITIES");
            if (G.Corrente.Codice != 0)
                continue;
            const QByteArrayView tipo = G.Corrente.Valore;
            if (FineSezione(tipo))
                break;
            const int riga = G.Corrente.Riga;
            try {
                LeggiEntita(tipo, false);
            } catch (const ErroreDXF& e) {
                if (!e.DiValore || Modo != 10 || !Scartate)
                    throw;
                // The groups up to the next entity are passed over by the loop.
                Scartate->append({riga, Testo(Rifilato(tipo)).toUpper(), e.Messaggio});
            }
            if (++esaminate % PassoProgresso == 0)
                AggiornaProgresso();
        }
        StatoCAD.ConservaHandle = false;
        UI().NascondiBarraStato();
    }

    // Runs the reader of an entity type the filter admits; anything else is passed over up
    // to its next code 0.
    void LeggiEntita(QByteArrayView tipo, bool blocco) {
        struct Lettore {
            const char* Nome;
            char Lettera;
            void (LettoreDXF::*Leggi)(int);
            int Argomento;
        };
        static const Lettore lettori[] = {
            {"POINT", 'P', &LettoreDXF::LeggiPuntoDXF, 0},
            {"LINE", 'L', &LettoreDXF::LeggiLineaDXF, 0},
            {"ARC", 'A', &LettoreDXF::LeggiArcoDXF, 0},
            {"CIRCLE", 'C', &LettoreDXF::LeggiCerchioDXF, 0},
            {"TEXT", 'T', &LettoreDXF::LeggiTestoDXF, 0},
            {"MTEXT", 'T', &LettoreDXF::LeggiTestoDXF, 1},
            {"ATTRIB", 'T', &LettoreDXF::LeggiTestoDXF, 5},
            {"ATTDEF", 'T', &LettoreDXF::LeggiTestoDXF, 6},
            {"POLYLINE", 'O', &LettoreDXF::LeggiPolilineaDXF, 0},
            {"LWPOLYLINE", 'O', &LettoreDXF::LeggiPolilineaLeggeraDXF, 0},
            {"TRATTEGGIO", 'H', &LettoreDXF::LeggiTratteggioDXF, 0},
            {"AREA", 'R', &LettoreDXF::LeggiAreaDXF, 'R'},
            {"INTBORDER", 'R', &LettoreDXF::LeggiAreaDXF, 'I'},
            {"3DFACE", 'F', &LettoreDXF::LeggiFaccia3DDXF, 0},
            {"ELLIPSE", 'E', &LettoreDXF::LeggiEllisseDXF, 0},
            {"INSERT", 'K', &LettoreDXF::LeggiInserimentoDXF, 0},
            {"HATCH", 'H', &LettoreDXF::LeggiHatchDXF, 0},
            {"SPLINE", 'O', &LettoreDXF::LeggiSplineDXF, 0},
            {"DIMENSION", 'K', &LettoreDXF::LeggiQuotaDXF, 0},
            {"SOLID", 'R', &LettoreDXF::LeggiSolidoDXF, 0},
            {"TRACE", 'R', &LettoreDXF::LeggiSolidoDXF, 1},
            {"LEADER", 'K', &LettoreDXF::LeggiDirettriceDXF, 0},
        };
        for (const Lettore& lettore : lettori) {
            if (!Uguale(tipo, lettore.Nome))
                continue;
            // A POLYLINE may be a mesh, whose faces are 3-D faces.
            const bool ammesso =
                blocco || Ammesso(lettore.Lettera) || (lettore.Lettera == 'O' && Ammesso('F'));
            if (ammesso)
                (this->*lettore.Leggi)(lettore.Argomento);
            return;
        }
        NonLetta(tipo);
    }

    bool Ammesso(char lettera) const {
        return NelBlocco || Filtro == QStringLiteral("*") || Filtro.contains(QLatin1Char(lettera));
    }

    // An entity of a kind this reader does not take: counted, so that the end of the
    // reading can say what was left out. The parts of compound entities met out of place
    // are no entities of their own.
    void NonLetta(QByteArrayView tipo) {
        // A reading of some kinds only (none, for the tables of a prototype) leaves the
        // others out on purpose.
        if (!NelBlocco && Filtro != QStringLiteral("*"))
            return;
        for (const char* parte : {"SEQEND", "VERTEX", "BORDO", "ENDBLK", "EOF"})
            if (Uguale(tipo, parte))
                return;
        ++NonLette[Rifilato(tipo).toByteArray().toUpper()];
    }

    void SegnalaNonLette() const {
        if (NonLette.empty() || Modo == 10)
            return;
        QStringList tipi;
        for (const auto& [tipo, quante] : NonLette)
            tipi << QString::fromLatin1(tipo) + ' ' + QString::number(quante);
        ScriviMessaggio(TraduciFormato("Entita' non lette: %s", {tipi.join(QStringLiteral(", "))}));
    }

    // Where the records of the entity being read go, and whether they join the drawing.
    bool NelDisegno() const { return !NelBlocco && (Modo == 0 || Modo == 1); }
    ListaInfoEntita& Lista() {
        if (NelBlocco)
            return StatoCAD.ListaBlocchi;
        return NelDisegno() ? StatoCAD.ListaEntita : Destinazione;
    }
    int ModoRecord() const { return NelBlocco ? 2 : Modo; }

    double QuotaMancante() const {
        return ModoRecord() == 10 ? QuotaIgnota : StatoCAD.QuotaDefault;
    }

    // The layer of a group 8 value; the lookup of repeated names is remembered, and the
    // last one most of all, since consecutive entities mostly share their layer.
    int LayerDi(QByteArrayView valore) {
        const QByteArrayView nome = Rifilato(valore);
        if (UltimoLayer >= 0 && nome == UltimaChiaveLayer)
            return UltimoLayer;
        const QByteArray chiave = nome.toByteArray();
        auto trovato = Layer.constFind(chiave);
        if (trovato == Layer.constEnd())
            trovato = Layer.insert(
                chiave, AggiungiLayer(Testo(chiave), 0xFFFFFF, 2, StatoCAD.ListaLayer, 0));
        UltimaChiaveLayer = chiave;
        UltimoLayer = trovato.value();
        return UltimoLayer;
    }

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

    // The line type of a group 6: the standard names of by layer and by block, the
    // program's own names of them (earlier versions wrote these), then the names of the
    // list; nothing for a name the list does not hold.
    std::optional<qint64> CodiceTipoLinea(QByteArrayView valore) {
        if (Uguale(valore, "BYLAYER") || Uguale(valore, "DALAYER"))
            return TipoLineaDaLayer;
        if (Uguale(valore, "BYBLOCK") || Uguale(valore, "DABLOCCO"))
            return TipoLineaDaBlocco;
        const int posizione = CercaTipoLinea(Testo(Rifilato(valore)), StatoCAD.ListaTipiLinea);
        if (posizione < 0)
            return std::nullopt;
        return ConvertiPosizioneInTipoLinea(posizione);
    }

    // Layer, line type, colour and handle of a record from one group; false for any other.
    bool GruppoComune(InfoEntita& r, const Gruppo& g, bool daBlocco) {
        switch (g.Codice) {
        case 8:
            if (ModoRecord() == 10) {
                r.NomeLayer = Testo(Rifilato(g.Valore)).toUpper();
            } else {
                r.Layer = LayerDi(g.Valore);
                r.Nascosto = static_cast<qint16>(StatoCAD.ListaLayer[r.Layer]->Congelato);
            }
            return true;
        case 6:
            if (ModoRecord() != 10)
                r.TipoLinea = CodiceTipoLinea(g.Valore).value_or(TipoLineaDaLayer);
            return true;
        case 62:
            r.Colore = Colore(g, true, daBlocco || VersioneDichiarata);
            return true;
        case 420:
            r.Colore = ColoreTrue(g);
            return true;
        case 370:
            r.Spessore = static_cast<qint16>(std::clamp<qint64>(Intero(g), -3, 211));
            return true;
        case 5:
            if (StatoCAD.ConservaHandle)
                if (const qint64 handle = LeggiHandleDXF(g.Valore); handle > 0)
                    r.Handle = CreaHandle(handle);
            return true;
        default:
            return false;
        }
    }

    // Appends a whole entity (head first) and, in the drawing, counts and measures it.
    int Accoda(ListaInfoEntita& records) {
        ListaInfoEntita& lista = Lista();
        const int riga = static_cast<int>(lista.size());
        for (auto& record : records)
            lista.push_back(std::move(record));
        records.clear();
        if (NelDisegno()) {
            ++StatoCAD.ContatoreEntita;
            EstensioneTipoRegistrato(riga, StatoCAD.ContatoreEntita);
        }
        return riga;
    }

    int AccodaUno(std::unique_ptr<InfoEntita> record) {
        ListaInfoEntita& records = NuoveParti();
        records.push_back(std::move(record));
        return Accoda(records);
    }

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

    void LeggiPuntoDXF(int) {
        RaccogliGruppi();
        auto r = NuovoRecord('E', 'P');
        r->Z1 = QuotaMancante();
        bool x = false, y = false;
        for (const Gruppo& g : Gruppi)
            if (!GruppoComune(*r, g, false) && Coordinata(g, 0, r->X1, r->Y1, r->Z1)) {
                x = x || g.Codice == 10;
                y = y || g.Codice == 20;
            }
        // A point an extraction names as left out does not stand at 0 for a missing value.
        if (Scartate && ModoRecord() == 10 && (!x || !y))
            throw ErroreDXF{TraduciFormato("manca la coordinata %s (gruppo %s)",
                                           {x ? "Y" : "X", x ? "20" : "10"}),
                            true};
        AccodaUno(std::move(r));
    }

    void LeggiLineaDXF(int) {
        RaccogliGruppi();
        auto r = NuovoRecord('E', 'L');
        r->Z1 = r->Z2 = QuotaMancante();
        for (const Gruppo& g : Gruppi)
            if (!GruppoComune(*r, g, false) && !Coordinata(g, 0, r->X1, r->Y1, r->Z1))
                Coordinata(g, 1, r->X2, r->Y2, r->Z2);
        AccodaUno(std::move(r));
    }

    // The object coordinate system of the entity whose groups were collected.
    SistemaOggettoDXF SistemaOggetto() const {
        double x = 0, y = 0, z = 1;
        bool presente = false;
        for (const Gruppo& g : Gruppi) {
            if (g.Codice == 210)
                x = Reale(g);
            else if (g.Codice == 220)
                y = Reale(g);
            else if (g.Codice == 230)
                z = Reale(g);
            else
                continue;
            presente = true;
        }
        return presente ? SistemaOggettoDXF::DaEstrusione(x, y, z) : SistemaOggettoDXF{};
    }

    // A point given in the object system, in world coordinates. A missing Z (NaN) turns
    // X and Y as a zero would and becomes the elevation a missing Z has in the world.
    void PuntoInMondo(const SistemaOggettoDXF& sistema, double& x, double& y, double& z) const {
        const bool mancante = std::isnan(z);
        double quota = mancante ? 0 : z;
        sistema.InMondo(x, y, quota);
        z = mancante ? QuotaMancante() : quota;
    }

    // A circle, arc or ellipse in a plane that the plan does not hold: the 3-D polyline of
    // its chords, from parameter t1 to t2 of centre + u cos t + v sin t (world vectors).
    void AccodaCurvaInclinata(std::unique_ptr<InfoEntita> testa, const double c[3],
                              const double u[3], const double v[3], double t1, double t2) {
        const double ampiezza = std::min(t2 - t1, DuePi);
        const bool chiusa = ampiezza >= DuePi - TolleranzaGeometrica;
        const int corde =
            std::max(8, static_cast<int>(std::ceil(StatoCAD.PrecisioneCerchio * ampiezza / DuePi)));
        ListaInfoEntita& records = NuoveParti();
        testa->Tipo = 'O';
        testa->Misura = chiusa ? 1 : 0;
        testa->Fattore = 0;
        testa->Angolo1 = testa->Angolo2 = 0;
        testa->X1 = testa->Y1 = testa->Z1 = 0;
        testa->X2 = testa->Y2 = testa->Z2 = 0;
        const InfoEntita& modello = *testa;
        records.push_back(std::move(testa));
        for (int k = 0; k <= corde; ++k) {
            const double a = chiusa && k == corde ? t1 : t1 + ampiezza * k / corde;
            auto vertice = NuovoRecord('C', 'O');
            CopiaAspetto(modello, *vertice);
            vertice->X1 = c[0] + u[0] * std::cos(a) + v[0] * std::sin(a);
            vertice->Y1 = c[1] + u[1] * std::cos(a) + v[1] * std::sin(a);
            vertice->Z1 = c[2] + u[2] * std::cos(a) + v[2] * std::sin(a);
            records.push_back(std::move(vertice));
        }
        Accoda(records);
    }

    // A circle or arc of the object system whose plane is not the plan.
    void AccodaArcoInclinato(std::unique_ptr<InfoEntita> r, const SistemaOggettoDXF& sistema,
                             double t1, double t2) {
        double c[3] = {r->X1, r->Y1, std::isnan(r->Z1) ? 0 : r->Z1};
        sistema.InMondo(c[0], c[1], c[2]);
        double u[3], v[3];
        for (int i = 0; i < 3; ++i) {
            u[i] = sistema.Ax[i] * r->Misura;
            v[i] = sistema.Ay[i] * r->Misura;
        }
        AccodaCurvaInclinata(std::move(r), c, u, v, t1, t2);
    }

    void LeggiCerchioDXF(int) {
        RaccogliGruppi();
        auto r = NuovoRecord('E', 'C');
        r->Z1 = std::numeric_limits<double>::quiet_NaN();
        for (const Gruppo& g : Gruppi)
            if (!GruppoComune(*r, g, true) && !Coordinata(g, 0, r->X1, r->Y1, r->Z1) &&
                g.Codice == 40)
                r->Misura = Reale(g);
        const SistemaOggettoDXF sistema = SistemaOggetto();
        if (!sistema.Mondo() && !sistema.InPianta()) {
            AccodaArcoInclinato(std::move(r), sistema, 0, DuePi);
            return;
        }
        PuntoInMondo(sistema, r->X1, r->Y1, r->Z1);
        r->X2 = r->X1 + r->Misura;
        r->Y2 = r->Y1;
        r->Z2 = r->Z1;
        AccodaUno(std::move(r));
    }

    void LeggiArcoDXF(int) {
        RaccogliGruppi();
        auto r = NuovoRecord('E', 'A');
        r->Z1 = std::numeric_limits<double>::quiet_NaN();
        for (const Gruppo& g : Gruppi) {
            if (GruppoComune(*r, g, true) || Coordinata(g, 0, r->X1, r->Y1, r->Z1))
                continue;
            if (g.Codice == 40)
                r->Misura = Reale(g);
            else if (g.Codice == 50)
                r->Angolo1 = Reale(g) * GradiInRadianti;
            else if (g.Codice == 51)
                r->Angolo2 = Reale(g) * GradiInRadianti;
        }
        NormalizzaAngoliArco(r->Angolo1, r->Angolo2);
        const SistemaOggettoDXF sistema = SistemaOggetto();
        if (!sistema.Mondo() && !sistema.InPianta()) {
            const double a1 = r->Angolo1, a2 = r->Angolo2;
            AccodaArcoInclinato(std::move(r), sistema, a1, a2);
            return;
        }
        PuntoInMondo(sistema, r->X1, r->Y1, r->Z1);
        if (!sistema.Mondo()) {
            // Seen from below the arc runs clockwise in plan: its ends swap.
            double inizio = sistema.AngoloInMondo(r->Angolo1);
            double fine = sistema.AngoloInMondo(r->Angolo2);
            if (sistema.Rovesciato())
                std::swap(inizio, fine);
            NormalizzaAngoliArco(inizio, fine);
            r->Angolo1 = inizio;
            r->Angolo2 = fine;
        }
        AccodaUno(std::move(r));
    }

    void LeggiEllisseDXF(int) {
        RaccogliGruppi();
        auto r = NuovoRecord('E', 'E');
        r->Z1 = QuotaMancante();
        for (const Gruppo& g : Gruppi) {
            if (GruppoComune(*r, g, true) || Coordinata(g, 0, r->X1, r->Y1, r->Z1) ||
                Coordinata(g, 1, r->X2, r->Y2, r->Z2))
                continue;
            if (g.Codice == 40)
                r->Misura = Reale(g);
            else if (g.Codice == 41)
                r->Angolo1 = NormalizzaAngolo(Reale(g));
            else if (g.Codice == 42)
                r->Angolo2 = NormalizzaAngolo(Reale(g));
        }
        if (std::abs(r->Angolo1) < TolleranzaGeometrica &&
            std::abs(r->Angolo2) < TolleranzaGeometrica) {
            r->Angolo1 = 0;
            r->Angolo2 = DuePi;
        }
        // Centre and axis are world coordinates; the extrusion tells which way the
        // parameter runs, and the plane.
        const SistemaOggettoDXF sistema = SistemaOggetto();
        if (!sistema.Mondo() && !sistema.InPianta()) {
            const double c[3] = {r->X1, r->Y1, r->Z1 == QuotaIgnota ? 0 : r->Z1};
            const double u[3] = {r->X2, r->Y2, r->Z2};
            const double* n = sistema.N;
            const double v[3] = {r->Misura * (n[1] * u[2] - n[2] * u[1]),
                                 r->Misura * (n[2] * u[0] - n[0] * u[2]),
                                 r->Misura * (n[0] * u[1] - n[1] * u[0])};
            const double t1 = r->Angolo1;
            const double t2 = r->Angolo2 > t1 ? r->Angolo2 : r->Angolo2 + DuePi;
            AccodaCurvaInclinata(std::move(r), c, u, v, t1, t2);
            return;
        }
        if (sistema.Rovesciato()) {
            const double inizio = r->Angolo1, fine = r->Angolo2;
            r->Angolo1 = NormalizzaAngolo(-fine);
            r->Angolo2 = NormalizzaAngolo(-inizio);
            if (r->Angolo2 <= r->Angolo1 && fine - inizio >= DuePi - TolleranzaGeometrica)
                r->Angolo2 = r->Angolo1 + DuePi;
        }
        AccodaUno(std::move(r));
    }

    // Text, multiline text, attribute, attribute definition; subtype -5 is an attribute
    // of the insert just read, appended as its continuation.
    std::unique_ptr<InfoEntita> RecordTesto(int sottotipo) {
        auto r = NuovoRecord(sottotipo == -5 ? 'C' : 'E', 'T');
        DatiTesto d;
        d.Sottotipo = sottotipo;
        // Known only once read: a multiline text without one takes the default elevation.
        d.Z1 = std::numeric_limits<double>::quiet_NaN();
        double altezza = 1, gruppo41 = 1;
        const bool attributo = sottotipo == 5 || sottotipo == 6 || sottotipo == -5;
        // A multiline text that carries its subclass marker (every writer of version 13 on,
        // ours included) gives its wrapping width in 41, which the drawing does not keep;
        // without the marker it is our own older dialect, whose 41 is the width factor.
        bool riquadro = false;
        QString stile;
        Allineamento allineamento;
        for (const Gruppo& g : Gruppi) {
            if (GruppoComune(*r, g, true) || Coordinata(g, 0, d.X1, d.Y1, d.Z1))
                continue;
            if (sottotipo != 1 &&
                Coordinata(g, 1, allineamento.X, allineamento.Y, allineamento.Z)) {
                allineamento.ConPunto = true;
                continue;
            }
            switch (g.Codice) {
            case 71:
                if (sottotipo == 1)
                    allineamento.Attacco = static_cast<int>(Intero(g));
                break;
            case 72:
                if (sottotipo != 1)
                    allineamento.Orizzontale = static_cast<int>(Intero(g));
                break;
            case 73:
            case 74:
                // An attribute's 73 is its field length; its vertical alignment is 74.
                if ((g.Codice == 73) == (sottotipo == 0))
                    allineamento.Verticale = static_cast<int>(Intero(g));
                break;
            case 40:
                altezza = Reale(g);
                break;
            case 41:
                gruppo41 = Reale(g);
                break;
            case 100:
                riquadro = riquadro || (sottotipo == 1 && Uguale(g.Valore, "ACDBMTEXT"));
                break;
            case 50:
                d.Rotazione = Reale(g) * GradiInRadianti;
                break;
            case 1:
                d.Testo += Testo(g.Valore);
                break;
            case 3:
                if (sottotipo == 6)
                    d.Richiesta = Testo(g.Valore);
                else
                    d.Testo += Testo(g.Valore);
                break;
            case 2:
                if (attributo)
                    d.Etichetta = Testo(g.Valore);
                break;
            case 70:
                if (attributo)
                    d.Flag = static_cast<qint32>(Intero(g));
                break;
            case 7:
                if (ModoRecord() != 10)
                    stile = Testo(Rifilato(g.Valore));
                break;
            default:
                break;
            }
        }
        d.Fattore = riquadro ? FattoreInizialeMText(d.Testo) : gruppo41;
        // A text stands in its object system, a multiline text in the world; the rotation of
        // both is measured in the object system's plane.
        const SistemaOggettoDXF sistema = SistemaOggetto();
        if (sottotipo == 1 && std::isnan(d.Z1))
            d.Z1 = QuotaMancante();
        else if (sottotipo != 1)
            PuntoInMondo(sistema, d.X1, d.Y1, d.Z1);
        if (!sistema.Mondo())
            d.Rotazione = NormalizzaAngolo(sistema.AngoloInMondo(d.Rotazione));
        d.Stile = stile.isEmpty() ? -1 : CercaStileTesto(stile, StatoCAD.ListaStili);
        if (d.Stile < 0)
            d.Stile = std::max(0, CercaStileTesto(QStringLiteral("STANDARD"), StatoCAD.ListaStili));
        // A text's 41 is its whole width, the style's width only the default of new texts;
        // the drawing keeps the part beyond the style's, which its drawers multiply by it.
        // A file that declares no version is our own older dialect, whose 41 was that part
        // already; a multiline text's factor is its own leading width code.
        if (sottotipo != 1 && VersioneDichiarata)
            d.Fattore /= LarghezzaStileTesto(d.Stile);
        quint8 allineato = 0;
        if (sottotipo == 1 && allineamento.Attacco >= 1 && allineamento.Attacco <= 9) {
            AttaccaTestoMultiplo(d, allineamento.Attacco, altezza);
            allineato = static_cast<quint8>(allineamento.Attacco);
        } else if (allineamento.ConPunto && (allineamento.Orizzontale || allineamento.Verticale) &&
                   allineamento.Orizzontale >= 0 && allineamento.Orizzontale <= 5 &&
                   allineamento.Verticale >= 0 && allineamento.Verticale <= 3) {
            AllineaTesto(d, allineamento, sistema, altezza);
            allineato = static_cast<quint8>(allineamento.Orizzontale * 4 + allineamento.Verticale);
        }
        // The height point straight above the insertion point.
        d.X2 = d.X1;
        d.Y2 = d.Y1 + altezza;
        d.Z2 = d.Z1;
        CompilaTesto(*r, d);
        r->Angolo2 = 1;
        r->Allineamento = allineato;
        return r;
    }

    // Where a text is aligned: its alignment point (11, 21, 31) and the alignment along its
    // base line (72: 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit) and across it
    // (73, 74 of attributes: 0 base line, 1 bottom, 2 middle, 3 top); a multiline text's
    // attachment point (71: 1 to 9, top left to bottom right, row by row).
    struct Allineamento {
        int Orizzontale = 0, Verticale = 0, Attacco = 0;
        bool ConPunto = false;
        double X = 0, Y = 0, Z = std::numeric_limits<double>::quiet_NaN();
    };

    // A text aligned elsewhere than the left end of its base line stands at its alignment
    // point: the first point then follows from the text's size as drawn here. Aligned and
    // fitted texts run from the first point to the alignment point, the height or the width
    // made to fit.
    void AllineaTesto(DatiTesto& d, Allineamento a, const SistemaOggettoDXF& sistema,
                      double& altezza) const {
        PuntoInMondo(sistema, a.X, a.Y, a.Z);
        const MisuraRiga misura =
            MisuraRigaTesto(TestoMostrato(d.Testo, false), d.Stile, altezza, d.Fattore);
        if (a.Orizzontale == 3 || a.Orizzontale == 5) {
            const double lunga = std::hypot(a.X - d.X1, a.Y - d.Y1);
            if (!(lunga > TolleranzaGeometrica) || !(misura.Larghezza > 0))
                return;
            d.Rotazione = NormalizzaAngolo(std::atan2(a.Y - d.Y1, a.X - d.X1));
            (a.Orizzontale == 3 ? altezza : d.Fattore) *= lunga / misura.Larghezza;
            return;
        }
        const ScostamentoTesto dal =
            ScostamentoAllineamento(a.Orizzontale, a.Verticale, misura, altezza);
        const double c = std::cos(d.Rotazione), s = std::sin(d.Rotazione);
        d.X1 = a.X + dal.Lungo * c - dal.Su * s;
        d.Y1 = a.Y + dal.Lungo * s + dal.Su * c;
        d.Z1 = a.Z;
    }

    // A multiline text stands at its attachment point: its lines' box, as wide as the widest
    // line, one height a line, placed on it by the point's column and row.
    static void AttaccaTestoMultiplo(DatiTesto& d, int attacco, double altezza) {
        const ScostamentoTesto dal =
            ScostamentoAttacco(TestoMostrato(d.Testo, true), attacco, d.Stile, altezza, d.Fattore);
        const double c = std::cos(d.Rotazione), s = std::sin(d.Rotazione);
        d.X1 += dal.Lungo * c - dal.Su * s;
        d.Y1 += dal.Lungo * s + dal.Su * c;
    }

    void LeggiTestoDXF(int sottotipo) {
        RaccogliGruppi();
        AccodaUno(RecordTesto(sottotipo));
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

    // A VERTEX as read, before its polyline says what it is: a vertex, a point of a fitted
    // curve or of its control frame, a corner or a face of a mesh.
    struct VerticeLetto {
        std::unique_ptr<InfoEntita> Record;
        qint64 Flag = 0;
        int Indici[4] = {0, 0, 0, 0};
        QByteArrayView TestoX; // its X as written, whose decimals bound its precision
    };

    static int DecimaliScritti(QByteArrayView valore) {
        const QByteArrayView v = Rifilato(valore);
        if (v.contains('e') || v.contains('E'))
            return 15;
        const qsizetype punto = v.indexOf('.');
        return punto < 0 ? 0 : static_cast<int>(v.size() - punto - 1);
    }

    void LeggiPolilineaDXF(int) {
        RaccogliGruppi();
        auto testa = NuovoRecord('E', 'O');
        qint64 flag = 0;
        int contaM = 0, contaN = 0;
        double quota = std::numeric_limits<double>::quiet_NaN();
        // The widths of the segments whose vertices give none.
        double larghezze[2] = {0, 0};
        for (const Gruppo& g : Gruppi) {
            if (GruppoComune(*testa, g, true))
                continue;
            if (g.Codice == 70)
                flag = Intero(g);
            else if (g.Codice == 40 || g.Codice == 41)
                larghezze[g.Codice - 40] = Reale(g);
            else if (g.Codice == 71)
                contaM = static_cast<int>(std::clamp<qint64>(Intero(g), 0, 1 << 20));
            else if (g.Codice == 72)
                contaN = static_cast<int>(std::clamp<qint64>(Intero(g), 0, 1 << 20));
            else if (g.Codice == 30)
                quota = Reale(g);
        }
        const SistemaOggettoDXF sistema = SistemaOggetto();
        // One list serves every polyline in turn, as `Parti` does.
        std::vector<VerticeLetto>& vertici = Vertici;
        vertici.clear();
        while (ProssimaParte("VERTEX")) {
            VerticeLetto v;
            v.Record = NuovoRecord('C', 'O');
            CopiaAspetto(*testa, *v.Record);
            InfoEntita& r = *v.Record;
            r.Z1 = std::numeric_limits<double>::quiet_NaN();
            r.X2 = larghezze[0];
            r.Y2 = larghezze[1];
            for (const Gruppo& g : Gruppi) {
                if (GruppoComune(r, g, true) || Coordinata(g, 0, r.X1, r.Y1, r.Z1)) {
                    if (g.Codice == 10)
                        v.TestoX = g.Valore;
                    continue;
                }
                if (g.Codice == 42)
                    r.Misura = Reale(g);
                else if (g.Codice == 40)
                    r.X2 = Reale(g);
                else if (g.Codice == 41)
                    r.Y2 = Reale(g);
                else if (g.Codice == 70)
                    v.Flag = Intero(g);
                else if (g.Codice >= 71 && g.Codice <= 74)
                    v.Indici[g.Codice - 71] = static_cast<int>(std::clamp<qint64>(
                        std::abs(Intero(g)), 0, std::numeric_limits<int>::max()));
            }
            vertici.push_back(std::move(v));
        }
        // A polyface mesh (64) and a polygon mesh (16) are surfaces: their faces are 3-D faces.
        if (flag & 64) {
            if (Ammesso('F'))
                AccodaFaccePoliFaccia(vertici);
            return;
        }
        if (flag & 16) {
            if (Ammesso('F'))
                AccodaFacceMaglia(*testa, vertici, contaM, contaN, flag);
            return;
        }
        if (!Ammesso('O'))
            return;
        const bool chiusa = flag & 1;
        testa->Misura = chiusa ? 1 : 0;
        // A 2-D polyline lies in its object system at the elevation of its head, where other
        // programs leave the Z of its vertices 0 or out; a Z of their own stays.
        const bool piana = !(flag & 8);
        for (VerticeLetto& v : vertici) {
            InfoEntita& r = *v.Record;
            if (piana && !std::isnan(quota) && (std::isnan(r.Z1) || r.Z1 == 0))
                r.Z1 = quota;
            if (!piana || sistema.Mondo()) {
                if (std::isnan(r.Z1))
                    r.Z1 = QuotaMancante();
                continue;
            }
            PuntoInMondo(sistema, r.X1, r.Y1, r.Z1);
            if (sistema.Rovesciato())
                r.Misura = -r.Misura;
        }
        ListaInfoEntita& records = NuoveParti();
        testa->Fattore = (flag & 4) ? 1 : 0;
        ScegliVerticiCurva(*testa, vertici);
        const InfoEntita& modello = *testa;
        records.push_back(std::move(testa));
        for (VerticeLetto& v : vertici)
            if (v.Record)
                records.push_back(std::move(v.Record));
        if (chiusa && records.size() > 1)
            records.push_back(VerticeChiusura(modello, *records[1]));
        AccodaPolilinea(records);
    }

    // A polyline without a vertex draws nothing and no writer keeps it: it is not taken.
    void AccodaPolilinea(ListaInfoEntita& records) {
        if (records.size() > 1)
            Accoda(records);
        else
            records.clear();
    }

    // A spline-fitted polyline carries the points of its curve (vertex flag 8) and its
    // control frame (flag 16): the curve is what it means, as other readers take it. When
    // the program's own rounding of the frame gives those very points (within the
    // precision they were written with: so this program writes its rounded polylines) the
    // frame stays, rounded, and editable as it was. The vertices left out are freed.
    void ScegliVerticiCurva(InfoEntita& testa, std::vector<VerticeLetto>& vertici) {
        if (std::none_of(vertici.begin(), vertici.end(),
                         [](const VerticeLetto& v) { return v.Flag & 8; }))
            return;
        std::vector<VerticeLetto*> curva, cornice;
        for (VerticeLetto& v : vertici)
            (v.Flag & 8 ? curva : cornice).push_back(&v);
        if (testa.Fattore == 1 && !cornice.empty() &&
            CorniceRiproduceCurva(testa, cornice, curva)) {
            for (VerticeLetto* v : curva)
                v->Record.reset();
            return;
        }
        testa.Fattore = 0;
        for (VerticeLetto* v : cornice)
            if (v->Flag & 16)
                v->Record.reset();
    }

    bool CorniceRiproduceCurva(const InfoEntita& testa, const std::vector<VerticeLetto*>& cornice,
                               const std::vector<VerticeLetto*>& curva) {
        ListaInfoEntita prova;
        prova.push_back(std::make_unique<InfoEntita>(testa));
        prova.front()->Fattore = 1;
        for (const VerticeLetto* v : cornice)
            prova.push_back(std::make_unique<InfoEntita>(*v->Record));
        if (std::lround(testa.Misura) == 1)
            prova.push_back(std::make_unique<InfoEntita>(*prova[1]));
        std::vector<PuntoXYZ> punti;
        CalcolaPolilineaArrotondata(0, prova, punti);
        if (punti.size() != curva.size())
            return false;
        for (size_t i = 0; i < punti.size(); ++i) {
            const InfoEntita& r = *curva[i]->Record;
            const double tolleranza =
                0.5 * std::pow(10.0, -DecimaliScritti(curva[i]->TestoX)) + 1e-9;
            if (std::abs(punti[i].X - r.X1) > tolleranza ||
                std::abs(punti[i].Y - r.Y1) > tolleranza ||
                std::abs(punti[i].Z - r.Z1) > tolleranza)
                return false;
        }
        return true;
    }

    // The corners of a mesh vertex, a missing Z at the elevation of the world.
    void AngoloDi(const InfoEntita& vertice, double angolo[3]) const {
        angolo[0] = vertice.X1;
        angolo[1] = vertice.Y1;
        angolo[2] = std::isnan(vertice.Z1) ? QuotaMancante() : vertice.Z1;
    }

    // A polyface mesh: its vertices (flags 64 + 128) hold the corners, its face records
    // (flag 128 alone) name three or four of them, from 1, negative for a hidden edge.
    // Each face becomes a 3-D face with the face record's own look.
    void AccodaFaccePoliFaccia(std::vector<VerticeLetto>& vertici) {
        std::vector<const InfoEntita*> angoli;
        for (const VerticeLetto& v : vertici)
            if (v.Flag & 64)
                angoli.push_back(v.Record.get());
        for (VerticeLetto& v : vertici) {
            if (v.Flag & 64)
                continue;
            double punti[4][3];
            int spigoli = 0;
            for (const int indice : v.Indici)
                if (indice >= 1 && indice <= static_cast<int>(angoli.size()))
                    AngoloDi(*angoli[indice - 1], punti[spigoli++]);
            if (spigoli < 3)
                continue;
            // Each face keeps the handle of its face record.
            auto faccia = TestaFaccia(*v.Record);
            faccia->Handle = v.Record->Handle;
            AccodaFaccia3D(std::move(faccia), punti, spigoli);
        }
    }

    // A polygon mesh of M x N vertices, row by row, closed in M (flag 1) or N (flag 32):
    // one four-sided face per cell.
    void AccodaFacceMaglia(const InfoEntita& testa, std::vector<VerticeLetto>& vertici, int m,
                           int n, qint64 flag) {
        std::vector<const InfoEntita*> nodi;
        for (const VerticeLetto& v : vertici)
            if (!(v.Flag & 8))
                nodi.push_back(v.Record.get());
        if (n < 2 || m < 2)
            return;
        m = std::min(m, static_cast<int>(nodi.size()) / n);
        const int righe = (flag & 1) ? m : m - 1;
        const int colonne = (flag & 32) ? n : n - 1;
        bool prima = true;
        for (int i = 0; i < righe; ++i)
            for (int j = 0; j < colonne; ++j) {
                const int i1 = (i + 1) % m, j1 = (j + 1) % n;
                double punti[4][3];
                AngoloDi(*nodi[i * n + j], punti[0]);
                AngoloDi(*nodi[i * n + j1], punti[1]);
                AngoloDi(*nodi[i1 * n + j1], punti[2]);
                AngoloDi(*nodi[i1 * n + j], punti[3]);
                // The first face keeps the polyline's handle.
                auto faccia = TestaFaccia(testa);
                if (prima)
                    faccia->Handle = testa.Handle;
                prima = false;
                AccodaFaccia3D(std::move(faccia), punti, 4);
            }
    }

    static void CopiaAspetto(const InfoEntita& testa, InfoEntita& parte) {
        parte.Nascosto = testa.Nascosto;
        parte.Spessore = testa.Spessore;
        parte.Layer = testa.Layer;
        parte.NomeLayer = testa.NomeLayer;
        parte.TipoLinea = testa.TipoLinea;
        parte.Colore = testa.Colore;
    }

    std::unique_ptr<InfoEntita> VerticeChiusura(const InfoEntita& testa, const InfoEntita& primo) {
        auto v = NuovoRecord('C', 'O');
        CopiaAspetto(testa, *v);
        v->X1 = primo.X1;
        v->Y1 = primo.Y1;
        v->Z1 = primo.Z1;
        return v;
    }

    void LeggiPolilineaLeggeraDXF(int) {
        RaccogliGruppi();
        ListaInfoEntita& records = NuoveParti();
        records.push_back(NuovoRecord('E', 'O'));
        InfoEntita& testa = *records.front();
        double quota = 0;
        bool chiusa = false;
        // A constant width stands for the widths of the vertices that give none.
        double costante = 0;
        std::vector<bool> conLarghezza{false};
        for (const Gruppo& g : Gruppi) {
            if (g.Codice == 10) {
                records.push_back(NuovoRecord('C', 'O'));
                records.back()->X1 = Reale(g);
                conLarghezza.push_back(false);
            } else if (records.size() > 1 && (g.Codice == 20 || g.Codice == 42)) {
                (g.Codice == 20 ? records.back()->Y1 : records.back()->Misura) = Reale(g);
            } else if (records.size() > 1 && (g.Codice == 40 || g.Codice == 41)) {
                (g.Codice == 40 ? records.back()->X2 : records.back()->Y2) = Reale(g);
                conLarghezza.back() = true;
            } else if (g.Codice == 43) {
                costante = Reale(g);
            } else if (g.Codice == 38) {
                quota = Reale(g);
            } else if (g.Codice == 70) {
                chiusa = Intero(g) % 2 != 0;
            } else if (g.Codice != 5 || records.size() == 1) {
                GruppoComune(testa, g, true);
            }
        }
        const SistemaOggettoDXF sistema = SistemaOggetto();
        testa.Sottotipo = PolilineaLeggeraDXF;
        for (size_t i = 1; i < records.size(); ++i) {
            InfoEntita& vertice = *records[i];
            CopiaAspetto(testa, vertice);
            if (!conLarghezza[i])
                vertice.X2 = vertice.Y2 = costante;
            vertice.Z1 = quota;
            sistema.InMondo(vertice.X1, vertice.Y1, vertice.Z1);
            if (sistema.Rovesciato())
                vertice.Misura = -vertice.Misura;
        }
        if (chiusa) {
            testa.Misura = 1;
            if (records.size() > 1)
                records.push_back(VerticeChiusura(testa, *records[1]));
        }
        AccodaPolilinea(records);
    }

    // Group 6 of a hatch, 7 of an area: "-2" solid fill, else a pattern of the list, the
    // first one when the name is unknown.
    qint64 ModelloTratteggio(QByteArrayView valore) {
        const QString nome = Testo(Rifilato(valore));
        if (nome == QStringLiteral("-2"))
            return -2;
        const int indice = CercaTratteggio(nome);
        if (indice >= 0)
            return indice;
        return StatoCAD.ListaTratteggi.empty() ? -1 : 0;
    }

    // The sides of a hatch or area: BORDO records up to SEQEND.
    void LeggiBordi(ListaInfoEntita& records, char tipo, bool coloreProprio) {
        const InfoEntita& testa = *records.front();
        while (ProssimaParte("BORDO")) {
            auto lato = NuovoRecord('C', tipo);
            CopiaAspetto(testa, *lato);
            if (coloreProprio)
                lato->Colore = ColoreDaLayer;
            lato->Angolo2 = testa.Angolo2;
            for (const Gruppo& g : Gruppi) {
                if (coloreProprio && (g.Codice == 62 || g.Codice == 420))
                    GruppoComune(*lato, g, true);
                else if (g.Codice == 5)
                    GruppoComune(*lato, g, true);
                else if (!Coordinata(g, 0, lato->X1, lato->Y1, lato->Z1))
                    Coordinata(g, 1, lato->X2, lato->Y2, lato->Z2);
            }
            records.push_back(std::move(lato));
        }
    }

    // The program's own hatch; one of a pattern taken from a drawing carries that pattern's
    // lines as a HATCH does.
    void LeggiTratteggioDXF(int) {
        RaccogliGruppi();
        ListaInfoEntita& records = NuoveParti();
        auto testa = NuovoRecord('E', 'H');
        DatiTratteggio d;
        d.Codice = TipoLineaDaLayer;
        QString nome;
        for (const Gruppo& g : Gruppi) {
            if (g.Codice == 6) {
                if (ModoRecord() != 10)
                    d.Codice = ModelloTratteggio(g.Valore);
                nome = Testo(Rifilato(g.Valore));
            } else if (!GruppoComune(*testa, g, true)) {
                LeggiModello(d, g);
            }
        }
        const std::vector<LineaModelloNelDisegno> linee =
            ModoRecord() != 10 ? LineeModelloDXF(0, SistemaOggettoDXF{}, 0)
                               : std::vector<LineaModelloNelDisegno>{};
        CompilaTestaTratteggio(*testa, d);
        records.push_back(std::move(testa));
        LeggiBordi(records, 'H', false);
        ModelloDalleLinee(nome, linee, d, records);
        Accoda(records);
    }

    // ----- curves and hatches of other programs ----------------------------------------
    // How far a chord of a curve read as points may stray from it: a unit of the last
    // decimal the drawing shows its coordinates with.
    static double TolleranzaCorde() { return TolleranzaCordeDXF(); }

    // The open uniform knots a curve without its own has.
    static std::vector<double> NodiUniformi(size_t punti, int grado) {
        std::vector<double> nodi;
        const size_t p = static_cast<size_t>(grado);
        for (size_t i = 0; i < punti + p + 1; ++i)
            nodi.push_back(static_cast<double>(std::clamp(i, p, punti) - p));
        return nodi;
    }

    // The points of a B-spline; empty when it is not one.
    static std::vector<PuntoXYZ> PuntiCurva(CurvaBSpline& curva) {
        if (curva.Nodi.empty() && curva.Grado >= 1)
            curva.Nodi = NodiUniformi(curva.Controllo.size(), curva.Grado);
        return AppiattisciBSpline(curva, TolleranzaCorde());
    }

    // A SPLINE becomes the polyline of points on its curve. One given by its fit points
    // alone is the cubic through them, with the end tangents the file gives. Its own groups
    // stay with the polyline, which a save writes back as the spline.
    void LeggiSplineDXF(int) {
        RaccogliGruppi();
        auto testa = NuovoRecord('E', 'O');
        qint64 flag = 0;
        std::vector<GruppoConservato> propri;
        for (const Gruppo& g : Gruppi) {
            if (GruppoComune(*testa, g, true) || !GruppoDiSpline(g.Codice))
                continue;
            // Every group of its own is a number: one that is not stops the reading.
            if (g.Codice == 70)
                flag = Intero(g);
            else
                Reale(g);
            propri.push_back({g.Codice, Testo(Rifilato(g.Valore))});
        }
        const std::vector<PuntoXYZ> punti = PuntiSpline(propri, TolleranzaCorde());
        if (punti.size() < 2) {
            NonLetta("SPLINE");
            return;
        }
        ListaInfoEntita& records = NuoveParti();
        const PuntoXYZ &primo = punti.front(), &ultimo = punti.back();
        const bool chiusa = (flag & 1) && std::abs(primo.X - ultimo.X) <= TolleranzaCorde() &&
                            std::abs(primo.Y - ultimo.Y) <= TolleranzaCorde() &&
                            std::abs(primo.Z - ultimo.Z) <= TolleranzaCorde();
        testa->Misura = chiusa ? 1 : 0;
        if (ModoRecord() != 10) {
            testa->Sottotipo = PolilineaDaSplineDXF;
            testa->Descrizione = ComponiGruppiConservati(propri);
        }
        const InfoEntita& modello = *testa;
        records.push_back(std::move(testa));
        for (size_t i = 0; i < punti.size(); ++i) {
            const PuntoXYZ& p = chiusa && i + 1 == punti.size() ? primo : punti[i];
            auto vertice = NuovoRecord('C', 'O');
            CopiaAspetto(modello, *vertice);
            vertice->X1 = p.X;
            vertice->Y1 = p.Y;
            vertice->Z1 = p.Z;
            records.push_back(std::move(vertice));
        }
        Accoda(records);
    }

    // The groups of a HATCH read in their order: its boundary paths say by counts how many
    // groups each part takes. A group out of place throws.
    struct PercorsoNonValido {};
    class CursoreGruppi {
      public:
        explicit CursoreGruppi(const std::vector<Gruppo>& gruppi, size_t inizio)
            : G(gruppi), I(inizio) {}
        bool Fine() const { return I >= G.size(); }
        int Codice(size_t avanti = 0) const {
            return I + avanti < G.size() ? G[I + avanti].Codice : -1;
        }
        const Gruppo& Prendi(int codice) {
            if (Fine() || G[I].Codice != codice)
                throw PercorsoNonValido{};
            return G[I++];
        }
        double RealeDi(int codice) { return Reale(Prendi(codice)); }
        qint64 InteroDi(int codice) { return Intero(Prendi(codice)); }
        // A count of parts to come, bounded by the groups left.
        size_t Conteggio(int codice) {
            const qint64 n = InteroDi(codice);
            if (n < 0 || static_cast<size_t>(n) > G.size() - I)
                throw PercorsoNonValido{};
            return static_cast<size_t>(n);
        }
        // The groups of a part whose codes come once each in any order, by code.
        std::map<int, const Gruppo*> Insieme(std::initializer_list<int> codici) {
            std::map<int, const Gruppo*> letti;
            for (size_t k = 0; k < codici.size(); ++k) {
                if (Fine() ||
                    std::find(codici.begin(), codici.end(), G[I].Codice) == codici.end() ||
                    letti.count(G[I].Codice))
                    throw PercorsoNonValido{};
                letti[G[I].Codice] = &G[I];
                ++I;
            }
            return letti;
        }
        void Salta() { ++I; }
        size_t Posizione() const { return I; }

      private:
        const std::vector<Gruppo>& G;
        size_t I;
    };

    // The points of an arc of the ellipse centre + u cos t + v sin t from parameter t0 to
    // t1 (either way), the first one left out, with the chord step of every curve.
    static void AggiungiArco(std::vector<PuntoXYZ>& punti, double cx, double cy, double ux,
                             double uy, double vx, double vy, double t0, double t1) {
        const int corde =
            std::max(1, static_cast<int>(std::ceil(std::abs(t1 - t0) / PassoCorde(false) - 1e-9)));
        for (int k = 1; k <= corde; ++k) {
            const double t = t0 + (t1 - t0) * k / corde;
            punti.push_back({cx + ux * std::cos(t) + vx * std::sin(t),
                             cy + uy * std::cos(t) + vy * std::sin(t), 0});
        }
    }

    // An arc or ellipse edge: angles in degrees, counter-clockwise as written, or, for a
    // clockwise edge, as their complements to 360; an ellipse's are directions, not
    // parameters.
    static void ArcoBordo(std::vector<PuntoXYZ>& punti, double cx, double cy, double ux, double uy,
                          double rapporto, double inizio, double fine, bool antiorario) {
        double a0 = (antiorario ? inizio : 360 - fine) * GradiInRadianti;
        double a1 = (antiorario ? fine : 360 - inizio) * GradiInRadianti;
        double ampiezza = a1 - a0;
        if (std::abs(ampiezza) >= DuePi - TolleranzaGeometrica)
            ampiezza = DuePi;
        else
            ampiezza = NormalizzaAngolo(ampiezza);
        double t0 = rapporto == 1 ? a0 : ParametroDaAngoloEllisse(NormalizzaAngolo(a0), rapporto);
        double t1 = ampiezza == DuePi ? t0 + DuePi
                    : rapporto == 1
                        ? a0 + ampiezza
                        : ParametroDaAngoloEllisse(NormalizzaAngolo(a0 + ampiezza), rapporto);
        if (t1 <= t0)
            t1 += DuePi;
        const double vx = -uy * rapporto, vy = ux * rapporto;
        const auto punto = [&](double t) {
            return PuntoXYZ{cx + ux * std::cos(t) + vx * std::sin(t),
                            cy + uy * std::cos(t) + vy * std::sin(t), 0};
        };
        // A clockwise edge runs from the end back to the start.
        if (!antiorario)
            std::swap(t0, t1);
        punti.push_back(punto(t0));
        AggiungiArco(punti, cx, cy, ux, uy, vx, vy, t0, t1);
    }

    // A polyline path: its vertices (with bulges when flagged) and the closing segment.
    void PercorsoPolilinea(CursoreGruppi& c, std::vector<PuntoXYZ>& punti) {
        bool conBulge = false;
        while (c.Codice() == 72 || c.Codice() == 73)
            if (c.Codice() == 72)
                conBulge = c.InteroDi(72) != 0;
            else
                c.Salta();
        const size_t n = c.Conteggio(93);
        struct Vertice {
            double X, Y, Bulge;
        };
        std::vector<Vertice> vertici;
        for (size_t i = 0; i < n; ++i) {
            Vertice v{c.RealeDi(10), c.RealeDi(20), 0};
            if (c.Codice() == 42)
                v.Bulge = conBulge ? c.RealeDi(42) : (c.Salta(), 0.0);
            vertici.push_back(v);
        }
        for (size_t i = 0; i < vertici.size(); ++i) {
            const Vertice& a = vertici[i];
            const Vertice& b = vertici[(i + 1) % vertici.size()];
            punti.push_back({a.X, a.Y, 0});
            if (a.Bulge == 0 || (a.X == b.X && a.Y == b.Y))
                continue;
            double cx = 0, cy = 0, raggio = 0, inizio = 0, fine = 0;
            CalcolaArcoDaBulge(a.X, a.Y, b.X, b.Y, a.Bulge, cx, cy, raggio, inizio, fine);
            // A positive bulge turns counter-clockwise through four times its arctangent.
            const double partenza = std::atan2(a.Y - cy, a.X - cx);
            AggiungiArco(punti, cx, cy, raggio, 0, 0, raggio, partenza,
                         partenza + 4 * std::atan(a.Bulge));
            punti.pop_back(); // the next vertex itself follows
        }
        if (!punti.empty())
            punti.push_back(punti.front());
    }

    // A spline edge: degree, flags, knots, control points (weights when rational), and
    // the fit points and end tangents that may follow, which are passed over.
    void BordoSpline(CursoreGruppi& c, std::vector<PuntoXYZ>& punti) {
        const auto testa = c.Insieme({94, 73, 74, 95, 96});
        CurvaBSpline curva;
        curva.Grado = static_cast<int>(std::clamp<qint64>(Intero(*testa.at(94)), 0, 64));
        const bool razionale = Intero(*testa.at(73)) != 0;
        const qint64 nodi = Intero(*testa.at(95)), controllo = Intero(*testa.at(96));
        if (nodi < 0 || controllo < 1 || nodi > 1 << 24 || controllo > 1 << 24)
            throw PercorsoNonValido{};
        for (qint64 i = 0; i < nodi; ++i)
            curva.Nodi.push_back(c.RealeDi(40));
        for (qint64 i = 0; i < controllo; ++i) {
            curva.Controllo.push_back({c.RealeDi(10), c.RealeDi(20), 0});
            if (razionale)
                curva.Pesi.push_back(c.Codice() == 42 ? c.RealeDi(42) : 1.0);
        }
        // A fit point count is followed by fit points, tangents, the next edge or the
        // path's count of source objects; that count by their handles or the next path.
        if (c.Codice() == 97 && (c.Codice(1) == 11 || c.Codice(1) == 12 || c.Codice(1) == 13 ||
                                 c.Codice(1) == 72 || c.Codice(1) == 97)) {
            const size_t passaggio = c.Conteggio(97);
            for (size_t i = 0; i < passaggio; ++i) {
                c.Prendi(11);
                c.Prendi(21);
            }
            while (c.Codice() == 12 || c.Codice() == 22 || c.Codice() == 13 || c.Codice() == 23)
                c.Salta();
        }
        const std::vector<PuntoXYZ> curvaPunti = PuntiCurva(curva);
        if (curvaPunti.size() < 2)
            throw PercorsoNonValido{};
        punti.insert(punti.end(), curvaPunti.begin(), curvaPunti.end());
    }

    // An edge path: lines, arcs, elliptic arcs and splines in turn.
    void PercorsoBordi(CursoreGruppi& c, std::vector<PuntoXYZ>& punti) {
        const size_t n = c.Conteggio(93);
        for (size_t i = 0; i < n; ++i) {
            const qint64 tipo = c.InteroDi(72);
            if (tipo == 1) {
                const auto g = c.Insieme({10, 20, 11, 21});
                punti.push_back({Reale(*g.at(10)), Reale(*g.at(20)), 0});
                punti.push_back({Reale(*g.at(11)), Reale(*g.at(21)), 0});
            } else if (tipo == 2) {
                const auto g = c.Insieme({10, 20, 40, 50, 51, 73});
                const double r = Reale(*g.at(40));
                ArcoBordo(punti, Reale(*g.at(10)), Reale(*g.at(20)), r, 0, 1, Reale(*g.at(50)),
                          Reale(*g.at(51)), Intero(*g.at(73)) != 0);
            } else if (tipo == 3) {
                const auto g = c.Insieme({10, 20, 11, 21, 40, 50, 51, 73});
                ArcoBordo(punti, Reale(*g.at(10)), Reale(*g.at(20)), Reale(*g.at(11)),
                          Reale(*g.at(21)), Reale(*g.at(40)), Reale(*g.at(50)), Reale(*g.at(51)),
                          Intero(*g.at(73)) != 0);
            } else if (tipo == 4) {
                BordoSpline(c, punti);
            } else {
                throw PercorsoNonValido{};
            }
        }
    }

    // A HATCH becomes the program's hatch: the chords of each boundary path are its sides,
    // islands included (the fill and the pattern lines take every side as a boundary); a
    // solid fill or the pattern of its name, its scale and angle. One whose boundary cannot
    // be read is not taken.
    void LeggiHatchDXF(int) {
        RaccogliGruppi();
        auto testa = NuovoRecord('E', 'H');
        DatiTratteggio d;
        d.Codice = -2;
        QByteArrayView nome;
        bool solido = false;
        double quota = 0;
        size_t percorsi = Gruppi.size();
        for (size_t i = 0; i < Gruppi.size() && percorsi == Gruppi.size(); ++i) {
            const Gruppo& g = Gruppi[i];
            if (g.Codice == 91)
                percorsi = i;
            else if (g.Codice == 2)
                nome = g.Valore;
            else if (g.Codice == 70)
                solido = Intero(g) & 1;
            else if (g.Codice == 30)
                quota = Reale(g);
            else
                GruppoComune(*testa, g, true);
        }
        std::vector<std::vector<PuntoXYZ>> anelli;
        CursoreGruppi c(Gruppi, percorsi);
        try {
            const size_t n = c.Conteggio(91);
            for (size_t i = 0; i < n; ++i) {
                const qint64 tipo = c.InteroDi(92);
                anelli.emplace_back();
                if (tipo & 2)
                    PercorsoPolilinea(c, anelli.back());
                else
                    PercorsoBordi(c, anelli.back());
                const size_t fonti = c.Codice() == 97 ? c.Conteggio(97) : 0;
                for (size_t k = 0; k < fonti; ++k)
                    c.Prendi(330);
            }
        } catch (const PercorsoNonValido&) {
            NonLetta("HATCH");
            return;
        }
        const SistemaOggettoDXF sistema = SistemaOggetto();
        // The pattern's angle and scale follow the paths; its lines' own groups never use
        // these codes.
        for (size_t i = c.Posizione(); i < Gruppi.size(); ++i) {
            if (Gruppi[i].Codice == 52)
                d.Angolo =
                    NormalizzaAngolo(sistema.AngoloInMondo(Reale(Gruppi[i]) * GradiInRadianti));
            else if (Gruppi[i].Codice == 41)
                d.Scala = Reale(Gruppi[i]);
        }
        const bool modello = !solido && !Uguale(nome, "SOLID") && ModoRecord() != 10;
        if (modello)
            d.Codice = ModelloTratteggio(nome);
        CompilaTestaTratteggio(*testa, d);
        ListaInfoEntita& records = NuoveParti();
        const InfoEntita& aspetto = *testa;
        records.push_back(std::move(testa));
        for (const std::vector<PuntoXYZ>& anello : anelli)
            for (size_t i = 1; i < anello.size(); ++i) {
                PuntoXYZ a = anello[i - 1], b = anello[i];
                if (a.X == b.X && a.Y == b.Y)
                    continue;
                a.Z = b.Z = quota;
                sistema.InMondo(a.X, a.Y, a.Z);
                sistema.InMondo(b.X, b.Y, b.Z);
                auto lato = NuovoRecord('C', 'H');
                CopiaAspetto(aspetto, *lato);
                lato->X1 = a.X, lato->Y1 = a.Y, lato->Z1 = a.Z;
                lato->X2 = b.X, lato->Y2 = b.Y, lato->Z2 = b.Z;
                records.push_back(std::move(lato));
            }
        if (records.size() < 3) {
            records.clear();
            NonLetta("HATCH");
            return;
        }
        if (modello)
            ModelloDalleLinee(Testo(Rifilato(nome)), LineeModelloDXF(c.Posizione(), sistema, quota),
                              d, records);
        Accoda(records);
    }

    // The lines of a hatch's pattern from the groups collected, from `da` on: group 78 and
    // those after it, in the file's units where the hatch is drawn, in world coordinates.
    // None when the hatch gives none, or they are not whole.
    std::vector<LineaModelloNelDisegno> LineeModelloDXF(size_t da, const SistemaOggettoDXF& sistema,
                                                        double quota) {
        std::vector<LineaModelloNelDisegno> linee;
        while (da < Gruppi.size() && Gruppi[da].Codice != 78)
            ++da;
        if (da >= Gruppi.size())
            return linee;
        CursoreGruppi c(Gruppi, da);
        try {
            const size_t n = c.Conteggio(78);
            for (size_t j = 0; j < n; ++j) {
                const auto g = c.Insieme({53, 43, 44, 45, 46});
                LineaModelloNelDisegno l;
                l.Angolo =
                    NormalizzaAngolo(sistema.AngoloInMondo(Reale(*g.at(53)) * GradiInRadianti));
                double z = quota, zero = 0;
                l.BaseX = Reale(*g.at(43)), l.BaseY = Reale(*g.at(44));
                sistema.InMondo(l.BaseX, l.BaseY, z);
                l.PassoX = Reale(*g.at(45)), l.PassoY = Reale(*g.at(46));
                sistema.InMondo(l.PassoX, l.PassoY, zero);
                const size_t trattini = c.Conteggio(79);
                for (size_t k = 0; k < trattini; ++k)
                    l.Trattini.push_back(c.RealeDi(49));
                linee.push_back(std::move(l));
            }
        } catch (const PercorsoNonValido&) {
            linee.clear();
        }
        return linee;
    }

    // The pattern named `nome` that draws `linee` where they are, found in the drawing's list
    // or added to it, and the origin that puts them there, written into the head of `records`
    // (a hatch with its sides). Without lines the hatch keeps the pattern it found by name.
    static void ModelloDalleLinee(const QString& nome,
                                  const std::vector<LineaModelloNelDisegno>& linee,
                                  DatiTratteggio& d, ListaInfoEntita& records) {
        if (linee.empty() || records.size() < 2)
            return;
        d.Scala = d.Scala >= TolleranzaGeometrica ? d.Scala : 1;
        const InfoEntita& primo = *records[1];
        d.Codice = ModelloDaLineeNelDisegno(nome, linee, d.Scala, d.Angolo, primo.X1, primo.Y1,
                                            d.ScostamentoX, d.ScostamentoY);
        CompilaTestaTratteggio(*records.front(), d);
    }

    // Scale, angle and pattern base point of hatches, areas and faces.
    static void LeggiModello(DatiTratteggio& d, const Gruppo& g) {
        if (g.Codice == 40)
            d.Scala = Reale(g);
        else if (g.Codice == 50)
            d.Angolo = Reale(g);
        else if (g.Codice == 41)
            d.ScostamentoX = Reale(g);
        else if (g.Codice == 42)
            d.ScostamentoY = Reale(g);
    }

    // Head groups of areas and faces; the 62 colour fills too unless a 63 is given.
    void TestaArea(InfoEntita& testa, bool& riempimento) {
        DatiTratteggio modello{testa.TipoLinea, testa.Misura, testa.Angolo1, testa.X1, testa.Y1};
        for (const Gruppo& g : Gruppi) {
            switch (g.Codice) {
            case 6:
                if (ModoRecord() != 10)
                    testa.Fattore =
                        static_cast<double>(CodiceTipoLinea(g.Valore).value_or(TipoLineaDaLayer));
                break;
            case 7:
                if (ModoRecord() != 10)
                    testa.TipoLinea = ModelloTratteggio(g.Valore);
                break;
            case 62:
            case 420:
                GruppoComune(testa, g, true);
                if (!riempimento)
                    testa.Angolo2 = static_cast<double>(testa.Colore);
                break;
            case 63:
                testa.Angolo2 = static_cast<double>(Colore(g, true, true));
                riempimento = true;
                break;
            case 421:
                testa.Angolo2 = static_cast<double>(ColoreTrue(g));
                riempimento = true;
                break;
            default:
                if (!GruppoComune(testa, g, true))
                    LeggiModello(modello, g);
                break;
            }
        }
        testa.Misura = modello.Scala;
        testa.Angolo1 = modello.Angolo;
        testa.X1 = modello.ScostamentoX;
        testa.Y1 = modello.ScostamentoY;
    }

    void LeggiAreaDXF(int lettera) {
        RaccogliGruppi();
        ListaInfoEntita& records = NuoveParti();
        auto testa = NuovoRecord('E', static_cast<char>(lettera));
        testa->Misura = 1;
        testa->Fattore = -1;
        testa->Angolo2 = -1;
        bool riempimento = false;
        TestaArea(*testa, riempimento);
        records.push_back(std::move(testa));
        LeggiBordi(records, static_cast<char>(lettera), true);
        if (lettera == 'R') {
            const int riga = Accoda(records);
            if (NelDisegno())
                UltimaArea = riga;
            return;
        }
        // An inner border belongs to the last area read into the drawing.
        if (UltimaArea < 0 || !NelDisegno() ||
            UltimaArea >= static_cast<int>(StatoCAD.ListaEntita.size()))
            return;
        InfoEntita& area = *StatoCAD.ListaEntita[UltimaArea];
        if (!area.BordiInterni)
            area.BordiInterni = std::make_unique<ListaInfoEntita>();
        for (auto& record : records)
            area.BordiInterni->push_back(std::move(record));
    }

    void LeggiFaccia3DDXF(int) {
        RaccogliGruppi();
        auto testa = NuovoRecord('E', 'F');
        testa->Misura = 1;
        testa->Fattore = -1;
        testa->Angolo2 = -1;
        testa->TipoLinea = TipoLineaDaBlocco;
        const double z = ModoRecord() == 10 ? QuotaIgnota
                                            : StatoCAD.QuotaDefault +
                                                  (StatoCAD.UcsAttivo ? StatoCAD.UcsOrigineZ : 0);
        double angoli[4][3] = {{0, 0, z}, {0, 0, z}, {0, 0, z}, {0, 0, z}};
        bool presente[4] = {false, false, false, false};
        for (const Gruppo& g : Gruppi) {
            if (g.Codice >= 10 && g.Codice <= 33 && g.Codice % 10 <= 3) {
                const int n = g.Codice % 10;
                angoli[n][g.Codice / 10 - 1] = Reale(g);
                if (g.Codice / 10 == 1)
                    presente[n] = true;
            }
        }
        bool riempimento = false;
        TestaArea(*testa, riempimento);
        const int spigoli = presente[0] + presente[1] + presente[2] + presente[3];
        AccodaFaccia3D(std::move(testa), angoli, spigoli);
    }

    // The head of a 3-D face of a mesh, with the look of the record that stands for it:
    // the fill pattern of a 3DFACE without group 7, the edges in the record's line type,
    // the record's colour filling it when it has one of its own.
    std::unique_ptr<InfoEntita> TestaFaccia(const InfoEntita& aspetto) {
        auto testa = NuovoRecord('E', 'F');
        CopiaAspetto(aspetto, *testa);
        testa->Misura = 1;
        testa->TipoLinea = TipoLineaDaBlocco;
        testa->Fattore = static_cast<double>(aspetto.TipoLinea);
        testa->Angolo2 =
            aspetto.Colore == ColoreDaLayer ? -1.0 : static_cast<double>(aspetto.Colore);
        return testa;
    }

    // A 3-D face from its head and three or four corners (a fourth equal to the third
    // makes a triangle): the head and one side per edge. Fewer corners make no face.
    void AccodaFaccia3D(std::unique_ptr<InfoEntita> testa, const double angoli[4][3], int spigoli) {
        if (spigoli < 3)
            return;
        std::vector<int> ordine = {0, 1, 2};
        if (spigoli == 4 && QuartoAngolo(angoli))
            ordine.push_back(3);
        ListaInfoEntita& records = LatiAgliAngoli(std::move(testa), 'F', angoli, ordine);
        for (size_t i = 1; i < records.size(); ++i) {
            records[i]->TipoLinea = TipoLineaDaBlocco;
            records[i]->Colore = ColoreDaLayer;
        }
        Accoda(records);
    }

    // Whether a fourth corner differs from the third: one equal to it makes a triangle.
    static bool QuartoAngolo(const double angoli[4][3]) {
        return angoli[3][0] != angoli[2][0] || angoli[3][1] != angoli[2][1] ||
               angoli[3][2] != angoli[2][2];
    }

    // The head and the sides of kind `tipo` joining the corners in `ordine`, the last back to
    // the first, each with the head's look and fill colour.
    ListaInfoEntita& LatiAgliAngoli(std::unique_ptr<InfoEntita> testa, char tipo,
                                    const double angoli[4][3], const std::vector<int>& ordine) {
        ListaInfoEntita& records = NuoveParti();
        const InfoEntita& modello = *testa;
        records.push_back(std::move(testa));
        for (size_t i = 0; i < ordine.size(); ++i) {
            const double* a = angoli[ordine[i]];
            const double* b = angoli[ordine[(i + 1) % ordine.size()]];
            auto lato = NuovoRecord('C', tipo);
            CopiaAspetto(modello, *lato);
            lato->Angolo2 = modello.Angolo2;
            lato->X1 = a[0], lato->Y1 = a[1], lato->Z1 = a[2];
            lato->X2 = b[0], lato->Y2 = b[1], lato->Z2 = b[2];
            records.push_back(std::move(lato));
        }
        return records;
    }

    // Default look of an insert: the current layer, colour by block.
    InfoEntita AspettoInserimento(qint64 colore) const {
        InfoEntita aspetto;
        aspetto.Layer = StatoCAD.LayerCorrente;
        aspetto.Colore = colore;
        aspetto.Handle = CreaHandle(0);
        return aspetto;
    }

    // Placed in its object system: seen from below, the block is mirrored.
    void PiazzaInSistema(PiazzamentoBlocco& p) const {
        const SistemaOggettoDXF sistema = SistemaOggetto();
        if (sistema.Mondo())
            return;
        sistema.InMondo(p.X, p.Y, p.Z);
        p.Rotazione = NormalizzaAngolo(sistema.AngoloInMondo(p.Rotazione));
        if (sistema.Rovesciato()) {
            p.ScalaY = -p.ScalaY;
            p.ScalaZ = -p.ScalaZ;
        }
    }

    // Appends an insert of block `nome` with the look and placement given, and what it stands
    // for (`flag`, `gruppi`: the entity's own groups); in the drawing it is counted and
    // measured. Inside a definition it stays a part of it, its attributes not kept.
    int AccodaInserimento(const QString& nome, const InfoEntita& aspetto,
                          const PiazzamentoBlocco& p, bool attributi, qint32 flag,
                          const QString& gruppi) {
        ListaInfoEntita& lista = Lista();
        const int riga = static_cast<int>(lista.size());
        AggiungiInserimentoBlocco(lista, nome, aspetto.NomeLayer, p, attributi ? 1 : 0,
                                  aspetto.Handle & 0xFFFFFFFF,
                                  {.Layer = static_cast<int>(aspetto.Layer),
                                   .Colore = static_cast<int>(aspetto.Colore),
                                   .Nascosto = aspetto.Nascosto,
                                   .Gruppo = Importa,
                                   .CodiceComando = CodiceAnnullaImportazione,
                                   .IdOperazione = IdGruppo});
        lista[riga]->Flag = flag;
        lista[riga]->Descrizione = gruppi;
        if (NelBlocco) {
            lista[riga]->Ruolo = 'C';
            lista[riga]->Sottotipo = 0;
            if (attributi)
                while (ProssimaParte("ATTRIB")) {
                }
            return riga;
        }
        if (attributi)
            while (ProssimaParte("ATTRIB"))
                lista.push_back(RecordTesto(-5));
        if (NelDisegno()) {
            ++StatoCAD.ContatoreEntita;
            CalcolaIngombroBlocco(riga, StatoCAD.ContatoreEntita);
        }
        return riga;
    }

    void LeggiInserimentoDXF(int) {
        RaccogliGruppi();
        PiazzamentoBlocco p;
        InfoEntita aspetto = AspettoInserimento(ColoreDaBlocco);
        QString nome;
        bool attributi = false;
        for (const Gruppo& g : Gruppi) {
            if (GruppoComune(aspetto, g, true))
                continue;
            switch (g.Codice) {
            case 2:
                nome = Testo(g.Valore);
                break;
            case 10:
                p.X = Reale(g);
                break;
            case 20:
                p.Y = Reale(g);
                break;
            case 30:
                p.Z = Reale(g);
                break;
            case 41:
                p.ScalaX = Reale(g);
                break;
            case 42:
                p.ScalaY = Reale(g);
                break;
            case 43:
                p.ScalaZ = Reale(g);
                break;
            case 50:
                p.Rotazione = Reale(g) * GradiInRadianti;
                break;
            case 66:
                attributi = Intero(g) == 1;
                break;
            default:
                break;
            }
        }
        if (aspetto.Colore == 0)
            aspetto.Colore = ColoreDaBlocco;
        PiazzaInSistema(p);
        AccodaInserimento(nome, aspetto, p, attributi, 0, QString());
    }

    // ----- dimensions, leaders and solids of other programs -------------------------------
    // The groups of the entity collected that it keeps beyond what its insert holds.
    QString GruppiConservati() {
        std::vector<GruppoConservato> gruppi;
        for (const Gruppo& g : Gruppi)
            if (GruppoDaConservare(g.Codice))
                gruppi.push_back({g.Codice, Testo(g.Valore)});
        return ComponiGruppiConservati(gruppi);
    }

    // A DIMENSION is the insert of its block, which holds its lines, arrows and text as the
    // program that wrote it drew them, placed at the origin of the dimension's plane; the
    // dimension's own groups stay with the insert. Without a block (none named, or none of
    // that name in the file) it is drawn here from its definition points and its style, into
    // a definition of its own that a save writes as its block.
    void LeggiQuotaDXF(int) {
        RaccogliGruppi();
        InfoEntita aspetto = AspettoInserimento(ColoreDaLayer);
        QString nome;
        for (const Gruppo& g : Gruppi)
            if (!GruppoComune(aspetto, g, true) && g.Codice == 2)
                nome = Testo(Rifilato(g.Valore));
        if (ModoRecord() == 10)
            return;
        const QString gruppi = GruppiConservati();
        if (nome.isEmpty() || CercaBlocco(nome) < 0) {
            const std::optional<DisegnoQuota> disegno =
                DisegnaQuotaSenzaBlocco(ScomponiGruppiConservati(gruppi), ImpostazioniDellaQuota());
            if (!disegno) {
                NonLetta("DIMENSION");
                return;
            }
            ListaInfoEntita parti = PartiQuota(*disegno);
            if (NelBlocco) {
                for (auto& parte : parti)
                    StatoCAD.ListaBlocchi.push_back(std::move(parte));
                return;
            }
            nome = NomeDefinizioneNuova(QStringLiteral("*D"));
            CreaDefinizioneBlocco(nome, QString(), LayerDi("0"), 0, 0, 0, 0);
            StatoCAD.ListaBlocchi.back()->Operazione = IdGruppo;
            for (auto& parte : parti)
                StatoCAD.ListaBlocchi.push_back(std::move(parte));
        }
        PiazzamentoBlocco p;
        PiazzaInSistema(p);
        AccodaInserimento(nome, aspetto, p, false, InserimentoQuotaDXF, gruppi);
    }

    // The settings of the dimension whose groups were collected: those of its style (the
    // standard one when it names none), as its own extended data overrides them.
    ImpostazioniQuota ImpostazioniDellaQuota() {
        ImpostazioniQuota impostazioni;
        QString stile = QStringLiteral("STANDARD");
        for (const Gruppo& g : Gruppi)
            if (g.Codice == 3)
                stile = Testo(Rifilato(g.Valore));
        for (const auto& s : StatoCAD.ListaStiliQuota)
            if (s->Nome.compare(stile, Qt::CaseInsensitive) == 0)
                ApplicaGruppiStileQuota(impostazioni, ScomponiGruppiConservati(s->Gruppi));
        // ACAD's DSTYLE list: a 1070 names a setting, the group after it gives its value.
        std::vector<GruppoConservato> proprie;
        bool stileQuota = false, inElenco = false;
        int variabile = -1;
        for (const Gruppo& g : Gruppi) {
            if (g.Codice == 1001) {
                inElenco = false, stileQuota = Uguale(g.Valore, "ACAD");
            } else if (g.Codice == 1000 && stileQuota && !inElenco) {
                inElenco = Uguale(g.Valore, "DSTYLE");
            } else if (inElenco && g.Codice == 1070 && variabile < 0) {
                variabile = static_cast<int>(Intero(g));
            } else if (inElenco && variabile >= 0 && g.Codice >= 1000) {
                proprie.push_back({variabile, Testo(Rifilato(g.Valore))});
                variabile = -1;
            }
        }
        ApplicaGruppiStileQuota(impostazioni, proprie);
        return impostazioni;
    }

    // The records of a dimension drawn here: on layer "0" and by block, so that they take the
    // dimension's layer and colour; its text a multiline text centred on its point.
    ListaInfoEntita PartiQuota(const DisegnoQuota& disegno) {
        const auto parte = [this](char ruolo, char tipo) { return ParteDefinizione(ruolo, tipo); };
        ListaInfoEntita parti;
        for (const auto& [a, b] : disegno.Linee) {
            auto linea = parte('E', 'L');
            linea->X1 = a.X, linea->Y1 = a.Y, linea->Z1 = a.Z;
            linea->X2 = b.X, linea->Y2 = b.Y, linea->Z2 = b.Z;
            parti.push_back(std::move(linea));
        }
        for (const ArcoQuota& a : disegno.Archi) {
            auto arco = parte('E', 'A');
            arco->X1 = a.Centro.X, arco->Y1 = a.Centro.Y, arco->Z1 = a.Centro.Z;
            arco->Misura = a.Raggio;
            arco->Angolo1 = a.Inizio;
            arco->Angolo2 = a.Fine;
            NormalizzaAngoliArco(arco->Angolo1, arco->Angolo2);
            parti.push_back(std::move(arco));
        }
        for (const auto& freccia : disegno.Frecce)
            AccodaFreccia(parti, freccia);
        if (!disegno.Testo.isEmpty() && disegno.AltezzaTesto > 0) {
            constexpr int MezzoCentro = 5;
            DatiTesto d;
            d.Sottotipo = 1;
            d.Testo = disegno.Testo;
            d.Rotazione = disegno.RotazioneTesto;
            d.Stile = std::max(0, CercaStileTesto(QStringLiteral("STANDARD"), StatoCAD.ListaStili));
            d.X1 = disegno.PuntoTesto.X, d.Y1 = disegno.PuntoTesto.Y, d.Z1 = disegno.PuntoTesto.Z;
            AttaccaTestoMultiplo(d, MezzoCentro, disegno.AltezzaTesto);
            d.X2 = d.X1, d.Y2 = d.Y1 + disegno.AltezzaTesto, d.Z2 = d.Z1;
            auto testo = parte('E', 'T');
            CompilaTesto(*testo, d);
            testo->Angolo2 = 1;
            testo->Allineamento = MezzoCentro;
            parti.push_back(std::move(testo));
        }
        return parti;
    }

    // The size of a leader's arrow: the size and scale of its dimension style (the standard
    // ones when the style is unknown), as its own extended data overrides them.
    double DimensioneFreccia(const QString& stile) const {
        DatiFreccia d = FrecceStili.value(stile.toUpper());
        bool stileQuota = false, inElenco = false;
        int variabile = 0;
        for (const Gruppo& g : Gruppi) {
            if (g.Codice == 1001)
                inElenco = false, stileQuota = Uguale(g.Valore, "ACAD");
            else if (g.Codice == 1000 && stileQuota)
                inElenco = Uguale(g.Valore, "DSTYLE");
            else if (g.Codice == 1070 && inElenco)
                variabile = static_cast<int>(Intero(g));
            else if (g.Codice == 1040 && inElenco && (variabile == 40 || variabile == 41))
                (variabile == 41 ? d.Dimensione : d.Scala) = Reale(g);
        }
        // A scale of 0 stands for the scale of a layout's viewport: the drawing's own is 1.
        return d.Dimensione * (d.Scala > 0 ? d.Scala : 1);
    }

    // A LEADER is the insert of a definition made here of its path (straight, or the curve
    // through its vertices) and of the arrow at its first vertex, placed at the origin; its own
    // groups stay with the insert. Inside a definition its lines join that definition.
    void LeggiDirettriceDXF(int) {
        RaccogliGruppi();
        InfoEntita aspetto = AspettoInserimento(ColoreDaLayer);
        std::vector<PuntoXYZ> vertici;
        bool freccia = true, curva = false;
        QString stile;
        for (const Gruppo& g : Gruppi) {
            if (g.Codice >= 1000 || GruppoComune(aspetto, g, true))
                continue;
            if (g.Codice == 10)
                vertici.push_back({Reale(g), 0, 0});
            else if ((g.Codice == 20 || g.Codice == 30) && !vertici.empty())
                (g.Codice == 20 ? vertici.back().Y : vertici.back().Z) = Reale(g);
            else if (g.Codice == 71)
                freccia = Intero(g) != 0;
            else if (g.Codice == 72)
                curva = Intero(g) == 1;
            else if (g.Codice == 3)
                stile = Testo(Rifilato(g.Valore));
        }
        // The extraction of entities takes no definition of its own.
        if (ModoRecord() == 10)
            return;
        if (vertici.size() < 2) {
            NonLetta("LEADER");
            return;
        }
        ListaInfoEntita parti =
            PartiDirettrice(vertici, curva, freccia ? DimensioneFreccia(stile) : 0);
        if (NelBlocco) {
            for (auto& parte : parti)
                StatoCAD.ListaBlocchi.push_back(std::move(parte));
            return;
        }
        const QString nome = NomeDefinizioneNuova(QStringLiteral("*DIRETTRICE"));
        CreaDefinizioneBlocco(nome, QString(), LayerDi("0"), 0, 0, 0, 0);
        StatoCAD.ListaBlocchi.back()->Flag = DefinizioneDirettriceDXF;
        StatoCAD.ListaBlocchi.back()->Operazione = IdGruppo;
        for (auto& parte : parti)
            StatoCAD.ListaBlocchi.push_back(std::move(parte));
        AccodaInserimento(nome, aspetto, PiazzamentoBlocco{}, false, InserimentoDirettriceDXF,
                          GruppiConservati());
    }

    // A name of the prefix that no definition bears yet.
    QString NomeDefinizioneNuova(const QString& prefisso) {
        QString nome;
        do
            nome = prefisso + QString::number(++DefinizioniNuove);
        while (CercaBlocco(nome) >= 0);
        return nome;
    }

    // The records of a leader's definition: on layer "0" and by block, so that they take the
    // leader's layer and colour. Its path through the vertices, and an arrow `freccia` long
    // (none when 0) pointing at the first vertex, a third as wide as it is long.
    ListaInfoEntita PartiDirettrice(const std::vector<PuntoXYZ>& vertici, bool curva,
                                    double freccia) {
        const auto parte = [this](char ruolo, char tipo) { return ParteDefinizione(ruolo, tipo); };
        ListaInfoEntita parti;
        parti.push_back(parte('E', 'O'));
        std::vector<PuntoXYZ> percorso = vertici;
        if (curva) {
            const PuntoXYZ inizio{vertici[1].X - vertici[0].X, vertici[1].Y - vertici[0].Y,
                                  vertici[1].Z - vertici[0].Z};
            const size_t n = vertici.size();
            const PuntoXYZ fine{vertici[n - 1].X - vertici[n - 2].X,
                                vertici[n - 1].Y - vertici[n - 2].Y,
                                vertici[n - 1].Z - vertici[n - 2].Z};
            CurvaBSpline spline = InterpolaPuntiPassaggio(vertici, &inizio, &fine);
            const std::vector<PuntoXYZ> punti = AppiattisciBSpline(spline, TolleranzaCorde());
            if (punti.size() >= 2)
                percorso = punti;
        }
        for (const PuntoXYZ& v : percorso) {
            parti.push_back(parte('C', 'O'));
            parti.back()->X1 = v.X, parti.back()->Y1 = v.Y, parti.back()->Z1 = v.Z;
        }
        const double dx = vertici[0].X - vertici[1].X, dy = vertici[0].Y - vertici[1].Y;
        const double lunga = std::hypot(dx, dy);
        if (!(freccia > 0) || !(lunga > 0) || !std::isfinite(freccia))
            return parti;
        const double ux = dx / lunga, uy = dy / lunga, mezza = freccia / 6;
        const double bx = vertici[0].X - ux * freccia, by = vertici[0].Y - uy * freccia;
        AccodaFreccia(parti, {vertici[0],
                              {bx - uy * mezza, by + ux * mezza, vertici[0].Z},
                              {bx + uy * mezza, by - ux * mezza, vertici[0].Z}});
        return parti;
    }

    // A record of a definition made here for a leader or a dimension: on layer "0" and by
    // block, so that it takes the insert's layer and colour.
    std::unique_ptr<InfoEntita> ParteDefinizione(char ruolo, char tipo) {
        auto r = NuovoRecord(ruolo, tipo);
        r->Layer = LayerDi("0");
        r->Colore = ColoreDaBlocco;
        r->TipoLinea = TipoLineaDaBlocco;
        return r;
    }

    // An arrow of such a definition: a triangle filled in the insert's colour, written as the
    // SOLID every reader draws.
    void AccodaFreccia(ListaInfoEntita& parti, const std::array<PuntoXYZ, 3>& angoli) {
        auto testa = ParteDefinizione('E', 'R');
        testa->TipoLinea = -2;
        testa->Misura = 1;
        testa->Fattore = TipoLineaDaBlocco;
        testa->Angolo2 = ColoreDaBlocco;
        testa->Sottotipo = AreaDaSolidoDXF;
        parti.push_back(std::move(testa));
        for (size_t i = 0; i < angoli.size(); ++i) {
            auto lato = ParteDefinizione('C', 'R');
            lato->Angolo2 = ColoreDaBlocco;
            const PuntoXYZ &a = angoli[i], &b = angoli[(i + 1) % angoli.size()];
            lato->X1 = a.X, lato->Y1 = a.Y, lato->Z1 = a.Z;
            lato->X2 = b.X, lato->Y2 = b.Y, lato->Z2 = b.Z;
            parti.push_back(std::move(lato));
        }
    }

    // A SOLID, or a TRACE, is an area filled in its colour, of three or four corners in its
    // object system: a fourth that differs from the third fills between the second and the
    // third, so the outline runs through the corners 1, 2, 4, 3. The area says what it was.
    void LeggiSolidoDXF(int traccia) {
        RaccogliGruppi();
        auto testa = NuovoRecord('E', 'R');
        double angoli[4][3] = {};
        bool presente[4] = {false, false, false, false};
        for (const Gruppo& g : Gruppi) {
            if (GruppoComune(*testa, g, true))
                continue;
            if (g.Codice >= 10 && g.Codice <= 33 && g.Codice % 10 <= 3) {
                angoli[g.Codice % 10][g.Codice / 10 - 1] = Reale(g);
                presente[g.Codice % 10] = presente[g.Codice % 10] || g.Codice / 10 == 1;
            }
        }
        const SistemaOggettoDXF sistema = SistemaOggetto();
        for (auto& angolo : angoli)
            sistema.InMondo(angolo[0], angolo[1], angolo[2]);
        std::vector<int> ordine = {0, 1};
        if (presente[3] && QuartoAngolo(angoli))
            ordine.push_back(3);
        ordine.push_back(2);
        if (!presente[0] || !presente[1] || !presente[2]) {
            NonLetta(traccia ? "TRACE" : "SOLID");
            return;
        }
        testa->TipoLinea = -2;
        testa->Misura = 1;
        testa->Fattore = TipoLineaDaLayer;
        testa->Angolo2 = static_cast<double>(testa->Colore);
        testa->Sottotipo = traccia ? AreaDaTracciaDXF : AreaDaSolidoDXF;
        Accoda(LatiAgliAngoli(std::move(testa), 'R', angoli, ordine));
    }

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
    int UltimaArea = -1;
    // The arrow size and scale of each dimension style of the file, by name in upper case.
    struct DatiFreccia {
        double Dimensione = 0.18;
        double Scala = 1;
    };
    QHash<QString, DatiFreccia> FrecceStili;
    int DefinizioniNuove = 0; // definitions made here for leaders and dimensions so far
    // A section that may change an entity's extents came after entities were measured.
    bool MisuraScaduta = false;

  public:
    // Where an extraction names the entities it leaves out; null: any fault ends the reading.
    QList<EntitaScartataDXF>* Scartate = nullptr;
    // The fonts of text styles that could not be had, as the drawing names them.
    QStringList FontiMancanti;
};

// One line of the message list names every font the styles name and the installation lacks:
// a drawing from another program opens at once, without a box to close first.
void SegnalaFontiMancanti(const QStringList& fonti) {
    if (fonti.isEmpty())
        return;
    ScriviMessaggio(TraduciFormato("Fonti non disponibili, sostituite con la fonte predefinita: %s",
                                   {fonti.join(", ")}));
}

bool DxfBinario(const QByteArray& dati) {
    return dati.startsWith("AutoCAD Binary DXF");
}

} // namespace

bool LeggiFileDXF(int modo, const QString& nomeFile, ListaInfoEntita& lista, const QString& filtro,
                  QString& errore, int importa, int idGruppo, QList<EntitaScartataDXF>* scartate) {
    if (modo == 0)
        StatoCAD.DisegnoModificato = false;
    StatoCAD.ConservaHandle = false;
    QFile file(nomeFile);
    if (!file.open(QIODevice::ReadOnly)) {
        errore = TraduciFormato("Impossibile aprire il file %s", {nomeFile});
        return false;
    }
    // The file is mapped rather than copied: a drawing of tens of megabytes is read once.
    const qint64 dimensione = file.size();
    uchar* mappa = dimensione > 0 ? file.map(0, dimensione) : nullptr;
    if (mappa)
        MappaDaLeggere(reinterpret_cast<const char*>(mappa), size_t(dimensione));
    const QByteArray dati = mappa ? QByteArray::fromRawData(reinterpret_cast<const char*>(mappa),
                                                            static_cast<qsizetype>(dimensione))
                                  : file.readAll();
    if (DxfBinario(dati)) {
        errore = Traduci(
            "Il file e' un DXF binario: si possono leggere solo file DXF in formato testo (ASCII)");
        return false;
    }
    if (modo == 0)
        InizializzaNuovoDisegno();
    bool letto = false;
    LettoreDXF lettore(modo, dati, mappa != nullptr, lista, filtro, importa, idGruppo);
    lettore.Scartate = scartate;
    try {
        lettore.Leggi();
        letto = true;
        errore.clear();
    } catch (const ErroreDXF& e) {
        errore = e.Messaggio;
    } catch (const std::exception& e) {
        errore = QString::fromLocal8Bit(e.what());
    }
    StatoCAD.ConservaHandle = false;
    UI().NascondiBarraStato();
    // After a failed read its error is the one thing to tell.
    if (letto)
        SegnalaFontiMancanti(lettore.FontiMancanti);
    if (letto && modo == 0)
        RegistraFormatoFileDXF(nomeFile, lettore.Formato());
    return letto;
}

bool LeggiFileDXF(int modo, const QString& nomeFile, QString& errore) {
    return LeggiFileDXF(modo, nomeFile, StatoCAD.ListaEntita, QStringLiteral("*"), errore, 0, 0);
}
