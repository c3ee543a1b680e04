// The BLOCKS section and the inserts of blocks (INSERT with its ATTRIB).
#include "cad/files/CADDXFLettura.h"

#include "cad/kinds/CADBlocchi.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADSospensione.h"

namespace LetturaDXF {
void LettoreDXF::LeggiSezioneBlocchi() {
    ScriviMessaggio(Traduci("Caricamento sezione blocchi ..."));
    // An open keeps the handles of the definitions' entities too: new ones taken from
    // the counter here could equal the handles the entity section then keeps.
    StatoCAD.ConservaHandle = Modo == 0;
    while (true) {
        if (!G.Prossimo())
            throw Troncato("BLOCKS");
        if (G.Corrente.Codice != 0)
            continue;
        if (FineSezione(G.Corrente.Valore)) {
            StatoCAD.ConservaHandle = false;
            return;
        }
        if (Uguale(G.Corrente.Valore, "BLOCK"))
            LeggiBlocco();
        AggiornaProgresso();
    }
}

void LettoreDXF::LeggiBlocco() {
    RaccogliGruppi();
    QString nome, descrizione, nomeLayer;
    double x = 0, y = 0, z = 0;
    for (const Gruppo& g : Gruppi) {
        if (g.Codice == 8 && nomeLayer.isEmpty())
            nomeLayer = Testo(Rifilato(g.Valore));
        else if ((g.Codice == 2 || g.Codice == 3) && nome.isEmpty())
            nome = Testo(Rifilato(g.Valore));
        else if (g.Codice == 10)
            x = Reale(g);
        else if (g.Codice == 20)
            y = Reale(g);
        else if (g.Codice == 30)
            z = Reale(g);
        else if (g.Codice == 999)
            descrizione = Testo(g.Valore);
    }
    const int coloreLayer = StatoCAD.ColoreCorrente >= 0 ? StatoCAD.ColoreCorrente : 0xFFFFFF;
    const int layer =
        nomeLayer.isEmpty() ? 0 : AggiungiLayer(nomeLayer, coloreLayer, 2, StatoCAD.ListaLayer, 0);
    DimenticaLayer();
    if (nome.isEmpty() || CreaDefinizioneBlocco(nome, descrizione, layer, x, y, z, 0)) {
        SaltaFinoA("ENDBLK");
        return;
    }
    // An imported definition goes with the import's Undo, head and records together.
    StatoCAD.ListaBlocchi.back()->Operazione = IdGruppo;
    NelBlocco = true;
    LeggiEntitaBlocco();
    NelBlocco = false;
}

void LettoreDXF::SaltaFinoA(const char* nome) {
    while (G.Prossimo()) {
        if (G.Corrente.Codice != 0)
            continue;
        if (Uguale(G.Corrente.Valore, nome))
            return;
        if (Uguale(G.Corrente.Valore, "ENDSEC") || Uguale(G.Corrente.Valore, "EOF")) {
            G.Ripeti();
            return;
        }
    }
    throw Troncato("BLOCK");
}

// Entities of a definition up to ENDBLK; a definition left open by ENDSEC ends there.
void LettoreDXF::LeggiEntitaBlocco() {
    while (G.Prossimo()) {
        if (G.Corrente.Codice != 0)
            continue;
        const QByteArrayView tipo = G.Corrente.Valore;
        if (Uguale(tipo, "ENDBLK"))
            return;
        if (Uguale(tipo, "ENDSEC") || Uguale(tipo, "EOF") || Uguale(tipo, "BLOCK")) {
            G.Ripeti();
            return;
        }
        if (Uguale(tipo, "INTBORDER"))
            NonLetta(tipo);
        else
            LeggiEntita(tipo, true);
    }
    throw Troncato("BLOCK");
}

// Default look of an insert: the current layer, colour by block.
InfoEntita LettoreDXF::AspettoInserimento(qint64 colore) const {
    InfoEntita aspetto;
    aspetto.Layer = StatoCAD.LayerCorrente;
    aspetto.Colore = colore;
    aspetto.Handle = CreaHandle(0);
    return aspetto;
}

// Placed in its object system: seen from below, the block is mirrored.
void LettoreDXF::PiazzaInSistema(PiazzamentoBlocco& p) const {
    const SistemaOggettoDXF sistema = SistemaOggetto();
    if (sistema.Mondo())
        return;
    sistema.InMondo(p.X, p.Y, p.Z);
    p.Rotazione = NormalizzaAngolo(sistema.AngoloInMondo(p.Rotazione));
    if (sistema.Rovesciato()) {
        p.ScalaY = -p.ScalaY;
        p.ScalaZ = -p.ScalaZ;
    }
}

// Appends an insert of block `nome` with the look and placement given, and what it stands
// for (`flag`, `gruppi`: the entity's own groups); in the drawing it is counted and
// measured. Inside a definition it stays a part of it, its attributes not kept.
int LettoreDXF::AccodaInserimento(const QString& nome, const InfoEntita& aspetto,
                                  const PiazzamentoBlocco& p, bool attributi, qint32 flag,
                                  const QString& gruppi) {
    ListaInfoEntita& lista = Lista();
    const int riga = static_cast<int>(lista.size());
    AggiungiInserimentoBlocco(lista, nome, aspetto.NomeLayer, p, attributi ? 1 : 0,
                              aspetto.Handle & 0xFFFFFFFF,
                              {.Layer = static_cast<int>(aspetto.Layer),
                               .Colore = static_cast<int>(aspetto.Colore),
                               .Nascosto = aspetto.Nascosto,
                               .Gruppo = Importa,
                               .CodiceComando = CodiceAnnullaImportazione,
                               .IdOperazione = IdGruppo});
    lista[riga]->Flag = flag;
    lista[riga]->Descrizione = gruppi;
    if (NelBlocco) {
        lista[riga]->Ruolo = 'C';
        lista[riga]->Sottotipo = 0;
        if (attributi)
            while (ProssimaParte("ATTRIB")) {
            }
        return riga;
    }
    if (attributi)
        while (ProssimaParte("ATTRIB"))
            lista.push_back(RecordTesto(-5));
    if (NelDisegno())
        ContaEMisura(riga);
    return riga;
}

void LettoreDXF::LeggiInserimentoDXF(int) {
    RaccogliGruppi();
    PiazzamentoBlocco p;
    InfoEntita aspetto = AspettoInserimento(ColoreDaBlocco);
    QString nome;
    bool attributi = false;
    for (const Gruppo& g : Gruppi) {
        if (GruppoComune(aspetto, g, true))
            continue;
        switch (g.Codice) {
        case 2:
            nome = Testo(g.Valore);
            break;
        case 10:
            p.X = Reale(g);
            break;
        case 20:
            p.Y = Reale(g);
            break;
        case 30:
            p.Z = Reale(g);
            break;
        case 41:
            p.ScalaX = Reale(g);
            break;
        case 42:
            p.ScalaY = Reale(g);
            break;
        case 43:
            p.ScalaZ = Reale(g);
            break;
        case 50:
            p.Rotazione = Reale(g) * GradiInRadianti;
            break;
        case 66:
            attributi = Intero(g) == 1;
            break;
        default:
            break;
        }
    }
    if (aspetto.Colore == 0)
        aspetto.Colore = ColoreDaBlocco;
    // The format finds a block whatever the case of the name: the insert takes its
    // definition's spelling, the one the save writes for both.
    if (const int riga = CercaBlocco(nome); riga >= 0)
        nome = StatoCAD.ListaBlocchi[size_t(riga)]->Testo;
    PiazzaInSistema(p);
    AccodaInserimento(nome, aspetto, p, attributi, 0, QString());
}

} // namespace LetturaDXF
