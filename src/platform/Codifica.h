#pragma once
// Text files of the program (INI, tables, style files) are Windows-1252, as the
// files that surveyors bring from the Windows edition. Qt has no such codec, so
// the 32 characters where it differs from Latin-1 are mapped here.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <string_view>

QString DaWindows1252(const QByteArray& byte);
QString DaWindows1252(std::string_view byte);
// The same into `testo`, whose memory is kept when it is large enough: a reader that decodes
// a file a line at a time allocates nothing per line.
void DaWindows1252(std::string_view byte, QString& testo);
QByteArray AWindows1252(const QString& testo);
// One character; "?" for one that Windows-1252 lacks.
char CarattereWindows1252(char16_t u);

// A text file brought from another program is UTF-8 when its bytes are valid UTF-8 and hold a
// character beyond ASCII: a Windows-1252 text with accented letters is almost never valid
// UTF-8. Otherwise (plain ASCII too) it is read as Windows-1252.
bool TestoInUtf8(QByteArrayView byte);
// The text of such a file, a UTF-8 byte-order mark at its start dropped.
QString DaTestoFile(const QByteArray& byte);
