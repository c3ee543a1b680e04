// Dimensions and leaders of other programs, made inserts of definitions of their own.
#include "cad/files/CADDXFLettura.h"

#include "cad/files/CADDXFQuoteDisegno.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADBSpline.h"
#include "foundation/CADGlobali.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace LetturaDXF {
// The groups of the entity collected that it keeps beyond what its insert holds, with the
// extended data of ACAD, where the dimension style's overrides stand (a leader's arrow size,
// a dimension's decimals): a save writes them back. An override that names another record
// by its handle is left out, since the handles of a save are not the file's.
QString LettoreDXF::GruppiConservati() {
    std::vector<GruppoConservato> gruppi;
    bool datiAcad = false;
    for (const Gruppo& g : Gruppi) {
        if (g.Codice == 1001)
            datiAcad = Uguale(g.Valore, "ACAD");
        if (g.Codice == 1005 && datiAcad && !gruppi.empty() && gruppi.back().Codice == 1070)
            gruppi.pop_back();
        else if (g.Codice >= 1000 ? datiAcad && g.Codice != 1005 : GruppoDaConservare(g.Codice))
            gruppi.push_back({g.Codice, Testo(g.Valore)});
    }
    return ComponiGruppiConservati(gruppi);
}

// A DIMENSION is the insert of its block, which holds its lines, arrows and text as the
// program that wrote it drew them, placed at the origin of the dimension's plane; the
// dimension's own groups stay with the insert. Without a block (none named, or none of
// that name in the file) it is drawn here from its definition points and its style, into
// a definition of its own that a save writes as its block.
void LettoreDXF::LeggiQuotaDXF(int) {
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
ImpostazioniQuota LettoreDXF::ImpostazioniDellaQuota() {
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
ListaInfoEntita LettoreDXF::PartiQuota(const DisegnoQuota& disegno) {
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
        constexpr double Interlinea = 1;
        AttaccaTestoMultiplo(d, MezzoCentro, disegno.AltezzaTesto, Interlinea);
        d.X2 = d.X1, d.Y2 = d.Y1 + disegno.AltezzaTesto, d.Z2 = d.Z1;
        auto testo = parte('E', 'T');
        CompilaTesto(*testo, d);
        testo->Angolo2 = Interlinea;
        testo->Allineamento = MezzoCentro;
        parti.push_back(std::move(testo));
    }
    return parti;
}

// The size of a leader's arrow: the size and scale of its dimension style (the standard
// ones when the style is unknown), as its own extended data overrides them.
double LettoreDXF::DimensioneFreccia(const QString& stile) const {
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
void LettoreDXF::LeggiDirettriceDXF(int) {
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
    ListaInfoEntita parti = PartiDirettrice(vertici, curva, freccia ? DimensioneFreccia(stile) : 0);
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
QString LettoreDXF::NomeDefinizioneNuova(const QString& prefisso) {
    QString nome;
    do
        nome = prefisso + QString::number(++DefinizioniNuove);
    while (CercaBlocco(nome) >= 0);
    return nome;
}

// The records of a leader's definition: on layer "0" and by block, so that they take the
// leader's layer and colour. Its path through the vertices, and an arrow `freccia` long
// (none when 0) pointing at the first vertex, a third as wide as it is long.
ListaInfoEntita LettoreDXF::PartiDirettrice(const std::vector<PuntoXYZ>& vertici, bool curva,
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
std::unique_ptr<InfoEntita> LettoreDXF::ParteDefinizione(char ruolo, char tipo) {
    auto r = NuovoRecord(ruolo, tipo);
    r->Layer = LayerDi("0");
    r->Colore = ColoreDaBlocco;
    r->TipoLinea = TipoLineaDaBlocco;
    return r;
}

// An arrow of such a definition: a triangle filled in the insert's colour, written as the
// SOLID every reader draws.
void LettoreDXF::AccodaFreccia(ListaInfoEntita& parti, const std::array<PuntoXYZ, 3>& angoli) {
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

} // namespace LetturaDXF
