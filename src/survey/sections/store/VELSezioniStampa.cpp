/*
 * Builds the two printouts of the sections as lists of text lines and hands them to the report
 * printer or to a text file. The list of sections goes from a folder search through a sort to one
 * markup row per table. The data of one section goes from the dialog's choice to an open table,
 * from the full field list to the fields of the layout, and then to one of two line builders that
 * share the same cell text. The builders only return lines, while the functions that talk to the
 * user ask, print, save and report errors. The order of the full field list matters throughout,
 * since the ticks of the dialog refer to it by position.
 */
#include "survey/sections/store/VELSezioniStampa.h"

#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/ElencoFile.h"
#include "foundation/FileTesto.h"
#include "foundation/Messaggi.h"
#include "foundation/VettoriVarianti.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "print/FormatoRapportoTesto.h"
#include "print/REMain.h"
#include "print/StampaTesto.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/sections/store/VELSezioni.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The markup literals below spell this separator out as §, so the two must stay the same
// character.
const QString S = QString(SeparatoreRapporto);

// One section file of the list: ElencaFile's item.
struct FileSezioneElenco {
    QString Percorso;
    qint64 Dimensione = 0;
    QDateTime Data;
};

// The locale's long time without the time zone, which a list of files does not need.
QString OraLunga(const QTime& ora) {
    // The pattern also takes the blanks before the zone letters: "HH:mm:ss t" becomes "HH:mm:ss".
    // The trim below covers a format that begins with the zone.
    QString formato = QLocale().timeFormat(QLocale::LongFormat);
    formato.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return QLocale().toString(ora, formato.trimmed());
}

// The files in the order of the key: for each position, every later file whose key is
// smaller takes its place in turn.
void OrdinaPerScambio(QList<FileSezioneElenco>& file, int ordine) {
    // The comparison is strict, so equal keys are not exchanged with each other, yet they can
    // still change order: sizes 2a, 2b, 1 become 1, 2b, 2a, because 2a trades places with 1.
    const auto maggiore = [ordine](const FileSezioneElenco& a, const FileSezioneElenco& b) {
        if (ordine == 2)
            return a.Dimensione > b.Dimensione;
        if (ordine == 3)
            return a.Data > b.Data;
        // Any other value of the order falls back to the full path, compared case-sensitively by
        // character code.
        return a.Percorso > b.Percorso;
    };
    // After each turn of i the smallest remaining file stands at i. Writing the bound as i + 1
    // lets an empty or one-item list pass straight through.
    for (qsizetype i = 0; i + 1 < file.size(); ++i)
        for (qsizetype e = i + 1; e < file.size(); ++e)
            if (maggiore(file[i], file[e]))
                std::swap(file[i], file[e]);
}

// An unknown elevation gives an empty cell, so the number that marks it as unknown is not printed
// as a height. With 3 decimals, 12.5 gives "12.500".
QString CellaModello(const Tabella& t, int riga, const QString& campo, int decimali) {
    const double quota = t.LeggiReale(riga, campo);
    return QuotaConosciuta(quota) ? QString::number(quota, 'f', decimali) : QString();
}

// Decimals are applied here to model columns alone; for the others the table's own text goes out
// and any rounding is left to the "R" alignment, which only the printer's markup carries.
QString Cella(const Tabella& t, int riga, const CampoStampaSezione& campo, int decCoord) {
    return campo.Modello ? CellaModello(t, riga, campo.Campo, decCoord)
                         : t.LeggiTesto(riga, campo.Campo);
}

} // namespace

QStringList RigheListaSezioni(bool soloLavoro, int ordine) {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    QVariant lista;
    CreaVettore(lista);
    // The underscore in the job's mask keeps out jobs whose name merely begins the same way: for
    // job AB, AB_1.vez matches and ABC_1.vez does not. The folder is joined without a separator,
    // so it must already end with one.
    ElencaFile(lista,
               GlobaliLavoro.CartellaLavori +
                   (soloLavoro ? lavoro + QStringLiteral("_*.vez") : QStringLiteral("*.vez")),
               QStringLiteral("T"));
    QList<FileSezioneElenco> file;
    for (const QVariant& voce : lista.toList()) {
        const QVariantList campi = voce.toList();
        // Fields 1, 3 and 4 are read as path, size and date, so an item needs at least five; one
        // whose field 2 contains a D is left out.
        if (campi.size() > 4 && !campi[2].toString().contains(u'D'))
            file.append({campi[1].toString(), campi[3].toLongLong(), campi[4].toDateTime()});
    }
    OrdinaPerScambio(file, ordine);
    // The 5 of the first line, the five C lines and the five cells of each row below must change
    // together.
    QStringList righe{
        S + 'S' + S + '5' + S,
        S + QStringLiteral("C§1§") + Traduci("Nome;Sezione") + QStringLiteral("§20§S§0000§"),
        S + QStringLiteral("C§2§") + Traduci("Numero;Punti") + QStringLiteral("§10§D§0000§"),
        S + QStringLiteral("C§3§") + Traduci("Dimensione;File") + QStringLiteral("§10§D§0000§"),
        S + QStringLiteral("C§4§") + Traduci("Data") + QStringLiteral("§10§C§0000§"),
        S + QStringLiteral("C§5§") + Traduci("Ora") + QStringLiteral("§10§C§0000§"),
        (soloLavoro
             ? TraduciFormato("Stampa sezioni lavoro %s", {lavoro})
             : TraduciFormato("Stampa sezioni esistenti in %s", {GlobaliLavoro.CartellaLavori})) +
            QStringLiteral("§C§1§0§0§0§1.5§")};
    for (const FileSezioneElenco& f : file) {
        int punti = -1;
        {
            // The block ends the table's life before the next file's turn, so this loop holds one
            // table at a time however long the list is.
            Tabella t;
            if (t.Apri(f.Percorso))
                punti = t.ContaRecord();
        }
        // The cells follow the order of the C lines: name without folder, points, size, date,
        // time.
        righe.append(S + QFileInfo(f.Percorso).fileName() + S + QString::number(punti) + S +
                     QString::number(f.Dimensione) + S +
                     QLocale().toString(f.Data.date(), QLocale::ShortFormat) + S +
                     OraLunga(f.Data.time()) + S);
    }
    return righe;
}

void StampaListaSezioni(int ordine) {
    const bool soloLavoro =
        MostraMessaggio(Traduci("Si desidera la stampa solo del lavoro impostato?"),
                        MB_YESNO | MB_ICONQUESTION) == IDYES;
    QStringList righe;
    {
        // The hourglass covers only the building of the lines, which opens every table listed; the
        // question before it and the report after it stay outside.
        Clessidra clessidra;
        righe = RigheListaSezioni(soloLavoro, ordine);
    }
    StampaRapportoTesto(righe);
}

QList<CampoStampaSezione> CampiStampaSezione(const QStringList& modelli, const QStringList& nomi,
                                             int decCoord, int decDist) {
    // With 3 decimals this gives "R3".
    const QString coordinate = QStringLiteral("R") + QString::number(decCoord);
    const QString distanze = QStringLiteral("R") + QString::number(decDist);
    QList<CampoStampaSezione> campi{
        {"PUNTO", Traduci("Numero punto"), "NumP", Traduci("Num.;punto"), Traduci("Num. punto"), 5,
         "D"},
        {"PUNTOBC", Traduci("Nome punto"), "NomeP", Traduci("Nome;punto"), Traduci("Nome punto"), 7,
         "S"},
        {"EST", Traduci("Est"), "Est", Traduci("Est"), Traduci("Est"), 15, coordinate},
        {"NORD", Traduci("Nord"), "Nord", Traduci("Nord"), Traduci("Nord"), 15, coordinate},
    };
    for (qsizetype k = 0; k < modelli.size(); ++k) {
        // A model with no entry in the list of names is captioned with its column name.
        const QString nome = nomi.value(k, modelli[k]);
        // The key is numbered by position, Q0, Q1 and so on, so it belongs to the place in the
        // list and not to a given model. The alignment is a plain "D" because the cell's text
        // already has its decimals.
        campi.append({modelli[k], nome, QStringLiteral("Q") + QString::number(k), nome, nome, 15,
                      "D", true});
    }
    // The ticks are matched to this list by index: a field added, removed or moved here shifts the
    // meaning of every later tick, so the dialog's list must follow.
    campi << CampoStampaSezione{"DPARZ",
                                Traduci("Distanza parziale"),
                                "DistParz",
                                Traduci("Dist.;parz."),
                                Traduci("Dist. parz."),
                                15,
                                distanze}
          << CampoStampaSezione{"DPROG",
                                Traduci("Distanza progressiva"),
                                "DistProg",
                                Traduci("Dist.;progr."),
                                Traduci("Dist. progr."),
                                15,
                                distanze}
          << CampoStampaSezione{"EXP_EST",
                                Traduci("Espressione Est"),
                                "ExpEst",
                                Traduci("Espr.;Est"),
                                Traduci("Espr. Est"),
                                18,
                                "S"}
          << CampoStampaSezione{"EXP_NORD",
                                Traduci("Espressione Nord"),
                                "ExpNord",
                                Traduci("Espr.;Nord"),
                                Traduci("Espr. Nord"),
                                18,
                                "S"}
          << CampoStampaSezione{"EXP_D_PROG",
                                Traduci("Espressione dist. progressiva"),
                                "ExpDProg",
                                Traduci("Espr. dist.;progr."),
                                Traduci("Espr. dist. progr."),
                                18,
                                "S"}
          << CampoStampaSezione{
                 "NOTA", Traduci("Nota"), "Nota", Traduci("Nota"), Traduci("Nota"), 20, "S"};
    return campi;
}

QList<CampoStampaSezione> CampiFormatoSezione(int formato, const QList<CampoStampaSezione>& tutti,
                                              const QList<bool>& spuntati) {
    QList<CampoStampaSezione> campi;
    // Looks a field up by its table name; a name that is not in the list adds nothing.
    const auto aggiungi = [&](const char* nome) {
        for (const CampoStampaSezione& c : tutti)
            if (c.Campo == QLatin1String(nome))
                campi.append(c);
    };
    if (formato == 1) {
        // Positions beyond the end of the ticks read as not ticked, and with no ticks at all the
        // result is empty.
        for (qsizetype i = 0; i < tutti.size(); ++i)
            if (spuntati.value(i))
                campi.append(tutti[i]);
        return campi;
    }
    aggiungi("PUNTO");
    if (formato == 2) {
        aggiungi("EST");
        aggiungi("NORD");
    } else {
        // The progressive distance comes first here, the reverse of the full list.
        aggiungi("DPROG");
        aggiungi("DPARZ");
    }
    // Every model follows the fixed fields, in list order: with two models, layouts 2 and 3 both
    // give five columns.
    for (const CampoStampaSezione& c : tutti)
        if (c.Modello)
            campi.append(c);
    return campi;
}

QStringList RigheStampaDatiSezione(const Tabella& sezione, const QString& nome,
                                   const QList<CampoStampaSezione>& campi, int decCoord) {
    QStringList righe{S + 'S' + S + QString::number(campi.size())};
    // Columns are numbered from 1: a first field captioned "Num.;punto" with width 5 gives
    // "§C§1§Num.;punto§5§D§0000".
    for (qsizetype i = 0; i < campi.size(); ++i)
        righe.append(S + 'C' + S + QString::number(i + 1) + S + campi[i].Titolo + S +
                     QString::number(campi[i].Larghezza) + S + campi[i].Allineamento + S +
                     QStringLiteral("0000"));
    righe.append(TraduciFormato("Stampa dati sezione %s", {nome}) +
                 QStringLiteral("§C§1§0§0§0§1.5"));
    for (int r = 0; r < sezione.ContaRecord(); ++r) {
        // A separator opens the row and closes each cell, so an empty cell still holds its place
        // and the later values stay under their captions.
        QString riga = S;
        for (const CampoStampaSezione& campo : campi)
            riga += Cella(sezione, r, campo, decCoord) + S;
        righe.append(riga);
    }
    return righe;
}

QStringList RigheFileDatiSezione(const Tabella& sezione, const QString& nome,
                                 const QList<CampoStampaSezione>& campi, int decCoord) {
    const int n = int(campi.size());
    // Each column is followed by one blank, so n columns fill at most 81 characters, the last one
    // blank: 3 columns get 78 / 3 = 26 each, and 3 x 27 = 81. Without fields the test avoids a
    // division by zero.
    const int base = n > 0 ? (81 - n) / n : 0;
    // A value longer than the column widens it: a cut number would be a wrong number.
    QList<QStringList> celle;
    QList<int> larghezze(n, base);
    // All the cells are read before any line is written, because a column's width is known only
    // after the last row. Captions do not count towards it.
    for (int r = 0; r < sezione.ContaRecord(); ++r) {
        QStringList riga;
        for (int i = 0; i < n; ++i) {
            riga.append(Cella(sezione, r, campi[i], decCoord));
            larghezze[i] = std::max(larghezze[i], int(riga.last().size()));
        }
        celle.append(riga);
    }
    QStringList righe{CentraTitolo(TraduciFormato("Stampa dati sezione %s", {nome}), 80),
                      QString()};
    QString titoli;
    // Captions use the same widths and the same trailing blank as the values, which keeps them
    // above their columns.
    for (int i = 0; i < n; ++i)
        titoli += CentraTesto(campi[i].TitoloFile, larghezze[i], u' ') + u' ';
    righe.append(titoli);
    for (const QStringList& riga : celle) {
        QString testo;
        for (int i = 0; i < n; ++i)
            testo += RiempiASinistra(riga[i], larghezze[i], u' ') + u' ';
        righe.append(testo);
    }
    return righe;
}

int StampaDatiSezione(int formato) {
    // Checked before the dialog opens, since the field selection would treat any number other than
    // 1 and 2 as layout 3.
    if (formato < 1 || formato > 3) {
        MostraMessaggio(Traduci("Operazione sconosciuta") + u'\n' +
                            Traduci("Impossibile continuare"),
                        MB_OK | MB_ICONWARNING);
        return 2;
    }
    SceltaStampaSezione scelta;
    if (!ServiziRilievo.DialogoStampaSezione(formato, scelta))
        return 1;
    Tabella sezione;
    if (!sezione.Apri(FileSezione(scelta.NomeSez))) {
        MostraMessaggio(Traduci("Attenzione: impossibile aprire la sezione"),
                        MB_OK | MB_ICONWARNING);
        return 3;
    }
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    // Models and their names are read from the table, so it must be open by now; both lists go
    // together into the field list, paired by position.
    const QStringList modelli = LeggiModelliSezione(&sezione, scelta.NomeSez);
    const QList<CampoStampaSezione> campi = CampiFormatoSezione(
        formato,
        CampiStampaSezione(modelli, LeggiNomiModelliSezione(&sezione, scelta.NomeSez, lavoro),
                           scelta.DecCoord, scelta.DecDist),
        scelta.Spuntati);
    QStringList righe;
    {
        Clessidra clessidra;
        // Any print type other than 0 takes the text file's path, here and below. The lines hold
        // their own text, so the table is no longer needed once they are built.
        righe = scelta.TipoStampa == 0
                    ? RigheStampaDatiSezione(sezione, scelta.NomeSez, campi, scelta.DecCoord)
                    : RigheFileDatiSezione(sezione, scelta.NomeSez, campi, scelta.DecCoord);
        // Let go before the report's dialog, which waits on the user.
        sezione.Abbandona();
    }
    // The PDF without a printer and the text file are named after the section.
    const QString nome = lavoro + u'_' + scelta.NomeSez;
    if (scelta.TipoStampa == 0) {
        StampaRapportoTesto(righe, nome);
        return 0;
    }
    // The name is joined directly to the folder, which must therefore end with a separator.
    const QString file = StatoCAD.CartellaTesti + nome + ".txt";
    if (!SalvaRighe(file, righe)) {
        MostraErrore(TraduciFormato("Impossibile scrivere il file %s", {file}),
                     MB_OK | MB_ICONERROR);
        return 0;
    }
    // Reached only once the file is written. The columns are lined up with blanks, so they need a
    // fixed-width font to stay straight.
    ApriFileEditor(file, QStringLiteral("Courier New"), true, true);
    return 0;
}
