// The export of the group of job CAVA into a new job EXP, read back by python3-dbfread: the
// archive points with their elevations and notes, a point at a position exported before, the
// names already in the archive, the register rows and a section that does not open.
#include "survey/sections/group/VELGruppoSezExpNuovoLav.h"

#include "survey/jobs/VELLavori.h"
#include "survey/sections/TabelleSezioni.h"

namespace {

class EsportazioneGruppo : public TestConSezioni {
  protected:
    void SetUp() override {
        TestConSezioni::SetUp();
        QString percorso = GlobaliLavoro.CartellaLavori + "EXP.vew";
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        Punti = percorso;
        Ui.Messaggi.clear();
    }
    static QString Lavori(const QString& nome) { return GlobaliLavoro.CartellaLavori + nome; }
    // Each archive point as "NUM EST NORD QUOTA1 NOTA1".
    QStringList Archivio() const {
        QStringList righe;
        for (const auto& r : RecordDaFuori(Punti))
            righe.append(
                QStringList{r["NUM"], r["EST"], r["NORD"], r["QUOTA1"], r["NOTA1"]}.join(' '));
        return righe;
    }
    QString Punti;
};

} // namespace

TEST_F(EsportazioneGruppo, PuntiSezioniERegistro) {
    const double u = QuotaSconosciuta;
    ScriviSezione("CAVA_001", {{"A", 0, 0, 0, {10}}, {"B", 5, 0, 5, {u}}});
    ScriviSezione("CAVA_002", {{"C", 0, 0, 0, {20}}, {"D", 7, 1, 7, {30}}});
    Registro({{"CAVA_001.vez", "A1"}, {"CAVA_009.vez", "A1"}, {"CAVA_002.vez", "GE"}});
    {
        Tabella registro;
        ASSERT_TRUE(registro.Apri(File(".veg")));
        ASSERT_TRUE(registro.ScriviReale(0, "DISTANZA", 12.5));
        ASSERT_TRUE(registro.ScriviReale(2, "VOLUME", -3.25));
        ASSERT_TRUE(registro.Chiudi());
    }
    EXPECT_EQ(EsportaGruppoSezNuovoLavoro(Punti, NotaNomeSezione), 0);
    EXPECT_EQ(Archivio(), (QStringList{"X1 0.0 0.0 10.0 CAVA_001", "X2 5.0 0.0 999999.999 ",
                                       "X3 7.0 1.0 30.0 CAVA_002"}));
    EXPECT_EQ(ColonnaDaFuori(Lavori("EXP.veg"), "SEZIONE"),
              (QStringList{"EXP_001.vez", "EXP_002.vez"}));
    EXPECT_EQ(ColonnaDaFuori(Lavori("EXP.veg"), "DISTANZA"), (QStringList{"12.5", "None"}));
    EXPECT_EQ(ColonnaDaFuori(Lavori("EXP.veg"), "VOLUME"), (QStringList{"None", "-3.25"}));
    EXPECT_EQ(ColonnaDaFuori(Lavori("EXP.veg"), "ORIGINE"), (QStringList{"A1", "GE"}));
    // The point at a position exported before is named after the archive point there.
    EXPECT_EQ(ColonnaSezione("EXP_001", "PUNTOBC"), (QStringList{"X1", "X2"}));
    EXPECT_EQ(ColonnaSezione("EXP_002", "PUNTOBC"), (QStringList{"X1", "X3"}));
    EXPECT_EQ(ColonnaSezione("EXP_002", "QUOTA1"), (QStringList{"20.0", "30.0"}));
    EXPECT_EQ(ColonnaSezione("EXP_001", "QUOTA1"), (QStringList{"10.0", "999999.999"}));
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Attenzione: impossibile aprire la sezione CAVA_009.vez");
}

TEST_F(EsportazioneGruppo, NomiGiaInArchivioEModelliNuovi) {
    {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(Punti));
        const int r = punti.Aggiungi();
        punti.ScriviTesto(r, "NUM", "X1");
        punti.ScriviReale(r, "EST", 100);
        punti.ScriviReale(r, "NORD", 100);
        punti.ScriviReale(r, "QUOTA1", 1);
        ASSERT_TRUE(punti.Chiudi());
    }
    ScriviSezione("CAVA_001", {{"A", 100, 100, 0, {10, 11}}, {"B", 3, 4, 5, {12, 13}}}, 2);
    Registro({{"CAVA_001.vez", "A1"}});
    EXPECT_EQ(EsportaGruppoSezNuovoLavoro(Punti, NotaNessuna), 0);
    EXPECT_EQ(Archivio(), (QStringList{"X1 100.0 100.0 1.0 ", "X2 3.0 4.0 12.0 "}));
    EXPECT_EQ(ColonnaDaFuori(Punti, "QUOTA2"), (QStringList{"999999.999", "13.0"}));
    EXPECT_EQ(ColonnaSezione("EXP_001", "PUNTOBC"), (QStringList{"X1", "X2"}));
    EXPECT_EQ(ColonnaSezione("EXP_001", "QUOTA2"), (QStringList{"11.0", "13.0"}));
    // Every section point names what the plain search by coordinates finds in the archive.
    Tabella punti;
    ASSERT_TRUE(punti.Apri(Punti));
    const auto righe = RecordDaFuori(Sezione("EXP_001"));
    for (const auto& riga : righe) {
        QString nome;
        ASSERT_GE(
            CercaPuntoPerCoordinate(punti, nome, riga["EST"].toDouble(), riga["NORD"].toDouble()),
            0);
        EXPECT_EQ(nome, riga["PUNTOBC"]);
    }
}

// The export into a job made for it, failed at each of its file steps in the jobs folder in
// turn, CAVA opened again after each: the new job's tables, its two sections and its record in
// the jobs archive are all there or none, its register naming exactly its sections, and CAVA
// stays byte for byte. Then a stop right after the commit record is written: the next opening
// of CAVA puts the whole job in place.
TEST_F(EsportazioneGruppo, SuUnLavoroNuovoEntraTuttoONienteAncheSeInterrotta) {
    ScriviSezione("CAVA_001", {{"A", 0, 0, 0, {10, 11}}, {"B", 5, 0, 5, {12, 13}}}, 2);
    ScriviSezione("CAVA_002", {{"C", 0, 0, 0, {20, 21}}}, 2);
    Registro({{"CAVA_001.vez", "A1"}, {"CAVA_002.vez", "GE"}});
    const QString nuovo = GlobaliLavoro.CartellaLavori + "NUOVA.vew";
    const auto esporta = [&] { return CreaLavoroDaGruppoSez(nuovo, NotaNomeSezione) == 0; };
    const QMap<QString, QByteArray> prima = ContenutoCartella(GlobaliLavoro.CartellaLavori);
    const QMap<QString, QByteArray> dopo = GuastoAOgniPasso("CAVA", esporta);
    EXPECT_EQ(DifferenzeCartella(prima, dopo),
              (QStringList{"DTMWORK.DBW", "NUOVA.VEW", "NUOVA.vec", "NUOVA.vef", "NUOVA.veg",
                           "NUOVA.vep", "NUOVA.vet", "NUOVA_001.vez", "NUOVA_002.vez"}));
    EXPECT_EQ(ColonnaDaFuori(Lavori("NUOVA.veg"), "SEZIONE"),
              (QStringList{"NUOVA_001.vez", "NUOVA_002.vez"}));
    EXPECT_EQ(ColonnaDaFuori(Lavori("NUOVA.VEW"), "QUOTA2"), (QStringList{"11.0", "13.0"}));
    EXPECT_EQ(ColonnaSezione("NUOVA_002", "QUOTA2"), QStringList{"21.0"});
    EXPECT_EQ(ColonnaSezione("NUOVA_001", "PUNTOBC"), (QStringList{"X1", "X2"}));
    // Listed, its models named as a job names its new ones.
    EXPECT_EQ(LeggiNomiModelliArchivio("NUOVA").value("QUOTA1"), "QUOTA1");
    EXPECT_EQ(LeggiNomiModelliArchivio("NUOVA").value("QUOTA2"), "QUOTA2");

    RipristinaCartella(GlobaliLavoro.CartellaLavori, prima);
    Ui.Messaggi.clear();
    Ui.Righe.clear();
    InterrottaDopoIlRegistro("CAVA", [&] { esporta(); });
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    const QString detto = Ui.Messaggi[0].Testo;
    EXPECT_TRUE(detto.contains("è stata completata")) << detto.toStdString();
    // Nine tables: the box sums them up, the message list names each.
    EXPECT_TRUE(Ui.Righe.contains("NUOVA_002.vez: sostituita ora"))
        << Ui.Righe.join('\n').toStdString();
    EXPECT_EQ(ContenutoCartella(GlobaliLavoro.CartellaLavori), dopo);
}
