// The regeneration with the CAD layer's kinds registered, as the program draws.
#include "cad/files/CADDXF.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADFileStili.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "platform/Percorsi.h"
#include "support/Ambiente.h"
#include "support/DisegnoCompleto.h"
#include "support/DisegnoVuoto.h"
#include "support/RegistrazioneLista.h"

#include <QFile>
#include <QPainterPath>
#include <QPdfWriter>

namespace {

// A 100 x 80 image, one world unit per pixel, origin at national-grid coordinates; the display
// list recorded below and above the row count from which several threads record it.
class RigeneraTest : public TestConDisegno, public ::testing::WithParamInterface<LatoSoglia> {
  protected:
    const SogliaRegistrazione Soglia{GetParam()};

    void SetUp() override {
        TestConDisegno::SetUp();
        PreparaVista(100, 80, 1, E0, N0);
    }

    // Whether the pixel of the point (E0 + de, N0 + dn) is painted.
    static bool Acceso(int de, int dn) {
        const int x = de, y = 80 - dn - 1;
        return QColor(StatoCAD.ImmagineDisegno.pixel(x, y)) != QColor(Qt::black);
    }

    static void Linea(double x1, double y1, double x2, double y2, int layer = 0) {
        CreaEntitaLinea(E0 + x1, N0 + y1, 0, E0 + x2, N0 + y2, 0, {.Layer = layer});
    }

    static void Polilinea(std::initializer_list<std::pair<double, double>> vertici,
                          int layerVertici = 0) {
        CreaTestaPolilinea({});
        const int testa = StatoCAD.UltimaTestaCreata;
        int k = 0;
        for (const auto& [x, y] : vertici)
            AggiungiVerticePolilinea(E0 + x, N0 + y, 0, 0, testa + ++k, {.Layer = layerVertici});
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Soglia, RigeneraTest, ::testing::ValuesIn(LatiSoglia), NomeLatoSoglia);

TEST_P(RigeneraTest, LineeDisegnateDirettamenteEDallaListaUguali) {
    Linea(10, 10, 60, 10);
    Linea(20, 5, 20, 70);
    Polilinea({{30, 30}, {50, 30}, {50, 50}});
    StatoCAD.ModoVisualizzazione = 0;
    RigeneraDisegno(true);
    const QImage diretta = StatoCAD.ImmagineDisegno.copy();
    EXPECT_TRUE(Acceso(30, 10));
    EXPECT_TRUE(Acceso(20, 40));
    EXPECT_TRUE(Acceso(50, 40));
    EXPECT_TRUE(StatoCAD.ListaRigenera.empty());

    StatoCAD.ModoVisualizzazione = 1;
    RigeneraDisegno(true);
    EXPECT_EQ(StatoCAD.ListaRigenera.size(), 4u); // two lines, two polyline segments
    EXPECT_EQ(StatoCAD.ModoVisualizzazione, 1);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, diretta);
    // A repaint without rebuild replays the same list.
    RigeneraDisegno(false);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, diretta);
    EXPECT_GT(Ui.AggiornamentiDisegno, 0);
}

// A circle's chords and a contour's many segments are kept as one record each, drawn again
// by their kind's drawer: the picture is the one the entities give, and an entity whose box is
// off the image is passed over.
TEST_P(RigeneraTest, EntitaDaMoltiSegmentiRegistrateUnaVolta) {
    Linea(5, 5, 90, 5);
    AggiungiCerchio(E0 + 30, N0 + 40, 0, 12, {});
    Polilinea({{50, 20}, {60, 30}, {70, 20}, {80, 30}, {90, 20}, {95, 40}, {60, 60}});
    StatoCAD.ModoVisualizzazione = 0;
    RigeneraDisegno(true);
    const QImage diretta = StatoCAD.ImmagineDisegno.copy();
    EXPECT_TRUE(Acceso(42, 40));

    StatoCAD.ModoVisualizzazione = 1;
    RigeneraDisegno(true);
    const auto& lista = StatoCAD.ListaRigenera;
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[0].Tipo, 1);
    EXPECT_EQ(lista[1].Tipo, 5);
    EXPECT_EQ(lista[1].Valore, 1);
    EXPECT_NEAR(lista[1].X1, E0 + 18, 1e-6);
    EXPECT_NEAR(lista[1].Y2, N0 + 52, 1e-6);
    EXPECT_EQ(lista[2].Tipo, 5);
    EXPECT_EQ(lista[2].Valore, 2);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, diretta);

    // Seen from elsewhere nothing of them is drawn; back in view, all of it again.
    StatoCAD.OrigineVistaX = E0 + 1000;
    RigeneraDisegno(false);
    EXPECT_EQ(StatoCAD.ImmagineDisegno.pixel(0, 0), qRgb(0, 0, 0));
    StatoCAD.OrigineVistaX = E0;
    RigeneraDisegno(false);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, diretta);
}

TEST_P(RigeneraTest, LayerCongelatoNeDisegnatoNeRegistrato) {
    AggiungiLayer("FERMO", 0xFFFFFF, 2, StatoCAD.ListaLayer, 1);
    Polilinea({{10, 10}, {60, 10}}, 1);
    Linea(10, 50, 60, 50, 1);
    AggiornaStatoEntitaDaLayer();
    StatoCAD.ModoVisualizzazione = 1;
    RigeneraDisegno(true);
    EXPECT_TRUE(StatoCAD.ListaRigenera.empty());
    EXPECT_FALSE(Acceso(30, 10));
    EXPECT_FALSE(Acceso(30, 50));
}

TEST_P(RigeneraTest, PolilineeDegeneriNonDisturbanoLeAltre) {
    Polilinea({{10, 10}});                     // a single vertex draws nothing
    CreaTestaPolilinea({});                    // a head without vertices
    Linea(10, 40, 60, 40);                     // drawn normally after it
    Polilinea({{10, 60}, {40, 60}, {40, 70}}); // last records of the list
    StatoCAD.ModoVisualizzazione = 0;
    RigeneraDisegno(false);
    EXPECT_FALSE(Acceso(10, 10));
    EXPECT_TRUE(Acceso(30, 40));
    EXPECT_TRUE(Acceso(40, 65));
}

TEST_P(RigeneraTest, SegmentiSottoIlPixelDallaLista) {
    StatoCAD.ModoVisualizzazione = 1;
    Linea(30, 30, 30, 30); // zero length
    Linea(50.1, 20.1, 50.2, 20.1);
    Linea(50.2, 20.1, 50.3, 20.2);
    RigeneraDisegno(true);
    EXPECT_TRUE(Acceso(30, 30));
    EXPECT_TRUE(Acceso(50, 20));
}

TEST_P(RigeneraTest, SenzaListaLaRicostruzioneNonFaNulla) {
    StatoCAD.ModoVisualizzazione = 0;
    Linea(10, 10, 60, 10);
    RigeneraListaVisualizzazione();
    EXPECT_TRUE(StatoCAD.ListaRigenera.empty());
    RigeneraDisegno(false);
    const QImage senza = StatoCAD.ImmagineDisegno.copy();
    RigeneraDisegno(true);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, senza);
}

TEST_P(RigeneraTest, EstensioniDelDisegno) {
    StatoCAD.EstensioneMinX = -5;
    StatoCAD.EstensioneMaxX = 5;
    CalcolaEstensioneTotale(); // empty drawing: extents kept
    EXPECT_EQ(StatoCAD.EstensioneMinX, -5);
    EXPECT_EQ(StatoCAD.EstensioneMaxX, 5);

    Linea(10, 10, 60, 20);
    Linea(-3, 4, 2, 70, 1);
    AggiungiLayer("FERMO", 0xFFFFFF, 2, StatoCAD.ListaLayer, 1);
    AggiornaStatoEntitaDaLayer();
    CalcolaEstensioneVisibile();
    EXPECT_EQ(StatoCAD.EstensioneMinX, E0 + 10);
    EXPECT_EQ(StatoCAD.EstensioneMaxY, N0 + 20);
    CalcolaEstensioneTotale();
    EXPECT_EQ(StatoCAD.EstensioneMinX, E0 - 3);
    EXPECT_EQ(StatoCAD.EstensioneMaxY, N0 + 70);
}

TEST_P(RigeneraTest, RettangoloSelezioneDisegnatoDueVolteSparisce) {
    const QImage prima = StatoCAD.ImmagineDisegno.copy();
    DisegnaRettangoloSelezione(10, 10, 50, 40, 1);
    EXPECT_NE(StatoCAD.ImmagineDisegno, prima);
    EXPECT_NE(QColor(StatoCAD.ImmagineDisegno.pixel(10, 10)), QColor(Qt::black));
    DisegnaRettangoloSelezione(10, 10, 50, 40, 1);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, prima);

    // Dragged right to left it is the dotted crossing window: gaps along a side.
    StatoCAD.SelezioneTrasparente = false;
    DisegnaRettangoloSelezione(60, 10, 20, 40, 2);
    int accesi = 0;
    for (int x = 21; x < 60; ++x)
        accesi += QColor(StatoCAD.ImmagineDisegno.pixel(x, 10)) != QColor(Qt::black);
    EXPECT_GT(accesi, 0);
    EXPECT_LT(accesi, 39);
    DisegnaRettangoloSelezione(60, 10, 20, 40, 2);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, prima);
    // With the transparent selection on, the plain window is not drawn.
    StatoCAD.SelezioneTrasparente = true;
    DisegnaRettangoloSelezione(10, 10, 50, 40, 2);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, prima);
}

TEST_P(RigeneraTest, LineaSuUnaPaginaPdf) {
    // The same drawer paints on a print target: a PDF page through QPdfWriter.
    const QString file = CartellaProgramma + "pagina.pdf";
    {
        QPdfWriter pdf(file);
        pdf.setResolution(72);
        QPainter pittore(&pdf);
        Tela pagina(pittore, QSize(pdf.width(), pdf.height()));
        StatoCAD.AltezzaVista = pdf.height();
        DisegnaLineaTipo(PennaCopia, -2, 0, E0 + 10, N0 + 10, E0 + 200, N0 + 300, 0, pagina);
        // A patterned line too: CONTINUA is row 2.
        DisegnaLineaTipo(PennaCopia, 2, 0, E0 + 10, N0 + 10, E0 + 300, N0 + 10, 0, pagina);
        EXPECT_NE(pagina.Posizione(), QPoint(0, 0));
    }
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 500);
    // The screen image is untouched by printing.
    EXPECT_FALSE(Acceso(30, 10));
}

TEST_P(RigeneraTest, CerchioEnormeTratteggiatoRigeneratoEntroIlLimiteDelTipoLinea) {
    // A circle of radius 1e85 with a line type of half-unit dashes: every chord would ask for
    // the whole limit of pieces; the limit counted over the curve leaves it one segment's work.
    QString errore;
    ASSERT_TRUE(LeggiFileDXF(0, FileDatiTest("cerchio_enorme_tratteggiato.dxf"), errore))
        << errore.toStdString();
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 1u);
    const InfoEntita& cerchio = *StatoCAD.ListaEntita[0];
    EXPECT_EQ(cerchio.Tipo, 'C');
    EXPECT_DOUBLE_EQ(cerchio.Misura, 1e85);
    // The view near the centre lies far inside the circle: nothing of it is painted there.
    PreparaVista(100, 80, 1, 0, 0);
    StatoCAD.ModoVisualizzazione = 0;
    RigeneraDisegno(true);
    for (int de = 0; de < 100; de += 10)
        for (int dn = 0; dn < 80; dn += 10)
            EXPECT_FALSE(Acceso(de, dn)) << de << " " << dn;
}

TEST_P(RigeneraTest, TestoAltoPiuDiOgniSchermoDisegnatoSenzaTraboccare) {
    // A file may give a text a height of 1e85: its pixel size must stay a count a font takes.
    QString errore;
    ASSERT_TRUE(LeggiFileDXF(0, FileDatiTest("testo_altezza_enorme.dxf"), errore))
        << errore.toStdString();
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 1u);
    EXPECT_EQ(StatoCAD.ListaEntita[0]->Tipo, 'T');
    PreparaVista(100, 80, 1, 0, 0);
    StatoCAD.ModoVisualizzazione = 0;
    RigeneraDisegno(true);
    CalcolaEstensioneTotale();
}

// The repaints and list rebuilds asked while a feature adds its entities are made once, at
// the end of the outermost hold, with the rebuild that one of them asked for.
TEST_P(RigeneraTest, UnaRigenerazioneAllaFineDellAttesa) {
    Linea(10, 10, 60, 10);
    StatoCAD.ModoVisualizzazione = 1;
    static int ridisegni = 0;
    ridisegni = 0;
    StatoCAD.GancioRigenera = [] {
        if (StatoCAD.ModoVisualizzazione != 2)
            ++ridisegni;
    };
    {
        RigenerazioneUnica esterna;
        {
            RigenerazioneUnica interna;
            RigeneraDisegno(false);
            Linea(20, 5, 20, 70);
            RigeneraListaVisualizzazione();
        }
        RigeneraDisegno(false);
        EXPECT_EQ(ridisegni, 0);
        EXPECT_TRUE(StatoCAD.ListaRigenera.empty());
    }
    EXPECT_EQ(ridisegni, 1);
    EXPECT_EQ(StatoCAD.ListaRigenera.size(), 2u);
    EXPECT_TRUE(Acceso(20, 40));
    StatoCAD.GancioRigenera = ProceduraVuota;
}

namespace {

// Every kind the display list records, several times over side by side, so that blocks of a
// few rows begin on every kind and inside every run of continuation records: the complete
// drawing (point, patterned line, circle, arc, ellipse, texts in an installed font, polylines
// with a bulge, closed and rounded, hatch, area with an inner border, face, insert of a block
// holding a hatch and an attribute, nested in a second block), texts in a shape font of few
// and of many strokes, a fence line with cross marks, a polyline of many vertices, a hidden line
// and selected entities.
class RegistrazioneParallelaTest : public TestConDisegno {
  protected:
    static constexpr int Copie = 4;
    static constexpr double Passo = 130;

    void SetUp() override {
        TestConDisegno::SetUp();
        PreparaDisegnoCompletoConTesti(false);
        CaricaFileFonte(CartellaDefaultProgramma() + "Tipi/TXT.FNT");
        const int forme = AggiungiStileTesto("FORME", static_cast<int>(StatoCAD.ListaFonti.size()),
                                             StatoCAD.ListaStili, 0, 1);
        ListaInfoEntita& e = StatoCAD.ListaEntita;
        for (const auto& [testo, y] : {std::pair{"-", 60.0}, std::pair{"Quota 12.50", 65.0}}) {
            InfoEntita& t = AggiungiRecord(e, 'E', 'T', 0, 0x00FFFF, 0x50);
            t.Testo = testo;
            t.TipoLinea = forme;
            t.Misura = t.Fattore = 1;
            t.X1 = 5, t.Y1 = y, t.Y2 = y + 2;
        }
        AggiungiRecord(e, 'E', 'O', 0, 0xFF00FF, 0x52);
        for (int v = 0; v < 12; ++v) {
            InfoEntita& vertice = AggiungiRecord(e, 'C', 'O', 0, -1, 0x53 + v);
            vertice.X1 = 60 + v * 4;
            vertice.Y1 = 50 + (v % 2) * 6;
        }
        InfoEntita& nascosta = AggiungiRecord(e, 'E', 'L', 0, -1, 0x60);
        nascosta.Nascosto = 1;
        nascosta.X2 = nascosta.Y2 = 70;
        // Copies of every row, each further east.
        const size_t righe = e.size();
        for (int copia = 1; copia < Copie; ++copia)
            for (size_t r = 0; r < righe; ++r) {
                auto record = std::make_unique<InfoEntita>(*e[r]);
                record->X1 += copia * Passo;
                if (record->Tipo != 'C' && record->Tipo != 'A' && record->Tipo != 'E' &&
                    record->Tipo != 'K')
                    record->X2 += copia * Passo;
                e.push_back(std::move(record));
            }
        // The heads on every seventh row selected, of several kinds: drawn with their highlight
        // by the calling thread.
        for (size_t r = 0; r < e.size(); ++r)
            if (e[r]->Ruolo == 'E' && r % 7 == 3) {
                e[r]->MarcaSelezione = 1;
                ++StatoCAD.ContatoreSelezionati;
            }
        StatoCAD.ModoVisualizzazione = 1;
    }

    // Blocks of every size up to a few rows, so that their first rows fall on every row.
    static constexpr int Blocchi[] = {1, 2, 3, 5, 7, 11};

    static void ConfrontaBlocchi(const char* caso) {
        const Registrazione attesa = RegistraABlocchi(0);
        ASSERT_GT(attesa.Lista.size(), 40) << caso;
        for (const int righe : Blocchi) {
            const Registrazione trovata = RegistraABlocchi(righe);
            EXPECT_EQ(trovata.Lista, attesa.Lista) << caso << ", blocchi di " << righe << " righe, "
                                                   << PrimaDifferenza(attesa.Lista, trovata.Lista);
            EXPECT_EQ(trovata.Immagine, attesa.Immagine)
                << caso << ", blocchi di " << righe << " righe";
        }
    }
};

} // namespace

// Recorded by several threads in blocks of rows, the display list is the one the calling thread
// alone records, primitive for primitive, and replays to the same picture: at zoom all, zoomed
// in on one copy and on a part off the drawing, with point symbols in frames and as marker
// squares, with the texts' points shown or not.
TEST_F(RegistrazioneParallelaTest, BlocchiDiOgniMisuraDannoLaListaDiUnSoloFilo) {
    struct Vista {
        const char* Caso;
        double Scala, X, Y;
        int TipoPunto;
        bool PuntiTesti;
    };
    const Vista viste[] = {
        {"tutto", 3, -10, -10, 35, true},
        {"una copia", 0.5, 120, -5, 65, false},
        {"un dettaglio", 0.05, 258, 0, 98, true},
        {"fuori", 1, -500, -500, 3, true},
    };
    PreparaVista(200, 120, 1);
    for (const Vista& v : viste) {
        StatoCAD.ScalaVista = v.Scala;
        StatoCAD.OrigineVistaX = v.X;
        StatoCAD.OrigineVistaY = v.Y;
        StatoCAD.TipoPunto = v.TipoPunto;
        StatoCAD.DisegnaTestiPunti = v.PuntiTesti;
        ConfrontaBlocchi(v.Caso);
    }
}

// The map from rows to the primitives that the parallel recording leaves serves an update in
// place as the one-thread recording's does: the same list and picture after a line is moved and
// a polyline's vertex removed.
TEST_F(RegistrazioneParallelaTest, LAggiornamentoDopoUnaRegistrazioneInParallelo) {
    PreparaVista(200, 120, 3, -10, -10);
    ListaInfoEntita originale;
    for (const auto& record : StatoCAD.ListaEntita)
        originale.push_back(std::make_unique<InfoEntita>(*record));
    auto aggiorna = [&](int righe) {
        ListaInfoEntita& e = StatoCAD.ListaEntita;
        e.clear();
        for (const auto& record : originale)
            e.push_back(std::make_unique<InfoEntita>(*record));
        RegistraABlocchi(righe);
        EXPECT_TRUE(ListaVisualizzazioneAggiornabile());
        std::vector<Cambiamento> cambiamenti(e.size(), Cambiamento::Nessuno);
        for (size_t r = 0; r < e.size(); ++r)
            if (e[r]->Ruolo == 'E' && e[r]->Tipo == 'L' && e[r]->MarcaSelezione == 0) {
                e[r]->Y2 += 9;
                cambiamenti[r] = Cambiamento::Modificato;
                break;
            }
        for (size_t r = e.size() - 1; r > 0; --r)
            if (e[r]->Ruolo == 'C' && e[r]->Tipo == 'O') {
                e.erase(e.begin() + static_cast<std::ptrdiff_t>(r));
                cambiamenti[r] = Cambiamento::Rimosso;
                break;
            }
        AggiornaListaVisualizzazione(cambiamenti);
        RidisegnaAggiornamento();
        return Registrazione{DescriviListaRigenera(), StatoCAD.ImmagineDisegno.copy()};
    };
    const Registrazione attesa = aggiorna(0);
    for (const int righe : Blocchi) {
        const Registrazione trovata = aggiorna(righe);
        EXPECT_EQ(trovata.Lista, attesa.Lista)
            << "blocchi di " << righe << " righe, " << PrimaDifferenza(attesa.Lista, trovata.Lista);
        EXPECT_EQ(trovata.Immagine, attesa.Immagine) << "blocchi di " << righe << " righe";
    }
}

namespace {

// A kind whose drawer paints on its target while the list records, besides recording a
// segment: the threads' targets paint nothing, so its blocks are recorded again by the calling
// thread, which paints as the one-thread walk does.
constexpr char TipoCheDipinge = '#';

int DisegnaCheDipinge(Tela& tela, int riga) {
    const InfoEntita& e = *StatoCAD.ListaEntita[static_cast<size_t>(riga)];
    // Along the image's top row, where no primitive reaches.
    tela.ColorePenna = 0x0000FF;
    tela.MuoviA(ConvertiXSchermo(e.X1), 0);
    tela.LineaA(ConvertiXSchermo(e.X1) + 2, 0);
    AggiungiElementoRigenera(1, Qt::SolidLine, 0, 0xFF0000, 0, QString(), e.X1, e.Y1, 0, e.X2,
                             e.Y2 + 1, 0);
    return riga;
}

} // namespace

TEST_F(RegistrazioneParallelaTest, UnDisegnatoreCheDipingeRegistratoDalFiloChiamante) {
    RegistraTipoEntita(TipoCheDipinge, DisegnaCheDipinge, nullptr);
    RisposteTipo risposte;
    risposte.Parallelo = DisegnoInParallelo::Insieme;
    RegistraRisposteTipo(TipoCheDipinge, risposte);
    ListaInfoEntita& e = StatoCAD.ListaEntita;
    for (size_t r = 0; r < e.size(); r += 9) {
        auto record = std::make_unique<InfoEntita>();
        record->Ruolo = 'E';
        record->Tipo = TipoCheDipinge;
        record->X1 = static_cast<double>(r) / 2;
        record->Y1 = 5;
        record->X2 = record->X1 + 3;
        record->Y2 = 40;
        e.insert(e.begin() + static_cast<std::ptrdiff_t>(r), std::move(record));
    }
    PreparaVista(200, 120, 3, -10, -10);
    ConfrontaBlocchi("disegnatore che dipinge");
    RegistraTipoEntita(TipoCheDipinge, nullptr, nullptr);
    RegistraRisposteTipo(TipoCheDipinge, RisposteTipo{});
}
