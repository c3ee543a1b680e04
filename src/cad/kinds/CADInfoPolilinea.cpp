/*
 * Fills the information dialogs of polylines, hatches, areas and 3D faces from the entity records
 * and writes the user's changes back. A Riempi function copies the head's settings into fields and
 * opens a page on the first vertex or side; while the dialog is open, the Reagisci functions store
 * the element shown and move the page. After closing, the matching Leggi function stores the
 * element still on the page, then the head, then the hidden flag. The page state (Riga, Corrente,
 * Ultimo, GruppoElementi) lives in ValoriInfo and must be set before the page's fields are added.
 * Vertex and side edits go straight into the records, so later steps read them there.
 */
#include "cad/kinds/CADInfoPolilinea.h"

#include "cad/kinds/CADInfoEntita.h"
#include "cad/kinds/CPolig.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADIncroci.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/CADUcs.h"
#include "platform/Traduzione.h"

#include <cmath>
#include <memory>

namespace {

// Below this bulge a segment is measured as a straight line: the radius grows without limit as the
// bulge nears 0.
constexpr double BulgeMinimo = 1e-7;
// Special values of the head's TipoLinea in hatches and areas; otherwise that field is the index
// of a pattern in ListaTratteggi. They are cast to qint64 when written.
constexpr double PatternPieno = -2;
constexpr double PatternNessuno = -1;
// Stands in the head's Misura in place of a scale. It cannot clash with a typed scale, since the
// Scala field is checked as Positivo.
constexpr double ScalaAutomatica = -1;

// The four navigation buttons of a page and the word of its group caption.
struct PulsantiPagina {
    // Parola and Gruppo are source texts, translated where they are used; Precedente and
    // Successivo are component names, compared as they stand with the name the dialog hands over.
    const char* Parola;
    const char* Gruppo;
    const char* Precedente;
    const char* Successivo;
};
constexpr PulsantiPagina PaginaVertici{"Vertice", "Vertici:", "VerticePrecButton",
                                       "VerticeSuccButton"};
constexpr PulsantiPagina PaginaLati{"Lato", "Lati:", "LatoPrecButton", "LatoSuccButton"};

// A handle of 255 reads "$FF".
QString Gestore(const InfoEntita& r) {
    return QStringLiteral("$") + QString::number(r.Handle, 16).toUpper();
}

QString Spunta(bool spuntata) {
    return spuntata ? QStringLiteral("1") : QStringLiteral("0");
}

// Compares world coordinates axis by axis, height included, so two vertices one above the other
// are different points.
bool StessoPunto(const InfoEntita& a, const InfoEntita& b) {
    return std::abs(a.X1 - b.X1) < TolleranzaGeometrica &&
           std::abs(a.Y1 - b.Y1) < TolleranzaGeometrica &&
           std::abs(a.Z1 - b.Z1) < TolleranzaGeometrica;
}

// Goes through Mostra, which sets Mostrato as well: from here on Cambiato reports only what the
// user types after this point.
void MostraPunto(ValoriInfo& v, const char* est, const char* nord, const char* quota, double x,
                 double y, double z) {
    v.Mostra(est, TestoLunghezzaInfo(TrasformaXUcs(UcsDaMondo, x, y)));
    v.Mostra(nord, TestoLunghezzaInfo(TrasformaYUcs(UcsDaMondo, x, y)));
    v.Mostra(quota, TestoLunghezzaInfo(TrasformaQuotaUcs(UcsDaMondo, z)));
}

// The fields start empty and join the group in v.GruppoElementi, so IniziaPagina has to run first;
// the texts come from the Mostra function of the page.
void AggiungiPuntoElemento(ValoriInfo& v, const char* est, const char* nord, const char* quota,
                           const char* didascaliaEst, const char* didascaliaNord,
                           const char* didascaliaQuota) {
    v.Aggiungi(est, Traduci(didascaliaEst), {}, CampoInfo::Numero, v.GruppoElementi);
    v.Aggiungi(nord, Traduci(didascaliaNord), {}, CampoInfo::Numero, v.GruppoElementi);
    v.Aggiungi(quota, Traduci(didascaliaQuota), {}, CampoInfo::Numero, v.GruppoElementi);
}

// Must run before ImpostaNavigazione, which looks these buttons up by name and uses the result
// without a null check.
void AggiungiPulsanti(ValoriInfo& v, const PulsantiPagina& p) {
    v.Aggiungi("LbGestoreV", Traduci("Gestore:"), {}, CampoInfo::Etichetta, v.GruppoElementi);
    v.Aggiungi("PrimoButton", Traduci("Primo"), {}, CampoInfo::Pulsante, v.GruppoElementi);
    v.Aggiungi(p.Precedente, Traduci("Prec."), {}, CampoInfo::Pulsante, v.GruppoElementi);
    v.Aggiungi(p.Successivo, Traduci("Succ."), {}, CampoInfo::Pulsante, v.GruppoElementi);
    v.Aggiungi("UltimoButton", Traduci("Ultimo"), {}, CampoInfo::Pulsante, v.GruppoElementi);
}

// The caption and the buttons for the element shown: none when the entity has no vertex.
void ImpostaNavigazione(ValoriInfo& v, const PulsantiPagina& p) {
    // Corrente is -1 when the entity has no elements, hence never above the head's row in that
    // case.
    const bool ha = v.Corrente > v.Riga;
    const bool dopoPrimo = ha && v.Corrente > v.Riga + 1;
    const bool primaUltimo = ha && v.Corrente < v.Ultimo;
    for (const auto& [nome, attivo] :
         {std::pair{"PrimoButton", dopoPrimo}, std::pair{p.Precedente, dopoPrimo},
          std::pair{p.Successivo, primaUltimo}, std::pair{"UltimoButton", primaUltimo}})
        v.Campo(nome)->Attivo = attivo;
    // With the head in row 10, the last vertex in row 14 and row 12 shown, the caption becomes
    // "Vertice 2/4"; without elements it stays the plain group caption.
    v.TitoloElementi = Traduci(p.Gruppo);
    if (ha)
        v.TitoloElementi = Traduci(p.Parola) +
                           QStringLiteral(" %1/%2").arg(v.Corrente - v.Riga).arg(v.Ultimo - v.Riga);
    // Buttons are skipped here because their state was set above; the other fields of the group
    // are closed when there is no element, which also exempts them from the check.
    for (CampoInfo& campo : v.Campi)
        if (campo.Gruppo == v.GruppoElementi && campo.Forma != CampoInfo::Pulsante)
            campo.Attivo = ha;
}

using MostraElemento = void (*)(ValoriInfo& v);
using SalvaElemento = void (*)(const ValoriInfo& v);

// The navigation buttons: the element shown is stored (its changed fields, once every field
// of it reads), then the new one is shown. Returns the field that needs the focus.
QString Naviga(ValoriInfo& v, const QString& nome, const PulsantiPagina& p, MostraElemento mostra,
               SalvaElemento salva) {
    // Stays negative when the name is no navigation button: the change was in an ordinary field,
    // which is stored later, on leaving the element.
    int nuovo = -1;
    if (nome == QLatin1String("PrimoButton"))
        nuovo = v.Riga + 1;
    else if (nome == QLatin1String(p.Precedente))
        nuovo = v.Corrente - 1;
    else if (nome == QLatin1String(p.Successivo))
        nuovo = v.Corrente + 1;
    else if (nome == QLatin1String("UltimoButton"))
        nuovo = v.Ultimo;
    if (nuovo < 0 || v.Corrente <= v.Riga)
        return {};
    // Checked before anything is written, so a wrong text leaves both the record and the page as
    // they are and its field gets the focus.
    if (QString errato = ControllaGruppo(v, v.GruppoElementi); !errato.isEmpty())
        return errato;
    // Has to come before Corrente changes, because the store function writes into the record
    // Corrente points to.
    salva(v);
    // Keeps the row among the elements, never on the head or past the last one. The range is not
    // empty here: Corrente above Riga means there is at least one element.
    v.Corrente = std::clamp(nuovo, v.Riga + 1, v.Ultimo);
    mostra(v);
    ImpostaNavigazione(v, p);
    return {};
}

// The element shown is stored after the dialog closed, before the head.
void SalvaSeMostrato(const ValoriInfo& v, SalvaElemento salva) {
    if (v.Corrente > v.Riga)
        salva(v);
}

// The hidden flag of every record of the entity, when "Congelato" changed.
void CongelaTutti(int testa, int fine, const ValoriInfo& v, const ValoriInfo& prima) {
    if (v.Congelato == prima.Congelato)
        return;
    for (int riga = testa; riga <= fine; ++riga)
        RecordEntita(riga).Nascosto = v.Congelato ? 1 : 0;
}

// ---- Polylines ----------------------------------------------------------------------

void MostraVerticePolilinea(ValoriInfo& v) {
    const InfoEntita& r = RecordEntita(v.Corrente);
    MostraPunto(v, "Est", "Nord", "Quota", r.X1, r.Y1, r.Z1);
    v.Mostra("Curvatura", TestoLunghezzaInfo(r.Misura));
    v.Mostra("LayerVert", QString::number(r.Layer));
    v.Mostra("TipoLineaVert", QString::number(ConvertiTipoLineaInPosizione(r.TipoLinea)));
    v.Mostra("ColoreVert", QString::number(r.Colore));
    v.Mostra("LbGestoreV", Gestore(r));
}

// Untouched fields are not written: their text is rounded to the shown decimals, and reading it
// back would cost the record its precision. With two decimals, 12.3456 would return as 12.35.
void SalvaVerticePolilinea(const ValoriInfo& v) {
    InfoEntita& r = RecordEntita(v.Corrente);
    LeggiPuntoMostrato(v, "Est", "Nord", "Quota", r.X1, r.Y1, r.Z1);
    if (v.Cambiato("Curvatura"))
        r.Misura = LeggiNumeroInfo(v.TestoDi("Curvatura"));
    if (v.Cambiato("LayerVert"))
        r.Layer = v.Intero("LayerVert");
    if (v.Cambiato("TipoLineaVert"))
        r.TipoLinea = ConvertiPosizioneInTipoLinea(v.Intero("TipoLineaVert"));
    if (v.Cambiato("ColoreVert"))
        r.Colore = v.Intero("ColoreVert");
}

// Yes to the question: the head and every vertex, the closing one too, at once.
void LayerATuttiIVertici(ValoriInfo& v, bool layer) {
    const char* domanda =
        layer ? "Cambiare il layer a tutti i vertici?" : "Cambiare il tipolinea a tutti i vertici?";
    if (v.Corrente <= v.Riga || !ChiediATutti(domanda, layer ? "Layer" : "Tipolinea"))
        return;
    const qint64 valore = layer ? v.LayerScelto : ConvertiPosizioneInTipoLinea(v.TipoLineaScelto);
    // Taken from the records rather than from v.Ultimo, which leaves out the closing vertex.
    const int fine = FineEntita(v.Riga);
    for (int riga = v.Riga; riga <= fine; ++riga) {
        InfoEntita& r = RecordEntita(riga);
        (layer ? r.Layer : r.TipoLinea) = valore;
    }
    // The page follows the new value and counts as unchanged, so storing the vertex later does not
    // write an older choice over it. The line type is shown as its list position, not as the code
    // just stored.
    v.Mostra(layer ? "LayerVert" : "TipoLineaVert",
             QString::number(layer ? v.LayerScelto : v.TipoLineaScelto));
    v.Modificato = true;
}

// "Layer" and "Tipolinea" are the common lists of the head; the vertex's own lists have the names
// "LayerVert" and "TipoLineaVert" and end in Naviga, which ignores them.
QString ReagisciPolilinea(ValoriInfo& v, const QString& nome) {
    if (nome == QLatin1String("Layer") || nome == QLatin1String("Tipolinea")) {
        LayerATuttiIVertici(v, nome == QLatin1String("Layer"));
        return {};
    }
    return Naviga(v, nome, PaginaVertici, MostraVerticePolilinea, SalvaVerticePolilinea);
}

// The closed polyline's first vertex copied as the new closing vertex, with the head's
// settings and operation id (Undo of the walk removes it again).
void InserisciVerticeChiusura(int testa, int fine) {
    const InfoEntita& t = RecordEntita(testa);
    const InfoEntita& primo = RecordEntita(testa + 1);
    auto r = std::make_unique<InfoEntita>();
    r->Ruolo = 'C';
    r->Tipo = 'O';
    r->Nascosto = t.Nascosto;
    r->MarcaSelezione = t.MarcaSelezione;
    r->Layer = t.Layer;
    r->TipoLinea = t.TipoLinea;
    r->Colore = t.Colore;
    r->Stato = t.Stato;
    r->Operazione = t.Operazione;
    r->Gruppo = t.Gruppo;
    r->X1 = primo.X1;
    r->Y1 = primo.Y1;
    r->Z1 = primo.Z1;
    r->Handle = CreaHandle(0);
    ListaInfoEntita& lista = StatoCAD.ListaEntita;
    r->Sequenza = static_cast<qint32>(lista.size() + 1);
    // The rows of the entities that follow move up by one, so row numbers taken before this call
    // no longer hold past `fine`.
    lista.insert(lista.begin() + fine + 1, std::move(r));
}

// The closing vertex as the fill found it: the record after the last vertex shown.
void ApplicaChiusura(int testa, int fine, const ValoriInfo& v) {
    if (v.Corrente <= testa)
        return; // no vertex: nothing to close or open
    // Judged by the page limit set at opening, not by comparing points again: if the first vertex
    // has moved since, the two no longer coincide and the closing vertex would be taken for an
    // ordinary one.
    const bool conChiusura = fine == v.Ultimo + 1;
    InfoEntita& t = RecordEntita(testa);
    if (!v.Cambiato("Chiusa")) {
        // Still closed: a moved first vertex takes the closing one with it.
        if (v.Spuntato("Chiusa") && conChiusura) {
            InfoEntita& chiusura = RecordEntita(fine);
            const InfoEntita& primo = RecordEntita(testa + 1);
            chiusura.X1 = primo.X1;
            chiusura.Y1 = primo.Y1;
            chiusura.Z1 = primo.Z1;
        }
        return;
    }
    // The box was off at opening, so all vertices were on the page and the copy goes after the
    // last of them.
    if (v.Spuntato("Chiusa")) {
        t.Misura = 1.0;
        InserisciVerticeChiusura(testa, fine);
        return;
    }
    t.Misura = 0.0;
    // A flag without a closing vertex is only cleared.
    if (conChiusura)
        StatoCAD.ListaEntita.erase(StatoCAD.ListaEntita.begin() + fine);
}

// ---- Hatches, areas and 3D faces ----------------------------------------------------------

// The pattern settings common to hatches and areas.
void RiempiModello(const InfoEntita& t, ValoriInfo& v, bool conNessuno) {
    QStringList nomi;
    for (const auto& modello : StatoCAD.ListaTratteggi)
        nomi << modello->Nome;
    const bool pieno = t.TipoLinea == PatternPieno;
    const bool nessuno = conNessuno && t.TipoLinea == PatternNessuno;
    const bool elenco = !pieno && !nessuno;
    // The list's item index is the pattern's index in ListaTratteggi. With a solid or absent
    // pattern the list shows item 0 and is closed. The reference is used before the next Aggiungi,
    // since growing the vector of fields may move them.
    CampoInfo& modello = v.Aggiungi("Tratteggio", Traduci("Stile tratteggio:"),
                                    QString::number(elenco ? t.TipoLinea : 0), CampoInfo::Elenco);
    modello.Voci = nomi;
    modello.Attivo = elenco;
    if (conNessuno)
        v.Aggiungi("TrattNessuno", Traduci("Nessuno"), Spunta(nessuno), CampoInfo::Spunta);
    v.Aggiungi("TrattPieno", Traduci("Pieno"), Spunta(pieno), CampoInfo::Spunta);
    v.Aggiungi("Rotazione", Traduci("Rotazione:"), TestoAngoloUtente(t.Angolo1), CampoInfo::Numero);
    // An automatic scale shows an empty, disabled field, which passes the check. Once "Automatico"
    // is cleared, the field must hold a number above 0 before the dialog may close.
    const bool automatica = t.Misura == ScalaAutomatica;
    v.Aggiungi("Scala", Traduci("Fattore ingran.:"),
               automatica ? QString() : TestoLunghezzaInfo(t.Misura), CampoInfo::Positivo)
        .Attivo = !automatica;
    v.Aggiungi("ScalaAuto", Traduci("Automatico"), Spunta(automatica), CampoInfo::Spunta);
    // The shifts are lengths, not positions, so they go through the length scaling of the UCS
    // instead of the point transformation.
    v.Aggiungi("SpostX", Traduci("Spostamento x:"),
               TestoLunghezzaInfo(ScalaLunghezzaXUcs(UcsDaMondo, t.X1)), CampoInfo::Numero);
    v.Aggiungi("SpostY", Traduci("Spostamento y:"),
               TestoLunghezzaInfo(ScalaLunghezzaYUcs(UcsDaMondo, t.Y1)), CampoInfo::Numero);
}

// "Pieno" and "Nessuno" exclude each other and close the pattern list; "Automatico" closes
// the scale. True when `nome` was one of them.
bool ReagisciModello(ValoriInfo& v, const QString& nome) {
    const bool conNessuno = v.Campo("TrattNessuno") != nullptr;
    if (nome == QLatin1String("TrattPieno") && v.Spuntato("TrattPieno") && conNessuno)
        v.Campo("TrattNessuno")->Testo = Spunta(false);
    else if (nome == QLatin1String("TrattNessuno") && v.Spuntato("TrattNessuno"))
        v.Campo("TrattPieno")->Testo = Spunta(false);
    else if (nome != QLatin1String("ScalaAuto") && nome != QLatin1String("TrattPieno") &&
             nome != QLatin1String("TrattNessuno"))
        return false;
    v.Campo("Tratteggio")->Attivo = !v.Spuntato("TrattPieno") && !v.Spuntato("TrattNessuno");
    v.Campo("Scala")->Attivo = !v.Spuntato("ScalaAuto");
    return true;
}

// A change in any of the three pattern fields decides the value from all three together. Example:
// the head holds -2 and the user clears "Pieno"; the list still stands at item 0, so TipoLinea
// becomes 0, the first pattern.
void LeggiModello(InfoEntita& t, const ValoriInfo& v) {
    if (v.Cambiato("TrattPieno") || v.Cambiato("TrattNessuno") || v.Cambiato("Tratteggio")) {
        if (v.Spuntato("TrattNessuno"))
            t.TipoLinea = static_cast<qint64>(PatternNessuno);
        else if (v.Spuntato("TrattPieno"))
            t.TipoLinea = static_cast<qint64>(PatternPieno);
        else
            t.TipoLinea = v.Intero("Tratteggio");
    }
    if (v.Cambiato("Rotazione"))
        t.Angolo1 = LeggiAngoloUtente(v.TestoDi("Rotazione"));
    // Both fields decide together: ticking "Automatico" stores -1 whatever the scale text holds,
    // and clearing it stores the number typed.
    if (v.Cambiato("ScalaAuto") || v.Cambiato("Scala"))
        t.Misura = v.Spuntato("ScalaAuto") ? ScalaAutomatica : LeggiNumeroInfo(v.TestoDi("Scala"));
    if (v.Cambiato("SpostX"))
        t.X1 = ScalaLunghezzaXUcs(UcsAMondo, LeggiNumeroInfo(v.TestoDi("SpostX")));
    if (v.Cambiato("SpostY"))
        t.Y1 = ScalaLunghezzaYUcs(UcsAMondo, LeggiNumeroInfo(v.TestoDi("SpostY")));
}

// A hatch side carries both its ends in one record, so the page shows two points for one row.
void MostraLatoTratteggio(ValoriInfo& v) {
    const InfoEntita& r = RecordEntita(v.Corrente);
    MostraPunto(v, "Est1", "Nord1", "Quota1", r.X1, r.Y1, r.Z1);
    MostraPunto(v, "Est2", "Nord2", "Quota2", r.X2, r.Y2, r.Z2);
    v.Mostra("LbGestoreV", Gestore(r));
}

// The neighbouring sides stay where they are.
void SalvaLatoTratteggio(const ValoriInfo& v) {
    InfoEntita& r = RecordEntita(v.Corrente);
    LeggiPuntoMostrato(v, "Est1", "Nord1", "Quota1", r.X1, r.Y1, r.Z1);
    LeggiPuntoMostrato(v, "Est2", "Nord2", "Quota2", r.X2, r.Y2, r.Z2);
}

// The pattern fields are tried first; a name they do not know is passed on to the navigation.
QString ReagisciTratteggio(ValoriInfo& v, const QString& nome) {
    if (ReagisciModello(v, nome))
        return {};
    return Naviga(v, nome, PaginaLati, MostraLatoTratteggio, SalvaLatoTratteggio);
}

void MostraVerticeArea(ValoriInfo& v) {
    const InfoEntita& r = RecordEntita(v.Corrente);
    MostraPunto(v, "Est", "Nord", "Quota", r.X1, r.Y1, r.Z1);
    v.Mostra("ColoreVert", QString::number(r.Colore));
    v.Mostra("LbGestoreV", Gestore(r));
}

// A moved vertex takes the end of the side before it along (the closing side's for the
// first), so the border stays closed.
void SalvaVerticeArea(const ValoriInfo& v) {
    InfoEntita& r = RecordEntita(v.Corrente);
    if (LeggiPuntoMostrato(v, "Est", "Nord", "Quota", r.X1, r.Y1, r.Z1)) {
        // With the head in row 10 and sides in rows 11 to 13, moving vertex 12 updates the end of
        // row 11, and moving vertex 11 updates the end of row 13.
        InfoEntita& precedente = RecordEntita(v.Corrente > v.Riga + 1 ? v.Corrente - 1 : v.Ultimo);
        precedente.X2 = r.X1;
        precedente.Y2 = r.Y1;
        precedente.Z2 = r.Z1;
    }
    if (v.Cambiato("ColoreVert"))
        r.Colore = v.Intero("ColoreVert");
}

QString ReagisciArea(ValoriInfo& v, const QString& nome) {
    if (ReagisciModello(v, nome))
        return {};
    return Naviga(v, nome, PaginaVertici, MostraVerticeArea, SalvaVerticeArea);
}

// The records of the head's letter after it: the vertices or sides.
int UltimoElemento(int testa, int fine) {
    const char tipo = RecordEntita(testa).Tipo;
    int ultimo = testa;
    while (ultimo < fine && RecordEntita(ultimo + 1).Tipo == tipo)
        ++ultimo;
    return ultimo;
}

// Sets the page state the other helpers rely on; call it before any field of the page is added.
void IniziaPagina(ValoriInfo& v, int testa, int ultimo, const PulsantiPagina& p) {
    v.Riga = testa;
    v.Ultimo = ultimo;
    v.Corrente = ultimo > testa ? testa + 1 : -1;
    v.GruppoElementi = Traduci(p.Gruppo);
}

} // namespace

// Walks the segments once, in UCS coordinates. The chord back to the first vertex counts for the
// area but not for the lengths: straight segments through (0,0), (4,0), (4,3) give a length of 7
// and an area of 6. Without vertices all measures are 0.
MisurePolilinea CalcolaMisurePolilinea(int testa, int fine) {
    MisurePolilinea m;
    double somma = 0; // twice nothing: the signed shoelace sum, arcs' segments with their sign
    const int primo = testa + 1;
    if (fine < primo)
        return m;
    auto ucs = [](const InfoEntita& r, double& x, double& y, double& z) {
        x = TrasformaXUcs(UcsDaMondo, r.X1, r.Y1);
        y = TrasformaYUcs(UcsDaMondo, r.X1, r.Y1);
        z = TrasformaQuotaUcs(UcsDaMondo, r.Z1);
    };
    double x0 = 0, y0 = 0, z0 = 0;
    ucs(RecordEntita(primo), x0, y0, z0);
    double xa = x0, ya = y0, za = z0;
    // The bulge is read from the segment's first vertex; the last vertex's own bulge is not used,
    // as no segment starts there.
    for (int riga = primo; riga < fine; ++riga) {
        const double bulge = RecordEntita(riga).Misura;
        double xb = 0, yb = 0, zb = 0;
        ucs(RecordEntita(riga + 1), xb, yb, zb);
        if (std::abs(bulge) >= BulgeMinimo) {
            // Within this block `fine` is the arc's end angle and hides the row parameter of the
            // same name.
            double cx = 0, cy = 0, raggio = 0, inizio = 0, fine = 0;
            CalcolaArcoDaBulge(xa, ya, xb, yb, bulge, cx, cy, raggio, inizio, fine);
            const double ampiezza = CalcolaAmpiezzaArco(bulge, inizio, fine);
            const double arco = raggio * ampiezza;
            m.Lunghezza2D += arco;
            // The height difference is spread evenly along the arc, as on a helix: an arc of 3
            // with a rise of 4 measures 5.
            m.Lunghezza3D += std::sqrt(arco * arco + (zb - za) * (zb - za));
            // The area between arc and chord. A half circle of radius 1 has a sweep of pi and
            // gives pi/2; its sign follows the bulge, so that arcs curving outwards add to the
            // area and those curving inwards take from it.
            const double segmento = raggio * raggio / 2 * (ampiezza - std::sin(ampiezza));
            somma += bulge > 0 ? segmento : -segmento;
        } else {
            // sqrt, not hypot: this runs once per vertex of polylines of millions.
            const double piano = (xb - xa) * (xb - xa) + (yb - ya) * (yb - ya);
            m.Lunghezza2D += std::sqrt(piano);
            m.Lunghezza3D += std::sqrt(piano + (zb - za) * (zb - za));
        }
        // The chord's share, positive for a counter-clockwise border; this must match the sign
        // given to the arc segments above.
        somma += (xa - xb) * (ya + yb) / 2;
        xa = xb;
        ya = yb;
        za = zb;
    }
    // Adds nothing when the last vertex repeats the first, so closed and open polylines share this
    // step.
    somma += (xa - x0) * (ya + y0) / 2;
    // The sign only tells the direction of the border. Where a border crosses itself, parts run in
    // opposite directions cancel out.
    m.Area = std::abs(somma);
    return m;
}

// Needs the closed flag and a last vertex on the first one. The row test asks for at least two
// vertices, as a single one would be compared with itself.
bool ConVerticeChiusura(int testa, int fine) {
    return std::lround(RecordEntita(testa).Misura) != 0 && fine > testa + 1 &&
           StessoPunto(RecordEntita(fine), RecordEntita(testa + 1));
}

// The caller must have filled v.Layer and v.TipiLinea already: the vertex lists copy their items
// from them. `fine` is the entity's last row, closing vertex included.
void RiempiInfoPolilinea(int testa, int fine, ValoriInfo& v) {
    const InfoEntita& t = RecordEntita(testa);
    v.Parola = Traduci("Polilinea");
    v.ConTipoLinea = true;
    v.Reagisci = ReagisciPolilinea;
    v.Aggiungi("Chiusa", Traduci("Chiusa"), Spunta(std::lround(t.Misura) != 0), CampoInfo::Spunta);
    v.Aggiungi("Arrotondata", Traduci("Arrotondata"), Spunta(std::lround(t.Fattore) != 0),
               CampoInfo::Spunta);
    const MisurePolilinea m = CalcolaMisurePolilinea(testa, fine);
    v.Aggiungi("Lungh2D", Traduci("Lunghezza 2D:"), TestoLunghezzaInfo(m.Lunghezza2D),
               CampoInfo::Etichetta);
    v.Aggiungi("Lungh3D", Traduci("Lunghezza 3D:"), TestoLunghezzaInfo(m.Lunghezza3D),
               CampoInfo::Etichetta);
    v.Aggiungi("Area", Traduci("Area:"), TestoLunghezzaInfo(m.Area), CampoInfo::Etichetta);
    // Leaves the closing vertex off the page; ApplicaChiusura later recognises it by this gap of
    // one row.
    IniziaPagina(v, testa, ConVerticeChiusura(testa, fine) ? fine - 1 : fine, PaginaVertici);
    AggiungiPuntoElemento(v, "Est", "Nord", "Quota", "Est:", "Nord:", "Quota:");
    v.Aggiungi("Curvatura", Traduci("Curvatura:"), {}, CampoInfo::Numero, v.GruppoElementi);
    v.Aggiungi("LayerVert", Traduci("Layer:"), {}, CampoInfo::Elenco, v.GruppoElementi).Voci =
        v.Layer;
    v.Aggiungi("TipoLineaVert", Traduci("Tipolinea:"), {}, CampoInfo::Elenco, v.GruppoElementi)
        .Voci = v.TipiLinea;
    v.Aggiungi("ColoreVert", Traduci("Colore:"), {}, CampoInfo::BottoneColore, v.GruppoElementi);
    AggiungiPulsanti(v, PaginaVertici);
    if (v.Corrente > testa)
        MostraVerticePolilinea(v);
    ImpostaNavigazione(v, PaginaVertici);
}

// The order matters: the shown vertex is stored first, because the closing vertex copies the first
// one's position.
void LeggiInfoPolilinea(int testa, int fine, const ValoriInfo& v, const ValoriInfo& prima) {
    SalvaSeMostrato(v, SalvaVerticePolilinea);
    InfoEntita& t = RecordEntita(testa);
    if (v.Cambiato("Arrotondata"))
        t.Fattore = v.Spuntato("Arrotondata") ? 1.0 : 0.0;
    ApplicaChiusura(testa, fine, v);
    // The end row is looked up again, since closing or opening the polyline has just added or
    // removed a record.
    CongelaTutti(testa, FineEntita(testa), v, prima);
}

// Hatches pass false for the "Nessuno" box and page through sides, not vertices.
void RiempiInfoTratteggio(int testa, int fine, ValoriInfo& v) {
    const InfoEntita& t = RecordEntita(testa);
    v.Parola = Traduci("Tratteggio");
    v.Reagisci = ReagisciTratteggio;
    RiempiModello(t, v, false);
    IniziaPagina(v, testa, UltimoElemento(testa, fine), PaginaLati);
    AggiungiPuntoElemento(v, "Est1", "Nord1", "Quota1",
                          "Est 1° punto:", "Nord 1° punto:", "Quota 1° punto:");
    AggiungiPuntoElemento(v, "Est2", "Nord2", "Quota2",
                          "Est 2° punto:", "Nord 2° punto:", "Quota 2° punto:");
    AggiungiPulsanti(v, PaginaLati);
    if (v.Corrente > testa)
        MostraLatoTratteggio(v);
    ImpostaNavigazione(v, PaginaLati);
}

// Side edits and head settings touch different records; no rows are added or removed, so `fine`
// stays valid throughout.
void LeggiInfoTratteggio(int testa, int fine, const ValoriInfo& v, const ValoriInfo& prima) {
    SalvaSeMostrato(v, SalvaLatoTratteggio);
    LeggiModello(RecordEntita(testa), v);
    CongelaTutti(testa, fine, v, prima);
}

// The letter 'R' marks an area; any other head is shown as a 3D face, without the island fields
// and with the vertex colour hidden. v.TipiLinea must be filled beforehand.
void RiempiInfoArea(int testa, int fine, ValoriInfo& v) {
    const InfoEntita& t = RecordEntita(testa);
    const bool area = t.Tipo == 'R';
    v.Parola = area ? Traduci("Area") : Traduci("Faccia 3D");
    v.Reagisci = ReagisciArea;
    // The border's line type is kept in the width factor: the head's line-type field holds
    // the pattern.
    v.Aggiungi("TipoLinea", Traduci("Tipolinea:"),
               QString::number(ConvertiTipoLineaInPosizione(std::lround(t.Fattore))),
               CampoInfo::Elenco)
        .Voci = v.TipiLinea;
    IniziaPagina(v, testa, UltimoElemento(testa, fine), PaginaVertici);
    double perimetro = 0, somma = 0;
    // Measures the straight sides between the start points of the paged records, the last one
    // joined back to the first. Records past v.Ultimo do not count here.
    for (int riga = testa + 1; riga <= v.Ultimo; ++riga) {
        const InfoEntita& a = RecordEntita(riga);
        const InfoEntita& b = RecordEntita(riga < v.Ultimo ? riga + 1 : testa + 1);
        const double xa = TrasformaXUcs(UcsDaMondo, a.X1, a.Y1);
        const double ya = TrasformaYUcs(UcsDaMondo, a.X1, a.Y1);
        const double xb = TrasformaXUcs(UcsDaMondo, b.X1, b.Y1);
        const double yb = TrasformaYUcs(UcsDaMondo, b.X1, b.Y1);
        perimetro += std::hypot(xb - xa, yb - ya);
        somma += (xa - xb) * (ya + yb) / 2;
    }
    v.Aggiungi("Area", Traduci(area ? "Area totale" : "Area:"), TestoLunghezzaInfo(std::abs(somma)),
               CampoInfo::Etichetta);
    v.Aggiungi("Perimetro", Traduci("Perimetro:"), TestoLunghezzaInfo(perimetro),
               CampoInfo::Etichetta);
    // The polygon is loaded anew from the head's row, since the loop above saw the outer records
    // alone.
    if (area) {
        CPolig poligono;
        poligono.CaricaDaArea(StatoCAD.ListaEntita, testa);
        const int isole = static_cast<int>(poligono.Buchi.size());
        v.Aggiungi("LbInfoIsole", Traduci("Isole:"), QString::number(isole), CampoInfo::Etichetta);
        v.Aggiungi("LbAreaIsole", Traduci("Area con isole:"),
                   TestoLunghezzaInfo(std::abs(poligono.CalcolaArea(true))), CampoInfo::Etichetta);
    }
    RiempiModello(t, v, true);
    // The head's Angolo2 holds the pattern's colour code here, not an angle.
    v.Aggiungi("ColoreTrattButton", Traduci("Colore tratteggio:"),
               QString::number(static_cast<int>(t.Angolo2)), CampoInfo::BottoneColore);
    AggiungiPuntoElemento(v, "Est", "Nord", "Quota", "Est:", "Nord:", "Quota:");
    // For a face the field is hidden rather than left out, so showing and storing a vertex work
    // the same for both kinds.
    v.Aggiungi("ColoreVert", Traduci("Colore:"), {}, CampoInfo::BottoneColore, v.GruppoElementi)
        .Visibile = area;
    AggiungiPulsanti(v, PaginaVertici);
    if (v.Corrente > testa)
        MostraVerticeArea(v);
    ImpostaNavigazione(v, PaginaVertici);
}

// The border's line type goes into Fattore and the pattern into TipoLinea through LeggiModello;
// mixing the two up would overwrite the pattern with a line type.
void LeggiInfoArea(int testa, int fine, const ValoriInfo& v, const ValoriInfo& prima) {
    SalvaSeMostrato(v, SalvaVerticeArea);
    InfoEntita& t = RecordEntita(testa);
    if (v.Cambiato("TipoLinea"))
        t.Fattore = ConvertiPosizioneInTipoLinea(v.Intero("TipoLinea"));
    if (v.Cambiato("ColoreTrattButton"))
        t.Angolo2 = v.Intero("ColoreTrattButton");
    LeggiModello(t, v);
    CongelaTutti(testa, fine, v, prima);
}
