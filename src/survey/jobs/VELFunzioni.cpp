/*
 * Keeps the current job's state in one shared record and derives from it the job's settings file,
 * drawing, jobs archive and section register. The jobs folder and job name must be set in that
 * record before the path, drawing and archive routines run, since they read them at each call. The
 * drawing path and the two colours are stored copies, so they need loading again after the job or
 * the settings change. The point searches use none of this state and work on a table the caller
 * has already opened.
 */
#include "survey/jobs/VELFunzioni.h"

#include "foundation/CADGlobali.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELLavori.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

TGlobaliLavoro GlobaliLavoro;

namespace {

// These widths are how an outdated table is recognised. They must equal the widths in the GENERALE
// and GRUPPO_SEZ structures, or each update would restructure the table again.
constexpr int LarghezzaNomeLavoro = 30;
constexpr int LarghezzaNomeSezione = 40;

// Width of the field in the table; 0 when the table does not open or lacks the field.
int LarghezzaCampo(const QString& percorso, const QString& campo) {
    Tabella tabella;
    if (ApriTabella(tabella, percorso) != 0)
        return 0;
    const int posizione = tabella.PosizioneCampo(campo);
    const int larghezza = posizione < 0 ? 0 : tabella.Struttura()[posizione].Larghezza;
    // The width is copied out first, and the table is closed whether or not the field was found.
    ChiudiTabella(tabella);
    return larghezza;
}

// Archives of older editions kept job names 20 wide; a folder without an archive gets a
// new one, so that the first job created there has somewhere to be recorded.
void AggiornaArchivioLavori() {
    const QString archivio = ArchivioLavori();
    if (!QFileInfo(RisolviPercorso(GlobaliLavoro.CartellaLavori)).isDir())
        return;
    if (!EsisteFile(archivio)) {
        CreaTabellaDaStruct("GENERALE", archivio);
        return;
    }
    if (LarghezzaCampo(archivio, "NOME") != LarghezzaNomeLavoro)
        RistrutturaTabella(archivio, "GENERALE", Traduci("Archivio dei lavori"), false);
}

// Only a current job has a section register; "?" means none has been chosen yet.
void AggiornaRegistroSezioni() {
    const QString lavoro = GlobaliLavoro.NomeLavoro.trimmed();
    if (lavoro.isEmpty() || lavoro == "?")
        return;
    // Plain concatenation, so the folder must end in a separator. A register that does not open
    // reads as width 0, which differs from 40 and also leads to the restructuring.
    const QString registro = GlobaliLavoro.CartellaLavori + lavoro + ".veg";
    if (LarghezzaCampo(registro, "SEZIONE") != LarghezzaNomeSezione)
        RistrutturaTabella(registro, "GRUPPO_SEZ", Traduci("Archivio delle sezioni"), false);
}

} // namespace

bool LavoroImpostato() {
    const QString nome = GlobaliLavoro.NomeLavoro.trimmed();
    return !nome.isEmpty() && nome != QLatin1String("?");
}

QString FileImpostazioniRilievo() {
    return StatoCAD.CartellaProgramma + StatoCAD.FileImpostazioniRilievo;
}

QString FileImpostazioniDelLavoro(const QString& lavoro) {
    return RisolviPercorso(lavoro + '.' + QLatin1String(EstensioneImpostazioniLavoro));
}

QString FileImpostazioniLavoro() {
    return FileImpostazioniDelLavoro(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro);
}

void CaricaColoriContDisc() {
    GlobaliLavoro.ColoreContorni = ZovIni::ColoreContorni.Valore();
    GlobaliLavoro.ColoreDiscontinuita = ZovIni::ColoreDiscontinuita.Valore();
}

QString DisegnoDelLavoro(const QString& nomeLavoro) {
    const QString lavoro = nomeLavoro.trimmed();
    if (lavoro.isEmpty() || lavoro == "?")
        return QString();
    const QDir cartella(RisolviPercorso(StatoCAD.CartellaDisegni));
    // For job "ABC" this is "_ABC.DXF", 8 characters, so a match has 10: "XY_abc.dxf" qualifies,
    // "X_ABC.dxf" does not.
    const QString atteso = "_" + lavoro + ".DXF";
    QFileInfoList candidati;
    for (const QFileInfo& info : cartella.entryInfoList(QDir::Files)) {
        const QString nome = info.fileName();
        if (nome.size() == atteso.size() + 2 &&
            nome.mid(2).compare(atteso, Qt::CaseInsensitive) == 0)
            candidati.append(info);
    }
    // The drawing saved last is the one the job's work stands on.
    std::stable_sort(
        candidati.begin(), candidati.end(),
        [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
    return candidati.isEmpty() ? QString() : candidati.first().filePath();
}

void CercaDisegnoLavoro() {
    GlobaliLavoro.FileDisegnoLavoro = DisegnoDelLavoro(GlobaliLavoro.NomeLavoro);
}

bool AggiornaStrutturaArchivi() {
    AggiornaArchivioLavori();
    AggiornaRegistroSezioni();
    return false;
}

int CercaPuntoPerCoordinate(const Tabella& punti, QString& nome, double est, double nord) {
    // The index counts deleted rows too, so the result is a position in the table, not a rank
    // among live points. Coordinates compare without tolerance: 100.001 does not match 100.
    for (int riga = 0; riga < punti.ContaRecord(); ++riga)
        if (!punti.Cancellato(riga) && punti.LeggiReale(riga, "EST") == est &&
            punti.LeggiReale(riga, "NORD") == nord) {
            nome = punti.LeggiTesto(riga, "NUM");
            return riga;
        }
    return -1;
}

int CercaRigaPuntoPerNome(const Tabella& punti, const QString& nome) {
    // The comparison is case-sensitive and trims nothing: "p1" does not find "P1".
    for (int riga = 0; riga < punti.ContaRecord(); ++riga)
        if (!punti.Cancellato(riga) && punti.LeggiTesto(riga, "NUM") == nome)
            return riga;
    return -1;
}
