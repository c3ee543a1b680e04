#pragma once
// The raster images' pictures and their image-set file (*.Mos, "File mosaico"): a picture
// decoded into a new record of the image list, the set written and read back, and the
// 24-bit copy of a picture.
#include <QImage>
#include <QSize>
#include <QString>

struct InfoImmagini;

// Decodes `file` into a new record appended to the image list and returns its index; -1,
// nothing added, when the picture cannot be read (the message says why) or the user declines
// a picture above 25,000,000 pixels.
int CaricaImmagine(const QString& file);
// True when a picture of this size is small enough to go ahead without asking, or the user
// answered Yes to the question on a picture above 25,000,000 pixels.
bool ConfermaRisoluzione(QSize dimensione);
// The picture of `file` at page `pagina` (0 the first) with the details the record keeps
// (file type, size, pages); a null bitmap with the message already shown when it failed or
// the user declined a very large picture.
bool DecodificaImmagine(const QString& file, int pagina, InfoImmagini& dati);

// Appends the images of a set file to the image list; a picture that cannot be read is
// reported once and the others still load.
void LeggiFileMosaico(const QString& fileSet);
// Writes the whole image list into a set file, each picture copied beside it.
bool ScriviFileMosaico(const QString& fileSet);

// The 24-bit BMP name of a picture: its folder, its name, "_24bit" and ".BMP".
QString NomeFile24Bit(const QString& file);
// Saves the first page of `sorgente` as a 24-bit BMP under `destinazione` (when empty,
// NomeFile24Bit of the source, handed back). False, with a message unless `silenzioso`,
// when the source is missing or cannot be read or written.
bool ConvertiImmagine24Bit(const QString& sorgente, QString& destinazione, bool silenzioso);
