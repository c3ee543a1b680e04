/*
 * Cuts a picked entity at its crossings with the marked edges, and supplies the pick and mark
 * helpers used around such a cut. ScegliInPunto leaves a mark in the drawing list,
 * LavoraSuEntitaScelta finds the entity again through it, clears it and runs the work. For a cut,
 * the crossings become keys along the entity, are sorted, and the click's own key tells which
 * pieces stay. Data passes between pick and work only through the marks, so an old pick mark must
 * be cleared before a new pick.
 */
#include "cad/edit/CADTaglia.h"

#include "cad/input/CADSelezione.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADIncroci.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADSospensione.h"
#include "foundation/Costanti.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double PixelScelta = 4;

// Clears the whole range, because the mark may sit on a continuation record and not on the head.
void TogliMarca(int testa, int fine) {
    for (int riga = testa; riga <= fine; ++riga)
        StatoCAD.ListaEntita[riga]->MarcaSelezione = 0;
}

// The crossings of the picked entity's curves with the edges, each placed on its curve (the
// polyline segment it was found on) with its key; those on the entity's own ends go.
std::vector<InfoIntersezione> Incroci(const ModificaEntita& m, const RisposteTipo& tipo) {
    std::vector<Curva> pezzi;
    tipo.Curve(m.Testa, m.Fine, pezzi);
    const std::vector<Curva> bordi = CurveMarcate(MarcaBordi);
    double xi = 0, yi = 0, xf = 0, yf = 0;
    // A kind that gives no ends keeps all its crossings; otherwise one that falls on either end is
    // dropped, as cutting there would leave an empty piece.
    const bool estremi = tipo.Estremi && tipo.Estremi(m.Testa, m.Fine, xi, yi, xf, yf);
    std::vector<InfoIntersezione> incroci;
    std::vector<PuntoPiano> punti;
    for (size_t pezzo = 0; pezzo < pezzi.size(); ++pezzo) {
        punti.clear();
        for (const Curva& bordo : bordi)
            IncrociCurve(pezzi[pezzo], bordo, punti);
        for (const PuntoPiano& p : punti)
            if (!estremi || (!StessoPunto(p.X, p.Y, xi, yi) && !StessoPunto(p.X, p.Y, xf, yf)))
                incroci.push_back(
                    tipo.Posizione(m.Testa, m.Fine, static_cast<int>(pezzo), p.X, p.Y));
    }
    return incroci;
}

// The keys of an entity that runs round, turned to start at the click.
void DallaScelta(std::vector<InfoIntersezione>& incroci, double chiaveScelta) {
    // Example: with the click at key 5, a crossing at 5.5 becomes 0.5, and one at 1 becomes -4 and
    // then about 2.28, so it follows the other when going round from the click.
    for (InfoIntersezione& i : incroci) {
        i.Chiave -= chiaveScelta;
        if (i.Chiave < 0)
            i.Chiave += DuePi;
    }
}

int TagliaPerIncroci(const ModificaEntita& m, const RisposteTipo& tipo, double x, double y) {
    if (!tipo.Curve || !tipo.Posizione || !tipo.Proietta || !tipo.TieniPezzi)
        return 0;
    std::vector<InfoIntersezione> incroci = Incroci(m, tipo);
    const bool anello = tipo.Anello && tipo.Anello(m.Testa, m.Fine);
    InfoIntersezione scelta;
    // One crossing splits an open entity, but a ring opened at one point would still be a single
    // piece, so it needs two. These refusals come before the undo log is written.
    if (incroci.size() < (anello ? 2u : 1u) ||
        !tipo.Proietta(m.Testa, m.Fine, x, y, HUGE_VAL, scelta))
        return 0;
    if (anello) {
        DallaScelta(incroci, scelta.Chiave);
        scelta.Chiave = 0;
    }
    OrdinaIntersezioni(incroci);
    // Finds the first crossing at or after the click. With keys 2, 5, 8 and a click at 6, k is 2:
    // the piece up to 5 and the piece from 8 stay. A click at 1 gives k = 0 and keeps all from 2
    // on; a click at 9 gives k = 3 and keeps all up to 8.
    const auto dopo =
        std::find_if(incroci.begin(), incroci.end(),
                     [&scelta](const InfoIntersezione& i) { return i.Chiave >= scelta.Chiave; });
    const size_t k = static_cast<size_t>(dopo - incroci.begin());
    const InfoIntersezione& primo = incroci.front();
    const InfoIntersezione& ultimo = incroci.back();
    // A null end stands for the entity's own end. The pieces point into `incroci`, which must not
    // be changed or reordered until TieniPezzi has returned. On a ring the click is at key 0, so
    // the first and last crossings are its neighbours and the arc between them stays.
    std::vector<Tratto> pezzi;
    if (anello)
        pezzi = {{&primo, &ultimo}};
    else if (k == 0)
        pezzi = {{&primo, nullptr}};
    else if (k == incroci.size())
        pezzi = {{nullptr, &ultimo}};
    else
        pezzi = {{nullptr, &incroci[k - 1]}, {&incroci[k], nullptr}};
    RegistraEntitaModificata(m.Codice, m.Id, m.Testa, m.Fine);
    tipo.TieniPezzi(m, pezzi);
    return 1;
}

// A kind that answers ForaConSelezionate is handled by that alone, and the click position plays no
// part.
int Taglia(const ModificaEntita& m, const RisposteTipo& tipo, double x, double y) {
    if (tipo.ForaConSelezionate)
        return tipo.ForaConSelezionate(m) > 0 ? 1 : 0;
    return TagliaPerIncroci(m, tipo, x, y);
}

} // namespace

std::vector<Curva> CurveMarcate(int marca) {
    std::vector<Curva> curve;
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    for (int riga = 0; riga < static_cast<int>(lista.size()); ++riga) {
        const InfoEntita& r = *lista[riga];
        if (r.Ruolo != 'E' || r.Nascosto != 0 || r.MarcaSelezione != marca)
            continue;
        const int fine = FineEntita(riga);
        if (const auto curveTipo = RisposteDelTipo(r.Tipo).Curve)
            curveTipo(riga, fine, curve);
        riga = fine;
    }
    return curve;
}

double AperturaScelta() {
    // ScalaVista is world units per pixel: at 0.05 the aperture is 0.2 units.
    return PixelScelta * StatoCAD.ScalaVista;
}

int TestaMarcata(int marca) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    for (int riga = 0; riga < static_cast<int>(lista.size()); ++riga) {
        if (lista[riga]->MarcaSelezione != marca)
            continue;
        // The mark may be on a continuation record: found on row 7 with rows 6 and 7 of role 'C',
        // the walk back gives row 5.
        while (riga > 0 && lista[riga]->Ruolo == 'C')
            --riga;
        return riga;
    }
    return -1;
}

bool TogliMarcheScelta() {
    bool tolte = false;
    for (const auto& r : StatoCAD.ListaEntita)
        if (r->MarcaSelezione == MarcaScelta || r->MarcaSelezione == MarcaSecondaScelta) {
            r->MarcaSelezione = 0;
            tolte = true;
        }
    return tolte;
}

void AnnullaMarcheScelta() {
    if (TogliMarcheScelta())
        RigeneraDisegno(false);
}

void AvviaComandoScelta(int comando, const char* richiesta, bool togliSelezione) {
    // The running command is cancelled first, while StatoComando still describes it; the new
    // command is written there only at the end.
    AnnullaComando();
    if (togliSelezione && StatoCAD.ContatoreSelezionati > 0) {
        DeselezionaTutto(false);
        RigeneraDisegno(true);
    }
    AnnullaMarcheScelta();
    ScriviMessaggio(Traduci(richiesta));
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
    UI().SvuotaRigaComando();
    StatoComando.Comando = static_cast<qint16>(comando);
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
    ImpostaCursoreDisegno();
}

int ScegliInPunto(double x, double y, int marca, const char* tipi) {
    if (CercaEntitaInPunto(SelezionePunto, marca, marca, x, y, 0, 0, tipi, "", 0) <= 0)
        return -1;
    // The row is read back from the mark, so a record further up that still carried `marca` would
    // be returned in place of the new pick.
    return TestaMarcata(marca);
}

int LavoraSuEntitaScelta(int codice, int id, const LavoroSuScelta& lavoro) {
    UI().CursoreAttesa(true);
    int risultato = 0;
    const int testa = TestaMarcata(MarcaScelta);
    if (testa >= 0) {
        const int fine = FineEntita(testa);
        TogliMarca(testa, fine);
        const RisposteTipo& tipo = RisposteDelTipo(StatoCAD.ListaEntita[testa]->Tipo);
        risultato = lavoro({testa, fine, codice, id}, tipo);
    }
    if (risultato > 0)
        SegnalaEntitaModificate();
    UI().CursoreAttesa(false);
    // Regenerates also when the result is 0, because the pick mark has been cleared in the
    // meantime.
    RigeneraDisegno(true);
    return risultato;
}

int TagliaEntitaSelezionata(int codice, int id, double x, double y) {
    return LavoraSuEntitaScelta(codice, id,
                                [x, y](const ModificaEntita& m, const RisposteTipo& tipo) {
                                    return Taglia(m, tipo, x, y);
                                });
}
