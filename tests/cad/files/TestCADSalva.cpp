#include "cad/files/CADDXF.h"
#include "cad/files/CADSalva.h"
#include "cad/kinds/CADServiziRichiesti.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADUndo.h"
#include "platform/Traduzione.h"
#include "support/DisegnoCompleto.h"
#include "support/DisegnoVuoto.h"

#include <QFile>
#include <QFileInfo>
#include <numbers>

namespace {

using SalvataggioDisegno = TestConDisegno;

const QString DomandaModificato = "Il disegno e' stato modificato! Salvare le modifiche?";

void UnaLinea() {
    InfoEntita& linea = AggiungiRecord(StatoCAD.ListaEntita, 'E', 'L');
    linea.X2 = 1;
}

TEST_F(SalvataggioDisegno, SalvaSulNomeDelDisegno) {
    StatoCAD.IntestazioneProgramma = "ZOV";
    UnaLinea();
    StatoCAD.FileDisegno = CartellaProgramma + "pianta.dxf";
    StatoCAD.DisegnoModificato = true;
    StatoCAD.PrecisioneCoordinate = 2;
    EXPECT_TRUE(SalvaDisegno());
    EXPECT_FALSE(StatoCAD.DisegnoModificato);
    EXPECT_EQ(Ui.Titolo, "ZOV - [" + CartellaProgramma + "pianta.dxf]");
    EXPECT_EQ(Ui.Righe.last(), "Salva " + CartellaProgramma + "pianta.dxf ... OK");
    // The drawing's own file keeps its geometry whole, whatever the display's decimals.
    EXPECT_TRUE(
        ContenutoFile(CartellaProgramma + "pianta.dxf").contains("\r\n11\r\n1.000000000\r\n"));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

TEST_F(SalvataggioDisegno, SalvataggioFallitoNonCambiaNulla) {
    StatoCAD.IntestazioneProgramma = "ZOV";
    UnaLinea();
    const QString nome = CartellaProgramma + "manca/pianta.dxf";
    StatoCAD.FileDisegno = nome;
    StatoCAD.DisegnoModificato = true;
    Ui.Titolo = "ZOV - [" + nome + "]";
    EXPECT_FALSE(SalvaDisegno());
    EXPECT_TRUE(StatoCAD.DisegnoModificato);
    EXPECT_EQ(StatoCAD.FileDisegno, nome);
    EXPECT_EQ(Ui.Titolo, "ZOV - [" + nome + "]");
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_TRUE(Ui.Messaggi[0].Testo.startsWith(
        "Si e' verificato un errore durante il salvataggio del file DXF\n("));
    EXPECT_TRUE(Ui.Righe.last().startsWith("Errore durante il salvataggio del file ("));
}

TEST_F(SalvataggioDisegno, DisegnoSenzaNomeChiedeIlNome) {
    UnaLinea();
    StatoCAD.DisegnoModificato = true;
    // Cancelled: nothing written, still modified.
    EXPECT_FALSE(SalvaDisegno());
    EXPECT_TRUE(StatoCAD.DisegnoModificato);
    EXPECT_TRUE(StatoCAD.FileDisegno.isEmpty());
    // Typed without an extension, the name takes the default one.
    Ui.FileScelti.enqueue(CartellaProgramma + "nuovo");
    EXPECT_TRUE(SalvaDisegno());
    EXPECT_EQ(StatoCAD.FileDisegno, CartellaProgramma + "nuovo.dxf");
    EXPECT_FALSE(StatoCAD.DisegnoModificato);
    EXPECT_TRUE(QFileInfo::exists(CartellaProgramma + "nuovo.dxf"));
}

TEST_F(SalvataggioDisegno, AperturaDiUnDisegnoModificato) {
    StatoCAD.IntestazioneProgramma = "ZOV";
    const QString file = ScriviFile("altro.dxf", "0\r\nEOF\r\n");
    UnaLinea();
    StatoCAD.FileDisegno = CartellaProgramma + "manca/pianta.dxf";
    StatoCAD.DisegnoModificato = true;
    const struct {
        const char* Caso;
        int Risposta;
        bool Letto; // the read was tried
    } casi[] = {
        {"Annulla", IDCANCEL, false},
        // "Si" whose save fails: the open stops, the changes stay.
        {"Si con salvataggio fallito", IDYES, false},
    };
    for (const auto& caso : casi) {
        Ui.Righe.clear();
        Ui.Messaggi.clear();
        Ui.Risposte.enqueue(caso.Risposta);
        CaricaFileDisegno(file, true);
        ASSERT_FALSE(Ui.Messaggi.isEmpty()) << caso.Caso;
        EXPECT_EQ(Ui.Messaggi[0].Testo, DomandaModificato) << caso.Caso;
        EXPECT_EQ(Ui.Righe.filter("Apri ").isEmpty(), !caso.Letto) << caso.Caso;
        EXPECT_EQ(StatoCAD.ListaEntita.size(), 1u) << caso.Caso;
        EXPECT_TRUE(StatoCAD.DisegnoModificato) << caso.Caso;
        EXPECT_EQ(StatoCAD.FileDisegno, CartellaProgramma + "manca/pianta.dxf") << caso.Caso;
    }
}

// "Si" before an open ends the running command first: the save-as dialog it may open finds
// no command half done.
int ComandoAlDialogo = -1;
bool DialogoCheAnnota() {
    ComandoAlDialogo = StatoComando.Comando;
    return false;
}

TEST_F(SalvataggioDisegno, SiAnnullaIlComandoPrimaDelSalvataggio) {
    const QString file = ScriviFile("altro.dxf", "0\r\nEOF\r\n");
    UnaLinea();
    StatoCAD.DisegnoModificato = true;
    ServiziCAD.DialogoSalvaConNome.Registra(DialogoCheAnnota);
    StatoComando.Comando = 9003;
    Ui.Risposte.enqueue(IDYES);
    CaricaFileDisegno(file, true);
    EXPECT_EQ(ComandoAlDialogo, 0);
    EXPECT_EQ(StatoComando.Comando, 0);
    // The save was refused: the open stops and the changes stay.
    EXPECT_TRUE(StatoCAD.DisegnoModificato);
    EXPECT_TRUE(Ui.Righe.filter("Apri ").isEmpty());
}

// A name typed in other letters opens the file that exists and takes its real name, so
// that a later save overwrites it instead of writing a second file beside it.
TEST_F(SalvataggioDisegno, AperturaConAltreMaiuscolePrendeIlNomeVero) {
    PreparaVista(400, 300, 1);
    const QString file = CartellaProgramma + "pianta.dxf";
    UnaLinea();
    StatoCAD.FileDisegno = file;
    ASSERT_TRUE(SalvaDisegno());
    StatoCAD.FileDisegno.clear();
    CaricaFileDisegno(CartellaProgramma + "PIANTA.DXF", true);
    ASSERT_TRUE(Ui.Messaggi.isEmpty());
    EXPECT_EQ(StatoCAD.FileDisegno, file);
    EXPECT_TRUE(Ui.Righe.contains("Apri " + file + " ..."));
}

// While the reader refuses, the failure path is the one to trust: the drawing keeps its
// name, caption and recent list, so that F2 never writes a fragment over another file.
TEST_F(SalvataggioDisegno, LetturaFallitaLasciaNomeETitolo) {
    StatoCAD.IntestazioneProgramma = "ZOV";
    const QString file = ScriviFile("rotto.dxf", "0\r\nSECTION\r\n");
    StatoCAD.FileDisegno = CartellaProgramma + "pianta.dxf";
    StatoCAD.FileRecenti = {"/lavori/a.dxf"};
    Ui.Titolo = "ZOV - [" + CartellaProgramma + "pianta.dxf]";
    QString errore;
    if (LeggiFileDXF(0, file, errore))
        GTEST_SKIP() << "il lettore legge anche un file troncato";
    for (bool apri : {true, false}) {
        Ui.Messaggi.clear();
        const int operazione = StatoCAD.IdOperazioneAnnulla;
        CaricaFileDisegno(file, apri);
        EXPECT_EQ(StatoCAD.FileDisegno, CartellaProgramma + "pianta.dxf");
        EXPECT_EQ(Ui.Titolo, "ZOV - [" + CartellaProgramma + "pianta.dxf]");
        EXPECT_EQ(StatoCAD.FileRecenti, QStringList{"/lavori/a.dxf"});
        ASSERT_EQ(Ui.Messaggi.size(), 1);
        EXPECT_TRUE(Ui.Messaggi[0].Testo.startsWith(
            "Si e' verificato un errore durante la lettura del file DXF\n("));
        EXPECT_TRUE(
            Ui.Righe.last().startsWith("Errore durante il caricamento: disegno scartato ("));
        // An import is one undo operation even when it fails part way.
        EXPECT_EQ(StatoCAD.IdOperazioneAnnulla, operazione + (apri ? 0 : 1));
    }
    EXPECT_EQ(Ui.Righe.filter("Importa " + file + " ...").size(), 1);
}

// The reader's error text reaches the user translated, in the box and in the message list
// alike.
TEST_F(SalvataggioDisegno, ErroreDiLetturaTradottoAncheNelleRighe) {
    const QString file = ScriviFile("rotto.dxf", "0\r\nSECTION\r\n");
    QString errore;
    if (LeggiFileDXF(0, file, errore))
        GTEST_SKIP() << "il lettore legge anche un file troncato";
    ASSERT_FALSE(errore.isEmpty());
    ScriviFile("ZOV.mld", errore + "\tREAD ERROR\n");
    ASSERT_TRUE(Dizionario().Carica(CartellaProgramma + "ZOV.mld"));
    Dizionario().ImpostaLingua(2);
    CaricaFileDisegno(file, false);
    Dizionario().Svuota();
    Dizionario().ImpostaLingua(1);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_TRUE(Ui.Messaggi[0].Testo.endsWith("\n(READ ERROR)"));
    EXPECT_EQ(Ui.Righe.last(), "Errore durante il caricamento: disegno scartato (READ ERROR)");
}

TEST_F(SalvataggioDisegno, ProfiliDiEsportazione) {
    EXPECT_TRUE(LeggiNomiProfiliEsportazione().isEmpty());
    EXPECT_EQ(LeggiProfiloEsportazione(0).Nome, "COMP0");
    EXPECT_EQ(LeggiProfiloEsportazione(0).Valori, ValoriProfiloPredefiniti);
    ValoriProfilo valori = ValoriProfiloPredefiniti;
    valori[6] = 3;
    EXPECT_EQ(RegistraProfiloEsportazione(" Acad ", valori), 0);
    const QByteArray ini = ContenutoFile(CartellaProgramma + "CAD.INI");
    EXPECT_TRUE(ini.contains("Num=0")) << ini.toStdString();
    // The file holds the section sign as one Windows-1252 byte.
    EXPECT_TRUE(
        ini.contains(QByteArray("C0=Acad 0 1 0 0 0 0 3 2 1 0 0 1 1 1\r\n").replace(' ', '\xA7')))
        << ini.toStdString();
    EXPECT_TRUE(ini.contains("UltimaConf=0"));
    // The same name in other letters overwrites it; a new one is appended.
    EXPECT_EQ(RegistraProfiloEsportazione("ACAD", ValoriProfiloPredefiniti), 0);
    EXPECT_EQ(RegistraProfiloEsportazione("Altro", valori), 1);
    EXPECT_EQ(LeggiNomiProfiliEsportazione(), (QStringList{"ACAD", "Altro"}));
    EXPECT_EQ(LeggiProfiloEsportazione(0).Valori, ValoriProfiloPredefiniti);
    EXPECT_EQ(ProfiloEsportazioneIniziale(), 1);
    // A damaged record falls back field by field, to the plain save's format: styles kept.
    ScriviFile("CAD.INI", QString("[COMPATIBILITA]\nNum=0\nC0=Rotto\u00A7"
                                  "2\u00A7x\n"));
    const ProfiloEsportazione rotto = LeggiProfiloEsportazione(0);
    EXPECT_EQ(rotto.Nome, "Rotto");
    EXPECT_EQ(rotto.Valori[0], 2);
    EXPECT_EQ(rotto.Valori[1], 1);
    EXPECT_EQ(rotto.Valori[12], 1);
}

// These need the DXF reader: they run once it reads.
class DXFConLettore : public TestConDisegno {};

void ConfrontaRecord(const ListaInfoEntita& attesi, const ListaInfoEntita& letti,
                     const char* lista) {
    ASSERT_EQ(letti.size(), attesi.size()) << lista;
    for (size_t i = 0; i < attesi.size(); ++i) {
        const InfoEntita& a = *attesi[i];
        const InfoEntita& l = *letti[i];
        EXPECT_EQ(l.Ruolo, a.Ruolo) << lista << " " << i;
        EXPECT_EQ(l.Tipo, a.Tipo) << lista << " " << i;
        EXPECT_EQ(l.Layer, a.Layer) << lista << " " << i;
        if (a.Ruolo == 'E') {
            EXPECT_EQ(l.Colore, a.Colore) << lista << " " << i;
        }
        if (a.Handle > 0) {
            EXPECT_EQ(l.Handle, a.Handle) << lista << " " << i;
        }
        EXPECT_NEAR(l.X1, a.X1, 1e-4) << lista << " " << i;
        EXPECT_NEAR(l.Y1, a.Y1, 1e-4) << lista << " " << i;
        EXPECT_NEAR(l.Z1, a.Z1, 1e-4) << lista << " " << i;
        EXPECT_EQ(l.Testo, a.Testo) << lista << " " << i;
        EXPECT_NEAR(l.X2, a.X2, 1e-4) << lista << " " << i;
        EXPECT_NEAR(l.Y2, a.Y2, 1e-4) << lista << " " << i;
        EXPECT_NEAR(l.Z2, a.Z2, 1e-4) << lista << " " << i;
        EXPECT_NEAR(l.Misura, a.Misura, 1e-4) << lista << " " << i;
        EXPECT_NEAR(l.Fattore, a.Fattore, 1e-4) << lista << " " << i;
        EXPECT_NEAR(l.Angolo1, a.Angolo1, 1e-4) << lista << " " << i;
        EXPECT_NEAR(l.Angolo2, a.Angolo2, 1e-4) << lista << " " << i;
        EXPECT_EQ(l.TipoLinea, a.TipoLinea) << lista << " " << i;
        EXPECT_EQ(l.Sottotipo, a.Sottotipo) << lista << " " << i;
        EXPECT_EQ(l.Etichetta, a.Etichetta) << lista << " " << i;
        EXPECT_EQ(l.Richiesta, a.Richiesta) << lista << " " << i;
        EXPECT_EQ(l.Descrizione, a.Descrizione) << lista << " " << i;
        EXPECT_EQ(l.Flag, a.Flag) << lista << " " << i;
        EXPECT_EQ(bool(l.BordiInterni), bool(a.BordiInterni)) << lista << " " << i;
        if (a.BordiInterni && l.BordiInterni)
            ConfrontaRecord(*a.BordiInterni, *l.BordiInterni, "bordi interni");
    }
}

// Name and pattern of each line type; name, height and width factor of each style; the
// header settings the file carries.
using TipiLinea = std::vector<std::pair<QString, std::vector<std::pair<int, double>>>>;
using Stili = std::vector<std::tuple<QString, double, double>>;
using Intestazione = std::tuple<int, int, double, int, double, double>;

TipiLinea TipiDelDisegno() {
    TipiLinea tipi;
    for (const auto& t : StatoCAD.ListaTipiLinea) {
        std::vector<std::pair<int, double>> elementi;
        for (const ElementoTipoLinea& e : t->Elementi)
            elementi.emplace_back(e.Tipo, e.Lunghezza);
        tipi.emplace_back(t->Nome.toUpper(), elementi);
    }
    return tipi;
}

Stili StiliDelDisegno() {
    Stili stili;
    for (const auto& s : StatoCAD.ListaStili)
        stili.emplace_back(s->Nome.toUpper(), s->Altezza, s->FattoreLarghezza);
    return stili;
}

Intestazione IntestazioneDelDisegno() {
    const TStatoCAD& s = StatoCAD;
    return {s.DirezioneAngoli,  s.SensoAngoli,    s.FattoreAngoli,
            s.PrecisioneAngoli, s.ScalaTipoLinea, s.QuotaDefault};
}

ListaInfoEntita CopiaLista(const ListaInfoEntita& lista) {
    ListaInfoEntita copia;
    for (const auto& record : lista)
        copia.push_back(std::make_unique<InfoEntita>(*record));
    return copia;
}

// Fields that the reader works out of others, as it sets them on every record it reads.
void CampiDerivati(InfoEntita& r) {
    if (r.Tipo == 'C' && r.Ruolo == 'E') {
        r.X2 = r.X1 + r.Misura;
        r.Y2 = r.Y1;
        r.Z2 = r.Z1;
    } else if (r.Tipo == 'T') {
        r.X2 = r.X1;
        r.Y2 = r.Y1 + r.Misura;
        r.Z2 = r.Z1;
        r.Angolo2 = 1;
    } else if (r.Tipo == 'P') {
        r.TipoLinea = TipoLineaDaLayer; // a POINT has no group 6
    }
}

// What the file can give back, where it holds less than the drawing:
// - BORDO records and the corners of a 3DFACE have no group 8 or 6, so the sides of
//   hatches, areas and 3-D faces come back with their head's layer, and those of hatches
//   and areas with its line type field (the pattern) and fill colour; a face's sides are by
//   block, and without group 5 on the corners they come back with new handles;
// - a 3DFACE without a pattern has no group 7 and reads back solid, as those of other
//   programs; a fill colour by layer writes no group 63, and the entity colour stands for it.
void ComeDalFile(ListaInfoEntita& lista) {
    const InfoEntita* testa = nullptr;
    for (auto& record : lista) {
        InfoEntita& r = *record;
        CampiDerivati(r);
        if (r.Ruolo == 'E' && r.Tipo == 'F') {
            r.TipoLinea = r.TipoLinea == -1 ? -2 : r.TipoLinea;
            r.Angolo2 = r.Angolo2 == ColoreDaLayer ? r.Colore : r.Angolo2;
        }
        if (r.Ruolo == 'E') {
            testa = &r;
        } else if (testa && QByteArrayView("HRIF").contains(r.Tipo)) {
            r.Layer = testa->Layer;
            r.TipoLinea = r.Tipo == 'F' ? TipoLineaDaBlocco : testa->TipoLinea;
            if (r.Tipo != 'H')
                r.Angolo2 = testa->Angolo2;
            if (r.Tipo == 'F')
                r.Handle = 0;
        }
        if (r.BordiInterni)
            ComeDalFile(*r.BordiInterni);
    }
}

TEST_F(DXFConLettore, SalvaEApriRestituisconoIlDisegno) {
    // Hatch patterns come from the program's pattern file, which the open loads again.
    ScriviFile("TRATTI.PAT", "*ANSI31,Prova\n45, 0,0, 0,.125\n");
    ScriviFile("CAD.INI", "[TRATTEGGIO]\nNome=" + CartellaProgramma + "TRATTI.PAT\n");
    InizializzaNuovoDisegno();
    ASSERT_EQ(CercaTratteggio("ANSI31"), 0);
    PreparaDisegnoCompleto();
    // One line of text: a text of several lines comes back as one text per line.
    StatoCAD.ListaEntita[5]->Testo = "Primo";
    // The closing vertex comes back with a handle of its own.
    for (auto& record : StatoCAD.ListaEntita)
        if (record->Handle == 0x1F)
            record->Handle = 0;
    ListaInfoEntita entita = CopiaLista(StatoCAD.ListaEntita);
    ComeDalFile(entita);
    ListaInfoEntita blocchi = CopiaLista(StatoCAD.ListaBlocchi);
    ComeDalFile(blocchi);
    std::vector<std::tuple<QString, int, int, int>> layer;
    for (const auto& l : StatoCAD.ListaLayer)
        layer.emplace_back(l->Nome.toUpper(), l->Colore, l->TipoLinea, l->Congelato);
    const TipiLinea tipi = TipiDelDisegno();
    const Stili stili = StiliDelDisegno();
    StatoCAD.DirezioneAngoli = 1;
    StatoCAD.SensoAngoli = 1;
    StatoCAD.FattoreAngoli = std::numbers::pi / 200;
    StatoCAD.PrecisioneAngoli = 3;
    StatoCAD.ScalaTipoLinea = 2.5;
    StatoCAD.QuotaDefault = 100;
    const Intestazione intestazione = IntestazioneDelDisegno();
    StatoCAD.FileDisegno = CartellaProgramma + "completo.dxf";
    ASSERT_TRUE(SalvaDisegno());

    InizializzaNuovoDisegno();
    StatoCAD.FileDisegno.clear();
    CaricaFileDisegno(CartellaProgramma + "completo.dxf", true);
    EXPECT_EQ(StatoCAD.FileDisegno, CartellaProgramma + "completo.dxf");
    EXPECT_FALSE(StatoCAD.DisegnoModificato);
    ConfrontaRecord(entita, StatoCAD.ListaEntita, "entita");
    ConfrontaRecord(blocchi, StatoCAD.ListaBlocchi, "blocchi");
    // The insert nested in the second definition keeps its placement and colour.
    const InfoEntita& annidato = *StatoCAD.ListaBlocchi.back();
    EXPECT_EQ(annidato.X2, 2);
    EXPECT_EQ(annidato.Colore, ColoreDaBlocco);
    std::vector<std::tuple<QString, int, int, int>> layerLetti;
    for (const auto& l : StatoCAD.ListaLayer)
        layerLetti.emplace_back(l->Nome.toUpper(), l->Colore, l->TipoLinea, l->Congelato);
    EXPECT_EQ(layerLetti, layer);
    EXPECT_EQ(TipiDelDisegno(), tipi);
    EXPECT_EQ(StiliDelDisegno(), stili);
    EXPECT_EQ(IntestazioneDelDisegno(), intestazione);
}

TEST_F(DXFConLettore, AperturaChiedeEImportazioneSiAnnullaInUnColpo) {
    StatoCAD.IntestazioneProgramma = "ZOV";
    // The zoom after an open needs a drawing surface.
    PreparaVista(400, 300, 1);
    PreparaDisegnoCompleto();
    const QString file = CartellaProgramma + "completo.dxf";
    StatoCAD.FileDisegno = file;
    ASSERT_TRUE(SalvaDisegno());

    InizializzaNuovoDisegno();
    StatoCAD.FileDisegno = CartellaProgramma + "pianta.dxf";
    StatoCAD.FileRecenti = {"/lavori/a.dxf"};
    UnaLinea();
    StatoCAD.DisegnoModificato = true;
    const size_t layerPrima = StatoCAD.ListaLayer.size();
    const size_t stiliPrima = StatoCAD.ListaStili.size();
    const size_t operazioniPrima = StatoCAD.ListaOperazioniAnnulla.size();
    CaricaFileDisegno(file, false);
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    EXPECT_GT(StatoCAD.ListaEntita.size(), 1u);
    EXPECT_FALSE(StatoCAD.ListaBlocchi.empty());
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), operazioniPrima + 1);
    EXPECT_EQ(StatoCAD.FileDisegno, CartellaProgramma + "pianta.dxf");
    EXPECT_EQ(StatoCAD.FileRecenti, QStringList{"/lavori/a.dxf"});
    EXPECT_EQ(Ui.Righe.last(), "DXF importato correttamente");
    AnnullaUltimaOperazione();
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 1u);
    EXPECT_EQ(StatoCAD.ListaLayer.size(), layerPrima);
    EXPECT_EQ(StatoCAD.ListaStili.size(), stiliPrima);
    // The definitions it brought go too, heads and records together.
    EXPECT_TRUE(StatoCAD.ListaBlocchi.empty());

    Ui.Risposte.enqueue(IDNO);
    CaricaFileDisegno(file, true);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, DomandaModificato);
    EXPECT_EQ(StatoCAD.FileDisegno, file);
    EXPECT_EQ(Ui.Titolo, "ZOV - [" + file + "]");
    EXPECT_EQ(StatoCAD.FileRecenti.value(0), CartellaProgramma + "pianta.dxf");
    EXPECT_FALSE(StatoCAD.DisegnoModificato);
    // The recent list is on disk as soon as the drawing is open: a session that ends without
    // a clean close leaves it to the next, the open drawing at its top.
    const QStringList recenti = StatoCAD.FileRecenti;
    CaricaImpostazioniAvvio();
    EXPECT_EQ(StatoCAD.FileRecenti,
              (QStringList{file, CartellaProgramma + "pianta.dxf", "/lavori/a.dxf"}));
    StatoCAD.FileRecenti = recenti;
    // The zoom to the whole drawing follows, with its own line.
    EXPECT_TRUE(Ui.Righe.contains("DXF caricato correttamente"));

    // A recovered autosave stays without a name: the next save asks for one.
    QFile::copy(file, CartellaProgramma + "CAD~AUTO.SAV");
    CaricaFileDisegno(CartellaProgramma + "CAD~AUTO.SAV", true);
    EXPECT_TRUE(StatoCAD.FileDisegno.isEmpty());
    EXPECT_EQ(Ui.Titolo, "ZOV");
}

} // namespace
