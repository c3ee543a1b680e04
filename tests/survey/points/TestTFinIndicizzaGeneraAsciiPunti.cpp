// The re-indexing, renumbering and ASCII export window over the real main window, offscreen,
// with scripted answers, on the sample job's tables rewritten by the test: the menu items
// that open it, its two panels, Ok and Annulla with their files, and the files it writes,
// read back by python3-dbfread and Python's csv module.
#include "survey/points/TFinIndicizzaGeneraAsciiPunti.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreCsv.h"
#include "support/LettoreDbf.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/ModelloPunti.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>

namespace {

// Fixture for the re-indexing and export window. A test first rewrites the sample job on disk with
// Lavoro, then opens the window with Apri and works its real buttons. Results are read back from
// the files with Colonna, Linee and Triangoli, so they show what was saved and not just what the
// window holds. Ui supplies the answers and collects the messages.
class FinestraIndicizza : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        ImpostaInterfaccia(&Ui);
        ImpostaLavoroCorrente("ESEMPIO");
        // Messages raised while the main window and the job were set up are dropped here, so a
        // later comparison of Testi() with an exact list counts just what the test itself caused.
        Ui.Messaggi.clear();
    }
    void TearDown() override {
        // The window was built on the main window, so it is released first, while the main window
        // is still there for its destructor.
        Finestra_.reset();
        TestConFinestra::TearDown();
    }
    static QString File(const char* estensione) {
        return RisolviPercorso(GlobaliLavoro.CartellaLavori + "ESEMPIO" + estensione);
    }
    // The job's points replaced by these, with `modelli` models with notes and then
    // `senzaNota` models without; its lines and triangles by these.
    static void Lavoro(int modelli, std::initializer_list<PuntoProva> punti,
                       std::initializer_list<LineaProva> linee = {},
                       std::initializer_list<TriangoloProva> triangoli = {}, int senzaNota = 0) {
        // Builds the points table anew from the PUNTI structure; 0 means success. A failing ASSERT
        // here leaves this helper and not the calling test, which would go on with a half-written
        // job.
        ASSERT_EQ(CreaTabellaDaStruct("PUNTI", File(".vew")), 0);
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vew")));
        // Models that the fresh table already holds count towards `modelli`, so the loop adds what
        // is lacking. AggiungiModelloPunti reports success with a value below zero, hence
        // ASSERT_LT.
        while (ContaModelliTabella(t) < modelli)
            ASSERT_LT(AggiungiModelloPunti(t, "ESEMPIO", true, 0, QuotaSconosciuta), 0);
        for (int m = 0; m < senzaNota; ++m)
            ASSERT_LT(AggiungiModelloPunti(t, "ESEMPIO", false, 0, QuotaSconosciuta), 0);
        ScriviPuntiProva(t, punti);
        ASSERT_TRUE(t.Chiudi());
        // Lines and triangles are emptied even when no new ones are given: the sample job's own
        // would name points that the new table no longer has. Each table goes out of scope before
        // the writers below get the same path.
        for (const char* e : {".vec", ".vet"}) {
            Tabella vuota;
            ASSERT_TRUE(vuota.Apri(File(e)));
            ASSERT_TRUE(vuota.Azzera());
        }
        ScriviLineeProva(File(".vec"), linee);
        ScriviTriangoliProva(File(".vet"), triangoli);
    }
    void Apri(int tag) {
        // make_unique builds the new window before the assignment destroys the old one, so a test
        // that opens two in a row ends the first with Ok or Annulla beforehand.
        Finestra_ = std::make_unique<TFinIndicizzaGeneraAsciiPunti>(tag, Finestra.get());
        ASSERT_TRUE(Finestra_->FormShow());
        Finestra_->show();
        QApplication::processEvents();
    }
    static QStringList Colonna(const char* estensione, const QString& campo) {
        return RecordUnitiDaFuori(File(estensione), {campo}, "");
    }
    static QStringList Linee() { return LineeDaFuori(File(".vec")); }
    static QStringList Triangoli() { return TriangoliDaFuori(File(".vet")); }
    static QMap<QString, QByteArray> Tabelle() {
        return ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "ESEMPIO");
    }
    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }
    static QStringList Copie() {
        // The window's safety copies of the job's tables in the temporary folder. The tests expect
        // this list to be empty after Ok as well as after Annulla.
        return QDir(StatoCAD.CartellaTemporanea).entryList({"ESEMPIO*.ol*"}, QDir::Files);
    }
    // The grid's names, top to bottom.
    QStringList NomiNellaGriglia() const {
        QStringList nomi;
        // The column is looked up by field name, so the helper does not depend on where the
        // table's structure puts NUM. The names come from the grid's model, in the order the user
        // sees.
        const int colonna = Finestra_->ApolloPunti.PosizioneCampo("NUM");
        for (int r = 0; r < Finestra_->Modello()->rowCount(); ++r)
            nomi << Finestra_->Modello()->index(r, colonna).data().toString();
        return nomi;
    }
    void Indicizza(const QString& voce) {
        for (QAbstractButton* b : Finestra_->GruppoTipoIndice->buttons())
            if (b->text() == voce)
                b->click();
        // A label that matches no button clicks nothing and leaves the previous choice checked;
        // this assertion stops the helper before it would index by the wrong key.
        ASSERT_EQ(Finestra_->GruppoTipoIndice->checkedButton()->text(), voce);
        Finestra_->Indicizzabutton->click();
    }
    // Chooses the file of the export as the save dialog would.
    void Sfoglia(const QString& file) {
        // The answer is queued before the click because the click asks for the file at once and
        // takes it from the queue.
        Ui.FileScelti.enqueue(file);
        Finestra_->SfogliaButton->click();
    }
    void Genera(int esporta, int formato) {
        Finestra_->EsportaCome->button(esporta)->click();
        Finestra_->FormatoFile->button(formato)->click();
        Finestra_->GeneraButton->click();
    }

    InterfacciaScriptata Ui;
    std::unique_ptr<TFinIndicizzaGeneraAsciiPunti> Finestra_;
};

} // namespace

TEST_F(FinestraIndicizza, IlMenuApreLaFinestraPerRinumerareOPerEsportare) {
    Lavoro(2, {{"1", 0, 0, {10}}});
    ScriviNomeModello("ESEMPIO", "Terreno", "QUOTA1");
    ScriviNomeModello("ESEMPIO", "nota bene", "QUOTA2");
    const auto prima = Tabelle();
    struct Caso {
        const char* Voce;
        QString Titolo;
        bool Rinumera;
    };
    const Caso casi[] = {
        {"PianoQuotatoIndicizzaRinumeraPunti", "Indicizzazione/Rinumerazione Punti", true},
        {"PianoQuotatoGeneraFileAscii", "Genera File Ascii", false},
    };
    for (const Caso& caso : casi) {
        bool visto = false;
        // The handler is set before the menu item is triggered, since the dialog opens and closes
        // inside trigger(). It must end with the click on Annulla, otherwise trigger() would not
        // return.
        QuandoAppareDialogo(
            [](QWidget* w) { return w->objectName() == "FinIndicizzaGeneraAsciiPunti"; },
            [&](QWidget* w) {
                auto* f = static_cast<TFinIndicizzaGeneraAsciiPunti*>(w);
                EXPECT_EQ(f->windowTitle(), caso.Titolo);
                EXPECT_EQ(f->PannelloIndicizzaRinumera->isVisible(), caso.Rinumera);
                EXPECT_EQ(f->PannelloGeneraAscii->isVisible(), !caso.Rinumera);
                QStringList pagine;
                for (int i = 0; i < f->Pagine->count(); ++i)
                    pagine << f->Pagine->tabText(i);
                EXPECT_EQ(pagine, (QStringList{"Vista totale", "Terreno", "nota bene"}));
                EXPECT_TRUE(f->PannelloGenerale->text().startsWith(
                    " Lavoro corrente: ESEMPIO - Linea corrente: "));
                EXPECT_TRUE(f->PannelloGenerale->text().endsWith("/1"));
                EXPECT_FALSE(
                    f->GrigliaPunti->model()->flags(f->GrigliaPunti->model()->index(0, 0)) &
                    Qt::ItemIsEditable);
                visto = true;
                f->AnnullaButton->click();
            });
        Finestra->findChild<QAction*>(caso.Voce)->trigger();
        EXPECT_TRUE(visto) << caso.Voce;
    }
    EXPECT_EQ(Tabelle(), prima);
    EXPECT_TRUE(Copie().isEmpty());

    Apri(0);
    QStringList voci;
    for (QAbstractButton* b : Finestra_->GruppoTipoIndice->buttons())
        voci << b->text();
    // Five fixed entries, then two for each model, its name and "Nota" with its name: 5 + 2 x 2 =
    // 9. The model called "nota bene" therefore gives both "nota bene" and "Nota nota bene".
    EXPECT_EQ(voci, (QStringList{"Annulla indici", "Nome punto", "Descrizione", "Coordinata Est",
                                 "Coordinata Nord", "Terreno", "Nota Terreno", "nota bene",
                                 "Nota nota bene"}));
    EXPECT_EQ(Finestra_->GruppoTipoIndice->checkedId(), 0);
    EXPECT_FALSE(Finestra_->NomeModelloRin->isEnabled());
    Finestra_->RGStratoRin->button(1)->click();
    EXPECT_TRUE(Finestra_->NomeModelloRin->isEnabled());
    Finestra_->AnnullaButtonClick();

    Ui.Messaggi.clear();
    // A tag that the window does not know still gets through FormShow: the message is given, the
    // title says so and neither panel is shown. Annulla then leaves no copies behind.
    Apri(5);
    EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: Operazione sconosciuta!!"});
    EXPECT_EQ(Finestra_->windowTitle(), "Operazione sconosciuta");
    EXPECT_FALSE(Finestra_->PannelloIndicizzaRinumera->isVisible());
    EXPECT_FALSE(Finestra_->PannelloGeneraAscii->isVisible());
    Finestra_->AnnullaButtonClick();
    EXPECT_TRUE(Copie().isEmpty());
}

TEST_F(FinestraIndicizza, RinumeraELeLineeSeguonoAnnullaRimetteLeTabelle) {
    Lavoro(1, {{"2", 1, 1, {5}}, {"1", 2, 2, {6}}, {"x", 3, 3, {7}}}, {{"2", "1"}},
           {{"2", "1", "x"}});
    const auto prima = Tabelle();
    Apri(0);
    Finestra_->RinumeraButton->click();
    EXPECT_EQ(Colonna(".vew", "NUM"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Linee(), QStringList{"1-2"});
    EXPECT_EQ(Triangoli(), QStringList{"1,2,3"});
    EXPECT_EQ(NomiNellaGriglia(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Finestra_->ColonnaOrdinamento(), "NUM");
    const QModelIndex nome =
        Finestra_->Modello()->index(0, Finestra_->ApolloPunti.PosizioneCampo("NUM"));
    // The renumbered column is drawn with this background, which marks it as the ordering column
    // reported by ColonnaOrdinamento.
    EXPECT_EQ(nome.data(Qt::BackgroundRole).value<QColor>(), QColor(0, 128, 128));

    Finestra_->Carattere->setText("P");
    Finestra_->RinumeraButton->click();
    EXPECT_EQ(Colonna(".vew", "NUM"), (QStringList{"P1", "P2", "P3"}));
    EXPECT_EQ(Linee(), QStringList{"P1-P2"});
    EXPECT_EQ(Triangoli(), QStringList{"P1,P2,P3"});
    EXPECT_EQ(Testi(), QStringList());
    Finestra_->AnnullaButton->click();
    // One Annulla undoes both renumberings, back to the bytes read before the window was opened.
    EXPECT_EQ(Tabelle(), prima);
    EXPECT_TRUE(Copie().isEmpty());
}

TEST_F(FinestraIndicizza, UnaRinumerazioneRifiutataNonCambiaNullaEOkTiene) {
    // Point "1" has no quota, so the choice of a single model leaves it out. Without a prefix "A"
    // would become "1" and clash with it, and the whole run is refused, including the harmless
    // change of "C".
    Lavoro(1, {{"A", 1, 1, {5}}, {"1", 2, 2, {}}, {"C", 3, 3, {7}}}, {{"A", "C"}});
    const auto prima = Tabelle();
    Apri(0);
    Finestra_->RGStratoRin->button(1)->click();
    Finestra_->RinumeraButton->click();
    EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: Il nuovo nome 1 del punto alla linea 1 è il nome "
                                   "del punto alla linea 2, che non viene rinumerato!\nNessun "
                                   "punto è stato rinumerato."});
    EXPECT_EQ(Tabelle(), prima);
    EXPECT_EQ(Finestra_->ColonnaOrdinamento(), "");
    EXPECT_EQ(NomiNellaGriglia(), (QStringList{"A", "1", "C"}));

    Finestra_->Carattere->setText("S");
    Finestra_->RinumeraButton->click();
    Finestra_->OkButton->click();
    // With the prefix there is no clash. The number follows the row and advances over the skipped
    // point too, so the third row becomes S3 and not S2.
    EXPECT_EQ(Colonna(".vew", "NUM"), (QStringList{"S1", "1", "S3"}));
    EXPECT_EQ(Linee(), QStringList{"S1-S3"});
    EXPECT_TRUE(Copie().isEmpty());
    const FileIni ini(FileImpostazioniRilievo());
    for (const char* chiave : {"ConfCanc", "NomeFont", "DimFont", "StileFont"})
        EXPECT_TRUE(ini.EsisteChiave("EDITAINPUTMANUALE", chiave)) << chiave;
}

TEST_F(FinestraIndicizza, IndicizzaPerNomeAnnullaIndiciERinumeraInOrdineDiChiave) {
    // Names, East and North give different orders: by name A, B, C; by North A (1), B (2), C (3),
    // the reverse of East. The rows start as C, A, B, which is the order "Annulla indici" must
    // bring back.
    Lavoro(1, {{"C", 1, 3, {5}}, {"A", 3, 1, {6}}, {"B", 2, 2, {7}}}, {{"C", "A"}});
    Apri(0);
    Indicizza("Nome punto");
    EXPECT_EQ(NomiNellaGriglia(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(Colonna(".vew", "NUM"), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(Finestra_->ColonnaOrdinamento(), "NUM");
    Indicizza("Annulla indici");
    EXPECT_EQ(Colonna(".vew", "NUM"), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(Finestra_->ColonnaOrdinamento(), "");
    Indicizza("Coordinata Nord");
    Finestra_->RinumeraButton->click();
    EXPECT_EQ(Colonna(".vew", "NORD"), (QStringList{"1.0", "2.0", "3.0"}));
    EXPECT_EQ(Colonna(".vew", "NUM"), (QStringList{"1", "2", "3"}));
    // Numbering follows the current key. By North, A becomes 1 and C becomes 3, so the line C-A is
    // now 3-1.
    EXPECT_EQ(Linee(), QStringList{"3-1"});
    EXPECT_EQ(Testi(), QStringList());
    EXPECT_EQ(Finestra_->Pagine->count(), 2);
    EXPECT_FALSE(QFile::exists(StatoCAD.CartellaTemporanea + "IND_XXX2.TMP"));
}

TEST_F(FinestraIndicizza, EsportaNeiFormatiLettiDaPython) {
    Lavoro(1, {{"P1", 100.5, 200, {12.35}}}, {}, {}, 1);
    {
        // The note is written straight into the table, which is closed again before the window
        // opens the job. It belongs to the first model; the second has no note column.
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vew")));
        ASSERT_TRUE(t.ScriviTesto(0, "NOTA1", "TREE"));
        ASSERT_TRUE(t.Chiudi());
    }
    Apri(10);
    EXPECT_EQ(Finestra_->NomeDirectory->text(), StatoCAD.CartellaTesti);
    EXPECT_FALSE(Finestra_->GeneraButton->isEnabled());
    EXPECT_EQ(Finestra_->EsportaCome->checkedId(), 1);
    EXPECT_EQ(Finestra_->FormatoFile->checkedId(), 0);
    EXPECT_TRUE(Finestra_->NomeModello->isEnabled());
    // Without an extension the file takes ".asc".
    Sfoglia(Cartella + "uscita/punti");
    EXPECT_EQ(Finestra_->NomeLavoro->text(), "punti.asc");
    EXPECT_TRUE(Finestra_->GeneraButton->isEnabled());
    // The folder "uscita" does not exist yet, so the export is refused with a message. The window
    // stays usable, and the same choice works once the folder is made.
    Genera(1, AsciiNumEstNordQuota);
    EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: La directory specificata non esiste"});
    ASSERT_TRUE(QDir().mkpath(Cartella + "uscita"));
    const QString file = Cartella + "uscita/punti.asc";
    struct Caso {
        int Esporta, Formato;
        QChar Separatore;
        QStringList Riga;
    };
    // Choice 1 writes the quota of one model, choice 0 those of both. The last row therefore has
    // 12.35 followed by 999999.999, the value of the second model's unset quota, and one more
    // empty field at its end.
    const Caso casi[] = {
        {1, AsciiNumEstNordQuota, u',', {"P1", "100.5", "200", "12.35"}},
        {1, AsciiVirgoleNota, u',', {"2", "P1", "100.5", "200", "12.35", "0", "TREE", ""}},
        {1, AsciiBarreNota, u'|', {"2", "P1", "100.5", "200", "12.35", "0", "TREE", ""}},
        {0,
         AsciiVirgoleNota,
         u',',
         {"2", "P1", "100.5", "200", "12.35", "999999.999", "0", "TREE", "", ""}},
    };
    for (const Caso& caso : casi) {
        Ui.Messaggi.clear();
        Genera(caso.Esporta, caso.Formato);
        EXPECT_EQ(Testi(), QStringList());
        // The four exports go to the same file and one row is expected after each, so an export
        // must replace the earlier content and not append to it.
        EXPECT_EQ(RigheCsvDaFuori(file, caso.Separatore), QList<QStringList>{caso.Riga})
            << caso.Formato;
    }
    EXPECT_EQ(ContenutoFile(file), "2,P1,100.5,200,12.35,999999.999,0,TREE,,\n");
    const FileIni ini(FileImpostazioniRilievo());
    // The settings are read before Ok is clicked: folder, choice and format are already stored by
    // then, with the values of the last export.
    EXPECT_EQ(ini.LeggiTesto("GENERAASCII", "DirAscii", ""), Cartella + "uscita/");
    EXPECT_EQ(ini.LeggiIntero("GENERAASCII", "EsportaCome", -1), 0);
    EXPECT_EQ(ini.LeggiIntero("GENERAASCII", "FormatoFile", -1), AsciiVirgoleNota);
    Finestra_->OkButton->click();

    // The next opening starts from the settings.
    Apri(10);
    EXPECT_EQ(Finestra_->NomeDirectory->text(), Cartella + "uscita/");
    EXPECT_EQ(Finestra_->EsportaCome->checkedId(), 0);
    EXPECT_FALSE(Finestra_->NomeModello->isEnabled());
    EXPECT_EQ(Finestra_->FormatoFile->checkedId(), AsciiVirgoleNota);
    Finestra_->AnnullaButton->click();
}
