#include "shell/CADCommandi.h"

#include "foundation/CADGlobali.h"
#include "support/DisegnoVuoto.h"

#include <vector>

namespace {

class RegistroComandiTest : public TestConDisegno {};

std::vector<QString> Chiamate;

void GancioRegistrato() {
    Chiamate.push_back(QStringLiteral("gancio"));
}

bool Registrato(int codice) {
    return CercaIndiceComando(codice) != 0;
}

} // namespace

TEST_F(RegistroComandiTest, LaCreazioneDelleTabelleRegistraIComandiCAD) {
    StatoCAD.GancioCancella = [](int) { GancioRegistrato(); };
    CreaListeDisegno();
    const auto& elenco = StatoCAD.ElencoComandi;
    ASSERT_EQ(elenco.size(), 86u);
    EXPECT_EQ(elenco.front()->Descrizione, "Nessun comando");
    EXPECT_EQ(elenco.back()->Codice, 605);
    EXPECT_EQ(StatoCAD.GancioCancella, &CancellazioneVuota);
    // Pan sits between the redraw and undo entries, where the toolbars expect it.
    const int ridisegna = CercaIndiceComando(119);
    EXPECT_EQ(elenco[ridisegna + 1]->Codice, 123);
    EXPECT_EQ(elenco[ridisegna + 2]->Codice, 120);
    EXPECT_EQ(elenco[CercaIndiceComando(462)]->NumeroListaImmagini, 5);
    EXPECT_EQ(elenco[CercaIndiceComando(462)]->IndiceImmagine, 12);
}

TEST_F(RegistroComandiTest, ConLUcsAttivoMancanoCerchiArchiEdEllisse) {
    const struct {
        const char* Ini;
        size_t Voci;
        bool Circolari;
    } casi[] = {
        {"", 86, true},
        {"[UCS]\nAttivata=0\n", 86, true},
        {"[UCS]\nAttivata=1\n", 79, false},
    };
    for (const auto& caso : casi) {
        ScriviFile("CAD.INI", caso.Ini);
        LiberaElementiLista(StatoCAD.ElencoComandi);
        RegistraComandiCAD();
        EXPECT_EQ(StatoCAD.ElencoComandi.size(), caso.Voci) << caso.Ini;
        EXPECT_EQ(StatoCAD.UcsAttivo, !caso.Circolari) << caso.Ini;
        for (int codice : {4, 5, 6, 7, 8, 9, 30})
            EXPECT_EQ(Registrato(codice), caso.Circolari) << caso.Ini << codice;
        for (int codice : {3, 10, 605})
            EXPECT_TRUE(Registrato(codice)) << caso.Ini << codice;
    }
}

TEST_F(RegistroComandiTest, EseguiComandoSegueIlCodice) {
    const struct {
        int Codice;
        int UltimoAtteso;
        bool Modificato;
        int Bip;
        QString Ripeti;
        QString Riga;
    } casi[] = {
        {0, 0, false, 1, "Ripeti Nessun comando", ""},
        {121, 121, true, 0, "Ripeti Modifica proprieta' - Edita",
         "Comando non ancora disponibile: Modifica proprieta' - Edita"},
        {101, 101, false, 0, "Ripeti Zoom finestra",
         "- Annullato -\nZOOM FINESTRA: Inserire il primo punto (e,n,q)"},
        {601, 601, false, 0, "Ripeti Apri disegno DXF", ""},
        {2000, 77, false, 0, "Ripeti Sposta", ""},
        {4321, 77, false, 0, "Ripeti Sposta", ""},
    };
    RegistraComandiCAD();
    for (const auto& caso : casi) {
        EseguiComando(201);
        StatoCAD.UltimoComando = 77;
        StatoCAD.DisegnoModificato = false;
        Ui.Righe.clear();
        Ui.Bip = 0;
        EseguiComando(caso.Codice);
        EXPECT_EQ(StatoCAD.UltimoComando, caso.UltimoAtteso) << caso.Codice;
        EXPECT_EQ(StatoCAD.DisegnoModificato, caso.Modificato) << caso.Codice;
        EXPECT_EQ(Ui.Bip, caso.Bip) << caso.Codice;
        EXPECT_EQ(TestoRipetiComando(), caso.Ripeti) << caso.Codice;
        EXPECT_EQ(Ui.Righe.join('\n'), caso.Riga) << caso.Codice;
    }
}

TEST_F(RegistroComandiTest, OgniVoceDelCodiceGiraDopoIlGancio) {
    RegistraComandiCAD();
    auto doppia = std::make_unique<InfoOper>();
    doppia->Codice = 2;
    doppia->Descrizione = "Secondo punto";
    doppia->Esegui = [] { Chiamate.push_back(QStringLiteral("seconda")); };
    StatoCAD.ElencoComandi.push_back(std::move(doppia));
    StatoCAD.ElencoComandi[CercaIndiceComando(2)]->Esegui = [] {
        Chiamate.push_back(QStringLiteral("prima"));
    };
    StatoCAD.GancioComando = GancioRegistrato;
    Chiamate.clear();
    EseguiComando(2);
    EXPECT_EQ(Chiamate, (std::vector<QString>{"gancio", "prima", "gancio", "seconda"}));
    EXPECT_EQ(TestoRipetiComando(), "Ripeti Secondo punto");
    EXPECT_TRUE(StatoCAD.DisegnoModificato);
}

TEST_F(RegistroComandiTest, LeVociOsnapImpostanoIModi) {
    const struct {
        int Codice;
        qint16 Modi;
    } casi[] = {{451, 0}, {452, 1}, {458, 128}, {460, 512}, {461, 3}, {462, 19}};
    RegistraComandiCAD();
    for (const auto& caso : casi) {
        StatoCAD.ModiOsnap = 1023;
        EseguiComando(caso.Codice);
        EXPECT_EQ(StatoCAD.ModiOsnap, caso.Modi) << caso.Codice;
        EXPECT_TRUE(StatoCAD.DisegnoModificato) << caso.Codice;
    }
}
