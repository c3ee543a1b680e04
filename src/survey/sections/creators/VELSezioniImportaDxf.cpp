/*
 * Turns polylines, read from a DXF file or taken from the drawing, into the rows of an existing
 * section, one model column per polyline. Stored settings supply the starting choices, which the
 * dialog completes unless the caller names both section and file. The vertices are merged into
 * points and written to a copy beside the section, which is then sorted by distance and checked.
 * Only a copy that was written, checked and closed without failure is renamed over the section;
 * otherwise it is deleted.
 */
#include "survey/sections/creators/VELSezioniImportaDxf.h"

#include "foundation/CADFunzioni.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELLineeSezioni.h"
#include "survey/base/VELRitornaDaGrafica.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELControlloSezioni.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/sections/creators/VELTaglioSezioni.h"
#include "survey/sections/store/VELSezioni.h"

#include <QFile>

#include <cmath>
#include <filesystem>

namespace {

using Scelte = ScelteImportaSezione;
// One table serves both reading and writing, so the keys cannot drift apart between the two.
constexpr CampoImpostazioni<Scelte> CampiImporta[] = {
    {"SEZIONI_IMPORTA", "NomeSez", &Scelte::Sezione, ""},
    {"SEZIONI_IMPORTA", "NomeDxf", &Scelte::NomeDxf, ""},
};
constexpr GruppoImpostazioni<Scelte> ImpostazioniImporta{FileImpostazioniRilievo, CampiImporta};
// 1 the drawing, 0 a DXF file.
constexpr Impostazione<int> TipoEntita{FileImpostazioniRilievo, "SEZIONI_IMPORTA", "TipoEntita", 0};

// The points of the profiles: PuntiSezione merging within the tolerance (one line, model t
// the polyline), with the distance each point had when it was first found.
struct PuntiImportati {
    // Parallel to Distanze: entry i of both describes the same point, and the two must keep equal
    // length.
    std::vector<ISez> Punti;
    std::vector<double> Distanze;
};

PuntiImportati RaccogliPunti(const std::vector<PolilineaLetta>& polilinee, int dimensione,
                             double tolleranza) {
    PuntiSezione punti(int(polilinee.size()), tolleranza);
    std::vector<double> distanze;
    for (size_t t = 0; t < polilinee.size(); ++t) {
        double lunghezza = 0;
        const std::vector<PuntoXYZ>& v = polilinee[t].Vertici;
        for (size_t i = 0; i < v.size(); ++i) {
            if (i > 0)
                lunghezza += std::hypot(v[i].X - v[i - 1].X, v[i].Y - v[i - 1].Y);
            const bool piana = dimensione == 2;
            // In 2D the drawing's Y is the elevation, so vertex (12.5, 103.2) becomes east 12.5,
            // north 0, elevation 103.2, at distance 12.5. In 3D the vertices (0,0) and (3,4) put
            // the second one at distance 5.
            punti.Aggiungi(1, int(t), PuntoIncrocio, v[i].X, piana ? 0 : v[i].Y,
                           piana ? v[i].Y : v[i].Z);
            // The point list grows only when the vertex was not merged into an earlier point. A
            // merged vertex adds no distance, so the row keeps the one of the polyline that
            // reached it first.
            if (punti.Punti().size() > distanze.size())
                distanze.push_back(piana ? v[i].X : lunghezza);
        }
    }
    return {punti.Prendi(), std::move(distanze)};
}

// The working copy rewritten: columns for every polyline, the rows, sorted and checked.
// 0, or the result code of the failure (the user told).
int ScriviProfili(Tabella& copia, const QString& nome, const PuntiImportati& importati,
                  int polilinee) {
    const QString& lavoro = GlobaliLavoro.NomeLavoro;
    QStringList colonne = LeggiModelliSezione(&copia, nome);
    while (colonne.size() < polilinee) {
        const int esito = AggiungiModelloSezione(copia, lavoro, 0, nome, QuotaSconosciuta);
        // A negative result is the success case and carries the new column's number: -3 means that
        // QUOTA3 was added. Zero or above stops the import.
        if (esito >= 0) {
            MostraMessaggio(Traduci("Attenzione: impossibile continuare"), MB_OK | MB_ICONWARNING);
            return 5;
        }
        colonne.append("QUOTA" + QString::number(-esito));
    }
    // The old rows go only after the columns are there, and the new rows start from an empty
    // table.
    if (!copia.Azzera())
        return 3;
    FaseAttesa attesa(Traduci("Salvataggio punti sezione"), int(importati.Punti.size()), 1);
    for (size_t i = 0; i < importati.Punti.size(); ++i) {
        attesa.Avanza(int(i));
        const ISez& p = importati.Punti[i];
        const int r = copia.Aggiungi();
        bool scritto =
            r >= 0 && copia.ScriviReale(r, "EST", p.Est) && copia.ScriviReale(r, "NORD", p.Nord) &&
            copia.ScriviReale(r, "DPROG", importati.Distanze[i]) && copia.ScriviTesto(r, "OP", "D");
        // A section with more columns than polylines keeps them, filled as unknown: with 4 columns
        // and 2 polylines, columns 2 and 3 get QuotaSconosciuta.
        for (qsizetype c = 0; scritto && c < colonne.size(); ++c)
            scritto = copia.ScriviReale(r, colonne[c],
                                        c < polilinee ? p.Quote[size_t(c)] : QuotaSconosciuta);
        if (!scritto)
            return 3;
    }
    // Points were gathered polyline by polyline, so until this sort a second profile's own points
    // follow the whole first one.
    if (OrdinaTabella(copia, "DPROG", false) != 0)
        return 3;
    QStringList errori;
    // Only a negative check result is a failure; the others let the import finish with 0.
    return ControllaSezioni(2, lavoro, copia, errori, true) < 0 ? 3 : 0;
}

} // namespace

ScelteImportaSezione LeggiScelteImportaSezione(int dimensione) {
    ScelteImportaSezione s = ImpostazioniImporta.Leggi();
    s.Dimensione = dimensione;
    // A remembered section that has since disappeared is not offered again.
    if (!s.Sezione.isEmpty() && !EsisteFile(FileSezione(s.Sezione)))
        s.Sezione.clear();
    s.DaDisegno = TipoEntita.Valore() == 1;
    s.MaxDistPunti = ZovIni::MaxDistPunti.Valore().toDouble();
    return s;
}

void ScriviScelteImportaSezione(const ScelteImportaSezione& s) {
    ImpostazioniImporta.Scrivi(s);
    TipoEntita.Scrivi(s.DaDisegno ? 1 : 0);
    // Stored as text with up to 15 significant digits, so 0.01 is written as "0.01".
    ZovIni::MaxDistPunti.Scrivi(QString::number(s.MaxDistPunti, 'g', 15));
}

int ImportaSezioneDxf(int dimensione, const QString& sezione, const QString& fileDxf) {
    ScelteImportaSezione scelte = LeggiScelteImportaSezione(dimensione);
    // Both names are needed to skip the dialog; one alone is ignored. The source is then forced to
    // the file, whatever was stored last.
    if (!sezione.isEmpty() && !fileDxf.isEmpty()) {
        scelte.Sezione = sezione;
        scelte.NomeDxf = fileDxf;
        scelte.DaDisegno = false;
    } else if (const int esito = ServiziRilievo.DialogoImportaSezione(scelte); esito != 0) {
        return esito;
    }
    return EseguiImportaSezioneDxf(scelte);
}

int EseguiImportaSezioneDxf(const ScelteImportaSezione& scelte) {
    if (const QString errore = ControllaMaxDistPunti(scelte.MaxDistPunti); !errore.isEmpty()) {
        MostraMessaggio(errore, MB_OK | MB_ICONWARNING);
        return 1;
    }
    // Case and outer blanks do not count: " sz_1" passes, "SZ1" does not. The test is applied to
    // the file's layers, not to a selection in the drawing.
    const auto profilo = [](const QString& layer) {
        return layer.trimmed().toUpper().startsWith("SZ_");
    };
    std::vector<PolilineaLetta> polilinee;
    if (scelte.DaDisegno) {
        SceltaDisegno scelta;
        scelta.Linee = false;
        polilinee = PolilineeDisegno(scelta, nullptr);
    } else {
        QString errore;
        if (!LeggiPolilineeDxf(scelte.NomeDxf, "O", profilo, polilinee, errore)) {
            MostraMessaggio(MessaggioErroreDxf(errore), MB_OK | MB_ICONWARNING);
            return 4;
        }
    }
    if (polilinee.empty()) {
        MostraMessaggio(Traduci("Attenzione: impossibile trovare le polilinee"),
                        MB_OK | MB_ICONWARNING);
        return 4;
    }
    // The section is held while a copy beside it takes the new rows; the copy replaces it only
    // once complete.
    const QString file = FileSezione(scelte.Sezione);
    const QString copia = file + ".imp";
    Tabella originale, nuova;
    // The comma discards the result of the removal, which fails harmlessly when no old copy
    // exists. It is needed because QFile::copy does not overwrite a file.
    if (scelte.Sezione.trimmed().isEmpty() || !EsisteFile(file) || !originale.Apri(file) ||
        !(QFile::remove(copia), QFile::copy(originale.Percorso(), copia)) || !nuova.Apri(copia)) {
        QFile::remove(copia);
        MostraMessaggio(Traduci("Attenzione: errore durante l'apertura della sezione"),
                        MB_OK | MB_ICONWARNING);
        return 3;
    }
    const PuntiImportati punti = RaccogliPunti(polilinee, scelte.Dimensione, scelte.MaxDistPunti);
    int esito = ScriviProfili(nuova, scelte.Sezione, punti, int(polilinee.size()));
    // Closing is part of the success: a copy that cannot be closed properly must not replace the
    // section.
    if (esito == 0 && !nuova.Chiudi())
        esito = 3;
    nuova.Abbandona();
    // The path is taken while the table is still open. Both tables are let go before the rename,
    // which has to replace the original file.
    const QString percorso = originale.Percorso();
    originale.Abbandona();
    std::error_code errore;
    if (esito == 0)
        std::filesystem::rename(copia.toStdString(), percorso.toStdString(), errore);
    if (esito != 0 || errore) {
        QFile::remove(copia);
        // Here a result still 0 can only mean that the rename failed.
        if (esito == 0) {
            MostraMessaggio(Traduci("Attenzione: errore durante l'apertura della sezione"),
                            MB_OK | MB_ICONWARNING);
            esito = 3;
        }
    }
    return esito;
}

void RegistraRitornoImportaSezione() {
    // Empty names make each entry go through the dialog again.
    RegistraComandoRitorno(RitornoImportaSezione2D,
                           [] { ImportaSezioneDxf(2, QString(), QString()); });
    RegistraComandoRitorno(RitornoImportaSezione3D,
                           [] { ImportaSezioneDxf(3, QString(), QString()); });
}
