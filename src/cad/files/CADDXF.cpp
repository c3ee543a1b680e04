#include "cad/files/CADDXF.h"

#include "cad/files/CADBlocchi.h"
#include "foundation/CADColori.h"
#include "foundation/CADFileStili.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADSospensione.h"
#include "foundation/FunzioniVarie.h"
#include "foundation/stringhe.h"
#include "platform/Codifica.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace {

constexpr double GradiInRadianti = std::numbers::pi / 180;
constexpr double DuePi = 2 * std::numbers::pi;
constexpr double QuotaIgnota = 999999.999;
constexpr qint64 BloccoProgresso = 20480;
constexpr int PassoProgresso = 50;
constexpr size_t MassimoElementiTipoLinea = 150;
constexpr double LimiteEstensione = 1e10;

// A fault that stops the reading; its text reaches the caller.
struct ErroreDXF {
    QString Messaggio;
};

QString Testo(QByteArrayView valore) {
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

struct Gruppo {
    int Codice = 0;
    QByteArrayView Valore;
    int Riga = 0; // line of the value, for messages
};

ErroreDXF NumeroNonValido(const Gruppo& g) {
    const QByteArrayView v = Rifilato(g.Valore);
    return ErroreDXF{TraduciFormato(
        "'%s' non e' un valore numerico valido (riga %s)",
        {Testo(v.first(std::min<qsizetype>(v.size(), 40))), QString::number(g.Riga)})};
}

// The value as a number; anything else stops the reading.
template <class T> T Numero(const Gruppo& g) {
    const QByteArrayView v = Rifilato(g.Valore);
    const char* inizio = v.data();
    const char* fine = inizio + v.size();
    if (inizio != fine && *inizio == '+')
        ++inizio;
    T valore{};
    const auto [ptr, ec] = std::from_chars(inizio, fine, valore);
    if (v.isEmpty() || ec != std::errc() || ptr != fine)
        throw NumeroNonValido(g);
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(valore))
            throw NumeroNonValido(g);
    return valore;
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
            throw ErroreDXF{TraduciFormato(
                "Codice di gruppo non valido alla riga %s: \"%s\"",
                {QString::number(numero), Testo(v.first(std::min<qsizetype>(v.size(), 40)))})};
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

// Line-type value of a record from a row of the line-type list.
qint64 ConvertiPosizioneInTipoLinea(int posizione) {
    if (posizione == 0)
        return TipoLineaDaLayer;
    if (posizione == 1)
        return TipoLineaDaBlocco;
    return posizione - 2;
}

class LettoreDXF {
  public:
    LettoreDXF(int modo, const QByteArray& dati, ListaInfoEntita& lista, const QString& filtro,
               int importa, int idGruppo)
        : Modo(modo), G(dati), Destinazione(lista), Filtro(filtro.trimmed().toUpper()),
          Importa(importa), IdGruppo(idGruppo), Dimensione(dati.size()) {}

    void Leggi() {
        bool sezioni = false;
        while (G.Prossimo()) {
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
        if (Uguale(nome, "HEADER") && Modo == 0)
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
    }

    // ----- header ---------------------------------------------------------------------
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
    static ElementoTipoLinea ElementoDa(QByteArrayView valore) {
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
        for (const Gruppo& g : Gruppi) {
            if (g.Codice == 2) {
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
        for (const Gruppo& g : Gruppi) {
            switch (g.Codice) {
            case 2:
                nome = Testo(Rifilato(g.Valore)).toUpper();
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
        AggiungiLayer(nome, static_cast<int>(colore), tipoLinea, StatoCAD.ListaLayer, congelato);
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
        stile->Fonte = -1;
        bool forma = false;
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
                // An empty value names no font: the style keeps the default one.
                if (const QString fonte = Testo(Rifilato(g.Valore)); !fonte.isEmpty()) {
                    stile->Fonte = FonteStile(fonte);
                    fonteMancante = stile->Fonte ? QString() : fonte;
                    if (!stile->Fonte)
                        stile->Fonte = -1;
                }
                break;
            default:
                break;
            }
        }
        if (forma || stile->Nome.isEmpty())
            return;
        // A font that is not to be had: the style takes the default one, and the name, as the
        // drawing writes it, joins the one message given at the end of the read.
        if (!fonteMancante.isEmpty() && !FontiMancanti.contains(fonteMancante, Qt::CaseInsensitive))
            FontiMancanti.append(fonteMancante);
        const int esistente = CercaStileTesto(stile->Nome, StatoCAD.ListaStili);
        if (esistente < 0)
            StatoCAD.ListaStili.push_back(std::move(stile));
        else if (Modo == 0)
            StatoCAD.ListaStili[esistente] = std::move(stile);
    }

    // The shape font of that name with extension ".FNT" in the data folder: found in the
    // font list or loaded; its reference, or 0 when it is not to be had.
    static int FonteForma(const QString& nome) {
        const QString file =
            StatoCAD.CartellaTipi + QFileInfo(nome).completeBaseName().toUpper() + ".FNT";
        int indice = CercaFonte(file);
        if (indice < 0 && EsisteFile(RisolviPercorso(file))) {
            CaricaFileFonte(file);
            indice = CercaFonte(file);
        }
        return indice >= 0 ? indice + 1 : 0;
    }

    // An installed font, by its file or by its family and style.
    static int FonteTrueType(const QString& nome) {
        const int riga = CercaFonteSistema(nome);
        return riga >= 0 ? -(riga + 1) : 0;
    }

    // The font reference of a group 3 value; 0 when the font is not to be had.
    static int FonteStile(const QString& valore) {
        const QString estensione = QFileInfo(valore).suffix().toUpper();
        if (estensione == QStringLiteral("SHX") || estensione == QStringLiteral("FNT"))
            return FonteForma(valore);
        if (estensione == QStringLiteral("TTF"))
            return FonteTrueType(valore);
        if (estensione.isEmpty()) {
            if (const int fonte = FonteForma(valore))
                return fonte;
            return FonteTrueType(valore);
        }
        return 0;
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
                nomeLayer = Testo(Rifilato(g.Valore)).toUpper();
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
            if (!Uguale(tipo, "MTEXT") && !Uguale(tipo, "INTBORDER"))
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
            LeggiEntita(tipo, false);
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
        };
        for (const Lettore& lettore : lettori) {
            if (!Uguale(tipo, lettore.Nome))
                continue;
            if (blocco || Filtro == QStringLiteral("*") ||
                Filtro.contains(QLatin1Char(lettore.Lettera)))
                (this->*lettore.Leggi)(lettore.Argomento);
            return;
        }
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
            trovato = Layer.insert(chiave, AggiungiLayer(Testo(chiave).toUpper(), 0xFFFFFF, 2,
                                                         StatoCAD.ListaLayer, 0));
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
            if (ModoRecord() != 10) {
                const int posizione =
                    CercaTipoLinea(Testo(Rifilato(g.Valore)), StatoCAD.ListaTipiLinea);
                r.TipoLinea =
                    posizione < 0 ? TipoLineaDaLayer : ConvertiPosizioneInTipoLinea(posizione);
            }
            return true;
        case 62:
            r.Colore = Colore(g, true, daBlocco);
            return true;
        case 420:
            r.Colore = ColoreTrue(g);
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
        for (const Gruppo& g : Gruppi)
            if (!GruppoComune(*r, g, false))
                Coordinata(g, 0, r->X1, r->Y1, r->Z1);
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

    void LeggiCerchioDXF(int) {
        RaccogliGruppi();
        auto r = NuovoRecord('E', 'C');
        r->Z1 = QuotaMancante();
        for (const Gruppo& g : Gruppi)
            if (!GruppoComune(*r, g, true) && !Coordinata(g, 0, r->X1, r->Y1, r->Z1) &&
                g.Codice == 40)
                r->Misura = Reale(g);
        r->X2 = r->X1 + r->Misura;
        r->Y2 = r->Y1;
        r->Z2 = r->Z1;
        AccodaUno(std::move(r));
    }

    void LeggiArcoDXF(int) {
        RaccogliGruppi();
        auto r = NuovoRecord('E', 'A');
        r->Z1 = QuotaMancante();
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
        if (r->Angolo2 <= r->Angolo1)
            r->Angolo2 += DuePi;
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
        AccodaUno(std::move(r));
    }

    // Text, multiline text, attribute, attribute definition; subtype -5 is an attribute
    // of the insert just read, appended as its continuation.
    std::unique_ptr<InfoEntita> RecordTesto(int sottotipo) {
        auto r = NuovoRecord(sottotipo == -5 ? 'C' : 'E', 'T');
        r->Z1 = QuotaMancante();
        r->Misura = 1;
        r->Fattore = 1;
        r->Angolo2 = 1;
        r->Sottotipo = sottotipo;
        QString stile;
        for (const Gruppo& g : Gruppi) {
            if (GruppoComune(*r, g, true) || Coordinata(g, 0, r->X1, r->Y1, r->Z1))
                continue;
            switch (g.Codice) {
            case 40:
                r->Misura = Reale(g);
                break;
            case 41:
                r->Fattore = Reale(g);
                break;
            case 50:
                r->Angolo1 = Reale(g) * GradiInRadianti;
                break;
            case 1:
                r->Testo += Testo(g.Valore);
                break;
            case 3:
                if (sottotipo == 6)
                    r->Richiesta = Testo(g.Valore);
                else
                    r->Testo += Testo(g.Valore);
                break;
            case 2:
                if (sottotipo == 5 || sottotipo == 6 || sottotipo == -5)
                    r->Etichetta = Testo(g.Valore);
                break;
            case 70:
                if (sottotipo == 5 || sottotipo == 6 || sottotipo == -5)
                    r->Flag = static_cast<qint32>(Intero(g));
                break;
            case 7:
                if (ModoRecord() != 10)
                    stile = Testo(Rifilato(g.Valore));
                break;
            default:
                break;
            }
        }
        r->X2 = r->X1;
        r->Y2 = r->Y1 + r->Misura;
        r->Z2 = r->Z1;
        int indice = stile.isEmpty() ? -1 : CercaStileTesto(stile, StatoCAD.ListaStili);
        if (indice < 0)
            indice = std::max(0, CercaStileTesto(QStringLiteral("STANDARD"), StatoCAD.ListaStili));
        r->TipoLinea = indice;
        return r;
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

    void LeggiPolilineaDXF(int) {
        RaccogliGruppi();
        ListaInfoEntita& records = NuoveParti();
        auto testa = NuovoRecord('E', 'O');
        bool chiusa = false, poliFaccia = false;
        for (const Gruppo& g : Gruppi) {
            if (GruppoComune(*testa, g, true) || g.Codice != 70)
                continue;
            const qint64 flag = Intero(g);
            chiusa = flag % 2 != 0;
            poliFaccia = flag % 128 >= 64;
            if (flag % 8 >= 4)
                testa->Fattore = 1;
        }
        if (chiusa || poliFaccia)
            testa->Misura = 1;
        const InfoEntita& modello = *testa;
        records.push_back(std::move(testa));
        while (ProssimaParte("VERTEX")) {
            auto v = NuovoRecord('C', 'O');
            CopiaAspetto(modello, *v);
            v->Z1 = QuotaMancante();
            qint64 flag = 0;
            for (const Gruppo& g : Gruppi) {
                if (GruppoComune(*v, g, true) || Coordinata(g, 0, v->X1, v->Y1, v->Z1))
                    continue;
                if (g.Codice == 42)
                    v->Misura = Reale(g);
                else if (g.Codice == 70)
                    flag = Intero(g);
            }
            if (flag % 16 > 7)
                continue;
            records.push_back(std::move(v));
        }
        if (poliFaccia && records.size() > 1)
            records.pop_back();
        if ((chiusa || poliFaccia) && records.size() > 1)
            records.push_back(VerticeChiusura(modello, *records[1]));
        Accoda(records);
    }

    static void CopiaAspetto(const InfoEntita& testa, InfoEntita& parte) {
        parte.Nascosto = testa.Nascosto;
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
        for (const Gruppo& g : Gruppi) {
            if (g.Codice == 10) {
                records.push_back(NuovoRecord('C', 'O'));
                records.back()->X1 = Reale(g);
            } else if (records.size() > 1 && (g.Codice == 20 || g.Codice == 42)) {
                (g.Codice == 20 ? records.back()->Y1 : records.back()->Misura) = Reale(g);
            } else if (g.Codice == 38) {
                quota = Reale(g);
            } else if (g.Codice == 70) {
                chiusa = Intero(g) % 2 != 0;
            } else if (g.Codice != 5 || records.size() == 1) {
                GruppoComune(testa, g, true);
            }
        }
        for (size_t i = 1; i < records.size(); ++i) {
            CopiaAspetto(testa, *records[i]);
            records[i]->Z1 = quota;
        }
        if (chiusa) {
            testa.Misura = 1;
            if (records.size() > 1)
                records.push_back(VerticeChiusura(testa, *records[1]));
        }
        Accoda(records);
    }

    // Group 6 of a hatch, 7 of an area: "-2" solid fill, else a pattern of the list, the
    // first one when the name is unknown.
    static qint64 ModelloTratteggio(QByteArrayView valore) {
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

    void LeggiTratteggioDXF(int) {
        RaccogliGruppi();
        ListaInfoEntita& records = NuoveParti();
        auto testa = NuovoRecord('E', 'H');
        testa->Misura = 1;
        for (const Gruppo& g : Gruppi) {
            if (g.Codice == 6) {
                if (ModoRecord() != 10)
                    testa->TipoLinea = ModelloTratteggio(g.Valore);
            } else if (!GruppoComune(*testa, g, true)) {
                TestaTratteggio(*testa, g);
            }
        }
        records.push_back(std::move(testa));
        LeggiBordi(records, 'H', false);
        Accoda(records);
    }

    // Scale, angle and pattern base point of hatches, areas and faces.
    void TestaTratteggio(InfoEntita& testa, const Gruppo& g) {
        if (g.Codice == 40)
            testa.Misura = Reale(g);
        else if (g.Codice == 50)
            testa.Angolo1 = Reale(g);
        else if (g.Codice == 41)
            testa.X1 = Reale(g);
        else if (g.Codice == 42)
            testa.Y1 = Reale(g);
    }

    // Head groups of areas and faces; the 62 colour fills too unless a 63 is given.
    void TestaArea(InfoEntita& testa, bool& riempimento) {
        for (const Gruppo& g : Gruppi) {
            switch (g.Codice) {
            case 6:
                if (ModoRecord() != 10) {
                    const int posizione =
                        CercaTipoLinea(Testo(Rifilato(g.Valore)), StatoCAD.ListaTipiLinea);
                    testa.Fattore =
                        posizione < 0
                            ? -1.0
                            : static_cast<double>(ConvertiPosizioneInTipoLinea(posizione));
                }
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
                    TestaTratteggio(testa, g);
                break;
            }
        }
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
        if (spigoli < 3)
            return;
        std::vector<int> ordine = {0, 1, 2};
        const bool quarto =
            spigoli == 4 && (angoli[3][0] != angoli[2][0] || angoli[3][1] != angoli[2][1] ||
                             angoli[3][2] != angoli[2][2]);
        if (quarto)
            ordine.push_back(3);
        ListaInfoEntita& records = NuoveParti();
        const InfoEntita& modello = *testa;
        records.push_back(std::move(testa));
        for (size_t i = 0; i < ordine.size(); ++i) {
            const double* a = angoli[ordine[i]];
            const double* b = angoli[ordine[(i + 1) % ordine.size()]];
            auto lato = NuovoRecord('C', 'F');
            CopiaAspetto(modello, *lato);
            lato->TipoLinea = TipoLineaDaBlocco;
            lato->Colore = ColoreDaLayer;
            lato->Angolo2 = modello.Angolo2;
            lato->X1 = a[0], lato->Y1 = a[1], lato->Z1 = a[2];
            lato->X2 = b[0], lato->Y2 = b[1], lato->Z2 = b[2];
            records.push_back(std::move(lato));
        }
        Accoda(records);
    }

    void LeggiInserimentoDXF(int) {
        RaccogliGruppi();
        PiazzamentoBlocco p;
        InfoEntita aspetto;
        aspetto.Layer = StatoCAD.LayerCorrente;
        aspetto.Colore = ColoreDaBlocco;
        aspetto.Handle = CreaHandle(0);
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
        ListaInfoEntita& lista = Lista();
        const int riga = static_cast<int>(lista.size());
        AggiungiInserimentoBlocco(lista, nome, aspetto.NomeLayer, p, attributi ? 1 : 0,
                                  static_cast<int>(aspetto.Layer), static_cast<int>(aspetto.Colore),
                                  aspetto.Handle & 0xFFFFFFFF, aspetto.Nascosto, 0, ' ', Importa,
                                  CodiceAnnullaImportazione, IdGruppo);
        if (NelBlocco) {
            // A nested insert stays a part of its definition; its attributes are not kept.
            lista[riga]->Ruolo = 'C';
            lista[riga]->Sottotipo = 0;
            if (attributi)
                while (ProssimaParte("ATTRIB")) {
                }
            return;
        }
        if (attributi)
            while (ProssimaParte("ATTRIB"))
                lista.push_back(RecordTesto(-5));
        if (NelDisegno()) {
            ++StatoCAD.ContatoreEntita;
            CalcolaIngombroBlocco(riga, StatoCAD.ContatoreEntita);
        }
    }

    const int Modo;
    LettoreGruppi G;
    ListaInfoEntita& Destinazione;
    const QString Filtro;
    const int Importa;
    const int IdGruppo;
    const qint64 Dimensione;
    std::vector<Gruppo> Gruppi;
    ListaInfoEntita Parti;
    QHash<QByteArray, int> Layer;
    QByteArray UltimaChiaveLayer;
    int UltimoLayer = -1;
    bool NelBlocco = false;
    int UltimaArea = -1;

  public:
    // The fonts of text styles that could not be had, as the drawing names them.
    QStringList FontiMancanti;
};

// One message for every font the styles name and the installation lacks.
void SegnalaFontiMancanti(const QStringList& fonti) {
    if (fonti.isEmpty())
        return;
    const QString testo = TraduciFormato(
        "Fonti non disponibili, sostituite con la fonte predefinita: %s", {fonti.join(", ")});
    ScriviMessaggio(testo);
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

bool DxfBinario(const QByteArray& dati) {
    return dati.startsWith("AutoCAD Binary DXF");
}

} // namespace

bool LeggiFileDXF(int modo, const QString& nomeFile, ListaInfoEntita& lista, const QString& filtro,
                  QString& errore, int importa, int idGruppo) {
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
    LettoreDXF lettore(modo, dati, lista, filtro, importa, idGruppo);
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
    return letto;
}

bool LeggiFileDXF(int modo, const QString& nomeFile, QString& errore) {
    return LeggiFileDXF(modo, nomeFile, StatoCAD.ListaEntita, QStringLiteral("*"), errore, 0, 0);
}
