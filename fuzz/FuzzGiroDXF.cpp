// Arbitrary bytes as a drawing: what the reader accepted is written with the default options
// and read again, and the second reading must succeed with the same records: roles, kinds,
// layers, texts and coordinates to the decimals written. The default options write the
// program's own dialect, version 12, which has no multiline text: a multiline text comes back
// as the texts of its lines, the first where it stood.
#include "Supporto.h"
#include "cad/CADServizi.h"
#include "cad/files/CADDXF.h"
#include "cad/kinds/CADCodiciTesto.h"
#include "foundation/CADGlobali.h"

#include <QGuiApplication>
#include <cmath>

namespace {

constexpr int Decimali = 8;

struct Record {
    char Ruolo, Tipo;
    QString Layer, Testo;
    double Coordinate[6];
    bool Posto = true; // false: a later line of a multiline text, placed by the line step
};

// The records of the drawing, those of its paper space after the model's; with `righe`, each
// multiline text as the texts of its lines.
std::vector<Record> Records(bool righe) {
    std::vector<Record> records;
    const auto& layer = StatoCAD.ListaLayer;
    for (const ListaInfoEntita* lista : {&StatoCAD.ListaEntita, &StatoCAD.ListaSpazioCarta})
        for (const auto& e : *lista) {
            const QString nomeLayer = e->Layer >= 0 && e->Layer < qint64(layer.size())
                                          ? layer[size_t(e->Layer)]->Nome
                                          : QString::number(e->Layer);
            const Record record{
                e->Ruolo, e->Tipo, nomeLayer, e->Testo, {e->X1, e->Y1, e->Z1, e->X2, e->Y2, e->Z2}};
            if (!righe || e->Tipo != 'T' || e->Sottotipo != 1) {
                records.push_back(record);
                continue;
            }
            const QStringList linee = TestoMostrato(*e).split(u'\n');
            bool prima = true;
            for (const QString& linea : linee) {
                if (linea.isEmpty() && linee.size() > 1)
                    continue;
                records.push_back(record);
                records.back().Testo = CodiciDiTesto(linea);
                records.back().Posto = prima;
                prima = false;
            }
        }
    return records;
}

bool Uguali(double a, double b) {
    if (!std::isfinite(a) || !std::isfinite(b))
        return std::isfinite(a) == std::isfinite(b);
    return std::abs(a - b) <= 2 * std::pow(10.0, -Decimali) + 1e-12 * std::abs(a);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication applicazione(*argc, *argv);
    InizializzaFuzz();
    StatoCAD.CartellaProgramma = CartellaFuzz();
    RegistraServiziCAD();
    CreaListeDisegno();
    InizializzaNuovoDisegno();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione) {
    Prepara();
    const QString primo = ScriviFileFuzz("primo.dxf", Byte(dati, dimensione));
    const QString secondo = CartellaFuzz() + "secondo.dxf";
    QString errore;
    if (!LeggiFileDXF(0, primo, errore))
        return 0;
    const std::vector<Record> letti = Records(true);
    if (!ScriviFileDXF(secondo, 0, Decimali, OpzioniSalvataggioDXF, errore))
        return 0;
    Verifica(LeggiFileDXF(0, secondo, errore), "a drawing written reads again");
    const std::vector<Record> riletti = Records(false);
    Verifica(riletti.size() == letti.size(), "the second reading has every record");
    for (size_t i = 0; i < letti.size(); ++i) {
        const Record &a = letti[i], &b = riletti[i];
        Verifica(a.Ruolo == b.Ruolo && a.Tipo == b.Tipo, "every record keeps its kind");
        Verifica(a.Layer == b.Layer, "every record keeps its layer");
        // A block is found whatever the case of its name: an insert read before its
        // definition is written with the definition's spelling.
        const Qt::CaseSensitivity maiuscole =
            a.Tipo == 'K' ? Qt::CaseInsensitive : Qt::CaseSensitive;
        Verifica(a.Testo.compare(b.Testo, maiuscole) == 0, "every record keeps its text");
        for (int c = 0; c < 6 && a.Posto; ++c)
            Verifica(Uguali(a.Coordinate[c], b.Coordinate[c]), "every record keeps its points");
    }
    return 0;
}
