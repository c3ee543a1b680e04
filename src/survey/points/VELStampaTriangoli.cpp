/*
 * Builds the text listing of a job's triangle table as report lines: column definitions, title,
 * optional info block, then one line per triangle. The entry function opens the table, has the
 * triangles checked, saves what the check changed, settles which models to print and passes the
 * line builder as a callback to the shared printing routine. Column definitions and row cells come
 * from separate functions and match by position alone, so a column added, moved or dropped in one
 * must change in the other too. A grouped listing has no model column, since each group is headed
 * by its model's name.
 */
#include "survey/points/VELStampaTriangoli.h"

#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "print/FormatoRapportoTesto.h"
#include "print/StampaTesto.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELControlloTriangoli.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELStampaPunti.h"

#include <cmath>

namespace {

// Table fields in the order CelleCalcoloTriangolo expects: x, y and z of A at 0 to 2, of B at 3 to
// 5, of C at 6 to 8.
const QString Vertici[9] = {"XA", "YA", "ZA", "XB", "YB", "ZB", "XC", "YC", "ZC"};

// Fifteen significant digits with no padding zeros; very large or very small values come out in
// exponent form.
QString Numero(double valore) {
    return QString::number(valore, 'g', 15);
}

// One column definition: marker ("C" printed, "X" hidden), number, caption, width, format.
QString ColonnaTriangoli(QChar segno, int numero, const QString& titolo, int larghezza,
                         const QString& formato) {
    const QString s(SeparatoreRapporto);
    // Width and format are joined with no separator between them: width 9 with format S§0000 gives
    // 9S§0000.
    return s + segno + s + QString::number(numero) + s + titolo + s + QString::number(larghezza) +
           s + formato;
}

struct LarghezzeTriangoli {
    int A = 0, B = 0, C = 0, Area = 0, AreaIncl = 0, Quota = 0;
    int Coordinate[9] = {};
};

bool LeggiLarghezze(const Tabella& t, LarghezzeTriangoli& l, QString& errore) {
    // The && chain stops at the first field that fails, so errore stays as that call left it; the
    // loop below is then skipped as well.
    bool ok = LarghezzaCampoStampa(t, "VERTICE_A", l.A, errore) &&
              LarghezzaCampoStampa(t, "VERTICE_B", l.B, errore) &&
              LarghezzaCampoStampa(t, "VERTICE_C", l.C, errore) &&
              LarghezzaCampoStampa(t, "AREA", l.Area, errore) &&
              LarghezzaCampoStampa(t, "AREA_INCL", l.AreaIncl, errore) &&
              LarghezzaCampoStampa(t, "QUOTA", l.Quota, errore);
    for (int i = 0; ok && i < 9; ++i)
        ok = LarghezzaCampoStampa(t, Vertici[i], l.Coordinate[i], errore);
    return ok;
}

QStringList ColonneRidotte(const LarghezzeTriangoli& l, int decAree, bool ordinata) {
    const QString sinistra = QStringLiteral("S§0000");
    // With decAree 2 this gives R2§0000.
    const QString aree = QStringLiteral("R%1§0000").arg(decAree);
    const auto titolo = [](const char* n, const char* predefinito) {
        return TitoloColonnaStampa(QStringLiteral("TriangoliTitoloC") + n, predefinito);
    };
    // The digits in the title keys do not follow the column numbers: key 3 belongs to the model
    // caption in column 7, keys 4 and 5 to the areas in columns 5 and 6. Renumbering the columns
    // must leave the keys alone.
    QStringList colonne{ColonnaTriangoli(u'C', 1, titolo("-1", "Falda"), 9, sinistra),
                        ColonnaTriangoli(u'C', 2, titolo("0", "Vertice A"), l.A, sinistra),
                        ColonnaTriangoli(u'C', 3, titolo("1", "Vertice B"), l.B, sinistra),
                        ColonnaTriangoli(u'C', 4, titolo("2", "Vertice C"), l.C, sinistra),
                        ColonnaTriangoli(u'C', 5, titolo("4", "Area"), l.Area, aree),
                        ColonnaTriangoli(u'C', 6, titolo("5", "Area inclinata"), l.AreaIncl, aree)};
    // RigheStampaTriangoli appends the model name to a row under the same condition; the two must
    // stay in step.
    if (!ordinata)
        colonne.append(
            ColonnaTriangoli(u'C', 7, titolo("3", "Strato/Modello"), l.Quota + 2, sinistra));
    return colonne;
}

// Columns 1 to 4 hold the number and the vertices, 5 to 13 the coordinates, 14 to 22 sides,
// perimeter and heights, 23 to 25 the check texts, 26 and 27 the areas, 28 the model.
// CelleCalcoloTriangolo supplies the 21 cells for columns 5 to 25 in this same order.
QStringList ColonneComplete(const LarghezzeTriangoli& l, int decAree, int decQuote, int pc,
                            bool ordinata) {
    const QString sinistra = QStringLiteral("S§0000");
    const QString lunghezze = QStringLiteral("R%1§0000").arg(pc);
    const QString quote = QStringLiteral("R%1§0000").arg(decQuote);
    const QString aree = QStringLiteral("R%1§0000").arg(decAree);
    QStringList colonne{ColonnaTriangoli(u'C', 1, "N_T", 9, sinistra),
                        ColonnaTriangoli(u'C', 2, "V_A", l.A - 2, sinistra),
                        ColonnaTriangoli(u'C', 3, "V_B", l.B - 2, sinistra),
                        ColonnaTriangoli(u'C', 4, "V_C", l.C - 2, sinistra)};
    // X and Y hidden until the user shows them, the elevations printed.
    const char* nomiVertici[9] = {"X_A", "Y_A", "Z_A", "X_B", "Y_B", "Z_B", "X_C", "Y_C", "Z_C"};
    for (int i = 0; i < 9; ++i) {
        // The remainder 2 picks the elevations: i = 2, 5 and 8, which are columns 7, 10 and 13.
        const bool quota = i % 3 == 2;
        colonne.append(ColonnaTriangoli(quota ? u'C' : u'X', 5 + i, nomiVertici[i], l.Coordinate[i],
                                        quota ? quote : lunghezze));
    }
    const struct {
        const char* Titolo;
        int Larghezza;
    } calcolate[] = {{"LP_AB", 12}, {"LP_BC", 12}, {"LP_CA", 12}, {"P", 15},  {"LI_AB", 12},
                     {"LI_BC", 12}, {"LI_CA", 12}, {"H_P", 12},   {"H_I", 12}};
    // The number is taken from the list size: 13 columns stand before, so LP_AB gets 14 and H_I
    // gets 22. The fixed numbers from 23 on rely on this count.
    for (const auto& c : calcolate)
        colonne.append(
            ColonnaTriangoli(u'X', int(colonne.size()) + 1, c.Titolo, c.Larghezza, lunghezze));
    colonne.append(ColonnaTriangoli(u'X', 23, "ERONE_P", 90, sinistra));
    colonne.append(ColonnaTriangoli(u'C', 24, "(LP_AB*H_P)/2", 30, sinistra));
    colonne.append(ColonnaTriangoli(u'X', 25, "(LI_AB*H_I)/2", 30, sinistra));
    colonne.append(ColonnaTriangoli(u'C', 26, "AREA_P", l.Area, aree));
    colonne.append(ColonnaTriangoli(u'X', 27, "AREA_I", l.AreaIncl, aree));
    if (!ordinata)
        colonne.append(ColonnaTriangoli(u'C', 28, "S_M", l.Quota + 2, sinistra));
    return colonne;
}

// The first cell is derived from the row index alone, so deleted rows leave gaps in the printed
// numbers. The line ends with the two areas; the model cell of an ungrouped listing is added by
// the caller.
QString RigaTriangolo(const Tabella& t, int r, bool ridotta, int pc) {
    const QString s(SeparatoreRapporto);
    QString riga = s + QString::number(Tabella::Recno(r));
    for (const char* vertice : {"VERTICE_A", "VERTICE_B", "VERTICE_C"})
        riga += s + t.LeggiTesto(r, vertice).trimmed();
    if (!ridotta) {
        double vertici[9];
        for (int i = 0; i < 9; ++i)
            vertici[i] = t.LeggiReale(r, Vertici[i]);
        const QStringList celle = CelleCalcoloTriangolo(vertici, t.LeggiReale(r, "AREA"),
                                                        t.LeggiReale(r, "AREA_INCL"), pc);
        for (const QString& cella : celle)
            riga += s + cella;
    }
    // The areas are shown as the table stores them, while the totals add up the numeric values of
    // the same fields.
    riga += s + t.LeggiTesto(r, "AREA").trimmed() + s + t.LeggiTesto(r, "AREA_INCL").trimmed();
    return riga;
}

QString RigaTotale(bool ridotta, bool ordinata, double area, double areaIncl, int decAree) {
    // The complete grouped listing alone says "area piana"; the other three combinations share the
    // second text.
    const QString modello =
        !ridotta && ordinata ? QStringLiteral("Totale area piana: %s - Totale area inclinata: %s")
                             : QStringLiteral("Totale area: %s - Totale area inclinata: %s");
    return TraduciFormato(modello, {QString::number(area, 'f', decAree),
                                    QString::number(areaIncl, 'f', decAree)}) +
           QStringLiteral("§D§1§0§1§0§1");
}

} // namespace

// elenco is input as well as output. Without a dialog a non-empty list passes through unchanged,
// and ordinata and info keep the caller's values. A cancelled dialog returns before any of the
// caller's variables is written.
bool ScegliModelliStampa(const DialogoStampaTriangoli* dialogo, const QString& lavoro,
                         QStringList* modelli, QStringList& elenco, bool& ordinata, bool& info) {
    if (dialogo) {
        SceltaStampaTriangoli scelta;
        if (!(*dialogo)(LeggiNomiModelliPunti(nullptr, lavoro), scelta))
            return false;
        if (scelta.Tutti) {
            elenco = LeggiModelliPunti(nullptr, lavoro);
            ordinata = scelta.Ordinata;
        } else {
            // The dialog answers with a display name, while the listing works with field names,
            // hence the lookup.
            elenco = {CercaCampoModello(nullptr, lavoro, scelta.Modello)};
            if (modelli)
                *modelli = elenco;
            // A single model is grouped whatever the dialog's own grouping choice says.
            ordinata = true;
        }
        info = scelta.Info;
    } else if (elenco.isEmpty()) {
        elenco = LeggiModelliPunti(nullptr, lavoro);
    }
    return true;
}

// Vertices start at index 0, 3 and 6, so piana(6, 0) is side CA. Take A (0,0,0), B (4,0,0), C
// (0,3,0) and area 6: the plan sides are 4, 5 and 3, the perimeter 12, half of it 6, and the
// height on AB 2 * 6 / 4 = 3. With 2 decimals Heron's text is
// 6.00*(6.00-4.00)*(6.00-5.00)*(6.00-3.00), that is 36, whose root is the area 6.
QStringList CelleCalcoloTriangolo(const double v[9], double area, double areaInclinata,
                                  int decimali) {
    const auto piana = [&](int i, int k) { return std::hypot(v[k] - v[i], v[k + 1] - v[i + 1]); };
    const auto spaziale = [&](int i, int k) {
        return std::sqrt((v[k] - v[i]) * (v[k] - v[i]) +
                         (v[k + 1] - v[i + 1]) * (v[k + 1] - v[i + 1]) +
                         (v[k + 2] - v[i + 2]) * (v[k + 2] - v[i + 2]));
    };
    const double lpAB = piana(0, 3), lpBC = piana(3, 6), lpCA = piana(6, 0);
    const double liAB = spaziale(0, 3), liBC = spaziale(3, 6), liCA = spaziale(6, 0);
    const double p = lpAB + lpBC + lpCA;
    const double semi = p / 2;
    const auto f = [decimali](double x) { return QString::number(x, 'f', decimali); };
    QStringList celle;
    for (int i = 0; i < 9; ++i)
        celle.append(Numero(v[i]));
    for (double x : {lpAB, lpBC, lpCA, p, liAB, liBC, liCA})
        celle.append(Numero(x));
    // A side AB of no length has no height on it: its cells stay empty and the listing goes on.
    const bool altezzaPiana = lpAB > 1e-7, altezzaSpaziale = liAB > 1e-7;
    // The height is worked back from the area passed in, not from the coordinates, so side times
    // height over 2 returns that area up to rounding.
    const double hP = altezzaPiana ? 2 * area / lpAB : 0;
    const double hI = altezzaSpaziale ? 2 * areaInclinata / liAB : 0;
    // An empty cell is still appended, otherwise the cells after it would slide one column to the
    // left.
    celle.append(altezzaPiana ? Numero(hP) : QString());
    celle.append(altezzaSpaziale ? Numero(hI) : QString());
    celle.append(f(semi) + "*(" + f(semi) + '-' + f(lpAB) + ")*(" + f(semi) + '-' + f(lpBC) +
                 ")*(" + f(semi) + '-' + f(lpCA) + ')');
    celle.append(altezzaPiana ? '(' + f(lpAB) + '*' + f(hP) + ")/2" : QString());
    celle.append(altezzaSpaziale ? '(' + f(liAB) + '*' + f(hI) + ")/2" : QString());
    return celle;
}

bool RigheStampaTriangoli(const Tabella& t, const QString& lavoro, const QStringList& modelli,
                          const OpzioniStampaTriangoli& opzioni, QStringList& righe,
                          QString& errore) {
    LarghezzeTriangoli larghezze;
    // Widths come first, so a missing field ends the work before righe is touched.
    if (!LeggiLarghezze(t, larghezze, errore))
        return false;
    const ScelteStampaTriangoli scelte = ImpostazioniStampaTriangoli.Leggi("Triangoli");
    const int decAree = scelte.DecAree;
    const int decQuote = scelte.DecQuote;
    const int pc = StatoCAD.PrecisioneCoordinate;
    const QStringList colonne =
        opzioni.Ridotta ? ColonneRidotte(larghezze, decAree, opzioni.Ordinata)
                        : ColonneComplete(larghezze, decAree, decQuote, pc, opzioni.Ordinata);
    const QString s(SeparatoreRapporto);
    // The assignment discards what righe held. The count includes hidden columns: 28 for the
    // complete listing, 27 when grouped, 7 and 6 for the reduced one.
    righe = {s + u'S' + s + QString::number(colonne.size())};
    righe += colonne;
    righe.append(TraduciFormato("Stampa archivio dei triangoli del lavoro %s", {lavoro}) +
                 QStringLiteral("§C§1§0§1§0§1.5"));
    if (opzioni.Info && !RigheInfoStampa(nullptr, lavoro, modelli,
                                         QStringLiteral("§C§1§0§0§0§1.5§"), righe, errore))
        return false;
    righe.append(QString(36, u' '));

    // chiavi and nomi run in parallel under one index. Keys are trimmed and upper-cased just as
    // QUOTA is below, so padding and letter case cannot part a triangle from its model.
    QStringList chiavi;
    QStringList nomi;
    for (const QString& campo : modelli) {
        chiavi.append(campo.trimmed().toUpper());
        nomi.append(LeggiNomeModello(lavoro, campo));
    }
    const QString vuota(33, u' ');
    if (opzioni.Ordinata) {
        for (qsizetype m = 0; m < chiavi.size(); ++m) {
            righe.append(TraduciFormato("Triangoli relativi allo strato/modello %s", {nomi[m]}) +
                         QStringLiteral("§S§0§0§0§0§1"));
            double area = 0, areaIncl = 0;
            // The whole table is read again for each model, so groups follow the order of modelli
            // and rows keep table order inside them. A model without triangles still gets its
            // heading and totals of zero.
            for (int r = 0; r < t.ContaRecord(); ++r) {
                if (t.Cancellato(r) || t.LeggiTesto(r, "QUOTA").trimmed().toUpper() != chiavi[m])
                    continue;
                righe.append(RigaTriangolo(t, r, opzioni.Ridotta, pc));
                area += t.LeggiReale(r, "AREA");
                areaIncl += t.LeggiReale(r, "AREA_INCL");
            }
            righe.append(vuota);
            righe.append(RigaTotale(opzioni.Ridotta, true, area, areaIncl, decAree));
            righe.append(vuota);
        }
        return true;
    }
    double area = 0, areaIncl = 0;
    for (int r = 0; r < t.ContaRecord(); ++r) {
        if (t.Cancellato(r))
            continue;
        // The index is -1 when the triangle's model is not among those requested; such a row is
        // neither printed nor added up.
        const qsizetype m = chiavi.indexOf(t.LeggiTesto(r, "QUOTA").trimmed().toUpper());
        if (m < 0)
            continue;
        righe.append(RigaTriangolo(t, r, opzioni.Ridotta, pc) + s + nomi[m]);
        area += t.LeggiReale(r, "AREA");
        areaIncl += t.LeggiReale(r, "AREA_INCL");
    }
    // With several models no total is printed here; per-model totals come from the grouped
    // listing.
    if (chiavi.size() == 1) {
        righe.append(vuota);
        righe.append(RigaTotale(opzioni.Ridotta, false, area, areaIncl, decAree));
    }
    return true;
}

// Returns 1 when the table does not open, 2 when the dialog is cancelled, otherwise the result of
// ConcludiStampaArchivio. A failed save of the checked table is told to the user but does not stop
// the listing, which reads the table in memory.
int StampaArchivioTriangoli(int dialogo, const QString& lavoro, QStringList* modelli, int tipo,
                            int ordinata) {
    Tabella triangoli;
    if (!ApriTabellaStampa(triangoli,
                           GlobaliLavoro.CartellaLavori + lavoro + QStringLiteral(".vet"), lavoro))
        return 1;
    QStringList errori;
    if (ControllaTriangoli(lavoro, triangoli, false, errori) != 0)
        UI().MostraFinestraTesto(Traduci("Attenzione: sono stati rilevati i seguenti errori"),
                                 errori, false, QStringLiteral("TRIERRORS_") + lavoro, false);
    // The check brought the stored vertices and areas up to date: the job keeps them, as the
    // print shows them.
    if (!triangoli.Salva())
        SpiegaErroreTabella(triangoli, Traduci("Impossibile aggiornare l'archivio dei triangoli"));
    // A copy, so the caller's list changes only when one model is chosen in the dialog.
    QStringList elenco = modelli ? *modelli : QStringList();
    OpzioniStampaTriangoli opzioni{tipo == 1, ordinata != 0, true};
    if (!ScegliModelliStampa(dialogo != 0 ? &ServiziRilievo.DialogoStampaTriangoli : nullptr,
                             lavoro, modelli, elenco, opzioni.Ordinata, opzioni.Info))
        return 2;
    // The lambda refers to local variables, so it has to run before this function returns.
    return ConcludiStampaArchivio(
        triangoli, elenco,
        [&](QStringList& righe, QString& errore) {
            return RigheStampaTriangoli(triangoli, lavoro, elenco, opzioni, righe, errore);
        },
        lavoro + QStringLiteral("_Triangoli"));
}
