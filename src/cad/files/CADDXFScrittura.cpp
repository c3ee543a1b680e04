// The DXF writer: the drawing's tables, block definitions and entities in the program's
// dialect, or in the simpler forms other CAD programs understand.
#include "cad/files/CADColoreDxf.h"
#include "cad/files/CADDXF.h"
#include "cad/files/CADDXFFormato.h"
#include "cad/files/CADDXFQuote.h"
#include "cad/files/CADDXFSpline.h"
#include "cad/files/CADDXFTesti.h"
#include "cad/kinds/CADBlocchi.h"
#include "cad/kinds/CADCodiciTesto.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "cad/kinds/CADPolilineaArrotondata.h"
#include "cad/kinds/CADTratteggio.h"
#include "foundation/CADColori.h"
#include "foundation/CADFileStili.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADTipoLinea.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr double GradiPerRadiante = 180.0 / std::numbers::pi;
constexpr int RecordPerAggiornamento = 5000;
constexpr qsizetype BufferUscita = 1 << 20;

// A failed write: the device's own message.
struct ErroreScrittura : std::runtime_error {
    QString Messaggio;
    explicit ErroreScrittura(const QString& messaggio)
        : std::runtime_error("DXF"), Messaggio(messaggio) {}
};

// Group lines into a buffer, emptied into the device when it grows; without a device the
// buffer keeps everything (the header, written once the handles are known).
class UscitaDXF {
  public:
    UscitaDXF(QIODevice* dispositivo, const CodificaDXF& codifica)
        : Dispositivo(dispositivo), Codifica(codifica) {
        Buffer.reserve(dispositivo ? BufferUscita + 4096 : 65536);
    }

    void Gruppo(int codice, std::string_view valore) {
        Codice(codice);
        Buffer.append(valore.data(), static_cast<qsizetype>(valore.size()));
        FineRiga();
    }
    void Gruppo(int codice, const char* valore) { Gruppo(codice, std::string_view(valore)); }
    void Gruppo(int codice, const QByteArray& valore) {
        Codice(codice);
        Buffer.append(valore);
        FineRiga();
    }
    void Gruppo(int codice, const QString& testo) { Gruppo(codice, Codifica(testo)); }
    void Intero(int codice, qint64 valore) {
        Codice(codice);
        AggiungiIntero(valore);
        FineRiga();
    }
    void Reale(int codice, double valore, int decimali) {
        Codice(codice);
        char testo[400];
        const std::string_view numero = ScriviReale(testo, sizeof testo, valore, decimali);
        Buffer.append(numero.data(), static_cast<qsizetype>(numero.size()));
        FineRiga();
    }
    static QByteArray NumeroReale(double valore, int decimali) {
        char testo[400];
        const std::string_view numero = ScriviReale(testo, sizeof testo, valore, decimali);
        return QByteArray(numero.data(), static_cast<qsizetype>(numero.size()));
    }
    void Esadecimale(int codice, qint64 valore) {
        Codice(codice);
        char testo[24];
        auto [fine, esito] =
            std::to_chars(testo, testo + sizeof testo, static_cast<unsigned long long>(valore), 16);
        for (char* c = testo; c < fine; ++c)
            Buffer.append(static_cast<char>(std::toupper(static_cast<unsigned char>(*c))));
        FineRiga();
    }
    void Scarica() {
        if (!Dispositivo || Buffer.isEmpty())
            return;
        if (Dispositivo->write(Buffer) != Buffer.size())
            throw ErroreScrittura(Dispositivo->errorString());
        Buffer.clear();
    }

  private:
    // Fixed-point with "." whatever the locale; "-0.000" is written as zero.
    static std::string_view ScriviReale(char* testo, size_t spazio, double valore, int decimali) {
        auto [fine, esito] = std::to_chars(testo, testo + spazio, valore, std::chars_format::fixed,
                                           std::clamp(decimali, 0, 30));
        if (esito != std::errc() || !std::isfinite(valore))
            return "0";
        std::string_view numero(testo, fine - testo);
        if (numero.starts_with('-') && numero.find_first_not_of("-0.") == numero.npos)
            numero.remove_prefix(1);
        return numero;
    }
    void Codice(int codice) {
        AggiungiIntero(codice);
        FineRiga();
    }
    void AggiungiIntero(qint64 valore) {
        char testo[24];
        auto [fine, esito] = std::to_chars(testo, testo + sizeof testo, valore);
        Buffer.append(testo, fine - testo);
    }
    void FineRiga() {
        Buffer.append("\r\n", 2);
        if (Dispositivo && Buffer.size() >= BufferUscita)
            Scarica();
    }

    QIODevice* Dispositivo;
    const CodificaDXF Codifica;
    QByteArray Buffer;
};

struct OpzioniDXF {
    int Ambito = 0, Decimali = 4;
    bool SoloEntita = false;
    int Layer = 0, Fonti = 1, Tipolinea = 0, Punti = 0, Tratteggi = 0, Area = 0, Colori = 0;
    int PolilineaTipo = 2, PolilineaChiusa = 1, AcadVer = 0, Faccia3D = 0, Blocchi = 1;
    int Gestori = 1;
    bool Utf8 = false; // strings in UTF-8, else in a Windows code page with "\U+XXXX" escapes
    CodificaDXF Codifica;

    // The file is of version 12 or older (chosen, or declared for a file of no chosen
    // version in Windows-1252, or a fragment without header that readers take for one):
    // a version without multiline texts.
    bool VersioneR12() const { return AcadVer == 1 || AcadVer == 2 || (AcadVer <= 0 && !Utf8); }
    // A version of 2000 or later, which has HATCH: hatches go as HATCH entities, which every
    // reader knows, instead of the program's own records.
    bool ConHatch() const { return AcadVer >= 5; }
    // Leaders go as LEADER entities, which the program's own dialect holds too, save in the
    // versions chosen for programs that predate them: there their lines are a block's insert.
    bool ConDirettrici() const { return AcadVer != 1 && AcadVer != 2; }
    // From version 13 on: splines and subclass markers; from 14 lightweight polylines; from
    // 2000 line weights, which the program's own dialect keeps too.
    bool ConSpline() const { return AcadVer >= 3 || (AcadVer <= 0 && Utf8); }
    bool ConPolilineeLeggere() const { return AcadVer >= 4 || (AcadVer <= 0 && Utf8); }
    bool ConSpessori() const { return AcadVer >= 5 || AcadVer <= 0; }

    OpzioniDXF(int ambito, int decimali, const std::array<int, 15>& o)
        : Ambito(ambito), Decimali(std::clamp(decimali, 0, 9)),
          SoloEntita(o[OpzioneDXF::SoloEntita] != 0), Layer(o[OpzioneDXF::Layer]),
          Fonti(o[OpzioneDXF::Fonti]), Tipolinea(o[OpzioneDXF::Tipolinea]),
          Punti(o[OpzioneDXF::Punti]), Tratteggi(o[OpzioneDXF::Tratteggi]),
          Area(o[OpzioneDXF::Area]), Colori(o[OpzioneDXF::Colori]),
          PolilineaTipo(o[OpzioneDXF::PolilineaTipo]),
          PolilineaChiusa(o[OpzioneDXF::PolilineaChiusa]), AcadVer(o[OpzioneDXF::AcadVer]),
          Faccia3D(o[OpzioneDXF::Faccia3D]), Blocchi(o[OpzioneDXF::Blocchi]),
          Gestori(o[OpzioneDXF::Gestori]) {}
};

int Intero(double valore) {
    return static_cast<int>(std::lround(valore));
}

bool Coincidenti(const InfoEntita& a, const InfoEntita& b) {
    return std::abs(a.X1 - b.X1) <= TolleranzaGeometrica &&
           std::abs(a.Y1 - b.Y1) <= TolleranzaGeometrica &&
           std::abs(a.Z1 - b.Z1) <= TolleranzaGeometrica;
}

// A placement that leaves a block where its definition has it.
bool PiazzamentoNeutro(const PiazzamentoBlocco& p) {
    return p.X == 0 && p.Y == 0 && p.Z == 0 && p.ScalaX == 1 && p.ScalaY == 1 && p.ScalaZ == 1 &&
           p.Rotazione == 0;
}

// An insert nested in a block definition: a continuation record of the definition, yet an
// entity of its own.
bool InserimentoAnnidato(const InfoEntita& record) {
    return record.Ruolo == 'C' && record.Tipo == 'K';
}

// The row after the last continuation record of the head at `testa`.
size_t FineEntita(const ListaInfoEntita& lista, size_t testa) {
    size_t riga = testa + 1;
    while (riga < lista.size() && lista[riga]->Ruolo == 'C' && !InserimentoAnnidato(*lista[riga]))
        ++riga;
    return riga;
}

void RaccogliHandle(const ListaInfoEntita& lista, std::unordered_set<qint64>& handle) {
    for (const auto& record : lista) {
        if (record->Handle > 0)
            handle.insert(record->Handle);
        if (record->BordiInterni)
            RaccogliHandle(*record->BordiInterni, handle);
    }
}

qint64 HandleMassimo(const ListaInfoEntita& lista) {
    qint64 massimo = 0;
    for (const auto& record : lista) {
        massimo = std::max(massimo, record->Handle);
        if (record->BordiInterni)
            massimo = std::max(massimo, HandleMassimo(*record->BordiInterni));
    }
    return massimo;
}

// Writes entity lists and the tables with one set of options. Handles created while
// writing come from a counter of its own that starts above every handle of the drawing,
// and a record handle met twice is replaced, so no handle repeats in a file.
class ScrittoreDXF {
  public:
    ScrittoreDXF(UscitaDXF& uscita, const OpzioniDXF& opzioni, qint64 primoHandle)
        : Out(&uscita), O(opzioni), Contatore(primoHandle) {
        PreparaNomi();
        PreparaStiliQuota();
        PreparaBlocchiPiazzati();
    }

    void CambiaUscita(UscitaDXF& uscita) { Out = &uscita; }
    qint64 ContatoreRaggiunto() const { return Contatore; }

    // With handles, each table head has one too (versions from 13 on want it): taken from
    // the counter before the header writes where the counter stands.
    void RiservaHandleTabelle();
    void ScriviSezioneHeader(qint64 handleSeme);
    void ScriviTabelle();
    void ScriviListaEntitaDXF(const ListaInfoEntita& lista, bool sezioneBlocchi);

  private:
    void PreparaNomi();
    qint64 NuovoHandle() { return O.Gestori == 1 ? Contatore++ : -1; }
    qint64 HandleRecord(const InfoEntita& record);

    void ScriviColoreDXF(qint64 colore, int scostamento);
    void ScriviTipoLineaEntitaDXF(qint64 valore, char tipo);
    void ScriviTipoLineaPosizione(int posizione);
    void Testa(std::string_view tipo, qint64 handle, qint64 layer);
    void Punto(int codice, double x, double y, double z);
    // An angle in radians as degrees reduced to 0..360, to a billionth of a degree whatever
    // the coordinates' decimals: an arc's ends stay where its neighbours meet them.
    void Angolo(int codice, double radianti);
    void Layer(qint64 layer) { Out->Gruppo(8, NomeLayer(layer)); }
    const QByteArray& NomeLayer(qint64 layer) const;

    void InizioTabella(std::string_view nome, size_t voci);
    void ScriviTabellaTipiLinea();
    void ScriviTabellaLayer();
    void ScriviTabellaStili();

    void ScriviEntita(const ListaInfoEntita& lista, size_t testa, size_t fine, bool blocchi);
    void ScriviPuntoDXF(const InfoEntita& r);
    void ScriviLineaDXF(qint64 handle, qint64 layer, qint64 tipoLinea, qint64 colore, double x1,
                        double y1, double z1, double x2, double y2, double z2);
    void ScriviCerchioDXF(const InfoEntita& r);
    void ScriviArcoDXF(const InfoEntita& r);
    void ScriviEllisseDXF(const InfoEntita& r);
    void ScriviTestoDXF(const InfoEntita& r);
    void ScriviTestoMultiriga(const InfoEntita& r);
    void ScriviAllineamento(const InfoEntita& r, const QString& riga, bool attributo);
    const InfoStile* StileRecord(const InfoEntita& r) const;
    int StileValido(const InfoEntita& r) const;
    void ScriviPolilineaDXF(const ListaInfoEntita& lista, size_t testa, size_t fine, char tipo);
    void ScriviPolilineaComeLinee(const ListaInfoEntita& lista, size_t testa, size_t fine);
    bool ScriviPolilineaLeggeraDXF(const ListaInfoEntita& lista, size_t testa, size_t fine);
    bool ScriviSplineDXF(const ListaInfoEntita& lista, size_t testa, size_t fine);
    void ScriviSpessore(qint64 spessore, qint64 predefinito);
    void ScriviVertice(qint64 handle, qint64 layer, int posizioneTipo, qint64 colore, int flag,
                       double x, double y, double z, double bulge, double larghezzaInizio = 0,
                       double larghezzaFine = 0);
    void ScriviBordi(const ListaInfoEntita& lista, size_t testa, size_t fine, bool conColore);
    void ScriviTratteggioDXF(const ListaInfoEntita& lista, size_t testa, size_t fine);
    void ScriviTratteggioEsploso(const ListaInfoEntita& lista, size_t testa, char tipo);
    void ScriviAreaDXF(const ListaInfoEntita& lista, size_t testa, size_t fine,
                       std::string_view tipo);
    void ScriviAreaConBordiDXF(const ListaInfoEntita& lista, size_t testa, size_t fine);
    void ScriviLatiComeLinee(const ListaInfoEntita& lista, size_t testa, size_t fine,
                             bool handleDeiLati);
    void ScriviModelloRiempimento(qint64 modello);
    void ScriviFaccia3DDXF(const ListaInfoEntita& lista, size_t testa, size_t fine);
    void ScriviInserimentoDXF(const ListaInfoEntita& lista, size_t testa, size_t fine);
    void ScriviBloccoDXF(const InfoEntita& r);
    void ScriviQuotaDXF(const InfoEntita& r);
    void ScriviDirettriceDXF(const InfoEntita& r);
    void ScriviGruppiConservati(const std::vector<GruppoConservato>& gruppi);
    void ScriviHatchDXF(const ListaInfoEntita& lista, size_t testa, size_t fine);
    void ScriviLineeModello(const ListaInfoEntita& lista, size_t testa);
    bool ScriviSolidoDXF(const ListaInfoEntita& lista, size_t testa, size_t fine);
    void ScriviTabellaStiliQuota();
    void PreparaStiliQuota();
    void PreparaBlocchiPiazzati();
    void ScriviBlocchiPiazzati();
    void TestaMarcata(std::string_view tipo, qint64 handle, qint64 layer, bool marcatori);

    // APPID, LTYPE, LAYER, STYLE, DIMSTYLE at most.
    int NumeroTabelle() const { return StiliQuota.isEmpty() ? 4 : 5; }

    UscitaDXF* Out;
    OpzioniDXF O;
    qint64 Contatore;
    qint64 HandleTabelle = 0;
    // The line weight of the entity being written, for the lines that stand for it.
    qint64 SpessoreEntita = -1;
    int Tabelle = 0;
    std::unordered_set<qint64> HandleScritti;
    // While the definitions are written: the handles of the drawing's entities, which keep
    // theirs when a definition's record shares one.
    std::unordered_set<qint64> HandleRiservati;
    std::vector<QByteArray> NomiLayer;
    std::vector<QByteArray> NomiTipiLinea;
    std::vector<QByteArray> NomiStili;
    // The dimension styles the file holds: those the drawing keeps, and the others its
    // dimensions and leaders name, each once whatever its case.
    QStringList StiliQuota;
    // Dimensions moved, turned or scaled in the drawing, and the name of the block that draws
    // each where it now stands: their readers draw a dimension's block where the file put it.
    std::vector<std::pair<const InfoEntita*, QString>> BlocchiPiazzati;
    std::unordered_map<const InfoEntita*, QString> NomiBlocchiPiazzati;
};

void ScrittoreDXF::PreparaNomi() {
    for (size_t i = 0; i < StatoCAD.ListaLayer.size(); ++i) {
        const QString& nome = StatoCAD.ListaLayer[i]->Nome;
        if (O.Layer == 1)
            NomiLayer.push_back(QByteArray::number(static_cast<qulonglong>(i)));
        else if (O.Layer == 2)
            NomiLayer.push_back(O.Codifica(ConvertiNomeValido(nome)));
        else
            NomiLayer.push_back(O.Codifica(nome));
    }
    for (const auto& tipo : StatoCAD.ListaTipiLinea)
        NomiTipiLinea.push_back(O.Codifica(tipo->Nome));
    for (const auto& stile : StatoCAD.ListaStili)
        NomiStili.push_back(O.Codifica(stile->Nome));
}

const QByteArray& ScrittoreDXF::NomeLayer(qint64 layer) const {
    static const QByteArray zero("0");
    if (layer < 0 || layer >= static_cast<qint64>(NomiLayer.size()))
        return NomiLayer.empty() ? zero : NomiLayer.front();
    return NomiLayer[layer];
}

qint64 ScrittoreDXF::HandleRecord(const InfoEntita& record) {
    if (O.Gestori != 1)
        return -1;
    if (record.Handle > 0 && !HandleRiservati.contains(record.Handle) &&
        HandleScritti.insert(record.Handle).second)
        return record.Handle;
    return Contatore++;
}

void ScrittoreDXF::Testa(std::string_view tipo, qint64 handle, qint64 layer) {
    Out->Gruppo(0, tipo);
    if (handle > 0)
        Out->Esadecimale(5, handle);
    Layer(layer);
}

void ScrittoreDXF::Punto(int codice, double x, double y, double z) {
    Out->Reale(codice, x, O.Decimali);
    Out->Reale(codice + 10, y, O.Decimali);
    Out->Reale(codice + 20, z, O.Decimali);
}

void ScrittoreDXF::Angolo(int codice, double radianti) {
    constexpr int DecimaliAngoli = 9;
    double gradi = std::fmod(radianti * GradiPerRadiante, 360.0);
    if (gradi < 0)
        gradi += 360;
    // What would be written as 360 is the same direction as 0.
    if (gradi >= 360 - 0.5e-9)
        gradi = 0;
    Out->Reale(codice, gradi, std::max(O.Decimali, DecimaliAngoli));
}

// Groups 62/420 (or 63/421 for a fill colour). Group 62 holds a palette number only
// (0 by block, 256 by layer): an RGB colour goes as the nearest palette number there and
// as itself in the true colour group, which readers take before the palette number. So
// the colour read back is the colour saved, even where its palette number is not.
void ScrittoreDXF::ScriviColoreDXF(qint64 colore, int scostamento) {
    const int gruppo = 62 + scostamento;
    const int gruppoRgb = 420 + scostamento;
    const auto coloreVero = [](qint64 rgb) {
        return (rgb & 0xFF) * 65536 + ((rgb >> 8) & 0xFF) * 256 + ((rgb >> 16) & 0xFF);
    };
    switch (O.Colori) {
    case 2:
        Out->Intero(gruppo, 0);
        return;
    case 3:
        return;
    case 4:
        Out->Intero(gruppo, 7);
        Out->Intero(gruppoRgb, 0xFFFFFF);
        return;
    case 5:
        Out->Intero(gruppo, 7);
        return;
    default:
        break;
    }
    if (colore == ColoreDaBlocco) {
        Out->Intero(gruppo, 0);
        return;
    }
    if (colore < 0)
        return;
    if (O.Colori == 6) {
        int indice = -1;
        ConvertiRGBIndiceColore(static_cast<int>(colore), indice);
        if (indice > 0) {
            Out->Intero(gruppo, indice);
            return;
        }
    }
    Out->Intero(gruppo, ConvertiColoreInIndiceDxf(colore));
    if (O.Colori != 1)
        Out->Intero(gruppoRgb, coloreVero(colore));
}

// The first two rows of the list are by layer and by block: in the file they bear the
// standard names, which every reader knows (and ours maps back).
void ScrittoreDXF::ScriviTipoLineaPosizione(int posizione) {
    if (O.Tipolinea == 2 || posizione < 0 || posizione >= static_cast<int>(NomiTipiLinea.size()))
        return;
    if (posizione == 0) {
        if (O.Tipolinea != 1)
            Out->Gruppo(6, "BYLAYER");
        return;
    }
    if (posizione == 1) {
        Out->Gruppo(6, "BYBLOCK");
        return;
    }
    if (O.Tipolinea == 1) {
        const QString nome = StatoCAD.ListaTipiLinea[posizione]->Nome.trimmed().toUpper();
        if (nome == QLatin1String("DALAYER") || nome == QLatin1String("BYLAYER"))
            return;
    }
    Out->Gruppo(6, NomiTipiLinea[posizione]);
}

void ScrittoreDXF::ScriviTipoLineaEntitaDXF(qint64 valore, char tipo) {
    if (tipo == 'O') {
        ScriviTipoLineaPosizione(static_cast<int>(valore));
        return;
    }
    if (valore < TipoLineaDaBlocco)
        return;
    int posizione = ConvertiTipoLineaInPosizione(valore);
    if (posizione >= static_cast<int>(NomiTipiLinea.size()))
        posizione = 0;
    ScriviTipoLineaPosizione(posizione);
}

void ScrittoreDXF::ScriviSezioneHeader(qint64 handleSeme) {
    static constexpr const char* Basi[] = {"0", "90", "180", "270"};
    Out->Gruppo(0, "SECTION");
    Out->Gruppo(2, "HEADER");
    // Readers need the version to know the file's layout and encoding: a file of no chosen
    // version says what it is, the simple layout of version 12, or 2007 where its strings
    // need UTF-8.
    Out->Gruppo(9, "$ACADVER");
    if (O.AcadVer > 0 && O.AcadVer <= UltimaVersioneDXF)
        Out->Gruppo(1, CodiceVersioneDXF(O.AcadVer));
    else
        Out->Gruppo(1, O.Utf8 ? "AC1021" : "AC1009");
    Out->Gruppo(9, "$DWGCODEPAGE");
    Out->Gruppo(3, "ANSI_" + QByteArray::number(O.Codifica.NumeroCodePage()));
    Out->Gruppo(9, "$ANGBASE");
    Out->Gruppo(50, Basi[std::clamp(StatoCAD.DirezioneAngoli, 0, 3)]);
    Out->Gruppo(9, "$ANGDIR");
    Out->Intero(70, StatoCAD.SensoAngoli);
    const double fattore = std::round(StatoCAD.FattoreAngoli * 1e7) / 1e7;
    const auto uguale = [fattore](double valore) {
        return fattore == std::round(valore * 1e7) / 1e7;
    };
    Out->Gruppo(9, "$AUNITS");
    const char* unita = "3";
    if (!uguale(1) && uguale(std::numbers::pi / 200))
        unita = "2";
    else if (!uguale(1) && uguale(std::numbers::pi / 180))
        unita = "0";
    Out->Gruppo(70, unita);
    Out->Gruppo(9, "$AUPREC");
    Out->Intero(70, StatoCAD.PrecisioneAngoli);
    Out->Gruppo(9, "$EXTMAX");
    Punto(10, StatoCAD.EstensioneMaxX, StatoCAD.EstensioneMaxY, StatoCAD.EstensioneMaxZ);
    Out->Gruppo(9, "$EXTMIN");
    Punto(10, StatoCAD.EstensioneMinX, StatoCAD.EstensioneMinY, StatoCAD.EstensioneMinZ);
    Out->Gruppo(9, "$LTSCALE");
    Out->Reale(40, StatoCAD.ScalaTipoLinea, O.Decimali);
    Out->Gruppo(9, "$THICKNESS");
    Out->Reale(40, StatoCAD.QuotaDefault, O.Decimali);
    if (O.Gestori == 1) {
        Out->Gruppo(9, "$HANDSEED");
        Out->Esadecimale(5, handleSeme);
    }
    Out->Gruppo(0, "ENDSEC");
}

void ScrittoreDXF::ScriviTabelle() {
    Out->Gruppo(0, "SECTION");
    Out->Gruppo(2, "TABLES");
    // The program's name is registered before the line types that carry its data.
    if (O.Tipolinea == 0) {
        InizioTabella("APPID", 1);
        Out->Gruppo(0, "APPID");
        Out->Gruppo(2, ApplicazioneDXF);
        Out->Gruppo(70, "0");
        Out->Gruppo(0, "ENDTAB");
    }
    if (O.Tipolinea < 2)
        ScriviTabellaTipiLinea();
    ScriviTabellaLayer();
    if (O.Fonti == 1)
        ScriviTabellaStili();
    if (!StiliQuota.isEmpty())
        ScriviTabellaStiliQuota();
    Out->Gruppo(0, "ENDSEC");
}

void ScrittoreDXF::InizioTabella(std::string_view nome, size_t voci) {
    Out->Gruppo(0, "TABLE");
    Out->Gruppo(2, nome);
    if (O.Gestori == 1)
        Out->Esadecimale(5, HandleTabelle + Tabelle++);
    Out->Intero(70, static_cast<qint64>(voci));
}

void ScrittoreDXF::RiservaHandleTabelle() {
    if (O.Gestori != 1)
        return;
    HandleTabelle = Contatore;
    Contatore += NumeroTabelle();
}

void ScrittoreDXF::ScriviTabellaTipiLinea() {
    InizioTabella("LTYPE", StatoCAD.ListaTipiLinea.size());
    for (size_t i = 2; i < StatoCAD.ListaTipiLinea.size(); ++i) {
        const InfoTipoLinea& tipo = *StatoCAD.ListaTipiLinea[i];
        Out->Gruppo(0, "LTYPE");
        Out->Gruppo(2, NomiTipiLinea[i]);
        Out->Gruppo(70, "0");
        Out->Gruppo(3, tipo.Descrizione);
        Out->Gruppo(72, "65");
        Out->Intero(73, static_cast<qint64>(tipo.Elementi.size()));
        double totale = 0;
        for (const ElementoTipoLinea& elemento : tipo.Elementi)
            totale += std::abs(elemento.Lunghezza);
        Out->Reale(40, totale, O.Decimali);
        // Group 49 holds a length only: a cross mark goes there as a dash of its length,
        // and the program's own data say which elements are crosses.
        std::vector<int> croci;
        for (size_t e = 0; e < tipo.Elementi.size(); ++e) {
            const ElementoTipoLinea& elemento = tipo.Elementi[e];
            const double lunghezza = std::abs(elemento.Lunghezza);
            if (elemento.Tipo == 0) {
                Out->Gruppo(49, "0");
                continue;
            }
            const QByteArray numero = UscitaDXF::NumeroReale(lunghezza, O.Decimali);
            if (elemento.Tipo == 1)
                Out->Gruppo(49, "-" + numero);
            else
                Out->Gruppo(49, numero);
            if (elemento.Tipo == 3)
                croci.push_back(static_cast<int>(e));
        }
        if (croci.empty() || O.Tipolinea != 0)
            continue;
        Out->Gruppo(1001, ApplicazioneDXF);
        Out->Gruppo(1000, DatiCroci);
        for (const int croce : croci)
            Out->Intero(1071, croce);
    }
    Out->Gruppo(0, "ENDTAB");
}

void ScrittoreDXF::ScriviTabellaLayer() {
    InizioTabella("LAYER", StatoCAD.ListaLayer.size());
    for (size_t i = 0; i < StatoCAD.ListaLayer.size(); ++i) {
        const InfoLayer& layer = *StatoCAD.ListaLayer[i];
        Out->Gruppo(0, "LAYER");
        Out->Gruppo(2, NomiLayer[i]);
        ScriviColoreDXF(layer.Colore, 0);
        // A layer has a line type of its own: by layer or by block means the first real one,
        // as the reader takes them.
        const int tipoLayer = layer.TipoLinea < 2 ? 2 : layer.TipoLinea;
        if (O.Tipolinea < 2 && layer.TipoLinea >= 0 &&
            tipoLayer < static_cast<int>(NomiTipiLinea.size()))
            Out->Gruppo(6, NomiTipiLinea[tipoLayer]);
        Out->Intero(70, layer.Congelato != 0 ? 1 : 0);
        ScriviSpessore(layer.Spessore, -3);
    }
    Out->Gruppo(0, "ENDTAB");
}

namespace {

// The font as the drawing's file named it; else the font's file name alone, as other programs
// expect: a folder of this machine means nothing elsewhere, and the reader finds the font
// again by its name.
QString FonteDelloStile(const InfoStile& stile) {
    if (!stile.NomeFonte.isEmpty())
        return stile.NomeFonte;
    if (stile.Fonte > 0 && stile.Fonte <= static_cast<int>(StatoCAD.ListaFonti.size()))
        return QFileInfo(StatoCAD.ListaFonti[stile.Fonte - 1]->Nome).completeBaseName() +
               QStringLiteral(".SHX");
    if (stile.Fonte <= 0)
        return QFileInfo(StatoCAD.FileFontiSistema.value(-stile.Fonte - 1)).fileName();
    return QString();
}

} // namespace

void ScrittoreDXF::ScriviTabellaStili() {
    InizioTabella("STYLE", StatoCAD.ListaStili.size());
    for (size_t i = 0; i < StatoCAD.ListaStili.size(); ++i) {
        const InfoStile& stile = *StatoCAD.ListaStili[i];
        Out->Gruppo(0, "STYLE");
        Out->Gruppo(2, NomiStili[i]);
        Out->Gruppo(70, "0");
        Out->Reale(40, stile.Altezza, O.Decimali);
        Out->Reale(41, stile.FattoreLarghezza, O.Decimali);
        Out->Gruppo(50, "0");
        Out->Gruppo(71, "0");
        Out->Gruppo(42, "0");
        Out->Gruppo(3, FonteDelloStile(stile));
    }
    Out->Gruppo(0, "ENDTAB");
}

void ScrittoreDXF::ScriviListaEntitaDXF(const ListaInfoEntita& lista, bool sezioneBlocchi) {
    if (!sezioneBlocchi) {
        Out->Gruppo(0, "SECTION");
        Out->Gruppo(2, "ENTITIES");
    }
    if (sezioneBlocchi && !lista.empty())
        RaccogliHandle(StatoCAD.ListaEntita, HandleRiservati);
    const InfoEntita* definizioneAperta = nullptr;
    // A leader's own definition, where the file holds the leader itself, stays out with its
    // records.
    bool definizioneSaltata = false;
    size_t prossimoAggiornamento = RecordPerAggiornamento;
    for (size_t riga = 0; riga < lista.size();) {
        if (riga >= prossimoAggiornamento) {
            UI().PosizioneBarraStato(static_cast<int>(riga));
            prossimoAggiornamento = riga + RecordPerAggiornamento;
        }
        const InfoEntita& record = *lista[riga];
        const bool testaDefinizione = sezioneBlocchi && record.Ruolo == 'E' && record.Tipo == 'K';
        if (definizioneSaltata && !testaDefinizione) {
            ++riga;
            continue;
        }
        if (sezioneBlocchi && InserimentoAnnidato(record)) {
            ScriviInserimentoDXF(lista, riga, riga + 1);
            ++riga;
            continue;
        }
        if (record.Ruolo != 'E') {
            ++riga;
            continue;
        }
        const size_t fine = FineEntita(lista, riga);
        if (testaDefinizione) {
            if (definizioneAperta) {
                Out->Gruppo(0, "ENDBLK");
                Layer(definizioneAperta->Layer);
            }
            definizioneSaltata = record.Flag == DefinizioneDirettriceDXF && O.ConDirettrici();
            definizioneAperta = definizioneSaltata ? nullptr : &record;
            if (!definizioneSaltata)
                ScriviBloccoDXF(record);
            riga = fine;
            continue;
        }
        // A block definition is written whole whatever the scope: the inserts need it.
        const bool daScrivere = sezioneBlocchi || O.Ambito == 0 ||
                                (O.Ambito == 1 && record.Nascosto == 0) ||
                                (O.Ambito == 2 && record.MarcaSelezione >= 1);
        if (daScrivere)
            ScriviEntita(lista, riga, fine, sezioneBlocchi);
        riga = fine;
    }
    if (sezioneBlocchi && definizioneAperta) {
        Out->Gruppo(0, "ENDBLK");
        Layer(definizioneAperta->Layer);
    }
    if (sezioneBlocchi)
        ScriviBlocchiPiazzati();
    HandleRiservati.clear();
    if (!sezioneBlocchi)
        Out->Gruppo(0, "ENDSEC");
}

void ScrittoreDXF::ScriviEntita(const ListaInfoEntita& lista, size_t testa, size_t fine,
                                bool blocchi) {
    const InfoEntita& r = *lista[testa];
    SpessoreEntita = r.Spessore;
    switch (r.Tipo) {
    case 'P':
        ScriviPuntoDXF(r);
        break;
    case 'L':
        ScriviLineaDXF(HandleRecord(r), r.Layer, r.TipoLinea, r.Colore, r.X1, r.Y1, r.Z1, r.X2,
                       r.Y2, r.Z2);
        break;
    case 'C':
        ScriviCerchioDXF(r);
        break;
    case 'A':
        ScriviArcoDXF(r);
        break;
    case 'E':
        ScriviEllisseDXF(r);
        break;
    case 'T':
        ScriviTestoDXF(r);
        break;
    case 'O':
        if (O.PolilineaTipo == 3)
            ScriviPolilineaComeLinee(lista, testa, fine);
        else if (!ScriviSplineDXF(lista, testa, fine) &&
                 !ScriviPolilineaLeggeraDXF(lista, testa, fine))
            ScriviPolilineaDXF(lista, testa, fine, 'O');
        break;
    case 'H':
        // A solid fill has no lines to explode into: where the version has HATCH it goes
        // as one, filled as it is.
        if (O.ConHatch() && (O.Tratteggi == 0 || (O.Tratteggi == 2 && r.TipoLinea < 0)))
            ScriviHatchDXF(lista, testa, fine);
        else if (O.Tratteggi == 0)
            ScriviTratteggioDXF(lista, testa, fine);
        else if (O.Tratteggi == 2)
            ScriviTratteggioEsploso(lista, testa, 'H');
        break;
    case 'R':
        if ((r.Sottotipo == AreaDaSolidoDXF || r.Sottotipo == AreaDaTracciaDXF) &&
            ScriviSolidoDXF(lista, testa, fine))
            break;
        if (O.Area == 0)
            ScriviAreaConBordiDXF(lista, testa, fine);
        else if (O.Area == 2)
            ScriviPolilineaDXF(lista, testa, fine, 'R');
        else if (O.Area == 3)
            ScriviLatiComeLinee(lista, testa, fine, true);
        // Only the border of an area written in a simpler form survives: its fill goes
        // with it as pattern lines when hatches are exploded.
        if ((O.Area == 2 || O.Area == 3) && O.Tratteggi == 2)
            ScriviTratteggioEsploso(lista, testa, 'R');
        break;
    case 'F':
        if (O.Faccia3D <= 1)
            ScriviFaccia3DDXF(lista, testa, fine);
        else if (O.Faccia3D == 2)
            ScriviPolilineaDXF(lista, testa, fine, 'F');
        else
            ScriviLatiComeLinee(lista, testa, fine, false);
        if (O.Faccia3D >= 2 && O.Tratteggi == 2)
            ScriviTratteggioEsploso(lista, testa, 'F');
        break;
    case 'K':
        if (O.Blocchi == 1 && !blocchi)
            ScriviInserimentoDXF(lista, testa, fine);
        break;
    default:
        break;
    }
}

void ScrittoreDXF::ScriviPuntoDXF(const InfoEntita& r) {
    if (O.Punti == 0) {
        Testa("POINT", HandleRecord(r), r.Layer);
        ScriviColoreDXF(r.Colore, 0);
        ScriviSpessore(r.Spessore, -1);
        Punto(10, r.X1, r.Y1, r.Z1);
        return;
    }
    if (O.Punti != 1 && O.Punti != 2)
        return;
    const double scala = StatoCAD.ScalaPunto;
    const double s = scala > 0 ? scala / 10 : std::abs(scala);
    if (O.Punti == 1) {
        ScriviLineaDXF(NuovoHandle(), r.Layer, TipoLineaDaLayer, r.Colore, r.X1, r.Y1 - s, r.Z1,
                       r.X1, r.Y1 + s, r.Z1);
        ScriviLineaDXF(NuovoHandle(), r.Layer, TipoLineaDaLayer, r.Colore, r.X1 - s, r.Y1, r.Z1,
                       r.X1 + s, r.Y1, r.Z1);
        return;
    }
    const double t = s * std::cos(std::numbers::pi / 4);
    ScriviLineaDXF(NuovoHandle(), r.Layer, TipoLineaDaLayer, r.Colore, r.X1 - t, r.Y1 - t, r.Z1,
                   r.X1 + t, r.Y1 + t, r.Z1);
    ScriviLineaDXF(NuovoHandle(), r.Layer, TipoLineaDaLayer, r.Colore, r.X1 - t, r.Y1 + t, r.Z1,
                   r.X1 + t, r.Y1 - t, r.Z1);
}

// Group 370 where the version has it, unless it holds the default.
void ScrittoreDXF::ScriviSpessore(qint64 spessore, qint64 predefinito) {
    if (O.ConSpessori() && spessore != predefinito)
        Out->Intero(370, spessore);
}

void ScrittoreDXF::ScriviLineaDXF(qint64 handle, qint64 layer, qint64 tipoLinea, qint64 colore,
                                  double x1, double y1, double z1, double x2, double y2,
                                  double z2) {
    Testa("LINE", handle, layer);
    ScriviTipoLineaEntitaDXF(tipoLinea, 'L');
    ScriviColoreDXF(colore, 0);
    ScriviSpessore(SpessoreEntita, -1);
    Punto(10, x1, y1, z1);
    Punto(11, x2, y2, z2);
}

void ScrittoreDXF::ScriviCerchioDXF(const InfoEntita& r) {
    Testa("CIRCLE", HandleRecord(r), r.Layer);
    ScriviTipoLineaEntitaDXF(r.TipoLinea, 'C');
    ScriviColoreDXF(r.Colore, 0);
    ScriviSpessore(r.Spessore, -1);
    Punto(10, r.X1, r.Y1, r.Z1);
    Out->Reale(40, r.Misura, O.Decimali);
}

void ScrittoreDXF::ScriviArcoDXF(const InfoEntita& r) {
    Testa("ARC", HandleRecord(r), r.Layer);
    ScriviTipoLineaEntitaDXF(r.TipoLinea, 'A');
    ScriviColoreDXF(r.Colore, 0);
    ScriviSpessore(r.Spessore, -1);
    Punto(10, r.X1, r.Y1, r.Z1);
    Out->Reale(40, r.Misura, O.Decimali);
    Angolo(50, r.Angolo1);
    Angolo(51, r.Angolo2);
}

void ScrittoreDXF::ScriviEllisseDXF(const InfoEntita& r) {
    Testa("ELLIPSE", HandleRecord(r), r.Layer);
    ScriviTipoLineaEntitaDXF(r.TipoLinea, 'E');
    ScriviColoreDXF(r.Colore, 0);
    ScriviSpessore(r.Spessore, -1);
    Punto(10, r.X1, r.Y1, r.Z1);
    Punto(11, r.X2, r.Y2, r.Z2);
    Out->Reale(40, r.Misura, O.Decimali + 10);
    Out->Reale(41, r.Angolo1, O.Decimali + 10);
    Out->Reale(42, r.Angolo2, O.Decimali + 10);
}

// A text as TEXT, ATTRIB or ATTDEF, its codes as they came; a multiline text as one MTEXT in
// the versions that have it. A text of several lines is one entity per line, each one line
// lower than the one before. Every line is kept: an empty line of a text is passed over
// without losing the lines after it, and an empty text is written as one empty entity, as it
// stands in the drawing. A version without multiline texts gets each line of one, as shown,
// as a TEXT, where its readers find position, height, rotation, style and width factor. A text
// of one line aligned in its file goes aligned again, at the alignment point its place gives.
void ScrittoreDXF::ScriviTestoDXF(const InfoEntita& r) {
    const bool multiriga = r.Sottotipo == 1;
    if (multiriga && !O.VersioneR12()) {
        ScriviTestoMultiriga(r);
        return;
    }
    std::string_view tipo = "TEXT";
    if (r.Sottotipo == 5 || r.Sottotipo == -5)
        tipo = "ATTRIB";
    else if (r.Sottotipo == 6)
        tipo = "ATTDEF";
    const bool attributo = tipo != "TEXT";
    const InfoStile* stile = StileRecord(r);
    // The step from one line to the next, before the rotation.
    double passoX = 0, passoY = -r.Misura;
    if (stile && stile->Fonte >= 1 &&
        stile->Fonte <= static_cast<int>(StatoCAD.ListaFonti.size())) {
        const InfoFonte& fonte = *StatoCAD.ListaFonti[stile->Fonte - 1];
        const double k = fonte.Sopra != 0 ? r.Misura / fonte.Sopra : 0;
        passoX = passoY = 0;
        for (const TrattoFonte& tratto : fonte.Forme[10]) {
            passoX += tratto.Lunghezza * k * r.Fattore * stile->FattoreLarghezza *
                      std::cos(tratto.Direzione);
            passoY += tratto.Lunghezza * k * std::sin(tratto.Direzione);
        }
    }
    const double seno = std::sin(r.Angolo1), coseno = std::cos(r.Angolo1);
    const double dx = passoX * coseno - passoY * seno;
    const double dy = passoX * seno + passoY * coseno;
    QStringList righe = multiriga ? TestoMostrato(r).split(u'\n') : r.Testo.split(u'\n');
    if (multiriga)
        for (QString& riga : righe)
            riga = CodiciDiTesto(riga);
    const bool allineato = r.Allineamento != 0 && !multiriga && righe.size() == 1;
    double x = r.X1, y = r.Y1;
    bool prima = true;
    for (QString& riga : righe) {
        if (riga.endsWith(u'\r'))
            riga.chop(1);
        if (!riga.isEmpty() || attributo || righe.size() == 1) {
            const qint64 handle = prima ? HandleRecord(r) : NuovoHandle();
            prima = false;
            Testa(tipo, handle, r.Layer);
            ScriviColoreDXF(r.Colore, 0);
            ScriviSpessore(r.Spessore, -1);
            Punto(10, x, y, r.Z1);
            Out->Reale(40, r.Misura, O.Decimali);
            if (O.Fonti == 1 && stile)
                Out->Gruppo(7, NomiStili[StileValido(r)]);
            Angolo(50, r.Angolo1);
            Out->Reale(41, r.Fattore * LarghezzaStileTesto(r.TipoLinea), O.Decimali);
            if (attributo)
                Out->Intero(70, r.Flag);
            if (tipo == "ATTDEF")
                Out->Gruppo(3, r.Richiesta);
            if (attributo)
                Out->Gruppo(2, r.Etichetta);
            Out->Gruppo(1, riga);
            if (allineato)
                ScriviAllineamento(r, riga, attributo);
        }
        x += dx;
        y += dy;
    }
}

// Groups 72, 11 and 73 (74 of an attribute): the alignment the text had in its file, and the
// point it is aligned at, where its first point and its size as drawn here put it.
void ScrittoreDXF::ScriviAllineamento(const InfoEntita& r, const QString& riga, bool attributo) {
    const int orizzontale = r.Allineamento / 4, verticale = r.Allineamento % 4;
    const MisuraRiga misura =
        MisuraRigaTesto(TestoMostrato(riga, false), StileValido(r), r.Misura, r.Fattore);
    const double c = std::cos(r.Angolo1), s = std::sin(r.Angolo1);
    double lungo = misura.Larghezza, su = 0;
    if (orizzontale != 3 && orizzontale != 5) {
        const ScostamentoTesto dal =
            ScostamentoAllineamento(orizzontale, verticale, misura, r.Misura);
        lungo = -dal.Lungo;
        su = -dal.Su;
    }
    Out->Intero(72, orizzontale);
    Punto(11, r.X1 + lungo * c - su * s, r.Y1 + lungo * s + su * c, r.Z1);
    Out->Intero(attributo ? 74 : 73, verticale);
}

// A multiline text as one MTEXT with the subclass markers its readers want: its text as it
// came, line breaks as "\P", in pieces of 250 characters; its width factor as its leading
// width code, since its 41 is the width it wraps in. It stands at the attachment point its
// file gave it (bottom left for one of the program's own), where its place here puts it.
void ScrittoreDXF::ScriviTestoMultiriga(const InfoEntita& r) {
    constexpr qsizetype Pezzo = 250;
    Out->Gruppo(0, "MTEXT");
    if (const qint64 handle = HandleRecord(r); handle > 0)
        Out->Esadecimale(5, handle);
    Out->Gruppo(100, "AcDbEntity");
    Layer(r.Layer);
    ScriviColoreDXF(r.Colore, 0);
    ScriviSpessore(r.Spessore, -1);
    Out->Gruppo(100, "AcDbMText");
    const int attacco = r.Allineamento >= 1 && r.Allineamento <= 9 ? r.Allineamento : 7;
    const ScostamentoTesto dal =
        ScostamentoAttacco(TestoMostrato(r), attacco, StileValido(r), r.Misura, r.Fattore);
    const double c = std::cos(r.Angolo1), s = std::sin(r.Angolo1);
    Punto(10, r.X1 - dal.Lungo * c + dal.Su * s, r.Y1 - dal.Lungo * s - dal.Su * c, r.Z1);
    Out->Reale(40, r.Misura, O.Decimali);
    Out->Intero(71, attacco);
    QString testo = r.Testo;
    testo.remove(u'\r');
    testo.replace(u'\n', QLatin1String("\\P"));
    if (r.Fattore != 1 && r.Fattore > 0 && std::isfinite(r.Fattore)) {
        char numero[400];
        const auto fine =
            std::to_chars(numero, numero + sizeof numero, r.Fattore, std::chars_format::fixed).ptr;
        testo.prepend(QStringLiteral("\\W") + QLatin1String(numero, fine - numero) + u';');
    }
    while (testo.size() > Pezzo) {
        // A piece ends on no caret, which would lose the character it announces.
        const qsizetype taglio = testo[Pezzo - 1] == u'^' ? Pezzo - 1 : Pezzo;
        Out->Gruppo(3, testo.left(taglio));
        testo.remove(0, taglio);
    }
    Out->Gruppo(1, testo);
    if (O.Fonti == 1 && StileRecord(r))
        Out->Gruppo(7, NomiStili[StileValido(r)]);
    Angolo(50, r.Angolo1);
}

const InfoStile* ScrittoreDXF::StileRecord(const InfoEntita& r) const {
    return r.TipoLinea >= 0 && r.TipoLinea < static_cast<qint64>(StatoCAD.ListaStili.size())
               ? StatoCAD.ListaStili[r.TipoLinea].get()
               : nullptr;
}

int ScrittoreDXF::StileValido(const InfoEntita& r) const {
    return StileRecord(r) ? static_cast<int>(r.TipoLinea) : 0;
}

void ScrittoreDXF::ScriviVertice(qint64 handle, qint64 layer, int posizioneTipo, qint64 colore,
                                 int flag, double x, double y, double z, double bulge,
                                 double larghezzaInizio, double larghezzaFine) {
    Testa("VERTEX", handle, layer);
    ScriviTipoLineaPosizione(posizioneTipo);
    ScriviColoreDXF(colore, 0);
    Out->Intero(70, flag);
    Punto(10, x, y, z);
    if (larghezzaInizio != 0 || larghezzaFine != 0) {
        Out->Reale(40, larghezzaInizio, O.Decimali);
        Out->Reale(41, larghezzaFine, O.Decimali);
    }
    if (bulge != 0)
        Out->Reale(42, bulge, 10);
}

// A polyline (kind O), the outer border of an area (R) or the sides of a 3-D face (F) as
// one POLYLINE. A closed polyline whose last vertex repeats the first is written closed
// without the repeat; a closed one without the repeat keeps all its vertices.
void ScrittoreDXF::ScriviPolilineaDXF(const ListaInfoEntita& lista, size_t testa, size_t fine,
                                      char tipo) {
    const InfoEntita& head = *lista[testa];
    std::vector<const InfoEntita*> vertici;
    for (size_t riga = testa + 1; riga < fine; ++riga)
        if (lista[riga]->Tipo == head.Tipo)
            vertici.push_back(lista[riga].get());
    if (vertici.empty())
        return;
    const InfoEntita& v1 = *vertici.front();
    const InfoEntita& b = *vertici.back();
    const int posizioneTesta = ConvertiTipoLineaInPosizione(
        tipo == 'O' ? head.TipoLinea : static_cast<qint64>(Intero(head.Fattore)));
    bool treD = O.PolilineaTipo == 0;
    if (O.PolilineaTipo >= 2)
        for (const InfoEntita* v : vertici)
            treD = treD || std::abs(v->Z1 - v1.Z1) > TolleranzaGeometrica;
    bool chiusa = O.PolilineaChiusa != 0;
    if (tipo == 'O' && O.PolilineaChiusa == 1)
        chiusa = Intero(head.Misura) == 1;
    else if (tipo == 'O' && O.PolilineaChiusa == 2)
        chiusa = vertici.size() > 1 && Coincidenti(b, v1);
    const bool arrotondata = tipo == 'O' && Intero(head.Fattore) == 1;

    Testa("POLYLINE", O.Gestori == 1 ? HandleRecord(head) : -1, head.Layer);
    ScriviTipoLineaPosizione(posizioneTesta);
    ScriviColoreDXF(head.Colore, 0);
    ScriviSpessore(head.Spessore, -1);
    Out->Gruppo(66, "1");
    Out->Gruppo(10, "0");
    Out->Gruppo(20, "0");
    Out->Reale(30, treD ? 0 : v1.Z1, O.Decimali);
    Out->Intero(70, (chiusa ? 1 : 0) + (treD ? 8 : 0) + (arrotondata ? 4 : 0));
    Out->Intero(75, arrotondata ? 5 : 0);
    const int flag3D = treD ? 32 : 0;
    if (arrotondata) {
        std::vector<PuntoXYZ> curva;
        CalcolaPolilineaArrotondata(static_cast<int>(testa), lista, curva);
        for (const PuntoXYZ& p : curva)
            ScriviVertice(NuovoHandle(), head.Layer, posizioneTesta, head.Colore, 8 + flag3D, p.X,
                          p.Y, p.Z, 0);
    }
    const int flagControllo = flag3D + (arrotondata ? 16 : 0);
    for (size_t i = 0; i + 1 < vertici.size(); ++i) {
        const InfoEntita& v = *vertici[i];
        if (tipo == 'O')
            ScriviVertice(HandleRecord(v), v.Layer, ConvertiTipoLineaInPosizione(v.TipoLinea),
                          v.Colore, flagControllo, v.X1, v.Y1, v.Z1, v.Misura, v.X2, v.Y2);
        else
            ScriviVertice(HandleRecord(v), head.Layer, posizioneTesta, head.Colore, flagControllo,
                          v.X1, v.Y1, v.Z1, 0);
    }
    if (tipo == 'O') {
        const bool ripete = vertici.size() > 1 && Coincidenti(b, v1);
        if (!chiusa || !ripete)
            ScriviVertice(HandleRecord(b), b.Layer, ConvertiTipoLineaInPosizione(b.TipoLinea),
                          b.Colore, flag3D, b.X1, b.Y1, b.Z1, b.Misura, b.X2, b.Y2);
    } else {
        ScriviVertice(NuovoHandle(), head.Layer, posizioneTesta, head.Colore, flag3D, b.X1, b.Y1,
                      b.Z1, 0);
        if (!chiusa)
            ScriviVertice(NuovoHandle(), head.Layer, posizioneTesta, head.Colore, flag3D, b.X2,
                          b.Y2, b.Z2, 0);
    }
    Out->Gruppo(0, "SEQEND");
    if (O.Gestori == 1)
        Out->Esadecimale(5, NuovoHandle());
}

void ScrittoreDXF::ScriviPolilineaComeLinee(const ListaInfoEntita& lista, size_t testa,
                                            size_t fine) {
    const InfoEntita& head = *lista[testa];
    if (Intero(head.Fattore) == 1) {
        std::vector<PuntoXYZ> curva;
        CalcolaPolilineaArrotondata(static_cast<int>(testa), lista, curva);
        for (size_t i = 0; i + 1 < curva.size(); ++i)
            ScriviLineaDXF(NuovoHandle(), head.Layer, head.TipoLinea, head.Colore, curva[i].X,
                           curva[i].Y, curva[i].Z, curva[i + 1].X, curva[i + 1].Y, curva[i + 1].Z);
        return;
    }
    for (size_t riga = testa + 1; riga + 1 < fine; ++riga) {
        const InfoEntita& a = *lista[riga];
        const InfoEntita& b = *lista[riga + 1];
        ScriviLineaDXF(NuovoHandle(), a.Layer, a.TipoLinea, a.Colore, a.X1, a.Y1, a.Z1, b.X1, b.Y1,
                       b.Z1);
    }
}

// A polyline read as a LWPOLYLINE goes back as one where the version has it, while it lies
// in one plane parallel to the plan and is no rounded curve: its vertices with their bulges and
// widths, one constant width when all share it.
bool ScrittoreDXF::ScriviPolilineaLeggeraDXF(const ListaInfoEntita& lista, size_t testa,
                                             size_t fine) {
    const InfoEntita& head = *lista[testa];
    if (head.Sottotipo != PolilineaLeggeraDXF || !O.ConPolilineeLeggere() || O.PolilineaTipo == 0 ||
        Intero(head.Fattore) == 1)
        return false;
    std::vector<const InfoEntita*> vertici;
    for (size_t riga = testa + 1; riga < fine; ++riga)
        if (lista[riga]->Tipo == 'O')
            vertici.push_back(lista[riga].get());
    if (vertici.empty())
        return false;
    const InfoEntita& v1 = *vertici.front();
    for (const InfoEntita* v : vertici)
        if (std::abs(v->Z1 - v1.Z1) > TolleranzaGeometrica)
            return false;
    bool chiusa = O.PolilineaChiusa != 0;
    if (O.PolilineaChiusa == 1)
        chiusa = Intero(head.Misura) == 1;
    else if (O.PolilineaChiusa == 2)
        chiusa = vertici.size() > 1 && Coincidenti(*vertici.back(), v1);
    // A closed polyline does not repeat its first vertex at its end.
    if (chiusa && vertici.size() > 1 && Coincidenti(*vertici.back(), v1))
        vertici.pop_back();
    bool costante = true;
    for (const InfoEntita* v : vertici)
        costante = costante && v->X2 == v1.X2 && v->Y2 == v1.X2;
    TestaMarcata("LWPOLYLINE", HandleRecord(head), head.Layer, true);
    ScriviTipoLineaPosizione(ConvertiTipoLineaInPosizione(head.TipoLinea));
    ScriviColoreDXF(head.Colore, 0);
    ScriviSpessore(head.Spessore, -1);
    Out->Gruppo(100, "AcDbPolyline");
    Out->Intero(90, static_cast<qint64>(vertici.size()));
    Out->Intero(70, chiusa ? 1 : 0);
    if (costante && v1.X2 != 0)
        Out->Reale(43, v1.X2, O.Decimali);
    if (v1.Z1 != 0)
        Out->Reale(38, v1.Z1, O.Decimali);
    for (const InfoEntita* v : vertici) {
        Out->Reale(10, v->X1, O.Decimali);
        Out->Reale(20, v->Y1, O.Decimali);
        if (!costante) {
            Out->Reale(40, v->X2, O.Decimali);
            Out->Reale(41, v->Y2, O.Decimali);
        }
        if (v->Misura != 0)
            Out->Reale(42, v->Misura, 10);
    }
    return true;
}

// A polyline read from a SPLINE goes back as the spline where the version has them, while its
// vertices are still the points of the spline's curve, where it stood or moved whole: its own
// groups, moved with it, and the control points that a spline of fit points alone needs for
// readers that know none.
bool ScrittoreDXF::ScriviSplineDXF(const ListaInfoEntita& lista, size_t testa, size_t fine) {
    const InfoEntita& head = *lista[testa];
    if (head.Sottotipo != PolilineaDaSplineDXF || !O.ConSpline() || head.Descrizione.isEmpty())
        return false;
    std::vector<GruppoConservato> gruppi = ScomponiGruppiConservati(head.Descrizione);
    const std::vector<PuntoXYZ> curva = PuntiSpline(gruppi, TolleranzaCordeDXF());
    if (curva.empty() || fine - testa - 1 != curva.size())
        return false;
    const InfoEntita& primo = *lista[testa + 1];
    const double dx = primo.X1 - curva.front().X, dy = primo.Y1 - curva.front().Y,
                 dz = primo.Z1 - curva.front().Z;
    const bool chiusa = Intero(head.Misura) == 1;
    for (size_t i = 0; i < curva.size(); ++i) {
        const InfoEntita& v = *lista[testa + 1 + i];
        // A closed curve ends on its first vertex itself.
        const PuntoXYZ& p = chiusa && i + 1 == curva.size() ? curva.front() : curva[i];
        const double margine = 1e-9 * (1 + std::abs(p.X) + std::abs(p.Y) + std::abs(p.Z));
        if (v.Tipo != 'O' || std::abs(v.X1 - p.X - dx) > margine ||
            std::abs(v.Y1 - p.Y - dy) > margine || std::abs(v.Z1 - p.Z - dz) > margine)
            return false;
    }
    if (dx != 0 || dy != 0 || dz != 0)
        SpostaGruppiSpline(gruppi, dx, dy, dz);
    TestaMarcata("SPLINE", HandleRecord(head), head.Layer, true);
    ScriviTipoLineaPosizione(ConvertiTipoLineaInPosizione(head.TipoLinea));
    ScriviColoreDXF(head.Colore, 0);
    ScriviSpessore(head.Spessore, -1);
    Out->Gruppo(100, "AcDbSpline");
    ScriviGruppiConservati(SplineConControllo(gruppi));
    return true;
}

void ScrittoreDXF::ScriviModelloRiempimento(qint64 modello) {
    if (modello >= 0 && modello < static_cast<qint64>(StatoCAD.ListaTratteggi.size()))
        Out->Gruppo(7, StatoCAD.ListaTratteggi[modello]->Nome);
    else if (modello == -2)
        Out->Gruppo(7, "-2");
}

// The sides of a hatch or an area as BORDO records (an area's with their colour), then the
// end of the sequence.
void ScrittoreDXF::ScriviBordi(const ListaInfoEntita& lista, size_t testa, size_t fine,
                               bool conColore) {
    for (size_t riga = testa + 1; riga < fine; ++riga) {
        const InfoEntita& lato = *lista[riga];
        Out->Gruppo(0, "BORDO");
        const qint64 handle = HandleRecord(lato);
        if (handle > 0)
            Out->Esadecimale(5, handle);
        if (conColore)
            ScriviColoreDXF(lato.Colore, 0);
        Punto(10, lato.X1, lato.Y1, lato.Z1);
        Punto(11, lato.X2, lato.Y2, lato.Z2);
    }
    Out->Gruppo(0, "SEQEND");
}

void ScrittoreDXF::ScriviTratteggioDXF(const ListaInfoEntita& lista, size_t testa, size_t fine) {
    const InfoEntita& r = *lista[testa];
    Testa("TRATTEGGIO", HandleRecord(r), r.Layer);
    // Without line types the file has no group 6 at all: the hatch then reads back without
    // a pattern.
    const bool modelloNoto =
        r.TipoLinea >= 0 && r.TipoLinea < static_cast<qint64>(StatoCAD.ListaTratteggi.size());
    if (O.Tipolinea != 2)
        Out->Gruppo(6, modelloNoto ? O.Codifica(StatoCAD.ListaTratteggi[r.TipoLinea]->Nome)
                                   : QByteArray("-2"));
    ScriviColoreDXF(r.Colore, 0);
    Out->Reale(40, r.Misura, O.Decimali);
    Out->Reale(50, r.Angolo1, O.Decimali);
    Out->Reale(41, r.X1, O.Decimali);
    Out->Reale(42, r.Y1, O.Decimali);
    // A pattern taken from a drawing is in no pattern file: its lines go with the hatch.
    if (modelloNoto && StatoCAD.ListaTratteggi[r.TipoLinea]->DalDisegno)
        ScriviLineeModello(lista, testa);
    ScriviBordi(lista, testa, fine, false);
}

// The pattern lines of a hatch (or of the fill of an area or face) as plain LINE entities
// in its layer and colour (the fill colour for areas and faces).
void ScrittoreDXF::ScriviTratteggioEsploso(const ListaInfoEntita& lista, size_t testa, char tipo) {
    UscitaTratteggio uscita;
    uscita.Destinazione = TratteggioInFile;
    uscita.Scrivi = [this](qint64 layer, qint64 colore, double x1, double y1, double x2,
                           double y2) {
        ScriviLineaDXF(NuovoHandle(), layer, TipoLineaDaLayer, colore, x1, y1, 0, x2, y2, 0);
    };
    DisegnaTratteggio(static_cast<int>(testa), TratteggioNormale, tipo, uscita, lista);
}

void ScrittoreDXF::ScriviAreaDXF(const ListaInfoEntita& lista, size_t testa, size_t fine,
                                 std::string_view tipo) {
    const InfoEntita& r = *lista[testa];
    Testa(tipo, HandleRecord(r), r.Layer);
    ScriviTipoLineaEntitaDXF(Intero(r.Fattore), 'R');
    ScriviModelloRiempimento(r.TipoLinea);
    ScriviColoreDXF(r.Colore, 0);
    ScriviColoreDXF(static_cast<qint64>(std::trunc(r.Angolo2)), 1);
    Out->Reale(40, r.Misura, O.Decimali);
    Out->Reale(50, r.Angolo1, O.Decimali);
    Out->Reale(41, r.X1, O.Decimali);
    Out->Reale(42, r.Y1, O.Decimali);
    ScriviBordi(lista, testa, fine, true);
}

void ScrittoreDXF::ScriviAreaConBordiDXF(const ListaInfoEntita& lista, size_t testa, size_t fine) {
    ScriviAreaDXF(lista, testa, fine, "AREA");
    const ListaInfoEntita* bordi = lista[testa]->BordiInterni.get();
    if (!bordi || bordi->size() <= 1)
        return;
    for (size_t riga = 0; riga < bordi->size();) {
        if ((*bordi)[riga]->Ruolo != 'E') {
            ++riga;
            continue;
        }
        const size_t fineBordo = FineEntita(*bordi, riga);
        ScriviAreaDXF(*bordi, riga, fineBordo, "INTBORDER");
        riga = fineBordo;
    }
}

// The sides of an area (with their own handles) or of a 3-D face (with new ones) as lines.
void ScrittoreDXF::ScriviLatiComeLinee(const ListaInfoEntita& lista, size_t testa, size_t fine,
                                       bool handleDeiLati) {
    const InfoEntita& r = *lista[testa];
    for (size_t riga = testa + 1; riga < fine; ++riga) {
        const InfoEntita& lato = *lista[riga];
        ScriviLineaDXF(handleDeiLati ? HandleRecord(lato) : NuovoHandle(), r.Layer,
                       Intero(r.Fattore), r.Colore, lato.X1, lato.Y1, lato.Z1, lato.X2, lato.Y2,
                       lato.Z2);
    }
}

void ScrittoreDXF::ScriviFaccia3DDXF(const ListaInfoEntita& lista, size_t testa, size_t fine) {
    const InfoEntita& r = *lista[testa];
    std::vector<const InfoEntita*> lati;
    for (size_t riga = testa + 1; riga < fine && lati.size() < 4; ++riga)
        lati.push_back(lista[riga].get());
    if (lati.empty())
        return;
    const bool esteso = O.Faccia3D == 0;
    Testa("3DFACE", HandleRecord(r), r.Layer);
    ScriviTipoLineaEntitaDXF(Intero(r.Fattore), 'F');
    if (esteso)
        ScriviModelloRiempimento(r.TipoLinea);
    ScriviColoreDXF(r.Colore, 0);
    if (esteso) {
        ScriviColoreDXF(static_cast<qint64>(std::trunc(r.Angolo2)), 1);
        Out->Reale(40, r.Misura, O.Decimali);
        Out->Reale(50, r.Angolo1, O.Decimali);
        Out->Reale(41, r.X1, O.Decimali);
        Out->Reale(42, r.Y1, O.Decimali);
    }
    // A face of fewer than four sides repeats its last corner.
    for (int angolo = 0; angolo < 4; ++angolo) {
        const InfoEntita& lato = *lati[std::min<size_t>(angolo, lati.size() - 1)];
        Punto(10 + angolo, lato.X1, lato.Y1, lato.Z1);
    }
}

void ScrittoreDXF::ScriviInserimentoDXF(const ListaInfoEntita& lista, size_t testa, size_t fine) {
    const InfoEntita& r = *lista[testa];
    if (r.Flag == InserimentoQuotaDXF) {
        ScriviQuotaDXF(r);
        return;
    }
    if (r.Flag == InserimentoDirettriceDXF && O.ConDirettrici()) {
        ScriviDirettriceDXF(r);
        return;
    }
    Testa("INSERT", HandleRecord(r), r.Layer);
    Out->Gruppo(2, r.Testo);
    ScriviColoreDXF(r.Colore, 0);
    ScriviSpessore(r.Spessore, -1);
    Punto(10, r.X1, r.Y1, r.Z1);
    Out->Reale(41, r.X2, O.Decimali);
    Out->Reale(42, r.Y2, O.Decimali);
    Out->Reale(43, r.Z2, O.Decimali);
    Angolo(50, r.Angolo1);
    if (r.Sottotipo != 1)
        return;
    Out->Gruppo(66, "1");
    for (size_t riga = testa + 1; riga < fine; ++riga) {
        InfoEntita attributo = *lista[riga];
        if (attributo.Tipo != 'T')
            continue;
        attributo.Sottotipo = -5;
        ScriviTestoDXF(attributo);
    }
    // Its readers want the end of the sequence on a layer name as it is: one written with
    // escapes ("\U+") ends it on layer 0.
    Out->Gruppo(0, "SEQEND");
    if (O.Gestori == 1)
        Out->Esadecimale(5, NuovoHandle());
    if (NomeLayer(r.Layer).contains("\\U+"))
        Out->Gruppo(8, "0");
    else
        Layer(r.Layer);
}

void ScrittoreDXF::ScriviBloccoDXF(const InfoEntita& r) {
    Out->Gruppo(0, "BLOCK");
    Layer(r.Layer);
    Out->Gruppo(2, r.Testo);
    Out->Gruppo(70, "0");
    Punto(10, r.X1, r.Y1, r.Z1);
    Out->Gruppo(3, r.Testo);
    Out->Gruppo(1, std::string_view());
    Out->Gruppo(999, r.Descrizione);
}

void ScrittoreDXF::TestaMarcata(std::string_view tipo, qint64 handle, qint64 layer,
                                bool marcatori) {
    Out->Gruppo(0, tipo);
    if (handle > 0)
        Out->Esadecimale(5, handle);
    if (marcatori)
        Out->Gruppo(100, "AcDbEntity");
    Layer(layer);
}

// Numbers as they were kept, texts in the file's encoding.
void ScrittoreDXF::ScriviGruppiConservati(const std::vector<GruppoConservato>& gruppi) {
    for (const GruppoConservato& g : gruppi)
        Out->Gruppo(g.Codice, O.Codifica(g.Codice == 1 ? g.Valore : g.Valore.trimmed()));
}

// A dimension read from a file goes back as one: the block that draws it, its own groups as
// the insert now places them. From version 13 on, with the subclass markers its readers want:
// the groups of its kind in the subclass of the kind.
void ScrittoreDXF::ScriviQuotaDXF(const InfoEntita& r) {
    std::vector<GruppoConservato> gruppi = ScomponiGruppiConservati(r.Descrizione);
    // One that stands where its file put it goes back with its numbers as they came.
    if (!PiazzamentoNeutro(PiazzamentoDi(r)))
        PiazzaGruppiConservati(gruppi, PiazzamentoDi(r), false);
    const bool marcatori = !O.VersioneR12();
    TestaMarcata("DIMENSION", HandleRecord(r), r.Layer, marcatori);
    ScriviColoreDXF(r.Colore, 0);
    if (marcatori)
        Out->Gruppo(100, "AcDbDimension");
    const auto piazzato = NomiBlocchiPiazzati.find(&r);
    Out->Gruppo(2, O.Codifica(piazzato != NomiBlocchiPiazzati.end() ? piazzato->second : r.Testo));
    if (!marcatori) {
        ScriviGruppiConservati(gruppi);
        return;
    }
    const auto delTipo = [](int c) {
        return (c >= 13 && c <= 16) || (c >= 23 && c <= 26) || (c >= 33 && c <= 36) || c == 40 ||
               c == 50 || c == 52;
    };
    std::vector<GruppoConservato> comuni, propri;
    int tipo = 0;
    for (const GruppoConservato& g : gruppi) {
        (delTipo(g.Codice) ? propri : comuni).push_back(g);
        if (g.Codice == 70)
            tipo = g.Valore.trimmed().toInt() & 15;
    }
    ScriviGruppiConservati(comuni);
    static constexpr const char* Classi[] = {
        "AcDbAlignedDimension",   "AcDbAlignedDimension", "AcDb2LineAngularDimension",
        "AcDbDiametricDimension", "AcDbRadialDimension",  "AcDb3PointAngularDimension",
        "AcDbOrdinateDimension"};
    if (tipo <= 6)
        Out->Gruppo(100, Classi[tipo]);
    ScriviGruppiConservati(propri);
    if (tipo == 0)
        Out->Gruppo(100, "AcDbRotatedDimension");
}

// A leader read from a file goes back as one, its vertices as the insert now places them; its
// readers want the subclass markers whatever the version.
void ScrittoreDXF::ScriviDirettriceDXF(const InfoEntita& r) {
    std::vector<GruppoConservato> gruppi = ScomponiGruppiConservati(r.Descrizione);
    if (!PiazzamentoNeutro(PiazzamentoDi(r)))
        PiazzaGruppiConservati(gruppi, PiazzamentoDi(r), true);
    TestaMarcata("LEADER", HandleRecord(r), r.Layer, true);
    ScriviColoreDXF(r.Colore, 0);
    Out->Gruppo(100, "AcDbLeader");
    ScriviGruppiConservati(gruppi);
}

void ScrittoreDXF::PreparaBlocchiPiazzati() {
    int numero = 0;
    for (const ListaInfoEntita* lista : {&StatoCAD.ListaEntita, &StatoCAD.ListaBlocchi})
        for (const auto& r : *lista) {
            if (r->Tipo != 'K' || r->Flag != InserimentoQuotaDXF ||
                (lista == &StatoCAD.ListaBlocchi && r->Ruolo != 'C'))
                continue;
            if (PiazzamentoNeutro(PiazzamentoDi(*r)))
                continue;
            QString nome;
            do
                nome = QStringLiteral("*D") + QString::number(++numero);
            while (CercaBlocco(nome) >= 0);
            BlocchiPiazzati.emplace_back(r.get(), nome);
            NomiBlocchiPiazzati.emplace(r.get(), nome);
        }
}

// The blocks of the dimensions that stand elsewhere than the file put them: the parts of each
// one's block as its insert places them.
void ScrittoreDXF::ScriviBlocchiPiazzati() {
    for (const auto& [inserimento, nome] : BlocchiPiazzati) {
        InfoEntita testa;
        testa.Layer = inserimento->Layer;
        testa.Testo = nome;
        ScriviBloccoDXF(testa);
        PercorriBloccoPiazzato(inserimento->Testo, PiazzamentoDi(*inserimento),
                               [this](const ListaInfoEntita& parte) {
                                   ScriviEntita(parte, 0, parte.size(), false);
                                   return false;
                               });
        Out->Gruppo(0, "ENDBLK");
        Layer(inserimento->Layer);
    }
}

void ScrittoreDXF::PreparaStiliQuota() {
    const auto aggiungi = [this](const QString& nome) {
        if (!nome.isEmpty() && !StiliQuota.contains(nome, Qt::CaseInsensitive))
            StiliQuota << nome;
    };
    for (const auto& stile : StatoCAD.ListaStiliQuota)
        aggiungi(stile->Nome);
    for (const ListaInfoEntita* lista : {&StatoCAD.ListaEntita, &StatoCAD.ListaBlocchi})
        for (const auto& r : *lista)
            if (r->Tipo == 'K' && (lista == &StatoCAD.ListaEntita || r->Ruolo == 'C') &&
                (r->Flag == InserimentoQuotaDXF || r->Flag == InserimentoDirettriceDXF))
                for (const GruppoConservato& g : ScomponiGruppiConservati(r->Descrizione))
                    if (g.Codice == 3)
                        aggiungi(g.Valore.trimmed());
}

// Each style with the settings the drawing keeps of it; one only named, with none.
void ScrittoreDXF::ScriviTabellaStiliQuota() {
    InizioTabella("DIMSTYLE", static_cast<size_t>(StiliQuota.size()));
    for (const QString& nome : StiliQuota) {
        Out->Gruppo(0, "DIMSTYLE");
        Out->Gruppo(2, O.Codifica(nome));
        std::vector<GruppoConservato> gruppi;
        for (const auto& stile : StatoCAD.ListaStiliQuota)
            if (stile->Nome.compare(nome, Qt::CaseInsensitive) == 0) {
                gruppi = ScomponiGruppiConservati(stile->Gruppi);
                break;
            }
        if (std::none_of(gruppi.begin(), gruppi.end(),
                         [](const GruppoConservato& g) { return g.Codice == 70; }))
            Out->Gruppo(70, "0");
        ScriviGruppiConservati(gruppi);
    }
    Out->Gruppo(0, "ENDTAB");
}

// The lines of a hatch's pattern as it is drawn, in drawing units: the groups 78 on of a HATCH.
void ScrittoreDXF::ScriviLineeModello(const ListaInfoEntita& lista, size_t testa) {
    const int decimali = std::max(O.Decimali, 9);
    const std::vector<LineaModelloNelDisegno> linee =
        LineeModelloNelDisegno(static_cast<int>(testa), lista);
    Out->Intero(78, static_cast<qint64>(linee.size()));
    for (const LineaModelloNelDisegno& l : linee) {
        Angolo(53, l.Angolo);
        Out->Reale(43, l.BaseX, decimali);
        Out->Reale(44, l.BaseY, decimali);
        Out->Reale(45, l.PassoX, decimali);
        Out->Reale(46, l.PassoY, decimali);
        Out->Intero(79, static_cast<qint64>(l.Trattini.size()));
        for (const double trattino : l.Trattini)
            Out->Reale(49, trattino, decimali);
    }
}

// A hatch as a HATCH: its sides, chained, are polyline paths (a new one where a side does not
// start where the one before ended; each closed back to its first point), filled solid or
// with its pattern's lines at its scale and angle. A hatch of no pattern is written solid, as
// the program's own records write it.
void ScrittoreDXF::ScriviHatchDXF(const ListaInfoEntita& lista, size_t testa, size_t fine) {
    const InfoEntita& r = *lista[testa];
    const bool modello =
        r.TipoLinea >= 0 && r.TipoLinea < static_cast<qint64>(StatoCAD.ListaTratteggi.size());
    std::vector<std::vector<PuntoXYZ>> percorsi;
    const auto stesso = [](double x1, double y1, double x2, double y2) {
        return std::abs(x1 - x2) <= TolleranzaGeometrica &&
               std::abs(y1 - y2) <= TolleranzaGeometrica;
    };
    for (size_t riga = testa + 1; riga < fine; ++riga) {
        const InfoEntita& lato = *lista[riga];
        if (percorsi.empty() ||
            !stesso(lato.X1, lato.Y1, percorsi.back().back().X, percorsi.back().back().Y))
            percorsi.push_back({{lato.X1, lato.Y1, lato.Z1}});
        percorsi.back().push_back({lato.X2, lato.Y2, lato.Z2});
    }
    for (auto& percorso : percorsi)
        if (percorso.size() > 2 &&
            stesso(percorso.front().X, percorso.front().Y, percorso.back().X, percorso.back().Y))
            percorso.pop_back();
    const double quota = fine > testa + 1 ? lista[testa + 1]->Z1 : 0;
    TestaMarcata("HATCH", HandleRecord(r), r.Layer, true);
    ScriviColoreDXF(r.Colore, 0);
    ScriviSpessore(r.Spessore, -1);
    Out->Gruppo(100, "AcDbHatch");
    Punto(10, 0, 0, quota);
    Punto(210, 0, 0, 1);
    Out->Gruppo(2, modello ? O.Codifica(StatoCAD.ListaTratteggi[r.TipoLinea]->Nome)
                           : QByteArray("SOLID"));
    Out->Intero(70, modello ? 0 : 1);
    Out->Intero(71, 0);
    Out->Intero(91, static_cast<qint64>(percorsi.size()));
    for (size_t i = 0; i < percorsi.size(); ++i) {
        Out->Intero(92, i == 0 ? 3 : 2); // a polyline; the first one the outer boundary
        Out->Intero(72, 0);
        Out->Intero(73, 1);
        Out->Intero(93, static_cast<qint64>(percorsi[i].size()));
        for (const PuntoXYZ& p : percorsi[i]) {
            Out->Reale(10, p.X, O.Decimali);
            Out->Reale(20, p.Y, O.Decimali);
        }
        Out->Intero(97, 0);
    }
    Out->Intero(75, 0);
    Out->Intero(76, 1);
    if (modello) {
        Angolo(52, r.Angolo1);
        Out->Reale(41, ScalaModelloNelDisegno(static_cast<int>(testa), lista),
                   std::max(O.Decimali, 9));
        Out->Intero(77, 0);
        ScriviLineeModello(lista, testa);
    }
    Out->Intero(98, 0);
}

// A SOLID (or a TRACE) read from a file goes back as one while it keeps three or four sides at one
// elevation and no holes, its corners in the order of the file (the third and fourth
// crossed); false, writing nothing, when it can no longer be one.
bool ScrittoreDXF::ScriviSolidoDXF(const ListaInfoEntita& lista, size_t testa, size_t fine) {
    const InfoEntita& r = *lista[testa];
    const size_t lati = fine - testa - 1;
    if ((lati != 3 && lati != 4) || AreaConFori(r))
        return false;
    const InfoEntita* angoli[4];
    for (size_t i = 0; i < lati; ++i) {
        angoli[i] = lista[testa + 1 + i].get();
        if (std::abs(angoli[i]->Z1 - angoli[0]->Z1) > TolleranzaGeometrica)
            return false;
    }
    if (lati == 3)
        angoli[3] = angoli[2];
    const bool marcatori = !O.VersioneR12();
    TestaMarcata(r.Sottotipo == AreaDaTracciaDXF ? "TRACE" : "SOLID", HandleRecord(r), r.Layer,
                 marcatori);
    ScriviColoreDXF(static_cast<qint64>(std::trunc(r.Angolo2)), 0);
    ScriviSpessore(r.Spessore, -1);
    if (marcatori)
        Out->Gruppo(100, "AcDbTrace");
    const int ordine[4] = {0, 1, 3, 2};
    for (int k = 0; k < 4; ++k) {
        const InfoEntita& angolo = *angoli[ordine[k]];
        Punto(10 + k, angolo.X1, angolo.Y1, angolo.Z1);
    }
    return true;
}

void ScriviSezioneBlocchi(ScrittoreDXF& scrittore, UscitaDXF& uscita) {
    uscita.Gruppo(0, "SECTION");
    uscita.Gruppo(2, "BLOCKS");
    scrittore.ScriviListaEntitaDXF(StatoCAD.ListaBlocchi, true);
    uscita.Gruppo(0, "ENDSEC");
}

// Blocks and entities, then the end of file: everything after the tables. A file of
// entities only begins with them, as other programs expect of such a fragment; the block
// definitions its inserts need follow.
void ScriviCorpo(ScrittoreDXF& scrittore, UscitaDXF& uscita, const OpzioniDXF& opzioni) {
    const bool blocchi = opzioni.Blocchi == 1;
    if (blocchi && !opzioni.SoloEntita)
        ScriviSezioneBlocchi(scrittore, uscita);
    scrittore.ScriviListaEntitaDXF(StatoCAD.ListaEntita, false);
    if (blocchi && opzioni.SoloEntita)
        ScriviSezioneBlocchi(scrittore, uscita);
    uscita.Gruppo(0, "EOF");
    uscita.Scarica();
}

bool ListaFuoriWindows1252(const ListaInfoEntita& lista) {
    for (const auto& r : lista)
        if (FuoriWindows1252(r->Testo) || FuoriWindows1252(r->Etichetta) ||
            FuoriWindows1252(r->Richiesta) || FuoriWindows1252(r->Descrizione))
            return true;
    return false;
}

// Whether any string the file will hold needs more than Windows-1252.
bool DisegnoFuoriWindows1252() {
    for (const auto& layer : StatoCAD.ListaLayer)
        if (FuoriWindows1252(layer->Nome))
            return true;
    for (const auto& tipo : StatoCAD.ListaTipiLinea)
        if (FuoriWindows1252(tipo->Nome) || FuoriWindows1252(tipo->Descrizione))
            return true;
    for (const auto& stile : StatoCAD.ListaStili)
        if (FuoriWindows1252(stile->Nome) || FuoriWindows1252(stile->NomeFonte))
            return true;
    for (const auto& fonte : StatoCAD.ListaFonti)
        if (FuoriWindows1252(fonte->Nome))
            return true;
    for (const QString& file : StatoCAD.FileFontiSistema)
        if (FuoriWindows1252(file))
            return true;
    for (const auto& modello : StatoCAD.ListaTratteggi)
        if (FuoriWindows1252(modello->Nome))
            return true;
    return ListaFuoriWindows1252(StatoCAD.ListaBlocchi) ||
           ListaFuoriWindows1252(StatoCAD.ListaEntita);
}

bool LayerContenuti(const CodificaDXF& codifica) {
    return std::all_of(StatoCAD.ListaLayer.begin(), StatoCAD.ListaLayer.end(),
                       [&codifica](const auto& layer) { return codifica.Contiene(layer->Nome); });
}

// Strings of a version before 2007 are in Windows-1252, with the characters it lacks written
// "\U+XXXX", as long as it holds the layer names: readers take the escapes in texts, but some
// refuse them in the layer of a polyline or of an insert with attributes. Greek, Cyrillic or
// Chinese layer names take the first Windows code page that holds them, which the header names.
CodificaDXF CodificaDeiTesti(const OpzioniDXF& opzioni) {
    if (opzioni.Utf8)
        return CodificaDXF::InUtf8();
    const CodificaDXF windows1252;
    if (opzioni.SoloEntita || LayerContenuti(windows1252))
        return windows1252;
    for (const int numero : CodePageAlternative)
        if (const auto codifica = CodificaDXF::CodePage(numero);
            codifica && LayerContenuti(*codifica))
            return *codifica;
    return windows1252;
}

bool TestiInUtf8(const OpzioniDXF& opzioni) {
    if (opzioni.SoloEntita)
        return false;
    if (opzioni.AcadVer >= 10 && opzioni.AcadVer <= UltimaVersioneDXF)
        return true;
    if (opzioni.AcadVer > 0)
        return false;
    return DisegnoFuoriWindows1252();
}

void CopiaFile(QFileDevice& origine, QIODevice& destinazione) {
    if (!origine.seek(0))
        throw ErroreScrittura(origine.errorString());
    QByteArray blocco;
    while (!(blocco = origine.read(BufferUscita)).isEmpty())
        if (destinazione.write(blocco) != blocco.size())
            throw ErroreScrittura(destinazione.errorString());
    if (origine.error() != QFileDevice::NoError)
        throw ErroreScrittura(origine.errorString());
}

// The whole file. The $HANDSEED of the header must be above every handle handed out while
// the entities are written, so with handles the blocks and entities go first into a
// scratch file beside the target and the header follows once the counter is known.
void ScriviDXF(QSaveFile& file, const OpzioniDXF& opzioni, const FormatoDXF& formato) {
    const qint64 primoHandle =
        std::max({StatoCAD.ContatoreHandle, HandleMassimo(StatoCAD.ListaEntita) + 1,
                  HandleMassimo(StatoCAD.ListaBlocchi) + 1});
    UscitaDXF uscitaFile(&file, opzioni.Codifica);
    ScrittoreDXF scrittore(uscitaFile, opzioni, primoHandle);
    if (opzioni.SoloEntita) {
        ScriviCorpo(scrittore, uscitaFile, opzioni);
        return;
    }
    // A drawing says first how it was written, so that a save after it is read writes it so
    // again; a file of entities only begins with them, as other programs expect of it.
    uscitaFile.Gruppo(999, CommentoFormatoDXF(formato));
    if (opzioni.Gestori != 1) {
        scrittore.ScriviSezioneHeader(0);
        scrittore.ScriviTabelle();
        ScriviCorpo(scrittore, uscitaFile, opzioni);
        return;
    }
    QTemporaryFile corpo(QFileInfo(file.fileName()).absolutePath() + "/.zovdxf-XXXXXX");
    if (!corpo.open())
        throw ErroreScrittura(corpo.errorString());
    UscitaDXF uscitaCorpo(&corpo, opzioni.Codifica);
    scrittore.CambiaUscita(uscitaCorpo);
    ScriviCorpo(scrittore, uscitaCorpo, opzioni);
    scrittore.CambiaUscita(uscitaFile);
    scrittore.RiservaHandleTabelle();
    scrittore.ScriviSezioneHeader(scrittore.ContatoreRaggiunto());
    scrittore.ScriviTabelle();
    uscitaFile.Scarica();
    CopiaFile(corpo, file);
}

} // namespace

// The file is built under a temporary name in its folder and takes the place of the old
// one only when complete: a failed write (missing folder, full disk) leaves the old file.
bool ScriviFileDXF(const QString& nomeFile, int ambito, int decimali,
                   const std::array<int, 15>& opzioni, QString& errore) {
    errore.clear();
    OpzioniDXF o(ambito, decimali, opzioni);
    o.Utf8 = TestiInUtf8(o);
    o.Codifica = CodificaDeiTesti(o);
    UI().MostraBarraStato(std::max<int>(static_cast<int>(StatoCAD.ListaEntita.size()) - 1, 1));
    UI().PosizioneBarraStato(0);
    bool scritto = false;
    try {
        QSaveFile file(nomeFile);
        if (!file.open(QIODevice::WriteOnly))
            throw ErroreScrittura(file.errorString());
        const FormatoDXF formato{std::clamp(decimali, 0, 9), opzioni};
        ScriviDXF(file, o, formato);
        if (!file.commit())
            throw ErroreScrittura(file.errorString());
        scritto = true;
        RegistraFormatoFileDXF(nomeFile, formato);
    } catch (const ErroreScrittura& e) {
        errore = e.Messaggio.isEmpty() ? Traduci("errore di scrittura") : e.Messaggio;
    } catch (const std::bad_alloc&) {
        errore = Traduci("memoria insufficiente");
    }
    UI().NascondiBarraStato();
    return scritto;
}
