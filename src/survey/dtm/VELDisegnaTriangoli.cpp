/*
 * Turns the rows of the job's triangle table into CAD lines or closed polylines, with optional
 * triangle numbers, either as a plan at true coordinates or as a sheet holding several models.
 * DisegnaTriangoliStrati gathers the settings, from the dialog or the stored ones, and passes them
 * to DisegnaTavola or DisegnaPianta. Both prepare the drawing, call DisegnaTriangoliModelli for
 * the geometry, then refresh the layers and view, and save. The coordinates x and y go into that
 * worker as an offset and come back as the extremes drawn, which is how the sheet places the next
 * model.
 */
#include "survey/dtm/VELDisegnaTriangoli.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADZoom.h"
#include "foundation/Clessidra.h"
#include "foundation/Costanti.h"
#include "foundation/stringhe.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/dtm/VELTriangoli.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELColoriLayer.h"
#include "survey/jobs/VELFoglio.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELModelli.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Verde = 255 << 8, Continua = 2;
// Extremes a pass starts from; a value still there at the end means nothing was drawn.
constexpr double NessunMassimo = -999999.999, NessunMinimo = 999999.999;

// Each variant has its own settings section, so changing the sheet leaves the plain drawing's
// choices alone.
QString SezioneVariante(bool tavola) {
    return tavola ? QStringLiteral("TAVOLATRIANGOLI") : QStringLiteral("DISEGNATRIANGOLI");
}
using Triangoli = ImpostazioniDisegnoTriangoli;
constexpr CampoImpostazioni<Triangoli> CampiTriangoli[] = {
    {TriangoliIni::ScalaTesti, &Triangoli::ScalaTesti},
    {TriangoliIni::Layer, &Triangoli::Layer},
    {TriangoliIni::Entita, &Triangoli::Entita},
    {TriangoliIni::NuovoDisegno, &Triangoli::NuovoDisegno},
    {TriangoliIni::NumHTesto, &Triangoli::NumHTesto},
    {TriangoliIni::NumRotazione, &Triangoli::NumRotazione},
};
// The plain drawing's model.
constexpr CampoImpostazioni<Triangoli> CampiStrato[] = {
    {TriangoliIni::TuttiStrati, &Triangoli::TuttiStrati},
    {TriangoliIni::UltimoStrato, &Triangoli::UltimoStrato},
};
constexpr GruppoImpostazioni<Triangoli> ImpostazioniTriangoli{FileImpostazioniRilievo,
                                                              CampiTriangoli};
// Kept apart from the common group because the choice of model is written only for the plain
// drawing; the sheet stores its row settings instead.
constexpr GruppoImpostazioni<Triangoli> ImpostazioniStrato{FileImpostazioniRilievo, CampiStrato};

// The last value of each entry is its default: side by side, rows 50 apart, titles 1.8 high, up to
// 99 in the row count and no model ticked.
constexpr CampoImpostazioni<RigheTavola> CampiRigheTavola[] = {
    {"%1", "Gestione", &RigheTavola::Gestione, 0},
    {"%1", "DistRighe", &RigheTavola::DistRighe, 50.0},
    {"%1", "HTitolo", &RigheTavola::HTitolo, 1.8},
    {"%1", "NumRighe", &RigheTavola::NumRighe, 99},
    {"%1", "ElencoQuote", &RigheTavola::ElencoQuote, ""},
};

// The name goes through the translation first, so the layer is created under its translated name,
// including the names built from a prefix and a model.
int Layer(const QString& nome, int colore) {
    return AggiungiLayer(Traduci(nome), colore, Continua, StatoCAD.ListaLayer, 0);
}

// Compared within a tolerance because the marker for a missing elevation is a real number read
// back from a table.
bool QuotaIgnota(double z) {
    return std::abs(QuotaSconosciuta - z) <= TolleranzaGeometrica;
}

// The sides already drawn in a model's pass, by their two names in either order. Each name
// gets a number when first met and a side is the pair of numbers, kept in one open-addressing
// array: a set of the joined names allocated a text per side and lost most of its time to
// memory on a model of a million points.
class LatiDisegnati {
  public:
    // The array length is a power of two, so that a bit mask can replace the remainder when
    // probing. For 1000 triangles the loop needs at least 3064 places and stops at 4096; for none
    // it stays at 64.
    explicit LatiDisegnati(size_t triangoli) {
        // A triangulated surface has about half as many points as triangles, hence the estimate;
        // the cap of 2^26 limits what is reserved up front, not how many names can be held.
        Numeri.reserve(qsizetype(std::min<size_t>(triangoli / 2 + 16, 1u << 26)));
        size_t posti = 64;
        while (posti < 3 * triangoli + 64) // sides < 1.5 triangles + boundary: at most half full
            posti *= 2;
        Posti.assign(posti, Vuoto);
    }

    // True the first time the side from `a` to `b` (or from `b` to `a`) is met.
    bool Nuovo(const QString& a, const QString& b) {
        const quint64 na = Numero(a), nb = Numero(b);
        // The smaller number goes in the high half, so direction does not matter: points 7 and 3
        // give 3 << 32 | 7 both ways. Sides are told apart by name alone, never by coordinates.
        const quint64 lato = std::min(na, nb) << 32 | std::max(na, nb);
        const size_t maschera = Posti.size() - 1;
        // Linear probing from the mixed position. The loop ends because the array is never more
        // than half full, so an empty place is always reached.
        for (size_t i = Mescola(lato) & maschera;; i = (i + 1) & maschera) {
            if (Posti[i] == lato)
                return false;
            if (Posti[i] == Vuoto) {
                Posti[i] = lato;
                // Growth comes after the insertion: with 64 places the 33rd side triggers it.
                // Without it a full array would make the search for an unknown side endless.
                if (2 * ++Occupati > Posti.size())
                    Raddoppia();
                return true;
            }
        }
    }

  private:
    // No side can equal this mark unless both its numbers were 4294967295, far beyond the names a
    // model can hold.
    static constexpr quint64 Vuoto = ~quint64(0);

    // Numbers run from 0 in order of first meeting, since the size is read before the name is
    // inserted.
    quint64 Numero(const QString& nome) {
        auto trovato = Numeri.constFind(nome);
        if (trovato == Numeri.cend())
            trovato = Numeri.insert(nome, quint32(Numeri.size()));
        return trovato.value();
    }

    // The mask keeps only the low bits, which in a raw key come from the larger number alone;
    // without mixing, the sides sharing that point would all start probing at the same place.
    static size_t Mescola(quint64 k) {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        return size_t(k);
    }

    // Only when a model has more sides than its triangles let foresee.
    void Raddoppia() {
        // After the swap the old keys are in the local array and the member is the empty, larger
        // one. Each key must be placed again because its position depends on the mask; no equality
        // test is needed, as the old keys are all different.
        std::vector<quint64> vecchi(Posti.size() * 2, Vuoto);
        vecchi.swap(Posti);
        const size_t maschera = Posti.size() - 1;
        for (const quint64 lato : vecchi)
            if (lato != Vuoto) {
                size_t i = Mescola(lato) & maschera;
                while (Posti[i] != Vuoto)
                    i = (i + 1) & maschera;
                Posti[i] = lato;
            }
    }

    QHash<QString, quint32> Numeri;
    std::vector<quint64> Posti;
    size_t Occupati = 0;
};

// The coordinates here are already the drawing's: the offset is applied, and Z is zero when the
// entities are drawn flat.
struct VerticeLetto {
    QString Nome;
    double X, Y, Z;
};

// The survey entities and the extremes of what was drawn.
class Pennello {
  public:
    double MassimoX = NessunMassimo, MinimoY = NessunMinimo;

    void Linea(int layer, const VerticeLetto& a, const VerticeLetto& b) {
        CreaEntitaLinea(a.X, a.Y, a.Z, b.X, b.Y, b.Z,
                        {.Layer = layer, .Stato = CodiceDisegniRilievo});
        Allarga(a), Allarga(b);
    }
    void Triangolo(int layer, const VerticeLetto v[3]) {
        // Taken before the header is created, so that it is the header's own position in the list,
        // which the closing call below needs.
        const int testa = int(StatoCAD.ListaEntita.size());
        CreaTestaPolilinea({.Stato = CodiceDisegniRilievo});
        // Four vertices for three corners: k % 3 brings the last one back to the first, and the
        // closing call then gets that same corner as both ends.
        for (int k = 0; k <= 3; ++k)
            AggiungiVerticePolilinea(v[k % 3].X, v[k % 3].Y, v[k % 3].Z, 0,
                                     int(StatoCAD.ListaEntita.size()),
                                     {.Layer = layer, .Stato = CodiceDisegniRilievo});
        ImpostaChiusuraPolilinea(testa, v[0].X, v[0].Y, v[0].Z, v[0].X, v[0].Y, v[0].Z);
        for (int k = 0; k < 3; ++k)
            Allarga(v[k]);
    }
    void Numero(int layer, int numero, double cx, double cy, double h, double rotazione) {
        const QString testo = QString::number(numero);
        double x = cx, y = cy;
        // Unrotated numbers sit centred on the centroid.
        if (std::abs(rotazione) < TolleranzaGeometrica) {
            // The width is reckoned as one text height per digit: number 123 at height 2 moves 3
            // to the left and 1 down. A rotated number instead starts at the centroid.
            x -= testo.size() * h / 2;
            y -= h / 2;
        }
        AggiungiTesto(testo, StatoCAD.StileTestoCorrente, {x, y, 0}, {x, y + h, 0}, rotazione, 1,
                      {.Layer = layer, .Stato = CodiceDisegniRilievo});
    }

  private:
    // Only the right and bottom extremes are kept, since those are what the caller gets back; the
    // numbers do not widen them.
    void Allarga(const VerticeLetto& v) {
        MassimoX = std::max(MassimoX, v.X);
        MinimoY = std::min(MinimoY, v.Y);
    }
};

// The rows of one model, in table order.
std::vector<int> RigheModello(const Tabella& t, int campoQuota, const QString& colonna) {
    std::vector<int> righe;
    for (int r = 0; r < t.ContaRecord(); ++r)
        if (!t.Cancellato(r) && t.LeggiTesto(r, campoQuota).trimmed().toUpper() == colonna)
            righe.push_back(r);
    return righe;
}

int DisegnaTavola(const ImpostazioniDisegnoTriangoli& i, double rotazione, double altezza) {
    // The new drawing is attempted only for choice 0, and a true result means it was refused;
    // choice 1 passes both tests and draws over what is there.
    if (i.NuovoDisegno == 0 && CreaNuovoDisegno(3))
        return 2;
    if (i.NuovoDisegno == 2)
        EliminaEntitaCodice(CodiceDisegniRilievo);
    AggiornaInfoModelli(nullptr, nullptr);
    // Sheet height in thousandths, scaled to drawing units: 1.8 at scale 500 gives 0.9.
    const double hTitolo = i.ScalaTesti * i.HTitolo / 1000;
    AffiancaModelli affianca(i.DistRighe, i.NumRighe);
    int esito = 0;
    for (const QString& nome : i.ModelliTavola) {
        const QString colonna = ColonnaModello(nome);
        if (colonna.isEmpty()) {
            // Stops at the first model without a column; those already drawn stay in the drawing,
            // but nothing is saved.
            esito = 2;
            break;
        }
        double x = 0, y = 0;
        if (i.Gestione == 0) {
            affianca.Prossimo(x, y);
            // The corner is put aside because the drawing call overwrites x and y with the
            // extremes, while the title still needs the starting point.
            const double x0 = x, y0 = y;
            DisegnaTriangoliModelli(true, i.ScalaTesti, i.Layer, rotazione, altezza, i.Entita,
                                    {colonna}, {nome}, x, y);
            // Must follow the drawing of the same model, as it hands over the extremes reached. A
            // model that drew nothing hands over its own starting corner.
            affianca.Disegnato(x, y);
            // The model's top edge lies on y0, so the title starts half a row gap above it: 25
            // units with the default gap of 50.
            AggiungiTesto(EtichettaModello(nome), StatoCAD.StileTestoCorrente,
                          {x0, y0 + i.DistRighe / 2, 0}, {x0, y0 + i.DistRighe / 2 + hTitolo, 0}, 0,
                          1, {.Layer = Layer("TITOLI", Bianco), .Stato = CodiceDisegniRilievo});
        } else {
            DisegnaTriangoliModelli(false, i.ScalaTesti, i.Layer, rotazione, altezza, i.Entita,
                                    {colonna}, {nome}, x, y);
        }
    }
    if (esito != 0)
        return esito;
    if (i.Gestione == 1) {
        // The extents must be recomputed after the last model, because the frame is built from
        // them.
        CalcolaEstensioneVisibile();
        DisegnaFoglio(StatoCAD.EstensioneMaxX, StatoCAD.EstensioneMinX, StatoCAD.EstensioneMaxY,
                      StatoCAD.EstensioneMinY);
    }
    AggiornaStatoEntitaDaLayer();
    AggiornaElencoLayer();
    RigeneraListaVisualizzazione();
    EseguiZoomTutto();
    ImpostaColoriLayer(ColoriPianoQuotato);
    ImpostaColoriLayer(ColoriModelloTerreno);
    SalvaDisegnoRilievo(QStringLiteral("TAV_FT"));
    return 0;
}

int DisegnaPianta(const ImpostazioniDisegnoTriangoli& i, bool unModello, const QString& nome,
                  double rotazione, double altezza) {
    QStringList colonne, nomi;
    if (unModello) {
        // Resolved before any drawing is created or erased, so an unknown model returns 2 with the
        // current drawing untouched.
        const QString colonna = ColonnaModello(nome);
        if (colonna.isEmpty())
            return 2;
        colonne << colonna;
        nomi << LeggiNomeModello(GlobaliLavoro.NomeLavoro, colonna);
    } else {
        colonne = LeggiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
        nomi = LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
        // Brings the columns to the trimmed upper-case form that RigheModello compares against.
        // Columns and names are paired by position, so neither list may be filtered alone.
        for (QString& c : colonne)
            c = c.trimmed().toUpper();
    }
    if (i.NuovoDisegno == 0 && CreaNuovoDisegno(3))
        return 2;
    if (i.NuovoDisegno == 2)
        EliminaEntitaCodice(CodiceDisegniRilievo);
    double x = 0, y = 0;
    DisegnaTriangoliModelli(false, i.ScalaTesti, i.Layer, rotazione, altezza, i.Entita, colonne,
                            nomi, x, y);
    AggiornaStatoEntitaDaLayer();
    AggiornaElencoLayer();
    CalcolaEstensioneVisibile();
    DisegnaFoglio(StatoCAD.EstensioneMaxX, StatoCAD.EstensioneMinX, StatoCAD.EstensioneMaxY,
                  StatoCAD.EstensioneMinY);
    RigeneraListaVisualizzazione();
    EseguiZoomTutto();
    for (int tipo : {ColoriPianoQuotato, ColoriModelloTerreno, ColoriFoglio, ColoriPianoQuotato,
                     ColoriModelloTerreno})
        ImpostaColoriLayer(tipo);
    SalvaDisegnoRilievo(QStringLiteral("FT_"));
    return 0;
}

} // namespace

const GruppoImpostazioni<RigheTavola> ImpostazioniRigheTavola{FileImpostazioniRilievo,
                                                              CampiRigheTavola};

ImpostazioniDisegnoTriangoli LeggiImpostazioniDisegnoTriangoli(bool tavola, bool dialogo) {
    const QString s = SezioneVariante(tavola);
    ImpostazioniDisegnoTriangoli i;
    // Set before the groups are read, so that this starting value cannot replace one that the
    // reads supply.
    i.NumRotazione = dialogo ? TestoRotazioneOrizzontale() : QStringLiteral("0");
    ImpostazioniTriangoli.Leggi(i, s);
    ImpostazioniStrato.Leggi(i, s);
    if (tavola)
        LeggiRigheTavola(s, i);
    return i;
}

bool ScriviImpostazioniDisegnoTriangoli(bool tavola, const ImpostazioniDisegnoTriangoli& i) {
    const QString s = SezioneVariante(tavola);
    // The second group is written only if the first succeeded, so a false result may leave the
    // settings partly stored.
    const bool ok = ImpostazioniTriangoli.Scrivi(i, s);
    if (tavola)
        return ok && ScriviRigheTavola(s, i);
    return ok && ImpostazioniStrato.Scrivi(i, s);
}

void DisegnaTriangoliModelli(bool spostamento, int scala, int perModello, double rotazione,
                             double altezzaNumeri, int entita, const QStringList& colonne,
                             const QStringList& nomi, double& x, double& y) {
    Tabella t;
    // If the table does not open, x and y go back unchanged, just as when no triangle is drawn.
    if (ApriTabella(t, GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vet") != 0)
        return;
    const CampiTriangolo campi(t);
    const double h = scala * altezzaNumeri / 1000;
    // A height of zero is how the numbers are switched off; 2 at scale 500 gives text 1 unit high.
    const bool numeri = h > TolleranzaGeometrica;
    const bool aQuotaZero = entita == LineeAQuotaZero || entita == PolilineeAQuotaZero;
    const bool linee = entita == LineeInQuota || entita == LineeAQuotaZero;
    const double x0 = x, y0 = y;
    Pennello pennello;
    for (qsizetype m = 0; m < colonne.size(); ++m) {
        const std::vector<int> righe = RigheModello(t, campi.Quota, colonne[m]);
        if (righe.empty())
            continue;
        double minX = 0, maxY = 0;
        if (spostamento) {
            // Starts from a real vertex, not from zero, which would win over coordinates that are
            // all positive in X or all negative in Y. Rows later left out for an unknown elevation
            // still count here.
            minX = t.LeggiReale(righe.front(), campi.Vertici[0][1]);
            maxY = t.LeggiReale(righe.front(), campi.Vertici[0][2]);
            for (int r : righe)
                for (int v = 0; v < 3; ++v) {
                    minX = std::min(minX, t.LeggiReale(r, campi.Vertici[v][1]));
                    maxY = std::max(maxY, t.LeggiReale(r, campi.Vertici[v][2]));
                }
        }
        const QString nome = nomi.value(m);
        // Without `spostamento` the two extremes stay 0 and x0, y0 are a plain offset. With it, a
        // vertex at X 130 in a model whose westmost X is 100 lands 30 to the right of x0.
        const int layerLati = perModello == 0 ? Layer("Falde", Verde) : Layer("F_" + nome, Verde);
        // With the numbers off the value is -1 and no layer is created for them.
        const int layerNumeri = !numeri           ? -1
                                : perModello == 0 ? Layer("Num_Falde", Bianco)
                                                  : Layer("NF_" + nome, Bianco);
        UI().MostraBarraStato(t.ContaRecord());
        // A new set for each model, so a side that two models share is drawn once in each.
        // Polylines do not use it and get the smallest size.
        LatiDisegnati disegnati(linee ? righe.size() : 0);
        int passo = 0;
        for (int r : righe) {
            VerticeLetto v[3];
            bool ignota = false;
            for (int k = 0; k < 3; ++k) {
                v[k] = {t.LeggiTesto(r, campi.Vertici[k][0]).trimmed().toUpper(),
                        x0 + t.LeggiReale(r, campi.Vertici[k][1]) - minX,
                        y0 + t.LeggiReale(r, campi.Vertici[k][2]) - maxY,
                        t.LeggiReale(r, campi.Vertici[k][3])};
                // The test has to come before Z is set to zero, or triangles with a missing
                // elevation would pass as flat ones.
                ignota |= QuotaIgnota(v[k].Z);
                if (aQuotaZero)
                    v[k].Z = 0;
            }
            if (ignota)
                continue;
            if (linee) {
                for (int k = 0; k < 3; ++k) {
                    const VerticeLetto& a = v[k];
                    const VerticeLetto& b = v[(k + 1) % 3];
                    // Neighbouring triangles share a side, and only the first to reach it draws
                    // the line.
                    if (disegnati.Nuovo(a.Nome, b.Nome))
                        pennello.Linea(layerLati, a, b);
                }
            } else {
                pennello.Triangolo(layerLati, v);
            }
            if (numeri) {
                double cx = 0, cy = 0, cz = 0;
                // Elevations are passed as zero because only the plan position of the number
                // matters.
                CalcolaBaricentroTriangolo(cx, cy, cz, v[0].X, v[0].Y, 0, v[1].X, v[1].Y, 0, v[2].X,
                                           v[2].Y, 0);
                // The number is the record's own in the table, so it does not shift when other
                // triangles are deleted or left out.
                pennello.Numero(layerNumeri, Tabella::Recno(r), cx, cy, h, rotazione);
            }
            // Counts only the triangles drawn, so the bar moves once every 4096 of them, to the
            // row reached in the whole table.
            if (++passo % 4096 == 0)
                UI().PosizioneBarraStato(r + 1);
        }
    }
    // Records in the job's settings whether the triangles were last drawn as polylines, even if no
    // row was found.
    LavoroIni::TriangoliPolilinee.Scrivi(!linee);
    ChiudiTabella(t);
    UI().NascondiBarraStato();
    // An extreme still at its starting value means nothing was drawn, and the caller's coordinate
    // is kept.
    if (std::abs(pennello.MassimoX - NessunMassimo) > TolleranzaGeometrica)
        x = pennello.MassimoX;
    if (std::abs(pennello.MinimoY - NessunMinimo) > TolleranzaGeometrica)
        y = pennello.MinimoY;
}

int DisegnaTriangoliStrati(int modello, int tavola, int modo) {
    // Narrowed to a signed byte: 5 stays 5, while 255 becomes -1. The result is used only to build
    // the column name of the silent run.
    const qint8 numero = qint8(quint8(modello));
    const bool foglio = tavola == 1;
    ImpostazioniDisegnoTriangoli i;
    if (modo == -1) {
        const std::optional<ImpostazioniDisegnoTriangoli> scelta =
            ServiziRilievo.DialogoDisegnaTriangoli(foglio);
        if (!scelta)
            return 1;
        i = *scelta;
    } else if (foglio) {
        return 1; // the sheet is drawn only through its dialog
    } else {
        i = LeggiImpostazioniDisegnoTriangoli(false, false);
    }
    // Created after the dialog has closed, and it lasts until the drawing returns.
    Clessidra clessidra;
    const double rotazione = ConvertiAngolo(0, LeggiRealeDaTesto(i.NumRotazione, 0));
    const double altezza = LeggiRealeDaTesto(i.NumHTesto, 0);
    if (foglio)
        return DisegnaTavola(i, rotazione, altezza);
    // Here TuttiStrati equal to 1 means a single model, the one named in UltimoStrato; other
    // values draw them all.
    if (modo == -1)
        return DisegnaPianta(i, i.TuttiStrati == 1, i.UltimoStrato, rotazione, altezza);
    // In a silent run -2 forces all the models whatever is stored. Any other value follows the
    // stored choice, but the single model is then the one passed by number, not UltimoStrato.
    const bool unModello = modo != -2 && i.TuttiStrati == 1;
    return DisegnaPianta(i, unModello, QStringLiteral("QUOTA%1").arg(int(numero)), rotazione,
                         altezza);
}
