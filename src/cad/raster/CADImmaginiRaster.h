#pragma once
// The raster images' pictures and their image-set file (*.Mos, "File mosaico"): a picture
// decoded into a new record of the image list, the set written and read back, and the
// 24-bit copy of a picture. What the user is to be told comes back to the caller, which
// shows it; so does the decision on a very large picture.
#include "foundation/AvvisoCalcolo.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

struct InfoImmagini;

// Whether a picture above 25,000,000 pixels is decoded, asked before it is: the forms pass
// ConfermaRisoluzione, which asks the user. Without one the picture is decoded.
using ConfermaGrandeImmagine = std::function<bool(QSize)>;
// The question on a picture above 25,000,000 pixels: true when the user answers Yes, and at
// once for a smaller picture.
bool ConfermaRisoluzione(QSize dimensione);

// What a decoding or a write gives its caller: whether it was done, and what the user is to be
// told (nothing when a very large picture was declined).
struct EsitoImmagine {
    bool Riuscito = false;
    AvvisoCalcolo Avviso;
};
// The picture's record appended to the image list: its index, -1 when nothing was added.
struct ImmagineCaricata {
    int Indice = -1;
    AvvisoCalcolo Avviso;
};

// Decodes `file` into a new record appended to the image list; nothing added when the picture
// cannot be read or a picture above 25,000,000 pixels is declined.
ImmagineCaricata CaricaImmagine(const QString& file, const ConfermaGrandeImmagine& conferma = {});
// The picture of `file` at page `pagina` (0 the first) with the details the record keeps
// (file type, size, pages); a null bitmap when it failed or a very large picture was declined.
EsitoImmagine DecodificaImmagine(const QString& file, int pagina, InfoImmagini& dati,
                                 const ConfermaGrandeImmagine& conferma = {});

// Appends the images of a set file to the image list; a picture that cannot be read gives its
// message, in the order of the set, and the others still load.
AvvisiCalcolo LeggiFileMosaico(const QString& fileSet, const ConfermaGrandeImmagine& conferma = {});
// Writes the whole image list into a set file, each picture copied beside it; done when the
// set is written, with the warning on the pictures that could not be copied.
EsitoImmagine ScriviFileMosaico(const QString& fileSet);

// The 24-bit BMP name of a picture: its folder, its name, "_24bit" and ".BMP".
QString NomeFile24Bit(const QString& file);
// Saves the first page of `sorgente` as a 24-bit BMP under `destinazione` (when empty,
// NomeFile24Bit of the source, handed back). Not done when the source is missing or cannot be
// read or written.
EsitoImmagine ConvertiImmagine24Bit(const QString& sorgente, QString& destinazione,
                                    const ConfermaGrandeImmagine& conferma = {});
