// The general data of a job without the dialog: lengths from STRUCT.INF, the record's texts
// and the technicians of Personal.ini.
#include "survey/jobs/VELDatiGenerali.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "support/LavoroVuoto.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QFile>

namespace {

const QString S = QStringLiteral("\u00A7");

class DatiGeneraliLavoro : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        CopiaStruttura();
    }
    QStringList Voce(const QString& nome, const QString& qualifica = "Geometra") const {
        return {nome,   "Via Roma 1", "20100",  "Milano",  "MI", "Italia",
                "02 1", "02 2",       "a@b.it", qualifica, "MI"};
    }
};

} // namespace

TEST_F(DatiGeneraliLavoro, LeLunghezzeVengonoDaStructInf) {
    ScriviFile("STRUCT.INF", "[GENERALE]\nLenght=34\nC6=DESCRIZION,C,40,0\nC2=CODICE,C,dieci,0\n"
                             "C3=DATA_COMM,C\n");
    const QList<int> lunghezze = LunghezzeDatiGenerali();
    ASSERT_EQ(lunghezze.size(), 33);
    EXPECT_EQ(lunghezze[0], 40);  // Descrizione, from C6
    EXPECT_EQ(lunghezze[1], 10);  // CodLavoro: no usable width, its own
    EXPECT_EQ(lunghezze[2], 10);  // DataCommiss: no width at all
    EXPECT_EQ(lunghezze[13], 50); // NominativoCliente, key missing
    EXPECT_EQ(lunghezze[32], 25);
}

TEST_F(DatiGeneraliLavoro, IDatiSiLegganoESiScrivonoNelRecordDelLavoro) {
    QString percorso = Lavori("SCAVO");
    ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
    QStringList valori;
    for (const CampoDatiGenerali& campo : CampiDatiGenerali)
        valori << QString("  ") + campo.Controllo + "  ";
    ASSERT_TRUE(ScriviDatiGenerali("scavo", valori));
    const auto letti = LeggiDatiGenerali("SCAVO");
    ASSERT_TRUE(letti.has_value());
    for (int i = 0; i < valori.size(); ++i)
        EXPECT_EQ(letti->value(i), valori[i].trimmed().left(LunghezzeDatiGenerali()[i])) << i;

    EXPECT_FALSE(LeggiDatiGenerali("MANCA").has_value());
    EXPECT_FALSE(ScriviDatiGenerali("MANCA", valori));
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Lavoro MANCA non trovato nella tabella dei lavori!");
}

TEST_F(DatiGeneraliLavoro, ITecniciSiRiconosconoDallaParteDelNomePrimaDellaVirgola) {
    EXPECT_TRUE(ElencoTecnici().isEmpty());
    EXPECT_TRUE(SalvaTecnico(Voce("Rossi Mario")));
    EXPECT_TRUE(SalvaTecnico(Voce("Verdi Anna", "Architetto")));
    EXPECT_EQ(ElencoTecnici(),
              (QStringList{"Rossi Mario,Geometra,MI", "Verdi Anna,Architetto,MI"}));
    // The same name in other letters is the same technician: saved over it.
    EXPECT_TRUE(SalvaTecnico(Voce("ROSSI MARIO", "Ingegnere")));
    const FileIni personale(CartellaProgramma + "Personal.ini");
    EXPECT_EQ(personale.LeggiIntero("TECNICI", "MaxNum", 0), 2);
    EXPECT_EQ(personale.LeggiTesto("TECNICI", "N1"), Voce("ROSSI MARIO", "Ingegnere").join(S));

    EXPECT_EQ(CercaTecnico("verdi anna,Architetto,MI"), Voce("Verdi Anna", "Architetto"));
    EXPECT_FALSE(CercaTecnico("Verdi Anna").has_value()); // typed by hand: no comma
    EXPECT_FALSE(CercaTecnico("Bianchi,Geologo,TO").has_value());

    // A short entry fills the rest empty; a "§" in a field is refused.
    FileIni(CartellaProgramma + "Personal.ini").ScriviTesto("TECNICI", "N2", "Neri" + S + "Via Po");
    EXPECT_EQ(CercaTecnico("Neri,,"),
              (QStringList{"Neri", "Via Po", "", "", "", "", "", "", "", "", ""}));
    QStringList conSeparatore = Voce("Gialli");
    conSeparatore[8] = "a" + S + "b";
    EXPECT_FALSE(SalvaTecnico(conSeparatore));
    EXPECT_EQ(FileIni(CartellaProgramma + "Personal.ini").LeggiIntero("TECNICI", "MaxNum", 0), 2);
}
