#include "cad/files/CADDXF.h"
#include "foundation/CADGlobali.h"
#include "support/DisegnoCompleto.h"
#include "support/DisegnoVuoto.h"
#include "support/Ezdxf.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <numbers>

namespace {

using ScritturaDXFTest = TestConDisegno;

struct GruppoDXF {
    int Codice;
    QString Valore;
};
using Gruppi = std::vector<GruppoDXF>;

Gruppi LeggiGruppi(const QString& nomeFile) {
    QFile file(nomeFile);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << nomeFile.toStdString();
    const QList<QByteArray> righe = file.readAll().split('\n');
    Gruppi gruppi;
    for (qsizetype i = 0; i + 1 < righe.size(); i += 2) {
        EXPECT_TRUE(righe[i].endsWith('\r') && righe[i + 1].endsWith('\r')) << i;
        bool numero = false;
        const int codice = righe[i].trimmed().toInt(&numero);
        EXPECT_TRUE(numero) << "riga " << i << ": " << righe[i].toStdString();
        gruppi.push_back({codice, QString::fromLatin1(righe[i + 1].chopped(1))});
    }
    return gruppi;
}

// The entities of a section, each one from its 0 group up to the next.
std::vector<Gruppi> EntitaSezione(const Gruppi& gruppi, const QString& sezione) {
    std::vector<Gruppi> entita;
    bool dentro = false;
    for (size_t i = 0; i < gruppi.size(); ++i) {
        const GruppoDXF& g = gruppi[i];
        if (g.Codice == 0 && g.Valore == "SECTION") {
            dentro = i + 1 < gruppi.size() && gruppi[i + 1].Valore == sezione;
            ++i;
            continue;
        }
        if (!dentro)
            continue;
        if (g.Codice == 0 && g.Valore == "ENDSEC")
            break;
        if (g.Codice == 0)
            entita.emplace_back();
        if (!entita.empty())
            entita.back().push_back(g);
    }
    return entita;
}

QStringList Valori(const Gruppi& gruppi, int codice) {
    QStringList valori;
    for (const GruppoDXF& g : gruppi)
        if (g.Codice == codice)
            valori << g.Valore;
    return valori;
}

QString Valore(const Gruppi& gruppi, int codice) {
    return Valori(gruppi, codice).value(0);
}

std::vector<Gruppi> DelTipo(const std::vector<Gruppi>& entita, const QString& tipo) {
    std::vector<Gruppi> scelte;
    for (const Gruppi& e : entita)
        if (Valore(e, 0) == tipo)
            scelte.push_back(e);
    return scelte;
}

std::array<int, 15> Opzioni(std::initializer_list<std::pair<int, int>> cambi) {
    std::array<int, 15> opzioni = OpzioniSalvataggioDXF;
    for (const auto& [posizione, valore] : cambi)
        opzioni[posizione] = valore;
    return opzioni;
}

class ScritturaDXF : public ScritturaDXFTest {
  protected:
    Gruppi Scrivi(const std::array<int, 15>& opzioni, int decimali = 4, int ambito = 0) {
        const QString file = CartellaProgramma + "prova.dxf";
        QString errore;
        EXPECT_TRUE(ScriviFileDXF(file, ambito, decimali, opzioni, errore)) << errore.toStdString();
        EXPECT_TRUE(errore.isEmpty());
        return LeggiGruppi(file);
    }
};

TEST_F(ScritturaDXF, OpzioniCheTolgonoGruppiOSezioni) {
    PreparaDisegnoCompleto();
    const struct {
        const char* Caso;
        std::array<int, 15> Opzioni;
        QSet<int> CodiciAssenti;
        QStringList ValoriAssenti;
        QStringList Inizio;
    } casi[] = {
        {"Colori Nessuno", Opzioni({{OpzioneDXF::Colori, 3}}), {62, 420, 63, 421}, {}, {}},
        {"Tipolinea Nessuno", Opzioni({{OpzioneDXF::Tipolinea, 2}}), {6}, {"LTYPE"}, {}},
        {"autosalvataggio", OpzioniAutosalvataggioDXF, {5}, {"$HANDSEED"}, {}},
        {"solo entita' senza blocchi",
         Opzioni({{OpzioneDXF::SoloEntita, 1}, {OpzioneDXF::Blocchi, 0}}),
         {9},
         {"HEADER", "TABLES", "BLOCKS", "INSERT"},
         {"SECTION", "ENTITIES"}},
        {"solo entita' con blocchi",
         Opzioni({{OpzioneDXF::SoloEntita, 1}}),
         {9},
         {"HEADER"},
         {"SECTION", "ENTITIES"}},
        {"senza fonti", Opzioni({{OpzioneDXF::Fonti, 0}}), {}, {"STYLE"}, {}},
    };
    for (const auto& caso : casi) {
        const Gruppi gruppi = Scrivi(caso.Opzioni);
        ASSERT_GT(gruppi.size(), 10u) << caso.Caso;
        for (const GruppoDXF& g : gruppi) {
            EXPECT_FALSE(caso.CodiciAssenti.contains(g.Codice)) << caso.Caso << " " << g.Codice;
            EXPECT_FALSE(caso.ValoriAssenti.contains(g.Valore))
                << caso.Caso << " " << g.Valore.toStdString();
        }
        for (qsizetype i = 0; i < caso.Inizio.size(); ++i)
            EXPECT_EQ(gruppi[i].Valore, caso.Inizio[i]) << caso.Caso;
        EXPECT_EQ(gruppi.back().Valore, "EOF") << caso.Caso;
    }
}

TEST_F(ScritturaDXF, TabelleDelDisegno) {
    PreparaDisegnoCompleto();
    const Gruppi gruppi = Scrivi(OpzioniSalvataggioDXF);
    const auto tabelle = EntitaSezione(gruppi, "TABLES");
    const auto tipi = DelTipo(tabelle, "LTYPE");
    ASSERT_EQ(tipi.size(), StatoCAD.ListaTipiLinea.size() - 2);
    const Gruppi& tratteggiata = tipi.back();
    EXPECT_EQ(Valore(tratteggiata, 2), "TRATTEGGIATA");
    // The cross mark is a length in group 49, named a cross by the program's own data,
    // whose application the APPID table registers.
    EXPECT_EQ(Valori(tratteggiata, 49),
              (QStringList{"1.0000", "-0.5000", "0", "-0.5000", "0.3000"}));
    EXPECT_EQ(Valore(tratteggiata, 40), "2.3000");
    EXPECT_EQ(Valore(tratteggiata, 1001), "ZOV");
    EXPECT_EQ(Valore(tratteggiata, 1000), "CROCI");
    EXPECT_EQ(Valori(tratteggiata, 1071), QStringList{"4"});
    EXPECT_EQ(Valori(DelTipo(tabelle, "APPID")[0], 2), QStringList{"ZOV"});
    const auto layer = DelTipo(tabelle, "LAYER");
    ASSERT_EQ(layer.size(), 3u);
    EXPECT_EQ(Valore(layer[1], 2), "MURI");
    EXPECT_EQ(Valore(layer[1], 6), "TRATTEGGIATA");
    EXPECT_EQ(Valore(layer[2], 70), "1");
    // A stored colour is $00BBGGRR; the true colour of group 420 is 0xRRGGBB, and group 62
    // holds the nearest palette number.
    EXPECT_EQ(Valore(layer[1], 62), "24");
    EXPECT_EQ(Valore(layer[1], 420), QString::number(0xFF8040));
    EXPECT_EQ(Valori(DelTipo(tabelle, "STYLE")[0], 2), QStringList{"STANDARD"});

    // AutoCAD layer names: other characters become "_"; numeric names are the rows.
    const auto autocad =
        DelTipo(EntitaSezione(Scrivi(Opzioni({{OpzioneDXF::Layer, 2}})), "TABLES"), "LAYER");
    EXPECT_EQ(Valore(autocad[2], 2), "Strade_2");
    const auto numerici =
        DelTipo(EntitaSezione(Scrivi(Opzioni({{OpzioneDXF::Layer, 1}})), "TABLES"), "LAYER");
    EXPECT_EQ(Valore(numerici[2], 2), "2");
}

TEST_F(ScritturaDXF, ColoriSecondoIlFormato) {
    ListaInfoEntita& e = StatoCAD.ListaEntita;
    for (qint64 colore : {qint64(5), qint64(0), qint64(-1), qint64(-2), qint64(0xFF)})
        AggiungiRecord(e, 'E', 'P', 0, colore).X1 = 1;
    const struct {
        int Colori;
        std::vector<QStringList> Attesi; // 62 then 420 of each point
    } casi[] = {
        // An RGB always travels with its true colour, so that 5 (a dark red) does not come
        // back as palette colour 26 and black not as palette colour 250; group 62 holds
        // palette numbers only.
        {0, {{"26", "327680"}, {"250", "0"}, {}, {"0"}, {"1", "16711680"}}},
        {1, {{"26"}, {"250"}, {}, {"0"}, {"1"}}},
        {2, {{"0"}, {"0"}, {"0"}, {"0"}, {"0"}}},
        {4,
         {{"7", "16777215"},
          {"7", "16777215"},
          {"7", "16777215"},
          {"7", "16777215"},
          {"7", "16777215"}}},
        {5, {{"7"}, {"7"}, {"7"}, {"7"}, {"7"}}},
        {6, {{"26", "327680"}, {"250", "0"}, {}, {"0"}, {"1"}}},
    };
    for (const auto& caso : casi) {
        const auto punti =
            DelTipo(EntitaSezione(Scrivi(Opzioni({{OpzioneDXF::Colori, caso.Colori}})), "ENTITIES"),
                    "POINT");
        ASSERT_EQ(punti.size(), 5u);
        for (size_t i = 0; i < punti.size(); ++i)
            EXPECT_EQ(Valori(punti[i], 62) + Valori(punti[i], 420), caso.Attesi[i])
                << "Colori " << caso.Colori << " punto " << i;
    }
}

TEST_F(ScritturaDXF, PolilineeChiuseAperteE3D) {
    ListaInfoEntita& e = StatoCAD.ListaEntita;
    const auto polilinea = [&e](double chiusa, std::vector<std::array<double, 3>> punti) {
        AggiungiRecord(e, 'E', 'O').Misura = chiusa;
        for (const auto& [x, y, z] : punti) {
            InfoEntita& v = AggiungiRecord(e, 'C', 'O');
            v.X1 = x;
            v.Y1 = y;
            v.Z1 = z;
        }
    };
    // Closed as read from a file (last vertex = first); closed without the repeat; open
    // with the last vertex on the first; flat at elevation 7; 3-D.
    polilinea(1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}});
    polilinea(1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    polilinea(0, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}});
    polilinea(0, {{0, 0, 7}, {1, 0, 7}});
    polilinea(0, {{0, 0, 0}, {1, 0, 2}});
    const struct {
        int Chiusura;
        std::vector<int> Flag;
        std::vector<int> Vertici;
    } casi[] = {
        {1, {1, 1, 0, 0, 8}, {3, 3, 4, 2, 2}},
        {0, {0, 0, 0, 0, 8}, {4, 3, 4, 2, 2}},
        {2, {1, 0, 1, 0, 8}, {3, 3, 3, 2, 2}},
    };
    for (const auto& caso : casi) {
        const auto entita = EntitaSezione(
            Scrivi(Opzioni({{OpzioneDXF::PolilineaChiusa, caso.Chiusura}})), "ENTITIES");
        std::vector<int> flag, vertici;
        for (const Gruppi& g : entita) {
            if (Valore(g, 0) == "POLYLINE") {
                flag.push_back(Valore(g, 70).toInt());
                vertici.push_back(0);
            } else if (Valore(g, 0) == "VERTEX") {
                ++vertici.back();
            }
        }
        EXPECT_EQ(flag, caso.Flag) << caso.Chiusura;
        EXPECT_EQ(vertici, caso.Vertici) << caso.Chiusura;
    }
    const auto teste =
        DelTipo(EntitaSezione(Scrivi(OpzioniSalvataggioDXF), "ENTITIES"), "POLYLINE");
    EXPECT_EQ(Valore(teste[3], 30), "7.0000");
    EXPECT_EQ(Valore(teste[4], 30), "0.0000");
}

TEST_F(ScritturaDXF, TestoSuPiuRigheEInserimentoRuotato) {
    ListaInfoEntita& e = StatoCAD.ListaEntita;
    const auto testo = [&e](const QString& contenuto) {
        InfoEntita& t = AggiungiRecord(e, 'E', 'T');
        t.Testo = contenuto;
        t.Misura = 2;
        t.Fattore = 1;
        t.Y1 = 10;
    };
    testo("A\nB");
    // An empty line must not lose the lines after it.
    testo("C\n\nD");
    // An empty text stays, as one empty entity.
    testo("");
    InfoEntita& inserimento = AggiungiRecord(e, 'E', 'K');
    inserimento.Testo = "B1";
    inserimento.Angolo1 = std::numbers::pi / 2;
    const auto entita = EntitaSezione(Scrivi(OpzioniSalvataggioDXF, 0), "ENTITIES");
    const auto testi = DelTipo(entita, "TEXT");
    ASSERT_EQ(testi.size(), 5u);
    const QStringList attesi[] = {{"A", "10"}, {"B", "8"}, {"C", "10"}, {"D", "6"}, {"", "10"}};
    for (size_t i = 0; i < testi.size(); ++i)
        EXPECT_EQ((QStringList{Valore(testi[i], 1), Valore(testi[i], 20)}), attesi[i]) << i;
    // Angles to a billionth of a degree, whatever the coordinates' decimals.
    EXPECT_EQ(Valore(DelTipo(entita, "INSERT")[0], 50), "90.000000000");
}

// In a version with multiline texts, a multiline text's width factor goes as its leading
// width code, never in 41, which other programs take for the width it wraps in; it comes back
// on reading. A text keeps it in 41. ezdxf reads the file strictly and sees the plain text
// with no wrapping width.
TEST_F(ScritturaDXF, FattoreDiLarghezzaDeiTestiMultiriga) {
    const struct {
        int Sottotipo;
        double Fattore;
        QString Testo, Gruppo1;
        QStringList Gruppi41;
    } casi[] = {
        {1, 0.8, "Nota", "\\W0.8;Nota", {}},
        {1, 1, "Piena", "Piena", {}},
        {0, 0.8, "Testo", "Testo", {"0.8000"}},
    };
    for (const auto& caso : casi) {
        InfoEntita& t = AggiungiRecord(StatoCAD.ListaEntita, 'E', 'T');
        t.Sottotipo = caso.Sottotipo;
        t.Testo = caso.Testo;
        t.Misura = 1;
        t.Fattore = caso.Fattore;
    }
    std::vector<Gruppi> testi;
    for (const Gruppi& e : EntitaSezione(Scrivi(Opzioni({{OpzioneDXF::AcadVer, 5}})), "ENTITIES"))
        if (Valore(e, 0) == "MTEXT" || Valore(e, 0) == "TEXT")
            testi.push_back(e);
    ASSERT_EQ(testi.size(), std::size(casi));
    for (size_t i = 0; i < testi.size(); ++i) {
        EXPECT_EQ(Valore(testi[i], 1), casi[i].Gruppo1) << i;
        EXPECT_EQ(Valori(testi[i], 41), casi[i].Gruppi41) << i;
    }

    const QString file = CartellaProgramma + "prova.dxf";
    QString errore;
    ASSERT_TRUE(LeggiFileDXF(0, file, errore)) << errore.toStdString();
    ASSERT_EQ(StatoCAD.ListaEntita.size(), std::size(casi));
    for (size_t i = 0; i < std::size(casi); ++i) {
        EXPECT_EQ(StatoCAD.ListaEntita[i]->Sottotipo, casi[i].Sottotipo) << i;
        EXPECT_EQ(StatoCAD.ListaEntita[i]->Testo, casi[i].Testo) << i;
        EXPECT_EQ(StatoCAD.ListaEntita[i]->Fattore, casi[i].Fattore) << i;
    }

    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato: ./zov lo installa";
    const QByteArray uscita = EseguiScriptDati("vista_ezdxf.py", {file});
    const QJsonArray vista = QJsonDocument::fromJson(uscita).object()["entita"].toArray();
    ASSERT_EQ(vista.size(), static_cast<qsizetype>(std::size(casi))) << uscita.toStdString();
    for (qsizetype i = 0; i < 2; ++i) {
        const QJsonObject mtext = vista[i].toObject();
        EXPECT_EQ(mtext["tipo"].toString(), "MTEXT") << i;
        EXPECT_EQ(mtext["testo_semplice"].toString(), casi[i].Testo) << i;
        EXPECT_TRUE(mtext["larghezza"].isNull()) << i;
    }
}

TEST_F(ScritturaDXF, HandleUniciESemeSopraOgniHandle) {
    PreparaDisegnoCompleto();
    // A handle that the block list and the entity list share must not repeat in the file.
    StatoCAD.ListaBlocchi[1]->Handle = 0x10;
    StatoCAD.ContatoreHandle = 0x20;
    const Gruppi gruppi = Scrivi(OpzioniSalvataggioDXF);
    const auto seme = std::find_if(gruppi.begin(), gruppi.end(),
                                   [](const GruppoDXF& g) { return g.Valore == "$HANDSEED"; });
    ASSERT_NE(seme, gruppi.end());
    QSet<qint64> visti;
    qint64 massimo = 0;
    for (auto g = seme + 2; g != gruppi.end(); ++g) {
        if (g->Codice != 5)
            continue;
        bool ok = false;
        const qint64 handle = g->Valore.toLongLong(&ok, 16);
        ASSERT_TRUE(ok) << g->Valore.toStdString();
        EXPECT_FALSE(visti.contains(handle)) << g->Valore.toStdString();
        EXPECT_EQ(g->Valore, g->Valore.toUpper());
        visti.insert(handle);
        massimo = std::max(massimo, handle);
    }
    EXPECT_GT((seme + 1)->Valore.toLongLong(nullptr, 16), massimo);
    // The entity keeps the handle: the definition's record takes a new one.
    const auto punti = DelTipo(EntitaSezione(gruppi, "ENTITIES"), "POINT");
    ASSERT_EQ(punti.size(), 1u);
    EXPECT_EQ(Valore(punti[0], 5), "10");
    // The drawing keeps its own handles and counter.
    EXPECT_EQ(StatoCAD.ContatoreHandle, 0x20);
    EXPECT_EQ(StatoCAD.ListaEntita[0]->Handle, 0x10);
}

TEST_F(ScritturaDXF, FormeSempliciDiPuntiAreeEFacce) {
    PreparaDisegnoCompleto();
    StatoCAD.ScalaPunto = -2;
    const struct {
        const char* Caso;
        std::array<int, 15> Opzioni;
        QString Tipo;
        size_t Quante;
    } casi[] = {
        {"punto come croce",
         Opzioni({{OpzioneDXF::Punti, 1}, {OpzioneDXF::Area, 1}, {OpzioneDXF::Faccia3D, 2}}),
         "LINE", 1 + 2},
        {"area come linee",
         Opzioni({{OpzioneDXF::Punti, 3}, {OpzioneDXF::Area, 3}, {OpzioneDXF::Faccia3D, 2}}),
         "LINE", 1 + 4},
        {"faccia come linee",
         Opzioni({{OpzioneDXF::Punti, 3}, {OpzioneDXF::Area, 1}, {OpzioneDXF::Faccia3D, 3}}),
         "LINE", 1 + 3},
        {"area come polilinea", Opzioni({{OpzioneDXF::Area, 2}, {OpzioneDXF::Faccia3D, 3}}),
         "POLYLINE", 3 + 1},
        {"polilinee come linee",
         Opzioni({{OpzioneDXF::PolilineaTipo, 3},
                  {OpzioneDXF::Area, 1},
                  {OpzioneDXF::Faccia3D, 2},
                  {OpzioneDXF::Punti, 3}}),
         "LINE", 1 + 2 + 4 + 18},
        {"area estesa", OpzioniSalvataggioDXF, "INTBORDER", 1},
        {"tratteggio tolto", Opzioni({{OpzioneDXF::Tratteggi, 1}}), "TRATTEGGIO", 0},
    };
    for (const auto& caso : casi) {
        const auto entita = EntitaSezione(Scrivi(caso.Opzioni), "ENTITIES");
        EXPECT_EQ(DelTipo(entita, caso.Tipo).size(), caso.Quante) << caso.Caso;
    }
    const auto croce =
        DelTipo(EntitaSezione(Scrivi(Opzioni({{OpzioneDXF::Punti, 1}})), "ENTITIES"), "LINE");
    EXPECT_EQ((QStringList{Valore(croce[0], 20), Valore(croce[0], 21)}),
              (QStringList{"0.0000", "4.0000"}));
    const auto faccia =
        DelTipo(EntitaSezione(Scrivi(Opzioni({{OpzioneDXF::Faccia3D, 1}})), "ENTITIES"), "3DFACE");
    ASSERT_EQ(faccia.size(), 1u);
    EXPECT_EQ(Valore(faccia[0], 13), Valore(faccia[0], 12));
    EXPECT_TRUE(Valori(faccia[0], 63).isEmpty());
}

TEST_F(ScritturaDXF, CartellaMancanteLasciaTuttoComEra) {
    PreparaDisegnoCompleto();
    QString errore;
    EXPECT_FALSE(
        ScriviFileDXF(CartellaProgramma + "manca/prova.dxf", 0, 4, OpzioniSalvataggioDXF, errore));
    EXPECT_FALSE(errore.isEmpty());
    EXPECT_FALSE(Ui.BarraStatoVisibile);
    EXPECT_FALSE(QFileInfo::exists(CartellaProgramma + "manca"));
    // No scratch file is left beside a file that was written.
    ASSERT_TRUE(
        ScriviFileDXF(CartellaProgramma + "prova.dxf", 0, 4, OpzioniSalvataggioDXF, errore));
    EXPECT_EQ(QDir(CartellaProgramma).entryList(QDir::Files | QDir::Hidden).filter("dxf"),
              QStringList{"prova.dxf"});
}

} // namespace

// A 10 x 10 square of kind `tipo` (hatch, area or 3-D face) filled with one horizontal
// pattern line every unit, red; an area or face holds the red as its fill colour.
static void QuadratoTratteggiato(char tipo) {
    auto modello = std::make_unique<InfoModelloTratteggio>();
    modello->Nome = "ORIZZONTALE";
    LineaTratteggio linea;
    linea.Dy = 1;
    modello->Linee.push_back(linea);
    StatoCAD.ListaTratteggi.push_back(std::move(modello));
    auto testa = std::make_unique<InfoEntita>();
    testa->Ruolo = 'E';
    testa->Tipo = tipo;
    testa->Colore = 0x0000FF;
    testa->Misura = 1;
    testa->Handle = 0x30;
    testa->TipoLinea = static_cast<qint64>(StatoCAD.ListaTratteggi.size()) - 1;
    if (tipo != 'H') {
        testa->Angolo2 = 0x0000FF;
        testa->Colore = 0x00FF00;
        testa->Fattore = -1;
    }
    StatoCAD.ListaEntita.push_back(std::move(testa));
    const double punti[][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < 4; ++i) {
        auto lato = std::make_unique<InfoEntita>();
        lato->Ruolo = 'C';
        lato->Tipo = tipo;
        lato->X1 = punti[i][0];
        lato->Y1 = punti[i][1];
        lato->X2 = punti[(i + 1) % 4][0];
        lato->Y2 = punti[(i + 1) % 4][1];
        lato->Handle = 0x31 + i;
        StatoCAD.ListaEntita.push_back(std::move(lato));
    }
}

// The pattern lines of the square: one every unit across it, in red.
static std::vector<Gruppi> LineeDelModello(const std::vector<Gruppi>& entita) {
    std::vector<Gruppi> linee;
    for (const Gruppi& l : DelTipo(entita, "LINE"))
        if (Valore(l, 20) == Valore(l, 21) && Valore(l, 420) == QString::number(0xFF0000) &&
            QSet<QString>{Valore(l, 10), Valore(l, 11)} == QSet<QString>{"0.0000", "10.0000"})
            linee.push_back(l);
    return linee;
}

TEST_F(ScritturaDXF, TratteggioEsplosoInLinee) {
    QuadratoTratteggiato('H');
    const auto entita = EntitaSezione(Scrivi(Opzioni({{OpzioneDXF::Tratteggi, 2}})), "ENTITIES");
    EXPECT_TRUE(DelTipo(entita, "TRATTEGGIO").empty());
    const auto linee = DelTipo(entita, "LINE");
    // One line every unit from the bottom side to the top one, each across the square.
    ASSERT_EQ(linee.size(), 11u);
    QSet<QString> quote, handle;
    for (const Gruppi& l : linee) {
        EXPECT_EQ(Valore(l, 20), Valore(l, 21));
        EXPECT_EQ((QSet<QString>{Valore(l, 10), Valore(l, 11)}),
                  (QSet<QString>{"0.0000", "10.0000"}));
        // The hatch's own colour: pure red, palette number 1 and true colour 0xFF0000.
        EXPECT_EQ(Valore(l, 62), "1");
        EXPECT_EQ(Valore(l, 420), QString::number(0xFF0000));
        EXPECT_EQ(Valore(l, 30), "0.0000");
        quote << Valore(l, 20);
        handle << Valore(l, 5);
    }
    EXPECT_EQ(quote.size(), 11);
    EXPECT_EQ(handle.size(), 11);
}

// An area or face written in a simpler form keeps its fill as pattern lines when hatches
// are exploded; in its own form, or with hatches kept, no pattern line is added.
TEST_F(ScritturaDXF, RiempimentoDiAreeEFacceEsplosoConLeFormeSemplici) {
    const struct {
        const char* Caso;
        char Tipo;
        std::array<int, 15> Opzioni;
        size_t LineeModello;
    } casi[] = {
        {"area come polilinea", 'R', Opzioni({{OpzioneDXF::Area, 2}, {OpzioneDXF::Tratteggi, 2}}),
         11},
        {"area come linee", 'R', Opzioni({{OpzioneDXF::Area, 3}, {OpzioneDXF::Tratteggi, 2}}), 11},
        {"faccia come polilinea", 'F',
         Opzioni({{OpzioneDXF::Faccia3D, 2}, {OpzioneDXF::Tratteggi, 2}}), 11},
        {"faccia come linee", 'F', Opzioni({{OpzioneDXF::Faccia3D, 3}, {OpzioneDXF::Tratteggi, 2}}),
         11},
        {"area estesa", 'R', Opzioni({{OpzioneDXF::Tratteggi, 2}}), 0},
        {"area come linee, tratteggi tenuti", 'R', Opzioni({{OpzioneDXF::Area, 3}}), 0},
    };
    for (const auto& caso : casi) {
        StatoCAD.ListaEntita.clear();
        StatoCAD.ListaTratteggi.clear();
        QuadratoTratteggiato(caso.Tipo);
        const auto entita = EntitaSezione(Scrivi(caso.Opzioni), "ENTITIES");
        EXPECT_EQ(LineeDelModello(entita).size(), caso.LineeModello) << caso.Caso;
    }
}

// The header names the version (version 12's simple layout when none is chosen, 2007 when
// the strings need UTF-8) and the code page; strings that Windows-1252 lacks go as "\U+"
// escapes in the versions before 2007 and in a file without header, which cannot say.
TEST_F(ScritturaDXF, VersioneECodificaDeiTesti) {
    const auto testo = [](const QString& contenuto) {
        InfoEntita& t = AggiungiRecord(StatoCAD.ListaEntita, 'E', 'T');
        t.Testo = contenuto;
        t.Misura = t.Fattore = 1;
    };
    testo(QString::fromUtf8("Città"));
    const struct {
        const char* Caso;
        bool Cirillico;
        std::array<int, 15> Opzioni;
        const char* Versione; // nullptr: no header
        bool Utf8;
    } casi[] = {
        {"nessuna versione", false, OpzioniSalvataggioDXF, "AC1009", false},
        {"nessuna versione, cirillico", true, OpzioniSalvataggioDXF, "AC1021", true},
        {"2000, cirillico", true, Opzioni({{OpzioneDXF::AcadVer, 5}}), "AC1015", false},
        {"2007", false, Opzioni({{OpzioneDXF::AcadVer, 10}}), "AC1021", true},
        {"solo entita', cirillico", true, Opzioni({{OpzioneDXF::SoloEntita, 1}}), nullptr, false},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Caso);
        if (caso.Cirillico && StatoCAD.ListaEntita.size() == 1)
            testo(QString::fromUtf8("улица Ж"));
        const Gruppi gruppi = Scrivi(caso.Opzioni);
        QFile file(CartellaProgramma + "prova.dxf");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray byte = file.readAll();
        const auto variabile = [&gruppi](const QString& nome) {
            for (size_t i = 0; i + 1 < gruppi.size(); ++i)
                if (gruppi[i].Codice == 9 && gruppi[i].Valore == nome)
                    return gruppi[i + 1].Valore;
            return QString();
        };
        EXPECT_EQ(variabile("$ACADVER"), caso.Versione ? QString(caso.Versione) : QString());
        EXPECT_EQ(variabile("$DWGCODEPAGE"), caso.Versione ? "ANSI_1252" : "");
        EXPECT_TRUE(byte.contains(caso.Utf8 ? QString::fromUtf8("Città").toUtf8()
                                            : QByteArray("Citt\xE0")));
        if (caso.Cirillico) {
            EXPECT_TRUE(byte.contains(caso.Utf8 ? QString::fromUtf8("улица Ж").toUtf8()
                                                : QByteArray("\\U+0443\\U+043B")));
        }
    }
}

// A multiline text (of a version that has them) carries the subclass markers its readers
// want; by layer and by block go by their standard names (by layer left out in the AutoCAD
// line-type form); with handles, each table head has one.
TEST_F(ScritturaDXF, MarcatoriNomiStandardEHandleDelleTabelle) {
    PreparaDisegnoCompleto();
    InfoEntita& nota = AggiungiRecord(StatoCAD.ListaEntita, 'E', 'T', 0, 0x0000FF, 0x38);
    nota.Sottotipo = 1;
    nota.Testo = "Nota";
    nota.Misura = nota.Fattore = 1;
    StatoCAD.ListaEntita[1]->TipoLinea = TipoLineaDaLayer;
    StatoCAD.ListaEntita[2]->TipoLinea = TipoLineaDaBlocco;
    const Gruppi gruppi = Scrivi(Opzioni({{OpzioneDXF::AcadVer, 5}}));
    const auto entita = EntitaSezione(gruppi, "ENTITIES");
    const Gruppi mtext = DelTipo(entita, "MTEXT").at(0);
    QStringList codici;
    for (const GruppoDXF& g : mtext)
        codici << QString::number(g.Codice) + (g.Codice == 100 ? '=' + g.Valore : QString());
    // The file of version 2000 names each entity's owner, the model space's block record.
    EXPECT_EQ(codici.mid(0, 9).join(' '), "0 5 330 100=AcDbEntity 8 62 420 100=AcDbMText 10");
    EXPECT_EQ(Valore(DelTipo(entita, "LINE").at(0), 6), "BYLAYER");
    EXPECT_EQ(Valore(DelTipo(entita, "CIRCLE").at(0), 6), "BYBLOCK");
    for (const GruppoDXF& g : gruppi)
        EXPECT_FALSE(g.Valore == "DaLayer" || g.Valore == "DaBlocco") << g.Codice;
    const auto autocad = EntitaSezione(Scrivi(Opzioni({{OpzioneDXF::Tipolinea, 1}})), "ENTITIES");
    EXPECT_TRUE(Valori(DelTipo(autocad, "LINE").at(0), 6).isEmpty());
    EXPECT_EQ(Valore(DelTipo(autocad, "CIRCLE").at(0), 6), "BYBLOCK");

    for (const int gestori : {1, 0}) {
        const auto tabelle = DelTipo(
            EntitaSezione(Scrivi(Opzioni({{OpzioneDXF::Gestori, gestori}})), "TABLES"), "TABLE");
        ASSERT_EQ(tabelle.size(), 4u); // APPID, LTYPE, LAYER, STYLE
        for (const Gruppi& tabella : tabelle)
            EXPECT_EQ(Valori(tabella, 5).size(), static_cast<qsizetype>(gestori))
                << Valore(tabella, 2).toStdString();
    }
}

// A version without multiline texts (the plain save declares version 12, and so do the
// chosen versions 10 and 12) gets each line of a multiline text as a TEXT with the text's
// position, height, rotation, style and width factor: ezdxf's strict reader finds them
// there, where an MTEXT would stand at (0, 0) with no height. A version with multiline
// texts keeps it one MTEXT, its lines parted by "\P".
TEST_F(ScritturaDXF, TestiMultirigaComeTestiNellaVersione12) {
    PreparaDisegnoCompleto();
    StatoCAD.ListaEntita.clear();
    InfoEntita& nota = AggiungiRecord(StatoCAD.ListaEntita, 'E', 'T');
    nota.Sottotipo = 1;
    nota.Testo = "Prima riga\nSeconda";
    nota.X1 = 100, nota.Y1 = 200, nota.Z1 = 5;
    nota.Misura = 2.5;
    nota.Fattore = 0.8;
    nota.Angolo1 = std::numbers::pi / 2;
    for (size_t stile = 0; stile < StatoCAD.ListaStili.size(); ++stile)
        if (StatoCAD.ListaStili[stile]->Nome == "TITOLI")
            nota.TipoLinea = static_cast<qint64>(stile);
    ASSERT_GE(nota.TipoLinea, 0);
    const QString file = CartellaProgramma + "prova.dxf";
    const struct {
        const char* Caso;
        std::array<int, 15> Opzioni;
        const char* Tipo;
    } casi[] = {
        {"salvataggio", OpzioniSalvataggioDXF, "TEXT"},
        {"AutoCAD 10", Opzioni({{OpzioneDXF::AcadVer, 1}}), "TEXT"},
        {"AutoCAD 11-12", Opzioni({{OpzioneDXF::AcadVer, 2}}), "TEXT"},
        {"solo entita'", Opzioni({{OpzioneDXF::SoloEntita, 1}}), "TEXT"},
        {"AutoCAD 2000", Opzioni({{OpzioneDXF::AcadVer, 5}}), "MTEXT"},
    };
    for (const auto& caso : casi) {
        const auto entita = EntitaSezione(Scrivi(caso.Opzioni), "ENTITIES");
        const auto testi = DelTipo(entita, caso.Tipo);
        const bool multiriga = caso.Tipo != QString("TEXT");
        ASSERT_EQ(testi.size(), multiriga ? 1u : 2u) << caso.Caso;
        EXPECT_TRUE(DelTipo(entita, multiriga ? "TEXT" : "MTEXT").empty()) << caso.Caso;
        if (multiriga) {
            EXPECT_EQ(Valore(testi[0], 1), "\\W0.8;Prima riga\\PSeconda");
            continue;
        }
        // Its own 0.8 on the style's 0.8: the whole width, as other readers take group 41.
        EXPECT_EQ(Valore(testi[0], 41), "0.6400") << caso.Caso;
        EXPECT_EQ(Valore(testi[0], 1), "Prima riga") << caso.Caso;
        // The other files differ from it in their header only.
        if (caso.Opzioni != OpzioniSalvataggioDXF || !EzdxfPresente())
            continue;
        const QByteArray uscita = EseguiScriptDati("vista_ezdxf.py", {file});
        const QJsonArray vista = QJsonDocument::fromJson(uscita).object()["entita"].toArray();
        ASSERT_EQ(vista.size(), 2) << caso.Caso << uscita.toStdString();
        // The second line one text height lower, that is to the right at 90 degrees.
        const double attesi[2][2] = {{100, 200}, {102.5, 200}};
        for (qsizetype i = 0; i < 2; ++i) {
            const QJsonObject testo = vista[i].toObject();
            EXPECT_EQ(testo["tipo"].toString(), "TEXT") << caso.Caso;
            EXPECT_EQ(testo["testo"].toString(), i == 0 ? "Prima riga" : "Seconda") << caso.Caso;
            const QJsonArray punto = testo["inserimento"].toArray();
            EXPECT_NEAR(punto[0].toDouble(), attesi[i][0], 1e-9) << caso.Caso << i;
            EXPECT_NEAR(punto[1].toDouble(), attesi[i][1], 1e-9) << caso.Caso << i;
            EXPECT_NEAR(punto[2].toDouble(), 5, 1e-9) << caso.Caso << i;
            EXPECT_NEAR(testo["altezza"].toDouble(), 2.5, 1e-9) << caso.Caso;
            EXPECT_NEAR(testo["rotazione"].toDouble(), 90, 1e-9) << caso.Caso;
            EXPECT_EQ(testo["stile"].toString(), "TITOLI") << caso.Caso;
            EXPECT_NEAR(testo["larghezza"].toDouble(), 0.64, 1e-9) << caso.Caso;
        }
    }
}

// A polyline whose vertices differ in elevation is written 3-D in every version and read so
// by ezdxf, each vertex at its elevation; a contour, at one elevation, stays 2-D at it. "2D"
// flattens by the user's choice and "3D" always writes the 3-D form.
TEST_F(ScritturaDXF, PolilineeConQuoteDiverseIn3DLetteDaEzdxf) {
    ListaInfoEntita& e = StatoCAD.ListaEntita;
    const std::vector<std::array<double, 3>> vertici[] = {
        {{0, 0, 100}, {10, 0, 101.5}, {10, 10, 103.25}},
        {{0, 0, 105}, {10, 5, 105}, {20, 0, 105}},
    };
    for (const auto& punti : vertici) {
        AggiungiRecord(e, 'E', 'O');
        for (const auto& [x, y, z] : punti) {
            InfoEntita& v = AggiungiRecord(e, 'C', 'O');
            v.X1 = x, v.Y1 = y, v.Z1 = z;
        }
    }
    const QString file = CartellaProgramma + "prova.dxf";
    const struct {
        const char* Caso;
        std::array<int, 15> Opzioni;
        bool TreD[2];
        bool Ezdxf;
    } casi[] = {
        {"salvataggio", OpzioniSalvataggioDXF, {true, false}, true},
        {"AutoCAD 11-12 senza handle",
         Opzioni({{OpzioneDXF::AcadVer, 2}, {OpzioneDXF::Gestori, 0}}),
         {true, false},
         true},
        {"AutoCAD 2000", Opzioni({{OpzioneDXF::AcadVer, 5}}), {true, false}, false},
        {"sempre 3D", Opzioni({{OpzioneDXF::PolilineaTipo, 0}}), {true, true}, false},
        {"2D", Opzioni({{OpzioneDXF::PolilineaTipo, 1}}), {false, false}, false},
    };
    for (const auto& caso : casi) {
        const auto teste = DelTipo(EntitaSezione(Scrivi(caso.Opzioni), "ENTITIES"), "POLYLINE");
        ASSERT_EQ(teste.size(), 2u) << caso.Caso;
        for (int p = 0; p < 2; ++p)
            EXPECT_EQ((Valore(teste[p], 70).toInt() & 8) != 0, caso.TreD[p]) << caso.Caso << p;
        if (!caso.Ezdxf || !EzdxfPresente())
            continue;
        const QByteArray uscita = EseguiScriptDati("vista_ezdxf.py", {file});
        const QJsonArray vista = QJsonDocument::fromJson(uscita).object()["entita"].toArray();
        ASSERT_EQ(vista.size(), 2) << caso.Caso << uscita.toStdString();
        for (int p = 0; p < 2; ++p) {
            const QJsonObject polilinea = vista[p].toObject();
            EXPECT_EQ(polilinea["3d"].toBool(), caso.TreD[p]) << caso.Caso << p;
            const QJsonArray punti = polilinea["punti"].toArray();
            ASSERT_EQ(punti.size(), 3) << caso.Caso << p;
            for (qsizetype i = 0; i < 3; ++i) {
                // Flattened, a polyline stands at its first vertex's elevation.
                const double z =
                    caso.TreD[p] || p == 1 ? vertici[p][size_t(i)][2] : vertici[p][0][2];
                EXPECT_NEAR(punti[i].toArray()[2].toDouble(), z, 1e-9) << caso.Caso << p << i;
            }
        }
    }
}
