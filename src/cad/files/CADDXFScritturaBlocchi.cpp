// Block definitions and inserts, dimensions and leaders, and the blocks that draw dimensions
// moved in the drawing where they now stand.
#include "cad/files/CADDXFScrittura.h"

#include "cad/files/CADDXFQuote.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRisposteTipo.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace ScritturaDXF {

namespace {

// A placement that leaves a block where its definition has it.
bool PiazzamentoNeutro(const PiazzamentoBlocco& p) {
    return p.X == 0 && p.Y == 0 && p.Z == 0 && p.ScalaX == 1 && p.ScalaY == 1 && p.ScalaZ == 1 &&
           p.Rotazione == 0;
}

// The extended data among the kept groups, taken out: they close the entity, after the
// groups of every subclass.
std::vector<GruppoConservato> TogliDatiEstesi(std::vector<GruppoConservato>& gruppi) {
    const auto inizio = std::stable_partition(
        gruppi.begin(), gruppi.end(), [](const GruppoConservato& g) { return g.Codice < 1000; });
    std::vector<GruppoConservato> estesi(inizio, gruppi.end());
    gruppi.erase(inizio, gruppi.end());
    return estesi;
}

// The name of a block as its definition spells it: the format looks names up without regard
// to case, yet some readers find a block only by the spelling of its definition.
QString NomeBloccoDelFile(const QString& nome) {
    const int testa = CercaBlocco(nome);
    return testa >= 0 ? StatoCAD.ListaBlocchi[static_cast<size_t>(testa)]->Testo : nome.trimmed();
}

} // namespace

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
    const qint64 handle = HandleRecord(r);
    Testa("INSERT", handle, r.Layer);
    // The name is of the insert's subclass, after the groups every entity has.
    if (!O.ConStruttura())
        Out->Gruppo(2, NomeBloccoDelFile(r.Testo));
    ScriviColoreDXF(r.Colore, 0);
    ScriviSpessore(r.Spessore, -1);
    if (O.ConStruttura()) {
        Out->Gruppo(100, "AcDbBlockReference");
        Out->Gruppo(2, NomeBloccoDelFile(r.Testo));
    }
    Punto(10, r.X1, r.Y1, r.Z1);
    Out->Reale(41, r.X2, O.Decimali);
    Out->Reale(42, r.Y2, O.Decimali);
    Out->Reale(43, r.Z2, O.Decimali);
    Angolo(50, r.Angolo1);
    if (r.Sottotipo != 1)
        return;
    Out->Gruppo(66, "1");
    const qint64 spazio = CambiaProprietario(handle);
    for (size_t riga = testa + 1; riga < fine; ++riga) {
        InfoEntita attributo = *lista[riga];
        if (attributo.Tipo != 'T')
            continue;
        attributo.Sottotipo = -5;
        ScriviTestoDXF(attributo);
    }
    FineSequenza(NomeLayer(r.Layer));
    CambiaProprietario(spazio);
}

// A definition's head. With the structure of version 2000 each has its block record, which
// owns its entities; the model and paper space's are named as the format spells them.
void ScrittoreDXF::ScriviBloccoDXF(const InfoEntita& r) {
    QString nome = r.Testo;
    for (const char* spazio : {NomeSpazioModello, NomeSpazioCarta})
        if (nome.compare(QLatin1String(spazio), Qt::CaseInsensitive) == 0)
            nome = QLatin1String(spazio);
    qint64 handle = -1;
    if (O.ConStruttura()) {
        RecordBlocchi.push_back({O.Codifica(nome), NuovoHandle()});
        Proprietario = RecordBlocchi.back().Record;
        handle = NuovoHandle();
    }
    TestaMarcata("BLOCK", handle, r.Layer, false);
    Classe("AcDbBlockBegin");
    Out->Gruppo(2, nome);
    Out->Gruppo(70, "0");
    Punto(10, r.X1, r.Y1, r.Z1);
    Out->Gruppo(3, nome);
    Out->Gruppo(1, std::string_view());
    Out->Gruppo(999, r.Descrizione);
}

void ScrittoreDXF::FineBlocco(qint64 layer) {
    TestaMarcata("ENDBLK", O.ConStruttura() ? NuovoHandle() : -1, layer, false);
    Classe("AcDbBlockEnd");
}

void ScrittoreDXF::ScriviSpaziMancanti() {
    if (!O.ConStruttura())
        return;
    for (const char* spazio : {NomeSpazioModello, NomeSpazioCarta})
        if (std::none_of(RecordBlocchi.begin(), RecordBlocchi.end(),
                         [spazio](const RecordBloccoDXF& b) { return b.Nome == spazio; })) {
            InfoEntita testa;
            testa.Layer = 0;
            testa.Testo = QLatin1String(spazio);
            ScriviBloccoDXF(testa);
            FineBlocco(0);
        }
}

// A dimension read from a file goes back as one: the block that draws it, its own groups as
// the insert now places them. From version 13 on, with the subclass markers its readers want:
// the groups of its kind in the subclass of the kind.
void ScrittoreDXF::ScriviQuotaDXF(const InfoEntita& r) {
    std::vector<GruppoConservato> gruppi = ScomponiGruppiConservati(r.Descrizione);
    // One that stands where its file put it goes back with its numbers as they came.
    if (!PiazzamentoNeutro(PiazzamentoDi(r)))
        PiazzaGruppiConservati(gruppi, PiazzamentoDi(r), false);
    const std::vector<GruppoConservato> estesi = TogliDatiEstesi(gruppi);
    const bool marcatori = !O.VersioneR12();
    TestaMarcata("DIMENSION", HandleRecord(r), r.Layer, marcatori);
    ScriviColoreDXF(r.Colore, 0);
    if (marcatori)
        Out->Gruppo(100, "AcDbDimension");
    const auto piazzato = NomiBlocchiPiazzati.find(&r);
    Out->Gruppo(2, O.Codifica(piazzato != NomiBlocchiPiazzati.end() ? piazzato->second
                                                                    : NomeBloccoDelFile(r.Testo)));
    if (!marcatori) {
        ScriviGruppiConservati(gruppi);
        ScriviGruppiConservati(estesi);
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
    ScriviGruppiConservati(estesi);
}

// A leader read from a file goes back as one, its vertices as the insert now places them; its
// readers want the subclass markers whatever the version.
void ScrittoreDXF::ScriviDirettriceDXF(const InfoEntita& r) {
    std::vector<GruppoConservato> gruppi = ScomponiGruppiConservati(r.Descrizione);
    if (!PiazzamentoNeutro(PiazzamentoDi(r)))
        PiazzaGruppiConservati(gruppi, PiazzamentoDi(r), true);
    const std::vector<GruppoConservato> estesi = TogliDatiEstesi(gruppi);
    TestaMarcata("LEADER", HandleRecord(r), r.Layer, true);
    ScriviColoreDXF(r.Colore, 0);
    Out->Gruppo(100, "AcDbLeader");
    ScriviGruppiConservati(gruppi);
    ScriviGruppiConservati(estesi);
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
        FineBlocco(inserimento->Layer);
    }
}

} // namespace ScritturaDXF
