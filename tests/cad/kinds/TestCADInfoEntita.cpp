// LISTA's walk over the selected entities with the dialog answered by script: captions and
// buttons along the walk, what each kind shows, only what the user changed written back,
// a bad number writing nothing, and one undo for everything the walk touched.
#include "cad/kinds/CADBlocchi.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "cad/kinds/CADInfoEntita.h"
#include "cad/kinds/CopioneInfo.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADUndo.h"
#include "foundation/Costanti.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using InfoEntitaTest = TestConCopioneInfo;

} // namespace

TEST_F(InfoEntitaTest, PassoPassoTitoliPulsantiEUnAnnullaPerTutto) {
    AggiungiPunto(1.5, 2.5, 3.5, {});
    CreaEntitaLinea(0.123456789, 1, 2, 10, 20, 30, {.Stato = '*'});
    AggiungiCerchio(50, 60, 0, 7.25, {});
    // Copies taken before the walk, to compare with the records after the undo.
    const Campi prima[] = {CampiDi(0), CampiDi(1), CampiDi(2)};
    // Each script entry pairs an edit with the button that leaves the dialog. The walk goes point,
    // line, back to the point, line, circle: five dialogs for three entities, with the line edited
    // only on its second visit.
    Copione = {{[](ValoriInfo& v) { Scrivi(v, "Est", "100"); }, InfoSuccessivo},
               {{}, InfoPrecedente},
               {{}, InfoSuccessivo},
               {[](ValoriInfo& v) { Scrivi(v, "Est1", "100"); }, InfoSuccessivo},
               {[](ValoriInfo& v) { Scrivi(v, "Est", "100"); }, InfoChiudi}};
    Lista();
    ASSERT_EQ(Visti.size(), 5u);
    EXPECT_EQ(Visti[0].Titolo, "Punto (1/3)  ");
    EXPECT_FALSE(Visti[0].Precedente);
    EXPECT_TRUE(Visti[0].Successivo);
    // The last character of the caption is the state the line was created with; the point and the
    // circle end in a blank.
    EXPECT_EQ(Visti[1].Titolo, "Linea (2/3) *");
    EXPECT_EQ(Visti[2].Titolo, "Punto (1/3)  ");
    // Going back shows the value already stored by the first visit, formatted with four decimals.
    EXPECT_EQ(Visti[2].TestoDi("Est"), "100.0000");
    EXPECT_EQ(Visti[4].Titolo, "Cerchio (3/3)  ");
    EXPECT_FALSE(Visti[4].Successivo);
    // The line passed untouched once: its first east stays exact.
    EXPECT_EQ(StatoCAD.ListaEntita[0]->X1, 100);
    EXPECT_EQ(StatoCAD.ListaEntita[1]->X1, 100);
    EXPECT_EQ(StatoCAD.ListaEntita[1]->X2, 10);
    EXPECT_EQ(StatoCAD.ListaEntita[2]->X1, 100);
    // The circle's second point lies one radius east of the centre, so moving the centre from 50
    // to 100 has to carry it to 107.25.
    EXPECT_EQ(StatoCAD.ListaEntita[2]->X2, 107.25);
    // A single undo has to restore all three entities, although the walk stored its changes over
    // several dialogs.
    AnnullaUltimaOperazione();
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 3u);
    for (int riga = 0; riga < 3; ++riga)
        AttesiUguali(CampiDi(riga), prima[riga]);
}

TEST_F(InfoEntitaTest, VistoSenzaModificheNonCambiaNulla) {
    // The coordinates and angles have more digits than the dialog shows, so writing an untouched
    // field back from its text would round them and fail the comparison.
    CreaEntitaLinea(0.123456789, 1, 2, 3.987654321, 4, 5, {});
    AggiungiArco(0, 0, 0, 2.7182818, 6.1, 0.3, {});
    DatiTesto attributo{.Sottotipo = 6,
                        .Flag = 4 | 1,
                        .Testo = "V",
                        .Etichetta = "TAG",
                        .Richiesta = "R",
                        .Rotazione = 0.1234567};
    attributo.X1 = attributo.X2 = 1.23456789, attributo.Y2 = 3;
    AggiungiTestoAttributo(attributo, {});
    const Campi prima[] = {CampiDi(0), CampiDi(1), CampiDi(2)};
    Copione = {{{}, InfoSuccessivo}, {{}, InfoSuccessivo}, {{}, InfoChiudi}};
    Lista();
    ASSERT_EQ(Visti.size(), 3u);
    EXPECT_EQ(Visti[2].Titolo, "Definizione di attributo (3/3)  ");
    for (int riga = 0; riga < 3; ++riga)
        AttesiUguali(CampiDi(riga), prima[riga]);
    // The flag combines 4 and 1, and both bits have to survive a visit that changed nothing.
    EXPECT_EQ(StatoCAD.ListaEntita[2]->Flag, 5);
}

TEST_F(InfoEntitaTest, CasiDeiCampi) {
    // One entity per case: Crea adds it, Modifica edits the open dialog and may be empty, and
    // Verifica sees both the dialog as it was left and the stored record.
    struct Caso {
        const char* Nome;
        std::function<void()> Crea;
        std::function<void(ValoriInfo&)> Modifica;
        std::function<void(const ValoriInfo&, const InfoEntita&)> Verifica;
    };
    const Caso casi[] = {
        {"raggio 5", [] { AggiungiCerchio(10, 20, 3, 1, {}); },
         [](ValoriInfo& v) { Scrivi(v, "Raggio", "5"); },
         [](const ValoriInfo&, const InfoEntita& e) {
             EXPECT_EQ(e.Misura, 5);
             // The point on the circle follows the new radius: centre 10 plus 5, with the other
             // two coordinates those of the centre.
             EXPECT_EQ(e.X2, 15);
             EXPECT_EQ(e.Y2, 20);
             EXPECT_EQ(e.Z2, 3);
         }},
        {"linea 3-4-12",
         [] { CreaEntitaLinea(0, 0, 0, 3, 4, 12, {}); },
         {},
         [](const ValoriInfo& v, const InfoEntita&) {
             // The plane length is the 3-4-5 triangle and the space length the 5-12-13 one. The
             // direction is atan(4/3), 53.130 degrees, and the inclination atan(12/5), 67.380
             // degrees above the plane.
             EXPECT_EQ(v.TestoDi("Lunghezza2D"), "5.0000");
             EXPECT_EQ(v.TestoDi("Lunghezza3D"), "13.0000");
             EXPECT_EQ(v.TestoDi("Direzione"), "53.130");
             EXPECT_EQ(v.TestoDi("Inclinazione"), "67.380");
         }},
        {"arco 350-10",
         [] { AggiungiArco(0, 0, 0, 2, 350 * Pi / 180, 10 * Pi / 180, {}); },
         {},
         [](const ValoriInfo& v, const InfoEntita&) {
             // The arc passes through zero, so its angle is 10 - 350 + 360 = 20 degrees and not
             // -340. With radius 2 the chord is 4 * sin(10 degrees) and the length 2 * 0.349066.
             EXPECT_EQ(v.TestoDi("AngInt"), "20.000");
             EXPECT_EQ(v.TestoDi("Corda"),
                       QString::number(2 * 2 * std::sin(10 * Pi / 180), 'f', 4));
             EXPECT_EQ(v.TestoDi("Sviluppo"), QString::number(2 * 0.349066, 'f', 4));
         }},
        {"arco fine uguale all'inizio", [] { AggiungiArco(0, 0, 0, 2, Pi / 6, Pi / 2, {}); },
         [](ValoriInfo& v) { Scrivi(v, "AngFin", v.TestoDi("AngIniz")); },
         [](const ValoriInfo&, const InfoEntita& e) {
             // Equal start and end angles mean a full turn, stored as the start plus 2 pi, not an
             // arc of no length.
             EXPECT_NEAR(e.Angolo2, e.Angolo1 + 2 * Pi, 1e-12);
         }},
        {"altezza testo 2.5",
         [] {
             AggiungiTesto("A\n\nC", 0, {10, 20, 0}, {10, 21, 0}, 0.5, 1, {});
         },
         [](ValoriInfo& v) {
             EXPECT_EQ(v.TestoDi("Testo"), "A\n\nC");
             Scrivi(v, "HTesto", "2.5");
         },
         [](const ValoriInfo&, const InfoEntita& e) {
             EXPECT_EQ(e.Misura, 2.5);
             // The second point stands above the insertion point at the text height: 20 + 2.5 =
             // 22.5. The rotation of 0.5 is kept apart in Angolo1 and does not tilt it.
             EXPECT_DOUBLE_EQ(e.X2, 10);
             EXPECT_DOUBLE_EQ(e.Y2, 22.5);
             EXPECT_EQ(e.Testo, "A\n\nC");
             EXPECT_EQ(e.Angolo1, 0.5);
         }},
        {"fattore negativo",
         [] {
             AggiungiTesto("T", 0, {0, 0, 0}, {0, 1, 0}, 0, 1, {});
         },
         [](ValoriInfo& v) {
             Scrivi(v, "fdsx", "-0.5");
             // A negative factor is accepted, since this field only excludes zero.
             EXPECT_EQ(PrimoCampoNonValido(v), nullptr);
         },
         [](const ValoriInfo&, const InfoEntita& e) { EXPECT_EQ(e.Fattore, -0.5); }},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.Nome);
        StatoCAD.ListaEntita.clear();
        // Angles are shown in degrees, as the expected texts require.
        StatoCAD.FattoreAngoli = Pi / 180;
        caso.Crea();
        // Each case counts its own dialogs, so the record of the previous case is dropped before
        // the walk.
        Visti.clear();
        Copione = {{caso.Modifica, InfoChiudi}};
        Lista();
        ASSERT_EQ(Visti.size(), 1u);
        caso.Verifica(Visti[0], *StatoCAD.ListaEntita[0]);
    }
}

TEST_F(InfoEntitaTest, NumeriNonValidiNonScrivonoNulla) {
    ValoriInfo v;
    // The three fields cover the three number rules: above zero, other than zero, and any number.
    // PrimoCampoNonValido reports the first bad field in the order they were added, so each one is
    // mended before the next is tried.
    v.Aggiungi("Raggio", {}, "1", CampoInfo::Positivo);
    v.Aggiungi("fdsx", {}, "1", CampoInfo::NonZero);
    v.Aggiungi("Est", {}, "1", CampoInfo::Numero);
    // An empty text is refused just like a word; it is not read as zero.
    for (const char* testo : {"0", "-1", "x", ""}) {
        v.Campo("Raggio")->Testo = testo;
        ASSERT_NE(PrimoCampoNonValido(v), nullptr) << testo;
        EXPECT_EQ(PrimoCampoNonValido(v)->Nome, "Raggio");
    }
    v.Campo("Raggio")->Testo = "5";
    v.Campo("fdsx")->Testo = "0";
    EXPECT_EQ(PrimoCampoNonValido(v)->Nome, "fdsx");
    v.Campo("fdsx")->Testo = "-0.5";
    // A comma is not accepted as the decimal separator, even where any number would do.
    v.Campo("Est")->Testo = "1,5";
    EXPECT_EQ(PrimoCampoNonValido(v)->Nome, "Est");

    // Should a bad number reach the walk, the record is left whole.
    AggiungiCerchio(10, 20, 3, 1, {});
    const Campi prima = CampiDi(0);
    Copione = {{[](ValoriInfo& v) {
                    // The valid east is typed together with a bad radius: neither may be stored,
                    // so the fields have to be checked before the first one is written.
                    Scrivi(v, "Est", "99");
                    Scrivi(v, "Raggio", "x");
                },
                InfoChiudi}};
    Lista();
    AttesiUguali(CampiDi(0), prima);
}

TEST_F(InfoEntitaTest, UcsRuotatoAltezzaLungoLAsseY) {
    StatoCAD.UcsAttivo = true;
    // The rotation is kept in the user's angle units, hence the conversion from radians.
    StatoCAD.UcsRotazione = ConvertiAngolo(AngoloInternoAUtente, Pi / 2);
    AggiungiTesto("T", 0, {10, 20, 0}, {10, 21, 0}, 0, 1, {});
    Copione = {{[](ValoriInfo& v) { Scrivi(v, "HTesto", "2.5"); }, InfoChiudi}};
    Lista();
    const InfoEntita& e = *StatoCAD.ListaEntita[0];
    // With the UCS turned a quarter, its Y axis points along the negative X of the world, so a
    // height of 2.5 puts the second point at (7.5, 20) and not above the text.
    EXPECT_NEAR(e.X2, 10 - 2.5, 1e-6);
    EXPECT_NEAR(e.Y2, 20, 1e-6);
}

TEST_F(InfoEntitaTest, InclinazioneComeZenitConNordOrario) {
    StatoCAD.FattoreAngoli = Pi / 180;
    StatoCAD.DirezioneAngoli = 1;
    StatoCAD.SensoAngoli = 1;
    CreaEntitaLinea(0, 0, 0, 3, 4, 12, {});
    Lista();
    ASSERT_EQ(Visti.size(), 1u);
    // The same line as in the 3-4-12 case, but measured from the vertical: 90 - 67.380 = 22.620
    // degrees.
    EXPECT_EQ(Visti[0].TestoDi("Inclinazione"), "22.620");
}

TEST_F(InfoEntitaTest, FlagSoloInvisibileECostante) {
    AggiungiTestoAttributo(
        {.Sottotipo = 6, .Flag = 4, .Testo = "V", .Etichetta = "TAG", .Richiesta = "R", .Y2 = 1},
        {});
    Copione = {{[](ValoriInfo& v) {
                    v.Invisibile = true;
                    v.Costante = true;
                    Scrivi(v, "EdEtichetta", "NUM");
                },
                InfoChiudi}};
    Lista();
    // The two boxes add bits 1 and 2 to the 4 already there: 4 + 1 + 2 = 7. Rebuilding the flag
    // from the boxes alone would give 3.
    EXPECT_EQ(StatoCAD.ListaEntita[0]->Flag, 7);
    EXPECT_EQ(QString(StatoCAD.ListaEntita[0]->Etichetta), "NUM");
}

TEST_F(InfoEntitaTest, AttributiDelBloccoRigheEScrittura) {
    CreaDefinizioneBlocco("B1", "", 0, 0, 0, 0, -1);
    // Appends an attribute definition to the block list. It belongs to the block whose definition
    // comes before it, so the three calls have to stand between the creation of B1 and that of B2.
    auto definizione = [](qint32 flag, const char* etichetta, const char* valore) {
        auto r = std::make_unique<InfoEntita>();
        r->Ruolo = 'E';
        r->Tipo = 'T';
        r->Sottotipo = 6;
        r->Flag = flag;
        r->Etichetta = QString::fromLatin1(etichetta);
        r->Testo = QString::fromLatin1(valore);
        StatoCAD.ListaBlocchi.push_back(std::move(r));
    };
    definizione(0, "A", "");
    definizione(0, "B", "");
    definizione(2, "K", "COST");
    CreaDefinizioneBlocco("B2", "", 0, 0, 0, 0, -1);
    PiazzamentoBlocco piazzamento;
    AggiungiInserimentoBlocco(StatoCAD.ListaEntita, "B1", "0", piazzamento, 1, 0, {});
    StatoCAD.ListaEntita.back()->Handle = 0x2A;
    // Only two attribute records follow the insert; the constant K has its value in the block
    // definition and no record in the drawing.
    for (const char* valore : {"uno", "due"})
        AggiungiTestoAttributo({.Sottotipo = -5, .Testo = valore, .Etichetta = "T", .Y2 = 1}, {});
    // The insert of an unknown block keeps its name.
    AggiungiInserimentoBlocco(StatoCAD.ListaEntita, "IGNOTO", "0", piazzamento, 0, 0, {});
    Copione = {{[](ValoriInfo& v) {
                    // The assertion leaves only this lambda when it fails, not the test, but it
                    // keeps the accesses by index below from running past the end.
                    ASSERT_EQ(v.Attributi.size(), 3u);
                    EXPECT_EQ(v.Attributi[2].Flag, "[C]");
                    EXPECT_EQ(v.Attributi[2].Numero, "3");
                    EXPECT_EQ(v.Gestore, "$2A");
                    EXPECT_EQ(v.NomiBlocchi, QStringList({"B1", "B2"}));
                    EXPECT_EQ(v.BloccoScelto, 0);
                    v.Attributi[1].Valore = "DUE";
                    // Typed into the constant's row, which has no record behind it: the checks
                    // after the walk find no trace of it among the entities.
                    v.Attributi[2].Valore = "X";
                },
                InfoSuccessivo},
               {[](ValoriInfo& v) {
                    EXPECT_FALSE(v.ConAttributi);
                    // No name in the list matches the block, so nothing is chosen; storing the
                    // east must not take that as a new choice and overwrite the name.
                    EXPECT_EQ(v.BloccoScelto, -1);
                    Scrivi(v, "Est", "5");
                },
                InfoChiudi}};
    Lista();
    ASSERT_EQ(Visti.size(), 2u);
    EXPECT_EQ(StatoCAD.ListaEntita[1]->Testo, "uno");
    EXPECT_EQ(StatoCAD.ListaEntita[2]->Testo, "DUE");
    EXPECT_EQ(StatoCAD.ListaEntita[3]->Testo, "IGNOTO");
    EXPECT_EQ(StatoCAD.ListaEntita[3]->X1, 5);
}

TEST_F(InfoEntitaTest, TipoSenzaDialogoSaltatoENonContato) {
    // Every kind the program draws has its dialog: a head of a kind it does not know stands
    // for one without.
    for (const char ruolo : {'E', 'C', 'C'}) {
        // One head with two component records behind it, so the walk has to pass over the whole
        // entity and not just its head.
        auto r = std::make_unique<InfoEntita>();
        r->Ruolo = ruolo;
        r->Tipo = 'Z';
        StatoCAD.ListaEntita.push_back(std::move(r));
    }
    AggiungiPunto(1, 2, 3, {});
    Copione = {{{}, InfoSuccessivo}};
    Lista();
    ASSERT_EQ(Visti.size(), 1u);
    // The skipped head takes no number of its own but stays in the total, which is why the only
    // dialog reads 1/2 and still offers the next button.
    EXPECT_EQ(Visti[0].Titolo, "Punto (1/2)  ");
    EXPECT_TRUE(Visti[0].Successivo);
}
