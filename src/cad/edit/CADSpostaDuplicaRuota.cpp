#include "cad/edit/CADSpostaDuplicaRuota.h"

#include "cad/create/CADFunzioniCerchio.h"
#include "cad/create/CADFunzioniEllisse.h"
#include "cad/create/CADFunzioniLinea.h"
#include "cad/create/CADFunzioniPunto.h"
#include "cad/create/CADFunzioniTesto.h"
#include "cad/create/CADFunzioniTratteggio.h"
#include "cad/create/CADInputPunti.h"
#include "cad/edit/CADModifica.h"
#include "cad/files/CADBlocchi.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/CADUndo.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double DuePi = 2 * std::numbers::pi;
constexpr int Bianco = 16777215;
constexpr int Pieno = -2;
constexpr int TastoInvio = 13;
constexpr int TastoEsc = 27;

struct Spostamento {
    double X = 0, Y = 0, Z = 0;
};

void Trasla1(InfoEntita& r, const Spostamento& d) {
    r.X1 += d.X;
    r.Y1 += d.Y;
    r.Z1 += d.Z;
}

void Trasla12(InfoEntita& r, const Spostamento& d) {
    Trasla1(r, d);
    r.X2 += d.X;
    r.Y2 += d.Y;
    r.Z2 += d.Z;
}

// Below 0 one turn is added, then from a whole turn on one is taken away.
double Normalizzato(double angolo) {
    if (angolo < 0)
        angolo += DuePi;
    if (angolo >= DuePi)
        angolo -= DuePi;
    return angolo;
}

// A plan point turned about the centre; its elevation stays.
struct Rotazione {
    double CX = 0, CY = 0, Angolo = 0;

    void Ruota(double& x, double& y) const {
        const double r = CalcolaDistanza2D(CX, CY, x, y);
        const double t = CalcolaAngoloDirezione(CX, CY, x, y);
        x = CX + r * std::cos(t + Angolo);
        y = CY + r * std::sin(t + Angolo);
    }
    void Ruota1(InfoEntita& e) const { Ruota(e.X1, e.Y1); }
    void Ruota12(InfoEntita& e) const {
        Ruota(e.X1, e.Y1);
        Ruota(e.X2, e.Y2);
    }
};

// The last continuation record of the entity whose head is at `testa`: every record of role
// 'C' that follows belongs to it (vertices, sides, attributes of an insert).
int FineEntita(const ListaInfoEntita& lista, int testa) {
    int ultima = testa;
    while (ultima + 1 < static_cast<int>(lista.size()) && lista[ultima + 1]->Ruolo == 'C')
        ++ultima;
    return ultima;
}

bool DaElaborare(const InfoEntita& r) {
    return r.Ruolo == 'E' && r.MarcaSelezione > 0 && r.Nascosto == 0;
}

bool ConBordiInterni(const InfoEntita& testa) {
    return testa.Tipo == 'R' && testa.BordiInterni && testa.BordiInterni->size() > 1;
}

// Every selected, visible entity in turn (head row, last row), over the rows the list had
// when the walk began: copies added on the way are not walked again.
template <class Azione> void PerOgniSelezionata(Azione azione) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const int righe = static_cast<int>(lista.size());
    for (int riga = 0; riga < righe; ++riga) {
        if (!DaElaborare(*lista[riga]))
            continue;
        const int fine = FineEntita(lista, riga);
        azione(riga, fine);
        riga = fine;
    }
}

// Every record of the entity is copied to the undo log and stamped before it changes: the
// undo takes the stamped records away and puts the copies back, so a head left out would
// leave its continuation records without it.
void RegistraEntita(int codice, int id, int testa, int fine) {
    for (int riga = testa; riga <= fine; ++riga) {
        RegistraEntitaAnnulla(id, codice, riga);
        StatoCAD.ListaEntita[riga]->Operazione = id;
    }
}

void SpostaEntita(InfoEntita& testa, int prima, int fine, const Spostamento& d) {
    ListaInfoEntita& lista = StatoCAD.ListaEntita;
    switch (testa.Tipo) {
    case 'P':
    case 'A':
    case 'E':
        Trasla1(testa, d);
        break;
    case 'L':
    case 'C':
    case 'T':
        Trasla12(testa, d);
        break;
    case 'K':
        Trasla1(testa, d);
        for (int r = prima; r <= fine; ++r)
            if (lista[r]->Tipo == 'T')
                Trasla12(*lista[r], d);
        break;
    case 'O':
        for (int r = prima; r <= fine; ++r)
            Trasla1(*lista[r], d);
        break;
    case 'H':
    case 'F':
    case 'R':
        for (int r = prima; r <= fine; ++r)
            if (lista[r]->Tipo == testa.Tipo)
                Trasla12(*lista[r], d);
        if (ConBordiInterni(testa))
            for (const auto& bordo : *testa.BordiInterni)
                if (bordo->Ruolo == 'C')
                    Trasla12(*bordo, d);
        break;
    default:
        break;
    }
}

void RuotaEntita(InfoEntita& testa, int prima, int fine, const Rotazione& rot) {
    ListaInfoEntita& lista = StatoCAD.ListaEntita;
    switch (testa.Tipo) {
    case 'P':
        rot.Ruota1(testa);
        break;
    case 'L':
    case 'C':
        rot.Ruota12(testa);
        break;
    case 'A':
        rot.Ruota1(testa);
        testa.Angolo1 = Normalizzato(testa.Angolo1 + rot.Angolo);
        testa.Angolo2 = Normalizzato(testa.Angolo2 + rot.Angolo);
        if (testa.Angolo2 <= testa.Angolo1)
            testa.Angolo2 += DuePi;
        break;
    case 'E': {
        // The axis end turns with the centre; the axis is what lies between them.
        double ax = testa.X1 + testa.X2, ay = testa.Y1 + testa.Y2;
        rot.Ruota(ax, ay);
        rot.Ruota1(testa);
        testa.X2 = ax - testa.X1;
        testa.Y2 = ay - testa.Y1;
        break;
    }
    case 'T':
        rot.Ruota12(testa);
        testa.Angolo1 = Normalizzato(testa.Angolo1 + rot.Angolo);
        break;
    case 'K':
        // The insert keeps every turn it was given; its attributes stay within one turn.
        rot.Ruota1(testa);
        testa.Angolo1 += rot.Angolo;
        for (int r = prima; r <= fine; ++r) {
            if (lista[r]->Tipo != 'T')
                continue;
            rot.Ruota12(*lista[r]);
            lista[r]->Angolo1 = Normalizzato(lista[r]->Angolo1 + rot.Angolo);
        }
        break;
    case 'O':
        for (int r = prima; r <= fine; ++r)
            rot.Ruota1(*lista[r]);
        break;
    case 'H':
    case 'F':
    case 'R':
        for (int r = prima; r <= fine; ++r)
            if (lista[r]->Tipo == testa.Tipo)
                rot.Ruota12(*lista[r]);
        if (ConBordiInterni(testa))
            for (const auto& bordo : *testa.BordiInterni)
                if (bordo->Ruolo == 'C')
                    rot.Ruota12(*bordo);
        break;
    default:
        break;
    }
}

// ---- Copies ----------------------------------------------------------------------------

struct Copia {
    int Codice = 0;
    int Id = 0;
    Spostamento D;
};

int Intero(qint64 valore) {
    return static_cast<int>(valore);
}

void CopiaTesto(const InfoEntita& t, const Copia& c) {
    const Spostamento& d = c.D;
    // An attribute (definition or stand-alone) stays one: its tag, prompt and flags are
    // what makes it an attribute. Any other text becomes a plain text.
    if (t.Sottotipo == 5 || t.Sottotipo == 6) {
        AggiungiTestoAttributo(t.Sottotipo, t.Flag, t.Testo, t.X1 + d.X, t.Y1 + d.Y, t.Z1 + d.Z,
                               t.X2 + d.X, t.Y2 + d.Y, t.Z2 + d.Z, t.Etichetta, t.Richiesta,
                               t.Angolo1, t.Fattore, Intero(t.TipoLinea), Intero(t.Layer),
                               Intero(t.Colore), 0, 0, ' ', t.Gruppo, c.Codice, c.Id);
        return;
    }
    AggiungiTesto(t.Testo, Intero(t.TipoLinea), Intero(t.Layer), t.X1 + d.X, t.Y1 + d.Y, t.Z1 + d.Z,
                  t.X2 + d.X, t.Y2 + d.Y, t.Z2 + d.Z, t.Angolo1, t.Fattore, Intero(t.Colore), 0, 0,
                  ' ', t.Gruppo, c.Codice, c.Id);
}

void CopiaInserimento(int testa, int fine, const Copia& c) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const InfoEntita& k = *lista[testa];
    const Spostamento& d = c.D;
    PiazzamentoBlocco p = PiazzamentoDi(k);
    p.X += d.X;
    p.Y += d.Y;
    p.Z += d.Z;
    AggiungiInserimentoBlocco(StatoCAD.ListaEntita, k.Testo, k.NomeLayer, p, k.Sottotipo,
                              Intero(k.Layer), Intero(k.Colore), 0, 0, 0, ' ', k.Gruppo, c.Codice,
                              c.Id);
    const int nuova = static_cast<int>(lista.size()) - 1;
    ++StatoCAD.ContatoreEntita;
    EstensioneTipoRegistrato(nuova, StatoCAD.ContatoreEntita);
    for (int r = testa + 1; r <= fine; ++r) {
        const InfoEntita& a = *lista[r];
        if (a.Tipo != 'T')
            continue;
        const double altezza = CalcolaDistanza2D(a.X1, a.Y1, a.X2, a.Y2);
        AggiungiTestoAttributo(-5, a.Flag, a.Testo, a.X1 + d.X, a.Y1 + d.Y, a.Z1 + d.Z, a.X1 + d.X,
                               a.Y1 + d.Y + altezza, a.Z1 + d.Z, a.Etichetta, a.Richiesta,
                               a.Angolo1, a.Fattore, Intero(a.TipoLinea), Intero(a.Layer),
                               Intero(a.Colore), 0, 0, ' ', a.Gruppo, c.Codice, c.Id);
    }
}

void CopiaPolilinea(int testa, int fine, const Copia& c) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const Spostamento& d = c.D;
    CreaTestaPolilinea(0, 0, ' ', lista[testa]->Gruppo, c.Id);
    const int nuova = static_cast<int>(lista.size()) - 1;
    for (int r = testa + 1; r <= fine; ++r) {
        const InfoEntita& v = *lista[r];
        if (v.Tipo != 'O')
            continue;
        AggiungiVerticePolilinea(Intero(v.Layer), Intero(v.TipoLinea), Intero(v.Colore), v.X1 + d.X,
                                 v.Y1 + d.Y, v.Z1 + d.Z, v.Misura, 0, 0,
                                 static_cast<int>(lista.size()), ' ', v.Gruppo, c.Codice, c.Id);
    }
    // A copy looks like its source: closed and drawn as a rounded curve alike.
    lista[nuova]->Misura = lista[testa]->Misura;
    lista[nuova]->Fattore = lista[testa]->Fattore;
    AggiornaEstensionePolilinea(nuova, StatoCAD.ContatoreEntita, 'O', lista);
}

void CopiaTratteggio(int testa, int fine, const Copia& c) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const InfoEntita& h = *lista[testa];
    const Spostamento& d = c.D;
    DatiTratteggio dati;
    dati.Codice = h.TipoLinea;
    dati.Scala = h.Misura;
    dati.Angolo = h.Angolo1;
    dati.ScostamentoX = h.X1;
    dati.ScostamentoY = h.Y1;
    AggiungiTratteggio(Intero(h.Layer), Intero(h.Colore), dati, 0, 0, ' ', h.Gruppo, c.Id);
    const int nuova = static_cast<int>(lista.size()) - 1;
    for (int r = testa + 1; r <= fine; ++r) {
        const InfoEntita& l = *lista[r];
        if (l.Tipo == 'H')
            AggiungiLatoTratteggio(' ', l.Gruppo, c.Codice, l.X1 + d.X, l.Y1 + d.Y, l.Z1 + d.Z,
                                   l.X2 + d.X, l.Y2 + d.Y, l.Z2 + d.Z, c.Id);
    }
    AggiornaIngombroTratteggio(nuova, StatoCAD.ContatoreEntita, lista);
}

void CopiaAreaFaccia(int testa, int fine, const Copia& c) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const InfoEntita& a = *lista[testa];
    const Spostamento& d = c.D;
    CreaTestaEntita(a.Tipo, Intero(a.Layer), Intero(a.Colore),
                    static_cast<int>(std::lround(a.Angolo2)),
                    static_cast<int>(std::lround(a.Fattore)), Intero(a.TipoLinea), a.Misura,
                    a.Angolo1, a.X1, a.Y1, 0, 0, ' ', a.Gruppo, c.Id);
    const int nuova = static_cast<int>(lista.size()) - 1;
    for (int r = testa + 1; r <= fine; ++r) {
        const InfoEntita& l = *lista[r];
        if (l.Tipo == a.Tipo)
            AggiungiLatoEntita(a.Tipo, Intero(l.Colore), ' ', l.X1 + d.X, l.Y1 + d.Y, l.Z1 + d.Z,
                               l.X2 + d.X, l.Y2 + d.Y, l.Z2 + d.Z, l.Gruppo, c.Codice, c.Id);
    }
    if (ConBordiInterni(a)) {
        // The source's borders are read through its row: the list may have grown.
        const ListaInfoEntita& bordi = *lista[testa]->BordiInterni;
        for (const auto& b : bordi) {
            if (b->Ruolo == 'E')
                CreaBordoInterno(Intero(b->Layer), Intero(b->Colore),
                                 static_cast<int>(std::lround(b->Fattore)), Intero(b->TipoLinea), 0,
                                 0, b->Gruppo, c.Id, nuova);
            else
                AggiungiLatoBordoInterno(Intero(b->Colore), ' ', b->Gruppo, b->X1 + d.X,
                                         b->Y1 + d.Y, b->Z1 + d.Z, b->X2 + d.X, b->Y2 + d.Y,
                                         b->Z2 + d.Z, c.Id, nuova);
        }
    }
    AggiornaEstensionePolilinea(nuova, StatoCAD.ContatoreEntita, a.Tipo, lista);
}

void CopiaEntita(int testa, int fine, const Copia& c) {
    const InfoEntita& e = *StatoCAD.ListaEntita[testa];
    const Spostamento& d = c.D;
    switch (e.Tipo) {
    case 'A':
        AggiungiArco(Intero(e.Layer), Intero(e.TipoLinea), Intero(e.Colore), e.X1 + d.X, e.Y1 + d.Y,
                     e.Z1 + d.Z, e.Misura, e.Angolo1, e.Angolo2, 0, 0, ' ', e.Gruppo, c.Codice,
                     c.Id);
        break;
    case 'C':
        AggiungiCerchioDaPunto(Intero(e.Layer), Intero(e.TipoLinea), Intero(e.Colore), e.X1 + d.X,
                               e.Y1 + d.Y, e.Z1 + d.Z, e.X2 + d.X, e.Y2 + d.Y, e.Z2 + d.Z, 0, 0,
                               ' ', e.Gruppo, c.Codice, c.Id);
        break;
    case 'E':
        AggiungiEllisse(Intero(e.Layer), Intero(e.TipoLinea), Intero(e.Colore), e.X1 + d.X,
                        e.Y1 + d.Y, e.Z1 + d.Z, e.X2, e.Y2, e.Z2, e.Misura, e.Angolo1, e.Angolo2, 0,
                        0, ' ', e.Gruppo, c.Codice, c.Id);
        break;
    case 'P':
        AggiungiPunto(Intero(e.Layer), Intero(e.Colore), 0, e.X1 + d.X, e.Y1 + d.Y, e.Z1 + d.Z, 0,
                      ' ', e.Gruppo, c.Codice, c.Id);
        break;
    case 'L':
        CreaEntitaLinea(Intero(e.Layer), Intero(e.Colore), Intero(e.TipoLinea), e.X1 + d.X,
                        e.Y1 + d.Y, e.Z1 + d.Z, e.X2 + d.X, e.Y2 + d.Y, e.Z2 + d.Z, 0, 0, ' ',
                        e.Gruppo, c.Codice, c.Id);
        break;
    case 'T':
        CopiaTesto(e, c);
        break;
    case 'K':
        CopiaInserimento(testa, fine, c);
        break;
    case 'O':
        CopiaPolilinea(testa, fine, c);
        break;
    case 'H':
        CopiaTratteggio(testa, fine, c);
        break;
    case 'F':
    case 'R':
        CopiaAreaFaccia(testa, fine, c);
        break;
    default:
        break;
    }
}

} // namespace

namespace {

// Move and rotation change the records in place: each entity is logged and stamped first,
// then changed; the snap's boxes are stale afterwards.
template <class Cambia> void CambiaSelezionate(int codice, int id, Cambia cambia) {
    UI().CursoreAttesa(true);
    PerOgniSelezionata([&](int testa, int fine) {
        RegistraEntita(codice, id, testa, fine);
        cambia(*StatoCAD.ListaEntita[testa], testa + 1, fine);
    });
    SegnalaEntitaModificate();
    UI().CursoreAttesa(false);
    RigeneraDisegno(true);
}

} // namespace

void SpostaEntitaSelezionate(int codice, int id, double baseX, double baseY, double baseZ,
                             double secondoX, double secondoY, double secondoZ) {
    const Spostamento d{secondoX - baseX, secondoY - baseY, secondoZ - baseZ};
    CambiaSelezionate(codice, id, [&d](InfoEntita& testa, int prima, int fine) {
        SpostaEntita(testa, prima, fine, d);
    });
}

void DuplicaEntitaSelezionate(int codice, int id, double baseX, double baseY, double baseZ,
                              double secondoX, double secondoY, double secondoZ) {
    UI().CursoreAttesa(true);
    const Copia copia{codice, id, {secondoX - baseX, secondoY - baseY, secondoZ - baseZ}};
    PerOgniSelezionata([&](int testa, int fine) { CopiaEntita(testa, fine, copia); });
    UI().CursoreAttesa(false);
    RigeneraDisegno(true);
}

void RuotaEntitaSelezionate(int codice, int id, double centroX, double centroY, double,
                            double angolo) {
    const Rotazione rot{centroX, centroY, angolo};
    CambiaSelezionate(codice, id, [&rot](InfoEntita& testa, int prima, int fine) {
        RuotaEntita(testa, prima, fine, rot);
    });
}

// ---- Steps -----------------------------------------------------------------------------

namespace {

const char* NomeComando(int comando) {
    switch (comando) {
    case ComandoSposta:
        return "SPOSTA";
    case ComandoDuplica:
        return "DUPLICA";
    default:
        return "RUOTA";
    }
}

// The rubber band from the base point (slot 1) to the second point (slot 2): exclusive-or,
// solid, so that drawing it again takes it away.
void Elastico() {
    const PuntoComando3D p1 = LeggiSlot(1), p2 = LeggiSlot(2);
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
    DisegnaLineaTipo(PennaXor, Pieno, StatoCAD.LayerCorrente, p1.X, p1.Y, p2.X, p2.Y, 0,
                     TelaSchermo());
    MostraDisegno();
}

bool TogliElastico(int) {
    if (!StatoComando.AnteprimaDisegnata)
        return false;
    Elastico();
    StatoComando.AnteprimaDisegnata = false;
    return true;
}

// The selection is there: the base point is asked for.
void ChiediPuntoBase(int comando) {
    ScriviMessaggio(TraduciFormato(QString(NomeComando(comando)) + ": %s entita' selezionate",
                                   {QString::number(StatoCAD.ContatoreSelezionati)}));
    ScriviMessaggio(RichiestaPunto("Inserire il punto di riferimento"));
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
    StatoComando.Comando = static_cast<qint16>(comando);
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
    UI().SvuotaRigaComando();
    ImpostaCursoreDisegno();
}

void Avvia(int comando) {
    AnnullaComando();
    if (StatoCAD.ContatoreSelezionati > 0) {
        ChiediPuntoBase(comando);
        return;
    }
    ScriviMessaggio(Traduci(QString(NomeComando(comando)) + ": Selezionare le entita'"));
    StatoComando.Comando = static_cast<qint16>(comando + 1);
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
    UI().ImpostaCursoreDisegno(4);
    UI().SvuotaRigaComando();
}

void Concludi() {
    UI().SvuotaRigaComando();
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
    UI().ImpostaCursoreDisegno(1);
}

void Annulla() {
    TogliElastico(StatoComando.Passo);
    ChiudiComandoDisegno();
}

// The base point is taken: the second point or the angle is asked for on the echo line.
void PuntoBase(const PuntoComando3D& p) {
    ScriviSlot(1, p);
    ScriviSlot(2, p);
    SegnaPunto(p);
}

void ChiediSecondo() {
    AccodaMessaggio("- " + Traduci(StatoComando.Comando == ComandoRuota
                                       ? "Inserire l'angolo"
                                       : "Inserire il secondo punto"));
    UI().SvuotaRigaComando();
    StatoComando.Passo = 1;
    StatoComando.AnteprimaDisegnata = false;
}

// A user angle in the angle unit, clockwise when the angles run clockwise: internal radians
// counter-clockwise, without the zero direction (a rotation is a difference of directions).
double RotazioneDaUtente(double valore) {
    const double rotazione = valore * StatoCAD.FattoreAngoli;
    return StatoCAD.SensoAngoli == 1 ? -rotazione : rotazione;
}

void Applica(const PuntoComando3D& secondo, double rotazione) {
    const PuntoComando3D base = LeggiSlot(1);
    const int comando = StatoComando.Comando;
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    if (comando == ComandoSposta)
        SpostaEntitaSelezionate(ComandoSposta, id, base.X, base.Y, base.Z, secondo.X, secondo.Y,
                                secondo.Z);
    else if (comando == ComandoDuplica)
        DuplicaEntitaSelezionate(ComandoDuplica, id, base.X, base.Y, base.Z, secondo.X, secondo.Y,
                                 secondo.Z);
    else
        RuotaEntitaSelezionate(ComandoRuota, id, base.X, base.Y, base.Z, rotazione);
    Concludi();
}

} // namespace

void AvviaComandoSposta() {
    Avvia(ComandoSposta);
}

void AvviaComandoDuplica() {
    Avvia(ComandoDuplica);
}

void AvviaComandoRuota() {
    Avvia(ComandoRuota);
}

void ContinuaSpostaDuplicaRuota(int faseSelezione) {
    ChiediPuntoBase(faseSelezione - 1);
}

void SpostaDuplicaRuotaMouseDown(int x, int y, int pulsante) {
    if (pulsante == 1) {
        Annulla();
        return;
    }
    if (pulsante != 0)
        return;
    if (StatoComando.Passo == 0) {
        const PuntoComando3D p = PuntoCliccato(x, y, 0);
        PuntoBase(p);
        ScriviPuntoUtente(p);
        ChiediSecondo();
        return;
    }
    TogliElastico(1);
    const PuntoComando3D p = PuntoCliccato(x, y, 1);
    ScriviSlot(2, p);
    SegnaPunto(p);
    if (StatoComando.Comando == ComandoRuota) {
        const PuntoComando3D base = LeggiSlot(1);
        const double u =
            ConvertiAngolo(AngoloInternoAUtente, CalcolaAngoloDirezione(base.X, base.Y, p.X, p.Y));
        ScriviAngolo(u);
        Applica(p, RotazioneDaUtente(u));
        return;
    }
    ScriviPuntoUtente(p);
    Applica(p, 0);
}

void SpostaDuplicaRuotaKeyDown(int tasto, const QString& rigaComando) {
    if (tasto == TastoEsc) {
        Annulla();
        return;
    }
    if (tasto != TastoInvio)
        return;
    if (StatoComando.Passo == 0) {
        PuntoComando3D mondo, digitato;
        if (!LeggiPuntoDigitatoOAvvisa(rigaComando, mondo, digitato)) {
            UI().SvuotaRigaComando();
            return;
        }
        PuntoBase(mondo);
        ScriviPuntoDigitato(digitato);
        ChiediSecondo();
        return;
    }
    if (StatoComando.Comando == ComandoRuota) {
        double valore = 0;
        if (!LeggiRealeDigitato(rigaComando, valore)) {
            ScriviMessaggio(Traduci("Angolo non valido - Reinserirlo"));
            UI().SvuotaRigaComando();
            return;
        }
        TogliElastico(1);
        ScriviMessaggio(rigaComando.trimmed());
        SegnaPunto(LeggiSlot(2));
        Applica(LeggiSlot(2), RotazioneDaUtente(valore));
        return;
    }
    PuntoComando3D mondo, digitato;
    if (!LeggiPuntoDigitatoOAvvisa(rigaComando, mondo, digitato)) {
        UI().SvuotaRigaComando();
        return;
    }
    TogliElastico(1);
    ScriviSlot(2, mondo);
    ScriviPuntoDigitato(digitato);
    SegnaPunto(mondo);
    Applica(mondo, 0);
}

void SpostaDuplicaRuotaMouseMove(int x, int y) {
    if (StatoComando.Passo <= 0)
        return;
    ElasticoSuPuntatore(2, x, y, Elastico);
}

void RegistraAnnullamentoSpostaDuplicaRuota() {
    for (int comando : {ComandoSposta, ComandoDuplica, ComandoRuota})
        RegistraAnnullamentoComando(comando, {TogliElastico, nullptr});
}
