#pragma once
// The delivery of a report written to a file: the text viewer for a text file, the
// spreadsheet program, after its question, for a spreadsheet file.
#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

// A report file written a line at a time (Windows-1252, each line ended by CR LF) under a
// temporary name, and put in place of the file only when complete: a report of tens of
// millions of lines never needs them all in memory at once.
class ScritturaFileStampa {
  public:
    explicit ScritturaFileStampa(const QString& file);
    void Riga(const QString& riga);
    // A line already in Windows-1252, written as it is.
    void RigaWindows1252(std::string_view riga);
    // The same for a line made in place: its bytes (Windows-1252) appended to RigaInCorso(),
    // which holds the lines not yet written before them, then FineRiga(). For a writer of
    // many lines, whose bytes are then copied once.
    std::string& RigaInCorso() { return Attesa; }
    void FineRiga();
    // Puts the file in place: false when it could not be written (the earlier file stays).
    bool Chiudi();
    // Puts the file in place, then opens it read-only in the text viewer or, for a
    // spreadsheet file, offers it with the question `domanda` and opens it in the
    // spreadsheet program on Yes. A file that cannot be written is told, the earlier file
    // stays, and nothing opens; false then.
    bool Consegna(bool foglio, const QString& domanda);

  private:
    void Svuota();
    QString File;
    QSaveFile Uscita;
    std::string Attesa; // converted lines not yet written
    qint64 Avviati = 0; // bytes written to the file so far
    bool Scritto = true, Righe = false;
};

// The same for lines at hand.
void ConsegnaFileStampa(const QString& file, const QStringList& righe, bool foglio,
                        const QString& domanda);
