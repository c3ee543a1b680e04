#include "cad/files/CADDXF.h"
#include "cad/files/CADSalva.h"
#include "cad/files/TFinSalva.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "support/Ambiente.h"
#include "support/DisegnoCompleto.h"
#include "support/DisegnoVuoto.h"
#include "support/Ezdxf.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

class FinestraSalva : public TestConDisegno {
  protected:
    void Apri() {
        Finestra = std::make_unique<TFinSalva>();
        Finestra->show();
    }

    QStringList Scelte() const {
        QStringList scelte;
        for (const QComboBox* elenco : Finestra->Formati)
            scelte << elenco->currentText();
        return scelte;
    }

    std::unique_ptr<TFinSalva> Finestra;
};

// A profile record from its fields separated by blanks.
QString Profilo(const QString& campi) {
    return campi.split(' ').join(u'\u00A7');
}

// The plain save's format: the full dialect, text styles included.
const QStringList SceltePredefinite{"Esteso",        "Completo", "Esteso",          "Punto",
                                    "Esteso",        "Esteso",   "RGB 16M Colori",  "Automatico",
                                    "Aperte/chiuse", "Nessuna",  "Faccia3D esteso", "Completo",
                                    "Completo",      "Esteso"};

// With no profile chosen the dialog proposes the format a plain save writes: the drawing's
// styles are kept.
TEST_F(FinestraSalva, SenzaProfiliMostraIPredefiniti) {
    Apri();
    EXPECT_EQ(Finestra->ElencoCompatibili->count(), 0);
    EXPECT_EQ(Scelte(), SceltePredefinite);
    EXPECT_TRUE(Finestra->SalvareTutto->isChecked());
    EXPECT_EQ(Finestra->NumDecimali->value(), DecimaliDisegnoDXF);
    EXPECT_FALSE(Finestra->SalvaButton->isEnabled());
    EXPECT_TRUE(Finestra->Parametri->isHidden());
    Finestra->Espandi->click();
    EXPECT_FALSE(Finestra->Parametri->isHidden());
    EXPECT_FALSE(Finestra->Formati[13]->isVisible());
    Finestra->NomeF->setText("  ");
    EXPECT_FALSE(Finestra->SalvaButton->isEnabled());
    Finestra->NomeF->setText("a.dxf");
    EXPECT_TRUE(Finestra->SalvaButton->isEnabled());
}

TEST_F(FinestraSalva, RegistraEScegliProfili) {
    Apri();
    Finestra->Formati[6]->setCurrentIndex(3);
    // Typing a new name keeps the formats being prepared for it.
    QTest::keyClicks(Finestra->ElencoCompatibili->lineEdit(), "Acad");
    EXPECT_EQ(Finestra->Formati[6]->currentText(), "Nessuno");
    Finestra->RegistraButton->click();
    const FileIni ini(CartellaProgramma + "CAD.INI");
    EXPECT_EQ(ini.LeggiTesto("COMPATIBILITA", "Num"), "0");
    EXPECT_EQ(ini.LeggiTesto("COMPATIBILITA", "C0"), Profilo("Acad 0 1 0 0 0 0 3 2 1 0 0 1 1 1"));
    EXPECT_EQ(ini.LeggiTesto("COMPATIBILITA", "UltimaConf"), "0");
    Finestra.reset();

    // The next opening selects it; choosing a profile loads its formats.
    ScriviFile("CAD.INI", "[COMPATIBILITA]\nNum=1\nC0=" + Profilo("Acad 0 0 0 0 0 0 3") +
                              "\nC1=" + Profilo("Altro 2") + "\nUltimaConf=1\n");
    Apri();
    EXPECT_EQ(Finestra->ElencoCompatibili->currentText(), "Altro");
    EXPECT_EQ(Finestra->Formati[0]->currentText(), "AutoCAD");
    Finestra->ElencoCompatibili->setCurrentIndex(0);
    Finestra->ElencoCompatibiliChange(0);
    EXPECT_EQ(Finestra->Formati[0]->currentText(), "Esteso");
    EXPECT_EQ(Finestra->Formati[6]->currentText(), "Nessuno");
}

TEST_F(FinestraSalva, SovrascritturaRifiutataLasciaLaFinestraAperta) {
    StatoCAD.IntestazioneProgramma = "ZOV";
    AggiungiRecord(StatoCAD.ListaEntita, 'E', 'L').X2 = 1;
    StatoCAD.DisegnoModificato = true;
    const QString file = ScriviFile("vecchio.dxf", "vecchio");
    StatoCAD.ContatoreSelezionati = 2;
    Apri();
    EXPECT_TRUE(Finestra->SalvareSelezionate->isChecked());
    Finestra->SalvareTutto->setChecked(true);
    Finestra->NomeF->setText(file);
    Ui.Risposte.enqueue(IDNO);
    Finestra->SalvaButton->click();
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Il file esiste gia'. Sovrascrivere?");
    EXPECT_TRUE(Finestra->isVisible());
    QFile vecchio(file);
    ASSERT_TRUE(vecchio.open(QIODevice::ReadOnly));
    EXPECT_EQ(vecchio.readAll(), "vecchio");
    vecchio.close();
    EXPECT_TRUE(StatoCAD.DisegnoModificato);

    Ui.Risposte.enqueue(IDYES);
    Finestra->SalvaButton->click();
    EXPECT_FALSE(Finestra->isVisible());
    EXPECT_TRUE(Finestra->Salvato());
    EXPECT_EQ(StatoCAD.FileDisegno, file);
    EXPECT_EQ(Ui.Titolo, "ZOV - [" + file + "]");
    EXPECT_FALSE(StatoCAD.DisegnoModificato);
    ASSERT_TRUE(vecchio.open(QIODevice::ReadOnly));
    // The file says first the format it was written in.
    EXPECT_TRUE(
        vecchio.readAll().startsWith("999\r\nZOV formato 9 0,0,1,0,0,0,0,0,2,1,0,0,1,1,1\r\n"
                                     "0\r\nSECTION\r\n2\r\nHEADER\r\n"));
}

// A save under another name with the decimals the dialog proposes keeps a national-grid
// coordinate to its ninth decimal, as the plain save does: nothing is rounded to the
// millimetre unasked.
TEST_F(FinestraSalva, PrecisionePropostaComeNelSalvataggio) {
    InfoEntita& linea = AggiungiRecord(StatoCAD.ListaEntita, 'E', 'L');
    linea.X1 = 1512345.123456789, linea.Y1 = 5012345.987654321;
    linea.X2 = 1512346, linea.Y2 = 5012346;
    Apri();
    Finestra->NomeF->setText(CartellaProgramma + "altro.dxf");
    Finestra->SalvaButton->click();
    ASSERT_TRUE(Finestra->Salvato());
    const QStringList righe =
        QString::fromLatin1(ContenutoFile(CartellaProgramma + "altro.dxf")).split("\r\n");
    const qsizetype x = righe.indexOf("10", righe.indexOf("LINE"));
    ASSERT_GT(x, 0);
    EXPECT_NEAR(righe.value(x + 1).toDouble(), 1512345.123456789, 1e-9);
    EXPECT_EQ(righe.value(x + 2), "20");
    EXPECT_NEAR(righe.value(x + 3).toDouble(), 5012345.987654321, 1e-9);
}

// The file asked about is the one written: a name typed in other letters overwrites the
// file that exists instead of writing a second one beside it.
TEST_F(FinestraSalva, SovrascriveIlFileEsistenteConAltreMaiuscole) {
    AggiungiRecord(StatoCAD.ListaEntita, 'E', 'L').X2 = 1;
    const QString file = ScriviFile("vecchio.dxf", "vecchio");
    Apri();
    Finestra->NomeF->setText(CartellaProgramma + "VECCHIO.DXF");
    Ui.Risposte.enqueue(IDYES);
    Finestra->SalvaButton->click();
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_FALSE(QFile::exists(CartellaProgramma + "VECCHIO.DXF"));
    EXPECT_EQ(StatoCAD.FileDisegno, file);
    QFile scritto(file);
    ASSERT_TRUE(scritto.open(QIODevice::ReadOnly));
    EXPECT_TRUE(scritto.readAll().startsWith("999\r\nZOV formato "));
}

// The browse dialog's default extension: a name typed without one becomes a DXF.
TEST_F(FinestraSalva, SfogliaDaIlNomeConLEstensioneDXF) {
    const struct {
        QString Scelto, Atteso;
    } casi[] = {
        {"/disegni/pianta", "/disegni/pianta.dxf"},
        {"/disegni.old/pianta", "/disegni.old/pianta.dxf"},
        {"/disegni/pianta.DXF", "/disegni/pianta.DXF"},
        {"/disegni/pianta.txt", "/disegni/pianta.txt"},
    };
    Apri();
    for (const auto& caso : casi) {
        Ui.FileScelti.enqueue(caso.Scelto);
        Finestra->SfogliaButton->click();
        EXPECT_EQ(Finestra->NomeF->text(), caso.Atteso);
    }
    // Cancelled: the name stays.
    Finestra->SfogliaButton->click();
    EXPECT_EQ(Finestra->NomeF->text(), "/disegni/pianta.txt");
}

TEST_F(FinestraSalva, OpzioniNascosteMostranoSoloIlNome) {
    ScriviFile("CAD.INI", "[COMPATIBILITA]\nSaveDxfOptHide=1\n");
    Apri();
    EXPECT_TRUE(Finestra->GrNome->isVisible());
    EXPECT_FALSE(Finestra->GrComp->isVisible());
    EXPECT_FALSE(Finestra->GrEntita->isVisible());
}

// The dialog says which hatch format other programs read: the program's own records only in
// a version that has HATCH, which they are then written as.
TEST_F(FinestraSalva, NotaDeiTratteggiPerVersioneEFormato) {
    Apri();
    Finestra->Espandi->click();
    QComboBox* tratteggi = Finestra->Formati[4];
    QComboBox* versione = Finestra->Formati[9];
    const struct {
        int Tratteggi, Versione;
        const char* Nota;
    } casi[] = {
        {0, 0,
         "Tratteggi nel formato del programma: gli altri programmi li leggono solo "
         "\"Esploso\" o in una versione da AutoCAD 14"},
        {0, 2,
         "Tratteggi nel formato del programma: gli altri programmi li leggono solo "
         "\"Esploso\" o in una versione da AutoCAD 14"},
        {0, 3,
         "Tratteggi nel formato del programma: gli altri programmi li leggono solo "
         "\"Esploso\" o in una versione da AutoCAD 14"},
        {0, 4, "Tratteggi salvati come HATCH: letti da tutti i programmi"},
        {0, 5, "Tratteggi salvati come HATCH: letti da tutti i programmi"},
        {0, 12, "Tratteggi salvati come HATCH: letti da tutti i programmi"},
        {2, 2, "Tratteggi esplosi in linee: letti da tutti i programmi"},
        {1, 5, "Tratteggi non salvati"},
    };
    for (const auto& c : casi) {
        tratteggi->setCurrentIndex(c.Tratteggi);
        versione->setCurrentIndex(c.Versione);
        EXPECT_EQ(Finestra->NotaTratteggi->text(), c.Nota) << c.Tratteggi << " " << c.Versione;
        EXPECT_TRUE(Finestra->NotaTratteggi->isVisible());
    }
}

} // namespace

// The CAD.INI the program ships offers the profiles for DXF R12 and DXF 2000; the dialog
// still opens on the program's own formats, and choosing a profile sets its formats.
TEST_F(FinestraSalva, ProfiliDistribuitiPerR12E2000) {
    ASSERT_TRUE(QFile::copy(FileDistribuito("CAD.INI"), CartellaProgramma + "CAD.INI"));
    Apri();
    EXPECT_EQ(Finestra->ElencoCompatibili->currentIndex(), -1);
    EXPECT_EQ(Scelte(), SceltePredefinite);
    const struct {
        QString Nome;
        QStringList Formati;
    } profili[] = {
        {"DXF R12",
         {"AutoCAD", "Completo", "AutoCAD", "Punto", "Esploso", "Polilinea", "AutoCAD 256 Colori",
          "Automatico", "Aperte/chiuse", "AutoCAD 11-12-LT2", "Faccia3D Acad", "Completo",
          "Nessuno", "AutoCAD"}},
        {"DXF 2000",
         {"Esteso", "Completo", "AutoCAD", "Punto", "Esteso", "Polilinea", "Completo ACI+RBG",
          "Automatico", "Aperte/chiuse", "AutoCAD 2000-LT2000", "Faccia3D Acad", "Completo",
          "Completo", "AutoCAD"}},
    };
    ASSERT_EQ(Finestra->ElencoCompatibili->count(), 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(Finestra->ElencoCompatibili->itemText(k), profili[k].Nome);
        Finestra->ElencoCompatibili->setCurrentIndex(k);
        Finestra->ElencoCompatibiliChange(k);
        EXPECT_EQ(Scelte(), profili[k].Formati) << k;
    }
}

// "Salva" (F2) after "Salva Con Nome" writes the file again in the format it was saved in: the
// profile's DXF version and the precision given, as ezdxf reads them; a file the drawing was
// never saved as by the dialog takes the program's own dialect.
TEST_F(FinestraSalva, SalvaRiscriveNelFormatoDelSalvaConNome) {
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf is missing";
    ASSERT_TRUE(QFile::copy(FileDistribuito("CAD.INI"), CartellaProgramma + "CAD.INI"));
    CreaEntitaLinea(0, 0, 0, 1.23456789, 2, 0, {});
    const auto versione = [](const QString& file) {
        return QString::fromUtf8(EseguiScriptDati("versione_ezdxf.py", {file})).section('\t', 0, 0);
    };
    const struct {
        int Profilo;
        int Decimali;
        const char* Versione;
    } casi[] = {{1, 3, "AC1015"}, {0, 5, "AC1009"}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Versione);
        const QString file = CartellaProgramma + QString("disegno_%1.dxf").arg(caso.Versione);
        Apri();
        Finestra->ElencoCompatibili->setCurrentIndex(caso.Profilo);
        Finestra->ElencoCompatibiliChange(caso.Profilo);
        Finestra->NumDecimali->setValue(caso.Decimali);
        Finestra->NomeF->setText(file);
        Finestra->SalvaButton->click();
        ASSERT_TRUE(Finestra->Salvato());
        ASSERT_EQ(versione(file), caso.Versione);
        const QByteArray salvato = ContenutoFile(file);
        StatoCAD.DisegnoModificato = true;
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(SalvaDisegno());
        EXPECT_EQ(versione(file), caso.Versione);
        EXPECT_EQ(ContenutoFile(file), salvato);
    }
    // Opened from a file the dialog never wrote: the full dialect, as before.
    const QString altro = CartellaProgramma + "altro.dxf";
    ASSERT_TRUE(QFile::copy(CartellaProgramma + "disegno_AC1015.dxf", altro));
    StatoCAD.FileDisegno = altro;
    ASSERT_TRUE(SalvaDisegno());
    EXPECT_EQ(versione(altro), "AC1009");
}
