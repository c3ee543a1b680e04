/*
 * Draws line-type samples and keeps the working copy behind the line-type manager. Apri copies the
 * drawing's table into ElencoTipiLineaLavoro and builds the visible rows, each pointing at its
 * working record. Edits, deletions and loads touch only rows and working records until Conferma
 * re-points layers and entities and copies the list back; Chiudi drops everything. Table rows 0
 * and 1 are by layer and by block, so an entity's value is its table row less 2, while a layer
 * stores the row itself.
 */
#include "cad/edit/CADTipiLinea.h"

#include "foundation/CADFileStili.h"
#include "platform/Traduzione.h"

#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Punto = 0;
constexpr int Spazio = 1;
constexpr int Tratto = 2;
constexpr int Croce = 3;
// Pattern lengths are multiplied by this to get pixels: a dash of 0.5 is drawn 5 pixels long.
constexpr double PixelPerUnita = 10;

// The row of `lista` that a list position shows: the current layer's line type for DaLayer,
// none for DaBlocco or a position outside the list.
int RigaEsempio(int posizione, const ListaRecord<InfoTipoLinea>& lista) {
    if (posizione == 0) {
        const int layer = StatoCAD.LayerCorrente;
        if (layer < 0 || layer >= static_cast<int>(StatoCAD.ListaLayer.size()))
            return -1;
        const int riga = StatoCAD.ListaLayer[layer]->TipoLinea;
        if (riga < 0 || riga >= static_cast<int>(StatoCAD.ListaTipiLinea.size()))
            return -1;
        // The layer's row counts in the drawing's table, while `lista` may be another list with
        // other positions, so the type is looked up again by name.
        return CercaTipoLinea(StatoCAD.ListaTipiLinea[riga]->Nome, lista);
    }
    return posizione >= 2 && posizione < static_cast<int>(lista.size()) ? posizione : -1;
}

// How far one pass of the pattern carries the sample, in whole pixels: what a dot, a gap, a
// dash or a cross mark advances; a text element advances nothing.
double Avanzamento(const InfoTipoLinea& tipo) {
    // Must advance exactly as DisegnaMotivo does, which relies on this total. Example: a dash of
    // 1.25, a gap of 0.25 and a dot give 12 + 2 + 1 = 15.
    double totale = 0;
    for (const ElementoTipoLinea& e : tipo.Elementi) {
        switch (e.Tipo) {
        case Punto:
            totale += 1;
            break;
        case Spazio:
        case Tratto:
            totale += std::trunc(e.Lunghezza * PixelPerUnita);
            break;
        case Croce:
            // The 0.01 lifts products that land just under a half: 2.4999 becomes 2.5099 and
            // rounds to 3, not 2.
            totale += std::round(e.Lunghezza * PixelPerUnita + 0.01);
            break;
        default:
            break;
        }
    }
    return totale;
}

// The elements in order, from x1 on, until the sample reaches x2.
void DisegnaMotivo(QPainter& tela, const InfoTipoLinea& tipo, int x1, int x2, int y) {
    // A pass that gains less than one pixel might never reach x2 and the loop below would not end,
    // so a plain line is drawn instead. The negated test also catches a total that is not a
    // number, for which every comparison is false.
    if (!(Avanzamento(tipo) >= 1)) {
        tela.drawLine(x1, y, x2, y);
        return;
    }
    // Positions in doubles: a dash without end would overflow any pixel count.
    double x = x1;
    for (;;) {
        for (const ElementoTipoLinea& e : tipo.Elementi) {
            switch (e.Tipo) {
            case Punto:
                tela.drawPoint(static_cast<int>(x), y);
                x += 1;
                if (x >= x2)
                    return;
                break;
            case Spazio:
                x += std::trunc(e.Lunghezza * PixelPerUnita);
                if (x >= x2)
                    return;
                break;
            case Tratto: {
                const double fine = x + std::trunc(e.Lunghezza * PixelPerUnita);
                // A dash that would pass x2 is cut there and ends the sample.
                if (fine > x2) {
                    tela.drawLine(static_cast<int>(x), y, x2, y);
                    return;
                }
                tela.drawLine(static_cast<int>(x), y, static_cast<int>(fine), y);
                x = fine;
                break;
            }
            case Croce: {
                const double lungo = std::round(e.Lunghezza * PixelPerUnita + 0.01);
                // A cross mark is never cut short: when it does not fit whole, the sample ends
                // before it.
                if (x + lungo > x2)
                    return;
                // The upright is split into two halves that add up to the full height. For a
                // length of 0.5, or 5 pixels, the upper half is 2 and the lower round(2.51) = 3.
                const int mezzo = static_cast<int>(std::trunc(e.Lunghezza * PixelPerUnita / 2));
                const int basso =
                    static_cast<int>(std::round(e.Lunghezza * PixelPerUnita / 2 + 0.01));
                const int xi = static_cast<int>(x);
                tela.drawLine(xi, y, static_cast<int>(x + lungo), y);
                tela.drawLine(xi + mezzo, y - mezzo, xi + mezzo, y + basso);
                x += lungo;
                break;
            }
            default:
                break;
            }
        }
    }
}

} // namespace

void DisegnaEsempioTipoLinea(QPainter& tela, int posizione, int x1,
                             const ListaRecord<InfoTipoLinea>& lista, int x2, int y) {
    const int riga = RigaEsempio(posizione, lista);
    if (riga < 0)
        return;
    // A dash ends where the next element begins, as a raster line leaves out its last pixel.
    tela.save();
    // The pen is changed on a copy between save and restore, so the caller's painter comes back
    // with its own cap style.
    QPen penna = tela.pen();
    penna.setCapStyle(Qt::FlatCap);
    tela.setPen(penna);
    DisegnaMotivo(tela, *lista[riga], x1, x2, y);
    tela.restore();
}

// ---- Line-type manager -------------------------------------------------------------------

ListaRecord<InfoTipoLinea> ElencoTipiLineaLavoro;

void CopiaElencoTipiLinea(const ListaRecord<InfoTipoLinea>& origine,
                          ListaRecord<InfoTipoLinea>& destinazione) {
    // The destination is emptied first, so copying a list onto itself would lose it. The records
    // are duplicated, and later changes to one list do not reach the other.
    if (&origine == &destinazione)
        return;
    LiberaElementiLista(destinazione);
    for (const auto& tipo : origine)
        destinazione.push_back(std::make_unique<InfoTipoLinea>(*tipo));
}

namespace {

constexpr int PrimaRigaLibera = 3; // DaLayer, DaBlocco and CONTINUA come first

// The form in which names are compared: " dash " and "DASH" are the same line type.
QString Chiave(const QString& nome) {
    return nome.trimmed().toUpper();
}

ListaRecord<InfoTipoLinea>& Lavoro() {
    return ElencoTipiLineaLavoro;
}

// Where a record keeps its line-type value: the border line type of areas and faces is held
// in the width factor; lines, arcs, circles, ellipses, polylines and their vertices keep it
// in the line-type field. Texts, hatches and the fill of areas use that field for other
// things and have none.
qint64* ValoreTipoLinea(InfoEntita& r) {
    if (r.Ruolo == 'E' && (r.Tipo == 'L' || r.Tipo == 'A' || r.Tipo == 'C' || r.Tipo == 'E'))
        return &r.TipoLinea;
    if (r.Tipo == 'O')
        return &r.TipoLinea;
    return nullptr;
}

bool BordoConTipoLinea(const InfoEntita& r) {
    return r.Ruolo == 'E' && (r.Tipo == 'R' || r.Tipo == 'F');
}

// The table entry a record value designates; null for by layer, by block or a value past
// the table.
const InfoTipoLinea* VoceTabella(qint64 valore) {
    const auto& tabella = StatoCAD.ListaTipiLinea;
    // The two leading rows shift the index: in a table of 5 rows, values 0 to 2 designate rows 2
    // to 4. The negative test comes first, so special negative values never reach the index.
    if (valore < 0 || valore + 2 >= static_cast<qint64>(tabella.size()))
        return nullptr;
    return tabella[valore + 2].get();
}

// Passes each line-type value of the drawing, the blocks and the paper space to `azione` by
// reference, so that one walk serves both reading and rewriting. A border value lives in a
// floating-point field: it is rounded to a whole number, handed over, and written back.
template <class Azione> void PerOgniValore(Azione azione) {
    for (ListaInfoEntita* lista :
         {&StatoCAD.ListaEntita, &StatoCAD.ListaBlocchi, &StatoCAD.ListaSpazioCarta})
        for (const auto& record : *lista) {
            if (qint64* valore = ValoreTipoLinea(*record)) {
                azione(*valore);
            } else if (BordoConTipoLinea(*record)) {
                qint64 valore = std::llround(record->Fattore);
                azione(valore);
                record->Fattore = static_cast<double>(valore);
            }
        }
}

// The names (trimmed, upper-cased) of the table entries a layer or an entity uses.
QSet<QString> NomiUsati() {
    QSet<QString> usati;
    const auto& tabella = StatoCAD.ListaTipiLinea;
    // A layer's number is used directly as a table row, without the shift of 2 that entity values
    // need.
    for (const auto& layer : StatoCAD.ListaLayer)
        if (layer->TipoLinea >= 0 && layer->TipoLinea < static_cast<int>(tabella.size()))
            usati.insert(Chiave(tabella[layer->TipoLinea]->Nome));
    PerOgniValore([&usati](qint64& valore) {
        if (const InfoTipoLinea* voce = VoceTabella(valore))
            usati.insert(Chiave(voce->Nome));
    });
    return usati;
}

int PosizioneInLavoro(const QString& nome) {
    return CercaTipoLinea(nome, Lavoro());
}

// The reverse of VoceTabella: position 5 gives value 3, and the first two positions give the
// special values.
qint64 ValoreDiPosizione(int posizione) {
    if (posizione == 0)
        return TipoLineaDaLayer;
    if (posizione == 1)
        return TipoLineaDaBlocco;
    return posizione - 2;
}

} // namespace

void GestioneTipiLinea::Apri() {
    // The rows built below hold plain pointers to the working records. These are owned one by one
    // through unique pointers, so the addresses stay valid when the list grows or shrinks around
    // them.
    CopiaElencoTipiLinea(StatoCAD.ListaTipiLinea, Lavoro());
    Righe.clear();
    for (size_t p = 0; p < Lavoro().size(); ++p) {
        if ((p == 0 && !MostraDaLayer) || (p == 1 && !MostraDaBlocco))
            continue;
        const InfoTipoLinea* voce = Lavoro()[p].get();
        Righe.push_back({voce, voce->Nome, voce->Descrizione});
    }
}

int GestioneTipiLinea::Posizione(int riga) const {
    if (riga < 0 || riga >= static_cast<int>(Righe.size()))
        return -1;
    // Row and position differ when leading entries are hidden: with both hidden, row 0 is position
    // 2. The record's address links the two, so a renamed row is still found.
    for (size_t p = 0; p < Lavoro().size(); ++p)
        if (Lavoro()[p].get() == Righe[riga].Voce)
            return static_cast<int>(p);
    return -1;
}

int GestioneTipiLinea::RigaDiNome(const QString& nome) const {
    for (size_t riga = 0; riga < Righe.size(); ++riga)
        if (Chiave(Righe[riga].Nome) == Chiave(nome))
            return static_cast<int>(riga);
    return -1;
}

void GestioneTipiLinea::ScegliRiga(int riga) {
    const int posizione = Posizione(riga);
    if (posizione < 0)
        return;
    // The name is kept beside the value because positions move when entries are deleted; Elimina
    // finds the choice again by name.
    NomeScelto = Righe[riga].Nome;
    Scelto = ValoreDiPosizione(posizione);
}

// Works in two passes: all rows are judged first and their records collected, then removed, since
// removing at once would shift the row numbers still to be read. Returns how many rows were
// refused; rows out of range are skipped and not counted.
int GestioneTipiLinea::Elimina(const QList<int>& righe) {
    const QSet<QString> usati = NomiUsati();
    std::vector<const InfoTipoLinea*> via;
    int rifiutate = 0;
    for (int riga : righe) {
        const int posizione = Posizione(riga);
        if (posizione < 0)
            continue;
        const InfoTipoLinea* voce = Righe[riga].Voce;
        // Refused are the leading entries, the chosen type and the types in use. Use is checked
        // with the record's name, not the row's, because the row may have been renamed while the
        // drawing's table still has the old name.
        const bool rifiutata = posizione < PrimaRigaLibera ||
                               Chiave(Righe[riga].Nome) == Chiave(NomeScelto) ||
                               usati.contains(Chiave(voce->Nome));
        if (rifiutata)
            ++rifiutate;
        else
            via.push_back(voce);
    }
    for (const InfoTipoLinea* voce : via) {
        // The row goes before the record it points to, so no row is left pointing at freed memory.
        std::erase_if(Righe, [voce](const RigaTipoLinea& r) { return r.Voce == voce; });
        std::erase_if(Lavoro(), [voce](const auto& v) { return v.get() == voce; });
    }
    // A deletion above the chosen type moves it up. Chosen at position 6 with value 4, it has
    // value 3 once position 4 is deleted.
    const int scelta = RigaDiNome(NomeScelto);
    if (scelta >= 0)
        Scelto = ValoreDiPosizione(Posizione(scelta));
    return rifiutate;
}

bool GestioneTipiLinea::Carica(const QString& file) {
    StatoCAD.FileTipiLinea = file;
    // Read into a copy: the working list keeps what it held, whatever the file holds.
    ListaRecord<InfoTipoLinea> prova;
    CopiaElencoTipiLinea(Lavoro(), prova);
    const size_t presenti = prova.size();
    // On a failed read, or a result shorter than the copy, only the trial list is lost; rows and
    // working list are untouched.
    if (!CaricaFileTipiLinea(file, prova) || prova.size() < presenti)
        return false;
    // Entries from `presenti` on are the ones the file added. Moving the owner into the working
    // list does not move the record, so the pointer just stored in the row stays good.
    for (size_t p = presenti; p < prova.size(); ++p) {
        const InfoTipoLinea* voce = prova[p].get();
        Righe.push_back({voce, voce->Nome, voce->Descrizione});
        Lavoro().push_back(std::move(prova[p]));
    }
    return true;
}

// Returns an empty text for a valid name. The row itself is left out of the comparison, otherwise
// each name would clash with itself.
QString GestioneTipiLinea::ControllaNome(int riga, const QString& nome) const {
    const QString titolo = Traduci("Nome tipo di linea non valido") + "\n\n";
    if (nome.trimmed().isEmpty())
        return titolo + Traduci("Il nome del tipo di linea deve avere almeno un carattere");
    for (size_t altra = 0; altra < Righe.size(); ++altra)
        if (static_cast<int>(altra) != riga && Chiave(Righe[altra].Nome) == Chiave(nome))
            return titolo + Traduci("Il nome del tipo di linea deve essere univoco");
    return QString();
}

// Stops at the first bad row and returns it with its message in `errore`; -1 means that all rows
// passed.
int GestioneTipiLinea::RigaNonValida(QString& errore) const {
    for (size_t riga = 0; riga < Righe.size(); ++riga) {
        errore = ControllaNome(static_cast<int>(riga), Righe[riga].Nome);
        if (!errore.isEmpty())
            return static_cast<int>(riga);
    }
    return -1;
}

void GestioneTipiLinea::Conferma() {
    // Values and layer positions are read against the table as it stands, before it changes.
    PerOgniValore([](qint64& valore) {
        if (const InfoTipoLinea* voce = VoceTabella(valore)) {
            // Old and new positions are matched by name, which works because the working records
            // still have their old names here. A type moved from table row 5 to position 4 changes
            // the value from 3 to 2; a deleted one becomes by layer.
            const int posizione = PosizioneInLavoro(voce->Nome);
            valore = posizione >= 2 ? posizione - 2 : TipoLineaDaLayer;
        }
    });
    const auto& tabella = StatoCAD.ListaTipiLinea;
    for (const auto& layer : StatoCAD.ListaLayer) {
        const bool valida =
            layer->TipoLinea >= 0 && layer->TipoLinea < static_cast<int>(tabella.size());
        const int posizione = valida ? PosizioneInLavoro(tabella[layer->TipoLinea]->Nome) : -1;
        // A layer cannot refer to itself by layer, so a missing or invalid type becomes row 2, the
        // first real line type.
        layer->TipoLinea = posizione >= 2 ? posizione : 2;
    }
    // Names edited in the rows reach the records only now; done earlier, a renamed type would not
    // be found by its old name above and its users would lose it.
    for (const RigaTipoLinea& riga : Righe)
        for (const auto& voce : Lavoro())
            if (voce.get() == riga.Voce) {
                voce->Nome = riga.Nome;
                voce->Descrizione = riga.Descrizione;
            }
    // The table receives its own copies, so Chiudi can free the working records.
    CopiaElencoTipiLinea(Lavoro(), StatoCAD.ListaTipiLinea);
    Chiudi();
}

void GestioneTipiLinea::Chiudi() {
    // Rows are cleared before the records they point to are freed.
    Righe.clear();
    LiberaElementiLista(Lavoro());
}

// Writes `scala` only when the text is accepted, so the caller keeps its former value on an error.
// Empty text and "1,5" fail the conversion, which expects a decimal point.
QString ControllaScalaTipoLinea(const QString& testo, double& scala) {
    bool ok = false;
    const double valore = testo.trimmed().toDouble(&ok);
    // The conversion accepts "inf" and "nan", so they need this separate test.
    if (!ok || !std::isfinite(valore))
        return Traduci("Il fattore di ingrandimento non e' corretto");
    // Zero is refused too, with the same message as a negative factor.
    if (valore <= 0)
        return Traduci("Il fattore di ingrandimento non puo' essere negativo");
    scala = valore;
    return QString();
}
