/*
 * Moves, copies or rotates the selected entities, and can rototranslate the whole drawing. The
 * three interactive commands share one path: a start routine asks for the selection if there is
 * none, then the base point goes to slot 1, then a second point or an angle leads to Applica,
 * which takes a new undo id and calls the matching core function. Each core function walks the
 * entity heads and leaves the geometry to the answers of the entity's kind.
 */
#include "cad/edit/CADSpostaDuplicaRuota.h"

#include "cad/input/CADComandiSelezione.h"
#include "cad/input/CADInputPunti.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/CADUndo.h"
#include "foundation/Costanti.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <cmath>
#include <numbers>

namespace {

// Hidden entities stay out even when marked, and continuation rows never count by themselves: they
// follow their head.
bool DaElaborare(const InfoEntita& r) {
    return r.Ruolo == 'E' && r.MarcaSelezione > 0 && r.Nascosto == 0;
}

// Every selected, visible entity in turn (head row, last row), over the rows the list had
// when the walk began: copies added on the way are not walked again.
template <class Azione> void PerOgniSelezionata(Azione azione) {
    // FineEntita gives the last row of the entity, not the one after it, so the loop's own
    // increment lands on the next head: for rows 4 to 6, `riga` becomes 6 and then 7.
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const int righe = static_cast<int>(lista.size());
    for (int riga = 0; riga < righe; ++riga) {
        if (!DaElaborare(*lista[riga]))
            continue;
        const int fine = FineEntita(riga);
        azione(riga, fine);
        riga = fine;
    }
}

// Move and rotation change the records in place: each entity is logged and stamped first,
// then changed by its kind (a kind without the answer stays as it is); the snap's boxes are
// stale afterwards.
template <class Cambia> void CambiaSelezionate(int codice, int id, Cambia cambia) {
    UI().CursoreAttesa(true);
    PerOgniSelezionata([&](int testa, int fine) {
        // The log must take the rows before the kind changes them, or undo would bring back the
        // moved geometry.
        RegistraEntitaModificata(codice, id, testa, fine);
        cambia(RisposteDelTipo(StatoCAD.ListaEntita[testa]->Tipo), testa, fine);
    });
    SegnalaEntitaModificate();
    UI().CursoreAttesa(false);
    RigeneraDisegno(true);
}

} // namespace

// Only the difference of the two points counts: from (10, 5, 0) to (13, 9, 0) every entity moves
// by (3, 4, 0).
void SpostaEntitaSelezionate(int codice, int id, double baseX, double baseY, double baseZ,
                             double secondoX, double secondoY, double secondoZ) {
    const Spostamento d{secondoX - baseX, secondoY - baseY, secondoZ - baseZ};
    CambiaSelezionate(codice, id, [&d](const RisposteTipo& tipo, int testa, int fine) {
        if (tipo.Sposta)
            tipo.Sposta(testa, fine, d);
    });
}

// The originals are neither logged nor stamped here; the undo code and id travel in Copia to the
// kind that makes the copy. A kind without Duplica is passed over.
void DuplicaEntitaSelezionate(int codice, int id, double baseX, double baseY, double baseZ,
                              double secondoX, double secondoY, double secondoZ) {
    UI().CursoreAttesa(true);
    const Copia copia{codice, id, {secondoX - baseX, secondoY - baseY, secondoZ - baseZ}};
    PerOgniSelezionata([&](int testa, int fine) {
        if (const auto duplica = RisposteDelTipo(StatoCAD.ListaEntita[testa]->Tipo).Duplica)
            duplica(testa, fine, copia);
    });
    UI().CursoreAttesa(false);
    RigeneraDisegno(true);
}

// The rotation is about a vertical axis, so the height of the centre is accepted but not used.
void RuotaEntitaSelezionate(int codice, int id, double centroX, double centroY, double,
                            double angolo) {
    const Rotazione rot{centroX, centroY, angolo};
    CambiaSelezionate(codice, id, [&rot](const RisposteTipo& tipo, int testa, int fine) {
        if (tipo.Ruota)
            tipo.Ruota(testa, fine, rot);
    });
}

// Takes every entity, selected or not and hidden ones included, so it does not use
// PerOgniSelezionata. Entities whose kind has no Rototrasla are still logged and stamped.
void RototraslaTutteLeEntita(int codice, int id, const Rototraslazione& r) {
    UI().CursoreAttesa(true);
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    for (int testa = 0; testa < static_cast<int>(lista.size()); ++testa) {
        if (lista[testa]->Ruolo != 'E')
            continue;
        const int fine = FineEntita(testa);
        RegistraEntitaModificata(codice, id, testa, fine);
        if (const auto trasforma = RisposteDelTipo(lista[testa]->Tipo).Rototrasla)
            trasforma(testa, fine, r);
        testa = fine;
    }
    SegnalaEntitaModificate();
    UI().CursoreAttesa(false);
    RigeneraDisegno(true);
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

// The selection is there: the base point is asked for.
void ChiediPuntoBase(int comando) {
    // Reached at once or from the end of the selection phase; it sets the command number itself,
    // so the phase number is replaced and the steps begin again from 0.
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
    // The selection phase runs under the command's number plus one; ContinuaSpostaDuplicaRuota
    // subtracts it again, so the two must change together.
    StatoComando.Comando = static_cast<qint16>(comando + 1);
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
    UI().ImpostaCursoreDisegno(4);
    UI().SvuotaRigaComando();
}

void Annulla() {
    TogliElasticoPrimoSecondo(StatoComando.Passo);
    ChiudiComandoDisegno();
}

void ChiediSecondo() {
    ChiediSecondoPunto(StatoComando.Comando == ComandoRuota ? "Inserire l'angolo"
                                                            : "Inserire il secondo punto");
}

// A user angle in the angle unit, clockwise when the angles run clockwise: internal radians
// counter-clockwise, without the zero direction (a rotation is a difference of directions).
double RotazioneDaUtente(double valore) {
    // Only scale and sense are applied: with a factor of pi/180, 90 becomes about 1.571, or -1.571
    // when SensoAngoli is 1.
    const double rotazione = valore * StatoCAD.FattoreAngoli;
    return StatoCAD.SensoAngoli == 1 ? -rotazione : rotazione;
}

// Needs the base point in slot 1. Move and copy ignore `rotazione`, the rotation ignores
// `secondo`; the id taken here makes the whole run one undo operation.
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
    ConcludiComandoDisegno();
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

// Step 0 takes the base point; any later step takes the second point and applies the command.
// Buttons other than left and right do nothing.
void SpostaDuplicaRuotaMouseDown(int x, int y, int pulsante) {
    if (pulsante == 1) {
        Annulla();
        return;
    }
    if (pulsante != 0)
        return;
    if (StatoComando.Passo == 0) {
        const PuntoComando3D p = PuntoCliccato(x, y, 0);
        PrimoPuntoComando(p);
        ScriviPuntoUtente(p);
        ChiediSecondo();
        return;
    }
    // The rubber band goes before slot 2 takes the final point, as in the typed path.
    TogliElasticoPrimoSecondo(1);
    const PuntoComando3D p = PuntoCliccato(x, y, 1);
    ScriviSlot(2, p);
    SegnaPunto(p);
    if (StatoComando.Comando == ComandoRuota) {
        const PuntoComando3D base = LeggiSlot(1);
        // The direction from base to click is turned into a user angle, written out, and that same
        // value goes through RotazioneDaUtente, so clicked and typed angles are treated alike.
        const double u =
            ConvertiAngolo(AngoloInternoAUtente, CalcolaAngoloDirezione(base.X, base.Y, p.X, p.Y));
        ScriviAngolo(u);
        Applica(p, RotazioneDaUtente(u));
        return;
    }
    ScriviPuntoUtente(p);
    Applica(p, 0);
}

// Same steps as the mouse, but the second entry of the rotation is a number, not a point. Keys
// other than Enter and Esc are ignored here.
void SpostaDuplicaRuotaKeyDown(int tasto, const QString& rigaComando) {
    if (tasto == TastoEsc) {
        Annulla();
        return;
    }
    if (tasto != TastoInvio)
        return;
    if (StatoComando.Passo == 0) {
        PuntoComando3D mondo, digitato;
        // An unreadable point leaves the step unchanged, so the user can type it again.
        if (!LeggiPuntoDigitatoORiprova(rigaComando, mondo, digitato))
            return;
        PrimoPuntoComando(mondo);
        ScriviPuntoDigitato(digitato);
        ChiediSecondo();
        return;
    }
    if (StatoComando.Comando == ComandoRuota) {
        double valore = 0;
        // A bad angle keeps the base point and the step; only the command line is emptied.
        if (!LeggiRealeDigitato(rigaComando, valore)) {
            ScriviMessaggio(Traduci("Angolo non valido - Reinserirlo"));
            UI().SvuotaRigaComando();
            return;
        }
        TogliElasticoPrimoSecondo(1);
        ScriviMessaggio(rigaComando.trimmed());
        // A typed angle brings no second point, so slot 2 is marked as it stands; the value passed
        // to Applica has no effect on the rotation.
        SegnaPunto(LeggiSlot(2));
        Applica(LeggiSlot(2), RotazioneDaUtente(valore));
        return;
    }
    PuntoComando3D mondo, digitato;
    if (!LeggiPuntoDigitatoORiprova(rigaComando, mondo, digitato))
        return;
    TogliElasticoPrimoSecondo(1);
    ScriviSlot(2, mondo);
    ScriviPuntoDigitato(digitato);
    SegnaPunto(mondo);
    Applica(mondo, 0);
}

void SpostaDuplicaRuotaMouseMove(int x, int y) {
    // Before the base point there is nothing to stretch a band from.
    if (StatoComando.Passo <= 0)
        return;
    ElasticoSuPuntatore(2, x, y, ElasticoPrimoSecondo);
}

void RegistraAnnullamentoSpostaDuplicaRuota() {
    for (int comando : {ComandoSposta, ComandoDuplica, ComandoRuota})
        RegistraAnnullamentoComando(comando, {TogliElasticoPrimoSecondo, nullptr});
}

// Registered under the phase numbers, not the command numbers, because those are what StatoComando
// holds while the user is selecting.
void RegistraFineSelezioneSpostaDuplicaRuota() {
    RegistraFineSelezione(ComandoSposta + 1, FineSelezione{[](int) {
                              ContinuaSpostaDuplicaRuota(ComandoSposta + 1);
                          }});
    RegistraFineSelezione(ComandoDuplica + 1, FineSelezione{[](int) {
                              ContinuaSpostaDuplicaRuota(ComandoDuplica + 1);
                          }});
    RegistraFineSelezione(ComandoRuota + 1,
                          FineSelezione{[](int) { ContinuaSpostaDuplicaRuota(ComandoRuota + 1); }});
}
