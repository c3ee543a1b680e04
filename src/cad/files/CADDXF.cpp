#include "cad/files/CADDXF.h"

#include "cad/files/CADDXFFormato.h"
#include "cad/files/CADDXFLettura.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "platform/Codifica.h"
#include "platform/Interfaccia.h"

#include <QFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

namespace {

// One line of the message list names every font the styles name and the installation lacks:
// a drawing from another program opens at once, without a box to close first.
void SegnalaFontiMancanti(const QStringList& fonti) {
    if (fonti.isEmpty())
        return;
    ScriviMessaggio(TraduciFormato("Fonti non disponibili, sostituite con la fonte predefinita: %s",
                                   {fonti.join(", ")}));
}

} // namespace

namespace LetturaDXF {

// A value quoted in a message about a damaged file.
QString TestoMessaggio(QByteArrayView valore) {
    return DaWindows1252(valore.toByteArray());
}

ErroreDXF NumeroNonValido(const Gruppo& g) {
    const QByteArrayView v = Rifilato(g.Valore);
    return ErroreDXF{TraduciFormato("'%s' non e' un valore numerico valido (riga %s)",
                                    {TestoMessaggio(v.first(std::min<qsizetype>(v.size(), 40))),
                                     QString::number(g.Riga)}),
                     true};
}

// Colour of a 62 or 63 value: palette, 255 pure red, 0 by block and 256 by layer where the
// entity admits them, black and white otherwise; above 256 an RGB value itself.
qint64 ColoreDaCodice(qint64 valore, bool daLayer, bool daBlocco) {
    const qint64 v = valore == std::numeric_limits<qint64>::min() ? 0 : std::abs(valore);
    if (v >= 1 && v <= 254) {
        int colore = 0;
        ConvertiIndiceColoreRGB(static_cast<int>(v), colore);
        return colore;
    }
    if (v == 255)
        return 0x0000FF;
    if (v == 0)
        return daBlocco ? ColoreDaBlocco : 0;
    if (v == 256)
        return daLayer ? ColoreDaLayer : 0xFFFFFF;
    return v & 0xFFFFFF;
}

// A 420 or 421 true colour (red in the high byte) in the drawing's byte order.
qint64 ColoreVero(qint64 valore) {
    const quint64 modulo =
        valore < 0 ? 0 - static_cast<quint64>(valore) : static_cast<quint64>(valore);
    const qint64 v = static_cast<qint64>(modulo & 0xFFFFFF);
    return ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
}

// `mappati`: the bytes are a mapping of the file, whose pages already read are given back.
LettoreDXF::LettoreDXF(int modo, const QByteArray& dati, bool mappati, ListaInfoEntita& lista,
                       const QString& filtro, int importa, int idGruppo)
    : Modo(modo), G(dati), Destinazione(lista), Filtro(filtro.trimmed().toUpper()),
      Importa(importa), IdGruppo(idGruppo), Dimensione(dati.size()),
      Memoria(size_t(dati.size()) * RecordPerByte, true),
      Mappa(mappati ? dati.constData() : nullptr) {
    // The list's room for the records to come, in huge pages: filling it page by page
    // took a trap every 512 records.
    ListaInfoEntita& records = Lista();
    const size_t stima = size_t(Dimensione / BytePerRecordMinimi);
    records.reserve(records.size() + stima);
    PagineGrandi(records.data() + records.size(), stima * sizeof(ListaInfoEntita::value_type));
}

void LettoreDXF::Leggi() {
    AnticipaMappa();
    bool sezioni = false;
    while (G.Prossimo()) {
        if (G.Corrente.Codice == 999 && !sezioni && !FormatoDichiarato)
            FormatoDichiarato = FormatoDaCommentoDXF(Testo(G.Corrente.Valore));
        if (G.Corrente.Codice != 0)
            continue;
        if (Uguale(G.Corrente.Valore, "EOF"))
            break;
        if (!Uguale(G.Corrente.Valore, "SECTION"))
            continue;
        sezioni = true;
        LeggiSezione();
    }
    if (!sezioni)
        throw ErroreDXF{Traduci("Il file non contiene sezioni DXF")};
    // Each entity was measured as it was read, with the blocks, styles and header read
    // so far: those of a section that came after it may change its size, or the header
    // the extents themselves, and the drawing is measured again whole.
    if (MisuraScaduta)
        CalcolaEstensioneTotale();
    SegnalaNonLette();
}

// The format the file is written back in: the one it says, else the full dialect in its
// own version.
FormatoDXF LettoreDXF::Formato() const {
    if (FormatoDichiarato)
        return *FormatoDichiarato;
    FormatoDXF formato;
    int versione = VersioneDaCodiceDXF(VersioneLetta);
    // Version 12 or 10 of another program stays it; the program's own files of before,
    // which register its name, are its dialect.
    if (versione == 0 && !ApplicazioneNostra && Uguale(VersioneLetta, "AC1009"))
        versione = 2;
    else if (versione == 0 && !ApplicazioneNostra && Uguale(VersioneLetta, "AC1006"))
        versione = 1;
    formato.Opzioni[OpzioneDXF::AcadVer] = versione;
    return formato;
}
void LettoreDXF::LeggiSezione() {
    if (!G.Prossimo())
        throw Troncato("SECTION");
    if (G.Corrente.Codice != 2) {
        G.Ripeti();
        SaltaSezione("SECTION");
        return;
    }
    const QByteArrayView nome = G.Corrente.Valore;
    if (Modo == 0 && StatoCAD.ContatoreEntita > 0 &&
        (Uguale(nome, "HEADER") || Uguale(nome, "TABLES") || Uguale(nome, "BLOCKS")))
        MisuraScaduta = true;
    if (Uguale(nome, "HEADER"))
        LeggiSezioneHeader();
    else if (Uguale(nome, "TABLES") && Modo != 10)
        LeggiSezioneTabelle();
    else if (Uguale(nome, "BLOCKS") && (Modo == 0 || Modo == 1))
        LeggiSezioneBlocchi();
    else if (Uguale(nome, "ENTITIES"))
        LeggiSezioneEntita();
    else
        SaltaSezione(Testo(Rifilato(nome)).toUpper());
}

ErroreDXF LettoreDXF::Troncato(const QString& dove) const {
    return ErroreDXF{TraduciFormato("File DXF troncato: fine del file dentro %s", {dove})};
}

// True at the end of a section: ENDSEC, consumed, or the file's EOF, left for the main
// loop, since some programs leave the last ENDSEC out.
bool LettoreDXF::FineSezione(QByteArrayView valore) {
    if (Uguale(valore, "ENDSEC"))
        return true;
    if (!Uguale(valore, "EOF"))
        return false;
    G.Ripeti();
    return true;
}

void LettoreDXF::SaltaSezione(const QString& nome) {
    while (G.Prossimo())
        if (G.Corrente.Codice == 0 && FineSezione(G.Corrente.Valore))
            return;
    throw Troncato(nome);
}

void LettoreDXF::AggiornaProgresso() {
    UI().PosizioneBarraStato(static_cast<int>(G.Letti() / BloccoProgresso));
    Memoria.Controlla(Dimensione - G.Letti() > CodaSenzaAnticipo);
    // What lies well behind the group being read is text no record refers to: the
    // records hold copies. Given back a few megabytes at a time.
    const qint64 letti = G.Letti() - MargineMappa;
    if (Mappa && letti - Rilasciati >= PassoRilascio) {
        RilasciaMappaLetta(Mappa + Rilasciati, size_t(letti - Rilasciati));
        Rilasciati = letti;
    }
    AnticipaMappa();
}

// The mapped pages the reading is about to reach, entered in one call a step at a time.
void LettoreDXF::AnticipaMappa() {
    if (!Mappa || Anticipati >= Dimensione || G.Letti() + PassoAnticipo <= Anticipati)
        return;
    const qint64 inizio = std::max(Anticipati, G.Letti());
    const qint64 fine = std::min(Dimensione, G.Letti() + 2 * PassoAnticipo);
    Memoria.LeggiAvanti(Mappa + inizio, size_t(fine - inizio));
    Anticipati = fine;
}

} // namespace LetturaDXF

bool DXFBinario(QByteArrayView inizio, bool byteDiControllo) {
    if (inizio.startsWith("AutoCAD Binary DXF"))
        return true;
    return byteDiControllo && std::any_of(inizio.begin(), inizio.end(), [](char c) {
               const auto b = static_cast<unsigned char>(c);
               return b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != '\v' &&
                      b != 0x1A;
           });
}

using LetturaDXF::ErroreDXF;
using LetturaDXF::LettoreDXF;

bool LeggiFileDXF(int modo, const QString& nomeFile, ListaInfoEntita& lista, const QString& filtro,
                  QString& errore, int importa, int idGruppo, QList<EntitaScartataDXF>* scartate) {
    if (modo == 0)
        StatoCAD.DisegnoModificato = false;
    StatoCAD.ConservaHandle = false;
    QFile file(nomeFile);
    if (!file.open(QIODevice::ReadOnly)) {
        errore = TraduciFormato("Impossibile aprire il file %s", {nomeFile});
        return false;
    }
    // The file is mapped rather than copied: a drawing of tens of megabytes is read once.
    const qint64 dimensione = file.size();
    uchar* mappa = dimensione > 0 ? file.map(0, dimensione) : nullptr;
    if (mappa)
        MappaDaLeggere(reinterpret_cast<const char*>(mappa), size_t(dimensione));
    const QByteArray dati = mappa ? QByteArray::fromRawData(reinterpret_cast<const char*>(mappa),
                                                            static_cast<qsizetype>(dimensione))
                                  : file.readAll();
    if (DXFBinario(dati, false)) {
        errore = Traduci(
            "Il file e' un DXF binario: si possono leggere solo file DXF in formato testo (ASCII)");
        return false;
    }
    if (modo == 0)
        InizializzaNuovoDisegno();
    bool letto = false;
    LettoreDXF lettore(modo, dati, mappa != nullptr, lista, filtro, importa, idGruppo);
    lettore.Scartate = scartate;
    try {
        lettore.Leggi();
        letto = true;
        errore.clear();
    } catch (const ErroreDXF& e) {
        errore = e.Messaggio;
    } catch (const std::exception& e) {
        errore = QString::fromLocal8Bit(e.what());
    }
    StatoCAD.ConservaHandle = false;
    UI().NascondiBarraStato();
    // After a failed read its error is the one thing to tell.
    if (letto)
        SegnalaFontiMancanti(lettore.FontiMancanti);
    if (letto && modo == 0)
        RegistraFormatoFileDXF(nomeFile, lettore.Formato());
    return letto;
}

bool LeggiFileDXF(int modo, const QString& nomeFile, QString& errore) {
    return LeggiFileDXF(modo, nomeFile, StatoCAD.ListaEntita, QStringLiteral("*"), errore, 0, 0);
}
