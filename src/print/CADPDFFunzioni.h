#pragma once
// PDF output. The pages are painted with QPdfWriter and written without restrictions: on a
// desktop without a printer the PDF is the user's way to paper. Where the user asks for
// protection (CAD.INI [STAMPA] ProteggiPdf) the owner password and the permissions (no
// changes, no annotations, no assembly or form filling; printing, copying and screen readers
// allowed; AES-128) are applied with the qpdf library. The finished document replaces the
// target file only when it is complete.
#include "platform/ImpostazioniIni.h"
#include "print/ImpostazioniStampaTesto.h"
#include "print/StampaTesto.h"

#include <QString>
#include <QStringList>
#include <functional>

class QPageLayout;
class QPdfWriter;

// CAD.INI [STAMPA] ProteggiPdf: the PDFs the program writes refuse changes (never printing).
extern const Impostazione<bool> ProteggiPdfRichiesto;

// The owner password of every protected PDF the program makes.
inline constexpr const char* PasswordPdf = "quillmesk";

// Restarts the PDF output. PDFs are written directly, so there is nothing to restart:
// always true.
bool RiavviaStampantePdf(bool segnalaErrore);

// Encrypts a PDF held in memory with the owner password (empty: returned unprotected).
// nullopt with the reason in `errore` when qpdf cannot read or write it.
std::optional<QByteArray> ProteggiPdf(const QByteArray& pdf, const QString& passwordProprietario,
                                      QString& errore);

// Writes `dati` to `file` whole, in place of the old file only once complete; false with
// "Impossibile scrivere il file ..." and the reason, the old file untouched.
bool ScriviFileCompleto(const QString& file, const QByteArray& dati, QString& errore);
// Writes the PDF held in memory as above, protected (ProteggiPdf with the program's owner
// password) when the user asked for it.
bool SalvaPdf(const QByteArray& pdf, const QString& file, QString& errore);
// Paints the pages with a PDF writer of `risoluzione` dots an inch on `layout`, the program
// its creator and `titolo` its title, and writes them as SalvaPdf does; false with the
// reason in `errore` (from `disegna` too), the old file untouched.
bool CreaPdf(const QString& file, int risoluzione, const QPageLayout& layout, const QString& titolo,
             const std::function<bool(QPdfWriter&, QString&)>& disegna, QString& errore);
// Writes the report as a PDF (A4, the settings' orientation) to `file`; false
// with the reason in `errore`, the old file untouched (also when the user stopped the layout
// through `attesa`). `titolo` is printed above a plain report and becomes the document title.
bool CreaPdfRapporto(const QStringList& righe, const ImpostazioniStampaTesto& impostazioni,
                     const QString& titolo, const QString& file, QString& errore,
                     AttesaRapporto* attesa = nullptr);

// After a PDF was written: the message list says where it is; with `apri`, the desktop's
// viewer opens it when the desktop names one for PDF files, else a box says where the file is
// and that no program opens PDF files. Never an error: the file was written.
void AnnunciaPdfCreato(const QString& file, bool apri);
