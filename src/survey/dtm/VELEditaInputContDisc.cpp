/*
 * Edits a job's table of boundary and break lines, one row per line, and draws rows of it as
 * provisional lines. A new line starts from two picks, both of which must be found in the job's
 * points table before a row is appended and saved. Deletion and change of type start from
 * coordinates instead: the rows are indexed by XA and YA, segments are matched in either
 * direction, and the table is written once after the last segment, and only if a row was touched.
 * The other functions turn types into text and back and choose colours.
 */
#include "survey/dtm/VELEditaInputContDisc.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADColori.h"
#include "foundation/CADGlobali.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <cstring>

namespace {

// The order carries meaning: positions 0 to 2 are end A and 3 to 5 end B, each as X, Y, Z.
// TrovaSegmento swaps the ends by shifting three positions, and AggiungiLineaScelta takes the end
// from k / 3 and the coordinate from k % 3.
const char* const CampiEstremi[6] = {"XA", "YA", "ZA", "XB", "YB", "ZB"};

// The fields of the two ends; empty when the table lacks one.
std::vector<int> CampiLinea(const Tabella& linee) {
    std::vector<int> campi;
    for (const char* campo : CampiEstremi)
        if (const int c = linee.PosizioneCampo(campo); c >= 0)
            campi.push_back(c);
    // Values are matched to fields by position, so a list with a gap would compare the wrong
    // columns; it is dropped whole instead.
    return campi.size() == 6 ? campi : std::vector<int>();
}

// The first row of the segment in either direction that `ammessa` accepts; -1 when none.
int TrovaSegmento(const Tabella& linee, const IndiceRighe& indice, const std::vector<int>& campi,
                  const SegmentoLinea& s, const std::function<bool(int)>& ammessa = {}) {
    std::vector<double> valori(6);
    for (int verso = 0; verso < 2; ++verso) {
        // With verso 1 the positions read are 3, 4, 5, 0, 1, 2, so the segment's second end is
        // compared with XA, YA, ZA. Only the segment is rounded; the stored numbers are compared
        // as they are read.
        for (int k = 0; k < 6; ++k)
            valori[size_t(k)] = ValoreCercato(s[size_t((k + 3 * verso) % 6)]);
        // The given direction is tried over the whole index first, so a row stored that way wins
        // over a reversed one that comes earlier in the table.
        if (const int riga = indice.Trova(linee, campi, valori, ammessa); riga >= 0)
            return riga;
    }
    return -1;
}

// Used for messages only. The decimals follow the drawing's coordinate precision while the search
// uses 15 significant digits, so two ends that print alike can still be different points.
QString Fisso(double valore) {
    return QString::number(valore, 'f', StatoCAD.PrecisioneCoordinate);
}

// Upper case of the letters a to z only, after trimming: accented letters stay as typed.
QString MaiuscoleSemplici(const QString& testo) {
    // Typed text and the word it is compared with both pass through here, so "discontinuità" and
    // "Discontinuità" meet as "DISCONTINUITà".
    QString risultato = testo.trimmed();
    for (QChar& c : risultato)
        if (c >= 'a' && c <= 'z')
            c = QChar(c.unicode() - 'a' + 'A');
    return risultato;
}

} // namespace

// The point names written to PA and PB come from the points table, the coordinates from the picks
// themselves, unrounded. On every outcome but Memorizzato, `messaggio` holds the text to show.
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
    // The row is appended only after both points were found, so the two failures above leave the
    // line table untouched.
    const int riga = linee.Aggiungi();
    bool scritto = riga >= 0 && linee.ScriviTesto(riga, "PA", nomi[0]) &&
                   linee.ScriviTesto(riga, "PB", nomi[1]) && linee.ScriviTesto(riga, "TPL", tipo) &&
                   linee.ScriviTesto(riga, "QUOTA", colonna);
    // For k = 4 the end is estremi[1] and the remainder 1, so YB receives p2.Y. The loop stops at
    // the first field that cannot be written.
    for (int k = 0; scritto && k < 6; ++k) {
        const PuntoScelto& p = *estremi[k / 3];
        scritto = linee.ScriviReale(riga, CampiEstremi[k],
                                    k % 3 == 0   ? p.X
                                    : k % 3 == 1 ? p.Y
                                                 : p.Z);
    }
    if (scritto)
        scritto = ScritturaAnnunciata(GlobaliLavoro.NomeLavoro,
                                      Traduci("Inserimento di un contorno/discontinuità"),
                                      [&] { return linee.Salva(); });
    if (!scritto) {
        // Takes the new row out of the open table again, so that a later save does not store it. A
        // negative row number means that nothing was appended.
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
    std::vector<bool> trovati(segmenti.size(), false);
    scritta = true;
    const std::vector<int> campi = CampiLinea(linee);
    // Without the six fields no segment can be matched: all are reported as not found, and
    // `scritta` stays true because there was nothing to write.
    if (campi.empty())
        return trovati;
    const IndiceRighe indice(linee, "XA", "YA");
    bool cancellate = false;
    for (size_t s = 0; s < segmenti.size(); ++s)
        if (const int riga = TrovaSegmento(linee, indice, campi, segmenti[s]); riga >= 0) {
            // The row is only marked here and keeps its place until the packing after the loop, so
            // the row numbers in the index stay valid. Since the index passes over marked rows, a
            // segment given twice deletes a second identical row if there is one, and is otherwise
            // not found the second time.
            linee.Cancella(riga);
            trovati[s] = cancellate = true;
        }
    scritta = !cancellate || ScritturaAnnunciata(GlobaliLavoro.NomeLavoro,
                                                 Traduci("Eliminazione di contorni/discontinuità"),
                                                 [&] { return linee.Compatta(); });
    return trovati;
}

std::vector<bool> CambiaTipoLineeSegmenti(Tabella& linee,
                                          const std::vector<SegmentoLinea>& segmenti,
                                          const QString& colonna, const QString& tipo,
                                          bool& scritta) {
    std::vector<bool> trovati(segmenti.size(), false);
    scritta = true;
    const std::vector<int> campi = CampiLinea(linee);
    // Brought to the same form as the QUOTA text read from each row, so blanks and letter case do
    // not matter in the comparison. An empty model ends the call before the table is searched.
    const QString modello = colonna.trimmed().toUpper();
    if (campi.empty() || modello.isEmpty())
        return trovati;
    const IndiceRighe indice(linee, "XA", "YA");
    // The model compared whole: QUOTA must not find a line of QUOTA1.
    const auto delModello = [&](int r) {
        return linee.LeggiTesto(r, "QUOTA").trimmed().toUpper() == modello;
    };
    bool cambiate = false;
    for (size_t s = 0; s < segmenti.size(); ++s)
        if (const int riga = TrovaSegmento(linee, indice, campi, segmenti[s], delModello);
            riga >= 0) {
            // The row stays live, so a segment given twice finds it again and counts as found both
            // times, unlike in the deletion.
            linee.ScriviTesto(riga, "TPL", tipo);
            trovati[s] = cambiate = true;
        }
    scritta = !cambiate || ScritturaAnnunciata(GlobaliLavoro.NomeLavoro,
                                               Traduci("Modifica di contorni/discontinuità"),
                                               [&] { return linee.Salva(); });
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
    // A type that is neither of the two is shown just as it is stored, untrimmed.
    return tipo;
}

int ColoreModelloContDisc(int k, int coloreContorni, int coloreDiscontinuita) {
    int colore = 0;
    // The palette index runs from 1 to 7 and then repeats: k = 9 gives 9 % 7 + 1 = 3, the same
    // colour as k = 2.
    ConvertiIndiceColoreRGB(k % 7 + 1, colore);
    if (colore == coloreContorni)
        return 0x00FF00;
    if (colore == coloreDiscontinuita)
        return 0xFF00FF;
    return colore;
}

void AggiungiLineeProvvisorie(const Tabella& linee, const std::vector<int>& righe,
                              const ModelliLavoro& modelli, bool perModello, int coloreContorni,
                              int coloreDiscontinuita) {
    constexpr int LineaPiena = -2;
    int campi[6];
    for (int k = 0; k < 6; ++k)
        if ((campi[k] = linee.PosizioneCampo(CampiEstremi[k])) < 0)
            return;
    // Kept outside the loop because a row whose model is unknown leaves it unchanged and so takes
    // over the previous colour. Rows skipped for their type never reach the assignment and do not
    // affect it.
    int colore = 0xFFFFFF;
    for (const int r : righe) {
        const QString tipo = linee.LeggiTesto(r, "TPL").trimmed().toUpper();
        if (tipo != "C" && tipo != "D")
            continue;
        if (perModello)
            colore = tipo == "C" ? coloreContorni : coloreDiscontinuita;
        else if (const int k = modelli.Posizione(linee.LeggiTesto(r, "QUOTA")); k >= 0)
            colore = ColoreModelloContDisc(k, coloreContorni, coloreDiscontinuita);
        double v[6];
        for (int k = 0; k < 6; ++k)
            v[k] = linee.LeggiReale(r, campi[k]);
        CreaEntitaLinea(v[0], v[1], v[2], v[3], v[4], v[5],
                        {.TipoLinea = LineaPiena, .Colore = colore, .Stato = CodiceProvvisorio});
    }
}
