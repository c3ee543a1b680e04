#pragma once
// The format of a drawing file as the reader finds it and the writer states it: the comment a
// file of this program opens with, the version of another program's file, and the format each
// file was last read in or written with (FormatoFileDXF, CADDXF.h).
#include "cad/files/CADDXF.h"

#include <QByteArrayView>
#include <optional>

// The comment (group 999) at the start of a file of this program, which names its format.
QString CommentoFormatoDXF(const FormatoDXF& formato);
// The format a comment names; none for any other comment.
std::optional<FormatoDXF> FormatoDaCommentoDXF(const QString& commento);

// The AcadVer a file of another program is written back in, from its $ACADVER: 0 (the
// program's dialect) up to version 12, the version itself from 13 on.
int VersioneDaCodiceDXF(QByteArrayView codice);

// What FormatoFileDXF then gives for the file.
void RegistraFormatoFileDXF(const QString& nomeFile, const FormatoDXF& formato);
