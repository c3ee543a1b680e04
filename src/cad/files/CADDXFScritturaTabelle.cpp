// The HEADER section and the TABLES: line types, layers, text styles and dimension styles.
#include "cad/files/CADDXFScrittura.h"

#include "cad/files/CADDXFQuote.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRisposteTipo.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

namespace ScritturaDXF {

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
    if (O.ConStruttura()) {
        // The nine tables in the order of the format's reference, each present.
        ScriviTabellaVista();
        ScriviTabellaTipiLinea();
        ScriviTabellaLayer();
        ScriviTabellaStili();
        ScriviTabellaVuota("VIEW");
        ScriviTabellaVuota("UCS");
        ScriviTabellaApplicazioni();
        ScriviTabellaStiliQuota();
        ScriviTabellaRecordBlocchi();
    } else {
        ScriviTabellaApplicazioni();
        if (O.Tipolinea < 2)
            ScriviTabellaTipiLinea();
        ScriviTabellaLayer();
        if (O.Fonti == 1)
            ScriviTabellaStili();
        if (!StiliQuota.isEmpty())
            ScriviTabellaStiliQuota();
    }
    Out->Gruppo(0, "ENDSEC");
}

// A table's head: with handles, one of its own (versions from 13 on want it); with the
// structure of version 2000, its owner and marker, and it owns the records that follow.
void ScrittoreDXF::InizioTabella(std::string_view nome, size_t voci) {
    Out->Gruppo(0, "TABLE");
    Out->Gruppo(2, nome);
    const qint64 handle = NuovoHandle();
    if (handle > 0)
        Out->Esadecimale(5, handle);
    if (O.ConStruttura()) {
        Out->Esadecimale(330, 0);
        Out->Gruppo(100, "AcDbSymbolTable");
    }
    Out->Intero(70, static_cast<qint64>(voci));
    if (O.ConStruttura() && nome == "DIMSTYLE")
        Out->Gruppo(100, "AcDbDimStyleTable");
    Proprietario = handle;
}

// A record's type and, with the structure of version 2000, its handle (a dimension style's
// is group 105), owner and markers.
void ScrittoreDXF::TestaRecordTabella(std::string_view tipo, std::string_view classe,
                                      qint64 handle) {
    Out->Gruppo(0, tipo);
    if (!O.ConStruttura())
        return;
    Out->Esadecimale(tipo == "DIMSTYLE" ? 105 : 5, handle > 0 ? handle : NuovoHandle());
    Out->Esadecimale(330, Proprietario);
    Out->Gruppo(100, "AcDbSymbolTableRecord");
    Out->Gruppo(100, classe);
}

// The program's name is registered before the line types that carry its data, and ACAD
// when dimensions or leaders carry its style overrides, or the file has the structure of
// version 2000, which registers it always.
void ScrittoreDXF::ScriviTabellaApplicazioni() {
    std::vector<const char*> applicazioni;
    if (O.Tipolinea == 0)
        applicazioni.push_back(ApplicazioneDXF);
    if (DatiAcad || O.ConStruttura())
        applicazioni.push_back("ACAD");
    if (applicazioni.empty())
        return;
    InizioTabella("APPID", applicazioni.size());
    for (const char* nome : applicazioni) {
        TestaRecordTabella("APPID", "AcDbRegAppTableRecord");
        Out->Gruppo(2, nome);
        Out->Gruppo(70, "0");
    }
    Out->Gruppo(0, "ENDTAB");
}

void ScrittoreDXF::ScriviTipoLinea(const QByteArray& nome, const InfoTipoLinea* tipo) {
    TestaRecordTabella("LTYPE", "AcDbLinetypeTableRecord");
    Out->Gruppo(2, nome);
    Out->Gruppo(70, "0");
    if (!tipo) {
        Out->Gruppo(3, std::string_view());
        Out->Gruppo(72, "65");
        Out->Gruppo(73, "0");
        Out->Gruppo(40, "0");
        return;
    }
    Out->Gruppo(3, tipo->Descrizione);
    Out->Gruppo(72, "65");
    Out->Intero(73, static_cast<qint64>(tipo->Elementi.size()));
    double totale = 0;
    for (const ElementoTipoLinea& elemento : tipo->Elementi)
        totale += std::abs(elemento.Lunghezza);
    Out->Reale(40, totale, O.Decimali);
    // Group 49 holds a length only: a cross mark goes there as a dash of its length,
    // and the program's own data say which elements are crosses.
    std::vector<int> croci;
    for (size_t e = 0; e < tipo->Elementi.size(); ++e) {
        const ElementoTipoLinea& elemento = tipo->Elementi[e];
        const double lunghezza = std::abs(elemento.Lunghezza);
        if (elemento.Tipo == 0)
            Out->Gruppo(49, "0");
        else if (elemento.Tipo == 1)
            Out->Gruppo(49, "-" + UscitaDXF::NumeroReale(lunghezza, O.Decimali));
        else
            Out->Gruppo(49, UscitaDXF::NumeroReale(lunghezza, O.Decimali));
        // A simple dash, not a shape's or a text's.
        if (O.ConStruttura())
            Out->Gruppo(74, "0");
        if (elemento.Tipo == 3)
            croci.push_back(static_cast<int>(e));
    }
    if (croci.empty() || O.Tipolinea != 0)
        return;
    Out->Gruppo(1001, ApplicazioneDXF);
    Out->Gruppo(1000, DatiCroci);
    for (const int croce : croci)
        Out->Intero(1071, croce);
}

// The drawing's line types (none with the option "Nessuno"); with the structure of version
// 2000 after the by-block, by-layer and continuous ones the format requires.
void ScrittoreDXF::ScriviTabellaTipiLinea() {
    const size_t propri = O.Tipolinea < 2 ? StatoCAD.ListaTipiLinea.size() : 2;
    if (!O.ConStruttura()) {
        InizioTabella("LTYPE", StatoCAD.ListaTipiLinea.size());
    } else {
        const bool continua = std::any_of(
            NomiTipiLinea.begin() + 2, NomiTipiLinea.begin() + propri, [](const QByteArray& nome) {
                return nome.compare("CONTINUOUS", Qt::CaseInsensitive) == 0;
            });
        InizioTabella("LTYPE", propri + (continua ? 0 : 1));
        ScriviTipoLinea("ByBlock", nullptr);
        ScriviTipoLinea("ByLayer", nullptr);
        if (!continua)
            ScriviTipoLinea("Continuous", nullptr);
    }
    for (size_t i = 2; i < propri; ++i)
        ScriviTipoLinea(NomiTipiLinea[i], StatoCAD.ListaTipiLinea[i].get());
    Out->Gruppo(0, "ENDTAB");
}

void ScrittoreDXF::ScriviTabellaLayer() {
    InizioTabella("LAYER", StatoCAD.ListaLayer.size());
    for (size_t i = 0; i < StatoCAD.ListaLayer.size(); ++i) {
        const InfoLayer& layer = *StatoCAD.ListaLayer[i];
        TestaRecordTabella("LAYER", "AcDbLayerTableRecord");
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
        if (O.ConStruttura())
            Out->Esadecimale(390, SegnapostoStileStampa);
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

// The drawing's text styles (none without the option of the fonts); with the structure of
// version 2000 the standard one too, which the format requires, and which the multileader
// style of the objects names by its handle.
void ScrittoreDXF::ScriviTabellaStili() {
    const size_t propri = O.Fonti == 1 ? StatoCAD.ListaStili.size() : 0;
    const auto standard =
        std::find_if(NomiStili.begin(), NomiStili.begin() + propri, [](const QByteArray& nome) {
            return nome.compare("STANDARD", Qt::CaseInsensitive) == 0;
        });
    const bool aggiunto = O.ConStruttura() && standard == NomiStili.begin() + propri;
    InizioTabella("STYLE", propri + (aggiunto ? 1 : 0));
    const auto record = [this](const QByteArray& nome, qint64 handle) {
        TestaRecordTabella("STYLE", "AcDbTextStyleTableRecord", handle);
        Out->Gruppo(2, nome);
        Out->Gruppo(70, "0");
    };
    if (aggiunto) {
        record("Standard", StileTestoStandard);
        Out->Gruppo(40, "0");
        Out->Gruppo(41, "1");
        Out->Gruppo(50, "0");
        Out->Gruppo(71, "0");
        Out->Gruppo(42, "2.5");
        Out->Gruppo(3, "txt");
    }
    for (size_t i = 0; i < propri; ++i) {
        const InfoStile& stile = *StatoCAD.ListaStili[i];
        record(NomiStili[i], NomiStili.begin() + i == standard ? StileTestoStandard : 0);
        Out->Reale(40, stile.Altezza, O.Decimali);
        Out->Reale(41, stile.FattoreLarghezza, O.Decimali);
        Out->Gruppo(50, "0");
        Out->Gruppo(71, "0");
        Out->Gruppo(42, "0");
        Out->Gruppo(3, FonteDelloStile(stile));
    }
    Out->Gruppo(0, "ENDTAB");
}

void ScrittoreDXF::PreparaStiliQuota() {
    const auto aggiungi = [this](const QString& nome) {
        if (!nome.isEmpty() && !StiliQuota.contains(nome, Qt::CaseInsensitive))
            StiliQuota << nome;
    };
    for (const auto& stile : StatoCAD.ListaStiliQuota)
        aggiungi(stile->Nome);
    if (O.ConStruttura())
        aggiungi(QStringLiteral("Standard"));
    for (const ListaInfoEntita* lista : {&StatoCAD.ListaEntita, &StatoCAD.ListaBlocchi})
        for (const auto& r : *lista)
            if (r->Tipo == 'K' && (lista == &StatoCAD.ListaEntita || r->Ruolo == 'C') &&
                (r->Flag == InserimentoQuotaDXF || r->Flag == InserimentoDirettriceDXF))
                for (const GruppoConservato& g : ScomponiGruppiConservati(r->Descrizione)) {
                    if (g.Codice == 3)
                        aggiungi(g.Valore.trimmed());
                    else if (g.Codice == 1001)
                        DatiAcad = true;
                }
}

// Each style with the settings the drawing keeps of it; one only named, with none.
void ScrittoreDXF::ScriviTabellaStiliQuota() {
    InizioTabella("DIMSTYLE", static_cast<size_t>(StiliQuota.size()));
    for (const QString& nome : StiliQuota) {
        TestaRecordTabella("DIMSTYLE", "AcDbDimStyleTableRecord");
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

} // namespace ScritturaDXF
