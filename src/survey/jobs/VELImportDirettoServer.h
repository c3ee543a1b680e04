#pragma once
// The exchange of jobs between the computers of a group through the group's folder on the
// exchange server, without its window (TFinImportDirettoServer shows it).
//
// A computer is known by its machine code. The groups list VelmarCMList.INI, at the server's
// exchange root, has one section per group, keys M_1, M_2 ... for its office workstations and
// T_1, T_2 ... for its machines, each value a name and a code joined by ";". The group's
// folder (root + group + "/") holds one folder per job with the job's files under their local
// names. Every operation stops at its first failure, keeping what it did before it; a
// download never leaves a job half replaced.
#include <QString>
#include <QStringList>

class TConnServer;

// The file whose first eight hexadecimal digits, read as an unsigned number, give the
// machine code: this system's machine identity.
inline constexpr const char* FileIdentitaPredefinito = "/etc/machine-id";
extern QString FileIdentitaMacchina;

// The machine code in decimal ("1234abcd..." gives "305441741"); empty when the identity
// cannot be read.
QString CodiceMacchina();

// Where the groups list is kept while an operation uses it: the program folder.
QString FileListaGruppiLocale();

// The group of the code in the groups list `file`: the one whose office or machine entries
// hold it (both, when both do, must be the same group); empty when the list is missing or
// damaged, the code is in none, in two groups, or twice among office (or machine) entries.
QString CercaGruppo(const QString& file, const QString& codice);
// The group's office ("M") and machine ("T") entries, as "name;code", in file order.
void LeggiGruppo(const QString& file, const QString& gruppo, QStringList& ufficio,
                 QStringList& macchine);
// Every office and machine entry of the other groups.
QStringList LeggiAltriGruppi(const QString& file, const QString& gruppo);
// Rewrites the group's section as M_1 ... from `ufficio` then T_1 ... from `macchine`; the
// other sections stay as they are. False when the list could not be written.
bool ScriviGruppo(const QString& file, const QString& gruppo, const QStringList& ufficio,
                  const QStringList& macchine);
// Why a group member's entry cannot be accepted, as the editor tells it; empty when it can.
// `codiciGruppo` are the codes of the list being edited, the edited row's left out.
QString ControllaVoceGruppo(const QString& nome, const QString& codice,
                            const QStringList& altriGruppi, const QStringList& codiciGruppo);

// A name from the server or a job's name may become a local file name: not empty, neither
// "." nor "..", no "/" or "\".
bool NomeFileSicuro(const QString& nome);
// The files that an upload of the job sends from `cartella`, by name: every <job>.*, its
// settings files <job>_* that belong to no other job (no <same name>.VEW beside them),
// its sections <job>_nnn.VEZ, its class tables <job>_{Q,P,S,R}[1|2].CLS and its references
// <job>_1.REF and <job>_2.REF: never the files of a job <job>_2.
QStringList FileLavoroDaInviare(const QString& cartella, const QString& lavoro);
// The jobs of the jobs archive that have a points table in the jobs folder, by file name.
QStringList ElencaLavoriLocali();

// The exchange of one group. Each operation opens its own connection and closes it.
class ScambioLavoriServer {
  public:
    explicit ScambioLavoriServer(const QString& gruppo) : Gruppo(gruppo) {}

    // The groups list from the server into FileListaGruppiLocale(), and back; a failed
    // transfer leaves no local copy.
    bool ScaricaListaGruppi();
    bool InviaListaGruppi();
    static void EliminaListaGruppi();

    QString CartellaGruppo() const;
    // Makes the group's folder (a folder already there is no failure).
    void CreaCartellaGruppo() const;
    // The job folders of the group's folder (the entries without "."); false when it cannot
    // be listed.
    bool ElencaLavoriServer(QStringList& lavori);
    // Each job's files, then its folder, removed from the server.
    bool EliminaLavori(const QStringList& lavori);
    // Each job's files downloaded and put in the jobs folder; a job missing from the jobs
    // archive (`locali` lists those present) is loaded first through the job load.
    bool ScaricaLavori(const QStringList& lavori, const QStringList& locali);
    // Each job's files sent into its folder on the server.
    bool InviaLavori(const QStringList& lavori);

    // Why the last operation failed, in Italian.
    const QString& Errore() const { return UltimoErrore; }

  private:
    bool Fallisce(const QString& motivo);
    // The job's folder on the server, for a job name that may become a local one, and with
    // `nomi` its listing.
    bool CartellaLavoro(TConnServer& conn, const QString& lavoro, QString& cartella,
                        QStringList* nomi);
    bool ImportaLavoroScaricato(const QString& intermedia, const QString& lavoro,
                                const QStringList& file, bool nuovo);
    QString Gruppo;
    QString UltimoErrore;
};
