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
    // The program's name is registered before the line types that carry its data, and ACAD
    // when dimensions or leaders carry its style overrides.
    std::vector<const char*> applicazioni;
    if (O.Tipolinea == 0)
        applicazioni.push_back(ApplicazioneDXF);
    if (DatiAcad)
        applicazioni.push_back("ACAD");
    if (!applicazioni.empty()) {
        InizioTabella("APPID", applicazioni.size());
        for (const char* nome : applicazioni) {
            Out->Gruppo(0, "APPID");
            Out->Gruppo(2, nome);
            Out->Gruppo(70, "0");
        }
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

} // namespace ScritturaDXF
