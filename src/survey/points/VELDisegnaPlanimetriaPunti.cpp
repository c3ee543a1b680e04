/*
 * Turns the records of the job's .vew table into point entities and texts, and those of its .vec
 * table into lines, all appended to the drawing. DisegnaPuntiStrati checks the text parameters
 * first, then opens the points table and makes one pass over its records for each model column.
 * PianoPunti holds what the passes share: the text slots scaled to drawing units, the layers
 * common to all models and the extents reached so far. Those extents become the caller's new
 * offsets only when every pass has ended well.
 */
#include "survey/points/VELDisegnaPlanimetriaPunti.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/Costanti.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr double Tolleranza = 1e-7;

// Layer colours, engine RGB (red in the low byte).
constexpr int Giallo = 0x00FFFF, Verde = 0x00FF00, Ciano = 0xFFFF00, Magenta = 0xFF00FF;

enum Slot { SlotNumero, SlotDescrizione, SlotQuota, SlotNota, SlotCoordinate };

using TestiSlot = TestiSlotPlanimetria;
// The part %1 is the ini section and %2 the slot number, so slot 2 keeps its height under
// "2-HTesto". The two tables after this one pick entries by index: a field put in the middle would
// shift what they hold.
constexpr CampoImpostazioni<TestiSlot> CampiSlotTesto[] = {
    {"%1", "%2-Abilita", &TestiSlot::Abilita, true, PredefinitoDalRecord},
    {"%1", "%2-HTesto", &TestiSlot::HTesto, "1.8"},
    {"%1", "%2-SpostEst", &TestiSlot::SpostEst, "0"},
    {"%1", "%2-SpostNord", &TestiSlot::SpostNord, "0"},
    {"%1", "%2-Rotazione", &TestiSlot::Rotazione, "0", PredefinitoDalRecord},
    {"%1", "%2-Distanza", &TestiSlot::Distanza, "2"},
    {"%1", "%2-Prefisso", &TestiSlot::Prefisso, ""},
    {"%1", "%2-Suffisso", &TestiSlot::Suffisso, ""},
};
constexpr CampoImpostazioni<TestiSlot> CampiSlotTestoSenzaPrefisso[] = {
    CampiSlotTesto[0], CampiSlotTesto[1], CampiSlotTesto[2],
    CampiSlotTesto[3], CampiSlotTesto[4], CampiSlotTesto[5],
};
constexpr CampoImpostazioni<TestiSlot> CampiSlotTestoSenzaDistanza[] = {
    CampiSlotTesto[0], CampiSlotTesto[1], CampiSlotTesto[2], CampiSlotTesto[3], CampiSlotTesto[4],
};
// Indexed by CampoTestoPlanimetria, in step with TestiSlotPlanimetria::Numero and the `valori`
// array of LeggiParametriTestiPlanimetria; another order would show the message of the wrong
// field.
const char* const MessaggiCampi[] = {
    "ATTENZIONE: L'altezza testo non è corretta!",
    "ATTENZIONE: Lo spostamento in est non è corretto!",
    "ATTENZIONE: Lo spostamento in nord non è corretto!",
    "ATTENZIONE: La rotazione non è corretta!",
    "ATTENZIONE: La distanza tra le righe non è corretta!",
};

// An unknown elevation is stored as the number QuotaSconosciuta; the tolerance absorbs the
// rounding of a value read back from a table.
bool Nota(double quota) {
    return std::abs(quota - QuotaSconosciuta) > Tolleranza;
}

// One slot as the drawing uses it, in drawing units and internal radians.
struct TestoScalato {
    double Altezza = 0;
    double Est = 0, Nord = 0;
    double Rotazione = 0;
    double Distanza = 0;
    // The constructor of PianoPunti gives a disabled slot height 0, so this one test covers both a
    // slot switched off and a height of zero.
    bool Visibile() const { return std::abs(Altezza) > Tolleranza; }
};

// The layers of one model pass, added when the pass starts.
struct LayerModello {
    LayerPiano Punti, Quota, Nota, Contorno, Discontinuita;
};

class PianoPunti {
  public:
    // Millimetres on paper become drawing units: 1.8 mm at scale 2000 is 2000 * 1.8 / 1000 = 3.6.
    // The rotation has no scale and is only converted from the user's angle unit.
    PianoPunti(const ParametriTestiPlanimetria& parametri, int scala, int modoLayer, bool unModello)
        : Modo(parametri.Modo), PerModello(modoLayer == 1), ZTesti(unModello) {
        for (size_t i = 0; i < Testi.size(); ++i) {
            const SlotTestoPlanimetria& p = parametri.Slot[i];
            TestoScalato& t = Testi[i];
            t.Altezza = p.Abilita ? scala * p.HTesto / 1000 : 0;
            t.Est = scala * p.SpostEst / 1000;
            t.Nord = scala * p.SpostNord / 1000;
            t.Rotazione = ConvertiAngolo(AngoloUtenteAInterno, p.Rotazione);
            t.Distanza = scala * p.Distanza / 1000;
        }
    }

    // Builds names and colours only; nothing is added to the drawing here. With PerModello the
    // points of a model named A go on P_A, otherwise on Punti; elevations and notes get Q_A and
    // T_A in both cases.
    LayerModello LayerDi(const QString& nome) const {
        const auto perModello = [&](const char* unico, const char* prefisso) {
            return PerModello ? Traduci(QString::fromLatin1(prefisso)) + nome
                              : Traduci(QString::fromLatin1(unico));
        };
        LayerModello l;
        l.Punti = {perModello("Punti", "P_"), Ciano};
        l.Quota = {Traduci("Q_") + nome, Ciano};
        l.Nota = {Traduci("T_") + nome, Magenta};
        l.Contorno = {perModello("Cont", "C_"), Ciano};
        l.Discontinuita = {perModello("Disc", "D_"), Giallo};
        return l;
    }

    // The layer comes by reference because calling it stores its row: a copy would lose the row,
    // and the next entity would add the layer again.
    void Punto(LayerPiano& layer, double x, double y, double z) {
        AggiungiPunto(x, y, z, {.Layer = layer(), .Stato = CodiceDisegniRilievo});
        Estendi(x, y);
    }

    void Linea(LayerPiano& layer, double x1, double y1, double z1, double x2, double y2,
               double z2) {
        CreaEntitaLinea(x1, y1, z1, x2, y2, z2, {.Layer = layer(), .Stato = CodiceDisegniRilievo});
        Estendi(x1, y1);
        Estendi(x2, y2);
    }

    // The slot's text at the point (x, y), raised `salita` further north.
    void Testo(int slot, LayerPiano& layer, const QString& testo, double x, double y, double z,
               double salita = 0) {
        const TestoScalato& t = Testi[size_t(slot)];
        if (!t.Visibile())
            return;
        // The slot's shifts move the text away from its point; `salita` comes on top and keeps the
        // elevations of several models from falling on one another.
        const double x1 = x + t.Est, y1 = y + t.Nord + salita;
        const double zt = ZTesti ? z : 0;
        AggiungiTesto(testo, StatoCAD.StileTestoCorrente, {x1, y1, zt}, {x1, y1 + t.Altezza, zt},
                      t.Rotazione, 1.0, {.Layer = layer(), .Stato = CodiceDisegniRilievo});
    }

    const TestoScalato& Slot(int slot) const { return Testi[size_t(slot)]; }

    // Extents of what was drawn: they start empty, so that any coordinate (UTM northings
    // beyond a million metres among them) counts once something is drawn.
    bool Disegnato = false;
    double MaxX = -std::numeric_limits<double>::infinity();
    double MinY = std::numeric_limits<double>::infinity();

    const int Modo;
    LayerPiano LayerNomi{Traduci("Nomi"), Giallo};
    LayerPiano LayerDescrizioni{Traduci("Descriz"), Verde};
    LayerPiano LayerCoordinate{Traduci("Coordinate"), Bianco};

  private:
    // Points and line ends call this, texts do not: a long label at the east edge does not widen
    // the extents that place the next plan.
    void Estendi(double x, double y) {
        Disegnato = true;
        MaxX = std::max(MaxX, x);
        MinY = std::min(MinY, y);
    }

    const bool PerModello;
    // True when a single model was asked for: its texts take the Z of their point, whereas with
    // several models the texts lie at Z 0.
    const bool ZTesti;
    std::array<TestoScalato, 5> Testi{};
};

// Positions of the fields a pass reads, -1 when the table lacks one.
struct CampiPunti {
    int Num, Descrizione, Est, Nord, Quota, Nota;
};

// Smallest East and largest North of the model's known points.
void OrigineModello(const Tabella& punti, const CampiPunti& campi, double& minE, double& maxN) {
    // Starting from the infinities lets the first known point set both values. The caller tests
    // HaQuoteNote first; without a known point both would stay infinite and spoil every coordinate
    // worked out from them.
    minE = std::numeric_limits<double>::infinity();
    maxN = -std::numeric_limits<double>::infinity();
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        if (punti.Cancellato(r) || !Nota(punti.LeggiReale(r, campi.Quota)))
            continue;
        minE = std::min(minE, punti.LeggiReale(r, campi.Est));
        maxN = std::max(maxN, punti.LeggiReale(r, campi.Nord));
    }
}

bool HaQuoteNote(const Tabella& punti, int campo) {
    for (int r = 0; r < punti.ContaRecord(); ++r)
        if (!punti.Cancellato(r) && Nota(punti.LeggiReale(r, campo)))
            return true;
    return false;
}

// Position -1, a field the table lacks, reads as empty text, so the callers need no test of their
// own.
QString Testo(const Tabella& punti, int riga, int campo) {
    return campo < 0 ? QString() : punti.LeggiTesto(riga, campo).trimmed();
}

// The lines of the model: false when the line table did not open.
bool DisegnaLineeModello(PianoPunti& piano, LayerModello& layer, const QString& colonna,
                         double origineE, double origineN, double offsetX, double offsetY) {
    Tabella linee;
    if (ApriTabella(linee, GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vec") != 0)
        return false;
    const int quota = linee.PosizioneCampo("QUOTA"), tpl = linee.PosizioneCampo("TPL");
    const int campi[] = {linee.PosizioneCampo("XA"), linee.PosizioneCampo("YA"),
                         linee.PosizioneCampo("ZA"), linee.PosizioneCampo("XB"),
                         linee.PosizioneCampo("YB"), linee.PosizioneCampo("ZB")};
    // The QUOTA field of a line holds the column name of its model as text, QUOTA1 for example;
    // both sides are trimmed and put in capitals before they are compared.
    const QString modello = colonna.trimmed().toUpper();
    for (int r = 0; r < linee.ContaRecord(); ++r) {
        if (linee.Cancellato(r) || Testo(linee, r, quota).toUpper() != modello)
            continue;
        double v[6];
        // A coordinate field the table lacks counts as 0.
        for (int i = 0; i < 6; ++i)
            v[i] = campi[i] < 0 ? 0 : linee.LeggiReale(r, campi[i]);
        // Only TPL "C" makes a boundary; any other value, an empty or missing field included, goes
        // to the break lines.
        const bool contorno = Testo(linee, r, tpl).toUpper() == QLatin1String("C");
        // The same origin is taken away and the same offset added as for the points, so that lines
        // and points stay on each other; Z goes in as stored.
        piano.Linea(contorno ? layer.Contorno : layer.Discontinuita, offsetX + v[0] - origineE,
                    offsetY + v[1] - origineN, v[2], offsetX + v[3] - origineE,
                    offsetY + v[4] - origineN, v[5]);
    }
    ChiudiTabella(linee);
    return true;
}

} // namespace

QString MessaggioCampoTesto(int campo) {
    return Traduci(QString::fromUtf8(MessaggiCampi[campo]));
}

int LayerPiano::operator()() {
    if (Indice < 0)
        Indice = AggiungiLayer(Nome, Colore, 0, StatoCAD.ListaLayer, 0);
    return Indice;
}

const GruppoImpostazioni<TestiSlotPlanimetria> ImpostazioniSlotTesto{FileImpostazioniRilievo,
                                                                     CampiSlotTestoSenzaPrefisso};
const GruppoImpostazioni<TestiSlotPlanimetria> ImpostazioniSlotTestoConPrefisso{
    FileImpostazioniRilievo, CampiSlotTesto};
const GruppoImpostazioni<TestiSlotPlanimetria> ImpostazioniSlotTestoSenzaDistanza{
    FileImpostazioniRilievo, CampiSlotTestoSenzaDistanza};
constexpr Impostazione<int> ModoTestiPlanimetria{FileImpostazioniRilievo, "%1", "Modo-Testi",
                                                 ModoTestiEspansi};
constexpr Impostazione<bool> Testi3DPlanimetria{FileImpostazioniRilievo, "%1", "Testi3D", true};

bool LeggiParametriTestiPlanimetria(ParametriTestiPlanimetria& parametri, const QString& sezione) {
    ParametriTestiPlanimetria letti;
    // Filled apart and handed over only at the end, so a refused value leaves the caller's
    // parameters as they were.
    letti.Modo = ModoTestiPlanimetria.Valore(sezione);
    for (int n = 0; n < int(letti.Slot.size()); ++n) {
        SlotTestoPlanimetria& slot = letti.Slot[size_t(n)];
        const TestiSlotPlanimetria testi =
            ImpostazioniSlotTesto.Leggi({sezione, QString::number(n)});
        slot.Abilita = testi.Abilita;
        double* valori[] = {&slot.HTesto, &slot.SpostEst, &slot.SpostNord, &slot.Rotazione,
                            &slot.Distanza};
        // The distance exists for the elevation slots only.
        const int campi = (n == SlotQuota || n == SlotNota) ? 5 : 4;
        for (int c = 0; c < campi; ++c) {
            bool numero = false;
            *valori[c] = testi.Numero(c).toDouble(&numero);
            if (!numero || !std::isfinite(*valori[c])) {
                MostraMessaggio(MessaggioCampoTesto(c), MB_OK | MB_ICONWARNING);
                return false;
            }
        }
    }
    parametri = letti;
    return true;
}

int DisegnaPuntiStrati(int tipo, bool quotaScon, bool quotaZero, int tavola, int scala,
                       int modoLayer, const QStringList& colonne, const QStringList& nomi,
                       double& offsetX, double& offsetY) {
    ParametriTestiPlanimetria parametri;
    if (!LeggiParametriTestiPlanimetria(parametri))
        return PianoTestiErrati;
    Tabella punti;
    if (ApriTabella(punti, GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vew") != 0)
        return PianoPuntiNonAperti;

    // What counts for the Z of the texts is the number of columns asked for, including those the
    // loop skips later.
    PianoPunti piano(parametri, scala, modoLayer, colonne.size() == 1);
    const bool compatti = piano.Modo == ModoTestiCompatti;
    CampiPunti campi{punti.PosizioneCampo("NUM"),
                     punti.PosizioneCampo("DESCRIZION"),
                     punti.PosizioneCampo("EST"),
                     punti.PosizioneCampo("NORD"),
                     -1,
                     -1};
    // One mark per record, deleted ones included, so that the row number can serve as index.
    std::vector<bool> etichettato(size_t(punti.ContaRecord()), false);
    // Counts the models actually drawn, unlike i, so a skipped model leaves no gap among the
    // stacked elevations.
    int k = 0;
    for (qsizetype i = 0; i < colonne.size(); ++i) {
        const QString& colonna = colonne[i];
        campi.Quota = punti.PosizioneCampo(colonna.trimmed());
        // A model without any known elevation is skipped whole, even when points of unknown
        // elevation are wanted. This also guarantees OrigineModello at least one point to work
        // from.
        if (campi.Quota < 0 || !HaQuoteNote(punti, campi.Quota))
            continue;
        const QString campoNota = CercaCampoNota(punti, colonna.trimmed());
        campi.Nota = campoNota.isEmpty() ? -1 : punti.PosizioneCampo(campoNota);
        double minE = 0, maxN = 0;
        // At true coordinates both stay 0 and the subtraction further down has no effect.
        if (tavola == 1)
            OrigineModello(punti, campi, minE, maxN);
        LayerModello layer = piano.LayerDi(nomi.value(i));
        // With a distance of 2 mm at scale 2000 one step is 4 units: the first model's elevations
        // are raised by 0, the second's by 4, the third's by 8.
        const double salitaQuota = k * piano.Slot(SlotQuota).Distanza;
        const double salitaNota = k * piano.Slot(SlotNota).Distanza;

        for (int r = 0; r < punti.ContaRecord(); ++r) {
            if (punti.Cancellato(r))
                continue;
            const double quota = punti.LeggiReale(r, campi.Quota);
            const bool nota = Nota(quota);
            // Z is 0 for every point under quotaZero; otherwise it is the known elevation, or 0
            // for an unknown one under quotaScon. Without either option a point of unknown
            // elevation is not drawn in this model.
            double z = 0;
            if (!quotaZero && nota)
                z = quota;
            else if (!quotaZero && !quotaScon)
                continue;
            // On a sheet, offsetX 100, EST 5010 and a smallest East of 5000 give x 110; offsetY
            // 50, NORD 8000 and a largest North of 8100 give y -50. The known points thus spread
            // east and south of the offsets, while a point of unknown elevation, which does not
            // count for the origin, may fall outside.
            const double x = offsetX + punti.LeggiReale(r, campi.Est) - minE;
            const double y = offsetY + punti.LeggiReale(r, campi.Nord) - maxN;
            piano.Punto(layer.Punti, x, y, z);

            // At true coordinates a point has the same place in every model, so the first model
            // that draws it labels it. The mark is set only for a point that is drawn: one unknown
            // in the first model still gets its label from a later one.
            if (tavola == 1 || !etichettato[size_t(r)]) {
                const QString numero = Testo(punti, r, campi.Num);
                const QString descrizione = Testo(punti, r, campi.Descrizione);
                if (compatti) {
                    // In compact texts the description joins the number, with the number's size,
                    // shift and layer; its own slot then serves only as a switch.
                    const bool conDescrizione =
                        !descrizione.isEmpty() && piano.Slot(SlotDescrizione).Visibile();
                    piano.Testo(SlotNumero, piano.LayerNomi,
                                conDescrizione ? numero + ", " + descrizione : numero, x, y, z);
                } else {
                    piano.Testo(SlotNumero, piano.LayerNomi, numero, x, y, z);
                    piano.Testo(SlotDescrizione, piano.LayerDescrizioni, descrizione, x, y, z);
                }
                // The coordinates written are those of the table, not the shifted x and y, so they
                // stay true on a sheet as well.
                piano.Testo(SlotCoordinate, piano.LayerCoordinate,
                            TestoCoordinate(punti.LeggiReale(r, campi.Est),
                                            punti.LeggiReale(r, campi.Nord)),
                            x, y, z);
                etichettato[size_t(r)] = true;
            }
            // A point of unknown elevation drawn at Z 0 keeps its labels but stops here; its
            // elevation text would show the number that stands for unknown.
            if (!nota)
                continue;
            // The text gives the stored elevation even when quotaZero has put the point at Z 0.
            QString testoQuota =
                QString::number(quota, 'f', StatoCAD.PrecisioneCoordinate).trimmed();
            const QString testoNota = Testo(punti, r, campi.Nota);
            if (compatti) {
                // The joined note goes on the elevation's layer, so compact texts leave the note
                // layer unused.
                if (!testoNota.isEmpty() && piano.Slot(SlotNota).Altezza > 0)
                    testoQuota += ", " + testoNota;
                piano.Testo(SlotQuota, layer.Quota, testoQuota, x, y, z, salitaQuota);
            } else {
                piano.Testo(SlotQuota, layer.Quota, testoQuota, x, y, z, salitaQuota);
                if (!testoNota.isEmpty())
                    piano.Testo(SlotNota, layer.Nota, testoNota, x, y, z, salitaNota);
            }
        }
        if (tipo != 0 &&
            !DisegnaLineeModello(piano, layer, colonna, minE, maxN, offsetX, offsetY)) {
            // What the earlier passes drew, and the points and texts of this model, stay in the
            // drawing.
            ChiudiTabella(punti);
            return PianoLineeNonAperte;
        }
        ++k;
    }
    ChiudiTabella(punti);
    if (piano.Disegnato) {
        offsetX = piano.MaxX;
        offsetY = piano.MinY;
    }
    return PianoDisegnato;
}
