/*
 * Turns picture files into records of StatoCAD.ListaImmagini, and saves and reloads that list as a
 * set file with the pictures beside it. DecodificaImmagine is the one way in for pixels: it looks
 * at the first bytes, sends PCX and JPEG data to their own decoders and leaves the rest to
 * QImageReader. CaricaImmagine appends its result to the list; LeggiFileMosaico loads each picture
 * that way, then lays the placement and calibration points of its section over the record, and
 * ScriviFileMosaico writes them back. A failure carries a message, while a declined large picture
 * comes back not done and without one.
 */
#include "cad/raster/CADImmaginiRaster.h"

#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/DecodificaJpeg.h"
#include "platform/DecodificaPcx.h"
#include "platform/FileIni.h"
#include "platform/Traduzione.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <new>

namespace {

// The bound is inclusive and shared by Ammessa and ConfermaRisoluzione: 5000 x 5000 pixels pass
// without a question, 5001 x 5000 do not.
constexpr qint64 PixelMoltiDaChiedere = 25'000'000;
// RigaPunto writes it and LeggiRigaPunto splits on it, so changing it would make the point lines
// of existing set files unreadable.
const QString Separatore = QStringLiteral("\u00A7");

// A message box of OK alone, without an icon.
AvvisoCalcolo Messaggio(const QString& testo) {
    return {testo, MB_OK};
}

EsitoImmagine Fallito(const QString& testo) {
    return {false, Messaggio(testo)};
}

EsitoImmagine ErroreFormato(const QString& file, const QString& motivo) {
    return Fallito(TraduciFormato(
        QStringLiteral("Impossibile caricare l'immagine %s!\nIl formato non e' previsto oppure "
                       "il file presenta problemi.\n%s"),
        {file, motivo}));
}

EsitoImmagine ErroreMemoria(const QString& file) {
    return Fallito(
        TraduciFormato(QStringLiteral("Impossibile caricare l'immagine %s!\nMemoria insufficente "
                                      "per eseguire l'operazione.\n\nConsigli: chiudere le altre "
                                      "applicazioni o aumentare la memoria RAM del sistema in "
                                      "uso."),
                       {file}));
}

// Whether the caller lets a picture of this size be decoded.
bool Ammessa(QSize dimensione, const ConfermaGrandeImmagine& conferma) {
    // The product is taken in 64 bits because 50,000 x 50,000 is 2,500,000,000, beyond a 32-bit
    // int. An empty callback counts as consent, and a small picture never reaches the callback.
    return static_cast<qint64>(dimensione.width()) * dimensione.height() <= PixelMoltiDaChiedere ||
           !conferma || conferma(dimensione);
}

} // namespace

bool ConfermaRisoluzione(QSize dimensione) {
    if (static_cast<qint64>(dimensione.width()) * dimensione.height() <= PixelMoltiDaChiedere)
        return true;
    return MostraMessaggio(
               TraduciFormato(
                   QStringLiteral("L'immagine ha una risoluzione altissima %s x %s\n"
                                  "Se non e' sufficente la memoria a disposizione "
                                  "l'immagine non verra' caricata.\n\nSi desidera "
                                  "continuare?"),
                   {QString::number(dimensione.width()), QString::number(dimensione.height())}),
               MB_YESNO | MB_ICONQUESTION) == IDYES;
}

namespace {

// The picture as the drawing uses it: 32 bits per pixel, every pixel opaque.
bool ImpostaBitmap(const QImage& letta, InfoImmagini& dati) {
    dati.Bitmap = letta.convertToFormat(QImage::Format_RGB32);
    if (dati.Bitmap.isNull())
        return false;
    dati.Larghezza = dati.Bitmap.width();
    dati.Altezza = dati.Bitmap.height();
    dati.BitPerPixel = letta.depth();
    dati.Piani = 1;
    // Depth and colours describe the picture as read, not the 32-bit copy. A palette of 16 entries
    // gives 16; without a palette a 16-bit picture gives 1 << 16 = 65,536, and a 32-bit one is
    // held at 1 << 24 = 16,777,216, so its extra eight bits do not count as colour.
    dati.NumeroColori =
        letta.colorCount() > 0 ? letta.colorCount() : 1 << std::min(24, letta.depth());
    return true;
}

EsitoImmagine DecodificaJpegFile(const QString& file, const QByteArray& dati, InfoImmagini& record,
                                 const ConfermaGrandeImmagine& conferma) {
    QString motivo;
    // The size is read from the data before decoding, so a large picture can be declined without
    // first taking up the memory for its pixels.
    const QSize dimensione = DimensioneJpeg(dati, motivo);
    if (!dimensione.isValid())
        return ErroreFormato(file, motivo);
    if (!Ammessa(dimensione, conferma))
        return {};
    const QImage letta = DecodificaJpeg(dati, motivo);
    // The decoder's null does not tell why it failed. If an empty image of the same size cannot be
    // allocated either, memory is blamed; otherwise the decoder's own reason is shown.
    if (letta.isNull())
        return QImage(dimensione, QImage::Format_RGB32).isNull() ? ErroreMemoria(file)
                                                                 : ErroreFormato(file, motivo);
    record.TipoFile = QStringLiteral("JPEG");
    record.Compressione = QStringLiteral("JPEG");
    record.PaginaTif = 1;
    record.Bitmap = letta;
    record.Larghezza = letta.width();
    record.Altezza = letta.height();
    record.BitPerPixel = 24;
    record.Piani = 1;
    record.NumeroColori = 1 << 24;
    return {true, {}};
}

EsitoImmagine DecodificaPcxFile(const QString& file, const QByteArray& dati, InfoImmagini& record,
                                const ConfermaGrandeImmagine& conferma) {
    QString motivo;
    const QImage letta = DecodificaPcx(dati, motivo);
    if (letta.isNull())
        return ErroreFormato(file, motivo);
    if (!Ammessa(letta.size(), conferma))
        return {};
    record.TipoFile = QStringLiteral("PCX");
    record.Compressione = QStringLiteral("RLE");
    record.PaginaTif = 1;
    if (!ImpostaBitmap(letta, record))
        return ErroreMemoria(file);
    return {true, {}};
}

QString NumeroMosaico(double valore) {
    return QString::asprintf("%.4f", valore);
}

// A placement value with every decimal it needs to read back as it is, and at least
// `decimali`: a pixel of 0.123456 m kept as 0.1235 would move the far edge of a picture
// 10,000 pixels wide by 0.44 m, and a turn cut to 1e-11 radians its far corner by 0.01 mm.
QString NumeroMosaicoEsatto(double valore, int decimali = 4) {
    // The shortest text that reads back to the same double is kept only when it has more than
    // `decimali` decimals: 0.123456 has six and stays, while 2.5 is padded to 2.5000 and 100,
    // which has no point, becomes 100.0000.
    const QString esatto = QString::number(valore, 'f', QLocale::FloatingPointShortest);
    const qsizetype punto = esatto.indexOf(u'.');
    return punto >= 0 && esatto.size() - punto - 1 > decimali
               ? esatto
               : QString::asprintf("%.*f", decimali, valore);
}

QString RigaPunto(const QString& nome, const double valori[5]) {
    // The separator also follows the last value, giving for example
    // P1§10.0000§20.0000§500.0000§600.0000§1.0000§; the empty seventh field this makes when split
    // is ignored by LeggiRigaPunto.
    QString riga = nome + Separatore;
    for (int k = 0; k < 5; ++k)
        riga += NumeroMosaico(valori[k]) + Separatore;
    return riga;
}

// The six fields of a point line by position: an absent field empty, a bad number 0.
struct CampiPunto {
    QString Nome;
    double Valori[5] = {};
};

CampiPunto LeggiRigaPunto(const QString& riga) {
    const QStringList campi = riga.split(Separatore);
    CampiPunto p;
    p.Nome = campi.value(0);
    for (int k = 0; k < 5; ++k)
        p.Valori[k] = ConvertiTestoReale(campi.value(k + 1).trimmed());
    return p;
}

QString Sezione(int n) {
    return QStringLiteral("IMG%1").arg(n);
}

// A name in `cartella` not given yet in this set: the picture's own, else "name_2.ext", ...
QString NomeLibero(const QFileInfo& immagine, const QSet<QString>& usati) {
    QString nome = immagine.fileName();
    // Names are compared in upper case, because foto.jpg and Foto.jpg are one file where the file
    // system ignores case. With FOTO.JPG taken, Foto.jpg becomes Foto_2.jpg and the next one
    // Foto_3.jpg; the caller must add each result to `usati` in upper case for this to hold.
    for (int k = 2; usati.contains(nome.toUpper()); ++k) {
        nome = immagine.completeBaseName() + QStringLiteral("_%1").arg(k);
        if (!immagine.suffix().isEmpty())
            nome += QLatin1Char('.') + immagine.suffix();
    }
    return nome;
}

// Copies a picture beside the set, whole or not at all; nothing to do when it lies there.
bool CopiaImmagine(const QString& sorgente, const QString& destinazione) {
    // canonicalFilePath is empty for a file that does not exist, so two missing files would
    // compare equal; the existence test keeps that from passing as already copied.
    if (QFileInfo(sorgente).canonicalFilePath() == QFileInfo(destinazione).canonicalFilePath() &&
        QFileInfo::exists(destinazione))
        return true;
    QFile in(sorgente);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // QSaveFile writes to a temporary file and replaces the destination only in commit, so each
    // early return below leaves an older copy as it was.
    QSaveFile out(destinazione);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray blocco = in.read(1 << 20);
        if (blocco.isEmpty() || out.write(blocco) != blocco.size())
            return false;
    }
    return out.commit();
}

void ScriviSezione(FileIni& ini, const InfoImmagini& im, int n, const QString& nomeImmagine) {
    const QString s = Sezione(n);
    // The old section goes first because LeggiSezione reads PNTCALNP lines until one is missing:
    // if five points were stored and three are left, PNTCALNP3 and PNTCALNP4 would otherwise come
    // back on the next load.
    ini.EliminaSezione(s);
    ini.ScriviTesto(s, QStringLiteral("OriginalImgName"), im.NomeFile);
    ini.ScriviTesto(s, QStringLiteral("ImgName"), nomeImmagine);
    ini.ScriviTesto(s, QStringLiteral("InVisible"), im.Congelata ? "1" : "0");
    ini.ScriviTesto(s, QStringLiteral("OriginE"), NumeroMosaicoEsatto(im.OrigineE));
    ini.ScriviTesto(s, QStringLiteral("OriginN"), NumeroMosaicoEsatto(im.OrigineN));
    ini.ScriviTesto(s, QStringLiteral("ScaleE"), NumeroMosaicoEsatto(im.ScalaE));
    ini.ScriviTesto(s, QStringLiteral("ScaleN"), NumeroMosaicoEsatto(im.ScalaN));
    ini.ScriviTesto(s, QStringLiteral("Rotation"), NumeroMosaicoEsatto(im.Rotazione, 7));
    ini.ScriviIntero(s, QStringLiteral("Transparence"), im.LivelloTrasparenza);
    ini.ScriviIntero(s, QStringLiteral("InsType"), im.ModoInserimento);
    ini.ScriviIntero(s, QStringLiteral("Border"), im.TipoBordo);
    ini.ScriviIntero(s, QStringLiteral("BackGroundColor"), im.ColoreSfondo);
    for (size_t k = 0; k < im.PuntiCalNP.size(); ++k) {
        const InfoImgPtCal& p = im.PuntiCalNP[k];
        const double v[5] = {p.XImmagine, p.YImmagine, p.EstReale, p.NordReale, p.Peso};
        ini.ScriviTesto(s, QStringLiteral("PNTCALNP%1").arg(k), RigaPunto(p.Nome, v));
    }
    for (int k = 0; k < 3; ++k) {
        // All three slots are written, picked or not, since weight 0 marks an unpicked one on
        // reading. Their keys count from 1, while those of the other two lists count from 0.
        const InfoImgPtCal& p = im.PuntiCalPar[k];
        const double v[5] = {p.XImmagine, p.YImmagine, p.EstReale, p.NordReale, p.Peso};
        ini.ScriviTesto(s, QStringLiteral("PNTCALPAR%1").arg(k + 1), RigaPunto(p.Nome, v));
    }
    for (size_t k = 0; k < im.PuntiCalPB.size(); ++k) {
        const InfoCalProi& p = im.PuntiCalPB[k];
        // This list puts Y before X and North before East, the opposite of the two above. The
        // fifth field is only filler: LeggiSezione takes the first four values.
        const double v[5] = {p.YImmagine, p.XImmagine, p.NordReale, p.EstReale, 0};
        ini.ScriviTesto(s, QStringLiteral("PNTCALPB%1").arg(k), RigaPunto(p.Nome, v));
    }
    ini.ScriviIntero(s, QStringLiteral("CALPB_TYPE"), im.TipoCalPB);
    ini.ScriviTesto(s, QStringLiteral("CALPB_CUT"), im.RitaglioCalPB ? "1" : "0");
    ini.ScriviTesto(s, QStringLiteral("CALPB_USERSCALE"), im.ScalaUtenteCalPB);
    ini.ScriviTesto(s, QStringLiteral("CALPB_ANTIALIAS"), im.AntialiasCalPB ? "1" : "0");
}

void LeggiSezione(const FileIni& ini, const QString& s, InfoImmagini& im) {
    const auto reale = [&](const char* chiave, const char* predefinito) {
        return ConvertiTestoReale(
            ini.LeggiTesto(s, QString::fromLatin1(chiave), QString::fromLatin1(predefinito))
                .trimmed());
    };
    im.Congelata = ini.LeggiBooleano(s, QStringLiteral("Invisible"), false);
    im.OrigineE = reale("OriginE", "0");
    im.OrigineN = reale("OriginN", "0");
    im.ScalaE = reale("ScaleE", "1");
    im.ScalaN = reale("ScaleN", "1");
    im.Rotazione = reale("Rotation", "0");
    im.LivelloTrasparenza = ini.LeggiIntero(s, QStringLiteral("Transparence"), 0);
    im.ModoInserimento = ini.LeggiIntero(s, QStringLiteral("InsType"), 0);
    im.TipoBordo = ini.LeggiIntero(s, QStringLiteral("Border"), 0);
    im.ColoreSfondo = ini.LeggiIntero(s, QStringLiteral("BackGroundColor"), 0);
    // The list has no stored length, so the first missing or empty line ends it. Points are
    // appended, which is why the record must be new: a second read into the same one would double
    // them.
    for (int k = 0;; ++k) {
        const QString riga = ini.LeggiTesto(s, QStringLiteral("PNTCALNP%1").arg(k));
        if (riga.isEmpty())
            break;
        const CampiPunto c = LeggiRigaPunto(riga);
        im.PuntiCalNP.push_back(
            {c.Nome, c.Valori[0], c.Valori[1], c.Valori[2], c.Valori[3], c.Valori[4]});
    }
    for (int k = 0; k < 3; ++k) {
        const CampiPunto c =
            LeggiRigaPunto(ini.LeggiTesto(s, QStringLiteral("PNTCALPAR%1").arg(k + 1)));
        // There is no early end here: a missing line gives an empty name and zeros, and weight 0
        // means the slot is not picked.
        im.PuntiCalPar[k] = {c.Nome,      c.Valori[0], c.Valori[1],
                             c.Valori[2], c.Valori[3], c.Valori[4]};
    }
    for (int k = 0; k < 4; ++k) {
        const QString riga = ini.LeggiTesto(s, QStringLiteral("PNTCALPB%1").arg(k));
        if (riga.isEmpty())
            break;
        const CampiPunto c = LeggiRigaPunto(riga);
        im.PuntiCalPB[k] = {c.Nome, c.Valori[0], c.Valori[1], c.Valori[2], c.Valori[3]};
    }
    im.TipoCalPB = ini.LeggiIntero(s, QStringLiteral("CALPB_TYPE"), 0);
    im.RitaglioCalPB = ini.LeggiBooleano(s, QStringLiteral("CALPB_CUT"), false);
    im.ScalaUtenteCalPB =
        ini.LeggiTesto(s, QStringLiteral("CALPB_USERSCALE"), QStringLiteral("1.00"));
    im.AntialiasCalPB = ini.LeggiBooleano(s, QStringLiteral("CALPB_ANTIALIAS"), true);
}

} // namespace

EsitoImmagine DecodificaImmagine(const QString& file, int pagina, InfoImmagini& dati,
                                 const ConfermaGrandeImmagine& conferma) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return ErroreFormato(file, f.errorString());
    dati.Dimensione = static_cast<int>(std::min<qint64>(f.size(), INT_MAX));
    // peek leaves the read position at the start, so readAll below still returns the whole file
    // with the bytes just examined. `pagina` plays no part in the PCX and JPEG branches.
    const QByteArray inizio = f.peek(128);
    if (SembraPcx(inizio))
        return DecodificaPcxFile(file, f.readAll(), dati, conferma);
    if (SembraJpeg(inizio))
        return DecodificaJpegFile(file, f.readAll(), dati, conferma);
    f.close();
    QImageReader lettore(file);
    lettore.setDecideFormatFromContent(true);
    // Pages first: the TIFF handler counts them wrongly once the size was read.
    const int pagine = lettore.imageCount();
    const QSize dimensione = lettore.size();
    if (!lettore.canRead())
        return ErroreFormato(file, lettore.errorString());
    if (dimensione.isValid() && !Ammessa(dimensione, conferma))
        return {};
    dati.TipoFile = QString::fromLatin1(lettore.format()).toUpper();
    dati.Compressione = lettore.text(QStringLiteral("Compression"));
    // imageCount gives 0 when the format cannot count its pages, and such a picture is recorded as
    // one page.
    dati.PaginaTif = std::max(1, pagine);
    if (pagina > 0 && !lettore.jumpToImage(pagina))
        return ErroreFormato(file, lettore.errorString());
    QImage letta;
    try {
        letta = lettore.read();
    } catch (const std::bad_alloc&) {
        return ErroreMemoria(file);
    }
    if (letta.isNull()) {
        // A picture of a known size that cannot even be held failed for lack of memory.
        if (dimensione.isValid() && QImage(dimensione, QImage::Format_RGB32).isNull())
            return ErroreMemoria(file);
        return ErroreFormato(file, lettore.errorString());
    }
    // Some formats give no size in advance; the question is then asked on the decoded picture, and
    // only once in either case.
    if (!dimensione.isValid() && !Ammessa(letta.size(), conferma))
        return {};
    if (!ImpostaBitmap(letta, dati))
        return ErroreMemoria(file);
    return {true, {}};
}

ImmagineCaricata CaricaImmagine(const QString& file, const ConfermaGrandeImmagine& conferma) {
    auto record = std::make_unique<InfoImmagini>();
    record->NomeFile = file;
    const EsitoImmagine decodificata = DecodificaImmagine(file, 0, *record, conferma);
    // The record joins the list only after a successful decoding, so a failure leaves the list and
    // its indexes as they were, and the half-filled record is dropped with its pointer.
    if (!decodificata.Riuscito)
        return {-1, decodificata.Avviso};
    StatoCAD.ListaImmagini.push_back(std::move(record));
    return {static_cast<int>(StatoCAD.ListaImmagini.size()) - 1, {}};
}

AvvisiCalcolo LeggiFileMosaico(const QString& fileSet, const ConfermaGrandeImmagine& conferma) {
    const FileIni ini(fileSet);
    const QString cartella = QFileInfo(fileSet).absolutePath() + QLatin1Char('/');
    const int quante = ini.LeggiIntero(QStringLiteral("HEADER"), QStringLiteral("ImageCount"), 0);
    AvvisiCalcolo avvisi;
    for (int n = 1; n <= quante; ++n) {
        const QString s = Sezione(n);
        if (!ini.EsisteSezione(s))
            continue;
        // The picture is looked up by its ImgName in the folder of the set, so a set moved
        // together with its pictures still loads. LeggiSezione comes after loading, because it
        // fills the record that CaricaImmagine has just appended.
        const ImmagineCaricata caricata = CaricaImmagine(
            cartella + ini.LeggiTesto(s, QStringLiteral("ImgName")).trimmed(), conferma);
        if (caricata.Indice >= 0)
            LeggiSezione(ini, s, *StatoCAD.ListaImmagini[caricata.Indice]);
        else if (caricata.Avviso)
            avvisi.push_back(caricata.Avviso);
    }
    return avvisi;
}

EsitoImmagine ScriviFileMosaico(const QString& fileSet) {
    FileIni ini(fileSet);
    const QString cartella = QFileInfo(fileSet).absolutePath() + QLatin1Char('/');
    const auto& lista = StatoCAD.ListaImmagini;
    ini.Raggruppa();
    ini.EliminaSezione(QStringLiteral("HEADER"));
    ini.ScriviTesto(QStringLiteral("HEADER"), QStringLiteral("Version"), QStringLiteral("2.10"));
    ini.ScriviTesto(QStringLiteral("HEADER"), QStringLiteral("Program"),
                    StatoCAD.IntestazioneProgramma);
    ini.ScriviIntero(QStringLiteral("HEADER"), QStringLiteral("ImageCount"),
                     static_cast<int>(lista.size()));
    // Two pictures of one name from two folders must not become one beside the set.
    QSet<QString> usati;
    QStringList falliti;
    for (size_t k = 0; k < lista.size(); ++k) {
        const InfoImmagini& im = *lista[k];
        const QString nome = NomeLibero(QFileInfo(im.NomeFile), usati);
        usati.insert(nome.toUpper());
        // A failed copy does not stop the set: the section is written all the same and the source
        // path joins the warning. A record without a file name has nothing to copy.
        if (!im.NomeFile.isEmpty() && !CopiaImmagine(im.NomeFile, cartella + nome))
            falliti << im.NomeFile;
        ScriviSezione(ini, im, static_cast<int>(k) + 1, nome);
    }
    // `scritto` tells about the set file alone, so the result can be done and still carry the
    // warning on pictures.
    const bool scritto = ini.Conferma();
    if (falliti.isEmpty())
        return {scritto, {}};
    return {
        scritto,
        {TraduciFormato(QStringLiteral("Impossibile copiare le immagini nella cartella %s:\n%s"),
                        {QDir::toNativeSeparators(cartella), falliti.join('\n')})}};
}

QString NomeFile24Bit(const QString& file) {
    const QFileInfo info(file);
    // completeBaseName cuts only the last extension: mappa.v2.tif becomes mappa.v2_24bit.BMP in
    // the same folder.
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("_24bit.BMP");
}

EsitoImmagine ConvertiImmagine24Bit(const QString& sorgente, QString& destinazione,
                                    const ConfermaGrandeImmagine& conferma) {
    if (!QFileInfo::exists(sorgente))
        return Fallito(TraduciFormato(QStringLiteral("File non trovato: %s !"), {sorgente}));
    if (destinazione.isEmpty())
        destinazione = NomeFile24Bit(sorgente);
    InfoImmagini letta;
    if (EsitoImmagine decodificata = DecodificaImmagine(sorgente, 0, letta, conferma);
        !decodificata.Riuscito)
        return decodificata;
    QByteArray dati;
    QBuffer buffer(&dati);
    buffer.open(QIODevice::WriteOnly);
    QSaveFile file(destinazione);
    // The BMP is first built in memory, and && stops at the first step that fails; without commit
    // the QSaveFile leaves an existing destination untouched.
    const bool salvato = letta.Bitmap.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP") &&
                         file.open(QIODevice::WriteOnly) && file.write(dati) == dati.size() &&
                         file.commit();
    if (!salvato)
        return Fallito(
            TraduciFormato(QStringLiteral("Impossibile scrivere il file %s"), {destinazione}));
    return {true, {}};
}
