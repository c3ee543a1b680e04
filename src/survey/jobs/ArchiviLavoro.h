#pragma once
// The job's points and boundary/break-line tables as the commands that add to them hold them
// open: hashed by name and position, so that a command placing many points or lines finds the
// record the plain scans would find (the first point at a position, the first line joining
// two names) without scanning the table again for each one.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class Tabella;

// A new point of the open points table named `nome` at (x, y), every model column of `modelli`
// at the unknown elevation 999999.999; its row.
int AggiungiPuntoSenzaQuote(Tabella& punti, const QStringList& modelli, const QString& nome,
                            double x, double y);

// The open points table of a job with its names and positions hashed: the first free
// number, the point at a position (EST and NORD to three decimals) and the append of a
// point with every model unknown.
class ArchivioPunti {
  public:
    ArchivioPunti(Tabella& punti, const QStringList& modelli);
    // prefisso + n + suffisso for the first of n = 1, 2 ... that no point is named exactly
    // (trimmed).
    QString NomeLibero(const QString& prefisso = QString(), const QString& suffisso = QString());
    // The first live row at the position, -1 when none.
    int Cerca(double x, double y) const;
    // The first live row of the point named `nome` (trimmed), -1 when none.
    int CercaNome(const QString& nome) const;
    QString Nome(int riga) const;
    // A new point at (x, y) named `nome`, every model 999999.999; its row.
    int Aggiungi(const QString& nome, double x, double y);
    // The model column of the point at (x, y) becomes z; a point is added when none is
    // there, with the first free number.
    void ScriviQuota(double x, double y, double z, const QString& colonna);
    Tabella& Punti;

  private:
    QStringList Modelli;
    QHash<QString, int> Nomi; // name -> first live row
    QHash<QString, int> Posizioni;
    // Names only come in while the table is held: per prefix and suffix, the first free
    // number never goes back.
    QHash<QString, int> ProssimoLibero;
};

// The boundary/break-line rows of the open line table, by the pair of names and model:
// the row joining a and b (either way round) in model q is updated, else one is appended.
class ArchivioLinee {
  public:
    explicit ArchivioLinee(Tabella& linee);
    int Cerca(const QString& a, const QString& b, const QString& q) const;
    // The row written.
    int Scrivi(const QString& a, const QString& b, const QString& q, const QString& tipo);

  private:
    Tabella& Linee;
    QHash<QString, int> Righe;
};
