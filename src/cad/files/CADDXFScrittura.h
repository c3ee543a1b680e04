#pragma once
// The DXF writer's shared state: the group lines it writes, the options of a file and the
// writer itself, whose members are defined by the file that writes each part of a drawing:
//   CADDXFScrittura.cpp             the file, its encoding, the entities' lists and what every
//                                   entity writes (layer, colour, line type, handle)
//   CADDXFScritturaTabelle.cpp      HEADER and TABLES: line types, layers, styles, dimension styles
//   CADDXFScritturaLinee.cpp        points, lines, polylines (also as lines) and 3-D faces
//   CADDXFScritturaCurve.cpp        circles, arcs, ellipses and splines
//   CADDXFScritturaTesti.cpp        texts, attributes and multiline texts
//   CADDXFScritturaTratteggi.cpp    hatches, areas and solids, in the program's form or as HATCH
//   CADDXFScritturaBlocchi.cpp      block definitions and inserts, dimensions and leaders
//   CADDXFScritturaStruttura.cpp    what a file from version 2000 on holds beside the drawing:
//                                   classes, the records' owners, the block records, the
//                                   layouts and the dictionaries of the OBJECTS section
// Only those files include it.
#include "cad/files/CADDXF.h"
#include "cad/files/CADDXFTesti.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

struct GruppoConservato;
struct InfoStile;
struct InfoTipoLinea;

namespace ScritturaDXF {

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
    bool ConHatch() const { return AcadVer >= PrimaVersioneConHatchDXF; }
    // Leaders go as LEADER entities, which the program's own dialect holds too, save in the
    // versions chosen for programs that predate them: there their lines are a block's insert.
    bool ConDirettrici() const { return AcadVer != 1 && AcadVer != 2; }
    // From version 13 on: splines and subclass markers; from 14 lightweight polylines; from
    // 2000 line weights, which the program's own dialect keeps too.
    bool ConSpline() const { return AcadVer >= 3 || (AcadVer <= 0 && Utf8); }
    bool ConPolilineeLeggere() const { return AcadVer >= 4 || (AcadVer <= 0 && Utf8); }
    bool ConSpessori() const { return AcadVer >= 5 || AcadVer <= 0; }
    // A chosen version from 2000 on, with handles, in a whole file: the file holds what the
    // format requires of one, as a new drawing of that version has it (the nine tables with
    // the block records, each record and entity with its owner and subclass markers, model and
    // paper space, the OBJECTS section with its dictionaries and layouts).
    bool ConStruttura() const { return AcadVer >= 5 && Gestori == 1 && !SoloEntita; }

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

inline int Intero(double valore) {
    return static_cast<int>(std::lround(valore));
}

// An insert nested in a block definition: a continuation record of the definition, yet an
// entity of its own.
inline bool InserimentoAnnidato(const InfoEntita& record) {
    return record.Ruolo == 'C' && record.Tipo == 'K';
}

// The row after the last continuation record of the head at `testa`.
inline size_t FineEntita(const ListaInfoEntita& lista, size_t testa) {
    size_t riga = testa + 1;
    while (riga < lista.size() && lista[riga]->Ruolo == 'C' && !InserimentoAnnidato(*lista[riga]))
        ++riga;
    return riga;
}

// The block record of a definition in a file with the structure of version 2000; the model and
// paper space's own have the layout that shows them.
struct RecordBloccoDXF {
    QByteArray Nome;
    qint64 Record = 0;
    qint64 Layout = 0;
};

// The blocks of the model and paper space, in the spelling of the format's reference.
inline constexpr const char* NomeSpazioModello = "*Model_Space";
inline constexpr const char* NomeSpazioCarta = "*Paper_Space";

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

    void ScriviSezioneHeader(qint64 handleSeme);
    // The CLASSES section of a file with the structure of version 2000.
    void ScriviSezioneClassi();
    void ScriviTabelle();
    // The entities of `lista`, in their section or, `sezioneBlocchi`, the definitions; the
    // drawing's entities are followed by those of its paper space.
    void ScriviListaEntitaDXF(const ListaInfoEntita& lista, bool sezioneBlocchi);
    // The OBJECTS section of a file with the structure of version 2000; after the entities.
    void ScriviSezioneOggetti();
    // The model and paper space's blocks that the definitions written did not hold, in a file
    // with the structure of version 2000.
    void ScriviSpaziMancanti();

  private:
    void PreparaNomi();
    qint64 NuovoHandle() { return O.Gestori == 1 ? Contatore++ : -1; }
    qint64 HandleRecord(const InfoEntita& record);

    void ScriviColoreDXF(qint64 colore, int scostamento);
    void ScriviTipoLineaEntitaDXF(qint64 valore, char tipo);
    void ScriviTipoLineaPosizione(int posizione);
    void Testa(std::string_view tipo, qint64 handle, qint64 layer) {
        TestaMarcata(tipo, handle, layer, false);
    }
    // A subclass marker, in a file with the structure of version 2000.
    void Classe(std::string_view nome) {
        if (O.ConStruttura())
            Out->Gruppo(100, nome);
    }
    // The owner of the entities written from `handle` on (an insert's attributes, a
    // polyline's vertices), which ends where the returned value is given back.
    qint64 CambiaProprietario(qint64 handle) { return std::exchange(Proprietario, handle); }
    void FineSequenza(const QByteArray& layer);
    void Punto(int codice, double x, double y, double z);
    // An angle in radians as degrees reduced to 0..360, to a billionth of a degree whatever
    // the coordinates' decimals: an arc's ends stay where its neighbours meet them.
    void Angolo(int codice, double radianti);
    void Layer(qint64 layer) { Out->Gruppo(8, NomeLayer(layer)); }
    const QByteArray& NomeLayer(qint64 layer) const;

    void InizioTabella(std::string_view nome, size_t voci);
    void TestaRecordTabella(std::string_view tipo, std::string_view classe, qint64 handle = 0);
    void ScriviTabellaVuota(std::string_view nome);
    void ScriviTabellaVista();
    void ScriviTabellaApplicazioni();
    void ScriviTabellaRecordBlocchi();
    void ScriviTipoLinea(const QByteArray& nome, const InfoTipoLinea* tipo);
    void ScriviLayoutDXF(qint64 handle, qint64 dizionario, const RecordBloccoDXF& blocco);
    void ScriviDizionario(qint64 handle, qint64 proprietario,
                          const std::vector<std::pair<QByteArray, qint64>>& voci,
                          std::string_view tipo = "DICTIONARY");
    void TestaOggetto(std::string_view tipo, qint64 handle, qint64 proprietario,
                      std::string_view classe);
    void FineBlocco(qint64 layer);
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
    int ScriviAllineamento(const InfoEntita& r, const QString& riga);
    // An attribute's flags, prompt (of a definition) and tag.
    void ScriviDatiAttributo(const InfoEntita& r, std::string_view tipo);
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
    void ScriviSpazioCarta();

    UscitaDXF* Out;
    OpzioniDXF O;
    qint64 Contatore;
    // With the structure of version 2000: the owner of the records being written (a table,
    // a block record, a dictionary; 0 for none), the block records of the definitions
    // written and the handles that records of the tables and objects point to.
    qint64 Proprietario = 0;
    std::vector<RecordBloccoDXF> RecordBlocchi;
    qint64 SegnapostoStileStampa = 0;
    qint64 StileTestoStandard = 0;
    // The line weight of the entity being written, for the lines that stand for it.
    qint64 SpessoreEntita = -1;
    bool SpazioCarta = false; // the records being written are the paper space's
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
    bool DatiAcad = false; // some dimension or leader keeps ACAD's extended data
    // Dimensions moved, turned or scaled in the drawing, and the name of the block that draws
    // each where it now stands: their readers draw a dimension's block where the file put it.
    std::vector<std::pair<const InfoEntita*, QString>> BlocchiPiazzati;
    std::unordered_map<const InfoEntita*, QString> NomiBlocchiPiazzati;
};

} // namespace ScritturaDXF
