/*
 * Reads and extends a text archive of named base positions, and computes the mean position of a
 * recording as a candidate for a position box. Listing and appending both start from the archive's
 * lines, read again from disk at each call, so edits made in the text editor are seen without any
 * refresh. Appending puts one line after those read and writes the whole list back. The mean does
 * not touch the archive: one of two post-processors computes it, and the formatted text goes to
 * the caller after a Yes.
 */
#include "gnss/NBPosizioniBase.h"

#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "gnss/NBAngleConv.h"
#include "gnss/NBGpb.h"
#include "gnss/NBGrafNavProgetto.h"
#include "gnss/NBImpElabGrafNav.h"
#include "platform/Codifica.h"
#include "platform/SostituzioneFile.h"
#include "platform/Traduzione.h"
#include "print/REMain.h"
#include "survey/jobs/VARFinG.h"
#include "survey/jobs/VELFunzioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The archive's lines, without their line ends; nothing when it cannot be read.
std::optional<QStringList> RigheArchivio() {
    QFile file(FileArchivioPosizioni());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The text "A$B\r\n" splits into "A$B\r" and an empty piece; the loop cuts the "\r" and the
    // last test drops the empty piece, leaving one line. An empty file likewise gives an empty
    // list, which differs from the nullopt of a file that cannot be opened.
    QStringList righe = DaWindows1252(file.readAll()).split(u'\n');
    for (QString& riga : righe)
        if (riga.endsWith(u'\r'))
            riga.chop(1);
    if (!righe.isEmpty() && righe.back().isEmpty())
        righe.removeLast();
    return righe;
}

bool ScriviArchivio(const QStringList& righe) {
    QByteArray testo;
    for (const QString& riga : righe)
        testo += AWindows1252(riga) + "\r\n";
    FileSostitutivo file(FileArchivioPosizioni());
    QString errore;
    // The three steps run in order and stop at the first that fails, so the message below carries
    // that step's error text.
    if (file.Apri(errore) && file.Scrivi(testo, errore) && file.Conferma(errore))
        return true;
    MostraMessaggio(Traduci("Impossibile salvare l'archivio delle posizioni!\n") + errore,
                    MB_OK | MB_ICONERROR);
    return false;
}

// Blanks as separators give the "GG PP SS.SSS" form the storing dialog asks for, and leave the
// comma free to part latitude, longitude and height.
QString Angolo(double gradi) {
    return FormattaAngoloDMS(QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), "%7.5f",
                             gradi);
}

// The converted GPB of a raw recording, or the recording itself; empty when the conversion
// failed (told).
QString GpbPerMedia(const QString& registrazione) {
    const QString maiuscolo = registrazione.toUpper();
    if (!maiuscolo.contains(QLatin1String(".LOG")) && !maiuscolo.contains(QLatin1String(".OEM")))
        return registrazione;
    Clessidra clessidra;
    if (ConvertiRegistrazioneGpb(CercaProgrammaGrafNav().Cartella, registrazione, false) != 0)
        return {};
    // completeBaseName drops just the last suffix: "punto.1.log" leads to "punto.1.GPB" in the
    // recording's own folder.
    const QFileInfo info(registrazione);
    return info.dir().filePath(info.completeBaseName() + ".GPB");
}

// Both routes end in the same type, so the caller need not know which post-processor ran. The
// first hands over three coordinates and no count of discarded fixes; the second fills the whole
// structure itself.
std::optional<PosizioneMedia> MediaRegistrazione(const QString& registrazione,
                                                 const OpzioniElaborazioneGPS& opzioni) {
    if (opzioni.GrafNav) {
        const QString gpb = GpbPerMedia(registrazione);
        MediaGpb media;
        Clessidra clessidra;
        if (gpb.isEmpty() || !CalcolaPosizioneMediaGpb(gpb, media))
            return std::nullopt;
        return PosizioneMedia{media.Latitudine, media.Longitudine, media.Quota};
    }
    Clessidra clessidra;
    if (!PreparaModuliElaborazione())
        return std::nullopt;
    PosizioneMedia media;
    const bool calcolata = CalcolaPosizioneMediaRegistrazione(registrazione, false, opzioni, media);
    // The result is held in a variable so that this clean-up runs after a failed computation as
    // well as after a good one.
    PulisciFileElaborazione(opzioni.EliminaTemporanei);
    if (!calcolata)
        return std::nullopt;
    return media;
}

} // namespace

QString FileArchivioPosizioni() {
    return AggiungiBarraFinale(GlobaliLavoro.CartellaLavori) + "GPSBASE.STA";
}

std::optional<QStringList> CaricaElencoPosizioni() {
    const std::optional<QStringList> righe = RigheArchivio();
    if (!righe)
        return std::nullopt;
    QStringList voci{QStringLiteral("AUTO")};
    // The line "1;2;3$PIAZZA" becomes the entry "1;2;3 (PIAZZA)", which PosizioneSenzaNome later
    // cuts back to "1;2;3".
    for (const QString& riga : *righe)
        voci << riga.section(u'$', 0, 0) + " (" + riga.section(u'$', 1, 1) + ')';
    return voci;
}

QString PosizioneSenzaNome(const QString& voce) {
    // An entry without "(" comes back whole, so "AUTO" and a position typed by hand pass through
    // unchanged apart from the trimming.
    return voce.section(u'(', 0, 0).trimmed();
}

bool AggiungiPosizioneArchivio(const QString& posizione, const QString& nome) {
    // CaricaElencoPosizioni takes the first two "$" fields of a line, so a name "A$B" would come
    // back as "A".
    if (nome.contains(u'$') || posizione.contains(u'$')) {
        MostraMessaggio(Traduci("Il nome e la posizione non possono contenere il carattere \"$\"."),
                        MB_OK | MB_ICONERROR);
        return false;
    }
    // A missing archive counts as an empty one, so the first position stored creates the file.
    QStringList righe = RigheArchivio().value_or(QStringList());
    righe << posizione + '$' + nome;
    return ScriviArchivio(righe);
}

bool MemorizzaPosizioneBase(QString& posizione) {
    // The caller's text is cut before the dialog opens and stays cut even if the user cancels.
    // What the user then edits is the copy in `valore`; the archive receives that copy, and
    // `posizione` does not follow it.
    posizione = PosizioneSenzaNome(posizione);
    QString nome, valore = posizione;
    // The two-value dialog puts its first label over the first box, its second over the
    // second and its third under them: each box is labelled with what it takes, and the
    // heading closes the dialog as its note.
    if (ChiediDueValoriTipizzati(QString(), nome, QString(), valore,
                                 Traduci("Salva posizione master"), Traduci("Nome"),
                                 Traduci("Lat,Lon,Quota (angolo in GG PP SS.SSS) \\ X;Y;Z"),
                                 Traduci("Nome e posizione in geografiche\\geocentriche")) != 1)
        return false;
    return AggiungiPosizioneArchivio(valore, nome);
}

void EditaArchivioPosizioni() {
    const QString archivio = FileArchivioPosizioni();
    // The editor needs a file to open. An empty list writes one of zero length, which reads back
    // as no positions.
    if (!QFileInfo::exists(archivio) && !ScriviArchivio({}))
        return;
    ApriFileEditor(archivio, QString(), true, false);
}

std::optional<QString> CalcolaPosizioneMediaPunto(const QString& registrazione,
                                                  const OpzioniElaborazioneGPS& opzioni) {
    if (!QFileInfo(registrazione).isFile()) {
        MostraMessaggio(Traduci("File non trovato:\n") + registrazione, MB_OK | MB_ICONERROR);
        return std::nullopt;
    }
    const std::optional<PosizioneMedia> media = MediaRegistrazione(registrazione, opzioni);
    if (!media)
        return std::nullopt;
    const QString lat = Angolo(media->Latitudine), lon = Angolo(media->Longitudine);
    // The width of 15 pads with blanks that trimmed() removes: 123.4 gives "123.40000". asprintf
    // writes a decimal point in any locale, so the height brings no comma into the returned text.
    const QString quota = QString::asprintf("%15.5f", media->Quota).trimmed();
    const int risposta = MostraMessaggio(
        Traduci("La posizione media della registrazione è \n") + "Latitudine: " + lat +
            "\nLongitudine: " + lon + "\nQuota: " + quota + TestoFixScartati(media->FixScartati) +
            "\n\n" + Traduci("Si desidera impostare questa posizione?"),
        MB_YESNO | MB_ICONQUESTION);
    if (risposta != IDYES)
        return std::nullopt;
    return lat + ',' + lon + ',' + quota;
}
