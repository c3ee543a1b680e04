// The HEADER section (the drawing's settings, the strings' version and code page) and the
// TABLES section (line types, layers, text and dimension styles, the registered programs).
#include "cad/files/CADDXFLettura.h"

#include "cad/files/CADDXFQuoteDisegno.h"
#include "foundation/CADFileStili.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADStiliTesto.h"
#include "foundation/stringhe.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace LetturaDXF {
// Every reading takes the version and code page, which tell how the strings are
// encoded; only an open takes the drawing's settings.
void LettoreDXF::LeggiSezioneHeader() {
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

void LettoreDXF::ValoreHeader(const QByteArray& variabile, int codice) {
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
        StatoCAD.PrecisioneAngoli = static_cast<int>(std::clamp<qint64>(Intero(G.Corrente), 0, 16));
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
void LettoreDXF::LeggiSezioneTabelle() {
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
        if (FineSezione(g.Valore)) {
            RisolviFrecceStili();
            return;
        }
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
        else if (tabella == "BLOCK_RECORD")
            LeggiRecordBlocco();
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
void LettoreDXF::RaccogliGruppi() {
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
        std::stable_partition(Gruppi.begin(), Gruppi.end(),
                              [](const Gruppo& g) { return g.Codice != 420 && g.Codice != 421; });
    // A flag the entity need not carry: a value other than 1 leaves it in the model space.
    if (std::exchange(CartaDaDecidere, false))
        SpazioCarta = std::any_of(Gruppi.begin(), Gruppi.end(), [](const Gruppo& g) {
            return g.Codice == 67 && Rifilato(g.Valore) == QByteArrayView("1");
        });
}

// A 49 value: "-" a gap, "x" a cross mark, a length a dash, a tiny one a dot.
ElementoTipoLinea LettoreDXF::ElementoDa(QByteArrayView valore) {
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

void LettoreDXF::LeggiTipoLinea() {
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
            // The name as the file spells it, found whatever its case, as the format does.
            QString nome = Testo(Rifilato(g.Valore));
            if (Uguale(g.Valore, "CONTINUOUS") || Uguale(g.Valore, "CONTINUA"))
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
        ScriviMessaggio(TraduciFormato(
            "Tipo di linea %s: piu' di 150 elementi, i successivi sono ignorati", {tipo->Nome}));
    for (const qint64 croce : croci)
        if (croce >= 0 && croce < static_cast<qint64>(tipo->Elementi.size()))
            tipo->Elementi[croce].Tipo = 3;
    if (tipo->Elementi.empty() || !(totale > 0))
        tipo->Elementi = CreaTipoLineaContinua()->Elementi;
    const QString nome = tipo->Nome.trimmed().toUpper();
    if (nome.isEmpty() || nome == QStringLiteral("BYLAYER") || nome == QStringLiteral("BYBLOCK") ||
        nome == QStringLiteral("DALAYER") || nome == QStringLiteral("DABLOCCO") ||
        CercaTipoLinea(nome, StatoCAD.ListaTipiLinea) >= 0)
        return;
    StatoCAD.ListaTipiLinea.push_back(std::move(tipo));
}

qint64 LettoreDXF::Colore(const Gruppo& g, bool daLayer, bool daBlocco) {
    return ColoreDaCodice(Intero(g), daLayer, daBlocco);
}

void LettoreDXF::LeggiLayer() {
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
    const int layer =
        AggiungiLayer(nome, static_cast<int>(colore), tipoLinea, StatoCAD.ListaLayer, congelato);
    StatoCAD.ListaLayer[layer]->Spessore = spessore;
    DimenticaLayer();
}

// Layers added or changed outside the lookup make what it remembers stale.
void LettoreDXF::DimenticaLayer() {
    Layer.clear();
    UltimoLayer = -1;
}

void LettoreDXF::LeggiStile() {
    auto stile = std::make_unique<InfoStile>();
    stile->Altezza = 10;
    stile->FattoreLarghezza = 1;
    bool forma = false, conFonte = false;
    QString fonteMancante;
    for (const Gruppo& g : Gruppi) {
        switch (g.Codice) {
        case 2:
            stile->Nome = Testo(Rifilato(g.Valore));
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
void LettoreDXF::LeggiStileQuota() {
    QString nome;
    DatiFreccia freccia;
    std::vector<GruppoConservato> gruppi;
    std::vector<FrecciaPerHandle> frecce;
    for (const Gruppo& g : Gruppi) {
        if (g.Codice == 2)
            nome = Testo(Rifilato(g.Valore));
        else if (GruppoDaConservare(g.Codice) ||
                 (NomeFrecciaStile(g.Codice) && !Rifilato(g.Valore).isEmpty()))
            gruppi.push_back({g.Codice, Testo(Rifilato(g.Valore))});
        else if (g.Codice >= 342 && g.Codice <= 344)
            frecce.push_back({{}, g.Codice - 337, Rifilato(g.Valore).toByteArray().toUpper()});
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
    for (FrecciaPerHandle& f : frecce)
        if (std::none_of(gruppi.begin(), gruppi.end(),
                         [&f](const GruppoConservato& g) { return g.Codice == f.Codice; })) {
            f.Stile = nome;
            FrecceDaRisolvere.push_back(std::move(f));
        }
    auto stile = std::make_unique<InfoStileQuota>();
    stile->Nome = nome;
    stile->Gruppi = ComponiGruppiConservati(gruppi);
    StatoCAD.ListaStiliQuota.push_back(std::move(stile));
}

void LettoreDXF::LeggiRecordBlocco() {
    QByteArray handle;
    QString nome;
    for (const Gruppo& g : Gruppi)
        if (g.Codice == 5)
            handle = Rifilato(g.Valore).toByteArray().toUpper();
        else if (g.Codice == 2)
            nome = Testo(Rifilato(g.Valore));
    if (!handle.isEmpty() && !nome.isEmpty())
        NomiRecordBlocco.insert(handle, nome);
}

// The arrow blocks named by handle are kept by name, as the styles of every version name
// them: the save writes no block records to point at. A handle of no record (a default
// arrow, or a fault of the file) names nothing.
void LettoreDXF::RisolviFrecceStili() {
    for (const FrecciaPerHandle& f : FrecceDaRisolvere) {
        const auto nome = NomiRecordBlocco.constFind(f.Handle);
        if (nome == NomiRecordBlocco.constEnd())
            continue;
        for (const auto& stile : StatoCAD.ListaStiliQuota)
            if (stile->Nome == f.Stile) {
                std::vector<GruppoConservato> gruppi = ScomponiGruppiConservati(stile->Gruppi);
                gruppi.push_back({f.Codice, *nome});
                stile->Gruppi = ComponiGruppiConservati(gruppi);
                break;
            }
    }
    FrecceDaRisolvere.clear();
}

} // namespace LetturaDXF
