/*
 * Checks the drawing tables and the settings read from CAD.INI. The fixture supplies a drawing
 * that already has layer 0, the line types up to CONTINUA and the STANDARD style; a test then
 * changes the shared StatoCAD, calls the function under test and reads the outcome from StatoCAD
 * or from Ui, which holds what the interface would show. Tables refer to one another by row
 * number, so many checks are about which row comes back and which values mean no row. State and
 * CAD.INI have to be set before the call that reads them.
 */
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "platform/FileIni.h"
#include "support/DisegnoVuoto.h"

#include <QColor>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <numbers>

namespace {

using TabelleDisegnoTest = TestConDisegno;
using ImpostazioniCADTest = TestConDisegno;

// Puts a record straight into the list, without going through AccodaEntita. The list owns records
// through unique_ptr, so the returned reference stays valid when later calls make the list grow;
// it dies when the list is cleared.
InfoEntita& Accoda(char ruolo, char tipo, qint64 layer = 0, qint16 marca = 0) {
    auto record = std::make_unique<InfoEntita>();
    record->Ruolo = ruolo;
    record->Tipo = tipo;
    record->Layer = layer;
    record->MarcaSelezione = marca;
    StatoCAD.ListaEntita.push_back(std::move(record));
    return *StatoCAD.ListaEntita.back();
}

} // namespace

// Everything the reset must clear is dirtied first: an entity added through AccodaEntita, a second
// layer, and current layer, line type and colour away from their defaults. Without that, a reset
// that did nothing could pass.
TEST_F(TabelleDisegnoTest, IlNuovoDisegnoHaSoloLeTabellePredefinite) {
    auto linea = std::make_unique<InfoEntita>();
    linea->Ruolo = 'E';
    linea->Tipo = 'L';
    linea->Colore = 255;
    AccodaEntita(
        std::move(linea), [](int, int, const ListaInfoEntita&) {}, 1, 7);
    AggiungiLayer("MURI", 255, 2, StatoCAD.ListaLayer, 1);
    StatoCAD.LayerCorrente = 1;
    StatoCAD.TipoLineaCorrente = 0;
    StatoCAD.ColoreCorrente = 255;

    InizializzaNuovoDisegno();

    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_TRUE(StatoCAD.ListaOperazioniAnnulla.empty());
    EXPECT_EQ(StatoCAD.IdOperazioneAnnulla, 0);
    EXPECT_EQ(StatoCAD.ContatoreEntita, 0);
    ASSERT_EQ(StatoCAD.ListaLayer.size(), 1u);
    const InfoLayer& zero = *StatoCAD.ListaLayer[0];
    EXPECT_EQ(zero.Nome, "0");
    EXPECT_EQ(zero.Colore, 16777215);
    // Row of CONTINUA in the line type list checked below; rows 0 and 1 are DaLayer and DaBlocco.
    EXPECT_EQ(zero.TipoLinea, 2);
    EXPECT_EQ(zero.Congelato, 0);
    EXPECT_EQ(StatoCAD.LayerCorrente, 0);
    EXPECT_EQ(Nomi(StatoCAD.ListaTipiLinea), QStringList({"DaLayer", "DaBlocco", "CONTINUA"}));
    const InfoTipoLinea& continua = *StatoCAD.ListaTipiLinea[2];
    EXPECT_EQ(continua.Descrizione, QString(29, '_'));
    ASSERT_EQ(continua.Elementi.size(), 1u);
    EXPECT_EQ(continua.Elementi[0].Lunghezza, 10000000);
    EXPECT_EQ(Nomi(StatoCAD.ListaStili), QStringList({"STANDARD"}));
    EXPECT_EQ(StatoCAD.ContatoreHandle, 1);
    EXPECT_EQ(StatoCAD.ColoreCorrente, -1);
    // -1 stands for DaLayer, which is why the interface list selects row 0 further down.
    EXPECT_EQ(StatoCAD.TipoLineaCorrente, -1);
    EXPECT_EQ(Ui.ElencoLayer, QStringList({"+ 0"}));
    EXPECT_EQ(Ui.LayerSelezionato, 0);
    // "Altro..." exists only in the interface list. It comes last, so the rows before it keep the
    // same numbers as ListaTipiLinea.
    EXPECT_EQ(Ui.ElencoTipiLinea, QStringList({"DaLayer", "DaBlocco", "CONTINUA", "Altro..."}));
    EXPECT_EQ(Ui.TipoLineaSelezionato, 0);
    EXPECT_EQ(Ui.VoceAnnulla, "&Annulla");
    EXPECT_FALSE(Ui.VoceAnnullaAbilitata);
}

TEST_F(TabelleDisegnoTest, EstensioneEOrigineDallImmagineDelDisegno) {
    StatoCAD.ImmagineDisegno = QImage(200, 100, QImage::Format_RGB32);
    StatoCAD.ScalaVista = 0.5;
    StatoCAD.OrigineVistaX = 10;
    StatoCAD.OrigineVistaY = 20;
    StatoCAD.AltezzaVista = 100;

    InizializzaNuovoDisegno();

    // Width is 200 pixels at 0.5 units each, so X runs from 10 to 10 + 100. Height is 100 pixels,
    // or 50 units, but Y starts one pixel below the old origin: 20 - 0.5 = 19.5, up to 69.5. The
    // view origin moves down with it.
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinX, 10);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxX, 110);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinY, 19.5);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxY, 69.5);
    EXPECT_EQ(StatoCAD.AltezzaVista, 100);
    EXPECT_DOUBLE_EQ(StatoCAD.OrigineVistaX, 10);
    EXPECT_DOUBLE_EQ(StatoCAD.OrigineVistaY, 19.5);
}

TEST_F(TabelleDisegnoTest, RicercaPerNomeSenzaSpaziAttornoEMaiuscole) {
    AggiungiLayer("ABC", 1, 2, StatoCAD.ListaLayer, 0);
    AggiungiLayer("A BC", 2, 2, StatoCAD.ListaLayer, 0);
    EXPECT_EQ(CercaLayer("  abc \t", StatoCAD.ListaLayer), 1);
    // The literal is split because a hex escape takes as many hex digits as follow, and a, b and c
    // are hex digits: "\x01abc" would be one character. The control character is trimmed like a
    // space.
    EXPECT_EQ(CercaLayer(QString("\x01") + "abc", StatoCAD.ListaLayer), 1);
    EXPECT_EQ(CercaLayer("a bc", StatoCAD.ListaLayer), 2);
    // Spaces inside a name count where they stand, so this matches neither "ABC" nor "A BC".
    EXPECT_EQ(CercaLayer("AB C", StatoCAD.ListaLayer), -1);
    EXPECT_EQ(CercaTipoLinea("continua", StatoCAD.ListaTipiLinea), 2);
    EXPECT_EQ(CercaStileTesto(" standard", StatoCAD.ListaStili), 0);
    // -1 is the answer for a name that is not in the table, here for hatches and fonts.
    EXPECT_EQ(CercaTratteggio("ANSI31"), -1);
    EXPECT_EQ(CercaFonte("TXT"), -1);
}

TEST_F(TabelleDisegnoTest, LayerEsistenteRestituisceLaSuaRigaSenzaCambiarla) {
    const int riga = AggiungiLayer("Muri", 255, 3, StatoCAD.ListaLayer, 0);
    // The name matches after trimming and ignoring case, so the other colour, line type and frozen
    // flag in this call are dropped and the first layer's values stay.
    EXPECT_EQ(AggiungiLayer(" MURI ", 65280, 4, StatoCAD.ListaLayer, 1), riga);
    EXPECT_EQ(StatoCAD.ListaLayer[riga]->Colore, 255);
    EXPECT_EQ(StatoCAD.ListaLayer[riga]->TipoLinea, 3);
    EXPECT_EQ(StatoCAD.ListaLayer.size(), 2u);
    EXPECT_EQ(AggiungiStileTesto("standard", -5, StatoCAD.ListaStili, 2, 3), 0);
    EXPECT_EQ(StatoCAD.ListaStili[0]->Altezza, 0);
}

TEST_F(TabelleDisegnoTest, TipoLineaDelLayerAlmenoContinua) {
    // A layer cannot take its line type from a layer or a block, so anything below row 2 is raised
    // to CONTINUA: -1, 0 and 1 all become 2, while 5 is stored as given.
    const struct { int Dato, Memorizzato; } casi[] = {{-1, 2}, {0, 2}, {1, 2}, {2, 2}, {5, 5}};
    for (const auto& caso : casi) {
        // Each case needs its own name, since a repeated one would return the earlier row and
        // ignore the new line type.
        const QString nome = "L" + QString::number(caso.Dato);
        const int riga = AggiungiLayer(nome, 0, caso.Dato, StatoCAD.ListaLayer, 0);
        EXPECT_EQ(StatoCAD.ListaLayer[riga]->TipoLinea, caso.Memorizzato) << caso.Dato;
    }
}

// Cutting names at 20 characters would turn both into PIANO_TERRA_QUOTE_NO, and the second call
// would return the first layer's row.
TEST_F(TabelleDisegnoTest, NomiLunghiDiLayerRestanoDistinti) {
    const QString nord = "PIANO_TERRA_QUOTE_NORD"; // same first 20 characters
    const QString sud = "PIANO_TERRA_QUOTE_NOSUD";
    const int rigaNord = AggiungiLayer(nord, 1, 2, StatoCAD.ListaLayer, 0);
    const int rigaSud = AggiungiLayer(sud, 2, 2, StatoCAD.ListaLayer, 0);
    EXPECT_NE(rigaNord, rigaSud);
    EXPECT_EQ(StatoCAD.ListaLayer[rigaNord]->Nome, nord);
    EXPECT_EQ(StatoCAD.ListaLayer[rigaSud]->Nome, sud);
    EXPECT_EQ(CercaLayer(sud.toLower(), StatoCAD.ListaLayer), rigaSud);
    // The shared prefix alone finds nothing: the whole name has to match.
    EXPECT_EQ(CercaLayer(nord.left(20), StatoCAD.ListaLayer), -1);
}

TEST_F(TabelleDisegnoTest, HandleNuoviEConservati) {
    // Zero asks for a new handle: the counter's value is returned and the counter moves on, from 1
    // to 2 here.
    EXPECT_EQ(CreaHandle(0), 1);
    EXPECT_EQ(CreaHandle(0), 2);
    EXPECT_EQ(CreaHandle(40), 3); // not preserving: the file's handle is ignored
    StatoCAD.ConservaHandle = true;
    // When handles are preserved, a given one is returned and the counter jumps past it, to 501,
    // so that new handles do not collide with it.
    EXPECT_EQ(CreaHandle(500), 500);
    EXPECT_EQ(CreaHandle(0), 501);
    // A handle below the counter comes back as given, although 3 was already handed out above, and
    // the counter does not go back.
    EXPECT_EQ(CreaHandle(3), 3);
    EXPECT_EQ(StatoCAD.ContatoreHandle, 502);
    // A negative handle is treated like zero and takes the next new one.
    EXPECT_EQ(CreaHandle(-7), 502);
}

TEST_F(TabelleDisegnoTest, ContatoreOggettiContaSoloLeTeste) {
    // Role 'E' opens an entity and the 'C' records after it are its parts, so these seven records
    // make three objects: the line, the 'O' with three parts and the 'R' with one.
    Accoda('E', 'L');
    Accoda('E', 'O', 0, 1);
    Accoda('C', 'O');
    Accoda('C', 'O');
    Accoda('C', 'O');
    Accoda('E', 'R');
    Accoda('C', 'R', 0, 1); // a selected side does not count
    // Starts at a value no count can give, so the check also proves that the function wrote it.
    int selezionati = -1;
    EXPECT_EQ(AggiornaContatoreOggetti(selezionati), 3);
    EXPECT_EQ(selezionati, 1);
    EXPECT_EQ(Ui.EtichettaOggetti, "Ogg.:3/Sel.:1");
}

TEST_F(TabelleDisegnoTest, LayerCongelatoNascondePolilineaEVertici) {
    const int congelato = AggiungiLayer("CONGELATO", 0, 2, StatoCAD.ListaLayer, 1);
    // The parts are on visible layer 0, yet must be hidden: the layer of the 'E' record decides
    // for the 'C' records that follow it.
    Accoda('E', 'O', congelato);
    Accoda('C', 'O', 0);
    Accoda('C', 'O', 0);
    // Hidden beforehand on a visible layer, to show that the flag is recomputed both ways and not
    // only switched on.
    Accoda('E', 'L', 0).Nascosto = 1;
    Accoda('E', 'P', congelato);
    Accoda('E', 'P', -3);

    AggiornaStatoEntitaDaLayer();

    const auto& e = StatoCAD.ListaEntita;
    EXPECT_EQ(e[0]->Nascosto, 1);
    EXPECT_EQ(e[1]->Nascosto, 1);
    EXPECT_EQ(e[2]->Nascosto, 1);
    EXPECT_EQ(e[3]->Nascosto, 0);
    EXPECT_EQ(e[4]->Nascosto, 1);
    EXPECT_EQ(e[5]->Nascosto, 0); // negative layer: layer 0
    EXPECT_EQ(Ui.Righe.last(), "Aggiornamento entita' ... Ok");
    EXPECT_FALSE(Ui.BarraStatoVisibile);
    // One step for each of the six records, parts included.
    EXPECT_EQ(Ui.MassimoBarraStato, 6);
    EXPECT_FALSE(Ui.Attesa);
}

TEST_F(TabelleDisegnoTest, CopiaSoloLineeEPuntiSelezionatiDallUtente) {
    // Only the first two records pass both tests, type in "LP" and selection mark 1. The others
    // fail on mark 2, on type 'C' and on mark 0.
    Accoda('E', 'L', 0, 1).Handle = 10;
    Accoda('E', 'P', 0, 1).Handle = 11;
    Accoda('E', 'P', 0, 2);
    Accoda('E', 'C', 0, 1);
    Accoda('E', 'L', 0, 0);
    ListaInfoEntita copie;
    QString errore;
    ASSERT_TRUE(CopiaEntitaLista(StatoCAD.ListaEntita, copie, "LP", errore, 2));
    ASSERT_EQ(copie.size(), 2u);
    // Copies keep the handle of their source instead of getting a new one.
    EXPECT_EQ(copie[0]->Handle, 10);
    EXPECT_EQ(copie[1]->Handle, 11);
    EXPECT_TRUE(errore.isEmpty());
}

TEST_F(TabelleDisegnoTest, CopiaDiUnAreaConIsole) {
    InfoEntita& area = Accoda('E', 'R');
    area.BordiInterni = std::make_unique<ListaInfoEntita>();
    area.BordiInterni->push_back(std::make_unique<InfoEntita>());
    Accoda('E', 'P').Nascosto = 1;
    ListaInfoEntita copie;
    QString errore;
    // "*" accepts all types. With 1 as the last argument the unselected area is copied too, while
    // the hidden point is left out.
    ASSERT_TRUE(CopiaEntitaLista(StatoCAD.ListaEntita, copie, "*", errore, 1));
    ASSERT_EQ(copie.size(), 1u);
    ASSERT_TRUE(copie[0]->BordiInterni);
    // The inner borders are owned through a unique_ptr, so the copy must have its own list and its
    // own records; different addresses show that nothing is shared.
    EXPECT_NE(copie[0]->BordiInterni->front().get(), area.BordiInterni->front().get());
}

TEST_F(TabelleDisegnoTest, ElencoTipiLineaSelezionaDaBlocco) {
    // The current line type is not the list row: -1 selects DaLayer at row 0, -2 selects DaBlocco
    // at row 1, and 0 selects row 2.
    const struct { int Corrente, Riga; } casi[] = {{-1, 0}, {-2, 1}, {0, 2}};
    for (const auto& caso : casi) {
        StatoCAD.TipoLineaCorrente = caso.Corrente;
        AggiornaElencoTipiLinea();
        EXPECT_EQ(Ui.TipoLineaSelezionato, caso.Riga) << caso.Corrente;
    }
    EXPECT_EQ(Ui.ElencoTipiLinea[1], "DaBlocco");
}

TEST_F(TabelleDisegnoTest, ElencoLayerMostraICongelati) {
    AggiungiLayer("MURI", 0, 2, StatoCAD.ListaLayer, 1);
    StatoCAD.LayerCorrente = 1;
    AggiornaElencoLayer();
    // The sign before the name tells visible layers (+) from frozen ones (-). A frozen layer can
    // still be the selected one.
    EXPECT_EQ(Ui.ElencoLayer, QStringList({"+ 0", "- MURI"}));
    EXPECT_EQ(Ui.LayerSelezionato, 1);
}

TEST_F(TabelleDisegnoTest, CerchiDiventanoPuntiNelCentro) {
    InfoEntita& cerchio = Accoda('E', 'C');
    cerchio.X1 = 3;
    cerchio.X2 = 5;
    cerchio.Misura = 2;
    cerchio.TipoLinea = 4;
    cerchio.Colore = 255;
    // An 'A' record also has a Misura, but only 'C' records may be converted.
    Accoda('E', 'A').Misura = 2;
    ConvertiCerchiInPunti();
    EXPECT_EQ(cerchio.Tipo, 'P');
    EXPECT_EQ(cerchio.X1, 3);
    // X1 is the centre and stays, as does the colour. The fields a point does not use are cleared,
    // and the line type returns to -1.
    EXPECT_EQ(cerchio.X2, 0);
    EXPECT_EQ(cerchio.Misura, 0);
    EXPECT_EQ(cerchio.TipoLinea, -1);
    EXPECT_EQ(cerchio.Colore, 255);
    EXPECT_EQ(StatoCAD.ListaEntita[1]->Tipo, 'A');
}

TEST_F(TabelleDisegnoTest, ChiusuraLiberaLeTabelleEScriveIModiOsnap) {
    Accoda('E', 'L');
    // Bits 0, 2 and 10 are set. The saved text has one digit per bit, lowest first, with a comma
    // after each, so the ones stand in the first, third and eleventh places.
    StatoCAD.ModiOsnap = 1 | 4 | 1024;
    SalvaImpostazioniChiusura();
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_TRUE(StatoCAD.ListaLayer.empty());
    EXPECT_TRUE(StatoCAD.FontiSistema.isEmpty());
    EXPECT_EQ(FileIni(CartellaProgramma + "CAD.INI").LeggiTesto("OSNAP", "LastOsnap"),
              "1,0,1,0,0,0,0,0,0,0,1,");
}

// The family CAD.INI names where it is installed; the first shape font where neither it nor
// the system's choice for it is (the families the system chooses: TestCADStiliTesto).
TEST_F(TabelleDisegnoTest, FonteDelloStileStandard) {
    // An installed family is stored as -(row + 1), so that row 0 can be told from a shape font:
    // Arial at row 0 gives -1, Verdana at row 2 gives -3. Positive numbers are shape fonts.
    const struct {
        QStringList Fonti;
        QString Predefinita; // empty: no key
        int Fonte;
    } casi[] = {
        {{"Arial", "Courier", "Verdana"}, "", -1},
        {{"Arial", "Courier", "Verdana"}, "verdana", -3},
        {{"Courier", "Tahoma"}, "Manca", 1},
        {{}, "Arial", 1},
    };
    for (const auto& caso : casi) {
        StatoCAD.FontiSistema = caso.Fonti;
        ScriviFile("CAD.INI", caso.Predefinita.isEmpty()
                                  ? QString()
                                  : "[TESTO]\nDefault=" + caso.Predefinita + "\n");
        InizializzaNuovoDisegno();
        EXPECT_EQ(StatoCAD.ListaStili[0]->Fonte, caso.Fonte) << caso.Fonti.join(',').toStdString();
    }
}

TEST_F(TabelleDisegnoTest, CreazioneDelleTabelleCaricaLeFonti) {
    CreaListeDisegno();
    const QStringList& fonti = StatoCAD.FontiSistema;
    // The two lists are parallel: a family and its file share the same row.
    EXPECT_EQ(fonti.size(), StatoCAD.FileFontiSistema.size());
    // Strictly less, so the order ignores case and no family appears twice. Starting at 1 with a
    // signed index also copes with an empty list.
    for (qsizetype i = 1; i < fonti.size(); ++i)
        EXPECT_LT(fonti[i - 1].compare(fonti[i], Qt::CaseInsensitive), 0) << i;
    // The outcome depends on the machine running the test: with no fonts, the message to the user
    // is checked instead.
    if (fonti.isEmpty()) {
        EXPECT_EQ(Ui.Righe.last(), "Impossibile trovare le fonti di Windows");
    } else if (!QStandardPaths::findExecutable("fc-list").isEmpty()) {
        EXPECT_TRUE(QFileInfo::exists(StatoCAD.FileFontiSistema.last()));
    }
    EXPECT_EQ(StatoCAD.ContatoreHandle, 1);
    // Room is reserved up front, so the list can reach a million records without being
    // reallocated.
    EXPECT_GE(StatoCAD.ListaEntita.capacity(), 1000000u);
}

// The faces and families listed are those fontconfig's own tool lists: every TrueType face
// with a family, under its family, each family once.
TEST_F(TabelleDisegnoTest, FontiInstallateComeLeElencaFcList) {
    const QString fcList = QStandardPaths::findExecutable("fc-list");
    if (fcList.isEmpty())
        GTEST_SKIP() << "fc-list non installato";
    QProcess processo;
    processo.start(fcList, {"--format", "%{family[0]}\t%{style[0]}\t%{file}\n",
                            ":scalable=true:fontformat=TrueType"});
    // -1 waits without a time limit, as listing the fonts may be slow; a process that fails to
    // start makes this false.
    ASSERT_TRUE(processo.waitForFinished(-1));
    QStringList facceAttese, famiglieAttese;
    for (const QString& riga :
         QString::fromUtf8(processo.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList campi = riga.split('\t');
        const QString famiglia = campi.value(0).trimmed().toUpper();
        // Checked before campi[2] is read, since a line with fewer fields would put that index out
        // of range.
        if (campi.size() != 3 || famiglia.isEmpty())
            continue;
        // Faces are compared by file name and family, without the folder. Repeats are kept here,
        // while families are added once.
        facceAttese << QFileInfo(campi[2]).fileName() + '|' + famiglia;
        if (!famiglieAttese.contains(famiglia))
            famiglieAttese << famiglia;
    }
    CreaListeDisegno();
    QStringList facce, famiglie;
    // Riga is the family's row in FontiSistema. value() gives an empty string for a row out of
    // range, so a wrong row shows up as a difference and not as a crash.
    for (const FacciaFonteSistema& faccia : StatoCAD.FacceFontiSistema)
        facce << faccia.File + '|' + StatoCAD.FontiSistema.value(faccia.Riga).toUpper();
    for (const QString& famiglia : StatoCAD.FontiSistema)
        famiglie << famiglia.toUpper();
    // The two sources list fonts in their own order, so all four lists are sorted before
    // comparing.
    for (QStringList* elenco : {&facce, &facceAttese, &famiglie, &famiglieAttese})
        elenco->sort();
    EXPECT_EQ(facce, facceAttese);
    EXPECT_EQ(famiglie, famiglieAttese);
}

// A drawing names a font by any file of its family or by family and style: each leads to
// the family's row, which is written with the family's plain file.
TEST_F(TabelleDisegnoTest, FontiInstallatePerFileOPerFamigliaEStile) {
    StatoCAD.FontiSistema = {"DejaVu Sans", "Liberation Sans"};
    StatoCAD.FileFontiSistema = {"/usr/share/fonts/DejaVuSans.ttf",
                                 "/usr/share/fonts/LiberationSans-Regular.ttf"};
    // Each face has its file name, its family and style joined in capitals without spaces, and the
    // row of its family. Bold and italic faces point to the same row as the plain one.
    StatoCAD.FacceFontiSistema = {{"DejaVuSans.ttf", "DEJAVUSANSBOOK", 0},
                                  {"DejaVuSans-Bold.ttf", "DEJAVUSANSBOLD", 0},
                                  {"LiberationSans-Regular.ttf", "LIBERATIONSANSREGULAR", 1},
                                  {"LiberationSans-Italic.ttf", "LIBERATIONSANSITALIC", 1}};
    // Case, folder and a missing extension do not matter. "liberationsans.ttf" is not a listed
    // file but reaches row 1 because its base name is the family without the space. Unknown and
    // empty names give -1.
    const struct {
        const char* Nome;
        int Riga;
    } casi[] = {
        {"DejaVuSans.ttf", 0},
        {"dejavusans-bold.TTF", 0},
        {"DejaVuSans-Bold", 0},
        {"C:\\WINDOWS\\FONTS\\LiberationSans-Italic.ttf", 1}, // a folder of the writer's
        {"LiberationSans-Italic.ttf", 1},
        {"Liberation Sans Italic", 1},
        {"LIBERATION SANS", 1},
        {"liberationsans.ttf", 1},
        {"arial.ttf", -1},
        {"romans", -1},
        {"", -1},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(CercaFonteSistema(caso.Nome), caso.Riga) << caso.Nome;
}

TEST_F(ImpostazioniCADTest, FormatoAngoli) {
    // The factor turns an angle in the user's unit into radians: code 0 is grads (200 to a half
    // turn), 1 radians, 2 degrees. An unknown code such as 7 keeps the previous factor, while a
    // missing key gives 1.
    const struct {
        QString Valore;
        double Fattore;
    } casi[] = {{"0", std::numbers::pi / 200},
                {"1", 1},
                {"2", std::numbers::pi / 180},
                {"7", 0.25},
                {"", 1}};
    for (const auto& caso : casi) {
        // A value none of the known codes gives, so that a kept factor can be told from the
        // default.
        StatoCAD.FattoreAngoli = 0.25;
        // The file is written even when there is no key; otherwise the last case would still read
        // the 7 of the case before.
        ScriviFile("CAD.INI", caso.Valore.isEmpty()
                                  ? QString()
                                  : "[UNITAMISURA]\nFormatoAngoli=" + caso.Valore + "\n");
        CaricaImpostazioniDisegno();
        EXPECT_DOUBLE_EQ(StatoCAD.FattoreAngoli, caso.Fattore) << caso.Valore.toStdString();
    }
}

TEST_F(ImpostazioniCADTest, FormatoCoordinateDallaPrecisione) {
    ScriviFile("CAD.INI", "[COORDINATE]\nPrecisione=2\n");
    CaricaImpostazioniDisegno();
    EXPECT_EQ(StatoCAD.FormatoCoordinate, "%.2f , %.2f");
    EXPECT_EQ(StatoCAD.PrecisioneCoordinate, 2);
    // An explicit format wins over the one built from the precision.
    ScriviFile("CAD.INI", "[COORDINATE]\nPrecisione=2\nFormato=%.3f ; %.1f\n");
    CaricaImpostazioniDisegno();
    EXPECT_EQ(StatoCAD.FormatoCoordinate, "%.3f ; %.1f");
}

TEST_F(ImpostazioniCADTest, ValoriEPredefiniti) {
    ScriviFile("CAD.INI", "[PUNTO]\nScala=abc\nTipo=34\n"
                          "[TIPOLINEA]\nLimite=70\nScala=2.5\n"
                          "[ARROTONDAPOLY]\nPolyArrotond= 0.25 \n"
                          "[3D]\nIntervallo3D=3\nzUp3D=1.5\n"
                          "[ENVIROMENT]\nDivisionBy0=1\n"
                          "[UCS]\nAttivata=1\nxScala=2\n");
    // Set before loading, because the default paths of the line type, hatch and font files are
    // built on this folder.
    StatoCAD.CartellaTipi = "/tipi/";
    CaricaImpostazioniDisegno();
    EXPECT_EQ(StatoCAD.ScalaPunto, -1); // not a number: the default
    EXPECT_EQ(StatoCAD.TipoPunto, 34);
    EXPECT_EQ(StatoCAD.LimiteTipoLinea, 70);
    // [TIPOLINEA] Limite does not touch the hatch limit, which keeps its own default.
    EXPECT_EQ(StatoCAD.LimiteTratteggio, 1000);
    EXPECT_EQ(StatoCAD.ScalaTipoLinea, 2.5);
    EXPECT_EQ(StatoCAD.ArrotondamentoPolilinea, 0.25);
    // The file's value is multiplied by 1000: 3 becomes 3000.
    EXPECT_EQ(StatoCAD.Intervallo3D, 3000);
    EXPECT_EQ(StatoCAD.Vista3D[8], 1.5);
    EXPECT_EQ(StatoCAD.ColoreSfondo3D, 16777215);
    EXPECT_TRUE(StatoCAD.DivisioneZero);
    EXPECT_TRUE(StatoCAD.UcsAttivo);
    EXPECT_EQ(StatoCAD.UcsScalaX, 2);
    // Only xScala is in the file; the Y scale does not follow it and stays at 1.
    EXPECT_EQ(StatoCAD.UcsScalaY, 1);
    EXPECT_EQ(StatoCAD.FileTipiLinea, "/tipi/LINEE.LIN");
    EXPECT_EQ(StatoCAD.FileTratteggi, "/tipi/TRATTI.PAT");
    EXPECT_EQ(StatoCAD.FileFonte, "/tipi/TXT.FNT");
    EXPECT_EQ(StatoCAD.ColoreEvidenziazione, 16711680);
    EXPECT_EQ(StatoCAD.ModoVisualizzazione, 1);
}
