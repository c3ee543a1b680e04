/*
 * Opens a text file in the internal or an external editor, and does the text work of loading,
 * saving, searching and showing the position. ApriFileEditor chooses the editor from the settings
 * and the file's size; external ones are started by EseguiProgramma from a command line.
 * CaricaFileEditor reports whether the content is RTF, and SalvaFileEditor takes such a flag to
 * choose the format it writes. Plain text has bare "\n" in memory and is stored as Windows-1252
 * with "\r\n".
 */
#include "print/REMain.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/Messaggi.h"
#include "platform/Codifica.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "print/RERtf.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// The file name is quoted so that a path with spaces stays one argument when EseguiProgramma
// splits the line. altroEdit is not quoted, so it can carry arguments of its own.
void AvviaEditorEsterno(const QString& altroEdit, const QString& file) {
    QString riga = altroEdit;
    if (!file.isEmpty())
        riga += QStringLiteral(" \"") + file + u'"';
    EseguiProgramma(riga);
}

} // namespace

// With an external editor set, the name is passed on as given, before the checks on existence and
// size. An empty name skips those checks and reaches the internal editor as it is.
void ApriFileEditor(const QString& file, const QString& fonte, bool editabile, bool massimizzato) {
    const int tipo = CadIni::TipoEditor.Valore();
    const QString altroEdit = CadIni::AltroEditor.Valore();
    if (tipo != 0) {
        AvviaEditorEsterno(altroEdit, file);
        return;
    }
    QString percorso = file;
    if (!percorso.isEmpty()) {
        percorso = RisolviPercorso(file);
        const QFileInfo info(percorso);
        if (!info.isFile()) {
            MostraInformazione(Traduci("Informazione"),
                               TraduciFormato(QStringLiteral("Attenzione! File %s non trovato"),
                                              {file.toUpper()}));
            return;
        }
        if (info.size() > LimiteDimensioneEditor) {
            const int risposta = MostraMessaggio(
                TraduciFormato(
                    QStringLiteral(
                        "Attenzione! Il file ha una dimensione ragguardevole (%s byte).\nIl "
                        "visualizzatore interno impiegherebbe molto tempo ad aprirlo.\nAprirlo "
                        "con l'editor alternativo impostato?\n(No: aprirlo comunque nel "
                        "visualizzatore interno)"),
                    {QString::number(info.size())}),
                MB_YESNOCANCEL | MB_ICONWARNING);
            if (risposta == IDYES)
                AvviaEditorEsterno(altroEdit, percorso);
            // Yes has already started the external editor, and Cancel opens nothing, so both stop
            // here. No goes on to the internal one.
            if (risposta != IDNO)
                return;
        }
    }
    UI().MostraEditor(percorso, fonte, editabile, massimizzato);
}

// The first word of the line is the program and the rest are its arguments. True means that the
// program was started, not that it ended well, since it runs detached.
bool EseguiProgramma(const QString& rigaComando) {
    QStringList argomenti = QProcess::splitCommand(rigaComando);
    const QString programma = argomenti.isEmpty() ? QString() : argomenti.takeFirst();
    // A directory can count as executable too, hence the isFile test. A name that is not an
    // executable path is looked up in the system's search path.
    const bool trovato =
        !programma.isEmpty() && (QFileInfo(programma).isExecutable()
                                     ? QFileInfo(programma).isFile()
                                     : !QStandardPaths::findExecutable(programma).isEmpty());
    if (!trovato) {
        MostraErrore(TraduciFormato(QStringLiteral("File non trovato: %s"), {rigaComando}),
                     MB_OK | MB_ICONERROR);
        return false;
    }
    if (!QProcess::startDetached(programma, argomenti)) {
        MostraErrore(TraduciFormato(QStringLiteral("Errore imprevisto: %s"), {rigaComando}),
                     MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

bool CaricaFileEditor(const QString& file, QTextDocument& documento, bool& rtf, QString& errore) {
    QFile ingresso(file);
    if (!ingresso.open(QIODevice::ReadOnly)) {
        errore = ingresso.errorString();
        return false;
    }
    const QByteArray contenuto = ingresso.readAll();
    // The format is decided by the content, not by the file's extension.
    rtf = ContenutoRtf(contenuto);
    if (rtf)
        return LeggiRtf(contenuto, documento);
    QString testo = DaWindows1252(contenuto);
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    documento.setPlainText(testo);
    return true;
}

bool SalvaFileEditor(const QTextDocument& documento, const QString& file, bool rtf,
                     const QString& fontePredefinita, QString& errore) {
    QByteArray contenuto;
    if (rtf) {
        contenuto = ScriviRtf(documento, fontePredefinita);
    } else {
        QString testo = documento.toPlainText();
        testo.replace(QChar::LineSeparator, u'\n');
        // Line ends are bare "\n" up to here, so each becomes exactly one "\r\n": "a\nb" is stored
        // as "a\r\nb".
        contenuto = AWindows1252(testo.replace(u'\n', QStringLiteral("\r\n")));
    }
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed save
    // leaves the previous file as it was.
    QSaveFile uscita(file);
    if (!uscita.open(QIODevice::WriteOnly) || uscita.write(contenuto) != contenuto.size() ||
        !uscita.commit()) {
        errore = uscita.errorString();
        return false;
    }
    return true;
}

QTextCursor CercaTestoEditor(const QTextDocument& documento, const QString& testo, int da,
                             bool maiuscole, bool paroleIntere) {
    constexpr int MassimoCaratteri = 1000000;
    if (testo.isEmpty())
        return {};
    QTextDocument::FindFlags opzioni;
    if (maiuscole)
        opzioni |= QTextDocument::FindCaseSensitively;
    if (paroleIntere)
        opzioni |= QTextDocument::FindWholeWords;
    const QTextCursor trovato = documento.find(testo, da, opzioni);
    // A match must end within a million characters of da: from 0, an end at 1000000 is accepted
    // and one at 1000001 is not. The sum is done in 64 bits so that a large da cannot overflow.
    if (trovato.isNull() || trovato.selectionEnd() > qint64(da) + MassimoCaratteri)
        return {};
    return trovato;
}

bool SelezioneUgualeTesto(const QTextCursor& cursore, const QString& testo, bool maiuscole) {
    if (!cursore.hasSelection() || testo.isEmpty())
        return false;
    QString selezione = cursore.selectedText();
    // Qt marks paragraph breaks in a selection with U+2029; they become "\n" so that a text of
    // several lines can match.
    selezione.replace(QChar::ParagraphSeparator, u'\n');
    return selezione.compare(testo, maiuscole ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

// Lines count from 1 and blocks from 0. In a document of 10 lines, 0 gives the start of the first
// and 99 that of the last. The inner max keeps the upper bound from falling below the lower, which
// std::clamp requires.
int InizioRigaEditor(const QTextDocument& documento, int riga) {
    const int ultima = documento.blockCount();
    return documento.findBlockByNumber(std::clamp(riga, 1, std::max(1, ultima)) - 1).position();
}

QString TestoPosizioneEditor(int modo, const QTextCursor& cursore) {
    const int posizione = cursore.position();
    if (modo == 1)
        return TraduciFormato(QStringLiteral("Car: %s"), {QString::number(posizione)});
    if (modo == 2) {
        const QTextDocument* documento = cursore.document();
        const QChar carattere = documento->characterAt(posizione);
        // characterCount includes the closing paragraph separator: "abc" counts 4, so position 3
        // is already past the last character.
        if (posizione >= documento->characterCount() - 1)
            return Traduci("Nessun Carattere");
        const QString mostrato =
            carattere == QChar::ParagraphSeparator ? QStringLiteral("\\n") : QString(carattere);
        // A line break is shown as "\n" with code 10, although the document holds it as U+2029.
        return TraduciFormato(
            QStringLiteral("Carattere '%s': %s"),
            {mostrato,
             QString::number(carattere == QChar::ParagraphSeparator ? 10 : carattere.unicode())});
    }
    const QTextBlock blocco = cursore.block();
    return TraduciFormato(QStringLiteral("Lin:%s Col: %s"),
                          {QString::number(blocco.blockNumber() + 1),
                           QString::number(posizione - blocco.position() + 1)});
}
