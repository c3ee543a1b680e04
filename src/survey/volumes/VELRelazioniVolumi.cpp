/*
 * Turns the pieces of a volume computation into report lines and lists the rows of the volume
 * register. StampaRelazioneVolumi collects the model labels, numbers the pieces when the row label
 * needs it, and then either gathers the lines for the printer or streams them to a file. Both ways
 * pass through ScriviRigheRelazioneVolumi, which reads the pieces block by block, sums them and
 * sends each printable one through Valori, Celle and RigaDati. Numbering has to come before the
 * lines are made, because it settles both the Falda shown and the order of reading. Titles, cells
 * and totals are built by separate functions that must agree on the columns of each level.
 */
#include "survey/volumes/VELRelazioniVolumi.h"

#include "foundation/CADGlobali.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/stringhe.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "print/FormatoRapportoTesto.h"
#include "print/StampaTesto.h"
#include "survey/dtm/VELTriangolazione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELConsegnaFile.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/volumes/PezziVolume.h"

#include <array>
#include <utility>

namespace {

constexpr QChar S = SeparatoreRapporto;

// What the rows show of a record.
struct ValoriRecord {
    double Area;
    double Quote[3][3]; // for A, B, C: first surface, second surface, difference
    double Riporti[4], Sterri[4];
    // Adds RIPORTO and its three numbered parts: values 4, 1, 0 and 2 give 7. The first element is
    // one addend among four, not a total of the others.
    double Riporto() const { return Riporti[0] + Riporti[1] + Riporti[2] + Riporti[3]; }
    double Sterro() const { return Sterri[0] + Sterri[1] + Sterri[2] + Sterri[3]; }
};

ValoriRecord Valori(const ITri& t) {
    ValoriRecord v{};
    // A zero AREA means the area is taken from the three partial ones: AREA 0 with parts 2, 3 and
    // 5 gives 10. A nonzero AREA is used alone, without the parts.
    v.Area = t.AREA != 0 ? t.AREA : t.AREA1 + t.AREA2 + t.AREA3;
    const double z1[3] = {t.ZA, t.ZB, t.ZC}, z2[3] = {t.ZR1, t.ZR2, t.ZR3};
    // The difference is second surface minus first, so ZA 100 and ZR1 102.5 give 2.5, and the sign
    // turns negative where the second surface lies lower.
    for (int k = 0; k < 3; ++k)
        v.Quote[k][0] = z1[k], v.Quote[k][1] = z2[k], v.Quote[k][2] = z2[k] - z1[k];
    const double riporti[4] = {t.RIPORTO, t.RIPORTO1, t.RIPORTO2, t.RIPORTO3};
    const double sterri[4] = {t.STERRO, t.STERRO1, t.STERRO2, t.STERRO3};
    std::copy(riporti, riporti + 4, v.Riporti);
    std::copy(sterri, sterri + 4, v.Sterri);
    return v;
}

// Checks the same six elevations that Valori puts in the cells; a single unknown one is enough to
// drop the row.
bool Stampabile(const ITri& t) {
    for (double z : {t.ZA, t.ZB, t.ZC, t.ZR1, t.ZR2, t.ZR3})
        if (!QuotaConosciuta(z))
            return false;
    return true;
}

// One cell of a row: its value and the width it takes in the text file.
struct Cella {
    double Valore;
    int Larghezza;
};

// The cells after the label, in column order, at the level.
std::vector<Cella> Celle(const ValoriRecord& v, int livello) {
    // The cell count must match the titles of ColonneStampante and TestataFile, since a row
    // carries no column names. Without the label there are 9 cells at the minimal level (area, 6
    // elevations, 2 totals), 12 at the normal one with the 3 differences, and 20 at the extended
    // one.
    const bool differenze = livello != RelazioneMinima;
    std::vector<Cella> celle{{v.Area, 20}};
    for (const auto& quote : v.Quote) {
        celle.push_back({quote[0], 13});
        celle.push_back({quote[1], 13});
        if (differenze)
            celle.push_back({quote[2], 13});
    }
    if (livello != RelazioneEstesa) {
        celle.push_back({v.Riporto(), 15});
        celle.push_back({v.Sterro(), 15});
        return celle;
    }
    // The extended level replaces each single total with five cells: the four addends and then
    // their sum. All the Riporti come before the Sterri, as in the titles.
    for (const double* parti : {v.Riporti, v.Sterri}) {
        for (int k = 0; k < 4; ++k)
            celle.push_back({parti[k], 13});
        celle.push_back({parti[0] + parti[1] + parti[2] + parti[3], 15});
    }
    return celle;
}

// The precision is read from the drawing state at each call; with 3 decimals, 12.5 becomes
// "12.500".
QString Fisso(double valore) {
    return QString::number(valore, 'f', StatoCAD.PrecisioneCoordinate);
}

// The titles of the columns at the level, with the printer's width of each.
std::vector<std::pair<QString, int>> ColonneStampante(int livello) {
    // Same order and number of columns as Celle, so a column added here needs its cell there.
    // These widths are the printer's own and are independent of the cell widths of the text file.
    std::vector<std::pair<QString, int>> colonne{{"AREA", 20}};
    for (const char* vertice : {"A", "B", "C"}) {
        colonne.push_back({QStringLiteral("QA") + vertice, 15});
        colonne.push_back({QStringLiteral("QP") + vertice, 15});
        if (livello != RelazioneMinima)
            colonne.push_back({QStringLiteral("H") + vertice, 15});
    }
    // The comma expression appends the two total columns and then yields the whole list as the
    // result.
    if (livello != RelazioneEstesa)
        return colonne.push_back({"RIPORTO", 20}), colonne.push_back({"STERRO", 20}), colonne;
    for (const char* parte : {"RIPORTO", "STERRO"}) {
        colonne.push_back({parte, 15});
        for (int k = 1; k <= 3; ++k)
            colonne.push_back({parte + QString::number(k), 15});
        colonne.push_back({parte + QStringLiteral(";TOTALE"), 20});
    }
    return colonne;
}

QStringList TestataStampante(int livello) {
    const std::vector<std::pair<QString, int>> colonne = ColonneStampante(livello);
    // The declared number of columns is one more than the titles, because FALDA is declared
    // separately as column 1: the 9 titles of the minimal level give 10.
    QStringList righe{QStringLiteral("§S§") + QString::number(colonne.size() + 1),
                      QStringLiteral("§C§1§FALDA§8§D§0000§")};
    const QString decimali = QString::number(StatoCAD.PrecisioneCoordinate);
    for (size_t i = 0; i < colonne.size(); ++i)
        righe.append(QStringLiteral("§C§%1§%2§%3§R%4§0000§")
                         .arg(i + 2)
                         .arg(colonne[i].first)
                         .arg(colonne[i].second)
                         .arg(decimali));
    return righe;
}

// The header lines of the text file and of the spreadsheet, as they are printed.
QStringList TestataFile(int livello, bool foglio) {
    switch (livello) {
    case RelazioneMinima:
        return {foglio ? "FALDA\tAREA\tQAA\tQPA\tQAB\tQPB\tQAC\tQPC\tRIPORTO\tSTERRO"
                       : "    FALDA                AREA          QAA          QPA          QAB     "
                         "     QPB          QAC          QPC         RIPORTO         STERRO"};
    case RelazioneNormale:
        return {foglio
                    ? "FALDA\tAREA\tQAA\tQPA\tHA\tQAB\tQPB\tHB\tQAC\tQPC\tHC\tRIPORTO\tSTERRO"
                    : "    FALDA                AREA          QAA          QPA           HA     "
                      "     QAB          QPB           HB          QAC          QPC           HC "
                      "        RIPORTO         STERRO"};
    // The extended level needs two title lines, as the parts are named below their group. The
    // level must be one of the three enumerated values: Celle gives any other the cells of the
    // normal level, which would not fit these titles.
    default:
        if (foglio)
            return {
                "FALDA\tAREA\tQAA\tQPA\tHA\tQAB\tQPB\tHB\tQAC\tQPC\tHC\t\tRIPORTO\tPARZIALE\t\t"
                "RIPORTO\t\tSTERRO\tPARZIALE\t\tSTERRO",
                "\t\t\t\t\t\t\t\t\t\t\tRIPORTO\tRIPORTO1\tRIPORTO2\tRIPORTO3\tTOTALE\tSTERRO\tSTERR"
                "O1\tSTERRO2\tSTERRO3\tTOTALE"};
        return {
            "    FALDA                AREA          QAA          QPA           HA          QAB "
            "         QPB           HB          QAC          QPC             HC               "
            "     RIPORTO PARZIALE                        RIPORTO                     STERRO "
            "PARZIALE                        STERRO",
            QString(151, ' ') +
                "RIPORTO     RIPORTO1     RIPORTO2     RIPORTO3         TOTALE       STERRO     "
                " STERRO1      STERRO2      STERRO3         TOTALE"};
    }
}

QStringList Intestazione(const QString& lavoro, const QString& etichettaA,
                         const QString& etichettaB, int livello, int destinazione) {
    const QString testi[6] = {TraduciFormato("Lavoro %s", {lavoro}),
                              Traduci("Relazione di calcolo volumi per prismi"),
                              Traduci("tra gli Strati/Modelli"),
                              etichettaA,
                              Traduci(" e "),
                              etichettaB};
    QStringList righe;
    // The printer wants the column declarations ahead of the title lines, while the files carry
    // the titles first and the column names just above the data.
    if (destinazione == SuStampante) {
        righe = TestataStampante(livello);
        // An empty label (a row above or below) would leave a line beginning with "§", which
        // the markup reads as a data row; two blanks keep it an empty text line.
        for (int i = 0; i < 6; ++i)
            righe.append(
                (testi[i].isEmpty() ? QStringLiteral("  ") : testi[i]) +
                (i < 2 ? QStringLiteral("§C§1§0§1§0§2§") : QStringLiteral("§C§1§0§0§0§2§")));
        return righe;
    }
    const bool foglio = destinazione == SuFileExcel;
    // Centring on 80 characters makes sense only in the text file; in the spreadsheet each title
    // is left as it is, in the first cell of its line.
    for (const QString& testo : testi)
        righe.append(foglio ? testo : CentraTitolo(testo, 80));
    righe << (foglio ? QString() : QStringLiteral("    "))
          << (foglio ? QString() : QStringLiteral("    "));
    righe << TestataFile(livello, foglio) << QStringLiteral("    ");
    return righe;
}

QString RigaDati(const QString& etichetta, const std::vector<Cella>& celle, int livello,
                 int destinazione) {
    QString riga;
    switch (destinazione) {
    case SuStampante:
        riga = S + etichetta;
        // Values go to the printer with up to 15 significant digits, not rounded to the coordinate
        // decimals; the number of decimals travels in the column declarations instead.
        for (const Cella& c : celle)
            riga += S + QString::number(c.Valore, 'g', 15);
        // Rows of the minimal and normal levels end with a closing separator, those of the
        // extended level stop at the last value.
        return livello == RelazioneEstesa ? riga : riga + S;
    case SuFileTesto:
        // Nothing is written between the cells, so the padding alone keeps them apart: 10
        // characters for the label, then the width held by each cell.
        riga = RiempiASinistra(etichetta, 10, u' ');
        for (const Cella& c : celle)
            riga += RiempiASinistra(Fisso(c.Valore), c.Larghezza, u' ');
        return riga;
    default: {
        QStringList valori{etichetta};
        for (const Cella& c : celle)
            valori.append(Fisso(c.Valore));
        return valori.join(u'\t');
    }
    }
}

// Builds the closing line from sums already made by the caller. The printer gets one sentence with
// three fixed decimals, whatever the coordinate precision; the files get a row whose totals stand
// under their own columns.
QString RigaTotali(double area, double riporto, double sterro, int livello, int destinazione) {
    if (destinazione == SuStampante)
        return TraduciFormato("Area totale: %s - Riporto totale: %s - Sterro totale: %s",
                              {QString::number(area, 'f', 3), QString::number(riporto, 'f', 3),
                               QString::number(sterro, 'f', 3)}) +
               QStringLiteral("§D");
    const bool foglio = destinazione == SuFileExcel;
    // In the spreadsheet the tabs decide the position, so the width is ignored and one blank fills
    // the cell; in the text file the blanks themselves are the column.
    const auto vuota = [foglio](int larghezza) {
        return foglio ? QStringLiteral(" ") : QString(larghezza, u' ');
    };
    const auto numero = [foglio](double valore, int larghezza) {
        return foglio ? Fisso(valore) : RiempiASinistra(Fisso(valore), larghezza, u' ');
    };
    QStringList celle{foglio ? Traduci("Totale") : RiempiASinistra(Traduci("Totale"), 10, u' '),
                      numero(area, 20)};
    // Skips the elevation cells: two for each vertex at the minimal level, three with the
    // differences at the other levels.
    for (int k = 0; k < (livello == RelazioneMinima ? 6 : 9); ++k)
        celle.append(vuota(13));
    for (double totale : {riporto, sterro}) {
        // At the extended level each total comes after its four parts, which are left blank. The
        // row then has 21 cells: label, area, 9 blanks and twice 4 blanks plus a total, matching
        // the label and 20 cells of a data row.
        if (livello == RelazioneEstesa)
            for (int k = 0; k < 4; ++k)
                celle.append(vuota(13));
        celle.append(numero(totale, 15));
    }
    return celle.join(foglio ? QStringLiteral("\t") : QString());
}

// The letters of the n-th piece of a triangle (from 1): A to Z, then AA, AB, ... as a
// spreadsheet names its columns, so that a triangle cut into many pieces keeps letters.
QString LetterePezzo(int pezzo) {
    QString lettere;
    // Base 26 without a zero digit, hence the n - 1 in both places. Piece 26 gives Z and stops;
    // piece 28 gives B, leaves n = 1, which puts A in front, and ends as AB. A piece below 1 gives
    // an empty string.
    for (int n = pezzo; n > 0; n = (n - 1) / 26)
        lettere.prepend(QChar(u'A' + (n - 1) % 26));
    return lettere;
}

// The label of a printed row.
QString Etichetta(int numerazione, int posizione, int falda, int pezzo) {
    const QString f = QString::number(falda);
    // Falda 12 and piece 3 become 12, 12C, 12-3 or 12_3. With SoloFalda all the pieces of one
    // Falda share the same label; any value not listed falls back to the position.
    switch (numerazione) {
    case SoloFalda:
        return f;
    case FaldaLettera:
        return f + LetterePezzo(pezzo);
    case FaldaTrattino:
        return f + '-' + QString::number(pezzo);
    case FaldaSottolineato:
        return f + '_' + QString::number(pezzo);
    default:
        return QString::number(posizione);
    }
}

// A row of the register listings: the two models by display name, then the numbers.
QString RigaRegistro(const Tabella& registro, int riga, const QString& lavoro,
                     const QStringList& campi) {
    QString testo;
    // The two model columns are written here by fixed name, so campi must hold just the numeric
    // fields that follow them. Each value is preceded by a separator and the row is closed by one
    // more.
    for (const char* modello : {"QUOTA_A", "QUOTA_B"})
        testo += S + LeggiNomeModello(lavoro, NomeNormalizzato(registro.LeggiTesto(riga, modello)));
    for (const QString& campo : campi)
        testo += S + Fisso(registro.LeggiReale(riga, campo));
    return testo + S;
}

} // namespace

void NumeraFalde(const Tabella& triangoliLavoro, const QString& modelloA, const QString& modelloB,
                 PezziVolume& pezzi) {
    // Empty lists replace any earlier Falda and order before the plans are read, because falde is
    // filled by position.
    pezzi.Numera({}, {});
    const qsizetype conta = pezzi.ContaPezzi();
    AggiornaFinestraAttesa(AttesaApri, int(conta), Traduci("Ricerca falda originale..."));
    std::vector<qint32> falde;
    falde.reserve(size_t(conta));
    std::vector<std::array<double, 6>> blocco;
    for (qsizetype da = 0; da < conta; da += BloccoPezzi) {
        // The end is clamped to the count, so the last block may be shorter. Each array holds the
        // plan coordinates of the three vertices as x, y pairs.
        pezzi.LeggiPiante(da, std::min(da + BloccoPezzi, conta), blocco);
        for (const std::array<double, 6>& v : blocco) {
            // Starts from -1 for a piece found in neither model. The loop stops at the first model
            // that holds the centroid, so modelloA wins where both do.
            int ordinale = -1;
            // The search takes the centroid in plan: the elevations play no part.
            for (const QString& modello : {modelloA, modelloB})
                if (CercaTriangoloContenente(triangoliLavoro, modello, ordinale, v[0], v[1], 0,
                                             v[2], v[3], 0, v[4], v[5], 0))
                    break;
            // One entry is added for every piece, found or not; skipping one would shift the Falda
            // of all those after it.
            falde.push_back(ordinale);
        }
        AggiornaFinestraAttesa(AttesaProgresso, int(da), QString());
    }
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Ordinamento dati..."));
    // The order is worked out in its own statement because falde is moved away in the next. Equal
    // values do not keep their sequence: Falde 2, 2, 1 of pieces a, b, c are read as c, b, a, so b
    // gets letter A and a gets B. A stable sort would change the printed letters.
    std::vector<qint32> ordine = Fronte::OrdineScambio(falde);
    pezzi.Numera(std::move(falde), std::move(ordine));
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
}

void ScriviRigheRelazioneVolumi(const PezziVolume& pezzi, const QString& lavoro,
                                const QString& etichettaA, const QString& etichettaB, int livello,
                                int destinazione, int numerazione,
                                const std::function<void(const QString&)>& riga) {
    for (const QString& r : Intestazione(lavoro, etichettaA, etichettaB, livello, destinazione))
        riga(r);
    double area = 0, riporto = 0, sterro = 0;
    int faldaPrecedente = 0, pezzo = 0;
    bool primo = true;
    std::vector<ITri> blocco;
    for (qsizetype da = 0; da < pezzi.ContaPezzi(); da += BloccoPezzi) {
        pezzi.Leggi(da, std::min(da + BloccoPezzi, pezzi.ContaPezzi()), blocco);
        for (size_t k = 0; k < blocco.size(); ++k) {
            const ITri& t = blocco[k];
            const ValoriRecord v = Valori(t);
            // The sums come before the printability test, so a record without a row still counts
            // and the totals may exceed the sum of the visible rows.
            area += v.Area, riporto += v.Riporto(), sterro += v.Sterro();
            if (!Stampabile(t))
                continue;
            // Runs after the skip, so a hidden record uses up no letter: three pieces of Falda 5
            // with the second hidden print as 5A and 5B. Pieces of one Falda must arrive together,
            // which the order set by NumeraFalde provides.
            pezzo = (primo || t.Falda != faldaPrecedente) ? 1 : pezzo + 1;
            primo = false, faldaPrecedente = t.Falda;
            // The position counts hidden records too, so progressive labels can have gaps: with
            // the second record hidden the rows read 1, 3, 4.
            riga(RigaDati(Etichetta(numerazione, int(da + qsizetype(k)) + 1, t.Falda, pezzo),
                          Celle(v, livello), livello, destinazione));
        }
    }
    riga(QStringLiteral(" "));
    riga(RigaTotali(area, riporto, sterro, livello, destinazione));
}

QStringList RigheRelazioneVolumi(const PezziVolume& pezzi, const QString& lavoro,
                                 const QString& etichettaA, const QString& etichettaB, int livello,
                                 int destinazione, int numerazione) {
    QStringList righe;
    ScriviRigheRelazioneVolumi(pezzi, lavoro, etichettaA, etichettaB, livello, destinazione,
                               numerazione, [&](const QString& r) { righe.append(r); });
    return righe;
}

QString EtichettaModelloRelazione(const Tabella& info, const QString& colonna) {
    const QString cercata = NomeNormalizzato(colonna);
    for (int r = 0; r < info.ContaRecord(); ++r) {
        // Both names are normalised before the comparison, deleted rows are passed over and the
        // first match decides.
        if (info.Cancellato(r) || NomeNormalizzato(info.LeggiTesto(r, "CAMPO")) != cercata)
            continue;
        QString etichetta = info.LeggiTesto(r, "NOME");
        // A blank part is left out together with its two leading blanks; a part that is kept is
        // added untrimmed.
        for (const char* campo : {"DESCR", "DATA"})
            if (const QString parte = info.LeggiTesto(r, campo); !parte.trimmed().isEmpty())
                etichetta += QStringLiteral("  ") + parte;
        return etichetta;
    }
    return {};
}

QString FileRelazioneVolumi(bool foglio) {
    // The folder is joined to the job name without a separator, so CartellaTesti has to end with
    // one.
    return StatoCAD.CartellaTesti + GlobaliLavoro.NomeLavoro +
           (foglio ? QStringLiteral("_CalcoloVolumi.xls") : QStringLiteral("_CalcoloVolumi.txt"));
}

void StampaRelazioneVolumi(PezziVolume& pezzi, const QString& modelloA, const QString& modelloB,
                           int livello, int destinazione, int numerazione) {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    // Must precede the opening of the .vef table, from which the labels are read just below.
    AggiornaInfoModelli(nullptr, nullptr);
    QString etichettaA, etichettaB;
    Tabella info;
    // Zero means the table was opened. Otherwise both labels stay empty and the report is still
    // produced.
    if (ApriTabella(info, GlobaliLavoro.CartellaLavori + lavoro + QStringLiteral(".vef")) == 0) {
        etichettaA = EtichettaModelloRelazione(info, modelloA);
        etichettaB = EtichettaModelloRelazione(info, modelloB);
        info.Chiudi();
    }
    // Relies on NumeroProgressivo being the lowest value: the position label needs no Falda, so
    // the search through the triangles is spared. The numbering is stored in pezzi, which is why
    // the parameter is not const.
    if (numerazione > NumeroProgressivo) {
        Tabella tabella;
        ApriTabella(tabella, GlobaliLavoro.CartellaLavori + lavoro + QStringLiteral(".VET"));
        NumeraFalde(tabella, modelloA, modelloB, pezzi);
    }
    if (destinazione == SuStampante) {
        const QStringList righe = RigheRelazioneVolumi(pezzi, lavoro, etichettaA, etichettaB,
                                                       livello, destinazione, numerazione);
        StampaRapportoTesto(righe, lavoro + QStringLiteral("_CalcoloVolumi"));
        return;
    }
    // A file takes its lines as they are made: at a million triangles a model they are tens
    // of millions.
    const bool foglio = destinazione == SuFileExcel;
    ScritturaFileStampa file(FileRelazioneVolumi(foglio));
    ScriviRigheRelazioneVolumi(pezzi, lavoro, etichettaA, etichettaB, livello, destinazione,
                               numerazione, [&](const QString& riga) { file.Riga(riga); });
    // Comes after the last line has been written. The name put in the question is completed by its
    // fixed ending and has to stay equal to the path from FileRelazioneVolumi.
    file.Consegna(foglio, TraduciFormato("Editare il file %s_CalcoloVolumi.xls?",
                                         {StatoCAD.CartellaTesti + lavoro}));
}

QStringList RigheStampaRegistroVolumi(const Tabella& registro, const QString& lavoro, bool aree) {
    struct ColonnaRegistro {
        const char *Campo, *Titolo, *Titolo2;
    };
    // Titles of the volumes listing, then those of the areas listing.
    static const ColonnaRegistro colonne[] = {
        {"QUOTA_A", "Str/Mod A", "Str/;Mod;A"},
        {"QUOTA_B", "Str/Mod B", "Str/;Mod;B"},
        {"STERRO", "Sterro", "Volume;Sterro"},
        {"RIPORTO", "Riporto", "Volume;Riporto"},
        {"SCARTO", "Scarto", "Volume;Scarto"},
        {"A2D_STER", nullptr, "Area 2D;Sterro"},
        {"A2D_RIP", nullptr, "Area 2D;Riporto"},
        {"A3DQ1_ST", nullptr, "Area 3D;Sterro;Mod A"},
        {"A3DQ1_RI", nullptr, "Area 3D;Riporto;Mod A"},
        {"A3DQ2_ST", nullptr, "Area 3D;Sterro;Mod B"},
        {"A3DQ2_RI", nullptr, "Area 3D;Riporto;Mod B"},
    };
    // The volumes listing takes the first five entries, the only ones with a Titolo; the areas
    // listing takes all eleven with Titolo2. Moving an entry across that limit would hand a null
    // title to the translation.
    const int quante = aree ? 11 : 5;
    QStringList righe{QStringLiteral("§S§") + QString::number(quante)};
    QStringList numeri;
    for (int i = 0; i < quante; ++i) {
        const ColonnaRegistro& c = colonne[i];
        const int posizione = registro.PosizioneCampo(c.Campo);
        // A field absent from the register keeps its column with width 0, so the column numbers
        // still match the values of the rows.
        const int larghezza = posizione < 0 ? 0 : registro.Struttura()[posizione].Larghezza;
        righe.append(QStringLiteral("§C§%1§%2§%3§%4§0000§")
                         .arg(i + 1)
                         .arg(Traduci(aree ? c.Titolo2 : c.Titolo))
                         .arg(larghezza)
                         .arg(i < 2 ? 'S' : 'D'));
        // The first two entries are the models, which RigaRegistro writes by itself; only the
        // fields from the third onward are read as numbers.
        if (i >= 2)
            numeri.append(c.Campo);
    }
    righe.append(TraduciFormato(aree ? "Stampa dettagliata computo aree - %s"
                                     : "Stampa dettagliata computo volumi - %s",
                                {lavoro}) +
                 QStringLiteral("§C§1§0§0§0§1.5§"));
    for (int r = 0; r < registro.ContaRecord(); ++r)
        if (!registro.Cancellato(r))
            righe.append(RigaRegistro(registro, r, lavoro, numeri));
    return righe;
}
