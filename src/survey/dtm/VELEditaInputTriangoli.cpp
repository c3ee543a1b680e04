/*
 * Stores triangles from three picked points, deletes the rows behind given faces, and supplies the
 * look-ups that the line editor shares. A pick is rounded, searched by X and Y in the job's points
 * table and accepted only if it has an elevation in the chosen model; only then is a row appended
 * and saved. Deletion indexes the rows by their first vertex, tries the vertex orders of each face
 * and packs the table at the end. ModelliLavoro translates between model columns and display
 * names.
 */
#include "survey/dtm/VELEditaInputTriangoli.h"

#include "foundation/CADGlobali.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <algorithm>
#include <cstring>

namespace {

// 0.0 and -0.0 compare equal as numbers: one key for both.
quint64 Chiave(double valore) {
    // The key is the bit pattern of the number, so sorting by it is not numeric order: negative
    // values come after positive ones. That does no harm, as the index needs only equality and the
    // same order in sorting and searching.
    const double v = valore == 0 ? 0.0 : valore;
    quint64 bit = 0;
    std::memcpy(&bit, &v, sizeof bit);
    return bit;
}

// Three fields per vertex in the order X, Y, Z, so coordinate k of vertex v is at 3 * v + k. The
// writing, the deletion and the provisional drawing rely on this layout.
const char* const CampiVertici[9] = {"XA", "YA", "ZA", "XB", "YB", "ZB", "XC", "YC", "ZC"};

// The vertex orders a face is looked for in, as positions of the face's vertices A, B, C.
constexpr int OrdiniVertici[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                     {2, 0, 1}, {1, 2, 0}, {2, 1, 0}};

QString Fisso(double valore) {
    return QString::number(valore, 'f', StatoCAD.PrecisioneCoordinate);
}

const char* const Ordinali[3] = {"Attenzione: impossibile trovare il primo punto",
                                 "Attenzione: impossibile trovare il secondo punto",
                                 "Attenzione: impossibile trovare il terzo punto"};

} // namespace

// Removes the noise that arithmetic leaves in the last binary digits: 0.1 + 0.2 is held as
// 0.30000000000000004 and comes back as 0.3, which can then equal a stored 0.3 exactly. Apply it
// to the value looked for, since the index compares the table's numbers unrounded.
double ValoreCercato(double valore) {
    return QString::number(valore, 'g', 15).toDouble();
}

ModelliLavoro ModelliLavoro::Leggi(const Tabella* punti, const QString& lavoro) {
    ModelliLavoro modelli;
    for (const QString& c : LeggiModelliPunti(punti, lavoro))
        modelli.Colonne.append(c.trimmed().toUpper());
    modelli.Nomi = LeggiNomiModelliPunti(punti, lavoro);
    // Gives each column a name even if the name list is shorter: with three columns and two names,
    // the third name becomes Colonne[2]. A longer list is left as it is, which is why the look-ups
    // below check both sizes.
    while (modelli.Nomi.size() < modelli.Colonne.size())
        modelli.Nomi.append(modelli.Colonne[modelli.Nomi.size()]);
    return modelli;
}

int ModelliLavoro::Posizione(const QString& colonna) const {
    // Finds the column in any letter case because Leggi stored the columns trimmed and in upper
    // case; -1 when the model is unknown.
    return int(Colonne.indexOf(colonna.trimmed().toUpper()));
}

QString ModelliLavoro::NomeDi(const QString& colonna) const {
    const int k = Posizione(colonna);
    return k >= 0 && k < Nomi.size() ? Nomi[k] : QString();
}

QString ModelliLavoro::ColonnaDi(const QString& nome) const {
    const QString cercato = nome.trimmed().toUpper();
    // Where two models share a display name, the first in the job's order is taken.
    for (int k = 0; k < Nomi.size() && k < Colonne.size(); ++k)
        if (Nomi[k].trimmed().toUpper() == cercato)
            return Colonne[k];
    return QString();
}

int CercaPuntoScelto(const Tabella& punti, const QString& colonna, const PuntoScelto& p,
                     QString& nome) {
    QString trovato;
    // Only X and Y decide which point is meant; the Z of the pick is not compared.
    const int riga =
        CercaPuntoPerCoordinate(punti, trovato, ValoreCercato(p.X), ValoreCercato(p.Y));
    // The order of the tests matters: the elevation is read only once a row and an existing column
    // are certain. A point without a known elevation in this model counts as not found, and `nome`
    // then keeps its old value.
    if (riga < 0 || colonna.isEmpty() || punti.PosizioneCampo(colonna) < 0 ||
        !QuotaConosciuta(punti.LeggiReale(riga, colonna)))
        return -1;
    nome = trovato;
    return riga;
}

QString TestoPuntoNonTrovato(int ordinale, const PuntoScelto& p, const QString& modello) {
    // The clamp keeps the index inside the three texts; callers count the points from 0.
    return Traduci(Ordinali[std::clamp(ordinale, 0, 2)]) + "\n(" + Fisso(p.X) + "," + Fisso(p.Y) +
           "," + Fisso(p.Z) + ")" + Traduci(" sullo Strato/Modello ") + modello;
}

EsitoScelta AggiungiTriangoloScelto(Tabella& triangoli, const QString& lavoro,
                                    const QString& colonna, const QString& modello,
                                    const std::array<PuntoScelto, 3>& punti, QString& messaggio) {
    Tabella archivio;
    if (!archivio.Apri(GlobaliLavoro.CartellaLavori + lavoro + ".vew")) {
        messaggio = Traduci("Attenzione: impossibile accedere all'archivio dei punti");
        return EsitoScelta::ArchivioPunti;
    }
    std::array<QString, 3> nomi;
    for (int k = 0; k < 3; ++k)
        if (CercaPuntoScelto(archivio, colonna, punti[size_t(k)], nomi[size_t(k)]) < 0) {
            messaggio = TestoPuntoNonTrovato(k, punti[size_t(k)], modello);
            return EsitoScelta::PuntoNonTrovato;
        }
    // Reached only when all three points were found, so a failed search leaves the triangle table
    // untouched.
    const int riga = triangoli.Aggiungi();
    const char* const vertici[3] = {"VERTICE_A", "VERTICE_B", "VERTICE_C"};
    bool scritto = riga >= 0 && triangoli.ScriviTesto(riga, "QUOTA", colonna);
    // Vertex k fills one name field and the three coordinate fields from 3 * k on: for k = 1 these
    // are XB, YB and ZB. The names come from the points table, the coordinates from the picks. A
    // failed write ends the loop and prevents the save.
    for (int k = 0; scritto && k < 3; ++k) {
        const PuntoScelto& p = punti[size_t(k)];
        scritto = triangoli.ScriviTesto(riga, vertici[k], nomi[size_t(k)]) &&
                  triangoli.ScriviReale(riga, CampiVertici[3 * k], p.X) &&
                  triangoli.ScriviReale(riga, CampiVertici[3 * k + 1], p.Y) &&
                  triangoli.ScriviReale(riga, CampiVertici[3 * k + 2], p.Z);
    }
    if (scritto)
        scritto =
            ScritturaAnnunciata(GlobaliLavoro.NomeLavoro, Traduci("Inserimento di un triangolo"),
                                [&] { return triangoli.Salva(); });
    if (!scritto) {
        // A half-written row is not left behind to be mistaken for a triangle.
        if (riga >= 0 && triangoli.Cancella(riga))
            triangoli.Compatta();
        messaggio = Traduci("Attenzione: si è verificato un errore durante il salvataggio del "
                            "triangolo") +
                    "\n(" + triangoli.Errore() + ")";
        return EsitoScelta::ErroreSalvataggio;
    }
    return EsitoScelta::Memorizzato;
}

// Lightens each of the three colour bytes by 15, stopping at 255 so that no channel carries into
// the next: 0x0000F5 becomes 0x0F0FFF. When all three reach 255, which happens from 240 upwards,
// the result would be pure white and `scelto` is returned in its place.
int SchiarisciColore(int colore, int scelto) {
    int risultato = 0;
    for (int canale = 0; canale < 3; ++canale) {
        const int valore = (colore >> (8 * canale)) & 0xFF;
        risultato |= (valore > 240 ? 255 : valore + 15) << (8 * canale);
    }
    return risultato == 0xFFFFFF ? scelto : risultato;
}

IndiceRighe::IndiceRighe(const Tabella& tabella, const char* campoX, const char* campoY) {
    const int x = tabella.PosizioneCampo(campoX), y = tabella.PosizioneCampo(campoY);
    // The index stays empty when a field is missing, and every search in it then gives -1.
    if (x < 0 || y < 0)
        return;
    Righe.reserve(size_t(tabella.ContaRecord()));
    // Row numbers are taken as they stand now, so the index holds only until the table is packed
    // or rows are added; build a new one after that.
    for (int r = 0; r < tabella.ContaRecord(); ++r)
        if (!tabella.Cancellato(r))
            Righe.push_back(
                {Chiave(tabella.LeggiReale(r, x)), Chiave(tabella.LeggiReale(r, y)), r});
    std::sort(Righe.begin(), Righe.end());
}

int IndiceRighe::Trova(const Tabella& tabella, const std::vector<int>& campi,
                       const std::vector<double>& valori,
                       const std::function<bool(int riga)>& ammessa) const {
    // The first two values must belong to the two fields the index was built on, with `campi` and
    // `valori` in the same order. These two are matched by key, so the loop below starts comparing
    // at position 2.
    const quint64 x = Chiave(valori[0]), y = Chiave(valori[1]);
    // Row -1 lies below every real row number, so the search cannot step past an entry with this X
    // and Y.
    auto voce = std::lower_bound(Righe.begin(), Righe.end(), Voce{x, y, -1});
    for (; voce != Righe.end() && voce->X == x && voce->Y == y; ++voce) {
        const int r = voce->Riga;
        // Rows deleted since the index was built are still listed in it and must be passed over
        // here.
        if (tabella.Cancellato(r))
            continue;
        bool uguale = true;
        for (size_t k = 2; uguale && k < campi.size(); ++k)
            uguale = tabella.LeggiReale(r, campi[k]) == valori[k];
        if (uguale && (!ammessa || ammessa(r)))
            return r;
    }
    return -1;
}

std::vector<bool> EliminaTriangoliFacce(Tabella& triangoli,
                                        const std::vector<FacciaTriangolo>& facce, bool& scritta) {
    // The rows indexed by their first vertex once; each face then costs six look-ups instead of
    // six walks of the table, and the table is packed once.
    std::vector<bool> trovate(facce.size(), false);
    // Set before the first return: a table without the nine fields gives no matches, but no failed
    // write either.
    scritta = true;
    std::vector<int> campi(9);
    for (int k = 0; k < 9; ++k)
        if ((campi[size_t(k)] = triangoli.PosizioneCampo(CampiVertici[k])) < 0)
            return trovate;
    const IndiceRighe indice(triangoli, "XA", "YA");
    bool cancellate = false;
    std::vector<double> valori(9);
    for (size_t f = 0; f < facce.size(); ++f)
        for (const auto& ordine : OrdiniVertici) {
            // Puts the face's vertices into the places A, B, C of a row. With the order {1, 0, 2}
            // the first three values are facce[f][3] to facce[f][5], so the face's second vertex
            // is looked for in XA, YA, ZA.
            for (int v = 0; v < 3; ++v)
                for (int k = 0; k < 3; ++k)
                    valori[size_t(3 * v + k)] = ValoreCercato(facce[f][size_t(3 * ordine[v] + k)]);
            if (const int riga = indice.Trova(triangoli, campi, valori); riga >= 0) {
                // Marking the row leaves the others where they are, so the index serves the
                // remaining faces too. The break limits each face to one row; a duplicate triangle
                // goes only if its face is given again.
                triangoli.Cancella(riga);
                trovate[f] = cancellate = true;
                break;
            }
        }
    // With no row deleted, the table is not written and the result still counts as a success.
    scritta = !cancellate ||
              ScritturaAnnunciata(GlobaliLavoro.NomeLavoro, Traduci("Eliminazione di triangoli"),
                                  [&] { return triangoli.Compatta(); });
    return trovate;
}

QString TestoTriangoloNonTrovato(const FacciaTriangolo& f) {
    QString testo = Traduci("Attenzione: Triangolo non trovato") + "\n";
    for (int v = 0; v < 3; ++v)
        testo += "(" + Fisso(f[size_t(3 * v)]) + "," + Fisso(f[size_t(3 * v + 1)]) + "," +
                 Fisso(f[size_t(3 * v + 2)]) + ")" + (v < 2 ? "-" : "");
    return testo;
}

void AggiungiTriangoliProvvisori(const Tabella& triangoli, const std::vector<int>& righe,
                                 int coloreRiempimento) {
    constexpr int Bianco = 0xFFFFFF, NonRiempito = -1, LineaPiena = -2;
    int campi[9];
    // The fields are resolved once before the rows are read; if one is missing, nothing is drawn.
    for (int k = 0; k < 9; ++k)
        if ((campi[k] = triangoli.PosizioneCampo(CampiVertici[k])) < 0)
            return;
    for (const int r : righe) {
        double v[9];
        for (int k = 0; k < 9; ++k)
            v[k] = triangoli.LeggiReale(r, campi[k]);
        AggiungiTriangoloProvvisorio(Bianco, coloreRiempimento, NonRiempito,
                                     {{{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}}},
                                     LineaPiena);
    }
}

QString TestoStatoEditorDTM(const QString& lavoro, int record, int righe) {
    // `record` counts from 0 and is shown from 1: record 4 of 12 rows reads 5/12.
    const QString linea = TraduciFormato("Linea corrente: %s/%s",
                                         {QString::number(record + 1), QString::number(righe)});
    // The wording shrinks as the job name grows, which limits the length of the line: up to 9
    // characters take the full label, 10 to 19 the short one, and from 20 on the name stands alone
    // without the leading blank.
    if (lavoro.size() <= 9)
        return " " + TraduciFormato("Lavoro corrente: %s", {lavoro}) + " - " + linea;
    if (lavoro.size() >= 20)
        return lavoro + " - " + linea;
    return " " + TraduciFormato("Lavoro: %s", {lavoro}) + " - " + linea;
}
