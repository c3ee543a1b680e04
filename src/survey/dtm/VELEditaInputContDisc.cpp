#include "survey/dtm/VELEditaInputContDisc.h"

#include "foundation/CADColori.h"
#include "foundation/CADGlobali.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"

#include <QHash>

#include <cstring>

namespace {

// Two ends compared exactly: their bit patterns.
struct ChiaveSegmento {
    std::array<double, 6> V;
    bool operator==(const ChiaveSegmento& altra) const {
        return std::memcmp(V.data(), altra.V.data(), sizeof V) == 0;
    }
};

size_t qHash(const ChiaveSegmento& chiave, size_t seme = 0) {
    return qHashBits(chiave.V.data(), sizeof chiave.V, seme);
}

double Zero(double valore) {
    return valore == 0 ? 0.0 : valore;
}

const char* const CampiEstremi[6] = {"XA", "YA", "ZA", "XB", "YB", "ZB"};

// The live rows of the line table by their six coordinates, in table order, of the model
// `colonna` only when it is given.
class IndiceLinee {
  public:
    IndiceLinee(const Tabella& linee, const QString& colonna) {
        int campi[6];
        for (int k = 0; k < 6; ++k)
            if ((campi[k] = linee.PosizioneCampo(CampiEstremi[k])) < 0)
                return;
        const QString modello = colonna.trimmed().toUpper();
        for (int r = 0; r < linee.ContaRecord(); ++r) {
            if (linee.Cancellato(r) ||
                (!modello.isEmpty() && linee.LeggiTesto(r, "QUOTA").trimmed().toUpper() != modello))
                continue;
            ChiaveSegmento chiave;
            for (int k = 0; k < 6; ++k)
                chiave.V[size_t(k)] = Zero(linee.LeggiReale(r, campi[k]));
            Righe[chiave].push_back(r);
        }
    }

    // The first row of the segment in either direction, taken out of the index; -1 when none.
    int Prendi(const SegmentoLinea& s) {
        for (int verso = 0; verso < 2; ++verso) {
            ChiaveSegmento chiave;
            for (int k = 0; k < 6; ++k)
                chiave.V[size_t(k)] = Zero(ValoreCercato(s[size_t((k + 3 * verso) % 6)]));
            auto voce = Righe.find(chiave);
            if (voce == Righe.end() || voce->empty())
                continue;
            const int riga = voce->front();
            voce->erase(voce->begin());
            return riga;
        }
        return -1;
    }

  private:
    QHash<ChiaveSegmento, std::vector<int>> Righe;
};

QString Fisso(double valore) {
    return QString::number(valore, 'f', StatoCAD.PrecisioneCoordinate);
}

// Upper case of the letters a to z only, after trimming: accented letters stay as typed.
QString MaiuscoleSemplici(const QString& testo) {
    QString risultato = testo.trimmed();
    for (QChar& c : risultato)
        if (c >= 'a' && c <= 'z')
            c = QChar(c.unicode() - 'a' + 'A');
    return risultato;
}

} // namespace

EsitoScelta AggiungiLineaScelta(Tabella& linee, const QString& lavoro, const QString& colonna,
                                const QString& modello, const QString& tipo, const PuntoScelto& p1,
                                const PuntoScelto& p2, QString& messaggio) {
    Tabella archivio;
    if (!archivio.Apri(GlobaliLavoro.CartellaLavori + lavoro + ".vew")) {
        messaggio = Traduci("Attenzione: impossibile accedere all'archivio dei punti");
        return EsitoScelta::ArchivioPunti;
    }
    QString nomi[2];
    const PuntoScelto* estremi[2] = {&p1, &p2};
    for (int k = 0; k < 2; ++k)
        if (CercaPuntoScelto(archivio, colonna, *estremi[k], nomi[k]) < 0) {
            messaggio = TestoPuntoNonTrovato(k, *estremi[k], modello);
            return EsitoScelta::PuntoNonTrovato;
        }
    archivio.Abbandona();
    const int riga = linee.Aggiungi();
    bool scritto = riga >= 0 && linee.ScriviTesto(riga, "PA", nomi[0]) &&
                   linee.ScriviTesto(riga, "PB", nomi[1]) && linee.ScriviTesto(riga, "TPL", tipo) &&
                   linee.ScriviTesto(riga, "QUOTA", colonna);
    for (int k = 0; scritto && k < 6; ++k) {
        const PuntoScelto& p = *estremi[k / 3];
        scritto = linee.ScriviReale(riga, CampiEstremi[k],
                                    k % 3 == 0   ? p.X
                                    : k % 3 == 1 ? p.Y
                                                 : p.Z);
    }
    if (scritto)
        scritto = linee.Salva();
    if (!scritto) {
        if (riga >= 0 && linee.Cancella(riga))
            linee.Compatta();
        messaggio = Traduci("Attenzione: si è verificato un errore durante il salvataggio del "
                            "contorno/discontinuità") +
                    "\n(" + linee.Errore() + ")";
        return EsitoScelta::ErroreSalvataggio;
    }
    return EsitoScelta::Memorizzato;
}

std::vector<bool> EliminaLineeSegmenti(Tabella& linee, const std::vector<SegmentoLinea>& segmenti,
                                       bool& scritta) {
    IndiceLinee indice(linee, QString());
    std::vector<bool> trovati(segmenti.size(), false);
    bool cancellate = false;
    for (size_t s = 0; s < segmenti.size(); ++s)
        if (const int riga = indice.Prendi(segmenti[s]); riga >= 0) {
            linee.Cancella(riga);
            trovati[s] = cancellate = true;
        }
    scritta = !cancellate || linee.Compatta();
    return trovati;
}

std::vector<bool> CambiaTipoLineeSegmenti(Tabella& linee,
                                          const std::vector<SegmentoLinea>& segmenti,
                                          const QString& colonna, const QString& tipo,
                                          bool& scritta) {
    std::vector<bool> trovati(segmenti.size(), false);
    scritta = true;
    if (colonna.trimmed().isEmpty())
        return trovati;
    IndiceLinee indice(linee, colonna);
    bool cambiate = false;
    for (size_t s = 0; s < segmenti.size(); ++s)
        if (const int riga = indice.Prendi(segmenti[s]); riga >= 0) {
            linee.ScriviTesto(riga, "TPL", tipo);
            trovati[s] = cambiate = true;
        }
    scritta = !cambiate || linee.Salva();
    return trovati;
}

QString TestoLineaNonTrovata(const SegmentoLinea& s, const QString& modello) {
    QString testo = Traduci("Attenzione: Contorno/Discontinuità non trovato") + "\n(" +
                    Fisso(s[0]) + "," + Fisso(s[1]) + "," + Fisso(s[2]) + ")-(" + Fisso(s[3]) +
                    "," + Fisso(s[4]) + "," + Fisso(s[5]) + ")";
    if (!modello.isEmpty())
        testo += "\n" + Traduci(" sullo Strato/Modello ") + modello;
    return testo;
}

QString TipoLineaDaTesto(const QString& testo, const QString& attuale) {
    const QString t = MaiuscoleSemplici(testo);
    if (t == "C" || t == MaiuscoleSemplici("Contorno") ||
        t == MaiuscoleSemplici(Traduci("Contorno")))
        return "C";
    if (t == "D" || t == MaiuscoleSemplici(QStringLiteral("Discontinuità")) ||
        t == MaiuscoleSemplici(Traduci(QStringLiteral("Discontinuità"))))
        return "D";
    return attuale;
}

QString TestoTipoLinea(const QString& tipo) {
    const QString t = tipo.trimmed().toUpper();
    if (t == "C")
        return Traduci("Contorno");
    if (t == "D")
        return Traduci(QStringLiteral("Discontinuità"));
    return tipo;
}

int ColoreModelloContDisc(int k, int coloreContorni, int coloreDiscontinuita) {
    int colore = 0;
    ConvertiIndiceColoreRGB(k % 7 + 1, colore);
    if (colore == coloreContorni)
        return 0x00FF00;
    if (colore == coloreDiscontinuita)
        return 0xFF00FF;
    return colore;
}
