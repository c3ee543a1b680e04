/*
 * Turns each selected closed polyline into a new model of the current job. DividiAree first copies
 * the vertex rings out of the drawing list, then hands the closed ones one by one to
 * CreaModelloDaArea, which opens the points and lines tables, adds a model column and fills it.
 * Points go in before lines, because a line is stored by the names of its end points and those are
 * looked up by position. The points table is closed before the final check of the lines. The menu
 * start and the end of the selection phase both lead to EseguiDividiArea.
 */
#include "survey/contours/VELDividiArea.h"

#include "cad/input/CADComandiSelezione.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/contours/VELProiettaPolDTM.h"
#include "survey/jobs/ArchiviLavoro.h"
#include "survey/jobs/VELControlloContDisc.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

namespace {

// In radians, slightly off the x axis, so that the ray is not parallel to horizontal or vertical
// edges.
constexpr double DirezioneRaggio = 0.1;
constexpr int MarcaScelta = 1;

QString TabellaLavoro(const char* estensione) {
    return GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + QLatin1String(estensione);
}

// Compares the coordinates exactly: a line end counts as on a vertex only when both numbers are
// identical.
bool SuVertice(const VerticiArea& vertici, double x, double y) {
    for (const auto& v : vertici)
        if (v[0] == x && v[1] == y)
            return true;
    return false;
}

// The points of one polygon: found at their position, or added as n_k.
class PuntiArea {
  public:
    PuntiArea(ArchivioPunti& archivio, int modello, const QString& colonna)
        : Archivio(archivio), Prefisso(QString::number(modello) + "_"), Colonna(colonna) {}
    // The counter advances only when a point is really added, so the names n_1, n_2 have no gaps.
    // The elevation is written in either case: of two writes at the same position, the later one
    // stays.
    void Scrivi(double x, double y, double z) {
        int r = Archivio.Cerca(x, y);
        if (r < 0)
            r = Archivio.Aggiungi(Prefisso + QString::number(++Aggiunti), x, y);
        Archivio.Punti.ScriviReale(r, Colonna, z);
    }

  private:
    ArchivioPunti& Archivio;
    QString Prefisso, Colonna;
    int Aggiunti = 0;
};

// Leaves the end coordinates unset; CreaModelloDaArea has ControllaContDisc complete them once all
// lines are in.
void ScriviLinea(Tabella& linee, const QString& a, const QString& b, const QString& q,
                 const char* tipo) {
    const int r = linee.Aggiungi();
    linee.ScriviTesto(r, "PA", a);
    linee.ScriviTesto(r, "PB", b);
    linee.ScriviTesto(r, "TPL", QString::fromLatin1(tipo));
    linee.ScriviTesto(r, "QUOTA", q);
}

// Joins consecutive vertices, relying on the closing vertex to repeat the first: the 5 vertices of
// a square give 4 lines. It must run after the vertices have been written, or Cerca finds no
// names.
void ScriviContorno(const VerticiArea& vertici, const ArchivioPunti& archivio, Tabella& linee,
                    const QString& colonna) {
    for (size_t i = 1; i < vertici.size(); ++i) {
        const int a = archivio.Cerca(vertici[i - 1][0], vertici[i - 1][1]);
        const int b = archivio.Cerca(vertici[i][0], vertici[i][1]);
        if (a >= 0 && b >= 0)
            ScriviLinea(linee, archivio.Nome(a), archivio.Nome(b), colonna, "C");
    }
}

// The line entities with both ends inside or on a vertex, not both on vertices.
void ScriviDiscontinuita(const VerticiArea& vertici, const ArchivioPunti& archivio, Tabella& linee,
                         const QString& colonna) {
    ArchivioLinee esistenti(linee);
    for (const auto& e : StatoCAD.ListaEntita) {
        if (e->Ruolo != 'E' || e->Tipo != 'L')
            continue;
        // Vertices are tested on their own because the crossing count is not dependable for a ray
        // that starts on the polygon itself.
        const bool inizioVertice = SuVertice(vertici, e->X1, e->Y1);
        const bool fineVertice = SuVertice(vertici, e->X2, e->Y2);
        if ((inizioVertice && fineVertice) ||
            !(inizioVertice || PuntoInPoligono(vertici, e->X1, e->Y1)) ||
            !(fineVertice || PuntoInPoligono(vertici, e->X2, e->Y2)))
            continue;
        // A line is stored by point names, so one with an end where the job has no point is left
        // out.
        const int a = archivio.Cerca(e->X1, e->Y1), b = archivio.Cerca(e->X2, e->Y2);
        if (a < 0 || b < 0)
            continue;
        const QString na = archivio.Nome(a), nb = archivio.Nome(b);
        if (esistenti.Cerca(na, nb, colonna) < 0)
            esistenti.Scrivi(na, nb, colonna, QStringLiteral("D"));
    }
}

void Avviso(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

// Every selected polyline has been dealt with, or told: the selection goes.
bool EseguiDivisione() {
    DividiAree();
    return true;
}

void EseguiDividiArea() {
    ConcludiSuSelezione("DIVIDI AREA", EseguiDivisione);
}

} // namespace

// In a square from 0 to 10, the ray from (5, 5) leaves through x = 10 at y = 5.50: one crossing,
// inside. From (-5, 5) it meets x = 0 at y = 5.50 and x = 10 at y = 6.51: two crossings, outside.
bool PuntoInPoligono(const VerticiArea& vertici, double x, double y) {
    int incroci = 0;
    for (size_t i = 1; i < vertici.size(); ++i) {
        double xi = 0, yi = 0;
        // The intersection is taken with the whole line through the point; xi >= x keeps its
        // forward half, which works because the direction points towards growing x.
        if (CalcolaIntersezioneRettaSegmento(x, y, DirezioneRaggio, vertici[i - 1][0],
                                             vertici[i - 1][1], vertici[i][0], vertici[i][1], xi,
                                             yi) &&
            xi >= x)
            ++incroci;
    }
    return incroci % 2 == 1;
}

bool CreaModelloDaArea(const VerticiArea& vertici) {
    Tabella punti, linee;
    if (!punti.Apri(TabellaLavoro(".vew")) || !linee.Apri(TabellaLavoro(".vec"))) {
        Avviso(Traduci("Attenzione: impossibile aprire il lavoro"));
        return false;
    }
    // A successful call gives the new model's number negated: -3 means model 3 and column QUOTA3.
    // Zero or more means no model was added.
    const int esito =
        AggiungiModelloPunti(punti, GlobaliLavoro.NomeLavoro, true, 0, QuotaSconosciuta);
    if (esito >= 0)
        return false;
    const int modello = -esito;
    const QString colonna = QStringLiteral("QUOTA") + QString::number(modello);
    // Built after the column has been added, so that the list of models read here can include the
    // new one.
    ArchivioPunti archivio(punti, LeggiModelliPunti(&punti, GlobaliLavoro.NomeLavoro));
    PuntiArea area(archivio, modello, colonna);
    for (const auto& v : vertici)
        area.Scrivi(v[0], v[1], v[2]);
    ScriviContorno(vertici, archivio, linee, colonna);
    // The vertices took the first numbers; the point entities inside go on from there. They must
    // be stored before ScriviDiscontinuita, which looks for the line ends among them.
    for (const auto& e : StatoCAD.ListaEntita)
        if (e->Ruolo == 'E' && e->Tipo == 'P' && PuntoInPoligono(vertici, e->X1, e->Y1))
            area.Scrivi(e->X1, e->Y1, e->Z1);
    ScriviDiscontinuita(vertici, archivio, linee, colonna);
    bool scritte = punti.Chiudi();
    // The new lines take their ends' coordinates from the points just written.
    QStringList errori;
    ControllaContDisc(GlobaliLavoro.NomeLavoro, linee, true, errori);
    // Chiudi stands on the left of && so that the lines table is closed even when closing the
    // points failed.
    scritte = linee.Chiudi() && scritte;
    if (!scritte)
        Avviso(Traduci("Attenzione: impossibile aggiornare il lavoro"));
    return scritte;
}

int DividiAree() {
    Clessidra clessidra;
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    int polilinee = 0, modelli = 0;
    const FaseAttesa attesa(Traduci("Elaborazione aree"), int(lista.size()));
    // The polygons first: a model's new points do not touch the drawing.
    std::vector<VerticiArea> scelte;
    // A polyline is a head entity of role 'E' followed directly by its vertices of role 'C'.
    // Vertices that are hidden or not selected are passed over without ending the ring.
    for (size_t riga = 0; riga < lista.size(); ++riga) {
        const InfoEntita& testa = *lista[riga];
        if (testa.Ruolo != 'E' || testa.Tipo != 'O' || testa.MarcaSelezione != MarcaScelta ||
            testa.Nascosto != 0)
            continue;
        VerticiArea vertici;
        for (size_t v = riga + 1; v < lista.size() && lista[v]->Ruolo == 'C'; ++v)
            if (lista[v]->MarcaSelezione == MarcaScelta && lista[v]->Nascosto == 0)
                vertici.push_back({lista[v]->X1, lista[v]->Y1, lista[v]->Z1});
        scelte.push_back(std::move(vertici));
    }
    for (const VerticiArea& vertici : scelte) {
        // Open polylines count too, so the number in the message is the position among all the
        // selected ones.
        ++polilinee;
        // Closure is exact and in plan only; the two elevations may differ. The size test protects
        // front and back on an empty ring and rejects a single vertex, which would equal itself.
        const bool chiusa = vertici.size() > 1 && vertici.front()[0] == vertici.back()[0] &&
                            vertici.front()[1] == vertici.back()[1];
        if (!chiusa)
            Avviso(Traduci("Attenzione:") + "\n" +
                   TraduciFormato("la polilinea n° %s non è chiusa e sarà pertanto ignorata",
                                  {QString::number(polilinee)}));
        else if (CreaModelloDaArea(vertici))
            ++modelli;
        attesa.Avanza(polilinee);
    }
    return modelli;
}

void AvviaDividiArea() {
    AvviaSuSelezione(ComandoDividiArea, "DIVIDI AREA: Selezionare le polilinee", EseguiDividiArea);
}

void ConcludiDividiArea(int) {
    EseguiDividiArea();
}
