#pragma once
// Shared procedures of the GNSS units, the string grid, the contour tools and the survey
// computations: a file copy that expands files compressed by the Microsoft compression
// utility, two message boxes with fixed captions, a choice between two reals, the direction
// angle between two points, and the writing of a whole file in the place of another.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// Copies `sorgente` to `destinazione`, expanding a file compressed in the Microsoft LZ
// ("SZDD") format and copying any other file unchanged. The destination is replaced only by a
// complete copy. True when the copy FAILED (a source that cannot be read, a damaged
// compressed file, a destination that cannot be written).
bool CopiaFileLZ(const QString& sorgente, const QString& destinazione);
// Whether the bytes begin as a file of the Microsoft compression utility.
bool CompressoSZDD(QByteArrayView dati);
// The original bytes of a file of the Microsoft compression utility; nothing when the bytes
// are not one, or are damaged or cut short.
std::optional<QByteArray> EspandiSZDD(QByteArrayView dati);

// A message box captioned "Errore" and the program's title; the button chosen.
int MostraMsgErrore(const QString& testo, unsigned flag);
// A message box captioned "Messaggio" and the program's title, with the question icon added
// to `pulsanti`; the button chosen (IDCANCEL 2 refuses an MB_OKCANCEL question).
int ChiediConfermaMsg(const QString& testo, unsigned pulsanti);
// `seVero` when `condizione` holds, else `seFalso`.
double ScegliValoreReale(bool condizione, double seVero, double seFalso);
// The bearing from (a1, b1) to (a2, b2), points given as (East, North): radians in [0, 2π),
// clockwise from North; coincident points give 0.
double CalcolaAngoloDuePunti(double a1, double b1, double a2, double b2);

// A whole file written under a hidden temporary name beside its destination and put in its
// place, synced, only by Conferma: until then, and on any failure, the destination stays as
// it was, and the temporary goes when the object does. Failures return false with the
// Italian reason in `errore`.
class FileSostitutivo {
  public:
    explicit FileSostitutivo(QString destinazione);
    ~FileSostitutivo();
    FileSostitutivo(const FileSostitutivo&) = delete;
    FileSostitutivo& operator=(const FileSostitutivo&) = delete;

    bool Apri(QString& errore);
    bool Scrivi(QByteArrayView dati, QString& errore);
    // The temporary, complete and synced, takes the destination's place.
    bool Conferma(QString& errore);
    // Only the writing, without the rename: Sostituisci does it (several files renamed once
    // all are written).
    bool Concludi(QString& errore);
    bool Sostituisci(QString& errore);

  private:
    QString Destinazione;
    QString Temporaneo;
    int Descrittore = -1;
};
