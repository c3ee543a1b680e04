/*
 * Reads the size and the pixels of a JPEG held in memory, turning libjpeg's fatal errors into a
 * return value and a message. Both readers follow one path: setjmp, then Prepara, then the libjpeg
 * calls, and last the destroy call, which is reached after success and after a jump alike.
 * DecodificaJpeg runs DimensioneJpeg first, so that the image is allocated before its own setjmp.
 */
#include "platform/DecodificaJpeg.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "BGRA rows are Format_RGB32 on little-endian");

// libjpeg's fatal errors jump back here; between setjmp and the jump only plain C data
// lives, so that no destructor is skipped.
struct ErroreJpeg {
    // Must stay the first member: UscitaErrore turns libjpeg's pointer to it into a pointer to the
    // whole struct.
    jpeg_error_mgr Base;
    std::jmp_buf Salto;
    char Messaggio[JMSG_LENGTH_MAX];
};

void UscitaErrore(j_common_ptr info) {
    auto* errore = reinterpret_cast<ErroreJpeg*>(info->err);
    (*info->err->format_message)(info, errore->Messaggio);
    // libjpeg expects its error handler not to return, since the decoder cannot go on from there.
    std::longjmp(errore->Salto, 1);
}

// Corrupt data that libjpeg can still decode only warns: a picture of grey is not the file.
void Avviso(j_common_ptr info, int livello) {
    // libjpeg gives warnings a negative level and trace messages zero or more; the latter are
    // ignored.
    if (livello < 0)
        UscitaErrore(info);
}

// Called after setjmp, because creating the decompressor can already fail and jump. The source
// keeps a pointer into `dati`, which must outlive the decoding.
void Prepara(jpeg_decompress_struct& info, ErroreJpeg& errore, const QByteArray& dati) {
    info.err = jpeg_std_error(&errore.Base);
    errore.Base.error_exit = UscitaErrore;
    errore.Base.emit_message = Avviso;
    errore.Messaggio[0] = '\0';
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(dati.constData()),
                 static_cast<unsigned long>(dati.size()));
}

} // namespace

bool SembraJpeg(const QByteArray& inizio) {
    return inizio.startsWith("\xFF\xD8\xFF");
}

QSize DimensioneJpeg(const QByteArray& dati, QString& errore) {
    jpeg_decompress_struct info;
    ErroreJpeg e;
    // Written between setjmp and a possible jump: volatile, so the jump cannot lose them.
    volatile int larghezza = -1, altezza = -1;
    if (setjmp(e.Salto) == 0) {
        Prepara(info, e, dati);
        jpeg_read_header(&info, TRUE);
        larghezza = static_cast<int>(info.image_width);
        altezza = static_cast<int>(info.image_height);
    }
    jpeg_destroy_decompress(&info);
    const QSize dimensione(larghezza, altezza);
    if (!dimensione.isValid())
        errore = QString::fromLocal8Bit(e.Messaggio);
    return dimensione;
}

QImage DecodificaJpeg(const QByteArray& dati, QString& errore) {
    QString motivo;
    const QSize dimensione = DimensioneJpeg(dati, motivo);
    if (!dimensione.isValid()) {
        errore = motivo;
        return {};
    }
    QImage immagine(dimensione, QImage::Format_RGB32);
    if (immagine.isNull()) {
        errore = QStringLiteral("memoria insufficiente");
        return {};
    }
    jpeg_decompress_struct info;
    ErroreJpeg e;
    volatile bool riuscita = false;
    if (setjmp(e.Salto) == 0) {
        Prepara(info, e, dati);
        jpeg_read_header(&info, TRUE);
        // The rows come out in the memory order of Format_RGB32, so each goes straight into the
        // image with no conversion.
        info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            JSAMPROW riga = immagine.scanLine(static_cast<int>(info.output_scanline));
            jpeg_read_scanlines(&info, &riga, 1);
        }
        jpeg_finish_decompress(&info);
        riuscita = true;
    }
    jpeg_destroy_decompress(&info);
    if (!riuscita) {
        errore = QString::fromLocal8Bit(e.Messaggio);
        return {};
    }
    return immagine;
}
