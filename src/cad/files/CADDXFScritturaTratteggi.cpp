// Hatches, areas and solids: the program's own records, or HATCH, SOLID and lines for the
// versions and options that ask for them.
#include "cad/files/CADDXFScrittura.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADTratteggio.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRisposteTipo.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace ScritturaDXF {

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

} // namespace ScritturaDXF
