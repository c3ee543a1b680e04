/*
 * Checks the command registry, the list in StatoCAD that maps numeric codes to captions, icons and
 * actions. The tests fill it through CreaListeDisegno or RegistraComandiCAD, then look up entries
 * with CercaIndiceComando or start them with EseguiComando or by typed name. Effects are read back
 * from the shared StatoCAD, from the messages and beeps collected in Ui, and from a call log local
 * to these tests. Registration has to come before any lookup, and state left by one case is reset
 * before the next.
 */
#include "shell/CADCommandi.h"

#include "foundation/CADAnnulla.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "shell/VELCommand.h"
#include "support/DisegnoVuoto.h"

#include <QFile>
#include <QHash>
#include <vector>

namespace {

class RegistroComandiTest : public TestConDisegno {};

std::vector<QString> Chiamate;

void GancioRegistrato() {
    Chiamate.push_back(QStringLiteral("gancio"));
}

// Index 0 holds the "Nessun comando" entry and is also what the search yields for an unknown code,
// so this test cannot tell whether code 0 itself is registered.
bool Registrato(int codice) {
    return CercaIndiceComando(codice) != 0;
}

} // namespace

TEST_F(RegistroComandiTest, LaCreazioneDelleTabelleRegistraIComandiCAD) {
    // A different hook is installed first, so finding CancellazioneVuota afterwards proves that
    // creating the lists replaced it.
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
        // With the UCS active, the seven codes 4 to 9 and 30 drop out: 86 - 7 = 79. A missing key
        // counts as inactive.
        size_t Voci;
        bool Circolari;
    } casi[] = {
        {"", 86, true},
        {"[UCS]\nAttivata=0\n", 86, true},
        {"[UCS]\nAttivata=1\n", 79, false},
    };
    for (const auto& caso : casi) {
        ScriviFile("CAD.INI", caso.Ini);
        // Emptying the list first makes the size below count this case's entries alone.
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
        // 77 is the marker set before each run, so expecting 77 means the code left UltimoComando
        // untouched. The repeat caption then also stays at "Sposta", from the earlier command 201.
        int UltimoAtteso;
        bool Modificato;
        int Bip;
        QString Ripeti;
        QString Riga;
    } casi[] = {
        {0, 0, false, 1, "Ripeti Nessun comando", ""},
        {101, 101, false, 0, "Ripeti Zoom finestra",
         "ZOOM FINESTRA: Inserire il primo punto (e,n,q)"},
        {601, 601, false, 0, "Ripeti Apri disegno DXF", ""},
        {2000, 77, false, 0, "Ripeti Sposta", ""},
        {4321, 77, false, 0, "Ripeti Sposta", ""},
    };
    RegistraComandiCAD();
    for (const auto& caso : casi) {
        // "Sposta" names the repetition; with nothing selected it waits for a selection,
        // which is left so that each case starts from the idle drawing.
        EseguiComando(201);
        AnnullaComando();
        StatoCAD.UltimoComando = 77;
        StatoCAD.DisegnoModificato = false;
        // Command 201 may have left text or beeps behind; clearing both ties what follows to the
        // code under test.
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
    // The search returns the first entry with code 2, the registered one, not the duplicate just
    // appended at the end. Only the action is replaced.
    StatoCAD.ElencoComandi[CercaIndiceComando(2)]->Esegui = [] {
        Chiamate.push_back(QStringLiteral("prima"));
    };
    StatoCAD.GancioComando = GancioRegistrato;
    Chiamate.clear();
    EseguiComando(2);
    // The hook runs before each matching entry rather than once per call, and the repeat caption
    // comes from the last entry run.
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
        // Starting with the low ten bits set shows that the command replaces the mask: OR-ing 1
        // into 1023 would leave 1023, not the expected 1. Code 462 gives 19 = 16 + 2 + 1.
        StatoCAD.ModiOsnap = 1023;
        EseguiComando(caso.Codice);
        EXPECT_EQ(StatoCAD.ModiOsnap, caso.Modi) << caso.Codice;
        EXPECT_TRUE(StatoCAD.DisegnoModificato) << caso.Codice;
    }
}

// The shipped CAD_KEY.INI names every command of the registry by its caption, and each
// typed name starts the command it names; "ZF", the two-letter shortcut, runs as soon as it
// is typed.
TEST_F(RegistroComandiTest, OgniComandoDelRegistroHaIlSuoNomeDigitato) {
    QFile::copy(CartellaDefaultProgramma() + "CAD_KEY.INI", CartellaProgramma + "CAD_KEY.INI");
    RegistraComandiCAD();
    RegistraComandiRilievo();
    // Static storage lets the stored actions write here without capturing a reference to a local
    // that could dangle.
    static int eseguito = -1;
    for (auto& voce : StatoCAD.ElencoComandi)
        voce->Esegui = [codice = voce->Codice] { eseguito = codice; };
    const FileIni ini(CartellaProgramma + "CAD_KEY.INI");
    const int totale = ini.LeggiIntero("Keys", "Tot", 0);
    QHash<QString, QString> digitati; // caption -> typed name
    for (int n = 1; n <= totale; ++n) {
        const QStringList campi = ini.LeggiTesto("Keys", "K" + QString::number(n)).split(',');
        // The size must be asserted before campi[1] is read, since a line without a comma gives a
        // single field.
        ASSERT_EQ(campi.size(), 2) << n;
        EXPECT_EQ(campi[1], campi[1].trimmed().toUpper()) << n;
        digitati.insert(campi[0], campi[1]);
    }
    for (const auto& voce : StatoCAD.ElencoComandi) {
        if (voce->Codice == 0)
            continue;
        SCOPED_TRACE(voce->Descrizione.toStdString());
        ASSERT_TRUE(digitati.contains(voce->Descrizione));
        // Without this reset, a name that starts nothing could pass on the code left by the
        // previous entry.
        eseguito = -1;
        EXPECT_TRUE(EseguiScorciatoiaComandi(13, digitati.value(voce->Descrizione).toLower()));
        // "Pan" is also one of the view commands a shortcut runs directly.
        if (voce->Descrizione == "Pan") {
            EXPECT_EQ(StatoCAD.StatoComando.Comando, 123);
            continue;
        }
        // Captions repeated in the registry start its first command of that caption.
        EXPECT_EQ(StatoCAD.ElencoComandi[CercaIndiceComando(eseguito)]->Descrizione,
                  voce->Descrizione);
    }
    Ui.Righe.clear();
    EXPECT_TRUE(EseguiScorciatoiaComandi(0, "zf"));
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 101);
    // Without the confirming 13, "LI" is not consumed, whereas an unknown name sent with 13 is
    // consumed and reported.
    EXPECT_FALSE(EseguiScorciatoiaComandi(0, "LI"));
    EXPECT_TRUE(EseguiScorciatoiaComandi(13, "XYZ"));
    EXPECT_EQ(Ui.Righe.last(), "Comando XYZ non definito!!");
}
