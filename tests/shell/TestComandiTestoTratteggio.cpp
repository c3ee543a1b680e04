// TESTO and TRATTEGGIO driven through the real main window: typed values in the command
// line, clicks on the drawing surface, menu items.
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADUcs.h"
#include "platform/FileIni.h"
#include "shell/CADCommandi.h"
#include "support/FinestraDiProva.h"

#include <QAction>
#include <QLineEdit>
#include <QLineF>
#include <QTest>
#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

class ComandiTestoTest : public TestComandiSulDisegno {
  protected:
    std::vector<const InfoEntita*> Teste(char tipo) const {
        std::vector<const InfoEntita*> teste;
        for (const auto& r : StatoCAD.ListaEntita)
            if (r->Ruolo == 'E' && r->Tipo == tipo)
                teste.push_back(r.get());
        return teste;
    }

    QString Proposta() const { return Finestra->Comando->text(); }
    bool PropostaSelezionata() const {
        return Finestra->Comando->selectedText() == Finestra->Comando->text();
    }

    // A rotated user coordinate system: `gradi` counter-clockwise, origin (100, 50).
    static void UcsRuotato(double gradi) {
        StatoCAD.UcsAttivo = true;
        StatoCAD.UcsRotazione = ConvertiAngolo(AngoloInternoAUtente, gradi * pi / 180);
        StatoCAD.UcsOrigineX = 100;
        StatoCAD.UcsOrigineY = 50;
    }

    static void Linea(double x1, double y1, double x2, double y2) {
        CreaEntitaLinea(x1, y1, 0, x2, y2, 0, {});
    }

    void SelezionaTutto() { Menu("ModificaSelezionaTutto"); }
};

} // namespace

TEST_F(ComandiTestoTest, TestoDiDueRigheDigitato) {
    Menu("DisegnaTesto");
    EXPECT_EQ(Righe().last(), "TESTO: Inserire il punto iniziale (e,n,q)");
    Digita("10,20");
    EXPECT_TRUE(Righe().last().endsWith("- Inserire l'altezza del testo (in metri)"));
    EXPECT_EQ(Proposta(), "0.0000");
    EXPECT_TRUE(PropostaSelezionata());
    Digita("2.5");
    EXPECT_TRUE(Righe().last().endsWith("- Inserire l'angolo di rotazione:"));
    EXPECT_EQ(Proposta(), "0.000");
    EXPECT_TRUE(PropostaSelezionata());
    Digita("0");
    EXPECT_TRUE(Righe().last().endsWith("- Inserire il testo:"));
    // A leading blank is part of the line, not the key that repeats the last command.
    Digita(" Riga 1 ");
    Digita("Riga 2");
    ASSERT_TRUE(Teste('T').empty());
    // A click while the lines are typed neither adds a line nor ends the text.
    Clic(300, 300);
    Digita("");
    const auto testi = Teste('T');
    ASSERT_EQ(testi.size(), 1u);
    const InfoEntita& t = *testi[0];
    EXPECT_EQ(t.Testo, "Riga 1\nRiga 2");
    EXPECT_DOUBLE_EQ(t.X1, 10);
    EXPECT_DOUBLE_EQ(t.Y1, 20);
    EXPECT_DOUBLE_EQ(t.X2, 10);
    EXPECT_DOUBLE_EQ(t.Y2, 22.5);
    EXPECT_DOUBLE_EQ(t.Misura, 2.5);
    EXPECT_DOUBLE_EQ(t.Angolo1, 0);
    EXPECT_DOUBLE_EQ(t.Fattore, 1);
    EXPECT_EQ(Righe().last(), "Inserire il punto iniziale (e,n,q)");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 10);

    // A second text of the same run offers the last height; both go with one undo.
    Digita("50,50");
    EXPECT_EQ(Proposta(), "2.5000");
    Digita("");
    Digita("");
    Digita("Secondo");
    Digita("");
    ASSERT_EQ(Teste('T').size(), 2u);
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EseguiComando(120);
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());

    // The last height outlives a new drawing (one without a prototype to choose).
    FileIni(Cartella + "CAD.INI").ScriviBooleano("PROTOTIPI", "ChiedereProtCad", false);
    StatoCAD.DisegnoModificato = false;
    Menu("FileNuovo");
    Menu("DisegnaTesto");
    Digita("0,0");
    EXPECT_EQ(Proposta(), "2.5000");
}

TEST_F(ComandiTestoTest, ValoriNonValidiTengonoIlPasso) {
    Menu("DisegnaTesto");
    const struct {
        const char* Digitato;
        const char* Messaggio;
        int Passo;
        const char* Valido;
    } passi[] = {
        {"abc", "Punto non valido - Reinserirlo", 0, "1,2"},
        {"alta", "Altezza non valida - Reinserirla", 1, "3"},
        {"x45", "Angolo non valido - Reinserirlo", 2, "0"},
    };
    for (const auto& p : passi) {
        Digita(p.Digitato);
        EXPECT_EQ(Righe().last(), p.Messaggio);
        EXPECT_EQ(StatoCAD.StatoComando.Passo, p.Passo);
        EXPECT_TRUE(Proposta().isEmpty());
        Digita(p.Valido);
    }
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 3);
    Clic(10, 10, Qt::RightButton);
    EXPECT_EQ(Righe().last(), "- Annullato -");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_TRUE(Teste('T').empty());
}

TEST_F(ComandiTestoTest, StileConAltezzaEUcsRuotato) {
    StatoCAD.ListaStili[0]->Altezza = 3;
    Menu("DisegnaTesto");
    Digita("10,20");
    EXPECT_TRUE(Righe().last().endsWith("- Inserire l'angolo di rotazione:"));
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 2);
    Digita("0");
    Digita("A");
    Digita("");
    ASSERT_EQ(Teste('T').size(), 1u);
    EXPECT_DOUBLE_EQ(Teste('T')[0]->Y2, 23);
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);

    // Three units up the user Y axis, and a typed angle of 0 along the user X axis.
    UcsRuotato(30);
    Menu("DisegnaTesto");
    Digita("10,20");
    Digita("0");
    Digita("B");
    Digita("");
    const InfoEntita& t = *Teste('T').back();
    EXPECT_NEAR(t.X1, TrasformaXUcs(UcsAMondo, 10, 20), 1e-9);
    EXPECT_NEAR(t.Y1, TrasformaYUcs(UcsAMondo, 10, 20), 1e-9);
    EXPECT_NEAR(t.X2 - t.X1, 3 * std::cos(120 * pi / 180), 1e-7);
    EXPECT_NEAR(t.Y2 - t.Y1, 3 * std::sin(120 * pi / 180), 1e-7);
    EXPECT_NEAR(t.Angolo1, 30 * pi / 180, 1e-7);
}

TEST_F(ComandiTestoTest, RotazioneMostrataEDigitataConcordano) {
    UcsRuotato(30);
    Menu("DisegnaTesto");
    Clic(40, 40);
    Clic(40, 44);
    ASSERT_EQ(StatoCAD.StatoComando.Passo, 2);
    // Shown with the mouse 45 degrees past the user X axis ...
    const double mondo = 75 * pi / 180;
    Clic(40 + 20 * std::cos(mondo), 40 + 20 * std::sin(mondo));
    const QString mostrata = Righe().last().section(' ', 0, 0);
    Digita("Primo");
    Digita("");
    const double primo = Teste('T').back()->Angolo1;
    EXPECT_NEAR(primo, mondo, 0.02);
    // ... the rotation shown is the one typed for the same direction: the next text,
    // taking it as offered, runs parallel to the first.
    Digita("80,80");
    Digita("");
    EXPECT_EQ(Proposta(), mostrata);
    Digita("");
    Digita("Secondo");
    Digita("");
    EXPECT_NEAR(Teste('T').back()->Angolo1, primo, 1e-3);
    EXPECT_NEAR(ConvertiAngolo(AngoloUtenteAInterno, mostrata.toDouble()), 45 * pi / 180, 0.02);
}

TEST_F(ComandiTestoTest, DefinizioneDiAttributoAnnullataNonLasciaNulla) {
    // The definition is made only with its default value, then completed in its dialog: a
    // run cancelled before leaves no definition without a tag.
    Menu("DisegnaDefinizioneAttributo");
    EXPECT_EQ(Righe().last(), "DEFINIZIONE ATTRIBUTO: Inserire il punto iniziale (e,n,q)");
    Digita("10,20");
    Digita("2");
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
}

TEST_F(ComandiTestoTest, TratteggioSenzaStile) {
    StatoCAD.CodiceTratteggio = -1;
    Menu("DisegnaTratteggio");
    EXPECT_EQ(Righe().last(), "Nessun tratteggio selezionato");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
}

TEST_F(ComandiTestoTest, TratteggioDiQuattroLineeSelezionate) {
    Linea(0, 0, 100, 0);
    Linea(100, 0, 100, 100);
    Linea(100, 100, 0, 100);
    Linea(0, 100, 0, 0);
    StatoCAD.ContatoreEntita = 4;
    SelezionaTutto();
    Menu("DisegnaTratteggio");
    const QStringList righe = Righe();
    EXPECT_EQ(righe.mid(righe.size() - 2),
              (QStringList{"TRATTEGGIO: 4 entita' selezionate", "4 entita' valide"}));
    ASSERT_EQ(Teste('H').size(), 1u);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 9u);
    EXPECT_EQ(StatoCAD.ListaEntita[4]->TipoLinea, -2);
    EXPECT_EQ(StatoCAD.ListaEntita[8]->Tipo, 'H');
    EXPECT_EQ(StatoCAD.ContatoreEntita, 5);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    // The boundary stays selected; the solid fill is on the screen.
    EXPECT_EQ(StatoCAD.ListaEntita[0]->MarcaSelezione, 1);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 4);
    const QPoint centro = Pixel(50, 50);
    EXPECT_NE(QColor(StatoCAD.ImmagineDisegno.pixel(centro)), QColor(Qt::black));
    // One undo takes it back, boundary kept.
    EseguiComando(120);
    EXPECT_TRUE(Teste('H').empty());
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 4u);
}

TEST_F(ComandiTestoTest, TratteggioConFaseDiSelezione) {
    Linea(0, 0, 100, 0);
    Linea(100, 0, 50, 80);
    Linea(50, 80, 0, 0);
    StatoCAD.ContatoreEntita = 3;
    Menu("DisegnaTratteggio");
    EXPECT_EQ(Righe().last(), "TRATTEGGIO: Selezionare le entita'");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 12);
    Clic(50, 0);
    Clic(75, 40);
    Clic(25, 40);
    Clic(200, 200, Qt::RightButton);
    const QStringList righe = Righe();
    EXPECT_EQ(righe.mid(righe.size() - 2),
              (QStringList{"TRATTEGGIO: 3 entita' selezionate", "3 entita' valide"}));
    ASSERT_EQ(Teste('H').size(), 1u);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    // With nothing selected the right button builds nothing.
    Menu("ModificaDeselezionaTutto");
    Menu("DisegnaTratteggio");
    Clic(200, 200, Qt::RightButton);
    EXPECT_EQ(Righe().last(), "- Annullato -");
    EXPECT_EQ(Teste('H').size(), 1u);
}

TEST_F(ComandiTestoTest, TratteggioDiEntitaNonValide) {
    AggiungiCerchio(50, 50, 0, 20, {});
    StatoCAD.ContatoreEntita = 1;
    SelezionaTutto();
    const int operazioni = static_cast<int>(StatoCAD.ListaOperazioniAnnulla.size());
    Menu("DisegnaTratteggio");
    const QStringList righe = Righe();
    EXPECT_EQ(righe.mid(righe.size() - 2),
              (QStringList{"0 entita' valide - 1 entita' non valide",
                           "Impossibile disegnare il tratteggio - Operazione non valida"}));
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 1u);
    EXPECT_EQ(StatoCAD.ContatoreEntita, 1);
    EXPECT_EQ(static_cast<int>(StatoCAD.ListaOperazioniAnnulla.size()), operazioni);

    // A circle and a polyline: the polyline is hatched.
    Menu("ModificaDeselezionaTutto");
    CreaTestaPolilinea({});
    for (const QPointF p : {QPointF(0, 0), QPointF(30, 0), QPointF(30, 30), QPointF(0, 0)})
        AggiungiVerticePolilinea(p.x(), p.y(), 0, 0, static_cast<int>(StatoCAD.ListaEntita.size()),
                                 {});
    StatoCAD.ContatoreEntita = 2;
    SelezionaTutto();
    Menu("DisegnaTratteggio");
    EXPECT_EQ(Righe().last(), "1 entita' valide - 1 entita' non valide");
    ASSERT_EQ(Teste('H').size(), 1u);
}

TEST_F(ComandiTestoTest, TratteggioConUcsRuotato) {
    UcsRuotato(30);
    Linea(0, 0, 100, 0);
    Linea(100, 0, 100, 100);
    Linea(100, 100, 0, 0);
    StatoCAD.ContatoreEntita = 3;
    SelezionaTutto();
    Menu("DisegnaTratteggio");
    ASSERT_EQ(Teste('H').size(), 1u);
    EXPECT_NEAR(Teste('H')[0]->Angolo1, 30 * pi / 180, 1e-7);
}

TEST_F(ComandiTestoTest, TratteggioDiContornoApertoONulloRifiutato) {
    // Boundaries that are not closed, named by their gap, and one closed round no area: no
    // hatch, the boundary left as it was.
    const struct {
        std::vector<QLineF> Linee;
        std::vector<QPointF> Polilinea;
        const char* Difetto;
    } casi[] = {
        {{QLineF(0, 0, 100, 0)}, {}, "Contorno non chiuso: distanza 100.000"},
        {{QLineF(0, 0, 30, 0), QLineF(30, 0, 30, 40)}, {}, "Contorno non chiuso: distanza 50.000"},
        {{QLineF(0, 0, 10, 0), QLineF(10, 0, 10, 10), QLineF(10, 10, 0, 10), QLineF(0, 10, 0, 0.5)},
         {},
         "Contorno non chiuso: distanza 0.500"},
        {{}, {QPointF(0, 0), QPointF(30, 0), QPointF(0, 0)}, "Contorno di area nulla"},
        // An open polyline of three sides is not closed behind the user's back either.
        {{},
         {QPointF(0, 0), QPointF(20, 0), QPointF(20, 10), QPointF(0, 10.05)},
         "Contorno non chiuso: distanza 10.050"},
    };
    for (const auto& c : casi) {
        Menu("ModificaDeselezionaTutto");
        const size_t prima = StatoCAD.ListaEntita.size();
        for (const QLineF& l : c.Linee)
            Linea(l.x1(), l.y1(), l.x2(), l.y2());
        if (!c.Polilinea.empty()) {
            CreaTestaPolilinea({});
            for (const QPointF p : c.Polilinea)
                AggiungiVerticePolilinea(p.x(), p.y(), 0, 0,
                                         static_cast<int>(StatoCAD.ListaEntita.size()), {});
        }
        int teste = 0;
        for (size_t r = prima; r < StatoCAD.ListaEntita.size(); ++r) {
            StatoCAD.ListaEntita[r]->MarcaSelezione = 1;
            teste += StatoCAD.ListaEntita[r]->Ruolo == 'E';
        }
        StatoCAD.ContatoreEntita += teste;
        StatoCAD.ContatoreSelezionati = teste;
        const size_t dopo = StatoCAD.ListaEntita.size();
        Menu("DisegnaTratteggio");
        const QStringList righe = Righe();
        EXPECT_EQ(
            righe.mid(righe.size() - 2),
            (QStringList{c.Difetto, "Impossibile disegnare il tratteggio - Operazione non valida"}))
            << c.Difetto;
        EXPECT_TRUE(Teste('H').empty()) << c.Difetto;
        EXPECT_EQ(StatoCAD.ListaEntita.size(), dopo) << c.Difetto;
    }
}
