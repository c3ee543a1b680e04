// The ENTITIES section: which reader takes an entity type, what the filter leaves out, the
// groups every entity shares, the list its records go to and the object coordinate system.
#include "cad/files/CADDXFLettura.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADTipoLinea.h"
#include "platform/Interfaccia.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace LetturaDXF {
void LettoreDXF::LeggiSezioneEntita() {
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
        SpazioCarta = false;
        CartaDaDecidere = Modo == 0 || Modo == 1;
        FuoriDisegno.clear();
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
    SpazioCarta = CartaDaDecidere = false;
    FuoriDisegno.clear();
    StatoCAD.ConservaHandle = false;
    UI().NascondiBarraStato();
}

// Runs the reader of an entity type the filter admits; anything else is passed over up
// to its next code 0.
void LettoreDXF::LeggiEntita(QByteArrayView tipo, bool blocco) {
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

bool LettoreDXF::Ammesso(char lettera) const {
    return NelBlocco || Filtro == QStringLiteral("*") || Filtro.contains(QLatin1Char(lettera));
}

// An entity of a kind this reader does not take: counted, so that the end of the
// reading can say what was left out. The parts of compound entities met out of place
// are no entities of their own.
void LettoreDXF::NonLetta(QByteArrayView tipo) {
    // A reading of some kinds only (none, for the tables of a prototype) leaves the
    // others out on purpose.
    if (!NelBlocco && Filtro != QStringLiteral("*"))
        return;
    for (const char* parte : {"SEQEND", "VERTEX", "BORDO", "ENDBLK", "EOF"})
        if (Uguale(tipo, parte))
            return;
    ++NonLette[Rifilato(tipo).toByteArray().toUpper()];
}

void LettoreDXF::SegnalaNonLette() const {
    if (NonLette.empty() || Modo == 10)
        return;
    QStringList tipi;
    for (const auto& [tipo, quante] : NonLette)
        tipi << QString::fromLatin1(tipo) + ' ' + QString::number(quante);
    ScriviMessaggio(TraduciFormato("Entita' non lette: %s", {tipi.join(QStringLiteral(", "))}));
}

ListaInfoEntita& LettoreDXF::Lista() {
    if (NelBlocco)
        return StatoCAD.ListaBlocchi;
    if (SpazioCarta)
        return Modo == 0 ? StatoCAD.ListaSpazioCarta : FuoriDisegno;
    return NelDisegno() ? StatoCAD.ListaEntita : Destinazione;
}

double LettoreDXF::QuotaMancante() const {
    return ModoRecord() == 10 ? QuotaIgnota : StatoCAD.QuotaDefault;
}

// The layer of a group 8 value; the lookup of repeated names is remembered, and the
// last one most of all, since consecutive entities mostly share their layer.
int LettoreDXF::LayerDi(QByteArrayView valore) {
    const QByteArrayView nome = Rifilato(valore);
    if (UltimoLayer >= 0 && nome == UltimaChiaveLayer)
        return UltimoLayer;
    const QByteArray chiave = nome.toByteArray();
    auto trovato = Layer.constFind(chiave);
    if (trovato == Layer.constEnd())
        trovato =
            Layer.insert(chiave, AggiungiLayer(Testo(chiave), 0xFFFFFF, 2, StatoCAD.ListaLayer, 0));
    UltimaChiaveLayer = chiave;
    UltimoLayer = trovato.value();
    return UltimoLayer;
}

// The line type of a group 6: the standard names of by layer and by block, the
// program's own names of them (earlier versions wrote these), then the names of the
// list; nothing for a name the list does not hold.
std::optional<qint64> LettoreDXF::CodiceTipoLinea(QByteArrayView valore) {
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
bool LettoreDXF::GruppoComune(InfoEntita& r, const Gruppo& g, bool daBlocco) {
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
int LettoreDXF::Accoda(ListaInfoEntita& records) {
    ListaInfoEntita& lista = Lista();
    const int riga = static_cast<int>(lista.size());
    for (auto& record : records)
        lista.push_back(std::move(record));
    records.clear();
    if (NelDisegno())
        ContaEMisura(riga);
    return riga;
}

// Counts the entity and widens the extents with it, the first measured setting them; one that
// draws nothing is counted but not measured, as zoom all passes it by.
void LettoreDXF::ContaEMisura(int riga) {
    ++StatoCAD.ContatoreEntita;
    const auto senzaIngombro = RisposteDelTipo(StatoCAD.ListaEntita[riga]->Tipo).SenzaIngombro;
    if (senzaIngombro && senzaIngombro(riga))
        ++NonMisurate;
    else
        EstensioneTipoRegistrato(riga, StatoCAD.ContatoreEntita - NonMisurate);
}

int LettoreDXF::AccodaUno(std::unique_ptr<InfoEntita> record) {
    ListaInfoEntita& records = NuoveParti();
    records.push_back(std::move(record));
    return Accoda(records);
}

// The object coordinate system of the entity whose groups were collected.
SistemaOggettoDXF LettoreDXF::SistemaOggetto() const {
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
void LettoreDXF::PuntoInMondo(const SistemaOggettoDXF& sistema, double& x, double& y,
                              double& z) const {
    const bool mancante = std::isnan(z);
    double quota = mancante ? 0 : z;
    sistema.InMondo(x, y, quota);
    z = mancante ? QuotaMancante() : quota;
}

} // namespace LetturaDXF
