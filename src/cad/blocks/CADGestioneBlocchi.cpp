/*
 * Manages the drawing's block definitions and the placing of their inserts, working directly on
 * the records of StatoCAD. ListaBlocchi keeps each definition as a head record followed by its
 * parts, while the drawing's own inserts stand in ListaEntita and refer to their block by name. A
 * placement request is first read into an InserimentoLetto, then Inserisci adds the records, once
 * for typed coordinates or at each point of the graphic command. Loading, renaming, deleting and
 * placing return a message to show, empty on success.
 */
#include "cad/blocks/CADGestioneBlocchi.h"

#include "cad/files/CADDXF.h"
#include "cad/input/CADInputPunti.h"
#include "cad/kinds/CADBlocchi.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADTela.h"
#include "foundation/CADUcs.h"
#include "foundation/stringhe.h"
#include "platform/Codifica.h"
#include "platform/Traduzione.h"

#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Block names compare trimmed and in upper case, so " porta " and "PORTA" are one block.
QString Normalizzato(const QString& nome) {
    return nome.trimmed().toUpper();
}

// The same pair of codes marks an insert in ListaEntita and the head of a definition in
// ListaBlocchi: the list searched decides the meaning.
bool Testa(const InfoEntita& record) {
    return record.Ruolo == 'E' && record.Tipo == 'K';
}

// An insert inside a definition has role 'C', which keeps it from being taken for the head of
// another definition.
bool Annidato(const InfoEntita& record) {
    return record.Ruolo == 'C' && record.Tipo == 'K';
}

QString NonDefinito(const QString& nome) {
    return TraduciFormato("Attenzione! Il blocco non e' stato definito: %s", {nome});
}

QString GiaDefinito(const QString& nome) {
    return TraduciFormato("Attenzione! Il blocco e' gia' stato definito: %s", {nome});
}

// The tables a block file's reading adds to, copied so that a refused file leaves them as
// they were.
class TabelleCopiate {
  public:
    // Must be built before the reading starts, since it copies the tables as they stand at that
    // moment.
    TabelleCopiate()
        : TipiLinea(Copia(StatoCAD.ListaTipiLinea)),
          TipiLineaFile(Copia(StatoCAD.ListaTipiLineaFile)), Layer(Copia(StatoCAD.ListaLayer)),
          Stili(Copia(StatoCAD.ListaStili)), Fonti(Copia(StatoCAD.ListaFonti)) {}

    // Moves the copies out, so it can serve once only. The records put back are new objects:
    // pointers to those the tables held before the call are no longer valid.
    void Ripristina() {
        StatoCAD.ListaTipiLinea = std::move(TipiLinea);
        StatoCAD.ListaTipiLineaFile = std::move(TipiLineaFile);
        StatoCAD.ListaLayer = std::move(Layer);
        StatoCAD.ListaStili = std::move(Stili);
        StatoCAD.ListaFonti = std::move(Fonti);
    }

  private:
    template <class T> static ListaRecord<T> Copia(const ListaRecord<T>& lista) {
        ListaRecord<T> copia;
        copia.reserve(lista.size());
        // The lists own their records through unique pointers, so each record is duplicated, not
        // shared with the table being changed.
        for (const auto& record : lista)
            copia.push_back(std::make_unique<T>(*record));
        return copia;
    }

    ListaRecord<InfoTipoLinea> TipiLinea, TipiLineaFile;
    ListaRecord<InfoLayer> Layer;
    ListaRecord<InfoStile> Stili;
    ListaRecord<InfoFonte> Fonti;
};

// The names of the blocks the drawing's inserts reach, through the definitions they use.
QSet<QString> BlocchiRaggiunti() {
    // Walks with a list of names to visit instead of recursing. If the drawing inserts A and A's
    // definition holds B, both are reached; a block D held only by C, which nothing inserts, is
    // not.
    QSet<QString> raggiunti;
    QStringList daVisitare;
    for (const auto& record : StatoCAD.ListaEntita)
        if (Testa(*record))
            daVisitare.append(Normalizzato(record->Testo));
    while (!daVisitare.isEmpty()) {
        const QString nome = daVisitare.takeLast();
        // Names already met are skipped, which also ends the walk when definitions hold each other
        // in a circle.
        if (raggiunti.contains(nome))
            continue;
        raggiunti.insert(nome);
        const int testa = CercaBlocco(nome);
        // An insert may name a block that has no definition: the name stays in the set but leads
        // nowhere.
        if (testa < 0)
            continue;
        const int fine = FineDefinizioneBlocco(testa);
        for (int r = testa + 1; r < fine; ++r)
            if (Annidato(*StatoCAD.ListaBlocchi[r]))
                daVisitare.append(Normalizzato(StatoCAD.ListaBlocchi[r]->Testo));
    }
    return raggiunti;
}

// True when a definition other than its own holds an insert of the block.
bool UsatoDaAltraDefinizione(const QString& nome) {
    // One pass in list order is enough: the last head met names the definition that the following
    // parts belong to. `nome` must come already normalized, as it is compared as it is.
    QString definizione;
    for (const auto& record : StatoCAD.ListaBlocchi) {
        if (Testa(*record))
            definizione = Normalizzato(record->Testo);
        else if (Annidato(*record) && Normalizzato(record->Testo) == nome && definizione != nome)
            return true;
    }
    return false;
}

// The records a block file gave, made parts of a definition: an insert among them stays a
// nested insert, without the attributes a definition does not keep for it.
void AccodaADefinizione(ListaInfoEntita letti) {
    // True while the records being read are the texts that follow an insert. In the sequence
    // insert, text 'C', text 'C', line, the insert is kept, both texts are dropped and the line
    // ends the run.
    bool attributiInserimento = false;
    for (auto& record : letti) {
        if (Testa(*record)) {
            // Left with role 'E' it would read as a new head and split the definition in two.
            record->Ruolo = 'C';
            record->Sottotipo = 0;
            attributiInserimento = true;
        } else if (attributiInserimento && record->Ruolo == 'C' && record->Tipo == 'T') {
            // The skipped record stays in `letti` and is destroyed with it; the flag stays set for
            // the next text.
            continue;
        } else {
            attributiInserimento = false;
        }
        record->Operazione = 0;
        record->MarcaSelezione = 0;
        // Parts belong to the head that precedes them, so the new definition must be the last one
        // in the list when this runs.
        StatoCAD.ListaBlocchi.push_back(std::move(record));
    }
}

// The value of a field as typed; the refusal names the field.
bool LeggiCampo(const RichiestaInserimento& richiesta, CampoInserimento campo, double& valore,
                QString& messaggio) {
    // The finite check refuses an infinity or a NaN that was read as a number; on refusal `valore`
    // is left as it was.
    const std::optional<double> letto = LeggiNumeroReale(richiesta.Campi[campo].trimmed());
    if (letto && std::isfinite(*letto)) {
        valore = *letto;
        return true;
    }
    QString etichetta = Traduci(EtichetteInserimento[campo]).trimmed();
    // The form's label ends with a colon that would look wrong at the end of the message: "X:" is
    // shown as "X".
    if (etichetta.endsWith(':'))
        etichetta.chop(1);
    messaggio = TraduciFormato("Attenzione! Valore non valido: %s", {etichetta});
    return false;
}

// An insertion read from its request: the block, its placement in world terms, the values of
// its variable attributes.
struct InserimentoLetto {
    QString Nome;
    PiazzamentoBlocco Piazzamento;
    QStringList Valori;
};

// The block, scales and rotation of a request; the point too when `conPunto`.
QString LeggiRichiesta(const RichiestaInserimento& richiesta, bool conPunto,
                       InserimentoLetto& letto) {
    letto.Nome = Normalizzato(richiesta.Nome);
    if (letto.Nome.isEmpty())
        return Traduci("Attenzione! Nessun blocco selezionato");
    if (CercaBlocco(letto.Nome) < 0)
        return NonDefinito(letto.Nome);
    // Starts at zero, so that without `conPunto` the placement still has a defined point until
    // InserisciNelPunto replaces it.
    std::array<double, NumeroCampiInserimento> valori{};
    QString messaggio;
    // Reads the fields in the order of their enumerators, so the point's fields must come before
    // CampoBloccoScalaX to be skipped. The first field refused ends the reading.
    for (int campo = conPunto ? CampoBloccoEst : CampoBloccoScalaX; campo < NumeroCampiInserimento;
         ++campo)
        if (!LeggiCampo(richiesta, static_cast<CampoInserimento>(campo), valori[campo], messaggio))
            return messaggio;
    // The typed values are in the user's coordinate system and the placement is in world terms.
    // East and north go together into both X and Y, as a turned system mixes them. For the
    // rotation, with the user's zero direction at 90 degrees and no turned system, a typed 0
    // becomes 90 - 90 = 0.
    PiazzamentoBlocco& p = letto.Piazzamento;
    p.X = TrasformaXUcs(UcsAMondo, valori[CampoBloccoEst], valori[CampoBloccoNord]);
    p.Y = TrasformaYUcs(UcsAMondo, valori[CampoBloccoEst], valori[CampoBloccoNord]);
    p.Z = TrasformaQuotaUcs(UcsAMondo, valori[CampoBloccoQuota]);
    p.ScalaX = ScalaLunghezzaXUcs(UcsAMondo, valori[CampoBloccoScalaX]);
    p.ScalaY = ScalaLunghezzaYUcs(UcsAMondo, valori[CampoBloccoScalaY]);
    p.ScalaZ = valori[CampoBloccoScalaZ];
    // A turn, not a direction: the user's zero direction gives no rotation.
    p.Rotazione =
        TrasformaAngoloRadiantiUcs(
            UcsAMondo, ConvertiAngolo(AngoloUtenteAInterno, valori[CampoBloccoRotazione])) -
        ConvertiAngolo(AngoloUtenteAInterno, 0);
    letto.Valori = richiesta.Valori;
    return {};
}

// The insert at the world point of the placement, its attribute texts placed by the block's
// transform, all under one new undo operation; then the drawing is regenerated.
QString Inserisci(const InserimentoLetto& letto) {
    // Checked again although the request was accepted: the graphic command places many points over
    // time, and the definition can go in between.
    if (CercaBlocco(letto.Nome) < 0)
        return NonDefinito(letto.Nome);
    const std::vector<AttributoBlocco> attributi = AttributiVariabili(letto.Nome);
    // One number for the insert and all its texts, so that they are undone together.
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    ListaInfoEntita& lista = StatoCAD.ListaEntita;
    AggiungiInserimentoBlocco(lista, letto.Nome, QString(), letto.Piazzamento,
                              attributi.empty() ? 0 : 1, CreaHandle(0),
                              {.Layer = StatoCAD.LayerCorrente,
                               .Colore = ColoreDaBlocco,
                               .CodiceComando = ComandoInserisciBlocco,
                               .IdOperazione = id});
    // The insert's row is taken before the attribute texts are appended, while it is still the
    // last one.
    const int riga = static_cast<int>(lista.size()) - 1;
    ++StatoCAD.ContatoreEntita;
    CalcolaIngombroBlocco(riga, StatoCAD.ContatoreEntita);
    // Computed once, as the same transform places every attribute text.
    const PiazzamentoBlocco conBase = PiazzamentoConBase(letto.Nome, letto.Piazzamento);
    for (size_t a = 0; a < attributi.size(); ++a) {
        const InfoEntita& d = *StatoCAD.ListaBlocchi[static_cast<size_t>(attributi[a].Riga)];
        const InfoEntita posto = RecordPiazzato(d, conBase);
        // Values are matched by position, and those not supplied fall back on the definition's
        // text: with three attributes and two values, the third takes its default. An empty value
        // counts as supplied and stays empty.
        const QString valore =
            static_cast<qsizetype>(a) < letto.Valori.size() ? letto.Valori[a] : attributi[a].Valore;
        // The placed copy gives the geometry; the flags, label, prompt and style set below come
        // from the definition's own record.
        DatiTesto dati = DatiDiTesto(posto);
        dati.Sottotipo = -5;
        dati.Flag = d.Flag;
        dati.Testo = valore;
        dati.Etichetta = d.Etichetta;
        dati.Richiesta = d.Richiesta;
        // For an attribute text the style is read from the record's TipoLinea field.
        dati.Stile = static_cast<int>(d.TipoLinea);
        AggiungiTestoAttributo(dati, {.Layer = static_cast<int>(d.Layer),
                                      .Colore = static_cast<int>(d.Colore),
                                      .Nascosto = d.Nascosto,
                                      .Stato = d.Stato,
                                      .Gruppo = d.Gruppo,
                                      .CodiceComando = ComandoInserisciBlocco,
                                      .IdOperazione = id});
    }
    StatoCAD.DisegnoModificato = true;
    RigeneraDisegno(true);
    return {};
}

// The request command 20 places at each point.
InserimentoLetto& InserimentoInCorso() {
    // Lives between one mouse or key event and the next, from the start of the command to its end.
    static InserimentoLetto inCorso;
    return inCorso;
}

void ChiediPuntoBlocco() {
    ScriviMessaggio(RichiestaPunto("Inserire il punto"));
}

void TerminaInserimentoGrafico() {
    // Emptied before the command closes, so that no request outlives its command.
    InserimentoInCorso() = {};
    ChiudiComandoDisegno();
}

void InserisciNelPunto(const PuntoComando3D& punto) {
    // A copy takes the point, so the pending request keeps its scales, rotation and values for the
    // next one.
    InserimentoLetto letto = InserimentoInCorso();
    letto.Piazzamento.X = punto.X;
    letto.Piazzamento.Y = punto.Y;
    letto.Piazzamento.Z = punto.Z;
    const QString messaggio = Inserisci(letto);
    if (!messaggio.isEmpty()) {
        // The definition went while the command ran.
        ScriviMessaggio(messaggio);
        // Closing the command is also the signal to the two event handlers, which test the current
        // command after this call.
        TerminaInserimentoGrafico();
        return;
    }
    StatoCAD.StatoComando.AnteprimaDisegnata = false;
}

// The drawing's view and extents, given back whatever happens: the measures and the preview
// of a definition change them as they work.
class VistaSalvata {
  public:
    // Copies only the StatoVisualizzazione part of StatoCAD; the extents are kept apart, minimums
    // first and then maximums, in the order the destructor expects.
    VistaSalvata()
        : Vista(StatoCAD), Estensione{StatoCAD.EstensioneMinX, StatoCAD.EstensioneMinY,
                                      StatoCAD.EstensioneMinZ, StatoCAD.EstensioneMaxX,
                                      StatoCAD.EstensioneMaxY, StatoCAD.EstensioneMaxZ} {}
    ~VistaSalvata() {
        // Assigns the view part alone, leaving the lists and every other field of StatoCAD as they
        // are now.
        static_cast<StatoVisualizzazione&>(StatoCAD) = Vista;
        StatoCAD.EstensioneMinX = Estensione[0], StatoCAD.EstensioneMinY = Estensione[1];
        StatoCAD.EstensioneMinZ = Estensione[2], StatoCAD.EstensioneMaxX = Estensione[3];
        StatoCAD.EstensioneMaxY = Estensione[4], StatoCAD.EstensioneMaxZ = Estensione[5];
    }
    // A copy would restore the same view a second time, at a moment of its own.
    VistaSalvata(const VistaSalvata&) = delete;
    VistaSalvata& operator=(const VistaSalvata&) = delete;

  private:
    StatoVisualizzazione Vista;
    std::array<double, 6> Estensione;
};

// While the preview draws, its image stands in place of the drawing image and nothing goes
// to the display list.
class DisegnoSullImmagine {
  public:
    explicit DisegnoSullImmagine(QImage& immagine)
        : Modo(StatoCAD.ModoVisualizzazione), Immagine(immagine) {
        // The canvas is released before each swap, here and in the destructor, so that it does not
        // go on painting on the image that is being taken away.
        TelaSchermo().Rilascia();
        std::swap(StatoCAD.ImmagineDisegno, Immagine);
        StatoCAD.ModoVisualizzazione = 0;
    }
    ~DisegnoSullImmagine() {
        TelaSchermo().Rilascia();
        // The second swap undoes the first: the drawing gets its own image back and the caller's
        // image receives what was painted.
        std::swap(StatoCAD.ImmagineDisegno, Immagine);
        StatoCAD.ModoVisualizzazione = Modo;
    }
    DisegnoSullImmagine(const DisegnoSullImmagine&) = delete;
    DisegnoSullImmagine& operator=(const DisegnoSullImmagine&) = delete;

  private:
    int Modo;
    // A reference, so the image must outlive this object.
    QImage& Immagine;
};

} // namespace

// The names come as stored, in list order, and in a list of their own that stays valid while
// definitions are deleted.
QStringList NomiBlocchi() {
    QStringList nomi;
    for (const auto& record : StatoCAD.ListaBlocchi)
        if (Testa(*record))
            nomi.append(record->Testo);
    return nomi;
}

QString DescrizioneBlocco(const QString& nome) {
    const int testa = CercaBlocco(nome);
    return testa < 0 ? QString() : QString(StatoCAD.ListaBlocchi[testa]->Descrizione);
}

// The refusals that need no reading come first, then the tables are copied, the file is read aside
// and only then is the definition made. The drawing is marked as modified on success alone.
QString CaricaBlocco(const QString& nome, const QString& file) {
    const QString blocco = Normalizzato(nome);
    if (blocco.isEmpty())
        return Traduci("Attenzione! Il blocco deve avere un nome");
    if (CercaBlocco(blocco) >= 0)
        return GiaDefinito(blocco);
    if (!QFileInfo(file).isFile())
        return TraduciFormato("Attenzione! File non trovato : %s", {file});
    TabelleCopiate tabelle;
    ListaInfoEntita letti;
    QString errore;
    // The entities go into `letti` and not into the drawing, but the reading can add layers,
    // styles and line types to the shared tables, hence the restore on failure.
    if (!LeggiFileDXF(2, file, letti, QStringLiteral("*"), errore, 0, 0)) {
        tabelle.Ripristina();
        AggiornaElencoLayer();
        AggiornaElencoTipiLinea();
        return TraduciFormato("Errore (%s)", {errore});
    }
    // The head is created once the file has been read, so a refused file leaves no empty
    // definition, and before the parts, which are appended after it.
    CreaDefinizioneBlocco(blocco, QString(), StatoCAD.LayerCorrente, 0, 0, 0, 0);
    AccodaADefinizione(std::move(letti));
    AggiornaElencoLayer();
    AggiornaElencoTipiLinea();
    StatoCAD.DisegnoModificato = true;
    return {};
}

// Inserts hold the block's name and not a link to it, so a new name must be written in the head,
// in the drawing's inserts and in those nested in other definitions, or they would lose their
// block.
QString RinominaBlocco(const QString& vecchio, const QString& nuovo, const QString& descrizione) {
    const QString da = Normalizzato(vecchio), a = Normalizzato(nuovo);
    if (a.isEmpty())
        return Traduci("Attenzione! Il blocco deve avere un nome");
    const int testa = CercaBlocco(da);
    if (testa < 0)
        return NonDefinito(da);
    // The clash is looked for only when the name changes: "porta" to "PORTA" is the same name, and
    // without the first test the block would clash with itself.
    if (a != da && CercaBlocco(a) >= 0)
        return GiaDefinito(a);
    // Renaming a block to its name and description changes nothing.
    if (a == da && QString(StatoCAD.ListaBlocchi[testa]->Descrizione) == descrizione)
        return {};
    StatoCAD.ListaBlocchi[testa]->Descrizione = descrizione;
    if (a != da) {
        StatoCAD.ListaBlocchi[testa]->Testo = a;
        for (const auto& record : StatoCAD.ListaEntita)
            if (Testa(*record) && Normalizzato(record->Testo) == da)
                record->Testo = a;
        // Only nested inserts are touched here; the head already has its new name.
        for (const auto& record : StatoCAD.ListaBlocchi)
            if (Annidato(*record) && Normalizzato(record->Testo) == da)
                record->Testo = a;
    }
    StatoCAD.DisegnoModificato = true;
    return {};
}

QString EliminaBlocco(const QString& nome) {
    const QString blocco = Normalizzato(nome);
    if (CercaBlocco(blocco) < 0)
        return NonDefinito(blocco);
    // An insert nested in any other definition is enough to refuse, even if nothing in the drawing
    // uses that definition. EliminaBlocchiNonUsati instead removes both.
    if (BloccoUsato(blocco) || UsatoDaAltraDefinizione(blocco))
        return Traduci("Il blocco e' usato nel disegno corrente. \nImpossibile eliminarlo "
                       "finche' e' utilizzato. ");
    EliminaDefinizioneBlocco(blocco);
    StatoCAD.DisegnoModificato = true;
    return {};
}

int EliminaBlocchiNonUsati() {
    // Found once, before any deletion. If the drawing inserts A, which holds B, while C holds D
    // and is not inserted, C and D go and the result is 2.
    const QSet<QString> usati = BlocchiRaggiunti();
    int eliminati = 0;
    // Loops over a copy of the names, because each deletion changes ListaBlocchi.
    for (const QString& nome : NomiBlocchi()) {
        if (usati.contains(Normalizzato(nome)))
            continue;
        EliminaDefinizioneBlocco(nome);
        ++eliminati;
    }
    if (eliminati > 0)
        StatoCAD.DisegnoModificato = true;
    return eliminati;
}

bool MisuraDelBlocco(const QString& nome, MisuraBlocco& misura) {
    // The measure leaves its result in the drawing's extents; they are copied into `misura` before
    // this object puts the real ones back on return.
    const VistaSalvata vista;
    const int entita = MisuraDefinizioneBlocco(nome);
    // Negative means no measure, and `misura` stays untouched; zero is a valid answer for a
    // definition without entities.
    if (entita < 0)
        return false;
    misura.Entita = entita;
    misura.MinX = StatoCAD.EstensioneMinX, misura.MinY = StatoCAD.EstensioneMinY;
    misura.MaxX = StatoCAD.EstensioneMaxX, misura.MaxY = StatoCAD.EstensioneMaxY;
    return true;
}

QString TestoMisuraBlocco(const MisuraBlocco& misura) {
    // Two decimals, with the padding of the fixed width removed: 12.5 gives "12.50".
    const auto testo = [](double valore) { return QString::asprintf("%15.2f", valore).trimmed(); };
    return TraduciFormato("Entita: %s - Min(E,N): (%s,%s) - Max(E,N):(%s,%s)",
                          {QString::number(misura.Entita), testo(misura.MinX), testo(misura.MinY),
                           testo(misura.MaxX), testo(misura.MaxY)});
}

QImage AnteprimaBlocco(const QString& nome, const QSize& dimensione, double zoom) {
    QImage immagine(dimensione, QImage::Format_RGB32);
    immagine.fill(ColoreQt(StatoCAD.ColoreSfondo));
    MisuraBlocco misura;
    // A size without width or height gives a null image, returned here before the divisions below.
    // An unknown or empty block gives the plain background.
    if (immagine.isNull() || !MisuraDelBlocco(nome, misura) || misura.Entita == 0)
        return immagine;
    // A definition with no width or height (a point, a vertical line) still shows: the image
    // then spans at least one unit.
    const double larghezza = std::max(misura.MaxX - misura.MinX, TolleranzaGeometrica);
    const double altezza = std::max(misura.MaxY - misura.MinY, TolleranzaGeometrica);
    // The scale is in drawing units per pixel, so a larger zoom value shows the block smaller. The
    // 1.03 leaves a margin of 3 percent, and the floor of 0.02 keeps a zero or negative zoom from
    // giving a useless scale.
    const double fattore = std::max(zoom, 0.02) * 1.03;
    double scala =
        std::max(larghezza / dimensione.width(), altezza / dimensione.height()) * fattore;
    // Too small a scale is replaced by one that makes the image's shorter side span one unit: 200
    // by 100 pixels give 0.01, a view of 2 by 1 units.
    if (scala <= TolleranzaGeometrica)
        scala = 1.0 / std::min(dimensione.width(), dimensione.height());
    {
        // Both guards end with this inner scope, before the return: the image is swapped back
        // first, then the view is restored.
        const VistaSalvata vista;
        const DisegnoSullImmagine sullImmagine(immagine);
        StatoCAD.ScalaVista = scala;
        StatoCAD.AltezzaVista = dimensione.height();
        // Centres the block. One of 200 by 100 units from the origin, on 100 by 100 pixels at zoom
        // 1, has scale 2.06: the view starts at 100 - 103 = -3 in X and 50 - 103 = -53 in Y.
        StatoCAD.OrigineVistaX = (misura.MinX + misura.MaxX) / 2 - scala * dimensione.width() / 2;
        StatoCAD.OrigineVistaY = (misura.MinY + misura.MaxY) / 2 - scala * dimensione.height() / 2;
        DisegnaBlocco(nome, 0, ColoreDaBlocco, PiazzamentoBlocco{}, 0, ' ', 0, 0, &TelaSchermo());
    }
    return immagine;
}

// The order is that of the definition, and Inserisci matches the typed values to it by position.
// The row kept in each item is an index into ListaBlocchi, valid only until that list changes.
std::vector<AttributoBlocco> AttributiVariabili(const QString& nome) {
    std::vector<AttributoBlocco> attributi;
    const int testa = CercaBlocco(nome);
    if (testa < 0)
        return attributi;
    const int fine = FineDefinizioneBlocco(testa);
    for (int r = testa + 1; r < fine; ++r) {
        const InfoEntita& d = *StatoCAD.ListaBlocchi[r];
        const bool attributo = d.Sottotipo == 6 || d.Sottotipo == 5;
        // The remainder test keeps the texts whose flag bit of value 2 is clear: 0, 1, 4 and 5
        // pass, 2, 3, 6 and 7 do not. A blank prompt is replaced by the label.
        if (d.Ruolo == 'E' && d.Tipo == 'T' && attributo && d.Flag % 4 < 2)
            attributi.push_back(
                {QString(d.Richiesta).trimmed().isEmpty() ? d.Etichetta : d.Richiesta, r, d.Testo});
    }
    return attributi;
}

QStringList ElencoEntita(const ListaInfoEntita& lista) {
    QStringList righe;
    for (const auto& record : lista) {
        QString riga = QString::asprintf("%c %c %7d ", record->Ruolo, record->Tipo,
                                         static_cast<int>(record->Layer));
        // Which numbers a line shows depends on the entity's type, through a table of pointers to
        // InfoEntita's fields; its null places are skipped.
        const RisposteTipo& risposte = RisposteDelTipo(record->Tipo);
        QStringList valori;
        for (double InfoEntita::*campo : risposte.Elenco)
            if (campo)
                valori.append(QString::asprintf("%15.3f", (*record).*campo));
        if (risposte.ElencoConTesto)
            valori.append(Normalizzato(record->Testo));
        riga += valori.join(' ');
        righe.append(riga);
    }
    return righe;
}

QString ScriviElencoEntita(bool blocchi, QString& errore) {
    const QString file = StatoCAD.CartellaTemporanea +
                         (blocchi ? QStringLiteral("LstBlock.Txt") : QStringLiteral("LstEnt.Txt"));
    const QStringList righe = ElencoEntita(blocchi ? StatoCAD.ListaBlocchi : StatoCAD.ListaEntita);
    // QSaveFile writes aside and replaces the file only on commit, so a failure leaves an earlier
    // list intact. A failed write also makes the commit fail, which is why the writes are not
    // tested one by one.
    QSaveFile uscita(file);
    if (!uscita.open(QIODevice::WriteOnly)) {
        errore = TraduciFormato("Impossibile scrivere il file %s", {file});
        return {};
    }
    for (const QString& riga : righe)
        uscita.write(AWindows1252(riga) + "\r\n");
    if (!uscita.commit()) {
        errore = TraduciFormato("Impossibile scrivere il file %s", {file});
        return {};
    }
    return file;
}

QString InserisciBloccoDigitato(const RichiestaInserimento& richiesta) {
    InserimentoLetto letto;
    const QString messaggio = LeggiRichiesta(richiesta, true, letto);
    return messaggio.isEmpty() ? Inserisci(letto) : messaggio;
}

QString AvviaInserimentoGrafico(const RichiestaInserimento& richiesta) {
    InserimentoLetto letto;
    // The point is not read: each click or typed line will give it.
    const QString messaggio = LeggiRichiesta(richiesta, false, letto);
    if (!messaggio.isEmpty())
        return messaggio;
    AvviaComandoDisegno(ComandoInserisciBlocco,
                        Traduci("BLOCCO") + ": " + RichiestaPunto("Inserire il punto"));
    // Reached only when the request is accepted, so a refused one leaves an insertion already
    // running as it was.
    InserimentoInCorso() = letto;
    return {};
}

void InserimentoBloccoMouseDown(int x, int y, int pulsante) {
    if (!ClicSinistroOTermina(pulsante, TerminaInserimentoGrafico))
        return;
    PuntoComando3D punto = PuntoDaPixel(x, y);
    // The object snap may move the point, so it comes before the placing and the echo.
    AgganciaPuntoComando(-1, punto);
    InserisciNelPunto(punto);
    // The placing may have closed the command; asking for another point would then prompt for
    // nothing.
    if (StatoCAD.StatoComando.Comando != ComandoInserisciBlocco)
        return;
    ScriviPuntoUtente(punto);
    ChiediPuntoBlocco();
}

void InserimentoBloccoKeyDown(int tasto, const QString& rigaComando) {
    if (!InvioOTermina(tasto, TerminaInserimentoGrafico))
        return;
    PuntoComando3D mondo, digitato;
    // A line that cannot be read as a point places nothing and leaves the command waiting.
    if (!LeggiPuntoDigitatoORiprova(rigaComando, mondo, digitato))
        return;
    // The block goes at the world point, while the echo below shows the coordinates as typed.
    InserisciNelPunto(mondo);
    if (StatoCAD.StatoComando.Comando != ComandoInserisciBlocco)
        return;
    ScriviPuntoDigitato(digitato);
    ChiediPuntoBlocco();
}
