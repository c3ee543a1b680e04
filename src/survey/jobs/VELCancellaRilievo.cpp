#include "survey/jobs/VELCancellaRilievo.h"

#include "cad/input/CADSelezione.h"
#include "cad/kinds/CADEliminaEntita.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADUndo.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include <sys/stat.h>

namespace {

constexpr int CancellaPunti = 2010;
constexpr int CancellaPuntiCollegati = 2011;
constexpr int CancellaTriangoli = 2012;
constexpr int CancellaPuntoRaccorda = 2013;
constexpr int InvertiCoppiaTriangoli = 2014;

constexpr qint16 Selezionata = 1;
// A drawn triangle is a polyline head and its vertices A, B, C, A.
constexpr int RecordPerTriangolo = 5;
constexpr int PixelRicerca = 4;

using Punto2D = PuntoSelezionato;

// ---- Talking to the user ------------------------------------------------------------------

// Clears the selection: the erase that follows the hook then deletes nothing.
void AnnullaCancellazione() {
    DeselezionaTutto(false);
}

bool Conferma(const QString& domanda) {
    if (MostraMessaggio(domanda, MB_YESNO | MB_ICONQUESTION) == IDYES)
        return true;
    AnnullaCancellazione();
    return false;
}

void Rifiuta(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONQUESTION);
    AnnullaCancellazione();
}

// "ATTENZIONE" indented by `rientro` blanks, an empty line, then the lines translated one by
// one (empty lines stay empty).
QString TestoAttenzione(int rientro, std::initializer_list<const char*> righe) {
    QStringList testo{QString(rientro, u' ') + Traduci(QStringLiteral("ATTENZIONE")), QString()};
    for (const char* riga : righe)
        testo.append(*riga ? Traduci(QString::fromUtf8(riga)) : QString());
    return testo.join(u'\n');
}

using Attesa = FaseAttesa;

const QString RicercaEntita = QStringLiteral("Ricerca delle entità in corso....");

// ---- The job's tables ---------------------------------------------------------------------

QString FileLavoro(const char* estensione) {
    return GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + estensione;
}

// Opens one table of the current job. A missing file has been reported and reads as an empty
// table. A file that is there but cannot be opened (another program holds it) is reported
// and stops the operation: its rows could not follow the drawing.
bool ApriTabellaLavoro(Tabella& tabella, const char* estensione) {
    const QString percorso = FileLavoro(estensione);
    if (ApriTabella(tabella, percorso) == 0 || !EsisteFile(percorso))
        return true;
    MostraErrore(tabella.Errore(), MB_OK | MB_ICONERROR);
    return false;
}

bool ApriTabelleLavoro(std::initializer_list<std::pair<Tabella*, const char*>> tabelle) {
    for (const auto& [tabella, estensione] : tabelle)
        if (!ApriTabellaLavoro(*tabella, estensione)) {
            AnnullaCancellazione();
            return false;
        }
    return true;
}

// The live rows that pass the test.
std::vector<int> TrovaRighe(const Tabella& tabella, const std::function<bool(int)>& test) {
    std::vector<int> righe;
    for (int riga = 0; riga < tabella.ContaRecord(); ++riga)
        if (!tabella.Cancellato(riga) && test(riga))
            righe.push_back(riga);
    return righe;
}

int RigheValide(const Tabella& tabella) {
    return static_cast<int>(TrovaRighe(tabella, [](int) { return true; }).size());
}

void CancellaRighe(Tabella& tabella, const std::vector<int>& righe) {
    for (int riga : righe)
        tabella.Cancella(riga);
}

// Drops the deleted rows; a table that could not be rewritten is reported.
void Compatta(Tabella& tabella) {
    if (tabella.Aperta() && !tabella.Compatta())
        MostraErrore(tabella.Errore(), MB_OK | MB_ICONERROR);
}

// Drops the deleted rows of several tables all together, so that a point is never gone while
// a triangle or a line still names it; a failure is reported and leaves every table as it
// was. The tables are closed afterwards.
void CompattaInsieme(std::initializer_list<Tabella*> tabelle, const QString& operazione) {
    TransazioneLavoro transazione(GlobaliLavoro.NomeLavoro, Traduci(operazione));
    for (Tabella* tabella : tabelle)
        if (tabella->Aperta())
            transazione.AggiungiCopia(*tabella, tabella->Percorso(), ".NOT. DELETED()");
    if (!transazione.Conferma())
        MostraErrore(transazione.Errore(), MB_OK | MB_ICONERROR);
    // They stand on the files just replaced: nothing of them is to be written.
    for (Tabella* tabella : tabelle)
        tabella->Abbandona();
}

bool InPosizione(const Tabella& punti, int riga, const Punto2D& p) {
    return punti.LeggiReale(riga, "EST") == p.X && punti.LeggiReale(riga, "NORD") == p.Y;
}

std::vector<int> RighePuntiInPosizioni(const Tabella& punti,
                                       const std::vector<Punto2D>& posizioni) {
    return TrovaRighe(punti, [&](int r) {
        return std::any_of(posizioni.begin(), posizioni.end(),
                           [&](const Punto2D& p) { return InPosizione(punti, r, p); });
    });
}

bool LineaUsa(const Tabella& linee, int riga, const QString& nome) {
    return linee.LeggiTesto(riga, "PA") == nome || linee.LeggiTesto(riga, "PB") == nome;
}

// The fields of one vertex of a triangle or line row: the point's name and its place.
struct CampiVertice {
    const char *Nome, *X, *Y;
};
constexpr CampiVertice VerticiTriangolo[] = {
    {"VERTICE_A", "XA", "YA"}, {"VERTICE_B", "XB", "YB"}, {"VERTICE_C", "XC", "YC"}};
constexpr CampiVertice EstremiLinea[] = {{"PA", "XA", "YA"}, {"PB", "XB", "YB"}};

// The point rows that go, as the triangles and lines name them.
struct PuntiEliminati {
    QSet<QString> Nomi;
    QSet<QString> Restano; // names that other, staying rows still carry
    std::vector<Punto2D> Posizioni;

    PuntiEliminati(const Tabella& punti, const std::vector<int>& righe,
                   const std::vector<Punto2D>& posizioni)
        : Posizioni(posizioni) {
        for (int riga : righe)
            Nomi.insert(punti.LeggiTesto(riga, "NUM"));
        for (int riga : TrovaRighe(punti, [&](int r) {
                 return std::find(righe.begin(), righe.end(), r) == righe.end();
             }))
            Restano.insert(punti.LeggiTesto(riga, "NUM"));
    }

    // A vertex names a point that goes, unless a point of that name stays and the vertex
    // lies away from the places that are emptied: then it is that other point's vertex.
    bool Nominato(const Tabella& tabella, int riga, const CampiVertice& v) const {
        const QString nome = tabella.LeggiTesto(riga, v.Nome);
        if (!Nomi.contains(nome))
            return false;
        const Punto2D p{tabella.LeggiReale(riga, v.X), tabella.LeggiReale(riga, v.Y)};
        return !Restano.contains(nome) ||
               std::find(Posizioni.begin(), Posizioni.end(), p) != Posizioni.end();
    }
};

// The live rows of triangles or lines with a vertex on one of the points that go.
template <size_t N>
std::vector<int> RigheCheUsano(const Tabella& tabella, const CampiVertice (&vertici)[N],
                               const PuntiEliminati& eliminati) {
    return TrovaRighe(tabella, [&](int r) {
        return std::any_of(std::begin(vertici), std::end(vertici), [&](const CampiVertice& v) {
            return eliminati.Nominato(tabella, r, v);
        });
    });
}

// ---- The selection ------------------------------------------------------------------------

// The selection of the erase running, found once: every step that needs it reads it from
// there instead of walking the drawing again.
std::optional<SelezioneRilievo> SelezioneTrovata;

const SelezioneRilievo& Selezione() {
    if (!SelezioneTrovata)
        SelezioneTrovata = CercaSelezioneRilievo();
    return *SelezioneTrovata;
}

// The positions of the selected point entities.
const std::vector<Punto2D>& PuntiSelezionati() {
    return Selezione().Punti;
}

// Selected polyline records, heads and vertices alike.
int RecordPolilineaSelezionati() {
    return Selezione().RecordPolilinea;
}

const std::vector<PolilineaSelezionata>& PolilineeSelezionate() {
    return Selezione().Polilinee;
}

// ---- 2010: points -------------------------------------------------------------------------

void EliminaPunti() {
    Tabella punti, triangoli, linee;
    if (!ApriTabelleLavoro({{&punti, ".vew"}, {&triangoli, ".vet"}, {&linee, ".vec"}}))
        return;
    if (RigheValide(triangoli) > 0 && RigheValide(linee) > 0 &&
        !Conferma(TestoAttenzione(
            52, {"Si sta cercando di eliminare un punto da grafica e dagli archivi che potrebbe "
                 "essere",
                 "il vertice di un triangolo o appartenere ad una continuità/discontinuità.", "",
                 "Se sono stati inseriti dei contorni/discontinuità o elaborati i triangoli è "
                 "consigliato",
                 "usare il comando CANCELLA PUNTI - TRIANGOLO - CONT/DISC in modo da eliminare",
                 "il contorno/discontinuità o il triangolo a cui è associato il punto.", "",
                 "Continuare lo stesso?"})))
        return;
    const std::vector<Punto2D>& selezionati = PuntiSelezionati();
    if (!Conferma("Si stanno eliminando " + QString::number(selezionati.size()) +
                  " punti dall' archivio\nContinuare?"))
        return;
    CancellaRighe(punti, RighePuntiInPosizioni(punti, selezionati));
    Compatta(punti);
}

// ---- 2011: points with their triangles and lines ------------------------------------------

void EliminaPuntiCollegati() {
    Tabella punti, triangoli, linee;
    if (!ApriTabelleLavoro({{&punti, ".vew"}, {&triangoli, ".vet"}, {&linee, ".vec"}}))
        return;
    if (RigheValide(triangoli) == 0 && RigheValide(linee) == 0)
        return Rifiuta(TestoAttenzione(
            28, {"Non è possibile eseguire questo comando perchè non sono stati elaborati",
                 "i triangoli o non sono stati inseriti delle Continuità/Discontinuità.", "",
                 "Per cancellare il punto senza aver elaborato i triangoli o senza aver inserito",
                 "dei contorni/discontinuità usare la funzione CANCELLA PUNTI."}));
    // Every row at a selected position takes its triangles and lines with it, so that no
    // triangle or line is left naming a point that is gone; the question counts the rows
    // that will go.
    const std::vector<Punto2D>& selezionati = PuntiSelezionati();
    const std::vector<int> righePunti = RighePuntiInPosizioni(punti, selezionati);
    const PuntiEliminati eliminati(punti, righePunti, selezionati);
    const std::vector<int> righeTriangoli = RigheCheUsano(triangoli, VerticiTriangolo, eliminati);
    const std::vector<int> righeLinee = RigheCheUsano(linee, EstremiLinea, eliminati);
    if (!Conferma(QStringList{"Si stanno eliminando " + QString::number(selezionati.size()) +
                                  " punti dall' archivio",
                              "Si stanno eliminando " + QString::number(righeTriangoli.size()) +
                                  " Triangoli dall'archivio",
                              "Si stanno eliminando " + QString::number(righeLinee.size()) +
                                  " contorni/discontinuità dall'archivio",
                              QString(), "Continuare?"}
                      .join(u'\n')))
        return;
    CancellaRighe(punti, righePunti);
    CancellaRighe(triangoli, righeTriangoli);
    CancellaRighe(linee, righeLinee);
    CompattaInsieme({&punti, &triangoli, &linee}, "Eliminazione di punti con triangoli e linee");
}

// ---- 2012: triangles ----------------------------------------------------------------------

// The model column of a triangle layer: "F_" and the model's display name.
QString ModelloDelLayer(qint64 layer, QHash<qint64, QString>& noti) {
    if (!noti.contains(layer)) {
        const auto& layers = StatoCAD.ListaLayer;
        const QString nome = layer >= 0 && layer < static_cast<qint64>(layers.size())
                                 ? layers[static_cast<size_t>(layer)]->Nome.mid(2).trimmed()
                                 : QString();
        // No name is no model: the lookup would take the first model without a name.
        noti.insert(layer, nome.isEmpty()
                               ? QString()
                               : CercaCampoModello(nullptr, GlobaliLavoro.NomeLavoro, nome));
    }
    return noti.value(layer);
}

bool StessoModello(const Tabella& tabella, int riga, const QString& campo) {
    return tabella.LeggiTesto(riga, "QUOTA")
               .trimmed()
               .compare(campo.trimmed(), Qt::CaseInsensitive) == 0;
}

// A triangle by its three plan vertices, in whatever order they come, and its model column:
// a drawn triangle erases the rows that give the same key.
struct ChiaveTriangolo {
    std::array<Punto2D, 3> Vertici;
    QString Modello;
    bool operator==(const ChiaveTriangolo&) const = default;
};

size_t qHash(const ChiaveTriangolo& chiave, size_t seme = 0) {
    for (const Punto2D& p : chiave.Vertici)
        seme = qHashMulti(seme, p.X, p.Y);
    return qHashMulti(seme, chiave.Modello);
}

ChiaveTriangolo Chiave(Punto2D a, Punto2D b, Punto2D c, const QString& modello) {
    ChiaveTriangolo chiave{{a, b, c}, modello.trimmed().toUpper()};
    for (Punto2D& p : chiave.Vertici)
        p.X += 0.0, p.Y += 0.0; // -0 and 0 are the same place
    std::sort(chiave.Vertici.begin(), chiave.Vertici.end(), [](const Punto2D& p, const Punto2D& q) {
        return p.X < q.X || (p.X == q.X && p.Y < q.Y);
    });
    return chiave;
}

// The live rows of the triangles table by key, each list in table order, with the next row
// a drawn triangle takes: what a search from the first row for the first live match finds,
// without walking the table once per triangle.
class IndiceTriangoli {
  public:
    explicit IndiceTriangoli(const Tabella& triangoli) {
        Righe.reserve(triangoli.ContaRecord());
        const auto punto = [&](int riga, const char* x, const char* y) {
            return Punto2D{triangoli.LeggiReale(riga, x), triangoli.LeggiReale(riga, y)};
        };
        for (int riga = 0; riga < triangoli.ContaRecord(); ++riga)
            if (!triangoli.Cancellato(riga))
                Righe[Chiave(punto(riga, "XA", "YA"), punto(riga, "XB", "YB"),
                             punto(riga, "XC", "YC"), triangoli.LeggiTesto(riga, "QUOTA"))]
                    .Righe.push_back(riga);
    }

    // The first row of the key not taken yet, -1 when none is left.
    int Prendi(const ChiaveTriangolo& chiave) {
        const auto trovata = Righe.find(chiave);
        if (trovata == Righe.end() || trovata->Prossima >= trovata->Righe.size())
            return -1;
        return trovata->Righe[trovata->Prossima++];
    }

  private:
    struct Gruppo {
        std::vector<int> Righe;
        size_t Prossima = 0;
    };
    QHash<ChiaveTriangolo, Gruppo> Righe;
};

// A triangle polyline is closed on its first vertex after three: A, B, C, A. Anything else
// is not a drawn triangle and matches no row.
bool FormaTriangolo(const PolilineaSelezionata& polilinea) {
    const auto& v = polilinea.Vertici;
    return v.size() == 4 && v[3] == v[0];
}

void EliminaTriangoli() {
    if (!LavoroIni::TriangoliPolilinee.Valore())
        return Rifiuta(Traduci(QStringLiteral(
                           "Questo comando non cancella i triangoli disegnati come linee.")) +
                       u'\n' + Traduci(QStringLiteral("Ridisegnare i triangoli come polilinee.")));
    Tabella triangoli;
    if (!ApriTabelleLavoro({{&triangoli, ".vet"}}))
        return;
    if (RigheValide(triangoli) == 0)
        return Rifiuta(Traduci(QStringLiteral("Non è possibile usare questa funzione perchè non "
                                              "sono stati trovati triangoli nell' archivio.")));
    const int numero = RecordPolilineaSelezionati() / RecordPerTriangolo;
    if (!Conferma("Si stanno eliminando " + QString::number(numero) +
                  " triangoli dall' archivio\n\nContinuare?"))
        return;
    const std::vector<PolilineaSelezionata>& polilinee = PolilineeSelezionate();
    const Attesa attesa(QStringLiteral("Eliminazione dall' archivio dei triangoli selezionati..."),
                        static_cast<int>(polilinee.size()), 1);
    // A drawn triangle is its row whatever vertex it was drawn from and whichever way round:
    // its three vertices and its model are what count.
    IndiceTriangoli indice(triangoli);
    QHash<qint64, QString> modelli;
    for (size_t i = 0; i < polilinee.size(); ++i) {
        attesa.Avanza(static_cast<int>(i));
        if (!FormaTriangolo(polilinee[i]))
            continue;
        const auto& v = polilinee[i].Vertici;
        const int riga =
            indice.Prendi(Chiave(v[0], v[1], v[2], ModelloDelLayer(polilinee[i].Layer, modelli)));
        if (riga >= 0)
            triangoli.Cancella(riga);
    }
    Compatta(triangoli);
}

// ---- 2013: a boundary or break-line point, and its two lines joined -----------------------

// The two lines through a point, joined: from P to Q, of type Tipo and model Modello.
struct Raccordo {
    QString P, Q, Tipo, Modello;
    std::vector<int> Righe; // the two line rows that go
};

// The line rows of the table that start or end at the point. Only an inner point of one
// boundary or break line (two lines of one model) gives two far ends to join.
std::optional<Raccordo> CercaRaccordo(const Tabella& linee, const QString& nome) {
    Raccordo r;
    for (int riga = 0; riga < linee.ContaRecord(); ++riga)
        if (!linee.Cancellato(riga) && LineaUsa(linee, riga, nome))
            r.Righe.push_back(riga);
    if (r.Righe.size() != 2)
        return std::nullopt;
    r.Modello = linee.LeggiTesto(r.Righe[0], "QUOTA");
    if (!StessoModello(linee, r.Righe[1], r.Modello))
        return std::nullopt;
    // Lines leaving the point give the start first and then the end; lines arriving give
    // the end first and then the start: a point inside Q -> N -> P joins P to Q.
    int partenze = 0, arrivi = 0;
    for (int riga : r.Righe) {
        const bool parte = linee.LeggiTesto(riga, "PA") == nome;
        const QString lontano = linee.LeggiTesto(riga, parte ? "PB" : "PA");
        if (parte) {
            (partenze++ == 0 ? r.P : r.Q) = lontano;
            r.Tipo = linee.LeggiTesto(riga, "TPL");
        } else {
            (arrivi++ == 0 ? r.Q : r.P) = lontano;
            if (arrivi == 2)
                r.Tipo = linee.LeggiTesto(riga, "TPL");
        }
    }
    if (r.P == nome || r.Q == nome || r.P == r.Q)
        return std::nullopt;
    return r;
}

struct EstremoLinea {
    double X = 0, Y = 0, Z = 0;
};

EstremoLinea LeggiEstremo(const Tabella& punti, int riga, const QString& modello) {
    return {punti.LeggiReale(riga, "EST"), punti.LeggiReale(riga, "NORD"),
            punti.LeggiReale(riga, modello.trimmed())};
}

void ScriviEstremo(Tabella& linee, int riga, const char* nome, const char* x, const char* y,
                   const char* z, const QString& punto, const EstremoLinea& e) {
    linee.ScriviTesto(riga, nome, punto);
    linee.ScriviReale(riga, x, e.X);
    linee.ScriviReale(riga, y, e.Y);
    linee.ScriviReale(riga, z, e.Z);
}

bool Vicino(double x1, double y1, double x2, double y2, double tolleranza) {
    return std::abs(x1 - x2) <= tolleranza && std::abs(y1 - y2) <= tolleranza;
}

// The drawn segment of a line row: a line entity, not selected, whose ends lie within four
// pixels of the row's ends, either way round.
bool SegmentoDellaRiga(const InfoEntita& e, const Punto2D& a, const Punto2D& b) {
    const double t = PixelRicerca * StatoCAD.ScalaVista;
    if (e.Ruolo != 'E' || e.Tipo != 'L' || e.MarcaSelezione != 0 || e.Nascosto != 0)
        return false;
    return (Vicino(e.X1, e.Y1, a.X, a.Y, t) && Vicino(e.X2, e.Y2, b.X, b.Y, t)) ||
           (Vicino(e.X1, e.Y1, b.X, b.Y, t) && Vicino(e.X2, e.Y2, a.X, a.Y, t));
}

// Boundaries and break lines are drawn on "CONT" and "DISC", or on "C_" and "D_" followed by
// the model.
bool LayerContDisc(qint64 layer) {
    const auto& layers = StatoCAD.ListaLayer;
    if (layer < 0 || layer >= static_cast<qint64>(layers.size()))
        return false;
    const QString nome = layers[static_cast<size_t>(layer)]->Nome.trimmed().toUpper();
    return nome == u"CONT" || nome == u"DISC" || nome.startsWith(u"C_") || nome.startsWith(u"D_");
}

// Removes from the drawing the first line drawn for each segment, looking on the boundary
// layers first: a triangle side drawn as a line on the same segment stays. Saved for the
// erase's undo, which brings them back with the tables.
void TogliSegmentiDisegnati(const std::vector<std::pair<Punto2D, Punto2D>>& segmenti) {
    auto& lista = StatoCAD.ListaEntita;
    for (const auto& estremi : segmenti) {
        const auto segmento = [&](const auto& e) {
            return SegmentoDellaRiga(*e, estremi.first, estremi.second);
        };
        auto trovata = std::find_if(lista.begin(), lista.end(), [&](const auto& e) {
            return segmento(e) && LayerContDisc(e->Layer);
        });
        if (trovata == lista.end())
            trovata = std::find_if(lista.begin(), lista.end(), segmento);
        if (trovata != lista.end()) {
            RegistraEntitaAnnulla(StatoCAD.IdOperazioneAnnulla, ComandoCancella,
                                  static_cast<int>(trovata - lista.begin()));
            lista.erase(trovata);
            StatoCAD.ContatoreEntita = std::max(0, StatoCAD.ContatoreEntita - 1);
        }
    }
}

void EliminaPuntoRaccorda() {
    Tabella punti, linee;
    if (!ApriTabelleLavoro({{&punti, ".vew"}, {&linee, ".vec"}}))
        return;
    if (RigheValide(linee) == 0)
        return Rifiuta(Traduci(QStringLiteral(
            "Non è possibile usare questa funzione perchè non esistono dei contorni o delle "
            "discontinuità salvate")));
    const std::vector<Punto2D>& selezionati = PuntiSelezionati();
    if (selezionati.size() > 1)
        return Rifiuta(Traduci(QStringLiteral("Il comando non è applicabile a più punti")));
    QString nome;
    const bool trovato =
        selezionati.size() == 1 &&
        CercaPuntoPerCoordinate(punti, nome, selezionati[0].X, selezionati[0].Y) >= 0;
    const std::optional<Raccordo> raccordo = trovato ? CercaRaccordo(linee, nome) : std::nullopt;
    const int rigaP = raccordo ? CercaRigaPuntoPerNome(punti, raccordo->P) : -1;
    const int rigaQ = raccordo ? CercaRigaPuntoPerNome(punti, raccordo->Q) : -1;
    // The joining line must name two points that stay in the table and take their
    // elevations from its model's column, and the two joined lines must be the only ones on
    // the rows that go (another point at the same place may carry lines of its own).
    const std::vector<int> righePunto =
        trovato ? RighePuntiInPosizioni(punti, {selezionati[0]}) : std::vector<int>{};
    const auto resta = [&](int riga) {
        return riga >= 0 &&
               std::find(righePunto.begin(), righePunto.end(), riga) == righePunto.end();
    };
    if (!resta(rigaP) || !resta(rigaQ) || punti.PosizioneCampo(raccordo->Modello) < 0 ||
        RigheCheUsano(linee, EstremiLinea, PuntiEliminati(punti, righePunto, selezionati)) !=
            raccordo->Righe)
        return Rifiuta(Traduci(QStringLiteral(
            "Selezionare un solo punto interno ad un contorno o ad una discontinuità")));
    if (!Conferma("Si sta eliminando il punto " + nome +
                  " dall' archivio con i relativi contorni e/o discontinuità.\n"
                  "Inoltre si unirà il contorno o la discontinuità dal punto precedente "
                  "selezionato a quello successivo\n\nContinuare?"))
        return;
    const EstremoLinea p = LeggiEstremo(punti, rigaP, raccordo->Modello);
    const EstremoLinea q = LeggiEstremo(punti, rigaQ, raccordo->Modello);
    std::vector<std::pair<Punto2D, Punto2D>> segmenti;
    for (int riga : raccordo->Righe) {
        segmenti.push_back({{linee.LeggiReale(riga, "XA"), linee.LeggiReale(riga, "YA")},
                            {linee.LeggiReale(riga, "XB"), linee.LeggiReale(riga, "YB")}});
        linee.Cancella(riga);
    }
    CancellaRighe(punti, righePunto);
    // The joining line is in the table before it is packed: one rewrite holds both changes.
    const int nuova = linee.Aggiungi();
    ScriviEstremo(linee, nuova, "PA", "XA", "YA", "ZA", raccordo->P, p);
    ScriviEstremo(linee, nuova, "PB", "XB", "YB", "ZB", raccordo->Q, q);
    linee.ScriviTesto(nuova, "QUOTA", raccordo->Modello);
    linee.ScriviTesto(nuova, "TPL", raccordo->Tipo);
    CompattaInsieme({&linee, &punti}, "Eliminazione di un punto di contorno");

    TogliSegmentiDisegnati(segmenti);
    const int layer = CercaOCreaLayer(raccordo->Tipo == "C" ? "CONT" : "DISC");
    CreaEntitaLinea(p.X, p.Y, p.Z, q.X, q.Y, q.Z,
                    {.Layer = layer,
                     .Stato = CodiceDisegniRilievo,
                     .CodiceComando = ComandoCancella,
                     .IdOperazione = StatoCAD.IdOperazioneAnnulla});
}

// ---- 2014: the other diagonal of two triangles --------------------------------------------

struct TriangoloNomi {
    QString Vertici[3];
    bool Contiene(const QString& nome) const {
        return std::find(std::begin(Vertici), std::end(Vertici), nome) != std::end(Vertici);
    }
};

TriangoloNomi NomiRiga(const Tabella& triangoli, int riga) {
    return {{triangoli.LeggiTesto(riga, "VERTICE_A"), triangoli.LeggiTesto(riga, "VERTICE_B"),
             triangoli.LeggiTesto(riga, "VERTICE_C")}};
}

// The triangle rows whose three vertices all lie on selected polyline vertices.
struct CoppiaTrovata {
    std::vector<int> Righe;
    double Area = 0;
    QString Modello;
    bool UnSoloModello = true; // the swap writes every row into the first row's model
    TriangoloNomi Primo, Secondo;
};

CoppiaTrovata CercaCoppia(const Tabella& triangoli) {
    std::vector<Punto2D> vertici;
    for (const PolilineaSelezionata& p : PolilineeSelezionate())
        vertici.insert(vertici.end(), p.Vertici.begin(), p.Vertici.end());
    const auto selezionato = [&](double x, double y) {
        return std::find(vertici.begin(), vertici.end(), Punto2D{x, y}) != vertici.end();
    };
    CoppiaTrovata coppia;
    const Attesa attesa(QStringLiteral("Ricerca della coppia di triangoli nel libretto ..."),
                        triangoli.ContaRecord());
    for (int riga = 0; riga < triangoli.ContaRecord(); ++riga) {
        attesa.Avanza(riga);
        double x[3], y[3];
        for (int v = 0; v < 3; ++v) {
            const QString lettera(QChar(u'A' + v));
            x[v] = triangoli.LeggiReale(riga, "X" + lettera);
            y[v] = triangoli.LeggiReale(riga, "Y" + lettera);
        }
        if (triangoli.Cancellato(riga) || !selezionato(x[0], y[0]) || !selezionato(x[1], y[1]) ||
            !selezionato(x[2], y[2]))
            continue;
        coppia.Area += CalcolaAreaTriangolo3D(x[0], y[0], 0, x[1], y[1], 0, x[2], y[2], 0);
        if (coppia.Righe.empty()) {
            coppia.Modello = triangoli.LeggiTesto(riga, "QUOTA");
            coppia.Primo = NomiRiga(triangoli, riga);
        } else {
            coppia.Secondo = NomiRiga(triangoli, riga);
            coppia.UnSoloModello &= StessoModello(triangoli, riga, coppia.Modello);
        }
        coppia.Righe.push_back(riga);
    }
    return coppia;
}

// The quadrilateral of two triangles sharing one side: U1 and U2 the vertices off the side,
// S1 and S2 the side's ends in the order of the first triangle.
struct Quadrilatero {
    QString U1, U2, S1, S2;
};

std::optional<Quadrilatero> LatoComune(const TriangoloNomi& primo, const TriangoloNomi& secondo) {
    QStringList comuni, soloPrimo, soloSecondo;
    for (const QString& nome : primo.Vertici)
        (secondo.Contiene(nome) ? comuni : soloPrimo).append(nome);
    for (const QString& nome : secondo.Vertici)
        if (!primo.Contiene(nome))
            soloSecondo.append(nome);
    if (comuni.size() != 2 || soloPrimo.size() != 1 || soloSecondo.size() != 1 ||
        comuni[0] == comuni[1])
        return std::nullopt;
    return Quadrilatero{soloPrimo[0], soloSecondo[0], comuni[0], comuni[1]};
}

double AreaPianta(const EstremoLinea& a, const EstremoLinea& b, const EstremoLinea& c) {
    return CalcolaAreaTriangolo3D(a.X, a.Y, 0, b.X, b.Y, 0, c.X, c.Y, 0);
}

void ScriviTriangolo(Tabella& triangoli, const QString (&nomi)[3], const EstremoLinea (&v)[3],
                     const QString& modello) {
    const int riga = triangoli.Aggiungi();
    for (int i = 0; i < 3; ++i) {
        const QString lettera(QChar(u'A' + i));
        triangoli.ScriviTesto(riga, "VERTICE_" + lettera, nomi[i]);
        triangoli.ScriviReale(riga, "X" + lettera, v[i].X);
        triangoli.ScriviReale(riga, "Y" + lettera, v[i].Y);
        triangoli.ScriviReale(riga, "Z" + lettera, v[i].Z);
    }
    triangoli.ScriviTesto(riga, "QUOTA", modello);
}

// Stamped with the erase's undo operation, which takes it away again.
void DisegnaTriangolo(int layer, const EstremoLinea (&v)[3]) {
    const int id = StatoCAD.IdOperazioneAnnulla;
    const int testa = static_cast<int>(StatoCAD.ListaEntita.size());
    CreaTestaPolilinea({.Stato = CodiceDisegniRilievo, .IdOperazione = id});
    for (const EstremoLinea& p : {v[0], v[1], v[2], v[0]})
        AggiungiVerticePolilinea(p.X, p.Y, p.Z, 0, static_cast<int>(StatoCAD.ListaEntita.size()),
                                 {.Layer = layer,
                                  .Stato = CodiceDisegniRilievo,
                                  .CodiceComando = ComandoCancella,
                                  .IdOperazione = id});
    StatoCAD.ListaEntita[static_cast<size_t>(testa)]->Misura = 1.0;
}

void InvertiTriangoli() {
    Tabella punti, triangoli;
    if (!ApriTabelleLavoro({{&punti, ".vew"}, {&triangoli, ".vet"}}))
        return;
    if (RigheValide(triangoli) == 0)
        return Rifiuta(Traduci(
            QStringLiteral("ATTENZIONE: Non sono stati trovati dei triangoli negli archivi")));
    const int numero = RecordPolilineaSelezionati() / RecordPerTriangolo;
    if (numero > 2)
        return Rifiuta(Traduci(QStringLiteral(
            "ATTENZIONE: Questa funzione prevede l' invertimento di soli due triangoli")));
    if (numero < 2)
        return Rifiuta(
            Traduci(QStringLiteral("ATTENZIONE: Non è stata selezionata una coppia di triangoli")));
    const CoppiaTrovata coppia = CercaCoppia(triangoli);
    const std::optional<Quadrilatero> q = LatoComune(coppia.Primo, coppia.Secondo);
    if (!q)
        return Rifiuta(Traduci(QStringLiteral(
            "ATTENZIONE: La coppia di triangoli selezionata non ha un lato in comune")));

    std::optional<EstremoLinea> u1, u2, s1, s2;
    {
        const Attesa attesa(Traduci(QStringLiteral("Ricerca dei punti del triangolo ...")), 4, 1);
        // A vertex needs its point and a known elevation in the pair's model.
        const bool conModello = punti.PosizioneCampo(coppia.Modello) >= 0;
        const auto leggi = [&](const QString& nome) -> std::optional<EstremoLinea> {
            const int riga = conModello ? CercaRigaPuntoPerNome(punti, nome) : -1;
            if (riga < 0)
                return std::nullopt;
            const EstremoLinea v = LeggiEstremo(punti, riga, coppia.Modello);
            if (std::abs(v.Z - QuotaSconosciuta) <= TolleranzaGeometrica)
                return std::nullopt;
            return v;
        };
        u1 = leggi(q->U1), u2 = leggi(q->U2), s1 = leggi(q->S1), s2 = leggi(q->S2);
    }
    // The new diagonal must split the same area into two real triangles of the pair's one
    // model: a concave quadrilateral, rows of several models or a vertex on the new
    // diagonal is refused.
    const bool invertibile = coppia.UnSoloModello && u1 && u2 && s1 && s2 && [&] {
        const double a1 = AreaPianta(*u1, *u2, *s1), a2 = AreaPianta(*u1, *u2, *s2);
        return a1 > 0 && a2 > 0 && std::abs(a1 + a2 - coppia.Area) <= TolleranzaGeometrica;
    }();
    if (!invertibile)
        return Rifiuta(Traduci(
            QStringLiteral("ATTENZIONE: Non è possibile invertire questa coppia di triangoli")));

    const Attesa attesa(
        Traduci(QStringLiteral("Salvataggio nel libretto della copia di triangoli invertiti ...")),
        static_cast<int>(coppia.Righe.size()), 1);
    for (int riga : coppia.Righe)
        triangoli.Cancella(riga);
    const QString nomi1[3] = {q->U1, q->U2, q->S1}, nomi2[3] = {q->U1, q->U2, q->S2};
    const EstremoLinea vertici1[3] = {*u1, *u2, *s1}, vertici2[3] = {*u1, *u2, *s2};
    ScriviTriangolo(triangoli, nomi1, vertici1, coppia.Modello);
    ScriviTriangolo(triangoli, nomi2, vertici2, coppia.Modello);
    // Packed after the new rows are in: one rewrite replaces the pair, never half of it.
    Compatta(triangoli);

    const int layer = CercaOCreaLayer(
        "F_" + LeggiNomeModello(GlobaliLavoro.NomeLavoro, coppia.Modello.trimmed()));
    DisegnaTriangolo(layer, vertici1);
    DisegnaTriangolo(layer, vertici2);
}

// ---- Undo ---------------------------------------------------------------------------------

// The job's tables each erase may rewrite.
std::vector<const char*> TabelleDelCodice(int codice) {
    switch (codice) {
    case CancellaPunti:
        return {".vew"};
    case CancellaPuntiCollegati:
        return {".vew", ".vet", ".vec"};
    case CancellaTriangoli:
    case InvertiCoppiaTriangoli:
        return {".vet"};
    case CancellaPuntoRaccorda:
        return {".vew", ".vec"};
    default:
        return {};
    }
}

// Which file stands at a path, and when it was last written: any rewrite of a table (a new
// file renamed over it, or records written in place) changes it.
struct StatoFile {
    dev_t Dispositivo = 0;
    ino_t Nodo = 0;
    off_t Dimensione = -1;
    timespec Modifica{};
    bool operator==(const StatoFile& b) const {
        return Dispositivo == b.Dispositivo && Nodo == b.Nodo && Dimensione == b.Dimensione &&
               Modifica.tv_sec == b.Modifica.tv_sec && Modifica.tv_nsec == b.Modifica.tv_nsec;
    }
};

StatoFile StatoDi(const QString& percorso) {
    struct stat info {};
    if (::stat(QFile::encodeName(percorso).constData(), &info) != 0)
        return {};
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

QString ModelloAppoggio() {
    QDir().mkpath(CartellaTemporaneaTabelle());
    return CartellaTemporaneaTabelle() + AppoggioAnnullaCancellazione;
}

// The tables an erase may rewrite, copied as they were before it into a scratch folder of
// their own. Its undo puts back, through the job's commit, those the erase changed, provided
// each is still as the erase left it; otherwise the user is told, and nothing is undone.
class TabellePrimaDellaCancellazione : public RipristinoEsterno {
  public:
    explicit TabellePrimaDellaCancellazione(const std::vector<const char*>& estensioni)
        : Lavoro(GlobaliLavoro.NomeLavoro), Cartella(GlobaliLavoro.CartellaLavori),
          Appoggio(ModelloAppoggio()) {
        // Its own until the undo log lets it go: the opening of a job leaves it.
        SegnaAppoggioInUso(Appoggio.path(), true);
        if (!Appoggio.isValid()) {
            Errore = Appoggio.errorString();
            return;
        }
        for (const char* estensione : estensioni) {
            const QString tabella = RisolviPercorso(FileLavoro(estensione));
            if (!QFileInfo(tabella).isFile())
                continue;
            const QString copia = Appoggio.filePath(QFileInfo(tabella).fileName());
            QFile file(tabella);
            if (!file.copy(copia)) {
                Errore = tabella + ": " + file.errorString();
                return;
            }
            Copie.push_back({tabella, copia, StatoDi(tabella), {}});
        }
    }
    ~TabellePrimaDellaCancellazione() override { SegnaAppoggioInUso(Appoggio.path(), false); }

    // Empty when every table was copied.
    QString Errore;

    // After the erase: keeps the tables it rewrote, with the fingerprint of what it left of
    // them, which the undo checks; false when it rewrote none.
    bool Cambiate() {
        std::erase_if(Copie, [](const Copia& c) { return StatoDi(c.Tabella) == c.Prima; });
        for (Copia& c : Copie)
            c.Dopo = ImprontaFileLavoro(c.Tabella);
        return !Copie.empty();
    }

    bool Ripristina() override {
        QStringList cambiate;
        for (const Copia& c : Copie)
            if (ImprontaFileLavoro(c.Tabella) != c.Dopo)
                cambiate.append(QFileInfo(c.Tabella).fileName());
        if (!cambiate.isEmpty()) {
            MostraErrore(TraduciFormato("Impossibile annullare la cancellazione: le tabelle %s "
                                        "del lavoro %s sono cambiate dopo di essa. Il disegno e "
                                        "le tabelle restano come sono.",
                                        {cambiate.join(", "), Lavoro}),
                         MB_OK | MB_ICONERROR);
            return false;
        }
        TransazioneLavoro transazione(Lavoro, Traduci("Annullamento della cancellazione"),
                                      Cartella);
        for (const Copia& c : Copie)
            transazione.AggiungiFileSpostato(c.Copia, c.Tabella);
        if (transazione.Conferma())
            return true;
        MostraErrore(transazione.Errore(), MB_OK | MB_ICONERROR);
        // A change decided is finished when the job is next opened: the tables will be back.
        return transazione.Decisa();
    }

  private:
    struct Copia {
        QString Tabella, Copia;
        StatoFile Prima;
        QByteArray Dopo;
    };
    QString Lavoro, Cartella;
    QTemporaryDir Appoggio;
    std::vector<Copia> Copie;
};

using OperazioneRilievo = void (*)();

OperazioneRilievo OperazioneDelCodice(int codice) {
    switch (codice) {
    case CancellaPunti:
        return EliminaPunti;
    case CancellaPuntiCollegati:
        return EliminaPuntiCollegati;
    case CancellaTriangoli:
        return EliminaTriangoli;
    case CancellaPuntoRaccorda:
        return EliminaPuntoRaccorda;
    case InvertiCoppiaTriangoli:
        return InvertiTriangoli;
    default:
        return nullptr; // the plain erase and every other command leave the job alone
    }
}

} // namespace

SelezioneRilievo CercaSelezioneRilievo() {
    // One walk without a gauge: it takes milliseconds even on a large drawing, where moving a
    // gauge record by record took minutes.
    const Attesa attesa(RicercaEntita, 1);
    SelezioneRilievo selezione;
    for (const auto& e : StatoCAD.ListaEntita) {
        if (e->MarcaSelezione != Selezionata)
            continue;
        if (e->Tipo == 'P' && e->Ruolo == 'E') {
            selezione.Punti.push_back({e->X1, e->Y1});
        } else if (e->Tipo == 'O') {
            ++selezione.RecordPolilinea;
            if (e->Ruolo == 'E')
                selezione.Polilinee.push_back({e->Layer, {}});
            else if (!selezione.Polilinee.empty())
                selezione.Polilinee.back().Vertici.push_back({e->X1, e->Y1});
        }
    }
    return selezione;
}

void CancellaElementiRilievo(int codiceCancella) {
    SelezioneTrovata.reset();
    const OperazioneRilievo operazione = OperazioneDelCodice(codiceCancella);
    if (!operazione)
        return;
    auto prima = std::make_unique<TabellePrimaDellaCancellazione>(TabelleDelCodice(codiceCancella));
    if (!prima->Errore.isEmpty())
        return Rifiuta(TraduciFormato("Impossibile copiare le tabelle del lavoro per poter "
                                      "annullare la cancellazione: %s",
                                      {prima->Errore}));
    operazione();
    // The points and lines that 2013 and 2014 draw themselves leave with the undo.
    if (prima->Cambiate())
        AffidaRipristinoAnnulla(StatoCAD.IdOperazioneAnnulla, ComandoCancella, std::move(prima),
                                codiceCancella == CancellaPuntoRaccorda ||
                                    codiceCancella == InvertiCoppiaTriangoli);
}
