/*
 * Checks the records of the drawing list kind by kind, reports what is wrong through the
 * ControlloDisegno passed in, and repairs the record or hands it to Elimina when Errore or
 * Imperfezione returns true. A check takes the row of an entity's head and returns the row where
 * the walk goes on, past the continuation records it covered. Texts and the attributes of inserts
 * share one routine. Rows must keep their positions during a check, because records are still
 * read, and the next row computed, after Elimina has been called on them.
 */
#include "cad/kinds/CADControlloTipi.h"

#include "cad/kinds/CADFunzioniEllisse.h"
#include "foundation/CADControlloDisegno.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRisposteTipo.h"

#include <cmath>

namespace {

// The bound is inclusive and ignores the sign, so a tiny negative radius or height counts as zero
// too.
bool Zero(double valore) {
    return std::abs(valore) <= TolleranzaGeometrica;
}

bool Uguali(double a, double b) {
    return Zero(a - b);
}

// The count is signed so that a subtraction from it can go below zero: with one record, Righe() -
// 2 is -1, where an unsigned size would wrap to a huge number.
int Righe() {
    return static_cast<int>(StatoCAD.ListaEntita.size());
}

// The last record of the group: the head and the continuation records of its kind letter.
int FineGruppo(int testa) {
    const char tipo = RecordEntita(testa).Tipo;
    int fine = testa;
    // The range test must come first, since it keeps RecordEntita from being asked for a row past
    // the end. A head with no continuation records gives its own row back.
    while (fine + 1 < Righe() && RecordEntita(fine + 1).Ruolo == 'C' &&
           RecordEntita(fine + 1).Tipo == tipo)
        ++fine;
    return fine;
}

// Besides the rows of the pattern list, -1 and -2 are accepted as special values: with 3 patterns,
// -2 to 2 pass and 3 is refused.
bool FuoriTratteggi(qint64 indice) {
    return indice < -2 || indice >= static_cast<qint64>(StatoCAD.ListaTratteggi.size());
}

// Layer, line type and handle of a record, with the kind's three messages.
void Comuni(ControlloDisegno& c, int riga, int testa, int fine, const char* layer,
            const char* tipoLinea, const char* gestore) {
    c.Layer(layer, riga, testa, fine);
    // Texts and attributes pass a null message here, because their line-type field holds a style
    // and must not be tested against the line types.
    if (tipoLinea)
        c.TipoLinea(tipoLinea, riga, testa, fine);
    c.Gestore(gestore, riga, testa, fine);
}

// Checks a text on its own (attributo false) or an attribute that follows an insert (attributo
// true). Here riga is the record tested, while testa and fine bound the whole entity the message
// refers to; for a text on its own all three are the same row.
void TestoOAttributo(ControlloDisegno& c, int riga, int testa, int fine, bool attributo) {
    InfoEntita& t = RecordEntita(riga);
    // A text on its own with a subtype above 4 also carries a tag, so it is tested for a blank tag
    // instead of blank text, though its messages elsewhere and its removal stay those of a text.
    const bool daAttributo = attributo || t.Sottotipo > 4;
    // For an attribute only its own row goes to Elimina, not the range up to fine, so the insert
    // and its other attributes stay.
    if (Zero(t.Misura) &&
        c.Imperfezione(attributo
                           ? "Imperfezione: Attributo con altezza uguale a zero alla "
                             "posizione %s"
                           : "Imperfezione: Testo con altezza uguale a zero alla posizione %s",
                       riga, c.Opzioni.TestoAltezza0, testa, fine))
        c.Elimina(riga, attributo ? riga : fine, !attributo);
    // Subtypes 2 to 4 are left out of both this test and the tag test below, so they may be blank
    // without a report.
    if (!daAttributo && t.Sottotipo <= 1 && t.Testo.trimmed().isEmpty() &&
        c.Imperfezione("Imperfezione: Testo vuoto alla posizione %s", riga, c.Opzioni.TestoVuoto,
                       testa, fine))
        c.Elimina(riga, fine);
    if (daAttributo && QString(t.Etichetta).trimmed().isEmpty() &&
        c.Imperfezione("Imperfezione: Attributo senza etichetta alla posizione %s", riga,
                       c.Opzioni.TestoVuoto, testa, fine))
        c.Elimina(riga, attributo ? riga : fine, !attributo);
    // A text's style stands in the line-type field: it is checked against the styles.
    const char* stile = attributo ? "Errore: Attributo con stile non valido alla posizione %s"
                                  : "Errore: Testo con stile non valido alla posizione %s";
    // Unlike line types and patterns, styles have no negative special values: anything below 0 is
    // out of range, and the repair falls back to the first style.
    if ((t.TipoLinea < 0 || t.TipoLinea >= static_cast<qint64>(StatoCAD.ListaStili.size())) &&
        c.Errore(stile, QString::number(riga), testa, fine))
        t.TipoLinea = 0;
    Comuni(c, riga, testa, fine,
           attributo ? "Errore: Attributo con layer non valido alla posizione %s"
                     : "Errore: Testo con layer non valido alla posizione %s",
           nullptr,
           attributo ? "Errore: Attributo senza gestore alla posizione %s"
                     : "Errore: Testo senza gestore alla posizione %s");
}

} // namespace

int ControllaPunto(ControlloDisegno& c, int testa) {
    c.Layer("Errore: Punto con layer non valido alla posizione %s", testa, testa, testa);
    c.Gestore("Errore: Punto senza gestore alla posizione %s", testa, testa, testa);
    return testa + 1;
}

int ControllaLinea(ControlloDisegno& c, int testa) {
    const InfoEntita& l = RecordEntita(testa);
    // All three coordinates must match, so a vertical line, whose ends differ only in Z, is kept.
    if (Uguali(l.X1, l.X2) && Uguali(l.Y1, l.Y2) && Uguali(l.Z1, l.Z2) &&
        c.Imperfezione("Imperfezione: Linea con vertici coincidenti alla posizione %s", testa,
                       c.Opzioni.Linea2Vert, testa, testa))
        c.Elimina(testa, testa);
    Comuni(c, testa, testa, testa, "Errore: Linea con layer non valido alla posizione %s",
           "Errore: Linea con tipolinea non valido alla posizione %s",
           "Errore: Linea senza gestore alla posizione %s");
    return testa + 1;
}

int ControllaPolilinea(ControlloDisegno& c, int testa) {
    const int fine = FineGruppo(testa);
    Comuni(c, testa, testa, fine, "Errore: Polilinea con layer non valido alla posizione %s",
           "Errore: Polilinea con tipolinea non valido alla posizione %s",
           "Errore: testa di polilinea senza gestore alla posizione %s");
    // A head among the last two records has no room for its vertices: the walk ends there.
    if (testa >= Righe() - 2) {
        if (c.Errore("Errore: Polilinea senza vertici alla posizione %s", QString::number(testa),
                     testa, fine, c.Opzioni.Poly2Vert))
            c.Elimina(testa, fine);
        // The list length, rather than fine + 1, tells the caller that no row is left to check.
        return Righe();
    }
    // Vertices are tested one by one because each carries its own layer, line type and handle, but
    // the messages still name the whole polyline as the entity concerned.
    for (int v = testa + 1; v <= fine; ++v)
        Comuni(c, v, testa, fine,
               "Errore: Vertice di polilinea con layer non valido alla posizione %s",
               "Errore: Vertice di polilinea con tipolinea non valido alla posizione %s",
               "Errore: Vertice di polilinea senza gestore alla posizione %s");
    // The count includes the head: a head and one vertex make 2 records and are refused, a head
    // and two vertices make 3 and pass.
    if (fine - testa + 1 <= 2 &&
        c.Errore("Errore: Polilinea con meno di 2 vertici alla posizione %s",
                 QString::number(testa), testa, fine, c.Opzioni.Poly2Vert))
        c.Elimina(testa, fine);
    return fine + 1;
}

int ControllaContorno(ControlloDisegno& c, int testa) {
    const int fine = FineGruppo(testa);
    InfoEntita& t = RecordEntita(testa);
    c.Layer("Errore: Area o faccia 3d con layer non valido alla posizione %s", testa, testa, fine);
    // The border line type is kept as a real: rounded before the range test.
    const qint64 bordo = std::llround(t.Fattore);
    // TipoLineaDaBlocco is the lowest value accepted, so the special values from it upward are
    // valid along with the rows of the line-type list. A stored 2.9999 is tested as 3, while the
    // repair writes the by-layer value back into the real field.
    if ((bordo < TipoLineaDaBlocco ||
         bordo >= static_cast<qint64>(StatoCAD.ListaTipiLinea.size())) &&
        c.Errore("Errore: Area o faccia 3d con tipolinea non valido alla posizione %s",
                 QString::number(testa), testa, fine))
        t.Fattore = TipoLineaDaLayer;
    // In this kind TipoLinea holds the fill pattern, which is why the border's line type is kept
    // in Fattore and Comuni is not used.
    if (FuoriTratteggi(t.TipoLinea) &&
        c.Errore("Errore: Area o faccia 3d con tratteggio non valido alla posizione %s",
                 QString::number(testa), testa, fine))
        t.TipoLinea = -1;
    // Only the handle is tested on every record; layer, border and pattern are read from the head
    // alone.
    for (int r = testa; r <= fine; ++r)
        c.Gestore("Errore: Area/Faccia 3D senza gestore alla posizione %s", r, testa, fine);
    if (fine - testa + 1 <= 2 &&
        c.Errore("Errore: Area o faccia 3d con meno di 2 vertici alla posizione %s",
                 QString::number(testa), testa, fine, c.Opzioni.Poly2Vert))
        c.Elimina(testa, fine);
    return fine + 1;
}

int ControllaCerchio(ControlloDisegno& c, int testa) {
    if (Zero(RecordEntita(testa).Misura) &&
        c.Imperfezione("Imperfezione: Cerchio con raggio uguale a zero alla posizione %s", testa,
                       c.Opzioni.CerchioRaggio0, testa, testa))
        c.Elimina(testa, testa);
    Comuni(c, testa, testa, testa, "Errore: Cerchio con layer non valido alla posizione %s",
           "Errore: Cerchio con tipolinea non valido alla posizione %s",
           "Errore: Cerchio senza gestore alla posizione %s");
    return testa + 1;
}

int ControllaArco(ControlloDisegno& c, int testa) {
    const InfoEntita& a = RecordEntita(testa);
    if (Zero(a.Misura) &&
        c.Imperfezione("Imperfezione: Arco con raggio uguale a zero alla posizione %s", testa,
                       c.Opzioni.CerchioRaggio0, testa, testa))
        c.Elimina(testa, testa);
    // The stored angles are compared as they are, without reducing them by a full turn: 30 and 30
    // match, while a start and an end one turn apart do not.
    if (Uguali(a.Angolo1, a.Angolo2) &&
        c.Imperfezione(
            "Imperfezione: Arco con ampiezza uguale a zero o angolo giro alla posizione %s", testa,
            c.Opzioni.ArcoAmpiezza0, testa, testa))
        c.Elimina(testa, testa);
    Comuni(c, testa, testa, testa, "Errore: Arco con layer non valido alla posizione %s",
           "Errore: Arco con tipolinea non valido alla posizione %s",
           "Errore: Arco senza gestore alla posizione %s");
    return testa + 1;
}

int ControllaEllisse(ControlloDisegno& c, int testa) {
    const InfoEntita& e = RecordEntita(testa);
    // The stored ratio above 1: the second semi-axis is the longer.
    if (e.Misura > 1 + TolleranzaGeometrica &&
        c.Errore("Errore: Ellisse con asse maggiore inferiore a quello minore alla posizione %s",
                 QString::number(testa), testa, testa))
        NormalizzaAssiEllisse(testa);
    // The reference e reads the record itself, so this test sees the ratio that
    // NormalizzaAssiEllisse leaves there. It must follow the axis repair to judge the corrected
    // value.
    if (e.Misura <= TolleranzaGeometrica &&
        c.Imperfezione(
            "Imperfezione: Ellisse con rapporto assi minore o uguale a zero alla posizione %s",
            testa, c.Opzioni.CerchioRaggio0, testa, testa))
        c.Elimina(testa, testa);
    if (Uguali(e.Angolo1, e.Angolo2) &&
        c.Imperfezione("Imperfezione: Arco di ellisse con ampiezza uguale a zero o angolo giro "
                       "alla posizione %s",
                       testa, c.Opzioni.ArcoAmpiezza0, testa, testa))
        c.Elimina(testa, testa);
    Comuni(c, testa, testa, testa, "Errore: Ellisse con layer non valido alla posizione %s",
           "Errore: Ellisse con tipolinea non valido alla posizione %s",
           "Errore: Ellisse senza gestore alla posizione %s");
    return testa + 1;
}

int ControllaTesto(ControlloDisegno& c, int testa) {
    TestoOAttributo(c, testa, testa, testa, false);
    return testa + 1;
}

int ControllaTratteggio(ControlloDisegno& c, int testa) {
    const int fine = FineGruppo(testa);
    InfoEntita& t = RecordEntita(testa);
    c.Layer("Errore: Tratteggio con layer non valido alla posizione %s", testa, testa, fine);
    // As in an area, the line-type field holds a pattern index, and an invalid one becomes -1.
    if (FuoriTratteggi(t.TipoLinea) &&
        c.Errore("Errore: Tratteggio con tratteggio non valido alla posizione %s",
                 QString::number(testa), testa, fine))
        t.TipoLinea = -1;
    for (int r = testa; r <= fine; ++r)
        c.Gestore("Errore: Tratteggio senza gestore alla posizione %s", r, testa, fine);
    if (fine - testa + 1 <= 2 && c.Errore("Errore: Tratteggio con meno di 2 lati alla posizione %s",
                                          QString::number(testa), testa, fine, c.Opzioni.Poly2Vert))
        c.Elimina(testa, fine);
    return fine + 1;
}

int ControllaInserimento(ControlloDisegno& c, int testa) {
    int fine = testa;
    // FineGruppo would not do here: it looks for continuation records of the head's own letter,
    // while an insert 'K' is followed by attribute texts 'T'.
    while (fine + 1 < Righe() && RecordEntita(fine + 1).Ruolo == 'C' &&
           RecordEntita(fine + 1).Tipo == 'T')
        ++fine;
    InfoEntita& k = RecordEntita(testa);
    c.Layer("Errore: Blocco con layer non valido alla posizione %s", testa, testa, fine);
    // A blank name is replaced by that of the first definition, whose head opens the block list.
    // With no definition to borrow from, the error is only reported and the name stays blank.
    if (k.Testo.trimmed().isEmpty()) {
        const ListaInfoEntita& blocchi = StatoCAD.ListaBlocchi;
        if (blocchi.empty())
            c.ErroreNonCorretto("Errore: Blocco senza nome alla posizione %s", testa,
                                "NON CORRETTO! (Lista dei blocchi vuota)");
        else if (c.Errore("Errore: Blocco senza nome alla posizione %s", QString::number(testa),
                          testa, fine))
            k.Testo = blocchi.front()->Testo;
    }
    // One report covers the three factors, and only the null ones become 1: scales 2, 0, 1 turn
    // into 2, 1, 1.
    if ((Zero(k.X2) || Zero(k.Y2) || Zero(k.Z2)) &&
        c.Imperfezione("Imperfezione: Blocco con fattore di scala nullo alla posizione %s", testa,
                       c.Opzioni.BloccoScala, testa, fine))
        for (double* scala : {&k.X2, &k.Y2, &k.Z2})
            if (Zero(*scala))
                *scala = 1;
    c.Gestore("Errore: Blocco senza gestore alla posizione %s", testa, testa, fine);
    // The records found decide, not the stored subtype: it must be 1 exactly when at least one
    // attribute text follows the insert.
    const int attributi = fine > testa ? 1 : 0;
    if (k.Sottotipo != attributi &&
        c.Errore("Errore: Flag di blocco con attributi errato alla posizione %s",
                 QString::number(testa), testa, fine))
        k.Sottotipo = attributi;
    bool restaAttributo = false;
    for (int r = testa + 1; r <= fine; ++r) {
        TestoOAttributo(c, r, testa, fine, true);
        // The mark is read after the attribute's own checks, since those may have just put it up
        // for removal. One attribute without MarcaControllo is enough to keep the subtype at 1.
        restaAttributo = restaAttributo || RecordEntita(r).MarcaSelezione != MarcaControllo;
    }
    // An insert whose every attribute goes has none to announce.
    if (fine > testa && !restaAttributo)
        k.Sottotipo = 0;
    return fine + 1;
}
