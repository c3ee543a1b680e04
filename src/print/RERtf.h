#pragma once
// A small reader and writer of Rich Text Format for what the text editor formats: font
// name and size, bold, italic, underline, strikeout, paragraph alignment and indents,
// bulleted paragraphs. The reader skips every control word and destination it does not
// know and keeps all the text; characters outside Windows-1252 travel as \u escapes.
#include <QByteArray>
#include <QString>

class QTextDocument;

// True when the bytes begin (after blanks) with "{\rtf".
bool ContenutoRtf(const QByteArray& contenuto);

// Replaces the document's content with the RTF text. False (document emptied) when the
// bytes are not RTF.
bool LeggiRtf(const QByteArray& contenuto, QTextDocument& documento);

// The document as RTF. `fontePredefinita` is the font of text without a family of its own.
QByteArray ScriviRtf(const QTextDocument& documento, const QString& fontePredefinita);
