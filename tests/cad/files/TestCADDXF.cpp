#include "cad/files/CADDXF.h"
#include "cad/kinds/CADBlocchi.h"
#include "foundation/CADColori.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADStiliTesto.h"
#include "platform/Percorsi.h"
#include "support/Ambiente.h"
#include "support/DisegnoCompleto.h"
#include "support/DisegnoVuoto.h"
#include "support/RegistrazioneLista.h"

#include <QFile>
#include <cmath>
#include <numbers>

namespace {

constexpr double Ignota = 999999.999;

// A DXF text from its lines written one after the other, separated by '|'.
QString Righe(const QString& compatto) {
    return QString(compatto).replace(u'|', QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString SezioneEntita(const QString& entita) {
    return Righe("0|SECTION|2|ENTITIES|" + entita + "|0|ENDSEC|0|EOF");
}

int Rgb(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

int Palette(int indice) {
    int colore = -99;
    ConvertiIndiceColoreRGB(indice, colore);
    return colore;
}

// Every drawing is opened, and its display list recorded, below and above the row count from
// which several threads record it.
class LetturaDXFTest : public TestConDisegno, public ::testing::WithParamInterface<LatoSoglia> {
  protected:
    const SogliaRegistrazione Soglia{GetParam()};

    // Opens the text as the drawing and records its display list; the read must succeed.
    void Apri(const QString& contenuto) {
        const QString file = ScriviFile("prova.dxf", contenuto);
        QString errore = "vecchio";
        ASSERT_TRUE(LeggiFileDXF(0, file, errore)) << errore.toStdString();
        EXPECT_TRUE(errore.isEmpty());
        RegistraDalLato(Soglia.Lato);
    }

    // Extracts the entities of the text in mode 10 with the filter.
    ListaInfoEntita Estrai(const QString& contenuto, const QString& filtro) {
        const QString file = ScriviFile("estrai.dxf", contenuto);
        ListaInfoEntita lista;
        QString errore;
        EXPECT_TRUE(LeggiFileDXF(10, file, lista, filtro, errore, 0, 0)) << errore.toStdString();
        return lista;
    }

    QString Fallisce(const QString& contenuto) {
        const QString file = ScriviFile("guasto.dxf", contenuto);
        QString errore;
        EXPECT_FALSE(LeggiFileDXF(0, file, errore));
        EXPECT_FALSE(errore.isEmpty());
        return errore;
    }

    static const InfoEntita& E(int riga) { return *StatoCAD.ListaEntita.at(riga); }
    static QString NomeLayer(const InfoEntita& r) { return StatoCAD.ListaLayer.at(r.Layer)->Nome; }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Soglia, LetturaDXFTest, ::testing::ValuesIn(LatiSoglia), NomeLatoSoglia);

TEST_P(LetturaDXFTest, ColoriDelleEntitaEDeiLayer) {
    const struct {
        const char* Tipo;
        const char* Colore; // groups after 8, '|'-separated; empty: no colour group
        qint64 Atteso;
        bool Versione = false; // the header names the file's version
    } casi[] = {
        {"CIRCLE", "62|1", Palette(1)},
        {"CIRCLE", "62|254", Palette(254)},
        {"CIRCLE", "62|-3", Palette(3)},
        {"CIRCLE", "62|255", 0x0000FF},
        {"CIRCLE", "62|0", ColoreDaBlocco},
        {"POINT", "62|0", 0},
        {"LINE", "62|0", 0},
        // A file that names its version means by block on every entity.
        {"POINT", "62|0", ColoreDaBlocco, true},
        {"LINE", "62|0", ColoreDaBlocco, true},
        {"CIRCLE", "62|256", ColoreDaLayer},
        {"CIRCLE", "62|70000", 70000},
        {"CIRCLE", "", ColoreDaLayer},
        {"CIRCLE", "62|1|420|1056816", Rgb(0x10, 0x20, 0x30)},
        {"LINE", "62|5|420|16711680", Rgb(255, 0, 0)},
        {"INSERT", "62|0", ColoreDaBlocco},
        {"INSERT", "", ColoreDaBlocco},
        {"INSERT", "62|1|420|0", ColoreDaBlocco},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(std::string(caso.Tipo) + " " + caso.Colore);
        const QString colore =
            QString(caso.Colore).isEmpty() ? QString() : QString("|") + caso.Colore;
        const QString intestazione =
            caso.Versione ? Righe("0|SECTION|2|HEADER|9|$ACADVER|1|AC1009|0|ENDSEC") : QString();
        Apri(intestazione +
             SezioneEntita(QString("0|%1|8|A%2|10|1|20|2|30|0|2|B").arg(caso.Tipo, colore)));
        ASSERT_EQ(StatoCAD.ListaEntita.size(), 1u);
        EXPECT_EQ(E(0).Colore, caso.Atteso);
    }

    Apri(Righe("0|SECTION|2|TABLES|0|TABLE|2|LAYER|70|3|"
               "0|LAYER|2|bianco|62|7|0|LAYER|2|DALAYER|62|256|0|LAYER|2|NERO|62|0|"
               "0|LAYER|2|SENZA|0|LAYER|2|VERO|62|1|420|255|0|ENDTAB|0|ENDSEC|0|EOF"));
    const auto colore = [](const char* nome) {
        return StatoCAD.ListaLayer.at(CercaLayer(nome, StatoCAD.ListaLayer))->Colore;
    };
    EXPECT_EQ(colore("BIANCO"), 0xFFFFFF);
    EXPECT_EQ(colore("DALAYER"), 0xFFFFFF);
    EXPECT_EQ(colore("NERO"), 0);
    EXPECT_EQ(colore("SENZA"), 0);
    EXPECT_EQ(colore("VERO"), Rgb(0, 0, 255));
}

TEST_P(LetturaDXFTest, IntestazioneETipiLinea) {
    Apri(Righe("0|SECTION|2|HEADER|9|$ACADVER|1|AC1009|9|$ANGBASE|50|90|9|$AUNITS|70|2|"
               "9|$LTSCALE|40|0|9|$THICKNESS|40|12.5|"
               "9|$EXTMIN|10|1e11|20|-5|30|-1e12|9|$EXTMAX|10|2e10|20|50|30|3e10|0|ENDSEC|"
               "0|SECTION|2|TABLES|0|TABLE|2|LTYPE|70|3|"
               "0|LTYPE|2|CONTINUOUS|70|0|3|Solid line|72|65|73|0|40|0|"
               "0|LTYPE|2|misto|3|Misto di tutto|73|4|40|3.5|49|-0.5|49|x2|49|1e-8|49|1|"
               "0|LTYPE|2|BYBLOCK|70|0|0|ENDTAB|0|ENDSEC|0|EOF"));
    EXPECT_EQ(StatoCAD.ScalaTipoLinea, 1);
    EXPECT_EQ(StatoCAD.QuotaDefault, 12.5);
    EXPECT_EQ(StatoCAD.DirezioneAngoli, 1);
    EXPECT_DOUBLE_EQ(StatoCAD.FattoreAngoli, std::numbers::pi / 200);
    EXPECT_EQ(StatoCAD.EstensioneMinX, 0);
    EXPECT_EQ(StatoCAD.EstensioneMinY, -5);
    EXPECT_EQ(StatoCAD.EstensioneMinZ, 0);
    EXPECT_EQ(StatoCAD.EstensioneMaxX, 1000);
    EXPECT_EQ(StatoCAD.EstensioneMaxY, 50);
    EXPECT_EQ(StatoCAD.EstensioneMaxZ, 0);

    const auto& tipi = StatoCAD.ListaTipiLinea;
    int continue_ = 0;
    for (const auto& tipo : tipi)
        continue_ += tipo->Nome == "CONTINUA";
    EXPECT_EQ(continue_, 1);
    EXPECT_EQ(CercaTipoLinea("BYBLOCK", tipi), -1);
    const int misto = CercaTipoLinea("MISTO", tipi);
    ASSERT_GE(misto, 0);
    EXPECT_EQ(tipi[misto]->Descrizione, "MISTO DI TUTTO");
    const auto& el = tipi[misto]->Elementi;
    ASSERT_EQ(el.size(), 4u);
    EXPECT_EQ(el[0].Tipo, 1);
    EXPECT_EQ(el[0].Lunghezza, 0.5);
    EXPECT_EQ(el[1].Tipo, 3);
    EXPECT_EQ(el[1].Lunghezza, 2);
    EXPECT_EQ(el[2].Tipo, 0);
    EXPECT_EQ(el[3].Tipo, 2);
}

TEST_P(LetturaDXFTest, TipoLineaConTroppiElementiLimitatoConMessaggio) {
    QString elementi;
    for (int i = 0; i < 400; ++i)
        elementi += "|49|0.5";
    Apri(Righe("0|SECTION|2|TABLES|0|TABLE|2|LTYPE|0|LTYPE|2|LUNGA|73|999999999" + elementi +
               "|0|ENDTAB|0|ENDSEC|0|EOF"));
    const int lunga = CercaTipoLinea("LUNGA", StatoCAD.ListaTipiLinea);
    ASSERT_GE(lunga, 0);
    EXPECT_EQ(StatoCAD.ListaTipiLinea[lunga]->Elementi.size(), 150u);
    EXPECT_TRUE(Ui.Righe.join('\n').contains("piu' di 150 elementi"));
}

TEST_P(LetturaDXFTest, QuotaMancanteEFiltro) {
    ScriviFile("CAD.INI", "[QUOTA]\r\nDefault=4.25\r\n");
    const QString punti =
        SezioneEntita("0|POINT|8|rilievo|10|1|20|2|0|POINT|8|rilievo|10|3|20|4|30|7");
    const ListaInfoEntita estratti = Estrai(punti, "P");
    ASSERT_EQ(estratti.size(), 2u);
    EXPECT_EQ(estratti[0]->Z1, Ignota);
    EXPECT_EQ(estratti[1]->Z1, 7);
    EXPECT_EQ(estratti[0]->NomeLayer, "RILIEVO");
    EXPECT_EQ(estratti[0]->Layer, 0);

    // The drawing keeps a layer's name as its file writes it; the extraction compares names
    // in upper case.
    Apri(punti);
    EXPECT_EQ(E(0).Z1, 4.25);
    EXPECT_EQ(NomeLayer(E(0)), "rilievo");
}

// A name of an entity type standing as a value (a layer "POINT", a text "TEXT") is a value,
// and an entity the reader does not know is passed over whole.
TEST_P(LetturaDXFTest, NomiDiTipoComeValoriNonIngannanoIlLettore) {
    const QString contenuto = SezioneEntita("0|LINE|8|POINT|10|0|20|0|11|5|21|5|"
                                            "0|HATCH|8|0|2|SOLID|1|TEXT|3|POINT|"
                                            "0|TEXT|8|ENDSEC|10|1|20|1|40|2|1|LINE|"
                                            "0|DIMENSION|8|0|1|ENDSEC|3|POINT|"
                                            "0|POINT|8|P|10|9|20|9|30|9");
    const ListaInfoEntita punti = Estrai(contenuto, "P");
    ASSERT_EQ(punti.size(), 1u);
    EXPECT_EQ(punti[0]->X1, 9);

    const ListaInfoEntita testi = Estrai(contenuto, "LT");
    ASSERT_EQ(testi.size(), 2u);
    EXPECT_EQ(testi[0]->Tipo, 'L');
    EXPECT_EQ(testi[0]->NomeLayer, "POINT");
    EXPECT_EQ(testi[1]->Tipo, 'T');
    EXPECT_EQ(testi[1]->Testo, "LINE");

    EXPECT_TRUE(Estrai(contenuto, "").empty());
}

TEST_P(LetturaDXFTest, TestoRicompostoEAttributi) {
    Apri(SezioneEntita("0|TEXT|8|T|10|1|20|2|30|3|40|2.5|41|0.8|50|90|3|Prima |3|seconda |1|fine|"
                       "0|ATTDEF|8|T|10|0|20|0|3|Numero?|2|NUM|70|1|1|P1|"
                       "0|MTEXT|8|T|10|0|20|0|3|abc|1|def"));
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 3u);
    EXPECT_EQ(E(0).Testo, "Prima seconda fine");
    EXPECT_EQ(E(0).Misura, 2.5);
    EXPECT_EQ(E(0).Fattore, 0.8);
    EXPECT_DOUBLE_EQ(E(0).Angolo1, std::numbers::pi / 2);
    EXPECT_EQ(E(0).Y2, 4.5);
    EXPECT_EQ(E(0).TipoLinea, CercaStileTesto("STANDARD", StatoCAD.ListaStili));
    EXPECT_EQ(E(1).Testo, "P1");
    EXPECT_EQ(E(1).Richiesta, "Numero?");
    EXPECT_EQ(E(1).Etichetta, "NUM");
    EXPECT_EQ(E(1).Sottotipo, 6);
    EXPECT_EQ(E(1).Flag, 1);
    EXPECT_EQ(E(2).Testo, "abcdef");
    EXPECT_EQ(E(2).Sottotipo, 1);
}

// The width factor of a text is its 41; a multiline text with its subclass marker (another
// program's, or ours) gives there the width it wraps in and its factor as a leading width
// code; one without the marker is our older dialect, whose 41 is the factor.
TEST_P(LetturaDXFTest, FattoreDiLarghezzaDeiTestiEDeiTestiMultiriga) {
    const QString mtext = "0|MTEXT|100|AcDbEntity|8|T|100|AcDbMText|10|0|20|0|40|1|41|30|1|";
    const struct {
        const char* Caso;
        QString Contenuto; // empty: the file of another program
        double Fattore;
        QString Testo;
    } casi[] = {
        {"MTEXT di ezdxf largo 30", "", 1, "Nota larga"},
        {"MTEXT con codice di larghezza", mtext + "\\W0.8;Nota", 0.8, "Nota"},
        {"codice non valido lasciato nel testo", mtext + "\\W0;Nota", 1, "\\W0;Nota"},
        {"MTEXT del dialetto precedente", "0|MTEXT|8|T|10|0|20|0|40|1|41|0.8|1|Nota", 0.8, "Nota"},
        {"MTEXT del dialetto precedente, testo com'era",
         "0|MTEXT|8|T|10|0|20|0|40|1|41|0.8|1|\\W2;Nota", 0.8, "\\W2;Nota"},
        {"TEXT", "0|TEXT|100|AcDbEntity|8|T|100|AcDbText|10|0|20|0|40|1|41|0.8|1|\\W2;Nota", 0.8,
         "\\W2;Nota"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Caso);
        if (caso.Contenuto.isEmpty()) {
            QString errore;
            ASSERT_TRUE(LeggiFileDXF(0, FileDatiTest("esterno_mtext_riquadro.dxf"), errore))
                << errore.toStdString();
        } else {
            Apri(SezioneEntita(caso.Contenuto));
        }
        ASSERT_EQ(StatoCAD.ListaEntita.size(), 1u);
        EXPECT_EQ(E(0).Fattore, caso.Fattore);
        EXPECT_EQ(E(0).Testo, caso.Testo);
    }
}

TEST_P(LetturaDXFTest, Facce3DConTreOQuattroLati) {
    Apri(SezioneEntita(
        "0|3DFACE|8|F|10|0|20|0|30|0|11|1|21|0|31|0|12|1|22|1|32|0|13|1|23|1|33|0|"
        "0|3DFACE|8|F|62|3|63|5|10|0|20|0|30|0|11|1|21|0|31|0|12|1|22|1|32|0|13|0|23|1|33|0|"
        "0|3DFACE|8|F|10|0|20|0|11|1|21|1"));
    std::vector<int> lati;
    for (size_t r = 0; r < StatoCAD.ListaEntita.size(); ++r)
        if (E(r).Ruolo == 'E')
            lati.push_back(0);
        else
            ++lati.back();
    EXPECT_EQ(lati, (std::vector<int>{3, 4}));
    const InfoEntita& quadra = E(4);
    EXPECT_EQ(quadra.Colore, Palette(3));
    EXPECT_EQ(quadra.Angolo2, Palette(5));
    EXPECT_EQ(quadra.TipoLinea, TipoLineaDaBlocco);
    EXPECT_EQ(E(8).X1, 0); // the closing side runs from corner 4 back to corner 1
    EXPECT_EQ(E(8).Y1, 1);
    EXPECT_EQ(E(8).X2, 0);
    EXPECT_EQ(E(8).Y2, 0);
    EXPECT_EQ(E(5).TipoLinea, TipoLineaDaBlocco);
    EXPECT_EQ(E(5).Colore, ColoreDaLayer);
    EXPECT_EQ(E(5).Angolo2, Palette(5));
}

TEST_P(LetturaDXFTest, TratteggioEAreaPropriRiletti) {
    Apri(Righe(
        "0|SECTION|2|BLOCKS|"
        "0|BLOCK|8|0|2|CONTRATTEGGIO|70|0|10|5|20|5|30|0|3|CONTRATTEGGIO|1||999|con campitura|"
        "0|TRATTEGGIO|8|0|6|-2|62|1|40|2|50|0.5|41|1|42|2|"
        "0|BORDO|10|0|20|0|30|0|11|1|21|0|31|0|0|BORDO|10|1|20|0|30|0|11|0|21|0|31|0|0|SEQEND|"
        "0|LINE|8|0|10|0|20|0|11|3|21|3|0|ENDBLK|8|0|0|ENDSEC|"
        "0|SECTION|2|ENTITIES|"
        "0|AREA|8|A|6|CONTINUA|7|-2|62|2|63|4|40|1.5|50|0.25|41|3|42|4|"
        "0|BORDO|62|1|10|0|20|0|11|10|21|0|0|BORDO|10|10|20|0|11|0|21|0|0|SEQEND|"
        "0|INTBORDER|8|A|7|-2|62|2|0|BORDO|10|1|20|1|11|2|21|1|0|SEQEND|"
        "0|TRATTEGGIO|8|H|6|-2|62|3|0|BORDO|10|0|20|0|11|1|21|1|0|SEQEND|"
        "0|ENDSEC|0|EOF"));
    const int blocco = CercaBlocco("contratteggio");
    ASSERT_EQ(blocco, 0);
    const ListaInfoEntita& blocchi = StatoCAD.ListaBlocchi;
    ASSERT_EQ(blocchi.size(), 5u);
    EXPECT_EQ(blocchi[0]->Descrizione, "con campitura");
    EXPECT_EQ(blocchi[0]->X1, 5);
    EXPECT_EQ(blocchi[1]->Tipo, 'H');
    EXPECT_EQ(blocchi[1]->TipoLinea, -2);
    EXPECT_EQ(blocchi[1]->Misura, 2);
    EXPECT_EQ(blocchi[1]->Angolo1, 0.5);
    EXPECT_EQ(blocchi[1]->X1, 1);
    EXPECT_EQ(blocchi[1]->Y1, 2);
    EXPECT_EQ(blocchi[2]->Colore, Palette(1));
    EXPECT_EQ(blocchi[4]->Tipo, 'L');

    ASSERT_EQ(StatoCAD.ListaEntita.size(), 5u); // the inner border lives in the area
    const InfoEntita& area = E(0);
    EXPECT_EQ(area.Tipo, 'R');
    EXPECT_EQ(area.TipoLinea, -2);
    EXPECT_EQ(area.Fattore, 0); // CONTINUA is line type 0
    EXPECT_EQ(area.Colore, Palette(2));
    EXPECT_EQ(area.Angolo2, Palette(4));
    EXPECT_EQ(area.Misura, 1.5);
    EXPECT_EQ(E(1).Colore, Palette(1));
    EXPECT_EQ(E(2).Colore, ColoreDaLayer);
    EXPECT_EQ(E(2).Angolo2, Palette(4));
    ASSERT_TRUE(area.BordiInterni);
    ASSERT_EQ(area.BordiInterni->size(), 2u);
    EXPECT_EQ(area.BordiInterni->at(0)->Tipo, 'I');
    EXPECT_EQ(area.BordiInterni->at(1)->X2, 2);
    EXPECT_EQ(E(3).Tipo, 'H');
    EXPECT_EQ(E(4).Colore, Palette(3));
    EXPECT_EQ(StatoCAD.ContatoreEntita, 2);
}

// A definition keeps the inserts nested in it as its own parts (their attributes dropped)
// and its multiline texts (a dimension's text is one), and skips the inner borders it cannot
// hold.
TEST_P(LetturaDXFTest, BlocchiConInserimentiAnnidati) {
    Apri(Righe(
        "0|SECTION|2|BLOCKS|0|BLOCK|8|0|2|FOGLIA|10|0|20|0|0|POINT|8|0|10|1|20|1|0|ENDBLK|"
        "0|BLOCK|8|0|2|RAMO|10|0|20|0|0|INSERT|8|0|2|FOGLIA|66|1|10|2|20|0|41|3|"
        "0|ATTRIB|2|A|1|x|0|SEQEND|0|MTEXT|8|0|1|no|0|INTBORDER|8|0|0|BORDO|10|0|20|0|0|SEQEND|"
        "0|LINE|8|0|10|0|20|0|11|1|21|0|0|ENDBLK|0|ENDSEC|"
        "0|SECTION|2|ENTITIES|0|INSERT|8|0|2|RAMO|10|100|20|0|0|ENDSEC|0|EOF"));
    const ListaInfoEntita& blocchi = StatoCAD.ListaBlocchi;
    ASSERT_EQ(blocchi.size(), 6u);
    EXPECT_EQ(CercaBlocco("RAMO"), 2);
    EXPECT_EQ(blocchi[3]->Ruolo, 'C');
    EXPECT_EQ(blocchi[3]->Tipo, 'K');
    EXPECT_EQ(blocchi[3]->Testo, "FOGLIA");
    EXPECT_EQ(blocchi[3]->X2, 3);
    EXPECT_EQ(blocchi[4]->Tipo, 'T');
    EXPECT_EQ(blocchi[4]->Testo, "no");
    EXPECT_EQ(blocchi[5]->Tipo, 'L');
    // The insert measures its nested block too: the leaf's point at 2 + 3 x 1.
    EXPECT_EQ(StatoCAD.EstensioneMaxX, 105);

    DisegnaBlocco("RAMO", 0, ColoreDaBlocco, {100, 0, 0}, 0, ' ', 0, 0, nullptr);
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 4u);
    EXPECT_EQ(E(1).Tipo, 'K');
    EXPECT_EQ(E(1).Ruolo, 'E');
    EXPECT_EQ(E(1).X1, 102);
}

TEST_P(LetturaDXFTest, PolilineeVerticiChiusuraEColori) {
    Apri(SezioneEntita(
        "0|POLYLINE|8|P|62|3|66|1|70|1|0|VERTEX|8|P|10|0|20|0|42|0.5|0|VERTEX|8|P|62|5|10|4|20|0|"
        "0|VERTEX|8|P|70|8|10|9|20|9|0|VERTEX|8|P|10|4|20|4|0|SEQEND|"
        "0|LWPOLYLINE|8|L|62|1|90|3|70|1|38|2.5|10|0|20|0|42|1|10|1|20|0|10|1|20|1"));
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 11u);
    EXPECT_EQ(E(0).Misura, 1);
    EXPECT_EQ(E(1).Colore, Palette(3));
    EXPECT_EQ(E(1).Misura, 0.5);
    EXPECT_EQ(E(2).Colore, Palette(5));
    EXPECT_EQ(E(3).X1, 9); // a fitted vertex is a point of the line, as other readers take it
    EXPECT_EQ(E(4).X1, 4);
    EXPECT_EQ(E(5).X1, 0); // closing vertex
    EXPECT_EQ(E(5).Colore, Palette(3));
    EXPECT_EQ(E(6).Misura, 1);
    EXPECT_EQ(E(7).Misura, 1);
    EXPECT_EQ(E(7).Z1, 2.5);
    EXPECT_EQ(E(9).Y1, 1);
    EXPECT_EQ(E(10).X1, 0);
    EXPECT_EQ(E(10).Colore, Palette(1));
    EXPECT_EQ(StatoCAD.ContatoreEntita, 2);
    EXPECT_EQ(StatoCAD.EstensioneMaxX, 9);
}

TEST_P(LetturaDXFTest, HandleConservatiSoloNellApertura) {
    const QString contenuto = SezioneEntita("0|LINE|5|1A|8|0|10|0|20|0|11|1|21|1|"
                                            "0|LINE|5|FFFFFFFFF|8|0|10|0|20|0|11|1|21|1|"
                                            "0|POINT|5|7|8|0|10|0|20|0");
    Apri(contenuto);
    EXPECT_EQ(E(0).Handle, 0x1A);
    EXPECT_EQ(E(2).Handle, 7);
    EXPECT_NE(E(1).Handle, 0);
    EXPECT_GT(StatoCAD.ContatoreHandle, 0x1A);
    EXPECT_FALSE(StatoCAD.ConservaHandle);

    const ListaInfoEntita estratti = Estrai(contenuto, "*");
    EXPECT_NE(estratti[0]->Handle, 0x1A);
}

// The entities of the definitions keep their handles too: new ones from the counter could
// equal handles that the entity section keeps afterwards.
TEST_P(LetturaDXFTest, HandleDeiBlocchiConservatiNellApertura) {
    Apri(Righe("0|SECTION|2|BLOCKS|0|BLOCK|8|0|2|B|10|0|20|0|0|LINE|5|30|8|0|10|0|20|0|11|1|21|1|"
               "0|POINT|8|0|10|0|20|0|0|ENDBLK|0|ENDSEC|"
               "0|SECTION|2|ENTITIES|0|LINE|5|1|8|0|10|0|20|0|11|1|21|1|"
               "0|LINE|5|2|8|0|10|0|20|0|11|1|21|1|0|LINE|5|3|8|0|10|0|20|0|11|1|21|1|"
               "0|ENDSEC|0|EOF"));
    ASSERT_EQ(StatoCAD.ListaBlocchi.size(), 3u);
    EXPECT_EQ(StatoCAD.ListaBlocchi[1]->Handle, 0x30);
    const qint64 senzaHandle = StatoCAD.ListaBlocchi[2]->Handle;
    EXPECT_GT(senzaHandle, 0x30);
    for (const auto& record : StatoCAD.ListaEntita)
        EXPECT_NE(record->Handle, senzaHandle);
    EXPECT_EQ((std::vector<qint64>{E(0).Handle, E(1).Handle, E(2).Handle}),
              (std::vector<qint64>{1, 2, 3}));
    EXPECT_FALSE(StatoCAD.ConservaHandle);
}

TEST_P(LetturaDXFTest, ImportazioneMarcaIRecordELasciaITabelle) {
    AggiungiLayer("MURI", 0x00FF00, 2, StatoCAD.ListaLayer, 0);
    CreaDefinizioneBlocco("ALBERO", "", 0, 0, 0, 0, 0);
    const QString file = ScriviFile(
        "imp.dxf",
        Righe("0|SECTION|2|TABLES|0|TABLE|2|LAYER|0|LAYER|2|MURI|62|1|0|ENDTAB|0|ENDSEC|"
              "0|SECTION|2|BLOCKS|0|BLOCK|8|0|2|ALBERO|10|0|20|0|0|LINE|8|0|10|0|20|0|11|9|21|9|"
              "0|ENDBLK|0|ENDSEC|"
              "0|SECTION|2|ENTITIES|0|LINE|8|MURI|10|0|20|0|11|1|21|1|"
              "0|INSERT|8|MURI|2|ALBERO|66|1|10|5|20|5|0|ATTRIB|8|MURI|10|5|20|5|2|H|1|12|"
              "0|SEQEND|0|ENDSEC|0|EOF"));
    QString errore;
    ASSERT_TRUE(LeggiFileDXF(1, file, StatoCAD.ListaEntita, "*", errore, 1, 77));
    EXPECT_EQ(StatoCAD.ListaLayer.at(CercaLayer("MURI", StatoCAD.ListaLayer))->Colore, 0x00FF00);
    EXPECT_TRUE(Ui.Righe.contains("Il blocco ALBERO non e' stato caricato perche' gia' presente!"));
    EXPECT_EQ(StatoCAD.ListaBlocchi.size(), 1u);
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 3u);
    for (const auto& record : StatoCAD.ListaEntita)
        EXPECT_EQ(record->Operazione, 77);
    EXPECT_EQ(E(1).Gruppo, 1);
    EXPECT_EQ(E(1).Sottotipo, 1);
    EXPECT_EQ(E(2).Ruolo, 'C');
    EXPECT_EQ(E(2).Sottotipo, -5);
    EXPECT_EQ(E(2).Testo, "12");
}

TEST_P(LetturaDXFTest, FileDiBlocchiNonToccaIlDisegno) {
    Apri(SezioneEntita("0|LINE|8|0|10|0|20|0|11|1|21|1"));
    const double maxX = StatoCAD.EstensioneMaxX;
    const int contatore = StatoCAD.ContatoreEntita;
    const QString file =
        ScriviFile("blocco.dxf",
                   SezioneEntita("0|INSERT|8|X|2|B|66|1|10|50|20|50|0|ATTRIB|2|T|1|a|"
                                 "0|ATTRIB|2|U|1|b|0|SEQEND|0|LINE|8|X|10|100|20|100|11|200|21|0"));
    ListaInfoEntita lista;
    QString errore;
    ASSERT_TRUE(LeggiFileDXF(2, file, lista, "*", errore, 0, 0));
    ASSERT_EQ(lista.size(), 4u);
    EXPECT_EQ(lista[0]->Tipo, 'K');
    EXPECT_EQ(lista[1]->Etichetta, "T");
    EXPECT_EQ(lista[2]->Etichetta, "U");
    EXPECT_EQ(lista[3]->Tipo, 'L');
    EXPECT_GE(CercaLayer("X", StatoCAD.ListaLayer), 0);
    EXPECT_EQ(StatoCAD.EstensioneMaxX, maxX);
    EXPECT_EQ(StatoCAD.ContatoreEntita, contatore);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 1u);
}

TEST_P(LetturaDXFTest, FonteShxMancanteAvvisaEProsegue) {
    StatoCAD.CartellaTipi = CartellaDefaultProgramma() + "Tipi/";
    Apri(Righe("0|SECTION|2|TABLES|0|TABLE|2|STYLE|0|STYLE|2|tecnico|70|0|40|2|41|0.9|3|romans.shx|"
               "0|STYLE|2|FORMA|70|1|3|ltypeshp.shx|0|STYLE|2|strano|70|0|3|font.pfb|"
               "0|STYLE|2|VUOTO|70|0|3||0|ENDTAB|0|ENDSEC|"
               "0|SECTION|2|ENTITIES|0|TEXT|8|0|7|TECNICO|10|0|20|0|1|x|0|ENDSEC|0|EOF"));
    // A style that names no font is read silently with the default one; the fonts that
    // cannot be had are named as the drawing names them, in one line of the message list at
    // the end, and no box stops the opening. The program's shape font stands in for a shape
    // font.
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    ASSERT_GE(CercaStileTesto("VUOTO", StatoCAD.ListaStili), 0);
    EXPECT_EQ(StatoCAD.ListaStili[CercaStileTesto("VUOTO", StatoCAD.ListaStili)]->Fonte,
              FontePredefinitaStile());
    EXPECT_EQ(
        Ui.Righe.filter("Fonti non disponibili"),
        QStringList{
            "Fonti non disponibili, sostituite con la fonte predefinita: romans.shx, font.pfb"});
    const int stile = CercaStileTesto("TECNICO", StatoCAD.ListaStili);
    ASSERT_GE(stile, 0);
    const int forma = StatoCAD.ListaStili[stile]->Fonte;
    ASSERT_GT(forma, 0);
    EXPECT_TRUE(StatoCAD.ListaFonti[forma - 1]->Nome.endsWith("TXT.FNT"));
    EXPECT_EQ(StatoCAD.ListaStili[stile]->NomeFonte, "romans.shx");
    EXPECT_EQ(StatoCAD.ListaStili[stile]->Altezza, 2);
    EXPECT_EQ(CercaStileTesto("FORMA", StatoCAD.ListaStili), -1);
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 1u);
    EXPECT_EQ(E(0).TipoLinea, stile);
}

// Twenty styles on fonts this installation lacks give one line naming each once; the
// installed ones are found by any file of their family or by family and style.
TEST_P(LetturaDXFTest, FontiMancantiInUnSoloMessaggio) {
    CaricaFontiSistema();
    StatoCAD.CartellaTipi = CartellaDefaultProgramma() + "Tipi/";
    QString tabella = "0|SECTION|2|TABLES|0|TABLE|2|STYLE|";
    QStringList attese;
    for (int n = 1; n <= 20; ++n) {
        const QString fonte =
            n % 2 ? QStringLiteral("manca%1.ttf").arg(n) : QStringLiteral("MANCA%1.SHX").arg(n);
        attese << fonte;
        tabella += QStringLiteral("0|STYLE|2|S%1|70|0|3|%2|").arg(n).arg(fonte);
    }
    // The same missing font again, and fonts every installation of the program has.
    tabella += "0|STYLE|2|ANCORA|70|0|3|MANCA1.TTF|0|STYLE|2|GRASSETTO|70|0|3|DejaVuSans-Bold.ttf|"
               "0|STYLE|2|FAMIGLIA|70|0|3|DejaVu Sans Bold|0|STYLE|2|FORMA|70|0|3|txt.shx|";
    Apri(Righe(tabella + "0|ENDTAB|0|ENDSEC|0|EOF"));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    EXPECT_EQ(Ui.Righe.filter("Fonti non disponibili"),
              QStringList{"Fonti non disponibili, sostituite con la fonte predefinita: " +
                          attese.join(", ")});
    for (const char* nome : {"GRASSETTO", "FAMIGLIA"}) {
        const int stile = CercaStileTesto(nome, StatoCAD.ListaStili);
        ASSERT_GE(stile, 0) << nome;
        const int fonte = StatoCAD.ListaStili[stile]->Fonte;
        ASSERT_LT(fonte, 0) << nome;
        EXPECT_EQ(StatoCAD.FontiSistema.value(-fonte - 1), "DejaVu Sans") << nome;
    }
    EXPECT_GT(StatoCAD.ListaStili[CercaStileTesto("FORMA", StatoCAD.ListaStili)]->Fonte, 0);
}

TEST_P(LetturaDXFTest, FileGuastiFinisconoConUnMessaggio) {
    const struct {
        const char* Nome;
        QByteArray Contenuto;
        const char* Messaggio;
    } casi[] = {
        {"numero non valido", SezioneEntita("0|LINE|8|0|10|1,5|20|0").toLatin1(),
         "'1,5' non e' un valore numerico valido (riga 10)"},
        {"troncato in un valore", "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n10",
         "File DXF troncato"},
        {"troncato in una sezione", Righe("0|SECTION|2|ENTITIES|0|LINE|8|0|10|1").toLatin1(),
         "File DXF troncato: fine del file dentro ENTITIES"},
        {"codice non numerico", "0\r\nSECTION\r\nabc\r\nx\r\n",
         "Codice di gruppo non valido alla riga 3"},
        {"binario", QByteArray("AutoCAD Binary DXF\r\n\x1a\0\0\0", 24), "DXF binario"},
        {"vuoto", "", "non contiene sezioni DXF"},
        {"non DXF", "999\r\nsolo un commento\r\n", "non contiene sezioni DXF"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Nome);
        const QString file = CartellaProgramma + "guasto.dxf";
        QFile scrittura(file);
        ASSERT_TRUE(scrittura.open(QIODevice::WriteOnly));
        scrittura.write(caso.Contenuto);
        scrittura.close();
        QString errore;
        EXPECT_FALSE(LeggiFileDXF(0, file, errore));
        EXPECT_TRUE(errore.contains(caso.Messaggio)) << errore.toStdString();
    }
    QString errore;
    EXPECT_FALSE(LeggiFileDXF(0, CartellaProgramma + "manca.dxf", errore));
    EXPECT_TRUE(errore.contains("manca.dxf"));
}

// A binary DXF is its sentinel for the reader and an open alike; the open also refuses any
// control byte text has not, which the reader passes over inside a value.
TEST(DXFBinario, SentinellaEByteDiControllo) {
    const struct {
        const char* Nome;
        QByteArray Inizio;
        bool Sentinella, ConControlli;
    } casi[] = {
        {"sentinella", QByteArray("AutoCAD Binary DXF\r\n\x1a\0\0\0", 24), true, true},
        {"testo", "  0\r\nSECTION\r\n  2\r\nHEADER\r\n", false, false},
        {"spazi e fine", "0\tSECTION\n2\fHEADER\v\r\x1a", false, false},
        {"byte di controllo", QByteArray("0\r\nTEXT\r\n1\r\na\x01b\r\n"), false, true},
        {"zero", QByteArray("0\r\nEOF\0", 8), false, true},
        {"vuoto", "", false, false},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Nome);
        EXPECT_EQ(DXFBinario(caso.Inizio, false), caso.Sentinella);
        EXPECT_EQ(DXFBinario(caso.Inizio, true), caso.ConControlli);
    }
}

// Some programs leave the last ENDSEC out: the EOF marker still ends the file cleanly,
// while a file cut short without it is a truncated one.
TEST_P(LetturaDXFTest, EofSenzaUltimoEndsec) {
    Apri(Righe("0|SECTION|2|ENTITIES|0|POINT|8|0|10|1|20|2|0|EOF"));
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 1u);
    EXPECT_EQ(E(0).Y1, 2);
}

// The opening at start-up leaves an empty drawing without a name after a failed read.
TEST_P(LetturaDXFTest, AperturaFallitaNonLasciaMezzoDisegno) {
    const QString file = ScriviFile(
        "rotto.dxf", SezioneEntita("0|LINE|8|0|10|0|20|0|11|1|21|1|0|LINE|8|0|10|x|20|0"));
    StatoCAD.FileDisegno = "vecchio.dxf";
    Ui.Risposte.enqueue(1);
    ApriDisegnoAllAvvio(file, true, true);
    // The drawing shown before stays whole, under its own name.
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_EQ(StatoCAD.FileDisegno, "vecchio.dxf");
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_TRUE(Ui.Messaggi.last().Testo.contains("'x' non e' un valore numerico valido"));
}

// Files written by another program (ezdxf, tools/genera_dxf_esterni.py): every kind the
// reader takes arrives with its layer, colour, line type and coordinates; CLASSES and OBJECTS
// are passed over, a HATCH becomes the program's hatch, a DIMENSION the insert of its block.
TEST_P(LetturaDXFTest, FileDiAltriProgrammi) {
    for (const char* nome : {"esterno_r12.dxf", "esterno_r2000.dxf"}) {
        SCOPED_TRACE(nome);
        const bool r2000 = QString(nome).contains("2000");
        QString errore;
        ASSERT_TRUE(LeggiFileDXF(0, FileDatiTest(nome), errore)) << errore.toStdString();
        EXPECT_EQ(StatoCAD.ScalaTipoLinea, 2.5);
        const int tratteggiata = CercaTipoLinea("TRATTEGGIATA", StatoCAD.ListaTipiLinea);
        ASSERT_GE(tratteggiata, 2);
        EXPECT_EQ(StatoCAD.ListaTipiLinea[tratteggiata]->Elementi.size(), 2u);
        const int congelato = CercaLayer("CONGELATO", StatoCAD.ListaLayer);
        ASSERT_GE(congelato, 0);
        EXPECT_EQ(StatoCAD.ListaLayer[congelato]->Congelato, 1);
        EXPECT_EQ(StatoCAD.ListaLayer[CercaLayer("LINEE", StatoCAD.ListaLayer)]->Colore,
                  Palette(1));

        QMap<char, QList<const InfoEntita*>> perTipo;
        QMap<const InfoEntita*, int> righe;
        for (const auto& r : StatoCAD.ListaEntita) {
            righe.insert(r.get(), static_cast<int>(righe.size()));
            if (r->Ruolo == 'E')
                perTipo[r->Tipo].append(r.get());
        }
        EXPECT_EQ(perTipo.value('H').size(), r2000 ? 1 : 0);
        EXPECT_EQ(perTipo.value('L').size(), 2);
        const InfoEntita& linea = *perTipo['L'][0];
        EXPECT_EQ(NomeLayer(linea), "LINEE");
        EXPECT_EQ(linea.Colore, Palette(1));
        EXPECT_EQ(linea.TipoLinea, tratteggiata - 2);
        EXPECT_EQ(std::vector<double>({linea.X1, linea.Y1, linea.Z1, linea.X2, linea.Y2, linea.Z2}),
                  std::vector<double>({1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(perTipo['L'][1]->Nascosto, 1);
        // Colour 0 is by block in a file that names its version.
        const InfoEntita& punto = *perTipo['P'][0];
        EXPECT_EQ(punto.Colore, ColoreDaBlocco);
        EXPECT_EQ(punto.Z1, 9);
        const InfoEntita& cerchio = *perTipo['C'][0];
        EXPECT_EQ(NomeLayer(cerchio), "CURVE");
        EXPECT_EQ(cerchio.Misura, 2.5);
        EXPECT_EQ(cerchio.X2, 12.5);
        EXPECT_EQ(cerchio.Colore, Palette(6));
        const InfoEntita& arco = *perTipo['A'][0];
        EXPECT_NEAR(arco.Angolo1, std::numbers::pi / 6, 1e-12);
        EXPECT_NEAR(arco.Angolo2, 2 * std::numbers::pi / 3, 1e-12);
        const InfoEntita& testo = *perTipo['T'].last();
        EXPECT_EQ(testo.Testo, "Quota 123.45");
        EXPECT_EQ(testo.Z1, 5);
        EXPECT_EQ(testo.Colore, Palette(8));
        EXPECT_EQ(perTipo['F'].size(), 2);
        EXPECT_EQ(perTipo.value('T').size(), r2000 ? 2 : 1); // with the MTEXT
        const int polilinee = static_cast<int>(perTipo.value('O').size());
        EXPECT_EQ(polilinee, r2000 ? 3 : 2);
        const InfoEntita& chiusa = *perTipo['O'][0];
        EXPECT_EQ(chiusa.Misura, 1);
        EXPECT_EQ(chiusa.Colore, Palette(2));
        if (r2000) {
            const int leggera = righe.value(perTipo['O'][2]);
            EXPECT_EQ(E(leggera).Misura, 1);
            EXPECT_EQ(E(leggera + 1).Misura, 0.5);
            EXPECT_EQ(E(leggera + 1).Z1, 7);
            EXPECT_EQ(E(leggera + 4).X1, 0); // closing vertex
            const InfoEntita& ellisse = *perTipo['E'][0];
            EXPECT_EQ(ellisse.X2, 4);
            EXPECT_EQ(ellisse.Misura, 0.5);
            EXPECT_NEAR(ellisse.Angolo2, std::numbers::pi, 1e-12);
        }
        ASSERT_EQ(perTipo['K'].size(), r2000 ? 2 : 1);
        if (r2000) {
            EXPECT_EQ(perTipo['K'][0]->Flag, InserimentoQuotaDXF);
            EXPECT_EQ(NomeLayer(*perTipo['K'][0]), "LINEE");
            EXPECT_GE(CercaBlocco(perTipo['K'][0]->Testo), 0);
        }
        const InfoEntita& inserimento = *perTipo['K'].last();
        EXPECT_EQ(inserimento.Testo, "PICCHETTO");
        EXPECT_EQ(inserimento.X2, 2);
        EXPECT_NEAR(inserimento.Angolo1, std::numbers::pi / 2, 1e-12);
        EXPECT_EQ(inserimento.Sottotipo, 1);
        const int blocco = CercaBlocco("PICCHETTO");
        ASSERT_GE(blocco, 0);
        const InfoEntita& attributo = E(righe.value(&inserimento) + 1);
        EXPECT_EQ(attributo.Ruolo, 'C');
        EXPECT_EQ(attributo.Etichetta, "NUMERO");
        EXPECT_EQ(attributo.Testo, "P17");
        EXPECT_EQ(StatoCAD.ListaBlocchi[blocco + 1]->Tipo, 'L');
        EXPECT_EQ(StatoCAD.ListaBlocchi[blocco + 1]->Colore, Palette(1));
    }
}

// A drawing saved by an earlier version, in the program's own dialect as it was written
// then ("DaLayer" and "DaBlocco" line types, cross marks written "x", 24-bit colours in
// group 62, no version in the header, a rounded polyline and a multiline text), opens as it
// did, its styles that name no font on the default one: zov_precedente_letto.txt describes
// that opening record by record.
TEST_P(LetturaDXFTest, DisegnoDiVersionePrecedenteApertoComePrima) {
    QString errore;
    ASSERT_TRUE(LeggiFileDXF(0, FileDatiTest("zov_precedente.dxf"), errore))
        << errore.toStdString();
    QFile atteso(FileDatiTest("zov_precedente_letto.txt"));
    ASSERT_TRUE(atteso.open(QIODevice::ReadOnly));
    const QStringList righe = QString::fromUtf8(atteso.readAll()).split('\n', Qt::SkipEmptyParts);
    const QStringList lette = DescriviDisegno();
    ASSERT_EQ(lette.size(), righe.size());
    for (qsizetype i = 0; i < righe.size(); ++i)
        EXPECT_EQ(lette[i], righe[i]) << i;
    EXPECT_TRUE(Ui.Righe.filter("non lette").isEmpty());
}

// By layer and by block by their standard names and by the program's own names of old; the
// cross marks of a line type named by the program's own data, other applications' data
// passed over.
TEST_P(LetturaDXFTest, NomiStandardDeiTipiLineaECrociNeiDatiPropri) {
    Apri(Righe("0|SECTION|2|TABLES|0|TABLE|2|LTYPE|0|LTYPE|2|RECINTO|73|3|40|2|"
               "49|1|49|-0.5|49|0.5|1001|ALTRO|1071|0|1001|ZOV|1000|CROCI|1071|2|1071|9|"
               "0|ENDTAB|0|ENDSEC|0|SECTION|2|ENTITIES|"
               "0|LINE|8|0|6|BYBLOCK|0|LINE|8|0|6|ByLayer|0|LINE|8|0|6|DaBlocco|"
               "0|LINE|8|0|6|recinto|0|LINE|8|0|6|IGNOTO|0|ENDSEC|0|EOF"));
    const int recinto = CercaTipoLinea("RECINTO", StatoCAD.ListaTipiLinea);
    ASSERT_GE(recinto, 2);
    std::vector<int> tipi;
    for (const ElementoTipoLinea& e : StatoCAD.ListaTipiLinea[recinto]->Elementi)
        tipi.push_back(e.Tipo);
    EXPECT_EQ(tipi, (std::vector<int>{2, 1, 3}));
    std::vector<qint64> linee;
    for (const auto& r : StatoCAD.ListaEntita)
        linee.push_back(r->TipoLinea);
    EXPECT_EQ(linee, (std::vector<qint64>{TipoLineaDaBlocco, TipoLineaDaLayer, TipoLineaDaBlocco,
                                          recinto - 2, TipoLineaDaLayer}));
}

// A 2-D polyline lies at the elevation of its head: vertices that other programs leave at
// 0 or without Z take it, a vertex with a Z of its own keeps it; a 3-D polyline keeps its.
TEST_P(LetturaDXFTest, PolilineaPianaAllaQuotaDellaTesta) {
    Apri(SezioneEntita("0|POLYLINE|8|0|66|1|10|0|20|0|30|7.5|70|0|"
                       "0|VERTEX|8|0|10|0|20|0|30|0|0|VERTEX|8|0|10|1|20|0|"
                       "0|VERTEX|8|0|10|2|20|0|30|3|0|SEQEND|"
                       "0|POLYLINE|8|0|66|1|30|7.5|70|8|0|VERTEX|8|0|10|0|20|0|30|0|70|32|"
                       "0|VERTEX|8|0|10|1|20|0|30|2|70|32|0|SEQEND"));
    std::vector<double> quote;
    for (const auto& r : StatoCAD.ListaEntita)
        if (r->Ruolo == 'C')
            quote.push_back(r->Z1);
    EXPECT_EQ(quote, (std::vector<double>{7.5, 7.5, 3, 0, 2}));
}

// A polyface mesh: the survey importers asking for 3-D faces get its faces (with the face
// record's colour), those asking for polylines nothing; an extraction writes no line in
// the message list, an open says what it left out.
TEST_P(LetturaDXFTest, MagliaEstrattaComeFacce) {
    const QString maglia = SezioneEntita(
        "0|POLYLINE|8|TIN|66|1|70|64|71|3|72|1|"
        "0|VERTEX|8|TIN|10|0|20|0|30|1|70|192|0|VERTEX|8|TIN|10|1|20|0|30|2|70|192|"
        "0|VERTEX|8|TIN|10|0|20|1|30|3|70|192|"
        "0|VERTEX|8|TIN|62|1|10|0|20|0|30|0|70|128|71|1|72|-2|73|3|0|SEQEND|0|HATCH|8|0");
    const ListaInfoEntita facce = Estrai(maglia, "F");
    ASSERT_EQ(facce.size(), 4u);
    EXPECT_EQ(facce[0]->Tipo, 'F');
    EXPECT_EQ(facce[0]->NomeLayer, "TIN");
    EXPECT_EQ(facce[0]->Colore, Palette(1));
    const double attesi[3][3] = {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(facce[i + 1]->Ruolo, 'C');
        EXPECT_EQ(std::vector<double>({facce[i + 1]->X1, facce[i + 1]->Y1, facce[i + 1]->Z1}),
                  std::vector<double>(attesi[i], attesi[i] + 3));
    }
    EXPECT_TRUE(Estrai(maglia, "O").empty());
    EXPECT_TRUE(Ui.Righe.filter("non lette").isEmpty());
    Apri(maglia);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 4u);
    EXPECT_EQ(Ui.Righe.filter("non lette"), QStringList{"Entita' non lette: HATCH 1"});
}

// Inside a block definition too: what the reader does not take there is counted.
TEST_P(LetturaDXFTest, EntitaNonLetteNeiBlocchi) {
    Apri(Righe("0|SECTION|2|BLOCKS|0|BLOCK|8|0|2|B|10|0|20|0|0|XLINE|8|0|10|0|20|0|"
               "0|SOLID|8|0|0|LINE|8|0|10|0|20|0|11|1|21|1|0|ENDBLK|0|ENDSEC|"
               "0|SECTION|2|ENTITIES|0|SOLID|8|0|0|ENDSEC|0|EOF"));
    EXPECT_EQ(Ui.Righe.filter("non lette"), QStringList{"Entita' non lette: SOLID 2, XLINE 1"});
}

// Angles of any turn: an arc is held with its start in the first turn and its end above it by
// at most one turn, as the picking and the intersections expect.
TEST_P(LetturaDXFTest, ArchiDiPiuGiriRicondottiAUnGiro) {
    Apri(SezioneEntita("0|ARC|8|0|10|0|20|0|40|1|50|-90|51|90|"
                       "0|ARC|8|0|10|0|20|0|40|1|50|400|51|30|"
                       "0|ARC|8|0|10|0|20|0|40|1|50|30|51|-690"));
    constexpr double Grado = std::numbers::pi / 180;
    const struct { double Inizio, Fine; } attesi[] = {{270, 450}, {40, 390}, {30, 390}};
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(E(i).Angolo1, attesi[i].Inizio * Grado, 1e-9) << i;
        EXPECT_NEAR(E(i).Angolo2, attesi[i].Fine * Grado, 1e-9) << i;
    }
}

TEST_P(LetturaDXFTest, PolilineeSenzaVerticiNonPreseComeNessunWriterLeTiene) {
    // A POLYLINE ending at once and an LWPOLYLINE of no vertex: nothing to draw, and a head
    // alone would vanish at the next save, so the drawing would change on a round trip.
    QFile file(FileDatiTest("polilinee_senza_vertici.dxf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Apri(QString::fromLatin1(file.readAll()));
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 1u);
    EXPECT_EQ(E(0).Tipo, 'L');
    EXPECT_EQ(NomeLayer(E(0)), "LINEE");
}

// A SPLINE or HATCH whose curve or boundary is no curve (knots that do not fit the control
// points or decrease, a weight of 0, fit points that are one point, an edge of no known type,
// counts the groups do not hold) is left out whole and counted as not read; one with no knots of
// its own takes the open uniform ones, a straight one of degree 1 stays on its line.
TEST_P(LetturaDXFTest, CurveETratteggiGuastiNonLetti) {
    const QString quadrato = "92|2|72|0|73|1|93|4|10|0|20|0|10|1|20|0|10|1|20|1|10|0|20|1|97|0";
    const struct {
        const char* Entita;
        const char* Tipo;
    } guasti[] = {
        {"71|3|40|0|40|0|40|1|40|1|10|0|20|0|10|1|20|1|10|2|20|0|10|3|20|1", "SPLINE"},
        {"71|1|40|0|40|0|40|2|40|1|40|1|10|0|20|0|10|1|20|1|10|2|20|0", "SPLINE"},
        {"70|4|71|1|40|0|40|0|40|1|40|1|41|1|41|0|10|0|20|0|10|1|20|1", "SPLINE"},
        {"71|3|74|3|11|2|21|5|11|2|21|5|11|2|21|5", "SPLINE"},
        {"2|SOLID|70|1|91|1|92|1|93|1|72|7|10|0|20|0|97|0", "HATCH"},
        {"2|SOLID|70|1|91|1|92|2|72|0|73|1|93|400|10|0|20|0", "HATCH"},
        {"2|SOLID|70|1|91|2|", "HATCH"},
    };
    for (const auto& guasto : guasti) {
        SCOPED_TRACE(guasto.Entita);
        Ui.Righe.clear();
        QString entita = QString("0|%1|8|0|").arg(guasto.Tipo) + guasto.Entita;
        if (entita.endsWith('|'))
            entita += quadrato;
        Apri(SezioneEntita("0|LINE|8|0|10|0|20|0|11|1|21|1|" + entita));
        EXPECT_EQ(StatoCAD.ListaEntita.size(), 1u);
        EXPECT_EQ(Ui.Righe.filter("non lette"),
                  QStringList{QString("Entita' non lette: %1 1").arg(guasto.Tipo)});
    }

    Ui.Righe.clear();
    Apri(SezioneEntita("0|SPLINE|8|0|71|2|10|0|20|0|10|4|20|4|10|8|20|0|"
                       "0|SPLINE|8|0|71|1|40|0|40|0|40|1|40|1|10|0|20|0|30|1|10|3|20|4|30|1"));
    EXPECT_TRUE(Ui.Righe.filter("non lette").isEmpty());
    ASSERT_GE(StatoCAD.ListaEntita.size(), 4u);
    EXPECT_EQ(E(0).Tipo, 'O');
    int seconda = 1;
    while (StatoCAD.ListaEntita[seconda]->Ruolo == 'C')
        ++seconda;
    // Open uniform knots of a quadratic through three points: its middle is (4, 2).
    const auto vicino = [](const InfoEntita& r, double x, double y) {
        return std::abs(r.X1 - x) < 1e-12 && std::abs(r.Y1 - y) < 1e-12;
    };
    EXPECT_TRUE(vicino(E(1), 0, 0));
    EXPECT_TRUE(vicino(E(seconda - 1), 8, 0));
    EXPECT_TRUE(std::any_of(StatoCAD.ListaEntita.begin() + 1,
                            StatoCAD.ListaEntita.begin() + seconda,
                            [&](const auto& r) { return vicino(*r, 4, 2); }));
    for (size_t r = seconda + 1; r < StatoCAD.ListaEntita.size(); ++r) {
        const InfoEntita& v = E(static_cast<int>(r));
        EXPECT_NEAR(4 * v.X1 - 3 * v.Y1, 0, 1e-12);
        EXPECT_EQ(v.Z1, 1);
    }
    EXPECT_TRUE(vicino(*StatoCAD.ListaEntita.back(), 3, 4));
}

// A file of many megabytes is read through its mapping a window at a time, the pages ahead
// entered and those behind given back: every entity comes out whole and in order, as the
// drawing and as an extraction into a list of the caller's.
TEST_P(LetturaDXFTest, FileDiMoltiMegabyteLettoPerIntero) {
    constexpr int Linee = 32000; // about 12 MB with the polylines between them
    const auto numero = [](double v) { return QByteArray::number(v, 'f', 3); };
    QByteArray testo = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    for (int i = 0; i < Linee; ++i) {
        const double x = 1500000 + i * 0.25, y = 5000000 - i * 0.5;
        testo += "0\r\nLINE\r\n5\r\n" + QByteArray::number(0x100 + 2 * i, 16) +
                 "\r\n8\r\nL\r\n10\r\n" + numero(x) + "\r\n20\r\n" + numero(y) + "\r\n30\r\n" +
                 numero(i) + "\r\n11\r\n" + numero(x + 1) + "\r\n21\r\n" + numero(y + 1) +
                 "\r\n31\r\n" + numero(-i) + "\r\n";
        testo += "0\r\nPOLYLINE\r\n5\r\n" + QByteArray::number(0x101 + 2 * i, 16) +
                 "\r\n8\r\nP\r\n66\r\n1\r\n70\r\n8\r\n";
        for (int v = 0; v < 3; ++v)
            testo += "0\r\nVERTEX\r\n8\r\nP\r\n10\r\n" + numero(x + v) + "\r\n20\r\n" +
                     numero(y - v) + "\r\n30\r\n" + numero(i + v) + "\r\n70\r\n32\r\n";
        testo += "0\r\nSEQEND\r\n8\r\nP\r\n";
    }
    testo += "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    ASSERT_GT(testo.size(), 8 << 20);
    const QString file = ScriviContenuto(CartellaProgramma + "grande.dxf", testo);

    const auto controlla = [](const ListaInfoEntita& records) {
        ASSERT_EQ(records.size(), size_t(Linee) * 5);
        for (int i = 0; i < Linee; ++i) {
            const double x = 1500000 + i * 0.25, y = 5000000 - i * 0.5;
            const InfoEntita& linea = *records[size_t(i) * 5];
            ASSERT_EQ(linea.Tipo, 'L') << i;
            ASSERT_EQ(linea.X1, x) << i;
            ASSERT_EQ(linea.Y2, y + 1) << i;
            ASSERT_EQ(linea.Z1, i) << i;
            ASSERT_EQ(linea.Z2, -i) << i;
            ASSERT_EQ(records[size_t(i) * 5 + 1]->Ruolo, 'E') << i;
            for (int v = 0; v < 3; ++v) {
                const InfoEntita& vertice = *records[size_t(i) * 5 + 2 + size_t(v)];
                ASSERT_EQ(vertice.Ruolo, 'C') << i;
                ASSERT_EQ(vertice.X1, x + v) << i;
                ASSERT_EQ(vertice.Y1, y - v) << i;
                ASSERT_EQ(vertice.Z1, i + v) << i;
            }
        }
    };
    QString errore;
    ASSERT_TRUE(LeggiFileDXF(0, file, errore)) << errore.toStdString();
    controlla(StatoCAD.ListaEntita);
    EXPECT_EQ(StatoCAD.ContatoreEntita, 2 * Linee);
    EXPECT_EQ(E(0).Handle, 0x100);
    EXPECT_EQ(E((Linee - 1) * 5 + 1).Handle, 0x101 + 2 * (Linee - 1));

    ListaInfoEntita estratti;
    ASSERT_TRUE(LeggiFileDXF(10, file, estratti, "*", errore, 0, 0)) << errore.toStdString();
    controlla(estratti);
}
