// The line-type samples of the toolbar list: 10 pixels per unit of length, the pattern
// repeated until the end column, a pattern that would never get there shown continuous.
#include "cad/edit/CADTipiLinea.h"
#include "foundation/CADGlobali.h"
#include "support/DisegnoVuoto.h"
#include "support/ImmagineTest.h"

#include <QPainter>

namespace {

constexpr int ElementoPunto = 0;
constexpr int ElementoSpazio = 1;
constexpr int ElementoTratto = 2;
constexpr int ElementoCroce = 3;
constexpr int ElementoTesto = 5;
constexpr int RigaLetta = 10;

using Motivo = std::vector<std::pair<int, double>>;

class EsempioTipoLineaTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        for (const char* nome : {"DaLayer", "DaBlocco", "CONTINUA"}) {
            auto tipo = std::make_unique<InfoTipoLinea>();
            tipo->Nome = QString::fromLatin1(nome);
            Lista.push_back(std::move(tipo));
        }
        Lista.back()->Elementi.push_back({ElementoTratto, 1e300, {}});
    }

    int Aggiungi(const QString& nome, const Motivo& motivo) {
        auto tipo = std::make_unique<InfoTipoLinea>();
        tipo->Nome = nome;
        for (const auto& [genere, lunghezza] : motivo)
            tipo->Elementi.push_back(
                {genere, lunghezza, genere == ElementoTesto ? "T" : QString()});
        Lista.push_back(std::move(tipo));
        return static_cast<int>(Lista.size()) - 1;
    }

    QImage Disegna(int posizione, int x1 = 0, int x2 = 30) {
        QImage immagine(40, 21, QImage::Format_RGB32);
        immagine.fill(Qt::black);
        QPainter tela(&immagine);
        tela.setPen(Qt::white);
        DisegnaEsempioTipoLinea(tela, posizione, x1, Lista, x2, RigaLetta);
        return immagine;
    }

    ListaRecord<InfoTipoLinea> Lista;
};

} // namespace

TEST_F(EsempioTipoLineaTest, MotiviFinoAllaColonnaFinale) {
    struct Caso {
        const char* Nome;
        Motivo Elementi;
        QString Atteso;
    };
    const Caso casi[] = {
        // A dash of 1 (10 pixels), a gap of 0.5 (5): it stops once a gap reaches column 30.
        {"tratteggiata",
         {{ElementoTratto, 1}, {ElementoSpazio, 0.5}},
         Tratti({{10, '#'}, {5, '.'}, {10, '#'}, {15, '.'}})},
        // A first dash longer than the sample is drawn up to the end column.
        {"tratto lungo",
         {{ElementoTratto, 5}, {ElementoSpazio, 1}},
         Tratti({{30, '#'}, {10, '.'}})},
        // A dot is one pixel and moves on by one.
        {"punteggiata",
         {{ElementoPunto, 0}, {ElementoSpazio, 0.3}},
         Tratti({{1, '#'},
                 {3, '.'},
                 {1, '#'},
                 {3, '.'},
                 {1, '#'},
                 {3, '.'},
                 {1, '#'},
                 {3, '.'},
                 {1, '#'},
                 {3, '.'},
                 {1, '#'},
                 {3, '.'},
                 {1, '#'},
                 {3, '.'},
                 {1, '#'},
                 {11, '.'}})},
        // A text element draws nothing and does not move the sample.
        {"con testo",
         {{ElementoTratto, 1}, {ElementoTesto, 0}, {ElementoSpazio, 1}},
         Tratti({{10, '#'}, {10, '.'}, {10, '#'}, {10, '.'}})},
        // Elements shorter than a pixel, or only texts, would never reach the end: a
        // continuous line instead of a sample that never ends.
        {"elementi corti",
         {{ElementoTratto, 0.05}, {ElementoSpazio, 0.05}},
         Tratti({{30, '#'}, {10, '.'}})},
        {"solo testo", {{ElementoTesto, 0}}, Tratti({{30, '#'}, {10, '.'}})},
        {"senza elementi", {}, Tratti({{30, '#'}, {10, '.'}})},
    };
    for (const Caso& c : casi) {
        const int posizione = Aggiungi(c.Nome, c.Elementi);
        EXPECT_EQ(RigaDi(Disegna(posizione), RigaLetta), c.Atteso) << c.Nome;
    }
}

// A dash with its cross mark: the dash, a vertical mark through its middle, and one that
// would pass the end column is left out.
TEST_F(EsempioTipoLineaTest, TrattoConCroce) {
    const int posizione = Aggiungi("croce", {{ElementoCroce, 1}, {ElementoSpazio, 0.5}});
    const QImage immagine = Disegna(posizione, 0, 28);
    EXPECT_EQ(RigaDi(immagine, RigaLetta), Tratti({{10, '#'}, {5, '.'}, {10, '#'}, {15, '.'}}));
    EXPECT_EQ(ColonnaDi(immagine, 5), Tratti({{5, '.'}, {10, '#'}, {6, '.'}}));
    EXPECT_EQ(ColonnaDi(immagine, 20), Tratti({{5, '.'}, {10, '#'}, {6, '.'}}));
    const int sole = Aggiungi("solo croci", {{ElementoCroce, 1}});
    EXPECT_EQ(RigaDi(Disegna(sole, 0, 25), RigaLetta), Tratti({{20, '#'}, {20, '.'}}));
}

TEST_F(EsempioTipoLineaTest, DaLayerDaBloccoEFuoriLista) {
    const int tratteggiata = Aggiungi("TRATTEGGIATA", {{ElementoTratto, 1}, {ElementoSpazio, 0.5}});
    const QString nulla(40, '.');
    EXPECT_EQ(RigaDi(Disegna(1), RigaLetta), nulla);
    EXPECT_EQ(RigaDi(Disegna(tratteggiata + 1), RigaLetta), nulla);
    // By layer: the current layer's line type, found in the list by its name.
    auto tipo = std::make_unique<InfoTipoLinea>();
    tipo->Nome = "tratteggiata ";
    StatoCAD.ListaTipiLinea.push_back(std::move(tipo));
    StatoCAD.ListaLayer[StatoCAD.LayerCorrente]->TipoLinea =
        static_cast<int>(StatoCAD.ListaTipiLinea.size()) - 1;
    EXPECT_EQ(RigaDi(Disegna(0), RigaLetta), RigaDi(Disegna(tratteggiata), RigaLetta));
    EXPECT_NE(RigaDi(Disegna(0), RigaLetta), nulla);
}
