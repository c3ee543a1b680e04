#pragma once
// INI files with the semantics of the Windows profile functions: sections and keys
// compared without regard to case, the first match wins, values taken raw (commas
// and quotes are part of the value, only surrounding blanks are dropped), a missing
// file or key yields the default. Writing keeps the order and the other lines of the
// file and replaces it whole, so a failed write never leaves half a file.
#include <QDateTime>
#include <QString>
#include <QStringList>

class FileIni {
  public:
    explicit FileIni(const QString& percorso);

    const QString& NomeFile() const { return Percorso; }

    QString LeggiTesto(const QString& sezione, const QString& chiave,
                       const QString& predefinito = QString()) const;
    // Integers and booleans fall back to the default when the value is not a number;
    // a boolean is true when its integer is not 0.
    int LeggiIntero(const QString& sezione, const QString& chiave, int predefinito) const;
    bool LeggiBooleano(const QString& sezione, const QString& chiave, bool predefinito) const;
    // Reals always use "." as decimal separator, whatever the locale.
    double LeggiReale(const QString& sezione, const QString& chiave, double predefinito) const;

    bool ScriviTesto(const QString& sezione, const QString& chiave, const QString& valore);
    bool ScriviIntero(const QString& sezione, const QString& chiave, int valore);
    bool ScriviBooleano(const QString& sezione, const QString& chiave, bool valore);
    bool ScriviReale(const QString& sezione, const QString& chiave, double valore);

    bool EsisteSezione(const QString& sezione) const;
    bool EsisteChiave(const QString& sezione, const QString& chiave) const;
    QStringList LeggiSezioni() const;
    QStringList LeggiChiavi(const QString& sezione) const;
    bool EliminaChiave(const QString& sezione, const QString& chiave);
    bool EliminaSezione(const QString& sezione);

    // The writes that follow stay in memory until Conferma(), which writes the file once:
    // for a page that changes several keys together, so that the file is not replaced (and
    // synced to disk) once per key. Reads meanwhile see the pending values.
    void Raggruppa();
    // Writes what was changed since Raggruppa(), if anything; later writes go out at once.
    bool Conferma();

  private:
    struct Riga {
        QString Testo;   // the line as it stands in the file
        QString Sezione; // section name when the line is a section header
        QString Chiave;  // key when the line is "key=value"
        QString Valore;
        bool IntestazioneSezione = false;
        bool Voce = false;
    };

    void AggiornaSeCambiato() const;
    qsizetype CercaSezione(const QString& sezione) const;
    qsizetype FineSezione(qsizetype intestazione) const;
    qsizetype CercaVoce(const QString& sezione, const QString& chiave) const;
    bool Salva();
    // After a change of the lines: written now, or kept for Conferma() when grouped.
    bool Cambiato();
    static Riga AnalizzaRiga(const QString& testo);

    QString Percorso;
    mutable QList<Riga> Righe;
    mutable QDateTime UltimaModifica;
    mutable qint64 UltimaDimensione = -1;
    mutable bool Caricato = false;
    bool Raggruppato = false;
    bool InSospeso = false; // lines changed and not yet written (grouped writes only)
};

// Integer text as the Windows edition reads it: decimal, or hexadecimal after "$" or "0x".
bool ConvertiInteroIni(const QString& testo, qint64& valore);
// A real as the file holds it ("." whatever the locale); `predefinito` when the text is none.
double ConvertiRealeIni(const QString& testo, double predefinito);
