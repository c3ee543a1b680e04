/*
 * Holds the program's shared drawing state and the routines that create, empty, search, copy and
 * renumber its tables. Records refer to layers and line types by row number, so the order of those
 * tables carries meaning and a change of rows must be followed by renumbering. Starting a new
 * drawing loads the settings, empties the entity and undo lists, then rebuilds layers, line types,
 * hatch patterns, fonts and text styles. Some routines also refresh the interface from the tables,
 * so they run after the tables are filled.
 */
#include "foundation/CADGlobali.h"
#include "foundation/CADElenchiBarra.h"
#include "foundation/CADTipoLinea.h"

#include "foundation/CADFileStili.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigheLayer.h"
#include "foundation/CADServizi.h"
#include "foundation/CADStiliTesto.h"
#include "foundation/stringhe.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QSet>
#include <algorithm>
#include <cmath>

TStatoCAD StatoCAD;

// The displacement is worked out once from the length and the direction in radians: length 2 at
// pi/2 gives a step of about (0, 2).
TrattoFonte::TrattoFonte(int pennaGiu, double lunghezza, double direzione)
    : PennaGiu(pennaGiu), Lunghezza(lunghezza), Direzione(direzione),
      PassoX(std::cos(direzione) * lunghezza), PassoY(std::sin(direzione) * lunghezza) {}

void ProceduraVuota() {}

void CancellazioneVuota(int) {}

quint64 NuovaIdentitaDisegno() {
    // The counter lives for the whole run and the first value handed out is 1, so successive
    // drawings and edits get different numbers.
    static quint64 ultima = 0;
    return ++ultima;
}

void SegnalaEntitaModificate() {
    // Whoever remembered the previous number can detect the change by comparing, without looking
    // at the entities.
    StatoCAD.IdentitaDisegno = NuovaIdentitaDisegno();
}

void ImpostaEstensione(double x, double y, double z) {
    // Collapses the extents onto one point. Call this with the first point before
    // EstendiEstensione, which only ever widens and would otherwise keep the old limits.
    StatoCAD.EstensioneMinX = StatoCAD.EstensioneMaxX = x;
    StatoCAD.EstensioneMinY = StatoCAD.EstensioneMaxY = y;
    StatoCAD.EstensioneMinZ = StatoCAD.EstensioneMaxZ = z;
}

void EstendiEstensione(double x, double y, double z) {
    StatoCAD.EstensioneMinX = std::min(StatoCAD.EstensioneMinX, x);
    StatoCAD.EstensioneMaxX = std::max(StatoCAD.EstensioneMaxX, x);
    StatoCAD.EstensioneMinY = std::min(StatoCAD.EstensioneMinY, y);
    StatoCAD.EstensioneMaxY = std::max(StatoCAD.EstensioneMaxY, y);
    StatoCAD.EstensioneMinZ = std::min(StatoCAD.EstensioneMinZ, z);
    StatoCAD.EstensioneMaxZ = std::max(StatoCAD.EstensioneMaxZ, z);
}

namespace {

constexpr int BiancoRGB = 16777215;
// Row of the continuous line in ListaTipiLinea, fixed by the order in which
// CreaTipiLineaPredefiniti fills the table; the two must change together.
constexpr int RigaContinua = 2;
// Capacities are only reserved to avoid reallocation while loading; they do not limit how many
// records a list can hold.
constexpr qsizetype CapacitaEntita = 1000000;
constexpr qsizetype CapacitaRigenera = 100000;

// Names compare without the blanks and control characters around them, in upper case.
QString NomeConfrontabile(const QString& nome) {
    return ConvertiMaiuscolo(TogliSpazi(nome));
}

template <class T> int CercaNome(const QString& nome, const ListaRecord<T>& lista) {
    const QString cercato = NomeConfrontabile(nome);
    // Linear search: the first row whose name matches wins, and -1 means none. Each row is
    // dereferenced, so a list must not contain null records.
    for (size_t riga = 0; riga < lista.size(); ++riga)
        if (NomeConfrontabile(lista[riga]->Nome) == cercato)
            return static_cast<int>(riga);
    return -1;
}

template <class T> void EliminaLista(ListaRecord<T>& lista) {
    LiberaElementiLista(lista);
    // Asks for the capacity back as well, which matters for the lists reserved for a million rows.
    lista.shrink_to_fit();
}

QString CampiOsnap(qint16 modi) {
    QString campi;
    // One field per bit, lowest bit first, each followed by a comma: the value 5 starts with
    // 1,0,1, and goes on with zeros.
    for (int bit = 0; bit < BitOsnap; ++bit)
        campi += (modi & (1 << bit)) ? QStringLiteral("1,") : QStringLiteral("0,");
    return campi;
}

void ImpostaEstensioneDaImmagine() {
    const int larghezza = StatoCAD.ImmagineDisegno.width();
    const int altezza = StatoCAD.ImmagineDisegno.height();
    const double x0 = ConvertiXMondo(0), x1 = ConvertiXMondo(larghezza);
    const double y0 = ConvertiYMondo(0), y1 = ConvertiYMondo(altezza);
    // The corners are sorted, so an axis on which world coordinates run against the pixels still
    // gives a minimum below the maximum.
    StatoCAD.EstensioneMinX = std::min(x0, x1);
    StatoCAD.EstensioneMaxX = std::max(x0, x1);
    StatoCAD.EstensioneMinY = std::min(y0, y1);
    StatoCAD.EstensioneMaxY = std::max(y0, y1);
    StatoCAD.EstensioneMinZ = StatoCAD.EstensioneMaxZ = 0;
    StatoCAD.AltezzaVista = altezza;
    StatoCAD.OrigineVistaX = StatoCAD.EstensioneMinX;
    StatoCAD.OrigineVistaY = StatoCAD.EstensioneMinY;
    StatoCAD.QuotaBaseVista = StatoCAD.EstensioneMinZ;
}

void SvuotaDisegno() {
    LiberaElementiLista(StatoCAD.ListaViste);
    StatoCAD.ListaRigenera.clear();
    LiberaElementiLista(StatoCAD.ListaEntita);
    LiberaElementiLista(StatoCAD.ListaBlocchi);
    LiberaElementiLista(StatoCAD.ListaSpazioCarta);
    // The running and the suspended command are dropped together with the entities, so neither can
    // carry on with records that are gone. Layers, line types, styles and the undo log are left to
    // the other steps of a new drawing.
    StatoCAD.StatoComando.Comando = 0;
    StatoCAD.StatoComando.Passo = 0;
    StatoCAD.ContatoreEntita = 0;
    StatoCAD.ContatoreSelezionati = 0;
    StatoCAD.ComandoSospeso.Comando = 0;
}

void SvuotaRegistroAnnulla() {
    LiberaElementiLista(StatoCAD.ListaCopieAnnulla);
    LiberaElementiLista(StatoCAD.ListaOperazioniAnnulla);
    // The menu entry goes back to its plain caption and is disabled, in step with the emptied
    // lists.
    UI().ImpostaVoceAnnulla(Traduci("&Annulla"), false);
    StatoCAD.IdOperazioneAnnulla = 0;
}

void CreaLayerZero() {
    LiberaElementiLista(StatoCAD.ListaLayer);
    // The list has just been emptied, so this becomes row 0, the row that CongelamentoLayer and
    // the renumbering fall back to when a layer is unknown.
    AggiungiLayer(QStringLiteral("0"), BiancoRGB, RigaContinua, StatoCAD.ListaLayer, 0);
    StatoCAD.LayerCorrente = 0;
    // Comes last because the interface list is built from both the layer table and the current
    // layer.
    AggiornaElencoLayer();
}

void AggiungiTipoLinea(const QString& nome, const QString& descrizione,
                       std::vector<ElementoTipoLinea> elementi) {
    auto tipo = std::make_unique<InfoTipoLinea>();
    tipo->Nome = nome;
    tipo->Descrizione = descrizione;
    tipo->Elementi = std::move(elementi);
    // Names are not checked for duplicates here, unlike in AggiungiLayer; CercaTipoLinea then
    // finds the first of equal names.
    StatoCAD.ListaTipiLinea.push_back(std::move(tipo));
}

// The fixed rows first, so that the file cannot redefine them.
void CreaTipiLineaPredefiniti() {
    LiberaElementiLista(StatoCAD.ListaTipiLinea);
    // These calls fix the rows: 0 by layer, 1 by block and 2 continuous, the value of
    // RigaContinua. Anything inserted before them would shift the rows that layers store.
    AggiungiTipoLinea(Traduci("DaLayer"), QString(), {});
    AggiungiTipoLinea(Traduci("DaBlocco"), QString(), {});
    StatoCAD.ListaTipiLinea.push_back(CreaTipoLineaContinua());
    if (!TogliSpazi(StatoCAD.FileTipiLinea).isEmpty())
        CaricaFileTipiLinea(StatoCAD.FileTipiLinea, StatoCAD.ListaTipiLinea);
    AggiornaElencoTipiLinea();
}

void CaricaTratteggiEFonte() {
    // Each list is emptied even when no file is named, so that patterns and fonts of the previous
    // drawing do not linger.
    LiberaElementiLista(StatoCAD.ListaTratteggi);
    if (!TogliSpazi(StatoCAD.FileTratteggi).isEmpty())
        CaricaFileTratteggi(StatoCAD.FileTratteggi);
    StatoCAD.CodiceTratteggio = -2;
    LiberaElementiLista(StatoCAD.ListaFonti);
    if (!TogliSpazi(StatoCAD.FileFonte).isEmpty())
        CaricaFileFonte(StatoCAD.FileFonte);
}

void CreaStileStandard() {
    LiberaElementiLista(StatoCAD.ListaStili);
    AggiungiStileTesto(QStringLiteral("STANDARD"), FontePredefinitaStile(), StatoCAD.ListaStili, 0,
                       1);
    // Row 0 exists and is the style just added, because the list was emptied before
    // AggiungiStileTesto; with a filled list the call could return another row.
    StatoCAD.ListaStili[0]->NomeFonte = NomeFontePredefinitaStile();
    StatoCAD.StileTestoCorrente = 0;
}

bool TipoInElenco(char tipo, const QString& tipi) {
    // The list is a plain string of type letters: with the text LCP the types L, C and P pass. An
    // asterisk on its own passes every type.
    return tipi == QStringLiteral("*") || tipi.contains(QLatin1Char(tipo));
}

bool RecordDaCopiare(const InfoEntita& entita, const QString& tipi, int modo) {
    if (!TipoInElenco(entita.Tipo, tipi))
        return false;
    // Mode 1 keeps records that are not hidden, mode 2 those whose selection mark is exactly 1,
    // and other values filter by type alone.
    if (modo == 1)
        return entita.Nascosto == 0;
    if (modo == 2)
        return entita.MarcaSelezione == 1;
    return true;
}

// Entities that the hidden-flag refresh treats with their continuation records.
bool TipoConContinuazioni(char tipo) {
    return tipo == 'O' || tipo == 'R' || tipo == 'F' || tipo == 'H';
}

// A negative or vanished layer row counts as layer 0.
qint16 CongelamentoLayer(qint64 layer) {
    const auto& layers = StatoCAD.ListaLayer;
    if (layer < 0 || layer >= static_cast<qint64>(layers.size()))
        layer = 0;
    // The fallback row 0 does not exist in an empty table, hence the test before indexing; without
    // layers nothing counts as frozen.
    return layers.empty() ? 0 : static_cast<qint16>(layers[layer]->Congelato);
}

} // namespace

void CreaListeDisegno() {
    // Only the TabelleDisegno part of the state is replaced by a fresh one; the other fields of
    // StatoCAD keep their values. The reservations come afterwards because this assignment would
    // discard them.
    static_cast<TabelleDisegno&>(StatoCAD) = TabelleDisegno{};
    StatoCAD.ListaEntita.reserve(CapacitaEntita);
    StatoCAD.ListaBlocchi.reserve(CapacitaEntita);
    StatoCAD.ListaRigenera.reserve(CapacitaRigenera);
    CaricaFontiSistema();
    StatoCAD.ContatoreHandle = 1;
    // Runs last, so that what it calls finds the lists, the system fonts and the handle counter
    // ready.
    EseguiDopoCreazioneListe();
}

void SalvaImpostazioniChiusura() {
    // Meant for closing down: the drawing tables are released first, and what is saved afterwards
    // relies only on fields that are still set, such as FileDisegno and ModiOsnap.
    EliminaLista(StatoCAD.ListaEntita);
    EliminaLista(StatoCAD.ListaBlocchi);
    EliminaLista(StatoCAD.ListaSpazioCarta);
    EliminaLista(StatoCAD.ListaCopieAnnulla);
    EliminaLista(StatoCAD.ListaOperazioniAnnulla);
    EliminaLista(StatoCAD.ListaLayer);
    EliminaLista(StatoCAD.ListaTipiLinea);
    EliminaLista(StatoCAD.ListaTipiLineaFile);
    EliminaLista(StatoCAD.ListaTratteggi);
    EliminaLista(StatoCAD.ListaStiliQuota);
    EliminaLista(StatoCAD.ListaViste);
    EliminaLista(StatoCAD.ListaStili);
    EliminaLista(StatoCAD.ListaFonti);
    EliminaLista(StatoCAD.ElencoComandi);
    EliminaLista(StatoCAD.ListaImmagini);
    StatoCAD.ListaRigenera.clear();
    StatoCAD.ListaRigenera.shrink_to_fit();
    StatoCAD.FontiSistema.clear();
    StatoCAD.FileFontiSistema.clear();
    ScriviFileRecenti();
    AggiornaFileRecenti(StatoCAD.FileDisegno);
    AccessoIni ini(FileImpostazioniCAD());
    ini.Scrivi(CadIni::UltimiModiOsnap, CampiOsnap(StatoCAD.ModiOsnap));
    ini.Conferma();
}

void InizializzaNuovoDisegno() {
    StatoCAD.IdentitaDisegno = NuovaIdentitaDisegno();
    CaricaImpostazioniDisegno();
    // Set after the settings are loaded, so these values win over whatever the load put there.
    StatoCAD.AperturaOsnap = 1;
    StatoCAD.OsnapQuotaReale = true;
    StatoCAD.ColoreCorrente = ColoreDaLayer;
    // Must precede CreaTipiLineaPredefiniti, which shows the current line type in the interface
    // when it refreshes the list.
    StatoCAD.TipoLineaCorrente = TipoLineaDaLayer;
    ImpostaEstensioneDaImmagine();
    SvuotaDisegno();
    SvuotaRegistroAnnulla();
    CreaLayerZero();
    CreaTipiLineaPredefiniti();
    CaricaTratteggiEFonte();
    CreaStileStandard();
    LiberaElementiLista(StatoCAD.ListaStiliQuota);
    // Numbering can restart because the entity, block and paper space lists have been emptied, so
    // no earlier handle is left in them.
    StatoCAD.ContatoreHandle = 1;
}

int CercaTipoLinea(const QString& nome, const ListaRecord<InfoTipoLinea>& lista) {
    return CercaNome(nome, lista);
}

int CercaLayer(const QString& nome, const ListaRecord<InfoLayer>& lista) {
    return CercaNome(nome, lista);
}

int CercaTratteggio(const QString& nome) {
    return CercaNome(nome, StatoCAD.ListaTratteggi);
}

int CercaFonte(const QString& nome) {
    return CercaNome(nome, StatoCAD.ListaFonti);
}

int CercaStileTesto(const QString& nome, const ListaRecord<InfoStile>& lista) {
    return CercaNome(nome, lista);
}

int AggiungiLayer(const QString& nome, int colore, int tipoLinea, ListaRecord<InfoLayer>& lista,
                  int congelato) {
    // Names are kept whole: DXF layers that differ only after their 20th character
    // are different layers.
    const int esistente = CercaLayer(nome, lista);
    // An existing layer is returned as it is: the colour, line type and frozen flag passed in are
    // ignored.
    if (esistente >= 0)
        return esistente;
    auto layer = std::make_unique<InfoLayer>();
    layer->Nome = nome;
    layer->Colore = colore;
    // A layer cannot take its line type from a layer or a block, so rows 0 and 1 are raised to the
    // continuous line: 0 becomes 2, while 5 stays 5.
    layer->TipoLinea = std::max(tipoLinea, RigaContinua);
    layer->Congelato = congelato;
    lista.push_back(std::move(layer));
    return static_cast<int>(lista.size()) - 1;
}

int AggiungiStileTesto(const QString& nome, int fonte, ListaRecord<InfoStile>& lista,
                       double altezza, double fattoreLarghezza) {
    const int esistente = CercaStileTesto(nome, lista);
    // As with layers, a style already present keeps its font, height and width factor, and its row
    // is returned.
    if (esistente >= 0)
        return esistente;
    auto stile = std::make_unique<InfoStile>();
    stile->Nome = nome;
    stile->Fonte = fonte;
    stile->Altezza = altezza;
    stile->FattoreLarghezza = fattoreLarghezza;
    lista.push_back(std::move(stile));
    return static_cast<int>(lista.size()) - 1;
}

namespace {

template <class T, class Adatta>
ListaRecord<T> CopiaSenzaNomiRipetuti(const ListaRecord<T>& origine, Adatta adatta) {
    ListaRecord<T> copia;
    copia.reserve(origine.size());
    QSet<QString> nomi;
    nomi.reserve(static_cast<qsizetype>(origine.size()));
    for (const auto& record : origine) {
        const QString nome = NomeConfrontabile(record->Nome);
        // The first record of each name survives, compared like the searches do, without case or
        // outer blanks. Later rows move up: from A, a, B the copy holds A and B, with B at row 1
        // instead of 2, so row numbers of the source do not hold for the copy.
        if (nomi.contains(nome))
            continue;
        nomi.insert(nome);
        auto nuovo = std::make_unique<T>(*record);
        // Works on the new record, so the source table stays unchanged.
        adatta(*nuovo);
        copia.push_back(std::move(nuovo));
    }
    return copia;
}

} // namespace

ListaRecord<InfoLayer> CopiaTabellaLayer(const ListaRecord<InfoLayer>& origine) {
    return CopiaSenzaNomiRipetuti(origine, [](InfoLayer& layer) {
        // The same lower limit as in AggiungiLayer, applied here to records that may have been
        // filled without it.
        layer.TipoLinea = std::max(layer.TipoLinea, RigaContinua);
    });
}

ListaRecord<InfoStile> CopiaTabellaStili(const ListaRecord<InfoStile>& origine) {
    return CopiaSenzaNomiRipetuti(origine, [](InfoStile&) {});
}

namespace {

qint64 RigaRinumerata(qint64 riga, const std::vector<int>& nuovaRiga) {
    // nuovaRiga is indexed by the old row and holds the new one, negative for a removed layer.
    // With {0, -1, 1}, row 2 becomes 1, while row 1 and the out-of-range row 7 both become 0.
    if (riga < 0 || riga >= static_cast<qint64>(nuovaRiga.size()))
        return 0;
    return std::max(nuovaRiga[static_cast<size_t>(riga)], 0);
}

bool RigaConservata(qint64 riga, const std::vector<int>& nuovaRiga) {
    return riga >= 0 && riga < static_cast<qint64>(nuovaRiga.size()) &&
           nuovaRiga[static_cast<size_t>(riga)] >= 0;
}

// Returns whether every record stayed on its own layer. The records stamped with `togli`
// leave the list.
bool RinumeraLista(ListaInfoEntita& lista, const std::vector<int>& nuovaRiga,
                   std::optional<qint32> togli) {
    bool conservati = true;
    // Next free position for a kept record; it never passes riga, so the list is compacted in
    // place and keeps its order.
    size_t restano = 0;
    for (size_t riga = 0; riga < lista.size(); ++riga) {
        auto& record = lista[riga];
        const bool conservata = RigaConservata(record->Layer, nuovaRiga);
        // The old row is used as an index only when RigaConservata has accepted it; otherwise the
        // record moves to layer 0.
        record->Layer = conservata ? nuovaRiga[static_cast<size_t>(record->Layer)] : 0;
        conservati = conservati && conservata;
        // The recursive call stands to the left of && so that inner borders are renumbered even
        // after an earlier record has lost its layer. They get no stamp to remove and leave only
        // together with their owner.
        if (record->BordiInterni)
            conservati =
                RinumeraLista(*record->BordiInterni, nuovaRiga, std::nullopt) && conservati;
        // Checked after the renumbering, so a record about to leave still counts in the returned
        // answer.
        if (togli && record->Operazione == *togli)
            continue;
        if (restano != riga)
            lista[restano] = std::move(record);
        ++restano;
    }
    // Cuts off the tail, made of moved-from slots and records to be removed. With a, b, c and b
    // stamped, c moves to position 1, which destroys b, and the size becomes 2.
    lista.resize(restano);
    return conservati;
}

} // namespace

bool RinumeraLayerConservati(const std::vector<int>& nuovaRiga,
                             std::optional<qint32> togliOperazione) {
    // Each list gets its own variable so that all three are processed; joining the calls with &&
    // would skip the later lists after a first false.
    const bool entita = RinumeraLista(StatoCAD.ListaEntita, nuovaRiga, togliOperazione);
    const bool blocchi = RinumeraLista(StatoCAD.ListaBlocchi, nuovaRiga, togliOperazione);
    const bool carta = RinumeraLista(StatoCAD.ListaSpazioCarta, nuovaRiga, togliOperazione);
    StatoCAD.LayerCorrente = static_cast<int>(RigaRinumerata(StatoCAD.LayerCorrente, nuovaRiga));
    int& salvata = StatoCAD.PosizioniElenchiSalvate[ElencoBarraLayer];
    // A negative saved position is left alone, while RigaRinumerata would turn it into layer 0.
    // The layer table itself is not changed here: the caller has to bring it into the matching
    // order.
    if (salvata >= 0)
        salvata = static_cast<int>(RigaRinumerata(salvata, nuovaRiga));
    return entita && blocchi && carta;
}

void RinumeraLayer(const std::vector<int>& nuovaRiga) {
    RinumeraLayerConservati(nuovaRiga);
}

qint64 CreaHandle(qint64 handle) {
    if (handle > 0 && StatoCAD.ConservaHandle) {
        // Moves the counter past a handle taken from outside so that it is not issued again. With
        // the counter at 10, handle 25 is returned and the counter becomes 26; handle 7 is
        // returned and the counter stays at 10. Repeated incoming handles are not detected.
        if (handle >= StatoCAD.ContatoreHandle)
            StatoCAD.ContatoreHandle = handle + 1;
        return handle;
    }
    return StatoCAD.ContatoreHandle++;
}

int AggiornaContatoreOggetti(int& selezionati) {
    int teste = 0;
    selezionati = 0;
    for (const auto& entita : StatoCAD.ListaEntita) {
        // Temporary records (a negative mark: construction grids, traces) are no objects.
        if (entita->Ruolo != 'E' || entita->MarcaSelezione < 0)
            continue;
        ++teste;
        // Negative marks were skipped above, so any positive mark counts as selected, not just 1
        // as in mode 2 of RecordDaCopiare.
        if (entita->MarcaSelezione != 0)
            ++selezionati;
    }
    UI().ImpostaEtichettaOggetti(
        TraduciFormato("Ogg.:%s/Sel.:%s", {QString::number(teste), QString::number(selezionati)}));
    return teste;
}

QStringList VociElencoLayer() {
    QStringList righe;
    // One entry per layer in table order, so the position in the interface list equals the layer's
    // row.
    for (const auto& layer : StatoCAD.ListaLayer)
        righe.append((layer->Congelato ? QStringLiteral("- ") : QStringLiteral("+ ")) +
                     layer->Nome);
    return righe;
}

QStringList VociElencoTipiLinea() {
    QStringList righe;
    for (const auto& tipo : StatoCAD.ListaTipiLinea)
        righe.append(tipo->Nome);
    return righe;
}

void AggiornaElencoLayer() {
    UI().ImpostaElencoLayer(VociElencoLayer(), StatoCAD.LayerCorrente);
}

void AggiornaElencoTipiLinea() {
    // The extra entry is added at the end, where it does not shift the positions of the real line
    // types.
    UI().ImpostaElencoTipiLinea(VociElencoTipiLinea() << Traduci("Altro..."),
                                ConvertiTipoLineaInPosizione(StatoCAD.TipoLineaCorrente));
}

void AggiornaStatoEntitaDaLayer() {
    constexpr int PassoRighe = 500;
    constexpr int PassoGruppi = 10;
    auto& entita = StatoCAD.ListaEntita;
    UI().CursoreAttesa(true);
    ScriviMessaggio(Traduci("Aggiornamento entita' ..."));
    UI().MostraBarraStato(static_cast<int>(entita.size()));
    int gruppi = 0;
    size_t riga = 0;
    while (riga < entita.size()) {
        const InfoEntita& testa = *entita[riga];
        // Read once from the head and reused for its continuations. In a group with a head of type
        // O and two continuations of the same type, all three get the value of the head's layer.
        const qint16 nascosto = CongelamentoLayer(testa.Layer);
        entita[riga]->Nascosto = nascosto;
        ++riga;
        // Records of other types go through the outer loop one by one, each following its own
        // layer whatever its role.
        if (TipoConContinuazioni(testa.Tipo)) {
            // Vertices and sides follow their head's layer, whatever layer they carry.
            for (; riga < entita.size() && entita[riga]->Ruolo == 'C' &&
                   entita[riga]->Tipo == testa.Tipo;
                 ++riga) {
                entita[riga]->Nascosto = nascosto;
                if (riga % PassoRighe == 0)
                    UI().PosizioneBarraStato(static_cast<int>(riga));
            }
        }
        // Progress is shown every 10 groups or when a group ends on a multiple of 500 rows; the
        // inner loop reports on its own, so a very long group still moves the bar.
        if (++gruppi % PassoGruppi == 0 || riga % PassoRighe == 0)
            UI().PosizioneBarraStato(static_cast<int>(riga));
    }
    UI().NascondiBarraStato();
    AccodaMessaggio(QStringLiteral("Ok"));
    UI().CursoreAttesa(false);
}

bool CopiaEntitaLista(const ListaInfoEntita& origine, ListaInfoEntita& destinazione,
                      const QString& tipi, QString& errore, int modo) {
    try {
        // The two lists must be different objects, because appending to the list being iterated
        // could invalidate the loop. Copies are appended behind what the destination already
        // holds.
        for (const auto& entita : origine)
            if (RecordDaCopiare(*entita, tipi, modo))
                destinazione.push_back(std::make_unique<InfoEntita>(*entita));
    } catch (const std::exception& e) {
        // Copies made before the exception stay in the destination, so after false the caller may
        // find it partly filled.
        errore = QString::fromLocal8Bit(e.what());
        return false;
    }
    return true;
}

void ConvertiCerchiInPunti() {
    for (const auto& entita : StatoCAD.ListaEntita) {
        // The role and the type are separate letters: a C in Ruolo marks a continuation, while a C
        // in Tipo is what gets converted, and only on heads.
        if (entita->Ruolo != 'E' || entita->Tipo != 'C')
            continue;
        entita->Tipo = 'P';
        entita->TipoLinea = TipoLineaDaLayer;
        // The second point and the measure are cleared so that no circle data stays behind in the
        // point record; the remaining fields are kept.
        entita->X2 = entita->Y2 = entita->Z2 = 0;
        entita->Misura = 0;
    }
    // The drawing gets a new identity even when no circle was found.
    SegnalaEntitaModificate();
}
