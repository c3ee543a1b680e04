/*
 * Lists the boundary and break lines of a job, taken from its .vec table, as text-report markup
 * with cells split by the report separator. StampaArchivioContDisc opens the table and settles
 * models and options, then hands ConcludiStampaArchivio a lambda that runs RigheStampaContDisc.
 * The builder appends column definitions, title, optional model info and finally the rows, in the
 * order the report expects. Rows are either grouped under a heading per model or mixed, with the
 * model as an extra cell.
 */
#include "survey/points/VELStampaContDisc.h"

#include "foundation/CADGlobali.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "print/FormatoRapportoTesto.h"
#include "print/StampaTesto.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELStampaPunti.h"

namespace {

// Puts the separator before each cell and none after the last, so the mixed listing can append a
// fourth cell. PA 12, PB 15 and TPL "c" give "§12§15§Contorno".
QString RigaLinea(const Tabella& t, int r) {
    const QString s(SeparatoreRapporto);
    return s + t.LeggiTesto(r, "PA").trimmed() + s + t.LeggiTesto(r, "PB").trimmed() + s +
           TipoLineaStampa(t.LeggiTesto(r, "TPL"));
}

} // namespace

QString TipoLineaStampa(const QString& tpl) {
    // The plan and the triangulation take "c" as a boundary too: the listing says what they do.
    return tpl.trimmed().toUpper() == QStringLiteral("C") ? Traduci("Contorno")
                                                          : Traduci("Discontinuità");
}

bool RigheStampaContDisc(const Tabella& t, const QString& lavoro, const QStringList& modelli,
                         bool ordinata, bool info, QStringList& righe, QString& errore) {
    // All four fields are looked up before `righe` is touched, so a missing one returns false with
    // no partial report. The width of TPL is not used further: the third column is fixed at 20.
    int pa = 0, pb = 0, quota = 0, tpl = 0;
    if (!LarghezzaCampoStampa(t, "PA", pa, errore) || !LarghezzaCampoStampa(t, "PB", pb, errore) ||
        !LarghezzaCampoStampa(t, "TPL", tpl, errore) ||
        !LarghezzaCampoStampa(t, "QUOTA", quota, errore))
        return false;
    const QString s(SeparatoreRapporto);
    // Caption keys count from 0 and report columns from 1, so titolo(0, ...) captions column 1.
    const auto titolo = [](int n, const char* predefinito) {
        return TitoloColonnaStampa(QStringLiteral("ContDiscTitoloC%1").arg(n), predefinito);
    };
    // The assignment discards what `righe` held. The declared number of columns must match both
    // the definitions below and the cells of each row: 3 when grouped, 4 when mixed.
    righe = {s + u'S' + s + (ordinata ? u'3' : u'4'),
             s + QStringLiteral("C§1§") + titolo(0, "Punto A") + s + QString::number(pa) +
                 QStringLiteral("§S§0000"),
             s + QStringLiteral("C§2§") + titolo(1, "Punto B") + s + QString::number(pb) +
                 QStringLiteral("§S§0000"),
             s + QStringLiteral("C§3§") + titolo(2, "Cont/Disc") + QStringLiteral("§20§C§0000")};
    if (!ordinata)
        righe.append(s + QStringLiteral("C§4§") + titolo(3, "Strato/Modello") + s +
                     QString::number(quota) + QStringLiteral("§S§0000"));
    righe.append(
        TraduciFormato("Stampa archivio dei contorni-discontinuità del lavoro %s", {lavoro}) +
        QStringLiteral("§C§1§0§1§0§1.5"));
    righe.append(QString(36, u' '));
    // The open table holds lines, not points, so null is passed as the points table.
    if (info && !RigheInfoStampa(nullptr, lavoro, modelli, QStringLiteral("§S§1§0§0§0§1.5§"), righe,
                                 errore))
        return false;

    // Parallel lists: nomi[m] is the display name for chiavi[m]. Keys are trimmed and in upper
    // case because QUOTA is normalised the same way before comparing.
    QStringList chiavi, nomi;
    for (const QString& campo : modelli) {
        chiavi.append(campo.trimmed().toUpper());
        nomi.append(LeggiNomeModello(lavoro, campo));
    }
    // One pass over the table per model, so groups follow the order of `modelli` and rows keep
    // table order within a group. A model without lines still gets its heading and closing blank
    // line.
    if (ordinata) {
        for (qsizetype m = 0; m < chiavi.size(); ++m) {
            righe.append(TraduciFormato("Contorni-Discontinuità relativi allo strato/modello %s",
                                        {nomi[m]}) +
                         QStringLiteral("§S§0§0§0§0§1"));
            for (int r = 0; r < t.ContaRecord(); ++r)
                if (!t.Cancellato(r) && t.LeggiTesto(r, "QUOTA").trimmed().toUpper() == chiavi[m])
                    righe.append(RigaLinea(t, r));
            righe.append(QString(33, u' '));
        }
        return true;
    }
    for (int r = 0; r < t.ContaRecord(); ++r) {
        if (t.Cancellato(r))
            continue;
        // A line whose QUOTA is not among the listed models gives -1 and is left out.
        const qsizetype m = chiavi.indexOf(t.LeggiTesto(r, "QUOTA").trimmed().toUpper());
        if (m >= 0)
            righe.append(RigaLinea(t, r) + s + nomi[m]);
    }
    return true;
}

int StampaArchivioContDisc(int dialogo, const QString& lavoro, QStringList* modelli, int ordinata) {
    Tabella linee;
    if (!ApriTabellaStampa(linee, GlobaliLavoro.CartellaLavori + lavoro + QStringLiteral(".vec"),
                           lavoro))
        return 1;
    QStringList elenco = modelli ? *modelli : QStringList();
    bool ordinate = ordinata != 0;
    bool info = true;
    if (!ScegliModelliStampa(dialogo != 0 ? &ServiziRilievo.DialogoStampaContDisc : nullptr, lavoro,
                             modelli, elenco, ordinate, info))
        return 2;
    // The lambda captures locals by reference, which holds because ConcludiStampaArchivio calls it
    // before returning.
    return ConcludiStampaArchivio(
        linee, elenco,
        [&](QStringList& righe, QString& errore) {
            return RigheStampaContDisc(linee, lavoro, elenco, ordinate, info, righe, errore);
        },
        lavoro + QStringLiteral("_ContDisc"));
}
