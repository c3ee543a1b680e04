/*
 * Lists the points, lines or triangles of a job and works out the stretch of drawing that shows
 * one of them. The table Modi describes each kind: which table to read, which columns to show and
 * from which fields. CaricaElencoZoom copies the fields of every record into flat buffers, and
 * Cella later finds a value by position alone, so both must walk the columns of Modi in the same
 * order. FinestraZoomRiga takes the coordinates back from the cells, in pairs.
 */
#include "survey/contours/VELZoom.h"

#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Codifica.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELModelli.h"

#include <QHash>
#include <algorithm>
#include <array>

namespace {

// What a grid column shows: a text field, the display name of the model, the row's number or
// a coordinate.
enum class Contenuto : unsigned char { Testo, Modello, Numero, Coordinata };

struct ColonnaZoom {
    const char* Titolo;
    int Larghezza; // percent of the grid's width beside column 0
    Contenuto Mostra;
    const char* Campo; // the table's field (none for the row's number)
};

// Colonne has room for the widest kind. The entries beyond NumeroColonne are zeroed and would read
// as text columns without a title, so the loops stop at NumeroColonne.
struct ModoZoom {
    const char* Estensione;
    const char* Titolo;
    const char* Caricamento;
    std::array<ColonnaZoom, 11> Colonne;
    int NumeroColonne;
};

// Ordered as ZoomPunto, ZoomContDisc and ZoomTriangolo, because Modo takes entry `tipo` - 1. In
// each kind the coordinates come last, as x and y pairs, which FinestraZoomRiga relies on, and
// there is at most one model column, since the loader keeps a single field for it.
constexpr ModoZoom Modi[] = {
    {".vew",
     "Zoom punto sul lavoro %s",
     "Caricamento punti",
     {{{"Punto", 30, Contenuto::Testo, "NUM"},
       {"Descrizione", 60, Contenuto::Testo, "DESCRIZION"},
       {"EST", 13, Contenuto::Coordinata, "EST"},
       {"NORD", 13, Contenuto::Coordinata, "NORD"}}},
     4},
    {".vec",
     "Zoom cont/disc sul lavoro %s",
     "Caricamento contorni/discontinuità",
     {{{"Punto A", 22, Contenuto::Testo, "PA"},
       {"Punto B", 22, Contenuto::Testo, "PB"},
       {"C/D", 12, Contenuto::Testo, "TPL"},
       {"Str/Mod", 35, Contenuto::Modello, "QUOTA"},
       {"XA", 20, Contenuto::Coordinata, "XA"},
       {"YA", 20, Contenuto::Coordinata, "YA"},
       {"XB", 20, Contenuto::Coordinata, "XB"},
       {"YB", 20, Contenuto::Coordinata, "YB"}}},
     8},
    {".vet",
     "Zoom triangolo sul lavoro %s",
     "Caricamento triangoli",
     {{{"Num", 15, Contenuto::Numero, nullptr},
       {"V. A", 16, Contenuto::Testo, "VERTICE_A"},
       {"V. B", 16, Contenuto::Testo, "VERTICE_B"},
       {"V. C", 16, Contenuto::Testo, "VERTICE_C"},
       {"Str/Mod", 28, Contenuto::Modello, "QUOTA"},
       {"XA", 20, Contenuto::Coordinata, "XA"},
       {"YA", 20, Contenuto::Coordinata, "YA"},
       {"XB", 20, Contenuto::Coordinata, "XB"},
       {"YB", 20, Contenuto::Coordinata, "YB"},
       {"XC", 20, Contenuto::Coordinata, "XC"},
       {"YC", 20, Contenuto::Coordinata, "YC"}}},
     11},
};

// A kind out of range is brought to the nearest one: 0 gives the points, 9 the triangles.
const ModoZoom& Modo(int tipo) {
    return Modi[std::clamp(tipo, ZoomPunto, ZoomTriangolo) - 1];
}

QString DisposizioneColonne(const ModoZoom& modo) {
    QStringList colonne;
    for (int c = 0; c < modo.NumeroColonne; ++c) {
        const ColonnaZoom& colonna = modo.Colonne[c];
        colonne.append(QStringLiteral("%1,%2,%3,S")
                           .arg(c + 1)
                           .arg(Traduci(colonna.Titolo))
                           .arg(colonna.Larghezza));
    }
    return colonne.join(QStringLiteral("§"));
}

// The millimetres the tables keep, always three decimals: right-aligned, the points line up.
QString TestoCoordinata(double valore) {
    return QString::number(valore, 'f', 3);
}

// How many doubles a row takes in Coordinate: 2, 4 or 6. Cella steps by it, so it must equal the
// number the loader appends for each record.
int ContaCoordinate(const ModoZoom& modo) {
    return static_cast<int>(
        std::count_if(modo.Colonne.begin(), modo.Colonne.begin() + modo.NumeroColonne,
                      [](const ColonnaZoom& c) { return c.Mostra == Contenuto::Coordinata; }));
}

} // namespace

int ElencoZoom::ColonneDati() const {
    return Modo(Tipo).NumeroColonne;
}

int ElencoZoom::PrimaColonnaCoordinate() const {
    const ModoZoom& modo = Modo(Tipo);
    for (int c = 0; c < modo.NumeroColonne; ++c)
        if (modo.Colonne[c].Mostra == Contenuto::Coordinata)
            return c + 1;
    return 0;
}

// Counts the text and coordinate columns in front of the wanted one to find its place in the
// buffers. Triangle column 8 (XB) has three texts and two coordinates before it, so in row 4 it is
// Coordinate[4 * 6 + 2], element 26.
QString ElencoZoom::Cella(int riga, int colonna) const {
    const ModoZoom& modo = Modo(Tipo);
    if (riga < 0 || riga >= NumeroRighe || colonna < 1 || colonna > modo.NumeroColonne)
        return QString();
    int testo = 0;
    int coordinata = 0;
    for (int c = 0; c + 1 < colonna; ++c) {
        testo += modo.Colonne[c].Mostra == Contenuto::Testo;
        coordinata += modo.Colonne[c].Mostra == Contenuto::Coordinata;
    }
    switch (modo.Colonne[colonna - 1].Mostra) {
    case Contenuto::Testo: {
        const CampoTesto& campo = CampiTesto[testo];
        // The row offset is computed in qsizetype, as rows times bytes can exceed an int in a
        // large job.
        std::string_view byte(Testi.constData() + static_cast<qsizetype>(riga) * LarghezzaTesti +
                                  campo.Inizio,
                              campo.Larghezza);
        while (!byte.empty() && byte.back() == ' ')
            byte.remove_suffix(1);
        return DaWindows1252(byte);
    }
    case Contenuto::Modello:
        return NomiModelli.value(Modelli[riga]);
    case Contenuto::Numero:
        return QString::number(riga + 1);
    case Contenuto::Coordinata:
        return TestoCoordinata(
            Coordinate[static_cast<size_t>(riga) * ContaCoordinate(modo) + coordinata]);
    }
    return QString();
}

bool ElencoZoom::Numerica(int colonna) const {
    const ModoZoom& modo = Modo(Tipo);
    if (colonna < 1 || colonna > modo.NumeroColonne)
        return false;
    const Contenuto c = modo.Colonne[colonna - 1].Mostra;
    return c == Contenuto::Coordinata || c == Contenuto::Numero;
}

int CaricaElencoZoom(int tipo, const QString& lavoro, ElencoZoom& elenco) {
    const ModoZoom& modo = Modo(tipo);
    // Cleared first, so nothing of an earlier list is left when the load fails.
    elenco = ElencoZoom();
    elenco.Tipo = std::clamp(tipo, ZoomPunto, ZoomTriangolo);
    elenco.Titolo = TraduciFormato(QString::fromUtf8(modo.Titolo), {lavoro});
    elenco.Colonne = DisposizioneColonne(modo);

    UI().CursoreAttesa(true);
    Tabella tabella;
    if (ApriTabella(tabella, GlobaliLavoro.CartellaLavori + lavoro + modo.Estensione) != 0) {
        UI().CursoreAttesa(false);
        return ElencoZoomSenzaTabella;
    }
    const int record = tabella.ContaRecord();
    const FaseAttesa attesa(Traduci(modo.Caricamento), record, 1000);

    std::vector<int> coordinate;
    int campoModello = -1;
    bool conModello = false;
    for (int c = 0; c < modo.NumeroColonne; ++c) {
        const ColonnaZoom& colonna = modo.Colonne[c];
        const int campo = colonna.Campo ? tabella.PosizioneCampo(colonna.Campo) : -1;
        if (colonna.Mostra == Contenuto::Testo) {
            // A field the table does not have gets width 0: it takes no bytes, its cells are empty
            // and the other offsets still hold.
            const int larghezza = campo < 0 ? 0 : tabella.Struttura()[campo].Larghezza;
            // Each field starts where the previous ones end: widths 10 and 30 give offsets 0 and
            // 10 and 40 bytes a row.
            elenco.CampiTesto.push_back({campo, elenco.LarghezzaTesti, larghezza});
            elenco.LarghezzaTesti += larghezza;
        } else if (colonna.Mostra == Contenuto::Coordinata) {
            coordinate.push_back(campo);
        } else if (colonna.Mostra == Contenuto::Modello) {
            campoModello = campo;
            conModello = true;
        }
    }

    elenco.Testi.reserve(static_cast<qsizetype>(record) * elenco.LarghezzaTesti);
    elenco.Coordinate.reserve(static_cast<size_t>(record) * coordinate.size());
    // Maps a model's raw key to its index in NomiModelli, so the name is looked up once per
    // distinct model: keys Q1, Q2, Q1 store the indexes 0, 1, 0.
    QHash<QByteArray, int> modelli;
    bool conCoordinate = false;
    for (int r = 0; r < record; ++r) {
        for (const auto& campo : elenco.CampiTesto) {
            if (campo.Campo < 0)
                continue;
            const std::string_view byte = tabella.Grezzo(r, campo.Campo);
            // Cella expects exactly Larghezza bytes from every record; a shorter piece would shift
            // all rows after it.
            elenco.Testi.append(byte.data(), static_cast<qsizetype>(byte.size()));
        }
        for (int campo : coordinate) {
            // A missing field still adds a 0, to keep the same count in each row.
            const double valore = campo < 0 ? 0 : tabella.LeggiReale(r, campo);
            // One coordinate other than 0 anywhere is enough, and records at 0 are then listed
            // too.
            conCoordinate = conCoordinate || valore != 0;
            elenco.Coordinate.push_back(valore);
        }
        if (conModello) {
            const QByteArray chiave =
                campoModello < 0 ? QByteArray() : tabella.LeggiGrezzo(r, campoModello).trimmed();
            auto trovato = modelli.constFind(chiave);
            if (trovato == modelli.constEnd()) {
                trovato = modelli.insert(chiave, static_cast<int>(elenco.NomiModelli.size()));
                elenco.NomiModelli.append(
                    chiave.isEmpty() ? QString() : LeggiNomeModello(lavoro, DaWindows1252(chiave)));
            }
            elenco.Modelli.push_back(*trovato);
        }
        attesa.Avanza(r + 1);
    }
    ChiudiTabella(tabella);
    UI().CursoreAttesa(false);
    // An empty table ends here as well. The row buffers are emptied and NumeroRighe stays 0, so
    // Cella answers every request with an empty text.
    if (!conCoordinate) {
        elenco.Testi.clear();
        elenco.Coordinate.clear();
        elenco.Modelli.clear();
        elenco.NomiModelli.clear();
        MostraMessaggio(Traduci("Attenzione! Non sono state rilevate coordinate valide!"), MB_OK);
        return ElencoZoomSenzaCoordinate;
    }
    elenco.NumeroRighe = record;
    return ElencoZoomCaricato;
}

FinestraZoom FinestraZoomRiga(const ElencoZoom& elenco, int riga, double apertura) {
    const int prima = elenco.PrimaColonnaCoordinate();
    const int ultima = elenco.ColonneDati();
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // For a line from (10, 20) to (30, 5) and an aperture of 5 the result is 5, 0, 35, 25. The
    // first pair sets the limits instead of being compared with the initial 0, which would stretch
    // the window to the origin.
    for (int c = prima; c + 1 <= ultima; c += 2) {
        const double x = ConvertiTestoReale(elenco.Cella(riga, c));
        const double y = ConvertiTestoReale(elenco.Cella(riga, c + 1));
        if (c == prima) {
            minX = maxX = x;
            minY = maxY = y;
        } else {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    return {minX - apertura, minY - apertura, maxX + apertura, maxY + apertura};
}
