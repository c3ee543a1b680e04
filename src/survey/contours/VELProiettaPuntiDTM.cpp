/*
 * Gives the selected point entities the elevation of one model's triangles and, as the options
 * ask, stores it in the points table, draws 3D points and removes the originals.
 * AvviaProiettaPuntiDTM keeps the options and starts the selection; its end reaches
 * EseguiSuSelezione, which has ConcludiSuSelezione call the worker through a function without
 * arguments. The worker collects the marked points, loads the triangles into a grid, asks
 * ProiettaPunto about each point and closes the points table before it touches the drawing.
 */
#include "survey/contours/VELProiettaPuntiDTM.h"

#include "cad/input/CADComandiSelezione.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/ArchiviLavoro.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

namespace {

using Proietta = ImpostazioniProiettaPunti;
constexpr CampoImpostazioni<Proietta> CampiProietta[] = {
    {"PROIETTA_PUNTI_SU_DTM", "CancPuntiIniz", &Proietta::CancPuntiIniz, false},
    {"PROIETTA_PUNTI_SU_DTM", "RidPunti3D", &Proietta::RidPunti3D, false},
    {"PROIETTA_PUNTI_SU_DTM", "AggPunti", &Proietta::AggPunti, false},
};
constexpr GruppoImpostazioni<Proietta> ImpostazioniProietta{FileImpostazioniRilievo, CampiProietta};
constexpr int MarcaSelezionata = 1;

// Kept here because ConcludiSuSelezione takes a plain function pointer, which cannot carry the
// options: they must be filled before a run begins.
OpzioniProiettaPunti OpzioniPunti;

// Riga is a position in StatoCAD.ListaEntita at the time of the scan, so the rows up to it must
// not shift until CancellaEntitaProiettate has used it.
struct PuntoSelezionato {
    int Riga = 0;
    double X = 0, Y = 0;
};

std::vector<PuntoSelezionato> PuntiSelezionati() {
    std::vector<PuntoSelezionato> esito;
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    for (int riga = 0; riga < int(lista.size()); ++riga) {
        const InfoEntita& e = *lista[size_t(riga)];
        // Hidden points are left out even when marked, so they are neither projected nor removed.
        if (e.Ruolo == 'E' && e.Tipo == 'P' && e.MarcaSelezione == MarcaSelezionata &&
            e.Nascosto == 0)
            esito.push_back({riga, e.X1, e.Y1});
    }
    return esito;
}

bool EseguiProiettaPunti() {
    return ProiettaPuntiSuDTM(OpzioniPunti);
}

void EseguiSuSelezione() {
    ConcludiSuSelezione("PROIETTA PUNTI SU ZOV", EseguiProiettaPunti);
}

} // namespace

std::vector<PuntoProiezione> ProiettaPunto(double x, double y, const IndiceTriangoli& indice) {
    std::vector<PuntoProiezione> esito;
    std::vector<int> candidati;
    // The same point at both ends turns the segment search into a point search. The grid narrows
    // by plan box only, so the test on each triangle still decides.
    indice.Candidati(x, y, x, y, candidati);
    for (int i : candidati) {
        const TriangoloProiezione& t = indice.Triangoli()[size_t(i)];
        // Vertices (0,0,10), (10,0,20) and (0,10,10) lie on the plane z = 10 + x, so (4,3) gets
        // 14; (8,8) is inside their box but outside the triangle and is skipped.
        if (ControllaPuntoInTriangolo(x, y, 0, t.X[0], t.Y[0], t.Z[0], t.X[1], t.Y[1], t.Z[1],
                                      t.X[2], t.Y[2], t.Z[2]))
            esito.push_back({x, y,
                             CalcolaQuotaPianoTrePunti(x, y, t.X[0], t.Y[0], t.Z[0], t.X[1], t.Y[1],
                                                       t.Z[1], t.X[2], t.Y[2], t.Z[2]),
                             0, 0});
    }
    return esito;
}

ImpostazioniProiettaPunti LeggiImpostazioniProiettaPunti() {
    return ImpostazioniProietta.Leggi();
}

void ScriviImpostazioniProiettaPunti(const ImpostazioniProiettaPunti& i) {
    ImpostazioniProietta.Scrivi(i);
}

bool ProiettaPuntiSuDTM(const OpzioniProiettaPunti& o) {
    Clessidra clessidra;
    const std::vector<PuntoSelezionato> selezionati = PuntiSelezionati();
    if (selezionati.empty()) {
        MostraMessaggio(Traduci("Attenzione: impossibile trovare i punti"), MB_OK | MB_ICONWARNING);
        return false;
    }
    Tabella triangoli, punti;
    if (!ApriTabelleProiezione(triangoli, punti, nullptr))
        return false;
    const QString sorgente =
        CercaCampoModello(&punti, GlobaliLavoro.NomeLavoro, o.ModelloSorgente).toUpper();
    QString destinazione;
    // A model added for "< Nuovo >" goes again when the run stores nothing in it.
    const bool nuovo = o.AggiornaPunti && o.ModelloDestinazione == VoceNuovoModello();
    // Read before ColonnaDestinazione can add a model, since TogliModelloNuovo is given the names
    // as they were.
    const QMap<QString, QString> nomiPrima =
        nuovo ? LeggiNomiModelliArchivio(GlobaliLavoro.NomeLavoro) : QMap<QString, QString>();
    if (o.AggiornaPunti) {
        destinazione = ColonnaDestinazione(punti, o.ModelloDestinazione);
        if (destinazione.isEmpty())
            return false;
    }
    const IndiceTriangoli indice(TriangoliModello(triangoli, sorgente));
    triangoli.Chiudi();
    ArchivioPunti archivio(punti, LeggiModelliPunti(&punti, GlobaliLavoro.NomeLavoro));
    std::vector<PuntoProiezione> risultati;
    {
        const FaseAttesa attesa(Traduci("Elaborazione in corso..."), int(selezionati.size()));
        for (size_t i = 0; i < selezionati.size(); ++i) {
            // A point on a side shared by two triangles comes back twice, and both elevations go
            // to ScriviQuota in table order. A point outside the model writes nothing.
            for (const PuntoProiezione& p :
                 ProiettaPunto(selezionati[i].X, selezionati[i].Y, indice)) {
                if (o.AggiornaPunti)
                    archivio.ScriviQuota(p.X, p.Y, p.Z, destinazione);
                risultati.push_back(p);
            }
            attesa.Avanza(int(i) + 1);
        }
    }
    // A failed close is reported but does not stop the run: the drawing is made from risultati,
    // not from the table.
    const bool scritti = punti.Chiudi();
    if (!scritti)
        MostraMessaggio(Traduci("Attenzione: impossibile aggiornare il lavoro"),
                        MB_OK | MB_ICONWARNING);
    if (nuovo && (!scritti || risultati.empty()))
        TogliModelloNuovo(destinazione, nomiPrima);
    if (o.Punti3D)
        DisegnaPuntiProiettati(risultati, LayerProiezione(o.Layer));
    // The whole selection leaves, including the points that no triangle held.
    if (o.CancellaIniziali) {
        std::vector<int> teste;
        for (const PuntoSelezionato& p : selezionati)
            teste.push_back(p.Riga);
        CancellaEntitaProiettate(teste);
    }
    StatoCAD.DisegnoModificato = true;
    return true;
}

void AvviaProiettaPuntiDTM(const OpzioniProiettaPunti& opzioni) {
    // Stored first, because with a selection already made the next call runs the command at once.
    OpzioniPunti = opzioni;
    AvviaSuSelezione(ComandoProiettaPuntiDTM, "PROIETTA PUNTI SU ZOV: Selezionare i punti",
                     EseguiSuSelezione);
}

// The count is not used: the worker scans the marks again and warns when it finds no point.
void ConcludiProiettaPuntiDTM(int) {
    EseguiSuSelezione();
}
