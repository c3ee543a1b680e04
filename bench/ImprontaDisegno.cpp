/*
 * Reduces a drawing or a file to a short hexadecimal string for comparison. The drawing's lists
 * are walked in order and fed to one running hash, nested borders by recursion, so the order of
 * records counts as much as their content.
 */
#include "ImprontaDisegno.h"

#include "foundation/CADGlobali.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

// Hashes the value's bytes as they lie in memory: pass plain values without padding or pointers.
// Doubles compare bit by bit, so 0.0 and -0.0 differ.
template <class T> void Aggiungi(QCryptographicHash& hash, const T& valore) {
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&valore), sizeof(valore)));
}

// The length goes first so that neighbouring texts cannot run together: "ab", "c" and "a", "bc"
// hash differently.
void AggiungiTesto(QCryptographicHash& hash, const QString& testo) {
    Aggiungi(hash, testo.size());
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(testo.constData()),
                                testo.size() * qsizetype(sizeof(QChar))));
}

void AggiungiLista(QCryptographicHash& hash, const ListaInfoEntita& lista) {
    Aggiungi(hash, lista.size());
    for (const auto& r : lista) {
        for (const char c : {r->Ruolo, r->Tipo, r->Stato})
            Aggiungi(hash, c);
        for (const qint64 v : {qint64(r->Nascosto), qint64(r->MarcaSelezione), r->Layer,
                               r->TipoLinea, r->Colore, r->Handle, qint64(r->Sottotipo),
                               qint64(r->Flag), qint64(r->Sequenza), qint64(r->Gruppo)})
            Aggiungi(hash, v);
        for (const double v : {r->X1, r->Y1, r->Z1, r->X2, r->Y2, r->Z2, r->Angolo1, r->Angolo2,
                               r->Misura, r->Fattore})
            Aggiungi(hash, v);
        for (const QString& testo : {r->Testo, QString(r->Etichetta), QString(r->Richiesta),
                                     QString(r->NomeLayer), QString(r->Descrizione)})
            AggiungiTesto(hash, testo);
        // The flag tells a null list from an empty one, which adds a true and a zero size.
        const bool bordi = r->BordiInterni != nullptr;
        Aggiungi(hash, bordi);
        if (bordi)
            AggiungiLista(hash, *r->BordiInterni);
    }
}

} // namespace

QByteArray ImprontaDisegno() {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    AggiungiLista(hash, StatoCAD.ListaEntita);
    AggiungiLista(hash, StatoCAD.ListaBlocchi);
    Aggiungi(hash, StatoCAD.ListaLayer.size());
    for (const auto& layer : StatoCAD.ListaLayer) {
        AggiungiTesto(hash, layer->Nome);
        for (const int v : {layer->Colore, layer->TipoLinea, layer->Congelato})
            Aggiungi(hash, v);
    }
    return hash.result().toHex();
}

QString ImprontaFile(const QString& percorso) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return "mancante";
    quint64 h = 1469598103934665603ULL;
    // Reads blocks of 1 MiB, so large files never sit whole in memory. The unsigned cast keeps
    // bytes from 0x80 up from being sign-extended over the high bits.
    while (!file.atEnd())
        for (const char c : file.read(1 << 20))
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return QString::number(h, 16);
}
