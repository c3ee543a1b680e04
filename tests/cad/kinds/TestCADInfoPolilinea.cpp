// LISTA on polylines, hatches, areas, 3D faces and ellipses with the dialog answered by
// script: the measures (by hand and against shapely), the vertex and side navigation storing
// only what changed, closing and opening a polyline, the layer question, the pattern controls,
// the ellipse edited at once, the mended faults, and one undo for the whole walk.
#include "cad/create/CADArea.h"
#include "cad/edit/CADLista.h"
#include "cad/kinds/CADFunzioniEllisse.h"
#include "cad/kinds/CADInfoEntita.h"
#include "cad/kinds/CADInfoPolilinea.h"
#include "cad/kinds/CopioneInfo.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometriaEllisse.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADUcs.h"
#include "foundation/CADUndo.h"
#include "support/Ambiente.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr double PiGreco = std::numbers::pi;

// A vertex with its height and the bulge of the segment that starts from it.
struct VerticeProva {
    double X, Y, Z = 0, Bulge = 0;
};

class InfoPolilineaTest : public TestConCopioneInfo {
  protected:
    // Appends a record with its own handle and returns a reference to it. The list holds pointers,
    // so the reference stays good while the list grows, until the record itself is removed.
    static InfoEntita& Nuovo(char ruolo, char tipo) {
        auto r = std::make_unique<InfoEntita>();
        r->Ruolo = ruolo;
        r->Tipo = tipo;
        r->Colore = -1;
        r->Handle = CreaHandle(0);
        StatoCAD.ListaEntita.push_back(std::move(r));
        return *StatoCAD.ListaEntita.back();
    }

    // A polyline: a closed one gets its closing vertex unless told otherwise.
    static int Polilinea(const std::vector<VerticeProva>& vertici, bool chiusa,
                         bool conChiusura = true) {
        const int testa = static_cast<int>(StatoCAD.ListaEntita.size());
        // Misura has two uses: on the head it tells closed from open, on a vertex it is the bulge.
        Nuovo('E', 'O').Misura = chiusa ? 1.0 : 0.0;
        for (const VerticeProva& v : vertici) {
            InfoEntita& r = Nuovo('C', 'O');
            r.X1 = v.X, r.Y1 = v.Y, r.Z1 = v.Z, r.Misura = v.Bulge;
        }
        // The closing record repeats the first vertex's position and leaves the bulge alone,
        // because an arc on the closing side belongs to the last real vertex. A closed square thus
        // takes six records: head, four vertices and closing vertex. Without conChiusura the head
        // says closed but the sixth record is absent. A closed polyline needs at least one vertex
        // here.
        if (chiusa && conChiusura) {
            InfoEntita& r = Nuovo('C', 'O');
            r.X1 = vertici[0].X, r.Y1 = vertici[0].Y, r.Z1 = vertici[0].Z;
        }
        return testa;
    }

    // A hatch, area or 3D face: one record per side, from each vertex to the next.
    static int Contorno(char tipo, const std::vector<VerticeProva>& vertici) {
        const int testa = static_cast<int>(StatoCAD.ListaEntita.size());
        InfoEntita& t = Nuovo('E', tipo);
        // These values appear in the dialog as no fill, fill colour -1 and scale 1.
        t.TipoLinea = -1;
        t.Angolo2 = -1;
        t.Misura = 1;
        for (size_t i = 0; i < vertici.size(); ++i) {
            const VerticeProva& a = vertici[i];
            // The modulo joins the last vertex to the first, so the boundary closes without a
            // repeated vertex in the list.
            const VerticeProva& b = vertici[(i + 1) % vertici.size()];
            InfoEntita& r = Nuovo('C', tipo);
            r.X1 = a.X, r.Y1 = a.Y, r.Z1 = a.Z;
            r.X2 = b.X, r.Y2 = b.Y, r.Z2 = b.Z;
            // A different colour on each side shows whether a visit to the dialog has altered or
            // mixed them.
            r.Colore = 100 + static_cast<int>(i);
        }
        return testa;
    }

    // Lets the form react as if the named control had been pressed or left. Scrivi only changes
    // the text, so a test needs this as well wherever the form has to respond before it closes.
    // When the form refuses to go on, the result names the faulty field.
    static QString Premi(ValoriInfo& v, const QString& nome) { return v.Reagisci(v, nome); }

    static const InfoEntita& R(int riga) { return *StatoCAD.ListaEntita[riga]; }
};

// Counterclockwise from the origin, side 10: area 100 and perimeter 40.
const std::vector<VerticeProva> Quadrato = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// One polyline with its expected measures; a negative Lunghezza2D means that the lengths are not
// checked.
struct CasoMisure {
    const char* Nome;
    std::vector<VerticeProva> Vertici;
    bool Chiusa;
    double Area, Lunghezza2D, Lunghezza3D;
};

} // namespace

TEST_F(InfoPolilineaTest, MisureDiPolilineeAMano) {
    // The circular segment of bulge 0.5 on a chord of 10. The radius is 10 * (1 + 0.25) / (4 *
    // 0.5) = 6.25, half its square is 19.53125, the angle is 4 * atan(0.5) and its sine 0.96; the
    // area comes to about 17.4725.
    const double segmentoU = 19.53125 * (4 * std::atan(0.5) - 0.96);
    // An open polyline has the area it would have if closed, but its length leaves the missing
    // side out: 100 and 30 for the square. The half circle replaces a side of 10 with an arc of 5
    // pi and adds 12.5 pi of area. The U is 30 * 20 less a throat of 10 * 15, so 450, plus the
    // segment.
    const CasoMisure casi[] = {
        {"quadrato chiuso", Quadrato, true, 100, 40, 40},
        {"quadrato aperto", Quadrato, false, 100, 30, 30},
        {"semicerchio sul terzo lato",
         {{0, 0}, {10, 0}, {10, 10, 0, 1}, {0, 10}},
         true,
         100 + 12.5 * PiGreco,
         30 + 5 * PiGreco,
         30 + 5 * PiGreco},
        {"segmento nello spazio", {{0, 0, 0}, {3, 4, 12}}, false, 0, 5, 13},
        {"U con arco nella gola",
         {{0, 0}, {30, 0}, {30, 20}, {20, 20}, {20, 5, 0, 0.5}, {10, 5}, {10, 20}, {0, 20}},
         true,
         450 + segmentoU,
         -1,
         -1},
        {"un vertice solo", {{5, 5}}, false, 0, 0, 0},
    };
    for (const CasoMisure& caso : casi) {
        SCOPED_TRACE(caso.Nome);
        StatoCAD.ListaEntita.clear();
        const int testa = Polilinea(caso.Vertici, caso.Chiusa);
        Visti.clear();
        // No script is set: the dialog is opened only to record what it shows.
        Lista();
        ASSERT_EQ(Visti.size(), 1u);
        EXPECT_EQ(Visti[0].TestoDi("Area"), QString::number(caso.Area, 'f', 4));
        if (caso.Lunghezza2D >= 0) {
            EXPECT_EQ(Visti[0].TestoDi("Lungh2D"), QString::number(caso.Lunghezza2D, 'f', 4));
            EXPECT_EQ(Visti[0].TestoDi("Lungh3D"), QString::number(caso.Lunghezza3D, 'f', 4));
        }
        // The dialog text has four decimals, so the calculation is also called directly to compare
        // it at full precision. It takes the head and the last record of the entity.
        const MisurePolilinea m = CalcolaMisurePolilinea(testa, FineEntita(testa));
        EXPECT_NEAR(m.Area, caso.Area, 1e-9);
    }
    // Pins the hand formula itself to a number, so that a slip in the expression above cannot go
    // unnoticed.
    EXPECT_EQ(QString::number(450 + segmentoU, 'f', 4), "467.4725");
}

TEST_F(InfoPolilineaTest, AreeConArchiComeShapely) {
    // The fixed seed gives the same fifty rings on each run, so a failing index can be reproduced.
    QRandomGenerator caso(63);
    QJsonArray polilinee;
    std::vector<double> nostre;
    for (int n = 0; n < 50; ++n) {
        StatoCAD.ListaEntita.clear();
        // From 5 to 10 sides.
        const int lati = 5 + static_cast<int>(caso.bounded(6));
        std::vector<VerticeProva> vertici;
        QJsonArray anello;
        for (int i = 0; i < lati; ++i) {
            // The shift stays below a third of a step, so the angles keep increasing and the
            // vertices go around the centre in order.
            const double angolo = 2 * PiGreco * (i + 0.3 * caso.generateDouble()) / lati;
            const double raggio = 80 + 40 * caso.generateDouble();
            // Outwards up to 0.9, inwards a little: the ring never crosses itself.
            const double bulge = caso.generateDouble() < 0.5 ? 0.9 * caso.generateDouble()
                                                             : -0.35 * caso.generateDouble();
            VerticeProva v{1000 + raggio * std::cos(angolo), 2000 + raggio * std::sin(angolo), 0,
                           bulge};
            vertici.push_back(v);
            // The reference gets the same vertices and bulges, without the closing vertex that
            // Polilinea adds.
            anello.append(QJsonArray{v.X, v.Y, v.Bulge});
        }
        polilinee.append(anello);
        const int testa = Polilinea(vertici, true);
        nostre.push_back(CalcolaMisurePolilinea(testa, FineEntita(testa)).Area);
    }
    const QString file = CartellaProgramma + "polilinee.json";
    QFile uscita(file);
    ASSERT_TRUE(uscita.open(QIODevice::WriteOnly));
    uscita.write(QJsonDocument(polilinee).toJson(QJsonDocument::Compact));
    // Closed before the script starts, so that all the data has reached the file it reads.
    uscita.close();
    QProcess shapely;
    shapely.start("/usr/bin/python3", {FileDatiTest("aree_polilinee.py"), file});
    ASSERT_TRUE(shapely.waitForFinished(60000));
    ASSERT_EQ(shapely.exitCode(), 0) << shapely.readAllStandardError().toStdString();
    // The script prints one area per polyline, in order, separated by spaces.
    const QStringList aree =
        QString::fromUtf8(shapely.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts);
    ASSERT_EQ(aree.size(), 50);
    int confrontate = 0;
    for (int i = 0; i < 50; ++i) {
        // A ring for which the reference gives no area is left out of the comparison; the count at
        // the end keeps the test from passing with hardly any compared.
        if (aree[i].trimmed() == "nan")
            continue;
        ++confrontate;
        const double riferimento = aree[i].toDouble();
        // The tolerance is relative, one part in ten thousand, because the areas differ from ring
        // to ring.
        EXPECT_NEAR(nostre[i], riferimento, 1e-4 * riferimento) << "polilinea " << i;
    }
    EXPECT_GE(confrontate, 45);
}

TEST_F(InfoPolilineaTest, ChiudereEAprireEUnAnnulla) {
    const int aperta = Polilinea(Quadrato, false);
    const int chiusa = Polilinea(Quadrato, true);
    const size_t righe = StatoCAD.ListaEntita.size();
    // Closing the first polyline inserts a record and opening the second removes one, so the total
    // stays the same while the second head moves one place down the list.
    Copione = {{[](ValoriInfo& v) { Scrivi(v, "Chiusa", "1"); }, InfoSuccessivo},
               {[](ValoriInfo& v) { Scrivi(v, "Chiusa", "0"); }, InfoChiudi}};
    Lista();
    ASSERT_EQ(Visti.size(), 2u);
    EXPECT_EQ(Visti[1].Titolo, "Polilinea (2/2)  ");
    // Five vertex records but four in the caption: the closing vertex is not counted.
    EXPECT_EQ(Visti[1].TitoloElementi, "Vertice 1/4");
    ASSERT_EQ(StatoCAD.ListaEntita.size(), righe);
    EXPECT_EQ(R(aperta).Misura, 1.0);
    // The new vertex goes right after the four existing ones, before the next entity's head, and
    // repeats the position of the first.
    const InfoEntita& nuovo = R(aperta + 5);
    EXPECT_EQ(nuovo.Ruolo, 'C');
    EXPECT_EQ(nuovo.X1, 0);
    EXPECT_EQ(nuovo.Y1, 0);
    // The closing vertex copies a position, not an identity: it needs a handle of its own.
    EXPECT_NE(nuovo.Handle, R(aperta + 1).Handle);
    // Sharing the head's operation number ties the inserted record to the change that caused it.
    EXPECT_EQ(nuovo.Operazione, R(aperta).Operazione);
    // The closed one, one record later, lost its closing vertex.
    EXPECT_EQ(R(chiusa + 1).Misura, 0.0);
    EXPECT_EQ(FineEntita(chiusa + 1), chiusa + 1 + 4);
    AnnullaUltimaOperazione();
    ASSERT_EQ(StatoCAD.ListaEntita.size(), righe);
    EXPECT_EQ(R(aperta).Misura, 0.0);
    // FineEntita gives the index of the last record, so an open square ends at head + 4 and a
    // closed one at head + 5.
    EXPECT_EQ(FineEntita(aperta), aperta + 4);
    EXPECT_EQ(R(chiusa).Misura, 1.0);
    EXPECT_EQ(FineEntita(chiusa), chiusa + 5);
}

TEST_F(InfoPolilineaTest, NavigazioneVerticiEPrimoVerticeMuoveLaChiusura) {
    Polilinea({{0, 0}, {5, 0}}, false);
    const int chiusa = Polilinea(Quadrato, true);
    QStringList titoli;
    std::vector<bool> primo, ultimo;
    // Notes the caption and whether the buttons towards the first and last vertex are enabled.
    // Premi changes the same values in place, so this can be called again after each step.
    auto annota = [&](ValoriInfo& v) {
        titoli << v.TitoloElementi;
        primo.push_back(v.Campo("PrimoButton")->Attivo);
        ultimo.push_back(v.Campo("UltimoButton")->Attivo);
    };
    Copione = {{[&](ValoriInfo& v) {
                    annota(v);
                    Premi(v, "UltimoButton");
                    annota(v);
                },
                InfoSuccessivo},
               {[&](ValoriInfo& v) {
                    // Notes three vertices before stepping on; the fourth is noted after the loop,
                    // where no further step is possible.
                    for (int i = 0; i < 3; ++i) {
                        annota(v);
                        Premi(v, "VerticeSuccButton");
                    }
                    annota(v);
                    // Typed values go to the vertex on display, so the script returns to the first
                    // one before writing.
                    Premi(v, "PrimoButton");
                    Scrivi(v, "Est", "-1");
                    Scrivi(v, "Nord", "-2");
                },
                InfoChiudi}};
    Lista();
    EXPECT_EQ(titoli, QStringList({"Vertice 1/2", "Vertice 2/2", "Vertice 1/4", "Vertice 2/4",
                                   "Vertice 3/4", "Vertice 4/4"}));
    // The way to the first vertex is barred only on vertex 1, and below the way to the last only
    // on 2/2 and 4/4.
    EXPECT_EQ(primo, std::vector<bool>({false, true, false, true, true, true}));
    EXPECT_EQ(ultimo, std::vector<bool>({true, false, true, true, true, false}));
    EXPECT_EQ(R(chiusa + 1).X1, -1);
    // The closing vertex repeats the first one, so both have to move or the outline would come
    // open.
    EXPECT_EQ(R(chiusa + 5).X1, -1);
    EXPECT_EQ(R(chiusa + 5).Y1, -2);
    // Viewed and stepped on, untouched: exact as before.
    EXPECT_EQ(R(chiusa + 2).X1, 10);
}

TEST_F(InfoPolilineaTest, SoloICampiCambiatiENumeroNonValido) {
    // The first vertex has more digits than the dialog shows, so any needless write would be
    // visible.
    const int testa = Polilinea({{0.123456789, 1.987654321, 2.5, 0.333333333}, {10, 0}}, false);
    QString errato;
    bool fermo = false;
    Copione = {{[&](ValoriInfo& v) {
                    // Stepping away and back reloads the fields; this alone must not count as a
                    // change.
                    Premi(v, "VerticeSuccButton");
                    Premi(v, "PrimoButton");
                    Scrivi(v, "Quota", "7");
                    Scrivi(v, "Curvatura", "x");
                    // The refusal opens a message box that takes its answer from this queue, so
                    // the answer has to be there before the button is pressed.
                    Ui.Risposte.enqueue(IDOK);
                    errato = Premi(v, "VerticeSuccButton");
                    // A bad number stops the step: the dialog stays on the same vertex and can be
                    // corrected.
                    fermo = v.TitoloElementi == "Vertice 1/2";
                    Scrivi(v, "Curvatura", "0.3333");
                },
                InfoChiudi}};
    Lista();
    EXPECT_EQ(errato, "Curvatura");
    EXPECT_TRUE(fermo);
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_EQ(Ui.Messaggi.back().Testo, "Valore non valido");
    const InfoEntita& v = R(testa + 1);
    EXPECT_EQ(v.X1, 0.123456789);
    EXPECT_EQ(v.Y1, 1.987654321);
    // The height typed before the refusal is stored in the end, once the bulge has been put right.
    EXPECT_EQ(v.Z1, 7);
    // Typed back as it was shown: the bulge keeps all its digits.
    EXPECT_EQ(v.Misura, 0.333333333);
}

TEST_F(InfoPolilineaTest, LayerATuttiIVerticiSiENo) {
    // A copy of the first layer under another name gives the dialog a second choice, at index 1.
    StatoCAD.ListaLayer.push_back(std::make_unique<InfoLayer>(*StatoCAD.ListaLayer[0]));
    StatoCAD.ListaLayer.back()->Nome = "SECONDO";
    const int prima = Polilinea(Quadrato, true);
    const int seconda = Polilinea(Quadrato, true);
    Copione = {{[](ValoriInfo& v) {
                    // Choosing the layer only sets the index; it is the reaction to the control
                    // that asks about the vertices.
                    v.LayerScelto = 1;
                    Premi(v, "Layer");
                },
                InfoSuccessivo},
               {[](ValoriInfo& v) {
                    v.LayerScelto = 1;
                    Premi(v, "Layer");
                },
                InfoChiudi}};
    // The answers are used in order: yes for the first polyline, no for the second.
    Ui.Risposte.enqueue(IDYES);
    Ui.Risposte.enqueue(IDNO);
    Lista();
    // Six records: the head, four vertices and the closing vertex, which has to follow the others.
    for (int riga = prima; riga <= prima + 5; ++riga)
        EXPECT_EQ(R(riga).Layer, 1) << riga;
    EXPECT_EQ(R(seconda).Layer, 1);
    // After a no, only the head has changed layer.
    for (int riga = seconda + 1; riga <= seconda + 5; ++riga)
        EXPECT_EQ(R(riga).Layer, 0) << riga;
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Cambiare il layer a tutti i vertici?");
    EXPECT_EQ(Ui.Messaggi[0].Titolo, "Layer");
}

TEST_F(InfoPolilineaTest, UcsRuotatoEstSoloLungoLAsseEst) {
    const int testa = Polilinea({{10, 20}, {30, 20}}, false);
    StatoCAD.UcsAttivo = true;
    StatoCAD.UcsRotazione = ConvertiAngolo(AngoloInternoAUtente, PiGreco / 2);
    double est = 0, nord = 0;
    Copione = {{[&](ValoriInfo& v) {
                    // The fields show UCS coordinates rounded to four decimals, so the expected
                    // point is worked out from the text and not from the exact values.
                    est = LeggiNumeroInfo(v.TestoDi("Est"));
                    nord = LeggiNumeroInfo(v.TestoDi("Nord"));
                    Scrivi(v, "Est", QString::number(est + 5, 'f', 4));
                },
                InfoChiudi}};
    Lista();
    // Five along the UCS east axis, which points north in the world.
    const double x = TrasformaXUcs(UcsAMondo, est + 5, nord);
    const double y = TrasformaYUcs(UcsAMondo, est + 5, nord);
    EXPECT_NEAR(R(testa + 1).X1, x, 1e-9);
    EXPECT_NEAR(R(testa + 1).Y1, y, 1e-9);
    // Looser than the check above, because here the result is compared with the unrounded starting
    // point.
    EXPECT_NEAR(std::hypot(R(testa + 1).X1 - 10, R(testa + 1).Y1 - 20), 5, 1e-3);
    EXPECT_NEAR(R(testa + 1).X1, 10, 1e-3);
}

TEST_F(InfoPolilineaTest, SenzaVerticiEChiusaSenzaVerticeDiChiusura) {
    const int vuota = Polilinea({}, false);
    // The head says closed but the list ends with the fourth real vertex.
    const int falsa = Polilinea(Quadrato, true, false);
    const size_t righe = StatoCAD.ListaEntita.size();
    Copione = {{[](ValoriInfo& v) {
                    // With no vertices there is no current one. Pressing a navigation button and
                    // asking to close must both leave the polyline as it is, since there is no
                    // first vertex to repeat.
                    EXPECT_LT(v.Corrente, 0);
                    EXPECT_FALSE(v.Campo("UltimoButton")->Attivo);
                    EXPECT_EQ(v.TestoDi("Area"), "0.0000");
                    Premi(v, "UltimoButton");
                    Scrivi(v, "Chiusa", "1");
                },
                InfoSuccessivo},
               {[](ValoriInfo& v) {
                    EXPECT_EQ(v.TitoloElementi, "Vertice 1/4");
                    Premi(v, "UltimoButton");
                    EXPECT_EQ(v.TitoloElementi, "Vertice 4/4");
                    // Opening usually removes the closing vertex. There is none here, so only the
                    // flag may change.
                    Scrivi(v, "Chiusa", "0");
                },
                InfoChiudi}};
    Lista();
    EXPECT_EQ(StatoCAD.ListaEntita.size(), righe);
    EXPECT_EQ(R(vuota).Misura, 0.0);
    EXPECT_EQ(R(falsa).Misura, 0.0);
    // The last real vertex (0, 10) is still there: it was not taken for a closing one.
    EXPECT_EQ(R(falsa + 4).X1, 0);
    EXPECT_EQ(R(falsa + 4).Y1, 10);
}

TEST_F(InfoPolilineaTest, TratteggioLatiScalaEBordoAperto) {
    const int testa = Contorno('H', Quadrato);
    // A scale of -1 stands for the automatic one: the box is ticked and the scale field disabled.
    StatoCAD.ListaEntita[testa]->Misura = -1;
    QStringList titoli;
    QString errato;
    Copione = {{[&](ValoriInfo& v) {
                    EXPECT_TRUE(v.Spuntato("ScalaAuto"));
                    EXPECT_FALSE(v.Campo("Scala")->Attivo);
                    EXPECT_FALSE(v.Campo("LatoPrecButton")->Attivo);
                    // Four presses for four sides: the last one finds no further side and leaves
                    // the dialog on 4/4.
                    for (int i = 0; i < 4; ++i) {
                        titoli << v.TitoloElementi;
                        if (i == 1)
                            Scrivi(v, "Est2", "12");
                        Premi(v, "LatoSuccButton");
                    }
                    EXPECT_FALSE(v.Campo("LatoSuccButton")->Attivo);
                    Scrivi(v, "ScalaAuto", "0");
                    // The form has to react to the box before the scale field becomes usable.
                    Premi(v, "ScalaAuto");
                    EXPECT_TRUE(v.Campo("Scala")->Attivo);
                    Scrivi(v, "Scala", "0");
                    // Once the automatic scale is off, a scale of zero is refused.
                    errato = PrimoCampoNonValido(v) ? PrimoCampoNonValido(v)->Nome : QString();
                    // Back to automatic, so the refused zero no longer matters and the head keeps
                    // its -1.
                    Scrivi(v, "ScalaAuto", "1");
                    Premi(v, "ScalaAuto");
                    v.Congelato = true;
                },
                InfoChiudi}};
    Lista();
    EXPECT_EQ(titoli, QStringList({"Lato 1/4", "Lato 2/4", "Lato 3/4", "Lato 4/4"}));
    EXPECT_EQ(errato, "Scala");
    EXPECT_EQ(R(testa).Misura, -1);
    EXPECT_EQ(R(testa + 2).X2, 12);
    // The sides of a hatch are stored one by one: moving the end of the second to 12 leaves the
    // start of the third at 10, unlike the vertices of an area.
    EXPECT_EQ(R(testa + 3).X1, 10);
    // Freezing reaches the head and its four sides.
    for (int riga = testa; riga <= testa + 4; ++riga)
        EXPECT_EQ(R(riga).Nascosto, 1) << riga;
}

TEST_F(InfoPolilineaTest, AreaConIsolaVerticiERiempimento) {
    const int testa = Contorno('R', Quadrato);
    // An island lives in a list of its own, owned by the area's head, with one border record and
    // then its sides.
    auto isola = std::make_unique<ListaInfoEntita>();
    auto bordo = std::make_unique<InfoEntita>();
    bordo->Ruolo = 'E', bordo->Tipo = 'I';
    isola->push_back(std::move(bordo));
    // A square of side 2, so an area of 4.
    const VerticeProva buco[] = {{4, 4}, {6, 4}, {6, 6}, {4, 6}};
    for (int i = 0; i < 4; ++i) {
        auto lato = std::make_unique<InfoEntita>();
        lato->Ruolo = 'C', lato->Tipo = 'I';
        lato->X1 = buco[i].X, lato->Y1 = buco[i].Y;
        lato->X2 = buco[(i + 1) % 4].X, lato->Y2 = buco[(i + 1) % 4].Y;
        isola->push_back(std::move(lato));
    }
    StatoCAD.ListaEntita[testa]->BordiInterni = std::move(isola);
    const int faccia = Contorno('F', Quadrato);
    Copione = {{[](ValoriInfo& v) {
                    EXPECT_EQ(v.TestoDi("Area"), "100.0000");
                    EXPECT_EQ(v.TestoDi("Perimetro"), "40.0000");
                    EXPECT_EQ(v.TestoDi("LbInfoIsole"), "1");
                    // The area field keeps the gross value; this one is the area less the island,
                    // 100 - 4 = 96.
                    EXPECT_EQ(v.TestoDi("LbAreaIsole"), "96.0000");
                    EXPECT_TRUE(v.Spuntato("TrattNessuno"));
                    EXPECT_EQ(v.TestoDi("ColoreTrattButton"), "-1");
                    EXPECT_FALSE(v.Campo("Tratteggio")->Attivo);
                    // A vertex of an area is the start of one side and the end of the side before,
                    // so both records have to change. For the first vertex these are side 1 and,
                    // going round, side 4.
                    Scrivi(v, "Est", "-1");
                    Premi(v, "VerticeSuccButton");
                    Premi(v, "VerticeSuccButton");
                    // Two steps on, this is the third vertex: the start of side 3 and the end of
                    // side 2.
                    Scrivi(v, "Nord", "11");
                    Premi(v, "VerticeSuccButton");
                    // Solid fill, no fill and pattern exclude one another, and the pattern list is
                    // enabled only when neither box is ticked. The script passes through all three
                    // and ends on no fill, so the head should keep its original values.
                    Scrivi(v, "TrattPieno", "1");
                    Premi(v, "TrattPieno");
                    EXPECT_FALSE(v.Spuntato("TrattNessuno"));
                    EXPECT_FALSE(v.Campo("Tratteggio")->Attivo);
                    Scrivi(v, "TrattPieno", "0");
                    Premi(v, "TrattPieno");
                    EXPECT_TRUE(v.Campo("Tratteggio")->Attivo);
                    Scrivi(v, "TrattNessuno", "1");
                    Premi(v, "TrattNessuno");
                },
                InfoSuccessivo},
               {[](ValoriInfo& v) {
                    EXPECT_EQ(v.Parola, "Faccia 3D");
                    // A 3D face uses the same form with fewer controls: this one exists but is
                    // hidden, while those for the islands are not there at all.
                    EXPECT_FALSE(v.Campo("ColoreVert")->Visibile);
                    EXPECT_EQ(v.Campo("LbInfoIsole"), nullptr);
                    EXPECT_EQ(v.Campo("LbAreaIsole"), nullptr);
                    for (int i = 0; i < 3; ++i)
                        Premi(v, "VerticeSuccButton");
                },
                InfoChiudi}};
    Lista();
    EXPECT_EQ(R(testa + 1).X1, -1);
    EXPECT_EQ(R(testa + 4).X2, -1);
    EXPECT_EQ(R(testa + 3).Y1, 11);
    EXPECT_EQ(R(testa + 2).Y2, 11);
    EXPECT_EQ(R(testa).TipoLinea, -1);
    EXPECT_EQ(R(testa).Angolo2, -1);
    // Going through the vertices of the face must leave the colour of each side as it was.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(R(faccia + 1 + i).Colore, 100 + i);
}

TEST_F(InfoPolilineaTest, PromptAreaConNordPrima) {
    // With this order the prompt has to name north before east.
    StatoCAD.OrdineCoordinate = 1;
    AvviaComandoArea();
    EXPECT_EQ(Ui.Righe.back(), "AREA: Inserire il primo punto (n,e,q)");
}

TEST_F(InfoPolilineaTest, UnaPasseggiataUnAnnulla) {
    const int polilinea = Polilinea(Quadrato, false);
    AggiungiEllisse(50, 50, 0, 10, 0, 0, 0.5, 0, 2 * PiGreco, {});
    const int area = Contorno('R', Quadrato);
    // A copy and not a reference, because the walk changes the ellipse and the comparison comes
    // after the undo.
    const InfoEntita ellisse = R(polilinea + 5);
    Copione = {{[](ValoriInfo& v) {
                    Scrivi(v, "Est", "3");
                    // Closing inserts a record while the walk is under way, so the ellipse and the
                    // area move down one place and the walk still has to reach them.
                    Scrivi(v, "Chiusa", "1");
                },
                InfoSuccessivo},
               {[](ValoriInfo& v) {
                    Scrivi(v, "ERaggioMag", "20");
                    // The ellipse takes the new semi-axis when the field reacts.
                    Premi(v, "ERaggioMag");
                },
                InfoSuccessivo},
               {[](ValoriInfo& v) { Scrivi(v, "Nord", "4"); }, InfoChiudi}};
    Lista();
    EXPECT_EQ(R(polilinea + 1).X1, 3);
    EXPECT_EQ(R(polilinea + 6).Tipo, 'E');
    EXPECT_EQ(R(polilinea + 6).X2, 20);
    // The first side of the area, at head + 1 when it was made, is now at head + 2.
    EXPECT_EQ(R(area + 2).Y1, 4);
    // One undo has to take back the moved vertex, the closing vertex, the ellipse and the area,
    // and with them the original positions in the list.
    AnnullaUltimaOperazione();
    EXPECT_EQ(FineEntita(polilinea), polilinea + 4);
    EXPECT_EQ(R(polilinea).Misura, 0);
    EXPECT_EQ(R(polilinea + 1).X1, 0);
    EXPECT_EQ(R(polilinea + 5).X2, ellisse.X2);
    EXPECT_EQ(R(polilinea + 5).Misura, ellisse.Misura);
    EXPECT_EQ(R(area + 1).Y1, 0);
}

TEST_F(InfoPolilineaTest, EllisseInteraArcoEAree) {
    AggiungiEllisse(100, 200, 0, 10, 0, 0, 0.5, 0, 2 * PiGreco, {});
    AggiungiEllisse(100, 200, 0, 10, 0, 0, 0.5, PiGreco / 2, PiGreco, {});
    const Campi intera = CampiDi(0);
    Copione = {{[](ValoriInfo& v) {
                    // Left without a change: nothing happens.
                    Premi(v, "EAngFin");
                },
                InfoSuccessivo}};
    Lista();
    ASSERT_EQ(Visti.size(), 2u);
    EXPECT_EQ(Visti[0].Titolo, "Ellisse (1/2)  ");
    EXPECT_EQ(Visti[0].TestoDi("EAngIniz"), "0.000");
    // Angles are in radians here. A full turn reads 6.282, less than 2 pi, so writing the shown
    // text back would leave a gap in the ellipse; the comparison below shows that leaving the
    // field unchanged stores nothing.
    EXPECT_EQ(Visti[0].TestoDi("EAngFin"), "6.282");
    AttesiUguali(CampiDi(0), intera);
    EXPECT_EQ(Visti[1].TestoDi("EAngIniz"), "1.571");
    EXPECT_EQ(Visti[1].TestoDi("Est1"), "100.0000");
    // The arc starts at a quarter turn, at the end of the minor semi-axis: 10 * 0.5 = 5 north of
    // the centre.
    EXPECT_EQ(Visti[1].TestoDi("Nord1"), "205.0000");
    // The area is that of the whole ellipse, pi * 10 * 5, even though this one is only an arc.
    EXPECT_EQ(Visti[1].TestoDi("LArea"), QString::number(50 * PiGreco, 'f', 4));
    EXPECT_EQ(Visti[1].TestoDi("ERaggioMin"), "5.0000");
}

TEST_F(InfoPolilineaTest, EllisseAssiScambiatiAllaChiusura) {
    AggiungiEllisse(100, 200, 0, 10, 0, 0, 0.5, 0, 2 * PiGreco, {});
    Copione = {{[](ValoriInfo& v) {
                    Scrivi(v, "ERaggioMin", "12");
                    Premi(v, "ERaggioMin");
                    // While the dialog is open the ratio may go above one: 12 / 10.
                    EXPECT_EQ(v.TestoDi("ERapRaggi"), "1.2000");
                },
                InfoChiudi}};
    Lista();
    const InfoEntita& e = R(0);
    // On closing, the longer semi-axis becomes the major one, so the ratio is turned over to 10 /
    // 12 and the stored axis vector gets length 12.
    EXPECT_NEAR(e.Misura, 10.0 / 12, 1e-12);
    EXPECT_NEAR(std::hypot(e.X2, e.Y2), 12, 1e-12);
    // The same curve: 10 along east, 12 along north.
    const double a = std::hypot(e.X2, e.Y2), b = a * e.Misura;
    const double rotazione = std::atan2(e.Y2, e.X2);
    // Points every 5 degrees are put into the equation of the ellipse with 10 along east and 12
    // along north, which shows that the swap changed the description and not the shape.
    for (int k = 0; k < 72; ++k) {
        double x = 0, y = 0;
        CalcolaPuntoEllisse(x, y, a, b, rotazione, 100, 200, 2 * PiGreco * k / 72);
        const double u = (x - 100) / 10, w = (y - 200) / 12;
        EXPECT_NEAR(u * u + w * w, 1, 1e-9) << k;
    }
}

TEST_F(InfoPolilineaTest, EllisseUcsESemiassiNonValidi) {
    // The axis vector (6, 8) has length 10 and the ratio 0.3 makes the minor semi-axis 3.
    AggiungiEllisse(100, 200, 0, 6, 8, 0, 0.3, 1, 4, {});
    const Campi prima = CampiDi(0);
    StatoCAD.UcsAttivo = true;
    StatoCAD.UcsRotazione = ConvertiAngolo(AngoloInternoAUtente, PiGreco / 2);
    StatoCAD.UcsScalaX = StatoCAD.UcsScalaY = 2;
    QString dopoZero;
    // The first entry only looks and the second types bad values; each call below opens one dialog
    // and uses one entry.
    Copione = {{{}, InfoSuccessivo},
               {[&](ValoriInfo& v) {
                    // The UCS scale of 2 halves the length shown, from 10 to 5.
                    EXPECT_EQ(v.TestoDi("ERaggioMag"), "5.0000");
                    for (const char* testo : {"0", "-1", "x"}) {
                        Scrivi(v, "ERaggioMag", testo);
                        Premi(v, "ERaggioMag");
                    }
                    dopoZero = PrimoCampoNonValido(v) ? PrimoCampoNonValido(v)->Nome : QString();
                },
                InfoChiudi}};
    // The walk is called directly here, so the test marks the ellipse and sets the count of
    // selected entities itself.
    StatoCAD.ListaEntita[0]->MarcaSelezione = 1;
    StatoCAD.ContatoreSelezionati = 1;
    MostraInfoEntitaSelezionate(ComandoLista, ++StatoCAD.IdOperazioneAnnulla);
    MostraInfoEntitaSelezionate(ComandoLista, ++StatoCAD.IdOperazioneAnnulla);
    EXPECT_EQ(dopoZero, "ERaggioMag");
    // Neither looking at it through a rotated and scaled UCS nor typing refused values may alter
    // the ellipse.
    AttesiUguali(CampiDi(0), prima);
    // The major semi-axis typed in the UCS goes back through the scale it was shown with: 30
    // typed, 60 stored; the minor one keeps its length.
    Copione = {{[](ValoriInfo& v) {
                    Scrivi(v, "ERaggioMag", "30");
                    Premi(v, "ERaggioMag");
                },
                InfoChiudi}};
    MostraInfoEntitaSelezionate(ComandoLista, ++StatoCAD.IdOperazioneAnnulla);
    EXPECT_NEAR(std::hypot(R(0).X2, R(0).Y2), 60, 1e-9);
    // The minor semi-axis stays 3 in world units, so the ratio falls from 0.3 to 3 / 60 = 0.05.
    EXPECT_NEAR(R(0).Misura, 3.0 / 60, 1e-12);
}
