#include "cad/kinds/CADBlocchi.h"

#include "cad/kinds/CADControlloTipi.h"
#include "cad/kinds/CADEvidenzia.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "cad/kinds/CADInfoTipi.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "foundation/CADUndo.h"
#include "foundation/Costanti.h"
#include "platform/Traduzione.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Nested inserts deeper than this, or naming a block already being placed, are left out:
// a block that contains itself would never end.
constexpr int ProfonditaMassima = 16;
// Blocks nested in blocks multiply: one insert places at most this many records, so that
// a few levels of hundreds of inserts each cannot stop the program.
constexpr long long RecordMassimiPerInserimento = 500000;

QString NomeNormalizzato(const QString& nome) {
    return nome.trimmed().toUpper();
}

bool TestaDefinizione(const InfoEntita& record) {
    return record.Ruolo == 'E' && record.Tipo == 'K';
}

// The last row of the entity whose head is at `riga` of `lista`: its continuations of the
// same kind. A nested insert of a definition stands alone.
int UltimaContinuazione(const ListaInfoEntita& lista, int riga, int fine) {
    const char tipo = lista[riga]->Tipo;
    if (tipo == 'K')
        return riga;
    int ultima = riga;
    while (ultima + 1 < fine && lista[ultima + 1]->Ruolo == 'C' && lista[ultima + 1]->Tipo == tipo)
        ++ultima;
    return ultima;
}

bool Specchiato(const PiazzamentoBlocco& p) {
    return p.ScalaX * p.ScalaY < 0;
}

bool ScalaUniforme(const PiazzamentoBlocco& p) {
    return std::abs(p.ScalaX - p.ScalaY) <=
           TolleranzaGeometrica * std::max(1.0, std::abs(p.ScalaX));
}

void TrasformaPunto1(InfoEntita& r, const PiazzamentoBlocco& p) {
    TrasformaPuntoBlocco(r.X1, r.Y1, r.Z1, p);
}

void TrasformaPunti(InfoEntita& r, const PiazzamentoBlocco& p) {
    TrasformaPuntoBlocco(r.X1, r.Y1, r.Z1, p);
    TrasformaPuntoBlocco(r.X2, r.Y2, r.Z2, p);
}

// An arc (from a1 to a2) or a circle placed with unequal or mirroring scales is an ellipse:
// its axis is the placed X radius, the ratio that of the scales, and a mirror runs the
// parameters the other way.
void ArcoInEllisse(InfoEntita& r, double a1, double a2, const PiazzamentoBlocco& p) {
    const double raggio = r.Misura;
    double cx = r.X1, cy = r.Y1, cz = r.Z1;
    TrasformaPuntoBlocco(cx, cy, cz, p);
    const double ax = raggio * p.ScalaX * std::cos(p.Rotazione);
    const double ay = raggio * p.ScalaX * std::sin(p.Rotazione);
    r.Tipo = 'E';
    r.X1 = cx, r.Y1 = cy, r.Z1 = cz;
    r.X2 = ax, r.Y2 = ay, r.Z2 = 0;
    r.Misura = std::abs(p.ScalaX) > TolleranzaGeometrica ? std::abs(p.ScalaY / p.ScalaX) : 0;
    if (Specchiato(p)) {
        r.Angolo1 = NormalizzaAngolo(-a2);
        r.Angolo2 = NormalizzaAngolo(-a1);
        if (r.Angolo2 <= r.Angolo1)
            r.Angolo2 += DuePi;
    } else {
        r.Angolo1 = a1;
        r.Angolo2 = a2;
    }
}

void TrasformaCerchioArco(InfoEntita& r, const PiazzamentoBlocco& p) {
    const bool arco = r.Tipo == 'A';
    if (!ScalaUniforme(p) || p.ScalaX < 0) {
        ArcoInEllisse(r, arco ? r.Angolo1 : 0, arco ? r.Angolo2 : DuePi, p);
        return;
    }
    TrasformaPunti(r, p);
    r.Misura *= p.ScalaX;
    r.Angolo1 += p.Rotazione;
    r.Angolo2 += p.Rotazione;
}

// Centre, major-axis end and minor-axis end are placed; the axis and ratio follow them.
void TrasformaEllisse(InfoEntita& r, const PiazzamentoBlocco& p) {
    const double lunghezza = std::hypot(r.X2, r.Y2);
    const double minore = r.Misura * lunghezza;
    const double direzione = CalcolaAngoloDirezione(0, 0, r.X2, r.Y2);
    double mx = r.X1 + r.X2, my = r.Y1 + r.Y2, mz = r.Z1 + r.Z2;
    double nx = r.X1 - minore * std::sin(direzione), ny = r.Y1 + minore * std::cos(direzione);
    double nz = r.Z1;
    TrasformaPunto1(r, p);
    TrasformaPuntoBlocco(mx, my, mz, p);
    TrasformaPuntoBlocco(nx, ny, nz, p);
    r.X2 = mx - r.X1, r.Y2 = my - r.Y1, r.Z2 = mz - r.Z1;
    const double asse = std::hypot(r.X2, r.Y2);
    r.Misura = asse > TolleranzaGeometrica ? std::hypot(nx - r.X1, ny - r.Y1) / asse : 0;
}

// Texts turn with the insert and take its scales into their height and width factor. The
// second point is the height point: its offset grows with the height, which the drawers and
// an attribute made from the record read from it.
void TrasformaTesto(InfoEntita& r, const PiazzamentoBlocco& p) {
    double dx = std::abs(r.X2 - r.X1), dy = std::abs(r.Y2 - r.Y1);
    TrasformaPunto1(r, p);
    r.Angolo1 = NormalizzaAngolo(r.Angolo1 + p.Rotazione);
    const double scalaY = std::abs(p.ScalaY);
    if (scalaY > TolleranzaGeometrica) {
        r.Fattore *= std::abs(p.ScalaX) / scalaY;
        r.Misura *= scalaY;
        dx *= scalaY;
        dy *= scalaY;
    }
    r.X2 = r.X1 + dx;
    r.Y2 = r.Y1 + dy;
    r.Z2 = r.Z1;
}

// One record of a definition as the insert places it.
void TrasformaRecord(InfoEntita& r, const PiazzamentoBlocco& p) {
    switch (r.Tipo) {
    case 'P':
        TrasformaPunto1(r, p);
        break;
    case 'O':
        if (r.Ruolo == 'C') {
            TrasformaPunto1(r, p);
            if (Specchiato(p))
                r.Misura = -r.Misura;
        }
        break;
    case 'L':
        TrasformaPunti(r, p);
        break;
    case 'R':
    case 'F':
        if (r.Ruolo == 'C')
            TrasformaPunti(r, p);
        if (r.BordiInterni)
            for (auto& bordo : *r.BordiInterni)
                if (bordo->Ruolo == 'C')
                    TrasformaPunti(*bordo, p);
        break;
    case 'H':
        if (r.Ruolo == 'C') {
            TrasformaPunti(r, p);
        } else {
            TrasformaPunto1(r, p);
            r.Misura *= std::abs(p.ScalaX);
            r.Angolo1 += p.Rotazione;
        }
        break;
    case 'A':
    case 'C':
        TrasformaCerchioArco(r, p);
        break;
    case 'E':
        TrasformaEllisse(r, p);
        break;
    case 'T':
        TrasformaTesto(r, p);
        break;
    case 'K':
        TrasformaPunto1(r, p);
        r.X2 *= p.ScalaX;
        r.Y2 *= p.ScalaY;
        r.Z2 *= p.ScalaZ;
        // A mirror turns the nested block the other way: diag(-1, 1) R(a) = R(-a) diag(-1, 1).
        r.Angolo1 =
            NormalizzaAngolo(Specchiato(p) ? p.Rotazione - r.Angolo1 : r.Angolo1 + p.Rotazione);
        break;
    default:
        break;
    }
}

int ColoreLayer(qint64 layer) {
    const auto& layers = StatoCAD.ListaLayer;
    if (layer < 0 || layer >= static_cast<qint64>(layers.size()))
        return layers.empty() ? 0 : layers[0]->Colore;
    return layers[layer]->Colore;
}

// A part on layer "0" belongs to no layer of its own: it stands on the insert's.
bool SulLayerZero(const InfoEntita& record) {
    const auto& layers = StatoCAD.ListaLayer;
    return record.Layer >= 0 && record.Layer < static_cast<qint64>(layers.size()) &&
           layers[record.Layer]->Nome == QLatin1String("0");
}

// The colour a record of the definition is drawn with under the insert's colour.
int ColoreDisegno(const InfoEntita& record, int layerInserimento, int coloreInserimento) {
    if (coloreInserimento == ColoreDaLayer)
        return ColoreLayer(layerInserimento);
    if (coloreInserimento != ColoreDaBlocco)
        return coloreInserimento;
    if (record.Colore == ColoreDaLayer)
        return ColoreLayer(SulLayerZero(record) ? layerInserimento : record.Layer);
    if (record.Colore == ColoreDaBlocco)
        return ColoreLayer(layerInserimento);
    return static_cast<int>(record.Colore);
}

// Which inserts are being placed now, to stop a block that contains itself, and how many
// records the outermost one has placed.
struct Annidamento {
    QStringList InCorso;
    long long Piazzati = 0;
};

// Each band of a replay painted side by side draws its own inserts.
Annidamento& StatoAnnidamento() {
    thread_local Annidamento stato;
    return stato;
}

class GuardiaAnnidamento {
  public:
    explicit GuardiaAnnidamento(const QString& nome)
        : Ammesso(StatoAnnidamento().InCorso.size() < ProfonditaMassima &&
                  !StatoAnnidamento().InCorso.contains(nome)) {
        if (!Ammesso)
            return;
        if (StatoAnnidamento().InCorso.isEmpty())
            StatoAnnidamento().Piazzati = 0;
        StatoAnnidamento().InCorso.append(nome);
    }
    ~GuardiaAnnidamento() {
        if (Ammesso)
            StatoAnnidamento().InCorso.removeLast();
    }
    GuardiaAnnidamento(const GuardiaAnnidamento&) = delete;
    GuardiaAnnidamento& operator=(const GuardiaAnnidamento&) = delete;

    // Counts the records about to be placed; false once the outermost insert has placed
    // its share.
    static bool Piazza(int quanti) {
        StatoAnnidamento().Piazzati += quanti;
        return StatoAnnidamento().Piazzati <= RecordMassimiPerInserimento;
    }

    const bool Ammesso;
};

// Placed copies of the entity at rows `prima`..`ultima` of the block list.
ListaInfoEntita CopiePiazzate(int prima, int ultima, const PiazzamentoBlocco& p) {
    ListaInfoEntita copie;
    for (int r = prima; r <= ultima; ++r) {
        auto copia = std::make_unique<InfoEntita>(*StatoCAD.ListaBlocchi[r]);
        TrasformaRecord(*copia, p);
        copie.push_back(std::move(copia));
    }
    copie.front()->Ruolo = 'E';
    return copie;
}

// Placed copies with the insert's selection mark, to stand in the drawing list
// (RecordInPrestito) so that their kind's routines can take them by row.
ListaInfoEntita CopieMarcate(ListaInfoEntita copie, qint16 marca) {
    for (auto& copia : copie)
        copia->MarcaSelezione = marca;
    return copie;
}

// Draws placed copies through the kind's own drawer.
void DisegnaCopie(ListaInfoEntita copie, qint16 marca, Tela& tela) {
    const RecordInPrestito coda(CopieMarcate(std::move(copie), marca));
    const InfoEntita& testa = *StatoCAD.ListaEntita[coda.Riga];
    tela.ModoPenna = PennaCopia;
    ImpostaColoreDisegno(static_cast<int>(testa.Colore), static_cast<int>(testa.Layer));
    DisegnaTipoRegistrato(tela, coda.Riga);
    if (marca >= 1)
        EvidenziaTipoRegistrato(tela, coda.Riga);
}

// A world box growing by the boxes added to it.
struct Riquadro {
    double MinX = HUGE_VAL, MinY = HUGE_VAL, MaxX = -HUGE_VAL, MaxY = -HUGE_VAL;

    void Aggiungi(double minX, double minY, double maxX, double maxY) {
        MinX = std::min(MinX, minX), MinY = std::min(MinY, minY);
        MaxX = std::max(MaxX, maxX), MaxY = std::max(MaxY, maxY);
    }
};

// Adds to `riquadro` the box of what the display list records for placed copies drawn as a
// part of an unselected insert, from their kind's answers; `molti` is set when the part is
// sure to record more than four plain segments. False when the kind cannot tell its part
// records plain segments only.
bool RiquadroCopie(ListaInfoEntita copie, qint16 marca, Riquadro& riquadro, bool& molti) {
    const RecordInPrestito coda(CopieMarcate(std::move(copie), marca));
    const RisposteTipo& risposte = RisposteDelTipo(StatoCAD.ListaEntita[coda.Riga]->Tipo);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (risposte.RiquadroRegistrato &&
        risposte.RiquadroRegistrato(coda.Riga, minX, minY, maxX, maxY)) {
        molti = true;
    } else if (!risposte.RiquadroSegmenti ||
               !risposte.RiquadroSegmenti(coda.Riga, minX, minY, maxX, maxY)) {
        return false;
    }
    riquadro.Aggiungi(minX, minY, maxX, maxY);
    return true;
}

// Exploded copies join the drawing for good, each with a handle of its own.
void AggiungiCopieEsplose(ListaInfoEntita copie, char stato, int codiceComando, int idOperazione) {
    for (auto& copia : copie) {
        copia->Handle = CreaHandle(0);
        copia->MarcaSelezione = 0;
        copia->Operazione = idOperazione;
        if (copia->Tipo == 'O')
            copia->Stato = stato;
        if (copia->Tipo == 'T' && (copia->Sottotipo == 6 || copia->Sottotipo == -5))
            copia->Sottotipo = 5;
        if (copia->Ruolo == 'E') {
            ++StatoCAD.ContatoreEntita;
            if (copia->Tipo == 'K')
                copia->Sottotipo = 0;
        }
        StatoCAD.ListaEntita.push_back(std::move(copia));
    }
    if (idOperazione != 0)
        RegistraOperazioneAnnulla(idOperazione, codiceComando, 0, false, false);
}

// An invisible text (odd flags) never shows; an attribute definition only when constant.
bool TestoVisibile(const InfoEntita& testo) {
    if (testo.Flag % 2 != 0)
        return false;
    return testo.Sottotipo != 6 || testo.Flag % 4 == 2;
}

bool DaDisegnare(const InfoEntita& testa) {
    if (testa.Tipo == 'T')
        return TestoVisibile(testa);
    // A smoothed polyline is drawn by its curve points, which the file does not keep.
    if (testa.Tipo == 'O')
        return std::lround(testa.Fattore) != 1;
    return true;
}

// True when the definition `nome` has no part to draw, nested inserts looked into as deep as
// they are placed (`livello` deep already); a missing definition has none. `visti` holds the
// definitions already looked into: each is walked once, however many inserts name it.
bool BloccoSenzaParti(const QString& nome, int livello, QSet<QString>& visti) {
    const int testa = CercaBlocco(nome);
    if (testa < 0 || livello >= ProfonditaMassima)
        return true;
    const QString normalizzato = NomeNormalizzato(nome);
    if (visti.contains(normalizzato))
        return true;
    visti.insert(normalizzato);
    const int fine = FineDefinizioneBlocco(testa);
    for (int r = testa + 1; r < fine; ++r) {
        const InfoEntita& record = *StatoCAD.ListaBlocchi[r];
        const bool annidato = record.Tipo == 'K';
        if ((record.Ruolo != 'E' && !annidato) || record.Nascosto != 0 || !DaDisegnare(record))
            continue;
        if (!annidato || !BloccoSenzaParti(record.Testo, livello + 1, visti))
            return false;
    }
    return true;
}

bool BloccoSenzaParti(const QString& nome, int livello) {
    QSet<QString> visti;
    return BloccoSenzaParti(nome, livello, visti);
}

// A placed part that draws nothing: the insert of a block without parts to draw.
bool NienteDaDisegnare(const InfoEntita& parte) {
    return parte.Tipo == 'K' && BloccoSenzaParti(parte.Testo, 1);
}

// The insert at `riga` of the drawing list draws nothing: no part of its block, no attribute.
bool InserimentoSenzaIngombro(int riga) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const bool attributi = riga + 1 < static_cast<int>(lista.size()) &&
                           lista[riga + 1]->Ruolo == 'C' && lista[riga + 1]->Tipo == 'T';
    return !attributi && BloccoSenzaParti(lista[riga]->Testo, 0);
}

// Sets the drawing extents to the box of the entities of the definition at `testa`, each
// through its kind's routine, as the records stand; returns how many entities it measured.
int MisuraDefinizione(int testa) {
    const int fine = FineDefinizioneBlocco(testa);
    int contatore = 0;
    for (int r = testa + 1; r < fine; ++r) {
        const InfoEntita& record = *StatoCAD.ListaBlocchi[r];
        if (record.Ruolo != 'E' && record.Tipo != 'K')
            continue;
        const int ultima = UltimaContinuazione(StatoCAD.ListaBlocchi, r, fine);
        if (!GuardiaAnnidamento::Piazza(ultima - r + 1))
            break;
        ListaInfoEntita copie;
        for (int c = r; c <= ultima; ++c)
            copie.push_back(std::make_unique<InfoEntita>(*StatoCAD.ListaBlocchi[c]));
        copie.front()->Ruolo = 'E';
        const RecordInPrestito misurate(std::move(copie));
        ++contatore;
        EstensioneTipoRegistrato(misurate.Riga, contatore);
        r = ultima;
    }
    return contatore;
}

// The placement with the base point of the definition whose head is at `testa`.
PiazzamentoBlocco ConBaseDi(int testa, PiazzamentoBlocco piazzamento) {
    const InfoEntita& definizione = *StatoCAD.ListaBlocchi[testa];
    piazzamento.BaseX = definizione.X1;
    piazzamento.BaseY = definizione.Y1;
    piazzamento.BaseZ = definizione.Z1;
    return piazzamento;
}

// How a walk over a block's parts ended.
enum class FineParti { Completa, Interrotta, SenzaBlocco };

// Hands `visita` the placed copies of each visible part of block `nome`, nested inserts
// included, until it returns false or the outermost insert has placed its share of records.
// A missing block, or one already being placed, has no parts.
template <typename Visita>
FineParti PercorriParti(const QString& nome, const PiazzamentoBlocco& piazzamento,
                        Visita&& visita) {
    const int testa = CercaBlocco(nome);
    if (testa < 0)
        return FineParti::SenzaBlocco;
    const GuardiaAnnidamento guardia(NomeNormalizzato(nome));
    if (!guardia.Ammesso)
        return FineParti::SenzaBlocco;
    const PiazzamentoBlocco conBase = ConBaseDi(testa, piazzamento);
    const int fine = FineDefinizioneBlocco(testa);
    for (int r = testa + 1; r < fine; ++r) {
        const InfoEntita& record = *StatoCAD.ListaBlocchi[r];
        const bool annidato = record.Tipo == 'K';
        if ((record.Ruolo != 'E' && !annidato) || record.Nascosto != 0)
            continue;
        const int ultima = UltimaContinuazione(StatoCAD.ListaBlocchi, r, fine);
        if (!GuardiaAnnidamento::Piazza(ultima - r + 1))
            return FineParti::Interrotta;
        ListaInfoEntita copie = CopiePiazzate(r, ultima, conBase);
        r = ultima;
        if (!visita(std::move(copie)))
            return FineParti::Interrotta;
    }
    return FineParti::Completa;
}

// The most placed copies an insert of any block lends the drawing list at once while it draws:
// the records of one part, and while a nested insert among them draws, those of its own parts,
// as deep as PercorriParti goes. What it leaves out (hidden parts, a block already being
// placed, records beyond an insert's share) only lowers the count, so a block nested in itself
// counts to the deepest level.
class CopieMassime {
  public:
    CopieMassime() {
        const ListaInfoEntita& blocchi = StatoCAD.ListaBlocchi;
        for (int r = 0; r < static_cast<int>(blocchi.size()); ++r)
            if (TestaDefinizione(*blocchi[r])) {
                // The first of two blocks of one name is the one placed (CercaBlocco).
                const QString nome = NomeNormalizzato(blocchi[r]->Testo);
                if (!Teste.contains(nome))
                    Teste.insert(nome, static_cast<int>(Righe.size()));
                Righe.push_back(r);
            }
        Copie.assign(Righe.size(), {});
        for (auto& livelli : Copie)
            livelli.fill(-1);
    }

    int DiOgniBlocco() {
        long long massimo = 0;
        for (int b = 0; b < static_cast<int>(Righe.size()); ++b)
            massimo = std::max(massimo, DelBlocco(b, 0));
        return static_cast<int>(std::min(massimo, RecordMassimiPerInserimento));
    }

  private:
    // The count for the definition `blocco` (its position among the heads) placed at nesting
    // `livello`.
    long long DelBlocco(int blocco, int livello) {
        if (livello >= ProfonditaMassima)
            return 0;
        long long& copie = Copie[static_cast<size_t>(blocco)][static_cast<size_t>(livello)];
        if (copie >= 0)
            return copie;
        const ListaInfoEntita& blocchi = StatoCAD.ListaBlocchi;
        const int testa = Righe[static_cast<size_t>(blocco)];
        const int fine = FineDefinizioneBlocco(testa);
        long long massimo = 0;
        for (int r = testa + 1; r < fine; ++r) {
            const InfoEntita& record = *blocchi[r];
            const bool annidato = record.Tipo == 'K';
            if ((record.Ruolo != 'E' && !annidato) || record.Nascosto != 0)
                continue;
            const int ultima = UltimaContinuazione(blocchi, r, fine);
            long long parte = ultima - r + 1;
            if (annidato) {
                const auto trovato = Teste.constFind(NomeNormalizzato(record.Testo));
                if (trovato != Teste.cend())
                    parte += DelBlocco(*trovato, livello + 1);
            }
            massimo = std::max(massimo, parte);
            r = ultima;
        }
        return copie = massimo;
    }

    QHash<QString, int> Teste; // normalized name: position among the heads
    std::vector<int> Righe;    // the heads' rows in the block list
    std::vector<std::array<long long, ProfonditaMassima>> Copie; // -1 until worked out
};

int CopieInPrestitoMassime() {
    return CopieMassime().DiOgniBlocco();
}

// Placed copies as an insert on `layer` in `colore` draws them; the fill of an area or a
// face by block or by layer takes the colour its outline would in that colour (a SOLID in a
// dimension's block, a SOLID on a layer of its own), worked out before the copy moves to the
// insert's layer.
ListaInfoEntita CopieDisegnate(ListaInfoEntita copie, int layer, int colore, qint64 handle) {
    for (auto& copia : copie) {
        if (copia->Ruolo == 'E' && (copia->Tipo == 'R' || copia->Tipo == 'F') &&
            (copia->Angolo2 == ColoreDaBlocco || copia->Angolo2 == ColoreDaLayer)) {
            const qint64 contorno = copia->Colore;
            copia->Colore = static_cast<qint64>(copia->Angolo2);
            copia->Angolo2 = ColoreDisegno(*copia, layer, colore);
            copia->Colore = contorno;
        }
        // An insert whose parts keep their own colours, inside one of the same, leaves them
        // theirs too: a SOLID on a layer of its own stays in that layer's colour however deep
        // its block is placed.
        const bool proprieInProprie = copia->Ruolo == 'E' && copia->Tipo == 'K' &&
                                      copia->Colore == ColoreDaBlocco && colore == ColoreDaBlocco;
        if (!proprieInProprie)
            copia->Colore = ColoreDisegno(*copia, layer, colore);
        copia->Layer = layer;
        copia->Handle = handle;
    }
    return copie;
}

// The box the display list keeps for the unselected insert at `riga`: its parts' boxes, when
// each part is sure to record plain segments only and one of them more than four. An insert
// with attributes records their texts too, and is drawn.
bool RiquadroInserimento(int riga, double& minX, double& minY, double& maxX, double& maxY) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const InfoEntita& inserimento = *lista[riga];
    if (riga + 1 < static_cast<int>(lista.size()) && lista[riga + 1]->Ruolo == 'C' &&
        lista[riga + 1]->Tipo == 'T')
        return false;
    const int layer = static_cast<int>(inserimento.Layer);
    const int colore = static_cast<int>(inserimento.Colore);
    Riquadro riquadro;
    bool molti = false;
    const FineParti fine =
        PercorriParti(inserimento.Testo, PiazzamentoDi(inserimento), [&](ListaInfoEntita copie) {
            return !DaDisegnare(*copie.front()) ||
                   RiquadroCopie(
                       CopieDisegnate(std::move(copie), layer, colore, inserimento.Handle),
                       inserimento.MarcaSelezione, riquadro, molti);
        });
    if (fine != FineParti::Completa || !molti)
        return false;
    minX = riquadro.MinX, minY = riquadro.MinY, maxX = riquadro.MaxX, maxY = riquadro.MaxY;
    return true;
}

} // namespace

int FineDefinizioneBlocco(int testa) {
    const ListaInfoEntita& blocchi = StatoCAD.ListaBlocchi;
    int fine = testa + 1;
    while (fine < static_cast<int>(blocchi.size()) && !TestaDefinizione(*blocchi[fine]))
        ++fine;
    return fine;
}

PiazzamentoBlocco PiazzamentoDi(const InfoEntita& inserimento) {
    return {inserimento.X1, inserimento.Y1, inserimento.Z1,     inserimento.X2,
            inserimento.Y2, inserimento.Z2, inserimento.Angolo1};
}

PiazzamentoBlocco PiazzamentoConBase(const QString& nome, PiazzamentoBlocco piazzamento) {
    const int testa = CercaBlocco(nome);
    return testa < 0 ? piazzamento : ConBaseDi(testa, piazzamento);
}

bool DefinizioneBloccoVuota(const QString& nome) {
    const int testa = CercaBlocco(nome);
    return testa < 0 || FineDefinizioneBlocco(testa) == testa + 1;
}

bool PercorriBloccoPiazzato(const QString& nome, const PiazzamentoBlocco& piazzamento,
                            const std::function<bool(const ListaInfoEntita&)>& visita) {
    const int testa = CercaBlocco(nome);
    if (testa < 0)
        return false;
    const PiazzamentoBlocco conBase = ConBaseDi(testa, piazzamento);
    const int fine = FineDefinizioneBlocco(testa);
    for (int r = testa + 1; r < fine; ++r) {
        const InfoEntita& record = *StatoCAD.ListaBlocchi[r];
        const int ultima = UltimaContinuazione(StatoCAD.ListaBlocchi, r, fine);
        const bool visibile = (record.Ruolo == 'E' || record.Tipo == 'K') && record.Nascosto == 0;
        if (visibile && visita(CopiePiazzate(r, ultima, conBase)))
            return true;
        r = ultima;
    }
    return false;
}

namespace {

// The block heads' rows by name, as they stood when last built. Every insert drawn or measured
// looks its block up, and a drawing of hundreds of symbols would walk their records, each name
// upper-cased, once per insert. No two heads share a name (a definition, a read and a rename
// each refuse a name in use), so a head found at its row under its name is the one a walk from
// the top finds, however the list changed since; anything else is walked as before. One per
// thread: the bands draw inserts side by side.
class IndiceTeste {
  public:
    std::optional<int> Cerca(const QString& cercato) const {
        const ListaInfoEntita& blocchi = StatoCAD.ListaBlocchi;
        const auto trovata = Teste.constFind(cercato);
        if (trovata == Teste.cend() || static_cast<size_t>(*trovata) >= blocchi.size())
            return std::nullopt;
        const InfoEntita& testa = *blocchi[static_cast<size_t>(*trovata)];
        if (!TestaDefinizione(testa) || NomeNormalizzato(testa.Testo) != cercato)
            return std::nullopt;
        return *trovata;
    }

    void Ricostruisci() {
        const ListaInfoEntita& blocchi = StatoCAD.ListaBlocchi;
        Teste.clear();
        // From the bottom up, so that of two heads of one name the first stays, as in a walk.
        for (int r = static_cast<int>(blocchi.size()) - 1; r >= 0; --r)
            if (TestaDefinizione(*blocchi[r]))
                Teste.insert(NomeNormalizzato(blocchi[r]->Testo), r);
    }

  private:
    QHash<QString, int> Teste;
};

int CercaBloccoPercorrendo(const QString& cercato) {
    const ListaInfoEntita& blocchi = StatoCAD.ListaBlocchi;
    for (int r = 0; r < static_cast<int>(blocchi.size()); ++r)
        if (TestaDefinizione(*blocchi[r]) && NomeNormalizzato(blocchi[r]->Testo) == cercato)
            return r;
    return -1;
}

} // namespace

int CercaBlocco(const QString& nome) {
    const QString cercato = NomeNormalizzato(nome);
    thread_local IndiceTeste indice;
    if (const std::optional<int> riga = indice.Cerca(cercato))
        return *riga;
    // Not in the index: the list changed since it was built, or the block is missing. A block
    // found by the walk means the index is behind the list.
    const int riga = CercaBloccoPercorrendo(cercato);
    if (riga >= 0)
        indice.Ricostruisci();
    return riga;
}

bool CreaDefinizioneBlocco(const QString& nome, const QString& descrizione, int layer, double baseX,
                           double baseY, double baseZ, int colore) {
    if (CercaBlocco(nome) >= 0) {
        ScriviMessaggio(
            TraduciFormato("Il blocco %s non e' stato caricato perche' gia' presente!", {nome}));
        return true;
    }
    auto testa = std::make_unique<InfoEntita>();
    testa->Ruolo = 'E';
    testa->Tipo = 'K';
    testa->Layer = layer;
    testa->Colore = colore;
    testa->X1 = baseX;
    testa->Y1 = baseY;
    testa->Z1 = baseZ;
    testa->Testo = nome.trimmed();
    testa->Descrizione = descrizione;
    StatoCAD.ListaBlocchi.push_back(std::move(testa));
    return false;
}

void AggiungiInserimentoBlocco(ListaInfoEntita& lista, const QString& nome,
                               const QString& nomeLayer, const PiazzamentoBlocco& piazzamento,
                               int conAttributi, qint64 handle, const AttributiEntita& attributi) {
    const AttributiEntita& a = attributi;
    auto inserimento = std::make_unique<InfoEntita>();
    inserimento->Ruolo = 'E';
    inserimento->Tipo = 'K';
    // The handle is the file's or the caller's, never a new one.
    inserimento->Handle = handle;
    ApplicaAttributi(*inserimento, a);
    inserimento->X1 = piazzamento.X;
    inserimento->Y1 = piazzamento.Y;
    inserimento->Z1 = piazzamento.Z;
    inserimento->X2 = piazzamento.ScalaX;
    inserimento->Y2 = piazzamento.ScalaY;
    inserimento->Z2 = piazzamento.ScalaZ;
    inserimento->Angolo1 = piazzamento.Rotazione;
    inserimento->Testo = nome;
    inserimento->Sottotipo = conAttributi == 1 ? 1 : 0;
    inserimento->NomeLayer = nomeLayer;
    lista.push_back(std::move(inserimento));
    if (a.IdOperazione != 0)
        RegistraOperazioneAnnulla(a.IdOperazione, a.CodiceComando, 0, false, false);
}

void TrasformaPuntoBlocco(double& x, double& y, double& z, const PiazzamentoBlocco& p) {
    x = (x - p.BaseX) * p.ScalaX;
    y = (y - p.BaseY) * p.ScalaY;
    z = (z - p.BaseZ) * p.ScalaZ;
    const double direzione = CalcolaAngoloDirezione(0, 0, x, y);
    const double distanza = std::hypot(x, y);
    x = distanza * std::cos(direzione + p.Rotazione) + p.X;
    y = distanza * std::sin(direzione + p.Rotazione) + p.Y;
    z += p.Z;
}

InfoEntita RecordPiazzato(const InfoEntita& record, const PiazzamentoBlocco& piazzamento) {
    InfoEntita copia(record);
    TrasformaRecord(copia, piazzamento);
    return copia;
}

void DisegnaBlocco(const QString& nome, int layer, int colore, const PiazzamentoBlocco& piazzamento,
                   qint16 marca, char stato, int codiceComando, int idOperazione, Tela* tela,
                   qint64 handle) {
    PercorriParti(nome, piazzamento, [&](ListaInfoEntita copie) {
        if (!tela)
            AggiungiCopieEsplose(std::move(copie), stato, codiceComando, idOperazione);
        else if (DaDisegnare(*copie.front()))
            DisegnaCopie(CopieDisegnate(std::move(copie), layer, colore, handle), marca, *tela);
        return true;
    });
}

void CalcolaIngombroBlocco(int riga, int modo) {
    const InfoEntita& inserimento = *StatoCAD.ListaEntita[riga];
    if (CercaBlocco(inserimento.Testo) < 0)
        return;
    const PiazzamentoBlocco piazzamento = PiazzamentoDi(inserimento);
    const double scala = StatoCAD.ScalaVista;
    // The box of what the insert draws, each part measured where it is placed: the first part
    // sets the extents when the insert must, every other widens them. A dimension's block
    // holds its lines at their own coordinates, inserted at the origin, which stays out.
    bool misurato = false;
    PercorriParti(inserimento.Testo, piazzamento, [&](ListaInfoEntita copie) {
        if (!DaDisegnare(*copie.front()) || NienteDaDisegnare(*copie.front()))
            return true;
        const RecordInPrestito misurate(std::move(copie));
        if (EstensioneTipoRegistrato(misurate.Riga, misurato || modo >= 2 ? 2 : 1) >= 0)
            misurato = true;
        return true;
    });
    StatoCAD.ScalaVista = scala;
    // An insert that draws nothing widens nothing; the first of a drawing stands at its
    // insertion point, as the extents must stand somewhere.
    if (!misurato && modo < 2)
        ImpostaEstensione(piazzamento.X, piazzamento.Y, piazzamento.Z);

    if (inserimento.Sottotipo != 1)
        return;
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    for (int r = riga + 1;
         r < static_cast<int>(lista.size()) && lista[r]->Ruolo == 'C' && lista[r]->Tipo == 'T'; ++r)
        EstensioneTipoRegistrato(r, 2);
}

int MisuraDefinizioneBlocco(const QString& nome) {
    const int testa = CercaBlocco(nome);
    if (testa < 0)
        return -1;
    const GuardiaAnnidamento guardia(NomeNormalizzato(nome));
    ImpostaEstensione(0, 0, 0);
    return guardia.Ammesso ? MisuraDefinizione(testa) : 0;
}

bool BloccoUsato(const QString& nome) {
    const QString cercato = NomeNormalizzato(nome);
    for (const auto& record : StatoCAD.ListaEntita)
        if (record->Ruolo == 'E' && record->Tipo == 'K' &&
            NomeNormalizzato(record->Testo) == cercato)
            return true;
    return false;
}

void EliminaDefinizioneBlocco(const QString& nome) {
    const int testa = CercaBlocco(nome);
    if (testa < 0)
        return;
    ListaInfoEntita& blocchi = StatoCAD.ListaBlocchi;
    blocchi.erase(blocchi.begin() + testa, blocchi.begin() + FineDefinizioneBlocco(testa));
}

int DisegnaInserimentoBlocco(Tela& tela, int riga) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const InfoEntita& inserimento = *lista[riga];
    DisegnaBlocco(inserimento.Testo, static_cast<int>(inserimento.Layer),
                  static_cast<int>(inserimento.Colore), PiazzamentoDi(inserimento),
                  inserimento.MarcaSelezione, inserimento.Stato, 0, 0, &tela, inserimento.Handle);
    // Its visible attributes as texts, highlighted with the insert.
    int ultima = riga;
    for (int r = riga + 1;
         r < static_cast<int>(lista.size()) && lista[r]->Ruolo == 'C' && lista[r]->Tipo == 'T';
         ++r) {
        ultima = r;
        const InfoEntita& attributo = *lista[r];
        if (attributo.Nascosto != 0 || (attributo.Flag & 1) != 0)
            continue;
        tela.ModoPenna = PennaCopia;
        ImpostaColoreDisegno(static_cast<int>(attributo.Colore), static_cast<int>(attributo.Layer));
        DisegnaTipoRegistrato(tela, r);
        if (inserimento.MarcaSelezione > 0)
            EvidenziaTipoRegistrato(tela, r);
    }
    return ultima;
}

int EstensioneInserimentoBlocco(int riga, int contatore) {
    CalcolaIngombroBlocco(riga, contatore);
    return riga;
}

namespace {

void SpostaInserimento(int testa, int fine, const Spostamento& d) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    d.Trasla1(*lista[testa]);
    for (int r = testa + 1; r <= fine; ++r)
        if (lista[r]->Tipo == 'T')
            d.Trasla12(*lista[r]);
}

// The insert keeps every turn it was given; its attributes stay within one turn.
void RuotaInserimento(int testa, int fine, const Rotazione& rot) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    rot.Ruota1(*lista[testa]);
    lista[testa]->Angolo1 += rot.Angolo;
    for (int r = testa + 1; r <= fine; ++r) {
        if (lista[r]->Tipo != 'T')
            continue;
        rot.Ruota12(*lista[r]);
        lista[r]->Angolo1 = NormalizzatoUnGiro(lista[r]->Angolo1 + rot.Angolo);
    }
}

// The insertion point moves, the block turns and grows in plan; its attributes go as texts.
void RototraslaInserimento(int testa, int fine, const Rototraslazione& rt) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    InfoEntita& k = *lista[testa];
    rt.Trasforma1(k);
    k.Angolo1 += rt.Angolo();
    k.X2 *= rt.Scala();
    k.Y2 *= rt.Scala();
    for (int r = testa + 1; r <= fine; ++r)
        if (lista[r]->Tipo == 'T')
            rt.TrasformaTesto(*lista[r]);
}

void DuplicaInserimento(int testa, int fine, const Copia& c) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const InfoEntita& k = *lista[testa];
    const Spostamento& d = c.D;
    PiazzamentoBlocco p = PiazzamentoDi(k);
    p.X += d.X;
    p.Y += d.Y;
    p.Z += d.Z;
    AggiungiInserimentoBlocco(StatoCAD.ListaEntita, k.Testo, k.NomeLayer, p, k.Sottotipo, 0,
                              {.Layer = ValoreIntero(k.Layer),
                               .Colore = ValoreIntero(k.Colore),
                               .Gruppo = k.Gruppo,
                               .CodiceComando = c.Codice,
                               .IdOperazione = c.Id});
    const int nuova = static_cast<int>(lista.size()) - 1;
    // The copy of a dimension or a leader of a drawing file is one too.
    lista[nuova]->Flag = k.Flag;
    lista[nuova]->Descrizione = k.Descrizione;
    ++StatoCAD.ContatoreEntita;
    EstensioneTipoRegistrato(nuova, StatoCAD.ContatoreEntita);
    for (int r = testa + 1; r <= fine; ++r) {
        const InfoEntita& a = *lista[r];
        if (a.Tipo != 'T')
            continue;
        const double altezza = CalcolaDistanza2D(a.X1, a.Y1, a.X2, a.Y2);
        DatiTesto dati = DatiDiTesto(a);
        dati.Sottotipo = -5;
        dati.X1 += d.X, dati.Y1 += d.Y, dati.Z1 += d.Z;
        dati.X2 = dati.X1, dati.Y2 = dati.Y1 + altezza, dati.Z2 = dati.Z1;
        AggiungiTestoAttributo(dati, {.Layer = ValoreIntero(a.Layer),
                                      .Colore = ValoreIntero(a.Colore),
                                      .Gruppo = a.Gruppo,
                                      .CodiceComando = c.Codice,
                                      .IdOperazione = c.Id});
    }
}

// A window that took the insert moves it with all its attributes; one that took only
// attributes moves those.
void StiraInserimento(int testa, int fine, int marca, const Spostamento& d) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const bool intero = lista[testa]->MarcaSelezione > 0;
    if (intero)
        d.Trasla1(*lista[testa]);
    for (int r = testa + 1; r <= fine; ++r)
        if (lista[r]->Tipo == 'T' && (intero || lista[r]->MarcaSelezione == marca))
            d.Trasla12(*lista[r]);
}

} // namespace

void RegistraTipoInserimentoBlocco() {
    RegistraTipoEntita('K', DisegnaInserimentoBlocco, EstensioneInserimentoBlocco);
    RisposteTipo risposte;
    risposte.Sposta = SpostaInserimento;
    risposte.Ruota = RuotaInserimento;
    risposte.Rototrasla = RototraslaInserimento;
    risposte.Duplica = DuplicaInserimento;
    // The attributes keep their own layers, and their own hidden flags when inserts freeze;
    // their layers are coloured with the insert's.
    risposte.AssegnaLayer = AssegnaLayerTesta;
    risposte.ColoraLayer = ColoraLayerTutti;
    risposte.NascondiPerTipo = NascondiTesta<SelettoreBlocchi>;
    risposte.Stira = StiraInserimento;
    risposte.RiempiInfo = RiempiInfoBlocco;
    risposte.LeggiInfo = LeggiInfoBlocco;
    // An insert shows as its insertion point with its grip.
    risposte.Evidenzia = EvidenziaPuntoEntita;
    risposte.RiquadroRegistrato = RiquadroInserimento;
    risposte.SenzaIngombro = InserimentoSenzaIngombro;
    risposte.Controlla = ControllaInserimento;
    risposte.Elenco = CampiUnPunto;
    risposte.ElencoConTesto = true;
    // Its parts are drawn from copies it lends the drawing list for as long as they draw.
    risposte.Parallelo = DisegnoInParallelo::RigheProprie;
    risposte.RigheInPrestito = CopieInPrestitoMassime;
    RegistraRisposteTipo('K', risposte);
}
