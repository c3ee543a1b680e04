// The DXF writer: the drawing's tables, block definitions and entities in the program's
// dialect, or in the simpler forms other CAD programs understand. This file writes the whole
// file, picks its encoding and writes the entities' lists with what every entity has.
#include "cad/files/CADDXFScrittura.h"

#include "cad/files/CADColoreDxf.h"
#include "cad/files/CADDXFFormato.h"
#include "cad/files/CADDXFQuote.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADColori.h"
#include "foundation/CADFileStili.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADTipoLinea.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QBuffer>
#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

namespace ScritturaDXF {

namespace {

constexpr double GradiPerRadiante = 180.0 / std::numbers::pi;
constexpr int RecordPerAggiornamento = 5000;

void RaccogliHandle(const ListaInfoEntita& lista, std::unordered_set<qint64>& handle) {
    for (const auto& record : lista) {
        if (record->Handle > 0)
            handle.insert(record->Handle);
        if (record->BordiInterni)
            RaccogliHandle(*record->BordiInterni, handle);
    }
}

qint64 HandleMassimo(const ListaInfoEntita& lista) {
    qint64 massimo = 0;
    for (const auto& record : lista) {
        massimo = std::max(massimo, record->Handle);
        if (record->BordiInterni)
            massimo = std::max(massimo, HandleMassimo(*record->BordiInterni));
    }
    return massimo;
}

} // namespace

void ScrittoreDXF::PreparaNomi() {
    for (size_t i = 0; i < StatoCAD.ListaLayer.size(); ++i) {
        const QString& nome = StatoCAD.ListaLayer[i]->Nome;
        if (O.Layer == 1)
            NomiLayer.push_back(QByteArray::number(static_cast<qulonglong>(i)));
        else if (O.Layer == 2)
            NomiLayer.push_back(O.Codifica(ConvertiNomeValido(nome)));
        else
            NomiLayer.push_back(O.Codifica(nome));
    }
    for (const auto& tipo : StatoCAD.ListaTipiLinea)
        NomiTipiLinea.push_back(O.Codifica(tipo->Nome));
    for (const auto& stile : StatoCAD.ListaStili)
        NomiStili.push_back(O.Codifica(stile->Nome));
}

const QByteArray& ScrittoreDXF::NomeLayer(qint64 layer) const {
    static const QByteArray zero("0");
    if (layer < 0 || layer >= static_cast<qint64>(NomiLayer.size()))
        return NomiLayer.empty() ? zero : NomiLayer.front();
    return NomiLayer[layer];
}

qint64 ScrittoreDXF::HandleRecord(const InfoEntita& record) {
    if (O.Gestori != 1)
        return -1;
    if (record.Handle > 0 && !HandleRiservati.contains(record.Handle) &&
        HandleScritti.insert(record.Handle).second)
        return record.Handle;
    return Contatore++;
}

void ScrittoreDXF::Punto(int codice, double x, double y, double z) {
    Out->Reale(codice, x, O.Decimali);
    Out->Reale(codice + 10, y, O.Decimali);
    Out->Reale(codice + 20, z, O.Decimali);
}

void ScrittoreDXF::Angolo(int codice, double radianti) {
    constexpr int DecimaliAngoli = 9;
    double gradi = std::fmod(radianti * GradiPerRadiante, 360.0);
    if (gradi < 0)
        gradi += 360;
    // What would be written as 360 is the same direction as 0.
    if (gradi >= 360 - 0.5e-9)
        gradi = 0;
    Out->Reale(codice, gradi, std::max(O.Decimali, DecimaliAngoli));
}

// Groups 62/420 (or 63/421 for a fill colour). Group 62 holds a palette number only
// (0 by block, 256 by layer): an RGB colour goes as the nearest palette number there and
// as itself in the true colour group, which readers take before the palette number. So
// the colour read back is the colour saved, even where its palette number is not.
void ScrittoreDXF::ScriviColoreDXF(qint64 colore, int scostamento) {
    const int gruppo = 62 + scostamento;
    const int gruppoRgb = 420 + scostamento;
    const auto coloreVero = [](qint64 rgb) {
        return (rgb & 0xFF) * 65536 + ((rgb >> 8) & 0xFF) * 256 + ((rgb >> 16) & 0xFF);
    };
    switch (O.Colori) {
    case 2:
        Out->Intero(gruppo, 0);
        return;
    case 3:
        return;
    case 4:
        Out->Intero(gruppo, 7);
        Out->Intero(gruppoRgb, 0xFFFFFF);
        return;
    case 5:
        Out->Intero(gruppo, 7);
        return;
    default:
        break;
    }
    if (colore == ColoreDaBlocco) {
        Out->Intero(gruppo, 0);
        return;
    }
    if (colore < 0)
        return;
    if (O.Colori == 6) {
        int indice = -1;
        ConvertiRGBIndiceColore(static_cast<int>(colore), indice);
        if (indice > 0) {
            Out->Intero(gruppo, indice);
            return;
        }
    }
    Out->Intero(gruppo, ConvertiColoreInIndiceDxf(colore));
    if (O.Colori != 1)
        Out->Intero(gruppoRgb, coloreVero(colore));
}

// The first two rows of the list are by layer and by block: in the file they bear the
// standard names, which every reader knows (and ours maps back).
void ScrittoreDXF::ScriviTipoLineaPosizione(int posizione) {
    if (O.Tipolinea == 2 || posizione < 0 || posizione >= static_cast<int>(NomiTipiLinea.size()))
        return;
    if (posizione == 0) {
        if (O.Tipolinea != 1)
            Out->Gruppo(6, "BYLAYER");
        return;
    }
    if (posizione == 1) {
        Out->Gruppo(6, "BYBLOCK");
        return;
    }
    if (O.Tipolinea == 1) {
        const QString nome = StatoCAD.ListaTipiLinea[posizione]->Nome.trimmed().toUpper();
        if (nome == QLatin1String("DALAYER") || nome == QLatin1String("BYLAYER"))
            return;
    }
    Out->Gruppo(6, NomiTipiLinea[posizione]);
}

void ScrittoreDXF::ScriviTipoLineaEntitaDXF(qint64 valore, char tipo) {
    if (tipo == 'O') {
        ScriviTipoLineaPosizione(static_cast<int>(valore));
        return;
    }
    if (valore < TipoLineaDaBlocco)
        return;
    int posizione = ConvertiTipoLineaInPosizione(valore);
    if (posizione >= static_cast<int>(NomiTipiLinea.size()))
        posizione = 0;
    ScriviTipoLineaPosizione(posizione);
}

void ScrittoreDXF::ScriviListaEntitaDXF(const ListaInfoEntita& lista, bool sezioneBlocchi) {
    if (!sezioneBlocchi) {
        Out->Gruppo(0, "SECTION");
        Out->Gruppo(2, "ENTITIES");
        // The model space's block record owns the entities.
        for (const RecordBloccoDXF& record : RecordBlocchi)
            if (record.Nome == NomeSpazioModello)
                Proprietario = record.Record;
    }
    if (sezioneBlocchi && !lista.empty()) {
        RaccogliHandle(StatoCAD.ListaEntita, HandleRiservati);
        RaccogliHandle(StatoCAD.ListaSpazioCarta, HandleRiservati);
    }
    const InfoEntita* definizioneAperta = nullptr;
    // A leader's own definition, where the file holds the leader itself, stays out with its
    // records.
    bool definizioneSaltata = false;
    size_t prossimoAggiornamento = RecordPerAggiornamento;
    for (size_t riga = 0; riga < lista.size();) {
        if (riga >= prossimoAggiornamento) {
            UI().PosizioneBarraStato(static_cast<int>(riga));
            prossimoAggiornamento = riga + RecordPerAggiornamento;
        }
        const InfoEntita& record = *lista[riga];
        const bool testaDefinizione = sezioneBlocchi && record.Ruolo == 'E' && record.Tipo == 'K';
        if (definizioneSaltata && !testaDefinizione) {
            ++riga;
            continue;
        }
        if (sezioneBlocchi && InserimentoAnnidato(record)) {
            ScriviInserimentoDXF(lista, riga, riga + 1);
            ++riga;
            continue;
        }
        if (record.Ruolo != 'E') {
            ++riga;
            continue;
        }
        const size_t fine = FineEntita(lista, riga);
        if (testaDefinizione) {
            if (definizioneAperta)
                FineBlocco(definizioneAperta->Layer);
            definizioneSaltata = record.Flag == DefinizioneDirettriceDXF && O.ConDirettrici();
            definizioneAperta = definizioneSaltata ? nullptr : &record;
            if (!definizioneSaltata)
                ScriviBloccoDXF(record);
            riga = fine;
            continue;
        }
        // A block definition is written whole whatever the scope: the inserts need it.
        const bool daScrivere = sezioneBlocchi || O.Ambito == 0 ||
                                (O.Ambito == 1 && record.Nascosto == 0) ||
                                (O.Ambito == 2 && record.MarcaSelezione >= 1);
        if (daScrivere)
            ScriviEntita(lista, riga, fine, sezioneBlocchi);
        riga = fine;
    }
    if (sezioneBlocchi && definizioneAperta)
        FineBlocco(definizioneAperta->Layer);
    if (sezioneBlocchi)
        ScriviBlocchiPiazzati();
    HandleRiservati.clear();
    if (sezioneBlocchi)
        return;
    if (&lista == &StatoCAD.ListaEntita)
        ScriviSpazioCarta();
    Out->Gruppo(0, "ENDSEC");
}

// The paper space's entities follow the model's in the same section, each marked as the paper
// space's (67) and owned by its block record, as the format places the sheet being shown:
// other readers find a title block there, GDAL only there. A save of part of the drawing
// leaves them out, as they are never selected.
void ScrittoreDXF::ScriviSpazioCarta() {
    const ListaInfoEntita& carta = StatoCAD.ListaSpazioCarta;
    if (O.Ambito != 0 || carta.empty())
        return;
    for (const RecordBloccoDXF& record : RecordBlocchi)
        if (record.Nome == NomeSpazioCarta)
            Proprietario = record.Record;
    SpazioCarta = true;
    for (size_t riga = 0; riga < carta.size();) {
        const size_t fine = FineEntita(carta, riga);
        if (carta[riga]->Ruolo == 'E')
            ScriviEntita(carta, riga, fine, false);
        riga = fine;
    }
    SpazioCarta = false;
}

void ScrittoreDXF::ScriviEntita(const ListaInfoEntita& lista, size_t testa, size_t fine,
                                bool blocchi) {
    const InfoEntita& r = *lista[testa];
    SpessoreEntita = r.Spessore;
    switch (r.Tipo) {
    case 'P':
        ScriviPuntoDXF(r);
        break;
    case 'L':
        ScriviLineaDXF(HandleRecord(r), r.Layer, r.TipoLinea, r.Colore, r.X1, r.Y1, r.Z1, r.X2,
                       r.Y2, r.Z2);
        break;
    case 'C':
        ScriviCerchioDXF(r);
        break;
    case 'A':
        ScriviArcoDXF(r);
        break;
    case 'E':
        ScriviEllisseDXF(r);
        break;
    case 'T':
        ScriviTestoDXF(r);
        break;
    case 'O':
        if (O.PolilineaTipo == 3)
            ScriviPolilineaComeLinee(lista, testa, fine);
        else if (!ScriviSplineDXF(lista, testa, fine) &&
                 !ScriviPolilineaLeggeraDXF(lista, testa, fine))
            ScriviPolilineaDXF(lista, testa, fine, 'O');
        break;
    case 'H':
        // A solid fill has no lines to explode into: where the version has HATCH it goes
        // as one, filled as it is.
        if (O.ConHatch() && (O.Tratteggi == 0 || (O.Tratteggi == 2 && r.TipoLinea < 0)))
            ScriviHatchDXF(lista, testa, fine);
        else if (O.Tratteggi == 0)
            ScriviTratteggioDXF(lista, testa, fine);
        else if (O.Tratteggi == 2)
            ScriviTratteggioEsploso(lista, testa, 'H');
        break;
    case 'R':
        if ((r.Sottotipo == AreaDaSolidoDXF || r.Sottotipo == AreaDaTracciaDXF) &&
            ScriviSolidoDXF(lista, testa, fine))
            break;
        if (O.Area == 0)
            ScriviAreaConBordiDXF(lista, testa, fine);
        else if (O.Area == 2)
            ScriviPolilineaDXF(lista, testa, fine, 'R');
        else if (O.Area == 3)
            ScriviLatiComeLinee(lista, testa, fine, true);
        // Only the border of an area written in a simpler form survives: its fill goes
        // with it as pattern lines when hatches are exploded.
        if ((O.Area == 2 || O.Area == 3) && O.Tratteggi == 2)
            ScriviTratteggioEsploso(lista, testa, 'R');
        break;
    case 'F':
        if (O.Faccia3D <= 1)
            ScriviFaccia3DDXF(lista, testa, fine);
        else if (O.Faccia3D == 2)
            ScriviPolilineaDXF(lista, testa, fine, 'F');
        else
            ScriviLatiComeLinee(lista, testa, fine, false);
        if (O.Faccia3D >= 2 && O.Tratteggi == 2)
            ScriviTratteggioEsploso(lista, testa, 'F');
        break;
    case 'K':
        if (O.Blocchi == 1 && !blocchi)
            ScriviInserimentoDXF(lista, testa, fine);
        break;
    default:
        break;
    }
}

// Group 370 where the version has it, unless it holds the default.
void ScrittoreDXF::ScriviSpessore(qint64 spessore, qint64 predefinito) {
    if (O.ConSpessori() && spessore != predefinito)
        Out->Intero(370, spessore);
}

void ScrittoreDXF::TestaMarcata(std::string_view tipo, qint64 handle, qint64 layer,
                                bool marcatori) {
    Out->Gruppo(0, tipo);
    if (handle > 0)
        Out->Esadecimale(5, handle);
    if (O.ConStruttura())
        Out->Esadecimale(330, Proprietario);
    if (marcatori || O.ConStruttura())
        Out->Gruppo(100, "AcDbEntity");
    if (SpazioCarta)
        Out->Gruppo(67, "1");
    Layer(layer);
}

// The end of an insert's attributes or of a polyline's vertices, on the layer given (none for
// an empty name). Its readers want it on a layer name as it is: one written with escapes
// ("\U+") ends it on layer 0.
void ScrittoreDXF::FineSequenza(const QByteArray& layer) {
    Out->Gruppo(0, "SEQEND");
    if (O.Gestori == 1)
        Out->Esadecimale(5, NuovoHandle());
    if (O.ConStruttura()) {
        Out->Esadecimale(330, Proprietario);
        Out->Gruppo(100, "AcDbEntity");
    }
    if (SpazioCarta)
        Out->Gruppo(67, "1");
    if (!layer.isEmpty())
        Out->Gruppo(8, layer.contains("\\U+") ? QByteArray("0") : layer);
}

// Numbers as they were kept, texts in the file's encoding.
void ScrittoreDXF::ScriviGruppiConservati(const std::vector<GruppoConservato>& gruppi) {
    for (const GruppoConservato& g : gruppi)
        Out->Gruppo(g.Codice, O.Codifica(g.Codice == 1 ? g.Valore : g.Valore.trimmed()));
}

namespace {

// The definitions (or only the model and paper space's blocks, in a file with the structure of
// version 2000 written without the definitions).
void ScriviSezioneBlocchi(ScrittoreDXF& scrittore, UscitaDXF& uscita, bool definizioni) {
    uscita.Gruppo(0, "SECTION");
    uscita.Gruppo(2, "BLOCKS");
    if (definizioni)
        scrittore.ScriviListaEntitaDXF(StatoCAD.ListaBlocchi, true);
    scrittore.ScriviSpaziMancanti();
    uscita.Gruppo(0, "ENDSEC");
}

// Blocks and entities, the objects, then the end of file: everything after the tables. A
// file of entities only begins with them, as other programs expect of such a fragment; the
// block definitions its inserts need follow.
void ScriviCorpo(ScrittoreDXF& scrittore, UscitaDXF& uscita, const OpzioniDXF& opzioni) {
    const bool blocchi = opzioni.Blocchi == 1;
    if ((blocchi || opzioni.ConStruttura()) && !opzioni.SoloEntita)
        ScriviSezioneBlocchi(scrittore, uscita, blocchi);
    scrittore.ScriviListaEntitaDXF(StatoCAD.ListaEntita, false);
    if (blocchi && opzioni.SoloEntita)
        ScriviSezioneBlocchi(scrittore, uscita, true);
    if (opzioni.ConStruttura())
        scrittore.ScriviSezioneOggetti();
    uscita.Gruppo(0, "EOF");
    uscita.Scarica();
}

bool ListaFuoriWindows1252(const ListaInfoEntita& lista) {
    for (const auto& r : lista)
        if (FuoriWindows1252(r->Testo) || FuoriWindows1252(r->Etichetta) ||
            FuoriWindows1252(r->Richiesta) || FuoriWindows1252(r->Descrizione))
            return true;
    return false;
}

// Whether any string the file will hold needs more than Windows-1252.
bool DisegnoFuoriWindows1252() {
    for (const auto& layer : StatoCAD.ListaLayer)
        if (FuoriWindows1252(layer->Nome))
            return true;
    for (const auto& tipo : StatoCAD.ListaTipiLinea)
        if (FuoriWindows1252(tipo->Nome) || FuoriWindows1252(tipo->Descrizione))
            return true;
    for (const auto& stile : StatoCAD.ListaStili)
        if (FuoriWindows1252(stile->Nome) || FuoriWindows1252(stile->NomeFonte))
            return true;
    for (const auto& fonte : StatoCAD.ListaFonti)
        if (FuoriWindows1252(fonte->Nome))
            return true;
    for (const QString& file : StatoCAD.FileFontiSistema)
        if (FuoriWindows1252(file))
            return true;
    for (const auto& modello : StatoCAD.ListaTratteggi)
        if (FuoriWindows1252(modello->Nome))
            return true;
    return ListaFuoriWindows1252(StatoCAD.ListaBlocchi) ||
           ListaFuoriWindows1252(StatoCAD.ListaEntita);
}

bool LayerContenuti(const CodificaDXF& codifica) {
    return std::all_of(StatoCAD.ListaLayer.begin(), StatoCAD.ListaLayer.end(),
                       [&codifica](const auto& layer) { return codifica.Contiene(layer->Nome); });
}

// Strings of a version before 2007 are in Windows-1252, with the characters it lacks written
// "\U+XXXX", as long as it holds the layer names: readers take the escapes in texts, but some
// refuse them in the layer of a polyline or of an insert with attributes. Greek, Cyrillic or
// Chinese layer names take the first Windows code page that holds them, which the header names.
CodificaDXF CodificaDeiTesti(const OpzioniDXF& opzioni) {
    if (opzioni.Utf8)
        return CodificaDXF::InUtf8();
    const CodificaDXF windows1252;
    if (opzioni.SoloEntita || LayerContenuti(windows1252))
        return windows1252;
    for (const int numero : CodePageAlternative)
        if (const auto codifica = CodificaDXF::CodePage(numero);
            codifica && LayerContenuti(*codifica))
            return *codifica;
    return windows1252;
}

bool TestiInUtf8(const OpzioniDXF& opzioni) {
    if (opzioni.SoloEntita)
        return false;
    if (opzioni.AcadVer >= 10 && opzioni.AcadVer <= UltimaVersioneDXF)
        return true;
    if (opzioni.AcadVer > 0)
        return false;
    return DisegnoFuoriWindows1252();
}

void CopiaFile(QFileDevice& origine, QIODevice& destinazione) {
    if (!origine.seek(0))
        throw ErroreScrittura(origine.errorString());
    QByteArray blocco;
    while (!(blocco = origine.read(BufferUscita)).isEmpty())
        if (destinazione.write(blocco) != blocco.size())
            throw ErroreScrittura(destinazione.errorString());
    if (origine.error() != QFileDevice::NoError)
        throw ErroreScrittura(origine.errorString());
}

// The whole file. The $HANDSEED of the header must be above every handle handed out while
// the entities and tables are written, so with handles the blocks and entities go first into
// a scratch file beside the target, the tables (which name the block records and objects
// written with them) into memory, and the header follows once the counter is known.
void ScriviDXF(QSaveFile& file, const OpzioniDXF& opzioni, const FormatoDXF& formato) {
    const qint64 primoHandle = std::max(
        {StatoCAD.ContatoreHandle, HandleMassimo(StatoCAD.ListaEntita) + 1,
         HandleMassimo(StatoCAD.ListaBlocchi) + 1, HandleMassimo(StatoCAD.ListaSpazioCarta) + 1});
    UscitaDXF uscitaFile(&file, opzioni.Codifica);
    ScrittoreDXF scrittore(uscitaFile, opzioni, primoHandle);
    if (opzioni.SoloEntita) {
        ScriviCorpo(scrittore, uscitaFile, opzioni);
        return;
    }
    // A drawing says first how it was written, so that a save after it is read writes it so
    // again; a file of entities only begins with them, as other programs expect of it.
    uscitaFile.Gruppo(999, CommentoFormatoDXF(formato));
    if (opzioni.Gestori != 1) {
        scrittore.ScriviSezioneHeader(0);
        scrittore.ScriviTabelle();
        ScriviCorpo(scrittore, uscitaFile, opzioni);
        return;
    }
    QTemporaryFile corpo(QFileInfo(file.fileName()).absolutePath() + "/.zovdxf-XXXXXX");
    if (!corpo.open())
        throw ErroreScrittura(corpo.errorString());
    UscitaDXF uscitaCorpo(&corpo, opzioni.Codifica);
    scrittore.CambiaUscita(uscitaCorpo);
    ScriviCorpo(scrittore, uscitaCorpo, opzioni);
    QBuffer tabelle;
    tabelle.open(QIODevice::WriteOnly);
    UscitaDXF uscitaTabelle(&tabelle, opzioni.Codifica);
    scrittore.CambiaUscita(uscitaTabelle);
    scrittore.ScriviTabelle();
    uscitaTabelle.Scarica();
    scrittore.CambiaUscita(uscitaFile);
    scrittore.ScriviSezioneHeader(scrittore.ContatoreRaggiunto());
    if (opzioni.ConStruttura())
        scrittore.ScriviSezioneClassi();
    uscitaFile.Scarica();
    if (file.write(tabelle.data()) != tabelle.data().size())
        throw ErroreScrittura(file.errorString());
    CopiaFile(corpo, file);
}

} // namespace

} // namespace ScritturaDXF

using ScritturaDXF::CodificaDeiTesti;
using ScritturaDXF::ErroreScrittura;
using ScritturaDXF::OpzioniDXF;
using ScritturaDXF::ScriviDXF;
using ScritturaDXF::TestiInUtf8;

// The file is built under a temporary name in its folder and takes the place of the old
// one only when complete: a failed write (missing folder, full disk) leaves the old file.
bool ScriviFileDXF(const QString& nomeFile, int ambito, int decimali,
                   const std::array<int, 15>& opzioni, QString& errore) {
    errore.clear();
    OpzioniDXF o(ambito, decimali, opzioni);
    o.Utf8 = TestiInUtf8(o);
    o.Codifica = CodificaDeiTesti(o);
    UI().MostraBarraStato(std::max<int>(static_cast<int>(StatoCAD.ListaEntita.size()) - 1, 1));
    UI().PosizioneBarraStato(0);
    bool scritto = false;
    try {
        QSaveFile file(nomeFile);
        if (!file.open(QIODevice::WriteOnly))
            throw ErroreScrittura(file.errorString());
        const FormatoDXF formato{std::clamp(decimali, 0, 9), opzioni};
        ScriviDXF(file, o, formato);
        if (!file.commit())
            throw ErroreScrittura(file.errorString());
        scritto = true;
        RegistraFormatoFileDXF(nomeFile, formato);
    } catch (const ErroreScrittura& e) {
        errore = e.Messaggio.isEmpty() ? Traduci("errore di scrittura") : e.Messaggio;
    } catch (const std::bad_alloc&) {
        errore = Traduci("memoria insufficiente");
    }
    UI().NascondiBarraStato();
    return scritto;
}
