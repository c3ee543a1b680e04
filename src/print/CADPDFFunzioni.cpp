/*
 * Builds PDF documents in memory and then puts them on disk in one step. CreaPdfRapporto chooses
 * the page and hands a painting callback to CreaPdf, which collects the finished bytes for
 * SalvaPdf; that one encrypts them through ProteggiPdf when the setting asks, and ends in
 * ScriviFileCompleto. A failure along this path comes back as false, before the target file is
 * replaced. AnnunciaPdfCreato stands apart: the caller runs it after a success.
 */
#include "print/CADPDFFunzioni.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/FoglioCalcolo.h"
#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"
#include "print/StampaTesto.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>

constexpr Impostazione<bool> ProteggiPdfRichiesto{FileImpostazioniCAD, "STAMPA", "ProteggiPdf",
                                                  false};

bool RiavviaStampantePdf(bool) {
    return true;
}

std::optional<QByteArray> ProteggiPdf(const QByteArray& pdf, const QString& passwordProprietario,
                                      QString& errore) {
    // A password of blanks alone counts as none; the bytes then go back without passing through
    // qpdf.
    if (passwordProprietario.trimmed().isEmpty())
        return pdf;
    try {
        QPDF documento;
        // qpdf reads from these bytes without copying them, so `pdf` must stay alive as long as
        // `documento`. The first argument is only a label for its messages.
        documento.processMemoryFile("rapporto", pdf.constData(), size_t(pdf.size()));
        QPDFWriter scrittore(documento);
        scrittore.setOutputMemory();
        const QByteArray password = passwordProprietario.toLatin1();
        // Screen readers, copying and printing allowed; changes, annotations, form filling
        // and assembly refused; AES-128 with the metadata encrypted.
        scrittore.setR4EncryptionParametersInsecure("", password.constData(), true, true, false,
                                                    false, false, false, qpdf_r3p_full, true, true);
        scrittore.write();
        // The buffer exists only after write(), and getBuffer() hands over its ownership. The
        // return below copies the bytes, because the buffer is freed on leaving the block.
        std::unique_ptr<Buffer> uscita(scrittore.getBuffer());
        return QByteArray(reinterpret_cast<const char*>(uscita->getBuffer()),
                          qsizetype(uscita->getSize()));
    } catch (const std::exception& eccezione) {
        errore = QString::fromLocal8Bit(eccezione.what());
        return std::nullopt;
    }
}

bool CreaPdf(const QString& file, int risoluzione, const QPageLayout& layout, const QString& titolo,
             const std::function<bool(QPdfWriter&, QString&)>& disegna, QString& errore) {
    QByteArray pagine;
    {
        // The inner block matters: the writer completes the document when it is destroyed, so
        // `pagine` is whole only after the closing brace. The writer is declared after the buffer
        // and so is destroyed first, while the buffer can still take its last bytes.
        QBuffer buffer(&pagine);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter scrittore(&buffer);
        scrittore.setResolution(risoluzione);
        scrittore.setCreator(StatoCAD.IntestazioneProgramma);
        scrittore.setTitle(titolo);
        scrittore.setPageLayout(layout);
        if (!disegna(scrittore, errore))
            return false;
    }
    return SalvaPdf(pagine, file, errore);
}

bool CreaPdfRapporto(const QStringList& righe, const ImpostazioniStampaTesto& impostazioni,
                     const QString& titolo, const QString& file, QString& errore,
                     AttesaRapporto* attesa) {
    const QPageLayout layout(QPageSize(QPageSize::A4),
                             impostazioni.Orientamento == 0 ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0));
    return CreaPdf(
        file, 600, layout, titolo,
        [&](QPdfWriter& scrittore, QString& motivo) {
            return StampaRapportoSuDispositivo(scrittore, righe, impostazioni, titolo, motivo,
                                               nullptr, attesa);
        },
        errore);
}

bool ScriviFileCompleto(const QString& file, const QByteArray& dati, QString& errore) {
    QSaveFile uscita(file);
    // The order carries the guarantee: commit() runs only when the file opened and every byte was
    // accepted. Otherwise QSaveFile drops its temporary file on destruction and the old file
    // stays.
    if (uscita.open(QIODevice::WriteOnly) && uscita.write(dati) == dati.size() && uscita.commit())
        return true;
    errore = TraduciFormato(QStringLiteral("Impossibile scrivere il file %s\n(%s)"),
                            {file, uscita.errorString()});
    return false;
}

bool SalvaPdf(const QByteArray& pdf, const QString& file, QString& errore) {
    if (!ProteggiPdfRichiesto.Valore())
        return ScriviFileCompleto(file, pdf, errore);
    // When encryption fails nothing is written: the plain document is not saved in its place, and
    // `errore` keeps qpdf's reason.
    const std::optional<QByteArray> protetto =
        ProteggiPdf(pdf, QString::fromLatin1(PasswordPdf), errore);
    return protetto && ScriviFileCompleto(file, *protetto, errore);
}

void AnnunciaPdfCreato(const QString& file, bool apri) {
    const QString percorso = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    UI().AggiungiRigaMessaggio(TraduciFormato("File PDF creato: %s", {percorso}));
    if (!apri)
        return;
    if (ProgrammaAssociatoAlTipo(QStringLiteral("application/pdf"))) {
        UI().ApriConProgrammaAssociato(percorso);
        return;
    }
    MostraMessaggio(
        TraduciFormato("Il file PDF è stato creato:\n%s", {percorso}) + '\n' +
            Traduci("Nessun programma del sistema è associato ai file PDF per aprirlo."),
        MB_OK | MB_ICONINFORMATION);
}
