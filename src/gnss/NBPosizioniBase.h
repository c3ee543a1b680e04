#pragma once
// Known base positions: the archive GPSBASE.STA of the jobs folder (one for all jobs, a line
// "position$name" each), the entries the position boxes offer from it, the storing of a
// position under a name, and the mean position of a recording offered for the box.
#include "gnss/NBImpElabNBPP.h"

#include <QString>
#include <QStringList>

#include <optional>

// The archive's path: the jobs folder + "GPSBASE.STA".
QString FileArchivioPosizioni();

// The entries of the position boxes: "AUTO", then "position (name)" for every archive line
// in file order (a line without "$" gives "line ()"). Nothing when the archive is missing:
// the boxes keep what they hold.
std::optional<QStringList> CaricaElencoPosizioni();

// What a box keeps of a chosen entry: the text before its first "(", trimmed.
QString PosizioneSenzaNome(const QString& voce);

// Appends "position$name" to the archive, rewritten whole through a temporary file. A name
// holding "$" (it would break the line) and a write error are told; false then, the archive
// as it was.
bool AggiungiPosizioneArchivio(const QString& posizione, const QString& nome);

// "Memorizza posizione": `posizione` (the box's text) cut to its bare position, then the
// dialog "Salva posizione master" asks for the name and the position; the pair is appended.
// True when stored: the boxes are then to be filled again from CaricaElencoPosizioni.
bool MemorizzaPosizioneBase(QString& posizione);

// "Edita archivio delle posizioni": the archive (created empty when missing) in the text
// editor; the boxes are to be filled again afterwards.
void EditaArchivioPosizioni();

// "Calcola posizione media del punto": the mean position of the recording (from its GPB with
// the other maker's post-processor, else from the own post-processor's single positions),
// offered in a Yes/No question; on Yes the text "lat,lon,height" for the box (angles in
// degrees, minutes and seconds). Nothing when the recording is missing, a step fails (told)
// or the user answers No.
std::optional<QString> CalcolaPosizioneMediaPunto(const QString& registrazione,
                                                  const OpzioniElaborazioneGPS& opzioni);
