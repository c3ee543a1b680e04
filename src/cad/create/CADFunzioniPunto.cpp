/*
 * Appends point records to the drawing list and widens the drawing extents by the box of the
 * symbol drawn for them. The symbol's type and size are drawing-wide settings read at that moment,
 * so changing them later leaves extents already taken as they were.
 */
#include "cad/create/CADFunzioniPunto.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADUndo.h"

#include <cmath>

namespace {

constexpr int SimboloPuntino = 0;
constexpr int SimboloNulla = 1;
constexpr int SimboloTacca = 4;

} // namespace

void AggiungiPunto(int layer, int colore, qint16 nascosto, double x, double y, double z,
                   qint16 marca, char stato, int gruppo, int codiceComando, int idOperazione) {
    auto punto = std::make_unique<InfoEntita>();
    punto->Ruolo = 'E';
    punto->Tipo = 'P';
    punto->Handle = CreaHandle(0);
    punto->Layer = layer;
    punto->Colore = colore;
    punto->Nascosto = nascosto;
    punto->X1 = x;
    punto->Y1 = y;
    punto->Z1 = z;
    punto->MarcaSelezione = marca;
    punto->Stato = stato;
    punto->Gruppo = gruppo;
    punto->Operazione = idOperazione;
    StatoCAD.ListaEntita.push_back(std::move(punto));
    // The record must be in the list first, since the extents are read by row. The counter rises
    // before the call, so the first counted entity passes 1 and replaces the extents.
    if (marca >= 0)
        AggiornaEstensionePunto(static_cast<int>(StatoCAD.ListaEntita.size()) - 1,
                                ++StatoCAD.ContatoreEntita, StatoCAD.ListaEntita);
    if (idOperazione != 0)
        RegistraOperazioneAnnulla(idOperazione, codiceComando, 0, false, false);
}

void AggiornaEstensionePunto(int riga, int contatore, const ListaInfoEntita& lista) {
    const InfoEntita& punto = *lista[riga];
    // The symbol size counts as drawing units whatever its sign, so the extents do not
    // depend on the zoom.
    const double s = std::abs(StatoCAD.ScalaPunto);
    const int simbolo = std::abs(StatoCAD.TipoPunto);
    double minX = punto.X1, minY = punto.Y1, minZ = punto.Z1;
    double maxX = punto.X1, maxY = punto.Y1, maxZ = punto.Z1;
    // The tick reaches only upward: at y=10 with size 2 the box runs from 10 to 12.
    if (simbolo == SimboloTacca) {
        maxY += s;
    } else if (simbolo != SimboloPuntino && simbolo != SimboloNulla) {
        minX -= s, minY -= s, minZ -= s;
        maxX += s, maxY += s, maxZ += s;
    }
    // The lower corner goes first because setting discards the earlier extents; the upper corner
    // then only widens them.
    if (contatore == 1)
        ImpostaEstensione(minX, minY, minZ);
    else
        EstendiEstensione(minX, minY, minZ);
    EstendiEstensione(maxX, maxY, maxZ);
}
