/*
 * Builds the test drawing directly in the global StatoCAD and writes a drawing out as lines of
 * text for comparison. The tables come first, then the block definitions, then the entities,
 * because records name their layer and line type by number and an insert names its block by text.
 * The lists are flat: a head with role E is followed directly by its parts with role C, so the
 * order of the appends is the structure. The description functions walk the same lists in stored
 * order, so a moved record shows up as a difference.
 */
#include "support/DisegnoCompleto.h"

#include "foundation/CADFileStili.h"
#include "foundation/CADGlobali.h"
#include "support/Ambiente.h"

#include <numbers>

// The list holds pointers to heap records, so the returned reference stays good while later
// records are appended, for as long as this record stays in the list.
InfoEntita& AggiungiRecord(ListaInfoEntita& lista, char ruolo, char tipo, qint64 layer,
                           qint64 colore, qint64 handle) {
    auto record = std::make_unique<InfoEntita>();
    record->Ruolo = ruolo;
    record->Tipo = tipo;
    record->Layer = layer;
    record->Colore = colore;
    record->Handle = handle;
    lista.push_back(std::move(record));
    return *lista.back();
}

namespace {

// Adds one side per point and closes the ring: the modulo takes the last point back to the first.
// For (0,0), (1,0), (1,1) the third side runs from (1,1) to (0,0). The sides take consecutive
// handles from primoHandle, or all 0 when it is 0. They carry the type of their head, so call this
// right after adding the head.
void Lati(ListaInfoEntita& lista, char tipo, std::initializer_list<std::pair<double, double>> p,
          qint64 primoHandle) {
    const std::vector<std::pair<double, double>> punti(p);
    for (size_t i = 0; i < punti.size(); ++i) {
        const auto& [x1, y1] = punti[i];
        const auto& [x2, y2] = punti[(i + 1) % punti.size()];
        InfoEntita& lato =
            AggiungiRecord(lista, 'C', tipo, 0, -1, primoHandle ? primoHandle + qint64(i) : 0);
        lato.X1 = x1;
        lato.Y1 = y1;
        lato.X2 = x2;
        lato.Y2 = y2;
    }
}

// Adds the vertices as given and closes nothing, unlike Lati. The third number is Z and the fourth
// the bulge, which is kept in Misura: {5, 0, 1, 0.3} is Z 1 with bulge 0.3. Each vertex uses one
// handle, so three from 0x17 end at 0x19 and the next head can take 0x1A.
void Vertici(ListaInfoEntita& lista, std::initializer_list<std::array<double, 4>> punti,
             qint64 primoHandle) {
    qint64 handle = primoHandle;
    for (const auto& [x, y, z, bulge] : punti) {
        InfoEntita& vertice = AggiungiRecord(lista, 'C', 'O', 0, -1, handle++);
        vertice.X1 = x;
        vertice.Y1 = y;
        vertice.Z1 = z;
        vertice.Misura = bulge;
    }
}

void PreparaTabelle() {
    auto tipo = std::make_unique<InfoTipoLinea>();
    tipo->Nome = "TRATTEGGIATA";
    tipo->Descrizione = "- - . x";
    tipo->Elementi = {{2, 1.0, {}}, {1, 0.5, {}}, {0, 0, {}}, {1, 0.5, {}}, {3, 0.3, {}}};
    StatoCAD.ListaTipiLinea.push_back(std::move(tipo));
    // The layer below stores the position of the line type in the table, so the type must be
    // appended before its position is read.
    const int tratteggiata = static_cast<int>(StatoCAD.ListaTipiLinea.size()) - 1;
    AggiungiLayer("MURI", 0x4080FF, tratteggiata, StatoCAD.ListaLayer, 0);
    AggiungiLayer("Strade 2", 0x00FF00, 2, StatoCAD.ListaLayer, 1);
    AggiungiStileTesto("TITOLI", -1, StatoCAD.ListaStili, 0, 0.8);
    auto modello = std::make_unique<InfoModelloTratteggio>();
    modello->Nome = "ANSI31";
    // One family of lines at 45 degrees, so that an exploded hatch gives lines.
    LineaTratteggio linea;
    linea.Angolo = std::numbers::pi / 4;
    linea.Dy = 0.125;
    modello->Linee.push_back(linea);
    StatoCAD.ListaTratteggi.push_back(std::move(modello));
}

// A definition head as both its creators make it: colour 0 and no handle.
InfoEntita& TestaDefinizione(ListaInfoEntita& b, const QString& nome) {
    InfoEntita& testa = AggiungiRecord(b, 'E', 'K', 0, 0, 0);
    testa.Testo = nome;
    return testa;
}

// Block records take handles from 0x101 up, clear of the entities, which start at 0x10.
void PreparaBlocco() {
    ListaInfoEntita& b = StatoCAD.ListaBlocchi;
    InfoEntita& testa = TestaDefinizione(b, "BLOCCO1");
    testa.Descrizione = "Blocco di prova";
    testa.X1 = 1;
    InfoEntita& linea = AggiungiRecord(b, 'E', 'L', 0, -2, 0x101);
    linea.X2 = 2;
    linea.Y2 = 1;
    InfoEntita& tratteggio = AggiungiRecord(b, 'E', 'H', 0, 0x0000FF, 0x102);
    tratteggio.TipoLinea = 0;
    tratteggio.Misura = 1;
    Lati(b, 'H', {{0, 0}, {1, 0}, {1, 1}}, 0x103);
    // The attribute definition: its label NUM is the one that the attribute after the insert in
    // PreparaEntita carries, there with the value 12 instead of 0.
    InfoEntita& definizione = AggiungiRecord(b, 'E', 'T', 0, -1, 0x106);
    definizione.Sottotipo = 6;
    definizione.Etichetta = "NUM";
    definizione.Richiesta = "Numero";
    definizione.Testo = "0";
    definizione.Misura = 0.5;
    definizione.Fattore = 1;
    // A second definition places the first: the nested insert is a part of it, right after
    // a line that has no parts of its own.
    TestaDefinizione(b, "BLOCCO2");
    AggiungiRecord(b, 'E', 'L', 0, -1, 0x107).X2 = 3;
    InfoEntita& annidato = AggiungiRecord(b, 'C', 'K', 0, -2, 0x108);
    annidato.Testo = "BLOCCO1";
    annidato.X1 = 5;
    annidato.X2 = annidato.Y2 = annidato.Z2 = 2;
}

void PreparaEntita() {
    ListaInfoEntita& e = StatoCAD.ListaEntita;
    // The three bytes of this colour all differ, so a reader or writer that swaps them changes the
    // value; a grey such as 0x808080 would hide that.
    InfoEntita& punto = AggiungiRecord(e, 'E', 'P', 0, 0x563412, 0x10);
    punto.X1 = 1;
    punto.Y1 = 2;
    punto.Z1 = 3;
    InfoEntita& linea = AggiungiRecord(e, 'E', 'L', 1, -1, 0x11);
    linea.TipoLinea = 1;
    linea.X2 = 10;
    linea.Y2 = 5;
    linea.Z2 = 1;
    InfoEntita& cerchio = AggiungiRecord(e, 'E', 'C', 0, -2, 0x12);
    cerchio.X1 = cerchio.Y1 = 5;
    cerchio.Misura = 2.5;
    InfoEntita& arco = AggiungiRecord(e, 'E', 'A', 0, 5, 0x13);
    arco.Misura = 3;
    arco.Angolo1 = 0.5;
    arco.Angolo2 = 2;
    InfoEntita& ellisse = AggiungiRecord(e, 'E', 'E', 1, 0x808080, 0x14);
    ellisse.X1 = ellisse.Y1 = 1;
    ellisse.X2 = 4;
    ellisse.Misura = 0.5;
    // Angles are in radians, so this end angle is a full turn.
    ellisse.Angolo2 = 2 * std::numbers::pi;
    InfoEntita& testo = AggiungiRecord(e, 'E', 'T', 0, 0, 0x15);
    testo.Testo = "Primo\nSecondo";
    testo.Y1 = 10;
    testo.Misura = 2.5;
    testo.Fattore = 1;
    testo.TipoLinea = 1;
    // Three polylines that differ in their heads and vertices. This one has changing Z and a
    // bulge, the second has Misura 1 and repeats its first vertex as the last, and the third has
    // Fattore 1 and stops at its third corner.
    AggiungiRecord(e, 'E', 'O', 1, -1, 0x16);
    Vertici(e, {{0, 0, 0, 0}, {5, 0, 1, 0.3}, {5, 5, 2, 0}}, 0x17);
    AggiungiRecord(e, 'E', 'O', 0, 0xFF, 0x1A).Misura = 1;
    Vertici(e, {{0, 0, 0, 0}, {4, 0, 0, 0}, {4, 4, 0, 0}, {0, 4, 0, 0}, {0, 0, 0, 0}}, 0x1B);
    AggiungiRecord(e, 'E', 'O', 0, -1, 0x20).Fattore = 1;
    Vertici(e, {{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 10, 0, 0}}, 0x21);
    InfoEntita& tratteggio = AggiungiRecord(e, 'E', 'H', 0, 0x00FF00, 0x24);
    tratteggio.TipoLinea = -2;
    tratteggio.Misura = 1;
    Lati(e, 'H', {{20, 0}, {30, 0}, {30, 10}, {20, 10}}, 0x25);
    InfoEntita& area = AggiungiRecord(e, 'E', 'R', 2, 0x102030, 0x29);
    area.TipoLinea = -2;
    area.Angolo2 = 255;
    area.Fattore = -1;
    area.Misura = 1;
    // The inner border lives in a list of its own, owned by the head, with its own head and sides.
    // The outer sides go into the main list below and must stay the next records after the area
    // head, so nothing else may be appended to e in between.
    area.BordiInterni = std::make_unique<ListaInfoEntita>();
    AggiungiRecord(*area.BordiInterni, 'E', 'I', 2, 0x102030, 0x2E).TipoLinea = -1;
    Lati(*area.BordiInterni, 'I', {{42, 2}, {44, 2}, {44, 4}}, 0x2F);
    Lati(e, 'R', {{40, 0}, {50, 0}, {50, 10}, {40, 10}}, 0x2A);
    InfoEntita& faccia = AggiungiRecord(e, 'E', 'F', 0, 0xFFFFFF, 0x32);
    faccia.TipoLinea = -1;
    faccia.Angolo2 = -1;
    faccia.Fattore = -1;
    Lati(e, 'F', {{60, 0}, {70, 0}, {65, 8}}, 0x33);
    InfoEntita& inserimento = AggiungiRecord(e, 'E', 'K', 0, -2, 0x36);
    inserimento.Testo = "BLOCCO1";
    inserimento.X1 = 80;
    inserimento.X2 = inserimento.Y2 = inserimento.Z2 = 1;
    inserimento.Angolo1 = std::numbers::pi / 2;
    inserimento.Sottotipo = 1;
    // Role C makes this attribute a part of the insert just before it, so the two must stay
    // adjacent.
    InfoEntita& attributo = AggiungiRecord(e, 'C', 'T', 0, -1, 0x37);
    attributo.Sottotipo = -5;
    attributo.Etichetta = "NUM";
    attributo.Testo = "12";
    attributo.X1 = 80;
    attributo.Misura = 0.5;
    attributo.Fattore = 1;
}

} // namespace

void PreparaDisegnoCompleto() {
    PreparaTabelle();
    PreparaBlocco();
    PreparaEntita();
    // Handles were given by hand, so the counter is too: the entities end at 0x37 and
    // PreparaDisegnoCompletoConTesti goes on to 0x3F, which makes 0x40 the first number above
    // both.
    StatoCAD.ContatoreHandle = 0x40;
    StatoCAD.EstensioneMaxX = 90;
    StatoCAD.EstensioneMaxY = 12;
}

void PreparaDisegnoCompletoConTesti(bool cirillico) {
    PreparaDisegnoCompleto();
    ListaRecord<InfoTipoLinea> distribuiti;
    CaricaFileTipiLinea(FileDistribuito("Tipi/LINEE.LIN"), distribuiti);
    // Appends just the types whose name the table lacks, so positions already stored in layers and
    // entities keep their meaning. The search sees earlier appends, so a name repeated in the file
    // is also added once.
    for (auto& tipo : distribuiti)
        if (CercaTipoLinea(tipo->Nome, StatoCAD.ListaTipiLinea) < 0)
            StatoCAD.ListaTipiLinea.push_back(std::move(tipo));
    ListaInfoEntita& e = StatoCAD.ListaEntita;
    // A fence: the line type with cross marks.
    InfoEntita& recinzione = AggiungiRecord(e, 'E', 'L', 0, -1, 0x3B);
    // An entity stores the table position less 2, while a layer stores the position itself: a type
    // at position 5 is 3 here.
    recinzione.TipoLinea = CercaTipoLinea("RECINZIONE", StatoCAD.ListaTipiLinea) - 2;
    recinzione.X1 = 100;
    recinzione.X2 = 120;
    InfoEntita& nota = AggiungiRecord(e, 'E', 'T', 1, 0x123456, 0x3C);
    nota.Sottotipo = 1;
    nota.Testo = "Nota sul muro";
    nota.Misura = 1.5;
    nota.Fattore = 1;
    nota.X1 = nota.Y1 = 30;
    // Both kinds of text with Testo left empty, at handles 0x3D and 0x3E.
    for (const int sottotipo : {0, 1}) {
        InfoEntita& vuoto = AggiungiRecord(e, 'E', 'T', 0, -1, 0x3D + sottotipo);
        vuoto.Sottotipo = sottotipo;
        vuoto.Misura = vuoto.Fattore = 1;
        vuoto.Y1 = 40;
    }
    if (!cirillico)
        return;
    // The returned layer number is used for the text below, so the text stays on this layer
    // however many layers come before it.
    const int strade =
        AggiungiLayer(QString::fromUtf8("ДОРОГИ"), 0x0000FF, 2, StatoCAD.ListaLayer, 0);
    InfoEntita& nome = AggiungiRecord(e, 'E', 'T', strade, -1, 0x3F);
    nome.Testo = QString::fromUtf8("Città, улица Ж");
    nome.Misura = nome.Fattore = 1;
    nome.Y1 = 50;
}

namespace {

// A tiny negative such as -0.0000001 prints as -0.000000; dropping the sign keeps it equal to a
// plain zero in a line by line comparison.
QString Numero(double valore) {
    const QString testo = QString::number(valore, 'f', 6);
    return testo == QStringLiteral("-0.000000") ? QStringLiteral("0.000000") : testo;
}

// Gives one string per record, even when Testo holds a line break, as the first text of the
// fixture does. Colours print in decimal and handles in hexadecimal, so 0x3C reads as 3c.
QString DescriviRecord(const InfoEntita& r) {
    const auto& layer = StatoCAD.ListaLayer;
    // The layer is shown by name, so a changed name shows in each record on it; a number outside
    // the table gives a question mark instead of a bad access.
    const QString nomeLayer =
        r.Layer >= 0 && r.Layer < static_cast<qint64>(layer.size()) ? layer[r.Layer]->Nome : "?";
    return QStringList{QString(QChar(r.Ruolo)) + QChar(r.Tipo),
                       "layer " + nomeLayer + (r.NomeLayer.isEmpty() ? "" : "/" + r.NomeLayer),
                       "nascosto " + QString::number(r.Nascosto),
                       "colore " + QString::number(r.Colore),
                       "tipo " + QString::number(r.TipoLinea),
                       "handle " + QString::number(r.Handle, 16),
                       "p1 " + Numero(r.X1) + ' ' + Numero(r.Y1) + ' ' + Numero(r.Z1),
                       "p2 " + Numero(r.X2) + ' ' + Numero(r.Y2) + ' ' + Numero(r.Z2),
                       "angoli " + Numero(r.Angolo1) + ' ' + Numero(r.Angolo2),
                       "misura " + Numero(r.Misura) + " fattore " + Numero(r.Fattore),
                       "testo \"" + r.Testo + "\" \"" + r.Etichetta + "\" \"" + r.Richiesta +
                           "\" \"" + r.Descrizione + '"',
                       "sottotipo " + QString::number(r.Sottotipo) + " flag " +
                           QString::number(r.Flag)}
        .join(QStringLiteral("; "));
}

// Inner borders follow their own head at once, indented by two more spaces. For the area at 0x29
// that is four indented lines, 0x2E to 0x31, before its outer sides from 0x2A.
void DescriviLista(const ListaInfoEntita& lista, const QString& prefisso, QStringList& righe) {
    for (const auto& record : lista) {
        righe << prefisso + DescriviRecord(*record);
        if (record->BordiInterni)
            DescriviLista(*record->BordiInterni, prefisso + "  ", righe);
    }
}

} // namespace

// Hatch patterns, the handle counter and the extents are not written, so a difference in those
// needs a check of its own.
QStringList DescriviDisegno() {
    QStringList righe;
    for (const auto& tipo : StatoCAD.ListaTipiLinea) {
        QStringList elementi;
        for (const auto& e : tipo->Elementi)
            elementi << QString::number(e.Tipo) + ':' + Numero(e.Lunghezza) + e.Testo;
        righe << "tipo di linea " + tipo->Nome + " \"" + tipo->Descrizione + "\" " +
                     elementi.join(' ');
    }
    for (const auto& layer : StatoCAD.ListaLayer)
        righe << "layer " + layer->Nome + " colore " + QString::number(layer->Colore) + " tipo " +
                     QString::number(layer->TipoLinea) + " congelato " +
                     QString::number(layer->Congelato);
    for (const auto& stile : StatoCAD.ListaStili)
        righe << "stile " + stile->Nome + ' ' + Numero(stile->Altezza) + ' ' +
                     Numero(stile->FattoreLarghezza) + " fonte " + QString::number(stile->Fonte);
    DescriviLista(StatoCAD.ListaBlocchi, "blocchi ", righe);
    DescriviLista(StatoCAD.ListaEntita, "", righe);
    return righe;
}
