/*
 * Supplies the drawings of a section with plain input and with the few primitives they draw
 * through. LeggiRecord flattens the live table rows into records, putting neutral values where a
 * column is missing, so that the drawing code only has to ask Nota about elevations.
 * LeggiChiaveFinca and NomeLayerValore work as a pair: the kind read from a row key selects the
 * layer name, and a LayerDisegno turns that name into the row number that Linea and Testo take.
 * Entities and layers go into StatoCAD; the only state held here is the map inside each
 * LayerDisegno.
 */
#include "survey/sections/drawing/VELSezioniDisegnoComune.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADGlobali.h"
#include "platform/Tabella.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/VELModelli.h"

#include <algorithm>
#include <cmath>

namespace DisegnoSezione {

bool Nota(double z) {
    return std::abs(z - QuotaSconosciuta) > Tolleranza;
}

QString Fisso(double valore, int decimali) {
    return QString::number(valore, 'f', std::clamp(decimali, 0, 15));
}

int NumeroChiave(const QString& chiave, int inizio) {
    bool ok = false;
    const int n = chiave.mid(inizio).toInt(&ok);
    return ok ? n : -1;
}

// Matches by prefix and reads the rest as the model number: "PROGQ3" gives Progressiva and 3,
// "Q12" gives Quota and 12, "NUMP" gives Numero and -1. None of the prefixes begins another, so
// their order in the table does not matter.
ChiaveFinca LeggiChiaveFinca(const QString& chiave) {
    // PENDQ (the graphic slopes) writes nothing in the bands.
    const std::pair<const char*, ValoreFinca> chiavi[] = {
        {"NUMP", ValoreFinca::Numero},       {"NOMEP", ValoreFinca::Nome},
        {"PARZQ", ValoreFinca::Parziale},    {"PROGQ", ValoreFinca::Progressiva},
        {"PENDFINQ", ValoreFinca::Pendenza}, {"PENDQ", ValoreFinca::Nessuno},
        {"Q", ValoreFinca::Quota},
    };
    for (const auto& [inizio, valore] : chiavi)
        if (chiave.startsWith(QLatin1String(inizio))) {
            const bool generale = valore == ValoreFinca::Numero || valore == ValoreFinca::Nome;
            return {valore, generale ? -1 : NumeroChiave(chiave, int(qstrlen(inizio)))};
        }
    // An unknown key yields Nessuno, for which NomeLayerValore has only an empty name.
    return {};
}

QString NomeLayerValore(ValoreFinca valore, bool perModello, const QString& modello) {
    const auto nome = [&](const char* unico, const char* prefisso) {
        return perModello ? QString::fromLatin1(prefisso) + modello : QString::fromLatin1(unico);
    };
    switch (valore) {
    case ValoreFinca::Numero:
        return QStringLiteral("Numeri");
    case ValoreFinca::Nome:
        return QStringLiteral("Nomi");
    case ValoreFinca::Quota:
        return nome("Quota", "Q_");
    case ValoreFinca::Parziale:
        return nome("DParz", "DPZ_");
    case ValoreFinca::Progressiva:
        return nome("DProg", "DPG_");
    case ValoreFinca::Pendenza:
        return nome("Pend", "PND_");
    case ValoreFinca::Nessuno:
        break;
    }
    return {};
}

// Column positions are looked up once, before the loop. A missing PUNTO, EST, NORD or DPROG reads
// as 0, while a missing model column reads as QuotaSconosciuta, because 0 would be taken for a
// real elevation.
std::vector<RecordSezione> LeggiRecord(const Tabella& t, const QStringList& modelli) {
    std::vector<RecordSezione> r;
    const int punto = t.PosizioneCampo("PUNTO"), nome = t.PosizioneCampo("PUNTOBC"),
              est = t.PosizioneCampo("EST"), nord = t.PosizioneCampo("NORD"),
              dprog = t.PosizioneCampo("DPROG");
    std::vector<int> colonne;
    for (const QString& m : modelli)
        colonne.push_back(t.PosizioneCampo(m));
    r.reserve(size_t(t.ContaRecord()));
    const auto reale = [&](int i, int campo) { return campo < 0 ? 0.0 : t.LeggiReale(i, campo); };
    for (int i = 0; i < t.ContaRecord(); ++i) {
        if (t.Cancellato(i))
            continue;
        RecordSezione rec;
        rec.Punto = punto < 0 ? 0 : t.LeggiIntero(i, punto);
        rec.Nome = nome < 0 ? QString() : t.LeggiTesto(i, nome).trimmed();
        rec.Est = reale(i, est);
        rec.Nord = reale(i, nord);
        rec.Dprog = reale(i, dprog);
        // One entry is pushed for each requested model, found or not, so an index into `modelli`
        // is also valid in `Z`.
        for (int c : colonne)
            rec.Z.push_back(c < 0 ? QuotaSconosciuta : t.LeggiReale(i, c));
        r.push_back(std::move(rec));
    }
    return r;
}

// The colour counts only on the first call for a name; later calls return the remembered row
// without looking at it.
int LayerDisegno::operator()(const QString& nome, int colore) {
    auto i = Righe.find(nome);
    if (i == Righe.end())
        i = Righe.insert(nome, AggiungiLayer(nome, colore, 0, StatoCAD.ListaLayer, 0));
    return *i;
}

void Linea(int layer, double x1, double y1, double z1, double x2, double y2, double z2) {
    CreaEntitaLinea(x1, y1, z1, x2, y2, z2, {.Layer = layer, .Stato = CodiceDisegniRilievo});
}

void Testo(const QString& testo, int layer, double x, double y, double z, double h,
           double rotazione) {
    AggiungiTesto(testo, StatoCAD.StileTestoCorrente, {x, y, z}, {x, y + h, z}, rotazione, 1.0,
                  {.Layer = layer, .Stato = CodiceDisegniRilievo});
}

double Lunghezza(const QString& testo, double h) {
    return CalcolaLunghezzaTesto(testo, StatoCAD.StileTestoCorrente, h);
}

} // namespace DisegnoSezione
