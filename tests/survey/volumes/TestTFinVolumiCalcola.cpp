// The volume register dialog over the real main window, offscreen, with scripted answers:
// the menu and the codes that open it, the first rows, the model columns by display name,
// the navigator's insert and delete, a computation and its report, Annulla and Ok with
// their files, and a register that cannot be opened.
#include "survey/volumes/TFinVolumiCalcola.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "print/StampaTesto.h"
#include "print/TFinStampaTesto.h"
#include "shell/CADCommandi.h"
#include "support/Ambiente.h"
#include "support/ApritoreFinto.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/FinestreStampa.h"
#include "support/LettoreDbf.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ModelloTabella.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <array>

namespace {

// Drives the volume register dialog through its real buttons and grid, and judges it by the files
// it leaves and the messages it gives. SetUp starts the main window and then installs the scripted
// interface Ui, so questions take their answers from Ui.Risposte and texts collect in Ui.Messaggi.
// A test first builds the job with Lavoro or LavoroGriglia, may fill the register with Registro,
// and then calls Apri. That order matters, because a register still held open elsewhere cannot be
// opened by the dialog. Results are read back from disk through Colonna or RecordDaFuori, or from
// the grid through Mostrato.
class DialogoVolumi : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        // Installed after Avvia, because starting the main window sets up an interface of its own,
        // which the scripted one has to replace.
        ImpostaInterfaccia(&Ui);
        ImpostaLavoroCorrente("ESEMPIO");
        StatoCAD.CartellaTesti = Cartella + "/OutTxt/";
        QDir().mkpath(StatoCAD.CartellaTesti);
        // Tests compare Testi() with complete lists, so a message left over from the start would
        // make them fail.
        Ui.Messaggi.clear();
    }
    void TearDown() override {
        // The dialog is built on the main window but owned by this unique_ptr, so it has to go
        // before the base class tears down what it stands on.
        Dialogo.reset();
        TestConFinestra::TearDown();
    }
    QString Lavori(const QString& nome) const { return GlobaliLavoro.CartellaLavori + nome; }
    QString Vep() const { return RisolviPercorso(Lavori("ESEMPIO.vep")); }

    // The job with `modelli` models named, no points, and the square's triangles: model 1 at
    // z = x, model 2 at 5 over [0, 10]^2.
    void Lavoro(int modelli) {
        const QString vew = RisolviPercorso(Lavori("ESEMPIO.vew"));
        ASSERT_EQ(CreaTabellaDaStruct("PUNTI", vew), 0);
        Tabella punti;
        ASSERT_TRUE(punti.Apri(vew));
        // One QUOTA column is added per turn until the table has the number asked for.
        // AggiungiModelloPunti answers with a negative number when it succeeds, hence the
        // comparison with zero.
        while (ContaModelliTabella(punti) < modelli)
            ASSERT_LT(AggiungiModelloPunti(punti, "ESEMPIO", true, 0, QuotaSconosciuta), 0);
        ASSERT_TRUE(punti.Chiudi());
        const char* nomi[] = {"Terreno", "Progetto", "Strato"};
        // Names exist for three models only; the second limit keeps m - 1 inside the array when
        // more are asked for.
        for (int m = 1; m <= modelli && m <= 3; ++m)
            ScriviNomeModello("ESEMPIO", nomi[m - 1], QStringLiteral("QUOTA%1").arg(m));
        // Each triangle: its model and the x, y of its corners; split along either diagonal.
        const struct {
            const char* Modello;
            double V[6];
        } triangoli[] = {{"QUOTA1", {0, 0, 10, 0, 10, 10}},
                         {"QUOTA1", {0, 0, 10, 10, 0, 10}},
                         {"QUOTA2", {0, 0, 10, 0, 0, 10}},
                         {"QUOTA2", {10, 0, 10, 10, 0, 10}}};
        Tabella t;
        ASSERT_TRUE(t.Apri(Lavori("ESEMPIO.vet")));
        // Emptied first, so that the volumes depend on these four triangles alone.
        ASSERT_TRUE(t.Azzera());
        for (const auto& n : triangoli) {
            const int r = t.Aggiungi();
            const bool terreno = QByteArray(n.Modello) == "QUOTA1";
            // Corner k goes to the fields ending in A, B or C. For the first triangle k = 1 gives
            // XB = 10 and YB = 0, and ZB = 10 because the terrain's height equals its x. The plane
            // z = x is therefore met exactly, with no rounding from the triangles.
            for (int k = 0; k < 3; ++k) {
                const QString v(QChar(u'A' + k));
                t.ScriviReale(r, "X" + v, n.V[2 * k]);
                t.ScriviReale(r, "Y" + v, n.V[2 * k + 1]);
                t.ScriviReale(r, "Z" + v, terreno ? n.V[2 * k] : 5.0);
            }
            t.ScriviTesto(r, "QUOTA", n.Modello);
        }
        ASSERT_TRUE(t.Chiudi());
    }
    // The job of two models over a square of `lato` metres in triangles of a metre: model 1 at
    // z = x, model 2 at 5; each model's squares split along another diagonal.
    void LavoroGriglia(int lato) {
        // Lavoro makes the points table and the two model names; only its triangles are replaced
        // here.
        Lavoro(2);
        Tabella t;
        ASSERT_TRUE(t.Apri(Lavori("ESEMPIO.vet")));
        ASSERT_TRUE(t.Azzera());
        const auto triangolo = [&](const char* modello, const std::array<double, 6>& v) {
            const int r = t.Aggiungi();
            for (int k = 0; k < 3; ++k) {
                const QString vertice(QChar(u'A' + k));
                t.ScriviReale(r, "X" + vertice, v[2 * k]);
                t.ScriviReale(r, "Y" + vertice, v[2 * k + 1]);
                t.ScriviReale(r, "Z" + vertice, QByteArray(modello) == "QUOTA1" ? v[2 * k] : 5.0);
            }
            t.ScriviTesto(r, "QUOTA", modello);
        };
        // Four triangles for each square metre, two per model: a side of 30 gives 900 squares and
        // 3600 triangles. The differing diagonals make the triangles of the two models cross, so
        // that each square breaks into several pieces.
        for (int i = 0; i < lato; ++i)
            for (int j = 0; j < lato; ++j) {
                const double x = i, y = j;
                triangolo("QUOTA1", {x, y, x + 1, y, x + 1, y + 1});
                triangolo("QUOTA1", {x, y, x + 1, y + 1, x, y + 1});
                triangolo("QUOTA2", {x, y, x + 1, y, x, y + 1});
                triangolo("QUOTA2", {x + 1, y, x + 1, y + 1, x, y + 1});
            }
        ASSERT_TRUE(t.Chiudi());
    }
    // The register with these rows of columns.
    void Registro(const std::vector<std::pair<QString, QString>>& righe) {
        Tabella t;
        ASSERT_TRUE(t.Apri(Vep()));
        ASSERT_TRUE(t.Azzera());
        for (const auto& [a, b] : righe) {
            // Only the two model fields are written. An empty string stands for a model not chosen
            // yet, and the result fields are left for the dialog to fill.
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "QUOTA_A", a);
            t.ScriviTesto(r, "QUOTA_B", b);
        }
        // The table must be closed before Apri: the dialog reports an error when somebody else has
        // the register open.
        ASSERT_TRUE(t.Chiudi());
    }
    void Apri() {
        Dialogo = std::make_unique<TFinVolumiCalcola>(Finestra.get());
        // FormShow loads the register and is called by hand before the window is shown. It returns
        // true even when the register cannot be opened, in which case the dialog comes up without
        // a grid model.
        ASSERT_TRUE(Dialogo->FormShow());
        Dialogo->show();
        QApplication::processEvents();
    }
    QTableView* Griglia() const { return Dialogo->GrigliaPiani; }
    void Vai(int riga, int colonna = 0) {
        // The buttons work on the grid's current row, so a test calls this before it clicks one of
        // them.
        Griglia()->setCurrentIndex(Griglia()->model()->index(riga, colonna));
    }
    // Picks or types a model in column 0 or 3 through the grid's pick list.
    void Scegli(int riga, int colonna, const QString& testo) {
        const QModelIndex cella = Griglia()->model()->index(riga, colonna);
        Griglia()->setCurrentIndex(cella);
        Griglia()->edit(cella);
        // indexWidget also returns the editor that edit() has just opened. It is null when the
        // cell did not open a pick list, which would make the next lines crash. The Return key at
        // the end is what commits the text to the register.
        auto* elenco = qobject_cast<QComboBox*>(Griglia()->indexWidget(cella));
        ASSERT_NE(elenco, nullptr);
        elenco->setCurrentText(testo);
        QTest::keyClick(elenco, Qt::Key_Return);
    }
    QStringList Colonna(const char* campo) const {
        QStringList valori;
        // Reads the file and not the grid's model, so a value counts only once it has reached the
        // disk. Tests call it after Ok.
        for (const auto& record : RecordDaFuori(Vep()))
            valori.append(record.value(campo));
        return valori;
    }
    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }
    QString Mostrato(int riga, int colonna) const {
        return Griglia()->model()->index(riga, colonna).data().toString();
    }

    InterfacciaScriptata Ui;
    std::unique_ptr<TFinVolumiCalcola> Dialogo;
};

} // namespace

TEST_F(DialogoVolumi, IlMenuEICodiciApronoIlRegistroConLeCoppieDelPrimoModello) {
    Lavoro(3);
    // Each of the three openings below is compared with this same content, so none may leave
    // anything behind for the next.
    const QByteArray prima = ContenutoFile(Vep());
    const auto apri = [&](const std::function<void()>& avvia) {
        // Set inside the handler, which has to be registered before avvia() opens the dialog.
        // Without the flag a command that opened nothing would pass, as the expectations in the
        // handler would never run.
        bool visto = false;
        QuandoAppareDialogo([](QWidget* w) { return w->objectName() == "FinVolumiCalcola"; },
                            [&](QWidget* w) {
                                auto* d = static_cast<TFinVolumiCalcola*>(w);
                                EXPECT_EQ(d->windowTitle(), "Calcolo volumi tra piani");
                                EXPECT_TRUE(d->windowState() & Qt::WindowMaximized);
                                // Three models give two rows, the first model against each of the
                                // others: Terreno with Progetto, then Terreno with Strato. Column
                                // 0 holds the first model of the pair and column 3 the second.
                                EXPECT_EQ(d->GrigliaPiani->model()->rowCount(), 2);
                                EXPECT_EQ(d->PannelloGenerale->text(),
                                          " Lavoro corrente: ESEMPIO - Linea corrente: 1/2");
                                const QAbstractItemModel* m = d->GrigliaPiani->model();
                                EXPECT_EQ(m->index(0, 0).data().toString(), "Terreno");
                                EXPECT_EQ(m->index(1, 3).data().toString(), "Strato");
                                EXPECT_EQ(m->headerData(6, Qt::Horizontal).toString(),
                                          "Vol. Sterro");
                                EXPECT_EQ(d->GrigliaPiani->columnWidth(11), 180);
                                visto = true;
                                d->AnnullaButton->click();
                            });
        avvia();
        EXPECT_TRUE(visto);
        // Annulla takes the first rows away again.
        EXPECT_EQ(ContenutoFile(Vep()), prima);
    };
    apri([&] { Finestra->findChild<QAction*>("VolumiCalcola")->trigger(); });
    // The numeric codes have to lead to the same dialog as the menu item.
    apri([] { EseguiComando(2206); });
    apri([] { EseguiComando(2610); });
    EXPECT_FALSE(QFile::exists(StatoCAD.CartellaTemporanea + "ESEMPIO.olp"));
}

TEST_F(DialogoVolumi, UnSoloModelloLasciaIlRegistroVuoto) {
    // A pair needs two models, so with one there is no first row to propose and the panel counts
    // 0/0.
    Lavoro(1);
    Apri();
    EXPECT_EQ(Griglia()->model()->rowCount(), 0);
    EXPECT_EQ(Dialogo->PannelloGenerale->text(), " Lavoro corrente: ESEMPIO - Linea corrente: 0/0");
}

TEST_F(DialogoVolumi, CalcolaScriveLaRigaEAnnullaRimetteIlRegistroComEra) {
    Lavoro(2);
    // A complete pair, a pair lacking its second model, and the first pair turned round. The first
    // and the last are computed; the middle one must be refused.
    Registro({{"QUOTA1", "QUOTA2"}, {"QUOTA1", ""}, {"QUOTA2", "QUOTA1"}});
    const QByteArray prima = ContenutoFile(Vep());
    Apri();
    Vai(0);
    Dialogo->CalcolaButton->click();
    Vai(2);
    Dialogo->CalcolaButton->click();
    EXPECT_TRUE(Testi().isEmpty()) << Testi().join('\n').toStdString();
    // The terrain is z = x and the design lies at 5, so the cut is where x runs from 5 to 10. Its
    // mean depth there is 2.5 over an area of 5 by 10, which makes 125, and cuts carry a minus
    // sign.
    EXPECT_EQ(Mostrato(0, 6).toDouble(), -125);
    // A row without its second model says so and changes nothing.
    Vai(1);
    Dialogo->CalcolaButton->click();
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile accedere ad uno degli "
                                   "strati/modelli specificato"});
    Dialogo->AnnullaButton->click();
    // Compared byte by byte: two rows had been computed before Annulla, and their results must be
    // gone from the file as well.
    EXPECT_EQ(ContenutoFile(Vep()), prima);
    EXPECT_FALSE(QFile::exists(StatoCAD.CartellaTemporanea + "ESEMPIO.olp"));
}

TEST_F(DialogoVolumi, OkTieneIRisultatiELeImpostazioni) {
    Lavoro(2);
    Registro({{"QUOTA1", "QUOTA2"}});
    Apri();
    // Three settings are moved to known values before Ok, so that the ini file can be checked for
    // each of them.
    Dialogo->NuovoLavoro->setChecked(false);
    Dialogo->GruppoTipoStampa->button(1)->click();
    Dialogo->CBCercaNumTrian->setCurrentIndex(3);
    Dialogo->CalcolaButton->click();
    Dialogo->OkButton->click();
    const auto record = RecordDaFuori(Vep());
    ASSERT_EQ(record.size(), 1);
    // Cut and fill balance: 125 on either side of x = 5, so SCARTO, their sum, is 0. The plan
    // areas are 5 by 10 = 50 each, the cut's again negative.
    EXPECT_EQ(record[0].value("STERRO"), "-125.0");
    EXPECT_EQ(record[0].value("RIPORTO"), "125.0");
    EXPECT_EQ(record[0].value("SCARTO"), "0.0");
    EXPECT_EQ(record[0].value("A2D_STER"), "-50.0");
    EXPECT_EQ(record[0].value("A2D_RIP"), "50.0");
    const FileIni ini(FileImpostazioniRilievo());
    // Each default differs from the value expected, so a key that was never written fails the
    // check instead of passing by chance.
    EXPECT_EQ(ini.LeggiIntero("VOLUMI", "TipoStampa", -1), 1);
    EXPECT_EQ(ini.LeggiIntero("VOLUMI", "CercaTriangOrig", -1), 3);
    EXPECT_FALSE(ini.LeggiBooleano("VOLUMI", "NuovoLavoro", true));
    EXPECT_TRUE(ini.EsisteChiave("EDITAINPUTMANUALE", "ConfCanc"));
    EXPECT_FALSE(QFile::exists(StatoCAD.CartellaTemporanea + "ESEMPIO.olp"));
}

TEST_F(DialogoVolumi, IModelliSiScelgonoPerNomeESopraSiScriveSopra) {
    Lavoro(2);
    Registro({{"QUOTA1", "QUOTA2"}, {"QUOTA9", "QUOTA2"}});
    Apri();
    // A model the job no longer has shows empty.
    EXPECT_EQ(Mostrato(1, 0), "");
    // Lower case is accepted: "sopra" is stored as SOPRA, and "progetto" finds the model Progetto
    // and stores its field name, QUOTA2.
    Scegli(0, 3, "sopra");
    Scegli(1, 0, "progetto");
    Scegli(1, 3, "nessuno"); // no such model: the field keeps its value
    Vai(0, 3);
    Griglia()->edit(Griglia()->currentIndex());
    auto* elenco = qobject_cast<QComboBox*>(Griglia()->indexWidget(Griglia()->currentIndex()));
    ASSERT_NE(elenco, nullptr);
    QStringList voci;
    for (int i = 0; i < elenco->count(); ++i)
        voci.append(elenco->itemText(i));
    // Column 3 offers the names of the job's models followed by the two fixed words, and not the
    // field names that the register stores.
    EXPECT_EQ(voci, (QStringList{"Terreno", "Progetto", "SOPRA", "SOTTO"}));
    // Moving to another cell leaves the pick list still open in column 3 before Ok is pressed.
    Vai(0, 0);
    Dialogo->OkButton->click();
    EXPECT_EQ(Colonna("QUOTA_A"), (QStringList{"QUOTA1", "QUOTA2"}));
    EXPECT_EQ(Colonna("QUOTA_B"), (QStringList{"SOPRA", "QUOTA2"}));
}

TEST_F(DialogoVolumi, InserireSpostaLeRigheECancellareChiede) {
    Lavoro(2);
    // Five different pairs, so that the final order shows which rows moved and which one went.
    Registro({{"QUOTA1", "QUOTA2"},
              {"QUOTA2", "QUOTA1"},
              {"QUOTA1", "SOPRA"},
              {"QUOTA1", "SOTTO"},
              {"QUOTA2", "SOPRA"}});
    Apri();
    Vai(2);
    Dialogo->findChild<QToolButton*>("NavInserisci")->click();
    // The new row takes the place of the current one and pushes the rest down. It stays current,
    // so the panel goes to 3 of 6.
    EXPECT_EQ(Griglia()->currentIndex().row(), 2);
    EXPECT_EQ(Dialogo->PannelloGenerale->text(), " Lavoro corrente: ESEMPIO - Linea corrente: 3/6");
    // Down on the last row appends nothing.
    Vai(5);
    QTest::keyClick(Griglia(), Qt::Key_Down);
    EXPECT_EQ(Griglia()->model()->rowCount(), 6);

    // The delete asks; No keeps the row, Yes takes it away.
    Vai(0);
    // Answers are queued before the key or click, because the question is asked while that call is
    // still running.
    Ui.Risposte.enqueue(IDNO);
    QTest::keyClick(Griglia(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Testi(), QStringList{"Eliminare la riga corrente?"});
    EXPECT_EQ(Griglia()->model()->rowCount(), 6);
    Ui.Risposte.enqueue(IDYES);
    Dialogo->findChild<QToolButton*>("NavElimina")->click();
    EXPECT_EQ(Griglia()->model()->rowCount(), 5);
    Dialogo->AppendButton->click();
    // Append adds at the end whatever row is current: after the delete five rows are left, so the
    // new one has index 5.
    EXPECT_EQ(Griglia()->currentIndex().row(), 5);
    Dialogo->OkButton->click();
    // The first pair was deleted, the blank second row is the one inserted at index 2 before that
    // delete, and the blank last row is the appended one.
    EXPECT_EQ(Colonna("QUOTA_A"), (QStringList{"QUOTA2", "", "QUOTA1", "QUOTA1", "QUOTA2", ""}));
    EXPECT_EQ(Colonna("QUOTA_B"), (QStringList{"QUOTA1", "", "SOPRA", "SOTTO", "SOPRA", ""}));
}

TEST_F(DialogoVolumi, LaRelazioneSulFoglioEApertaDalProgrammaDelDesktop) {
    Lavoro(2);
    Registro({{"QUOTA1", "QUOTA2"}});
    Apri();
    // Has to exist before the report is made, since it records the file that would otherwise go to
    // a desktop program.
    ApritoreFinto apritore;
    Dialogo->GruppoTipoStampa->button(2)->click();
    Dialogo->CBCercaNumTrian->setCurrentIndex(2);
    Ui.Risposte.enqueue(IDYES);
    Dialogo->MinimaButton->click();
    const QString xls = StatoCAD.CartellaTesti + "ESEMPIO_CalcoloVolumi.xls";
    EXPECT_EQ(apritore.AttendiRegistro().value(1), xls);
    const QStringList righe = QString::fromLatin1(ContenutoFile(xls)).split("\r\n");
    // Guards the fixed indexes below, the highest of which is 10.
    ASSERT_GT(righe.size(), 12);
    EXPECT_EQ(righe[3], "Terreno");
    EXPECT_EQ(righe[4], " e ");
    EXPECT_EQ(righe[5], "Progetto");
    EXPECT_TRUE(righe[10].startsWith("1A\t")) << righe[10].toStdString();

    // The register listings go to the print dialog.
    Dialogo->StampaTabellaButton->click();
    Dialogo->StampaAreeButton->click();
    ASSERT_EQ(Ui.StampeTesto.size(), 2);
    EXPECT_TRUE(Ui.StampeTesto[0].Righe.first().startsWith("§S§5"));
    EXPECT_TRUE(Ui.StampeTesto[1].Righe.first().startsWith("§S§11"));
    // Calcola was never clicked and Registro wrote no results, so these figures come from the
    // clicks above. The listing shows four decimals, where the register file keeps one.
    EXPECT_EQ(Ui.StampeTesto[0].Righe.last(), "§Terreno§Progetto§-125.0000§125.0000§0.0000§");
}

// Without a printer the prism report "su stampante" and both listings open the print
// dialog as "Crea PDF" does, each proposing its own file, the file exports kept.
TEST_F(DialogoVolumi, SenzaStampanteLeStampeOffronoIlPdf) {
    Lavoro(2);
    Registro({{"QUOTA1", "QUOTA2"}});
    Apri();
    // Changed after the dialog is open, so the printer's absence must be noticed when a print is
    // asked for.
    Ui.StampantePresente = false;
    Dialogo->GruppoTipoStampa->button(0)->click();
    Dialogo->MinimaButton->click();
    Dialogo->StampaTabellaButton->click();
    Dialogo->StampaAreeButton->click();
    // In the order of the three clicks above, so each print is matched with the file name that
    // belongs to it.
    const QString attesi[] = {"ESEMPIO_CalcoloVolumi", "ESEMPIO_Volumi", "ESEMPIO_Aree"};
    ASSERT_EQ(Ui.StampeTesto.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Ui.StampeTesto[i].Pdf) << i;
        EXPECT_TRUE(Ui.StampeTesto[i].SenzaStampante) << i;
        EXPECT_EQ(Ui.StampeTesto[i].FilePdf, attesi[i]) << i;
    }
}

TEST_F(DialogoVolumi, UnRegistroOccupatoLoDiceELaFinestraRestaSenza) {
    Lavoro(2);
    // Held open until the end of the test, so the dialog finds the register taken for its whole
    // life.
    Tabella occupato;
    ASSERT_TRUE(occupato.Apri(Vep()));
    Apri();
    EXPECT_EQ(Testi(), QStringList{"Errore durante l'apertura del lavoro\n(Il file " + Vep() +
                                   " è già aperto, da questo o da un altro programma)"});
    EXPECT_EQ(Griglia()->model(), nullptr);
    EXPECT_EQ(Dialogo->PannelloGenerale->text(), " Lavoro corrente: ESEMPIO - Linea corrente: 0/0");
    // With no register there is no current row either; the button must answer with a message, the
    // same as for an incomplete pair.
    Dialogo->CalcolaButton->click();
    EXPECT_EQ(Testi().last(),
              "Attenzione: impossibile accedere ad uno degli strati/modelli specificato");
    Dialogo->AnnullaButton->click();
    EXPECT_FALSE(QFile::exists(StatoCAD.CartellaTemporanea + "ESEMPIO.olp"));
}

TEST_F(DialogoVolumi, LaRimozioneDeiTriangoliPiattiChiedeDalPulsante) {
    Lavoro(2);
    Apri();
    Ui.Risposte.enqueue(IDNO);
    Dialogo->SBEliminaTriA0->click();
    // After No the question is the only message: no removal is reported.
    EXPECT_EQ(Testi(), QStringList{"Eliminare tutti i triangoli con area piana uguale a 0 su "
                                   "tutte le quote?"});
    // Yes: the removal runs and the dialog tells what it did.
    Ui.Risposte.enqueue(IDYES);
    Dialogo->SBEliminaTriA0->click();
    // The question refused, the question accepted and the final report. The scripted interface
    // keeps them in order, so the two questions can be compared.
    ASSERT_EQ(Testi().size(), 3);
    EXPECT_EQ(Testi()[1], Testi()[0]);
    EXPECT_TRUE(Testi()[2].startsWith("Operazione terminata!")) << Testi()[2].toStdString();
}

namespace {

// The volume dialog with the real print dialog, offscreen.
class DialogoVolumiConStampa : public DialogoVolumi {
  protected:
    // The base class installs Ui, which is then replaced. From here on answers and messages belong
    // to Finestre, and Testi(), which reads Ui, no longer sees them.
    void SetUp() override {
        DialogoVolumi::SetUp();
        Finestre.Messaggi.clear();
        ImpostaInterfaccia(&Finestre);
    }
    InterfacciaConFinestre Finestre;
};

} // namespace

// "Relazione estesa" of a job of thousands of pieces, printed: Esc while the print dialog
// measures the report and Yes to the question take the user back to the register as it was,
// nothing printed and no file written. Without Esc the print dialog opens on the same report.
TEST_F(DialogoVolumiConStampa, EscNellaRelazioneEstesaTornaAlRegistroSenzaScrivere) {
    // 30 metres a side makes 3600 triangles, enough for a report longer than RigheAttesaRapporto,
    // which is checked below.
    LavoroGriglia(30);
    Registro({{"QUOTA1", "QUOTA2"}});
    Apri();
    Dialogo->GruppoTipoStampa->button(0)->click();
    Dialogo->CalcolaButton->click();
    // Taken after Calcola, so it already holds the results; the report must not alter them.
    const QByteArray registro = ContenutoFile(Vep());
    const QStringList testi = QDir(StatoCAD.CartellaTesti).entryList(QDir::Files);
    // Names the wait phase in which Esc is to be pressed. It is cleared once used, so an empty
    // string afterwards proves that the phase was reached and polled.
    Finestre.EscInFase = "Impaginazione del rapporto";
    Finestre.Risposte.enqueue(IDYES);
    Dialogo->EstesaButton->click();
    EXPECT_TRUE(Finestre.EscInFase.isEmpty()) << "no poll while measuring";
    ASSERT_EQ(Finestre.StampeTesto.size(), 1);
    // The report is recorded even though its printing was abandoned, and is kept for comparison
    // with the second run.
    const QStringList relazione = Finestre.StampeTesto[0].Righe;
    EXPECT_GT(relazione.size(), RigheAttesaRapporto);
    ASSERT_EQ(Finestre.Messaggi.size(), 1);
    EXPECT_EQ(Finestre.Messaggi[0].Testo, "Terminare l'operazione?");
    // The interrupted wait must leave neither its own window nor a modal one, or the user could
    // not get back to the register.
    EXPECT_FALSE(Finestre.FinestraAttesa);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Dialogo->isVisible());
    EXPECT_EQ(Griglia()->model()->rowCount(), 1);
    EXPECT_EQ(ContenutoFile(Vep()), registro);
    EXPECT_EQ(QDir(StatoCAD.CartellaTesti).entryList(QDir::Files), testi);
    EXPECT_FALSE(QFile::exists(FileImpostazioniStampa()));

    QString adattamento;
    // Registered only now, so that it meets the dialog of the second click; the first click must
    // never get as far as opening one.
    QuandoAperto<TFinStampaTesto>([&](TFinStampaTesto& stampa) {
        adattamento = stampa.LbAdattamento->text();
        stampa.AnnullaButton->click();
    });
    Finestre.Messaggi.clear();
    Dialogo->EstesaButton->click();
    ASSERT_EQ(Finestre.StampeTesto.size(), 2);
    EXPECT_EQ(Finestre.StampeTesto[1].Righe, relazione);
    EXPECT_TRUE(Finestre.Messaggi.isEmpty());
    EXPECT_TRUE(adattamento.contains("(carattere di 7.0 pt)")) << adattamento.toStdString();
    EXPECT_EQ(ContenutoFile(Vep()), registro);
}
