// The plan command through the real main window, offscreen: the dialog and its checks, the
// plan saved as ND_/TAV_ DXF and read back by python3-ezdxf, the sheet of plans side by
// side, the new-drawing modes, the overwrite question, and the refusals that leave the
// drawing as it was.
#include "survey/points/TFinDisegnaPlanimetriaPunti.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "shell/CADCommandi.h"
#include "support/Dialoghi.h"
#include "support/Ezdxf.h"
#include "support/FinestraDiProva.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELDisegnaPianoQuotato.h"
#include "survey/points/VELDisegnaPlanimetriaPunti.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <functional>
#include <vector>

namespace {

// Builds a small job with named elevation models, runs the plan command on it, and checks the
// drawing in memory, the saved DXF, the settings and the messages. A first argument of 0 makes the
// command open its dialog, which a callback registered beforehand must answer; a model number runs
// it silently from the settings file. The fixture holds the job builder, the dialog runner and the
// readers of the drawing. The tests share the global drawing and job state, so a job has to be
// created and the settings written before the command runs.
struct Punto {
    QString Num;
    double Est, Nord;
    std::vector<double> Quote; // per model; missing ones unknown
};

// A flat copy of the entity fields the tests look at. Altezza is the distance between the entity's
// two points, which for a text is its height; for other types it has no such meaning.
struct Disegnata {
    char Tipo;
    QString Layer;
    double X, Y, Z;
    double Altezza;
    QString Testo;
};

// The tests reach the drawing through the global StatoCAD, while messages and answers go through
// Ui, which the fixture owns and installs for each test.
class PianoQuotatoTest : public TestConFinestra {
  protected:
    // The scripted interface is installed after the window has started, so Ui records what the
    // test itself causes. Clearing the modified flag makes each test begin with a drawing that
    // counts as unchanged.
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        ImpostaInterfaccia(&Ui);
        StatoCAD.DisegnoModificato = false;
    }

    // A job CAVA with models named `nomi` (QUOTA1, QUOTA2 ...) and the points.
    static void Lavoro(const QStringList& nomi, const std::vector<Punto>& punti) {
        // A failed ASSERT in this function leaves only the function: the calling test records the
        // failure but goes on with an incomplete job.
        QString percorso = GlobaliLavoro.CartellaLavori + "CAVA.VEW";
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        GlobaliLavoro.NomeLavoro = "CAVA";
        Tabella tabella;
        ASSERT_TRUE(tabella.Apri(FilePunti()));
        // Model columns are added until there is one per name. A negative return counts as success
        // here, and new columns start with the unknown elevation.
        while (ContaModelliTabella(tabella) < nomi.size())
            ASSERT_LT(AggiungiModelloPunti(tabella, "CAVA", true, 0, QuotaSconosciuta), 0);
        // Names are tied to columns by position counted from 1, so nomi[0] belongs to QUOTA1.
        for (qsizetype i = 0; i < nomi.size(); ++i)
            ASSERT_TRUE(ScriviNomeModello("CAVA", nomi[i], "QUOTA" + QString::number(i + 1)));
        for (const Punto& p : punti) {
            const int r = tabella.Aggiungi();
            tabella.ScriviTesto(r, "NUM", p.Num);
            tabella.ScriviReale(r, "EST", p.Est);
            tabella.ScriviReale(r, "NORD", p.Nord);
            // A point with fewer elevations than models gets the unknown value in the rest: with
            // two models, {12} gives QUOTA1 = 12 and QUOTA2 unknown. Such a point is not drawn for
            // that model.
            for (qsizetype m = 0; m < nomi.size(); ++m)
                tabella.ScriviReale(r, "QUOTA" + QString::number(m + 1),
                                    m < qsizetype(p.Quote.size()) ? p.Quote[size_t(m)]
                                                                  : QuotaSconosciuta);
        }
        // The command opens this same file by itself, so the records must be written out and the
        // table closed before it runs.
        ASSERT_TRUE(tabella.Chiudi());
    }
    static QString FilePunti() { return GlobaliLavoro.CartellaLavori + "CAVA.VEW"; }
    // The prefix tells which plan was saved: "TAV_ND_" gives TAV_ND_CAVA.dxf in the drawings
    // folder.
    static QString Dxf(const QString& prefisso, const QString& lavoro = "CAVA") {
        return StatoCAD.CartellaDisegni + prefisso + lavoro + ".dxf";
    }
    // Each call builds a new object on the same settings file, so a check made after the command
    // reads what the command stored.
    static FileIni Zov() { return FileIni(FileImpostazioniRilievo()); }

    // Runs the command with the dialog answered by `azione` (which presses a button).
    int Comando(int tavola, int tipo, std::function<void(TFinDisegnaPlanimetriaPunti&)> azione) {
        // The callbacks hold references to this local and to azione, so the dialog has to be
        // answered before the command returns. If it never appears, aperto stays false and the
        // test fails instead of passing without having checked anything.
        bool aperto = false;
        QuandoAppareDialogo(
            [](QWidget* d) { return qobject_cast<TFinDisegnaPlanimetriaPunti*>(d) != nullptr; },
            [&](QWidget* d) {
                aperto = true;
                azione(*qobject_cast<TFinDisegnaPlanimetriaPunti*>(d));
            });
        const int esito = DisegnaPianoQuotato(0, tavola, tipo);
        EXPECT_TRUE(aperto);
        return esito;
    }
    static void Ok(TFinDisegnaPlanimetriaPunti& d) { d.OkButton->click(); }

    // Returns the entities with role 'E' of one type on one layer, in drawing order. The tests
    // rely on that order when they index the result, for example taking a[0] as P1.
    static std::vector<Disegnata> Su(const QString& layer, char tipo) {
        std::vector<Disegnata> scelte;
        for (const auto& e : StatoCAD.ListaEntita)
            if (e->Ruolo == 'E' && e->Tipo == tipo &&
                StatoCAD.ListaLayer[size_t(e->Layer)]->Nome == layer)
                scelte.push_back({e->Tipo, StatoCAD.ListaLayer[size_t(e->Layer)]->Nome, e->X1,
                                  e->Y1, e->Z1, std::hypot(e->X2 - e->X1, e->Y2 - e->Y1),
                                  e->Testo});
        return scelte;
    }
    // The model-space entities ezdxf reads from the file, by layer and type.
    static QMap<QString, QList<QJsonObject>> LettoDaEzdxf(const QString& file) {
        // Keys join layer and type, such as "P_DOPO/POINT". Asking for an absent key gives an
        // empty list, and so does script output that is not valid JSON, so the size checks have to
        // come before any indexing.
        QMap<QString, QList<QJsonObject>> perLayer;
        const QJsonObject vista =
            QJsonDocument::fromJson(EseguiScriptDati("vista_ezdxf.py", {file})).object();
        for (const QJsonValue& v : vista.value("entita").toArray()) {
            const QJsonObject e = v.toObject();
            perLayer[e.value("layer").toString() + "/" + e.value("tipo").toString()].append(e);
        }
        return perLayer;
    }

    InterfacciaScriptata Ui;
};

// A missing key or position reads as 0, as QJsonArray and QJsonValue define it.
double Coord(const QJsonObject& e, const char* chiave, int i) {
    return e.value(chiave).toArray().at(i).toDouble();
}

} // namespace

// P2 has no elevation in the second model, so P_DOPO holds one point against two in P_PRIMA.
// Names, descriptions and coordinates are written once per point, not once per model: two texts on
// each of those layers.
TEST_F(PianoQuotatoTest, DueModelliSalvatiInNDELettiDaEzdxf) {
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato: ./zov lo installa";
    Lavoro({"PRIMA", "DOPO"}, {{"P1", 100, 200, {10.5, 11.25}}, {"P2", 140, 260, {12}}});
    // The checks inside the callback cover the dialog's presets on a settings file without earlier
    // choices; pressing OK unchanged then draws with them.
    EXPECT_EQ(Comando(0, 0,
                      [](TFinDisegnaPlanimetriaPunti& d) {
                          EXPECT_EQ(d.windowTitle(), "Disegna planimetria");
                          EXPECT_EQ(d.GruppoDisegna->checkedId(), 0);
                          EXPECT_EQ(d.GruppoLayer->checkedId(), 1);
                          EXPECT_EQ(d.GruppoScalaTesti->checkedId(), 2000);
                          EXPECT_EQ(d.GruppoNuovoDisegno->checkedId(), 0);
                          EXPECT_EQ(d.ElencoQuote->count(), 2);
                          EXPECT_FALSE(d.ElencoQuote->isEnabled());
                          d.OkButton->click();
                      }),
              PianoQuotatoFatto);
    // The dialog's scale must have been stored by the OK, even though nobody changed it.
    EXPECT_EQ(Zov().LeggiTesto(SezionePlanimetria, "ScalaTesti"), "2000");
    EXPECT_EQ(StatoCAD.FileDisegno, Dxf("ND_"));
    ASSERT_TRUE(QFile::exists(Dxf("ND_")));
    // The validator answers with the file name, a tab and a count; the expected 0 means that it
    // reports nothing for this file.
    const QByteArray verifica = EseguiScriptDati("valida_dxf.py", {Dxf("ND_")});
    EXPECT_TRUE(verifica.startsWith((Dxf("ND_") + "\t0\t").toUtf8())) << verifica.toStdString();

    const auto letto = LettoDaEzdxf(Dxf("ND_"));
    EXPECT_EQ(letto.value("P_PRIMA/POINT").size(), 2);
    EXPECT_EQ(letto.value("P_DOPO/POINT").size(), 1);
    EXPECT_EQ(letto.value("Nomi/TEXT").size(), 2);
    EXPECT_EQ(letto.value("Descriz/TEXT").size(), 2);
    EXPECT_EQ(letto.value("Coordinate/TEXT").size(), 2);
    const auto prima = letto.value("Q_PRIMA/TEXT"), dopo = letto.value("Q_DOPO/TEXT");
    ASSERT_EQ(prima.size(), 2);
    ASSERT_EQ(dopo.size(), 1);
    // The height fits a text of 1.8 at the preset scale of 2000: 1.8 * 2000 / 1000 = 3.6.
    EXPECT_NEAR(prima[0].value("altezza").toDouble(), 3.6, 1e-9);
    EXPECT_NEAR(dopo[0].value("altezza").toDouble(), 3.6, 1e-9);
    // P1's elevation of the second model 4 units north of the first's, both at Z 0.
    EXPECT_NEAR(Coord(prima[0], "inserimento", 0), 100, 1e-9);
    EXPECT_NEAR(Coord(prima[0], "inserimento", 1), 200, 1e-9);
    EXPECT_NEAR(Coord(dopo[0], "inserimento", 1), 204, 1e-9);
    EXPECT_EQ(Coord(dopo[0], "inserimento", 2), 0);
    EXPECT_EQ(dopo[0].value("testo").toString(), "11.2500"); // CAD.INI's 4 decimals
    // The point carries its elevation as Z, unlike its text, which lies at Z 0.
    const auto punti = letto.value("P_DOPO/POINT");
    EXPECT_NEAR(Coord(punti[0], "punto", 2), 11.25, 1e-9);
}

TEST_F(PianoQuotatoTest, IlLavoroEsempioDalMenuUnPuntoPerQuotaNota) {
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato: ./zov lo installa";
    GlobaliLavoro.NomeLavoro = "ESEMPIO";
    int note = 0;
    {
        // The inner block ends the table's lifetime before the command opens the same job.
        Tabella punti;
        ASSERT_TRUE(punti.Apri(GlobaliLavoro.CartellaLavori + "ESEMPIO.VEW"));
        for (int r = 0; r < punti.ContaRecord(); ++r)
            if (!punti.Cancellato(r) &&
                std::abs(punti.LeggiReale(r, "QUOTA1") - QuotaSconosciuta) > 1e-7)
                ++note;
    }
    // Without this guard an empty plan would match a count of zero and the test would prove
    // nothing.
    ASSERT_GT(note, 0);
    QuandoAppareDialogo(
        [](QWidget* d) { return qobject_cast<TFinDisegnaPlanimetriaPunti*>(d) != nullptr; },
        [](QWidget* d) { qobject_cast<TFinDisegnaPlanimetriaPunti*>(d)->OkButton->click(); });
    // Goes through the menu action instead of calling the command, so the connection between the
    // two is tested as well. The dialog's answer is registered first because the trigger opens it.
    Finestra->findChild<QAction*>("PianoQuotatoDisegnaPlanimetria")->trigger();
    ASSERT_TRUE(QFile::exists(Dxf("ND_", "ESEMPIO")));
    const QJsonObject vista =
        QJsonDocument::fromJson(EseguiScriptDati("vista_ezdxf.py", {Dxf("ND_", "ESEMPIO")}))
            .object();
    EXPECT_EQ(vista.value("conteggi").toObject().value("POINT").toInt(), note);
    // The view shows the plan at its UTM coordinates.
    EXPECT_GT(StatoCAD.EstensioneMinY, 5e6);
}

// Each plan is moved so that its west edge and its top meet the current place on the sheet. For A,
// eastings 100 to 130 become 25 to 55 and northings 200 to 150 become 0 to -50. The row then
// advances by the plan's width plus the distance of 25.
TEST_F(PianoQuotatoTest, TavolaAffiancataInDueRigheConTitoli) {
    Lavoro({"A", "VUOTO", "B", "C"},
           {{"P1", 100, 200, {1, QuotaSconosciuta, 5, 7}},
            {"P2", 130, 180, {2, QuotaSconosciuta, 6, 8}},
            {"P3", 110, 150, {3, QuotaSconosciuta, QuotaSconosciuta, 9}}});
    FileIni zov = Zov();
    // One character per model, in column order: "1111" ticks all four, the empty one included.
    zov.ScriviTesto(SezioneTavolaPlanimetrie, "ElencoQuote", "1111");
    zov.ScriviIntero(SezioneTavolaPlanimetrie, "NumRighe", 3);
    zov.ScriviTesto(SezioneTavolaPlanimetrie, "DistRighe", "25");
    zov.ScriviTesto(SezioneTavolaPlanimetrie, "NuovoDisegno", "1");
    EXPECT_EQ(Comando(1, 0,
                      [](TFinDisegnaPlanimetriaPunti& d) {
                          EXPECT_EQ(d.windowTitle(), "Disegna tavola planimetrie");
                          EXPECT_EQ(d.ElencoQuoteTav->count(), 4);
                          EXPECT_EQ(d.ElencoQuoteTav->item(3)->checkState(), Qt::Checked);
                          EXPECT_EQ(d.NumRighe->value(), 3);
                          EXPECT_FALSE(d.FoglioButton->isEnabled());
                          d.OkButton->click();
                      }),
              PianoQuotatoFatto);
    EXPECT_TRUE(QFile::exists(Dxf("TAV_ND_")));
    // A: west edge 25, top 0, 30 wide and 50 high; the empty model moves B 25 further.
    const auto a = Su("P_A", 'P'), b = Su("P_B", 'P'), c = Su("P_C", 'P');
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 2u);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(a[0].X, 25);
    EXPECT_EQ(a[0].Y, 0);
    EXPECT_EQ(a[1].X, 55);
    // A ends at 55, the empty plan has no width and starts at 80, and B follows one more distance
    // on, at 105.
    EXPECT_EQ(b[0].X, 55 + 25 + 25);
    EXPECT_EQ(b[0].Y, 0);
    // Three plans a row (the empty one counts): C starts the second row at X 25, its top
    // 25 below the first row's lowest point (A's P3 at -50).
    double sinistra = 1e9, alto = -1e9;
    // The edges of C are taken over all its points, so the check does not depend on which point is
    // drawn first.
    for (const auto& p : c)
        sinistra = std::min(sinistra, p.X), alto = std::max(alto, p.Y);
    EXPECT_EQ(sinistra, 25);
    EXPECT_EQ(alto, -75);
    // Titles: one per model, the empty one included, 3.6 high at the plan's top + 12.5.
    const auto titoli = Su("TITOLI", 'T');
    ASSERT_EQ(titoli.size(), 4u);
    EXPECT_EQ(titoli[0].Testo, "A");
    EXPECT_EQ(titoli[1].Testo, "VUOTO");
    // Title positions follow the west edges worked out above. The 12.5 added to the top is half of
    // the row distance, so C's title lies at -62.5, between the two rows.
    EXPECT_EQ(titoli[1].X, 80);
    EXPECT_EQ(titoli[2].X, 105);
    EXPECT_EQ(titoli[0].Y, 12.5);
    EXPECT_EQ(titoli[3].Y, -75 + 12.5);
    EXPECT_NEAR(titoli[0].Altezza, 3.6, 1e-9);
}

// Model 2 is the only one requested, so the sheet holds B alone: its west edge stands at the
// distance of 10, its top at 0, and there is one title.
TEST_F(PianoQuotatoTest, NumRigheSottoUnoContaUno) {
    Lavoro({"A", "B"}, {{"P1", 100, 200, {1, 2}}, {"P2", 110, 190, {3, 4}}});
    FileIni zov = Zov();
    zov.ScriviTesto(SezioneTavolaPlanimetrie, "NumRighe", "0");
    zov.ScriviTesto(SezioneTavolaPlanimetrie, "DistRighe", "10");
    zov.ScriviTesto(SezioneTavolaPlanimetrie, "NuovoDisegno", "1");
    // A hand-edited count of 0: the silent sheet of model 2 is laid out as one plan a row.
    ASSERT_EQ(DisegnaPianoQuotato(2, 1, 0), PianoQuotatoFatto);
    const auto b = Su("P_B", 'P');
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].X, 10);
    EXPECT_EQ(b[0].Y, 0);
    EXPECT_EQ(Su("TITOLI", 'T').size(), 1u);
}

// With two points per plan, overlaying twice gives four, and punti[0] and punti[2] are both P1.
// Mode 2 then removes the four old points before drawing two new ones, while an entity that does
// not come from the survey must survive.
TEST_F(PianoQuotatoTest, NuovoDisegnoDueCancellaSoloIlRilievoUnoSovrappone) {
    Lavoro({"A"}, {{"P1", 100, 200, {1}}, {"P2", 110, 190, {3}}});
    FileIni zov = Zov();
    // The plan is saved under the same name on every run. With automatic saves off, the later runs
    // do not stop at the overwrite question.
    zov.ScriviTesto("Varie", "SalvataggiAutomatici", "0");
    zov.ScriviTesto(SezionePlanimetria, "NuovoDisegno", "1");
    ASSERT_EQ(DisegnaPianoQuotato(1, 0, 0), PianoQuotatoFatto);
    ASSERT_EQ(DisegnaPianoQuotato(1, 0, 0), PianoQuotatoFatto);
    // Overlaid: the second plan lies on the first.
    const auto punti = Su("P_A", 'P');
    ASSERT_EQ(punti.size(), 4u);
    EXPECT_EQ(punti[0].X, punti[2].X);
    EXPECT_EQ(punti[0].Y, punti[2].Y);

    // Stands for the user's own work: a line on layer "0" that no plan has drawn.
    CreaEntitaLinea(0, 0, 0, 5, 5, 0, {});
    zov.ScriviTesto(SezionePlanimetria, "NuovoDisegno", "2");
    ASSERT_EQ(DisegnaPianoQuotato(1, 0, 0), PianoQuotatoFatto);
    EXPECT_EQ(Su("P_A", 'P').size(), 2u);
    ASSERT_EQ(Su("0", 'L').size(), 1u);
    EXPECT_EQ(Su("0", 'L')[0].X, 0);
}

TEST_F(PianoQuotatoTest, UnDxfEsistenteChiedeAnnullaLoLasciaIntatto) {
    Lavoro({"A"}, {{"P1", 100, 200, {1}}});
    FileIni zov = Zov();
    zov.ScriviTesto(SezionePlanimetria, "NuovoDisegno", "1");
    {
        // The block closes the file, so its content is on disk before the command finds it.
        QFile file(Dxf("ND_"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("vecchio");
    }
    // The answer has to be queued before the call, since the question is asked while the command
    // runs. Cancelling concerns the save alone: the plan is already drawn and the command still
    // reports success.
    Ui.Risposte.enqueue(IDCANCEL);
    EXPECT_EQ(DisegnaPianoQuotato(1, 0, 0), PianoQuotatoFatto);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo,
              "Attenzione: Il dxf " + Dxf("ND_") + " esiste già! Sovrascriverlo?");
    // The mask leaves only the button set of the flags, so the icon or default button does not
    // matter to the comparison.
    EXPECT_EQ(Ui.Messaggi[0].Flag & MB_MASCHERA_PULSANTI, MB_YESNOCANCEL);
    QFile file(Dxf("ND_"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "vecchio");
    file.close();

    // Without automatic saves it is overwritten unasked.
    zov.ScriviTesto("Varie", "SalvataggiAutomatici", "0");
    Ui.Messaggi.clear();
    EXPECT_EQ(DisegnaPianoQuotato(1, 0, 0), PianoQuotatoFatto);
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The old content was a single word, so finding a DXF section name shows that the file was
    // really replaced.
    EXPECT_TRUE(file.readAll().contains("ENTITIES"));
}

TEST_F(PianoQuotatoTest, OkControllaLeScelteInOrdine) {
    Lavoro({"A"}, {{"P1", 100, 200, {1}}});
    // One message per press of OK: each press stops at the first choice still missing. The
    // callback fills in that choice and presses again, so the order of this list is the order of
    // the checks.
    const QStringList attesi{
        "ATTENZIONE: E' necessario specificare quali entità disegnare!",
        "ATTENZIONE: E' necessario specificare uno strato/modello!",
        "ATTENZIONE: E' necessario specificare il tipo di layer!",
        "ATTENZIONE: E' necessario specificare una scala per i testi!",
        "ATTENZIONE: E' necessario specificare la destinazione del nuovo disegno!",
    };
    // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
    // lifted while the buttons are cleared and then put back.
    const auto svuota = [](QButtonGroup* gruppo) {
        gruppo->setExclusive(false);
        for (QAbstractButton* b : gruppo->buttons())
            b->setChecked(false);
        gruppo->setExclusive(true);
    };
    EXPECT_EQ(Comando(0, 0,
                      [&](TFinDisegnaPlanimetriaPunti& d) {
                          svuota(d.GruppoDisegna);
                          svuota(d.GruppoLayer);
                          svuota(d.GruppoScalaTesti);
                          svuota(d.GruppoNuovoDisegno);
                          d.OkButton->click();
                          // Choice 1 asks for a single model, which makes the selection in the
                          // list necessary. Index -1 leaves the list without one and so brings up
                          // the second message.
                          d.GruppoDisegna->button(1)->setChecked(true);
                          d.ElencoQuote->setCurrentIndex(-1);
                          d.OkButton->click();
                          d.ElencoQuote->setCurrentIndex(0);
                          d.OkButton->click();
                          d.GruppoLayer->button(0)->setChecked(true);
                          d.OkButton->click();
                          d.GruppoScalaTesti->button(500)->setChecked(true);
                          d.OkButton->click();
                          // Five refused presses must leave the dialog open.
                          EXPECT_TRUE(d.isVisible());
                          d.AnnullaButton->click();
                      }),
              PianoQuotatoAnnullato);
    QStringList mostrati;
    for (const auto& m : Ui.Messaggi)
        mostrati.append(m.Testo);
    EXPECT_EQ(mostrati, attesi);
    // Cancelling stores nothing, not even the choices already made, and the drawing stays empty.
    EXPECT_FALSE(Zov().EsisteSezione(SezionePlanimetria));
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
}

// The two exit checks are called directly and must refuse both a word and a number written with a
// decimal comma, "2,5".
TEST_F(PianoQuotatoTest, LaTavolaControllaDistanzaEAltezzaTitolo) {
    Lavoro({"A"}, {{"P1", 100, 200, {1}}});
    EXPECT_EQ(Comando(1, 1,
                      [&](TFinDisegnaPlanimetriaPunti& d) {
                          EXPECT_EQ(d.windowTitle(), "Disegna tavola contorni-discontinuità-punti");
                          d.DistRighe->setText("abc");
                          EXPECT_FALSE(d.DistRigheExit());
                          d.HTitolo->setText("2,5");
                          EXPECT_FALSE(d.HTitoloExit());
                          // Overlaid, they are not used and not checked.
                          d.GruppoGestione->button(GestioneSovrapponi)->setChecked(true);
                          EXPECT_FALSE(d.DistRighe->isEnabled());
                          EXPECT_TRUE(d.FoglioButton->isEnabled());
                          d.AnnullaButton->click();
                      }),
              PianoQuotatoAnnullato);
    // Two wrong fields do not take the focus from each other: one message each.
    ASSERT_GE(Ui.Messaggi.size(), 2);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Attenzione: la distanza tra le righe non è corretta");
    EXPECT_EQ(Ui.Messaggi[1].Testo, "Attenzione: l'altezza del titolo non è corretta");
}

// Both refusals come from the silent command. The settings do not ask for overlaying, so a later
// refusal would already have started a new drawing and lost the line; its survival shows that the
// checks come first.
TEST_F(PianoQuotatoTest, ModelloMancanteEQuotaZeroRifiutanoSenzaToccareIlDisegno) {
    Lavoro({"A"}, {{"P1", 100, 200, {1}}});
    CreaEntitaLinea(0, 0, 0, 5, 5, 0, {});
    FileIni zov = Zov();
    // With "1" the requested model number counts. Model 5 does not exist in a job with one model,
    // and the message names the column that was looked for.
    zov.ScriviTesto(SezionePlanimetria, "TuttiStrati", "1");
    EXPECT_EQ(DisegnaPianoQuotato(5, 0, 0), PianoQuotatoRifiutato);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "ATTENZIONE: Impossibile trovare lo strato/modello QUOTA5!");

    zov.ScriviTesto(SezionePlanimetria, "DisPuntiQuotaZero", "1");
    Ui.Messaggi.clear();
    // Answering No to the warning must count as a refusal, before anything is drawn or saved.
    Ui.Risposte.enqueue(IDNO);
    EXPECT_EQ(DisegnaPianoQuotato(1, 0, 0), PianoQuotatoRifiutato);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Attenzione: si è scelto di disegnare i punti a quota zero.\n"
                                    "Questo può creare problemi nei vari editor grafici.\n"
                                    "Non utilizzare la funzione AGGIORNA DA GRAFICA\n"
                                    "su questo disegno in quanto tutte le quote saranno perse!\n"
                                    "Continuare l'operazione?");
    EXPECT_EQ(Ui.Messaggi[0].Flag & MB_MASCHERA_PULSANTI, MB_YESNO);
    // The one entity left is the line created at the start.
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 1u);
    EXPECT_FALSE(QFile::exists(Dxf("ND_")));
}

TEST_F(PianoQuotatoTest, ValoriNonNumericiNelFileFermanoPrimaDelNuovoDisegno) {
    Lavoro({"A"}, {{"P1", 100, 200, {1}}});
    CreaEntitaLinea(0, 0, 0, 5, 5, 0, {});
    FileIni zov = Zov();
    // A new drawing would be started, were the settings sound.
    zov.ScriviTesto(SezioneTestiPlanimetria, "2-HTesto", "alta");
    EXPECT_EQ(DisegnaPianoQuotato(1, 0, 0), PianoQuotatoRifiutato);
    // The first value is made valid again so that the second refusal can only come from the title
    // height, which is read for the sheet and therefore needs the second argument set to 1.
    zov.ScriviTesto(SezioneTestiPlanimetria, "2-HTesto", "1.8");
    zov.ScriviTesto(SezioneTavolaPlanimetrie, "HTitolo", "x");
    EXPECT_EQ(DisegnaPianoQuotato(1, 1, 0), PianoQuotatoRifiutato);
    QStringList mostrati;
    for (const auto& m : Ui.Messaggi)
        mostrati.append(m.Testo);
    EXPECT_EQ(mostrati, (QStringList{"ATTENZIONE: L'altezza testo non è corretta!",
                                     "Attenzione: l'altezza del titolo non è corretta"}));
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 1u);
}

// The sheet frame is switched on in the settings. An empty entity list therefore shows that
// neither the plan nor the frame was drawn once the job failed to open.
TEST_F(PianoQuotatoTest, UnLavoroCheNonSiApreNonVieneIncorniciatoNeSalvato) {
    Lavoro({"A"}, {{"P1", 100, 200, {1}}});
    FileIni zov = Zov();
    zov.ScriviTesto(SezionePlanimetria, "NuovoDisegno", "1");
    zov.ScriviTesto("FOGLIO", "Squad", "1");
    // The job is still the current one by name; only its points table is gone.
    ASSERT_TRUE(QFile::remove(FilePunti()));
    Ui.Messaggi.clear();
    EXPECT_EQ(DisegnaPianoQuotato(1, 0, 0), PianoQuotatoRifiutato);
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_EQ(Ui.Messaggi.last().Testo, "Attenzione: impossibile aprire il lavoro CAVA");
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_FALSE(QFile::exists(Dxf("ND_")));
}

// With 200 points, a regeneration per entity would show up as hundreds of calls; the expected
// count is one for the whole plan, frame included. P0 has elevation 0 in both models and is still
// drawn, since 0 is a known value.
TEST_F(PianoQuotatoTest, UnaSolaRigenerazionePerPiano) {
    std::vector<Punto> punti;
    for (int i = 0; i < 200; ++i)
        punti.push_back({"P" + QString::number(i), 100.0 + i, 200.0 - i, {1.0 * i, 2.0 * i}});
    Lavoro({"A", "B"}, punti);
    FileIni zov = Zov();
    zov.ScriviTesto(SezionePlanimetria, "NuovoDisegno", "1");
    zov.ScriviTesto("FOGLIO", "Squad", "1");
    // Static, so that the hook below can count without capturing anything. The separate assignment
    // resets it when the test is repeated in the same process, because a static is initialised
    // only once.
    static int rigenerazioni = 0;
    rigenerazioni = 0;
    // The recording pass that rebuilds the display list belongs to its regeneration.
    StatoCAD.GancioRigenera = [] {
        if (StatoCAD.ModoVisualizzazione != 2)
            ++rigenerazioni;
    };
    ASSERT_EQ(DisegnaPianoQuotato(1, 0, 1), PianoQuotatoFatto);
    EXPECT_EQ(rigenerazioni, 1);
    EXPECT_EQ(Su("P_A", 'P').size(), 200u);
    // The last argument of 1 selects the other kind of plan, which is saved with the prefix CT_
    // instead of ND_.
    EXPECT_TRUE(QFile::exists(Dxf("CT_")));
    // The hook lives in the global state and would go on counting in later tests.
    StatoCAD.GancioRigenera = [] {};
}

// Runs the registry codes through the general command entry. A code that opens no dialog leaves
// visto empty and fails the comparison; the code is printed with the failure to tell the three
// apart.
TEST_F(PianoQuotatoTest, ICodiciDelRegistroApronoIlDialogo) {
    Lavoro({"A"}, {{"P1", 100, 200, {1}}});
    for (const auto& [codice, titolo] : {std::pair{2006, "Disegna planimetria"},
                                         {2101, "Disegna contorni-discontinuità-punti"},
                                         {2604, "Disegna planimetria"}}) {
        QString visto;
        QuandoAppareDialogo(
            [](QWidget* d) { return qobject_cast<TFinDisegnaPlanimetriaPunti*>(d) != nullptr; },
            [&](QWidget* d) {
                visto = d->windowTitle();
                // Cancelling ends each round without drawing, which the final check on the entity
                // list relies on.
                qobject_cast<TFinDisegnaPlanimetriaPunti*>(d)->AnnullaButton->click();
            });
        EseguiComando(codice);
        EXPECT_EQ(visto, QString::fromUtf8(titolo)) << codice;
    }
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
}

TEST_F(PianoQuotatoTest, TestiEFoglioApronoILoroDialoghi) {
    Lavoro({"A"}, {{"P1", 100, 200, {1}}});
    QStringList aperti;
    EXPECT_EQ(Comando(0, 0,
                      [&](TFinDisegnaPlanimetriaPunti& d) {
                          for (QPushButton* bottone : {d.TestiButton, d.FoglioButton}) {
                              // The plan dialog is open already, so the condition accepts any
                              // other window. It is registered again for each button, before the
                              // click that opens the nested dialog.
                              QuandoAppareDialogo([&](QWidget* f) { return f != &d; },
                                                  [&](QWidget* f) {
                                                      aperti.append(f->windowTitle());
                                                      f->close();
                                                  });
                              bottone->click();
                          }
                          d.AnnullaButton->click();
                      }),
              PianoQuotatoAnnullato);
    EXPECT_EQ(aperti, (QStringList{"Parametri testi", "Impostazioni foglio"}));
    // Closing "Parametri testi" keeps the slot shown.
    EXPECT_EQ(Zov().LeggiTesto(SezioneTestiPlanimetria, "0-HTesto"), "1.8");
}

// With "TuttiStrati" at 0 the requested model number is ignored and both models are drawn. With 1
// only model 2 is added: overlaid on the first plan, it brings P_B to two points while P_A stays
// at one.
TEST_F(PianoQuotatoTest, InSilenzioConTuttiStratiZeroDisegnaOgniModello) {
    Lavoro({"A", "B"}, {{"P1", 100, 200, {1, 2}}});
    FileIni zov = Zov();
    zov.ScriviTesto(SezionePlanimetria, "NuovoDisegno", "1");
    zov.ScriviTesto(SezionePlanimetria, "TuttiStrati", "0");
    ASSERT_EQ(DisegnaPianoQuotato(1, 0, 0), PianoQuotatoFatto);
    EXPECT_EQ(Su("P_A", 'P').size(), 1u);
    EXPECT_EQ(Su("P_B", 'P').size(), 1u);
    zov.ScriviTesto(SezionePlanimetria, "TuttiStrati", "1");
    // The first run has saved the DXF, so the second would otherwise ask whether to overwrite it.
    zov.ScriviTesto("Varie", "SalvataggiAutomatici", "0");
    ASSERT_EQ(DisegnaPianoQuotato(2, 0, 0), PianoQuotatoFatto);
    EXPECT_EQ(Su("P_A", 'P').size(), 1u);
    EXPECT_EQ(Su("P_B", 'P').size(), 2u);
}
