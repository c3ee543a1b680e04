/*
 * Turns the register of a job's section group into lines of text, either in the report markup or
 * as a fixed-width file. The entry points open the register, build the whole list of lines in
 * memory, release the register and only then hand the lines to the print or file routine. Both
 * data outputs run through PerOgniSezione, which opens the sections one after another and passes
 * names and values to two callbacks, so the outputs differ only in how they lay out a line. The
 * job name and folder come from the global job state, so that job must be current throughout.
 */
#include "survey/sections/group/VELGruppoSezStampa.h"

#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "print/FormatoRapportoTesto.h"
#include "print/StampaTesto.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/VELConsegnaFile.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/sections/computations/VELSezioniCalcola.h"
#include "survey/sections/store/VELSezioni.h"

#include <QFileInfo>
#include <QLocale>

#include <vector>

namespace {

// Some report lines below spell the separator out as § in their literals while others join their
// parts with this constant; both kinds meet in one report, so the two must remain the same
// character.
const QString S = QString(SeparatoreRapporto);

// Tells the user itself when the register does not open, so callers only return their own failure
// code and show no second message.
bool ApriRegistro(Tabella& registro) {
    if (registro.Apri(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".veg"))
        return true;
    MostraMessaggio(Traduci("Attenzione: impossibile aprire il gruppo di sezioni"),
                    MB_OK | MB_ICONWARNING);
    return false;
}

// How each field prints: its captions and report column from the section printout's table;
// a name that is none of the point's fields is a model.
CampoStampaSezione DescriviCampo(const QString& campo, const QList<CampoStampaSezione>& noti) {
    for (const CampoStampaSezione& c : noti)
        if (c.Campo == campo)
            return c;
    // Reached only for a model column: its display name is looked up in the current job and serves
    // for every caption, with a fixed width of 15 and alignment D.
    const QString nome = LeggiNomeModello(GlobaliLavoro.NomeLavoro, campo);
    return {campo, nome, QString(), nome, nome, 15, QStringLiteral("D"), true};
}

QList<CampoStampaSezione> DescriviCampi(const QStringList& campi, int decCoord, int decDist) {
    // The model lists are passed empty on purpose: the table then describes the point's own
    // fields, and DescriviCampo resolves each model by name. The result keeps the order and number
    // of `campi`, which the column numbering relies on.
    const QList<CampoStampaSezione> noti = CampiStampaSezione({}, {}, decCoord, decDist);
    QList<CampoStampaSezione> descritti;
    for (const QString& campo : campi)
        descritti.append(DescriviCampo(campo, noti));
    return descritti;
}

// The printed value of the field at `posizione` in a row: a model's elevation with the
// decimals, empty when unknown; any other field its text; empty when the section lacks the
// field (position -1).
QString Valore(const Tabella& t, int riga, int posizione, bool modello, int decCoord) {
    // Tested before any read, because the position is used directly as a field index.
    if (posizione < 0)
        return {};
    if (!modello)
        return t.LeggiTesto(riga, posizione);
    const double quota = t.LeggiReale(riga, posizione);
    return QuotaConosciuta(quota) ? QString::number(quota, 'f', decCoord) : QString();
}

// Each section of the register in order, opened: its name to `intestazione`, then the
// printed values of the fields of every row to `riga`; a section that does not open is told
// and passed over.
template <class Intestazione, class Riga>
void PerOgniSezione(const Tabella& registro, const QList<CampoStampaSezione>& campi, int decCoord,
                    Intestazione intestazione, Riga riga) {
    // Deleted records keep their place in the register until it is packed, so they are counted by
    // the loop and skipped one by one.
    for (int r = 0; r < registro.ContaRecord(); ++r) {
        if (registro.Cancellato(r))
            continue;
        const QString nome = NomeSezioneRegistro(registro.LeggiTesto(r, "SEZIONE"));
        Tabella sezione;
        if (!sezione.Apri(FileSezione(nome))) {
            MostraMessaggio(TraduciFormato("Attenzione: impossibile aprire la sezione %s", {nome}),
                            MB_OK | MB_ICONWARNING);
            continue;
        }
        intestazione(nome);
        // The fields are found once per section: the rows are many.
        std::vector<int> posizioni;
        std::vector<bool> modelli;
        for (const CampoStampaSezione& campo : campi) {
            posizioni.push_back(sezione.PosizioneCampo(campo.Campo));
            // Elevations are recognised by the field name alone; this decides whether Valore reads
            // a number and formats it or takes the stored text.
            modelli.push_back(campo.Campo.startsWith(QStringLiteral("QUOTA")));
        }
        // One list is reused for every row of the section, so the `riga` callback must use the
        // values before it returns and not keep a reference to them.
        QStringList valori(campi.size());
        for (int p = 0; p < sezione.ContaRecord(); ++p) {
            for (size_t i = 0; i < posizioni.size(); ++i)
                valori[qsizetype(i)] = Valore(sezione, p, posizioni[i], modelli[i], decCoord);
            riga(valori);
        }
    }
}

// A cell of the text file: the value left-aligned in `larghezza`; one that does not fit
// fills the cell with "*".
QString Cella(const QString& valore, int larghezza) {
    // With a width of 7, "12.50" is padded with two blanks, while the eight characters of
    // "1234.567" give "*******". A value exactly as long as the width still fits.
    return valore.size() > larghezza ? QString(larghezza, u'*')
                                     : RiempiADestra(valore, larghezza, u' ');
}

} // namespace

bool ModelliGruppoSez(const QString& nomeLavoro, QStringList& colonne, QStringList& nomi) {
    // Cleared before the register is read, so a failure leaves `colonne` empty. On success entry i
    // of `colonne` belongs to entry i of `nomi`.
    colonne.clear();
    if (!LeggiNomiModelliGruppoSezioni(nomeLavoro, nomi))
        return false;
    for (const QString& nome : nomi)
        colonne.append(CercaCampoModello(nullptr, nomeLavoro, nome));
    return true;
}

QString FileStampaGruppoSez() {
    return StatoCAD.CartellaTesti + GlobaliLavoro.NomeLavoro + u'_' + Traduci("GruppoSezioni") +
           ".txt";
}

QStringList RigheListaGruppoSez(const Tabella& registro, const QString& lavoro) {
    // The 5 announces the number of columns: it has to agree with the five column lines that
    // follow and with the five values written in each row.
    QStringList righe{S + "S" + S + "5" + S};
    for (const char* colonna :
         {"§C§1§Numero§5§I§0000§", "§C§2§Nome;Sezione§20§S§0000§", "§C§3§Numero;Punti§10§D§0000§",
          "§C§4§Tipo§5§D§0000§", "§C§5§Data§10§C§0000§"})
        righe.append(Traduci(colonna));
    righe.append(TraduciFormato("Stampa gruppo di sezioni del lavoro %s", {lavoro}) +
                 QStringLiteral("§C§1§0§0§0§1.5§"));
    for (int r = 0; r < registro.ContaRecord(); ++r) {
        if (registro.Cancellato(r))
            continue;
        const QString sezione = registro.LeggiTesto(r, "SEZIONE").trimmed();
        const QString percorso = GlobaliLavoro.CartellaLavori + sezione;
        // Stays -1 in the printed list when the section does not open, which tells it apart from a
        // section that opens with 0 points.
        int punti = -1;
        if (Tabella t; t.Apri(percorso))
            punti = t.ContaRecord();
        const QFileInfo file(percorso);
        const QString data =
            file.exists() ? QLocale().toString(file.lastModified().date(), QLocale::ShortFormat)
                          : QStringLiteral("--------");
        // The number is the register's record number and not a running count, so deleted records
        // leave gaps in the printed sequence.
        righe.append(S + QString::number(Tabella::Recno(r)) + S + sezione + S +
                     QString::number(punti) + S + registro.LeggiTesto(r, "ORIGINE") + S + data + S);
    }
    return righe;
}

bool StampaListaGruppoSez() {
    Tabella registro;
    QStringList righe;
    {
        // The block ends the hourglass's life before the report starts; the lines are declared
        // outside it because they outlive the register.
        Clessidra clessidra;
        if (!ApriRegistro(registro))
            return true;
        righe = RigheListaGruppoSez(registro, GlobaliLavoro.NomeLavoro);
        // Let go before the report's dialog, which waits on the user.
        registro.Abbandona();
    }
    StampaRapportoTesto(righe);
    return false;
}

QStringList CampiFormatoGruppoSez(int formato) {
    QStringList colonne, nomi;
    // The result can be ignored because a register that does not open leaves `colonne` empty: the
    // format then has just its three fixed fields. Any `formato` other than 1 gives the distance
    // fields.
    ModelliGruppoSez(GlobaliLavoro.NomeLavoro, colonne, nomi);
    return QStringList{"PUNTO"} +
           (formato == 1 ? QStringList{"EST", "NORD"} : QStringList{"DPROG", "DPARZ"}) + colonne;
}

QStringList RigheStampaDatiGruppoSez(const Tabella& registro, const QString& lavoro,
                                     const QStringList& nomiCampi, int decCoord, int decDist) {
    const QList<CampoStampaSezione> campi = DescriviCampi(nomiCampi, decCoord, decDist);
    // The first line gives the column count, then comes one C line per column numbered from 1. Row
    // values carry no column number, so they are matched by order and must follow `campi` exactly.
    QStringList righe{S + 'S' + S + QString::number(campi.size())};
    for (qsizetype i = 0; i < campi.size(); ++i)
        righe.append(S + 'C' + S + QString::number(i + 1) + S + campi[i].Titolo + S +
                     QString::number(campi[i].Larghezza) + S + campi[i].Allineamento + S +
                     QStringLiteral("0000"));
    righe << TraduciFormato("Stampa gruppo di sezioni del lavoro %s", {lavoro}) +
                 QStringLiteral("§C§1§0§0§0§1.5")
          << QString(22, u' ');
    PerOgniSezione(
        registro, campi, decCoord,
        [&](const QString& nome) {
            righe.append(TraduciFormato("Stampa dati sezione %s", {nome}) +
                         QStringLiteral("§C§1§0§0§0§1.4"));
        },
        [&](const QStringList& valori) {
            // The row opens with a separator and each value closes with one, so an empty value
            // still holds its column: the values A, empty and B give three cells between four
            // separators.
            QString riga = S;
            for (const QString& valore : valori)
                riga += valore + S;
            righe.append(riga);
        });
    return righe;
}

QStringList RigheFileDatiGruppoSez(const Tabella& registro, const QString& lavoro,
                                   const QStringList& nomiCampi, int decCoord) {
    // Only the field name and the file title of each description are used in this output; the
    // column width is computed below and is the same for all fields.
    const QList<CampoStampaSezione> campi = DescriviCampi(nomiCampi, decCoord, decCoord);
    const int n = int(campi.size());
    // Each column takes w characters and one blank, and n of them must fit in 81, the last blank
    // falling outside the 80 of the titles. Five fields give 76 / 5 = 15, so 5 x 16 = 80; three
    // give 78 / 3 = 26, so 81 with the final blank. The test on n avoids a division by zero.
    const int w = n > 0 ? (81 - n) / n : 0;
    QStringList righe{
        CentraTitolo(TraduciFormato("Stampa gruppo di sezioni del lavoro %s", {lavoro}), 80),
        QString()};
    QString titoli;
    for (const CampoStampaSezione& campo : campi)
        titoli += CentraTesto(campo.TitoloFile, w, u' ') + u' ';
    righe.append(titoli);
    PerOgniSezione(
        registro, campi, decCoord,
        [&](const QString& nome) {
            righe << QString()
                  << CentraTitolo(TraduciFormato("Stampa dati sezione %s", {nome}), 80);
        },
        [&](const QStringList& valori) {
            QString riga;
            riga.reserve(qsizetype(valori.size()) * (w + 1));
            for (const QString& valore : valori)
                riga += Cella(valore, w) + u' ';
            righe.append(riga);
        });
    return righe;
}

int StampaDatiGruppoSez(QStringList campi) {
    // Fixed before `campi` is filled from the ticks, since afterwards the two cases could no
    // longer be told apart.
    const bool fisso = !campi.isEmpty();
    SceltaStampaSezione scelta;
    // The dialog comes before the register is opened, so cancelling leaves nothing to release. The
    // value returned on cancel equals the mode the dialog was given.
    if (!ServiziRilievo.DialogoStampaGruppoSez(fisso ? 2 : 1, scelta))
        return fisso ? 2 : 1;
    if (!fisso) {
        QStringList colonne, nomi;
        ModelliGruppoSez(GlobaliLavoro.NomeLavoro, colonne, nomi);
        // The ticks are matched to fields by position, so this list must have the order the dialog
        // shows. The decimals are 0 because only the field names are taken from it.
        const QList<CampoStampaSezione> tutti = CampiStampaSezione(colonne, nomi, 0, 0);
        for (qsizetype i = 0; i < tutti.size(); ++i)
            if (scelta.Spuntati.value(i))
                campi.append(tutti[i].Campo);
    }
    Tabella registro;
    if (!ApriRegistro(registro))
        return 3;
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    QStringList righe;
    {
        Clessidra clessidra;
        // Type 0 builds markup for the report printer and any other type builds the plain file;
        // the same test further down must pick the matching output, as the two kinds of line are
        // not interchangeable.
        righe =
            scelta.TipoStampa == 0
                ? RigheStampaDatiGruppoSez(registro, lavoro, campi, scelta.DecCoord, scelta.DecDist)
                : RigheFileDatiGruppoSez(registro, lavoro, campi, scelta.DecCoord);
        // Let go before the report's dialog, which waits on the user.
        registro.Abbandona();
    }
    // The PDF without a printer is named as the text file.
    if (scelta.TipoStampa == 0) {
        StampaRapportoTesto(righe, QFileInfo(FileStampaGruppoSez()).completeBaseName());
        return 0;
    }
    ConsegnaFileStampa(FileStampaGruppoSez(), righe, false, QString());
    return 0;
}
