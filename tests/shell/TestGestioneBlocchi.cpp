// "Gestione blocchi" through the "Impo&sta" and "&Disegna" items of the real main window:
// blocks loaded from DXF files and refused, renamed with every insert, deleted only when no
// insert reaches them, previewed, and inserted at typed coordinates or at the points given to
// command 20. The drawings saved are read by python3-ezdxf, whose own block transform places
// the inserted entities.
#include "cad/blocks/CADGestioneBlocchi.h"
#include "cad/blocks/TFBlocchi.h"
#include "cad/files/CADDXF.h"
#include "cad/kinds/CADBlocchi.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "support/Dialoghi.h"
#include "support/DisegnoComandi.h"
#include "support/Ezdxf.h"
#include "support/TestiInteri.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double Esatto = 1e-9;

// Two lines, (0,0)-(10,0) and (10,0)-(10,5), as another program writes them.
const char* const DueLinee = "0\nSECTION\n2\nENTITIES\n"
                             "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n"
                             "0\nLINE\n8\n0\n10\n10\n20\n0\n30\n0\n11\n10\n21\n5\n31\n0\n"
                             "0\nENDSEC\n0\nEOF\n";
// A layer table cut short: the reader refuses it after taking the layer.
const char* const Troncato = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n"
                             "0\nLAYER\n2\nNUOVO\n70\n0\n62\n1\n6\nCONTINUOUS\n";

class GestioneBlocchiTest : public TestModificaSulDisegno {
  protected:
    void SetUp() override {
        TestModificaSulDisegno::SetUp();
        StatoCAD.DisegnoModificato = false;
        // Angles in degrees, counter-clockwise from east.
        StatoCAD.FattoreAngoli = std::numbers::pi / 180;
    }

    TFBlocchi& Apri(const char* voce) {
        Menu(voce);
        TFBlocchi* finestra = FinestraGestioneBlocchi();
        EXPECT_NE(finestra, nullptr);
        EXPECT_TRUE(finestra->isVisible());
        return *finestra;
    }

    QString Scrivi(const char* nome, const char* testo) const {
        const QString file = Cartella + nome;
        QFile uscita(file);
        EXPECT_TRUE(uscita.open(QIODevice::WriteOnly));
        uscita.write(testo);
        return file;
    }

    // The message a click shows, answered OK.
    static QString Messaggio(QAbstractButton* pulsante) {
        QString testo;
        RispondiAlMessaggio(IDOK, &testo);
        pulsante->click();
        return testo;
    }

    static QStringList Elencati(const TFBlocchi& f) {
        QStringList nomi;
        for (int i = 0; i < f.BoxBlocchi->count(); ++i)
            nomi.append(f.BoxBlocchi->item(i)->text());
        return nomi;
    }

    static QStringList Layer() {
        QStringList nomi;
        for (const auto& layer : StatoCAD.ListaLayer)
            nomi.append(layer->Nome);
        return nomi;
    }

    // The record just added to the drawing list moves to the end of the block list.
    static void NelBlocco() {
        StatoCAD.ListaBlocchi.push_back(std::move(StatoCAD.ListaEntita.back()));
        StatoCAD.ListaEntita.pop_back();
    }

    static void Definizione(const char* nome) { CreaDefinizioneBlocco(nome, "", 0, 0, 0, 0, 0); }

    // An insert of `nome` nested in the last definition.
    static void Annidato(const char* nome) {
        AggiungiInserimentoBlocco(StatoCAD.ListaBlocchi, nome, "", {}, 0, CreaHandle(0),
                                  {.Colore = -2});
        StatoCAD.ListaBlocchi.back()->Ruolo = 'C';
    }

    static void Inserto(const char* nome, double x, double y) {
        AggiungiInserimentoBlocco(StatoCAD.ListaEntita, nome, "", {x, y, 0}, 0, CreaHandle(0),
                                  {.Colore = -2});
        ++StatoCAD.ContatoreEntita;
    }

    // The block "P": a point at (1,0,0) and a variable attribute "NUM" at (2,0,0).
    static void BloccoPunto(bool conAttributo, const QString& richiesta = "Numero") {
        Definizione("P");
        AggiungiPunto(1, 0, 0, {});
        NelBlocco();
        if (!conAttributo)
            return;
        DatiTesto attributo{
            .Sottotipo = 6, .Testo = "1", .Etichetta = "NUM", .Richiesta = richiesta};
        attributo.X1 = attributo.X2 = 2, attributo.Y2 = 0.5;
        AggiungiTestoAttributo(attributo, {});
        NelBlocco();
    }

    QJsonObject Letto() {
        const QString file = Cartella + "blocchi.dxf";
        QString errore;
        EXPECT_TRUE(ScriviFileDXF(file, 0, 9, OpzioniSalvataggioDXF, errore))
            << errore.toStdString();
        const QByteArray uscita = EseguiScriptDati("blocchi_ezdxf.py", {file});
        EXPECT_FALSE(uscita.startsWith("ERRORE")) << uscita.toStdString();
        return QJsonDocument::fromJson(uscita).object();
    }

    // Each field typed as a user types it.
    static void Campi(TFBlocchi& f, const std::array<const char*, NumeroCampiInserimento>& valori) {
        const std::array<QComboBox*, NumeroCampiInserimento> campi = {f.PIE, f.PIN, f.PIQ, f.FSX,
                                                                      f.FSY, f.FSZ, f.AROT};
        for (size_t c = 0; c < campi.size(); ++c) {
            campi[c]->lineEdit()->clear();
            QTest::keyClicks(campi[c]->lineEdit(), QString::fromUtf8(valori[c]));
            EXPECT_EQ(campi[c]->currentText(), QString::fromUtf8(valori[c]));
            // A completer, which the keys sent here do not wake without the window's focus,
            // would turn a user's "30" into the offered "300".
            EXPECT_EQ(campi[c]->completer(), nullptr);
        }
    }

    static void AttesoPunto(const QJsonValue& punto, double x, double y, double z) {
        const QJsonArray p = punto.toArray();
        ASSERT_EQ(p.size(), 3);
        EXPECT_NEAR(p[0].toDouble(), x, 1e-6);
        EXPECT_NEAR(p[1].toDouble(), y, 1e-6);
        EXPECT_NEAR(p[2].toDouble(), z, 1e-6);
    }
};

} // namespace

// A DXF file of two lines becomes "B1" with its preview; a second load of the name, a missing
// file, a file the reader refuses and an empty name are refused, the block list and the layer
// table as they were; the preview leaves the view and the extents alone.
TEST_F(GestioneBlocchiTest, CaricaERifiuti) {
    TFBlocchi& f = Apri("ImpostaBlocchi");
    EXPECT_EQ(f.Pagine->currentIndex(), 0);
    EXPECT_EQ(f.NomeBlk->text(), "Blocco");
    const QString linee = Scrivi("b1.dxf", DueLinee);
    StatoCAD.EstensioneMaxX = 77;
    const double scala = StatoCAD.ScalaVista;
    f.FileBlk->setText(linee);
    f.NomeBlk->setText(" b1 ");
    f.Carica->click();
    EXPECT_EQ(NomiBlocchi(), QStringList({"B1"}));
    EXPECT_EQ(Elencati(f), QStringList({"B1"}));
    EXPECT_EQ(f.RinominaBlk->text(), "B1");
    EXPECT_EQ(f.PanDatiBl->text(), "Entita: 2 - Min(E,N): (0.00,0.00) - Max(E,N):(10.00,5.00)");
    EXPECT_EQ(f.windowTitle(), "Gestione blocchi - B1");
    EXPECT_TRUE(StatoCAD.DisegnoModificato);
    EXPECT_EQ(StatoCAD.EstensioneMaxX, 77);
    EXPECT_EQ(StatoCAD.ScalaVista, scala);
    const QImage anteprima = f.IMGAnteprima->pixmap().toImage();
    const QRgb sfondo = anteprima.pixel(0, 0);
    int accesi = 0;
    for (int y = 0; y < anteprima.height(); ++y)
        for (int x = 0; x < anteprima.width(); ++x)
            accesi += anteprima.pixel(x, y) != sfondo;
    // The lines, 10 + 5 units drawn about 300 pixels to 10 units: several hundred pixels.
    EXPECT_GT(accesi, 300);

    const QStringList layerPrima = Layer();
    const struct {
        QString Nome, File, Messaggio;
    } rifiuti[] = {
        {"b1", linee, "Attenzione! Il blocco e' gia' stato definito: B1"},
        {"B2", Cartella + "manca.dxf", "Attenzione! File non trovato : " + Cartella + "manca.dxf"},
        {"B2", Scrivi("rotto.dxf", Troncato), "Errore ("},
        {"  ", linee, "Attenzione! Il blocco deve avere un nome"},
    };
    for (const auto& caso : rifiuti) {
        f.NomeBlk->setText(caso.Nome);
        f.FileBlk->setText(caso.File);
        const QString testo = Messaggio(f.Carica);
        EXPECT_TRUE(testo.startsWith(caso.Messaggio)) << testo.toStdString();
        EXPECT_EQ(NomiBlocchi(), QStringList({"B1"})) << caso.File.toStdString();
        EXPECT_EQ(Layer(), layerPrima) << caso.File.toStdString();
    }
    EXPECT_EQ(StatoCAD.ListaBlocchi.size(), 3u);
}

// Renaming B1 renames its insert in the drawing and the one nested in CONT; another block's
// name is refused; the same name changes the description only. A block used by the drawing
// or by a kept definition is not deleted; "Elimina tutto" deletes what no insert reaches,
// a block used only by a deleted definition too.
TEST_F(GestioneBlocchiTest, RinominaEdElimina) {
    Definizione("B1");
    Linea(0, 0, 0, 1, 0, 0);
    NelBlocco();
    Definizione("NIDO");
    Linea(0, 0, 0, 0, 1, 0);
    NelBlocco();
    Definizione("CONT");
    Annidato("B1");
    Annidato("NIDO");
    Definizione("LIBERO");
    Annidato("SOTTO");
    Definizione("SOTTO");
    Linea(0, 0, 0, 2, 0, 0);
    NelBlocco();
    Inserto("B1", 0, 0);
    Inserto("CONT", 5, 5);
    TFBlocchi& f = Apri("ImpostaBlocchi");
    EXPECT_EQ(Elencati(f), QStringList({"B1", "NIDO", "CONT", "LIBERO", "SOTTO"}));

    f.RinominaBlk->setText("b2");
    f.BlDesc->setText("primo");
    f.Rinomina->click();
    EXPECT_EQ(Elencati(f), QStringList({"B2", "NIDO", "CONT", "LIBERO", "SOTTO"}));
    EXPECT_EQ(f.BoxBlocchi->currentItem()->text(), "B2");
    EXPECT_EQ(DescrizioneBlocco("B2"), "primo");
    EXPECT_TRUE(StatoCAD.DisegnoModificato);

    f.RinominaBlk->setText("cont");
    EXPECT_EQ(Messaggio(f.Rinomina), "Attenzione! Il blocco e' gia' stato definito: CONT");
    EXPECT_EQ(NomiBlocchi(), QStringList({"B2", "NIDO", "CONT", "LIBERO", "SOTTO"}));
    f.RinominaBlk->setText("B2");
    f.BlDesc->setText("secondo");
    f.Rinomina->click();
    EXPECT_EQ(NomiBlocchi(), QStringList({"B2", "NIDO", "CONT", "LIBERO", "SOTTO"}));
    EXPECT_EQ(DescrizioneBlocco("B2"), "secondo");

    const QString usato =
        "Il blocco e' usato nel disegno corrente. \nImpossibile eliminarlo finche' e' utilizzato. ";
    for (int riga : {0, 1}) {
        f.BoxBlocchi->setCurrentRow(riga);
        EXPECT_EQ(Messaggio(f.Elimina), usato) << riga;
    }
    StatoCAD.DisegnoModificato = false;
    f.Eliminatutto->click();
    EXPECT_EQ(Elencati(f), QStringList({"B2", "NIDO", "CONT"}));
    EXPECT_TRUE(StatoCAD.DisegnoModificato);
    if (EzdxfPresente()) {
        const QJsonObject letto = Letto();
        const QJsonObject blocchi = letto["blocchi"].toObject();
        EXPECT_EQ(blocchi["CONT"].toArray(), QJsonArray({"INSERT B2", "INSERT NIDO"}));
        EXPECT_EQ(blocchi["B2"].toArray(), QJsonArray({"LINE"}));
        EXPECT_FALSE(blocchi.contains("B1"));
        EXPECT_FALSE(blocchi.contains("LIBERO"));
        const QJsonArray inserti = letto["inserti"].toArray();
        ASSERT_EQ(inserti.size(), 2);
        EXPECT_EQ(inserti[0].toObject()["nome"], "B2");
        EXPECT_EQ(inserti[1].toObject()["nome"], "CONT");
    }
    // CONT, unused once the drawing's inserts are gone, is deleted without a question; the
    // blocks it held are free then.
    Svuota();
    f.BoxBlocchi->setCurrentRow(2);
    f.Elimina->click();
    EXPECT_EQ(Elencati(f), QStringList({"B2", "NIDO"}));
    f.BoxBlocchi->setCurrentRow(1);
    f.Elimina->click();
    EXPECT_EQ(Elencati(f), QStringList({"B2"}));
}

// The definition point (1,0,0) placed as ezdxf places it: scales and rotation as typed, the
// rotation a turn in the user's unit and convention, the point, X and Y scales and rotation
// typed in the user coordinate system and the Z scale as typed.
TEST_F(GestioneBlocchiTest, InserisceAlPuntoDigitato) {
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf is missing";
    const struct Caso {
        std::array<const char*, NumeroCampiInserimento> Campi;
        bool GonNordOrario, Ucs;
        double Punto[3], Scale[3], Atteso[3];
    } casi[] = {
        {{"10", "20", "0", "2", "2", "1", "0"}, false, false, {10, 20, 0}, {2, 2, 1}, {12, 20, 0}},
        {{"10", "20", "0", "1", "1", "1", "100"}, true, false, {10, 20, 0}, {1, 1, 1}, {10, 19, 0}},
        // "30" stays 30 beside the offered "300".
        {{" 10", "20 ", "1", "1", "1", "1", "30"},
         false,
         false,
         {10, 20, 1},
         {1, 1, 1},
         {10.866025403784, 20.5, 1}},
        // The UCS: origin (100,0), turned 90 degrees, two world units to its unit.
        {{"10", "20", "0", "1", "1", "3", "0"}, false, true, {60, 20, 0}, {2, 2, 3}, {60, 22, 0}},
    };
    for (const Caso& caso : casi) {
        Svuota();
        StatoCAD.ListaBlocchi.clear();
        BloccoPunto(false);
        StatoCAD.FattoreAngoli =
            caso.GonNordOrario ? std::numbers::pi / 200 : std::numbers::pi / 180;
        StatoCAD.DirezioneAngoli = caso.GonNordOrario ? 1 : 0;
        StatoCAD.SensoAngoli = caso.GonNordOrario ? 1 : 0;
        StatoCAD.UcsAttivo = caso.Ucs;
        StatoCAD.UcsOrigineX = 100;
        StatoCAD.UcsOrigineY = 0;
        StatoCAD.UcsRotazione = 90;
        StatoCAD.UcsScalaX = StatoCAD.UcsScalaY = 2;
        TFBlocchi& f = Apri("DisegnaBlocco");
        EXPECT_EQ(f.Pagine->currentIndex(), 1);
        EXPECT_TRUE(f.GBAttributi->isHidden());
        Campi(f, caso.Campi);
        f.Inserisci->click();
        ASSERT_EQ(StatoCAD.ListaEntita.size(), 1u) << caso.Campi[6];
        const InfoEntita& k = *StatoCAD.ListaEntita[0];
        EXPECT_EQ(k.Testo, "P");
        EXPECT_EQ(k.Colore, ColoreDaBlocco);
        EXPECT_EQ(k.Sottotipo, 0);
        EXPECT_NEAR(k.Z2, caso.Scale[2], Esatto);
        StatoCAD.UcsAttivo = false;
        const QJsonArray inserti = Letto()["inserti"].toArray();
        ASSERT_EQ(inserti.size(), 1);
        const QJsonObject inserto = inserti[0].toObject();
        AttesoPunto(inserto["punto"], caso.Punto[0], caso.Punto[1], caso.Punto[2]);
        AttesoPunto(inserto["scale"], caso.Scale[0], caso.Scale[1], caso.Scale[2]);
        ASSERT_EQ(inserto["punti"].toArray().size(), 1);
        AttesoPunto(inserto["punti"][0], caso.Atteso[0], caso.Atteso[1], caso.Atteso[2]);
        f.close();
    }
}

// A long prompt stands whole in its column once the window is up, the value column keeping a
// third of the grid.
TEST_F(GestioneBlocchiTest, LaRichiestaLungaStaInteraNellaGriglia) {
    const QString richiesta = "Numero del pozzetto di ispezione della fognatura";
    BloccoPunto(true, richiesta);
    TFBlocchi& f = Apri("DisegnaBlocco");
    f.resize(900, f.height());
    QApplication::processEvents();
    const int necessaria = f.SGAttributi->fontMetrics().horizontalAdvance(richiesta);
    const int griglia = f.SGAttributi->viewport()->width();
    ASSERT_GT(griglia, 3 * necessaria / 2) << griglia;
    EXPECT_GE(f.SGAttributi->columnWidth(0), necessaria);
    EXPECT_LE(f.SGAttributi->columnWidth(0), 2 * griglia / 3);
    f.close();
}

// A variable attribute shows as one grid row; its value typed there goes into the ATTRIB of
// the insert, placed by the block's transform, its height (0.5 in the block) scaled with the
// insert as other programs read an ATTRIB; one Undo takes the insert and its attribute.
TEST_F(GestioneBlocchiTest, AttributoEUnUndo) {
    BloccoPunto(true);
    TFBlocchi& f = Apri("DisegnaBlocco");
    EXPECT_FALSE(f.GBAttributi->isHidden());
    ASSERT_EQ(f.SGAttributi->rowCount(), 1);
    EXPECT_EQ(f.SGAttributi->item(0, 0)->text(), "Numero");
    EXPECT_EQ(f.SGAttributi->item(0, 2)->text(), "1");
    f.SGAttributi->item(0, 2)->setText("42");
    Campi(f, {"10", "20", "0", "2", "2", "1", "90"});
    const size_t operazioni = Operazioni();
    f.Inserisci->click();
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 2u);
    EXPECT_EQ(StatoCAD.ListaEntita[0]->Sottotipo, 1);
    EXPECT_EQ(StatoCAD.ListaEntita[1]->Ruolo, 'C');
    EXPECT_EQ(StatoCAD.ListaEntita[1]->Testo, "42");
    // The height the drawers read, from the height point, and the one the file gets.
    const InfoEntita& attributo = *StatoCAD.ListaEntita[1];
    EXPECT_NEAR(attributo.Misura, 1, Esatto);
    EXPECT_NEAR(std::hypot(attributo.X2 - attributo.X1, attributo.Y2 - attributo.Y1), 1, Esatto);
    EXPECT_EQ(Operazioni(), operazioni + 1);
    if (EzdxfPresente()) {
        const QJsonArray inserti = Letto()["inserti"].toArray();
        ASSERT_EQ(inserti.size(), 1);
        const QJsonArray attributi = inserti[0].toObject()["attributi"].toArray();
        ASSERT_EQ(attributi.size(), 1);
        // (2,0) scaled by 2 and turned a quarter: (0,4) from (10,20).
        EXPECT_EQ(attributi[0][0], "NUM");
        EXPECT_EQ(attributi[0][1], "42");
        EXPECT_NEAR(attributi[0][2].toDouble(), 10, 1e-6);
        EXPECT_NEAR(attributi[0][3].toDouble(), 24, 1e-6);
        EXPECT_NEAR(attributi[0][4].toDouble(), 1, 1e-6);
    }
    Menu("ModificaAnnulla");
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_EQ(Operazioni(), operazioni);
}

// A long block name stands whole in the list beside the pages, and an attribute defined
// without a prompt shows its tag in the grid, whole.
TEST_F(GestioneBlocchiTest, NomiEAttributiInteri) {
    Definizione("CAPOSALDO_PRINCIPALE");
    AggiungiPunto(1, 0, 0, {});
    NelBlocco();
    DatiTesto attributo{.Sottotipo = 6, .Testo = "1", .Etichetta = "QUOTA_CAPOSALDO"};
    attributo.X1 = attributo.X2 = 2, attributo.Y2 = 0.5;
    AggiungiTestoAttributo(attributo, {});
    NelBlocco();
    TFBlocchi& f = Apri("DisegnaBlocco");
    ASSERT_EQ(f.BoxBlocchi->count(), 1);
    const QListWidgetItem* voce = f.BoxBlocchi->item(0);
    EXPECT_GE(f.BoxBlocchi->viewport()->width(),
              f.BoxBlocchi->fontMetrics().horizontalAdvance(voce->text()));
    ASSERT_EQ(f.SGAttributi->rowCount(), 1);
    EXPECT_EQ(f.SGAttributi->item(0, 0)->text(), "QUOTA_CAPOSALDO");
    EXPECT_EQ(ColonneTagliate(f.SGAttributi), QStringList());
}

// A field that is not a number is refused by its name; no block chosen and a block gone
// behind the open window are refused; nothing is added, no undo step.
TEST_F(GestioneBlocchiTest, RifiutiDellInserimento) {
    BloccoPunto(false);
    TFBlocchi& f = Apri("DisegnaBlocco");
    const size_t operazioni = Operazioni();
    const struct {
        std::array<const char*, NumeroCampiInserimento> Campi;
        const char* Messaggio;
        bool AncheGrafico; // the graphic insertion reads no point
    } casi[] = {
        {{"10", "20", "0", "", "1", "1", "0"},
         "Attenzione! Valore non valido: Fattore scala X (nord)",
         true},
        {{"10", "20", "0", "1", "1", "1", "abc"},
         "Attenzione! Valore non valido: Angolo di rotazione",
         true},
        {{"10", "x", "0", "1", "1", "1", "0"},
         "Attenzione! Valore non valido: Coordinata nord blocco",
         false},
    };
    for (const auto& caso : casi) {
        Campi(f, caso.Campi);
        EXPECT_EQ(Messaggio(f.Inserisci), caso.Messaggio);
        if (caso.AncheGrafico) {
            EXPECT_EQ(Messaggio(f.InsGraf), caso.Messaggio);
        }
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    }
    Campi(f, {"0", "0", "0", "1", "1", "1", "0"});
    StatoCAD.ListaBlocchi.clear();
    EXPECT_EQ(Messaggio(f.Inserisci), "Attenzione! Il blocco non e' stato definito: P");
    f.AggiornaElencoBlocchi();
    EXPECT_EQ(Messaggio(f.Inserisci), "Attenzione! Nessun blocco selezionato");
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_EQ(Operazioni(), operazioni);
}

// "Inserisci graficamente" closes the window and asks for points: each typed or clicked point
// places a copy, a text that is no point is asked again, Esc ends the command.
TEST_F(GestioneBlocchiTest, InserimentoGrafico) {
    BloccoPunto(false);
    TFBlocchi& f = Apri("DisegnaBlocco");
    Campi(f, {"0", "0", "0", "2", "2", "1", "0"});
    f.InsGraf->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(StatoCAD.StatoComando.Comando, ComandoInserisciBlocco);
    EXPECT_EQ(Righe().last(), "BLOCCO: Inserire il punto (e,n,q)");
    Digita("5,5");
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 1u);
    EXPECT_EQ(Righe().last(), "Inserire il punto (e,n,q)");
    Digita("abc");
    EXPECT_EQ(Righe().last(), "Punto non valido - Reinserirlo");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, ComandoInserisciBlocco);
    Clic(20, 30);
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 2u);
    const struct { double X, Y; } attesi[] = {{5, 5}, {20, 30}};
    for (size_t i = 0; i < 2; ++i) {
        const InfoEntita& k = *StatoCAD.ListaEntita[i];
        EXPECT_NEAR(k.X1, attesi[i].X, Esatto);
        EXPECT_NEAR(k.Y1, attesi[i].Y, Esatto);
        EXPECT_NEAR(k.X2, 2, Esatto);
        EXPECT_NE(k.Operazione, 0);
    }
    EXPECT_NE(StatoCAD.ListaEntita[0]->Operazione, StatoCAD.ListaEntita[1]->Operazione);
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    Clic(40, 40);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 2u);
}

// F10 in the list shows and hides the listings; the listing of the block list names each
// record with its layer and main values.
TEST_F(GestioneBlocchiTest, Elenchi) {
    BloccoPunto(true);
    TFBlocchi& f = Apri("ImpostaBlocchi");
    EXPECT_TRUE(f.FileEnt->isHidden());
    QTest::keyClick(f.BoxBlocchi, Qt::Key_F10);
    EXPECT_FALSE(f.FileEnt->isHidden());
    EXPECT_FALSE(f.EditaEnt->isHidden());
    QTest::keyClick(f.BoxBlocchi, Qt::Key_F10);
    EXPECT_TRUE(f.EditaEnt->isHidden());
    QString errore;
    const QString file = ScriviElencoEntita(true, errore);
    EXPECT_EQ(file, StatoCAD.CartellaTemporanea + "LstBlock.Txt");
    QFile letto(file);
    ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(letto.readAll()),
              "E K       0           0.000           0.000 P\r\n"
              "E P       0           1.000           0.000\r\n"
              "E T       0           2.000           0.000 1\r\n");
}
