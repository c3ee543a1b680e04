/*
 * Keeps the current job's model-info table in step with its points and triangles, and turns its
 * rows into labels and printouts. The updating functions work on a table handed in or, given null,
 * on one opened through a guard that closes it again. Rows are tied to models by the trimmed CAMPO
 * column. The printer report and the files share one parameter list and one value formatter, so
 * they show the same fields in the same order. File names are built from the global job name at
 * each call, so the job must stay the same between making the backup and restoring it.
 */
#include "survey/jobs/VELInfoLavoro.h"

#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "platform/EspressioneXBase.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "print/StampaTesto.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VARFinG.h"
#include "survey/jobs/VELConsegnaFile.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <QFile>
#include <QHash>
#include <cmath>
#include <optional>
#include <vector>

bool ConfermaCancellazione = false;

namespace {

QString Lavoro() {
    return GlobaliLavoro.NomeLavoro.trimmed();
}

QString FileDelLavoroCorrente(const char* estensione) {
    return GlobaliLavoro.CartellaLavori + Lavoro() + estensione;
}

// The table given, or one of our own opened on the current job's file and closed when the
// guard goes.
class TabellaUsata {
  public:
    // A table handed in is used as it is and `estensione` is ignored; only with null does the
    // guard open its own.
    TabellaUsata(Tabella* data, const char* estensione) : Usata(data) {
        if (Usata)
            return;
        Usata = &Propria;
        Aperta = ApriTabella(Propria, FileDelLavoroCorrente(estensione)) == 0;
    }
    // Closes only the guard's own table; one handed in stays open for the caller.
    ~TabellaUsata() { ChiudiTabella(Propria); }
    // A table handed in only has to be open, while the guard's own must also have been opened
    // without an error code.
    bool Utilizzabile() const { return Usata->Aperta() && (Usata != &Propria || Aperta); }
    Tabella& operator*() const { return *Usata; }

  private:
    Tabella Propria;
    Tabella* Usata;
    bool Aperta = false;
};

// round(valore x 10^d) / 10^d with ties to the even neighbour.
double ArrotondaPari(double valore, double scala) {
    // nearbyint follows the current rounding mode, which by default sends ties to the even
    // neighbour: with scala 100, 0.125 becomes 12.5, then 12, so 0.12, while 0.375 becomes 37.5,
    // then 38, so 0.38.
    return std::nearbyint(valore * scala) / scala;
}

struct ParametroInfo {
    const char* Etichetta;
    const char* Campo;
    int Larghezza; // in the text file
};
// The order here is the order of the lines in the report and in the files. The labels are the
// Italian source texts, translated when a line is built.
constexpr ParametroInfo Parametri[] = {
    {"Nome", "NOME", 10},
    {"Descrizione", "DESCR", 255},
    {"Area Piana", "A_PIANA", 25},
    {"Area Incl.", "A_INCL", 25},
    {"Quota Bar.", "BAR_Z", 25},
    {"Quota Comp.", "Q_COMP", 25},
    {"Pend. Est", "INCL_X", 25},
    {"Pend. Nord", "INCL_Y", 25},
    {"Incl. Media Est", "M_INCL_X", 25},
    {"Incl. Media Nord", "M_INCL_Y", 25},
    {"Est Bar.", "BAR_X", 25},
    {"Nord Bar.", "BAR_Y", 25},
    {"Data", "DATA", 10},
};

// A value as the printouts give it: text as stored, numbers fixed-point, 25 wide, with the
// drawing's coordinate precision.
QString Valore(const Tabella& info, int riga, const char* campo) {
    // A column the table lacks gives an empty value, so its parameter line is still printed.
    const int posizione = info.PosizioneCampo(campo);
    if (posizione < 0)
        return QString();
    const char tipo = info.Struttura()[posizione].Tipo;
    if (tipo != 'N' && tipo != 'F')
        return info.LeggiTesto(riga, posizione);
    return QStringLiteral("%1").arg(info.LeggiReale(riga, posizione), 25, 'f',
                                    std::clamp(StatoCAD.PrecisioneCoordinate, 0, 15));
}

// Passes over the rows marked deleted, which stay in the table until it is packed.
template <class F> void PerOgniRiga(const Tabella& info, F&& f) {
    for (int riga = 0; riga < info.ContaRecord(); ++riga)
        if (!info.Cancellato(riga))
            f(riga);
}

QString CopiaInfo() {
    return FileAppoggio(Lavoro() + SuffissoCopiaInfo);
}

} // namespace

// STRUCT.INF [INFO] C8: the plan area field of a job's information ("name, type, width,
// decimals").
constexpr Impostazione<QString> CampoAreaPiana{FileDatoAllaChiamata, "INFO", "C8",
                                               "A_PIANA, N, 20, 6"};

int DecimaliAree() {
    const QString voce = CampoAreaPiana.ValoreIn(StatoCAD.CartellaProgramma + "STRUCT.INF");
    // Unlike the settings dialog's single digit, any whole number is accepted here and then
    // limited: "12" gives 12, "-1" gives 0 and "20" gives 15.
    bool numero = false;
    const int decimali = voce.section(',', 3, 3).trimmed().toInt(&numero);
    return numero ? std::clamp(decimali, 0, 15) : 0;
}

void AllineaInfoModelli(Tabella& t, const QStringList& modelli) {
    // Only marked: packing would write the file, which a change writes with its other tables.
    for (int riga = 0; riga < t.ContaRecord(); ++riga)
        if (!t.Cancellato(riga) && !modelli.contains(t.LeggiTesto(riga, "CAMPO").trimmed()))
            t.Cancella(riga);
    for (const QString& modello : modelli) {
        const QString nome = LeggiNomeModello(Lavoro(), modello);
        EspressioneXBase cerca;
        // Stays -1 both when no row is found and when the condition cannot be parsed; either way a
        // row is added.
        int riga = -1;
        if (cerca.AnalizzaCondizione(QStringLiteral("TRIM(CAMPO) == \"%1\"").arg(modello), t))
            riga = t.Trova(cerca);
        if (riga < 0) {
            riga = t.Aggiungi();
            t.ScriviTesto(riga, "CAMPO", modello);
        }
        t.ScriviTesto(riga, "NOME", nome);
    }
}

void AggiornaInfoModelli(Tabella* info, const Tabella* punti) {
    const QStringList modelli = LeggiModelliPunti(punti, Lavoro());
    // Without a points table the model list cannot be relied on: an empty one would mark all the
    // rows as deleted, and the packing below would drop them with their descriptions and dates.
    if (!punti && !EsisteFile(FileDelLavoroCorrente(".vew")))
        return;
    TabellaUsata tabella(info, ".vef");
    if (!tabella.Utilizzabile())
        return;
    Tabella& t = *tabella;
    const auto cancellate = [&] {
        int n = 0;
        for (int riga = 0; riga < t.ContaRecord(); ++riga)
            n += t.Cancellato(riga);
        return n;
    };
    // Comparing the number of marked rows before and after shows whether this call marked any:
    // with one row already marked and one model gone it goes from 1 to 2, and the table is packed.
    // With no change, rows marked earlier stay in the file.
    const int prima = cancellate();
    AllineaInfoModelli(t, modelli);
    // The rows of the models gone leave the file.
    if (cancellate() != prima)
        t.Compatta();
    t.Salva();
}

void AggiornaAreeInfoModelli(Tabella* info, const Tabella* triangoli) {
    const double scala = std::pow(10.0, DecimaliAree());
    TabellaUsata tabella(info, ".vef");
    if (!tabella.Utilizzabile())
        return;
    // The guard holds a non-const pointer, hence the cast; the triangles are only read, through
    // the const reference below.
    TabellaUsata tri(const_cast<Tabella*>(triangoli), ".vet");
    if (!tri.Utilizzabile())
        return;
    Tabella& t = *tabella;
    const Tabella& tr = *tri;
    // One walk of the triangles: each adds to the row of its model.
    QHash<QByteArray, int> righe;
    // Indexed by record number, with deleted rows counted too, so a row's index serves directly as
    // its place in both totals.
    std::vector<double> piane(t.ContaRecord(), 0.0), inclinate(t.ContaRecord(), 0.0);
    for (int riga = 0; riga < t.ContaRecord(); ++riga) {
        // Both sides of the match use the trimmed raw bytes of the field, so letter case counts.
        // Where several rows carry the same CAMPO, the first one collects the sums.
        const QByteArray campo = t.LeggiGrezzo(riga, "CAMPO").trimmed();
        if (!righe.contains(campo))
            righe.insert(campo, riga);
    }
    const int quota = tr.PosizioneCampo("QUOTA"), area = tr.PosizioneCampo("AREA"),
              areaIncl = tr.PosizioneCampo("AREA_INCL");
    // If the triangles table lacks one of these columns nothing is summed, and the rows are
    // written with 0.
    if (quota >= 0 && area >= 0 && areaIncl >= 0)
        for (int r = 0; r < tr.ContaRecord(); ++r) {
            const auto trovata = righe.constFind(tr.LeggiGrezzo(r, quota).trimmed());
            if (trovata == righe.cend())
                continue;
            // Rounding comes before adding: at two decimals, two triangles of 0.125 add up to 0.12
            // + 0.12 = 0.24, as the printed areas do, and not to 0.25.
            piane[*trovata] += ArrotondaPari(tr.LeggiReale(r, area), scala);
            inclinate[*trovata] += ArrotondaPari(tr.LeggiReale(r, areaIncl), scala);
        }
    // Rows of the same model after the first take the same totals.
    for (int riga = 0; riga < t.ContaRecord(); ++riga) {
        // If rows 0 and 3 share a CAMPO, the sums sit at index 0 and row 3 reads them from there.
        const int prima = righe.value(t.LeggiGrezzo(riga, "CAMPO").trimmed(), riga);
        t.ScriviReale(riga, "A_PIANA", piane[prima]);
        t.ScriviReale(riga, "A_INCL", inclinate[prima]);
    }
    t.Salva();
}

void LeggiEtichettaModello(Tabella* info, const QString& campo, QString& etichetta) {
    // Set first, so that a missing file, a failed opening or a model without a row leaves the
    // model column as the label.
    etichetta = campo;
    Tabella propria;
    Tabella& t = info ? *info : propria;
    const QString file = FileDelLavoroCorrente(".vef");
    if (!EsisteFile(file) || !t.Apri(file))
        return;
    int riga = -1;
    // The loop ends at the first live row that matches. Only the table's side is put in upper
    // case, so `campo` must already be trimmed and upper case to be found.
    for (int r = 0; r < t.ContaRecord() && riga < 0; ++r)
        if (!t.Cancellato(r) && t.LeggiTesto(r, "CAMPO").trimmed().toUpper() == campo)
            riga = r;
    if (riga >= 0) {
        const QString descrizione = t.LeggiTesto(riga, "DESCR").trimmed();
        const QString data = t.LeggiTesto(riga, "DATA").trimmed();
        if (!descrizione.isEmpty() || !data.isEmpty()) {
            constexpr int Limite = 30;
            const QString nome = t.LeggiTesto(riga, "NOME");
            // `entra` turns false at the first of name and description that does not fit, and
            // nothing is added after that. With a name of 10 characters and a description of 20,
            // 10 + 2 + 20 = 32 is too long: the label is the name alone and the date is not tried.
            // Without a description, a date of 10 gives 22 and is added.
            bool entra = nome.size() < Limite;
            if (entra)
                etichetta = nome;
            if (entra && !descrizione.isEmpty()) {
                // The texts are joined as read; the trimmed copies above only decide whether a
                // part is empty.
                const QString prova = nome + "  " + t.LeggiTesto(riga, "DESCR");
                entra = prova.size() < Limite;
                if (entra)
                    etichetta = prova;
            }
            if (entra && !data.isEmpty()) {
                const QString prova = etichetta + "  " + t.LeggiTesto(riga, "DATA");
                if (prova.size() < Limite)
                    etichetta = prova;
            }
        }
    }
    t.Chiudi();
}

QString EtichettaModello(const QString& campo) {
    QString etichetta;
    LeggiEtichettaModello(nullptr, campo, etichetta);
    return etichetta;
}

// The report of the model information last chosen.
constexpr Impostazione<int> TipoStampaInfo{FileImpostazioniRilievo, "INFO", "TipoStampa", 0};

int LeggiTipoStampaInfo() {
    // A stored number outside the enum goes to the nearest destination, so 7 reads as 2. In this
    // file the name TipoStampaInfo means the setting, which hides the enum of the same name.
    return std::clamp(TipoStampaInfo.Valore(), 0, 2);
}

void ScriviTipoStampaInfo(int tipo) {
    TipoStampaInfo.Scrivi(tipo);
}

QString TitoloStampaInfo() {
    return TraduciFormato("Informazioni relative agli Strati/Modelli del lavoro %s", {Lavoro()});
}

QStringList RigheRapportoInfo(const Tabella& info) {
    // Four opening lines, then fourteen for each live row: two models make 4 + 2 x 14 = 32 lines.
    QStringList righe = {"§S§2", "§C§1§" + Traduci("Parametro") + "§15§S§0000§",
                         "§C§2§" + Traduci("Valore") + "§85§S§0000§",
                         TitoloStampaInfo() + "§C§1§0§1§0§1.5§"};
    PerOgniRiga(info, [&](int riga) {
        righe.append(QStringLiteral(" "));
        for (const ParametroInfo& p : Parametri)
            righe.append("§" + Traduci(QString::fromLatin1(p.Etichetta)) + "§" +
                         Valore(info, riga, p.Campo));
    });
    return righe;
}

QStringList RigheFileInfo(const Tabella& info, bool foglio) {
    QStringList righe = {TitoloStampaInfo()};
    PerOgniRiga(info, [&](int riga) {
        righe.append(QString());
        for (const ParametroInfo& p : Parametri) {
            const QString etichetta = Traduci(QString::fromLatin1(p.Etichetta));
            const QString valore = Valore(info, riga, p.Campo);
            // In the text file a translated label longer than 20 characters is not cut and pushes
            // its value to the right, while a value is cut at its width. The spreadsheet line
            // neither pads nor cuts.
            righe.append(foglio ? etichetta + '\t' + valore
                                : etichetta.leftJustified(20, ' ') +
                                      valore.leftJustified(p.Larghezza, ' ', true));
        }
    });
    return righe;
}

QString FileStampaInfo(bool foglio) {
    return StatoCAD.CartellaTesti + Lavoro() + (foglio ? "_Info.xls" : "_Info.txt");
}

void StampaInfoLavoro(const Tabella& info, int tipo) {
    if (tipo == StampaInfoStampante) {
        StampaRapportoTesto(RigheRapportoInfo(info), Lavoro() + "_Info");
        return;
    }
    // A `tipo` that is neither the printer nor the spreadsheet gives the text file.
    const bool foglio = tipo == StampaInfoFoglio;
    ConsegnaFileStampa(
        FileStampaInfo(foglio), RigheFileInfo(info, foglio), foglio,
        TraduciFormato("Editare il file %s_Info.xls?", {StatoCAD.CartellaTesti + Lavoro()}));
}

QString FileInfoLavoro() {
    return FileDelLavoroCorrente(".vef");
}

bool CopiaSicurezzaInfo() {
    const QString copia = CopiaInfo();
    // The old copy goes first: RipristinaInfo only checks that a copy exists, so one left from an
    // earlier session could otherwise be put back after a failed backup.
    QFile::remove(copia);
    if (EsisteFile(FileInfoLavoro()) &&
        CopiaFileSovrascrivi(RisolviPercorso(FileInfoLavoro()), copia))
        return true;
    MostraErrore(
        TraduciFormato("Impossibile fare la copia di sicurezza del file %s", {FileInfoLavoro()}),
        MB_OK | MB_ICONERROR);
    return false;
}

bool RipristinaInfo() {
    const QString copia = CopiaInfo();
    // Without a backup the job's table is not touched. The copy is not removed after a restore;
    // the next backup replaces it.
    const bool ripristinato =
        EsisteFile(copia) && CopiaFileSovrascrivi(copia, RisolviPercorso(FileInfoLavoro()));
    if (!ripristinato)
        MostraErrore(TraduciFormato("Impossibile ripristinare il file %s", {FileInfoLavoro()}),
                     MB_OK | MB_ICONERROR);
    return ripristinato;
}
